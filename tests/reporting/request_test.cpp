// The report request made from a run record: destinations, layouts,
// refusals, and the exported entry for other programs.
#include "reportingtest.h"

#include "core/startup.h"
#include "core/systemsettings.h"
#include "core/webservices.h"
#include "reporting/runner/reportrunner.h"
#include "reporting/runner/tarvanereport.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace reporting;

// C linkage lets this resolve to a function built as C. It is called with a device index, hands
// its request on through the exported entry, and answers 0 when that worked.
extern "C" int32_t tvRunReportFromC(int32_t deviceIndex);

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace requesttestdetail {

// The base fixture records requests instead of running them, so these tests judge the request
// alone and no report is made. It also starts without printers, which is why a test of device 1 or
// 2 first fills printers.
class RequestTest : public reportingtest::ReportingTest {
protected:
    // Fills the fields that must travel into the request, with a different value for each address,
    // so that a mix-up shows. UserReport, QueueUser and LayoutID keep their defaults; tests that
    // need them set them on their copy.
    TReporterInfo info(int device) const
    {
        TReporterInfo i;
        i.ReportName = QStringLiteral("S.fr3");
        i.OutputName = QStringLiteral("Statement");
        i.DeviceIndex = device;
        i.EmailAddress = QStringLiteral("a@example.com");
        i.CCAddress = QStringLiteral("c@example.com");
        i.BCCAddress = QStringLiteral("b@example.com");
        i.Copies = 2;
        i.PrinterName = QStringLiteral("Default");
        i.CustomVars = {QStringLiteral("Preview;{Boolean};Yes")};
        i.Conditions = {QStringLiteral("Customer;CUSTOMER = :SCREENPARAM"), QStringLiteral("From;D >= :FROM")};
        i.ParamInfo = {QStringLiteral("1015"), QStringLiteral("2002")};
        i.PrintWithKeyValue = QStringLiteral("ST42");
        return i;
    }

    // One run; the request RunReport was handed (fails when none).
    TRepInfo run(const TReporterInfo &i, const QString &layout, bool design = false)
    {
        // The recorder only appends, so without this the count below would include earlier runs.
        requests.clear();
        RunReportFromReporterInfo(i, nullptr, nullptr, layout, design, false, QString(), QString());
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function with a result. When nothing was recorded the caller gets a default request and
        // its own checks fail, with no read past the end of the list.
        EXPECT_EQ(requests.size(), 1);
        return requests.isEmpty() ? TRepInfo{} : requests.constFirst();
    }

    // Creates the folder as well as the file. The content is never parsed in these tests, since
    // requests are recorded and not run; only the file's presence at the path matters.
    QString writeLayout(const QString &path) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<layout/>");
        return path;
    }
};

} // namespace requesttestdetail
using namespace requesttestdetail;

