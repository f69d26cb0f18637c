/*
 * Ties purchase order lines to the sales, job or assembly orders and cost centres they are bought
 * for. One path runs without a window: it finds or adds the allocation row of a new line, resolves
 * its reference and writes the target back to the line. The other builds the allocations tab of
 * the order screen, putting its own dataset in place of the screen's and handing the controller
 * callbacks that read the current line. Both write PURCHASEALLOCATIONS through an
 * AllocationDataSet.
 */
#include "purchasing/poallocations.h"

#include "common/datasetops.h"
#include "common/recordscreen.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "purchasing/frmpurchaseorders.h"

#include <QGroupBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace purchasing {

// The values are positional, so their order must match the members of AllocationVariant. The
// object is made once and lives to the end of the program, which is why a reference can be
// returned.
const AllocationVariant &PurchaseOrderDefaultLinkVariant()
{
    static const AllocationVariant link{true,  false, false, true, QStringLiteral("From Purchase"), true, 1193, 1077,
                                        true, false};
    return link;
}

// Returns the id of the line the reference led to, or 0 when the kind is outside 1 to 3 or the
// reference is blank; in those cases nothing is read or written.
double LinkNewLineDefaultAllocation(const NewPurchaseLine &Line)
{
    const int kind = AllocationKindIndex(Line.Kind);
    if (kind < 1 || kind > 3 || Line.Reference.trimmed().isEmpty())
        return 0;
    AllocationDataSet row(&core::companyDatabase());
    row.setObjectName(QStringLiteral("qryDefaultAllocation_"));
    // Takes the line's first allocation row if there is one. A repeated call for the same line
    // therefore edits that row instead of adding a second.
    row.setSelectSql(QStringLiteral(
        "select * from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :H order by SYSUNIQUEID rows 1"));
    row.setTransaction(core::companyReadTransaction());
    row.setUpdateTransaction(core::companyWriteTransaction());
    row.setUpdateTable(QStringLiteral("PURCHASEALLOCATIONS"));
    row.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    row.setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    row.setReadOnlyFields({QStringLiteral("TASKORSTEP"), QStringLiteral("SOURCELINEDESCRIPTION")});
    row.setParam(QStringLiteral("H"), Line.SysUniqueId);
    row.open();
    if (row.isEmpty()) {
        // The new-row defaults of the grid, with the line's own kind.
        row.append();
        const auto set = [&row](const char *Field, const QVariant &Value) {
            row.fieldByName(QLatin1String(Field)).setValue(Value);
        };
        set("ORDERNUMBER", Line.OrderNumber);
        set("CODETYPE", Line.Owner.CodeType);
        set("LINECODE", Line.Owner.LineCode);
        set("RECEIPTQTYTODATE", QVariant::fromValue(db::Decimal(0)));
        set("ALLOCATIONQTY", QVariant::fromValue(db::Decimal(0)));
        set("HEADERSYSUNIQUEID", Line.SysUniqueId);
    } else {
        row.edit();
    }
    // Set for a new and an existing row alike, and before the resolver runs, because it is handed
    // the kind and reference only through the row.
    row.fieldByName(QStringLiteral("ALLOCATIONTYPE")).setValue(Line.Kind.trimmed());
    row.fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).setValue(Line.Reference.trimmed());
    ResolveAllocationReference(row, Line.Owner, PurchaseOrderDefaultLinkVariant());
    // Read after the resolver, which leaves the target in the row, and kept for both the update
    // below and the return value.
    const double target = db::variantDouble(row.fieldByName(QStringLiteral("SOURCESYSUNIQUEID")).value());
    // The made line, the row and the purchase line's link stand or fall
    // together.
    db::UnitOfWork unit(core::companyWriteTransaction());
    // The row goes through the same company write transaction that the unit of work holds, so it
    // is committed together with the update that follows.
    row.post();
    // A target of 4711 is stored as CREATIONSOURCEID 4711. A target of 0 becomes null, so the line
    // does not point to a record numbered 0.
    db::execSql(core::companyDatabase(),
                QStringLiteral("update PURCHASELINES set CREATIONSOURCEID = :T where SYSUNIQUEID = :ID"),
                {{QStringLiteral("T"), target != 0 ? QVariant(qint64(target)) : QVariant()},
                 {QStringLiteral("ID"), Line.SysUniqueId}},
                unit.transaction());
    unit.commit();
    return target;
}

