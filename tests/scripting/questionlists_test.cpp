// Questions answered from check lists, pick lists and the calculator,
// through the real question form while the script waits: the ticked items
// as the script gets them, the pick list of a lookup number from the button
// and F3, the script's own pick list, the calculator pad, and a cancelled
// check list ending the run without commit.
#include "questiondriver.h"
#include "scripttest.h"
#include "common/frmqrylookup.h"
#include "common/frmsimpleinquiry.h"
#include "common/lookuptest.h"
#include "platform/ui/calcedit.h"
#include "scripting/customproductrun.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "scripting/host/dmscripter.h"
#include "scripting/host/frmscriptqa.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using scripting::TfrmScriptQA;
using scripttest::QuestionDriver;
using scripttest::QuestionStep;
using scripttest::typeAnswer;

// Opens the check list and clicks the items at those positions, as a user
// ticks them.
void tickItems(ui::TCheckComboBox *combo, const QList<int> &rows)
{
    // The list has to be open and its events handled before the positions of its items are asked
    // for, because the clicks below go to real places on the screen widget. With no rows given it
    // is just opened and closed again.
    combo->showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView *list = combo->view();
    for (int row : rows) {
        // visualRect answers in the coordinates of the viewport, so the click has to go to the
        // viewport and not to the list itself.
        const QRect at = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at.center());
        QCoreApplication::processEvents();
    }
    combo->hidePopup();
    QCoreApplication::processEvents();
}

