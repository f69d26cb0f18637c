// The sales screens on a laptop's 1366 x 768 screen (the test main's
// screen): the order and delivery screens maximised show their Detail
// pages without a horizontal scroll bar and their texts whole, the price
// columns in their money format, the order's next-step buttons without
// scrolling; every dialog they open, and the small pickers and question
// dialogs, open inside the screen's work area and wide enough for their
// captions; "Report Options" opens over the order screen and leaves it in
// front.
#include "../documents/linestest.h"

#include "core/outputhost.h"
#include "core/questiondialogs.h"
#include "core/runstate.h"
#include "core/workstation.h"
#include "core/screenregistry.h"
#include "documents/inventoryselection.h"
#include "documents/pickers.h"
#include "platform/db/dataset.h"
#include "platform/report/layout.h"
#include "platform/report/preview.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "reporting/reportingservices.h"
#include "sales/frmnewdelivery.h"
#include "sales/frmneworder.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/frmsalesorders.h"
#include "sales/frmsopicking.h"
#include "sales/deliveries.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>

namespace {

using sales::TfrmSalesDeliveries;
using sales::TfrmSalesOrders;

// The available geometry leaves out task bars and the like. A widget without a screen is measured
// against the primary one.
QRect workArea(QWidget *w)
{
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry();
}

// The window with its frame lies inside the screen's work area.
::testing::AssertionResult insideWorkArea(QWidget *w)
{
    // Any widget of the window may be passed, as window() leads to its top level. The frame
    // geometry counts the title bar and borders too, so a window whose contents fit can still
    // fail.
    const QRect area = workArea(w);
    const QRect frame = w->window()->frameGeometry();
    if (area.contains(frame))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << w->window()->objectName().toStdString() << " at " << frame.x() << "," << frame.y() << " "
           << frame.width() << "x" << frame.height() << " outside " << area.width() << "x" << area.height();
}

// Room the widget's frame and margins take around its text.
int textRoom(QWidget *w)
{
    // For a line edit the room is its text margins, both frame edges, the 4 pixels of inner margin
    // and its visible buttons. With no text margins, a frame of 1 and one button 20 wide, that is
    // 0 + 2 + 4 + 20 = 26.
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        const QMargins m = edit->textMargins();
        // The style may answer differently for each widget, so the option is filled from the edit
        // before the frame width is asked for; an edit without a frame counts 0.
        QStyleOptionFrame option;
        option.initFrom(edit);
        option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
        // The line edit's own horizontal margin of 2 on each side, its frame
        // and a button edit's buttons.
        int buttons = 0;
        // Direct children only, so that parts inside a button are not counted twice; a hidden
        // button takes no room.
        for (QWidget *child : edit->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (child->isVisible())
                buttons += child->width();
        return m.left() + m.right() + 2 * option.lineWidth + 4 + buttons;
    }
    // The push button has to be tested first, because every other button falls through to the
    // check box measures below.
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // A push button's bevel, or a check box's indicator and spacing.
        if (qobject_cast<QPushButton *>(button))
            return 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin);
        return button->style()->pixelMetric(QStyle::PM_IndicatorWidth)
               + button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
    }
    // Other widgets add nothing, so only the bare text width is asked of them.
    return 0;
}

// The widget's text fits its width.
::testing::AssertionResult shownWhole(QWidget *w, const QString &text)
{
    // A null from a failed lookup becomes a readable failure here, so callers may pass a lookup's
    // result unchecked.
    if (!w)
        return ::testing::AssertionFailure() << "no widget for " << text.toStdString();
    // The text measured is the caller's, not what the widget holds, so tests compare the widget's
    // text separately. A "&" in it counts as a character, which asks for slightly more room than
    // is drawn.
    const int needed = w->fontMetrics().horizontalAdvance(text) + textRoom(w);
    // isVisible() also needs every parent shown, so the page holding the widget must be the
    // current one before this is called.
    if (w->isVisible() && w->width() >= needed)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << w->objectName().toStdString() << " \"" << text.toStdString()
                                         << "\": " << w->width() << " wide, needs " << needed
                                         << (w->isVisible() ? "" : " (hidden)");
}

