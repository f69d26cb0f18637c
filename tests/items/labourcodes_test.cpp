// The labour code master driven as a new user drives it (a new code with
// its defaults, its apostrophe, its unit and its checks), the standard cost
// its breakdown gives, and the sub-screens of a code: its sell rates with
// the rate each gives, its override times, alternates and properties.
#include "itemstest.h"

#include "core/maindm.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "items/labour/frmlabouralternates.h"
#include "items/labour/frmlabourcodes.h"
#include "items/labour/frmlabouroverridetimes.h"
#include "items/labour/frmlabourproperties.h"
#include "items/labour/frmlabourrates.h"
#include "items/labour/labourrules.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/popuppanel.h"

#include <QPushButton>
#include <QTabWidget>

namespace {

using items::TfrmLabourCodes;

// Each test gets a database holding one known labour code, L1, and two units. The helpers drive a
// screen by keys and clicks as a user would, and the results are then read in two places: the
// entry dataset for what the record holds now, and committed() for what was really saved.
class LabourCodesTest : public itemstest::ItemsTest {
protected:
    // The order counts. The rows go in first, then the read transaction is ended if one is open,
    // and only then are the settings loaded, so that they hold the tax group set here.
    void SetUp() override
    {
        ItemsTest::SetUp();
        exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT) values ('HR', 1)"));
        exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT) values ('EA', 0)"));
        // The breakdown of L1 gives 30 x 1.2 + 4 = 40, but the stored cost is 50. The gap lets a
        // test tell a stored cost from a calculated one.
        exec(QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT, LABOURSTATUS, "
                            "STDSELLRATE, STANDARDCOST, LABOURDIRECTCOST, LABOURVAROHPERCENT, LABOURFIXEDOHCOST) "
                            "values ('L1', 'Fitter', 'HR', 'Active', 80, 50, 30, 20, 4)"));
        // PURCH is the value a new labour code is later expected to carry as its TAXGROUP.
        exec(QStringLiteral("update SYSTEMMASTER set DEFAULTPURCTAXGROUP = 'PURCH', CANCELCONFIRMATION = 0"));
        // The read transaction need not have been started yet, so it is committed only when it is
        // active.
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
        core::LoadSystemSettings();
        // Later checks look at the last message shown, so one left over from the set-up must not
        // be taken for the test's own.
        ui::clearShownMessages();
    }

    // A closed screen may still exist under the same object name, so a hidden one is passed over.
    // Null when no visible window has the name.
    static QWidget *screenNamed(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    // Opens a screen by its registered routine name, the way other screens reach it, and then
    // finds it by its object name. The result is null when no such window shows or when it is of
    // another class, so callers assert it before use.
    template <class Form> Form *openScreen(const char *routine, const char *form, const QString &code = QString())
    {
        core::CallOpenRoutine(QLatin1String(routine), {code});
        auto *f = qobject_cast<Form *>(screenNamed(QLatin1String(form)));
        if (f)
            activate(f);
        return f;
    }

    // Selecting all first makes the typed text replace the old content. Real key events are sent
    // instead of calling setText, so that whatever the edit does on each key, such as changing an
    // apostrophe, takes place.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    // Finds a child at any depth by object name and class. A miss records a failure with the name
    // but does not stop the test, and null is returned, so a name used directly in a call has to
    // exist on the form.
    template <class T> static T *c(QWidget *f, const char *name)
    {
        T *w = f->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Reads the field of the entry dataset and not the widget, so it shows the record's value even
    // when no control displays it.
    static QString entryText(TfrmLabourCodes *f, const char *field)
    {
        return f->qryMasterEntry_->fieldByName(QLatin1String(field)).asString();
    }

    // Compares as text, so the decimals of the column are part of the expected value: a cost of 46
    // reads as 46.0000.
    QString stored(const QString &sql) const { return committed(sql).toString(); }

    // The rows a grid of a sub-screen shows, as text.
    static QString cellText(ui::TGridDBTableView *view, int row, const QString &field)
    {
        return view->dataModel()->text(row, columnOf(view, field));
    }

    // Writes through the view's model with the edit role, as a cell editor does, and finds the
    // column by field name so that the column order does not matter. The value stays in the
    // unsaved row until the save button is clicked. False means that the model refused it.
    static bool setCell(ui::TGridDBTableView *view, int row, const QString &field, const QVariant &value)
    {
        QAbstractItemModel *m = view->model();
        const bool written = m->setData(m->index(row, columnOf(view, field)), value, Qt::EditRole);
        // Work queued by the change is finished before the next cell is written.
        QCoreApplication::processEvents();
        return written;
    }

    static void click(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

// Needs no fixture, because the rules are plain functions of the method, the two standard amounts
// and the value.
TEST(LabourRules, EachMethodGivesItsRateExactly)
{
    // Standard rate 80, standard cost 50.
    struct Case {
        const char *method;
        int value;
        // Held as text and parsed to a decimal, so that the expected rate never passes through a
        // double.
        const char *rate;
        const char *caption;
    };
    // A percentage is taken of the base the method names: 80 less 10% is 72, and 50 plus 25% is
    // 62.5. A fixed rate ignores both bases, so 42 stays 42. The row in odd capitals shows that
    // the method is matched without regard to case.
    const Case cases[] = {
        {"Std labour Rate - ($Value)", 15, "65", "$ Value"},
        {"Std labour Rate + ($Value)", 15, "95", "$ Value"},
        {"Std labour Rate - (%Value)", 10, "72", "% Value"},
        {"std LABOUR rate + (%value)", 10, "88", "% Value"},
        {"Std labour Cost - ($Value)", 15, "35", "$ Value"},
        {"Std labour Cost + ($Value)", 15, "65", "$ Value"},
        {"Std labour Cost - (%Value)", 10, "45", "% Value"},
        {"Std labour Cost + (%Value)", 25, "62.5", "% Value"},
        {"Fixed Rate ($Value)", 42, "42", "$ Value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        const items::LabourRateResult r = items::LabourRateOf(QLatin1String(c.method), 80, 50, c.value);
        EXPECT_TRUE(r.known);
        EXPECT_EQ(r.rate, db::Decimal::parse(QLatin1String(c.rate)));
        EXPECT_EQ(r.valueCaption, QLatin1String(c.caption));
    }
    // An unrecognised method is reported through known, yet it still gets a caption, the percent
    // one, so a column heading always has text.
    const items::LabourRateResult unknown = items::LabourRateOf(QStringLiteral("Std Sell Price"), 80, 50, 10);
    EXPECT_FALSE(unknown.known);
    EXPECT_EQ(unknown.valueCaption, QStringLiteral("% Value"));

    // 35 x 1.2 + 4 and 50 x 1.1 + 5, with nothing lost to binary fractions.
    EXPECT_EQ(items::LabourStandardCost(35, 20, 4), db::Decimal(46));
    EXPECT_EQ(items::LabourStandardCost(50, 10, 5), db::Decimal(60));
    // 33.33 x 1.125 is 37.49625. All five decimals must survive, so the function itself may not
    // round to the four that the stored cost shows.
    EXPECT_EQ(items::LabourStandardCost(db::Decimal::parse(QStringLiteral("33.33")), db::Decimal::parse(QStringLiteral("12.5")), 0),
              db::Decimal::parse(QStringLiteral("37.49625")));
}

// Follows one record from the menu to the table: defaults on insert, a refused save without a
// unit, the unit picked from its lookup, the save that locks the key fields, and then a second
// insert refused as a duplicate.
TEST_F(LabourCodesTest, ANewUserAddsALabourCode)
{
    // Started from the main menu action instead of openScreen, so the link from the action to the
    // screen is tested as well.
    core::dmModule()->MainActions->find(QStringLiteral("acLabourCodes"))->trigger();
    auto *f = qobject_cast<TfrmLabourCodes *>(screenNamed(QStringLiteral("frmLabourCodes")));
    ASSERT_TRUE(f);
    ASSERT_TRUE(activate(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Labour Codes"));
    QStringList captions;
    for (const ui::TGridColumn *col : f->DBView->columns())
        captions << col->caption();
    EXPECT_EQ(captions, (QStringList{"Labour Code", "Description", "Unit", "Status", "Std Rate", "Std Cost",
                                     "Analysis Group"}));
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include In-Active Status"));

    QTest::keyClick(f, Qt::Key_F5);
    // Stops here on failure, since everything after this types into a new record.
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    auto *code = c<QLineEdit>(f, "edtLabourCode");
    EXPECT_TRUE(code->hasFocus());
    EXPECT_EQ(entryText(f, "LABOURSTATUS"), QStringLiteral("Active"));
    // Compared as a number, so the decimals the field may show do not matter.
    EXPECT_EQ(entryText(f, "SCHEDULEEFFICIENCYPERCENT").toDouble(), 100);
    EXPECT_EQ(entryText(f, "NOOFRESOURCES"), QStringLiteral("1"));
    EXPECT_EQ(entryText(f, "MINIMUMGAPINMINUTES"), QStringLiteral("5"));
    EXPECT_EQ(entryText(f, "TAXGROUP"), QStringLiteral("PURCH"));
    EXPECT_FALSE(f->qryMasterEntry_->fieldByName(QStringLiteral("WARRANTYAPPLIES")).asBool());

    // An apostrophe becomes a back-quote as it is typed.
    type(code, QStringLiteral("O'HARE"));
    EXPECT_EQ(code->text(), QStringLiteral("O`HARE"));

    // The unit is still empty, so the save is refused. The record must stay in insert with the
    // typed code intact, so that the user can go on from there.
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Labour Unit"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(code->text(), QStringLiteral("O`HARE"));

    // The unit's button offers the time units only.
    QStringList offered;
    // The handler is set before the key press that opens the lookup, because that key press
    // returns only after the modal window has closed.
    whenModal([&](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        // A failed assert leaves only this handler, not the test. The list then stays empty and
        // the comparison after the lookup fails too.
        ASSERT_NE(lookup, nullptr);
        const int unitColumn = columnOf(lookup->DBView, QStringLiteral("STANDARDUNIT"));
        for (int r = 0; r < lookup->DBView->dataModel()->rowCount(); ++r) {
            offered << lookup->DBView->dataModel()->text(r, unitColumn);
            // The row has to be focused before the lookup closes, since the focused row is the one
            // taken into the field.
            if (offered.last() == QLatin1String("HR"))
                lookup->DBView->setFocusedRow(r);
        }
        lookup->btnClose->click();
    });
    auto *unit = c<ui::TButtonEdit>(f, "edtLabourUnit");
    unit->setFocus();
    QTest::keyClick(unit, Qt::Key_F3);
    // The focus was in the lookup, so the screen is made active again before it gets more keys.
    activate(f);
    // EA was inserted with ISTIMEUNIT 0 and so must not be among the codes offered.
    EXPECT_EQ(offered, QStringList{QStringLiteral("HR")});
    EXPECT_EQ(entryText(f, "LABOURUNIT"), QStringLiteral("HR"));

    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // Joining with || gives null as soon as one part is null, so this one comparison also proves
    // that all four columns were filled.
    EXPECT_EQ(stored(QStringLiteral("select LABOURUNIT || '|' || TAXGROUP || '|' || NOOFRESOURCES || '|' || "
                                    "MINIMUMGAPINMINUTES from LABOURMASTER where LABOURCODE = 'O`HARE'")),
              QStringLiteral("HR|PURCH|1|5"));
    // Once saved, the code and its unit can no longer be changed on the screen.
    EXPECT_FALSE(code->isEnabled());
    EXPECT_FALSE(unit->isEnabled());

    // A code differing only in case from one that exists is refused.
    QTest::keyClick(f, Qt::Key_F5);
    type(c<QLineEdit>(f, "edtLabourCode"), QStringLiteral("l1"));
    // The unit is filled in so that the duplicate code is the only reason left to refuse the save.
    type(unit, QStringLiteral("HR"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate Labour Codes are not allowed"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // Two rows: L1 from the set-up and the code added above.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from LABOURMASTER")).toInt(), 2);
    // The pending insert is dropped first, so that the screen closes with nothing unsaved.
    f->qryMasterEntry_->cancel();
    f->close();
}

// The cost is worked out from the breakdown on save only when the user has not typed a standard
// cost in the same edit. Three saves cover this: breakdown alone, breakdown with a typed cost, and
// a new code with a typed cost.
TEST_F(LabourCodesTest, TheStandardCostFollowsItsBreakdownUnlessTyped)
{
    exec(QStringLiteral("insert into WARRANTYCODES (WARRANTYCODE) values ('W12')"));
    auto *f = openScreen<TfrmLabourCodes>("ShowLabourCodes", "frmLabourCodes", QStringLiteral("L1"));
    ASSERT_TRUE(f);
    // Opened with a code, the screen goes straight to the Entry page.
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    auto *breakdown = c<QPushButton>(f, "btnStandardCostBreakdown");

    // Only the direct cost changes: 35 x 1.2 + 4, exactly.
    click(breakdown);
    ASSERT_TRUE(f->pnlStandardCostBreakdown->isVisible());
    EXPECT_EQ(f->pnlStandardCostBreakdown->width(), 264);
    type(c<QLineEdit>(f, "edtDirectCost"), QStringLiteral("35"));
    // Moving the focus off the direct cost ends its entry, so the value is in the record before
    // the panel is hidden.
    c<QLineEdit>(f, "edtVarOHPercent")->setFocus();
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    f->pnlStandardCostBreakdown->hide();
    // Opening the panel again saves first, so it shows the cost saved.
    click(breakdown);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    EXPECT_EQ(stored(QStringLiteral("select STANDARDCOST from LABOURMASTER where LABOURCODE = 'L1'")),
              QStringLiteral("46.0000"));
    // The panel must show the recalculated 46 and not the 50 that was loaded.
    EXPECT_EQ(c<QLineEdit>(f, "edtBreakdownStandardCost")->text().toDouble(), 46.0);
    f->pnlStandardCostBreakdown->hide();

    // A standard cost typed in the same edit is saved as typed.
    type(c<QLineEdit>(f, "edtStandardCost"), QStringLiteral("70"));
    // Set on the dataset because the panel is hidden. The breakdown would now give 40 x 1.2 + 4 =
    // 52, so a stored 70 proves that the typed cost won.
    f->qryMasterEntry_->fieldByName(QStringLiteral("LABOURDIRECTCOST")).setValue(40);
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(stored(QStringLiteral("select STANDARDCOST from LABOURMASTER where LABOURCODE = 'L1'")),
              QStringLiteral("70.0000"));

    // A warranty ticked needs its code.
    c<QCheckBox>(f, "chkWarrantyApplies")->click();
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("If you choose to apply a warranty, you must select one"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    // The refused edit is given up here, so that the next F5 starts from an unchanged record.
    f->qryMasterEntry_->cancel();

    // A new code keeps the standard cost typed for it.
    QTest::keyClick(f, Qt::Key_F5);
    type(c<QLineEdit>(f, "edtLabourCode"), QStringLiteral("L2"));
    type(c<ui::TButtonEdit>(f, "edtLabourUnit"), QStringLiteral("HR"));
    type(c<QLineEdit>(f, "edtStandardCost"), QStringLiteral("12.5"));
    // A direct cost far from 12.5, so that a cost taken from the breakdown could not pass for the
    // typed one.
    f->qryMasterEntry_->fieldByName(QStringLiteral("LABOURDIRECTCOST")).setValue(100);
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(stored(QStringLiteral("select STANDARDCOST from LABOURMASTER where LABOURCODE = 'L2'")),
              QStringLiteral("12.5000"));
    f->close();
}

// Adds two good rates, then four that are each refused for one reason, then an edit that would
// make a duplicate. The rates shown come from the 80 and 50 of L1.
TEST_F(LabourCodesTest, RatesShowTheRateEachRuleGives)
{
    // TRADE has a currency and RETAIL has none, so both a code and an empty cell are checked.
    // STAFF never gets a saved rate, which keeps the duplicate check out of the other refusals.
    exec(QStringLiteral("insert into RATELEVELS (RATELEVEL, CURRENCYCODE) values ('TRADE', 'NZD')"));
    exec(QStringLiteral("insert into RATELEVELS (RATELEVEL) values ('RETAIL')"));
    exec(QStringLiteral("insert into RATELEVELS (RATELEVEL) values ('STAFF')"));
    auto *f = openScreen<items::TfrmLabourRates>("ShowLabourRates", "frmLabourRates", QStringLiteral("L1"));
    ASSERT_TRUE(f);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Labour Rates"));
    EXPECT_EQ(c<QLineEdit>(f, "edtStdSellRate")->text().toDouble(), 80.0);
    EXPECT_TRUE(f->btnAdd->isVisible());
    ui::TGridDBTableView *grid = f->DBEntryView;

    struct Case {
        const char *level;
        const char *method;
        int value;
        double rate;
        const char *caption;
        const char *currency;
    };
    // 80 less 10% is 72, and 50 plus 15 is 65.
    const Case cases[] = {
        {"RETAIL", "Std labour Rate - (%Value)", 10, 72, "% Value", ""},
        {"TRADE", "Std labour Cost + ($Value)", 15, 65, "$ Value", "NZD"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.method);
        click(f->btnAdd);
        // The record number of the new row serves as its grid row, so it is read after the add.
        const int row = f->qryMasterEntry_->recNo();
        ASSERT_TRUE(setCell(grid, row, QStringLiteral("RATELEVEL"), QLatin1String(k.level)));
        ASSERT_TRUE(setCell(grid, row, QStringLiteral("CALCULATIONMETHOD"), QLatin1String(k.method)));
        ASSERT_TRUE(setCell(grid, row, QStringLiteral("PRICEFACTOR"), k.value));
        click(f->btnSave);
        ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
        // The test never writes the price or the currency. The screen works them out from the
        // method, the value and the level.
        EXPECT_DOUBLE_EQ(cellText(grid, row, QStringLiteral("UnitPrice")).toDouble(), k.rate);
        EXPECT_EQ(cellText(grid, row, QStringLiteral("CurrencyCode")), QLatin1String(k.currency));
        // The heading of the value column follows the method, so it changes from percent to dollar
        // between the two cases.
        EXPECT_EQ(grid->columnByFieldName(QStringLiteral("PRICEFACTOR"))->caption(), QLatin1String(k.caption));
    }

    // Refusals keep the row as typed and write nothing.
    struct Refusal {
        const char *level;
        const char *method;
        int value;
        const char *message;
    };
    // Each row breaks one rule and satisfies the others, so the message shows which check refused
    // it. A value of 0 counts as not entered, and "trade" clashes with the TRADE saved above
    // because case is ignored.
    const Refusal refusals[] = {
        {"STAFF", "Fixed Rate ($Value)", 0, "Please enter a value"},
        {"", "Fixed Rate ($Value)", 5, "Please select a Price Level"},
        {"STAFF", "", 5, "Please select a Calculation Method"},
        {"trade", "Fixed Rate ($Value)", 5, "Sorry - Duplicate Rate Levels are not allowed"},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.message);
        click(f->btnAdd);
        const int row = f->qryMasterEntry_->recNo();
        // An empty text means that the cell is not touched at all, as when a user skips it.
        if (*r.level)
            setCell(grid, row, QStringLiteral("RATELEVEL"), QLatin1String(r.level));
        if (*r.method)
            setCell(grid, row, QStringLiteral("CALCULATIONMETHOD"), QLatin1String(r.method));
        setCell(grid, row, QStringLiteral("PRICEFACTOR"), r.value);
        click(f->btnSave);
        EXPECT_EQ(lastMessageText(), QLatin1String(r.message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("PRICEFACTOR")).asInt(), r.value);
        // Every pass must begin with nothing pending, or the next add would meet the refused row.
        f->qryMasterEntry_->cancel();
    }
    // An edit that gives a row the level of another is refused too.
    ASSERT_TRUE(f->qryMasterEntry_->locate(QStringLiteral("RATELEVEL"), QStringLiteral("RETAIL")));
    setCell(grid, f->qryMasterEntry_->recNo(), QStringLiteral("RATELEVEL"), QStringLiteral("Trade"));
    click(f->btnSave);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate Rate Levels are not allowed"));
    // The row existed before, so a refusal leaves it in edit, not insert.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    f->qryMasterEntry_->cancel();
    // Only the two accepted rates reached the table.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from LABOURSELLRATES")).toInt(), 2);

    // The record buttons belong to the Detail page.
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_FALSE(f->btnAdd->isVisible());
    f->close();
}

// Three sub-screens in turn. The first two are ordinary windows found by name, while the
// properties screen is modal and has to be worked from a handler.
TEST_F(LabourCodesTest, OverrideTimesAlternatesAndPropertiesKeepTheirRows)
{
    auto *times = openScreen<items::TfrmLabourOverrideTimes>("ShowLabourOverrideTimes", "frmLabourOverrideTimes",
                                                            QStringLiteral("L1"));
    ASSERT_TRUE(times);
    ASSERT_EQ(times->pcMaster->currentWidget(), times->tsDetail);
    // Two rows of one date, the second ending before it starts: both kept.
    for (const auto &[start, end] : {std::pair{"08:00:00", "12:00:00"}, std::pair{"17:00:00", "13:00:00"}}) {
        click(times->btnAdd);
        const int row = times->qryMasterEntry_->recNo();
        ASSERT_TRUE(setCell(times->DBEntryView, row, QStringLiteral("OVERRIDEDATE"), QDate(2026, 12, 24)));
        ASSERT_TRUE(setCell(times->DBEntryView, row, QStringLiteral("STARTTIME"), QLatin1String(start)));
        ASSERT_TRUE(setCell(times->DBEntryView, row, QStringLiteral("ENDTIME"), QLatin1String(end)));
        click(times->btnSave);
        ASSERT_EQ(times->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    }
    EXPECT_EQ(committed(QStringLiteral("select count(*) from LABOUROVERRIDETIMES where LABOURCODE = 'L1' "
                                       "and OVERRIDEDATE = '2026-12-24'")).toInt(), 2);
    // Only the 17:00 to 13:00 row matches, which shows that its times were kept as entered and not
    // swapped.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from LABOUROVERRIDETIMES where ENDTIME < STARTTIME")).toInt(), 1);
    times->close();

    // Gives the alternate an existing labour code to name.
    exec(QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURUNIT) values ('L9', 'HR')"));
    auto *alternates = openScreen<items::TfrmLabourAlternates>("ShowLabourAlternates", "frmLabourAlternates",
                                                              QStringLiteral("L1"));
    ASSERT_TRUE(alternates);
    click(alternates->btnAdd);
    // The factor is filled in by the add itself. It is never typed, so the 100 read back after the
    // save is this default.
    EXPECT_EQ(alternates->qryMasterEntry_->fieldByName(QStringLiteral("SCHEDULEFACTOR")).asInt(), 100);
    setCell(alternates->DBEntryView, alternates->qryMasterEntry_->recNo(), QStringLiteral("SCHEDULECODE"),
            QStringLiteral("L9"));
    click(alternates->btnSave);
    EXPECT_EQ(committed(QStringLiteral("select SCHEDULEFACTOR from LABOURALTERNATES where LABOURCODE = 'L1'")).toInt(),
              100);
    alternates->close();

    exec(QStringLiteral("insert into STANDARDPROPERTIES (PROPERTYNAME, PROPERTYTYPE) values ('SKILL', 'TEXT')"));
    QString refusal;
    // Starts at a value the handler never sets, so a handler that did not run fails the check for
    // 0.
    int rows = -1;
    // Set before the routine is called, because the call does not return until the modal screen
    // has closed.
    whenModal([&](QWidget *modal) {
        auto *f = qobject_cast<items::TfrmLabourProperties *>(modal);
        ASSERT_NE(f, nullptr);
        click(f->btnAdd);
        setCell(f->DBEntryView, f->qryMasterEntry_->recNo(), QStringLiteral("PROPERTYNAME"), QStringLiteral("SKILL"));
        click(f->btnSave);
        // The message and the state are noted before the cancel, which ends the insert and would
        // hide that the save was refused.
        refusal = lastMessageText();
        // Still in insert means that nothing was saved, so 0. Any other state counts as one row
        // written.
        rows = f->qryMasterEntry_->state() == db::DataSetState::Insert ? 0 : 1;
        f->qryMasterEntry_->cancel();
        // Closing the screen lets the routine that opened it return.
        f->close();
    });
    core::CallOpenRoutine(QStringLiteral("ShowLabourProperties"), {QStringLiteral("L1")});
    EXPECT_EQ(refusal, QStringLiteral("Please enter a Value"));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from LABOURPROPERTIES")).toInt(), 0);
}

// No screen takes part. The headers are deleted by plain SQL, so the dependent rows have to go
// through the database's own rules.
TEST_F(LabourCodesTest, DeletingAHeaderDeletesItsDependantsWithIt)
{
    exec(QStringLiteral("insert into LABOURSELLRATES (LABOURCODE, RATELEVEL) values ('L1', 'TRADE')"));
    exec(QStringLiteral("insert into LABOUROVERRIDETIMES (LABOURCODE) values ('L1')"));
    exec(QStringLiteral("insert into LABOURALTERNATES (LABOURCODE, SCHEDULECODE) values ('L1', 'L2')"));
    exec(QStringLiteral("insert into LABOURPROPERTIES (LABOURCODE, PROPERTYNAME) values ('L1', 'SKILL')"));
    exec(QStringLiteral("insert into LISTMASTER (LISTCODE) values ('WEEKLY')"));
    exec(QStringLiteral("insert into LISTLINES (LISTCODE, LINENUMBER, LINECODE) values ('WEEKLY', 10, 'W1')"));
    exec(QStringLiteral("insert into LISTGROUPS (LISTCODE, LISTGROUP) values ('WEEKLY', 'G1')"));
    exec(QStringLiteral("insert into KITSETMASTER (KITSETCODE) values ('K1')"));
    exec(QStringLiteral("insert into KITSETCONTENTS (KITSETCODE, COMPONENTCODE, COMPONENTUNIT) values ('K1', 'W1', 'EA')"));
    // A rate of another code and a list of another code stay.
    exec(QStringLiteral("insert into LABOURSELLRATES (LABOURCODE, RATELEVEL) values ('L2', 'TRADE')"));

    exec(QStringLiteral("delete from LABOURMASTER where LABOURCODE = 'L1'"));
    exec(QStringLiteral("delete from LISTMASTER where LISTCODE = 'WEEKLY'"));
    exec(QStringLiteral("delete from KITSETMASTER where KITSETCODE = 'K1'"));
    for (const char *table : {"LABOUROVERRIDETIMES", "LABOURALTERNATES", "LABOURPROPERTIES", "LISTLINES", "LISTGROUPS",
                              "KITSETCONTENTS"})
        EXPECT_EQ(committed(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), 0) << table;
    // The sell rates are left out of the loop above because one row must remain. The aggregate
    // returns exactly L2 only if the rate of L1 went and the other stayed.
    EXPECT_EQ(stored(QStringLiteral("select list(LABOURCODE) from LABOURSELLRATES")), QStringLiteral("L2"));
}

} // namespace
