#pragma once
// A new job order or quote written whole: the header, its single task, the
// task's resources and its task-bill line, as one document saved in one
// unit of work that commits once. A refusal or a database error leaves
// nothing of the job; an automatic number is drawn inside the creation and
// one another workstation takes first gives way to the next, unseen.
//
//     jobs::NewJobOrder job;
//     job.Header = {{"JOBTYPE", "SERVICE"}, {"CUSTOMER", "ACME"}, ...};
//     job.Task = {{"TASKNAME", "MAIN"}, {"TASKSEQUENCE", 10}, ...};
//     job.AutomaticNumbering = true;
//     const jobs::CreatedJobOrder made = jobs::CreateNewJobOrder(job);

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace jobs {

inline const QString kJobNumberExists = QStringLiteral("Sorry, this Job Number exists");
inline const QString kEnterJobOrderNumber = QStringLiteral("Please enter an Order Number");
inline const QString kSelectJobType = QStringLiteral("Please select a Job Type");
inline const QString kSelectCompanySite = QStringLiteral("Please select a Company Site");
inline const QString kSelectJobCustomer = QStringLiteral("Please select a Customer");
inline const QString kSelectTemplateWhenUsed =
    QStringLiteral("If you choose to use a Job Template then you must select one");
inline const QString kEnterPurchaseOrder = QStringLiteral("Please enter a Purchase Order");
inline const QString kSelectAsset = QStringLiteral("You must select an Asset for this Job Type");
inline const QString kPurchaseOrderExists = QStringLiteral("Sorry this Purchase Order exists");
inline const QString kSingleTaskBill = QStringLiteral("A Single Task Bill is Linked to this Task");
inline const QString kMultipleJobLines = QStringLiteral("Multiple Job Lines can be linked to this Task");

struct NewJobResource {
    QString Type; // "Employee" or "Asset"
    QString Name;
};

// A template task to take, by its key, with the factor of its quantities
// and duration.
struct NewJobTemplateTask {
    qint64 Id = 0;
    double Multiplier = 1;
};

// One asset of a job made for several assets' services: the template whose
// tasks are taken for it, each task naming the asset.
struct NewJobAssetPart {
    QString Asset;
    QString TemplateCode;
};

// A statement run in the job's own unit of work, after its rows are
// written: the new number is its parameter ORDERNUMBER. A failing one
// takes the whole job back.
struct NewJobStatement {
    QString Sql;
    QVariantMap Params;
};

struct NewJobOrder {
    // JOBHEADER's values (names of its columns); ORDERNUMBER is the number
    // typed, used only when the type numbers by hand.
    QVariantMap Header;
    // The single task's JOBTASKS values; empty for none.
    QVariantMap Task;
    QList<NewJobResource> Resources;
    bool AutomaticNumbering = false;
    // A template was chosen: the header's check asks for its code.
    bool UseTemplate = false;
    QString TemplateCode;
    // The template offered task by task: only these tasks are taken, each
    // with its multiplier. Otherwise every task of the template, as it is.
    bool TemplateByTask = false;
    QList<NewJobTemplateTask> TemplateTasks;
    // Made from the schedule: the job is "Booked In" when it is stored.
    bool BookIn = false;
    // With a template: one part per asset in place of TemplateCode, the
    // parts' task names led by the asset's name when there are several.
    QList<NewJobAssetPart> AssetParts;
    QList<NewJobStatement> AlsoInUnit;
};

struct CreatedJobOrder {
    QString OrderNumber;
    qint64 HeaderId = 0;
};

// The checks of a new header before anything is written; throws
// core::RecordRefused with the message.
void CheckNewJobHeader(const NewJobOrder &Job);

// The next free number of a job type that numbers automatically: its
// prefix and the job order generator's next value.
QString NextAutomaticJobNumber(const QString &JobType);

// The dialog's job: its header checks, then the writer below.
CreatedJobOrder CreateNewJobOrder(const NewJobOrder &Job);

// Writes the job as it is given, without the dialog's checks: with a
// template, the template's tasks, their lines and resources in place of
// the single task, the job's recalculation held while they are written and
// done once before the commit. Throws core::RecordRefused (a number held)
// and db::DbError; nothing is stored then.
CreatedJobOrder WriteNewJobOrder(const NewJobOrder &Job);

// A template task taken into a job that exists: its key, the factor of its
// quantities and duration, the name it takes on the job, and whether its
// lines join the job's task of that name (no new task, documents or
// images) instead of making a task.
struct JobTemplateTaskPick {
    qint64 Id = 0;
    double Multiplier = 1;
    QString TaskName;
    bool JoinExisting = false;
};

// The picked tasks of the template copied into the job: each new task with
// its task bill priced at the job's levels and its documents and images,
// its lines numbered after the task's highest, priced and taxed for the
// customer on OrderDate, and its resources; a template sequenced "Added"
// places its tasks after the job's highest sequence. One unit of work with
// the job's recalculation held and done once before the commit; on an
// error (db::DbError, core::RecordRefused) nothing of it is stored.
void CopyTemplateTasksIntoJob(const QString &OrderNumber, const QString &Customer, const QDateTime &OrderDate,
                              const QString &TemplateCode, const QList<JobTemplateTaskPick> &Tasks);

// "Company Asset", "Customer Asset" and "Rental": the job styles whose jobs
// name an asset.
bool IsAssetJobStyle(const QString &Style);

// The single task's task-bill line as it is written: code type "Task Bill
// Code", the task's bill code, description, unit, quantity and
// instructions, the tax code of the matrix and the job lines' prices on
// the order date for the customer, without price levels.
QVariantMap TaskBillLineValues(const QVariantMap &Task, const QString &Customer, const QDateTime &OrderDate,
                               int LineNumber, int TaskSequence);

} // namespace jobs
