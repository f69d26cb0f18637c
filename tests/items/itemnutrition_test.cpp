// Item nutrition: a nutrition record typed in for an item, its panel lines
// numbered in tens on the "Info" page, the item code fixed once saved, and
// records deleted from the List page only.
#include "itemstest.h"

#include "items/subforms/frmitemnutrition.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QTabWidget>

namespace {

using namespace items;

// Every test starts with the items APPLE and PEAR in ITEMMASTER; the first test types its record
// for APPLE, the second inserts its rows for PEAR.
class NutritionTest : public itemstest::ItemsTest {
protected:
    // The base SetUp runs first, and the two items are then added on top of what it prepared. The
    // test framework calls this before each test, so neither test depends on rows the other left
    // behind.
    void SetUp() override
    {
        ItemsTest::SetUp();
        for (const char *code : {"APPLE", "PEAR"})
            exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMSTATUS) values (:C, 'Fruit', 'Active')"),
                 {{QStringLiteral("C"), QString::fromLatin1(code)}});
    }

    // ShowItemNutrition is called for its effect only, so the form is found by searching the
    // top-level windows for a visible one of the right type. With none found the result is null,
    // which callers must check before using it. An empty code is expected to land on the List
    // page, an item code on the Detail page.
    static TfrmItemNutrition *openOn(const QString &code)
    {
        ShowItemNutrition(code);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmItemNutrition *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    // Moves focus on to another widget after typing, so that whatever the editor does on losing
    // focus has happened before the caller goes on. The text is added by key presses without
    // clearing the editor first, and next must be able to take focus.
    static void typeInto(QWidget *edit, const QString &text, QWidget *next)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
        next->setFocus();
        QCoreApplication::processEvents();
    }
};

TEST_F(NutritionTest, ARecordIsTypedInAndItsLinesAreNumberedInTens)
{
    TfrmItemNutrition *f = openOn(QString());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Nutrition"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    auto *code = f->component<ui::TButtonEdit>(QStringLiteral("edtItemCode"));
    auto *description = f->component<QLineEdit>(QStringLiteral("edtDescription"));
    ASSERT_NE(code, nullptr);
    ASSERT_NE(description, nullptr);

    // A new record: the Detail page, the item code open and focused.
    QTest::keyClick(f->DBView, Qt::Key_F5);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_TRUE(code->isEnabled());
    // An editor built from several widgets may pass its focus to an inner one; Qt then reports
    // that proxy as the focus widget, so the comparison has to allow for it.
    EXPECT_EQ(QApplication::focusWidget(), code->focusProxy() ? code->focusProxy() : code);
    // Typed in lower case on purpose: the stored code is expected below as APPLE.
    typeInto(code, QStringLiteral("apple"), description);
    typeInto(description, QStringLiteral("Fresh apple"), f->component<QWidget>(QStringLiteral("edtNotes")));
    QTest::keyClick(description, Qt::Key_F6);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    // Joining both columns with || checks them in one query; a null in either would make the whole
    // result null and fail the comparison.
    EXPECT_EQ(committed(QStringLiteral("select ITEMCODE || '/' || NUTRITIONDESCRIPTION from ITEMNUTRITION")).toString(),
              QStringLiteral("APPLE/Fresh apple"));
    // The test never enters this value, so a number above zero shows that it was filled in along
    // the way. A null would convert to 0 and fail.
    EXPECT_GT(committed(QStringLiteral("select SYSUNIQUEID from ITEMNUTRITION")).toLongLong(), 0);
    // Saved, the record's item is fixed; Delete is not offered here.
    EXPECT_FALSE(code->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());

    // The panel lines of the item on "Info": 10, then 20.
    ASSERT_NE(f->linesPage(), nullptr);
    EXPECT_EQ(f->pcMaster->tabText(f->pcMaster->indexOf(f->linesPage())), QStringLiteral("Info"));
    f->pcMaster->setCurrentWidget(f->linesPage());
    ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage());
    ui::TGridDBTableView *v = f->DBInfoView;
    for (const char *line : {"Energy", "Protein"}) {
        QTest::keyClick(v, Qt::Key_F5);
        ASSERT_EQ(f->qryInfo_->state(), db::DataSetState::Insert);
        // The row is read after F5, when the current index is on the new line. Only the text is
        // typed; SEQUENCENO is left to be filled in.
        typeIntoCell(v, v->currentIndex().row(), columnOf(v, QStringLiteral("NUTRITIONLINE")), QString::fromLatin1(line));
        // Each line is saved before the next is added, so Energy already holds 10 when Protein
        // gets 20.
        QTest::keyClick(v, Qt::Key_F6);
        EXPECT_EQ(f->qryInfo_->state(), db::DataSetState::Browse);
    }
    // The inner select puts the lines in SEQUENCENO order before list joins them into one string.
    EXPECT_EQ(committed(QStringLiteral("select list(SEQUENCENO || ':' || NUTRITIONLINE, ',') from "
                                       "(select * from ITEMNUTRITIONINFO where ITEMCODE='APPLE' order by SEQUENCENO)"))
                  .toString(),
              QStringLiteral("10:Energy,20:Protein"));
    // Lines are deleted on their page.
    EXPECT_TRUE(f->acDelete->isEnabled());
}

TEST_F(NutritionTest, RecordsAreDeletedFromTheListOnlyAndInfoShowsTheItemsLines)
{
    // Two records share one item, while the Info line below carries only the item code and so
    // belongs to neither record in particular.
    exec(QStringLiteral("insert into ITEMNUTRITION (ITEMCODE, NUTRITIONDESCRIPTION) values ('PEAR', 'First')"));
    exec(QStringLiteral("insert into ITEMNUTRITION (ITEMCODE, NUTRITIONDESCRIPTION) values ('PEAR', 'Second')"));
    exec(QStringLiteral("insert into ITEMNUTRITIONINFO (ITEMCODE, SEQUENCENO, NUTRITIONLINE) values ('PEAR', 10, 'Fibre')"));
    TfrmItemNutrition *f = openOn(QStringLiteral("PEAR"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("PEAR"));
    EXPECT_FALSE(f->component<ui::TButtonEdit>(QStringLiteral("edtItemCode"))->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    // F8 is pressed on the Detail page, where Delete is disabled, and both records must still be
    // there.
    QTest::keyClick(f->component<QWidget>(QStringLiteral("edtDescription")), Qt::Key_F8);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMNUTRITION")).toInt(), 2);

    // Either record of the item shows the item's lines.
    f->pcMaster->setCurrentWidget(f->tsList);
    f->DBView->setFocus();
    // Index 1 is the second row, so the lines are checked for a record other than the first in the
    // grid.
    f->DBView->setCurrentIndex(f->DBView->model()->index(1, 0));
    f->pcMaster->setCurrentWidget(f->linesPage());
    EXPECT_EQ(f->DBInfoView->model()->rowCount(), 1);

    // From the List page the focused record goes after the question.
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_TRUE(f->acDelete->isEnabled());
    // Earlier messages are dropped so that the text read below can only come from this F8.
    ui::clearShownMessages();
    QTest::keyClick(f->DBView, Qt::Key_F8);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Are you sure you wish to delete this Record?"));
    // The count falls from 2 to 1 in the table, and the grid must follow without being reopened.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMNUTRITION")).toInt(), 1);
    EXPECT_EQ(f->DBView->model()->rowCount(), 1);
}

} // namespace
