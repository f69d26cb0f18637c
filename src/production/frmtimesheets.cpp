/*
 * Runs the screen on which timesheet batches are entered, approved, interpreted and posted, built
 * on the shared stock batch screen. A declaration describes tables, fields and columns; the
 * constructor then adds the labour actions, two button editors and the dataset hooks. Header
 * changes decide which line columns and lookups apply, and line changes fill the dependent fields
 * under a guard that keeps the handlers from answering their own writes. The commands first store
 * open edits, then pass the batch number to the posting or interpreting routine. The settings read
 * at construction steer these steps, except that the approval setting is read again on show.
 */
#include "production/frmtimesheets.h"

#include "common/additionalfields.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/listgrid.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "documents/additionalfields.h"
#include "documents/document.h"
#include "documents/jobtasks.h"
#include "documents/numbering.h"
#include "common/existencetests.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "production/assemblybatches.h"
#include "documents/approvalbatchscreen.h"
#include "production/timesheetposting.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace production {

namespace {

using namespace ui;

// A QPointer turns null by itself when the screen is destroyed, so ShowTimeSheets does not hand a
// dangling pointer to openScreen.
QPointer<TfrmTimeSheets> frmTimeSheets;

// Both texts are offered in the approval combo, and new batches are stored with the waiting one.
// batchApproved compares the stored value with the approved text exactly, so another spelling
// would leave batches already approved unrecognised.
const QString kSheetApproved = QStringLiteral("Approved");
const QString kSheetWaitingApproval = QStringLiteral("Waiting Approval");
const QString kChargeable = QStringLiteral("Chargeable");
const QString kLabourModule = QStringLiteral("Timesheet Lines");
// The four labour code rules are matched as text against the LabourCodeUsed setting. An empty
// setting is treated like "Any Labour Code" in setLabourCodeByRule.
const QString kAnyLabourCode = QStringLiteral("Any Labour Code");
const QString kEmployeeLabourCode = QStringLiteral("Default Employee Labour Code");
const QString kOrderLabourCodes = QStringLiteral("Only Labour Codes from Order");
const QString kTaskLabourCodes = QStringLiteral("Only Labour Codes from Task");

// The fields a line's handlers write themselves.
const QStringList kLineGuards = {QStringLiteral("REFERENCENUMBER"), QStringLiteral("TASKORSTEPNAME"),
                                 QStringLiteral("LABOURCODE"), QStringLiteral("EMPLOYEENAME"),
                                 QStringLiteral("ORDERTYPE"), QStringLiteral("HOURSWORKED"),
                                 QStringLiteral("NONCHARGECODE"), QStringLiteral("REFERENCEDESCRIPTION")};

// Separates the types whose reference is an order with tasks or steps under it from the rest. A
// non-charge or blank type gives false, and the callers then skip the task check and the default
// labour code.
bool isOrderLine(const QString &OrderType)
{
    return OrderType == kEntryJob || OrderType == kEntryAssembly;
}

// What the line's reference names: the job's or the assembly's
// description, or the cost centre's.
QVariant referenceDescription(const QString &OrderType, const QString &Reference)
{
    // A blank reference is answered with null before any table is read, which lets callers use
    // this to clear the description too.
    if (Reference.trimmed().isEmpty())
        return QVariant();
    // The type picks table, wanted field and key field together: a job reads ORDERDESCRIPTION from
    // JOBHEADER by ORDERNUMBER, a non-charge line reads COSTCENTREDESCRIPTION by COSTCENTRECODE.
    // An unknown or blank type yields three empty strings, which the test below turns into null
    // without a read.
    const auto [table, field, key] =
        OrderType == kEntryJob        ? std::tuple{"JOBHEADER", "ORDERDESCRIPTION", "ORDERNUMBER"}
        : OrderType == kEntryAssembly ? std::tuple{"ASSEMBLYHEADER", "ITEMDESCRIPTION", "ORDERNUMBER"}
        : OrderType == kEntryNonCharge
            ? std::tuple{"COSTCENTREMASTER", "COSTCENTREDESCRIPTION", "COSTCENTRECODE"}
            : std::tuple{"", "", ""};
    if (!*table)
        return QVariant();
    return BlankAsNull(core::GetFieldValueByKey(QLatin1String(table), QLatin1String(field), Reference.trimmed(),
                                                QLatin1String(key)));
}

// Builds the description from which the base class makes the screen. Component names given here,
// such as btnPost, grpApproval or edtEntrySelection, are looked up as strings by the methods
// below, so a rename has to be made in both places.
documents::StockBatchDecl timesheetDecl()
{
    documents::StockBatchDecl d;
    d.formName = QStringLiteral("frmTimeSheets");
    d.caption = QStringLiteral("Timesheets");
    d.headerTable = QStringLiteral("TIMESHEETS");
    d.numberField = QStringLiteral("TIMESHEETBATCHNO");
    d.generator = QStringLiteral("JOBTIMESHEETNO");
    d.statusField = QStringLiteral("TIMESHEETSTATUS");
    d.dateField = QStringLiteral("TIMESHEETBATCHDATE");
    d.referenceField = QStringLiteral("TIMESHEETREFERENCE");
    d.notesField = QStringLiteral("TIMESHEETNOTES");
    d.linesTable = QStringLiteral("TIMESHEETLINES");
    // The lines come grouped by their style, each group in entry order.
    d.linesOrderBy = QStringLiteral("LINESTYLE, SYSUNIQUEID");
    d.linesCaptionPrefix = QStringLiteral("Timesheet Batch No: ");
    d.storeName = QStringLiteral("TimeSheets");
    d.reportsAction = QStringLiteral("acBTNTimesheetReports");
    d.reportsMenu = QStringLiteral("pumnuTimesheetsReports");
    d.statusExclude = QStringLiteral("TIMESHEETSTATUS<>'Updated'");
    d.newBatchValues = {{QStringLiteral("APPROVALSTATUS"), kSheetWaitingApproval}};
    // This lambda captures nothing, because the declaration is built as an argument of the base
    // constructor, before m_rules exists. It loads the rules when it is called, so a new batch
    // takes the defaults as they are set at that moment.
    d.newBatchDefaults = [](db::DataSet &Header) {
        const TimesheetRules rules = LoadTimesheetRules();
        Header.fieldByName(QStringLiteral("ENTRYSTYLE")).setValue(rules.DefaultEntryStyle);
        Header.fieldByName(QStringLiteral("USETIMEOFTHEDAY")).setValue(rules.HoursByTimeOfDay ? 1 : 0);
    };
    d.listColumns = {{"TIMESHEETBATCHNO", "Batch No", 100},
                     {"TIMESHEETREFERENCE", "Reference", 240},
                     {"TIMESHEETSTATUS", "Status", 100},
                     {"TIMESHEETBATCHDATE", "Batch Date", 110}};
    d.editableGroups = {QStringLiteral("grpHeader"), QStringLiteral("grpNotes"), QStringLiteral("grpApproval"),
                        QStringLiteral("grpPayroll")};
    d.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpHeader", .columns = 2, .fields = {
                readOnlyField("edtBatchNo", "TIMESHEETBATCHNO", "Batch No"),
                readOnlyField("edtStatus", "TIMESHEETSTATUS", "Status"),
                editField("edtReference", "TIMESHEETREFERENCE", "Reference", 50),
                fieldOf(FieldKind::Date, "dteBatchDate", "TIMESHEETBATCHDATE", "Creation Date"),
                comboField("cbxEntryStyle", "ENTRYSTYLE", "Entries by", "TIMESHEET_ENTRYSTYLE"),
                lookupField("edtEntrySelection", "ENTRYSELECTION", "Selection", 1040),
                checkField("chkUseTimeOfDay", "USETIMEOFTHEDAY", "Use Time of the Day"),
                readOnlyField("dteTimesheetDate", "TIMESHEETDATE", "Posted Date")}},
            {.name = "grpBatchUpdating", .caption = "Batch Updating", .fields = {
                buttonField("btnPost", "Post all Timesheet Entries")}, .besidePrevious = true},
            {.name = "grpInterpreted", .caption = "Interpreted", .fields = {
                buttonField("btnInterpret", "Interpret Timesheet")}, .besidePrevious = true},
            {.name = "grpTotals", .caption = "Totals", .columns = 3, .fields = {
                readOnlyField("edtTotalHours", "TIMESHEETTOTALHOURS", "Total Hours"),
                readOnlyField("edtInterpretedHours", "TOTALINTERPRETEDHOURS", "Interpreted Hours"),
                readOnlyField("edtBreakHours", "TOTALBREAKHOURS", "Break Hours")}},
            {.name = "grpApproval", .caption = "Approval Process", .columns = 3, .fields = {
                comboField("cbxApprovalStatus", "APPROVALSTATUS", "Approval Status", "APPROVAL_STATUS"),
                readOnlyField("dteApprovalDate", "APPROVALDATE", "Date Approved"),
                readOnlyField("edtApprovalUser", "APPROVALUSERNAME", "Approved By")}},
            {.name = "grpPayroll", .caption = "Payroll", .columns = 3, .fields = {
                readOnlyField("edtPayrollStatus", "PAYROLLSTATUS", "Payroll Status"),
                readOnlyField("dtePayrollPosted", "PAYROLLPOSTEDDATE", "Payroll Posted"),
                comboField("cbxNonChargeCostStyle", "NONCHARGECOSTSTYLE", "Posting Style", "NONCHARGE_POSTING")}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcHeader", .groups = {{.name = "grpNotes", .fields = {
            fieldOf(FieldKind::Memo, "memNotes", "TIMESHEETNOTES")}}}}}};
    // The six columns made with this helper are the same ones lineCellEditable lists as fixed. A
    // column that becomes editable has to leave both places, or its cells stay read-only.
    const auto ro = [](const char *field, const char *caption, int width) {
        ColumnDecl c{QLatin1String(field), QLatin1String(caption), width};
        c.readOnly = true;
        return c;
    };
    ColumnDecl style = ro("LINESTYLE", "Line Style", 80);
    ColumnDecl date{.field = "DATEWORKED", .caption = "Date", .width = 90, .properties = {.kind = EditorKind::Date}};
    ColumnDecl type{.field = "ORDERTYPE", .caption = "Order Type", .width = 90,
                    .properties = {.kind = EditorKind::Combo, .items = {kEntryJob, kEntryAssembly, kEntryNonCharge},
                                   .dropDownListOnly = true}};
    ColumnDecl start{.field = "DAYSTARTTIME", .caption = "Start Time", .width = 70,
                     .properties = {.kind = EditorKind::Time}};
    ColumnDecl end{.field = "DAYENDTIME", .caption = "End Time", .width = 70, .properties = {.kind = EditorKind::Time}};
    ColumnDecl hours{.field = "HOURSWORKED", .caption = "Hours", .width = 65, .footer = SummaryKind::Sum,
                     .properties = {.kind = EditorKind::Calc}};
    ColumnDecl breaks{.field = "BREAKHOURS", .caption = "Break Hours", .width = 75, .footer = SummaryKind::Sum,
                      .properties = {.kind = EditorKind::Calc}};
    ColumnDecl charge{.field = "CHARGESTYLE", .caption = "Charge Style", .width = 90,
                      .properties = {.kind = EditorKind::Combo,
                                     .items = {kChargeable, QStringLiteral("Warranty"), QStringLiteral("Contract"),
                                               kEntryNonCharge},
                                     .dropDownListOnly = true}};
    ColumnDecl interpreted = ro("INTERPRETED", "Interpreted", 70);
    interpreted.properties.kind = EditorKind::CheckBox;
    // The lookup numbers given for REFERENCENUMBER and NONCHARGECODE are starting values.
    // applyLineOrderType and applyChargeCodeLookup replace the column's tag to suit the current
    // line.
    d.lineColumns = {style,
                     date,
                     type,
                     documents::BatchLookupColumn("REFERENCENUMBER", "Reference", 95, 1075),
                     ro("REFERENCEDESCRIPTION", "Description", 150),
                     documents::BatchLookupColumn("EMPLOYEENAME", "Employee", 110, 1040),
                     documents::BatchLookupColumn("EMPLOYEERATESCALE", "Rate Scale", 80, 1078),
                     {"TASKORSTEPNAME", "Task / Step", 95},
                     {"LABOURCODE", "Labour Code", 95},
                     start,
                     end,
                     hours,
                     breaks,
                     ro("ACTUALHOURS", "Actual Hours", 75),
                     charge,
                     documents::BatchLookupColumn("NONCHARGECODE", "Charge Code", 90, 0),
                     interpreted,
                     ro("LINKEDASSETS", "Assets", 50),
                     ro("LINESTATUS", "Status", 65)};
    d.links = {{.action = "acEmployeeMaster"}, {.action = "acLabourCodes"}, {.action = "acCostCentres"},
               {.action = "acRateScales"},     {.action = "acJobOrders"},   {.action = "acAssemblyOrders"}};
    return d;
}

