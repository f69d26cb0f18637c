#pragma once
// Where the goods of a purchasing line go: its allocation rows, each a kind
// ("Inventory", "Sales Order", "Job Order", "Assembly Order", "Cost
// Centre"), a reference (the order or cost centre) and, for orders, the
// exact target line in SOURCESYSUNIQUEID.
//
// A typed reference is resolved into its target line here. A job, job
// requirement or assembly line that has to be made for it is not written
// at once: it is held on the allocation being edited and written with it,
// first the line and then the allocation, in one unit of work. Cancelling
// the allocation, or resolving another reference before it is saved,
// drops the held line, so no trial leaves a line in a job or assembly.
//
// The purchase order, receipt, supplier invoice and shipment grids differ
// only by the variant (AllocationVariantOf); each attaches the grid rules
// (TAllocationGridController) to its own allocation dataset and grid.

#include "documents/issuetargets.h"
#include "platform/db/dataset.h"
#include "purchasing/serialimport.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>

#include <optional>

class QPushButton;
class QTabWidget;
class QWidget;

namespace ui {
class TGridDBTableView;
}

namespace purchasing {

// The grids that carry allocations.
enum class AllocationGrid { PurchaseOrders = 0, Receipts = 1, SupplierInvoices = 2, Shipments = 3 };

// How a grid's reference handler differs from the others.
struct AllocationVariant {
    // A blank task or step stops with "You must select a Task Name" /
    // "You must select a Step Name"; otherwise it is taken as blank.
    bool BlankTaskOrStepStops = false;
    // A missing job line or requirement is asked for before it is made.
    bool AskMissingJobLine = false;
    // A missing assembly line is asked for before it is made.
    bool AskMissingAssemblyLine = true;
    // Existing assembly lines are counted by order, step, code type and
    // code; otherwise by order and code alone.
    bool AssemblyLinesByStep = true;
    // LINECREATION of the lines made.
    QString CreationTag;
    // A "Sales Order" row is saved only while the order has a line of the
    // code.
    bool SalesLineNeededToPost = false;
    // Lookup numbers of the reference column by kind.
    int JobOrderLookup = 1114;
    int CostCentreLookup = 1077;
    // A job line made is priced with the job's price and rate levels;
    // otherwise with none.
    bool JobPriceLevels = true;
    // Its tax code is found with the document's tax group (the owner's
    // TaxGroup) in place of the job customer's.
    bool DocumentTaxGroup = false;
    // A row with a received quantity to date cannot be deleted either (the
    // message names both quantities); otherwise only the allocated one
    // keeps it.
    bool ReceivedQtyKeepsRow = true;
    // A kind changed on a row with a quantity keeps its reference.
    bool QuantityKeepsReference = false;
};
const AllocationVariant &AllocationVariantOf(AllocationGrid Grid);

inline const QString kAllocationInventory = QStringLiteral("Inventory");
inline const QString kAllocationSalesOrder = QStringLiteral("Sales Order");
inline const QString kAllocationJobOrder = QStringLiteral("Job Order");
inline const QString kAllocationAssemblyOrder = QStringLiteral("Assembly Order");
inline const QString kAllocationCostCentre = QStringLiteral("Cost Centre");

// Position of the kind among "Inventory", "Sales Order", "Job Order",
// "Assembly Order", "Cost Centre" (letter case ignored); -1 for any other.
int AllocationKindIndex(const QString &Kind);
// The job order's task: chosen by the user when it has several (Cancelled
// set when none was chosen), else its one task (blank without any).
QString ChooseAllocationJobTask(const QString &OrderNumber, bool *Cancelled = nullptr);
// The reference column's lookup number for the kind on that grid; 0 for
// "Inventory" (and any unknown kind): the reference cannot be focused.
int AllocationReferenceLookup(const QString &Kind, const AllocationVariant &Variant);
// The kind a new allocation of a line of that code type starts with.
QString DefaultAllocationKind(const QString &CodeType);
// The kinds the receipt and shipment grids offer: the edit repository's
// "POLineAllocationTypeCombo" ("Sales Order", "Job Order", "Assembly
// Order", "Cost Centre", "Inventory").
QStringList POLineAllocationTypeItems();

// What the resolution reads of the owning purchasing line.
struct AllocationOwner {
    QString CodeType;
    QString LineCode;
    QString LineDescription;
    QString LineUnit;
    QString LinkedCatalogueName;
    // The document's tax group, for a variant that taxes made job lines
    // by it.
    QString TaxGroup;
};

// The text of a column of the lines' current (or edited) row; blank
// without one.
QString AllocationLineText(db::DataSet &Lines, const char *Field);
// The owner as the lines' current (or edited) row describes it.
AllocationOwner AllocationOwnerOf(db::DataSet &Lines);

// A target line made for an allocation and not written yet.
using documents::PendingTargetLine;

// The allocation rows of one grid, which hold a pending target line while
// the row is edited and write it with the row.
class AllocationDataSet : public db::SqlDataSet {
    Q_OBJECT
public:
    explicit AllocationDataSet(db::Database *Database, QObject *Parent = nullptr);

