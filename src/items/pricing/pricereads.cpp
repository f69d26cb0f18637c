/*
 * Gathers from the company database what one price calculation needs and keeps it in a PriceReads
 * object. Its members run their statements on first need and answer the same question from memory
 * after that, so a change committed in between is not seen by that object. The free functions give
 * the shared connection and read transaction, convert values, run procedures that may write, and
 * build or show the texts for a line that cannot be priced.
 */
#include "items/pricing/pricereads.h"

#include "common/currencydisplay.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <cmath>

namespace items::pricing {

namespace {

// RDB$DATABASE is Firebird's one-row table, so the left joins give a row even when the item or its
// unit is missing, and the settings and the tax rate still arrive. The first eight columns are
// read by position in facts(), so a new column belongs after PRICINGGROUP and is best read by
// name.
const QString kItemFacts = QStringLiteral(
    "select I.ITEMCODE, I.STDSELLPRICE, I.STDBUYPRICE, I.LASTCOST, I.AVERAGECOST, I.STANDARDCOST, "
    "I.NEARESTAMOUNT, I.PRICINGGROUP, I.SOURCEDBY, U.CONVERSIONFACTOR, U.DISCOUNTPERCENT, "
    "(select count(*) from PRICINGRULES) as RULECOUNT, "
    "(select first 1 R.GETBESTPRICE from PRICINGRULES R) as GETBESTPRICE, "
    "(select first 1 R.ROUNDUPPRICES from PRICINGRULES R) as ROUNDUPPRICES, "
    "(select first 1 R.ROUNDSTYLE from PRICINGRULES R) as ROUNDSTYLE, "
    "(select first 1 T.TAXRATE from TAXCODES T where T.TAXCODE = :TAXCODE) as TAXRATE "
    "from RDB$DATABASE "
    "left join ITEMMASTER I on I.ITEMCODE = :CODE "
    "left join ITEMUNITS U on U.ITEMCODE = I.ITEMCODE and U.TOUNIT = :UNIT");

// The first eight columns stand in the same order as in the item statement, because facts() reads
// both alike. No unit row is joined, so the two unit columns are typed NULLs, which become 0.
const QString kDescriptorFacts = QStringLiteral(
    "select D.DESCRIPTORCODE, D.STDSELLPRICE, D.STDBUYPRICE, D.LASTCOST, D.AVERAGECOST, D.STANDARDCOST, "
    "D.NEARESTAMOUNT, D.PRICINGGROUP, "
    "(select first 1 I.SOURCEDBY from ITEMMASTER I where I.ITEMCODE = :CODE) as SOURCEDBY, "
    "cast(null as double precision) as CONVERSIONFACTOR, cast(null as numeric(9,4)) as DISCOUNTPERCENT, "
    "(select count(*) from PRICINGRULES) as RULECOUNT, "
    "(select first 1 R.GETBESTPRICE from PRICINGRULES R) as GETBESTPRICE, "
    "(select first 1 R.ROUNDUPPRICES from PRICINGRULES R) as ROUNDUPPRICES, "
    "(select first 1 R.ROUNDSTYLE from PRICINGRULES R) as ROUNDSTYLE, "
    "(select first 1 T.TAXRATE from TAXCODES T where T.TAXCODE = :TAXCODE) as TAXRATE "
    "from RDB$DATABASE "
    "left join DESCRIPTORMASTER D on D.DESCRIPTORCODE = :CODE");

// A task bill is priced as its descriptor, but its standard sell price is
// the one its own method finds.
const QString kTaskBillFacts = QString(kDescriptorFacts)
    .replace(QStringLiteral("D.STDSELLPRICE,"),
             QStringLiteral("(select first 1 P.STDPRICE from GET_TASKBILLSTDPRICE(D.DESCRIPTORCODE) P) as STDSELLPRICE,"));

// It has none of the price, unit or settings columns, so facts() must not ask for them when the
// kind is Other.
const QString kOtherFacts = QStringLiteral(
    "select (select first 1 I.SOURCEDBY from ITEMMASTER I where I.ITEMCODE = :CODE) as SOURCEDBY, "
    "(select first 1 T.TAXRATE from TAXCODES T where T.TAXCODE = :TAXCODE) as TAXRATE "
    "from RDB$DATABASE");

// The name as stored, else in any letter case (each on its own index).
const QString kCustomerLevels = QStringLiteral(
    "select first 1 PRICELEVEL, OVERRIDEPRICELEVEL, RATELEVEL from CUSTOMERMASTER where CUSTOMER = :CUSTOMER");
const QString kCustomerLevelsAnyCase = QStringLiteral(
    "select first 1 PRICELEVEL, OVERRIDEPRICELEVEL, RATELEVEL from CUSTOMERMASTER "
    "where upper(CUSTOMER) = upper(:CUSTOMER)");

// The table and field names are literals passed in below, while the code and the levels are bound.
// The left join keeps a price row whose level is missing from PRICELEVELS, with a NULL currency.
// loadLevels reads by position: columns 3 to 7 are the quantities, 8 to 12 the percentages and 13
// the currency.
QString levelRowsSql(const char *table, const char *keyField)
{
    return QStringLiteral("select S.PRICELEVEL, S.CALCULATIONMETHOD, S.PRICEFACTOR, "
                          "S.BREAK1QTY, S.BREAK2QTY, S.BREAK3QTY, S.BREAK4QTY, S.BREAK5QTY, "
                          "S.BREAK1PERCENT, S.BREAK2PERCENT, S.BREAK3PERCENT, S.BREAK4PERCENT, S.BREAK5PERCENT, "
                          "L.CURRENCYCODE from %1 S left join PRICELEVELS L on L.PRICELEVEL = S.PRICELEVEL "
                          "where S.%2 = :CODE and S.PRICELEVEL in (:L1, :L2, :L3)")
        .arg(QLatin1String(table), QLatin1String(keyField));
}

const QString kItemLevelRows = levelRowsSql("ITEMSELLPRICES", "ITEMCODE");
const QString kDescriptorLevelRows = levelRowsSql("DESCRIPTORSELLPRICES", "DESCRIPTORCODE");

bool flagOf(const QVariant &v)
{
    return v.isValid() && v.toInt() != 0;
}

} // namespace

db::Decimal decimalOf(const QVariant &value)
{
    return common::AmountOf(value);
}

db::Database &priceDatabase()
{
    return core::companyDatabase();
}

db::Transaction *priceTransaction()
{
    return core::companyReadTransaction();
}

// Run can be called twice, each time with a new query, so it must set its results afresh and not
// add to what the first call left. Only db::DbError leads to the second run; another exception
// from Run goes straight to the caller.
void runCompanyProcedure(const QString &Sql, const QString &Description,
                         const std::function<void(db::Query &)> &Run)
{
    try {
        db::Query q(&priceDatabase(), Sql, priceTransaction());
        // A failure here is answered by the second run, not shown.
        q.description = Description + QStringLiteral(" nodberror");
        Run(q);
        return;
    } catch (const db::DbError &) {
    }
    db::runInOwnTransaction(priceDatabase(), [&](db::Transaction &t) {
        db::Query q(&priceDatabase(), Sql, &t);
        q.description = Description;
        Run(q);
    });
}

void refusePrice(const QString &Text)
{
    // The message has to come before the throw, because db::Abort is thrown without a text.
    core::ShowMessageDialog(Text, ui::MsgKind::Error, ui::BtnOK);
    throw db::Abort();
}

QString noExchangeRateText(const QString &CurrencyCode, const QDate &Date)
{
    const core::FormatSettings &f = core::run().RunFormatSettings;
    return QStringLiteral("There is no exchange rate for currency %1 on %2")
        .arg(CurrencyCode.trimmed(), f.locale.toString(Date, f.shortDateFormat));
}

QString unknownPriceRuleText(const QString &RuleName)
{
    return QStringLiteral("The calculation method \"%1\" is not a price rule, so no price can be worked out from it")
        .arg(RuleName.trimmed());
}

PriceReads::PriceReads(Kind kind, const QString &code, const QString &unit, const QString &taxCode)
    : m_kind(kind), m_code(code), m_unit(unit), m_taxCode(taxCode)
{
}

const CodeFacts &PriceReads::facts()
{
    if (m_facts)
        return *m_facts;
    CodeFacts f;
    const QString &sql = m_kind == Kind::Item         ? kItemFacts
                         : m_kind == Kind::Descriptor ? kDescriptorFacts
                         : m_kind == Kind::TaskBill   ? kTaskBillFacts
                                                      : kOtherFacts;
    db::Query q(&priceDatabase(), sql, priceTransaction());
    q.setParam(QStringLiteral("CODE"), m_code);
    q.setParam(QStringLiteral("TAXCODE"), m_taxCode);
    if (m_kind == Kind::Item)
        q.setParam(QStringLiteral("UNIT"), m_unit);
    q.execute();
    if (q.next()) {
        f.itemSourcedBy = q.value(QStringLiteral("SOURCEDBY")).toString();
        f.taxRate = decimalOf(q.value(QStringLiteral("TAXRATE")));
        if (m_kind != Kind::Other) {
            // The left join leaves this code NULL when no row matched, which tells a missing code
            // from one priced at 0.
            f.exists = q.value(0).isValid();
            f.stdSellPrice = decimalOf(q.value(1));
            f.stdBuyPrice = decimalOf(q.value(2));
            f.lastCost = decimalOf(q.value(3));
            f.averageCost = decimalOf(q.value(4));
            f.standardCost = decimalOf(q.value(5));
            f.nearestAmount = decimalOf(q.value(6));
            f.pricingGroup = q.value(7).toString();
            f.unitFactor = decimalOf(q.value(QStringLiteral("CONVERSIONFACTOR")));
            f.unitDiscount = decimalOf(q.value(QStringLiteral("DISCOUNTPERCENT")));
            // The settings row counts only when there is exactly one.
            if (q.value(QStringLiteral("RULECOUNT")).toInt() == 1) {
                f.getBestPrice = flagOf(q.value(QStringLiteral("GETBESTPRICE")));
                f.roundUpPrices = flagOf(q.value(QStringLiteral("ROUNDUPPRICES")));
                f.roundStyle = q.value(QStringLiteral("ROUNDSTYLE")).toString();
            }
        }
    }
    q.close();
    m_facts = f;
    return *m_facts;
}

// One customer is remembered at a time. Asking for another name overwrites the same object, so a
// reference kept from an earlier call then shows the new customer's levels.
const CustomerLevels &PriceReads::customer(const QString &name)
{
    if (m_customer && m_customerName == name)
        return *m_customer;
    CustomerLevels c;
    for (const QString *sql : {&kCustomerLevels, &kCustomerLevelsAnyCase}) {
        if (name.trimmed().isEmpty())
            break;
        db::Query q(&priceDatabase(), *sql, priceTransaction());
        q.setParam(QStringLiteral("CUSTOMER"), name);
        q.execute();
        const bool found = q.next();
        if (found) {
            c.priceLevel = q.value(0).toString();
            c.overridePriceLevel = q.value(1).toString();
            c.rateLevel = q.value(2).toString();
        }
        q.close();
        if (found)
            break;
    }
    // A customer that was not found is remembered too, with blank levels, so asking again runs no
    // statement.
    m_customerName = name;
    m_customer = c;
    return *m_customer;
}

// Takes out blank, repeated and already read levels, then reads the rest three at a time to suit
// the statement's three level parameters. New levels A, B, C and D make two runs: A, B and C, then
// D alone.
void PriceReads::loadLevels(const QStringList &levels)
{
    QStringList wanted;
    for (const QString &l : levels)
        if (!l.trimmed().isEmpty() && !m_levelsRead.contains(l) && !wanted.contains(l))
            wanted << l;
    if (wanted.isEmpty() || m_kind == Kind::Other)
        return;
    while (!wanted.isEmpty()) {
        const QStringList batch = wanted.mid(0, 3);
        wanted = wanted.mid(3);
        db::Query q(&priceDatabase(), m_kind == Kind::Item ? kItemLevelRows : kDescriptorLevelRows,
                    priceTransaction());
        q.setParam(QStringLiteral("CODE"), m_code);
        // A short batch fills the spare parameters with its first level: D alone is bound to L1,
        // L2 and L3, and IN still gives each matching row once.
        for (int i = 0; i < 3; ++i)
            q.setParam(QStringLiteral("L%1").arg(i + 1), batch.value(i, batch.first()));
        q.execute();
        while (q.next()) {
            LevelRow r;
            r.level = q.value(0).toString();
            r.method = q.value(1).toString();
            r.factor = decimalOf(q.value(2));
            for (int i = 0; i < 5; ++i) {
                r.breakQty[i] = decimalOf(q.value(3 + i));
                r.breakPercent[i] = decimalOf(q.value(8 + i));
            }
            r.levelCurrency = q.value(13).toString();
            m_rows.push_back(r);
        }
        // Levels without a row are noted as well, so levelRow does not query for them again.
        m_levelsRead << batch;
    }
}

// The pointer goes into m_rows, which can move its elements when another level is read. To hold
// several rows at once, pass all their levels to loadLevels first.
const LevelRow *PriceReads::levelRow(const QString &level)
{
    if (level.trimmed().isEmpty() || m_kind == Kind::Other)
        return nullptr;
    loadLevels({level});
    for (const LevelRow &r : m_rows)
        if (r.level == level)
            return &r;
    return nullptr;
}

} // namespace items::pricing
