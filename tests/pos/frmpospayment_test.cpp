// "POS Payment" as the operator meets it: a sale of the walk-in customer
// handed over, tender lines typed into the grid key by key, the rows read
// back from the database.
#include "../items/itemstest.h"
#include "posdevicestest.h"

#include "core/coresettings.h"
#include "core/frmdberror.h"
#include "platform/db/dataset.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "pos/frmpaymentmethod.h"
#include "pos/frmpospayment.h"

#include <QCheckBox>
#include <QDate>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

using pos::TfrmPOSPayment;

// Sale T1 of 95.00 at "Head Office", station 01, for the walk-in customer
// CASH. Methods: CASH (rounds), EFTPOS, CARD2 (2 % "Fixed Percentage").
class PosPaymentTest : public itemstest::ItemsTest {
protected:
    // Rows go in first and the data sets open last, because a set holds what it read when it
    // opened. A derived fixture or a test that changes T1 by SQL afterwards has to refresh the set
    // itself, as the calls to header->reread() do.
    void SetUp() override
    {
        ItemsTest::SetUp();
        exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('CASH')"));
        // A rules row may already be there. One is inserted just when the table is empty, so the
        // update that follows has a row to work on and no second one appears.
        if (committed(QStringLiteral("select count(*) from POSRULES")).toInt() == 0)
            exec(QStringLiteral("insert into POSRULES (DEFAULTCUSTOMERNAME) values ('CASH')"));
        // Without a where clause this resets whatever rules row exists. The two zero switches and
        // the reprint prompt are the neutral state; the tests on the picker, the zero sale and the
        // double finish each flip one of them before opening the screen.
        exec(QStringLiteral("update POSRULES set DEFAULTCUSTOMERNAME='CASH', DEFAULTPAYMENTMETHOD='CASH', "
                            "SELECTPAYMENTMETHOD=0, NOCHANGEFORZEROSALES=0, NOREPRINTPROMPT=1"));
        // The sequence numbers fix the button positions: 1, 2 and 3 put CASH, EFTPOS and CARD2 on
        // btnPM[0], [1] and [2]. Tests click btnPM[2] for the surcharge method, so a method added
        // here with a lower sequence would shift that index.
        addMethod(QStringLiteral("CASH"), 1, true);
        addMethod(QStringLiteral("EFTPOS"), 2, false);
        addMethod(QStringLiteral("CARD2"), 3, false, QStringLiteral("2"));
        exec(QStringLiteral("insert into POSHEADER (SALENUMBER, SALESTATUS, SALESMODE, ORDERSTYLE, BILLINGCUSTOMER, "
                            "COMPANYSITE, STATIONID, POSPAYMENTSTYLE, SALETOTALAMOUNT) values ('T1', 'Planned', "
                            "'Retail', 'Invoice', 'CASH', 'Head Office', '01', 'Cash Sale', 95)"));
        // Both sets are lent to the payment screen by pay(). The header set keeps the 95.00 it
        // read here until it is reread, which the test with another station's change relies on.
        header = dataSet("select * from POSHEADER where SALENUMBER = 'T1'", "POSHEADER");
        lines = dataSet("select * from POSLINES where SALENUMBER = 'T1' order by LINENUMBER", "POSLINES");
        // Empties the message list so that messageShown() cannot match a text left over from the
        // setup or an earlier test.
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        // The sets were built on the company database and its transactions, so they go before the
        // base fixture takes its own state down. If SetUp stopped early the pointers are still
        // null, and deleting null does nothing.
        delete header;
        delete lines;
        ItemsTest::TearDown();
    }

