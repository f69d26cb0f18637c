/*
 * Runs the screen on which issues against one job are gathered in an in-memory table and then
 * written to the job as a batch. Rows are typed in the grid or appended by the prefill button;
 * field-change handlers react to task, type, code and charge style, while m_rules supplies the
 * code, place and tracking rules. The m_filling flag tells handlers that code, not the user, is
 * setting a value. Updating commits the open cell, checks the rows, asks for confirmation,
 * resolves the targets, posts and closes. One screen is kept at a time, through a guarded pointer.
 */
#include "jobs/frmjoborderissues.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/gridlayouts.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "common/frmqrylookup.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "documents/additionalfields.h"
#include "documents/inventoryselection.h"
#include "documents/issuebatchform.h"
#include "documents/issuegrid.h"
#include "documents/issuetargets.h"
#include "documents/pickers.h"
#include "common/rowreads.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "documents/jobtasks.h"
#include "jobs/jobissues.h"
#include "jobs/jobservices.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jobs {

namespace {

// QPointer turns null when the screen is destroyed, which lets ShowJobOrderIssues build a new one.
// It does not own the screen.
QPointer<TfrmJobOrderIssues> frmJobOrderIssues;

// These texts are both the combo entries and the values stored in CodeType and ChargeStyle, and
// the handlers compare rows against them. Changing one also changes which rows, prefilled ones
// included, match.
const QString kIssueItem = QStringLiteral("Item Code");
const QString kIssueDescriptor = QStringLiteral("Descriptor Code");
const QString kIssueLabour = QStringLiteral("Labour Code");
const QString kIssueKitset = QStringLiteral("Kitset Code");
const QString kIssueCatalogue = QStringLiteral("Catalogue Code");
const QString kIssueChargeable = QStringLiteral("Chargeable");

} // namespace

