#include "documents/supplyplanning.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace documents {

namespace {

QVariant requirementValue(const QString &Sql, const QVariantMap &Params)
{
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    return db::selectValue(database, Sql, Params, &read);
}

// Dates stored before the calendar's start (the old "no date" values) are
// no dates.
bool isRealDate(const QDate &Date)
{
    return Date.isValid() && Date > QDate(1900, 1, 1);
}

} // namespace

QDate GetLatestRequirementDate(const QString &OrderNumber, const QString &OrderType)
{
    const QDate latest =
        requirementValue(QStringLiteral("select max(REQUIREDDATE) from ORDERREQUIREMENTS where "
                                        "DEMANDORDERNUMBER = :NO and DEMANDORDERTYPE = :TYPE and "
                                        "REQUIREDDATE > date '1900-01-01'"),
                         {{QStringLiteral("NO"), OrderNumber}, {QStringLiteral("TYPE"), OrderType}})
            .toDate();
    return isRealDate(latest) ? latest : QDate::currentDate();
}

QDate GetMaxRequirementDate()
{
    const QDate latest = requirementValue(QStringLiteral("select max(REQUIREDDATE) from ORDERREQUIREMENTS"), {}).toDate();
    return isRealDate(latest) ? latest : QDate();
}

int CountRequirementsBySupplyFrom(const QString &SupplyFrom)
{
    return requirementValue(QStringLiteral("select count(*) from ORDERREQUIREMENTS where SUPPLYFROM = :SUPPLYFROM"),
                            {{QStringLiteral("SUPPLYFROM"), SupplyFrom}})
        .toInt();
}

} // namespace documents