[[maybe_unused]] QWidget *showingText(QWidget *root, const QString &text)
{
    for (auto *b : root->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->text().remove(QLatin1Char('&')) == text)
            return b;
    for (auto *e : root->findChildren<QLineEdit *>())
        if (e->isVisible() && e->text() == text)
            return e;
    return nullptr;
}

// Gives the first visible window of the type, or null. Hidden ones are passed over, so a screen
// closed earlier but not yet destroyed is not taken for the new one.
template <class T> T *topLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<T *>(w); s && s->isVisible())
            return s;
    return nullptr;
}

// Adds known values to the document lines' fixture and opens the two large screens in one way:
// open, maximise, activate, settle. Measurements taken after that are of the final layout.
class ScreenFitTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        // Neither update has a where, so every order and line of the fixture gets these values.
        // The price of 10 is what the tests later expect as "10.00" in the edit and "10.0000" in
        // the grid.
        rows({"update SALESHEADER set ORDERSTYLE = 'Delivery', ORDERTYPE = 'DELIVERY'",
              "update SALESLINES set LINECODE = 'BOLT-M8', CODETYPE = 'Item Code', ORDERQTY = 10, "
              "ORDERUNITPRICE = 10, STANDARDUNITPRICE = 10, LINESTATUS = 'Open', "
              "REQUIREDDATE = current_date"});
    }

    // Null when no order screen became visible; each caller asserts on it before going on.
    TfrmSalesOrders *openOrder(const QString &order)
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {order});
        TfrmSalesOrders *f = topLevel<TfrmSalesOrders>();
        if (!f)
            return nullptr;
        // Maximised before settling, so that the layout has taken the full width when the caller
        // starts to measure.
        f->showMaximized();
        activate(f);
        settle();
        return f;
    }

    TfrmSalesDeliveries *openDeliveries()
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesDeliveries"), {QString(), -1, QString()});
        TfrmSalesDeliveries *f = topLevel<TfrmSalesDeliveries>();
        if (!f)
            return nullptr;
        f->showMaximized();
        activate(f);
        settle();
        return f;
    }

    // The assertion inside leaves only this helper, so the calling test carries on with its other
    // checks after a failure.
    static void expectNoHorizontalScrolling(QWidget *f, const char *what)
    {
        auto *scroll = f->findChild<QScrollArea *>(QStringLiteral("sbDetail"));
        ASSERT_TRUE(scroll);
        // A hidden bar alone would not prove a fit, since a bar can be switched off while the
        // contents still overflow; a maximum of 0 shows there is nothing to scroll to.
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << what;
        EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << what;
    }
};

