// Dashboards: the defaults of a new dashboard and control, the properties a
// control's type shows, and the file that carries a dashboard with its
// controls to another company, made whole or not at all.
#include "setuptest.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "platform/db/dberror.h"
#include "platform/db/verstream.h"
#include "platform/ui/actions.h"
#include "platform/ui/verticalgrid.h"
#include "setup/customisation/dashboards.h"
#include "setup/customisation/frmdashboards.h"

#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// Tests the export and import of dashboards and the screen that edits them against a real
// database. The fixture stores one dashboard, Sales, with three controls whose values differ from
// the defaults, so a copied value can be told from a default one. The file tests write a dashboard
// file to a temporary folder and read it back through the fixture's import helper, which plays the
// user answering for a free name. The screen test works through actions and datasets, and what was
// stored is then read with committed queries.
class DashboardsTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, as the rows below are inserted through its exec.
        SetupTest::SetUp();
        // The width of 1400 is not the 1200 a new dashboard gets, so finding 1400 in the imported
        // row proves that it came from the file.
        exec(QStringLiteral("insert into DASHBOARDS (DASHBOARDNAME, DASHDESCRIPTION, PAGEWIDTH, COLUMNSPLITPERCENT) "
                            "values ('Sales', 'Sales this month', 1400, 60)"));
        // The loop number serves as both the description's suffix and the order. CONTROLMAX is 250
        // where a new control gets 100, which again marks carried values.
        for (int i = 1; i <= 3; ++i)
            exec(QStringLiteral("insert into DASHCONTROLS (DASHBOARDNAME, CONTROLTYPE, CONTROLDESCRIPTION, CONTROLORDER, "
                                "CONTROLSQL, CONTROLMAX) values ('Sales', 'Guage', :C, :O, 'select 1 from RDB$DATABASE', 250)"),
                 {{QStringLiteral("C"), QStringLiteral("Control %1").arg(i)}, {QStringLiteral("O"), i}});
    }
    int count(const QString &sql) const { return committed(sql).toInt(); }
    // Runs an import with scripted answers to the question for a name. The result is the name
    // stored, or a null string when the import was cancelled. The optional counter receives the
    // number of answers handed out; a call that finds the list used up is not counted.
    QString import(const QString &path, const QStringList &answers, int *asked = nullptr)
    {
        int n = 0;
        const QString stored = setup::ImportDashboard(core::companyDatabase(), core::dmModule()->WriteTransaction, path,
                                                      [&](QString &name) {
                                                          EXPECT_FALSE(name.isEmpty());
                                                          // With no answers left the callback cancels, so an
                                                          // import that asks more often than the test expects
                                                          // ends here and does not read past the list.
                                                          if (n >= answers.size())
                                                              return false;
                                                          // The name is a reference: the answer replaces the
                                                          // name the import offered, and the import goes on
                                                          // with it.
                                                          name = answers.at(n++);
                                                          // A null QString among the answers stands for Cancel
                                                          // as well; an empty but non-null one would go on.
                                                          return !name.isNull();
                                                      });
        if (asked)
            *asked = n;
        return stored;
    }
    // The folder goes with its files when the fixture is destroyed. GoogleTest builds a new
    // fixture for each test, so no file is left for the next one.
    QTemporaryDir dir;
};

