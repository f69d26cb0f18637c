// The operations centre's activity list on an embedded company of
// 2,000,000 activities (invoices, sales orders and history notes of 20,000
// customers), one customer of which ("Harbour Bench") has 50,000 of them,
// all within the list's first 90 days. Beside each figure the same rows
// read by a plain union of the three tables (the "x" ratios):
//   - the list's first load: the centre's statement on RETURN_ACTIVITYLIST
//     for the customer, every row fetched, newest first;
//   - a quick search for two terms as the centre adds it (each text column
//     containing both terms, the columns joined by OR), against the union
//     filtered the same way.
// The customer's types are the twelve of a seeded company (made sure of
// here), so the list visits the nine that have no rows as well; the union reads only the
// three tables that have rows. Each figure is the median of several runs.
//
//     activitycentre_bench     embedded

#include "benchsupport.h"

#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QDate>
#include <QElapsedTimer>
#include <QStringList>

#include <stdexcept>
#include <string>

namespace {

constexpr int kCustomers = 20000;
constexpr int kInvoices = 1000000;
constexpr int kOrders = 400000;
constexpr int kNotes = 600000;
// Harbour Bench's share of each: 50,000 in all.
constexpr int kOwnInvoices = 25000;
constexpr int kOwnOrders = 10000;
constexpr int kOwnNotes = 15000;
constexpr int kRuns = 7;

void exec(db::Database &d, const QString &Sql)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, Sql, {}, &t); });
}

// Row i of a table belongs to Harbour Bench when i <= Own (dated within the
// last 90 days), else to "Customer nnnnn" (dated within two years). The
// descriptions rotate through a few words, so that a two-term search finds
// a share of the rows.
QString owner(int Own)
{
    return QStringLiteral("iif(:i <= %1, 'Harbour Bench', 'Customer ' || lpad(cast(mod(:i, %2) + 1 as varchar(10)), "
                          "5, '0'))")
        .arg(Own)
        .arg(kCustomers);
}

QString dated(int Own)
{
    return QStringLiteral("current_date - iif(:i <= %1, mod(:i, 90), mod(:i, 730))").arg(Own);
}

const char *kWords = "decode(mod(:i, 5), 0, 'winch spare', 1, 'hull paint', 2, 'spare rope', 3, 'engine winch', "
                     "'sail repair')";

void fill(db::Database &d)
{
    const struct {
        const char *type;
        const char *kind;
    } types[] = {{"Invoice", "Sales Invoice"},    {"Sales Order", "Sales Order"},
                 {"Job Order", "Job Order"},      {"Payment", "Customer Payment"},
                 {"Deposit", "Customer Deposit"}, {"Recurring Invoice", "Recurring Invoice"},
                 {"Delivery", "Sales Delivery"},  {"POS Sale", "POS"},
                 {"Call Ticket", "Call Ticket"},  {"History Note", "History Note"},
                 {"Document", "Document"},        {"Email", "Email"}};
    for (const auto &t : types)
        exec(d, QStringLiteral("update or insert into OPCENTREACTIVITIES (COMPANYTYPE, ACTIVITYTYPE, "
                               "SCREENORTABLENAME) values ('Customer', '%1', '%2') matching (COMPANYTYPE, ACTIVITYTYPE)")
                    .arg(QLatin1String(t.type), QLatin1String(t.kind)));
    exec(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Bench', 'Trade')"));
    // Loaded as they stand: the documents' own triggers (totals, statuses,
    // numbering) are off meanwhile; keys and audit columns are still given.
    for (const char *table : {"SALESINVOICEHEADER", "SALESHEADER", "NOTESHISTORYMASTER"})
        bench::setTableTriggers(d, QLatin1String(table), false);
    exec(d, QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                           "insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICEDUEDATE, CUSTOMER, "
                           "INVOICEORCREDIT, INVOICESTATUS, INVOICETOTALAMOUNT, BALANCEDUE, DIRECTPURCHASEREF) "
                           "values ('INV' || :i, %2, %2 + 20, %3, 'Invoice', iif(mod(:i, 3) = 0, 'Fully Paid', "
                           "'Printed'), 100 + mod(:i, 50), iif(mod(:i, 3) = 0, 0, 100 + mod(:i, 50)), "
                           "'PO ' || :i || ' ' || %4); i = i + 1; end end")
                .arg(kInvoices)
                .arg(dated(kOwnInvoices), owner(kOwnInvoices), QLatin1String(kWords)));
    exec(d, QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                           "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE, ORDERSTATUS, ORDERTYPE, "
                           "ORDERDESCRIPTION, ORIGINALTOTALAMOUNT, REQUIREDDATE) values ('SO' || :i, %2, %3, "
                           "iif(mod(:i, 4) = 0, 'Closed', 'Open'), 'DELIVERY', 'Order ' || :i || ' ' || %4, "
                           "200 + mod(:i, 80), %3 + 7); i = i + 1; end end")
                .arg(kOrders)
                .arg(owner(kOwnOrders), dated(kOwnOrders), QLatin1String(kWords)));
    exec(d, QStringLiteral("execute block as declare i integer = 1; declare c varchar(50); begin "
                           "while (i <= %1) do begin c = %2; "
                           "insert into NOTESHISTORYMASTER (HISTORYNOTETYPE, LINKEDTO, HISTORYNOTEDATE, "
                           "HISTORYNOTEREFERENCE, NOTECOMPANYTYPE, NOTECOMPANYNAME) values ('Customer', :c, %3, "
                           "'Call ' || :i || ' about ' || %4, 'Customer', :c); i = i + 1; end end")
                .arg(kNotes)
                .arg(owner(kOwnNotes), dated(kOwnNotes), QLatin1String(kWords)));
    for (const char *table : {"SALESINVOICEHEADER", "SALESHEADER", "NOTESHISTORYMASTER"})
        bench::setTableTriggers(d, QLatin1String(table), true);
    QStringList indexes;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::Query q(&d,
                    QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES where RDB$RELATION_NAME in "
                                   "('SALESINVOICEHEADER', 'SALESHEADER', 'NOTESHISTORYMASTER')"),
                    &t);
        q.execute();
        while (q.next())
            indexes << q.value(0).toString();
    });
    for (const QString &index : indexes)
        exec(d, QStringLiteral("SET STATISTICS INDEX %1").arg(index));
}

