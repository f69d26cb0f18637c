// The questions a script asks, answered through the real question form:
// the value list and its default, the refusals of the Answer button, empty
// answers, a cancelled question ending the run without commit, and a
// custom product's answers kept with its sales or job line and shown again.
#include "questiondriver.h"
#include "scripttest.h"
#include "common/lookuptest.h"
#include "common/frmsimpleinquiry.h"
#include "documents/frmqaview.h"
#include "scripting/customproductrun.h"
#include "scripting/host/dmscripter.h"
#include "scripting/host/frmscriptqa.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <deque>

#include <gtest/gtest.h>

namespace {

using scripting::TfrmScriptQA;
using scripttest::QuestionDriver;
using scripttest::QuestionStep;
using scripttest::typeAnswer;

using ScriptQuestionsTest = scripttest::QuestionTest;

// The step passed to answerOf runs while the question is still open, so what it sees of the form
// is copied into items and preset and compared after the run is over.
TEST_F(ScriptQuestionsTest, AValueListShowsItsItemsWithTheMarkedDefault)
{
    QStringList items;
    QString preset;
    const QVariant picked = answerOf(QStringLiteral("AskQuestion('Colour', 'TEXT', '', 'Red,Green[D],Blue')"),
                                     {[&](TfrmScriptQA *form, QWidget *editor) {
                                         EXPECT_EQ(form->windowTitle(), QStringLiteral("Custom Questions & Answers"));
                                         auto *combo = qobject_cast<QComboBox *>(editor);
                                         // ASSERT_NE leaves the step, not the test. If the editor
                                         // were no combo box, the keys below would not be sent and
                                         // the checks after the run would still be reached.
                                         ASSERT_NE(combo, nullptr);
                                         for (int i = 0; i < combo->count(); ++i)
                                             items << combo->itemText(i);
                                         // Read before the Down key, which changes the current
                                         // text.
                                         preset = combo->currentText();
                                         // One step down from the preset Green, at index 1,
                                         // reaches Blue, at index 2. The pick therefore differs
                                         // from the default, and Return alone could not produce
                                         // it.
                                         QTest::keyClick(combo, Qt::Key_Down);
                                         QTest::keyClick(combo, Qt::Key_Return);
                                     }});
    // The [D] mark is taken off the text: the list offers Green, not Green[D].
    EXPECT_EQ(items, (QStringList{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue")}));
    EXPECT_EQ(preset, QStringLiteral("Green"));
    EXPECT_EQ(picked.toString(), QStringLiteral("Blue"));

    // A default value given to the question wins over the mark.
    answerOf(QStringLiteral("AskQuestion('Colour', 'TEXT', '', 'Red,Green[D],Blue', 'Blue')"),
             {[&](TfrmScriptQA *, QWidget *editor) {
                 // preset still holds Green from the first question, so reading Blue here cannot
                 // be a leftover.
                 preset = qobject_cast<QComboBox *>(editor)->currentText();
                 QTest::keyClick(editor, Qt::Key_Return);
             }});
    EXPECT_EQ(preset, QStringLiteral("Blue"));

    // An INTEGER value list hands back a number.
    const QVariant size = answerOf(QStringLiteral("AskQuestion('Size', 'INTEGER', '', '10,20[D]') + 1"),
                                   {[&](TfrmScriptQA *, QWidget *editor) { QTest::keyClick(editor, Qt::Key_Return); }});
    // Return accepts the marked 20 and the script adds 1 to it. Joined as text the result would
    // read 201, so 21 shows that the answer took part in the sum as a number.
    EXPECT_EQ(size.toInt(), 21);
}

// Gives an empty text to a question of each listed type. None of them is mandatory or has a value
// list, so the blank is accepted and comes back as a value of that type.
TEST_F(ScriptQuestionsTest, EmptyAnswersAreTheTypesEmptyValue)
{
    struct Case {
        const char *type;
        // The QVariant takes the type of its initialiser, so 0, 0.0, false and QString() are held
        // as int, double, bool and text.
        QVariant expected;
    } cases[] = {{"INTEGER", 0}, {"DOUBLE", 0.0}, {"BOOLEAN", false}, {"TEXT", QString()}};
    for (const Case &c : cases) {
        const QVariant answer = answerOf(QStringLiteral("AskQuestion('Q', '") + QLatin1String(c.type) + QStringLiteral("')"),
                                         {[&](TfrmScriptQA *, QWidget *editor) { typeAnswer(editor, QString()); }});
        // The type is added to the message because the loop goes on after a failure, and the line
        // alone would not tell which case broke.
        EXPECT_EQ(answer, c.expected) << c.type;
    }
}

// Covers three kinds of refusal: a number outside its range or off its step, a list with nothing
// chosen, and a mandatory question left blank. In each the same step goes on to give a valid
// answer, as the run cannot end before that.
TEST_F(ScriptQuestionsTest, TheAnswerButtonRefusesWhatTheQuestionDoesNotAllow)
{
    // 1 to 10 in steps of 0.5: each refusal leaves the question open, the
    // limits themselves are accepted. The script sums the three answers.
    QStringList shown;
    // Builds the step for one question: the values to be refused first, then the one that closes
    // it.
    auto refuseThenAnswer = [&](QStringList refused, QString accepted) -> QuestionStep {
        // refused and accepted are captured by copy because the step is called long after
        // refuseThenAnswer has returned and its parameters are gone. shown belongs to the test
        // body and outlives the run, so a reference is enough.
        return [&, refused, accepted](TfrmScriptQA *form, QWidget *editor) {
            for (const QString &value : refused) {
                typeAnswer(editor, value);
                // The same editor still being the active one is the sign that the question was not
                // accepted. An accepted value would have moved the form on.
                EXPECT_EQ(form->AnswerEditor(), editor) << value.toStdString();
                // Messages add up during a run, so the last one belongs to the value just typed.
                // The check for an empty list keeps last() valid when no message came up.
                if (!messageTexts().isEmpty())
                    shown << messageTexts().last();
            }
            typeAnswer(editor, accepted);
        };
    };
    // One step per question, in the order the script asks. 0.75 is both below 1 and off the step,
    // 10.5 is on the step but above 10, and 2.25 is in range but off the step. The driver has to
    // exist before run() starts, since the questions are answered from inside that call.
    QuestionDriver driver({refuseThenAnswer({QStringLiteral("0.75"), QStringLiteral("10.5")}, QStringLiteral("1")),
                           refuseThenAnswer({QStringLiteral("2.25")}, QStringLiteral("2.5")),
                           refuseThenAnswer({}, QStringLiteral("10"))});
    // Asserted, as API_VARIANT_OUT has no meaning for this test unless the script reached its last
    // line.
    ASSERT_TRUE(run(QStringLiteral("var a, b, c: Variant;\nbegin\n"
                                   "  a := AskQuestionNumericRange('Depth', 'DOUBLE', '', 1, 10, 0.5);\n"
                                   "  b := AskQuestionNumericRange('Depth', 'DOUBLE', '', 1, 10, 0.5);\n"
                                   "  c := AskQuestionNumericRange('Depth', 'DOUBLE', '', 1, 10, 0.5);\n"
                                   "  API_VARIANT_OUT := a + b + c;\nend.")));
    // The sum and the messages could not tell a skipped step as clearly as this does.
    EXPECT_TRUE(driver.allRan());
    // For 0.75 only the range message appears, not the one about increments: the lower limit is
    // tested before the step.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Sorry - This value must be greater than 1"),
                                  QStringLiteral("Sorry - This value must be less than 10"),
                                  QStringLiteral("Sorry - This value must be in increments of 0.5")}));
    // 1 + 2.5 + 10 = 13.5, so both limits went through unchanged along with a value on the step.
    EXPECT_DOUBLE_EQ(scripting::scripter().ApiVariantOut.toDouble(), 13.5);

    // A blank answer to a list without a marked default, and to a
    // mandatory question, is refused; the question stays until answered.
    QStringList refusals;
    const QVariant size = answerOf(QStringLiteral("AskQuestion('Size', 'TEXT', '', 'Small,Large')"),
                                   {[&](TfrmScriptQA *, QWidget *editor) {
                                       // With no marked item the list starts without a choice, and
                                       // Return has nothing to accept.
                                       QTest::keyClick(editor, Qt::Key_Return);
                                       // The whole message list is appended, not just its last
                                       // entry. The two texts expected at the end thus also
                                       // require that nothing is left over from the runs before.
                                       refusals << messageTexts();
                                       auto *combo = qobject_cast<QComboBox *>(editor);
                                       // Index 1 is Large, so the items start at index 0 with
                                       // Small and no blank row stands before them.
                                       combo->setCurrentIndex(1);
                                       QTest::keyClick(editor, Qt::Key_Return);
                                   }});
    EXPECT_EQ(size.toString(), QStringLiteral("Large"));
    const QVariant name = answerOf(QStringLiteral("AskMandatoryQuestion('Name')"),
                                   {[&](TfrmScriptQA *, QWidget *editor) {
                                       // Two blanks count as no answer for a mandatory question,
                                       // so the refusal does not depend on the text being of zero
                                       // length.
                                       typeAnswer(editor, QStringLiteral("  "));
                                       refusals << messageTexts();
                                       typeAnswer(editor, QStringLiteral("Ada"));
                                   }});
    EXPECT_EQ(name.toString(), QStringLiteral("Ada"));
    EXPECT_EQ(refusals, (QStringList{QStringLiteral("A value must be selected from the drop down list"),
                                     QStringLiteral("You must Answer this Question")}));
}

// Compares the two ways out of a question without an answer. By default the run stops and its open
// work is dropped; with the last argument of AskQuestion set to False the script goes on and its
// work is committed.
TEST_F(ScriptQuestionsTest, ACancelledQuestionEndsTheRunWithoutCommit)
{
    QuestionDriver driver({[](TfrmScriptQA *form, QWidget *) { form->btnCancel->click(); }});
    // The GONE row is already inserted in ScriptTransaction when the question comes up, while the
    // LATER insert stands behind it. The cancel has to undo the first and keep the second from
    // being reached.
    EXPECT_FALSE(run(QStringLiteral(
        "var q: TpFIBQuery;\nbegin\n"
        "  q := TpFIBQuery.Create(nil); q.Transaction := ScriptTransaction; q.SQL.Text := 'insert into "
        "ANALYSISGROUPS (ANALYSISGROUP) values (''GONE'')'; q.ExecQuery;\n"
        "  AskQuestion('Sure?');\n"
        "  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''LATER'')');\nend.")));
    EXPECT_TRUE(driver.allRan());
    // One count covers both rows: a result of 1 would mean that either the rollback or the stop
    // had failed.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP in ('GONE', 'LATER')")), 0);
    // Lets pending events run first, so that a form whose removal goes through the event queue is
    // gone before it is looked for.
    QCoreApplication::processEvents();
    EXPECT_EQ(scripting::scriptQAForm(), nullptr);

    // Told not to end, the script runs on with the empty answer.
    QuestionDriver onwards({[](TfrmScriptQA *form, QWidget *) { form->close(); }});
    // Here the form is closed instead of cancelled by its button. The INTEGER question then gives
    // 0, the comparison holds and the insert is made; any other empty value would leave the table
    // without KEPT.
    EXPECT_TRUE(run(QStringLiteral("begin\n  if AskQuestion('Count', 'INTEGER', '', '', '', False) = 0 then\n"
                                   "    ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''KEPT'')');\nend.")));
    // Counted after the run, so the row also had to outlast the end of the script.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP = 'KEPT'")), 1);
}

// Runs one rules script for a sales line and for a job line. It follows the answers from the form
// into the line's question table and from there into the view that shows them again.
TEST_F(ScriptQuestionsTest, ACustomProductsAnswersAreKeptWithItsLineAndShown)
{
    common::RegisterSimpleInquiry();
    // The answers feed two different results, the first the description and the second the
    // quantity. The price is fixed, so it stays the same whatever is answered.
    const QString rules = QStringLiteral(
        "begin\n"
        "  CUSTOMPRODUCTDESCRIPTION := 'Gate ' + AskQuestion('Colour', 'TEXT', 'Paint colour', 'Red,Green[D],Blue');\n"
        "  LINEQTY := AskQuestion('Width', 'INTEGER', 'Millimetres');\n"
        "  LINEUNITPRICE := 100;\n"
        "end.");
    // The two cases differ in the job flag, the table and the key column. Everything else expected
    // below is the same for both.
    struct Case {
        bool job;
        const char *table;
        const char *lineColumn;
        double line;
    } cases[] = {{false, "SALESBOMQUESTIONS", "SALESLINESYSUNIQUEID", 5001},
                 {true, "JOBBOMQUESTIONS", "JOBLINESYSUNIQUEID", 7001}};
    for (const Case &c : cases) {
        QStringList rowsOnForm;
        // The steps stand in the order of the questions: Colour, then Width. The second can look
        // back at the row the first has left on the form.
        QuestionDriver driver({[](TfrmScriptQA *, QWidget *editor) {
                                   QTest::keyClick(editor, Qt::Key_Down); // Green to Blue
                                   QTest::keyClick(editor, Qt::Key_Return);
                               },
                               [&](TfrmScriptQA *form, QWidget *editor) {
                                   // The first row stays, answered and locked.
                                   rowsOnForm << form->DBView->item(0, 0)->text() << form->DBView->item(0, 1)->text();
                                   // An answered row has no editor widget in its answer column any
                                   // more; the answer is plain item text, read just above.
                                   EXPECT_EQ(form->DBView->cellWidget(0, 1), nullptr);
                                   typeAnswer(editor, QStringLiteral("1200"));
                               }});
        // Starts false, so that a true below must have been set by the call.
        bool succeeded = false;
        QString codeType = QStringLiteral("Item"), code = QStringLiteral("GATE"), description, notes;
        // The call changes quantity and description in place. Starting from 1, the 1200 expected
        // later can only come from LINEQTY, while the price is the return value.
        double quantity = 1;
        const double price = scripting::RunSalesCustomProductScript(succeeded, QStringLiteral("O1"),
                                                                    QStringLiteral("ACME"), codeType, code,
                                                                    description, quantity, c.line, rules, notes,
                                                                    nullptr, c.job, false);
        EXPECT_TRUE(driver.allRan());
        // On failure the messages of the run are printed, as succeeded alone does not tell why the
        // script stopped.
        EXPECT_TRUE(succeeded) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(price, 100);
        EXPECT_EQ(quantity, 1200);
        EXPECT_EQ(description, QStringLiteral("Gate Blue"));
        EXPECT_EQ(rowsOnForm, (QStringList{QStringLiteral("Colour"), QStringLiteral("Blue")}));
        // As after a cancelled question, the form must be gone at the end of a normal run, or the
        // next case would start with the rows of this one.
        QCoreApplication::processEvents();
        EXPECT_EQ(scripting::scriptQAForm(), nullptr);

        // list() joins the rows into one text but takes no order of its own, so the inner select
        // sorts them by SYSUNIQUEID first. The line number goes through qint64 because
        // QString::number keeps just six significant digits of a double by default.
        const QString rows = valueFrom(company, QStringLiteral("select list(QUESTIONTEXT || '=' || ANSWERVALUE || '/' "
                                                               "|| ITEMCODE, ';') from (select * from ")
                                                    + QLatin1String(c.table) + QStringLiteral(" where ")
                                                    + QLatin1String(c.lineColumn) + QStringLiteral(" = ")
                                                    + QString::number(qint64(c.line))
                                                    + QStringLiteral(" order by SYSUNIQUEID)"))
                                 .toString();
        // Width is stored as the text 1200, and both rows carry the item code beside the answer.
        EXPECT_EQ(rows, QStringLiteral("Colour=Blue/GATE;Width=1200/GATE")) << c.table;

        QStringList questions, answers;
        // The handler is set up before the view is opened, because the call that shows it does not
        // return while the view is up.
        lookuptest::onNextModal([&](QWidget *w) {
            auto *inquiry = qobject_cast<documents::TfrmQAView *>(w);
            // A wrong kind of window ends the handler here. Both lists then stay empty and the
            // comparisons after the call fail as well.
            ASSERT_NE(inquiry, nullptr);
            EXPECT_EQ(inquiry->windowTitle(), QStringLiteral("Custom Product Q&A View"));
            // The grid is read inside the handler, while the view still exists; only the copied
            // texts are used afterwards.
            questions = lookuptest::columnTexts(inquiry->DBView, QStringLiteral("QUESTIONTEXT"));
            answers = lookuptest::columnTexts(inquiry->DBView, QStringLiteral("ANSWERVALUE"));
        });
        // Takes the same job flag and line that the script ran with, so it finds the rows written
        // above and not those of the other case.
        documents::ShowProductQuestionAnswers(c.job, qint64(c.line));
        EXPECT_EQ(questions, (QStringList{QStringLiteral("Colour"), QStringLiteral("Width")})) << c.table;
        EXPECT_EQ(answers, (QStringList{QStringLiteral("Blue"), QStringLiteral("1200")})) << c.table;
    }
}

// Runs one rules script twice with the same answer, first as a test run with a trace and then for
// the line itself. The order matters: the count of written rows expected after the test run would
// no longer hold once the real run has been made.
TEST_F(ScriptQuestionsTest, AGateIsPricedAndBuiltFromItsAnswerAndATestRunOnlyListsTheSame)
{
    // The order has two lines, 10 for the gate and 20 for the bolts. They are the two rows counted
    // after the test run, and the reason why the line added later becomes number 30.
    execOn(company,
           {QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SOURCEDBY, CUSTOMSTYLE) "
                           "values ('GATE-AUTO', 'Automatic gate', 'EA', 'Custom', 'Rules')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE) "
                           "values ('BOLT-M8', 'Bolt M8', 'EA', 0.45)"),
            QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                           "STDSELLPRICE) values ('INSTALL', 'Installation', 'EA', 85)"),
            QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERDATE) "
                           "values ('O1', 'Harbour Marine', current_date)"),
            QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE) "
                           "values ('O1', 10, 'Item Code', 'GATE-AUTO')"),
            QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE) "
                           "values ('O1', 20, 'Item Code', 'BOLT-M8')")});
    if (dm->ReadTransaction->inTransaction())
        dm->ReadTransaction->commitRetaining();
    // The database gives the key of the line, so it is read back instead of being assumed.
    const qint64 line =
        valueFrom(company, QStringLiteral("select SYSUNIQUEID from SALESLINES where LINENUMBER = 10")).toLongLong();
    // 150, 60 a metre over the first, and eight bolts a metre.
    const QString rules = QStringLiteral(
        "var w: Double;\n"
        "begin\n"
        "  w := AskQuestion('Gate width (m)', 'DOUBLE', '', '', '1.5');\n"
        "  LINEUNITPRICE := 150 + 60 * (w - 1) + GetStdSellPrice('Item', 'BOLT-M8') * 8 * w;\n"
        "  InsertBOMHeader('');\n"
        "  InsertBOMStep('Cut', 10, 'Cut to width', '');\n"
        "  InsertBOMLine('Cut', 'item', 'BOLT-M8', w * 8, 10, 0, 'Run', '', '');\n"
        "  SetBOMRunDuration(w * 60, '');\n"
        "  InsertSOLine('Descriptor', 'INSTALL', 1, 85);\n"
        "end.");
    // A trace list makes it a test run and nullptr a real one. The checks inside are shared, so
    // both runs must ask, preset and price alike.
    const auto configure = [&](QStringList *trace) {
        QString defaultShown;
        QuestionDriver driver({[&](TfrmScriptQA *, QWidget *editor) {
            // With any other kind of editor defaultShown stays empty and the comparison with 1.5
            // below fails.
            if (auto *edit = qobject_cast<QLineEdit *>(editor))
                defaultShown = edit->text();
            // Differs from the default of 1.5, which would give a price of 185.4, so 249 proves
            // that the typed width was used.
            typeAnswer(editor, QStringLiteral("2.5"));
        }});
        // Clears what the earlier run left, so that a failure prints the messages of this run
        // alone.
        ui::clearShownMessages();
        bool succeeded = false;
        QString codeType, code = QStringLiteral("GATE-AUTO"), description, notes;
        double quantity = 1;
        const double price = scripting::RunSalesCustomProductScript(succeeded, QStringLiteral("O1"),
                                                                    QStringLiteral("Harbour Marine"), codeType, code,
                                                                    description, quantity, double(line), rules, notes,
                                                                    trace, false, false);
        EXPECT_TRUE(driver.allRan());
        EXPECT_TRUE(succeeded) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(defaultShown, QStringLiteral("1.5"));
        // 150 + 90 + 0.45 x 20
        EXPECT_DOUBLE_EQ(price, 249.0);
    };
    // Adds up the rows of the five tables the script can reach. RDB$DATABASE holds exactly one
    // row, which makes the sum a single value. Before the script has written anything it is 2, the
    // two sales lines.
    const auto written = [&] {
        return count(QStringLiteral("select (select count(*) from SALESBOMMASTER) + (select count(*) from "
                                    "SALESBOMSTEPS) + (select count(*) from SALESBOMLINES) + (select count(*) from "
                                    "SALESBOMQUESTIONS) + (select count(*) from SALESLINES) from RDB$DATABASE"));
    };

    // The test run asks and prices the same, writes nothing, keeps no
    // answer and lists every call.
    QStringList trace;
    configure(&trace);
    EXPECT_EQ(written(), 2);
    // Starts with the bracket that closes the argument list. Where the last argument is empty, the
    // expected line has two blanks before that bracket, one from the separator and one from here.
    const char *noAction = " ) [Test Mode - No Action Perfomed]";
    // The price lookup only reads, so it is carried out even in a test run and shows its result;
    // the calls that write are listed without effect. At a width of 2.5 the bolts come to 2.5 * 8
    // = 20 and the duration to 2.5 * 60 = 150. SetBOMRunDuration and InsertSOLine appear under
    // other names than the script uses.
    EXPECT_EQ(trace, (QStringList{QStringLiteral("Function GetStdSellPrice( Item, BOLT-M8 ) Returned: 0.45"),
                                  QStringLiteral("Function InsertBOMHeader( ") + QLatin1String(noAction),
                                  QStringLiteral("Function InsertBOMStep( Cut, 10, Cut to width, ") +
                                      QLatin1String(noAction),
                                  QStringLiteral("Function InsertBOMLine( Cut, item, BOLT-M8, 20, 10, 0, Run, , ") +
                                      QLatin1String(noAction),
                                  QStringLiteral("Function SetRunDuration( 150, ") + QLatin1String(noAction),
                                  QStringLiteral("Function InsertOrderLine( Descriptor, INSTALL, 1, 85, ") +
                                      QLatin1String(noAction)}));

    // Run for the line, it builds the bill, adds the fitting and keeps the
    // answer.
    configure(nullptr);
    const QString key = QString::number(line);
    // The key is put at the very end of the statement, so each text passed in has to finish with
    // its comparison.
    const auto text = [&](const QString &sql) { return valueFrom(company, sql + key).toString(); };
    // The script gave no scale for the duration, and Minutes is what gets stored. The cast fixes
    // the number of decimals, so the text does not depend on the column's own type.
    EXPECT_EQ(text(QStringLiteral("select cast(ASSEMBLYDURATION as numeric(9, 2)) || '|' || ASSEMBLYDURATIONSCALE from SALESBOMMASTER "
                                  "where ITEMCODE = 'GATE-AUTO' and SALESLINESYSUNIQUEID = ")),
              QStringLiteral("150.00|Minutes"));
    // The script passed 'item' as the kind of code; the stored row has the full form Item Code.
    EXPECT_EQ(text(QStringLiteral("select list(LINECODE || '|' || CODETYPE || '|' || PERQTY) from SALESBOMLINES "
                                  "where SALESLINESYSUNIQUEID = ")),
              QStringLiteral("BOLT-M8|Item Code|20.0000"));
    EXPECT_EQ(text(QStringLiteral("select list(QUESTIONTEXT || '=' || ANSWERVALUE || '/' || ITEMCODE) from "
                                  "SALESBOMQUESTIONS where SALESLINESYSUNIQUEID = ")),
              QStringLiteral("Gate width (m)=2.5/GATE-AUTO"));
    // Looked up by its code, as the new line has a key of its own. It follows 10 and 20 as number
    // 30, Descriptor is stored as Descriptor Code, and the price given by the script marks the
    // line as overridden.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select list(LINENUMBER || '|' || CODETYPE || '|' || ORDERUNITPRICE "
                                                "|| '|' || PRICEOVERRIDE) from SALESLINES where LINECODE = 'INSTALL'"))
                  .toString(),
              QStringLiteral("30|Descriptor Code|85.0000|1"));
}

