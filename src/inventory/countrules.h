#pragma once
// The rules of an inventory count's lines, apart from the screen: the
// variance shown, and the checks before a line is stored.

#include <QString>
#include <QVariant>

namespace db {
class DataSet;
}

namespace inventory {

// "Variance": the counted less the recorded quantity, 0 while the line is
// not counted (a null count is never read as 0).
double CountLineVariance(const QVariant &CountQty, const QVariant &SystemQty);

// What the checks read of a line.
struct CountLineValues {
    int countNo = 0;
    QVariant lineId;
    bool inserting = false;
    QString item, warehouse, location, unit;
    QString serial, batch, revision, grade, colour, size;
    QVariant expiry;
    QVariant countQty;
};
CountLineValues CountLineValuesOf(db::DataSet &Line, int CountNo);

// The first refusal of a line, in order: a serial-tracked item counted
// other than 0 or 1; a count below 0; a new line that a stock record
// matches; a new line that another line of the count matches. Empty when
// the line may be stored.
QString ValidateCountLine(const CountLineValues &Line);

} // namespace inventory