TfrmJobOrderIssues::TfrmJobOrderIssues(const QString &OrderNumber, const QDate &OrderDate)
    : documents::TIssueBatchForm(documents::IssueBatchTexts{
          QStringLiteral("frmJobOrderIssues"), QStringLiteral("Job Order Issues"), QStringLiteral("JobOrderIssues"),
          QStringLiteral("Issue Date"),
          QStringLiteral("Use the button on the right to prefill issue lines based on planned qty's"),
          QStringLiteral("Prefill Issues"),
          QStringLiteral("Use the button on the right to update the job with the issue lines above"),
          QStringLiteral("Update Job with the Issues Above")}),
      m_orderNumber(OrderNumber), m_orderDate(OrderDate)
{
    QString receiptWarehouse, receiptLocation;
    m_orderOverride = items::GetOrderDefaultLocations(QStringLiteral("Job"), OrderNumber, m_orderWarehouse,
                                                      m_orderLocation, receiptWarehouse, receiptLocation);

    using FT = db::FieldType;
    // Handlers, grid columns and the prefill find these fields by name. Prefill also copies a
    // source line's additional field when a field of the same name stands here, so adding one
    // widens what is carried over.
    const struct {
        const char *name;
        FT type;
        int size;
    } fields[] = {{"OrderNumber", FT::VarChar, 15},       {"DateIssued", FT::Timestamp, 0},
                  {"TaskName", FT::VarChar, 20},          {"LineNumber", FT::Integer, 0},
                  {"CodeType", FT::VarChar, 20},          {"LineCode", FT::VarChar, 50},
                  {"LineUnit", FT::VarChar, 15},          {"OrderQty", FT::Numeric, 18},
                  {"IssueQty", FT::Numeric, 18},          {"TotalIssuedQty", FT::Numeric, 18},
                  {"IssueUnitCost", FT::Numeric, 18},     {"LineDescription", FT::VarChar, 100},
                  {"SourcedBy", FT::VarChar, 20},         {"ChargeStyle", FT::VarChar, 20},
                  {"NonChargeCode", FT::VarChar, 20},     {"WarehouseCode", FT::VarChar, 20},
                  {"LocationCode", FT::VarChar, 20},      {"SerialNo", FT::VarChar, 30},
                  {"ExpiryDate", FT::Timestamp, 0},        {"BatchNo", FT::VarChar, 50},
                  {"RevisionNo", FT::VarChar, 10},        {"ItemGrade", FT::VarChar, 50},
                  {"ItemColour", FT::VarChar, 50},        {"ItemSize", FT::VarChar, 50},
                  {"RecordedNotes", FT::BlobText, 0},     {"LinkedCatalogueName", FT::VarChar, 20},
                  {"SupplierName", FT::VarChar, 50},      {"PurchaseOrder", FT::VarChar, 15},
                  {"TableName", FT::VarChar, 50},         {"SYSUNIQUEID", FT::Double, 0},
                  {"OverrideLocations", FT::Boolean, 0},  {"ADDITIONALFIELD_1", FT::VarChar, 30},
                  {"ADDITIONALFIELD_2", FT::VarChar, 30}, {"ADDITIONALFIELD_3", FT::VarChar, 30},
                  {"ADDITIONALFIELD_4", FT::VarChar, 30}, {"ADDITIONALDATEFIELD_1", FT::Timestamp, 0},
                  {"ADDITIONALDATEFIELD_2", FT::Timestamp, 0}};
    for (const auto &f : fields)
        tblIssues_->addField(QLatin1String(f.name), f.type, f.size, f.type == FT::Numeric ? 4 : 0);
    // The field names tell the shared rules what this table calls its unit, places and cost. The
    // object has to exist before a cell is drawn, because the cellStyle callbacks set in buildGrid
    // go through it.
    m_rules = std::make_unique<documents::IssueGridRules>(
        tblIssues_, tblHeader_, documents::IssueGridFields{QStringLiteral("LineUnit"), QStringLiteral("WarehouseCode"), QStringLiteral("LocationCode"),
                                     QStringLiteral("IssueUnitCost")},
        documents::IssueGridOrder{QStringLiteral("Job"), QStringLiteral("JOBHEADER"), OrderNumber, m_orderOverride,
                                  m_orderWarehouse, m_orderLocation});

    buildGrid();

    tblIssues_->onNewRecord = [this](db::DataSet &ds) { tblIssues_NewRecord(ds); };
    // Writes made by the handlers come back through here as well, which is why m_filling exists.
    // Fields not named below pass without a reaction.
    tblIssues_->onFieldChange = [this](db::DataSet &, db::Field &field) {
        if (field.name() == QLatin1String("TaskName"))
            tblIssues_TASKNAMEChange();
        else if (field.name() == QLatin1String("ChargeStyle"))
            tblIssues_CHARGESTYLEChange();
        else if (field.name() == QLatin1String("CodeType"))
            tblIssues_CODETYPEChange();
        else if (field.name() == QLatin1String("LineCode"))
            tblIssues_LINECODEChange();
    };
    tblIssues_->afterScroll = [this](db::DataSet &) { tblIssues_AfterScroll(); };
    tblIssues_->beforePost = [this](db::DataSet &ds) { tblIssues_BeforePost(ds); };
    // Connected after buildGrid, because a Qt view gets a new selection model when its model is
    // set, and a connection to the earlier one would go unheard.
    connect(DBViewLines->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { DBViewLinesFocusedItemChanged(current); });
    connect(btnPost, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnPostClick(); }); });
    connect(btnPrefill, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnPrefillClick(); }); });
}

TfrmJobOrderIssues::~TfrmJobOrderIssues()
{
    // The registrations were made with raw pointers to these items, so they are withdrawn here,
    // while the unique_ptr members still hold them.
    if (m_codeEditor)
        ui::unregisterButtonEditorItem(m_codeEditor.get());
    if (m_qtyEditor)
        ui::unregisterButtonEditorItem(m_qtyEditor.get());
    if (m_taskEditor)
        ui::unregisterButtonEditorItem(m_taskEditor.get());
}

