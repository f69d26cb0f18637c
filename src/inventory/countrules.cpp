/*
 * Takes a count line out of its dataset as plain values and decides whether it may be stored.
 * CountLineValuesOf has to read the line while the dataset is still in its insert or edit state;
 * ValidateCountLine then works on that copy and the item services alone. CountLineVariance stands
 * apart and only subtracts.
 */
#include "inventory/countrules.h"

#include "items/itemservices.h"
#include "platform/db/dataset.h"

namespace inventory {

double CountLineVariance(const QVariant &CountQty, const QVariant &SystemQty)
{
    // An uncounted line with 8 recorded shows 0, not -8; a count of 0 against the same 8 does show
    // -8.
    if (!CountQty.isValid() || CountQty.isNull())
        return 0;
    const double recorded = SystemQty.isValid() && !SystemQty.isNull() ? SystemQty.toDouble() : 0;
    return CountQty.toDouble() - recorded;
}

CountLineValues CountLineValuesOf(db::DataSet &Line, int CountNo)
{
    const auto text = [&Line](const char *Field) { return Line.fieldByName(QLatin1String(Field)).asString().trimmed(); };
    CountLineValues v;
    v.countNo = CountNo;
    // The id, the expiry date and the count stay variants, so that a null remains distinct from 0
    // or an empty text.
    v.lineId = Line.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    v.inserting = Line.state() == db::DataSetState::Insert;
    v.item = text("ITEMCODE");
    v.warehouse = text("WAREHOUSECODE");
    v.location = text("LOCATIONCODE");
    v.unit = text("COUNTUNIT");
    v.serial = text("SERIALNO");
    v.batch = text("BATCHNO");
    v.revision = text("REVISIONNO");
    v.grade = text("ITEMGRADE");
    v.colour = text("ITEMCOLOUR");
    v.size = text("ITEMSIZE");
    v.expiry = Line.fieldByName(QStringLiteral("EXPIRYDATE")).value();
    v.countQty = Line.fieldByName(QStringLiteral("COUNTQTY")).value();
    return v;
}

QString ValidateCountLine(const CountLineValues &Line)
{
    const bool counted = Line.countQty.isValid() && !Line.countQty.isNull();
    const double qty = counted ? Line.countQty.toDouble() : 0;
    // Comes before the test for negatives, so -1 on a serial-tracked item gets this message; 0 and
    // 1 skip the item lookup.
    if (counted && qty != 0 && qty != 1 && items::IsItemSerialTracked(Line.item))
        return QStringLiteral("Serial Tracked Items can only have a qty of 1 or 0");
    if (counted && qty < 0)
        return QStringLiteral("Count Qty cannot be less than zero");
    // An edited line stops here: the matches are looked for only when a line is being added.
    if (!Line.inserting)
        return QString();
    if (items::StockRecordMatchesLine(Line.item, Line.location, Line.warehouse, Line.expiry, Line.size, Line.colour,
                                      Line.grade, Line.revision, Line.batch, Line.serial, Line.unit))
        return QStringLiteral("Items with existing inventory cannot be added to a count ");
    if (items::CountLineMatches(Line.countNo, Line.item, Line.location, Line.warehouse, Line.expiry, Line.size,
                                Line.colour, Line.grade, Line.revision, Line.batch, Line.serial, Line.unit,
                                Line.lineId))
        return QStringLiteral("An Inventory count line already exists that matches the line you have entered");
    return QString();
}

} // namespace inventory
