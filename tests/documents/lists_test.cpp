// The lists screen driven as a user drives it: a new list with its link
// and numbering, its checks, its lines numbered, checked against the
// masters of their code types, picked from a catalogue, and its Group
// column shown only where groups apply.
#include "documentstest.h"

#include "common/dbradiogroup.h"
#include "core/screenregistry.h"
#include "documents/lists/frmtemplates.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using documents::TfrmTemplates;

// Drives the real form by its actions, function keys, radio buttons and grid cells, over one
// seeded list, WEEKLY, which has a single line. Results are read in three places: the form's
// datasets for values not yet saved, lastMessageText() for refusals, and committed() for what
// reached the database. A test starts with open() and hands the form to the other helpers. Before
// it works on lines it calls weeklyLines(), which picks the list first and its page second. F5
// starts a new record on the current page, F6 saves it and F8 deletes.
class ListsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The seeded values are chosen for the checks. Line number 25 is no multiple of ten, so
        // the next number, 35, shows that 10 is added rather than the number rounded up to 30.
        // OLDKIT exists but is InActive, so its refusal differs from that of a missing code.
        // Catalogue CAT1 is tied to its line only by the number 7.
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('W1', 'Washer', 'EA')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "DESCRIPTORSTATUS) values ('OLDKIT', 'Old kit', 'KIT', 'InActive')"),
              QStringLiteral("insert into LISTMASTER (LISTCODE, LISTDESCRIPTION, LISTSTATUS) values ('WEEKLY', 'Weekly', 'Active')"),
              QStringLiteral("insert into LISTLINES (LISTCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                             "LINEQTY) values ('WEEKLY', 25, 'Item Code', 'W1', 'Washer', 'EA', 4)"),
              QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO, CATALOGUESTATUS) values ('CAT1', 7, 'Active')"),
              QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT) "
                             "values (7, 'C-100', 'Brass valve', 'BOX')"),
              QStringLiteral("update SYSTEMMASTER set CANCELCONFIRMATION = 0")});
        // The settings are loaded after the rows, because the last of these changes SYSTEMMASTER.
        core::LoadSystemSettings();
        // Messages left from setting up must not be taken for the form's answer in a test.
        ui::clearShownMessages();
    }

    // Triggers the menu action, then searches the top-level windows for the form, since the action
    // returns no pointer to it. Hidden forms are passed over. The result is null when no visible
    // form is found, so callers assert it before use.
    TfrmTemplates *open()
    {
        core::dmModule()->MainActions->find(QStringLiteral("acLists"))->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmTemplates *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }

    // Sends real key events, so the edit reacts as it does to a user. Selecting everything first
    // makes the text replace the old content: "DAILY" takes the place of "weekly" instead of being
    // appended to it.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    // Runs the event loop for five rounds, at least 50 ms in all, so that events which post
    // further events are handled too. A single processEvents() may return before such a chain is
    // done.
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Writes through the grid's model without opening an editor, and returns false if the model
    // refuses the value. The row is a model row; the tests pass the dataset's recNo() for it, so
    // both must count alike.
    static bool setCell(ui::TGridDBTableView *view, int row, const QString &field, const QVariant &value)
    {
        QAbstractItemModel *m = view->model();
        const bool written = m->setData(m->index(row, columnOf(view, field)), value, Qt::EditRole);
        QCoreApplication::processEvents();
        return written;
    }

    // Reads the detail dataset's current record, so an unsaved line can be checked before anything
    // is committed.
    static QString line(TfrmTemplates *f, const char *field)
    {
        return f->qryDetailEntry_->fieldByName(QLatin1String(field)).asString();
    }

    // The list WEEKLY on its Lines page.
    static void weeklyLines(TfrmTemplates *f)
    {
        // ASSERT_ macros return without a value on failure, so this helper has to stay void.
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("LISTCODE"), QStringLiteral("WEEKLY")));
        f->pcMaster->setCurrentWidget(f->linesPage(0));
        ASSERT_EQ(f->pcMaster->currentWidget(), f->linesPage(0));
    }
};

