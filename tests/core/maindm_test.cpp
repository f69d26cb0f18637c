// The main data module: its connection, the steps after it, the local
// files, the service modes and the lost connection.
#include "coretest.h"

#include "core/coresettings.h"
#include "core/settingsreaders.h"
#include "core/webservices.h"
#include "core/editrepository.h"
#include "core/companychoice.h"
#include "core/frmmain.h"
#include "core/frmminorupdate.h"
#include "core/progress.h"
#include "platform/db/dataset.h"
#include "core/dbroutines.h"

#include <QApplication>
#include <QDate>
#include <QTest>

#include <QLabel>
#include <QMenu>

namespace {

using coretest::CoreTest;

// Cases come in two kinds: those that go through createFor, which runs the whole start-up against
// a database, and those that build a bare TdmModule on the stack to call single methods without
// connecting. Both work on the shared run state in core::run(), so anything the start-up reads
// must be in place before the module is created.
class MainDataModuleTest : public CoreTest {
protected:
    // Reads the rule from Firebird's system tables, so the cases see what the database really
    // holds and not what the module reports. The validation source is the text of the CHECK as it
    // was sent, which is why the expected strings must match to the last space.
    static QString scriptStyleRule(const QString &databasePath)
    {
        return valueFrom(databasePath, QStringLiteral("select RDB$VALIDATION_SOURCE from RDB$FIELDS "
                                                      "where RDB$FIELD_NAME='SCRIPT_STYLE'"))
            .toString();
    }

    // Puts a one-row "compdef.dat" into programDir, so that a start finds a prepared file instead
    // of making its own. The password is written as given: the caller enciphers it first.
    // SingleUser is true whatever the arguments are.
    void writeCompDefaults(bool useAlternate, const QString &user, const QString &pass) const
    {
        db::MemTable t;
        t.addField(QStringLiteral("SingleUser"), db::FieldType::Boolean);
        t.addField(QStringLiteral("UseAlternate"), db::FieldType::Boolean);
        t.addField(QStringLiteral("DBUser"), db::FieldType::VarChar, 50);
        t.addField(QStringLiteral("DBPass"), db::FieldType::VarChar, 100);
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("SingleUser")).setValue(true);
        t.fieldByName(QStringLiteral("UseAlternate")).setValue(useAlternate);
        t.fieldByName(QStringLiteral("DBUser")).setValue(user);
        t.fieldByName(QStringLiteral("DBPass")).setValue(pass);
        // The row has to be posted before the save, as an edit still pending is not yet a record
        // of the table.
        t.post();
        t.saveToFile(QDir(programDir).filePath(QStringLiteral("compdef.dat")));
    }
};

// --- the schema patch of the SCRIPT_STYLE domain

TEST_F(MainDataModuleTest, ScriptStyleWithoutEditViewIsAlteredOnce)
{
    // The cipher must be set before the module starts, because a new company's first row is stored
    // enciphered and the connection stops without it.
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    // A Firebird domain can hold one CHECK at a time, so the existing one is dropped before the
    // narrower one is added. The new list has seven styles and lacks 'Edit View'.
    execOn(company, {QStringLiteral("ALTER DOMAIN SCRIPT_STYLE DROP CONSTRAINT"),
                   QStringLiteral("ALTER DOMAIN SCRIPT_STYLE ADD CHECK (value in ('Standard','Related','Screen "
                                  "Data','Order','Accounting Link','Custom Data Screen','API'))")});

    core::TdmModule *dm = createFor(company);
    EXPECT_TRUE(core::run().DatabaseConnected);
    EXPECT_TRUE(dm->ScriptStylePatched);
    // The combo must offer the added style in the very start that patched the domain, not just
    // after a restart.
    EXPECT_TRUE(dm->Repository->findCombo(QStringLiteral("SCRIPT_STYLE"))->items.contains(QStringLiteral("Edit View")));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The module goes first, so that the rule is read back from the database without its help.
    delete dm;

    EXPECT_EQ(scriptStyleRule(company),
              QStringLiteral("CHECK (value in ('Standard','Related','Screen Data','Order','Accounting Link','Custom "
                             "Data Screen','API','Edit View'))"));

    // The next start finds "Edit View" and leaves the domain alone.
    core::resetRun();
    // The reset gives a blank run state, so the executable's path is set again before the second
    // start.
    core::run().ExecutablePath = executable();
    dm = core::TdmModule::create();
    EXPECT_TRUE(core::run().DatabaseConnected);
    EXPECT_FALSE(dm->ScriptStylePatched);
}

