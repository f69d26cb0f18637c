// The data-entry grid through real scripts on the host: cells set and read
// back by the script, rows added from the form with their new-record
// values, cells typed into with the script's procedures called back, the
// ways the form closes, the read-only grid, and the editors of the column
// types.
#include "scripttest.h"
#include "entrygridcells.h"
#include "core/editrepository.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "scripting/host/dmscripter.h"
#include "scripting/host/frmentrygrid.h"
#include "scripting/scriptingservices.h"
#include "support/testdb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using entrygridcells::focusCell;
using entrygridcells::typeInto;
using scripting::TfrmEntryGrid;

class DataEntryTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Every box is answered: Yes where it asks, OK otherwise.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            return (r.buttons & ui::BtnYes) ? int(ui::mrYes) : int(ui::mrOk);
        });
    }

    // Runs the script; its API_STRING_OUT is what it reports.
    QString run(const QString &text, bool expectSuccess = true)
    {
        ui::clearShownMessages();
        QString status, position;
        const bool ran = scripting::RunGeneralScript(QStringLiteral("Grid"), text, false, status, position);
        EXPECT_EQ(ran, expectSuccess) << messageTexts().join(QLatin1Char('|')).toStdString();
        // The host lets go of the form with the run.
        EXPECT_EQ(scripting::entryGridForm(), nullptr);
        return scripting::scripter().ApiStringOut;
    }

    // Runs Step on the data-entry form once it is up.
    void whenGridShown(std::function<void(TfrmEntryGrid *)> step)
    {
        whenModal([step](QWidget *modal) {
            auto *form = qobject_cast<TfrmEntryGrid *>(modal);
            ASSERT_NE(form, nullptr) << modal->objectName().toStdString();
            step(form);
        });
    }

    static QAbstractItemView *viewOf(TfrmEntryGrid *form) { return form->view(); }
};

TEST_F(DataEntryTest, TheScriptSetsAndReadsCellsOfItsColumns)
{
    // A cell beyond the rows makes the rows up to it; the rows between
    // stay empty; a cell nobody set reads as ''.
    EXPECT_EQ(run(QStringLiteral("begin\n"
                                 "  DataEntryColumnCreate('Code');\n"
                                 "  DataEntryCellValueSet(4, 0, 'x');\n"
                                 "  API_STRING_OUT := IntToStr(DataEntryRecordCount) + '|' + DataEntryCellValueGet(4, 0)"
                                 " + '|' + DataEntryCellValueGet(3, 0) + '|' + DataEntryCellValueGet(9, 0) + '|'"
                                 " + IntToStr(DataEntryColumnCount);\n"
                                 "end.")),
              QStringLiteral("5|x|||1"));

    // Each type of column keeps what the script wrote and gives it back
    // as the script writes that value as text.
    struct Case {
        const char *type, *written, *read;
    } cases[] = {
        {"TEXT", "'A b'", "'A b'"},
        {"DATE", "DateToStr(EncodeDate(2026, 12, 25))", "DateToStr(EncodeDate(2026, 12, 25))"},
        {"CHECKBOX", "'true'", "'True'"},
        {"CHECKBOX", "'0'", "'False'"},
        {"CALC", "FloatToStr(1.5)", "FloatToStr(1.5)"},
        {"CURRENCY", "FloatToStr(12.5)", "FloatToStr(12.5)"},
        {"SPIN", "'12'", "'12'"},
        {"TIME", "TimeToStr(0.5)", "TimeToStr(0.5)"},
        {"LOOKUP", "'C100'", "'C100'"},
    };
    for (const Case &c : cases) {
        const QString result = run(QStringLiteral("begin\n"
                                                  "  DataEntryColumnCreate('Value', 100, '%1');\n"
                                                  "  DataEntryCellValueSet(0, 0, %2);\n"
                                                  "  if DataEntryCellValueGet(0, 0) = %3 then API_STRING_OUT := 'same'\n"
                                                  "  else API_STRING_OUT := DataEntryCellValueGet(0, 0);\n"
                                                  "end.")
                                       .arg(QLatin1String(c.type), QLatin1String(c.written), QLatin1String(c.read)));
        EXPECT_EQ(result, QStringLiteral("same")) << c.type << " " << c.written;
    }

    // A text its column cannot hold stops the script, naming the column;
    // a column that does not exist too.
    run(QStringLiteral("begin\n  DataEntryColumnCreate('Name');\n  DataEntryColumnCreate('When', 90, 'DATE');\n"
                       "  DataEntryCellValueSet(0, 1, 'x');\nend."),
        false);
    ASSERT_FALSE(messageTexts().isEmpty());
    EXPECT_TRUE(messageTexts().last().contains(QStringLiteral("'x' is not a valid date for column 1 (When)")))
        << messageTexts().last().toStdString();
    run(QStringLiteral("begin\n  DataEntryColumnCreate('Name');\n  DataEntryCellValueSet(0, 3, 'x');\nend."), false);
    ASSERT_FALSE(messageTexts().isEmpty());
    EXPECT_TRUE(messageTexts().last().contains(QStringLiteral("List index out of bounds (3)")));
}

