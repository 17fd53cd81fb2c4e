// Block dialog frame.
#include "dialogs/blockdialog.h"

#include "dialogs/blockdialogs.h"
#include "services/fonts.h"
#include "services/twips.h"
#include "services/windowplacement.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>

namespace brenvo {

namespace {

// The frame of a sizable window of the dialogs' time: 4 pixels on each side and a 19-pixel
// caption. The sizes the dialogs are given are outer sizes; Qt sizes the client area.
constexpr int kFrameWidth = 8;
// Two 4-pixel borders and the caption: 2 × 4 + 19 = 27. finishLoading() takes both constants off
// the outer size to get the client size.
constexpr int kFrameHeight = 27;

} // namespace

// Only the OK button exists after this. The sizing waits for finishLoading(), which the derived
// dialog calls once its fields exist, because it relies on virtual methods that measure and place
// those fields.
BlockDialog::BlockDialog(BlockDialogs &dialogs, QWidget *owner, const char *objectName, const QString &caption,
                         int twipsWidth, int twipsHeight)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs)
    , m_cmdOK(new QPushButton(QStringLiteral("OK"), this))
    , m_twipsWidth(twipsWidth)
    , m_twipsHeight(twipsHeight)
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(caption);
    setModal(true);
    setSizeGripEnabled(false);
    if (owner)
        setWindowIcon(owner->windowIcon());
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdOK->setAutoDefault(true);
    m_cmdOK->resize(std::max(Twips::toPixels(1095), m_cmdOK->sizeHint().width()),
                    std::max(Twips::toPixels(375), m_cmdOK->sizeHint().height()));
    connect(m_cmdOK, &QPushButton::clicked, this, &BlockDialog::accept);
}

int BlockDialog::margin()
{
    return Twips::toPixels(120);
}

int BlockDialog::rowHeight()
{
    // Measured once, on the first call, with throwaway widgets, and kept for the rest of the run.
    // Taking the taller of the line edit and the combo box lets both kinds share one row height.
    static const int h = [] {
        QComboBox combo;
        combo.setEditable(true);
        return std::max(QLineEdit().sizeHint().height(), combo.sizeHint().height());
    }();
    return h;
}

