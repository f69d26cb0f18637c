// The call centre screen "Call Centre" on an embedded company of 200,000
// tickets (a tenth of them closed) of 20,000 customers with 600,000 action
// lines and the service steps of each ticket on the GOLD agreement, beside
// the statements behind each step run plainly (the "x" ratios): the screen
// opened until its list's first page is shown; a quick search typed into
// the list's search box until its first rows show; moving from one ticket
// to the next on "Detail" with its actions, steps and the "Time Line" tab
// shown (the time line drawn again); and a new ticket saved after its
// customer is typed (the customer's details filled in, the ticket numbered
// and stored with its steps planned by the database). Each figure is the
// median of several runs.
//
//     callcentre_bench     embedded

#include "benchsupport.h"

#include "common/recordscreen.h"
#include "common/searchindex.h"
#include "core/documenthost.h"
#include "core/maindm.h"
#include "crm/calls/callactions.h"
#include "crm/calls/frmcallcentre.h"
#include "documents/documentservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/timeline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kTickets = 200000;
constexpr int kActionsPerTicket = 3;
constexpr int kCustomers = 20000;
constexpr int kRuns = 9;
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

// Runs the statements one after the other in Read with Params bound where
// they appear, reading at most Limit rows of each; the time in ms, the rows
// read in *Rows.
double timeSelects(db::Database &d, db::Transaction *Read, const QStringList &Statements, const QVariantMap &Params,
                   int Limit, int *Rows)
{
    *Rows = 0;
    QElapsedTimer t;
    t.start();
    for (const QString &sql : Statements) {
        db::Query q(&d, sql, Read);
        for (auto it = Params.cbegin(); it != Params.cend(); ++it)
            if (q.hasParam(it.key()))
                q.setParam(it.key(), it.value());
        q.execute();
        for (int n = 0; n < Limit && q.next(); ++n)
            ++*Rows;
        q.close();
    }
    return bench::msSince(t);
}

double medianOf(db::Database &d, db::Transaction *Read, const QStringList &Statements, const QVariantMap &Params,
                int Limit, int *Rows)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i)
        times.push_back(timeSelects(d, Read, Statements, Params, Limit, Rows));
    return bench::median(times);
}

// The values the dataset's statement is run with as it stands.
QVariantMap paramsOf(db::SqlDataSet &DataSet)
{
    QVariantMap params;
    for (const QString &name : db::parseNamedParams(DataSet.selectSql()).names)
        params.insert(name, DataSet.param(name));
    return params;
}

// The firm's call rules: a new ticket is a phone call in the SUPPORT style,
// and the service level is tracked (its tabs are shown).
void setRules(db::Database &d)
{
    exec(d, QStringLiteral("update CRMRULES set DEFAULTCALLMETHOD = 'Phone', DEFAULTSTYLE = 'SUPPORT', "
                           "SERVICELEVELTRACKING = 1"));
}

crm::TfrmCallCentre *openCalls()
{
    crm::ShowCallCentre(QString(), QString());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<crm::TfrmCallCentre *>(w); f && f->isVisible())
            return f;
    throw std::runtime_error("the call centre did not open");
}

void closeCalls(crm::TfrmCallCentre *f)
{
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

template <class T>
T *part(QWidget *f, const char *Name)
{
    T *w = f->findChild<T *>(QLatin1String(Name));
    if (!w)
        throw std::runtime_error(std::string("the call centre has no ") + Name);
    return w;
}

void check(bool Holds, const std::string &What)
{
    if (!Holds)
        throw std::runtime_error(What);
}

int committedCount(db::Database &d, const QString &Sql, int Ticket)
{
    int n = 0;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        n = db::selectValue(d, Sql, {{QStringLiteral("T"), Ticket}}, &t).toInt();
    });
    return n;
}

