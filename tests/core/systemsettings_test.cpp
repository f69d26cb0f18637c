// The company options of SYSTEMMASTER, the folders of the run, program
// information and the cipher as the core uses it.
#include "platform/settings/settings.h"
#include "coretest.h"

#include "core/coresettings.h"
#include "core/messagedialog.h"
#include "core/settingsreaders.h"
#include "core/companychoice.h"
#include "core/workstation.h"
#include "platform/crypto/cipher.h"
#include "platform/db/dataset.h"

#include <QDateTime>
#include <QTimer>

namespace {

using coretest::CoreTest;

// What the subsystems' company readers were given when the company was
// last loaded: the columns they read.
QVariantMap &companyRead()
{
    static QVariantMap read;
    return read;
}

void recordCompanyRead(db::MemTable &setup)
{
    companyRead().clear();
    for (const char *column : {"MULTIVALUESEARCHOPERATOR", "SALESINVOICENAME", "SALESCREDITNAME", "USEEDITLOOKUPITEMS",
                               "PDFEMBEDDEDFONTS", "VIEWGRIDWORDWRAP", "CANCELCONFIRMATION"})
        companyRead().insert(QString::fromLatin1(column), core::CompanyValue(setup, column));
}

QString readText(const char *column)
{
    return companyRead().value(QString::fromLatin1(column)).toString();
}

class SystemSettingsTest : public CoreTest {
protected:
    // The program's own cipher, which the fixture takes away.
    static void useProgramCipher() { core::useProgramCipher(); }

    // A company whose SYSTEMMASTER row is given, connected through the
    // main data module as at start-up.
    core::TdmModule *connect(const QString &company)
    {
        writeOverride(company);
        core::RegisterSettingsReaders({.company = recordCompanyRead});
        core::TdmModule *dm = core::TdmModule::create();
        EXPECT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        return dm;
    }

    static void exec(const QString &sql, const QVariantMap &params = {})
    {
        core::TdmModule *dm = core::dmModule();
        db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) { db::execSql(*dm->IBDatabase, sql, params, &t); });
    }

    static void insertCompanyRow(const QString &company, const QString &storedName, const QString &moreColumns = {},
                                 const QString &moreValues = {})
    {
        db::Database database;
        database.setDatabaseName(company);
        database.open();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME%1) values (:N%2)").arg(moreColumns, moreValues),
                        {{QStringLiteral("N"), storedName}}, &t);
        });
        database.close();
    }

    static QVariant stored(const QString &column)
    {
        core::TdmModule *dm = core::dmModule();
        db::Transaction read(dm->IBDatabase, db::TransactionParams::read());
        const QVariant v = db::selectValue(*dm->IBDatabase, QStringLiteral("select %1 from SYSTEMMASTER").arg(column), {},
                                           &read);
        read.commit();
        return v;
    }
};

// --- the load