QComboBox *BlockDialog::editableCombo(const char *name, QWidget *parent)
{
    auto *combo = new QComboBox(parent ? parent : this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    // Typed texts reach the recent lists only through OK, never by pressing Enter.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(12);
    return combo;
}

QComboBox *BlockDialog::operatorList(const char *name, const QStringList &entries, QWidget *parent)
{
    auto *combo = new QComboBox(parent ? parent : this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setFont(Fonts::blockCaption());
    combo->addItems(entries);
    combo->setCurrentIndex(0);
    // layoutOperandRow() reads this width back as the operator's share of the row, so the list
    // must be sized after its font and entries are set.
    combo->resize(combo->sizeHint().width(), rowHeight());
    return combo;
}

QLabel *BlockDialog::label(const char *name, const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent ? parent : this);
    l->setObjectName(QString::fromLatin1(name));
    l->resize(l->sizeHint());
    return l;
}

namespace {
constexpr int kRowGap = 6;   // between two rows of fields
constexpr int kLabelGap = 6; // between a label and its field
} // namespace

int BlockDialog::layoutRows(const std::vector<Row> &rows, int left, int top, int width, int rightGap)
{
    int column = 0;
    for (const Row &r : rows)
        column = std::max(column, r.label->sizeHint().width());
    // With left 8, a widest label of 60, width 300 and rightGap 8, fields start at 8 + 60 + 6 = 74
    // and are 8 + 300 - 74 - 8 = 226 wide, ending at 300.
    const int fieldLeft = left + column + kLabelGap;
    const int h = rowHeight();
    int y = top;
    for (const Row &r : rows) {
        const int fieldHeight = std::max(h, r.field->sizeHint().height());
        // The label is centred on the standard row height, not on fieldHeight, so beside a taller
        // field it stays level with the top line.
        r.label->setGeometry(left, y + (h - r.label->sizeHint().height()) / 2, column, r.label->sizeHint().height());
        r.field->setGeometry(fieldLeft, y, fit(left + width - fieldLeft - rightGap), fieldHeight);
        y += fieldHeight + kRowGap;
    }
    return y - kRowGap;
}

int BlockDialog::rowsHeight(int count)
{
    // Holds for rows whose fields are no taller than rowHeight(). Three rows of 24 pixels take 3 ×
    // 24 + 2 × 6 = 84.
    return count * rowHeight() + (count - 1) * kRowGap;
}

int BlockDialog::rowsWidth(const std::vector<Row> &rows, int fieldWidth)
{
    int column = 0;
    for (const Row &r : rows)
        column = std::max(column, r.label->sizeHint().width());
    return column + kLabelGap + fieldWidth;
}

void BlockDialog::layoutOperandRow(QWidget *operand1, QWidget *operation, QWidget *operand2, int left, int top,
                                   int width)
{
    const int h = rowHeight();
    const int opWidth = operation->width();
    // The 270 twips are the two gaps of 90 beside the operator and 90 left free at the right. At
    // 15 twips per pixel, with width 300, operator 60 and left 6, each operand gets (300 - 60 - 6
    // - 18) / 2 = 108 and the second ends at 294.
    const int operandWidth = fit((width - opWidth - left - Twips::toPixels(270)) / 2);
    const int gap = Twips::toPixels(90);
    operand1->setGeometry(left, top, operandWidth, h);
    operation->setGeometry(left + operandWidth + gap, top, opWidth, h);
    operand2->setGeometry(operation->x() + opWidth + gap, top, operandWidth, h);
}

void BlockDialog::centreLabelAbove(QLabel *label, const QWidget *field)
{
    const QSize hint = label->sizeHint();
    // The field must already have its geometry. A label wider than its field sticks out equally on
    // both sides: 100 over 80 starts 10 pixels to the left.
    label->setGeometry(field->x() + (field->width() - hint.width()) / 2, field->y() - hint.height() - 1, hint.width(),
                       hint.height());
}

int BlockDialog::labelHeight()
{
    static const int h = QLabel(QStringLiteral("Ώ")).sizeHint().height();
    return h;
}

QStringList BlockDialog::operatorsOf(const std::vector<ActionKind> &kinds)
{
    QStringList out;
    for (ActionKind k : kinds)
        out << ActionTable::dialogOperator(k);
    return out;
}

ActionKind BlockDialog::chosenAction(const QComboBox *list, const std::vector<ActionKind> &kinds)
{
    // The match is by operator text, not by list position; if two kinds share an operator, the
    // first in the family wins. Without a match the first kind is returned, so kinds must not be
    // empty.
    const QString op = list->currentText();
    for (ActionKind k : kinds) {
        if (ActionTable::dialogOperator(k) == op)
            return k;
    }
    return kinds.front();
}

bool BlockDialog::chooseOperator(QComboBox *list, ActionKind action)
{
    const int i = list->findText(ActionTable::dialogOperator(action), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0)
        return false;
    list->setCurrentIndex(i);
    return true;
}

void BlockDialog::finishLoading()
{
    const int m = margin();
    const QSize ok = m_cmdOK->size();
    const int wantWidth = Twips::toPixels(m_twipsWidth) - kFrameWidth;
    const int wantHeight = Twips::toPixels(m_twipsHeight) - kFrameHeight;
    // The fields in the fonts at hand may need more room than the dialog was drawn with.
    const int needHeight = fieldsHeight() + m + ok.height() + m;
    const int needWidth = std::max(fieldsWidth(), ok.width() + 2 * m);
    resize(std::max(wantWidth, needWidth), std::max(wantHeight, needHeight));
    // The margins must be set before placeOkButton() and the layout use them. A non-zero
    // m_okBottom also tells changeEvent() that the fields exist.
    m_okRight = m;
    m_okBottom = m;
    placeOkButton();
    layoutFields(width(), height() - m_okBottom - ok.height());
}

void BlockDialog::placeOkButton()
{
    m_cmdOK->move(width() - m_okRight - m_cmdOK->width(), height() - m_okBottom - m_cmdOK->height());
}

void BlockDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeOkButton();
    layoutFields(width(), height() - m_okBottom - m_cmdOK->height());
}

void BlockDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // A language change can arrive before finishLoading(), when there may be no fields to measure;
    // zero in m_okBottom marks that state.
    if (event->type() != QEvent::LanguageChange || m_okBottom == 0)
        return;
    m_cmdOK->resize(std::max(Twips::toPixels(1095), m_cmdOK->sizeHint().width()), m_cmdOK->height());
    const QList<QLabel *> labels = findChildren<QLabel *>();
    for (QLabel *l : labels)
        l->resize(l->sizeHint());
    const QList<QTabBar *> tabs = findChildren<QTabBar *>();
    for (QTabBar *t : tabs)
        t->resize(t->sizeHint());
    // The dialog only grows for longer texts and keeps a width the user has enlarged. When the
    // width stays the same no resize event follows, so the button and fields are placed explicitly
    // below.
    const int needWidth = std::max(fieldsWidth(), m_cmdOK->width() + 2 * margin());
    if (width() < needWidth)
        resize(needWidth, height());
    placeOkButton();
    layoutFields(width(), height() - m_okBottom - m_cmdOK->height());
}

void BlockDialog::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window. Skipping it keeps the target block and the texts already typed.
    if (!event->spontaneous()) {
        m_target = m_dialogs.selectedTag();
        refillCombos();
        WindowPlacement::centre(this);
        if (QWidget *first = firstField())
            first->setFocus(Qt::OtherFocusReason);
    }
    QDialog::showEvent(event);
}

void BlockDialog::accept()
{
    // Starting from the block's present content lets content() change just the parts its dialog
    // edits. The target is the tag taken at showing, even if the selection has moved since. The
    // conditions run in order, so writeBlock() is reached only when the block exists and content()
    // agreed.
    BlockContent c = m_dialogs.contentOf(m_target);
    const bool changed = m_dialogs.hasBlock(m_target) && content(c) && m_dialogs.writeBlock(m_target, c);
    QDialog::accept();
    addToRecentLists();
    // Every OK counts as a change, also one that wrote nothing new.
    if (!changed)
        m_dialogs.markModified();
}

} // namespace brenvo
