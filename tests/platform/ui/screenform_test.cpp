// The screen framework driven as a user drives it: open routines that keep
// one window per screen, F5 to F8 on the active screen only, grid cells
// that show what the database holds, rows fetched in slices, the current
// row shared between grid and dataset, and the component pass of screen
// preparation.
#include "uitest.h"

#include "common/commonsettings.h"

#include "platform/ui/tags.h"
#include "core/runstate.h"
#include "core/standins.h"
#include "platform/db/decimal.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/verticalgrid.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QTabWidget>

namespace {

using namespace uitest;

// Adds nothing to UiTest; it exists so that the cases below are grouped under a suite name of
// their own.
class ScreenFormTest : public UiTest {};

// A lookup check that knows one code, IT00777, registered under Name for
// as long as the case runs, however it ends.
struct TestCodes {
    // The address of the member item is what gets registered, so the object must stay where it is
    // until the destructor takes the same address out again. That is why copying is deleted: a
    // copy would unregister an item that was never registered.
    explicit TestCodes(const QString &Name)
    {
        item.name = Name;
        // Returning true refuses the value. ZZ9 differs from IT00777, so the result is true and
        // the text in error is what the user is told; IT00777 gives false and is accepted,
        // although error has been filled by then as well.
        item.validate = [](ui::TButtonEdit &, QString &value, QString &error) {
            error = QStringLiteral("Sorry - This Code does not exist");
            return value != QLatin1String("IT00777");
        };
        ui::registerButtonEditorItem(&item);
    }
    ~TestCodes() { ui::unregisterButtonEditorItem(&item); }
    TestCodes(const TestCodes &) = delete;
    TestCodes &operator=(const TestCodes &) = delete;
    ui::ButtonEditorItem item;
};

TEST_F(ScreenFormTest, OpenRoutineKeepsOneWindowPerScreen)
{
    TfrmSampleItems *first = ShowSampleItems();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->objectName(), QStringLiteral("frmSampleItems"));
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Sample Items"));
    EXPECT_TRUE(first->isVisible());

