// The unit cost of a line's code by its code type, the cost method of the
// document kind and the site, as the database's cost procedures work it
// out; and the small routines behind the standard-cost roll-up, the costing
// batch and the job order's change of markups.

#include "items/itemservices.h"

#include "common/textutil.h"
#include "core/fieldlookups.h"
#include "items/ownprocedure.h"
#include "items/master/itempricing.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace items {

using pricing::decimalOf;

namespace {

// The code types a cost routine serves, in the order of their cost
// procedures and of the method outputs of the cost-method procedures.
struct CostKind {
    const char *codeType;
    const char *methodOutput;
    const char *procedure;
};
constexpr CostKind kCostKinds[] = {
    {"Item Code", "INVENTORYCOSTMETHOD", "GET_ITEMCOSTBYSITE"},
    {"Descriptor Code", "DESCRIPTORCOSTMETHOD", "GET_DESCRIPTORCOST"},
    {"Labour Code", "LABOURCOSTMETHOD", "GET_LABOURCOST"},
    {"Kitset Code", "KITSETCOSTMETHOD", "GET_KITSETCOST"},
    {"Task Bill Code", "TASKBILLCOSTMETHOD", "GET_TASKBILLCOST"},
};
constexpr int kItemKind = 0;

// The kind of CodeType among the first Served kinds; -1 for any other.
int costKind(const QString &CodeType, int Served)
{
    static const QStringList types = [] {
        QStringList t;
        for (const CostKind &k : kCostKinds)
            t << QString::fromLatin1(k.codeType);
        return t;
    }();
    const int kind = common::IndexOfText(CodeType, types);
    return kind < Served ? kind : -1;
}

// Steps 1 and 2 of every cost routine: the method (CostMethod, or the
// document kind's from MethodsProcedure when blank), then the code type's
// cost procedure; the site goes to items only. 0, without a procedure, for
// a code type outside the first Served.
db::Decimal costByCodeType(const QString &CodeType, const QString &Code, const QString &SiteName,
                           const QString &CostMethod, const QString &MethodsProcedure, int Served, int *Kind = nullptr)
{
    const int kind = costKind(CodeType, Served);
    if (Kind)
        *Kind = kind;
    if (kind < 0)
        return db::Decimal(0);
    const CostKind &k = kCostKinds[kind];
    QString method = CostMethod;
    if (method.trimmed().isEmpty())
        method = db::variantText(runLookupProcedure(MethodsProcedure, {}).value(QLatin1String(k.methodOutput)));
    QVariantList inputs{method, Code};
    if (kind == kItemKind)
        inputs << SiteName;
    return decimalOf(runLookupProcedure(QLatin1String(k.procedure), inputs).value(QStringLiteral("THECOST")));
}

} // namespace

db::Decimal GetJobLineCost(const QString &CodeType, const QString &Code, const QString &LineUnit,
                           const QString &SiteName, const QString &CostMethod)
{
    int kind = -1;
    db::Decimal cost =
        costByCodeType(CodeType, Code, SiteName, CostMethod, QStringLiteral("GET_JOB_COSTMETHODS"), 5, &kind);
    if (kind == kItemKind) {
        // The cost is per stock unit; a line in another unit of the item
        // costs that unit's factor times as much.
        db::Decimal factor;
        GetItemUnitFactorAndDiscount(Code, LineUnit, factor);
        if (factor != db::Decimal(0))
            cost = pricing::product(cost, factor);
    }
    return cost;
}

db::Decimal GetAssemblyCostByCodeType(const QString &CodeType, const QString &Code, const QString &SiteName,
                                      const QString &CostMethod)
{
    return costByCodeType(CodeType, Code, SiteName, CostMethod, QStringLiteral("GET_ASSY_COSTMETHODS"), 3);
}

db::Decimal GetActualCostByCodeType(const QString &CodeType, const QString &Code, const QString &SiteName,
                                    const QString &CostMethod)
{
    return costByCodeType(CodeType, Code, SiteName, CostMethod, QStringLiteral("GET_ASSY_ACTUALCOSTMETHODS"), 3);
}

db::Decimal GetSystemActualCostBySite(const QString &CodeType, const QString &Code, const QString &SiteName)
{
    return decimalOf(runLookupProcedure(QStringLiteral("GET_SYSTEMACTUALCOSTBYSITE"), {CodeType, Code, SiteName})
                         .value(QStringLiteral("THETOTALCOST")));
}

db::Decimal GetEmployeeHourlyCost(const QString &EmployeeName, const QString &RateScale, const QString &LabourCode)
{
    return decimalOf(runLookupProcedure(QStringLiteral("GET_EMPLOYEECOST"), {EmployeeName, RateScale, LabourCode})
                         .value(QStringLiteral("THEHOURLYCOST")));
}

db::Decimal GetItemCostBySite(const QString &ItemCode, const QString &SiteName, const QString &CostMethod)
{
    return decimalOf(runLookupProcedure(QStringLiteral("GET_ITEMCOSTBYSITE"), {CostMethod, ItemCode, SiteName})
                         .value(QStringLiteral("THECOST")));
}

bool CanEditItemCosts(const QString &ItemCode)
{
    return CanEditItemCompanyCosts(ItemCode);
}

bool IsCostRollupInProgress()
{
    const QVariant status = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select first 1 ROLLUPSTATUS from BOMCOSTROLLUP order by SYSDATECREATED desc, SYSUNIQUEID desc"),
        {}, core::companyReadTransaction());
    return db::variantText(status) == QLatin1String("In Progress");
}

void CreateItemsForCostRollup(qint64 RollupId)
{
    runOwnProcedure(QStringLiteral("CREATE_ITEMSFORCOSTROLLUP"), {RollupId});
}

void UpdateRolledUpStandardCosts(qint64 RollupId)
{
    runOwnProcedure(QStringLiteral("UPDATE_ROLLEDUPSTANDARDCOSTS"), {RollupId});
}

void DeleteCostingBatchLines(int CostingBatchNo)
{
    // A unit of work of its own, or the caller's when the costing batch
    // posts all or nothing: then the caller's commit is the one that counts.
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::execSql(core::companyDatabase(),
                QStringLiteral("delete from COSTINGBATCHUPDATELINES where COSTINGBATCHNO = :BATCHNO"),
                {{QStringLiteral("BATCHNO"), CostingBatchNo}}, unit.transaction());
    unit.commit();
}

void UpdateJobLinePrices(const QString &OrderNumber, const QString &Level, const QString &LevelValue,
                         const QString &CostBasis, double Markup)
{
    runOwnProcedure(QStringLiteral("UPDATE_JOBLINEPRICES"), {OrderNumber, Level, LevelValue, CostBasis, Markup});
}

} // namespace items
