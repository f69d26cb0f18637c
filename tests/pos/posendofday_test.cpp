// "POS End of Day" at station 01 of Head Office: the station's open end of
// day made when there is none and shown with its lines, the counts of the
// opening float and closing balance through the calculator, the blind
// count, the report buttons by the user's rights, the interim and final
// reports, the removal, and the saving of a line's comment.
#include "posscreentest.h"

#include "core/actionhandlers.h"
#include "core/maindm.h"
#include "core/standins.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "pos/frmposendofday.h"
#include "pos/frmpospaymentcalculator.h"

#include <QLabel>
#include <QPushButton>

namespace {

using pos::TfrmPOSEndofDay;
using pos::TfrmPOSPaymentCalculator;

// Drives the end-of-day screen as a user would, from the main menu action through its grid,
// calculator and buttons, and checks each result twice: on the screen and as committed in the
// database. The set-up seeds two payment methods, of which CASH alone has denominations to count,
// and swaps the report runner for a recorder. A test that needs takings seeds them before it opens
// the screen, because the end of day takes them in when it is made. The helpers find grid rows by
// method or denomination name, so tests need no row numbers.
class PosEndOfDayTest : public postest::PosScreenTest {
protected:
    void SetUp() override
    {
        PosScreenTest::SetUp();
        pos::RegisterPOSEndOfDay();
        // The counted balances show the format's currency symbol in front.
        core::run().RunFormatSettings.currencyString = QStringLiteral("$");
        // POSSEQUENCE gives the grid order the tests expect, CASH before EFTPOS. Naming CASH as
        // the cash method matters to the figures: change, drop and pay-out are expected on that
        // line, while EFTPOS keeps its plain 50.00.
        rows({QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, METHODDESCRIPTION, AVAILABLEINPOS, POSSEQUENCE) "
                             "values ('CASH', 'Cash', 1, 1)"),
              QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, METHODDESCRIPTION, AVAILABLEINPOS, POSSEQUENCE) "
                             "values ('EFTPOS', 'Card', 1, 2)"),
              QStringLiteral("update POSRULES set CASHPAYMENTMETHOD = 'CASH'")});
        // Entered out of the order of their values.
        for (const auto &[name, value] : {std::pair{"Twenty", "20.00"}, std::pair{"Fifty", "50.00"},
                                          std::pair{"Five", "5.00"}, std::pair{"Fifty Cents", "0.50"}})
            exec(QStringLiteral("insert into PAYMENTMETHODDENOMS (METHODCODE, DENOMINATIONNAME, DENOMINATIONVALUE) "
                                "values ('CASH', :N, :V)"),
                 {{QStringLiteral("N"), QLatin1String(name)}, {QStringLiteral("V"), QLatin1String(value)}});
        // Reports are recorded in runs instead of being produced, so a test can check how many
        // were asked for and with which arguments.
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &args) { runs << args; };
    }

    // A test that stopped early can leave the screen open. It has to go before the base class
    // takes down what it stands on.
    void TearDown() override
    {
        if (TfrmPOSEndofDay *f = pos::frmPOSEndofDay()) {
            // Closing with a comment pending asks whether to save. Answering No to every question
            // lets the close go through whatever state the test left behind.
            ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
            f->close();
            // The pointer is fetched again because the close may already have cleared it, and
            // deleting a null pointer does nothing.
            delete pos::frmPOSEndofDay();
        }
        PosScreenTest::TearDown();
    }

    void rows(const QStringList &statements)
    {
        for (const QString &sql : statements)
            exec(sql);
    }

    // The station's day: CASH 100.00 tendered on a sale of 95.00 (5.00
    // change), EFTPOS 50.00 on a sale of 50.00, a void, a cash drop of
    // 100.00 and a pay-out of 10.00.
    void stationsDay()
    {
        // The payment on D1 is the 100.00 handed over, not the 95.00 sold, so the 5.00 change has
        // to come off again: payments are 100.00 - 5.00 + 50.00 = 145.00, the same as the sales.
        // D3 has no payment and must count as a no-sale only.
        rows({QStringLiteral("insert into POSHEADER (SALENUMBER, COMPANYSITE, STATIONID, SALESTATUS, SALETOTALAMOUNT, "
                             "SALECHANGEAMOUNT, OPERATORNAME) values ('D1', 'Head Office', '01', 'Invoiced', 95.00, "
                             "5.00, 'Sam Counter')"),
              QStringLiteral("insert into POSHEADER (SALENUMBER, COMPANYSITE, STATIONID, SALESTATUS, SALETOTALAMOUNT, "
                             "OPERATORNAME) values ('D2', 'Head Office', '01', 'Invoiced', 50.00, 'Sam Counter')"),
              QStringLiteral("insert into POSHEADER (SALENUMBER, COMPANYSITE, STATIONID, SALESTATUS, SALETOTALAMOUNT, "
                             "OPERATORNAME) values ('D3', 'Head Office', '01', 'NoSale', 0, 'Sam Counter')"),
              QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTMETHOD, PAYMENTAMOUNT, RECEIPTPRINTED, "
                             "STATIONID) values ('D1', 'CASH', 100.00, 1, '01')"),
              QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTMETHOD, PAYMENTAMOUNT, RECEIPTPRINTED, "
                             "STATIONID) values ('D2', 'EFTPOS', 50.00, 1, '01')"),
              QStringLiteral("insert into POSCASHINANDOUT (COMPANYSITE, STATIONID, OPERATORNAME, CASHTRANSACTIONTYPE, "
                             "CASHAMOUNT) values ('Head Office', '01', 'Sam Counter', 'Cash Drop (Out)', 100.00)"),
              QStringLiteral("insert into POSCASHINANDOUT (COMPANYSITE, STATIONID, OPERATORNAME, CASHTRANSACTIONTYPE, "
                             "CASHAMOUNT) values ('Head Office', '01', 'Sam Counter', 'Pay (Out)', 10.00)")});
    }

    // "POS End of Day" from the main menu.
    TfrmPOSEndofDay *openEndOfDay()
    {
        ui::TAction *action = core::dmModule()->MainActions->find(QStringLiteral("acPOSEndofDay"));
        EXPECT_NE(action, nullptr);
        // EXPECT_NE only records the failure and goes on, so the null action still has to be
        // caught here before it is used.
        if (!action)
            return nullptr;
        action->execute();
        TfrmPOSEndofDay *f = pos::frmPOSEndofDay();
        if (f)
            activate(f);
        return f;
    }

    // The position is taken in columns(), not visibleColumns(), and serves both the data model and
    // the indexes of the view's own model.
    static int columnOf(ui::TGridView *view, const QString &field)
    {
        return int(view->columns().indexOf(view->columnByFieldName(field)));
    }
    // Returns the first row whose displayed method matches, or -1 when the method has no line.
    // count() checks for -1; cell() passes the row straight on, so its method must have a line.
    static int lineOf(TfrmPOSEndofDay *f, const QString &method)
    {
        for (int r = 0; r < f->DBViewLines->dataModel()->rowCount(); ++r)
            if (f->DBViewLines->dataModel()->text(r, columnOf(f->DBViewLines, "POSPAYMENTMETHOD")) == method)
                return r;
        return -1;
    }
    // Gives the text as the grid shows it, currency symbol included, where line() gives the stored
    // value. Comparing both shows that the screen was refreshed after a change.
    static QString cell(TfrmPOSEndofDay *f, const QString &method, const QString &field)
    {
        return f->DBViewLines->dataModel()->text(lineOf(f, method), columnOf(f->DBViewLines, field));
    }

    // The count button of the method's opening float or closing balance;
    // drive runs on the calculator once it is up.
    void count(TfrmPOSEndofDay *f, const QString &method, bool closing,
               std::function<void(TfrmPOSPaymentCalculator *)> drive)
    {
        const int row = lineOf(f, method);
        // A failed ASSERT leaves only this helper, not the test that called it, so the caller's
        // later checks still run and may fail as a consequence.
        ASSERT_GE(row, 0) << method.toStdString();
        bool done = false;
        // Armed before the button is clicked: a modal calculator can hold the click until it
        // closes, so code placed after the click could come too late to drive it.
        whenModalUp([](QWidget *m) { return qobject_cast<TfrmPOSPaymentCalculator *>(m) != nullptr; },
                    [drive, &done](QWidget *m) {
                        // drive usually clicks OK or Cancel, after which the dialog may be
                        // destroyed. The QPointer turns null by itself in that case, so each later
                        // step tests it first.
                        QPointer<TfrmPOSPaymentCalculator> c(static_cast<TfrmPOSPaymentCalculator *>(m));
                        c->activateWindow();
                        (void)QTest::qWaitFor([c] { return !c || c->isActiveWindow(); }, 10000);
                        if (c)
                            drive(c);
                        // If drive left the calculator open it is cancelled here, since otherwise
                        // the modal dialog would stay up and block the rest of the test.
                        if (c && c->isVisible())
                            c->reject();
                        done = true;
                    });
        const QString field = closing ? QStringLiteral("POSCLOSINGBALANCE") : QStringLiteral("POSOPENINGBALANCE");
        const QModelIndex at = f->DBViewLines->model()->index(row, columnOf(f->DBViewLines, field));
        // The count button is the cell's in-place editor, so the cell has to be made current and
        // put into edit mode before indexWidget() can return it.
        f->DBViewLines->setFocus();
        f->DBViewLines->setCurrentIndex(at);
        f->DBViewLines->edit(at);
        auto *button = qobject_cast<ui::TButtonEdit *>(f->DBViewLines->indexWidget(at));
        ASSERT_NE(button, nullptr) << "the cell has no count button";
        EXPECT_TRUE(button->isReadOnly()) << "a balance is counted, never typed";
        button->clickButton(0);
        // The callback writes to done in this stack frame, so the helper waits here, for up to 20
        // seconds, before it returns. This also makes it sound for drive to capture the caller's
        // locals by reference.
        ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 20000));
        // Events still queued when the calculator closed get a chance to run before the caller
        // reads the line, the header or the grid.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    // In the calculator: the quantity of the named denomination.
    static void quantity(TfrmPOSPaymentCalculator *c, const QString &denomination, const QString &qty)
    {
        ui::TGridDBTableView *view = c->DBViewCalc;
        // Rows are searched by name because the calculator sorts them by value, not in the order
        // they were inserted.
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            if (view->dataModel()->text(r, columnOf(view, "DENOMINATIONNAME")) == denomination) {
                postest::typeGridCell(view, r, QStringLiteral("DENOMINATIONQTY"), qty);
                return;
            }
        // This failure does not stop the test, so the callback in count() still runs to its end,
        // closes the calculator and sets done.
        ADD_FAILURE() << "no denomination " << denomination.toStdString();
    }
    // The texts come in row order, so the result can check the sorting as well as the contents.
    static QStringList column(ui::TGridDBTableView *view, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            out << view->dataModel()->text(r, columnOf(view, field));
        return out;
    }

    // Reads one field of one line from committed data, so a change the screen has not yet
    // committed does not show. The field name is put into the text because SQL cannot bind a
    // column name; the values are bound.
    QVariant line(int eod, const QString &method, const QString &field)
    {
        return committed(QStringLiteral("select %1 from POSEODLINES where POSEODNUMBER = :N and POSPAYMENTMETHOD = :M")
                             .arg(field),
                         {{QStringLiteral("N"), eod}, {QStringLiteral("M"), method}});
    }
    QVariant header(int eod, const QString &field)
    {
        return committed(QStringLiteral("select %1 from POSEODHEADER where POSEODNUMBER = :N").arg(field),
                         {{QStringLiteral("N"), eod}});
    }
    // Counts table rows and is unrelated to the count() above that works the calculator; the
    // argument types choose between them. The default condition "1 = 1" keeps the where clause
    // valid when the whole table is counted.
    int count(const QString &table, const QString &where = QStringLiteral("1 = 1"))
    {
        return committed(QStringLiteral("select count(*) from %1 where %2").arg(table, where)).toInt();
    }
    // Builds the expected text from the symbol in force, so "60.00" becomes "$60.00" under the
    // set-up's format.
    static QString money(const char *amount)
    {
        return core::run().RunFormatSettings.currencyString + QLatin1String(amount);
    }

    QList<core::OutputRunArgs> runs;
};

