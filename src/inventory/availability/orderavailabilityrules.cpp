/*
 * Holds the database side of the availability screens: filling a new run from the replenishment
 * rules, releasing available orders, creating their deliveries and building their print runs.
 * Reads go through the shared read transaction, while changes made here commit in short
 * transactions of their own, one order at a time, so a failure keeps the orders already done. The
 * stored run supplies the candidates, but it can be out of date, so order status is checked again
 * on the order header before a change. Delivery creation takes its list from
 * AvailableSalesWithoutDelivery.
 */
#include "inventory/availability/orderavailabilityrules.h"

#include "core/fieldlookups.h"
#include "core/valuelists.h"
#include "crm/partyreads.h"
#include "documents/creditstatus.h"
#include "documents/deliveryops.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "reporting/emailroutines.h"

namespace inventory {

namespace {

db::Database &database()
{
    return core::companyDatabase();
}

// Rows of a read on the company's read transaction.
QList<QVariantList> readRows(const QString &Sql, const QVariantMap &Params = {})
{
    // All rows are copied out and the query is closed before returning, so callers can write to
    // the same tables while they loop over the result.
    db::Query q(&database(), Sql, core::companyReadTransaction());
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int c = 0; c < q.columnCount(); ++c)
            row << q.value(c);
        rows << row;
    }
    q.close();
    return rows;
}

// One statement committed at once; the rows it changed.
int execOwn(const QString &Sql, const QVariantMap &Params)
{
    // Used for an update that stands alone. Where two updates must succeed or fail together, the
    // caller opens the transaction itself, as ReleaseAvailableOrders does.
    int changed = 0;
    db::runInOwnTransaction(database(), [&](db::Transaction &t) { changed = db::execSql(database(), Sql, Params, &t); });
    return changed;
}

// Wraps one item of a comma-separated list, so that a comma inside the item does not split it.
QString quoted(const QString &Item)
{
    return QLatin1Char('"') + Item + QLatin1Char('"');
}

} // namespace

// Sets fields only; posting the row is left to the caller. Without a rules row it returns false
// before touching Settings.
bool FillNewAvailabilityRun(db::DataSet &Settings, const QString &ReceiptNumber, const QDate &Today)
{
    const QList<QVariantList> rules = readRows(QStringLiteral(
        "select first 1 PRIORITYSEQUENCEONE, PRIORITYSEQUENCETWO, PRIORITYSEQUENCETHREE, INCLUDEJOBS, INCLUDESALES, "
        "INCLUDEASSEMBLIES, INCLUDEPLANNED, INCLUDEONHOLD, INCLUDEQUOTE, INCLUDESUPPLY, ORDERFULFILMENTPOLICY, "
        "REQUIREDHORIZONINDAYS, SUPPLYHORIZONINDAYS from INVREPLENISHMENTRULES order by SYSUNIQUEID"));
    if (rules.isEmpty())
        return false;
    const QVariantList &r = rules.first();
    // The names must keep the order of the select above, as values are taken by position. These
    // eleven fill places 0 to 10; the two horizons at 11 and 12 are turned into dates below. A
    // column added to the select before them shifts those numbers.
    static const char *const copied[] = {"PRIORITYSEQUENCEONE", "PRIORITYSEQUENCETWO", "PRIORITYSEQUENCETHREE",
                                         "INCLUDEJOBS",         "INCLUDESALES",        "INCLUDEASSEMBLIES",
                                         "INCLUDEPLANNED",      "INCLUDEONHOLD",       "INCLUDEQUOTE",
                                         "INCLUDESUPPLY",       "ORDERFULFILMENTPOLICY"};
    int i = 0;
    for (const char *field : copied)
        Settings.fieldByName(QLatin1String(field)).setValue(r.at(i++));
    // The rules hold a number of days and the run holds a date: 14 days on 1 March gives 15 March.
    // An empty horizon counts as 0, which gives today.
    Settings.fieldByName(QStringLiteral("UPTOREQUIREDDATE")).setValue(Today.addDays(r.at(11).toInt()));
    Settings.fieldByName(QStringLiteral("UPTOSUPPLYDATE")).setValue(Today.addDays(r.at(12).toInt()));
    // A receipt number limits the run to that receipt; a blank one leaves both fields as the
    // caller had them.
    if (!ReceiptNumber.trimmed().isEmpty()) {
        Settings.fieldByName(QStringLiteral("SPECIFICRECEIPT")).setValue(1);
        Settings.fieldByName(QStringLiteral("RECEIPTNUMBER")).setValue(ReceiptNumber.trimmed().toInt());
    }
    return true;
}

