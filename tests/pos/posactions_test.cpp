// The sale screen's actions as the operator presses them: hold and recall
// (F10), void (Alt+N), pay (F12) and the print sheet (Alt+P); the rows read
// back from the database.
#include "../core/standins.h"
#include "../documents/picklisttest.h"
#include "posscreentest.h"

#include "core/dbroutines.h"
#include "core/questiondialogs.h"
#include "platform/ui/dbcontrols.h"
#include "pos/frmpospayment.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using pos::TfrmPOS;
using pos::TfrmPOSPayment;

// The screen's company with a CASH method (the cash method of change) and
// a bolt at 95.00 without tax.
class PosActionsTest : public postest::PosScreenTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first because the updates below only alter rows that already
        // exist. The screen is not opened here, so a test can still add its own data before
        // openScreen.
        PosScreenTest::SetUp();
        // ROUNDEDINPOS is 0, so this CASH does not round the sale and the amounts checked by the
        // tests are the plain ones.
        exec(QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, METHODDESCRIPTION, AVAILABLEINPOS, ROUNDEDINPOS, "
                            "FINANCECHARGESTYLE, POSSEQUENCE, METHODSTATUS, RESTRICTTOPOSSITE) values ('CASH', 'Cash', "
                            "1, 0, 'None', 1, 'Active', 0)"));
        exec(QStringLiteral("update POSRULES set DEFAULTPAYMENTMETHOD='CASH', CASHPAYMENTMETHOD='CASH', "
                            "SELECTPAYMENTMETHOD=0, NOCHANGEFORZEROSALES=0, NOREPRINTPROMPT=1"));
        exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE = 95 where ITEMCODE = 'BOLT-M8'"));
    }
    void TearDown() override
    {
        coretest::standIns().RunOutputByName = {};
        PosScreenTest::TearDown();
    }

    // One bolt rung up and saved with F6.
    void ringBolt(TfrmPOS *f)
    {
        // The wait after F6 polls the committed rows for exactly one line, so this helper suits
        // only a sale that has no lines yet. Its result is dropped: if the line never arrives, the
        // helper returns after five seconds and the caller's own checks fail.
        scan(f, QStringLiteral("BOLT-M8"));
        press(f, Qt::Key_F6);
        (void)QTest::qWaitFor([&] { return lines(f->CurrentSaleNumber) == 1; }, 5000);
        QCoreApplication::processEvents();
    }
    int lines(const QString &Sale)
    {
        return committed(QStringLiteral("select count(*) from POSLINES where SALENUMBER = :S"),
                         {{QStringLiteral("S"), Sale}})
            .toInt();
    }
    // A sale number without a header row gives an empty string, which matches none of the expected
    // states.
    QString status(const QString &Sale)
    {
        return committed(QStringLiteral("select SALESTATUS from POSHEADER where SALENUMBER = :S"),
                         {{QStringLiteral("S"), Sale}})
            .toString();
    }
    // Downs counts from the mode currently selected and not from the top of the list. One step
    // from Retail gives Workshop, and one more step on the same sale gives Layby.
    void chooseMode(TfrmPOS *f, int Downs)
    {
        f->cbxSalesMode->setFocus();
        for (int i = 0; i < Downs; ++i)
            QTest::keyClick(f->cbxSalesMode, Qt::Key_Down);
        QCoreApplication::processEvents();
        press(f, Qt::Key_F6);
    }
    // A held sale of the station 02 entered before this run.
    void heldSale(const char *Number, const char *Mode, const char *Site, const char *Status = "OnHold")
    {
        // Station 02 differs from the station 01 of the opened screen, which is what makes the
        // move on recall visible. The status is a parameter so that a sale which is not held can
        // be planted as a counterexample.
        exec(QStringLiteral("insert into POSHEADER (SALENUMBER, SALESTATUS, SALESMODE, ORDERSTYLE, BILLINGCUSTOMER, "
                            "COMPANYSITE, STATIONID, OPERATORNAME, SALEDATE) values (:N, :T, :M, 'Invoice', "
                            "'Quay Cafe', :S, '02', 'Sam Counter', current_date)"),
             {{QStringLiteral("N"), QLatin1String(Number)},
              {QStringLiteral("T"), QLatin1String(Status)},
              {QStringLiteral("M"), QLatin1String(Mode)},
              {QStringLiteral("S"), QLatin1String(Site)}});
    }
    // The list is searched for a whole message, not for part of one, so callers pass the complete
    // text.
    bool shown(const QString &text) { return messageTexts().contains(text); }

    // Types into a cell of the payment grid key by key, then Enter.
    static void typePayment(TfrmPOSPayment *p, const QString &text)
    {
        ui::TGridDBTableView *view = p->DBViewPayments;
        // The column is looked up by its field name, so the helper does not depend on the order of
        // the grid's columns. A failed ASSERT here leaves only this helper; the calling test goes
        // on.
        int column = -1;
        for (int c = 0; c < int(view->columns().size()); ++c)
            if (view->columns()[c]->fieldName() == QLatin1String("PAYMENTAMOUNT"))
                column = c;
        ASSERT_GE(column, 0);
        (void)QTest::qWaitFor([view] { return view->model()->rowCount() > 0; }, 5000);
        // The amount goes into the first row, so a payment must already have a line before this is
        // called.
        const QModelIndex at = view->model()->index(0, column);
        QLineEdit *editor = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                // Focus, current cell and editor are requested again on each poll, because a
                // single attempt can come before the grid is ready to open an editor. The loop
                // ends once the cell holds a line edit.
                view->setFocus();
                view->setCurrentIndex(at);
                view->edit(at);
                editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
                return editor != nullptr;
            },
            5000);
        ASSERT_NE(editor, nullptr);
        // The cell may already hold an amount; selecting it makes the first key replace it instead
        // of adding digits to it.
        editor->selectAll();
        // Events are processed after each character so that whatever the screen does per keystroke
        // has run before the next one.
        for (QChar c : text) {
            QTest::keyClicks(editor, QString(c));
            QCoreApplication::processEvents();
        }
        // Enter commits the editor's text to the cell, which has to happen before F12 uses the
        // amount.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // The payment screen, when it comes up, is driven by Drive (and closed
    // unless Drive finished it); false when it never came up.
    void whenPaymentScreen(std::function<void(TfrmPOSPayment *)> Drive, bool *Came)
    {
        *Came = false;
        // This only arms a watcher. It must be called before the key that opens the payment
        // screen, since that key press does not return while the modal screen is up. Came is
        // written later through the pointer, so the caller's flag has to live until the watcher is
        // done.
        whenModalUp([](QWidget *m) { return qobject_cast<TfrmPOSPayment *>(m) != nullptr; },
                    [Drive, Came](QWidget *m) {
                        *Came = true;
                        // Drive may finish the payment, after which the form can be deleted. The
                        // QPointer then turns null, and the checks below keep a dead form from
                        // being touched.
                        QPointer<TfrmPOSPayment> p(static_cast<TfrmPOSPayment *>(m));
                        p->activateWindow();
                        (void)QTest::qWaitFor([p] { return !p || p->isActiveWindow(); }, 10000);
                        if (p)
                            Drive(p);
                        // A screen left open would keep the modal loop running, and the F12 press
                        // in the test would not return.
                        if (p && p->isVisible())
                            p->close();
                    },
                    [] {});
        // The short wait suits tests that expect no payment screen. A caller that needs longer has
        // to set its own value after this call, as payThroughScreen does.
        modalWaitMs = 1500;
    }
    // F12 on the sale, then on the payment screen Amount tendered (on a
    // line added first when AddLine) and F12 there; waits for the next sale.
    void payThroughScreen(TfrmPOS *f, bool AddLine, const QString &Amount, bool *Came)
    {
        // The number is kept before paying because the wait at the end recognises success by the
        // screen moving on to another sale.
        const QString sale = f->CurrentSaleNumber;
        whenPaymentScreen(
            [AddLine, Amount](TfrmPOSPayment *p) {
                if (AddLine) {
                    // F5 adds the payment line that typePayment needs when the screen opens
                    // without one, as with a payment that has no sale behind it.
                    QTest::keyClick(p, Qt::Key_F5);
                    QCoreApplication::processEvents();
                }
                typePayment(p, Amount);
                // After Enter the focus may be on a child such as the grid, so the key goes to the
                // focused widget as it would for an operator; the form itself is the fallback when
                // nothing has focus.
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : p, Qt::Key_F12);
                QCoreApplication::processEvents();
            },
            Came);
        // This has to follow whenPaymentScreen, which has just set the wait to 1500.
        modalWaitMs = 10000;
        press(f, Qt::Key_F12);
        (void)QTest::qWaitFor([&] { return f->CurrentSaleNumber != sale; }, 10000);
        QCoreApplication::processEvents();
    }
};

