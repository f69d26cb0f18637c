// General budgets as the database keeps them and as a user drives their
// screens: spreading and totals, copies and budgets from history, the
// budget screen's captions and locks, and the comparisons run only as the
// single select they are allowed to be.
#include "../documents/documentstest.h"

#include "core/fieldlookups.h"
#include "core/screenregistry.h"
#include "invoicing/budgetrules.h"
#include "invoicing/frmbudgetcomparisons.h"
#include "invoicing/frmgeneralbudgets.h"
#include "invoicing/frmnewbudget.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "support/testdb.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using invoicing::TfrmGeneralBudgets;
using invoicing::TfrmNewBudget;

// The tests write through SQL and through the screens, and read results back with committed(), so
// they check what the database holds and not only what a control shows.
class BudgetsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Must come before open(), which calls the budget screen by its routine name and finds it
        // only once it is registered.
        invoicing::RegisterBudgetScreens();
        testsupport::setUpDone("BudgetsTest");
    }

    // Fifteen rounds of at least 10 ms, so about 150 ms, give screens time to work through events
    // that follow from other events.
    static void settle()
    {
        for (int i = 0; i < 15; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Accepts either a line edit or a control that contains one. The old text is selected so that
    // typing replaces it, and Tab leaves the field so that the entry is finished as by a user. A
    // failed ASSERT returns only from this helper, not from the calling test.
    static void type(QWidget *edit, const QString &text)
    {
        ASSERT_NE(edit, nullptr);
        auto *line = qobject_cast<QLineEdit *>(edit);
        if (!line)
            line = edit->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Tab);
        settle();
    }

    // A radio button clicked on its circle, as a user does.
    static void pick(QRadioButton *Button)
    {
        QTest::mouseClick(Button, Qt::LeftButton, {}, QPoint(6, Button->height() / 2));
        settle();
    }

    // Inserts a Revenue budget by company with the other two styles "All". It goes straight to the
    // table, so a refusal by the database reaches the caller as an exception.
    void budget(const QString &name, const QString &cls = QStringLiteral("Sales"), int year = 2025)
    {
        exec(QStringLiteral("insert into BUDGETMASTER (BUDGETNAME, BUDGETYEAR, BUDGETCLASS, BUDGETVALUETYPE, "
                            "BUDGETSTYLE1, BUDGETSTYLE2, BUDGETSTYLE3) values (:N, :Y, :C, 'Revenue', 'Company', "
                            "'All', 'All')"),
             {{QStringLiteral("N"), name}, {QStringLiteral("C"), cls}, {QStringLiteral("Y"), year}});
    }

    // Returns the twelve periods separated by spaces, then a bar and the line total, for example
    // "100.00 ... 100.00|1200.00". The condition should match a single line. One null among the
    // values makes the whole string null, so a period that was not filled cannot go unnoticed.
    QString periods(const QString &where)
    {
        QStringList p;
        for (int n = 1; n <= 12; ++n)
            p << QStringLiteral("PERIOD%1VALUE").arg(n);
        return committed(QStringLiteral("select %1 || '|' || BUDGETTOTALVALUE from BUDGETDETAIL where %2")
                             .arg(p.join(QStringLiteral(" || ' ' || ")), where))
            .toString();
    }

    // Returns the budget's total as text, so the two decimals are compared as well and no rounding
    // of floating point numbers comes in.
    QString total(const QString &name)
    {
        return committed(QStringLiteral("select BUDGETTOTALVALUE from BUDGETMASTER where BUDGETNAME = :N"),
                         {{QStringLiteral("N"), name}})
            .toString();
    }

    // A non-planned sales invoice of one line.
    void invoice(const QString &number, const QString &date, double nett, const QString &print = QStringLiteral("Printed"))
    {
        // An exchange rate of 1 and no tax make the nett amount the only figure that can reach a
        // budget built from history.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                            "EXCHANGERATE) values (:N, :D, 'Direct Invoice', 'C1', 1)"),
             {{QStringLiteral("N"), number}, {QStringLiteral("D"), date}});
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, LINECODE, "
                            "INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) "
                            "values (:N, 1, 10, 'Descriptor Code', 'SERVICE', 1, :E, :E, 0, :E)"),
             {{QStringLiteral("N"), number}, {QStringLiteral("E"), nett}});
        // The print status is set last, once the header and line exist. "Printed" is what the
        // history tests count; "Not Printed" leaves the invoice planned, which one of them relies
        // on.
        exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = :P where INVOICENUMBER = :N"),
             {{QStringLiteral("N"), number}, {QStringLiteral("P"), print}});
    }

    // The routine's result is not used, so the screen is looked for among the top level windows.
    // The visibility check passes over a budget screen that exists but is not on show. Gives null
    // when none is found, so callers assert the result before using it.
    TfrmGeneralBudgets *open()
    {
        core::CallOpenRoutine(QStringLiteral("ShowGeneralBudgets"));
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmGeneralBudgets *>(w); s && s->isVisible()) {
                activate(s);
                settle();
                return s;
            }
        return nullptr;
    }
};

