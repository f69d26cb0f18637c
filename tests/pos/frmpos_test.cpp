// The "Point of Sale" screen as an operator meets it: opened through the
// sign-in, typed into with the keyboard, its rows read back from the
// database.
#include "posdevicestest.h"
#include "posscreentest.h"

#include "core/login.h"
#include "crm/crmscreens.h"
#include "documents/possessions.h"
#include "platform/os/shell.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "pos/frmpos.h"
#include "pos/frmposlineeditor.h"
#include "pos/frmselectmembership.h"

#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTest>

namespace {

using pos::TfrmPOS;

using postest::PosScreenTest;

// The sale row, the session row and the number generator are read back separately, so a default
// that shows on the screen but is not written would fail here. Nothing is typed: what is checked
// comes from opening the screen and signing in.
TEST_F(PosScreenTest, OpeningStartsAPlannedSaleOfTheWalkInCustomerAndSignsTheStationIn)
{
    TfrmPOS *f = openScreen();
    // The lines below dereference the screen, so a null must end the test here. The collected
    // messages go into the failure text because they may say why the opening was refused.
    ASSERT_NE(f, nullptr) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->objectName(), QStringLiteral("frmPOS"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Point of Sale (Head Office)"));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(saleValue(f, QStringLiteral("SALESTATUS")).toString(), QStringLiteral("Planned"));
    EXPECT_EQ(saleValue(f, QStringLiteral("BILLINGCUSTOMER")).toString(), QStringLiteral("CASH"));
    EXPECT_EQ(saleValue(f, QStringLiteral("DELIVERYCUSTOMER")).toString(), QStringLiteral("CASH"));
    // The station has no default mode: "Retail".
    EXPECT_EQ(saleValue(f, QStringLiteral("SALESMODE")).toString(), QStringLiteral("Retail"));
    EXPECT_EQ(saleValue(f, QStringLiteral("ORDERSTYLE")).toString(), QStringLiteral("Invoice"));
    EXPECT_EQ(saleValue(f, QStringLiteral("DELIVERYSTYLE")).toString(), QStringLiteral("Counter Sales"));
    EXPECT_EQ(saleValue(f, QStringLiteral("DELIVERYMODE")).toString(), QStringLiteral("Counter"));
    EXPECT_EQ(saleValue(f, QStringLiteral("SALEDATE")).toDate(), today);
    EXPECT_EQ(saleValue(f, QStringLiteral("FIRSTDATE")).toDate(), today);
    // The second date is derived: thirty days after the sale date, so a sale of 1 March carries 31
    // March.
    EXPECT_EQ(saleValue(f, QStringLiteral("SECONDDATE")).toDate(), today.addDays(30));
    EXPECT_EQ(saleValue(f, QStringLiteral("COMPANYSITE")).toString(), QStringLiteral("Head Office"));
    EXPECT_EQ(saleValue(f, QStringLiteral("STATIONID")).toString(), QStringLiteral("01"));
    EXPECT_EQ(saleValue(f, QStringLiteral("OPERATORNAME")).toString(), QStringLiteral("Sam Counter"));
    EXPECT_EQ(sessions(), 1);
    EXPECT_EQ(committed(QStringLiteral("select EMPLOYEENAME from POSSESSIONS")).toString(), QStringLiteral("Sam Counter"));
    // The number is the generator's, and the first line waits for its code.
    EXPECT_EQ(f->CurrentSaleNumber,
              QString::number(committed(QStringLiteral("select gen_id(SALESPOSNO, 0) from RDB$DATABASE")).toLongLong()));
    // A dataset in Insert state holds a row that is begun but not posted, so this line exists on
    // the screen before a code is given.
    EXPECT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    // Compared by its beginning, because more text can follow the number, such as the discount
    // hint checked in the price rights test.
    EXPECT_TRUE(f->lblInfoBar->text().startsWith(QStringLiteral("Sale No: ") + f->CurrentSaleNumber));
}

TEST_F(PosScreenTest, ASaleNumberAlreadyStoredIsDrawnAgain)
{
    // gen_id with a step of 0 reads the generator without moving it, so adding 1 gives the number
    // the next draw will return. If it stands at 41, the row below occupies 42 and the screen must
    // end up with 43.
    const qint64 next = committed(QStringLiteral("select gen_id(SALESPOSNO, 0) from RDB$DATABASE")).toLongLong() + 1;
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, BILLINGCUSTOMER, SALESTATUS) values (:N, 'CASH', 'OnHold')"),
         {{QStringLiteral("N"), QString::number(next)}});
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->CurrentSaleNumber, QString::number(next + 1));
    EXPECT_EQ(saleValue(f, QStringLiteral("SALESTATUS")).toString(), QStringLiteral("Planned"));
}

// Two operators sign in one after the other on the same data: one without the right to change
// prices, one with it. The info bar text and the enabled state of the boxes must both follow the
// operator signed in.
TEST_F(PosScreenTest, PriceRightsDecideTheInfoBarAndThePriceBoxes)
{
    TfrmPOS *f = openScreen(QStringLiteral("Pat Till"));
    ASSERT_NE(f, nullptr);
    f->refreshInfoBar();
    EXPECT_FALSE(f->CanChangePrice);
    EXPECT_FALSE(f->lblInfoBar->text().contains(QStringLiteral("(Ctrl-D) Order Discount")));
    for (const char *box : {"Unit Price", "Discount %", "Discount Amt"}) {
        // The boxes are looked up by caption, so renaming one in the editor makes this return null
        // and the assert below names the box.
        QWidget *w = f->LineEditor->box(QLatin1String(box));
        ASSERT_NE(w, nullptr) << box;
        EXPECT_FALSE(w->isEnabled()) << box;
    }
    f->close();
    // The first operator's screen must be gone before the next sign-in, or the second half could
    // meet the old one. Deleting a null pointer does nothing, so this also holds if closing has
    // already cleared it. The variable f dangles until it is assigned again.
    delete pos::OpenPosScreen();

    f = openScreen(QStringLiteral("Sam Counter"));
    ASSERT_NE(f, nullptr);
    f->refreshInfoBar();
    EXPECT_TRUE(f->lblInfoBar->text().endsWith(QStringLiteral("      (Ctrl-D) Order Discount")));
    EXPECT_TRUE(f->LineEditor->box(QStringLiteral("Unit Price"))->isEnabled());
}

