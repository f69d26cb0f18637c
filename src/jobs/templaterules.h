#pragma once
// The rules of job templates that need no screen: what refuses a template
// or a task, the one "Task Bill Code" line a single-task-bill task keeps,
// and what a template line takes from its code.
//
// A template task's lines and resources hang on its template code and task
// name; the database carries them along when a task is renamed and removes
// them with their task or template.

#include <QString>
#include <QStringList>

namespace db {
class DataSet;
class Transaction;
}

namespace jobs {

inline const QString kEnterTemplateCode = QStringLiteral("Please enter a Template Code");
inline const QString kTemplateCodeExists = QStringLiteral("Sorry - This Template Code already exists");
inline const QString kSelectTemplateTaskBill = QStringLiteral("You must select a Task Bill Code for a Fixed Price Job");
inline const QString kTemplateTaskDuplicate = QStringLiteral("Sorry - Duplicates are not allowed");

inline const QString kTaskBillCodeType = QStringLiteral("Task Bill Code");
inline const QString kCatalogueCodeType = QStringLiteral("Catalogue Code");

// Why a template may not be saved, empty when it may: a blank code, and a
// new code another template has already (in any letter case).
QString TemplateSaveRefusal(const QString &TemplateCode, bool Inserting);

// Why a task may not be saved, empty when it may: a single-task-bill task
// without its task bill code, then a new task (or a renamed one, OldName
// its stored name) whose name another task of the template has.
QString TemplateTaskSaveRefusal(const QString &TemplateCode, const QString &TaskName, const QString &LineMode,
                                const QString &TaskBillCode, bool Inserting, const QString &OldName = QString());

// The line types a task's lines may take: the four codes and "Catalogue
// Code" on a multiple-lines task, "Task Bill Code" alone on a single one.
QStringList TemplateLineTypes(bool SingleTaskBill);

// Every line of the task removed, in Transaction.
void DeleteTemplateLines(const QString &TemplateCode, const QString &TaskName, db::Transaction *Transaction);

// The task's lines replaced, in Transaction, by the one "Task Bill Code"
// line of its bill: its code, unit, description and quantity, numbered as
// the template's next line.
void WriteTemplateTaskBillLine(const QString &TemplateCode, const QString &TaskName, const QString &BillCode,
                               const QString &Unit, const QString &Description, double Quantity,
                               db::Transaction *Transaction);

// A line whose type changed: code, unit and description cleared.
void ClearTemplateLineCode(db::DataSet &Line);

// A line whose code changed: unit and description as the item, descriptor
// (also for a kitset) or labour code holds them; empty for other types.
void FillTemplateLineFromCode(db::DataSet &Line);

// A catalogue line picked for the template line: with UseLinkedItem an
// "Item Code" line of LinkedItem (its unit and description from the item),
// otherwise a "Catalogue Code" line of the catalogue code, its description
// and unit, remembering the catalogue it came from.
struct TemplateCatalogueLine {
    bool UseLinkedItem = false;
    QString LinkedItem, CatalogueName, Code, Description, Unit;
};
void ApplyTemplateCatalogueLine(db::DataSet &Line, const TemplateCatalogueLine &Chosen);

} // namespace jobs
