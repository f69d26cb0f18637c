// The custom products screen driven as a rules-script writer drives it: a
// new design from scratch and one copied from another item, what the
// creation dialog refuses, the script kept in the record as pages change
// and edits are given up, the class browser made once and pasting at the
// cursor, and a test run that writes nothing and shows its trace and the
// values the script left.
#include "../common/lookuptest.h"
#include "../crm/masterstest.h"
#include "waitmessagewatch.h"

#include "common/frmqrylookup.h"
#include "items/master/frmitemmaster.h"
#include "core/progress.h"
#include "platform/script/engine.h"
#include "platform/ui/codeeditor.h"
#include "platform/ui/grideditors.h"
#include "scripting/host/classbrowser.h"
#include "scripting/host/frmcustomproductcreation.h"
#include "scripting/host/frmcustomproducts.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>

namespace {

using scripting::TfrmCustomProducts;

using scripttest::WaitMessageWatch;

// Every test opens the real screen through its action and works it by keys, clicks and page
// changes. Dialogs are modal, so whatever answers one is registered before the step that opens it.
// What reached the database is checked with stored, what is still only on the screen through the
// form's own members.
class CustomProductsTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        // All three items are made to order by rules, but only SHED has a design, which leaves
        // GATE and FENCE free as targets for new ones. Descriptions and units differ, so a copy
        // that took them from the wrong item would show. ASCII_CHAR(10) puts the line breaks into
        // the stored script.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SOURCEDBY, CUSTOMSTYLE) "
                 "values ('GATE', 'Garden gate', 'EA', 'Active', 'Custom', 'Rules')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SOURCEDBY, CUSTOMSTYLE) "
                 "values ('FENCE', 'Fence panel', 'M', 'Active', 'Custom', 'Rules')",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SOURCEDBY, CUSTOMSTYLE) "
                 "values ('SHED', 'Tool shed', 'EA', 'Active', 'Custom', 'Rules')",
                 "insert into CUSTOMPRODUCTS (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, CUSTOMNOTES, RULESSCRIPT) "
                 "values ('SHED', 'Tool shed', 'EA', 'Rev B: wider door', "
                 "'begin' || ASCII_CHAR(10) || '  LINEQTY := 2;' || ASCII_CHAR(10) || 'end.')",
                 "insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERSTATUS) values ('Harbour Marine', 'Active')"})
            exec(QLatin1String(sql));
        // The rows above must be visible to the reads the screen makes when it opens.
        refreshReads();
    }

    void TearDown() override
    {
        // A test that failed early may leave a driver waiting for a dialog that never came. It is
        // stopped before the base class takes the rest down.
        lookuptest::stopModalDrivers();
        MastersTest::TearDown();
    }

    // Gives null when the action opens no such form, so each test asserts on the result before
    // using it.
    TfrmCustomProducts *open()
    {
        auto *f = openFromAction<TfrmCustomProducts>("acCustomProducts");
        if (f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Custom Products"));
            settle();
        }
        return f;
    }

    // Add, with the creation dialog answered by Answer.
    void add(TfrmCustomProducts *f, std::function<void(scripting::TfrmCustomProductCreation *)> Answer)
    {
        // The driver is set up before Add runs, because the dialog holds up execute() until it
        // closes. Answer therefore has to end with Create or Cancel being accepted, or the dialog
        // would stay open. An assertion that fails in here leaves only this function, not the
        // test.
        lookuptest::onNextModal([Answer](QWidget *w) {
            auto *d = qobject_cast<scripting::TfrmCustomProductCreation *>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Custom Product Creation"));
            Answer(d);
        });
        f->acAdd->execute();
        // The form reacts to the closed dialog before the test looks at it.
        settle();
    }

    // Real keystrokes are sent instead of setting the text, so the box reacts as it does to a
    // user. Selecting everything first makes the typed code replace the old one.
    static void typeCode(ui::TButtonEdit *box, const QString &code)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, code);
        QCoreApplication::processEvents();
    }

    // Returns the first visible window of the type, or null. Hidden ones are passed over, since a
    // form of the same type may exist without being on show.
    template <class T> static T *shown()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
                return t;
        return nullptr;
    }

    // The form may refuse the page and go back to another, so tests that depend on the change
    // check currentWidget() afterwards.
    static void showPage(TfrmCustomProducts *f, QWidget *page)
    {
        f->pcMaster->setCurrentWidget(page);
        settle();
    }

    // The text goes in at the caret, so a test that cares about the place calls setCaret first.
    // Focus is given explicitly because buttons and page changes may have taken it.
    static void typeInScript(TfrmCustomProducts *f, const QString &text)
    {
        QPlainTextEdit *e = f->ScriptMemo->editor();
        e->setFocus();
        QCoreApplication::processEvents();
        QTest::keyClicks(e, text);
        QCoreApplication::processEvents();
    }

    // Reads what is committed, so an edit still pending on the form shows the old value here. A
    // field name cannot be a parameter and is put into the text, while the item code is bound. A
    // missing row and a null field both come back as an empty text.
    QString stored(const char *field, const char *item)
    {
        return committed(QStringLiteral("select %1 from CUSTOMPRODUCTS where ITEMCODE = :I").arg(QLatin1String(field)),
                         {{QStringLiteral("I"), QLatin1String(item)}})
            .toString();
    }

    // Must be called before the click that opens the lookup. The row is found by name, as the
    // order of the list is not fixed here, and a customer not in the list stops the driver before
    // a row of -1 is focused.
    void pickCustomerOnNextModal(const QString &customer)
    {
        lookuptest::onNextModal([customer](QWidget *) {
            common::TfrmqryLookup *l = common::frmqryLookup();
            ASSERT_NE(l, nullptr);
            const QStringList names = lookuptest::columnTexts(l->DBView, QStringLiteral("CUSTOMER"));
            const int at = int(names.indexOf(customer));
            ASSERT_GE(at, 0) << customer.toStdString();
            l->DBView->setFocusedRow(at);
            l->btnClose->click();
        });
    }
};

