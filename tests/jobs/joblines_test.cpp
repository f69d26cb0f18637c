// Job order lines entered and priced: the price of a line worked out by the
// engine with its markup and margin, the entries of cost, markup and margin,
// the line rules and the two price procedures of the database, and the
// Lines page driven as a user drives it: a code typed with the defaults it
// brings, the refusals, typed prices and discounts each kept per line, and
// the repricing loops that write all lines or none; a line's task giving
// its place on the screen and the job sheet, its type giving the pages,
// buttons and columns, task-bill lines locked, superseded items replaced,
// costs kept from a clerk, and the page on a laptop's screen.
#include "../documents/documentstest.h"
#include "../app/documentprint.h"

#include "common/frmqrylookup.h"
#include "common/recordscreen.h"
#include "core/outputhost.h"
#include "core/questiondialogs.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "scripting/scriptingservices.h"
#include "platform/db/database.h"
#include "documents/jobvalues.h"
#include "documents/ordersettings.h"
#include "jobs/frmaltermarkups.h"
#include "sales/frmfeaturesandoptions.h"
#include "jobs/frmjoborders.h"
#include "jobs/joblinepricing.h"
#include "jobs/joborderlines.h"
#include "jobs/joborderlinespage.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "reporting/reportingservices.h"
#include "reporting/runner/repinfo.h"
#include "support/testdb.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using jobs::TfrmJobOrders;

// Case tables hold their numbers as text and parse them here, so expected figures such as
// 133.333333 stay exact decimals and never pass through a double.
db::Decimal dec(const char *text)
{
    return db::Decimal::parse(QLatin1String(text));
}

// Drops trailing zeros, so a price compares equal whatever scale it was worked out at: 12.5000 and
// 12.50 both read "12.5". Where the number of decimals is part of the promise, as with amounts in
// cents, the tests call toString directly instead.
QString plain(const db::Decimal &value)
{
    return value.normalized().toString();
}

// Base fixture for the line tests. It seeds one customer job, J1, with two tasks and a few codes
// to sell, and offers helpers in two kinds: line and stored go straight to the database, while
// openLines, type, choose, click and newLine work the real screen. Expected figures in the tests
// rest on the seed values, so a changed price or tax rate here changes sums throughout.
class JobLinesTest : public documentstest::DocumentsTest {
protected:
    // The base fixture is set up before anything here touches the database and torn down after
    // everything here is reset, so SetUp and TearDown mirror each other. New shared state that a
    // test changes belongs in both.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobScreens();
        // The job state and the order price settings are reached through functions that hand back
        // one shared object, so a value left by an earlier test would still be there. Both are set
        // here and reset in TearDown.
        jobs::jobOrderState() = {};
        // The typed-price tests need prices open to change, and JobOrderPricingTest needs the
        // pricing matrix left active, so the three switches are set explicitly and do not rest on
        // their defaults.
        documents::orderPriceSettings().CanChangeOrderPrices = true;
        documents::orderPriceSettings().AllowChangingCustomerPrice = true;
        documents::orderPriceSettings().DeactivateOrderPricingMatrix = false;
        // With best-price search and rounding up switched off, the worked numbers stay simple:
        // BOLT sells at 10, and the LOCAL customer group with the GOODS item group gives GST at 15
        // %, so one bolt is 10.00 plus 1.50. OLDKIT is an inactive kitset and PLAIN an active
        // descriptor that is no kitset, which gives two different reasons for a kitset refusal.
        // PIPE has no unit conversion row and sells by the metre.
        rows({QStringLiteral("update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('ZERO', 0)"),
              QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
                             "values ('LOCAL', 'GOODS', 'GST', '2000-01-01')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP, "
                             "ANALYSISGROUP, JOBNOTES) values ('BOLT', 'Hex bolt', 'EA', 10, 'GOODS', 'HARDWARE', "
                             "'Torque to 20 Nm')"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT', 'EA', 1)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP) "
                             "values ('PIPE', 'Pipe', 'M', 45, 'GOODS')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUSE, DESCRIPTORSTATUS) "
                             "values ('KIT1', 'Kitset Code', 'Active')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUSE, DESCRIPTORSTATUS) "
                             "values ('OLDKIT', 'Kitset Code', 'InActive')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUSE, DESCRIPTORSTATUS) "
                             "values ('PLAIN', 'General Purpose', 'Active')"),
              QStringLiteral("insert into KITSETMASTER (KITSETCODE) values ('KIT1')"),
              QStringLiteral("insert into KITSETMASTER (KITSETCODE) values ('OLDKIT')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, TAXGROUP) values ('ACME', 'LOCAL')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')"),
              QStringLiteral("delete from JOBRULES"),
              QStringLiteral("insert into JOBRULES (ALLOWPRINTINGFORPLANNED, DEFAULTORDERLINETYPE) values (0, 'Item')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, JOBSTYLE, "
                             "TAXGROUP, ORDERDATE) values ('J1', 'SERVICE', 'Open', 'ACME', 'Customer', 'LOCAL', "
                             "current_date)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                             "values ('J1', 'MAIN', 10, 'Multiple Job Lines can be linked to this Task')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                             "values ('J1', 'INSTALL', 20, 'Multiple Job Lines can be linked to this Task')")});
        // The default tax code differs on purpose from the one the tax matrix gives. A line that
        // ends with GST must have gone through the matrix; a line that fell back on the default
        // would show ZERO and a total without tax.
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("ZERO"));
        // An invalid time with a valid date means midnight to QDateTime, so the order is dated
        // today without a time of day.
        header.OrderDate = QDateTime(QDate::currentDate(), QTime());
        header.Customer = QStringLiteral("ACME");
        header.TaxGroup = QStringLiteral("LOCAL");
    }
    // The next catalogue pick list: the row holding Code is chosen; the
    // list's columns as "FIELD=Caption" into Captions.
    void pickCatalogueLine(const QString &Code, QStringList *Captions = nullptr)
    {
        // The handler has to be armed before the click that opens the list, because that click
        // does not return while a modal window runs. Code is captured by value, but Captions is a
        // plain pointer, so the caller's list must outlive the dialog.
        whenModal([Code, Captions](QWidget *modal) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
            ASSERT_NE(lookup, nullptr) << "no pick list";
            ui::TGridDBTableView *view = lookup->DBView;
            if (Captions)
                for (ui::TGridColumn *c : view->columns())
                    *Captions << c->fieldName() + QLatin1Char('=') + c->caption();
            // Every cell is compared, row by row, and the first match wins. A code that also
            // occurs as text in an earlier row's other column would pick that row, so seed data
            // needs codes that are unique across the whole list.
            for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                for (int c = 0; c < int(view->columns().size()); ++c)
                    if (view->dataModel()->text(r, c) == Code) {
                        // The row is focused before the button is pressed, since the callers
                        // expect the row that has the focus at closing to be the one handed back.
                        // The return leaves this handler, not the test.
                        view->setFocusedRow(r);
                        lookup->btnClose->click();
                        return;
                    }
            ADD_FAILURE() << "no row holds " << Code.toStdString();
        });
    }
    void TearDown() override
    {
        // Some tests install an answerer that says Yes to a question or that captures a local
        // list. Going back to the default button's answer keeps such an answerer from being called
        // after its test has ended.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        documents::orderPriceSettings() = {};
        jobs::jobOrderState() = {};
        DocumentsTest::TearDown();
    }

    // A stored line of J1 with its price columns.
    void line(qint64 id, int lineNo, const char *task, const char *code, const char *qty, const char *price,
              const char *cost, const char *customer = "0", int overridden = 0)
    {
        // The one customer argument fills the customer, calculated and standard price alike,
        // because :CP is used three times; a line therefore starts with no difference between them
        // that could pass for a typed price. The task sequence is fixed at 10 whatever the task,
        // so tests that look at a line's place use placed instead. Tax, markup and margin are not
        // given and start at the table's defaults.
        exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, TASKSEQUENCE, "
                            "CODETYPE, LINECODE, LINEUNIT, TAXCODE, ORDERQTY, ORDERUNITPRICE, CUSTOMERUNITPRICE, "
                            "CALCULATEDUNITPRICE, STANDARDUNITPRICE, ORDERUNITCOST, PRICEOVERRIDE) values (:ID, 'J1', "
                            ":L, :T, 10, 'Item Code', :C, 'EA', 'GST', :Q, :P, :CP, :CP, :CP, :K, :O)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("L"), lineNo}, {QStringLiteral("T"), QLatin1String(task)},
              {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("Q"), QLatin1String(qty)},
              {QStringLiteral("P"), QLatin1String(price)}, {QStringLiteral("K"), QLatin1String(cost)},
              {QStringLiteral("CP"), QLatin1String(customer)}, {QStringLiteral("O"), overridden}});
        // The row was written by SQL and not through the program, so the program's reads are
        // refreshed before a screen is opened on it.
        refreshReads();
    }

    // Columns of one stored row, joined by "|".
    QString stored(const QString &sql) const
    {
        // Each call reads in a transaction of its own, so it sees what has been committed and not
        // what a screen still holds in edit. That makes it the proof that an entry was really
        // saved, and also that a refused or rolled back one was not.
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, sql, &read);
        q.execute();
        QStringList values;
        while (q.next()) {
            QStringList row;
            // Columns are joined by "|" and rows by a blank, so two lines read "10|2.5000
            // 20|40.0000". Decimals keep the scale of their column, which is why expected texts
            // carry zeros such as 1.3500000000.
            for (int i = 0; i < q.columnCount(); ++i)
                row << db::variantText(q.value(i));
            values << row.join(QLatin1Char('|'));
        }
        // The query is closed before the transaction it reads under is ended.
        q.close();
        read.commit();
        return values.join(QLatin1Char(' '));
    }

    // Opens the job the way the program does and finds the window afterwards among the top-level
    // widgets, because the call's result is not used here. A form closed earlier may still exist
    // for a while, so hidden ones are passed over. Returns null if none is visible; callers assert
    // on that before they use the form.
    TfrmJobOrders *openLines(const QString &order)
    {
        jobs::ShowJobOrders(order);
        TfrmJobOrders *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmJobOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        // Keyboard focus belongs to the active window in Qt, so without this the typed keys and
        // the hasFocus checks of the tests would depend on which window happened to be in front.
        activate(f);
        settle();
        // The page is switched after the order has settled, and events are run again afterwards,
        // so a test starts with the lines loaded and no work of the switch still pending.
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }

    // Finds a control by its object name, which ties the tests to the names on the form. A name
    // that is not there gives null; type, choose and click assert on it, other callers have to
    // check themselves.
    static QWidget *editor(TfrmJobOrders *f, const char *name) { return f->findChild<QWidget *>(QLatin1String(name)); }

    // Works one entry as a user does: focus, replace the old text, type, leave by Tab. An ASSERT
    // in a helper like this ends the helper but not the test that called it, so after a failure
    // the test runs on and later expectations may fail as well.
    static void type(QWidget *edit, const QString &text)
    {
        ASSERT_TRUE(edit);
        edit->setFocus();
        // A line edit has its text selected first so the keys replace it; otherwise "3" typed into
        // a quantity of 1 could end up as 13. Other kinds of editor take the keys as they are.
        if (auto *l = qobject_cast<QLineEdit *>(edit))
            l->selectAll();
        QTest::keyClicks(edit, text);
        // Leaving the field is what hands the text to the line. A refused entry shows itself at
        // this point too: the message appears and the focus comes back to the editor.
        QTest::keyClick(edit, Qt::Key_Tab);
        settle(3);
    }

    // A list editor set to the text with the arrow keys, as a user does.
    static void choose(QWidget *edit, const QString &text)
    {
        // The list is walked one key at a time, so each entry between the old and the new choice
        // is selected on the way. Going from "Item Code" to "Kitset Code" passes through
        // descriptor and labour, and the page has to cope with these changes as well. The text
        // must match an entry exactly, capitals included.
        auto *combo = qobject_cast<QComboBox *>(edit);
        ASSERT_TRUE(combo);
        combo->setFocus();
        const int at = combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString() << " is not offered";
        while (combo->currentIndex() != at) {
            // Events are run after each key so that what the page does on a change of type is done
            // before the next key, and the index compared by the loop is the one the page left.
            QTest::keyClick(combo, combo->currentIndex() < at ? Qt::Key_Down : Qt::Key_Up);
            QCoreApplication::processEvents();
        }
        settle(3);
    }

    // A check box clicked, as a user does.
    static void click(QWidget *box)
    {
        ASSERT_TRUE(box);
        // The click lands near the left edge at half height, where the box itself is drawn. The
        // middle of a wide check box can be blank space behind a short caption, and a click there
        // need not toggle it.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        settle(3);
    }

    // A new line of the order with a code typed as a new user types it.
    void newLine(TfrmJobOrders *f, const char *code)
    {
        // The line is left open after its code is entered, and the caller saves or cancels it. The
        // insert state is asserted before any key is typed, because without a new line the code
        // would be typed over the one that has the focus.
        f->acAdd->trigger();
        settle();
        ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
        type(editor(f, "edtCode"), QLatin1String(code));
    }

    // The order's side of a price, its date, customer and tax group, for the tests that call the
    // pricing directly and have no header on a screen to take it from.
    jobs::JobPricingContext header;
};

// ------------------------------------------------------------ the price of a line

