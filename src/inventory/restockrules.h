#pragma once
// The rules of the re-stocking templates and the location re-stock that
// need no window: the checks of a template, of its levels and of a
// re-stock line, the item's only unit, and the re-stock line's pick list
// statements.

#include <QString>
#include <QVariant>

namespace db {
class DataSet;
}

namespace inventory {

// Unit cleared, then the item's unit when the item has exactly one
// ITEMUNITS row.
void GetOnlyItemUnit(const QString &ItemCode, QString &Unit);

// The refusal of a template before it is saved (blank: none).
QString ValidateInventoryTemplate(const QString &TemplateCode, const QString &Description);
// The refusal of a template level: its unit must be one of the item's
// units, the same spelling first and then in any letter case.
QString ValidateTemplateLevel(const QString &ItemCode, const QString &Unit);

// What a re-stock line holds when it is checked before its save.
struct ReStockLineValues {
    QString item;
    QString unit;
    double transferQty = 0;
    double onHandQty = 0;
    bool tracked = false;
    bool inserting = false;
    int batchNo = 0;
};
ReStockLineValues ReStockLineValuesOf(db::DataSet &Line, int BatchNo, bool Inserting);
// The checks in order: a negative quantity, more than on hand for an
// untracked item, a second line of the same item and unit (blank: none).
QString ValidateReStockLine(const ReStockLineValues &Line);
// A line of the batch already has the item in the unit.
bool ReStockLineExists(int BatchNo, const QString &ItemCode, const QString &Unit);
// Some line of the batch has an actual quantity other than 0.
bool BatchHasTransferQty(int BatchNo);

// The stock picker over the source place (warehouse, location when not
// blank): item, unit, summed quantity, warehouse and location, answered
// as item;unit;warehouse;location. ItemOnly narrows it to one item and
// answers unit;warehouse;location.
QString ReStockPickerSql(bool WithLocation, bool ItemOnly);

// The sum of the actual quantities of the picks of a re-stock line.
double GetPickedTransferQty(const QVariant &LineId);
// Makes the picks of a line that has none: one per stock row of the item
// in the unit at the source warehouse and location. The number made.
int CreateReStockPicks(const QVariant &LineId, const QString &ItemCode, const QString &Unit, const QString &Warehouse,
                       const QString &Location);

} // namespace inventory