TEST_F(CustomProductsTest, ANewDesignFromScratchTakesTheItemAndTheEmptyScriptAndACopyTakesTheSourcesDesign)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);

    // The dialog refuses each option without its item.
    add(f, [](scripting::TfrmCustomProductCreation *d) {
        // The dialog opens with the from-scratch option chosen, so only its own item box can be
        // used. Choosing to copy swaps which boxes are enabled.
        EXPECT_TRUE(d->edtItemCode->isEnabled());
        EXPECT_FALSE(d->edtCopyFrom->isEnabled());
        EXPECT_FALSE(d->edtCopyTo->isEnabled());
        // Cleared before each click, so that the message read afterwards belongs to that click.
        ui::clearShownMessages();
        d->btnCreate->click();
        EXPECT_EQ(lastMessageText(), QStringLiteral("You must select an Item"));
        // A refusal must keep the dialog open, and the rest of this step goes on in the same one.
        EXPECT_TRUE(d->isVisible());
        d->rbCopyDesign->click();
        EXPECT_FALSE(d->edtItemCode->isEnabled());
        EXPECT_TRUE(d->edtCopyFrom->isEnabled());
        // The target is filled in so that the missing source is the only thing left to refuse.
        typeCode(d->edtCopyTo, QStringLiteral("FENCE"));
        ui::clearShownMessages();
        d->btnCreate->click();
        EXPECT_EQ(lastMessageText(), QStringLiteral("Please select an Item to copy the Design from"));
        EXPECT_TRUE(d->isVisible());
        d->btnCancel->click();
    });
    // Cancelling must leave no half-made record behind: the list still shows and nothing is being
    // edited.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());

    // From scratch.
    add(f, [](scripting::TfrmCustomProductCreation *d) {
        typeCode(d->edtItemCode, QStringLiteral("GATE"));
        d->btnCreate->click();
    });
    // Create only starts a new record. Nothing is in the table until Save, so the checks on stored
    // values come after it.
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("begin\n\nend."));
    f->acSave->execute();
    settle();
    // The description and unit were not typed anywhere; they come from the item master.
    EXPECT_EQ(stored("ITEMDESCRIPTION", "GATE"), QStringLiteral("Garden gate"));
    EXPECT_EQ(stored("ITEMUNIT", "GATE"), QStringLiteral("EA"));
    EXPECT_EQ(stored("RULESSCRIPT", "GATE"), QStringLiteral("begin\n\nend."));
    EXPECT_EQ(stored("CUSTOMNOTES", "GATE"), QString());

    // A copy: the source's script and notes, the target's own item.
    add(f, [](scripting::TfrmCustomProductCreation *d) {
        // The option is chosen first, because the copy boxes are disabled until then.
        d->rbCopyDesign->click();
        typeCode(d->edtCopyFrom, QStringLiteral("SHED"));
        typeCode(d->edtCopyTo, QStringLiteral("FENCE"));
        d->btnCreate->click();
    });
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("begin\n  LINEQTY := 2;\nend."));
    f->acSave->execute();
    settle();
    // FENCE keeps its own description and its unit M, although the script and the notes are those
    // of SHED.
    EXPECT_EQ(stored("ITEMDESCRIPTION", "FENCE"), QStringLiteral("Fence panel"));
    EXPECT_EQ(stored("ITEMUNIT", "FENCE"), QStringLiteral("M"));
    EXPECT_EQ(stored("RULESSCRIPT", "FENCE"), QStringLiteral("begin\n  LINEQTY := 2;\nend."));
    EXPECT_EQ(stored("CUSTOMNOTES", "FENCE"), QStringLiteral("Rev B: wider door"));
    // The source is as it was.
    EXPECT_EQ(stored("ITEMDESCRIPTION", "SHED"), QStringLiteral("Tool shed"));
    // The seeded SHED and the two designs just made.
    EXPECT_EQ(count("select count(*) from CUSTOMPRODUCTS"), 3);
    // Back on the list, which shows the new row.
    showPage(f, f->tsList);
    // The list has taken up the saved rows and stands on the last one added, with the keyboard in
    // the grid.
    EXPECT_EQ(f->qryMaster_->recordCount(), 3);
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("FENCE"));
    EXPECT_EQ(QApplication::focusWidget(), f->DBView);
}

