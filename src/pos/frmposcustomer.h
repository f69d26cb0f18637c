#pragma once
// "POS Customer": the customer details of the sale on the sale screen, who
// is billed, where the goods go, the references and dates its sales mode
// needs and a few commercial settings. It edits the sale screen's own
// header row (every field reaction of that screen follows) and keeps no
// data of its own; closing it saves the header, and a save that is refused
// keeps it open with the changes pending.

#include <QDialog>
#include <QPointer>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {
struct DeliveryAddress;
}

namespace db {
class DataSet;
}

namespace ui {
class TButtonEdit;
class TDBCheckBox;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TDBMemo;
}

namespace pos {

class TfrmPOSCustomer : public QDialog {
    Q_OBJECT
public:
    TfrmPOSCustomer(db::DataSet &Header, QWidget *parent = nullptr);

    db::DataSet &Header;

    // --- billing
    QGroupBox *grpBilling = nullptr;
    ui::TButtonEdit *edtBillingCustomer = nullptr;
    ui::TButtonEdit *edtBillingAddress1 = nullptr;
    ui::TDBEdit *edtBillingAddress2 = nullptr, *edtBillingAddress3 = nullptr, *edtBillingCity = nullptr,
                *edtBillingState = nullptr, *edtBillingPostalCode = nullptr, *edtBillingCountry = nullptr,
                *edtBillingPhone = nullptr, *edtBillingFax = nullptr, *edtBillingEmail = nullptr;
    ui::TButtonEdit *edtBillingContact = nullptr;
    QLineEdit *edtBillingMobile = nullptr;
    QLineEdit *edtPriceLevel = nullptr;
    // --- delivery
    QGroupBox *grpDelivery = nullptr;
    ui::TButtonEdit *edtDeliveryCustomer = nullptr;
    ui::TButtonEdit *edtDeliveryAddress1 = nullptr;
    ui::TDBEdit *edtDeliveryAddress2 = nullptr, *edtDeliveryAddress3 = nullptr, *edtDeliveryCity = nullptr,
                *edtDeliveryState = nullptr, *edtDeliveryPostalCode = nullptr, *edtDeliveryCountry = nullptr,
                *edtDeliveryPhone = nullptr, *edtDeliveryFax = nullptr, *edtDeliveryEmail = nullptr;
    ui::TButtonEdit *edtDeliveryContact = nullptr;
    QLineEdit *edtDeliveryMobile = nullptr;
    // --- commercial
    QGroupBox *grpCommercial = nullptr;
    ui::TButtonEdit *edtTerms = nullptr;
    ui::TButtonEdit *edtLeadSource = nullptr;
    ui::TDBCheckBox *chkExcludeFromPricingMatrix = nullptr;
    ui::TDBMemo *memInstructions = nullptr;
    // --- the mode blocks, one shown by the sales mode
    QGroupBox *grpRetail = nullptr;
    ui::TDBComboBox *cbxDeliveryMode = nullptr;
    QLabel *lblDeliveryDate = nullptr;
    ui::TDBDateEdit *dtDeliveryDate = nullptr;
    ui::TDBEdit *edtRetailPurchaseRef = nullptr;
    ui::TButtonEdit *edtFinancialCategory = nullptr;
    QGroupBox *grpWorkshop = nullptr;
    ui::TDBEdit *edtWorkshopReference = nullptr;
    ui::TDBDateEdit *dtRequiredDate = nullptr;
    ui::TDBEdit *edtWorkshopPurchaseRef = nullptr;
    QGroupBox *grpLayby = nullptr;
    ui::TDBDateEdit *dtLaybyStart = nullptr;
    ui::TDBDateEdit *dtLaybyEnd = nullptr;
    ui::TDBEdit *edtLaybyReference = nullptr;
    ui::TDBEdit *edtLaybyPurchaseRef = nullptr;

    QAction *acLookup = nullptr;
    QAction *acCustomers = nullptr;
    QPushButton *btnLookup = nullptr;
    QPushButton *btnCustomers = nullptr;
    QPushButton *btnClose = nullptr;

    // F3: the lookup of the field last entered (focused first).
    void acLookupExecute();
    // F4: the customer master at the billing customer; a customer chosen
    // there comes back into "Billing Customer".
    void acCustomersExecute();
    // The address pick of the first billing (Billing) or delivery address
    // line: one of the customer's delivery addresses into that side.
    void pickAddress(bool Billing);
    // The shown-only boxes of the customers as the header names them now.
    void refreshBillingCustomer();
    void refreshDeliveryCustomer();
    // "Delivery Date" for "Pickup" and "Deliver", not for "Counter".
    void applyDeliveryMode();

    // Closing saves the header; a refused save keeps the dialog open.
    void done(int r) override;

private:
    // The lookup field entered last, among those F3 serves.
    QPointer<ui::TButtonEdit> m_lastLookup;
    bool postHeader();
};

// The dialog over the sale screen's header dataset, modal; freed when it
// closes.
void ShowPOSCustomer(db::DataSet &Header, QWidget *Parent);

// The address columns of one side of the sale header ("BILLING" or
// "DELIVERY") take a picked delivery address: lines 1 to 3, postal code,
// state, city, country, contact, phone and fax; the name and the e-mail
// are left as they are. The header is put into edit.
void ApplyPickedAddress(db::DataSet &Header, const QString &Side, const core::DeliveryAddress &Address);

} // namespace pos
