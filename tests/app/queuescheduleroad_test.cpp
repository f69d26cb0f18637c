// The queue schedule road through the real windows at 1366x768 on a fresh
// demonstration company: File -> Queue Service -> "Queue Schedule" lists
// the demo's two schedules (the pick lists printed at 07:30 on weekdays,
// the hourly invoice mail switched off); Add, "Email Report" of "Invoice"
// (a name the report lookup knows), a recipient and the criterion
// "Invoice No=1002", every five minutes on Mondays, saved, and the stored
// row read back. Then the program is started as the queue workstation
// beside the desktop on the same company, a stored script run from
// Custom -> Scripts queues the saved schedule through the queue settings'
// server (127.0.0.1:10025, the test SMTP sink), the invoice arrives there
// as a PDF holding "1002", the request is gone and logged "OK" under its
// id, SIGTERM ends the workstation and its session, and File -> Queue
// Service -> "Queue Log" shows the line.
//
// Worked out by hand from the demo's rows: the invoice's own mail texts
// make the subject "Invoice 1002 from Demo Trading Ltd" and the attachment
// "Invoice_1002.pdf"; the schedule's subject "Your invoice" is what the
// script says it queued.
#include "roadtest.h"

#include "../mail/mailtest.h"
#include "../reporting/queueservice.h"

#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/outputhost.h"
#include "reporting/queue/frmoutputschedule.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using reporting::TfrmOutputSchedule;

// Reads the active invoice schedule's settings and queues them as the
// schedule would.
const char *const kQueueScript = R"({Version=1}
var
  Id, Criteria, Recipients, Host, From, Subject, Body: String;
  Port: Integer;
