#include "production/frmassemblyclosing.h"

#include "common/screenprep.h"
#include "core/screenregistry.h"
#include "platform/ui/dbgrid.h"

#include <QPointer>

namespace production {

namespace {

QPointer<TfrmAssemblyClosing> frmAssemblyClosing;

documents::OrderClosingDeclaration assemblyClosing()
{
    documents::OrderClosingDeclaration d;
    d.formName = QStringLiteral("frmAssemblyClosing");
    d.caption = QStringLiteral("Assembly Closing");
    d.table = QStringLiteral("ASSEMBLYHEADERCLOSE");
    d.fillProcedure = QStringLiteral("CREATE_ASSEMBLYCLOSERECORDS");
    d.closeProcedure = QStringLiteral("CLOSEOFF_ASSEMBLYSINBATCH");
    d.closeCaption = QStringLiteral("Close Selected Assembly Orders");
    const auto col = [](const char *field, const char *caption, int width = 90) {
        return ui::ColumnDecl{.field = QLatin1String(field), .caption = QLatin1String(caption), .width = width};
    };
    ui::ColumnDecl selected = col("ASSEMBLYSELECTED", "Selected", 60);
    selected.properties.kind = ui::EditorKind::CheckBox;
    ui::ColumnDecl allowed = col("ALLOWEDTOCLOSE", "Allow Close", 70);
    allowed.properties.kind = ui::EditorKind::CheckBox;
    ui::ColumnDecl closeDate = col("ASSEMBLYCLOSEDATE", "Close Date");
    closeDate.properties.kind = ui::EditorKind::Date;
    d.columns = {selected,
                 col("ORDERNUMBER", "Order No"),
                 col("ORDERSTATUS", "Status", 80),
                 col("ORDERDATE", "Order Date"),
                 col("ITEMCODE", "Item Code", 120),
                 col("ITEMDESCRIPTION", "Description", 200),
                 col("ITEMUNIT", "Unit", 60),
                 col("REQUIREDDATE", "Required Date"),
                 col("ORDERSTARTDATE", "Start Date"),
                 col("ORDERFINISHDATE", "Finish Date"),
                 col("SOURCENAME", "Source Name", 120),
                 col("SOURCEREFERENCE", "Source Reference"),
                 col("SITENAME", "Site Name"),
                 col("ORDERQTY", "Order Qty", 70),
                 col("COMPLETEQTY", "Complete Qty", 70),
                 col("SCRAPEDQTY", "Scrapped Qty", 70),
                 col("PLANNEDTOTALCOSTS", "Planned Cost"),
                 col("ACTUALTOTALCOSTS", "Actual Cost"),
                 col("WIPVALUE", "WIP Value"),
                 col("OUTSTANDINGPORECEIPTS", "Outstanding PO Receipts", 110),
                 closeDate,
                 allowed};
    d.editableFields = {QStringLiteral("ASSEMBLYSELECTED"), QStringLiteral("ASSEMBLYCLOSEDATE"),
                        QStringLiteral("ALLOWEDTOCLOSE")};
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
    core::RegisterOpenRoutine(QStringLiteral("ShowAssemblyClosing"), [](const QVariantList &) {
        ShowAssemblyClosing();
        return QVariant();
    });
}

} // namespace production
