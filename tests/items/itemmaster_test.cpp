// The item master as a user works it: opening it from the menu, the Item
// Code Creation dialog, a new item's defaults and the checks before it is
// saved, the entry routine's create mode, copies, the tracking lock and
// container tracking, the links and the wide layout.
#include "itemstest.h"
#include "common/commonsettings.h"
#include "core/frmdberror.h"
#include "common/commontext.h"
#include "common/screenmenus.h"

#include "core/editrepository.h"
#include "core/maindm.h"
#include "items/itemsettings.h"
#include "core/screenregistry.h"
#include "items/master/frmitemmaster.h"
#include "items/subforms/frminvcontainerpopup.h"
#include "items/master/frmnewitemcode.h"
#include "items/master/itemmasterrules.h"
#include "items/master/itemrecord.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <map>

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace itemmastertestdetail {

using items::TfrmItemMaster;
using items::TfrmNewItemCode;

// Fixture for the tests below. A result can be looked at from two sides: field() reads the entry
// dataset of the open screen, pending edits included, while stored() and count() ask the database
// through committed(). Many tests check both, to tell what is shown from what is saved. Steps that
// open a dialog need their answer arranged beforehand with answerCodeDialog() or whenModal().
class ItemMasterTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the unit rows go in and the tracking style is changed, so
        // the values set here are the ones a test starts with.
        ItemsTest::SetUp();
        // EA and BOX are the units the tests type into the unit field or use as the target of a
        // unit conversion.
        exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT, UNITDESCRIPTION) values ('EA', 'Each')"));
        exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT, UNITDESCRIPTION) values ('BOX', 'Box')"));
        // The settings object is shared and several tests change the style. Set here, a style left
        // by one test cannot change which tracking boxes the next one finds enabled.
        common::commonSettings().ContainerTrackingStyle = QStringLiteral("No Tracking");
    }

    void TearDown() override
    {
        // One test registers a routine whose lambda holds references to its own local variables.
        // An empty routine under the same name keeps a later save from calling into variables that
        // no longer exist.
        core::RegisterOpenRoutine(QStringLiteral("ShowInvContainerPopup"), {});
        ItemsTest::TearDown();
    }

    // Items as the menu opens them.
    TfrmItemMaster *openFromMenu()
    {
        // Runs the main menu's action instead of calling ShowItemMaster(), so the wiring of the
        // menu is tested as well. The result is null when no screen came up, and callers assert on
        // that before they use it.
        core::dmModule()->MainActions->find(QStringLiteral("acItems"))->execute();
        auto *f = openScreen();
        return f;
    }

    // Finds the screen among the application's top-level widgets, since the routines that open it
    // hand back no pointer. It returns the first match, so a test that wants a fresh screen closes
    // the old one before it opens the next.
    static TfrmItemMaster *openScreen()
    {
        // A closed form can stay in this list until its deferred deletion has run. The visibility
        // check skips it, otherwise a test could go on working with the screen it has just closed.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmItemMaster *>(w); f && f->isVisible()) {
                // Keyboard focus belongs to the active window, and the tests rely on it for
                // hasFocus() checks and typed keys.
                activate(f);
                return f;
            }
        return nullptr;
    }

    // The next Add answered in the Item Code Creation dialog.
    void answerCodeDialog(std::function<void(TfrmNewItemCode *)> fn)
    {
        // Must be called before the key press that opens the dialog: that key press does not
        // return until the dialog has closed. The function is copied into the closure, but
        // variables it captures by reference must live until the dialog is done. A failed ASSERT
        // here leaves just this lambda; the test itself runs on.
        whenModal([fn](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmNewItemCode *>(modal);
            ASSERT_NE(dialog, nullptr) << "no code dialog";
            fn(dialog);
        });
    }

    // Arranges the answer first and presses F5 second; the other way round the dialog would wait
    // with nobody to answer it. On return the dialog is closed and the form should be in Insert
    // state under the given code, with nothing stored yet.
    void addWithCode(TfrmItemMaster *f, const QString &code)
    {
        answerCodeDialog([code](TfrmNewItemCode *d) {
            QTest::keyClicks(d->edtNewCode, code);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        QTest::keyClick(f, Qt::Key_F5);
        // Closing a dialog hands activation back with some delay on many platforms. Without the
        // wait, a following setFocus() or hasFocus() could still find the form inactive.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
    }

    // Types into a field and presses F6 there, as a user saves.
    static void typeAndSave(QLineEdit *edit, const QString &text)
    {
        // Selecting the old text first makes the typed text replace it. Real key events are used
        // because setText() would bypass the field's key handling. F6 arrives while the field
        // still has the focus, so the save has to take in text that no change of focus has handed
        // over yet.
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_F6);
    }

    // Reads the current record of the entry dataset. In Insert or Edit state this is the unsaved
    // value, so a match here does not prove that anything was stored.
    static QString field(TfrmItemMaster *f, const char *name)
    {
        return f->qryMasterEntry_->fieldByName(QLatin1String(name)).asString();
    }

    // The column name is put into the statement as text, because a name cannot be bound as a
    // parameter; the code is bound. The tests take an invalid result to mean that there is no such
    // item or no value in the column.
    QVariant stored(const QString &code, const char *column) const
    {
        return committed(QStringLiteral("select %1 from ITEMMASTER where ITEMCODE=:C").arg(QLatin1String(column)),
                         {{QStringLiteral("C"), code}});
    }

    // Meant for "select count(*)" statements. QVariant::toInt() also gives 0 for a result that is
    // no number, so another kind of query could look like a count of zero.
    int count(const QString &sql) const { return committed(sql).toInt(); }
};