TEST_F(PosScreenTest, OnlyTheOperatorsSideFunctionsShowStackedFromTheTop)
{
    TfrmPOS *f = openScreen(QStringLiteral("Pat Till"));
    ASSERT_NE(f, nullptr);
    QStringList shown;
    // isHidden tells whether the button itself was hidden, whatever its parents do, so the result
    // does not depend on the window being on display.
    for (QPushButton *b : f->sideButtons)
        if (!b->isHidden())
            shown << b->text();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("(Ctrl-7) POS History"), QStringLiteral("(Ctrl-8) Cash Drawer")}));
    // The index in sideButtons is the digit of the button's Ctrl shortcut: 7 for POS History, 8
    // for Cash Drawer.
    QPushButton *history = f->sideButtons[7];
    QPushButton *drawer = f->sideButtons[8];
    // Hidden buttons leave no gap: number 7 takes the top place at 17. The next one follows after
    // the height of the first and 4 pixels, so a button 40 pixels high puts the second at 61.
    EXPECT_EQ(history->y(), 17);
    EXPECT_EQ(drawer->y(), 17 + history->height() + 4);
    // No "End of Day" in the set: Ctrl+9 asks nothing and closes nothing.
    const int before = int(ui::shownMessages().size());
    // The message count is compared before and after the key instead of clearing the list, so a
    // question asked and answered at once would still be noticed.
    press(f, Qt::Key_9, Qt::ControlModifier);
    EXPECT_EQ(int(ui::shownMessages().size()), before);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(PosScreenTest, APaymentOnlyOperatorCannotRingLines)
{
    // Both modal windows come up while openScreen is still running, so the pick and the handler
    // below must be in place before that call.
    pickCustomer(QStringLiteral("Quay Cafe"));
    // The first sale goes straight to the payment screen.
    QString payingFor;
    // The handler is tied to the payment window's object name, so it leaves the customer look-up
    // that comes first alone. It copies the title before closing, since the window may not outlive
    // the close.
    whenModalUp([](QWidget *m) { return m->objectName() == QLatin1String("frmPOSPayment"); },
                [&payingFor](QWidget *m) {
                    payingFor = m->windowTitle();
                    closeModal(m);
                });
    TfrmPOS *f = openScreen(QStringLiteral("Paula Pay"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(payingFor, QStringLiteral("POS Payment (Retail - Sales No:") + f->CurrentSaleNumber + QLatin1Char(')'));
    EXPECT_EQ(saleValue(f, QStringLiteral("BILLINGCUSTOMER")).toString(), QStringLiteral("Quay Cafe"));
    EXPECT_TRUE(f->PaymentOnlyOperator);
    // Messages from the opening are dropped, so the refusal read below can only come from the two
    // keys pressed next.
    ui::clearShownMessages();
    press(f, Qt::Key_F11, Qt::ShiftModifier);
    press(f, Qt::Key_F5);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry you do not have permission to create POS Lines"))
        << f->isActiveWindow() << " " << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    // The refusal must also hold in the database: no line row was written.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSLINES")).toInt(), 0);
}

TEST_F(PosScreenTest, ACodeNotFoundKeepsTheCellAndItsText)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    // Cleared so that the wait below ends on the message for this code and not on an older one.
    ui::clearShownMessages();
    scan(f, QStringLiteral("NOPE"));
    (void)QTest::qWaitFor([] { return !ui::shownMessages().isEmpty(); }, 3000);
    QCoreApplication::processEvents();
    EXPECT_EQ(lastMessageText(), QStringLiteral("The Code entered was not found"));
    // Column 0 is the code cell. A code that is accepted moves the cursor to column 1, so staying
    // here shows that the entry was held back for correction.
    EXPECT_EQ(f->DBViewPOSLines->currentIndex().column(), 0);
    // The rejected text is still in the unsaved row, while the count below shows that none of it
    // reached the table.
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("NOPE"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSLINES")).toInt(), 0);
}

TEST_F(PosScreenTest, AScannedCodeBecomesALineAndScanningModeStartsTheNext)
{
    // The rule is changed before the screen is opened, so the sale starts with scanning mode
    // already on.
    exec(QStringLiteral("update POSRULES set SCANNINGMODE=1"));
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    scan(f, QStringLiteral("BOLT-M8"));
    (void)QTest::qWaitFor([this] { return committed(QStringLiteral("select count(*) from POSLINES")).toInt() == 1; }, 5000);
    // One string checks three columns at once. The quantity was not typed, so 1 is the default,
    // and the column's four decimals make it read 1.0000.
    EXPECT_EQ(committed(QStringLiteral("select LINECODE || '/' || LINEDESCRIPTION || '/' || ORDERQTY from POSLINES"))
                  .toString(),
              QStringLiteral("BOLT-M8/Bolt M8/1.0000"));
    // The next line was appended as the code was taken.
    (void)QTest::qWaitFor([f] { return f->qryDetailLines_->state() == db::DataSetState::Insert; }, 3000);
    EXPECT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    // Two records: the line just saved and the appended row still waiting for its code. The table
    // itself holds one.
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 2);
    // The saved line's code cell is not editable.
    ui::TGridColumn *code = f->DBViewPOSLines->columnByFieldName(QStringLiteral("LINECODE"));
    ui::TGridColumn::CellStyle saved, fresh;
    // cellStyle fills in the style passed to it. It is asked for two rows of the same column: row
    // 0, the saved line, and the row the dataset now stands on, the new one. Being read-only is
    // thus decided per row and not for the whole column.
    code->cellStyle(0, saved);
    code->cellStyle(f->qryDetailLines_->recNo(), fresh);
    EXPECT_TRUE(saved.readOnly);
    EXPECT_FALSE(fresh.readOnly);
}

// The counterpart of the scanning mode test: the same code with the rule left as it is. One record
// instead of two shows that no further line was appended, and the description shows that the item
// was still resolved.
TEST_F(PosScreenTest, WithoutScanningModeTheQuantityIsTypedBeforeTheNextLine)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    scan(f, QStringLiteral("BOLT-M8"));
    // Taken, the code moves on to "Qty"; no line is added yet.
    EXPECT_EQ(f->DBViewPOSLines->currentIndex().column(), 1);
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 1);
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINEDESCRIPTION")).asString(), QStringLiteral("Bolt M8"));
}

