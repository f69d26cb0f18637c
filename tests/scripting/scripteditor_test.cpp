// The script editor as a script writer uses it: names that may not be
// taken twice, what a save stores for each style (the event procedures the
// user-defined screens call, the owner, the related screen), enciphered
// texts left alone, the caret put where a compile failed, the addresses a
// web script runs at, and the code its HTML tools write.
#include "../common/lookuptest.h"
#include "../crm/masterstest.h"

#include "../support/makerkey.h"
#include "webtest.h"
#include "../support/testdb.h"
#include "common/frmqrylookup.h"
#include "core/dbversion.h"
#include "core/maindm.h"
#include "platform/crypto/passwordhash.h"
#include "core/runstate.h"
#include "core/webservices.h"
#include "platform/db/dataset.h"
#include "platform/os/shell.h"
#include "platform/settings/settings.h"
#include "platform/ui/codeeditor.h"
#include "platform/ui/messagebox.h"
#include "scripting/customscripts.h"
#include "scripting/editor/classbrowser.h"
#include "scripting/editor/frmcustomscripts.h"
#include "scripting/editor/frminserthtml.h"
#include "scripting/editor/frmwsoptions.h"
#include "scripting/editor/scripteditorrules.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <map>
#include <mutex>
#include <thread>

#include <httplib.h>

