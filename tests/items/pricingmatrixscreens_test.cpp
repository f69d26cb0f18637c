// The order-pricing and discount matrices as a user drives them: the cells
// and pick lists a row's levels open and close, the unit cleared by a new
// product level and never by moving over rows, the lines grid of a rule
// by its style with the two grids sharing the buttons, and the discount
// screen clearing the code of a level it no longer has.
#include "itemstest.h"

#include "core/maindm.h"
#include "items/pricing/frmdiscountmatrix.h"
#include "items/pricing/frmorderpricingmatrix.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"

#include <QComboBox>
#include <QMenu>
#include <QToolButton>

namespace {

using items::TfrmDiscountMatrix;
using items::TfrmOrderPricingMatrix;

// The order counts as well as the words: the tests compare this list by equality with what the
// product level cell offers, so a level added, renamed or moved in the screen has to be changed
// here too.
const QStringList kSixLevels{"All", "Category", "Pricing Group", "Item", "Descriptor", "Labour"};

// Each test opens a screen through its menu action and edits through the grid cells. It then
// checks up to three places: the pending row of the dataset, the column settings that follow the
// levels (tag, lock, pick list), and the rows committed to the database. The helpers keep no
// state, so a test passes them the grid and, where it matters, the row.
class PricingMatrixScreensTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // The records behind the codes the tests type. The item's unit is EA and the descriptor's
        // is EACH, so a unit filled in from the wrong one of the two shows at once.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLT-M8', 'Bolt M8', 'EA')",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'EA', 1)",
                 "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                 "values ('FREIGHT', 'Freight', 'EACH')",
                 "insert into CUSTOMERMASTER (CUSTOMER) values ('Quay Cafe')",
                 "insert into PRICELEVELS (PRICELEVEL) values ('RETAIL')",
                 "update SYSTEMMASTER set CANCELCONFIRMATION = 0",
             })
            exec(QString::fromLatin1(sql));
        // The commit is skipped when no read transaction is running; the retaining form leaves the
        // transaction open for whoever uses it next.
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
        ui::clearShownMessages();
    }

    // Returns the first visible window of the class asked for, or null when the action opened
    // none, so callers assert the result before using it. The action name must exist, because the
    // found action is triggered at once.
    template <class Screen> Screen *open(const char *action)
    {
        core::dmModule()->MainActions->find(QLatin1String(action))->trigger();
        QCoreApplication::processEvents();
        // The cast picks the window by its class; the visibility check passes over one that was
        // closed but is not yet deleted.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Screen *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    // Chooses a word of a drop-down cell as the user does.
    static void choose(ui::TGridDBTableView *view, int row, const char *field, const QString &text)
    {
        // The column is found by its field name, so the tests do not depend on the order of the
        // columns.
        const QModelIndex at = view->model()->index(row, columnOf(view, QLatin1String(field)));
        view->setFocus();
        view->setCurrentIndex(at);
        // The cell has to be in edit mode before the next line, since indexWidget finds the combo
        // box only while the cell's editor is open.
        view->edit(at);
        auto *combo = qobject_cast<QComboBox *>(view->indexWidget(at));
        // A failed ASSERT leaves only this helper, not the test that called it, so the tests still
        // check the field after choosing.
        ASSERT_NE(combo, nullptr) << field;
        // findText gives -1 for a word not in the list, and setting index -1 would empty the combo
        // box instead of failing, so the word is checked first.
        ASSERT_GE(combo->findText(text), 0) << text.toStdString() << " not offered";
        combo->setCurrentIndex(combo->findText(text));
        // Return finishes the editor as a user would; the events then run, so that work queued by
        // the change is done before the caller looks at the row.
        QTest::keyClick(combo, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    static void type(ui::TGridDBTableView *view, int row, const char *field, const QString &text)
    {
        typeIntoCell(view, row, columnOf(view, QLatin1String(field)), text);
    }
    // Asks the column's own style callback about one row, starting from a fresh style. A column
    // that is missing or has no callback gives the default of readOnly.
    static bool locked(ui::TGridDBTableView *view, const char *field, int row)
    {
        ui::TGridColumn::CellStyle style;
        if (ui::TGridColumn *c = view->columnByFieldName(QLatin1String(field)); c && c->cellStyle)
            c->cellStyle(row, style);
        return style.readOnly;
    }
    // The tag is one value for the whole column, with no row to ask for, so it is read while the
    // row in question is the one being edited.
    static int lookupOf(ui::TGridDBTableView *view, const char *field)
    {
        return view->columnByFieldName(QLatin1String(field))->tag();
    }
    // The pick list is asked for per row, because two rules in the same grid can offer different
    // product levels.
    static QStringList offered(ui::TGridDBTableView *view, const char *field, int row)
    {
        return view->columnByFieldName(QLatin1String(field))->propertiesAt(row).items;
    }
    // Reads the dataset's current record, including changes not yet saved; committed() is used
    // where the stored value matters.
    static QString text(db::DataSet *ds, const char *field)
    {
        return ds->fieldByName(QLatin1String(field)).asString();
    }
};

// One new rule is taken through several levels in a single edit. Every step starts from what the
// step before left behind, so the steps cannot be reordered freely.
TEST_F(PricingMatrixScreensTest, LevelRulesOfARule)
{
    auto *f = open<TfrmOrderPricingMatrix>("acOrderPricingMatrix");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Order Pricing Matrix"));
    ui::TGridDBTableView *v = f->DBView;
    f->acAdd->trigger();
    QCoreApplication::processEvents();
    // The record number of the new rule serves as its grid row in all the calls below.
    const int row = f->qryMaster_->recNo();
    EXPECT_EQ(text(f->qryMaster_, "ORDERPRICELEVEL"), "All");
    EXPECT_EQ(text(f->qryMaster_, "PRODUCTLEVEL"), "All");
    // Everybody and everything: neither name nor code can be typed.
    EXPECT_TRUE(locked(v, "ORDERPRICELEVELCODE", row));
    EXPECT_TRUE(locked(v, "PRODUCTLEVELCODE", row));
    EXPECT_EQ(offered(v, "PRODUCTLEVEL", row), kSixLevels);

    choose(v, row, "ORDERPRICELEVEL", QStringLiteral("Rate Level"));
    EXPECT_EQ(lookupOf(v, "ORDERPRICELEVELCODE"), 1069);
    EXPECT_FALSE(locked(v, "ORDERPRICELEVELCODE", row));
    // Rate Level narrows the product levels to Labour alone. The rule stood at All, which is no
    // longer offered, so the field moves to Labour without being chosen.
    EXPECT_EQ(offered(v, "PRODUCTLEVEL", row), QStringList{"Labour"});
    EXPECT_EQ(text(f->qryMaster_, "PRODUCTLEVEL"), "Labour");
    EXPECT_EQ(lookupOf(v, "PRODUCTLEVELCODE"), 1063);
    EXPECT_TRUE(locked(v, "PRODUCTLEVELUNIT", row));

    choose(v, row, "ORDERPRICELEVEL", QStringLiteral("Customer"));
    EXPECT_EQ(lookupOf(v, "ORDERPRICELEVELCODE"), 1015);
    EXPECT_EQ(offered(v, "PRODUCTLEVEL", row), kSixLevels);
    choose(v, row, "PRODUCTLEVEL", QStringLiteral("Item"));
    EXPECT_EQ(lookupOf(v, "PRODUCTLEVELCODE"), 1004);
    // Code and unit have separate tags and both follow the product level: 1004 and 3000 for Item
    // here, 1007 and 1002 for Category further down.
    EXPECT_EQ(lookupOf(v, "PRODUCTLEVELUNIT"), 3000);
    EXPECT_TRUE(locked(v, "SUBCATEGORY", row));
    type(v, row, "PRODUCTLEVELCODE", QStringLiteral("BOLT-M8"));
    type(v, row, "PRODUCTLEVELUNIT", QStringLiteral("EA"));
    // The unit must really be there, or the check that Category empties it would pass without
    // anything having been cleared.
    ASSERT_EQ(text(f->qryMaster_, "PRODUCTLEVELUNIT"), "EA");

    // Another product level while editing: the unit goes, the order-pricing
    // screen keeps the code.
    choose(v, row, "PRODUCTLEVEL", QStringLiteral("Category"));
    EXPECT_TRUE(text(f->qryMaster_, "PRODUCTLEVELUNIT").isEmpty());
    EXPECT_EQ(text(f->qryMaster_, "PRODUCTLEVELCODE"), "BOLT-M8");
    EXPECT_EQ(lookupOf(v, "PRODUCTLEVELCODE"), 1007);
    EXPECT_EQ(lookupOf(v, "PRODUCTLEVELUNIT"), 1002);
    EXPECT_FALSE(locked(v, "SUBCATEGORY", row));
    choose(v, row, "PRODUCTLEVEL", QStringLiteral("Descriptor"));
    EXPECT_EQ(lookupOf(v, "PRODUCTLEVELCODE"), 1010);
    EXPECT_TRUE(locked(v, "PRODUCTLEVELUNIT", row));
    f->acSave->trigger();
    QCoreApplication::processEvents();
    // Reads the stored row, not the dataset. A null on either side of || makes the whole text
    // null, so this also shows that both levels were saved.
    EXPECT_EQ(committed(QStringLiteral("select ORDERPRICELEVEL || '/' || PRODUCTLEVEL from ORDERPRICEMATRIX")).toString(),
              "Customer/Descriptor");
    f->close();
}

// Clearing the unit belongs to an edit of the product level. Moving to a rule with another level
// also changes the current level, and must not be taken for such an edit.
TEST_F(PricingMatrixScreensTest, MovingOverRulesClearsNothing)
{
    // The two rules differ in product level and both hold a unit, so every move between them is a
    // change of level with something to lose.
    for (const char *sql :
         {"insert into ORDERPRICEMATRIX (ORDERPRICELEVEL, PRODUCTLEVEL, PRODUCTLEVELCODE, PRODUCTLEVELUNIT, "
          "ORDERPRICESTYLE) values ('All', 'Item', 'BOLT-M8', 'EA', 'Fixed Discount')",
          "insert into ORDERPRICEMATRIX (ORDERPRICELEVEL, PRODUCTLEVEL, PRODUCTLEVELUNIT, ORDERPRICESTYLE) "
          "values ('All', 'Category', 'BOX', 'Insert Lines')"})
        exec(QString::fromLatin1(sql));
    auto *f = open<TfrmOrderPricingMatrix>("acOrderPricingMatrix");
    ASSERT_TRUE(f);
    ASSERT_EQ(f->qryMaster_->recordCount(), 2);
    // Going back and forth twice also covers the return to a rule already visited.
    for (int row : {0, 1, 0, 1})
        f->DBView->setFocusedRow(row);
    QCoreApplication::processEvents();
    // The dataset must not even enter edit mode, as a pending change could be stored later on.
    EXPECT_FALSE(f->qryMaster_->isEditing());
    // The inner select fixes the order of the units. list() leaves out nulls, so a cleared first
    // unit would give BOX in place of EA,BOX.
    EXPECT_EQ(committed(QStringLiteral("select list(PRODUCTLEVELUNIT, ',') from (select PRODUCTLEVELUNIT from "
                                       "ORDERPRICEMATRIX order by SYSUNIQUEID)"))
                  .toString(),
              "EA,BOX");
    f->close();
}

TEST_F(PricingMatrixScreensTest, StyleDecidesLinesAndDiscountAndTheGridsShareTheButtons)
{
    exec(QStringLiteral("insert into ORDERPRICEMATRIX (ORDERPRICELEVEL, PRODUCTLEVEL, ORDERPRICESTYLE, FIXEDDISCOUNT) "
                        "values ('All', 'All', 'Fixed Discount', 5)"));
    exec(QStringLiteral("insert into ORDERPRICEMATRIX (ORDERPRICELEVEL, PRODUCTLEVEL, ORDERPRICESTYLE) "
                        "values ('All', 'All', 'Insert Lines')"));
    // Kept to prove at the end that the new line hangs on this rule and not on the other one.
    const qint64 insertRule =
        committed(QStringLiteral("select SYSUNIQUEID from ORDERPRICEMATRIX where ORDERPRICESTYLE = 'Insert Lines'"))
            .toLongLong();
    auto *f = open<TfrmOrderPricingMatrix>("acOrderPricingMatrix");
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->linesCurrent());
    // The width of the frame shows which grid the buttons act on: 2 for the current grid, 0 for
    // the other.
    EXPECT_EQ(f->DBView->lineWidth(), 2);
    EXPECT_EQ(f->DBViewLines->lineWidth(), 0);

    int fixed = -1;
    int inserting = -1;
    // The order of the rows is not assumed. The conditional picks which of the two variables
    // receives the row number, so anything that is not Fixed Discount counts as the inserting
    // rule.
    for (int r = 0; r < f->qryMaster_->recordCount(); ++r)
        (f->qryMaster_->valueAt(r, QStringLiteral("ORDERPRICESTYLE")).toString() == "Fixed Discount" ? fixed : inserting) = r;
    f->DBView->setFocusedRow(fixed);
    QCoreApplication::processEvents();
    // The two styles are opposites: Fixed Discount opens the discount cell and disables the lines
    // grid, Insert Lines does the reverse.
    EXPECT_FALSE(f->cxGridLines->isEnabled());
    EXPECT_FALSE(locked(f->DBView, "FIXEDDISCOUNT", fixed));
    f->DBView->setFocusedRow(inserting);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->cxGridLines->isEnabled());
    EXPECT_TRUE(locked(f->DBView, "FIXEDDISCOUNT", inserting));

    // Into the lines grid: it is framed and the buttons add a line.
    f->DBViewLines->setFocus();
    QCoreApplication::processEvents();
    // Asserted before the add, because acAdd works on the current grid and would otherwise start a
    // new rule.
    ASSERT_TRUE(f->linesCurrent());
    EXPECT_EQ(f->DBViewLines->lineWidth(), 2);
    EXPECT_EQ(f->DBView->lineWidth(), 0);
    f->acAdd->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(f->qryLines_->isEditing());
    EXPECT_FALSE(f->qryMaster_->isEditing());
    const int line = f->qryLines_->recNo();
    EXPECT_EQ(text(f->qryLines_, "CODETYPE"), "Item Code");
    EXPECT_EQ(lookupOf(f->DBViewLines, "LINECODE"), 1004);
    EXPECT_FALSE(locked(f->DBViewLines, "LINEUNIT", line));
    type(f->DBViewLines, line, "LINECODE", QStringLiteral("BOLT-M8"));
    EXPECT_EQ(text(f->qryLines_, "LINEDESCRIPTION"), "Bolt M8");
    // The unit was not typed: entering the code brought both the description and the unit from the
    // item.
    EXPECT_EQ(text(f->qryLines_, "LINEUNIT"), "EA");

    // A descriptor's unit is the descriptor's own.
    choose(f->DBViewLines, line, "CODETYPE", QStringLiteral("Descriptor Code"));
    EXPECT_EQ(lookupOf(f->DBViewLines, "LINECODE"), 1010);
    EXPECT_TRUE(locked(f->DBViewLines, "LINEUNIT", line));
    type(f->DBViewLines, line, "LINECODE", QStringLiteral("FREIGHT"));
    EXPECT_EQ(text(f->qryLines_, "LINEDESCRIPTION"), "Freight");
    EXPECT_EQ(text(f->qryLines_, "LINEUNIT"), "EACH");

    // Back in the rule grid, the pending line is stored.
    f->DBView->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->linesCurrent());
    EXPECT_FALSE(f->qryLines_->isEditing());
    // The text joins the rule's key with the stored line. No price was typed, so 0.0000 shows that
    // it is stored as zero; a null price would make the whole text null.
    EXPECT_EQ(committed(QStringLiteral("select HEADERSYSUNIQUEID || '/' || CODETYPE || '/' || LINECODE || '/' || "
                                       "LINEUNIT || '/' || cast(UNITPRICE as varchar(20)) from ORDERPRICELINES"))
                  .toString(),
              QString::number(insertRule) + "/Descriptor Code/FREIGHT/EACH/0.0000");
    f->close();
}