// The screen's figure beside the plain statements' and their ratio.
void reportBeside(const char *Name, double Screen, double Statements)
{
    const std::string name(Name);
    bench::report(Name, Screen, "ms");
    bench::report((name + "_statements").c_str(), Statements, "ms");
    bench::report((name + "_ratio").c_str(), Screen / Statements, "x");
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
    bench::fillCompany(path, setRules);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    // The additional fields of the ticket are the documents'.
    core::installDocumentHost(&documents::documentHost());
    db::Database &d = *dm.IBDatabase;
    db::Transaction *read = dm.ReadTransaction;

    // --- (1) the screen opened until its list's first page is shown,
    // against the list's statement reading as many rows
    std::vector<double> opens;
    int shown = 0;
    QString listSql;
    QVariantMap listParams;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        crm::TfrmCallCentre *f = openCalls();
        QCoreApplication::processEvents();
        opens.push_back(bench::msSince(t));
        shown = f->DBView->dataModel()->rowCount();
        check(shown > 0, "the list showed no tickets");
        if (i == 0) {
            listSql = f->qryMaster_->selectSql();
            listParams = paramsOf(*f->qryMaster_);
            std::printf("# opened with %d rows read of %d tickets: %s\n", f->qryMaster_->recordCount(), kTickets,
                        qPrintable(QString(listSql).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
        closeCalls(f);
    }
    int rows = 0;
    const double listPlain = medianOf(d, read, {listSql}, listParams, shown, &rows);
    check(rows == shown, "the list's statement read " + std::to_string(rows) + " rows, the screen showed " +
                             std::to_string(shown));
    reportBeside("callcentre_list_first_page", bench::median(opens), listPlain);

    crm::TfrmCallCentre *f = openCalls();
    QCoreApplication::processEvents();

    // --- (2) a quick search for one company's name typed into the list's
    // search box until its rows show, against its statement run directly
    // after the same word-index lookup (the two taking turns); a word no
    // ticket holds; and the search's statement without the word index
    const common::SearchIndexDeclaration *index = common::FindSearchIndex(QStringLiteral("CALLNOTES"));
    check(index != nullptr, "the call list has no word index");
    const QString company = QStringLiteral("Customer 01234");
    int found = 0, directFound = -1;
    bench::timeTypedSearch(f->GridSearch, f->DBView, company, &found);
    const QString searched = f->qryMaster_->selectSql();
    bool sameKeys = true;
    const auto lookup = [&] {
        const common::SearchIndexNarrowing n =
            common::NarrowSearchByIndex(*f->qryMaster_->database(), f->qryMaster_->transaction(), *index,
                                        QStringLiteral("SYSUNIQUEID"),
                                        {QStringLiteral("Customer"), QStringLiteral("01234")}, false);
        sameKeys = sameKeys && n.usable && searched.contains(n.condition);
    };
    const auto asBeforeASearch = [&] {
        f->DBView->setFocus();
        bench::typeIntoSearchBox(f->GridSearch, company);
    };
    std::vector<double> searches, searchesDirect;
    for (int i = 0; i < kRuns; ++i) {
        searches.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, company, &found));
        searchesDirect.push_back(
            bench::timeDirectRuns(dm, *f->qryMaster_, 1, &directFound, lookup, asBeforeASearch).front());
    }
    // The customer's ten tickets (1233, 21233, … 181233), none of them closed.
    check(found == 10 && directFound == found, "the search showed " + std::to_string(found) + " rows, directly " +
                                                   std::to_string(directFound));
    if (!sameKeys)
        std::printf("# the direct lookup did not give the statement's keys\n");
    std::printf("# search statement: %s\n", qPrintable(QString(searched).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    bench::note("callcentre_search_rows", found, "open tickets of the company searched for");
    reportBeside("callcentre_search_first_rows", bench::median(searches), bench::median(searchesDirect));
    int plainFound = -1;
    bool served = false;
    bench::report("callcentre_search_first_rows_without_index",
                  bench::median(bench::timeWithoutIndexRuns(dm, *f->qryMaster_, kRuns, &plainFound, &served)), "ms");
    bench::note("callcentre_search_index_served", served ? 1 : 0, "whether the word index narrowed the search");
    check(plainFound == found, "without the index the search found " + std::to_string(plainFound) + " rows");
    std::vector<double> nothing;
    int none = -1;
    for (int i = 0; i < kRuns; ++i)
        nothing.push_back(bench::timeTypedSearch(f->GridSearch, f->DBView, QStringLiteral("Nobody"), &none));
    check(none == 0, "the search for no ticket showed " + std::to_string(none) + " rows");
    bench::report("callcentre_search_nothing_found", bench::median(nothing), "ms");
    bench::typeIntoSearchBox(f->GridSearch, QString());
    f->searchList();
    QCoreApplication::processEvents();

    // --- (3) the navigator's Next on "Detail" with the "Time Line" tab
    // shown: the ticket, its action lines, its steps, its style and its
    // time line drawn again, against the statements that read them
    f->qryMaster_->first();
    f->DBView->setFocus();
    QTest::keyClick(f->DBView, Qt::Key_Return);
    QCoreApplication::processEvents();
    check(f->pcMaster->currentWidget() == f->tsEntry, "the list's row did not open on Detail");
    f->pcNotes->setCurrentWidget(part<QWidget>(f, "tsTimeLine"));
    QCoreApplication::processEvents();
    check(f->pcNotes->currentWidget()->objectName() == QLatin1String("tsTimeLine"), "the time line is not shown");
    auto *next = part<QToolButton>(f, "btnNextRecord");
    ui::TTimeLine *line = f->actionTabs()->timeLine();
    std::vector<double> moves;
    for (int i = 0; i < kRuns; ++i) {
        const int before = f->qryMasterEntry_->fieldByName(QStringLiteral("TICKETID")).asInt();
        const int drawn = line->refreshCount();
        QElapsedTimer t;
        t.start();
        next->click();
        QCoreApplication::processEvents();
        moves.push_back(bench::msSince(t));
        const int ticket = f->qryMasterEntry_->fieldByName(QStringLiteral("TICKETID")).asInt();
        check(ticket != before, "Next stayed on ticket " + std::to_string(before));
        // Each ticket has three actions a week apart from its call day and
        // two steps; the time line runs from the call to the last action.
        check(f->detailRows(0)->recordCount() == 3 && f->detailRows(1)->recordCount() == 2,
              "ticket " + std::to_string(ticket) + " showed " + std::to_string(f->detailRows(0)->recordCount()) +
                  " actions and " + std::to_string(f->detailRows(1)->recordCount()) + " steps");
        check(line->refreshCount() > drawn && line->indicatorCount() == 3
                  && line->fullStart().daysTo(line->fullEnd()) == 21,
              "the time line of ticket " + std::to_string(ticket) + " was not drawn again with its actions");
    }
    QVariant unique;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        unique = db::selectValue(d, QStringLiteral("select SYSUNIQUEID from CALLNOTES where TICKETID = %1").arg(kBusyTicket),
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
    const double movePlain =
        medianOf(d, read, ticket, {{QStringLiteral("U"), unique}, {QStringLiteral("T"), kBusyTicket}}, 1000, &rows);
    // 1 entry + 3 + 3 actions + 2 steps + 1 style + 1 date
    check(rows == 11, "the ticket's statements read " + std::to_string(rows) + " rows");
    reportBeside("callcentre_move_to_ticket", bench::median(moves), movePlain);

    // --- (4) a new ticket (Add on the list) with its customer typed: from
    // leaving the company field (the customer's details filled in) until
    // the ticket is stored with its steps, against the statements of the
    // same work in one transaction
    std::vector<double> saves, cascades;
    for (int i = 0; i < kRuns; ++i) {
        f->pcMaster->setCurrentWidget(f->tsList);
        QCoreApplication::processEvents();
        f->acAdd->trigger();
        QCoreApplication::processEvents();
        check(f->qryMasterEntry_->state() == db::DataSetState::Insert, "Add started no ticket");
        f->edtCompanyName->setFocus();
        QTest::keyClicks(f->edtCompanyName, QStringLiteral("Harbour Bench"));
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(f->edtCompanyName, Qt::Key_Tab);
        QCoreApplication::processEvents();
        cascades.push_back(bench::msSince(t));
        check(f->qryMasterEntry_->fieldByName(QStringLiteral("CALLCONTACT")).asString() == QLatin1String("Jo Bench")
                  && f->qryMasterEntry_->fieldByName(QStringLiteral("CALLPHONEORMOBILE")).asString()
                         == QLatin1String("555 0301"),
              "the customer's contact was not filled in");
        f->acSave->trigger();
        QCoreApplication::processEvents();
        saves.push_back(bench::msSince(t));
        check(f->qryMasterEntry_->state() == db::DataSetState::Browse, "the new ticket was not saved");
        const int number = f->qryMasterEntry_->fieldByName(QStringLiteral("TICKETID")).asInt();
        const int steps =
            committedCount(d, QStringLiteral("select count(*) from CALLNOTESTEPS where TICKETID = :T"), number);
        check(steps == 2, "new ticket " + std::to_string(number) + " was given " + std::to_string(steps) + " steps");
    }
    std::vector<double> savesPlain;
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
        savesPlain.push_back(bench::msSince(t));
        check(steps == 2, "a new ticket was given " + std::to_string(steps) + " steps");
    }
    bench::report("callcentre_new_ticket_customer_filled", bench::median(cascades), "ms");
    reportBeside("callcentre_save_new_ticket", bench::median(saves), bench::median(savesPlain));
    closeCalls(f);

    read->commit();
    d.close();
    core::setDmModule(nullptr);
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) { benchOn(Folder); });
}
