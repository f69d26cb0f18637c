// The edit view's script host on a fresh company copy, over a header and a
// lines dataset of its own: the engine's set-up, the events called by
// name, units, the re-ask marks and the functions the view registers.
#include "../scripting/scripttest.h"

#include "core/maindm.h"
#include "core/frmworking.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "platform/ui/actions.h"
#include "customscreens/datascreenhost.h"
#include "customscreens/editviewhost.h"
#include "customscreens/screenfunctions.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/report/workbook.h"
#include "platform/net/scriptrequest.h"
#include "platform/script/interpreter.h"
#include "platform/ui/messagebox.h"
#include "scripting/host/dmscripter.h"

#include "scripting/functions/scriptfunctions.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <httplib.h>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using customscreens::EditViewScriptHost;

// Records what the script saw, one row a mark, in the order written.
const char *const kViewMark = "procedure Mark(s: String);\n"
                          "begin\n"
                          "  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''' + s + ''')');\n"
                          "end;\n";

class EditViewHostTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        if (HasFatalFailure())
            return;
        core::run().AppPath = programDir + QLatin1Char('/');
        core::run().CompanyID = QStringLiteral("TESTCO");
        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("frmEditView"));
        form->setWindowTitle(QStringLiteral("Test View"));
        header = dataSet(QStringLiteral("qryMasterEntry_"),
                         QStringLiteral("select cast('SO-77' as varchar(20)) as ORDERNUMBER, "
                                        "cast('Acme' as varchar(40)) as CUSTOMER from RDB$DATABASE"));
        lines = dataSet(QStringLiteral("qryDetailLines_"),
                        QStringLiteral("select cast('NUT-M8' as varchar(20)) as LINECODE from RDB$DATABASE union all "
                                       "select cast('BOLT-M8' as varchar(20)) from RDB$DATABASE"));
        host = new EditViewScriptHost(form.get(), header, lines);
    }

    void TearDown() override
    {
        form.reset();
        CompanyTest::TearDown();
    }

    db::SqlDataSet *dataSet(const QString &name, const QString &sql)
    {
        auto *d = new db::SqlDataSet(&core::companyDatabase(), form.get());
        d->setObjectName(name);
        d->setSelectSql(sql);
        d->open();
        return d;
    }

    // Sets the host up for the text; the error that reached the caller,
    // empty when none did.
    QString setUp(const QString &text, bool classList = false)
    {
        try {
            host->SetUpScript(text, classList);
        } catch (const script::RuntimeError &e) {
            return e.text();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    QString event(const QString &name, const std::vector<script::Value> &args)
    {
        try {
            host->CallEvent(name, args);
        } catch (const script::RuntimeError &e) {
            return e.text();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    QString marks() const
    {
        return valueFrom(company, QStringLiteral("select list(ANALYSISGROUP, '|') from (select ANALYSISGROUP from "
                                                 "ANALYSISGROUPS order by SYSUNIQUEID)"))
            .toString();
    }

    void storeScript(const QString &name, const QString &text)
    {
        db::Database &database = core::companyDatabase();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, "
                                       "CUSTOMSCRIPT) values (:N, 'Custom Data Screen', 'ALL_USERS', :S)"),
                        {{QStringLiteral("N"), name}, {QStringLiteral("S"), text}}, &t);
        });
    }

    std::unique_ptr<QWidget> form;
    db::SqlDataSet *header = nullptr;
    db::SqlDataSet *lines = nullptr;
    EditViewScriptHost *host = nullptr;
};

