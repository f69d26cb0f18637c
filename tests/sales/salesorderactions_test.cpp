// The sales order's own commands driven as a user drives them: its
// deliveries from the menu, the Related menu and the button; picking and
// automatic picking from the Lines page of a counter order; its printed
// output; and the order screen's rules around them: every line takes a new
// required date, the Detail page shows the totals the lines made, a picked
// line is locked and a stored price override can be cleared; a deposit
// against the order through its dialog; the images of the current line.
#include "../documents/linestest.h"
#include "../documents/orderdeposittest.h"
#include "documents/ordersettings.h"

#include "core/frmdberror.h"
#include "core/standins.h"
#include "crm/attachments/frmviewimages.h"
#include "crm/crmservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "sales/frmnewdelivery.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/frmsalesorders.h"
#include "sales/frmsopicking.h"
#include "sales/salesorderlinespage.h"
#include "sales/salessettings.h"

#include <QCheckBox>
#include <QDialog>
#include <QDateTimeEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

using sales::TfrmSalesOrders;

class SalesOrderActionsTest : public linestest::LinesTest {
protected:
    // The base runs first because most statements here are updates: the customer, the order
    // headers and the lines must already exist, and an update that matches no row fails silently.
    // The header and line updates have no where clause, so every order becomes a DELIVERY order
    // and every line one unit at 36. SO1 with its two lines is therefore worth 72.00, a figure the
    // printing test relies on.
    void SetUp() override
    {
        LinesTest::SetUp();
        sales::salesOrderState() = {};
        // A process-wide setting, switched on for every test of the fixture; TearDown sets it to
        // false, not to whatever it was before.
        documents::orderPriceSettings().CanChangeOrderPrices = true;
        rows({"insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERSTATUS, ORDERSTYLE, INVOICINGSTYLE) "
              "values ('DELIVERY', 'Manual', 'Open', 'Delivery', 'Standard Invoicing')",
              "insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERSTATUS, ORDERSTYLE, INVOICINGSTYLE) "
              "values ('COUNTER', 'Manual', 'Open', 'Counter', 'Standard Invoicing')",
              "update CUSTOMERMASTER set CUSTOMERTYPE = 'Trade', CUSTOMEREMAIL = 'orders@harbour.example' "
              "where CUSTOMER = 'Harbour Marine'",
              "update SALESHEADER set ORDERTYPE = 'DELIVERY', ORDERSTYLE = 'Delivery', TAXGROUP = 'LOCAL'",
              "update SALESLINES set CODETYPE = 'Item Code', LINECODE = 'BOLT-M8', LINEUNIT = 'EA', ORDERQTY = 1, "
              "ORDERUNITPRICE = 36, CUSTOMERUNITPRICE = 36, CALCULATEDUNITPRICE = 36, TAXCODE = 'VAT20'"});
        // Later tests change SALESRULES with updates that have no where clause, which do nothing
        // on an empty table. The row is added only when there is none, so a row the base may have
        // made is kept.
        if (count(QStringLiteral("SALESRULES"), QStringLiteral("1=1")) == 0)
            exec(QStringLiteral("insert into SALESRULES (ALLOWPRINTINGFORPLANNED) values (0)"));
        refreshReads();
    }
    void TearDown() override
    {
        coretest::standIns().RunOutputByName = {};
        documents::orderPriceSettings().CanChangeOrderPrices = false;
        sales::salesOrderState() = {};
        LinesTest::TearDown();
    }

    // Finds the screen by looking through the visible top-level windows, since the result of the
    // open routine is not used. If several order screens are visible the last one found wins, so
    // tests close theirs before they end or open another. Returns null when none is visible, which
    // callers must assert before going on.
    TfrmSalesOrders *openOrder(const QString &order)
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {order});
        TfrmSalesOrders *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmSalesOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        // qWait keeps the event loop running for 150 ms, so timers started by showing and
        // activating the window can fire; settle() then deals with what they queued.
        QTest::qWait(150);
        settle();
        return f;
    }

    void toLines(TfrmSalesOrders *f)
    {
        f->pcMaster->setCurrentWidget(f->tsLines);
        QTest::qWait(150);
        settle();
    }

    // Looks through all descendants and gives null unless one has both the object name and the
    // type T. Asking for plain QWidget is enough where only isEnabled() or the focus matters, and
    // works whatever class the editor is.
    template <class T> static T *editor(QWidget *f, const char *name)
    {
        return f->findChild<T *>(QLatin1String(name));
    }

    // Some editors are a QLineEdit and others contain one, so both are tried. Selecting everything
    // first makes the keys replace the old text: without it, 2.5 typed behind a shown 1 would read
    // 12.5. The Tab at the end leaves the editor, as a user does to finish the entry.
    static void type(QWidget *edit, const QString &text)
    {
        edit->setFocus();
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->selectAll();
        else if (auto *line = edit->findChild<QLineEdit *>())
            line->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Replaces the answerer of the whole process, so a second call forgets the first question. The
    // text must match exactly; any other message gets its own default button, which keeps an
    // unexpected question from blocking the test. Both values are captured by copy because the
    // answerer outlives this call.
    void answer(const QString &question, int result)
    {
        ui::setMessageAnswerer([question, result](const ui::MessageRequest &r) {
            return r.text == question ? result : ui::modalResultOf(r.defaultButton);
        });
    }

    // Only visible windows count, as a closed form may still be in the list of top-level widgets.
    // Null means that no deliveries screen is open.
    static sales::TfrmSalesDeliveries *deliveriesScreen()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<sales::TfrmSalesDeliveries *>(w); s && s->isVisible())
                return s;
        return nullptr;
    }

    // Searches all messages since the last clearShownMessages(), so a text is found even when
    // another message followed it; lastMessageText() would miss it. Callers clear the list first,
    // or an older message could match.
    static bool anyMessageHolds(const QString &part)
    {
        for (const auto &m : ui::shownMessages())
            if (m.text.contains(part))
                return true;
        return false;
    }
};

// ------------------------------------------------------------ deliveries

