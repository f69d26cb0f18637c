/*
 * Supplies the defaults and the cost of an inventory adjustment line and decides whether the line
 * may be saved. An item code brings its unit, site, issuing place and cost, and the cost can be
 * worked out again for another warehouse or unit. For the checks, the item's tracking settings and
 * a stock lookup are gathered into a plain struct; the validation then works from that struct and
 * the line's own fields. The facts must therefore be read for the same item and serial number that
 * the line holds.
 */
#include "inventory/adjustmentrules.h"

#include "core/fieldlookups.h"
#include "documents/documentservices.h"
#include "items/itemservices.h"
#include "common/existencetests.h"
#include "platform/db/dataset.h"

namespace inventory {

namespace {

// A value made of spaces counts as blank, because the text is trimmed before the test.
bool blank(db::DataSet &Line, const char *Field)
{
    return Line.fieldByName(QLatin1String(Field)).asString().trimmed().isEmpty();
}

// Sets the field to null, but writes only when it holds something, so a field that is already null
// is left untouched.
void clear(db::DataSet &Line, const char *Field)
{
    db::Field &f = Line.fieldByName(QLatin1String(Field));
    if (!f.isNull())
        f.setValue(QVariant());
}

// Both cost lookups below take their method from here, so a defaulted cost and a recalculated one
// follow the same rule.
QString costMethod()
{
    return core::GetSQLFieldAsString(QStringLiteral("ITEMRULES"), QStringLiteral("ADJUSTMENTCOSTDEFAULT"));
}

} // namespace

QString GetCurrentUserSiteName()
{
    return documents::GetUserPOSSiteName();
}

db::Decimal RecalculateAdjustmentCost(const QString &ItemCode, const QString &WarehouseCode, const QString &Unit)
{
    const QString site = core::GetFieldValueByKey(QStringLiteral("WAREHOUSEMASTER"), QStringLiteral("SITENAME"),
                                                  WarehouseCode, QStringLiteral("WAREHOUSECODE"));
    const db::Decimal cost = items::GetItemCostBySite(ItemCode, site, costMethod());
    const db::Decimal factor = items::GetItemUnitConversionFactor(ItemCode, Unit);
    // Rounding comes after the multiplication: 0.12345 at a factor of 10 gives 1.2345, while
    // rounding the cost first would give 1.235.
    return (cost * factor).rounded(4);
}

AdjustmentItemDefaults ItemCodeDefaults(const QString &ItemCode, const QString &HeaderSite)
{
    AdjustmentItemDefaults d;
    d.unit = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMUNIT"), ItemCode,
                                      QStringLiteral("ITEMCODE"));
    d.description = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), ItemCode,
                                             QStringLiteral("ITEMCODE"));
    // An item without revision tracking leaves the revision empty, even when its master row names
    // a current one.
    if (items::IsItemRevisionTracked(ItemCode))
        d.revision = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("CURRENTREVISION"), ItemCode,
                                              QStringLiteral("ITEMCODE"));
    d.site = HeaderSite.trimmed().isEmpty() ? GetCurrentUserSiteName() : HeaderSite;
    // The lookup takes a receiving pair as well as the issuing pair; the defaults carry just the
    // issuing one, so these two are dropped.
    QString receiptWarehouse, receiptLocation;
    items::GetItemSiteWarehouseLocation(ItemCode, d.site, QStringLiteral("Inventory"), d.issueWarehouse,
                                        d.issueLocation, receiptWarehouse, receiptLocation);
    // Needs d.site settled above. No unit factor is applied here, unlike in
    // RecalculateAdjustmentCost.
    d.siteCost = items::GetItemCostBySite(ItemCode, d.site, costMethod());
    return d;
}