// The word used in the question, and for jobs and assemblies also the ORDERCLASS stored in the
// run. "Counter" is not a class of the run, where those orders are found under "Sales".
QString AvailabilityReleaseClass(AvailabilityRelease Release)
{
    switch (Release) {
    case AvailabilityRelease::Jobs:
        return QStringLiteral("Job");
    case AvailabilityRelease::Assemblies:
        return QStringLiteral("Assembly");
    case AvailabilityRelease::Counter:
        break;
    }
    return QStringLiteral("Counter");
}

QString AvailabilityReleaseQuestion(AvailabilityRelease Release)
{
    return QStringLiteral("Are you sure you wish to release all available ") + AvailabilityReleaseClass(Release)
           + QStringLiteral(" Orders?");
}

// Moves the available orders of one kind from Open to InProgress and returns how many headers
// really changed, which can be fewer than the run lists.
int ReleaseAvailableOrders(AvailabilityRelease Release)
{
    const bool counter = Release == AvailabilityRelease::Counter;
    const QString runClass = counter ? QStringLiteral("Sales") : AvailabilityReleaseClass(Release);
    // For counter sales this also picks up delivery orders, as both have the class "Sales". The
    // ORDERSTYLE test in the header update below sorts them out: a delivery order changes no row
    // and is not counted.
    const QList<QVariantList> orders =
        readRows(QStringLiteral("select ORDERNUMBER from ORDERAVAILABILITYORDERS where ISAVAILABLE = 1 and "
                                "ORDERCLASS = :CLASS and ORDERSTATUS = 'Open' order by SEQUENCENUMBER"),
                 {{QStringLiteral("CLASS"), runClass}});
    // The header is set only while it is still "Open": a run is a picture of
    // the moment it was made, and another workstation may have closed or
    // started the order since.
    QString header;
    switch (Release) {
    case AvailabilityRelease::Jobs:
        header = QStringLiteral("update JOBHEADER set ORDERSTATUS = 'InProgress' "
                                "where ORDERNUMBER = :N and ORDERSTATUS = 'Open'");
        break;
    case AvailabilityRelease::Assemblies:
        header = QStringLiteral("update ASSEMBLYHEADER set ORDERSTATUS = 'InProgress' "
                                "where ORDERNUMBER = :N and ORDERSTATUS = 'Open'");
        break;
    case AvailabilityRelease::Counter:
        header = QStringLiteral("update SALESHEADER set ORDERSTATUS = 'InProgress' "
                                "where ORDERNUMBER = :N and ORDERSTATUS = 'Open' and ORDERSTYLE = 'Counter'");
        break;
    }
    int released = 0;
    for (const QVariantList &row : orders) {
        const QString number = db::variantText(row.value(0));
        // Header and run row change in one transaction, so they cannot disagree. Each order has
        // its own: if the third of five fails, the first two stay released and the error ends the
        // loop.
        db::runInOwnTransaction(database(), [&](db::Transaction &t) {
            const QVariantMap p{{QStringLiteral("N"), number}};
            // No row changed means the order is no longer Open or is not a counter sale. This
            // leaves the lambda only; the run row keeps its status and the loop goes on to the
            // next order.
            if (db::execSql(database(), header, p, &t) == 0)
                return;
            db::execSql(database(),
                        QStringLiteral("update ORDERAVAILABILITYORDERS set ORDERSTATUS = 'InProgress' "
                                       "where ORDERNUMBER = :N and ORDERCLASS = :CLASS and ORDERSTATUS = 'Open'"),
                        {{QStringLiteral("N"), number}, {QStringLiteral("CLASS"), runClass}}, &t);
            ++released;
        });
    }
    return released;
}

// Orders that already have a delivery are left out, so running the command twice does not create a
// second delivery for the same order.
QStringList AvailableSalesWithoutDelivery()
{
    QStringList numbers;
    for (const QVariantList &row :
         readRows(QStringLiteral("select ORDERNUMBER from ORDERAVAILABILITYORDERS where ISAVAILABLE = 1 and "
                                 "ORDERCLASS = 'Sales' and SALESDELIVERYNUMBER is null order by SEQUENCENUMBER")))
        numbers << db::variantText(row.value(0));
    return numbers;
}