TEST_F(CustomProductsTest, TheItemBoxesPickOnlyItemsMadeToOrder)
{
    // An active item that is bought in, so that the lookup has something to leave out.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, SOURCEDBY) "
                        "values ('NAIL', 'Nail', 'EA', 'Active', 'Purchasing')"));
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    // Filled by the innermost driver and checked after both dialogs have closed, so it lives out
    // here.
    QStringList offered;
    add(f, [&offered](scripting::TfrmCustomProductCreation *d) {
        // The lookup opens on top of the creation dialog, so its driver is registered from inside
        // the driver of the first, just before the button is clicked.
        lookuptest::onNextModal([&offered](QWidget *) {
            common::TfrmqryLookup *l = common::frmqryLookup();
            ASSERT_NE(l, nullptr);
            offered = lookuptest::columnTexts(l->DBView, QStringLiteral("ITEMCODE"));
            // The position is looked up in the list as offered; the sorting further down would
            // spoil it.
            l->DBView->setFocusedRow(int(offered.indexOf(QStringLiteral("FENCE"))));
            l->btnClose->click();
        });
        d->edtItemCode->clickButton(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(d->edtItemCode->text(), QStringLiteral("FENCE"));
        d->btnCreate->click();
    });
    // Which items are offered matters here, not their order.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"FENCE", "GATE", "SHED"}));
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("FENCE"));
}

TEST_F(CustomProductsTest, TheScriptAndNotesAreSavedWhenTheListShowsAndGivenUpEditsShowTheStoredScript)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    // The record pages show the row the list stands on, so the row is chosen before leaving the
    // list.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("SHED")));
    showPage(f, f->tsDetail);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);

    // Detail to List saves the notes typed.
    auto *notes = child<QPlainTextEdit>(f, "memNotes");
    ASSERT_NE(notes, nullptr);
    notes->setFocus();
    // The caret may stand at the start of the notes, and the words typed must follow the old ones.
    notes->moveCursor(QTextCursor::End);
    QTest::keyClicks(notes, " and sill");
    QCoreApplication::processEvents();
    // Typing alone puts the record into edit; no button was pressed for it.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    showPage(f, f->tsList);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(stored("CUSTOMNOTES", "SHED"), QStringLiteral("Rev B: wider door and sill"));

    // Typing in the script starts an edit; Script to Detail keeps it
    // pending, Detail to List saves it.
    showPage(f, f->tsCustomScript);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsCustomScript);
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("begin\n  LINEQTY := 2;\nend."));
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    // In '  LINEQTY := 2;' the 2 is in column 14 and the semicolon in column 15. With the caret
    // before the semicolon, typing 0 turns 2 into 20.
    f->ScriptMemo->setCaret(2, 15);
    typeInScript(f, QStringLiteral("0"));
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    showPage(f, f->tsDetail);
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    // Still the old script: moving between the record's own pages writes nothing.
    EXPECT_EQ(stored("RULESSCRIPT", "SHED"), QStringLiteral("begin\n  LINEQTY := 2;\nend."));
    showPage(f, f->tsList);
    EXPECT_EQ(stored("RULESSCRIPT", "SHED"), QStringLiteral("begin\n  LINEQTY := 20;\nend."));

    // Cancel gives the typing up: the memo shows the stored script again.
    showPage(f, f->tsCustomScript);
    // Column 6 of the first line is just behind 'begin'.
    f->ScriptMemo->setCaret(1, 6);
    typeInScript(f, QStringLiteral(" { x }"));
    ASSERT_TRUE(f->qryMasterEntry_->isEditing());
    // Leaving the memo marks the line the writer was on.
    f->btnTest->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->ScriptMemo->bookmarkLine(1), 1);
    f->acCancel->execute();
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("begin\n  LINEQTY := 20;\nend."));

    // Script straight to List saves as well.
    f->ScriptMemo->setCaret(3, 1);
    typeInScript(f, QStringLiteral("//done"));
    QTest::keyClick(f->ScriptMemo->editor(), Qt::Key_Return);
    showPage(f, f->tsList);
    EXPECT_EQ(stored("RULESSCRIPT", "SHED"), QStringLiteral("begin\n  LINEQTY := 20;\n//done\nend."));
}