    void addMethod(const QString &code, int sequence, bool rounds, const QString &percent = QString(),
                   const QString &status = QStringLiteral("Active"), int restricted = 0,
                   const QString &site = QString())
    {
        // The code is stored as the description too, so a button caption reads the same whichever
        // of the two it shows. An empty percent gives style 'None' with a null percentage; "2"
        // gives 'Fixed Percentage' with 2. An empty site is stored as null, not as an empty text.
        exec(QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, METHODDESCRIPTION, AVAILABLEINPOS, ROUNDEDINPOS, "
                            "FINANCECHARGESTYLE, FINANCECHARGEPERCENT, POSSEQUENCE, METHODSTATUS, RESTRICTTOPOSSITE, "
                            "POSSITENAME) values (:C, :C, 1, :R, :S, :P, :Q, :A, :T, :N)"),
             {{QStringLiteral("C"), code},
              {QStringLiteral("R"), rounds ? 1 : 0},
              {QStringLiteral("S"), percent.isEmpty() ? QStringLiteral("None") : QStringLiteral("Fixed Percentage")},
              {QStringLiteral("P"), percent.isEmpty() ? QVariant() : QVariant(percent)},
              {QStringLiteral("Q"), sequence},
              {QStringLiteral("A"), status},
              {QStringLiteral("T"), restricted},
              {QStringLiteral("N"), site.isEmpty() ? QVariant() : QVariant(site)}});
    }

    db::SqlDataSet *dataSet(const char *sql, const char *table)
    {
        // The caller owns the returned set. It is opened before it is handed back, so the rows it
        // should show must already be committed.
        auto *ds = new db::SqlDataSet(&core::companyDatabase());
        ds->setSelectSql(QLatin1String(sql));
        ds->setUpdateTable(QLatin1String(table));
        ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        // Reading and writing run on separate transactions: the select on the company read
        // transaction, the changes on the write one. SYSUNIQUEID is the key by which a changed row
        // is found again.
        ds->setTransaction(core::companyReadTransaction());
        ds->setUpdateTransaction(core::companyWriteTransaction());
        ds->fetchSize = 0;
        ds->open();
        return ds;
    }

    // Opens the screen for the sale; drive runs once it is up and active.
    // The screen is closed afterwards if drive left it open.
    bool pay(std::function<void(TfrmPOSPayment *)> drive, bool payOnly = false)
    {
        // The handler is armed before ShowPOSPayment() is called, since that call does not return
        // until the screen has closed. Everything drive does therefore happens inside the call
        // further down.
        whenModalUp([](QWidget *m) { return qobject_cast<TfrmPOSPayment *>(m) != nullptr; },
                    [drive](QWidget *m) {
                        // The screen can be closed and destroyed while the handler waits or while
                        // drive runs, for example after F12. The guarded pointer turns null then,
                        // and each later use tests it first.
                        QPointer<TfrmPOSPayment> f(static_cast<TfrmPOSPayment *>(m));
                        // Keys sent by press() go to the application's focus widget, which exists
                        // once a window is active. The wait also ends when the screen has gone, so
                        // a vanished screen does not cost the full ten seconds.
                        f->activateWindow();
                        (void)QTest::qWaitFor([f] { return !f || f->isActiveWindow(); }, 10000);
                        if (f)
                            drive(f);
                        // A drive that ended with F12 may have closed the screen already. If it is
                        // still up it must be closed here, or ShowPOSPayment() would go on
                        // waiting.
                        if (f && f->isVisible())
                            f->close();
                    });
        // -1 stands for "no payment offered for application". It survives when the screen does not
        // set the number, which the posting test checks after an invoiced sale.
        int apply = -1;
        const bool finished =
            pos::ShowPOSPayment(apply, header, lines, QStringLiteral("NOPORT"), payOnly, false);
        // Kept in the fixture because the return value is already taken by the finished flag. Each
        // call of pay() overwrites the number of the call before.
        applyNumber = apply;
        return finished;
    }

    // Types into a cell of the payment grid key by key, then Enter.
    static void typeCell(TfrmPOSPayment *f, int row, const QString &field, const QString &text)
    {
        // The cell's editor is fetched as the widget the view holds at that index, so focus,
        // current cell and edit() have to come first. The fatal assertion leaves this helper
        // alone; the drive that called it carries on with its next step.
        ui::TGridDBTableView *view = f->DBViewPayments;
        const QModelIndex at = view->model()->index(row, columnOf(view, field));
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
        ASSERT_NE(editor, nullptr) << field.toStdString();
        // The old text is selected so that the first key replaces it. Otherwise typing 100 over
        // 95.00 would join the two figures.
        editor->selectAll();
        // Events run after each key, so code that reacts to the text sees 1, 10 and 100 in turn,
        // as it does at a keyboard. The display test depends on these intermediate states.
        for (QChar c : text) {
            QTest::keyClicks(editor, QString(c));
            QCoreApplication::processEvents();
        }
        // Return ends the edit, and the event pass after it lets queued work finish before the
        // caller reads a total or the database.
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    static void press(TfrmPOSPayment *f, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key goes to whatever has the focus at this moment, so a test that means the grid or
        // an edit field must focus it first. The form itself is the fallback when nothing has the
        // focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : f;
        QTest::keyClick(target, Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
    }

    QVariant payment(const QString &column, int index = 0)
    {
        // The index counts from 0 while "rows" counts from 1, so index 1 becomes "rows 2 to 2".
        // Ordering by the key makes the position repeatable. The read goes through committed(), so
        // it shows what was stored and not what the grid displays.
        return committed(QStringLiteral("select ") + column +
                             QStringLiteral(" from POSPAYMENTS where SALENUMBER='T1' order by SYSUNIQUEID rows ") +
                             QString::number(index + 1) + QStringLiteral(" to ") + QString::number(index + 1));
    }
    int payments() { return committed(QStringLiteral("select count(*) from POSPAYMENTS where SALENUMBER='T1'")).toInt(); }
    QVariant sale(const QString &column)
    {
        // The column name is joined into the text because a bound parameter can carry a value but
        // not a name.
        return committed(QStringLiteral("select ") + column + QStringLiteral(" from POSHEADER where SALENUMBER='T1'"));
    }
    // Compares the whole text, so a literal in a test has to follow the screen's wording to the
    // letter. A match says the message came up at some point since the list was last cleared, not
    // that it was the latest.
    static bool messageShown(const QString &text)
    {
        for (const ui::MessageRequest &r : ui::shownMessages())
            if (r.text == text)
                return true;
        return false;
    }

    // Created in SetUp, lent to the screen by pay() and deleted in TearDown. The set outlives the
    // screen, so a test can look at what the screen left in it.
    db::SqlDataSet *header = nullptr;
    db::SqlDataSet *lines = nullptr;
    // The number from the last pay(), or -1 when that call set none. The 0 here is just the state
    // before the first call.
    int applyNumber = 0;
};

TEST_F(PosPaymentTest, TenderOf100On95LeavesFiveChangeAndTheFiguresOnTheSale)
{
    QString title, firstAmount, change, remaining, due;
    bool finishEnabled = false;
    int linesAtOpen = 0;
    // Screen values are copied out while the screen lives, and the checks follow once pay() has
    // returned, when the widgets may be gone.
    pay([&](TfrmPOSPayment *f) {
        title = f->windowTitle();
        // Counted before anything is typed: the screen has already put in one CASH line for the
        // full 95.00, from the default method in the rules. Row 0 is therefore there for
        // typeCell().
        linesAtOpen = payments();
        firstAmount = payment(QStringLiteral("PAYMENTAMOUNT")).toString();
        typeCell(f, 0, QStringLiteral("PAYMENTAMOUNT"), QStringLiteral("100"));
        change = f->edtChange->text();
        remaining = f->edtRemaining->text();
        due = f->edtDue->text();
        finishEnabled = f->acPrint->isEnabled();
    });
    EXPECT_EQ(title, QStringLiteral("POS Payment (Retail - Sales No:T1)"));
    EXPECT_EQ(linesAtOpen, 1);
    EXPECT_EQ(firstAmount, QStringLiteral("95.00"));
    EXPECT_EQ(payment(QStringLiteral("PAYMENTMETHOD")).toString(), QStringLiteral("CASH"));
    EXPECT_EQ(payment(QStringLiteral("PAYMENTAMOUNT")).toString(), QStringLiteral("100.00"));
    EXPECT_EQ(payment(QStringLiteral("RECEIPTPRINTED")).toInt(), 0);
    EXPECT_EQ(change, QStringLiteral("5.00"));
    // What remains keeps its sign: 95.00 due less 100.00 received is -5.00, while the change shows
    // the same figure as a positive 5.00.
    EXPECT_EQ(remaining, QStringLiteral("-5.00"));
    EXPECT_EQ(due, QStringLiteral("95.00"));
    EXPECT_TRUE(finishEnabled);
    // The header's figures are stored when the screen closes.
    EXPECT_EQ(sale(QStringLiteral("SALEDUEAMOUNT")).toString(), QStringLiteral("95.00"));
    EXPECT_EQ(sale(QStringLiteral("SALERECEIVEDAMOUNT")).toString(), QStringLiteral("100.00"));
    EXPECT_EQ(sale(QStringLiteral("SALECHANGEAMOUNT")).toString(), QStringLiteral("5.00"));
    EXPECT_EQ(sale(QStringLiteral("SALEREMAININGAMOUNT")).toString(), QStringLiteral("-5.00"));
}

TEST_F(PosPaymentTest, ShortTenderKeepsTheFinishDisabledUntilADueIsCovered)
{
    // Both flags start at the opposite of the expected result, so the test fails if drive never
    // runs.
    bool shortEnabled = true, coveredEnabled = false;
    QString remaining;
    pay([&](TfrmPOSPayment *f) {
        // 50 against 95.00 leaves 45.00 owed, and the finish must be off at that point. F5 then
        // adds the 45.00 line that covers it.
        typeCell(f, 0, QStringLiteral("PAYMENTAMOUNT"), QStringLiteral("50"));
        shortEnabled = f->acPrint->isEnabled();
        remaining = f->edtRemaining->text();
        // F5: a second line takes what is still owed.
        press(f, Qt::Key_F5);
        coveredEnabled = f->acPrint->isEnabled();
    });
    EXPECT_FALSE(shortEnabled);
    EXPECT_EQ(remaining, QStringLiteral("45.00"));
    EXPECT_TRUE(coveredEnabled);
    EXPECT_EQ(payments(), 2);
    EXPECT_EQ(payment(QStringLiteral("PAYMENTAMOUNT"), 1).toString(), QStringLiteral("45.00"));
}

TEST_F(PosPaymentTest, ASurchargeMethodPutsItsPercentOnTheLineAndTakesItOffAgain)
{
    // A round 100 makes the 2 % surcharge exactly 2.00. The header set was opened with 95.00,
    // hence the reread before the screen is shown.
    exec(QStringLiteral("update POSHEADER set SALETOTALAMOUNT = 100 where SALENUMBER='T1'"));
    header->reread();
    QString dueOnCard, dueBack;
    QString amountOnCard, chargeOnCard;
    pay([&](TfrmPOSPayment *f) {
        f->btnPM[2]->click(); // CARD2
        QCoreApplication::processEvents();
        // Read straight after the click, before the method is typed back. The charge is part of
        // the line and of the due: 100.00 plus 2.00 gives 102.00 in both.
        amountOnCard = payment(QStringLiteral("PAYMENTAMOUNT")).toString();
        chargeOnCard = payment(QStringLiteral("CHARGEAMOUNT")).toString();
        dueOnCard = f->edtDue->text();
        // Going back to a method without a percentage has to work from the uncharged amount:
        // 102.00 returns to 100.00 and the charge to 0.00.
        typeCell(f, 0, QStringLiteral("PAYMENTMETHOD"), QStringLiteral("cash"));
        dueBack = f->edtDue->text();
    });
    EXPECT_EQ(amountOnCard, QStringLiteral("102.00"));
    EXPECT_EQ(chargeOnCard, QStringLiteral("2.00"));
    EXPECT_EQ(dueOnCard, QStringLiteral("102.00"));
    // Typed in lower case, stored as the method is spelt.
    EXPECT_EQ(payment(QStringLiteral("PAYMENTMETHOD")).toString(), QStringLiteral("CASH"));
    EXPECT_EQ(payment(QStringLiteral("PAYMENTAMOUNT")).toString(), QStringLiteral("100.00"));
    EXPECT_EQ(payment(QStringLiteral("CHARGEAMOUNT")).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(dueBack, QStringLiteral("100.00"));
}

TEST_F(PosPaymentTest, AnUnknownMethodTypedIsRefused)
{
    bool refused = false;
    QString kept;
    pay([&](TfrmPOSPayment *f) {
        typeCell(f, 0, QStringLiteral("PAYMENTMETHOD"), QStringLiteral("NOPE"));
        QCoreApplication::processEvents();
        refused = messageShown(QStringLiteral("Sorry - This Payment Method does not exist"));
        // Reads the data set's field and not the cell: the cell still holds NOPE, but the refusal
        // must have kept it out of the record.
        kept = f->qryPOSPayments->fieldByName(QStringLiteral("PAYMENTMETHOD")).value().toString();
        // The refused text stays in the cell until it is mended.
        if (auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
            editor->setText(QStringLiteral("CASH"));
    });
    EXPECT_TRUE(refused);
    EXPECT_EQ(kept, QStringLiteral("CASH"));
    EXPECT_EQ(payment(QStringLiteral("PAYMENTMETHOD")).toString(), QStringLiteral("CASH"));
}

// Thirteen methods offered at the site: twelve buttons by sequence; a
// method of another site and an inactive one of this site are not offered.
TEST_F(PosPaymentTest, TwelveButtonsOfTheMethodsOfferedAtTheSite)
{
    // M04 gets sequence 96 and M12 gets 88, so the sequence runs against both the code order and
    // the order of insertion. A list sorted by either of those would fail the caption check.
    for (int i = 4; i <= 12; ++i)
        addMethod(QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')), 100 - i, false);
    // Sequence 0 would put this method and OLDCARD ahead of CASH, so one wrongly offered would
    // show on the first buttons and not slip past the twelfth.
    addMethod(QStringLiteral("OTHERSITE"), 0, false, QString(), QStringLiteral("Active"), 1, QStringLiteral("Branch"));
    addMethod(QStringLiteral("OLDCARD"), 0, false, QString(), QStringLiteral("InActive"), 1,
              QStringLiteral("Head Office"));
    addMethod(QStringLiteral("HERE"), 0, false, QString(), QStringLiteral("Active"), 1, QStringLiteral("Head Office"));
    QStringList captions;
    QList<bool> visible;
    QStringList offered;
    pay([&](TfrmPOSPayment *f) {
        // isHidden() tells whether the button itself was hidden, whatever the state of the window
        // around it.
        for (QPushButton *b : f->btnPM) {
            captions << b->text();
            visible << !b->isHidden();
        }
        for (const pos::PosPaymentMethod &m : f->OfferedMethods)
            offered << m.code;
        // The thirteenth is still taken when typed.
        typeCell(f, 0, QStringLiteral("PAYMENTMETHOD"), QStringLiteral("m04"));
    });
    // Typed as m04 and stored as M04, so typed entry draws on the full offered list and not on the
    // twelve buttons.
    EXPECT_EQ(payment(QStringLiteral("PAYMENTMETHOD")).toString(), QStringLiteral("M04"));
    // HERE (0), CASH (1), EFTPOS (2), CARD2 (3), then M12 (88) … M05 (95);
    // M04 (96) is the thirteenth.
    EXPECT_EQ(captions, (QStringList{"HERE", "CASH", "EFTPOS", "CARD2", "M12", "M11", "M10", "M09", "M08", "M07",
                                     "M06", "M05"}));
    EXPECT_EQ(visible, QList<bool>(12, true));
    // Three methods from SetUp, nine from M04 to M12 and HERE make thirteen.
    EXPECT_EQ(offered.size(), 13);
    EXPECT_FALSE(offered.contains("OTHERSITE"));
    EXPECT_FALSE(offered.contains("OLDCARD"));
    EXPECT_TRUE(offered.contains("M04"));
}

TEST_F(PosPaymentTest, UnusedButtonsStayHidden)
{
    // SetUp adds three methods, so three buttons may show and the others have to be hidden.
    int shown = 0;
    pay([&](TfrmPOSPayment *f) {
        for (QPushButton *b : f->btnPM)
            shown += b->isHidden() ? 0 : 1;
    });
    EXPECT_EQ(shown, 3);
}

TEST_F(PosPaymentTest, OnAccountDeletesTheLinesAndAllowsTheFinish)
{
    exec(QStringLiteral("update CUSTOMERMASTER set CREDITTERM = '30 Days' where CUSTOMER='CASH'"));
    exec(QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDAYS, TERMDAYSFROM) values ('30 Days', 30, 'Invoice Date')"));
    bool enabledBefore = true, enabledAfter = false, referenceShown = false;
    int linesBefore = 0;
    pay([&](TfrmPOSPayment *f) {
        // 40 of 95.00 is too little, so the finish is off beforehand. Its being on afterwards can
        // then be put down to the change of style.
        typeCell(f, 0, QStringLiteral("PAYMENTAMOUNT"), QStringLiteral("40"));
        linesBefore = payments();
        enabledBefore = f->acPrint->isEnabled();
        f->cbxPaymentStyle->setFocus();
        f->cbxPaymentStyle->setCurrentIndex(1);
        // Changing the index in code does not make a combo box emit activated(), which Qt keeps
        // for a choice by the user. The signal is sent by hand so that the screen's handler for
        // the operator's choice runs.
        emit f->cbxPaymentStyle->activated(1);
        QCoreApplication::processEvents();
        enabledAfter = f->acPrint->isEnabled();
        referenceShown = !f->edtPurchaseReference->isHidden();
    });
    EXPECT_EQ(linesBefore, 1);
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledAfter);
    EXPECT_TRUE(referenceShown);
    // The typed 40.00 line is gone from the table, so the finish is allowed with nothing tendered
    // at all.
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(sale(QStringLiteral("POSPAYMENTSTYLE")).toString(), QStringLiteral("On Account"));
}

TEST_F(PosPaymentTest, APostedLineIsNeitherDeletedNorChanged)
{
    // RECEIPTPRINTED = 1 marks the line as posted. It is in the table before the screen opens, as
    // a payment from an earlier finish would be.
    exec(QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTDATE, PAYMENTMETHOD, PAYMENTAMOUNT, "
                        "RECEIPTPRINTED) values ('T1', current_date, 'CASH', 20, 1)"));
    bool styleEnabled = true;
    pay([&](TfrmPOSPayment *f) {
        styleEnabled = f->cbxPaymentStyle->isEnabled();
        // Puts the posted line under the cursor, so that F8 and the CARD2 button are both aimed at
        // it.
        f->qryPOSPayments->first();
        f->DBViewPayments->setFocus();
        press(f, Qt::Key_F8);
        f->btnPM[2]->click();
        QCoreApplication::processEvents();
    });
    EXPECT_TRUE(messageShown(QStringLiteral("This payment has been posted - enter a reversing payment")));
    // Switching the style would delete the lines, as the on-account test shows, so with a posted
    // line the choice is locked.
    EXPECT_FALSE(styleEnabled);
    // The posted 20.00 stays as it was; the new line took the 75.00 still owed.
    EXPECT_EQ(payments(), 2);
    EXPECT_EQ(payment(QStringLiteral("PAYMENTMETHOD")).toString(), QStringLiteral("CASH"));
    EXPECT_EQ(payment(QStringLiteral("PAYMENTAMOUNT")).toString(), QStringLiteral("20.00"));
    // 95.00 less the posted 20.00. The CARD2 click put no surcharge on this line either; with 2 %
    // it would read 76.50.
    EXPECT_EQ(payment(QStringLiteral("PAYMENTAMOUNT"), 1).toString(), QStringLiteral("75.00"));
}

TEST_F(PosPaymentTest, AZeroSaleWithChangeIsRefusedUnderTheRule)
{
    exec(QStringLiteral("update POSRULES set NOCHANGEFORZEROSALES=1"));
    exec(QStringLiteral("update POSHEADER set SALETOTALAMOUNT = 0 where SALENUMBER='T1'"));
    header->reread();
    // Starts at -1 because 0 is the expected count and would pass unread.
    int linesAtOpen = -1;
    bool stillOpen = false;
    pay([&](TfrmPOSPayment *f) {
        linesAtOpen = payments();
        // Nothing is owed on a zero sale, so no line was put in at opening and F5 has to add one.
        // Typing 5 against a due of 0.00 makes the whole tender change.
        press(f, Qt::Key_F5);
        typeCell(f, 0, QStringLiteral("PAYMENTAMOUNT"), QStringLiteral("5"));
        press(f, Qt::Key_F12);
        stillOpen = f->isVisible();
    });
    EXPECT_EQ(linesAtOpen, 0);
    EXPECT_TRUE(messageShown(QStringLiteral("A Change amount is not allowed for a Zero Value Sale")));
    // The operator can still correct the tender, so this refusal leaves the screen up, unlike a
    // total changed elsewhere, which closes it.
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(sale(QStringLiteral("SALESTATUS")).toString(), QStringLiteral("Planned"));
}

TEST_F(PosPaymentTest, ATotalChangedByAnotherStationClosesTheScreenUnposted)
{
    bool open = true;
    const bool finished = pay([&](TfrmPOSPayment *f) {
        // Changed while the screen is open and without a reread, so the header set still says
        // 95.00 when F12 compares. A difference of 0.03 is enough to stop the finish.
        exec(QStringLiteral("update POSHEADER set SALETOTALAMOUNT = 95.03 where SALENUMBER='T1'"));
        press(f, Qt::Key_F12);
        open = f->isVisible();
    });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(open);
    EXPECT_TRUE(messageShown(QStringLiteral(
        "Another user has changed this order please it will be refreshed, please run payment screem again")));
    EXPECT_EQ(sale(QStringLiteral("SALESTATUS")).toString(), QStringLiteral("Planned"));
    EXPECT_TRUE(sale(QStringLiteral("INVOICENUMBER")).isNull());
    // The CASH line from the opening stays in the table but unposted.
    EXPECT_EQ(payment(QStringLiteral("RECEIPTPRINTED")).toInt(), 0);
}

TEST_F(PosPaymentTest, AnInvoicedSaleIsNotFinishedAgain)
{
    bool open = false;
    pay([&](TfrmPOSPayment *f) {
        // Stands for an invoice made elsewhere while this screen is up. F12 has to notice it in
        // the database, as the header set is not reread here.
        exec(QStringLiteral("update POSHEADER set INVOICENUMBER = 'INV9' where SALENUMBER='T1'"));
        press(f, Qt::Key_F12);
        open = f->isVisible();
    });
    EXPECT_TRUE(messageShown(QStringLiteral("Sorry this POS order is already Invoiced")));
    EXPECT_TRUE(open);
    EXPECT_EQ(payment(QStringLiteral("RECEIPTPRINTED")).toInt(), 0);
}

// The display's COM3 mapped to the far end of a pseudo-terminal through the
// machine settings, as a workstation maps its real port.
void mapAs(const posdevicestest::Pty &Terminal, const QString &Port)
{
    // The value is named after the port and holds the path of the terminal's slave end. It must be
    // written before pay(), because the display is already written to while the screen opens.
    settings::writeValue(settings::Hive::LocalMachine,
                         settings::productKey() + QStringLiteral("\\SerialPorts\\") + Port, Terminal.Slave);
}

// The pole display on COM3, the far end of a pseudo-terminal: cleared
// (byte 12) before every amount; the amount due while nothing is over,
// then the change.
TEST_F(PosPaymentTest, TheCustomerDisplayShowsTheDueThenTheChange)
{
    // Declared ahead of pay() so that both ends of the terminal stay open for as long as the
    // screen may write.
    posdevicestest::Pty display;
    ASSERT_TRUE(display.isOpen());
    mapAs(display, QStringLiteral("COM3"));
    // Station 01 is the one on the sale's header, and port number 3 has to agree with the COM3
    // mapped just before.
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, USECUSTOMERDISPLAY, CUSTOMERDISPLAYCOMPORT) "
                        "values ('01', 'Head Office', 1, 3)"));
    QByteArray atOpen, afterTender;
    pay([&](TfrmPOSPayment *f) {
        atOpen = display.read();
        typeCell(f, 0, QStringLiteral("PAYMENTAMOUNT"), QStringLiteral("100"));
        afterTender = display.read();
    });
    ASSERT_FALSE(atOpen.isEmpty());
    EXPECT_TRUE(atOpen.endsWith(QByteArray("\x0c") + "Total: 95.00")) << atOpen.toStdString();
    // The control byte is a literal of its own because a hex escape takes in all hex digits that
    // follow: written in one piece, the C of Change would become part of it. Only the end of the
    // output is compared, since typing the tender may write earlier amounts too.
    EXPECT_TRUE(afterTender.endsWith(QByteArray("\x0c") + "Change: 5.00")) << afterTender.toStdString();
    // The tender typed must not appear as a total. The figure shown is the sale's due, then the
    // change.
    EXPECT_FALSE(afterTender.contains("Total: 100")) << afterTender.toStdString();
}

