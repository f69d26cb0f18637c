#include "purchasing/invoiceallocations.h"

#include "core/maindm.h"
#include "documents/issuetargets.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <vector>

namespace purchasing {

namespace {

struct BatchLineToMove {
    qint64 SysUniqueId = 0;
    QString CodeType, LineCode, LineUnit, LineDescription, LinkedCatalogueName;
};

QString movedText(db::Query &Q, const char *Field)
{
    return db::variantText(Q.value(QLatin1String(Field))).trimmed();
}

} // namespace

int ReallocateBatchLinesToJob(qint64 BatchNo, const QString &JobOrder)
{
    const QString job = JobOrder.trimmed();
    if (job.isEmpty())
        return 0;
    bool cancelled = false;
    const QString task = ChooseAllocationJobTask(job, &cancelled);
    if (cancelled)
        return 0;
    db::Database &database = core::companyDatabase();
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::Transaction *t = unit.transaction();
    std::vector<BatchLineToMove> lines;
    {
        db::Query q(&database,
                    QStringLiteral("select SYSUNIQUEID, CODETYPE, LINECODE, LINEUNIT, LINEDESCRIPTION, "
                                   "LINKEDCATALOGUENAME from PURCHASEINVOICELINES where INVOICEBATCHNO = :B "
                                   "order by LINENUMBER, SYSUNIQUEID"),
                    t);
        q.setParam(QStringLiteral("B"), BatchNo);
        q.execute();
        while (q.next())
            lines.push_back({db::variantInt64(q.value(QStringLiteral("SYSUNIQUEID"))), movedText(q, "CODETYPE"),
                             movedText(q, "LINECODE"), movedText(q, "LINEUNIT"), movedText(q, "LINEDESCRIPTION"),
                             movedText(q, "LINKEDCATALOGUENAME")});
    }
    int moved = 0;
    for (const BatchLineToMove &line : lines) {
        if (line.CodeType == QLatin1String("Kitset Code"))
            continue;
        const QVariant row = db::selectValue(
            database,
            QStringLiteral("select first 1 SYSUNIQUEID from PURCHASEINVOICEALLOCATIONS where INVOICEBATCHNO = :B and "
                           "HEADERSYSUNIQUEID = :H order by SYSUNIQUEID"),
            {{QStringLiteral("B"), BatchNo}, {QStringLiteral("H"), line.SysUniqueId}}, t);
        const bool hasRow = row.isValid() && !db::isNullValue(row);
        // A line's made job line names the row that holds its allocation.
        const qint64 source = hasRow ? db::variantInt64(row) : line.SysUniqueId;
        const double target =
            documents::AllocateLineToJobOrder(job, task, line.LineCode, double(source), line.LinkedCatalogueName,
                                              line.LineDescription, line.LineUnit, line.CodeType, t);
        const QVariantMap values{{QStringLiteral("K"), kAllocationJobOrder},
                                 {QStringLiteral("R"), job},
                                 {QStringLiteral("T"), qint64(target)},
                                 {QStringLiteral("ID"), source}};
        if (hasRow)
            db::execSql(database,
                        QStringLiteral("update PURCHASEINVOICEALLOCATIONS set ALLOCATIONTYPE = :K, "
                                       "ALLOCATIONREFERENCE = :R, SOURCESYSUNIQUEID = :T where SYSUNIQUEID = :ID"),
                        values, t);
        else
            db::execSql(database,
                        QStringLiteral("update PURCHASEINVOICELINES set ALLOCATIONTYPE = :K, ALLOCATIONREFERENCE = :R, "
                                       "SOURCESYSUNIQUEID = :T where SYSUNIQUEID = :ID"),
                        values, t);
        ++moved;
    }
    unit.commit();
    return moved;
}

} // namespace purchasing
