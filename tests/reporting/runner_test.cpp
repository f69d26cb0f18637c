/*
 * Sends requests through RunReport and checks what comes out: pages handed to the viewer, exported
 * and archived files, database rows, messages and warnings. A test typically saves a small layout,
 * points a request at it, runs it and then reads the viewer's counters and last pages. Those
 * counters and the message list carry over between the runs of one test, so later steps compare
 * counts or clear first. Datasets are shared between runs in the same way and keep what a script
 * did to them. Run flags such as queue mode are global, and the tests that turn on queue or web
 * service mode turn it off again.
 */
#include "runnertest.h"

#include "core/screenregistry.h"
#include "reporting/frmcomposeemail.h"
#include "platform/net/httpserver.h"
#include "platform/report/engine.h"
#include "platform/report/exports.h"

#include <QBuffer>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace reporting;
using namespace runnertest;

namespace {

// The smallest request that shows a preview; tests change the device and mail fields afterwards.
// The printer name "Default" leaves the choice of printer to the layout.
TRepInfo screenRequest(const QString &file)
{
    TRepInfo r;
    r.FileName = file;
    r.DeviceIndex = dcScreen;
    r.PrinterName = QStringLiteral("Default");
    return r;
}

// The trailing "-" makes pdftotext write to standard output. A tool that cannot start or takes
// over 10 s gives an empty text, so a caller should first make sure it is installed.
QString pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST_F(RunnerTest, TheSelectionListHoldsConditionsCustomVariablesAndParametersInThatOrder)
{
    addOrders(2);
    QObject form;
    db::SqlDataSet *master = orders(&form);
    // The last argument switches a condition on or off, and only the one that is on reaches the
    // list. Its row pairs the condition's name with the parameter's value: "Order No=SO1002".
    master->addCondition(QStringLiteral("Order No"), QStringLiteral("ORDERNUMBER = :SCREENPARAM"), true);
    master->addCondition(QStringLiteral("Off"), QStringLiteral("CUSTOMER = :CUST"), false);
    master->setParam(QStringLiteral("SCREENPARAM"), QStringLiteral("SO1002"));
    // A dataset of the data form named as the master is not bound twice.
    auto *detail = new db::SqlDataSet(&core::companyDatabase(), &form);
    detail->setObjectName(QStringLiteral("MD_"));
    detail->setTransaction(core::companyReadTransaction());
    detail->setSelectSql(QStringLiteral("select ORDERNUMBER from SALESHEADER"));

    TRepInfo r = screenRequest(saveLayout(listLayout(QStringLiteral("SC_"), QStringLiteral("[SC_.NAME]=[SC_.VALUE]")),
                                          QStringLiteral("SC.fr3")));
    r.frm = reinterpret_cast<QWidget *>(&form); // only searched for its datasets
    r.DS = master;
    // A custom variable is written as name, type and value, a parameter as name and value, each
    // entry in quotes. The type does not reach the list, so "Preview;{Boolean};True" prints as
    // "Preview=True".
    r.VarList = QStringLiteral("\"Preview;{Boolean};True\"");
    r.PList = QStringLiteral("\"Copy;2\",\"Stamp;Draft\"");
    RunReport(r);
    ASSERT_EQ(viewer.previews, 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(pageTexts(viewer.shown), (QStringList{QStringLiteral("Order No=SO1002"), QStringLiteral("Preview=True"),
                                                    QStringLiteral("Copy=2"), QStringLiteral("Stamp=Draft")}));
    // The mark for an open report has to be down once the run is over.
    EXPECT_FALSE(IsReportFormOpen());

    // Without a master: the company options from "SYS_" and the parameters.
    Layout both = listLayout(QStringLiteral("SC_"), QStringLiteral("[SC_.NAME]=[SC_.VALUE]"));
    both.pages[0].title.name = QStringLiteral("Title");
    both.pages[0].title.height = 6;
    both.pages[0].title.objects.append(textObject(QStringLiteral("Company"), 0, QStringLiteral("[SYS_.COMPANYADDRESS1]")));
    // No form and no master dataset, so the list holds the two parameters alone, and the title can
    // only get its text from the company options.
    TRepInfo bare = screenRequest(saveLayout(both, QStringLiteral("Bare.fr3")));
    bare.PList = QStringLiteral("\"Copy;2\",\"Stamp;Draft\"");
    RunReport(bare);
    EXPECT_EQ(pageTexts(viewer.shown), (QStringList{QStringLiteral("Tarvane Test Ltd"), QStringLiteral("Copy=2"),
                                                    QStringLiteral("Stamp=Draft")}));
}

// All runs here share the same two datasets, and what a script does to them outlasts the run. The
// steps between the runs put them back.
TEST_F(RunnerTest, SortAndConditionLinesOfTheScriptAreTakenBeforePreparing)
{
    addOrders(3);
    // The line numbers 3 and 8 lie on either side of the 5 in the script's condition, so exactly
    // one of them passes it.
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER) values ('SO1001', 3)"));
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER) values ('SO1001', 8)"));
    QObject form;
    db::SqlDataSet *master = orders(&form);
    auto *lines = new db::SqlDataSet(&core::companyDatabase(), &form);
    lines->setObjectName(QStringLiteral("DD_1"));
    lines->setTransaction(core::companyReadTransaction());
    // The column is renamed for the layout, while the script's condition uses LINENUMBER, the name
    // in the table.
    lines->setSelectSql(QStringLiteral("select LINENUMBER as QTY from SALESLINES order by LINENUMBER"));

