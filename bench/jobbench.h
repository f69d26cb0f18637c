#pragma once
// What the job benchmarks share: a code priced as a job line of the
// customer takes it, and a job's figures for the "#" lines.

#include "core/maindm.h"
#include "items/pricing/taxcodes.h"
#include "jobs/joblinepricing.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace bench {

// The engine's price and the matrix's tax code of one code (unit EA).
inline jobs::JobLinePrice pricedJobLine(const QString &CodeType, const QString &Code, int Quantity,
                                        const jobs::JobPricingContext &Context)
{
    jobs::JobLinePrice price;
    items::GetTaxCodeFromMatrix(Context.Customer, Code, items::GetCodeTypeKind(CodeType), items::CustomerParty,
                                QString(), QString(), price.TaxCode);
    price.CodeType = CodeType;
    price.Code = Code;
    price.Unit = QStringLiteral("EA");
    price.Quantity = db::Decimal(Quantity);
    price.Inserting = true;
    jobs::CalculateJobLinePrice(price, Context, jobs::JobPriceEntered, true);
    return price;
}

// A plain job line insert's price parameters: X (tax code), SP, CP, DP, UP,
// EN, DA, UT, ET and TT, in the order of JOBLINES' price columns.
inline void setLinePriceParams(db::Query &Line, const jobs::JobLinePrice &p)
{
    Line.setParam(QStringLiteral("X"), p.TaxCode);
    Line.setParam(QStringLiteral("SP"), QVariant::fromValue(p.StandardPrice));
    Line.setParam(QStringLiteral("CP"), QVariant::fromValue(p.CustomerPrice));
    Line.setParam(QStringLiteral("DP"), QVariant::fromValue(p.DiscountPercent));
    Line.setParam(QStringLiteral("UP"), QVariant::fromValue(p.UnitPrice));
    Line.setParam(QStringLiteral("EN"), QVariant::fromValue(p.ExtendedNett));
    Line.setParam(QStringLiteral("DA"), QVariant::fromValue(p.DiscountAmount));
    Line.setParam(QStringLiteral("UT"), QVariant::fromValue(p.UnitTax));
    Line.setParam(QStringLiteral("ET"), QVariant::fromValue(p.ExtendedTax));
    Line.setParam(QStringLiteral("TT"), QVariant::fromValue(p.ExtendedTotal));
}

// "N tasks, N lines, amount nett" of the job as stored.
inline QString jobFigures(core::TdmModule &dm, const QString &Number)
{
    dm.ReadTransaction->commitRetaining();
    return db::variantText(db::selectValue(
        *dm.IBDatabase,
        QStringLiteral("select (select count(*) from JOBTASKS T where T.ORDERNUMBER = H.ORDERNUMBER) || ' tasks, ' || "
                       "(select count(*) from JOBLINES L where L.ORDERNUMBER = H.ORDERNUMBER) || ' lines, ' || "
                       "coalesce(ORIGINALORDERAMOUNT, 0) || ' nett' from JOBHEADER H where ORDERNUMBER = :O"),
        {{QStringLiteral("O"), Number}}, dm.ReadTransaction));
}

} // namespace bench
