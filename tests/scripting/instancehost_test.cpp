// The general host run on a caller's own instance, on a fresh company copy:
// its smaller library (every function built, the shorter declarations with
// the general defaults behind them), the instance gone after the call, and
// failures said where someone reads them. Beside it the faults mended in
// the general run: messages an unattended run could not close, the plain
// object, and the version header read up to its line end.
#include "scripttest.h"

#include "core/dbversion.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "platform/script/engine.h"
#include "platform/ui/codeeditor.h"
#include "scripting/customscripts.h"
#include "scripting/editor/classbrowser.h"
#include "scripting/functions/scriptfunctions.h"
#include "scripting/host/dmscripter.h"
#include "scripting/scriptingservices.h"

#include <QFile>
#include <QPointer>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Runs script texts on a caller's own TDMScripter through RunGeneralScript2, and for comparison
// through RunGeneralScript, then checks what each run left behind. Results are read from the
// shared scripter, the status text, the shown messages and the error log. Both run helpers empty
// the messages and the status first, so an assertion sees the latest run alone. Flags in
// core::run() steer where a failure is reported; tests set them before a run, and TearDown clears
// them because they outlive a test.
class InstanceHostTest : public scripttest::CompanyTest {
protected:
    void TearDown() override
    {
        // Cleared here as well as in the tests, because a failed ASSERT leaves a test early and
        // the web service case ends with its flag still set. A flag left on would send the next
        // test's failures to another place.
        core::run().ScriptMode = false;
        core::run().AutomationCallActive = false;
        core::run().WebServiceMode = false;
        scripttest::CompanyTest::TearDown();
    }