TEST_F(PosPaymentTest, WithoutTheDisplayNothingIsWritten)
{
    posdevicestest::Pty display;
    ASSERT_TRUE(display.isOpen());
    // The port is mapped just as in the test before, so the silence comes from USECUSTOMERDISPLAY
    // = 0 and not from a port that cannot be reached.
    mapAs(display, QStringLiteral("COM3"));
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, USECUSTOMERDISPLAY, CUSTOMERDISPLAYCOMPORT) "
                        "values ('01', 'Head Office', 0, 3)"));
    pay([&](TfrmPOSPayment *f) { typeCell(f, 0, QStringLiteral("PAYMENTAMOUNT"), QStringLiteral("100")); });
    EXPECT_TRUE(display.read().isEmpty());
}

// Harbour Marine pays in 30 days and must give an order reference; PO-7
// is on one of its sales orders already.
TEST_F(PosPaymentTest, AnOrderReferenceOnAccountMustBeGivenAndNew)
{
    exec(QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDAYS, TERMDAYSFROM) values ('30 Days', 30, 'Invoice Date')"));
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CREDITTERM, PURCHASEORDERMANDATORY) values "
                        "('Harbour Marine', '30 Days', 1)"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, PURCHASEREFERENCE) values ('SO-1', "
                        "'Harbour Marine', 'PO-7')"));
    // The sale is on account before the screen opens, so the reference field shows at once and no
    // payment line is put in.
    exec(QStringLiteral("update POSHEADER set BILLINGCUSTOMER='Harbour Marine', POSPAYMENTSTYLE='On Account' "
                        "where SALENUMBER='T1'"));
    header->reread();
    struct Case {
        const char *reference, *message;
        bool staysOpen;
    };
    // A missing reference closes the screen, while one already in use keeps it open for another
    // try. The second case is typed in lower case against the stored PO-7, so the comparison must
    // ignore case.
    for (const Case &c : {Case{"", "Purchase Order is Required", false},
                          Case{"po-7", "Sorry this Purchase Order exists", true}}) {
        // Cleared on each pass, so a message from the first case cannot satisfy the second.
        ui::clearShownMessages();
        bool open = false, selected = false, shown = false;
        pay([&](TfrmPOSPayment *f) {
            shown = !f->edtPurchaseReference->isHidden();
            f->edtPurchaseReference->setFocus();
            // For the empty reference this loop types nothing, and F12 meets a blank field.
            for (QChar ch : QString::fromLatin1(c.reference)) {
                QTest::keyClicks(f->edtPurchaseReference, QString(ch));
                QCoreApplication::processEvents();
            }
            press(f, Qt::Key_F12);
            open = f->isVisible();
            selected = f->edtPurchaseReference->selectedText() == QLatin1String(c.reference);
        });
        EXPECT_TRUE(shown) << c.reference;
        EXPECT_TRUE(messageShown(QLatin1String(c.message))) << c.reference;
        EXPECT_EQ(open, c.staysOpen) << c.reference;
        // With an empty reference the selected text is trivially equal, so the selection says
        // something just in the case that stays open. There the whole rejected text must be
        // selected, ready to be typed over.
        if (c.staysOpen) {
            EXPECT_TRUE(selected) << c.reference;
        }
        EXPECT_EQ(sale(QStringLiteral("SALESTATUS")).toString(), QStringLiteral("Planned")) << c.reference;
        EXPECT_EQ(payments(), 0) << c.reference;
    }
}

