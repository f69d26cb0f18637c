/*
 * Reads single rows about customers, suppliers, employees, contacts and orders, and hands the
 * columns on by position. Apart from the sales order header and the party message, the routines go
 * through readRow, which gives the first row as texts or nothing when there is no row. The select
 * list and the member order of the struct it fills must therefore be changed together. The party
 * message instead picks its column by name at run time and has its tags filled in before it is
 * returned.
 */
#include "crm/partyreads.h"

#include "common/rowreads.h"

#include "common/fieldtags.h"
#include "core/fieldlookups.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <optional>

namespace crm {

namespace {

// The texts of the first row of a statement (null as empty); none when
// there is no row.
std::optional<QStringList> readRow(const QString &Sql, const QVariantMap &Params)
{
    const common::FirstRow row = common::ReadFirstRow(Sql, Params);
    // A row whose columns are all null is still a row, so callers can tell a blank record from a
    // missing one.
    if (!row.Found)
        return std::nullopt;
    return row.texts();
}

// Expects twelve texts in the order party, three address lines, postal code, state, city, country,
// contact, phone, fax, e-mail. Nothing but the position ties a column to its member, so both
// selects that feed this must keep that order; note that the postal code and state come before the
// city.
void assignAddress(const QStringList &Row, PartyAddress &Address)
{
    Address = PartyAddress{Row.value(0), Row.value(1), Row.value(2), Row.value(3), Row.value(4), Row.value(5),
                           Row.value(6), Row.value(7), Row.value(8), Row.value(9), Row.value(10), Row.value(11)};
}

// Columns is put into the statement as text and must name seven address columns in the order of
// kPostal. It is given one of the two constants below, not something typed by a user.
bool readCustomerAddress(const QString &Customer, const char *Columns, PartyAddress &Address)
{
    // Both sides are upper-cased, so "acme" finds a customer stored as "Acme"; CUSTOMER is
    // selected too, which gives the caller the stored spelling.
    const auto row = readRow(QStringLiteral("select first 1 CUSTOMER, %1, PRIMARYCONTACT, CUSTOMERPHONE, CUSTOMERFAX, "
                                            "CUSTOMEREMAIL from CUSTOMERMASTER where upper(CUSTOMER) = :CUSTOMER")
                                 .arg(QLatin1String(Columns)),
                             {{QStringLiteral("CUSTOMER"), Customer.toUpper()}});
    if (!row)
        return false;
    assignAddress(*row, Address);
    return true;
}

// These fill positions 1 to 7 of the row, between CUSTOMER at 0 and PRIMARYCONTACT at 8. One more
// column here would push the contact, phone, fax and e-mail into the wrong members.
const char *const kPostal = "CUSTOMERADDRESS1, CUSTOMERADDRESS2, CUSTOMERADDRESS3, CUSTOMERPOSTALCODE, "
                            "CUSTOMERSTATE, CUSTOMERCITY, CUSTOMERCOUNTRY";
const char *const kDelivery = "DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, DELIVERYPOSTALCODE, "
                              "DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY";

} // namespace

bool GetCustomerAddress(const QString &Customer, PartyAddress &Address)
{
    return readCustomerAddress(Customer, kPostal, Address);
}

bool GetCustomerDeliveryAddress(const QString &Customer, PartyAddress &Address)
{
    return readCustomerAddress(Customer, kDelivery, Address);
}

// The order number is matched exactly as given. The select follows the order assignAddress
// expects, with ORDERCONTACT in the contact's place.
bool GetSalesOrderBillingAddress(const QString &OrderNumber, PartyAddress &Address)
{
    const auto row = readRow(QStringLiteral("select BILLINGCUSTOMER, BILLINGADDRESS1, BILLINGADDRESS2, BILLINGADDRESS3, "
                                            "BILLINGPOSTALCODE, BILLINGSTATE, BILLINGCITY, BILLINGCOUNTRY, ORDERCONTACT, "
                                            "BILLINGPHONE, BILLINGFAX, BILLINGEMAIL from SALESHEADER "
                                            "where ORDERNUMBER = :ORDERNUMBER"),
                             {{QStringLiteral("ORDERNUMBER"), OrderNumber}});
    if (!row)
        return false;
    assignAddress(*row, Address);
    return true;
}

QString GetPartyAddress(const QString &Kind, const QString &Key)
{
    struct Source {
        const char *kind;
        const char *sql;
    };
    // The kinds are held in capitals because the argument is upper-cased before it is compared.
    // Each select must return its seven columns in the order of the names array further down.
    static const Source sources[] = {
        {"CUSTOMER", "select CUSTOMERADDRESS1, CUSTOMERADDRESS2, CUSTOMERADDRESS3, CUSTOMERPOSTALCODE, CUSTOMERSTATE, "
                     "CUSTOMERCITY, CUSTOMERCOUNTRY from CUSTOMERMASTER where CUSTOMER = :KEYVALUE"},
        {"CUSTOMERDELIVERY", "select DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, DELIVERYPOSTALCODE, "
                             "DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY from CUSTOMERMASTER where CUSTOMER = :KEYVALUE"},
        {"SUPPLIER", "select SUPPLIERADDRESS1, SUPPLIERADDRESS2, SUPPLIERADDRESS3, SUPPLIERPOSTALCODE, SUPPLIERSTATE, "
                     "SUPPLIERCITY, SUPPLIERCOUNTRY from SUPPLIERMASTER where SUPPLIER = :KEYVALUE"},
        {"SUPPLIERDELIVERY", "select PHYSICALADDRESS1, PHYSICALADDRESS2, PHYSICALADDRESS3, PHYSICALPOSTALCODE, "
                             "PHYSICALSTATE, PHYSICALCITY, PHYSICALCOUNTRY from SUPPLIERMASTER where SUPPLIER = :KEYVALUE"},
        {"EMPLOYEE", "select EMPLOYEEADDRESS1, EMPLOYEEADDRESS2, EMPLOYEEADDRESS3, EMPLOYEEPOSTALCODE, EMPLOYEESTATE, "
                     "EMPLOYEECITY, EMPLOYEECOUNTRY from RESOURCEMASTER where RESOURCENAME = :KEYVALUE "
                     "and RESOURCETYPE = 'Employee'"},
    };
    const QString kind = Kind.toUpper();
    for (const Source &s : sources) {
        if (kind != QLatin1String(s.kind))
            continue;
        // Unlike in readCustomerAddress, the key must match the stored name in its letter case as
        // well.
        const auto row = readRow(QString::fromLatin1(s.sql), {{QStringLiteral("KEYVALUE"), Key}});
        if (!row)
            return QString();
        // Paired with the columns by index: a fourth column of "2000" becomes "POSTCODE=2000". A
        // record with a blank address still gives seven lines with nothing after the equals signs,
        // so an empty result means that the key was not found.
        static const char *const names[] = {"ADDRESS1=", "ADDRESS2=", "ADDRESS3=", "POSTCODE=",
                                            "STATE=",    "CITY=",     "COUNTRY="};
        QStringList lines;
        for (int i = 0; i < 7; ++i)
            lines << QLatin1String(names[i]) + row->value(i);
        return lines.join(QStringLiteral("\r\n"));
    }
    // Reached when no entry of the table matched, since a matching kind returns from inside the
    // loop.
    throw db::UsageError(QStringLiteral("No party address of the kind ") + Kind);
}

bool GetCustomerContactDetails(const QString &Customer, CustomerContactDetails &Details)
{
    const auto row = readRow(QStringLiteral("select LEADSOURCE, PRIMARYCONTACT, CUSTOMERPHONE, CUSTOMERMOBILE, "
                                            "CUSTOMEREMAIL, SERVICEAGREEMENT, SEVERITYLEVEL from CUSTOMERMASTER "
                                            "where CUSTOMER = :CUSTOMER"),
                             {{QStringLiteral("CUSTOMER"), Customer}});
    // For a missing customer the list is empty and value() gives an empty text for each position,
    // so Details is overwritten and cannot keep what an earlier call left in it.
    const QStringList r = row.value_or(QStringList());
    Details = CustomerContactDetails{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4), r.value(5), r.value(6)};
    return row.has_value();
}

