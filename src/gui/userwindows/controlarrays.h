// The four control arrays of a window that shows objects (the run-time window and the
// designer): each new control is a copy of its array's hidden template and takes the next
// index. Watches every control's mouse presses for its owner.
#pragma once

#include "windows/guicontrol.h"
#include "userwindows/userwindowcontrol.h"

#include <QHash>
#include <QRect>

#include <array>
#include <memory>
#include <vector>

class QObject;
class QWidget;

namespace brenvo {

class ControlArrays
{
public:
    // Controls are created on area; the templates give place and size in twips; eventFilter
    // (may be null) is installed on every control's widget and its viewport.
    ControlArrays(QWidget *area, double twipsPerPixel, const std::array<QRect, 4> &templates, QObject *eventFilter);
    ~ControlArrays();

    UserWindowControl *create(ControlType type);
    // Number of controls of the type's array, the template included.
    int count(ControlType type) const { return m_families[size_t(type)].count(); }
    // The control whose widget (or viewport) is this object; nullptr for any other.
    UserWindowControl *controlFor(const QObject *watched) const;
    QWidget *area() const { return m_area; }
    double twipsPerPixel() const { return m_tpp; }
    const std::vector<std::unique_ptr<UserWindowControl>> &controls() const { return m_controls; }

private:
    QWidget *m_area;                              // where the controls sit
    double m_tpp;                                 // twips per pixel
    std::array<QRect, 4> m_templates;             // template geometry per type, twips
    QObject *m_filter;                            // the owner watching presses
    std::array<ControlFamily, 4> m_families;      // index rule per type
    std::vector<std::unique_ptr<UserWindowControl>> m_controls; // every control created
    QHash<const QObject *, UserWindowControl *> m_byWidget;     // widget or viewport -> control
};

} // namespace brenvo