TEST_F(ItemMasterTest, NewItemFromTheMenuAsANewUserMakesIt)
{
    // One screen is taken through the whole story and each stage builds on the one before: W1 is
    // created, refused a second time as "w1", given a bar code, and that bar code is then refused
    // to W2. Moving a stage changes the row counts expected after it.
    TfrmItemMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Items"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);

    // Add asks for the code; W1 from scratch.
    bool scratchByDefault = false;
    // The dialog's starting state is read before anything is typed and kept in a variable outside,
    // because the dialog is gone by the time F5 returns and the result is checked.
    answerCodeDialog([&](TfrmNewItemCode *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Item Code Creation"));
        scratchByDefault = d->rbScratch->isChecked() && d->edtNewCode->isEnabled() && !d->edtCopyFromCode->isEnabled();
        QTest::keyClicks(d->edtNewCode, QStringLiteral("W1"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    QTest::keyClick(f, Qt::Key_F5);
    EXPECT_TRUE(scratchByDefault);
    // The screen that asked is the active one again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));

    // The Detail page with the defaults of a new item.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    // Insert state means that the record exists on the screen alone; the count of 0 further down
    // confirms that the table is still empty.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->component<ui::TDBEdit>("edtItemCode")->text(), QStringLiteral("W1"));
    // Code and unit can be changed while the item is new. After the save below both fields are
    // expected to be disabled.
    EXPECT_TRUE(f->component<ui::TDBEdit>("edtItemCode")->isEnabled());
    EXPECT_TRUE(f->component<ui::TButtonEdit>("edtItemUnit")->isEnabled());
    EXPECT_TRUE(f->component<ui::TButtonEdit>("edtItemUnit")->hasFocus());
    EXPECT_EQ(f->component<ui::TDBComboBox>("cbxItemStatus")->currentText(), QStringLiteral("Active"));
    EXPECT_EQ(f->component<ui::TDBComboBox>("cbxSourcedBy")->currentText(), QStringLiteral("Purchasing"));
    EXPECT_EQ(f->component<ui::TDBComboBox>("cbxSupplyMethod")->currentText(), QStringLiteral("Supply from Stock"));
    // The class is on the panel of further settings, shown as it opens.
    QTest::mouseClick(f->component<QPushButton>("btnAdditionalInventorySettings"), Qt::LeftButton);
    // Looked up with findChild(), which gives null for an unknown name, so the assertion reports a
    // renamed panel and the test does not crash on it.
    auto *settings = f->findChild<QWidget *>(QStringLiteral("pnlAdditionalInventorySettings"));
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->isVisible());
    EXPECT_EQ(f->component<ui::TDBComboBox>("cbxABCClass")->currentText(), QStringLiteral("A"));
    settings->hide();
    // 0.001 has no exact binary form, so the comparison allows the few last-digit steps that
    // EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("NEARESTAMOUNT")).asDouble(), 0.001);
    // The date part alone is compared; a time of day stored with it would not matter.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("INTRODATE")).asDateTime().date(), QDate::currentDate());
    // The boxes share one check, and the caption printed on failure tells which of them came up
    // ticked.
    for (QCheckBox *box : {static_cast<QCheckBox *>(f->component<ui::TDBCheckBox>("chbxWarrantyApplies")), static_cast<QCheckBox *>(f->component<ui::TDBCheckBox>("chbxExpiryTracked")),
                           static_cast<QCheckBox *>(f->component<ui::TDBCheckBox>("chbxRevisionTracked")), static_cast<QCheckBox *>(f->component<ui::TDBCheckBox>("chbxBatchTracked")),
                           static_cast<QCheckBox *>(f->component<ui::TDBCheckBox>("chbxColourTracked")), static_cast<QCheckBox *>(f->component<ui::TDBCheckBox>("chbxGradeTracked")),
                           static_cast<QCheckBox *>(f->component<ui::TDBCheckBox>("chbxSizeTracked"))})
        EXPECT_FALSE(box->isChecked()) << box->text().toStdString();
    // A new record can be saved but there is no stored item to delete yet, so the two actions
    // differ.
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());

    // Saved without a unit: refused, the new item stays as typed.
    QTest::keyClick(f->component<ui::TDBEdit>("edtDescription"), Qt::Key_F6);
    // Messages are compared as whole texts. A change to their wording has to be made here too, and
    // in the later tests that expect the same message.
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Item Unit"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // A refusal must come before the insert, so no half-filled row may be in the table.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER")), 0);

    // With the unit typed (F6 pressed in the unit field) it is saved once.
    typeAndSave(f->component<ui::TButtonEdit>("edtItemUnit"), QStringLiteral("EA"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    // Two counts are needed: this one proves that the row has the right code and unit, the next
    // that the save added no second row beside it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER where ITEMCODE='W1' and ITEMUNIT='EA'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER")), 1);
    EXPECT_EQ(stored(QStringLiteral("W1"), "ITEMSTATUS").toString(), QStringLiteral("Active"));
    // Nobody touched this field in the test, so the stored value shows that a default reached the
    // database and not merely the screen.
    EXPECT_EQ(stored(QStringLiteral("W1"), "REORDERBASIS").toString(), QStringLiteral("Fixed Qty"));
    EXPECT_FALSE(f->component<ui::TDBEdit>("edtItemCode")->isEnabled());
    EXPECT_FALSE(f->component<ui::TButtonEdit>("edtItemUnit")->isEnabled());

    // Back on the list, the list shows it.
    f->pcMaster->setCurrentWidget(f->tsList);
    // An assertion, because the next line reads row 0 of the model.
    ASSERT_EQ(f->DBView->dataModel()->rowCount(), 1);
    EXPECT_EQ(f->DBView->dataModel()->index(0, 0).data().toString(), QStringLiteral("W1"));

    // "w1" is the same code: the dialog refuses it and stays open.
    QStringList afterRefusal;
    bool stillOpen = false;
    // The refusal message and the dialog's visibility have to be read inside the handler, between
    // the two clicks. The click on Cancel is required as well: the refused dialog stays open, and
    // F5 would not return without it.
    answerCodeDialog([&](TfrmNewItemCode *d) {
        QTest::keyClicks(d->edtNewCode, QStringLiteral("w1"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        afterRefusal << lastMessageText();
        stillOpen = d->isVisible();
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(afterRefusal, QStringList{QStringLiteral("Sorry - The Item Code already exists")});
    EXPECT_TRUE(stillOpen);
    // Cancelled: browsing the item shown before.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(field(f, "ITEMCODE"), QStringLiteral("W1"));

    // W1 gets a bar code; a second item with it is refused.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    // Typing moves the saved record from browse to edit, so F6 stores the bar code with an update
    // and the number of items stays at 1.
    typeAndSave(f->component<ui::TDBEdit>("edtBarcode"), QStringLiteral("9400001"));
    EXPECT_EQ(stored(QStringLiteral("W1"), "ITEMBARCODE").toString(), QStringLiteral("9400001"));
    addWithCode(f, QStringLiteral("W2"));
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    f->component<ui::TButtonEdit>("edtItemUnit")->setFocus();
    // The unit is typed before the bar code is tried. Without it the save would be refused for the
    // blank unit, and the duplicate check would not be what is tested.
    QTest::keyClicks(f->component<ui::TButtonEdit>("edtItemUnit"), QStringLiteral("EA"));
    typeAndSave(f->component<ui::TDBEdit>("edtBarcode"), QStringLiteral("9400001"));
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate Barcodes are not allowed"));
    // The refused item stays open with its unit, so the next save needs no more than a new bar
    // code. The count goes from 1 to 2 when 9400002 is accepted.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER")), 1);
    // Another bar code saves it.
    typeAndSave(f->component<ui::TDBEdit>("edtBarcode"), QStringLiteral("9400002"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER")), 2);
}

// The list: its columns, the quick search (Ctrl+C clears it), obsolete
// items only on request, and no Detail page while the list is empty.
TEST_F(ItemMasterTest, ListSearchesAndHidesObsoleteItems)
{
    TfrmItemMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // Empty: the Detail page stays closed.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    f->close();
    // Deferred deletions normally wait for the event loop. Running them here removes the closed
    // screen before the menu opens the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The three items differ in status and description so that each filter gives a different list:
    // Active, Obsolete and Planned, with "Steel" in the descriptions of B1 and C1 but not in A1's.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values "
                        "('A1', 'Brass hinge', 'EA', 'Active')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values "
                        "('B1', 'Steel hinge', 'EA', 'Obsolete')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values "
                        "('C1', 'Steel bolt', 'BOX', 'Planned')"));
    f = openFromMenu();
    ASSERT_NE(f, nullptr);
    QStringList captions;
    // The captions are compared as a list, so the order of the columns counts too. The lambda
    // below depends on it: it reads column 0 as the item code.
    for (ui::TGridColumn *c : f->DBView->columns())
        captions << c->caption();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Item Code"), QStringLiteral("Description"), QStringLiteral("Unit"),
                                     QStringLiteral("Status"), QStringLiteral("Barcode")}));
    // Reads the model afresh at each call, because the searches and the box change its rows while
    // the screen stays the same.
    auto codes = [f] {
        QStringList out;
        for (int row = 0; row < f->DBView->dataModel()->rowCount(); ++row)
            out << f->DBView->dataModel()->index(row, 0).data().toString();
        return out;
    };
    // C1 is Planned and still listed, so the list leaves out obsolete items and does not narrow
    // itself to active ones.
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("A1"), QStringLiteral("C1")}));
    f->chbxListStatus->click();
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1")}));

    // Typed in lower case, "steel" must find "Steel hinge" and "Steel bolt". The obsolete B1 is
    // among the hits because the box clicked above is still on.
    QTest::keyClicks(f->GridSearch, QStringLiteral("steel"));
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("B1"), QStringLiteral("C1")}));

    // 10,000 characters pasted, then eleven words typed: each refused with a
    // plain message before anything reaches the database, the rows of the
    // search before still shown, no database error box.
    db::Database &database = *core::dmModule()->IBDatabase;
    // Both counters are noted after the last good search. If they are unchanged at the end,
    // neither of the two refused searches sent a statement to the database or raised an error
    // there.
    const int dbErrors = int(core::shownDBErrors().size());
    const quint64 executed = database.statementCounts().executed;
    ui::clearShownMessages();
    f->GridSearch->clear();
    // The text goes in by the clipboard, the way such a length would reach the field in practice.
    // It is emptied again so that nothing is left for a later paste.
    QApplication::clipboard()->setText(QString(10000, QLatin1Char('x')));
    QTest::keySequence(f->GridSearch, QKeySequence::Paste);
    QApplication::clipboard()->clear();
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    // Shows that the field took all 10,000 characters. The refusal therefore comes from the
    // search's own limit of 100, not from text cut short by the field.
    EXPECT_EQ(f->GridSearch->text().size(), 10000);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral(
                                  "The search text is longer than any column of this list holds (100 characters).")});
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("B1"), QStringLiteral("C1")}));
    ui::clearShownMessages();
    f->GridSearch->clear();
    // Eleven short words, one more than the limit of 10. The whole text is well under 100
    // characters, so the word limit is the one that refuses it.
    QTest::keyClicks(f->GridSearch, QStringLiteral("one two three four five six seven eight nine ten eleven"));
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please search for at most 10 words at a time.")});
    EXPECT_EQ(codes(), (QStringList{QStringLiteral("B1"), QStringLiteral("C1")}));
    // codes() reads rows the model already holds, so calling it between the two counter readings
    // is not expected to add a statement.
    EXPECT_EQ(database.statementCounts().executed, executed);
    EXPECT_EQ(core::shownDBErrors().size(), dbErrors);
    ui::clearShownMessages();

    // In a plain line edit Ctrl+C copies; here it is expected to clear the search. Three rows come
    // back, not two, because obsolete items are still switched on.
    QTest::keyClick(f->GridSearch, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(f->GridSearch->text().isEmpty());
    EXPECT_EQ(codes().size(), 3);
}

// Every control of the Detail page and its pop-up panels shows a column
// of the item record.
TEST_F(ItemMasterTest, EveryFieldOfTheDetailPageIsAColumnOfTheItem)
{
    items::ShowItemMaster();
    TfrmItemMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    QStringList missing;
    int bound = 0;
    // Two kinds of control are walked through: those bound by a data link, and the button edits in
    // the loop after this one, which are asked for their dataset and field directly. A control of
    // a third kind would need a loop of its own to be covered.
    for (ui::TFieldDataLink *link : f->findChildren<ui::TFieldDataLink *>()) {
        if (link->dataSet() != f->qryMasterEntry_)
            continue;
        ++bound;
        // Missing names are collected and not asserted on one by one, so a single run reports the
        // complete list.
        if (!f->qryMasterEntry_->findField(link->dataField()))
            missing << link->dataField();
    }
    for (ui::TButtonEdit *edit : f->findChildren<ui::TButtonEdit *>()) {
        if (edit->dataSet() != f->qryMasterEntry_)
            continue;
        ++bound;
        if (!f->qryMasterEntry_->findField(edit->dataField()))
            missing << edit->dataField();
        // For a lookup field the tag goes with the list it offers: the supplier field changes from
        // 1001 to 3005 in a later test. A tag of 0 would mean that none was set.
        if (edit->repositoryName == core::kEditTwoButtonLookup) {
            EXPECT_NE(edit->tag(), 0) << edit->objectName().toStdString();
        }
    }
    // Guards the check below. If the loops found no bound control, the list of missing names would
    // be empty as well and the test would pass without having looked at anything.
    EXPECT_GT(bound, 100);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(',')).toStdString();
}

