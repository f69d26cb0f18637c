// The company file kept by "Multiple Companies" and the change of company
// through "Select Company": the checks of a new row in their order, the
// file written after every post and delete, the demonstration company kept,
// and the connection string the dialog answers on each kind of
// installation.
#include "setuptest.h"

#include "core/companychoice.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "setup/companies/frmmulticomp.h"
#include "setup/companies/frmselectcompany.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>

namespace {

// Runs the company list through its row check, its grid screen and its selection dialog, and
// compares the results with the file on disk and the run state. A test writes a starting file with
// writeCompanies before it opens a form, acts through the form's actions, and reads the file
// afresh with storedIDs. The path prompt and core::run() are shared beyond one test, so the prompt
// is put back in TearDown and the selection test sets the run values it starts from.
class CompaniesTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        savedPrompt = setup::companyDatabasePrompt();
    }
    void TearDown() override
    {
        // A test may leave a prompt here that holds references to its own locals, which are gone
        // once its body ends.
        setup::companyDatabasePrompt() = savedPrompt;
        SetupTest::TearDown();
    }

    // Writes the company file with these rows (ID, computer, path, colour).
    static void writeCompanies(const QList<std::tuple<QString, QString, QString, int>> &rows)
    {
        db::MemTable t;
        setup::DefineCompanyFileFields(t);
        t.open();
        for (const auto &[id, computer, path, colour] : rows) {
            t.append();
            t.fieldByName(QStringLiteral("CompanyName")).setValue(id);
            t.fieldByName(QStringLiteral("ComputerName")).setValue(computer);
            t.fieldByName(QStringLiteral("DatabasePath")).setValue(path);
            // A negative colour leaves the field unset, so a row without a colour can be written
            // too.
            if (colour >= 0)
                t.fieldByName(QStringLiteral("CompanyColour")).setValue(colour);
            t.post();
        }
        t.saveToFile(core::CompanyListFile());
    }

    // The company IDs of the file as stored.
    static QStringList storedIDs()
    {
        // Loads a table of its own, so rows that a form holds but has not written do not show. An
        // entry reads "ACME=/data/acme.fdb", and a file that cannot be loaded gives "<no file>",
        // distinct from an empty list.
        db::MemTable t;
        if (!core::LoadCompanyList(t))
            return {QStringLiteral("<no file>")};
        QStringList ids;
        for (t.first(); !t.eof(); t.next())
            ids << t.fieldByName(QStringLiteral("CompanyName")).asString() + QLatin1Char('=')
                       + t.fieldByName(QStringLiteral("DatabasePath")).asString();
        return ids;
    }

    // Stores the setting in the defaults table, so that it agrees with the flag the test hands to
    // LookupCompany.
    static void setSingleWorkStation(bool single)
    {
        core::TdmModule *dm = core::dmModule();
        dm->SingleWorkStation();
        dm->tblCompDefaults_->edit();
        dm->tblCompDefaults_->fieldByName(QStringLiteral("SingleUser")).setValue(single);
        dm->tblCompDefaults_->post();
    }

    setup::CompanyDatabasePrompt savedPrompt;
};

