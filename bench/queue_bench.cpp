// The output queue as the queue workstation works it, against the test SMTP
// sink of scripts/test-servers.sh:
//  - 1,000 "Email Report" requests of a one-page invoice worked off in passes,
//    beside the same 1,000 exports and mails done directly (the ratio);
//  - an idle queue instance over 60 seconds of report-timer ticks: the CPU
//    it takes and the statements a tick runs;
//  - a request committed by another attachment: the time until its mail is
//    at the sink (median of five), with the report timer running.
//
// Needs the servers' settings (eval "$(bash scripts/test-servers.sh env)");
// holds the mail tests' lock while it empties and fills the test mailbox.

#include "benchsupport.h"
#include "../tests/support/mailserverslock.h"
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/report/layout.h"
#include "platform/settings/settings.h"
#include "reporting/emailroutines.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/queue/outputqueue.h"
#include "reporting/reportingservices.h"
#include "reporting/runner/repinfo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <sys/resource.h>

using namespace report;

namespace {

constexpr int kInvoices = 1000;

// Empty when the variable is not set. benchMain checks that before the mailbox functions build any
// path from it.
QString maildir()
{
    return qEnvironmentVariable("TVN_TEST_MAILDIR");
}

// In a Maildir new mail arrives in "new" and moves to "cur" once a reader has seen it, so both are
// counted. A folder that does not exist counts as 0.
int mailboxCount()
{
    int n = 0;
    for (const char *sub : {"new", "cur"})
        n += int(QDir(maildir() + QLatin1Char('/') + QLatin1String(sub)).entryList(QDir::Files).size());
    return n;
}

// Deletes for good whatever mail is in the two folders, so it may run only while the mail servers'
// lock is held.
void emptyMailbox()
{
    for (const char *sub : {"new", "cur"})
        for (const QFileInfo &fi : QDir(maildir() + QLatin1Char('/') + QLatin1String(sub)).entryInfoList(QDir::Files))
            QFile::remove(fi.absoluteFilePath());
}

// One page: the invoice's number and customer.
Layout invoiceLayout()
{
    // The name MD_ ties the parts together: the band runs over that data set, and the text's
    // bracketed fields take their values from it. An invoice gives one row, hence one line on one
    // page.
    ReportObject text;
    text.name = QStringLiteral("MDText");
    text.width = 150;
    text.height = 5;
    text.text = QStringLiteral("Invoice [MD_.INVOICENUMBER] for [MD_.CUSTOMER]");
    DataBand master;
    master.dataSet = QStringLiteral("MD_");
    master.band.name = QStringLiteral("MDBand");
    master.band.height = 5;
    master.band.objects.append(text);
    ReportPage page;
    page.name = QStringLiteral("Page1");
    page.dataBands.append(master);
    Layout layout;
    layout.name = QStringLiteral("Invoice");
    layout.pages.append(page);
    return layout;
}

// User and system time of the whole process, all threads together. The microseconds are summed
// before scaling, so 0.7 s and 0.6 s simply add 1.3 and need no carry. Only the difference of two
// calls is of use.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    // Registered before any database work, so that decimal values can travel in QVariants from the
    // start.
    db::Decimal::registerMetaType();
    QFile credentials(qEnvironmentVariable("TVN_TEST_MAILCREDENTIALS_FILE"));
    // Takes the port from a "host:port" value. An unset variable or a port that is not a number
    // gives 0, which the test below treats as no server.
    const int smtp = qEnvironmentVariable("TVN_TEST_SMTP").section(QLatin1Char(':'), 1).toInt();
    // Leaves before anything is created or deleted when the mailbox, the port or the credentials
    // are missing.
    if (maildir().isEmpty() || !smtp || !credentials.open(QIODevice::ReadOnly)) {
        qWarning("no mail test servers: export what scripts/test-servers.sh env prints");
        return 1;
    }
    // The mailbox is every test run's: no mail test empties it meanwhile.
    const testsupport::MailServersLock lock = testsupport::lockMailServers();
    // The first line of the file is the user, the second the password. A missing line gives an
    // empty string and no error.
    const QStringList lines = QString::fromUtf8(credentials.readAll()).split(QLatin1Char('\n'));
    const QString user = lines.value(0).trimmed(), password = lines.value(1).trimmed();