    // Opening a minimized screen has to give back the same object, restored to view, and count as
    // one reuse.
    first->showMinimized();
    TfrmSampleItems *second = ShowSampleItems();
    EXPECT_EQ(second, first);
    EXPECT_EQ(sampleItemsReused, 1);
    EXPECT_FALSE(second->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(openScreensNamed(QStringLiteral("frmSampleItems")), 1);

    // A hidden leftover is closed and a fresh screen takes its place.
    first->hide();
    // QPointer turns null when the object it watches is destroyed, so it can be tested after the
    // old screen is gone, where a plain pointer would dangle.
    QPointer<TfrmSampleItems> old(first);
    TfrmSampleItems *third = ShowSampleItems();
    // A deleteLater takes effect when its DeferredDelete event is delivered. No event loop runs at
    // this point, so the events are sent by hand before old is examined.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(openScreensNamed(QStringLiteral("frmSampleItems")), 1);
    // Still 1 from the minimized window: replacing a hidden screen does not count as reusing it.
    EXPECT_EQ(sampleItemsReused, 1);
}

TEST_F(ScreenFormTest, ComponentsAreFoundByName)
{
    TfrmSampleItems *f = ShowSampleItems();
    auto *actions = f->findChild<ui::TActionList *>(QStringLiteral("MasterActions"));
    ASSERT_TRUE(actions);
    for (const char *name : {"acAdd", "acSave", "acCancel", "acDelete"})
        EXPECT_TRUE(actions->find(QString::fromLatin1(name))) << name;
    for (const char *name : {"pcMaster", "pnlList", "ListGrid", "DBView", "GridSearch", "cbxFilter", "chbxListStatus"})
        EXPECT_TRUE(f->findChild<QWidget *>(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(f->findChild<db::SqlDataSet *>(QStringLiteral("qryMaster_")));
    EXPECT_TRUE(f->findChild<db::SqlDataSet *>(QStringLiteral("qryMasterEntry_")));
    // The lookup hands back a plain QWidget pointer, and asGridView must recognise the grid view
    // behind it.
    EXPECT_TRUE(ui::asGridView(f->findChild<QWidget *>(QStringLiteral("DBView"))));

    // One way to read and write tags, whatever carries them.
    ui::setTag(f->DBView, 10000);
    ui::setTag(f->DBView->column(0), 1001);
    ui::setTag(f->acAdd, 15000);
    ui::setTag(f->qryMaster_, 1000);
    ui::setTag(f->GridSearch, 7);
    EXPECT_EQ(f->DBView->tag(), 10000);
    // Read through the base type as well, so a tag kept separately in the derived and the base
    // class would show up as a difference.
    EXPECT_EQ(static_cast<ui::TGridView *>(f->DBView)->tag(), 10000);
    EXPECT_EQ(f->DBView->column(0)->tag(), 1001);
    EXPECT_EQ(f->acAdd->tag(), 15000);
    EXPECT_EQ(f->qryMaster_->tag, 1000);
    // This tag is read back through tagOf, the counterpart of setTag, while the checks above ask
    // the objects themselves.
    EXPECT_EQ(ui::tagOf(f->GridSearch), 7);
    EXPECT_EQ(ui::tagOf(f->DBView->column(0)), 1001);
}

TEST_F(ScreenFormTest, StandardKeysActOnTheActiveScreenOnly)
{
    TfrmSampleItems *items = ShowSampleItems();
    TfrmSampleOther *other = ShowSampleOther();
    EXPECT_EQ(items->acAdd->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(items->acSave->shortcut(), QKeySequence(Qt::Key_F6));
    EXPECT_EQ(items->acCancel->shortcut(), QKeySequence(Qt::Key_F7));
    EXPECT_EQ(items->acDelete->shortcut(), QKeySequence(Qt::Key_F8));

    // Shortcuts belong to the active window. Both screens are open here, so activation decides
    // which of the two acAdd actions answers F5.
    ASSERT_TRUE(activate(items));
    items->DBView->setFocus();
    QTest::keyClick(items->DBView, Qt::Key_F5);
    EXPECT_EQ(items->adds, 1);
    EXPECT_EQ(other->adds, 0);
    // Add does two things besides counting: it puts the entry dataset into Insert and turns
    // pcMaster to the entry page.
    EXPECT_EQ(items->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(items->pcMaster->currentWidget(), items->tsEntry);
    // Cancelling brings the entry dataset back to Browse, so no half-entered record is left behind
    // when the other screen is activated.
    QTest::keyClick(items->DBView, Qt::Key_F7);
    EXPECT_EQ(items->cancels, 1);
    EXPECT_EQ(items->qryMasterEntry_->state(), db::DataSetState::Browse);

    ASSERT_TRUE(activate(other));
    other->DBView->setFocus();
    QTest::keyClick(other->DBView, Qt::Key_F8);
    EXPECT_EQ(other->deletes, 1);
    EXPECT_EQ(items->deletes, 0);

    // A disabled action runs neither from its key nor when executed.
    other->acDelete->setEnabled(false);
    QTest::keyClick(other->DBView, Qt::Key_F8);
    // execute() reports whether the action ran. The count checked next is still 1 from the first
    // F8, which covers both the key press and this call.
    EXPECT_FALSE(other->acDelete->execute());
    EXPECT_EQ(other->deletes, 1);
}

TEST_F(ScreenFormTest, ShortcutsOnlyForTheStandardActionNames)
{
    // No "MasterActions": nothing is given a shortcut.
    auto *plain = new ui::TScreenForm(QStringLiteral("frmPlain"), QStringLiteral("Plain"));
    // The action has the standard name acAdd but sits in a list with another name, so the list's
    // name alone decides this half of the case.
    auto *ownList = new ui::TActionList(plain, QStringLiteral("OtherActions"));
    ui::TAction *a = ownList->add(QStringLiteral("acAdd"), QString(), QStringLiteral("Add"));
    // "MasterActions" with other names: they keep their own keys.
    auto *renamed = new ui::TScreenForm(QStringLiteral("frmRenamed"), QStringLiteral("Renamed"));
    auto *list = new ui::TActionList(renamed, QStringLiteral("MasterActions"));
    // The reverse half: the list has the expected name, the action does not. F9 is given here so
    // that a key overwritten by PrepareScreen would be noticed.
    ui::TAction *b = list->add(QStringLiteral("acAddNew"), QString(), QStringLiteral("Add"), QKeySequence(Qt::Key_F9));
    common::PrepareScreen(plain);
    common::PrepareScreen(renamed);
    EXPECT_TRUE(a->shortcut().isEmpty());
    EXPECT_EQ(b->shortcut(), QKeySequence(Qt::Key_F9));
    // Both screens were made with new and given no parent, so the case deletes them itself once
    // the shortcuts have been read.
    delete plain;
    delete renamed;
}

TEST_F(ScreenFormTest, GridCellsShowWhatTheDatabaseHolds)
{
    TfrmSampleItems *f = ShowSampleItems();
    ui::TDataSetModel *m = f->DBView->dataModel();
    // An assertion rather than an expectation, because the loop below reads up to row 9 and would
    // be meaningless on a shorter list.
    ASSERT_GT(m->rowCount(), 10);
    for (int row : {0, 1, 9}) {
        // Model rows count from 0 and SYSUNIQUEID from 1, so row 9 is compared with the record
        // whose id is 10.
        const qint64 id = row + 1;
        EXPECT_EQ(m->index(row, 0).data().toString(),
                  committed(QStringLiteral("select CODE from TESTITEMS where SYSUNIQUEID = %1").arg(id)).toString());
        EXPECT_EQ(m->index(row, 1).data().toString(),
                  committed(QStringLiteral("select DESCRIPTION from TESTITEMS where SYSUNIQUEID = %1").arg(id)).toString());
        EXPECT_EQ(m->index(row, 2).data().toInt(),
                  committed(QStringLiteral("select QTY from TESTITEMS where SYSUNIQUEID = %1").arg(id)).toInt());
    }
    EXPECT_EQ(m->index(1, 3).data().toString(), QStringLiteral("2.50"));
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Description"));

    // The list shows date-times with the time; another dataset without the
    // date-time tag shows the date alone.
    const QDateTime created(QDate(2026, 3, 1), QTime(8, 31));
    // The expected text is built from the run's own format settings, so the check holds whatever
    // date format is in force. The list expects date, space and time, the history view the date by
    // itself.
    const QString date = core::run().RunFormatSettings.shortDateFormat;
    const QString time = core::run().RunFormatSettings.locale.timeFormat(QLocale::ShortFormat);
    EXPECT_EQ(m->index(0, 4).data().toString(), created.toString(date + QLatin1Char(' ') + time));
    EXPECT_EQ(f->historyView->dataModel()->index(0, 0).data().toString(), created.toString(date));
    EXPECT_EQ(f->DBView->dataModel()->index(0, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("Item number 1"));
}

TEST_F(ScreenFormTest, GridAndDataSetShareTheCurrentRow)
{
    TfrmSampleItems *f = ShowSampleItems();
    ASSERT_TRUE(activate(f));
    // From grid to dataset: choosing row 3 moves qryMaster_ to record 3, the fourth, and both the
    // entry dataset and the entry grid follow to IT00004.
    f->DBView->setCurrentIndex(f->DBView->dataModel()->index(3, 1));
    EXPECT_EQ(f->qryMaster_->recNo(), 3);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("IT00004"));
    EXPECT_EQ(f->EntryGrid->recordModel()->index(0, 0).data().toString(), QStringLiteral("IT00004"));

    // The other direction: moving the dataset moves the grid's current row. Record 12 is the one
    // with SYSUNIQUEID 13, which the query at the end of the case reads.
    f->qryMaster_->moveTo(12);
    EXPECT_EQ(f->DBView->currentIndex().row(), 12);

    // An edit on the entry page, saved with F6, is in the database.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    ASSERT_TRUE(f->EntryGrid->recordModel()->setData(f->EntryGrid->recordModel()->index(1, 0), QStringLiteral("Changed")));
    // Nobody called edit(): writing a cell through the record model puts the dataset into Edit by
    // itself. Row 0 of that model is the code and row 1 the description.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    f->EntryGrid->setFocus();
    QTest::keyClick(f->EntryGrid, Qt::Key_F6);
    EXPECT_EQ(f->saves, 1);
    EXPECT_EQ(committed(QStringLiteral("select DESCRIPTION from TESTITEMS where SYSUNIQUEID = 13")).toString(),
              QStringLiteral("Changed"));
}

// An entry is saved with its pending detail rows in one unit of work: a
// row that cannot be saved leaves the entry unsaved too, still in edit.
TEST_F(ScreenFormTest, AnEntryIsSavedWithItsDetailRowsOrNotAtAll)
{
    TfrmSampleItems *f = ShowSampleItems();
    ASSERT_TRUE(activate(f));
    // This ties the detail dataset to the screen's save, so that F6 posts its pending row together
    // with the entry.
    f->watchPendingChanges(f->qryHistory);
    // Every message is answered with OK at once. Otherwise the refusal below would open a modal
    // box and the case would wait there for a user.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrOk); });
    f->qryMaster_->moveTo(12);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    f->qryMasterEntry_->edit();
    f->qryMasterEntry_->fieldByName(QStringLiteral("DESCRIPTION")).setValue(QStringLiteral("Header changed"));
    // The detail stands on id 1 and the entry on id 13. Both live in TESTITEMS, but as different
    // rows, so each of the two texts can be checked separately.
    f->qryHistory->first();
    f->qryHistory->edit();
    f->qryHistory->fieldByName(QStringLiteral("DESCRIPTION")).setValue(QStringLiteral("Line changed"));
    bool refuse = true;
    // The lambda holds refuse by reference, so setting the flag to false later lets the same
    // handler pass the row without being replaced.
    f->qryHistory->beforePost = [&](db::DataSet &) {
        if (refuse)
            throw db::DbError(db::ErrorKind::Check, QStringLiteral("The line is refused"));
    };
    const QString header = QStringLiteral("select DESCRIPTION from TESTITEMS where SYSUNIQUEID = 13");
    const QString line = QStringLiteral("select DESCRIPTION from TESTITEMS where SYSUNIQUEID = 1");

    f->EntryGrid->setFocus();
    QTest::keyClick(f->EntryGrid, Qt::Key_F6);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("The line is refused")));
    // The database still has the old header although the header itself was valid, and both
    // datasets stay in Edit, so the typed values can be saved again.
    EXPECT_EQ(committed(header).toString(), QStringLiteral("Item number 13"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_EQ(f->qryHistory->state(), db::DataSetState::Edit);

    refuse = false;
    // Nothing is typed again before this second F6. The edits kept from the refused save are what
    // must arrive in the database.
    QTest::keyClick(f->EntryGrid, Qt::Key_F6);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(header).toString(), QStringLiteral("Header changed"));
    EXPECT_EQ(committed(line).toString(), QStringLiteral("Line changed"));
    ui::setMessageAnswerer({});
}

// A save while an editor of the record holds a text it refused is itself
// refused, whichever editor holds it and however the save is asked for:
// the editor says why and takes the focus, and nothing of the record is
// stored; mended, the save stores it all.
TEST_F(ScreenFormTest, ASaveOverATextAnEditorRefusedIsRefused)
{
    // The date typed below as 31/02/2026 and the message asking for dd/mm/yyyy depend on a
    // day-first locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrOk); });
    // An ASSERT that fails returns from the test at once. A destructor still runs then, so the
    // answerer and the default locale cannot leak into the next case.
    struct Restore {
        ~Restore()
        {
            ui::setMessageAnswerer({});
            QLocale::setDefault(QLocale::c());
        }
    } restore;
    TfrmSampleItems *f = ShowSampleItems();
    ASSERT_TRUE(activate(f));
    f->EntryGrid->addRow(QStringLiteral("PRICE"), QStringLiteral("Price"));
    // Two free-standing editors share the entry dataset with the grid, so a refused text can sit
    // in a control other than the one where the save is asked for.
    auto *qty = new ui::TDBEdit(f->tsEntry);
    qty->setDataBinding(f->qryMasterEntry_, QStringLiteral("QTY"));
    auto *created = new ui::TDBDateEdit(f->tsEntry);
    created->setDataBinding(f->qryMasterEntry_, QStringLiteral("CREATED"));
    f->tsEntry->layout()->addWidget(qty);
    f->tsEntry->layout()->addWidget(created);
    f->qryMaster_->moveTo(12);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    QCoreApplication::processEvents();
    const QString row = QStringLiteral(" from TESTITEMS where SYSUNIQUEID = 13");
    const auto stored = [&](const char *column) {
        return committed(QStringLiteral("select ") + QLatin1String(column) + row);
    };
    // QVariant::toString yields an empty text for a custom type that has no registered converter,
    // so a Decimal is unpacked and asked for its own text.
    const auto price = [&] {
        const QVariant v = stored("PRICE");
        return v.metaType() == QMetaType::fromType<db::Decimal>() ? v.value<db::Decimal>().toString() : v.toString();
    };
    // An ASSERT inside a lambda leaves the lambda and not the test. The same holds for the refuse
    // and mend functions of the cases.
    const auto typeDescription = [&](const QString &text) {
        ASSERT_TRUE(f->EntryGrid->recordModel()->setData(f->EntryGrid->recordModel()->index(1, 0), text));
    };
    // The code's cell checks the code as a lookup does.
    const TestCodes codes(QStringLiteral("TestCodes"));
    // Gives the code's row the lookup registered above, so that its cell opens a button editor
    // which validates what is typed.
    f->EntryGrid->rowByFieldName(QStringLiteral("CODE"))->properties.repositoryName = codes.item.name;
    // The price row was added last, so it has the highest index. The helper lambdas capture
    // cellRow by reference, and the last case points them all at the code's row by setting it to
    // 0.
    int cellRow = int(f->EntryGrid->rows().size()) - 1;
    const auto priceCell = [&] { return f->EntryGrid->recordModel()->index(cellRow, 0); };
    // Looked up afresh on each call, because the editor exists while its cell is being edited; the
    // result is null when no line editor is open there.
    const auto cellEditor = [&] { return qobject_cast<QLineEdit *>(f->EntryGrid->indexWidget(priceCell())); };
    // The price's (or the code's) cell, opened and typed into; its editor.
    const auto typeCell = [&](const QString &text) -> QLineEdit * {
        const QModelIndex at = priceCell();
        f->EntryGrid->setFocus();
        f->EntryGrid->setCurrentIndex(at);
        f->EntryGrid->edit(at);
        // Returns null instead of asserting, since ASSERT can be used only in functions returning
        // void; the callers assert on the result.
        auto *edit = qobject_cast<QLineEdit *>(f->EntryGrid->indexWidget(at));
        if (!edit)
            return nullptr;
        edit->setFocus();
        // Selecting first makes the typed text replace the old value, so "9x" is not appended to
        // the stored price.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        return edit;
    };

    struct Case {
        const char *name;
        std::function<void()> refuse;  // types the refused text, then saves
        // Null stands for the editor of the grid cell, which does not exist yet when the table is
        // built and is looked up after the refusal.
        QWidget *editor;               // the editor that holds it
        const char *message;
        std::function<void()> mend;    // mends it
        int told = 1;                  // how often the message shows
    };
    const Case cases[] = {
        {"a number, F6 from another field",
         [&] {
             qty->setFocus();
             qty->selectAll();
             QTest::keyClicks(qty, QStringLiteral("12abc"));
             f->EntryGrid->setFocus();
             // Leaving the field tells the refusal once, and the F6 that follows tells it again,
             // hence the 2 at the end of this case. The next case executes Save straight after the
             // focus change, with no events processed between, and expects a single message.
             QCoreApplication::processEvents();
             QTest::keyClick(f->EntryGrid, Qt::Key_F6);
         },
         qty, "\"12abc\" is not a valid number",
         [&] {
             qty->selectAll();
             QTest::keyClicks(qty, QStringLiteral("2"));
         },
         2},
        {"a number left for Save",
         [&] {
             qty->setFocus();
             qty->selectAll();
             QTest::keyClicks(qty, QStringLiteral("8q"));
             f->EntryGrid->setFocus();
             f->acSave->execute();
         },
         qty, "\"8q\" is not a valid number",
         [&] {
             qty->selectAll();
             QTest::keyClicks(qty, QStringLiteral("3"));
         }},
        {"a date that does not exist, Save from the strip",
         [&] {
             created->setFocus();
             // The date editor is not a line edit itself; the text to select belongs to a line
             // edit inside it.
             created->findChild<QLineEdit *>()->selectAll();
             QTest::keyClicks(created, QStringLiteral("31/02/2026"));
             f->acSave->execute();
         },
         created, "31/02/2026 is not a valid date. Please enter a date that exists, as dd/mm/yyyy.",
         [&] {
             created->findChild<QLineEdit *>()->selectAll();
             QTest::keyClicks(created, QStringLiteral("28/02/2026"));
             QTest::keyClick(created, Qt::Key_Return);
         }},
        {"a number in the cell being edited, F6 there",
         [&] {
             QLineEdit *cell = typeCell(QStringLiteral("9x"));
             ASSERT_NE(cell, nullptr);
             QTest::keyClick(cell, Qt::Key_F6);
         },
         nullptr, "\"9x\" is not a valid number",
         [&] {
             ASSERT_NE(cellEditor(), nullptr);
             cellEditor()->selectAll();
             QTest::keyClicks(cellEditor(), QStringLiteral("4"));
         }},
        {"a number in a cell left for Save",
         [&] {
             ASSERT_NE(typeCell(QStringLiteral("7z")), nullptr);
             // The cell loses the focus with a bad text in it. The editor must stay open and keep
             // "7z", which the mending step checks before typing over it.
             qty->setFocus();
             f->acSave->execute();
         },
         nullptr, "\"7z\" is not a valid number",
         [&] {
             ASSERT_NE(cellEditor(), nullptr);
             EXPECT_EQ(cellEditor()->text(), QStringLiteral("7z"));
             cellEditor()->selectAll();
             QTest::keyClicks(cellEditor(), QStringLiteral("5"));
         }},
        {"a lookup code in the cell being edited, F6 there",
         [&] {
             // From here on the helpers mean the code's row. This must stay the last case, or a
             // price case after it would type into the code.
             cellRow = 0;
             QLineEdit *cell = typeCell(QStringLiteral("ZZ9"));
             // Shows that the repository name set on the row really decided the kind of editor;
             // with an ordinary one the code would not be checked.
             ASSERT_NE(qobject_cast<ui::TButtonEdit *>(cell), nullptr);
             QTest::keyClick(cell, Qt::Key_F6);
         },
         nullptr, "Sorry - This Code does not exist",
         [&] {
             ASSERT_NE(cellEditor(), nullptr);
             cellEditor()->selectAll();
             QTest::keyClicks(cellEditor(), QStringLiteral("IT00777"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew in each round because the rounds before have saved: QTY, for example, is 2
        // after the first case and 3 after the second.
        const QVariant qtyBefore = stored("QTY"), createdBefore = stored("CREATED");
        const QString priceBefore = price();
        const QVariant
                       descriptionBefore = stored("DESCRIPTION");
        // A valid change waits next to the refused one. If a stopped save stored part of the
        // record, this description would reach the database.
        typeDescription(QStringLiteral("Changed by ") + QLatin1String(c.name));
        // The count below must cover this round's messages and not those of earlier rounds.
        ui::clearShownMessages();
        c.refuse();
        QCoreApplication::processEvents();
        EXPECT_EQ(messageTexts().count(QLatin1String(c.message)), c.told) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
        EXPECT_EQ(stored("DESCRIPTION"), descriptionBefore);
        EXPECT_EQ(price(), priceBefore);
        EXPECT_EQ(stored("QTY"), qtyBefore);
        EXPECT_EQ(stored("CREATED"), createdBefore);
        QWidget *holder = c.editor ? c.editor : cellEditor();
        ASSERT_NE(holder, nullptr);
        // The focus may be on the editor or on a widget inside it, as with the line edit within
        // the date editor.
        EXPECT_TRUE(holder == QApplication::focusWidget() || holder->isAncestorOf(QApplication::focusWidget()));

        // Mended, the same save stores the record.
        c.mend();
        QCoreApplication::processEvents();
        // Sent to whichever widget has the focus, so the save starts from the mended editor
        // itself, and its text has to be taken over without leaving it first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored("DESCRIPTION").toString(), QStringLiteral("Changed by ") + QLatin1String(c.name));
    }
    // The last accepted values win: QTY went from 2 to 3, the price from 4 to 5, shown as 5.00
    // with its two decimals.
    EXPECT_EQ(stored("QTY").toInt(), 3);
    EXPECT_EQ(price(), QStringLiteral("5.00"));
    EXPECT_EQ(stored("CODE").toString(), QStringLiteral("IT00777"));
    EXPECT_EQ(stored("CREATED").toDateTime().date(), QDate(2026, 2, 28));
}

// Answers each message box as it shows, as the user would (the answer by
// its text), and keeps the texts in the order they were shown: no answerer
// stands in, so a box that comes up over another is counted too. Closed,
// the box gives the screen back its activation, as the window manager does.
class MessageBoxWatcher {
public:
    // Polls every 5 ms for an open box. A modal box runs an event loop of its own in which the
    // timer keeps firing, so it can be answered while the code that opened it is still waiting.
    MessageBoxWatcher(QWidget *Screen, std::function<QMessageBox::StandardButton(const QString &)> Answer)
        : m_answer(std::move(Answer))
    {
        QPointer<QWidget> screen(Screen);
        // An answerer would reply without opening a box, and then there would be nothing here to
        // watch.
        ui::setMessageAnswerer({});
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, screen] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            // Noted before the click, because the click closes the box and may lead straight to
            // the next one; this keeps the order in which they appeared.
            shown << box->text();
            if (QAbstractButton *b = box->button(m_answer(box->text())))
                b->click();
            else
                box->reject();
            // Deferred to the next turn of the event loop, so the box has had time to close. If
            // another modal widget is up by then, the screen is left alone; the QPointer covers a
            // screen deleted in the meantime.
            QTimer::singleShot(0, screen, [screen] {
                if (screen && !QApplication::activeModalWidget())
                    screen->activateWindow();
            });
        });
        m_timer.start();
    }
    // The timer's handler uses this object, so the ticks end before its members go.
    ~MessageBoxWatcher() { m_timer.stop(); }
    // Open to the cases, which compare the whole list and clear it between two steps to count each
    // step separately.
    QStringList shown;

private:
    std::function<QMessageBox::StandardButton(const QString &)> m_answer;
    QTimer m_timer;
};

// A text an editor refused is told once for each thing the user does:
// leaving it, then a save it stops, each say why; the Cancel that follows
// asks "Are you sure you wish to Cancel?" and nothing else, whichever kind
// of editor holds the text. Yes brings the stored value back; No leaves
// the typed text in the editor, which has the focus.
TEST_F(ScreenFormTest, ACancelAfterARefusedSaveAsksOnlyItsQuestion)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // The setting is shared by the whole run, so its value is kept and put back by Restore, even
    // when an ASSERT ends the case early.
    const bool confirmed = common::commonSettings().CancelConfirmation;
    common::commonSettings().CancelConfirmation = true;
    struct Restore {
        bool confirmed;
        ~Restore()
        {
            common::commonSettings().CancelConfirmation = confirmed;
            QLocale::setDefault(QLocale::c());
        }
    } restore{confirmed};
    TfrmSampleItems *f = ShowSampleItems();
    ASSERT_TRUE(activate(f));
    auto *qty = new ui::TDBEdit(f->tsEntry);
    qty->setDataBinding(f->qryMasterEntry_, QStringLiteral("QTY"));
    auto *created = new ui::TDBDateEdit(f->tsEntry);
    created->setDataBinding(f->qryMasterEntry_, QStringLiteral("CREATED"));
    const TestCodes codes(QStringLiteral("TestCodesOnce"));
    auto *code = new ui::TButtonEdit(f->tsEntry);
    code->setRepositoryItem(codes.item.name);
    code->setDataBinding(f->qryMasterEntry_, QStringLiteral("CODE"));
    auto *description = new ui::TDBEdit(f->tsEntry);
    description->setDataBinding(f->qryMasterEntry_, QStringLiteral("DESCRIPTION"));
    // A plain field bound to no data. Moving the focus here at the end of a round leaves the
    // tested editor without touching the record.
    auto *after = new QLineEdit(f->tsEntry);
    for (QWidget *w : QList<QWidget *>{description, qty, created, code, after})
        f->tsEntry->layout()->addWidget(w);
    f->qryMaster_->moveTo(12);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    QCoreApplication::processEvents();
    const QString row = QStringLiteral(" from TESTITEMS where SYSUNIQUEID = 13");
    // Read once before the loop, since no round may save anything; each round ends by comparing
    // the database with these values.
    const QVariant storedQty = committed(QStringLiteral("select QTY") + row);
    const QString storedCode = committed(QStringLiteral("select CODE") + row).toString();

    struct Case {
        const char *name;
        QWidget *editor;
        QString typed;
        QString refusal;
        std::function<QString()> shows;   // what the editor shows
        QString stored;                   // what it shows of the stored value
    };
    // Accepts both kinds of editor: one that is a line edit itself, and one like the date editor
    // that has a line edit inside.
    const auto lineText = [](QWidget *w) {
        auto *line = qobject_cast<QLineEdit *>(w);
        return line ? line->text() : w->findChild<QLineEdit *>()->text();
    };
    const Case cases[] = {
        {"a number", qty, QStringLiteral("12x"), QStringLiteral("\"12x\" is not a valid number"),
         [&] { return qty->text(); }, storedQty.toString()},
        {"a date", created, QStringLiteral("31/02/2026"),
         QStringLiteral("31/02/2026 is not a valid date. Please enter a date that exists, as dd/mm/yyyy."),
         [&] { return lineText(created); }, QString()},
        {"a lookup code", code, QStringLiteral("ZZ9"), QStringLiteral("Sorry - This Code does not exist"),
         [&] { return code->text(); }, storedCode},
    };
    for (const Case &c : cases)
        for (const bool yes : {true, false}) {
            // Three editors times two answers make six rounds, and the trace names the round that
            // failed, such as "a date, No".
            SCOPED_TRACE(std::string(c.name) + (yes ? ", Yes" : ", No"));
            const QString question = QStringLiteral("Are you sure you wish to Cancel?");
            // Made anew for each round, because its answer depends on yes. Any text other than the
            // question is taken for a refusal and answered with OK.
            MessageBoxWatcher boxes(f, [&](const QString &text) {
                return text == question ? (yes ? QMessageBox::Yes : QMessageBox::No) : QMessageBox::Ok;
            });
            QString storedText = c.stored;
            // For the date the comparison text is what the editor shows before anything is typed,
            // so the case need not know how the editor formats a date.
            if (c.editor == created)
                storedText = lineText(created);
            const QString storedDescription = description->text();
            // The record changed already (a code being typed is not written
            // until it is accepted).
            description->setFocus();
            QTest::keyClicks(description, QStringLiteral(" changed"));
            c.editor->setFocus();
            QCoreApplication::processEvents();
            if (auto *line = qobject_cast<QLineEdit *>(c.editor))
                line->selectAll();
            else
                c.editor->findChild<QLineEdit *>()->selectAll();
            QTest::keyClicks(c.editor, c.typed);
            // Tab leaves the editor and brings the first refusal; the F6 after it brings the
            // second. That is why the list below holds the same text twice.
            QTest::keyClick(c.editor, Qt::Key_Tab);
            // Time for the watcher's 5 ms ticks to find and answer the box and for the screen to
            // become active again; without it the next key could arrive while the box is still
            // open.
            QTest::qWait(60);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            QTest::qWait(60);
            EXPECT_EQ(boxes.shown, (QStringList{c.refusal, c.refusal}));
            // An editor may pass its focus on to a proxy widget, and then the proxy is the one
            // reported as focused.
            EXPECT_EQ(QApplication::focusWidget(), c.editor->focusProxy() ? c.editor->focusProxy() : c.editor);
            EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);

            boxes.shown.clear();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
            QTest::qWait(80);
            // The whole list is compared, so a third telling of the refusal would fail here just
            // as a missing question would.
            EXPECT_EQ(boxes.shown, QStringList{question});
            if (yes) {
                EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
                // Yes undoes both edits: the refused text, which never reached the record, and the
                // description, which was changed before it.
                EXPECT_EQ(c.shows(), storedText);
                EXPECT_EQ(description->text(), storedDescription);
            } else {
                EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
                EXPECT_EQ(c.shows(), c.typed);
                QWidget *focus = QApplication::focusWidget();
                EXPECT_TRUE(focus == c.editor || c.editor->isAncestorOf(focus));
                // Given up without a question, for the next case.
                common::commonSettings().CancelConfirmation = false;
                // With the confirmation switched off, this cancel asks nothing, so the record is
                // back to its stored values and the list of boxes still holds just the one
                // question.
                f->acCancel->trigger();
                common::commonSettings().CancelConfirmation = true;
                QTest::qWait(40);
                EXPECT_EQ(c.shows(), storedText);
            }
            // Leaving the editor once more shows that no refused text lingers in it: if one did,
            // another refusal would join the list.
            after->setFocus();
            QTest::qWait(40);
            EXPECT_EQ(boxes.shown, QStringList{question});
            EXPECT_EQ(committed(QStringLiteral("select QTY") + row), storedQty);
            EXPECT_EQ(committed(QStringLiteral("select CODE") + row).toString(), storedCode);
        }
}

// Saving the entry reads its detail rows again where they stand: the user
// stays on the line being worked on, which shows what was stored.
TEST_F(ScreenFormTest, ASaveKeepsTheDetailOnItsLine)
{
    TfrmSampleItems *f = ShowSampleItems();
    ASSERT_TRUE(activate(f));
    // The detail now hangs on the entry dataset, so saving the entry causes the detail rows to be
    // read again.
    f->qryHistory->setMasterSource(f->qryMasterEntry_);
    f->watchPendingChanges(f->qryHistory);
    f->qryMaster_->moveTo(12);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    // A line well away from the first, so a detail that fell back to its top after the save would
    // be caught.
    f->qryHistory->moveTo(54);
    f->qryMasterEntry_->edit();
    f->qryMasterEntry_->fieldByName(QStringLiteral("DESCRIPTION")).setValue(QStringLiteral("Header changed"));
    f->qryHistory->edit();
    f->qryHistory->fieldByName(QStringLiteral("QTY")).setValue(5);

    f->EntryGrid->setFocus();
    QTest::keyClick(f->EntryGrid, Qt::Key_F6);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->qryHistory->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->qryHistory->recNo(), 54);
    // The position alone would not prove enough, so the id is checked too: record 54, counted from
    // 0, must be the row with id 55.
    EXPECT_EQ(f->qryHistory->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt(), 55);
    EXPECT_EQ(f->qryHistory->fieldByName(QStringLiteral("QTY")).asInt(), 5);
    // The view has to stay on the line as well, not just the dataset behind it.
    EXPECT_EQ(f->historyView->currentIndex().row(), 54);
    EXPECT_EQ(committed(QStringLiteral("select QTY from TESTITEMS where SYSUNIQUEID = 55")).toInt(), 5);
    EXPECT_EQ(committed(QStringLiteral("select DESCRIPTION from TESTITEMS where SYSUNIQUEID = 13")).toString(),
              QStringLiteral("Header changed"));
}

TEST_F(ScreenFormTest, RowsArriveInSlicesAsTheViewScrolls)
{
    // The list starts on its last row (no "GoFirst"): the first slice and
    // the last one are read, the rows between them only as they are needed.
    TfrmSampleItems *f = ShowSampleItems();
    ASSERT_TRUE(activate(f));
    ui::TDataSetModel *m = f->DBView->dataModel();
    db::SqlDataSet *ds = f->qryMaster_;
    const int slice = ds->fetchSize;
    // The checks that follow fix the slice at 50 rows: indexes 0 to 49 hold IT00001 to IT00050,
    // and 50 to 99 hold IT04951 to IT05000.
    EXPECT_EQ(ds->recordCount(), 2 * slice);
    // gapRow is the index of the first row after the rows not yet read, here 50. It becomes -1
    // once no gap is left.
    EXPECT_EQ(ds->gapRow(), slice);
    EXPECT_EQ(m->rowCount(), ds->recordCount());
    EXPECT_FALSE(m->canFetchMore(QModelIndex())); // the end is there already
    EXPECT_EQ(f->DBView->currentIndex().row(), m->rowCount() - 1);
    EXPECT_EQ(m->index(m->rowCount() - 1, 0).data().toString(), QStringLiteral("IT05000"));
    EXPECT_EQ(m->index(slice, 0).data().toString(), QStringLiteral("IT04951"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("IT05000"));

    // Scrolling to where the rows read from the start end fills the gap from
    // there, in order.
    f->DBView->scrollTo(m->index(slice - 5, 0), QAbstractItemView::PositionAtTop);
    // Processed twice, so that work queued during the first pass also gets its turn before the
    // rows are counted.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_GT(ds->recordCount(), 2 * slice);
    EXPECT_LT(ds->recordCount(), kRows);
    EXPECT_EQ(m->rowCount(), ds->recordCount());
    // Index 50 showed IT04951 before and shows IT00051 now: the new rows went in ahead of the last
    // slice, which moved down and still ends the list.
    EXPECT_EQ(m->index(slice, 0).data().toString(), QStringLiteral("IT00051"));
    EXPECT_EQ(m->index(m->rowCount() - 1, 0).data().toString(), QStringLiteral("IT05000"));

    // The footer sums what the grid holds.
    qint64 sum = 0;
    // Adds up the rows loaded so far and not all in the table, using the edit role to get the
    // number rather than its display text.
    for (int row = 0; row < m->rowCount(); ++row)
        sum += m->index(row, 2).data(Qt::EditRole).toInt();
    EXPECT_EQ(f->DBView->footerText(f->DBView->column(2)), QString::number(double(sum), 'f', 2));

    // Walking on from the last row read from the start reads the rows in
    // between; nothing is read twice and nothing is left out.
    ds->moveTo(ds->gapRow() - 1);
    int guard = 0;
    // Each next() at the edge of the gap may read more rows and so move gapRow. The guard ends the
    // loop if the gap never closes, and the checks below then fail instead of the test hanging.
    while (ds->gapRow() >= 0 && ++guard < kRows)
        ds->next();
    EXPECT_EQ(ds->gapRow(), -1);
    EXPECT_TRUE(ds->isAllFetched());
    EXPECT_EQ(ds->recordCount(), kRows);
    EXPECT_EQ(m->rowCount(), kRows);
    // The samples lie in both slices read at the start and in the stretch between them. Row 4950
    // is IT04951, the first row of the last slice, now at its proper place.
    for (int row : {0, 99, 2500, 4950, 4999})
        EXPECT_EQ(m->index(row, 0).data().toString(), QStringLiteral("IT%1").arg(row + 1, 5, 10, QLatin1Char('0')));
}

TEST_F(ScreenFormTest, CardViewShowsOneCardPerRecord)
{
    TfrmSampleItems *f = ShowSampleItems();
    ui::TGridDBCardView *cards = f->ListGrid->addCardView(QStringLiteral("CardView"));
    cards->addColumn(QStringLiteral("CODE"), QStringLiteral("Code"));
    cards->addColumn(QStringLiteral("DESCRIPTION"), QStringLiteral("Description"));
    // The cards read the same dataset as the list, so they have the same number of rows and share
    // its current record in both directions, as the checks below show.
    cards->setDataSet(f->qryMaster_);
    f->ListGrid->setActiveView(cards);
    EXPECT_EQ(cards->dataModel()->rowCount(), f->qryMaster_->recordCount());
    EXPECT_EQ(cards->dataModel()->text(4, 0), QStringLiteral("IT00005"));
    cards->setCurrentIndex(cards->dataModel()->index(6, 0));
    EXPECT_EQ(f->qryMaster_->recNo(), 6);
    f->qryMaster_->moveTo(2);
    EXPECT_EQ(cards->currentIndex().row(), 2);
}

TEST_F(ScreenFormTest, RelatedScriptEntriesOfTheLinksMenu)
{
    auto makeScreen = [](const QString &caption) {
        auto *f = new ui::TScreenForm(QStringLiteral("frmLinks"), caption);
        // Called for its effect: it makes sure the menu exists before PrepareScreen looks for it.
        f->linksMenu();
        return f;
    };
    // Filled as the log-in fills it: the screens read the run's own list.
    core::run().RelatedScreenScripts = {
        QStringLiteral("Customers=Send Statement"),
        QStringLiteral("Customers=Letters=Welcome"),
        QStringLiteral("Customers=Letters=Reminder"),
        QStringLiteral("Suppliers=Not Here"),
    };
    QStringList clicked;
    // Stands in for running a script: it records the name it is given and ignores the three flags.
    coretest::standIns().RunCustomScript = [&](const QString &name, bool, bool, bool) {
        clicked << name;
        return true;
    };

    ui::TScreenForm *f = makeScreen(QStringLiteral("Customers"));
    common::PrepareScreen(f);
    QList<QAction *> items = f->linksMenu()->actions();
    // The entry for Suppliers belongs to another caption and must not add a fourth item.
    ASSERT_EQ(items.size(), 3); // separator, plain entry, group
    EXPECT_TRUE(items.at(0)->isSeparator());
    EXPECT_EQ(items.at(1)->text(), QStringLiteral("Send Statement"));
    ASSERT_TRUE(items.at(2)->menu());
    EXPECT_EQ(items.at(2)->text(), QStringLiteral("Letters"));
    const QList<QAction *> sub = items.at(2)->menu()->actions();
    ASSERT_EQ(sub.size(), 2);
    EXPECT_EQ(sub.at(0)->text(), QStringLiteral("Welcome"));
    // The tool tip holds the entry without its caption, and triggering an item passes a name of
    // the same form to the script runner.
    EXPECT_EQ(sub.at(0)->toolTip(), QStringLiteral("Letters=Welcome"));
    sub.at(1)->trigger();
    EXPECT_EQ(clicked, QStringList{QStringLiteral("Letters=Reminder")});

    // The name search ignores case, the entry test does not.
    ui::TScreenForm *g = makeScreen(QStringLiteral("CUSTOMERS"));
    common::PrepareScreen(g);
    // CUSTOMERS is found by the search, but no entry passes the exact test, so the menu stays
    // empty and does not even get the separator.
    ASSERT_EQ(g->linksMenu()->actions().size(), 0);

    core::run().RelatedScreenScripts.clear();
    coretest::standIns().RunCustomScript = {};
    delete f;
    delete g;
}

} // namespace
