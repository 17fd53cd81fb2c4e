// Action dialog.
#include "dialogs/frmdlgaction.h"

#include "dialogs/blockdialogs.h"
#include "dialogs/frmlists.h"
#include "services/twips.h"

#include <QPushButton>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>

namespace brenvo {

namespace {

// Runs four pages of fields stacked in one place, with m_page telling which is shown. Tab signals
// and page keys both lead to selectPage, and content turns the shown page alone into an action
// code and its parameters. The fill methods set fields without showing their page, so a caller has
// to select the page as well. Variable names and values typed here go to the shared recent lists,
// which in turn fill the same combo boxes.
const char *const kPageKeys[4] = {"DEFINITION", "ARITHMETIC", "STRINGS", "SQL"};

// Line breaks of a multi-line field are CR LF in a block, as in the files.
QString toBlockText(QString text)
{
    // CR LF is first reduced to LF, so that a text already holding "\r\n" does not become "\r\r\n"
    // in the second step.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

QString toFieldText(QString text)
{
    // The reverse of toBlockText: "a\r\nb" from a block becomes "a\nb" in the field.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace

const std::vector<ActionKind> &frmDlgAction::arithmetic()
{
    // This list both fills the operator combo box and is handed to chosenAction when the choice is
    // read back, so the two uses share one order.
    static const std::vector<ActionKind> kinds = {ActionKind::Add, ActionKind::Subtract, ActionKind::Multiply,
                                                  ActionKind::Divide};
    return kinds;
}

const std::vector<ActionKind> &frmDlgAction::strings()
{
    static const std::vector<ActionKind> kinds = {ActionKind::Join, ActionKind::Comp};
    return kinds;
}

QString frmDlgAction::pageKey(int page)
{
    // Pages count from 1 and the array from 0: page 2 gives "ARITHMETIC", while 0 or 5 gives an
    // empty string instead of reading outside the array.
    return (page >= 1 && page <= 4) ? QString::fromLatin1(kPageKeys[page - 1]) : QString();
}

frmDlgAction::frmDlgAction(BlockDialogs &dialogs, QWidget *owner)
    : BlockDialog(dialogs, owner, "frmDlgAction", QStringLiteral("Ενέργεια"), 5385, 2925)
{
    m_tabStrip = new QTabBar(this);
    m_tabStrip->setObjectName(QStringLiteral("TabStrip1"));
    m_tabStrip->setExpanding(false);
    m_tabStrip->setDrawBase(false);
    // The SQL page gets no tab, so tab indexes 0 to 2 stand for pages 1 to 3.
    for (const char *caption : {"Ορισμός", "Αριθμητική έκφραση", "Αλφαριθμητικές πράξεις"}) {
        const int i = m_tabStrip->addTab(QString::fromUtf8(caption));
        m_tabStrip->setTabData(i, pageKey(i + 1));
    }
    m_tabStrip->resize(m_tabStrip->sizeHint());
    for (int p = 1; p <= 4; ++p)
        m_frames[p - 1] = makePage(p);

    QFrame *page = frame(DefinitionPage);
    m_lblVarName = label("lblVarName", QStringLiteral("Όνομα μεταβλητής:"), page);
    m_cboxVarName = editableCombo("cboxVarName", page);
    m_lblVarValue = label("lblVarValue", QStringLiteral("Τιμή:"), page);
    m_txtVarValue = new QLineEdit(page);
    m_txtVarValue->setObjectName(QStringLiteral("txtVarValue"));

    page = frame(ArithmeticPage);
    m_arithmeticLabels[0] = label("lblOperand1", QStringLiteral("Τελεσταίος 1"), page);
    m_arithmeticLabels[1] = label("lblOperation", QStringLiteral("πράξη"), page);
    m_arithmeticLabels[2] = label("lblOperand2", QStringLiteral("Τελεσταίος 2"), page);
    m_arithmeticLabels[3] = label("lblResult", QStringLiteral("Αποθήκευση αποτελέσματος σε:"), page);
    m_cboxOperand1 = editableCombo("cboxOperand1", page);
    m_cboxOperation = operatorList("cboxOperation", operatorsOf(arithmetic()), page);
    m_cboxOperand2 = editableCombo("cboxOperand2", page);
    m_cboxResult = editableCombo("cboxResult", page);

    page = frame(StringsPage);
    m_stringLabels[0] = label("lblString1", QStringLiteral("Αλφαριθμητικό 1"), page);
    m_stringLabels[1] = label("lblStringOperation", QStringLiteral("Τελεστής"), page);
    m_stringLabels[2] = label("lblString2", QStringLiteral("Αλφαριθμητικό 2"), page);
    m_stringLabels[3] = label("lblStringResult", QStringLiteral("Καταχώρηση αποτελέσματος:"), page);
    m_cboxString1 = editableCombo("cboxString1", page);
    m_cboxStringOperation = operatorList("cboxStringOperation", operatorsOf(strings()), page);
    m_cboxString2 = editableCombo("cboxString2", page);
    m_cboxStringResult = editableCombo("cboxStringResult", page);
    // Screen readers name each field by its label.
    m_lblVarName->setBuddy(m_cboxVarName);
    m_lblVarValue->setBuddy(m_txtVarValue);
    QComboBox *const arithmeticFields[4] = {m_cboxOperand1, m_cboxOperation, m_cboxOperand2, m_cboxResult};
    QComboBox *const stringFields[4] = {m_cboxString1, m_cboxStringOperation, m_cboxString2, m_cboxStringResult};
    for (int i = 0; i < 4; ++i) {
        m_arithmeticLabels[i]->setBuddy(arithmeticFields[i]);
        m_stringLabels[i]->setBuddy(stringFields[i]);
    }
    // The string page copies the arithmetic page's positions, so its operator is as wide.
    const int opWidth = std::max(m_cboxOperation->width(), m_cboxStringOperation->width());
    m_cboxOperation->resize(opWidth, m_cboxOperation->height());
    m_cboxStringOperation->resize(opWidth, m_cboxStringOperation->height());

    page = frame(SqlPage);
    m_lblDatabase = label("lblDatabase", QStringLiteral("Βάση:"), page);
    m_cboxDatabase = new QComboBox(page);
    m_cboxDatabase->setObjectName(QStringLiteral("cboxDatabase"));
    m_cboxDatabase->setEditable(true);
    // A database name typed here is used as edit text; Enter does not add it to the list.
    m_cboxDatabase->setInsertPolicy(QComboBox::NoInsert);
    m_cboxDatabase->addItem(QStringLiteral("Project1.mdb"));
    m_lblSQL = label("lblSQL", QStringLiteral("SQL κώδικας:"), page);
    m_txtSQL = new QPlainTextEdit(page);
    m_txtSQL->setObjectName(QStringLiteral("txtSQL"));
    m_txtSQL->setPlainText(QStringLiteral("SELECT ....\n"));
    m_lblDatabase->setBuddy(m_cboxDatabase);
    m_lblSQL->setBuddy(m_txtSQL);
    // Tab moves on to the next field, as elsewhere in the dialog, instead of putting a tab
    // character into the SQL text.
    m_txtSQL->setTabChangesFocus(true);

    // Reading order: the tabs, then each page's fields, then OK. Hidden pages are skipped.
    QWidget *order[] = {m_tabStrip,     m_cboxVarName,         m_txtVarValue,   m_cboxOperand1,
                        m_cboxOperation, m_cboxOperand2,       m_cboxResult,    m_cboxString1,
                        m_cboxStringOperation, m_cboxString2,  m_cboxStringResult, m_cboxDatabase,
                        m_txtSQL,       cmdOK()};
    // Each call links two neighbours, so the calls together make one chain through the array.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Connected only after the pages are built: adding the first tab makes it current and emits
    // currentChanged, which would have reached selectPage before the frames existed.
    connect(m_tabStrip, &QTabBar::currentChanged, this, [this](int i) { selectPage(i + 1); });
    // A click on the current tab brings its page back after the tab-less SQL page was shown.
    connect(m_tabStrip, &QTabBar::tabBarClicked, this, [this](int i) {
        // The index is -1 for a click beside the tabs.
        if (i >= 0)
            selectPage(i + 1);
    });
    // m_page already holds DefinitionPage, so nothing is hidden here; the call makes the first
    // frame visible, since makePage creates them all hidden.
    selectPage(DefinitionPage);
    finishLoading();
}

QFrame *frmDlgAction::makePage(int page)
{
    auto *f = new QFrame(this);
    f->setObjectName(QStringLiteral("frame%1").arg(page));
    f->setFrameShape(QFrame::StyledPanel);
    f->setVisible(false);
    return f;
}

void frmDlgAction::selectPage(int page)
{
    // This check has to come before frame(), whose at() throws for pages outside 1 to 4.
    if (page < 1 || page > 4)
        return;
    if (page != m_page)
        frame(m_page)->setVisible(false);
    // Set before the tab is moved, because setCurrentIndex emits currentChanged and that calls
    // selectPage again. The inner call then finds the page and the tab already matching and ends
    // there.
    m_page = page;
    frame(page)->setVisible(true);
    // For the SQL page the strip keeps its last tab, as there is none to move to.
    if (page <= 3 && m_tabStrip->currentIndex() != page - 1)
        m_tabStrip->setCurrentIndex(page - 1);
}

bool frmDlgAction::selectPageByKey(const QString &key)
{
    // The key must match exactly, letter case included. An unknown key leaves the shown page as it
    // is.
    for (int p = 1; p <= 4; ++p) {
        if (pageKey(p) == key) {
            selectPage(p);
            return true;
        }
    }
    return false;
}

QWidget *frmDlgAction::firstField() const
{
    // Follows the shown page, so the field returned is not on a hidden frame.
    switch (m_page) {
    case ArithmeticPage:
        return m_cboxOperand1;
    case StringsPage:
        return m_cboxString1;
    case SqlPage:
        return m_cboxDatabase;
    default:
        return m_cboxVarName;
    }
}

void frmDlgAction::fillDefinition(const QString &name, const QString &value)
{
    m_cboxVarName->setEditText(name);
    m_txtVarValue->setText(value);
}

void frmDlgAction::fillArithmetic(const QString &operand1, ActionKind action, const QString &operand2,
                                  const QString &result)
{
    m_cboxOperand1->setEditText(operand1);
    chooseOperator(m_cboxOperation, action);
    m_cboxOperand2->setEditText(operand2);
    m_cboxResult->setEditText(result);
}

void frmDlgAction::fillStrings(const QString &text1, ActionKind action, const QString &text2, const QString &result)
{
    m_cboxString1->setEditText(text1);
    chooseOperator(m_cboxStringOperation, action);
    m_cboxString2->setEditText(text2);
    m_cboxStringResult->setEditText(result);
}

void frmDlgAction::fillSql(const QString &database, const QString &sql)
{
    // The name need not be in the list, because the combo box is editable.
    m_cboxDatabase->setEditText(database);
    m_txtSQL->setPlainText(toFieldText(sql));
}

bool frmDlgAction::content(BlockContent &current)
{
    // Only the shown page is read; text typed on the other pages stays in their fields. The
    // definition and SQL pages set two parameters and leave zParam3 as the caller passed it.
    switch (m_page) {
    case DefinitionPage:
        current.zAction = ActionTable::codeOf(ActionKind::Definition);
        current.zParam1 = m_cboxVarName->currentText();
        current.zParam2 = m_txtVarValue->text();
        break;
    case ArithmeticPage:
        // Here the operator picked decides the action code, not the page alone; the string page
        // works the same way with its own list.
        current.zAction = ActionTable::codeOf(chosenAction(m_cboxOperation, arithmetic()));
        current.zParam1 = m_cboxOperand1->currentText();
        current.zParam2 = m_cboxOperand2->currentText();
        current.zParam3 = m_cboxResult->currentText();
        break;
    case StringsPage:
        current.zAction = ActionTable::codeOf(chosenAction(m_cboxStringOperation, strings()));
        current.zParam1 = m_cboxString1->currentText();
        current.zParam2 = m_cboxString2->currentText();
        current.zParam3 = m_cboxStringResult->currentText();
        break;
    case SqlPage:
        current.zAction = ActionTable::codeOf(ActionKind::Sql);
        current.zParam1 = m_cboxDatabase->currentText();
        // The editor returns lines split by LF, and fillSql makes the opposite change on the way
        // in.
        current.zParam2 = toBlockText(m_txtSQL->toPlainText());
        break;
    default:
        return false;
    }
    return true;
}

std::array<QComboBox *, 7> frmDlgAction::recentCombos() const
{
    // The operator lists and the database are left out, as they hold no variables or values. The
    // order matters to addToRecentLists, which adds the texts in this sequence.
    return {m_cboxVarName, m_cboxOperand1, m_cboxOperand2, m_cboxResult,
            m_cboxString1, m_cboxString2,  m_cboxStringResult};
}

void frmDlgAction::addToRecentLists()
{
    // The value of a definition is a recent value too, right after its variable's name.
    frmLists &lists = dialogs().lists();
    // Fields on hidden pages are passed on too, whichever page OK was pressed on.
    for (QComboBox *combo : recentCombos()) {
        lists.addRecentVarVal(combo->currentText());
        if (combo == m_cboxVarName)
            lists.addRecentVarVal(m_txtVarValue->text());
    }
}

void frmDlgAction::refillCombos()
{
    // All seven draw on the same list, so a name used on one page can be offered on the others.
    for (QComboBox *combo : recentCombos())
        dialogs().lists().fillCombo_var_val(combo);
}

void frmDlgAction::layoutFields(int width, int height)
{
    const int m = margin();
    const int stripWidth = fit(width - 2 * m);
    // The strip keeps its natural width unless the dialog is too narrow for it. Its height is set
    // here first, because the page top below is worked out from it.
    m_tabStrip->setGeometry(m, m, std::min(stripWidth, m_tabStrip->sizeHint().width()),
                            m_tabStrip->sizeHint().height());
    const int pageTop = m + m_tabStrip->height();
    const int pageWidth = stripWidth;
    const int pageHeight = fit(height - m - pageTop);
    // Hidden frames get the same rectangle, so changing the page needs no new layout.
    for (QFrame *f : m_frames)
        f->setGeometry(m, pageTop, pageWidth, pageHeight);
    layoutDefinitionPage(pageWidth, pageHeight);
    // The temporary array lives until this call ends, so layoutOperationPage may use the pointer
    // but must not keep it.
    layoutOperationPage(m_arithmeticLabels,
                        std::array<QComboBox *, 4>{m_cboxOperand1, m_cboxOperation, m_cboxOperand2, m_cboxResult}.data(),
                        pageWidth);
    layoutOperationPage(m_stringLabels,
                        std::array<QComboBox *, 4>{m_cboxString1, m_cboxStringOperation, m_cboxString2,
                                                   m_cboxStringResult}
                            .data(),
                        pageWidth);
    layoutSqlPage(pageWidth, pageHeight);
}

void frmDlgAction::layoutDefinitionPage(int width, int)
{
    layoutRows({{m_lblVarName, m_cboxVarName}, {m_lblVarValue, m_txtVarValue}}, margin(), margin(),
               width - margin(), Twips::toPixels(90));
}

void frmDlgAction::layoutOperationPage(QLabel *const labels[4], QComboBox *const fields[4], int width)
{
    const int m = margin();
    // Leaves half a margin and one label line above the first row, because the labels stand over
    // their fields.
    const int rowTop = m / 2 + labelHeight();
    layoutOperandRow(fields[0], fields[1], fields[2], m, rowTop, width);
    const int resultWidth = width / 2;
    // The result field takes half the page width and is centred: on a page 400 wide it is 200 wide
    // and starts at 100.
    fields[3]->setGeometry((width - resultWidth) / 2, rowTop + rowHeight() + m / 2 + labelHeight(), resultWidth,
                           rowHeight());
    // Labels come last, since they are placed from the final positions of their fields.
    for (int i = 0; i < 4; ++i)
        centreLabelAbove(labels[i], fields[i]);
}

int frmDlgAction::operationPageHeight() const
{
    const int m = margin();
    // Repeats the vertical steps of layoutOperationPage and must change with them, or the result
    // row may not fit. With margin 10, label height 15 and row height 20 the result field ends at
    // 80, and the margin below makes 90: 5 + 70 + 5 + 10.
    return m / 2 + 2 * (labelHeight() + rowHeight()) + m / 2 + m;
}

void frmDlgAction::layoutSqlPage(int width, int height)
{
    const int m = margin();
    const int bottom = layoutRows({{m_lblDatabase, m_cboxDatabase}}, m, m, width - m, Twips::toPixels(90));
    m_lblSQL->setGeometry(m, bottom + m / 2, m_lblSQL->sizeHint().width(), m_lblSQL->sizeHint().height());
    const int top = m_lblSQL->y() + m_lblSQL->height() + 2;
    // The editor takes the height left under its label, less 60 twips at the bottom.
    m_txtSQL->setGeometry(m, top, fit(width - 2 * m), fit(height - top - Twips::toPixels(60)));
}

int frmDlgAction::fieldsHeight() const
{
    const int m = margin();
    const int definition = m + rowsHeight(2) + m;
    // The pages share one place, so the taller one counts, not their sum. The SQL page is not
    // measured, as its editor stretches or shrinks with the space left.
    return m + m_tabStrip->sizeHint().height() + std::max(definition, operationPageHeight());
}

int frmDlgAction::fieldsWidth() const
{
    // The wider of the tab strip and an operand row decides. The row allows 1200 twips for each of
    // two operands, and the constructor gave both operators one width, so the sum serves the
    // string page too.
    return std::max(m_tabStrip->sizeHint().width() + 2 * margin(),
                    2 * margin() + m_cboxOperation->width() + Twips::toPixels(270) + 2 * Twips::toPixels(1200));
}

} // namespace brenvo