TEST_F(PosScreenTest, HeaderRefusalsKeepTheSaleAsStored)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    // A lay-by of the walk-in customer.
    f->cbxSalesMode->setFocus();
    QCoreApplication::processEvents();
    // Each Down moves the list one entry, and Layby is two below Retail. Changing the order of the
    // modes would break this step, which the assert after it would report.
    QTest::keyClick(f->cbxSalesMode, Qt::Key_Down);
    QTest::keyClick(f->cbxSalesMode, Qt::Key_Down);
    QCoreApplication::processEvents();
    // This proves that the entry dataset took the new mode before saving. Without it, a key press
    // that never reached the list would look just like a refused change.
    ASSERT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("SALESMODE")).asString(), QStringLiteral("Layby"));
    ui::clearShownMessages();
    press(f, Qt::Key_F6);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Layby cannot be selected if customer is the default POS customer")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The entry dataset held Layby a moment ago, so Retail here is the value of the stored header:
    // the save was stopped before it wrote.
    EXPECT_EQ(saleValue(f, QStringLiteral("SALESMODE")).toString(), QStringLiteral("Retail"));
}

TEST_F(PosScreenTest, AMembershipNumberOrACustomerNameFindsTheCustomer)
{
    // A membership number and an exact customer name both lead to the customer. The name is
    // case-sensitive, so "quay cafe" finds nobody, and an unknown or blank entry gives an empty
    // string instead of a default customer.
    const struct {
        const char *typed, *customer;
    } cases[] = {{"M-77", "Quay Cafe"}, {"Quay Cafe", "Quay Cafe"}, {"quay cafe", ""}, {"NOBODY", ""}, {"  ", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(pos::CustomerOfMembership(QLatin1String(c.typed)), QLatin1String(c.customer)) << c.typed;
}

TEST_F(PosScreenTest, ANewSaleTakesTheCustomerOfTheMembershipTyped)
{
    exec(QStringLiteral("update POSRULES set CUSTOMERSELECTIONSTYLE='Membership Number'"));
    QString title, label;
    // The handler must be set before openScreen, because the dialog comes up while the first sale
    // is being started and holds up that call until it is answered.
    whenModalUp([](QWidget *m) { return qobject_cast<pos::TfrmSelectMembership *>(m) != nullptr; },
                [&title, &label](QWidget *modal) {
                    // The predicate above has already checked the type with qobject_cast, so the
                    // static_cast is valid here.
                    auto *d = static_cast<pos::TfrmSelectMembership *>(modal);
                    // Title and label are copied before Return is sent: that key ends the dialog,
                    // and the checks run after it has gone.
                    title = d->windowTitle();
                    label = d->lblMembership->text();
                    d->edtMembership->setFocus();
                    QTest::keyClicks(d->edtMembership, QStringLiteral("M-77"));
                    QTest::keyClick(d->edtMembership, Qt::Key_Return);
                });
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(title, QStringLiteral("Membership Number"));
    EXPECT_EQ(label, QStringLiteral("Please enter Membership Number"));
    // M-77 is the number that leads to Quay Cafe in the test before, so the sale takes the
    // customer found instead of the walk-in one.
    EXPECT_EQ(saleValue(f, QStringLiteral("BILLINGCUSTOMER")).toString(), QStringLiteral("Quay Cafe"));
}

TEST_F(PosScreenTest, ClosingAnEmptySaleSignsItOutAndTheStationOut)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    // The number is copied because closing may delete the screen, after which f must not be
    // touched.
    const QString sale = f->CurrentSaleNumber;
    press(f, Qt::Key_S, Qt::AltModifier);
    (void)QTest::qWaitFor([] { return pos::OpenPosScreen() == nullptr || !pos::OpenPosScreen()->isVisible(); }, 3000);
    // Read by the saved number straight from the database, as the screen can no longer be asked.
    // The row of the empty sale stays and is marked instead of being deleted.
    EXPECT_EQ(committed(QStringLiteral("select SALESTATUS from POSHEADER where SALENUMBER=:S"), {{QStringLiteral("S"), sale}})
                  .toString(),
              QStringLiteral("SignOut"));
    EXPECT_EQ(sessions(), 0);
}

TEST_F(PosScreenTest, ASaleWithALineOrTheLockPageRefusesToCloseAndKeepsTheSession)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    scan(f, QStringLiteral("BOLT-M8"));
    // F6 posts the line. The assert below makes sure a stored line exists, because without one the
    // close would sign the sale out, as the previous test shows.
    press(f, Qt::Key_F6);
    ASSERT_EQ(committed(QStringLiteral("select count(*) from POSLINES")).toInt(), 1);
    // QWidget::close returns false when the close event is ignored, so this checks the refusal
    // itself and the next line its effect on the window.
    EXPECT_FALSE(f->close());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(sessions(), 1);
    EXPECT_EQ(saleValue(f, QStringLiteral("SALESTATUS")).toString(), QStringLiteral("Planned"));
    // End of Day with lines: the close is refused, then "Please complete sale".
    ui::clearShownMessages();
    // The action's handler is called directly, so the test does not depend on this operator having
    // the End of Day button or its shortcut.
    f->acEndOfDayExecute();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please complete sale"));

    press(f, Qt::Key_F11);
    EXPECT_EQ(f->pcPOS->currentWidget(), f->tsLock);
    // The sign-out action is enabled by hand, so the refusal that follows cannot be put down to
    // the action being disabled.
    f->acSignOut->setEnabled(true);
    EXPECT_FALSE(f->close());
    EXPECT_EQ(sessions(), 1);
}

