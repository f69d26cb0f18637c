// A workstation posting one pick of COUNT rows into the sales order ORDER
// of DATABASE, each row a code the order does not hold yet (so each adds
// a priced line). Prints "running" once it has attached, then posts; the
// tests end it part way.
#include "buildpaths.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/engine.h"
#include "sales/pickposting.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    db::prepareEmbeddedEngine(buildpaths::binaryDir() + QStringLiteral("/firebird"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: pickworker DATABASE ORDER COUNT\n");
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
        QList<sales::PickRow> rows;
        for (int i = 0; i < args.at(3).toInt(); ++i) {
            sales::PickRow row;
            row.OrderNumber = args.at(2);
            row.PickDate = QDate::currentDate();
            row.CodeType = sales::kDescriptorCode;
            row.LineCode = QStringLiteral("NEW%1").arg(i);
            row.PickUnit = QStringLiteral("EA");
            row.PickedQty = 1;
            rows << row;
        }
        const QList<double> lines(rows.size(), 0);
        std::printf("running\n");
        std::fflush(stdout);
        sales::PostPickRows(args.at(2), QDate::currentDate(), false, rows, lines);
        dm.ReadTransaction->commit();
        dm.IBDatabase->close();
        core::setDmModule(nullptr);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
