#pragma once
// "Sales Order Creation": how a new sales order or quote starts (from
// scratch under a sales type, as a copy of another order of the customer,
// or as a revision of the quote selected on the sales order screen), for
// whom, and under which number. The dialog checks the number, the
// customer, the purchase-order reference and the customer's credit; it
// writes nothing itself except the revision, which the database makes at
// once.

#include <QDate>
#include <QDialog>

class QComboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class TButtonEdit;
class TTypedDateTimeEdit;
}

namespace sales {

// What the dialog answers (always filled, after Cancel too).
struct NewOrderAnswers {
    QString SalesType;
    QString OrderNumber;
    QString Customer;
    QDate OrderDate, RequiredDate;
    bool AutoNumbered = false;
    bool IsOrder = true;
    // "REVISION_COPY", the order copied from, or blank.
    QString CopySource;
    QString PurchaseOrder;
    QString ListCode;
    QDate RentalStart, RentalEnd;
    bool IsRental = false;
    QString PricingMethod;
    bool ReverseQty = false;
};

inline const QString kRevisionCopy = QStringLiteral("REVISION_COPY");

class TfrmNewOrder : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNewOrder(QWidget *parent = nullptr);

    void setStart(const QString &Customer, const QString &SelectedQuote);
    NewOrderAnswers answers() const;
    // The create buttons (Quote: "Create Quote").
    void btnOKClick(bool Quote);
    void edtPOTypePropertiesChange();
    void edtCopyOrderNoPropertiesChange();
    void edtCustSupplierPropertiesEditValueChanged();
    void ListCodeButtonClick();
    // The radio rules.
    void updateChoice();

    ui::TButtonEdit *edtType = nullptr;
    QLineEdit *edtOrderNumber = nullptr;
    QLineEdit *edtOrderStyle = nullptr;
    ui::TTypedDateTimeEdit *dedtRentalStart = nullptr;
    ui::TTypedDateTimeEdit *dedtRentalEnd = nullptr;
    ui::TButtonEdit *edtCopyOrderNo = nullptr;
    QLineEdit *edtCopyOrderNumber = nullptr;
    QComboBox *cbxPricingMethod = nullptr;
    QCheckBox *chbxReverseQty = nullptr;
    QLineEdit *edtSelectedQuote = nullptr;
    ui::TTypedDateTimeEdit *dteOrderDate = nullptr;
    ui::TTypedDateTimeEdit *dteReqDate = nullptr;
    ui::TButtonEdit *edtCustSupplier = nullptr;
    QLineEdit *edtPO = nullptr;
    QComboBox *edtListCode = nullptr;
    QPushButton *btnListCode = nullptr;
    QRadioButton *rbScratch = nullptr;
    QRadioButton *rbCopy = nullptr;
    QRadioButton *rbRevision = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnQuote = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void refuse(const QString &Message, QWidget *Field, bool Error = false);
    bool m_autoNumbered = false;
    bool m_isOrder = true;
    bool m_isRental = false;
    QString m_newQuote;
};

// Shows the dialog for the customer and the quote selected (both may be
// blank); true when "Create Order" or "Create Quote" went through, Answers
// then holding the choices.
bool AskNewSalesOrder(const QString &Customer, const QString &SelectedQuote, NewOrderAnswers &Answers);
// The same dialog under the name the other order screens use.
inline bool PromptNewOrder(const QString &Customer, const QString &SelectedQuote, NewOrderAnswers &Answers)
{
    return AskNewSalesOrder(Customer, SelectedQuote, Answers);
}

} // namespace sales