// The checks before a save, in their order (the item rules without a
// window).
TEST_F(ItemMasterTest, ChecksBeforeAnItemIsSaved)
{
    // W1 holds the code and the bar code that the cases collide with. W2 has no bar code and is
    // the record that the editing case changes.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, ITEMBARCODE) values ('W1', 'EA', 'Ab12')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('W2', 'EA')"));
    core::dmModule()->ReadTransaction->commitRetaining();
    // One record state and the refusal expected for it; an empty message means the record may be
    // saved. The flag decides between append() and edit() and is also passed to the rule, so the
    // two cannot disagree. Values are set in the alphabetical order of their keys, as QVariantMap
    // sorts them, not as written.
    struct Case {
        const char *name;
        bool inserting;
        QVariantMap values;
        const char *message;
    };
    // Each refused case fills in what the earlier checks ask for, so that the one it names is
    // reached. A single space counts as blank, and "w1" against W1 and "AB12" against "Ab12" count
    // as duplicates. The last case gives W2 the bar code of W1 while editing and expects no
    // refusal: the flag for a new item makes the difference.
    const Case cases[] = {
        {"blank code", true, {{"ITEMCODE", " "}, {"ITEMUNIT", "EA"}}, "Please enter an Item Code"},
        {"blank unit", true, {{"ITEMCODE", "N1"}, {"ITEMUNIT", " "}}, "Please select a Item Unit"},
        {"warranty without code", true, {{"ITEMCODE", "N1"}, {"ITEMUNIT", "EA"}, {"WARRANTYAPPLIES", 1}},
         "If you choose to apply a warranty, you must select one"},
        {"alternate of a revision item without code", true,
         {{"ITEMCODE", "N1"}, {"ITEMUNIT", "EA"}, {"REVISIONTRACKED", 1}, {"ALTERNATEAVAILABLE", 1}},
         "If you choose to apply an Alternate Item, you must select one"},
        {"alternate without revision tracking", true,
         {{"ITEMCODE", "N1"}, {"ITEMUNIT", "EA"}, {"ALTERNATEAVAILABLE", 1}}, ""},
        {"code of another item in another case", true, {{"ITEMCODE", "w1"}, {"ITEMUNIT", "EA"}},
         "Sorry - Duplicate Item Codes are not allowed"},
        {"bar code of another item in another case", true,
         {{"ITEMCODE", "N1"}, {"ITEMUNIT", "EA"}, {"ITEMBARCODE", "AB12"}}, "Sorry - Duplicate Barcodes are not allowed"},
        {"blank bar code beside other blank ones", true, {{"ITEMCODE", "N1"}, {"ITEMUNIT", "EA"}, {"ITEMBARCODE", ""}},
         ""},
        {"an existing item taking another's bar code", false, {{"ITEMBARCODE", "Ab12"}}, ""},
    };
    // The rule works on a dataset, so no screen is needed. The query selects W2 alone, which makes
    // it the record that edit() works on.
    db::SqlDataSet ds(core::dmModule()->IBDatabase);
    ds.setSelectSql(QStringLiteral("select * from ITEMMASTER where ITEMCODE='W2'"));
    ds.setUpdateTable(QStringLiteral("ITEMMASTER"));
    ds.setTransaction(core::dmModule()->ReadTransaction);
    ds.setUpdateTransaction(core::dmModule()->WriteTransaction);
    ds.open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.inserting)
            ds.append();
        else
            ds.edit();
        for (auto it = c.values.constBegin(); it != c.values.constEnd(); ++it)
            ds.fieldByName(it.key()).setValue(it.value());
        // The return value is the message itself and nothing is posted, so the cases leave the
        // table as it was.
        EXPECT_EQ(items::ItemRecordRefusal(ds, c.inserting), QString::fromLatin1(c.message));
        // Takes the dataset back to browsing, so that the values of one case do not reach the
        // next.
        ds.cancel();
    }
}

// Other screens start a new item under a code a user typed there.
TEST_F(ItemMasterTest, CreateFlagStartsTheItemUnderTheGivenCode)
{
    // Not needed for the first part; the later stages open the screen on W1 and then collide with
    // it.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('W1', 'EA')"));
    bool asked = false;
    // Watches for a dialog that should not come. If one opens it is closed, so the test fails on
    // the flag instead of waiting for an answer.
    whenModal([&](QWidget *modal) {
        asked = true;
        modal->close();
    });
    // Called by name with a list of arguments, here the code and the create flag. This also tests
    // that the routine is registered and reads its arguments in that order.
    core::CallOpenRoutine(QStringLiteral("ShowItemMaster"), {QStringLiteral("NEWX"), true});
    TfrmItemMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(asked);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(field(f, "ITEMCODE"), QStringLiteral("NEWX"));
    EXPECT_EQ(field(f, "ITEMSTATUS"), QStringLiteral("Active"));
    // The given code is remembered until the item is saved, not until the entry is cancelled. That
    // is why F5 after the cancel starts NEWX again, and why the same call is expected to give
    // false after the save.
    EXPECT_TRUE(f->addingWithGivenCode());

    // The unit is still needed.
    QTest::keyClick(f->component<ui::TDBEdit>("edtDescription"), Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Item Unit"));

    // Cancelled: back on the list; the next Add starts NEWX again without
    // the dialog.
    QTest::keyClick(f->component<ui::TDBEdit>("edtDescription"), Qt::Key_F7);
    // The cancelled item was the one the screen had been opened for, so the page changes back to
    // the list along with the state.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    QTest::keyClick(f, Qt::Key_F5);
    EXPECT_FALSE(asked);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(field(f, "ITEMCODE"), QStringLiteral("NEWX"));
    typeAndSave(f->component<ui::TButtonEdit>("edtItemUnit"), QStringLiteral("EA"));
    EXPECT_EQ(stored(QStringLiteral("NEWX"), "ITEMUNIT").toString(), QStringLiteral("EA"));
    // With the item stored the code is used up; a later Add should ask in the dialog again.
    EXPECT_FALSE(f->addingWithGivenCode());

    // Opened again with a code: positioned on it, the create flag of a
    // running screen left alone.
    items::ShowItemMaster(QStringLiteral("W1"), true);
    // The flag was passed as true, yet Browse and not Insert is expected: on a screen that is
    // already open the call moves to W1 and starts no new item.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(field(f, "ITEMCODE"), QStringLiteral("W1"));
    f->close();

    // A code another item has in another case is refused when saved.
    items::ShowItemMaster(QStringLiteral("w1"), true);
    // The earlier screen was closed, so this is a newly opened one and the create flag counts
    // again. The code "w1" starts an entry without complaint; the clash with W1 comes up at the
    // save.
    f = openScreen();
    ASSERT_NE(f, nullptr);
    typeAndSave(f->component<ui::TButtonEdit>("edtItemUnit"), QStringLiteral("EA"));
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate Item Codes are not allowed"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    // upper() would count both W1 and w1, so 1 means that the refused item was not stored under
    // its own spelling either.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER where upper(ITEMCODE)='W1'")), 1);
}

// A copy through the dialog: the item and, per box, its sub-rows; the
// copy shows on the Detail page.
TEST_F(ItemMasterTest, CopyMakesTheItemWithTheChosenRows)
{
    // The sell prices per level, as the pricing tables define them.
    exec(QStringLiteral(
        "EXECUTE BLOCK AS BEGIN IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
        "'ITEMSELLPRICES')) THEN EXECUTE STATEMENT 'CREATE TABLE ITEMSELLPRICES (ITEMCODE VARCHAR(50), PRICELEVEL "
        "VARCHAR(20), CALCULATIONMETHOD VARCHAR(30), PRICEFACTOR DOUBLE PRECISION, SYSUNIQUEID BIGINT NOT NULL, "
        "SYSDATECREATED TIMESTAMP, SYSUSERCREATED VARCHAR(50), SYSDATEMODIFIED TIMESTAMP, SYSUSERMODIFIED VARCHAR(50))'; "
        "END"));
    // The table created above has a NOT NULL column SYSUNIQUEID, and the insert into it below
    // gives no value for it. This call therefore has to stay between the two.
    exec(QStringLiteral("EXECUTE PROCEDURE TVN_ADD_AUDIT_TRIGGERS"));
    // The source has a telling value in every column checked later. On hand is 40 and both flags
    // are 1, so a 0 in the copy shows that the column was reset and was not empty to begin with.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, ITEMDESCRIPTION, ITEMBARCODE, STDSELLPRICE, "
                        "ONHANDQTY, FORECASTEXISTS, LINKEDIMAGES) values ('SRC', 'EA', 'Source item', '777', 12.5, 40, 1, 1)"));
    exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('SRC', 'BOX', 12)"));
    exec(QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, UNITBUYPRICE) values ('SRC', 'ACME', 3.5)"));
    exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                        "values ('SRC', 'Retail', 'Std Sell Price', 0)"));

    TfrmItemMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    answerCodeDialog([](TfrmNewItemCode *d) {
        // Choosing the copy option moves the focus and disables the code field of the other
        // option. The new code then goes into edtCopyNewCode, not into edtNewCode.
        d->rbCopy->click();
        EXPECT_TRUE(d->edtCopyFromCode->hasFocus());
        EXPECT_FALSE(d->edtNewCode->isEnabled());
        // Typed in lower case on purpose: "src" has to find the item SRC.
        QTest::keyClicks(d->edtCopyFromCode, QStringLiteral("src"));
        QTest::keyClicks(d->edtCopyNewCode, QStringLiteral("CPY"));
        // The one box clicked here. It brings the ITEMSELLPRICES row along; the unit conversion is
        // expected without a click and the supplier price is expected to stay out.
        d->chbxIncCustPricing->click();
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    QTest::keyClick(f, Qt::Key_F5);

    // The copy is already stored when it appears, so the screen is browsing and not inserting as
    // it would be for an item made from scratch.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(field(f, "ITEMCODE"), QStringLiteral("CPY"));
    EXPECT_EQ(field(f, "ITEMDESCRIPTION"), QStringLiteral("Source item"));
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("CPY"), "STDSELLPRICE").toDouble(), 12.5);
    // What belongs to the source's own stock and attachments is not copied;
    // nor is its bar code, which must stay unique.
    EXPECT_FALSE(stored(QStringLiteral("CPY"), "ITEMBARCODE").isValid());
    // The source has 40 on hand. A copied quantity would claim stock for which the new item has no
    // inventory record.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("CPY"), "ONHANDQTY").toDouble(), 0);
    EXPECT_EQ(stored(QStringLiteral("CPY"), "FORECASTEXISTS").toInt(), 0);
    EXPECT_EQ(stored(QStringLiteral("CPY"), "LINKEDIMAGES").toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMUNITS where ITEMCODE='CPY' and TOUNIT='BOX'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMSELLPRICES where ITEMCODE='CPY' and PRICELEVEL='Retail'")), 1);
    // Supplier pricing was not ticked.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMBUYPRICES where ITEMCODE='CPY'")), 0);
    // Counts the source's own row, to show that rows are copied and not moved to the new code.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMBUYPRICES where ITEMCODE='SRC'")), 1);

    // The routine itself: supplier pricing along, the source's rows kept.
    items::CopyItem(QStringLiteral("CPY2"), QStringLiteral("SRC"), false, true, false, true);
    // With the flags false, true, false, true the supplier price goes along and the sell price
    // does not. FORECASTEXISTS stays 1 here, while the copy made in the dialog got 0.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMBUYPRICES where ITEMCODE='CPY2'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMSELLPRICES where ITEMCODE='CPY2'")), 0);
    EXPECT_EQ(stored(QStringLiteral("CPY2"), "FORECASTEXISTS").toInt(), 1);
    // A code to copy from that no item has is an error, not a silent nothing.
    EXPECT_THROW(items::CopyItem(QStringLiteral("CPY3"), QStringLiteral("NOSUCH"), false, false, false, false),
                 db::DbError);
    // The failed copy must leave no item behind under the new code.
    EXPECT_FALSE(stored(QStringLiteral("CPY3"), "ITEMCODE").isValid());
}