TEST_F(SalesOrderActionsTest, TheMenuTheRelatedEntryAndTheButtonStartADeliveryOfTheOrder)
{
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    // The first way goes through the main module's action and names no order, so SO1 has to come
    // from the active screen. The other two start from the order screen itself. All three must end
    // in the same dialog and the same screen.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"Sales -> Sales Deliveries", [] { common::MainAction(QStringLiteral("acSalesDeliveries"))->execute(); }},
        {"Related -> Sales Deliveries",
         [f] { f->linksMenu()->findChild<QAction *>(QStringLiteral("mnuSalesDeliveries"))->trigger(); }},
        {"the Deliveries button", [f] { f->btnDeliveries->click(); }}};
    for (const auto &[way, run] : ways) {
        SCOPED_TRACE(way);
        ui::clearShownMessages();
        // The pass before left the deliveries screen open, so the order screen has to be made
        // active again or the main command would not find the order in front.
        activate(f);
        settle();
        QString presetOrder, title;
        bool single = false;
        // Armed before run(), because a modal dialog holds the caller until it is closed. What the
        // dialog shows is copied to locals and checked afterwards, when the dialog has been
        // cancelled. If no dialog appears, the locals keep their empty values and the checks below
        // fail.
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<sales::TfrmNewDelivery *>(modal);
            ASSERT_TRUE(d) << "no creation dialog";
            title = d->windowTitle();
            presetOrder = d->edtFromOrder->text();
            single = d->rbSingle->isChecked();
            d->btnCancel->click();
        });
        // From the second pass on the flag would still be true from the pass before; clearing it
        // makes the last check prove that this way set it.
        sales::salesOrderState().DeliveriesOpened = false;
        run();
        settle();
        EXPECT_EQ(presetOrder, QStringLiteral("SO1"));
        EXPECT_TRUE(single);
        // The dialog was cancelled, yet the deliveries screen must be open: cancelling gives up
        // the new delivery, not the screen.
        sales::TfrmSalesDeliveries *d = deliveriesScreen();
        ASSERT_TRUE(d);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Sales Deliveries"));
        EXPECT_TRUE(core::OpenPlaceholders().isEmpty());
        EXPECT_FALSE(anyMessageHolds(QStringLiteral("not available yet")));
        EXPECT_TRUE(sales::salesOrderState().DeliveriesOpened);
    }
    deliveriesScreen()->close();
    f->close();
    settle();
}

// Two checks in one test. First, both invoicing commands must reach the same invoicing call with
// the same arguments. Then nearly every action of the screen is run in turn, and none may answer
// with a message that holds its own name.
TEST_F(SalesOrderActionsTest, InvoicingOpensBatchInvoicingAndTheMainCommandsStayTheirOwn)
{
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    // A "Standard Invoicing" delivery order goes to batch invoicing as its
    // deliveries, by either command.
    QStringList invoiced;
    // The bools go into the text as 0 or 1, so "SO1 0 1" reads: order SO1, not as a counter order,
    // at once. The two unnamed arguments are not checked.
    coretest::standIns().InvoiceCounterOrder = [&](const QString &order, bool counter, bool, const QDate &, bool atOnce) {
        invoiced << QStringLiteral("%1 %2 %3").arg(order).arg(counter).arg(atOnce);
    };
    const auto forget = qScopeGuard([] { coretest::standIns().InvoiceCounterOrder = {}; });
    for (const char *name : {"acInvoicing", "acCreatePrintInvoice"}) {
        ui::clearShownMessages();
        f->MasterActions->find(QLatin1String(name))->execute();
        settle();
        EXPECT_FALSE(anyMessageHolds(QStringLiteral("not available yet"))) << name;
    }
    EXPECT_EQ(invoiced, QStringList({QStringLiteral("SO1 0 1"), QStringLiteral("SO1 0 1")}));
    // No command of the screen names itself, and none stands in front of a
    // command the main module does itself.
    EXPECT_FALSE(f->MasterActions->find(QStringLiteral("acMassRentalAvailability")));
    // The print commands are left out here: the printing tests run them with a replaced output
    // routine, which this test does not set up. Each pass starts from the same position, so the
    // rest of the loop undoes whatever the action opened or began.
    for (ui::TAction *a : f->MasterActions->actions()) {
        ui::clearShownMessages();
        if (a->name() == QLatin1String("acPrint") || a->name().startsWith(QLatin1String("acDirect")))
            continue;
        // An action that raised no dialog may leave the previous pass's watcher waiting, so it is
        // dropped before a new one is set. The new watcher takes any modal window at all: a
        // QDialog is rejected, which counts as cancelling, and anything else is closed.
        modalTimers.reset();
        whenModalUp([](QWidget *) { return true; }, [](QWidget *modal) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }, [] {});
        a->execute();
        settle();
        for (const auto &m : ui::shownMessages())
            EXPECT_FALSE(m.text.contains(a->name())) << m.text.toStdString();
        for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
            delete p;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != f && w->isVisible() && qobject_cast<ui::TScreenForm *>(w))
                w->close();
        // An action may have started a new or changed record in either dataset. It is cancelled
        // before the page changes, so that the next action does not meet a half-made record.
        if (f->qryDetailLines_->isEditing())
            f->qryDetailLines_->cancel();
        if (f->qryMasterEntry_->isEditing())
            f->qryMasterEntry_->cancel();
        activate(f);
        f->pcMaster->setCurrentWidget(f->tsDetail);
        settle();
    }
    modalTimers.reset();
    f->close();
    settle();
}

TEST_F(SalesOrderActionsTest, TheRelatedScreensOpenOnTheOrderAndTheAttachmentsNotFromItsLines)
{
    // The arguments are the exact list the routine must receive, in order. fromLines marks the
    // commands that also work while the Lines page is showing; of these five only the customer's
    // statistics do, as the others belong to the order and have to stay silent there.
    const struct {
        const char *action, *routine;
        QVariantList args;
        bool fromLines;
    } cases[] = {{"acSalesOrderProperties", "ShowSalesProperties", {"SO1"}, false},
                 {"acSalesOrderDocuments", "ViewDocuments", {"Sales", "SO1"}, false},
                 {"acSalesOrderImages", "ViewImages", {"Sales", "SO1", 0, 0}, false},
                 {"acSalesOrderNotes", "ShowHistoryNotes", {"Sales", "SO1"}, false},
                 {"acCustomerStatistics", "ShowCustomerStatistics", {"Harbour Marine"}, true}};
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        // The stub records its calls in a list that is held by reference, so one registration
        // serves both pages and the list is only cleared between them.
        QList<QVariantList> &calls = stubRoutine(QLatin1String(c.routine));
        for (QWidget *page : {f->tsDetail, f->tsLines}) {
            calls.clear();
            f->pcMaster->setCurrentWidget(page);
            settle();
            // Going to the Lines page can leave a line being edited; cancelling it makes sure that
            // a silent command is silent because of the page and not because of an open edit.
            if (f->qryDetailLines_->isEditing())
                f->qryDetailLines_->cancel();
            // The menu item's name is built from the action's: adding 2 to the pointer skips "ac",
            // so acSalesOrderNotes becomes mnuSalesOrderNotes.
            f->linksMenu()->findChild<QAction *>(QStringLiteral("mnu") + QLatin1String(c.action + 2))->trigger();
            settle();
            if (page == f->tsDetail || c.fromLines) {
                ASSERT_EQ(calls.size(), 1);
                EXPECT_EQ(calls.first(), c.args);
            } else {
                EXPECT_TRUE(calls.isEmpty()) << "nothing from the Lines page";
            }
        }
    }
    f->close();
    settle();
}

