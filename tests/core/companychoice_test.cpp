// The choice of the company database: its order of sources, the company
// list, the connection-string routines and the "Set Default Database Path"
// dialog.
#include "coretest.h"

#include "core/companychoice.h"
#include "core/frmdbpath.h"
#include "core/frmmain.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

using coretest::CoreTest;

struct CompanyRow {
    QString name;
    QString computer;
    QString path;
    QVariant colour;
};

class CompanyChoiceTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        core::run().AppPath = programDir + QLatin1Char('/');
        // The module's own company list and workstation defaults, not yet
        // connected.
        core::setDmModule(new core::TdmModule);
    }

    void writeCompanyList(const QList<CompanyRow> &rows) const
    {
        db::MemTable t;
        t.addField(QStringLiteral("CompanyName"), db::FieldType::VarChar, 50);
        t.addField(QStringLiteral("CompanyColour"), db::FieldType::Integer);
        t.addField(QStringLiteral("ComputerName"), db::FieldType::VarChar, 50);
        t.addField(QStringLiteral("DatabasePath"), db::FieldType::VarChar, 255);
        t.open();
        for (const CompanyRow &row : rows) {
            t.append();
            t.fieldByName(QStringLiteral("CompanyName")).setValue(row.name);
            t.fieldByName(QStringLiteral("CompanyColour")).setValue(row.colour);
            t.fieldByName(QStringLiteral("ComputerName")).setValue(row.computer);
            t.fieldByName(QStringLiteral("DatabasePath")).setValue(row.path);
            t.post();
        }
        t.saveToFile(QDir(programDir).filePath(QStringLiteral("multico.dat")));
    }

    void writeCompDefaults(bool singleUser) const
    {
        db::MemTable t;
        t.addField(QStringLiteral("SingleUser"), db::FieldType::Boolean);
        t.addField(QStringLiteral("UseAlternate"), db::FieldType::Boolean);
        t.addField(QStringLiteral("DBUser"), db::FieldType::VarChar, 50);
        t.addField(QStringLiteral("DBPass"), db::FieldType::VarChar, 100);
        t.open();
        t.append();
        t.fieldByName(QStringLiteral("SingleUser")).setValue(singleUser);
        t.fieldByName(QStringLiteral("UseAlternate")).setValue(false);
        t.post();
        t.saveToFile(QDir(programDir).filePath(QStringLiteral("compdef.dat")));
    }

    void writeBranches() const
    {
        writeCompanyList({{QStringLiteral("Branch2"), QStringLiteral("SRV01"), QStringLiteral("/data/b2.fdb"), 255},
                          {QStringLiteral("Main"), QString(), QStringLiteral("/data/main.fdb"), QVariant()}});
    }

    void TearDown() override
    {
        // The timers of this test must not reach into the next one's
        // dialogs.
        modalTimers.reset();
        CoreTest::TearDown();
    }
};

// --- the order of the sources

