// The settings stores, the ini-file reader and the message routine.
#include "coretest.h"

#include "core/messagedialog.h"
#include "core/valuelists.h"
#include "core/companychoice.h"

namespace {

using coretest::CoreTest;

TEST_F(CoreTest, RegistryPathsMatchWithoutCase)
{
    using settings::Hive;
    // Checked before the first write, so that the key found later is known to come from that
    // write.
    EXPECT_FALSE(settings::keyExists(Hive::LocalMachine, settings::productKey()));
    ASSERT_TRUE(settings::writeValue(Hive::LocalMachine,
                                     QStringLiteral("\\Software\\Varnholt-Tech Limited\\Tarvane\\DefaultDatabase"),
                                     QStringLiteral("/data/a.fdb")));
    // The machine hive is kept in an ini file below the program folder.
    EXPECT_TRUE(QFile::exists(programDir + QStringLiteral("/config/tarvane-machine.ini")));
    // Only a value was written, yet its parent key now exists, and it is found under another
    // spelling.
    EXPECT_TRUE(settings::keyExists(Hive::LocalMachine, QStringLiteral("\\SOFTWARE\\varnholt-tech limited\\TARVANE")));
    EXPECT_EQ(settings::readString(Hive::LocalMachine,
                                   QStringLiteral("\\software\\VARNHOLT-TECH LIMITED\\tarvane\\defaultdatabase")),
              QStringLiteral("/data/a.fdb"));
    // Written again under another spelling: still one value.
    settings::writeValue(Hive::LocalMachine, QStringLiteral("\\SOFTWARE\\Varnholt-Tech Limited\\Tarvane\\DEFAULTDATABASE"),
                         QStringLiteral("/data/b.fdb"));
    // Read through the core routine, whose own spelling of the path has to reach the same value.
    // Had the second write made a separate entry, the first path could still be returned.
    EXPECT_EQ(core::ReadDefaultDatabaseSetting(), QStringLiteral("/data/b.fdb"));
    // The hives are apart.
    EXPECT_TRUE(settings::readString(Hive::CurrentUser, settings::productKey() + QStringLiteral("\\DefaultDatabase"))
                    .isEmpty());
}

TEST_F(CoreTest, OverrideIniIsReadWithoutCase)
{
    // The file mixes what a hand-written one may contain: a comment line, CRLF line ends, names in
    // any letter case, blanks around the equals sign and a quoted value.
    writeFile(QStringLiteral("Override.INI"),
              "; written by hand\r\n[directories]\r\nREPORTS = /srv/reports\r\n"
              "[Database]\r\nclientdll=/opt/fb/libfbclient.so\r\nDatabaseFile=\"srv01:/data/b 2.fdb\"\r\n");
    core::LoadOverrideIni();
    const core::RunState &r = core::run();
    EXPECT_TRUE(r.OverrideIniLoaded);
    EXPECT_EQ(r.OverrideReportsDir, QStringLiteral("/srv/reports"));
    // A key missing from the file leaves its field empty.
    EXPECT_TRUE(r.OverrideApplicationDir.isEmpty());
    EXPECT_EQ(r.OverrideClientDll, QStringLiteral("/opt/fb/libfbclient.so"));
    // The quotes are removed and the blank inside the path is kept.
    EXPECT_EQ(r.OverrideDatabaseFile, QStringLiteral("srv01:/data/b 2.fdb"));
    // A database named in the file is the one returned as the default path.
    EXPECT_EQ(core::GetDefaultDatabasePath(false), QStringLiteral("srv01:/data/b 2.fdb"));
}

TEST_F(CoreTest, EmptyDatabaseFileFallsBackToTheStoredDefault)
{
    // The key is present but has no value, which must count the same as no override.
    writeFile(QStringLiteral("override.ini"), "[DATABASE]\nDatabaseFile=\n");
    core::LoadOverrideIni();
    // Stored after the ini file was loaded, so the fallback has to be looked up when the path is
    // asked for.
    core::SaveDefaultDatabasePath(QStringLiteral("/data/default.fdb"));
    EXPECT_EQ(core::GetDefaultDatabasePath(false), QStringLiteral("/data/default.fdb"));
    // Falling back is a normal outcome and must not ask the program to end.
    EXPECT_FALSE(core::run().TerminateFlag);
}

TEST_F(CoreTest, ServerPathsAreRecognised)
{
    // A path that starts with a slash names no server. Text before a colon does, with or without a
    // port after the server's name.
    EXPECT_FALSE(core::IsRemoteDatabasePath(QStringLiteral("/data/x.fdb")));
    EXPECT_TRUE(core::IsRemoteDatabasePath(QStringLiteral("srv01:/data/x.fdb")));
    EXPECT_TRUE(core::IsRemoteDatabasePath(QStringLiteral("srv01/3051:/data/x.fdb")));
    // A path on a server comes back unchanged, port included.
    EXPECT_EQ(core::LocalizeDatabasePath(QStringLiteral("srv01/3051:/data/x.fdb")),
              QStringLiteral("srv01/3051:/data/x.fdb"));
}

TEST_F(CoreTest, MessagesAreRecordedAndAnswered)
{
    // Stands in for the user: No wherever that button is offered, otherwise OK. The confirmation
    // below therefore returns mrNo although its default button is Yes, which shows that the answer
    // comes from here.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        return r.buttons & ui::BtnNo ? int(ui::mrNo) : int(ui::mrOk);
    });
    EXPECT_EQ(core::ShowMessageDialog(QStringLiteral("Sure?"), core::MsgKind::Confirmation,
                                        ui::BtnYes | ui::BtnNo),
              ui::mrNo);
    EXPECT_EQ(core::ShowInformationMessage(QStringLiteral("Done")), ui::mrOk);
    // Fatal, because the checks below read entries 0 and 1.
    ASSERT_EQ(ui::shownMessages().size(), 2);
    EXPECT_EQ(ui::shownMessages().at(0).text, QStringLiteral("Sure?"));
    // The caller named no default button; Yes is what the request was given.
    EXPECT_EQ(ui::shownMessages().at(0).defaultButton, ui::BtnYes);
    EXPECT_EQ(ui::shownMessages().at(1).kind, ui::MsgKind::Information);
}