// "Sales Line Images" opens View Images on the images of the line the
// Lines page stands on, and does nothing from the other pages.
TEST_F(SalesOrderActionsTest, LineImagesOpenTheViewerOnTheCurrentLinesImagesOnly)
{
    // Registers an opener that shows the actual viewer instead of a recording stub, as the test
    // looks at the images listed in it. QList::value() gives an empty value for an argument that
    // was not passed, so a missing line id turns into 0.
    core::RegisterOpenRoutine(QStringLiteral("ViewImages"), [](const QVariantList &args) {
        crm::ViewImages(args.value(0).toString(), args.value(1).toString(), args.value(2).toLongLong());
        return QVariant();
    });
    const auto unregister = qScopeGuard([] { core::RegisterOpenRoutine(QStringLiteral("ViewImages"), {}); });
    const auto lineId = [this](int number) {
        return committed(QStringLiteral("select SYSUNIQUEID from SALESLINES where ORDERNUMBER = 'SO1' "
                                        "and LINENUMBER = %1")
                             .arg(number))
            .toLongLong();
    };
    // The viewer is told apart by these ids alone, so they have to differ. Should both lookups
    // come back as 0, this stops the test before it can pass for the wrong reason.
    const qint64 line20 = lineId(20), line30 = lineId(30);
    ASSERT_NE(line20, line30);
    const struct {
        const char *name, *order;
        qint64 line;
    } images[] = {{"twenty", "SO1", line20}, {"thirty", "SO1", line30}, {"whole order", "SO1", 0},
                  {"other order", "SO2", line30}};
    for (const auto &i : images)
        exec(QStringLiteral("insert into IMAGEMASTER (SYSUNIQUEID, IMAGETYPE, LINKEDTO, IMAGENAME, IMAGEFILE, "
                            "HEADERSYSUNIQUEID) values (gen_id(SYSUNIQUEID, 1), :T, :K, :N, '/nowhere/none.png', :L)"),
             {{QStringLiteral("T"), i.line ? QStringLiteral("SalesLine") : QStringLiteral("Sales")},
              {QStringLiteral("K"), QLatin1String(i.order)},
              {QStringLiteral("N"), QLatin1String(i.name)},
              {QStringLiteral("L"), i.line ? QVariant(i.line) : QVariant()}});
    refreshReads();
    const auto viewer = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<crm::TfrmViewImages *>(w); v && v->isVisible())
                return v;
        return static_cast<crm::TfrmViewImages *>(nullptr);
    };
    // Walks the viewer's own dataset and leaves it at the end, which does no harm as the viewer is
    // closed right after.
    const auto listed = [](crm::TfrmViewImages *v) {
        QStringList names;
        for (v->qryMaster_->first(); !v->qryMaster_->eof(); v->qryMaster_->next())
            names << v->qryMaster_->fieldByName(QStringLiteral("IMAGENAME")).asString();
        return names;
    };

    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    QAction *item = f->linksMenu()->findChild<QAction *>(QStringLiteral("mnuSalesLineImages"));
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isVisible()) << "the Lines page's command";
    ui::clearShownMessages();
    // The menu item is hidden on this page, so the action is run directly: the command itself has
    // to check the page, not only its menu entry. It must also do so without a message.
    f->MasterActions->find(QStringLiteral("acSalesLineImages"))->execute();
    settle();
    EXPECT_FALSE(viewer()) << "nothing from the Detail page";
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    toLines(f);
    EXPECT_TRUE(item->isVisible());
    for (const auto &[number, name] : {std::pair{30, "thirty"}, std::pair{20, "twenty"}}) {
        SCOPED_TRACE(number);
        ASSERT_TRUE(f->qryDetailLines_->locate(QStringLiteral("LINENUMBER"), number));
        item->trigger();
        settle();
        crm::TfrmViewImages *v = viewer();
        ASSERT_TRUE(v);
        EXPECT_EQ(v->windowTitle(), QStringLiteral("View Images"));
        EXPECT_EQ(v->owner().kind, QStringLiteral("SalesLine"));
        EXPECT_EQ(v->owner().key, QStringLiteral("SO1"));
        EXPECT_EQ(v->owner().lineId, number == 30 ? line30 : line20);
        EXPECT_EQ(listed(v), QStringList{QLatin1String(name)});
        v->close();
        settle();
    }
    f->close();
    settle();
}

// ------------------------------------------------------------ picking