// The day of the station is taken in when the screen first opens; the
// float counted as 4 x 50.00 and the closing balance as 180.00 give the
// cash line its till of 185.00 (200.00 + 100.00 - 5.00 change - 100.00
// drop - 10.00 pay-out), an office balance of 100.00 and a variance of
// -5.00; the header shows the day's sales.
TEST_F(PosEndOfDayTest, TheCountsGiveTheTillItsBalancesAndTheHeaderItsFigures)
{
    stationsDay();
    TfrmPOSEndofDay *f = openEndOfDay();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("POS End of Day"));
    ASSERT_EQ(count(QStringLiteral("POSEODHEADER")), 1);
    const int eod = f->endOfDayNumber();
    EXPECT_EQ(header(eod, "POSEODSTATUS").toString(), QStringLiteral("Open"));
    EXPECT_EQ(f->edtSiteName->text(), QStringLiteral("Head Office"));
    EXPECT_EQ(f->edtStationID->text(), QStringLiteral("01"));
    QStringList captions;
    for (ui::TGridColumn *c : f->DBViewLines->visibleColumns())
        captions << c->caption();
    EXPECT_EQ(captions, (QStringList{"Payment Method", "Opening Float", "Till Balance", "Office Balance",
                                     "Closing Balance", "Variance", "Comments"}));
    EXPECT_EQ(column(f->DBViewLines, QStringLiteral("POSPAYMENTMETHOD")), (QStringList{"CASH", "EFTPOS"}));

    // Filled inside the callbacks and mostly checked after count() returns, when the calculator's
    // widgets may no longer exist.
    QStringList denominations, finalTotal;
    QString rowTotalAtOnce, footerAtOnce, footerCaption;
    count(f, QStringLiteral("CASH"), false, [&](TfrmPOSPaymentCalculator *c) {
        EXPECT_EQ(c->windowTitle(), QStringLiteral("POS Payment Calculator"));
        denominations = column(c->DBViewCalc, QStringLiteral("DENOMINATIONNAME"));
        quantity(c, QStringLiteral("Fifty"), QStringLiteral("4"));
        c->btnOK->click();
    });
    EXPECT_EQ(denominations, (QStringList{"Fifty Cents", "Five", "Twenty", "Fifty"})) << "by ascending value";
    EXPECT_EQ(line(eod, "CASH", "POSOPENINGBALANCE").toString(), QStringLiteral("200.00"));
    EXPECT_EQ(line(eod, "CASH", "POSTILLBALANCE").toString(), QStringLiteral("185.00"));

    // The closing count is 3 x 20.00 + 2 x 50.00 + 4 x 5.00 = 180.00. The footer is read after the
    // first quantity and again after the last, to show that it follows each entry and not just the
    // OK.
    count(f, QStringLiteral("CASH"), true, [&](TfrmPOSPaymentCalculator *c) {
        footerCaption = c->lblTotalCaption->text();
        quantity(c, QStringLiteral("Twenty"), QStringLiteral("3"));
        // Stored at once: its value comes back from the database.
        rowTotalAtOnce = column(c->DBViewCalc, QStringLiteral("CALCULATEDVALUE")).value(2);
        footerAtOnce = c->lblTotal->text();
        quantity(c, QStringLiteral("Fifty"), QStringLiteral("2"));
        quantity(c, QStringLiteral("Five"), QStringLiteral("4"));
        finalTotal << c->lblTotal->text();
        c->btnOK->click();
    });
    EXPECT_EQ(footerCaption, QStringLiteral("Total"));
    // The value was taken from row 2, which is Twenty once the four are sorted: Fifty Cents 0,
    // Five 1, Twenty 2, Fifty 3.
    EXPECT_EQ(rowTotalAtOnce, money("60.00"));
    EXPECT_EQ(footerAtOnce, money("60.00"));
    EXPECT_EQ(finalTotal, QStringList{money("180.00")});
    EXPECT_EQ(committed(QStringLiteral("select CALCULATEDVALUE from POSEODPAYMENTCALC where POSEODNUMBER = :N and "
                                       "OPENINGORCLOSING = 'Closing' and DENOMINATIONNAME = 'Twenty'"),
                        {{QStringLiteral("N"), eod}})
                  .toString(),
              QStringLiteral("60.00"));

    // The variance is closing less till, 180.00 - 185.00 = -5.00. The office balance matches the
    // 100.00 drop alone; the 10.00 pay-out lowers the till but does not appear there.
    const struct {
        const char *method, *field, *stored;
    } figures[] = {
        {"CASH", "POSOPENINGBALANCE", "200.00"}, {"CASH", "POSTILLBALANCE", "185.00"},
        {"CASH", "POSOFFICEBALANCE", "100.00"},  {"CASH", "POSCLOSINGBALANCE", "180.00"},
        {"CASH", "POSCLOSINGVARIANCE", "-5.00"}, {"EFTPOS", "POSTILLBALANCE", "50.00"},
    };
    for (const auto &fig : figures)
        EXPECT_EQ(line(eod, fig.method, fig.field).toString(), QLatin1String(fig.stored))
            << fig.method << " " << fig.field;
    // The line on the screen is the one stored, the counted balances with
    // the currency symbol in front.
    EXPECT_EQ(cell(f, "CASH", "POSOPENINGBALANCE"), money("200.00"));
    EXPECT_EQ(cell(f, "CASH", "POSCLOSINGBALANCE"), money("180.00"));
    EXPECT_TRUE(cell(f, "CASH", "POSTILLBALANCE").contains(QLatin1String("185.00")));
    // "5.00" matches with or without a minus sign, so this leaves the display format open; the
    // sign itself is checked on the stored value above.
    EXPECT_TRUE(cell(f, "CASH", "POSCLOSINGVARIANCE").contains(QLatin1String("5.00")));
    // The header read again after the count.
    EXPECT_EQ(f->edtNumberOfSales->text(), QStringLiteral("2"));
    EXPECT_EQ(f->edtNumberOfNoSales->text(), QStringLiteral("1"));
    // Sales are 95.00 + 50.00 = 145.00 and the average is over two sales, 72.50, so the no-sale
    // must not be divided in. The till is 185.00 + 50.00 = 235.00 over both lines, while the
    // closing balance is the cash count alone.
    for (const auto &[edit, amount] : {std::pair{f->edtTotalSales, "145.00"}, std::pair{f->edtAverageSale, "72.50"},
                                       std::pair{f->edtTotalPayments, "145.00"},
                                       std::pair{f->edtOpeningBalance, "200.00"},
                                       std::pair{f->edtClosingBalance, "180.00"},
                                       std::pair{f->edtTillBalance, "235.00"}})
        EXPECT_TRUE(edit->text().contains(QLatin1String(amount))) << edit->objectName().toStdString() << " "
                                                                  << edit->text().toStdString();
    EXPECT_EQ(header(eod, "POSEODCLOSINGBALANCE").toString(), QStringLiteral("180.00"));
}