// Spreading an annual amount, with no spread factor and with one, and the
// line and budget totals the database keeps as lines change.
TEST_F(BudgetsTest, AnnualAmountsSpreadAndTotalsFollowTheLines)
{
    budget(QStringLiteral("B25"));
    // A spread factor that puts two of three parts on month 1 and one part on month 12. The zero
    // months show that nothing is spread where the factor is 0.
    exec(QStringLiteral("insert into ANNUALSPREADFACTORS (SPREADFACTOR, MONTH1FACTOR, MONTH2FACTOR, MONTH3FACTOR, "
                        "MONTH4FACTOR, MONTH5FACTOR, MONTH6FACTOR, MONTH7FACTOR, MONTH8FACTOR, MONTH9FACTOR, "
                        "MONTH10FACTOR, MONTH11FACTOR, MONTH12FACTOR, TOTALFACTOR) values ('Q1', 2, 0, 0, 0, 0, 0, 0, 0, "
                        "0, 0, 0, 1, 3)"));
    // A null factor spreads evenly. 1000 / 12 is 83.33; eleven of these make 916.63, so period 12
    // takes the remaining 83.37 and the line adds up to exactly 1000.00. With Q1, 100 x 2 / 3 is
    // 66.67 and period 12 gets 33.33.
    struct Case {
        const char *value, *annual, *factor, *expected;
    } cases[] = {
        {"A", "1200", nullptr, "100.00 100.00 100.00 100.00 100.00 100.00 100.00 100.00 100.00 100.00 100.00 100.00|1200.00"},
        {"B", "1000", nullptr, "83.33 83.33 83.33 83.33 83.33 83.33 83.33 83.33 83.33 83.33 83.33 83.37|1000.00"},
        // 2/3 and the remainder on period 12.
        {"C", "100", "Q1", "66.67 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 33.33|100.00"},
    };
    // Only the annual value is inserted. The periods read back were worked out by the database and
    // not by a screen.
    for (const Case &c : cases) {
        exec(QStringLiteral("insert into BUDGETDETAIL (BUDGETNAME, BUDGETSTYLE1VALUE, SPREADFACTOR, ANNUALVALUE) "
                            "values ('B25', :V, :F, :A)"),
             {{QStringLiteral("V"), QLatin1String(c.value)},
              {QStringLiteral("F"), c.factor ? QVariant(QLatin1String(c.factor)) : QVariant()},
              {QStringLiteral("A"), QLatin1String(c.annual)}});
        EXPECT_EQ(periods(QStringLiteral("BUDGETSTYLE1VALUE = '%1'").arg(QLatin1String(c.value))), QLatin1String(c.expected))
            << c.value;
    }
    // The new line took its budget's styles.
    EXPECT_EQ(committed(QStringLiteral("select list(distinct BUDGETSTYLE1 || '/' || BUDGETSTYLE2) from BUDGETDETAIL")).toString(),
              QStringLiteral("Company/All"));
    // 1200 + 1000 + 100 for the three lines.
    EXPECT_EQ(total(QStringLiteral("B25")), QStringLiteral("2300.00"));
    // Changing one period by hand, 100 to 150, raises the line and with it the budget by 50.
    exec(QStringLiteral("update BUDGETDETAIL set PERIOD1VALUE = 150 where BUDGETSTYLE1VALUE = 'A'"));
    EXPECT_EQ(total(QStringLiteral("B25")), QStringLiteral("2350.00"));
    // Removing line B takes its 1000 out of the budget total again, 2350 to 1350.
    exec(QStringLiteral("delete from BUDGETDETAIL where BUDGETSTYLE1VALUE = 'B'"));
    EXPECT_EQ(total(QStringLiteral("B25")), QStringLiteral("1350.00"));
    // A name in use, in any case, is refused.
    EXPECT_THROW(budget(QStringLiteral("b25")), std::exception);
}

