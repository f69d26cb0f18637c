// The user-defined tables screen: the name rule as typed, rows saved with
// their defaults and statements, a table made, exported and imported, a
// damaged or hostile file refused, and an edit view generated.
#include "setuptest.h"

#include "core/schemaqueries.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "platform/db/verstream.h"
#include "platform/ui/actions.h"
#include "setup/customisation/frmuserdeftables.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

using setup::TfrmUserDefTables;

// Drives the user-defined tables screen as a user would, by typing into its boxes and grid cells
// and clicking its buttons, and then checks the database schema, the stored rows and the messages
// shown. The fixture opens a new screen for each test, and its helpers cover the steps that recur:
// adding a definition row, creating a table from the rows and answering one question. Most tests
// need that order, rows first and then the table, because the definitions become the table's
// columns. Files for export and import live in a temporary folder.
class UserDefTablesScreen : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        form = new TfrmUserDefTables;
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a
        // screen that did not come up.
        ASSERT_TRUE(activate(form));
    }
    void TearDown() override
    {
        // The screen is deleted before the base fixture is torn down, so it does not outlive what
        // that provides. If it was deleted earlier, the QPointer is null and the delete does
        // nothing.
        delete form.data();
        SetupTest::TearDown();
    }

    void answer(const QString &text, int result)
    {
        // Only the question with exactly this text gets the chosen result; other messages get
        // their default button. Text and result are captured by value, since the answerer is
        // called after this method has returned.
        ui::setMessageAnswerer([text, result](const ui::MessageRequest &r) {
            return r.text == text ? result : ui::modalResultOf(r.defaultButton);
        });
    }

    // A new row with its name typed into the "Name" cell, then saved.
    void addRow(const QString &typed)
    {
        form->acAdd->execute();
        // The new row is the current one, so its record number is also its row in the grid.
        typeIntoCell(form->FieldDefView, form->tblFieldDef_->recNo(), 0, typed);
        form->acSave->execute();
        QCoreApplication::processEvents();
    }

    // Creates a table from the rows defined so far. The name goes in key by key, so the box's rule
    // for names applies, and without the prefix: "JOBS" becomes TVNDEF_JOBS.
    void createTable(const QString &name)
    {
        form->edtTableName->setFocus();
        QTest::keyClicks(form->edtTableName, name);
        form->btnCreateTable->click();
        QCoreApplication::processEvents();
    }

    QString lastMessage() const
    {
        const QStringList texts = messageTexts();
        // Asking an empty list for its last entry is not allowed in Qt, hence the test.
        return texts.isEmpty() ? QString() : texts.last();
    }

    // A QPointer turns null by itself if the screen is destroyed before TearDown.
    QPointer<TfrmUserDefTables> form;
    QTemporaryDir dir;
};

TEST_F(UserDefTablesScreen, TheNameRuleHoldsAsTheNameIsTyped)
{
    form->edtTableName->setFocus();
    QTest::keyClicks(form->edtTableName, QStringLiteral("1"));
    // A name cannot begin with a digit, so the box stays empty.
    EXPECT_EQ(form->edtTableName->text(), QString());
    QTest::keyClicks(form->edtTableName, QStringLiteral("a-"));
    // The letter is put in upper case and the hyphen refused.
    EXPECT_EQ(form->edtTableName->text(), QStringLiteral("A"));
    // The label shows what the box holds, the refused "-" gone from both.
    EXPECT_EQ(form->lblActualTableName->text(), QStringLiteral("TVNDEF_A"));
    // The digit is accepted this time because it follows a letter; the text grows from "A" to
    // "AB2".
    QTest::keyClicks(form->edtTableName, QStringLiteral("b2"));
    EXPECT_EQ(form->lblActualTableName->text(), QStringLiteral("TVNDEF_AB2"));
    // In a row's "Name" cell too.
    form->acAdd->execute();
    const QModelIndex cell = form->FieldDefView->model()->index(form->tblFieldDef_->recNo(), 0);
    form->FieldDefView->setFocus();
    form->FieldDefView->setCurrentIndex(cell);
    form->FieldDefView->edit(cell);
    // indexWidget gives the editor that the edit call has just opened on the cell.
    auto *editor = qobject_cast<QLineEdit *>(form->FieldDefView->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("9q-t"));
    // From "9q-t" the leading 9 and the hyphen drop out and the letters are raised, leaving "QT".
    EXPECT_EQ(editor->text(), QStringLiteral("QT"));
    form->acCancel->execute();
}