// The first column of every row of the read, blanks left out.
QStringList columnValues(db::Transaction *Transaction, const QString &Sql, const core::SqlParams &Params)
{
    QStringList values;
    // Without a transaction the result is an empty list, so the editors simply offer no items.
    if (!Transaction)
        return values;
    for (const QVariantMap &row : common::ReadRows(*Transaction, Sql, Params)) {
        // A QVariantMap is sorted by key, not by the order of the select list. Taking first()
        // gives the wanted column because each statement passed here selects a single one; a
        // second column could change which value comes back.
        const QString text = row.isEmpty() ? QString() : db::variantText(row.first()).trimmed();
        if (!text.isEmpty())
            values << text;
    }
    return values;
}

} // namespace

// The base has already built the controls from the declaration when this body starts, so
// components can be found by name. A component that is not found is passed over, which is why each
// result is tested before use.
TfrmTimeSheets::TfrmTimeSheets(QWidget *parent) : TStockBatchScreen(timesheetDecl(), parent)
{
    resize(1320, 700);
    // The labour-code rule and interpretation hold for the screen's life.
    m_rules = LoadTimesheetRules();

    acPostTimeSheets = MasterActions->add(QStringLiteral("acPostTimeSheets"), QStringLiteral("Labour"),
                                          QStringLiteral("Post all Timesheet Entries"));
    acPostTimeSheets->setHandler([this] { core::RunHandler([this] { acPostTimeSheetsExecute(); }); });
    acInterpretTimesheets = MasterActions->add(QStringLiteral("acInterpretTimesheets"), QStringLiteral("Labour"),
                                               QStringLiteral("Interpret Timesheet"));
    acInterpretTimesheets->setHandler([this] { core::RunHandler([this] { acInterpretTimesheetsExecute(); }); });
    acLinkedAssets = MasterActions->add(QStringLiteral("acLinkedAssets"), QStringLiteral("Labour"),
                                        QStringLiteral("Linked Assets"));
    acLinkedAssets->setHandler([this] { core::RunHandler([this] { acLinkedAssetsExecute(); }); });
    btnPost = component<QPushButton>(QStringLiteral("btnPost"));
    // The button asks for the action by its name instead of calling the method, so pressing it and
    // choosing the action lead to the same command.
    if (btnPost)
        connect(btnPost, &QPushButton::clicked, this,
                [this] { common::RunScreenCommand(this, MasterActions, QStringLiteral("acPostTimeSheets")); });
    btnInterpret = component<QPushButton>(QStringLiteral("btnInterpret"));
    if (btnInterpret)
        connect(btnInterpret, &QPushButton::clicked, this,
                [this] { common::RunScreenCommand(this, MasterActions, QStringLiteral("acInterpretTimesheets")); });
    if (auto *approval = component<TDBComboBox>(QStringLiteral("cbxApprovalStatus")))
        approval->setValues({kSheetWaitingApproval, kSheetApproved});
    if (auto *style = component<TDBComboBox>(QStringLiteral("cbxEntryStyle")))
        style->setValues({kEntryEmployee, kEntryJob, kEntryAssembly, kEntryNonCharge, kEntryAny});
    // The group's visibility is settled once, here. formShow takes over just the approval setting
    // from its fresh read, so m_rules.Interpreted keeps the value it had when the screen was
    // built.
    if (auto *w = findChild<QWidget *>(QStringLiteral("grpInterpreted")))
        w->setVisible(m_rules.Interpreted);

    // This runs before the two button editors exist. Its closing call of applyLineOrderType
    // reaches fillTaskItems and fillLabourCodeItems, which return at once while the editors are
    // null; the lists are filled later, when the current row changes.
    buildLinePages();

    // The screen's address is part of the editor's name, so two screens alive at the same time get
    // different names and one does not take over the other's editor.
    m_taskEditor = documents::BatchColumnButtonEditor(QStringLiteral("TimeSheetsTask%1").arg(quintptr(this)),
                                DBViewLines->columnByFieldName(QStringLiteral("TASKORSTEPNAME")));
    m_taskEditor->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { taskButtonClick(); }); };
    // The sense is turned round here: validateTask returns true for an acceptable text, while this
    // callback returns true for a refused one. The display text goes in by reference, so
    // validateTask can replace what was typed with the stored spelling.
    m_taskEditor->validate = [this](TButtonEdit &, QString &display, QString &error) {
        return !validateTask(display, error);
    };
    m_labourEditor = documents::BatchColumnButtonEditor(QStringLiteral("TimeSheetsLabour%1").arg(quintptr(this)),
                                  DBViewLines->columnByFieldName(QStringLiteral("LABOURCODE")));
    m_labourEditor->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { labourButtonClick(); }); };
    m_labourEditor->validate = [this](TButtonEdit &, QString &display, QString &error) {
        return !validateLabourCode(display, error);
    };
    // The field name is copied into each lambda and the row comes in as an argument. Whether a
    // cell is read-only thus follows the values of its own row, not those of the current line.
    for (TGridColumn *c : DBViewLines->columns()) {
        const QString name = c->fieldName();
        c->cellStyle = [this, name](int row, TGridColumn::CellStyle &s) { s.readOnly = !lineCellEditable(row, name); };
    }

    // The handler already installed is captured before it is replaced, and it runs first.
    // Assigning without this chain would drop whatever it does on a header change.
    qryMasterEntry_->onFieldChange = [this, earlier = qryMasterEntry_->onFieldChange](db::DataSet &ds, db::Field &f) {
        if (earlier)
            earlier(ds, f);
        core::RunHandler([this, &f] { headerFieldChanged(f); });
    };
    // Lookup numbers, tick captions and drop-down items belong to a column, box or editor rather
    // than to a row, so they have to be set again whenever another line becomes current.
    connect(qryDetailLines_, &db::DataSet::currentRowChanged, this, [this] {
        core::RunHandler([this] {
            applyLineOrderType();
            applyChargeCodeLookup();
        });
    });
    connect(qryDetailLines_, &db::DataSet::opened, this, [this] { showGroupSums(); });
    connect(qryDetailLines_, &db::DataSet::rowChanged, this, [this] { showGroupSums(); });
}