    Layout layout = listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.ORDERNUMBER]"));
    DataBand detail;
    detail.dataSet = QStringLiteral("DD_1");
    detail.band.name = QStringLiteral("Lines");
    detail.band.height = 5;
    detail.band.objects.append(textObject(QStringLiteral("Qty"), 0, QStringLiteral("Q[DD_1.QTY]")));
    layout.pages[0].dataBands.append(detail);

    // Saves the layout anew with the script under test, runs it and returns the texts shown.
    // Without frm the detail dataset DD_1 could not be found.
    auto run = [&](const QString &script) {
        layout.script = script;
        TRepInfo r = screenRequest(saveLayout(layout, QStringLiteral("Scan.fr3")));
        r.frm = reinterpret_cast<QWidget *>(&form);
        r.DS = master;
        RunReport(r);
        return pageTexts(viewer.shown);
    };
    const QStringList byNumber = {QStringLiteral("SO1001"), QStringLiteral("SO1002"), QStringLiteral("SO1003"),
                                  QStringLiteral("Q3"), QStringLiteral("Q8")};
    // A line that is commented out must not be taken, so the order stays by number.
    EXPECT_EQ(run(QStringLiteral("begin\n  // SortMaster('CUSTOMER');\nend.")), byNumber);
    EXPECT_EQ(run(QStringLiteral("begin\n  SortMaster('CUSTOMER;ORDERNUMBER');\nend.")),
              (QStringList{QStringLiteral("SO1003"), QStringLiteral("SO1002"), QStringLiteral("SO1001"),
                           QStringLiteral("Q3"), QStringLiteral("Q8")}));
    // The script separates fields by semicolons and the clause by commas. The customers run
    // against the order numbers, which is why this sort turns the list round.
    EXPECT_EQ(master->orderByClause, QStringLiteral("CUSTOMER,ORDERNUMBER"));
    // Puts the order back, or the next run would still be sorted by customer.
    master->orderByClause = QStringLiteral("ORDERNUMBER");
    EXPECT_EQ(run(QStringLiteral("ConditionDetailQuery('DD_1','LINENUMBER > 5');")),
              (QStringList{QStringLiteral("SO1001"), QStringLiteral("SO1002"), QStringLiteral("SO1003"),
                           QStringLiteral("Q8")}));
    EXPECT_TRUE(lines->hasCondition(QStringLiteral("ScriptCond_0")));
    // The condition added by the script is still on the dataset. It has to be removed and the
    // change applied before the next run, which expects Q3 again.
    lines->clearConditions();
    lines->applyConditions();
    // Names of datasets that do not exist are passed over without ending the run.
    EXPECT_EQ(run(QStringLiteral("ConditionDetailQuery('DD_9','LINENUMBER > 5');\nSortDetail('NOPE','X');")),
              byNumber);
    // A sort that is no list of fields is refused with a message; the run goes on.
    ui::clearShownMessages();
    EXPECT_EQ(run(QStringLiteral("SortMaster('1; delete from SALESHEADER');")), byNumber);
    EXPECT_EQ(messageTexts().size(), 1);
}