// Asking again is a matter between form and script: the button sets the variables, and the
// script's own loop has to run the questions once more.
TEST_F(ScriptQuestionsTest, AskingAgainKeepsTheOldRowsAndTellsTheScript)
{
    // "Answer last question again" on the only question asks them all again.
    int rowsOnSecondAsking = 0;
    bool lastShown = false;
    QuestionDriver driver({[&](TfrmScriptQA *form, QWidget *editor) {
                               // Read during the question, since a button of a form that is no
                               // longer shown is not visible either.
                               lastShown = form->btnReAskLast->isVisible();
                               // Typed without Return, so the question is still open when the
                               // button is clicked.
                               QTest::keyClicks(editor, QStringLiteral("Bob"));
                               form->btnReAskLast->click();
                           },
                           [&](TfrmScriptQA *form, QWidget *editor) {
                               // Two rows: the one from the first asking stays on the form and the
                               // new question gets its own below it.
                               rowsOnSecondAsking = form->DBView->rowCount();
                               typeAnswer(editor, QStringLiteral("Ann"));
                           }});
    // Both variables are set back at the start of each pass. Without that REASKALLQUESTIONS would
    // stay True after the click and the loop would ask a third time, for which the driver has no
    // step.
    ASSERT_TRUE(run(QStringLiteral("var a: Variant;\nbegin\n  repeat\n    REASKALLQUESTIONS := False;\n"
                                   "    REASKLASTQUESTION := False;\n    a := AskQuestion('Name');\n"
                                   "  until not REASKALLQUESTIONS;\n  API_VARIANT_OUT := a;\nend.")));
    EXPECT_TRUE(driver.allRan());
    EXPECT_TRUE(lastShown);
    EXPECT_EQ(rowsOnSecondAsking, 2);
    // The second pass assigns a anew, so Ann replaces whatever the first asking gave.
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("Ann"));

    // A script that never sets the variables is offered neither button.
    bool allShown = true;
    // allShown starts true, so the false expected below also shows that the step was run.
    answerOf(QStringLiteral("AskQuestion('Name')"), {[&](TfrmScriptQA *form, QWidget *editor) {
                 allShown = form->btnReAskAll->isVisible() || form->btnReAskLast->isVisible();
                 typeAnswer(editor, QStringLiteral("x"));
             }});
    EXPECT_FALSE(allShown);
}