void TfrmJobOrderIssues::buildGrid()
{
    ui::TGridDBTableView *v = DBViewLines;
    // The callbacks below use a grid row number directly as a tblIssues_ row number. That holds
    // while the grid does not sort or filter by itself.
    v->columnSorting = false;
    v->columnFiltering = false;
    v->gridMode = false;
    v->setDataSet(tblIssues_);
    const auto lookup = [](const QString &parent = QString()) {
        return core::RepositoryEditor(core::kGridOneButtonLookup, parent);
    };
    const auto add = [v](const char *field, const char *caption, int width, int tag = 0) {
        return v->addColumn(QLatin1String(field), QString::fromLatin1(caption), width, tag);
    };
    // The in-memory batch has no prepared display formats: the issue date
    // shows in the company's short date, as every other date does.
    ui::TGridColumn *issued = add("DateIssued", "Date", 90);
    issued->properties.kind = ui::EditorKind::Date;
    issued->displayFormat = core::run().RunFormatSettings.shortDateFormat;
    m_taskEditor = std::make_unique<ui::ButtonEditorItem>();
    m_taskEditor->name = QStringLiteral("JobIssuesTaskName%1").arg(quintptr(this));
    m_taskEditor->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] { DBViewLinesTASKNAMEPropertiesButtonClick(); });
    };
    m_taskEditor->validate = [this](ui::TButtonEdit &, QString &display, QString &error) {
        // The editor's callback returns true to refuse, the opposite of the Validate method, hence
        // the negation. The code editor below does the same.
        return !DBViewLinesTASKNAMEPropertiesValidate(display, error);
    };
    ui::registerButtonEditorItem(m_taskEditor.get());
    ui::TGridColumn *task = add("TaskName", "Task Name", 110);
    task->properties.kind = ui::EditorKind::ButtonLookup;
    task->properties.repositoryName = m_taskEditor->name;
    add("LineNumber", "Line No", 60)->readOnly = true;
    ui::TGridColumn *type = add("CodeType", "Line Type", 110);
    type->properties.kind = ui::EditorKind::Combo;
    type->properties.items = {kIssueItem, kIssueDescriptor, kIssueKitset, kIssueCatalogue};
    type->properties.dropDownListOnly = true;

    // The code: typed codes are checked against their master, the button
    // (or F3) chooses one.
    m_codeEditor = std::make_unique<ui::ButtonEditorItem>();
    m_codeEditor->name = QStringLiteral("JobIssuesLineCode%1").arg(quintptr(this));
    m_codeEditor->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] { DBViewLinesLINECODEPropertiesButtonClick(); });
    };
    m_codeEditor->validate = [this](ui::TButtonEdit &, QString &display, QString &error) {
        return !DBViewLinesLINECODEPropertiesValidate(display, error);
    };
    ui::registerButtonEditorItem(m_codeEditor.get());
    ui::TGridColumn *code = add("LineCode", "Code", 120);
    code->properties.kind = ui::EditorKind::ButtonLookup;
    code->properties.repositoryName = m_codeEditor->name;

    ui::TGridColumn *unit = add("LineUnit", "Unit", 60, 3000);
    // The string names the table and its code field as text, so renaming either means changing
    // this and the same string on the batch, revision, size, colour and grade columns.
    unit->properties = lookup(QStringLiteral("DS1;tblIssues_;LineCode;"));

    m_qtyEditor = std::make_unique<ui::ButtonEditorItem>();
    m_qtyEditor->name = QStringLiteral("JobIssuesQty%1").arg(quintptr(this));
    m_qtyEditor->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] { DBViewLinesISSUEQTYPropertiesButtonClick(); });
    };
    ui::registerButtonEditorItem(m_qtyEditor.get());
    add("OrderQty", "Order Qty", 70)->readOnly = true;
    ui::TGridColumn *qty = add("IssueQty", "Qty", 70);
    qty->properties.kind = ui::EditorKind::ButtonLookup;
    qty->properties.repositoryName = m_qtyEditor->name;
    // The stock button belongs to item rows only.
    qty->rowProperties = [this](int row, ui::EditorProperties &p) {
        // The kind and the name of the registered item are changed together, so such a row gets a
        // calculator editor with no reference to the stock button.
        if (tblIssues_->valueAt(row, QStringLiteral("CodeType")).toString() != kIssueItem) {
            p.kind = ui::EditorKind::Calc;
            p.repositoryName.clear();
        }
    };
    add("TotalIssuedQty", "Qty To Date", 80)->readOnly = true;
    add("IssueUnitCost", "Purchase Receipt Cost", 140);
    add("LineDescription", "Description", 200);
    add("SourcedBy", "Sourced By", 80)->readOnly = true;
    ui::TGridColumn *charge = add("ChargeStyle", "Charge Style", 90);
    charge->properties.kind = ui::EditorKind::Combo;
    charge->properties.items = {kIssueChargeable, QStringLiteral("Warranty"), QStringLiteral("Contract"),
                                QStringLiteral("Non-Charge")};
    charge->properties.dropDownListOnly = true;
    add("NonChargeCode", "No Charge Code", 90, 1070)->properties = lookup();
    ui::TGridColumn *warehouse = add("WarehouseCode", "Warehouse", 90, 1059);
    warehouse->properties = lookup();
    ui::TGridColumn *location = add("LocationCode", "Location", 90, 1003);
    location->properties = lookup();
    add("SerialNo", "Serial No", 100);
    ui::TGridColumn *expiry = add("ExpiryDate", "Expiry Date", 90);
    expiry->properties.kind = ui::EditorKind::Date;
    for (const auto &[field, caption, tag] : {std::tuple{"BatchNo", "Batch No", 1011}, {"RevisionNo", "Rev No", 1112},
                                              {"ItemSize", "Size", 1014}, {"ItemColour", "Colour", 1012},
                                              {"ItemGrade", "Grade", 1013}})
        add(field, caption, 80, tag)->properties = lookup(QStringLiteral("DS1;tblIssues_;LineCode;"));
    add("RecordedNotes", "Recorded Notes", 160)->properties.kind = ui::EditorKind::Memo;
    add("SupplierName", "Supplier", 100)->readOnly = true;
    add("PurchaseOrder", "Purchase Order", 90)->readOnly = true;

    // Which cells of a row may be edited.
    for (ui::TGridColumn *c : v->columns()) {
        if (c->readOnly)
            continue;
        const QString field = c->fieldName();
        c->cellStyle = [this, field](int row, ui::TGridColumn::CellStyle &style) {
            style.readOnly = !DBViewLinesEditing(row, field);
        };
    }
}

