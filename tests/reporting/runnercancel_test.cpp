// The runner's progress form while a report prepares, and stops: Cancel
// on the form leaves nothing shown, printed, written, mailed or archived;
// the layout's Terminate keeps the pages up to its row and, in a run that
// mails, writes the file and mails nothing.
#include "runnertest.h"

#include "platform/report/progress.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace reporting;
using namespace runnertest;

namespace {

// Rows ROWNO 1 … 50,000 from the database itself.
db::SqlDataSet *numbers(QObject *parent, int rows)
{
    auto *ds = new db::SqlDataSet(&core::companyDatabase(), parent);
    ds->setObjectName(QStringLiteral("MD_"));
    ds->setTransaction(core::companyReadTransaction());
    ds->setSelectSql(QStringLiteral("with recursive A as (select 0 as I from RDB$DATABASE union all select I + 1 from A where I < 249), "
                                    "B as (select 1 as J from RDB$DATABASE union all select J + 1 from B where J < 200) "
                                    "select A.I * 200 + B.J as ROWNO from A cross join B where A.I * 200 + B.J <= %1 order by 1")
                         .arg(rows));
    return ds;
}

QWidget *progressForm()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmReportProgress") && w->isVisible())
            return w;
    return nullptr;
}

QString cancelTestPdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// 50,000 rows (1,000 pages): a click on Cancel once the form shows page 3
// stops preparing; then no preview, no print, no export file, no mail and
// no archive, for a preview, a print and a mail that archives; the form is
// gone afterwards.
TEST_F(RunnerTest, CancelOnTheProgressFormLeavesNothingBehind)
{
    QObject owner;
    QTemporaryDir dir;
    Layout layout = listLayout(QStringLiteral("MD_"), QStringLiteral("Row [MD_.ROWNO]"));
    const QString file = saveLayout(layout, QStringLiteral("Many.fr3"));
    const struct {
        const char *name;
        std::function<void(TRepInfo &)> set;
    } cases[] = {
        {"preview", [](TRepInfo &) {}},
        {"print", [](TRepInfo &r) { r.NoPreview = true; r.DeviceIndex = dcPrint; }},
        {"mail and archive",
         [&](TRepInfo &r) {
             r.Email = true;
             r.DeviceIndex = dcEmailDirect;
             r.EmailTo = QStringLiteral("someone@example.com");
             r.ExportType = QStringLiteral("PDF");
             r.ExportFileName = dir.path() + QStringLiteral("/many.pdf");
             r.Archive = true;
             r.ArchiveFolder = QStringLiteral("MANY");
             r.ArchiveRef = QStringLiteral("Many");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        viewer.previews = viewer.prints = 0;
        ui::clearShownMessages();
        TRepInfo r;
        r.FileName = file;
        r.DeviceIndex = dcScreen;
        r.PrinterName = QStringLiteral("Default");
        r.OutputName = QStringLiteral("Many Rows");
        r.DS = numbers(&owner, 50000);
        c.set(r);
        // The user clicks Cancel once the form has shown page 3.
        int shownPage = 0;
        QString title;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            QWidget *form = progressForm();
            if (!form)
                return;
            title = form->windowTitle();
            const QString text = form->findChild<QLabel *>(QStringLiteral("lblProgress"))->text();
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Preparing page (\\d+)")).match(text);
            if (!m.hasMatch() || m.captured(1).toInt() < 3)
                return;
            shownPage = m.captured(1).toInt();
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
            watcher.stop();
        });
        watcher.start();
        RunReport(r);
        watcher.stop();
        EXPECT_GE(shownPage, 3);
        EXPECT_LT(shownPage, 1000) << "the click came before the end";
        EXPECT_EQ(title, QStringLiteral("Many Rows"));
        EXPECT_EQ(viewer.previews, 0);
        EXPECT_EQ(viewer.prints, 0);
        EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/many.pdf")));
        EXPECT_TRUE(QDir(app() + QStringLiteral("ArchiveFiles/MANY")).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(progressForm(), nullptr);
    }
}

// Terminate asked for by row 100 of 1,000 in a two-pass layout of 50
// rows a page, in a run that mails: the PDF is written with rows 1-100
// and "Page 2 of 2", and nothing is mailed or said.
TEST_F(RunnerTest, TerminateInAMailRunWritesTheFileAndMailsNothing)
{
    QObject owner;
    QTemporaryDir dir;
    Layout layout = listLayout(QStringLiteral("MD_"), QStringLiteral("Row [MD_.ROWNO]"));
    layout.twoPass = true;
    ReportPage &page = layout.pages[0];
    page.pageFooter.name = QStringLiteral("PageFooter1");
    page.pageFooter.height = 27;
    page.pageFooter.objects.append(textObject(QStringLiteral("PageNo"), 0, QStringLiteral("Page [Page] of [TotalPages]")));
    page.dataBands[0].band.beforePrint << QStringLiteral("IIF(MD_.ROWNO = 100, Terminate(), 0)");
    TRepInfo r;
    r.FileName = saveLayout(layout, QStringLiteral("Stop2.fr3"));
    r.PrinterName = QStringLiteral("Default");
    r.DS = numbers(&owner, 1000);
    r.Email = true;
    r.DeviceIndex = dcEmailDirect;
    r.EmailTo = QStringLiteral("someone@example.com");
    r.ExportType = QStringLiteral("PDF");
    r.ExportFileName = dir.path() + QStringLiteral("/stopped.pdf");
    r.Archive = true;
    r.ArchiveFolder = QStringLiteral("STOP");
    r.ArchiveRef = QStringLiteral("Stop");
    ui::clearShownMessages();
    RunReport(r);
    const QString pdf = dir.path() + QStringLiteral("/stopped.pdf");
    ASSERT_TRUE(QFileInfo::exists(pdf)) << messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    const QString text = cancelTestPdfText(pdf);
    EXPECT_TRUE(text.contains(QLatin1String("Page 1 of 2")));
    EXPECT_TRUE(text.contains(QLatin1String("Page 2 of 2")));
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Row 100\\s"))));
    EXPECT_FALSE(text.contains(QLatin1String("Row 101")));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(QDir(app() + QStringLiteral("ArchiveFiles/STOP")).entryList(QDir::Files).isEmpty());
}