TfrmTimeSheets::~TfrmTimeSheets()
{
    // The callbacks of both editors capture this, so the editors are unregistered before the
    // screen's members go. The const_cast is needed because the loop holds them as pointers to
    // const.
    for (const auto *item : {m_taskEditor.get(), m_labourEditor.get()})
        if (item)
            unregisterButtonEditorItem(const_cast<ButtonEditorItem *>(item));
}

// Adds a bar with the group sums and the assets button below the lines, and extra pages to the
// line tabs. Each part is left out when its container is missing, so the label, button and tick
// boxes can stay null and their users test for that.
void TfrmTimeSheets::buildLinePages()
{
    auto *box = findChild<QWidget *>(QStringLiteral("gbLines"));
    if (box && box->layout()) {
        auto *bar = new QWidget(box);
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 0);
        lblGroupSums = new QLabel(bar);
        lblGroupSums->setObjectName(QStringLiteral("lblGroupSums"));
        lblGroupSums->setWordWrap(true);
        row->addWidget(lblGroupSums, 1);
        btnLinkedAssets = new QPushButton(QStringLiteral("Linked Assets"), bar);
        btnLinkedAssets->setObjectName(QStringLiteral("btnLinkedAssets"));
        connect(btnLinkedAssets, &QPushButton::clicked, this, [this] { acLinkedAssets->execute(); });
        row->addWidget(btnLinkedAssets);
        box->layout()->addWidget(bar);
    }
    QTabWidget *pages = lineEntryPages();
    if (!pages)
        return;
    {
        auto *page = new QWidget(pages);
        page->setObjectName(QStringLiteral("tsRecordedNotes"));
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(2, 2, 2, 2);
        auto *memo = new TDBMemo(page);
        memo->setObjectName(QStringLiteral("memRecordedNotes"));
        memo->setAccessibleName(QStringLiteral("Recorded Notes"));
        memo->setDataBinding(qryDetailLines_, QStringLiteral("RECORDEDNOTES"));
        l->addWidget(memo, 1);
        auto *ticks = new QHBoxLayout;
        // The boxes start without a caption because the wording depends on the line's order type.
        // applyLineOrderType sets it and hides a box whose caption is blank.
        const auto tick = [&](const char *Name, const char *Field) {
            auto *c = new TDBCheckBox(QString(), page);
            c->setObjectName(QLatin1String(Name));
            c->setDataBinding(qryDetailLines_, QLatin1String(Field));
            ticks->addWidget(c);
            return c;
        };
        chkCopyToHistory = tick("chkCopyToHistory", "COPYTOHISTORY");
        chkCopyToLine = tick("chkCopyToLine", "COPYTOLINE");
        chkCopyToInvoiceLine = tick("chkCopyToInvoiceLine", "COPYTOINVOICELINE");
        ticks->addStretch(1);
        l->addLayout(ticks);
        pages->addTab(page, QStringLiteral("Recorded Notes"));
    }
    // The page is made just when fields are defined for the module. Otherwise
    // cvLineAdditionalFields is not created, and the lambda that uses it without a test is
    // connected inside this block for that reason.
    if (common::AdditionalFieldsExist(kLabourModule)) {
        auto *page = new QWidget(pages);
        page->setObjectName(QStringLiteral("tsAdditionalFields"));
        auto *l = new QVBoxLayout(page);
        l->setContentsMargins(2, 2, 2, 2);
        cvLineAdditionalFields = new TDBVerticalGrid(QStringLiteral("cvLineAdditionalFields"), page);
        cvLineAdditionalFields->setDataSet(qryDetailLines_);
        documents::ApplyAdditionalFieldsToVerticalGrid(cvLineAdditionalFields, kLabourModule);
        l->addWidget(cvLineAdditionalFields);
        pages->addTab(page, QStringLiteral("AdditionalFields"));
        // The shown page is compared by widget and not by index, so the handler still fits if tabs
        // are added or moved.
        connect(pages, &QTabWidget::currentChanged, this, [this, pages, page](int) {
            if (pages->currentWidget() == page)
                cvLineAdditionalFields->setFocus();
        });
    }
    // Gives the new tick boxes their captions at once; until then they have none.
    applyLineOrderType();
}

// --- the batch shown

int TfrmTimeSheets::batchNumber() const
{
    // Zero means that no batch is at hand, and the commands stop on it. A header still being
    // inserted is let through although its record number is negative, because its number field can
    // be read before the record is stored.
    if (!qryMasterEntry_->isActive() || (qryMasterEntry_->recNo() < 0 && !headerInserting()))
        return 0;
    return int(db::variantInt64(qryMasterEntry_->fieldByName(QStringLiteral("TIMESHEETBATCHNO")).value()));
}

QString TfrmTimeSheets::entryStyle() const
{
    return common::EntryText(qryMasterEntry_, QStringLiteral("ENTRYSTYLE")).trimmed();
}

bool TfrmTimeSheets::batchApproved() const
{
    return common::EntryText(qryMasterEntry_, QStringLiteral("APPROVALSTATUS")) == kSheetApproved;
}

QString TfrmTimeSheets::lineText(const char *Field) const
{
    // An empty text stands for "no line". A line being entered may have a negative record number,
    // but it counts because the dataset is in edit mode; without that exception the lookups would
    // ignore the type just chosen on a new line.
    if (!qryDetailLines_->isActive() || (qryDetailLines_->recNo() < 0 && !qryDetailLines_->isEditing()))
        return QString();
    return qryDetailLines_->fieldByName(QLatin1String(Field)).asString().trimmed();
}

void TfrmTimeSheets::formShow()
{
    TStockBatchScreen::formShow();
    // Approval is read when the screen shows and holds for its life.
    m_rules.Approvals = LoadTimesheetRules().Approvals;
    // The user's own permission governs the approval combo alone. Posting asks whether the batch
    // is approved, not whether the person posting it may approve.
    m_userMayApprove = core::GetBooleanFieldByKey(QStringLiteral("USERMASTER"), QStringLiteral("ALLOWAPPROVALS"),
                                                  core::run().CurrentUserName, QStringLiteral("USERNAME"));
    if (auto *w = findChild<QWidget *>(QStringLiteral("grpApproval")))
        w->setVisible(m_rules.Approvals);
    UpdateBatchControls();
}

