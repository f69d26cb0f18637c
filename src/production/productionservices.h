#pragma once
// The assembly and production screens other subsystems open (through the
// screen registry, by these names), and the assembly order writers that
// scripts and other programs call.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace db {
class Transaction;
}

namespace production {

// The assembly order screen, on OrderNumber when given (its Detail page);
// ShowLatestGenerated clicks the user's "LATEST GENERATED AOS" filter.
void ShowAssemblyOrder(const QString &OrderNumber, bool ShowLatestGenerated = false);
// The bills of material, on AssemblyCode's "Current" version when given.
void ShowBillsOfMaterial(const QString &AssemblyCode);
// Registers both open routines.
void RegisterProductionScreens();

// A new "Open" assembly order of Qty of ItemCode, planned and filled from
// the item's own bill (its steps, resources and component lines, phantom
// sub-assemblies expanded), or without a bill a header alone and, with
// CreateDefaultStep, one default step. Header and rows are written as one
// unit on Transaction (joining a unit already open on it, else committed
// once); a refusal or a database error leaves nothing. OrderNumber counts
// only under manual numbering. Counted from Today. Throws
// core::RecordRefused with "An Order Number is required" or "No such Item
// Code" before anything is written. Answers the number written.
QString CreateAssemblyOrder(const QString &OrderNumber, const QDateTime &OrderDate, const QDateTime &RequiredDate,
                            const QString &ItemCode, double Qty, const QString &SourceType,
                            const QString &SourceReference, double SourceID, const QString &SourceName,
                            bool CreateDefaultStep, db::Transaction *Transaction,
                            const QDate &Today = QDate::currentDate());

// One row on an existing order, in Transaction: committed right after the
// insert unless a unit of work is open on it, which the insert joins. The
// order is not checked (a line of a missing order keeps header identity
// 0). Each answers the rows inserted.
int InsertAssemblyLine(const QString &OrderNumber, double Qty, int LineNumber, const QString &CodeType,
                       const QString &LineCode, const QString &Description, const QString &StepName,
                       const QString &LineUnit, const QString &PositionReference, const QString &RunOrSetup,
                       const QString &LineNotes, db::Transaction *Transaction);
// The step's description and department come from its STEPNAMES row.
int AddAssemblyStep(const QString &OrderNumber, const QString &StepName, int StepSeq,
                    const QString &StepInstructions, db::Transaction *Transaction);
int AddAssemblyOutput(const QString &OrderNumber, const QString &OutputStyle, const QString &OutputCode,
                      const QString &OutputDescription, double OutputQty, const QString &OutputUnit,
                      double OutputCostPercent, double OutputRecQty, double ScrapQty,
                      db::Transaction *Transaction);

// One output of an order as its receipt lines read it; zeros and empty
// texts when the order has no output of that code.
struct AssemblyOutputQuantities {
    double RemainingQty = 0;
    QString Description;
    QString Unit;
    double CostPercent = 0;
    double OutputQty = 0;
};
AssemblyOutputQuantities GetAssemblyOutputQuantities(const QString &OrderNumber, const QString &OutputCode);

} // namespace production
