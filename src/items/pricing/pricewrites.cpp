// The price and cost writes of the postings. Each statement text is fixed
// per table and column, so the company connection's statement cache keeps
// it prepared and a batch re-executes it with new values.

#include "items/pricing/pricewrites.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

namespace {

// Builds the update and insert statements behind price and cost postings and runs each one on the
// company database inside the transaction the caller passes in. The IsItem flag steers every
// write: it picks the item or the descriptor table and the code column that goes with it. Only
// those fixed names and the column choices are joined into the text, while codes, prices,
// suppliers and sites travel as bound parameters. The helpers here hold no state, so what earlier
// writes of the same posting did is visible to later ones only through the shared transaction.
QVariant money(const db::Decimal &Value)
{
    return QVariant::fromValue(Value);
}

// Returns what execSql reports, but the writers here drop it, so an update that matched no row
// passes silently.
int run(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params)
{
    return db::execSql(core::companyDatabase(), Sql, Params, &Transaction);
}

// The sell-price table of an item or a descriptor and its code column.
QString sellPriceTable(bool IsItem)
{
    return IsItem ? QStringLiteral("ITEMSELLPRICES") : QStringLiteral("DESCRIPTORSELLPRICES");
}

QString codeColumn(bool IsItem)
{
    return IsItem ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE");
}

// Shared by the update, the insert and the combined statement of a level row, so all three must
// keep using exactly these four parameter names. The factor is bound as a double, unlike the
// prices and costs, which stay decimal through money().
QVariantMap levelRowParams(const QString &Code, const QString &PriceLevel, const QString &CalculationMethod,
                           const db::Decimal &PriceFactor)
{
    return {{QStringLiteral("METHOD"), CalculationMethod},
            {QStringLiteral("FACTOR"), PriceFactor.toDouble()},
            {QStringLiteral("CODE"), Code},
            {QStringLiteral("PRICELEVEL"), PriceLevel}};
}

} // namespace

// Changes existing rows only: a supplier without a buy row for the code gets none, and the
// standard price is left alone.
void UpdateSupplierBuyPrice(const QString &Code, const QString &Supplier, db::Transaction &Transaction,
                            const db::Money &NewPrice, bool IsItem)
{
    run(Transaction,
        IsItem ? QStringLiteral("update ITEMBUYPRICES set UNITBUYPRICE=:PRICE where ITEMCODE=:CODE and SUPPLIER=:SUPPLIER")
               : QStringLiteral("update DESCRIPTORBUYPRICES set UNITBUYPRICE=:PRICE where DESCRIPTORCODE=:CODE "
                                "and SUPPLIER=:SUPPLIER"),
        {{QStringLiteral("PRICE"), money(NewPrice)},
         {QStringLiteral("CODE"), Code},
         {QStringLiteral("SUPPLIER"), Supplier}});
}

void UpdateStandardPrice(const QString &Code, db::Transaction &Transaction, bool IsSell, const db::Money &NewPrice,
                         const db::Money &NewPriceWithTax, bool IsItem)
{
    const QString table = IsItem ? QStringLiteral("ITEMMASTER") : QStringLiteral("DESCRIPTORMASTER");
    QString set;
    QVariantMap params{{QStringLiteral("PRICE"), money(NewPrice)}, {QStringLiteral("CODE"), Code}};
    // A tax-inclusive price of 0 means "not given": the column is then left out of the statement
    // and keeps its stored value instead of being set to 0. For a buy price NewPriceWithTax is
    // ignored, whatever it holds.
    if (IsSell && !NewPriceWithTax.isZero()) {
        set = QStringLiteral("STDSELLPRICE=:PRICE, STDSELLPRICEINCTAX=:PRICEWITHTAX");
        params.insert(QStringLiteral("PRICEWITHTAX"), money(NewPriceWithTax));
    } else {
        set = IsSell ? QStringLiteral("STDSELLPRICE=:PRICE") : QStringLiteral("STDBUYPRICE=:PRICE");
    }
    run(Transaction,
        QStringLiteral("update ") + table + QStringLiteral(" set ") + set + QStringLiteral(" where ")
            + codeColumn(IsItem) + QStringLiteral("=:CODE"),
        params);
}

