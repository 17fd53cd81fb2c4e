// The start dialog "Γενικές επιλογές": the local variables of a chart's start block.
#pragma once

#include "dialogs/blockdialog.h"

class QLineEdit;

namespace brenvo {

class frmDlgGeneral : public BlockDialog
{
    Q_OBJECT
public:
    frmDlgGeneral(BlockDialogs &dialogs, QWidget *owner);

    QLineEdit *txtLocalVars() const { return m_txtLocalVars; }
    QWidget *firstField() const override;

protected:
    // Writes the local variables into a start block; any other block is left as it is.
    bool content(BlockContent &current) override;
    void layoutFields(int width, int height) override;
    int fieldsHeight() const override;
    int fieldsWidth() const override;

private:
    // Lays out the fixed texts below the field; returns the bottom of the last one.
    int layoutNotes(int top, int width);

    QLabel *m_lblLocalVars;    // "Τοπικές μεταβλητές:"
    QLineEdit *m_txtLocalVars; // names separated by commas
    QLabel *m_lblExample;      // "Παράδειγμα:   a,b,c "
    QLabel *m_lblNote;         // what happens to local variables, wrapped to the width
};

} // namespace brenvo