TEST_F(PosActionsTest, F10HoldsASaleWithASavedLineAndStartsTheNext)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->lblInfoBar->text().contains(QStringLiteral("Orders on Hold (0)"))) << f->lblInfoBar->text().toStdString();
    // The saved line decides what F10 does: with one the sale is put on hold, while on an empty
    // sale the same key offers held sales for recall.
    ringBolt(f);
    const QString held = f->CurrentSaleNumber;
    press(f, Qt::Key_F10);
    EXPECT_EQ(status(held), QStringLiteral("OnHold"));
    EXPECT_EQ(lines(held), 1);
    // Holding also starts a fresh Planned sale at once, and the info bar goes from 0 to 1 without
    // the screen being reopened.
    EXPECT_NE(f->CurrentSaleNumber, held);
    EXPECT_EQ(status(f->CurrentSaleNumber), QStringLiteral("Planned"));
    EXPECT_TRUE(f->lblInfoBar->text().contains(QStringLiteral("Orders on Hold (1)"))) << f->lblInfoBar->text().toStdString();
}

// A workshop sale is held only with its reference; an empty sale with a
// payment not yet printed is held, and that is refused.
TEST_F(PosActionsTest, F10RefusesAWorkshopSaleWithoutReferenceAndUnprintedPayments)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    // A new sale starts as Retail, so one step down selects Workshop. The boxes for delivery mode
    // and layby end belong to other modes and must stay hidden.
    chooseMode(f, 1);
    ASSERT_EQ(saleValue(f, QStringLiteral("SALESMODE")).toString(), QStringLiteral("Workshop"));
    // The workshop boxes: the reference and the required date.
    EXPECT_TRUE(f->edtReference->isVisible());
    EXPECT_FALSE(f->cbxDeliveryMode->isVisible());
    EXPECT_FALSE(f->dtLaybyEnd->isVisible());
    const QString workshop = f->CurrentSaleNumber;
    // Earlier messages are dropped so that the check below can only be met by the F10 that
    // follows.
    ui::clearShownMessages();
    press(f, Qt::Key_F10);
    EXPECT_TRUE(shown(QStringLiteral("A Workshop Order Cannot be put on Hold without a Reference")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->CurrentSaleNumber, workshop);
    EXPECT_EQ(status(workshop), QStringLiteral("Planned"));

    f->edtReference->setFocus();
    QTest::keyClicks(f->edtReference, QStringLiteral("JOB-7"));
    QCoreApplication::processEvents();
    // F6 saves the typed reference first; the following F10 then finds it and holds the sale,
    // although the sale has no lines.
    press(f, Qt::Key_F6);
    press(f, Qt::Key_F10);
    EXPECT_EQ(status(workshop), QStringLiteral("OnHold"));
    EXPECT_EQ(committed(QStringLiteral("select POSREFERENCE from POSHEADER where SALENUMBER = :S"),
                        {{QStringLiteral("S"), workshop}})
                  .toString(),
              QStringLiteral("JOB-7"));
    ASSERT_NE(f->CurrentSaleNumber, workshop);

    const QString retail = f->CurrentSaleNumber;
    // RECEIPTPRINTED is left out, so the payment counts as unprinted. The payment also keeps F10
    // from treating this sale as empty and offering the recall list.
    exec(QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTAMOUNT, PAYMENTMETHOD) values (:S, 20, 'CASH')"),
         {{QStringLiteral("S"), retail}});
    ui::clearShownMessages();
    press(f, Qt::Key_F10);
    EXPECT_TRUE(shown(QStringLiteral("There are unprinted POS Payments")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->CurrentSaleNumber, retail);
    EXPECT_EQ(status(retail), QStringLiteral("Planned"));
}

