#pragma once
// Next line numbers, sequences and the step lookups of line-bearing
// documents, content lists and structured masters.
//
// A new row takes the highest number stored under the same parent key plus
// 10 (10 for the first); gaps are never filled and nothing is reserved, so
// two workstations adding a line at the same moment can compute the same
// number. A "flag" member adds the 10 only when AddTen is set and returns the
// plain maximum otherwise.
//
// Every member reads in Transaction, or in the connection's default
// transaction when it is null: a posting that writes several lines in one
// db::UnitOfWork passes the unit's transaction so that it numbers against
// its own uncommitted lines.
//
// The members that take a table name accept only their listed names
// (letter case ignored); any other name throws db::UsageError before a
// statement is made.

#include <QDateTime>
#include <QString>

namespace db {
class Transaction;
}

namespace documents {

// --- fixed tables, the maximum plus 10
int GetNextSalesLineNumber(const QString &OrderNumber, db::Transaction *Transaction = nullptr);
int GetNextPurchaseLineNumber(const QString &OrderNumber, db::Transaction *Transaction = nullptr);
int GetNextJobLineNumber(const QString &OrderNumber, db::Transaction *Transaction = nullptr);
// Only the lines of the task count.
int GetNextJobTaskLineNumber(const QString &OrderNumber, const QString &TaskName,
                             db::Transaction *Transaction = nullptr);
int GetNextAssemblyLineNumber(const QString &OrderNumber, db::Transaction *Transaction = nullptr);
int GetNextPOSLineNumber(const QString &SaleNumber, db::Transaction *Transaction = nullptr);
int GetNextSalesInvoiceLineNumber(const QString &InvoiceNumber, db::Transaction *Transaction = nullptr);
int GetNextPurchaseInvoiceLineNumber(qint64 InvoiceBatchNo, db::Transaction *Transaction = nullptr);
int GetNextReceiptLineNumber(qint64 ReceiptNumber, db::Transaction *Transaction = nullptr);
int GetNextRecurringInvoiceLineNumber(qint64 ContractNo, db::Transaction *Transaction = nullptr);
int GetNextInvoiceSchedulePrintLineNumber(qint64 HeaderSysUniqueId, db::Transaction *Transaction = nullptr);
int GetNextJobRequirementLineNumber(const QString &OrderNumber, db::Transaction *Transaction = nullptr);
int GetNextSalesRequirementLineNumber(const QString &OrderNumber, db::Transaction *Transaction = nullptr);
int GetNextKitsetLineNumber(const QString &KitsetCode, db::Transaction *Transaction = nullptr);
int GetNextTaskBillLineNumber(const QString &TaskBillCode, db::Transaction *Transaction = nullptr);
int GetNextTemplateLineNumber(const QString &TemplateCode, db::Transaction *Transaction = nullptr);
int GetNextListLineNumber(const QString &ListCode, db::Transaction *Transaction = nullptr);
int GetNextTemplateTaskSequence(const QString &TemplateCode, db::Transaction *Transaction = nullptr);
int GetNextFeatureGroupSequence(const QString &ItemCode, db::Transaction *Transaction = nullptr);

// --- flag members
int GetNextJobTaskSequence(const QString &OrderNumber, bool AddTen, db::Transaction *Transaction = nullptr);
int GetNextAssemblyStepSequence(const QString &OrderNumber, bool AddTen, db::Transaction *Transaction = nullptr);
int GetNextBOMFeatureSequence(const QString &ItemCode, bool AddTen, db::Transaction *Transaction = nullptr);

// --- the three bills of material: the item's own (BOMSTEPS/BOMLINES by
// ITEMCODE), a sales line's (SALESBOM… by SALESLINESYSUNIQUEID) and a job
// line's (JOBBOM… by JOBLINESYSUNIQUEID, the line's SYSUNIQUEID).
// StepTable: "BOMSTEPS", "SALESBOMSTEPS" or "JOBBOMSTEPS".
int GetNextBOMStepSequence(const QString &StepTable, const QString &ItemCode, qint64 LineId, bool AddTen,
                           db::Transaction *Transaction = nullptr);
// LineTable: "BOMLINES", "SALESBOMLINES" or "JOBBOMLINES".
int GetNextBOMLineNumber(const QString &LineTable, const QString &ItemCode, qint64 LineId,
                         db::Transaction *Transaction = nullptr);

// --- step and quantity lookups
// The step of the bill with the lowest STEPSEQUENCE; empty without steps.
QString GetFirstBOMStepName(const QString &ItemCode, const QString &StepTable, qint64 LineId);
// STEPSEQUENCE of the bill's step of that name; 0 without a statement when
// the item code or the step name is blank, and 0 when none matches or the
// sequence is null.
int GetBOMStepSequence(const QString &ItemCode, const QString &StepName, const QString &StepTable, qint64 LineId);
QString GetFirstAssemblyStepName(const QString &OrderNumber);
// 0 without a statement for a blank step name.
int GetAssemblyStepSequence(const QString &OrderNumber, const QString &StepName);
// Two or more steps.
bool HasMultipleAssemblySteps(const QString &OrderNumber);
// Exactly one step.
bool AssemblyOrderHasOneStep(const QString &OrderNumber);
bool HasMultipleSalesBOMSteps(qint64 SalesLineId);
bool HasMultipleJobBOMSteps(qint64 JobLineId);
bool HasMultipleItemBOMSteps(const QString &ItemCode);
// Exactly one step.
bool HasOnlyOneAssemblyStep(const QString &OrderNumber);
// The latest TASKFINISH of the job's tasks; DefaultDate when none has one.
QDateTime GetLastJobTaskFinish(const QString &OrderNumber, const QDateTime &DefaultDate);
// The planned variant quantity of a line; 0 without variant rows.
double GetJobLineVariantQty(qint64 JobLineId);
double GetSalesLineVariantQty(qint64 SalesLineId);

} // namespace documents