bool TfrmTimeSheets::pageLeaving(QWidget *Left, QWidget *Shown)
{
    // The question is put just when a new, unsaved header is left for the lines page, since lines
    // need a stored batch to belong to. Anything but Yes returns false before the base is called,
    // and the header stays as it was.
    if (Shown == tsLines && headerInserting()
        && core::ShowMessageDialog(QStringLiteral("Are you ready to save this batch and continue with adding lines?"),
                                   MsgKind::Confirmation, BtnYes | BtnNo)
               != mrYes)
        return false;
    // Read before the base call, because leaving the page can store the new header and so end the
    // insert; asked afterwards, the answer might already be false. The flag set below makes
    // rereadBatch fetch the list again so that it can include the new batch.
    const bool inserting = headerInserting();
    const bool left = TStockBatchScreen::pageLeaving(Left, Shown);
    if (left && inserting)
        m_listNeedsReread = true;
    return left;
}

void TfrmTimeSheets::pageChangedTo(QWidget *Page)
{
    // The base goes first, so the list is already dealt with when the flag is cleared. A flag left
    // standing would make the next rereadBatch read the list once more.
    TStockBatchScreen::pageChangedTo(Page);
    if (Page == tsList)
        m_listNeedsReread = false;
    // The batch's totals are kept by the database as its lines are stored:
    // the header shows them as stored, not as it was read before the lines.
    if (Page == tsDetail)
        rereadHeader();
    // The header may have been edited while another page was shown, so columns, lookups and sums
    // are brought into line with it on arrival.
    if (Page == tsLines) {
        applyLineColumns();
        applyLineOrderType();
        showGroupSums();
    }
}

bool TfrmTimeSheets::validateEntry(db::DataSet &entry)
{
    // The batch check applies to the header; a line goes straight to the base. CheckTimesheetBatch
    // answers with the text of the refusal, and an empty text means that style and selection are
    // acceptable.
    if (&entry == qryMasterEntry_) {
        const QString refused = CheckTimesheetBatch(entry.fieldByName(QStringLiteral("ENTRYSTYLE")).asString(),
                                                    entry.fieldByName(QStringLiteral("ENTRYSELECTION")).asString());
        if (!refused.isEmpty()) {
            core::ShowMessageDialog(refused, MsgKind::Information, BtnOK);
            return false;
        }
        // The flag is raised before the base gives its own verdict. If the base then refuses the
        // record, the cost is at most one needless reread of the list.
        if (entry.state() == db::DataSetState::Insert)
            m_listNeedsReread = true;
    }
    return TStockBatchScreen::validateEntry(entry);
}

void TfrmTimeSheets::headerFieldChanged(db::Field &Field)
{
    const QString name = Field.name();
    if (name == QLatin1String("ENTRYSTYLE")) {
        // The selection was chosen for the former style, for example a job number, and would be
        // read as an employee's name after a switch to the employee style. It is cleared while the
        // header is being edited, so a change outside an edit writes nothing.
        if (qryMasterEntry_->isEditing())
            documents::SetFieldIfChanged(*qryMasterEntry_, "ENTRYSELECTION", QVariant());
        applyEntrySelectionLookup();
        applyLineColumns();
    } else if (name == QLatin1String("USETIMEOFTHEDAY")) {
        applyLineColumns();
    } else if (name == QLatin1String("APPROVALSTATUS")) {
        // The approval date is stamped with today's date on the client, and just during an edit,
        // so showing an approved batch does not alter its date.
        if (qryMasterEntry_->isEditing() && Field.asString() == kSheetApproved)
            qryMasterEntry_->fieldByName(QStringLiteral("APPROVALDATE")).setValue(QDate::currentDate());
    } else {
        // Other header fields influence none of the controls handled here, so they leave before
        // the enabling rules are worked out again.
        return;
    }
    UpdateBatchControls();
}

void TfrmTimeSheets::applyEntrySelectionLookup()
{
    if (auto *edit = component<TButtonEdit>(QStringLiteral("edtEntrySelection"))) {
        // A result of zero leaves the edit's tag as it was, so the button keeps the lookup of the
        // style before.
        const int lookup = EntrySelectionLookup(entryStyle());
        if (lookup)
            edit->setTag(lookup);
    }
}

void TfrmTimeSheets::batchScrolled()
{
    // Moving to another batch brings a different style without an edit of ENTRYSTYLE. The lookup
    // and columns are therefore renewed here as in headerFieldChanged, but the selection is kept
    // because it belongs to the batch now shown.
    applyEntrySelectionLookup();
    applyLineColumns();
}

void TfrmTimeSheets::applyLineColumns()
{
    if (!DBViewLines)
        return;
    // An inactive header counts as not using times of day, which avoids reading a field from a
    // closed dataset.
    const bool useTimes = qryMasterEntry_->isActive()
                          && qryMasterEntry_->fieldByName(QStringLiteral("USETIMEOFTHEDAY")).asBool();
    const TimesheetColumns c = TimesheetColumnsFor(entryStyle(), useTimes, m_rules.Interpreted);
    // Fields that make sense together share one flag: the reference with its description, the
    // employee with the rate scale, the start with the end time. Columns missing from this table,
    // such as DATEWORKED and HOURSWORKED, keep the visibility they have.
    const std::pair<const char *, bool> shown[] = {
        {"ORDERTYPE", c.OrderType},       {"REFERENCENUMBER", c.Reference}, {"REFERENCEDESCRIPTION", c.Reference},
        {"EMPLOYEENAME", c.Employee},     {"EMPLOYEERATESCALE", c.Employee}, {"TASKORSTEPNAME", c.TaskOrStep},
        {"LABOURCODE", c.LabourCode},     {"CHARGESTYLE", c.ChargeStyle},   {"NONCHARGECODE", c.ChargeCode},
        {"DAYSTARTTIME", c.Times},        {"DAYENDTIME", c.Times},          {"BREAKHOURS", c.BreakHours},
        {"INTERPRETED", c.Interpreted}};
    // A field without a column in the view is skipped, so the table may name more than the grid
    // holds.
    for (const auto &[field, visible] : shown)
        if (TGridColumn *column = DBViewLines->columnByFieldName(QLatin1String(field)))
            column->setVisible(visible);
}

// --- the lines

bool TfrmTimeSheets::lineCellEditable(int Row, const QString &Field) const
{
    // The tests run from the widest to the narrowest: a posted batch locks each cell, then the
    // fixed columns are refused, then the rules for single fields apply. A field that none of them
    // names is editable.
    if (batchUpdated())
        return false;
    static const QStringList fixed = {QStringLiteral("LINESTYLE"),   QStringLiteral("REFERENCEDESCRIPTION"),
                                      QStringLiteral("ACTUALHOURS"), QStringLiteral("INTERPRETED"),
                                      QStringLiteral("LINKEDASSETS"), QStringLiteral("LINESTATUS")};
    if (fixed.contains(Field))
        return false;
    // The state mixes two sources. Status, entry style and time of day come from the header, while
    // order type, interpretation and charge style are read from the row asked about, which need
    // not be the current one.
    TimesheetCellState cell;
    cell.BatchStatus = status();
    cell.EntryStyle = entryStyle();
    cell.UseTimeOfDay = qryMasterEntry_->fieldByName(QStringLiteral("USETIMEOFTHEDAY")).asBool();
    cell.OrderType = qryDetailLines_->valueAt(Row, QStringLiteral("ORDERTYPE")).toString();
    cell.Interpreted = db::variantInt64(qryDetailLines_->valueAt(Row, QStringLiteral("INTERPRETED"))) != 0;
    cell.ChargeStyle = qryDetailLines_->valueAt(Row, QStringLiteral("CHARGESTYLE")).toString();
    if (Field == QLatin1String("HOURSWORKED"))
        return CanEditHours(cell);
    if (Field == QLatin1String("BREAKHOURS"))
        return CanEditBreakHours(cell);
    if (Field == QLatin1String("TASKORSTEPNAME"))
        return CanEditTaskOrStep(cell);
    if (Field == QLatin1String("CHARGESTYLE"))
        return CanEditChargeStyle(cell);
    if (Field == QLatin1String("NONCHARGECODE"))
        return CanEditChargeCode(cell);
    // With time of day switched off, both time cells are read-only and the hours are left to
    // CanEditHours.
    if (Field == QLatin1String("DAYSTARTTIME") || Field == QLatin1String("DAYENDTIME"))
        return cell.UseTimeOfDay;
    return true;
}