// F10 on an empty sale asks the mode and lists the site's held sales of
// that mode under their captions; the retail ones oldest first. The sale
// picked moves to this station and stays held; the empty one stays.
TEST_F(PosActionsTest, F10OnAnEmptySaleRecallsAHeldSaleOfTheSiteOntoThisStation)
{
    // Of the six planted sales four count as held here: H1, H3, H4 and H6. H2 belongs to another
    // site and H5 is still Planned, so both must be missing from the count and from the lists.
    heldSale("H1", "Retail", "Head Office");
    heldSale("H2", "Retail", "Branch");
    heldSale("H3", "Workshop", "Head Office");
    heldSale("H4", "Retail", "Head Office");
    heldSale("H5", "Retail", "Head Office", "Planned");
    heldSale("H6", "Layby", "Head Office");
    // This payment is marked as printed. It serves the last part of the test, where H1 is recalled
    // and its payment blocks the void.
    exec(QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTAMOUNT, PAYMENTMETHOD, RECEIPTPRINTED) "
                        "values ('H1', 10, 'CASH', 1)"));
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->lblInfoBar->text().contains(QStringLiteral("Orders on Hold (4)"))) << f->lblInfoBar->text().toStdString();
    const QString empty = f->CurrentSaleNumber;

    struct Case {
        int button;
        QStringList offered;
        QString captions;
        // A null pick means the list is looked at and then cancelled.
        const char *pick;
    };
    // The retail case has to come last. The first two cancel and leave the empty sale current, so
    // F10 asks again, whereas picking H4 replaces the empty sale.
    const QList<Case> cases = {
        {2, {QStringLiteral("H3")},
         QStringLiteral("Sale No|Sale Date|Sales Style|Required Date|Reference|Billing Customer|Station ID|Operator|"
                        "Value|Instructions"),
         nullptr},
        {3, {QStringLiteral("H6")},
         QStringLiteral("Sale No|Sale Date|Sales Style|Layby Start|Layby End|Reference|Billing Customer|Station ID|"
                        "Operator|Value|Instructions"),
         nullptr},
        {1, {QStringLiteral("H1"), QStringLiteral("H4")},
         QStringLiteral("Sale No|Sale Date|Sales Style|Billing Customer|Station ID|Operator|Value|Instructions"), "H4"},
    };
    for (const Case &c : cases) {
        QString question, title, captions;
        QStringList offered;
        whenModal([&](QWidget *modal) {
            auto *q = qobject_cast<core::TfrmTvnQuestion *>(modal);
            ASSERT_NE(q, nullptr);
            question = q->lblQuestion->text();
            // The second watcher is armed inside the first, before the mode button is clicked,
            // because that click opens the list and does not return until the list is closed.
            whenModal([&](QWidget *list) {
                auto *lookup = qobject_cast<common::TfrmqryLookup *>(list);
                ASSERT_NE(lookup, nullptr);
                (void)QTest::qWaitFor([lookup] { return lookup->DBView->dataModel()->rowCount() > 0; }, 5000);
                // Only visible columns are collected, in the grid's order, so the comparison
                // covers which captions the mode shows as well as their sequence.
                QStringList shownCaptions;
                for (ui::TGridColumn *col : lookup->DBView->columns())
                    if (col->isVisible())
                        shownCaptions << col->caption();
                captions = shownCaptions.join(QLatin1Char('|'));
                offered = documentstest::takeFromPickList(list, QStringLiteral("SALENUMBER"),
                                                          c.pick ? QLatin1String(c.pick) : QString(), &title);
                if (!c.pick)
                    lookup->reject();
            });
            (c.button == 1 ? q->btn_1 : c.button == 2 ? q->btn_2 : q->btn_3)->click();
        });
        press(f, Qt::Key_F10);
        EXPECT_EQ(question, QStringLiteral("Please choose the sale mode"));
        EXPECT_EQ(title, QStringLiteral("Select an On Hold POS Sale"));
        EXPECT_EQ(offered, c.offered) << c.button;
        EXPECT_EQ(captions, c.captions) << c.button;
        // Cancelling the list must leave the operator on the same empty sale.
        if (!c.pick) {
            EXPECT_EQ(f->CurrentSaleNumber, empty) << c.button;
        }
    }
    EXPECT_EQ(f->CurrentSaleNumber, QStringLiteral("H4"));
    EXPECT_EQ(saleValue(f, QStringLiteral("STATIONID")).toString(), QStringLiteral("01"));
    EXPECT_EQ(saleValue(f, QStringLiteral("SALESTATUS")).toString(), QStringLiteral("OnHold"));
    // Recalling another sale neither voids nor holds the empty one; it remains Planned in the
    // database.
    EXPECT_EQ(status(empty), QStringLiteral("Planned"));
    // H4 has no payment, so it may still be voided; H1 below is the opposite case.
    EXPECT_TRUE(f->acVoid->isEnabled());

    // A held sale with a payment cannot be voided once recalled.
    activate(f);
    f->FocusActiveArea();
    QCoreApplication::processEvents();
    // H4 was planted without lines. Ringing one up makes the next F10 hold it again, which leads
    // to a new empty sale from which the F10 after that can recall H1.
    ringBolt(f);
    press(f, Qt::Key_F10);
    ASSERT_EQ(status(QStringLiteral("H4")), QStringLiteral("OnHold"));
    whenModal([&](QWidget *modal) {
        auto *q = qobject_cast<core::TfrmTvnQuestion *>(modal);
        ASSERT_NE(q, nullptr);
        whenModal([&](QWidget *list) { documentstest::takeFromPickList(list, QStringLiteral("SALENUMBER"), QStringLiteral("H1")); });
        q->btn_1->click();
    });
    press(f, Qt::Key_F10);
    EXPECT_EQ(f->CurrentSaleNumber, QStringLiteral("H1"));
    EXPECT_FALSE(f->acVoid->isEnabled());
}