TEST_F(SalesOrderActionsTest, ACounterOrderPicksFromItsLinesPage)
{
    // The order becomes a counter order and the procedure is replaced by a small one. It writes
    // 'auto picked' into the notes of the order's lines, which shows that it ran, and returns the
    // text held in SALESRULES.TOUCHPADFILENAME. That column merely carries the answer the test
    // wants; coalesce turns a null into the blank that stands for success.
    rows({"update SALESHEADER set ORDERTYPE = 'COUNTER', ORDERSTYLE = 'Counter' where ORDERNUMBER = 'SO1'",
          "update SALESRULES set ALLOWAUTOPICKFROMCOUNTER = 1, ALLOWINVOICEFROMAUTOPICK = 1",
          "alter procedure AUTOPICK_SALESLINES (PASSEDORDERNUMBER VARCHAR(15)) RETURNS (THEMESSAGE VARCHAR(1000)) AS "
          "BEGIN update SALESLINES set LINENOTES = 'auto picked' where ORDERNUMBER = :PASSEDORDERNUMBER; "
          "THEMESSAGE = (select first 1 coalesce(TOUCHPADFILENAME, '') from SALESRULES); SUSPEND; END"});
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    toLines(f);
    ASSERT_TRUE(f->Lines->btnPicking->isVisible());
    ASSERT_TRUE(f->Lines->btnAutoPick->isVisible());

    // "Picking", and the catalogue's "Picking" while the order is active:
    // the picking screen on the order.
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"the button", [f] { f->Lines->btnPicking->click(); }},
        {"the catalogue", [] { common::MainAction(QStringLiteral("acSOPicking"))->execute(); }}};
    for (const auto &[way, run] : ways) {
        SCOPED_TRACE(way);
        // Cleared in each pass so that the check below cannot be met by the screen opened in the
        // pass before.
        sales::salesOrderState().PickingOpened = false;
        run();
        settle();
        sales::TfrmSOPicking *picking = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<sales::TfrmSOPicking *>(w); p && p->isVisible())
                picking = p;
        ASSERT_TRUE(picking);
        EXPECT_EQ(picking->windowTitle(), QStringLiteral("Sales Order Picking"));
        EXPECT_EQ(picking->orderNumber(), QStringLiteral("SO1"));
        EXPECT_TRUE(sales::salesOrderState().PickingOpened);
        picking->close();
        settle();
        // The catalogue's command takes the order from the active screen, so the order screen must
        // be in front again after the picking screen has closed.
        activate(f);
        settle();
    }

    // "Auto Pick", No: nothing runs. The procedure's own rules are tested
    // with it; here it answers as it does when everything was picked, or
    // with its message.
    const QString question = QStringLiteral("Are you sure you wish to automatically Pick all Lines");
    const auto autoPickAnswers = [this](const char *message) {
        exec(QStringLiteral("update SALESRULES set TOUCHPADFILENAME = :M"), {{QStringLiteral("M"), QLatin1String(message)}});
        refreshReads();
    };
    autoPickAnswers("");
    answer(question, ui::mrNo);
    ui::clearShownMessages();
    f->Lines->btnAutoPick->click();
    settle();
    // The question being the last message shows that nothing came after a No, and the count of
    // stamped lines shows that the procedure was not run.
    EXPECT_EQ(lastMessageText(), question);
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("LINENOTES = 'auto picked'")), 0);

    // Yes, a message: it is shown and no invoice is offered.
    autoPickAnswers("BOLT-M8 is tracked");
    answer(question, ui::mrYes);
    ui::clearShownMessages();
    f->Lines->btnAutoPick->click();
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("BOLT-M8 is tracked"));
    EXPECT_FALSE(anyMessageHolds(QStringLiteral("Do you wish to create an Invoice?")));

    // Yes, blank: the invoice is offered; Yes runs the order's invoicing,
    // and the lines are read again.
    autoPickAnswers("");
    // The previous Yes ran the procedure and may have left its stamp on the lines. Emptying the
    // notes makes the last check of this test prove the new run.
    exec(QStringLiteral("update SALESLINES set LINENOTES = null"));
    refreshReads();
    // answer() can say Yes to one question only, and this path asks two: whether to pick and
    // whether to invoice. Both are recognised by their first words; other messages get their
    // default button.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.text.startsWith(QLatin1String("Are you sure")) || r.text.startsWith(QLatin1String("Do you wish"))
                   ? ui::mrYes
                   : ui::modalResultOf(r.defaultButton);
    });
    ui::clearShownMessages();
    QString invoicedOrder;
    coretest::standIns().InvoiceCounterOrder = [&](const QString &order, bool, bool, const QDate &, bool) {
        invoicedOrder = order;
    };
    const auto forget = qScopeGuard([] { coretest::standIns().InvoiceCounterOrder = {}; });
    f->Lines->btnAutoPick->click();
    settle();
    EXPECT_TRUE(anyMessageHolds(QStringLiteral("Do you wish to create an Invoice?")));
    EXPECT_FALSE(invoicedOrder.isEmpty()) << "the order's invoicing ran";
    // Read from the screen's dataset, not from the database: the procedure changed the rows behind
    // the screen, so the stamp is seen only if the lines were read again.
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINENOTES")).asString(), QStringLiteral("auto picked"))
        << "the lines as the procedure left them";
    f->close();
    settle();
}

TEST_F(SalesOrderActionsTest, PickingButtonsFollowTheStyleAndInvoicingStyle)
{
    rows({"insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERSTATUS, ORDERSTYLE, INVOICINGSTYLE) "
          "values ('ONESTEP', 'Manual', 'Open', 'Counter', 'One Step')",
          "update SALESRULES set ALLOWAUTOPICKFROMCOUNTER = 0"});
    // ONESTEP and COUNTER share the order style Counter and differ in the invoicing style of their
    // type, so the order style alone must not bring up the picking button. It shows for COUNTER
    // only.
    const struct {
        const char *type, *style;
        bool picking;
    } cases[] = {{"DELIVERY", "Delivery", false}, {"ONESTEP", "Counter", false}, {"COUNTER", "Counter", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        exec(QStringLiteral("update SALESHEADER set ORDERTYPE = :T, ORDERSTYLE = :S where ORDERNUMBER = 'SO1'"),
             {{QStringLiteral("T"), QLatin1String(c.type)}, {QStringLiteral("S"), QLatin1String(c.style)}});
        refreshReads();
        // The order is opened anew for each case, because its type is changed by SQL while no
        // screen is open. The close at the end of the pass keeps openOrder() from finding the old
        // screen.
        TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
        ASSERT_TRUE(f);
        toLines(f);
        EXPECT_EQ(f->Lines->btnPicking->isVisible(), c.picking);
        EXPECT_FALSE(f->Lines->btnAutoPick->isVisible()) << "the rules allow no automatic picking";
        EXPECT_TRUE(f->Lines->edtCode->hasFocus());
        EXPECT_FALSE(editor<QWidget>(f, "cbxOneStepPickStyle")->isEnabled()) << "no invoice of the order yet";
        f->close();
        settle();
    }
    // Once the order has been invoiced in one step, its pick style can be
    // chosen.
    rows({"insert into SALESINVOICEGROUPING (SYSUNIQUEID, INVOICENUMBER, ORDERNUMBER, GROUPORDERTYPE) "
          "values (gen_id(SYSUNIQUEID, 1), 'INV1', 'SO1', 'Sales Orders')"});
    // The header is still of type COUNTER from the last case, so the only thing that changed for
    // the pick style box is the new invoice row.
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    toLines(f);
    EXPECT_TRUE(editor<QWidget>(f, "cbxOneStepPickStyle")->isEnabled());
    f->close();
    settle();
}

// ------------------------------------------------------------ printing

TEST_F(SalesOrderActionsTest, AnOrderPrintsItsOutputWithItsConditionsOnTheActionsDevice)
{
    QList<core::OutputRunArgs> runs;
    bool inStep = false;
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &a) {
        runs << a;
        inStep = committed(QStringLiteral("select ORIGINALORDERAMOUNT from SALESHEADER where ORDERNUMBER='SO1'"))
                     .toString()
                 == committed(QStringLiteral("select sum(EXTENDEDNETTPRICE) from SALESLINES where ORDERNUMBER='SO1'"))
                        .toString();
    };
    // Two lines of 36.00: 72.00, the header stored out of step.
    exec(QStringLiteral("update SALESHEADER set ORIGINALORDERAMOUNT = 5 where ORDERNUMBER='SO1'"));
    refreshReads();
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    const std::pair<const char *, int> devices[] = {
        {"acPrint", 0}, {"acDirectPrint", 2}, {"acDirectEmail", 4}, {"acDirectScreen", 5}};
    // Only the first pass starts with the wrong header amount of 5; it is corrected to 72.00 by
    // then, so the later passes mainly check that each action hands on its own device number. The
    // list is cleared so that exactly one run per action can be asserted.
    for (const auto &[name, index] : devices) {
        runs.clear();
        f->MasterActions->find(QLatin1String(name))->execute();
        settle();
        ASSERT_EQ(runs.size(), 1) << name;
        const core::OutputRunArgs &a = runs.first();
        EXPECT_EQ(a.OutputName, QStringLiteral("Sales Order"));
        EXPECT_EQ(a.OutputType, 0);
        EXPECT_EQ(a.DeviceIndex, index) << name;
        // Conditions are quoted pairs of name and value parted by a semicolon, and several pairs
        // are joined by commas. The specific ones are built from the order's type and its
        // customer, and the customer type and e-mail address are those SetUp stored.
        EXPECT_EQ(a.ConditionValues, QStringLiteral("\"SCREENPARAM;SO1\""));
        EXPECT_EQ(a.SpecificFormConditions,
                  QStringLiteral("\"Sales Type;DELIVERY\",\"Customer Type;Trade\",\"Customer;Harbour Marine\""));
        EXPECT_EQ(a.EmailAddress, QStringLiteral("orders@harbour.example"));
        EXPECT_EQ(a.Copies, 1);
        EXPECT_EQ(a.PrinterName, QStringLiteral("Default"));
        EXPECT_TRUE(inStep) << "the lines are recalculated first";
    }
    EXPECT_EQ(committed(QStringLiteral("select ORIGINALORDERAMOUNT from SALESHEADER where ORDERNUMBER='SO1'")).toString(),
              QStringLiteral("72.00"));
    // Mandatory order scripts not yet run refuse the print.
    rows({"insert into CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, ORDERSCRIPTMANDATORY) "
          "values (gen_id(SYSUNIQUEID, 1), 'Check Stock', 1)",
          "insert into ORDERSCRIPTS (SYSUNIQUEID, SCREENNAME, SCRIPTNAME) "
          "values (gen_id(SYSUNIQUEID, 1), 'Sales Orders', 'Check Stock')"});
    runs.clear();
    ui::clearShownMessages();
    f->MasterActions->find(QStringLiteral("acDirectPrint"))->execute();
    settle();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(lastMessageText(),
              QStringLiteral("Please run the following mandatory order scripts before printing:\nCheck Stock\n"));
    exec(QStringLiteral("update SALESHEADER set ORDERSCRIPTRUN = 1 where ORDERNUMBER='SO1'"));
    refreshReads();
    // The open screen still holds the header as it was read before the direct update, so the
    // record is fetched again for the command to see that the scripts have run.
    f->qryMasterEntry_->refreshRecord();
    f->MasterActions->find(QStringLiteral("acDirectPrint"))->execute();
    settle();
    EXPECT_EQ(runs.size(), 1) << "the scripts have run";
    // A planned order is refused by the rules.
    exec(QStringLiteral("update SALESHEADER set ORDERSTATUS = 'Planned' where ORDERNUMBER='SO1'"));
    refreshReads();
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    runs.clear();
    ui::clearShownMessages();
    f->MasterActions->find(QStringLiteral("acDirectPrint"))->execute();
    settle();
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(lastMessageText(), QStringLiteral("Change from Planned status to allow printing"));
    f->close();
    settle();
}