QStringList itemsOf(const ui::TCheckComboBox *combo)
{
    // Kept in the order of the list, so a test can check the sorting as well as the contents.
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

// Enter in the grid itself, not in the editor, presses "&Answer".
void enterInGrid(TfrmScriptQA *form)
{
    // The key press alone would reach the grid, but the focus has to leave the editor first, as it
    // does when a user moves to the grid.
    form->DBView->setFocus();
    QTest::keyClick(form->DBView, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The button at the right of a button editor.
QToolButton *editorButton(QWidget *editor)
{
    // Looks through all descendants of the editor and takes the first button. The answer is null
    // for an editor that has none.
    const QList<QToolButton *> buttons = editor->findChildren<QToolButton *>();
    return buttons.isEmpty() ? nullptr : buttons.first();
}

// Adds to the question tests some items and customers to choose from, and a way to serve the pick
// list that a question opens. The tests share one pattern: whatever must react is set up first,
// because the script's run does not return until its questions are answered.
class QuestionListsTest : public scripttest::QuestionTest {
protected:
    // QuestionTest has no set-up of its own, so calling CompanyTest's directly leaves nothing out.
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Inserted out of order: the lists order them.
        for (const char *item : {"WASHER-M8", "BOLT-M8", "NUT-M8"})
            execute(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('%1', '%1', 'EA')")
                        .arg(QLatin1String(item)));
        // Also out of order, so the customer list can only come out sorted through the order by of
        // the script's statement.
        for (const char *customer : {"Quay Cafe", "Harbour Marine"})
            execute(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('%1')").arg(QLatin1String(customer)));
        // Done before a script runs, because the script's own pick list is expected to open as a
        // TfrmSimpleInquiry.
        common::RegisterSimpleInquiry();
    }
    void execute(const QString &sql)
    {
        // The statement is given the transaction made for it, so the test data does not depend on
        // the one that a script later works in.
        db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) { db::execSql(*dm->IBDatabase, sql, {}, &t); });
    }
    // The next pick list of the catalogue: its title and the codes it
    // offers kept, the row holding Code chosen with OK.
    void pickFromList(const QString &Code, QString &Title, QStringList *Offered = nullptr)
    {
        // Must be called before the script runs, since the list opens in the middle of that run.
        // Code is copied into the handler, but Title and Offered are written through, so the
        // caller's variables have to live until the list has closed.
        whenModalUp([](QWidget *m) { return qobject_cast<common::TfrmqryLookup *>(m) != nullptr; },
                    [Code, &Title, Offered](QWidget *m) {
                        // A plain cast is enough, as the condition above has already checked the
                        // type.
                        auto *lookup = static_cast<common::TfrmqryLookup *>(m);
                        Title = lookup->windowTitle();
                        ui::TGridDBTableView *view = lookup->DBView;
                        (void)QTest::qWaitFor([view] { return view->dataModel()->rowCount() > 0; }, 5000);
                        // Read after the wait, because the rows may arrive only after the window
                        // has opened. If none came in five seconds, the codes are empty and the
                        // check on the row below reports it.
                        const QStringList codes = lookuptest::columnTexts(view, QStringLiteral("ITEMCODE"));
                        if (Offered)
                            *Offered = codes;
                        // indexOf gives -1 for a code that is not offered, and the ASSERT then
                        // ends the handler before a wrong row can be chosen.
                        const int row = int(codes.indexOf(Code));
                        ASSERT_GE(row, 0) << Code.toStdString();
                        view->setFocusedRow(row);
                        lookup->btnClose->click();
                    });
    }
};

// The ticked items come back in the order of the list, joined by commas. An item with a space in
// it is put in quotes: ticking 1 and 2 of Red, Light Blue, Green gives "Light Blue",Green. With
// nothing ticked the answer is an empty text, and the question is still answered.
TEST_F(QuestionListsTest, ACheckListAnswersTheTickedItemsJoinedByCommas)
{
    struct Case {
        const char *question;
        QStringList items;
        QList<int> ticks;
        const char *answer;
    } cases[] = {
        {"AskQuestionWithCheckList('Colours', '', 'Red,Light Blue,Green')",
         {"Red", "Light Blue", "Green"}, {1, 2}, "\"Light Blue\",Green"},
        {"AskQuestionWithDBCheckList('Items', '', 'select ITEMCODE from ITEMMASTER order by 1')",
         {"BOLT-M8", "NUT-M8", "WASHER-M8"}, {0, 2}, "BOLT-M8,WASHER-M8"},
        {"AskQuestionWithCheckList('Colours', 'Pick any', 'Red,Green')", {"Red", "Green"}, {}, ""},
    };
    for (const Case &c : cases) {
        QStringList offered;
        QString rowShows;
        // answerOf returns only after the script has ended, so the step may safely write to these
        // local variables by reference.
        const QVariant answer =
            answerOf(QLatin1String(c.question), {[&](TfrmScriptQA *form, QWidget *editor) {
                         auto *check = qobject_cast<ui::TCheckComboBox *>(editor);
                         // An ASSERT in a step leaves only that step. The values it has not yet
                         // filled in then fail the comparisons after the run.
                         ASSERT_NE(check, nullptr) << c.question;
                         // Read before the ticking, so it is the list as the question first
                         // offered it.
                         offered = itemsOf(check);
                         tickItems(check, c.ticks);
                         enterInGrid(form);
                         // Column 1 of the question's row shows the answer. It is read after
                         // Enter, when the answer has been taken over into the grid.
                         rowShows = form->DBView->item(0, 1)->text();
                     }});
        EXPECT_EQ(offered, c.items) << c.question;
        EXPECT_EQ(answer.toString(), QLatin1String(c.answer)) << c.question;
        EXPECT_EQ(rowShows, QLatin1String(c.answer)) << c.question;
    }
}

// Two questions with the same items follow each other in one script. If the ticks of the first
// were carried over, the click on Green in the second would clear it and the answer would be Red,
// not Green.
TEST_F(QuestionListsTest, EachNewCheckListRowStartsWithoutTicks)
{
    // Starts with a text no editor holds, so the check for an empty value proves that the second
    // step really read its editor.
    QString secondStarts = QStringLiteral("not asked");
    // The driver must exist before run() is called, as its timer answers the questions while run()
    // waits. It hands one step to each new editor, so the first step belongs to 'Front' and the
    // second to 'Back'.
    QuestionDriver driver({[](TfrmScriptQA *form, QWidget *editor) {
                               tickItems(qobject_cast<ui::TCheckComboBox *>(editor), {0, 1});
                               enterInGrid(form);
                           },
                           [&](TfrmScriptQA *form, QWidget *editor) {
                               auto *check = qobject_cast<ui::TCheckComboBox *>(editor);
                               secondStarts = check->editValue();
                               tickItems(check, {1});
                               enterInGrid(form);
                           }});
    ASSERT_TRUE(run(QStringLiteral("var a, b: Variant;\nbegin\n"
                                   "  a := AskQuestionWithCheckList('Front', '', 'Red,Green');\n"
                                   "  b := AskQuestionWithCheckList('Back', '', 'Red,Green');\n"
                                   "  API_VARIANT_OUT := a + '|' + b;\nend.")));
    EXPECT_TRUE(driver.allRan());
    EXPECT_EQ(secondStarts, QString());
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("Red,Green|Green"));
}