TEST_F(CompaniesTest, ARowIsCheckedInOrderAndTheFileIsWrittenAfterEachPost)
{
    const QStringList known{QStringLiteral("ACME")};
    // An empty refusal means the row is accepted. "acme" is refused against the known "ACME", so
    // case does not count, while the same ID with isNew false passes.
    const struct {
        const char *id, *path;
        bool isNew;
        const char *refusal;
    } cases[] = {
        // A blank inside is named before anything else, even a blank path.
        {"a b", "", true, "Company ID must not contain any spaces"},
        {"", "/data/x.fdb", true, "Please enter a Company ID"},
        {"acme", "/data/x.fdb", true, "Sorry - this Company ID already exists"},
        // The row being edited keeps its own ID.
        {"ACME", "/data/x.fdb", false, ""},
        {"NEW", "", true, "Please enter a database path"},
        {"NEW", "/data/x.fdb", true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(setup::CompanyFileRowRefusal(QLatin1String(c.id), QLatin1String(c.path), c.isNew, known),
                  QLatin1String(c.refusal))
            << c.id;

    writeCompanies({{QStringLiteral("ACME"), QString(), QStringLiteral("/data/acme.fdb"), -1}});
    setup::TfrmMultiComp form;
    ASSERT_TRUE(activate(&form));
    const int id = columnOf(form.DBView, QStringLiteral("CompanyName"));
    const int path = columnOf(form.DBView, QStringLiteral("DatabasePath"));

    // A new "acme" beside "ACME": refused, the row stays and nothing is written.
    form.acAdd->trigger();
    ASSERT_EQ(form.tblCompany_->state(), db::DataSetState::Insert);
    // A new row names this computer.
    EXPECT_EQ(form.tblCompany_->fieldByName(QStringLiteral("ComputerName")).asString(), core::GetWorkstationName(false));
    // The dataset's record number serves as the grid row, so the text goes into the row being
    // inserted.
    typeIntoCell(form.DBView, form.tblCompany_->recNo(), id, QStringLiteral("acme"));
    typeIntoCell(form.DBView, form.tblCompany_->recNo(), path, QStringLiteral("/data/other.fdb"));
    // Earlier messages are cleared first, because the whole list is compared after the save.
    ui::clearShownMessages();
    form.acSave->trigger();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry - this Company ID already exists")});
    EXPECT_EQ(form.tblCompany_->state(), db::DataSetState::Insert);
    EXPECT_EQ(storedIDs(), QStringList{QStringLiteral("ACME=/data/acme.fdb")});

    // Only the ID is corrected. The path typed before the refusal is still in the row, which is
    // why BETA is stored with /data/other.fdb.
    typeIntoCell(form.DBView, form.tblCompany_->recNo(), id, QStringLiteral("BETA"));
    ui::clearShownMessages();
    form.acSave->trigger();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(storedIDs(), (QStringList{QStringLiteral("ACME=/data/acme.fdb"), QStringLiteral("BETA=/data/other.fdb")}));

    // A posted ID joins the list: a second BETA is refused too.
    form.acAdd->trigger();
    // No path is typed for this row, yet the message is about the ID: the duplicate check comes
    // before the one for a blank path.
    typeIntoCell(form.DBView, form.tblCompany_->recNo(), id, QStringLiteral("beta"));
    ui::clearShownMessages();
    form.acSave->trigger();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry - this Company ID already exists")});
    // Drops the refused row, so that the dataset is back on saved rows before it moves to the
    // first.
    form.tblCompany_->cancel();

    // The ID of a saved row cannot be typed over.
    form.tblCompany_->first();
    form.DBView->setCurrentIndex(form.DBView->model()->index(0, id));
    form.DBView->edit(form.DBView->model()->index(0, id));
    EXPECT_EQ(form.DBView->indexWidget(form.DBView->model()->index(0, id)), nullptr);
    form.close();
}

TEST_F(CompaniesTest, TheDemoCompanyStaysAndADeleteRewritesTheFile)
{
    writeCompanies({{QStringLiteral("ACME"), QString(), QStringLiteral("/data/acme.fdb"), -1},
                    {QStringLiteral("demo"), QString(), QStringLiteral("/data/demo.fdb"), -1}});
    setup::TfrmMultiComp form;
    ASSERT_TRUE(activate(&form));
    ASSERT_TRUE(form.tblCompany_->locate(QStringLiteral("CompanyName"), QStringLiteral("demo")));
    ui::clearShownMessages();
    form.acDelete->trigger();
    // The refusal is the second message shown. value() gives an empty string when the list is
    // shorter, so a missing message fails the comparison instead of reading past the end.
    EXPECT_EQ(messageTexts().value(1), QStringLiteral("You cannot delete the Demo Company"));
    EXPECT_EQ(storedIDs().size(), 2);

    ASSERT_TRUE(form.tblCompany_->locate(QStringLiteral("CompanyName"), QStringLiteral("ACME")));
    ui::clearShownMessages();
    form.acDelete->trigger();
    EXPECT_TRUE(messageTexts().value(0).startsWith(QLatin1String("Deleting a company will only remove it")));
    // acSave is not triggered here, so the delete itself has written the file.
    EXPECT_EQ(storedIDs(), QStringList{QStringLiteral("demo=/data/demo.fdb")});
    form.close();
}

TEST_F(CompaniesTest, TheBrowseButtonRefusesAPathOf256Characters)
{
    writeCompanies({{QStringLiteral("ACME"), QString(), QStringLiteral("/data/acme.fdb"), -1}});
    setup::TfrmMultiComp form;
    ASSERT_TRUE(activate(&form));
    QString offered;
    // One slash and 255 letters make 256 characters, one more than the longest path accepted
    // below.
    const QString tooLong = QLatin1Char('/') + QString(255, QLatin1Char('a'));
    setup::companyDatabasePrompt() = [&](QWidget *, const QString &start) {
        offered = start;
        return tooLong;
    };
    ui::clearShownMessages();
    // The refused call goes through core::RunHandler and its refusal is read from the shown
    // messages. The later call is expected to succeed and is made directly.
    core::RunHandler([&] { form.browseDatabaseFile(); });
    // The prompt starts in the folder of the row's present path, /data for /data/acme.fdb.
    EXPECT_EQ(offered, QStringLiteral("/data"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("The database path is too long, please move the file to another directory")});
    // The refused path has not put the row into edit, so there is nothing left to cancel.
    EXPECT_EQ(form.tblCompany_->state(), db::DataSetState::Browse);

    // Cutting the last letter leaves 255 characters, which must be stored whole.
    const QString fits = tooLong.left(255);
    setup::companyDatabasePrompt() = [&](QWidget *, const QString &) { return fits; };
    form.browseDatabaseFile();
    form.acSave->trigger();
    EXPECT_EQ(storedIDs(), QStringList{QStringLiteral("ACME=") + fits});
    EXPECT_TRUE(setup::CompanyFileHasEntries());
    form.close();
}

TEST_F(CompaniesTest, SelectCompanyAnswersThePathOfTheInstallationsKind)
{
    // The rows are out of alphabetical order and only ACME has a colour, so sorting and the colour
    // taken over can both be seen.
    writeCompanies({{QStringLiteral("ZED"), QStringLiteral("SERVER"), QStringLiteral("C:\\data\\z.fdb"), -1},
                    {QStringLiteral("ACME"), QStringLiteral("SERVER"), QStringLiteral("C:\\data\\x.fdb"), 255}});
    // The current company is left out and the others are sorted. With "zed" current, ZED goes
    // whatever its case and "Default" is offered first.
    EXPECT_EQ(setup::SelectableCompanies({"ZED", "ACME"}, QStringLiteral("Default")), (QStringList{"ACME", "ZED"}));
    EXPECT_EQ(setup::SelectableCompanies({"ZED", "ACME"}, QStringLiteral("zed")), (QStringList{"Default", "ACME"}));

    // Has to be called before LookupCompany, which does not return while its dialog is open. The
    // company and the button are captured by value because the handler runs after choose has
    // returned.
    const auto choose = [&](const QString &company, bool ok) {
        whenModal([company, ok](QWidget *modal) {
            auto *dialog = qobject_cast<setup::TfrmSelectCompany *>(modal);
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->cbxCompany, company);
            QCoreApplication::processEvents();
            QTest::mouseClick(ok ? dialog->btnOK : dialog->btnCancel, Qt::LeftButton);
        });
    };
    core::RunState &r = core::run();
    r.CompanyID = QStringLiteral("Default");
    r.CompanyColour = -1;
    for (const bool single : {false, true}) {
        setSingleWorkStation(single);
        QString path;
        choose(QStringLiteral("A"), true);
        ASSERT_TRUE(setup::companyList().LookupCompany(path, single, false, QString()));
        // A single workstation gets the bare path. Otherwise the computer name and a colon go in
        // front, giving SERVER:C:\data\x.fdb.
        EXPECT_EQ(path, single ? QStringLiteral("C:\\data\\x.fdb") : QStringLiteral("SERVER:C:\\data\\x.fdb"));
        EXPECT_EQ(r.CompanyID, QStringLiteral("ACME"));
        EXPECT_EQ(r.CompanyColour, 255);
        // Back to the starting values, so the second pass cannot succeed on what the first one
        // left.
        r.CompanyID = QStringLiteral("Default");
        r.CompanyColour = -1;
    }

    // Cancel changes neither the company nor its colour.
    r.CompanyID = QStringLiteral("ACME");
    r.CompanyColour = 255;
    QString path = QStringLiteral("unchanged");
    // "Z" points at ZED while ACME is current, so Cancel has a real choice to discard.
    choose(QStringLiteral("Z"), false);
    EXPECT_FALSE(setup::companyList().LookupCompany(path, true, false, QString()));
    EXPECT_EQ(r.CompanyID, QStringLiteral("ACME"));
    EXPECT_EQ(r.CompanyColour, 255);
    EXPECT_EQ(path, QStringLiteral("unchanged"));

    // "Default" answers the marker the change of company resolves.
    choose(QStringLiteral("D"), true);
    ASSERT_TRUE(setup::companyList().LookupCompany(path, true, false, QString()));
    EXPECT_EQ(path, QStringLiteral("[DEFAULT]"));
    // The run was still on ACME with colour 255 when "Default" was chosen, and that is the colour
    // kept as the one being left.
    EXPECT_EQ(r.LeavingCompanyColour, 255);

    // By name: the path and colour, the run's company unchanged.
    r.CompanyID = QStringLiteral("Default");
    // With the third argument true the company comes from the name given, in any case, and no
    // dialog answer is prepared. The second argument is false, so the path carries the computer
    // name.
    ASSERT_TRUE(setup::companyList().LookupCompany(path, false, true, QStringLiteral("zed")));
    EXPECT_EQ(path, QStringLiteral("SERVER:C:\\data\\z.fdb"));
    EXPECT_EQ(r.CompanyID, QStringLiteral("Default"));
    // An unknown name answers false.
    EXPECT_FALSE(setup::companyList().LookupCompany(path, false, true, QStringLiteral("nobody")));
}

} // namespace
