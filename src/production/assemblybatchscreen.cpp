/*
 * Gives assembly batch screens their common parts on top of the general approval batch screen: the
 * approval declaration, the detail form and the handling of an order's steps. The constructor
 * turns the assembly declaration into the one its base class takes, so batches differ by the data
 * passed in. The step methods read ASSEMBLYSTEPS by order number and keep no state between calls;
 * one lets the user choose a step, the other checks a typed one.
 */
#include "production/assemblybatchscreen.h"

#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "core/fieldlookups.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"

namespace production {

namespace {

using namespace ui;

// The rules table and the action category are fixed for assembly; the approvals rule and the post
// and prefill actions with their captions come from Decl, so each kind of batch can have its own.
documents::ApprovalBatchDecl assemblyApprovalDecl(const AssemblyBatchDecl &Decl)
{
    return {.batch = Decl.batch,
            .rulesTable = QStringLiteral("ASSEMBLYRULES"),
            .approvalsRule = Decl.approvalsRule,
            .actionCategory = QStringLiteral("Assembly"),
            .postAction = Decl.postAction,
            .postCaption = Decl.postCaption,
            .prefillAction = Decl.prefillAction,
            .prefillCaption = Decl.prefillCaption};
}

} // namespace

// The number, status, reference, date and notes fields follow Batch, but the approval and override
// fields are literal names, so the data behind any batch shown here must have those columns.
ui::FormSpec AssemblyBatchDetail(const documents::StockBatchDecl &Batch, const QString &NumberCaption,
                                 const QString &DateCaption, const QString &PostCaption)
{
    return FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {
            {.name = "grpHeader", .columns = 2, .fields = {
                readOnlyField("edtBatchNo", Batch.numberField, NumberCaption),
                readOnlyField("edtStatus", Batch.statusField, "Status"),
                editField("edtReference", Batch.referenceField, "Reference", 50),
                fieldOf(FieldKind::Date, "dteCreationDate", Batch.dateField, DateCaption)}},
            {.name = "grpBatchUpdating", .caption = "Batch Updating", .fields = {
                buttonField("btnPost", PostCaption)}, .besidePrevious = true},
            {.name = "grpApproval", .caption = "Approval Process", .fields = {
                comboField("cbxApprovalStatus", "APPROVALSTATUS", "Approval Status", "APPROVAL_STATUS"),
                readOnlyField("dteApprovalDate", "APPROVALDATE", "Date Approved")}, .besidePrevious = true},
            {.name = "grpOverrides", .columns = 1, .fields = {
                checkField("chkOverrideLocation", "OVERRIDEDEFAULTLOCATION", "Override Default Warehouse / Location"),
                lookupField("edtDefaultWarehouse", "DEFAULTWAREHOUSE", "Default Warehouse", 1059),
                lookupField("edtDefaultLocation", "DEFAULTLOCATION", "Default Location", 1003)}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcHeader", .groups = {{.name = "grpNotes", .fields = {
            fieldOf(FieldKind::Memo, "memNotes", Batch.notesField)}}}}}};
}

TAssemblyBatchScreen::TAssemblyBatchScreen(const AssemblyBatchDecl &Decl, QWidget *parent)
    : TApprovalBatchScreen(assemblyApprovalDecl(Decl), parent)
{
}

TAssemblyBatchScreen::~TAssemblyBatchScreen() = default;

// BySequence changes only the order of the list: with steps 10 Weld and 20 Cut, true lists Weld
// first and false lists Cut first. The order number is bound as a parameter, so only that order's
// steps are offered.
QString TAssemblyBatchScreen::pickStep(const QString &OrderNumber, bool BySequence)
{
    QString chosen;
    common::LookupRecord(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("STEPSEQUENCE,STEPNAME,STEPDESCRIPTION"),
                         QString(), QStringLiteral("Step Seq,Step Name,Description,"), QStringLiteral("STEPNAME"),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Step"), QString(),
                         QStringLiteral("ORDERNUMBER=:ORDERNUMBER"),
                         BySequence ? QStringLiteral("STEPSEQUENCE, STEPNAME") : QStringLiteral("STEPNAME"), QString(),
                         QString(), QString(), -1, chosen, {{QStringLiteral("ORDERNUMBER"), OrderNumber}});
    return chosen.trimmed();
}

// Step is both input and output: on success it may be rewritten to the stored name. Error is set
// only when false is returned.
bool TAssemblyBatchScreen::validateStep(const QString &OrderNumber, QString &Step, QString &Error)
{
    // A blank step is valid and stays as it was, without a database read.
    if (Step.trimmed().isEmpty())
        return true;
    // Both keys are needed, as a step of the same name on another order must not pass.
    if (!common::RecordExistsByTwoKeys(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("ORDERNUMBER"),
                                       QStringLiteral("STEPNAME"), OrderNumber, Step)) {
        Error = QStringLiteral("Sorry - This Step does not exist");
        return false;
    }
    const QString stored =
        db::variantText(core::GetFieldVariantByTwoKeys(QStringLiteral("ASSEMBLYSTEPS"), QStringLiteral("STEPNAME"),
                                                       QStringLiteral("ORDERNUMBER"), QStringLiteral("STEPNAME"),
                                                       OrderNumber, Step));
    // An empty read keeps the typed text instead of blanking a step that was just found.
    if (!stored.isEmpty())
        Step = stored;
    return true;
}

} // namespace production