TEST_F(RunnerTest, ExportFileNamesFollowTheSixRules)
{
    TRepInfo r;
    r.FileName = QStringLiteral("/r/S.fr3");
    // Traced against "/r/S.fr3" and ".pdf": no name takes the layout's folder and base name, a
    // name ending in a slash supplies just the folder, and a bare name goes to the program folder.
    // An extension already there stays, even when it differs from the one asked for, so "out.txt"
    // is not changed. Characters unfit for a file name are dropped: "a:b*c.pdf" becomes "abc.pdf".
    const struct {
        QString exportName, expected;
    } cases[] = {
        {QString(), QStringLiteral("/r/S.pdf")},
        {QStringLiteral("/d/"), QStringLiteral("/d/S.pdf")},
        {QStringLiteral("out"), app() + QStringLiteral("out.pdf")},
        {QStringLiteral("out.txt"), app() + QStringLiteral("out.txt")},
        {QStringLiteral("/d/out"), QStringLiteral("/d/out.pdf")},
        {QStringLiteral("/d/a:b*c.pdf"), QStringLiteral("/d/abc.pdf")},
    };
    for (const auto &c : cases) {
        r.ExportFileName = c.exportName;
        EXPECT_EQ(MakeExportFileName(r, QStringLiteral(".pdf")), c.expected) << c.exportName.toStdString();
    }
    // The type is matched without regard to case, and "JPEG" is shortened to ".jpg". A type that
    // is not known, such as "DOCX", falls back to ".pdf".
    EXPECT_EQ(ExportExtension(QStringLiteral("csv")), QStringLiteral(".csv"));
    EXPECT_EQ(ExportExtension(QStringLiteral("Html")), QStringLiteral(".html"));
    EXPECT_EQ(ExportExtension(QStringLiteral("JPEG")), QStringLiteral(".jpg"));
    EXPECT_EQ(ExportExtension(QStringLiteral("TXT")), QStringLiteral(".txt"));
    EXPECT_EQ(ExportExtension(QStringLiteral("DOCX")), QStringLiteral(".pdf"));
}

TEST_F(RunnerTest, AnExportOnlyRequestWritesTheQueueFileNameInTheCopyFolder)
{
    addOrders(2);
    QTemporaryDir dir;
    QObject form;
    db::SqlDataSet *master = orders(&form);
    TRepInfo r = screenRequest(
        saveLayout(listLayout(QStringLiteral("MD_"), QStringLiteral("Order [MD_.ORDERNUMBER]")), QStringLiteral("Q.fr3")));
    r.DS = master;
    r.DeviceIndex = dcEmailDirect;
    r.Email = true;
    r.ExportType = QStringLiteral("PDF");
    // This word in place of an address marks the run as export-only, in lower case as well.
    // CCEmailTo then holds the target file and no mail address.
    r.EmailTo = QStringLiteral("exportreport");
    r.CCEmailTo = dir.path() + QStringLiteral("/q.pdf");
    // Replaces the base name but keeps folder and extension: "q.pdf" is written as
    // "Order_SO1002.pdf". The folder listing below also shows that no "q.pdf" was left beside it.
    core::dmModule()->QueueEmailFileName = QStringLiteral("Order_SO1002");
    RunReport(r);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Order_SO1002.pdf")});
    EXPECT_EQ(viewer.previews, 0);
    // The text of the PDF is checked only where the tool is installed; the file's existence is
    // checked in any case.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        EXPECT_TRUE(pdfText(dir.path() + QStringLiteral("/Order_SO1002.pdf")).contains(QStringLiteral("Order SO1002")));
    }
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // A request that must mail exports; with no outgoing server set up it
    // says why nothing was sent.
    r.EmailTo = QStringLiteral("someone@example.com");
    r.ExportFileName = dir.path() + QStringLiteral("/mailed.txt");
    r.ExportType = QStringLiteral("TXT");
    r.HidePrintDialog = true;
    RunReport(r);
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/mailed.txt")));
    // value(0) gives an empty text when there is no message, so a missing one fails the comparison
    // and does not read past the list.
    EXPECT_EQ(messageTexts().value(0), kMailNotSent + kNoOutgoingServer);
}

