// The lookup editors as a user meets them on a screen that only declares
// its lookup fields: F3 opens the pick list seeded with what was typed, the
// choice fills the field, an unknown code is refused with its message and
// a known one takes its stored form, the type-ahead list offers the codes
// that start with what was typed, dependent fields take their parent from
// their neighbour, and the second buttons open the maintenance screen or
// read a bar code.
#include "lookuptest.h"
#include "core/workstation.h"

#include "common/commonsettings.h"
#include "common/frmqrylookup.h"
#include "common/lookupeditors.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"

#include <QCompleter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QInputDialog>
#include <QVBoxLayout>

namespace {

using lookuptest::onNextModal;

// A screen of lines: a grid and an entry grid over the same dataset, and a
// few button edits, every lookup field declared by its editor and number.
class TfrmTestLines : public QWidget {
public:
    TfrmTestLines()
    {
        setObjectName(QStringLiteral("frmTestLines"));
        setWindowTitle(QStringLiteral("Test Lines"));
        core::TdmModule *dm = core::dmModule();
        qryLines_ = new db::SqlDataSet(dm->IBDatabase, this);
        qryLines_->setObjectName(QStringLiteral("qryLines_"));
        qryLines_->setTransaction(dm->ReadTransaction);
        qryLines_->setUpdateTransaction(dm->WriteTransaction);
        qryLines_->setUpdateTable(QStringLiteral("TESTLINES"));
        qryLines_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        qryLines_->description = QStringLiteral("GoFirst");
        qryLines_->setSelectSql(QStringLiteral("select * from TESTLINES order by SYSUNIQUEID"));

        auto *layout = new QVBoxLayout(this);
        LinesGrid = new ui::TGrid(QStringLiteral("LinesGrid"), this);
        LinesView = LinesGrid->addTableView(QStringLiteral("LinesView"));
        const ui::EditorProperties lookup = core::RepositoryEditor(core::kGridOneButtonLookup);
        auto column = [&](const char *field, int tag, const ui::EditorProperties &p) {
            ui::TGridColumn *c = LinesView->addColumn(QString::fromLatin1(field), QString::fromLatin1(field), 90, tag);
            c->properties = p;
        };
        column("SUPPLIER", 1001, lookup);
        column("WAREHOUSECODE", 1059, lookup);
        column("LOCATIONCODE", 1003, lookup);
        column("ITEMCODE", 1004, lookup);
        column("BATCHNO", 1011, lookup);
        column("UNIT", 3000, core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS;qryLines_;ITEMCODE")));
        column("ANYUNIT", 3000,
               core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS;qryLines_;ITEMCODE;NOVAL")));
        column("SQLTEXT", 1153, lookup);
        column("COLOUR", 1012, lookup);
        LinesView->setDataSet(qryLines_);
        layout->addWidget(LinesGrid);

        EntryGrid = new ui::TDBVerticalGrid(QStringLiteral("EntryGrid"), this);
        EntryGrid->addRow(QStringLiteral("SUPPLIER"), QStringLiteral("Supplier"), 1001)->properties = lookup;
        EntryGrid->setDataSet(qryLines_);
        layout->addWidget(EntryGrid);

        auto edit = [&](const char *name, const QString &item, int tag) {
            auto *e = new ui::TButtonEdit(this);
            e->setObjectName(QString::fromLatin1(name));
            e->setRepositoryItem(item);
            e->setTag(tag);
            layout->addWidget(e);
            return e;
        };
        edtSupplier = edit("edtSupplier", core::kEditTwoButtonLookup, 1001);
        edtWarehouse = edit("edtWarehouse", core::kEditOneButtonLookup, 1059);
        edtWarehouse->setDataBinding(qryLines_, QStringLiteral("WAREHOUSECODE"));
        edtLocation = edit("edtLocation", core::kEditOneButtonLookup, 1003);
        edtLocation->setDataBinding(qryLines_, QStringLiteral("LOCATIONCODE"));
        edtScan = edit("edtScan", core::kEditLookupAndScan, 1063);
        edtOther = new QLineEdit(this);
        edtOther->setObjectName(QStringLiteral("edtOther"));
        layout->addWidget(edtOther);
        qryLines_->open();
        resize(800, 600);
    }

    db::SqlDataSet *qryLines_ = nullptr;
    ui::TGrid *LinesGrid = nullptr;
    ui::TGridDBTableView *LinesView = nullptr;
    ui::TDBVerticalGrid *EntryGrid = nullptr;
    ui::TButtonEdit *edtSupplier = nullptr;
    ui::TButtonEdit *edtWarehouse = nullptr;
    ui::TButtonEdit *edtLocation = nullptr;
    ui::TButtonEdit *edtScan = nullptr;
    QLineEdit *edtOther = nullptr;
};

class LookupEditorsTest : public lookuptest::LookupTest {
protected:
    QStringList fixtureRows() const override
    {
        return {
            QStringLiteral("CREATE TABLE TESTLINES (SYSUNIQUEID BIGINT NOT NULL PRIMARY KEY, SUPPLIER VARCHAR(50), "
                           "WAREHOUSECODE VARCHAR(20), LOCATIONCODE VARCHAR(20), ITEMCODE VARCHAR(50), "
                           "BATCHNO VARCHAR(50), UNIT VARCHAR(50), ANYUNIT VARCHAR(50), SQLTEXT VARCHAR(200), COLOUR VARCHAR(50))"),
            QStringLiteral("insert into TESTLINES (SYSUNIQUEID, ITEMCODE, SQLTEXT) values (1, 'BOLT', 'select * from ITEMMASTER')"),
            QStringLiteral("insert into TESTLINES (SYSUNIQUEID, WAREHOUSECODE, LOCATIONCODE) values (2, 'W1', 'A1')"),
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('ACME')"),
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('ACORN')"),
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('BETA')"),
            QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE) values ('W1')"),
            QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE) values ('W2')"),
            QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'A1')"),
            QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W1', 'A2')"),
            QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('W2', 'B1')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE) values ('BOLT')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE) values ('NUT')"),
            QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('BOLT', 'B-1')"),
            QStringLiteral("insert into ITEMBATCHES (ITEMCODE, BATCHNO) values ('NUT', 'N-1')"),
            QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT) values ('BOLT', 'Box')"),
            QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT) values ('NUT', 'Bag')"),
            QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURBARCODE) values ('FIT', '9400')"),
            QStringLiteral("insert into ITEMCOLOURS (ITEMCODE, COLOURCODE) values ('BOLT', 'Red')"),
            QStringLiteral("insert into PACKINGCONTAINERS (CONTAINERID, CONTAINERSTATUS, CONTAINERSTYLE) "
                           "values ('C-7', 'Open', 'Container Contents')"),
        };
    }

    void SetUp() override
    {
        LookupTest::SetUp();
        form = new TfrmTestLines;
        common::PrepareScreen(form);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    void TearDown() override
    {
        delete form;
        LookupTest::TearDown();
    }

    // The grid's cell of that field in that row, as the user focuses it.
    QModelIndex focusCell(int row, const char *field)
    {
        ui::TGridColumn *c = form->LinesView->columnByFieldName(QString::fromLatin1(field));
        const QModelIndex index = form->LinesView->dataModel()->index(row, int(form->LinesView->columns().indexOf(c)));
        form->LinesView->setFocus();
        form->LinesView->setCurrentIndex(index);
        return index;
    }

    // The cell's editor, opened as a user opens it.
    ui::TButtonEdit *editCell(int row, const char *field)
    {
        const QModelIndex index = focusCell(row, field);
        form->LinesView->edit(index);
        auto *edit = qobject_cast<ui::TButtonEdit *>(form->LinesView->indexWidget(index));
        if (edit)
            edit->setFocus();
        return edit;
    }

    QString value(const char *field) { return form->qryLines_->fieldByName(QString::fromLatin1(field)).asString(); }

    // The queued steps of a grid's editing (Enter commits on the next turn
    // of the event loop, a refusal speaks on the one after).
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // The user moves to an editor of the form (the window active again
    // after a dialog).
    void focus(QWidget *w)
    {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        w->setFocus();
        QCoreApplication::processEvents();
    }

    static QStringList listed(const char *field)
    {
        common::TfrmqryLookup *f = common::frmqryLookup();
        QStringList values;
        if (!f)
            return values;
        const int at = int(f->DBView->columns().indexOf(f->DBView->columnByFieldName(QString::fromLatin1(field))));
        for (int row = 0; row < f->DBView->dataModel()->rowCount(); ++row)
            values << f->DBView->dataModel()->text(row, at);
        return values;
    }

    static void choose(const char *field, const QString &value)
    {
        common::TfrmqryLookup *f = common::frmqryLookup();
        ASSERT_TRUE(f);
        const int row = int(listed(field).indexOf(value));
        ASSERT_GE(row, 0) << value.toStdString();
        f->DBView->setFocusedRow(row);
        f->btnClose->click();
    }

    TfrmTestLines *form = nullptr;
};