TEST_F(SystemSettingsTest, LoadCopiesTheOptionsIntoTheRun)
{
    useProgramCipher();
    const QString company = testsupport::freshCompanyDatabase();
    insertCompanyRow(company, core::EncryptString(QStringLiteral("Acme Ltd|X"), 0),
                     QStringLiteral(", MULTIVALUESEARCHOPERATOR, SALESINVOICENAME, SALESCREDITNAME, USEEDITLOOKUPITEMS, "
                                    "SPELLCHECKING, PDFEMBEDDEDFONTS, ACTIVATESCREENLOGGING, ENABLEMESSAGETRACE, "
                                    "VIEWGRIDWORDWRAP, ACCLINKOUTPUTSTYLE, EXTERNALARSTYLE, GLPOSTINGEXTERNALAR, "
                                    "CANCELCONFIRMATION, OVERRIDECURRENCYSYMBOL"),
                     QStringLiteral(", '   ', 'Tax Invoice', 'Credit Note', 1, 1, 1, 1, 1, 1, 'xero', 'Ledger', 1, 1, "
                                    "'NZ$'"));
    core::TdmModule *dm = connect(company);
    const core::RunState &r = core::run();
    EXPECT_EQ(r.CompanyName, QStringLiteral("Acme Ltd"));
    EXPECT_EQ(dm->SetupInformation->fieldByName(QStringLiteral("COMPANYNAME")).asString(), QStringLiteral("Acme Ltd"));
    // The subsystems' readers get the deciphered row.
    EXPECT_EQ(readText("MULTIVALUESEARCHOPERATOR"), QStringLiteral("   "));
    EXPECT_EQ(readText("SALESINVOICENAME"), QStringLiteral("Tax Invoice"));
    EXPECT_EQ(readText("SALESCREDITNAME"), QStringLiteral("Credit Note"));
    for (const char *column : {"USEEDITLOOKUPITEMS", "PDFEMBEDDEDFONTS", "VIEWGRIDWORDWRAP", "CANCELCONFIRMATION"})
        EXPECT_TRUE(companyRead().value(QString::fromLatin1(column)).toBool()) << column;
    for (bool flag : {core::coreSettings().SpellChecking, core::coreSettings().ActivateScreenLogging, core::coreSettings().EnableMessageTrace, core::coreSettings().GLPostingExternalAR})
        EXPECT_TRUE(flag);
    EXPECT_EQ(core::coreSettings().ExternalARStyle, QStringLiteral("Ledger"));
    EXPECT_EQ(core::coreSettings().OverrideCurrencySymbol, QStringLiteral("NZ$"));
    // The comparison of the online styles is exact.
    EXPECT_EQ(core::coreSettings().AccLinkOutputStyle, QStringLiteral("xero"));
    EXPECT_FALSE(core::coreSettings().AccLinkIsOnline);
    EXPECT_FALSE(core::coreSettings().AccLinkDatabaseMatches);

    // Single options written and read back.
    core::SetSystemMasterValue(QStringLiteral("MULTIVALUESEARCHOPERATOR"), QStringLiteral("OR"));
    core::SetSystemMasterValue(QStringLiteral("CANCELCONFIRMATION"), QStringLiteral("0"));
    core::SetSystemMasterValue(QStringLiteral("OVERRIDECURRENCYSYMBOL"), QString());
    EXPECT_EQ(readText("MULTIVALUESEARCHOPERATOR"), QStringLiteral("OR"));
    EXPECT_FALSE(companyRead().value(QStringLiteral("CANCELCONFIRMATION")).toBool());
    // A blank symbol leaves the one in use.
    EXPECT_EQ(core::coreSettings().OverrideCurrencySymbol, QStringLiteral("NZ$"));
    const QDateTime when(QDate(2024, 3, 1), QTime(13, 30));
    core::SetSystemMasterDate(QStringLiteral("GLPOSTINGLASTTIME"), when);
    EXPECT_EQ(stored(QStringLiteral("GLPOSTINGLASTTIME")).toDateTime(), when);
    EXPECT_EQ(core::GetSystemMasterValue(QStringLiteral("MULTIVALUESEARCHOPERATOR")), QStringLiteral("OR"));
}

TEST_F(SystemSettingsTest, AccountingLinkOnlineOnlyOnItsOwnDatabase)
{
    useProgramCipher();
    const QString company = testsupport::freshCompanyDatabase();
    insertCompanyRow(company, QStringLiteral("Demo Trading Ltd"), QStringLiteral(", ACCLINKOUTPUTSTYLE"),
                     QStringLiteral(", 'Xero'"));
    QString recorded = QStringLiteral("OTHERHOST:/elsewhere.fdb");
    QString askedFor;
    coretest::standIns().GetLedgerDatabasePath = [&](const QString &style) {
        askedFor = style;
        return recorded;
    };
    core::TdmModule *dm = connect(company);
    EXPECT_TRUE(core::coreSettings().AccLinkIsOnline);
    EXPECT_EQ(askedFor, QStringLiteral("Xero"));
    EXPECT_FALSE(core::coreSettings().AccLinkDatabaseMatches);
    EXPECT_FALSE(dm->AccLinkTimer->isActive());

    // The database the link was set up on is this one.
    recorded = core::GetWorkstationName() + QLatin1Char(':') + QFileInfo(company).absoluteFilePath();
    core::coreSettings().GLPostingAllowed = true;
    core::LoadSystemSettings();
    EXPECT_TRUE(core::coreSettings().AccLinkDatabaseMatches);
    EXPECT_TRUE(dm->AccLinkTimer->isActive());
    EXPECT_EQ(dm->AccLinkTimer->interval(), 300000);
    dm->AccLinkTimer->stop();
}