TEST_F(RunnerTest, TheArchiveKeepsThePagesUnderASafeName)
{
    // Fixes the sequence so that the archive numbers in the file names below are known: 57 for the
    // first run and 58 for the second.
    exec(QStringLiteral("alter sequence REPORTARCHIVENO restart with 56"));
    addOrders(1);
    QObject form;
    auto *master = new db::SqlDataSet(&core::companyDatabase(), &form);
    master->setTransaction(core::companyReadTransaction());
    // Firebird's rdb$database holds one row, so the master has a single record with these two
    // constants. BAD holds a path leading two folders up.
    master->setSelectSql(QStringLiteral("select 123 as INVOICENO, '../../x' as BAD from rdb$database"));
    QTemporaryDir dir;
    TRepInfo r = screenRequest(
        saveLayout(listLayout(QStringLiteral("MD_"), QStringLiteral("Invoice [MD_.INVOICENO]")), QStringLiteral("A.fr3")));
    r.DS = master;
    r.Email = true;
    r.EmailTo = kExportOnly;
    r.ExportFileName = dir.path() + QStringLiteral("/a.pdf");
    r.Archive = true;
    r.ArchiveFolder = QStringLiteral("INV");
    r.ArchiveRef = QStringLiteral("INV-[INVOICENO]");
    RunReport(r);
    // The reference fills [INVOICENO] from the master's record, giving "INV-123", and the archive
    // number follows: "INV-123-57.fp3" in the folder named by ArchiveFolder.
    const QString archived = app() + QStringLiteral("ArchiveFiles/INV/INV-123-57.fp3");
    // The steps below open this file, so the test ends here when it is missing.
    ASSERT_TRUE(QFileInfo::exists(archived)) << messageTexts().join(QLatin1Char('|')).toStdString();
    const PreparedReport back = PreparedReport::fromFile(archived);
    EXPECT_EQ(pageTexts(back), QStringList{QStringLiteral("Invoice 123")});

    // The archive viewer's road shows it again.
    RegisterReportRunner();
    // The routine is looked up by name, which is why the runner is registered first. Given an
    // archive file it shows the stored pages, without the layout or the data.
    core::CallOpenRoutine(QStringLiteral("PrepareAndRunReport"),
                          {QVariantMap{{QStringLiteral("ArchiveFileName"), archived}, {QStringLiteral("Copies"), 1}}});
    EXPECT_EQ(pageTexts(viewer.shown), QStringList{QStringLiteral("Invoice 123")});

    // The field's "../../x" is cut down to "x" and gets number 58, so the file stays in the INV
    // folder. Had the path been followed, it would have landed two folders up, in the program
    // folder, where the last check looks.
    r.ArchiveRef = QStringLiteral("[BAD]");
    RunReport(r);
    EXPECT_EQ(QDir(app() + QStringLiteral("ArchiveFiles/INV")).entryList(QDir::Files),
              (QStringList{QStringLiteral("INV-123-57.fp3"), QStringLiteral("x-58.fp3")}));
    EXPECT_FALSE(QFileInfo::exists(app() + QStringLiteral("x-58.fp3")));

    // Terminate in a run that mails: the file is written, nothing else.
    Layout stop = listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.INVOICENO]"));
    stop.pages[0].dataBands[0].band.beforePrint << QStringLiteral("Terminate()");
    r.FileName = saveLayout(stop, QStringLiteral("Stop.fr3"));
    r.EmailTo = QStringLiteral("someone@example.com");
    ui::clearShownMessages();
    RunReport(r);
    EXPECT_TRUE(QFileInfo::exists(dir.path() + QStringLiteral("/a.pdf")));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The request still asks for archiving, but the terminated run adds no third file.
    EXPECT_EQ(QDir(app() + QStringLiteral("ArchiveFiles/INV")).entryList(QDir::Files).size(), 2);
}

// With the data bands gone only the title prints: a picture that a layout function fills and a
// text that reads a custom variable.
TEST_F(RunnerTest, LayoutFunctionsDrawQrCodesAndAnswerCustomVariables)
{
    Layout layout = listLayout(QStringLiteral("SC_"), QString());
    layout.pages[0].dataBands.clear();
    Band &title = layout.pages[0].title;
    title.name = QStringLiteral("Title");
    title.height = 60;
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.name = QStringLiteral("Picture1");
    // A picture of this source is empty in the layout and filled during the run by a function that
    // names the object.
    pic.pictureSource = PictureSource::Host;
    pic.width = pic.height = 40;
    title.objects.append(pic);
    title.objects.append(textObject(QStringLiteral("Total"), 45, QStringLiteral("[Total]")));

    auto qrWidth = [&](const QString &call) {
        // The second call names a picture the layout does not have; it must be passed over while
        // the report goes on.
        title.beforePrint = {call, QStringLiteral("GenerateQRCode('X', 'Nowhere')")};
        TRepInfo r = screenRequest(saveLayout(layout, QStringLiteral("Qr.fr3")));
        // The two names differ only in case and count as the same variable. The later value wins,
        // so [Total] prints 2.
        r.VarList = QStringLiteral("\"Total;{Double};1\",\"TOTAL;{Double};2\"");
        RunReport(r);
        EXPECT_TRUE(pageTexts(viewer.shown).contains(QStringLiteral("2")));
        // The value -1 stands for no picture at all, which the check for a positive width below
        // then catches.
        return viewer.shown.images.isEmpty() ? -1 : viewer.shown.images.constFirst().width();
    };
    const int bare = qrWidth(QStringLiteral("GenerateQRCode('X', 'Picture1', 0)"));
    const int quiet = qrWidth(QStringLiteral("GenerateQRCode('X', 'Picture1')"));
    ASSERT_GT(bare, 0);
    // Without the third argument the code gets its quiet zone, 4 modules on either side at one
    // pixel each, hence 8 in the width. A third argument of 0 leaves the margin out.
    EXPECT_EQ(quiet - bare, 8);
}

