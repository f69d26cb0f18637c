// A new company database: the checks of "OK" before any work, a full copy
// with its report layouts, a new database filled from the seed files the
// build makes, a data template that runs only as its publisher signed it,
// and a seeding that fails leaving the company file as it was.
#include "setuptest.h"

#include "core/companychoice.h"
#include "core/dbversion.h"
#include "core/newcompany.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/os/shell.h"
#include "platform/settings/settings.h"
#include "setup/companies/frmcopydatabase.h"
#include "setup/companies/frmmulticomp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <sodium.h>

namespace {

class CopyDatabaseTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        core::run().ReportsPath = programDir + QStringLiteral("/Reports/");
        target = programDir + QStringLiteral("/companies");
        os::setInternetCheck([] { return true; });
        // A temporary folder of this case's own: the cases of this
        // executable run side by side, and a backup another one has not yet
        // removed is none of this case's leaving.
        savedTmpDir = qgetenv("TMPDIR");
        QDir().mkpath(programDir + QStringLiteral("/tmp"));
        qputenv("TMPDIR", (programDir + QStringLiteral("/tmp")).toLocal8Bit());
    }
    void TearDown() override
    {
        if (savedTmpDir.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmpDir);
        os::setInternetCheck({});
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            server.waitForFinished(5000);
        }
        SetupTest::TearDown();
    }

    // The seed files the build put beside the test programs.
    void installSeedFiles(bool reportData = true, bool baseData = true) const
    {
        const QString built = QCoreApplication::applicationDirPath() + QLatin1Char('/');
        if (baseData) {
            ASSERT_TRUE(QFile::copy(built + QStringLiteral("BaseData.sql"), core::run().AppPath + QStringLiteral("BaseData.sql")));
        }
        if (reportData) {
            ASSERT_TRUE(QFile::copy(built + QStringLiteral("ReportData.dat"), core::run().AppPath + QStringLiteral("ReportData.dat")));
        }
    }

    static void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    static QVariant valueIn(const QString &path, const QString &sql)
    {
        db::Database d;
        d.setDatabaseName(path);
        d.open();
        db::Transaction t(&d, db::TransactionParams::read());
        const QVariant v = db::selectValue(d, sql, {}, &t);
        t.commit();
        d.close();
        return v;
    }

    static QStringList companyFile()
    {
        db::MemTable t;
        if (!core::LoadCompanyList(t))
            return {QStringLiteral("<no file>")};
        QStringList rows;
        for (t.first(); !t.eof(); t.next())
            rows << t.fieldByName(QStringLiteral("CompanyName")).asString() + QLatin1Char('=')
                        + t.fieldByName(QStringLiteral("DatabasePath")).asString();
        return rows;
    }

    QByteArray savedTmpDir;

    // Backups left anywhere this run could have put one.
    QStringList leftBackups() const
    {
        QStringList found;
        for (const QString &root : {QDir::tempPath(), target}) {
            QDirIterator it(root, {QStringLiteral("tempdb*.fbk")}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                found << it.next();
        }
        return found;
    }

    // Fills the screen and presses OK; the screen closes a second after
    // a company was made.
    void pressOK(setup::TfrmCopyDatabase &form, bool create, const QString &id, const QString &file)
    {
        (create ? form.rbCreateNew : form.rbCopy)->click();
        typeInto(form.edtCompanyID, id);
        typeInto(form.edtDatabaseFile, file);
        ui::clearShownMessages();
        QTest::mouseClick(form.btnOK, Qt::LeftButton);
    }

    void startTemplateSite()
    {
        quint16 port = 0;
        {
            QTcpServer probe;
            ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        server.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port), QStringLiteral("--bind"),
                      QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), programDir + QStringLiteral("/www")});
        ASSERT_TRUE(server.waitForStarted());
        bool listening = false;
        for (int i = 0; i < 100 && !listening; ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            listening = socket.waitForConnected(100);
            if (!listening)
                QTest::qWait(50);
        }
        ASSERT_TRUE(listening);
        settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MakerWebAddress"),
                             QStringLiteral("http://127.0.0.1:%1").arg(port));
    }

    void makeSiteFile(const QString &name, const QByteArray &content) const
    {
        const QString path = programDir + QStringLiteral("/www/") + name;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    QString target;
    QProcess server;
};