TEST_F(PosActionsTest, AltNVoidsTheSaleOnlyWhenConfirmed)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    ringBolt(f);
    const QString sale = f->CurrentSaleNumber;
    const QString question = QStringLiteral("Are you sure you want to void this sale");
    // The answer is set before the key press because the question is answered while the press is
    // still being handled.
    answer(question, ui::mrNo);
    press(f, Qt::Key_N, Qt::AltModifier);
    EXPECT_TRUE(shown(question));
    EXPECT_EQ(f->CurrentSaleNumber, sale);
    EXPECT_EQ(lines(sale), 1);
    EXPECT_EQ(status(sale), QStringLiteral("Planned"));

    answer(question, ui::mrYes);
    press(f, Qt::Key_N, Qt::AltModifier);
    // A void deletes the lines but keeps the header with the status NoSale, so the sale number
    // stays on record.
    EXPECT_EQ(lines(sale), 0);
    EXPECT_EQ(status(sale), QStringLiteral("NoSale"));
    EXPECT_NE(f->CurrentSaleNumber, sale);
    EXPECT_EQ(status(f->CurrentSaleNumber), QStringLiteral("Planned"));
    EXPECT_TRUE(f->acSignOut->isEnabled());
}

// Each refusal of F12 leaves the sale as it was and the payment screen
// unopened.
TEST_F(PosActionsTest, F12RefusesWhatThePaymentScreenMayNotTake)
{
    // The script starts as not mandatory, so the first two refusals cannot come from it. The test
    // then changes one condition after another on the same open screen.
    exec(QStringLiteral("insert into ORDERSCRIPTS (SCREENNAME, SCRIPTNAME) values ('Point of Sale', 'Check Order')"));
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, ORDERSCRIPTMANDATORY) values ('Check Order', 0)"));
    exec(QStringLiteral("update POSRULES set CUSTOMERREQUIREDVALUE = 500"));
    exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE = 600 where ITEMCODE = 'BOLT-M8'"));
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    auto payRefused = [&](const QString &message) {
        bool came = false;
        whenPaymentScreen([](TfrmPOSPayment *) {}, &came);
        ui::clearShownMessages();
        const QString sale = f->CurrentSaleNumber;
        press(f, Qt::Key_F12);
        // The pause is a little longer than the 1500 that whenPaymentScreen sets, so a screen that
        // comes up late is still noticed and the watcher is done before its flag goes out of
        // scope.
        QTest::qWait(1600);
        EXPECT_TRUE(shown(message)) << message.toStdString() << " | " << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(came) << message.toStdString();
        EXPECT_EQ(f->CurrentSaleNumber, sale);
        EXPECT_EQ(status(sale), QStringLiteral("Planned"));
    };
    payRefused(QStringLiteral("You not allowed to take a POS payment for the Default Customer with No POS Lines"));
    // The blank line was let go: F5 starts the next.
    press(f, Qt::Key_F5);
    ringBolt(f);
    // The sale must really stand at 600.00, above the limit of 500, or the next refusal would
    // prove nothing.
    ASSERT_EQ(saleValue(f, QStringLiteral("SALETOTALAMOUNT")).toString(), QStringLiteral("600.00"));
    payRefused(QStringLiteral("A Customer other than the default is required for orders above ")
               + core::GetCurrencySymbol(QString()) + QStringLiteral("500"));
    // The flag changes while the screen is open and must take effect at the next F12, so the
    // screen may not rely on a value read when it opened.
    exec(QStringLiteral("update CUSTOMSCRIPTS set ORDERSCRIPTMANDATORY = 1"));
    exec(QStringLiteral("update POSRULES set CUSTOMERREQUIREDVALUE = 0"));
    // The open screen keeps its rules in Rules, so the limit is lifted there as well as in the
    // table; otherwise the customer refusal would come first again.
    f->Rules.CustomerRequiredValue = db::Money(0);
    payRefused(QStringLiteral("Please click Check Order before paying"));
    press(f, Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(saleValue(f, QStringLiteral("ORDERSTYLE")).toString(), QStringLiteral("Order"));
    payRefused(QStringLiteral("A Customer other than the default is required for payments for this sales style"));
}

