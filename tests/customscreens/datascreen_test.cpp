// The custom data screen on a fresh company copy: a screen opened for a
// stored script with a drawing the test writes, the script's main block
// waiting in DataScreenShow while the test clicks the drawing's boxes and
// the close box, the events called by name, the syntax check, units, and
// what the screen's writers commit.
#include "../scripting/scripttest.h"
#include "datascreentest.h"

#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "customscreens/datascreenhost.h"
#include "customscreens/frmdatacollection.h"
#include "customscreens/screenfunctions.h"
#include "platform/db/database.h"
#include "platform/ui/flexcanvas.h"
#include "scripting/host/dmscripter.h"
#include "scripting/host/frmscriptqa.h"
#include "platform/ui/calcedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using customscreens::TDataScreenEntryPanel;
using customscreens::TfrmDataCollection;

// Records what the script saw, one row a mark, in the order written.
const char *const kMark = "procedure Mark(s: String);\n"
                          "begin\n"
                          "  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''' + s + ''')');\n"
                          "end;\n";

// Each test stores a script, runs it and reads back what it marked. The script's main block blocks
// inside DataScreenShow, so whatever a test does to a shown screen has to be registered with
// whenModalUp before open is called. Errors come back from open as text, and the messages shown
// are read separately.
class DataScreenTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function. Without this return the
        // lines below would go on without a company and its program folder.
        if (HasFatalFailure())
            return;
        // The path ends in a slash, which a script sees as TARVANEPATH: its length is
        // programDir.size() + 1.
        core::run().AppPath = programDir + QLatin1Char('/');
        drawing = writeDrawing(QStringLiteral("station.json"));
    }

    void TearDown() override
    {
        // Every test of this fixture passes through here, so a run that leaves its screen behind
        // fails even if the test itself never looks.
        EXPECT_EQ(customscreens::dataCollectionForm(), nullptr) << "a screen outlived its script";
        CompanyTest::TearDown();
    }

    QString writeDrawing(const QString &name) const
    {
        writeFile(name, datascreentest::stationDrawing());
        return programDir + QLatin1Char('/') + name;
    }

    void store(const QString &name, const QString &text, const QString &file = QString())
    {
        datascreentest::storeDataScreen(core::companyDatabase(), name, text, file);
    }

    // Opens the screen "Station" (its drawing stored with it) for the text;
    // the error that reached the caller, empty when none did.
    QString open(const QString &text, bool syntaxCheck = false, const QString &name = QStringLiteral("Station"))
    {
        // A name is stored once per test. Later calls with another text leave the stored row alone
        // and pass their own text straight to openDataScreen. Only Station is stored with a
        // drawing; another name gets an empty file unless the test stored it first.
        if (!stored.contains(name)) {
            store(name, text, name == QLatin1String("Station") ? drawing : QString());
            stored << name;
        }
        return datascreentest::openDataScreen(text, name, syntaxCheck);
    }

    QString marks() const
    {
        // The inner select puts the rows in the order they were written before list joins them, so
        // two marks read as "1 False|2 False". With no rows the list is null and the result is an
        // empty string.
        return valueFrom(company, QStringLiteral("select list(ANALYSISGROUP, '|') from (select ANALYSISGROUP from "
                                                 "ANALYSISGROUPS order by SYSUNIQUEID)"))
            .toString();
    }

    static bool isScreen(QWidget *w) { return datascreentest::isDataScreen(w); }
    static void click(TfrmDataCollection *screen, ui::FlexId id) { datascreentest::clickObject(screen, id); }

    QString drawing;
    QStringList stored;
};

