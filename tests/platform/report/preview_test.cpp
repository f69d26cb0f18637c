// The preview over a 3-page report, driven with clicks and keys as a user
// would, and printing to a PDF printer read back with pdfinfo.
#include "platform/os/printers.h"
#include "platform/report/preview.h"
#include "platform/report/printer.h"
#include "platform/settings/settings.h"
#include "platform/ui/messagebox.h"
#include "previewtest.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

using namespace report;
using namespace reporttest;

namespace {

class PreviewTest : public ::testing::Test {
protected:
    // The ASSERT on the page count is fatal, so a report that doesn't come out as 3 pages ends the
    // test before its body runs. The bodies rely on this when they use page indexes 0 to 2.
    void SetUp() override
    {
        // Ten rows for each of C01, C02 and C03, and a group header that starts a new page, give
        // one page a customer: SO0001 to SO0010, SO0011 to SO0020, SO0021 to SO0030.
        rows = threeCustomers();
        pages = prepareOf(groupedSales(), *rows);
        ASSERT_EQ(pages.pageCount(), 3);
        session.pages = &pages;
        // Messages are answered with mrOk by this function, as no user is there to press a button;
        // the tests read the texts back from ui::shownMessages().
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrOk; });
    }

    // The preview shown at a fixed size, on the session.
    std::unique_ptr<ReportPreview> shownPreview()
    {
        // A test that needs other buttons, callbacks or pages changes the session before it calls
        // this, since the preview gets the session here, ahead of show(). Running the pending
        // events lets the window be laid out, so that buttons have their places before a test
        // clicks them.
        auto preview = std::make_unique<ReportPreview>();
        preview->resize(900, 1100);
        preview->setSession(&session);
        preview->show();
        QCoreApplication::processEvents();
        return preview;
    }

    // Clicks the action's button rather than triggering the action, so a hidden or disabled action
    // fails the test. The ASSERT leaves only this helper; the calling test goes on after it.
    static void click(ReportPreview &preview, const QString &action)
    {
        QAction *a = preview.action(action);
        EXPECT_TRUE(a && a->isVisible() && a->isEnabled()) << action.toStdString();
        QWidget *button = preview.buttonOf(a);
        ASSERT_TRUE(button) << action.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // An action without a button counts as not shown, the same as one whose button is hidden.
    static bool shownOnToolBar(ReportPreview &preview, QAction *a)
    {
        QWidget *w = preview.buttonOf(a);
        return w && w->isVisible();
    }

    // Page counts from 0 and must exist in the report. Each item becomes one line of the result,
    // its own lines joined by blanks, so a text broken over two lines is still found in one piece
    // where it broke at a blank.
    static QString pageText(const PreparedReport &r, int page)
    {
        QStringList out;
        for (const PreparedItem &i : r.pages[page].items)
            out << i.lines.join(QLatin1Char(' '));
        return out.join(QLatin1Char('\n'));
    }

    std::unique_ptr<db::MemTable> rows;
    // Held by value while the session keeps its address: a test may assign another report to it
    // and the session needs no change.
    PreparedReport pages;
    PreviewSession session;
    // Takes the files a test writes, and is removed with its contents when the fixture goes.
    QTemporaryDir dir;
};