TEST_F(JobLinesTest, TheLinePriceComesFromTheEngineWithItsMarkupAndMargin)
{
    struct Case {
        const char *what;
        bool override;
        int mode;
        const char *qty, *discount, *price, *cost;
        // price|discount|nett|discount amount|unit tax|tax|total|markup|margin;
        // without a cost the markup stays and the whole price is margin
        const char *expected;
    };
    // Three bolts at the engine's 10 give 30.00 nett and 4.50 tax. A typed 12.5 is dearer than the
    // customer's 10, so the discount turns negative: (10 - 12.5) / 10 is -25 %, or -7.50 on three.
    // Its unit tax of 1.875 is multiplied before rounding, 5.625 to 5.63; rounding the unit first
    // would give 5.64. On a cost of 10 the markup is 2.5 / 10 = 25 % and the margin 2.5 / 12.5 =
    // 20 %.
    const Case cases[] = {
        {"the engine's price for 3", false, jobs::JobPriceEntered, "3", "0", "0", "0", "10|0|30.00|0.00|1.5|4.50|34.50|0|100"},
        {"a typed 10 % of it", true, jobs::JobDiscountEntered, "3", "10", "0", "0",
         "9|10|27.00|3.00|1.35|4.05|31.05|0|100"},
        {"a typed 12.5 on a cost of 10", true, jobs::JobPriceEntered, "3", "0", "12.5", "10",
         "12.5|-25|37.50|-7.50|1.875|5.63|43.13|25|20"},
        {"a typed 7 on a cost of 3", true, jobs::JobPriceEntered, "1", "0", "7", "3",
         "7|30|7.00|3.00|1.05|1.05|8.05|133.333333|57.142857"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        jobs::JobLinePrice l;
        l.CodeType = QStringLiteral("Item Code");
        l.Code = QStringLiteral("BOLT");
        l.Unit = QStringLiteral("EA");
        l.TaxCode = QStringLiteral("GST");
        l.Quantity = dec(c.qty);
        l.PriceOverride = c.override;
        // The three prices start equal to the engine's own 10, so none of them counts as typed
        // over and the discount is measured from 10.
        l.StandardPrice = l.CustomerPrice = l.CalculatedPrice = dec("10");
        l.DiscountPercent = dec(c.discount);
        l.UnitPrice = dec(c.price);
        l.UnitCost = dec(c.cost);
        // The mode says which of price and discount was entered; the other is worked out from it.
        // The last argument says whether the line's code has just changed, which here it has not.
        ASSERT_TRUE(jobs::CalculateJobLinePrice(l, header, c.mode, false));
        // Rates and unit figures are compared without trailing zeros, but amounts keep theirs, so
        // "27.00" also checks that amounts come out in two decimals.
        EXPECT_EQ(QStringList({plain(l.UnitPrice), plain(l.DiscountPercent), l.ExtendedNett.toString(),
                               l.DiscountAmount.toString(), plain(l.UnitTax), l.ExtendedTax.toString(),
                               l.ExtendedTotal.toString(), plain(l.Markup), plain(l.Margin)})
                      .join(QLatin1Char('|')),
                  QLatin1String(c.expected));
    }
    // A line without a code has nothing to price, and the false tells the caller so.
    jobs::JobLinePrice blank;
    EXPECT_FALSE(jobs::CalculateJobLinePrice(blank, header, 0, false));
}

// Decides when a customer price that differs from the engine's last answer is taken for the user's
// own. 45.0009 lies 0.0009 away and is overwritten by 45; 45.001 lies exactly 0.001 away and is
// kept. After a change of code even a price that counts as typed is dropped, since it belonged to
// the old code.
TEST_F(JobLinesTest, AStandardPriceCountsAsTypedFromATenthOfACentAway)
{
    // The engine gave 45.0000 for PIPE.
    const struct {
        const char *typed;
        bool codeChanged;
        const char *customerAfter;
    } cases[] = {{"45.0009", false, "45"}, {"45.001", false, "45.001"}, {"45.001", true, "45"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.codeChanged ? " after a code change" : ""));
        jobs::JobLinePrice l;
        l.CodeType = QStringLiteral("Item Code");
        l.Code = QStringLiteral("PIPE");
        l.Unit = QStringLiteral("M");
        l.Quantity = dec("2");
        // The first pricing is told that the code is new, so the engine's 45 is written into the
        // line. Without that start there would be no calculated price for the typed one to differ
        // from.
        ASSERT_TRUE(jobs::CalculateJobLinePrice(l, header, 0, true));
        ASSERT_EQ(plain(l.CalculatedPrice), QStringLiteral("45"));
        l.CustomerPrice = dec(c.typed);
        // The quantity moves from 2 to 3 so that the second call is an ordinary repricing, the
        // moment at which a typed price could get lost.
        l.Quantity = dec("3");
        jobs::CalculateJobLinePrice(l, header, 0, c.codeChanged);
        EXPECT_EQ(plain(l.CustomerPrice), QLatin1String(c.customerAfter));
        EXPECT_EQ(plain(l.CalculatedPrice), QStringLiteral("45"));
    }
}

TEST(JobLinePricingRules, CostMarkupAndMarginEntries)
{
    using jobs::CostEntryKind;
    // With byCost set, the cost makes the price: 10 at 25 % markup is 12.5, and at a 20 % margin
    // 10 / (1 - 0.20) is 12.5 as well. A margin of 100 would divide by zero, so nothing is
    // returned. With byCost clear the price stands and the rates follow: 7 on 3 is 4 / 3 = 133.33
    // and 4 / 7 = 57.14. A rate whose divisor is zero, the markup without a cost or the margin
    // without a price, is left out and the line keeps its old one.
    const struct {
        const char *what;
        bool byCost;
        CostEntryKind kind;
        const char *cost, *markup, *margin, *price;
        const char *expected; // new price|markup|margin ("-" none)
    } cases[] = {
        {"cost 10 at 25 % markup", true, CostEntryKind::Cost, "10", "25", "0", "0", "12.5|-|-"},
        {"markup typed", true, CostEntryKind::Markup, "8", "50", "0", "0", "12|-|-"},
        {"margin 20 % on 10", true, CostEntryKind::Margin, "10", "0", "20", "0", "12.5|-|-"},
        {"a margin of 100 changes nothing", true, CostEntryKind::Margin, "10", "0", "100", "0", "-|-|-"},
        {"unticked: cost 3 price 7", false, CostEntryKind::Cost, "3", "0", "0", "7", "-|133.33|57.14"},
        {"unticked: cost 10 price 12.5", false, CostEntryKind::Markup, "10", "0", "0", "12.5", "-|25|20"},
        {"unticked: no cost keeps the markup", false, CostEntryKind::Cost, "0", "0", "0", "7", "-|-|100"},
        {"unticked: no price keeps the margin", false, CostEntryKind::Cost, "5", "0", "0", "0", "-|-100|-"},
    };
    // A figure the rule leaves alone comes back as no value, which is different from zero; it is
    // shown as "-" so the table can tell "keep what is there" from "set to 0".
    const auto shown = [](const std::optional<db::Decimal> &v) { return v ? plain(*v) : QStringLiteral("-"); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const jobs::CostEntryOutcome o =
            jobs::ApplyCostMarkupMargin(c.byCost, c.kind, dec(c.cost), dec(c.markup), dec(c.margin), dec(c.price));
        EXPECT_EQ(QStringList({shown(o.Price), shown(o.Markup), shown(o.Margin)}).join(QLatin1Char('|')),
                  QLatin1String(c.expected));
    }
    // When the first flag is set the first level wins outright. Without it the second level is
    // taken ahead of the third.
    EXPECT_EQ(jobs::OrderPriceLevel(true, "JOBS", "SPECIAL", "RETAIL"), QStringLiteral("JOBS"));
    EXPECT_EQ(jobs::OrderPriceLevel(false, "JOBS", "SPECIAL", "RETAIL"), QStringLiteral("SPECIAL"));
    EXPECT_EQ(jobs::OrderPriceLevel(false, "JOBS", "", "RETAIL"), QStringLiteral("RETAIL"));
    // A line's mode moves with it from its first key to its stored one.
    jobs::JobLinePricingModes modes;
    // A key that was never set reads as price entered, so a typed price is what a line holds to
    // unless a discount was recorded for it.
    EXPECT_EQ(modes.modeOf(7), jobs::JobPriceEntered);
    modes.set(0, jobs::JobDiscountEntered);
    // A new line has no stored key yet and is kept under 0 until it is saved. Rekeying must also
    // empty the old key: if the discount mode stayed at 0, the next new line would start with it.
    modes.rekey(0, 7);
    EXPECT_EQ(modes.modeOf(7), jobs::JobDiscountEntered);
    EXPECT_EQ(modes.modeOf(0), jobs::JobPriceEntered);
}

// ------------------------------------------------------------ the database

TEST_F(JobLinesTest, TheLineRulesKeepAmountsPriceChangesSourcesAndChildren)
{
    // Set before the line is inserted, because the line's source row is made at the insert and
    // takes its supply method from the item.
    exec(QStringLiteral("update ITEMMASTER set SUPPLYMETHOD = 'Supply from Stock' where ITEMCODE = 'BOLT'"));
    line(5001, 10, "MAIN", "BOLT", "3", "9", "10", "10");
    exec(QStringLiteral("update JOBLINES set ORDERUNITTAX = 1.35 where SYSUNIQUEID = 5001"));
    // None of these amounts was given at the insert; the database works them out. Customer price
    // 10 less order price 9 on three is 3.00 of discount, 3 x 1.35 is 4.05 of tax, the unit with
    // tax is 10.35 and the cost 3 x 10.
    EXPECT_EQ(stored(QStringLiteral("select EXTENDEDNETTPRICE, DISCOUNTAMOUNT, EXTENDEDTAX, EXTENDEDTOTALPRICE, "
                                    "ORDERUNITINCLPRICE, EXTENDEDTOTALCOST from JOBLINES where SYSUNIQUEID = 5001")),
              QStringLiteral("27.00|3.00|4.05|31.05|10.3500000000|30.00"));
    // The ten-decimal unit tax by a large quantity neither overflows nor
    // loses its rounding: 9999 x 1.3333333333 is 13331.9999996667.
    exec(QStringLiteral("update JOBLINES set ORDERQTY = 9999, ORDERUNITTAX = 1.3333333333 where SYSUNIQUEID = 5001"));
    EXPECT_EQ(stored(QStringLiteral("select EXTENDEDTAX from JOBLINES where SYSUNIQUEID = 5001")),
              QStringLiteral("13332.00"));
    // The price change of the posted line.
    exec(QStringLiteral("update JOBLINES set ORDERUNITPRICE = 35 where SYSUNIQUEID = 5001"));
    // Whatever the earlier updates logged is cleared, so one row is left to expect: the step from
    // 35 to 36. The change of description that follows touches no price and must add no row.
    exec(QStringLiteral("delete from JOBLINEPRICECHANGES"));
    exec(QStringLiteral("update JOBLINES set ORDERUNITPRICE = 36 where SYSUNIQUEID = 5001"));
    exec(QStringLiteral("update JOBLINES set LINEDESCRIPTION = 'same price' where SYSUNIQUEID = 5001"));
    EXPECT_EQ(stored(QStringLiteral("select CODETYPE, LINECODE, LINEUNIT, OLDPRICE, NEWPRICE from "
                                    "JOBLINEPRICECHANGES where JOBLINESYSUNIQEID = 5001")),
              QStringLiteral("Item Code|BOLT|EA|35.0000|36.0000"));
    // Its build-up: four prices beside the cost.
    EXPECT_EQ(stored(QStringLiteral("select PRICELEVEL, CALCULATEDPRICE, UNITCOST, CALCUALTEDPROFIT from "
                                    "GET_JOBLINEPRICES(5001)")),
              QStringLiteral("Standard Price|10.0000|10.0000|0.0000 Customer Price|10.0000|10.0000|0.0000 "
                             "Calculated Price|10.0000|10.0000|0.0000 Order Price|36.0000|10.0000|26.0000"));
    // Its source row, from the item; another type's on demand.
    exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE) "
                        "values (5002, 'J1', 20, 'Labour Code', 'FIT')"));
    // The labour line names no item, so there is no supply method to take over and its source is
    // on demand. Both source quantities start at zero.
    EXPECT_EQ(stored(QStringLiteral("select HEADERSYSUNIQUEID, SUPPLYMETHOD, SOURCEQTY from JOBLINESOURCE "
                                    "order by HEADERSYSUNIQUEID")),
              QStringLiteral("5001|Supply from Stock|0.0000 5002|Source on Demand|0.0000"));
    // A new line's defaults.
    EXPECT_EQ(stored(QStringLiteral("select ORDERQTY, LINESTATUS, LINECREATION, DISPLAYLINECONTENTS, ORDERUNITPRICE, "
                                    "PRICEOVERRIDE from JOBLINES where SYSUNIQUEID = 5002")),
              QStringLiteral("1.0000|Open|Standard|No Content Display|0.0000|0"));
    // A deleted line takes its rows with it; the other keeps its own.
    for (const char *child : {"JOBLINEPROPERTIES", "JOBLINEVARIANTS", "JOBLINEWARRANTIES", "JOBLINEREQUIREMENTS"})
        exec(QStringLiteral("insert into %1 (HEADERSYSUNIQUEID) values (5001)").arg(QLatin1String(child)));
    // The four child tables were given a row for 5001 just above, and the price change log already
    // holds one, so the delete has something to remove in each table that is counted next.
    exec(QStringLiteral("delete from JOBLINES where SYSUNIQUEID = 5001"));
    EXPECT_EQ(stored(QStringLiteral(
                  "select (select count(*) from JOBLINEPROPERTIES) + (select count(*) from JOBLINEVARIANTS) + "
                  "(select count(*) from JOBLINEWARRANTIES) + (select count(*) from JOBLINEREQUIREMENTS) + "
                  "(select count(*) from JOBLINEPRICECHANGES), (select list(HEADERSYSUNIQUEID) from JOBLINESOURCE) "
                  "from RDB$DATABASE")),
              QStringLiteral("0|5002"));
}