TEST_F(LookupEditorsTest, F3OpensThePickListSeededWithTheTypedTextAndTheChoiceFillsTheField)
{
    ui::TButtonEdit *edit = editCell(0, "SUPPLIER");
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, QStringLiteral("AC"));
    bool shown = false;
    onNextModal([&](QWidget *) {
        shown = true;
        common::TfrmqryLookup *f = common::frmqryLookup();
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Select a Supplier"));
        EXPECT_EQ(f->GridSearch->text(), QStringLiteral("AC"));
        EXPECT_EQ(listed("SUPPLIER"), (QStringList{QStringLiteral("ACME"), QStringLiteral("ACORN")}));
        choose("SUPPLIER", QStringLiteral("ACORN"));
    });
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_TRUE(shown);
    // The choice is in the field, the record in edit, the cell still editing it.
    EXPECT_EQ(value("SUPPLIER"), QStringLiteral("ACORN"));
    EXPECT_EQ(form->qryLines_->state(), db::DataSetState::Edit);
    EXPECT_EQ(edit->text(), QStringLiteral("ACORN"));
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_TRUE(messageTexts().isEmpty());
    form->qryLines_->post();
    EXPECT_EQ(rows(QStringLiteral("select SUPPLIER from TESTLINES where SYSUNIQUEID = 1")),
              QStringList{QStringLiteral("ACORN")});

    // F3 on a cell that is not being edited opens its editor and the list,
    // which starts from the cell's text.
    focusCell(0, "SUPPLIER");
    onNextModal([&](QWidget *) {
        EXPECT_EQ(listed("SUPPLIER"), QStringList{QStringLiteral("ACORN")});
        QTest::keyClick(common::frmqryLookup()->GridSearch, Qt::Key_C, Qt::ControlModifier);
        choose("SUPPLIER", QStringLiteral("BETA"));
    });
    QTest::keyClick(form->LinesView, Qt::Key_F3);
    EXPECT_EQ(value("SUPPLIER"), QStringLiteral("BETA"));
}

