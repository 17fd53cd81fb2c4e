// The common frame of the block dialogs: an "OK" default button at the bottom right that keeps
// its distances to the right and bottom edges, a resizable border without minimise or maximise
// box, centring on the main window at every showing, the block the dialog was opened for, and the
// keyboard focus in the first field. Each dialog adds its fields, their layout and what OK writes.
#pragma once

#include "commands/blockcontent.h"
#include "model/actiontable.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace brenvo {

class BlockDialogs;

class BlockDialog : public QDialog
{
    Q_OBJECT
public:
    // A dialog owned by `owner` (the main window) whose outer size is twipsWidth × twipsHeight,
    // or larger when its fields need more room in the fonts at hand.
    BlockDialog(BlockDialogs &dialogs, QWidget *owner, const char *objectName, const QString &caption,
                int twipsWidth, int twipsHeight);

    QPushButton *cmdOK() const { return m_cmdOK; }
    // The tag of the block the dialog writes on OK: the selected block when it was last shown.
    QString targetTag() const { return m_target; }
    // The field that takes the keyboard focus when the dialog is shown.
    virtual QWidget *firstField() const = 0;

public slots:
    // Writes the block the dialog was opened for, adds to the recent lists and hides the dialog.
    void accept() override;

protected:
    // What OK writes into the block (which held `current` until now); false writes nothing.
    virtual bool content(BlockContent &current) = 0;
    // Adds the texts of this dialog to the recent lists after OK.
    virtual void addToRecentLists() {}
    // Refills the combo boxes from the recent lists; run every time the dialog is shown.
    virtual void refillCombos() {}
    // Places the fields for a client area of width × height pixels (above the OK button).
    virtual void layoutFields(int width, int height) = 0;
    // The client height the fields need above the OK button, for the first sizing.
    virtual int fieldsHeight() const = 0;
    // The client width the fields need at least, for the first sizing.
    virtual int fieldsWidth() const { return 0; }

    BlockDialogs &dialogs() const { return m_dialogs; }

    // Makes the first sizing; called once by each dialog after its fields exist.
    void finishLoading();

    // Helpers for the layouts.
    static int margin();
    static int rowHeight();
    // Makes an editable combo box whose typed text never becomes an entry by itself.
    // The controls are children of `parent`, or of the dialog when it is nullptr.
    QComboBox *editableCombo(const char *name, QWidget *parent = nullptr);
    // Makes a choose-only list of operators in the fixed-width font.
    QComboBox *operatorList(const char *name, const QStringList &entries, QWidget *parent = nullptr);
    // A label named `name` (the language files find it by that name).
    QLabel *label(const char *name, const QString &text, QWidget *parent = nullptr);
    // A label and the field it names, laid out in one row.
    struct Row {
        QLabel *label;
        QWidget *field;
    };
    // Lays rows out one under the other from `top` inside [left, left + width): the labels in a
    // column, the fields right of the widest label, each stretched to the width less its own
    // left position and rightGap. Returns the bottom of the last row.
    static int layoutRows(const std::vector<Row> &rows, int left, int top, int width, int rightGap);
    // The height such rows take, gaps included.
    static int rowsHeight(int count);
    // The width such rows need at least (labels and a field of fieldWidth).
    static int rowsWidth(const std::vector<Row> &rows, int fieldWidth);
    // Lays out a row of operand 1, operator and operand 2 from (left, top) in a container
    // `width` wide: the operands equally wide, (width - operator width - left - 270 twips) / 2,
    // the operator 90 twips right of operand 1 and operand 2 90 twips right of the operator.
    static void layoutOperandRow(QWidget *operand1, QWidget *operation, QWidget *operand2, int left, int top,
                                 int width);
    // Centres a label above a field, as wide as its text needs.
    static void centreLabelAbove(QLabel *label, const QWidget *field);
    // The height of a label line.
    static int labelHeight();
    // The operator lists' items for a family of actions, in the family's order.
    static QStringList operatorsOf(const std::vector<ActionKind> &kinds);
    // The action of the family whose operator is chosen in `list`.
    static ActionKind chosenAction(const QComboBox *list, const std::vector<ActionKind> &kinds);
    // Chooses the operator of `action` in `list`; false when the family has no such action.
    static bool chooseOperator(QComboBox *list, ActionKind action);
    // A width clamped to zero: a dialog made too small lays out what it can.
    static int fit(int width) { return width > 0 ? width : 0; }

    void showEvent(QShowEvent *event) override;
    // New texts from the language files: labels and OK take their new sizes, the fields follow.
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeOkButton();

    BlockDialogs &m_dialogs;
    QPushButton *m_cmdOK;       // "OK", the default button
    int m_okRight = 0;          // distance of OK from the right edge, fixed at loading
    int m_okBottom = 0;         // distance of OK from the bottom edge, fixed at loading
    int m_twipsWidth;           // outer size asked for, in twips
    int m_twipsHeight;
    QString m_target;           // tag of the block being filled in
};

} // namespace brenvo