// The number 1004 stands for the list of item codes, as the window title confirms. Both ways of
// opening the list are used, and in both the chosen code goes into the editor first and becomes
// the answer only with Enter.
TEST_F(QuestionListsTest, ALookupQuestionOpensThePickListOfItsNumber)
{
    // The button; then F3 over a default, which the pick list searches
    // for first, as every lookup field seeds its list with what it holds.
    QString title;
    // Prepared before the question is asked, because the click in the step below opens the list.
    pickFromList(QStringLiteral("NUT-M8"), title);
    QVariant answer = answerOf(QStringLiteral("AskQuestionWithLookup('Item', '', 1004)"),
                               {[](TfrmScriptQA *, QWidget *editor) {
                                   ASSERT_NE(qobject_cast<ui::TButtonEdit *>(editor), nullptr);
                                   QToolButton *button = editorButton(editor);
                                   ASSERT_NE(button, nullptr);
                                   QTest::mouseClick(button, Qt::LeftButton);
                                   // The list has been closed by now, so this Enter confirms the
                                   // code that it left in the editor.
                                   QTest::keyClick(editor, Qt::Key_Return);
                               }});
    EXPECT_EQ(title, QStringLiteral("Select an Item Code"));
    EXPECT_EQ(answer.toString(), QStringLiteral("NUT-M8"));

    QString preset;
    QStringList offered;
    // Emptied, so that the second check of the title cannot pass on the text of the first list.
    title.clear();
    pickFromList(QStringLiteral("WASHER-M8"), title, &offered);
    answer = answerOf(QStringLiteral("AskQuestionWithLookup('Item', '', 1004, 'WASHER')"),
                      {[&](TfrmScriptQA *, QWidget *editor) {
                          // Read before F3, since the chosen code replaces the default afterwards.
                          preset = qobject_cast<ui::TButtonEdit *>(editor)->text();
                          QTest::keyClick(editor, Qt::Key_F3);
                          QTest::keyClick(editor, Qt::Key_Return);
                      }});
    EXPECT_EQ(preset, QStringLiteral("WASHER"));
    EXPECT_EQ(title, QStringLiteral("Select an Item Code"));
    // All three items are in the table, but the default WASHER narrows the list to the one that
    // matches.
    EXPECT_EQ(offered, QStringList{QStringLiteral("WASHER-M8")});
    EXPECT_EQ(answer.toString(), QStringLiteral("WASHER-M8"));
}

// Both refusals and the good answer happen in a single step. The driver gives no second step to an
// editor it has already served, and a refused answer keeps the same editor open.
TEST_F(QuestionListsTest, AMandatoryLookupQuestionRefusesABlankAndUnknownCodes)
{
    QStringList refusals;
    int rowsWhileRefused = 0;
    bool stayed = false;
    const QVariant answer = answerOf(QStringLiteral("AskMandatoryQuestionWithLookup('Item', 'An item code', 1004)"),
                                     {[&](TfrmScriptQA *form, QWidget *editor) {
                                         QTest::keyClick(editor, Qt::Key_Return);
                                         QCoreApplication::processEvents();
                                         // The messages are copied and then cleared, so that the
                                         // check after the unknown code sees only what that code
                                         // caused.
                                         refusals << messageTexts();
                                         // Still one row: a refused answer must not move the
                                         // script on to another question.
                                         rowsWhileRefused = form->DBView->rowCount();
                                         ui::clearShownMessages();
                                         // A code the items do not have is no answer.
                                         typeAnswer(editor, QStringLiteral("NO-SUCH-CODE"));
                                         // The refusal shows in two ways: the form still has the
                                         // very same editor, and a new message has appeared.
                                         stayed = form->AnswerEditor() == editor && !messageTexts().isEmpty();
                                         typeAnswer(editor, QStringLiteral("BOLT-M8"));
                                     }});
    EXPECT_EQ(refusals, QStringList{QStringLiteral("You must Answer this Question")});
    EXPECT_EQ(rowsWhileRefused, 1);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(answer.toString(), QStringLiteral("BOLT-M8"));
}

