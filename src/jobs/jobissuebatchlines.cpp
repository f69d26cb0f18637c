/*
 * Works out what goes on a job issue batch's lines: the place an item is taken from, what a typed
 * code fills in, whether codes and tasks may stand, and which lines a prefill writes. Code types
 * steer nearly everything, since the type picks the master table, the lookup and whether place and
 * cost apply. The single-code functions read and hand back values or messages and write nothing.
 * The prefill reads the job's lines, expands some into components, collects finished rows in
 * memory and only then opens a write transaction to insert them. Typed entry and prefill share one
 * place rule.
 */
#include "jobs/jobissuebatchlines.h"

#include "common/existencetests.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "documents/issuetargets.h"
#include "documents/jobvalues.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QHash>
#include <QSet>
#include <utility>

namespace jobs {

namespace {

// Trimming here lets the type comparisons in the prefill match a stored value that has blanks
// around it.
QString prefillText(const QVariantMap &Row, const char *Field)
{
    return db::variantText(Row.value(QLatin1String(Field))).trimmed();
}

double prefillNumber(const QVariantMap &Row, const char *Field)
{
    return db::variantDouble(Row.value(QLatin1String(Field)));
}

// Blank text becomes NULL in the inserted row; other text goes in untrimmed.
QVariant prefillNull(const QString &Value)
{
    return Value.trimmed().isEmpty() ? QVariant() : QVariant(Value);
}

// A job's default issue place and site.
struct JobIssuePlaces {
    bool Override = false;
    QString Warehouse, Location, SiteName;
};

// Reads the job's own defaults once, so that a prefill can reuse them for its items. rw and rl
// only receive the call's last two outputs and are dropped.
JobIssuePlaces jobIssuePlaces(const QString &OrderNumber)
{
    JobIssuePlaces p;
    QString rw, rl;
    p.Override = items::GetOrderDefaultLocations(QStringLiteral("Job"), OrderNumber, p.Warehouse, p.Location, rw, rl);
    p.SiteName = core::GetFieldValueByKey(QStringLiteral("JOBHEADER"), QStringLiteral("SITENAME"), OrderNumber,
                                          QStringLiteral("ORDERNUMBER"));
    return p;
}

// An override is taken whole: if the batch overrides with a warehouse but a blank location, the
// location stays blank and is not filled from the job or the item. The job's defaults are passed
// in and not read here, which keeps a prefill from reading them again per item.
void jobIssuePlaceOf(const QString &ItemCode, const QString &OrderNumber, const JobIssuePlaces &Job,
             const documents::BatchPlaces &Batch, QString &Warehouse, QString &Location)
{
    if (Batch.Override) {
        Warehouse = Batch.Warehouse;
        Location = Batch.Location;
    } else if (Job.Override) {
        Warehouse = Job.Warehouse;
        Location = Job.Location;
    } else {
        QString rw, rl;
        items::GetItemSiteWarehouseLocationForOrder(ItemCode, Job.SiteName, QStringLiteral("Job"), OrderNumber,
                                                    Warehouse, Location, rw, rl);
    }
}

struct IssueLineMaster {
    const char *table, *key, *unit, *description;
};

// Only items and labour have a master of their own here; every other type, kitsets included,
// resolves to the descriptor master. The names are spliced into SQL text by the callers, so they
// must stay fixed literals, while the code itself is bound as a parameter.
IssueLineMaster issueLineMaster(const QString &CodeType)
{
    if (CodeType == kJobIssueItemCode)
        return {"ITEMMASTER", "ITEMCODE", "ITEMUNIT", "ITEMDESCRIPTION"};
    if (CodeType == kJobIssueLabourCode)
        return {"LABOURMASTER", "LABOURCODE", "LABOURUNIT", "LABOURDESCRIPTION"};
    return {"DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORUNIT", "DESCRIPTORDESCRIPTION"};
}

// The keys of the job's lines (or components) that have a source of the
// statement, which binds the job as O.
QSet<qint64> directSourceHeaders(const QString &Sql, const QString &OrderNumber)
{
    // A set, because a line with two matching sources comes back twice and only its presence
    // matters.
    QSet<qint64> headers;
    for (const QVariantMap &row :
         common::ReadRows(*core::companyReadTransaction(), Sql, {{QStringLiteral("O"), OrderNumber}}))
        headers.insert(db::variantInt64(row.value(QStringLiteral("HEADERSYSUNIQUEID"))));
    return headers;
}

// The placeholder names must match the keys of the row maps built in PrefillJobIssueBatch, as the
// insert loop binds by key. Charge style and status are literals, so each prefilled line starts as
// Chargeable and InProgress.
const QString kPrefillLineInsert = QStringLiteral(
    "insert into JOBISSUELINES (ISSUEBATCHNO, DATEISSUED, ORDERNUMBER, TASKNAME, CODETYPE, LINECODE, LINENUMBER, "
    "LINEDESCRIPTION, LINEUNIT, ISSUEQTY, WAREHOUSECODE, LOCATIONCODE, KITSETLINEID, CHARGESTYLE, LINESTATUS) "
    "values (:B, :D, :ORDERNUMBER, :TASKNAME, :CODETYPE, :LINECODE, :LINENUMBER, :LINEDESCRIPTION, :LINEUNIT, "
    ":ISSUEQTY, :W, :L, :KITSETLINEID, 'Chargeable', 'InProgress')");

} // namespace

QStringList JobIssueLineTypes()
{
    return {kJobIssueItemCode, kJobIssueDescriptorCode, kJobIssueKitsetCode, kJobIssueCatalogueCode};
}

// Reads the job's defaults on each call, which suits a single line; the prefill calls the helper
// directly with defaults it has already read.
void JobIssuePlace(const QString &ItemCode, const QString &OrderNumber, const documents::BatchPlaces &Batch,
                   QString &Warehouse, QString &Location)
{
    jobIssuePlaceOf(ItemCode, OrderNumber, jobIssuePlaces(OrderNumber), Batch, Warehouse, Location);
}

JobIssueCodeFill JobIssueCodeValues(const QString &CodeType, const QString &Code, const QString &OrderNumber,
                                    const documents::BatchPlaces &Batch, bool Supersede)
{
    JobIssueCodeFill f;
    f.Code = Code.trimmed();
    // These cases return just the trimmed code, with HasCost false and the other fields empty.
    if (f.Code.isEmpty() || CodeType == kJobIssueCatalogueCode || CodeType == kJobIssueTaskBillCode)
        return f;
    // The superseding item is the code from here on: its unit, place and
    // cost are the line's.
    if (CodeType == kJobIssueItemCode && Supersede) {
        QString successor;
        items::GetSupersedingItem(f.Code, true, successor, db::Decimal(1));
        // Without a successor the typed code stays in force.
        if (!successor.trimmed().isEmpty())
            f.Code = successor.trimmed();
    }
    const IssueLineMaster m = issueLineMaster(CodeType);
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select %1 as UNIT, %2 as DESCRIPTION from %3 where %4 = :C")
            .arg(QLatin1String(m.unit), QLatin1String(m.description), QLatin1String(m.table), QLatin1String(m.key)),
        {{QStringLiteral("C"), f.Code}});
    f.Unit = db::variantText(row.value(QStringLiteral("UNIT")));
    f.Description = db::variantText(row.value(QStringLiteral("DESCRIPTION")));
    // Leaving before the cost step keeps HasCost false, which lets a caller tell "no cost applies"
    // from a cost of 0.
    if (CodeType == kJobIssueKitsetCode)
        return f;
    QString site;
    if (CodeType == kJobIssueItemCode) {
        JobIssuePlace(f.Code, OrderNumber, Batch, f.Warehouse, f.Location);
        // The site follows the warehouse just found, not the job. If the batch overrides to a
        // warehouse of another site, the item is costed at that other site.
        site = core::GetFieldValueByKey(QStringLiteral("WAREHOUSEMASTER"), QStringLiteral("SITENAME"), f.Warehouse,
                                        QStringLiteral("WAREHOUSECODE"));
    }
    f.HasCost = true;
    f.UnitCost = items::GetSystemActualCostBySite(CodeType, f.Code, site).toDouble();
    return f;
}