// The change may be kept on the account only where there is an account to
// keep it on, and never through the online accounting link.
TEST_F(PosPaymentTest, TheApplyChangeBoxFollowsTheCustomerAndTheAccountingLink)
{
    exec(QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDAYS, TERMDAYSFROM) values ('30 Days', 30, 'Invoice Date')"));
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CREDITTERM) values ('Harbour Marine', '30 Days')"));
    // The setting is shared beyond this test, so its value is kept here and put back after the
    // loop.
    const QString link = core::coreSettings().AccLinkOutputStyle;
    struct Case {
        const char *customer;
        bool payOnly;
        const char *accountingLink;
        bool shown;
    };
    // The walk-in customer has no account, so the box is hidden unless the sale is payment only.
    // Harbour Marine has credit terms and gets the box, until the online link takes it away again.
    for (const Case &c : {Case{"CASH", false, "", false}, Case{"CASH", true, "", true},
                          Case{"Harbour Marine", false, "", true},
                          Case{"Harbour Marine", false, "Quickbooks Online", false}}) {
        // The flag is set back to 0 on each pass, because the payment-only case leaves it at 1 and
        // the next case expects 0.
        exec(QStringLiteral("update POSHEADER set BILLINGCUSTOMER = :C, APPLYCHANGETOACCOUNT = 0 where SALENUMBER='T1'"),
             {{QStringLiteral("C"), QLatin1String(c.customer)}});
        header->reread();
        // Set before the screen opens, since the box is examined as soon as it is up.
        core::coreSettings().AccLinkOutputStyle = QLatin1String(c.accountingLink);
        bool shown = false;
        pay([&](TfrmPOSPayment *f) { shown = !f->chkApplyChange->isHidden(); }, c.payOnly);
        EXPECT_EQ(shown, c.shown) << c.customer << " " << c.payOnly << " " << c.accountingLink;
        // A payment-only sale keeps its change on the account.
        EXPECT_EQ(sale(QStringLiteral("APPLYCHANGETOACCOUNT")).toInt(), c.payOnly ? 1 : 0) << c.customer;
    }
    core::coreSettings().AccLinkOutputStyle = link;
}