namespace {

using scripting::TfrmCustomScripts;

// Tests the script editor at two levels: plain functions that turn text into text, and the real
// screen driven by keys, clicks and actions. The screen tests share a fixture that seeds three
// scripts, answers each message box and records its text, so a test acts, settles and then
// compares messages, widgets and committed rows. Derived fixtures add file dialogs with the
// maker's installation, and a template server on loopback. Modal windows block the code that opens
// them, so their handlers are registered before the action that shows them. Replaced hooks and
// written settings are put back at the end.
const QString kCrLf = QStringLiteral("\r\n");

// --- the rules without a window

TEST(ScriptEditorRules, EditViewStubsStandAtTheTopInReverseOrderAndAreAddedOnce)
{
    const QString old = QStringLiteral("begin\r\n  ShowMessage('x');\r\nend.");
    const QString once = scripting::AddEventStubs(old, scripting::kStyleEditView);
    const QStringList lines = once.split(kCrLf);
    EXPECT_EQ(lines.first(), QStringLiteral("procedure ListConditionClick(Checked: Boolean);"));
    // Each stub: declaration, begin, one comment line, end; and a blank line.
    ASSERT_EQ(lines.size(), 17 * 5 + 3);
    EXPECT_EQ(lines.at(16 * 5),
              QStringLiteral("procedure DetailButtonClick(ButtonIndex: Integer; ButtonCaption: String);"));
    EXPECT_EQ(lines.at(16 * 5 + 1), QStringLiteral("begin"));
    EXPECT_EQ(lines.at(16 * 5 + 2), QStringLiteral("  {This procedure is fired when a Custom Entry Button is clicked}"));
    EXPECT_EQ(lines.at(16 * 5 + 3), QStringLiteral("end;"));
    EXPECT_EQ(lines.at(16 * 5 + 4), QString());
    EXPECT_TRUE(once.endsWith(old));
    // A second pass finds its own declarations and returns the text unchanged; without this a
    // script would grow with each save.
    EXPECT_EQ(scripting::AddEventStubs(once, scripting::kStyleEditView), once);
}

TEST(ScriptEditorRules, TheDeclarationTestHeedsLetterCaseAndOtherStylesGetNoStubs)
{
    const QString declared = QStringLiteral("Procedure TabChange(TabIndex: Integer);\r\nbegin\r\nend;\r\nbegin\r\nend.");
    // The capital P keeps the declaration from being recognised, so a stub is added beside it and
    // each spelling is found once; count() heeds case here.
    const QString result = scripting::AddEventStubs(declared, scripting::kStyleEditView);
    EXPECT_EQ(result.count(QStringLiteral("procedure TabChange(TabIndex: Integer);")), 1);
    EXPECT_EQ(result.count(QStringLiteral("Procedure TabChange(TabIndex: Integer);")), 1);
    // Only "procedure " and the name count: a declaration with other
    // parameters is still the screen's procedure.
    const QString own = QStringLiteral("procedure TabChange(Index: Integer);\r\nbegin\r\nend;\r\nbegin\r\nend.");
    EXPECT_EQ(scripting::AddEventStubs(own, scripting::kStyleEditView).count(QStringLiteral("TabChange")), 1);

    const QStringList screen =
        scripting::AddEventStubs(QStringLiteral("begin\r\nend."), scripting::kStyleCustomDataScreen).split(kCrLf);
    // Three stubs of six lines and the two script lines make 20. A stub has one line more here
    // because its comment runs over two lines.
    ASSERT_EQ(screen.size(), 3 * 6 + 2);
    EXPECT_EQ(screen.first(), QStringLiteral("procedure DataScreenOnCtrlKey(QuestionIndex: Integer; KeyNumber: Integer);"));
    EXPECT_EQ(screen.at(12), QStringLiteral("procedure DataScreenObjectClick(ObjectID: Integer);"));
    // The third stub starts at 12, so 13 is its begin, 14 and 15 are its comment, 16 is its end
    // and 17 is blank.
    EXPECT_EQ(screen.at(15), QStringLiteral("  is clicked, use the ObjectID to identify the object that was clicked}"));
    // Styles without event procedures get their text back unchanged.
    for (const QString &style : {scripting::kStyleStandard, scripting::kStyleWebService, QStringLiteral("Order")})
        EXPECT_EQ(scripting::AddEventStubs(QStringLiteral("begin\r\nend."), style), QStringLiteral("begin\r\nend."));
}

TEST(ScriptEditorRules, WebServiceAddressesLeaveOutPort80)
{
    struct Case {
        const char *host, *port;
        const char *address;
    } cases[] = {
        {"127.0.0.1", "80", "http://127.0.0.1/?script=WS1"},
        {" shop.local ", "8080", "http://shop.local:8080/?script=WS1"},
        {"shop.local", "443", "http://shop.local:443/?script=WS1"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(scripting::RemoteWebServiceAddress(QLatin1String(c.host), QLatin1String(c.port), QStringLiteral("WS1")),
                  QLatin1String(c.address));
    EXPECT_EQ(scripting::LocalWebServiceAddress(80, QStringLiteral("WS1")), QStringLiteral("http://127.0.0.1/?script=WS1"));
    // A port of 0 counts as not set and gives the same address as 80.
    EXPECT_EQ(scripting::LocalWebServiceAddress(0, QStringLiteral("WS1")), QStringLiteral("http://127.0.0.1/?script=WS1"));
    EXPECT_EQ(scripting::LocalWebServiceAddress(8099, QStringLiteral("WS1")),
              QStringLiteral("http://127.0.0.1:8099/?script=WS1"));
}

TEST(ScriptEditorRules, HtmlBecomesScriptLinesWithQuotesDoubled)
{
    // In a Pascal string a quote is written twice, so class='x' becomes class=''x'' between the
    // quotes of the Add call.
    const QStringList script = scripting::HtmlFileScript({QStringLiteral("<p class='x'>"), QStringLiteral("Hi")});
    const QStringList expected{QStringLiteral("var"),
                               QStringLiteral("  HTML: TStringlist;"),
                               QStringLiteral("begin"),
                               QStringLiteral("  HTML := TStringlist.Create;"),
                               QStringLiteral("  try"),
                               QStringLiteral("    HTML.Add('<p class=''x''>');"),
                               QStringLiteral("    HTML.Add('Hi');"),
                               QStringLiteral("    WS_RESPONSE := HTML.Text;"),
                               QStringLiteral("  finally"),
                               QStringLiteral("    HTML.Free;"),
                               QStringLiteral("  end;"),
                               QStringLiteral("end.")};
    EXPECT_EQ(script, expected);
    // The line break at the end of the HTML adds no empty third line, and the list name given
    // becomes the object whose Add is called.
    EXPECT_EQ(scripting::InsertHtmlLines(QStringLiteral("Page"), QStringLiteral("<b>it's</b>\r\n<i>x</i>\r\n")),
              (QStringList{QStringLiteral("    Page.Add('<b>it''s</b>');"), QStringLiteral("    Page.Add('<i>x</i>');")}));
    EXPECT_TRUE(scripting::IsBlankOrNewScriptText(QStringLiteral("  begin\r\n\r\nend. ")));
    EXPECT_TRUE(scripting::IsBlankOrNewScriptText(QStringLiteral(" \n ")));
    // The comparison heeds case: a capital B makes this a text of the user's own, not the one a
    // new script starts with.
    EXPECT_FALSE(scripting::IsBlankOrNewScriptText(QStringLiteral("Begin\r\n\r\nend.")));
}

TEST(ScriptEditorRules, AnExportRaisesTheHeaderVersionByATenth)
{
    // From 1.9 the next tenth is written 2, not 2.0, and the key comes back as Version whatever
    // its case was. A header without a version, or a version that is not at the very start, gives
    // nothing to raise.
    struct Case {
        const char *text;
        const char *raised; // null: nothing to raise
    } cases[] = {
        {"{Version=1.5,OriginalName=Label Run}\r\nbegin\r\nend.", "{Version=1.6,OriginalName=Label Run}\r\nbegin\r\nend."},
        {"{version=1.9,OriginalName=Label Run}\rbegin end.", "{Version=2,OriginalName=Label Run}\rbegin end."},
        {"{OriginalName=Label Run}\r\nbegin\r\nend.", nullptr},
        {"begin\r\n{Version=1.5}\r\nend.", nullptr},
    };
    for (const Case &c : cases) {
        const auto raised = scripting::RaiseScriptVersion(QLatin1String(c.text));
        if (!c.raised) {
            EXPECT_FALSE(raised.has_value()) << c.text;
            continue;
        }
        ASSERT_TRUE(raised.has_value()) << c.text;
        EXPECT_EQ(raised->Text, QLatin1String(c.raised));
        // The file name comes from OriginalName: Label Run loses its blank and its capitals.
        EXPECT_EQ(raised->FileName, QStringLiteral("labelrun.txt"));
    }
}

// --- the screen

class ScriptEditorTest : public masterstest::MastersTest {
protected:
    // Three scripts are stored on top of the base data: Hello and A hold plain text, Sealed holds
    // a text that the editor treats as enciphered. The reads are refreshed afterwards so that the
    // screen's queries find them.
    void SetUp() override
    {
        MastersTest::SetUp();
        exec(QStringLiteral("insert into CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT) "
                            "values (gen_id(SYSUNIQUEID, 1), 'Hello', 'Standard', 'ALL_USERS', 'begin end.')"));
        exec(QStringLiteral("insert into CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT) "
                            "values (gen_id(SYSUNIQUEID, 1), 'A', 'Standard', 'ALL_USERS', 'begin end.')"));
        exec(QStringLiteral("insert into CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT) "
                            "values (gen_id(SYSUNIQUEID, 1), 'Sealed', 'Custom Data Screen', 'ALL_USERS', 'QUJDREVG')"));
        refreshReads();
        // Answers Yes wherever a box offers it and OK otherwise, so no test hangs on a question.
        // The texts pile up in messages; tests that look at value(0) or at the whole list clear it
        // first when earlier steps may have spoken.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            messages << r.text;
            return (r.buttons & ui::BtnYes) ? int(ui::mrYes) : int(ui::mrOk);
        });
    }
    // The answerer captures this fixture, so it must be gone before the fixture is. The opener and
    // waiting dialog handlers are dropped too, or they would act in the next test.
    void TearDown() override
    {
        ui::setMessageAnswerer({});
        os::setDesktopOpener({});
        lookuptest::stopModalDrivers();
        MastersTest::TearDown();
    }

    // Gives null when the action opens no editor, so callers assert on the result before they use
    // it.
    TfrmCustomScripts *open()
    {
        auto *f = openFromAction<TfrmCustomScripts>("acCustomScripts");
        if (f) {
            EXPECT_EQ(f->windowTitle(), QStringLiteral("Script Editor"));
            settle();
        }
        return f;
    }

    // Real key strokes over the selected old text, so the editor notices a change as it does with
    // a user. A failed assertion leaves only this helper, not the test that called it.
    static void typeInto(QWidget *f, const char *name, const QString &text)
    {
        auto *box = child<QLineEdit>(f, name);
        ASSERT_NE(box, nullptr) << name;
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QCoreApplication::processEvents();
    }

    static void showPage(TfrmCustomScripts *f, QWidget *page)
    {
        f->pcMaster->setCurrentWidget(page);
        settle();
    }

    // Typed line by line, Return between the lines.
    static void typeInScript(TfrmCustomScripts *f, const QString &text)
    {
        // Return is pressed before each line but the first. A text ending in a line break thus
        // ends with a Return and an empty line, which the later test of a broken line relies on.
        QPlainTextEdit *e = f->ScriptMemo->editor();
        e->setFocus();
        QCoreApplication::processEvents();
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int n = 0; n < lines.size(); ++n) {
            if (n > 0)
                QTest::keyClick(e, Qt::Key_Return);
            QTest::keyClicks(e, lines.at(n));
        }
        QCoreApplication::processEvents();
    }

    // Moves the list to a script by its name; a missing name is reported, but the calling test
    // goes on.
    void locate(TfrmCustomScripts *f, const char *name)
    {
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("SCRIPTDESCRIPTION"), QLatin1String(name))) << name;
        settle();
    }

    // Reads what is committed, not what the screen holds. The field name is pasted into the SQL,
    // while the script's name travels as a parameter.
    QVariant stored(const char *field, const char *name)
    {
        return committed(QStringLiteral("select %1 from CUSTOMSCRIPTS where SCRIPTDESCRIPTION = :N").arg(QLatin1String(field)),
                         {{QStringLiteral("N"), QLatin1String(name)}});
    }

    // Both sides are raised to capitals, so Hello, hello and HELLO count as one name; a duplicate
    // in any case would give 2.
    int count(const char *name)
    {
        return committed(QStringLiteral("select count(*) from CUSTOMSCRIPTS where upper(SCRIPTDESCRIPTION) = upper(:N)"),
                         {{QStringLiteral("N"), QLatin1String(name)}})
            .toInt();
    }

    QStringList messages;
};