// The procedure takes the order, the kind of level, the level's name, the cost to start from and a
// markup in percent. A line is repriced if it belongs to the level and has a cost; its price then
// counts as overridden, and discount, tax, markup, margin and nett are brought into step with it.
TEST_F(JobLinesTest, UpdateJobLinePricesRepricesTheLinesOfALevelFromTheirCost)
{
    // Each line stands for one case: 6001 is on the task and has a cost, 6002 is on another task,
    // 6003 is on the task but costs nothing, and 6004 has a cost that needs rounding and no
    // customer price.
    line(6001, 10, "INSTALL", "BOLT", "2", "15", "10", "15");
    line(6002, 20, "MAIN", "BOLT", "2", "15", "10", "15");
    line(6003, 30, "INSTALL", "BOLT", "2", "15", "0", "15");
    line(6004, 40, "INSTALL", "PIPE", "1", "5", "3.3333", "0");
    exec(QStringLiteral("update JOBLINES set ANALYSISCODE = 'PIPES' where SYSUNIQUEID = 6004"));
    // The statement is kept as a template with %1 for the line keys, so both checks read the same
    // columns in the same order.
    const char *columns = "select SYSUNIQUEID, ORDERUNITPRICE, PRICEOVERRIDE, DISCOUNTPERCENT, ORDERUNITTAX, "
                          "ORDERUNITMARKUP, ORDERUNITMARGIN, EXTENDEDNETTPRICE from JOBLINES where SYSUNIQUEID in "
                          "(%1) order by SYSUNIQUEID";
    exec(QStringLiteral("execute procedure UPDATE_JOBLINEPRICES('J1', 'Job Task', 'INSTALL', 'Planned', 20)"));
    // For 6001 the cost of 10 plus 20 % is 12. Against the customer's 15 that is a discount of 3 /
    // 15 = 20 %, the tax is 15 % of 12 = 1.80, and the margin 2 / 12 = 16.666667. The other two
    // lines come back exactly as they were inserted, the override flag included.
    EXPECT_EQ(stored(QString::fromLatin1(columns).arg(QStringLiteral("6001, 6002, 6003"))),
              QStringLiteral("6001|12.0000|1|20.0000|1.8000000000|20.000000|16.666667|24.00 "
                             "6002|15.0000|0|0.0000|0.0000000000|0.000000|0.000000|30.00 "
                             "6003|15.0000|0|0.0000|0.0000000000|0.000000|0.000000|30.00"));
    // 3.3333 x 1.15 = 3.833295, four decimals half away from zero; no
    // customer price, no discount.
    exec(QStringLiteral("execute procedure UPDATE_JOBLINEPRICES('J1', 'Analysis Code', 'PIPES', 'Planned', 15)"));
    EXPECT_EQ(stored(QString::fromLatin1(columns).arg(QStringLiteral("6004"))).section(QLatin1Char('|'), 1, 3),
              QStringLiteral("3.8333|1|0.0000"));
}

// ------------------------------------------------------------ the Lines page

TEST_F(JobLinesTest, ACodeTypedBringsItsDefaultsAndIsStoredOnItsTask)
{
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Lines);
    // The code is typed in small letters on purpose; it has to be found and stored as the item
    // master spells it.
    newLine(f, "bolt");
    db::SqlDataSet &l = *f->qryDetailLines_;
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 10);
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("BOLT"));
    f->acSave->trigger();
    settle();
    EXPECT_FALSE(l.isEditing());
    // Unit, description, analysis code and notes come from the item, the tax code from the tax
    // matrix, and the task is the job's first by sequence although nothing was typed for it. The
    // total is 10.00 plus 15 %, and the override flag stays 0 since no price was entered.
    EXPECT_EQ(stored(QStringLiteral("select LINENUMBER, CODETYPE, LINECODE, LINEUNIT, LINEDESCRIPTION, ANALYSISCODE, "
                                    "LINENOTES, TAXCODE, TASKNAME, TASKSEQUENCE, ORDERUNITPRICE, PRICEOVERRIDE, "
                                    "EXTENDEDTOTALPRICE from JOBLINES where ORDERNUMBER = 'J1'")),
              QStringLiteral("10|Item Code|BOLT|EA|Hex bolt|HARDWARE|Torque to 20 Nm|GST|MAIN|10|10.0000|0|11.50"));
    // A line after 45 is numbered 55.
    exec(QStringLiteral("update JOBLINES set LINENUMBER = 45"));
    // The number was changed behind the screen, so the lines are read again first; otherwise the
    // page would still count from 10. The next number is the highest plus 10 and is not rounded to
    // a multiple of ten.
    f->readLines();
    settle();
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 55);
    // The second line was wanted for its number alone. It is cancelled so the form closes without
    // an open line.
    l.cancel();
    f->close();
    settle();
}

TEST_F(JobLinesTest, ARefusedEntryKeepsTheFocusAndPostsNothing)
{
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    // Saved without a code: refused, the line stays in edit.
    f->acAdd->trigger();
    settle();
    editor(f, "edtCode")->setFocus();
    // Messages are cleared right before the step under test, so the last message read afterwards
    // can come from that step alone.
    ui::clearShownMessages();
    f->acSave->trigger();
    settle();
    EXPECT_EQ(lastMessageText(), QLatin1String(documents::kSelectACode));
    EXPECT_TRUE(l.isEditing());
    l.cancel();
    // OLDKIT and PLAIN get the same refusal for different reasons: the first is a kitset
    // descriptor but not active, the second is active but has another use. BOX is refused as a
    // unit because the one conversion row of BOLT is for EA, and XYZ is no task of J1.
    const struct {
        const char *type, *editor, *typed, *message;
    } cases[] = {
        {"Item Code", "edtCode", "NOPE", documents::kItemCodeUnknown},
        {"Labour Code", "edtCode", "NOPE", documents::kLabourCodeUnknown},
        {"Kitset Code", "edtCode", "OLDKIT", documents::kNotAKitset},
        {"Kitset Code", "edtCode", "PLAIN", documents::kNotAKitset},
        {"Item Code", "edtUnit", "BOX", jobs::kUnitUnknown},
        {"Item Code", "edtTaskName", "XYZ", jobs::kTaskNameUnknown},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.typed);
        f->acAdd->trigger();
        settle();
        ASSERT_TRUE(l.isEditing());
        choose(editor(f, "cbxLineType"), QLatin1String(c.type));
        // Unit and task are tried on a line that already has a good code, so the refusal can only
        // be about the entry being tested.
        if (QLatin1String(c.editor) != QLatin1String("edtCode"))
            type(editor(f, "edtCode"), QStringLiteral("BOLT"));
        ui::clearShownMessages();
        type(editor(f, c.editor), QLatin1String(c.typed));
        settle();
        EXPECT_EQ(lastMessageText(), QLatin1String(c.message));
        EXPECT_TRUE(editor(f, c.editor)->hasFocus());
        // A refusal must also keep the text out of the line itself. If the field already held it,
        // a later save could store an entry the user was told is wrong.
        EXPECT_NE(l.fieldByName(QString::fromLatin1(c.editor == QLatin1String("edtCode") ? "LINECODE"
                                                    : c.editor == QLatin1String("edtUnit") ? "LINEUNIT"
                                                                                            : "TASKNAME"))
                      .asString(),
                  QLatin1String(c.typed));
        l.cancel();
        settle();
    }
    // The cases are cancelled one by one, and the count confirms that neither a refused entry nor
    // the earlier save without a code left a row behind.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from JOBLINES")), QStringLiteral("0"));
    f->close();
    settle();
}

TEST_F(JobLinesTest, TypedPricesDiscountsAndCostsAreKeptPerLine)
{
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    // Reads a line back by its number from the database and not from the screen, so each check is
    // made on what the save stored.
    const auto row = [&](int lineNo) {
        return stored(QStringLiteral("select ORDERUNITPRICE, DISCOUNTPERCENT, EXTENDEDNETTPRICE, DISCOUNTAMOUNT, "
                                     "ORDERUNITTAX, EXTENDEDTAX, EXTENDEDTOTALPRICE, PRICEOVERRIDE from JOBLINES "
                                     "where LINENUMBER = %1")
                          .arg(lineNo));
    };
    // Line 10: 3 at Disc % 10.
    newLine(f, "BOLT");
    type(editor(f, "edtOrderQty"), QStringLiteral("3"));
    type(editor(f, "edtDiscount"), QStringLiteral("10"));
    f->acSave->trigger();
    settle();
    // 10 % off 10 is 9, so three come to 27.00 with 4.05 tax. Typing a discount also sets the
    // override flag, the last column, without the check box being touched.
    EXPECT_EQ(row(10), QStringLiteral("9.0000|10.0000|27.00|3.00|1.3500000000|4.05|31.05|1"));

    // Line 20: a typed price with tax, 23.00, is 20.00 without it.
    newLine(f, "BOLT");
    type(editor(f, "edtOrderQty"), QStringLiteral("3"));
    type(editor(f, "edtUnitInclPrice"), QStringLiteral("23"));
    f->acSave->trigger();
    settle();
    // 23.00 divided by 1.15 is 20.00. That is twice the customer's price of 10, which shows as a
    // discount of -100 % and a discount amount of 30.00 - 60.00 = -30.00.
    EXPECT_EQ(row(20), QStringLiteral("20.0000|-100.0000|60.00|-30.00|3.0000000000|9.00|69.00|1"));
    EXPECT_EQ(stored(QStringLiteral("select ORDERUNITINCLPRICE from JOBLINES where LINENUMBER = 20")),
              QStringLiteral("23.0000000000"));

    // Line 30: ticked, cost 10 and markup 25.
    newLine(f, "BOLT");
    type(editor(f, "edtOrderQty"), QStringLiteral("3"));
    // This box is bound to PRICECHANGEDBYCOST. It has to be ticked before cost and markup are
    // typed, because unticked they would leave the price alone and only work out the rates.
    click(editor(f, "edtCost4"));
    ASSERT_TRUE(l.fieldByName(QStringLiteral("PRICECHANGEDBYCOST")).asBool());
    type(editor(f, "edtCost"), QStringLiteral("10"));
    type(editor(f, "edtMarkup"), QStringLiteral("25"));
    f->acSave->trigger();
    settle();
    // 10 plus 25 % is 12.5, and against the customer's 10 that is a discount of -25 %. The nett is
    // 3 x 12.5 and the tax 3 x 1.875 = 5.625, rounded to 5.63 on the line's amount.
    EXPECT_EQ(row(30), QStringLiteral("12.5000|-25.0000|37.50|-7.50|1.8750000000|5.63|43.13|1"));
    EXPECT_EQ(stored(QStringLiteral("select ORDERUNITMARKUP, ORDERUNITMARGIN from JOBLINES where LINENUMBER = 30")),
              QStringLiteral("25.000000|20.000000"));

    // Line 20 again: its typed price stays through a quantity change, as
    // its own mode is the price's.
    ASSERT_TRUE(l.locate(QStringLiteral("LINENUMBER"), 20));
    type(editor(f, "edtOrderQty"), QStringLiteral("2"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(row(20).section(QLatin1Char('|'), 0, 2), QStringLiteral("20.0000|-100.0000|40.00"));

    // Unticking the override takes the engine's price again.
    ASSERT_TRUE(l.locate(QStringLiteral("LINENUMBER"), 10));
    // Taking the tick away gives up the typed figures: price and discount go back to the engine's
    // 10 and 0 %, and the amounts follow. The discount entered for this line must not be applied
    // again.
    click(editor(f, "chbxOverride"));
    ASSERT_FALSE(l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
    f->acSave->trigger();
    settle();
    EXPECT_EQ(row(10), QStringLiteral("10.0000|0.0000|30.00|0.00|1.5000000000|4.50|34.50|0"));
    f->close();
    settle();
}

TEST_F(JobLinesTest, ATypedPriceStaysWhenAnotherLineTakesADiscount)
{
    // At 30 the typed price gives a discount that cannot be stored exactly, which the test needs.
    // (30 - 17.77) / 30 is 40.7667 %, kept as 40.77; a price worked back from that is 17.769 and
    // no longer 17.77.
    exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE = 30 where ITEMCODE = 'BOLT'"));
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    newLine(f, "BOLT");
    type(editor(f, "edtUnitPrice"), QStringLiteral("17.77"));
    f->acSave->trigger();
    settle();
    newLine(f, "BOLT");
    // The discount on the second line comes between the typed price and the next change of the
    // first line. If the page kept one entry mode for all lines, this step would switch the first
    // line to pricing by discount.
    type(editor(f, "edtDiscount"), QStringLiteral("10"));
    f->acSave->trigger();
    settle();
    ASSERT_TRUE(l.locate(QStringLiteral("LINENUMBER"), 10));
    type(editor(f, "edtOrderQty"), QStringLiteral("2"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("select ORDERUNITPRICE, DISCOUNTPERCENT, EXTENDEDNETTPRICE from JOBLINES "
                                    "order by LINENUMBER")),
              QStringLiteral("17.7700|40.7700|35.54 27.0000|10.0000|27.00"));
    f->close();
    settle();
}

// Choosing a price level on the header asks whether to recalculate and then rewrites the lines.
// The test goes through the three outcomes in turn on one open form: No, an error halfway, and
// Yes.
TEST_F(JobLinesTest, ARepricingWritesEveryLineOrNoneAndRecalculatesTheJobOnce)
{
    exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL) values ('TRADE')"));
    // The trade level sells BOLT at its standard cost of 5 plus 3.
    exec(QStringLiteral("update ITEMMASTER set STANDARDCOST = 5 where ITEMCODE = 'BOLT'"));
    exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                        "values ('BOLT', 'TRADE', 'Std Cost + ($Value)', 3)"));
    // Twenty lines give an error in the middle something to undo before it and something left
    // after it. The last one carries the override flag and, from the next statement, a price of
    // 11, so a repricing that touched it would show.
    for (int i = 1; i <= 20; ++i)
        line(7000 + i, i * 10, "MAIN", "BOLT", "1", "10", "0", "10", i == 20 ? 1 : 0);
    exec(QStringLiteral("update JOBLINES set ORDERUNITPRICE = 11 where SYSUNIQUEID = 7020"));
    exec(QStringLiteral("update JOBHEADER set OVERRIDEPRICELEVELS = 1"));
    refreshReads();
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    // The inner select puts the lines in order before the list is built, so the text can be
    // compared position by position.
    const auto prices = [&] {
        return stored(QStringLiteral("select list(ORDERUNITPRICE, ',') from (select ORDERUNITPRICE from JOBLINES "
                                     "order by LINENUMBER)"));
    };
    const QString before = prices();
    // The job recalculations of the program's own session.
    const auto runs = [] {
        // The counter is a context variable of the USER_SESSION kind, which Firebird keeps per
        // connection. It has to be read over the program's own connection; over the tests'
        // attachment it would not show the program's runs.
        return db::selectValue(core::companyDatabase(),
                               QStringLiteral("select rdb$get_context('USER_SESSION', 'TVN_JOBVALUES_RUNS') "
                                              "from rdb$database"))
            .toInt();
    };

    // Setting the field is what starts the question and the repricing, just as a choice in the
    // list would. The header has to be in edit first, and events are run afterwards so that the
    // work is finished when the call returns.
    const auto chooseLevel = [&](const QString &level) {
        if (!f->qryMasterEntry_->isEditing())
            f->qryMasterEntry_->edit();
        f->qryMasterEntry_->fieldByName(QStringLiteral("PRICELEVEL")).setValue(level);
        settle();
    };
    // Only the recalculation question gets the answer wanted; any other message is answered with
    // its default button, so an unexpected question is not agreed to by accident. The result is
    // captured by value because the answerer is called long after this function has returned.
    const auto answerRecalculate = [](int result) {
        ui::setMessageAnswerer([result](const ui::MessageRequest &r) {
            return r.text == QLatin1String(jobs::kJobRecalculateQuestion) ? result : ui::modalResultOf(r.defaultButton);
        });
    };

    // No: nothing changes.
    answerRecalculate(ui::mrNo);
    chooseLevel(QStringLiteral("TRADE"));
    EXPECT_EQ(prices(), before);
    // Cancelling puts the old level back on the header, so choosing TRADE again is a change once
    // more and asks again.
    f->qryMasterEntry_->cancel();

    // An error at the twelfth line: every line as it was, the job not held.
    answerRecalculate(ui::mrYes);
    exec(QStringLiteral("create exception TEST_LINE12 'line 12 refused'"));
    exec(QStringLiteral("create trigger TEST_JOBLINES_LINE12 for JOBLINES before update as begin "
                        "if (new.LINENUMBER = 120 and new.ORDERUNITPRICE = 8) then exception TEST_LINE12; end"));
    chooseLevel(QStringLiteral("TRADE"));
    // The eleven lines already written must be back at 10. A loop that committed line by line
    // would show eleven prices of 8 here.
    EXPECT_EQ(prices(), before);
    // The job is held in this table while its lines are repriced. The hold has to be released when
    // the loop fails too, or the job would stay blocked from recalculation.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from BLOCKORDERRECALCULATE")), QStringLiteral("0"));
    exec(QStringLiteral("drop trigger TEST_JOBLINES_LINE12"));

    // Yes: the lines at the level's price, the overridden one kept; the job
    // recalculated once.
    chooseLevel(QString());
    // The count is taken after the level has been cleared, so runs started by clearing it are not
    // counted with those of the repricing.
    const int runsBefore = runs();
    chooseLevel(QStringLiteral("TRADE"));
    // Nineteen lines go to the standard cost of 5 plus 3, and the overridden one keeps its 11.
    QStringList expected(19, QStringLiteral("8.0000"));
    expected << QStringLiteral("11.0000");
    EXPECT_EQ(prices(), expected.join(QLatin1Char(',')));
    // One run for twenty lines: the recalculation is held back during the loop and made once at
    // the end. A run for each line written would give nineteen.
    EXPECT_EQ(runs() - runsBefore, 1);
    // 19 x 8 + 11 = 163.00, so the one recalculation came after the last line had been written.
    EXPECT_EQ(stored(QStringLiteral("select ORIGINALORDERAMOUNT from JOBHEADER where ORDERNUMBER = 'J1'")),
              QStringLiteral("163.00"));
    if (f->qryMasterEntry_->isEditing())
        f->qryMasterEntry_->cancel();
    f->close();
    settle();
}

