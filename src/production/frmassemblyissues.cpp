/*
 * Runs the batch screen on which material is issued to assembly orders. issueDecl describes
 * header, lines and actions to TAssemblyBatchScreen; the class adds the button editors, the rules
 * for which cells may be edited, and the posting and prefilling of issues. A typed code passes
 * validateCode, then lineFieldChanged, which calls ApplyIssueLineCode to fill in the unit,
 * description and place. Guarded field names and m_applyingCode keep the values set on the way
 * from starting that chain again.
 */
#include "production/frmassemblyissues.h"

#include "common/existencetests.h"
#include "common/listgrid.h"
#include "common/rowreads.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/document.h"
#include "documents/inventoryselection.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "production/frmassemblyreceipts.h"
#include "production/frmassyissuesprefill.h"

#include <QDate>
#include <QScopeGuard>
#include <QTabWidget>

namespace production {

namespace {

using namespace ui;

QPointer<TfrmAssemblyIssues> frmAssemblyIssues;

// Serves both as the field's name and as the guard's key. lineFieldChanged asks guarded() with the
// name of the changed field, so the two must stay the same text.
const QString kCodeGuard = QStringLiteral("LINECODE");

documents::StockBatchDecl issueBatchDecl()
{
    documents::StockBatchDecl d;
    d.formName = QStringLiteral("frmAssemblyIssues");
    d.caption = QStringLiteral("Assembly Issues");
    d.headerTable = QStringLiteral("ASSEMBLYISSUES");
    d.numberField = QStringLiteral("ISSUEBATCHNO");
    d.generator = QStringLiteral("ASSYISSUENO");
    d.statusField = QStringLiteral("ISSUESTATUS");
    d.dateField = QStringLiteral("ISSUEDATE");
    d.referenceField = QStringLiteral("ISSUEREFERENCE");
    d.notesField = QStringLiteral("ISSUENOTES");
    d.linesTable = QStringLiteral("ASSEMBLYISSUELINES");
    d.linesOrderBy = QStringLiteral("ORDERNUMBER, STEPNAME, LINECODE, SYSUNIQUEID");
    d.linesCaptionPrefix = QStringLiteral("Issue Batch No: ");
    d.storeName = QStringLiteral("AssemblyIssues");
    d.reportsAction = QStringLiteral("acBTNAssemblyIssuesReports");
    d.reportsMenu = QStringLiteral("pumnuAssemblyIssuesReports");
    d.statusExclude = QStringLiteral("ISSUESTATUS<>'Updated'");
    d.newBatchValues = {{QStringLiteral("APPROVALSTATUS"), QStringLiteral("Waiting Approval")},
                        {QStringLiteral("OVERRIDEDEFAULTLOCATION"), 0}};
    d.listColumns = {{"ISSUEBATCHNO", "Issue Batch No", 110},
                     {"ISSUEREFERENCE", "Reference", 220},
                     {"ISSUESTATUS", "Status", 100},
                     {"ISSUEDATE", "Batch Date", 110}};
    d.editableGroups = {QStringLiteral("grpHeader"), QStringLiteral("grpNotes"), QStringLiteral("grpOverrides"),
                        QStringLiteral("grpApproval")};
    // The declaration is handed over as built so far, so the names above must be set before this
    // call.
    d.detail = AssemblyBatchDetail(d, QStringLiteral("Issue Batch No"), QStringLiteral("Creation Date"),
                                   QStringLiteral("Post all Issue Entries"));
    // Adds to the first page, which relies on AssemblyBatchDetail having returned at least one.
    d.detail.pages.first().groups.append(
        {.name = "grpCreation", .caption = "Creation", .columns = 2, .fields = {
            readOnlyField("edtCreatedFrom", "CREATEDFROM", "Creation Source"),
            readOnlyField("edtCreatedSourceRef", "CREATEDSOURCEREF", "Source Reference")}});
    const auto ro = [](const char *field, const char *caption, int width) {
        ColumnDecl c{QLatin1String(field), QLatin1String(caption), width};
        c.readOnly = true;
        return c;
    };
    ColumnDecl date{.field = "DATEISSUED", .caption = "Date", .width = 90, .properties = {.kind = EditorKind::Date}};
    // Only items and descriptors can be chosen here. A line that already carries the labour type
    // still gets its own master from the code functions below.
    ColumnDecl type{.field = "CODETYPE", .caption = "Code Type", .width = 110,
                    .properties = {.kind = EditorKind::Combo,
                                   .items = {kAssyItemCode, kAssyDescriptorCode},
                                   .dropDownListOnly = true}};
    ColumnDecl expiry{.field = "EXPIRYDATE", .caption = "Expiry Date", .width = 90,
                      .properties = {.kind = EditorKind::Date}};
    // Hidden at first; UpdateIssueBatchControls shows the column when container tracking is
    // enabled.
    ColumnDecl container = documents::BatchLookupColumn("TOCONTAINERID", "To Container ID", 110, 1261);
    container.visible = false;
    // STEPNAME, LINECODE and ISSUEQTY are plain columns here. The constructor finds them by these
    // field names and gives them their button editors.
    d.lineColumns = {date,
                     documents::BatchLookupColumn("ORDERNUMBER", "Order No", 90, 1082),
                     {"STEPNAME", "Step Name", 100},
                     ro("LINENUMBER", "Line No", 55),
                     type,
                     {"LINECODE", "Code", 110},
                     documents::BatchLookupColumn("LINEUNIT", "Unit", 55, 3000,
                                                  QStringLiteral("DS1;qryDetailLines_;LINECODE;")),
                     {"LINEDESCRIPTION", "Description", 180},
                     ro("TOTALISSUEQTYPLANNED", "Ordered Qty", 80),
                     ro("TOTALISSUEQTYTODATE", "Issued Todate", 85),
                     {"ISSUEQTY", "Qty", 70},
                     documents::BatchLookupColumn("WAREHOUSECODE", "Warehouse", 85, 1059),
                     documents::BatchLookupColumn("LOCATIONCODE", "Location", 80, 1003),
                     {"SERIALNO", "Serial No", 90},
                     expiry,
                     documents::BatchLookupColumn("BATCHNO", "Batch No", 80, 1011,
                                                  QStringLiteral("DS1;qryDetailLines_;LINECODE;")),
                     {"REVISIONNO", "Rev No", 60},
                     documents::BatchLookupColumn("ITEMGRADE", "Grade", 70, 1013),
                     documents::BatchLookupColumn("ITEMCOLOUR", "Colour", 70, 1012),
                     documents::BatchLookupColumn("ITEMSIZE", "Size", 70, 1014),
                     {.field = "RECORDEDNOTES", .caption = "Notes", .width = 140,
                      .properties = {.kind = EditorKind::Memo}},
                     ro("LINESTATUS", "Status", 70),
                     container};
    d.links = {{.action = "acAssemblyOrders"}};
    return d;
}

AssemblyBatchDecl issueDecl()
{
    return AssemblyBatchDecl{.batch = issueBatchDecl(),
                             .approvalsRule = QStringLiteral("ISSUEAPPROVALS"),
                             .postAction = QStringLiteral("acPostAllIssueEntries"),
                             .postCaption = QStringLiteral("Post all Issue Entries"),
                             .prefillAction = QStringLiteral("acPrefillIssues"),
                             .prefillCaption = QStringLiteral("Select Assembly for Prefilling Issues")};
}


} // namespace

TfrmAssemblyIssues::TfrmAssemblyIssues(QWidget *parent) : TAssemblyBatchScreen(issueDecl(), parent)
{
    resize(1320, 700);
    // The editor's name ends in this object's address, so two screens alive at once do not
    // register under the same name. The other two editors are named likewise.
    m_codeEditor = documents::BatchColumnButtonEditor(QStringLiteral("AssemblyIssuesCode%1").arg(quintptr(this)),
                                DBViewLines->columnByFieldName(QStringLiteral("LINECODE")));
    m_codeEditor->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { codeButtonClick(); }); };
    // The editor expects true for an error, while validateCode returns true for a good code, hence
    // the negation. The text goes by reference, so a corrected spelling reaches the cell.
    m_codeEditor->validate = [this](TButtonEdit &, QString &display, QString &error) {
        return !validateCode(display, error);
    };
    m_stepEditor = documents::BatchColumnButtonEditor(QStringLiteral("AssemblyIssuesStep%1").arg(quintptr(this)),
                                DBViewLines->columnByFieldName(QStringLiteral("STEPNAME")));
    m_stepEditor->buttonClick = [this](TButtonEdit &, int) {
        core::RunHandler([this] {
            // The choice is limited to steps of the line's own order; a blank answer means nothing
            // was chosen and leaves the line untouched.
            const QString step = pickStep(lineText("ORDERNUMBER"), true);
            if (step.isEmpty())
                return;
            // An edit already under way is continued, so the line's other unposted values are
            // kept.
            if (!qryDetailLines_->isEditing())
                qryDetailLines_->edit();
            qryDetailLines_->fieldByName(QStringLiteral("STEPNAME")).setValue(step);
        });
    };
    // The order is read at the moment of checking, so a step is judged against the order the line
    // holds then.
    m_stepEditor->validate = [this](TButtonEdit &, QString &display, QString &error) {
        return !validateStep(lineText("ORDERNUMBER"), display, error);
    };
    m_qtyEditor = documents::BatchColumnButtonEditor(QStringLiteral("AssemblyIssuesQty%1").arg(quintptr(this)),
                               DBViewLines->columnByFieldName(QStringLiteral("ISSUEQTY")));
    m_qtyEditor->buttonClick = [this](TButtonEdit &, int) { core::RunHandler([this] { SelectStockForLine(); }); };
    stockButtonOnItemLines();
    for (TGridColumn *c : DBViewLines->columns()) {
        const QString name = c->fieldName();
        // The style is asked for row by row, because whether a cell may be edited depends on that
        // row's order and code. The name is captured by value since the loop's variable is gone by
        // then.
        c->cellStyle = [this, name](int row, TGridColumn::CellStyle &s) { s.readOnly = !lineCellEditable(row, name); };
    }
    // Uses the same rule as the cell styles, so what is painted as open and what can be edited
    // agree.
    paintTrackingCells([this](int row, const QString &field) { return lineCellEditable(row, field); });
}

