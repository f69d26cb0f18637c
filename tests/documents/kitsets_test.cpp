// The kitsets screen driven as a user drives it: a kitset takes its
// descriptor's values, its sell-price setting, its checks, its components
// with their numbers, codes and units, and its delete that takes the
// components along.
#include "documentstest.h"

#include "core/screenregistry.h"
#include "documents/kitsets/frmkitsets.h"
#include "common/dbradiogroup.h"
#include "common/draglist.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using documents::TfrmKitsets;

// Fixture that drives the kitsets screen by keys: F5 starts a record, F6 saves it and F8 deletes.
// SetUp stores the codes to choose from, open() brings up the form, and newKitsetOnLines() goes on
// to where components are entered. The tests compare the form's datasets, which hold the entry in
// progress, with committed(), which shows what was stored.
class KitsetsTest : public documentstest::DocumentsTest {
protected:
    // The base class goes first because the inserts below need the database it prepares.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // K1 carries all five values a kitset takes over. SPADE has little more than a unit, which
        // is enough for a component, and W1 is an item, so both component types have something to
        // find.
        rows({QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "DESCRIPTORCATEGORY, DESCRIPTORSTATUS, STDSELLPRICE, DESCRIPTORUSE) values "
                             "('K1', 'Garden Kit', 'KIT', 'GARDEN', 'Active', 99.5, 'Kitset Code')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                             "values ('SPADE', 'Spade', 'EA')"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('W1', 'Watering can', 'EA')"),
              QStringLiteral("update SYSTEMMASTER set CANCELCONFIRMATION = 0")});
        // Comes after the rows because the update of SYSTEMMASTER has to be in place when the
        // settings are loaded.
        core::LoadSystemSettings();
        // Drops messages shown so far, so that lastMessageText() speaks of the test's own steps.
        ui::clearShownMessages();
    }

    // Returns the visible kitsets form, or null when none came up; callers assert on it before use
    // and close the form themselves.
    TfrmKitsets *open()
    {
        // Goes through the application's action, as a menu click would. Triggering returns no
        // form, hence the search through the top-level windows.
        core::dmModule()->MainActions->find(QStringLiteral("acKitsets"))->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmKitsets *>(w); f && f->isVisible()) {
                // The form has to be active for the focus checks and the key presses of the tests
                // to work.
                activate(f);
                return f;
            }
        return nullptr;
    }

    // Replaces the text of an edit key by key. The focus stays in the edit, so a test that needs
    // the values looked up from the code moves it elsewhere afterwards.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    // Reads the dataset, not the control on the form, and so shows what would be saved. An empty
    // field reads as an empty text.
    static QString entry(TfrmKitsets *f, const char *field)
    {
        return f->qryMasterEntry_->fieldByName(QLatin1String(field)).asString();
    }

    // Writes through the grid's model without opening an editor, unlike typeIntoCell. The result
    // says whether the model accepted the value.
    static bool setCell(ui::TGridDBTableView *view, int row, const QString &field, const QVariant &value)
    {
        QAbstractItemModel *m = view->model();
        const bool written = m->setData(m->index(row, columnOf(view, field)), value, Qt::EditRole);
        QCoreApplication::processEvents();
        return written;
    }

    // Gives about 50 ms in five rounds. A single processEvents handles what is already queued,
    // while work that is started by timers or by that first round needs more turns.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // A new kitset K1, saved, its Lines page shown.
    void newKitsetOnLines(TfrmKitsets *f)
    {
        QTest::keyClick(f, Qt::Key_F5);
        auto *code = f->findChild<ui::TButtonEdit *>(QStringLiteral("edtKitsetCode"));
        type(code, QStringLiteral("K1"));
        // Leaving the code edit is what makes the form take the code, so this must come before the
        // page change.
        f->findChild<QWidget *>(QStringLiteral("memKitsetNotes"))->setFocus();
        QCoreApplication::processEvents();
        f->pcMaster->setCurrentWidget(f->linesPage());
        // The page change can be refused, in which case the message says why. A failed assert
        // leaves this helper but not the test that called it.
        ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage()) << lastMessageText().toStdString();
    }
};