// Stock locks the tracking flags, except the one that carries containers.
TEST_F(ItemMasterTest, StockLocksTheTrackingFlags)
{
    // The two items are alike except for the INVENTORY row of B1. That row has no quantity, so the
    // existence of a stock record is enough to lock the flags.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('A1', 'EA')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('B1', 'EA')"));
    exec(QStringLiteral("insert into INVENTORY (ITEMCODE) values ('B1')"));
    struct Case {
        const char *style;
        const char *code;
        bool gradeEnabled;
        bool serialEnabled;
        const char *gradeCaption;
    };
    // The second and third case use the same item under two styles. When grade carries the
    // containers, its box stays open in spite of the stock and is captioned "Container", while the
    // serial box stays locked.
    const Case cases[] = {
        {"No Tracking", "A1", true, true, "Grade"},
        {"No Tracking", "B1", false, false, "Grade"},
        {"Use Grade for Tracking", "B1", true, false, "Container"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.style) + " " + c.code);
        // Set before the screen opens, and the screen is closed again at the end of each pass, so
        // that every case starts with a form that has seen its own style.
        common::commonSettings().ContainerTrackingStyle = QLatin1String(c.style);
        items::ShowItemMaster(QLatin1String(c.code));
        TfrmItemMaster *f = openScreen();
        ASSERT_NE(f, nullptr);
        // If the screen stood on another item, the checks below would test the wrong stock, so the
        // case stops here.
        ASSERT_EQ(field(f, "ITEMCODE"), QLatin1String(c.code));
        EXPECT_EQ(f->component<ui::TDBCheckBox>("chbxGradeTracked")->isEnabled(), c.gradeEnabled);
        EXPECT_EQ(f->component<ui::TDBCheckBox>("chbxSerialTracked")->isEnabled(), c.serialEnabled);
        // Colour has no column of its own in the cases: it is expected to follow the same lock as
        // serial.
        EXPECT_EQ(f->component<ui::TDBCheckBox>("chbxColourTracked")->isEnabled(), c.serialEnabled);
        EXPECT_EQ(f->component<ui::TDBCheckBox>("chbxGradeTracked")->text(), QLatin1String(c.gradeCaption));
        // isHidden() is true for a widget that was hidden itself, while isVisible() would also be
        // false because a page or parent is not showing. The same applies to the other isHidden()
        // checks below.
        EXPECT_EQ(f->component<QPushButton>("btnGrades")->isHidden(), QLatin1String(c.gradeCaption) == QLatin1String("Container"));
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Turning container tracking on: the container dialog; declined on an
// item with stock, the flag goes back off and the container set-up goes.
TEST_F(ItemMasterTest, ContainerTrackingDeclinedOnStockIsUndone)
{
    common::commonSettings().ContainerTrackingStyle = QStringLiteral("Use Grade for Tracking");
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('B1', 'EA')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('C1', 'EA')"));
    // B1 gets stock and rows of container set-up, so the undoing has something to remove. C1 has
    // neither and goes through the same steps for comparison.
    exec(QStringLiteral("insert into INVENTORY (ITEMCODE) values ('B1')"));
    exec(QStringLiteral("insert into INVENTORYCONTAINERS (ITEMCODE) values ('B1')"));
    exec(QStringLiteral("insert into INVENTORYCONTTYPES (ITEMCODE) values ('B1')"));
    QStringList asked;
    bool answer = false;
    // Takes the place of the container dialog: it notes the item it was called for and returns the
    // answer. The answer is captured by reference, so changing the variable later changes the
    // reply without registering again.
    core::RegisterOpenRoutine(QStringLiteral("ShowInvContainerPopup"), [&](const QVariantList &args) {
        asked << args.value(0).toString();
        return QVariant(answer);
    });

    for (const char *code : {"B1", "C1"}) {
        items::ShowItemMaster(QLatin1String(code));
        TfrmItemMaster *f = openScreen();
        ASSERT_NE(f, nullptr);
        f->component<ui::TDBCheckBox>("chbxGradeTracked")->click();
        // The question comes with the save and not with the click on the box, so F6 has to follow.
        QTest::keyClick(f->component<ui::TDBCheckBox>("chbxGradeTracked"), Qt::Key_F6);
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // One entry per item: the routine is asked once for each save, for the item without stock as
    // well.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("B1"), QStringLiteral("C1")}));
    // Declining takes three things back for B1: the flag and the rows of both set-up tables.
    EXPECT_EQ(stored(QStringLiteral("B1"), "GRADETRACKED").toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from INVENTORYCONTAINERS where ITEMCODE='B1'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from INVENTORYCONTTYPES where ITEMCODE='B1'")), 0);
    // Without stock nothing is undone.
    EXPECT_EQ(stored(QStringLiteral("C1"), "GRADETRACKED").toInt(), 1);

    // Accepted: the containers screen opens.
    answer = true;
    // A new item is needed because C1 already has its flag on; a click there would turn tracking
    // off.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('D1', 'EA')"));
    items::ShowItemMaster(QStringLiteral("D1"));
    TfrmItemMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    f->component<ui::TDBCheckBox>("chbxGradeTracked")->click();
    QTest::keyClick(f->component<ui::TDBCheckBox>("chbxGradeTracked"), Qt::Key_F6);
    EXPECT_EQ(stored(QStringLiteral("D1"), "GRADETRACKED").toInt(), 1);
    // Found by the routine's name and its exact arguments, 0 and an empty string, so opening the
    // screen with other arguments would not satisfy the check.
    EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowContainers"), {0, QString()}), nullptr);
}

// Giving up the code dialog cancels the new item, asking first where the
// company asks: Yes is back on the list with no new item.
TEST_F(ItemMasterTest, GivingUpTheCodeDialogAsksWhereTheCompanyAsks)
{
    // Both values of the setting run through the same steps. The result must be the same each
    // time; whether the question was shown is the one difference.
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        common::commonSettings().CancelConfirmation = confirm;
        TfrmItemMaster *f = openFromMenu();
        ASSERT_NE(f, nullptr);
        // The list of messages carries over from one pass to the next. Without clearing it, the
        // question of the first pass could be taken for one in the second.
        ui::clearShownMessages();
        // Answers Yes to whatever is asked, so the pass that asks also goes on to the cancel and
        // does not stop at the question.
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
        answerCodeDialog([&](TfrmNewItemCode *d) { QTest::mouseClick(d->btnCancel, Qt::LeftButton); });
        QTest::keyClick(f, Qt::Key_F5);
        const auto shown = ui::shownMessages();
        const bool asked = std::any_of(shown.cbegin(), shown.cend(), [](const ui::MessageRequest &m) {
            return m.text == QLatin1String("Are you sure you wish to Cancel?");
        });
        EXPECT_EQ(asked, confirm);
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
        // The state and the table are both checked: no entry is left open and no empty item was
        // stored on the way.
        EXPECT_FALSE(f->qryMasterEntry_->isEditing());
        EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMMASTER")), 0);
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The container dialog itself: the stock records proposed, a type row
// with the company's default, Create making the containers (and refusing
// more than the stock holds), Cancel undoing the flag.
TEST_F(ItemMasterTest, ContainerCreationPacksTheStockOrUndoesTheFlag)
{
    common::commonSettings().ContainerTrackingStyle = QStringLiteral("Use Grade for Tracking");
    // The default type and the table of container types have to name the same type; the dialog is
    // later expected to propose CRATE for the row that is added.
    exec(QStringLiteral("update SYSTEMMASTER set CONTAINERTYPE='CRATE'"));
    exec(QStringLiteral("insert into PACKINGCONTAINERTYPES (CONTAINERTYPE) values ('CRATE')"));
    for (const char *code : {"C1", "C2", "C3"})
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values (:C, 'EA')"),
             {{QStringLiteral("C"), QString::fromLatin1(code)}});
    // Gives C1 two stock records, 5 in MAIN and 3 in BACK, and C2 one of 4. C3 gets none and is
    // used at the end.
    for (const char *row : {"'C1', 'MAIN', 5", "'C1', 'BACK', 3", "'C2', 'MAIN', 4"})
        exec(QStringLiteral("insert into INVENTORY (ITEMCODE, WAREHOUSECODE, INVENTORYQTY) values (%1)").arg(QLatin1String(row)));
    struct Case {
        const char *code;
        double packed; // per container; more than the stock is refused
        bool create;
    };
    // C1 packs 5 per container out of the 5 in MAIN, which fits. C2 asks for 9 out of 4 and must
    // be refused.
    for (const Case c : {Case{"C1", 5, true}, Case{"C2", 9, false}}) {
        SCOPED_TRACE(c.code);
        // Starts at -1 so that a dialog that did not open can be told from one that opened without
        // stock records.
        int stockRows = -1;
        QString type, qty, title, refusal;
        bool openAfterRefusal = false;
        items::ShowItemMaster(QLatin1String(c.code));
        TfrmItemMaster *f = openScreen();
        ASSERT_NE(f, nullptr);
        f->component<ui::TDBCheckBox>("chbxGradeTracked")->click();
        // Set after the click on the box and before F6, because the save is what opens the dialog.
        // The whole dialog is worked inside the handler and its values are carried out in the
        // variables above.
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<items::TfrmInvContainerPopup *>(modal);
            ASSERT_NE(d, nullptr);
            title = d->windowTitle();
            stockRows = d->qryMaster_->recordCount();
            // Adds the type row. Type and quantity are read at once, before anything else is
            // entered, so they are the proposed values.
            d->btnAdd->click();
            type = d->qryMasterEntry_->fieldByName(QStringLiteral("PACKINGCONTAINERTYPE")).asString();
            qty = d->qryMasterEntry_->fieldByName(QStringLiteral("PACKINGCONTAINERQTY")).asString();
            d->qryMasterEntry_->fieldByName(QStringLiteral("INVENTORYQTY")).setValue(c.packed);
            // The type row is saved before Create is pressed. The messages are cleared in between,
            // so the text read afterwards can come from Create alone.
            d->btnSave->click();
            ui::clearShownMessages();
            d->btnCreate->click();
            refusal = lastMessageText();
            // A successful Create needs no further step here. The refused one leaves the dialog
            // open, and the handler has to close it, or F6 would not return.
            if (c.create)
                return;
            openAfterRefusal = d->isVisible();
            // This is the button that gives the dialog up: the checks below expect the flag of C2
            // back at 0 and no container rows.
            d->btnTransfer->click();
        });
        QTest::keyClick(f->component<ui::TDBCheckBox>("chbxGradeTracked"), Qt::Key_F6);
        EXPECT_EQ(title, QStringLiteral("Container Creation"));
        EXPECT_EQ(type, QStringLiteral("CRATE"));
        EXPECT_EQ(qty, QStringLiteral("1"));
        const QVariantMap key{{QStringLiteral("C"), QString::fromLatin1(c.code)}};
        if (c.create) {
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
            EXPECT_EQ(stockRows, 2);
            EXPECT_EQ(stored(QStringLiteral("C1"), "GRADETRACKED").toInt(), 1);
            // With 5 per container the 5 pieces in MAIN fill one crate. One row of contents with
            // quantity 5 and one CRATE container are expected, so the 3 in BACK make no second
            // crate.
            EXPECT_EQ(count(QStringLiteral("select count(*) from PACKINGCONTAINERCONTENTS where ITEMCODE='C1' and "
                                           "WAREHOUSECODE='MAIN' and INVENTORYQTY=5")),
                      1);
            EXPECT_EQ(count(QStringLiteral("select count(*) from PACKINGCONTAINERS where CONTAINERTYPE='CRATE'")), 1);
            EXPECT_NE(core::FindPlaceholder(QStringLiteral("ShowContainers"), {0, QString()}), nullptr);
        } else {
            EXPECT_EQ(stockRows, 1);
            // Only the presence of a message is checked, not its wording.
            EXPECT_FALSE(refusal.isEmpty());
            EXPECT_TRUE(openAfterRefusal);
            EXPECT_EQ(stored(QStringLiteral("C2"), "GRADETRACKED").toInt(), 0);
            EXPECT_EQ(count(QStringLiteral("select count(*) from INVENTORYCONTAINERS where ITEMCODE='C2'")), 0);
            EXPECT_EQ(count(QStringLiteral("select count(*) from INVENTORYCONTTYPES where ITEMCODE='C2'")), 0);
            // The refused Create must not have stored part of the packing before it stopped.
            EXPECT_EQ(count(QStringLiteral("select count(*) from PACKINGCONTAINERCONTENTS where ITEMCODE='C2'")), 0);
        }
        f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No stock: nothing to ask, and the flag stays on.
    items::ShowItemMaster(QStringLiteral("C3"));
    TfrmItemMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    // No answer is arranged for a dialog here, as none is expected for an item without stock.
    f->component<ui::TDBCheckBox>("chbxGradeTracked")->click();
    QTest::keyClick(f->component<ui::TDBCheckBox>("chbxGradeTracked"), Qt::Key_F6);
    EXPECT_EQ(stored(QStringLiteral("C3"), "GRADETRACKED").toInt(), 1);
}

// The links open their screens with the current item; Delete removes the
// item's unit conversions with it.
TEST_F(ItemMasterTest, LinksTakeTheCurrentItemAndDeleteTakesItsUnits)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('A1', 'EA')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('B1', 'EA')"));
    exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('B1', 'BOX', 6)"));
    TfrmItemMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // B1 is not the first item entered. A link that took the list's first row instead of the
    // current one would pass on A1 and fail the checks.
    f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("B1"));

    // Each list gathers the arguments of the calls made to its routine, one entry per call.
    // Comparing the complete list therefore also proves that a link opened its screen once and no
    // more.
    QList<QVariantList> &properties = stubRoutine(QStringLiteral("ShowItemProperties"));
    QList<QVariantList> &notes = stubRoutine(QStringLiteral("ShowHistoryNotes"));
    QList<QVariantList> &pricing = stubRoutine(QStringLiteral("ShowItemPricing"));
    QList<QVariantList> &availability = stubRoutine(QStringLiteral("ShowInventoryAvailability"));

    // From the Related menu on the list: the list's row.
    QAction *entry = f->linksMenu()->findChild<QAction *>(QStringLiteral("mnuItemProperties"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("Item Properties"));
    entry->trigger();
    EXPECT_EQ(properties, QList<QVariantList>{{QStringLiteral("B1")}});
    f->findChild<QAction *>(QStringLiteral("mnuItemNotes"))->trigger();
    EXPECT_EQ(notes, (QList<QVariantList>{{QStringLiteral("Item"), QStringLiteral("B1")}}));
    // The record's documents and images (mode 0).
    QList<QVariantList> &documents = stubRoutine(QStringLiteral("ViewDocuments"));
    QList<QVariantList> &images = stubRoutine(QStringLiteral("ViewImages"));
    f->findChild<QAction *>(QStringLiteral("mnuItemDocuments"))->trigger();
    f->findChild<QAction *>(QStringLiteral("mnuItemImages"))->trigger();
    EXPECT_EQ(documents, (QList<QVariantList>{{QStringLiteral("Item"), QStringLiteral("B1")}}));
    // Images get a third argument, the mode 0; documents are called with the kind and the code
    // alone.
    EXPECT_EQ(images, (QList<QVariantList>{{QStringLiteral("Item"), QStringLiteral("B1"), 0}}));

    // The Detail page's buttons: the entry's item; pricing is remembered.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    // On this page the item comes from the entry and no longer from the list's row; B1 again shows
    // that the entry followed the list.
    QTest::mouseClick(f->component<QPushButton>("btnPricing"), Qt::LeftButton);
    EXPECT_EQ(pricing, QList<QVariantList>{{QStringLiteral("B1")}});
    EXPECT_TRUE(f->pricingOpened());
    QTest::mouseClick(f->component<QPushButton>("btnAvailability"), Qt::LeftButton);
    EXPECT_EQ(availability, (QList<QVariantList>{{QStringLiteral("B1"), QString()}}));

    // Delete (on the list, confirmed): the item and its units.
    f->pcMaster->setCurrentWidget(f->tsList);
    // Placed on B1 again after the return to the list, so that the delete does not depend on where
    // the change of page left the cursor.
    f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("B1"));
    ASSERT_TRUE(f->acDelete->isEnabled());
    // Must be in place before F8, because the confirmation is asked during the key press.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    QTest::keyClick(f, Qt::Key_F8);
    EXPECT_FALSE(stored(QStringLiteral("B1"), "ITEMCODE").isValid());
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMUNITS where ITEMCODE='B1'")), 0);
    // A1 is left, so the list was refreshed and the delete took one item.
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 1);
}

