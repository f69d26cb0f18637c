// One workstation of the lost-update test: reads a counter, adds 1 and saves
// it through a screen's dataset, the given number of times, reading the row
// again whenever a save is refused as a conflict. Prints how many saves were
// refused.
#include "buildpaths.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/engine.h"

#include <QCoreApplication>
#include <cstdio>

// Counts through two transactions on one connection: a read-only one that loads the row and a
// writable one that posts it. Neither waits for locks, so a row held by another process makes the
// post fail at once instead of blocking. A conflict leads to a fresh read and another try, while
// any other error ends the run with exit code 1. Errors go to stderr, so on success stdout carries
// just the number that the launching test parses.
int main(int argc, char **argv)
{
    db::prepareEmbeddedEngine(buildpaths::binaryDir() + QStringLiteral("/firebird"));
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: counterworker DATABASE TIMES\n");
        return 2;
    }
    // Text that is not a number becomes 0, which skips the loop and prints 0.
    const int times = args.at(2).toInt();
    try {
        db::Database database;
        database.setDatabaseName(args.at(1));
        database.open();
        db::TransactionParams readParams;
        readParams.isolation = db::Isolation::ReadCommittedRecordVersion;
        readParams.readOnly = true;
        readParams.wait = false;
        db::TransactionParams writeParams = readParams;
        writeParams.readOnly = false;
        db::Transaction read(&database, readParams);
        db::Transaction write(&database, writeParams);
        database.setDefaultTransaction(&read);
        database.setDefaultUpdateTransaction(&write);

        db::SqlDataSet counter(&database);
        counter.setObjectName(QStringLiteral("qryCounter"));
        counter.setSelectSql(QStringLiteral("select SYSUNIQUEID, COUNTED from TESTCOUNTER where SYSUNIQUEID = 1"));
        counter.setUpdateTable(QStringLiteral("TESTCOUNTER"));
        counter.setKeyFields({QStringLiteral("SYSUNIQUEID")});
        counter.setTransaction(&read);
        counter.setUpdateTransaction(&write);
        counter.open();

        int refused = 0;
        // A refused save does not advance done, so a finished run has added exactly the requested
        // amount.
        for (int done = 0; done < times;) {
            counter.edit();
            db::Field &value = counter.fieldByName(QStringLiteral("COUNTED"));
            value.setValue(value.asInt() + 1);
            try {
                counter.post();
                ++done;
            } catch (const db::DbError &e) {
                if (!e.isConflict())
                    throw;
                ++refused;
                // The edit is dropped before the row is read again. If two processes both read 5
                // and the other saves 6 first, this one is refused, reads 6 and posts 7; without
                // the refresh it would start again from 5.
                counter.cancel();
                counter.refreshRecord();
            }
        }
        counter.close();
        database.close();
        std::printf("%d\n", refused);
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "counterworker: %s\n", e.what());
        return 1;
    }
}