// The order pricing matrix prices the job from its lines as the repricing
// leaves them: five bolts of 10 at 10 (500.00) go to the trade level's 8
// (400.00), which still reaches a rule from 350, so every line ends at 8
// less 10 %; a rule from 450 no longer holds at 400, and every line keeps
// its 8 without a discount.
class JobOrderPricingTest : public JobLinesTest {
protected:
    // Sets up the job, chooses the trade level through the screen and returns the lines as
    // "price/discount" in line order. From is the order value at which the matrix rule begins. If
    // the form does not open, the empty text returned makes the caller's comparison fail.
    QString repricedWithRuleFrom(const char *From)
    {
        exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL) values ('TRADE')"));
        exec(QStringLiteral("update ITEMMASTER set STANDARDCOST = 5 where ITEMCODE = 'BOLT'"));
        exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                            "values ('BOLT', 'TRADE', 'Std Cost + ($Value)', 3)"));
        // The rule gives a fixed 10 % on the whole order from the value passed in. Its upper value
        // of 0 sets no limit: the rule from 350 is expected to hold at 400.
        exec(QStringLiteral("insert into ORDERPRICEMATRIX (ORDERPRICELEVEL, PRODUCTLEVEL, ORDERPRICEFOR, "
                            "ORDERPRICEVALUE, ORDERPRICEVALUETO, ORDERPRICESTYLE, FIXEDDISCOUNT) values ('All', "
                            "'All', 'Order Value', %1, 0, 'Fixed Discount', 10)")
                 .arg(QLatin1String(From)));
        // Five lines of ten bolts at 10 make 500.00, spread over several lines so a discount given
        // to one line alone would be noticed.
        for (int i = 1; i <= 5; ++i)
            line(7100 + i, i * 10, "MAIN", "BOLT", "10", "10", "0", "10");
        exec(QStringLiteral("update JOBHEADER set OVERRIDEPRICELEVELS = 1"));
        refreshReads();
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            return r.text == QLatin1String(jobs::kJobRecalculateQuestion) ? int(ui::mrYes)
                                                                          : ui::modalResultOf(r.defaultButton);
        });
        TfrmJobOrders *f = openLines(QStringLiteral("J1"));
        if (!f)
            return QString();
        f->qryMasterEntry_->edit();
        f->qryMasterEntry_->fieldByName(QStringLiteral("PRICELEVEL")).setValue(QStringLiteral("TRADE"));
        settle();
        // Depending on how the repricing ends, the header may still be in edit. It is cancelled
        // before closing so that no question about unsaved changes comes up; the lines have been
        // written by then.
        if (f->qryMasterEntry_->isEditing())
            f->qryMasterEntry_->cancel();
        f->close();
        settle();
        return stored(QStringLiteral("select list(ORDERUNITPRICE || '/' || DISCOUNTPERCENT, ',') from (select "
                                     "ORDERUNITPRICE, DISCOUNTPERCENT from JOBLINES order by LINENUMBER)"));
    }
};

// Both totals, 500 before and 400 after, lie above 350, so the rule holds either way. What is
// checked is the order of the sums: the discount is taken from the level's 8, giving 7.20, and not
// from the old 10, which would give 9.
TEST_F(JobOrderPricingTest, ARuleTheRepricedJobStillReachesDiscountsEveryLine)
{
    EXPECT_EQ(repricedWithRuleFrom("350"), QStringList(5, QStringLiteral("7.2000/10.0000")).join(QLatin1Char(',')));
}

// The 450 lies between the total before the repricing, 500, and the total after it, 400. A matrix
// that looked at the old total would still give its 10 %, so this test shows which total is used.
TEST_F(JobOrderPricingTest, ARuleTheRepricedJobNoLongerReachesLeavesTheLevelsPrice)
{
    EXPECT_EQ(repricedWithRuleFrom("450"), QStringList(5, QStringLiteral("8.0000/0.0000")).join(QLatin1Char(',')));
}

TEST(JobLinePricingRules, TheBatchDiscountRatiosTheDiscountedLines)
{
    // Ordered 900.00 after 100.00 of discount: 20 % of 1000 is 200, twice
    // the discount there is.
    EXPECT_EQ(*documents::BatchDiscountRatio(dec("900"), dec("100"), dec("20")), dec("2"));
    // Without any discount on the order there is nothing to scale, and the ratio would divide by
    // zero, so no value comes back.
    EXPECT_EQ(documents::BatchDiscountRatio(dec("900"), dec("0"), dec("20")), std::nullopt);
    // By ratio a line keeps its share: its own 5 % times the ratio of 2 is 10 %. The 20 passed
    // beside it is the order's percentage and is not used for the line in this scope.
    EXPECT_EQ(jobs::JobBatchDiscountForLine(jobs::JobBatchDiscountScope::Ratio, dec("5"), dec("20"), dec("2")),
              std::optional<db::Decimal>(dec("10")));
    // A line without a discount is left alone in the ratio scope. No value means "do not touch",
    // which differs from setting the line to 0.
    EXPECT_EQ(jobs::JobBatchDiscountForLine(jobs::JobBatchDiscountScope::Ratio, dec("0"), dec("20"), dec("2")),
              std::nullopt);
    // In the other scope each line simply takes the 20 %, whatever it had before, and the ratio
    // plays no part.
    EXPECT_EQ(jobs::JobBatchDiscountForLine(jobs::JobBatchDiscountScope::EveryLine, dec("0"), dec("20"), dec("2")),
              std::optional<db::Decimal>(dec("20")));
}

} // namespace