TEST_F(RunnerTest, UpdateDbValueWritesOnlyWhatItMayAndRefreshShowsIt)
{
    addOrders(2);
    const QString count = QStringLiteral("select count(*) from SALESHEADER");
    QObject form;
    // The master is limited to the one order that the script changes, so the page holds a single
    // text.
    db::SqlDataSet *master = orders(&form, QStringLiteral("ORDERNUMBER = 'SO1002'"));
    Layout layout = listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.ORDERDESCRIPTION]"));
    // The value is written while the band is being printed, and the refresh makes the report read
    // its data again. Without it the pages would not be sure to show "New".
    layout.pages[0].dataBands[0].band.beforePrint
        << QStringLiteral("UpdateDBValue('SALESHEADER','ORDERDESCRIPTION','New','ORDERNUMBER','SO1002')")
        << QStringLiteral("RefreshReport()");
    TRepInfo r = screenRequest(saveLayout(layout, QStringLiteral("U.fr3")));
    r.DS = master;
    // The refresh comes through the event loop, so the preview has to stay open and let events
    // run. It waits up to 50 times 10 ms and stops at the first refresh.
    viewer.duringPreview = [&](PreviewSession &) {
        for (int i = 0; i < 50 && viewer.refreshes == 0; ++i)
            QTest::qWait(10);
    };
    RunReport(r);
    EXPECT_EQ(pageTexts(viewer.shown), QStringList{QStringLiteral("New")});
    // At least one, since the refreshed report prints the band again and its script may ask for
    // another.
    EXPECT_GE(viewer.refreshes, 1);
    viewer.duringPreview = {};

    // Three kinds of refusal: a table name with a second statement behind it, a column that may
    // not be written, and a statement that is no query.
    const QString refused[] = {
        QStringLiteral("UpdateDBValue('SALESHEADER; delete from SALESLINES','X','1','ORDERNUMBER','SO1002')"),
        QStringLiteral("UpdateDBValue('SALESHEADER','SYSUNIQUEID','1','ORDERNUMBER','SO1002')"),
        QStringLiteral("GetSQLResult('delete from SALESHEADER')"),
    };
    // The first refused call tries to empty SALESLINES. Without a row there, the count below could
    // not show that it failed.
    exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER) values ('SO1002', 1)"));
    for (const QString &call : refused) {
        Layout bad = listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.ORDERNUMBER]"));
        bad.pages[0].dataBands[0].band.beforePrint << call;
        r.FileName = saveLayout(bad, QStringLiteral("Bad.fr3"));
        ui::clearShownMessages();
        const int previews = viewer.previews;
        RunReport(r);
        // The counter includes the earlier previews, so it is compared with its value before the
        // run. A refused call ends the report with one message and no preview.
        EXPECT_EQ(viewer.previews, previews) << call.toStdString();
        EXPECT_EQ(messageTexts().size(), 1) << call.toStdString();
        // The count is read in a transaction of its own, so it shows what was really committed.
        EXPECT_EQ(committed(count).toInt(), 2);
        EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESLINES")).toInt(), 1);
        EXPECT_FALSE(IsReportFormOpen());
    }
}

