#pragma once
// The rules of a job issue batch's lines that need no window: where an
// item line's stock comes from, what a typed or picked code fills in by its
// type, the checks of a typed code and task, what the stock selection needs
// first, the pick lists that follow the line type and charge style, and the
// lines a prefill adds from what a job still has to receive.

#include "documents/batchplaces.h"
#include "jobs/jobservices.h"

#include <QString>
#include <QVariant>

namespace jobs {

inline const QString kJobIssueItemCode = QStringLiteral("Item Code");
inline const QString kJobIssueDescriptorCode = QStringLiteral("Descriptor Code");
inline const QString kJobIssueLabourCode = QStringLiteral("Labour Code");
inline const QString kJobIssueKitsetCode = QStringLiteral("Kitset Code");
inline const QString kJobIssueCatalogueCode = QStringLiteral("Catalogue Code");
inline const QString kJobIssueTaskBillCode = QStringLiteral("Task Bill Code");

// The line types a user chooses from.
QStringList JobIssueLineTypes();

// Where an item of a job is issued from: the batch's place when it
// overrides, else the job's default issue place when the job overrides,
// else the item's issue place at the job's site.
void JobIssuePlace(const QString &ItemCode, const QString &OrderNumber, const documents::BatchPlaces &Batch,
                   QString &Warehouse, QString &Location);

// What a code fills into its line.
struct JobIssueCodeFill {
    QString Code, Unit, Description, Warehouse, Location;
    bool HasCost = false;
    QVariant UnitCost;
};
// The values of a code of the type for a line of the job: an item (its
// superseding item first when Supersede) with its place and its system cost
// at the place's site; a descriptor or labour code with its cost at no
// site; a kitset without cost. A catalogue code fills nothing here.
JobIssueCodeFill JobIssueCodeValues(const QString &CodeType, const QString &Code, const QString &OrderNumber,
                                    const documents::BatchPlaces &Batch, bool Supersede);

// False refuses a typed code of the type (Error the message); a known code
// comes back as its master stores it. Catalogue codes are not checked.
bool ValidateJobIssueCode(const QString &CodeType, QString &Code, QString &Error);
// False ("Sorry - This Task Name does not exist") for a task the job does
// not have; the name comes back as stored. A blank task passes.
bool ValidateJobIssueTask(const QString &OrderNumber, QString &Task, QString &Error);
// "Sorry this Job Order is OnHold, Closed or Finished" for such a job,
// else empty.
QString JobIssueOrderRefusal(const QString &OrderNumber);

// The first value the stock selection needs and the line lacks, as its
// message; empty when it may open.
QString JobIssueStockSelectionRefusal(const QString &OrderNumber, const QString &TaskName, const QString &CodeType,
                                      const QString &Code, const QString &ChargeStyle, const QString &NonChargeCode);

// The lookup number of the code column for a line type, and of the "No
// Charge Code" column for a charge style (0: none).
int JobIssueCodeLookup(const QString &CodeType);
int JobIssueNonChargeLookup(const QString &ChargeStyle);

// The batch a prefill adds to.
struct JobIssuePrefillBatch {
    qint64 BatchNo = 0;
    QString IssueLevel = QStringLiteral("Components");
    QString KitsetIssueLevel = QStringLiteral("Kitset Codes");
    // A delivery batch that posts no issues: only what is still to be
    // issued, each at its full ordered quantity.
    bool DeliveryOnly = false;
    documents::BatchPlaces Places;
};
// Adds the job's lines other than labour (of the one task unless all were
// asked for); task bills and kitsets at "Components" as their non-labour
// components. Each line's quantity is what is still to be issued (0 when
// purchasing or assembly supplies it straight to the job). One
// transaction; the number of lines added.
int PrefillJobIssueBatch(const JobIssuePrefillBatch &Batch, const TJobIssuesPrefill &Options);

} // namespace jobs
