// The packing-container routines the container screens share: containers
// added many at once, the newest container, a container's hold status and
// its label records.
#include "items/itemservices.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

namespace {

db::Database &companyDatabase()
{
    return *core::dmModule()->IBDatabase;
}

} // namespace

// All in one unit: a failure part way adds none of them.
void InsertPackingContainers(const QString &ContainerType, int Count, const QString &ContainerReference)
{
    // A zero or negative Count returns here, before a connection or transaction is touched.
    if (Count <= 0)
        return;
    db::Database &database = companyDatabase();
    db::Transaction transaction(&database, db::TransactionParams::write());
    db::UnitOfWork unit(&transaction);
    db::Query insert(&database,
                     QStringLiteral("insert into PACKINGCONTAINERS (CONTAINERTYPE,CONTAINERREFERENCE) "
                                    "values (:CONTAINERTYPE,:CONTAINERREFERENCE)"),
                     &transaction);
    // The query is prepared once and run Count times with the same two values, so Count = 3 gives
    // three rows of one type and reference.
    for (int i = 0; i < Count; ++i) {
        insert.setParam(QStringLiteral("CONTAINERTYPE"), ContainerType);
        insert.setParam(QStringLiteral("CONTAINERREFERENCE"), ContainerReference);
        insert.execute();
    }
    unit.commit();
}

double GetLastPackingContainerID()
{
    core::TdmModule *dm = core::dmModule();
    // The maximum runs over the whole table, not over one caller's containers. On an empty table
    // max() still yields one row holding null, which becomes 0 below.
    const QVariant last = db::selectValue(
        *dm->IBDatabase, QStringLiteral("select max(SYSUNIQUEID) as cnt from PACKINGCONTAINERS"), {}, dm->ReadTransaction);
    return last.isNull() ? 0 : last.toDouble();
}

int CreateContainerLabels(const QString &ContainerId, const QString &Option, int Quantity)
{
    db::Database &database = companyDatabase();
    // Filled by reference inside the transaction and read only after runInOwnTransaction has
    // returned. A null or non-numeric LABELRECORDSID comes back as 0, since toInt() gives 0 for
    // both.
    QVariant key;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        key = db::executeProcedure(database, QStringLiteral("CREATE_CONTAINERLABELS"), {ContainerId, Option, Quantity}, &t)
                  .value(QStringLiteral("LABELRECORDSID"));
    });
    return key.toInt();
}

QString GetContainerHoldStatus(const QString &ContainerId)
{
    core::TdmModule *dm = core::dmModule();
    // The hold record with the highest SYSUNIQUEID decides; older ones for the container are
    // ignored. Trimming lets callers compare the status without padding blanks, and a null status
    // gives an empty string.
    return db::selectValue(*dm->IBDatabase,
                           QStringLiteral("select first 1 HOLDSTATUS from PACKINGCONTAINERHOLD "
                                          "where CONTAINERID=:CONTAINERID order by SYSUNIQUEID desc"),
                           {{QStringLiteral("CONTAINERID"), ContainerId}}, dm->ReadTransaction)
        .toString()
        .trimmed();
}

} // namespace items
