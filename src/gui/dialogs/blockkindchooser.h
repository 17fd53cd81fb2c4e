// The small chooser behind "Νέο αντικείμενο μετά..." (Insert on the canvas): the block kinds the
// block toolbar shows, in its order, the action block preselected. Arrow keys move, a first
// letter jumps to the next kind starting with it (accents and letter case ignored), Enter
// chooses, Esc cancels.
#pragma once

#include <QDialog>
#include <QIcon>
#include <vector>

class QListWidget;

namespace brenvo {

class BlockKindChooser : public QDialog
{
    Q_OBJECT
public:
    // One kind offered: the kind's name ("ACTION"), the words shown, the toolbar's picture.
    struct Choice {
        QString kind;
        QString label;
        QIcon icon;
    };

    BlockKindChooser(const std::vector<Choice> &choices, const QString &preselected, QWidget *parent = nullptr);

    // The kind chosen (after accept), or the one marked now.
    QString chosenKind() const;
    QListWidget *list() const { return m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Marks the next kind after the marked one whose label starts with `letter`.
    bool jumpTo(const QString &letter);
    // Text folded for first-letter matching: no accents, no letter case.
    static QString folded(const QString &text);

    QListWidget *m_list;       // lstKinds: the kinds, toolbar order
    std::vector<QString> m_kinds; // kind name of each row
};

} // namespace brenvo
