// The action dialog "Ενέργεια": a tab strip with the pages "Ορισμός" (a definition),
// "Αριθμητική έκφραση" (the four arithmetic operations) and "Αλφαριθμητικές πράξεις" (string
// join and comparison), and a fourth page without a tab for the SQL blocks of old files. OK
// writes the action of the page shown.
#pragma once

#include "dialogs/blockdialog.h"

#include <array>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QTabBar;

namespace brenvo {

class frmDlgAction : public BlockDialog
{
    Q_OBJECT
public:
    frmDlgAction(BlockDialogs &dialogs, QWidget *owner);

    // Pages are numbered as the tabs, 1 to 3; the SQL page is 4.
    enum Page { DefinitionPage = 1, ArithmeticPage = 2, StringsPage = 3, SqlPage = 4 };
    int page() const { return m_page; }
    // Shows page `page` (1 to 4), as selecting its tab does, and remembers it.
    void selectPage(int page);
    // Shows the page with key "DEFINITION", "ARITHMETIC", "STRINGS" or "SQL"; false for others.
    bool selectPageByKey(const QString &key);
    // The key of a page ("" outside 1 to 4).
    static QString pageKey(int page);

    QTabBar *TabStrip1() const { return m_tabStrip; }
    QFrame *frame(int page) const { return m_frames.at(page - 1); }

    QComboBox *cboxVarName() const { return m_cboxVarName; }
    QLineEdit *txtVarValue() const { return m_txtVarValue; }
    QComboBox *cboxOperand1() const { return m_cboxOperand1; }
    QComboBox *cboxOperation() const { return m_cboxOperation; }
    QComboBox *cboxOperand2() const { return m_cboxOperand2; }
    QComboBox *cboxResult() const { return m_cboxResult; }
    QComboBox *cboxString1() const { return m_cboxString1; }
    QComboBox *cboxStringOperation() const { return m_cboxStringOperation; }
    QComboBox *cboxString2() const { return m_cboxString2; }
    QComboBox *cboxStringResult() const { return m_cboxStringResult; }
    QComboBox *cboxDatabase() const { return m_cboxDatabase; }
    QPlainTextEdit *txtSQL() const { return m_txtSQL; }
    QWidget *firstField() const override;

    // Fill the fields of one page from a block (the edit command); the page is not selected.
    void fillDefinition(const QString &name, const QString &value);
    // `action` chooses the operator; it is ADD, SUBTRACT, MULTIPLY or DIVIDE.
    void fillArithmetic(const QString &operand1, ActionKind action, const QString &operand2, const QString &result);
    // `action` is JOIN or COMP.
    void fillStrings(const QString &text1, ActionKind action, const QString &text2, const QString &result);
    void fillSql(const QString &database, const QString &sql);

    static const std::vector<ActionKind> &arithmetic();
    static const std::vector<ActionKind> &strings();

protected:
    bool content(BlockContent &current) override;
    void addToRecentLists() override;
    void refillCombos() override;
    void layoutFields(int width, int height) override;
    int fieldsHeight() const override;
    int fieldsWidth() const override;

private:
    QFrame *makePage(int page);
    // The seven combo boxes that feed and are fed by the recent values, in their order.
    std::array<QComboBox *, 7> recentCombos() const;
    void layoutDefinitionPage(int width, int height);
    void layoutOperationPage(QLabel *const labels[4], QComboBox *const fields[4], int width);
    void layoutSqlPage(int width, int height);
    int operationPageHeight() const;

    QTabBar *m_tabStrip;                 // TabStrip1: the three keyed tabs
    std::array<QFrame *, 4> m_frames{};  // the pages, numbered as the tabs
    int m_page = DefinitionPage;         // the page shown

    QLabel *m_lblVarName, *m_lblVarValue;
    QComboBox *m_cboxVarName;            // "Όνομα μεταβλητής:"
    QLineEdit *m_txtVarValue;            // "Τιμή:"

    QLabel *m_arithmeticLabels[4];       // "Τελεσταίος 1", "πράξη", "Τελεσταίος 2", result
    QComboBox *m_cboxOperand1, *m_cboxOperation, *m_cboxOperand2, *m_cboxResult;

    QLabel *m_stringLabels[4];           // "Αλφαριθμητικό 1", "Τελεστής", "Αλφαριθμητικό 2", result
    QComboBox *m_cboxString1, *m_cboxStringOperation, *m_cboxString2, *m_cboxStringResult;

    QLabel *m_lblDatabase, *m_lblSQL;
    QComboBox *m_cboxDatabase;           // "Βάση:"
    QPlainTextEdit *m_txtSQL;            // "SQL κώδικας:"
};

} // namespace brenvo