TEST_F(MainDataModuleTest, ScriptStylePatchKeepsStylesTheDatabaseAlreadyAllows)
{
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    // This list also lacks 'Edit View' but has 'System Action', a style the other case's rule does
    // not know.
    execOn(company, {QStringLiteral("ALTER DOMAIN SCRIPT_STYLE DROP CONSTRAINT"),
                   QStringLiteral("ALTER DOMAIN SCRIPT_STYLE ADD CHECK (value in ('Standard','Related','Screen "
                                  "Data','Order','Accounting Link','Custom Data Screen','API','System Action'))")});
    core::TdmModule *dm = createFor(company);
    EXPECT_TRUE(dm->ScriptStylePatched);
    delete dm;
    // The order shows how the lists are merged: the seven shared styles, then 'Edit View', then
    // the database's own extra 'System Action'. Simply appending to the stored rule would have put
    // 'Edit View' last, and writing a fixed list would have lost 'System Action' and with it any
    // scripts of that style.
    EXPECT_EQ(scriptStyleRule(company),
              QStringLiteral("CHECK (value in ('Standard','Related','Screen Data','Order','Accounting Link','Custom "
                             "Data Screen','API','Edit View','System Action'))"));
}

TEST_F(MainDataModuleTest, DomainEditorsGetTheDomainsValues)
{
    core::setCipher(coretest::testCipher);
    core::TdmModule *dm = createFor(testsupport::freshCompanyDatabase());
    // A fresh database already allows every style, so this start shows the combos being filled
    // when no patch is made.
    EXPECT_FALSE(dm->ScriptStylePatched);
    // Comparing whole lists checks the order as well as the values, with nothing added and nothing
    // left out.
    EXPECT_EQ(dm->Repository->findCombo(QStringLiteral("SQL_TYPE"))->items,
              (QStringList{QStringLiteral("Insert"), QStringLiteral("Update"), QStringLiteral("Delete")}));
    EXPECT_EQ(dm->Repository->findCombo(QStringLiteral("SCHEDULE_TYPE"))->items,
              (QStringList{QStringLiteral("Fixed"), QStringLiteral("Interval"), QStringLiteral("Fixed Date")}));
}

// --- the company settings after connecting