// Cancel leaves the line as it was, quantities typed or not; OK with no
// rows to count (a method without denominations) sets the balance to 0.
TEST_F(PosEndOfDayTest, CalculatorCancelLeavesTheLineAndOkWithNoRowsSetsZero)
{
    TfrmPOSEndofDay *f = openEndOfDay();
    ASSERT_NE(f, nullptr);
    const int eod = f->endOfDayNumber();
    // The condition names only the end of day, so both lines get 12.34, a value no count here
    // produces. Any change to it is therefore visible.
    exec(QStringLiteral("update POSEODLINES set POSOPENINGBALANCE = 12.34 where POSEODNUMBER = :N"),
         {{QStringLiteral("N"), eod}});
    // The update went past the screen's own query, which has to be read again before the
    // calculator works on the line.
    f->qryDetailLines_->reopen();

    const struct {
        const char *method;
        bool ok;
        const char *opening;
    } cases[] = {{"CASH", false, "12.34"}, {"EFTPOS", false, "12.34"}, {"EFTPOS", true, "0.00"}};
    // The cases share one end of day and run in order: EFTPOS must be cancelled while it still
    // holds 12.34, because the OK that follows overwrites it with 0.00.
    for (const auto &c : cases) {
        // Starts at -1 so that a callback that never ran cannot pass for a calculator with no
        // rows.
        int rows = -1;
        QString total;
        count(f, QLatin1String(c.method), false, [&](TfrmPOSPaymentCalculator *calc) {
            rows = calc->DBViewCalc->dataModel()->rowCount();
            // For CASH, 2 x 5.00 = 10.00 is typed before Cancel, so the unchanged 12.34 shows that
            // typed quantities do not reach the line.
            if (rows > 0)
                quantity(calc, QStringLiteral("Five"), QStringLiteral("2"));
            total = calc->lblTotal->text();
            (c.ok ? calc->btnOK : calc->btnCancel)->click();
        });
        EXPECT_EQ(rows, QLatin1String(c.method) == QLatin1String("CASH") ? 4 : 0) << c.method;
        if (rows == 0) {
            EXPECT_EQ(total, money("0.00"));
        }
        EXPECT_EQ(line(eod, QLatin1String(c.method), "POSOPENINGBALANCE").toString(), QLatin1String(c.opening))
            << c.method << (c.ok ? " OK" : " Cancel");
        // Neither way out of the calculator may leave the line in edit mode, or the screen would
        // have a change pending.
        EXPECT_FALSE(f->qryDetailLines_->isEditing());
    }
}

