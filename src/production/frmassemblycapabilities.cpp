/*
 * Declares a subform screen on assembly orders and the capabilities of their steps;
 * common::TfrmSubform does the rest from that declaration. AssemblyRecordsHeader feeds both the
 * Detail page's header and the first list columns, so the two pages show the same order fields.
 * The class itself adds a title and an Add that turns to the Detail page first. The open screen is
 * held in a QPointer, which becomes null when the window is destroyed, so the next call can open a
 * new one.
 */
#include "production/frmassemblycapabilities.h"

#include "core/editrepository.h"

#include <QGroupBox>
#include <QTabWidget>

namespace production {

namespace {

common::SubformDeclaration assemblyCapabilities()
{
    using common::SubformColumn;
    common::SubformDeclaration d;
    d.parent = {.table = QStringLiteral("ASSEMBLYHEADER"),
                .codeField = QStringLiteral("ORDERNUMBER"),
                .listName = QStringLiteral("qryAssemblyMaster_"),
                .header = AssemblyRecordsHeader()};
    d.formName = QStringLiteral("frmAssemblyCapabilities");
    d.caption = QStringLiteral("Assembly Capabilities");
    d.storeName = QStringLiteral("AssemblyCapabilities");
    d.modal = false;
    // A closed order's steps are done with: it is never offered.
    d.listCondition = QStringLiteral("coalesce(ORDERSTATUS, '')<>'Closed'");
    // The status is not among the header fields, so it is named separately for the Status column
    // added below.
    d.listFields = {QStringLiteral("ORDERSTATUS")};
    for (const common::SubformHeaderField &h : AssemblyRecordsHeader())
        d.listColumns << ui::ColumnDecl{h.field, h.caption, h.listWidth};
    d.listColumns << ui::ColumnDecl{QStringLiteral("ORDERSTATUS"), QStringLiteral("Status"), 80};
    d.listOrder = QStringLiteral("SYSDATECREATED, SYSUNIQUEID");
    d.table = QStringLiteral("ASSYSTEPCAPABILITIES");
    // The order's own steps.
    ui::ColumnDecl step = SubformColumn(QStringLiteral("STEPNAME"), QStringLiteral("Step Name"), 160);
    step.tag = 3008;
    // The lookup is told by name which dataset and field hold the order, so both names must match
    // those of the screen.
    step.properties =
        core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS;qryMasterEntry_;ORDERNUMBER"));
    ui::ColumnDecl quantity = SubformColumn(QStringLiteral("CAPBILITYQUANTITY"), QStringLiteral("Capability Qty"), 100);
    quantity.properties.kind = ui::EditorKind::Calc;
    d.columns = {step,
                 common::SubformLookupColumn(QStringLiteral("CAPABILITYNAME"), QStringLiteral("Capability Name"), 1209,
                                             180),
                 quantity};
    return d;
}

QPointer<TfrmAssemblyCapabilities> frmAssemblyCapabilities;

} // namespace

// Each entry gives the field, its caption, the name of its control and its width in the list.
QList<common::SubformHeaderField> AssemblyRecordsHeader()
{
    return {{QStringLiteral("ORDERNUMBER"), QStringLiteral("Order No"), QStringLiteral("edtOrderNumber"), 90},
            {QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), QStringLiteral("edtItemCode"), 120},
            {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Description"), QStringLiteral("edtItemDescription"), 220}};
}

TfrmAssemblyCapabilities::TfrmAssemblyCapabilities() : TfrmSubform(assemblyCapabilities())
{
    gbNotes->setTitle(QStringLiteral("Capabilities"));
}

// Without a current order the page is not turned, and the second test then drops the Add, so no
// row is started without an order.
void TfrmAssemblyCapabilities::acAddExecute()
{
    // The row is the current order's: its Detail page comes first.
    if (!onDetailPage() && !currentCode().isEmpty())
        pcMaster->setCurrentWidget(tsDetail);
    if (onDetailPage())
        TfrmSubform::acAddExecute();
}

void ShowAssemblyCapabilities(const QString &OrderNumber)
{
    common::ShowSubformWith(frmAssemblyCapabilities, OrderNumber, [] { return new TfrmAssemblyCapabilities; });
}

} // namespace production