TEST_F(LookupEditorsTest, ATypedCodeIsCheckedAndTakesItsStoredForm)
{
    ui::TButtonEdit *edit = editCell(0, "SUPPLIER");
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, QStringLiteral("nosuch"));
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry - This Supplier does not exist")});
    EXPECT_TRUE(value("SUPPLIER").isEmpty());
    // The cell is edited again with the refused text selected.
    auto *again = qobject_cast<ui::TButtonEdit *>(form->LinesView->indexWidget(form->LinesView->currentIndex()));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->selectedText(), QStringLiteral("nosuch"));
    QTest::keyClicks(again, QStringLiteral("acme"));
    QTest::keyClick(again, Qt::Key_Return);
    settle();
    EXPECT_EQ(value("SUPPLIER"), QStringLiteral("ACME"));
    EXPECT_EQ(messageTexts().size(), 1);

    // On a form: refused and cleared; a known code in its stored form.
    ui::clearShownMessages();
    focus(form->edtSupplier);
    QTest::keyClicks(form->edtSupplier, QStringLiteral("nosuch"));
    focus(form->edtOther);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry - This Supplier does not exist")});
    EXPECT_TRUE(form->edtSupplier->text().isEmpty());
    EXPECT_TRUE(form->edtSupplier->hasFocus());
    QTest::keyClicks(form->edtSupplier, QStringLiteral("beta"));
    focus(form->edtOther);
    EXPECT_EQ(form->edtSupplier->text(), QStringLiteral("BETA"));
    EXPECT_EQ(messageTexts().size(), 1);
}

