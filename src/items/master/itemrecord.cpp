#include "items/master/itemrecord.h"

#include "common/commonsettings.h"
#include "common/existencetests.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <functional>

namespace items {

namespace {

// Work on the company's write transaction as one unit: it joins the unit a
// caller has open (deleting an item with its dependants), and otherwise
// commits at once.
void inWriteUnit(const std::function<void(db::Database &, db::Transaction &)> &work)
{
    db::Database &database = core::companyDatabase();
    db::Transaction *write = core::companyWriteTransaction();
    db::UnitOfWork unit(write);
    work(database, *write);
    unit.commit();
}

void execOnItem(const QString &sql, const QString &ItemCode)
{
    inWriteUnit([&](db::Database &database, db::Transaction &t) {
        db::execSql(database, sql, {{QStringLiteral("ITEMCODE"), ItemCode}}, &t);
    });
}

} // namespace

QString GetNextItemCode()
{
    db::Database &database = core::companyDatabase();
    QString code;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        code = db::executeProcedure(database, QStringLiteral("GET_ITEMCODE"), {}, &t)
                   .value(QStringLiteral("NEWITEMCODE"))
                   .toString();
    });
    return code;
}

void CopyItemCode(const QString &NewCode, const QString &CopyFromCode, bool IncludeCustomerPricing,
                  bool IncludeSupplierPricing, bool IncludeAddOnSales, bool IncludeForecast)
{
    inWriteUnit([&](db::Database &database, db::Transaction &t) {
        db::executeProcedure(database, QStringLiteral("ITEMCODE_COPY"),
                             {NewCode, CopyFromCode, IncludeCustomerPricing ? 1 : 0, IncludeSupplierPricing ? 1 : 0,
                              IncludeAddOnSales ? 1 : 0, IncludeForecast ? 1 : 0},
                             &t);
    });
}

void DeleteItemUnits(const QString &ItemCode)
{
    execOnItem(QStringLiteral("delete from ITEMUNITS where ITEMCODE=:ITEMCODE"), ItemCode);
}

// Both tables in one unit: an item is never left with half its container
// settings.
void DeleteItemContainerSettings(const QString &ItemCode)
{
    inWriteUnit([&](db::Database &database, db::Transaction &t) {
        const QVariantMap key{{QStringLiteral("ITEMCODE"), ItemCode}};
        db::execSql(database, QStringLiteral("delete from INVENTORYCONTAINERS where ITEMCODE=:ITEMCODE"), key, &t);
        db::execSql(database, QStringLiteral("delete from INVENTORYCONTTYPES where ITEMCODE=:ITEMCODE"), key, &t);
    });
}

bool IsGradeUsedForContainers()
{
    return common::commonSettings().ContainerTrackingStyle == QLatin1String("Use Grade for Tracking");
}

bool IsColourUsedForContainers()
{
    return common::commonSettings().ContainerTrackingStyle == QLatin1String("Use Colour for Tracking");
}

bool IsContainerTrackingEnabled()
{
    return IsGradeUsedForContainers() || IsColourUsedForContainers();
}

QString ContainerTrackingFlag()
{
    if (IsColourUsedForContainers())
        return QStringLiteral("COLOURTRACKED");
    if (IsGradeUsedForContainers())
        return QStringLiteral("GRADETRACKED");
    return QString();
}

bool ItemHasInventory(const QString &ItemCode)
{
    return common::CheckRowCountByKey(QStringLiteral("INVENTORY"), QStringLiteral("ITEMCODE"), ItemCode,
                                      QStringLiteral("Exists"));
}

} // namespace items