TEST_F(SystemSettingsTest, AccountingLinkTimerRules)
{
    struct Case {
        const char *name;
        QStringList parameters;
        bool webService, dataScreens, allowed, wasActive;
        bool active;
        int interval;
    };
    const QString debug = QStringLiteral("BACKGROUNDPOSTDEBUG");
    const Case cases[] = {
        {"all hold", {}, false, false, true, false, true, 300000},
        {"debug as parameter 1", {debug}, false, false, true, false, true, 20000},
        {"debug as parameter 2", {QStringLiteral("NOALERTS"), debug}, false, false, true, false, true, 300000},
        {"debug in another case", {debug.toLower()}, false, false, true, false, true, 300000},
        {"no posting right", {}, false, false, false, true, false, 300000},
        {"data screens leave it", {debug}, false, true, false, true, true, 20000},
        {"web service does nothing", {debug}, true, false, true, false, false, 300000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        delete core::dmModule();
        core::setDmModule(new core::TdmModule);
        core::TdmModule *dm = core::dmModule();
        if (c.wasActive)
            dm->AccLinkTimer->start();
        core::RunState &r = core::run();
        r.CommandLineParams = c.parameters;
        r.WebServiceMode = c.webService;
        r.DataScreensMode = c.dataScreens;
        core::coreSettings().GLPostingAllowed = c.allowed;
        core::coreSettings().AccLinkIsOnline = true;
        core::coreSettings().AccLinkDatabaseMatches = true;
        core::ConfigureAccLinkTimer();
        EXPECT_EQ(dm->AccLinkTimer->isActive(), c.active);
        EXPECT_EQ(dm->AccLinkTimer->interval(), c.interval);
        dm->AccLinkTimer->stop();
    }
}

TEST_F(SystemSettingsTest, CompanyNameInTheClearOrEnciphered)
{
    useProgramCipher();
    // The demonstration data keeps the name in the clear.
    const QString company = testsupport::freshCompanyDatabase();
    insertCompanyRow(company, QStringLiteral("Demo Trading Ltd"));
    core::TdmModule *dm = connect(company);
    EXPECT_EQ(core::run().CompanyName, QStringLiteral("Demo Trading Ltd"));
    EXPECT_FALSE(core::IsMakerCompany());

    exec(QStringLiteral("update SYSTEMMASTER set COMPANYNAME=:N"),
         {{QStringLiteral("N"), core::EncryptString(QStringLiteral("Varnholt-Tech Limited|build"), 0)}});
    dm->SetupInformation->close();
    core::LoadCompanyName();
    EXPECT_EQ(core::run().CompanyName, QStringLiteral("Varnholt-Tech Limited"));
    // The name alone does not make the maker's installation.
    EXPECT_FALSE(core::IsMakerCompany());
    const QString maker = settings::productKey() + QStringLiteral("\\MakerInstallation");
    settings::writeValue(settings::Hive::LocalMachine, maker, QStringLiteral("1"));
    EXPECT_TRUE(core::IsMakerCompany());
    settings::writeValue(settings::Hive::LocalMachine, maker, QStringLiteral("yes"));
    EXPECT_FALSE(core::IsMakerCompany());
    settings::removeValue(settings::Hive::LocalMachine, maker);
    EXPECT_TRUE(crypto::isEnciphered(core::ReadStoredCompanyName()));

    // An enciphered name that was altered (or made with another key) is an
    // error of the load, which leaves the options as they were.
    core::LoadSystemSettings();
    const QString good = core::ReadStoredCompanyName();
    QString altered = good;
    altered[20] = altered[20] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
    exec(QStringLiteral("update SYSTEMMASTER set COMPANYNAME=:N, MULTIVALUESEARCHOPERATOR='OR'"),
         {{QStringLiteral("N"), altered}});
    try {
        core::LoadSystemSettings();
        FAIL() << "an altered name was read";
    } catch (const crypto::CipherError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("The stored value cannot be deciphered"));
    }
    EXPECT_EQ(core::run().CompanyName, QStringLiteral("Varnholt-Tech Limited"));
    EXPECT_NE(readText("MULTIVALUESEARCHOPERATOR"), QStringLiteral("OR"));
    // The memory copy too: saving it now writes back what was there.
    EXPECT_EQ(dm->SetupInformation->fieldByName(QStringLiteral("COMPANYNAME")).asString(),
              QStringLiteral("Varnholt-Tech Limited"));
    EXPECT_EQ(dm->SetupInformation->fieldByName(QStringLiteral("MULTIVALUESEARCHOPERATOR")).asString(), QString());
}