namespace {

// ------------------------------------------------------------ alter markups

TEST(AlterMarkupRules, AGroupsFiguresFromItsSums)
{
    // 150 on a basis of 100 is a markup of 50 %; a new markup of 20 makes 120, a profit of 20. A
    // basis of 0 gives zeros throughout, as there is nothing to divide by or to mark up. A
    // negative basis reports no markup, yet still yields a new price, -12. In the last case 30 x
    // 1.33333 is 39.9999 with its four decimals kept, while the profit of 9.9999 is rounded to 10.
    const struct {
        const char *price, *basis, *newMarkup;
        const char *expected; // markup|new price|new profit
    } cases[] = {
        {"150", "100", "0", "50|100|0"},
        {"150", "100", "20", "50|120|20"},
        {"150", "0", "20", "0|0|0"},
        {"150", "-10", "20", "0|-12|-2"},
        {"100", "30", "33.333", "233.33|39.9999|10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.price) + " on " + c.basis);
        const jobs::MarkupFigures f = jobs::AlterMarkupFigures(dec(c.price), dec(c.basis), dec(c.newMarkup));
        EXPECT_EQ(QStringList({plain(f.Markup), plain(f.NewPrice), plain(f.NewProfit)}).join(QLatin1Char('|')),
                  QLatin1String(c.expected));
    }
    // "Job Task" and "Analysis Code" are also the words UPDATE_JOBLINEPRICES is called with
    // earlier in these tests, so they are keys for the database and not just captions; they must
    // stay exactly as spelt.
    EXPECT_EQ(jobs::AlterMarkupLevelWord(jobs::MarkupJob), QStringLiteral("Job"));
    EXPECT_EQ(jobs::AlterMarkupLevelWord(jobs::MarkupJobTask), QStringLiteral("Job Task"));
    EXPECT_EQ(jobs::AlterMarkupLevelWord(jobs::MarkupLineType), QStringLiteral("Line Type"));
    EXPECT_EQ(jobs::AlterMarkupLevelWord(jobs::MarkupAnalysisGroup), QStringLiteral("Analysis Code"));
}

TEST_F(JobLinesTest, AlterMarkupsPreviewsPerGroupAndTheJobIsRepricedByIt)
{
    // INSTALL: 150.00 on a planned cost of 100.00; MAIN 20.00 on 10.00.
    line(9101, 10, "INSTALL", "BOLT", "10", "15", "10", "15");
    line(9102, 20, "MAIN", "BOLT", "2", "10", "5", "10");
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    // Set at the end of the dialog's steps. An ASSERT that fails in there leaves just that
    // function, so without the flag a dialog that never opened, or steps that stopped early, could
    // go unnoticed.
    bool checked = false;
    // The dialog as the user works it: the level "Job Task", a new markup
    // typed on INSTALL, the level switched and back (the markup dropped),
    // typed again, "Update".
    QTimer::singleShot(0, [&] {
        // This runs from a timer started before the dialog is opened. The call that opens it
        // blocks until it is closed, so the steps have to be waiting already and are carried out
        // inside the dialog's own event loop.
        auto *d = qobject_cast<jobs::TfrmAlterMarkups *>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        settle(3);
        EXPECT_FALSE(d->btnOK->isEnabled());
        d->rgAdjustmentLevel->button(jobs::MarkupJobTask)->click();
        settle(3);
        db::MemTable &rows = *d->tblAlterMarkups_;
        ASSERT_EQ(rows.recordCount(), 2);
        ASSERT_TRUE(rows.locate(QStringLiteral("Name"), QStringLiteral("INSTALL")));
        // Ten bolts at 15 against a cost of 10 each: 150 less 100 is a profit of 50, which is 50 %
        // of the cost.
        EXPECT_EQ(QStringList({rows.fieldByName(QStringLiteral("PlannedPrice")).asString(),
                               rows.fieldByName(QStringLiteral("PlannedCost")).asString(),
                               rows.fieldByName(QStringLiteral("Markup")).asString(),
                               rows.fieldByName(QStringLiteral("Profit")).asString()}),
                  QStringList({"150", "100", "50", "50"}));
        // The group's record is looked up again before each entry, because the text goes into the
        // grid's current row and a change of level fills the rows anew.
        const auto typeMarkup = [&](const char *markup) {
            rows.locate(QStringLiteral("Name"), QStringLiteral("INSTALL"));
            typeIntoGridCell(d, rows, "NewMarkup", QLatin1String(markup));
        };
        typeMarkup("20");
        EXPECT_EQ(rows.fieldByName(QStringLiteral("NewPrice")).asString(), QStringLiteral("120"));
        EXPECT_EQ(rows.fieldByName(QStringLiteral("NewProfit")).asString(), QStringLiteral("20"));
        EXPECT_TRUE(d->btnOK->isEnabled());
        // Going to another level and back rebuilds the groups. A markup typed before belongs to
        // groups that no longer exist, so it is dropped and the button is disabled again;
        // otherwise "Update" would work with a figure the user cannot see.
        d->rgAdjustmentLevel->button(jobs::MarkupLineType)->click();
        settle(2);
        d->rgAdjustmentLevel->button(jobs::MarkupJobTask)->click();
        settle(2);
        rows.locate(QStringLiteral("Name"), QStringLiteral("INSTALL"));
        EXPECT_TRUE(rows.fieldByName(QStringLiteral("NewMarkup")).isNull());
        EXPECT_FALSE(d->btnOK->isEnabled());
        typeMarkup("20");
        // Noted before the last click, as that click closes the dialog and starts the repricing.
        checked = true;
        d->btnOK->click();
    });
    f->Lines->acAlterMarkupsExecute();
    settle();
    EXPECT_TRUE(checked);
    // Only INSTALL repriced: 10 x 1.20; the job worked out again and released.
    EXPECT_EQ(stored(QStringLiteral("select SYSUNIQUEID, ORDERUNITPRICE, PRICEOVERRIDE from JOBLINES order by 1")),
              QStringLiteral("9101|12.0000|1 9102|10.0000|0"));
    // INSTALL is now 10 x 12 and MAIN still 2 x 10, together 140.00. The 0 shows that the hold on
    // the job's recalculation was released.
    EXPECT_EQ(stored(QStringLiteral("select ORIGINALORDERAMOUNT, (select count(*) from BLOCKORDERRECALCULATE) "
                                    "from JOBHEADER where ORDERNUMBER = 'J1'")),
              QStringLiteral("140.00|0"));
    f->close();
    settle();
}

// ------------------------------------------------------------ the line's surroundings

// The actual-issue grid shows what a line of each type is issued by.
TEST(JobLineRules, TheActualIssueColumnsFollowTheLineType)
{
    // Reduces the rule's pairs of field and visibility to the names that are shown, in the rule's
    // own order, so one text covers both the choice of columns and their sequence.
    const auto shownOf = [](const QString &type, bool costs) {
        QStringList shown;
        for (const auto &[field, visible] : jobs::JobActualIssueColumns(type, costs))
            if (visible)
                shown << field;
        return shown.join(QLatin1Char(','));
    };
    // Two things decide: what the type is issued by, and whether the user may see costs. Items and
    // kitsets come from a warehouse and location and never show the cost column here; labour shows
    // the employee, and with costs hidden it loses just the unit cost. A task bill line shows none
    // of these columns.
    const struct {
        const char *type;
        bool costs;
        const char *shown;
    } cases[] = {
        {"Item Code", true, "ACTUALWAREHOUSE,ACTUALLOCATION"},
        {"Descriptor Code", true, "ACTUALUNITCOST"},
        {"Descriptor Code", false, ""},
        {"Labour Code", true, "EMPLOYEENAME,EMPLOYEERATESCALE,ACTUALUNITCOST"},
        {"Labour Code", false, "EMPLOYEENAME,EMPLOYEERATESCALE"},
        {"Kitset Code", true, "ACTUALWAREHOUSE,ACTUALLOCATION"},
        {"Task Bill Code", true, ""},
        {"Catalogue Code", true, "ACTUALUNITCOST"},
        {"Catalogue Code", false, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shownOf(QLatin1String(c.type), c.costs), QLatin1String(c.shown)) << c.type << " " << c.costs;
}

// The values bar shows the order's figures or the actuals', as its combo
// chooses, and follows the header when its values change; the header's
// issue places are open only while it overrides the items' own.
TEST_F(JobLinesTest, TheValuesBarMirrorsTheHeaderAndTheIssuePlacesFollowTheOverride)
{
    exec(QStringLiteral("update JOBHEADER set ORIGINALORDERAMOUNT = 150, ACTUALORDERAMOUNT = 40, "
                        "OVERRIDELOCATIONS = 0 where ORDERNUMBER = 'J1'"));
    refreshReads();
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    auto *nett = qobject_cast<QLineEdit *>(editor(f, "edtValuesNett"));
    auto *combo = qobject_cast<QComboBox *>(editor(f, "mnuJobValues"));
    ASSERT_TRUE(nett && combo);
    // The box shows the amount formatted for reading. Thousands separators are taken out before
    // parsing and trailing zeros after it, so the check does not depend on the display format.
    const auto shown = [nett] { return db::Decimal::parse(nett->text().remove(QLatin1Char(','))).normalized().toString(); };
    EXPECT_EQ(shown(), QStringLiteral("150"));
    combo->setCurrentIndex(1);
    settle(3);
    EXPECT_EQ(shown(), QStringLiteral("40"));
    // A change of the order's figure leaves the actuals shown alone, and
    // shows once the order's values are chosen again.
    db::DataSet &h = *f->qryMasterEntry_;
    // The header is changed in edit and not saved; the bar has to follow the record on the screen,
    // not the stored one.
    h.edit();
    h.fieldByName(QStringLiteral("ORIGINALORDERAMOUNT")).setValue(QVariant::fromValue(db::Decimal(175)));
    settle(3);
    // The bar shows the actuals at this point, so a new order figure must not push itself into the
    // box. It appears when the order's values are chosen again.
    EXPECT_EQ(shown(), QStringLiteral("40"));
    combo->setCurrentIndex(0);
    settle(3);
    EXPECT_EQ(shown(), QStringLiteral("175"));

    QWidget *warehouse = editor(f, "edtIssueWarehouse");
    ASSERT_TRUE(warehouse);
    EXPECT_FALSE(warehouse->isEnabled());
    // The second click checks the way back: closing the issue places again matters as much as
    // opening them.
    click(editor(f, "chkOverrideLocations"));
    EXPECT_TRUE(warehouse->isEnabled());
    click(editor(f, "chkOverrideLocations"));
    EXPECT_FALSE(warehouse->isEnabled());
    // Drops the changed amount and the ticks, so the form closes without anything to save.
    h.cancel();
    f->close();
    settle();
}

// What the job's actuals cost shows on the values bar's "Actual Values":
// four bolts at their average cost of 2.50 and three hours of labour at
// its standard cost of 40.00, booked without a cost, cost the job 130.00
// against the 295.00 they are worth at the lines' prices.
TEST_F(JobLinesTest, TheActualValuesShowWhatTheActualsCost)
{
    // The average cost of 2.50 is chosen to differ from the 2 planned on the line below, so the
    // result shows which of the two the actuals were valued at.
    rows({QStringLiteral("update SYSTEMMASTER set INVENTORYCOSTMETHOD = 'Average'"),
          QStringLiteral("update ITEMMASTER set AVERAGECOST = 2.50 where ITEMCODE = 'BOLT'"),
          QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, STANDARDCOST) values "
                         "('FIT', 'Fitting', 'HR', 40)")});
    line(9101, 10, "MAIN", "BOLT", "4", "10", "2");
    exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, TASKSEQUENCE, CODETYPE, "
                        "LINECODE, LINEUNIT, TAXCODE, ORDERQTY, ORDERUNITPRICE) values (9102, 'J1', 20, 'INSTALL', 20, "
                        "'Labour Code', 'FIT', 'HR', 'GST', 3, 85)"));
    // The two actuals are written without any cost, and flagged so as to make no inventory
    // transaction. Their value therefore has to be found by the recalculation, from the item's
    // average cost and the labour code's standard cost.
    for (const auto &[id, lineId, type, code, unit, qty] :
         {std::tuple{9111, 9101, "Item Code", "BOLT", "EA", 4}, std::tuple{9112, 9102, "Labour Code", "FIT", "HR", 3}})
        exec(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, CODETYPE, "
                            "LINECODE, ACTUALUNIT, ACTUALQTY, NOINVENTORYTRANS) values (:ID, :L, 'J1', :T, :C, :U, :Q, 1)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("L"), lineId}, {QStringLiteral("T"), QLatin1String(type)},
              {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("U"), QLatin1String(unit)},
              {QStringLiteral("Q"), qty}});
    // The actuals came in by SQL, so the recalculation that brings the job's figures up to date
    // after them is called by hand. It also writes the unit costs checked next.
    documents::RecalculateJobAfterActuals(QStringLiteral("J1"));
    refreshReads();
    EXPECT_EQ(stored(QStringLiteral("select LINENUMBER, ACTUALUNITCOST from JOBLINES where ORDERNUMBER = 'J1' "
                                    "order by LINENUMBER")),
              QStringLiteral("10|2.5000 20|40.0000"));

    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    auto *combo = qobject_cast<QComboBox *>(editor(f, "mnuJobValues"));
    ASSERT_TRUE(combo);
    // A control that is missing gives "none", so the comparison fails with a readable text and not
    // with a crash. Figures are brought to two decimals because the margin and markup do not come
    // out even.
    const auto shown = [f](const char *name) {
        auto *e = qobject_cast<QLineEdit *>(editor(f, name));
        return e ? db::Decimal::parse(e->text().remove(QLatin1Char(','))).rescaled(2).toString() : QStringLiteral("none");
    };
    combo->setCurrentIndex(combo->findText(QStringLiteral("Actual Values")));
    settle(3);
    // Worth at the lines' prices: 4 x 10 + 3 x 85 = 295.00. The cost below it is 4 x 2.50 + 3 x 40
    // = 130.00.
    EXPECT_EQ(shown("edtValuesNett"), QStringLiteral("295.00"));
    EXPECT_EQ(shown("edtValuesCost"), QStringLiteral("130.00"));
    // 165.00 over 295.00 and over 130.00.
    EXPECT_EQ(shown("edtValuesMargin"), QStringLiteral("55.93"));
    EXPECT_EQ(shown("edtValuesMarkup"), QStringLiteral("126.92"));
    f->close();
    settle();
}

// ------------------------------------------------------------ catalogue lines

// A catalogue line is picked from the catalogue's lines, each caption over
// its own column, and filled from the row picked.
TEST_F(JobLinesTest, ACatalogueLineIsPickedFromTheCataloguesLinesAndFilledFromIt)
{
    // Each column has a value of its own, so a field filled from the wrong column would show. The
    // name "Marine" stands in the master row and not on the line, which links to it by the number
    // 7.
    rows({QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO, CATALOGUESTATUS) values "
                         "('Marine', 7, 'Active')"),
          QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                         "STDSELLPRICE, STDBUYPRICE, ANALYSISGROUP, JOBNOTES) values (7, 'CAT-ROPE', 'Rope 10mm', "
                         "'M', 4, 2.5, 'RIGGING', 'Cut to length')")});
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    f->acAdd->trigger();
    settle();
    choose(editor(f, "cbxLineType"), QStringLiteral("Catalogue Code"));
    QStringList captions;
    pickCatalogueLine(QStringLiteral("CAT-ROPE"), &captions);
    f->Lines->edtCodePropertiesButtonClick(0);
    settle();
    // Field and caption are checked as pairs. A caption shifted by one column would still be in
    // the list, but beside the wrong field.
    for (const char *pair : {"CATALOGUECODE=Catalogue Code", "ALTERNATECODE=Substitute Code", "CATEGORY=Category",
                             "CATALOGUENO=Catalogue No", "CURRENCYCODE=Currency Code"})
        EXPECT_TRUE(captions.contains(QLatin1String(pair))) << pair << " in " << captions.join(QLatin1Char(' ')).toStdString();
    // The buying price becomes the line's planned cost, and the catalogue's name is brought over
    // from its master by number. The cost is read as a plain number so its scale does not matter.
    EXPECT_EQ(QStringList({l.fieldByName(QStringLiteral("LINECODE")).asString(),
                           l.fieldByName(QStringLiteral("LINEDESCRIPTION")).asString(),
                           l.fieldByName(QStringLiteral("LINEUNIT")).asString(),
                           l.fieldByName(QStringLiteral("LINKEDCATALOGUENAME")).asString(),
                           l.fieldByName(QStringLiteral("ANALYSISCODE")).asString(),
                           l.fieldByName(QStringLiteral("LINENOTES")).asString(),
                           QString::number(l.fieldByName(QStringLiteral("ORDERUNITCOST")).value().toDouble())}),
              QStringList({"CAT-ROPE", "Rope 10mm", "M", "Marine", "RIGGING", "Cut to length", "2.5"}));
    l.cancel();
    f->close();
    settle();
}

// A catalogue line linked to an item asks whether to use the item, its
// stock shown as the user counts it; Yes makes the line the item's.
TEST_F(JobLinesTest, ACatalogueLineLinkedToAnItemOffersItWithItsStockAsCounted)
{
    // The quantities are chosen to show the wording: 7.5 on hand and 3 available have to appear in
    // the question without trailing zeros and with the item's unit.
    rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP, "
                         "ONHANDQTY, AVAILABLEQTY) values ('ROPEBOX', 'Rope in boxes', 'BOX', 30, 'GOODS', 7.5, 3)"),
          QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO, CATALOGUESTATUS) values "
                         "('Marine', 7, 'Active')"),
          QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                         "STDSELLPRICE, LINKEDITEMCODE) values (7, 'CAT-BOX', 'Rope from the catalogue', 'BOX', 28, "
                         "'ROPEBOX')")});
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    f->acAdd->trigger();
    settle();
    choose(editor(f, "cbxLineType"), QStringLiteral("Catalogue Code"));
    pickCatalogueLine(QStringLiteral("CAT-BOX"));
    QStringList questions;
    // Each question is recorded and answered Yes. The list compared afterwards has exactly one
    // entry, so a second question, or the same one asked twice, would fail the test.
    ui::setMessageAnswerer([&questions](const ui::MessageRequest &r) {
        questions << r.text;
        return int(ui::mrYes);
    });
    f->Lines->edtCodePropertiesButtonClick(0);
    settle();
    // The answerer holds a reference to the local list, so it is replaced as soon as the step is
    // over.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
    EXPECT_EQ(questions, QStringList{QStringLiteral("The Item Code Linked to this Catalogue Code has Stock of ( 7.5 / "
                                                    "Avail 3 BOX ), do you wish to use it instead?")});
    EXPECT_EQ(l.fieldByName(QStringLiteral("CODETYPE")).asString(), QStringLiteral("Item Code"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("ROPEBOX"));
    l.cancel();
    f->close();
    settle();
}