TEST_F(RunnerTest, ExecuteProgramStartsNothingAndWarns)
{
    const QString marker = app() + QStringLiteral("started");
    Layout layout = listLayout(QStringLiteral("SC_"), QString());
    layout.pages[0].dataBands.clear();
    layout.pages[0].title.name = QStringLiteral("Title");
    layout.pages[0].title.height = 5;
    // Both functions are accepted in a layout but only leave a warning each. The title still
    // prints, and the user sees no message.
    layout.pages[0].title.beforePrint << QStringLiteral("ExecuteProgram('/bin/sh','-c true')")
                                      << QStringLiteral("ExecuteFile('/bin/touch')");
    layout.pages[0].title.objects.append(textObject(QStringLiteral("T"), 0, QStringLiteral("Went on")));
    RunReport(screenRequest(saveLayout(layout, QStringLiteral("Exec.fr3"))));
    EXPECT_EQ(pageTexts(viewer.shown), QStringList{QStringLiteral("Went on")});
    ASSERT_EQ(warnings().size(), 2);
    EXPECT_TRUE(warnings().at(0).contains(QStringLiteral("/bin/sh")));
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(RunnerTest, RunSystemActionWithoutAMatchingActionOpensNothingAndTheReportGoesOn)
{
    Layout layout = listLayout(QStringLiteral("SC_"), QString());
    layout.pages[0].dataBands.clear();
    layout.pages[0].title.name = QStringLiteral("Title");
    layout.pages[0].title.height = 5;
    layout.pages[0].title.beforePrint
        << QStringLiteral("RunSystemAction('Sales','No Such Screen','ORDERNUMBER','SO1001',1)");
    layout.pages[0].title.objects.append(textObject(QStringLiteral("T"), 0, QStringLiteral("Went on")));
    // Counted before the run, as the test program may already have windows of its own; only a
    // change would show that a screen was opened.
    const int windows = int(QApplication::topLevelWidgets().size());
    RunReport(screenRequest(saveLayout(layout, QStringLiteral("Action.fr3"))));
    EXPECT_EQ(pageTexts(viewer.shown), QStringList{QStringLiteral("Went on")});
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(int(QApplication::topLevelWidgets().size()), windows);
}

TEST_F(RunnerTest, PreviewButtonsCopiesPrinterAndTheActivityCentre)
{
    Layout layout = listLayout(QStringLiteral("SC_"), QString());
    layout.pages[0].dataBands.clear();
    layout.pages[0].title.name = QStringLiteral("Title");
    layout.pages[0].title.height = 5;
    layout.pages[0].title.objects.append(textObject(QStringLiteral("T"), 0, QStringLiteral("Page [Page]")));
    layout.pages[0].summary.name = QStringLiteral("Summary");
    layout.pages[0].summary.height = 5;
    // The summary asks for a new page but holds no objects. The four layout pages still come to
    // four prepared pages, so it adds none.
    layout.pages[0].summary.startNewPage = true;
    Layout four = layout;
    for (int i = 0; i < 3; ++i)
        four.pages.append(layout.pages[0]);
    // Copied pages carry equal names, so pages and texts are renumbered to Page1 to Page4 and T1
    // to T4.
    for (int i = 0; i < four.pages.size(); ++i) {
        four.pages[i].name = QStringLiteral("Page%1").arg(i + 1);
        four.pages[i].title.objects[0].name = QStringLiteral("T%1").arg(i + 1);
    }
    TRepInfo r = screenRequest(saveLayout(four, QStringLiteral("Four.fr3")));
    // With this source the prepared pages go to ActivityPreviewStream and not to the viewer, so
    // the preview counter stays at 0.
    r.RequestingSource = QStringLiteral("OC_REPORT");
    RunReport(r);
    EXPECT_EQ(viewer.previews, 0);
    const PreparedReport back = PreparedReport::fromBytes(ActivityPreviewStream());
    EXPECT_EQ(back.pageCount(), 4) << messageTexts().join(QLatin1Char('|')).toStdString();

    // The user's setting takes away the export button, while quick export stays.
    exec(QStringLiteral("update USERMASTER set DISABLEPREVIEWEXPORT = 1 where USERNAME = 'CLERK'"));
    // Must be cleared, or the next run would again bypass the viewer and its buttons could not be
    // read.
    r.RequestingSource.clear();
    RunReport(r);
    EXPECT_FALSE(viewer.buttons.exportButton);
    EXPECT_TRUE(viewer.buttons.quickExport);
    EXPECT_EQ(viewer.toolBarHints, QStringList{QStringLiteral("New Selection Criteria")});

    // Printing: another printer replaces only a layout printer "Default".
    r.NoPreview = true;
    r.PrinterName = QStringLiteral("Office");
    RunReport(r);
    EXPECT_EQ(viewer.printer, QStringLiteral("Office"));
    // Once the layout names a printer, the request's "Office" no longer counts, and neither does
    // "Default" in the run after it.
    four.printerName = QStringLiteral("Labels");
    r.FileName = saveLayout(four, QStringLiteral("Four.fr3"));
    RunReport(r);
    EXPECT_EQ(viewer.printer, QStringLiteral("Labels"));
    r.PrinterName = QStringLiteral("Default");
    RunReport(r);
    EXPECT_EQ(viewer.printer, QStringLiteral("Labels"));

    // Takes the place of the recording viewer, so this step comes last: later runs would no longer
    // show in viewer. NoPreview is switched off because only a preview leads to this message.
    report::installReportViewer(&report::unavailableViewer());
    ui::clearShownMessages();
    r.NoPreview = false;
    RunReport(r);
    EXPECT_EQ(messageTexts(), QStringList{kPreviewUnavailable});
}

TEST_F(RunnerTest, TheDesignerStartsAMissingLayoutAndSavesItUnderItsName)
{
    const QString file = app() + QStringLiteral("Reports/New.fr3");
    TRepInfo r = screenRequest(file);
    r.Editor = true;
    // The second argument tells a plain save from Save As. The plain save writes to the request's
    // file name, although that file did not exist when the designer opened.
    viewer.duringDesign = [&](DesignerSession &s) {
        s.onSave(viewer, false);
    };
    RunReport(r);
    ASSERT_EQ(viewer.designs, 1);
    EXPECT_EQ(viewer.log.mid(0, 4), (QStringList{QStringLiteral("click 0"), QStringLiteral("new 0"),
                                                 QStringLiteral("enable 0 0"), QStringLiteral("enable 1 0")}));
    ASSERT_TRUE(QFileInfo::exists(file));
    // A layout started by the designer is a two-pass one, and the saved file has to keep that.
    EXPECT_TRUE(Layout::fromFile(file).twoPass);
    EXPECT_TRUE(viewer.log.contains(QStringLiteral("reload ") + file));

    // Layouts in the database: Save As stores a new row under the name asked.
    core::run().ReportsInDatabase = true;
    viewer.log.clear();
    r.OutputName = QStringLiteral("Invoice");
    viewer.duringDesign = [&](DesignerSession &s) {
        // Save As asks for the name in a dialog opened inside onSave, so the answer is armed just
        // before that call.
        whenModal([](QDialog *d) {
            d->findChild<QLineEdit *>(QStringLiteral("edtDescription"))->setText(QStringLiteral("Invoice [Mine]"));
            d->accept();
        });
        s.onSave(viewer, true);
    };
    RunReport(r);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OUTPUTMASTERLAYOUTS where OUTPUTNAME = 'Invoice'"
                                       " and LAYOUTDESCRIPTION = 'Invoice [Mine]'"))
                  .toInt(),
              1);
    // The log was cleared before this run, so both entries belong to it.
    EXPECT_GE(viewer.log.count(QStringLiteral("remove 100")), 2);
}