// "New Budget" copying: the copy's periods by the factor, and its two
// refusals, each keeping the dialog open and writing nothing.
TEST_F(BudgetsTest, CopyingMultipliesEachPeriodAndRefusesBlankOrUsedNames)
{
    budget(QStringLiteral("B25"));
    // 1200 without a spread factor gives 100.00 a period, which makes the effect of the copy
    // factor easy to read.
    exec(QStringLiteral("insert into BUDGETDETAIL (BUDGETNAME, BUDGETSTYLE1VALUE, ANNUALVALUE) values ('B25', 'C1', 1200)"));
    refreshReads();
    TfrmNewBudget w;
    w.show();
    activate(&w);
    settle();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("New Budget"));
    EXPECT_TRUE(w.rbScratch->isChecked());
    // The groups for copying and for history open only with their own radio button, and choosing
    // one leaves the other closed.
    EXPECT_FALSE(w.findChild<QWidget *>(QStringLiteral("gbCopy"))->isEnabled());
    pick(w.rbCopy);
    EXPECT_TRUE(w.findChild<QWidget *>(QStringLiteral("gbCopy"))->isEnabled());
    EXPECT_FALSE(w.findChild<QWidget *>(QStringLiteral("gbHistory"))->isEnabled());
    type(w.findChild<QWidget *>(QStringLiteral("edtFromBudget")), QStringLiteral("B25"));
    // The ratio is a percentage added to each period: 10 turns 100.00 into 110.00, and the total
    // 1200.00 into 1320.00.
    type(w.findChild<QWidget *>(QStringLiteral("edtRatio")), QStringLiteral("10"));

    ui::clearShownMessages();
    // The name is still blank here while the source budget and ratio are filled in, so the message
    // can only be about the name.
    QTest::mouseClick(w.btnCreate, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Budget Name"));
    type(w.findChild<QWidget *>(QStringLiteral("edtToBudget")), QStringLiteral("B25"));
    QTest::mouseClick(w.btnCreate, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicates are not allowed"));
    EXPECT_TRUE(w.isVisible());
    // Still just the source budget after both refusals, so no half-made copy was left behind.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from BUDGETMASTER")).toInt(), 1);

    // The dialog is used on after the refusals with its other entries kept; a valid name alone is
    // now enough to create the copy.
    type(w.findChild<QWidget *>(QStringLiteral("edtToBudget")), QStringLiteral("B26"));
    QTest::mouseClick(w.btnCreate, Qt::LeftButton);
    settle();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.createdName(), QStringLiteral("B26"));
    EXPECT_FALSE(w.fromScratch());
    EXPECT_EQ(periods(QStringLiteral("BUDGETNAME = 'B26'")),
              QStringLiteral("110.00 110.00 110.00 110.00 110.00 110.00 110.00 110.00 110.00 110.00 110.00 110.00|1320.00"));
    EXPECT_EQ(total(QStringLiteral("B26")), QStringLiteral("1320.00"));
    // The copy also takes over the class and style of its source, neither of which was entered in
    // the dialog.
    EXPECT_EQ(committed(QStringLiteral("select BUDGETCLASS || BUDGETSTYLE1 from BUDGETMASTER where BUDGETNAME = 'B26'"))
                  .toString(),
              QStringLiteral("SalesCompany"));
}