bool TfrmJobOrderIssues::DBViewLinesEditing(int Row, const QString &FieldName) const
{
    const QString type = tblIssues_->valueAt(Row, QStringLiteral("CodeType")).toString();
    // The tracking rules are asked first: 1 opens the cell, another value from 0 up locks it, and
    // a negative answer leaves the decision to the checks below.
    const int tracking = m_rules->trackingCellEditable(Row, FieldName);
    if (tracking >= 0)
        return tracking == 1;
    if (FieldName == QLatin1String("WarehouseCode") || FieldName == QLatin1String("LocationCode")
        || FieldName == QLatin1String("LineUnit"))
        return type == kIssueItem;
    if (FieldName == QLatin1String("NonChargeCode")) {
        const QString style = tblIssues_->valueAt(Row, QStringLiteral("ChargeStyle")).toString().trimmed();
        return !style.isEmpty() && style != kIssueChargeable;
    }
    // Cost can be typed on a purchased line that has an order number, or on a descriptor. A
    // Purchasing row with PurchaseOrder blank stays locked unless it is a descriptor.
    if (FieldName == QLatin1String("IssueUnitCost"))
        return (tblIssues_->valueAt(Row, QStringLiteral("SourcedBy")).toString() == QLatin1String("Purchasing")
                && !tblIssues_->valueAt(Row, QStringLiteral("PurchaseOrder")).toString().trimmed().isEmpty())
               || type == kIssueDescriptor;
    return true;
}

void TfrmJobOrderIssues::DBViewLinesFocusedItemChanged(const QModelIndex &Current)
{
    ui::TGridColumn *column = DBViewLines->column(Current.column());
    if (!column || column->fieldName() != QLatin1String("IssueQty") || Current.row() < 0)
        return;
    // A catalogue row needs its code before its quantity, so focus that lands on Qty with the code
    // blank is sent back to the code cell.
    if (tblIssues_->valueAt(Current.row(), QStringLiteral("CodeType")).toString() == kIssueCatalogue
        && tblIssues_->valueAt(Current.row(), QStringLiteral("LineCode")).toString().trimmed().isEmpty()) {
        const int code = int(DBViewLines->columns().indexOf(DBViewLines->columnByFieldName(QStringLiteral("LineCode"))));
        // A zero timer moves the focus after the current change has finished, instead of inside
        // the signal reporting it. Passing this as context drops the call if the screen is
        // destroyed first.
        QTimer::singleShot(0, this, [this, row = Current.row(), code] {
            DBViewLines->setCurrentIndex(DBViewLines->model()->index(row, code));
        });
    }
}

void TfrmJobOrderIssues::tblIssues_NewRecord(db::DataSet &ds)
{
    ds.fieldByName(QStringLiteral("OrderNumber")).setValue(m_orderNumber);
    // The task is the job's single one or the user's pick. During prefill none is set here,
    // because btnPrefillClick writes the row's own task next and a question per row would
    // interrupt it.
    if (m_oneTask) {
        ds.fieldByName(QStringLiteral("TaskName")).setValue(m_singleTask);
    } else if (!m_prefilling) {
        // A cancelled question keeps the task of the previous pick.
        QString task = m_lastTask;
        if (documents::SelectJobTask(m_orderNumber, task, true))
            m_lastTask = task;
        ds.fieldByName(QStringLiteral("TaskName")).setValue(m_lastTask);
    }
    codeTypeList();
    ds.fieldByName(QStringLiteral("DateIssued")).setValue(dteIssueDate->date().startOfDay());
    ds.fieldByName(QStringLiteral("ChargeStyle")).setValue(kIssueChargeable);
    // Without the flag, setting the type would make tblIssues_CODETYPEChange clear the code fields
    // as if the user had switched it.
    m_filling = true;
    ds.fieldByName(QStringLiteral("CodeType")).setValue(kIssueItem);
    m_filling = false;
    ds.fieldByName(QStringLiteral("IssueQty")).setValue(QVariant::fromValue(db::Decimal(0)));
    ds.fieldByName(QStringLiteral("SYSUNIQUEID")).setValue(0.0);
}