TEST_F(SalesOrderActionsTest, AQuoteOffersItsPrintMenuAndPrintsTheQuoteOnTheFirstDevice)
{
    QList<core::OutputRunArgs> runs;
    coretest::standIns().RunOutputByName = [&runs](const core::OutputRunArgs &a) { runs << a; };
    rows({"update SALESHEADER set ORDERSTATUS = 'Quote' where ORDERNUMBER = 'SO1'"});
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    f->MasterActions->find(QStringLiteral("acDirectPrint"))->execute();
    settle();
    EXPECT_TRUE(runs.isEmpty()) << "a quote is printed from its menu";
    ASSERT_TRUE(f->pmnuQuotePrint->isVisible());
    const QList<QAction *> items = f->pmnuQuotePrint->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("Print Quote"));
    EXPECT_EQ(items.at(1)->text(), QStringLiteral("Quote Options"));
    // The popup is hidden before its item is triggered from code, since triggering an action
    // directly does not close a menu the way a click does.
    f->pmnuQuotePrint->hide();
    items.at(0)->trigger();
    settle();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().OutputName, QStringLiteral("Sales Quote"));
    // An order sends 2 for acDirectPrint, as the test above shows. The quote was started by the
    // same action but is printed by its menu entry, and so gets device 0.
    EXPECT_EQ(runs.first().DeviceIndex, 0);
    EXPECT_EQ(runs.first().SpecificFormConditions,
              QStringLiteral("\"Sales Type;DELIVERY\",\"Customer Type;Trade\",\"Customer;Harbour Marine\""));
    // A lost quote prints as an order, on the action's device.
    exec(QStringLiteral("update SALESHEADER set ORDERSTATUS = 'Lost' where ORDERNUMBER = 'SO1'"));
    refreshReads();
    f->qryMasterEntry_->refreshRecord();
    runs.clear();
    f->MasterActions->find(QStringLiteral("acDirectScreen"))->execute();
    settle();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().OutputName, QStringLiteral("Sales Order"));
    EXPECT_EQ(runs.first().DeviceIndex, 5);
    f->close();
    settle();
}

// ------------------------------------------------------------ the order's rules

TEST_F(SalesOrderActionsTest, ANewRequiredDateReachesEveryLine)
{
    exec(QStringLiteral("delete from SALESLINES"));
    // Makes 120 lines inside the database, numbered 10 to 1200 in steps of 10. Both the lines and
    // the header start on 1 July, so every line found on the new date at the end must have been
    // changed by the save.
    exec(QStringLiteral("execute block as declare i integer = 1; begin while (i <= 120) do begin "
                        "insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, ORDERQTY, "
                        "REQUIREDDATE) values ('SO1', :i * 10, 'Item Code', 'BOLT-M8', 'EA', 1, '2026-07-01'); "
                        "i = i + 1; end end"));
    exec(QStringLiteral("update SALESHEADER set REQUIREDDATE = '2026-07-01' where ORDERNUMBER = 'SO1'"));
    refreshReads();
    // Dates typed as a workstation set to day, month and year types them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    // Opened only after the default locale was changed, because widgets take the default locale
    // when they are created. With day first, 09/07/2026 means 9 July; with month first it would be
    // 7 September and the checks would fail.
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    // Set before the date is touched, so the answer is in place whether the question comes on
    // leaving the editor or on saving.
    answer(QStringLiteral("Would you like to update Lines with new Required Date?"), ui::mrYes);
    auto *date = editor<QDateTimeEdit>(f, "dteRequiredDate");
    ASSERT_TRUE(date);
    date->setFocus();
    date->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(date, QStringLiteral("09/07/2026"));
    QTest::keyClick(date, Qt::Key_Tab);
    settle();
    f->acSave->trigger();
    settle(40);
    EXPECT_EQ(committed(QStringLiteral("select REQUIREDDATE from SALESHEADER where ORDERNUMBER='SO1'")).toString(),
              QStringLiteral("2026-07-09"));
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO1' and REQUIREDDATE = '2026-07-09'")),
              120);
    f->close();
    settle();
}

