#pragma once
// The lines of an inventory count made from its selection criteria: one
// line per stock record that the criteria select, recording the quantity
// on hand at that moment; with the count styles that ask for them, also
// lines of quantity 0 for places where an item moved before or where it
// is issued from by default and has no stock now. An item that stands at
// the place on another count still "InProgress" gets no line, so that no
// stock is counted twice.
//
// The run writes in a transaction of its own, committed at its end; a
// cancel or an error rolls it back, so no line of that run stays.

#include <QList>
#include <QString>
#include <QVariantMap>

namespace db {
class DataSet;
}

namespace inventory {

inline const QString kCountStyleCurrentOnly = QStringLiteral("Current Inventory Only");
inline const QString kCountStylePastHistory = QStringLiteral("Current Inventory Plus Items with Past History");
inline const QString kCountStyleZeroStock = QStringLiteral("Current Inventory Plus Items with Zero Stock");

// The criteria of a count header (a blank criterion takes no part).
struct CountCriteria {
    int countNo = 0;
    QString style;
    QVariantMap values; // header column -> value, only those not blank
};
CountCriteria CountCriteriaOf(db::DataSet &Header);

// A statement with its bound parameters.
struct CountQuery {
    QString sql;
    QVariantMap params;
};
// Query 1, the stock records; query 2, the extra places of the style (an
// empty statement for "Current Inventory Only").
CountQuery CountStockQuery(const CountCriteria &Criteria);
CountQuery CountExtraPlacesQuery(const CountCriteria &Criteria);

struct CountGenerationResult {
    int inserted = 0;
    int excluded = 0;
};

// Runs the generation with the progress window ("Generating Data...").
// Throws core::RecordRefused("Operation cancelled by user") when the user
// cancels, and the database's error when a statement fails; either way
// the run's writes are rolled back and the progress window hidden.
CountGenerationResult GenerateCountLines(const CountCriteria &Criteria);

// The message of excluded items.
QString ExcludedItemsMessage(int Excluded);

} // namespace inventory
