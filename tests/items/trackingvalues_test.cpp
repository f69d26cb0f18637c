// The allowed values of the tracked kinds as a user keeps them: colours,
// sizes, grades and revisions list only the items tracked by their kind,
// a value carried by stock keeps its key and cannot be deleted, the
// restriction box is saved at once and greyed once the item has stock, and
// the sizes' variable unit of measure is kept on the item as it changes.
#include "subformstest.h"

#include "items/subforms/frmitemcolours.h"
#include "items/subforms/frmitemgrades.h"
#include "items/subforms/frmitemrevisions.h"
#include "items/subforms/frmitemsizes.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>

namespace {

using items::TfrmItemColours;
using items::TfrmItemGrades;
using items::TfrmItemRevisions;
using items::TfrmItemSizes;



class TrackingValuesTest : public subformstest::SubformsTest {
protected:
    void SetUp() override
    {
        SubformsTest::SetUp();
        addItem(QStringLiteral("T1"), QStringLiteral("EA"),
                {{QStringLiteral("COLOURTRACKED"), 1}, {QStringLiteral("SIZETRACKED"), 1},
                 {QStringLiteral("GRADETRACKED"), 1}, {QStringLiteral("REVISIONTRACKED"), 1}});
        addItem(QStringLiteral("T2"), QStringLiteral("EA"),
                {{QStringLiteral("COLOURTRACKED"), 1}, {QStringLiteral("SIZETRACKED"), 1}});
        addItem(QStringLiteral("U1"));
        exec(QStringLiteral("insert into ITEMCOLOURS (ITEMCODE, COLOURCODE, COLOURDESCRIPTION) values "
                            "('T1', 'RED', 'Red')"));
        exec(QStringLiteral("insert into ITEMCOLOURS (ITEMCODE, COLOURCODE) values ('T1', 'GREEN')"));
        exec(QStringLiteral("insert into INVENTORY (ITEMCODE, INVENTORYUNIT, ITEMCOLOUR) values ('T1', 'EA', 'RED')"));
    }

    // The grid's row of the value.
    static int rowOf(items::TfrmItemSubform *f, const QString &key, const QString &value)
    {
        for (int r = 0; r < f->DBEntryView->model()->rowCount(); ++r)
            if (f->DBEntryView->model()->index(r, entryColumn(f, key)).data().toString() == value)
                return r;
        return -1;
    }
    static void focusRow(items::TfrmItemSubform *f, int row)
    {
        f->DBEntryView->setCurrentIndex(f->DBEntryView->model()->index(row, 0));
        QCoreApplication::processEvents();
    }
};

TEST_F(TrackingValuesTest, ColoursAsANewUserMeetsThem)
{
    TfrmItemColours *f = open<TfrmItemColours>(QStringLiteral("T1"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Colours"));
    ASSERT_TRUE(onDetail(f));
    // Only the colour-tracked items are listed.
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 2);
    EXPECT_FALSE(f->positionOnItem(QStringLiteral("U1")));
    ASSERT_TRUE(f->positionOnItem(QStringLiteral("T1")));

    // T1 has stock: its restriction is greyed, whatever colour the stock has.
    ASSERT_NE(f->chbxRestricts, nullptr);
    EXPECT_EQ(f->chbxRestricts->text(), QStringLiteral("Restrict Colours to the List Below"));
    EXPECT_FALSE(f->chbxRestricts->isEnabled());

    // RED is carried by stock: its code is locked, its description is not.
    const int red = rowOf(f, QStringLiteral("COLOURCODE"), QStringLiteral("RED"));
    ASSERT_GE(red, 0);
    focusRow(f, red);
    EXPECT_TRUE(f->currentValueInStock());
    EXPECT_FALSE(cellEditable(f, red, QStringLiteral("COLOURCODE")));
    EXPECT_TRUE(cellEditable(f, red, QStringLiteral("COLOURDESCRIPTION")));
    ASSERT_TRUE(setCell(f, red, QStringLiteral("COLOURDESCRIPTION"), QStringLiteral("Bright red")));
    click(f->btnSave);
    EXPECT_EQ(committed(QStringLiteral("select COLOURDESCRIPTION from ITEMCOLOURS where COLOURCODE='RED'")).toString(),
              QStringLiteral("Bright red"));

    // Delete on RED is refused and keeps it.
    ui::clearShownMessages();
    answerAll(ui::mrYes);
    focusRow(f, rowOf(f, QStringLiteral("COLOURCODE"), QStringLiteral("RED")));
    click(f->btnDelete);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Inventory records exist for this Item Colour, you cannot delete it"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMCOLOURS where COLOURCODE='RED'")), 1);

    // GREEN is free: its code may be changed.
    const int green = rowOf(f, QStringLiteral("COLOURCODE"), QStringLiteral("GREEN"));
    focusRow(f, green);
    EXPECT_FALSE(f->currentValueInStock());
    EXPECT_TRUE(cellEditable(f, green, QStringLiteral("COLOURCODE")));

    // "red" again is a duplicate; a blank colour is refused; BLUE is new.
    struct Case {
        const char *colour;
        const char *message;
    };
    for (const Case &c : {Case{"red", "Sorry - Duplicates are not allowed"}, Case{"  ", "Please enter a Colour"}}) {
        SCOPED_TRACE(c.message);
        click(f->btnAdd);
        ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("COLOURCODE"), QString::fromLatin1(c.colour)));
        click(f->btnSave);
        EXPECT_EQ(lastMessageText(), QString::fromLatin1(c.message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        f->qryMasterEntry_->cancel();
    }
    click(f->btnAdd);
    ASSERT_TRUE(setCell(f, f->qryMasterEntry_->recNo(), QStringLiteral("COLOURCODE"), QStringLiteral("BLUE")));
    click(f->btnSave);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMCOLOURS where ITEMCODE='T1' and COLOURCODE='BLUE'")), 1);
    ui::clearShownMessages();
    focusRow(f, rowOf(f, QStringLiteral("COLOURCODE"), QStringLiteral("BLUE")));
    click(f->btnDelete);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Are you sure you wish to delete this Record?"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMCOLOURS where COLOURCODE='BLUE'")), 0);

    // T2 has no stock: its restriction is offered and saved at once.
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_TRUE(f->positionOnItem(QStringLiteral("T2")));
    EXPECT_TRUE(f->chbxRestricts->isEnabled());
    f->chbxRestricts->click();
    EXPECT_EQ(rows(QStringLiteral("select COLOURRESTRICTED from ITEMMASTER where ITEMCODE='T2'")), 1);
    delete f;
}

