/*
 * Describes the closing of assembly orders to documents::TOrderClosingScreen, which does the work
 * with the table, procedures and columns named here. The screen opens through ShowAssemblyClosing,
 * directly or by its registered name, which is available only after RegisterAssemblyClosingScreen
 * has run.
 */
#include "production/frmassemblyclosing.h"

#include "common/screenprep.h"
#include "core/screenregistry.h"
#include "platform/ui/dbgrid.h"

#include <QPointer>

namespace production {

namespace {

// Becomes null by itself when the screen is destroyed, so no stale pointer is left for the next
// opening.
QPointer<TfrmAssemblyClosing> frmAssemblyClosing;

documents::OrderClosingDeclaration assemblyClosing()
{
    documents::OrderClosingDeclaration d;
    d.formName = QStringLiteral("frmAssemblyClosing");
    d.caption = QStringLiteral("Assembly Closing");
    d.table = QStringLiteral("ASSEMBLYHEADERCLOSE");
    // The procedures and fields are passed as text, so a name that differs from the database shows
    // up only at run time.
    d.fillProcedure = QStringLiteral("CREATE_ASSEMBLYCLOSERECORDS");
    d.closeProcedure = QStringLiteral("CLOSEOFF_ASSEMBLYSINBATCH");
    d.closeCaption = QStringLiteral("Close Selected Assembly Orders");
    d.selectedField = QStringLiteral("ASSEMBLYSELECTED");
    d.whatColumns = {{"ITEMCODE", "Item Code", 120}, {"ITEMDESCRIPTION", "Description", 200}, {"ITEMUNIT", "Unit", 60}};
    // Columns without a third value take the default width of the column type.
    d.figureColumns = {{"SOURCENAME", "Source Name", 120},
                       {"SOURCEREFERENCE", "Source Reference"},
                       {"SITENAME", "Site Name"},
                       {"ORDERQTY", "Order Qty", 70},
                       {"COMPLETEQTY", "Complete Qty", 70},
                       {"SCRAPEDQTY", "Scrapped Qty", 70},
                       {"PLANNEDTOTALCOSTS", "Planned Cost"},
                       {"ACTUALTOTALCOSTS", "Actual Cost"},
                       {"WIPVALUE", "WIP Value"},
                       {"OUTSTANDINGPORECEIPTS", "Outstanding PO Receipts", 110}};
    d.closeDateField = QStringLiteral("ASSEMBLYCLOSEDATE");
    d.relatedAction = QStringLiteral("acAssemblyOrders");
    d.relatedCaption = QStringLiteral("Assembly Orders");
    d.relatedRoutine = QStringLiteral("ShowAssemblyOrder");
    return d;
}

} // namespace

TfrmAssemblyClosing::TfrmAssemblyClosing(QWidget *parent) : TOrderClosingScreen(assemblyClosing(), parent) {}

void ShowAssemblyClosing()
{
    common::OpenScreen(frmAssemblyClosing);
}

void RegisterAssemblyClosingScreen()
{
    // Whatever arguments the caller passes are ignored, and the empty variant returned carries no
    // result.
    core::RegisterOpenRoutine(QStringLiteral("ShowAssemblyClosing"), [](const QVariantList &) {
        ShowAssemblyClosing();
        return QVariant();
    });
}

} // namespace production
