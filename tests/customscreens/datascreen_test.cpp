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
#include "scripting/host/frmscriptqa.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using customscreens::TfrmDataCollection;

// Records what the script saw, one row a mark, in the order written.
const char *const kMark = "procedure Mark(s: String);\n"
                          "begin\n"
                          "  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''' + s + ''')');\n"
                          "end;\n";

class DataScreenTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (HasFatalFailure())
            return;
        core::run().AppPath = programDir + QLatin1Char('/');
        drawing = writeDrawing(QStringLiteral("station.json"));
    }

    void TearDown() override
    {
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
        if (!stored.contains(name)) {
            store(name, text, name == QLatin1String("Station") ? drawing : QString());
            stored << name;
        }
        return datascreentest::openDataScreen(text, name, syntaxCheck);
    }

    QString marks() const
    {
        return valueFrom(company, QStringLiteral("select list(ANALYSISGROUP, '|') from (select ANALYSISGROUP from "
                                                 "ANALYSISGROUPS order by SYSUNIQUEID)"))
            .toString();
    }

    static bool isScreen(QWidget *w) { return datascreentest::isDataScreen(w); }
    static void click(TfrmDataCollection *screen, int id) { datascreentest::clickObject(screen, id); }

    QString drawing;
    QStringList stored;
};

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
    EXPECT_EQ(marks(), QStringLiteral("ADMIN|%1|no re-ask|12:00:00").arg(programDir.size() + 1));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(isScreen(w)) << "the screen was left behind";
}

TEST_F(DataScreenTest, TheCloseBoxEndsEachShowWithFalseAndTheSameScreenShowsAgain)
{
    QPointer<QWidget> first;
    QRect firstGeometry;
    whenModalUp(isScreen, [&](QWidget *w) {
        auto *screen = static_cast<TfrmDataCollection *>(w);
        first = w;
        firstGeometry = w->geometry();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Station"));
        EXPECT_NE(screen->Flex->objectById(10), nullptr) << "the drawing was not loaded";
        EXPECT_EQ(screen->pnlEntry->height(), 87);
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
        for (int i = 0; i < 4; ++i) {
            click(screen, 10);
            EXPECT_TRUE(screen->isVisible()) << "click " << i + 1;
            shownAfter << messageTexts().join(QLatin1Char('/'));
        }
        click(screen, 20);
        EXPECT_FALSE(screen->isVisible());
    });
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
    EXPECT_GT(shownAfter[2].size(), 5) << "showing the shown screen said nothing";
    EXPECT_EQ(shownAfter[3], shownAfter[2]);
}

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
        if (QLatin1String(c.name) == QLatin1String("Missing drawing") && !stored.contains(QLatin1String(c.name))) {
            store(QLatin1String(c.name), QLatin1String(c.text), programDir + QStringLiteral("/missing.json"));
            stored << QLatin1String(c.name);
        }
        const QString error = open(QLatin1String(c.text), c.syntaxCheck, QLatin1String(c.name));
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

TEST_F(DataScreenTest, AnErrorOfTheMainBlockReachesTheCallerAndTheScreenGoes)
{
    const QString error =
        open(QLatin1String(kMark) + QStringLiteral("begin\n  Mark('before');\n  raise Exception.Create('stopped');\nend."));
    EXPECT_EQ(error, QStringLiteral("stopped at 7:3"));
    // The mark was committed by its own statement before the failure.
    EXPECT_EQ(marks(), QStringLiteral("before"));
}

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
    EXPECT_EQ(marks(), QStringLiteral("1"));
}

// A question the script left open (no FinishQuestions) ends with the run:
// the form goes and the answers were the screen's.
TEST_F(DataScreenTest, TheQuestionsOfARunEndWithIt)
{
    bool answered = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        scripting::TfrmScriptQA *form = scripting::scriptQAForm();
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
    store(QStringLiteral("Listed"), QString(), programDir + QStringLiteral("/missing.json"));
    int functions = 0;
    QStringList seen;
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
    try {
        customscreens::ShowDataScreen(QStringLiteral("Begin\nend."), QStringLiteral("Listed"), true, false);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    customscreens::setDataScreenClassLister({});
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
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
    EXPECT_EQ(names.removeDuplicates(), 0);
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
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        ui::clearShownMessages();
        const QString error = open(QStringLiteral("begin\n  ") + QLatin1String(c.call) + QStringLiteral(";\nend."), true);
        if (c.compiles)
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        else
            EXPECT_TRUE(error.startsWith(QStringLiteral("Too many actual parameters"))) << error.toStdString();
    }
}

} // namespace
