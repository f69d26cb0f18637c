// A workstation running one batch line creation run: COUNT item lines of
// CODE into the document ORDER of target KIND (0 a job, 1 a sales order) of
// DATABASE through the items screen's run. Prints "running" once it has
// attached, then runs; the tests end it part way or run beside it.
#include "buildpaths.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "documents/batchlines.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    db::prepareEmbeddedEngine(buildpaths::binaryDir() + QStringLiteral("/firebird"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 6) {
        std::fprintf(stderr, "usage: batchworker DATABASE KIND ORDER CODE COUNT\n");
        return 2;
    }
    try {
        core::TdmModule dm;
        core::setDmModule(&dm);
        QObject::disconnect(dm.IBDatabase, &db::Database::afterConnect, &dm, nullptr);
        dm.IBDatabase->setDatabaseName(args.at(1));
        dm.IBDatabase->open();
        dm.ReadTransaction->ensureStarted();
        core::run().CurrentUserName = QStringLiteral("WORKER");

        documents::BatchTarget target;
        target.Kind = args.at(2).toInt();
        target.OrderNumber = args.at(3);
        target.Party = QStringLiteral("Harbour Marine");
        target.Date = QDateTime::currentDateTime();
        QList<documents::BatchSourceRow> rows;
        for (int i = 0; i < args.at(5).toInt(); ++i) {
            documents::BatchSourceRow row;
            row.Code = args.at(4);
            row.Unit = QStringLiteral("EA");
            row.Quantity = 1;
            rows << row;
        }
        std::printf("running\n");
        std::fflush(stdout);
        const bool written = documents::RunBatchLineCreation(documents::BatchFlavour::Items, target, rows)
                             == documents::BatchRunResult::Written;
        dm.ReadTransaction->commit();
        dm.IBDatabase->close();
        core::setDmModule(nullptr);
        return written ? 0 : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