TEST_F(MainDataModuleTest, AfterConnectionLoadsTheCompany)
{
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    // The rows have to exist before the start, since the settings are read while the module is
    // created. The SYSTEMMASTER row matters twice: it carries the currency symbol, and it makes
    // this an existing company, so none has to be made.
    execOn(company,
         {QStringLiteral("update SALESRULES set DEACTIVATEORDERPRICINGMATRIX=1"),
          QStringLiteral("update ITEMRULES set CONTAINERTRACKING='Use Grade for Tracking'"),
          QStringLiteral("insert into USERDEFINEDCONSTANTS (CONSTANTNAME, CONSTANTVALUE) values ('DB_Reports','True')"),
          QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME, OVERRIDECURRENCYSYMBOL) values ('x', 'NZ$')"),
          QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('AUD', 'A$')"),
          QStringLiteral("insert into SYSTEMDATASCRIPTS (SCREENNAME, TABLENAME, SQLTYPE, SCRIPTNAME) "
                         "values ('Items', 'ITEMMASTER', 'Insert', 'Check Item')")});
    // The data-trigger scripts are the scripting subsystem's to load: it is
    // asked once the company is open.
    int scriptLoads = 0;
    // Installed before createFor because the request comes during the start. The check inside the
    // lambda fixes the order: DatabaseConnected must already be set when the scripts are asked
    // for.
    coretest::standIns().LoadSystemDataScripts = [&] {
        EXPECT_TRUE(core::run().DatabaseConnected);
        ++scriptLoads;
    };
    // The subsystems read their rules tables once the company is open.
    static int rulesReads = 0;
    // A static keeps its value when the case is repeated in one process, so it is set back to zero
    // here.
    rulesReads = 0;
    // The lambda captures nothing, which is why its counter is static and not a plain local like
    // scriptLoads.
    core::RegisterSettingsReaders({.opened = [] {
        EXPECT_TRUE(core::run().DatabaseConnected);
        ++rulesReads;
    }});
    core::TdmModule *dm = createFor(company);
    const core::RunState &r = core::run();
    // Stops the case here if the connection failed, as the checks that follow would merely repeat
    // that failure in many forms.
    ASSERT_TRUE(r.DatabaseConnected);
    EXPECT_EQ(rulesReads, 1);
    EXPECT_TRUE(r.ReportsInDatabase);
    EXPECT_EQ(r.RunFormatSettings.currencyString, QStringLiteral("NZ$"));
    EXPECT_EQ(r.CurrencySymbols, QStringList{QStringLiteral("AUD=A$")});
    EXPECT_EQ(core::GetCurrencySymbol(QStringLiteral("AUD")), QStringLiteral("A$"));
    // XYZ has no row in CURRENCYCODES, so the lookup falls back to the company's own symbol, NZ$,
    // instead of returning an empty text.
    EXPECT_EQ(core::GetCurrencySymbol(QStringLiteral("XYZ")), QStringLiteral("NZ$"));
    EXPECT_EQ(scriptLoads, 1);
    EXPECT_EQ(r.CompanyID, QStringLiteral("Default"));
    EXPECT_EQ(r.CompanyColour, -1);
    // Both paths end with a slash, so a file name can be appended directly. The cases that set
    // AppPath by hand keep to the same form.
    EXPECT_EQ(r.AppPath, programDir + QLatin1Char('/'));
    EXPECT_EQ(r.ReportsPath, programDir + QStringLiteral("/Reports/"));
    // The flag is still set when the module is ready: connecting does not by itself end the
    // start-up.
    EXPECT_TRUE(r.StartingUp);
    // The existing company row is kept, no second one made.
    EXPECT_EQ(db::selectValue(*dm->IBDatabase, QStringLiteral("select count(*) from SYSTEMMASTER"), {}, dm->ReadTransaction).toInt(), 1);
    EXPECT_EQ(dm->SetupInformation->fieldByName(QStringLiteral("OVERRIDECURRENCYSYMBOL")).asString(),
              QStringLiteral("NZ$"));
}

// The constant is compared as text with its case: 'True' in the case above switches the reports to
// the database, 'true' here does not.
TEST_F(MainDataModuleTest, ReportsInDatabaseOnlyForTheExactWord)
{
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    execOn(company, {QStringLiteral("insert into USERDEFINEDCONSTANTS (CONSTANTNAME, CONSTANTVALUE) "
                                  "values ('DB_Reports','true')")});
    createFor(company);
    EXPECT_TRUE(core::run().DatabaseConnected);
    EXPECT_FALSE(core::run().ReportsInDatabase);
}

// No cipher is set here, and that absence is the condition under test. The failure does not come
// out as an exception: createFor returns, and the outcome is the terminate flag with one message.
TEST_F(MainDataModuleTest, NewCompanyWithoutCipherCannotConnect)
{
    // The first company row is stored enciphered: without the cipher the
    // connection stops rather than write it in the clear.
    createFor(testsupport::freshCompanyDatabase());
    EXPECT_TRUE(core::run().TerminateFlag);
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_TRUE(ui::shownMessages().first().text.contains(QStringLiteral("The cipher is not available")));
}