TEST_F(CustomProductsTest, AScriptLoadedFromAFileIsPendingAndClosingAsksAndSavesIt)
{
    const QString file = testsupport::scratchDir() + QStringLiteral("/rules.txt");
    {
        // The inner block closes the file, and so writes it out, before the dialog and the form
        // come to read it.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("begin\n  LINEQTY := 7;\nend.\n");
    }
    auto *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("SHED")));
    showPage(f, f->tsCustomScript);
    ASSERT_FALSE(f->qryMasterEntry_->isEditing());

    // A file dialog given up loads nothing.
    lookuptest::onNextModal([](QWidget *w) {
        // The dialog is expected to be Qt's own widget, which the cast checks; a system dialog
        // could not be driven this way.
        auto *d = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(d, nullptr);
        d->reject();
    });
    f->btnLoad->click();
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("begin\n  LINEQTY := 2;\nend."));

    lookuptest::onNextModal([file](QWidget *w) {
        auto *d = qobject_cast<QFileDialog *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->nameFilters().contains(QStringLiteral("Text Files (*.txt)")));
        // The folder opened and the name typed, as a user does: a path only
        // put into the box may leave the file the dialog proposed chosen.
        auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        d->setDirectory(QFileInfo(file).absolutePath());
        name->clear();
        QTest::keyClicks(name, QFileInfo(file).fileName());
        // Confirms that the typed name resolved to the file written above before the dialog is
        // accepted, so that a wrong choice fails here and not later on the text.
        EXPECT_EQ(d->selectedFiles(), QStringList{file});
        // QFileDialog::accept is protected but is a slot, so it is reached by name.
        QMetaObject::invokeMethod(d, "accept");
    });
    f->btnLoad->click();
    settle();
    // Loading a file counts as an edit: the memo has the new text, final line break included,
    // while the table keeps the old script until a save.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("begin\n  LINEQTY := 7;\nend.\n"));
    EXPECT_EQ(stored("RULESSCRIPT", "SHED"), QStringLiteral("begin\n  LINEQTY := 2;\nend."));

    QStringList asked;
    // Confirmations are answered Yes and anything else with its default button. The texts are
    // collected so that the test can tell which questions came, and how many.
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked << r.text;
        return r.kind == ui::MsgKind::Confirmation ? int(ui::mrYes) : int(ui::modalResultOf(r.defaultButton));
    });
    // Closing with a pending edit must ask once, and the Yes given above must store the script.
    f->close();
    settle();
    EXPECT_EQ(asked, QStringList{"Do you wish to save pending changes?"});
    EXPECT_EQ(stored("RULESSCRIPT", "SHED"), QStringLiteral("begin\n  LINEQTY := 7;\nend.\n"));
}

