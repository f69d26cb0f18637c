// Contract lines bill at their contract prices, taxed at the contract's own
// tax code; the extended net and tax are the unit amounts times the
// quantity, rounded half away from zero to two places, and the total is
// their sum. The invoiced marks of the entry are the database's.
#include "invoicing/contractinvoicelines.h"

#include "invoicing/invoicerunparts.h"

#include "common/generators.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "crm/partyreads.h"
#include "documents/document.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace invoicing::runparts {

namespace {

using documents::decimalValue;

// Compared exactly, case and blanks included, with CONTRACTSTYLE. The same text stands as
// kStyleUsageBilling in contractrules.h, so the two must change together, or usage contracts would
// be billed at the lines' own quantities.
const QString kUsageBilling = QStringLiteral("Customer Usage Billing");

// A column the select did not name gives an invalid QVariant from the map rather than an error, so
// Name must match the selected column exactly.
QString textOf(const QVariantMap &Row, const char *Name)
{
    return db::variantText(Row.value(QLatin1String(Name)));
}

// Callers read an empty map as "no such row", and every lookup in it then gives an invalid
// QVariant. The read goes through the given transaction, so within a run it sees what that
// transaction has already written.
QVariantMap oneRow(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params)
{
    const QVector<QVariantMap> rows = common::ReadRows(Transaction, Sql, Params);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

// A quantity stored as a plain number, exact as it reads.
db::Decimal quantityOf(const QVariant &Value)
{
    // A null quantity becomes 0, which makes AddContractInvoiceLines pass the line over.
    if (db::isNullValue(Value))
        return db::Decimal(0);
    // Floating columns arrive as double and need fromDouble; other types go through decimalValue.
    if (Value.metaType() == QMetaType::fromType<double>())
        return db::Decimal::fromDouble(Value.toDouble());
    return decimalValue(Value);
}

} // namespace

// Makes one group per schedule entry and merges nothing: a contract with three due entries gives
// three groups. The left join keeps an entry whose billing customer has no CUSTOMERMASTER row; its
// credit term, tax group and invoicing group are then null.
QVector<ContractSourceGroup> ContractSourceGroups(const InvoiceRequirements &r)
{
    // Null, empty and all-blank invoice numbers count alike as not invoiced.
    // RecurringScheduleExists tests the same two conditions, so a change here belongs there too.
    QString sql = QStringLiteral(
        "select S.SYSUNIQUEID, S.PLANNEDDATE, C.CONTRACTNO, C.CONTRACTDESCRIPTION, C.CUSTOMER, C.RECURRINGCUSTOMER, "
        "C.CURRENCYCODE, C.EXCHANGERATE, C.INVOICEHEADERNOTES, B.CREDITTERM, B.TAXGROUP, B.INVOICINGGROUP "
        "from RECURRINGINVSCHEDULE S join RECURRINGINVOICES C on C.CONTRACTNO = S.CONTRACTNO "
        "left join CUSTOMERMASTER B on B.CUSTOMER = C.CUSTOMER "
        "where coalesce(trim(S.INVOICENUMBER), '') = '' and C.CONTRACTSTATUS = 'Open'");
    QVariantMap params;
    // A requirement that is not given (0, an invalid date or a blank text) is passed as a null
    // QVariant. Both ends of the ranges are inclusive: from 100 to 100 selects contract 100 alone.
    addCondition(sql, params, QStringLiteral("C.CONTRACTNO >= :FROMCONTRACTNO"), QStringLiteral("FROMCONTRACTNO"),
                 r.FROMCONTRACTNO != 0 ? QVariant(r.FROMCONTRACTNO) : QVariant());
    addCondition(sql, params, QStringLiteral("C.CONTRACTNO <= :TOCONTRACTNO"), QStringLiteral("TOCONTRACTNO"),
                 r.TOCONTRACTNO != 0 ? QVariant(r.TOCONTRACTNO) : QVariant());
    addCondition(sql, params, QStringLiteral("S.PLANNEDDATE >= :FROMDATE"), QStringLiteral("FROMDATE"),
                 r.INVREQFROM.isValid() ? QVariant(r.INVREQFROM) : QVariant());
    addCondition(sql, params, QStringLiteral("S.PLANNEDDATE <= :TODATE"), QStringLiteral("TODATE"),
                 r.INVREQTO.isValid() ? QVariant(r.INVREQTO) : QVariant());
    // This is the customer the contract bills to, not the RECURRINGCUSTOMER it serves.
    addCondition(sql, params, QStringLiteral("C.CUSTOMER = :BILLINGCUSTOMER"), QStringLiteral("BILLINGCUSTOMER"),
                 r.BILLINGCUSTOMER.trimmed().isEmpty() ? QVariant() : QVariant(r.BILLINGCUSTOMER.trimmed()));
    addCondition(sql, params, QStringLiteral("C.CONTRACTCATEGORY = :CONTRACTCATEGORY"), QStringLiteral("CONTRACTCATEGORY"),
                 r.CONTRACTCATEGORY.trimmed().isEmpty() ? QVariant() : QVariant(r.CONTRACTCATEGORY.trimmed()));
    // Here the flag decides, not the content of SITENAME; without it the entries of all sites are
    // taken.
    if (r.SPECIFICSITE)
        addCondition(sql, params, QStringLiteral("C.SITENAME = :SITENAME"), QStringLiteral("SITENAME"), r.SITENAME);
    // Entries of one billing customer and currency come out next to each other. The key as last
    // term settles equal dates, so the order is the same on each run.
    sql += QStringLiteral(" order by C.CUSTOMER, C.CURRENCYCODE, S.PLANNEDDATE, S.SYSUNIQUEID");

    const QVector<QVariantMap> rows = common::ReadRows(*core::companyReadTransaction(), sql, params);

    QVector<ContractSourceGroup> groups;
    for (const QVariantMap &c : rows) {
        // The customer served, or the customer it bills to when it says so.
        const QString served = textOf(c, "RECURRINGCUSTOMER");
        // Only the address follows the billing customer. If A is served and its master row says to
        // use billing customer B, the group shows B's address while GROUPCUSTOMER stays A.
        QString addressOf = served;
        const QVariantMap servedRow = oneRow(*core::companyReadTransaction(),
                                             QStringLiteral("select USEBILLCUSTOMER, BILLINGCUSTOMER from CUSTOMERMASTER "
                                                            "where CUSTOMER = :C"),
                                             {{QStringLiteral("C"), served}});
        // A served customer without a master row gives an empty map, so the null test fails here
        // and the served customer's own address is used.
        if (!db::isNullValue(servedRow.value(QStringLiteral("USEBILLCUSTOMER")))
            && db::variantBool(servedRow.value(QStringLiteral("USEBILLCUSTOMER"))))
            addressOf = textOf(servedRow, "BILLINGCUSTOMER");
        crm::PartyAddress address;
        crm::GetCustomerAddress(addressOf, address);

        ContractSourceGroup s;
        QVariantMap &g = s.group;
        // Contract groups carry no freight and no delivery; these columns are filled with fixed
        // values because the row must have every column of the run's group table but
        // GROUPREFERENCE.
        g.insert(QStringLiteral("CHARGEFREIGHT"), false);
        g.insert(QStringLiteral("FREIGHTTAXABLE"), false);
        g.insert(QStringLiteral("ORDERNUMBER"), textOf(c, "CONTRACTNO"));
        g.insert(QStringLiteral("GROUPDATE"), c.value(QStringLiteral("PLANNEDDATE")));
        g.insert(QStringLiteral("DELIVERYNO"), 0);
        g.insert(QStringLiteral("GROUPCUSTOMER"), served);
        // Taken from the contract itself, not from the BILLINGCUSTOMER read above for the address,
        // so the two can differ.
        g.insert(QStringLiteral("BILLINGCUSTOMER"), c.value(QStringLiteral("CUSTOMER")));
        // Paired by position with the names below: parts[3] is the postal code and names[3] is
        // GROUPPOSTALCODE. A field added or moved in one array must be added or moved in the
        // other, and the loop bound of 11 must follow.
        const QString parts[] = {address.Address1, address.Address2, address.Address3, address.PostalCode,
                                 address.State,    address.City,     address.Country,  address.Contact,
                                 address.Phone,    address.Fax,      address.Email};
        const char *const names[] = {"GROUPADDRESS1", "GROUPADDRESS2", "GROUPADDRESS3", "GROUPPOSTALCODE",
                                     "GROUPSTATE",    "GROUPCITY",     "GROUPCOUNTRY",  "GROUPCONTACT",
                                     "GROUPPHONE",    "GROUPFAX",      "GROUPEMAIL"};
        for (int i = 0; i < 11; ++i)
            g.insert(QLatin1String(names[i]), parts[i]);
        g.insert(QStringLiteral("GROUPNOTES"), db::resolveBlob(c.value(QStringLiteral("INVOICEHEADERNOTES"))));
        g.insert(QStringLiteral("CREDITTERM"), c.value(QStringLiteral("CREDITTERM")));
        g.insert(QStringLiteral("TAXGROUP"), c.value(QStringLiteral("TAXGROUP")));
        g.insert(QStringLiteral("CURRENCYCODE"), c.value(QStringLiteral("CURRENCYCODE")));
        // Both columns hold the key of the schedule entry, not of the contract. It is the key by
        // which RecurringScheduleExists and AddContractInvoiceLines look the entry up.
        g.insert(QStringLiteral("HEADERRECID"), c.value(QStringLiteral("SYSUNIQUEID")));
        g.insert(QStringLiteral("SCHEDULESYSUNIQUEID"), c.value(QStringLiteral("SYSUNIQUEID")));
        s.invoicingGroup = textOf(c, "INVOICINGGROUP");
        s.contractDescription = textOf(c, "CONTRACTDESCRIPTION");
        groups << s;
    }
    return groups;
}

// ContractSourceGroups read its list earlier and through another transaction, so an entry may have
// been invoiced or its contract closed since. Asking again inside the given transaction keeps such
// an entry from being billed on the strength of the old list.
bool RecurringScheduleExists(db::Transaction &Transaction, qint64 ScheduleId)
{
    return !oneRow(Transaction,
                   QStringLiteral("select S.SYSUNIQUEID from RECURRINGINVSCHEDULE S "
                                  "join RECURRINGINVOICES C on C.CONTRACTNO = S.CONTRACTNO "
                                  "where S.SYSUNIQUEID = :ID and coalesce(trim(S.INVOICENUMBER), '') = '' "
                                  "and C.CONTRACTSTATUS = 'Open'"),
                   {{QStringLiteral("ID"), ScheduleId}})
                .isEmpty();
}

// Reads the entry with its contract, then the tax rate, then the contract lines, and inserts one
// invoice line for each that has a quantity. It works wholly in the caller's transaction and
// commits nothing, so the lines stand or fall with the rest of the caller's work.
int AddContractInvoiceLines(db::Transaction &Transaction, int GroupNo, const QString &InvoiceNumber,
                            qint64 ScheduleId)
{
    const QVariantMap entry =
        oneRow(Transaction,
               QStringLiteral("select S.CONTRACTNO, S.ACTUALQTY, S.READINGNAME, C.CONTRACTSTYLE, C.TAXCODE "
                              "from RECURRINGINVSCHEDULE S join RECURRINGINVOICES C on C.CONTRACTNO = S.CONTRACTNO "
                              "where S.SYSUNIQUEID = :ID"),
               {{QStringLiteral("ID"), ScheduleId}});
    // The entry or its contract is gone: nothing is written, and 0 is returned just as when all
    // lines have quantity 0.
    if (entry.isEmpty())
        return 0;
    const bool usage = textOf(entry, "CONTRACTSTYLE") == kUsageBilling;
    const QString taxCode = textOf(entry, "TAXCODE");
    // An exact match on the code; a code the table lacks taxes nothing.
    const db::Decimal rate = decimalValue(
        oneRow(Transaction, QStringLiteral("select TAXRATE from TAXCODES where TAXCODE = :T"), {{QStringLiteral("T"), taxCode}})
            .value(QStringLiteral("TAXRATE")));

    QVariantMap params{{QStringLiteral("C"), entry.value(QStringLiteral("CONTRACTNO"))}};
    QString sql = QStringLiteral(
        "select LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, "
        "LINEINVOICENOTES, ANALYSISCODE from RECURRINGINVOICELINES where CONTRACTNO = :C");
    // A usage entry records one reading, so only the lines of that reading name may be billed;
    // without this condition its usage would be charged on the lines of the other readings as
    // well.
    if (usage) {
        sql += QStringLiteral(" and READINGNAME = :R");
        params.insert(QStringLiteral("R"), entry.value(QStringLiteral("READINGNAME")));
    }
    sql += QStringLiteral(" order by LINENUMBER, SYSUNIQUEID");

    int written = 0;
    for (const QVariantMap &line : common::ReadRows(Transaction, sql, params)) {
        // For usage billing each selected line gets the same quantity, the entry's ACTUALQTY, and
        // the line's INVOICEQTY is ignored.
        const db::Decimal qty = quantityOf(usage ? entry.value(QStringLiteral("ACTUALQTY"))
                                                 : line.value(QStringLiteral("INVOICEQTY")));
        // This must stay ahead of the division by qty below.
        if (qty.isZero())
            continue;
        // With a unit price of 0.335, a quantity of 3 and a rate of 10, the line value is 1.005
        // and the price 0.3350. The unit tax is 0.0335, the net 1.005 rounds to 1.01, the tax
        // 0.1005 rounds to 0.10, and the total is 1.11.
        const db::Decimal lineValue = decimalValue(line.value(QStringLiteral("INVOICEUNITPRICE"))) * qty;
        const db::Decimal price = lineValue.dividedBy(qty, 4);
        // The rate is a percentage. Ten places are kept so that a large quantity does not multiply
        // a rounding error; the tax is rounded once, after the multiplication.
        const db::Decimal unitTax = (price * rate).dividedBy(db::Decimal(100), 10);
        const db::Money nett = price.multipliedBy(qty, 2, db::Rounding::HalfAwayFromZero);
        const db::Money tax = unitTax.multipliedBy(qty, 2, db::Rounding::HalfAwayFromZero);

        db::Query q(&core::companyDatabase(),
                    QStringLiteral("insert into SALESINVOICELINES (SYSUNIQUEID, INVOICENUMBER, GROUPNO, ORDERNUMBER, "
                                   "DELIVERYORSCHEDULENO, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                                   "INVOICEQTY, SOURCESYSUNIQUEID, INVOICEUNITCOST, INVOICEUNITPRICE, INVOICEUNITTAX, "
                                   "DISCOUNTAMOUNT, DISCOUNTPERCENT, TAXCODE, ANALYSISCODE, CUSTOMERCODE, LINENOTES, "
                                   "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) values (:ID, :INV, :GRP, :ORD, "
                                   "0, :LINENUMBER, :CODETYPE, :LINECODE, :LINEDESCRIPTION, :LINEUNIT, :QTY, 0, 0, "
                                   ":PRICE, :UNITTAX, 0, 0, :TAXCODE, :ANALYSISCODE, '', :NOTES, :NETT, :TAX, :TOTAL)"),
                    &Transaction);
        // Each line draws its own key, so lines of one invoice never share one.
        q.setParam(QStringLiteral("ID"), common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1));
        q.setParam(QStringLiteral("INV"), InvoiceNumber);
        q.setParam(QStringLiteral("GRP"), GroupNo);
        q.setParam(QStringLiteral("ORD"), textOf(entry, "CONTRACTNO"));
        for (const char *c : {"LINENUMBER", "CODETYPE", "LINECODE", "LINEDESCRIPTION", "LINEUNIT", "ANALYSISCODE"})
            q.setParam(QLatin1String(c), line.value(QLatin1String(c)));
        q.setParam(QStringLiteral("QTY"), QVariant::fromValue(qty));
        q.setParam(QStringLiteral("PRICE"), QVariant::fromValue(price));
        q.setParam(QStringLiteral("UNITTAX"), QVariant::fromValue(unitTax));
        // A blank code is stored as null rather than as an empty text.
        q.setParam(QStringLiteral("TAXCODE"), taxCode.isEmpty() ? QVariant() : QVariant(taxCode));
        q.setParam(QStringLiteral("NOTES"), db::resolveBlob(line.value(QStringLiteral("LINEINVOICENOTES"))));
        q.setParam(QStringLiteral("NETT"), QVariant::fromValue(nett));
        q.setParam(QStringLiteral("TAX"), QVariant::fromValue(tax));
        // Added from the two rounded amounts, so that the stored net, tax and total agree to the
        // cent.
        q.setParam(QStringLiteral("TOTAL"), QVariant::fromValue(nett + tax));
        q.execute();
        ++written;
    }
    return written;
}

} // namespace invoicing::runparts