TEST_F(ListsTest, ANewListStartsForAllWithAddedNumbersAndIsChecked)
{
    TfrmTemplates *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Lists"));
    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    auto *code = f->findChild<QLineEdit *>(QStringLiteral("edtListCode"));
    EXPECT_TRUE(code->hasFocus());
    EXPECT_TRUE(f->rbgListType->buttons().at(0)->isChecked());
    EXPECT_TRUE(f->rbgDeliverTo->buttons().at(0)->isChecked());
    auto *party = f->findChild<ui::TButtonEdit *>(QStringLiteral("edtCustSupp"));
    EXPECT_FALSE(party->isEnabled());

    // Linked to a supplier: the supplier lookup; another link clears it.
    f->rbgListType->buttons().at(2)->click();
    EXPECT_TRUE(party->isEnabled());
    EXPECT_EQ(party->tag(), 1001);
    // The name is set on the field directly, without the lookup. It only has to be non-null, so
    // that the next click can be seen to clear it.
    f->qryMasterEntry_->fieldByName(QStringLiteral("LISTLINKEDNAME")).setValue(QStringLiteral("ACME"));
    f->rbgListType->buttons().at(1)->click();
    EXPECT_EQ(party->tag(), 1015);
    EXPECT_TRUE(f->qryMasterEntry_->fieldByName(QStringLiteral("LISTLINKEDNAME")).isNull());

    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a List Code"));
    // Typed in lower case on purpose: it must still count as a duplicate of WEEKLY.
    type(code, QStringLiteral("weekly"));
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate List Codes are not allowed"));
    // A refused save keeps the new record open, so the corrected code below goes into the same
    // record.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    type(code, QStringLiteral("DAILY"));
    QTest::keyClick(f, Qt::Key_F6);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << lastMessageText().toStdString();
    // Customer comes from the last radio button clicked, while Added was never set here and is the
    // form's default. A null in either column would make the whole joined text null and fail the
    // comparison.
    EXPECT_EQ(committed(QStringLiteral("select LISTLINKEDTO || '|' || LINENUMBERING from LISTMASTER where LISTCODE = 'DAILY'"))
                  .toString(),
              QStringLiteral("Customer|Added"));
    EXPECT_FALSE(code->isEnabled());
    f->close();
}

TEST_F(ListsTest, LinesAreNumberedCheckedAndClearedOnAnotherType)
{
    TfrmTemplates *f = open();
    ASSERT_TRUE(f);
    weeklyLines(f);
    EXPECT_EQ(f->findChild<QGroupBox *>(QStringLiteral("gbLines"))->title(), QStringLiteral("List Code: WEEKLY"));
    ui::TGridDBTableView *grid = f->DBEntryView;
    // No groups and no feature groups: no Group column.
    EXPECT_FALSE(grid->columnByFieldName(QStringLiteral("LISTGROUP"))->isVisible());

    QTest::keyClick(f, Qt::Key_F5);
    ASSERT_EQ(f->qryDetailEntry_->state(), db::DataSetState::Insert);
    const int row = f->qryDetailEntry_->recNo();
    EXPECT_EQ(line(f, "LINENUMBER"), QStringLiteral("35"));
    EXPECT_EQ(line(f, "CODETYPE"), QStringLiteral("Item Code"));
    EXPECT_EQ(f->qryDetailEntry_->fieldByName(QStringLiteral("LINEQTY")).asDouble(), 1.0);

    struct Refusal {
        const char *type;
        const char *code;
        const char *message;
    };
    const Refusal refusals[] = {
        {"Labour Code", "zz", "Sorry - This Labour Code does not exist"},
        {"Kitset Code", "OLDKIT", "This Code has not been defined as a Kitset or is InActive"},
        {"Item Code", "nope", "Sorry - This Item Code does not exist"},
    };
    const int codeColumn = columnOf(grid, QStringLiteral("LINECODE"));
    // The type is set before the code, because the code is checked against the master of the
    // line's current type. Escape then drops any text still in the cell's editor before the next
    // case changes the type of the same unsaved line.
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.message);
        ui::clearShownMessages();
        ASSERT_TRUE(setCell(grid, row, QStringLiteral("CODETYPE"), QLatin1String(r.type)));
        typeIntoCell(grid, row, codeColumn, QLatin1String(r.code));
        settle();
        EXPECT_EQ(lastMessageText(), QLatin1String(r.message));
        EXPECT_TRUE(line(f, "LINECODE").isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle();
    }
    // Drops the unsaved line before moving to the saved one, so the count further down still finds
    // one line.
    f->qryDetailEntry_->cancel();

    // A saved line given another type loses its code, description, unit
    // and quantity.
    ASSERT_TRUE(f->qryDetailEntry_->locate(QStringLiteral("LINENUMBER"), 25));
    ASSERT_TRUE(setCell(grid, f->qryDetailEntry_->recNo(), QStringLiteral("CODETYPE"), QStringLiteral("Descriptor Code")));
    EXPECT_EQ(f->qryDetailEntry_->state(), db::DataSetState::Edit);
    for (const char *field : {"LINECODE", "LINEDESCRIPTION", "LINEUNIT", "LINEQTY"})
        EXPECT_TRUE(line(f, field).isEmpty()) << field;
    QTest::keyClick(f, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Line Code"));
    f->qryDetailEntry_->cancel();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from LISTLINES")).toInt(), 1);

    // With a group the column shows.
    rows({QStringLiteral("insert into LISTGROUPS (LISTCODE, LISTGROUP) values ('WEEKLY', 'Fruit')")});
    // The group was inserted behind the form's back, so the page is left and entered again to make
    // it look anew whether the column applies.
    f->pcMaster->setCurrentWidget(f->tsList);
    f->pcMaster->setCurrentWidget(f->linesPage(0));
    EXPECT_TRUE(grid->columnByFieldName(QStringLiteral("LISTGROUP"))->isVisible());

    // Deleting the list deletes its lines and groups.
    f->pcMaster->setCurrentWidget(f->tsList);
    // F8 acts on the page shown, which is why the list page is chosen first; on the lines page the
    // list itself would not be the target.
    QTest::keyClick(f, Qt::Key_F8);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from LISTMASTER where LISTCODE = 'WEEKLY'")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from LISTLINES")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from LISTGROUPS")).toInt(), 0);
    f->close();
}