TEST_F(ScriptEditorTest, ANewScriptNeedsANameAndStoresTheThreeLinesOfANewScript)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    f->acAdd->execute();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    // The name is still empty, so the save is refused and the dataset stays in Insert; the same
    // entry can be completed and saved below.
    f->acSave->execute();
    settle();
    EXPECT_EQ(messages.value(0), scripting::kEnterScriptName);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);

    typeInto(f, "edtScriptName", QStringLiteral("New"));
    f->acSave->execute();
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    // The stored text has CRLF line ends, although the editor's own text uses plain line feeds.
    EXPECT_EQ(stored("CUSTOMSCRIPT", "New").toString(), QStringLiteral("begin\r\n\r\nend."));
    EXPECT_EQ(stored("SCRIPTSTYLE", "New").toString(), QStringLiteral("Standard"));
}

TEST_F(ScriptEditorTest, NoScriptTakesAnothersNameInAnyCaseNeitherNewNorRenamed)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    f->acAdd->execute();
    settle();
    // Differs from the seeded Hello only by case, which must be enough to refuse it.
    typeInto(f, "edtScriptName", QStringLiteral("hello"));
    f->acSave->execute();
    settle();
    EXPECT_EQ(messages.value(0), scripting::kDuplicatesNotAllowed);
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    f->acCancel->execute();
    settle();

    // The refusal of the new script is still recorded; without the clearing it would be taken for
    // the refusal of the renaming.
    messages.clear();
    locate(f, "A");
    showPage(f, f->tsDetail);
    typeInto(f, "edtScriptName", QStringLiteral("HELLO"));
    f->acSave->execute();
    settle();
    EXPECT_EQ(messages.value(0), scripting::kDuplicatesNotAllowed);
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    // The refused renaming changed nothing in the table: one Hello and one A.
    EXPECT_EQ(count("hello"), 1);
    EXPECT_EQ(count("A"), 1);
    // Its own name in another case is no duplicate.
    typeInto(f, "edtScriptName", QStringLiteral("a"));
    f->acSave->execute();
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(stored("SCRIPTDESCRIPTION", "a").toString(), QStringLiteral("a"));
}

TEST_F(ScriptEditorTest, ARelatedScriptNeedsAScreenAndAnotherStyleClearsIt)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    locate(f, "A");
    showPage(f, f->tsDetail);
    choose(f, QStringLiteral("cbScriptStyle"), QStringLiteral("Related"));
    EXPECT_TRUE(f->cbRelatedScreen->isVisible());
    f->acSave->execute();
    settle();
    // A Related script without a screen is refused; the dataset keeps the edit, so choosing
    // another style is enough to save.
    EXPECT_EQ(messages.value(0), scripting::kSelectRelatedScreen);
    choose(f, QStringLiteral("cbScriptStyle"), QStringLiteral("Standard"));
    EXPECT_FALSE(f->cbRelatedScreen->isVisible());
    f->acSave->execute();
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    // Null and not an empty text: the column is cleared along with the style it belongs to.
    EXPECT_TRUE(stored("RELATEDSCREEN", "A").isNull());
}

TEST_F(ScriptEditorTest, LockedStylesForceAllUsersAndStandardFreesTheButtonsKeepingTheChoice)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    locate(f, "A");
    showPage(f, f->tsDetail);
    EXPECT_TRUE(f->rbOwnScripts->text().endsWith(QStringLiteral(" Only")));
    f->rbOwnScripts->click();
    settle();
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    // Order scripts belong to all users, so the choice of own scripts made just before is
    // overruled and both buttons are locked.
    choose(f, QStringLiteral("cbScriptStyle"), QStringLiteral("Order"));
    EXPECT_TRUE(f->rbAllUsers->isChecked());
    EXPECT_FALSE(f->rbAllUsers->isEnabled());
    EXPECT_FALSE(f->rbOwnScripts->isEnabled());
    choose(f, QStringLiteral("cbScriptStyle"), QStringLiteral("Standard"));
    // Going back to Standard unlocks the buttons but does not bring back the earlier choice; the
    // save below stores ALL_USERS.
    EXPECT_TRUE(f->rbAllUsers->isChecked());
    EXPECT_TRUE(f->rbAllUsers->isEnabled());
    EXPECT_TRUE(f->rbOwnScripts->isEnabled());
    f->acSave->execute();
    settle();
    EXPECT_EQ(stored("USERNAME", "A").toString(), QStringLiteral("ALL_USERS"));
}

TEST_F(ScriptEditorTest, AnEditViewSaveAddsTheStubsOnceAndAnEncipheredTextIsKept)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    locate(f, "A");
    showPage(f, f->tsDetail);
    choose(f, QStringLiteral("cbScriptStyle"), QStringLiteral("Edit View"));
    f->acSave->execute();
    settle();
    const QString once = stored("CUSTOMSCRIPT", "A").toString();
    EXPECT_TRUE(once.startsWith(QStringLiteral("procedure ListConditionClick(Checked: Boolean);\r\n")));
    EXPECT_TRUE(once.endsWith(QStringLiteral("\r\nbegin end.")));
    // Seventeen stubs give 16 matches, since no line break stands before the first.
    EXPECT_EQ(once.count(QStringLiteral("\nprocedure ")), 16);
    EXPECT_TRUE(f->ScriptMemo->text().startsWith(QStringLiteral("procedure ListConditionClick")));
    showPage(f, f->tsScript);
    // One blank typed makes the record changed, so the second save really passes through the step
    // that adds stubs.
    typeInScript(f, QStringLiteral(" "));
    f->acSave->execute();
    settle();
    EXPECT_EQ(stored("CUSTOMSCRIPT", "A").toString().count(QStringLiteral("\nprocedure ")), 16);

    locate(f, "Sealed");
    showPage(f, f->tsScript);
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("Encrypted"));
    EXPECT_FALSE(f->ScriptMemo->isEnabled());
    showPage(f, f->tsDetail);
    typeInto(f, "edtCategory", QStringLiteral("Floor"));
    f->acSave->execute();
    settle();
    EXPECT_EQ(stored("SCRIPTCATEGORY", "Sealed").toString(), QStringLiteral("Floor"));
    // Saving another field must not write the word Encrypted, or any stubs, over the stored text.
    EXPECT_EQ(stored("CUSTOMSCRIPT", "Sealed").toString(), QStringLiteral("QUJDREVG"));
}

