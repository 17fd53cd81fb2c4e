// Start dialog.
#include "dialogs/frmdlggeneral.h"

#include "model/actiontable.h"
#include "services/twips.h"

#include <QPushButton>
#include <QLabel>
#include <QLineEdit>

namespace brenvo {

namespace {
// The client width the dialog is drawn with: 4680 twips outer, less the frame.
int drawnClientWidth()
{
    return Twips::toPixels(4680) - 8;
}
} // namespace

frmDlgGeneral::frmDlgGeneral(BlockDialogs &dialogs, QWidget *owner)
    : BlockDialog(dialogs, owner, "frmDlgGeneral", QStringLiteral("Γενικές επιλογές"), 4680, 2175)
{
    m_lblLocalVars = label("lblLocalVars", QStringLiteral("Τοπικές μεταβλητές:"));
    m_txtLocalVars = new QLineEdit(this);
    m_txtLocalVars->setObjectName(QStringLiteral("txtLocalVars"));
    m_lblExample = label("lblExample", QStringLiteral("Παράδειγμα:   a,b,c "));
    m_lblNote = label("lblNote", QStringLiteral("Οι τοπικές μεταβλητές αποθηκεύονται στο σωρό πριν την εκκίνηση της τρέχουσας "
                                     "ροής και αποκαθίστανται στο τέλος της."));
    m_lblNote->setWordWrap(true);
    // Screen readers name the field by its label and read the note with it.
    m_lblLocalVars->setBuddy(m_txtLocalVars);
    m_txtLocalVars->setAccessibleDescription(m_lblExample->text().simplified() + QLatin1Char(' ') + m_lblNote->text());
    setTabOrder(m_txtLocalVars, cmdOK());
    finishLoading();
}

QWidget *frmDlgGeneral::firstField() const
{
    return m_txtLocalVars;
}

// The kind is tested before anything is written, and false tells the caller that the block was not
// a start block. The action code stays as it is; only zParam1 is replaced.
bool frmDlgGeneral::content(BlockContent &current)
{
    if (ActionTable::kindOf(current.zAction) != ActionKind::Start)
        return false;
    current.zParam1 = m_txtLocalVars->text();
    return true;
}

int frmDlgGeneral::layoutNotes(int top, int width)
{
    const int m = margin();
    m_lblExample->setGeometry(m, top, m_lblExample->sizeHint().width(), m_lblExample->sizeHint().height());
    const int noteTop = top + m_lblExample->height() + m / 2;
    const int noteWidth = fit(width - 2 * m);
    m_lblNote->setGeometry(m, noteTop, noteWidth, m_lblNote->heightForWidth(noteWidth));
    return noteTop + m_lblNote->height();
}

void frmDlgGeneral::layoutFields(int width, int)
{
    const int bottom = layoutRows({{m_lblLocalVars, m_txtLocalVars}}, margin(), margin(), width - margin(),
                                  Twips::toPixels(190));
    // layoutRows() returns the bottom of the field row. The notes start one margin below it, the
    // same gap that fieldsHeight() counts.
    layoutNotes(bottom + margin(), width);
}

int frmDlgGeneral::fieldsHeight() const
{
    const int m = margin();
    // The note is measured at the drawn width, not the current one, so resizing the dialog does
    // not change the height asked for. The sum below follows the layout from top to bottom:
    // margin, field row, margin, example, half a margin, note. A change to a gap in layoutNotes()
    // has to be made here as well.
    const int noteWidth = drawnClientWidth() - 2 * m;
    return m + rowsHeight(1) + m + m_lblExample->sizeHint().height() + m / 2 + m_lblNote->heightForWidth(noteWidth);
}

int frmDlgGeneral::fieldsWidth() const
{
    return drawnClientWidth();
}

} // namespace brenvo