// Goes through the List, Detail and Lines pages in turn. Each is made current and settled before
// it is measured, because widgets on the other pages are not visible and would fail.
TEST_F(ScreenFitTest, TheOrderScreenMaximisedShowsItsPagesWhole)
{
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(insideWorkArea(f));

    // The list: the further status boxes on the search row after "Include
    // Closed", whole.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    QCheckBox *closed = f->chbxListStatus;
    auto *lost = f->findChild<QCheckBox *>(QStringLiteral("chbxLost"));
    auto *exQuotes = f->findChild<QCheckBox *>(QStringLiteral("cbxExQuotes"));
    ASSERT_TRUE(lost && exQuotes);
    // Equal vertical centres put the three boxes on one row even if their heights differ; the x
    // comparisons then fix their order from left to right.
    EXPECT_EQ(lost->geometry().center().y(), closed->geometry().center().y());
    EXPECT_EQ(exQuotes->geometry().center().y(), closed->geometry().center().y());
    EXPECT_GT(lost->x(), closed->x());
    EXPECT_GT(exQuotes->x(), lost->x());
    EXPECT_TRUE(shownWhole(lost, QStringLiteral("Include Lost Quotes")));
    EXPECT_TRUE(shownWhole(exQuotes, QStringLiteral("Exclude Quotes")));

    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    expectNoHorizontalScrolling(f, "order detail");
    auto *customer = f->findChild<QLineEdit *>(QStringLiteral("edtCustomer"));
    ASSERT_TRUE(customer);
    // The content is compared first, as a wide enough edit holding another name would pass the
    // width check.
    EXPECT_EQ(customer->text(), QStringLiteral("Harbour Marine"));
    EXPECT_TRUE(shownWhole(customer, QStringLiteral("Harbour Marine")));

    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    auto *price = f->findChild<QLineEdit *>(QStringLiteral("edtUnitPrice"));
    ASSERT_TRUE(price);
    EXPECT_EQ(price->text(), QStringLiteral("10.00"));
    EXPECT_TRUE(shownWhole(price, QStringLiteral("10.00")));

    // "Unit Price Incl" in the Unit Price column's format (four places),
    // whole in its cell.
    ui::TGridDBTableView *view = nullptr;
    // The page may hold more than one grid, so the one wanted is known by being visible and
    // showing the order's detail lines.
    for (auto *v : f->tsLines->findChildren<ui::TGridDBTableView *>())
        if (v->isVisible() && v->dataSet() == f->qryDetailLines_)
            view = v;
    ASSERT_TRUE(view);
    // The columns are found by field name, not by position. Starting at -1 lets the two assertions
    // below stop the test before a missing column is used as an index.
    int unitPrice = -1;
    int incl = -1;
    for (int c = 0; c < int(view->columns().size()); ++c) {
        if (view->columns().at(c)->fieldName() == QLatin1String("ORDERUNITPRICE"))
            unitPrice = c;
        if (view->columns().at(c)->fieldName() == QLatin1String("ORDERUNITINCLPRICE"))
            incl = c;
    }
    ASSERT_GE(unitPrice, 0);
    ASSERT_GE(incl, 0);
    // The same price of 10 that the edit shows with two places has four here, and both price
    // columns must agree on that.
    EXPECT_EQ(view->dataModel()->text(0, unitPrice), QStringLiteral("10.0000"));
    const QString inclText = view->dataModel()->text(0, incl);
    EXPECT_EQ(inclText, QStringLiteral("10.0000"));
    ui::TGridColumn *inclColumn = view->columns().at(incl);
    EXPECT_EQ(inclColumn->caption(), QStringLiteral("Unit Price Incl"));
    // The cell's text keeps a margin of the style's focus margin plus 1 on each side. For a column
    // 80 wide and a focus margin of 2 that leaves 80 - 2 * 3 = 74 for the text.
    const int cellRoom = inclColumn->width() - 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    EXPECT_GE(cellRoom, view->fontMetrics().horizontalAdvance(inclText)) << inclColumn->width();
    // The heading has to fit as well, and it is longer than the price, so it usually decides the
    // width.
    EXPECT_GE(cellRoom, view->fontMetrics().horizontalAdvance(inclColumn->caption()));
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->close();
    settle();
}

// A quote's "Quote Opt & Quote Convert" and the order's "Deliveries" are on
// the Detail page as it opens maximised on the laptop screen: nobody scrolls
// down to find them.
TEST_F(ScreenFitTest, TheQuoteAndDeliveryButtonsShowWithoutScrolling)
{
    // Each row pairs an order status with the button expected under it: the object name finds the
    // button, the caption is what has to fit.
    const struct {
        const char *status, *name, *caption;
    } cases[] = {{"Quote", "btnQuoteOptions", "Quote Opt & Quote Convert"}, {"Open", "btnDeliveries", "Deliveries"}};
    for (const auto &[status, name, caption] : cases) {
        SCOPED_TRACE(name);
        // The status is changed and the reads refreshed before the screen opens. Each pass closes
        // its screen at the end, so the next one starts from a fresh screen with the new status.
        exec(QStringLiteral("update SALESHEADER set ORDERSTATUS = '%1' where ORDERNUMBER = 'SO1'").arg(QLatin1String(status)));
        refreshReads();
        TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
        ASSERT_TRUE(f);
        f->pcMaster->setCurrentWidget(f->tsDetail);
        settle();
        auto *scroll = f->findChild<QScrollArea *>(QStringLiteral("sbDetail"));
        ASSERT_TRUE(scroll);
        // Still at the top: otherwise a page that had scrolled itself down to the button would
        // pass the check below.
        EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
        auto *button = f->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible());
        // The button may sit deep in nested panels, so its corner is mapped to the viewport's
        // coordinates, where the visible part begins at 0,0. A button at y 600 and 30 high ends at
        // 629 and fails in a viewport 610 high.
        const QRect at(button->mapTo(scroll->viewport(), QPoint(0, 0)), button->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(at))
            << at.y() << "+" << at.height() << " below " << scroll->viewport()->height();
        EXPECT_TRUE(shownWhole(button, QLatin1String(caption)));
        f->close();
        settle();
    }
}