TEST_F(CustomProductsTest, ItemsOpensTheItemOfTheListOrOfTheRecordShown)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("SHED")));
    f->runLink(QStringLiteral("acItems"));
    settle();
    // A guarded pointer, as the item form may be destroyed when it is closed below.
    QPointer<items::TfrmItemMaster> items = shown<items::TfrmItemMaster>();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->currentItemCode(), QStringLiteral("SHED"));
    items->close();
    settle();
    // On the Detail page of a new record: the record's item.
    add(f, [](scripting::TfrmCustomProductCreation *d) {
        typeCode(d->edtItemCode, QStringLiteral("GATE"));
        d->btnCreate->click();
    });
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    // The list was set on SHED, so the answer GATE shows that the code is taken from the record
    // being added and not from the list's row.
    EXPECT_EQ(f->currentCode(), QStringLiteral("GATE"));
}

TEST_F(CustomProductsTest, ThePageShownDecidesWhichCommandsShowAndDeleteIsForTheListOnly)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("SHED")));
    // The flags are in the order of the checks in the loop below. Add is expected to be enabled,
    // and Save disabled, on every page while nothing is being edited.
    struct Case {
        const char *page;
        bool hint, test, load, itemCode, deletes;
    };
    // The list comes first and again last, to show that what the script page brought up is hidden
    // again on the way back.
    const Case cases[] = {
        {"tsList", false, false, false, false, true},
        {"tsDetail", false, false, false, false, false},
        {"tsCustomScript", true, true, true, true, false},
        {"tsTestResults", false, true, false, true, false},
        {"tsList", false, false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        showPage(f, f->findChild<QWidget *>(QLatin1String(c.page)));
        // Without this check a page that was refused would be judged by the wrong row of the
        // table.
        ASSERT_EQ(f->pcMaster->currentWidget()->objectName(), QLatin1String(c.page));
        EXPECT_EQ(f->lblClassesHint->isVisible(), c.hint);
        EXPECT_EQ(f->btnTest->isVisible(), c.test);
        EXPECT_EQ(f->btnLoad->isVisible(), c.load);
        EXPECT_EQ(f->lblItemCode->isVisible(), c.itemCode);
        EXPECT_EQ(f->acDelete->isEnabled(), c.deletes);
        EXPECT_TRUE(f->acAdd->isEnabled());
        EXPECT_FALSE(f->acSave->isEnabled());
    }
    // The label keeps its text while hidden on the list, so it can still be read here.
    EXPECT_EQ(f->lblItemCode->text(), QStringLiteral("Item Code: SHED"));
    // Editing: Add, Save and Cancel, never Delete.
    showPage(f, f->tsCustomScript);
    // A single space is enough to start an edit, and the commands must follow at once.
    typeInScript(f, QStringLiteral(" "));
    ASSERT_TRUE(f->qryMasterEntry_->isEditing());
    EXPECT_TRUE(f->acAdd->isEnabled());
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_TRUE(f->acCancel->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    // Gives the edit up, so that none is pending when the form is taken down.
    f->acCancel->execute();
    settle();
}

TEST_F(CustomProductsTest, TheRecordPagesDoNotShowWhileThereIsNoCustomProduct)
{
    // The rows are removed before the form opens, so that its list starts out empty.
    exec(QStringLiteral("delete from CUSTOMPRODUCTS"));
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    // Each attempt must end on the list again, as there is no record for these pages to show.
    for (QWidget *page : {f->tsDetail, f->tsCustomScript, f->tsTestResults}) {
        showPage(f, page);
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList) << page->objectName().toStdString();
    }
}