// Both answers run through the same steps: Yes leaves the sale OnHold, No leaves it SignOut like
// any other empty sale. Each round opens its own screen and so gets its own sale number.
TEST_F(PosScreenTest, AnEmptyWorkshopSaleAsksWhetherToHoldIt)
{
    for (const auto &[reply, status] : {std::pair{int(ui::mrYes), "OnHold"}, std::pair{int(ui::mrNo), "SignOut"}}) {
        exec(QStringLiteral("update POSSTATIONIDS set DEFAULTSALESMODE='Workshop'"));
        TfrmPOS *f = openScreen();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(saleValue(f, QStringLiteral("SALESMODE")).toString(), QStringLiteral("Workshop"));
        const QString sale = f->CurrentSaleNumber;
        // The reply is registered before close is called, because the question is asked inside
        // that call.
        answer(QStringLiteral("Do you wish to put sale On Hold?"), reply);
        f->close();
        // The screen is removed so that the next round's openScreen starts a new sale instead of
        // meeting the closed one.
        delete pos::OpenPosScreen();
        EXPECT_EQ(committed(QStringLiteral("select SALESTATUS from POSHEADER where SALENUMBER=:S"),
                            {{QStringLiteral("S"), sale}})
                      .toString(),
                  QLatin1String(status));
    }
}

