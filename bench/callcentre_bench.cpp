// The call centre's statements on an embedded company of 200,000 tickets
// (a tenth of them closed) of 20,000 customers with 600,000 action lines and
// the service steps of each ticket on the GOLD agreement: the first page of
// the open tickets in the order they were made, the first rows of a quick
// search over the list's text columns, moving to a ticket with its action
// lines, its service steps, its style and the last day of its actions (the
// time line), and saving a new ticket: the customer's details read as the
// company is chosen, the ticket numbered and written with its steps planned
// by the database, and its steps read back. Each figure is the median of
// several runs.
//
//     callcentre_bench     embedded

#include "benchsupport.h"

#include "common/searchindex.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>

#include <stdexcept>

namespace {

constexpr int kTickets = 200000;
constexpr int kActionsPerTicket = 3;
constexpr int kCustomers = 20000;
constexpr int kRuns = 9;
constexpr int kPage = 100;
constexpr int kBusyTicket = 123457;

void exec(db::Database &d, const QString &Sql)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, Sql, {}, &t); });
}

// The GOLD agreement with two steps measured for "High"; the customer the
// new tickets are for; tickets 1 … of "Customer 00001" …, every tenth
// closed, each with three actions a week apart and (by the database) two
// steps.
void fill(db::Database &d)
{
    exec(d, QStringLiteral("insert into SERVICEAGREEMENTS (SERVICEAGREEMENT) values ('GOLD')"));
    exec(d, QStringLiteral("insert into SERVICEAGREEMENTLEVELS (SERVICEAGREEMENT, SEVERITYLEVEL, LEVELDESCRIPTION) "
                           "values ('GOLD', 'High', 'Same day')"));
    exec(d, QStringLiteral("insert into SERVICEAGREEMENTSTEPS (SERVICEAGREEMENT, STEPSEQUENCE, SERVICESTEPNAME) "
                           "values ('GOLD', 1, 'Respond')"));
    exec(d, QStringLiteral("insert into SERVICEAGREEMENTSTEPS (SERVICEAGREEMENT, STEPSEQUENCE, SERVICESTEPNAME) "
                           "values ('GOLD', 2, 'Attend')"));
    exec(d, QStringLiteral("insert into SERVICEAGREEMENTMEASURES (SERVICEAGREEMENT, SEVERITYLEVEL, SERVICESTEPNAME, "
                           "RESPONSESCALE, RESPONSETIME) values ('GOLD', 'High', 'Respond', 'Hours', 4)"));
    exec(d, QStringLiteral("insert into SERVICEAGREEMENTMEASURES (SERVICEAGREEMENT, SEVERITYLEVEL, SERVICESTEPNAME, "
                           "RESPONSESCALE, RESPONSETIME) values ('GOLD', 'High', 'Attend', 'Days', 1)"));
    exec(d, QStringLiteral("insert into CALLNOTESTYLES (CALLSTYLE, CANBEMODIFIED, DISPLAYEXPECTEDREVENUE) "
                           "values ('SUPPORT', 1, 1)"));
    exec(d, QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, PRIMARYCONTACT, CUSTOMERPHONE, "
                           "CUSTOMERMOBILE, CUSTOMEREMAIL, LEADSOURCE, SERVICEAGREEMENT, SEVERITYLEVEL, "
                           "DELIVERYADDRESS1, DELIVERYCITY, DELIVERYCOUNTRY) values ('Harbour Bench', 'Trade', "
                           "'Jo Bench', '555 0300', '021 555 0300', 'desk@bench.example', 'Web', 'GOLD', 'High', "
                           "'14 Wharf Road', 'Port Ellery', 'Demoland')"));
    exec(d, QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTPHONE) "
                           "values ('Jo Bench', 'Customer', 'Harbour Bench', '555 0301')"));
    exec(d, QStringLiteral("execute block as declare i integer = 1; declare t integer; begin "
                           "while (i <= %1) do begin "
                           "  t = next value for CALLTICKETID; "
                           "  insert into CALLNOTES (TICKETID, CALLMETHOD, CALLDATE, CALLTIME, CALLSTATUS, COMPANYTYPE, "
                           "    COMPANYNAME, CALLCONTACT, CALLCLASSIFICATION, CALLBRIEFDESCRIPTION, CALLSTYLE, "
                           "    ACTIONREQUIRED, ACTIONREQUIREDDATE, ACTIONPRIORITY, SERVICEAGREEMENT, SEVERITYLEVEL) "
                           "  values (:t, decode(mod(:i, 3), 0, 'Phone', 1, 'Email', 'Visit'), "
                           "    current_date - mod(:i, 700), '09:30:00', iif(mod(:i, 10) = 0, 'Closed', 'Open'), "
                           "    'Customer', 'Customer ' || lpad(cast(mod(:i, %2) + 1 as varchar(10)), 5, '0'), "
                           "    'Contact ' || mod(:i, 5000), decode(mod(:i, 4), 0, 'SERVICE', 1, 'SALES', 2, "
                           "    'ACCOUNTS', 'COMPLAINT'), 'Call number ' || :i, 'SUPPORT', 1, "
                           "    current_date - mod(:i, 700) + 10, '3-Normal', 'GOLD', 'High'); "
                           "  insert into CALLNOTEACTIONS (TICKETID, STAGESEQUENCE, ACTIONSEQUENCE, ACTIONDESCRIPTION, "
                           "    ACTIONASSIGNEDTO, ACTIONREQUIREDDATE, ACTIONCOMPLETED) "
                           "    select :t, 1, a.n, 'Action ' || a.n, 'Sam Fitter', current_date - mod(:i, 700) + 7 * a.n, "
                           "    iif(a.n = 1, 1, 0) from (select 1 n from rdb$database union all select 2 from "
                           "    rdb$database union all select 3 from rdb$database) a; "
                           "  i = i + 1; end end")
                .arg(kTickets)
                .arg(kCustomers));
    for (const char *index : {"CALLNOTES_KEY", "CALLNOTES_CREATED", "CALLNOTEACTIONS_TICKETID", "CALLNOTESTEPS_TICKETID"})
        exec(d, QStringLiteral("SET STATISTICS INDEX %1").arg(QLatin1String(index)));
}

