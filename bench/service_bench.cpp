// The planned services of customer assets, over 20,000 schedule rows of
// 4,000 assets of 50 customers, 2,000 of them due:
//   service_orders_load            opening "Service Orders Required" until
//                                  its list of the due services is loaded
//   service_orders_load_ratio      that, against the plain select of the
//                                  same rows into a memory table
//   service_generate               ordering 1,000 due services one job each
//                                  (the run's rows, the grouping procedure,
//                                  each job through the job creation with
//                                  its services stamped in its unit)
//   service_generate_ratio         that, against the same 1,000 jobs written
//                                  through the job creation alone
//   checklist_items_open           a check list of 2,000 questions in 20
//                                  groups: the screen opened and turned to
//                                  its "Items" page until the first page of
//                                  questions shows
//   inquiry_body                   RETURN_INQUIRYBODY of a listing of 500
//                                  header rows with 10 detail rows each
//                                  (500 guides of 10 slides each), read as
//                                  the desktop reads it
//   inquiry_body_ratio             that, against the same header select and
//                                  its 500 detail selects run plain from here
//   guide_slides_open              a guide of 200 slides with HTML notes:
//                                  "Guide Definitions" opened and turned to
//                                  its "Slides" page until the first page of
//                                  slides and the first slide's notes show
//   solution_package_post          a standalone solution of one employee
//                                  whose guide pack holds 10,000 guides:
//                                  its package built and posted to an API
//                                  stub on the loopback
//   locations_page                 the employee locations page for 500
//                                  employees over 50,000 logged positions
//                                  (each employee's latest fix read and the
//                                  page written)
//   locations_page_ratio           that, against the plain statement that
//                                  fetches each employee's latest row
// TVN_SERVICE_BENCH_JOBS makes the generation smaller (or larger) on a
// slow machine; the figures say how many were made.
#include "benchsupport.h"

#include "core/maindm.h"
#include "core/screenregistry.h"
#include "jobs/jobservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "service/frmserviceordersrequired.h"
#include "service/mobility/contentpacks.h"
#include "service/mobility/frmchecklists.h"
#include "service/mobility/frminqparams.h"
#include "service/mobility/locationspage.h"
#include "service/serviceorders.h"
#include "service/serviceservices.h"
#include "service/mobility/solutionpackage.h"
#include "platform/settings/settings.h"

#include <httplib.h>
#include <atomic>
#include <thread>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <cstdio>
#include <firebird/Interface.h>