// The parts build on each other: each starts from the page the one before it left, so their order
// matters.
TEST_F(PreviewTest, NavigatorFindAndOutlineShowTheirPages)
{
    auto preview = shownPreview();
    EXPECT_EQ(preview->zoomMode(), ReportPreview::ZoomMode::WholePage);
    EXPECT_EQ(preview->pageCounterText(), QStringLiteral("1 of 3"));
    click(*preview, QStringLiteral("actNext"));
    click(*preview, QStringLiteral("actNext"));
    // currentPage() counts from 0 and the counter text from 1: two steps from page 0 reach index
    // 2, shown as "3 of 3".
    EXPECT_EQ(preview->currentPage(), 2);
    EXPECT_EQ(preview->pageCounterText(), QStringLiteral("3 of 3"));
    EXPECT_FALSE(preview->action(QStringLiteral("actNext"))->isEnabled());

    // A page outside the report is refused; the page stays.
    auto *edit = preview->findChild<QLineEdit *>(QStringLiteral("edtPage"));
    // Selecting the old number first makes the typed digit replace it; otherwise the 7 would be
    // added to the text already there.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(preview->currentPage(), 2);
    // Fatal, because constLast() on an empty list is not allowed.
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().constLast().text, QStringLiteral("The report has no page 7"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(preview->currentPage(), 0);

    // SO0015 is printed on page 2 only.
    ASSERT_FALSE(pageText(pages, 0).contains(QStringLiteral("SO0015")));
    auto *find = preview->findChild<QLineEdit *>(QStringLiteral("edtFind"));
    // Typed in lower case while the page has "SO0015", so the search must ignore case.
    QTest::keyClicks(find, QStringLiteral("so0015"));
    QTest::keyClick(find, Qt::Key_Return);
    EXPECT_EQ(preview->currentPage(), 1);
    const ReportPreview::Match m = preview->currentMatch();
    ASSERT_EQ(m.page, 1);
    // The match's item is an index into the items of the match's page, which is why the page is
    // asserted before it is used here.
    EXPECT_EQ(pages.pages[1].items[m.item].lines.join(QString()), QStringLiteral("SO0015"));
    // The next search wraps round to the same, only match.
    click(*preview, QStringLiteral("actFind"));
    EXPECT_EQ(preview->currentMatch().page, 1);
    EXPECT_EQ(preview->currentMatch().item, m.item);

    // The outline: one entry a customer; the third shows page 3.
    click(*preview, QStringLiteral("actOutline"));
    QTreeWidget *tree = preview->outlineTree();
    ASSERT_TRUE(tree->isVisible());
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem *third = tree->topLevelItem(2);
    EXPECT_EQ(third->text(0), QStringLiteral("C03"));
    // The row's rectangle is relative to the viewport, so the row is scrolled into view first and
    // the click goes to the viewport, not to the tree itself.
    tree->scrollToItem(third);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(third).center());
    EXPECT_EQ(preview->currentPage(), 2);

    // Zoom: 100 % and back to the whole page.
    click(*preview, QStringLiteral("actZoom100"));
    EXPECT_DOUBLE_EQ(preview->zoom(), 1.0);
    click(*preview, QStringLiteral("actZoomIn"));
    // One step in from 100 % multiplies or adds up to 125 %.
    EXPECT_DOUBLE_EQ(preview->zoom(), 1.25);
    click(*preview, QStringLiteral("actZoomWhole"));
    EXPECT_LT(preview->pageWidget()->height(), preview->height());
}