TEST_F(TrackingValuesTest, EachKindGuardsItsOwnStockColumn)
{
    exec(QStringLiteral("insert into ITEMSIZES (ITEMCODE, SIZECODE) values ('T1', 'XL')"));
    exec(QStringLiteral("insert into ITEMGRADES (ITEMCODE, GRADENO) values ('T1', 'A')"));
    exec(QStringLiteral("insert into ITEMREVISIONS (ITEMCODE, REVISIONNO) values ('T1', 'R1')"));
    exec(QStringLiteral("insert into INVENTORY (ITEMCODE, ITEMSIZE, ITEMGRADE, REVISIONNO) values ('T1', 'XL', 'A', 'R1')"));
    struct Case {
        items::TfrmItemSubform *(*make)();
        const char *key;
        const char *value;
        const char *kind;
        const char *required;
        int listed;
    };
    const Case cases[] = {
        {[]() -> items::TfrmItemSubform * { return new TfrmItemSizes; }, "SIZECODE", "XL", "Size",
         "Please enter a Size", 2},
        {[]() -> items::TfrmItemSubform * { return new TfrmItemGrades; }, "GRADENO", "A", "Grade",
         "Please enter a Grade No", 1},
        {[]() -> items::TfrmItemSubform * { return new TfrmItemRevisions; }, "REVISIONNO", "R1", "Revision",
         "Please enter a Revision No", 1},
    };
    answerAll(ui::mrYes);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        items::TfrmItemSubform *f = openMade(c.make(), QStringLiteral("T1"));
        ASSERT_TRUE(onDetail(f));
        EXPECT_EQ(f->DBView->dataModel()->rowCount(), c.listed);
        const QString key = QString::fromLatin1(c.key);
        focusRow(f, rowOf(f, key, QString::fromLatin1(c.value)));
        EXPECT_FALSE(cellEditable(f, f->qryMasterEntry_->recNo(), key));
        click(f->btnDelete);
        EXPECT_EQ(lastMessageText(),
                  QStringLiteral("Inventory records exist for this Item %1, you cannot delete it").arg(QLatin1String(c.kind)));
        click(f->btnAdd);
        click(f->btnSave);
        EXPECT_EQ(lastMessageText(), QString::fromLatin1(c.required));
        f->qryMasterEntry_->cancel();
        delete f;
    }
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMSIZES")), 1);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMGRADES")), 1);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ITEMREVISIONS")), 1);
}

