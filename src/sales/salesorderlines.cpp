/*
 * Decides how a sales order line behaves by its code type, words the stock captions and warning,
 * and sets up the bulk passes that reprice an order's lines. The type decisions turn the type's
 * text into an index and choose from that. For a bulk pass, one of the loop builders supplies the
 * steps that choose and change a line, and RunLinesLoop adds the pricing step and hands the whole
 * to the shared documents loop.
 */
#include "sales/salesorderlines.h"

#include "common/existencetests.h"
#include "common/quantitytext.h"
#include "core/fieldlookups.h"
#include "core/progress.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QElapsedTimer>

namespace sales {

const char *const kInsufficientStock = "There is insufficient stock for this Order Qty";
const char *const kRecalculateQuestion = "Would you like to recalculate line prices?";
const char *const kRecalculatingProgress = "Recalculating line prices...";

namespace {

// The values are positions in SalesLineTypes(), so the two must be reordered or extended together.
enum LineTypeIndex { ItemLine = 0, DescriptorLine = 1, KitsetLine = 2, CatalogueLine = 3 };

// The match is exact and case-sensitive. Unknown or empty text gives -1, which equals none of the
// enumerators, so the callers treat it as no type.
int lineTypeIndex(const QString &LineType)
{
    return int(SalesLineTypes().indexOf(LineType));
}

QString columnText(db::DataSet &Lines, const char *Column)
{
    return Lines.fieldByName(QLatin1String(Column)).asString();
}

} // namespace

const QStringList &SalesLineTypes()
{
    static const QStringList types{QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                   QStringLiteral("Kitset Code"), QStringLiteral("Catalogue Code")};
    return types;
}

// For example, "Kitset Code" has index 2 and gets the lookup, open-master and contents buttons,
// while "Catalogue Code" gets the lookup alone. An unknown type gets no buttons.
CodeEditButtons CodeEditButtonsFor(const QString &LineType, bool CustomSourcedItem)
{
    CodeEditButtons b;
    const int type = lineTypeIndex(LineType);
    b.Lookup = type >= 0;
    b.BarCode = type == ItemLine || type == DescriptorLine;
    b.CustomProduct = type == ItemLine && CustomSourcedItem;
    b.OpenMaster = type == ItemLine || type == DescriptorLine || type == KitsetLine;
    b.UnitLookup = type == ItemLine;
    b.KitsetContents = type == KitsetLine;
    return b;
}

// The unit is locked as soon as the picked quantity is anything but zero, and on lines of other
// types it is never editable.
bool UnitEditEnabled(const QString &LineType, const db::Decimal &PickedQty)
{
    return lineTypeIndex(LineType) == ItemLine && PickedQty.isZero();
}

// Returns 0 for a catalogue line as well as for an unknown type, although CodeEditButtonsFor turns
// the lookup button on for the former.
int LineCodeLookup(const QString &LineType)
{
    switch (lineTypeIndex(LineType)) {
    case ItemLine:
        return 1004;
    case DescriptorLine:
        return 1047;
    case KitsetLine:
        return 1042;
    default:
        return 0;
    }
}

// The comparison is strict and uses the quantity on hand, not the available one: with 5 on hand,
// an order of 5 passes and 6 warns. A code of blanks counts as no code.
bool StockWarningApplies(const StockWarningFacts &Facts)
{
    return lineTypeIndex(Facts.LineType) == ItemLine && !Facts.Code.trimmed().isEmpty() && Facts.WarningsOn
        && !Facts.OrderCopy && !Facts.CustomProduct && Facts.OrderQty > Facts.OnHand
        && Facts.SupplyMethod == QLatin1String("Supply from Stock");
}

// While inserting, the method comes from the item's master row and LineKey is not used. Otherwise
// it comes from the line's own source rows, which can differ from the item's default, and ItemCode
// is not used.
QString StockWarningSupplyMethod(bool Inserting, const QString &ItemCode, qint64 LineKey)
{
    if (Inserting)
        return core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("SUPPLYMETHOD"), ItemCode,
                                        QStringLiteral("ITEMCODE"));
    return core::GetSQLFieldAsString(QStringLiteral("SALESLINESOURCE where HEADERSYSUNIQUEID = :LINE"),
                                     QStringLiteral("SUPPLYMETHOD"), {{QStringLiteral("LINE"), LineKey}});
}

// A null Free leaves that part out of the caption. All values go into one arg call, so a percent
// sign within a unit is not taken for a placeholder.
QString StockCaption(const QString &OnHand, const QString &Available, const QString &Unit, const QString *Free)
{
    using common::QuantityText;
    if (Free)
        return QStringLiteral("Stock ( %1 / Avail %2 / Free %3 %4 )")
            .arg(QuantityText(OnHand), QuantityText(Available), QuantityText(*Free), Unit);
    return QStringLiteral("Stock ( %1 / Avail %2 %3 )").arg(QuantityText(OnHand), QuantityText(Available), Unit);
}

// The texts are inserted as passed, without QuantityText: 5, 2, 1 and 4 give "Rental (Opening: 5 /
// Out 2 / In 1 / Closing 4 )".
QString RentalStockCaption(const QString &Opening, const QString &Out, const QString &In, const QString &Closing)
{
    return QStringLiteral("Rental (Opening: %1 / Out %2 / In %3 / Closing %4 )").arg(Opening, Out, In, Closing);
}