// The script never calls DataScreenShow, so no handler is registered and the run must finish
// without a window to close.
TEST_F(DataScreenTest, AScriptThatNeverShowsTheScreenRunsHiddenAndTheScreenGoesAtItsEnd)
{
    // Lower-case "end." counts as plain; the constants and the clock's
    // format are the screen's own.
    const QString error = open(QLatin1String(kMark)
                               + QStringLiteral("begin\n"
                                                "  Mark(CURRENTUSER);\n"
                                                "  Mark(IntToStr(Length(TARVANEPATH)));\n"
                                                "  if not REASKALLQUESTIONS and not REASKLASTQUESTION then Mark('no re-ask');\n"
                                                "  Mark(TimeToStr(0.5));\n"
                                                "end."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The third mark shows that both re-ask variables start false. TimeToStr(0.5) is half a day,
    // so noon, written with seconds.
    EXPECT_EQ(marks(), QStringLiteral("ADMIN|%1|no re-ask|12:00:00").arg(programDir.size() + 1));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(isScreen(w)) << "the screen was left behind";
}

// The two handlers are nested: the second is registered while the first show is still up, so it is
// waiting when the script calls DataScreenShow again. Each close lets the main block go on with
// False.
TEST_F(DataScreenTest, TheCloseBoxEndsEachShowWithFalseAndTheSameScreenShowsAgain)
{
    // A QPointer would be null in the second handler if the first window had been destroyed, so
    // the comparison there proves that the window itself was kept.
    QPointer<QWidget> first;
    QRect firstGeometry;
    whenModalUp(isScreen, [&](QWidget *w) {
        auto *screen = static_cast<TfrmDataCollection *>(w);
        first = w;
        firstGeometry = w->geometry();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Station"));
        EXPECT_NE(screen->Flex->objectById(10), nullptr) << "the drawing was not loaded";
        EXPECT_EQ(screen->pnlEntry->height(), 87);
        // This text is not in the drawing's file. Finding it at the second show proves that the
        // drawing was kept and not loaded again.
        screen->Flex->setObjectText(screen->Flex->objectById(10), QStringLiteral("Scanned"));
        whenModalUp(isScreen, [&](QWidget *again) {
            auto *screen = static_cast<TfrmDataCollection *>(again);
            EXPECT_EQ(again, first.data());
            EXPECT_EQ(again->geometry(), firstGeometry);
            ASSERT_NE(screen->Flex->objectById(10), nullptr);
            EXPECT_EQ(screen->Flex->objectById(10)->text, QStringLiteral("Scanned"));
            again->close();
        });
        w->close();
    });
    const QString error = open(QLatin1String(kMark)
                               + QStringLiteral("begin\n"
                                                "  if DataScreenShow then Mark('1 True') else Mark('1 False');\n"
                                                "  if DataScreenShow then Mark('2 True') else Mark('2 False');\n"
                                                "END."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("1 False|2 False"));
    // The window covers the work area, less the frame the window system
    // puts around it.
    if (QScreen *s = QGuiApplication::primaryScreen()) {
        const QRect area = s->availableGeometry();
        EXPECT_TRUE(area.contains(firstGeometry)) << firstGeometry.width() << "x" << firstGeometry.height();
        // The margins leave room for the frame: on a work area 1920 by 1040 the window must be
        // wider than 1880 and higher than 980.
        EXPECT_GT(firstGeometry.width(), area.width() - 40);
        EXPECT_GT(firstGeometry.height(), area.height() - 60);
    }
}

// One run: a click reaches the procedure with the box's id; an error in it
// is shown and the screen stays; showing the shown screen again is an
// error; the next click still works; the Close box closes.
TEST_F(DataScreenTest, ClicksCallTheEventByNameAndAFailedEventLeavesTheScreenUp)
{
    QStringList shownAfter;
    whenModalUp(isScreen, [&](QWidget *w) {
        auto *screen = static_cast<TfrmDataCollection *>(w);
        // The messages are never cleared between clicks, so each entry holds all those so far.
        // Click 1 adds nothing, click 2 adds boom, click 3 adds the refusal to show again, and
        // click 4 adds nothing.
        for (int i = 0; i < 4; ++i) {
            click(screen, 10);
            EXPECT_TRUE(screen->isVisible()) << "click " << i + 1;
            shownAfter << messageTexts().join(QLatin1Char('/'));
        }
        // The script handles 20 by calling DataScreenClose, which ends the wait in the main block.
        // This fifth click therefore leaves no mark of its own.
        click(screen, 20);
        EXPECT_FALSE(screen->isVisible());
    });
    // n is raised before anything can fail, so the count goes on after an error. Clicks 2 and 3
    // stop before their mark, which leaves 1:10 and 4:10, and the main block's own mark follows
    // once the screen is closed.
    const QString error =
        open(QLatin1String(kMark)
             + QStringLiteral("var n: Integer;\n"
                              "procedure DataScreenObjectClick(ObjectID: Integer);\n"
                              "begin\n"
                              "  n := n + 1;\n"
                              "  if n = 2 then raise Exception.Create('boom');\n"
                              "  if n = 3 then DataScreenShow;\n"
                              "  if ObjectID = 20 then DataScreenClose else Mark(IntToStr(n) + ':' + IntToStr(ObjectID));\n"
                              "end;\n"
                              "begin\n"
                              "  n := 0;\n"
                              "  DataScreenShow;\n"
                              "  Mark('main block ended');\n"
                              "end."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("1:10|4:10|main block ended"));
    ASSERT_EQ(shownAfter.size(), 4);
    EXPECT_EQ(shownAfter[0], QString());
    EXPECT_EQ(shownAfter[1], QStringLiteral("boom"));
    EXPECT_TRUE(shownAfter[2].startsWith(QStringLiteral("boom/"))) << shownAfter[2].toStdString();
    // The prefix "boom/" is 5 characters long, so anything longer means that a second message with
    // some text was shown.
    EXPECT_GT(shownAfter[2].size(), 5) << "showing the shown screen said nothing";
    EXPECT_EQ(shownAfter[3], shownAfter[2]);
}

// The script has no DataScreenObjectClick. Even box 20, which closes the screen in the test above,
// does nothing here, because closing is the work of the script's event and not of the box.
TEST_F(DataScreenTest, WithoutTheEventAClickDoesNothing)
{
    whenModalUp(isScreen, [&](QWidget *w) {
        auto *screen = static_cast<TfrmDataCollection *>(w);
        click(screen, 10);
        click(screen, 20);
        EXPECT_TRUE(screen->isVisible());
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        w->close();
    });
    const QString error = open(QLatin1String(kMark) + QStringLiteral("begin\n  DataScreenShow;\n  Mark('closed');\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("closed"));
}

// The question form sets the re-ask marks of the screen that asked; a name
// the engine does not know is ignored.
TEST_F(DataScreenTest, SetScriptVarBooleanSetsTheRunningScriptsVariable)
{
    // The variables are set while the main block waits in DataScreenShow, and the event called by
    // the click then reads them. REASKALLQUESTIONS is left alone, so "all" must not be marked.
    whenModalUp(isScreen, [&](QWidget *w) {
        auto *screen = static_cast<TfrmDataCollection *>(w);
        screen->SetScriptVarBoolean(QStringLiteral("REASKLASTQUESTION"), true);
        screen->SetScriptVarBoolean(QStringLiteral("Answered"), true);
        screen->SetScriptVarBoolean(QStringLiteral("NOSUCHVARIABLE"), true);
        click(screen, 10);
        w->close();
    });
    const QString error =
        open(QLatin1String(kMark)
             + QStringLiteral("var Answered: Boolean;\n"
                              "procedure DataScreenObjectClick(ObjectID: Integer);\n"
                              "begin\n"
                              "  if REASKLASTQUESTION then Mark('last');\n"
                              "  if REASKALLQUESTIONS then Mark('all');\n"
                              "  if Answered then Mark('answered');\n"
                              "end;\n"
                              "begin\n  DataScreenShow;\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("last|answered"));
}

// Several cases carry a delete of ANALYSISGROUPS, so the KEEP row tells whether any of them ran.
// The cases share one store: Station is stored by the first of them, and the later texts are
// passed directly.
TEST_F(DataScreenTest, CompileFaultsAndAMissingDrawingReachTheCaller)
{
    execOn(company, {QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP) values ('KEEP')")});
    const struct {
        const char *name;
        const char *text;
        bool syntaxCheck;
        const char *expected; // the error's start; empty: "Syntax Check - OK"
    } cases[] = {
        {"Station", "begin\n  ExecuteSQL('delete from ANALYSISGROUPS');\nend.", true, ""},
        {"Station", "begin\n  x := 1;\n  y := ;\nend.", true, "Expression expected at 3:"},
        {"Station", "begin\n  ExecuteSQL('delete from ANALYSISGROUPS', True);\nend.", false,
         "Too many actual parameters at 2:"},
        {"Station", "begin\n  RunSystemAction('a', 'b', 500);\nend.", false, "Too many actual parameters at 2:"},
        {"Missing drawing", "begin\nend.", true, "missing.json"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ui::clearShownMessages();
        // open would store this name without a drawing, so the row is written here with the path
        // of a file that does not exist. Adding the name to stored keeps open from storing it
        // again.
        if (QLatin1String(c.name) == QLatin1String("Missing drawing") && !stored.contains(QLatin1String(c.name))) {
            store(QLatin1String(c.name), QLatin1String(c.text), programDir + QStringLiteral("/missing.json"));
            stored << QLatin1String(c.name);
        }
        const QString error = open(QLatin1String(c.text), c.syntaxCheck, QLatin1String(c.name));
        // An empty expected text means the check must pass, with the OK message as the single one
        // shown. In the other cases the error has to reach the caller and the OK message must be
        // absent.
        if (!*c.expected) {
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Syntax Check - OK")});
        } else {
            EXPECT_TRUE(error.contains(QLatin1String(c.expected))) << error.toStdString();
            EXPECT_FALSE(messageTexts().contains(QStringLiteral("Syntax Check - OK")));
        }
    }
    // Nothing ran: a syntax check and a failed compile leave the row.
    EXPECT_EQ(marks(), QStringLiteral("KEEP"));
}

// No DataScreenShow is involved: the error comes out of the main block itself and goes to the
// caller, unlike an error in an event, which is shown while the screen stays.
TEST_F(DataScreenTest, AnErrorOfTheMainBlockReachesTheCallerAndTheScreenGoes)
{
    const QString error =
        open(QLatin1String(kMark) + QStringLiteral("begin\n  Mark('before');\n  raise Exception.Create('stopped');\nend."));
    EXPECT_EQ(error, QStringLiteral("stopped at 7:3"));
    // The mark was committed by its own statement before the failure.
    EXPECT_EQ(marks(), QStringLiteral("before"));
}

// The text lacks the closing "end.", so it is not taken as plain. The caller gets no error; a
// message is the only sign that nothing ran.
TEST_F(DataScreenTest, ATextNeitherPlainNorEncipheredSaysSoAndRunsNothing)
{
    const QString error = open(QStringLiteral("begin DataScreenShow;"));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Either the encrypted script is invalid or you are missing the "
                                                         "\"end.\" at the end of a unencrypted script")});
}

TEST_F(DataScreenTest, UnitsAreStoredScriptsOrFilesOfTheProgramFolder)
{
    writeFile(QStringLiteral("lib.pas"), "function Twice(n: Integer): Integer; begin Result := n * 2; end;\nbegin end.");
    store(QStringLiteral("SHARED"), QStringLiteral("function Thrice(n: Integer): Integer; begin Result := n * 3; end;\n"
                                                   "begin end."));
    // Shared finds the script stored as SHARED, so case does not matter. The file is named twice,
    // with and without a leading backslash, and its second mention must not clash with the first.
    // The sum is 4 * 2 + 1 * 3 = 11.
    const QString error = open(QStringLiteral("uses 'Shared', 'lib.pas', '\\lib.pas';\n") + QLatin1String(kMark)
                               + QStringLiteral("begin\n  Mark(IntToStr(Twice(4) + Thrice(1)));\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("11"));
}

// The screen's writers commit each statement at once: a second attachment
// sees the change while the screen is still up.
TEST_F(DataScreenTest, ExecuteSQLCommitsAtOnceInTheScreensTransaction)
{
    execOn(company, {QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values "
                                    "('NUT-M8', 'Hex nut', 'EA')")});
    QString seenDuringRun;
    // The row is read while the script waits in DataScreenShow, so the transaction of the run has
    // not been closed by the script's end. Read after open returned, it would not tell an
    // immediate commit from one at the end.
    whenModalUp(isScreen, [&](QWidget *w) {
        seenDuringRun = valueFrom(company, QStringLiteral("select ITEMDESCRIPTION from ITEMMASTER where ITEMCODE = 'NUT-M8'"))
                            .toString();
        w->close();
    });
    const QString error = open(
        QLatin1String(kMark)
        + QStringLiteral("begin\n"
                         "  Mark(IntToStr(ExecuteSQL('update ITEMMASTER set ITEMDESCRIPTION = ''Nut'' where ITEMCODE = "
                         "''NUT-M8''')));\n"
                         "  DataScreenShow;\n"
                         "end."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(seenDuringRun, QStringLiteral("Nut"));
    // The mark is the result of ExecuteSQL, the one row that the update changed.
    EXPECT_EQ(marks(), QStringLiteral("1"));
}

// A question the script left open (no FinishQuestions) ends with the run:
// the form goes and the answers were the screen's.
TEST_F(DataScreenTest, TheQuestionsOfARunEndWithIt)
{
    bool answered = false;
    // AskQuestion waits inside the script, and it brings up a question form rather than a data
    // screen, so isScreen would not match it. A timer looks for the form while open is blocked.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        scripting::TfrmScriptQA *form = scripting::scriptQAForm();
        // The form must exist, be visible and have its editor before keys are sent. The flag is
        // set before typing, so a tick that comes during the key events does not answer a second
        // time.
        if (answered || !form || !form->isVisible() || !form->AnswerEditor())
            return;
        answered = true;
        QTest::keyClicks(form->AnswerEditor(), QStringLiteral("B7"));
        QTest::keyClick(form->AnswerEditor(), Qt::Key_Return);
    });
    poll.start();
    const QString error =
        open(QLatin1String(kMark) + QStringLiteral("begin\n  Mark(AskQuestion('Bin'));\nend."));
    poll.stop();
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(answered);
    EXPECT_EQ(marks(), QStringLiteral("B7"));
    EXPECT_FALSE(scripting::scriptQAForm() && scripting::scriptQAForm()->isVisible()) << "the question form stayed";
}

// While a screen is up another opening is dropped: its script never runs.
TEST_F(DataScreenTest, ARequestWhileAScreenIsShownIsDropped)
{
    QString secondError;
    whenModalUp(isScreen, [&](QWidget *w) {
        // This call runs inside the wait of the first screen. It returns at once with no error, so
        // the caller cannot tell from the result that the request was dropped; the missing mark
        // "second" and the unchanged current form show it.
        secondError = open(QLatin1String(kMark) + QStringLiteral("begin\n  Mark('second');\nend."), false,
                           QStringLiteral("Other"));
        EXPECT_EQ(customscreens::dataCollectionForm(), w);
        w->close();
    });
    const QString error = open(QLatin1String(kMark) + QStringLiteral("begin\n  DataScreenShow;\n  Mark('first');\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(secondError.isEmpty()) << secondError.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("first"));
}

// The script editor's class list is handed the screen's engine with
// everything a data-screen script can use, without the drawing (a missing
// one is no error here).
TEST_F(DataScreenTest, ClassListModeHandsTheEngineOverWithoutTheDrawing)
{
    // The same path makes an opening fail in the compile test above. Here it has to pass
    // unnoticed, which shows that the drawing is never read in this mode.
    store(QStringLiteral("Listed"), QString(), programDir + QStringLiteral("/missing.json"));
    int functions = 0;
    QStringList seen;
    // The lister runs during ShowDataScreen and writes to locals of this test through references.
    // The variables are looked up before the objects, and that fixes the order of seen.
    customscreens::setDataScreenClassLister([&](script::Engine &e) {
        functions = int(e.functions().size());
        for (const char *name : {"TARVANEPATH", "CURRENTUSER", "CURRENTCOMPANYID", "REASKALLQUESTIONS",
                                 "REASKLASTQUESTION"})
            if (e.variable(QLatin1String(name)))
                seen << QLatin1String(name);
        for (const char *name : {"TarvaneDB", "ScriptTable"})
            if (e.object(QLatin1String(name)))
                seen << QLatin1String(name);
    });
    QString error;
    // ShowDataScreen is called directly here, so the test turns an exception into text itself,
    // which also lets the lister be reset after a failure.
    try {
        customscreens::ShowDataScreen(QStringLiteral("Begin\nend."), QStringLiteral("Listed"), true, false);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    // The lister holds references to locals of this test, so it has to be cleared before they go,
    // whether the call succeeded or threw.
    customscreens::setDataScreenClassLister({});
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // The next test expects the same number from dataScreenFunctionNames, so adding or removing a
    // function means changing both.
    EXPECT_EQ(functions, 165);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("TARVANEPATH"), QStringLiteral("CURRENTUSER"),
                                 QStringLiteral("CURRENTCOMPANYID"), QStringLiteral("REASKALLQUESTIONS"),
                                 QStringLiteral("REASKLASTQUESTION"), QStringLiteral("TarvaneDB"),
                                 QStringLiteral("ScriptTable")}));
}

// The registration: the screen's 165 functions, and the three it declares
// shorter than the general ones.
TEST_F(DataScreenTest, TheScreensEngineKnowsItsFunctionsWithTheirOwnDeclarations)
{
    QStringList names = customscreens::dataScreenFunctionNames();
    EXPECT_EQ(names.size(), 165);
    // removeDuplicates returns how many names it took out, so zero means that each one is
    // registered once.
    EXPECT_EQ(names.removeDuplicates(), 0);
    // Where a call appears twice, the second form has one argument more than the screen's
    // declaration takes. The pair pins the exact limit: ExecuteSQL takes the statement alone, and
    // a further True is refused.
    const struct {
        const char *call;
        bool compiles;
    } cases[] = {
        {"GetCustomerSellPrice('C', 'Item', 'X', 1, False)", true},
        {"GetCustomerSellPrice('C', 'Item', 'X', 1, False, 'EA')", false},
        {"RunSystemAction('Sales', 'Refresh')", true},
        {"TarvaneEditView('V', '')", true},
        {"TarvaneEditView('V', '', True)", false},
        {"DataScreenShow", true},
        {"DataScreenClose", true},
        {"ExecuteSQL('update ANALYSISGROUPS set ANALYSISGROUP = ''x'' where 1 = 0')", true},
        {"ExecuteSQL('update ANALYSISGROUPS set ANALYSISGROUP = ''x'' where 1 = 0', True)", false},
        {"DataScreenQuestion(1, 'Scan item', 'TEXT', '', '', '', -1, True)", true},
        {"DataScreenChangeScheme('Main', 1)", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        ui::clearShownMessages();
        // Each call is only checked for syntax, so none of them runs. An accepted one yields no
        // error at all, and a refused one must fail on its number of arguments and not for another
        // reason.
        const QString error = open(QStringLiteral("begin\n  ") + QLatin1String(c.call) + QStringLiteral(";\nend."), true);
        if (c.compiles)
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else
            EXPECT_TRUE(error.startsWith(QStringLiteral("Too many actual parameters"))) << error.toStdString();
    }
}

// --- the drawing's keyboard, clocks and object functions, and the entry
// panel

// An object of a test drawing: a 20000-square cell at column Col of row Row.
QJsonObject cell(int id, const QString &kind, int col, int row, const QString &text, const QStringList &userData = {})
{
    // The step is 30000 and the cell 20000, so neighbours are 10000 apart and a press at one
    // centre cannot hit another. Column 2 of row 1 lies at x 70000, y 40000 and ends at 90000,
    // 60000.
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("kind"), kind},
                       {QStringLiteral("x"), 10000 + col * 30000},
                       {QStringLiteral("y"), 10000 + row * 30000},
                       {QStringLiteral("width"), 20000},
                       {QStringLiteral("height"), 20000},
                       {QStringLiteral("layer"), QStringLiteral("Main")},
                       {QStringLiteral("text"), text},
                       {QStringLiteral("userData"), QJsonArray::fromStringList(userData)}};
}

QByteArray drawingOf(const QList<QPair<QString, QJsonArray>> &schemes)
{
    QJsonArray list;
    // The list is still empty when the first scheme is built, so isEmpty() marks that one alone as
    // the default and the drawing opens on it.
    for (const auto &[name, objects] : schemes)
        list.append(QJsonObject{{QStringLiteral("name"), name},
                                {QStringLiteral("default"), list.isEmpty()},
                                {QStringLiteral("objects"), objects}});
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("tarvane-workflow")},
                                     {QStringLiteral("version"), 1},
                                     {QStringLiteral("layers"),
                                      QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main")}}}},
                                     {QStringLiteral("schemes"), list}})
        .toJson();
}

// The events of the panel and the drawing, each marked as it comes (the
// clicks counted, for a mark is written once).
const char *const kEventMarks =
    "var Clicks: Integer;\n"
    "procedure DataScreenObjectClick(ObjectID: Integer);\n"
    "begin\n  Clicks := Clicks + 1;\n  Mark(IntToStr(Clicks) + 'C' + IntToStr(ObjectID));\nend;\n"
    "procedure DataScreenOnValueEntered(QuestionIndex: Integer; Value: String);\n"
    "begin\n  Mark('V' + IntToStr(QuestionIndex) + '=' + Value);\n"
    "  if QuestionIndex = 1 then DataScreenQuestion(2, 'Quantity', 'spin');\nend;\n"
    "procedure DataScreenOnCtrlKey(QuestionIndex: Integer; KeyNumber: Integer);\n"
    "begin\n  Mark('K' + IntToStr(QuestionIndex) + '=' + IntToStr(KeyNumber));\nend;\n";

// These tests need drawings of their own, each written to a file named after its screen. openOver
// stores the script on every call without consulting stored, and each test that uses it calls it
// once with a name of its own.
class DataScreenDrawingTest : public DataScreenTest {
protected:
    // Opens the screen of that name over its own drawing.
    QString openOver(const QString &name, const QByteArray &drawingText, const QString &text)
    {
        writeFile(name + QStringLiteral(".json"), drawingText);
        store(name, text, programDir + QLatin1Char('/') + name + QStringLiteral(".json"));
        return datascreentest::openDataScreen(text, name);
    }

    static QString caption(TfrmDataCollection *screen, ui::FlexId id)
    {
        const ui::FlexObject *o = screen->Flex->objectById(id);
        return o ? o->text : QStringLiteral("<none>");
    }
};

// The presses build one text step by step, so each entry of typed depends on those before it: a
// press added in the middle shifts the rest of the expected list and the click numbers in the
// marks.
TEST_F(DataScreenDrawingTest, DrawnKeysTypeThroughTheEntryEditorWithShiftAndCaps)
{
    // Key1 holds the character codes a key types and Key2 those it types with Shift: 102 is f and
    // 70 is F, 49 is 1 and 33 is the exclamation mark. A comma separates several codes, so 72,73
    // types HI in one press.
    const QJsonArray keys{
        cell(100005, QStringLiteral("text"), 0, 0, QStringLiteral("f"), {QStringLiteral("Key1=102"), QStringLiteral("Key2=70")}),
        cell(100100, QStringLiteral("text"), 1, 0, QStringLiteral("1"), {QStringLiteral("Key1=49"), QStringLiteral("Key2=33")}),
        cell(100200, QStringLiteral("rectangle"), 2, 0, QStringLiteral("HI"), {QStringLiteral("Key1=72,73")}),
        cell(100201, QStringLiteral("rectangle"), 3, 0, QStringLiteral("Enter"), {QStringLiteral("Key1=13")}),
        cell(100300, QStringLiteral("rectangle"), 0, 1, QStringLiteral("Shift"), {QStringLiteral("Key1=shift")}),
        cell(100301, QStringLiteral("rectangle"), 1, 1, QStringLiteral("Caps"), {QStringLiteral("Key1=CAPS")}),
        cell(100400, QStringLiteral("rectangle"), 2, 1, QStringLiteral("Bad"), {QStringLiteral("Key1=X1")}),
        cell(7, QStringLiteral("rectangle"), 3, 1, QStringLiteral("Plain")),
        // A box in the caption range: Shift and Caps leave it alone, bad
        // "Key2" and all.
        cell(100010, QStringLiteral("rectangle"), 4, 0, QStringLiteral("a"), {QStringLiteral("Key1=97"), QStringLiteral("Key2=X")}),
    };
    QStringList typed;
    QStringList shiftCaptions;
    QString badMessage;
    whenModalUp(isScreen, [&](QWidget *w) {
        auto *screen = static_cast<TfrmDataCollection *>(w);
        QLineEdit *editor = screen->pnlEntry->Text_1;
        // The text is read after every press, also after those that should type nothing, so a
        // stray character shows up at the press that caused it.
        auto press = [&](int id) {
            click(screen, id);
            typed << editor->text();
        };
        press(100300); // Shift on: the captions show "Key2", nothing typed
        shiftCaptions << caption(screen, 100005) + caption(screen, 100100) + caption(screen, 100010);
        press(100005);
        // Shift stays on after a key has been typed. Had the letter released it, this press would
        // have turned it on again and the captions would read F!a instead of f1a.
        press(100300); // Shift off
        shiftCaptions << caption(screen, 100005) + caption(screen, 100100) + caption(screen, 100010);
        press(100301); // Caps: letters only
        shiftCaptions << caption(screen, 100005) + caption(screen, 100100) + caption(screen, 100010);
        press(100005);
        press(100100);
        press(100200);
        // Earlier messages are dropped, so the text kept below is the complaint about the bad key
        // alone.
        ui::clearShownMessages();
        press(100400);
        badMessage = messageTexts().join(QLatin1Char('|'));
        // A right press and a press on empty space do nothing.
        const ui::FlexObject *plain = screen->Flex->objectById(7);
        // The right press is aimed at an object that does answer a left press, so the button makes
        // the difference. The second point lies beyond every cell, since the last column ends at
        // 150000 and the last row at 60000.
        QTest::mouseClick(screen->Flex->viewport(), Qt::RightButton, Qt::NoModifier,
                          screen->Flex->mapFromScene(plain->geometry.center()));
        QTest::mouseClick(screen->Flex->viewport(), Qt::LeftButton, Qt::NoModifier,
                          screen->Flex->mapFromScene(QPointF(300000, 230000)));
        press(7);
        // A quick double tap types the key twice: the window system
        // delivers the second press as a double click.
        const ui::FlexObject *letter = screen->Flex->objectById(100005);
        const QPoint at = screen->Flex->mapFromScene(letter->geometry.center());
        QTest::mouseClick(screen->Flex->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(at), screen->Flex->viewport()->mapToGlobal(QPointF(at)),
                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen->Flex->viewport(), &second);
        QTest::mouseRelease(screen->Flex->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        // Caps is still on, so the two taps add FF and the text grows from FF1HI to FF1HIFF.
        typed << editor->text();
        press(100201);
        w->close();
    });
    const QString error = openOver(QStringLiteral("Keys"), drawingOf({{QStringLiteral("Keys"), keys}}),
                                   QLatin1String(kMark) + QLatin1String(kEventMarks)
                                       + QStringLiteral("begin\n  DataScreenQuestion(1, 'Scan item');\n"
                                                        "  DataScreenShow;\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    // Each entry joins the captions of f, 1 and the box a. Shift changes the first two, giving F!
    // in place of f1, while Caps changes the letter and leaves the digit as it is.
    EXPECT_EQ(shiftCaptions, (QStringList{QStringLiteral("F!a"), QStringLiteral("f1a"), QStringLiteral("F1a")}));
    EXPECT_EQ(typed, (QStringList{QString(), QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("F"),
                                  QStringLiteral("FF"), QStringLiteral("FF1"), QStringLiteral("FF1HI"),
                                  QStringLiteral("FF1HI"), QStringLiteral("FF1HI"), QStringLiteral("FF1HIFF"),
                                  QStringLiteral("FF1HIFF")}));
    EXPECT_EQ(badMessage, QStringLiteral("Key value \"X1\" of object 100400 is not a character code"));
    // Shift and Caps call no event; code 13 enters the value before the
    // key's own click.
    EXPECT_EQ(marks(), QStringLiteral("1C100005|2C100005|3C100100|4C100200|5C7|6C100005|7C100005|V1=FF1HIFF|8C100201"));
}

// The value event of question 1 asks question 2 from inside the script, so one Enter both reports
// ABC and swaps the text editor for the spin box while the main block is still waiting.
TEST_F(DataScreenDrawingTest, EnterAndCtrlKeysOfTheEntryEditorsReachTheirEvents)
{
    QString questionAtOpen;
    bool focused = false;
    QString kept;
    QString spinShown;
    whenModalUp(isScreen, [&](QWidget *w) {
        auto *screen = static_cast<TfrmDataCollection *>(w);
        TDataScreenEntryPanel *panel = screen->pnlEntry;
        questionAtOpen = panel->lblQuestion->text() + QLatin1Char('/') + panel->lblDescription->text();
        focused = panel->Text_1->hasFocus();
        QTest::keyClicks(panel->Text_1, QStringLiteral("ABC"));
        // The event receives a number and not a character: Ctrl+B arrives as 2, the place of B in
        // the alphabet, and Ctrl+Space arrives as 9. Neither adds anything to the text, which
        // stays ABC.
        QTest::keyClick(panel->Text_1, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(panel->Text_1, Qt::Key_Space, Qt::ControlModifier);
        QTest::keyClick(panel->Text_1, Qt::Key_Control);
        QApplication::processEvents();
        QTest::keyClick(panel->Text_1, Qt::Key_Return);
        QApplication::processEvents();
        kept = panel->Text_1->text();
        ASSERT_EQ(panel->visibleEditor(), panel->Spin_1);
        spinShown = panel->lblQuestion->text();
        QTest::keyClicks(panel->Spin_1, QStringLiteral("5"));
        // Key_Enter is the key of the number pad, where the text editor above got Key_Return; both
        // have to enter the value.
        QTest::keyClick(panel->Spin_1, Qt::Key_Enter);
        QApplication::processEvents();
        w->close();
    });
    const QString error =
        openOver(QStringLiteral("Entry"), datascreentest::stationDrawing(),
                 QLatin1String(kMark) + QLatin1String(kEventMarks)
                     + QStringLiteral("begin\n  DataScreenSetEditText('X');\n"
                                      "  DataScreenQuestion(1, 'Scan item', 'Text', 'Scan or type the item');\n"
                                      "  DataScreenShow;\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(questionAtOpen, QStringLiteral("Scan item/Scan or type the item"));
    EXPECT_TRUE(focused);
    // The script's DataScreenSetEditText('X') came before the first question, when no editor was
    // visible, so no X stands in front of the typed ABC.
    EXPECT_EQ(kept, QStringLiteral("ABC"));
    EXPECT_EQ(spinShown, QStringLiteral("Quantity"));
    // Ctrl alone types nothing and raises nothing.
    EXPECT_EQ(marks(), QStringLiteral("K1=2|K1=9|V1=ABC|V2=5"));
}

// The timer is checked for running, but the test calls its handler itself, so the result depends
// neither on waiting for a tick nor on the real time.
TEST_F(DataScreenDrawingTest, ClocksShowTheTimeOfTheActiveSchemeOnly)
{
    // The System value is read without regard to case, as "date" and "DATETIME" show. Object 32
    // carries one too, but it is a rectangle and keeps its caption, since only text objects serve
    // as clocks.
    const QJsonArray first{cell(30, QStringLiteral("text"), 0, 0, QStringLiteral("date"), {QStringLiteral("System=date")}),
                           cell(31, QStringLiteral("text"), 1, 0, QStringLiteral("stamp"), {QStringLiteral("System=DATETIME")}),
                           cell(32, QStringLiteral("rectangle"), 2, 0, QStringLiteral("box"), {QStringLiteral("System=TIME")})};
    const QJsonArray second{cell(40, QStringLiteral("text"), 0, 0, QStringLiteral("old"), {QStringLiteral("System=TIME")})};
    const QDateTime at(QDate(2026, 3, 15), QTime(14, 5, 9));
    QStringList seen;
    bool timerRuns = false;
    whenModalUp(isScreen, [&](QWidget *w) {
        auto *screen = static_cast<TfrmDataCollection *>(w);
        timerRuns = screen->DateTimeTimer->isActive();
        // The replaced clock refers to the local at, which outlives the screen because openOver
        // returns after the run has ended.
        screen->Now = [&] { return at; };
        screen->DateTimeTimerTimer();
        // Object 40 belongs to the scheme not shown, so it still reads "old" here. After the
        // switch the same handler gives it the time.
        seen << caption(screen, 30) << caption(screen, 31) << caption(screen, 32) << caption(screen, 40);
        ASSERT_TRUE(screen->Flex->setActiveScheme(QStringLiteral("Second")));
        screen->DateTimeTimerTimer();
        seen << caption(screen, 40);
        w->close();
    });
    const QString error = openOver(QStringLiteral("Clocks"),
                                   drawingOf({{QStringLiteral("First"), first}, {QStringLiteral("Second"), second}}),
                                   QStringLiteral("begin\n  DataScreenShow;\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(timerRuns);
    const script::FormatSettings formats = scripting::ScriptEngineFormats();
    const QString date = at.date().toString(formats.dateFormat);
    const QString time = at.time().toString(formats.timeFormat);
    EXPECT_EQ(seen, (QStringList{date, date + QLatin1Char(' ') + time, QStringLiteral("box"), QStringLiteral("old"), time}));
    // The other expected texts are built from the engine's own formats and would follow any change
    // in them. This line pins the time to 24 hours with leading zeros and seconds.
    EXPECT_EQ(time, QStringLiteral("14:05:09"));
}

// The order of the script matters: the save comes before the picture that cannot be loaded, so the
// file is complete although the run ends in an error.
TEST_F(DataScreenDrawingTest, ObjectFunctionsActOnTheScreensOwnDrawingAndSaveItWhole)
{
    const QJsonArray objects{cell(10, QStringLiteral("text"), 0, 0, QStringLiteral("Quantity")),
                             cell(20, QStringLiteral("rectangle"), 1, 0, QStringLiteral("Close")),
                             cell(25, QStringLiteral("picture"), 2, 0, QString())};
    // B writes down the result of each call. Text can be set on object 10, a text, but not on 20,
    // a rectangle, whose text also reads as empty. An unknown id gives false and no error, and an
    // unknown scheme leaves Main in place.
    const QString text =
        QLatin1String(kMark)
        + QStringLiteral("procedure B(s: String; b: Boolean);\nbegin\n  if b then Mark(s + ' true') else Mark(s + ' false');\nend;\n"
                         "begin\n"
                         "  B('box text', DataScreenSetObjectText(20, 'X'));\n"
                         "  Mark('box [' + DataScreenGetObjectText(20) + '] picture [' + DataScreenGetObjectText(25) + ']');\n"
                         "  B('text', DataScreenSetObjectText(10, 'Scanned'));\n"
                         "  B('picture colour', DataScreenSetObjectColour(25, 255));\n"
                         "  B('unknown', DataScreenSetObjectHint(99, 'h'));\n"
                         "  DataScreenChangeScheme('Nope');\n"
                         "  Mark('scheme ' + DataScreenActiveScheme);\n"
                         "  DataScreenChangeScheme('Other');\n"
                         "  Mark('scheme ' + DataScreenActiveScheme);\n"
                         "  DataScreenSaveGraphicalFile;\n"
                         "  DataScreenObjectLoadPicture(25, 'no-such-picture.png');\n"
                         "  Mark('after the picture');\n"
                         "end.");
    const QString error = openOver(QStringLiteral("Objects"),
                                   drawingOf({{QStringLiteral("Main"), objects}, {QStringLiteral("Other"), QJsonArray()}}),
                                   text);
    // Unlike the refusals before it, a picture that cannot be loaded raises an error. It ends the
    // main block, so "after the picture" is missing from the marks.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot load the picture"))) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("box text false|box [] picture []|text true|picture colour false|unknown false|"
                                      "scheme Main|scheme Other"));
    // The file is loaded into a fresh document, so the checks see what was written and not what
    // the screen held in memory. Objects 10 and 20 belong to Main although Other was active, so
    // both schemes were saved.
    ui::FlexDocument saved;
    QString loadError;
    ASSERT_TRUE(saved.load(programDir + QStringLiteral("/Objects.json"), loadError)) << loadError.toStdString();
    ASSERT_NE(saved.objectById(10), nullptr);
    EXPECT_EQ(saved.objectById(10)->text, QStringLiteral("Scanned"));
    EXPECT_EQ(saved.objectById(20)->text, QStringLiteral("Close"));
    // The scheme shown when it was saved is the one the drawing opens on.
    EXPECT_EQ(saved.activeScheme()->name, QStringLiteral("Other"));
}

// The second version of the drawing file: a group of objects, one of them
// a key whose id lies past 2^31, the other a clock.
QByteArray groupedDrawing()
{
    // The id is a double because JSON numbers are. 4000000000 is more than a 32-bit signed integer
    // can hold (2147483647), while a double keeps whole numbers exact up to 2^53.
    auto object = [](double id, const char *cls, int x, const QString &text, const QStringList &userData = {}) {
        return QJsonObject{{QStringLiteral("id"), id},
                           {QStringLiteral("class"), QLatin1String(cls)},
                           {QStringLiteral("x"), x},
                           {QStringLiteral("y"), 10000},
                           {QStringLiteral("width"), 30000},
                           {QStringLiteral("height"), 30000},
                           {QStringLiteral("layer"), QStringLiteral("Main")},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("userData"), QJsonArray::fromStringList(userData)}};
    };
    QJsonObject group = object(50, "TFlexGroup", 10000, QString());
    // insert replaces the width that the lambda set. The group has to span both children, which
    // lie at 10000 to 40000 and 60000 to 90000, so from x 10000 it needs 80000.
    group.insert(QStringLiteral("width"), 80000);
    group.insert(QStringLiteral("objects"),
                 QJsonArray{object(4000000000.0, "TFlexText", 10000, QStringLiteral("A"), {QStringLiteral("Key1=65")}),
                            object(51, "TFlexText", 60000, QStringLiteral("grouped"), {QStringLiteral("System=TIME")})});
    // Object 52 is a clock outside the group and serves as the counterpart to the grouped clock
    // 51.
    const QJsonArray objects{group, object(52, "TFlexText", 120000, QStringLiteral("date"), {QStringLiteral("System=DATE")})};
    // Version 2 names an object's type by "class" and the opening scheme by "active", where the
    // version 1 drawing built by drawingOf uses "kind" and "default".
    return QJsonDocument(
               QJsonObject{{QStringLiteral("format"), QStringLiteral("tarvane-workflow")},
                           {QStringLiteral("version"), 2},
                           {QStringLiteral("layers"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main")}}}},
                           {QStringLiteral("schemes"),
                            QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main")},
                                                   {QStringLiteral("active"), true},
                                                   {QStringLiteral("objects"), objects}}}}})
        .toJson();
}

// A key inside a group types and reports its own id, however large; the
// object functions find a grouped object; a clock inside a group is not
// one (only the objects placed on a scheme are).
TEST_F(DataScreenDrawingTest, GroupedObjectsAndLargeIds)
{
    const QDateTime at(QDate(2026, 3, 15), QTime(14, 5, 9));
    QStringList seen;
    QString typed;
    whenModalUp(isScreen, [&](QWidget *w) {
        auto *screen = static_cast<TfrmDataCollection *>(w);
        screen->Now = [&] { return at; };
        screen->DateTimeTimerTimer();
        // Both captions are read after the same tick: the grouped clock keeps its text while the
        // one placed on the scheme takes the date.
        seen << caption(screen, 51) << caption(screen, 52);
        click(screen, 4000000000u);
        typed = screen->pnlEntry->Text_1->text();
        w->close();
    });
    // The object functions run after DataScreenShow has returned, so the drawing is still there
    // for the script once the screen is closed.
    const QString error = openOver(
        QStringLiteral("Grouped"), groupedDrawing(),
        QLatin1String(kMark) + QLatin1String(kEventMarks)
            + QStringLiteral("begin\n  DataScreenQuestion(1, 'Scan item');\n  DataScreenShow;\n"
                             "  if DataScreenSetObjectText(51, 'set') then Mark('text ' + DataScreenGetObjectText(51));\n"
                             "end."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    const script::FormatSettings formats = scripting::ScriptEngineFormats();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("grouped"), at.date().toString(formats.dateFormat)}));
    EXPECT_EQ(typed, QStringLiteral("A"));
    // The script declares ObjectID as Integer and still prints 4000000000 unchanged, so the id is
    // not cut to 32 signed bits on its way to the event.
    EXPECT_EQ(marks(), QStringLiteral("1C4000000000|text set"));
}

// A tapped object whose event saves the drawing is under the pointer, shown
// opaque: it is saved with its own transparency.
TEST_F(DataScreenDrawingTest, AnObjectUnderThePointerIsSavedWithItsOwnTransparency)
{
    QJsonObject save = cell(20, QStringLiteral("rectangle"), 0, 0, QStringLiteral("Save"));
    save.insert(QStringLiteral("transparency"), 40);
    bool opaque = false;
    whenModalUp(isScreen, [&](QWidget *w) {
        auto *screen = static_cast<TfrmDataCollection *>(w);
        const QPoint at = screen->Flex->mapFromScene(screen->Flex->objectById(20)->geometry.center());
        // The pointer is moved onto the object first, and the events are processed so that the
        // hover takes effect. Without that the object would keep its 40 and the save would prove
        // nothing.
        QTest::mouseMove(screen->Flex->viewport(), at);
        QApplication::processEvents();
        // Read before the click, this records that the object really was shown with transparency 0
        // while the event ran its save.
        opaque = screen->Flex->objectById(20)->transparency == 0;
        click(screen, 20);
        w->close();
    });
    const QString error = openOver(QStringLiteral("Hover"), drawingOf({{QStringLiteral("Main"), QJsonArray{save}}}),
                                   QStringLiteral("procedure DataScreenObjectClick(ObjectID: Integer);\n"
                                                  "begin\n  DataScreenSaveGraphicalFile;\nend;\n"
                                                  "begin\n  DataScreenShow;\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(opaque);
    ui::FlexDocument saved;
    QString loadError;
    ASSERT_TRUE(saved.load(programDir + QStringLiteral("/Hover.json"), loadError)) << loadError.toStdString();
    // The value is read from the file: 40 as drawn, not the 0 that the object had on the screen at
    // the moment of saving.
    EXPECT_EQ(saved.objectById(20)->transparency, 40);
}

// A save that fails (the drawing's folder has gone) fails the script at
// that line with the file's error.
TEST_F(DataScreenDrawingTest, AFailedSaveReachesTheScript)
{
    // The drawing gets a folder of its own, so that it can be removed without touching the rest of
    // the program folder. openOver writes straight into the program folder, so the test stores the
    // script itself.
    QDir(programDir).mkpath(QStringLiteral("drawings"));
    const QString folder = programDir + QStringLiteral("/drawings");
    writeFile(QStringLiteral("drawings/Saved.json"), datascreentest::stationDrawing());
    const QString text = QLatin1String(kMark)
                         + QStringLiteral("begin\n  DataScreenShow;\n  DataScreenSaveGraphicalFile;\n  Mark('after');\nend.");
    store(QStringLiteral("Saved"), text, folder + QStringLiteral("/Saved.json"));
    whenModalUp(isScreen, [&](QWidget *w) {
        // The folder goes while the screen is up: after the drawing was loaded, so the opening
        // succeeds, and before the close that lets the script reach its save.
        QDir(folder).removeRecursively();
        w->close();
    });
    const QString error = datascreentest::openDataScreen(text, QStringLiteral("Saved"));
    EXPECT_TRUE(error.contains(QStringLiteral("The workflow file %1/Saved.json could not be written").arg(folder)))
        << error.toStdString();
    // The failed save ended the main block before its last line, so nothing at all was marked.
    EXPECT_EQ(marks(), QString());
}

// The panel's editors as questions show them, without a script.
TEST(DataScreenEntryPanelTest, QuestionsShowOneEditorOfTheirType)
{
    // The panel is used alone, with no window around it and no script, so a question changes
    // nothing but the panel and the current question index. Before the first question it shows
    // "Please Type" and no editor.
    customscreens::TDataScreenEntryPanel panel;
    EXPECT_EQ(panel.lblQuestion->text(), QStringLiteral("Please Type"));
    EXPECT_EQ(panel.visibleEditor(), nullptr);
    panel.DataScreenSetEditText(QStringLiteral("X")); // no editor: nothing
    // The types are matched without regard to case. MEMO is not a known type and comes last on
    // purpose of the check: the lookup shown just before it has to disappear, leaving no visible
    // editor.
    const struct {
        const char *type;
        QWidget *editor;
    } types[] = {{"text", panel.Text_1},     {"DATE", panel.Date_1},   {"ComboBox", panel.Combo_1},
                 {"calc", panel.Calc_1},     {"Currency", panel.Curr_1}, {"SPIN", panel.Spin_1},
                 {"time", panel.Time_1},     {"Lookup", panel.Lookup_1}, {"MEMO", nullptr}};
    for (const auto &t : types) {
        SCOPED_TRACE(t.type);
        panel.DataScreenQuestion(3, QStringLiteral("Q"), QLatin1String(t.type), QString(), QString(), QString(), -1, false);
        EXPECT_EQ(panel.visibleEditor(), t.editor);
    }
    EXPECT_EQ(customscreens::currentQuestionIndex(), 3);

    // A space separates items just as a comma does, so a name of two words becomes two entries
    // unless it stands in double quotes: three items in the first list, two in the second.
    const struct {
        const char *list;
        QStringList items;
    } lists[] = {{"Alan Smith,Bea", {QStringLiteral("Alan"), QStringLiteral("Smith"), QStringLiteral("Bea")}},
                 {"\"Alan Smith\",Bea", {QStringLiteral("Alan Smith"), QStringLiteral("Bea")}}};
    for (const auto &l : lists) {
        SCOPED_TRACE(l.list);
        panel.DataScreenQuestion(1, QStringLiteral("Who"), QStringLiteral("COMBOBOX"), QString(), QLatin1String(l.list),
                                 QString(), -1, false);
        QStringList items;
        for (int i = 0; i < panel.Combo_1->count(); ++i)
            items << panel.Combo_1->itemText(i);
        EXPECT_EQ(items, l.items);
    }

    panel.DataScreenQuestion(1, QStringLiteral("Item"), QStringLiteral("LOOKUP"), QString(), QString(), QString(), 1003, false);
    // The number -1 leaves the lookup as the previous question set it, so the tag is still 1003.
    panel.DataScreenQuestion(2, QStringLiteral("Again"), QStringLiteral("LOOKUP"), QString(), QString(), QString(), -1, false);
    EXPECT_EQ(panel.Lookup_1->tag(), 1003);

    panel.DataScreenQuestion(1, QStringLiteral("PIN"), QStringLiteral("TEXT"), QStringLiteral("Your PIN"), QString(),
                             QStringLiteral("AB"), -1, true);
    EXPECT_EQ(panel.Text_1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(panel.lblDescription->text(), QStringLiteral("Your PIN"));
    // The cursor is put at the start so that the next call has to show where it writes: X is added
    // at the end, giving ABX, and the cursor lands after it at 3.
    panel.Text_1->setCursorPosition(0);
    panel.DataScreenSetEditText(QStringLiteral("X"));
    EXPECT_EQ(panel.Text_1->text(), QStringLiteral("ABX"));
    EXPECT_EQ(panel.Text_1->cursorPosition(), 3);
    // A plain question has to undo what the password question left behind, both the hidden
    // characters and the old text.
    panel.DataScreenQuestion(1, QStringLiteral("Name"), QStringLiteral("TEXT"), QString(), QString(), QString(), -1, false);
    EXPECT_EQ(panel.Text_1->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(panel.Text_1->text(), QString());
}


// Keys reach whichever widget of the visible editor holds the focus (a
// combo's or a lookup's own line, a spin box): Enter and a Ctrl key typed
// there call their events once each, for every editor type.
TEST(DataScreenEntryPanelTest, EnterAndCtrlKeysReachTheEventsFromTheFocusOfEveryEditor)
{
    QWidget window;
    // The window is the panel's parent and deletes it, so the panel needs no delete of its own.
    auto *panel = new TDataScreenEntryPanel(&window);
    QStringList seen;
    panel->OnValueEntered = [&](int Index, const QString &Value) {
        seen << QStringLiteral("V%1=%2").arg(Index).arg(Value);
    };
    panel->OnCtrlKey = [&](int Index, int Key) { seen << QStringLiteral("K%1=%2").arg(Index).arg(Key); };
    window.show();
    window.activateWindow();
    // A window that is not active has no focus widget, so the test waits here and stops if
    // activation never comes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The value presets the editor, and shown is the text it must then display. Where shown is
    // empty the display is not compared with a fixed text, but Enter still has to report exactly
    // what the editor showed.
    const struct {
        const char *type;
        const char *value;
        const char *shown;
    } cases[] = {{"TEXT", "BOLT-M8", "BOLT-M8"}, {"DATE", "", ""},       {"COMBOBOX", "Bea", "Bea"},
                 {"CALC", "2.5", "2.5"},         {"CURRENCY", "", ""},   {"SPIN", "7", "7"},
                 {"TIME", "", ""},               {"LOOKUP", "BOLT", "BOLT"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        panel->DataScreenQuestion(4, QStringLiteral("Q"), QLatin1String(c.type), QString(), QStringLiteral("Alan,Bea"),
                                  QLatin1String(c.value), 1003, false);
        panel->FocusEditor();
        QApplication::processEvents();
        // The focus can lie on a child of the visible editor, so keys are sent to whatever widget
        // really holds it and not to the editor itself.
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_TRUE(focus == panel->visibleEditor() || panel->visibleEditor()->isAncestorOf(focus));
        // The text is read before any key is sent. Since Enter must report the same text, this
        // also proves that Ctrl+B typed nothing into the editor.
        const QString shown = TDataScreenEntryPanel::editorText(panel->visibleEditor());
        seen.clear();
        QTest::keyClick(focus, Qt::Key_B, Qt::ControlModifier);
        QTest::keyClick(focus, Qt::Key_Return);
        QApplication::processEvents();
        // The whole list is compared, so an event raised twice, once by the inner widget and once
        // by the editor around it, would fail here, and so would a wrong order.
        EXPECT_EQ(seen, (QStringList{QStringLiteral("K4=2"), QStringLiteral("V4=") + shown}));
        if (*c.shown) {
            EXPECT_EQ(shown, QLatin1String(c.shown));
        }
    }
}

} // namespace