TEST_F(DashboardsTest, ExportAndImportCarryTheDashboardWithItsControlsUnderAFreeName)
{
    const QString file = dir.filePath(QStringLiteral("Sales.dat"));
    setup::ExportDashboard(core::companyDatabase(), QStringLiteral("Sales"), file);
    // The name is taken: asked until a free one comes; tested and kept by 20 characters.
    int asked = 0;
    // The first answer, "sales", is refused although only "Sales" exists, so the test for a taken
    // name ignores case. The second has 24 characters and is cut to its first 20, "Regional Sales
    // Figur".
    const QString stored = import(file, {QStringLiteral("sales"), QStringLiteral("Regional Sales Figures X")}, &asked);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(stored, QStringLiteral("Regional Sales Figur"));
    EXPECT_EQ(committed(QStringLiteral("select PAGEWIDTH from DASHBOARDS where DASHBOARDNAME='Regional Sales Figur'")).toInt(), 1400);
    // The conditions on CONTROLMAX and CONTROLSQL make this count three only if the values of all
    // three controls came across, not just their rows.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DASHCONTROLS where DASHBOARDNAME='Regional Sales Figur' and "
                                   "CONTROLMAX=250 and CONTROLSQL='select 1 from RDB$DATABASE'")),
              3);
    // New keys for every row.
    EXPECT_EQ(count(QStringLiteral("select count(distinct SYSUNIQUEID) from DASHCONTROLS")), 6);
    // Cancel abandons the import.
    EXPECT_EQ(import(file, {}), QString());
    // Sales and the one copy; the cancelled import added no third dashboard.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DASHBOARDS")), 2);

    // Deleting a dashboard takes its controls with it.
    exec(QStringLiteral("delete from DASHBOARDS where DASHBOARDNAME='Sales'"));
    // The statement above names only DASHBOARDS, so the controls must have gone as a consequence
    // of that delete.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DASHCONTROLS where DASHBOARDNAME='Sales'")), 0);
}