// The members are destroyed only after this body, so each editor is taken off the register while
// it still exists.
TfrmAssemblyIssues::~TfrmAssemblyIssues()
{
    for (const auto *item : {m_codeEditor.get(), m_stepEditor.get(), m_qtyEditor.get()})
        if (item)
            unregisterButtonEditorItem(const_cast<ButtonEditorItem *>(item));
}

// A recNo below 0 means there is no current line, except while a new one is being entered, whose
// fields can already be read. Without a line the answer is blank, so callers need no check of
// their own.
QString TfrmAssemblyIssues::lineText(const char *Field) const
{
    if (!qryDetailLines_->isActive() || (qryDetailLines_->recNo() < 0 && !qryDetailLines_->isEditing()))
        return QString();
    return qryDetailLines_->fieldByName(QLatin1String(Field)).asString().trimmed();
}

// The row asked about need not be the current one, so its order is read with valueAt and not with
// lineText. The tests run from the whole batch down to the single field: an updated batch closes
// everything, and a line without an order opens only ORDERNUMBER.
bool TfrmAssemblyIssues::lineCellEditable(int Row, const QString &Field) const
{
    if (batchUpdated())
        return false;
    if (Field == QLatin1String("LINENUMBER") || Field == QLatin1String("TOTALISSUEQTYPLANNED")
        || Field == QLatin1String("TOTALISSUEQTYTODATE") || Field == QLatin1String("LINESTATUS"))
        return false;
    // An order first: everything else of a line is about the order.
    if (Field != QLatin1String("ORDERNUMBER")
        && qryDetailLines_->valueAt(Row, QStringLiteral("ORDERNUMBER")).toString().trimmed().isEmpty())
        return false;
    // Whether these can be filled in depends on the line's code as well, so the base class decides
    // from the type and code fields named here.
    if (Field == QLatin1String("SERIALNO") || Field == QLatin1String("EXPIRYDATE") || Field == QLatin1String("BATCHNO")
        || Field == QLatin1String("REVISIONNO") || Field == QLatin1String("ITEMGRADE")
        || Field == QLatin1String("ITEMCOLOUR") || Field == QLatin1String("ITEMSIZE"))
        return trackingCellEditable(Row, Field, QStringLiteral("CODETYPE"), QStringLiteral("LINECODE"));
    return true;
}