// Name, kind and company must all match. An empty result can mean no such contact or a contact
// without an e-mail address.
QString GetContactEmail(const QString &Company, const QString &ContactName, bool IsCustomer)
{
    const auto row = readRow(
        QStringLiteral(
            "Select CONTACTEMAIL from CONTACTMASTER where CONTACTNAME=:CN and CONTACTTYPE=:CT and COMPANYLINKEDTO=:LT"),
                             {{QStringLiteral("CN"), ContactName},
                              {QStringLiteral("CT"), IsCustomer ? QStringLiteral("Customer") : QStringLiteral("Supplier")},
                              {QStringLiteral("LT"), Company}});
    return row ? row->value(0) : QString();
}

bool GetCustomerSupplierMessage(const QString &Kind, const QString &Key, const QString &Prefix,
                                db::DataSet *DataSet, QString &Message)
{
    Message.clear();
    QString table;
    QString keyField;
    if (Kind.compare(QLatin1String("Customer"), Qt::CaseInsensitive) == 0) {
        table = QStringLiteral("CUSTOMERMASTER");
        keyField = QStringLiteral("CUSTOMER");
    } else if (Kind.compare(QLatin1String("Supplier"), Qt::CaseInsensitive) == 0) {
        table = QStringLiteral("SUPPLIERMASTER");
        keyField = QStringLiteral("SUPPLIER");
    } else {
        return false;
    }
    QString column;
    try {
        // A column name cannot be bound as a parameter, so it is checked against the table before
        // it is used in a read. A Prefix of " order " becomes ORDERMESSAGE. Only the UsageError of
        // a name that fails the check is turned into false; other errors go on to the caller.
        column = core::CheckColumnName(table, Prefix.trimmed().toUpper() + QStringLiteral("MESSAGE"));
    } catch (const db::UsageError &) {
        // No message column of that document on this master.
        return false;
    }
    const QString stored = core::GetFieldValueByKey(table, column, Key, keyField);
    Message = common::ExpandRecordTags(table, keyField, Key, stored, DataSet, common::SelectTagFailure::LeaveOut);
    // Tested after the tags are filled, so a text made up only of tags that come out empty counts
    // as no message.
    return !Message.trimmed().isEmpty();
}