// The centre's list statement as it opens it.
const char *kListSql = "select * from RETURN_ACTIVITYLIST(:COMPANYTYPE, :COMPANYNAME, :ACTIVITYMODE, "
                       ":PASSEDACTIVITYTYPE, :PASSEDACTIVITYID, :DATEFROM, :DATETO, :PENDINGEVENTS, :PRIORITYNOTES, "
                       ":PASSEDSITE)";
const char *kListOrder = " order by ACTIVITYDATE desc, ACTIVITYDATECREATED desc";

// The same rows read plainly: each table with its company and dates, the
// same columns of the same types as the list's, one union.
const char *kUnionSql =
    "select H.SYSUNIQUEID as UNIQUEID, H.INVOICEDATE as ACTIVITYDATE, cast('Invoice' as varchar(50)) as ACTIVITYTYPE, "
    "cast(H.INVOICENUMBER as varchar(50)) as ACTIVITYID, cast(H.INVOICESTATUS as varchar(50)) as ACTIVITYSTATUS, "
    "cast(H.INVOICEORCREDIT as varchar(50)) as ACTIVITYSTYLE, cast(H.INVOICETYPE as varchar(50)) as ACTIVITYREFTYPE, "
    "cast(H.INVOICETOTALAMOUNT as numeric(18,4)) as ACTIVITYVALUE, "
    "cast(left(coalesce(H.DIRECTPURCHASEREF, H.PROJECTNAME), 500) as varchar(500)) as ACTIVITYDESCRIPTION, "
    "cast(H.BALANCEDUE as numeric(18,4)) as ACTIVITYBALANCE, H.INVOICEDUEDATE as ACTIVITYDUEDATE, "
    "H.SYSDATECREATED as ACTIVITYDATECREATED, cast(H.WORKFLOWSTATUS as varchar(50)) as ACTIVITYTRACKINGCODE, "
    "cast(null as integer) as ACTIVITYTRACKINGCOLOUR, cast(K.CURRENCYSYMBOL as varchar(10)) as CURRENCYSYMBOL, "
    "cast(H.ONESTEPORDERNUMBER as varchar(50)) as ACTIVITYPARENT, cast('Customer' as varchar(50)) as "
    "ACTIVITYCOMPANYTYPE, cast(H.CUSTOMER as varchar(100)) as ACTIVITYCOMPANYNAME, cast(null as integer) as "
    "ACTIVITYCOLOUR, cast(H.INVOICENUMBER as varchar(100)) as HISTORYNOTELINKEDTO, cast('Sales Invoice' as "
    "varchar(50)) as HISTORYNOTETYPE, cast('Sales Invoice' as varchar(50)) as CALLRELATESTO, "
    "cast(H.INVOICENUMBER as varchar(100)) as CALLLINKEDTO, cast(null as varchar(250)) as INTERNALEMAILADDRESS "
    "from SALESINVOICEHEADER H left join CURRENCYCODES K on K.CURRENCYCODE = H.CURRENCYCODE "
    "where H.CUSTOMER = :COMPANYNAME and H.INVOICEDATE between :DATEFROM and :DATETO "
    "union all "
    "select H.SYSUNIQUEID, H.ORDERDATE, 'Sales Order', H.ORDERNUMBER, H.ORDERSTATUS, H.ORDERSTYLE, H.ORDERTYPE, "
    "H.ORIGINALTOTALAMOUNT, H.ORDERDESCRIPTION, coalesce(H.ORIGINALTOTALAMOUNT, 0) - "
    "coalesce(H.INVOICEDTOTALAMOUNT, 0), H.REQUIREDDATE, H.SYSDATECREATED, H.WORKFLOWSTATUS, H.TRACKINGCOLOUR, "
    "K.CURRENCYSYMBOL, H.QUOTEPARENTNUMBER, 'Customer', H.CUSTOMER, null, H.ORDERNUMBER, "
    "iif(H.ORDERSTATUS = 'Quote', 'SalesQuote', 'Sales'), 'Sales Order', H.ORDERNUMBER, null "
    "from SALESHEADER H left join CURRENCYCODES K on K.CURRENCYCODE = H.CURRENCYCODE "
    "where H.CUSTOMER = :COMPANYNAME and H.ORDERDATE between :DATEFROM and :DATETO "
    "union all "
    "select N.SYSUNIQUEID, N.HISTORYNOTEDATE, 'History Note', cast(N.SYSUNIQUEID as varchar(50)), null, "
    "N.HISTORYNOTECATEGORY, N.HISTORYNOTETYPE, null, left(N.HISTORYNOTEREFERENCE, 500), null, N.FOLLOWUPDATE, "
    "N.SYSDATECREATED, null, null, null, left(N.LINKEDTO, 50), coalesce(N.NOTECOMPANYTYPE, N.HISTORYNOTETYPE), "
    "coalesce(N.NOTECOMPANYNAME, N.LINKEDTO), null, N.LINKEDTO, N.HISTORYNOTETYPE, null, null, null "
    "from NOTESHISTORYMASTER N "
    "where (N.NOTECOMPANYTYPE = 'Customer' and N.NOTECOMPANYNAME = :COMPANYNAME or N.HISTORYNOTETYPE = 'Customer' "
    "and N.LINKEDTO = :COMPANYNAME) and N.HISTORYNOTEDATE between :DATEFROM and :DATETO";