// From the previous year with a July start: August 2024 is period 2, and a
// planned invoice is not history.
TEST_F(BudgetsTest, FromPreviousYearTakesEachMonthOfTheFinancialYearByTheFactor)
{
    setOption(QStringLiteral("FINANCIALSTARTMONTH"), QStringLiteral("7"));
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('C1')"));
    // The two printed August invoices make 800, and 10 percent more is 880.00. If the planned 1000
    // were counted as well, the period would show 1980.00.
    invoice(QStringLiteral("I1"), QStringLiteral("2024-08-15"), 500);
    invoice(QStringLiteral("I2"), QStringLiteral("2024-08-20"), 300);
    invoice(QStringLiteral("I3"), QStringLiteral("2024-08-21"), 1000, QStringLiteral("Not Printed"));
    // Makes sure that I3 really is planned. Otherwise the expected 880.00 would not prove that
    // planned invoices are left out.
    ASSERT_EQ(committed(QStringLiteral("select INVOICESTATUS from SALESINVOICEHEADER where INVOICENUMBER = 'I3'")).toString(),
              QStringLiteral("Planned"));
    refreshReads();
    TfrmNewBudget w;
    w.show();
    activate(&w);
    settle();
    pick(w.rbHistory);
    EXPECT_TRUE(w.rbPreviousYear->isChecked());
    // "Previous year" needs a year and no number of days, so only the year box is open.
    EXPECT_TRUE(w.findChild<QWidget *>(QStringLiteral("spnHistoryYear"))->isEnabled());
    EXPECT_FALSE(w.findChild<QWidget *>(QStringLiteral("spnHistoryDays"))->isEnabled());
    db::DataSet *t = w.tblNewBudget_;
    // The style and the two years are set on the dialog's own record instead of through its
    // controls, and the record has to be in edit state for that. The factor and name are typed, so
    // those controls are covered.
    t->edit();
    t->fieldByName(QStringLiteral("BUDGETSTYLE1")).setValue(QStringLiteral("Company"));
    t->fieldByName(QStringLiteral("HISTORYYEAR")).setValue(2024);
    t->fieldByName(QStringLiteral("BUDGETYEAR")).setValue(2025);
    type(w.findChild<QWidget *>(QStringLiteral("edtHistoryFactor")), QStringLiteral("10"));
    ui::clearShownMessages();
    QTest::mouseClick(w.btnCreate, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Budget Name"));
    type(w.findChild<QWidget *>(QStringLiteral("edtBudgetName")), QStringLiteral("H25"));
    QTest::mouseClick(w.btnCreate, Qt::LeftButton);
    settle();
    ASSERT_EQ(w.result(), QDialog::Accepted) << lastMessageText().toStdString();
    // Both invoices belong to C1, so a budget by company gets one line for them and not one per
    // invoice.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from BUDGETDETAIL where BUDGETNAME = 'H25'")).toInt(), 1);
    EXPECT_EQ(periods(QStringLiteral("BUDGETNAME = 'H25' and BUDGETSTYLE1VALUE = 'C1'")),
              QStringLiteral("0.00 880.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00 0.00|880.00"));
}

// The budget screen as a new user finds it: Add, a budget from scratch, its
// period captions, the locks of a line's value and of a budget with lines.
TEST_F(BudgetsTest, ANewBudgetFromScratchShowsItsMonthsAndLocksWhatItsLinesNeed)
{
    setOption(QStringLiteral("FINANCIALSTARTMONTH"), QStringLiteral("7"));
    TfrmGeneralBudgets *s = open();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Budgets"));
    EXPECT_EQ(s->pcMaster->tabText(0) + '|' + s->pcMaster->tabText(1) + '|' + s->pcMaster->tabText(2),
              QStringLiteral("List|Detail|Lines"));
    // Prepared before Add is triggered because the dialog is modal: the trigger does not return
    // until the handler has filled in the name and pressed Create.
    whenModalUp([](QWidget *w) { return qobject_cast<TfrmNewBudget *>(w) != nullptr; },
                [](QWidget *w) {
                    auto *d = qobject_cast<TfrmNewBudget *>(w);
                    activate(d);
                    settle();
                    type(d->findChild<QWidget *>(QStringLiteral("edtBudgetName")), QStringLiteral("B25"));
                    QTest::mouseClick(d->btnCreate, Qt::LeftButton);
                });
    s->acAdd->trigger();
    settle();
    // Once the dialog is closed, the screen moves to the Detail page by itself with the new budget
    // as its current record.
    ASSERT_EQ(s->pcMaster->currentWidget(), s->tsEntry);
    db::DataSet *e = s->qryMasterEntry_;
    EXPECT_EQ(db::variantText(e->fieldByName(QStringLiteral("BUDGETNAME")).value()), QStringLiteral("B25"));
    // The year is fixed so that the month captions checked further down do not depend on the day
    // the test is run.
    e->fieldByName(QStringLiteral("BUDGETYEAR")).setValue(2025);
    s->acSave->trigger();
    settle();
    // The class and style were not entered, so this fixes the defaults of a budget from scratch:
    // Sales and All.
    ASSERT_EQ(committed(QStringLiteral("select BUDGETCLASS || '/' || BUDGETSTYLE1 || '/' || BUDGETYEAR from BUDGETMASTER"))
                  .toString(),
              QStringLiteral("Sales/All/2025"));
    // A saved budget without lines still lets its class be changed, but its name is already
    // locked.
    EXPECT_TRUE(s->findChild<QWidget *>(QStringLiteral("cbxBudgetClass"))->isEnabled());
    EXPECT_FALSE(s->findChild<QWidget *>(QStringLiteral("edtBudgetName"))->isEnabled());

    s->pcMaster->setCurrentWidget(s->tsLines);
    settle();
    QStringList captions;
    for (int n = 1; n <= 12; ++n)
        captions << s->DBEntryView->columnByFieldName(QStringLiteral("PERIOD%1VALUE").arg(n))->caption();
    // With a July start the year turns between periods 6 and 7: period 6 is Dec-2025 and period 12
    // is Jun-2026, although the budget year is 2025.
    EXPECT_EQ(captions.first() + ' ' + captions.at(5) + ' ' + captions.last(), QStringLiteral("Jul-2025 Dec-2025 Jun-2026"));

    // The same Add action as before, but on the Lines page it starts a new line and not a new
    // budget.
    s->acAdd->trigger();
    settle();
    db::DataSet *l = s->qryDetailLines_;
    ASSERT_TRUE(l->isEditing());
    EXPECT_EQ(db::variantText(l->fieldByName(QStringLiteral("BUDGETSTYLE1")).value()), QStringLiteral("All"));
    ui::TGridColumn *value1 = s->DBEntryView->columnByFieldName(QStringLiteral("BUDGETSTYLE1VALUE"));
    ui::TGridColumn::CellStyle cell;
    // The lock depends on the style of this row, so the cell's style is asked for by record number
    // and not read from the column.
    value1->cellStyle(l->recNo(), cell);
    EXPECT_TRUE(cell.readOnly) << "an All style has no value";
    l->fieldByName(QStringLiteral("BUDGETSTYLE1")).setValue(QStringLiteral("Company"));
    settle();
    // The column's tag holds the number of the lookup for the chosen style, the same 1015 that
    // BudgetStyleLookup gives for Company in a Sales budget.
    EXPECT_EQ(value1->tag(), 1015);
    l->fieldByName(QStringLiteral("BUDGETSTYLE1VALUE")).setValue(QStringLiteral("C1"));
    // C1 is a value of the Company style and would mean nothing under Site, so the change of style
    // must empty it. The style and value are then entered again for the save.
    l->fieldByName(QStringLiteral("BUDGETSTYLE1")).setValue(QStringLiteral("Site"));
    settle();
    EXPECT_TRUE(l->fieldByName(QStringLiteral("BUDGETSTYLE1VALUE")).isNull()) << "a style change blanks its value";
    l->fieldByName(QStringLiteral("BUDGETSTYLE1")).setValue(QStringLiteral("Company"));
    l->fieldByName(QStringLiteral("BUDGETSTYLE1VALUE")).setValue(QStringLiteral("C1"));
    l->fieldByName(QStringLiteral("ANNUALVALUE")).setValue(QStringLiteral("1200"));
    s->acSave->trigger();
    settle();
    EXPECT_FALSE(l->isEditing()) << lastMessageText().toStdString();
    EXPECT_EQ(db::variantText(l->fieldByName(QStringLiteral("PERIOD1VALUE")).value()), QStringLiteral("100.00"))
        << "the lines are read again after a post";
    // The budget's own record shows the new total too, although only the line was saved.
    EXPECT_EQ(db::variantText(e->fieldByName(QStringLiteral("BUDGETTOTALVALUE")).value()), QStringLiteral("1200.00"));
    EXPECT_EQ(committed(QStringLiteral("select PERIOD1VALUE || '/' || PERIOD12VALUE from BUDGETDETAIL")).toString(),
              QStringLiteral("100.00/100.00"));
    EXPECT_EQ(total(QStringLiteral("B25")), QStringLiteral("1200.00"));

    s->pcMaster->setCurrentWidget(s->tsEntry);
    settle();
    // Now that the budget has a line, its class and styles are closed, since the line was entered
    // under them. The year and value type can still be changed.
    for (const char *locked : {"cbxBudgetClass", "cbxStyle1", "cbxStyle2", "cbxStyle3"})
        EXPECT_FALSE(s->findChild<QWidget *>(QLatin1String(locked))->isEnabled()) << locked;
    for (const char *open : {"spnBudgetYear", "cbxValueType"})
        EXPECT_TRUE(s->findChild<QWidget *>(QLatin1String(open))->isEnabled()) << open;
    EXPECT_EQ(invoicing::BudgetStyleLookup(QStringLiteral("Company"), QStringLiteral("Purchases")), 1001);
    // Closed so that a later open() does not come upon this screen as the visible one.
    s->close();
    settle();
}

TEST(BudgetRules, PeriodCaptionsAndStyleLookups)
{
    EXPECT_EQ(invoicing::BudgetPeriodCaptions(2025, 7).join(' '),
              QStringLiteral("Jul-2025 Aug-2025 Sep-2025 Oct-2025 Nov-2025 Dec-2025 Jan-2026 Feb-2026 Mar-2026 Apr-2026 "
                             "May-2026 Jun-2026"));
    // A start month of 0 is taken as January.
    EXPECT_EQ(invoicing::BudgetPeriodCaptions(2025, 0).first(), QStringLiteral("Jan-2025"));
    // 0 means that the style has no list of values, which holds for All and for a blank style.
    // Company has a different lookup for Sales than for Purchases, so the class has to be passed
    // along with the style.
    struct Case {
        const char *style, *cls;
        int lookup;
    } cases[] = {{"All", "Sales", 0},          {"", "Sales", 0},
                 {"Company", "Sales", 1015},    {"Company", "Purchases", 1001},
                 {"Salesperson or Buyer", "Purchases", 1016}, {"Line Type", "Sales", 1176},
                 {"Company Region", "Sales", 1029}, {"Descriptor Code", "Purchases", 1047}};
    for (const Case &c : cases)
        EXPECT_EQ(invoicing::BudgetStyleLookup(QLatin1String(c.style), QLatin1String(c.cls)), c.lookup) << c.style;
}

TEST(BudgetRules, OnlyOneSelectWithKnownParametersMayRun)
{
    // The names that a comparison may use as parameters; a colon followed by another name is
    // refused, and the message says which one.
    const QStringList known{QStringLiteral("BUDGETNAME"), QStringLiteral("HISTORYYEAR")};
    // An empty refusal means that the statement may run. One closing semicolon is accepted, and so
    // are semicolons inside a string or a comment, but a second statement after a semicolon is
    // refused even when the first is a select.
    struct Case {
        const char *sql, *refusal;
    } cases[] = {
        {"select * from BUDGET_COMPARISON(:BUDGETNAME, 'x', null, :HISTORYYEAR);", ""},
        {"  ", "There is no statement for this comparison"},
        {"update BUDGETMASTER set BUDGETYEAR = 1999", "Only a select statement can be run here"},
        {"select 1 from RDB$DATABASE; delete from BUDGETMASTER", "Only a select statement can be run here"},
        {"select ';' from RDB$DATABASE /* ; */ where 1 = :BUDGETNAME", ""},
        {"select * from CUSTOMERMASTER where CUSTOMER = :COMPANY", "The statement uses an unknown parameter: COMPANY"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(core::CheckSelectStatement(QLatin1String(c.sql), known), QLatin1String(c.refusal)) << c.sql;
}

// The comparison dialogs: the enabling of the type, the statement handed to
// the analysis viewer, stored statements refused before they run, and a
// job's budget styles.
TEST_F(BudgetsTest, ComparisonsRunOnlyTheirSelectAndHandItToTheAnalysis)
{
    budget(QStringLiteral("B25"));
    exec(QStringLiteral("insert into BUDGETDETAIL (BUDGETNAME, BUDGETSTYLE1VALUE, ANNUALVALUE) values ('B25', 'C1', 1200)"));
    refreshReads();
    // The starting values show what did not happen: rows stays -1 if no data set arrived, while 0
    // would mean that an empty one did.
    struct Shown {
        QString title;
        int kind = 0;
        int rows = -1;
    } shown;
    // Takes the place of the analysis viewer and notes what it is given: the title as argument 0,
    // the data set as argument 1 and the kind of display as argument 3.
    core::RegisterOpenRoutine(QStringLiteral("ShowAnalysis"), [&shown](const QVariantList &args) {
        shown.title = args.value(0).toString();
        shown.kind = args.value(3).toInt();
        if (auto *ds = qobject_cast<db::DataSet *>(args.value(1).value<QObject *>())) {
            shown.rows = 0;
            // Counts by walking through the records, which also shows that the data set is open
            // and readable when it is handed over.
            for (ds->first(); !ds->eof(); ds->next())
                ++shown.rows;
        }
        return QVariant();
    });
    invoicing::TfrmBudgetComparisons w;
    w.show();
    activate(&w);
    settle();
    EXPECT_EQ(w.cbxComparisonType->currentText(), QStringLiteral("Budget to Actual"));
    EXPECT_TRUE(w.spnActualYear->isEnabled());
    EXPECT_FALSE(w.edtSecondaryBudget->isEnabled());
    // Switched there and back, because the fields must follow the type each time it changes: a
    // comparison with actuals needs a year, one between two budgets needs the second budget.
    w.cbxComparisonType->setCurrentText(QStringLiteral("Budget to Budget"));
    EXPECT_FALSE(w.spnActualYear->isEnabled());
    EXPECT_TRUE(w.edtSecondaryBudget->isEnabled());
    w.cbxComparisonType->setCurrentText(QStringLiteral("Budget to Actual"));
    EXPECT_TRUE(w.spnActualYear->isEnabled());
    EXPECT_FALSE(w.edtSecondaryBudget->isEnabled());

    w.edtBudgetName->setText(QStringLiteral("B25"));
    QTest::mouseClick(w.btnAnalysis, Qt::LeftButton);
    settle();
    EXPECT_EQ(shown.title, QStringLiteral("Budget Comparisons"));
    EXPECT_EQ(shown.kind, 1);
    EXPECT_EQ(shown.rows, 12) << "one row a period for the one line";

    struct Stored {
        const char *sql, *message;
    } stored[] = {{"update BUDGETMASTER set BUDGETYEAR = 1999", "Only a select statement can be run here"},
                  {"select 1 from RDB$DATABASE; delete from BUDGETMASTER", "Only a select statement can be run here"},
                  {"select * from CUSTOMERMASTER where CUSTOMER = :COMPANY",
                   "The statement uses an unknown parameter: COMPANY"},
                  {"", "There is no statement for this comparison"}};
    for (const Stored &c : stored) {
        // The chart button runs the statement stored in this column, so each case stores its text
        // there first. An empty text is stored as null to cover a rule that was never filled in.
        exec(QStringLiteral("update GENERALRULES set BUDGETCHARTSQL = :S"),
             {{QStringLiteral("S"), *c.sql ? QVariant(QLatin1String(c.sql)) : QVariant()}});
        refreshReads();
        // Cleared in each pass, as the title left from the analysis above would otherwise look
        // like a viewer opened by the refused statement.
        shown = Shown{};
        ui::clearShownMessages();
        QTest::mouseClick(w.btnChart, Qt::LeftButton);
        settle();
        EXPECT_EQ(lastMessageText(), QLatin1String(c.message)) << c.sql;
        EXPECT_TRUE(shown.title.isEmpty()) << c.sql;
    }
    // The budget is still there and still has its year, so neither the update nor the delete
    // hidden behind a select was carried out.
    EXPECT_EQ(committed(QStringLiteral("select count(*) || '/' || min(BUDGETYEAR) from BUDGETMASTER")).toString(),
              QStringLiteral("1/2025"));

    invoicing::TfrmJobBudgetComparisons j;
    j.show();
    settle();
    // Two rows for J2 with different styles, Task and Job, are what the style list should offer
    // for that job. J1 has no rows at all.
    exec(QStringLiteral("insert into JOBBUDGETS (ORDERNUMBER, BUDGETSTYLE, BUDGETVALUETYPE, PERIOD1VALUE) "
                        "values ('J2', 'Task', 'Cost', 10)"));
    exec(QStringLiteral("insert into JOBBUDGETS (ORDERNUMBER, BUDGETSTYLE, BUDGETVALUETYPE, PERIOD2VALUE) "
                        "values ('J2', 'Job', 'Cost', 5)"));
    refreshReads();
    j.edtOrderNumber->setText(QStringLiteral("J1"));
    settle();
    EXPECT_EQ(j.cbxBudgetStyle->count(), 0) << "a job without budget rows offers no style";
    // Changing the order number fills the list again without another step by the user.
    j.edtOrderNumber->setText(QStringLiteral("J2"));
    settle();
    EXPECT_EQ(j.cbxBudgetStyle->count(), 2);
    // No total was inserted with the two rows; the database worked out 10 and 5 from their
    // periods.
    EXPECT_EQ(committed(QStringLiteral("select sum(BUDGETTOTALVALUE) from JOBBUDGETS")).toString(), QStringLiteral("15.00"));
}

// "Monthly Average from past": the last days' total a day, times the days of
// each month of the budget year.
TEST_F(BudgetsTest, AMonthlyAverageTakesTheDaysOfEachPeriodsMonth)
{
    setOption(QStringLiteral("FINANCIALSTARTMONTH"), QStringLiteral("7"));
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('C1')"));
    // Dates relative to today, because the average looks back from the current day. Yesterday's
    // 300 lies within the last 30 days, while the 900 of 40 days ago must stay out; counted in, it
    // would make 40 a day and 1240.00 for July.
    invoice(QStringLiteral("I1"), QDate::currentDate().addDays(-1).toString(Qt::ISODate), 300);
    invoice(QStringLiteral("I2"), QDate::currentDate().addDays(-40).toString(Qt::ISODate), 900);
    // The procedure is called directly, without the dialog, with no factor and 30 days to average
    // over. As the year starts in July, period 8 is February.
    exec(QStringLiteral("execute procedure CREATE_BUDGETFROMHISTORY ('A25', 2025, 'Sales', 'Company', 'All', 'All', "
                        "'Revenue', 'Average', null, 0, 30)"));
    // 300 / 30 a day: July 2025 has 31 days, February 2026 28.
    EXPECT_EQ(committed(QStringLiteral("select PERIOD1VALUE || ' ' || PERIOD8VALUE from BUDGETDETAIL where BUDGETNAME = 'A25' "
                                       "and BUDGETSTYLE1VALUE = 'C1'"))
                  .toString(),
              QStringLiteral("310.00 280.00"));
}


// A budget's lines maximised on a laptop screen: every caption whole, on
// two lines where it is long ("Annual Spread Amount"), and the twelve
// months with the line's styles and totals side by side, no scrolling
// sideways.
TEST_F(BudgetsTest, TheLinesFitAMaximisedLaptopScreenWithEveryCaptionWhole)
{
    budget(QStringLiteral("B25"));
    // 12000 a year gives 1000.00 a period, so the columns have to hold figures of a realistic
    // width and not just the captions.
    exec(QStringLiteral("insert into BUDGETDETAIL (BUDGETNAME, BUDGETSTYLE1VALUE, ANNUALVALUE) values ('B25', 'C1', 12000)"));
    TfrmGeneralBudgets *s = open();
    ASSERT_TRUE(s);
    // Maximised before the Lines page is opened, so the columns are laid out for the final width.
    s->showMaximized();
    settle();
    s->pcMaster->setCurrentWidget(s->tsLines);
    settle();
    ui::TGridDBTableView *view = s->DBEntryView;
    ASSERT_TRUE(view->isVisible());
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    QHeaderView *header = view->horizontalHeader();
    const QFontMetrics metrics(header->font());
    // The style keeps this margin free on both sides of a caption, so the room for text is the
    // section width less twice the margin.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QStringList cut;
    bool annualSeen = false;
    for (int section = 0; section < header->count(); ++section) {
        // Hidden columns take no space on the screen, and their captions cannot be cut off.
        if (header->isSectionHidden(section))
            continue;
        const QString caption = view->model()->headerData(section, Qt::Horizontal).toString();
        annualSeen = annualSeen || caption == QLatin1String("Annual Spread Amount");
        const QRect room(0, 0, header->sectionSize(section) - 2 * margin, header->height());
        // With word wrap the measured rectangle grows wider than the room if a single word does
        // not fit, and higher if the caption needs more lines than the header has. Either one
        // means that a user would see it cut.
        const QRect needed = metrics.boundingRect(room, Qt::TextWordWrap, caption);
        if (needed.width() > room.width() || needed.height() > room.height())
            cut << caption;
        // The figures show whole too.
        const QString figure = view->model()->index(0, section).data().toString();
        // Six pixels are allowed for the space around the text in a cell. Figures do not wrap, so
        // their width alone decides.
        if (metrics.horizontalAdvance(figure) + 6 > header->sectionSize(section))
            cut << figure;
    }
    // Without this the test could pass with the long caption hidden or renamed, and the wrapping
    // would not have been checked at all.
    EXPECT_TRUE(annualSeen);
    // The texts that do not fit are collected first and reported together, so one run names each
    // column that is too narrow.
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('|')).toStdString();
}

} // namespace