TEST_F(CopyDatabaseTest, TheStatementFileRulesMakeWholeStatements)
{
    const QStringList lines = {
        "insert into A values (1);",
        "insert into A",
        "  values (2);",
        "SET TERM ^ ;",
        "create procedure P as",
        "begin",
        "  insert into A values (3);",
        "end^",
        "SET TERM ; ^",
        "insert into A values (4);",
    };
    EXPECT_EQ(core::SplitSeedStatements(lines),
              (QStringList{"insert into A values (1)", "insert into A\n  values (2)",
                           "create procedure P as\nbegin\n  insert into A values (3);\nend", "insert into A values (4)"}));
    // A line of only the terminator ends the statement and is no part of it.
    EXPECT_EQ(core::SplitSeedStatements({"SET TERM ^ ;", "create procedure Q as begin end", "^"}),
              QStringList{"create procedure Q as begin end"});

    const struct {
        const char *id, *file, *refusal;
    } cases[] = {
        {"", "/data/x.fdb", "Please enter a Compnay ID"},
        {"a b", "/data/x.fdb", "Please remove any spaces from the Compnay ID"},
        {"NEW", "", "Please enter a Database Filename"},
        {"NEW", "x.fdb", "Please include a path for the Database Filename"},
        {"NEW", "/data/x", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(setup::CopyDatabaseInputRefusal(QLatin1String(c.id), QLatin1String(c.file)), QLatin1String(c.refusal))
            << c.id << " " << c.file;
}

TEST_F(CopyDatabaseTest, CopyNeedsTheReportDataAndCopiesTheDatabaseAndItsLayouts)
{
    exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CODEDESCRIPTION) values ('NZD', 'Kiwi')"));
    // Saved, so queued for the word index of the company copied.
    exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION) values ('CP-1', 'Copied widget')"));
    ASSERT_GT(committed(QStringLiteral("select count(*) from ITEMMASTER_SEARCHQUEUE")).toInt(), 0);
    QDir().mkpath(core::run().ReportsPath + QStringLiteral("Default"));
    QFile layout(core::run().ReportsPath + QStringLiteral("Default/Invoice.fr3"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write("<report/>");
    layout.close();

    // The screen closes itself once the company is made.
    QPointer<setup::TfrmCopyDatabase> screen = new setup::TfrmCopyDatabase;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    setup::TfrmCopyDatabase &form = *screen;
    ASSERT_TRUE(activate(&form));
    // A blank inside the ID: refused before anything is touched.
    pressOK(form, false, QStringLiteral("a b"), target + QStringLiteral("/x"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please remove any spaces from the Compnay ID")});
    pressOK(form, false, QStringLiteral("NEWCO"), target + QStringLiteral("/x"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Cannot find Report Data File, Company cannot be created at this time")});
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_EQ(companyFile(), QStringList{QStringLiteral("<no file>")});

    installSeedFiles(true, false);
    // The folder is made when the user agrees (the default answer).
    pressOK(form, false, QStringLiteral("NEWCO"), target + QStringLiteral("/x"));
    EXPECT_EQ(messageTexts().value(0), QStringLiteral("The directory specified does not exist, do you wish to create it?"));
    const QString made = target + QStringLiteral("/x.fdb");
    ASSERT_EQ(companyFile(), QStringList{QStringLiteral("NEWCO=") + made}) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valueIn(made, QStringLiteral("select CODEDESCRIPTION from CURRENCYCODES where CURRENCYCODE='NZD'")).toString(),
              QStringLiteral("Kiwi"));
    // The copy's word index is made from its rows: nothing left queued.
    EXPECT_EQ(valueIn(made, QStringLiteral("select count(*) from ITEMMASTER_SEARCHQUEUE")).toInt(), 0);
    EXPECT_EQ(valueIn(made, QStringLiteral("select count(*) from ITEMMASTER_SEARCHWORDS where FRAG = 'WID'")).toInt(), 1);
    EXPECT_TRUE(QFileInfo::exists(core::run().ReportsPath + QStringLiteral("NEWCO/Invoice.fr3")));
    EXPECT_EQ(leftBackups(), QStringList());
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen.isNull(); }, 5000));
}

TEST_F(CopyDatabaseTest, CreateNewFillsANewDatabaseFromTheSeedFiles)
{
    installSeedFiles();
    exec(QStringLiteral("update SYSTEMMASTER set COMPANYNAME='stored-name'"));
    // A company of another structure and version than the program's: the
    // new one takes nothing of it.
    exec(QStringLiteral("create table STALEONLY (X integer)"));
    exec(QStringLiteral("update DATABASEINFO set DBVERSION = 100"));
    setup::TfrmCopyDatabase form;
    ASSERT_TRUE(activate(&form));
    QDir().mkpath(target);
    pressOK(form, true, QStringLiteral("FRESH"), target + QStringLiteral("/fresh.fdb"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString made = target + QStringLiteral("/fresh.fdb");
    ASSERT_EQ(companyFile(), QStringList{QStringLiteral("FRESH=") + made});
    // Every rule row that a database made from the schema has.
    for (const char *table : {"DATABASEINFO", "GENERALRULES", "ITEMRULES", "PRICINGRULES", "CRMRULES", "SALESRULES",
                              "PURCHASERULES", "JOBRULES", "POSRULES", "SERVICERULES", "CUSTOMSCRIPTPREFERENCES"})
        EXPECT_EQ(valueIn(made, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(),
                  committed(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt())
            << table;
    // No rows of the company it was made from, its own administrator, and
    // the stored company name.
    EXPECT_EQ(valueIn(made, QStringLiteral("select count(*) from USERMASTER")).toInt(), 1);
    EXPECT_EQ(valueIn(made, QStringLiteral("select DBVERSION from DATABASEINFO")).toInt(), core::kProgramDatabaseVersion);
    EXPECT_EQ(valueIn(made, QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'STALEONLY'"))
                  .toInt(),
              0);
    EXPECT_EQ(valueIn(made, QStringLiteral("select COMPANYNAME from SYSTEMMASTER")).toString(), QStringLiteral("stored-name"));
    // The standard documents of "ReportData.dat", each with its own key.
    EXPECT_EQ(valueIn(made, QStringLiteral("select count(distinct SYSUNIQUEID) from OUTPUTMASTER where OUTPUTLEVEL = "
                                           "'System' and OUTPUTNAME in ('Sales Quote', 'Sales Order', 'Delivery Document', "
                                           "'Pick List', 'Shipping Labels', 'Sales Quote Change Log', 'Invoice', "
                                           "'Statement', 'Purchase Order')"))
                  .toInt(),
              9);
    EXPECT_EQ(leftBackups(), QStringList());
}

// Whatever the build put beside the program, "Create New" without a
// template makes a company of the seed rows alone, and every file of the
// program folder is left as it was.
TEST_F(CopyDatabaseTest, CreateNewWithoutATemplateStartsEmpty)
{
    const QString built = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    EXPECT_FALSE(QFile::exists(built + QStringLiteral("DataTemplate.sql"))) << "the build ships no data template";
    installSeedFiles();
    // A file of that name that this creation did not write is not its own.
    {
        QFile stray(core::run().AppPath + QStringLiteral("DataTemplate.sql"));
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
        stray.write("INSERT INTO ITEMMASTER (ITEMCODE, SYSUNIQUEID) VALUES ('DEMO1', 1);\n");
    }
    const auto folderState = [] {
        QStringList state;
        // The files the program came with (the company list is its own to
        // write).
        for (const char *name : {"BaseData.sql", "ReportData.dat", "DataTemplate.sql"}) {
            QFile file(core::run().AppPath + QLatin1String(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
            state << QLatin1String(name) + QLatin1Char('=')
                         + QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
        }
        return state;
    };
    const QStringList before = folderState();

    setup::TfrmCopyDatabase form;
    ASSERT_TRUE(activate(&form));
    QDir().mkpath(target);
    pressOK(form, true, QStringLiteral("EMPTY"), target + QStringLiteral("/empty.fdb"));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString made = target + QStringLiteral("/empty.fdb");
    for (const char *table : {"ITEMMASTER", "CUSTOMERMASTER", "SUPPLIERMASTER", "SALESHEADER"})
        EXPECT_EQ(valueIn(made, QStringLiteral("select count(*) from %1").arg(QLatin1String(table))).toInt(), 0) << table;
    // The codes and rules a firm needs, as every new company has them.
    const int lookupFields = valueIn(made, QStringLiteral("select count(*) from SYSTEMLOOKUPFIELDS")).toInt();
    EXPECT_GT(lookupFields, 0);
    EXPECT_EQ(lookupFields, committed(QStringLiteral("select count(*) from SYSTEMLOOKUPFIELDS")).toInt());
    EXPECT_EQ(valueIn(made, QStringLiteral("select count(*) from SALESRULES")).toInt(), 1);
    EXPECT_EQ(folderState(), before);
}

TEST_F(CopyDatabaseTest, AFailedSeedingRecordsNothingAndDropsTheNewFile)
{
    installSeedFiles(true, false);
    QFile base(core::run().AppPath + QStringLiteral("BaseData.sql"));
    ASSERT_TRUE(base.open(QIODevice::WriteOnly));
    base.write("insert into NOSUCHTABLE values (1);\n/*COMPANYDATA*/\n");
    base.close();
    setup::TfrmCopyDatabase form;
    ASSERT_TRUE(activate(&form));
    QDir().mkpath(target);
    pressOK(form, true, QStringLiteral("BROKEN"), target + QStringLiteral("/broken.fdb"));
    // On an empty file nothing after the failed statement has its table
    // either: the statement's error, then one for the outputs and one for
    // the settings row, not one per output record.
    ASSERT_EQ(messageTexts().size(), 3) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messageTexts().at(0).contains(QLatin1String("NOSUCHTABLE"))) << messageTexts().at(0).toStdString();
    EXPECT_TRUE(messageTexts().at(1).contains(QLatin1String("OUTPUTMASTER"))) << messageTexts().at(1).toStdString();
    EXPECT_TRUE(messageTexts().at(2).contains(QLatin1String("SYSTEMMASTER"))) << messageTexts().at(2).toStdString();
    EXPECT_EQ(companyFile(), QStringList{QStringLiteral("<no file>")});
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/broken.fdb")));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(CopyDatabaseTest, OnlyASignedTemplateRuns)
{
    if (!QFileInfo(QStringLiteral("/usr/bin/python3")).isExecutable())
        GTEST_SKIP() << "python3 is needed for the local web server";
    ASSERT_GE(sodium_init(), 0);
    unsigned char pk[crypto_sign_PUBLICKEYBYTES], sk[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(pk, sk);
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\TemplatePublicKey"),
                         QString::fromLatin1(QByteArray(reinterpret_cast<char *>(pk), sizeof pk).toBase64()));
    const QByteArray page = "<HTML>\n<BODY>\nbegin\nend.\n</BODY>\n</HTML>\n";
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(page.constData()), page.size(), sk);
    makeSiteFile(QStringLiteral("DataTemplates/DataTemplates.htm"),
                 "<HTML>\n<BODY>\nRetail=/DataTemplates/Retail.htm\nTampered=/DataTemplates/Tampered.htm\n</BODY>\n</HTML>\n");
    makeSiteFile(QStringLiteral("DataTemplates/Retail.htm"), page);
    makeSiteFile(QStringLiteral("DataTemplates/Retail.htm.sig"), QByteArray(reinterpret_cast<char *>(sig), sizeof sig).toBase64());
    QByteArray tampered = page;
    tampered.replace("end.", "end;");
    makeSiteFile(QStringLiteral("DataTemplates/Tampered.htm"), tampered);
    makeSiteFile(QStringLiteral("DataTemplates/Tampered.htm.sig"), QByteArray(reinterpret_cast<char *>(sig), sizeof sig).toBase64());
    startTemplateSite();

    EXPECT_EQ(setup::FetchVerifiedTemplate(QStringLiteral("/DataTemplates/Retail.htm")), QString::fromLatin1(page));
    EXPECT_TRUE(setup::FetchVerifiedTemplate(QStringLiteral("/DataTemplates/Tampered.htm")).isEmpty());

    installSeedFiles();
    setup::TfrmCopyDatabase form;
    ASSERT_TRUE(activate(&form));
    form.rbCreateNew->click();
    form.chbxTemplate->click();
    ASSERT_EQ(form.cbxTemplate->count(), 2);
    form.cbxTemplate->setCurrentIndex(1);
    QDir().mkpath(target);
    pressOK(form, true, QStringLiteral("TPL"), target + QStringLiteral("/tpl.fdb"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The data template could not be verified, no company has been created")});
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("/tpl.fdb")));
    EXPECT_EQ(companyFile(), QStringList{QStringLiteral("<no file>")});
}

} // namespace