// A row in USERLOG acts as the lock. A start that got past it would add the first row to the empty
// SYSTEMMASTER, so the count of zero at the end proves that the run stopped before that step.
TEST_F(MainDataModuleTest, MaintenanceLockStopsTheRun)
{
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    execOn(company, {QStringLiteral("insert into USERLOG (USERNAME, CONNECTIONID) values ('GLOBALNAMECHANGE', -999)")});
    createFor(company);
    EXPECT_TRUE(core::run().TerminateFlag);
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text,
              QStringLiteral("You are currently unable to Login - System Maintenance is in progress"));
    // The lock is an expected state, so it is reported as information and not as an error.
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Information);
    // The settings were never loaded.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select count(*) from SYSTEMMASTER")).toInt(), 0);
}

TEST_F(MainDataModuleTest, OverrideWinsOverTheStoredDefault)
{
    // No "compdef.dat" yet, and a stored default that points elsewhere: the
    // override's database is the one connected.
    core::setCipher(coretest::testCipher);
    // The two sources must disagree, or the case could not tell which one was used.
    core::SaveDefaultDatabasePath(QStringLiteral("srv01:/elsewhere/other.fdb"));
    const QString company = testsupport::freshCompanyDatabase();
    core::TdmModule *dm = createFor(company);
    EXPECT_TRUE(core::run().DatabaseConnected);
    EXPECT_EQ(core::run().DatabasePath, company);
    // Checked besides the run state, because the path noted there and the database actually opened
    // are separate values.
    EXPECT_EQ(dm->IBDatabase->databaseName(), company);
}

// --- "compdef.dat"

TEST_F(MainDataModuleTest, SingleWorkStationCreatesTheFile)
{
    // The module is built directly and not through create, so nothing connects. It must therefore
    // be registered by hand, and unregistered before it leaves scope, or the global pointer would
    // outlive it.
    core::TdmModule dm;
    core::setDmModule(&dm);
    core::run().AppPath = programDir + QLatin1Char('/');
    core::run().DatabasePath = QStringLiteral("/data/company.fdb");
    // With no file yet, the answer comes from the database path: "/data/company.fdb" names no
    // host, so this counts as a single workstation, and the answer is saved as SingleUser.
    EXPECT_TRUE(dm.SingleWorkStation());
    const QString file = QDir(programDir).filePath(QStringLiteral("compdef.dat"));
    ASSERT_TRUE(QFile::exists(file));
    db::MemTable t;
    t.loadFromFile(file);
    // The table may already be active after loading, so it is opened just when it is not.
    if (!t.isActive())
        t.open();
    ASSERT_EQ(t.recordCount(), 1);
    t.first();
    EXPECT_TRUE(t.fieldByName(QStringLiteral("SingleUser")).asBool());
    EXPECT_FALSE(t.fieldByName(QStringLiteral("UseAlternate")).asBool());
    EXPECT_TRUE(t.fieldByName(QStringLiteral("DBUser")).asString().isEmpty());
    EXPECT_TRUE(t.fieldByName(QStringLiteral("DBPass")).asString().isEmpty());

    // Once the file exists its switch is the answer.
    core::run().DatabasePath = QStringLiteral("srv01:/data/company.fdb");
    // Judged by its path alone, "srv01:/data/company.fdb" would be a server installation. The
    // answer stays true because the file written by the first call decides.
    EXPECT_TRUE(dm.SingleWorkStation());
    core::setDmModule(nullptr);
}