// The quick search for two terms under "AND": each text column holding
// both terms, the columns joined by OR (the terms bound).
QString searchCondition(const QStringList &Columns)
{
    QStringList groups;
    for (const QString &c : Columns)
        groups << QStringLiteral("(%1 containing :T1 and %1 containing :T2)").arg(c);
    return QStringLiteral(" where ") + groups.join(QStringLiteral(" or "));
}

const QStringList kSearchColumns{QStringLiteral("ACTIVITYTYPE"),        QStringLiteral("ACTIVITYID"),
                                 QStringLiteral("ACTIVITYSTATUS"),      QStringLiteral("ACTIVITYSTYLE"),
                                 QStringLiteral("ACTIVITYREFTYPE"),     QStringLiteral("ACTIVITYDESCRIPTION"),
                                 QStringLiteral("ACTIVITYTRACKINGCODE"), QStringLiteral("ACTIVITYCOMPANYNAME")};

// One run: the statement executed and every row fetched; the time in ms.
double timeRun(db::Database &d, db::Transaction *Read, const QString &Sql, const QVariantMap &Params, int *Rows)
{
    QElapsedTimer t;
    t.start();
    db::Query q(&d, Sql, Read);
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        if (q.hasParam(it.key()))
            q.setParam(it.key(), it.value());
    q.execute();
    *Rows = 0;
    while (q.next())
        ++*Rows;
    q.close();
    return bench::msSince(t);
}