// Runs the statements one after the other with Params bound where they
// appear, reading at most Limit rows of each; the time in ms, the rows read
// in *Rows.
double timeSelects(db::Database &d, const QStringList &Statements, const QVariantMap &Params, int Limit, int *Rows)
{
    *Rows = 0;
    QElapsedTimer t;
    t.start();
    db::Transaction read(&d, db::TransactionParams::read());
    for (const QString &sql : Statements) {
        db::Query q(&d, sql, &read);
        for (auto it = Params.cbegin(); it != Params.cend(); ++it)
            if (q.hasParam(it.key()))
                q.setParam(it.key(), it.value());
        q.execute();
        for (int n = 0; n < Limit && q.next(); ++n)
            ++*Rows;
        q.close();
    }
    read.commit();
    return bench::msSince(t);
}

double medianOf(db::Database &d, const QStringList &Statements, const QVariantMap &Params, int Limit, int *Rows)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i)
        times.push_back(timeSelects(d, Statements, Params, Limit, Rows));
    return bench::median(times);
}

const QString kList = QStringLiteral("select TICKETID, CALLMETHOD, CALLDATE, CALLSTATUS, CALLCLASSIFICATION, "
                                     "CALLCONTACT, COMPANYNAME, SYSDATECREATED, SYSDATEMODIFIED, SYSUNIQUEID "
                                     "from CALLNOTES where CALLSTATUS<>'Closed' ");

// The quick search's condition: the typed word in every text column of the
// list, and in the ticket number.
QString searchOf()
{
    QStringList terms;
    for (const char *column :
         {"CALLMETHOD", "CALLSTATUS", "CALLCLASSIFICATION", "CALLCONTACT", "COMPANYNAME"})
        terms << QStringLiteral("CALLNOTES.%1 containing :W").arg(QLatin1String(column));
    terms << QStringLiteral("cast(CALLNOTES.TICKETID as varchar(20)) containing :W");
    return QStringLiteral("and (") + terms.join(QStringLiteral(" or ")) + QStringLiteral(") ");
}

