/*
 * Decides whether a job template or one of its tasks may be saved, and keeps template lines in
 * step with the code they carry. The refusal functions return a message, or an empty string to let
 * the save go on. Statements that change TEMPLATELINES run in the caller's transaction, so they
 * stand or fall with the rest of its work. The functions taking a DataSet only set fields of the
 * current line and leave posting to the caller. CODETYPE steers the filling of a line, so it has
 * to be right before the code is looked up.
 */
#include "jobs/templaterules.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "documents/numbering.h"
#include "platform/db/query.h"
#include "platform/db/dataset.h"

namespace jobs {

namespace {

const QString kLineTypeField = QStringLiteral("CODETYPE");
const QString kLineCodeField = QStringLiteral("LINECODE");
const QString kLineUnitField = QStringLiteral("LINEUNIT");
const QString kLineDescriptionField = QStringLiteral("LINEDESCRIPTION");

bool exists(const QString &Sql, const QVariantMap &Params)
{
    // The statement passed in must name its count N, since the result is read by that name.
    return common::ReadFirstRow(Sql, Params).value(QStringLiteral("N")).toInt() > 0;
}

} // namespace

QString TemplateSaveRefusal(const QString &TemplateCode, bool Inserting)
{
    if (TemplateCode.trimmed().isEmpty())
        return kEnterTemplateCode;
    // Only a new template is checked, as a stored one would count its own row and be refused.
    if (Inserting && exists(QStringLiteral("select count(*) as N from TEMPLATEMASTER where upper(TEMPLATECODE)=upper(:C)"),
                            {{QStringLiteral("C"), TemplateCode}}))
        return kTemplateCodeExists;
    return {};
}

QString TemplateTaskSaveRefusal(const QString &TemplateCode, const QString &TaskName, const QString &LineMode,
                                const QString &TaskBillCode, bool Inserting, const QString &OldName)
{
    // Tested first because it needs no database read.
    if (LineMode == QStringLiteral("A Single Task Bill is Linked to this Task") && TaskBillCode.trimmed().isEmpty())
        return kSelectTemplateTaskBill;
    // An update under an unchanged name skips the count, which would find the task's own row. An
    // update therefore has to pass OldName: with the blank default, every non-blank name looks
    // renamed.
    const bool renamed = !Inserting && TaskName != OldName;
    if ((Inserting || renamed)
        && exists(QStringLiteral("select count(*) as N from TEMPLATETASKS where TEMPLATECODE=:C and "
                                 "upper(TASKNAME)=upper(:T)"),
                  {{QStringLiteral("C"), TemplateCode}, {QStringLiteral("T"), TaskName}}))
        return kTemplateTaskDuplicate;
    return {};
}

QStringList TemplateLineTypes(bool SingleTaskBill)
{
    if (SingleTaskBill)
        return {kTaskBillCodeType};
    // These texts are stored in CODETYPE and compared letter for letter in
    // FillTemplateLineFromCode, so a type reworded here must be reworded there too.
    return {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"), QStringLiteral("Labour Code"),
            QStringLiteral("Kitset Code"), kCatalogueCodeType};
}

void DeleteTemplateLines(const QString &TemplateCode, const QString &TaskName, db::Transaction *Transaction)
{
    db::execSql(core::companyDatabase(),
                QStringLiteral("delete from TEMPLATELINES where TEMPLATECODE=:C and TASKNAME=:T"),
                {{QStringLiteral("C"), TemplateCode}, {QStringLiteral("T"), TaskName}}, Transaction);
}

void WriteTemplateTaskBillLine(const QString &TemplateCode, const QString &TaskName, const QString &BillCode,
                               const QString &Unit, const QString &Description, double Quantity,
                               db::Transaction *Transaction)
{
    // Deleted before the insert so that the task ends with one line however often its bill is
    // written, and before the next number is asked for in the same transaction. Lines of the
    // template's other tasks stay.
    DeleteTemplateLines(TemplateCode, TaskName, Transaction);
    db::execSql(core::companyDatabase(),
                QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, TASKNAME, LINENUMBER, CODETYPE, LINECODE, "
                               "LINEUNIT, LINEDESCRIPTION, TEMPLATEQTY) values (:C, :T, :N, :Y, :B, :U, :D, :Q)"),
                {{QStringLiteral("C"), TemplateCode},
                 {QStringLiteral("T"), TaskName},
                 {QStringLiteral("N"), documents::GetNextTemplateLineNumber(TemplateCode, Transaction)},
                 {QStringLiteral("Y"), kTaskBillCodeType},
                 {QStringLiteral("B"), BillCode},
                 {QStringLiteral("U"), Unit},
                 {QStringLiteral("D"), Description},
                 {QStringLiteral("Q"), Quantity}},
                Transaction);
}