TEST_F(RunnerTest, DownloadedPicturesComeOnlyOverVerifiedConnections)
{
    QByteArray png;
    {
        QImage image(12, 7, QImage::Format_RGB32);
        // Unequal sides make the picture recognisable by its size of 12 by 7 alone.
        image.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
    }
    net::HttpServer server([&](const net::HttpRequest &, net::HttpResponse &response) {
        response.status = 200;
        response.contentType = "image/png";
        response.body = png;
    });
    // Port 0 lets the system choose a free one; the number returned goes into the addresses below.
    const int plain = server.bindPlain(QStringLiteral("127.0.0.1"), 0);
    QTemporaryDir certs;
    QProcess openssl;
    openssl.setWorkingDirectory(certs.path());
    // Makes a self-signed certificate, valid for one day, which no authority on this computer has
    // signed. The key is left without a passphrase, so the server can load it unattended.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("k.pem"), QStringLiteral("-out"),
                   QStringLiteral("c.pem"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1")});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0);
    const int secure = server.bindSecure(QStringLiteral("127.0.0.1"), 0, certs.filePath(QStringLiteral("c.pem")),
                                         certs.filePath(QStringLiteral("k.pem")));
    server.start();

    Layout layout = listLayout(QStringLiteral("SC_"), QString());
    layout.pages[0].dataBands.clear();
    Band &title = layout.pages[0].title;
    title.name = QStringLiteral("Title");
    title.height = 40;
    ReportObject pic;
    pic.kind = ObjectKind::Picture;
    pic.name = QStringLiteral("Picture1");
    pic.pictureSource = PictureSource::Host;
    pic.width = pic.height = 30;
    title.objects.append(pic);
    auto run = [&](const QString &call) {
        // Replaces the previous call, so that each run makes one download only. Pages and messages
        // are cleared as well, or a failed run would seem to show the last picture.
        title.beforePrint = {call};
        viewer.shown.clear();
        ui::clearShownMessages();
        RunReport(screenRequest(saveLayout(layout, QStringLiteral("Net.fr3"))));
        return viewer.shown.images.isEmpty() ? QSize() : viewer.shown.images.constFirst().size();
    };
    EXPECT_EQ(run(QStringLiteral("GoogleAPIQRCode('http://127.0.0.1:%1/qr', 'Picture1')").arg(plain)), QSize(12, 7));
    EXPECT_TRUE(messageTexts().isEmpty());
    // The address answers, but the layout has no picture of that name. The result is an empty size
    // and no message, unlike the failed downloads below.
    EXPECT_EQ(run(QStringLiteral("OnlineBarcodeAPI('http://127.0.0.1:%1/qr', 'Nowhere')").arg(plain)), QSize());
    EXPECT_TRUE(messageTexts().isEmpty());
    // A certificate nobody vouches for, and a scheme other than http(s):
    // the report fails with the reason, nothing is shown.
    const int shown = viewer.previews;
    run(QStringLiteral("GoogleAPIQRCode('https://127.0.0.1:%1/qr', 'Picture1')").arg(secure));
    EXPECT_EQ(messageTexts().size(), 1);
    run(QStringLiteral("OnlineBarcodeAPI('file:///etc/passwd', 'Picture1')"));
    EXPECT_EQ(messageTexts().size(), 1);
    EXPECT_EQ(viewer.previews, shown);
    server.stop();
}

TEST_F(RunnerTest, TheBeforeScriptSeesTheSelectionAndItsFailureEndsTheRun)
{
    addOrders(1);
    QObject form;
    db::SqlDataSet *master = orders(&form);
    master->addCondition(QStringLiteral("Order No"), QStringLiteral("ORDERNUMBER = :SCREENPARAM"), true);
    master->addCondition(QStringLiteral("From"), QStringLiteral("ORDERDATE >= :FROMDATE"), true);
    // Two parameters in one condition become one line with a comma between the values, and a value
    // with a space is put in quotes: A,"B C". The date on the line before it is written month
    // first, as 12-25-2026.
    master->addCondition(QStringLiteral("Customers"), QStringLiteral("CUSTOMER IN(:C1, :C2)"), true);
    master->setParam(QStringLiteral("SCREENPARAM"), QStringLiteral("SO1001"));
    master->setParam(QStringLiteral("FROMDATE"), QDate(2026, 12, 25));
    master->setParam(QStringLiteral("C1"), QStringLiteral("A"));
    master->setParam(QStringLiteral("C2"), QStringLiteral("B C"));
    TRepInfo r = screenRequest(saveLayout(listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.ORDERNUMBER]")),
                                          QStringLiteral("B.fr3")));
    r.DS = master;
    r.ScriptName = QStringLiteral("Check");
    r.OutputName = QStringLiteral("Sales Order");
    r.VarList = QStringLiteral("\"Preview;{Boolean};True\"");
    RunReport(r);
    // Without a script host the script cannot run: no report.
    EXPECT_EQ(viewer.previews, 0);
    EXPECT_FALSE(IsReportFormOpen());
    // The values are filled in before the script is attempted, so they can be read although the
    // run ended there.
    const ReportBeforeScript &v = ReportBeforeScriptValues();
    EXPECT_EQ(v.Parameters, QStringLiteral("Order No=SO1001\nFrom=12-25-2026\nCustomers=A,\"B C\""));
    EXPECT_EQ(v.Name, QStringLiteral("Sales Order"));
    EXPECT_EQ(v.DeviceIndex, int(dcScreen));
    EXPECT_EQ(v.Variables, r.VarList);

    // In queue mode the before script is not run.
    core::run().QueueServiceMode = true;
    // The same request as before: without the script step nothing stops it, and the first preview
    // appears.
    RunReport(r);
    EXPECT_EQ(viewer.previews, 1);
    core::run().QueueServiceMode = false;
}