// The Items list as a user meets it: the Related toolbar above the list
// runs the links menu's entries on the list's item, and the filter bar's
// buttons narrow the list.
TEST_F(ItemMasterTest, RelatedAndFilterBarsWorkOnTheList)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('A1', 'EA')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('B1', 'BOX')"));
    // The doubled quotes are SQL's way of writing a quote inside a text, so the stored condition
    // reads ITEMUNIT='BOX'. It fits B1 and not A1.
    exec(QStringLiteral("insert into FILTERSCREENCONDITIONS (SYSUNIQUEID, FILTERNAME, SCREENNAME, FILTERCONDITION, "
                        "SPECIFICUSER) values (1, 'Boxes', 'Items', 'ITEMUNIT=''BOX''', 0)"));
    // A command the user may not see has no button.
    ui::TAction *hazards = core::dmModule()->MainActions->find(QStringLiteral("acItemHazards"));
    ASSERT_NE(hazards, nullptr);
    // The action is shared by the whole application, so it is hidden just while the screen opens
    // and builds its bar, and shown again straight after.
    hazards->setVisible(false);
    TfrmItemMaster *f = openFromMenu();
    hazards->setVisible(true);
    ASSERT_NE(f, nullptr);
    auto *related = f->findChild<QToolBar *>(QStringLiteral("RelatedBar"));
    ASSERT_NE(related, nullptr);
    QStringList shown;
    // By now the hazards action is visible again, so the menu lists it although the bar was built
    // without it. It is taken out of the expected captions below, and that removal must succeed.
    // Item Traceability is not expected on the bar. The comparison covers the order as well.
    for (QAction *a : f->linksMenu()->actions())
        if (!a->isSeparator() && a->isVisible() && a->text() != QLatin1String("Item Traceability"))
            shown << a->text();
    ASSERT_TRUE(shown.removeOne(QStringLiteral("Item Hazards")));
    QStringList buttons;
    for (QAction *a : related->actions())
        if (!a->isSeparator() && a->isVisible())
            buttons << a->text();
    EXPECT_EQ(buttons, shown);

    f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("B1"));
    QList<QVariantList> &properties = stubRoutine(QStringLiteral("ShowItemProperties"));
    QAction *button = common::FindBarLinkByCaption(related, QStringLiteral("Item Properties"));
    ASSERT_NE(button, nullptr);
    // The click goes to the tool button that the bar made for the action, so a button that is
    // disabled or not connected would be noticed, which trigger() on the action might hide.
    QTest::mouseClick(related->widgetForAction(button), Qt::LeftButton);
    EXPECT_EQ(properties, QList<QVariantList>{{QStringLiteral("B1")}});

    auto *filter = f->findChild<QToolBar *>(QStringLiteral("ScreenFilterBar"));
    ASSERT_NE(filter, nullptr);
    // Two actions are expected, one without a filter and one for the stored condition: the second
    // narrows the list to B1, the first brings both items back.
    ASSERT_EQ(filter->actions().size(), 2);
    QTest::mouseClick(filter->widgetForAction(filter->actions().at(1)), Qt::LeftButton);
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 1);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("B1"));
    QTest::mouseClick(filter->widgetForAction(filter->actions().at(0)), Qt::LeftButton);
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 2);
}