// Here the script supplies the statement, the window title and the name of the column whose value
// becomes the answer. The handler notes what the window shows, picks a customer by name and closes
// it.
TEST_F(QuestionListsTest, TheScriptsOwnLookupShowsItsStatementUnderItsTitle)
{
    QString title;
    QSize size;
    QStringList offered;
    // Only a window of this type sets the handler off, so another modal window would not be taken
    // for the list.
    whenModalUp([](QWidget *m) { return qobject_cast<common::TfrmSimpleInquiry *>(m) != nullptr; },
                [&](QWidget *m) {
                    auto *inquiry = static_cast<common::TfrmSimpleInquiry *>(m);
                    title = inquiry->windowTitle();
                    size = inquiry->size();
                    (void)QTest::qWaitFor([inquiry] { return inquiry->DBView->dataModel()->rowCount() > 1; }, 5000);
                    offered = lookuptest::columnTexts(inquiry->DBView, QStringLiteral("CUSTOMER"));
                    // The row is found by its text and not by a fixed number, so the choice does
                    // not rest on the sorting that is checked further down.
                    inquiry->DBView->setFocusedRow(int(offered.indexOf(QStringLiteral("Harbour Marine"))));
                    inquiry->btnClose->click();
                });
    const QVariant answer = answerOf(
        QStringLiteral("AskQuestionWithUserDefinedLookup('select CUSTOMER from CUSTOMERMASTER order by CUSTOMER', "
                       "'Who', '', '', 'Customers', 'CUSTOMER')"),
        {[](TfrmScriptQA *, QWidget *editor) {
            QTest::mouseClick(editorButton(editor), Qt::LeftButton);
            QTest::keyClick(editor, Qt::Key_Return);
        }});
    EXPECT_EQ(title, QStringLiteral("Customers"));
    EXPECT_EQ(size, QSize(440, 320));
    // Quay Cafe was inserted first, so this order comes from the statement's order by.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Harbour Marine"), QStringLiteral("Quay Cafe")}));
    EXPECT_EQ(answer.toString(), QStringLiteral("Harbour Marine"));
}