TEST_F(MainDataModuleTest, SingleWorkStationOnAServerInstallation)
{
    core::TdmModule dm;
    core::setDmModule(&dm);
    core::run().AppPath = programDir + QLatin1Char('/');
    // Here the host comes with a port, "srv01/3051", and must still be recognised as a server.
    core::run().DatabasePath = QStringLiteral("srv01/3051:/data/company.fdb");
    EXPECT_FALSE(dm.SingleWorkStation());
    ASSERT_TRUE(QFile::exists(QDir(programDir).filePath(QStringLiteral("compdef.dat"))));
    // The second call finds the file made by the first, so a stored false has to be read back as
    // false.
    EXPECT_FALSE(dm.SingleWorkStation());
    core::setDmModule(nullptr);
}

TEST_F(MainDataModuleTest, AlternateUserConnectsWithTheDecipheredPassword)
{
    core::setCipher(coretest::testCipher);
    // The password lies enciphered in the file, while the connection parameters checked below must
    // hold it in clear.
    writeCompDefaults(true, QStringLiteral("bob"), coretest::testCipher(QStringLiteral("s3cret"), 0, false));
    core::TdmModule *dm = createFor(testsupport::freshCompanyDatabase());
    EXPECT_TRUE(core::run().DatabaseConnected);
    EXPECT_EQ(dm->IBDatabase->params(), (QStringList{QStringLiteral("user_name=bob"), QStringLiteral("password=s3cret")}));
}

