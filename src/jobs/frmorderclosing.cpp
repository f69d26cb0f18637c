/*
 * Sets up the job closing screen by handing a filled declaration to the shared
 * TOrderClosingScreen, which gets its table, procedures, columns and related action that way. The
 * constructor then adds the one behaviour particular to jobs, a cell rule on the cost centre
 * column. ShowOrderClosing opens the screen through a tracked pointer, and the registered routine
 * makes it reachable by name.
 */
#include "jobs/frmorderclosing.h"

#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QPointer>

namespace jobs {

namespace {

// Turns null by itself when the screen is deleted, so the next call does not meet a dead pointer.
QPointer<TfrmOrderClosing> frmOrderClosing;

documents::OrderClosingDeclaration orderClosing()
{
    documents::OrderClosingDeclaration d;
    d.formName = QStringLiteral("frmOrderClosing");
    d.caption = QStringLiteral("Job Closing");
    d.table = QStringLiteral("JOBHEADERCLOSE");
    d.fillProcedure = QStringLiteral("CREATE_JOBCLOSERECORDS");
    d.closeProcedure = QStringLiteral("CLOSEOFF_JOBSINBATCH");
    d.closeCaption = QStringLiteral("Close Selected Job Orders");
    d.selectedField = QStringLiteral("JOBSELECTED");
    d.whatColumns = {{"ORDERDESCRIPTION", "Description", 200},
                     {"JOBTYPE", "Job Type"},
                     {"JOBSTYLE", "Job Style"},
                     {"INVOICESTYLE", "Invoice Style", 120}};
    d.figureColumns = {{"CUSTOMER", "Customer", 140},
                       {"JOBCATEGORY", "Category"},
                       {"SITENAME", "Site Name"},
                       {"ORIGINALORDERCOST", "Planned Cost"},
                       {"ACTUALORDERCOST", "Actual Cost"},
                       {"ORIGINALORDERAMOUNT", "Order Value"},
                       {"TOBEINVOICEDNETTAMOUNT", "To Be Invoiced"},
                       {"INVOICEDNETTAMOUNT", "Invoiced"},
                       {"CURRENTWIPVALUE", "WIP Value"},
                       {"OUTSTANDINGPORECEIPTS", "Outstanding PO Receipts", 110},
                       {"LASTINVOICEDATE", "Last Invoice Date"}};
    d.closeDateField = QStringLiteral("JOBCLOSEDATE");
    // The column is declared editable as a whole here; the constructor's cell rule narrows that
    // row by row, so the field name must agree in both places.
    ui::ColumnDecl centre{.field = QStringLiteral("COSTCENTRECODE"), .caption = QStringLiteral("Non-Charge Cost Centre"),
                          .width = 140, .tag = 1077};
    centre.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    d.furtherEditable = {centre};
    d.relatedAction = QStringLiteral("acJobOrders");
    d.relatedCaption = QStringLiteral("Job Orders");
    d.relatedRoutine = QStringLiteral("ShowJobOrders");
    return d;
}

} // namespace

TfrmOrderClosing::TfrmOrderClosing(QWidget *parent) : TOrderClosingScreen(orderClosing(), parent)
{
    // The non-charge cost centre is a "No Invoice" job's only.
    if (ui::TGridColumn *centre = DBView->columnByFieldName(QStringLiteral("COSTCENTRECODE")))
        centre->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
            // The row under edit is read from the live field, so a value not yet posted counts;
            // other rows are read by their row number. With row 4 in edit and its style "No
            // Invoice", its cell accepts typing, while a row 5 with another style, or a blank one,
            // stays read-only.
            const QString invoiceStyle = qryMaster_->isEditing() && row == qryMaster_->recNo()
                ? qryMaster_->fieldByName(QStringLiteral("INVOICESTYLE")).asString()
                : qryMaster_->valueAt(row, QStringLiteral("INVOICESTYLE")).toString();
            style.readOnly = invoiceStyle != QLatin1String("No Invoice");
        };
}

void ShowOrderClosing()
{
    common::OpenScreen(frmOrderClosing);
}

void RegisterOrderClosingScreen()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowOrderClosing"), [](const QVariantList &) {
        ShowOrderClosing();
        return QVariant();
    });
}

} // namespace jobs