TEST_F(TrackingValuesTest, TheSizesVariableUnitIsKeptOnTheItemAsItChanges)
{
    TfrmItemSizes *f = open<TfrmItemSizes>(QStringLiteral("T2"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->chbxSizeIsConvFactor->text(), QStringLiteral("The Size is used as a variable Unit of Measure"));
    EXPECT_FALSE(f->edtSizeDefaultConvFactor->isEnabled());
    EXPECT_FALSE(f->edtSizeUnitName->isEnabled());
    f->chbxSizeIsConvFactor->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(QStringLiteral("select SIZEISACONVFACTOR from ITEMMASTER where ITEMCODE='T2'")), 1);
    EXPECT_FALSE(f->qryItemMaster_->isEditing());
    EXPECT_TRUE(f->edtSizeDefaultConvFactor->isEnabled());
    EXPECT_TRUE(f->edtSizeUnitName->isEnabled());
    f->edtSizeDefaultConvFactor->setFocus();
    f->edtSizeDefaultConvFactor->selectAll();
    QTest::keyClicks(f->edtSizeDefaultConvFactor, QStringLiteral("2.5"));
    QTest::keyClick(f->edtSizeDefaultConvFactor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select SIZEDEFAULTCONVFACTOR from ITEMMASTER where ITEMCODE='T2'"))
                         .toDouble(),
                     2.5);
    // The restriction has the same life.
    EXPECT_EQ(f->chbxRestricts->text(), QStringLiteral("Restrict Sizes to the List Below"));
    EXPECT_TRUE(f->chbxRestricts->isEnabled());
    delete f;
}

// Moved to another item while its Detail page shows, a member counts that
// item's stock again: the restriction box follows the item now shown.
TEST_F(TrackingValuesTest, TheStockGuardFollowsTheItemTheDetailPageMovesTo)
{
    struct Case {
        const char *kind;
        items::TfrmItemSubform *(*make)();
    };
    const Case cases[] = {
        {"colours", []() -> items::TfrmItemSubform * { return new TfrmItemColours; }},
        {"sizes", []() -> items::TfrmItemSubform * { return new TfrmItemSizes; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        items::TfrmItemSubform *f = openMade(c.make(), QStringLiteral("T2"));
        ASSERT_TRUE(onDetail(f));
        EXPECT_TRUE(f->chbxRestricts->isEnabled()); // T2 has no stock
        ASSERT_TRUE(f->positionOnItem(QStringLiteral("T1")));
        QCoreApplication::processEvents();
        EXPECT_EQ(listItem(f), QStringLiteral("T1"));
        EXPECT_FALSE(f->chbxRestricts->isEnabled());
        ASSERT_TRUE(f->positionOnItem(QStringLiteral("T2")));
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->chbxRestricts->isEnabled());
        delete f;
    }
}

// The factor is typed a key at a time with the screen running between the
// keys: it is written as a whole once the field is left, never while the
// user is half way through a number.
TEST_F(TrackingValuesTest, TheDefaultFactorIsStoredAsTypedOnceTheFieldIsLeft)
{
    exec(QStringLiteral("update ITEMMASTER set SIZEISACONVFACTOR=1 where ITEMCODE='T2'"));
    TfrmItemSizes *f = open<TfrmItemSizes>(QStringLiteral("T2"));
    ASSERT_TRUE(onDetail(f));
    ASSERT_TRUE(f->edtSizeDefaultConvFactor->isEnabled());
    struct Case {
        const char *typed;
        double stored;
    };
    for (const Case c : {Case{"2.5", 2.5}, Case{"3.75", 3.75}, Case{"12", 12}}) {
        SCOPED_TRACE(c.typed);
        f->edtSizeDefaultConvFactor->setFocus();
        f->edtSizeDefaultConvFactor->selectAll();
        typeKeys(f->edtSizeDefaultConvFactor, QString::fromLatin1(c.typed));
        // Nothing is written while the field is being typed.
        EXPECT_EQ(f->edtSizeDefaultConvFactor->text(), QString::fromLatin1(c.typed));
        pressKey(f->edtSizeDefaultConvFactor, Qt::Key_Tab);
        click(f->btnSave);
        EXPECT_FALSE(f->qryItemMaster_->isEditing());
        EXPECT_DOUBLE_EQ(committed(QStringLiteral("select SIZEDEFAULTCONVFACTOR from ITEMMASTER where ITEMCODE='T2'"))
                             .toDouble(),
                         c.stored);
    }
    // What is typed stays on screen and in the item after the field is left.
    EXPECT_EQ(f->edtSizeDefaultConvFactor->text(), QStringLiteral("12"));
    delete f;
}

TEST_F(TrackingValuesTest, TheItemMastersLinksOpenTheMembers)
{
    for (const char *routine : {"ShowItemColours", "ShowItemSizes", "ShowItemGrades", "ShowItemRevisions"}) {
        SCOPED_TRACE(routine);
        QString title;
        whenModal([&](QWidget *modal) {
            title = modal->windowTitle();
            modal->close();
        });
        core::CallOpenRoutine(QString::fromLatin1(routine), {QStringLiteral("T1")});
        EXPECT_TRUE(title.startsWith(QStringLiteral("Item "))) << title.toStdString();
    }
    EXPECT_EQ(core::OpenPlaceholders().size(), 0);
}

} // namespace