TEST_F(CoreTest, MessageDuringAWebRequestScriptBecomesAnError)
{
    // The mode alone does not turn messages into errors. It stays on to the end of the test, where
    // boxes are shown again once the script scope is gone.
    core::run().WebServiceMode = true;
    {
        // A web request's script: every message, forced or not, becomes
        // the request's error, and no box is built.
        core::WebRequestScriptScope script;
        for (const bool forced : {false, true}) {
            try {
                core::ShowMessageDialog(QStringLiteral("Are you sure you wish to Cancel?"),
                                        core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo, 0, forced);
                // Reached only if the call returns; a raised error jumps past it to the handler.
                ADD_FAILURE() << "no error raised, forced " << forced;
            } catch (const core::MessageDialogError &e) {
                // The error carries the message text unchanged.
                EXPECT_EQ(e.text(), QStringLiteral("Are you sure you wish to Cancel?"));
            }
        }
    }
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    // The scope object was destroyed at the closing brace, which ends the script state even though
    // errors were raised inside it.
    EXPECT_FALSE(core::WebRequestScriptRunning());
    // Outside a request's script the box is shown, forced or not (a
    // message of the service's start-up, say).
    core::ShowMessageDialog(QStringLiteral("forced"), core::MsgKind::Information, ui::BtnOK, 0, true);
    core::ShowMessageDialog(QStringLiteral("start-up"), core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo);
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("forced"), QStringLiteral("start-up")}));
}

TEST(CommaText, DomainValueLists)
{
    // The blank ahead of the first quote is skipped, while the one inside "On Hold" belongs to the
    // item.
    EXPECT_EQ(core::ParseCommaText(QStringLiteral(" \"Open\",\"On Hold\",\"Closed\"")),
              (QStringList{QStringLiteral("Open"), QStringLiteral("On Hold"), QStringLiteral("Closed")}));
    // Outside quotes a blank separates items just as a comma does, so "a b" gives two. The doubled
    // quote becomes one, and the comma at the end adds an empty item, four in all.
    EXPECT_EQ(core::ParseCommaText(QStringLiteral("a b,\"c\"\"d\",")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c\"d"), QString()}));
    // An empty text gives no items, not a single empty one.
    EXPECT_TRUE(core::ParseCommaText(QString()).isEmpty());
}

} // namespace