void TfrmTimeSheets::lineNewRecord(db::DataSet &Line)
{
    // The fields named in kLineGuards are written here without waking lineFieldChanged. Otherwise
    // setting REFERENCENUMBER would clear the task and labour code and look up defaults of its own
    // in the middle of the filling.
    documents::GuardScope guard(guards(), kLineGuards);
    const QString style = entryStyle();
    const QString selection = common::EntryText(qryMasterEntry_, QStringLiteral("ENTRYSELECTION")).trimmed();
    Line.fieldByName(QStringLiteral("EMPLOYEERATESCALE"))
        .setValue(BlankAsNull(core::GetSystemMasterValue(QStringLiteral("DEFAULTRATESCALE"))));
    Line.fieldByName(QStringLiteral("CHARGESTYLE")).setValue(kChargeable);
    Line.fieldByName(QStringLiteral("COPYTOHISTORY")).setValue(m_rules.CopyToHistory ? 1 : 0);
    Line.fieldByName(QStringLiteral("COPYTOLINE")).setValue(m_rules.CopyToLine ? 1 : 0);
    Line.fieldByName(QStringLiteral("COPYTOINVOICELINE")).setValue(m_rules.CopyToInvoiceLine ? 1 : 0);
    // In a job or assembly batch the header's selection is the order of the new line, and a task
    // or step is proposed from it. In a non-charge batch the selection becomes the reference and
    // no task is set.
    if (style == kEntryJob) {
        Line.fieldByName(QStringLiteral("ORDERTYPE")).setValue(kEntryJob);
        Line.fieldByName(QStringLiteral("REFERENCENUMBER")).setValue(BlankAsNull(selection));
        QString task;
        documents::GetTaskForNewJobLines(selection, false, task);
        Line.fieldByName(QStringLiteral("TASKORSTEPNAME")).setValue(BlankAsNull(task));
    } else if (style == kEntryAssembly) {
        Line.fieldByName(QStringLiteral("ORDERTYPE")).setValue(kEntryAssembly);
        Line.fieldByName(QStringLiteral("REFERENCENUMBER")).setValue(BlankAsNull(selection));
        Line.fieldByName(QStringLiteral("TASKORSTEPNAME"))
            .setValue(BlankAsNull(documents::GetFirstAssemblyStepName(selection)));
    } else if (style == kEntryNonCharge) {
        Line.fieldByName(QStringLiteral("ORDERTYPE")).setValue(kEntryNonCharge);
        Line.fieldByName(QStringLiteral("REFERENCENUMBER")).setValue(BlankAsNull(selection));
    } else {
        // The remaining styles take the selection as an employee's name, with that employee's
        // labour code. The order type then comes from the settings, and the reference stays open
        // for the user.
        Line.fieldByName(QStringLiteral("ORDERTYPE")).setValue(BlankAsNull(m_rules.DefaultTimesheetType));
        Line.fieldByName(QStringLiteral("EMPLOYEENAME")).setValue(BlankAsNull(selection));
        Line.fieldByName(QStringLiteral("LABOURCODE")).setValue(BlankAsNull(GetEmployeeLabourCode(selection)));
    }
    // Worked out after the branches, because it needs the type and reference they have just set.
    // With no reference the result is null.
    Line.fieldByName(QStringLiteral("REFERENCEDESCRIPTION"))
        .setValue(referenceDescription(Line.fieldByName(QStringLiteral("ORDERTYPE")).asString(),
                                       Line.fieldByName(QStringLiteral("REFERENCENUMBER")).asString()));
    const int batch = batchNumber();
    // A new line continues with the last date found for the batch: if that is the 14th, the line
    // starts on the 14th. With no batch number or no valid last date, the batch's own date is
    // used.
    const QDateTime last = batch ? GetLastTimesheetDate(batch) : QDateTime();
    Line.fieldByName(QStringLiteral("DATEWORKED"))
        .setValue(last.isValid() ? QVariant(last.date())
                                 : qryMasterEntry_->fieldByName(QStringLiteral("TIMESHEETBATCHDATE")).value());
    // The guard above kept the order type's handler from running, so the lookups, captions and
    // item lists it would have renewed are set by hand.
    applyLineOrderType();
    applyChargeCodeLookup();
    if (auto *grid = findChild<TGrid *>(QStringLiteral("cxGridLines")))
        common::FocusFirstGridItem(grid);
    // The cursor is put on the date after the grid's first item has been focused, so this choice
    // wins. The row is raised to 0 because a line not yet stored can have a record number of -1,
    // and a negative row gives an invalid model index.
    if (TGridColumn *dateColumn = DBViewLines->columnByFieldName(QStringLiteral("DATEWORKED")))
        DBViewLines->setCurrentIndex(
            DBViewLines->model()->index(std::max(0, qryDetailLines_->recNo()), DBViewLines->columns().indexOf(dateColumn)));
}

// Proposes a labour code for an order line by the configured rule: the employee's default or the
// order's own code. Under the task rule no branch applies and nothing is proposed. The choice
// needs employee or reference already set, so the callers run it after those fields change.
void TfrmTimeSheets::setLabourCodeByRule(db::DataSet &Line)
{
    const QString type = Line.fieldByName(QStringLiteral("ORDERTYPE")).asString();
    if (!isOrderLine(type))
        return;
    QString code;
    if (m_rules.LabourCodeUsed == kEmployeeLabourCode) {
        code = GetEmployeeLabourCode(Line.fieldByName(QStringLiteral("EMPLOYEENAME")).asString());
    } else if (m_rules.LabourCodeUsed == kAnyLabourCode || m_rules.LabourCodeUsed == kOrderLabourCodes
               || m_rules.LabourCodeUsed.isEmpty()) {
        const QString order = Line.fieldByName(QStringLiteral("REFERENCENUMBER")).asString().trimmed();
        if (type == kEntryJob)
            GetJobOrderLabourCode(order, code);
        else
            GetAssemblyOrderLabourCode(order, code);
    }
    // A blank proposal writes nothing, so an old code would survive here. The callers in
    // lineFieldChanged clear LABOURCODE first for that reason.
    if (!code.trimmed().isEmpty())
        documents::SetFieldIfChanged(Line, "LABOURCODE", code);
}

void TfrmTimeSheets::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    const QString name = Field.name();
    // The test has to come before the guard is taken. With the two swapped, each field in
    // kLineGuards would find itself guarded and its branch below would not run.
    if (guarded(name))
        return;
    documents::GuardScope guard(guards(), kLineGuards);
    if (name == QLatin1String("ORDERTYPE")) {
        if (Line.isEditing()) {
            // A reference belongs to its type, so a job number cannot stand once the type is an
            // assembly. The guard keeps the reference's own branch from running on this write,
            // hence the description is cleared here as well.
            documents::SetFieldIfChanged(Line, "REFERENCENUMBER", QVariant());
            documents::SetFieldIfChanged(Line, "REFERENCEDESCRIPTION", QVariant());
        }
        applyLineOrderType();
    } else if (name == QLatin1String("REFERENCENUMBER")) {
        // Task and labour code were chosen for the former order and go first, even if the new
        // reference is blank or not an order. What follows can then fill them again from the new
        // order.
        documents::SetFieldIfChanged(Line, "TASKORSTEPNAME", QVariant());
        documents::SetFieldIfChanged(Line, "LABOURCODE", QVariant());
        const QString type = Line.fieldByName(QStringLiteral("ORDERTYPE")).asString();
        const QString order = Field.asString().trimmed();
        documents::SetFieldIfChanged(Line, "REFERENCEDESCRIPTION", referenceDescription(type, order));
        if (!isOrderLine(type) || order.isEmpty())
            return;
        setLabourCodeByRule(Line);
        // A task or step is proposed when the order offers no choice. With several of them the
        // field stays empty, so the user picks one instead of overlooking a wrong default.
        if (type == kEntryJob && !documents::HasMultipleMultiLineTasks(order)) {
            QString task;
            documents::GetTaskForNewJobLines(order, false, task);
            documents::SetFieldIfChanged(Line, "TASKORSTEPNAME", BlankAsNull(task));
        } else if (type == kEntryAssembly && !documents::HasMultipleAssemblySteps(order)) {
            documents::SetFieldIfChanged(Line, "TASKORSTEPNAME", BlankAsNull(documents::GetFirstAssemblyStepName(order)));
        }
        // Both item lists depend on the order number, and changing it does not raise a row change,
        // so they are read again here.
        fillTaskItems();
        fillLabourCodeItems();
    } else if (name == QLatin1String("EMPLOYEENAME")) {
        // The code may have come from the former employee, so it is dropped before the rule is
        // asked again for the new one.
        documents::SetFieldIfChanged(Line, "LABOURCODE", QVariant());
        setLabourCodeByRule(Line);
    } else if (name == QLatin1String("DAYSTARTTIME") || name == QLatin1String("DAYENDTIME")) {
        const db::Field &start = Line.fieldByName(QStringLiteral("DAYSTARTTIME"));
        const db::Field &end = Line.fieldByName(QStringLiteral("DAYENDTIME"));
        // Hours are worked out once both times are present; with one of them missing, the hours
        // already entered stay. toTime drops any date part, so the calculation is given two times
        // of day and no dates.
        if (Line.isEditing() && !start.isNull() && !end.isNull())
            Line.fieldByName(QStringLiteral("HOURSWORKED"))
                .setValue(GetTimesheetLineHours(start.value().toTime(), end.value().toTime()));
    } else if (name == QLatin1String("CHARGESTYLE")) {
        // A charge code is chosen from the lookup of its charge style, so it does not outlive a
        // change of that style. The lookup itself is changed next, for the code to be chosen now.
        if (Line.isEditing())
            documents::SetFieldIfChanged(Line, "NONCHARGECODE", QVariant());
        applyChargeCodeLookup();
    }
}

