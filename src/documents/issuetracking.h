#pragma once
// The tracking check of the issue and pick batches (job issues, sales
// picking): before a batch is posted, every "Item Code" row of a tracked
// item must carry the values its tracking kinds need, and a serial number
// leaves once, one at a time, from stock (a return, -1, only when it is
// out of stock).

#include "platform/db/decimal.h"

#include <QDate>
#include <QList>
#include <QString>

namespace documents {

// What the check reads of one batch row.
struct IssueTrackingRow {
    QString CodeType, LineCode;
    db::Decimal Quantity;
    QString SerialNo;
    QDate ExpiryDate; // invalid: none
    QString BatchNo, RevisionNo, ItemGrade, ItemColour, ItemSize;
};

struct IssueTrackingFailure {
    int row = -1; // 0-based, in batch order; -1 when every row passed
    QString message;
};

// The first failure. Verb completes the serial message ("Item Code X with
// Serial No S can be " + Verb + " only once and with quantity 1"); rows
// of quantity 0 are checked only with CheckZeroRows, and never for their
// serial's use and stock.
IssueTrackingFailure CheckIssueRowTracking(const QList<IssueTrackingRow> &Rows, const QString &Verb,
                                           bool CheckZeroRows);

} // namespace documents