TEST_F(ListsTest, ACatalogueLineIsPickedFromItsCatalogue)
{
    TfrmTemplates *f = open();
    ASSERT_TRUE(f);
    weeklyLines(f);
    ui::TGridDBTableView *grid = f->DBEntryView;
    QTest::keyClick(f, Qt::Key_F5);
    const int row = f->qryDetailEntry_->recNo();
    ASSERT_TRUE(setCell(grid, row, QStringLiteral("CODETYPE"), QStringLiteral("Catalogue Code")));

    // The only catalogue is taken without asking; its lines are offered.
    pickRowHolding(QStringLiteral("C-100"));
    const QModelIndex at = grid->model()->index(row, columnOf(grid, QStringLiteral("LINECODE")));
    grid->setFocus();
    grid->setCurrentIndex(at);
    grid->edit(at);
    // The button belongs to the cell's editor, which exists only while the cell is being edited,
    // so edit() has to come first.
    auto *editor = qobject_cast<ui::TButtonEdit *>(grid->indexWidget(at));
    ASSERT_NE(editor, nullptr);
    editor->clickButton(0);
    settle();
    EXPECT_TRUE(pickedListTitle.startsWith(QStringLiteral("Select a Catalogue Item"))) << pickedListTitle.toStdString();
    // The pick list took the activation, and the keys sent below need the form active again.
    activate(f);
    EXPECT_EQ(line(f, "LINKEDCATALOGUENAME"), QStringLiteral("CAT1"));
    EXPECT_EQ(line(f, "LINECODE"), QStringLiteral("C-100"));
    EXPECT_EQ(line(f, "LINEDESCRIPTION"), QStringLiteral("Brass valve"));
    EXPECT_EQ(line(f, "LINEUNIT"), QStringLiteral("BOX"));
    // Return finishes a cell still being edited before F6 saves. Nothing may have the focus by
    // now, hence the check for null.
    if (QWidget *w = QApplication::focusWidget())
        QTest::keyClick(w, Qt::Key_Return);
    settle();
    QTest::keyClick(f, Qt::Key_F6);
    // The code type singles out the new line, as the seeded one is an Item Code.
    EXPECT_EQ(committed(QStringLiteral("select LINKEDCATALOGUENAME || '|' || LINECODE || '|' || LINEUNIT from LISTLINES "
                                       "where CODETYPE = 'Catalogue Code'"))
                  .toString(),
              QStringLiteral("CAT1|C-100|BOX"));
    f->close();
}

} // namespace
