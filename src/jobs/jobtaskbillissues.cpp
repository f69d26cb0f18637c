/*
 * Runs the grid of actual issues on a job's task bill lines. The base class reaches this one
 * through the short hooks at the end, which pass on to handlers that set a new row's defaults,
 * fill in unit, description and cost, and settle which requirement the issue belongs to. Posting
 * has three steps that share m_newRequirement and m_tiedRequirement: BeforePost finds or prepares
 * the requirement, writeNewRequirement inserts a prepared one and ties the issue to it in the
 * rows' transaction, and AfterPost reads the results back. Only new rows can be posted; a stored
 * issue is not changed here.
 */
#include "jobs/jobtaskbillissues.h"

#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/generators.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "documents/cataloguelinepick.h"
#include "documents/inventoryselection.h"
#include "documents/issuetargets.h"
#include "documents/jobvalues.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "jobs/frmjoborders.h"
#include "jobs/joborderlines.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QDate>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTimer>

namespace jobs {

namespace {

const QString kIssueComponentType = QStringLiteral("COMPONENTTYPE");
const QString kIssueComponentCode = QStringLiteral("COMPONENTCODE");

const QList<ActualColumn> &issueColumns()
{
    // COMPONENTCODE has no fourth value because its lookup depends on the row's code type;
    // DBViewTBActualIssuesFocusedRecordChanged sets it as the column's tag.
    static const QList<ActualColumn> columns = {
        {"ISSUEDATE", "Date", 86},
        {"COMPONENTTYPE", "Code Type", 96},
        {"COMPONENTCODE", "Code", 96},
        {"ISSUEQTY", "Qty", 56},
        {"COMPONENTUNIT", "Unit", 44, 3000},
        {"ISSUEUNITCOST", "Unit Cost", 62},
        {"EMPLOYEENAME", "Employee", 100, 1040},
        {"EMPLOYEERATESCALE", "Rate Scale", 66, 1078},
        {"ISSUEWAREHOUSE", "Warehouse", 66, 1059},
        {"ISSUELOCATION", "Location", 60, 1003},
    };
    static const QList<ActualColumn> all = columns + ActualIssueTailColumns();
    return all;
}

// Where a component's unit, description and analysis group are kept.
struct ComponentMaster {
    const char *table, *key, *unit, *description;
};
// Kitset and task bill codes are kept in the descriptor table, so they share its columns. A type
// not listed, a blank one included, gives nullopt, and the result must be tested before it is
// used.
std::optional<ComponentMaster> masterOf(const QString &Type)
{
    if (Type == kJobItemCode)
        return ComponentMaster{"ITEMMASTER", "ITEMCODE", "ITEMUNIT", "ITEMDESCRIPTION"};
    if (Type == kJobLabourCode)
        return ComponentMaster{"LABOURMASTER", "LABOURCODE", "LABOURUNIT", "LABOURDESCRIPTION"};
    if (Type == kJobDescriptorCode || Type == QLatin1String("Kitset Code") || Type == kTaskBillCode)
        return ComponentMaster{"DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORUNIT", "DESCRIPTORDESCRIPTION"};
    return std::nullopt;
}

// Zero means there is nothing to look up, and the code button then does nothing. The list is
// narrower than masterOf: a kitset or task bill code has a master table but no lookup here.
int componentLookup(const QString &Type)
{
    if (Type == kJobItemCode)
        return 1004;
    if (Type == kJobDescriptorCode)
        return 1010;
    if (Type == kJobLabourCode)
        return 1063;
    return 0;
}

} // namespace

TJobTaskBillIssues::TJobTaskBillIssues(TfrmJobOrders *Screen)
    : TJobActualIssues(Screen, Screen->qryTBActualIssues_, QStringLiteral("TaskBillActuals"),
                       {QStringLiteral("ISSUEDATE"), kIssueComponentType, kIssueComponentCode, QStringLiteral("ISSUEQTY"),
                        QStringLiteral("COMPONENTUNIT"), QStringLiteral("ISSUEUNITCOST"),
                        QStringLiteral("ISSUEWAREHOUSE"), QStringLiteral("ISSUELOCATION")},
                       documents::JobTaskBillIssues, true)
{
    // Without a grid nothing is connected and the write hook stays unset.
    if (!m_view)
        return;
    m_view->setObjectName(QStringLiteral("DBViewTBActualIssues"));
    buildColumns(issueColumns());
    bindEvents();
    // Called as the rows are written, with the dataset whose transaction it uses, so a new
    // requirement and its issue are committed or rolled back together.
    m_rows->writeDependants = [this](db::SqlDataSet &Issues, bool Deleting) { writeNewRequirement(Issues, Deleting); };
    connect(m_rows, &db::DataSet::currentRowChanged, this, [this] { DBViewTBActualIssuesFocusedRecordChanged(); });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &Current) { DBViewTBActualIssuesFocusedItemChanged(Current.column()); });
    // The columns shown depend on the current job line, so they are set again whenever the page
    // holding this grid comes to the front. The grid may sit several widgets deep in the page,
    // hence the ancestor test.
    if (QTabWidget *entry = Screen->lineEntryPages())
        connect(entry, &QTabWidget::currentChanged, this, [this, entry] {
            if (entry->currentWidget() && entry->currentWidget()->isAncestorOf(m_view))
                SetupPage();
        });
}

