/*
 * Describes a list-and-entry screen over CUSTOMERSHIPPINGMETHODS and adds a tab of child rows to
 * it. methodSpec gives the base screen its list, fields and child table; the constructor then
 * moves the child grid into a tab beside the notes. The tab on show decides where commands go:
 * actionDataSet and acAddExecute both ask capabilitiesShown. A capability row still in edit has to
 * be posted before the entry page may be left.
 */
#include "service/frmshippingmethods.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/frmsubform.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "crm/masters/masterrows.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QTabWidget>
#include <QToolButton>

namespace service {

namespace {

using namespace ui;

QPointer<TfrmShippingMethods> frmShippingMethods;

const QString kShippingMethod = QStringLiteral("SHIPPINGMETHOD");

// The rows are tied to their method by the SHIPPINGMETHOD text, not by a numeric key, so the
// method's code has to be settled before a row can belong to it.
common::DetailRowsDecl capabilityRows()
{
    return {.dataSet = QStringLiteral("qryMethodCapabilities_"),
            .table = QStringLiteral("SHIPMETHODCAPABILITIES"),
            .linkFields = {kShippingMethod},
            .orderBy = QStringLiteral("SYSUNIQUEID"),
            .columns = {common::SubformLookupColumn(QStringLiteral("CAPABILITYNAME"),
                                                    QStringLiteral("Capability Name"), 1209, 200),
                        common::SubformColumn(QStringLiteral("CAPBILITYQUANTITY"), QStringLiteral("Capability Qty"),
                                              100)},
            .frame = QStringLiteral("gbCapabilities"),
            .caption = QStringLiteral("Capabilities Required"),
            .grid = QStringLiteral("cxGridCapabilities"),
            .view = QStringLiteral("DBCapabilitiesView"),
            .placedByScreen = true};
}

} // namespace

common::RecordScreenSpec TfrmShippingMethods::methodSpec()
{
    common::RecordScreenSpec s{.formName = "frmShippingMethods", .caption = "Shipping Methods"};
    s.list = common::MasterList(QStringLiteral("CUSTOMERSHIPPINGMETHODS"),
                                QStringLiteral("SELECT * FROM CUSTOMERSHIPPINGMETHODS Order By SHIPPINGMETHOD"),
                                {{"SHIPPINGMETHOD", "Shipping Method", 160}, {"METHODDESCRIPTION", "Description", 300}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {{.name = "grpMethod", .fields = {
            editField("edtShippingMethod", "SHIPPINGMETHOD", "Shipping Method", 20),
            wholeRow(editField("edtMethodDescription", "METHODDESCRIPTION", "Description", 255)),
            editField("edtFreightAmount", "FREIGHTAMOUNT", "Freight Amount "),
            checkField("chbxFreightAmountIncludeTax", "FREIGHTAMOUNTINCLUDETAX", "Amount Includes tax"),
            checkField("chbxFreightTaxable", "FREIGHTTAXABLE", "Freight is Taxed"),
            lookupField("edtFreightTaxCode", "FREIGHTTAXCODE", "Tax Code", 1022),
            wholeRow(checkField("chbxDeliveryManaged", "DELIVERYMANAGED",
                                "Display Sales Deliveries in Assignment Board for this method"))}}}},
        {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
            fieldOf(FieldKind::Memo, "memShippingInstructions", "SHIPPINGINSTRUCTIONS")}}}}}};
    s.codeField = kShippingMethod;
    s.reportsAction = QStringLiteral("acBTNShippingMethodsReports");
    s.reportsMenu = QStringLiteral("pumnuShippingMethodsReports");
    s.listAfterCancelledInsert = true;
    s.standardKeys = true;
    s.storeName = QStringLiteral("CustomerShippingMethods");
    // The code can be typed only on a new method, since the capability rows are linked by it. The
    // tax code box opens only while FREIGHTTAXABLE is set.
    s.rules = {enabledWhileNew({"edtShippingMethod"}), enabledWhileSet({"edtFreightTaxCode"}, "FREIGHTTAXABLE")};
    s.detailRows = {capabilityRows()};
    return s;
}

TfrmShippingMethods::TfrmShippingMethods(QWidget *parent) : TRecordScreen(methodSpec(), parent)
{
    resize(820, 600);
    btnRelated->hide();
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memShippingInstructions")));

    // "Capabilities Required" beside "Notes".
    pcNotes = component<QTabWidget>(QStringLiteral("pcNotes"));
    // Notes is the one page the spec puts in pcNotes, so index 0 is read before the capabilities
    // tab is added.
    tsNotes = pcNotes->widget(0);
    tsCapabilities = common::PlaceDetailRowsInTab(*this, 0, pcNotes, QStringLiteral("tsCapabilities"),
                                                  QStringLiteral("Capabilities Required"));
    // A new required capability is wanted once.
    capabilities()->onNewRecord = [linked = capabilities()->onNewRecord](db::DataSet &row) {
        // The handler set earlier is captured and run first, so replacing onNewRecord keeps what
        // it fills in.
        if (linked)
            linked(row);
        row.fieldByName(QStringLiteral("CAPBILITYQUANTITY")).setValue(1);
    };
}

TfrmShippingMethods::~TfrmShippingMethods() = default;

// Both levels must match: the entry page in pcMaster and the capabilities tab in pcNotes. The
// inner tab stays current while the list page is showing, so testing it alone would send the
// list's commands to the capability rows.
bool TfrmShippingMethods::capabilitiesShown() const
{
    return pcMaster && pcMaster->currentWidget() == tsEntry && pcNotes && pcNotes->currentWidget() == tsCapabilities;
}

bool TfrmShippingMethods::postCapabilities()
{
    if (capabilities()->isEditing())
        core::RunHandler([&] { common::PostDataSetWithRetry(*capabilities()); });
    // The answer comes from the row's state: a row still in edit after the attempt counts as not
    // saved, and with nothing to post the result is true.
    return !capabilities()->isEditing();
}

db::SqlDataSet *TfrmShippingMethods::actionDataSet() const
{
    if (capabilitiesShown())
        return capabilities();
    return TRecordScreen::actionDataSet();
}

bool TfrmShippingMethods::pageLeaving(QWidget *Left, QWidget *Shown)
{
    // The tab shown stays as it is for the next visit to "Detail".
    if (Left == tsEntry && !postCapabilities())
        return false;
    return TRecordScreen::pageLeaving(Left, Shown);
}

void TfrmShippingMethods::acAddExecute()
{
    if (!capabilitiesShown()) {
        TRecordScreen::acAddExecute();
        return;
    }
    // saveEntry is handed over so that the method itself can be saved before a row is attached to
    // it.
    crm::AppendRecordRow(*qryMasterEntry_, *capabilities(), [this] { return saveEntry(); });
    capabilitiesView()->setFocus();
}

void ShowShippingMethods()
{
    common::OpenScreen(frmShippingMethods);
}

} // namespace service