// The walk-in customer's limit: above it refused, at it the payment screen.
TEST_F(PosActionsTest, F12AtTheWalkInLimitOpensThePaymentScreen)
{
    exec(QStringLiteral("update POSRULES set CUSTOMERREQUIREDVALUE = 500"));
    // The price equals the limit on purpose: 500.00 against 500 is accepted, so only a total above
    // the limit is refused.
    exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE = 500 where ITEMCODE = 'BOLT-M8'"));
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    ringBolt(f);
    ASSERT_EQ(saleValue(f, QStringLiteral("SALETOTALAMOUNT")).toString(), QStringLiteral("500.00"));
    const QString sale = f->CurrentSaleNumber;
    bool came = false;
    QString title;
    // Drive only reads the title and leaves the screen open, so whenPaymentScreen closes it and
    // the sale comes back unpaid.
    whenPaymentScreen([&](TfrmPOSPayment *p) { title = p->windowTitle(); }, &came);
    press(f, Qt::Key_F12);
    (void)QTest::qWaitFor([&] { return came; }, 3000);
    QCoreApplication::processEvents();
    EXPECT_TRUE(came);
    EXPECT_EQ(title, QStringLiteral("POS Payment (Retail - Sales No:") + sale + QLatin1Char(')'));
    // Closed without finishing: the sale stays for another attempt.
    EXPECT_EQ(f->CurrentSaleNumber, sale);
    EXPECT_EQ(status(sale), QStringLiteral("Planned"));
}

