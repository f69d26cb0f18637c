// The questions and the data-entry grid of the data screen's and the edit
// view's scripts, run through their real hosts on a fresh company copy:
// a cancelled question stops either script, the questions are asked during
// an automation call too and end in the asking screen's answer table, the
// re-ask buttons reach the screen that asked last, and each screen's grid
// view takes its columns by editor type, its rows, its new-row values and
// its events, under the one data-entry form of the program.
#include "datascreentest.h"
#include "editviewtest.h"

#include "../scripting/entrygridcells.h"
#include "../scripting/questiondriver.h"
#include "core/editrepository.h"
#include "customscreens/editviewhost.h"
#include "platform/ui/grideditors.h"
#include "scripting/host/frmentrygrid.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>

namespace {

using customscreens::TfrmDataCollection;
using scripting::TfrmEntryGrid;
using scripting::TfrmScriptQA;
using scripttest::QuestionDriver;
using entrygridcells::focusCell;
using entrygridcells::typeInto;

enum class Screen { Data, View };

const char *screenName(Screen s)
{
    return s == Screen::Data ? "data screen" : "edit view";
}

class ScreenQuestionsTest : public EditViewTest {
protected:
    void SetUp() override
    {
        EditViewTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ui::setMessageAnswerer([](const ui::MessageRequest &r) {
            return (r.buttons & ui::BtnYes) ? int(ui::mrYes) : int(ui::mrOk);
        });
        scripting::scripter().RunCancelled = false;
    }

    void TearDown() override
    {
        core::run().AutomationCallActive = false;
        EXPECT_EQ(customscreens::dataCollectionForm(), nullptr) << "a data screen outlived its script";
        EXPECT_EQ(scripting::entryGridForm(), nullptr) << "a data-entry form outlived its show";
        EditViewTest::TearDown();
    }

    // Runs the text on a data screen of its own (no drawing); the error
    // that reached the caller, empty when none did.
    QString runDataScreen(const QString &text)
    {
        const QString name = QStringLiteral("Station %1").arg(++opened);
        datascreentest::storeDataScreen(core::companyDatabase(), name, text, QString());
        return datascreentest::openDataScreen(text, name);
    }

    // Opens a modal edit view for the script; During runs while it is up.
    QString runEditView(const QString &script, std::function<void(TfrmEditForm *)> During = {})
    {
        const QString name = QStringLiteral("Vans %1").arg(++opened);
        define(name, name, QStringLiteral("Standard"), script);
        return open(name, name, QStringLiteral("Standard"), true, std::move(During));
    }

    // Runs the script on the screen; With runs while the screen is up
    // (the data screen while its main block waits in DataScreenShow).
    QString runOn(Screen s, const QString &script, std::function<void()> With = {})
    {
        if (s == Screen::View)
            return runEditView(script, [With](TfrmEditForm *) {
                if (With)
                    With();
            });
        whenModalUp(datascreentest::isDataScreen, [With](QWidget *modal) {
            if (With)
                With();
            if (modal->isVisible())
                static_cast<TfrmDataCollection *>(modal)->DataScreenClose();
        });
        return runDataScreen(script);
    }

    // The answer table of the screen whose script runs: the data screen
    // open now, or the edit view opened last.
    static QStringList answerRows(Screen s)
    {
        db::MemTable *table = nullptr;
        if (s == Screen::Data && customscreens::dataCollectionForm())
            table = customscreens::dataCollectionForm()->tblQA_;
        else if (s == Screen::View && customscreens::lastOpenedEditView())
            table = customscreens::lastOpenedEditView()->Host->tblQA_;
        QStringList rows;
        if (!table)
            return {QStringLiteral("no answer table")};
        for (table->first(); !table->eof(); table->next())
            rows << table->fieldByName(QStringLiteral("Question")).asString() + QLatin1Char('=')
                        + table->fieldByName(QStringLiteral("Answer")).asString();
        return rows;
    }

    // The running screen's grid view.
    static scripting::TGridViewRepository *gridOf(Screen s)
    {
        if (s == Screen::Data)
            return customscreens::dataCollectionForm() ? customscreens::dataCollectionForm()->GridViewRepository
                                                       : nullptr;
        return customscreens::lastOpenedEditView() ? customscreens::lastOpenedEditView()->Host->GridViewRepository
                                                   : nullptr;
    }

