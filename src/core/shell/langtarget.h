// What the language layer needs from a window it translates: its name, its caption and its
// controls by name (and index within a control array).
#pragma once

#include <QString>

namespace brenvo {

class LangTarget
{
public:
    // How a control takes the value of a language file entry.
    enum class Kind {
        Missing,        // the window has no such control
        MultiLineText,  // all value lines, joined with CR LF
        SingleLineText, // the first value line
        List,           // value line i replaces item i
        Captioned,      // the first value line becomes the caption
        NoCaption,      // has no text to set: an entry must have no value lines
    };

    virtual ~LangTarget() = default;

    // The window's own name, e.g. "frmMain".
    virtual QString windowName() const = 0;
    virtual void setWindowCaption(const QString &caption) = 0;
    // index is the element of a control array, -1 for a plain control.
    virtual Kind controlKind(const QString &name, int index) const = 0;
    // The text of a multi-line or single-line text box, or a caption.
    virtual void setControlText(const QString &name, int index, const QString &text) = 0;
    // Replaces list item `item`; false when the list has no such item.
    virtual bool setListItem(const QString &name, int index, int item, const QString &text) = 0;
    // False when the control cannot have a tooltip.
    virtual bool setToolTip(const QString &name, int index, const QString &text) = 0;
};

} // namespace brenvo