TEST_F(DashboardsTest, AFileFieldTheTableLacksIsSkippedAndAFailureLeavesNoHalfDashboard)
{
    // Builds a dashboard file by hand: an outer table of one record with two blobs, each of them a
    // complete stream of its own, one for the header and one for the controls. OLDCOLUMN is the
    // field that DASHBOARDS lacks. The name is used in both inner tables and for the file.
    auto write = [&](const QString &name, const QString &type) {
        db::VerTable header;
        header.fields = {{QStringLiteral("DASHBOARDNAME"), db::vertype::Text, 50}, {QStringLiteral("OLDCOLUMN"), db::vertype::Text, 10},
                         {QStringLiteral("SYSUNIQUEID"), db::vertype::LargeInt, 8}};
        // The key 42 is there to be ignored; the test below checks that the stored row has
        // another.
        header.records = {{name, QStringLiteral("x"), 42}};
        db::VerTable lines;
        lines.fields = {{QStringLiteral("DASHBOARDNAME"), db::vertype::Text, 50}, {QStringLiteral("CONTROLTYPE"), db::vertype::Text, 40}};
        // The first control is valid and the second has the type under test, so a bad type fails
        // with a good header and a good control ahead of it.
        lines.records = {{name, QStringLiteral("Grid")}, {name, type}};
        db::VerTable file;
        file.fields = {{QStringLiteral("HeaderBlob"), db::vertype::Blob, 0}, {QStringLiteral("LinesBlob"), db::vertype::Blob, 0}};
        file.records = {{db::writeVerStream(header), db::writeVerStream(lines)}};
        const QString path = dir.filePath(name + QStringLiteral(".dat"));
        // The file is closed when the lambda returns, so its bytes are on disk before the caller
        // imports the path.
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(db::writeVerStream(file));
        return path;
    };
    // No answers are given: the name is free, so the import must not ask. If it did, the callback
    // would cancel and the result would be null instead of "Plain".
    EXPECT_EQ(import(write(QStringLiteral("Plain"), QStringLiteral("Bar Chart")), {}), QStringLiteral("Plain"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from DASHCONTROLS where DASHBOARDNAME='Plain'")), 2);
    EXPECT_NE(committed(QStringLiteral("select SYSUNIQUEID from DASHBOARDS where DASHBOARDNAME='Plain'")).toLongLong(), 42);

    // The second control's type is too long for its column: nothing stays.
    EXPECT_THROW(import(write(QStringLiteral("Broken"), QString(30, QLatin1Char('X'))), {}), std::exception);
    // Header and controls are checked separately, because a rollback of only one would leave half
    // a dashboard.
    EXPECT_EQ(count(QStringLiteral("select count(*) from DASHBOARDS where DASHBOARDNAME='Broken'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from DASHCONTROLS where DASHBOARDNAME='Broken'")), 0);
}

TEST_F(DashboardsTest, NewRowsTakeTheirDefaultsAndATypeShowsItsProperties)
{
    setup::TfrmDashboards f;
    ASSERT_TRUE(activate(&f));
    f.acAdd->execute();
    // Lets queued events run before the page and its fields are looked at.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.pcMaster->currentWidget(), f.tsEntry);
    EXPECT_EQ(f.qryMasterEntry_->fieldByName(QStringLiteral("PAGEWIDTH")).asInt(), 1200);
    EXPECT_EQ(f.qryMasterEntry_->fieldByName(QStringLiteral("COLUMNSPLITPERCENT")).asInt(), 50);
    // The new row is not stored yet, so there is nothing to delete.
    EXPECT_FALSE(f.acDelete->isEnabled());
    f.acSave->execute();
    EXPECT_EQ(messageTexts().last(), QStringLiteral("Please enter a Dashboard Name"));
    // The refused save keeps the row in edit, so the name can be filled in below and the same row
    // saved.
    EXPECT_TRUE(f.qryMasterEntry_->isEditing());
    f.qryMasterEntry_->fieldByName(QStringLiteral("DASHBOARDNAME")).setValue(QStringLiteral("Stock"));
    f.acSave->execute();
    // Read from the database, which shows that the default was stored and not merely displayed.
    EXPECT_EQ(count(QStringLiteral("select PAGEWIDTH from DASHBOARDS where DASHBOARDNAME='Stock'")), 1200);

    f.pcMaster->setCurrentWidget(f.tsControls);
    QCoreApplication::processEvents();
    // The same Add action that made a dashboard on the first page now makes a control, as the
    // Controls page is current.
    f.acAdd->execute();
    ASSERT_TRUE(f.qryControls_->isEditing());
    EXPECT_TRUE(f.acSave->isEnabled()) << "after add";
    // The control takes its dashboard's name from the master row just saved; the test does not set
    // it.
    EXPECT_EQ(f.qryControls_->fieldByName(QStringLiteral("DASHBOARDNAME")).asString(), QStringLiteral("Stock"));
    EXPECT_EQ(f.qryControls_->fieldByName(QStringLiteral("CONTROLWIDTH")).asInt(), 580);
    EXPECT_EQ(f.qryControls_->fieldByName(QStringLiteral("CONTROLHEIGHT")).asInt(), 330);
    EXPECT_EQ(f.qryControls_->fieldByName(QStringLiteral("CONTROLMIN")).asInt(), 0);
    EXPECT_EQ(f.qryControls_->fieldByName(QStringLiteral("CONTROLMAX")).asInt(), 100);
    auto shown = [&](const char *field) { return f.ControlProperties->rowByFieldName(QLatin1String(field))->isVisible(); };
    const struct {
        const char *type;
        bool labels, range;
    } cases[] = {{"Pie Chart", false, false}, {"Guage", false, true}, {"Line Chart", true, false}, {"Bar Chart", true, false}, {"Grid", false, false}};
    // Setting the field alone must change the visible rows, with no save between. The order
    // matters too: Line Chart follows Guage, so the range rows have to disappear again as the
    // label rows appear.
    for (const auto &c : cases) {
        f.qryControls_->fieldByName(QStringLiteral("CONTROLTYPE")).setValue(QLatin1String(c.type));
        EXPECT_EQ(shown("XLABEL"), c.labels) << c.type;
        EXPECT_EQ(shown("YLABEL"), c.labels) << c.type;
        EXPECT_EQ(shown("CONTROLMIN"), c.range) << c.type;
        EXPECT_EQ(shown("CONTROLMAX"), c.range) << c.type;
    }
    EXPECT_TRUE(f.acSave->isEnabled());
    f.acSave->execute();
    // If the save was refused, the messages shown are printed with the failure to tell why.
    EXPECT_FALSE(f.qryControls_->isEditing()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select CONTROLHEIGHT from DASHCONTROLS where DASHBOARDNAME='Stock'")), 330);
}

} // namespace