// Gives the lookup number that codeColumnFor puts on the column and codeButtonClick opens. A blank
// or unknown type gets the item lookup.
int TfrmAssemblyIssues::SetIssueCodeLookup(const QString &CodeType)
{
    if (CodeType == kAssyDescriptorCode)
        return 1047;
    if (CodeType == kAssyLabourCode)
        return 1063;
    return 1004;
}

// One column serves the lines of every type, so its lookup has to follow the current line. It is
// therefore set for a new line, after a change of type and when another line becomes current.
void TfrmAssemblyIssues::codeColumnFor(const QString &CodeType)
{
    if (TGridColumn *code = DBViewLines->columnByFieldName(QStringLiteral("LINECODE"))) {
        code->setTag(SetIssueCodeLookup(CodeType));
        items::FillLineCodeColumnLookupItems(code, CodeType);
    }
}

bool TfrmAssemblyIssues::validateCode(QString &Code, QString &Error) const
{
    // Emptying the cell is allowed; whether a code is needed is asked elsewhere, as in
    // SelectStockForLine.
    if (Code.trimmed().isEmpty())
        return true;
    const QString type = lineText("CODETYPE");
    struct Master {
        const char *table, *key, *refusal;
    };
    // Types other than descriptor and labour fall to the item master, just as in
    // SetIssueCodeLookup and ApplyIssueLineCode. A new type has to be added in all three, or its
    // codes would be looked up in one master and checked in another.
    const Master m = type == kAssyDescriptorCode
                         ? Master{"DESCRIPTORMASTER", "DESCRIPTORCODE", "Sorry - This Descriptor does not exist"}
                     : type == kAssyLabourCode
                         ? Master{"LABOURMASTER", "LABOURCODE", "Sorry - This Labour Code does not exist"}
                         : Master{"ITEMMASTER", "ITEMCODE", "Sorry - This Item Code does not exist"};
    if (!common::RecordExists(QLatin1String(m.table), QLatin1String(m.key), Code)) {
        Error = QLatin1String(m.refusal);
        return false;
    }
    // The typed code is replaced by the master's own spelling, since ApplyIssueLineCode later
    // selects the row by comparing the key with a plain =. If nothing comes back, the typed text
    // stays.
    const QString stored =
        core::GetFieldValueByKey(QLatin1String(m.table), QLatin1String(m.key), Code, QLatin1String(m.key), true);
    if (!stored.isEmpty())
        Code = stored;
    return true;
}