// F3 on the method column: the pick list of the site's methods.
TEST_F(PosPaymentTest, TheLookupSetsTheLinesMethod)
{
    QString pickedListTitle;
    pay([&](TfrmPOSPayment *f) {
        // Armed from inside drive, before F3 is pressed: the lookup is a second modal window over
        // the payment screen, and the key press may not return until it has closed.
        whenModalUp([](QWidget *m) { return qobject_cast<common::TfrmqryLookup *>(m) != nullptr; },
                    [&](QWidget *m) {
                        auto *lookup = static_cast<common::TfrmqryLookup *>(m);
                        pickedListTitle = lookup->windowTitle();
                        // The list may be up before its rows are, so up to five seconds are
                        // allowed for the first one.
                        ui::TGridDBTableView *view = lookup->DBView;
                        (void)QTest::qWaitFor([view] { return view->dataModel()->rowCount() > 0; }, 5000);
                        // Every cell is searched, so the test does not depend on which column
                        // shows the method or where the row stands.
                        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                            for (int c = 0; c < int(view->columns().size()); ++c)
                                if (view->dataModel()->text(r, c) == QStringLiteral("EFTPOS")) {
                                    // The focused row is the one taken when the lookup closes by
                                    // its button, so it is set before the click.
                                    view->setFocusedRow(r);
                                    lookup->btnClose->click();
                                    return;
                                }
                        // When the row is missing the lookup is still dismissed, after the failure
                        // is noted, so that the run goes on instead of waiting on an open window.
                        ADD_FAILURE() << "no row holds EFTPOS";
                        lookup->reject();
                    });
        f->DBViewPayments->setFocus();
        press(f, Qt::Key_F3);
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Payment Method"));
    EXPECT_EQ(payment(QStringLiteral("PAYMENTMETHOD")).toString(), QStringLiteral("EFTPOS"));
    // EFTPOS has no percentage, so the amount stays at the 95.00 the line had under CASH.
    EXPECT_EQ(payment(QStringLiteral("PAYMENTAMOUNT")).toString(), QStringLiteral("95.00"));
}

// With the rules asking for it, the first line's method is chosen on the
// picker: CARD2 owes 95.00 plus 2 %, 96.90.
TEST_F(PosPaymentTest, ThePickerChoosesTheNewLinesMethod)
{
    exec(QStringLiteral("update POSRULES set SELECTPAYMENTMETHOD=1"));
    QString pickerTitle;
    // Armed before pay(), because the picker comes up while the first line is being made, before
    // drive has its turn. Two handlers then wait at once, and each recognises its window by type.
    whenModalUp([](QWidget *m) { return qobject_cast<pos::TfrmPaymentMethod *>(m) != nullptr; },
                [&](QWidget *m) {
                    pickerTitle = m->windowTitle();
                    // The search also returns buttons that are hidden, hence the test for
                    // visibility before the click.
                    for (QPushButton *b : m->findChildren<QPushButton *>())
                        if (b->text() == QStringLiteral("CARD2") && b->isVisible()) {
                            b->click();
                            return;
                        }
                    ADD_FAILURE() << "no CARD2 button";
                    // Closes the picker when the button is missing; left open, it would keep the
                    // payment screen from going on.
                    closeModal(m);
                });
    QString due;
    pay([&](TfrmPOSPayment *f) { due = f->edtDue->text(); });
    EXPECT_EQ(pickerTitle, QStringLiteral("Payment Method"));
    EXPECT_EQ(payment(QStringLiteral("PAYMENTMETHOD")).toString(), QStringLiteral("CARD2"));
    EXPECT_EQ(payment(QStringLiteral("PAYMENTAMOUNT")).toString(), QStringLiteral("96.90"));
    EXPECT_EQ(payment(QStringLiteral("CHARGEAMOUNT")).toString(), QStringLiteral("1.90"));
    EXPECT_EQ(due, QStringLiteral("96.90"));
}

// The sale as the till rings it: one fitting line of 95.00 (82.61 and
// 12.39 tax), paid through the real posting.
class PosPaymentPostingTest : public PosPaymentTest {
protected:
    void SetUp() override
    {
        // The base fixture creates the sale T1 and opens the sets. What follows reworks that sale,
        // so it cannot come earlier.
        PosPaymentTest::SetUp();
        // The rate agrees with the line below: 15 % of 82.61 is 12.39 to the cent, and together
        // they make 95.00.
        exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"));
        if (committed(QStringLiteral("select count(*) from SYSTEMMASTER")).toInt() == 0)
            exec(QStringLiteral("insert into SYSTEMMASTER (DEFAULTTAXCODE) values ('GST')"));
        else
            exec(QStringLiteral("update SYSTEMMASTER set DEFAULTTAXCODE='GST'"));
        exec(QStringLiteral("update POSRULES set CASHPAYMENTMETHOD='CASH'"));
        // The header's 95 from the base fixture is taken back to 0 before the line goes in. The
        // tests still expect 95.00 to pay, so that total has to come from the line.
        exec(QStringLiteral("update POSHEADER set SALETOTALAMOUNT = 0, SALEDATE = current_date where SALENUMBER='T1'"));
        exec(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                            "LINEUNIT, ORDERQTY, REMAININGQTY, ORDERUNITPRICE, CUSTOMERUNITPRICE, ORDERUNITTAX, "
                            "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE, TAXCODE) values ('T1', 10, "
                            "'Descriptor Code', 'FIT', 'Fitting', 'EA', 1, 0, 82.61, 82.61, 12.39, 82.61, 12.39, "
                            "95.00, 'GST')"));
        header->reread();
        // The set was opened while the sale had no lines, so it is empty until the select runs
        // again.
        lines->reopen();
    }
    int customerPayments()
    {
        // Customer payments carry no sale number column in this query; the reference text is what
        // ties them to T1.
        return committed(QStringLiteral("select count(*) from CUSTOMERPAYMENTS where REFERENCE = 'POS Sale No: T1'"))
            .toInt();
    }
    // A part payment of 45.00 leaves the sale on hold without an invoice:
    // one customer payment, offered for application afterwards.
    void payPartAndExpectHeld(const char *Mode, const char *Style, bool PayOnly, const char *Title)
    {
        exec(QStringLiteral("update POSHEADER set SALESMODE = :M, ORDERSTYLE = :S where SALENUMBER='T1'"),
             {{QStringLiteral("M"), QLatin1String(Mode)}, {QStringLiteral("S"), QLatin1String(Style)}});
        header->reread();
        QString title;
        const bool finished = pay(
            [&](TfrmPOSPayment *f) {
                title = f->windowTitle();
                // 45 of 95.00 leaves 50.00 owed. The plain retail sale in the short tender test
                // cannot be finished in that state, but the lay-by and the order paid ahead can.
                typeCell(f, 0, QStringLiteral("PAYMENTAMOUNT"), QStringLiteral("45"));
                press(f, Qt::Key_F12);
            },
            PayOnly);
        EXPECT_EQ(title, QLatin1String(Title));
        EXPECT_TRUE(finished);
        EXPECT_EQ(sale(QStringLiteral("SALESTATUS")).toString(), QStringLiteral("OnHold"));
        // Turned into a string first, so that both a null and an empty invoice number pass.
        EXPECT_TRUE(sale(QStringLiteral("INVOICENUMBER")).toString().isEmpty());
        EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESINVOICEGROUPING where ORDERNUMBER = 'T1'")).toInt(),
                  0);
        EXPECT_EQ(customerPayments(), 1);
        // The payment is posted although the sale is not invoiced, so the line must be marked or
        // it could be posted again with the next part payment.
        EXPECT_EQ(payment(QStringLiteral("RECEIPTPRINTED")).toInt(), 1);
        // The caller of the screen gets the number of the very customer payment that was made for
        // the 45.00.
        EXPECT_EQ(applyNumber, customerPayment(QStringLiteral("PAYMENTNUMBER"), QStringLiteral("45")).toInt());
    }
    QVariant customerPayment(const QString &column, const QString &amount)
    {
        // The amount is the search key, so it should occur once for the sale. Change paid out is
        // stored as a negative, and "-5" finds it.
        return committed(QStringLiteral("select ") + column +
                             QStringLiteral(" from CUSTOMERPAYMENTS where REFERENCE = 'POS Sale No: T1' and "
                                            "PAYMENTAMOUNT = ") + amount);
    }
};

