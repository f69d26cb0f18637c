/*
 * Finds the tax code of a document line by reducing both sides to a tax group and looking the pair
 * up in TAXMATRIX, and converts prices through a stored procedure. The two public lookups differ
 * in where the party's group comes from; both then go through productTaxGroup and matrixTaxCode,
 * which falls back to the system default. GetCodeTypeKind produces the numbers that
 * productTaxGroup switches on, so the two must change together. The matrix and the procedure are
 * read over the pricing connection and transaction, the groups through the core field lookups.
 */
#include "items/pricing/taxcodes.h"

#include "common/textutil.h"
#include "core/fieldlookups.h"
#include "core/systemsettings.h"
#include "items/pricing/pricereads.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

namespace {

// The newest row of the pair in force today (a group left empty matches
// an empty one); a row without a date has always been in force. A pair
// whose rows all start later has none.
const QString kMatrixCode = QStringLiteral(
    "select first 1 M.TAXCODE from TAXMATRIX M "
    "where COALESCE(M.COMPANYTAXGROUP, '') = :PARTYGROUP and COALESCE(M.PRODUCTTAXGROUP, '') = :PRODUCTGROUP "
    "and (M.EFFECTIVEFROM is null or M.EFFECTIVEFROM <= current_date) "
    "order by M.EFFECTIVEFROM desc nulls last");

// An unknown kind, such as the -1 of GetCodeTypeKind, gives an empty group rather than an error;
// the matrix search then looks for rows without a product group.
QString productTaxGroup(const QString &Code, int CodeKind, const QString &CatalogueNo)
{
    const auto byKey = [&](const char *table, const char *key) {
        return core::GetFieldValueByKey(QLatin1String(table), QStringLiteral("TAXGROUP"), Code, QLatin1String(key),
                                        true);
    };
    switch (CodeKind) {
    case 0: return byKey("ITEMMASTER", "ITEMCODE");
    case 1: return byKey("DESCRIPTORMASTER", "DESCRIPTORCODE");
    case 2: {
        bool numeric = false;
        const int no = CatalogueNo.trimmed().toInt(&numeric);
        if (!numeric)
            return QString();
        return core::GetFieldVariantByTwoKeys(QStringLiteral("CATALOGUELINES"), QStringLiteral("TAXGROUP"),
                                              QStringLiteral("CATALOGUENO"), QStringLiteral("CATALOGUECODE"), no, Code)
            .toString();
    }
    case 3: return byKey("LABOURMASTER", "LABOURCODE");
    default: return QString();
    }
}

QString matrixTaxCode(const QString &PartyGroup, const QString &ProductGroup)
{
    db::Query q(&pricing::priceDatabase(), kMatrixCode, pricing::priceTransaction());
    q.setParam(QStringLiteral("PARTYGROUP"), PartyGroup);
    q.setParam(QStringLiteral("PRODUCTGROUP"), ProductGroup);
    q.execute();
    // Found is kept apart from the code: a row in force with an empty TAXCODE gives an empty code,
    // and just a missing row leads to the default.
    const bool found = q.next();
    const QString code = found ? q.value(0).toString() : QString();
    q.close();
    return found ? code : core::GetSystemMasterValue(QStringLiteral("DEFAULTTAXCODE"));
}

} // namespace

int GetCodeTypeKind(const QString &CodeType)
{
    static const QStringList types = {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                      QStringLiteral("Kitset Code"), QStringLiteral("Task Bill Code"),
                                      QStringLiteral("Catalogue Code"), QStringLiteral("Labour Code")};
    // Matched to the words by position: "Task Bill Code" is at index 3, and kinds[3] is 1.
    static const int kinds[] = {0, 1, 1, 1, 2, 3};
    const int i = common::IndexOfText(CodeType, types);
    return i < 0 ? -1 : kinds[i];
}

void GetTaxCodeFromMatrix(const QString &Party, const QString &Code, int CodeKind, int PartyKind,
                          const QString &CatalogueNo, const QString &PartyTaxGroup, QString &TaxCode)
{
    QString partyGroup = PartyTaxGroup;
    if (partyGroup.trimmed().isEmpty()) {
        // Spaces alone are cleared, so that a PartyKind that is neither supplier nor customer
        // searches with an empty group.
        partyGroup.clear();
        if (PartyKind == SupplierParty)
            partyGroup = core::GetFieldValueByKey(QStringLiteral("SUPPLIERMASTER"), QStringLiteral("TAXGROUP"), Party,
                                                  QStringLiteral("SUPPLIER"), true);
        else if (PartyKind == CustomerParty)
            partyGroup = core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("TAXGROUP"), Party,
                                                  QStringLiteral("CUSTOMER"), true);
    }
    TaxCode = matrixTaxCode(partyGroup, productTaxGroup(Code, CodeKind, CatalogueNo));
}

void GetDefaultSalesTaxCode(const QString &Code, int CodeKind, QString &TaxCode, const QString &CatalogueNo)
{
    TaxCode = matrixTaxCode(core::GetSystemMasterValue(QStringLiteral("DEFAULTSALESTAXGROUP")),
                            productTaxGroup(Code, CodeKind, CatalogueNo));
}

db::Money ReturnPriceWithTax(const QString &Direction, const QString &TaxGroup, const db::Money &Price)
{
    // The procedure takes its arguments by position, with the price before the tax group, unlike
    // this function's own parameters.
    const QVariantMap out = db::executeProcedure(pricing::priceDatabase(), QStringLiteral("RETURN_PRICEWITHTAX"),
                                                 {Direction, QVariant::fromValue(Price), TaxGroup},
                                                 pricing::priceTransaction());
    return pricing::decimalOf(out.value(QStringLiteral("THERETURNEDPRICE")));
}

} // namespace items