// Unless an error ends the loop, each order adds one to exactly one counter, so the five counters
// add up to the number of orders passed in.
DeliveryRunResult CreateAvailableDeliveries(const QStringList &OrderNumbers, const QDate &UpTo)
{
    DeliveryRunResult result;
    for (const QString &number : OrderNumbers) {
        // Read afresh for each order: the run may be hours old.
        const QList<QVariantList> header =
            readRows(QStringLiteral("select ORDERSTYLE, ORDERSTATUS, BILLINGCUSTOMER, CUSTOMER from SALESHEADER "
                                    "where ORDERNUMBER = :N"),
                     {{QStringLiteral("N"), number}});
        // An order whose header has gone is counted here too. Testing for the empty list first is
        // what makes first() valid in the checks that follow.
        if (header.isEmpty() || db::variantText(header.first().value(0)) != QLatin1String("Delivery")) {
            ++result.SkippedNotDelivery;
            continue;
        }
        if (db::variantText(header.first().value(1)) == QLatin1String("Closed")) {
            ++result.SkippedClosed;
            continue;
        }
        // Credit is checked on the customer who is billed; the ordering customer stands in when no
        // billing customer is entered.
        QString billing = db::variantText(header.first().value(2)).trimmed();
        if (billing.isEmpty())
            billing = db::variantText(header.first().value(3));
        if (documents::IsCustomerOnCreditStop(billing)) {
            ++result.SkippedCreditStop;
            continue;
        }
        // A result of zero or less means that no delivery was made for this order up to the date,
        // and the run row is left unchanged.
        const int delivery = documents::CreatePlannedDelivery(number, UpTo);
        if (delivery <= 0) {
            ++result.NothingDue;
            continue;
        }
        // Written straight after each delivery, so an error on a later order does not lose the
        // number. An Open row becomes InProgress, while one with another status keeps it.
        execOwn(QStringLiteral("update ORDERAVAILABILITYORDERS set SALESDELIVERYNUMBER = :D, "
                               "ORDERSTATUS = iif(ORDERSTATUS = 'Open', 'InProgress', ORDERSTATUS) "
                               "where ORDERNUMBER = :N and ORDERCLASS = 'Sales'"),
                {{QStringLiteral("D"), delivery}, {QStringLiteral("N"), number}});
        ++result.Created;
    }
    return result;
}

// The print menu, in menu order. The "Not Printed" entries differ from their "All" twins in the
// second flag alone. The list has to stay static, because the menu keeps pointers to its entries.
const QList<AvailabilityPrintEntry> &AvailabilityPrintEntries()
{
    static const QList<AvailabilityPrintEntry> entries = {
        {"Job Sheets - Not Printed", "Job", "Job Order", true, true, true, false},
        {"Job Sheets - All", "Job", "Job Order", true, false, true, false},
        {"Assembly Sheets - Not Printed", "Assembly", "Assembly Order", true, true, false, false},
        {"Assembly Sheets - All", "Assembly", "Assembly Order", true, false, false, false},
        {"Delivery Pick Lists - Not Printed", "Delivery", "Pick List", true, true, false, true},
        {"Delivery Pick Lists - All", "Delivery", "Pick List", true, false, false, true},
        {"Counter Pick Lists - All", "Counter", "Sales Order Pick List", true, false, false, true},
        {"Assembly Pick Sheet ", "Assembly", "Assembly Pick Sheet", false, false, false, false},
        {"Job Order Pick (by Task)", "Job", "Job Order Pick (by Task)", false, false, false, true},
        {"Job Consolidate Pick", "Job", "Job Consolidate Pick", false, false, false, true},
    };
    return entries;
}

QString AvailabilityPrintQuestion(const AvailabilityPrintEntry &Entry)
{
    return QStringLiteral("Are you sure you wish to print available ") + QLatin1String(Entry.orderClass)
           + QStringLiteral(" Orders Not Printed?");
}