// --- order headers

namespace {

// Shared by the job and purchase headers; the statement passed in must name its parameter
// :ORDERNUMBER.
std::optional<QStringList> readHeader(const char *Sql, const QString &OrderNumber)
{
    return readRow(QString::fromLatin1(Sql), {{QStringLiteral("ORDERNUMBER"), OrderNumber}});
}

} // namespace

bool ReadSalesOrderHeader(const QString &OrderNumber, SalesOrderHeaderInfo &Header)
{
    // Reset before the read, so the early return below leaves empty texts, a zero deposit and
    // false.
    Header = SalesOrderHeaderInfo{};
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select ORDERSTATUS, CUSTOMER, ORDERTYPE, ORDEREMAIL, TOTALDEPOSITAMOUNT, "
                               "AUTOAPPLYDEPOSIT from SALESHEADER where ORDERNUMBER = :ORDERNUMBER"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    q.execute();
    if (!q.next())
        return false;
    Header.Status = q.value(0).toString();
    Header.Customer = q.value(1).toString();
    Header.OrderType = q.value(2).toString();
    Header.Email = q.value(3).toString();
    // Read from the typed value, not through readRow, because the deposit is needed as a number.
    Header.TotalDepositAmount = db::variantDouble(q.value(4));
    // Exactly 1 means yes; a null converts to 0 and so gives false.
    Header.AutoApplyDeposit = q.value(5).toInt() == 1;
    q.close();
    return true;
}

bool ReadJobOrderHeader(const QString &OrderNumber, JobOrderHeaderInfo &Header)
{
    const auto row = readHeader("select ORDERSTATUS, CUSTOMER, JOBTYPE, ORDEREMAIL, JOBSTYLE from JOBHEADER "
                                "where ORDERNUMBER = :ORDERNUMBER",
                                OrderNumber);
    // As in GetCustomerContactDetails, a missing order clears the whole header.
    const QStringList r = row.value_or(QStringList());
    Header = JobOrderHeaderInfo{r.value(0), r.value(1), r.value(2), r.value(3), r.value(4)};
    return row.has_value();
}

bool ReadPurchaseOrderHeader(const QString &OrderNumber, PurchaseOrderHeaderInfo &Header)
{
    const auto row = readHeader("select ORDERSTATUS, SUPPLIER, ORDERTYPE, ORDEREMAIL from PURCHASEHEADER "
                                "where ORDERNUMBER = :ORDERNUMBER",
                                OrderNumber);
    const QStringList r = row.value_or(QStringList());
    Header = PurchaseOrderHeaderInfo{r.value(0), r.value(1), r.value(2), r.value(3)};
    return row.has_value();
}

} // namespace crm