TEST_F(DataEntryTest, RowsAddedFromTheFormTakeTheNewRecordValues)
{
    // Add (F5) on a grid whose new-record values are "A,B,C", then OK;
    // then a second grid of the same run, the same rows, with "A" alone.
    // The values go in under the event guard: the cell procedure is not
    // called for them.
    int shown = 0;
    std::function<void(TfrmEntryGrid *)> addThenOK = [&](TfrmEntryGrid *form) {
        ++shown;
        EXPECT_TRUE(form->acAdd->isEnabled());
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form, Qt::Key_F5);
        QCoreApplication::processEvents();
        EXPECT_EQ(viewOf(form)->currentIndex().column(), 0) << "a new row is focused on its first cell";
        EXPECT_EQ(viewOf(form)->currentIndex().row(), viewOf(form)->model()->rowCount() - 1);
        form->btnOK->click();
        if (shown == 1)
            whenGridShown(addThenOK);
    };
    whenGridShown(addThenOK);
    const QString result = run(QStringLiteral(
        "var Log: String;\n"
        "procedure DataEntryOnCellValueChanged(Rec, Col: Integer; Text: String);\n"
        "begin\n  Log := Log + 'changed;';\nend;\n"
        "function Row(R: Integer): String;\n"
        "begin\n  Result := DataEntryCellValueGet(R, 0) + ',' + DataEntryCellValueGet(R, 1) + ',' "
        "+ DataEntryCellValueGet(R, 2);\nend;\n"
        "begin\n"
        "  DataEntryCreate('Rows');\n"
        "  DataEntryColumnCreate('A'); DataEntryColumnCreate('B'); DataEntryColumnCreate('C');\n"
        "  DataEntryNewRecordValuesSet('A,B,C');\n"
        "  if not DataEntryShow then Log := Log + 'first not OK;';\n"
        "  DataEntryNewRecordValuesSet('A');\n"
        "  DataEntryCreate('Rows');\n"
        "  if not DataEntryShow then Log := Log + 'second not OK;';\n"
        "  API_STRING_OUT := IntToStr(DataEntryRecordCount) + '|' + Row(0) + '|' + Row(1) + '|' + Log;\n"
        "end."));
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(result, QStringLiteral("2|A,B,C|A,,|"));
}

