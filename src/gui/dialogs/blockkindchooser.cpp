// Block kind chooser.
#include "dialogs/blockkindchooser.h"

#include "services/windowplacement.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace brenvo {

// Lets the user pick one block kind from a list. The constructor fills the list and m_kinds side
// by side, so a row number is also the index of its kind name, and chosenKind turns the marked row
// back into that name. Key presses for the list pass through eventFilter first: a plain letter
// goes to jumpTo, which compares folded texts, and other events keep their normal handling.
BlockKindChooser::BlockKindChooser(const std::vector<Choice> &choices, const QString &preselected, QWidget *parent)
    : QDialog(parent)
    , m_list(new QListWidget(this))
{
    setObjectName(QStringLiteral("frmNewBlock"));
    WindowPlacement::centreOnOwner(this);
    setWindowTitle(QStringLiteral("Νέο αντικείμενο"));
    auto *label = new QLabel(QStringLiteral("Είδος αντικειμένου:"), this);
    label->setObjectName(QStringLiteral("lblKinds"));
    label->setBuddy(m_list);
    m_list->setObjectName(QStringLiteral("lstKinds"));
    m_list->setIconSize(QSize(48, 24));
    m_list->setAccessibleName(QStringLiteral("Είδος αντικειμένου"));
    int row = 0;
    for (const Choice &c : choices) {
        auto *item = new QListWidgetItem(c.icon, c.label, m_list);
        item->setData(Qt::AccessibleTextRole, c.label);
        // The size before push_back is the row of the item just added. Row 0 is marked when no
        // kind equals `preselected`.
        if (c.kind == preselected)
            row = int(m_kinds.size());
        m_kinds.push_back(c.kind);
    }
    m_list->setCurrentRow(row);
    m_list->installEventFilter(this);
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Εντάξει"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("Άκυρο"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    m_list->setFocus();
}

QString BlockKindChooser::chosenKind() const
{
    const int row = m_list->currentRow();
    // An empty list has current row -1, which gives an empty name.
    return (row >= 0 && size_t(row) < m_kinds.size()) ? m_kinds[size_t(row)] : QString();
}

QString BlockKindChooser::folded(const QString &text)
{
    QString out;
    // The decomposed form splits "Ά" into "Α" and a combining accent, which is dropped, so "Ά" and
    // "α" both end as "α".
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toCaseFolded();
}

bool BlockKindChooser::jumpTo(const QString &letter)
{
    const QString wanted = folded(letter);
    const int count = m_list->count();
    // The search starts below the marked row and wraps, trying the marked row last: with 4 rows
    // and row 2 marked it visits 3, 0, 1, 2. With no rows the loop body does not run, so nothing
    // is divided by a zero count.
    for (int step = 1; step <= count; ++step) {
        const int row = (m_list->currentRow() + step) % count;
        if (folded(m_list->item(row)->text()).startsWith(wanted)) {
            m_list->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

bool BlockKindChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Ctrl and Alt combinations are left to shortcuts. A letter is consumed even when no row
        // matches, so the list's own keyboard search does not act on it too.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 && text.at(0).isLetter()) {
            jumpTo(text);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace brenvo
