/*
 * Tests catalogue headers and price rules before they are stored, numbers new catalogues and makes
 * inventory items of catalogue codes. The refusal functions write nothing: they return the message
 * of the first failed test or an empty string, and the caller decides whether to throw or show it.
 * Conversion runs a stored procedure once for each code, in a transaction of its own.
 */
#include "items/catalogues/cataloguerules.h"

#include "common/existencetests.h"
#include "common/generators.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace items {

const QStringList &CataloguePriceMethods()
{
    // The first text is compared again in CataloguePriceRuleRefusal, so the two must be changed
    // together.
    static const QStringList methods{
        QStringLiteral("Std Sell Price"),           QStringLiteral("Std Sell Price - ($Value)"),
        QStringLiteral("Std Sell Price + ($Value)"), QStringLiteral("Std Sell Price - (%Value)"),
        QStringLiteral("Std Sell Price + (%Value)"), QStringLiteral("Std Buy Price - ($Value)"),
        QStringLiteral("Std Buy Price + ($Value)"),  QStringLiteral("Std Buy Price - (%Value)"),
        QStringLiteral("Std Buy Price + (%Value)"),  QStringLiteral("Std Cost - ($Value)"),
        QStringLiteral("Std Cost + ($Value)"),       QStringLiteral("Std Cost - (%Value)"),
        QStringLiteral("Std Cost + (%Value)")};
    return methods;
}

QString CatalogueHeaderRefusal(const QString &Name, const QString &Description, const QString &Supplier)
{
    if (Name.trimmed().isEmpty())
        return QStringLiteral("Please type a Name");
    if (Description.trimmed().isEmpty())
        return QStringLiteral("Please type a Description");
    if (Supplier.trimmed().isEmpty())
        return QStringLiteral("Please select a Supplier");
    return QString();
}

int NextCatalogueNumber()
{
    // The generator can stand behind numbers already in the table: if it gives 7 and catalogue 7
    // exists, 8 is tried next. Skipped values are not given back.
    int number = int(common::GetNextGeneratorValue(QStringLiteral("SUPPLIERCATALOGUENO"), 1));
    while (common::RecordExists(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUENO"),
                                QString::number(number), true))
        number = int(common::GetNextGeneratorValue(QStringLiteral("SUPPLIERCATALOGUENO"), 1));
    return number;
}

QString CataloguePriceRuleRefusal(int CatalogueNo, const QString &PriceLevel, const QString &Method, double Factor,
                                  bool NewRule)
{
    if (PriceLevel.trimmed().isEmpty())
        return QStringLiteral("Please select a Price Level");
    if (Method.trimmed().isEmpty())
        return QStringLiteral("Please select a Calculation Method");
    // "Std Sell Price" takes the price as it is and is the one method that needs no value. The
    // others are refused at exactly 0; a negative value passes.
    if (Method != QLatin1String("Std Sell Price") && Factor == 0)
        return QStringLiteral("Please enter a value");
    // A stored rule being saved again would find its own row and be refused as its own duplicate.
    if (NewRule
        && common::RecordExistsByTwoKeys(QStringLiteral("CATALOGUESELLPRICES"), QStringLiteral("CATALOGUENO"),
                                         QStringLiteral("PRICELEVEL"), QString::number(CatalogueNo), PriceLevel, true))
        return QStringLiteral("Sorry - Duplicate Price Levels are not allowed");
    return QString();
}

QString LinkedCatalogueLineRefusal(const QString &LinkedItemCode)
{
    return LinkedItemCode.trimmed().isEmpty() ? QString()
                                              : QStringLiteral("Sorry - This Catalogue Code is already linked to an Item");
}

// The result is 0 every time and says nothing about success; a failure reaches the caller as an
// exception.
int CreateItemFromCatalogue(const QString &CatalogueCode, const QString &CatalogueName)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::executeProcedure(database, QStringLiteral("ITEM_CREATIONFROMCATALOGUE"), {CatalogueCode, CatalogueName},
                             &t);
    });
    return 0;
}

int ConvertCatalogueCodes(const QStringList &Codes, const QString &CatalogueName,
                          const std::function<bool(int converted)> &Progress)
{
    int converted = 0;
    for (const QString &code : Codes) {
        CreateItemFromCatalogue(code, CatalogueName);
        ++converted;
        // Progress is asked after the code's commit, so a stop answered at the third code leaves
        // three items made. Without a Progress function the run cannot be stopped this way.
        if (Progress && !Progress(converted))
            throw core::RecordRefused(QStringLiteral("Operation cancelled by user"));
    }
    return converted;
}

} // namespace items