TEST_F(PreviewTest, HiddenExportKeepsQuickExportThatWritesThePdf)
{
    if (!hasTool(QStringLiteral("pdftotext")))
        GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
    // Hides only the button with the export menu; the quick export has to stay on the bar.
    session.buttons.exportButton = false;
    auto preview = shownPreview();
    EXPECT_FALSE(shownOnToolBar(*preview, preview->action(QStringLiteral("actExport"))));
    EXPECT_TRUE(shownOnToolBar(*preview, preview->action(QStringLiteral("actQuickExport"))));
    const QString pdf = dir.filePath(QStringLiteral("quick.pdf"));
    // Set up before the click: the file dialog is modal, and the timer that answers it has to be
    // running when the dialog comes up.
    chooseFile(pdf);
    click(*preview, QStringLiteral("actQuickExport"));
    // The "-" makes pdftotext write the text to its standard output, which runTool returns.
    const QString text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("SO0001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("SO0030")));
    // The amount of the last row, 30 × 1.25; with the first and the last order number it shows
    // that the PDF covers the whole report.
    EXPECT_TRUE(text.contains(QStringLiteral("37.50")));
}

TEST_F(PreviewTest, TheExportMenuOffersEveryKindAndWritesIt)
{
    auto preview = shownPreview();
    ASSERT_TRUE(shownOnToolBar(*preview, preview->action(QStringLiteral("actExport"))));
    QMenu *menu = preview->action(QStringLiteral("actExport"))->menu();
    ASSERT_TRUE(menu);
    QStringList kinds;
    for (QAction *a : menu->actions())
        kinds << a->text().remove(QStringLiteral("…"));
    EXPECT_EQ(kinds, (QStringList{"PDF", "CSV", "TXT", "HTML", "XLSX", "ODS", "ODT", "RTF", "JPEG"}));
    const QString csv = dir.filePath(QStringLiteral("list.csv"));
    chooseFile(csv);
    // Triggered directly, without opening the menu, since a popup would need its own handling of
    // clicks.
    preview->findChild<QAction *>(QStringLiteral("actExportCSV"))->trigger();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(f.readAll());
    // Row 22 is on the third page while the preview shows the first, so the export isn't limited
    // to the page on screen.
    EXPECT_TRUE(written.contains(QStringLiteral("SO0022"))) << written.toStdString();
}

// The host's callback changes the rows, prepares with the same engine and then calls pagesChanged,
// which the open preview follows.
TEST_F(PreviewTest, AnAddedButtonPreparesAgainInsideTheOpenPreview)
{
    Layout layout = groupedSales();
    ReportEngine engine(layout);
    engine.bindDataSet(QStringLiteral("MD_"), *rows);
    ASSERT_TRUE(engine.prepare());
    // The session now points at the engine's own report instead of the fixture's, so the engine
    // must live as long as the preview does. A second prepare() is seen through this same pointer.
    session.pages = &engine.prepared();
    int runs = 0;
    session.onPreview = [&](PreviewSession &s) {
        s.toolBar.append({QImage(), QStringLiteral("New Selection Criteria"), [&] {
                              ++runs;
                              // Changed data: only the first customer's rows.
                              rows->last();
                              while (rows->recordCount() > 10)
                                  rows->deleteRecord();
                              rows->first();
                              engine.prepare();
                              // Called after prepare(), so that the preview reads the new pages;
                              // the callback is tested first because it may not be set.
                              if (s.pagesChanged)
                                  s.pagesChanged();
                          }});
    };
    // Called by hand before the preview is made, so the button is already in the session's list
    // when the preview receives it.
    session.onPreview(session);
    auto preview = shownPreview();
    // Moves to index 1, a page that is gone after the second prepare; the preview must then fall
    // back to index 0.
    click(*preview, QStringLiteral("actNext"));
    QAction *added = preview->findChild<QAction *>(QStringLiteral("actHost0"));
    ASSERT_TRUE(added);
    EXPECT_EQ(added->toolTip(), QStringLiteral("New Selection Criteria"));
    ASSERT_TRUE(shownOnToolBar(*preview, added));
    EXPECT_TRUE(preview->toolBar()->actions().contains(added));
    QTest::mouseClick(preview->toolBar()->widgetForAction(added), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->pageCount(), 1);
    EXPECT_EQ(preview->currentPage(), 0);
    EXPECT_EQ(preview->pageCounterText(), QStringLiteral("1 of 1"));
    // SO0011 is the first of the deleted rows. The text is read through the preview's own pointer,
    // which shows that it has the new report.
    EXPECT_FALSE(pageText(*preview->pages(), 0).contains(QStringLiteral("SO0011")));
    // Lets go of the preview while the engine, the layout and the counter that the callbacks refer
    // to still exist.
    preview.reset();
}

TEST_F(PreviewTest, AClickOnATextCallsTheHostWithItsUrlAndName)
{
    Layout layout = salesLayout();
    ReportObject link = text(QStringLiteral("DocLink"), 0, 0, 60, 8, QStringLiteral("Terms"));
    link.url = QStringLiteral("https://example.test/doc.pdf");
    layout.pages[0].title.name = QStringLiteral("Title1");
    layout.pages[0].title.height = 10;
    layout.pages[0].title.objects.append(link);
    auto few = salesRows(3, false);
    // Replaces the fixture's report; the session already points at this member.
    pages = prepareOf(layout, *few);
    QList<PreparedItem> clicked;
    // Keeps a copy of each clicked item, so the checks below don't depend on how long the
    // preview's reference is valid.
    session.onClickObject = [&](const PreparedItem &item, Qt::MouseButton) { clicked << item; };
    auto preview = shownPreview();
    // Points into the items of the fixture's report, which must not be prepared again before the
    // click. Only the link has this url, so the loop finds one item.
    const PreparedItem *target = nullptr;
    for (const PreparedItem &i : pages.pages[0].items)
        if (i.url == link.url)
            target = &i;
    ASSERT_TRUE(target);
    // pointOf turns a place on the page into a point of the page widget, so the click lands right
    // at whatever zoom is in use.
    QTest::mouseClick(preview->pageWidget(), Qt::LeftButton, {}, preview->pointOf(target->rect.center()));
    ASSERT_EQ(clicked.size(), 1);
    EXPECT_EQ(clicked[0].url, QStringLiteral("https://example.test/doc.pdf"));
    EXPECT_EQ(clicked[0].name, QStringLiteral("DocLink"));
    EXPECT_EQ(clicked[0].kind, ItemKind::Text);
    // Empty paper near the bottom of the page.
    QTest::mouseClick(preview->pageWidget(), Qt::LeftButton, {}, preview->pointOf(QPointF(100, 250)));
    EXPECT_EQ(clicked.size(), 1);
}

// A click on a QR code or a barcode, on a dark module or between bars,
// reaches the host with the object's kind and name.
TEST_F(PreviewTest, AClickOnABarcodeOrQrCodeCallsTheHostWithItsKindAndName)
{
    Layout layout = salesLayout();
    layout.pages[0].title.name = QStringLiteral("Title1");
    // High enough for the QR code, which takes 30.
    layout.pages[0].title.height = 40;
    ReportObject qr;
    qr.kind = ObjectKind::QrCode;
    qr.name = QStringLiteral("QR1");
    qr.left = 0;
    qr.width = qr.height = 30;
    // The single quotes inside the string make the expression a constant text, so it needs no data
    // field.
    qr.expression = QStringLiteral("'https://example.test/invoice/7'");
    layout.pages[0].title.objects.append(qr);
    ReportObject bar;
    bar.kind = ObjectKind::Barcode;
    bar.name = QStringLiteral("BC1");
    bar.left = 60;
    bar.width = 60;
    bar.height = 20;
    bar.expression = QStringLiteral("'SO0001'");
    layout.pages[0].title.objects.append(bar);
    auto few = salesRows(3, false);
    pages = prepareOf(layout, *few);
    QList<PreparedItem> clicked;
    session.onClickObject = [&](const PreparedItem &item, Qt::MouseButton) { clicked << item; };
    auto preview = shownPreview();
    // Page coordinates: the 10 mm margins, then the title band.
    const struct {
        QPointF at;
        ObjectKind kind;
        const char *name;
    } cases[] = {{QPointF(10 + 15, 10 + 15), ObjectKind::QrCode, "QR1"},
                 {QPointF(10 + 1, 10 + 1), ObjectKind::QrCode, "QR1"},
                 {QPointF(10 + 90, 10 + 5), ObjectKind::Barcode, "BC1"},
                 {QPointF(10 + 90.3, 10 + 5), ObjectKind::Barcode, "BC1"}};
    for (const auto &c : cases) {
        // Emptied for each case, so that a size of 1 means this click alone reached the host.
        clicked.clear();
        QTest::mouseClick(preview->pageWidget(), Qt::LeftButton, {}, preview->pointOf(c.at));
        ASSERT_EQ(clicked.size(), 1) << c.name;
        // Compares the kind of the layout's object, kept in the item's object field; the item's
        // kind field is another enumeration, ItemKind.
        EXPECT_EQ(clicked[0].object, c.kind) << c.name;
        EXPECT_EQ(clicked[0].name, QLatin1String(c.name));
    }
    preview.reset();
}

// On a 1366 x 768 screen the modal preview opens inside the screen's work
// area, whatever size was remembered (none, or a large desktop's), keeps
// a size bounded by it, and shows its navigator (first, prior, page
// number, next, last) on the bar without overflow, with every button and
// a host's button on.
TEST_F(PreviewTest, TheModalPreviewFitsALaptopScreenWithItsNavigatorShown)
{
    session.buttons.exportButton = true;
    session.buttons.navigator = true;
    session.toolBar.append({QImage(), QStringLiteral("New Selection Criteria"), [] {}});
    // A default QSize is invalid, so the first pass writes no size; the second stores 2400 x 1600,
    // larger than the screen.
    for (const QSize stored : {QSize(), QSize(2400, 1600)}) {
        if (stored.isValid()) {
            settings::writeValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("PreviewWidth")), stored.width());
            settings::writeValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("PreviewHeight")), stored.height());
        }
        // A new dialog for each pass, made after the settings are written so that it can take the
        // stored size from them.
        auto dialog = std::make_unique<ReportPreviewDialog>();
        dialog->preview()->setSession(&session);
        dialog->show();
        QCoreApplication::processEvents();
        const QRect area = dialog->screen()->availableGeometry();
        // The test needs a screen 1366 wide; on another one this check fails, rather than the
        // later ones passing for the wrong reason.
        EXPECT_EQ(area.width(), 1366);
        // The frame is measured with the title bar and borders, which must fit in the work area
        // too.
        EXPECT_TRUE(area.contains(dialog->frameGeometry())) << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height();
        for (const char *name : {"actFirst", "actPrior", "actNext", "actLast"}) {
            QWidget *button = dialog->preview()->buttonOf(dialog->preview()->action(QLatin1String(name)));
            ASSERT_TRUE(button) << name;
            EXPECT_TRUE(button->isVisible()) << name;
            // The button's corner is brought into the dialog's coordinates, since its own position
            // is relative to its parent. A button can count as visible and still lie outside the
            // dialog, so both are checked.
            const QRect at(button->mapTo(dialog.get(), QPoint(0, 0)), button->size());
            EXPECT_TRUE(dialog->rect().contains(at)) << name;
        }
        QWidget *pageNumber = dialog->preview()->findChild<QLineEdit *>(QStringLiteral("edtPage"));
        ASSERT_TRUE(pageNumber);
        EXPECT_TRUE(pageNumber->isVisible());
        click(*dialog->preview(), QStringLiteral("actLast"));
        EXPECT_EQ(dialog->preview()->currentPage(), 2);
        // Closes the dialog before the size it remembers is read back.
        dialog->reject();
        // The default of 0 lets a missing value fail the last check. On the second pass the stored
        // 2400 exceeds the screen's 1366, so the test passes only if closing has written a smaller
        // width.
        const int width = settings::readValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("PreviewWidth")), 0).toInt();
        const int height = settings::readValue(settings::Hive::CurrentUser, viewerSettingsKey(QStringLiteral("PreviewHeight")), 0).toInt();
        EXPECT_LE(width, area.width());
        EXPECT_LE(height, area.height());
        EXPECT_GT(width, 0);
    }
}