TEST_F(KitsetsTest, AKitsetTakesItsDescriptorsValuesAndItsSellPriceSetting)
{
    TfrmKitsets *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Kitsets"));
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    auto *code = f->findChild<ui::TButtonEdit *>(QStringLiteral("edtKitsetCode"));
    // The code is the first thing to enter, so a new kitset puts the cursor there.
    EXPECT_TRUE(code->hasFocus());
    // The default setting. The price comes from the descriptor, so the markup edit starts
    // disabled.
    EXPECT_EQ(entry(f, "STDSELLPRICEMETHOD"), QStringLiteral("From Descriptor"));
    EXPECT_EQ(f->rgSellPrice->title(), QStringLiteral("Standard Sell Price Settings"));
    auto *markup = f->findChild<QWidget *>(QStringLiteral("edtMarkup"));
    EXPECT_FALSE(markup->isEnabled());

    type(code, QStringLiteral("K1"));
    // Moves the focus off the code; the five values below are there as a result.
    f->findChild<QWidget *>(QStringLiteral("memKitsetNotes"))->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(entry(f, "KITSETDESCRIPTION"), QStringLiteral("Garden Kit"));
    EXPECT_EQ(entry(f, "KITSETUNIT"), QStringLiteral("KIT"));
    EXPECT_EQ(entry(f, "KITSETCATEGORY"), QStringLiteral("GARDEN"));
    EXPECT_EQ(entry(f, "KITSETSTATUS"), QStringLiteral("Active"));
    EXPECT_DOUBLE_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("STDSELLPRICE")).asDouble(), 99.5);
    // A code that is no descriptor (the editor refuses one typed; a script
    // may still set one) leaves the five values empty.
    f->qryMasterEntry_->fieldByName(QStringLiteral("KITSETCODE")).setValue(QStringLiteral("NOPE"));
    // The values of K1 must not linger behind a code they do not belong to.
    for (const char *field : {"KITSETDESCRIPTION", "KITSETUNIT", "KITSETCATEGORY", "KITSETSTATUS", "STDSELLPRICE"})
        EXPECT_EQ(entry(f, field), QString()) << field;
    // Setting K1 again brings the values back and leaves a record that can be saved below.
    f->qryMasterEntry_->fieldByName(QStringLiteral("KITSETCODE")).setValue(QStringLiteral("K1"));
    EXPECT_EQ(entry(f, "KITSETDESCRIPTION"), QStringLiteral("Garden Kit"));

    // Only rolled-up costs take a markup.
    f->sellPriceButtons.at(1)->click();
    EXPECT_EQ(entry(f, "STDSELLPRICEMETHOD"), QStringLiteral("From Line Prices"));
    EXPECT_FALSE(markup->isEnabled());
    // Button 0 is the descriptor setting, 1 the line prices and 2 the line costs; the clicks
    // change the field as well as the markup edit.
    f->sellPriceButtons.at(2)->click();
    EXPECT_EQ(entry(f, "STDSELLPRICEMETHOD"), QStringLiteral("From Line Costs"));
    EXPECT_TRUE(markup->isEnabled());
    QTest::keyClick(f, Qt::Key_F6);
    // Browse means the save went through. When it did not, the message attached tells which check
    // stopped it.
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select KITSETUNIT || '|' || STDSELLPRICEMETHOD from KITSETMASTER")).toString(),
              QStringLiteral("KIT|From Line Costs"));
    // Once saved, the code can no longer be changed on the form.
    EXPECT_FALSE(code->isEnabled());

    // The same code in another case is refused; a blank one too.
    QTest::keyClick(f, Qt::Key_F5);
    type(f->findChild<ui::TButtonEdit *>(QStringLiteral("edtKitsetCode")), QStringLiteral("k1"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate Kitset Codes are not allowed"));
    // A refused save keeps the record in insert, so the user can correct the code; the next step
    // types over it.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // A single space counts as no code at all.
    type(f->findChild<ui::TButtonEdit *>(QStringLiteral("edtKitsetCode")), QStringLiteral(" "));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Kitset Code"));
    // Gives up the refused record, which leaves the one kitset saved before.
    f->qryMasterEntry_->cancel();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from KITSETMASTER")).toInt(), 1);
    f->close();
}

TEST_F(KitsetsTest, ComponentsAreNumberedCheckedAndGoWithTheirKitset)
{
    TfrmKitsets *f = open();
    ASSERT_TRUE(f);
    newKitsetOnLines(f);
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbLines"))->title(), QStringLiteral("Kitset Code: K1"));
    ui::TGridDBTableView *grid = f->DBEntryView;
    const int codeColumn = columnOf(grid, QStringLiteral("COMPONENTCODE"));

    // An item typed in another case is stored as the item is.
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    // The record number also serves as the grid row of the new line, so it is read again for each
    // line started.
    int row = f->qryDetailLines_->recNo();
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTTYPE")).asString(), QStringLiteral("Item Code"));
    // Numbers go up in tens: 10 for this first line, 20 for the next.
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINENUMBER")).asInt(), 10);
    // Typing w1 finds W1, and the unit and description come from the item.
    typeIntoCell(grid, row, codeColumn, QStringLiteral("w1"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTCODE")).asString(), QStringLiteral("W1"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTUNIT")).asString(), QStringLiteral("EA"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTDESCRIPTION")).asString(),
              QStringLiteral("Watering can"));
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();

    // A descriptor that does not exist is refused and never stored.
    QTest::keyClick(f, Qt::Key_F5);
    row = f->qryDetailLines_->recNo();
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("LINENUMBER")).asInt(), 20);
    // The type is set before the code because it decides where the code is looked up; zz is to be
    // sought among the descriptors.
    ASSERT_TRUE(setCell(grid, row, QStringLiteral("COMPONENTTYPE"), QStringLiteral("Descriptor Code")));
    typeIntoCell(grid, row, codeColumn, QStringLiteral("zz"));
    // The refusal is awaited here, since it may come after the keys have been handled.
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - This Descriptor does not exist"));
    EXPECT_TRUE(f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTCODE")).asString().isEmpty());
    // The key goes to the open cell editor when there is one and to the grid otherwise. It
    // abandons the rejected text, so that F6 meets a line without a code.
    QTest::keyClick(grid->focusWidget() ? grid->focusWidget() : grid, Qt::Key_Escape);
    settle();
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Component Code"));
    // Both refusals leave the line in insert, so the same row is used again with a code that
    // exists.
    EXPECT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    // The unit of a descriptor is its master's; an item's can be chosen.
    typeIntoCell(grid, row, codeColumn, QStringLiteral("spade"));
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTCODE")).asString(), QStringLiteral("SPADE"));
    QAbstractItemModel *m = grid->model();
    // The cell loses its editable flag for a descriptor, so the unit EA cannot be overwritten in
    // the grid.
    EXPECT_FALSE(m->flags(m->index(row, columnOf(grid, QStringLiteral("COMPONENTUNIT")))) & Qt::ItemIsEditable);
    // A type changed on the line clears what the old type chose.
    ASSERT_TRUE(setCell(grid, row, QStringLiteral("COMPONENTTYPE"), QStringLiteral("Item Code")));
    // SPADE is no item, so keeping it under the new type would leave a code that does not fit;
    // code and unit both go.
    EXPECT_TRUE(f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTCODE")).asString().isEmpty());
    EXPECT_TRUE(f->qryDetailLines_->fieldByName(QStringLiteral("COMPONENTUNIT")).asString().isEmpty());
    f->qryDetailLines_->cancel();
    // The cancelled line left nothing behind: W1 is the one component stored.
    EXPECT_EQ(committed(QStringLiteral("select list(COMPONENTCODE) from KITSETCONTENTS")).toString(), QStringLiteral("W1"));

    // Deleting the kitset leaves none of its components.
    f->pcMaster->setCurrentWidget(f->tsList);
    // With the list page in front the key acts on the kitset and not on a component line.
    QTest::keyClick(f, Qt::Key_F8);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from KITSETMASTER")).toInt(), 0);
    // Asked for by kitset code, to show that no component outlives its kitset.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from KITSETCONTENTS where KITSETCODE = 'K1'")).toInt(), 0);
    f->close();
}

TEST_F(KitsetsTest, ItemsDroppedFromTheDragListBecomeComponentsOfQuantityOne)
{
    // The second item has the unit M, so the result shows that each line takes the unit of its own
    // item.
    rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('W2', 'Hose', 'M')")});
    TfrmKitsets *f = open();
    ASSERT_TRUE(f);
    newKitsetOnLines(f);

    // The drag-and-drop items list over the items, two selected.
    documentstest::DragListOfItems drag(QStringLiteral("select SYSUNIQUEID, ITEMCODE from ITEMMASTER order by ITEMCODE"), 2);
    // The list belongs to drag, which has to stay in scope for as long as the list is used.
    ui::TGridDBTableView *list = drag.list;
    EXPECT_TRUE(common::IsDragListSource(f->DBEntryView, list));
    // A drop without a source is simply not a drag list; null is a valid argument here.
    EXPECT_FALSE(common::IsDragListSource(f->DBEntryView, nullptr));

    // A line started without a code gives way.
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryDetailLines_->state(), db::DataSetState::Insert);
    // The drop handler is called directly with the list as its source, in place of a simulated
    // mouse drag.
    f->DBEntryViewDragDrop(list);
    // The handler has dropped the empty line and saved the new ones itself; no F6 is pressed.
    EXPECT_EQ(f->qryDetailLines_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // The inner select sorts the rows so that the joined text follows the line numbers, and the
    // cast strips the decimals of the quantity. W1 has number 10, so the abandoned line used none
    // up.
    EXPECT_EQ(committed(QStringLiteral("select list(LINENUMBER || ':' || COMPONENTCODE || ':' || COMPONENTUNIT || ':' || "
                                       "cast(COMPONENTQUANTITY as integer), ',') from (select * from KITSETCONTENTS "
                                       "order by LINENUMBER)"))
                  .toString(),
              QStringLiteral("10:W1:EA:1,20:W2:M:1"));
    f->close();
}

} // namespace