TEST_F(DataEntryTest, TypedCellsCallTheScriptWhichMayCloseTheForm)
{
    // Moving from column 0 to column 1 tells the script (0, 1); "done"
    // typed there and Enter tells it (row 0, column 1, "done"), and its
    // DataEntryOK closes the form with OK, the typed cell kept.
    const QString script = QStringLiteral(
        "var Log: String;\n"
        "procedure DataEntryFocusedItemChanged(Before, After: Integer);\n"
        "begin\n  Log := Log + 'focus ' + IntToStr(Before) + '>' + IntToStr(After) + ';';\nend;\n"
        "procedure DataEntryOnCellValueChanged(Rec, Col: Integer; Text: String);\n"
        "begin\n  Log := Log + 'cell ' + IntToStr(Rec) + ':' + IntToStr(Col) + '=' + Text + ';';\n"
        "  if Text = 'done' then DataEntryOK;\n  if Text = 'stop' then DataEntryCancel;\nend;\n"
        "begin\n"
        "  DataEntryCreate;\n"
        "  DataEntryColumnCreate('Code'); DataEntryColumnCreate('Note', 150);\n"
        "  DataEntryCellValueSet(0, 0, 'a');\n"
        "  if DataEntryShow then API_STRING_OUT := 'OK' else API_STRING_OUT := 'not OK';\n"
        "  API_STRING_OUT := API_STRING_OUT + '|' + Log + '|' + DataEntryCellValueGet(0, 1);\n"
        "end.");
    bool saveWhileTyping = false;
    whenGridShown([&](TfrmEntryGrid *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Data Entry"));
        EXPECT_FALSE(form->acSave->isEnabled()) << "nothing is being edited yet";
        focusCell(form, 0, 0);
        QWidget *editor = focusCell(form, 0, 1);
        ASSERT_NE(editor, nullptr) << "the focused cell's editor is shown";
        typeInto(editor, QStringLiteral("done"));
        saveWhileTyping = form->acSave->isEnabled() && form->acCancel->isEnabled() && !form->acDelete->isEnabled();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(run(script), QStringLiteral("OK|focus 0>1;cell 0:1=done;|done"));
    EXPECT_TRUE(saveWhileTyping);

    // DataEntryCancel from the procedure: not OK, and the row being edited
    // is given up.
    whenGridShown([&](TfrmEntryGrid *form) {
        typeInto(focusCell(form, 0, 1), QStringLiteral("stop"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    });
    EXPECT_EQ(run(script), QStringLiteral("not OK|focus 0>1;cell 0:1=stop;|"));

    // Escape closes it as not OK.
    whenGridShown([&](TfrmEntryGrid *form) {
        focusCell(form, 0, 0);
        for (int i = 0; i < 3 && form->isVisible(); ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form, Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_TRUE(run(script).startsWith(QStringLiteral("not OK|")));
}

TEST_F(DataEntryTest, TheFormsButtonsFollowTheRows)
{
    // The form as created: its size, its minimum, the caption panel; F8
    // asks before deleting each row, and Delete is off with no rows left.
    QStringList seen;
    whenGridShown([&](TfrmEntryGrid *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Counts"));
        EXPECT_EQ(form->size(), QSize(320, 240));
        EXPECT_EQ(form->minimumSize(), QSize(275, 200));
        EXPECT_TRUE(form->pnlCaption->isVisible());
        EXPECT_EQ(form->pnlCaption->text(), QStringLiteral("Count the shelf"));
        EXPECT_TRUE(form->pnlDBButtons->isVisible());
        EXPECT_TRUE(form->acDelete->isEnabled());
        focusCell(form, 0, 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
        QCoreApplication::processEvents();
        EXPECT_EQ(viewOf(form)->model()->rowCount(), 1);
        EXPECT_EQ(viewOf(form)->model()->index(0, 0).data().toString(), QStringLiteral("B2"));
        EXPECT_TRUE(form->acDelete->isEnabled()) << "a row is left";
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form, Qt::Key_F8);
        QCoreApplication::processEvents();
        EXPECT_EQ(viewOf(form)->model()->rowCount(), 0);
        EXPECT_FALSE(form->acDelete->isEnabled()) << "no rows left";
        seen = messageTexts();
        form->btnOK->click();
    });
    EXPECT_EQ(run(QStringLiteral("begin\n"
                                 "  DataEntryCreate('Counts', 240, 320);\n"
                                 "  DataEntrySetLabel('Count the shelf');\n"
                                 "  DataEntryColumnCreate('Bin');\n"
                                 "  DataEntryCellValueSet(1, 0, 'B2');\n"
                                 "  DataEntryCellValueSet(0, 0, 'B1');\n"
                                 "  DataEntryShow;\n"
                                 "  API_STRING_OUT := IntToStr(DataEntryRecordCount) + '|' + DataEntryCellValueGet(0, 0);\n"
                                 "end.")),
              QStringLiteral("0|"));
    EXPECT_EQ(seen, QStringList(2, QStringLiteral("Are you sure you wish to delete this Record?")));
}

TEST_F(DataEntryTest, AReadOnlyGridHasNoButtonsAndNoCellSelection)
{
    whenGridShown([&](TfrmEntryGrid *form) {
        EXPECT_FALSE(form->pnlDBButtons->isVisible());
        EXPECT_TRUE(form->btnOK->isVisible());
        QAbstractItemView *view = viewOf(form);
        EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        EXPECT_EQ(focusCell(form, 0, 0), nullptr) << "no editor opens";
        typeInto(view, QStringLiteral("zz"));
        QTest::keyClick(view, Qt::Key_F5);
        QCoreApplication::processEvents();
        form->btnOK->click();
    });
    EXPECT_EQ(run(QStringLiteral("begin\n"
                                 "  DataEntryCreate('Look', 400, 550, True);\n"
                                 "  DataEntryColumnCreate('Bin');\n"
                                 "  DataEntryCellValueSet(0, 0, 'B1');\n"
                                 "  if DataEntryShow then API_STRING_OUT := 'OK';\n"
                                 "  API_STRING_OUT := API_STRING_OUT + '|' + IntToStr(DataEntryRecordCount) + '|' + "
                                 "DataEntryCellValueGet(0, 0);\n"
                                 "end.")),
              QStringLiteral("OK|1|B1"));
}

TEST_F(DataEntryTest, EachEditorTypeGivesItsEditorWhateverItsLetterCase)
{
    // Column i of the script is the i-th type here; "lookup" in small
    // letters is still the lookup column, its tag the lookup number.
    struct Case {
        const char *type;
        std::function<bool(QWidget *)> isEditor;
    } cases[] = {
        {"text", [](QWidget *w) { return qobject_cast<QLineEdit *>(w) && !qobject_cast<ui::TButtonEdit *>(w); }},
        {"Date", [](QWidget *w) { return qobject_cast<ui::TTypedDateTimeEdit *>(w) != nullptr; }},
        {"CheckBox", [](QWidget *w) { return w == nullptr; }},
        {"calc", [](QWidget *w) { return qobject_cast<QLineEdit *>(w) != nullptr; }},
        {"Currency", [](QWidget *w) { return qobject_cast<QLineEdit *>(w) != nullptr; }},
        {"spin", [](QWidget *w) { return qobject_cast<QSpinBox *>(w) != nullptr; }},
        {"time", [](QWidget *w) { return qobject_cast<ui::TTypedDateTimeEdit *>(w) != nullptr; }},
        {"lookup", [](QWidget *w) { return qobject_cast<ui::TButtonEdit *>(w) != nullptr; }},
        {"Colour", [](QWidget *w) { return qobject_cast<QLineEdit *>(w) && !qobject_cast<ui::TButtonEdit *>(w); }},
    };
    QString columns;
    for (const Case &c : cases)
        columns += QStringLiteral("  DataEntryColumnCreate('%1', 80, '%1', 1015);\n").arg(QLatin1String(c.type));
    whenGridShown([&](TfrmEntryGrid *form) {
        auto *view = qobject_cast<ui::TGridDBTableView *>(viewOf(form));
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->columnCount(), int(std::size(cases)));
        for (int i = 0; i < int(std::size(cases)); ++i) {
            QWidget *editor = focusCell(form, 0, i);
            EXPECT_TRUE(cases[i].isEditor(editor)) << cases[i].type << " gave "
                                                   << (editor ? editor->metaObject()->className() : "no editor");
        }
        ui::TGridColumn *lookup = view->column(7);
        EXPECT_EQ(lookup->tag(), 1015);
        EXPECT_EQ(lookup->properties.repositoryName, core::kGridOneButtonLookup);
        EXPECT_EQ(view->column(0)->tag(), 0) << "only a lookup column takes the number";
        EXPECT_EQ(view->model()->index(0, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked))
            << "an empty check box shows unchecked";
        form->btnOK->click();
    });
    run(QStringLiteral("begin\n  DataEntryCreate;\n") + columns
        + QStringLiteral("  DataEntryCellValueSet(0, 0, '');\n  DataEntryShow;\nend."));
}

TEST_F(DataEntryTest, AFormLeftByTheScriptGoesWithTheRun)
{
    // Created and never shown, or left by a failing script: released by
    // the host at the end of the run (run() checks that no form is left).
    run(QStringLiteral("begin\n  DataEntryCreate('Left');\n  DataEntryColumnCreate('A');\nend."));
    run(QStringLiteral("begin\n  DataEntryCreate('Left');\n  DataEntryCellValueSet(0, 5, 'x');\nend."), false);
    // Shown without being created: nothing to show.
    EXPECT_EQ(run(QStringLiteral("begin\n  if not DataEntryShow then API_STRING_OUT := 'none';\nend.")),
              QStringLiteral("none"));
}

TEST_F(DataEntryTest, TheDemoShelfCountRunsFromItsStoredScript)
{
    // The demo company's "Shelf Count", stored as the demo writes it and
    // run by name as the Scripts menu runs it: two items to count, F5 adds
    // a row at 0 and unticked, a count typed shows in the caption, OK lists
    // the counts.
    QFile demo(testsupport::schemaDir() + QStringLiteral("/demo/demo.sql"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(demo.readAll());
    const qsizetype named = all.indexOf(QStringLiteral("VALUES ('Shelf Count', 'Standard'"));
    ASSERT_GE(named, 0);
    const qsizetype from = all.lastIndexOf(QStringLiteral("INSERT INTO CUSTOMSCRIPTS"), named);
    const qsizetype to = all.indexOf(QStringLiteral("end.');"), named);
    ASSERT_GT(to, named);
    execOn(company, {all.mid(from, to + 6 - from)});

    QString caption;
    whenGridShown([&](TfrmEntryGrid *form) {
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Shelf Count"));
        EXPECT_EQ(viewOf(form)->model()->rowCount(), 2);
        QWidget *counted = focusCell(form, 0, 1);
        ASSERT_NE(qobject_cast<QSpinBox *>(counted), nullptr);
        qobject_cast<QSpinBox *>(counted)->selectAll();
        typeInto(counted, QStringLiteral("5"));
        QTest::keyClick(counted, Qt::Key_Return);
        QCoreApplication::processEvents();
        caption = form->pnlCaption->text();
        EXPECT_EQ(viewOf(form)->currentIndex().column(), 2) << "Enter goes on to the next cell";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
        QCoreApplication::processEvents();
        EXPECT_EQ(viewOf(form)->model()->index(2, 2).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        form->btnOK->click();
    });
    ui::clearShownMessages();
    EXPECT_TRUE(scripting::RunCustomScript(QStringLiteral("Shelf Count"), false, false, false))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(caption, QStringLiteral("Last count: BOLT-M8 = 5"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Counted:\r\nBOLT-M8: 5\r\nNUT-M8: 0\r\n: 0\r\n")});
}

TEST_F(DataEntryTest, TheScriptsProcedureWorksOnTheRowBeingEdited)
{
    // The procedure sees the focused row, writes another cell of the row
    // being edited (shown at once, kept with OK), and a failure of its own
    // is shown while the form stays open for the user.
    const QString script = QStringLiteral(
        "var Log: String;\n"
        "procedure DataEntryOnCellValueChanged(Rec, Col: Integer; Text: String);\n"
        "begin\n"
        "  Log := Log + IntToStr(DataEntryFocusedRecordIndex) + '/' + IntToStr(DataEntryFocusedColumnIndex) + ';';\n"
        "  if Col = 0 then DataEntryCellValueSet(Rec, 1, Text + '!');\n"
        "  if Text = 'bad' then DataEntryCellValueSet(Rec, 2, 'not a date');\n"
        "end;\n"
        "begin\n"
        "  DataEntryCreate;\n"
        "  DataEntryColumnCreate('Code'); DataEntryColumnCreate('Echo'); DataEntryColumnCreate('When', 90, 'DATE');\n"
        "  DataEntryCellValueSet(1, 0, 'b');\n"
        "  if DataEntryShow then Log := Log + 'OK';\n"
        "  API_STRING_OUT := Log + '|' + DataEntryCellValueGet(1, 1) + '|' + DataEntryCellValueGet(0, 1);\n"
        "end.");
    QString echoed;
    QStringList failures;
    bool stillOpen = false;
    whenGridShown([&](TfrmEntryGrid *form) {
        typeInto(focusCell(form, 1, 0), QStringLiteral("x"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        echoed = viewOf(form)->model()->index(1, 1).data().toString();
        ui::clearShownMessages();
        typeInto(focusCell(form, 0, 0), QStringLiteral("bad"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        failures = messageTexts();
        stillOpen = form->isVisible();
        form->btnOK->click();
    });
    EXPECT_EQ(run(script), QStringLiteral("1/1;0/0;OK|x!|bad!"));
    EXPECT_EQ(echoed, QStringLiteral("x!"));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.first().contains(QStringLiteral("'not a date' is not a valid date for column 2 (When)")))
        << failures.first().toStdString();
    EXPECT_TRUE(stillOpen);
}

TEST_F(DataEntryTest, SaveAndCancelFollowTheRowBeingEdited)
{
    // Typing makes a row edited: Save (F6) and Cancel (F7) on, Delete off.
    // F7 gives the typed text up, F6 keeps it; either ends the edit.
    struct States {
        bool save, cancel, remove;
        bool operator==(const States &) const = default;
    };
    auto states = [](TfrmEntryGrid *form) {
        return States{form->acSave->isEnabled(), form->acCancel->isEnabled(), form->acDelete->isEnabled()};
    };
    QList<States> seen;
    QStringList cells;
    whenGridShown([&](TfrmEntryGrid *form) {
        seen << states(form);
        typeInto(focusCell(form, 0, 0), QStringLiteral("zz"));
        seen << states(form);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
        QCoreApplication::processEvents();
        seen << states(form);
        cells << viewOf(form)->model()->index(0, 0).data().toString();
        typeInto(QApplication::focusWidget(), QStringLiteral("qq"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        QCoreApplication::processEvents();
        seen << states(form);
        cells << viewOf(form)->model()->index(0, 0).data().toString();
        form->btnOK->click();
    });
    EXPECT_EQ(run(QStringLiteral("begin\n  DataEntryCreate;\n  DataEntryColumnCreate('Code');\n"
                                 "  DataEntryCellValueSet(0, 0, 'a');\n  DataEntryShow;\n"
                                 "  API_STRING_OUT := DataEntryCellValueGet(0, 0);\nend.")),
              QStringLiteral("qq"));
    const States browsing{false, false, true}, editing{true, true, false};
    EXPECT_EQ(seen, (QList<States>{browsing, editing, browsing, browsing}));
    EXPECT_EQ(cells, (QStringList{QStringLiteral("a"), QStringLiteral("qq")}));
}

TEST_F(DataEntryTest, AnotherHostShowsItsOwnViewInTheForm)
{
    // A custom data screen passes its own view: a second create while its
    // form is open keeps that form; OK gives true; the view goes back to
    // the screen with its rows, not freed with the form.
    QWidget screen;
    db::MemTable rows;
    rows.addField(QStringLiteral("NAME"), db::FieldType::VarChar, 20);
    rows.open();
    rows.append();
    rows.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("kept"));
    rows.post();
    auto *view = new ui::TGridDBTableView(QStringLiteral("ScreenView"), &screen);
    view->setDataSet(&rows);
    view->addColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 120);
    scripting::CreateDataEntryGrid(scripting::EntryGridDataScreen, QStringLiteral("Screen"), 300, 400, false, view);
    TfrmEntryGrid *first = scripting::entryGridForm();
    ASSERT_NE(first, nullptr);
    scripting::CreateDataEntryGrid(scripting::EntryGridDataScreen, QStringLiteral("Again"), 300, 400, false, view);
    EXPECT_EQ(scripting::entryGridForm(), first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Screen"));
    EXPECT_EQ(first->view(), view);
    QPointer<QWidget> caption = first->pnlCaption;
    whenGridShown([&](TfrmEntryGrid *form) {
        scripting::SetLabelCaption(QStringLiteral("Pick one"));
        EXPECT_TRUE(form->pnlCaption->isVisible());
        scripting::SetLabelCaption(QStringLiteral("  "));
        EXPECT_FALSE(form->pnlCaption->isVisible()) << "a blank caption hides the panel";
        scripting::ConfirmDataEntryGrid();
    });
    EXPECT_TRUE(scripting::ShowDataEntryGrid());
    EXPECT_EQ(scripting::entryGridForm(), nullptr);
    EXPECT_TRUE(caption.isNull()) << "the form is released once shown";
    EXPECT_EQ(view->parentWidget(), &screen);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("kept"));
}

TEST_F(DataEntryTest, NoFormShowsDuringAnAutomationCall)
{
    // Nobody is there to answer it: Show does nothing and gives no value.
    QPointer<QTimer> guard = new QTimer(modalTimerOwner());
    QObject::connect(guard, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a form was shown";
            modal->close();
        }
    });
    guard->start(200);
    core::run().AutomationCallActive = true;
    const QString result = run(QStringLiteral("var V: Variant;\nbegin\n  DataEntryCreate;\n"
                                              "  DataEntryColumnCreate('A');\n  V := DataEntryShow;\n"
                                              "  if VarIsEmpty(V) then API_STRING_OUT := 'empty' else API_STRING_OUT := 'shown';\n"
                                              "end."));
    core::run().AutomationCallActive = false;
    EXPECT_EQ(result, QStringLiteral("empty"));
}

TEST_F(DataEntryTest, ALookupColumnsButtonOpensThePickListOfItsNumber)
{
    QString picker, title;
    whenGridShown([&](TfrmEntryGrid *form) {
        auto *edit = qobject_cast<ui::TButtonEdit *>(focusCell(form, 0, 0));
        ASSERT_NE(edit, nullptr);
        whenModalUp([form](QWidget *w) { return w != form; },
                    [&](QWidget *w) {
                        picker = w->objectName();
                        title = w->windowTitle();
                        closeModal(w);
                    });
        edit->clickButton(0);
        QCoreApplication::processEvents();
        form->btnOK->click();
    });
    run(QStringLiteral("begin\n  DataEntryCreate;\n  DataEntryColumnCreate('Customer', 120, 'lookup', 1015);\n"
                       "  DataEntryCellValueSet(0, 0, '');\n  DataEntryShow;\nend."));
    EXPECT_EQ(picker, QStringLiteral("frmqryLookup"));
    EXPECT_EQ(title, QStringLiteral("Select a Customer"));
}

} // namespace