TEST_F(PreviewTest, OpenAndSaveOfPreparedPagesKeepThePagesOnABadFile)
{
    auto preview = shownPreview();
    const QString saved = dir.filePath(QStringLiteral("kept.fp3"));
    chooseFile(saved);
    click(*preview, QStringLiteral("actSave"));
    ASSERT_TRUE(QFile::exists(saved));
    // Read back with fromFile, apart from the preview, so the saved file itself is checked.
    EXPECT_EQ(PreparedReport::fromFile(saved).pageCount(), 3);

    const QString bad = dir.filePath(QStringLiteral("bad.fp3"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a report");
    // Closing writes the text out to the file before the preview opens it.
    f.close();
    chooseFile(bad);
    click(*preview, QStringLiteral("actOpen"));
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_TRUE(ui::shownMessages().constLast().text.contains(QStringLiteral("is not a Tarvane prepared report")));
    EXPECT_EQ(preview->pageCount(), 3);

    // A good file replaces the pages; one of a single customer.
    auto one = threeCustomers(4);
    // Twelve rows, four for each of three customers. This layout has no groups, so no new pages
    // are forced, and 12 × 5 = 60 of height fits on one page.
    const PreparedReport other = prepareOf(salesLayout(), *one);
    const QString small = dir.filePath(QStringLiteral("small.fp3"));
    other.saveToFile(small);
    chooseFile(small);
    click(*preview, QStringLiteral("actOpen"));
    EXPECT_EQ(preview->pageCount(), 1);
    EXPECT_EQ(preview->pageCounterText(), QStringLiteral("1 of 1"));
}

TEST_F(PreviewTest, EditAndPageSetupFollowTheHost)
{
    auto preview = shownPreview();
    // Editing off, as the runner sets it; no host that prepares again.
    EXPECT_FALSE(preview->action(QStringLiteral("actEdit"))->isEnabled());
    EXPECT_FALSE(preview->action(QStringLiteral("actPageSetup"))->isEnabled());
    // The first preview goes before the session changes; the next one is given the session with
    // the callback in place.
    preview.reset();

    QList<PageSetup> setups;
    session.prepareWithPageSetup = [&](const PageSetup &s) { setups << s; };
    preview = shownPreview();
    ASSERT_TRUE(preview->action(QStringLiteral("actPageSetup"))->isEnabled());
    // Accepts the dialog with its values untouched, so the setup handed to the host is the
    // report's own: A4 upright, within half a millimetre.
    whenModal([](QDialog *d) { d->accept(); });
    click(*preview, QStringLiteral("actPageSetup"));
    ASSERT_EQ(setups.size(), 1);
    EXPECT_NEAR(setups[0].paperWidth, 210, 0.5);
    EXPECT_NEAR(setups[0].paperHeight, 297, 0.5);
    EXPECT_FALSE(setups[0].landscape);
}

// Here the preview gets no session and holds pages it loaded itself.
TEST_F(PreviewTest, TheEmbeddedPreviewLoadsPagesFromAStream)
{
    QByteArray bytes = pages.toBytes();
    QBuffer buffer(&bytes);
    // The buffer reads from the byte array without owning it, so the array is declared first and
    // outlives it.
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ReportPreview preview;
    QString error;
    ASSERT_TRUE(preview.loadFromStream(buffer, &error)) << error.toStdString();
    EXPECT_EQ(preview.pageCounterText(), QStringLiteral("1 of 3"));
    QByteArray junk("junk");
    EXPECT_FALSE(preview.loadFromBytes(junk, &error));
    EXPECT_FALSE(error.isEmpty());
    // The failed load must leave the pages of the earlier good one in place.
    EXPECT_EQ(preview.pageCount(), 3);
}

TEST_F(PreviewTest, TheModalPreviewRefusesTheQueueAndTheWebService)
{
    // No answer to a dialog is set up for this loop, so the refusal has to come before one opens;
    // a dialog that did open would have nobody to close it.
    for (HostMode mode : {HostMode::Queue, HostMode::WebService}) {
        session.hostMode = mode;
        QString error;
        EXPECT_FALSE(reportViewer().showPreview(session, &error));
        EXPECT_EQ(error, unattendedError(mode));
    }
    session.hostMode = HostMode::Desktop;
    // Runs while showPreview is waiting in its dialog. If the ASSERT fails, the function returns
    // before accept(), and whenModal's own timer rejects the dialog about three seconds later.
    whenModal([](QDialog *d) {
        auto *preview = d->findChild<ReportPreview *>();
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->pageCounterText(), QStringLiteral("1 of 3"));
        d->accept();
    });
    QString error;
    EXPECT_TRUE(reportViewer().showPreview(session, &error)) << error.toStdString();
}

// Adds a print device that writes files, so that printed pages can be counted. The report and the
// session come from the base fixture.
class PrintTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        // A skip here leaves out the test body, but TearDown still runs.
        if (!hasTool(QStringLiteral("pdfinfo")))
            GTEST_SKIP() << "poppler-utils (pdfinfo) is not installed";
        // No print system here: each printer name prints to a PDF file.
        setPrintDeviceSource([this](const QString &name, QString *) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(dir.filePath(name + QStringLiteral(".pdf")));
            return printer;
        });
    }
    void TearDown() override
    {
        setPrintDeviceSource({});
        PreviewTest::TearDown();
    }
    // Reads the count from the "Pages:" line of pdfinfo for the file named after the printer. The
    // result is -1 if there is no such line, for example when nothing was printed, so a failed
    // print can't pass for a count.
    int printedPages(const QString &name)
    {
        const QString info = runTool(QStringLiteral("pdfinfo"), {dir.filePath(name + QStringLiteral(".pdf"))});
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }
};