void TfrmAssemblyIssues::codeButtonClick()
{
    if (batchUpdated() || !qryDetailLines_->isActive())
        return;
    // The lookup follows the line's type and is given the present code; leaving it without a
    // choice keeps that code.
    const QString chosen = common::GetLookupValue(SetIssueCodeLookup(lineText("CODETYPE")), lineText("LINECODE"));
    if (chosen.trimmed().isEmpty())
        return;
    if (!qryDetailLines_->isEditing())
        qryDetailLines_->edit();
    // Setting the field has the same effect as typing a code: lineFieldChanged takes over and
    // fills in the rest of the line.
    qryDetailLines_->fieldByName(QStringLiteral("LINECODE")).setValue(chosen);
}

// Prepares a new line from its batch: the issue date, the item type, and a warehouse and location
// to start with. Once an item code is entered, ApplyIssueLineCode works out the place again for
// that item and order.
void TfrmAssemblyIssues::lineNewRecord(db::DataSet &Line)
{
    Line.fieldByName(QStringLiteral("DATEISSUED")).setValue(qryMasterEntry_->fieldByName(QStringLiteral("ISSUEDATE")).value());
    Line.fieldByName(QStringLiteral("CODETYPE")).setValue(kAssyItemCode);
    const AssemblyBatchPlaces batch = batchPlaces();
    QString warehouse, location;
    // A batch that overrides the places gives its own to the line. Otherwise the default is asked
    // for with blank codes, because the line has no item or order yet.
    if (batch.Override) {
        warehouse = batch.Warehouse;
        location = batch.Location;
    } else {
        QString rw, rl;
        items::GetItemSiteWarehouseLocationForOrder(QString(), QString(), QStringLiteral("Assembly"), QString(),
                                                    warehouse, location, rw, rl);
    }
    Line.fieldByName(QStringLiteral("WAREHOUSECODE")).setValue(BlankAsNull(warehouse));
    Line.fieldByName(QStringLiteral("LOCATIONCODE")).setValue(BlankAsNull(location));
    // The column may still carry the lookup of the line just left, which could be for descriptors.
    codeColumnFor(kAssyItemCode);
    if (auto *grid = findChild<TGrid *>(QStringLiteral("cxGridLines")))
        common::FocusFirstGridItem(grid);
}