namespace {

// Fill makes every tenth schedule due, so kDue has to stay a tenth of this: 20,000 / 10 = 2,000.
// plainLoad and the screen check in benchMain stop the run when the two disagree.
constexpr int kSchedules = 20000;
constexpr int kDue = 2000;
constexpr int kRounds = 3;
// Spread over the 20 groups written in fill, which gives 100 questions to a group.
constexpr int kQuestions = 2000;
constexpr int kInquiryHeaders = 500;
constexpr int kInquiryDetails = 10;
constexpr int kSlides = 200;

// Everything goes into one transaction, and rows that others name come first: job type and
// template, customers, their assets, then the schedules. The blocks build the same names
// independently, so a change to the padding or the numbering of ASSET or CUST in one place has to
// be made in the others.
void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        const auto run = [&](const QString &sql) { db::execSql(d, sql, {}, &t); };
        run(QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                           "values ('SERVICE', 'Customer', 'Automatic', 'SV', 'Open')"));
        run(QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE) values ('ANNUAL')"));
        run(QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                           "TASKSEQUENCE) values ('ANNUAL INSPECT', 'ANNUAL', 'INSPECT', 'Inspect', 10)"));
        run(QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                           "TASKSEQUENCE) values ('ANNUAL TEST', 'ANNUAL', 'TEST', 'Test', 20)"));
        run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 50) DO BEGIN "
                           "INSERT INTO CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1) VALUES ('CUST' || :I, "
                           "'1 Quay Road'); I = I + 1; END END"));
        // Asset 1 belongs to CUST2 and asset 50 to CUST1, since MOD gives 0 there. Each of the 50
        // customers ends up with 80 assets, and the odd-numbered assets require confirmation.
        run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 4000) DO BEGIN "
                           "INSERT INTO CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETDESCRIPTION, "
                           "CUSTASSETSTATUS, CONFIRMATIONREQUIRED, REMINDERDAYS) VALUES ('ASSET' || LPAD(:I, 5, '0'), "
                           "'CUST' || (MOD(:I, 50) + 1), 'Serviced plant', 'Active', MOD(:I, 2), 14); "
                           "I = I + 1; END END"));
        // Every tenth row due (in the last 60 days), the others planned
        // over the next two years.
        run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO CUSTASSETSCHEDULE (CUSTASSETNAME, PLANNEDDATE, JOBTYPE, TEMPLATECODE, "
                           "CONFIRMATIONSTATUS, SERVICENOTES) VALUES ('ASSET' || LPAD(MOD(:I, 4000) + 1, 5, '0'), "
                           "IIF(MOD(:I, 10) = 0, DATEADD(-MOD(:I, 60) DAY TO CURRENT_DATE), "
                           "DATEADD(MOD(:I, 700) + 1 DAY TO CURRENT_DATE)), 'SERVICE', 'ANNUAL', "
                           "IIF(MOD(:I, 3) = 0, 'Confirmed', 'NotConfirmed'), 'Planned visit'); "
                           "I = I + 1; END END")
                .arg(kSchedules));
        run(QStringLiteral("INSERT INTO CHECKLISTMASTER (CHECKNAME) VALUES ('BIG')"));
        run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
                           "INSERT INTO CHECKLISTGROUPS (CHECKNAME, GROUPNAME, GROUPSEQ) VALUES ('BIG', "
                           "'GROUP' || LPAD(:I, 2, '0'), :I * 10); I = I + 1; END END"));
        // The division is a whole-number one. Question 45 goes to GROUP06 with group sequence 60,
        // and 45 / 20 = 2 gives it the item sequence 30. Each group must get the same GROUPSEQ
        // here as in the block before.
        run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                           "INSERT INTO CHECKLISTITEMS (CHECKNAME, GROUPNAME, GROUPSEQ, CHECKITEMSEQ, CHECKITEM, "
                           "CHECKITEMTYPE) VALUES ('BIG', 'GROUP' || LPAD(MOD(:I, 20) + 1, 2, '0'), "
                           "(MOD(:I, 20) + 1) * 10, (:I / 20 + 1) * 10, 'Question ' || :I, "
                           "IIF(MOD(:I, 7) = 0, 'ImageList', 'Text')); I = I + 1; END END")
                .arg(kQuestions));
        run(QStringLiteral("INSERT INTO MOBILITYGUIDES (GUIDENAME) VALUES ('BIG GUIDE')"));
        // Sequences run 10, 20 and so on up to 2,000. The notes hold real markup, yet their plain
        // text begins with the word Step and the slide's number, which guideSlidesOpen looks for.
        run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO MOBILITYGUIDESLIDES (GUIDENAME, SLIDESEQUENCE, SLIDENAME, SLIDEDESCRIPTION, "
                           "SLIDENOTES) VALUES ('BIG GUIDE', :I * 10, 'Slide ' || :I, 'Step ' || :I, "
                           "'<p><b>Step ' || :I || '</b>: check the <i>fitting</i> and "
                           "<a href=\"https://example.com\">the sheet</a>.</p>'); I = I + 1; END END")
                .arg(kSlides));
    });
}

// The check-list screen opened and turned to its questions, once per round.
double checkListItemsOpen()
{
    // The clock covers creating the screen, turning the page and the events of both. The checks
    // and the freeing come after it has stopped.
    QElapsedTimer timer;
    timer.start();
    service::ShowCheckLists();
    QCoreApplication::processEvents();
    service::TfrmCheckLists *screen = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<service::TfrmCheckLists *>(w))
            screen = f;
    if (!screen)
        qFatal("the check-list screen did not open");
    // The pages count from 0, so this is the second lines page.
    screen->pcMaster->setCurrentWidget(screen->linesPage(1));
    QCoreApplication::processEvents();
    const double ms = bench::msSince(timer);
    // Twenty rows are enough as proof: the screen is measured until its first page of questions
    // shows, not until all 2,000 are read.
    if (screen->pcMaster->currentWidget() != screen->linesPage(1) || screen->qryItems_->recordCount() < 20)
        qFatal("the questions did not show");
    // Each round frees its screen, so the next one pays for a new screen and the search through
    // the windows finds no old one.
    delete screen;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