// --- single values and the whole row

TEST_F(SystemSettingsTest, SingleValuesFromMemoryOrTheDatabase)
{
    core::setCipher(coretest::testCipher);
    const QString company = testsupport::freshCompanyDatabase();
    insertCompanyRow(company, coretest::testCipher(QStringLiteral("Acme Ltd"), 0, false),
                     QStringLiteral(", SALESINVOICENAME, OLDPDFEXPORT"), QStringLiteral(", 'Invoice', 1"));
    connect(company);
    exec(QStringLiteral("update SYSTEMMASTER set SALESINVOICENAME='Tax Invoice'"));
    EXPECT_EQ(core::GetSystemMasterValue(QStringLiteral("SALESINVOICENAME")), QStringLiteral("Invoice"));
    EXPECT_EQ(core::GetSystemMasterValue(QStringLiteral("salesinvoicename"), true), QStringLiteral("Tax Invoice"));

    // Only the table's own columns reach a statement.
    for (const QString &bad : {QStringLiteral("NOSUCHCOLUMN"), QStringLiteral("SALESINVOICENAME='x', COMPANYNAME")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(core::GetSystemMasterValue(bad, true), db::UsageError);
        EXPECT_THROW(core::SetSystemMasterValue(bad, QStringLiteral("x")), db::UsageError);
    }
    EXPECT_EQ(stored(QStringLiteral("SALESINVOICENAME")).toString(), QStringLiteral("Tax Invoice"));
    core::SetSystemMasterValue(QStringLiteral(" "), QStringLiteral("x"));

    EXPECT_FALSE(core::UseNewPdfExport(QStringLiteral("Service Sheet")));
    EXPECT_TRUE(core::UseNewPdfExport(QStringLiteral("service sheet")));
    EXPECT_TRUE(core::UseNewPdfExport(QStringLiteral("Invoice")));
    exec(QStringLiteral("update SYSTEMMASTER set OLDPDFEXPORT=0"));
    EXPECT_TRUE(core::UseNewPdfExport(QStringLiteral("Service Sheet")));

    exec(QStringLiteral("delete from SYSTEMMASTER"));
    EXPECT_EQ(core::GetSystemMasterValue(QStringLiteral("SALESINVOICENAME"), true), QString());
    core::LoadSystemSettings();
    EXPECT_EQ(core::GetSystemMasterValue(QStringLiteral("SALESINVOICENAME")), QString());
}

TEST_F(SystemSettingsTest, SaveWritesTheWholeRowAndKeepsTheNameEnciphered)
{
    useProgramCipher();
    const QString company = testsupport::freshCompanyDatabase();
    const QString storedName = core::EncryptString(QStringLiteral("Acme Ltd|licence 42"), 0);
    insertCompanyRow(company, storedName, QStringLiteral(", DEFAULTSITENAME"), QStringLiteral(", 'Head Office'"));
    core::TdmModule *dm = connect(company);
    db::MemTable &setup = *dm->SetupInformation;

    setup.edit();
    setup.fieldByName(QStringLiteral("SALESCREDITNAME")).setValue(QStringLiteral("Credit Memo"));
    setup.fieldByName(QStringLiteral("DISPLAYDECIMALS")).setValue(3);
    setup.post();
    core::SaveSystemSettings();
    EXPECT_EQ(stored(QStringLiteral("SALESCREDITNAME")).toString(), QStringLiteral("Credit Memo"));
    EXPECT_EQ(stored(QStringLiteral("DISPLAYDECIMALS")).toInt(), 3);
    EXPECT_EQ(readText("SALESCREDITNAME"), QStringLiteral("Credit Memo"));
    // The name was not changed: what was stored stays, suffix and all.
    EXPECT_EQ(stored(QStringLiteral("COMPANYNAME")).toString(), storedName);

    setup.edit();
    setup.fieldByName(QStringLiteral("COMPANYNAME")).setValue(QStringLiteral("Acme Holdings"));
    setup.post();
    core::SaveSystemSettings();
    const QString now = stored(QStringLiteral("COMPANYNAME")).toString();
    EXPECT_TRUE(crypto::isEnciphered(now));
    EXPECT_EQ(core::DecryptString(now, 0), QStringLiteral("Acme Holdings"));
    EXPECT_EQ(core::run().CompanyName, QStringLiteral("Acme Holdings"));

    // A write the database refuses: the error comes through and the memory
    // copy is the stored row again.
    setup.edit();
    setup.fieldByName(QStringLiteral("INVENTORYCOSTMETHOD")).setValue(QStringLiteral("No such method"));
    setup.post();
    EXPECT_THROW(core::SaveSystemSettings(), db::DbError);
    EXPECT_EQ(setup.fieldByName(QStringLiteral("INVENTORYCOSTMETHOD")).asString(),
              stored(QStringLiteral("INVENTORYCOSTMETHOD")).toString());
}

TEST_F(SystemSettingsTest, APostWithoutSiteOrProcessScriptIsRefusedAndStoresNothing)
{
    useProgramCipher();
    const QString company = testsupport::freshCompanyDatabase();
    insertCompanyRow(company, QStringLiteral("Acme"), QStringLiteral(", DEFAULTSITENAME"), QStringLiteral(", 'Head Office'"));
    core::TdmModule *dm = connect(company);
    db::MemTable &setup = *dm->SetupInformation;

    const struct {
        const char *site, *style, *script, *refusal;
    } cases[] = {
        {"", "Xero", "", "Please select a Default Company Site"},
        {"Head Office", "Other Accounting Solution", "", "Please select an Accounting Link Process Script"},
        {"Head Office", "Other Accounting Solution", "  ", "Please select an Accounting Link Process Script"},
    };
    for (const auto &c : cases) {
        setup.edit();
        setup.fieldByName(QStringLiteral("DEFAULTSITENAME")).setValue(QString::fromLatin1(c.site));
        setup.fieldByName(QStringLiteral("ACCLINKOUTPUTSTYLE")).setValue(QString::fromLatin1(c.style));
        setup.fieldByName(QStringLiteral("ACCLINKPROCESSSCRIPT")).setValue(QString::fromLatin1(c.script));
        try {
            setup.post();
            ADD_FAILURE() << c.refusal << " was not raised";
        } catch (const core::RecordRefused &e) {
            EXPECT_EQ(e.text(), QString::fromLatin1(c.refusal));
        }
        EXPECT_TRUE(setup.isEditing());
        setup.cancel();
        core::SaveSystemSettings();
        EXPECT_EQ(stored(QStringLiteral("DEFAULTSITENAME")).toString(), QStringLiteral("Head Office"));
        EXPECT_TRUE(stored(QStringLiteral("ACCLINKOUTPUTSTYLE")).toString().isEmpty());
    }

    // A blank operator in force goes back as "AND"; the row posts.
    setup.edit();
    setup.fieldByName(QStringLiteral("ACCLINKOUTPUTSTYLE")).setValue(QStringLiteral("Other Accounting Solution"));
    setup.fieldByName(QStringLiteral("ACCLINKPROCESSSCRIPT")).setValue(QStringLiteral("Batch"));
    setup.post();
    EXPECT_EQ(setup.fieldByName(QStringLiteral("MULTIVALUESEARCHOPERATOR")).asString(), QStringLiteral("AND"));
    core::SaveSystemSettings();
    EXPECT_EQ(stored(QStringLiteral("ACCLINKPROCESSSCRIPT")).toString(), QStringLiteral("Batch"));
}

// --- folders

TEST_F(SystemSettingsTest, ExpandPath)
{
    core::RunState &r = core::run();
    qputenv("TV_EXPAND_TEST", "/srv/share");
    qunsetenv("TV_EXPAND_UNSET");
    struct Case {
        QString appPath;
        QString path;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("C:\\Prog\\"), QStringLiteral("{AppPath}\\Reports\\Daily.fr3"),
         QStringLiteral("C:\\Prog\\Reports\\Daily.fr3")},
        {QStringLiteral("/opt/tarvane/"), QStringLiteral("{AppPath}/Reports/Daily.fr3"),
         QStringLiteral("/opt/tarvane/Reports/Daily.fr3")},
        {QStringLiteral("/opt/tarvane/"), QStringLiteral("{AppPath}Reports/{AppPath}"),
         QStringLiteral("/opt/tarvane/Reports/opt/tarvane/")},
        {QString(), QStringLiteral("\\\\\\server\\share\\x.fr3"), QStringLiteral("\\\\server\\share\\x.fr3")},
        {QString(), QStringLiteral("X:\\\\\\odd"), QStringLiteral("X:\\\\\\odd")},
        {QString(), QStringLiteral("%TV_EXPAND_TEST%\\out\\%TV_EXPAND_TEST%"),
         QStringLiteral("/srv/share\\out\\/srv/share")},
        {QString(), QStringLiteral("%TV_EXPAND_TEST%/reports"), QStringLiteral("/srv/share/reports")},
        {QString(), QStringLiteral("%TV_EXPAND_UNSET%/reports"), QStringLiteral("%TV_EXPAND_UNSET%/reports")},
        {QString(), QStringLiteral("/plain/%TV_EXPAND_TEST%"), QStringLiteral("/plain/%TV_EXPAND_TEST%")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        r.AppPath = c.appPath;
        EXPECT_EQ(core::ExpandPath(c.path), c.expected);
    }
    qunsetenv("TV_EXPAND_TEST");
}

TEST_F(SystemSettingsTest, AlternateApplicationFolder)
{
    const QString alternate = testsupport::scratchDir();
    writeFile(QStringLiteral("override.ini"), QStringLiteral("[DIRECTORIES]\nApplication=%1\n").arg(alternate).toUtf8());
    core::LoadOverrideIni();
    EXPECT_EQ(core::GetApplicationDirectory(), alternate + QLatin1Char('/'));
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    writeFile(QStringLiteral("override.ini"), "[DIRECTORIES]\nApplication=/no/such/folder\n");
    core::LoadOverrideIni();
    EXPECT_EQ(core::GetApplicationDirectory(), programDir + QLatin1Char('/'));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The alternate appllication directory you have specified "
                                                         "does not exist, the default will be used")});
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Warning);
}