// Reacts to three fields: the order may settle the step, the type clears the code, and the code
// fills in what depends on it. Changes to other fields pass without effect.
void TfrmAssemblyIssues::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    const QString name = Field.name();
    if (guarded(name))
        return;
    if (name == QLatin1String("ORDERNUMBER")) {
        const QString order = Field.asString().trimmed();
        if (order.isEmpty())
            return;
        // With a single step there is nothing to choose, so it is filled in at once.
        if (documents::AssemblyOrderHasOneStep(order))
            SetFieldIfChanged(Line, "STEPNAME", documents::GetFirstAssemblyStepName(order));
    } else if (name == QLatin1String("CODETYPE")) {
        // A code belongs to the master of its type, so it goes when the type changes. Clearing it
        // calls this method again for LINECODE, and the guard makes that inner call return at
        // once.
        if (Line.isEditing()) {
            documents::GuardScope guard(guards(), {kCodeGuard});
            SetFieldIfChanged(Line, "LINECODE", QVariant());
        }
        // Stands outside the editing test, so the column's lookup follows the type in either case.
        codeColumnFor(Field.asString());
    } else if (name == kCodeGuard && !m_applyingCode) {
        ApplyIssueLineCode();
    }
}

// Reads the code, type and order from the line's fields, so all three must already be set there.
// Descriptor and labour lines get only a unit and description; their warehouse and location stay
// as they were.
void TfrmAssemblyIssues::ApplyIssueLineCode()
{
    db::DataSet &line = *qryDetailLines_;
    const QString code = line.fieldByName(kCodeGuard).asString().trimmed();
    if (code.isEmpty())
        return;
    m_applyingCode = true;
    // Lowers the flag on every way out, also when a query throws. If it stayed raised,
    // lineFieldChanged would skip every later code and lines would no longer be filled in.
    const auto done = qScopeGuard([this] { m_applyingCode = false; });
    const QString type = line.fieldByName(QStringLiteral("CODETYPE")).asString();
    const QString order = line.fieldByName(QStringLiteral("ORDERNUMBER")).asString();
    struct Master {
        const char *table, *key, *unit, *description;
    };
    const Master m = type == kAssyDescriptorCode
                         ? Master{"DESCRIPTORMASTER", "DESCRIPTORCODE", "DESCRIPTORUNIT", "DESCRIPTORDESCRIPTION"}
                     : type == kAssyLabourCode ? Master{"LABOURMASTER", "LABOURCODE", "LABOURUNIT", "LABOURDESCRIPTION"}
                                               : Master{"ITEMMASTER", "ITEMCODE", "ITEMUNIT", "ITEMDESCRIPTION"};
    // Table and column names cannot be bound as parameters, so they come from the fixed choices
    // above, while the code is bound as :C. For an item the text reads select ITEMUNIT as UNIT,
    // ITEMDESCRIPTION as DESCRIPTION from ITEMMASTER where ITEMCODE = :C.
    const common::FirstRow master = common::ReadFirstRow(
        QStringLiteral("select %1 as UNIT, %2 as DESCRIPTION from %3 where %4 = :C")
            .arg(QLatin1String(m.unit), QLatin1String(m.description), QLatin1String(m.table), QLatin1String(m.key)),
        {{QStringLiteral("C"), code}});
    SetFieldIfChanged(line, "LINEUNIT", master.value(QStringLiteral("UNIT")));
    SetFieldIfChanged(line, "LINEDESCRIPTION", master.value(QStringLiteral("DESCRIPTION")));
    if (type == kAssyItemCode) {
        QString warehouse, location;
        // Takes the batch's places as well as the item and order, so an override on the batch can
        // be taken into account.
        AssemblyIssuePlace(code, order, batchPlaces(), warehouse, location);
        SetFieldIfChanged(line, "WAREHOUSECODE", BlankAsNull(warehouse));
        SetFieldIfChanged(line, "LOCATIONCODE", BlankAsNull(location));
        items::SetupTrackingColumns(code, DBViewLines);
    }
}