// The guide screen opened and turned to the guide's slides, once per round.
double guideSlidesOpen()
{
    // Runs before fillInquiry adds its 500 guides, so BIG GUIDE is the only guide this bench has
    // written by then.
    QElapsedTimer timer;
    timer.start();
    service::ShowGuideDefinitions();
    QCoreApplication::processEvents();
    service::TfrmGuideDefinitions *screen = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<service::TfrmGuideDefinitions *>(w))
            screen = f;
    if (!screen)
        qFatal("the guide screen did not open");
    screen->pcMaster->setCurrentWidget(screen->linesPage(0));
    QCoreApplication::processEvents();
    const double ms = bench::msSince(timer);
    // The notes are compared as plain text, so they pass only if the HTML was read as markup: with
    // the tags shown literally the text would begin with a bracket. It also proves that the first
    // slide's notes followed the page.
    if (screen->pcMaster->currentWidget() != screen->linesPage(0) || screen->qryContent_->recordCount() < 20
        || !screen->htmlNotes->toPlainText().startsWith(QLatin1String("Step 1")))
        qFatal("the slides did not show");
    delete screen;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

// Guides and their slides stand for the listing's header and detail rows:
// an inquiry of a header per guide and a detail line per slide.
void fillInquiry(db::Database &Database)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        // Both statements are prepared once and run 500 and 5,000 times in the same transaction.
        db::Query guide(&Database, QStringLiteral("insert into MOBILITYGUIDES (GUIDENAME) values (:G)"), &t);
        db::Query slide(&Database,
                        QStringLiteral("insert into MOBILITYGUIDESLIDES (GUIDENAME, SLIDESEQUENCE, SLIDENAME) "
                                       "values (:G, :S, :N)"),
                        &t);
        for (int g = 0; g < kInquiryHeaders; ++g) {
            const QString name = QStringLiteral("INQBENCH%1").arg(g, 4, 10, QLatin1Char('0'));
            guide.setParam(QStringLiteral("G"), name);
            guide.execute();
            for (int d = 0; d < kInquiryDetails; ++d) {
                slide.setParam(QStringLiteral("G"), name);
                slide.setParam(QStringLiteral("S"), d * 10 + 10);
                // The angle brackets are there on purpose: inquiryBody checks that they reach the
                // page escaped. Detail 3 of guide 12 becomes Slide 3 <of> 12, with sequence 40.
                slide.setParam(QStringLiteral("N"), QStringLiteral("Slide %1 <of> %2").arg(d).arg(g));
                slide.execute();
            }
        }
        // The listing is stored as data: the two SQL columns hold what follows the word from, and
        // the columns to show stand apart. The detail part takes the header row's GUIDENAME
        // through :HEADERKEY. Doubled quotes inside the literal are stored as single ones. The
        // INQBENCH prefix keeps other guides out of the count.
        db::execSql(Database,
                    QStringLiteral("insert into MOBILITYINQUIRYPACKCONTENT (PACKNAME, INQUIRYTYPE, INQUIRYNAME, "
                                   "INQUIRYSTYLE, LISTINGHEADING, HEADERLINE, HEADERKEY, HEADERSQL, DETAILLINE, "
                                   "DETAILSQL) values ('BENCH', 'INTERNALINQUIRY', 'Guides', 'Listing', 'Guides', "
                                   "'GUIDENAME', 'GUIDENAME', 'MOBILITYGUIDES where GUIDENAME starting with ''INQBENCH'' "
                                   "order by GUIDENAME', 'SLIDENAME', 'MOBILITYGUIDESLIDES where GUIDENAME = :HEADERKEY "
                                   "order by SLIDESEQUENCE')"),
                    {}, &t);
    });
}