void ClearTemplateLineCode(db::DataSet &Line)
{
    for (const QString &f : {kLineCodeField, kLineUnitField, kLineDescriptionField})
        Line.fieldByName(f).clear();
}

void FillTemplateLineFromCode(db::DataSet &Line)
{
    const QString code = Line.fieldByName(kLineCodeField).asString();
    // A blank code returns before anything is cleared, so unit and description keep their values;
    // ClearTemplateLineCode is the way to empty them.
    if (code.trimmed().isEmpty())
        return;
    // Cleared before the lookup, so that nothing from the previous code survives when the new one
    // yields no values.
    Line.fieldByName(kLineUnitField).clear();
    Line.fieldByName(kLineDescriptionField).clear();
    const QString type = Line.fieldByName(kLineTypeField).asString();
    // Each statement names its columns U and D, which lets one piece of code below read the result
    // of every master table. Kitsets share the descriptor's table.
    QString sql;
    if (type == QStringLiteral("Item Code"))
        sql = QStringLiteral("select ITEMUNIT as U, ITEMDESCRIPTION as D from ITEMMASTER where ITEMCODE=:C");
    else if (type == QStringLiteral("Descriptor Code") || type == QStringLiteral("Kitset Code"))
        sql = QStringLiteral("select DESCRIPTORUNIT as U, DESCRIPTORDESCRIPTION as D from DESCRIPTORMASTER "
                             "where DESCRIPTORCODE=:C");
    else if (type == QStringLiteral("Labour Code"))
        sql = QStringLiteral("select LABOURUNIT as U, LABOURDESCRIPTION as D from LABOURMASTER where LABOURCODE=:C");
    // A type without a statement, such as "Catalogue Code", ends here with both fields empty.
    if (sql.isEmpty())
        return;
    const common::FirstRow row = common::ReadFirstRow(sql, {{QStringLiteral("C"), code}});
    // A null is not copied; the field simply stays cleared.
    if (!row.value(QStringLiteral("U")).isNull())
        Line.fieldByName(kLineUnitField).setValue(row.value(QStringLiteral("U")));
    if (!row.value(QStringLiteral("D")).isNull())
        Line.fieldByName(kLineDescriptionField).setValue(row.value(QStringLiteral("D")));
}

void ApplyTemplateCatalogueLine(db::DataSet &Line, const TemplateCatalogueLine &Chosen)
{
    if (Chosen.UseLinkedItem) {
        // Type and code are set before the fill, which reads both from the line: with the old
        // "Catalogue Code" type still in place it would find no statement and leave unit and
        // description empty.
        Line.fieldByName(kLineTypeField).setValue(QStringLiteral("Item Code"));
        Line.fieldByName(QStringLiteral("LINKEDCATALOGUENAME")).clear();
        Line.fieldByName(kLineCodeField).setValue(Chosen.LinkedItem);
        FillTemplateLineFromCode(Line);
        return;
    }
    // Unit and description come from the picked line itself, because FillTemplateLineFromCode has
    // no source for catalogue codes.
    Line.fieldByName(QStringLiteral("LINKEDCATALOGUENAME")).setValue(Chosen.CatalogueName);
    Line.fieldByName(kLineCodeField).setValue(Chosen.Code);
    Line.fieldByName(kLineDescriptionField).setValue(Chosen.Description);
    Line.fieldByName(kLineUnitField).setValue(Chosen.Unit);
}

} // namespace jobs
