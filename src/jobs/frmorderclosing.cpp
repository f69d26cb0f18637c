#include "jobs/frmorderclosing.h"

#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QPointer>

namespace jobs {

namespace {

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
    const auto col = [](const char *field, const char *caption, int width = 90) {
        return ui::ColumnDecl{.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width};
    };
    ui::ColumnDecl selected = col("JOBSELECTED", "Selected", 60);
    selected.properties.kind = ui::EditorKind::CheckBox;
    ui::ColumnDecl allowed = col("ALLOWEDTOCLOSE", "Allow Close", 70);
    allowed.properties.kind = ui::EditorKind::CheckBox;
    ui::ColumnDecl closeDate = col("JOBCLOSEDATE", "Close Date");
    closeDate.properties.kind = ui::EditorKind::Date;
    ui::ColumnDecl centre = col("COSTCENTRECODE", "Non-Charge Cost Centre", 140);
    centre.tag = 1077;
    centre.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    d.columns = {selected,
                 col("ORDERNUMBER", "Order No"),
                 col("ORDERSTATUS", "Status", 80),
                 col("ORDERDATE", "Order Date"),
                 col("ORDERDESCRIPTION", "Description", 200),
                 col("JOBTYPE", "Job Type"),
                 col("JOBSTYLE", "Job Style"),
                 col("INVOICESTYLE", "Invoice Style", 120),
                 col("REQUIREDDATE", "Required Date"),
                 col("ORDERSTARTDATE", "Start Date"),
                 col("ORDERFINISHDATE", "Finish Date"),
                 col("CUSTOMER", "Customer", 140),
                 col("JOBCATEGORY", "Category"),
                 col("SITENAME", "Site Name"),
                 col("ORIGINALORDERCOST", "Planned Cost"),
                 col("ACTUALORDERCOST", "Actual Cost"),
                 col("ORIGINALORDERAMOUNT", "Order Value"),
                 col("TOBEINVOICEDNETTAMOUNT", "To Be Invoiced"),
                 col("INVOICEDNETTAMOUNT", "Invoiced"),
                 col("CURRENTWIPVALUE", "WIP Value"),
                 col("OUTSTANDINGPORECEIPTS", "Outstanding PO Receipts", 110),
                 col("LASTINVOICEDATE", "Last Invoice Date"),
                 closeDate,
                 centre,
                 allowed};
    d.editableFields = {QStringLiteral("JOBSELECTED"), QStringLiteral("JOBCLOSEDATE"), QStringLiteral("COSTCENTRECODE"),
                        QStringLiteral("ALLOWEDTOCLOSE")};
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