TEST_F(RequestTest, DestinationsSettleTheRequest)
{
    // The export name is this directory, the layout's base name and the type's extension, so
    // "S.fr3" with "PDF" gives "S.pdf" there. The plain joining relies on the directory ending in
    // a separator.
    const QString temp = core::GetTempDirectory();
    TRepInfo r = run(info(3), QStringLiteral("S.fr3"));
    EXPECT_TRUE(r.Email);
    EXPECT_EQ(r.ExportType, QStringLiteral("PDF"));
    EXPECT_EQ(r.ExportFileName, temp + QStringLiteral("S.pdf"));
    EXPECT_TRUE(r.HidePrintDialog);
    EXPECT_EQ(r.DeviceIndex, 3);
    EXPECT_EQ(r.EmailTo, QStringLiteral("a@example.com"));
    EXPECT_EQ(r.CCEmailTo, QStringLiteral("c@example.com"));
    EXPECT_EQ(r.BCCEmailTo, QStringLiteral("b@example.com"));
    EXPECT_EQ(r.VarList, QStringLiteral("Preview;{Boolean};Yes"));
    // List fields become one text with a line feed between entries and none after the last.
    EXPECT_EQ(r.Conditions, QStringLiteral("Customer;CUSTOMER = :SCREENPARAM\nFrom;D >= :FROM"));
    EXPECT_EQ(r.ParamInfo, QStringLiteral("1015\n2002"));
    EXPECT_EQ(r.Copies, 2);
    EXPECT_EQ(r.PrinterName, QStringLiteral("Default"));
    EXPECT_EQ(r.PrintWithKeyValue, QStringLiteral("ST42"));
    EXPECT_FALSE(r.Editor);

    // Devices 3 and 4 both mail the PDF; they differ in the print dialog flag, hidden for 3 and
    // not for 4.
    r = run(info(4), QStringLiteral("S.fr3"));
    EXPECT_TRUE(r.Email);
    EXPECT_FALSE(r.HidePrintDialog);
    EXPECT_EQ(r.ExportFileName, temp + QStringLiteral("S.pdf"));

    // The screen: the e-mail fields of the last run are undone, the print
    // dialog flag keeps its value.
    for (int device : {5, 9, -1}) {
        SCOPED_TRACE(device);
        // Device 4 ran last and left HidePrintDialog false, which is why false is expected for all
        // three. A run of device 2 or 3 placed before this loop would turn it true. The indexes 9
        // and -1 are passed through unchanged and treated like the screen.
        r = run(info(device), QStringLiteral("S.fr3"));
        EXPECT_EQ(r.DeviceIndex, device);
        EXPECT_FALSE(r.Email);
        EXPECT_FALSE(r.NoPreview);
        EXPECT_TRUE(r.ExportType.isEmpty());
        EXPECT_TRUE(r.ExportFileName.isEmpty());
        EXPECT_FALSE(r.HidePrintDialog);
    }
    r = run(info(9), QStringLiteral("S.fr3"));
    TRepInfo five = run(info(5), QStringLiteral("S.fr3"));
    // Levels out the one permitted difference, so the comparison covers all that equality looks at
    // in the two requests.
    five.DeviceIndex = 9;
    EXPECT_EQ(five, r);

    // Printing is refused while the list is empty. The printer source reads this member at each
    // call, so assigning it is enough.
    printers = {QStringLiteral("Office")};
    r = run(info(1), QStringLiteral("S.fr3"));
    EXPECT_TRUE(r.NoPreview);
    EXPECT_FALSE(r.HidePrintDialog);
    r = run(info(2), QStringLiteral("S.fr3"));
    EXPECT_TRUE(r.NoPreview);
    EXPECT_TRUE(r.HidePrintDialog);
    // The field no step names keeps the last run's value.
    EXPECT_TRUE(run(info(5), QStringLiteral("S.fr3")).HidePrintDialog);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(RequestTest, LayoutPairsAndFolders)
{
    const QString dir = testsupport::scratchDir();
    writeLayout(dir + QStringLiteral("/A.fr3"));
    writeLayout(dir + QStringLiteral("/B.fr3"));
    // Two layouts joined by a semicolon: the first serves paper, the second e-mail. Device 4
    // therefore takes B.fr3 and exports to B.pdf, while device 2 takes A.fr3.
    const QString pair = dir + QStringLiteral("/A.fr3;") + dir + QStringLiteral("/B.fr3");
    printers = {QStringLiteral("Office")};
    EXPECT_EQ(run(info(4), pair).FileName, dir + QStringLiteral("/B.fr3"));
    EXPECT_EQ(run(info(4), pair).ExportFileName, core::GetTempDirectory() + QStringLiteral("B.pdf"));
    EXPECT_EQ(run(info(2), pair).FileName, dir + QStringLiteral("/A.fr3"));

    const QString reports = core::GetReportsDirectory();
    // Copies are looked for from the most particular place to the most general: the user's folder,
    // the company's, then the reports folder. The test adds files in the opposite order, so that
    // each new file has to win over what was found before; writing the user's copy first would
    // hide the other two steps.
    const QString userCopy = reports + QStringLiteral("DEMO/CLERK/S.fr3");
    TReporterInfo user = info(5);
    user.UserReport = true;
    // No copy anywhere: the reports folder; the company folder now exists.
    EXPECT_EQ(run(user, QStringLiteral("S.fr3")).FileName, reports + QStringLiteral("S.fr3"));
    // The folder was made by the run just above, not by the test.
    EXPECT_TRUE(QFileInfo(reports + QStringLiteral("DEMO")).isDir());
    writeLayout(reports + QStringLiteral("DEMO/S.fr3"));
    EXPECT_EQ(run(user, QStringLiteral("S.fr3")).FileName, reports + QStringLiteral("DEMO/S.fr3"));
    writeLayout(userCopy);
    EXPECT_EQ(run(user, QStringLiteral("S.fr3")).FileName, userCopy);
    // The user's copy serves a system layout too, named with or without a
    // folder.
    EXPECT_EQ(run(info(5), QStringLiteral("S.fr3")).FileName, userCopy);
    EXPECT_EQ(run(info(5), dir + QStringLiteral("/S.fr3")).FileName, userCopy);
    // CLERK has no copy of A.fr3, so the path given stays. T.fr3 has no copy either and names no
    // folder, so it falls to the reports folder, without a check that it exists there.
    EXPECT_EQ(run(info(5), dir + QStringLiteral("/A.fr3")).FileName, dir + QStringLiteral("/A.fr3"));
    EXPECT_EQ(run(info(5), QStringLiteral("T.fr3")).FileName, reports + QStringLiteral("T.fr3"));
    // The queue's user, when it names one.
    user.QueueUser = QStringLiteral("NIGHT");
    // NIGHT has no folder of its own, so the company's copy is used, although CLERK is signed in
    // and has one.
    EXPECT_EQ(run(user, QStringLiteral("S.fr3")).FileName, reports + QStringLiteral("DEMO/S.fr3"));
}

TEST_F(RequestTest, AUserLayoutOpenedForDesignPointsIntoTheCompanyFolder)
{
    const QString reports = core::GetReportsDirectory();
    TReporterInfo user = info(3);
    user.UserReport = true;
    // Without this precondition the folder check at the end would prove nothing about the run.
    ASSERT_FALSE(QFileInfo(reports + QStringLiteral("DEMO")).exists());
    const TRepInfo r = run(user, QStringLiteral("S.fr3"), true);
    // No such file exists yet. A plain run would fall back to the reports folder here, but design
    // keeps the company path, so that saving does not touch the general layout.
    EXPECT_EQ(r.FileName, reports + QStringLiteral("DEMO/S.fr3"));
    EXPECT_TRUE(r.Editor);
    EXPECT_TRUE(QFileInfo(reports + QStringLiteral("DEMO")).isDir());
    // Design settles no destination.
    EXPECT_FALSE(r.Email);
    EXPECT_FALSE(r.HidePrintDialog);
}

TEST_F(RequestTest, StoredLayoutsSplitWithoutAnExistenceTestAndTheUsersOwnWins)
{
    core::run().ReportsInDatabase = true;
    TReporterInfo i = info(3);
    // The run record and the layout argument carry different ids, so each expectation shows which
    // of the two was used.
    i.LayoutID = QStringLiteral("record-id");
    TRepInfo r = run(i, QStringLiteral("id1;id2"));
    EXPECT_EQ(r.LayoutID, QStringLiteral("id2"));
    EXPECT_TRUE(r.FileName.isEmpty());
    // With no file name to go by, the chosen id becomes the base name of the export.
    EXPECT_EQ(r.ExportFileName, core::GetTempDirectory() + QStringLiteral("id2.pdf"));
    EXPECT_EQ(run(info(5), QStringLiteral("id1;id2")).LayoutID, QStringLiteral("id1"));
    // A blank layout leaves the run record's.
    EXPECT_EQ(run(i, QString()).LayoutID, QStringLiteral("record-id"));
    // Design keeps the run record's.
    EXPECT_EQ(run(i, QStringLiteral("id1;id2"), true).LayoutID, QStringLiteral("record-id"));

    // The expectations above need this row to be absent: from here on CLERK's own layout for
    // "Statement" wins over the pair. The output name must match the one info() sets.
    exec(QStringLiteral("insert into USERLAYOUTS (USERNAME, OUTPUTNAME, LAYOUTID) values ('CLERK', 'Statement', 'mine')"));
    EXPECT_EQ(GetUserLayoutID(QStringLiteral("Statement"), QStringLiteral("CLERK")), QStringLiteral("mine"));
    EXPECT_TRUE(GetUserLayoutID(QStringLiteral("Statement"), QStringLiteral("OTHER")).isEmpty());
    EXPECT_EQ(run(i, QStringLiteral("id1;id2")).LayoutID, QStringLiteral("mine"));
    // A blank QueueUser is the signed-in user; a named one is that user.
    i.QueueUser = QStringLiteral("   ");
    EXPECT_EQ(run(i, QStringLiteral("id1;id2")).LayoutID, QStringLiteral("mine"));
    i.QueueUser = QStringLiteral("NIGHT");
    // NIGHT has no row in USERLAYOUTS, so the pair decides again, and device 3 takes its second
    // id.
    EXPECT_EQ(run(i, QStringLiteral("id1;id2")).LayoutID, QStringLiteral("id2"));
}

TEST_F(RequestTest, RunsThatCannotGoOnAreRefused)
{
    // No printer: a print run is refused, an export-only run goes on.
    RunReportFromReporterInfo(info(2), nullptr, nullptr, QStringLiteral("S.fr3"), false, false, {}, {});
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{kNoPrinter});
    ui::clearShownMessages();
    TReporterInfo exportOnly = info(3);
    exportOnly.EmailAddress = kExportOnly;
    EXPECT_EQ(run(exportOnly, QStringLiteral("S.fr3")).EmailTo, kExportOnly);
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // Unattended, "ask" is never asked.
    core::run().QueueServiceMode = true;
    requests.clear();
    // Device 0 is the one that asks. In queue mode the run ends with a line in WarningList instead
    // of a dialog or a message.
    RunReportFromReporterInfo(info(0), nullptr, nullptr, QStringLiteral("S.fr3"), false, false, {}, {});
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    // ASSERT, because last() must not be called on an empty list.
    ASSERT_FALSE(core::dmModule()->WarningList.isEmpty());
    EXPECT_TRUE(core::dmModule()->WarningList.last().startsWith(QStringLiteral("Warning: ")));
    core::run().QueueServiceMode = false;

    // The script editor's local web server, while it is active.
    printers = {QStringLiteral("Office")};
    core::run().ScriptEditorWebServerStarted = true;
    // The started flag alone does not stop a run; the refusal needs the web services to be active
    // too.
    EXPECT_EQ(run(info(5), QStringLiteral("S.fr3")).DeviceIndex, 5);
    core::dmModule()->WebServices->setActive(true);
    requests.clear();
    // Four devices, each run plainly and for design, give the eight messages expected below. The
    // printer set above keeps device 2 from being refused for another reason.
    for (int device : {0, 2, 3, 5}) {
        RunReportFromReporterInfo(info(device), nullptr, nullptr, QStringLiteral("S.fr3"), false, false, {}, {});
        RunReportFromReporterInfo(info(device), nullptr, nullptr, QStringLiteral("S.fr3"), true, false, {}, {});
    }
    core::dmModule()->WebServices->setActive(false);
    core::run().ScriptEditorWebServerStarted = false;
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(messageTexts(), QStringList(8, kStopLocalWebServer));
}