void TfrmJobOrderIssues::codeTypeList()
{
    // A task-bill task takes no kitsets.
    const bool taskBill = documents::GetTaskJobLineLink(m_orderNumber, rowText("TaskName"));
    // The entries belong to the column, so the list is rebuilt when a row is added and when its
    // task changes.
    ui::TGridColumn *type = DBViewLines->columnByFieldName(QStringLiteral("CodeType"));
    if (taskBill) {
        type->properties.items = {kIssueItem, kIssueDescriptor, kIssueCatalogue};
        // A kitset chosen earlier no longer fits the shorter list. Clearing the type fires
        // tblIssues_CODETYPEChange, which also empties the code, description and unit and sets the
        // quantity to 0, unless m_filling is on.
        if (tblIssues_->isEditing() && rowText("CodeType") == kIssueKitset)
            tblIssues_->fieldByName(QStringLiteral("CodeType")).clear();
    } else {
        type->properties.items = {kIssueItem, kIssueDescriptor, kIssueKitset, kIssueCatalogue};
    }
}

void TfrmJobOrderIssues::tblIssues_TASKNAMEChange()
{
    codeTypeList();
}

void TfrmJobOrderIssues::tblIssues_CHARGESTYLEChange()
{
    // Warranty, Contract and Non-Charge look up different lists, so a code picked under the old
    // style is dropped before the lookup is switched.
    if (tblIssues_->isEditing())
        tblIssues_->fieldByName(QStringLiteral("NonChargeCode")).clear();
    nonChargeLookup();
}

void TfrmJobOrderIssues::nonChargeLookup()
{
    const QString style = rowText("ChargeStyle");
    // The column's tag selects its lookup, and one column serves rows of different styles, so this
    // runs again after a scroll. Chargeable and blank give 0 and leave the old tag, and
    // DBViewLinesEditing locks the cell for them.
    const int tag = style == QLatin1String("Warranty")     ? 1070
                    : style == QLatin1String("Contract")   ? 1067
                    : style == QLatin1String("Non-Charge") ? 1129
                                                           : 0;
    if (tag)
        DBViewLines->columnByFieldName(QStringLiteral("NonChargeCode"))->setTag(tag);
}

bool TfrmJobOrderIssues::DBViewLinesTASKNAMEPropertiesValidate(QString &Task, QString &Error)
{
    if (Task.trimmed().isEmpty())
        return true;
    if (!common::RecordExistsByTwoKeys(QStringLiteral("JOBTASKS"), QStringLiteral("ORDERNUMBER"),
                                       QStringLiteral("TASKNAME"), m_orderNumber, Task)) {
        Error = QStringLiteral("Sorry - This Task Name does not exist");
        return false;
    }
    // Replaces the typed text with the stored spelling, ignoring case: paint becomes PAINT if that
    // is how the task is stored. Should the query return nothing, the typed text stands.
    const QString stored = db::variantText(
        common::ReadFirstRow(QStringLiteral("select first 1 TASKNAME from JOBTASKS where ORDERNUMBER=:O and "
                                               "upper(TASKNAME)=upper(:T)"),
                                {{QStringLiteral("O"), m_orderNumber}, {QStringLiteral("T"), Task}})
            .value(QStringLiteral("TASKNAME")));
    if (!stored.isEmpty())
        Task = stored;
    return true;
}

void TfrmJobOrderIssues::DBViewLinesTASKNAMEPropertiesButtonClick()
{
    if (!tblIssues_->isActive() || tblIssues_->isEmpty())
        return;
    QString chosen;
    common::LookupRecord(QStringLiteral("JOBTASKS"), QStringLiteral("TASKDESCRIPTION,TASKNAME,TASKSEQUENCE,ASSETNAME"),
                         QString(), QStringLiteral("Description,Task Name,Task Seq,Asset,"), QStringLiteral("TASKNAME"),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Job Task"), QString(),
                         QStringLiteral("ORDERNUMBER=:ORDERNUMBER"), QString(), QString(), QString(), QString(), -1,
                         chosen, {{QStringLiteral("ORDERNUMBER"), m_orderNumber}});
    if (chosen.trimmed().isEmpty())
        return;
    if (!tblIssues_->isEditing())
        tblIssues_->edit();
    tblIssues_->fieldByName(QStringLiteral("TaskName")).setValue(chosen);
}