void benchOn(const QString &Folder)
{
    const QString path = Folder + QStringLiteral("/callcentre.fdb");
    bench::cachedCompany(path, QStringLiteral("callcentre-indexed-%1-%2").arg(kTickets).arg(kTickets * kActionsPerTicket),
                         [](const QString &File) {
                             bench::makeItemsCompany(File, 0, false);
                             bench::fillCompany(File, fill);
                             // The word index made from the rows, as after a bulk load.
                             bench::fillCompany(File, [](db::Database &d) { common::RebuildSearchIndexes(d); });
                         });
    bench::fillCompany(path, [](db::Database &d) {
        int rows = 0;
        const double list = medianOf(d, {kList + QStringLiteral("order by SYSDATECREATED")}, {}, kPage, &rows);
        if (rows != kPage)
            throw std::runtime_error("the list showed " + std::to_string(rows) + " rows");
        bench::report("callcentre_list_first_page", list, "ms");

        // The quick search for one company's name, as the list runs it: the
        // word index narrows the rows, the CONTAINING terms decide; beside
        // it the same statement without the index, and a word no ticket
        // holds (the index answers at once, the plain statement reads the
        // whole list to say so).
        const common::SearchIndexDeclaration *index = common::FindSearchIndex(QStringLiteral("CALLNOTES"));
        if (!index)
            throw std::runtime_error("the call list has no word index");
        const auto search = [&](const QString &Word, bool WithIndex, int *Found, bool *Served) {
            std::vector<double> times;
            for (int i = 0; i < kRuns; ++i) {
                QElapsedTimer t;
                t.start();
                db::Transaction read(&d, db::TransactionParams::read());
                QString narrowing;
                if (WithIndex) {
                    const common::SearchIndexNarrowing n = common::NarrowSearchByIndex(
                        d, &read, *index, QStringLiteral("CALLNOTES.SYSUNIQUEID"), {Word.toUpper()}, false);
                    *Served = n.usable;
                    if (n.usable)
                        narrowing = QStringLiteral("and ") + n.condition + QLatin1Char(' ');
                }
                db::Query q(&d, kList + narrowing + searchOf() + QStringLiteral("order by SYSDATECREATED"), &read);
                q.setParam(QStringLiteral("W"), Word);
                q.execute();
                *Found = 0;
                for (int n = 0; n < kPage && q.next(); ++n)
                    ++*Found;
                q.close();
                read.commit();
                times.push_back(bench::msSince(t));
            }
            return bench::median(times);
        };
        int found = 0;
        int plainFound = 0;
        bool served = false;
        const double indexed = search(QStringLiteral("Customer 01234"), true, &found, &served);
        const double plain = search(QStringLiteral("Customer 01234"), false, &plainFound, &served);
        // The customer's ten tickets (1233, 21233, … 181233), none of them closed.
        if (found != 10 || plainFound != found)
            throw std::runtime_error("the search found " + std::to_string(found) + " rows, without the index " +
                                     std::to_string(plainFound));
        bench::note("callcentre_search_rows", found, "open tickets of the company searched for");
        bench::note("callcentre_search_index_served", served ? 1 : 0, "whether the word index narrowed the search");
        bench::report("callcentre_search_first_rows", indexed, "ms");
        bench::report("callcentre_search_first_rows_without_index", plain, "ms");
        const double none = search(QStringLiteral("Nobody"), true, &found, &served);
        if (found != 0)
            throw std::runtime_error("the search for no ticket found " + std::to_string(found) + " rows");
        bench::report("callcentre_search_nothing_found", none, "ms");

        // Moving to a ticket: the entry, its action lines (the action grid
        // leaves out the date and stage lines; the time line takes them all),
        // its steps in the agreement's order, its style and its last action day.
        QVariant unique;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            unique = db::selectValue(d, QStringLiteral("select SYSUNIQUEID from CALLNOTES where TICKETID = %1")
                                            .arg(kBusyTicket),
                                     {}, &t);
        });
        const QStringList ticket{
            QStringLiteral("select * from CALLNOTES where SYSUNIQUEID = :U"),
            QStringLiteral("select * from CALLNOTEACTIONS where TICKETID = :T and coalesce(ACTIONRESPONSESTYLE, '') "
                           "<> 'Date' and coalesce(ACTIONRESPONSESTYLE, '') <> 'Stage' "
                           "order by STAGESEQUENCE, STAGENAME, ACTIONSEQUENCE"),
            QStringLiteral("select * from CALLNOTEACTIONS where TICKETID = :T "
                           "order by STAGESEQUENCE, STAGENAME, ACTIONSEQUENCE"),
            QStringLiteral("select S.*, A.SERVICESTEPSEQUENCE from CALLNOTESTEPS S "
                           "join CALLNOTES N on N.TICKETID = S.TICKETID "
                           "left join SERVICEAGREEMENTSTEPS A on A.SERVICESTEPNAME = S.SERVICESTEPNAME "
                           "and A.SERVICEAGREEMENT = N.SERVICEAGREEMENT "
                           "where S.TICKETID = :T order by A.SERVICESTEPSEQUENCE"),
            QStringLiteral("select * from CALLNOTESTYLES where CALLSTYLE = 'SUPPORT'"),
            QStringLiteral("select max(ACTIONREQUIREDDATE) from CALLNOTEACTIONS where TICKETID = :T")};
        const double move = medianOf(d, ticket, {{QStringLiteral("U"), unique}, {QStringLiteral("T"), kBusyTicket}},
                                     1000, &rows);
        // 1 entry + 3 + 3 actions + 2 steps + 1 style + 1 date
        if (rows != 11)
            throw std::runtime_error("moving to a ticket read " + std::to_string(rows) + " rows");
        bench::report("callcentre_move_to_ticket", move, "ms");

        // Saving a new ticket: the company's details, the number, the row
        // (its steps planned by the database) and its steps read back.
        std::vector<double> saves;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer t;
            t.start();
            int steps = 0;
            db::runInOwnTransaction(d, [&](db::Transaction &w) {
                for (const char *sql :
                     {"select LEADSOURCE, PRIMARYCONTACT, CUSTOMERPHONE, CUSTOMERMOBILE, CUSTOMEREMAIL, "
                      "SERVICEAGREEMENT, SEVERITYLEVEL from CUSTOMERMASTER where CUSTOMER = 'Harbour Bench'",
                      "select CONTACTNAME, CONTACTPHONE, CONTACTMOBILE, CONTACTEMAIL from CONTACTMASTER where "
                      "CONTACTNAME = 'Jo Bench' and CONTACTTYPE = 'Customer' and COMPANYLINKEDTO = 'Harbour Bench'",
                      "select LEVELDESCRIPTION from SERVICEAGREEMENTLEVELS where SERVICEAGREEMENT = 'GOLD' and "
                      "SEVERITYLEVEL = 'High'",
                      "select DELIVERYADDRESS1, DELIVERYADDRESS2, DELIVERYADDRESS3, DELIVERYPOSTALCODE, "
                      "DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY from CUSTOMERMASTER where CUSTOMER = "
                      "'Harbour Bench'"})
                    db::selectValue(d, QLatin1String(sql), {}, &w);
                const int number =
                    db::selectValue(d, QStringLiteral("select next value for CALLTICKETID from rdb$database"), {}, &w)
                        .toInt();
                db::execSql(d,
                            QStringLiteral("insert into CALLNOTES (TICKETID, CALLMETHOD, CALLDATE, CALLTIME, "
                                           "COMPANYTYPE, COMPANYNAME, CALLCONTACT, CALLPHONEORMOBILE, CALLSTYLE, "
                                           "ACTIONREQUIRED, ACTIONREQUIREDDATE, ACTIONPRIORITY, SERVICEAGREEMENT, "
                                           "SEVERITYLEVEL, LEVELDESCRIPTION) values (:N, 'Phone', current_date, "
                                           "current_time, 'Customer', 'Harbour Bench', 'Jo Bench', '555 0301', "
                                           "'SUPPORT', 0, current_date, '3-Normal', 'GOLD', 'High', 'Same day')"),
                            {{QStringLiteral("N"), number}}, &w);
                steps = db::selectValue(d, QStringLiteral("select count(*) from CALLNOTESTEPS where TICKETID = :N"),
                                        {{QStringLiteral("N"), number}}, &w)
                            .toInt();
            });
            saves.push_back(bench::msSince(t));
            if (steps != 2)
                throw std::runtime_error("a new ticket was given " + std::to_string(steps) + " steps");
        }
        bench::report("callcentre_save_new_ticket", bench::median(saves), "ms");
    });
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder); });
}