// "Report Options" of a print asked for on the order screen opens over that
// screen; closed, the order screen is in front again as it was, maximised
// and not minimised.
TEST_F(ScreenFitTest, ReportOptionsOpenOverTheOrderScreenWhichStaysInFront)
{
    core::installOutputHost(&reporting::outputHost());
    // The guard takes the host out again on every way out, a failed assertion included, so that
    // later tests do not inherit it.
    const auto restore = qScopeGuard([] { core::installOutputHost(nullptr); });
    // The order's output, its layout in the program's folder.
    exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, SELECTIONCRITERIA, MASTERSQL, "
                        "OUTPUTFILENAME) values ('Sales Order', 0, 'System', "
                        "'\"Order No;SALESHEADER.ORDERNUMBER = :SCREENPARAM\"', "
                        "'select ORDERNUMBER from SALESHEADER', 'SalesOrder.fr3')"));
    refreshReads();
    // A layout with one empty page is enough for the print to find its file. The file name has to
    // match the OUTPUTFILENAME inserted above.
    report::Layout layout;
    layout.name = QStringLiteral("Sales Order");
    report::ReportPage page;
    page.name = QStringLiteral("Page1");
    layout.pages.append(page);
    // mkpath also succeeds when the folder is already there. AppPath is joined without a
    // separator, so it must end in one.
    QDir().mkpath(core::run().AppPath + QStringLiteral("Reports"));
    layout.saveToFile(core::run().AppPath + QStringLiteral("Reports/SalesOrder.fr3"));
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    // A guarded pointer: should the parent window be destroyed before the comparison, it reads as
    // null instead of dangling.
    QPointer<QWidget> over;
    bool asked = false;
    // Set before the print action runs, because a modal dialog holds up execute() until something
    // closes it. The handler checks the dialog's type, notes its parent while the dialog still
    // exists, and rejects it.
    whenModal([&](QWidget *modal) {
        auto *options = qobject_cast<core::TfrmPrintOption *>(modal);
        ASSERT_NE(options, nullptr) << modal->metaObject()->className();
        asked = true;
        over = options->parentWidget();
        options->reject();
    });
    f->MasterActions->find(QStringLiteral("acPrint"))->execute();
    settle();
    // When no dialog came, the texts of any messages shown are printed, which usually tells why
    // the print stopped.
    ASSERT_TRUE(asked) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(over.data(), f);
    // The parent alone does not prove what the user sees afterwards, so the active window and the
    // window state are checked once the dialog is gone.
    EXPECT_EQ(QApplication::activeWindow(), f);
    EXPECT_FALSE(f->isMinimized());
    EXPECT_TRUE(f->isMaximized());
    f->close();
    settle();
}

// A delivery is made from SO1 through the same calls the program offers, then looked up by its
// number on the maximised screen, so the texts measured come from real data and not from an empty
// form.
TEST_F(ScreenFitTest, TheDeliveryScreenMaximisedShowsItsDetailWhole)
{
    // The list must not be empty, as its first row is what the delivery is made from.
    const QList<QVariantMap> orders = sales::OrderRowsForDelivery({.singleOrder = "SO1"});
    ASSERT_FALSE(orders.isEmpty());
    // Made before the screen opens and followed by a refresh, so that locateDelivery() can find
    // the new number.
    const sales::DeliveryMade made = sales::CreateDeliveryFromOrderRow(orders.first(), {}, {}, true);
    refreshReads();
    TfrmSalesDeliveries *f = openDeliveries();
    ASSERT_TRUE(f);
    f->locateDelivery(made.deliveryNo);
    settle();
    EXPECT_TRUE(insideWorkArea(f));
    expectNoHorizontalScrolling(f, "delivery detail");
    auto *status = f->findChild<QLineEdit *>(QStringLiteral("edtDeliveryStatus"));
    auto *customer = f->findChild<QLineEdit *>(QStringLiteral("edtCustomer"));
    ASSERT_TRUE(status && customer);
    // The delivery has just been made and nothing has moved it on, so its status is still the
    // first one.
    EXPECT_EQ(status->text(), QStringLiteral("Planned"));
    EXPECT_TRUE(shownWhole(status, QStringLiteral("Planned")));
    EXPECT_EQ(customer->text(), QStringLiteral("Harbour Marine"));
    EXPECT_TRUE(shownWhole(customer, QStringLiteral("Harbour Marine")));
    f->close();
    settle();
}

