// The service master screens over 200,000 rows each, embedded: how soon
// each list ("Knowledge Base", "Company Sites", "Service Plans", "Warranty
// Definitions", "Warranty List") shows its first page when the screen opens
// from its open routine, as the menu opens it. The lists run in grid mode:
// only the first rows are read, whatever the size of the table.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "service/serviceservices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The row count goes into both the fill loop and the cache key, so changing it asks for a company
// under another key. Seven runs are odd in number, which leaves one middle value for the median.
constexpr int kRows = 200000;
constexpr int kRuns = 7;

struct Master {
    const char *bench;    // the BENCH name
    const char *routine;  // the open routine
    const char *caption;  // the screen's caption
    const char *insert;   // one row of the table, numbered :I
};

// Every table's rows; a third of the warranties expired (not listed until
// asked for).
const Master kMasters[] = {
    {"servicemasters_knowledgebase_first_page", "ShowKnowledgeBase", "Knowledge Base",
     "INSERT INTO KNOWLEDGEBASE (ARTICLENUMBER, ARTICLETYPE, ARTICLECATEGORY, ARTICLEDESCRIPTION) VALUES (:I, "
     "DECODE(MOD(:I, 3), 0, 'How To', 1, 'Fault', 'Parts'), DECODE(MOD(:I, 4), 0, 'Winches', 1, 'Pumps', 2, "
     "'Engines', 'Hulls'), 'Article ' || :I);"},
    {"servicemasters_sites_first_page", "ShowSites", "Company Sites",
     "INSERT INTO COMPANYADDRESSES (SITENAME, DELIVERYADDRESS1, DELIVERYPHONE) VALUES ("
     "'Site ' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), (:I) || ' Harbour Road', '555 ' || :I);"},
    {"servicemasters_serviceplans_first_page", "ShowServicePlans", "Service Plans",
     "INSERT INTO SERVICEPLANS (SERVICEPLANCODE, PLANDESCRIPTION) VALUES ("
     "'PLAN' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), 'Plan ' || :I);"},
    {"servicemasters_warrantydefinitions_first_page", "ShowWarrantyDefinitions", "Warranty Definitions",
     "INSERT INTO WARRANTYCODES (WARRANTYCODE, WARRANTYDESCRIPTION, WARRANTYTIMEUNIT, WARRANTYTERM) VALUES ("
     "'W' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), 'Warranty ' || :I, IIF(MOD(:I, 2) = 0, 'Days', 'Months'), "
     "MOD(:I, 36) + 1);"},
    {"servicemasters_warrantylist_first_page", "ShowWarrantyList", "Warranty List",
     "INSERT INTO WARRANTYLIST (WARRANTYNO, WARRANTYCUSTOMER, WARRANTYCODE, WARRANTYDESCRIPTION, "
     "WARRANTYSTARTDATE, WARRANTYEXPIRYDATE) VALUES (:I, 'Customer ' || MOD(:I, 5000), 'W000001', "
     "'Warranty ' || :I, CURRENT_DATE - 400, IIF(MOD(:I, 3) = 0, CURRENT_DATE - 35, CURRENT_DATE + 330));"},
};

// Fills the tables over a connection of its own, which is closed again before the module is
// attached to the file.
void addRows(const QString &Path)
{
    QElapsedTimer made;
    made.start();
    db::Database fill;
    fill.setDatabaseName(Path);
    fill.setParams({QStringLiteral("user_name=SYSDBA")});
    fill.open();
    for (const Master &m : kMasters)
        db::runInOwnTransaction(fill, [&](db::Transaction &t) {
            // The loop runs inside the server, so a table costs one statement instead of 200,000
            // calls. The row limit replaces %1 first, then the insert text replaces %2. For I = 1
            // the first master gets a 'Fault' article on 'Pumps'.
            db::execSql(fill,
                        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN %2 "
                                       "I = I + 1; END END")
                            .arg(kRows)
                            .arg(QLatin1String(m.insert)),
                        {}, &t);
        });
    fill.close();
    std::printf("# %d rows of each master added in %lld ms\n", kRows, made.elapsed());
}

// Returns the first visible top-level window with the entry's caption, or nullptr when there is
// none. An earlier screen left open would carry the same caption and could be found instead, so
// closeScreen has to run between two openings.
QWidget *openScreen(const Master &m)
{
    core::CallOpenRoutine(QLatin1String(m.routine), {});
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QLatin1String(m.caption))
            return w;
    return nullptr;
}

void closeScreen(QWidget *f)
{
    f->close();
    // A plain processEvents does not carry out deletions posted with deleteLater, so they are sent
    // explicitly here; otherwise closed screens could pile up from run to run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Comes before the QApplication, which picks its platform plugin while it is constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // Declared before the module and therefore destroyed after it, so the directory outlives the
    // module that uses the file in it.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/servicemasters.fdb");
    bench::cachedCompany(path, QStringLiteral("servicemasters-%1").arg(kRows), [](const QString &File) {
        bench::makeItemsCompany(File, 0);
        addRows(File);
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    service::RegisterServiceScreens();

    for (const Master &m : kMasters) {
        std::vector<double> times;
        for (int i = 0; i < kRuns; ++i) {
            QElapsedTimer t;
            t.start();
            QWidget *f = openScreen(m);
            // Events queued by the opening belong to the measured time; the checks below and the
            // closing do not.
            QCoreApplication::processEvents();
            times.push_back(double(t.nsecsElapsed()) / 1e6);
            auto *view = f ? f->findChild<ui::TGridDBTableView *>(QStringLiteral("DBView")) : nullptr;
            auto *list = f ? f->findChild<db::SqlDataSet *>(QStringLiteral("qryMaster_")) : nullptr;
            if (!view || !list || view->dataModel()->rowCount() == 0) {
                std::printf("# %s did not show its rows\n", m.caption);
                return 1;
            }
            if (i == 0)
                std::printf("# %s opened with %d rows read of %d, first %s\n", m.caption, list->recordCount(), kRows,
                            qPrintable(view->dataModel()->index(0, 0).data().toString()));
            closeScreen(f);
        }
        bench::report(m.bench, bench::median(times), "ms");
    }

    // The module is a local object, so the shared pointer to it is cleared before it goes out of
    // scope.
    dm.ReadTransaction->commit();
    dm.IBDatabase->close();
    core::setDmModule(nullptr);
    return 0;
}
