// The runner's road to the program's own preview, printer and designer.
#include "runnertest.h"

#include "platform/report/designer.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"

#include <QAction>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>

using namespace reporting;
using namespace runnertest;

namespace {

// Runs RunReport against the real preview, printer and designer instead of a recording viewer. A
// run that opens a dialog does not return until it closes, so a test arms its callback with
// whenModal or whenDialog first, gathers what it sees in locals and checks them after RunReport.
class RunnerPreviewTest : public RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        // Comes after the base SetUp, so a viewer installed there cannot replace this choice.
        report::installReportViewer(nullptr); // the program's own
        addOrders(3);
    }
    void TearDown() override
    {
        // The source set by printToPdf captures this fixture and its dir, so it must be dropped
        // before they go. Clearing it is unconditional, since not every test sets one.
        report::setPrintDeviceSource({});
        RunnerTest::TearDown();
    }

    // Saves the layout and returns a plain screen request that each test then alters. The owner
    // must outlive the RunReport call, because the data set hangs on it.
    TRepInfo request(const Layout &layout, const QString &name, QObject *owner)
    {
        TRepInfo r;
        r.FileName = saveLayout(layout, name);
        r.DeviceIndex = dcScreen;
        r.PrinterName = QStringLiteral("Default");
        r.DS = orders(owner);
        return r;
    }

    // Every printer name prints to a PDF file of that name.
    void printToPdf()
    {
        report::setPrintDeviceSource([this](const QString &name, QString *) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(dir.filePath(name + QStringLiteral(".pdf")));
            return printer;
        });
    }
    // The result of the wait is ignored: if the tool cannot start or the PDF is absent, the text
    // has no page count and the caller's match fails.
    QString pdfInfo(const QString &name)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {dir.filePath(name + QStringLiteral(".pdf"))});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // False when the action has no button. Visibility counts the parents too, so ask only while
    // the dialog is up.
    static bool onToolBar(report::ReportPreview *preview, const QString &name)
    {
        QWidget *w = preview->buttonOf(preview->action(name));
        return w && w->isVisible();
    }

    // Runs Fn on the modal dialog of that name once it is up.
    void whenDialog(const QString &name, std::function<void(QDialog *)> fn)
    {
        auto *poll = new QTimer(&owner);
        poll->setInterval(10);
        // The lambda holds its captures by value and const, so the count sits behind a pointer
        // that lasts from tick to tick.
        auto waited = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [=] {
            auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!modal || !modal->isVisible() || modal->objectName() != name) {
                // At 10 ms a tick, the failure comes on the 1,001st miss, after about ten seconds.
                if (++*waited > 1000) {
                    ADD_FAILURE() << "no dialog " << name.toStdString() << " came up";
                    poll->deleteLater();
                }
                return;
            }
            poll->deleteLater();
            // Deletion waits for the event loop, and fn may run a loop of its own. Without the
            // stop, the timer could tick there and call fn a second time.
            poll->stop();
            fn(modal);
        });
        poll->start();
    }

    // Looks at direct children only and matches the whole text of column 0. A null parent gives
    // null, so lookups can be chained and a missing level simply ends as null.
    static QTreeWidgetItem *child(QTreeWidgetItem *parent, const QString &text)
    {
        for (int i = 0; parent && i < parent->childCount(); ++i)
            if (parent->child(i)->text(0) == text)
                return parent->child(i);
        return nullptr;
    }

    QObject owner;
    QTemporaryDir dir;
};

TEST_F(RunnerPreviewTest, ToScreenTheReportOpensInThePreviewWithoutExportWhenTheUserMayNot)
{
    // Hides the fixture's owner, so the data set is destroyed at the end of the test body, before
    // TearDown. The fixture's own owner, which whenDialog uses, lasts beyond it.
    QObject owner;
    TRepInfo r = request(listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.ORDERNUMBER]")), QStringLiteral("List.fr3"), &owner);
    exec(QStringLiteral("update USERMASTER set DISABLEPREVIEWEXPORT = 1 where USERNAME = 'CLERK'"));
    QString counter;
    // Each flag starts at the value that fails its check, so a callback that never ran cannot
    // pass.
    bool exportShown = true, quickShown = false, selectionShown = false;
    whenModal([&](QDialog *d) {
        auto *preview = d->findChild<report::ReportPreview *>();
        ASSERT_TRUE(preview);
        counter = preview->pageCounterText();
        exportShown = onToolBar(preview, QStringLiteral("actExport"));
        quickShown = onToolBar(preview, QStringLiteral("actQuickExport"));
        for (QAction *a : preview->toolBar()->actions())
            if (a->toolTip() == QLatin1String("New Selection Criteria") && preview->buttonOf(a)->isVisible() && !a->icon().isNull())
                selectionShown = true;
        d->accept();
    });
    RunReport(r);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(counter, QStringLiteral("1 of 1"));
    EXPECT_FALSE(exportShown);
    EXPECT_TRUE(quickShown);
    EXPECT_TRUE(selectionShown);
}