// A window stored larger than the screen (a desktop's size kept in the
// user's settings) opens no larger than the work area, inside it.
TEST_F(ScreenFitTest, AStoredSizeLargerThanTheScreenOpensInsideIt)
{
    // 1900 x 1100 exceeds the 1366 x 768 screen in both directions, so width and height must both
    // be cut down. The values are written before the screen is opened.
    settings::writeValue(settings::Hive::CurrentUser, QStringLiteral("\\SOFTWARE\\Tarvane\\SalesOrders\\Width"), 1900);
    settings::writeValue(settings::Hive::CurrentUser, QStringLiteral("\\SOFTWARE\\Tarvane\\SalesOrders\\Height"), 1100);
    settings::writeValue(settings::Hive::CurrentUser, QStringLiteral("\\SOFTWARE\\Tarvane\\SalesOrders\\WindowState"), 0);
    // Opened directly and not through openOrder(), which would maximise the window and so hide the
    // size it chose for itself.
    core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {QStringLiteral("SO1")});
    TfrmSalesOrders *f = topLevel<TfrmSalesOrders>();
    ASSERT_TRUE(f);
    settle();
    // A maximised window would fit whatever size was stored; this makes sure that the limit itself
    // is tested.
    EXPECT_FALSE(f->isMaximized());
    EXPECT_TRUE(insideWorkArea(f));
    EXPECT_LE(f->width(), workArea(f).width());
    f->close();
    settle();
}

// Handles the two kinds of window differently: modal dialogs are measured from a handler set
// beforehand, while the screens that return at once are fetched through their accessors, measured
// and closed before the next one opens.
TEST_F(ScreenFitTest, TheDialogsOfTheScreensOpenInsideTheWorkArea)
{
    // "Create Deliveries", "Create Next Delivery" and the new order dialog,
    // modal.
    for (const char *name : {"frmNewDelivery", "frmNextDelivery", "frmNewOrder"}) {
        bool seen = false;
        // The name is captured by value and the flag by reference, as the flag is read after the
        // dialog has gone. Rejecting is what lets the blocked call below return false.
        whenModal([&seen, name](QWidget *modal) {
            seen = true;
            EXPECT_EQ(modal->objectName(), QLatin1String(name));
            EXPECT_TRUE(insideWorkArea(modal));
            static_cast<QDialog *>(modal)->reject();
        });
        // A name added to the list needs its own branch here, since anything unknown ends up at
        // the new order dialog.
        if (QLatin1String(name) == QLatin1String("frmNewDelivery")) {
            sales::DeliveryCriteria criteria;
            EXPECT_FALSE(sales::AskNewDeliveryCriteria(criteria, false));
        } else if (QLatin1String(name) == QLatin1String("frmNextDelivery")) {
            QDate upTo = QDate::currentDate();
            EXPECT_FALSE(sales::AskNextDeliveryDate(upTo));
        } else {
            sales::NewOrderAnswers answers;
            EXPECT_FALSE(sales::AskNewSalesOrder(QStringLiteral("Harbour Marine"), QString(), answers));
        }
        // A call that returned false without showing anything would satisfy the checks above; this
        // one catches it.
        EXPECT_TRUE(seen) << name;
        settle();
    }

    // "Sales Order Picking" and the stock selection, which open without
    // waiting.
    sales::ShowSalesOrderPicking(QStringLiteral("SO1"), QDate::currentDate());
    settle();
    QWidget *picking = sales::salesOrderPickingScreen();
    ASSERT_TRUE(picking);
    EXPECT_TRUE(insideWorkArea(picking));
    picking->close();
    settle();

    // A picking row with nothing picked yet, so that the data set handed to the stock selection
    // has a row for the item.
    rows({"insert into SALESDELLINESPICKED (SYSUNIQUEID, ORDERNUMBER, CODETYPE, LINECODE, PICKUNIT, PICKEDQTY) "
          "values (31, 'SO1', 'Item Code', 'BOLT-M8', 'EA', 0)"});
    core::TdmModule *dm = core::dmModule();
    db::SqlDataSet picks(dm->IBDatabase);
    // The data set reads through one transaction and writes through another, and both are set
    // before it is opened.
    picks.setTransaction(dm->ReadTransaction);
    picks.setUpdateTransaction(dm->WriteTransaction);
    picks.setSelectSql(QStringLiteral("select * from SALESDELLINESPICKED where ORDERNUMBER='SO1'"));
    picks.open();
    // The selection gets a pointer to picks and stays open after this call, so picks has to
    // outlive it; the window is closed below while the data set still exists.
    documents::SelectInventory(QStringLiteral("BOLT-M8"), QStringLiteral("EA"), &picks, documents::SalesPicking);
    settle();
    QWidget *selection = documents::inventorySelectionScreen();
    ASSERT_TRUE(selection);
    EXPECT_TRUE(insideWorkArea(selection));
    selection->close();
    settle();

    // A printed document's preview: its first size is taller than the
    // laptop's screen.
    report::ReportPreviewDialog preview;
    // Shown with show() and not run modally, so the test goes on and can measure it.
    preview.show();
    settle();
    EXPECT_TRUE(insideWorkArea(&preview));
    preview.close();
    settle();
}