// The same key is pressed twice, first with the sign-in given up and then with it completed.
// Operator, sale row and session row must stay together in both cases: all unchanged, then all
// moved.
TEST_F(PosScreenTest, ChangingTheOperatorMovesTheSaleAndTheSessionOnlyWhenAccepted)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    {
        // The driver works for as long as it lives, so each one has its own block. The first is
        // gone before the second, which does sign in, is set up.
        logintest::DialogDriver cancelled; // closed without a sign-in
        press(f, Qt::Key_R, Qt::AltModifier);
    }
    EXPECT_EQ(f->Operator, QStringLiteral("Sam Counter"));
    EXPECT_EQ(saleValue(f, QStringLiteral("OPERATORNAME")).toString(), QStringLiteral("Sam Counter"));
    EXPECT_EQ(committed(QStringLiteral("select EMPLOYEENAME from POSSESSIONS")).toString(), QStringLiteral("Sam Counter"));
    {
        logintest::DialogDriver accepted(
            [](core::TfrmLogin &d) { logintest::logIn(d, QStringLiteral("Pat Till"), QStringLiteral("1234")); });
        press(f, Qt::Key_R, Qt::AltModifier);
    }
    // Compared without regard to case, so the test does not depend on whether the typed or the
    // stored spelling of the name is kept.
    EXPECT_EQ(f->Operator.compare(QStringLiteral("Pat Till"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(saleValue(f, QStringLiteral("OPERATORNAME")).toString().compare(QStringLiteral("Pat Till"), Qt::CaseInsensitive), 0);
    // Still one session: the existing one changes hands, and no second one is added for the new
    // operator.
    EXPECT_EQ(sessions(), 1);
    EXPECT_EQ(committed(QStringLiteral("select EMPLOYEENAME from POSSESSIONS")).toString().compare(QStringLiteral("Pat Till"), Qt::CaseInsensitive), 0);
    // Price rights are worked out again for the new operator. Pat Till has none, as the price
    // rights test shows.
    EXPECT_FALSE(f->CanChangePrice);
}

TEST_F(PosScreenTest, ARefusedSignInForTheNextSaleClosesTheScreenAndLeavesTheLastSale)
{
    // With this rule a sign-in is asked for before each new sale, which is what brings up the
    // dialog refused further down.
    exec(QStringLiteral("update POSRULES set NEWSALESIGNIN=1"));
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    scan(f, QStringLiteral("BOLT-M8"));
    press(f, Qt::Key_F6);
    const QString sale = f->CurrentSaleNumber;
    // As after a payment: the sale is finished and the next one starts.
    exec(QStringLiteral("update POSHEADER set SALESTATUS='Invoiced' where SALENUMBER=:S"), {{QStringLiteral("S"), sale}});
    {
        logintest::DialogDriver refused;
        // A driver without a callback closes the sign-in dialog unanswered. It must exist before
        // this call, which does not return until the dialog is closed.
        f->StartNewSale(false);
    }
    (void)QTest::qWaitFor([] { return pos::OpenPosScreen() == nullptr || !pos::OpenPosScreen()->isVisible(); }, 3000);
    EXPECT_TRUE(pos::OpenPosScreen() == nullptr || !pos::OpenPosScreen()->isVisible());
    EXPECT_EQ(committed(QStringLiteral("select SALESTATUS from POSHEADER where SALENUMBER=:S"), {{QStringLiteral("S"), sale}})
                  .toString(),
              QStringLiteral("Invoiced"));
    // One header means that the refused sale left no row behind, and the status above shows that
    // the finished sale was not signed out by the closing.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSHEADER")).toInt(), 1);
    EXPECT_EQ(sessions(), 0);
}

// F9 switches between the line grid and the line editor, while F6 saves in place. The page is
// checked after each key, so a save that also switched pages would fail here.
TEST_F(PosScreenTest, F6InTheLineEditorSavesTheLineAndKeepsTheEditorOpen)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    scan(f, QStringLiteral("BOLT-M8"));
    press(f, Qt::Key_F9);
    ASSERT_EQ(f->pcLines->currentWidget(), f->LineEditor);
    // The line is still unsaved when the editor opens, so the row counted below was written by
    // this key press.
    press(f, Qt::Key_F6);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSLINES")).toInt(), 1);
    EXPECT_EQ(f->pcLines->currentWidget(), f->LineEditor);
    press(f, Qt::Key_F9);
    EXPECT_EQ(f->pcLines->currentWidget(), f->gbLineEntry);
}

// The station's devices from the sale screen: the display, on COM3, shows
// the sale's total each time it changes, as the total box shows it; Ctrl+8
// records an opening each time and kicks the drawer on the receipt
// printer's port (both pseudo-terminals mapped through the machine
// settings).
TEST_F(PosScreenTest, TheDisplayFollowsTheTotalAndCtrl8OpensTheDrawer)
{
    posdevicestest::Pty drawer, display;
    // Both pseudo-terminals are needed: without them the port mappings below would have no device
    // to lead to.
    ASSERT_TRUE(drawer.isOpen() && display.isOpen());
    posdevicestest::machine(QStringLiteral("PrinterPorts\\Receipt Printer"), drawer.Slave);
    posdevicestest::machine(QStringLiteral("SerialPorts\\COM3"), display.Slave);
    // The mappings and the station's device settings are written before the screen opens, so the
    // station starts with them.
    exec(QStringLiteral("update POSSTATIONIDS set POSPRINTERNAME = 'Receipt Printer', CASHDRAWERCOMMAND = "
                        "'27,112,0,25,250', USECUSTOMERDISPLAY = 1, CUSTOMERDISPLAYCOMPORT = 3"));
    // A fixed price makes the expected total a known text, 95.00, in the database, in the total
    // box and on the display.
    exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE = 95 where ITEMCODE = 'BOLT-M8'"));
    exec(QStringLiteral("update POSRULES set SCANNINGMODE=1"));
    TfrmPOS *f = openScreen(QStringLiteral("Pat Till"));
    ASSERT_NE(f, nullptr);
    (void)display.read();

    scan(f, QStringLiteral("BOLT-M8"));
    (void)QTest::qWaitFor([this] { return committed(QStringLiteral("select count(*) from POSLINES")).toInt() == 1; }, 5000);
    QCoreApplication::processEvents();
    // One bolt at 95.00, no tax on it.
    ASSERT_EQ(saleValue(f, QStringLiteral("SALETOTALAMOUNT")).toString(), QStringLiteral("95.00"));
    EXPECT_EQ(f->lblTotalValue->text(), QStringLiteral("95.00"));
    // A hex escape runs on for as long as hex digits follow. It ends here because T is not one, so
    // this is the single byte 0x0C and then the text. A text starting with a letter from A to F
    // would be swallowed into the escape.
    EXPECT_EQ(display.read(), QByteArray("\x0cTotal: 95.00"));

    // The conditions check the content as well: an opening recorded for another operator, station
    // or site would not be counted.
    const QString openings = QStringLiteral("select count(*) from POSDRAWEROPENING where OPERATORNAME = 'Pat Till' and "
                                            "STATIONID = '01' and POSSITENAME = 'Head Office'");
    // The row count grows with n, while the port must deliver exactly one kick per press: each
    // read takes what has arrived since the one before.
    for (int n = 1; n <= 2; ++n) {
        press(f, Qt::Key_8, Qt::ControlModifier);
        EXPECT_EQ(committed(openings).toInt(), n);
        EXPECT_EQ(drawer.read(), posdevicestest::kDrawerBytes) << n;
    }
    // The side button is the same action.
    auto *cashDrawer = f->findChild<QAction *>(QStringLiteral("acCashDrawer"));
    ASSERT_NE(cashDrawer, nullptr);
    EXPECT_EQ(cashDrawer->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_8));
    QPushButton *button = f->sideButtons[8];
    EXPECT_EQ(button->text(), QStringLiteral("(Ctrl-8) Cash Drawer"));
    // The click goes through the button instead of the shortcut and must have the same two
    // effects: a third row and one more kick.
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(committed(openings).toInt(), 3);
    EXPECT_EQ(drawer.read(), posdevicestest::kDrawerBytes);
    // The total has not changed since the scan, so three drawer openings must have sent nothing to
    // the display.
    EXPECT_TRUE(display.read().isEmpty());
}

} // namespace

