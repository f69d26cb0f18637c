#pragma once
// The rules of the assembly issue and receipt batches that need no window:
// where a line's goods come from or go to, the tracking values a line
// must carry, the lines a prefill makes, the serial numbers a receipt line
// is multiplied into, and posting.
//
// Posting goes line by line in the lines' order: each line's rows (an
// order line made on the fly, its actual issue or receipt) and its
// "Updated" are one transaction, so a failure leaves that line unposted,
// the lines before it whole, and a second posting skips what is done. The
// batch itself becomes "Updated" only after its last line (the screen
// writes that; the database checks the approval).

#include "documents/batchplaces.h"
#include "documents/issuetracking.h"
#include "platform/db/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace production {

inline const QString kAssyItemCode = QStringLiteral("Item Code");
inline const QString kAssyDescriptorCode = QStringLiteral("Descriptor Code");
inline const QString kAssyLabourCode = QStringLiteral("Labour Code");

// A blank text stored as null.
QVariant BlankAsNull(const QString &Value);

// The answer of the two prefill dialogs; Result is true when the user
// pressed "Create".
struct TAssyIssuesPrefill {
    bool Result = false;
    QString OrderNo;
    QString Description;
    bool PrefillAllLines = true;
    QString StepName;
    QDateTime LineDate;
};

// The batch's own default place, used when it overrides the orders'.
using AssemblyBatchPlaces = documents::BatchPlaces;

// Where an item of an order is issued from: the batch's place when it
// overrides, else the order's default issue place when the order
// overrides, else the item's issue place at the order's site.
void AssemblyIssuePlace(const QString &ItemCode, const QString &OrderNumber, const AssemblyBatchPlaces &Batch,
                        QString &Warehouse, QString &Location);
// The same three levels for the receipt side.
void AssemblyReceiptPlace(const QString &ItemCode, const QString &OrderNumber, const AssemblyBatchPlaces &Batch,
                          QString &Warehouse, QString &Location);

// The tracking test of a line (documents/issuetracking.h).
using AssemblyTrackingValues = documents::BatchTrackingValues;
using documents::MissingTrackingMessage;

// The first refusal of an issue batch's tracking test over all its lines,
// in the lines' order (LineId the refused line's key), empty when none.
QString ValidateIssueTracking(qint64 BatchNo, QVariant *LineId = nullptr);
// The checks before a receipt batch posts: the tracking test of every
// line with a quantity above 0, then every order open for receipts ("Open"
// or "InProgress"). Empty when it may post.
QString ReceiptBatchRefusal(qint64 BatchNo, QVariant *LineId = nullptr);

// Posts the issue batch's lines that are not "Updated" (see above); the
// number of lines marked. Errors pass on after the failed line is rolled
// back.
int PostAssemblyIssueLines(qint64 BatchNo);
// Posts the receipt batch's lines that are not "Updated"; a line with
// quantity 0 still becomes a receipt row.
int PostAssemblyReceiptLines(qint64 BatchNo);

// The lines a prefill adds to an issue batch: the order's lines other than
// labour (of the one step when asked) with a quantity outstanding (of the
// ordered quantity's sign), none received straight from purchasing. All
// are written in one transaction; the number added.
int PrefillAssemblyIssueBatch(qint64 BatchNo, const TAssyIssuesPrefill &Options, const AssemblyBatchPlaces &Batch);
// The receipt lines of an order's main product (its remaining quantity)
// and co-products (their output less what was received), never its
// by-products, each at its unit cost and place. One transaction; the
// number added.
int PrefillAssemblyReceiptBatch(qint64 BatchNo, const TAssyIssuesPrefill &Options, const AssemblyBatchPlaces &Batch);

// What the item of a receipt line fills in: the output's description and
// unit, the place, and the custom product's batch number (when the order
// is one).
struct AssemblyReceiptItemFill {
    QString Description, Unit, Warehouse, Location;
    bool CustomProduct = false;
    QString CustomBatchNo;
};
AssemblyReceiptItemFill AssemblyReceiptItemValues(const QString &OrderNumber, const QString &ItemCode,
                                                  const AssemblyBatchPlaces &Batch);
// Multiplies the receipt line LineId into one line per serial number (in
// the order given): the line takes the first with quantity 1, each other
// a copy of it. All lines or none. The number of lines added.
int ImportAssemblyReceiptSerials(const QVariant &LineId, const QStringList &Serials);

} // namespace production