AdjustmentLineFacts ReadLineFacts(const QString &ItemCode, const QString &SerialNo)
{
    AdjustmentLineFacts f;
    f.serialTracked = items::IsItemSerialTracked(ItemCode);
    f.expiryTracked = items::IsItemExpiryTracked(ItemCode);
    f.batchTracked = items::IsItemBatchTracked(ItemCode);
    f.revisionTracked = items::IsItemRevisionTracked(ItemCode);
    f.gradeTracked = items::IsItemGradeTracked(ItemCode);
    f.colourTracked = items::IsItemColourTracked(ItemCode);
    f.sizeTracked = items::IsItemSizeTracked(ItemCode);
    f.gradeForContainers = items::IsGradeUsedForContainers();
    f.colourForContainers = items::IsColourUsedForContainers();
    // The stock is searched for serial-tracked items alone; for others this stays false and the
    // checks do not look at it.
    f.serialInStock = f.serialTracked
                      && common::RecordExistsByTwoKeys(QStringLiteral("INVENTORY"), QStringLiteral("ITEMCODE"),
                                                       QStringLiteral("SERIALNO"), ItemCode, SerialNo);
    return f;
}

// A failing check returns at once, but what earlier checks cleared stays cleared. An item without
// expiry tracking whose required batch number is missing loses its expiry date and still gets the
// batch message.
QString ValidateAdjustmentLine(db::DataSet &Line, const AdjustmentLineFacts &Facts)
{
    const db::Field &qtyField = Line.fieldByName(QStringLiteral("ADJUSTMENTQTY"));
    // A null quantity counts as 0, so a serial-tracked item fails the rule of 1 or -1 and any
    // other item fails the zero check.
    const double qty = qtyField.isNull() ? 0 : qtyField.asDouble();
    if (Facts.serialTracked && qty != 1 && qty != -1)
        return QStringLiteral("Serial Tracked Items can only have a qty of 1 or -1");
    if (Facts.serialTracked && qty == -1 && !Facts.serialInStock)
        return QStringLiteral("Serial Tracked Item must exist to adjust with qty of -1");
    if (Facts.serialTracked && blank(Line, "SERIALNO"))
        return QStringLiteral("Please enter the Serial Number");
    if (!Facts.serialTracked && qty == 0)
        return QStringLiteral("Adjustment Qty cannot be zero");
    // A null cost passes, and so does 0.
    const db::Field &cost = Line.fieldByName(QStringLiteral("ADJUSTMENTCOST"));
    if (!cost.isNull() && documents::decimalValue(cost.value()).isNegative())
        return QStringLiteral("Cost must be greater than or equal to zero");
    if (blank(Line, "LOCATION"))
        return QStringLiteral("Please enter the Location");
    if (blank(Line, "ITEMCODE"))
        return QStringLiteral("Please enter the Item Code");
    if (blank(Line, "UNIT"))
        return QStringLiteral("Please enter the Unit");
    if (blank(Line, "ADJUSTMENTTYPE"))
        return QStringLiteral("Please enter the Adjustment Type");
    if (Facts.expiryTracked) {
        if (Line.fieldByName(QStringLiteral("EXPIRYDATE")).isNull())
            return QStringLiteral("Please enter an Expiry Date");
    } else {
        clear(Line, "EXPIRYDATE");
    }
    if (Facts.batchTracked) {
        if (blank(Line, "BATCHNO"))
            return QStringLiteral("Please enter a Batch Number");
    } else {
        clear(Line, "BATCHNO");
    }
    if (Facts.revisionTracked) {
        if (blank(Line, "REVISIONNO"))
            return QStringLiteral("Please enter a Revision Number");
    } else {
        clear(Line, "REVISIONNO");
    }
    // Where grades are used for containers, a blank grade passes and stays blank on the line. The
    // colour check below works the same way.
    if (Facts.gradeTracked) {
        if (!Facts.gradeForContainers && blank(Line, "ITEMGRADE"))
            return QStringLiteral("Please enter a Grade");
    } else {
        clear(Line, "ITEMGRADE");
    }
    if (Facts.colourTracked) {
        if (!Facts.colourForContainers && blank(Line, "ITEMCOLOUR"))
            return QStringLiteral("Please enter a Colour");
    } else {
        clear(Line, "ITEMCOLOUR");
    }
    if (Facts.sizeTracked) {
        if (blank(Line, "ITEMSIZE"))
            return QStringLiteral("Please enter a Size");
    } else {
        clear(Line, "ITEMSIZE");
    }
    return QString();
}

} // namespace inventory
