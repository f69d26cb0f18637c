#pragma once
// The rules of a job order line that do not need the screen: the line
// types and what their code edit offers, the checks of a typed unit and
// task, the task a saved line sits on, the stock warning's facts, and the
// loops that post many lines at once inside the job's recalculation
// bracket.

#include "documents/lineprices.h"
#include "platform/db/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class SqlDataSet;
}

namespace jobs {

// The five line types the Line Type combo offers; "Task Bill Code" is set
// by the program for the lines of a task linked to a single task bill.
const QStringList &JobLineTypes();
inline const QString kTaskBillCode = QStringLiteral("Task Bill Code");
inline const QString kCatalogueCode = QStringLiteral("Catalogue Code");
inline const QString kJobItemCode = QStringLiteral("Item Code");
inline const QString kJobDescriptorCode = QStringLiteral("Descriptor Code");
inline const QString kJobLabourCode = QStringLiteral("Labour Code");
// What the code edit offers for a line type.
struct JobCodeEditButtons {
    bool Lookup = false;        // button 0
    bool BarCode = false;       // button 1
    bool CustomProduct = false; // button 2: custom-sourced items only
    bool OpenMaster = false;    // button 3
    bool CodeReadOnly = false;  // catalogue lines: set by the catalogue pick
    bool UnitLookup = false;    // item lines: the item's units
};
JobCodeEditButtons JobCodeEditButtonsFor(const QString &LineType, bool CustomSourcedItem);
// The code lookup of a line type: 1004 items, 1047 descriptors, 1063
// labour codes, 1042 kitsets, 1057 task bills; 0 for catalogue lines.
int JobLineCodeLookup(const QString &LineType);
// The tax matrix kind of a line type: 0 item, 1 descriptor, kitset and
// task bill, 2 catalogue, 3 labour.
int JobLineTaxKind(const QString &LineType);
// The unit may be changed on item lines with nothing issued.
bool JobUnitEditEnabled(const QString &LineType, const db::Decimal &IssuedQty);

extern const char *const kUnitUnknown;          // "Sorry - This Unit does not exist"
extern const char *const kTaskNameUnknown;      // "Sorry - This Task Name does not exist"
extern const char *const kJobInsufficientStock; // "There is insufficient stock for this Order Qty"
extern const char *const kJobRecalculateQuestion; // "Would you like to recalculate line prices?"
extern const char *const kJobRecalculating;     // "Recalculating line prices..."

// The check of a unit typed on a line: on item lines a unit of the item
// (ITEMUNITS.TOUNIT, its stored spelling into Unit), else refused; other
// line types take any unit.
bool CheckJobLineUnit(const QString &LineType, const QString &ItemCode, QString &Unit);
// A task of the order that takes many lines; its stored spelling into
// TaskName.
bool IsJobLinesTask(const QString &OrderNumber, QString &TaskName);
// The task a line is saved on when its task is blank: the company's
// DEFAULTTASKNAME when that is a multiple-lines task of the order, else
// the task that takes new lines; blank when the order has neither.
QString TaskForBlankLine(const QString &OrderNumber);

// The supply method the stock warning goes by: the item's own while the
// line is being inserted, else the line's source row's.
QString JobStockWarningSupplyMethod(bool Inserting, const QString &ItemCode, qint64 LineKey);
struct JobStockWarningFacts {
    QString LineType;
    QString Code;
    double OrderQty = 0;
    double OnHand = 0;
    bool WarningsOn = false;   // JOBRULES.SHOWSTOCKWARNINGMESSAGE
    bool CustomProduct = false;
    QString SupplyMethod;
};
bool JobStockWarningApplies(const JobStockWarningFacts &Facts);

// Runs a loop over the job's lines (documents::RunLinesLoop) inside the
// job's recalculation bracket: the job held, the loop, then its values
// and task statistics recalculated once and the job released, also when
// the loop fails (the error then passes on). The number of lines posted.
int RunJobLinesLoop(const QString &OrderNumber, db::SqlDataSet &Lines, const documents::LinesLoop &Loop);
// Runs Work inside the same bracket.
void WithJobRecalculationHeld(const QString &OrderNumber, const std::function<void()> &Work);

// --- the actual issues of a line

// The actual-issue grid's own columns (tracking columns aside) that a line
// of this type shows, each with whether it is shown: warehouse and
// location for stock (items and kitsets), unit cost where costs are shown
// and the line is not an item, employee and rate scale for labour.
QList<std::pair<QString, bool>> JobActualIssueColumns(const QString &LineType, bool CostsShown);

// --- the batch discount

enum class JobBatchDiscountScope { EveryLine, Ratio };
// The new discount of one line, or none when it stays: in the ratio scope
// a line without a discount.
std::optional<db::Decimal> JobBatchDiscountForLine(JobBatchDiscountScope Scope, const db::Decimal &CurrentDiscount,
                                                   const db::Decimal &NewDiscount, const db::Decimal &Ratio);

} // namespace jobs