// Builds one output run for each available order of the entry's class, in run sequence. Nothing is
// printed here; the caller starts the runs.
QList<core::OutputRunArgs> AvailabilityPrintRuns(const AvailabilityPrintEntry &Entry)
{
    const QString cls = QLatin1String(Entry.orderClass);
    QString sql;
    // Each query returns the document key first and its print status second, which the loop below
    // relies on. The inner joins drop orders whose header no longer exists. For deliveries the key
    // is the delivery number, so an order without a delivery prints no pick list. The last branch
    // serves the Counter entry.
    if (cls == QLatin1String("Job"))
        sql = QStringLiteral("select O.ORDERNUMBER, H.PRINTSTATUS from ORDERAVAILABILITYORDERS O "
                             "join JOBHEADER H on H.ORDERNUMBER = O.ORDERNUMBER "
                             "where O.ISAVAILABLE = 1 and O.ORDERCLASS = 'Job' order by O.SEQUENCENUMBER");
    else if (cls == QLatin1String("Assembly"))
        sql = QStringLiteral("select O.ORDERNUMBER, H.PRINTSTATUS from ORDERAVAILABILITYORDERS O "
                             "join ASSEMBLYHEADER H on H.ORDERNUMBER = O.ORDERNUMBER "
                             "where O.ISAVAILABLE = 1 and O.ORDERCLASS = 'Assembly' order by O.SEQUENCENUMBER");
    else if (cls == QLatin1String("Delivery"))
        // A delivery pick list prints the delivery made from the order.
        sql = QStringLiteral("select O.SALESDELIVERYNUMBER, D.PICKPRINTSTATUS from ORDERAVAILABILITYORDERS O "
                             "join SALESHEADER H on H.ORDERNUMBER = O.ORDERNUMBER "
                             "join SALESDELIVERYHEADER D on D.DELIVERYNO = O.SALESDELIVERYNUMBER "
                             "where O.ISAVAILABLE = 1 and O.ORDERCLASS = 'Sales' and H.ORDERSTYLE = 'Delivery' "
                             "and O.SALESDELIVERYNUMBER is not null order by O.SEQUENCENUMBER");
    else
        sql = QStringLiteral("select O.ORDERNUMBER, H.PRINTSTATUS from ORDERAVAILABILITYORDERS O "
                             "join SALESHEADER H on H.ORDERNUMBER = O.ORDERNUMBER "
                             "where O.ISAVAILABLE = 1 and O.ORDERCLASS = 'Sales' and H.ORDERSTYLE = 'Counter' "
                             "order by O.SEQUENCENUMBER");
    QList<core::OutputRunArgs> runs;
    for (const QVariantList &row : readRows(sql)) {
        const QString key = db::variantText(row.value(0));
        // Filtered here and not in the SQL, so both twins of an entry share one query. Any status
        // other than "Printed" is printed.
        if (Entry.notPrinted && db::variantText(row.value(1)) == QLatin1String("Printed"))
            continue;
        core::OutputRunArgs args = core::OutputByName(QLatin1String(Entry.output), 0);
        // For order 1024 the value is "SCREENPARAM;1024", with the quotes included.
        args.ConditionValues = quoted(QStringLiteral("SCREENPARAM;") + key);
        args.PrinterName = QStringLiteral("Default");
        args.Copies = 1;
        args.DeviceIndex = 2;
        // Job sheets also carry the conditions for choosing a form, three quoted items joined by
        // commas: job type, customer type and customer. The customer comes from the job header, so
        // that has to be read before the customer type is looked up.
        if (Entry.jobConditions) {
            crm::JobOrderHeaderInfo job;
            crm::ReadJobOrderHeader(key, job);
            const QString customerType = db::variantText(db::selectValue(
                database(), QStringLiteral("select CUSTOMERTYPE from CUSTOMERMASTER where CUSTOMER = :C"),
                {{QStringLiteral("C"), job.Customer}}, core::companyReadTransaction()));
            args.SpecificFormConditions = QStringList{quoted(QStringLiteral("Job Type;") + job.JobType),
                                                      quoted(QStringLiteral("Customer Type;") + customerType),
                                                      quoted(QStringLiteral("Customer;") + job.Customer)}
                                              .join(QLatin1Char(','));
            QString email;
            reporting::GetOrderCustomerEmail(job.Customer, job.Email, job.JobStyle, email);
            args.EmailAddress = email;
        }
        // Pick lists get two extra variables, both set to Yes: one to include descriptors and one
        // to include the default location.
        if (Entry.pickParameters)
            args.CustomVars = core::BuildCommaText({QStringLiteral("Include Descriptors;{Boolean};Yes"),
                                                    QStringLiteral("Include Default Location;{Boolean};Yes")});
        runs << args;
    }
    return runs;
}

} // namespace inventory
