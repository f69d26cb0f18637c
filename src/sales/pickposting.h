#pragma once
// Posting the picking screen's rows into a sales order: each row with a
// quantity becomes one pick (SALESDELLINESPICKED) of a sales line; a code
// the order does not hold first gets a new line, priced by the price
// engine; a line picked beyond its ordered quantity has it raised.
//
// The whole posting is one unit of work behind a lock of the order's
// header row: it commits once or writes nothing, and a second workstation
// posting a pick of the same order waits at most 5 s, then is told
// kDeliveryBusyMessage with nothing written. Every choice the user makes
// (which line of several a row is for) is asked before the lock is taken.

#include "platform/db/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <stdexcept>

namespace db {
class DataSet;
}

namespace sales {

// The code types of pick rows.
inline const QString kItemCode = QStringLiteral("Item Code");
inline const QString kDescriptorCode = QStringLiteral("Descriptor Code");
inline const QString kLabourCode = QStringLiteral("Labour Code");
inline const QString kKitsetCode = QStringLiteral("Kitset Code");
inline const QString kCatalogueCode = QStringLiteral("Catalogue Code");

// One pick row as the screen holds it.
struct PickRow {
    QString OrderNumber;
    QDate PickDate;
    int LineNumber = 0;
    QString CodeType;
    QString LineCode;
    QString PickUnit;
    db::Decimal PickedQty;
    db::Money PickedUnitCost;
    QString LineDescription;
    QString PickWarehouse, PickLocation;
    QString SerialNo;
    QDate ExpiryDate; // invalid: none
    QString BatchNo, RevisionNo, ItemGrade, ItemColour, ItemSize;
    QString RecordedNotes;
    QString LinkedCatalogueName;
    double LineID = 0;
};

// The rows of the picking screen's table, in grid order.
QList<PickRow> pickRowsOf(db::DataSet &Issues);

// A row refused before or during the posting: its message, and the row
// (0-based, in grid order; -1 for the posting as a whole).
class PickRefused : public std::runtime_error {
public:
    PickRefused(int Row, const QString &Message)
        : std::runtime_error(Message.toStdString()), row(Row), message(Message)
    {
    }
    int row;
    QString message;
};

// The tracking checks of every "Item Code" row of a tracked item, and the
// same item and serial number on two rows or a serial row of a quantity
// other than 1 (-1 for a negative one): the first failure, or row -1 with
// an empty message when all pass.
PickRefused CheckPickRows(const QList<PickRow> &Rows);

// Which line each row is for, as far as it can be known before the
// posting: the row's LineID, the only matching line, or the user's choice
// among several (IssueTargetCancelled when the list is closed); 0 for a
// code the order does not hold yet. Rows of quantity 0 are skipped (0).
QList<double> ResolvePickLines(const QList<PickRow> &Rows);

struct PickPostingResult {
    int picks = 0;
    int newLines = 0;
};

// Posts the rows (Lines from ResolvePickLines) in one unit of work on a
// transaction of its own. OverrideLocations is the screen's box,
// OrderDate the price date of new lines. PickRefused for a row refused on
// its way in (a negative quantity), kDeliveryBusyMessage (row -1) while
// another workstation holds the order; any other error goes on. Nothing is
// written unless everything is.
PickPostingResult PostPickRows(const QString &OrderNumber, const QDate &OrderDate, bool OverrideLocations,
                               const QList<PickRow> &Rows, const QList<double> &Lines);

} // namespace sales