TEST_F(SystemSettingsTest, HelpFilesAreCopiedToTheDocumentsFolder)
{
    // A home of its own, so that the user's real documents stay untouched.
    const QByteArray home = qgetenv("HOME");
    const QByteArray xdgConfig = qgetenv("XDG_CONFIG_HOME");
    const QString scratchHome = testsupport::scratchDir();
    qputenv("HOME", scratchHome.toUtf8());
    qputenv("XDG_CONFIG_HOME", (scratchHome + QStringLiteral("/.config")).toUtf8());
    struct Restore {
        QByteArray home, config;
        ~Restore()
        {
            qputenv("HOME", home);
            if (config.isEmpty())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", config);
        }
    } restore{home, xdgConfig};

    const QString documents = core::GetMyDocumentsFolder();
    ASSERT_TRUE(documents.startsWith(scratchHome)) << documents.toStdString();
    core::run().AppPath = programDir + QLatin1Char('/');
    const QString name = QStringLiteral("Tarvane_Reference_Help.chm");
    const QString program = programDir + QLatin1Char('/') + name;
    const QString local = documents + QStringLiteral("Tarvane/") + name;

    writeFile(name, "first");
    EXPECT_EQ(core::GetLocalHelpFilePath(name, false), program);
    core::RefreshLocalHelpFiles();
    EXPECT_EQ(core::GetLocalHelpFilePath(name, false), local);
    QFile copy(local);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("first"));
    copy.close();
    // Only the help files the program folder holds are copied.
    EXPECT_FALSE(QFile::exists(documents + QStringLiteral("Tarvane/Tarvane_FAQ_Help.chm")));

    // A newer file in the program folder replaces the local copy.
    writeFile(name, "second");
    QFile programFile(program);
    ASSERT_TRUE(programFile.open(QIODevice::ReadWrite));
    programFile.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime);
    programFile.close();
    EXPECT_EQ(core::GetLocalHelpFilePath(name, true), local);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("second"));
    EXPECT_EQ(core::HelpFileNames().size(), 9);
    EXPECT_TRUE(core::GetTempDirectory().endsWith(QLatin1Char('/')));
}