// Puts one statement at a time into a rules script and looks at whether the run succeeds.
TEST_F(ScriptQuestionsTest, ARulesScriptHasTheSmallerSetOfFunctions)
{
    // The general set's table object and a general-only function are
    // unknown to a rules script; the shared ones are there.
    struct Case {
        // Placed between begin and end with a semicolon added, so it has to be a single statement
        // without one.
        const char *statement;
        // The third case is the counterpart of the first two: without it a host that refused all
        // scripts would pass this test.
        bool compiles;
    } cases[] = {{"ScriptTable.Open", false},
                 {"LINEQTY := Length(GetTarvaneCompanies)", false},
                 {"LINEQTY := RoundToDecimalPrecision(2.345, 2)", true}};
    for (const Case &c : cases) {
        ui::clearShownMessages();
        bool succeeded = false;
        QString codeType = QStringLiteral("Item"), code = QStringLiteral("GATE"), description, notes;
        double quantity = 1;
        // The returned price is of no interest here, since the statements set no price; just
        // succeeded is checked.
        scripting::RunSalesCustomProductScript(succeeded, QStringLiteral("O1"), QStringLiteral("ACME"), codeType,
                                               code, description, quantity, 5001,
                                               QStringLiteral("begin\n  ") + QLatin1String(c.statement)
                                                   + QStringLiteral(";\nend."),
                                               notes, nullptr, false, false);
        EXPECT_EQ(succeeded, c.compiles) << c.statement << ": " << messageTexts().join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