TEST_F(PrintTest, CopiesRepeatThePagesAndARangeLimitsThem)
{
    PrintJob job;
    job.pages = &pages;
    job.printerName = QStringLiteral("Copies");
    job.copies = 2;
    job.showDialog = false;
    QString error;
    ASSERT_TRUE(reportViewer().print(job, &error)) << error.toStdString();
    // Two copies of three pages make six pages in one file; SO0015 stands on one page of the
    // report, so it appears twice.
    EXPECT_EQ(printedPages(QStringLiteral("Copies")), 6);
    const QString text = runTool(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("Copies.pdf")), QStringLiteral("-")});
    EXPECT_EQ(text.count(QStringLiteral("SO0015")), 2);

    std::unique_ptr<QPrinter> printer = ReportPrinter::printerNamed(QStringLiteral("Range"), &error);
    ASSERT_TRUE(printer);
    PrintRange range;
    // The range counts pages from 1 and includes both ends: 2 to 3 prints two pages.
    range.fromPage = 2;
    range.toPage = 3;
    ASSERT_TRUE(ReportPrinter::print(pages, *printer, range, &error)) << error.toStdString();
    EXPECT_EQ(printedPages(QStringLiteral("Range")), 2);

    // Through the print dialog, accepted as it comes up.
    job.printerName = QStringLiteral("Dialog");
    job.copies = 1;
    job.showDialog = true;
    // Set up before print() is called, which doesn't return until the dialog is closed.
    whenModal([](QDialog *d) { d->accept(); });
    ASSERT_TRUE(reportViewer().print(job, &error)) << error.toStdString();
    EXPECT_EQ(printedPages(QStringLiteral("Dialog")), 3);
}

// Stands outside the fixtures, as it needs no report. The source of printer names is shared by the
// whole program, so it is set back at the end for the tests that follow.
TEST(PrinterListTest, AnEmptyPrinterListLeavesNothingToPrintOn)
{
    os::setPrinterNamesSource([] { return QStringList(); });
    EXPECT_TRUE(os::printerNames().isEmpty());
    QString error;
    EXPECT_FALSE(ReportPrinter::printerNamed(QStringLiteral("Default"), &error));
    EXPECT_EQ(error, QStringLiteral("No printer is installed"));
    // With one printer in the list, the message changes from no printer at all to the name that
    // was not found.
    os::setPrinterNamesSource([] { return QStringList{QStringLiteral("Office")}; });
    EXPECT_FALSE(ReportPrinter::printerNamed(QStringLiteral("Labels"), &error));
    EXPECT_EQ(error, QStringLiteral("The printer \"Labels\" is not installed"));
    os::setPrinterNamesSource({});
}

} // namespace