TEST_F(PosActionsTest, F12Tendering100PaysTheSaleAndShowsTheNext)
{
    // The screen's site gets a default warehouse and location with an opening stock of 100, so
    // that the sale has somewhere to take its bolt from. The update-or-insert works whether or not
    // the fixture already holds a row for the site.
    for (const char *sql :
         {"insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
          "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
          "update or insert into COMPANYADDRESSES (SITENAME, DEFAULTPOSWAREHOUSE, DEFAULTPOSLOCATION) values "
          "('Head Office', 'MAIN', 'A1') matching (SITENAME)",
          "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ITEMCODE, WAREHOUSECODE, "
          "LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) values ('ADJUSTMENT', 'Opening', 'Opening', 'BOLT-M8', 'MAIN', "
          "'A1', 'EA', 100)"})
        exec(QLatin1String(sql));
    const QString stock = QStringLiteral("select sum(INVENTORYQTY) from INVENTORYTRANSACTIONS where ITEMCODE = 'BOLT-M8'");
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    ringBolt(f);
    const QString sale = f->CurrentSaleNumber;
    ASSERT_EQ(saleValue(f, QStringLiteral("SALETOTALAMOUNT")).toString(), QStringLiteral("95.00"))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    bool came = false;
    // The sale has an amount due, so the payment screen offers a first line and none is added;
    // typing 100 replaces its amount.
    payThroughScreen(f, false, QStringLiteral("100"), &came);
    EXPECT_TRUE(came);
    EXPECT_EQ(status(sale), QStringLiteral("Invoiced")) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(committed(QStringLiteral("select INVOICENUMBER from POSHEADER where SALENUMBER = :S"),
                           {{QStringLiteral("S"), sale}})
                     .toString()
                     .isEmpty());
    // The customer payment is booked at 95.00 although 100 was tendered: the 5.00 of change is not
    // recorded as money received.
    EXPECT_EQ(committed(QStringLiteral("select sum(PAYMENTAMOUNT) from CUSTOMERPAYMENTS where REFERENCE = :R"),
                        {{QStringLiteral("R"), QStringLiteral("POS Sale No: ") + sale}})
                  .toString(),
              QStringLiteral("95.00"));
    EXPECT_NE(f->CurrentSaleNumber, sale);
    EXPECT_EQ(status(f->CurrentSaleNumber), QStringLiteral("Planned"));
    EXPECT_TRUE(f->acVoid->isEnabled());
    EXPECT_EQ(f->lblTotalValue->text(), QStringLiteral("0.00"));
    // The sale writes its own stock movement: the opening 100 less one bolt leaves 99.
    EXPECT_EQ(committed(stock).toDouble(), 99.0);
}