TEST_F(MainDataModuleTest, AlternateUserFailures)
{
    // One row for each way the alternate user can fail. The text in expected is just the tail of
    // the message, as the heading is the same for both.
    struct Case {
        const char *name;
        QString user;
        bool cipher;
        QString expected;
    };
    // The odd capitals in "RePorting" show that the forbidden name is refused whatever its case.
    const Case cases[] = {
        {"reporting user", QStringLiteral("RePorting"), true,
         QStringLiteral("You cannot use \"Reporting\" as a Database Username")},
        {"no cipher", QStringLiteral("bob"), false, QStringLiteral("The cipher is not available")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rounds share one test, so each clears up after the one before: the module first,
        // then the run state. In the first round there may be no module, and deleting a null
        // pointer does nothing.
        delete core::dmModule();
        core::resetRun();
        core::run().ExecutablePath = executable();
        // Without this the second round would count the first round's message too.
        ui::clearShownMessages();
        // An empty function stands for a missing cipher. Both branches name the type because a
        // conditional expression needs a common one.
        core::setCipher(c.cipher ? core::CipherFunction(coretest::testCipher) : core::CipherFunction());
        // The file is enciphered with testCipher directly, so it is well formed even in the round
        // where the module has no cipher to read it with.
        writeCompDefaults(true, c.user, coretest::testCipher(QStringLiteral("pw"), 0, false));
        createFor(testsupport::freshCompanyDatabase());
        EXPECT_FALSE(core::run().DatabaseConnected);
        EXPECT_TRUE(core::run().TerminateFlag);
        ASSERT_EQ(ui::shownMessages().size(), 1);
        EXPECT_EQ(ui::shownMessages().first().text,
                  QStringLiteral("Unable to establish a connection with the Tarvane database !!\nThe system error "
                                 "returned was:\n")
                      + c.expected);
    }
}

// --- versions

TEST(FirebirdVersionRules, ClientOlderThanServer)
{
    struct Case {
        const char *server;
        const char *client;
        bool older;
    };
    // The client's version is read after the word "Firebird", not from a prefix such as
    // "LI-V2.5.9". Then 2.5 against 3.0 is older, 3.0 against 3.0 is not, and 2.1 against 2.5 is
    // decided by the minor number. Text that cannot be read as a version on either side gives
    // false, so a doubtful version raises no warning.
    const Case cases[] = {
        {"3.0", "Firebird 2.5", true},
        {"3.0", "LI-V2.5.9 Firebird 2.5", true},
        {"3.0", "Firebird 3.0", false},
        {"3.0", "firebird 4.0", false},
        {"2.5", "WI-V2.1.3 Firebird 2.1", true},
        {"3.0", "Firebird", false},      // nothing after the name
        {"3.0", "Interbase 2.5", false}, // no client version at all
        {"3", "Firebird 2.5", false},    // the server's text lacks "."
        {"3.0", "Firebird 25", false},   // the client's text lacks "."
        {"", "Firebird 2.5", false},
        {"3.0", "Firebird x.y", false},  // not numbers
    };
    for (const Case &c : cases)
        EXPECT_EQ(core::TdmModule::ClientOlderThanServer(QString::fromLatin1(c.server), QString::fromLatin1(c.client)),
                  c.older)
            << c.server << " / " << c.client;
}

TEST(FirebirdVersionRules, ServerTooOld)
{
    // The limit is 1.5.3: 1.5.2 is refused and 1.5.3 is the first accepted. The 3.0.11 row guards
    // the order of comparison, since its minor 0 is below 5 but must not count once the major
    // number is higher.
    EXPECT_TRUE(core::TdmModule::ServerTooOld(1, 5, 2));
    EXPECT_FALSE(core::TdmModule::ServerTooOld(1, 5, 3));
    EXPECT_TRUE(core::TdmModule::ServerTooOld(1, 0, 0));
    EXPECT_FALSE(core::TdmModule::ServerTooOld(3, 0, 11));
}

TEST_F(MainDataModuleTest, CurrentEngineGivesNoVersionWarning)
{
    core::setCipher(coretest::testCipher);
    core::TdmModule *dm = createFor(testsupport::freshCompanyDatabase());
    ASSERT_TRUE(core::run().DatabaseConnected);
    EXPECT_FALSE(core::run().FirebirdClientIsOlder);
    EXPECT_TRUE(dm->WarningList.isEmpty());
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// --- the lost connection

TEST_F(MainDataModuleTest, LostConnectionAbortTerminates)
{
    core::setCipher(coretest::testCipher);
    core::TdmModule *dm = createFor(testsupport::freshCompanyDatabase());
    ASSERT_TRUE(core::run().DatabaseConnected);
    // The answer has to be in place before the signal, because the question is asked while the
    // signal is being handled.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrAbort); });
    emit dm->IBDatabase->connectionLost();
    ASSERT_EQ(ui::shownMessages().size(), 1);
    const ui::MessageRequest &m = ui::shownMessages().first();
    EXPECT_EQ(m.text, QStringLiteral("Connectivity with Database has been lost, Retry?"));
    EXPECT_EQ(m.kind, ui::MsgKind::Error);
    EXPECT_EQ(m.buttons, ui::BtnRetry | ui::BtnAbort);
    // Abort ends the run and must not leave a reconnect pending.
    EXPECT_TRUE(core::run().TerminateFlag);
    EXPECT_FALSE(core::run().DatabaseConnected);
    EXPECT_FALSE(core::run().ReconnectAfterLoss);

    // Already known to be lost: asked only once.
    emit dm->IBDatabase->connectionLost();
    EXPECT_EQ(ui::shownMessages().size(), 1);
}

TEST_F(MainDataModuleTest, LostConnectionRetryWaitsToReconnect)
{
    core::setCipher(coretest::testCipher);
    core::TdmModule *dm = createFor(testsupport::freshCompanyDatabase());
    ASSERT_TRUE(core::run().DatabaseConnected);
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrRetry); });
    emit dm->IBDatabase->connectionLost();
    // Retry is the mirror of Abort: the reconnect is pending and the run goes on.
    EXPECT_TRUE(core::run().ReconnectAfterLoss);
    EXPECT_FALSE(core::run().TerminateFlag);
    EXPECT_EQ(core::currentWaitMessage(), QStringLiteral("Reconnecting"));
    // Reconnected, the program would hide the wait message; here the retry
    // is stopped first.
    dm->IBDatabase->stopReconnecting();
    // The wait message is global, so it is taken down here and cannot show up in a later case.
    core::HideProgress();
}

// --- service modes

