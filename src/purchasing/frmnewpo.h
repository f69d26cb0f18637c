#pragma once
// "Purchase Order Creation": how every new purchase order starts, new for a
// supplier under a purchase type or as a copy of another order. The dialog
// only gathers and checks the choices; the order screen appends the order
// or copies the one chosen.

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class TButtonEdit;
class TTypedDateTimeEdit;
}

namespace purchasing {

inline const QString kSelectPurchaseType = QStringLiteral("You must select a Purchase Type");
inline const QString kEnterOrderNumber = QStringLiteral("Please enter an Order Number");
inline const QString kSelectOrderDate = QStringLiteral("Please select an Order Date");
inline const QString kPONumberExists = QStringLiteral("Sorry, this PO Number exists");
inline const QString kSelectSupplier = QStringLiteral("Please select a Supplier");
inline const QString kSelectOrderToCopy = QStringLiteral("Please select an Order to copy");
inline const QString kExistingPrices = QStringLiteral("Existing Prices");

// What the dialog answers.
struct NewPurchaseOrderAnswers {
    QString PurchaseType;
    QString OrderNumber;
    QString Supplier;
    bool ReverseQty = false;
    QString PricingMethod;
    QString CopyOrder;
    bool AutoNumbered = false;
    QDate RequiredDate;
    QDate OrderDate;
};

class TfrmNewPO : public QDialog {
    Q_OBJECT
public:
    TfrmNewPO(const QString &PurchaseType, const QDate &OrderDate, const QDate &RequiredDate,
              const QString &Supplier, QWidget *parent = nullptr);

    NewPurchaseOrderAnswers answers() const;
    void edtPurchaseTypePropertiesChange();
    void edtCopyOrderPropertiesChange();
    void rgChoiceClick();
    void btnCreateClick();

    ui::TButtonEdit *edtSupplier = nullptr;
    ui::TTypedDateTimeEdit *dteOrderDate = nullptr;
    ui::TTypedDateTimeEdit *dteRequiredDate = nullptr;
    QRadioButton *rbNewOrder = nullptr;
    ui::TButtonEdit *edtPurchaseType = nullptr;
    QLineEdit *edtOrderNumber = nullptr;
    QRadioButton *rbCopyOrder = nullptr;
    ui::TButtonEdit *edtCopyOrder = nullptr;
    QComboBox *cbxPricingMethod = nullptr;
    QCheckBox *chbxReverseQty = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refuse(const QString &Message, QWidget *Field);
    bool m_autoNumbered = false;
};

// The dialog for a new order: true when "Create" went through its checks,
// Answers then holding the choices (the type and supplier passed in start
// it; the dates are today and today + the rules' lead time).
bool ShowNewPurchaseOrder(NewPurchaseOrderAnswers &Answers);

} // namespace purchasing