TEST_F(ScriptEditorTest, ASyntaxCheckSaysWhereTheTextFailsAndPutsTheCaretThere)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    locate(f, "A");
    showPage(f, f->tsScript);
    f->ScriptMemo->setText(QStringLiteral("begin\n  ShowMessage('a');\n  x := ;\nend."));
    f->ScriptMemo->setCaret(1, 1);
    f->acSyntaxCheck->execute();
    settle();
    ASSERT_FALSE(messages.isEmpty());
    const QString message = messages.last();
    // The message ends in " at line:column". Taking the last such part gives the place even if the
    // compiler's own words contain " at ".
    const QString at = message.section(QStringLiteral(" at "), -1);
    ASSERT_TRUE(at.startsWith(QStringLiteral("3:"))) << message.toStdString();
    EXPECT_EQ(f->ScriptMemo->caretLine(), 3);
    // The column is taken from the message, so the test asks only that caret and message agree,
    // not for a fixed column.
    EXPECT_EQ(f->ScriptMemo->caretColumn(), at.section(QLatin1Char(':'), 1).toInt());

    messages.clear();
    f->ScriptMemo->setText(QStringLiteral("begin\n  ShowMessage('a');\nend."));
    // A check that succeeds must leave the caret where the writer had it, here at 2:4.
    f->ScriptMemo->setCaret(2, 4);
    f->acSyntaxCheck->execute();
    settle();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Syntax Check - OK")});
    EXPECT_EQ(f->ScriptMemo->caretLine(), 2);
    EXPECT_EQ(f->ScriptMemo->caretColumn(), 4);
}

TEST_F(ScriptEditorTest, RunningAWebScriptRemotelyOpensTheServiceAddressFromTheSettings)
{
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT) "
                        "values (gen_id(SYSUNIQUEID, 1), 'WS1', 'Web Service', 'ALL_USERS', 'begin end.')"));
    refreshReads();
    QStringList opened;
    // Stands in for the desktop: addresses are collected instead of opening a browser, and true
    // reports success.
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    auto *f = open();
    ASSERT_NE(f, nullptr);
    f->qryMaster_->close();
    f->qryMaster_->open();
    locate(f, "WS1");
    showPage(f, f->tsScript);
    // One run through the options dialog, started by F9 or by the action. The dialog's handler is
    // registered first because the run does not return while the dialog is open.
    auto runRemote = [&](bool byKey) {
        lookuptest::onNextModal([](QWidget *w) {
            auto *d = qobject_cast<scripting::TfrmWsOptions *>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Run Web Service Script"));
            d->btnRunRemote->click();
        });
        // Keys reach the editor only in an active window; where it cannot be activated, the action
        // is used instead.
        if (byKey && activate(f))
            QTest::keyClick(f->ScriptMemo->editor(), Qt::Key_F9);
        else
            f->acRun->execute();
        settle();
    };
    runRemote(true);
    exec(QStringLiteral("update CUSTOMSCRIPTPREFERENCES set WEBSERVICEHOST='shop.local', WEBSERVICEPORT=8080"));
    refreshReads();
    runRemote(false);
    // Without a host and port in the settings the address falls back to this computer and leaves
    // the port out; after the update both come from the settings row.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("http://127.0.0.1/?script=WS1"),
                                   QStringLiteral("http://shop.local:8080/?script=WS1")}))
        << messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(ScriptEditorTest, SaveAccLinkOfATextThatDoesNotCompileStoresNothing)
{
    exec(QStringLiteral("insert into GENERALLEDGERSETTINGS (SYSUNIQUEID, ACCLINKOUTPUTSTYLE) "
                        "values (gen_id(SYSUNIQUEID, 1), 'Xero')"));
    refreshReads();
    const QVariant before = committed(QStringLiteral("select LEDGERSCRIPT from GENERALLEDGERSETTINGS"));
    // The text is compiled before it is stored, so the missing value after := ends in Not Saved!
    // and leaves the old script in place.
    EXPECT_EQ(scripting::SaveAccountingLinkScript(QStringLiteral("Xero"), QStringLiteral("begin x := ; end.")),
              QStringLiteral("Not Saved!"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral(" at 1:"))) << messages.first().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select LEDGERSCRIPT from GENERALLEDGERSETTINGS")), before);
    EXPECT_EQ(scripting::SaveAccountingLinkScript(QStringLiteral("Xero"), QStringLiteral("begin end.")),
              QStringLiteral("Saved"));
    EXPECT_FALSE(committed(QStringLiteral("select LEDGERSCRIPT from GENERALLEDGERSETTINGS")).toByteArray().isEmpty());
    // This text compiles, but the style named is not the one in the settings row, so nothing is
    // saved.
    EXPECT_EQ(scripting::SaveAccountingLinkScript(QStringLiteral("MoneyWorks"), QStringLiteral("begin end.")),
              QStringLiteral("Not Saved!"));
}