// The blind count keeps the till, office and variance from the operator in
// the grid and in the footer; the report buttons follow the output rights.
TEST_F(PosEndOfDayTest, BlindCountAndTheReportButtonsFollowTheUser)
{
    // The administrator gets both reports with no rights listed. For the others an entry ending in
    // [0] shows its button, one ending in [1] does not, and an entry for another output, such as
    // Sales Order, affects neither.
    const struct {
        bool administrator, blind;
        const char *outputRights;
        bool xShown, zShown;
    } users[] = {
        {true, false, "", true, true},
        {false, true, "\"POS X-Report[0]\",Sales Order[0]", true, false},
        {false, false, "\"POS Z-Report[0]\"", false, true},
        {false, false, "POS Z-Report[1]", false, false},
    };
    for (const auto &u : users) {
        // Every round changes the same ADMIN row, so the administrator case comes from the flag
        // passed to signIn(), not from the user name. The row is written before signing in and
        // opening the screen, so both meet the new values.
        exec(QStringLiteral("update USERMASTER set POSBLINDEOD = :B, SECREP = :R where USERNAME = 'ADMIN'"),
             {{QStringLiteral("B"), u.blind ? 1 : 0}, {QStringLiteral("R"), QLatin1String(u.outputRights)}});
        signIn(QStringLiteral("ADMIN"), u.administrator);
        TfrmPOSEndofDay *f = openEndOfDay();
        ASSERT_NE(f, nullptr);
        QStringList captions;
        for (ui::TGridColumn *c : f->DBViewLines->visibleColumns())
            captions << c->caption();
        const QStringList expected = u.blind
            ? QStringList{"Payment Method", "Opening Float", "Closing Balance", "Comments"}
            : QStringList{"Payment Method", "Opening Float", "Till Balance", "Office Balance", "Closing Balance",
                          "Variance", "Comments"};
        EXPECT_EQ(captions, expected) << u.outputRights;
        EXPECT_EQ(f->DBViewLines->columnByFieldName(QStringLiteral("POSTILLBALANCE"))->hiddenInCustomization, u.blind);
        for (QWidget *w : {static_cast<QWidget *>(f->edtTillBalance), static_cast<QWidget *>(f->edtOfficeBalance),
                           static_cast<QWidget *>(f->edtVariance)})
            EXPECT_EQ(w->isVisible(), !u.blind) << w->objectName().toStdString();
        EXPECT_EQ(f->findChild<QLabel *>(QStringLiteral("lblTillBalance"))->isVisible(), !u.blind);
        // The opening balance is visible in every round, which shows that the hidden fields above
        // are hidden by the blind count and not because the whole footer is out of sight.
        EXPECT_TRUE(f->edtOpeningBalance->isVisible());
        EXPECT_EQ(f->btnXReport->isVisible(), u.xShown) << u.outputRights;
        EXPECT_EQ(f->btnZReport->isVisible(), u.zShown) << u.outputRights;
        f->close();
    }
    EXPECT_EQ(count(QStringLiteral("POSEODHEADER")), 1) << "every opening found the same open end of day";
}