// --- program information and the cipher

TEST_F(SystemSettingsTest, ProgramInformation)
{
    useProgramCipher();
    const QString version = core::GetProgramVersionPart(0) + QLatin1Char('.') + core::GetProgramVersionPart(1)
                            + QLatin1Char('.') + core::GetProgramVersionPart(2) + QLatin1Char('.')
                            + core::GetProgramVersionPart(3);
    EXPECT_EQ(core::GetFileVersionText(QString()), version);
    EXPECT_EQ(core::GetFileVersionText(executable()), version);
    EXPECT_EQ(core::GetFileVersionText(QStringLiteral("/bin/sh")), QString());
    EXPECT_EQ(core::GetProgramVersionPart(4), QString());

    QStringList names{QStringLiteral("ProductName"), QStringLiteral("FileVersion"), QStringLiteral("Nothing")};
    quint32 ms = 0, ls = 0;
    EXPECT_TRUE(core::GetFileVersionStrings(QString(), names, ms, ls));
    EXPECT_EQ(names, (QStringList{QStringLiteral("ProductName=Tarvane"), QStringLiteral("FileVersion=") + version,
                                  QStringLiteral("Nothing=")}));
    EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 0xffff).arg(ls >> 16).arg(ls & 0xffff), version);
    EXPECT_FALSE(core::GetFileVersionStrings(QStringLiteral("/bin/sh"), names, ms, ls));

    EXPECT_EQ(core::SystemInfoValue(QStringLiteral("buildnumber")),
              QStringLiteral("buildnumber=") + core::GetProgramVersionPart(3));
    EXPECT_EQ(core::SystemInfoValue(QStringLiteral("MajorVersion=")),
              QStringLiteral("MajorVersion=") + core::GetProgramVersionPart(0));
    EXPECT_EQ(core::SystemInfoValue(QStringLiteral("ReportTitle=Daily")), QStringLiteral("ReportTitle=Daily"));
    const QString enciphered = core::SystemInfoValue(QStringLiteral("Encrypt=secret"));
    ASSERT_TRUE(enciphered.startsWith(QStringLiteral("Encrypt=")));
    EXPECT_TRUE(crypto::isEnciphered(enciphered.mid(8)));
    // Without a company nothing is deciphered.
    EXPECT_EQ(core::SystemInfoValue(QStringLiteral("decrypt=") + enciphered.mid(8)), QStringLiteral("decrypt="));
}