TEST_F(ScriptEditorTest, RunLocalServesTheScriptOnThisComputerUntilTheServerIsStopped)
{
    // A port that is free right now keeps the test clear of other servers on the machine.
    const int port = webtest::freeLoopbackPort();
    // Scripts are served to a user of the company only.
    exec(QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('WEBTEST', 1, :P)"),
         {{QStringLiteral("P"), crypto::hashPassword(QStringLiteral("WEB PASS"))}});
    exec(QStringLiteral("update CUSTOMSCRIPTPREFERENCES set LOCALWEBSERVICEPORT=%1").arg(port));
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT) "
                        "values (gen_id(SYSUNIQUEID, 1), 'WS1', 'Web Service', 'ALL_USERS', "
                        "'begin WS_RESPONSE := ''served''; end.')"));
    refreshReads();
    QStringList opened;
    os::setDesktopOpener([&opened](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    auto *f = open();
    ASSERT_NE(f, nullptr);
    locate(f, "WS1");
    showPage(f, f->tsScript);
    EXPECT_TRUE(f->acLocalWebServer->isVisible());
    EXPECT_EQ(f->acLocalWebServer->text(), QStringLiteral("Local Web Server - Stopped"));
    // Registered before the run, because the options dialog holds up acRun until a button is
    // clicked.
    lookuptest::onNextModal([](QWidget *w) {
        auto *d = qobject_cast<scripting::TfrmWsOptions *>(w);
        ASSERT_NE(d, nullptr);
        d->btnRunLocal->click();
    });
    f->acRun->execute();
    settle();
    // The port in the address must be the one stored in the preferences above.
    ASSERT_EQ(opened, QStringList{QStringLiteral("http://127.0.0.1:%1/?script=WS1").arg(port)})
        << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->acLocalWebServer->text(), QStringLiteral("Local Web Server - Running"));

    // The address opened answers with the script's page.
    std::string body;
    int status = 0;
    // The request waits on a thread of its own, so that this thread can go on processing events
    // while the script is served.
    std::thread client([&] {
        httplib::Client c("127.0.0.1", port);
        c.set_read_timeout(20, 0);
        const QByteArray authorization =
            webtest::basicAuthorization(QStringLiteral("WEBTEST"), QStringLiteral("WEB PASS")).trimmed();
        // The helper gives a whole header line; the client wants only the value, so the part up to
        // the first colon is cut off.
        const QByteArray value = authorization.mid(authorization.indexOf(':') + 1).trimmed();
        if (auto r = c.Get("/?script=WS1", {{"Authorization", value.toStdString()}})) {
            status = r->status;
            body = r->body;
        }
    });
    QElapsedTimer waited;
    waited.start();
    // A status of 0 means no answer yet. The wait ends after 20 seconds, so a dead server fails
    // the test instead of hanging it.
    while (status == 0 && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // Joined before the body is compared: the client sets the status first and the body after it.
    client.join();
    EXPECT_EQ(status, 200);
    EXPECT_EQ(body, "served");

    // Another script of the list stops it.
    locate(f, "Hello");
    // Moving to another row is enough to stop the server; no command is given for it.
    EXPECT_EQ(f->acLocalWebServer->text(), QStringLiteral("Local Web Server - Stopped"));
    EXPECT_FALSE(core::dmModule()->WebServices->isActive());
}

// The writer's road at 1366 by 768: a new script typed, saved, checked,
// broken and mended, run, turned into an edit view's script; each step's
// window shown whole (with TARVANE_SCREENSHOTS set, saved there as well).
TEST_F(ScriptEditorTest, TheWritersRoadFromANewScriptToItsRunFitsTheScreen)
{
    addItem("BOLT-M8", "Bolt M8");
    // This price is what the script must print at the end of the road.
    exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE=2.5 where ITEMCODE='BOLT-M8'"));
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    f->resize(1366, 768);
    settle();
    const QString shots = qEnvironmentVariable("TARVANE_SCREENSHOTS");
    // Always settles, even when no folder for pictures is set, so the steps run alike with and
    // without it.
    auto shot = [&](const char *name) {
        settle();
        if (!shots.isEmpty())
            f->grab().save(shots + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    };
    // At least the three seeded scripts; a higher count is accepted.
    EXPECT_GE(f->DBView->dataModel()->rowCount(), 3);
    shot("1-list");
    // Enter on a row opens its script.
    f->DBView->setFocus();
    QTest::keyClick(f->DBView, Qt::Key_Return);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsScript);
    // Back to the list, so that adding starts from there as a writer would.
    showPage(f, f->tsList);

    f->acAdd->execute();
    settle();
    // Half a second on, the name box has the caret.
    QTest::qWait(700);
    EXPECT_TRUE(child<QLineEdit>(f, QStringLiteral("edtScriptName"))->hasFocus());
    typeInto(f, "edtScriptName", QStringLiteral("Stock check"));
    shot("2-detail");
    showPage(f, f->tsScript);
    // The three lines of a new script are cleared first, or the typed text would be mixed with
    // them.
    f->ScriptMemo->setText(QString());
    typeInScript(f, QStringLiteral("begin\n  ShowMessage(FloatToStr(GetStdSellPrice('Item', 'BOLT-M8')));\nend."));
    // The whole script toolbar shows at this width.
    EXPECT_LE(f->tbScript->sizeHint().width(), f->tsScript->width());
    shot("3-script");
    f->acSave->execute();
    settle();
    EXPECT_TRUE(stored("CUSTOMSCRIPT", "Stock check").toString().contains(QStringLiteral("GetStdSellPrice")));

    messages.clear();
    f->acSyntaxCheck->execute();
    settle();
    EXPECT_EQ(messages, QStringList{QStringLiteral("Syntax Check - OK")});

    // Line 3 broken: the message names it and the caret goes there.
    f->ScriptMemo->setCaret(3, 1);
    typeInScript(f, QStringLiteral("x := ;\n"));
    messages.clear();
    f->acSyntaxCheck->execute();
    settle();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral(" at 3:"))) << messages.first().toStdString();
    EXPECT_EQ(f->ScriptMemo->caretLine(), 3);
    shot("4-broken");
    f->ScriptMemo->setCaret(3, 1);
    QTest::keyClick(f->ScriptMemo->editor(), Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(f->ScriptMemo->editor(), Qt::Key_Delete);
    QTest::keyClick(f->ScriptMemo->editor(), Qt::Key_Delete);

    // F2: the browser over the script; Enter on a function inserts its
    // call at the caret and the browser goes.
    f->ScriptMemo->setCaret(3, 1);
    f->acClasses->execute();
    settle();
    ASSERT_TRUE(f->ClassesGrid->isVisible());
    int row = -1;
    // Stops at the first row whose text begins with the function's name and an open bracket; row
    // stays -1 if there is none.
    for (int n = 0; n < f->ClassesGrid->rowCount() && row < 0; ++n)
        if (f->ClassesGrid->insertTextAt(n).startsWith(QStringLiteral("GetStdSellPrice(")))
            row = n;
    ASSERT_GE(row, 0);
    // Read before Return is pressed, because the browser closes then; the script must contain
    // exactly this text once.
    const QString call = f->ClassesGrid->insertTextAt(row);
    f->ClassesGrid->setCurrentIndex(f->ClassesGrid->model()->index(row, 0));
    QTest::keyClick(f->ClassesGrid, Qt::Key_Return);
    settle();
    EXPECT_FALSE(f->ClassesGrid->isVisible());
    EXPECT_EQ(f->ScriptMemo->text().count(call), 1) << f->ScriptMemo->text().toStdString();
    shot("5-inserted");
    // Taken out again before the run.
    f->ScriptMemo->setText(QStringLiteral("begin\n  ShowMessage(FloatToStr(GetStdSellPrice('Item', 'BOLT-M8')));\nend."));

    messages.clear();
    ASSERT_TRUE(activate(f));
    QTest::keyClick(f->ScriptMemo->editor(), Qt::Key_F9);
    settle();
    // The price of 2.5 set at the start, read by the script and shown through ShowMessage, is the
    // only message of the run.
    EXPECT_EQ(messages, QStringList{QStringLiteral("2.5")});

    showPage(f, f->tsDetail);
    choose(f, QStringLiteral("cbScriptStyle"), QStringLiteral("Edit View"));
    shot("5-edit-view");
    f->acSave->execute();
    settle();
    const QString stubs = stored("CUSTOMSCRIPT", "Stock check").toString();
    EXPECT_TRUE(stubs.startsWith(QStringLiteral("procedure ListConditionClick(Checked: Boolean);")));
    // The typed script follows the stubs unchanged apart from its line ends, which are stored as
    // CRLF.
    EXPECT_TRUE(stubs.endsWith(QStringLiteral("begin\r\n  ShowMessage(FloatToStr(GetStdSellPrice('Item', 'BOLT-M8')));\r\nend.")))
        << stubs.toStdString();
    showPage(f, f->tsScript);
    shot("6-stubs");
    f->close();
    settle();
}

// --- the tools on the Script page

