// The function dialog "Συνάρτηση": the name of a built-in function or of another chart, its
// argument and the variable that takes the result.
#pragma once

#include "dialogs/blockdialog.h"

namespace brenvo {

class frmDlgFunction : public BlockDialog
{
    Q_OBJECT
public:
    frmDlgFunction(BlockDialogs &dialogs, QWidget *owner);

    QComboBox *cboxFunctionName() const { return m_cboxFunctionName; }
    QComboBox *cboxParam1() const { return m_cboxParam1; }
    QComboBox *cboxResult() const { return m_cboxResult; }
    QWidget *firstField() const override;

    // Puts a block's function name, argument and result variable into the fields.
    void fill(const QString &name, const QString &argument, const QString &result);

protected:
    bool content(BlockContent &current) override;
    void addToRecentLists() override;
    void refillCombos() override;
    void layoutFields(int width, int height) override;
    int fieldsHeight() const override;
    int fieldsWidth() const override;

private:
    std::vector<Row> rows() const;

    QComboBox *m_cboxFunctionName; // "Όνομα συνάρτησης:"
    QComboBox *m_cboxParam1;       // "Μεταβλητές:"
    QComboBox *m_cboxResult;       // "Καταχώρηση σε:"
    QLabel *m_lblFunctionName;
    QLabel *m_lblParam1;
    QLabel *m_lblResult;
};

} // namespace brenvo