    void setPendingTarget(const PendingTargetLine &Line) { m_pending = Line; }
    void dropPendingTarget() { m_pending.reset(); }
    const std::optional<PendingTargetLine> &pendingTarget() const { return m_pending; }

protected:
    // With a pending line: the line, then the row, in one unit of work.
    void doPost(Record &record, bool inserting) override;

private:
    std::optional<PendingTargetLine> m_pending;
};

// Writes the pending line in Transaction (documents::WritePendingTargetLine).
using documents::WritePendingTargetLine;

// Resolves the reference of the allocation being edited into its target
// line (SOURCESYSUNIQUEID), as the variant says. A blank reference does
// nothing; "Inventory" and "Cost Centre" need no target. A refusal ("A
// Sales Order line does not exist for this Code, you cannot allocate to
// this Sales Order", "You must select a Task Name", "You must select a
// Step Name") raises core::RecordRefused with no target set. A line to be
// made becomes the allocation's pending line and its SYSUNIQUEID the
// target at once; any earlier pending line is dropped first.
void ResolveAllocationReference(AllocationDataSet &Allocation, const AllocationOwner &Line,
                                const AllocationVariant &Variant);

// The screen an allocation's order opens in: the sales, job or assembly
// order named by its reference (when the user may open that screen);
// nothing for the other kinds or a blank reference.
void GotoAllocationOrder(const QString &Kind, const QString &Reference);

// Serial numbers from a file: serialimport.h.

// The pick dialogs: the chosen row's SYSUNIQUEID, 0 when none (or when the
// dialog is already open).
double LinkPurchaseLineToJob(const QString &ComponentCode, const QString &OrderNumber, const QString &ComponentType);
double LinkPurchaseLineToAssembly(const QString &LineCode, const QString &OrderNumber);
double LinkPurchaseLineToSales(const QString &LineCode, const QString &OrderNumber);

// --- the grid rules

// What the grid reads of the document and line that own the allocations.
struct AllocationGridSource {
    // The owning line: its codes, quantity and key.
    std::function<AllocationOwner()> Owner;
    std::function<QVariantMap()> NewRowValues; // ORDERNUMBER, RECEIPTNUMBER … of a new row
    std::function<QString()> SiteName;          // the document's SITENAME
    std::function<bool()> ReadOnly;             // a closed line
    // "Edit Allocation Quantities": the mode, quantity and id of the line.
    int QuantitiesMode = 2;
    std::function<double()> LineQty;
    std::function<qint64()> LineId;
    // After the quantities dialog: the lines and allocations read again.
    std::function<void()> Reread;
    bool HasLocations = false; // warehouse and location columns
    // "Import Serial Numbers" is offered (for a serial-tracked item).
    bool ImportsSerials = false;
    // The kinds the kind column offers for the current line (empty: the
    // column as it is).
    std::function<QStringList()> KindItems;
};

// A column of an allocation grid: field, caption, width, lookup number.
struct AllocationColumn {
    const char *Field;
    const char *Caption;
    int Width;
    int Lookup;
};

// The stock place and tracking columns of a grid that receives into stock:
// "Warehouse", "Location" (the INVOICE… columns of supplier invoice rows,
// else the RECEIPT… ones), "Serial No", "Expiry Date", "Batch No",
// "Revision No", "Grade", "Colour", "Size".
QList<AllocationColumn> StockAllocationColumns(bool InvoicePlace);

// The allocation rows of Table for one line (the parameter SYSUNIQUEID is
// the line's), read in the read transaction and written in the write
// transaction, keyed by SYSUNIQUEID from its generator.
AllocationDataSet *NewAllocationDataSet(const QString &Table, const QStringList &ReadOnlyFields, QObject *Parent);

class TAllocationGridController;
// The grid of Rows on Page, inside the group "grpLineAllocations" ("Line
// No: ") under the tools panel, with the grid rules of the variant.
TAllocationGridController *BuildAllocationGrid(QWidget *Page, AllocationDataSet *Rows, AllocationGrid Grid,
                                               AllocationGridSource Source, const QList<AllocationColumn> &Columns,
                                               const QString &ViewName, QObject *Owner);

// The rows of Page follow the owning line: entering the page (a line in
// edit posted first when StoreLineFirst) or moving to another line while it
// is shown re-reads them and captions the group "Line No: " and the line's
// number; leaving the page posts a pending row.
void FollowOwningLine(QTabWidget *Entry, QWidget *Page, db::SqlDataSet *Lines, AllocationDataSet *Rows,
                      TAllocationGridController *Controller, bool StoreLineFirst);

// A screen's add, save, cancel and delete acting on a line's rows while
// their page is shown: 'a' add, 's' save, 'c' cancel, 'd' delete.
void RunAllocationRowCommand(AllocationDataSet &Rows, char Command);

class TAllocationGridController : public QObject {
    Q_OBJECT
public:
    TAllocationGridController(AllocationDataSet *DataSet, ui::TGridDBTableView *View, AllocationGrid Grid,
                              AllocationGridSource Source, QObject *Parent);

    // The reference column's lookup and focus, the panel and the column
    // visibility for the current row and line.
    void ApplyRowSetup();
    void qryLineAllocations_ALLOCATIONREFERENCEChange();
    void qryLineAllocations_ALLOCATIONTYPEChange();
    void btnEditAllocationQuantitiesClick();
    // Asks for the file and imports its serials into the line's rows.
    void btnImportSerialNumbersClick();

    QWidget *pnlAllocationTools = nullptr;
    QPushButton *btnEditAllocationQuantities = nullptr;
    QPushButton *btnImportSerialNumbers = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void fieldChanged(db::Field &Field);
    void newRecord(db::DataSet &Row);
    void beforePost(db::DataSet &Row);
    void beforeDelete(db::DataSet &Row);
    AllocationDataSet *m_dataSet;
    QPointer<ui::TGridDBTableView> m_view;
    AllocationGrid m_grid;
    AllocationVariant m_variant;
    AllocationGridSource m_source;
    bool m_inHandler = false;
};

} // namespace purchasing