TEST_F(CompanyChoiceTest, StartupCompanyFromTheCompanyList)
{
    struct Case {
        const char *name;
        QString parameter;
        bool singleUser;
        QString expected;
    };
    const Case cases[] = {
        {"client/server workstation", QStringLiteral("STARTUPID=branch2"), false, QStringLiteral("SRV01:/data/b2.fdb")},
        {"single-user workstation", QStringLiteral("STARTUPID=branch2"), true, QStringLiteral("/data/b2.fdb")},
        {"colon form", QStringLiteral("startupid:BRANCH2"), false, QStringLiteral("SRV01:/data/b2.fdb")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        core::RunState &r = core::run();
        r.CompanyID = QStringLiteral("Default");
        r.CompanyColour = -1;
        r.CommandLineParams = {QStringLiteral("NOALERTS"), c.parameter};
        writeBranches();
        writeCompDefaults(c.singleUser);
        // An empty override and a stored default: the start-up company wins.
        writeFile(QStringLiteral("override.ini"), "[DATABASE]\nDatabaseFile=  \n");
        core::LoadOverrideIni();
        core::SaveDefaultDatabasePath(QStringLiteral("/data/default.fdb"));

        EXPECT_EQ(core::GetDefaultDatabasePath(false), c.expected);
        EXPECT_EQ(r.CompanyID, QStringLiteral("Branch2"));
        EXPECT_EQ(r.CompanyColour, 255);
        EXPECT_FALSE(r.TerminateFlag);
        EXPECT_TRUE(ui::shownMessages().isEmpty());
    }
    // Told to skip it, the stored default is taken.
    core::run().CompanyID = QStringLiteral("Default");
    EXPECT_EQ(core::GetDefaultDatabasePath(true), QStringLiteral("/data/default.fdb"));
    EXPECT_EQ(core::run().CompanyID, QStringLiteral("Default"));
}

TEST_F(CompanyChoiceTest, StartupCompanyNotListedIsIgnored)
{
    core::SaveDefaultDatabasePath(QStringLiteral("/data/default.fdb"));
    core::run().CommandLineParams = {QStringLiteral("STARTUPID=Nowhere")};
    // Without a company list, then with one that lacks it.
    EXPECT_EQ(core::GetDefaultDatabasePath(false), QStringLiteral("/data/default.fdb"));
    writeBranches();
    EXPECT_EQ(core::GetDefaultDatabasePath(false), QStringLiteral("/data/default.fdb"));
    EXPECT_EQ(core::run().CompanyID, QString());
    EXPECT_EQ(core::run().CompanyColour, -1);
    EXPECT_FALSE(core::run().TerminateFlag);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(CompanyChoiceTest, FreshMachineMakesTheStoreAndAsks)
{
    // Nothing was ever written: neither the folder nor the file exists.
    ASSERT_FALSE(QFileInfo::exists(QFileInfo(settings::hiveFile(settings::Hive::LocalMachine)).absolutePath()));
    whenModal([](QWidget *w) {
        auto *form = qobject_cast<core::TfrmDBPath *>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Set Default Database Path"));
        form->edtFilename->setText(QStringLiteral("/data/first.fdb"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(core::GetDefaultDatabasePath(false), QStringLiteral("/data/first.fdb"));
    EXPECT_EQ(core::ReadDefaultDatabaseSetting(), QStringLiteral("/data/first.fdb"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please restart Tarvane")});
}

TEST_F(CompanyChoiceTest, StoreThatCannotBeMadeSaysWhereAndWhy)
{
    // The settings folder would have to be made inside a plain file.
    writeFile(QStringLiteral("blocker"), "not a folder");
    const QString hive = programDir + QStringLiteral("/blocker/settings/tarvane-machine.ini");
    settings::setHiveFile(settings::Hive::LocalMachine, hive);
    bool dialogShown = false;
    whenModal([&](QWidget *w) { dialogShown = qobject_cast<core::TfrmDBPath *>(w) != nullptr; });
    EXPECT_EQ(core::GetDefaultDatabasePath(false), QString());
    QTest::qWait(100);
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(core::run().TerminateFlag);
    ASSERT_EQ(ui::shownMessages().size(), 1);
    const QString text = ui::shownMessages().first().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Error attempting to store default database information to registry")));
    EXPECT_TRUE(text.contains(QFileInfo(hive).absolutePath())) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("is not a folder"))) << text.toStdString();
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
}

TEST_F(CompanyChoiceTest, DialogAnswerIsStoredAndTheStartStops)
{
    // The key exists but holds no database.
    core::SaveDefaultDatabasePath(QString());
    whenModal([](QWidget *w) {
        auto *form = qobject_cast<core::TfrmDBPath *>(w);
        ASSERT_NE(form, nullptr);
        QTest::keyClicks(form->edtFilename, QStringLiteral("/data/first.fdb"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(core::GetDefaultDatabasePath(false), QStringLiteral("/data/first.fdb"));
    EXPECT_EQ(core::ReadDefaultDatabaseSetting(), QStringLiteral("/data/first.fdb"));
    EXPECT_TRUE(core::run().TerminateFlag);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please restart Tarvane")});
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Information);
}

TEST_F(CompanyChoiceTest, DialogAnswerWithTheMainWindowUpIsUsedAtOnce)
{
    core::SaveDefaultDatabasePath(QString());
    core::TfrmMain main;
    whenModal([](QWidget *w) {
        auto *form = qobject_cast<core::TfrmDBPath *>(w);
        ASSERT_NE(form, nullptr);
        form->edtFilename->setText(QStringLiteral("/data/other.fdb"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(core::GetDefaultDatabasePath(true), QStringLiteral("/data/other.fdb"));
    EXPECT_FALSE(core::run().TerminateFlag);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(CompanyChoiceTest, DialogCancelledStopsQuietly)
{
    core::SaveDefaultDatabasePath(QString());
    whenModal([](QWidget *w) {
        auto *form = qobject_cast<core::TfrmDBPath *>(w);
        ASSERT_NE(form, nullptr);
        form->edtFilename->setText(QStringLiteral("/data/not-taken.fdb"));
        QTest::mouseClick(form->btnCancel, Qt::LeftButton);
    });
    EXPECT_EQ(core::GetDefaultDatabasePath(false), QString());
    EXPECT_TRUE(core::run().TerminateFlag);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_EQ(core::ReadDefaultDatabaseSetting(), QString());
}

TEST_F(CompanyChoiceTest, DialogAfterTheStopRequestIsNotShown)
{
    core::RequestTerminate();
    QString chosen = QStringLiteral("unchanged");
    EXPECT_FALSE(core::ShowDBPath(chosen));
    EXPECT_EQ(chosen, QStringLiteral("unchanged"));
}

// --- the command line

TEST(StartupCompanyID, ReadFromTheFirstTenParameters)
{
    struct Case {
        QStringList parameters;
        QString expected;
    };
    const Case cases[] = {
        {{QStringLiteral("STARTUPID=branch2")}, QStringLiteral("BRANCH2")},
        {{QStringLiteral("NOALERTS"), QStringLiteral("startupid:Main")}, QStringLiteral("MAIN")},
        // The ":" form is tested first.
        {{QStringLiteral("STARTUPID:a=b")}, QStringLiteral("A=B")},
        {{QStringLiteral("STARTUPID=")}, QString()},
        // The parameters stop at the first empty one, and at the tenth.
        {{QString(), QStringLiteral("STARTUPID=X")}, QString()},
        {QStringList(10, QStringLiteral("p")) << QStringLiteral("STARTUPID=X"), QString()},
        {{QStringLiteral("NOALERTS")}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parameters.join(QLatin1Char(' ')).toStdString());
        core::resetRun();
        core::run().CommandLineParams = c.parameters;
        EXPECT_EQ(core::GetStartupCompanyID(), c.expected);
    }
    core::resetRun();
}

// --- connection strings

TEST(ConnectionStrings, LocalAndServerForms)
{
    struct Case {
        QString text;
        bool remote;
        QString stripped;
    };
    const Case cases[] = {
        {QStringLiteral("/data/x.fdb"), false, QStringLiteral("/data/x.fdb")},
        {QStringLiteral("/data/odd:name.fdb"), false, QStringLiteral("/data/odd:name.fdb")},
        // No drive letters here: a one-letter host is a host.
        {QStringLiteral("C:/data/x.fdb"), true, QStringLiteral("/data/x.fdb")},
        {QStringLiteral("SRV01:/data/x.fdb"), true, QStringLiteral("/data/x.fdb")},
        {QStringLiteral("SRV01/3051:/data/x.fdb"), true, QStringLiteral("/data/x.fdb")},
        {QStringLiteral("SRV01/3051:D:\\Data\\X.FDB"), true, QStringLiteral("D:\\Data\\X.FDB")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(core::IsRemoteDatabasePath(c.text), c.remote);
        EXPECT_EQ(core::StripDatabaseHost(c.text), c.stripped);
        // Nothing is rewritten for this computer here, not even a server
        // string naming it.
        EXPECT_EQ(core::LocalizeDatabasePath(c.text), c.text);
    }
    const QString self = core::GetWorkstationName() + QStringLiteral("/3051:/data/x.fdb");
    EXPECT_EQ(core::LocalizeDatabasePath(self), self);

    EXPECT_EQ(core::BuildServerPrefix(QStringLiteral("SRV01"), QStringLiteral("3051")), QStringLiteral("SRV01/3051:"));
    EXPECT_EQ(core::BuildServerPrefix(QStringLiteral("SRV01"), QStringLiteral(" ")), QStringLiteral("SRV01:"));
    EXPECT_EQ(core::BuildServerPrefix(QString(), QString()), QString());
}

TEST_F(CompanyChoiceTest, ClientServerInstallationFromTheStoredDefault)
{
    core::RunState &r = core::run();
    r.DatabasePath = QStringLiteral("/data/local.fdb");
    EXPECT_FALSE(core::IsClientServerInstallation());
    // Without the workstation defaults the stored default tells, and the
    // run's own database stays as it is.
    core::SaveDefaultDatabasePath(QStringLiteral("SRV01:/data/shared.fdb"));
    EXPECT_TRUE(core::IsClientServerInstallation());
    EXPECT_EQ(r.DatabasePath, QStringLiteral("/data/local.fdb"));
    writeCompDefaults(true);
    EXPECT_FALSE(core::IsClientServerInstallation());
    EXPECT_FALSE(core::IsConnectedToServer());
}

// --- the company list

TEST_F(CompanyChoiceTest, CompanyListNamesAndLookups)
{
    EXPECT_EQ(core::GetCompanyNameList(), QStringList{QStringLiteral("Default")});
    EXPECT_FALSE(core::HasCompanyList());
    writeCompanyList({});
    EXPECT_FALSE(core::HasCompanyList());

    writeBranches();
    writeCompDefaults(false);
    EXPECT_EQ(core::GetCompanyNameList(),
              (QStringList{QStringLiteral("Default"), QStringLiteral("Branch2"), QStringLiteral("Main")}));
    EXPECT_TRUE(core::HasCompanyList());

    core::SaveDefaultDatabasePath(QStringLiteral("/data/default.fdb"));
    EXPECT_EQ(core::GetCompanyDatabasePath(QStringLiteral("DEFAULT")), QStringLiteral("/data/default.fdb"));
    EXPECT_EQ(core::GetCompanyDatabasePath(QStringLiteral("main")), QStringLiteral("/data/main.fdb"));
    EXPECT_EQ(core::run().CompanyID, QStringLiteral("Main"));
    EXPECT_EQ(core::run().CompanyColour, -1);
    EXPECT_EQ(core::GetCompanyDatabasePath(QStringLiteral("BRANCH2")), QStringLiteral("SRV01:/data/b2.fdb"));
    EXPECT_EQ(core::run().CompanyID, QStringLiteral("Branch2"));
    EXPECT_EQ(core::GetCompanyDatabasePath(QStringLiteral("Nowhere")), QString());
    EXPECT_EQ(core::run().CompanyID, QStringLiteral("Branch2"));

    writeCompDefaults(true);
    EXPECT_EQ(core::GetCompanyDatabasePath(QStringLiteral("BRANCH2")), QStringLiteral("/data/b2.fdb"));
}

// --- the dialog

TEST_F(CompanyChoiceTest, DialogCaptionsAndTheClientServerBox)
{
    core::TfrmDBPath form;
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Set Default Database Path"));
    EXPECT_EQ(form.lblInfo->text(),
              QStringLiteral("Registry information for your default database is missing or invalid, please select "
                             "your default database file now"));
    EXPECT_EQ(form.lblFilename->text(), QStringLiteral("Filename"));
    EXPECT_EQ(form.chbxClientServer->text(),
              QStringLiteral("This is a Terminal Server or Client/Server network installation"));
    EXPECT_EQ(form.lblComputerName->text(), QStringLiteral("Computer Name"));
    EXPECT_EQ(form.btnOK->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(form.btnOK->isDefault());
    EXPECT_EQ(form.btnCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(form.OpenDialog->nameFilters(),
              (QStringList{QStringLiteral("Firebird Database File (*.fdb)"), QStringLiteral("All Files (*.*)")}));
    EXPECT_FALSE(form.edtComputerName->isEnabled());
    EXPECT_FALSE(form.lblComputerName->isEnabled());
    EXPECT_FALSE(form.lblWarn1->isVisible());
    EXPECT_FALSE(form.lblWarn2->isVisible());

    form.edtFilename->setText(QStringLiteral("/data/x.fdb"));
    EXPECT_EQ(form.ConnectionString(), QStringLiteral("/data/x.fdb"));

    QTest::mouseClick(form.chbxClientServer, Qt::LeftButton);
    ASSERT_TRUE(form.chbxClientServer->isChecked());
    EXPECT_TRUE(form.edtComputerName->isEnabled());
    EXPECT_TRUE(form.lblComputerName->isEnabled());
    EXPECT_EQ(form.edtComputerName->currentText(), core::GetWorkstationName());
    EXPECT_EQ(form.lblWarn1->text(), QStringLiteral("Make sure you are on the server when setting values"));
    EXPECT_EQ(form.lblWarn2->text(), QStringLiteral("This is the local file path, DO NOT use a mapped drive here"));
    EXPECT_TRUE(form.lblWarn1->isVisible());
    EXPECT_TRUE(form.lblWarn2->isVisible());
    EXPECT_EQ(form.ConnectionString(), core::GetWorkstationName() + QStringLiteral(":/data/x.fdb"));

    QTest::mouseClick(form.chbxClientServer, Qt::LeftButton);
    EXPECT_FALSE(form.edtComputerName->isEnabled());
    EXPECT_EQ(form.edtComputerName->currentText(), QString());
    EXPECT_FALSE(form.lblWarn1->isVisible());
    EXPECT_FALSE(form.lblWarn2->isVisible());
    EXPECT_EQ(form.ConnectionString(), QStringLiteral("/data/x.fdb"));
}

TEST_F(CompanyChoiceTest, ChosenFileMustBeShorterThan256Characters)
{
    // Real files, so the file dialog accepts them: one path of 255
    // characters and one of 256.
    const QString base = testsupport::scratchDir();
    const QString folder = base + QLatin1Char('/') + QString(120, QLatin1Char('d'));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto fileOfLength = [&](int length) {
        const QString path = folder + QLatin1Char('/') + QString(length - folder.size() - 5, QLatin1Char('f'))
                             + QStringLiteral(".fdb");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    };
    const QString fits = fileOfLength(255);
    const QString tooLong = fileOfLength(256);
    ASSERT_EQ(fits.size(), 255);
    ASSERT_EQ(tooLong.size(), 256);

    core::TfrmDBPath form;
    form.show();
    auto choose = [&](const QString &path) {
        // Once the dialog is up (a loaded machine may take a while), the
        // path is typed into its file name box, as a user may.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&form, &poll, path] {
            if (!form.OpenDialog->isVisible())
                return;
            poll.stop();
            auto *name = form.OpenDialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(path);
            // Closed as OK without the dialog's own check of the typed
            // name, which waits for its folder model to load and so
            // depends on how busy the machine is.
            static_cast<QDialog *>(form.OpenDialog)->done(QDialog::Accepted);
        });
        poll.start();
        QTest::mouseClick(form.edtFilenameButton, Qt::LeftButton);
    };

    choose(fits);
    EXPECT_EQ(form.edtFilename->text(), fits);
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    // The dialog remembers its last choice and may put it back into its
    // name box while it reloads the folder, so the too-long name is handed
    // over as the dialog would hand it.
    form.FileNameChosen(tooLong);
    EXPECT_EQ(form.edtFilename->text(), fits);
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text,
              QStringLiteral("The database path is too long, please move the file to another directory"));
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
}

} // namespace