TEST_F(EditViewHostTest, TheMainBlockSeesTheHostsConstantsVariablesAndDatasets)
{
    // Lower-case "end." counts as plain.
    const QString error = setUp(QLatin1String(kViewMark)
                                + QStringLiteral("begin\n"
                                                 "  Mark(CURRENTUSER + ' ' + CURRENTCOMPANYID);\n"
                                                 "  Mark(IntToStr(Length(TARVANEPATH)));\n"
                                                 "  if not REASKALLQUESTIONS and not REASKLASTQUESTION then Mark('no re-ask');\n"
                                                 "  Mark(DetailQuery.FieldByName('CUSTOMER').AsString);\n"
                                                 "  Mark(LinesQuery.FieldByName('LINECODE').AsString);\n"
                                                 "  Mark(TimeToStr(0.5));\n"
                                                 "end."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("ADMIN TESTCO|%1|no re-ask|Acme|NUT-M8|12:00:00").arg(programDir.size() + 1));
    EXPECT_FALSE(host->ListConditionMarked);
}

TEST_F(EditViewHostTest, AScreensProgressCannotBeCancelled)
{
    // Escape on the wait form while the loop runs: a screen's progress goes
    // on (its scripts ask for a cancellable one and are not stopped).
    QTimer escape;
    escape.setInterval(20);
    bool pressed = false;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        core::TfrmWorking *form = core::WorkingForm();
        if (!form || !form->isVisible())
            return;
        escape.stop();
        pressed = true;
        QTest::keyClick(form, Qt::Key_Escape);
    });
    escape.start();
    const QString error = setUp(QLatin1String(kViewMark)
                                + QStringLiteral("var i: Integer; Going: Boolean;\n"
                                                 "begin\n"
                                                 "  ShowProgress('x', 10, True);\n"
                                                 "  Going := True; i := 0;\n"
                                                 "  while Going and (i < 20000) do begin\n"
                                                 "    Going := UpdateProgress(1); i := i + 1;\n"
                                                 "  end;\n"
                                                 "  EndProgress;\n"
                                                 "  if Going then Mark('went on') else Mark('stopped');\n"
                                                 "end."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(pressed);
    EXPECT_EQ(marks(), QStringLiteral("went on"));
}

TEST_F(EditViewHostTest, TheListConditionMarkFollowsTheScriptText)
{
    const struct {
        const char *text;
        bool marked;
    } cases[] = {
        {"begin\n  listcondition('Open', 'STATUS = 1', True);\nend.", true},
        {"begin\n  // ListCondition (with a blank) is not a call\nend.", false},
        {"begin\nend.", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        setUp(QLatin1String(c.text), true); // the class list compiles nothing
        EXPECT_EQ(host->ListConditionMarked, c.marked);
    }
}

TEST_F(EditViewHostTest, ABlankTextRunsNothingAndATextNeitherPlainNorEncipheredSaysSo)
{
    ui::clearShownMessages();
    EXPECT_TRUE(setUp(QStringLiteral("  \r\n ")).isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_TRUE(host->CustomScripter.scriptText().isEmpty());

    EXPECT_TRUE(setUp(QStringLiteral("begin ShowMessage('x') end")).isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{scripting::kInvalidEncryptedScript});
    EXPECT_TRUE(host->CustomScripter.scriptText().isEmpty());
    // The view opens without a script: no event is handled.
    EXPECT_TRUE(event(QStringLiteral("DetailButtonClick"), {script::Value(0), script::Value(QStringLiteral("A"))})
                    .isEmpty());
}

TEST_F(EditViewHostTest, CompileAndRunErrorsOfTheMainBlockReachTheCaller)
{
    EXPECT_EQ(setUp(QStringLiteral("begin\n  x := 1;\n  y := ;\nend.")).section(QStringLiteral(" at "), 1),
              QStringLiteral("3:8"));
    const QString failed = setUp(QStringLiteral("begin\n  raise Exception.Create('boom');\nend."));
    EXPECT_TRUE(failed.startsWith(QStringLiteral("boom at 2:"))) << failed.toStdString();
}

// Events: by name with the arguments in order; none declared, nothing; an
// argument list the procedure does not take and an error inside both
// reach the screen operation that raised the event.
TEST_F(EditViewHostTest, EventsAreCalledByNameAndTheirErrorsReachTheCaller)
{
    const QString error =
        setUp(QLatin1String(kViewMark)
              + QStringLiteral("procedure DetailButtonClick(ButtonIndex: Integer; ButtonCaption: String);\n"
                               "begin\n"
                               "  if ButtonCaption = 'Fail' then raise Exception.Create('boom');\n"
                               "  Mark(IntToStr(ButtonIndex) + ButtonCaption);\n"
                               "  ButtonCaption := 'changed';\n"
                               "end;\n"
                               "begin\n"
                               "end."));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const QString button = QStringLiteral("DetailButtonClick");
    EXPECT_TRUE(event(button, {script::Value(2), script::Value(QStringLiteral("Post"))}).isEmpty());
    EXPECT_TRUE(event(QStringLiteral("ReportMenuItemClicked"), {script::Value(1)}).isEmpty());
    EXPECT_TRUE(event(button, {script::Value(1)}).startsWith(QStringLiteral("Not enough actual parameters")));
    EXPECT_TRUE(event(button, {script::Value(1), script::Value(QStringLiteral("A")), script::Value(3)})
                    .startsWith(QStringLiteral("Too many actual parameters")));
    EXPECT_TRUE(event(button, {script::Value(3), script::Value(QStringLiteral("Fail"))})
                    .startsWith(QStringLiteral("boom")));
    EXPECT_TRUE(event(button, {script::Value(4), script::Value(QStringLiteral("Again"))}).isEmpty());
    EXPECT_EQ(marks(), QStringLiteral("2Post|4Again"));
}

TEST_F(EditViewHostTest, UnitsAreStoredScriptsOrFilesOfTheProgramFolder)
{
    storeScript(QStringLiteral("SHARED"), QStringLiteral("function Greeting: String;\nbegin\n  Result := 'stored';\nend;\n"
                                                         "begin end."));
    writeFile(QStringLiteral("lib.pas"), "function FromFile: String;\nbegin\n  Result := 'file';\nend;\nbegin end.");
    const QString error = setUp(QStringLiteral("uses 'Shared', '\\lib.pas';\n") + QLatin1String(kViewMark)
                                + QStringLiteral("begin\n"
                                                 "  Mark(Greeting);\n"
                                                 "  Mark(FromFile);\n"
                                                 "end."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("stored|file"));
}

// The question dialog's re-ask buttons reach the view's own script.
TEST_F(EditViewHostTest, SetScriptVarBooleanSetsOnlyAVariableTheEngineKnows)
{
    const QString error = setUp(QLatin1String(kViewMark)
                                + QStringLiteral("procedure Check;\n"
                                                 "begin\n"
                                                 "  if REASKALLQUESTIONS then Mark('all');\n"
                                                 "  if REASKLASTQUESTION then Mark('last');\n"
                                                 "end;\n"
                                                 "begin\n"
                                                 "end."));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    host->Context.SetScriptVarBoolean(QStringLiteral("REASKALLQUESTIONS"), true);
    host->SetScriptVarBoolean(QStringLiteral("NOSUCHVARIABLE"), true);
    EXPECT_TRUE(event(QStringLiteral("Check"), {}).isEmpty());
    EXPECT_EQ(marks(), QStringLiteral("all"));
    EXPECT_TRUE(host->CustomScripter.value(QStringLiteral("NOSUCHVARIABLE")).isUnassigned());
}

TEST_F(EditViewHostTest, ClassListModeHandsOverTheEngineWithEverythingAndRunsNothing)
{
    QStringList objects, values;
    size_t functions = 0;
    customscreens::setEditViewClassLister([&](script::Engine &engine) {
        objects = engine.objectNames();
        for (const script::VariableInfo *v : engine.variables())
            values << v->name;
        functions = engine.functions().size();
    });
    const QString error = setUp(QLatin1String(kViewMark) + QStringLiteral("begin\n  Mark('ran');\nend."), true);
    customscreens::setEditViewClassLister({});
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(objects, (QStringList{QStringLiteral("DetailQuery"), QStringLiteral("LinesQuery"),
                                    QStringLiteral("TarvaneDB"), QStringLiteral("ScriptTable")}));
    EXPECT_EQ(values, (QStringList{QStringLiteral("TARVANEPATH"), QStringLiteral("CURRENTUSER"),
                                   QStringLiteral("CURRENTCOMPANYID"), QStringLiteral("REASKALLQUESTIONS"),
                                   QStringLiteral("REASKLASTQUESTION")}));
    EXPECT_EQ(functions, 183u);
    EXPECT_TRUE(marks().isEmpty());
}

// The registration table: 183 functions in 184 registrations, the view's
// own ones standing in until the view's screen comes.
TEST_F(EditViewHostTest, TheViewRegistersItsFunctionsWithTheirOwnDeclarations)
{
    QStringList names = customscreens::editViewRegistrations();
    EXPECT_EQ(names.size(), 184);
    EXPECT_EQ(names.count(QStringLiteral("DisplayEditButtons")), 2);
    EXPECT_EQ(names.removeDuplicates(), 1);
    const struct {
        const char *call;
        const char *error; // the start of the error; none: compiles and runs
    } cases[] = {
        {"GetCustomerSellPrice('C', 'Item', 'X', 1, False, 'EA', 1)", "Too many actual parameters"},
        {"ExecuteSQL('select 1 from RDB$DATABASE', True)", "Too many actual parameters"},
        {"TarvaneEditView('V', '', True, 1)", "Too many actual parameters"},
        {"DetailLookup('CUSTOMER', 1)", "DetailLookup is not available yet"},
        {"AddLinesGridToCustomEntry", "AddLinesGridToCustomEntry is not available yet"},
        {"DisplayEditButtons", "DisplayEditButtons is not available yet"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        const QString error = setUp(QStringLiteral("begin\n  ") + QLatin1String(c.call) + QStringLiteral(";\nend."));
        EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << error.toStdString();
    }
}

// The view in front of the user is the source screen: its own header and
// lines are read, and it is the source screen afterwards.
TEST_F(EditViewHostTest, GetSourceFieldValueReadsTheViewThatIsTheActiveForm)
{
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    core::run().ScriptSourceScreen = nullptr;
    const QString error = setUp(QLatin1String(kViewMark)
                                + QStringLiteral("begin\n"
                                                 "  Mark(GetSourceFieldValue('ORDERNUMBER'));\n"
                                                 "  Mark('[' + GetSourceFieldValue('NOSUCHFIELD') + ']');\n"
                                                 "  Mark(GetSourceFieldValue('LINECODE', 'line'));\n"
                                                 "  Mark('(' + GetSourceFieldValue('ORDERNUMBER', 'ELSEWHERE') + ')');\n"
                                                 "end."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("SO-77|[]|NUT-M8|()"));
    EXPECT_EQ(core::run().ScriptSourceScreen.data(), form.get());
}

// Started from the sales orders the current order is marked; from any
// other screen nothing is, and the answer is still True.
TEST_F(EditViewHostTest, OrderScriptRunMarksTheSourceOrderOnlyForTheOrderScreens)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, REQUIREDDATE, SYSUNIQUEID) "
                                   "values ('SO-77', 'Acme', '2027-05-14', 7200)"),
                    {}, &t);
    });
    for (const char *name : {"frmPurchaseOrders", "frmSalesOrders"}) {
        SCOPED_TRACE(name);
        form->setObjectName(QLatin1String(name));
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        const QString error = setUp(QLatin1String(kViewMark)
                                    + QStringLiteral("begin\n"
                                                     "  if OrderScriptRun(True, True) then Mark('True %1');\n"
                                                     "end.")
                                          .arg(QLatin1String(name)));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_TRUE(lines->isActive()) << "the lines were not reopened";
        EXPECT_EQ(count(QStringLiteral("select count(*) from SALESHEADER where ORDERSCRIPTRUN = 1")),
                  QLatin1String(name) == QLatin1String("frmSalesOrders") ? 1 : 0);
    }
    EXPECT_EQ(marks(), QStringLiteral("True frmPurchaseOrders|True frmSalesOrders"));
}