TEST_F(RequestTest, AskingTheDestination)
{
    const QString dir = testsupport::scratchDir();
    writeLayout(dir + QStringLiteral("/A.fr3"));
    writeLayout(dir + QStringLiteral("/B.fr3"));
    const QString pair = dir + QStringLiteral("/A.fr3;") + dir + QStringLiteral("/B.fr3");
    TReporterInfo ask = info(0);
    ask.PrintOptionsMsg = QStringLiteral("Two copies");

    // The answer has to be armed before the run, because the call does not return until the dialog
    // is closed.
    whenModal([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btnEmail"))->click(); });
    TRepInfo r = run(ask, pair);
    // The choice replaces the 0 asked with, and only then is the pair split: e-mail gives device 4
    // and so B.fr3, print gives device 1 and A.fr3.
    EXPECT_EQ(r.DeviceIndex, 4);
    EXPECT_TRUE(r.Email);
    EXPECT_FALSE(r.HidePrintDialog);
    EXPECT_EQ(r.FileName, dir + QStringLiteral("/B.fr3"));
    EXPECT_EQ(r.ExportFileName, core::GetTempDirectory() + QStringLiteral("B.pdf"));

    // "Print" without a printer is refused after the choice.
    whenModal([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btnPrint"))->click(); });
    // Drops the request of the e-mail run, so that an empty list speaks for this run alone.
    requests.clear();
    RunReportFromReporterInfo(ask, nullptr, nullptr, pair, false, false, {}, {});
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{kNoPrinter});

    printers = {QStringLiteral("Office")};
    whenModal([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btnPrint"))->click(); });
    r = run(ask, pair);
    EXPECT_EQ(r.DeviceIndex, 1);
    EXPECT_TRUE(r.NoPreview);
    EXPECT_FALSE(r.HidePrintDialog);
    EXPECT_FALSE(r.Email);
    EXPECT_EQ(r.FileName, dir + QStringLiteral("/A.fr3"));

    whenModal([](QDialog *d) { d->findChild<QPushButton *>(QStringLiteral("btnScreen"))->click(); });
    EXPECT_EQ(run(ask, pair).DeviceIndex, 0);

    // Closing the dialog without a choice drops the run altogether.
    whenModal([](QDialog *d) { d->reject(); });
    requests.clear();
    RunReportFromReporterInfo(ask, nullptr, nullptr, pair, false, false, {}, {});
    EXPECT_TRUE(requests.isEmpty());
}

TEST_F(RequestTest, WithoutARecorderTheRunnerRunsAndShowsThePreview)
{
    // Taking the recorder away lets RunReport do the real work. The dialog must be accepted, or
    // the call would not return.
    setRunReportEntry({});
    bool shown = false;
    whenModal([&](QDialog *d) {
        shown = d->objectName() == QLatin1String("ReportPreviewDialog");
        d->accept();
    });
    RunReport(TRepInfo{});
    EXPECT_TRUE(shown);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(RequestTest, TheExportedEntryHandsOnTheSameRequest)
{
    // The in-process request with the values the C program fills.
    TRepInfo expected;
    expected.CurrentRec = true;
    expected.FileName = QStringLiteral("/srv/Reports/Statement.fr3");
    expected.DoExport = true;
    expected.ExportType = QStringLiteral("PDF");
    // The umlaut checks that text passes through the C record's strings undamaged.
    expected.ExportFileName = QStringLiteral("/tmp/Stätement.pdf");
    expected.Email = true;
    expected.EmailTo = QStringLiteral("EXPORTREPORT");
    expected.CCEmailTo = QStringLiteral("/tmp/out.pdf");
    expected.PList = QStringLiteral("\"Customer;Quay Cafe\"");
    expected.Archive = true;
    expected.ArchiveFolder = QStringLiteral("Statements");
    expected.ArchiveRef = QStringLiteral("ST-[CUSTOMER]");
    // Slot 0 and slot 29 are filled, so a copy that stops early or shifts by one is noticed.
    expected.CustomVarValues[0] = QStringLiteral("first");
    expected.CustomVarValues[29] = QStringLiteral("last");
    expected.VarList = QStringLiteral("Preview;{Boolean};Yes");
    expected.DeviceIndex = 3;
    expected.HidePrintDialog = true;
    expected.ReportName = QStringLiteral("Statement");
    expected.OutputName = QStringLiteral("Statement");
    expected.Copies = 2;
    expected.PrinterName = QStringLiteral("Default");
    expected.PrintWithKeyValue = QStringLiteral("42");
    expected.ScriptName = QStringLiteral("Before Statement");
    expected.Conditions = QStringLiteral("Customer;CUSTOMER = :SCREENPARAM");
    expected.ParamInfo = QStringLiteral("1015");
    expected.IsBatch = true;
    expected.LayoutID = QStringLiteral("L-1");

    // The argument type selects the C++ function here. The calls written with a leading :: below
    // reach the exported one, which takes a pointer to the C record.
    RunReport(expected);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(tvRunReportFromC(3), 0);
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(1), requests.at(0));
    EXPECT_EQ(requests.at(1), expected);

    // A record the program cannot read runs nothing.
    EXPECT_EQ(::RunReport(nullptr), -1);
    // Each of the two records is wrong in one respect only: this one has version 1 but too small a
    // size, the next the full size but version 2. Both answer -2, while a null pointer answers -1.
    TarvaneRepInfo older{};
    older.Size = 16;
    older.Version = 1;
    EXPECT_EQ(::RunReport(&older), -2);
    TarvaneRepInfo later{};
    later.Size = sizeof later;
    later.Version = 2;
    EXPECT_EQ(::RunReport(&later), -2);
    EXPECT_EQ(requests.size(), 2);
}