// Gathers what the line rules need and turns their refusal text into an exception, which leaves
// before the record is stored. An empty text lets the line through.
void TfrmTimeSheets::lineBeforePost(db::DataSet &Line)
{
    TimesheetLineToSave check;
    check.EntryStyle = entryStyle();
    const int batch = batchNumber();
    // A batch without a number short-circuits this test, so no query is made for batch zero.
    check.BatchHasUpdatedLines = batch && IsTimesheetBatchPosted(batch);
    // Tells the rules that the line is being stored during posting and not by the user;
    // acPostTimeSheetsExecute sets the flag around its call.
    check.Posting = m_posting;
    check.TaskOrStepName = Line.fieldByName(QStringLiteral("TASKORSTEPNAME")).asString();
    check.EmployeeName = Line.fieldByName(QStringLiteral("EMPLOYEENAME")).asString();
    check.LabourCode = Line.fieldByName(QStringLiteral("LABOURCODE")).asString();
    const QString refused = CheckTimesheetLine(check);
    if (!refused.isEmpty())
        throw core::RecordRefused(refused);
}

void TfrmTimeSheets::applyLineOrderType()
{
    const QString type = lineText("ORDERTYPE");
    // The tag is held once for the whole column, so it describes the current line and not each
    // row. Without renewal the button would open the lookup of the line visited before.
    if (DBViewLines)
        if (TGridColumn *reference = DBViewLines->columnByFieldName(QStringLiteral("REFERENCENUMBER")))
            reference->setTag(LineReferenceLookup(type));
    const TimesheetCopyTicks ticks = CopyTicksForOrderType(type);
    // Each tick box is paired with its caption, and a blank caption hides the box because the copy
    // has no meaning for that type. Boxes that were not built are skipped.
    for (const auto &[box, caption] : {std::pair{chkCopyToHistory, ticks.History}, std::pair{chkCopyToLine, ticks.Line},
                                       std::pair{chkCopyToInvoiceLine, ticks.Invoice}})
        if (box) {
            box->setText(caption);
            box->setVisible(!caption.isEmpty());
        }
    fillTaskItems();
    fillLabourCodeItems();
}

void TfrmTimeSheets::applyChargeCodeLookup()
{
    if (DBViewLines)
        if (TGridColumn *code = DBViewLines->columnByFieldName(QStringLiteral("NONCHARGECODE")))
            code->setTag(ChargeCodeLookup(lineText("CHARGESTYLE")));
}

// Tells whose tasks are wanted. In a job or assembly batch the header's selection counts for each
// line; in other batches the line's own type and reference do. The item list, the button and the
// check share this, so they agree on the order.
void TfrmTimeSheets::taskOrderOf(QString &OrderType, QString &OrderNumber) const
{
    const QString style = entryStyle();
    if (style == kEntryJob || style == kEntryAssembly) {
        OrderType = style;
        OrderNumber = common::EntryText(qryMasterEntry_, QStringLiteral("ENTRYSELECTION")).trimmed();
    } else {
        OrderType = lineText("ORDERTYPE");
        OrderNumber = lineText("REFERENCENUMBER");
    }
}

void TfrmTimeSheets::fillTaskItems()
{
    if (!m_taskEditor)
        return;
    QString type, order;
    taskOrderOf(type, order);
    const core::SqlParams params{{QStringLiteral("O"), order}};
    // The order number is bound as a parameter and not joined into the text. Types other than job
    // and assembly have no tasks, so they get an empty list, which also removes the items of the
    // line before.
    m_taskEditor->lookupItems =
        type == kEntryJob ? columnValues(documentTransaction(), QStringLiteral("select TASKNAME from JOBTASKS where ORDERNUMBER = :O "
                                                        "order by TASKSEQUENCE, TASKNAME"),
                                         params)
        : type == kEntryAssembly ? columnValues(documentTransaction(), QStringLiteral("select STEPNAME from ASSEMBLYSTEPS where "
                                                               "ORDERNUMBER = :O order by STEPSEQUENCE, STEPNAME"),
                                                params)
                                 : QStringList();
}

void TfrmTimeSheets::fillLabourCodeItems()
{
    if (!m_labourEditor)
        return;
    const QString type = lineText("ORDERTYPE");
    const QString order = lineText("REFERENCENUMBER");
    const core::SqlParams params{{QStringLiteral("O"), order}};
    // Just the order rule narrows this list. The task rule gets the full list of labour codes
    // here, and its narrowing by task takes place in labourButtonClick. The distinct in both
    // queries matters because one code may stand on several lines of an order.
    if (m_rules.LabourCodeUsed == kOrderLabourCodes && type == kEntryJob)
        m_labourEditor->lookupItems =
            columnValues(documentTransaction(), QStringLiteral("select distinct COMPONENTCODE from JOBLINEREQUIREMENTS where ORDERNUMBER = "
                                        ":O and COMPONENTTYPE = 'Labour Code'"),
                         params);
    else if (m_rules.LabourCodeUsed == kOrderLabourCodes && type == kEntryAssembly)
        m_labourEditor->lookupItems =
            columnValues(documentTransaction(), QStringLiteral("select distinct LINECODE from ASSEMBLYLINES where ORDERNUMBER = :O and "
                                        "CODETYPE = 'Labour Code'"),
                         params);
    else
        m_labourEditor->lookupItems =
            columnValues(documentTransaction(), QStringLiteral("select LABOURCODE from LABOURMASTER order by LABOURCODE"), {});
}

void TfrmTimeSheets::taskButtonClick()
{
    // The button asks the same rule as the cell's style, so it cannot fill a task where typing one
    // is refused.
    if (batchUpdated() || !qryDetailLines_->isActive() || !lineCellEditable(qryDetailLines_->recNo(),
                                                                             QStringLiteral("TASKORSTEPNAME")))
        return;
    QString type, order;
    taskOrderOf(type, order);
    QString chosen;
    const core::SqlParams params{{QStringLiteral("ORDERNUMBER"), order}};
    if (type == kEntryJob)
        common::LookupRecord(QStringLiteral("JOBTASKS"), QStringLiteral("TASKDESCRIPTION,TASKNAME,TASKSEQUENCE,ASSETNAME"),
                             QString(), QStringLiteral("Task Description,Task Name,Sequence,Asset Name,"),
                             QStringLiteral("TASKNAME"), QStringLiteral("SYSUNIQUEID"),
                             QStringLiteral("Select a Job Task"), QString(), QStringLiteral("ORDERNUMBER=:ORDERNUMBER"),
                             QStringLiteral("TASKSEQUENCE, TASKNAME"), QString(), QString(), QString(), -1, chosen,
                             params);
    else if (type == kEntryAssembly)
        common::LookupRecord(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("STEPSEQUENCE,STEPNAME,STEPDESCRIPTION"),
                             QString(), QStringLiteral("Step Seq,Step Name,Description,"), QStringLiteral("STEPNAME"),
                             QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Step"), QString(),
                             QStringLiteral("ORDERNUMBER=:ORDERNUMBER"), QStringLiteral("STEPSEQUENCE, STEPNAME"),
                             QString(), QString(), QString(), -1, chosen, params);
    else
        return;
    // A blank choice leaves the line untouched and does not put it into edit mode.
    if (chosen.trimmed().isEmpty())
        return;
    if (!qryDetailLines_->isEditing())
        qryDetailLines_->edit();
    // Set without the guard, unlike the labour code lookup, which writes two fields that belong
    // together.
    qryDetailLines_->fieldByName(QStringLiteral("TASKORSTEPNAME")).setValue(chosen.trimmed());
}