// The item and its units go in one unit of work: when the units cannot be
// deleted, the item stays with them, and the user is told why.
TEST_F(ItemMasterTest, AnItemWhoseUnitsCannotBeDeletedStaysWithThem)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('A1', 'EA')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('B1', 'EA')"));
    exec(QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('B1', 'BOX', 6)"));
    exec(QStringLiteral("create exception TEST_UNITS_KEPT 'These units cannot be deleted'"));
    // The trigger raises its exception on every delete from ITEMUNITS, so the failure comes from
    // the database in the middle of the work and not from a check made beforehand.
    exec(QStringLiteral("create trigger TEST_KEEP_UNITS for ITEMUNITS before delete as begin "
                        "exception TEST_UNITS_KEPT; end"));
    TfrmItemMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("B1")));
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return ui::mrYes; });
    // Cleared so that the text looked for below can only come from this delete.
    core::clearShownDBErrors();
    QTest::keyClick(f, Qt::Key_F8);
    // The reason may reach the user as a plain message or in the database error box. The two are
    // joined because the test asks that it is told, not by which way.
    const QString told = (messageTexts() + core::shownDBErrors()).join(QLatin1Char('|'));
    EXPECT_TRUE(told.contains(QStringLiteral("These units cannot be deleted"))) << told.toStdString();
    // Four places must agree that nothing happened: the stored item, its unit row, the record in
    // the entry and the two rows of the list. A delete of the item committed separately would fail
    // here.
    EXPECT_EQ(stored(QStringLiteral("B1"), "ITEMCODE").toString(), QStringLiteral("B1"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ITEMUNITS where ITEMCODE='B1'")), 1);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("B1"));
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 2);
}

// Enabling follows the fields that control it.
TEST_F(ItemMasterTest, FieldsFollowTheBoxesThatControlThem)
{
    // The reorder basis is given so that the caption starts as "ReOrder (Qty)" and its change to
    // days can be seen.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, REORDERBASIS) values ('A1', 'EA', 'Fixed Qty')"));
    items::ShowItemMaster(QStringLiteral("A1"));
    TfrmItemMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->component<ui::TButtonEdit>("edtWarrantyCode")->isEnabled());
    f->component<ui::TDBCheckBox>("chbxWarrantyApplies")->click();
    EXPECT_TRUE(f->component<ui::TButtonEdit>("edtWarrantyCode")->isEnabled());
    // A warranty needs its code.
    QTest::keyClick(f->component<ui::TDBCheckBox>("chbxWarrantyApplies"), Qt::Key_F6);
    // The refused save leaves the record in edit, so a second click can take the warranty off
    // again and disable its code field.
    EXPECT_EQ(lastMessageText(), QStringLiteral("If you choose to apply a warranty, you must select one"));
    f->component<ui::TDBCheckBox>("chbxWarrantyApplies")->click();
    EXPECT_FALSE(f->component<ui::TButtonEdit>("edtWarrantyCode")->isEnabled());

    EXPECT_FALSE(f->component<ui::TButtonEdit>("edtCurrentRevision")->isEnabled());
    f->component<ui::TDBCheckBox>("chbxRevisionTracked")->click();
    EXPECT_TRUE(f->component<ui::TButtonEdit>("edtCurrentRevision")->isEnabled());

    EXPECT_EQ(f->component<QLabel>("lblReorderQty")->text(), QStringLiteral("ReOrder (Qty)"));
    f->component<ui::TDBComboBox>("cbxReorderBasis")->setFocus();
    // setCurrentText() alone is not enough: Qt sends textActivated when a user picks an entry, not
    // when code sets it. The signal is therefore sent by hand.
    f->component<ui::TDBComboBox>("cbxReorderBasis")->setCurrentText(QStringLiteral("Days of Demand"));
    emit f->component<ui::TDBComboBox>("cbxReorderBasis")->textActivated(QStringLiteral("Days of Demand"));
    EXPECT_EQ(f->component<QLabel>("lblReorderLevel")->text(), QStringLiteral("Level (Days)"));
    // The field is named by its caption as it reads now.
    EXPECT_EQ(f->component<ui::TDBEdit>("edtReorderLevel")->accessibleName(), QStringLiteral("Level (Days)"));

    EXPECT_TRUE(f->component<ui::TDBComboBox>("cbxConfiguredBy")->isHidden());
    // The signal is sent with "Custom" as its text, as a user's choice would send it, without
    // setting the box first.
    emit f->component<ui::TDBComboBox>("cbxSourcedBy")->textActivated(QStringLiteral("Custom"));
    EXPECT_FALSE(f->component<ui::TDBComboBox>("cbxConfiguredBy")->isHidden());

    // Purchasing restricted: the suppliers of the item's buy prices.
    EXPECT_EQ(f->component<ui::TButtonEdit>("edtPrimarySupplier")->tag(), 1001);
    // Set on the dataset and not by a click, to show that the lookup follows the field whatever
    // changes it. The tag goes from 1001 to 3005.
    f->qryMasterEntry_->fieldByName(QStringLiteral("RESTRICTPURCHASING")).setValue(1);
    EXPECT_EQ(f->component<ui::TButtonEdit>("edtPrimarySupplier")->tag(), 3005);
    // Gives up the edits made above, so the test does not end with a changed record.
    QTest::keyClick(f->component<ui::TDBEdit>("edtDescription"), Qt::Key_F7);
}