// ------------------------------------------------------------ features and options

// The configured unit price of a line: its customer price as the base
// (less the options it carries once saved), the options, and the line's
// discount on both.
TEST(FeaturesRules, TheConfiguredUnitPriceTakesTheDiscountOnBaseAndOptions)
{
    // (100 + 20) less 10 % is 108: the options are discounted along with the base. A discount on
    // the base alone would give 110.
    EXPECT_EQ(plain(sales::FeaturesTotals(dec("100"), dec("20"), dec("10")).TotalUnitPrice), QStringLiteral("108"));
    EXPECT_EQ(plain(sales::FeaturesTotals(dec("100"), dec("0"), dec("0")).TotalUnitPrice), QStringLiteral("100"));
    // The last argument tells the two states of a line apart. Before the options are saved into
    // it, the customer price of 125 is the base itself; afterwards the 25 of options is part of it
    // and is taken out again, leaving 100. Otherwise each opening of the dialog would add the
    // options once more.
    EXPECT_EQ(plain(sales::FeaturesBaseUnitPrice(dec("125"), dec("25"), true)), QStringLiteral("125"));
    EXPECT_EQ(plain(sales::FeaturesBaseUnitPrice(dec("125"), dec("25"), false)), QStringLiteral("100"));
}

// A line of an item sold by its features gets its feature rows; the
// dialog opens on them with the default options chosen, a typed option is
// checked and stored as spelt, and accepting prices the line and builds
// its configured bill; opened again it shows what was stored.
TEST_F(JobLinesTest, FeaturesAndOptionsConfigureAJobLine)
{
    // Colour has a default option and Arms has none, so the dialog opens with one feature chosen
    // and one open. Of the options Padded alone is tied to an item, which decides what ends up in
    // the bill.
    rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, SOURCEDBY, CUSTOMSTYLE) "
                         "values ('CHAIR', 'Chair', 'EA', 'GOODS', 'Custom', 'Features')"),
          QStringLiteral("insert into BOMFEATURES (ITEMCODE, SEQUENCENUMBER, FEATURENAME) values ('CHAIR', 10, 'Colour')"),
          QStringLiteral("insert into BOMFEATURES (ITEMCODE, SEQUENCENUMBER, FEATURENAME) values ('CHAIR', 20, 'Arms')"),
          QStringLiteral("insert into BOMOPTIONS (ITEMCODE, FEATURENAME, OPTIONNAME, PRICEPER, DEFAULTOPTION) "
                         "values ('CHAIR', 'Colour', 'Red', 5, 1)"),
          QStringLiteral("insert into BOMOPTIONS (ITEMCODE, FEATURENAME, OPTIONNAME, PRICEPER, DEFAULTOPTION) "
                         "values ('CHAIR', 'Colour', 'Blue', 8, 0)"),
          QStringLiteral("insert into BOMOPTIONS (ITEMCODE, FEATURENAME, OPTIONNAME, PRICEPER, DEFAULTOPTION, "
                         "OPTIONITEMCODE) values ('CHAIR', 'Arms', 'Padded', 20, 0, 'BOLT')"),
          QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, TASKSEQUENCE, CODETYPE, "
                         "LINECODE, LINEUNIT, TAXCODE, ORDERQTY, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, "
                         "ORDERUNITPRICE, DISCOUNTPERCENT) values (601, 'J1', 10, 'MAIN', 10, 'Item Code', 'CHAIR', "
                         "'EA', 'GST', 2, 100, 100, 90, 10)")});
    refreshReads();
    // The line was written by SQL and no screen is open yet, so these feature rows come from the
    // database itself at the insert.
    EXPECT_EQ(stored(QStringLiteral("select FEATURENAME from JOBBOMFEATURES where JOBLINESYSUNIQUEID = 601 "
                                    "order by SEQUENCENUMBER")),
              QStringLiteral("Colour Arms"));
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    // The dialog is looked up while it is open, as the call that shows it returns to the test. The
    // cast on the last line gives both returns the same type.
    const auto dialog = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<sales::TfrmFeaturesAndOptions *>(w); d && d->isVisible())
                return d;
        return static_cast<sales::TfrmFeaturesAndOptions *>(nullptr);
    };
    f->Lines->edtCodePropertiesButtonClick(2);
    settle();
    sales::TfrmFeaturesAndOptions *d = dialog();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Features and Options"));
    db::MemTable &t = *d->tblFeatures_;
    ASSERT_EQ(t.recordCount(), 2);
    EXPECT_EQ(t.valueAt(0, QStringLiteral("SELECTEDOPTION")).toString(), QStringLiteral("Red"));
    // The default Red adds 5 to the base of 100, and the line's 10 % comes off both: 105 x 0.9 =
    // 94.50.
    EXPECT_EQ(QStringList({d->edtBaseUnitPrice->text(), d->edtOptionsPrice->text(), d->edtTotalUnitPrice->text()}),
              QStringList({"100.00", "5.00", "94.50"}));
    EXPECT_FALSE(d->DBViewFeatures->columnByFieldName(QStringLiteral("FEATUREGROUP"))->isVisible());

    ui::TGridDBTableView *view = d->DBViewFeatures;
    // Opens the cell's editor directly, replaces its text and ends with Return, which commits the
    // entry to the row. The row is a position in the grid, so 1 is Arms, the second feature by
    // sequence.
    const auto typeIntoCell = [view](int row, const char *field, const QString &text) {
        const int column = int(view->columns().indexOf(view->columnByFieldName(QLatin1String(field))));
        const QModelIndex at = view->model()->index(row, column);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *editor = qobject_cast<QLineEdit *>(view->indexWidget(at));
        ASSERT_NE(editor, nullptr) << field;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    };
    ui::clearShownMessages();
    typeIntoCell(1, "SELECTEDOPTION", QStringLiteral("Gold"));
    settle(3);
    EXPECT_EQ(lastMessageText(), QLatin1String(sales::kOptionUnknown));
    // A refused option can leave the row in edit with the wrong text. It is cancelled so that the
    // next entry starts from the row as it was.
    if (t.isEditing())
        t.cancel();
    typeIntoCell(1, "SELECTEDOPTION", QStringLiteral("padded"));
    settle(3);
    typeIntoCell(1, "FEATUREQTY", QStringLiteral("2"));
    settle(3);
    EXPECT_EQ(t.valueAt(1, QStringLiteral("SELECTEDOPTION")).toString(), QStringLiteral("Padded"));
    // Options 5 + 2 x 20 = 45; (100 + 45) less 10 % = 130.50.
    EXPECT_EQ(QStringList({d->edtOptionsPrice->text(), d->edtTotalUnitPrice->text()}),
              QStringList({"45.00", "130.50"}));

    d->btnAccept->click();
    settle();
    EXPECT_FALSE(dialog());
    // The option is stored as the item's list spells it, although it was typed in small letters,
    // and its price is extended by its quantity: 2 x 20 = 40.
    EXPECT_EQ(stored(QStringLiteral("select SELECTEDOPTION, FEATUREQTY, FEATUREEXTENDEDPRICE from JOBBOMFEATURES "
                                    "where JOBLINESYSUNIQUEID = 601 order by SEQUENCENUMBER")),
              QStringLiteral("Red|1.0000|5.0000 Padded|2.0000|40.0000"));
    // The customer price now contains the options, 100 + 45 = 145, and the order price is that
    // less 10 %. This is why a saved line needs the options taken out again when the dialog is
    // opened later.
    EXPECT_EQ(stored(QStringLiteral("select CUSTOMERUNITPRICE, ORDERUNITPRICE from JOBLINES where SYSUNIQUEID = 601")),
              QStringLiteral("145.0000|130.5000"));
    // Padded is tied to BOLT and was taken twice, so the bill has one row of two bolts. Red has no
    // item and adds no row.
    EXPECT_EQ(stored(QStringLiteral("select LINECODE, PERQTY from JOBBOMLINES where JOBLINESYSUNIQUEID = 601")),
              QStringLiteral("BOLT|2.0000"));

    // Opened again: the stored options, the base without them.
    f->Lines->edtCodePropertiesButtonClick(2);
    settle();
    d = dialog();
    ASSERT_TRUE(d);
    // The same three figures as before accepting. A base of 145 here would mean that the options
    // were counted twice.
    EXPECT_EQ(QStringList({d->edtBaseUnitPrice->text(), d->edtOptionsPrice->text(), d->edtTotalUnitPrice->text()}),
              QStringList({"100.00", "45.00", "130.50"}));
    d->btnCancel->click();
    settle();
    f->close();
    settle();
}

// ------------------------------------------------------------ custom products

// A custom product typed on a job line runs its rules script through the
// program's script host: the script's price, quantity and description are
// the line's and the line is kept; a script that fails drops the line; a
// script that makes the line a descriptor line gives it the descriptor.
TEST_F(JobLinesTest, ACustomProductsRulesScriptPricesAndKeepsOrDropsItsLine)
{
    // The real script host is installed for this test and taken out again at its end, because the
    // hook is shared by the whole program.
    core::installScriptHost(&scripting::scriptHost());
    rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, TAXGROUP, SOURCEDBY, CUSTOMSTYLE) "
                         "values ('GATE', 'Custom gate', 'EA', 'GOODS', 'Custom', 'Rules')"),
          QStringLiteral("update DESCRIPTORMASTER set DESCRIPTORUNIT = 'HR', DESCRIPTORDESCRIPTION = 'Plain work' "
                         "where DESCRIPTORCODE = 'PLAIN'")});
    // Replaces the product's script, so that one row at most is there for GATE. The script goes in
    // as a parameter, which spares its quotes from having to be doubled. CUSTOMNOTES is what the
    // script later reads as the line's notes.
    const auto rulesScript = [this](const QString &script) {
        exec(QStringLiteral("delete from CUSTOMPRODUCTS"));
        exec(QStringLiteral("insert into CUSTOMPRODUCTS (ITEMCODE, RULESSCRIPT, CUSTOMNOTES) values ('GATE', :S, "
                            "'Rev A')"),
             {{QStringLiteral("S"), script}});
        refreshReads();
    };
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;

    // The script sees the line's order, quantity and notes and hands back
    // its price, quantity and description: the line is posted with them.
    rulesScript(QStringLiteral("begin\n"
                               "  if (CUSTOMSALESORDERNUMBER = 'J1') and (LINEQTY = 1) and (CUSTOMLINENOTES = 'Rev A') "
                               "then LINEUNITPRICE := 125.5;\n"
                               "  LINEQTY := 3;\n"
                               "  CUSTOMPRODUCTDESCRIPTION := 'Gate 3m';\n"
                               "  CUSTOMLINENOTES := 'Rev B';\n"
                               "end."));
    ui::clearShownMessages();
    newLine(f, "gate");
    settle();
    // Nothing was saved by the test: with a script that succeeds, entering the code is enough to
    // post the line.
    EXPECT_FALSE(l.isEditing());
    // The price of 125.5 is set in the script behind a condition on order number, quantity and
    // notes, so its arrival proves that all three were handed in correctly. The other figures show
    // the way back, with the quantity raised from 1 to 3 and the notes from "Rev A" to "Rev B".
    EXPECT_EQ(stored(QStringLiteral("select LINECODE, CODETYPE, LINEDESCRIPTION, STANDARDUNITPRICE, ORDERQTY, "
                                    "LINENOTES, ORDERUNITPRICE from JOBLINES")),
              QStringLiteral("GATE|Item Code|Gate 3m|125.5000|3.0000|Rev B|125.5000"));

    // A script that fails says so and the line it was run for is dropped.
    rulesScript(QStringLiteral("begin\n  LINEUNITPRICE := 1 div 0;\nend."));
    ui::clearShownMessages();
    newLine(f, "GATE");
    settle();
    // The division by zero makes the script fail while it runs, not when it is read. Only the
    // start of the message is compared, as the rest is the script engine's own wording.
    EXPECT_TRUE(lastMessageText().startsWith(QStringLiteral("Script Failed: "))) << lastMessageText().toStdString();
    EXPECT_FALSE(l.isEditing());
    // The one row left is the line from the first script; the line of the failed script is gone.
    EXPECT_EQ(stored(QStringLiteral("select count(*) from JOBLINES")), QStringLiteral("1"));

    // A script may turn the line into a descriptor line: it takes the
    // descriptor's unit and keeps the script's description (the price is
    // then the descriptor's own).
    rulesScript(QStringLiteral("begin\n"
                               "  CUSTOMPRODUCTCODE := 'PLAIN';\n"
                               "  CUSTOMPRODUCTCODETYPE := 'Descriptor Code';\n"
                               "  CUSTOMPRODUCTDESCRIPTION := 'Gate fitting';\n"
                               "end."));
    // The code typed is GATE, but the line is looked for under PLAIN afterwards, since the script
    // exchanges code and type while the entry is being handled.
    newLine(f, "GATE");
    settle();
    EXPECT_EQ(stored(QStringLiteral("select CODETYPE, LINECODE, LINEUNIT, LINEDESCRIPTION from JOBLINES "
                                    "where LINECODE = 'PLAIN'")),
              QStringLiteral("Descriptor Code|PLAIN|HR|Gate fitting"));
    f->close();
    settle();
    core::installScriptHost(nullptr);
}