TEST_F(CustomProductsTest, OnlyTheFirstF2MakesTheClassInformationAndAChosenRowIsPastedAtTheCursor)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("SHED")));
    // Off the Script page F2 does nothing.
    WaitMessageWatch waits;
    // Sent to the form itself while the list shows, and so with no script editor to paste into.
    QTest::keyClick(f, Qt::Key_F2);
    settle();
    EXPECT_TRUE(waits.shown.isEmpty());
    EXPECT_FALSE(f->ClassesGrid->isVisible());

    showPage(f, f->tsCustomScript);
    EXPECT_TRUE(f->lblClassesHint->isVisible());
    EXPECT_TRUE(f->btnLoad->isVisible());
    EXPECT_TRUE(f->btnTest->isVisible());
    f->ScriptMemo->setCaret(2, 1);
    f->ScriptMemo->editor()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    settle();
    // Collecting the rows takes long enough for a wait message, and its single showing proves that
    // they were made on this press.
    EXPECT_EQ(waits.shown, QStringList{QStringLiteral("Generating Class Info")});
    ASSERT_TRUE(f->ClassesGrid->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->ClassesGrid);
    EXPECT_EQ(f->ClassesGrid->currentIndex().row(), 0);

    // The custom-product functions are there with what a row pastes.
    int leadTime = -1;
    // The row is searched for by the text it pastes, since its number depends on everything
    // registered before it. The -1 remains when the function is missing, and the assertion then
    // stops the test.
    for (int r = 0; r < f->ClassesGrid->rowCount(); ++r)
        if (f->ClassesGrid->insertTextAt(r) == QLatin1String("SetBOMLeadTime(LeadTime);"))
            leadTime = r;
    ASSERT_GE(leadTime, 0);
    // Column 2 holds the declaration and column 1 the kind; what gets pasted is a third text, read
    // through insertTextAt.
    EXPECT_EQ(f->ClassesGrid->model()->index(leadTime, 2).data().toString(),
              QStringLiteral("SetBOMLeadTime( LeadTime: Integer ):Integer;"));
    EXPECT_EQ(f->ClassesGrid->model()->index(leadTime, 1).data().toString(), QStringLiteral("function"));
    f->ClassesGrid->setCurrentIndex(f->ClassesGrid->model()->index(leadTime, 0));
    // Return pastes the row, hides the browser and gives the keyboard back to the editor, so the
    // writer can go on typing.
    QTest::keyClick(f->ClassesGrid, Qt::Key_Return);
    settle();
    EXPECT_FALSE(f->ClassesGrid->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->ScriptMemo->editor());
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("begin\nSetBOMLeadTime(LeadTime);  LINEQTY := 2;\nend."));
    // Pasting counts as an edit just as typing does.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());

    // Later presses show the browser at once, on its first row; Escape
    // leaves the script as it is.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    settle();
    // Still the one message from the first press: the rows are kept and not made again.
    EXPECT_EQ(waits.shown.size(), 1);
    ASSERT_TRUE(f->ClassesGrid->isVisible());
    EXPECT_EQ(f->ClassesGrid->currentIndex().row(), 0);
    // Escape must close the browser alone; the form stays open.
    QTest::keyClick(f->ClassesGrid, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(f->ClassesGrid->isVisible());
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("begin\nSetBOMLeadTime(LeadTime);  LINEQTY := 2;\nend."));
    EXPECT_TRUE(f->isVisible());
}

TEST_F(CustomProductsTest, TheClassRowsDescribeEachKindOfDeclaration)
{
    // A fresh engine with a few known declarations. The functions are never called, so their
    // bodies return an empty value; only the declared text and type matter.
    script::Engine engine;
    engine.registerFunction(QStringLiteral("function Area(Width: Double; Height: Double): Double"),
                            [](const QString &, std::vector<script::Value> &) { return script::Value(); });
    engine.registerFunction(QStringLiteral("procedure Note(Text: String; Kind: String = ''; Copies: Integer = 1)"),
                            [](const QString &, std::vector<script::Value> &) { return script::Value(); });
    engine.registerFunction(QStringLiteral("function Today: TDateTime"),
                            [](const QString &, std::vector<script::Value> &) { return script::Value(); });
    engine.registerFunction(QStringLiteral("procedure Beep"),
                            [](const QString &, std::vector<script::Value> &) { return script::Value(); });
    engine.registerConstant(QStringLiteral("CURRENTUSER"), QStringLiteral("String"), script::Value(QStringLiteral("A")));
    engine.registerVariable(QStringLiteral("LINEQTY"), QStringLiteral("Double"), script::Value(1.0));
    engine.registerVariable(QStringLiteral("ScriptTable2"), QStringLiteral("TDataSet"), script::Value());
    // Any QObject will do, since the expected type is the name given at registration and not the
    // object's own class.
    QObject database;
    engine.registerObject(QStringLiteral("TarvaneDB"), &database, QStringLiteral("TpFIBDatabase"));

    const QList<scripting::ClassInfoRow> rows = scripting::ClassInformationRows(engine);
    struct Case {
        const char *insert, *type, *description;
    };
    // Optional parameters carry their default in the pasted text, and defaults are quoted whatever
    // their type, so the integer 1 shows as '1'. Without parameters there are no brackets. A
    // procedure has no result type, which leaves 'Beep:;'. A variable of type TDataSet is listed
    // as an object, one of type Double as a variable.
    const Case cases[] = {
        {"Area(Width, Height);", "function", "Area( Width: Double; Height: Double ):Double;"},
        {"Note(Text, Kind{Opt Default=''}, Copies{Opt Default='1'});", "procedure",
         "Note( Text: String; Kind: String=''; Copies: Integer='1' );"},
        {"Today", "function", "Today:TDateTime;"},
        {"Beep", "procedure", "Beep:;"},
        {"CURRENTUSER", "constant", "String"},
        {"LINEQTY", "variable", "Double"},
        {"ScriptTable2", "object", "TDataSet"},
        {"TarvaneDB", "object", "TpFIBDatabase"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.insert);
        // Found by the pasted text, as the rows of the global library are in the same list.
        const auto it = std::find_if(rows.cbegin(), rows.cend(), [&](const scripting::ClassInfoRow &r) {
            return r.InsertText == QLatin1String(c.insert);
        });
        ASSERT_NE(it, rows.cend());
        EXPECT_EQ(it->TypeName, QLatin1String(c.type));
        EXPECT_EQ(it->TypeDescription, QLatin1String(c.description));
    }
    // The engine's own rows come after the global library's, in the order
    // registered: functions, then values, then objects.
    QStringList own;
    for (const scripting::ClassInfoRow &r : rows)
        for (const Case &c : cases)
            if (r.InsertText == QLatin1String(c.insert))
                own << r.InsertText;
    // Each of the eight was found above, so a total of eight also means that none is listed twice.
    EXPECT_EQ(own.size(), 8);
    EXPECT_EQ(own.last(), QStringLiteral("TarvaneDB"));
    EXPECT_EQ(own.first(), QStringLiteral("Area(Width, Height);"));
    // Class members carry their class and its ancestor.
    const auto member = std::find_if(rows.cbegin(), rows.cend(), [](const scripting::ClassInfoRow &r) {
        return !r.ClassName.isEmpty();
    });
    ASSERT_NE(member, rows.cend());
    EXPECT_TRUE(QStringList({"property", "procedure", "function"}).contains(member->TypeName));
}

