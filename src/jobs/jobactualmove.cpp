/*
 * Moves the current actual of the job on screen to another job, in three stages. The entry
 * function first checks the current line and actual and asks for the target job, its task and,
 * where needed, a new line; a return in this stage leaves the stored actual as it was. The writes
 * then share one transaction. Last, the screen is read again and put back on the line the actual
 * came from. The helpers build the copied row as a map of column to value and turn such a map into
 * an insert.
 */
#include "jobs/jobactualmove.h"

#include "common/existencetests.h"
#include "common/generators.h"
#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/issuetargets.h"
#include "documents/jobtasks.h"
#include "documents/jobvalues.h"
#include "documents/pickers.h"
#include "items/itemservices.h"
#include "jobs/frmjoborders.h"
#include "jobs/joborderlinespage.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <optional>

namespace jobs {

namespace {

// Serves as column name, parameter name and generator name alike, so the spelling has to suit all
// three uses.
const QString kSysUniqueId = QStringLiteral("SYSUNIQUEID");

QString text(db::DataSet &Set, const char *Field)
{
    return Set.fieldByName(QLatin1String(Field)).asString();
}

void tell(const QString &Message)
{
    core::ShowMessageDialog(Message, core::MsgKind::Information, ui::BtnOK);
}

// The prefix test is case-sensitive, so the caller upper-cases the name first. SYSDATECREATED and
// SYSUSERMODIFIED match; SYSUNIQUEID does not and is replaced separately.
bool isAuditColumn(const QString &Column)
{
    return Column.startsWith(QLatin1String("SYSDATE")) || Column.startsWith(QLatin1String("SYSUSER"));
}

// The copy of the actual under its new job line: every column of the old
// row but the key and the audit columns, which the database fills.
QVariantMap movedActual(db::Query &Old, const QString &TargetOrder, const QString &TargetTask, qint64 TargetLine,
                        qint64 NewId)
{
    QVariantMap values;
    // The columns come from the result of the select, not from a fixed list, so a column added to
    // the table is carried along without a change here.
    for (int i = 0; i < Old.columnCount(); ++i) {
        const QString column = Old.columns().at(i).name.toUpper();
        if (!isAuditColumn(column))
            values.insert(column, Old.value(i));
    }
    // An Item Code actual from a PO Receipt keeps its ACTUALUNITCOST, while one from another
    // source is written with a null cost. Other code types keep their cost whatever the source.
    const QString type = db::variantText(values.value(QStringLiteral("CODETYPE")));
    const QString source = db::variantText(values.value(QStringLiteral("ISSUESOURCE")));
    // Only a purchase's cost is known for the target; a manual issue's
    // cost is worked out there again.
    if (type == QLatin1String("Item Code") && source != QLatin1String("PO Invoice")
        && source != QLatin1String("PO Receipt"))
        values.insert(QStringLiteral("ACTUALUNITCOST"), QVariant());
    // These inserts replace the values read from the old row under the same keys, so they have to
    // follow the copying loop.
    values.insert(QStringLiteral("ORDERNUMBER"), TargetOrder);
    values.insert(QStringLiteral("HEADERSYSUNIQUEID"), TargetLine);
    values.insert(QStringLiteral("TASKNAME"), TargetTask);
    values.insert(QStringLiteral("NOINVENTORYTRANS"), 0);
    values.insert(kSysUniqueId, NewId);
    return values;
}

// One pass over the map builds columns, placeholders and bound values, which keeps their positions
// in step. A map of ORDERNUMBER and TASKNAME becomes "(ORDERNUMBER, TASKNAME) values (:P0, :P1)".
void insertRow(db::Transaction &T, const QString &Table, const QVariantMap &Values)
{
    // The column names are the table's own; the values are parameters.
    QStringList columns, params;
    QVariantMap bound;
    int i = 0;
    for (auto it = Values.cbegin(); it != Values.cend(); ++it, ++i) {
        columns << it.key();
        params << QStringLiteral(":P%1").arg(i);
        bound.insert(QStringLiteral("P%1").arg(i), it.value());
    }
    db::execSql(*T.database(),
                QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(Table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                bound, &T);
}

// The target's task: asked when the job has several, else its only one.
QString targetTask(const QString &TargetOrder)
{
    QString task;
    if (common::CheckRowCountByKey(QStringLiteral("JOBTASKS"), QStringLiteral("ORDERNUMBER"), TargetOrder,
                                   QStringLiteral("Multiple"))) {
        // A refused choice clears the task, whatever the picker left in it, and the caller takes
        // an empty task as the signal to stop.
        if (!documents::SelectJobTask(TargetOrder, task, true))
            task.clear();
    } else {
        task = core::GetFieldValueByKey(QStringLiteral("JOBTASKS"), QStringLiteral("TASKNAME"), TargetOrder,
                                        QStringLiteral("ORDERNUMBER"));
    }
    // Trimming makes a name of blanks count as empty in the caller's test.
    return task.trimmed();
}

} // namespace

void SwapActualToAnotherJob(TfrmJobOrders &Screen)
{
    db::SqlDataSet &line = *Screen.qryDetailLines_;
    db::SqlDataSet &actual = *Screen.qryActualIssues_;
    // Both datasets need a current row, as everything below reads the fields of those rows.
    if (!line.isActive() || line.recNo() < 0 || !actual.isActive() || actual.recNo() < 0)
        return;
    if (text(line, "LINESTATUS") == QLatin1String("Closed")) {
        tell(QStringLiteral("Sorry this Job line has been closed"));
        return;
    }
    // Any quantity other than zero stops the move, a negative one included.
    if (db::variantDouble(actual.fieldByName(QStringLiteral("INVOICEDQTY")).value()) != 0) {
        tell(QStringLiteral("Sorry line has been Invoiced"));
        return;
    }
    // An empty answer ends the move without a message.
    const QString target = common::GetLookupValue(1193).trimmed();
    if (target.isEmpty())
        return;
    const QString task = targetTask(target);
    // A job line is refused without a task, so the move stops before one.
    if (task.isEmpty()) {
        tell(QStringLiteral("Please enter a Task Name"));
        return;
    }
    if (documents::TaskHasSingleTaskBill(target, task)) {
        tell(QStringLiteral("Sorry the Job Task you are transfering to must be a Multi Line Task"));
        return;
    }

    const QString codeType = text(line, "CODETYPE");
    const QString code = text(line, "LINECODE");
    // A free-form descriptor skips the search for an existing line, so it leads to the question
    // about a new line even if the target task already has that code.
    const bool freeForm = !items::IsNotFreeFormDescriptor(code, codeType);
    qint64 targetLine = 0;
    if (!freeForm && documents::CountTaskRequirementsForComponent(target, task, codeType, code) > 0)
        targetLine = qint64(documents::GetJobRequirementHeaderID(target, task, codeType, code));
    // Requirements that name no job line count as none.
    std::optional<documents::PendingTargetLine> made;
    if (targetLine <= 0) {
        const QString question = freeForm
                                     ? QStringLiteral("Do you wish to create a Job Line for this Free Form Descriptor?")
                                     : QStringLiteral("A Job Line does not exist, do you wish to create it?");
        if (core::ShowMessageDialog(question, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes)
            return;
        documents::JobLinePricing pricing;
        pricing.JobLevels = false;
        pricing.TaxGroup = text(*Screen.qryMasterEntry_, "TAXGROUP");
        made = documents::MakeJobTargetLine({codeType, code, text(line, "LINEDESCRIPTION"), text(line, "LINEUNIT"),
                                             text(line, "LINKEDCATALOGUENAME")},
                                            target, task, 0, QStringLiteral("From Actual"), pricing);
        // The pending line is still only values in memory, so changes to it have to be made before
        // WritePendingTargetLine runs.
        made->Values.remove(QStringLiteral("CREATIONSOURCEID"));
        made->Values.insert(QStringLiteral("CALCULATEDUNITPRICE"),
                            made->Values.value(QStringLiteral("CUSTOMERUNITPRICE")));
        // The pending line already carries its key, which lets the copied actual refer to it
        // before it is stored.
        targetLine = made->SysUniqueId;
    }

    // Order, line and actual keys are saved now because the reread after the transaction can move
    // the current rows.
    const QString fromOrder = text(*Screen.qryMasterEntry_, "ORDERNUMBER");
    const QVariant fromLine = line.fieldByName(kSysUniqueId).value();
    const qint64 oldActual = actual.fieldByName(kSysUniqueId).asInt64();
    // The key is drawn outside the transaction; if the move fails, the number simply goes unused.
    const qint64 newActual = common::GetNextGeneratorValue(kSysUniqueId, 1);
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        if (made)
            documents::WritePendingTargetLine(*made, &t);
        // The row is read again by key inside the transaction, so the copy holds the stored values
        // rather than those on screen, and a row deleted meanwhile is noticed. The exception then
        // ends the transaction before the delete and the copy.
        db::Query old(&database, QStringLiteral("select * from JOBLINESACTUALS where SYSUNIQUEID = :SYSUNIQUEID"), &t);
        old.setParam(kSysUniqueId, oldActual);
        old.execute();
        if (!old.next())
            throw db::UsageError(QStringLiteral("The actual was removed at another workstation"));
        // The values have to be taken while the query stands on the row, before it is closed and
        // the row deleted.
        const QVariantMap copy = movedActual(old, target, task, targetLine, newActual);
        old.close();
        db::execSql(database, QStringLiteral("Delete from JOBLINESACTUALS where SYSUNIQUEID=:SYSUNIQUEID"),
                    {{kSysUniqueId, oldActual}}, &t);
        insertRow(t, QStringLiteral("JOBLINESACTUALS"), copy);
        documents::LogJobLineActualMove(fromOrder, target, fromLine.toLongLong(), targetLine, newActual, t);
    });

    // The header comes first, then its lines, and only then can the source line be found again by
    // its saved key.
    Screen.rereadHeader();
    Screen.reopenLines();
    line.locate(kSysUniqueId, fromLine);
    if (Screen.Lines)
        Screen.Lines->MirrorValuesBar(Screen.mnuJobValues && Screen.mnuJobValues->currentIndex() == 1);
}

} // namespace jobs