TEST_F(SalesOrderActionsTest, TheDetailPageShowsTheTotalsTheSavedLinesMade)
{
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO2"));
    ASSERT_TRUE(f);
    toLines(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    // The page may already have started a new line on entry, as SO2 has none to show; pressing Add
    // is only needed when it has not.
    if (l.state() != db::DataSetState::Insert) {
        f->acAdd->trigger();
        settle();
    }
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    l.fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Item Code"));
    type(editor<QWidget>(f, "edtCode"), QStringLiteral("BOLT-M8"));
    type(editor<QWidget>(f, "edtOrderQty"), QStringLiteral("2.5"));
    settle();
    f->acSave->trigger();
    settle();
    // A save that was refused would leave the line in edit state, so this stops the test before
    // the totals are compared.
    ASSERT_FALSE(l.isEditing());
    // 2.5 at 36.00: 90.00, 20 % tax 18.00, 108.00.
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"),
                     QStringLiteral("ORIGINALORDERAMOUNT,ORIGINALTAXAMOUNT,ORIGINALTOTALAMOUNT"),
                     QStringLiteral("ORDERNUMBER='SO2'")),
              QStringLiteral("90.00|18.00|108.00"));
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    const auto shown = [f](const char *name) { return editor<QLineEdit>(f, name)->text(); };
    // Tests for the figure inside the text, so that a currency sign or other formatting around it
    // does not matter.
    EXPECT_TRUE(shown("edtNettAmount").contains(QStringLiteral("90.00"))) << shown("edtNettAmount").toStdString();
    EXPECT_TRUE(shown("edtTaxAmount").contains(QStringLiteral("18.00"))) << shown("edtTaxAmount").toStdString();
    EXPECT_TRUE(shown("edtTotalAmount").contains(QStringLiteral("108.00"))) << shown("edtTotalAmount").toStdString();
    // A later save of the header keeps them.
    type(editor<QWidget>(f, "edtDescription"), QStringLiteral("Bolts"));
    // Saving a line changes the header's totals behind the header's own record. If the screen
    // wrote back the totals it had read earlier, this save would wipe out the 90.00, 18.00 and
    // 108.00.
    f->acSave->trigger();
    settle();
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"),
                     QStringLiteral("ORDERDESCRIPTION,ORIGINALORDERAMOUNT,ORIGINALTAXAMOUNT,ORIGINALTOTALAMOUNT"),
                     QStringLiteral("ORDERNUMBER='SO2'")),
              QStringLiteral("Bolts|90.00|18.00|108.00"));
    f->close();
    settle();
}

TEST_F(SalesOrderActionsTest, APickedLineIsLockedAndAStoredOverrideCanBeCleared)
{
    rows({"update SALESLINES set TOTALPICKEDQTY = 300, ORDERQTY = 300 where LINENUMBER = 20",
          "update SALESLINES set PRICEOVERRIDE = 1, ORDERUNITPRICE = 30 where LINENUMBER = 30"});
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO1"));
    ASSERT_TRUE(f);
    toLines(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    ASSERT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 20);
    for (const char *name : {"cbxLineType", "edtCode", "edtUnit"})
        EXPECT_FALSE(editor<QWidget>(f, name)->isEnabled()) << name;
    auto *box = editor<QCheckBox>(f, "chbxOverride");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isEnabled()) << "no override on the picked line";

    l.next();
    settle();
    ASSERT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 30);
    EXPECT_TRUE(editor<QWidget>(f, "edtCode")->isEnabled());
    ASSERT_TRUE(box->isEnabled()) << "a stored override can be cleared";
    // A check box reacts only to clicks on its indicator or label. The click goes 6 pixels from
    // the left edge, at half height, because the centre of a wide box can be empty space.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    settle();
    f->acSave->trigger();
    settle();
    // With the override cleared the unit price of 30 returns to the customer's 36, and this is
    // what the database holds after the save.
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("PRICEOVERRIDE,ORDERUNITPRICE,CUSTOMERUNITPRICE"),
                     QStringLiteral("ORDERNUMBER='SO1' and LINENUMBER=30")),
              QStringLiteral("0|36.0000|36.0000"));
    f->close();
    settle();
}

// ------------------------------------------------------------ deposits

namespace od = orderdeposittest;

// A deposit against the order, entered as a user enters it: "Create
// Deposit" opens "Create Order Deposit" with the billing customer's
// payment method and what it proposes, the remaining balance follows the
// amount while it is typed, each missing choice keeps the dialog open, and
// "Accept" records the deposit as the customer deposits record one, the
// header then showing what the database holds.
class OrderDepositsTest : public SalesOrderActionsTest {
protected:
    // The three methods cover the cases of the dialog: Cheque and Cash have both an account and a
    // banking method, while Voucher has an account only. Only the first customer gets a default
    // method; the second has none, so the sales rules decide for it. SO2 is worth 100 without
    // freight, the amount the dialog starts from.
    void SetUp() override
    {
        SalesOrderActionsTest::SetUp();
        rows({"insert into PAYMENTACCOUNTS (ACCOUNTCODE) values ('BNZ')",
              "insert into PAYMENTACCOUNTS (ACCOUNTCODE) values ('1010')",
              "insert into PAYMENTMETHOD (METHODCODE, ACCOUNTCODE, DEFAULTBANKINGMETHOD) "
              "values ('Cheque', 'BNZ', 'Using Bank Deposit')",
              "insert into PAYMENTMETHOD (METHODCODE, ACCOUNTCODE, DEFAULTBANKINGMETHOD) values ('Cash', '1010', 'Cash')",
              "insert into PAYMENTMETHOD (METHODCODE, ACCOUNTCODE) values ('Voucher', '1010')",
              "update CUSTOMERMASTER set DEFAULTPAYMENTMETHOD = 'Cheque' where CUSTOMER = 'Harbour Marine'",
              "insert into CUSTOMERMASTER (CUSTOMER) values ('Bayside Cafe')",
              "update SALESHEADER set BILLINGCUSTOMER = 'Harbour Marine', ORIGINALTOTALAMOUNTNOFREIGHT = 100, "
              "FREIGHTTOTALAMOUNT = 0 where ORDERNUMBER = 'SO2'"});
        refreshReads();
        ui::TAction *deposits = common::MainAction(QStringLiteral("acCustomerDeposits"));
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so a missing
        // command is reported here and not as a crash on the next line.
        ASSERT_TRUE(deposits);
        deposits->setEnabled(true);
    }
    // Runs fn on the deposit dialog that the click brings up.
    void onDepositDialog(std::function<void(documents::TfrmOrderDeposit *)> fn, bool *seen)
    {
        // Call this before the click, since the click does not return until the dialog is closed.
        // fn is copied into the handler, but seen is only pointed to and has to live until then.
        // An ASSERT leaves the handler alone, not the test, which is why the test must check seen
        // afterwards.
        whenModal([fn, seen](QWidget *modal) {
            auto *d = qobject_cast<documents::TfrmOrderDeposit *>(modal);
            ASSERT_TRUE(d) << "no Create Order Deposit";
            *seen = true;
            fn(d);
        });
    }