// The same selects run plainly, their values gathered as text.
double plainInquiry(db::Database &Database)
{
    // Started before the queries exist, so preparing them counts as well as reading the rows.
    QElapsedTimer timer;
    timer.start();
    db::Transaction read(&Database, db::TransactionParams::read());
    // The name is selected twice, once as the text to show and once as the key passed to the
    // detail select.
    db::Query headers(&Database,
                      QStringLiteral("select GUIDENAME, GUIDENAME as HEADERKEY from MOBILITYGUIDES where GUIDENAME starting with "
                                     "'INQBENCH' order by GUIDENAME"),
                      &read);
    db::Query details(&Database,
                      QStringLiteral("select SLIDENAME from MOBILITYGUIDESLIDES where GUIDENAME = :HEADERKEY "
                                     "order by SLIDESEQUENCE"),
                      &read);
    // The values are gathered so that each one is really fetched and turned into text.
    QString text;
    int rows = 0;
    headers.execute();
    while (headers.next()) {
        text += headers.value(0).toString();
        // One detail query is run again for each header, so it is closed after its rows and before
        // the next key is set.
        details.setParam(QStringLiteral("HEADERKEY"), headers.value(1));
        details.execute();
        while (details.next()) {
            text += details.value(0).toString();
            ++rows;
        }
        details.close();
    }
    read.commit();
    if (rows != kInquiryHeaders * kInquiryDetails)
        qFatal("the plain selects read %d detail rows", rows);
    return bench::msSince(timer);
}

// Reads the inquiry stored by fillInquiry, which has to run first.
double inquiryBody()
{
    QElapsedTimer timer;
    timer.start();
    const QString body = service::GetInquiryHTMLBody(QString(), QStringLiteral("INTERNALINQUIRY"),
                                                     QStringLiteral("Guides"), QString());
    const double ms = bench::msSince(timer);
    // Counts the detail cells by their exact markup, an empty cell and then the slide name, and
    // expects 500 x 10 = 5,000. A change in the page's table layout makes this fail even when the
    // data is right. The second test shows that the brackets in the names were escaped.
    if (body.count(QStringLiteral("<td></td><td>Slide ")) != kInquiryHeaders * kInquiryDetails
        || !body.contains(QStringLiteral("&lt;of&gt;")))
        qFatal("the inquiry's body is not the listing");
    return ms;
}

// The yardstick for the screen: the same procedure, each row copied into a memory table, with no
// screen around it.
double plainLoad(db::Database &Database)
{
    QElapsedTimer timer;
    timer.start();
    db::MemTable table;
    db::Transaction read(&Database, db::TransactionParams::read());
    db::Query q(&Database, QStringLiteral("select * from RETURN_REQUIREDSERVICES(:DueBy, 0)"), &read);
    q.setParam(QStringLiteral("DueBy"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    q.execute();
    // The fields follow the columns the query returned, so a column added to the procedure needs
    // no change here. They are added before the table opens, and each is a VarChar of 255 whatever
    // the column's own type.
    for (const db::ColumnInfo &c : q.columns())
        table.addField(c.name, db::FieldType::VarChar, 255);
    table.open();
    int rows = 0;
    while (q.next()) {
        table.append();
        for (int i = 0; i < q.columnCount(); ++i)
            table.field(i).setValue(q.value(i));
        table.post();
        ++rows;
    }
    read.commit();
    // A wrong count stops the run, as a ratio against a different number of rows would mean
    // nothing.
    if (rows != kDue)
        qFatal("the plain select read %d due services, not %d", rows, kDue);
    return bench::msSince(timer);
}

// What one job needs. The asset, customer and date go to the plain job creation; the id goes into
// the run's rows for the grouped one.
struct DueService {
    qint64 id;
    QString asset, customer;
    QDate due;
};

// Returns fewer than Count when fewer are due: asking for 5,000 gives the 2,000 that fill made.
// Callers therefore go by the size of the list. The columns are read by position, so their order
// in the select matters.
QList<DueService> dueServices(db::Database &Database, int Count)
{
    QList<DueService> services;
    db::Transaction read(&Database, db::TransactionParams::read());
    db::Query q(&Database,
                QStringLiteral("select first %1 SCHEDULEID, ASSETNAME, CUSTOMER, SERVICEDATE "
                               "from RETURN_REQUIREDSERVICES(current_date, 0)")
                    .arg(Count),
                &read);
    q.execute();
    while (q.next())
        services << DueService{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                               q.value(3).toDate()};
    read.commit();
    return services;
}

// 500 employees with 100 positions each make the 50,000 rows.
constexpr int kLocationEmployees = 500;
constexpr int kPositionsEach = 100;

// 500 employees with 100 positions each, a quarter hour apart back from
// now (so all within the day's look-back), every tenth without a fix.
void fillPositions(db::Database &Database)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        // Row 1234 belongs to EMP0012, as 1234 / 100 is a whole-number division, and lies 34 x 15
        // = 510 minutes back at latitude -38.2. Dividing by 100.0 keeps the decimals that a
        // division by 100 would drop. Latitude 0 marks a row without a fix, and each employee's
        // newest row, a multiple of 100, is one of these. Both places of the second marker are
        // filled by the one arg.
        db::execSql(Database,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                   "INSERT INTO MOBILITYLOGGING (RECORDTIMESTAMP, EMPLOYEENAME, CUSTOMER, "
                                   "ONOROFFSITEINDICATOR, ONOROFFSITE, LATITUDE, LONGITUDE, ESTIMATEDFINISH) VALUES "
                                   "(DATEADD(-MOD(:I, %2) * 15 MINUTE TO CURRENT_TIMESTAMP), 'EMP' || LPAD(:I / %2, 4, '0'), "
                                   "'CUST' || MOD(:I, 50), IIF(MOD(:I, 3) = 0, 'OnSite', 'OffSite'), 'Site ' || MOD(:I, 7), "
                                   "IIF(MOD(:I, 10) = 0, 0, -37.5 - MOD(:I, 97) / 100.0), 144.5 + MOD(:I, 89) / 100.0, "
                                   "CURRENT_TIMESTAMP); I = I + 1; END END")
                        .arg(kLocationEmployees * kPositionsEach)
                        .arg(kPositionsEach),
                    {}, &t);
    });
}