// The pop-up panels drop down under their buttons; the company's item
// rules and the user's options hide what they rule out.
TEST_F(ItemMasterTest, PanelsAndWhatTheCompanyAndUserHide)
{
    // The rule and the setting are both in place before the screen opens, because the controls are
    // checked as they stand on opening.
    exec(QStringLiteral("update ITEMRULES set DISABLENEGATIVESTOCK=1"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('A1', 'EA')"));
    items::itemSettings().HideItemBuyPrices = true;
    items::ShowItemMaster(QStringLiteral("A1"));
    TfrmItemMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->component<ui::TDBEdit>("edtBuyPrice")->isHidden());
    EXPECT_TRUE(f->component<QLabel>("lblBuyPrice")->isHidden());
    // A control check: the sell price next to it stays, so the setting hides the buy price and not
    // the prices as a whole.
    EXPECT_FALSE(f->component<ui::TDBEdit>("edtSellPrice")->isHidden());

    QTest::mouseClick(f->component<QPushButton>("btnAdditionalInventorySettings"), Qt::LeftButton);
    auto *panel = f->findChild<QWidget *>(QStringLiteral("pnlAdditionalInventorySettings"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(f->component<ui::TDBCheckBox>("chbxNoNegativeStock")->isHidden());
    // A value given there is the item's.
    f->component<ui::TDBCheckBox>("chbxExcludeFromWeb")->click();
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("EXCLUDEFROMWEB")).asInt(), 1);
    panel->hide();
    EXPECT_FALSE(panel->isVisible());

    // The asset options only while the item creates customer assets.
    EXPECT_FALSE(f->component<QPushButton>("btnCustomerAssetOptions")->isEnabled());
    f->component<ui::TDBCheckBox>("chbxCreateCustAsset")->click();
    EXPECT_TRUE(f->component<QPushButton>("btnCustomerAssetOptions")->isEnabled());
    // Two boxes stand in a row here. The first enables the options button, but the template code
    // still waits for the recurring box and is enabled by the click after this one.
    EXPECT_FALSE(f->component<ui::TButtonEdit>("edtTemplateCode")->isEnabled());
    f->component<ui::TDBCheckBox>("chbxCreateAssetRecurring")->click();
    EXPECT_TRUE(f->component<ui::TButtonEdit>("edtTemplateCode")->isEnabled());
    QTest::keyClick(f->component<ui::TDBEdit>("edtDescription"), Qt::Key_F6);
    // The value was given on the pop-up panel and saved from the main page, so it shows that both
    // work on the same record.
    EXPECT_EQ(stored(QStringLiteral("A1"), "EXCLUDEFROMWEB").toInt(), 1);
    EXPECT_EQ(stored(QStringLiteral("A1"), "CREATEASSETRECURRING").toInt(), 1);
    // The settings object is shared, so the value is put back for the screens of later tests.
    items::itemSettings().HideItemBuyPrices = false;
}

// Wide, the Detail page shows the item's pictures beside it.
TEST_F(ItemMasterTest, WideLayoutShowsTheImagePanel)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('A1', 'EA')"));
    items::ShowItemMaster(QStringLiteral("A1"));
    TfrmItemMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    f->resize(1400, 800);
    // The layout reacts to the resize while events are handled; without this the widths would
    // still be the old ones.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->pnlRight->isVisible());
    // Wide, the tab for additional data is hidden while the picture panel is shown.
    EXPECT_FALSE(f->component<QTabWidget>("pcSettings")->isTabVisible(f->component<QTabWidget>("pcSettings")->indexOf(f->component<QWidget>("tsAdditional"))));
    // The fields keep 700 pixels and the panel gets the rest: a group 1380 wide would leave it
    // 680.
    EXPECT_EQ(f->pnlRight->width(), f->grpDetail->width() - 700);
    f->resize(800, 700);
    QCoreApplication::processEvents();
    // Narrowing the form must take the panel away again, so the layout is decided at each resize
    // and not once at opening.
    EXPECT_FALSE(f->pnlRight->isVisible());
}

// On a laptop's 1366 x 768 screen (the tests' screen) the Detail page
// scrolls only downwards: every lookup field shows its buttons, and the
// pop-up of further settings stays on the screen.
TEST_F(ItemMasterTest, DetailPageAndPopupFitTheScreen)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT) values ('A1', 'EA')"));
    items::ShowItemMaster(QStringLiteral("A1"));
    TfrmItemMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    // The form is 1280 by 708, so it fits inside the screen of 1366 by 768.
    f->setGeometry(0, 0, 1280, 768 - 60);
    QCoreApplication::processEvents();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_FALSE(f->sbDetail->horizontalScrollBar()->isVisible());
    const QRect viewport = f->sbDetail->viewport()->rect();
    for (ui::TButtonEdit *e : f->sbDetail->widget()->findChildren<ui::TButtonEdit *>()) {
        // Skips fields on pages or panels that are not showing, as their position says nothing
        // about what a user sees. isVisibleTo() asks about the page's content and not about the
        // whole window.
        if (!e->isVisibleTo(f->sbDetail->widget()))
            continue;
        // Positions are converted to the viewport's coordinates, since a field's own position
        // counts from its parent. A field whose right edge lies on the viewport's last column
        // still passes.
        const QRect at(e->mapTo(f->sbDetail->viewport(), QPoint(0, 0)), e->size());
        EXPECT_LE(at.right(), viewport.right()) << e->objectName().toStdString();
    }
    auto *button = f->component<QPushButton>("btnAdditionalInventorySettings");
    // The panel drops down under its button, so the button is scrolled into view first; its place
    // on the screen decides where the panel goes.
    f->sbDetail->ensureWidgetVisible(button);
    QTest::mouseClick(button, Qt::LeftButton);
    auto *panel = f->component<QWidget>("pnlAdditionalInventorySettings");
    ASSERT_TRUE(panel->isVisible());
    // The comparison uses the frame, so borders count too, and the available area, which leaves
    // out task bars and the like.
    EXPECT_TRUE(button->screen()->availableGeometry().contains(panel->frameGeometry()));
    panel->hide();
}

// The notes memos offer the company's stored texts; a new item stands alone
// in the entry, and the item shown before comes back when it is given up.
TEST_F(ItemMasterTest, NotesOfferTheCommonTextsAndAddStartsAnEntryOfItsOwn)
{
    exec(QStringLiteral("insert into COMMONTEXT (COMMONDTEXTCODE, TEXTDESCRIPTION, COMMONTEXTBODY) "
                        "values ('Thanks', 'Closing line', 'Thank you for your order.')"));
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, SALESNOTES) values ('A1', 'EA', 'Fragile.')"));
    TfrmItemMaster *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("A1")));
    f->pcMaster->setCurrentWidget(f->tsEntry);
    auto *memSalesNotes = f->component<ui::TDBMemo>("memSalesNotes");
    auto *pcNotes = f->component<QTabWidget>("pcNotes");
    // Finds the tab by its content and not by a fixed number, so the order of the tabs may change.
    // The memo can be the page itself or lie deeper inside it. Its page has to be in front before
    // the memo can take the focus.
    for (int i = 0; i < pcNotes->count(); ++i)
        if (pcNotes->widget(i) == memSalesNotes || pcNotes->widget(i)->isAncestorOf(memSalesNotes))
            pcNotes->setCurrentIndex(i);
    memSalesNotes->setFocus();
    QToolButton *button = common::CommonTextButton(memSalesNotes);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Common Text"));
    // The chosen text goes in at the cursor. At the end it follows "Fragile." directly, and no
    // space is added between the two.
    memSalesNotes->moveCursor(QTextCursor::End);
    // Arranged before F3, which opens the list to pick from.
    pickRowHolding(QStringLiteral("Thanks"));
    QTest::keyClick(memSalesNotes, Qt::Key_F3);
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select Text"));
    // Text put in by the program must count as an edit just like typed text, otherwise F6 would
    // have nothing to save.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_EQ(field(f, "SALESNOTES"), QStringLiteral("Fragile.Thank you for your order."));
    // Back in the memo, F6 saves the item.
    ASSERT_TRUE(QTest::qWaitFor([&] { return memSalesNotes->hasFocus(); }));
    QTest::keyClick(memSalesNotes, Qt::Key_F6);
    EXPECT_EQ(stored(QStringLiteral("A1"), "SALESNOTES").toString(), QStringLiteral("Fragile.Thank you for your order."));

    int entryRecords = -1;
    answerCodeDialog([&](TfrmNewItemCode *d) {
        // Read while the dialog is open. A count of 1 means that the entry holds the new record
        // alone, without A1 beside it.
        entryRecords = f->qryMasterEntry_->recordCount();
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    QTest::keyClick(f, Qt::Key_F5);
    EXPECT_EQ(entryRecords, 1);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    // Cancelling has to load A1 again, as the entry no longer held it while the new item was open.
    EXPECT_EQ(field(f, "ITEMCODE"), QStringLiteral("A1"));
}

} // namespace itemmastertestdetail
using namespace itemmastertestdetail;