    // Gives the newest deposit as one text, its fields joined by "|" in the order listed here. The
    // expected text in the test follows the same order, so a field added here must be added there
    // too.
    QString deposit() const
    {
        return newest(QStringLiteral("CUSTOMERDEPOSITS"),
                      QStringLiteral("DEPOSITFOR, ORDERNUMBER, CUSTOMER, DEPOSITDATE, DEPOSITSTATUS, PAYMENTMETHOD, "
                                     "BANKINGMETHOD, PAYMENTACCOUNT, PAYMENTREFERENCE, DEPOSITAMOUNT, UNAPPLIEDAMOUNT, "
                                     "PAYERNAME, PAYERBANK, PAYERBRANCH"),
                      QStringLiteral("1=1"));
    }
};

// The billing customer's method proposes its account and banking method;
// a deposit of 40 on an order of 100 leaves 60 while it is typed. The
// stored deposit is a "Received" one held for the order, its money posted
// to unapplied deposits, and the header shows the order's deposit totals
// at once.
TEST_F(OrderDepositsTest, ADepositTypedIntoTheDialogIsStoredAndShownOnTheOrder)
{
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO2"));
    ASSERT_TRUE(f);
    auto *create = f->findChild<QPushButton *>(QStringLiteral("btnCreateDeposit"));
    ASSERT_TRUE(create);
    ASSERT_TRUE(create->isEnabled());

    bool seen = false;
    onDepositDialog([](documents::TfrmOrderDeposit *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Create Order Deposit"));
        EXPECT_EQ(od::value(d, "ORDERNUMBER"), QStringLiteral("SO2"));
        EXPECT_EQ(od::value(d, "BILLINGCUSTOMER"), QStringLiteral("Harbour Marine"));
        EXPECT_EQ(d->tblPayNow_->fieldByName(QStringLiteral("DEPOSITDATE")).value().toDate(), QDate::currentDate());
        EXPECT_EQ(od::value(d, "PAYMENTMETHOD"), QStringLiteral("Cheque"));
        EXPECT_EQ(od::value(d, "ACCOUNTFORPAYMENT"), QStringLiteral("BNZ"));
        EXPECT_EQ(od::value(d, "BANKINGMETHOD"), QStringLiteral("Using Bank Deposit"));
        // The payment method brought its own banking method along, so the user cannot choose
        // another one.
        EXPECT_FALSE(d->findChild<QWidget *>(QStringLiteral("cbxBankingMethod"))->isEnabled());
        EXPECT_EQ(od::amount(d, "ORDERAMOUNT"), db::Money(100));
        EXPECT_EQ(od::amount(d, "DEPOSITAMOUNT"), db::Money(0));
        EXPECT_EQ(od::amount(d, "REMAININGBALANCE"), db::Money(100));

        // While the amount is typed, before the editor is left.
        od::typeInto(d, "edtDepositAmount", QStringLiteral("40"), false);
        // The last argument of the call above is false, so the editor still has the focus. 100
        // less 40 must give 60 already, both in the dataset and in the text on screen.
        EXPECT_EQ(od::amount(d, "REMAININGBALANCE"), db::Money(60));
        EXPECT_TRUE(d->findChild<QLineEdit *>(QStringLiteral("edtRemainingBalance"))->text().contains(QLatin1String("60")))
            << d->findChild<QLineEdit *>(QStringLiteral("edtRemainingBalance"))->text().toStdString();
        od::typeInto(d, "edtPaymentReference", QStringLiteral("CHQ 5521"));
        od::typeInto(d, "edtPayerName", QStringLiteral("Ana Kahu"));
        od::typeInto(d, "edtPayerBank", QStringLiteral("Kiwi Bank"));
        od::typeInto(d, "edtPayerBranch", QStringLiteral("Petone"));
        d->btnAccept->click();
    }, &seen);
    create->click();
    settle();
    ASSERT_TRUE(seen);

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // A new deposit has been applied to nothing yet, so its amount and its unapplied amount are
    // both 40.00.
    EXPECT_EQ(deposit(), QStringLiteral("Specific Sales Order|SO2|Harbour Marine|%1|Received|Cheque|"
                                              "Using Bank Deposit|BNZ|CHQ 5521|40.00|40.00|Ana Kahu|Kiwi Bank|Petone")
                                   .arg(today));
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"), QStringLiteral("TOTALDEPOSITAMOUNT, UNAPPLIEDDEPOSITAMOUNT"),
                     QStringLiteral("ORDERNUMBER = 'SO2'")),
              QStringLiteral("40.00|40.00"));
    // The row count and the sum are read together: one posting of 40.00, so a double posting would
    // show up as well as a wrong amount.
    EXPECT_EQ(committed(QStringLiteral("select count(*) || '|' || sum(FINANCIALVALUE) from FINANCIALCUSTDEPOSIT"))
                  .toString(),
              QStringLiteral("1|40.00"));
    // The header shows the deposit without the order being opened again.
    EXPECT_EQ(db::variantText(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).value()),
              QStringLiteral("SO2"));
    EXPECT_EQ(documents::decimalValue(f->qryMasterEntry_->fieldByName(QStringLiteral("TOTALDEPOSITAMOUNT")).value()),
              db::Money(40));
    EXPECT_EQ(
        documents::decimalValue(f->qryMasterEntry_->fieldByName(QStringLiteral("UNAPPLIEDDEPOSITAMOUNT")).value()),
        db::Money(40));
    // Checks the editors themselves after the dataset, because a refreshed dataset proves nothing
    // about what the user sees.
    for (const char *shown : {"edtDeposit", "edtUnapplied"}) {
        auto *edit = f->findChild<QLineEdit *>(QLatin1String(shown));
        ASSERT_TRUE(edit) << shown;
        EXPECT_TRUE(edit->text().contains(QLatin1String("40"))) << shown << " " << edit->text().toStdString();
    }

    // "Edit Deposit" opens the customer deposits on this order's.
    QList<QVariantList> opened;
    core::RegisterOpenRoutine(QStringLiteral("ShowCustomerDeposits"), [&opened](const QVariantList &args) {
        opened << args;
        return QVariant();
    });
    const auto unregister = qScopeGuard([] { core::RegisterOpenRoutine(QStringLiteral("ShowCustomerDeposits"), {}); });
    f->findChild<QPushButton *>(QStringLiteral("btnEditDeposit"))->click();
    settle();
    ASSERT_EQ(opened.size(), 1);
    // value() returns an empty QVariant when the list is too short, so a missing argument fails
    // the comparison and does not crash the test.
    EXPECT_EQ(opened[0].value(1).toString(), QStringLiteral("Specific Sales Order"));
    EXPECT_EQ(opened[0].value(2).toString(), QStringLiteral("SO2"));
    f->close();
    settle();
}