begin
  Id := GetSQLResult('select first 1 SYSUNIQUEID from OUTPUTSCHEDULE where OUTPUTTYPE = ''Email Report'' ' +
    'and OUTPUTNAME = ''Invoice'' and ISACTIVE = 1');
  Criteria := GetSQLResult('select cast(SELECTIONCRITERIA as varchar(500)) from OUTPUTSCHEDULE ' +
    'where SYSUNIQUEID = ' + Id);
  Recipients := GetSQLResult('select cast(EMAILRECIPIENTS as varchar(500)) from OUTPUTSCHEDULE ' +
    'where SYSUNIQUEID = ' + Id);
  Host := GetSQLResult('select EMAILHOST from OUTPUTSCHEDULE where SYSUNIQUEID = ' + Id);
  From := GetSQLResult('select EMAILFROM from OUTPUTSCHEDULE where SYSUNIQUEID = ' + Id);
  Subject := GetSQLResult('select EMAILSUBJECT from OUTPUTSCHEDULE where SYSUNIQUEID = ' + Id);
  Body := GetSQLResult('select cast(coalesce(EMAILBODY, '''') as varchar(2000)) from OUTPUTSCHEDULE ' +
    'where SYSUNIQUEID = ' + Id);
  Port := StrToInt(GetSQLResult('select EMAILPORT from OUTPUTSCHEDULE where SYSUNIQUEID = ' + Id));
  if TarvaneReportAddToEmailQueue('Invoice', Criteria, Recipients, '', Host, From, Subject, Body, '', '', '',
    Port, False) then
    ShowMessage('Queued ' + Subject);
end.)";

class QueueScheduleRoadTest : public demotest::ScreenRoadTest {
protected:
    void TearDown() override
    {
        if (queueService.state() != QProcess::NotRunning) {
            queueService.kill();
            queueService.waitForFinished(5000);
        }
        ScreenRoadTest::TearDown();
    }

    static void onScreen(QWidget *w, const char *shot)
    {
        fitsTheScreen(w);
        picture(w, QStringLiteral("queueschedule-%1").arg(QLatin1String(shot)));
    }
    static void showTab(TfrmOutputSchedule *f, const char *memo)
    {
        auto *tabs = f->component<QTabWidget>(QStringLiteral("pcOutputSettings"));
        QWidget *page = f->component<QWidget>(QLatin1String(memo));
        ASSERT_TRUE(tabs && page);
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i) == page || tabs->widget(i)->isAncestorOf(page))
                tabs->setCurrentIndex(i);
        settle();
    }

    // The sink's mails that were not there before.
    QStringList newMails(const QStringList &before) const
    {
        QStringList added;
        for (const QString &path : mailtest::maildirFiles(servers.maildir))
            if (!before.contains(path))
                added << path;
        return added;
    }

    // The base64 part of the mail attached under that file name, decoded.
    static QByteArray attachment(const QString &mailFile, const QString &name)
    {
        QFile f(mailFile);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QString text = QString::fromUtf8(f.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QRegularExpression header(
            QStringLiteral("filename=\"?%1\"?\n").arg(QRegularExpression::escape(name)));
        const qsizetype named = text.indexOf(header);
        const qsizetype body = named < 0 ? -1 : text.indexOf(QStringLiteral("\n\n"), named);
        const qsizetype end = body < 0 ? -1 : text.indexOf(QStringLiteral("\n--"), body);
        if (end < 0)
            return {};
        return QByteArray::fromBase64(text.mid(body + 2, end - body - 2).toLatin1());
    }

    // The program folder of the queue workstation: the desktop's company
    // and its report layouts.
    void prepareQueueProgram(const reliabilitytest::ProgramFolder &p) const
    {
        QFile ini(p.folder + QStringLiteral("/override.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(QStringLiteral("[DATABASE]\nDatabaseFile=%1\n").arg(company).toUtf8());
        ini.close();
        const QDir layouts(programDir + QStringLiteral("/Reports"));
        QDir().mkpath(p.folder + QStringLiteral("/Reports"));
        for (const QString &layout : layouts.entryList(QDir::Files))
            QFile::copy(layouts.filePath(layout), p.folder + QStringLiteral("/Reports/") + layout);
    }

    // File -> Queue Service -> "Queue Log" opened and its grid read: the
    // headings, then each line, cells joined by "|".
    QStringList queueLogShown()
    {
        QStringList lines;
        onDialog(QStringLiteral("Queue Log"), [&](QWidget *w) {
            fitsTheScreen(w);
            picture(w, QStringLiteral("queueschedule-log"));
            auto *grid = w->findChild<QAbstractItemView *>(QStringLiteral("DBView"));
            ASSERT_TRUE(grid);
            const QAbstractItemModel *m = grid->model();
            QStringList headings;
            for (int c = 0; c < m->columnCount(); ++c)
                headings << m->headerData(c, Qt::Horizontal).toString();
            lines << headings.join(QLatin1Char('|'));
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->data(m->index(r, c)).toString();
                lines << cells.join(QLatin1Char('|'));
            }
        });
        QAction *entry = menuEntry(main->FileMenu, QStringLiteral("acQueueLog"));
        EXPECT_TRUE(entry) << "no menu entry Queue Log";
        if (entry)
            entry->trigger();
        settle();
        EXPECT_TRUE(dialogSeen[QStringLiteral("Queue Log")]);
        return lines;
    }

    mailtest::Servers servers;
    QProcess queueService;
};

TEST_F(QueueScheduleRoadTest, AScheduleAddedOnTheScreenIsMailedByTheQueueWorkstation)
{
    EXPECT_EQ(rows(QStringLiteral("select DEFAULTHOST, DEFAULTPORT from QUEUEMASTER")), QStringLiteral("127.0.0.1|10025"));
    auto *f = openFromMenu<TfrmOutputSchedule>(main->FileMenu, QStringLiteral("acOutputSchedule"),
                                               QStringLiteral("Queue Schedule"));
    ASSERT_TRUE(f);
    settle();
    EXPECT_EQ(f->qryMaster_->recordCount(), 2);
    onScreen(f, "list");

    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    choose(f->component<QComboBox>(QStringLiteral("cbxQueueType")), QStringLiteral("Email Report"));
    settle();
    type(f->component<QWidget>(QStringLiteral("edtOutputName")), QStringLiteral("Invoice"));
    choose(f->component<QComboBox>(QStringLiteral("cbxScheduleType")), QStringLiteral("Interval"));
    settle();
    type(f->component<QWidget>(QStringLiteral("spnInterval")), QStringLiteral("5"));
    auto *monday = f->component<QCheckBox>(QStringLiteral("chbxMONDAY"));
    ASSERT_TRUE(monday);
    monday->setFocus();
    QTest::keyClick(monday, Qt::Key_Space);
    type(f->component<QWidget>(QStringLiteral("edtEmailSubject")), QStringLiteral("Your invoice"));
    showTab(f, "memRecipients");
    type(f->component<QWidget>(QStringLiteral("memRecipients")), QStringLiteral("accounts@harbour-marine.example"),
         false);
    showTab(f, "memSelectionCriteria");
    type(f->component<QWidget>(QStringLiteral("memSelectionCriteria")), QStringLiteral("Invoice No=1002"), false);
    showTab(f, "tsGeneral");
    onScreen(f, "detail");
    const int mark = messageMark();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(shownSince(mark), QString());
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());

    const QString stored = rows(QStringLiteral(
        "select OUTPUTTYPE, OUTPUTNAME, SCHEDULETYPE, INTERVAL, MONDAY, ISACTIVE, EMAILHOST, EMAILPORT, EMAILFROM, "
        "EMAILSUBJECT, EMAILRECIPIENTS, SELECTIONCRITERIA from OUTPUTSCHEDULE where EMAILSUBJECT='Your invoice'"));
    EXPECT_EQ(stored, QStringLiteral("Email Report|Invoice|Interval|5|1|1|127.0.0.1|10025|office@demo-trading.example|"
                                     "Your invoice|accounts@harbour-marine.example|Invoice No=1002"));

    // ---- The queue workstation beside the desktop, on the same company.
    ROAD_STEP(ASSERT_TRUE(mailtest::requireServers(servers)));
    const reliabilitytest::ProgramFolder queueProgram;
    ROAD_STEP(prepareQueueProgram(queueProgram));
    const auto sessions = [this] { return rows(QStringLiteral("select count(*) from USERLOG")).toInt(); };
    const int desktopSessions = sessions();
    ROAD_STEP(ASSERT_TRUE(queuetest::startQueueService(queueProgram, queueService, sessions)));

    // ---- Custom -> Scripts -> the stored script that queues the schedule.
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE, SCRIPTCATEGORY, USERNAME, "
                        "CUSTOMSCRIPT) values ('Queue the invoice mail', 'Standard', 'Demo', 'ALL_USERS', :S)"),
         {{QStringLiteral("S"), QString::fromUtf8(kQueueScript)}});
    core::BuildCustomMenus(false, -1);
    settle();
    const QStringList before = mailtest::maildirFiles(servers.maildir);
    EXPECT_EQ(runFromScriptsMenu(QStringLiteral("Queue the invoice mail")),
              QStringList{QStringLiteral("Queued Your invoice")});

    // ---- The mail in the sink, within a few ticks of the workstation.
    const auto logged = [this] {
        return rows(QStringLiteral("select count(*) from OUTPUTQUEUELOG where OUTPUTNAME = 'Invoice'")).toInt();
    };
    QElapsedTimer clock;
    clock.start();
    while ((newMails(before).isEmpty() || logged() == 0) && clock.elapsed() < 30000
           && queueService.state() == QProcess::Running)
        QTest::qWait(100);
    const QStringList mails = newMails(before);
    ASSERT_EQ(mails.size(), 1) << queueService.readAll().toStdString();
    QFile mail(mails.first());
    ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
    const QString message = QString::fromUtf8(mail.readAll());
    mail.close();
    EXPECT_TRUE(message.contains(QStringLiteral("To: accounts@harbour-marine.example")))
        << message.left(1000).toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Subject: Invoice 1002 from Demo Trading Ltd")))
        << message.left(1000).toStdString();
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/mailed.pdf");
    {
        QFile out(pdf);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(attachment(mails.first(), QStringLiteral("Invoice_1002.pdf")));
    }
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("1002"))) << pdfText(pdf).toStdString();
    QFile::remove(mails.first());

    // The request is gone, logged once "OK" under its id, its PDF removed.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from OUTPUTQUEUE where OUTPUTNAME = 'Invoice'")),
              QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("select OUTPUTTYPE, STATUSMESSAGE from OUTPUTQUEUELOG where OUTPUTNAME = 'Invoice'")),
              QStringLiteral("Email Report|OK"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from OUTPUTQUEUELOG where QUEUEDID is null")), QStringLiteral("0"));
    const QStringList leftBehind = QDir(queueProgram.folder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    EXPECT_EQ(leftBehind, QStringList());

    // ---- SIGTERM ends the workstation in order: its session is gone.
    ROAD_STEP(queuetest::terminateQueueService(queueService));
    EXPECT_EQ(sessions(), desktopSessions);

    // ---- File -> Queue Service -> "Queue Log": the request's line, "OK".
    const QStringList logLines = queueLogShown();
    ASSERT_FALSE(logLines.isEmpty());
    EXPECT_TRUE(logLines.first().startsWith(QStringLiteral("Name|Type|Status|Date Time")))
        << logLines.first().toStdString();
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const QString &line) {
        return line.startsWith(QStringLiteral("Invoice|Email Report|OK|"));
    })) << logLines.join(QStringLiteral("; ")).toStdString();

    // Back on the list: the new schedule after the demo's two.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(f->qryMaster_->recordCount(), 3);
    onScreen(f, "list-after");

    // ---- The demo's "Morning pick lists" as the workstation works it when
    // it is due: the pick list of the planned delivery printed (here to the
    // PDF printer) and logged "OK".
    const QString pickLists = rows(QStringLiteral("select SYSUNIQUEID from OUTPUTSCHEDULE where "
                                                  "EMAILSUBJECT = 'Morning pick lists'"));
    core::run().QueueServiceMode = true;
    core::dmModule()->QueueAttemptLimit = 5;
    EXPECT_TRUE(core::outputHost().QueueScheduledOutput(pickLists));
    const QString pickListId =
        rows(QStringLiteral("select max(SYSUNIQUEID) from OUTPUTQUEUE where OUTPUTNAME = 'Pick List'"));
    core::outputHost().ProcessOutputQueue();
    core::run().QueueServiceMode = false;
    EXPECT_EQ(rows(QStringLiteral("select STATUSMESSAGE from OUTPUTQUEUELOG where QUEUEDID = :Q"),
                   {{QStringLiteral("Q"), pickListId}}),
              QStringLiteral("OK"));
    const QString printed = pdfText(printedPdf);
    EXPECT_TRUE(printed.contains(QRegularExpression(QStringLiteral("Delivery No\\s+1\\b")))) << printed.toStdString();
}

} // namespace