// A number the field refused is never dropped at a save: the save is
// refused with the editor's message and the focus goes to it, nothing is
// stored; mended, the save stores it. "nan" in Duty % (on its pop-up
// panel) is refused the same way, and the item saves once it is mended.
TEST_F(ItemMasterTest, ASaveOverARefusedNumberIsRefused)
{
    // The stored figures 5 and 2 differ from whatever is typed below, so an unwanted save of
    // either field would show.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, REORDERLEVEL, DUTYPERCENT) values ('A1', 'EA', 5, 2)"));
    items::ShowItemMaster(QStringLiteral("A1"));
    TfrmItemMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    auto *level = f->component<ui::TDBEdit>("edtReorderLevel");
    auto *description = f->component<ui::TDBEdit>("edtDescription");
    f->sbDetail->ensureWidgetVisible(level);
    level->setFocus();
    level->selectAll();
    // Starts with a valid number on purpose: a lenient conversion would read 12 and store it
    // without a word.
    QTest::keyClicks(level, QStringLiteral("12abc"));
    QCoreApplication::processEvents();
    // Left for another field, typed there, then saved from there.
    description->setFocus();
    QTest::keyClicks(description, QStringLiteral("Brass hinge"));
    QCoreApplication::processEvents();
    // Leaving the field may already have brought a message. It is cleared so that the one checked
    // below belongs to the save.
    ui::clearShownMessages();
    QTest::keyClick(description, Qt::Key_F6);
    QCoreApplication::processEvents();
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("\"12abc\" is not a valid number")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    // The save was started from the description, so the focus here shows that the refusal led the
    // user back to the field at fault, with the text still there to mend.
    EXPECT_TRUE(level->hasFocus());
    EXPECT_EQ(level->text(), QStringLiteral("12abc"));
    EXPECT_EQ(stored(QStringLiteral("A1"), "REORDERLEVEL").toDouble(), 5.0);
    // The description was valid but must wait too: a save that stores one field and leaves out the
    // refused one would go unnoticed by the user.
    EXPECT_TRUE(stored(QStringLiteral("A1"), "ITEMDESCRIPTION").isNull());

    // Mended: the save stores both.
    level->selectAll();
    QTest::keyClicks(level, QStringLiteral("12"));
    QTest::keyClick(level, Qt::Key_F6);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(stored(QStringLiteral("A1"), "REORDERLEVEL").toDouble(), 12.0);
    // Typed before the refusal and not again since, so the refused save has kept it.
    EXPECT_EQ(stored(QStringLiteral("A1"), "ITEMDESCRIPTION").toString(), QStringLiteral("Brass hinge"));

    // "nan", "inf" and "1e400" in Duty %: refused at the save, nothing
    // stored; the item saves once the figure is mended.
    auto *button = f->component<QPushButton>("btnAdditionalInventorySettings");
    f->sbDetail->ensureWidgetVisible(button);
    auto *panel = f->component<QWidget>("pnlAdditionalInventorySettings");
    auto *duty = f->component<ui::TDBEdit>("edtDutyPercent");
    // Each of these gets past a simple check for letters or digits in its own way: "nan" and "inf"
    // are texts that many number conversions accept, and 1e400 is well formed but beyond the
    // largest double, about 1.8e308.
    for (const char *typed : {"nan", "inf", "1e400"}) {
        SCOPED_TRACE(typed);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(panel->isVisible());
        duty->setFocus();
        duty->selectAll();
        QTest::keyClicks(duty, QLatin1String(typed));
        QCoreApplication::processEvents();
        // The panel is closed and the form activated so that F6 is pressed on the main page while
        // the refused text sits in a field that is out of sight.
        panel->hide();
        ASSERT_TRUE(activate(f));
        ui::clearShownMessages();
        QTest::keyClick(description, Qt::Key_F6);
        QCoreApplication::processEvents();
        EXPECT_FALSE(messageTexts().isEmpty());
        // first() must not be called on an empty list, and the failed expectation above does not
        // stop the test.
        if (!messageTexts().isEmpty()) {
            EXPECT_TRUE(messageTexts().first().contains(QLatin1String(typed)))
                << messageTexts().first().toStdString();
        }
        // The old figure is still stored, so the refused text became neither 0 nor an empty value.
        EXPECT_EQ(stored(QStringLiteral("A1"), "DUTYPERCENT").toDouble(), 2.0);
    }
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(panel->isVisible());
    duty->setFocus();
    duty->selectAll();
    // The field still holds the last refused text, "1e400". Replacing it must be enough to clear
    // the refusal, with no cancel in between.
    QTest::keyClicks(duty, QStringLiteral("7.5"));
    panel->hide();
    ASSERT_TRUE(activate(f));
    ui::clearShownMessages();
    QTest::keyClick(description, Qt::Key_F6);
    QCoreApplication::processEvents();
    // On failure both the messages and the text of the field are printed, since either may tell
    // why the save did not go through.
    EXPECT_FALSE(f->qryMasterEntry_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString() << " "
                                                  << duty->text().toStdString();
    EXPECT_EQ(stored(QStringLiteral("A1"), "DUTYPERCENT").toDouble(), 7.5);
}

namespace itemmastertestdetail {

// A number refused in Sell Price can be given up: the record is in edit
// with Cancel offered and leaving for the List page refused as a save;
// Cancel, F7 or Escape in the field bring back the stored price and the
// browse state, and Add works after it.
TEST_F(ItemMasterTest, ARefusedNumberCanBeCancelled)
{
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, STDSELLPRICE) values ('A1', 'EA', 0.45)"));
    // The three ways must lead to the same result. None of them stores anything, so the same item
    // serves for each pass.
    for (const char *giveUp : {"Cancel", "F7", "Escape"}) {
        SCOPED_TRACE(giveUp);
        items::ShowItemMaster(QStringLiteral("A1"));
        TfrmItemMaster *f = openScreen();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        auto *price = f->component<ui::TDBEdit>("edtSellPrice");
        auto *description = f->component<ui::TDBEdit>("edtDescription");
        f->sbDetail->ensureWidgetVisible(price);
        // Works the field with mouse and keys as a user would: a click into it, End, then
        // Shift+Home to select the text, which the typed letters replace.
        QTest::mouseClick(price, Qt::LeftButton, {}, QPoint(4, price->height() / 2));
        QTest::keyClick(price, Qt::Key_End);
        QTest::keyClick(price, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(price, QStringLiteral("abc"));
        QCoreApplication::processEvents();
        ui::clearShownMessages();
        // Leaving the field is what brings the message. It was cleared just before, so it cannot
        // stem from the typing.
        QTest::keyClick(price, Qt::Key_Tab);
        QCoreApplication::processEvents();
        EXPECT_TRUE(messageTexts().contains(QStringLiteral("\"abc\" is not a valid number")))
            << messageTexts().join(QLatin1Char('|')).toStdString();
        auto *cancel = f->component<QPushButton>("btnCancel");
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(cancel->isEnabled());
        // No valid value was entered, yet the record must count as being edited: otherwise Cancel
        // would be disabled and the user could not get rid of the text.
        EXPECT_TRUE(f->qryMasterEntry_->isEditing());
        // Leaving for the List page is a save of what is pending: refused,
        // the page stays with the text.
        ui::clearShownMessages();
        f->pcMaster->setCurrentWidget(f->tsList);
        QCoreApplication::processEvents();
        // The page was changed from outside and the form has to put it back, as a save with a
        // refused number cannot go through.
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        EXPECT_TRUE(messageTexts().contains(QStringLiteral("\"abc\" is not a valid number")))
            << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(price->text(), QStringLiteral("abc"));
        const QLatin1String how(giveUp);
        if (how == QLatin1String("Cancel")) {
            QTest::mouseClick(cancel, Qt::LeftButton);
        } else if (how == QLatin1String("F7")) {
            // F7 is sent to whichever control has the focus after the refusal. Should none have
            // it, the description receives the key, as keyClick() needs a widget.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : description, Qt::Key_F7);
        } else {
            // Back in the field that holds it.
            QTest::mouseClick(price, Qt::LeftButton, {}, QPoint(4, price->height() / 2));
            // Escape is pressed in the field that holds the refused text, so the click before it
            // puts the focus there first.
            QTest::keyClick(price, Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(f->qryMasterEntry_->isEditing());
        // The text alone is not enough. A refusal still remembered by the field would stop the
        // next save or Add although the price looks right again.
        EXPECT_TRUE(price->refusedTextMessage().isEmpty());
        // Looks for 0.45 within the text, so a price format that adds something around the figure
        // does not matter.
        EXPECT_TRUE(price->text().contains(QStringLiteral("0.45"))) << price->text().toStdString();
        EXPECT_DOUBLE_EQ(stored(QStringLiteral("A1"), "STDSELLPRICE").toDouble(), 0.45);
        // Add goes on to its code dialog, no refusal in the way.
        ui::clearShownMessages();
        bool asked = false;
        answerCodeDialog([&asked](TfrmNewItemCode *d) {
            asked = true;
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QTest::keyClick(f, Qt::Key_F5);
        QCoreApplication::processEvents();
        // The handler runs only when the dialog really opens, so the flag proves that Add got that
        // far.
        EXPECT_TRUE(asked);
        EXPECT_FALSE(messageTexts().contains(QStringLiteral("\"abc\" is not a valid number")));
        // Makes sure no entry is pending when the screen closes, so that the next pass begins with
        // a clean start on A1.
        if (f->qryMasterEntry_->isEditing())
            f->qryMasterEntry_->cancel();
        f->close();
        QCoreApplication::processEvents();
    }
}

} // namespace itemmastertestdetail