TEST_F(PricingMatrixScreensTest, RelatedAndReportsButtons)
{
    auto *f = open<TfrmOrderPricingMatrix>("acOrderPricingMatrix");
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->btnRelated->menu());
    QStringList entries;
    for (QAction *a : f->btnRelated->menu()->actions())
        entries << a->objectName();
    // Compares object names in menu order, so a changed caption does not matter but a moved entry
    // does.
    EXPECT_EQ(entries, (QStringList{"mnuItemPricing", "mnuDescriptorPricing"}));
    EXPECT_EQ(f->pumnuSalesMappingMatrixReports->objectName(), "pumnuSalesMappingMatrixReports");
    f->close();
}

TEST_F(PricingMatrixScreensTest, DiscountMatrixClearsTheCodesOfAnOldLevel)
{
    auto *f = open<TfrmDiscountMatrix>("acDiscountMatrix");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Discount Matrix"));
    ui::TGridDBTableView *v = f->DBView;
    // Read from the column's own properties and not per row, since no rule has been added yet.
    EXPECT_EQ(v->columnByFieldName(QStringLiteral("DISCOUNTLEVEL"))->properties.items,
              (QStringList{"All", "Customer", "Price Level", "Rate Level"}));
    f->acAdd->trigger();
    QCoreApplication::processEvents();
    const int row = f->qryMaster_->recNo();
    choose(v, row, "DISCOUNTLEVEL", QStringLiteral("Customer"));
    type(v, row, "DISCOUNTLEVELCODE", QStringLiteral("Quay Cafe"));
    // Without a code in place, the check for an empty one after the next choice would prove
    // nothing.
    ASSERT_EQ(text(f->qryMaster_, "DISCOUNTLEVELCODE"), "Quay Cafe");
    choose(v, row, "DISCOUNTLEVEL", QStringLiteral("Price Level"));
    EXPECT_TRUE(text(f->qryMaster_, "DISCOUNTLEVELCODE").isEmpty());
    EXPECT_EQ(lookupOf(v, "DISCOUNTLEVELCODE"), 1000);
    type(v, row, "DISCOUNTLEVELCODE", QStringLiteral("RETAIL"));

    choose(v, row, "PRODUCTLEVEL", QStringLiteral("Item"));
    type(v, row, "PRODUCTLEVELCODE", QStringLiteral("BOLT-M8"));
    ASSERT_EQ(text(f->qryMaster_, "PRODUCTLEVELCODE"), "BOLT-M8");
    choose(v, row, "PRODUCTLEVEL", QStringLiteral("Category"));
    // Here the old code goes with its level, where the order pricing screen keeps it and clears
    // only the unit.
    EXPECT_TRUE(text(f->qryMaster_, "PRODUCTLEVELCODE").isEmpty());
    type(v, row, "DISCOUNTPERCENT1", QStringLiteral("5"));
    f->acSave->trigger();
    QCoreApplication::processEvents();
    // coalesce turns a null product code into a dash, as a null would make the whole text null.
    // The dash also tells null from an empty text, which would leave two slashes side by side.
    EXPECT_EQ(committed(QStringLiteral("select DISCOUNTLEVEL || '/' || DISCOUNTLEVELCODE || '/' || PRODUCTLEVEL || '/' "
                                       "|| coalesce(PRODUCTLEVELCODE, '-') || '/' || "
                                       "cast(DISCOUNTPERCENT1 as varchar(20)) from DISCOUNTMATRIX"))
                  .toString(),
              "Price Level/RETAIL/Category/-/5.0000");
    f->close();
}

} // namespace