class ScriptEditorToolsTest : public ScriptEditorTest {
protected:
    // Only a test that called becomeMaker has anything to put back. Without this the setting and
    // the company name would carry over into later tests.
    void TearDown() override
    {
        if (maker) {
            settings::removeValue(settings::Hive::LocalMachine,
                                  settings::productKey() + QStringLiteral("\\MakerInstallation"));
            core::run().CompanyName = companyBefore;
        }
        ScriptEditorTest::TearDown();
    }
    // Sets both marks of the maker's installation, the company name and the settings value, and
    // must run before the editor is opened. Call it once per test: a second call would keep the
    // replaced name as the one to restore.
    void becomeMaker()
    {
        maker = true;
        companyBefore = core::run().CompanyName;
        core::run().CompanyName = QStringLiteral("Varnholt-Tech Limited");
        settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MakerInstallation"),
                             QStringLiteral("1"));
    }
    // Replaces a file of that name left in the scratch folder. The file is closed when f goes out
    // of scope, so the path returned can be read at once.
    static QString writeFile(const char *name, const QByteArray &bytes)
    {
        const QString path = testsupport::scratchDir() + QLatin1Char('/') + QLatin1String(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }
    // The next file dialog chooses Path; a blank path cancels it.
    static void answerFileDialog(const QString &Path)
    {
        // The path is captured by value, because the dialog opens after this function has
        // returned.
        lookuptest::onNextModal([Path](QWidget *w) {
            auto *d = qobject_cast<QFileDialog *>(w);
            ASSERT_NE(d, nullptr);
            if (Path.isEmpty()) {
                d->reject();
                return;
            }
            // The folder opened and the name typed over the proposal, as a
            // user does: a path only put into the box may leave the file the
            // dialog proposed chosen.
            auto *name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            d->setDirectory(QFileInfo(Path).absolutePath());
            name->clear();
            QTest::keyClicks(name, QFileInfo(Path).fileName());
            EXPECT_EQ(d->selectedFiles(), QStringList{Path});
            // QFileDialog's accept is protected, so it is invoked by name through the meta-object.
            QMetaObject::invokeMethod(d, "accept");
        });
    }
    // Set by becomeMaker; tells TearDown whether companyBefore holds a name to restore.
    bool maker = false;
    QString companyBefore;
};

TEST_F(ScriptEditorToolsTest, ImportingAnEncipheredFileKeepsItUnreadableAndAPlainOneIsSavedAtOnce)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    locate(f, "A");
    showPage(f, f->tsScript);
    // The handler for the file dialog is armed before F11 opens it. The line feed at the end of
    // the file is not part of the stored text below.
    answerFileDialog(writeFile("sealed.txt", "QUJDREVG\n"));
    ASSERT_TRUE(activate(f));
    QTest::keyClick(f->ScriptMemo->editor(), Qt::Key_F11);
    settle();
    // The question is answered Yes by the fixture, so the import goes on and replaces the plain
    // script.
    EXPECT_EQ(messages.value(0), scripting::kOverwriteWithEncrypted);
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("Encrypted"));
    EXPECT_FALSE(f->ScriptMemo->isEnabled());
    // The import saves by itself, with no acSave in between: the dataset is out of edit and the
    // table holds the new text.
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(stored("CUSTOMSCRIPT", "A").toString(), QStringLiteral("QUJDREVG"));

    // The enciphered text cannot be exported.
    messages.clear();
    f->acExportScript->execute();
    settle();
    EXPECT_EQ(messages, QStringList{scripting::kEncryptedCannotBeSaved});

    answerFileDialog(writeFile("plain.txt", "begin\n  ShowMessage('x');\nend.\n"));
    f->acImportScript->execute();
    settle();
    EXPECT_TRUE(f->ScriptMemo->isEnabled());
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    // The file's line feeds are stored as CRLF, the last one included, and the memo that the
    // enciphered text had locked is usable again.
    EXPECT_EQ(stored("CUSTOMSCRIPT", "A").toString(), QStringLiteral("begin\r\n  ShowMessage('x');\r\nend.\r\n"));
}

TEST_F(ScriptEditorToolsTest, OnTheMakersInstallationAnExportRaisesTheVersionEvenWhenTheFileIsNotChosen)
{
    // The header and its line break are put together in SQL, since the check below expects CRLF
    // after the header.
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT, "
                        "ISTEMPLATE) values (gen_id(SYSUNIQUEID, 1), 'Label Run', 'Standard', 'ALL_USERS', "
                        "'{Version=1.5,OriginalName=Label Run}' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'begin end.', 1)"));
    refreshReads();
    // Before open(), because the editor then shows the template row and the maker's tools.
    becomeMaker();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    // The maker sees the template rows and the maker's tools.
    locate(f, "Label Run");
    showPage(f, f->tsScript);
    EXPECT_TRUE(f->acSaveAccLink->isVisible());
    // Every tool shows whole at 1366 wide.
    f->resize(1366, 768);
    settle();
    EXPECT_TRUE(f->tbMakerTools->isVisible());
    EXPECT_LE(f->tbScript->sizeHint().width(), f->tsScript->width());
    EXPECT_LE(f->tbMakerTools->sizeHint().width(), f->tsScript->width());
    // A blank path makes the handler cancel the dialog.
    answerFileDialog(QString());
    ASSERT_TRUE(activate(f));
    QTest::keyClick(f->ScriptMemo->editor(), Qt::Key_F12);
    settle();
    // The version went from 1.5 to 1.6 in the table although no file was written: raising and
    // storing do not depend on the dialog's answer.
    EXPECT_EQ(stored("CUSTOMSCRIPT", "Label Run").toString(),
              QStringLiteral("{Version=1.6,OriginalName=Label Run}\r\nbegin end."));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();

    // Exported for real: the file holds what is stored.
    const QString file = testsupport::scratchDir() + QStringLiteral("/labelrun.txt");
    answerFileDialog(file);
    f->acExportScript->execute();
    settle();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The second export raises 1.6 to 1.7. The file has a plain line feed after the header where
    // the stored text has CRLF.
    EXPECT_EQ(QString::fromUtf8(written.readAll()), QStringLiteral("{Version=1.7,OriginalName=Label Run}\nbegin end."));
}

TEST_F(ScriptEditorToolsTest, TemplateRowsAreHiddenOutsideTheMakersInstallation)
{
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT, "
                        "ISTEMPLATE) values (gen_id(SYSUNIQUEID, 1), 'Label Run', 'Web Service', 'ALL_USERS', 'begin end.', 1)"));
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    // The row exists and is committed, so not finding it shows that the list leaves templates out.
    EXPECT_FALSE(f->qryMaster_->locate(QStringLiteral("SCRIPTDESCRIPTION"), QStringLiteral("Label Run")));
    // Rows never marked either way are no templates.
    EXPECT_TRUE(f->qryMaster_->locate(QStringLiteral("SCRIPTDESCRIPTION"), QStringLiteral("Hello")));
    EXPECT_FALSE(f->acSaveAccLink->isVisible());
    EXPECT_FALSE(f->acWSExport->isVisible());
}

TEST_F(ScriptEditorToolsTest, ImportHtmlReplacesANewScriptAndInsertHtmlAddsLinesAtTheCaret)
{
    auto *f = open();
    ASSERT_NE(f, nullptr);
    f->acAdd->execute();
    settle();
    typeInto(f, "edtScriptName", QStringLiteral("Page"));
    choose(f, QStringLiteral("cbScriptStyle"), QStringLiteral("Web Service"));
    showPage(f, f->tsScript);
    EXPECT_TRUE(f->acImportHTML->isVisible());
    // The script still has the text of a new one, so the HTML may replace it without a question,
    // which the empty messages confirm.
    answerFileDialog(writeFile("page.html", "<p class='x'>\n"));
    f->acImportHTML->execute();
    settle();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    // Index 5 is the sixth line, after var, the declaration, begin, the Create and try.
    EXPECT_EQ(f->ScriptMemo->text().split(QLatin1Char('\n')).value(5), QStringLiteral("    HTML.Add('<p class=''x''>');"));

    f->ScriptMemo->setCaret(7, 1);
    lookuptest::onNextModal([](QWidget *w) {
        auto *d = qobject_cast<scripting::TfrmInsertHTML *>(w);
        ASSERT_NE(d, nullptr);
        // The name of the list is proposed from the script, so the inserted line adds to the same
        // HTML list.
        EXPECT_EQ(d->edtListName->text(), QStringLiteral("HTML"));
        d->memHTML->setPlainText(QStringLiteral("<b>it's</b>"));
        // Closing the window is what hands the lines over; no button is clicked.
        d->close();
    });
    f->acInsertHTML->execute();
    settle();
    const QStringList lines = f->ScriptMemo->text().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(6), QStringLiteral("    HTML.Add('<b>it''s</b>');")) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines.value(7), QStringLiteral("    WS_RESPONSE := HTML.Text;"));
    f->acSave->execute();
    settle();
    EXPECT_TRUE(stored("CUSTOMSCRIPT", "Page").toString().contains(QStringLiteral("HTML.Add('<b>it''s</b>');\r\n")));
}