// Alt+P runs the sheet of the sale's mode and style with its number.
TEST_F(PosActionsTest, AltPPrintsTheSheetOfTheSale)
{
    // The address is stored before the customer is chosen, so that the run arguments at the end
    // can be checked for it.
    exec(QStringLiteral("update CUSTOMERMASTER set INVOICEEMAIL = 'ap@quay.example' where CUSTOMER = 'Quay Cafe'"));
    QStringList runs;
    core::OutputRunArgs last;
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &a) {
        runs << a.OutputName;
        last = a;
    };
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    // A retail invoice prints nothing.
    EXPECT_FALSE(f->btnPrint->isVisible());
    // The instructions box fills the space of the hidden print button: it is 307 wide without the
    // button and 212 with it, so both must change together when the mode changes.
    EXPECT_EQ(f->memInstructions->width(), 307);
    press(f, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(runs.isEmpty());

    typeCustomer(f, QStringLiteral("Quay Cafe"));
    chooseMode(f, 1);
    EXPECT_TRUE(f->btnPrint->isVisible());
    EXPECT_EQ(f->memInstructions->width(), 212);
    press(f, Qt::Key_P, Qt::AltModifier);
    // The step is relative, so this moves on from Workshop to Layby.
    chooseMode(f, 1);
    ASSERT_EQ(saleValue(f, QStringLiteral("SALESMODE")).toString(), QStringLiteral("Layby"));
    press(f, Qt::Key_P, Qt::AltModifier);
    // Alt+Q turns the sale into a quote, and the next run is the quote sheet rather than a second
    // layby sheet.
    press(f, Qt::Key_Q, Qt::AltModifier);
    press(f, Qt::Key_P, Qt::AltModifier);
    // Four presses of Alt+P give three runs, since the retail invoice at the start printed
    // nothing.
    EXPECT_EQ(runs, (QStringList{QStringLiteral("Workshop Sheet"), QStringLiteral("Layby Sheet"),
                                 QStringLiteral("POS Quote")}));
    // The sale number travels as one quoted condition, with the parameter name and the value
    // parted by a semicolon.
    EXPECT_EQ(last.ConditionValues, QStringLiteral("\"SCREENPARAM;") + f->CurrentSaleNumber + QLatin1Char('"'));
    EXPECT_EQ(last.EmailAddress, QStringLiteral("ap@quay.example"));
}

