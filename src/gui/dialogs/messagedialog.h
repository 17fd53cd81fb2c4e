// The shared form of the input and output dialogs: a message text and a variable name. OK writes
// the dialog's action code, the message and the name, and adds the name to the recent values.
#pragma once

#include "dialogs/blockdialog.h"

class QLineEdit;

namespace brenvo {

class MessageDialog : public BlockDialog
{
    Q_OBJECT
public:
    QLineEdit *txtText() const { return m_txtText; }
    QComboBox *cboxVarName() const { return m_cboxVarName; }
    QWidget *firstField() const override;

    // Puts a block's message and variable name into the fields (the edit command).
    void fill(const QString &message, const QString &varName);

protected:
    // `action` is what OK writes ("INPUT" or "OUTPUT").
    MessageDialog(BlockDialogs &dialogs, QWidget *owner, const char *objectName, const QString &caption,
                  int twipsWidth, int twipsHeight, const QString &action);

    bool content(BlockContent &current) override;
    void addToRecentLists() override;
    void refillCombos() override;
    void layoutFields(int width, int height) override;
    int fieldsHeight() const override;
    int fieldsWidth() const override;

private:
    std::vector<Row> rows() const;

    QString m_action;          // the action code written on OK
    QLabel *m_lblText;         // "Μήνυμα:"
    QLineEdit *m_txtText;      // the message
    QLabel *m_lblVarName;      // "Όνομα μεταβλητής:"
    QComboBox *m_cboxVarName;  // the variable name
};

} // namespace brenvo