// Code is changed only on success; on refusal it keeps what was typed and Error holds the message.
// A blank code passes, so a caller that requires one has to check for it separately.
bool ValidateJobIssueCode(const QString &CodeType, QString &Code, QString &Error)
{
    if (Code.trimmed().isEmpty() || CodeType == kJobIssueCatalogueCode)
        return true;
    const IssueLineMaster m = issueLineMaster(CodeType);
    bool found = false;
    // Kitsets share the descriptor master with plain descriptors, so being present there is not
    // enough: the record must also be marked as a kitset and not be inactive.
    if (CodeType == kJobIssueKitsetCode)
        found = common::RecordExistsWhere(QLatin1String(m.table), QLatin1String(m.key), Code,
                                          QStringLiteral("DESCRIPTORUSE='Kitset Code' and DESCRIPTORSTATUS<>'InActive'"));
    else
        found = common::RecordExists(QLatin1String(m.table), QLatin1String(m.key), Code);
    if (!found) {
        Error = CodeType == kJobIssueItemCode          ? QStringLiteral("Sorry - This Item Code does not exist")
                : CodeType == kJobIssueLabourCode      ? QStringLiteral("Sorry - This Labour Code does not exist")
                : CodeType == kJobIssueKitsetCode      ? QStringLiteral("This Code has not been defined as a Kitset or is InActive")
                                                       : QStringLiteral("Sorry - This Descriptor does not exist");
        return false;
    }
    // The code is replaced by the master's own spelling, so the line holds the key as stored. If
    // nothing comes back, the typed text is kept.
    const QString stored =
        core::GetFieldValueByKey(QLatin1String(m.table), QLatin1String(m.key), Code, QLatin1String(m.key), true);
    if (!stored.isEmpty())
        Code = stored;
    return true;
}

