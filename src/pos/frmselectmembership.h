#pragma once
// "Membership Number": the customer of a new sale by the customer's
// membership number, or by the customer's own name typed in its place.

#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {
class TButtonEdit;
}

namespace pos {

class TfrmSelectMembership : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSelectMembership(QWidget *parent = nullptr);

    QLabel *lblMembership = nullptr;
    ui::TButtonEdit *edtMembership = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

    // OK: a membership number gives its customer, else a customer's own
    // name gives that customer; a text that is neither stays as typed.
    void btnOKClick();
    // The box's button and F3: the customer lookup, a pick into the box.
    void lookupCustomer();
};

// The dialog made for the call and released after it. True when closed
// with OK; Customer is set whenever the box is not blank after trimming
// (after OK's look-up, the customer found), whichever way it was closed.
bool SelectMembership(QString &Customer);

// The customer whose MEMBERSHIPNUMBER is Text; else the customer named Text;
// blank when neither.
QString CustomerOfMembership(const QString &Text);

} // namespace pos