// The answers a configured job line was built from go with the line.
TEST_F(JobLinesTest, AJobLinesConfigurationAnswersAreDeletedWithIt)
{
    line(501, 10, "MAIN", "BOLT", "1", "10", "0");
    // The answer for 777 belongs to no line that is deleted here. It has to survive, which shows
    // that the delete takes the answers by the line's key and does not empty the table.
    rows({QStringLiteral("insert into JOBBOMQUESTIONS (JOBLINESYSUNIQUEID, ITEMCODE, QUESTIONTEXT, ANSWERVALUE) "
                         "values (501, 'BOLT', 'Length?', '3m')"),
          QStringLiteral("insert into JOBBOMQUESTIONS (JOBLINESYSUNIQUEID, ITEMCODE, QUESTIONTEXT, ANSWERVALUE) "
                         "values (777, 'BOLT', 'Colour?', 'Red')"),
          QStringLiteral("delete from JOBLINES where SYSUNIQUEID = 501")});
    EXPECT_EQ(stored(QStringLiteral("select JOBLINESYSUNIQUEID from JOBBOMQUESTIONS")), QStringLiteral("777"));
}

// ------------------------------------------------------------ task, type and place of a line

namespace {

// The line numbers of the lines grid, top to bottom.
QStringList gridLineNumbers(TfrmJobOrders *f)
{
    // Reads what the grid displays, in the order it displays it; a query would give the stored
    // rows but not their place on the screen.
    QStringList numbers;
    ui::TGridDBTableView *view = f->documentLinesView();
    // The column is found by its field, so the helper goes on working when columns are moved.
    const int column = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("LINENUMBER"))));
    for (int r = 0; r < view->dataModel()->rowCount(); ++r)
        numbers << view->dataModel()->text(r, column);
    return numbers;
}

// The row of a pick list that shows Text is chosen.
void chooseRow(QWidget *modal, const QString &Text)
{
    // Used inside a whenModal handler, which hands over whatever modal window has opened. The cast
    // fails for any other kind of dialog, and the test then says so.
    auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
    ASSERT_NE(lookup, nullptr) << "no pick list";
    ui::TGridDBTableView *view = lookup->DBView;
    for (int r = 0; r < view->dataModel()->rowCount(); ++r)
        for (int c = 0; c < int(view->columns().size()); ++c)
            if (view->dataModel()->text(r, c) == Text) {
                view->setFocusedRow(r);
                lookup->btnClose->click();
                return;
            }
    ADD_FAILURE() << "no row holds " << Text.toStdString();
}

// The visible tabs of the line-entry pages, by caption.
QStringList shownPages(TfrmJobOrders *f)
{
    QStringList shown;
    QTabWidget *entry = f->lineEntryPages();
    for (int i = 0; i < entry->count(); ++i)
        if (entry->isTabVisible(i))
            shown << entry->tabText(i);
    return shown;
}

} // namespace

// Adds what the tests on a line's place need: a second job, J2, with three tasks, and a way to
// store a line on a task with its sequence. The sequence SURVEY, FIT, TEST is not alphabetical, so
// lines sorted by the task's name would come out in a different order.
class JobLinePlacesTest : public JobLinesTest {
protected:
    void SetUp() override
    {
        JobLinesTest::SetUp();
        rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, JOBSTYLE, TAXGROUP, "
                             "ORDERDATE) values ('J2', 'SERVICE', 'Open', 'ACME', 'Customer', 'LOCAL', current_date)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                             "values ('J2', 'SURVEY', 10, 'Multiple Job Lines can be linked to this Task')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                             "values ('J2', 'FIT', 20, 'Multiple Job Lines can be linked to this Task')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                             "values ('J2', 'TEST', 30, 'Multiple Job Lines can be linked to this Task')")});
    }

    // A stored line of an order on a task at the task's place.
    void placed(qint64 id, const char *order, int lineNo, const char *task, int sequence, const char *type,
                const char *code)
    {
        // The caller gives the task's sequence along with its name, and the two have to agree with
        // the job's tasks, because the row is stored as given. Each line is one unit at 10 without
        // cost or tax code.
        exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, TASKSEQUENCE, "
                            "CODETYPE, LINECODE, LINEUNIT, ORDERQTY, ORDERUNITPRICE) values (:ID, :O, :L, :T, :S, :Y, "
                            ":C, 'EA', 1, 10)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("O"), QLatin1String(order)},
              {QStringLiteral("L"), lineNo}, {QStringLiteral("T"), QLatin1String(task)},
              {QStringLiteral("S"), sequence}, {QStringLiteral("Y"), QLatin1String(type)},
              {QStringLiteral("C"), QLatin1String(code)}});
        refreshReads();
    }

    // The line of that number focused in the lines grid, as a click on it.
    static void focusLine(TfrmJobOrders *f, int lineNo)
    {
        // The row is found by the number shown in the grid. After the focus has moved, the data
        // set's current record is checked too, since the editors work on that record and not on
        // the grid's row.
        const int row = int(gridLineNumbers(f).indexOf(QString::number(lineNo)));
        ASSERT_GE(row, 0) << lineNo;
        f->documentLinesView()->setFocusedRow(row);
        settle();
        ASSERT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINENUMBER")).asInt(), lineNo);
    }
};

// A line's task decides its place: typed on a stored line or picked on a
// new one, the line takes the task's sequence, is listed among that task's
// lines after the save with the focus still on it, and the job sheet
// prints it under that task.
TEST_F(JobLinePlacesTest, ALineTakesItsTasksPlaceOnTheScreenAndOnTheJobSheet)
{
    placed(701, "J2", 10, "SURVEY", 10, "Item Code", "BOLT");
    placed(702, "J2", 20, "FIT", 20, "Item Code", "PIPE");
    placed(703, "J2", 30, "FIT", 20, "Item Code", "BOLT");
    placed(704, "J2", 40, "SURVEY", 10, "Item Code", "PIPE");
    TfrmJobOrders *f = openLines(QStringLiteral("J2"));
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    ui::TGridDBTableView *view = f->documentLinesView();
    // Lines are ordered by task first and by line number within the task, so the two SURVEY lines,
    // 10 and 40, stand together at the top.
    EXPECT_EQ(gridLineNumbers(f), (QStringList{"10", "40", "20", "30"}));

    // The SURVEY line typed onto TEST.
    focusLine(f, 10);
    ASSERT_EQ(l.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), 701);
    type(editor(f, "edtTaskName"), QStringLiteral("TEST"));
    // The sequence follows as soon as the task is entered, before any save. The save then only has
    // to store it.
    EXPECT_EQ(l.fieldByName(QStringLiteral("TASKSEQUENCE")).asInt(), 30);
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("select TASKNAME, TASKSEQUENCE from JOBLINES where SYSUNIQUEID = 701")),
              QStringLiteral("TEST|30"));
    EXPECT_EQ(gridLineNumbers(f), (QStringList{"40", "20", "30", "10"}));
    EXPECT_EQ(l.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), 701);
    EXPECT_EQ(view->focusedRow(), 3);

    // A new line whose task is picked with the task button.
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    type(editor(f, "edtCode"), QStringLiteral("BOLT"));
    // The handler for the pick list is armed before the button is clicked, as the click does not
    // return until the list is closed.
    whenModal([](QWidget *modal) { chooseRow(modal, QStringLiteral("FIT")); });
    qobject_cast<ui::TButtonEdit *>(editor(f, "edtTaskName"))->clickButton(0);
    settle();
    EXPECT_EQ(l.fieldByName(QStringLiteral("TASKNAME")).asString(), QStringLiteral("FIT"));
    EXPECT_EQ(l.fieldByName(QStringLiteral("TASKSEQUENCE")).asInt(), 20);
    f->acSave->trigger();
    settle();
    EXPECT_EQ(stored(QStringLiteral("select TASKNAME, TASKSEQUENCE from JOBLINES where ORDERNUMBER = 'J2' and "
                                    "LINENUMBER = 50")),
              QStringLiteral("FIT|20"));
    // The new line is number 50 but belongs to FIT, so it is shown after 30 and above the TEST
    // line, not at the end where it was added.
    EXPECT_EQ(gridLineNumbers(f), (QStringList{"40", "20", "30", "50", "10"}));
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 50);
    EXPECT_EQ(view->focusedRow(), 3);

    // The job sheet of the demo company's outputs, each line under its task.
    QFile demo(testsupport::schemaDir() + QStringLiteral("/demo/demo.sql"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(demo.readAll());
    // Cuts one statement out of the demo script. From the output's name the search goes back to
    // the start of its INSERT and on to the next semicolon, so there must be no semicolon in the
    // values that follow the name.
    const qsizetype named = all.indexOf(QStringLiteral("CAST('Job Order' AS VARCHAR(50))"));
    ASSERT_GE(named, 0);
    const qsizetype from = all.lastIndexOf(QStringLiteral("INSERT INTO OUTPUTMASTER"), named);
    exec(all.mid(from, all.indexOf(QLatin1Char(';'), named) - from));
    QDir().mkpath(core::run().AppPath + QStringLiteral("Reports"));
    const QString layout = core::run().AppPath + QStringLiteral("Reports/JobOrder.fr3");
    // QFile::copy does not overwrite an existing file, so a layout left by an earlier run is
    // removed first.
    QFile::remove(layout);
    ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/Reports/JobOrder.fr3"), layout));
    refreshReads();
    QList<core::OutputRunArgs> runs;
    // The first run is only recorded: the screen builds its arguments as for a real print and
    // nothing is produced. The recorder refers to a local list, so the guard below takes it out
    // however the test ends.
    coretest::standIns().RunOutputByName = [&runs](const core::OutputRunArgs &a) { runs << a; };
    const auto unrecord = qScopeGuard([] { coretest::standIns().RunOutputByName = {}; });
    f->PrintOrder(4);
    settle();
    ASSERT_EQ(runs.size(), 1);
    core::OutputRunArgs a = runs.first();
    QTemporaryDir dir;
    // The recorded run is then repeated through the real reporting with its target changed to an
    // export, where the CC address carries the path of the PDF to write. Everything else stays as
    // the screen passed it.
    a.DeviceIndex = reporting::dcEmailDirect;
    a.EmailAddress = reporting::kExportOnly;
    a.CCAddress = dir.path() + QStringLiteral("/job.pdf");
    core::installOutputHost(&reporting::outputHost());
    const auto uninstall = qScopeGuard([] { core::installOutputHost(nullptr); });
    core::outputHost().RunOutputByName(a);
    ASSERT_TRUE(QFileInfo::exists(a.CCAddress)) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString text = documentprint::pdfText(a.CCAddress);
    QStringList printed;
    // Keeps the task headings and the rows that begin with a line number and one of the two codes.
    // Titles, totals and other text are passed over, so the check is on grouping and order and not
    // on the layout.
    static const QRegularExpression row(QStringLiteral("^\\s*(Task: \\S+|\\d+\\s+(BOLT|PIPE))\\b"));
    for (const QString &lineText : text.split(QLatin1Char('\n')))
        if (const QRegularExpressionMatch m = row.match(lineText); m.hasMatch())
            printed << m.captured(1).simplified();
    EXPECT_EQ(printed, (QStringList{"Task: SURVEY", "40 PIPE", "Task: FIT", "20 PIPE", "30 BOLT", "50 BOLT",
                                    "Task: TEST", "10 BOLT"}))
        << text.toStdString();
    f->close();
    settle();
}

// The focused line's type sets the line-entry pages, the code edit's
// buttons, the actual issues' columns and the contents' roll-ups, as the
// user moves from line to line or chooses another type.
TEST_F(JobLinePlacesTest, TheFocusedLinesTypeSetsItsPagesButtonsAndColumns)
{
    placed(801, "J1", 10, "MAIN", 10, "Item Code", "BOLT");
    placed(802, "J1", 20, "MAIN", 10, "Catalogue Code", "CAT-ROPE");
    placed(803, "J1", 30, "MAIN", 10, "Labour Code", "FITTER");
    placed(804, "J1", 40, "MAIN", 10, "Kitset Code", "KIT1");
    placed(805, "J1", 50, "MAIN", 10, "Descriptor Code", "PLAIN");
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    auto *code = qobject_cast<ui::TButtonEdit *>(editor(f, "edtCode"));
    auto *unit = qobject_cast<ui::TButtonEdit *>(editor(f, "edtUnit"));
    ui::TGridDBTableView *issues = f->findChild<ui::TGridDBTableView *>(QStringLiteral("DBViewActualIssues"));
    ASSERT_TRUE(code && unit && issues);
    const auto issueColumn = [issues](const char *field) {
        return issues->columnByFieldName(QLatin1String(field))->isVisible();
    };
    // One row for each line type, holding what differs between them. A catalogue line cannot be
    // typed at all and has just the lookup button, a kitset lacks the unit lookup, and the stock
    // places among the actual issues go with items and kitsets alone.
    const struct {
        int lineNo;
        const char *pages;   // besides "Job Line", "Line Properties", "Warranty", "Order History"
        bool readOnly;
        const char *buttons; // lookup, bar code, custom product, master
        bool unitLookup;
        bool stockPlaces;
        bool priceRollup;
    } cases[] = {
        {10, "Line Source,Actual Issues", false, "1101", true, true, false},
        {20, "Line Source,Actual Issues", true, "1000", false, false, false},
        {30, "Actual Issues,Schedule Info", false, "1101", false, false, false},
        {40, "Line Source,Actual Issues,Kitset Contents", false, "1001", false, true, true},
        {50, "Line Source,Actual Issues", false, "1101", false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lineNo);
        focusLine(f, c.lineNo);
        QStringList pages = shownPages(f);
        // The pages common to all types are taken out of the list, so the table has to name just
        // those that depend on the type.
        for (const char *always : {"Job Line", "Line Properties", "Warranty", "Order History"})
            pages.removeOne(QLatin1String(always));
        EXPECT_EQ(pages.join(QLatin1Char(',')), QLatin1String(c.pages));
        EXPECT_EQ(code->isReadOnly(), c.readOnly);
        // The four buttons are written as a row of digits in the order given above: "1101" is
        // lookup, bar code and master, without the custom product button.
        QString buttons;
        for (int b = 0; b < 4; ++b)
            buttons += code->isButtonVisible(b) ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(buttons, QLatin1String(c.buttons));
        EXPECT_EQ(unit->isButtonVisible(0), c.unitLookup);
        EXPECT_EQ(issueColumn("ACTUALWAREHOUSE"), c.stockPlaces);
        EXPECT_EQ(issueColumn("ACTUALLOCATION"), c.stockPlaces);
        EXPECT_EQ(issueColumn("EMPLOYEENAME"), c.lineNo == 30);
        EXPECT_EQ(editor(f, "chbxContentPriceRollup")->isVisibleTo(f), c.priceRollup);
    }

    // The kitset line's type chosen as "Descriptor Code": the contents go.
    focusLine(f, 40);
    auto *types = qobject_cast<QComboBox *>(editor(f, "cbxLineType"));
    ASSERT_TRUE(types);
    types->setFocus();
    // Typing a letter in a closed list jumps to the entry that begins with it, and "D" fits
    // "Descriptor Code" alone. This is the second way to choose a type, beside the arrow keys that
    // choose uses.
    QTest::keyClicks(types, QStringLiteral("D"));
    settle();
    db::SqlDataSet &l = *f->qryDetailLines_;
    EXPECT_EQ(l.fieldByName(QStringLiteral("CODETYPE")).asString(), QStringLiteral("Descriptor Code"));
    // The old code was a kitset's and means nothing for the new type, so it is cleared together
    // with the pages that belonged to it.
    EXPECT_TRUE(l.fieldByName(QStringLiteral("LINECODE")).isNull());
    EXPECT_EQ(shownPages(f).contains(QStringLiteral("Kitset Contents")), false);
    EXPECT_FALSE(editor(f, "chbxContentPriceRollup")->isVisibleTo(f));
    l.cancel();
    f->close();
    settle();
}

// A line of a task that stands for a single task bill keeps its type, code
// and task; an ordinary line beside it is open to change and is never
// offered the task-bill type.
TEST_F(JobLinePlacesTest, ATaskBillsLineIsLockedAndTheLinesBesideItAreNot)
{
    // The wording of TASKTOJOBLINES decides here: this task stands for one task bill, while MAIN
    // and INSTALL of the base fixture take several lines.
    rows({QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, TASKBILLSTATUS) values ('TB1', 'Active')"),
          QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                         "values ('J1', 'CHECKS', 30, 'A Single Task Bill is Linked to this Task')")});
    placed(901, "J1", 10, "CHECKS", 30, "Task Bill Code", "TB1");
    placed(902, "J1", 20, "MAIN", 10, "Item Code", "BOLT");
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    auto *types = qobject_cast<QComboBox *>(editor(f, "cbxLineType"));
    ASSERT_TRUE(types);
    const auto offered = [types] {
        QStringList words;
        for (int i = 0; i < types->count(); ++i)
            words << types->itemText(i);
        return words;
    };
    // One digit each for type, code and task, so "000" is a fully locked line and "001" one whose
    // task alone can be changed.
    const auto editable = [f] {
        QString open;
        for (const char *name : {"cbxLineType", "edtCode", "edtTaskName"})
            open += editor(f, name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return open;
    };
    // The two lines are visited twice. The lock has to come back on the second visit and must not
    // stick to the ordinary line after the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        focusLine(f, 10);
        EXPECT_EQ(editable(), QStringLiteral("000"));
        EXPECT_EQ(types->currentText(), QStringLiteral("Task Bill Code"));
        EXPECT_TRUE(shownPages(f).contains(QStringLiteral("Task Bill Contents")));
        EXPECT_TRUE(shownPages(f).contains(QStringLiteral("Task Completions")));
        focusLine(f, 20);
        EXPECT_EQ(editable(), QStringLiteral("111"));
        // The task-bill type has to be in the list while the locked line is focused, or its own
        // type could not be shown, and has to be gone again here.
        EXPECT_EQ(offered(), (QStringList{"Item Code", "Descriptor Code", "Labour Code", "Kitset Code",
                                          "Catalogue Code"}));
        EXPECT_FALSE(shownPages(f).contains(QStringLiteral("Task Completions")));
    }
    // Issued against, an ordinary line keeps its type and code, not its task.
    exec(QStringLiteral("update JOBLINES set TOTALISSUEDQTY = 2 where SYSUNIQUEID = 902"));
    refreshReads();
    // The issued quantity was set by SQL, so the page reads its lines again; the lock depends on
    // the line as it is loaded.
    f->readLines();
    settle();
    focusLine(f, 20);
    EXPECT_EQ(editable(), QStringLiteral("001"));
    f->close();
    settle();
}