TEST_F(LookupEditorsTest, TypeAheadOffersTheCodesThatStartWithWhatWasTyped)
{
    common::commonSettings().UseEditLookupItems = true;
    ui::TButtonEdit *edit = editCell(0, "SUPPLIER");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->lookupItems(), (QStringList{QStringLiteral("ACME"), QStringLiteral("ACORN"), QStringLiteral("BETA")}));
    QTest::keyClicks(edit, QStringLiteral("ac"));
    ASSERT_TRUE(edit->completer());
    QStringList offered;
    for (int i = 0; edit->completer()->setCurrentRow(i); ++i)
        offered << edit->completer()->currentCompletion();
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ACME"), QStringLiteral("ACORN")}));

    // With the list on, the search starts with the text before the cursor.
    edit->setCursorPosition(1);
    onNextModal([&](QWidget *) {
        EXPECT_EQ(common::frmqryLookup()->GridSearch->text(), QStringLiteral("a"));
        common::frmqryLookup()->btnCancel->click();
    });
    QTest::keyClick(edit, Qt::Key_F3);

    // The list of a number is filled once; a form editor has it too.
    QTest::keyClick(edit, Qt::Key_Escape);
    settle();
    const int before = int(sent.size());
    focus(form->edtSupplier);
    EXPECT_EQ(form->edtSupplier->lookupItems().size(), 3);
    EXPECT_EQ(int(sent.size()), before);
}