// Without a current line the column keeps the lookup it had last.
void TfrmAssemblyIssues::batchScrolled()
{
    if (qryDetailLines_ && qryDetailLines_->isActive() && qryDetailLines_->recNo() >= 0)
        codeColumnFor(lineText("CODETYPE"));
}

void TfrmAssemblyIssues::SelectStockForLine()
{
    const struct {
        const char *field, *message;
    } needs[] = {{"ORDERNUMBER", "Please enter an Order No"},
                 {"STEPNAME", "Please enter a Stepname"},
                 {"CODETYPE", "Please select a Code Type"},
                 {"LINECODE", "Please enter a Code"}};
    // The fields are tested in the order listed and only the first blank one is reported, so a
    // line with neither step nor code asks for the step first. Nothing is opened until all four
    // are filled.
    for (const auto &n : needs)
        if (lineText(n.field).isEmpty()) {
            core::ShowMessageDialog(QLatin1String(n.message), MsgKind::Information, BtnOK);
            return;
        }
    documents::SelectInventory(lineText("LINECODE"), lineText("LINEUNIT"), qryDetailLines_,
                               documents::AssemblyIssueBatch);
}

void TfrmAssemblyIssues::UpdateIssueBatchControls()
{
    // Returns quietly as long as the header dataset or the posting action does not exist, so an
    // early call does no harm.
    if (!qryMasterEntry_ || !acPostBatch)
        return;
    const bool open = !batchUpdated();
    applySharedControls(batchHasLines());
    // The control is found by its object name, so a renamed or absent one is simply skipped.
    if (auto *w = findChild<QWidget *>(QStringLiteral("dteCreationDate")))
        w->setEnabled(open);
    if (TGridColumn *c = DBViewLines->columnByFieldName(QStringLiteral("TOCONTAINERID")))
        c->setVisible(items::IsContainerTrackingEnabled());
}

// LineId is passed on by address, so the check can name the line concerned along with its refusal.
QString TfrmAssemblyIssues::postingRefusal(QVariant &LineId)
{
    return ValidateIssueTracking(batchNumber(), &LineId);
}

// Posting, like the check before it, is given the batch number and not the grid's rows, so changes
// on screen count only once they are stored.
int TfrmAssemblyIssues::postLines()
{
    return PostAssemblyIssueLines(batchNumber());
}

// Returns false when the options dialog ends without a result, and the batch then stays as it was.
// Otherwise the lines are created for this batch with the chosen options and the batch's own
// places, and true reports that it was filled.
bool TfrmAssemblyIssues::prefill()
{
    TAssyIssuesPrefill options;
    ShowAssyIssuesPrefill(options);
    if (!options.Result)
        return false;
    PrefillAssemblyIssueBatch(batchNumber(), options, batchPlaces());
    return true;
}

void ShowAssemblyIssues()
{
    documents::TDocumentScreen::openScreen(frmAssemblyIssues);
}

// Registers the receipts screen along with the issues, so one call makes both available by name.
// Neither routine uses its arguments or returns a value.
void RegisterAssemblyBatchScreens()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowAssemblyIssues"), [](const QVariantList &) {
        ShowAssemblyIssues();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowAssemblyReceipts"), [](const QVariantList &) {
        ShowAssemblyReceipts();
        return QVariant();
    });
}

} // namespace production