void TfrmJobOrderIssues::tblIssues_CODETYPEChange()
{
    db::DataSet &ds = *tblIssues_;
    // A code belongs to its type, so a switch by the user empties it: an Item Code row with
    // quantity 5 changed to Descriptor Code keeps its task but loses code, description and unit,
    // and its quantity becomes 0.
    if (ds.isEditing() && !m_filling) {
        m_filling = true;
        for (const char *clear : {"LineCode", "LineDescription", "LineUnit"})
            ds.fieldByName(QLatin1String(clear)).clear();
        ds.fieldByName(QStringLiteral("IssueQty")).setValue(QVariant::fromValue(db::Decimal(0)));
        m_filling = false;
    }
    tblIssues_AfterScroll();
}

void TfrmJobOrderIssues::tblIssues_LINECODEChange()
{
    // Skips values written by this screen or by the rules themselves, which would otherwise start
    // a second fill inside the first, and skips a cleared code, which has nothing to look up.
    if (!m_filling && !m_rules->filling() && !rowText("LineCode").trimmed().isEmpty())
        fillFromCode(false);
}

// Also called when the type changes, since the suggestions depend on it as much as on the row. A
// negative recNo means no current row, and then the suggestions are left as they are.
void TfrmJobOrderIssues::tblIssues_AfterScroll()
{
    // The code column suggests the codes of the row's type.
    if (tblIssues_->recNo() >= 0)
        items::FillLineCodeColumnLookupItems(DBViewLines->columnByFieldName(QStringLiteral("LineCode")),
                                             rowText("CodeType"));
    nonChargeLookup();
}

// Throwing here stops the post, so a row without type, code or unit does not get into the batch.
// Rows written by prefill pass through the same test when btnPrefillClick posts them.
void TfrmJobOrderIssues::tblIssues_BeforePost(db::DataSet &ds)
{
    if (ds.fieldByName(QStringLiteral("CodeType")).asString().trimmed().isEmpty())
        throw db::UsageError("Please select a Code Type");
    if (ds.fieldByName(QStringLiteral("LineCode")).asString().trimmed().isEmpty())
        throw db::UsageError("Please enter a Code");
    if (ds.fieldByName(QStringLiteral("LineUnit")).asString().trimmed().isEmpty())
        throw db::UsageError("Please select a Unit");
}

void TfrmJobOrderIssues::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    // Qt sends a show event each time the window is shown, while the setup must run once: a second
    // FormShow would put the issue date back to today.
    if (m_shown)
        return;
    m_shown = true;
    core::RunHandler([this] { FormShow(); });
}

void TfrmJobOrderIssues::FormShow()
{
    // Has to be known before the first row is added, because tblIssues_NewRecord reads both
    // members. With a single task the question is skipped and the column hidden.
    m_oneTask = documents::HasOnlyOneJobTask(m_orderNumber);
    if (m_oneTask)
        m_singleTask = core::GetFieldValueByKey(QStringLiteral("JOBTASKS"), QStringLiteral("TASKNAME"), m_orderNumber,
                                                QStringLiteral("ORDERNUMBER"));
    DBViewLines->columnByFieldName(QStringLiteral("TaskName"))->setVisible(!m_oneTask);
    tblIssues_->open();
    dteIssueDate->setDate(QDate::currentDate());
    openHeader();
    // Costs follow the acJobValues action: the column is hidden when the action is disabled or not
    // found.
    ui::TAction *values = common::MainAction(QStringLiteral("acJobValues"));
    DBViewLines->columnByFieldName(QStringLiteral("IssueUnitCost"))->setVisible(values && values->isEnabled());
    updateActions();
}

bool TfrmJobOrderIssues::DBViewLinesLINECODEPropertiesValidate(QString &Code, QString &Error)
{
    return m_rules->validateCode(Code, Error);
}

void TfrmJobOrderIssues::itemPlaces(bool FromButton)
{
    m_rules->itemPlaces(FromButton);
}

void TfrmJobOrderIssues::fillFromCode(bool FromButton)
{
    m_rules->fillFromCode(FromButton);
}

void TfrmJobOrderIssues::DBViewLinesLINECODEPropertiesButtonClick()
{
    m_rules->codeButtonClick();
}