// The first action whose category and caption match exactly runs; the
// view's wait lets the program work; the pending screen parameters go to
// the active form whether or not an action ran.
TEST_F(EditViewHostTest, RunSystemActionRunsTheExactActionWaitsAndHandsOnTheScreenParameters)
{
    int ran = 0;
    ui::TAction *action = dm->MainActions->add(QStringLiteral("actEditViewTest"), QStringLiteral("Tests"),
                                               QStringLiteral("Count Up"));
    action->setHandler([&] { ++ran; });
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const struct {
        const char *call;
        int ran;
    } cases[] = {
        {"RunSystemAction('Tests', 'Count Up')", 1},
        {"RunSystemAction('Tests', 'count up')", 0},
        {"RunSystemAction('tests', 'Count Up')", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        ran = 0;
        core::run().ScriptScreenParameters = {QStringLiteral("NOTE=1"), QStringLiteral("OTHER=2")};
        const QString error = setUp(QStringLiteral("begin\n  ") + QLatin1String(c.call) + QStringLiteral(";\nend."));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(ran, c.ran);
        EXPECT_TRUE(core::run().ScriptScreenParameters.isEmpty()) << "the pending parameters were not applied";
    }
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(setUp(QStringLiteral("begin\n  RunSystemAction('X', 'Y', 500);\nend.")).isEmpty());
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_FALSE(host->KeyTimer->isActive());
}

// An open form added by the view's engine is usable by name in a general
// script run afterwards.
TEST_F(EditViewHostTest, AddFormToScriptMakesAnOpenFormUsableByEveryEngine)
{
    QWidget other;
    other.setObjectName(QStringLiteral("frmToolingNotes"));
    other.setWindowTitle(QStringLiteral("Tooling Notes"));
    auto *label = new QLabel(QStringLiteral("Lathe 3"), &other);
    label->setObjectName(QStringLiteral("lblMachine"));
    other.show();
    const QString error = setUp(QLatin1String(kViewMark)
                                + QStringLiteral("begin\n"
                                                 "  if not AddFormToScript('frmNotOpen') then Mark('not open');\n"
                                                 "  if AddFormToScript('frmToolingNotes') then Mark('added');\n"
                                                 "end."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    QString status, position;
    EXPECT_TRUE(scripting::RunGeneralScript(
        QStringLiteral("Reader"),
        QLatin1String(kViewMark)
            + QStringLiteral("begin\n  Mark(frmToolingNotes.Caption + ' ' + lblMachine.Caption);\nend."),
        false, status, position))
        << status.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("not open|added|Tooling Notes Lathe 3"));
}

// No function of the shared copies, the screens' context functions or the
// web functions falls to the stand-in while the general library has it;
// the names still standing in are the view's screen's own and general
// functions not built yet, which the engine then answers for.
TEST_F(EditViewHostTest, OnlyTheViewsOwnAndUnbuiltGeneralFunctionsStandIn)
{
    const QStringList standIns = customscreens::editViewStandIns();
    for (const char *name : {"GetSourceFieldValue", "OrderScriptRun", "RunSystemAction", "AddFormToScript", "Abort",
                             "TarvaneEditView", "ExecuteSQL", "ParseString", "HttpGet", "HttpsPut", "HttpGetImageToFile",
                             "HTTP_REQUESTRAWHEADERS", "HTTP_RESPONSERAWHEADERS", "XMLToTDataSet", "SQLToXML",
                             "ImportTableXML", "JSONImageToBitmap", "FinishQuestions", "DataEntryCreate",
                             "LoadSpreadSheet", "SSGetCellText"})
        EXPECT_FALSE(standIns.contains(QLatin1String(name))) << name;
    const scripting::FunctionTable &built = scripting::builtScriptFunctions();
    for (const QString &name : standIns.mid(30))
        EXPECT_FALSE(built.contains(name)) << name.toStdString();
    EXPECT_EQ(standIns.mid(0, 30).size(), 30);
    std::cout << "standing in until their general functions come: " << standIns.mid(30).join(QLatin1Char(' ')).toStdString()
              << std::endl;
}

// The same functions in a data screen: the recorded source screen only,
// no wait, and TarvaneEditView leaves the close-previous request alone; in
// the edit view it sets it.
TEST_F(EditViewHostTest, TheDataScreensCopiesOfTheScreenContextFunctions)
{
    int ran = 0;
    dm->MainActions->add(QStringLiteral("actDataScreenTest"), QStringLiteral("Tests"), QStringLiteral("Count Up"))
        ->setHandler([&] { ++ran; });
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    core::run().ScriptSourceScreen = nullptr;
    core::run().CloseEditViewOnOpen = true;
    QString error;
    try {
        customscreens::ShowDataScreen(QLatin1String(kViewMark)
                                          + QStringLiteral("begin\n"
                                                           "  Mark('[' + GetSourceFieldValue('ORDERNUMBER') + ']');\n"
                                                           "  if RunSystemAction('Tests', 'Count Up') then Mark('ran');\n"
                                                           "  TarvaneEditView('No Such View', '');\n"
                                                           "end."),
                                      QStringLiteral("Station"));
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("[]|ran"));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(core::run().CloseEditViewOnOpen);
    // Only the action made the form in front the source, as every action does.
    EXPECT_EQ(core::run().ScriptSourceScreen.data(), form.get());

    error = setUp(QStringLiteral("begin\n  TarvaneEditView('No Such View', '', False);\nend."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_FALSE(core::run().CloseEditViewOnOpen);
}

// Each screen has its own workbook: the data screen's is not the view's,
// which finds none until it loads one of its own; the workbook goes with
// the view's form.
// While the program serves an automation call the general host leaves its
// exports and viewers out; a screen's copies go on all the same.
TEST_F(EditViewHostTest, AScreensCopiesTakeNoAutomationExceptions)
{
    core::run().AutomationCallActive = true;
    const QString text = QLatin1String(kViewMark)
                         + QStringLiteral("begin\n  if ExportTableXML('TAXCODES') <> '' then Mark('exported') "
                                          "else Mark('left out');\nend.");
    const QString error = setUp(text);
    QString status, position;
    const bool general = scripting::RunGeneralScript(QStringLiteral("A"), text, false, status, position);
    core::run().AutomationCallActive = false;
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_TRUE(general) << status.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("exported|left out"));
}

TEST_F(EditViewHostTest, EachScreenWorksItsOwnWorkbook)
{
    const QString book = programDir + QStringLiteral("/counts.xlsx");
    {
        report::Workbook w;
        w.sheet(0).setCellText(0, 0, QStringLiteral("Bolts"));
        QString failure;
        ASSERT_TRUE(w.save(book, &failure)) << failure.toStdString();
    }
    QString error;
    try {
        customscreens::ShowDataScreen(QLatin1String(kViewMark)
                                          + QStringLiteral("begin\n  LoadSpreadSheet('%1');\n"
                                                           "  Mark('screen ' + SSGetCellText(0, 0));\nend.")
                                                .arg(book),
                                      QStringLiteral("Station"));
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    error = setUp(QLatin1String(kViewMark)
                  + QStringLiteral("begin\n"
                                   "  Mark('view [' + SSGetCellText(0, 0) + ']');\n"
                                   "  LoadSpreadSheet('%1');\n"
                                   "  Mark('view ' + SSGetCellText(0, 0));\n"
                                   "end.")
                        .arg(book));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("screen Bolts|view []|view Bolts"));
}

// The copies' own rules: a plain split without value functions or quotes,
// and the view's longer price call.
TEST_F(EditViewHostTest, TheViewsCopiesKeepTheirShortDifferences)
{
    const QString error =
        setUp(QLatin1String(kViewMark)
              + QStringLiteral("begin\n"
                               "  Mark(ParseString('a b,\"c,d\",e', ',', 0));\n"
                               "  Mark(ParseString('a b,\"c,d\",e', ',', 2));\n"
                               "  Mark('[' + ParseString('x;y', 'function=Encrypt', 0) + ']');\n"
                               "  Mark('[' + ParseString('x,y', ',', 5) + ']');\n"
                               "  Mark(FloatToStr(GetCustomerSellPrice('NOBODY', 'Item', 'NOSUCHITEM', 1, False, 'EA')));\n"
                               "end."));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("a b|d\"|[x;y]|[]|0"));
}

// ---- the web functions against a server of the test's own on 127.0.0.1

// What the server got last.
struct Received {
    std::mutex lock;
    httplib::Headers headers;
    std::string body;
    void keep(const httplib::Request &r)
    {
        std::lock_guard<std::mutex> g(lock);
        headers = r.headers;
        body = r.body;
    }
    QStringList values(const char *Name)
    {
        std::lock_guard<std::mutex> g(lock);
        QStringList found;
        auto [from, to] = headers.equal_range(Name);
        for (auto it = from; it != to; ++it)
            found << QString::fromStdString(it->second);
        return found;
    }
    QByteArray bytes()
    {
        std::lock_guard<std::mutex> g(lock);
        return QByteArray::fromStdString(body);
    }
};

QByteArray jpegBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// One white pixel as a GIF.
const QByteArray kGif =
    QByteArray::fromHex("47494638396101000100800000ffffff00000021f90401000000002c00000000010001000002024401003b");

class EditViewWebTest : public EditViewHostTest {
protected:
    static void SetUpTestSuite()
    {
        server = new httplib::Server;
        auto echo = [](const httplib::Request &r, httplib::Response &a) {
            received.keep(r);
            a.set_content("ok", "text/plain");
        };
        server->Get("/echo", echo);
        server->Post("/echo", echo);
        server->Get("/nf", [](const httplib::Request &, httplib::Response &a) {
            a.status = 404;
            a.set_header("X-Reason", "gone");
            a.set_content("no such item", "text/plain");
        });
        server->Get("/a.jpeg", [](const httplib::Request &, httplib::Response &a) {
            const QByteArray b = jpegBytes();
            a.set_content(b.constData(), size_t(b.size()), "application/octet-stream");
        });
        server->Get("/picture", [](const httplib::Request &, httplib::Response &a) {
            a.set_content(kGif.constData(), size_t(kGif.size()), "application/octet-stream");
        });
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([] { server->listen_after_bind(); });
        while (!server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    static void TearDownTestSuite()
    {
        server->stop();
        thread.join();
        delete server;
    }

    // The address without its scheme, as scripts often write it.
    static QString address(const char *Path) { return QStringLiteral("127.0.0.1:%1%2").arg(port).arg(QLatin1String(Path)); }

    QString run(const QString &body)
    {
        return setUp(QLatin1String(kViewMark) + QStringLiteral("var s: String;\nbegin\n") + body
                     + QStringLiteral("\nend."));
    }

    static httplib::Server *server;
    static std::thread thread;
    static int port;
    static Received received;
};

httplib::Server *EditViewWebTest::server = nullptr;
std::thread EditViewWebTest::thread;
int EditViewWebTest::port = 0;
Received EditViewWebTest::received;

// An error answer fails the call after the answer's header lines are kept;
// a script that catches it reads them.
TEST_F(EditViewWebTest, AnErrorAnswerRaisesItsStatusLineWithItsHeadersKept)
{
    const QString error = run(QStringLiteral("  try\n"
                                             "    HttpGet('%1');\n"
                                             "    Mark('no error');\n"
                                             "  except\n"
                                             "    Mark(ExceptionMessage);\n"
                                             "  end;\n"
                                             "  if Pos('X-Reason: gone', HTTP_RESPONSERAWHEADERS) > 0 then Mark('headers kept');\n"
                                             "  Mark(HttpGet('HTTP://%2'));")
                                  .arg(address("/nf"), address("/echo")));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("HTTP/1.1 404 Not Found|headers kept|ok"));
}

// The headers the view sends: its Accept names set the fields; Basic
// always on the plain functions but never with an empty login, so a
// script's own Authorization goes out then; the User-Agent field wins.
TEST_F(EditViewWebTest, TheViewsHeaderLinesAsTheServerGetsThem)
{
    const struct {
        const char *call;
        const char *header;
        QStringList expected;
    } cases[] = {
        {"HttpGet('%1', '', '', '', 0, '', '', False, 'Accept=application/json')", "Accept",
         {QStringLiteral("application/json")}},
        {"HttpGet('%1', '', '', '', 0, '', '', False, 'Authorization=Bearer T')", "Authorization",
         {QStringLiteral("Bearer T")}},
        {"HttpGet('%1', 'u', 'p', '', 0, '', '', False, 'Authorization=Bearer T')", "Authorization",
         {QStringLiteral("Basic dTpw")}},
        {"HttpGet('%1', '', '', '', 0, '', '', False, 'User-Agent=Robot' + #13#10 + 'X-Station=4')", "User-Agent",
         {QStringLiteral("Mozilla/3.0 (compatible; Indy Library)")}},
        {"HttpGet('%1', '', '', '', 0, '', '', False, 'User-Agent=Robot' + #13#10 + 'X-Station=4')", "X-Station",
         {QStringLiteral("4")}},
        {"HttpGet('%1', '', '', '', 0, '', '', False, '   ')", "Accept",
         {QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8")}},
        // Compression offers both after the script's own value, then identity.
        {"HttpGet('%1', '', '', '', 0, '', '', True)", "Accept-Encoding",
         {QStringLiteral("deflate, gzip, identity")}},
        {"HttpGet('%1', '', '', '', 0, '', '', True, 'Accept-Encoding=br')", "Accept-Encoding",
         {QStringLiteral("br, deflate, gzip, identity")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        const QString error = run(QStringLiteral("  ") + QString::fromLatin1(c.call).arg(address("/echo"))
                                  + QStringLiteral(";"));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(received.values(c.header), c.expected);
    }
}

TEST_F(EditViewWebTest, ABodyIsUtf8OnlyWhenItsTypeNamesUtf8InCapitals)
{
    const struct {
        const char *type;
        QByteArray bytes;
    } cases[] = {
        {"application/json; charset=UTF-8", QByteArray::fromHex("c3a9")},
        {"application/json; charset=utf-8", QByteArray::fromHex("e9")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        const QString error = run(QStringLiteral("  HttpPost('%1', #233, '%2');").arg(address("/echo"),
                                                                                    QLatin1String(c.type)));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(received.bytes(), c.bytes);
    }
}

TEST_F(EditViewWebTest, HttpGetImageToFileWritesTheFormatTheAddressOrTheDefaultNames)
{
    const struct {
        const char *path;
        const char *defaultType;
        const char *written; // the file's format; none: nothing written
    } cases[] = {
        {"/a.jpeg", "PNG", "jpeg"},
        {"/picture", "GIF", "gif"},
        {"/picture", "TIFF", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const QString file = programDir + QStringLiteral("/picture.out");
        QFile::remove(file);
        const QString error = run(QStringLiteral("  Mark(HttpGetImageToFile('%1', '%2', '', '', '', 0, '', '', '%3'));")
                                      .arg(address(c.path), file, QLatin1String(c.defaultType)));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(marks().section(QLatin1Char('|'), -1), file);
        if (c.written) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(QImageReader::imageFormat(&f), QByteArray(c.written));
        } else {
            EXPECT_FALSE(QFile::exists(file));
        }
        db::runInOwnTransaction(core::companyDatabase(), [](db::Transaction &t) {
            db::execSql(core::companyDatabase(), QStringLiteral("delete from ANALYSISGROUPS"), {}, &t);
        });
    }
}

// Each call gives a dataset of its own, kept by the view's form until it
// goes; a packet that cannot be read whole is an error.
TEST_F(EditViewWebTest, XMLToTDataSetGivesDatasetsTheViewsFormKeeps)
{
    const QString error = run(QStringLiteral(
        "  Mark('one');\n"
        "  s := SQLToXML('select ANALYSISGROUP from ANALYSISGROUPS');\n"
        "  if XMLToTDataSet(s) <> XMLToTDataSet(s) then Mark('two datasets');\n"
        "  Mark(IntToStr(XMLToTDataSet(s).RecordCount));"));
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(marks(), QStringLiteral("one|two datasets|1"));
    EXPECT_EQ(form->findChildren<db::MemTable *>(QString(), Qt::FindDirectChildrenOnly).size(), 3);
    const QString broken = run(QStringLiteral("  XMLToTDataSet('<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>');"));
    EXPECT_FALSE(broken.isEmpty());
    EXPECT_FALSE(broken.contains(QStringLiteral("expected"))) << broken.toStdString();
}

// The data screen's rule at the request: every custom line is a header of
// its own, and the default Accept goes out over a custom one.
TEST_F(EditViewWebTest, EveryLineExtraKeepsTheStandardFieldsOverCustomLines)
{
    net::ScriptRequest r;
    r.url = QStringLiteral("http://") + address("/echo");
    r.userAgent = QStringLiteral("Station");
    r.customLineRule = net::CustomLineRule::EveryLineExtra;
    r.customHeaders = QStringLiteral("Accept=application/json\nAccept-Language=de\nX-Station=4");
    const net::ScriptAnswer answer = net::PerformScriptRequest(r);
    EXPECT_TRUE(answer.error.isEmpty()) << answer.error.toStdString();
    EXPECT_EQ(received.values("Accept"),
              QStringList{QStringLiteral("text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8")});
    EXPECT_EQ(received.values("Accept-Language"), QStringList{QStringLiteral("de")});
    EXPECT_EQ(received.values("X-Station"), QStringList{QStringLiteral("4")});

    r.url = QStringLiteral("http://") + address("/nf");
    r.failOutsideSuccess = true;
    EXPECT_EQ(net::PerformScriptRequest(r).error, QStringLiteral("HTTP/1.1 404 Not Found"));
    EXPECT_TRUE(net::LastHttpResponseHeaders().contains(QStringLiteral("X-Reason: gone")));
    r.failOutsideSuccess = false;
    EXPECT_TRUE(net::PerformScriptRequest(r).error.isEmpty());
}

} // namespace