double medianRun(db::Database &d, db::Transaction *Read, const QString &Sql, const QVariantMap &Params, int *Rows)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i)
        times.push_back(timeRun(d, Read, Sql, Params, Rows));
    return bench::median(times);
}

void reportBeside(const char *Name, double List, double Union)
{
    const std::string name(Name);
    bench::report(Name, List, "ms");
    bench::report((name + "_union").c_str(), Union, "ms");
    bench::report((name + "_ratio").c_str(), List / Union, "x");
}

void check(bool Holds, const std::string &What)
{
    if (!Holds)
        throw std::runtime_error(What);
}

void benchOn(const QString &Folder)
{
    const QString path = Folder + QStringLiteral("/activitycentre.fdb");
    bench::cachedCompany(path,
                         QStringLiteral("activitycentre-%1-%2").arg(kInvoices + kOrders + kNotes).arg(
                             kOwnInvoices + kOwnOrders + kOwnNotes),
                         [](const QString &File) {
                             bench::makeItemsCompany(File, 0, false);
                             bench::fillCompany(File, fill);
                         });
    db::Database d;
    d.setDatabaseName(path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.open();
    db::Transaction read(&d, db::TransactionParams::read());

    const QVariantMap params{{QStringLiteral("COMPANYTYPE"), QStringLiteral("Customer")},
                             {QStringLiteral("COMPANYNAME"), QStringLiteral("Harbour Bench")},
                             {QStringLiteral("ACTIVITYMODE"), QStringLiteral("Activity")},
                             {QStringLiteral("PASSEDACTIVITYTYPE"), QStringLiteral("All")},
                             {QStringLiteral("PASSEDACTIVITYID"), QVariant()},
                             {QStringLiteral("DATEFROM"), QDate::currentDate().addDays(-90)},
                             {QStringLiteral("DATETO"), QDate::currentDate()},
                             {QStringLiteral("PENDINGEVENTS"), 0},
                             {QStringLiteral("PRIORITYNOTES"), 0},
                             {QStringLiteral("PASSEDSITE"), QVariant()}};

    // Warm the caches once for both statements alike.
    int listRows = 0;
    int unionRows = 0;
    timeRun(d, &read, QLatin1String(kListSql) + QLatin1String(kListOrder), params, &listRows);
    timeRun(d, &read, QLatin1String(kUnionSql) + QLatin1String(" order by 2 desc, 12 desc"), params, &unionRows);

    // --- (1) the list's first load
    const double list =
        medianRun(d, &read, QLatin1String(kListSql) + QLatin1String(kListOrder), params, &listRows);
    const double plain =
        medianRun(d, &read, QLatin1String(kUnionSql) + QLatin1String(" order by 2 desc, 12 desc"), params, &unionRows);
    check(listRows == kOwnInvoices + kOwnOrders + kOwnNotes,
          "the list gave " + std::to_string(listRows) + " rows for Harbour Bench");
    check(unionRows == listRows, "the union gave " + std::to_string(unionRows) + " rows");
    bench::note("activitycentre_list_rows", listRows, "activities of the customer listed");
    reportBeside("activitycentre_list_first_load", list, plain);

    // --- (2) a quick search for two terms
    QVariantMap search = params;
    search.insert(QStringLiteral("T1"), QStringLiteral("winch"));
    search.insert(QStringLiteral("T2"), QStringLiteral("spare"));
    const QString where = searchCondition(kSearchColumns);
    int searchRows = 0;
    int searchUnionRows = 0;
    const double searched = medianRun(
        d, &read, QLatin1String(kListSql) + where + QLatin1String(kListOrder), search, &searchRows);
    const double searchedPlain =
        medianRun(d, &read,
                  QStringLiteral("select * from (%1) U%2 order by ACTIVITYDATE desc, ACTIVITYDATECREATED desc")
                      .arg(QLatin1String(kUnionSql), where),
                  search, &searchUnionRows);
    check(searchRows > 0 && searchRows == searchUnionRows,
          "the search gave " + std::to_string(searchRows) + " rows, the union " + std::to_string(searchUnionRows));
    bench::note("activitycentre_search_rows", searchRows, "activities holding both terms");
    reportBeside("activitycentre_search_two_terms", searched, searchedPlain);

    read.commit();
    d.close();
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder); });
}