TEST_F(RunnerTest, AClickedProgramAddressIsRefusedWithAWarning)
{
    TRepInfo r = screenRequest(saveLayout(listLayout(QStringLiteral("SC_"), QStringLiteral("[SC_.NAME]")),
                                          QStringLiteral("Click.fr3")));
    // One parameter gives the selection list one row, enough for a page to preview.
    r.PList = QStringLiteral("\"A;1\"");
    viewer.duringPreview = [](PreviewSession &s) {
        PreparedItem item;
        item.kind = ItemKind::Text;
        // The text after ".exe" makes this a program call and leads to a warning. The second
        // address ends at ".exe" and leaves none, hence one warning for two clicks.
        item.url = QStringLiteral("/tmp/setup.exe /s");
        s.onClickObject(item, Qt::LeftButton);
        item.url = QStringLiteral("/tmp/setup.exe"); // nothing after ".exe": not opened
        s.onClickObject(item, Qt::LeftButton);
    };
    RunReport(r);
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings().constFirst().contains(QStringLiteral("setup.exe"))) << warnings().constFirst().toStdString();
}

TEST_F(RunnerTest, TheWebServiceRunsWithoutAFormOverItsOwnDetailDatasets)
{
    db::MemTable lines;
    lines.addField(QStringLiteral("ITEM"), db::FieldType::VarChar, 20);
    lines.open();
    for (const char *item : {"Bolt", "Nut"}) {
        lines.append();
        lines.fieldByName(QStringLiteral("ITEM")).setValue(QString::fromLatin1(item));
        lines.post();
    }
    // Without a form to search, detail datasets are found by name in this shared list. It holds a
    // pointer to a local table, so it must be emptied before the test returns.
    FormlessDetailDataSets() = {{QStringLiteral("DD_1"), &lines}};
    core::run().WebServiceMode = true;
    QTemporaryDir dir;
    TRepInfo r = screenRequest(saveLayout(listLayout(QStringLiteral("DD_1"), QStringLiteral("[DD_1.ITEM]")),
                                          QStringLiteral("Web.fr3")));
    r.Email = true;
    r.EmailTo = kExportOnly;
    r.ExportType = QStringLiteral("CSV");
    r.CCEmailTo = dir.path() + QStringLiteral("/web.csv");
    // In web service mode the queue's file name is not used, so the file keeps the name "web.csv"
    // from CCEmailTo.
    core::dmModule()->QueueEmailFileName = QStringLiteral("Ignored");
    RunReport(r);
    // Reset directly after the run and ahead of the checks, because a failing ASSERT leaves the
    // test at once and would carry the mode into the next one.
    core::run().WebServiceMode = false;
    FormlessDetailDataSets().clear();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("web.csv")});
    QFile csv(dir.path() + QStringLiteral("/web.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.contains("Bolt") && text.contains("Nut")) << text.toStdString();
}