namespace {

// Adds nothing to its base. TEST_F takes the suite name from the class, so the tests below form a
// suite of their own on the same set-up.
class PosCustomerTest : public PosScreenTest {};

TEST_F(PosCustomerTest, ChangingTheCustomerOfASaleWithLinesAsksToRecalculateEachTimeItChanges)
{
    const QString question = QStringLiteral("Would you like to recalculate line prices?");
    // Given once for the whole test: each time the question comes up it is answered No, so the
    // line prices stay as they are.
    answer(question, ui::mrNo);
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    scan(f, QStringLiteral("BOLT-M8"));
    press(f, Qt::Key_F6);
    ASSERT_EQ(committed(QStringLiteral("select count(*) from POSLINES")).toInt(), 1);
    // Counts the messages that equal the question exactly. The list is cleared once below and then
    // grows, so the expected counts run on: 1 after the first change, 2 after the second, and
    // still 2 when the same customer is typed again.
    auto asked = [&] { return int(messageTexts().count(question)); };

    ui::clearShownMessages();
    typeCustomer(f, QStringLiteral("Harbour Marine"));
    EXPECT_EQ(saleValue(f, QStringLiteral("BILLINGCUSTOMER")).toString(), QStringLiteral("Harbour Marine"));
    // The city was not typed, so it shows that the customer's address details were copied into the
    // sale along with the name.
    EXPECT_EQ(saleValue(f, QStringLiteral("BILLINGCITY")).toString(), QStringLiteral("Port"));
    EXPECT_EQ(asked(), 1);
    // Back to the first customer: asked again; the same customer again: not.
    typeCustomer(f, QStringLiteral("CASH"));
    EXPECT_EQ(saleValue(f, QStringLiteral("BILLINGCUSTOMER")).toString(), QStringLiteral("CASH"));
    EXPECT_EQ(asked(), 2);
    typeCustomer(f, QStringLiteral("CASH"));
    EXPECT_EQ(asked(), 2);
}

TEST_F(PosCustomerTest, WithoutThePriceRightCtrlDDoesNothing)
{
    TfrmPOS *f = openScreen(QStringLiteral("Pat Till"));
    ASSERT_NE(f, nullptr);
    // A saved line gives the order discount something to work on, so the missing right is what is
    // left to stop the key.
    scan(f, QStringLiteral("BOLT-M8"));
    press(f, Qt::Key_F6);
    bool dialog = false;
    // The predicate accepts any modal window, so a dialog under an unexpected name would count
    // too. It is closed at once, because it would otherwise hold up the key press and stall the
    // test.
    whenModalUp([](QWidget *) { return true; },
                [&dialog](QWidget *m) {
                    dialog = true;
                    closeModal(m);
                },
                [] {});
    modalWaitMs = 500;
    press(f, Qt::Key_D, Qt::ControlModifier);
    // The pause of 700 ms is longer than the 500 ms set for the watcher, so a dialog that opens a
    // little after the key is still seen before the flag is checked.
    QTest::qWait(700);
    EXPECT_FALSE(dialog);
}

TEST_F(PosCustomerTest, ACustomerNotCreatedInTheMasterIsClearedWithAMessage)
{
    // The customer master can be opened from the sale only once it is registered, so this comes
    // before the sale screen.
    crm::RegisterCrmScreens();
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    press(f, Qt::Key_F9, Qt::ShiftModifier);
    // The keys below are sent straight to this box. The assert shows that Shift+F9 really put the
    // focus there, which leaving the box with Tab depends on.
    ASSERT_EQ(QApplication::focusWidget(), f->edtBillingCustomer);
    // The box already holds the walk-in customer. Selecting its text makes the typed name replace
    // it instead of being added to it.
    f->edtBillingCustomer->selectAll();
    QTest::keyClicks(f->edtBillingCustomer, QStringLiteral("NEWCO"));
    QTest::keyClick(f->edtBillingCustomer, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("This Customer does not exist, do you wish to create it")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    ui::TScreenForm *master = nullptr;
    (void)QTest::qWaitFor(
        [&master] {
            // The master is a top-level window of its own and is found by object name. Visibility
            // is part of the test, so a screen that is built but not yet shown keeps the wait
            // going.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmCustomerMaster") && w->isVisible())
                    master = qobject_cast<ui::TScreenForm *>(w);
            return master != nullptr;
        },
        5000);
    ASSERT_NE(master, nullptr);
    // The user gives up on the new customer.
    ASSERT_NE(master->entryDataSet(), nullptr);
    // Cancelling leaves NEWCO without a record. The check comes first because the master may not
    // be in an editing state at this point.
    if (master->entryDataSet()->isEditing())
        master->entryDataSet()->cancel();
    const QString message = QStringLiteral("Customer has not been created, please select another");
    (void)QTest::qWaitFor([&] { return messageTexts().contains(message); }, 5000);
    EXPECT_TRUE(messageTexts().contains(message));
    // The field and the box are checked separately: the name must be gone from the sale's data as
    // well as from the display.
    EXPECT_TRUE(f->qryMasterEntry_->fieldByName(QStringLiteral("BILLINGCUSTOMER")).asString().isEmpty());
    EXPECT_TRUE(f->edtBillingCustomer->text().isEmpty());
    // The sale screen's own focus (its window comes to the front).
    EXPECT_EQ(f->focusWidget(), f->edtBillingCustomer);
    master->close();
}

TEST_F(PosCustomerTest, PaymentsKeepALaybyALaybyAndAPaidSaleOutOfQuotes)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    // A named customer is needed first, because the walk-in customer is refused a lay-by, as the
    // header refusal test shows.
    typeCustomer(f, QStringLiteral("Harbour Marine"));
    // Steps the mode list by the given number of entries and saves with F6. The mode is therefore
    // judged when the header is saved, with the list already showing the new value.
    auto chooseMode = [&](Qt::Key key, int times) {
        f->cbxSalesMode->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(f->cbxSalesMode, key);
        QCoreApplication::processEvents();
        press(f, Qt::Key_F6);
    };
    chooseMode(Qt::Key_Down, 2);
    ASSERT_EQ(saleValue(f, QStringLiteral("SALESMODE")).toString(), QStringLiteral("Layby"));
    const QVariantMap sale{{QStringLiteral("S"), f->CurrentSaleNumber}};
    // The payment goes straight into the table, so the refusals below must come from looking up
    // the sale's payments and not from something the payment screen left behind.
    exec(QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTAMOUNT) values (:S, 20)"), sale);

    ui::clearShownMessages();
    // Two entries up from Layby is Retail, the way back from the step above, and the payment of 20
    // is what forbids it.
    chooseMode(Qt::Key_Up, 2);
    EXPECT_TRUE(messageTexts().contains(
        QStringLiteral("Sorry you cannot change sales mode from Layby if any payments have been made")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saleValue(f, QStringLiteral("SALESMODE")).toString(), QStringLiteral("Layby"));
    // The refused change stays on the screen until the operator cancels it.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    // Without this the header would still be in edit with the refused mode when the sale style is
    // changed next.
    f->qryMasterEntry_->cancel();

    // A lay-by quote with payments is accepted and holds no stock issues.
    exec(QStringLiteral("insert into POSLINEREQUIREMENTS (SALENUMBER, LINENUMBER, COMPONENTCODE) values (:S, 10, 'BOLT-M8')"),
         sale);
    press(f, Qt::Key_Q, Qt::AltModifier);
    EXPECT_EQ(saleValue(f, QStringLiteral("ORDERSTYLE")).toString(), QStringLiteral("Quote"));
    // The row inserted just before makes this zero meaningful: the change to a quote removed an
    // existing requirement.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSLINEREQUIREMENTS where SALENUMBER=:S"), sale).toInt(), 0);

    // A paid retail sale cannot become a quote.
    press(f, Qt::Key_I, Qt::AltModifier);
    // The mode is changed by SQL because the screen itself refuses to leave Layby while the
    // payment exists.
    exec(QStringLiteral("update POSHEADER set SALESMODE='Retail' where SALENUMBER=:S"), sale);
    // The screen still holds the header as it last read it. Without reading it again it would take
    // the sale for a lay-by, whose quote was accepted above despite the payment.
    f->rereadHeader();
    ui::clearShownMessages();
    press(f, Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(messageTexts().contains(
        QStringLiteral("Sorry you cannot change sales style to Quote if any payments have been made")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(saleValue(f, QStringLiteral("ORDERSTYLE")).toString(), QStringLiteral("Invoice"));
}

// A batch-tracked item: refused without its batch on an invoice, saved on
// a quote; the quote turned into an invoice re-resolves the line, which
// without a batch gets quantity 0, and the sale's requirements are written.
TEST_F(PosCustomerTest, ABatchTrackedLineNeedsItsBatchOnceTheSaleIsAnInvoice)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, BATCHTRACKED) "
                        "values ('GLUE-1', 'Glue', 'EA', 1)"));
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    ui::clearShownMessages();
    scan(f, QStringLiteral("GLUE-1"));
    press(f, Qt::Key_F6);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Please enter a Batch Number")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The refused line stays in edit, so the operator can add the batch without entering the line
    // again.
    EXPECT_TRUE(f->qryDetailLines_->isEditing());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSLINES")).toInt(), 0);

    // As a quote the line saves without its batch.
    f->qryDetailLines_->cancel();
    press(f, Qt::Key_Q, Qt::AltModifier);
    ASSERT_EQ(saleValue(f, QStringLiteral("ORDERSTYLE")).toString(), QStringLiteral("Quote"));
    EXPECT_FALSE(f->acPay->isEnabled());
    // F5 adds a line when the line entry is the active area, so the area is set explicitly after
    // the cancel and the change of style.
    f->setActiveArea(pos::paLineEntry);
    press(f, Qt::Key_F5);
    scan(f, QStringLiteral("GLUE-1"));
    press(f, Qt::Key_F6);
    // The saved quantity of 1 is the starting point for the check after Alt+I, where the same row
    // must read 0. The cast drops the decimals so that both compare as whole numbers.
    ASSERT_EQ(committed(QStringLiteral("select cast(ORDERQTY as integer) from POSLINES")).toInt(), 1)
        << messageTexts().join(QLatin1Char('|')).toStdString();

    // Alt+I: an invoice; the line still has no batch and keeps quantity 0.
    press(f, Qt::Key_I, Qt::AltModifier);
    EXPECT_EQ(saleValue(f, QStringLiteral("ORDERSTYLE")).toString(), QStringLiteral("Invoice"));
    EXPECT_TRUE(f->acPay->isEnabled());
    EXPECT_EQ(committed(QStringLiteral("select cast(ORDERQTY as integer) from POSLINES")).toInt(), 0);
    // Requirements exist once the sale is an invoice: this line has one row although its quantity
    // is 0.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSLINEREQUIREMENTS where SALENUMBER = :S"),
                        {{QStringLiteral("S"), f->CurrentSaleNumber}})
                  .toInt(),
              1);
}