// The interim report runs as often as asked and leaves the day open, which
// keeps "Point of Sale" shut; the final report asks first, closes the day,
// runs and closes the screen, and "Point of Sale" opens again. The next
// opening makes a new end of day that takes nothing of the closed one.
TEST_F(PosEndOfDayTest, XReportKeepsTheDayOpenZReportClosesItAndTheNextDayStartsAfresh)
{
    stationsDay();
    // Kept as a reference so that calls made later in the test show up in it: the list must be
    // empty while the day is open and hold one entry after it is closed.
    QList<QVariantList> &posOpened = stubRoutine(QStringLiteral("ShowPOS"));
    TfrmPOSEndofDay *f = openEndOfDay();
    ASSERT_NE(f, nullptr);
    const int eod = f->endOfDayNumber();
    // Opened again: the same window in front, no second end of day.
    EXPECT_EQ(openEndOfDay(), f);
    EXPECT_EQ(count(QStringLiteral("POSEODHEADER")), 1);

    f->btnXReport->click();
    f->btnXReport->click();
    ASSERT_EQ(runs.size(), 2);
    for (const core::OutputRunArgs &run : runs) {
        EXPECT_EQ(run.OutputName, QStringLiteral("POS X-Report"));
        EXPECT_EQ(run.OutputType, 0);
        // The end-of-day number is passed within literal double quotes: number 7 would give
        // "SCREENPARAM;7", quotes included.
        EXPECT_EQ(run.ConditionValues, QStringLiteral("\"SCREENPARAM;%1\"").arg(eod));
        EXPECT_EQ(run.DeviceIndex, 0);
        EXPECT_EQ(run.PrinterName, QStringLiteral("Default"));
    }
    EXPECT_EQ(header(eod, "POSEODSTATUS").toString(), QStringLiteral("Open"));
    EXPECT_EQ(pos::frmPOSEndofDay(), f);

    ui::clearShownMessages();
    core::acPOSExecute();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("There is an End of Day In-Progress for this Station \u2013 You "
                                                         "can either finish it or remove it to continue Sales")});
    EXPECT_TRUE(posOpened.isEmpty());

    // No keeps the day open.
    answer(QStringLiteral("Are you sure you wish to process the End of Day"), ui::mrNo);
    f->btnZReport->click();
    EXPECT_EQ(header(eod, "POSEODSTATUS").toString(), QStringLiteral("Open"));
    // Still the two interim runs, so answering No also kept the final report from running.
    EXPECT_EQ(runs.size(), 2);
    ASSERT_EQ(pos::frmPOSEndofDay(), f);

    // Emptied so that the size and runs[0] below speak of the final report only.
    runs.clear();
    answer(QStringLiteral("Are you sure you wish to process the End of Day"), ui::mrYes);
    QPointer<TfrmPOSEndofDay> screen(f);
    f->btnZReport->click();
    // A widget released with deleteLater() goes only when its deferred delete event is handled.
    // Sending those events now lets the checks below see the screen after its removal.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(header(eod, "POSEODSTATUS").toString(), QStringLiteral("Closed"));
    EXPECT_FALSE(header(eod, "POSEODTIMECLOSED").isNull());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].OutputName, QStringLiteral("POS Z-Report"));
    EXPECT_EQ(runs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;%1\"").arg(eod));
    EXPECT_EQ(runs[0].DeviceIndex, 0);
    EXPECT_EQ(runs[0].PrinterName, QStringLiteral("Default"));
    // Either outcome is accepted, destroyed or merely hidden; the QPointer makes the test possible
    // after f itself may dangle.
    EXPECT_TRUE(!screen || !screen->isVisible());
    EXPECT_EQ(pos::frmPOSEndofDay(), nullptr);

    ui::clearShownMessages();
    core::acPOSExecute();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(posOpened.size(), 1);

    TfrmPOSEndofDay *next = openEndOfDay();
    ASSERT_NE(next, nullptr);
    const int nextEod = next->endOfDayNumber();
    EXPECT_GT(nextEod, eod);
    EXPECT_EQ(count(QStringLiteral("POSEODHEADER")), 2);
    EXPECT_EQ(header(nextEod, "POSNUMBEROFSALES").toInt(), 0);
    EXPECT_EQ(line(nextEod, "CASH", "POSTILLBALANCE").toString(), QStringLiteral("0.00"));
    EXPECT_EQ(line(nextEod, "EFTPOS", "POSTILLBALANCE").toString(), QStringLiteral("0.00"));
    // Both payments still carry the closed day's number, which is why the new day starts with
    // tills of 0.00.
    EXPECT_EQ(count(QStringLiteral("POSPAYMENTS"), QStringLiteral("POSEODNUMBER = %1").arg(eod)), 2);
}