// A superseded item entered on a line, from the lookup or typed, becomes
// its successor with the successor's unit and description, and the user
// is told once.
TEST_F(JobLinePlacesTest, ASupersededItemIsReplacedAndTheUserToldOnce)
{
    rows({QStringLiteral("update ITEMRULES set ITEMSUPERSESSIONACTIVE = 1"),
          QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP, "
                         "ITEMSUPERSEDED, SUPERSESSIONCODE) values ('NUT-M6', 'Hex nut M6', 'EA', 1, 'GOODS', 1, "
                         "'NUT-M8')"),
          QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP) "
                         "values ('NUT-M8', 'Hex nut M8 zinc', 'BAG', 2, 'GOODS')")});
    // The update above changes nothing if the rules table has no row, so one is inserted in that
    // case. Supersession has to be active for the replacement to happen at all.
    if (stored(QStringLiteral("select count(*) from ITEMRULES")) == QLatin1String("0"))
        exec(QStringLiteral("insert into ITEMRULES (ITEMSUPERSESSIONACTIVE) values (1)"));
    refreshReads();
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    // The text has to match the program's message letter by letter, its spelling included, because
    // the messages are counted by equality.
    const QString told = QStringLiteral("Item: NUT-M6 was superceded with item: NUT-M8");
    for (const bool fromLookup : {false, true}) {
        SCOPED_TRACE(fromLookup ? "lookup" : "typed");
        f->acAdd->trigger();
        settle();
        ASSERT_EQ(l.state(), db::DataSetState::Insert);
        ui::clearShownMessages();
        auto *code = qobject_cast<ui::TButtonEdit *>(editor(f, "edtCode"));
        if (fromLookup) {
            whenModal([](QWidget *modal) { chooseRow(modal, QStringLiteral("NUT-M6")); });
            code->setFocus();
            code->clickButton(0);
        } else {
            type(code, QStringLiteral("nut-m6"));
        }
        // The replacement may take several turns of the event loop after the entry, so the test
        // waits up to ten seconds for a code to appear. On the line just added the field is empty
        // until then.
        EXPECT_TRUE(QTest::qWaitFor([&l] { return !l.fieldByName(QStringLiteral("LINECODE")).isNull(); }, 10000));
        settle();
        EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("NUT-M8"));
        EXPECT_EQ(messageTexts().count(told), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
        f->acSave->trigger();
        settle();
        // Counted again after the save: storing the line checks the code once more, and that must
        // not bring up the message a second time.
        EXPECT_EQ(messageTexts().count(told), 1);
        const qint64 id = l.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
        // The successor is sold by the bag while the old nut was counted by the piece, so the unit
        // shows that the successor's own data was taken and not just its code.
        EXPECT_EQ(stored(QStringLiteral("select LINECODE, LINEUNIT, LINEDESCRIPTION from JOBLINES where "
                                        "SYSUNIQUEID = %1")
                             .arg(id)),
                  QStringLiteral("NUT-M8|BAG|Hex nut M8 zinc"));
    }
    f->close();
    settle();
}

// The planned cost, markup and margin of a line are shown, captions and
// all, only to a user who may see the job's values.
// F9 in the line code scans a bar code into it, where the code shows its
// bar code button; elsewhere it asks nothing.
TEST_F(JobLinePlacesTest, F9InTheLineCodeScansABarCode)
{
    rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP, "
                         "ITEMBARCODE) values ('WASHER-M8', 'Washer M8', 'EA', 1, 'GOODS', '9400000000017')")});
    refreshReads();
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    db::SqlDataSet &l = *f->qryDetailLines_;
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    choose(editor(f, "cbxLineType"), QStringLiteral("Item Code"));
    auto *code = qobject_cast<ui::TButtonEdit *>(editor(f, "edtCode"));
    ASSERT_TRUE(code);
    // Shows that the scan window really opened, as the expectations inside the handler are never
    // reached if it does not.
    bool asked = false;
    whenModal([&asked](QWidget *modal) {
        auto *scan = qobject_cast<core::TfrmScanBarcode *>(modal);
        ASSERT_TRUE(scan);
        asked = true;
        EXPECT_EQ(scan->lblPrompt->text(), QStringLiteral("Please Scan Bar Code"));
        QTest::keyClicks(scan->edtBarcode, QStringLiteral("9400000000017"));
        QTest::keyClick(scan->edtBarcode, Qt::Key_Return);
    });
    // The key acts on the line code while it has the focus, so the focus is set and settled before
    // F9 is sent.
    code->setFocus();
    settle();
    QTest::keyClick(code, Qt::Key_F9);
    EXPECT_TRUE(QTest::qWaitFor([&l] { return !l.fieldByName(QStringLiteral("LINECODE")).isNull(); }, 10000));
    settle();
    EXPECT_TRUE(asked);
    // What was scanned is the bar code, yet the line has to hold the item's code, so the number
    // was looked up and not just copied into the field.
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINECODE")).asString(), QStringLiteral("WASHER-M8"));
    l.cancel();
    settle();
    f->close();
    settle();
}

TEST_F(JobLinePlacesTest, ALinesCostsAreHiddenFromAClerkWithoutCostingRights)
{
    // The job type is told to show costs, which leaves the user's right as the one thing that can
    // hide them in this test.
    exec(QStringLiteral("update JOBTYPES set SHOWCOSTS = 1 where ORDERTYPE = 'SERVICE'"));
    placed(811, "J1", 10, "MAIN", 10, "Item Code", "BOLT");
    ui::TAction *values = common::MainAction(QStringLiteral("acJobValues"));
    ASSERT_TRUE(values);
    const bool wasEnabled = values->isEnabled();
    // The action belongs to the program's main window and outlives the test. The guard puts its
    // state back even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([values, wasEnabled] { values->setEnabled(wasEnabled); });
    for (const bool costing : {true, false}) {
        SCOPED_TRACE(costing ? "costing" : "clerk");
        // Whether this action is enabled stands for the user's right to see the job's values. It
        // is set before the form is opened, and each round opens a new form.
        values->setEnabled(costing);
        TfrmJobOrders *f = openLines(QStringLiteral("J1"));
        ASSERT_TRUE(f);
        QWidget *page = editor(f, "tsJobLine");
        for (const char *name : {"edtCost", "edtMarkup", "edtMargin", "edtCost4"})
            EXPECT_EQ(editor(f, name)->isVisibleTo(page), costing) << name;
        // The captions are found by their text and checked along with the fields, because a
        // caption left over an empty place would still tell a clerk that there is something to
        // see.
        for (QLabel *label : page->findChildren<QLabel *>())
            for (const char *caption : {"Planned Unit Cost", "Cost Markup %", "Sales Margin %"})
                if (label->text() == QLatin1String(caption)) {
                    EXPECT_EQ(label->isVisibleTo(page), costing) << caption;
                }
        f->close();
        settle();
    }
}

// Maximised on a laptop's screen the Lines page shows at least eight
// lines above the line-entry pages, its columns whole, costs and all.
TEST_F(JobLinePlacesTest, TheLinesPageShowsEightLinesOnALaptopScreen)
{
    exec(QStringLiteral("update JOBTYPES set SHOWCOSTS = 1 where ORDERTYPE = 'SERVICE'"));
    // Twelve lines are more than the eight required, so the count below is limited by the room on
    // the screen and not by the number of rows.
    for (int i = 1; i <= 12; ++i)
        placed(820 + i, "J1", i * 10, "MAIN", 10, "Item Code", "BOLT");
    ui::TAction *values = common::MainAction(QStringLiteral("acJobValues"));
    ASSERT_TRUE(values);
    const bool wasEnabled = values->isEnabled();
    const auto restore = qScopeGuard([values, wasEnabled] { values->setEnabled(wasEnabled); });
    // The costs are switched on because the entry pages need the most room with them, and that
    // room is taken from the grid.
    values->setEnabled(true);
    TfrmJobOrders *f = openLines(QStringLiteral("J1"));
    ASSERT_TRUE(f);
    f->showMaximized();
    settle(30);
    // If the environment variable names a file, a picture of the form is saved there for a look by
    // eye; otherwise nothing is written. The test's result does not depend on it.
    const QString shot = QString::fromLocal8Bit(qgetenv("TARVANE_SCREENSHOT"));
    if (!shot.isEmpty())
        f->grab().save(shot);
    ui::TGridDBTableView *view = f->documentLinesView();
    EXPECT_TRUE(editor(f, "edtCost")->isVisible());
    int whole = 0;
    // A row counts if its top is not above the visible area and its bottom not below it. A row cut
    // off at the lower edge is therefore not one of the eight.
    for (int r = 0; r < view->model()->rowCount(); ++r)
        if (view->rowViewportPosition(r) >= 0
            && view->rowViewportPosition(r) + view->rowHeight(r) <= view->viewport()->height())
            ++whole;
    EXPECT_GE(whole, 8);
    // A scroll bar whose maximum is 0 has nowhere to scroll to, so the columns fit into the width
    // of the grid.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    f->close();
    settle();
}

} // namespace
