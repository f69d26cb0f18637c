#pragma once
// "Select Date": one date asked of the user with a prompt, modal.

#include <QDate>
#include <QDialog>
#include <QString>

class QDateEdit;
class QLabel;
class QPushButton;

namespace documents {

class TfrmSelectDate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectDate(QWidget *parent = nullptr);
    QLabel *lblPrompt = nullptr;
    QDateEdit *edtDate = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};

inline const QString kSelectInvoiceDatePrompt = QStringLiteral("Please select Invoice Date");

// Shows the dialog with the prompt and Date; true when the user pressed
// "OK". Date is the date the dialog showed when it closed, either way.
bool AskDate(const QString &Prompt, QDate &Date);
inline bool AskDate(QDate &Date)
{
    return AskDate(kSelectInvoiceDatePrompt, Date);
}

} // namespace documents