TEST_F(ScriptEditorToolsTest, WebServiceTemplatesExportAsATableFileAndTheDesignerGetsTheDrawingFile)
{
    // Two web service scripts that differ in ISTEMPLATE: Shop Page with 1 must be exported, Own
    // Page with 0 must not.
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT, "
                        "ISTEMPLATE) values (gen_id(SYSUNIQUEID, 1), 'Shop Page', 'Web Service', 'ALL_USERS', 'begin end.', 1)"));
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT, "
                        "ISTEMPLATE) values (gen_id(SYSUNIQUEID, 1), 'Own Page', 'Web Service', 'ALL_USERS', 'begin end.', 0)"));
    refreshReads();
    const QString file = testsupport::scratchDir() + QStringLiteral("/WebServicesData.dat");
    scripting::ExportWebServiceTemplates(file);
    // The exported file is read back as a table, so the test looks at fields and records and not
    // at the file's bytes.
    db::MemTable table;
    table.loadFromFile(file);
    table.open();
    ASSERT_EQ(table.recordCount(), 1);
    table.first();
    EXPECT_EQ(table.fieldByName(QStringLiteral("SCRIPTDESCRIPTION")).asString(), QStringLiteral("Shop Page"));
    EXPECT_EQ(table.fieldByName(QStringLiteral("CUSTOMSCRIPT")).asString(), QStringLiteral("begin end."));

    // The designer: started with the drawing file as its one argument.
    const QString seen = testsupport::scratchDir() + QStringLiteral("/designer-args.txt");
    // A small shell script plays the designer and writes each argument followed by a bar. A path
    // split at its blank would show up as two parts with two bars.
    const QString designer = writeFile("designer.sh", QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\n").arg(seen).toUtf8());
    // A file just written is not executable; the owner's right to run it is added to those it has.
    QFile::setPermissions(designer, QFile::permissions(designer) | QFileDevice::ExeOwner);
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\DataScreenDesigner"),
                         designer);
    scripting::StartDataScreenDesigner(QStringLiteral("/drawings/floor plan.dat"));
    QElapsedTimer waited;
    waited.start();
    // The designer is a separate process, so its file is waited for, for up to 10 seconds.
    while (!QFile::exists(seen) && waited.elapsed() < 10000)
        QTest::qWait(20);
    // The shell creates the file before printf fills it, so a short pause lets the text arrive.
    QTest::qWait(50);
    QFile args(seen);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QByteArray("/drawings/floor plan.dat|"));
    settings::removeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\DataScreenDesigner"));
}

// The maker's template library on loopback: files signed with a test key
// that stands in as the installation's UpdatePublicKey.
class TemplateLibraryTest : public ScriptEditorTest {
protected:
    // Starts the server first, since its port is part of both addresses in the settings, and then
    // publishes one template with a matching signature and one whose signature does not match its
    // index entry.
    void SetUp() override
    {
        ScriptEditorTest::SetUp();
        key = std::make_unique<testsupport::MakerKey>();
        // Runs on the server's threads, hence the lock around the map. The path after /templates/
        // is the key, and an unknown one gives 404.
        server.Get(R"(/templates/(.*))", [this](const httplib::Request &q, httplib::Response &a) {
            std::lock_guard lock(mutex);
            const auto at = files.find(q.matches[1].str());
            if (at == files.end()) {
                a.status = 404;
                return;
            }
            a.set_content(at->second.constData(), size_t(at->second.size()), "text/plain");
        });
        // Any free port is taken, and it is known before the server thread starts.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits until the server listens, so that neither a request nor an early stop() comes
        // before it is running.
        while (!server.is_running())
            std::this_thread::yield();
        const QString folder = QStringLiteral("http://127.0.0.1:%1/templates/").arg(port);
        setting("ScriptTemplateFolderAddress", folder);
        setting("ScriptTemplateIndexAddress", folder + QStringLiteral("templates.txt"));
        // Reports the internet as reachable, so the test does not depend on the machine's
        // connection; the library is on loopback.
        os::setInternetCheck([] { return true; });
        // An index line reads name=style;category;path;description;version;required scripts. The
        // blank line in between must be skipped.
        publish("templates.txt", "Stock Label=Standard;Labels;stock/label.txt;Prints a stock label;1.5;\n"
                                 "\n"
                                 "Shop Page=Web Service;Web;web/page.txt;The shop's page;1.0;\n");
        publishSigned("stock/label.txt", "{Version=1.5,OriginalName=Stock Label}\r\nbegin\r\nend.", "1.5");
        // Signed, but for another version than the index gives.
        publish("web/page.txt", "begin\r\n  WS_RESPONSE := 'x';\r\nend.");
        // The signature covers file name, version and text. It is made for 0.9 while the index
        // says 1.0, so it fails although the text itself is unchanged.
        files["web/page.txt.sig"] = key->signatureOf("page.txt\n0.9\nbegin\r\n  WS_RESPONSE := 'x';\r\nend.");
    }
    // stop() ends the listening so that join() can return; a thread still joinable when the
    // fixture is destroyed would end the program. The hook and both settings are removed for the
    // tests that follow.
    void TearDown() override
    {
        server.stop();
        thread.join();
        os::setInternetCheck({});
        for (const char *name : {"ScriptTemplateFolderAddress", "ScriptTemplateIndexAddress"})
            settings::removeValue(settings::Hive::LocalMachine,
                                  settings::productKey() + QLatin1Char('\\') + QLatin1String(name));
        ScriptEditorTest::TearDown();
    }
    static void setting(const char *name, const QString &value)
    {
        settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QLatin1Char('\\') + QLatin1String(name),
                             value);
    }
    // Adds a file or replaces one, under the lock, because the server may be reading; a test can
    // thus publish a new index while the server runs.
    void publish(const std::string &path, const QByteArray &bytes)
    {
        std::lock_guard lock(mutex);
        files[path] = bytes;
    }
    // Puts the signature beside the file as path.sig. Only the last part of the path is signed, so
    // stock/label.txt is signed as label.txt.
    void publishSigned(const std::string &path, const QByteArray &bytes, const QString &version)
    {
        publish(path, bytes);
        const QString name = QString::fromStdString(path).section(QLatin1Char('/'), -1);
        publish(path + ".sig", key->signatureOf(core::SignedDownloadText(name, version, bytes)));
    }
    // The next pick list confirms the row of that template.
    static void pickTemplate(const QString &name)
    {
        // Must be armed before the click that opens the list; the name is captured by value for
        // that later moment.
        lookuptest::onNextModal([name](QWidget *) {
            common::TfrmqryLookup *l = common::frmqryLookup();
            ASSERT_NE(l, nullptr);
            const QStringList names = lookuptest::columnTexts(l->DBView, QStringLiteral("Name"));
            // The two templates have different styles, so a list holding both would not be limited
            // to the style of the script.
            EXPECT_FALSE(names.contains(QStringLiteral("Shop Page")) && names.contains(QStringLiteral("Stock Label")));
            const int at = int(names.indexOf(name));
            ASSERT_GE(at, 0) << name.toStdString();
            l->DBView->setFocusedRow(at);
            l->btnClose->click();
        });
    }
    // Starts a new script in the given style and leaves it unsaved. Null means that the editor did
    // not open.
    TfrmCustomScripts *addScript(const QString &style)
    {
        auto *f = open();
        if (!f)
            return nullptr;
        f->acAdd->execute();
        settle();
        choose(f, QStringLiteral("cbScriptStyle"), style);
        EXPECT_TRUE(f->btnDownloadTemplate->isVisible());
        return f;
    }

    std::unique_ptr<testsupport::MakerKey> key;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Guards files, which the test fills and the server's threads read.
    std::mutex mutex;
    std::map<std::string, QByteArray> files;
};