TEST_F(SystemSettingsTest, ReportsDecipherOnlyTheCompanyName)
{
    useProgramCipher();
    const QString company = testsupport::freshCompanyDatabase();
    insertCompanyRow(company, core::EncryptString(QStringLiteral("Acme Ltd"), 0));
    connect(company);
    const QString storedName = core::ReadStoredCompanyName();
    ASSERT_TRUE(crypto::isEnciphered(storedName));
    // Enciphered as a point-of-sale password is stored.
    const QString storedPassword = core::EncryptString(QStringLiteral("1234"), 0);

    EXPECT_EQ(core::SystemInfoValue(QStringLiteral("Decrypt=") + storedName), QStringLiteral("Decrypt=Acme Ltd"));
    EXPECT_EQ(core::SystemInfoValue(QStringLiteral("Decrypt=") + storedPassword), QStringLiteral("Decrypt="));
    EXPECT_EQ(core::SystemInfoValue(QStringLiteral("Decrypt=garbage")), QStringLiteral("Decrypt="));
    EXPECT_EQ(core::SystemInfoValue(QStringLiteral("MajorVersion")),
              QStringLiteral("MajorVersion=") + core::GetProgramVersionPart(0));
    const QString enciphered = core::SystemInfoValue(QStringLiteral("Encrypt=x"));
    EXPECT_EQ(core::DecryptString(enciphered.mid(8), 0), QStringLiteral("x"));
}