bool TfrmTimeSheets::validateTask(QString &Task, QString &Error) const
{
    // A blank task passes here, since this check is about names that do not exist. lineBeforePost
    // hands the field to the line rules when the record is stored.
    if (Task.trimmed().isEmpty())
        return true;
    QString type, order;
    taskOrderOf(type, order);
    if (!isOrderLine(type))
        return true;
    const bool job = type == kEntryJob;
    const QString table = job ? QStringLiteral("JOBTASKS") : QStringLiteral("ASSEMBLYSTEPS");
    const QString field = job ? QStringLiteral("TASKNAME") : QStringLiteral("STEPNAME");
    // The name is looked up under the order it belongs to, because the same task name can occur in
    // other orders. Reading the key field itself brings back the stored spelling, which replaces
    // the typed text below.
    const QString stored = db::variantText(core::GetFieldVariantByTwoKeys(
        table, field, QStringLiteral("ORDERNUMBER"), field, order, Task.trimmed()));
    if (stored.isEmpty()) {
        Error = UnknownTaskOrStepMessage(type);
        return false;
    }
    Task = stored;
    return true;
}

void TfrmTimeSheets::labourButtonClick()
{
    if (batchUpdated() || !qryDetailLines_->isActive())
        return;
    const QString type = lineText("ORDERTYPE");
    const QString rule = m_rules.LabourCodeUsed;
    QString chosen;
    // The general lookup serves lines without an order and rules that do not tie the code to one.
    // The lists further down need an order number to filter by, so they are reserved for job and
    // assembly lines under the order or task rule.
    if (type == kEntryNonCharge || !isOrderLine(type) || (rule != kOrderLabourCodes && rule != kTaskLabourCodes)) {
        chosen = common::GetLookupValue(1063, lineText("LABOURCODE"));
        if (chosen.trimmed().isEmpty())
            return;
        if (!qryDetailLines_->isEditing())
            qryDetailLines_->edit();
        qryDetailLines_->fieldByName(QStringLiteral("LABOURCODE")).setValue(chosen.trimmed());
        return;
    }
    const bool byTask = rule == kTaskLabourCodes;
    core::SqlParams params{{QStringLiteral("ORDERNUMBER"), lineText("REFERENCENUMBER")}};
    // The parameter is added under the same condition as the clause that uses it, so statement and
    // parameters match.
    if (byTask)
        params.insert(QStringLiteral("TASK"), lineText("TASKORSTEPNAME"));
    if (type == kEntryJob)
        common::LookupRecord(QStringLiteral("JOBLINEREQUIREMENTS"),
                             QStringLiteral("SYSUNIQUEID,LINENUMBER,COMPONENTCODE,COMPONENTDESCRIPTION,TASKNAME"),
                             QString(), QStringLiteral("ID,Line No,Labour Code,Description,Task,"),
                             QStringLiteral("COMPONENTCODE;TASKNAME"), QStringLiteral("SYSUNIQUEID"),
                             QStringLiteral("Select Labour Code"), QString(),
                             QStringLiteral("ORDERNUMBER=:ORDERNUMBER and COMPONENTTYPE='Labour Code'")
                                 + (byTask ? QStringLiteral(" and TASKNAME=:TASK") : QString()),
                             QStringLiteral("LINENUMBER"), QString(), QString(), QString(), -1, chosen, params);
    else
        common::LookupRecord(QStringLiteral("ASSEMBLYLINES"),
                             QStringLiteral("SYSUNIQUEID,LINENUMBER,LINECODE,LINEDESCRIPTION,STEPNAME"), QString(),
                             QStringLiteral("ID,Line No,Labour Code,Description,Step,"),
                             QStringLiteral("LINECODE;STEPNAME"), QStringLiteral("SYSUNIQUEID"),
                             QStringLiteral("Select Labour Code"), QString(),
                             QStringLiteral("ORDERNUMBER=:ORDERNUMBER and CODETYPE='Labour Code'")
                                 + (byTask ? QStringLiteral(" and STEPNAME=:TASK") : QString()),
                             QStringLiteral("LINENUMBER"), QString(), QString(), QString(), -1, chosen, params);
    // Both lookups ask for two fields, code and task or step, and the answer holds them separated
    // by a semicolon: "WELD;Frame" gives the code WELD and the task Frame. value() returns an
    // empty string for a missing part, so a cancelled choice ends at the next test.
    const QStringList parts = chosen.split(QLatin1Char(';'));
    if (parts.value(0).trimmed().isEmpty())
        return;
    if (!qryDetailLines_->isEditing())
        qryDetailLines_->edit();
    // Code and task come from the same order line and are written as a pair. The guard keeps the
    // handlers for these two fields out until both are set.
    documents::GuardScope guard(guards(), kLineGuards);
    qryDetailLines_->fieldByName(QStringLiteral("LABOURCODE")).setValue(parts.value(0).trimmed());
    qryDetailLines_->fieldByName(QStringLiteral("TASKORSTEPNAME")).setValue(BlankAsNull(parts.value(1).trimmed()));
}

bool TfrmTimeSheets::validateLabourCode(QString &Code, QString &Error) const
{
    if (Code.trimmed().isEmpty())
        return true;
    // As with the task, the key field is read back by its own value: an empty answer means the
    // code is unknown, and otherwise the stored spelling takes the place of the typed one.
    const QString stored = core::GetFieldValueByKey(QStringLiteral("LABOURMASTER"), QStringLiteral("LABOURCODE"),
                                                    Code.trimmed(), QStringLiteral("LABOURCODE"), true);
    if (stored.isEmpty()) {
        Error = QStringLiteral("Sorry - This Labour Code does not exist");
        return false;
    }
    Code = stored;
    return true;
}

QString TfrmTimeSheets::groupSumsText() const
{
    if (!qryDetailLines_ || !qryDetailLines_->isActive())
        return QString();
    // The map adds up hours and break hours by style, while the separate list remembers the order
    // in which the styles first appear, since a QMap would return them sorted by name.
    QMap<QString, std::pair<double, double>> groups;
    QStringList order;
    for (int row = 0; row < qryDetailLines_->recordCount(); ++row) {
        const QString style = qryDetailLines_->valueAt(row, QStringLiteral("LINESTYLE")).toString().trimmed();
        // This test must precede the bracket access below, which creates the entry with two zeros;
        // after it the style would seem known and be missing from the list.
        if (!groups.contains(style))
            order << style;
        auto &sums = groups[style];
        sums.first += qryDetailLines_->valueAt(row, QStringLiteral("HOURSWORKED")).toDouble();
        sums.second += qryDetailLines_->valueAt(row, QStringLiteral("BREAKHOURS")).toDouble();
    }
    QStringList texts;
    for (const QString &style : order) {
        const auto &sums = groups.value(style);
        // Two lines of style "Normal" with 4.5 and 3 hours and breaks of 0.5 and 0 give "Normal:
        // Hours 7.50, Break Hours 0.50". Lines without a style are summed under a label of their
        // own.
        texts << QStringLiteral("%1: Hours %2, Break Hours %3")
                     .arg(style.isEmpty() ? QStringLiteral("Line Style (none)") : style,
                          QString::number(sums.first, 'f', 2), QString::number(sums.second, 'f', 2));
    }
    return texts.join(QStringLiteral("    "));
}

void TfrmTimeSheets::showGroupSums()
{
    if (lblGroupSums)
        lblGroupSums->setText(groupSumsText());
}

// --- the batch's commands

void TfrmTimeSheets::rereadBatch(const QVariant &LineId)
{
    // Only the batch is read again: the list's row of a batch posted
    // meanwhile would leave with it.
    if (qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0 && !qryMasterEntry_->isEditing())
        qryMasterEntry_->refreshRecord();
    // A posted batch leaves the list (unless asked for): it stays shown, and
    // the list is read again when it is shown next.
    if (m_listNeedsReread && !batchUpdated()) {
        // The key is noted before the list is read again, because the reread can move the cursor.
        // The locate below then returns to the same batch, or is skipped if there was no key.
        const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
        common::RefreshDataSet(*qryMaster_, false, false, false);
        if (key.isValid() && !key.isNull())
            qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
        m_listNeedsReread = false;
    }
    // The lines are opened after the header has settled on its batch, and the wanted line is
    // sought after that, since reopening loses the position.
    reopenLines();
    if (LineId.isValid() && !LineId.isNull())
        qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), LineId);
    // The Lines page's title follows the status read.
    if (auto *frame = findChild<QGroupBox *>(QStringLiteral("gbLines")); frame && batchNumber())
        frame->setTitle(QStringLiteral("Timesheet Batch No: %1 [%2]").arg(batchNumber()).arg(status()));
    applyStatus();
    showGroupSums();
    UpdateBatchControls();
}