// Removing asks first: No keeps everything; Yes removes the header, its
// lines and counts and frees what it took in, and the screen closes.
TEST_F(PosEndOfDayTest, RemoveEndOfDayAsksAndYesFreesWhatItTookIn)
{
    stationsDay();
    TfrmPOSEndofDay *f = openEndOfDay();
    ASSERT_NE(f, nullptr);
    const int eod = f->endOfDayNumber();
    const QString of = QStringLiteral("POSEODNUMBER = %1").arg(eod);
    const int lines = count(QStringLiteral("POSEODLINES"), of);
    const int counts = count(QStringLiteral("POSEODPAYMENTCALC"), of);
    EXPECT_EQ(lines, 2);
    // Four cash denominations times two counts make 8 rows; EFTPOS has no denominations and adds
    // none.
    EXPECT_EQ(counts, 8) << "an opening and a closing row per cash denomination";
    EXPECT_EQ(count(QStringLiteral("POSPAYMENTS"), of), 2);

    const QString question = QStringLiteral("Are you sure you wish to remove this End of Day?");
    answer(question, ui::mrNo);
    f->btnRemove->click();
    EXPECT_TRUE(messageTexts().contains(question));
    EXPECT_EQ(pos::frmPOSEndofDay(), f);
    EXPECT_EQ(count(QStringLiteral("POSEODHEADER"), of), 1);
    EXPECT_EQ(count(QStringLiteral("POSEODLINES"), of), lines);
    EXPECT_EQ(count(QStringLiteral("POSEODPAYMENTCALC"), of), counts);
    EXPECT_EQ(count(QStringLiteral("POSPAYMENTS"), of), 2);

    answer(question, ui::mrYes);
    f->btnRemove->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(pos::frmPOSEndofDay(), nullptr);
    // The first three tables must lose their rows, while the last three only have to lose the link
    // to this day. The check on null numbers below tells the two apart: the payments are still
    // there and free to be taken in again.
    for (const char *table : {"POSEODHEADER", "POSEODLINES", "POSEODPAYMENTCALC", "POSPAYMENTS", "POSHEADER",
                              "POSCASHINANDOUT"})
        EXPECT_EQ(count(QLatin1String(table), of), 0) << table;
    EXPECT_EQ(count(QStringLiteral("POSPAYMENTS"), QStringLiteral("POSEODNUMBER is null")), 2);
}

