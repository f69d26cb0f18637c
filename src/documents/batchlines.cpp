/*
 * Turns rows picked on a batch screen, or taken from a list, into lines of a job, order, sale,
 * invoice or bill. The Create button hands the rows to RunBatchLineCreation, which checks the
 * target, settles the task or step, then locks the document and writes every row in one
 * transaction. RunState carries what each stage works out for the next, so the stages must keep
 * that order. The target kind indexes kKinds, which names the line table, quantity column and row
 * to lock. The screen closes once the lines are written or the user cancels, and otherwise stays
 * open.
 */
#include "documents/batchlines.h"

#include "common/generators.h"
#include "common/screenprep.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "documents/jobtasks.h"
#include "documents/jobvalues.h"
#include "documents/numbering.h"
#include "documents/orderlines.h"
#include "documents/pickers.h"
#include "items/itemservices.h"
#include "items/pricing/buyprices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QCloseEvent>
#include <QHash>
#include <QSet>
#include <QPushButton>

#include <optional>

namespace documents {

namespace {

// What each target kind writes to and locks.
struct KindInfo {
    const char *lineTable;
    const char *quantityColumn;
    int partySide; // items::SupplierParty, items::CustomerParty, or -1: no prices, no tax
    // Together these two name the row that stands for the target, both in the existence test and
    // in the lock. For the bill lines of a sales or job line that row is the parent line, not the
    // order header.
    const char *lockTable;
    const char *lockKey;
    const char *thing; // in the message of a missing target
};
// Indexed directly by Target.Kind, so the entries must stand in the order of the bt constants: 0
// is a job order, 2 a purchase order, 8 a supplier invoice batch. A new kind needs an entry here
// and a wider range check in RunBatchLineCreation.
const KindInfo kKinds[10] = {
    {"JOBLINES", "ORDERQTY", items::CustomerParty, "JOBHEADER", "ORDERNUMBER", "Job order"},
    {"SALESLINES", "ORDERQTY", items::CustomerParty, "SALESHEADER", "ORDERNUMBER", "Sales order"},
    {"PURCHASELINES", "ORDERQTY", items::SupplierParty, "PURCHASEHEADER", "ORDERNUMBER", "Purchase order"},
    {"ASSEMBLYLINES", "ORDERQTY", -1, "ASSEMBLYHEADER", "ORDERNUMBER", "Assembly order"},
    {"SALESBOMLINES", "PERQTY", -1, "SALESLINES", "SYSUNIQUEID", "Sales order line"},
    {"JOBBOMLINES", "PERQTY", -1, "JOBLINES", "SYSUNIQUEID", "Job order line"},
    // A bill's quantity is entered per batch; the database works out PERQTY.
    {"BOMLINES", "PERBATCHQTY", -1, "BOMMASTER", "SYSUNIQUEID", "Bill of material"},
    {"POSLINES", "ORDERQTY", items::CustomerParty, "POSHEADER", "SALENUMBER", "Sale"},
    {"PURCHASEINVOICELINES", "RECEIPTQTY", items::SupplierParty, "PURCHASEINVOICES", "INVOICEBATCHNO",
     "Supplier invoice batch"},
    {"SALESINVOICELINES", "INVOICEQTY", items::CustomerParty, "SALESINVOICEHEADER", "INVOICENUMBER",
     "Sales invoice"},
};

// Compared as exact text: it decides which rows are consolidated, tested for tracking and given a
// warehouse.
const QString kItemCode = QStringLiteral("Item Code");

QString latin(const char *text)
{
    return QString::fromLatin1(text);
}

// What the run works out before its first line.
struct RunState {
    BatchFlavour flavour = BatchFlavour::Items;
    BatchTarget target;
    const KindInfo *info = nullptr;
    QString task;
    int taskSequence = 0;
    QString step;
    int stepSequence = 0;
    QString parentItem;
    // kind 8
    qint64 batchNo = 0;
    QString batchOrder;
    qint64 batchId = 0;
    // kind 2 on the picker screens
    QString allocationType, allocationReference;
    // customer prices
    QString priceLevel, rateLevel;
    // What the price level lookup of the job or sales document returned; the price engine gets it
    // along with the two levels.
    bool overrideLevels = false;
    // catalogue screen
    QString catalogueName;
    // lists: catalogue numbers by linked catalogue name
    QHash<QString, qint64> catalogueNos;
    // lists: the running number, and the consolidation of item lines
    BatchListRun list;
    int listLineNumber = 0;
    bool listNumberStarted = false;
    bool consolidating = false;
    // lists: the line ids, drawn from the generator in one step for the run
    qint64 nextId = 0, lastId = -1;
    // Filled by planConsolidation before any line is written, because the first line of a code is
    // already stored with the total of all its rows.
    QHash<QString, db::Decimal> keyTotals;
    QSet<QString> repeatedKeys;
    QHash<QString, qint64> carryingLines; // the keys written, by the id of their line