// A billing customer without a method takes the sales rules' one; with
// neither, and for a method without a banking method or an account,
// "Accept" says what is missing and keeps the dialog open. Cancel creates
// nothing; the amount is the database's to judge, zero included.
TEST_F(OrderDepositsTest, EachMissingChoiceKeepsTheDialogOpen)
{
    // The second customer has no method of its own, so Cash can only come from the rules; its
    // account and banking method then follow from the method's row.
    exec(QStringLiteral("update SALESRULES set DEFAULTPAYMENTMETHOD = 'Cash'"));
    exec(QStringLiteral("update SALESHEADER set BILLINGCUSTOMER = 'Bayside Cafe', ORIGINALTOTALAMOUNTNOFREIGHT = 250 "
                        "where ORDERNUMBER = 'SO2'"));
    refreshReads();
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO2"));
    ASSERT_TRUE(f);
    auto *create = f->findChild<QPushButton *>(QStringLiteral("btnCreateDeposit"));
    ASSERT_TRUE(create);

    bool seen = false;
    onDepositDialog([](documents::TfrmOrderDeposit *d) {
        EXPECT_EQ(od::value(d, "BILLINGCUSTOMER"), QStringLiteral("Bayside Cafe"));
        EXPECT_EQ(od::value(d, "PAYMENTMETHOD"), QStringLiteral("Cash"));
        EXPECT_EQ(od::value(d, "ACCOUNTFORPAYMENT"), QStringLiteral("1010"));
        EXPECT_EQ(od::value(d, "BANKINGMETHOD"), QStringLiteral("Cash"));
        // An amount is typed before Cancel, so the empty table below shows that a half-filled
        // deposit is dropped as well.
        od::typeInto(d, "edtDepositAmount", QStringLiteral("25"));
        d->btnCancel->click();
    }, &seen);
    create->click();
    settle();
    ASSERT_TRUE(seen);
    EXPECT_EQ(count(QStringLiteral("CUSTOMERDEPOSITS"), QStringLiteral("1=1")), 0);

    // With the rules' default gone too, the dialog must open without any payment method.
    exec(QStringLiteral("update SALESRULES set DEFAULTPAYMENTMETHOD = null"));
    refreshReads();
    seen = false;
    onDepositDialog([](documents::TfrmOrderDeposit *d) {
        EXPECT_EQ(od::value(d, "PAYMENTMETHOD"), QString());
        struct Step {
            const char *method;   // typed into "Payment Method" (null: left)
            const char *account;  // typed into "Account for Payment" (null: left)
            QString refusal;
        };
        // The steps build on one another in the same dialog. Nothing chosen asks for a method;
        // Voucher brings an account but no banking method; Cash brings both, and the account is
        // then emptied. A null leaves the editor as it is, while an empty string is typed into it
        // and clears it.
        const Step steps[] = {{nullptr, nullptr, QStringLiteral("Please select a Payment Method")},
                              {"Voucher", nullptr, QStringLiteral("Please select a Banking Method")},
                              {"Cash", "", QStringLiteral("Please select an Account for Payment")}};
        for (const Step &s : steps) {
            if (s.method)
                od::typeInto(d, "edtPaymentMethod", QLatin1String(s.method));
            if (s.account)
                od::typeInto(d, "edtAccountForPayment", QLatin1String(s.account));
            // Without this, a step whose Accept said nothing could pass on the message of an
            // earlier step.
            ui::clearShownMessages();
            d->btnAccept->click();
            QCoreApplication::processEvents();
            EXPECT_EQ(lastMessageText(), s.refusal) << s.refusal.toStdString();
            EXPECT_TRUE(d->isVisible()) << s.refusal.toStdString();
        }
        // Choosing the method again proposes its account again.
        od::typeInto(d, "edtPaymentMethod", QStringLiteral("Cheque"));
        EXPECT_EQ(od::value(d, "ACCOUNTFORPAYMENT"), QStringLiteral("BNZ"));
        EXPECT_EQ(od::value(d, "BANKINGMETHOD"), QStringLiteral("Using Bank Deposit"));
        // No amount was typed in this dialog, so the balance is still the full 250 and the Accept
        // below stores a deposit of 0.00.
        EXPECT_EQ(od::amount(d, "REMAININGBALANCE"), db::Money(250));
        ui::clearShownMessages();
        d->btnAccept->click();
    }, &seen);
    create->click();
    settle();
    ASSERT_TRUE(seen);
    EXPECT_EQ(newest(QStringLiteral("CUSTOMERDEPOSITS"),
                     QStringLiteral("DEPOSITFOR, ORDERNUMBER, CUSTOMER, PAYMENTMETHOD, BANKINGMETHOD, PAYMENTACCOUNT, "
                                    "DEPOSITAMOUNT"),
                     QStringLiteral("1=1")),
              QStringLiteral("Specific Sales Order|SO2|Bayside Cafe|Cheque|Using Bank Deposit|BNZ|0.00"));
    f->close();
    settle();
}

// A deposit the database refuses ends the action with its message: no
// deposit, the header's totals as they were.
TEST_F(OrderDepositsTest, ARefusedDepositShowsTheDatabasesMessage)
{
    exec(QStringLiteral("create exception TEST_NO_DEPOSITS 'Deposits are closed for the day'"));
    // The trigger runs before each insert into the table and raises the exception, so the refusal
    // comes from the database while the deposit is being stored and not from a check in the
    // dialog.
    exec(QStringLiteral("create trigger TEST_REFUSE_DEPOSIT for CUSTOMERDEPOSITS active before insert position 0 "
                        "as begin exception TEST_NO_DEPOSITS; end"));
    refreshReads();
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO2"));
    ASSERT_TRUE(f);
    // A database error may reach the user through the error display or as a plain message, so both
    // records are emptied here and searched together below.
    core::clearShownDBErrors();
    ui::clearShownMessages();
    bool seen = false;
    onDepositDialog([](documents::TfrmOrderDeposit *d) {
        od::typeInto(d, "edtDepositAmount", QStringLiteral("15"));
        d->btnAccept->click();
    }, &seen);
    f->findChild<QPushButton *>(QStringLiteral("btnCreateDeposit"))->click();
    settle();
    ASSERT_TRUE(seen);
    QStringList said = core::shownDBErrors();
    for (const auto &m : ui::shownMessages())
        said << m.text;
    EXPECT_TRUE(said.join(QLatin1Char('\n')).contains(QLatin1String("Deposits are closed for the day")))
        << said.join(QLatin1Char('\n')).toStdString();
    // The refused insert must leave nothing behind: no deposit row, and a header that still shows
    // a deposit total of zero.
    EXPECT_EQ(count(QStringLiteral("CUSTOMERDEPOSITS"), QStringLiteral("1=1")), 0);
    EXPECT_EQ(documents::decimalValue(f->qryMasterEntry_->fieldByName(QStringLiteral("TOTALDEPOSITAMOUNT")).value()),
              db::Money(0));
    f->close();
    settle();
}

} // namespace