    QTemporaryDir dir;
    // The benchmark's own machine settings: the sink's certificate, a key.
    settings::setHiveFile(settings::Hive::LocalMachine, dir.filePath(QStringLiteral("config/machine.ini")));
    // Both hives must point into the temporary directory before the first value is written, or the
    // write would land in the settings of the machine itself.
    settings::setHiveFile(settings::Hive::CurrentUser, dir.filePath(QStringLiteral("config/user.ini")));
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MailCAFile"),
                         qEnvironmentVariable("TVN_TEST_CAFILE"));
    // The cipher has to be in place before EncryptString. The encrypted form goes into the queue's
    // rows, while the direct mails are given the plain password.
    core::useProgramCipher();
    const QString stored = core::EncryptString(password, 0);

    const QString company = dir.filePath(QStringLiteral("company.fdb"));
    bench::makeItemsCompany(company, 1);
    core::TdmModule dm;
    bench::attachModule(dm, company);
    core::installOutputHost(&reporting::outputHost());
    // A reference to the program's shared state, so these settings hold for the direct runs as
    // well as the queue. AppPath and ReportsPath end in a slash because file names are simply
    // appended to them.
    core::RunState &run = core::run();
    run.AppPath = dir.path() + QLatin1Char('/');
    run.ReportsPath = dir.path() + QStringLiteral("/Reports/");
    run.IsAdministrator = true;
    run.QueueServiceMode = true;
    dm.QueueAttemptLimit = 5;
    // The directory must exist before the layout is saved there. The file name is the one the
    // OUTPUTMASTER row below gives as OUTPUTFILENAME.
    QDir().mkpath(run.ReportsPath);
    invoiceLayout().saveToFile(run.ReportsPath + QStringLiteral("Invoice.fr3"));

    db::Database &database = *dm.IBDatabase;
    // The invoices and the output's definition are committed together, before either way of
    // sending runs. The remainder of 50 spreads the invoices over customers C0 to C49, 20 for
    // each.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        for (int n = 1; n <= kInvoices; ++n)
            db::execSql(database,
                        QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values (:N, :C)"),
                        {{QStringLiteral("N"), QString::number(n)}, {QStringLiteral("C"), QStringLiteral("C%1").arg(n % 50)}},
                        &t);
        // The criterion has the label "Invoice No" and the parameter SCREENPARAM. The queued
        // requests name the label ("Invoice No=17"), the direct runs the parameter
        // ("SCREENPARAM;17"), and both pick one invoice.
        db::execSql(database,
                    QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, MASTERSQL, "
                                   "SELECTIONCRITERIA, SELECTIONEDITTYPES, OUTPUTFILENAME) values ('Invoice', 0, "
                                   "'System', 'select INVOICENUMBER, CUSTOMER from SALESINVOICEHEADER', :C, '2001', "
                                   "'Invoice.fr3')"),
                    {{QStringLiteral("C"), QStringLiteral("\"Invoice No;SALESINVOICEHEADER.INVOICENUMBER = :SCREENPARAM\"")}},
                    &t);
    });
    // Commits one request by itself. The database is an argument, so that the last part can queue
    // through its second attachment. The user, password and port are captured by reference and
    // must outlive the lambda.
    auto queueInvoice = [&](db::Database &on, int n) {
        db::runInOwnTransaction(on, [&](db::Transaction &t) {
            db::execSql(on,
                        QStringLiteral("insert into OUTPUTQUEUE (OUTPUTNAME, OUTPUTTYPE, SELECTIONCRITERIA, "
                                       "EMAILRECIPIENTS, EMAILHOST, EMAILFROM, EMAILSUBJECT, EMAILBODY, EMAILUSER, "
                                       "EMAILPASS, EMAILPORT, EMAILUSESSL) values ('Invoice', 'Email Report', :CR, "
                                       "'accounts@c100.test', '127.0.0.1', 'reports@tarvane.test', :S, 'Attached', "
                                       ":U, :P, :PORT, 1)"),
                        {{QStringLiteral("CR"), QStringLiteral("Invoice No=%1").arg(n)},
                         {QStringLiteral("S"), QStringLiteral("Invoice %1").arg(n)},
                         {QStringLiteral("U"), user},
                         {QStringLiteral("P"), stored},
                         {QStringLiteral("PORT"), smtp}},
                        &t);
        });
    };

    // 1. The same mails directly: an export, then the send, per invoice.
    emptyMailbox();
    QElapsedTimer t;
    t.start();
    const QString pdf = run.AppPath + QStringLiteral("Invoice.pdf");
    for (int n = 1; n <= kInvoices; ++n) {
        // The output is looked up anew for each invoice, so that cost is part of the direct time
        // too.
        core::OutputRunArgs a = core::OutputByName(QStringLiteral("Invoice"), 0);
        a.DeviceIndex = 3;
        // With this marker as the address, the run only writes its PDF, to the path given in
        // CCAddress. The mail is a separate step below.
        a.EmailAddress = reporting::kExportOnly;
        a.CCAddress = pdf;
        a.ConditionValues = QStringLiteral("SCREENPARAM;%1").arg(n);
        reporting::RunOutputByName(a);
        reporting::SendEmailViaSmtp(QStringLiteral("127.0.0.1"), QStringLiteral("reports@tarvane.test"),
                                    QStringLiteral("accounts@c100.test"), QStringLiteral("Invoice %1").arg(n),
                                    QStringLiteral("Attached"), pdf, QString(), QString(), user, password, smtp, true,
                                    QString(), false);
        // All invoices use the same path, so the file is removed after each mail. A failed export
        // then cannot send the previous invoice's PDF again.
        QFile::remove(pdf);
    }
    const double direct = double(t.elapsed()) / 1000.0;
    // Counted now, because the mailbox is emptied before the queue's turn.
    const int directMails = mailboxCount();

    // The queue: the requests committed, then passes until none is left.
    emptyMailbox();
    // Queued before the clock restarts, so the ratio compares the working off alone and not the
    // inserting of the requests.
    for (int n = 1; n <= kInvoices; ++n)
        queueInvoice(database, n);
    t.restart();
    int passes = 0;
    // The limit of 10 passes ends the loop when requests stay in the queue, for instance because
    // their mails fail. The mail count noted below then shows how many arrived.
    while (db::selectValue(database, QStringLiteral("select count(*) from OUTPUTQUEUE")).toInt() > 0 && passes < 10) {
        reporting::ProcessOutputQueue();
        ++passes;
    }
    const double queued = double(t.elapsed()) / 1000.0;
    bench::note("direct_mails", directMails, "mails at the sink");
    bench::note("queue_mails", mailboxCount(), "mails at the sink");
    bench::note("queue_passes", passes, "passes");
    bench::note("direct_s", direct, "seconds");
    bench::note("queue_s", queued, "seconds");
    // The queue's time over the direct time, so 66 s against 60 s would give 1.1.
    bench::report("queue_email_report_ratio", queued / direct, "x");
    emptyMailbox();
    db::runInOwnTransaction(database, [&](db::Transaction &tr) {
        db::execSql(database, QStringLiteral("delete from OUTPUTQUEUELOG"), {}, &tr);
    });

    // 2. Idle: 60 seconds of report-timer ticks over an empty queue.
    QObject::connect(dm.ReportTimer, &QTimer::timeout, &dm, &core::TdmModule::ReportTimerTimer, Qt::UniqueConnection);
    dm.ReportTimer->start(5000);
    // Both readings are taken just before the wait, so that the differences leave out all the
    // mailing above.
    const quint64 statementsBefore = database.statementCounts().executed;
    const double cpuBefore = cpuSeconds();
    t.restart();
    // qWait keeps the event loop turning, which the timer needs in order to fire. A plain sleep
    // would hold back every tick.
    QTest::qWait(60000);
    const double wall = double(t.elapsed()) / 1000.0;
    const double cpu = cpuSeconds() - cpuBefore;
    // Worked out from the 5,000 ms interval and not counted: 60 s make 12 ticks. The 5.0 has to
    // follow any change of that interval.
    const double ticks = wall / 5.0;
    // A share of one processor: 0.6 s of CPU time over 60 s is 1 %.
    bench::report("cpu_idle_pct", cpu / wall * 100.0, "%");
    bench::report("idle_statements_per_tick", double(database.statementCounts().executed - statementsBefore) / ticks,
                  "statements");

    // 3. A request committed by another attachment, picked up by the timer.
    db::Database other;
    // A second connection to the same file, so the request is committed outside the attachment
    // that works the queue.
    other.setDatabaseName(company);
    other.setParams({QStringLiteral("user_name=SYSDBA")});
    other.open();
    std::vector<double> pickups;
    for (int round = 1; round <= 5; ++round) {
        // The wait below ends at the first mail found, so one left from the round before would end
        // it at once.
        emptyMailbox();
        queueInvoice(other, round);
        QElapsedTimer clock;
        clock.start();
        // Looks every 10 ms, which limits how fine the figure can be, and lets the report timer
        // fire meanwhile. If no mail comes, the round gives up after 30 s and about 30,000 ms
        // enters the median.
        while (mailboxCount() == 0 && clock.elapsed() < 30000)
            QTest::qWait(10);
        pickups.push_back(double(clock.elapsed()));
        // The next request comes at another moment of the timer's period.
        QTest::qWait(700 * round);
    }
    bench::report("queue_pickup_ms", bench::median(pickups), "ms");
    // Stopped first, so that no tick can start a pass once the output host is removed and the
    // database closed.
    dm.ReportTimer->stop();
    other.close();
    emptyMailbox();
    core::installOutputHost(nullptr);
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