void TfrmJobOrderIssues::DBViewLinesISSUEQTYPropertiesButtonClick()
{
    if (!tblIssues_->isActive() || tblIssues_->isEmpty())
        return;
    // The checks run from order to charge code and stop at the first gap, so one message is shown
    // per click. SelectInventory below then starts from a row with its key values filled in.
    if (rowText("OrderNumber").trimmed().isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("Please enter an Order No"));
        return;
    }
    if (rowText("TaskName").trimmed().isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("Please enter a Taskname"));
        return;
    }
    if (rowText("CodeType").trimmed().isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("Please select a Code Type"));
        return;
    }
    if (rowText("LineCode").trimmed().isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("Please enter a Code"));
        return;
    }
    // Of the charge styles, Non-Charge alone requires its code here; Warranty and Contract go on
    // without one.
    if (rowText("ChargeStyle") == QLatin1String("Non-Charge") && rowText("NonChargeCode").trimmed().isEmpty()) {
        core::ShowInformationMessage(QStringLiteral("Please enter a No Charge Code"));
        return;
    }
    documents::SelectInventory(rowText("LineCode"), rowText("LineUnit"), tblIssues_, documents::JobIssueLines);
}

bool TfrmJobOrderIssues::CheckIssueTracking()
{
    // Reading the rows may move the table's cursor. On success the user is put back on the same
    // row; on refusal showRowRefusal is given the failing one.
    const int remembered = tblIssues_->recNo();
    const JobIssueRefused failure = CheckJobIssueRows(jobIssueRowsOf(*tblIssues_));
    if (failure.row >= 0) {
        showRowRefusal(failure.row, failure.message);
        return false;
    }
    if (remembered >= 0)
        tblIssues_->moveTo(remembered);
    return true;
}