// Only a line's comment is typed: Save (Ctrl+S) and Cancel (Esc) are
// offered while it is edited; closing with it pending asks whether to save.
TEST_F(PosEndOfDayTest, ALinesCommentIsSavedCancelledOrOfferedOnClose)
{
    TfrmPOSEndofDay *f = openEndOfDay();
    ASSERT_NE(f, nullptr);
    const int eod = f->endOfDayNumber();
    EXPECT_FALSE(f->btnSave->isEnabled());
    EXPECT_FALSE(f->btnCancelLine->isEnabled());
    const int cashRow = lineOf(f, QStringLiteral("CASH"));
    // The opening and closing balances are left out because their cells do open an editor, though
    // only to offer the count button.
    for (const char *field : {"POSPAYMENTMETHOD", "POSTILLBALANCE", "POSOFFICEBALANCE", "POSCLOSINGVARIANCE"})
        EXPECT_FALSE(f->DBViewLines->model()->flags(f->DBViewLines->model()->index(cashRow, columnOf(f->DBViewLines,
                                                                                                   field)))
                         .testFlag(Qt::ItemIsEditable))
            << field;

    // Typing adds to the text already in the cell: ", counted twice" after a saved "Float short"
    // is expected to give "Float short, counted twice".
    const auto typeComment = [&](const QString &text) {
        postest::typeGridCell(f->DBViewLines, cashRow, QStringLiteral("POSEODLINECOMMENT"), text, true);
    };
    const auto comment = [&] { return line(eod, "CASH", "POSEODLINECOMMENT").toString(); };

    typeComment(QStringLiteral("Float short"));
    EXPECT_TRUE(f->btnSave->isEnabled());
    EXPECT_TRUE(f->btnCancelLine->isEnabled());
    QTest::keyClick(f->DBViewLines, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(comment(), QStringLiteral("Float short"));
    EXPECT_FALSE(f->btnSave->isEnabled());

    typeComment(QStringLiteral(" by 5"));
    QTest::keyClick(f->DBViewLines, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->qryDetailLines_->isEditing());
    EXPECT_EQ(comment(), QStringLiteral("Float short"));
    // Cancel has to restore the grid as well as leave the database alone, so " by 5" must be gone
    // from both.
    EXPECT_EQ(cell(f, "CASH", "POSEODLINECOMMENT"), QStringLiteral("Float short"));

    typeComment(QStringLiteral(", counted twice"));
    // The answer is set up before the click because the question is asked while the screen is
    // closing.
    answer(QStringLiteral("Do you wish to save pending changes?"), ui::mrYes);
    f->btnOK->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Do you wish to save pending changes?")));
    EXPECT_EQ(pos::frmPOSEndofDay(), nullptr);
    EXPECT_EQ(comment(), QStringLiteral("Float short, counted twice"));
}

// A computer with no station at the site still opens an end of day: the
// one the database makes for no station, found again at the next opening
// rather than made twice.
TEST_F(PosEndOfDayTest, AComputerWithoutAStationOpensTheSitesEndOfDayForNoStation)
{
    // Every station now belongs to another computer, so none matches the one running the test.
    exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME = 'ANOTHER-PC'"));
    for (int opening = 0; opening < 2; ++opening) {
        TfrmPOSEndofDay *f = openEndOfDay();
        ASSERT_NE(f, nullptr) << opening;
        EXPECT_GT(f->endOfDayNumber(), 0);
        EXPECT_TRUE(f->edtStationID->text().isEmpty());
        EXPECT_EQ(f->edtSiteName->text(), QStringLiteral("Head Office"));
        EXPECT_EQ(f->DBViewLines->dataModel()->rowCount(), 2);
        f->close();
        // The first screen is destroyed before the second opening, so that opening has to find the
        // day in the database rather than reuse a window still in memory.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(count(QStringLiteral("POSEODHEADER")), 1);
}

// Ctrl+9 on the sale screen closes it and opens this screen on the day it
// makes, which takes in the sale signed out on the way; "Point of Sale"
// stays shut while that day is open.
TEST_F(PosEndOfDayTest, CtrlNineFromTheSaleScreenOpensTheDayThatTakesTheSignedOutSale)
{
    exec(QStringLiteral("update RESOURCEMASTER set POSREALTEDBUTTONSSEC = 511 where RESOURCENAME = 'Sam Counter'"));
    TfrmPOS *till = openScreen();
    ASSERT_NE(till, nullptr);
    // The number is copied while the sale screen is up, since the key press below closes that
    // screen and f or till can no longer be asked for it.
    const QString sale = till->CurrentSaleNumber;
    answer(QStringLiteral("Point of Sale will close in order to go to End of Day, do you wish to continue?"), ui::mrYes);
    press(till, Qt::Key_9, Qt::ControlModifier);
    // The sale screen has to close first, so the end-of-day screen may appear only after the key
    // press returns; the wait allows up to 5 seconds.
    ASSERT_TRUE(QTest::qWaitFor([] { return pos::frmPOSEndofDay() != nullptr; }, 5000));
    TfrmPOSEndofDay *f = pos::frmPOSEndofDay();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(pos::OpenPosScreen() == nullptr || !pos::OpenPosScreen()->isVisible());
    EXPECT_EQ(count(QStringLiteral("POSEODHEADER")), 1);
    // Matching the sale's number to the screen's shows that the sale was signed out before the day
    // was made and so was taken into it.
    EXPECT_EQ(committed(QStringLiteral("select POSEODNUMBER from POSHEADER where SALENUMBER = :S"),
                        {{QStringLiteral("S"), sale}})
                  .toInt(),
              f->endOfDayNumber());

    ui::clearShownMessages();
    core::acPOSExecute();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("There is an End of Day In-Progress for this Station \u2013 You "
                                                         "can either finish it or remove it to continue Sales")});
}

} // namespace