bool ValidateJobIssueTask(const QString &OrderNumber, QString &Task, QString &Error)
{
    if (Task.trimmed().isEmpty())
        return true;
    if (!common::RecordExistsByTwoKeys(QStringLiteral("JOBTASKS"), QStringLiteral("ORDERNUMBER"),
                                       QStringLiteral("TASKNAME"), OrderNumber, Task)) {
        Error = QStringLiteral("Sorry - This Task Name does not exist");
        return false;
    }
    // Names differing only in case can both match, so the exact spelling is ranked first. With
    // tasks "Install" and "INSTALL", typing "INSTALL" gives the second a rank of 0 and the first a
    // rank of 1, and "first 1" takes the exact one.
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select first 1 TASKNAME from JOBTASKS where ORDERNUMBER = :O and upper(TASKNAME) = upper(:T) "
                       "order by iif(TASKNAME = :T, 0, 1)"),
        {{QStringLiteral("O"), OrderNumber}, {QStringLiteral("T"), Task.trimmed()}});
    const QString stored = db::variantText(row.value(QStringLiteral("TASKNAME")));
    if (!stored.isEmpty())
        Task = stored;
    return true;
}

// A blank order number is not refused here; JobIssueStockSelectionRefusal is where it is asked
// for.
QString JobIssueOrderRefusal(const QString &OrderNumber)
{
    if (!OrderNumber.trimmed().isEmpty() && documents::IsJobClosedOnHoldOrFinished(OrderNumber))
        return QStringLiteral("Sorry this Job Order is OnHold, Closed or Finished");
    return QString();
}