// The question dialog's buttons as the kinds give them (widths as a
// minimum), each wide enough for its caption, none over another, inside the
// dialog; the dialog at least as designed, inside the work area.
TEST_F(ScreenFitTest, TheQuestionDialogIsSizedByItsCaptions)
{
    // captions and widths run parallel to the dialog's three buttons: index 0 is btn_1, 1 is btn_2
    // and 2 is btn_3. A blank caption has width 0, which is never compared.
    struct Case {
        int kind;
        QStringList captions; // blank: hidden
        QList<int> widths;
        int formWidth;
    };
    // The cases cover a gap in the middle (3 and 7), three buttons of different widths (8), a
    // wider form (9) and three equal buttons (4).
    const QList<Case> cases{
        {3, {"This Customer", "", "Another Customer"}, {100, 0, 100}, 262},
        {8, {"This Customer", "Another Customer", "Supplier"}, {80, 100, 60}, 262},
        {7, {"Manually Configure", "", "Display Answers"}, {105, 0, 105}, 262},
        {9, {"Account Payment", "Sales Deposit", "Job Deposit"}, {95, 80, 80}, 284},
        {4, {"Picklist", "Labels", "Delivery"}, {80, 80, 80}, 262},
    };
    for (const Case &c : cases) {
        bool seen = false;
        // The case is copied into the handler; only the flag is shared with the loop.
        whenModal([&seen, c](QWidget *modal) {
            seen = true;
            auto *dialog = qobject_cast<core::TfrmTvnQuestion *>(modal);
            ASSERT_TRUE(dialog);
            EXPECT_TRUE(insideWorkArea(dialog)) << c.kind;
            EXPECT_GE(dialog->width(), c.formWidth) << c.kind;
            QPushButton *buttons[] = {dialog->btn_1, dialog->btn_2, dialog->btn_3};
            // Holds the right edge of the last button shown. It starts at -1 so that a first
            // button at x 0 passes. A button at x 10 that is 100 wide ends at 109, so the next one
            // must start at 110 or later.
            int right = -1;
            for (int i = 0; i < 3; ++i) {
                QPushButton *b = buttons[i];
                // isHidden() is true only for a button hidden itself, whatever its parent's state.
                // Skipping it leaves the edge as it was, so the third button is then compared with
                // the first.
                if (c.captions.at(i).isEmpty()) {
                    EXPECT_TRUE(b->isHidden()) << c.kind << " " << i;
                    continue;
                }
                EXPECT_EQ(b->text(), c.captions.at(i));
                // The designed width is a minimum: a wider font may make the button grow, and the
                // next check asks for that growth when the caption needs it.
                EXPECT_GE(b->width(), c.widths.at(i)) << c.kind << " " << i;
                EXPECT_TRUE(shownWhole(b, c.captions.at(i))) << c.kind;
                EXPECT_GT(b->x(), right) << c.kind << " " << i;
                right = b->geometry().right();
                EXPECT_LE(right, dialog->width()) << c.kind << " " << i;
            }
            // Every case has a caption on the first button, so it can always be clicked; the click
            // ends the dialog and gives the answer 1.
            dialog->btn_1->click();
        });
        // Blocks until the handler clicks, then answers with the number of the button, counted
        // from 1.
        EXPECT_EQ(core::AskButtonQuestion(QStringLiteral("Choose Delivery Address From..."), c.kind,
                                          QStringLiteral("Sales Delivery Output")),
                  1);
        EXPECT_TRUE(seen) << c.kind;
        settle();
    }
}