    // Runs Step on the data-entry form once it is up.
    void whenGridShown(std::function<void(TfrmEntryGrid *)> Step)
    {
        whenModalUp([](QWidget *w) { return qobject_cast<TfrmEntryGrid *>(w) != nullptr; },
                    [Step](QWidget *modal) { Step(static_cast<TfrmEntryGrid *>(modal)); });
    }

    // Cancel clicked as the user clicks it, through the window system: a
    // click on a window that a modal window blocks never arrives (the
    // button is then pressed all the same, so that the case goes on).
    static void cancel(TfrmScriptQA *asked, QWidget *)
    {
        // The cancelled form may be gone once the events after the click
        // have run (its script stopped and released it).
        QPointer<TfrmScriptQA> form(asked);
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          form->btnCancel->mapTo(form, form->btnCancel->rect().center()));
        QCoreApplication::processEvents();
        if (form && form->isVisible()) {
            ADD_FAILURE() << "the question form did not take the click";
            form->btnCancel->click();
        }
    }

    int opened = 0;
};

// Cancelling any of the eight questions stops the script at once on
// either screen, in its main block or in an event (the question form then
// takes the user's click although the screen waits modally), and the
// general host's mark of a cancelled run stays off: the data screen's run
// ends as a terminated one (no error), the edit view stays usable.
TEST_F(ScreenQuestionsTest, ACancelledQuestionStopsTheScriptOnEitherScreen)
{
    const QStringList questions = {
        QStringLiteral("AskQuestion('Bin')"),
        QStringLiteral("AskMandatoryQuestion('Bin', 'INTEGER')"),
        QStringLiteral("AskQuestionWithCheckList('Bins', '', 'A1,B2')"),
        QStringLiteral("AskQuestionWithDBCheckList('Vans', '', 'select REGO from TVNDEF_VEHICLES')"),
        QStringLiteral("AskQuestionWithLookup('Item', '', 1003)"),
        QStringLiteral("AskMandatoryQuestionWithLookup('Item', '', 1003)"),
        QStringLiteral("AskQuestionWithUserDefinedLookup('select REGO from TVNDEF_VEHICLES', 'Van')"),
        QStringLiteral("AskQuestionNumericRange('Qty', 'INTEGER', '', 1, 10)"),
    };
    for (const Screen s : {Screen::Data, Screen::View}) {
        for (const QString &question : questions) {
            SCOPED_TRACE(std::string(screenName(s)) + ": " + question.toStdString());
            exec("delete from ANALYSISGROUPS");
            QuestionDriver driver({cancel});
            const QString text = QLatin1String(kVanMark) + QStringLiteral("begin\n  Mark('before');\n  ") + question
                                 + QStringLiteral(";\n  Mark('after');\nend.");
            const QString error = s == Screen::Data ? runDataScreen(text) : runEditView(text);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_TRUE(driver.allRan());
            EXPECT_EQ(marks(), QStringLiteral("before"));
            EXPECT_FALSE(scripting::scripter().RunCancelled) << "the general host's mark was set";
        }
    }

    // In the data screen's event while the main block waits in
    // DataScreenShow: the screen closes and the main block goes no further.
    exec("delete from ANALYSISGROUPS");
    QuestionDriver onScan({cancel});
    whenModalUp(datascreentest::isDataScreen, [](QWidget *modal) {
        QLineEdit *editor = static_cast<TfrmDataCollection *>(modal)->pnlEntry->Text_1;
        ASSERT_TRUE(editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("B7"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    });
    const QString error = runDataScreen(
        QLatin1String(kVanMark)
        + QStringLiteral("procedure DataScreenOnValueEntered(QuestionIndex: Integer; Value: String);\n"
                         "begin\n  Mark('entered ' + Value);\n  AskQuestion('Bin');\n  Mark('after question');\nend;\n"
                         "begin\n  DataScreenQuestion(1, 'Scan item');\n  DataScreenShow;\n  Mark('after show');\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(onScan.allRan());
    EXPECT_EQ(marks(), QStringLiteral("entered B7"));

    // In an edit-view event: the event stops, the view goes on.
    exec("delete from ANALYSISGROUPS");
    QuestionDriver inEvent({cancel});
    EXPECT_EQ(runEditView(QLatin1String(kVanMark)
                              + QStringLiteral("procedure Ask;\nbegin\n  Mark('event');\n  AskQuestion('Van');\n"
                                               "  Mark('after question');\nend;\nbegin\nend."),
                          [](TfrmEditForm *form) {
                              form->RaiseEvent(QStringLiteral("Ask"), {});
                              EXPECT_TRUE(form->isVisible());
                          }),
              QString());
    EXPECT_TRUE(inEvent.allRan());
    EXPECT_EQ(marks(), QStringLiteral("event"));
    EXPECT_FALSE(scripting::scripter().RunCancelled);
}

// During an automation call both screens ask all the same; the check list
// of a statement offers the first column of its three rows; FinishQuestions
// leaves the three questions, in the order asked, in the asking screen's
// answer table and closes the question form.
TEST_F(ScreenQuestionsTest, QuestionsOfAnAutomationCallEndInTheScreensAnswerTable)
{
    for (const Screen s : {Screen::Data, Screen::View}) {
        SCOPED_TRACE(screenName(s));
        exec("delete from ANALYSISGROUPS");
        core::run().AutomationCallActive = true;
        QStringList items;
        QuestionDriver driver({[](TfrmScriptQA *, QWidget *editor) { scripttest::typeAnswer(editor, "B7"); },
                               [](TfrmScriptQA *, QWidget *editor) { scripttest::typeAnswer(editor, "5"); },
                               [&items](TfrmScriptQA *form, QWidget *editor) {
                                   auto *check = qobject_cast<ui::TCheckComboBox *>(editor);
                                   ASSERT_NE(check, nullptr);
                                   for (int i = 0; i < check->count(); ++i)
                                       items << check->itemText(i);
                                   form->btnAnswer->click();
                               }});
        QStringList table;
        bool formClosed = false;
        const QString script =
            QLatin1String(kVanMark)
            + QStringLiteral("begin\n"
                             "  Mark(AskQuestion('Bin'));\n"
                             "  Mark(IntToStr(AskQuestion('Qty', 'INTEGER')));\n"
                             "  AskQuestionWithDBCheckList('Vans', '', 'select REGO, MAKE from TVNDEF_VEHICLES "
                             "order by REGO');\n"
                             "  FinishQuestions;\n"
                             "  DataScreenShow;\n"
                             "end.");
        const QString error =
            runOn(s, s == Screen::Data ? script : QString(script).remove(QStringLiteral("  DataScreenShow;\n")),
                  [&] {
                      table = answerRows(s);
                      formClosed = !scripting::scriptQAForm() || !scripting::scriptQAForm()->isVisible();
                  });
        core::run().AutomationCallActive = false;
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(driver.allRan());
        EXPECT_EQ(marks(), QStringLiteral("B7|5"));
        EXPECT_EQ(items, QStringList({QStringLiteral("UTE-003"), QStringLiteral("VAN-001"), QStringLiteral("VAN-002")}));
        ASSERT_EQ(table.size(), 3) << table.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(table.at(0), QStringLiteral("Bin=B7"));
        EXPECT_EQ(table.at(1), QStringLiteral("Qty=5"));
        EXPECT_TRUE(table.at(2).startsWith(QStringLiteral("Vans="))) << table.at(2).toStdString();
        EXPECT_TRUE(formClosed);
    }
}

// A question of an open edit view joins the series a data screen began;
// "Answer all questions again" on it sets the view's REASKALLQUESTIONS,
// not the data screen's.
TEST_F(ScreenQuestionsTest, ReAskingReachesTheViewThatAskedLast)
{
    TfrmEditForm *view = openCustomEntry(
        QStringLiteral("Van Entry"),
        QLatin1String(kVanMark)
            + QStringLiteral("procedure Ask;\nbegin\n  REASKALLQUESTIONS := False;\n  AskQuestion('Van');\n"
                             "  if REASKALLQUESTIONS then Mark('view again') else Mark('view once');\nend;\n"
                             "begin\nend."));
    ASSERT_NE(view, nullptr);
    QPointer<TfrmEditForm> guard(view);
    bool reAskShown = false;
    QuestionDriver driver(
        {[](TfrmScriptQA *, QWidget *editor) { scripttest::typeAnswer(editor, "B7"); },
         // The screen's second question waits: the view asks meanwhile.
         [guard](TfrmScriptQA *, QWidget *) {
             QTimer::singleShot(0, [guard] {
                 if (guard)
                     guard->RaiseEvent(QStringLiteral("Ask"), {});
             });
         },
         [&reAskShown](TfrmScriptQA *form, QWidget *editor) {
             reAskShown = form->btnReAskAll->isVisible();
             QTest::keyClicks(editor, QStringLiteral("VAN-001"));
             form->btnReAskAll->click();
         }});
    const QString error = runDataScreen(
        QLatin1String(kVanMark)
        + QStringLiteral("begin\n  REASKALLQUESTIONS := False;\n  AskQuestion('Bin');\n  AskQuestion('Qty');\n"
                         "  if REASKALLQUESTIONS then Mark('screen again') else Mark('screen once');\n"
                         "  FinishQuestions;\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(driver.allRan());
    EXPECT_TRUE(reAskShown);
    EXPECT_EQ(marks(), QStringLiteral("view again|screen once"));
}

// The data-entry script of a screen: procedure Grid does the work; the
// data screen runs it in its main block, the edit view from an event while
// the view is up.
class ScreenGridTest : public ScreenQuestionsTest {
protected:
    QString runGrid(Screen s, const QString &procedures)
    {
        const QString text = QLatin1String(kVanMark) + procedures;
        if (s == Screen::Data)
            return runDataScreen(text + QStringLiteral("begin\n  Grid;\nend."));
        return runEditView(text + QStringLiteral("begin\nend."),
                           [](TfrmEditForm *form) { form->RaiseEvent(QStringLiteral("Grid"), {}); });
    }
};

// Each screen's grid view takes the editor of the column's type in any
// letter case ("checkbox" in small letters gives check boxes), the lookup
// number as the column's tag; a cell set on row 5 of an empty grid makes
// six rows of which only the sixth holds a value; read only, the form has
// no buttons and the grid no cell selection; before any form exists the
// functions that act on the form do nothing.
TEST_F(ScreenGridTest, ColumnsFollowTheirTypeAndCellsMakeTheirRows)
{
    struct Column {
        const char *type;
        ui::EditorKind kind;
    };
    const std::vector<Column> columns = {
        {"TEXT", ui::EditorKind::Text},        {"checkbox", ui::EditorKind::CheckBox},
        {"Date", ui::EditorKind::Date},        {"calc", ui::EditorKind::Calc},
        {"CURRENCY", ui::EditorKind::Currency}, {"Spin", ui::EditorKind::Text},
        {"time", ui::EditorKind::Time},        {"Lookup", ui::EditorKind::ButtonLookup},
        {"Other", ui::EditorKind::Text},
    };
    // Before any form exists the form's functions do nothing.
    QString creates = QStringLiteral("  DataEntryOK;\n  DataEntryCancel;\n  DataEntrySetLabel('Nothing');\n"
                                     "  if not DataEntryShow then Mark('no form');\n");
    for (const Column &c : columns)
        creates += QStringLiteral("  Mark(IntToStr(DataEntryColumnCreate('%1', 80, '%1', 1003)));\n").arg(c.type);
    const QString grid = QStringLiteral("procedure Grid;\nvar i: Integer; s: String;\nbegin\n") + creates
                         + QStringLiteral(
                             "  DataEntryCellValueSet(5, 0, 'x');\n"
                             "  for i := 0 to DataEntryRecordCount - 1 do s := s + '[' + DataEntryCellValueGet(i, 0) + ']';\n"
                             "  Mark(IntToStr(DataEntryRecordCount) + ' rows ' + s);\n"
                             "  DataEntryCreate('Types', 400, 900);\n"
                             "  DataEntryShow;\n"
                             "  DataEntryCreate('List', 300, 400, True);\n"
                             "  DataEntryShow;\n"
                             "end;\n");
    for (const Screen s : {Screen::Data, Screen::View}) {
        SCOPED_TRACE(screenName(s));
        exec("delete from ANALYSISGROUPS");
        bool typesShown = false, listShown = false;
        whenGridShown([&, s](TfrmEntryGrid *form) {
            typesShown = true;
            scripting::TGridViewRepository *repository = gridOf(s);
            ASSERT_NE(repository, nullptr);
            EXPECT_EQ(form->view(), repository->TableView) << "the form shows the screen's own grid view";
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Types"));
            EXPECT_EQ(form->size(), QSize(900, 400));
            EXPECT_TRUE(form->pnlDBButtons->isVisible());
            for (size_t i = 0; i < columns.size(); ++i) {
                SCOPED_TRACE(columns[i].type);
                const ui::TGridColumn *column = repository->TableView->column(int(i));
                EXPECT_EQ(column->caption(), QLatin1String(columns[i].type));
                EXPECT_EQ(column->properties.kind, columns[i].kind);
                const bool lookup = QLatin1String(columns[i].type) == QLatin1String("Lookup");
                EXPECT_EQ(column->properties.repositoryName == core::kGridOneButtonLookup, lookup);
                EXPECT_EQ(column->tag(), lookup ? 1003 : 0);
            }
            const QModelIndex tick = form->view()->model()->index(0, 1);
            EXPECT_TRUE(tick.flags() & Qt::ItemIsUserCheckable) << "a check box column";
            EXPECT_EQ(tick.data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked)) << "an empty cell is not ticked";
            EXPECT_NE(qobject_cast<QSpinBox *>(focusCell(form, 0, 5)), nullptr) << "a spin column";
            EXPECT_NE(qobject_cast<QLineEdit *>(focusCell(form, 0, 0)), nullptr) << "a text column";
            whenGridShown([&](TfrmEntryGrid *list) {
                listShown = true;
                EXPECT_EQ(list->windowTitle(), QStringLiteral("List"));
                EXPECT_FALSE(list->pnlDBButtons->isVisible());
                EXPECT_EQ(list->view()->selectionBehavior(), QAbstractItemView::SelectRows);
                EXPECT_EQ(focusCell(list, 5, 0), nullptr) << "no cell editor on a read-only grid";
                list->btnOK->click();
            });
            form->btnOK->click();
        });
        const QString error = runGrid(s, grid);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(typesShown);
        EXPECT_TRUE(listShown);
        EXPECT_EQ(marks(), QStringLiteral("no form|0|1|2|3|4|5|6|7|8|6 rows [][][][][][x]"));
    }
}

// On either screen a new row takes the new-row values (those beyond the
// last column ignored) and the grid's events reach the screen's script:
// the focused column's moves, from none and back to none, and a typed
// cell once (with the focused row and column), also when the script's
// handler sets another cell.
TEST_F(ScreenGridTest, NewRowsAndGridEventsOnEitherScreen)
{
    const QString grid = QStringLiteral(
        "procedure DataEntryOnCellValueChanged(Rec, Col: Integer; Text: String);\n"
        "begin\n  Mark('cell ' + IntToStr(Rec) + ':' + IntToStr(Col) + '=' + Text + ' at '\n"
        "    + IntToStr(DataEntryFocusedRecordIndex) + ',' + IntToStr(DataEntryFocusedColumnIndex));\n"
        "  DataEntryCellValueSet(Rec, 1, 'by script');\nend;\n"
        "procedure DataEntryFocusedItemChanged(Before, After: Integer);\n"
        "begin\n  Mark('focus ' + IntToStr(Before) + '>' + IntToStr(After));\nend;\n"
        "procedure Grid;\nbegin\n"
        "  DataEntryColumnCreate('Code'); DataEntryColumnCreate('Note'); DataEntryColumnCreate('Bin');\n"
        "  DataEntryNewRecordValuesSet('N1,N2,N3,N4');\n"
        "  DataEntryCreate('Scans', 300, 500);\n"
        "  if DataEntryShow then Mark('OK') else Mark('not OK');\n"
        "  Mark(IntToStr(DataEntryRecordCount) + ' rows');\n"
        "end;\n");
    for (const Screen s : {Screen::Data, Screen::View}) {
        SCOPED_TRACE(screenName(s));
        exec("delete from ANALYSISGROUPS");
        QStringList newRow, saved;
        whenGridShown([&, s](TfrmEntryGrid *form) {
            scripting::TGridViewRepository *repository = gridOf(s);
            ASSERT_NE(repository, nullptr);
            form->acAdd->trigger();
            QCoreApplication::processEvents();
            for (int c = 0; c < 3; ++c)
                newRow << repository->CellText(0, c);
            QWidget *editor = focusCell(form, 0, 2);
            ASSERT_NE(editor, nullptr);
            if (auto *line = qobject_cast<QLineEdit *>(editor))
                line->selectAll();
            typeInto(editor, QStringLiteral("B9"));
            form->acSave->trigger();
            QCoreApplication::processEvents();
            for (int c = 0; c < 3; ++c)
                saved << repository->CellText(0, c);
            focusCell(form, 0, 2);
            form->acDelete->trigger();
            QCoreApplication::processEvents();
            form->btnOK->click();
        });
        const QString error = runGrid(s, grid);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(newRow, QStringList({QStringLiteral("N1"), QStringLiteral("N2"), QStringLiteral("N3")}));
        EXPECT_EQ(saved, QStringList({QStringLiteral("N1"), QStringLiteral("by script"), QStringLiteral("B9")}));
        EXPECT_EQ(marks(), QStringLiteral("focus -1>0|focus 0>2|cell 0:2=B9 at 0,2|focus 2>-1|OK|0 rows"));
    }
}

// The data screen's new-row values outlive the opening that set them: a
// screen opened again starts its new rows with them.
TEST_F(ScreenGridTest, ADataScreenOpenedAgainStartsNewRowsWithTheLastValuesSet)
{
    EXPECT_EQ(runGrid(Screen::Data, QStringLiteral("procedure Grid;\nbegin\n  DataEntryNewRecordValuesSet('K1,K2');\nend;\n")),
              QString());
    QStringList newRow;
    whenGridShown([&](TfrmEntryGrid *form) {
        scripting::TGridViewRepository *repository = gridOf(Screen::Data);
        ASSERT_NE(repository, nullptr);
        form->acAdd->trigger();
        QCoreApplication::processEvents();
        for (int c = 0; c < 2; ++c)
            newRow << repository->CellText(0, c);
        form->btnOK->click();
    });
    const QString error = runGrid(Screen::Data, QStringLiteral("procedure Grid;\nbegin\n"
                                                               "  DataEntryColumnCreate('Code'); DataEntryColumnCreate('Bin');\n"
                                                               "  DataEntryCreate('Scans', 300, 500);\n"
                                                               "  DataEntryShow;\nend;\n"));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(newRow, QStringList({QStringLiteral("K1"), QStringLiteral("K2")}));
}

// One data-entry form for the program: an edit view's DataEntryCreate
// while a data screen's form is up changes nothing of that form; the
// view's other functions work on its own grid view.
TEST_F(ScreenGridTest, ACreateWhileAnotherScreensFormIsOpenChangesNothing)
{
    TfrmEditForm *view = openCustomEntry(
        QStringLiteral("Van Entry"),
        QLatin1String(kVanMark)
            + QStringLiteral("procedure Other;\nbegin\n  DataEntryColumnCreate('Van');\n"
                             "  DataEntryCreate('Other', 200, 200, True);\n"
                             "  Mark('view columns ' + IntToStr(DataEntryColumnCount));\nend;\nbegin\nend."));
    ASSERT_NE(view, nullptr);
    QPointer<TfrmEditForm> guard(view);
    bool shown = false;
    whenGridShown([&](TfrmEntryGrid *form) {
        shown = true;
        QAbstractItemView *before = form->view();
        ASSERT_TRUE(guard);
        guard->RaiseEvent(QStringLiteral("Other"), {});
        EXPECT_EQ(scripting::entryGridForm(), form);
        EXPECT_EQ(form->view(), before);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Scans"));
        EXPECT_EQ(form->size(), QSize(500, 300));
        EXPECT_TRUE(form->pnlDBButtons->isVisible());
        EXPECT_NE(form->view()->editTriggers(), QAbstractItemView::NoEditTriggers);
        form->btnOK->click();
    });
    const QString error = runDataScreen(
        QLatin1String(kVanMark)
        + QStringLiteral("begin\n  DataEntryColumnCreate('Code'); DataEntryColumnCreate('Qty');\n"
                         "  DataEntryCreate('Scans', 300, 500);\n"
                         "  if DataEntryShow then Mark('OK');\n"
                         "  Mark('screen columns ' + IntToStr(DataEntryColumnCount));\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(shown);
    EXPECT_EQ(marks(), QStringLiteral("view columns 1|OK|screen columns 2"));
}

} // namespace
