#pragma once
// The short operations that the sales order, delivery, picking, batch
// entry and invoicing screens share on sales orders and their deliveries.
// The set-based work is done by the database's procedures; the quantities
// that picks change (DELIVERYQTY, REMAININGQTY, TOBEINVOICEDQTY,
// TOTALPICKEDQTY) are kept by its triggers, and nothing here works them
// out.
//
// Database errors pass to the caller. A table or column name that is not
// one the routine allows runs no statement (db::UsageError).

#include "platform/db/decimal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class DataSet;
class Query;
class Transaction;
}

namespace documents {

// --- orders and deliveries

// The party and order address of an order of HeaderTable (SALESHEADER,
// JOBHEADER or PURCHASEHEADER) as a delivery's DELIVERYCUSTOMER and
// DELIVERY… fields; from a sales order also ORDERNUMBER, SHIPPINGMETHOD and
// CHARGEFREIGHT. Into TargetQuery's parameters when given, otherwise into
// the fields of Target (in edit or insert state). False, with nothing
// set, when the order does not exist.
bool CopyOrderAddressToDelivery(const QString &HeaderTable, const QString &OrderNumber, db::DataSet *Target,
                                db::Query *TargetQuery);

// A "Planned" delivery of the order's due lines (not "Closed", required on
// or before RequiredBy): the header with the order's address and freight,
// one line per due line asking its ORDERQTY and holding what it had
// picked, less what the line's other deliveries hold (a line with nothing
// left is not due). Header and lines are written in one unit of work after the
// order's header row is locked, so it never interleaves with another
// workstation making a delivery of the same order: one that holds the
// order longer than 5 s gets kDeliveryBusyMessage and nothing is written.
// The new DELIVERYNO; 0 when nothing was made.
int CreatePlannedDelivery(const QString &OrderNumber, const QDate &RequiredBy);
// Locks the order's SALESHEADER row in Transaction (which waits for locks
// at most a few seconds); false when another workstation holds it or the
// order does not exist (Missing tells which).
bool LockSalesOrderForDelivery(db::Transaction &Transaction, const QString &OrderNumber, bool &Missing);
inline const QString kDeliveryBusyMessage =
    QStringLiteral("This document is being updated at another workstation, please try again");

// A "Planned" or "InPicking" delivery of the order and class; for "Job
// Order" of that task too.
bool HasOpenDelivery(const QString &OrderNumber, const QString &DeliveryClass, const QString &TaskName);
// CREATE_JOBDELIVERY: the new delivery's SYSUNIQUEID, Message its text.
qint64 CreateJobDelivery(const QString &OrderNumber, const QString &TaskName, QString &Message);
// REFRESH_DELIVERY: each line asks again for its order line's ORDERQTY and
// holds its picks, less what the line's other deliveries hold.
void RefreshDelivery(int DeliveryNo);
// REMAINING_DELIVERY: the order's lines still to be delivered.
int GetRemainingDeliveryLines(const QString &OrderNumber);
// The delivery's lines of that code and code type, counted up to 2.
int CountDeliveryLinesForCode(int DeliveryNo, const QString &LineCode, const QString &CodeType);
// AUTOPICK_DELIVERYLINES with the pre-fill option of the delivery screen.
void AutoPickDeliveryLines(const QString &OrderNumber, int DeliveryNo, int Option, const QDate &PickDate,
                           const QString &Warehouse, const QString &Location);
// CREATE_DELIVERYINVOICE dated today.
void CreateDeliveryInvoice(int DeliveryNo, QString &InvoiceNumber);
// The SYSTEMOPTIONS switch of that column.
bool GetSystemOptionFlag(const QString &ColumnName);

// --- sales-order lines

// AUTOPICK_SALESLINES; Message is for the screen to show.
void AutoPickSalesLines(const QString &OrderNumber, QString &Message);
// AUTOPICK_ONESTEPLINES / AUTOPICK_ONESTEPCREDIT, each in a transaction of
// its own that waits for other workstations' locks, committed when the
// procedure returns.
void AutoPickOneStepInvoice(const QString &OrderNumber, const QDate &InvoiceDate, QString &InvoiceNumber);
void AutoPickOneStepCredit(const QString &OrderNumber, const QDate &InvoiceDate, QString &InvoiceNumber);
// ISINVOICE_ONESTEP gives 1.
bool IsOneStepInvoice(const QString &InvoiceNumber);
// A pick of the order differs from what was invoiced of it.
bool HasUninvoicedPickedLines(const QString &OrderNumber);
bool IsSalesLineClosed(qint64 LineId);
// What the picks of the sales line add up to, read in Transaction when
// given (a posting sees its own rows), else in the read transaction.
double GetPickedQtyForSalesLine(qint64 LineId, db::Transaction *Transaction = nullptr);
// When Qty plus what is picked exceeds the line's ORDERQTY, ORDERQTY
// becomes that sum: in Transaction when given (not committed), else in a
// transaction of its own. True when it was raised.
bool RaiseOrderQtyToPicked(double Qty, qint64 LineId, db::Transaction *Transaction = nullptr);
// ORIGINALORDERAMOUNT equals the sum of the lines' EXTENDEDNETTPRICE to
// the last decimal.
bool IsOriginalOrderAmountUnchanged(const QString &OrderNumber);
// Writes every line of the order again so that the line triggers reprice
// it; a blank order number runs nothing.
void RecalculateSalesLines(const QString &OrderNumber);
// The first line of LinesTable (a lines table with ORDERMATRIXID) with all
// six values and, where given, the matrix cell's X, Y and Z (a blank value
// matches a null one); LineId 0 and false when there is none.
bool FindMatrixOrderLine(const QString &LinesTable, const QString &OrderNumber, const QString &CodeType,
                         const QString &LineCode, const QString &LineUnit, const QDate &RequiredDate,
                         qint64 OrderMatrixId, qint64 &LineId, const std::optional<QString> &X = std::nullopt,
                         const std::optional<QString> &Y = std::nullopt,
                         const std::optional<QString> &Z = std::nullopt,
                         db::Transaction *Transaction = nullptr);
// A run of batch item entry on the order, and the removal of its lines.
void RecordSalesLinesBatch(const QString &OrderNumber, qint64 BatchId);
void DeleteSalesLinesOfBatch(const QString &OrderNumber, qint64 BatchId);
// SOURCEQTY of one row of the line source table of the kind: 0
// JOBLINESOURCE, 1 ASSEMBLYLINESOURCE, 2 SALESLINESOURCE, 3
// JOBLINECONTENTSSOURCE; any other kind runs nothing (db::UsageError).
void UpdateLineSourceQty(int SourceKind, qint64 RowId, double Qty);

// --- quotes
void CopyQuote(const QString &QuoteClass, const QString &QuoteNumber, const QString &CopyOrConvert,
               QString &NewQuoteNumber);
int LogQuoteChanges(const QString &OrderClass, const QString &OrderNumber, const QString &LogType);

} // namespace documents