void TfrmJobOrderIssues::btnPrefillClick()
{
    ui::commitOpenCell(DBViewLines);
    // Header and rows are both posted first: the override, warehouse and location are read from
    // the header further down, and appending needs the open row finished. A post that leaves
    // either in edit ends the prefill.
    common::PostDataSetWithRetry(*tblIssues_);
    common::PostDataSetWithRetry(*tblHeader_);
    if (tblIssues_->isEditing() || tblHeader_->isEditing())
        return;
    // Answering Yes adds to the existing rows; they are not removed.
    if (!tblIssues_->isEmpty()
        && core::ShowMessageDialog(QStringLiteral("You have existing entries - are you sure you wish to Pre-Fill?"),
                                   core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
               != ui::mrYes)
        return;
    TJobIssuesPrefill options;
    ShowJobIssuesPrefill(m_orderNumber, true, options);
    if (!options.Result)
        return;
    documents::ApplyAdditionalFieldsToTableView(DBViewLines, QStringLiteral("Job Lines"), QString(), false);
    // The chosen date becomes the issue date of the batch, so rows typed later start with it too.
    if (options.LineDate.isValid())
        dteIssueDate->setDate(options.LineDate.date());
    const QList<JobIssueRow> rows = PrefillJobIssueRows(options);
    m_prefilling = true;
    // Runs on every way out, including an exception from a row that cannot be posted. A flag left
    // on would stop tblIssues_NewRecord from asking for a task.
    const auto done = qScopeGuard([this] {
        m_prefilling = false;
        updateActions();
    });
    db::DataSet &ds = *tblIssues_;
    for (const JobIssueRow &r : rows) {
        ds.append();
        // Set after append, not before: tblIssues_NewRecord runs inside append and turns the flag
        // off itself. The flag keeps the type and code below from clearing fields or starting a
        // lookup.
        m_filling = true;
        const auto set = [&ds](const char *f, const QVariant &v) { ds.fieldByName(QLatin1String(f)).setValue(v); };
        set("DateIssued", r.DateIssued);
        set("TaskName", r.TaskName);
        set("CodeType", r.CodeType);
        set("LineCode", r.LineCode);
        m_filling = false;
        set("LineNumber", r.LineNumber);
        set("LineDescription", r.LineDescription);
        set("LineUnit", r.LineUnit);
        set("OrderQty", QVariant::fromValue(r.OrderQty));
        set("TotalIssuedQty", QVariant::fromValue(r.TotalIssuedQty));
        set("IssueQty", QVariant::fromValue(r.IssueQty));
        set("SourcedBy", r.SourcedBy);
        set("SupplierName", r.SupplierName);
        set("PurchaseOrder", r.PurchaseOrder);
        set("TableName", r.TableName);
        set("SYSUNIQUEID", double(r.SourceId));
        if (!r.PurchaseOrder.trimmed().isEmpty())
            set("IssueUnitCost", QVariant::fromValue(r.IssueUnitCost));
        // The line's additional fields, as text where the batch has a
        // field of that name.
        for (auto f = r.AdditionalFields.cbegin(); f != r.AdditionalFields.cend(); ++f) {
            db::Field *field = ds.findField(f.key());
            if (!field || f.value().isNull())
                continue;
            if (field->type() == db::FieldType::VarChar) {
                // Text is cut to the field: 45 characters for ADDITIONALFIELD_1, which holds 30,
                // keep the first 30. A size of 0 or less means no cut.
                const int size = field->def().size;
                const QString text = f.value().toString();
                field->setValue(size > 0 ? text.left(size) : text);
            } else {
                field->setValue(f.value());
            }
        }
        // Comes after the code is in the row. Items get their places from the rules, kitsets from
        // the header when its override is on, and other types get none from this step.
        if (r.CodeType == kIssueItem) {
            itemPlaces(true);
        } else if (r.CodeType == kIssueKitset) {
            const bool override = tblHeader_->fieldByName(QStringLiteral("OverrideLocation")).asBool();
            set("OverrideLocations", override);
            if (override) {
                set("WarehouseCode", tblHeader_->fieldByName(QStringLiteral("Warehouse")).asString());
                set("LocationCode", tblHeader_->fieldByName(QStringLiteral("Location")).asString());
            }
        }
        ds.post();
    }
}

void TfrmJobOrderIssues::btnPostClick()
{
    ui::commitOpenCell(DBViewLines);
    common::PostDataSetWithRetry(*tblIssues_);
    if (tblIssues_->isEditing() || tblIssues_->isEmpty())
        return;
    if (!CheckIssueTracking())
        return;
    // One copy of the rows serves the receipt test, the targets and the posting, so a row number
    // in a refusal refers to the same order throughout.
    const QList<JobIssueRow> rows = jobIssueRowsOf(*tblIssues_);
    const bool receipts = JobIssuesMakeReceipts(rows);
    const QString question =
        receipts
            ? QStringLiteral("You have entered quantities for lines with Linked Purchase Orders, by selecting Yes the Purchase Receipts will be generated automatically. Are you sure you wish to update Job now?")
                 : QStringLiteral("Are you sure you wish to update Job now?");
    if (core::ShowMessageDialog(question, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) != ui::mrYes)
        return;
    try {
        // Targets are settled first, so cancelling one returns without PostJobIssueBatch having
        // been called.
        const QList<JobIssueTarget> targets = ResolveJobIssueTargets(rows, receipts);
        PostJobIssueBatch(m_orderNumber, m_orderDate,
                          tblHeader_->fieldByName(QStringLiteral("OverrideLocation")).asBool(), rows, targets,
                          receipts);
    } catch (const JobIssueRefused &refused) {
        // The handlers run from specific to general, because C++ takes the first that matches.
        // Each one returns before close, so the screen stays open with its rows; db::Abort does so
        // without a message.
        showRowRefusal(refused.row, refused.message);
        return;
    } catch (const documents::IssueTargetCancelled &) {
        core::ShowMessageDialog(documents::kCancelledByUser, core::MsgKind::Error, ui::BtnOK);
        return;
    } catch (const db::Abort &) {
        return;
    } catch (const std::exception &e) {
        core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Error, ui::BtnOK);
        return;
    }
    close();
}

TfrmJobOrderIssues *jobOrderIssuesScreen()
{
    return frmJobOrderIssues.data();
}

void ShowJobOrderIssues(const QString &OrderNumber, const QDate &OrderDate)
{
    // With a screen already open, the arguments are not used: it keeps the job it was built for,
    // even if another order is asked for.
    if (common::BringFormToFront(frmJobOrderIssues.data()))
        return;
    frmJobOrderIssues = new TfrmJobOrderIssues(OrderNumber, OrderDate);
    common::PrepareScreen(frmJobOrderIssues.data(), -1, QString());
    common::PlaceNewScreen(frmJobOrderIssues.data());
    frmJobOrderIssues->show();
}

void RegisterJobIssueScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowJobOrderIssues"), [](const QVariantList &args) {
        // A missing argument does not fail: value gives an invalid variant, which turns into an
        // empty order number or an invalid date.
        ShowJobOrderIssues(args.value(0).toString(), args.value(1).toDate());
        return QVariant();
    });
}

} // namespace jobs