void TfrmTimeSheets::RefreshAfterScript()
{
    // The key is taken while the lines are still open. With no current line it stays invalid, and
    // rereadBatch then seeks none.
    const QVariant line = qryDetailLines_->isActive() && qryDetailLines_->recNo() >= 0
                              ? qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                              : QVariant();
    rereadBatch(line);
}

void TfrmTimeSheets::acInterpretTimesheetsExecute()
{
    // The stores go from the inside out: the open cell into the line, the line into its table,
    // then the header. Interpretation receives just the batch number, so anything still in an
    // editor would be left out of it.
    commitOpenCell(DBViewLines);
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    // A dataset still in edit mode after post() means that the line was not accepted, so the
    // command stops without touching the batch.
    if (qryDetailLines_->isEditing() || (qryMasterEntry_->isEditing() && !saveDocument()))
        return;
    const int batch = batchNumber();
    if (batch == 0 || batchUpdated())
        return;
    try {
        InterpretTimesheetBatch(batch, m_rules.InterpretedStyle, m_rules.CustomInterpretedProcedure);
    } catch (const core::RecordRefused &e) {
        core::ShowMessageDialog(e.text(), MsgKind::Error, BtnOK);
        // A failure ends here with its message, and the screen is not read again.
        return;
    } catch (const db::DbError &e) {
        core::ShowMessageDialog(db::composedMessage(e, db::errorEventKind(e)).trimmed(), MsgKind::Error, BtnOK);
        return;
    }
    // No line is named for the reread, so the cursor is not moved back to the line it stood on
    // before.
    rereadBatch(QVariant());
}

void TfrmTimeSheets::acLinkedAssetsExecute()
{
    commitOpenCell(DBViewLines);
    if (!qryDetailLines_->isActive() || (qryDetailLines_->recNo() < 0 && !qryDetailLines_->isEditing()))
        return;
    if (qryDetailLines_->isEditing()) {
        // The assets are opened by the line's SYSUNIQUEID, so a line still being entered has to be
        // stored first. If it is not accepted or has no key, the editor is not opened.
        qryDetailLines_->post();
        if (qryDetailLines_->isEditing())
            return;
    }
    if (document().hasPendingChanges() && !saveDocument())
        return;
    const QVariant key = qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    if (key.isNull())
        return;
    core::CallOpenRoutine(QStringLiteral("ShowTypesEditor"), {154, 0, db::variantText(key)});
    // The LINKEDASSETS column may differ once the editor has closed, so the lines are read again
    // and the cursor is put back on the line by its key.
    reopenLines();
    qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), key);
    showGroupSums();
}

void TfrmTimeSheets::acPostTimeSheetsExecute()
{
    commitOpenCell(DBViewLines);
    if (qryDetailLines_->isEditing())
        qryDetailLines_->post();
    if (qryDetailLines_->isEditing() || (qryMasterEntry_->isEditing() && !saveDocument()))
        return;
    if (document().hasPendingChanges() && !saveDocument())
        return;
    const int batch = batchNumber();
    // The conditions that enable the button are tested again, because storing the edits above may
    // have changed the batch since the action was last enabled.
    if (batch == 0 || batchUpdated() || (m_rules.Approvals && !batchApproved()))
        return;
    // The totals are checked before the question is asked, so the user is not made to confirm a
    // posting that would be refused. A non-empty text is the reason for the refusal.
    const QString totals = TimesheetTotalsRefusal(batch, m_rules.Interpreted);
    if (!totals.isEmpty()) {
        core::ShowMessageDialog(totals, MsgKind::Information, BtnOK);
        return;
    }
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to post this batch now?"),
                                MsgKind::Confirmation, BtnYes | BtnNo)
        != mrYes)
        return;
    // Orders closed in the meantime stop the posting even after Yes; the message is a warning in
    // looks, but the return below ends the command.
    const QString closed = TimesheetClosedOrdersWarning(batch);
    if (!closed.isEmpty()) {
        core::ShowMessageDialog(closed, MsgKind::Warning, BtnOK);
        return;
    }
    const QVariant focused = qryDetailLines_->isActive() && qryDetailLines_->recNo() >= 0
                                 ? qryDetailLines_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                                 : QVariant();
    bool posted = false;
    // lineBeforePost reads this flag for lines stored during the posting. It is reset below the
    // handlers, which catch each standard exception, so a failed posting does not leave it set for
    // the user's next line.
    m_posting = true;
    try {
        PostTimesheetBatch(batch, m_rules.Interpreted, m_rules.Approvals);
        posted = true;
    } catch (const core::RecordRefused &e) {
        // A refusal shows its own text and an Abort passes without a message. In each case control
        // goes on to the reread below instead of returning, unlike the interpretation command.
        core::ShowMessageDialog(e.text(), MsgKind::Error, BtnOK);
    } catch (const db::Abort &) {
    } catch (const db::DbError &e) {
        core::ShowMessageDialog(db::composedMessage(e, db::errorEventKind(e)).trimmed(), MsgKind::Error, BtnOK);
    } catch (const std::exception &e) {
        core::ShowMessageDialog(QString::fromUtf8(e.what()), MsgKind::Error, BtnOK);
    }
    m_posting = false;
    // What was posted shows "Updated" whatever happened after it.
    rereadBatch(focused);
    // The success message waits until the batch has been read again, so its new status is on the
    // screen behind it.
    if (posted)
        core::ShowMessageDialog(QStringLiteral("Posting is complete"), MsgKind::Information, BtnOK);
}

// --- the enabling rules

void TfrmTimeSheets::UpdateTimesheetControls()
{
    // The base can bring about an update before the constructor has made the actions, and there is
    // nothing to enable until then.
    if (!qryMasterEntry_ || !acPostTimeSheets)
        return;
    // Each flag narrows the one before: stored requires shown, and hasLines requires stored. A new
    // header is therefore shown but not stored, so it can be edited but neither posted nor
    // interpreted.
    const bool open = !batchUpdated();
    const bool shown = qryMasterEntry_->isActive() && (qryMasterEntry_->recNo() >= 0 || headerInserting());
    const bool stored = shown && !headerInserting() && batchNumber() != 0;
    const bool hasLines = stored && qryDetailLines_ && qryDetailLines_->isActive() && !qryDetailLines_->isEmpty();
    const bool onLines = pcMaster->currentWidget() == tsLines;
    const bool post = stored && open && (!m_rules.Approvals || batchApproved());
    acPostTimeSheets->setEnabled(post);
    if (btnPost)
        btnPost->setEnabled(post);
    const bool interpret = stored && open && m_rules.Interpreted;
    acInterpretTimesheets->setEnabled(interpret);
    if (btnInterpret)
        btnInterpret->setEnabled(interpret);
    acLinkedAssets->setEnabled(hasLines && onLines);
    if (btnLinkedAssets)
        btnLinkedAssets->setEnabled(acLinkedAssets->isEnabled());
    // The selection is enabled here with the others and then judged again by the next statement,
    // which switches it off for the "any" style. Their order matters: reversed, the loop would
    // enable it once more.
    for (const char *name : {"edtReference", "edtEntrySelection", "chkUseTimeOfDay", "memNotes"})
        if (auto *w = findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(open && shown);
    if (auto *w = findChild<QWidget *>(QStringLiteral("edtEntrySelection")))
        w->setEnabled(open && shown && entryStyle() != kEntryAny);
    // New lines take their type and order from the entry style, so the style is locked as soon as
    // the batch has lines. The batch date below is locked on the same condition.
    if (auto *w = findChild<QWidget *>(QStringLiteral("cbxEntryStyle")))
        w->setEnabled(open && shown && (headerInserting() || !hasLines));
    if (auto *w = findChild<QWidget *>(QStringLiteral("dteBatchDate")))
        w->setEnabled(open && shown && !hasLines);
    if (auto *w = findChild<QWidget *>(QStringLiteral("cbxApprovalStatus")))
        w->setEnabled(open && shown && m_userMayApprove);
    // For a posted batch the common actions are just switched off. Nothing here switches them on,
    // so for an open batch the state set elsewhere remains.
    if (!open) {
        acSave->setEnabled(false);
        acDelete->setEnabled(false);
        if (onLines)
            acAdd->setEnabled(false);
    }
}

void ShowTimeSheets()
{
    documents::TDocumentScreen::openScreen(frmTimeSheets);
}

void RegisterTimeSheetScreen()
{
    // Makes the screen reachable by name for callers that do not include it. The arguments are
    // ignored, and the empty QVariant is there because a routine has to return a value.
    core::RegisterOpenRoutine(QStringLiteral("ShowTimeSheets"), [](const QVariantList &) {
        ShowTimeSheets();
        return QVariant();
    });
}

} // namespace production