TEST_F(PosCustomerTest, LockAndLoginKeepTheSaleAndF8InTheCustomerPanelDeletesNothing)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    scan(f, QStringLiteral("BOLT-M8"));
    press(f, Qt::Key_F6);
    ASSERT_EQ(committed(QStringLiteral("select count(*) from POSLINES")).toInt(), 1);
    press(f, Qt::Key_F9, Qt::ShiftModifier);
    // What F8 does depends on the active area, so the test first makes sure that the customer
    // panel has it. The stored line is what a wrong delete would take.
    ASSERT_EQ(f->ActiveArea, int(pos::paCustomer));
    press(f, Qt::Key_F8);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSLINES")).toInt(), 1);

    const QString sale = f->CurrentSaleNumber;
    press(f, Qt::Key_F11);
    ASSERT_EQ(f->pcPOS->currentWidget(), f->tsLock);
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    {
        // The driver must exist before the click, because the login dialog runs inside it and the
        // click returns only after the dialog has closed.
        logintest::DialogDriver driver(
            [](core::TfrmLogin &d) { logintest::logIn(d, QStringLiteral("Sam Counter"), QStringLiteral("1234")); });
        f->btnLogin->click();
    }
    EXPECT_EQ(f->pcPOS->currentWidget(), f->tsSale);
    // The number, the line and the single session are the same as before the lock, so the sign-in
    // returned to the running sale instead of starting a new one.
    EXPECT_EQ(f->CurrentSaleNumber, sale);
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 1);
    EXPECT_EQ(sessions(), 1);
}