QString MaxKitsetQtyCaption(int Available)
{
    return QStringLiteral("Max Kitset Qty(%1)").arg(Available);
}

// One matching row is enough, whether it names this user or 'ALL_USERS', so the query stops at the
// first.
bool HasSalesOrderCreationScript(const QString &UserName)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 1 from CUSTOMSCRIPTS where SCRIPTSTYLE = 'System Action' and "
                               "SYSTEMACTION = 'Sales;Sales Order Creation' and (USERNAME = :USERNAME or USERNAME = "
                               "'ALL_USERS')"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("USERNAME"), UserName);
    q.execute();
    const bool found = q.next();
    q.close();
    return found;
}

int RunLinesLoop(db::SqlDataSet &Lines, const OrderPricingContext &Header, const LinesLoop &Loop)
{
    documents::LinesLoop loop;
    loop.Progress = Loop.Progress;
    loop.Select = Loop.Select;
    loop.Prepare = Loop.Prepare;
    loop.AfterPost = Loop.AfterPost;
    // Header is held by reference and must stay alive for the whole run, while the mode is copied.
    // When CalculateLinePrice returns false, nothing is written back to the line.
    loop.Price = [&Header, Mode = Loop.PricingMode](db::DataSet &Line) {
        SalesLinePrice line = ReadLinePrice(Line);
        if (CalculateLinePrice(line, Header, Mode, false))
            WriteLinePrice(Line, line);
    };
    return documents::RunLinesLoop(Lines, loop);
}

LinesLoop BatchDiscountLoop(BatchDiscountScope Scope, const db::Decimal &NewDiscount, const db::Decimal &Ratio)
{
    LinesLoop loop;
    loop.Progress = QStringLiteral("Processing...");
    loop.PricingMode = DiscountTyped;
    // Select and Prepare are separate closures that copy their captures, so the discount passes
    // between them through this shared value. Select must therefore run on a line before Prepare
    // does; a rejected line leaves the previous line's discount in place.
    auto discount = std::make_shared<db::Decimal>();
    loop.Select = [=](db::DataSet &Lines) {
        const std::optional<db::Decimal> d =
            BatchDiscountForLine(Scope, columnText(Lines, "LINESTATUS"),
                                 decimalValue(Lines.fieldByName(QStringLiteral("DISCOUNTPERCENT")).value()),
                                 NewDiscount, Ratio);
        if (d)
            *discount = *d;
        return d.has_value();
    };
    loop.Prepare = [=](db::DataSet &Lines) {
        // This flag marks the price as overridden, and CurrencyRepricingLoop later reads it to
        // decide whether the line is repriced.
        Lines.fieldByName(QStringLiteral("PRICEOVERRIDE")).setValue(1);
        Lines.fieldByName(QStringLiteral("DISCOUNTPERCENT")).setValue(QVariant::fromValue(*discount));
    };
    return loop;
}

// Refreshes each line's tax code for the order's customer before the line is priced. The header is
// captured by value, so the returned loop does not depend on the caller's copy.
LinesLoop CustomerRepricingLoop(const OrderPricingContext &Header)
{
    LinesLoop loop;
    loop.Progress = QLatin1String(kRecalculatingProgress);
    loop.Prepare = [Header](db::DataSet &Lines) {
        const QString type = columnText(Lines, "CODETYPE");
        // Stays empty except on catalogue lines, where the number is looked up from the linked
        // catalogue's name.
        QString catalogueNo;
        if (type == QLatin1String("Catalogue Code"))
            catalogueNo = core::GetFieldValueByKey(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUENO"),
                                                   columnText(Lines, "LINKEDCATALOGUENAME"),
                                                   QStringLiteral("CATALOGUENAME"));
        QString taxCode;
        items::GetTaxCodeFromMatrix(Header.Customer, columnText(Lines, "LINECODE"), items::GetCodeTypeKind(type),
                                    items::CustomerParty, catalogueNo, Header.TaxGroup, taxCode);
        // The field is written only when the code differs, and an empty result is stored as null
        // instead of an empty string.
        if (taxCode != columnText(Lines, "TAXCODE"))
            Lines.fieldByName(QStringLiteral("TAXCODE")).setValue(taxCode.isEmpty() ? QVariant() : QVariant(taxCode));
    };
    return loop;
}

// LineNeedsRepricing chooses the lines from OnlyUnlocked and the line's override flag.
LinesLoop CurrencyRepricingLoop(bool OnlyUnlocked)
{
    LinesLoop loop;
    loop.Progress = QLatin1String(kRecalculatingProgress);
    loop.Select = [OnlyUnlocked](db::DataSet &Lines) {
        return LineNeedsRepricing(OnlyUnlocked, Lines.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
    };
    // A chosen line that is still overridden loses its flag here, and a line without the flag is
    // left untouched by this step.
    loop.Prepare = [](db::DataSet &Lines) {
        if (Lines.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool())
            Lines.fieldByName(QStringLiteral("PRICEOVERRIDE")).setValue(0);
    };
    return loop;
}

} // namespace sales
