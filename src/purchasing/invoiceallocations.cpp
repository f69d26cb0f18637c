/*
 * Links supplier invoice lines to the orders that take their goods: for a whole batch, for one
 * line, or row by row in a grid. The batch move reads the lines first and then updates them inside
 * one unit of work. The single-line path loads the line into an AllocationDataSet, so that the
 * shared resolver can treat it as an allocation row. Both leave the target in SOURCESYSUNIQUEID.
 * The grid is driven by callbacks that read the screen's current line each time they are called.
 */
#include "purchasing/invoiceallocations.h"

#include "common/datasetops.h"
#include "common/recordscreen.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "documents/issuetargets.h"
#include "purchasing/frmpurchaseinvoicing.h"
#include "purchasing/purchaseinvoicerules.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QGroupBox>
#include <QTabWidget>

#include <vector>

namespace purchasing {

namespace {

// A copy of what the move needs from a line, so that the reading query is finished before the
// first update runs.
struct BatchLineToMove {
    qint64 SysUniqueId = 0;
    QString CodeType, LineCode, LineUnit, LineDescription, LinkedCatalogueName;
};

// Trimmed because the kitset test in the move compares the whole text: "Kitset Code" with trailing
// blanks would not match and the line would be moved.
QString movedText(db::Query &Q, const char *Field)
{
    return db::variantText(Q.value(QLatin1String(Field))).trimmed();
}

} // namespace

int ReallocateBatchLinesToJob(qint64 BatchNo, const QString &JobOrder)
{
    const QString job = JobOrder.trimmed();
    if (job.isEmpty())
        return 0;
    bool cancelled = false;
    // The user is asked before the unit of work begins, so no write transaction stays open while
    // the choice is pending.
    const QString task = ChooseAllocationJobTask(job, &cancelled);
    if (cancelled)
        return 0;
    db::Database &database = core::companyDatabase();
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::Transaction *t = unit.transaction();
    std::vector<BatchLineToMove> lines;
    {
        // Read in the unit's own transaction, the same one the updates use. The order by
        // SYSUNIQUEID settles lines that share a LINENUMBER.
        db::Query q(&database,
                    QStringLiteral("select SYSUNIQUEID, CODETYPE, LINECODE, LINEUNIT, LINEDESCRIPTION, "
                                   "LINKEDCATALOGUENAME from PURCHASEINVOICELINES where INVOICEBATCHNO = :B "
                                   "order by LINENUMBER, SYSUNIQUEID"),
                    t);
        q.setParam(QStringLiteral("B"), BatchNo);
        q.execute();
        while (q.next())
            lines.push_back({db::variantInt64(q.value(QStringLiteral("SYSUNIQUEID"))), movedText(q, "CODETYPE"),
                             movedText(q, "LINECODE"), movedText(q, "LINEUNIT"), movedText(q, "LINEDESCRIPTION"),
                             movedText(q, "LINKEDCATALOGUENAME")});
    }
    int moved = 0;
    for (const BatchLineToMove &line : lines) {
        if (line.CodeType == QLatin1String("Kitset Code"))
            continue;
        // Only the lowest SYSUNIQUEID of the line's allocation rows is fetched. Further rows of
        // the same line keep their kind, reference and target.
        const QVariant row = db::selectValue(
            database,
            QStringLiteral("select first 1 SYSUNIQUEID from PURCHASEINVOICEALLOCATIONS where INVOICEBATCHNO = :B and "
                           "HEADERSYSUNIQUEID = :H order by SYSUNIQUEID"),
            {{QStringLiteral("B"), BatchNo}, {QStringLiteral("H"), line.SysUniqueId}}, t);
        const bool hasRow = row.isValid() && !db::isNullValue(row);
        // A line's made job line names the row that holds its allocation.
        const qint64 source = hasRow ? db::variantInt64(row) : line.SysUniqueId;
        const double target =
            documents::AllocateLineToJobOrder(job, task, line.LineCode, double(source), line.LinkedCatalogueName,
                                              line.LineDescription, line.LineUnit, line.CodeType, t);
        // One set of parameters serves both updates, since :ID is the key of whichever table is
        // chosen. The target arrives as a double and is bound as a whole number.
        const QVariantMap values{{QStringLiteral("K"), kAllocationJobOrder},
                                 {QStringLiteral("R"), job},
                                 {QStringLiteral("T"), qint64(target)},
                                 {QStringLiteral("ID"), source}};
        if (hasRow)
            db::execSql(database,
                        QStringLiteral("update PURCHASEINVOICEALLOCATIONS set ALLOCATIONTYPE = :K, "
                                       "ALLOCATIONREFERENCE = :R, SOURCESYSUNIQUEID = :T where SYSUNIQUEID = :ID"),
                        values, t);
        else
            db::execSql(database,
                        QStringLiteral("update PURCHASEINVOICELINES set ALLOCATIONTYPE = :K, ALLOCATIONREFERENCE = :R, "
                                       "SOURCESYSUNIQUEID = :T where SYSUNIQUEID = :ID"),
                        values, t);
        ++moved;
    }
    // Reached only when every line went through. An exception in the loop skips it, and with it
    // all the updates made so far.
    unit.commit();
    return moved;
}

void ApplyLineAllocation(qint64 LineId, const AllocationOwner &Line, db::Transaction *Transaction)
{
    // The select brings just the key and the three allocation fields, so the edit below concerns
    // nothing else on the line. With a caller's transaction, reading and writing both happen in
    // it, so a line stored there but not yet committed is still found.
    AllocationDataSet own(&core::companyDatabase());
    own.setObjectName(QStringLiteral("qryLineOwnAllocation_"));
    own.setSelectSql(QStringLiteral("select SYSUNIQUEID, ALLOCATIONTYPE, ALLOCATIONREFERENCE, SOURCESYSUNIQUEID from "
                                    "PURCHASEINVOICELINES where SYSUNIQUEID = :ID"));
    own.setTransaction(Transaction ? Transaction : core::companyReadTransaction());
    own.setUpdateTransaction(Transaction ? Transaction : core::companyWriteTransaction());
    own.setUpdateTable(QStringLiteral("PURCHASEINVOICELINES"));
    own.setKeyFields({QStringLiteral("SYSUNIQUEID")});
    own.setParam(QStringLiteral("ID"), LineId);
    own.open();
    if (own.isEmpty())
        return;
    // Kinds outside 1 to 3 and blank references end here, before edit(), so the line is left
    // untouched and a target it already has stays.
    const int kind = AllocationKindIndex(own.fieldByName(QStringLiteral("ALLOCATIONTYPE")).asString());
    if (kind < 1 || kind > 3 || own.fieldByName(QStringLiteral("ALLOCATIONREFERENCE")).asString().trimmed().isEmpty())
        return;
    // The dataset must be in edit state before the resolver sets fields on it. If the resolver
    // raises, post() is not reached and the line is not written.
    own.edit();
    ResolveAllocationReference(own, Line, AllocationVariantOf(AllocationGrid::SupplierInvoices));
    own.post();
}

TAllocationGridController *AttachSupplierInvoiceAllocations(TfrmPurchaseInvoicing *Screen)
{
    QTabWidget *entry = Screen->lineEntryPages();
    // Without the page, or with a dataset of another class, nothing is attached and the caller
    // gets null.
    QWidget *page = entry ? entry->findChild<QWidget *>(QStringLiteral("tsAllocations")) : nullptr;
    auto *rows = qobject_cast<AllocationDataSet *>(Screen->qryLineAllocations_);
    if (!page || !rows)
        return nullptr;
    db::SqlDataSet *lines = Screen->qryDetailLines_;
    const auto lineText = [lines](const char *Field) { return AllocationLineText(*lines, Field); };
    AllocationGridSource source;
    source.Owner = [lines] { return AllocationOwnerOf(*lines); };
    // HEADERSYSUNIQUEID ties a new row to the current line, and INVOICEBATCHNO is needed because
    // the batch move looks rows up by both.
    source.NewRowValues = [Screen, lines] {
        return QVariantMap{{QStringLiteral("INVOICEBATCHNO"),
                            Screen->qryMasterEntry_->fieldByName(QStringLiteral("INVOICEBATCHNO")).value()},
                           {QStringLiteral("HEADERSYSUNIQUEID"), lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value()}};
    };
    source.SiteName = [Screen] { return common::EntryText(Screen->qryMasterEntry_, QStringLiteral("SITENAME")); };
    source.ReadOnly = [Screen] { return Screen->status() == kInvoiceUpdated; };
    source.QuantitiesMode = 1;
    source.LineQty = [lines] { return db::variantDouble(lines->fieldByName(QStringLiteral("INVOICEQTY")).value()); };
    source.LineId = [lines] { return db::variantInt64(lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value()); };
    // The line is refreshed first, because the rows' parameter is then taken from it; the reopen
    // makes the new parameter count.
    source.Reread = [lines, rows] {
        common::RefreshDataSet(*lines, false, true, true);
        rows->setParam(QStringLiteral("SYSUNIQUEID"), lines->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        rows->reopen();
    };
    source.HasLocations = true;
    source.KindItems = [lineText] { return SupplierInvoiceAllocationKinds(lineText("CODETYPE")); };
    TAllocationGridController *controller = BuildAllocationGrid(
        page, rows, AllocationGrid::SupplierInvoices, std::move(source),
        QList<AllocationColumn>{{"ALLOCATIONTYPE", "Allocation Type", 110, 0},
                                {"ALLOCATIONREFERENCE", "Allocation Reference", 130, 0},
                                {"ALLOCATIONQTY", "Allocation Qty", 90, 0}}
            + StockAllocationColumns(true) + QList<AllocationColumn>{{"TASKORSTEP", "Task or Step", 100, 0}},
        QStringLiteral("LineAllocationsView"), Screen);
    controller->setObjectName(QStringLiteral("InvoiceAllocationsController"));
    // The quantity is spread with "Edit Allocation Quantities" only.
    if (auto *view = page->findChild<ui::TGridDBTableView *>(QStringLiteral("LineAllocationsView")))
        if (ui::TGridColumn *qty = view->columnByFieldName(QStringLiteral("ALLOCATIONQTY")))
            qty->readOnly = true;
    // The line's summary (and its own kind) follow its rows.
    rows->afterPost = [lines](db::DataSet &) {
        if (!lines->isEditing())
            common::RefreshDataSet(*lines, false, true, true);
    };
    rows->afterDelete = rows->afterPost;
    FollowOwningLine(entry, page, lines, rows, controller, true);
    return controller;
}

} // namespace purchasing
