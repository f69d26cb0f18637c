/*
 * Numbers new rows under a parent by handing a table, a sequence column and one parent column with
 * its value to GetMaxSequence, and looks up a step's texts with a query of its own. The numbering
 * runs in the caller's transaction, the step lookup on the shared read transaction. Two callers
 * that ask before either has stored its row can get the same number.
 */
#include "common/sequences.h"

#include "common/generators.h"
#include "core/fieldlookups.h"
#include "core/schemaqueries.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace common {

int GetNextEquipmentSequence(const QString &CustAssetName, db::Transaction *Transaction)
{
    return int(GetMaxSequence(QStringLiteral("EQUIPMENTMASTER"), QStringLiteral("EQUIPMENTSEQUENCE"),
                              QStringList{QStringLiteral("CUSTASSETNAME")}, QVariantList{CustAssetName}, true,
                              Transaction, QStringLiteral("MAXSEQ")));
}

int GetNextHierarchyLevelSeq(const QString &Table, const QString &HierarchicalName, db::Transaction *Transaction)
{
    static const QStringList levels{QStringLiteral("HIERARCHYLEVEL1"), QStringLiteral("HIERARCHYLEVEL2"),
                                    QStringLiteral("HIERARCHYLEVEL3"), QStringLiteral("HIERARCHYLEVEL4")};
    // Trimmed and upper-cased before the test, so " hierarchylevel2" passes as HIERARCHYLEVEL2,
    // while the error quotes the text as it came.
    const QString name = Table.trimmed().toUpper();
    if (!levels.contains(name))
        throw db::UsageError(QStringLiteral("\"%1\" is not a hierarchy level table").arg(Table));
    return int(GetMaxSequence(core::CheckIdentifier(core::IdentifierKind::Relation, name), QStringLiteral("LEVELSEQ"),
                              QStringList{QStringLiteral("HIERARCHICALNAME")}, QVariantList{HierarchicalName}, true,
                              Transaction, QStringLiteral("MAXSEQ")));
}

void GetStepNameDetails(const QString &StepName, QString &Description, QString &DepartmentCode)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select STEPDESCRIPTION, DEPARTMENTCODE from STEPNAMES where STEPNAME=:STEPNAME"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("STEPNAME"), StepName);
    q.execute();
    // Only the first row is used; a NULL column gives an empty string.
    if (q.next()) {
        Description = q.value(0).toString();
        DepartmentCode = q.value(1).toString();
    }
    q.close();
}

} // namespace common