TJobTaskBillIssues::~TJobTaskBillIssues() = default;

// ------------------------------------------------------------ the page

void TJobTaskBillIssues::SetupPage()
{
    if (!m_screen || !m_view)
        return;
    const QString lineType = text(lines(), QStringLiteral("CODETYPE"));
    // The type tested is that of the job line, not of the issue: on a task bill line the employee
    // columns stay visible even while the focused issue is for an item.
    const bool labour = lineType == kJobLabourCode || lineType == kTaskBillCode;
    for (const char *f : {"EMPLOYEENAME", "EMPLOYEERATESCALE"})
        if (ui::TGridColumn *c = m_view->columnByFieldName(QLatin1String(f)))
            c->setVisible(labour);
    // Tracking columns follow the tracking in use for items; a field the grid has no column for is
    // passed over.
    for (const char *f : {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"})
        if (ui::TGridColumn *c = m_view->columnByFieldName(QLatin1String(f)))
            c->setVisible(items::TrackingFieldInUse(QLatin1String(f)));
    DBViewTBActualIssuesFocusedRecordChanged();
}

void TJobTaskBillIssues::DBViewTBActualIssuesFocusedRecordChanged()
{
    if (!m_rows->isActive())
        return;
    // The tag follows the focused row: an item row gives 1004, a labour row 1063, and a kitset row
    // 0, which is no lookup.
    if (ui::TGridColumn *code = m_view->columnByFieldName(kIssueComponentCode))
        code->setTag(componentLookup(text(*m_rows, kIssueComponentType)));
}

void TJobTaskBillIssues::DBViewTBActualIssuesFocusedItemChanged(int Column)
{
    // An invalid index arrives as column -1, so there may be no column to ask.
    ui::TGridColumn *c = m_view->column(Column);
    // The type can change without the row changing, so the lookup is set again on entering the
    // code cell.
    if (c && c->fieldName() == kIssueComponentCode)
        DBViewTBActualIssuesFocusedRecordChanged();
}

bool TJobTaskBillIssues::DBViewTBActualIssuesEditing(int Row, const QString &Field) const
{
    return DBViewActualIssuesEditing(Row, Field);
}

void TJobTaskBillIssues::DBViewTBActualIssuesISSUEQTYPropertiesButtonClick()
{
    openStockSelection();
}

void TJobTaskBillIssues::cxGridTBActualIssuesExit()
{
    db::SqlDataSet &i = *m_rows;
    if (!m_screen || !i.isEditing())
        return;
    // Leaving the grid drops an edit of a stored issue without asking, as it could not be posted
    // anyway. A new row with quantity 0 is cancelled with a confirmation; a new row with a
    // quantity stays pending.
    if (!inserting())
        i.cancel();
    else if (i.fieldByName(m_names.Qty).asDouble() == 0)
        common::CancelDataSetWithConfirm(i);
}

// ------------------------------------------------------------ handlers

void TJobTaskBillIssues::qryTBActualIssues_NewRecord(db::DataSet &Issue)
{
    db::SqlDataSet &l = lines();
    // Without a job line there is nothing to issue against, and the row gets no defaults.
    if (l.recNo() < 0)
        return;
    const QString order = text(l, QStringLiteral("ORDERNUMBER"));
    documents::UnblockJobRecalculation(order);
    Issue.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(order);
    Issue.fieldByName(QStringLiteral("ISSUEDATE")).setValue(QDate::currentDate());
    Issue.fieldByName(QStringLiteral("CHARGESTYLE")).setValue(QStringLiteral("Chargeable"));
    Issue.fieldByName(QStringLiteral("ISSUESOURCE")).setValue(QStringLiteral("Manual"));
    Issue.fieldByName(kIssueComponentType).setValue(kJobItemCode);
    Issue.fieldByName(kIssueComponentCode).setValue(QVariant());
    Issue.fieldByName(QStringLiteral("COMPONENTUNIT")).setValue(QVariant());
    // A default line type in JOBRULES replaces the item type set above; when it is blank or there
    // is no row, the item type stands.
    const QString type = db::variantText(
        common::ReadFirstRow(QStringLiteral("select first 1 DEFAULTLINETYPE as T from JOBRULES"), {})
            .value(QStringLiteral("T")));
    if (!type.trimmed().isEmpty())
        Issue.fieldByName(kIssueComponentType).setValue(type);
    focusCell(kIssueComponentCode);
}

void TJobTaskBillIssues::qryTBActualIssues_COMPONENTTYPEChange(db::DataSet &Issue)
{
    // The rate scale must be set before the code is handled below, because the labour cost is
    // worked out from the scale on the row. The other way round, the cost would come from the
    // previous scale.
    if (text(Issue, kIssueComponentType) == kJobLabourCode)
        Issue.fieldByName(QStringLiteral("EMPLOYEERATESCALE"))
            .setValue(core::GetSystemMasterValue(QStringLiteral("DEFAULTRATESCALE")));
    // A code that came before its type (a further stock row of the stock
    // selection takes the item, then the type) is filled by its type.
    if (!text(Issue, kIssueComponentCode).trimmed().isEmpty())
        qryTBActualIssues_COMPONENTCODEChange(Issue);
    showCodeTypeButtons(text(Issue, kIssueComponentType));
    DBViewTBActualIssuesFocusedRecordChanged();
}

void TJobTaskBillIssues::qryTBActualIssues_COMPONENTCODEChange(db::DataSet &Issue)
{
    const QString type = text(Issue, kIssueComponentType);
    const QString code = text(Issue, kIssueComponentCode);
    const std::optional<ComponentMaster> master = masterOf(type);
    // Nothing is filled in for a blank code or a type without a master. Kitset and task bill codes
    // also stop here although masterOf knows their table; that entry still serves requirementFor
    // for the analysis group.
    if (code.trimmed().isEmpty() || !master || type == QLatin1String("Kitset Code") || type == kTaskBillCode)
        return;
    common::EnsureDataSetEditing(Issue);
    const auto fromMaster = [&](const char *Field) {
        return core::GetFieldValueByKey(QLatin1String(master->table), QLatin1String(Field), code,
                                        QLatin1String(master->key), true);
    };
    Issue.fieldByName(QStringLiteral("COMPONENTUNIT")).setValue(fromMaster(master->unit));
    Issue.fieldByName(QStringLiteral("COMPONENTDESCRIPTION")).setValue(fromMaster(master->description));
    db::Decimal cost;
    if (type == kJobItemCode) {
        // Comes before the cost because the site is found from the row's warehouse as it stands
        // after this call. The same item can therefore cost differently in another warehouse's
        // site.
        setItemPlaces(Issue, code);
        const QString site = core::GetFieldValueByKey(QStringLiteral("WAREHOUSEMASTER"), QStringLiteral("SITENAME"),
                                                      text(Issue, m_names.Warehouse),
                                                      QStringLiteral("WAREHOUSECODE"), true);
        cost = items::GetSystemActualCostBySite(type, code, site);
    } else if (type == kJobDescriptorCode) {
        // A descriptor is costed at the site on the job header, not at that of a warehouse.
        cost = items::GetSystemActualCostBySite(type, code, text(header(), QStringLiteral("SITENAME")));
    } else {
        // Only labour is left at this point: the cost is that of the employee at the rate scale on
        // the row.
        cost = items::GetEmployeeHourlyCost(text(Issue, QStringLiteral("EMPLOYEENAME")),
                                            text(Issue, QStringLiteral("EMPLOYEERATESCALE")), code);
    }
    Issue.fieldByName(m_names.UnitCost).setValue(QVariant::fromValue(cost));
}

void TJobTaskBillIssues::DBViewTBActualIssuesCOMPONENTCODEPropertiesButtonClick()
{
    db::SqlDataSet &i = *m_rows;
    // A code can be picked only for a new row, in keeping with BeforePost, which accepts no other.
    if (!inserting())
        return;
    const QString type = text(i, kIssueComponentType);
    if (type == kCatalogueCode) {
        const documents::TCatalogueLineChoice c =
            documents::PickCatalogueLine(text(header(), QStringLiteral("SITENAME")));
        if (!c.Chosen)
            return;
        common::EnsureDataSetEditing(i);
        // A catalogue line linked to an item is issued as that item. The type is set before the
        // code so that the change handler looks the code up as an item and fills in unit,
        // description and cost; the return keeps the catalogue's values from replacing them.
        if (c.UseLinkedItem) {
            i.fieldByName(kIssueComponentType).setValue(kJobItemCode);
            i.fieldByName(kIssueComponentCode).setValue(c.LinkedItem);
            return;
        }
        // A catalogue code has no entry in masterOf, so its description, unit and buy price are
        // taken straight from the choice.
        i.fieldByName(kIssueComponentCode).setValue(c.Code);
        i.fieldByName(QStringLiteral("COMPONENTDESCRIPTION")).setValue(c.Description);
        i.fieldByName(QStringLiteral("COMPONENTUNIT")).setValue(c.Unit);
        i.fieldByName(m_names.UnitCost).setValue(QVariant::fromValue(c.BuyPrice));
        return;
    }
    const int lookup = componentLookup(type);
    if (!lookup)
        return;
    const QString code = common::GetLookupValue(lookup);
    if (code.isEmpty())
        return;
    common::EnsureDataSetEditing(i);
    // Only the code is set here; the unit, description and cost follow through fieldChanged.
    i.fieldByName(kIssueComponentCode).setValue(code);
}

// Finds the requirement an issue counts against, within the current job line. One match gives its
// id, two or more let the user choose, and none prepares a new requirement in m_newRequirement and
// gives 0. Nullopt means only that the user chose nothing, so 0 and nullopt must not be treated
// alike.
std::optional<qint64> TJobTaskBillIssues::requirementFor(db::DataSet &Issue)
{
    const QString type = text(Issue, kIssueComponentType);
    const QString code = text(Issue, kIssueComponentCode);
    const qint64 line = lines().fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
    // Read through the rows' own transaction: the requirement made for an
    // earlier issue of the same stock selection counts.
    db::Transaction *t = m_rows->updateTransaction();
    const int planned = documents::CountRequirementsForComponent(type, code, double(line), t);
    if (planned == 1)
        return qint64(documents::GetJobRequirementIDByHeader(type, code, double(line), t));
    if (planned >= 2) {
        QString chosen;
        common::LookupRecord(
            QStringLiteral("JOBLINEREQUIREMENTS"),
            QStringLiteral("SYSUNIQUEID,LINENUMBER,COMPONENTDESCRIPTION,PERLINEQTY,TOTALREQUIREDQTY,TOTALISSUEDQTY,"
                           "ORDERNUMBER,TASKNAME"),
            QStringLiteral("F,T,T,T,T,T,T,T,"),
            QStringLiteral("SYSID,Line No,Descritption,Qty Per,Qty Required,Qty Issued,Job No,Task,"),
            QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QLatin1String(kIssueToWhichLine), QString(),
            QStringLiteral("HEADERSYSUNIQUEID=:H and COMPONENTTYPE=:T and COMPONENTCODE=:C"),
            QStringLiteral("LINENUMBER"), QString(), QString(), QString(), -1, chosen,
            {{QStringLiteral("H"), line}, {QStringLiteral("T"), type}, {QStringLiteral("C"), code}});
        // The id is the first part of the semicolon-separated answer: "4711;2" would give 4711. A
        // blank answer means no choice, on which BeforePost refuses the issue.
        const QString id = chosen.section(QLatin1Char(';'), 0, 0).trimmed();
        if (id.isEmpty())
            return std::nullopt;
        return id.toLongLong();
    }
    // Nothing planned: a requirement with nothing to issue is made for it.
    const std::optional<ComponentMaster> master = masterOf(type);
    // The planned cost is taken at the site of the issue's warehouse when it has one, else at the
    // job's site.
    QString site = text(header(), QStringLiteral("SITENAME"));
    if (!text(Issue, m_names.Warehouse).isEmpty())
        site = core::GetFieldValueByKey(QStringLiteral("WAREHOUSEMASTER"), QStringLiteral("SITENAME"),
                                        text(Issue, m_names.Warehouse), QStringLiteral("WAREHOUSECODE"), true);
    db::SqlDataSet &l = lines();
    const QString order = orderNumber();
    // The keys are the column names of the later insert, so an entry added here is written without
    // further change. The id is drawn now because the insert, the tie and the refresh after
    // posting all rely on it. The line number is read through the rows' transaction, so a
    // requirement just written for another row is taken into account.
    m_newRequirement = {
        {QStringLiteral("SYSUNIQUEID"), common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1)},
        {QStringLiteral("HEADERSYSUNIQUEID"), line},
        {QStringLiteral("ORDERNUMBER"), order},
        {QStringLiteral("TASKNAME"), l.fieldByName(QStringLiteral("TASKNAME")).value()},
        {QStringLiteral("LINENUMBER"), documents::GetNextJobRequirementLineNumber(order, t)},
        {QStringLiteral("CODETYPE"), l.fieldByName(QStringLiteral("CODETYPE")).value()},
        {QStringLiteral("LINECODE"), l.fieldByName(QStringLiteral("LINECODE")).value()},
        {QStringLiteral("COMPONENTTYPE"), type},
        {QStringLiteral("COMPONENTCODE"), code},
        {QStringLiteral("COMPONENTDESCRIPTION"), Issue.fieldByName(QStringLiteral("COMPONENTDESCRIPTION")).value()},
        {QStringLiteral("COMPONENTUNIT"), Issue.fieldByName(QStringLiteral("COMPONENTUNIT")).value()},
        {QStringLiteral("ANALYSISGROUP"),
         master ? QVariant(core::GetFieldValueByKey(QLatin1String(master->table), QStringLiteral("ANALYSISGROUP"), code,
                                                    QLatin1String(master->key), true))
                : QVariant()},
        {QStringLiteral("PERLINECOST"), QVariant::fromValue(items::GetSystemActualCostBySite(type, code, site))},
    };
    // The issue is tied to it once it is written (writeNewRequirement).
    return 0;
}

void TJobTaskBillIssues::writeNewRequirement(db::SqlDataSet &Issues, bool Deleting)
{
    // An issue that found an existing requirement already carries its id from BeforePost and needs
    // nothing more here.
    if (Deleting || m_newRequirement.isEmpty())
        return;
    // Taken out of the member at once, so that one prepared requirement cannot be inserted a
    // second time by the next row written.
    const QVariantMap r = std::exchange(m_newRequirement, {});
    db::Transaction *t = Issues.updateTransaction();
    db::Database &database = *Issues.database();
    QStringList columns, params;
    core::SqlParams values;
    // Columns and parameters are built in the same pass, so they stay in step: TASKNAME goes with
    // :TASKNAME. The values themselves are bound, not put into the text.
    for (auto it = r.cbegin(); it != r.cend(); ++it) {
        columns << it.key();
        params << QLatin1Char(':') + it.key();
        values.insert(it.key(), it.value());
    }
    db::execSql(database,
                QStringLiteral("insert into JOBLINEREQUIREMENTS (%1, PERLINEQTY, TOTALREQUIREDQTY, TOTALISSUEDQTY, "
                               "SKIPISSUE) values (%2, 0, 0, 0, 0)")
                    .arg(columns.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                values, t);
    // Tied after the requirement exists, so that its issued total takes
    // the issue as every later issue does.
    db::execSql(database,
                QStringLiteral("update JOBLINEISSUES set HEADERSYSUNIQUEID = :R where SYSUNIQUEID = :I"),
                {{QStringLiteral("R"), r.value(QStringLiteral("SYSUNIQUEID"))},
                 {QStringLiteral("I"), Issues.fieldByName(QStringLiteral("SYSUNIQUEID")).value()}},
                t);
    // Tells AfterPost that the stored issue now has a tie that the row in the grid does not yet
    // show.
    m_tiedRequirement = r.value(QStringLiteral("SYSUNIQUEID"));
}

void TJobTaskBillIssues::qryTBActualIssues_BeforePost(db::DataSet &Issue)
{
    // Clears what an earlier post may have left when it was refused or failed, which would
    // otherwise be written with this issue.
    m_newRequirement.clear();
    m_tiedRequirement.clear();
    // A stored issue is never updated from this grid; the post is stopped without a message.
    if (Issue.state() != db::DataSetState::Insert)
        throw db::Abort();
    const auto refuse = [](const char *Message) {
        core::ShowMessageDialog(QLatin1String(Message), core::MsgKind::Warning, ui::BtnOK);
        throw db::Abort();
    };
    if (text(Issue, kIssueComponentCode).trimmed().isEmpty())
        refuse(kActualEnterACode);
    if (Issue.fieldByName(m_names.Qty).asDouble() == 0)
        refuse(kIssueQtyGreaterThanZero);
    // The issue carries two links: this one to the job line, and HEADERSYSUNIQUEID below to the
    // requirement under that line.
    Issue.fieldByName(QStringLiteral("JOBLINESYSUNIQUEID")).setValue(lines().fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    const std::optional<qint64> requirement = requirementFor(Issue);
    // The refusal throws, so the requirement is known to hold a value on the next line.
    if (!requirement)
        refuse(kIssueCancelledByUser);
    // Zero stands for a requirement that is prepared but not yet in the table, so the link is
    // stored as null and set by writeNewRequirement. An existing id such as 4711 is stored
    // directly.
    Issue.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).setValue(*requirement ? QVariant(*requirement) : QVariant());
}

void TJobTaskBillIssues::qryTBActualIssues_AfterPost()
{
    // Read and reset now, because the refresh may run later, when another row's post could have
    // changed the member.
    const bool tied = std::exchange(m_tiedRequirement, QVariant()).isValid();
    // What the database made of the issue shows once it is committed: after
    // the stock selection's unit of work when the issue is one of its rows.
    const auto refresh = [this, tied] {
        if (!m_screen)
            return;
        db::SqlDataSet &i = *m_rows;
        // The issue as stored, tied to the requirement made for it.
        if (tied && i.state() == db::DataSetState::Browse && i.recNo() >= 0)
            i.refreshRecord();
        // Requirements being edited are left alone, so a refresh does not disturb pending input.
        // The job line below is read again only while it is merely being browsed, for the same
        // reason.
        if (db::SqlDataSet *requirements = m_screen->qryKitsetComponents_;
            requirements && requirements->isActive() && !requirements->isEditing())
            common::RefreshDataSet(*requirements, false, true, false);
        db::SqlDataSet &l = lines();
        if (l.isActive() && l.state() == db::DataSetState::Browse && l.recNo() >= 0)
            l.refreshRecord();
    };
    // Inside a unit of work the refresh waits for the event loop, which is reached after the code
    // running that unit has returned. With this object as the timer's context, the call is dropped
    // if the object is destroyed first.
    if (db::Transaction *t = m_rows->updateTransaction(); t && t->inUnitOfWork())
        QTimer::singleShot(0, this, [refresh] { core::RunHandler(refresh); });
    else
        refresh();
}

// ------------------------------------------------------------ the base's hooks

void TJobTaskBillIssues::newRecord(db::DataSet &Row)
{
    qryTBActualIssues_NewRecord(Row);
}

void TJobTaskBillIssues::fieldChanged(db::DataSet &Row, const QString &Field)
{
    // An empty Field names no single field: only the code type buttons are brought into line, and
    // neither change handler runs, so the row's values are not filled in again.
    if (Field.isEmpty())
        showCodeTypeButtons(text(Row, kIssueComponentType));
    else if (Field == kIssueComponentType)
        qryTBActualIssues_COMPONENTTYPEChange(Row);
    else if (Field == kIssueComponentCode)
        qryTBActualIssues_COMPONENTCODEChange(Row);
}

void TJobTaskBillIssues::beforePost(db::DataSet &Row)
{
    qryTBActualIssues_BeforePost(Row);
}

void TJobTaskBillIssues::afterPost()
{
    qryTBActualIssues_AfterPost();
}

void TJobTaskBillIssues::codeButtonClick()
{
    DBViewTBActualIssuesCOMPONENTCODEPropertiesButtonClick();
}

void TJobTaskBillIssues::gridLeft()
{
    cxGridTBActualIssuesExit();
}

} // namespace jobs