// Writes one cost column in one of three places. With IsItem and a Site of " MAIN " only the
// ITEMSITEMASTER row of MAIN changes; with a blank Site the ITEMMASTER row does. A descriptor has
// no cost per site here, so its Site is ignored.
void UpdateItemCost(const QString &Code, db::Transaction &Transaction, bool IsStandardCost, const db::Money &NewCost,
                    bool IsItem, const QString &Site)
{
    const QString column = IsStandardCost ? QStringLiteral("STANDARDCOST") : QStringLiteral("AVERAGECOST");
    const QString site = Site.trimmed();
    QVariantMap params{{QStringLiteral("COST"), money(NewCost)}, {QStringLiteral("CODE"), Code}};
    QString sql;
    if (!IsItem) {
        sql = QStringLiteral("update DESCRIPTORMASTER set ") + column + QStringLiteral("=:COST where DESCRIPTORCODE=:CODE");
    } else if (!site.isEmpty()) {
        sql = QStringLiteral("update ITEMSITEMASTER set ") + column
            + QStringLiteral("=:COST where ITEMCODE=:CODE and SITENAME=:SITENAME");
        // Added only in this branch, because the other two statements have no SITENAME parameter
        // to bind.
        params.insert(QStringLiteral("SITENAME"), site);
    } else {
        sql = QStringLiteral("update ITEMMASTER set ") + column + QStringLiteral("=:COST where ITEMCODE=:CODE");
    }
    run(Transaction, sql, params);
}

// Changes the method and factor of a row that must already be there; for a missing one use
// SaveSellPriceLevelRow with CreateWhenMissing.
void UpdateSellPriceLevelRow(const QString &Code, const QString &PriceLevel, const QString &CalculationMethod,
                             bool IsItem, const db::Decimal &PriceFactor, db::Transaction &Transaction)
{
    run(Transaction,
        QStringLiteral("update ") + sellPriceTable(IsItem)
            + QStringLiteral(" set CALCULATIONMETHOD=:METHOD, PRICEFACTOR=:FACTOR where ") + codeColumn(IsItem)
            + QStringLiteral("=:CODE and PRICELEVEL=:PRICELEVEL"),
        levelRowParams(Code, PriceLevel, CalculationMethod, PriceFactor));
}

// Adds the row without looking for one first, so the caller has to know that the code has no row
// of this level yet.
void InsertSellPriceLevelRow(const QString &Code, const QString &PriceLevel, const QString &CalculationMethod,
                             bool IsItem, const db::Decimal &PriceFactor, db::Transaction &Transaction)
{
    run(Transaction,
        QStringLiteral("insert into ") + sellPriceTable(IsItem) + QLatin1String(" (") + codeColumn(IsItem)
            + QStringLiteral(", PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) values (:CODE, :PRICELEVEL, :METHOD, :FACTOR)"),
        levelRowParams(Code, PriceLevel, CalculationMethod, PriceFactor));
}

// Any valid value means a row was found; an empty result gives an invalid QVariant and so false.
bool SellPriceLevelRowExists(const QString &Code, const QString &PriceLevel, bool IsItem,
                             db::Transaction &Transaction)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 SYSUNIQUEID from ") + sellPriceTable(IsItem)
                               + QStringLiteral(" where ") + codeColumn(IsItem)
                               + QStringLiteral("=:CODE and PRICELEVEL=:PRICELEVEL"),
                           {{QStringLiteral("CODE"), Code}, {QStringLiteral("PRICELEVEL"), PriceLevel}}, &Transaction)
        .isValid();
}

void SaveSellPriceLevelRow(const QString &Code, const QString &PriceLevel, const QString &CalculationMethod,
                           const db::Decimal &PriceFactor, db::Transaction &Transaction, bool CreateWhenMissing,
                           bool IsItem)
{
    // One statement per line either way: the change of a missing row
    // touches nothing, and the key (code, level) is unique, so matching on it
    // changes the row there is or adds the one there is not.
    if (!CreateWhenMissing) {
        // The flags change places between the two signatures: IsItem comes before the factor here
        // but last in the caller's own list.
        UpdateSellPriceLevelRow(Code, PriceLevel, CalculationMethod, IsItem, PriceFactor, Transaction);
        return;
    }
    run(Transaction,
        QStringLiteral("update or insert into ") + sellPriceTable(IsItem) + QLatin1String(" (") + codeColumn(IsItem)
            + QStringLiteral(", PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) values (:CODE, :PRICELEVEL, :METHOD, :FACTOR) "
                             "matching (")
            + codeColumn(IsItem) + QStringLiteral(", PRICELEVEL)"),
        levelRowParams(Code, PriceLevel, CalculationMethod, PriceFactor));
}

} // namespace items