TEST_F(TemplateLibraryTest, ASignedTemplateFillsTheNewScriptAndTheStylesWithoutTemplatesAreTold)
{
    auto *f = addScript(QStringLiteral("Before Report"));
    ASSERT_NE(f, nullptr);
    f->btnDownloadTemplate->click();
    settle();
    // The index has no entry with this style, so the user is told and no pick list opens.
    EXPECT_EQ(messages, QStringList{QStringLiteral("No script template is currently available for this script style")});
    f->acCancel->execute();
    settle();

    messages.clear();
    choose(f, QStringLiteral("cbScriptStyle"), QStringLiteral("Standard"));
    f->acAdd->execute();
    settle();
    pickTemplate(QStringLiteral("Stock Label"));
    f->btnDownloadTemplate->click();
    settle();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsScript);
    // The memo shows line feeds, while the published file has CRLF; the stored text checked below
    // has CRLF again.
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("{Version=1.5,OriginalName=Stock Label}\nbegin\nend."));
    f->acSave->execute();
    settle();
    // The name, category and description were never typed here: they come from the index line of
    // the chosen template.
    EXPECT_EQ(stored("SCRIPTCATEGORY", "Stock Label").toString(), QStringLiteral("Labels"));
    EXPECT_EQ(stored("SCRIPTREFERENCE", "Stock Label").toString(), QStringLiteral("Prints a stock label"));
    EXPECT_EQ(stored("CUSTOMSCRIPT", "Stock Label").toString(),
              QStringLiteral("{Version=1.5,OriginalName=Stock Label}\r\nbegin\r\nend."));
}

TEST_F(TemplateLibraryTest, ATemplateWhoseSignatureFailsIsRefusedAndNothingIsTaken)
{
    auto *f = addScript(QStringLiteral("Web Service"));
    ASSERT_NE(f, nullptr);
    pickTemplate(QStringLiteral("Shop Page"));
    f->btnDownloadTemplate->click();
    settle();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("is not signed by the maker"))) << messages.first().toStdString();
    // The refused download leaves the new script as it was, with its three starting lines.
    EXPECT_EQ(f->ScriptMemo->text(), QStringLiteral("begin\n\nend."));
    EXPECT_EQ(count("Shop Page"), 0);
}

TEST_F(TemplateLibraryTest, AnUpdateOverwritesTheScriptFromItsTemplateAndInstallsTheMissingRequiredOne)
{
    // Replaces the index from SetUp. Stock Label now names Label Helper in its last field as a
    // script it requires.
    publish("templates.txt", "Stock Label=Standard;Labels;stock/label.txt;Prints a stock label;1.5;Label Helper\n"
                             "Label Helper=Standard;Labels;stock/helper.txt;Helps the label;2.0;\n"
                             "Shop Page=Web Service;Web;web/page.txt;The shop's page;1.0;\n");
    publishSigned("stock/helper.txt", "begin\r\n  { helps }\r\nend.", "2.0");
    // Tied to its template only by OriginalName in the header: the script itself is called Old
    // Label, and its 1.0 is below the 1.5 of the index.
    exec(QStringLiteral("insert into CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, SCRIPTSTYLE, USERNAME, CUSTOMSCRIPT) "
                        "values (gen_id(SYSUNIQUEID, 1), 'Old Label', 'Standard', 'ALL_USERS', "
                        "'{Version=1.0,OriginalName=Stock Label}' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'begin end.')"));
    refreshReads();
    auto *f = open();
    ASSERT_NE(f, nullptr);
    locate(f, "Old Label");
    showPage(f, f->tsDetail);
    EXPECT_TRUE(f->btnCheckUpdate->isVisible());
    EXPECT_FALSE(f->btnDownloadTemplate->isVisible());
    QStringList offered, required;
    // Two lists open one after the other. The handler of the second is registered inside the
    // first, so that it is armed only once the first has been dealt with.
    lookuptest::onNextModal([&](QWidget *) {
        common::TfrmqryLookup *l = common::frmqryLookup();
        ASSERT_NE(l, nullptr);
        offered = lookuptest::columnTexts(l->DBView, QStringLiteral("Name"));
        l->DBView->setFocusedRow(0);
        l->btnClose->click();
        // Then the required scripts, with their ticks as they start.
        lookuptest::onNextModal([&](QWidget *) {
            common::TfrmqryLookup *r = common::frmqryLookup();
            ASSERT_NE(r, nullptr);
            required = lookuptest::columnTexts(r->DBView, QStringLiteral("Name"));
            r->btnClose->click();
        });
    });
    f->btnCheckUpdate->click();
    settle();
    // Label Helper has the same style but is not offered, so the update is limited to the template
    // that the header names.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Stock Label")});
    // Listed because no script called Label Helper is stored yet; confirming the list as it starts
    // is enough to install it.
    EXPECT_EQ(required, QStringList{QStringLiteral("Label Helper")});
    EXPECT_EQ(messages.value(0), scripting::kOverwriteCurrentScript) << messages.join(QLatin1Char('|')).toStdString();
    // The row keeps its name Old Label and takes over the template's text and version, and its
    // category from the index.
    EXPECT_EQ(stored("CUSTOMSCRIPT", "Old Label").toString(),
              QStringLiteral("{Version=1.5,OriginalName=Stock Label}\r\nbegin\r\nend."));
    EXPECT_EQ(stored("SCRIPTCATEGORY", "Old Label").toString(), QStringLiteral("Labels"));
    EXPECT_EQ(stored("CUSTOMSCRIPT", "Label Helper").toString(), QStringLiteral("begin\r\n  { helps }\r\nend."));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsScript);
}

} // namespace
