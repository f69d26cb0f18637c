/*
 * Holds the decisions of a till sale apart from the window: header fields are read and written by
 * name on a data set the caller owns, and the outcome comes back as a value or as a
 * core::RecordRefused exception. A new sale draws its number first and then takes its defaults;
 * later saves pass through the check, which looks at stored values and payments. The customer
 * copies overwrite header fields but post nothing, so saving stays with the caller.
 */
#include "pos/possale.h"

#include "common/existencetests.h"
#include "common/generators.h"
#include "common/rowreads.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "documents/possessions.h"
#include "pos/posrules.h"

#include <QStringList>

namespace pos {

namespace {

QString headerText(const db::DataSet &Header, const char *Field)
{
    return const_cast<db::DataSet &>(Header).fieldByName(QLatin1String(Field)).asString();
}

void setHeader(db::DataSet &Header, const char *Field, const QVariant &Value)
{
    Header.fieldByName(QLatin1String(Field)).setValue(Value);
}

// The customer's row matched in upper case; Columns are read in order.
common::FirstRow customerRow(const QString &Customer, const QStringList &Columns)
{
    return common::ReadFirstRow(QStringLiteral("select first 1 ") + Columns.join(QLatin1Char(','))
                                    + QStringLiteral(" from CUSTOMERMASTER where upper(CUSTOMER) = upper(:C)"),
                                {{QStringLiteral("C"), Customer.trimmed()}});
}

} // namespace

// Loops without a limit until a drawn number is free: if 1041 is already in POSHEADER and 1042 is
// not, the result is "1042". No row is written, so the number is held only by having been drawn.
QString DrawNewSaleNumber()
{
    for (;;) {
        const QString number = QString::number(common::GetNextGeneratorValue(QStringLiteral("SALESPOSNO"), 1));
        if (!common::RecordExists(QStringLiteral("POSHEADER"), QStringLiteral("SALENUMBER"), number, true))
            return number;
    }
}

// The comparison is case-sensitive, so "quote" starts an invoice.
QString StationOrderStyle(const QString &StationStyle)
{
    const QString style = StationStyle.trimmed();
    if (style == QLatin1String("Quote") || style == QLatin1String("Order"))
        return style;
    return QStringLiteral("Invoice");
}

QString StationSalesMode(const QString &StationMode)
{
    return StationMode.trimmed().isEmpty() ? QStringLiteral("Retail") : StationMode.trimmed();
}

void SetNewPosHeaderDefaults(db::DataSet &Header, const NewSaleContext &Context)
{
    setHeader(Header, "SALENUMBER", Context.SaleNumber);
    setHeader(Header, "BILLINGCUSTOMER", Context.Customer);
    setHeader(Header, "DELIVERYCUSTOMER", Context.Customer);
    setHeader(Header, "SALESTATUS", QStringLiteral("Planned"));
    setHeader(Header, "DELIVERYSTYLE", QStringLiteral("Counter Sales"));
    setHeader(Header, "DELIVERYMODE", QStringLiteral("Counter"));
    setHeader(Header, "SALESMODE", StationSalesMode(Context.DefaultSalesMode));
    setHeader(Header, "SALEDATE", Context.Today);
    setHeader(Header, "STATIONID", Context.Station);
    setHeader(Header, "OPERATORNAME", Context.Operator);
    setHeader(Header, "SALESPERSON", Context.SalesPerson);
    setHeader(Header, "FIRSTDATE", Context.Today);
    // With 14 layby days a sale of 1 March gets 15 March; 0 days gives the sale date itself.
    setHeader(Header, "SECONDDATE", Context.Today.addDays(Context.LaybyDays));
    // A blank style leaves the field as the insert set it up instead of overwriting it with an
    // empty text.
    if (!Context.DefaultPaymentStyle.isEmpty())
        setHeader(Header, "POSPAYMENTSTYLE", Context.DefaultPaymentStyle);
    setHeader(Header, "ORDERSTYLE", StationOrderStyle(Context.DefaultOrderStyle));
}

// The order of the checks matters: the refusals come before a quote's issues are deleted, so a
// refused save leaves the issues alone. On Invoiced the flag StyleToInvoice keeps the value the
// caller gave it; a refusal leaves it false.
HeaderCheck CheckPosHeaderBeforeSave(db::DataSet &Header, const HeaderCheckContext &Context, bool &StyleToInvoice)
{
    if (!Context.PaymentScreenOpen && !headerText(Header, "INVOICENUMBER").trimmed().isEmpty())
        return HeaderCheck::Invoiced;
    StyleToInvoice = false;
    const QString customer = headerText(Header, "BILLINGCUSTOMER").trimmed();
    const QString mode = headerText(Header, "SALESMODE");
    const QString saleNumber = headerText(Header, "SALENUMBER");
    if (customer.isEmpty())
        throw core::RecordRefused(QStringLiteral("Please select a Billing Customer"));
    // A blank customer has been refused above, so a blank default customer cannot match here.
    if (mode == QLatin1String("Layby") && customer.compare(Context.DefaultPosCustomer.trimmed(), Qt::CaseInsensitive) == 0)
        throw core::RecordRefused(QStringLiteral("Layby cannot be selected if customer is the default POS customer"));
    // oldValue is the mode before this edit; without it a change away from Layby could not be told
    // from a sale that had another mode all along.
    const QString storedMode = Header.fieldByName(QStringLiteral("SALESMODE")).oldValue().toString();
    const bool inserting = Header.state() == db::DataSetState::Insert;
    if (!inserting && storedMode == QLatin1String("Layby") && mode != QLatin1String("Layby")
        && documents::HasPosPayments(saleNumber))
        throw core::RecordRefused(
            QStringLiteral("Sorry you cannot change sales mode from Layby if any payments have been made"));
    const QString style = headerText(Header, "ORDERSTYLE");
    if (style == QLatin1String("Quote")) {
        if (mode != QLatin1String("Layby") && !inserting && documents::HasPosPayments(saleNumber))
            throw core::RecordRefused(
                QStringLiteral("Sorry you cannot change sales style to Quote if any payments have been made"));
        documents::DeletePosOrderIssues(saleNumber);
    }
    if (!Context.SuppressPricing && !inserting) {
        // Stored "Order" with "Invoice" now sets the flag; stored "Invoice", or an edit that keeps
        // "Order", does not.
        const QString storedStyle = Header.fieldByName(QStringLiteral("ORDERSTYLE")).oldValue().toString();
        if ((storedStyle == QLatin1String("Quote") || storedStyle == QLatin1String("Order"))
            && style == QLatin1String("Invoice"))
            StyleToInvoice = true;
    }
    return HeaderCheck::Save;
}

bool CopyBillingCustomer(db::DataSet &Header, const QString &Customer)
{
    static const QStringList columns = {
        QStringLiteral("TAXGROUP"),           QStringLiteral("CREDITTERM"),       QStringLiteral("CUSTOMERADDRESS1"),
        QStringLiteral("CUSTOMERADDRESS2"),   QStringLiteral("CUSTOMERADDRESS3"), QStringLiteral("CUSTOMERPOSTALCODE"),
        QStringLiteral("CUSTOMERSTATE"),      QStringLiteral("CUSTOMERCITY"),     QStringLiteral("CUSTOMERCOUNTRY"),
        QStringLiteral("PRIMARYCONTACT"),     QStringLiteral("CUSTOMERPHONE"),    QStringLiteral("CUSTOMERFAX"),
        QStringLiteral("CUSTOMEREMAIL"),      QStringLiteral("POSMESSAGE")};
    // Paired with columns by position: entry 5, counting from 0, takes CUSTOMERPOSTALCODE to
    // BILLINGPOSTALCODE. The loop below runs over columns.size(), so adding to one list without
    // the other shifts the pairs or reads past this array.
    static const char *const targets[] = {"TAXGROUP",          "CREDITTERM",    "BILLINGADDRESS1", "BILLINGADDRESS2",
                                          "BILLINGADDRESS3",   "BILLINGPOSTALCODE", "BILLINGSTATE", "BILLINGCITY",
                                          "BILLINGCOUNTRY",    "BILLINGCONTACT", "BILLINGPHONE",  "BILLINGFAX",
                                          "BILLINGEMAIL",      "POSMESSAGE"};
    if (Customer.trimmed().isEmpty())
        return false;
    const common::FirstRow row = customerRow(Customer, columns);
    if (!row.Found)
        return false;
    for (int i = 0; i < columns.size(); ++i)
        setHeader(Header, targets[i], row.Values.value(i));
    // Taken from the header rather than from Customer, so BILLINGCUSTOMER must be set before this
    // call.
    setHeader(Header, "DELIVERYCUSTOMER", headerText(Header, "BILLINGCUSTOMER"));
    return true;
}

// Fills the delivery block from the customer's own delivery address but from the general contact,
// phone, fax and email columns. DELIVERYCUSTOMER itself is not set here.
bool CopyDeliveryCustomer(db::DataSet &Header, const QString &Customer)
{
    static const QStringList columns = {
        QStringLiteral("DELIVERYADDRESS1"),   QStringLiteral("DELIVERYADDRESS2"), QStringLiteral("DELIVERYADDRESS3"),
        QStringLiteral("DELIVERYPOSTALCODE"), QStringLiteral("DELIVERYSTATE"),    QStringLiteral("DELIVERYCITY"),
        QStringLiteral("DELIVERYCOUNTRY"),    QStringLiteral("PRIMARYCONTACT"),   QStringLiteral("CUSTOMERPHONE"),
        QStringLiteral("CUSTOMERFAX"),        QStringLiteral("CUSTOMEREMAIL")};
    static const char *const targets[] = {"DELIVERYADDRESS1", "DELIVERYADDRESS2",  "DELIVERYADDRESS3", "DELIVERYPOSTALCODE",
                                          "DELIVERYSTATE",    "DELIVERYCITY",      "DELIVERYCOUNTRY",  "DELIVERYCONTACT",
                                          "DELIVERYPHONE",    "DELIVERYFAX",       "DELIVERYEMAIL"};
    if (Customer.trimmed().isEmpty())
        return false;
    const common::FirstRow row = customerRow(Customer, columns);
    if (!row.Found)
        return false;
    for (int i = 0; i < columns.size(); ++i)
        setHeader(Header, targets[i], row.Values.value(i));
    return true;
}

bool IsPurchaseReferenceMissing(const db::DataSet &Header)
{
    if (!headerText(Header, "PURCHASEREFERENCE").trimmed().isEmpty())
        return false;
    const common::FirstRow row =
        customerRow(headerText(Header, "BILLINGCUSTOMER"), {QStringLiteral("PURCHASEORDERMANDATORY")});
    // A customer that is not found counts as not requiring a reference.
    return row.Found && row.Values.value(0).toInt() != 0;
}

QPair<QString, QString> StyleButtonTargets(const QString &CurrentStyle)
{
    if (CurrentStyle == QLatin1String("Quote"))
        return {QStringLiteral("Order"), QStringLiteral("Invoice")};
    if (CurrentStyle == QLatin1String("Order"))
        return {QStringLiteral("Quote"), QStringLiteral("Invoice")};
    return {QStringLiteral("Quote"), QStringLiteral("Order")};
}

QString StyleShortcut(const QString &Style)
{
    // Works because the three styles start with different letters; a blank style would give a bare
    // "Alt+".
    return QStringLiteral("Alt+") + Style.left(1);
}

// The first rule that fits decides. An empty sale in Workshop mode is asked about before the
// planned test, so with status Planned it gives AskHold and not SignOut.
CloseDecision DecidePosClose(const CloseFacts &Facts)
{
    if (Facts.ReportProcessing || Facts.LockPageShowing)
        return CloseDecision::Refuse;
    if (Facts.UnprintedPayments)
        return CloseDecision::RefuseUnprinted;
    // StoredStatus and not Status: a sale that is invoiced in the database gets past this rule
    // even with sign-out disabled, whatever the screen shows.
    if (Facts.StoredStatus != QLatin1String("Invoiced") && !Facts.SignOutEnabled)
        return CloseDecision::Refuse;
    if (!Facts.HasLines && Facts.SalesMode == QLatin1String("Workshop"))
        return CloseDecision::AskHold;
    if (!Facts.HasLines && !Facts.NewSaleRefused && Facts.Status == QLatin1String("Planned"))
        return CloseDecision::SignOut;
    return CloseDecision::Close;
}

} // namespace pos