TEST_F(SystemSettingsTest, CipherOfTheProgram)
{
    // Taken away, nothing is enciphered at all.
    EXPECT_THROW(core::EncryptString(QStringLiteral("pw"), 0), core::CipherUnavailable);
    EXPECT_THROW(core::DecryptString(QStringLiteral("pw"), 0), core::CipherUnavailable);

    useProgramCipher();
    ASSERT_TRUE(core::cipherAvailable());
    for (int key : {0, 1}) {
        const QString stored = core::EncryptString(QStringLiteral("Secret ünd Co"), key);
        EXPECT_TRUE(crypto::isEnciphered(stored));
        EXPECT_EQ(core::DecryptString(stored, key), QStringLiteral("Secret ünd Co"));
        EXPECT_THROW(core::DecryptString(stored, 1 - key), crypto::CipherError);
    }
    // Its key is a setting of this installation.
    EXPECT_FALSE(settings::readString(settings::Hive::LocalMachine, crypto::cipherKeySetting()).isEmpty());

    // A value that is not the cipher's is refused with a clear error; the
    // run goes on.
    for (const QString &bad : {QStringLiteral("Demo Trading Ltd"), QStringLiteral("TVC1:AAAA")}) {
        SCOPED_TRACE(bad.toStdString());
        try {
            core::DecryptString(bad, 0);
            ADD_FAILURE() << "deciphered";
        } catch (const crypto::CipherError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("The stored value cannot be deciphered"));
        }
    }
    EXPECT_FALSE(core::run().TerminateFlag);
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // Tests and tools may still put their own in its place.
    core::setCipher(coretest::testCipher);
    EXPECT_EQ(core::EncryptString(QStringLiteral("x"), 0), coretest::testCipher(QStringLiteral("x"), 0, false));
}

TEST_F(SystemSettingsTest, CipherThatCannotWorkStopsTheRun)
{
    useProgramCipher();
    const QString stored = core::EncryptString(QStringLiteral("pw"), 0);
    // The key setting damaged by hand: nothing can be enciphered or read.
    settings::writeValue(settings::Hive::LocalMachine, crypto::cipherKeySetting(), QStringLiteral("c2hvcnQ="));
    const std::function<void()> calls[] = {[] { core::EncryptString(QStringLiteral("pw"), 0); },
                                           [&] { core::DecryptString(stored, 0); }};
    for (const auto &call : calls) {
        core::run().TerminateFlag = false;
        ui::clearShownMessages();
        try {
            call();
            ADD_FAILURE() << "answered without a key";
        } catch (const crypto::CipherError &e) {
            EXPECT_EQ(e.reason(), crypto::CipherError::Reason::Unavailable);
        }
        EXPECT_TRUE(core::run().TerminateFlag);
        ASSERT_EQ(ui::shownMessages().size(), 1);
        EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("The cipher key of this installation is not valid"));
        EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
    }
}

TEST(SmallCoders, ScrambleAndBase64)
{
    const QString texts[] = {QString(), QStringLiteral("pin 1234"), QStringLiteral("Ünïcødé €")};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString scrambled = core::ScrambleString(text, 0x1F2E);
        if (text.size() > 1) {
            EXPECT_NE(scrambled, text);
            EXPECT_NE(scrambled, core::ScrambleString(text, 0x1F2F));
        }
        EXPECT_EQ(core::UnscrambleString(scrambled, 0x1F2E), text);
        EXPECT_EQ(core::Base64DecodeUtf8Text(core::Base64EncodeUtf8Text(text)), text);
    }
    EXPECT_EQ(core::Base64EncodeUtf8Text(QStringLiteral("é")), QStringLiteral("w6k="));
    // The ASCII pair: what ASCII cannot write travels as "?", both ways.
    EXPECT_EQ(core::Base64EncodeText(QStringLiteral("café")), QStringLiteral("Y2FmPw=="));
    EXPECT_EQ(core::Base64DecodeText(QStringLiteral("Y2Fmw6k=")), QStringLiteral("caf??"));
    for (const QString &broken : {QStringLiteral("@@@@"), QStringLiteral("ab!c")}) {
        EXPECT_THROW(core::Base64DecodeText(broken), std::runtime_error) << broken.toStdString();
        EXPECT_THROW(core::Base64DecodeUtf8Text(broken), std::runtime_error) << broken.toStdString();
    }
}

} // namespace