TEST_F(PosCustomerTest, EndOfDayClosesAnEmptySaleAndOpensTheEndOfDay)
{
    // With this value the End of Day button is shown for the operator. It is written before the
    // screen opens, because the buttons are laid out for the operator who signs in.
    exec(QStringLiteral("update RESOURCEMASTER set POSREALTEDBUTTONSSEC = 256 where RESOURCENAME = 'Sam Counter'"));
    // Kept as a reference: calls to the stubbed routine are recorded in this list, and a copy
    // taken now would stay empty.
    QList<QVariantList> &endOfDay = stubRoutine(QStringLiteral("ShowPOSEndOfDay"));
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->sideButtons[9]->isHidden());
    EXPECT_EQ(f->sideButtons[9]->text(), QStringLiteral("(Ctrl-9) End of Day"));
    const QString sale = f->CurrentSaleNumber;
    answer(QStringLiteral("Point of Sale will close in order to go to End of Day, do you wish to continue?"), ui::mrYes);
    press(f, Qt::Key_9, Qt::ControlModifier);
    (void)QTest::qWaitFor([] { return pos::OpenPosScreen() == nullptr || !pos::OpenPosScreen()->isVisible(); }, 3000);
    // One entry means that the End of Day screen was asked for once. The status below shows that
    // the empty sale was signed out as in an ordinary close.
    EXPECT_EQ(endOfDay.size(), 1);
    EXPECT_EQ(committed(QStringLiteral("select SALESTATUS from POSHEADER where SALENUMBER=:S"), {{QStringLiteral("S"), sale}})
                  .toString(),
              QStringLiteral("SignOut"));
}

TEST_F(PosCustomerTest, F3WhileTypingACodeLooksUpItemsAndTakesThePick)
{
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    QString title;
    // The helper picks a row by its text from the look-up that opens, here an item instead of a
    // customer, and stores the window's title, which tells the two apart.
    pickCustomer(QStringLiteral("BOLT-M8"), &title);
    // The focus may be on the grid or on a widget inside it, and either will do for starting to
    // type.
    QWidget *target = QApplication::focusWidget();
    ASSERT_TRUE(target && (target == f->DBViewPOSLines || f->DBViewPOSLines->isAncestorOf(target)));
    QTest::keyClicks(target, QStringLiteral("B"));
    QCoreApplication::processEvents();
    // The first letter opens the cell's editor, which takes the focus. The focus widget is
    // therefore asked for again, as the remaining letters have to go to the editor and not to the
    // grid.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("OL"));
    press(f, Qt::Key_F3);
    (void)QTest::qWaitFor([f] { return !f->qryDetailLines_->fieldByName(QStringLiteral("LINEDESCRIPTION")).asString().isEmpty(); },
                          5000);
    EXPECT_EQ(title, QStringLiteral("Select an Item Code"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("BOLT-M8"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINEDESCRIPTION")).asString(), QStringLiteral("Bolt M8"));
    // A picked code continues just like a scanned one: the cursor moves on to the quantity in
    // column 1.
    EXPECT_EQ(f->DBViewPOSLines->currentIndex().column(), 1);
}

TEST_F(PosCustomerTest, TheLinesFollowTheSalesDeliveryModeWhenTheOperatorSaysSo)
{
    const QString question = QStringLiteral("Would you like to change delivery mode for lines as well?");
    TfrmPOS *f = openScreen();
    ASSERT_NE(f, nullptr);
    scan(f, QStringLiteral("BOLT-M8"));
    press(f, Qt::Key_F6);
    ASSERT_EQ(committed(QStringLiteral("select DELIVERYMODE from POSLINES")).toString(), QStringLiteral("Counter"));
    // The order matters, as both rounds work on the same sale. With No the header moves one mode
    // on and the line stays at Counter; with Yes the header moves on again and the line follows it
    // to Deliver.
    for (const auto &[reply, lineMode] : {std::pair{int(ui::mrNo), "Counter"}, std::pair{int(ui::mrYes), "Deliver"}}) {
        answer(question, reply);
        // Cleared in each round, so a count of 1 means asked once for this change.
        ui::clearShownMessages();
        press(f, Qt::Key_F9, Qt::ShiftModifier);
        f->cbxDeliveryMode->setFocus();
        QTest::keyClick(f->cbxDeliveryMode, Qt::Key_Down);
        QCoreApplication::processEvents();
        press(f, Qt::Key_F6);
        EXPECT_EQ(int(messageTexts().count(question)), 1);
        EXPECT_EQ(committed(QStringLiteral("select DELIVERYMODE from POSLINES")).toString(), QLatin1String(lineMode));
    }
    // Two steps down from Counter is Deliver, so the header moved in both rounds, including the
    // one where the lines were left alone.
    EXPECT_EQ(saleValue(f, QStringLiteral("DELIVERYMODE")).toString(), QStringLiteral("Deliver"));
}

} // namespace
