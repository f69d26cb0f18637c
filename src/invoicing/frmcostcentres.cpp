/*
 * The screen is mostly a description: costCentresSpec() lists the query, columns, form fields and
 * defaults, and common::TRecordScreen is constructed from it. The constructor then adds what the
 * description does not hold, namely the check before a post and the ledger description that
 * follows the ledger code. Both hang on qryMasterEntry_, the dataset of the record being edited.
 */
#include "invoicing/frmcostcentres.h"

#include "common/commontext.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"

namespace invoicing {

namespace {

using namespace ui;
using K = ui::FieldKind;

// The pointer to the screen, handed to common::OpenScreen. As a QPointer it turns null by itself
// when the screen is deleted, so it cannot dangle between two openings.
QPointer<TfrmCostCentres> frmCostCentres;

// A value of spaces alone counts as blank, so "   " is refused as a code just like an empty one.
bool blankField(db::DataSet &Entry, const char *Field)
{
    return Entry.fieldByName(QLatin1String(Field)).asString().trimmed().isEmpty();
}

} // namespace

void CheckCostCentreBeforePost(db::DataSet &Entry)
{
    if (blankField(Entry, "COSTCENTRECODE"))
        throw core::RecordRefused(QStringLiteral("Please enter a Cost Centre Code"));
    if (blankField(Entry, "COSTCENTREDESCRIPTION"))
        throw core::RecordRefused(QStringLiteral("Cost Centre Description is required"));
}

// Evaluated as the argument of the base constructor, before any widget or dataset of the screen
// exists. It should therefore only describe; work on a component belongs in a callback such as
// defaults, which runs later.
common::RecordScreenSpec TfrmCostCentres::costCentresSpec()
{
    common::RecordScreenSpec s{.formName = "frmCostCentres", .caption = "Cost Centres"};
    s.list = common::MasterList(
        QStringLiteral("COSTCENTREMASTER"),
        QStringLiteral("select SYSUNIQUEID, COSTCENTRECODE, COSTCENTREDESCRIPTION, COSTCENTRESTATUS, COSTCENTREGROUP, "
                       "LEDGERCODE, FINANCIALCATEGORY from COSTCENTREMASTER order by COSTCENTRECODE"),
        {{"COSTCENTRECODE", "Cost Centre Code", 130},
         {"COSTCENTREDESCRIPTION", "Description", 220},
         {"COSTCENTRESTATUS", "Status", 80},
         {"COSTCENTREGROUP", "Group", 110},
         {"LEDGERCODE", "Ledger Code", 120},
         {"FINANCIALCATEGORY", "Financial Category", 160}});
    s.list.statusCaption = QStringLiteral("Include In-Active Status");
    s.list.statusConditionName = QStringLiteral("StatusExclude");
    // In SQL a comparison with null is not true, so while this condition applies a centre without
    // a status is left out along with the "InActive" ones.
    s.list.statusCondition = QStringLiteral("COSTCENTRESTATUS<>'InActive'");
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {{.name = "grpCostCentre", .fields = {
            {.name = "edtCostCentreCode", .field = "COSTCENTRECODE", .caption = "Cost Centre Code", .maxLength = 50,
             .labelName = "lblCostCentreCode", .boldLabel = true},
            comboField("cbxStatus", "COSTCENTRESTATUS", "Status", "ACTIVE_INACTIVE"),
            editField("edtDescription", "COSTCENTREDESCRIPTION", "Description", 100),
            lookupField("edtCostGroup", "COSTCENTREGROUP", "Cost Group", 1107),
            wholeRow(checkField("chkRestrictToMapping", "RESTRICTTOMAPPING", "Restrict Cost Centre to Mapping Only")),
            lookupField("edtLedgerCode", "LEDGERCODE", "Accounting System Ledger Code", 1151),
            readOnlyField("edtLedgerDescription", "LEDGERDESCRIPTION", "Description"),
            lookupField("edtFinancialCategory", "FINANCIALCATEGORY", "Financial Category", 1203)}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(K::Memo, "memCostCentreNotes", "COSTCENTRENOTES")}}}}}};
    s.codeField = QStringLiteral("COSTCENTRECODE");
    s.rules = {enabledWhileNew({"edtCostCentreCode"})};
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("CostCentres");
    // The status is filled at once because a new centre left without one would fail the list's
    // status condition, whereas "Active" passes it. The focus goes to the code, the first value
    // the check before a post demands.
    s.defaults = [this](db::DataSet &entry, const QString &) {
        entry.fieldByName(QStringLiteral("COSTCENTRESTATUS")).setValue(QStringLiteral("Active"));
        entry.fieldByName(QStringLiteral("RESTRICTTOMAPPING")).setValue(false);
        component<QWidget>("edtCostCentreCode")->setFocus();
    };
    return s;
}

TfrmCostCentres::TfrmCostCentres(QWidget *parent) : TRecordScreen(costCentresSpec(), parent)
{
    resize(760, 520);
    common::OfferCommonTexts(component<ui::TDBMemo>("memCostCentreNotes"));
    actionStrip()->addCloseButton();
    // A refusal leaves this hook as a core::RecordRefused exception. The code is tested before the
    // description, so with both blank only the message about the code appears.
    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckCostCentreBeforePost(d); };
    // The ledger's own description follows its code at once.
    connect(qryMasterEntry_, &db::DataSet::fieldChanged, this, [this](const QString &name) {
        // The name test also ends the call for the LEDGERDESCRIPTION change made below, so the
        // handler does not feed itself. Changes outside an edit are ignored, since the handler
        // writes to the record.
        if (name.compare(QStringLiteral("LEDGERCODE"), Qt::CaseInsensitive) != 0 || !qryMasterEntry_->isEditing())
            return;
        const QString code = qryMasterEntry_->fieldByName(QStringLiteral("LEDGERCODE")).asString();
        // The lookup runs for an emptied code too and its result is stored without a test, so the
        // description of the former code does not stay beside a new one.
        const QVariant description = db::selectValue(
            core::companyDatabase(),
            QStringLiteral("select LEDGERDESCRIPTION from GENERALLEDGERCODES where LEDGERCODE=:C"),
            {{QStringLiteral("C"), code}}, core::companyReadTransaction());
        qryMasterEntry_->fieldByName(QStringLiteral("LEDGERDESCRIPTION")).setValue(description);
    });
}

TfrmCostCentres::~TfrmCostCentres() = default;

void ShowCostCentres()
{
    common::OpenScreen(frmCostCentres);
}

} // namespace invoicing