TEST_F(RunnerPreviewTest, PrintingGoesToThePrinterWithOrWithoutTheDialog)
{
    printToPdf();
    QObject owner;
    TRepInfo r = request(listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.ORDERNUMBER]")), QStringLiteral("Print.fr3"), &owner);
    r.NoPreview = true;
    r.HidePrintDialog = true;
    // The list of three orders fills one page, so two copies make the two pages expected in
    // Default.pdf.
    r.Copies = 2;
    RunReport(r);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pdfInfo(QStringLiteral("Default")).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));

    r.HidePrintDialog = false;
    r.Copies = 1;
    // A new name gives a new file, so the PDF of the first run cannot satisfy the second check.
    r.PrinterName = QStringLiteral("Office");
    bool dialog = false;
    whenModal([&](QDialog *d) {
        dialog = d->objectName() == QLatin1String("PrintDialog");
        d->accept();
    });
    RunReport(r);
    EXPECT_TRUE(dialog);
    EXPECT_TRUE(pdfInfo(QStringLiteral("Office")).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

TEST_F(RunnerPreviewTest, TheActivityCentreShowsTheStreamInItsEmbeddedPreview)
{
    Layout layout = listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.ORDERNUMBER]"));
    // Each order starts its own page: three from SetUp and SO1004 below make the "1 of 4" expected
    // at the end.
    layout.pages[0].dataBands[0].band.startNewPage = true;
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERDESCRIPTION, CUSTOMER) values ('SO1004', 'Order 4', 'C6')"));
    QObject owner;
    TRepInfo r = request(layout, QStringLiteral("Activity.fr3"), &owner);
    r.RequestingSource = QStringLiteral("OC_REPORT");
    RunReport(r);
    report::ReportPreview pane;
    QString error;
    ASSERT_TRUE(pane.loadFromBytes(ActivityPreviewStream(), &error)) << error.toStdString();
    EXPECT_EQ(pane.pageCounterText(), QStringLiteral("1 of 4"));
}

TEST_F(RunnerPreviewTest, TheDesignerStartsAMissingLayoutWithTheHostsDataAndSavesIt)
{
    const QString file = app() + QStringLiteral("Reports/New.fr3");
    // With no file there, the run starts with the new item dialog; a layout left by an earlier run
    // would spoil that.
    QFile::remove(file);
    QObject form;
    TRepInfo r;
    r.FileName = file;
    r.Editor = true;
    r.DS = orders(&form);
    r.VarList = QStringLiteral("\"Preview;{Boolean};True\"");
    // Collects the steps in the order they happen. The comparison at the end takes the whole list,
    // so a missing, repeated or misplaced step fails.
    QStringList seen;
    whenDialog(QStringLiteral("dlgNewItem"), [&](QDialog *newItem) {
        seen << QStringLiteral("new item");
        newItem->accept(); // "Blank report", the first entry
        // Armed only once the first dialog has been accepted, so its ten seconds count from there.
        // The timer belongs to the fixture's owner and outlives the closing dialog.
        whenDialog(QStringLiteral("ReportDesigner"), [&](QDialog *d) {
            // The cast is unchecked and rests on the object name that whenDialog has matched.
            auto *designer = static_cast<report::ReportDesigner *>(d);
            QTreeWidget *tree = designer->dataTree();
            auto topItem = [tree](const QString &text) -> QTreeWidgetItem * {
                for (int i = 0; i < tree->topLevelItemCount(); ++i)
                    if (tree->topLevelItem(i)->text(0) == text)
                        return tree->topLevelItem(i);
                return nullptr;
            };
            QTreeWidgetItem *functions = topItem(QStringLiteral("Functions"));
            QTreeWidgetItem *variables = topItem(QStringLiteral("Variables"));
            QTreeWidgetItem *data = topItem(QStringLiteral("Data"));
            QTreeWidgetItem *sql = child(child(functions, QStringLiteral("Advanced")),
                                         QStringLiteral("function GetSQLResult(SQLStatement: String): String"));
            if (sql && sql->text(1).isEmpty())
                seen << QStringLiteral("GetSQLResult");
            if (child(child(variables, QStringLiteral(" Custom")), QStringLiteral("Preview")))
                seen << QStringLiteral("custom");
            if (child(child(data, QStringLiteral("MD_")), QStringLiteral("ORDERNUMBER")))
                seen << QStringLiteral("MD_.ORDERNUMBER");
            // New and New report are the host's no more.
            designer->fileEntries().at(report::ReportDesigner::FileNewReport)->trigger();
            // Gives the blank report an object, so the saved band has a text whose font can be
            // checked below.
            designer->action(QStringLiteral("actInsertText"))->trigger();
            designer->action(QStringLiteral("actFileSave"))->trigger();
            if (!designer->isModified())
                seen << QStringLiteral("saved");
            d->accept();
        });
    });
    RunReport(r);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(seen, (QStringList{"new item", "GetSQLResult", "custom", "MD_.ORDERNUMBER", "saved"}));
    ASSERT_TRUE(QFileInfo::exists(file));
    // Reads the layout back from disk, so the checks cover what was written and not what the
    // designer holds in memory. The asserts on pages and bands guard the indexing after them.
    const Layout saved = Layout::fromFile(file);
    EXPECT_TRUE(saved.twoPass);
    ASSERT_EQ(saved.pages.size(), 1);
    EXPECT_DOUBLE_EQ(saved.pages[0].paperWidth, 210);
    ASSERT_FALSE(saved.pages[0].dataBands.isEmpty());
    EXPECT_EQ(saved.pages[0].dataBands[0].band.objects.at(0).font.family, QStringLiteral("Arial"));
}

} // namespace
