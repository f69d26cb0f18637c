#pragma once
// The tracking check of the issue and pick batches (job issues, assembly
// issues and receipts, sales picking): before a batch is posted, every
// "Item Code" row of a tracked item must carry the values its tracking
// kinds need, and a serial number leaves once, one at a time, from stock
// (a return, -1, only when it is out of stock).

#include "platform/db/decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QVector>

#include <functional>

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
// What the tracking test reads of one batch line.
struct BatchTrackingValues {
    QString CodeType, Code, SerialNo, BatchNo, RevisionNo, Grade, Colour, Size;
    QDate Expiry;
};
// "Item Code X requires a Serial No" and the like for the first value the
// item's tracking needs and the line lacks (blank after trimming), tested
// serial, batch, revision, grade, colour, size, expiry; empty when nothing
// is missing or the line is no tracked item. Grade and colour are exempt
// while they serve container tracking.
QString MissingTrackingMessage(const BatchTrackingValues &Line);
// A batch line read as a row of SERIALNO … ITEMSIZE and EXPIRYDATE;
// CodeTypeField null: every line is an item line.
BatchTrackingValues BatchTrackingOf(const QVariantMap &Row, const char *CodeTypeField, const char *CodeField);
// The first of Rows (in their order, those Skip passes over left out)
// whose item lacks a tracked value: its message, and LineId its
// SYSUNIQUEID; empty when every line passes.
QString FirstMissingTracking(const QVector<QVariantMap> &Rows, const char *CodeTypeField, const char *CodeField,
                             QVariant *LineId = nullptr,
                             const std::function<bool(const QVariantMap &)> &Skip = {});

IssueTrackingFailure CheckIssueRowTracking(const QList<IssueTrackingRow> &Rows, const QString &Verb,
                                           bool CheckZeroRows);

} // namespace documents
