// Moving between the lines of a job of 200 kitset lines of 10 contents on
// the job order screen, embedded, with 1,000,000 job lines in the table:
// the Lines page showing "Kitset Contents", the Down key pressed in the
// lines grid until the next line's child grids (its contents with their
// sources, properties and warranties, the line's own sources, properties,
// variants, actuals and warranties) are read again and on the screen;
// beside the same child statements run directly over the client for the
// same line, each prepared once. Each figure is the median of the moves.

#include "joblinesfill.h"

#include "core/maindm.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

namespace {

constexpr int kMoves = 40;

jobs::TfrmJobOrders *openJob(const QString &Number)
{
    jobs::ShowJobOrders(Number);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<jobs::TfrmJobOrders *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

void benchOn(const QString &Path)
{
    bench::jobLinesCompany(Path);
    core::TdmModule dm;
    bench::attachModule(dm, Path);
    jobs::RegisterJobScreens();
    jobs::TfrmJobOrders *f = openJob(QStringLiteral("J1"));
    if (!f)
        throw std::runtime_error("the job order screen did not open");
    f->pcMaster->setCurrentWidget(f->tsLines);
    f->readLines();
    QTest::qWait(300);
    if (QTabWidget *pages = f->lineEntryPages())
        if (QWidget *contents = f->findChild<QWidget *>(QStringLiteral("tsKitsetContents")))
            pages->setCurrentWidget(contents);
    QCoreApplication::processEvents();
    db::SqlDataSet &lines = *f->qryDetailLines_;
    ui::TGridDBTableView *grid = f->documentLinesView();
    if (!grid || lines.recordCount() == 0)
        throw std::runtime_error(QStringLiteral("the job's lines are not on the screen: %1 on %2")
                                     .arg(lines.recordCount())
                                     .arg(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString())
                                     .toStdString());
    std::printf("# %d lines read when the page showed\n", lines.recordCount());

    // The child datasets a move reads again, as the screen has them.
    QSet<db::SqlDataSet *> reopened;
    for (db::SqlDataSet *ds : f->findChildren<db::SqlDataSet *>())
        if (ds != f->qryMaster_ && ds != f->qryMasterEntry_ && ds != &lines)
            QObject::connect(ds, &db::DataSet::opened, ds, [&reopened, ds] { reopened.insert(ds); });

    grid->setFocus();
    db::Database &database = *dm.IBDatabase;
    quint64 statements = 0;
    std::vector<double> moves, plains;
    int contents = -1;
    QSet<db::SqlDataSet *> read;
    for (int i = 0; i < kMoves + 2; ++i) {
        reopened.clear();
        const quint64 before = database.statementCounts().executed;
        QElapsedTimer t;
        t.start();
        QTest::keyClick(grid, Qt::Key_Down);
        QCoreApplication::processEvents();
        const double moved = bench::msSince(t);
        statements = database.statementCounts().executed - before;
        contents = f->qryKitsetComponents_->recordCount();
        read = reopened;
        double plain = 0;
        for (db::SqlDataSet *ds : std::as_const(read)) {
            int rows = 0;
            plain += bench::timeDirectRuns(dm, *ds, 1, &rows).front();
        }
        // The first two moves warm the statements and pages.
        if (i >= 2) {
            moves.push_back(moved);
            plains.push_back(plain);
        }
    }
    std::printf("# on line %d of %d: %d contents, %lld child datasets read again\n", lines.recNo() + 1,
                lines.recordCount(), contents, qint64(read.size()));
    bench::note("statements_per_move", double(statements), "statements run by the last move");
    const double move = bench::median(moves);
    const double plain = bench::median(plains);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    bench::report("joblines_move_with_child_grids", move, "ms");
    bench::report("joblines_move_with_child_grids_vs_plain", plain > 0 ? move / plain : 0, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) {
        benchOn(Folder + QStringLiteral("/joblinegrids.fdb"));
    });
}