TEST_F(MainDataModuleTest, WebServicePortThatIsNotANumber)
{
    core::setCipher(coretest::testCipher);
    // The command line is read before the module is created, since the service is started as part
    // of the start-up. "80x" begins with digits, which shows that the whole text must be a number.
    ASSERT_TRUE(core::ReadCommandLine(executable(), {QStringLiteral("WEBSERVICE:80x")}));
    core::TdmModule *dm = createFor(testsupport::freshCompanyDatabase());
    // A bad port costs the service, not the program: the connection stands and the run is not
    // ended.
    EXPECT_TRUE(core::run().DatabaseConnected);
    EXPECT_FALSE(core::run().TerminateFlag);
    // No script runs during the start-up: the error is shown as the
    // desktop shows it, and the service stays off.
    ASSERT_EQ(messageTexts().size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messageTexts().first().contains(QLatin1String("80x"))) << messageTexts().first().toStdString();
    EXPECT_FALSE(dm->WebServices->isActive());
}

TEST_F(MainDataModuleTest, WebServiceWithCertificateBindsBothPorts)
{
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    execOn(company, {QStringLiteral("update CUSTOMSCRIPTPREFERENCES set USEHTTPCOMPRESSION=1, "
                                  "SSLCERTIFICATEFILENAME='/etc/tarvane/cert.pem', SSLKEYFILENAME='/etc/tarvane/key.pem'")});
    // The mode word is in lower case here and in capitals in the other cases; both are accepted.
    core::run().CommandLineParams = {QStringLiteral("webservice:8080"), QStringLiteral("sslport=8443"),
                                     QStringLiteral("listen=192.0.2.7"), QStringLiteral("MaxBodyMB=3")};
    ASSERT_TRUE(core::ReadCommandLine(executable(), core::run().CommandLineParams));
    core::TdmModule *dm = createFor(company);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dm->WebServices->isActive());
    EXPECT_EQ(dm->WebServices->defaultPort(), 8080);
    EXPECT_EQ(dm->WebServices->securePort(), 8443);
    EXPECT_EQ(dm->WebServices->certificateFile(), QStringLiteral("/etc/tarvane/cert.pem"));
    // With a certificate both ports are bound explicitly, the plain one first.
    EXPECT_EQ(dm->WebServices->bindings(), (QList<int>{8080, 8443}));
    EXPECT_TRUE(core::coreSettings().UseHttpCompression);
    EXPECT_EQ(dm->WebServices->listenAddress(), QStringLiteral("192.0.2.7"));
    // The option counts in megabytes and the limit in bytes: 3 becomes 3145728.
    EXPECT_EQ(dm->WebServices->maxRequestBody(), 3 * 1024 * 1024);
}