// The small pickers at least as wide as their captions need, inside the
// work area.
TEST_F(ScreenFitTest, ThePickersAreWideEnoughForTheirCaptions)
{
    // One check for all the pickers. It ends by rejecting the dialog, so each call below returns
    // its answer for nothing chosen. It is handed to whenModal() again before every picker.
    auto check = [](QWidget *modal) {
        EXPECT_TRUE(insideWorkArea(modal)) << modal->objectName().toStdString();
        // The title is measured in bold, as title bars often draw it so, which makes the demand
        // somewhat stricter than the dialog's own font would.
        QFont title = modal->font();
        title.setBold(true);
        EXPECT_GE(modal->width(), QFontMetrics(title).horizontalAdvance(modal->windowTitle()))
            << modal->objectName().toStdString();
        for (auto *b : modal->findChildren<QAbstractButton *>())
            if (b->isVisible()) {
                // Measures the captions the buttons really have, so a reworded or added button is
                // covered without changing the test.
                EXPECT_TRUE(shownWhole(b, b->text())) << modal->objectName().toStdString();
            }
        static_cast<QDialog *>(modal)->reject();
    };
    whenModal(check);
    // The call takes the discount and the scope by name as variables to fill in, so both need a
    // value before it; the cancelled dialog is only expected to return false.
    db::Decimal discount = linestest::d("12.5");
    int scope = -1;
    EXPECT_FALSE(documents::AskDiscountChange(QString(), discount, scope));
    settle();

    whenModal(check);
    // Each line of the list pairs a caption with a number. The answer is not looked at, only the
    // dialog's size.
    documents::ChooseListOrder(QStringLiteral("Code=1\nQuantity=2"), QString(),
                               QStringLiteral("Set Speed Entry Order for Sales Orders"));
    settle();

    // Gives BOLT-M8 one assembly step, so that the step picker has something to list for it.
    rows({"insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('BOLT-M8', 'Cut', 10)"});
    whenModal(check);
    QString step;
    EXPECT_FALSE(documents::SelectAssemblyStep(QStringLiteral("BOMSTEPS"), QStringLiteral("BOLT-M8"), step));
    settle();

    // The catalogues are numbered 1 and 2, so the 0 expected below cannot be mistaken for a
    // choice.
    rows({"insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUESUPPLIER) values (1, 'Main', 'Acme Supply')",
          "insert into CATALOGUEMASTER (CATALOGUENO, CATALOGUENAME, CATALOGUESUPPLIER) values (2, 'Spares', 'Acme Supply')"});
    whenModal(check);
    EXPECT_EQ(documents::PickCatalogue(QString(), QString()), 0);
    settle();

    // The long prompt and the window title are both passed in by the caller, so the dialog has to
    // adapt its width to texts it does not know beforehand.
    whenModal(check);
    QString code;
    EXPECT_FALSE(core::PromptScanBarcode(code, QStringLiteral("Scan the Serial Number of the Item"),
                                         QStringLiteral("Please Scan Bar Code")));
    settle();
}

} // namespace