TEST_F(UserDefTablesScreen, RowsBecomeColumnsOfTheNewTableAndChangeThem)
{
    // Blank name: refused, the row stays.
    form->acAdd->execute();
    form->acSave->execute();
    EXPECT_EQ(lastMessage(), QStringLiteral("Please enter a Name"));
    EXPECT_TRUE(form->tblFieldDef_->isEditing());
    // The refused row is still in edit and has to be discarded before addRow starts another.
    form->acCancel->execute();
    addRow(QStringLiteral("NOTES"));
    ASSERT_EQ(form->tblFieldDef_->recordCount(), 1);
    // Only the name was typed, so VARCHAR and 20 are the defaults of a new row.
    EXPECT_EQ(form->tblFieldDef_->valueAt(0, QStringLiteral("FieldType")).toString(), QStringLiteral("VARCHAR"));
    EXPECT_EQ(form->tblFieldDef_->valueAt(0, QStringLiteral("FieldSize")).toInt(), 20);

    createTable(QStringLiteral("JOBS"));
    // Creating the table also moves the screen to Existing mode with that table chosen, and the
    // one definition is still listed.
    EXPECT_TRUE(form->ExistingMode());
    EXPECT_EQ(form->edtTableNameLU->text(), QStringLiteral("TVNDEF_JOBS"));
    EXPECT_EQ(core::GetFieldSize(QStringLiteral("TVNDEF_JOBS"), QStringLiteral("NOTES")), 20);
    ASSERT_EQ(form->tblFieldDef_->recordCount(), 1);

    // A new row in Existing mode adds its column at once; a size typed into
    // a VARCHAR row alters it.
    addRow(QStringLiteral("REF"));
    EXPECT_TRUE(core::FieldExists(QStringLiteral("TVNDEF_JOBS"), QStringLiteral("REF")));
    {
        // Column 2 of the grid is the size; row 0 is NOTES.
        const QModelIndex size = form->FieldDefView->model()->index(0, 2);
        form->FieldDefView->setFocus();
        form->FieldDefView->setCurrentIndex(size);
        form->FieldDefView->edit(size);
        QWidget *editor = form->FieldDefView->indexWidget(size);
        ASSERT_NE(editor, nullptr);
        // The cell's editor may be a line edit or a widget that contains one, so both are tried.
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line)
            line = editor->findChild<QLineEdit *>();
        ASSERT_NE(line, nullptr);
        // Without the selection the typed digits would be added to the old size of 20 instead of
        // replacing it.
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("45"));
        // Return closes the cell's editor; the Save action below then stores the row and alters
        // the column.
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    form->acSave->execute();
    EXPECT_EQ(core::GetFieldSize(QStringLiteral("TVNDEF_JOBS"), QStringLiteral("NOTES")), 45);
    // The name of an existing column cannot be entered.
    EXPECT_FALSE(form->FieldDefView->model()->flags(form->FieldDefView->model()->index(0, 0)) & Qt::ItemIsEditable);

    // Delete drops the column.
    form->tblFieldDef_->moveTo(1);
    // Row 1 is REF, added after NOTES. The delete acts on the database at once, with no save after
    // it.
    form->acDelete->execute();
    EXPECT_FALSE(core::FieldExists(QStringLiteral("TVNDEF_JOBS"), QStringLiteral("REF")));
}

TEST_F(UserDefTablesScreen, ExportKeepsTheTableNameAndImportMakesTheTableOnce)
{
    addRow(QStringLiteral("NOTES"));
    createTable(QStringLiteral("JOBS"));
    {
        // The answer to the file dialog sits in its own block, so it is gone before the next one
        // is made.
        coretest::FileDialogAnswer choose{dir.filePath(QStringLiteral("other.dat"))};
        form->btnExport->click();
    }
    EXPECT_EQ(lastMessage(), QStringLiteral("Sorry you cannot change the filename it must be the tablename"));
    const QString file = dir.filePath(QStringLiteral("TVNDEF_JOBS.dat"));
    {
        coretest::FileDialogAnswer choose{file};
        form->btnExport->click();
    }
    EXPECT_EQ(lastMessage(), QStringLiteral("User Defined Table saved to file"));
    {
        coretest::FileDialogAnswer choose{file};
        // The file just written names a table that still exists, so the import is refused.
        form->btnImport->click();
    }
    EXPECT_EQ(lastMessage(), QStringLiteral("Sorry the User Defined Table already exists"));

    const QString copy = dir.filePath(QStringLiteral("TVNDEF_COPY.dat"));
    // The copy has the same bytes under another name, so the new table can take the name
    // TVNDEF_COPY only from the file's name.
    ASSERT_TRUE(QFile::copy(file, copy));
    {
        coretest::FileDialogAnswer choose{copy};
        form->btnImport->click();
    }
    EXPECT_TRUE(core::TableExists(QStringLiteral("TVNDEF_COPY")));
    EXPECT_EQ(core::GetFieldSize(QStringLiteral("TVNDEF_COPY"), QStringLiteral("NOTES")), 20);
    // After the import the screen shows the new table as the chosen one.
    EXPECT_EQ(form->edtTableNameLU->text(), QStringLiteral("TVNDEF_COPY"));
}