// The computer browser asks for a name (this workstation's offered) and
// puts it where its editor is: a grid cell's field, a bound field, a text.
TEST_F(LookupEditorsTest, TheComputerBrowserWritesTheNameWhereItsEditorIs)
{
    const auto answer = [](const QString &name) {
        onNextModal([name](QWidget *dialog) {
            auto *prompt = qobject_cast<QInputDialog *>(dialog);
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Browse for Computer"));
            EXPECT_EQ(prompt->textValue(), core::GetWorkstationName(false));
            prompt->setTextValue(name);
            prompt->accept();
        });
    };
    form->LinesView->columnByFieldName(QStringLiteral("COLOUR"))->properties =
        core::RepositoryEditor(core::kComputerBrowser);
    ui::TButtonEdit *cell = editCell(0, "COLOUR");
    ASSERT_TRUE(cell);
    answer(QStringLiteral("WS-07"));
    cell->clickButton(0);
    EXPECT_EQ(value("COLOUR"), QStringLiteral("WS-07"));
    EXPECT_TRUE(form->qryLines_->isEditing());
    form->qryLines_->cancel();

    const auto editor = [&](const char *field) {
        auto *e = new ui::TButtonEdit(form);
        e->setRepositoryItem(core::kComputerBrowser);
        if (field)
            e->setDataBinding(form->qryLines_, QString::fromLatin1(field));
        return e;
    };
    ui::TButtonEdit *bound = editor("SUPPLIER");
    answer(QStringLiteral("WS-08"));
    bound->clickButton(0);
    EXPECT_EQ(value("SUPPLIER"), QStringLiteral("WS-08"));
    form->qryLines_->cancel();

    ui::TButtonEdit *unassigned = editor("NOSUCHFIELD");
    answer(QStringLiteral("WS-09"));
    unassigned->clickButton(0);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Field is not Assigned!")});
    EXPECT_FALSE(form->qryLines_->isEditing());
    ui::clearShownMessages();

    ui::TButtonEdit *plain = editor(nullptr);
    answer(QStringLiteral("WS-10"));
    plain->clickButton(0);
    EXPECT_EQ(plain->text(), QStringLiteral("WS-10"));
    // Cancelled: nothing changes.
    onNextModal([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    plain->clickButton(0);
    EXPECT_EQ(plain->text(), QStringLiteral("WS-10"));
}

TEST_F(LookupEditorsTest, DependentFieldsTakeTheirParentFromTheirNeighbour)
{
    // A location without a warehouse: any location, and its warehouse comes too.
    ui::TButtonEdit *edit = editCell(0, "LOCATIONCODE");
    ASSERT_TRUE(edit);
    onNextModal([&](QWidget *) {
        EXPECT_EQ(listed("LOCATIONCODE"), (QStringList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1")}));
        choose("LOCATIONCODE", QStringLiteral("B1"));
    });
    edit->clickButton(0);
    EXPECT_EQ(value("LOCATIONCODE"), QStringLiteral("B1"));
    EXPECT_EQ(value("WAREHOUSECODE"), QStringLiteral("W2"));
    form->qryLines_->post();

    // With a warehouse: that warehouse's locations only; a typed location
    // of another warehouse is refused.
    form->qryLines_->moveTo(1);
    edit = editCell(1, "LOCATIONCODE");
    edit->clear();
    onNextModal([&](QWidget *) {
        EXPECT_EQ(listed("LOCATIONCODE"), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
        choose("LOCATIONCODE", QStringLiteral("A2"));
    });
    edit->clickButton(0);
    EXPECT_EQ(value("LOCATIONCODE"), QStringLiteral("A2"));
    form->qryLines_->post();
    edit = editCell(1, "LOCATIONCODE");
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("B1"));
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry - This location does not exist")});
    QTest::keyClick(form->LinesView->indexWidget(form->LinesView->currentIndex()), Qt::Key_Escape);

    // A new warehouse clears the location of a record not in edit.
    form->qryLines_->cancel();
    edit = editCell(1, "WAREHOUSECODE");
    ASSERT_TRUE(edit);
    edit->clear();
    onNextModal([&](QWidget *) { choose("WAREHOUSECODE", QStringLiteral("W2")); });
    edit->clickButton(0);
    EXPECT_EQ(value("WAREHOUSECODE"), QStringLiteral("W2"));
    EXPECT_TRUE(value("LOCATIONCODE").isEmpty());
    form->qryLines_->cancel();

    // A batch of the line's item; a unit through the named parameter source.
    form->qryLines_->moveTo(0);
    edit = editCell(0, "BATCHNO");
    onNextModal([&](QWidget *) {
        EXPECT_EQ(listed("BATCHNO"), QStringList{QStringLiteral("B-1")});
        choose("BATCHNO", QStringLiteral("B-1"));
    });
    edit->clickButton(0);
    EXPECT_EQ(value("BATCHNO"), QStringLiteral("B-1"));
    edit = editCell(0, "UNIT");
    onNextModal([&](QWidget *) {
        EXPECT_EQ(listed("TOUNIT"), QStringList{QStringLiteral("Box")});
        choose("TOUNIT", QStringLiteral("Box"));
    });
    edit->clickButton(0);
    EXPECT_EQ(value("UNIT"), QStringLiteral("Box"));
    // "NOVAL": any typed value is taken.
    edit = editCell(0, "ANYUNIT");
    QTest::keyClicks(edit, QStringLiteral("Crate"));
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
    EXPECT_EQ(value("ANYUNIT"), QStringLiteral("Crate"));
    EXPECT_EQ(messageTexts().size(), 1);
}

TEST_F(LookupEditorsTest, FormEditorsAndTheirSecondButtons)
{
    // A data-bound location next to its data-bound warehouse.
    form->qryLines_->moveTo(1);
    ASSERT_EQ(form->edtWarehouse->text(), QStringLiteral("W1"));
    ASSERT_EQ(form->edtLocation->text(), QStringLiteral("A1"));
    onNextModal([&](QWidget *) {
        EXPECT_EQ(listed("LOCATIONCODE"), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
        choose("LOCATIONCODE", QStringLiteral("A2"));
    });
    focus(form->edtLocation);
    form->edtLocation->clear();
    QTest::keyClick(form->edtLocation, Qt::Key_F3);
    EXPECT_EQ(value("LOCATIONCODE"), QStringLiteral("A2"));
    EXPECT_EQ(form->edtLocation->text(), QStringLiteral("A2"));
    form->qryLines_->cancel();

    // A plain edit gets the choice as its text; the search starts with it.
    form->edtSupplier->setText(QStringLiteral("BE"));
    onNextModal([&](QWidget *) {
        EXPECT_EQ(listed("SUPPLIER"), QStringList{QStringLiteral("BETA")});
        choose("SUPPLIER", QStringLiteral("BETA"));
    });
    form->edtSupplier->clickButton(0);
    EXPECT_EQ(form->edtSupplier->text(), QStringLiteral("BETA"));

    // An apostrophe typed into a supplier becomes a backquote.
    form->edtSupplier->clear();
    focus(form->edtSupplier);
    QTest::keyClicks(form->edtSupplier, QStringLiteral("O'"));
    EXPECT_EQ(form->edtSupplier->text(), QStringLiteral("O`"));
    form->edtSupplier->clear();

    // The second button opens the screen that keeps suppliers.
    form->edtSupplier->clickButton(1);
    core::TfrmPlaceholder *suppliers = core::FindPlaceholder(QStringLiteral("ShowSupplierMaster"));
    EXPECT_TRUE(suppliers);
    delete suppliers;
    EXPECT_FALSE(core::run().LookupReturnPending);

    // The scanning editor reads a labour code from its bar code.
    onNextModal([](QWidget *prompt) {
        EXPECT_EQ(prompt->windowTitle(), QStringLiteral("Bar Code"));
        EXPECT_EQ(prompt->findChild<QLabel *>(QStringLiteral("lblPrompt"))->text(),
                  QStringLiteral("Please Scan Bar Code"));
        auto *edit = prompt->findChild<QLineEdit *>(QStringLiteral("edtBarcode"));
        QTest::keyClicks(edit, QStringLiteral("9400"));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    form->edtScan->clickButton(1);
    EXPECT_EQ(form->edtScan->text(), QStringLiteral("FIT"));

    // A form editor in a grid, or a grid editor on a form, only says so.
    ui::clearShownMessages();
    auto *misplaced = new ui::TButtonEdit(form);
    misplaced->setRepositoryItem(core::kGridOneButtonLookup);
    misplaced->setTag(1001);
    misplaced->clickButton(0);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("This repositry is only for grid columns")});
    // Lookup 0 tells the user no lookup is assigned.
    ui::clearShownMessages();
    misplaced->setRepositoryItem(core::kEditOneButtonLookup);
    misplaced->setTag(0);
    misplaced->clickButton(0);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No lookup assigned to this field")});
}

TEST_F(LookupEditorsTest, AStatementFieldAndAContainerColumn)
{
    // The statement starts from the field's text; an erased one is an empty field.
    ui::TButtonEdit *edit = editCell(0, "SQLTEXT");
    ASSERT_TRUE(edit);
    onNextModal([&](QWidget *dialog) {
        auto *memo = dialog->findChild<QPlainTextEdit *>(QStringLiteral("memSQL"));
        ASSERT_TRUE(memo);
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("select * from ITEMMASTER"));
        memo->clear();
        dialog->findChild<QPushButton *>(QStringLiteral("btnRun"))->click();
    });
    edit->clickButton(0);
    EXPECT_TRUE(value("SQLTEXT").isEmpty());
    EXPECT_FALSE(form->qryLines_->fieldByName(QStringLiteral("SQLTEXT")).isNull());
    form->qryLines_->cancel();

    // While the colour holds containers, a colour column picks containers.
    common::commonSettings().ContainerTrackingStyle = QStringLiteral("Use Colour for Tracking");
    edit = editCell(0, "COLOUR");
    onNextModal([&](QWidget *) {
        EXPECT_EQ(common::frmqryLookup()->windowTitle(), QStringLiteral("Select a Container"));
        choose("CONTAINERID", QStringLiteral("C-7"));
    });
    edit->clickButton(0);
    EXPECT_EQ(value("COLOUR"), QStringLiteral("C-7"));
}

TEST_F(LookupEditorsTest, VerticalGridRowsUseTheSameEditors)
{
    const QModelIndex index = form->EntryGrid->model()->index(0, 0);
    form->EntryGrid->setFocus();
    form->EntryGrid->setCurrentIndex(index);
    onNextModal([&](QWidget *) { choose("SUPPLIER", QStringLiteral("ACME")); });
    QTest::keyClick(form->EntryGrid, Qt::Key_F3);
    EXPECT_EQ(value("SUPPLIER"), QStringLiteral("ACME"));
}

} // namespace