TEST_F(CustomProductsTest, ATestRunWritesNothingAndShowsTheTraceThenTheScriptsValues)
{
    // The script makes one call that would write, then sets three of the values shown after the
    // trace. It is bound as a parameter, so its quotes need no doubling.
    exec(QStringLiteral("update CUSTOMPRODUCTS set RULESSCRIPT = :S where ITEMCODE = 'SHED'"),
         {{QStringLiteral("S"), QStringLiteral("begin\n  SetBOMLeadTime(4);\n  LINEQTY := 3;\n"
                                               "  LINEUNITPRICE := 125.5;\n"
                                               "  CUSTOMPRODUCTDESCRIPTION := 'Shed ' + CUSTOMPRODUCTCUSTOMER;\nend.")}});
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("SHED")));
    showPage(f, f->tsCustomScript);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsCustomScript);
    // A marker: it must survive the run that is given up and be gone after the one that is carried
    // out.
    f->memTest->setPlainText(QStringLiteral("from before"));

    // A customer not chosen: nothing runs.
    lookuptest::onNextModal([](QWidget *) { common::frmqryLookup()->btnCancel->click(); });
    f->btnTest->click();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsCustomScript);
    EXPECT_EQ(f->memTest->toPlainText(), QStringLiteral("from before"));

    pickCustomerOnNextModal(QStringLiteral("Harbour Marine"));
    ui::clearShownMessages();
    f->btnTest->click();
    settle();
    // A run that went wrong would have shown a message, so this is checked before the results are
    // read.
    EXPECT_EQ(lastMessageText(), QString());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsTestResults);
    // The trace comes first, then an empty line, the heading and the values. The customer picked
    // in the lookup reaches the script as CUSTOMPRODUCTCUSTOMER: 'Shed ' and 'Harbour Marine' make
    // up the description.
    EXPECT_EQ(f->memTest->toPlainText().split(QLatin1Char('\n')),
              (QStringList{"Function SetBOMLeadTime( 4 ) [Test Mode - No Action Perfomed]", "",
                           "*** Script Variable Values ***", "LINEQTY: 3", "LINEUNITPRICE: 125.5",
                           "CUSTOMPRODUCTDESCRIPTION: Shed Harbour Marine"}));
    EXPECT_TRUE(f->btnTest->isVisible());
    EXPECT_FALSE(f->btnLoad->isVisible());
    // The run is a test: no bill was touched and the record is as stored.
    EXPECT_EQ(count("select count(*) from SALESBOMMASTER"), 0);
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
}

} // namespace
