#pragma once
// "Inquiry Parameters": an inquiry of an inquiry pack shown as the database
// renders it for the mobile device, for a record of the inquiry's kind and
// an employee. The dialog stays open for further tries until "Cancel".

#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {
class TButtonEdit;
}

namespace service {

inline const QString kInquiryNotSelect = QStringLiteral("The inquiry's SQL must be a single SELECT");

// The HTML body of the inquiry (its type and name) for the employee and the
// chosen record, from the database's RETURN_INQUIRYBODY, run read-only. An
// inquiry whose stored SQL is not one SELECT is refused (core::RecordRefused
// with kInquiryNotSelect).
QString GetInquiryHTMLBody(const QString &Employee, const QString &InquiryType, const QString &InquiryName,
                           const QString &SelectedValue);

// The value box's label and lookup for an inquiry type ("Value" and 0 for
// a type the dialog does not know; an empty label: the box is hidden).
struct InquiryValueBox {
    QString label;
    int lookup = 0;
};
InquiryValueBox InquiryValueBoxFor(const QString &InquiryType);

class TfrmInqParams : public QDialog {
    Q_OBJECT
public:
    TfrmInqParams(const QString &InquiryType, const QString &InquiryName, QWidget *parent = nullptr);

    QLabel *lblValue = nullptr;
    ui::TButtonEdit *edtValue = nullptr;
    ui::TButtonEdit *edtEmployee = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void btnOKClick();
    QString m_type;
    QString m_name;
};

void ShowInquiryParams(const QString &InquiryType, const QString &InquiryName);

} // namespace service
