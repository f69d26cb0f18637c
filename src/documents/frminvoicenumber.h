#pragma once
// "Invoice Number": the number of an invoice typed by hand. A number that
// a header already holds is refused inside the dialog.

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

namespace documents {

class TfrmInvoiceNumber : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInvoiceNumber(QWidget *parent = nullptr);
    QLineEdit *edtInvoiceNo = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void okClicked();
};

// Shows "Invoice Number" with Proposal in the box and returns the box's
// text as it stands when the dialog closes (OK or Cancel); a blank answer
// means no number.
QString AskInvoiceNumber(const QString &Proposal);

} // namespace documents