// A customer's payment without lines: the payment screen takes it alone,
// and offers it for application only under the rule.
TEST_F(PosActionsTest, APaymentWithoutLinesIsOfferedForApplicationOnlyUnderTheRule)
{
    for (const int rule : {0, 1}) {
        SCOPED_TRACE(rule);
        exec(QStringLiteral("update POSRULES set ENABLEPAYMENTAPPLICATION = :R"), {{QStringLiteral("R"), rule}});
        TfrmPOS *f = openScreen();
        ASSERT_NE(f, nullptr);
        // The rule is set in the table and on the open screen, so both agree whichever of them is
        // consulted.
        f->Rules.EnablePaymentApplication = rule == 1;
        // A named customer is required: F12 without lines is refused for the default customer.
        typeCustomer(f, QStringLiteral("Harbour Marine"));
        const QString sale = f->CurrentSaleNumber;
        const QString question = QStringLiteral("Do you wish to apply this Payment Now?");
        // Answering No declines only the application; the payment itself must still be booked in
        // both rounds. In the round without the rule the question never appears and this answer
        // goes unused.
        answer(question, ui::mrNo);
        ui::clearShownMessages();
        bool came = false;
        payThroughScreen(f, true, QStringLiteral("50"), &came);
        EXPECT_TRUE(came);
        // The reference contains the sale number, so each round sums only its own payment and
        // finds 50.00, not the 100.00 of both rounds together.
        EXPECT_EQ(committed(QStringLiteral("select sum(PAYMENTAMOUNT) from CUSTOMERPAYMENTS where CUSTOMER = 'Harbour Marine' "
                                           "and REFERENCE = :R"),
                            {{QStringLiteral("R"), QStringLiteral("POS Sale No: ") + sale}})
                      .toString(),
                  QStringLiteral("50.00"))
            << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown(question), rule == 1) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(f->CurrentSaleNumber, sale);
        // The next round opens the screen afresh.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        f->close();
        // Closing alone does not free the form. Deleting it and resetting the login state lets the
        // next openScreen build the screen and sign in from the start.
        delete pos::OpenPosScreen();
        core::loginDialogState() = core::LoginDialogState{};
    }
}

} // namespace