    // Runs the text on a new instance; `gone` says whether it was
    // destroyed by the time the call returned.
    bool runOnInstance(const QString &text, bool *gone = nullptr, bool populate = false)
    {
        ui::clearShownMessages();
        status.clear();
        // Ownership passes to RunGeneralScript2, so nothing is deleted here. The QPointer turns
        // null when the object is destroyed, which lets the helper ask about it without touching
        // freed memory.
        auto *inst = new scripting::TDMScripter;
        QPointer<scripting::TDMScripter> watch(inst);
        const bool ran =
            scripting::RunGeneralScript2(text, status, populate, false, false, false, QStringLiteral("Mine"), inst);
        // Not reached when the run throws, as it does in web service mode; *gone then keeps the
        // value the caller gave it.
        if (gone)
            *gone = watch.isNull();
        return ran;
    }
    // The name T is what the general host puts in its failure texts, as in "Script (T) Failed
    // at:". The position it hands back is dropped, since the tests read it from the log instead.
    bool runGeneral(const QString &text)
    {
        ui::clearShownMessages();
        status.clear();
        QString position;
        return scripting::RunGeneralScript(QStringLiteral("T"), text, false, status, position);
    }
    // A file that cannot be opened reads as empty, so after clearLog() an empty result means that
    // the run wrote nothing.
    QString log() const
    {
        QFile f(core::ScriptErrorLogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    void clearLog() const { QFile::remove(core::ScriptErrorLogPath()); }

    // Passed by reference into both kinds of run, so it holds what the latest one said.
    QString status;
};

TEST_F(InstanceHostTest, EveryFunctionOfTheInstanceLibraryIsBuiltWithItsShorterDeclaration)
{
    const QStringList names = scripting::InstanceLibraryNames();
    ASSERT_EQ(names.size(), 146);
    // The list has 146 entries and the set made from it also 146, so no name is listed twice.
    EXPECT_EQ(QSet<QString>(names.cbegin(), names.cend()).size(), 146);
    scripting::TDMScripter inst;
    // Emptied before the library is assigned, because the exact count below leaves no room for
    // functions registered earlier.
    inst.ClearEngine();
    scripting::AssignScriptMethods2(inst);
    const script::Engine &e = inst.CustomScripter;
    EXPECT_EQ(e.functions().size(), 146u);
    // With the count already equal, finding each listed name also shows that the engine holds no
    // function outside the list.
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_NE(e.function(name), nullptr);
        // Registered in place of a family not built, it would answer "not
        // available yet".
        EXPECT_TRUE(scripting::builtScriptFunctions().contains(name));
    }
    // List equality compares the order too, so the objects must be registered in this sequence.
    EXPECT_EQ(e.objectNames(), (QStringList{QStringLiteral("TarvaneDB"), QStringLiteral("ScriptTransaction"),
                                            QStringLiteral("ScriptTable")}));

    // The arguments each declares: the general ones less those the library
    // leaves out.
    struct Case {
        const char *name;
        int count;
        const char *last;
    } cases[] = {
        {"AskQuestion", 5, "DefaultValue"},
        {"AskQuestionWithDBCheckList", 3, "CheckListSQL"},
        {"AskQuestionNumericRange", 7, "DefaultValue"},
        {"ExecuteSQL", 1, "SQLStatement"},
        {"InsertRecord", 3, "MultiLineValues"},
        {"InsertJob", 14, "ProjectName"},
        {"InsertSalesOrderLine", 10, "LineNotes"},
        {"ReceiveIMAPEmail", 8, "RequiresAuthentication"},
        {"SendEmailMessage", 12, "SSL"},
        {"TarvaneReport", 6, "BCCAddress"},
        {"RunInventoryReplenishment", 10, "MultiLevelExplosion"},
        {"OrderScriptRun", 2, "Refresh"},
        {"HttpGet", 3, "Password"},
        {"HttpDelete", 3, "Password"},
        {"HttpPost", 5, "Password"},
        {"HttpPut", 5, "Password"},
        {"SQLToHTML", 15, "CellPadding"},
        {"SQLToHTMLSelectionGrid", 14, "CellPadding"},
        {"XMLToTDataSet", 1, "XML"},
        {"GetStdSellPrice", 2, "Code"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const script::FunctionInfo *f = e.function(QLatin1String(c.name));
        ASSERT_NE(f, nullptr);
        // An ASSERT, because back() on an empty list is undefined. Count and last name work
        // together: HttpGet must have three parameters and end at Password, so dropping the wrong
        // one shows even when the number is right.
        ASSERT_EQ(int(f->decl.params.size()), c.count);
        EXPECT_EQ(f->decl.params.back().name, QLatin1String(c.last));
    }
    // The count and the last name do not tell where the gap lies. These two positions do:
    // HeaderText stands directly behind TableCodeOnly, at index 7, where the general call further
    // down has it at index 9.
    const script::Declaration &html = e.function(QStringLiteral("SQLToHTML"))->decl;
    EXPECT_EQ(html.params.at(6).name, QStringLiteral("TableCodeOnly"));
    EXPECT_EQ(html.params.at(7).name, QStringLiteral("HeaderText"));
    EXPECT_EQ(e.function(QStringLiteral("AskQuestionWithDBCheckList"))->decl.resultType, QStringLiteral("Variant"));
}

TEST_F(InstanceHostTest, AShorterCallGetsTheGeneralDefaultsAndTheInstanceIsGoneAfterwards)
{
    execOn(company, {QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP) values ('A1')"),
                     QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP) values ('A2')")});
    bool gone = false;
    // Commit and ReturnRowsAffected as the general declaration gives them.
    ASSERT_TRUE(runOnInstance(QStringLiteral("begin\n  API_VARIANT_OUT := ExecuteSQL('update ANALYSISGROUPS "
                                             "set ANALYSISGROUP = ANALYSISGROUP || ''X''');\n  API_STRING_OUT := "
                                             "CURRENTUSER;\nend."),
                              &gone))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(gone);
    EXPECT_EQ(status, QStringLiteral("OK"));
    // Two rows were updated and the script passed the statement alone, so the number 2 can only
    // come from the default that returns the affected rows.
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toInt(), 2);
    EXPECT_EQ(scripting::scripter().ApiStringOut, QStringLiteral("ADMIN"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP like '%X'")), 2);
    // The run has to let go of the shared host, or the next one would be refused like the last run
    // of this test.
    EXPECT_EQ(scripting::scripter().Host.load(), nullptr);

    // An argument the general declaration has and this one does not.
    EXPECT_FALSE(runOnInstance(QStringLiteral("begin\n  ExecuteSQL('delete from ANALYSISGROUPS', True);\nend."), &gone));
    EXPECT_TRUE(gone);
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().startsWith(QStringLiteral("Too many actual parameters at 2:"))) << messageTexts().first().toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS")), 2);

    // Arguments left out in the middle: what follows them lands where the
    // general function reads it, as the general host's full call shows.
    const QString sql = QStringLiteral("'select ANALYSISGROUP from ANALYSISGROUPS order by 1'");
    ASSERT_TRUE(runOnInstance(QStringLiteral("begin\n  API_STRING_OUT := SQLToHTML(") + sql
                              + QStringLiteral(", 'Groups', '', 0, '', 'Center', False, 'Above the grid');\nend.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // Copied now, because the general run below writes its result to the same field.
    const QString shorter = scripting::scripter().ApiStringOut;
    // Two empty strings stand between False and the header text here. They fill the parameters the
    // shorter declaration lacks, which makes the header the tenth argument instead of the eighth.
    ASSERT_TRUE(runGeneral(QStringLiteral("begin\n  API_STRING_OUT := SQLToHTML(") + sql
                           + QStringLiteral(", 'Groups', '', 0, '', 'Center', False, '', '', 'Above the grid');\nend.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // Without this the comparison below would also pass if both hosts had lost the header text.
    EXPECT_TRUE(shorter.contains(QStringLiteral("Above the grid")));
    EXPECT_EQ(shorter, scripting::scripter().ApiStringOut);

    // Refused while another run holds the host: still destroyed.
    scripting::TDMScripter other;
    // A non-null host pointer is all that marks a run as under way. It points at a local object,
    // so it is set back to null before the test ends.
    scripting::scripter().Host.store(&other);
    EXPECT_FALSE(runOnInstance(QStringLiteral("begin end."), &gone));
    scripting::scripter().Host.store(nullptr);
    EXPECT_TRUE(gone);
    // This refusal is silent: the caller learns of it from the false result, not from a message.
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(InstanceHostTest, FailuresOnAnInstanceAreSaidWhereSomeoneReadsThem)
{
    const QString boom = QStringLiteral("begin\n  raise Exception.Create('boom');\nend.");
    // Has no closing "end", so it fails before any statement runs, whereas the text above compiles
    // and fails while running.
    const QString noEnd = QStringLiteral("begin\n  x := 1;");
    // Each row names a mode and the one place where the failure must appear. A raised exception in
    // script mode, for example, shows no box, leaves the status at OK and ends the log with the
    // failure. Abort is silent everywhere, and false is its sole sign.
    struct Case {
        const char *mode;
        QString text;
        QString box, status, logged;
    } cases[] = {
        {"desktop", boom, QStringLiteral("Script Failed: boom"), QStringLiteral("OK"), QString()},
        {"script", boom, QString(), QStringLiteral("OK"), QStringLiteral("] Script Failed: boom\r\n")},
        {"automation", boom, QString(), QStringLiteral("boom"), QString()},
        {"desktop", QStringLiteral("begin\n  Abort;\nend."), QString(), QStringLiteral("OK"), QString()},
        {"desktop", noEnd, scripting::kInvalidEncryptedScript, QString(), QString()},
        {"script", noEnd, QString(), QString(),
         QStringLiteral("] Script Failed: ") + scripting::kInvalidEncryptedScript + QStringLiteral("\r\n")},
        {"automation", noEnd, QString(), scripting::kInvalidEncryptedScript, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.mode) + ": " + c.text.toStdString());
        clearLog();
        // Both flags are worked out anew for each row, so no mode carries over from the row
        // before; "desktop" matches neither and leaves both off.
        core::run().ScriptMode = QLatin1String(c.mode) == QLatin1String("script");
        core::run().AutomationCallActive = QLatin1String(c.mode) == QLatin1String("automation");
        bool gone = false;
        EXPECT_FALSE(runOnInstance(c.text, &gone));
        EXPECT_TRUE(gone);
        EXPECT_EQ(messageTexts(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
        EXPECT_EQ(status, c.status);
        if (c.logged.isEmpty()) {
            EXPECT_TRUE(log().isEmpty()) << log().toStdString();
        } else {
            EXPECT_TRUE(log().startsWith(QLatin1Char('['))) << log().toStdString();
            // Just the end is compared, since the line opens with a bracketed part that changes
            // from run to run.
            EXPECT_TRUE(log().endsWith(c.logged)) << log().toStdString();
            // That wording belongs to the general host, which names the script and a position; a
            // run on an instance says "Script Failed:".
            EXPECT_FALSE(log().contains(QStringLiteral("Failed at:")));
        }
    }
    // A command file without the maker's marker on its first line: the
    // error reaches the caller, the instance gone all the same.
    core::run().ScriptMode = false;
    core::run().AutomationCallActive = false;
    for (const bool marked : {false, true}) {
        // Called directly, because runOnInstance passes false for the command file switch. The
        // watch is declared outside the try block so that it can still be read after the
        // exception.
        auto *inst = new scripting::TDMScripter;
        QPointer<scripting::TDMScripter> watch(inst);
        const QString text = (marked ? scripting::kCommandFileMarker + QLatin1Char('\n') : QString())
                             + QStringLiteral("begin end.");
        if (marked) {
            EXPECT_TRUE(scripting::RunGeneralScript2(text, status, false, false, false, true, QString(), inst));
        } else {
            try {
                scripting::RunGeneralScript2(text, status, false, false, false, true, QString(), inst);
                // Without this an unmarked file that simply ran would let the test pass, since the
                // check on the error text sits in the catch block.
                ADD_FAILURE() << "an unmarked command file ran";
            } catch (const std::exception &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), scripting::kCommandFileRefused);
            }
        }
        EXPECT_TRUE(watch.isNull());
    }
    // A web request's caller has the error raised to it.
    core::run().ScriptMode = false;
    core::run().AutomationCallActive = false;
    core::run().WebServiceMode = true;
    // No gone pointer is passed, as the exception leaves the helper before it would be set.
    EXPECT_THROW(runOnInstance(boom), std::exception);
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(InstanceHostTest, AnEditorBrowserLearnsTheInstanceLibraryWhenAskedTo)
{
    QWidget form;
    auto *memo = new ui::TCodeEditor(&form);
    auto *browser = new scripting::TScriptClassBrowser(memo, &form);
    browser->pointAtStyle(QStringLiteral("Standard"));
    // The third argument is the populate switch. The browser itself is not handed to the run; it
    // is read afterwards to see whether the library arrived.
    ASSERT_TRUE(runOnInstance(QStringLiteral("begin end."), nullptr, true));
    const scripting::TClassInformation &table = browser->table();
    ASSERT_TRUE(table.isOpen());
    const auto it = std::find_if(table.rows().cbegin(), table.rows().cend(), [](const scripting::ClassInfoRow &r) {
        return r.ClassName == QLatin1String("AskQuestionWithDBCheckList");
    });
    // An ASSERT, because the end iterator must not be dereferenced below.
    ASSERT_NE(it, table.rows().cend());
    // Three parameters, as in the count checked for this function in the first test, with the
    // defaults spelled out as a script writer would see them.
    EXPECT_EQ(it->TypeDescription, QStringLiteral("AskQuestionWithDBCheckList( Question:String; "
                                                  "FullExplanation:String=''; CheckListSQL:String='' ):Variant;"));
    EXPECT_EQ(browser->rowCount(), table.rows().size());
}

TEST_F(InstanceHostTest, UnattendedGeneralRunsReportWhatTheyUsedToShowInABox)
{
    // Has to come before EncryptString, which makes the encrypted text of the last row.
    core::useProgramCipher();
    const QString both =
        QStringLiteral("var c: TADOConnection; begin c.ConnectionString := 'a'; c.MYOBConnectionString := 'b'; end.");
    const QString password = core::EncryptString(QStringLiteral("begin end."), 0);
    struct Case {
        QString text;
        QString logStart; // after the date
        QString statusStart;
    } cases[] = {
        {QStringLiteral("begin x := 1;"),
         QStringLiteral("] Script (T) Failed at: PreRun[3]\r") + scripting::kInvalidEncryptedScript,
         scripting::kInvalidEncryptedScript},
        {both, QStringLiteral("] Script (T) Failed at: PreRun[0]\r") + scripting::kBothConnectionStrings,
         scripting::kBothConnectionStrings},
        {password, QStringLiteral("] Script (T) Failed at: PreRun[3]\r"), QString()},
    };
    // Each text runs three times, under one flag at a time, and every flag is cleared before the
    // next is set, so each result belongs to a single mode.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(40).toStdString());
        clearLog();
        core::run().ScriptMode = true;
        EXPECT_FALSE(runGeneral(c.text));
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(log().startsWith(QLatin1Char('['))) << log().toStdString();
        EXPECT_TRUE(log().contains(c.logStart)) << log().toStdString();
        core::run().ScriptMode = false;

        core::run().AutomationCallActive = true;
        EXPECT_FALSE(runGeneral(c.text));
        core::run().AutomationCallActive = false;
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(status.isEmpty());
        EXPECT_NE(status, QStringLiteral("OK"));
        // The encrypted row gives an empty start, which any text satisfies; for that row the two
        // checks above do the work.
        EXPECT_TRUE(status.startsWith(c.statusStart)) << status.toStdString();

        core::run().WebServiceMode = true;
        // EXPECT_THROW catches the exception, so the line that clears the flag still runs.
        EXPECT_THROW(runGeneral(c.text), std::exception);
        core::run().WebServiceMode = false;
        EXPECT_TRUE(messageTexts().isEmpty());
    }
    // At the desk they are still shown.
    EXPECT_FALSE(runGeneral(both));
    EXPECT_EQ(messageTexts(), QStringList{scripting::kBothConnectionStrings});
}

TEST_F(InstanceHostTest, AScriptCanMakeAPlainObjectButNotOneOfAClassWithoutAConstructor)
{
    EXPECT_TRUE(runGeneral(QStringLiteral("var o: TObject;\nbegin\n  o := TObject.Create;\n  ShowMessage(o.ClassName);\n"
                                          "  o.Free;\nend.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("TObject")});
    // TPersistent is known as a type, yet its Create is refused as an undeclared identifier, so
    // the script stops without making an object.
    EXPECT_FALSE(runGeneral(QStringLiteral("var p: TPersistent;\nbegin\n  p := TPersistent.Create;\nend.")));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().startsWith(QStringLiteral("Undeclared identifier: 'Create'")))
        << messageTexts().first().toStdString();
}

TEST_F(InstanceHostTest, TheVersionHeaderEndsAtTheFirstLineEndOfAnyKind)
{
    for (const char *end : {"\r", "\n", "\r\n"}) {
        // The body holds a brace pair with an equals sign as well. It must not be read as part of
        // the header, whichever line end comes between.
        const QString text = QStringLiteral("{Version=2,OriginalName=Label Run}") + QLatin1String(end)
                             + QStringLiteral("begin\n  x := 1; {a=b}\nend.");
        EXPECT_EQ(scripting::GetScriptOriginalName(text), QStringLiteral("Label Run")) << int(end[0]);
        EXPECT_EQ(scripting::GetScriptHeaderValue(text, QStringLiteral("Version")), QStringLiteral("2"));
    }
    // With no line end at all the header reaches to the end of the text.
    EXPECT_EQ(scripting::GetScriptOriginalName(QStringLiteral("{OriginalName=Only}")), QStringLiteral("Only"));
    // Braces on a later line are no header, so the name stays empty.
    EXPECT_EQ(scripting::GetScriptOriginalName(QStringLiteral("begin\r{OriginalName=Later}\rend.")), QString());
}

} // namespace