    int kind() const { return target.Kind; }
    bool lists() const { return flavour == BatchFlavour::Lists; }
    // The key the lock, the existence test and the document columns use.
    QVariant lockKey() const
    {
        // Must give the value that fits lockKey in kKinds: the parent's row id for the three bill
        // kinds, a whole number for a supplier invoice batch (text that is no number gives 0), and
        // the order number as text for the rest.
        switch (kind()) {
        case btSalesLineBOM:
        case btJobLineBOM:
        case btItemBOM: return target.ParentLineId;
        case btSupplierInvoiceBatch: return target.OrderNumber.trimmed().toLongLong();
        default: return target.OrderNumber;
        }
    }
};

QString lockSql(const RunState &s, bool lock)
{
    // One statement serves both uses, so the existence test and the lock cannot look for different
    // rows. With the lock the found row is held until the transaction ends. Only names from kKinds
    // are put into the text; the key is bound.
    return QStringLiteral("select SYSUNIQUEID from %1 where %2 = :K%3")
        .arg(latin(s.info->lockTable), latin(s.info->lockKey), lock ? QStringLiteral(" with lock") : QString());
}

bool targetExists(const RunState &s)
{
    // A first look without a lock, so that the user is not asked for a task or step of a missing
    // document. writeRows looks again under the lock, since the document may be deleted in
    // between.
    return db::selectValue(core::companyDatabase(), lockSql(s, false), {{QStringLiteral("K"), s.lockKey()}},
                           core::companyReadTransaction())
        .isValid();
}

void refuseMissingTarget(const RunState &s)
{
    // Shows the key that was looked up, so for the three bill kinds the message carries a row id.
    const QString key = s.lockKey().toString();
    core::ShowMessageDialog(QStringLiteral("%1 %2 does not exist, no lines were added").arg(latin(s.info->thing), key),
                            core::MsgKind::Error, ui::BtnOK);
}

// The task or step the lines go to, and the header values the run reads.
// False when the user cancelled the question.
bool prepareTarget(RunState &s)
{
    const QString &order = s.target.OrderNumber;
    const qint64 parent = s.target.ParentLineId;
    switch (s.kind()) {
    case btJobOrder:
        // The user is asked only when there is a choice; otherwise the task comes from
        // GetTaskForNewJobLines. The sequence is read afterwards because it depends on the task
        // chosen.
        if (HasMultipleMultiLineTasks(order)) {
            if (!SelectJobTask(order, s.task, false))
                return false;
        } else {
            GetTaskForNewJobLines(order, false, s.task);
        }
        s.taskSequence = GetJobTaskSequence(order, s.task);
        break;
    case btAssemblyOrder:
        if (HasMultipleAssemblySteps(order)) {
            if (!SelectAssemblyStep(QStringLiteral("ASSEMBLYSTEPS"), order, s.step))
                return false;
        } else {
            s.step = GetFirstAssemblyStepName(order);
        }
        s.stepSequence = GetAssemblyStepSequence(order, s.step);
        break;
    case btSalesLineBOM:
    case btJobLineBOM: {
        const bool sales = s.kind() == btSalesLineBOM;
        const QString steps = sales ? QStringLiteral("SALESBOMSTEPS") : QStringLiteral("JOBBOMSTEPS");
        // The parent line's own code is the item the bill belongs to. The step lookups and the
        // line numbering need it, and each new line stores it as ITEMCODE.
        s.parentItem = core::GetFieldValueByKey(sales ? QStringLiteral("SALESLINES") : QStringLiteral("JOBLINES"),
                                                QStringLiteral("LINECODE"), QString::number(parent),
                                                QStringLiteral("SYSUNIQUEID"));
        if (sales ? HasMultipleSalesBOMSteps(parent) : HasMultipleJobBOMSteps(parent)) {
            if (!SelectAssemblyStep(steps, QString::number(parent), s.step))
                return false;
        } else {
            s.step = GetFirstBOMStepName(s.parentItem, steps, parent);
        }
        s.stepSequence = GetBOMStepSequence(s.parentItem, s.step, steps, parent);
        break;
    }
    case btItemBOM:
        // For an item's bill OrderNumber holds the item code, which finds the steps and is stored
        // as ITEMCODE, while ParentLineId is the id of the bill itself.
        if (HasMultipleItemBOMSteps(order)) {
            if (!SelectAssemblyStep(QStringLiteral("BOMSTEPS"), order, s.step))
                return false;
        } else {
            s.step = GetFirstBOMStepName(order, QStringLiteral("BOMSTEPS"), parent);
        }
        s.stepSequence = GetBOMStepSequence(order, s.step, QStringLiteral("BOMSTEPS"), 0);
        break;
    case btSupplierInvoiceBatch:
        // Every line written repeats the batch's number, order number and row id, so the three are
        // read once here instead of per row.
        s.batchNo = order.trimmed().toLongLong();
        s.batchOrder = core::GetFieldValueByKey(QStringLiteral("PURCHASEINVOICES"), QStringLiteral("ORDERNUMBER"), order,
                                                QStringLiteral("INVOICEBATCHNO"));
        s.batchId = core::GetFieldValueByKey(QStringLiteral("PURCHASEINVOICES"), QStringLiteral("SYSUNIQUEID"), order,
                                             QStringLiteral("INVOICEBATCHNO"))
                        .toLongLong();
        break;
    case btPurchaseOrder:
        // List lines get no allocation from the order header, so its defaults are read for the
        // picker screens only.
        if (!s.lists()) {
            s.allocationType = core::GetFieldValueByKey(QStringLiteral("PURCHASEHEADER"),
                                                        QStringLiteral("DEFAULTALLOCATIONTYPE"), order,
                                                        QStringLiteral("ORDERNUMBER"));
            s.allocationReference = core::GetFieldValueByKey(QStringLiteral("PURCHASEHEADER"),
                                                             QStringLiteral("DEFAULTALLOCATIONREF"), order,
                                                             QStringLiteral("ORDERNUMBER"));
        }
        break;
    default: break;
    }
    // The price levels are the document's, read once for the run.
    if (s.kind() == btJobOrder)
        s.overrideLevels = items::GetJobOrderPriceLevels(s.priceLevel, s.rateLevel, order);
    else if (s.kind() == btSalesOrder || s.kind() == btPOSSale || s.kind() == btSalesInvoice)
        s.overrideLevels = items::GetSalesOrderPriceLevel(s.priceLevel, order);
    // Lines store the catalogue's name, while the target knows it by number.
    if (s.flavour == BatchFlavour::Catalogue)
        s.catalogueName = core::GetFieldValueByKey(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUENAME"),
                                                   QString::number(s.target.CatalogueNo),
                                                   QStringLiteral("CATALOGUENO"));
    return true;
}

// Asks in the run's transaction t, so that lines this run has inserted but not yet committed are
// counted and the next picker row gets a fresh number. Job lines pass their task as well, so
// prepareTarget must have settled it.
int nextLineNumber(const RunState &s, db::Transaction *t)
{
    const QString &key = s.target.OrderNumber;
    switch (s.kind()) {
    case btJobOrder: return GetNextJobTaskLineNumber(key, s.task, t);
    case btSalesOrder: return GetNextSalesLineNumber(key, t);
    case btPurchaseOrder: return GetNextPurchaseLineNumber(key, t);
    case btAssemblyOrder: return GetNextAssemblyLineNumber(key, t);
    case btSalesLineBOM:
        return GetNextBOMLineNumber(QStringLiteral("SALESBOMLINES"), s.parentItem, s.target.ParentLineId, t);
    case btJobLineBOM: return GetNextBOMLineNumber(QStringLiteral("JOBBOMLINES"), s.parentItem, s.target.ParentLineId, t);
    case btItemBOM: return GetNextBOMLineNumber(QStringLiteral("BOMLINES"), key, 0, t);
    case btPOSSale: return GetNextPOSLineNumber(key, t);
    case btSupplierInvoiceBatch: return GetNextPurchaseInvoiceLineNumber(s.batchNo, t);
    default: return GetNextSalesInvoiceLineNumber(key, t);
    }
}

QString codeTypeOf(const RunState &s, const BatchSourceRow &row)
{
    // Only list rows bring a type of their own; on the other screens one type holds for the whole
    // run.
    switch (s.flavour) {
    case BatchFlavour::Lists: return row.CodeType;
    case BatchFlavour::Items: return kItemCode;
    case BatchFlavour::Descriptors:
        return s.target.KitsetMode ? QStringLiteral("Kitset Code") : QStringLiteral("Descriptor Code");
    default: return QStringLiteral("Catalogue Code");
    }
}

// The catalogue line a catalogue-screen row names.
struct CatalogueLine {
    QString analysisGroup;
    db::Money sellPrice, buyPrice;
};
CatalogueLine readCatalogueLine(qint64 id)
{
    // If the catalogue line is gone, the group stays blank and the prices keep their initial
    // values; the row is still written.
    CatalogueLine line;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select ANALYSISGROUP, STDSELLPRICE, STDBUYPRICE from CATALOGUELINES where SYSUNIQUEID = :ID"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("ID"), id);
    q.execute();
    if (q.next()) {
        line.analysisGroup = q.value(0).toString();
        line.sellPrice = decimalValue(q.value(1));
        line.buyPrice = decimalValue(q.value(2));
    }
    q.close();
    return line;
}

qint64 listCatalogueNo(RunState &s, const QString &name)
{
    // A blank name means no catalogue and gives 0 without a query.
    if (name.trimmed().isEmpty())
        return 0;
    // Each name is looked up once in a run and its number kept, so a long list of one catalogue
    // costs a single query.
    auto it = s.catalogueNos.find(name);
    if (it == s.catalogueNos.end())
        it = s.catalogueNos.insert(name, qint64(core::GetFloatFieldByKey(QStringLiteral("CATALOGUEMASTER"),
                                                                         QStringLiteral("CATALOGUENO"), name,
                                                                         QStringLiteral("CATALOGUENAME"))));
    return *it;
}

// The allocation of a purchase line from the order's default: the first
// rule that matches.
std::pair<QVariant, QVariant> purchaseAllocation(const RunState &s, const QString &codeType)
{
    const QString &type = s.allocationType;
    const bool item = codeType == kItemCode;
    // The order of the rules matters. Under "Default" an item goes to Inventory and a kitset to
    // Cost Centre, both with a null reference; under any other type a kitset gets blanks. Under
    // "Cost Centre" an item still goes to Inventory, while a descriptor reaches the last rule and
    // takes the order's own type and reference.
    if (type == QLatin1String("Default")) {
        if (item)
            return {QStringLiteral("Inventory"), QVariant()};
        if (codeType == QLatin1String("Descriptor Code") || codeType == QLatin1String("Kitset Code")
            || codeType == QLatin1String("Catalogue Code"))
            return {QStringLiteral("Cost Centre"), QVariant()};
    }
    if (codeType == QLatin1String("Kitset Code"))
        return {QString(), QString()};
    if (type == QLatin1String("Cost Centre") && item)
        return {QStringLiteral("Inventory"), QString()};
    return {type, s.allocationReference};
}

bool analysisFromMaster(const RunState &s)
{
    // True where ANALYSISCODE is looked up by the row's code in the item or descriptor master.
    // Catalogue rows take theirs from the catalogue line instead, and list rows set none.
    switch (s.flavour) {
    case BatchFlavour::Items:
        return s.kind() == btJobOrder || s.kind() == btPurchaseOrder || s.kind() == btPOSSale || s.kind() == btSalesInvoice;
    case BatchFlavour::Descriptors:
        return s.kind() == btJobOrder || s.kind() == btSalesOrder || s.kind() == btPurchaseOrder
               || s.kind() == btPOSSale || s.kind() == btSalesInvoice;
    default: return false;
    }
}

// Where a row's notes go; empty: nowhere.
QString notesColumn(const RunState &s)
{
    // An empty name tells writeRow to leave the notes out altogether.
    if (s.kind() == btSupplierInvoiceBatch)
        return QString();
    if (s.flavour != BatchFlavour::Catalogue
        && (s.kind() == btSalesLineBOM || s.kind() == btJobLineBOM || s.kind() == btItemBOM))
        return QStringLiteral("LINEINSTRUCTIONS");
    return QStringLiteral("LINENOTES");
}

// One line's statements: the line and, for sales invoices, its dispatch row;
// on lists also the variant or allocation row of a sized item.
struct Statements {
    // Built once per run and executed again for each row; writeRows releases all three before it
    // commits.
    std::unique_ptr<db::Query> line;
    std::unique_ptr<db::Query> dispatch;
    std::unique_ptr<db::Query> variant;
};

// The companion table of a sized list line, by kind; null: none.
const char *variantTable(int kind)
{
    // A kind without a companion table gets no variant statement, and writeRow tests for that
    // before it writes such a row.
    switch (kind) {
    case btJobOrder: return "JOBLINEVARIANTS";
    case btSalesOrder: return "SALESLINEVARIANTS";
    case btPurchaseOrder: return "PURCHASEALLOCATIONS";
    case btSupplierInvoiceBatch: return "PURCHASEINVOICEALLOCATIONS";
    default: return nullptr;
    }
}

bool sized(const BatchSourceRow &row)
{
    // One filled cell of the three is enough; a cell of spaces counts as empty.
    return !(row.ItemGrade.trimmed().isEmpty() && row.ItemColour.trimmed().isEmpty()
             && row.ItemSize.trimmed().isEmpty());
}

QString consolidationKey(const QString &codeType, const QString &code)
{
    // The control character between the two parts keeps them apart: without it type "A" with code
    // "BC" and type "AB" with code "C" would give the same key.
    return codeType + QChar(31) + code;
}

// The item lines of one code, counted before the first line is written:
// each key's total and whether it comes more than once.
void planConsolidation(RunState &s, const QList<BatchSourceRow> &rows)
{
    // Assembly orders are left out, so each of their list rows becomes a line of its own with its
    // own quantity.
    s.consolidating = s.lists() && s.list.VariantMode && s.kind() != btAssemblyOrder;
    if (!s.consolidating)
        return;
    for (const BatchSourceRow &row : rows) {
        if (row.CodeType != kItemCode)
            continue;
        // Three rows of one code with 3, 2 and 4 leave a total of 9 and the key in repeatedKeys. A
        // code that comes once has only its own quantity as total.
        const QString key = consolidationKey(row.CodeType, row.Code);
        auto it = s.keyTotals.find(key);
        if (it == s.keyTotals.end())
            s.keyTotals.insert(key, row.Quantity);
        else {
            *it = *it + row.Quantity;
            s.repeatedKeys.insert(key);
        }
    }
}

// The variant or allocation row of a sized list line, on the line that
// carries its code.
void writeVariantRow(RunState &s, Statements &st, const BatchSourceRow &row, qint64 carryingId)
{
    db::Query &v = *st.variant;
    v.clearParams();
    const int kind = s.kind();
    const bool purchase = kind == btPurchaseOrder || kind == btSupplierInvoiceBatch;
    if (kind == btSupplierInvoiceBatch)
        v.setParam(QStringLiteral("INVOICEBATCHNO"), s.batchNo);
    else
        v.setParam(QStringLiteral("ORDERNUMBER"), s.target.OrderNumber);
    v.setParam(QStringLiteral("CODETYPE"), row.CodeType);
    v.setParam(QStringLiteral("LINECODE"), row.Code);
    v.setParam(QStringLiteral("ITEMGRADE"), row.ItemGrade);
    v.setParam(QStringLiteral("ITEMCOLOUR"), row.ItemColour);
    v.setParam(QStringLiteral("ITEMSIZE"), row.ItemSize);
    // The line that holds the code's total, which for a later row of the same code is not a line
    // of its own.
    v.setParam(QStringLiteral("HEADERSYSUNIQUEID"), carryingId);
    if (purchase) {
        // On the purchase side the companion row is an allocation, so it also names Inventory as
        // its destination and the carrying line as its source.
        v.setParam(QStringLiteral("ALLOCATIONTYPE"), QStringLiteral("Inventory"));
        v.setParam(QStringLiteral("ALLOCATIONQTY"), QVariant::fromValue(row.Quantity));
        v.setParam(QStringLiteral("SOURCESYSUNIQUEID"), carryingId);
    } else {
        v.setParam(QStringLiteral("VARIANTQTY"), QVariant::fromValue(row.Quantity));
    }
    v.execute();
}

// Builds and stores one row in steps that feed each other: number and id first, then the quantity,
// which consolidation or tracking may change, then the tax code, then prices worked out from both.
// The insert follows, and last come the companion rows that refer to the line's id.
void writeRow(RunState &s, Statements &st, db::Transaction &t, const BatchSourceRow &row)
{
    db::Query &q = *st.line;
    // The statement is reused and each kind sets only some of the columns, so the values of the
    // previous row have to go first.
    q.clearParams();
    const int kind = s.kind();
    const QString &key = s.target.OrderNumber;
    const QString codeType = codeTypeOf(s, row);

    // document, task and step
    if (kind <= btAssemblyOrder) {
        // Covers the first four kinds, which relies on the orders standing before the bills in the
        // numbering of the bt constants.
        q.setParam(QStringLiteral("ORDERNUMBER"), key);
        q.setParam(QStringLiteral("LINESTATUS"), QStringLiteral("Open"));
    }
    switch (kind) {
    case btJobOrder:
        q.setParam(QStringLiteral("TASKNAME"), s.task);
        q.setParam(QStringLiteral("TASKSEQUENCE"), s.taskSequence);
        // These job cost columns start as 0 instead of null.
        for (const char *zero : {"EXTENDEDTOTALCOST", "ACTUALUNITCOST", "PRICECHANGEDBYCOST", "COSTCALCULATEDBYCONTENTS"})
            q.setParam(latin(zero), 0);
        break;
    case btAssemblyOrder:
    case btSalesLineBOM:
    case btJobLineBOM:
    case btItemBOM:
        q.setParam(QStringLiteral("STEPNAME"), s.step);
        q.setParam(QStringLiteral("STEPSEQUENCE"), s.stepSequence);
        q.setParam(QStringLiteral("RUNORSETUP"), QStringLiteral("Run"));
        if (kind == btSalesLineBOM || kind == btJobLineBOM) {
            q.setParam(QStringLiteral("ITEMCODE"), s.parentItem);
            q.setParam(kind == btSalesLineBOM ? QStringLiteral("SALESLINESYSUNIQUEID")
                                              : QStringLiteral("JOBLINESYSUNIQUEID"),
                       s.target.ParentLineId);
        } else if (kind == btItemBOM) {
            q.setParam(QStringLiteral("ITEMCODE"), key);
            q.setParam(QStringLiteral("HEADERSYSUNIQUEID"), s.target.ParentLineId);
        }
        break;
    case btPOSSale: q.setParam(QStringLiteral("SALENUMBER"), key); break;
    case btSupplierInvoiceBatch:
        q.setParam(QStringLiteral("ORDERNUMBER"), s.batchOrder);
        q.setParam(QStringLiteral("INVOICEBATCHNO"), s.batchNo);
        q.setParam(QStringLiteral("HEADERSYSUNIQUEID"), s.batchId);
        q.setParam(QStringLiteral("RECEIPTDATE"), QDate::currentDate());
        q.setParam(QStringLiteral("LINESELECTED"), 1);
        q.setParam(QStringLiteral("CLOSERECEIPTLINEMATCHING"), 0);
        break;
    case btSalesInvoice:
        q.setParam(QStringLiteral("INVOICENUMBER"), key);
        // Asked anew for each row and in the run's transaction, so that the invoice lines inserted
        // just before are counted.
        q.setParam(QStringLiteral("GROUPNO"), items::GetNextInvoiceGroupNo(key, &t));
        break;
    default: break;
    }

    // numbering: the lists count on from one number, one step for every
    // row handed over (written or carried by an earlier line), or keep the
    // list's own numbers; the pickers ask again before every line, in the
    // run's own transaction
    int lineNumber;
    if (s.lists()) {
        if (!s.listNumberStarted) {
            // With 50 as the first free number, three list rows count 50, 60 and 70. If the second
            // is carried by the first one's line, 60 stays unused.
            s.listLineNumber = nextLineNumber(s, &t);
            s.listNumberStarted = true;
        } else {
            s.listLineNumber += 10;
        }
        lineNumber = s.list.NumberingAdded ? s.listLineNumber : row.ListLineNumber;
    } else {
        lineNumber = nextLineNumber(s, &t);
    }
    q.setParam(QStringLiteral("LINENUMBER"), lineNumber);

    qint64 lineId = 0;
    // The draw holds one id per list row, handed out upwards; a row carried by an earlier line
    // uses up its id too. A picker run on a sales invoice draws ids singly, because the dispatch
    // row must name its line. For other picker runs lineId stays 0 and the insert sets no id.
    if (s.lists() && s.nextId <= s.lastId) {
        lineId = s.nextId++;
        q.setParam(QStringLiteral("SYSUNIQUEID"), lineId);
    } else if (s.lists() || kind == btSalesInvoice) {
        lineId = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
        q.setParam(QStringLiteral("SYSUNIQUEID"), lineId);
    }
    // A list's item lines of one code are one line carrying their total
    // when consolidating; a tracked item goes onto a sales invoice without
    // a quantity, to be given its serials there.
    db::Decimal quantity = row.Quantity;
    bool insertLine = true;
    qint64 carryingId = lineId;
    if (s.lists() && codeType == kItemCode) {
        const QString key = consolidationKey(codeType, row.Code);
        if (s.consolidating) {
            if (s.repeatedKeys.contains(key))
                quantity = s.keyTotals.value(key);
            // Found means that an earlier row of this run wrote the line with the full total. This
            // row then adds no line, or its quantity would count twice, and only takes over that
            // line's id for its companion rows.
            const auto written = s.carryingLines.constFind(key);
            if (written != s.carryingLines.constEnd()) {
                insertLine = false;
                carryingId = *written;
            } else {
                s.carryingLines.insert(key, lineId);
            }
        } else if (kind == btSalesInvoice && items::IsItemTracked(row.Code)) {
            // Set before the pricing step, so the extended amounts are worked out for 0 as well.
            quantity = db::Decimal(0);
        }
    }

    // code, quantity and texts
    q.setParam(QStringLiteral("CODETYPE"), codeType);
    q.setParam(QStringLiteral("LINECODE"), row.Code);
    q.setParam(QStringLiteral("LINEDESCRIPTION"), row.Description);
    q.setParam(QStringLiteral("LINEUNIT"), row.Unit);
    q.setParam(latin(s.info->quantityColumn), QVariant::fromValue(quantity));
    const QString notes = notesColumn(s);
    if (!notes.isEmpty())
        q.setParam(notes, row.Notes);
    std::optional<CatalogueLine> catalogueLine;
    if (s.flavour == BatchFlavour::Catalogue) {
        // Kept beyond this block: the pricing step takes the sell or buy price from it without a
        // second read.
        catalogueLine = readCatalogueLine(row.CatalogueLineId);
        if (kind != btSupplierInvoiceBatch)
            q.setParam(QStringLiteral("ANALYSISCODE"), catalogueLine->analysisGroup);
        q.setParam(QStringLiteral("LINKEDCATALOGUENAME"), s.catalogueName);
    } else if (analysisFromMaster(s)) {
        const bool item = s.flavour == BatchFlavour::Items;
        q.setParam(QStringLiteral("ANALYSISCODE"),
                   core::GetFieldValueByKey(item ? QStringLiteral("ITEMMASTER") : QStringLiteral("DESCRIPTORMASTER"),
                                            QStringLiteral("ANALYSISGROUP"), row.Code,
                                            item ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE"), true));
    }
    if (s.lists()) {
        if (kind == btJobOrder || kind == btSalesOrder || kind == btPurchaseOrder || kind == btSupplierInvoiceBatch
            || kind == btSalesInvoice)
            q.setParam(QStringLiteral("LINKEDCATALOGUENAME"), row.LinkedCatalogueName);
        if (kind == btJobOrder || kind == btSalesOrder) {
            // When rows are consolidated, the one line written points to the list line of the
            // first of them.
            q.setParam(QStringLiteral("CREATIONSOURCEID"), row.ListLineId);
            q.setParam(QStringLiteral("SPECIALINSTRUCTIONS"), row.SpecialInstructions);
        }
    }
    if (kind == btPOSSale && (s.lists() || s.flavour == BatchFlavour::Items)) {
        q.setParam(QStringLiteral("SERIALNO"), row.SerialNo);
        // A date that was not filled in goes to the database as null.
        q.setParam(QStringLiteral("EXPIRYDATE"), row.ExpiryDate.isValid() ? QVariant(row.ExpiryDate) : QVariant());
        q.setParam(QStringLiteral("BATCHNO"), row.BatchNo);
        q.setParam(QStringLiteral("REVISIONNO"), row.RevisionNo);
        q.setParam(QStringLiteral("ITEMGRADE"), row.ItemGrade);
        q.setParam(QStringLiteral("ITEMCOLOUR"), row.ItemColour);
        q.setParam(QStringLiteral("ITEMSIZE"), row.ItemSize);
        q.setParam(QStringLiteral("WAREHOUSECODE"), row.WarehouseCode);
        q.setParam(QStringLiteral("LOCATIONCODE"), row.LocationCode);
    }
    if (kind == btPurchaseOrder && !s.lists()) {
        const auto [type, reference] = purchaseAllocation(s, codeType);
        q.setParam(QStringLiteral("ALLOCATIONTYPE"), type);
        q.setParam(QStringLiteral("ALLOCATIONREFERENCE"), reference);
    }

    // tax and prices
    if (s.info->partySide >= 0) {
        // The tax matrix takes 0 for an item, 1 for a descriptor and 2 for a catalogue code. A
        // list can mix them, so there the kind follows each row's code type.
        int productKind = 0;
        qint64 catalogueNo = 0;
        QString catalogueName;
        switch (s.flavour) {
        case BatchFlavour::Lists:
            productKind = items::GetCodeTypeKind(codeType);
            catalogueNo = listCatalogueNo(s, row.LinkedCatalogueName);
            catalogueName = row.LinkedCatalogueName;
            break;
        case BatchFlavour::Items: productKind = 0; break;
        case BatchFlavour::Descriptors: productKind = 1; break;
        case BatchFlavour::Catalogue:
            productKind = 2;
            catalogueNo = s.target.CatalogueNo;
            catalogueName = s.catalogueName;
            break;
        }
        QString taxCode;
        // Comes before any price: the customer pricing and the purchase amounts both work from
        // this tax code.
        items::GetTaxCodeFromMatrix(s.target.Party, row.Code, productKind, s.info->partySide,
                                    QString::number(catalogueNo), QString(), taxCode);
        q.setParam(QStringLiteral("TAXCODE"), taxCode);

        if (s.info->partySide == items::CustomerParty) {
            items::PriceLine price;
            // On the descriptor screen kitset rows are priced as "Descriptor Code" too, although
            // the line itself is stored as "Kitset Code".
            price.CodeType = s.lists() ? codeType
                             : s.flavour == BatchFlavour::Items       ? kItemCode
                             : s.flavour == BatchFlavour::Descriptors ? QStringLiteral("Descriptor Code")
                                                                      : QStringLiteral("Catalogue Code");
            price.PriceDate = s.target.Date;
            price.Customer = s.target.Party;
            price.Code = row.Code;
            price.Unit = row.Unit;
            price.Quantity = quantity;
            price.TaxCode = taxCode;
            price.CatalogueName = catalogueName;
            price.OverridePriceLevels = s.overrideLevels;
            price.OrderPriceLevel = s.priceLevel;
            price.OrderRateLevel = s.rateLevel;
            // Item picks for job orders and sales of kind btPOSSale leave currency and rate at the
            // price line's defaults; all other customer runs pass the document's.
            if (!(s.flavour == BatchFlavour::Items && (kind == btJobOrder || kind == btPOSSale))) {
                price.CurrencyCode = s.target.CurrencyCode;
                price.ExchangeRate = s.target.ExchangeRate;
            }
            // A row of the catalogue screen brings its standard price along. A catalogue code on a
            // list has it looked up by the number of its linked catalogue, and any other row
            // leaves it unset before the pricing call.
            if (catalogueLine)
                price.StandardPrice = catalogueLine->sellPrice;
            else if (s.lists() && codeType.compare(QLatin1String("Catalogue Code"), Qt::CaseInsensitive) == 0) {
                QString text;
                items::GetCatalogueLineText(row.Code, QStringLiteral("STDSELLPRICE"), text, catalogueNo);
                // The lookup answers in text; blank text is handed on as an empty value instead of
                // being read as a number.
                price.StandardPrice = decimalValue(text.trimmed().isEmpty() ? QVariant() : QVariant(text));
            }
            // Works in place: it reads the fields set above and leaves its results in the same
            // object, so every input has to be set before this call and the columns are filled
            // after it.
            items::PriceLineDetails(price);
            q.setParam(QStringLiteral("STANDARDUNITPRICE"), decimalParam(price.StandardPrice));
            q.setParam(QStringLiteral("CUSTOMERUNITPRICE"), decimalParam(price.CustomerPrice));
            q.setParam(QStringLiteral("DISCOUNTPERCENT"), QVariant::fromValue(price.DiscountPercent));
            q.setParam(QStringLiteral("EXTENDEDNETTPRICE"), decimalParam(price.ExtendedPrice));
            q.setParam(QStringLiteral("DISCOUNTAMOUNT"), decimalParam(price.DiscountAmount));
            q.setParam(QStringLiteral("EXTENDEDTAX"), decimalParam(price.ExtendedTax));
            q.setParam(QStringLiteral("EXTENDEDTOTALPRICE"), decimalParam(price.ExtendedTotal));
            const bool invoice = kind == btSalesInvoice;
            q.setParam(invoice ? QStringLiteral("INVOICEUNITPRICE") : QStringLiteral("ORDERUNITPRICE"),
                       decimalParam(price.NetUnitPrice));
            q.setParam(invoice ? QStringLiteral("INVOICEUNITTAX") : QStringLiteral("ORDERUNITTAX"), decimalParam(price.UnitTax));
            q.setParam(QStringLiteral("PRICEOVERRIDE"), 0);
            if (kind == btPOSSale) {
                q.setParam(QStringLiteral("WARRANTYAPPLIES"), 0);
                q.setParam(QStringLiteral("LINEFINISHED"), 0);
                // The only kind that stores a unit price with tax: 10.00 net and 1.50 tax give
                // 11.50.
                q.setParam(QStringLiteral("ORDERUNITPRICEWITHTAX"), decimalParam(price.NetUnitPrice + price.UnitTax));
            } else {
                q.setParam(QStringLiteral("CALCULATEDUNITPRICE"), decimalParam(price.CustomerPrice));
            }
        } else {
            const bool item = s.lists() ? codeType == kItemCode : s.flavour == BatchFlavour::Items;
            // The catalogue screen uses the catalogue's own buy price. Otherwise the supplier's
            // price is asked for with the line's quantity, which for consolidated rows is the
            // total of the code and not the single row's share.
            const db::Money buyPrice = catalogueLine ? catalogueLine->buyPrice
                                                     : items::GetSupplierBuyPrice(s.target.Party, row.Code, row.Unit,
                                                                                  quantity, item, 0, false,
                                                                                  s.target.CurrencyCode);
            if (kind == btPurchaseOrder) {
                // Unit tax, extended tax and extended price come from one calculation over the
                // same price, rate and quantity, so they agree with each other. A supplier invoice
                // line stores just the unit price.
                const PurchaseLineAmounts amounts = purchaseLineAmounts(buyPrice, taxRateOf(taxCode), quantity);
                q.setParam(QStringLiteral("ORDERUNITPRICE"), decimalParam(buyPrice));
                q.setParam(QStringLiteral("ORDERUNITTAX"), decimalParam(amounts.UnitTax));
                q.setParam(QStringLiteral("EXTENDEDORDERTAX"), decimalParam(amounts.ExtendedTax));
                q.setParam(QStringLiteral("EXTENDEDORDERPRICE"), decimalParam(amounts.ExtendedPrice));
                if (s.lists() && item
                    && !(row.ItemGrade.isEmpty() && row.ItemColour.isEmpty() && row.ItemSize.isEmpty()))
                    q.setParam(QStringLiteral("CREATIONSTYLE"), QStringLiteral("Generated"));
            } else {
                q.setParam(QStringLiteral("INVOICEUNITPRICE"), decimalParam(buyPrice));
            }
        }
    }
    // A row carried by an earlier line has set its parameters like any other, but they are
    // dropped; what remains of it are its companion rows.
    if (insertLine)
        q.execute();
    // the variant or allocation row of a sized item, once its carrying
    // line is there (a purchase line's allocation summary follows its rows)
    if (s.consolidating && st.variant && codeType == kItemCode && sized(row))
        writeVariantRow(s, st, row, carryingId);

    // the sales invoice's dispatch row, right after its line
    if (kind == btSalesInvoice) {
        const bool isItem = codeType == kItemCode;
        // Tracking is a matter of item codes only, so descriptor, kitset and catalogue rows get
        // their dispatch row without the test.
        bool dispatch = true;
        if (s.flavour == BatchFlavour::Items || (s.lists() && isItem))
            dispatch = !items::IsItemTracked(row.Code);
        if (dispatch) {
            db::Query &d = *st.dispatch;
            d.clearParams();
            d.setParam(QStringLiteral("INVOICENUMBER"), key);
            d.setParam(QStringLiteral("CHARGESTYLE"), QStringLiteral("Chargeable"));
            d.setParam(QStringLiteral("CODETYPE"), codeType);
            d.setParam(QStringLiteral("LINECODE"), row.Code);
            // The row's own quantity, not the line's total: rows of 3, 2 and 4 give one line of 9
            // and three dispatch rows that add up to it.
            d.setParam(QStringLiteral("VARIANTQTY"), QVariant::fromValue(row.Quantity));
            d.setParam(QStringLiteral("HEADERSYSUNIQUEID"), carryingId);
            if (isItem) {
                QString warehouse, location, receiptWarehouse, receiptLocation;
                // The call also fills a receipt place, which a dispatch row has no use for. Rows
                // that are not items leave warehouse and location unset.
                items::GetItemSiteWarehouseLocation(row.Code, s.target.SiteName, QStringLiteral("Sales"), warehouse,
                                                    location, receiptWarehouse, receiptLocation);
                d.setParam(QStringLiteral("VARIANTWAREHOUSE"), warehouse);
                d.setParam(QStringLiteral("VARIANTLOCATION"), location);
            }
            d.execute();
        }
    }
}

// Locks the document, writes every row and commits once. Nothing is
// written unless every row is.
BatchRunResult writeRows(RunState &s, const QList<BatchSourceRow> &rows)
{
    db::Database &database = core::companyDatabase();
    db::TransactionParams params = db::TransactionParams::write();
    // Waits up to 5 seconds for another user's lock instead of giving up at once; after that the
    // conflict is caught below and the user is told that the document is busy.
    params.wait = true;
    params.lockTimeoutSeconds = 5;
    db::Transaction transaction(&database, params);
    try {
        db::UnitOfWork unit(&transaction);
        try {
            // The lock comes before anything is numbered, so that two runs on one document follow
            // each other and do not draw the same line numbers.
            db::Query lock(&database, lockSql(s, true), &transaction);
            lock.description = QStringLiteral("batch entry lock nodberror");
            lock.setParam(QStringLiteral("K"), s.lockKey());
            lock.execute();
            const bool found = lock.next();
            lock.close();
            if (!found) {
                // Rolled back before the message appears, so that no transaction stays open while
                // the dialog waits for the user. The conflict branch below keeps the same order.
                unit.rollback();
                refuseMissingTarget(s);
                return BatchRunResult::Refused;
            }
        } catch (const db::DbError &e) {
            // Only a conflict means that someone else holds the document; other database errors go
            // on to the outer handlers.
            if (!e.isConflict())
                throw;
            unit.rollback();
            core::ShowMessageDialog(kDocumentBusyMessage, core::MsgKind::Information, ui::BtnOK);
            return BatchRunResult::Refused;
        }
        // True in just the cases where writeRow sets SYSUNIQUEID itself. The two conditions must
        // stay alike, or the id would have no column to go to or the column no id.
        const bool withSystemColumns = s.lists() || s.kind() == btSalesInvoice;
        Statements st;
        st.line = std::make_unique<db::Query>(
            &database, common::BuildInsertSQL(latin(s.info->lineTable), withSystemColumns, QString()), &transaction);
        if (s.kind() == btSalesInvoice)
            st.dispatch = std::make_unique<db::Query>(
                &database, common::BuildInsertSQL(QStringLiteral("SALESINVLINEVARIANTS"), false, QString()),
                &transaction);
        if (s.lists())
            if (const char *table = variantTable(s.kind()))
                st.variant = std::make_unique<db::Query>(
                    &database, common::BuildInsertSQL(latin(table), false, QString()), &transaction);
        planConsolidation(s, rows);
        // A list's lines take their ids from one draw of the generator.
        if (s.lists() && !rows.isEmpty()) {
            // The generator answers with the last number of the draw: for 5 rows and an answer of
            // 105 the lines take 101 to 105.
            s.lastId = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), rows.size());
            s.nextId = s.lastId - rows.size() + 1;
        }
        for (const BatchSourceRow &row : rows)
            writeRow(s, st, transaction, row);
        // The statements belong to the transaction, so they are released while it is still open.
        st = {};
        unit.commit();
        return BatchRunResult::Written;
    } catch (const db::Abort &) {
        // An Abort is passed on without being reported here; RunBatchLineCreation still releases
        // the job on its way out.
        throw;
    } catch (const std::exception &e) {
        // The error is shown here, so a caller that gets Failed needs no message of its own.
        core::ReportHandlerError(e);
        return BatchRunResult::Failed;
    }
}

} // namespace

int batchKindOfCatalogueKind(int CatalogueKind)
{
    // The position is the catalogue kind and the value the batch kind, so catalogue kind 2 gives a
    // purchase order. Anything outside 0 to 5 gives -1, which RunBatchLineCreation answers with an
    // exception.
    static const int kinds[6] = {btJobOrder, btSalesOrder, btPurchaseOrder, btPOSSale, btSupplierInvoiceBatch,
                                 btSalesInvoice};
    return CatalogueKind >= 0 && CatalogueKind < 6 ? kinds[CatalogueKind] : -1;
}

// Runs the stages in order and says how far they got: Refused when the target is missing or busy,
// Cancelled when the user called off the task or step question, Failed after an error already
// reported, Written once all rows are committed. In the first three cases no line is stored.
BatchRunResult RunBatchLineCreation(BatchFlavour Flavour, const BatchTarget &Target,
                                    const QList<BatchSourceRow> &Rows, const BatchListRun &List)
{
    // Has to come first, because the kind is used as an index into kKinds right after.
    if (Target.Kind < 0 || Target.Kind > 9)
        throw db::UsageError(QStringLiteral("There is no batch target of kind %1").arg(Target.Kind));
    RunState s;
    s.flavour = Flavour;
    s.target = Target;
    s.info = &kKinds[Target.Kind];
    s.list = List;
    if (!targetExists(s)) {
        refuseMissingTarget(s);
        return BatchRunResult::Refused;
    }
    // The question is put before the document is locked, so a dialog left open keeps nobody else
    // from working on it.
    if (!prepareTarget(s))
        return BatchRunResult::Cancelled;

    // A job held for the run is recalculated once at its end, whatever
    // became of the run; the catalogue screen writes job lines unheld.
    const bool bracket = s.kind() == btJobOrder && !Target.OrderNumber.trimmed().isEmpty()
                         && Flavour != BatchFlavour::Catalogue;
    // From here on each way out has to lift the block again, which is why the run below sits in a
    // try.
    if (bracket)
        BlockJobRecalculation(Target.OrderNumber);
    BatchRunResult result = BatchRunResult::Failed;
    try {
        result = writeRows(s, Rows);
    } catch (...) {
        // writeRows lets an Abort through, and without this branch the job would stay blocked
        // after it.
        if (bracket) {
            RecalculateJobAfterLineChanges(Target.OrderNumber);
            UnblockJobRecalculation(Target.OrderNumber);
        }
        throw;
    }
    // The same two calls in the same order as in the exception branch: recalculate first, then
    // lift the block. A change to one place belongs in both.
    if (bracket) {
        RecalculateJobAfterLineChanges(Target.OrderNumber);
        UnblockJobRecalculation(Target.OrderNumber);
    }
    return result;
}

// --- the screens

TfrmBatchEntry::TfrmBatchEntry(BatchFlavour Flavour, const BatchTarget &Target, QWidget *parent)
    : QDialog(parent), Flavour(Flavour), Target(Target)
{
    setModal(true);
    btnCreate = new QPushButton(QStringLiteral("Create Lines from &Selected Contents"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Reaches only the buttons that exist at this moment, so a screen that adds its own has to
    // call it again afterwards.
    keepEnterForTheFields();
    connect(btnCreate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnCreateClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { core::RunHandler([this] { acCancelExecute(); }); });
}

BatchRunResult TfrmBatchEntry::runAndClose(const QList<BatchSourceRow> &RunRows, const BatchListRun &List)
{
    // True from here unless the user cancels the task or step question, so it also reads true
    // after a refused or failed run while the screen is still open.
    Result = true;
    const BatchRunResult result = RunBatchLineCreation(Flavour, Target, RunRows, List);
    switch (result) {
    case BatchRunResult::Written: accept(); break;
    case BatchRunResult::Cancelled:
        // Taken back before closing, so that showBatchScreen reports a cancelled run as false.
        Result = false;
        closeScreen();
        break;
    default: break; // the screen stays open with its rows
    }
    return result;
}

void TfrmBatchEntry::keepEnterForTheFields()
{
    // Qt makes push buttons in a dialog react to Enter by default, so Enter in a field would press
    // one of them and could start the run.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void TfrmBatchEntry::btnCreateClick()
{
    runAndClose(Rows);
}

void TfrmBatchEntry::acCancelExecute()
{
    closeScreen();
}

void TfrmBatchEntry::closeEvent(QCloseEvent *Event)
{
    // The close box is "&Cancel": a screen's cancelling runs either way.
    Event->ignore();
    // With the event ignored Qt leaves the window open, and closing it is up to acCancelExecute.
    core::RunHandler([this] { acCancelExecute(); });
}

QPointer<TfrmBatchEntry> &batchScreenSlot(BatchFlavour Flavour)
{
    // One slot per flavour, kept as long as the program runs. A QPointer turns null by itself when
    // its form is deleted, so nobody has to clear the slot.
    static QPointer<TfrmBatchEntry> lists, itemsScreen, descriptors, catalogue;
    switch (Flavour) {
    case BatchFlavour::Lists: return lists;
    case BatchFlavour::Items: return itemsScreen;
    case BatchFlavour::Descriptors: return descriptors;
    default: return catalogue;
    }
}

// Takes over the form, which must be created with new: it is shown until closed and then deleted
// here, so the caller must not touch it afterwards. That is also why Result is copied out before
// the delete.
bool showBatchScreen(TfrmBatchEntry *form)
{
    QPointer<TfrmBatchEntry> &instance = batchScreenSlot(form->Flavour);
    instance = form;
    form->Result = false;
    common::PrepareScreen(form, -1, QString());
    form->exec();
    const bool result = form->Result;
    delete form;
    return result;
}

// Leaves SiteName, CatalogueNo and KitsetMode at their defaults; a caller whose screen needs them
// sets them on the returned target.
BatchTarget batchTargetOf(const QString &OrderNumber, const QString &Party, int Kind, const QDateTime &Date,
                          const QString &CurrencyCode, const db::Decimal &ExchangeRate, qint64 ParentLineId)
{
    BatchTarget t;
    t.OrderNumber = OrderNumber;
    t.Party = Party;
    t.Kind = Kind;
    t.Date = Date;
    t.CurrencyCode = CurrencyCode;
    t.ExchangeRate = ExchangeRate;
    t.ParentLineId = ParentLineId;
    return t;
}

// Tells the user the reason itself, so a caller that gets false only has to stop.
bool JobCanTakeBatchLines(const QString &OrderNumber)
{
    if (HasMultiLineTask(OrderNumber))
        return true;
    core::ShowInformationMessage(QStringLiteral("To add more lines you will need at least one Multiple Line Task"));
    return false;
}

// Null when no screen of this flavour is open. The pointer is only lent: showBatchScreen deletes
// the form once it closes, so it should not be kept.
TfrmBatchEntry *openBatchScreen(BatchFlavour Flavour)
{
    return batchScreenSlot(Flavour).data();
}

} // namespace documents