TEST_F(PosPaymentPostingTest, F12PostsTheSaleAndClosesTheScreen)
{
    bool open = true;
    const bool finished = pay([&](TfrmPOSPayment *f) {
        typeCell(f, 0, QStringLiteral("PAYMENTAMOUNT"), QStringLiteral("100"));
        press(f, Qt::Key_F12);
        open = f->isVisible();
    });
    EXPECT_TRUE(finished);
    EXPECT_FALSE(open);
    // Read once and kept, as it serves both as proof that an invoice exists and as the key for its
    // balance.
    const QString invoice = sale(QStringLiteral("INVOICENUMBER")).toString();
    EXPECT_FALSE(invoice.isEmpty());
    EXPECT_EQ(sale(QStringLiteral("SALESTATUS")).toString(), QStringLiteral("Invoiced"));
    EXPECT_EQ(payment(QStringLiteral("RECEIPTPRINTED")).toInt(), 1);
    // The tender and the change paid out; nothing left on the account.
    EXPECT_EQ(customerPayments(), 2);
    EXPECT_EQ(customerPayment(QStringLiteral("APPLYTOACCOUNT"), QStringLiteral("100")).toInt(), 0);
    EXPECT_EQ(customerPayment(QStringLiteral("APPLYTOACCOUNT"), QStringLiteral("-5")).toInt(), 2);
    EXPECT_EQ(committed(QStringLiteral("select BALANCEDUE from SALESINVOICEHEADER where INVOICENUMBER = :I"),
                        {{QStringLiteral("I"), invoice}})
                  .toDouble(),
              0.0);
    // An invoice, not a payment to apply.
    EXPECT_EQ(applyNumber, -1);
}

