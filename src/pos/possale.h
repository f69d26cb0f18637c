#pragma once
// The sale's own rules without the window: the number and defaults of a new
// sale, the checks of a header save, the customer blocks copied onto the
// header, the style buttons and the decision on closing the screen.

#include <QDate>
#include <QPair>
#include <QString>

namespace db {
class DataSet;
}

namespace pos {

inline const QString kInvoicedMessage = QStringLiteral("Sorry this POS Order has been Invoiced");

// The next SALESPOSNO value as text, drawn again while a POSHEADER row holds
// that number.
QString DrawNewSaleNumber();

// What a new sale's header takes besides the column defaults.
struct NewSaleContext {
    QString SaleNumber;
    QString Customer;
    QString Station;
    QString Operator;
    QString SalesPerson;
    QString DefaultSalesMode;     // the station's; blank: "Retail"
    QString DefaultPaymentStyle;  // POSRULES
    QString DefaultOrderStyle;    // the station's
    int LaybyDays = 0;
    QDate Today;
};
// The style a station's DEFAULTORDERSTYLE starts: "Quote" and "Order" as
// they are, anything else ("Sale", "Layby", blank) "Invoice".
QString StationOrderStyle(const QString &StationStyle);
// The station's default mode, "Retail" when blank.
QString StationSalesMode(const QString &StationMode);
// Fills the header being inserted.
void SetNewPosHeaderDefaults(db::DataSet &Header, const NewSaleContext &Context);

// The checks of a header save, in order. Invoiced: the sale has an invoice
// number (and the payment screen is not open); the caller tells the user
// and drops the changes. Otherwise a refusal throws core::RecordRefused
// with its message; on success StyleToInvoice says whether the save turns a
// quote or order into an invoice. A quote's stock issues are removed here.
enum class HeaderCheck { Save, Invoiced };
struct HeaderCheckContext {
    QString DefaultPosCustomer;
    bool PaymentScreenOpen = false;
    bool SuppressPricing = false;
};
HeaderCheck CheckPosHeaderBeforeSave(db::DataSet &Header, const HeaderCheckContext &Context, bool &StyleToInvoice);

// The billing customer's block (tax group, credit term, message, billing
// address and contact) copied onto the header, the delivery customer made
// the same; false (nothing changed) when no customer has that name (matched
// in upper case).
bool CopyBillingCustomer(db::DataSet &Header, const QString &Customer);
// The delivery customer's address and contact; false when none has that
// name.
bool CopyDeliveryCustomer(db::DataSet &Header, const QString &Customer);
// The sale has no purchase reference and its customer requires one.
bool IsPurchaseReferenceMissing(const db::DataSet &Header);
// The styles the two style buttons set for the current one ("Quote":
// "Order" and "Invoice"; "Order": "Quote" and "Invoice"; "Invoice":
// "Quote" and "Order").
QPair<QString, QString> StyleButtonTargets(const QString &CurrentStyle);
// The shortcut of a style button setting Style: Alt+Q, Alt+O or Alt+I.
QString StyleShortcut(const QString &Style);

// Closing the screen.
struct CloseFacts {
    bool ReportProcessing = false;
    bool LockPageShowing = false;
    bool UnprintedPayments = false;
    QString StoredStatus;      // SALESTATUS as the database holds it
    bool SignOutEnabled = true; // the sale has no lines
    bool HasLines = false;
    QString SalesMode;
    QString Status;            // SALESTATUS of the header shown
    bool NewSaleRefused = false;
};
enum class CloseDecision {
    Refuse,            // quietly kept open
    RefuseUnprinted,   // "There are unprinted POS Payments"
    AskHold,           // an empty workshop sale: "Do you wish to put sale On Hold?"
    SignOut,           // an empty planned sale becomes "SignOut"
    Close              // nothing to write
};
CloseDecision DecidePosClose(const CloseFacts &Facts);

} // namespace pos
