// The runner's road to the program's own preview, printer and designer.
#include "runnertest.h"

#include "platform/report/preview.h"
#include "platform/report/printer.h"

#include <QAction>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>

using namespace reporting;
using namespace runnertest;

namespace {

class RunnerPreviewTest : public RunnerTest {
protected:
    void SetUp() override
    {
        RunnerTest::SetUp();
        report::installReportViewer(nullptr); // the program's own
        addOrders(3);
    }
    void TearDown() override
    {
        report::setPrintDeviceSource({});
        RunnerTest::TearDown();
    }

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
    QString pdfInfo(const QString &name)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {dir.filePath(name + QStringLiteral(".pdf"))});
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static bool onToolBar(report::ReportPreview *preview, const QString &name)
    {
        QWidget *w = preview->buttonOf(preview->action(name));
        return w && w->isVisible();
    }

    QTemporaryDir dir;
};

TEST_F(RunnerPreviewTest, ToScreenTheReportOpensInThePreviewWithoutExportWhenTheUserMayNot)
{
    QObject owner;
    TRepInfo r = request(listLayout(QStringLiteral("MD_"), QStringLiteral("[MD_.ORDERNUMBER]")), QStringLiteral("List.fr3"), &owner);
    exec(QStringLiteral("update USERMASTER set DISABLEPREVIEWEXPORT = 1 where USERNAME = 'CLERK'"));
    QString counter;
    bool exportShown = true, quickShown = false, selectionShown = false;
    whenModal([&](QDialog *d) {
        auto *preview = d->findChild<report::ReportPreview *>();
        ASSERT_TRUE(preview);
        counter = preview->pageCounterText();
        exportShown = onToolBar(preview, QStringLiteral("actExport"));
        quickShown = onToolBar(preview, QStringLiteral("actQuickExport"));
        for (QAction *a : preview->toolBar()->actions())
            if (a->toolTip() == QLatin1String("New Selection Criteria") && preview->buttonOf(a)->isVisible())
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
    r.Copies = 2;
    RunReport(r);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(pdfInfo(QStringLiteral("Default")).contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))));

    r.HidePrintDialog = false;
    r.Copies = 1;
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

} // namespace
