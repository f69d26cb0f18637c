#include "documents/bomversions.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace documents {

namespace {

QString bomVersionColumn(const char *Column, const QString &Assembly, const QString &Version, db::Transaction *Transaction)
{
    return db::variantText(db::selectValue(core::companyDatabase(),
                                           QStringLiteral("select first 1 %1 from BOMMASTER where ASSEMBLYCODE=:A "
                                                          "and ASSEMBLYVERSION=:V")
                                               .arg(QLatin1String(Column)),
                                           {{QStringLiteral("A"), Assembly}, {QStringLiteral("V"), Version}}, Transaction));
}

} // namespace

QString CheckBOMVersion(const QString &Assembly, const QString &Version, db::Transaction *Transaction)
{
    return db::variantText(db::selectValue(core::companyDatabase(),
                                           QStringLiteral("select RETURNMESSAGE from CHECK_BOMVERSION(:A, :V)"),
                                           {{QStringLiteral("A"), Assembly}, {QStringLiteral("V"), Version}},
                                           Transaction))
        .trimmed();
}

QString GetBOMItemCode(const QString &Assembly, const QString &Version, db::Transaction *Transaction)
{
    return bomVersionColumn("ITEMCODE", Assembly, Version, Transaction);
}

QString GetCurrentBOMVersion(const QString &Assembly)
{
    return db::variantText(db::selectValue(core::companyDatabase(),
                                           QStringLiteral("select first 1 ASSEMBLYVERSION from BOMMASTER where "
                                                          "ASSEMBLYCODE=:A and VERSIONSTATUS='Current'"),
                                           {{QStringLiteral("A"), Assembly}}));
}

QString GetBOMVersionStatus(const QString &Assembly, const QString &Version)
{
    return bomVersionColumn("VERSIONSTATUS", Assembly, Version, nullptr);
}

void CreateAssemblyLinesVersion(const QString &Item, const QString &Version, double Qty, qint64 HeaderId,
                                const QString &OrderNumber, db::Transaction *Transaction)
{
    db::execSql(core::companyDatabase(),
                QStringLiteral("execute procedure CREATE_ASSEMBLYLINESVERSION(:I, :V, :Q, :H, :N)"),
                {{QStringLiteral("I"), Item},
                 {QStringLiteral("V"), Version},
                 {QStringLiteral("Q"), Qty},
                 {QStringLiteral("H"), HeaderId},
                 {QStringLiteral("N"), OrderNumber}},
                Transaction);
}

} // namespace documents
