// The condition dialog "Συνθήκη Ελέγχου": two operands and a comparison, in one row.
#pragma once

#include "dialogs/blockdialog.h"

namespace brenvo {

class frmDlgIf : public BlockDialog
{
    Q_OBJECT
public:
    frmDlgIf(BlockDialogs &dialogs, QWidget *owner);

    QComboBox *cboxOperand1() const { return m_cboxOperand1; }
    QComboBox *cboxOperation() const { return m_cboxOperation; }
    QComboBox *cboxOperand2() const { return m_cboxOperand2; }
    QWidget *firstField() const override;

    // Puts a decision block's operands into the fields and chooses the operator of its code.
    void fill(const QString &operand1, ActionKind decision, const QString &operand2);

    // The six decisions in the order of the operator list.
    static const std::vector<ActionKind> &decisions();

protected:
    bool content(BlockContent &current) override;
    void refillCombos() override;
    void layoutFields(int width, int height) override;
    int fieldsHeight() const override;
    int fieldsWidth() const override;

private:
    QComboBox *m_cboxOperand1;  // operand 1
    QComboBox *m_cboxOperation; // "=", "<", ">", ">=", "<=", "<>"
    QComboBox *m_cboxOperand2;  // operand 2
};

} // namespace brenvo