// A lay-by that still owes, and an order paid for ahead.
TEST_F(PosPaymentPostingTest, ALaybyStillOwingIsHeldWithoutAnInvoice)
{
    // Not payment only: here the mode Layby is what allows the sale to be held. The order in the
    // next test keeps the mode Retail and is opened as payment only.
    payPartAndExpectHeld("Layby", "Invoice", false, "POS Payment (Layby - Sales No:T1)");
}

TEST_F(PosPaymentPostingTest, AnOrderPaidAheadIsHeldWithoutAnInvoice)
{
    payPartAndExpectHeld("Retail", "Order", true, "POS Payment (Retail - Sales No:T1)");
}

// The second tender is dated before the invoicing cut-off, so its customer
// payment is refused by the database: nothing of the finish remains and the
// sale is as it was, on screen too.
TEST_F(PosPaymentPostingTest, AFailedPostingLeavesNothingAndTheSaleAsItWas)
{
    // The cut-off lies ten days back. A tender of today is after it and one of thirty days ago is
    // before it, so the first can go through and the second cannot.
    exec(QStringLiteral("insert into FINANCIALCUTOFFS (CUSTINVOICINGDATE) values (:D)"),
         {{QStringLiteral("D"), QDate::currentDate().addDays(-10)}});
    // Inserted first so that it is the earlier line. The two amounts, 50 and 45, cover the 95.00
    // exactly; with less the finish would be off and F12 would not reach the posting.
    exec(QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTDATE, PAYMENTMETHOD, PAYMENTAMOUNT) values "
                        "('T1', current_date, 'CASH', 50)"));
    exec(QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTDATE, PAYMENTMETHOD, PAYMENTAMOUNT) values "
                        "('T1', :D, 'CASH', 45)"),
         {{QStringLiteral("D"), QDate::currentDate().addDays(-30)}});
    bool open = true;
    const bool finished = pay([&](TfrmPOSPayment *f) {
        press(f, Qt::Key_F12);
        open = f->isVisible();
    });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(open);
    // The database's refusal reached the operator.
    EXPECT_FALSE(core::shownDBErrors().isEmpty() && ui::shownMessages().isEmpty());
    EXPECT_EQ(sale(QStringLiteral("SALESTATUS")).toString(), QStringLiteral("Planned"));
    // No reread comes before this check, so it sees the value the screen itself left in the shared
    // set after the failure.
    EXPECT_EQ(header->fieldByName(QStringLiteral("SALESTATUS")).value().toString(), QStringLiteral("Planned"));
    EXPECT_TRUE(sale(QStringLiteral("INVOICENUMBER")).toString().isEmpty());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESINVOICEHEADER")).toInt(), 0);
    // Not even the first tender, which was acceptable by its date, may leave a customer payment
    // behind.
    EXPECT_EQ(customerPayments(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from POSPAYMENTS where RECEIPTPRINTED = 1")).toInt(), 0);
    // Both tenders are still there and unmarked, so the sale can be paid again once the date is
    // put right.
    EXPECT_EQ(payments(), 2);
}

// A second F12 while the first finish still runs (here: while it asks
// whether the invoice printed) does not post again.
TEST_F(PosPaymentPostingTest, F12WhileAFinishRunsPostsOnce)
{
    // Turns on the print question that the base fixture switches off, because the answer to it is
    // the moment at which the second finish is tried.
    exec(QStringLiteral("update POSRULES set NOREPRINTPROMPT=0"));
    int questions = 0;
    // Null until drive stores the screen, so a question that came earlier would trigger nothing.
    QPointer<TfrmPOSPayment> screen;
    // The answerer is called while the first finish waits for its reply, so the action triggered
    // inside it runs in the middle of that finish.
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        if (r.text == QStringLiteral("Did the Invoice print correctly?")) {
            // The second finish is triggered on the first question alone. If it did get through,
            // its own question would raise the count to 2 and fail the test, without starting a
            // third.
            if (++questions == 1 && screen)
                screen->acPrint->trigger();
            return int(ui::mrYes);
        }
        // Other messages get their default button, so they do not hold up the finish.
        return ui::modalResultOf(r.defaultButton);
    });
    pay([&](TfrmPOSPayment *f) {
        screen = f;
        typeCell(f, 0, QStringLiteral("PAYMENTAMOUNT"), QStringLiteral("100"));
        press(f, Qt::Key_F12);
    });
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESINVOICEGROUPING where ORDERNUMBER = 'T1'")).toInt(), 1);
    // One posting makes two customer payments, the tender of 100.00 and the change of -5.00. A
    // second posting would show up as more than two.
    EXPECT_EQ(customerPayments(), 2);
}

} // namespace