TEST_F(MainDataModuleTest, WebServiceWithoutCertificateKeepsThePlainPort)
{
    core::setCipher(coretest::testCipher);
    ASSERT_TRUE(core::ReadCommandLine(executable(), {QStringLiteral("WEBSERVICE")}));
    core::TdmModule *dm = createFor(testsupport::freshCompanyDatabase());
    EXPECT_TRUE(dm->WebServices->isActive());
    EXPECT_EQ(dm->WebServices->defaultPort(), 80);
    EXPECT_FALSE(dm->WebServices->hasTls());
    // Without a certificate there is no binding list at all; the service listens on its default
    // port, 80 when the command line names none.
    EXPECT_TRUE(dm->WebServices->bindings().isEmpty());
    // Every address, bodies up to 8 MB, unless the company says otherwise.
    EXPECT_EQ(dm->WebServices->listenAddress(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(dm->WebServices->maxRequestBody(), 8 * 1024 * 1024);
}

TEST_F(MainDataModuleTest, QueueModeStartsTheReportTimerAndAsksForTheScheduleTimers)
{
    core::setCipher(coretest::testCipher);
    ASSERT_TRUE(core::ReadCommandLine(executable(), {QStringLiteral("QUEUESERVICE")}));
    int scheduleTimers = 0;
    coretest::standIns().CreateIntervalScheduleTimers = [&] { ++scheduleTimers; };
    QStringList queued;
    coretest::standIns().QueueScheduledOutput = [&](const QString &id) { queued << id; };

    core::TdmModule *dm = createFor(testsupport::freshCompanyDatabase());
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(dm->ReportTimer->isActive());
    EXPECT_EQ(dm->ReportTimer->interval(), 5000);
    EXPECT_TRUE(dm->QueueAttemptCounts.isEmpty());
    EXPECT_EQ(dm->QueueAttemptLimit, 5);
    EXPECT_EQ(scheduleTimers, 1);

    // A schedule timer's tick queues its own schedule.
    auto *timer = new QTimer(dm);
    // The entry appended below is the first in IntervalScheduleTimers, and the tag of 0 agrees
    // with that position.
    timer->setProperty("tag", 0);
    QObject::connect(timer, &QTimer::timeout, dm, &core::TdmModule::OutputScheduleOnTimer);
    dm->IntervalScheduleTimers.append({QStringLiteral("42"), timer});
    timer->setInterval(1);
    timer->start();
    // A QTimer fires only while events are processed, which this wait does. It returns as soon as
    // an id is queued, so the two seconds are spent only on failure.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !queued.isEmpty(); }, 2000));
    // Reading through value gives an empty text if nothing was queued, so the case fails cleanly
    // instead of reaching outside the list.
    EXPECT_EQ(queued.value(0), QStringLiteral("42"));
}

// --- smaller routines of the module

TEST_F(MainDataModuleTest, CaptionWarningBlinksTenTimes)
{
    core::TdmModule dm;
    core::setDmModule(&dm);
    core::TfrmMain main;
    dm.StartChangeCompanyWarning();
    QStringList colours;
    for (int i = 0; i < 11; ++i) {
        // The handler is called directly, so the case need not wait for real ticks. Calls 0 to 9
        // alternate, red on the even ones and plain on the odd ones; the eleventh clears the style
        // and stops the timer.
        dm.ChangeCompanyWarnTimer();
        colours << main.mnuInfoCompanyID->styleSheet();
    }
    EXPECT_FALSE(dm.ChangeCompanyWarn->isActive());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(colours.at(i).contains(QStringLiteral("red")), i % 2 == 0) << i;
    EXPECT_TRUE(colours.last().isEmpty());
    // The user caption has its own counter and was never touched.
    EXPECT_TRUE(main.mnuInfoUserName->styleSheet().isEmpty());
    // Unregistered while dm still exists; as locals are destroyed in reverse order, the main
    // window goes before the module.
    core::setDmModule(nullptr);
}

TEST_F(MainDataModuleTest, TouchPanelItemNamesItsPlace)
{
    core::TdmModule dm;
    // The action is found by its object name and triggered without opening the menu, which would
    // otherwise wait for a user.
    QAction *item = dm.mnuTouchPanel->findChild<QAction *>(QStringLiteral("Item1"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("Insert :: Item"));
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Information);
}

TEST_F(MainDataModuleTest, MinorUpdateMessage)
{
    core::TdmModule dm;
    dm.ShowMinorUpdateMessage(QStringLiteral("Tarvane Update"));
    QWidget *shown = nullptr;
    // The module hands out no pointer to the window, so it is looked for among the top-level
    // widgets by name, and must be visible to count.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmMinorUpdate") && w->isVisible())
            shown = w;
    // The cast and the label read below need a real window, so the case ends here without one.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Tarvane Update"));
    EXPECT_EQ(static_cast<core::TfrmMinorUpdate *>(shown)->lblMessage->text(),
              QStringLiteral("Installing minor update\nDo not close Tarvane or turn off PC"));
    // Hidden windows are listed among the top-level widgets too, so the check after this demands
    // that the window is destroyed, not merely hidden. No events are processed in between, so the
    // deletion cannot be left for later.
    dm.HideMinorUpdateMessage();
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("frmMinorUpdate"));
}

} // namespace
