#pragma once
// "Alternate Item": an ordered item beside the item that may stand in for
// it (its ALTERNATEITEMCODE) with what of that is on hand. Shows only.

#include <QDialog>

class QBoxLayout;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace documents {

// A read-only field of a small inquiry's form, named Name, under Caption.
QLineEdit *AddReadOnlyField(QFormLayout *Form, const char *Name, const QString &Caption);
// The row of such an inquiry's "Close" (the default button, closing it)
// at the foot of Layout.
QPushButton *AddInquiryCloseButton(QDialog *Dialog, QBoxLayout *Layout);
// A stored number as such an inquiry shows it: in the user's format,
// without trailing zeros; a null as 0.
QString InquiryNumberText(const QVariant &Value);

class TfrmAlternateItemDisplay : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlternateItemDisplay(const QString &ItemCode, QWidget *parent = nullptr);

    QGroupBox *grpOrderedItem = nullptr;
    QLineEdit *edtItemCode = nullptr;
    QLineEdit *edtItemDescription = nullptr;
    QLineEdit *edtItemUnit = nullptr;
    QGroupBox *grpAlternateItem = nullptr;
    QLineEdit *edtAltItemCode = nullptr;
    QLineEdit *edtAltItemUnit = nullptr;
    QLineEdit *edtAltItemDescription = nullptr;
    QLineEdit *edtAltOnhandQty = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void done(int Result) override;

private:
    void readItems(const QString &ItemCode);
};

// The dialog for the item; nothing when it is open already (brought to
// the front).
void ShowAlternateItems(const QString &ItemCode);
// The dialog while it is open (tests answer it).
TfrmAlternateItemDisplay *frmAlternateItemDisplay();

} // namespace documents