// ------------------------------------------------------------ purchase orders

void AttachPurchaseOrderAllocations(TfrmPurchaseOrders *Screen)
{
    // A screen without line entry pages keeps its own allocations dataset and gets no tab.
    QTabWidget *entry = Screen->lineEntryPages();
    if (!entry)
        return;
    db::SqlDataSet *lines = Screen->qryDetailLines_;
    // The allocations hold the line a reference makes until they are saved.
    auto *allocations = new AllocationDataSet(&core::companyDatabase(), Screen);
    allocations->setObjectName(QStringLiteral("qryLineAllocations_"));
    allocations->setSelectSql(QStringLiteral("select * from PURCHASEALLOCATIONS where HEADERSYSUNIQUEID = :SYSUNIQUEID "
                                             "order by SYSUNIQUEID"));
    // Rows are read in one company transaction and written in another. The key generator supplies
    // SYSUNIQUEID for rows added in the grid.
    allocations->setTransaction(core::companyReadTransaction());
    allocations->setUpdateTransaction(core::companyWriteTransaction());
    allocations->setUpdateTable(QStringLiteral("PURCHASEALLOCATIONS"));
    allocations->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    allocations->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    allocations->setReadOnlyFields({QStringLiteral("TASKORSTEP"), QStringLiteral("SOURCELINEDESCRIPTION")});
    // The old dataset is destroyed, and the screen's pointer is replaced at once. Code that took
    // the old pointer beforehand would be left with a dead object, so attach before anything else
    // binds to it.
    delete Screen->qryLineAllocations_;
    Screen->qryLineAllocations_ = allocations;

    auto *page = new QWidget(entry);
    page->setObjectName(QStringLiteral("tsLineAllocations"));
    auto *layout = new QVBoxLayout(page);
    auto *grid = new ui::TGrid(QStringLiteral("cxGridAllocations"), page);
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("LineAllocationsView"));
    view->gridMode = false;
    view->columnFiltering = false;
    view->setDataSet(allocations);
    struct Column {
        const char *field, *caption;
        int width, lookup;
    };
    // The last number is the column's lookup. BATCHNO with 1011 gets a button editor in the loop
    // below; ALLOCATIONQTY with 0 keeps the editor it was made with.
    static const Column columns[] = {{"ALLOCATIONTYPE", "Allocation Type", 110, 0},
                                     {"ALLOCATIONREFERENCE", "Allocation Reference", 130, 0},
                                     {"ALLOCATIONQTY", "Allocation Qty", 90, 0},
                                     {"BATCHNO", "Batch No", 90, 1011},
                                     {"REVISIONNO", "Revision No", 80, 1112},
                                     {"ITEMGRADE", "Grade", 70, 1013},
                                     {"ITEMCOLOUR", "Colour", 70, 1012},
                                     {"ITEMSIZE", "Size", 70, 1014},
                                     {"TASKORSTEP", "Task or Step", 100, 0},
                                     {"SOURCELINEDESCRIPTION", "Description", 200, 0}};
    for (const Column &c : columns) {
        ui::TGridColumn *column = view->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width, c.lookup);
        if (c.lookup)
            column->properties.kind = ui::EditorKind::ButtonLookup;
    }
    // Gives blank text when no line is open, so the callbacks built on it can be called on an
    // order without lines.
    const auto lineText = [lines](const char *Field) {
        return lines->isActive() && !lines->isEmpty() ? lines->fieldByName(QLatin1String(Field)).asString().trimmed()
                                                      : QString();
    };
    AllocationGridSource source;
    source.Owner = [lineText, Screen] {
        return AllocationOwner{lineText("CODETYPE"), lineText("LINECODE"), lineText("LINEDESCRIPTION"),
                               lineText("LINEUNIT"), lineText("LINKEDCATALOGUENAME"),
                               common::EntryText(Screen->qryMasterEntry_, QStringLiteral("TAXGROUP"))};
    };
    // HEADERSYSUNIQUEID is the field the dataset selects by. A row stored without it would be gone
    // from the tab at the next reopen.
    source.NewRowValues = [lines, lineText] {
        return QVariantMap{{QStringLiteral("ORDERNUMBER"), lineText("ORDERNUMBER")},
                           {QStringLiteral("HEADERSYSUNIQUEID"), lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value()}};
    };
    source.SiteName = [Screen] { return common::EntryText(Screen->qryMasterEntry_, QStringLiteral("SITENAME")); };
    // Asked anew on each call, so a line that becomes "Closed" locks its allocations without the
    // tab being rebuilt.
    source.ReadOnly = [lineText] { return lineText("LINESTATUS") == QLatin1String("Closed"); };
    source.QuantitiesMode = 2;
    source.LineQty = [lines] { return db::variantDouble(lines->fieldByName(QStringLiteral("ORDERQTY")).value()); };
    source.LineId = [lines] { return db::variantInt64(lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value()); };
    // Refresh first, then take the id, then reopen: the parameter comes from the refreshed line,
    // and a changed parameter shows only after the rows are opened again.
    source.Reread = [lines, allocations] {
        common::RefreshDataSet(*lines, false, true, true);
        allocations->setParam(QStringLiteral("SYSUNIQUEID"), lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        allocations->reopen();
    };
    // "Inventory" is offered for an "Item Code" line only; a descriptor line, for example, gets
    // the first four kinds.
    source.KindItems = [lineText] {
        QStringList kinds{kAllocationSalesOrder, kAllocationJobOrder, kAllocationAssemblyOrder, kAllocationCostCentre};
        if (lineText("CODETYPE") == QLatin1String("Item Code"))
            kinds << kAllocationInventory;
        return kinds;
    };
    // The callbacks are moved into the controller, so source must not be used after this. They
    // hold plain pointers to the screen and its datasets, which have to outlive the controller.
    auto *controller = new TAllocationGridController(allocations, view, AllocationGrid::PurchaseOrders,
                                                     std::move(source), Screen);
    controller->setObjectName(QStringLiteral("LineAllocationsController"));
    // The group says whose allocations they are (the line tabs caption it).
    auto *group = new QGroupBox(QStringLiteral("Line No: "), page);
    group->setObjectName(QStringLiteral("grpLineAllocations"));
    auto *inner = new QVBoxLayout(group);
    // The controller made the tools panel and the grid was created on the page; both are brought
    // into the group, tools above and the grid taking the remaining height.
    controller->pnlAllocationTools->setParent(group);
    grid->setParent(group);
    inner->addWidget(controller->pnlAllocationTools);
    inner->addWidget(grid, 1);
    layout->addWidget(group, 1);
    entry->addTab(page, QStringLiteral("Line Allocations"));
    // The page opens the current line's allocations (read only on a closed
    // line), which then follow the line.
    QObject::connect(entry, &QTabWidget::currentChanged, controller, [entry, page, lines, allocations, controller](int) {
        // Other tabs are ignored, as is an order without a line, for which there is no id to
        // select by.
        if (entry->currentWidget() != page || !lines->isActive() || lines->isEmpty())
            return;
        core::RunHandler([lines, allocations, controller] {
            // A pending line is stored before its allocations open, so that its SYSUNIQUEID is
            // read from a posted line.
            if (lines->isEditing())
                common::PostDataSetWithRetry(*lines);
            allocations->setParam(QStringLiteral("SYSUNIQUEID"), lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
            // Set on the first visit only. From then on the rows follow the line through the
            // master source, and later visits just reopen them.
            if (!allocations->masterSource())
                allocations->setMasterSource(lines);
            allocations->reopen();
            // Comes last because the setup depends on the line now shown, for instance on whether
            // it is closed.
            controller->ApplyRowSetup();
        });
    });
}

} // namespace purchasing