// Covers three ways to the answer: typing it, working it out on the pad, and leaving the pad with
// Escape. In each case the last Enter, given in the editor itself, is what answers the question.
TEST_F(QuestionListsTest, ADoubleQuestionIsAnsweredInTheCalculatorEditor)
{
    const QVariant typed = answerOf(QStringLiteral("AskQuestion('Rate', 'DOUBLE')"),
                                    {[](TfrmScriptQA *, QWidget *editor) {
                                        ASSERT_NE(qobject_cast<ui::TCalcEdit *>(editor), nullptr);
                                        typeAnswer(editor, QStringLiteral("2.5"));
                                    }});
    EXPECT_EQ(typed.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(typed.toDouble(), 2.5);

    // Worked out on the pad from what the editor holds: each operation on
    // the running result as keyed; Enter puts the result into the editor.
    struct Case {
        // The start value is what the editor holds when the pad opens, and it serves as the first
        // operand: 9 and then "/4" gives 2.25. There is no precedence: 2+3*4 is 5*4 = 20, not 14.
        // In "-10" after 7 the minus subtracts, giving -3.
        const char *start;
        const char *keys;
        double result;
    } cases[] = {{"", "1.5+1", 2.5}, {"9", "/4", 2.25}, {"", "2+3*4", 20}, {"7", "-10", -3}, {"", "0.1+0.2", 0.3}};
    for (const Case &c : cases) {
        QString display;
        const QVariant worked = answerOf(QStringLiteral("AskQuestion('Rate', 'DOUBLE')"),
                                         {[&](TfrmScriptQA *, QWidget *editor) {
                                             auto *calc = qobject_cast<ui::TCalcEdit *>(editor);
                                             calc->setText(QLatin1String(c.start));
                                             QTest::mouseClick(editorButton(calc), Qt::LeftButton);
                                             ui::TCalculatorPad *pad = calc->calculator();
                                             ASSERT_NE(pad, nullptr);
                                             QTest::keyClicks(pad, QLatin1String(c.keys));
                                             // This Enter goes to the pad and moves its result
                                             // into the editor. The later one goes to the editor
                                             // and answers the question.
                                             QTest::keyClick(pad, Qt::Key_Return);
                                             QCoreApplication::processEvents();
                                             // Kept only for the failure message, to tell a wrong
                                             // sum from a wrong take-over into the answer.
                                             display = calc->text();
                                             QTest::keyClick(calc, Qt::Key_Return);
                                         }});
        EXPECT_DOUBLE_EQ(worked.toDouble(), c.result) << c.keys << " shown " << display.toStdString();
    }

    // A division by nought says so and keeps the pad; Escape leaves the
    // editor as it was. The pad's keys work as its keyboard does.
    QString error, afterEscape;
    const QVariant kept = answerOf(QStringLiteral("AskQuestion('Rate', 'DOUBLE')"),
                                   {[&](TfrmScriptQA *, QWidget *editor) {
                                       auto *calc = qobject_cast<ui::TCalcEdit *>(editor);
                                       calc->setText(QStringLiteral("4"));
                                       // F4 opens the pad as the button did in the cases above.
                                       QTest::keyClick(calc, Qt::Key_F4);
                                       ui::TCalculatorPad *pad = calc->calculator();
                                       ASSERT_NE(pad, nullptr);
                                       // The pad's buttons are found by their object names.
                                       // Together with the 4 from the editor these three clicks
                                       // work out 4 / 0.
                                       for (const char *key : {"CalcKey/", "CalcKey0", "CalcKey="})
                                           pad->findChild<QToolButton *>(QLatin1String(key))->click();
                                       error = pad->display()->text();
                                       // calculator() is the open pad, and null when there is
                                       // none. The error must leave the pad open, while Escape
                                       // below must close it.
                                       EXPECT_NE(calc->calculator(), nullptr);
                                       QTest::keyClick(pad, Qt::Key_Escape);
                                       QCoreApplication::processEvents();
                                       EXPECT_EQ(calc->calculator(), nullptr);
                                       // Neither the failed division nor the closing may have
                                       // touched the editor, so Enter still answers with 4.
                                       afterEscape = calc->text();
                                       QTest::keyClick(calc, Qt::Key_Return);
                                   }});
    EXPECT_EQ(error, QStringLiteral("Error"));
    EXPECT_EQ(afterEscape, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(kept.toDouble(), 4);
}

// The script inserts GONE in its own transaction, asks, and would then insert LATER. Cancelling at
// the question has to undo the first insert and keep the second from being reached, so neither row
// may be found afterwards.
TEST_F(QuestionListsTest, ACancelledCheckListEndsTheRunWithoutCommit)
{
    QuestionDriver driver({[](TfrmScriptQA *form, QWidget *editor) {
        // An item is ticked first, so that the cancel also has to throw away an answer already
        // begun.
        tickItems(qobject_cast<ui::TCheckComboBox *>(editor), {0});
        form->btnCancel->click();
    }});
    // The quotes are doubled because the SQL is itself a text inside the Pascal script.
    EXPECT_FALSE(run(QStringLiteral(
        "var q: TpFIBQuery;\nbegin\n"
        "  q := TpFIBQuery.Create(nil); q.Transaction := ScriptTransaction; q.SQL.Text := 'insert into "
        "ANALYSISGROUPS (ANALYSISGROUP) values (''GONE'')'; q.ExecQuery;\n"
        "  AskQuestionWithCheckList('Colours', '', 'Red,Light Blue,Green');\n"
        "  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''LATER'')');\nend.")));
    EXPECT_TRUE(driver.allRan());
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP in ('GONE', 'LATER')")), 0);
    // Gives the form the chance to finish closing before the test asks whether it is gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(scripting::scriptQAForm(), nullptr);
}

TEST_F(QuestionListsTest, ARulesScriptAsksFromCheckListsAndLookupsToo)
{
    // A custom product's rules script has the same questions: the ticked
    // holes and the picked item make its line's description.
    QString title;
    // Prepared although the check list comes first. The handler waits for a pick list window,
    // which opens only at the second question.
    pickFromList(QStringLiteral("BOLT-M8"), title);
    // One step for each question, in the order in which the script's expression asks them.
    QuestionDriver driver({[](TfrmScriptQA *form, QWidget *editor) {
                               tickItems(qobject_cast<ui::TCheckComboBox *>(editor), {0, 2});
                               enterInGrid(form);
                           },
                           [](TfrmScriptQA *, QWidget *editor) {
                               QTest::keyClick(editor, Qt::Key_F3);
                               QTest::keyClick(editor, Qt::Key_Return);
                           }});
    // Starts as false, so only a run that reports success can pass.
    bool succeeded = false;
    // Named variables and not literals, because the description is read back from here after the
    // run.
    QString codeType = QStringLiteral("Item"), code = QStringLiteral("GATE"), description, notes;
    double quantity = 1;
    scripting::RunSalesCustomProductScript(
        succeeded, QStringLiteral("O1"), QStringLiteral("ACME"), codeType, code, description, quantity, 5001,
        QStringLiteral("begin\n"
                       "  CUSTOMPRODUCTDESCRIPTION := AskQuestionWithCheckList('Holes', '', 'Top,Middle row,Bottom')\n"
                       "    + ' / ' + AskMandatoryQuestionWithLookup('Fixing', '', 1004);\n"
                       "  LINEUNITPRICE := 1;\nend."),
        notes, nullptr, false, false);
    EXPECT_TRUE(driver.allRan());
    EXPECT_TRUE(succeeded) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(title, QStringLiteral("Select an Item Code"));
    // Holes 0 and 2 are Top and Bottom. Neither contains a space, so no quotes appear, unlike what
    // Middle row would have brought.
    EXPECT_EQ(description, QStringLiteral("Top,Bottom / BOLT-M8"));
}

// With the flag set, each kind of question must return at once with a null value and let the
// script carry on to its normal end, without showing the form.
TEST_F(QuestionListsTest, NoQuestionIsAskedDuringAnAutomationCall)
{
    core::run().AutomationCallActive = true;
    for (const char *question :
         {"AskQuestionWithCheckList('Colours', '', 'Red,Green')",
          "AskQuestionWithDBCheckList('Items', '', 'select ITEMCODE from ITEMMASTER')",
          "AskQuestionWithLookup('Item', '', 1004)", "AskMandatoryQuestionWithLookup('Item', '', 1004)",
          "AskQuestionWithUserDefinedLookup('select CUSTOMER from CUSTOMERMASTER', 'Who')"}) {
        bool asked = false;
        // If a question were asked after all, the script would wait for an answer that nobody
        // gives. The timer notices the form and closes it, so the test fails and does not hang. It
        // is declared after asked and so is destroyed before the variable it writes to.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (TfrmScriptQA *form = scripting::scriptQAForm()) {
                asked = true;
                form->close();
            }
        });
        watch.start(5);
        // The output is first set to 'unset', so a null found afterwards must have come from the
        // question itself and not from an assignment that never took place.
        EXPECT_TRUE(run(QStringLiteral("begin\n  API_VARIANT_OUT := 'unset';\n  API_VARIANT_OUT := ")
                        + QLatin1String(question) + QStringLiteral(";\nend.")))
            << question;
        EXPECT_FALSE(asked) << question;
        const QVariant answer = scripting::scripter().ApiVariantOut;
        EXPECT_TRUE(!answer.isValid() || answer.isNull()) << question << ": " << answer.toString().toStdString();
    }
    // The setting outlives this test, so it is put back for those that ask questions after it.
    core::run().AutomationCallActive = false;
}

} // namespace