// Checks run in order and stop at the first gap, so the user gets one message at a time. Text of
// blanks only counts as missing.
QString JobIssueStockSelectionRefusal(const QString &OrderNumber, const QString &TaskName, const QString &CodeType,
                                      const QString &Code, const QString &ChargeStyle, const QString &NonChargeCode)
{
    if (OrderNumber.trimmed().isEmpty())
        return QStringLiteral("Please enter an Order No");
    if (TaskName.trimmed().isEmpty())
        return QStringLiteral("Please enter a Taskname");
    if (CodeType.trimmed().isEmpty())
        return QStringLiteral("Please select a Code Type");
    if (Code.trimmed().isEmpty())
        return QStringLiteral("Please enter a Code");
    // Only "Non-Charge" demands a code; Warranty and Contract pass without one, although they have
    // lookups in JobIssueNonChargeLookup.
    if (ChargeStyle == QLatin1String("Non-Charge") && NonChargeCode.trimmed().isEmpty())
        return QStringLiteral("Please enter a No Charge Code");
    return QString();
}

int JobIssueCodeLookup(const QString &CodeType)
{
    if (CodeType == kJobIssueDescriptorCode)
        return 1047;
    if (CodeType == kJobIssueLabourCode)
        return 1063;
    if (CodeType == kJobIssueKitsetCode)
        return 1042;
    if (CodeType == kJobIssueCatalogueCode)
        return 0;
    // Item codes end here, and so does any type not tested above, such as a blank one or a task
    // bill.
    return 1004;
}

int JobIssueNonChargeLookup(const QString &ChargeStyle)
{
    if (ChargeStyle == QLatin1String("Warranty"))
        return 1070;
    if (ChargeStyle == QLatin1String("Contract"))
        return 1067;
    if (ChargeStyle == QLatin1String("Non-Charge"))
        return 1129;
    // Any other style, "Chargeable" for instance, has no list to pick from.
    return 0;
}