TEST_F(UserDefTablesScreen, AHostileOrDamagedFileMakesNothing)
{
    db::VerTable t;
    t.fields = {{QStringLiteral("FieldName"), db::vertype::Text, 31}, {QStringLiteral("FieldType"), db::vertype::Text, 31},
                {QStringLiteral("FieldSize"), db::vertype::Integer, 4}, {QStringLiteral("FieldDomain"), db::vertype::Text, 31}};
    // The first definition is valid and the second breaks the name rule. The whole file has to be
    // refused: a table with only the OK column would be wrong too.
    t.records = {{QStringLiteral("OK"), QStringLiteral("INTEGER"), {}, {}},
                 {QStringLiteral("X;DROP"), QStringLiteral("VARCHAR"), 10, {}}};
    const QString hostile = dir.filePath(QStringLiteral("TVNDEF_EVIL.dat"));
    const QString damaged = dir.filePath(QStringLiteral("TVNDEF_BROKEN.dat"));
    // The second file has just four bytes, far too short for a table. The length is given
    // explicitly, so QByteArray does not look for a terminator.
    for (const auto &[path, bytes] : {std::pair{hostile, db::writeVerStream(t)}, std::pair{damaged, QByteArray("Ver\x01", 4)}}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // This row is in place before the imports, so the test can show that a refused file does not
    // replace the user's definitions.
    addRow(QStringLiteral("KEPT"));
    for (const QString &path : {hostile, damaged}) {
        coretest::FileDialogAnswer choose{path};
        form->btnImport->click();
    }
    EXPECT_FALSE(core::TableExists(QStringLiteral("TVNDEF_EVIL")));
    EXPECT_FALSE(core::TableExists(QStringLiteral("TVNDEF_BROKEN")));
    // All messages are searched, as the test does not depend on which import reported this or in
    // which order.
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QStringLiteral("Invalid stream format")));
    // The definitions stay as the user left them.
    ASSERT_EQ(form->tblFieldDef_->recordCount(), 1);
    EXPECT_EQ(form->tblFieldDef_->valueAt(0, QStringLiteral("FieldName")).toString(), QStringLiteral("KEPT"));
}

TEST_F(UserDefTablesScreen, GenerateMakesAnEditViewFromTheCaptionsTyped)
{
    // Without definitions the page cannot be entered.
    form->pcUserDefTables->setCurrentIndex(1);
    // The switch to the second page is turned back, leaving the first page current.
    EXPECT_EQ(form->pcUserDefTables->currentIndex(), 0);
    addRow(QStringLiteral("UNITPRICE"));
    createTable(QStringLiteral("PRICES"));
    form->pcUserDefTables->setCurrentIndex(1);
    ASSERT_EQ(form->pcUserDefTables->currentIndex(), 1);
    EXPECT_FALSE(form->btnImport->isVisible());
    // One caption row for the one column of the table.
    ASSERT_EQ(form->tblDetailCaptions_->recordCount(), 1);
    typeIntoCell(form->DetailCaptionsView, 0, 1, QStringLiteral("Unit Price"));
    form->btnGenerate->click();
    // Name and title are both empty here, and the name is asked for first; the title has its turn
    // once the name is filled in.
    EXPECT_EQ(lastMessage(), QStringLiteral("Please enter a Name for the Edit View"));
    QTest::keyClicks(form->edtEditViewName, QStringLiteral("Prices"));
    form->btnGenerate->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Please enter a Title for the Edit View"));
    QTest::keyClicks(form->edtTitle, QStringLiteral("Prices"));
    // The answer must be in place before the click, since the question comes up while Generate
    // runs. No keeps the new view from being opened.
    answer(QStringLiteral("Would you like to run the Edit View now?"), ui::mrNo);
    form->btnGenerate->click();
    EXPECT_EQ(lastMessage(), QStringLiteral("Would you like to run the Edit View now?"));
    // The caption "Unit Price" becomes the alias "Unit_Price", the space replaced by an
    // underscore. SYSUNIQUEID is selected too, although no caption was typed for it.
    EXPECT_EQ(committed(QStringLiteral("select MASTERSQL from OUTPUTMASTER where OUTPUTNAME='Prices'")).toString(),
              QStringLiteral("Select UNITPRICE as \"Unit_Price\", SYSUNIQUEID from TVNDEF_PRICES"));
    EXPECT_TRUE(committed(QStringLiteral("select 1 from OUTPUTMASTER where OUTPUTNAME='Prices' and DETAILSQL1 is null "
                                         "and OUTPUTTYPE=5 and OUTPUTTYPENAME='Edit View'")).isValid());
}

TEST_F(UserDefTablesScreen, BothNamesOpenTheOneModalScreen)
{
    for (const char *name : {"ShowUserDefinedTables", "ShowUserDefTables"}) {
        bool modal = false;
        // Set up before the open routine is called, because a modal window holds that call until
        // it closes. Closing the window here lets the call return; if no such window came up, the
        // flag would stay false.
        whenModal([&](QWidget *w) {
            modal = qobject_cast<TfrmUserDefTables *>(w) != nullptr;
            w->close();
        });
        core::CallOpenRoutine(QLatin1String(name));
        EXPECT_TRUE(modal) << name;
    }
}

} // namespace
