/*
 * Builds the allocation grid of the shipments screen by describing the screen to the shared grid
 * builder as a set of callbacks. The callbacks read the current shipment line whenever they are
 * called, so one controller serves every line. The line dataset supplies the owner, the defaults
 * of new rows and the key by which the rows are read again; the screen itself decides whether they
 * can be changed.
 */
#include "purchasing/shipmentallocations.h"

#include "common/datasetops.h"
#include "common/recordscreen.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/frmpurchaseshipments.h"

#include <QGroupBox>
#include <QTabWidget>

namespace purchasing {

TAllocationGridController *AttachShipmentAllocations(TfrmPurchaseShipments *Screen, QWidget *Page)
{
    QTabWidget *entry = Screen->lineEntryPages();
    // The cast gives null when the screen's dataset is not an AllocationDataSet, and then nothing
    // is built and the caller receives null.
    auto *rows = qobject_cast<AllocationDataSet *>(Screen->qryLineAllocations_);
    if (!entry || !Page || !rows)
        return nullptr;
    db::SqlDataSet *lines = Screen->qryDetailLines_;
    // The callbacks outlive this function, so they capture the dataset pointers by value;
    // capturing these locals by reference would leave them dangling.
    const auto lineText = [lines](const char *Field) { return AllocationLineText(*lines, Field); };
    AllocationGridSource source;
    source.Owner = [lines] { return AllocationOwnerOf(*lines); };
    // HEADERSYSUNIQUEID ties a new row to its shipment line, and its received quantity starts at 0
    // rather than null.
    source.NewRowValues = [lines, lineText] {
        return QVariantMap{{QStringLiteral("SHIPMENTNUMBER"), lines->fieldByName(QStringLiteral("SHIPMENTNUMBER")).value()},
                           {QStringLiteral("ORDERNUMBER"), lineText("ORDERNUMBER")},
                           {QStringLiteral("RECEIPTQTY"), QVariant::fromValue(db::Decimal(0))},
                           {QStringLiteral("HEADERSYSUNIQUEID"), lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value()}};
    };
    // Goods are received at the site of the line's purchase order.
    source.SiteName = [lineText] {
        return core::GetFieldValueByKey(QStringLiteral("PURCHASEHEADER"), QStringLiteral("SITENAME"),
                                        lineText("ORDERNUMBER"), QStringLiteral("ORDERNUMBER"));
    };
    // Asked at each call instead of stored once, so the answer follows the shipment when it is
    // closed while the screen is open.
    source.ReadOnly = [Screen] { return Screen->closed(); };
    source.QuantitiesMode = 3;
    // This is the RECEIPTQTY of the shipment line, not the field of the same name in the
    // allocation rows.
    source.LineQty = [lines] { return db::variantDouble(lines->fieldByName(QStringLiteral("RECEIPTQTY")).value()); };
    source.LineId = [lines] { return db::variantInt64(lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value()); };
    // The parameter has to be set before the reopen, or the rows of the previous line would be
    // read again.
    source.Reread = [lines, rows] {
        rows->setParam(QStringLiteral("SYSUNIQUEID"), lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        rows->reopen();
    };
    source.HasLocations = true;
    source.ImportsSerials = true;
    // The source is moved into the builder, so every callback and flag must be set above this
    // call.
    TAllocationGridController *controller = BuildAllocationGrid(
        Page, rows, AllocationGrid::Shipments, std::move(source),
        QList<AllocationColumn>{{"ALLOCATIONTYPE", "Allocation Type", 110, 0},
                                {"ALLOCATIONREFERENCE", "Allocation Reference", 130, 0},
                                {"ALLOCATIONQTY", "Allocation Qty", 90, 0},
                                {"RECEIPTQTY", "Receipt Qty", 80, 0}}
            + StockAllocationColumns(false),
        QStringLiteral("DBAllocationsView"), Screen);
    controller->setObjectName(QStringLiteral("ShipmentAllocationsController"));
    // The quantities change through "Edit Allocation Quantities" only.
    if (auto *view = Page->findChild<ui::TGridDBTableView *>(QStringLiteral("DBAllocationsView")))
        for (const char *qty : {"ALLOCATIONQTY", "RECEIPTQTY"})
            if (ui::TGridColumn *c = view->columnByFieldName(QLatin1String(qty)))
                c->readOnly = true;
    FollowOwningLine(entry, Page, lines, rows, controller, false);
    return controller;
}

} // namespace purchasing