// Compares the written page with its bare statement, on the same connection and in the same read
// transaction, so that the difference is what the page adds.
void locationsPageBench(core::TdmModule &Module)
{
    db::Database &database = *Module.IBDatabase;
    fillPositions(database);
    service::LocationsPageRequest request;
    request.today = QDate::currentDate();
    request.hoursBack = 24;
    request.page.title = QStringLiteral("Tarvane");
    request.page.mapApiKey = QStringLiteral("BENCHKEY");
    request.page.addresses = service::MapServiceSettings();
    request.page.mapSize = QSize(1860, 1000);
    request.page.dateTimeFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    // The start is worked out from the same day and hours as the request, so the plain statement
    // is bound to the look-back that the request asks for.
    const QDateTime start = service::LocationsLookBackStart(request.today, request.hoursBack);

    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    // The raw transaction handle is passed on below, so the transaction has to be running first.
    Module.ReadTransaction->ensureStarted();
    // The direct run binds text only: the start goes in as a literal.
    QString plainSql = service::kLatestPositionsSelect;
    plainSql.replace(QLatin1String(":STARTTIME"),
                     QStringLiteral("TIMESTAMP '%1'").arg(start.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    bench::DirectRun direct(&status, database.attachment(), Module.ReadTransaction->handle(), plainSql, {});
    std::vector<double> pages, plain;
    int pageBytes = 0, rows = 0;
    // Two rounds more than elsewhere, five in all. In each the plain statement runs before the
    // page.
    for (int round = 0; round < kRounds + 2; ++round) {
        QElapsedTimer timer;
        timer.start();
        rows = direct.run(Module.ReadTransaction->handle());
        plain.push_back(bench::msSince(timer));
        timer.restart();
        const QString text = service::BuildLocationsPage(database, Module.ReadTransaction, request);
        pages.push_back(bench::msSince(timer));
        pageBytes = int(text.size());
    }
    // One row per employee is expected. More would mean that older positions slipped in, fewer
    // that an employee was lost.
    if (rows != kLocationEmployees)
        qFatal("the latest positions gave %d rows", rows);
    std::printf("# %d employees on a page of %d characters\n", rows, pageBytes);
    bench::report("locations_page", bench::median(pages), "ms");
    bench::report("locations_page_plain", bench::median(plain), "ms");
    bench::report("locations_page_ratio", bench::median(pages) / bench::median(plain), "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Has to come before the QApplication, which chooses its platform plugin as it is constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    // Text that is not a number reads as 0 and is raised to 1, so the run always asks for at least
    // one job.
    const int jobs = qEnvironmentVariableIsSet("TVN_SERVICE_BENCH_JOBS")
                         ? qMax(1, qEnvironmentVariableIntValue("TVN_SERVICE_BENCH_JOBS"))
                         : 1000;

    // Declared before dm, so it is destroyed after it: the folder is removed once the module is
    // gone.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/service.fdb");
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &database = *dm.IBDatabase;
    service::RegisterServiceScreens();
    jobs::RegisterJobCreation();

    std::vector<double> opening, loading, plain;
    for (int round = 0; round < kRounds; ++round) {
        // The plain load goes first in each round, so the plain and the screen figures are taken
        // in turns and a slow spell of the machine does not fall on one side alone.
        plain.push_back(plainLoad(database));
        QElapsedTimer timer;
        timer.start();
        service::ShowServiceOrdersRequired();
        QCoreApplication::processEvents();
        // Two separate times: opening covers creating the screen and its first events, loading
        // only a further LoadList on the screen that is already open.
        opening.push_back(bench::msSince(timer));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<service::TfrmServiceOrdersRequired *>(w)) {
                timer.restart();
                f->LoadList();
                QCoreApplication::processEvents();
                loading.push_back(bench::msSince(timer));
            }
        // Freeing the screen frees its pop-ups, top-level windows too.
        QList<QPointer<service::TfrmServiceOrdersRequired>> screens;
        // The screens are collected first and deleted in a second loop. Deleting during the walk
        // over the windows would leave freed pop-ups in the list still to be visited.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<service::TfrmServiceOrdersRequired *>(w))
                screens << f;
        for (const auto &f : screens) {
            if (f->tblServiceConfirmations_->recordCount() != kDue)
                qFatal("the screen listed %d due services", f->tblServiceConfirmations_->recordCount());
            delete f.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bench::report("service_orders_open", bench::median(opening), "ms");
    // Opening and loading are both set against the same plain load: 300 ms against 200 ms reports
    // 1.5.
    bench::report("service_orders_open_ratio", bench::median(opening) / bench::median(plain), "x");
    bench::report("service_orders_load", bench::median(loading), "ms");
    bench::report("service_orders_load_ratio", bench::median(loading) / bench::median(plain), "x");
    bench::report("service_orders_plain_load", bench::median(plain), "ms");
    std::vector<double> checkList;
    for (int round = 0; round < kRounds; ++round)
        checkList.push_back(checkListItemsOpen());
    bench::report("checklist_items_open", bench::median(checkList), "ms");
    std::vector<double> guide;
    for (int round = 0; round < kRounds; ++round)
        guide.push_back(guideSlidesOpen());
    bench::report("guide_slides_open", bench::median(guide), "ms");
    // The guide screen has been measured by now, so these extra guides do not weigh on its figure.
    fillInquiry(database);
    std::vector<double> body, plainBody;
    for (int round = 0; round < kRounds; ++round) {
        plainBody.push_back(plainInquiry(database));
        body.push_back(inquiryBody());
    }
    bench::report("inquiry_body", bench::median(body), "ms");
    bench::report("inquiry_body_plain", bench::median(plainBody), "ms");
    bench::report("inquiry_body_ratio", bench::median(body) / bench::median(plainBody), "x");
    locationsPageBench(dm);
    // Only whether the variable is set counts; a value of 0 stops the run here as well. The parts
    // after this point write jobs and packages.
    if (qEnvironmentVariableIsSet("TVN_SERVICE_BENCH_LOAD_ONLY"))
        return 0;

    // The same jobs through the job creation alone, then the services
    // ordered (they are still unordered: the plain jobs stamp nothing).
    const QList<DueService> services = dueServices(database, jobs);
    QElapsedTimer timer;
    timer.start();
    for (const DueService &s : services)
        jobs::MakeServiceJobOrder(QStringLiteral("SERVICE"), s.customer, s.due, QStringLiteral("Planned service: ") + s.asset,
                                  QStringLiteral("Planned visit"), {{s.asset, QStringLiteral("ANNUAL")}}, {});
    const double plainJobs = bench::msSince(timer);

    timer.restart();
    // A fresh number from the generator marks the rows of this run and keeps them apart from other
    // rows in GROUPASSETJOBS.
    const qint64 runId = database.genId(QStringLiteral("SYSUNIQUEID"), 1);
    // The run's rows must be stored before the grouping is called, which is handed only the run's
    // id. Each row has its own transaction, and this time counts in the generation and so in its
    // ratio.
    for (const DueService &s : services)
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("insert into GROUPASSETJOBS (RUNID,SCHEDULEID) values(:RUNID,:SCHEDULEID)"),
                        {{QStringLiteral("RUNID"), runId}, {QStringLiteral("SCHEDULEID"), s.id}}, &t);
        });
    const service::ServiceOrderRun made = service::CreateTemplateJobGrouped(QStringLiteral("SINGLE"), runId);
    const double generating = bench::msSince(timer);
    // SINGLE is expected to give one job per service, so the numbers must match and no failure may
    // be reported; otherwise the time would cover less work than the plain one.
    if (made.Orders.size() != services.size() || !made.Failures.isEmpty())
        qFatal("made %d of %d jobs: %s", int(made.Orders.size()), int(services.size()),
               qPrintable(made.Failures.join(QLatin1Char('|'))));
    std::printf("# %d services ordered one job each\n", int(services.size()));
    bench::report("service_generate", generating, "ms");
    bench::report("service_generate_plain", plainJobs, "ms");
    bench::report("service_generate_ratio", generating / plainJobs, "x");

    // A standalone solution's package of 10,000 guide rows, built and posted
    // to a stub of the API on the loopback that takes it whole.
    constexpr int kSolutionRows = 10000;
    // The chain the package follows: the employee, the settings that name the guide pack, then the
    // pack's content. PACKBENCH therefore has to be the same in both. In the block each guide is
    // inserted before the content row that names it; guide 42 is PACKGUIDE00042 with sequence 420.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        const auto run = [&](const QString &sql) { db::execSql(database, sql, {}, &t); };
        run(QStringLiteral("INSERT INTO RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                           "VALUES ('Pack Field', 'Employee', 'Active')"));
        run(QStringLiteral("INSERT INTO EMPLOYEEMOBILITYSETTINGS (EMPLOYEENAME, GUIDEPACKNAME) VALUES ('Pack Field', 'PACKBENCH')"));
        run(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                           "INSERT INTO MOBILITYGUIDES (GUIDENAME, GUIDEDESCRIPTION) VALUES ('PACKGUIDE' || LPAD(:I, 5, '0'), "
                           "'How to service plant number ' || :I); "
                           "INSERT INTO MOBILITYGUIDEPACKCONTENT (PACKNAME, GUIDEGROUP, GUIDESEQUENCE, GUIDENAME) VALUES "
                           "('PACKBENCH', 'Plant', :I * 10, 'PACKGUIDE' || LPAD(:I, 5, '0')); I = I + 1; END END")
                .arg(kSolutionRows));
    });
    httplib::Server api;
    // Atomic because the handler writes it on a server thread while the main thread reads it.
    std::atomic<size_t> received{0};
    api.Post("/postsolution", [&received](const httplib::Request &req, httplib::Response &res) {
        // Keeps the size of the latest body only, so the line printed at the end tells the last
        // round's package.
        received = req.body.size();
        // The second line of the answer is the code that the caller gets back, which each round
        // compares.
        res.set_content("OK\nBENCHCODE", "text/plain");
    });
    // Binding comes before the thread starts, so the port the system picked is known here. The
    // wait after it makes sure that the server is listening before the first post.
    const int apiPort = api.bind_to_any_port("127.0.0.1");
    std::thread apiThread([&api] { api.listen_after_bind(); });
    while (!api.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Written before the first post, because the package goes to the address held in the settings.
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\HalvernAPIAddress"),
                         QStringLiteral("http://127.0.0.1:%1").arg(apiPort));
    service::SolutionUpload solution{QStringLiteral("BENCH"), QStringLiteral("Pack Field"), QStringLiteral("Bench"),
                                     QStringLiteral("Ten thousand guides"), false, QString()};
    std::vector<double> posting;
    for (int round = 0; round < kRounds; ++round) {
        QString code;
        timer.restart();
        // Building and posting are timed together. The returned code is compared as well, which
        // shows that the answer really came from the stub.
        if (!service::PostSolutionPackage(solution, round + 1, code) || code != QLatin1String("BENCHCODE"))
            qFatal("the package was not taken");
        posting.push_back(bench::msSince(timer));
    }
    // Stopping makes the listening call return, so the join can finish. The thread has to be
    // joined before it goes out of scope, as destroying a joinable std::thread ends the program.
    api.stop();
    apiThread.join();
    std::printf("# package of %d guide rows, %zu bytes\n", kSolutionRows, received.load());
    bench::report("solution_package_post", bench::median(posting), "ms");
    return 0;
}