// All reading and quantity work is done before the write transaction opens, so locks are held only
// for the inserts. Task bills and kitsets either go in as one line or are replaced by their
// components, depending on the batch's issue levels.
int PrefillJobIssueBatch(const JobIssuePrefillBatch &Batch, const TJobIssuesPrefill &Options)
{
    const JobIssuePlaces job = jobIssuePlaces(Options.OrderNo);
    // Fixed once, so all lines of one prefill share a date even if it runs past midnight.
    const QVariant date =
        Options.LineDate.isValid() ? QVariant(Options.LineDate.date()) : QVariant(QDate::currentDate());
    // A blank task name means the whole job, even when PrefillAllLines is off.
    const bool allTasks = Options.PrefillAllLines || Options.TaskName.trimmed().isEmpty();
    // "is distinct from" keeps lines whose type is NULL; a plain "<>" would drop them, because
    // comparing with NULL is not true.
    QString sql = QStringLiteral(
        "select TASKNAME, CODETYPE, LINENUMBER, LINEDESCRIPTION, LINECODE, LINEUNIT, ORDERQTY, TOTALISSUEDQTY, "
        "SYSUNIQUEID from JOBLINES where ORDERNUMBER = :O and CODETYPE is distinct from 'Labour Code'");
    QVariantMap params{{QStringLiteral("O"), Options.OrderNo}};
    if (!allTasks) {
        sql += QStringLiteral(" and TASKNAME = :T");
        params.insert(QStringLiteral("T"), Options.TaskName);
    }
    // The coalesce makes missing quantities count as 0: ordered 8 with nothing recorded as issued
    // gives 8 and stays, ordered 8 with 8 issued gives 0 and drops out.
    if (Batch.DeliveryOnly)
        sql += QStringLiteral(" and coalesce(ORDERQTY, 0) - coalesce(TOTALISSUEDQTY, 0) > 0");
    // Rows are inserted in this order; SYSUNIQUEID settles ties so that the sequence is
    // repeatable.
    sql += QStringLiteral(" order by TASKSEQUENCE, TASKNAME, LINENUMBER, SYSUNIQUEID");
    const QVector<QVariantMap> lines = common::ReadRows(*core::companyReadTransaction(), sql, params);

    // The quantity of a line or component: what is still to be issued,
    // unless its supply comes straight from purchasing or assembly. Only a
    // line with a purchasing or assembly source can be so supplied: the
    // job's such sources are read at once, and the rules asked for those.
    const QSet<qint64> lineSources = directSourceHeaders(
        QStringLiteral("select S.HEADERSYSUNIQUEID from JOBLINESOURCE S join JOBLINES L on L.SYSUNIQUEID = "
                       "S.HEADERSYSUNIQUEID where L.ORDERNUMBER = :O and S.SOURCEDBY in ('Purchasing', 'Assembly')"),
        Options.OrderNo);
    const QSet<qint64> componentSources = directSourceHeaders(
        QStringLiteral("select S.HEADERSYSUNIQUEID from JOBLINECONTENTSSOURCE S join JOBLINEREQUIREMENTS R on "
                       "R.SYSUNIQUEID = S.HEADERSYSUNIQUEID join JOBLINES L on L.SYSUNIQUEID = R.HEADERSYSUNIQUEID "
                       "where L.ORDERNUMBER = :O and S.SOURCEDBY in ('Purchasing', 'Assembly')"),
        Options.OrderNo);
    // Ordered 10 with 4 issued gives 6, or 10 when DeliveryOnly. Without DeliveryOnly the queries
    // do not filter on quantity, so a fully issued line still comes in, at 0.
    const auto quantity = [&](double ordered, double issued, const QString &sourceTable, qint64 id) {
        if (Batch.DeliveryOnly)
            return ordered;
        // Line keys and component keys come from different tables and may coincide, so the source
        // table decides which set is searched.
        const QSet<qint64> &sourced =
            sourceTable == QLatin1String("JOBLINESOURCE") ? lineSources : componentSources;
        // The set is tested first, so the per-row supply check runs only for keys that have such a
        // source.
        if (sourced.contains(id) && documents::HasStockAllocatedSupply(sourceTable, QStringLiteral("Jobs"), double(id)))
            return 0.0;
        return ordered - issued;
    };
    // An item's place is the same on every line of the job: asked once.
    QHash<QString, std::pair<QString, QString>> itemPlaces;
    QList<QVariantMap> rows;
    // Turns one line or component into a finished row. kitsetLine is the job line a component
    // belongs to, or 0 for a line added as itself; posting later uses it to choose where the issue
    // is written. Only items get a place, so other types leave both place columns NULL.
    const auto add = [&](const QString &task, const QString &type, const QString &code, const QVariant &lineNo,
                         const QVariant &description, const QVariant &unit, double qty, qint64 kitsetLine) {
        QString warehouse, location;
        if (type == kJobIssueItemCode) {
            auto place = itemPlaces.constFind(code);
            if (place == itemPlaces.cend()) {
                jobIssuePlaceOf(code, Options.OrderNo, job, Batch.Places, warehouse, location);
                // The iterator is taken from the insert, since adding to the hash can invalidate
                // earlier ones.
                place = itemPlaces.insert(code, {warehouse, location});
            }
            warehouse = place->first;
            location = place->second;
        }
        rows << QVariantMap{{QStringLiteral("B"), Batch.BatchNo},
                            {QStringLiteral("D"), date},
                            {QStringLiteral("ORDERNUMBER"), Options.OrderNo},
                            {QStringLiteral("TASKNAME"), prefillNull(task)},
                            {QStringLiteral("CODETYPE"), type},
                            {QStringLiteral("LINECODE"), code},
                            {QStringLiteral("LINENUMBER"), lineNo},
                            {QStringLiteral("LINEDESCRIPTION"), description},
                            {QStringLiteral("LINEUNIT"), unit},
                            {QStringLiteral("ISSUEQTY"), qty},
                            {QStringLiteral("W"), prefillNull(warehouse)},
                            {QStringLiteral("L"), prefillNull(location)},
                            {QStringLiteral("KITSETLINEID"), kitsetLine}};
    };
    for (const QVariantMap &line : lines) {
        const QString type = prefillText(line, "CODETYPE");
        const qint64 id = db::variantInt64(line.value(QStringLiteral("SYSUNIQUEID")));
        // With the default levels of JobIssuePrefillBatch, a task bill is expanded and a kitset
        // goes in as a single line.
        const bool asComponents =
            (type == kJobIssueTaskBillCode && Batch.IssueLevel == QLatin1String("Components"))
            || (type == kJobIssueKitsetCode && Batch.KitsetIssueLevel == QLatin1String("Components"));
        if (!asComponents) {
            add(prefillText(line, "TASKNAME"), type, prefillText(line, "LINECODE"), line.value(QStringLiteral("LINENUMBER")),
                line.value(QStringLiteral("LINEDESCRIPTION")), line.value(QStringLiteral("LINEUNIT")),
                quantity(prefillNumber(line, "ORDERQTY"), prefillNumber(line, "TOTALISSUEDQTY"), QStringLiteral("JOBLINESOURCE"), id),
                0);
            continue;
        }
        // The bill or kitset line itself is not added once expanded, so one whose components are
        // all labour contributes nothing.
        QString componentSql = QStringLiteral(
            "select COMPONENTTYPE, COMPONENTCODE, LINENUMBER, COMPONENTDESCRIPTION, COMPONENTUNIT, TOTALREQUIREDQTY, "
            "TOTALISSUEDQTY, SYSUNIQUEID from JOBLINEREQUIREMENTS where HEADERSYSUNIQUEID = :H "
            "and COMPONENTTYPE is distinct from 'Labour Code'");
        // The parent line has already passed the same test on its own quantities, so in a delivery
        // batch a component appears only if both it and its parent are still short.
        if (Batch.DeliveryOnly)
            componentSql += QStringLiteral(" and coalesce(TOTALREQUIREDQTY, 0) - coalesce(TOTALISSUEDQTY, 0) > 0");
        componentSql += QStringLiteral(" order by LINENUMBER, SYSUNIQUEID");
        // The task comes from the parent line, and the parent's key is passed as the kitset line.
        for (const QVariantMap &c :
             common::ReadRows(*core::companyReadTransaction(), componentSql, {{QStringLiteral("H"), id}}))
            add(prefillText(line, "TASKNAME"), prefillText(c, "COMPONENTTYPE"), prefillText(c, "COMPONENTCODE"),
                c.value(QStringLiteral("LINENUMBER")), c.value(QStringLiteral("COMPONENTDESCRIPTION")),
                c.value(QStringLiteral("COMPONENTUNIT")),
                quantity(prefillNumber(c, "TOTALREQUIREDQTY"), prefillNumber(c, "TOTALISSUEDQTY"),
                         QStringLiteral("JOBLINECONTENTSSOURCE"), db::variantInt64(c.value(QStringLiteral("SYSUNIQUEID")))),
                id);
    }
    // Nothing to add means no write transaction is opened at all.
    if (rows.isEmpty())
        return 0;
    db::Database &database = core::companyDatabase();
    db::TransactionParams params2 = db::TransactionParams::write();
    // The transaction is set to wait for a lock held by someone else, with a limit of 5 seconds.
    params2.wait = true;
    params2.lockTimeoutSeconds = 5;
    db::Transaction transaction(&database, params2);
    db::UnitOfWork unit(&transaction);
    db::Query insert(&database, kPrefillLineInsert, &transaction);
    // One prepared statement serves all rows. Each map has the same keys, so every parameter is
    // set anew and no value carries over from the row before.
    for (const QVariantMap &row : rows) {
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            insert.setParam(it.key(), it.value());
        insert.execute();
    }
    unit.commit();
    return int(rows.size());
}

} // namespace jobs
