/*
 * Shows the stock records of one item in one unit, lets the user type a quantity against each, and
 * turns the quantities into lines of a caller's dataset. SelectInventory notes values of the
 * caller's current line and opens the window; the first show event copies the stock into a memory
 * table with a quantity column added. OK passes the quantities to WriteInventoryIssues, which puts
 * the first one that counts on the current line and appends a line for each further one. A table
 * indexed by mode names the caller's columns that take part.
 */
#include "documents/inventoryselection.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace documents {

namespace {

// Holds the one open window. The window deletes itself on closing, which clears the QPointer, so
// SelectInventory then finds null here and builds a new one.
QPointer<TfrmInventorySelection> &instance()
{
    static QPointer<TfrmInventorySelection> form;
    return form;
}

const QString kStoreName = QStringLiteral("InventoryChange");
// Names the column added to the memory table for the typed quantity. Some modes have a caller's
// column of the same name, but that one is reached through InventorySelectionFields.
const QString kIssueQty = QStringLiteral("ISSUEQTY");
const QString kDescription = QStringLiteral("LINEDESCRIPTION");

// The selection table: the stock records as they were read, taken in one
// step (ten thousand records must not post one by one).
class SelectionTable : public db::MemTable {
public:
    using db::MemTable::MemTable;
    // Each list must hold one value per field, in the order the fields were added. FormShow builds
    // them that way; another order would put values under the wrong columns.
    void takeRows(const QVector<QVariantList> &rows)
    {
        QVector<Record> records;
        records.reserve(rows.size());
        for (const QVariantList &values : rows)
            records.push_back(Record{values, values});
        appendFetched(std::move(records));
        first();
    }
};

} // namespace

// In copyStock each name stands for both the INVENTORY column and the caller's column. A name
// added here has to be added to the select there too, or the caller's field would be set to null.
const QStringList &inventoryTrackingFields()
{
    static const QStringList fields = {QStringLiteral("SERIALNO"),   QStringLiteral("EXPIRYDATE"),
                                       QStringLiteral("BATCHNO"),    QStringLiteral("REVISIONNO"),
                                       QStringLiteral("ITEMGRADE"),  QStringLiteral("ITEMCOLOUR"),
                                       QStringLiteral("ITEMSIZE")};
    return fields;
}

const InventorySelectionFields &inventorySelectionFields(int Mode)
{
    static const QString order = QStringLiteral("ORDERNUMBER");
    // The position in the array is the mode, so an entry put anywhere but at the end renumbers
    // those after it. An empty name means the mode has no such column: mode 4 has no unit column
    // and no caption.
    static const std::array<InventorySelectionFields, 9> modes = {{
        // 0 actual issues of an assembly order
        {"COMPONENTUNIT", "ISSUEWAREHOUSE", "ISSUELOCATION", "ISSUEQTY", "COMPONENTCODE", {order}, false, false, order},
        // 1 lines of an assembly issue batch
        {"LINEUNIT", "WAREHOUSECODE", "LOCATIONCODE", "ISSUEQTY", "LINECODE", {order, "STEPNAME"}, true, false, order},
        // 2 picked issues of the sales order screen
        {"PICKUNIT", "PICKWAREHOUSE", "PICKLOCATION", "PICKEDQTY", "LINECODE", {order}, false, false, order},
        // 3 the picking screen's rows and the delivery's picked lines
        {"PICKUNIT", "PICKWAREHOUSE", "PICKLOCATION", "PICKEDQTY", "LINECODE", {order}, false, false, order},
        // 4 line variants of batch invoicing
        {"", "VARIANTWAREHOUSE", "VARIANTLOCATION", "VARIANTQTY", "LINECODE", {}, false, false, ""},
        // 5 actual issues of a job order
        {"ACTUALUNIT", "ACTUALWAREHOUSE", "ACTUALLOCATION", "ACTUALQTY", "LINECODE",
         {order, "TASKNAME", "CHARGESTYLE", "NONCHARGECODE"}, false, false, order},
        // 6 the job issues screen and job issue batches
        {"LINEUNIT", "WAREHOUSECODE", "LOCATIONCODE", "ISSUEQTY", "LINECODE",
         {order, "TASKNAME", "CHARGESTYLE", "NONCHARGECODE", "LINENUMBER"}, true, true, order},
        // 7 task-bill actual issues of a job order
        {"COMPONENTUNIT", "ISSUEWAREHOUSE", "ISSUELOCATION", "ISSUEQTY", "COMPONENTCODE",
         {order, "COMPONENTTYPE", "CHARGESTYLE", "NONCHARGECODE"}, false, false, order},
        // 8 lines of an inventory adjustment
        {"UNIT", "WAREHOUSECODE", "LOCATION", "ADJUSTMENTQTY", "ITEMCODE", {}, false, false, "ADJUSTMENTNO"},
    }};
    // Writing and opening both look the mode up here first, so a mode outside 0 to 8 throws before
    // a line is changed or a window is created.
    if (Mode < 0 || Mode >= int(modes.size()))
        throw db::UsageError(QStringLiteral("There is no stock selection of mode %1").arg(Mode));
    return modes[size_t(Mode)];
}

// Takes the values that appended lines are to share with the line the user started from.
// SelectInventory calls this at opening, because the appends later move the dataset off that line.
QVariantMap readKeptValues(int Mode, db::DataSet &DataSet)
{
    const InventorySelectionFields &f = inventorySelectionFields(Mode);
    QVariantMap kept;
    QStringList names = f.keptFields;
    // The caption's number is read in the same pass even when the mode does not keep it, as with
    // ADJUSTMENTNO in mode 8. writeIssues goes by keptFields, so such a number is not set on
    // appended lines.
    if (!f.captionField.isEmpty() && !names.contains(f.captionField))
        names << f.captionField;
    for (const QString &name : names) {
        // A column the dataset lacks is kept as null and the read goes on, so one mode can serve
        // datasets whose columns differ.
        db::Field *field = DataSet.findField(name);
        QVariant v = field ? field->value() : QVariant();
        // A null line number stays null. toInt would turn it into 0, and the appended lines would
        // then carry line number 0.
        if (name == QLatin1String("LINENUMBER"))
            v = v.isNull() ? QVariant() : QVariant(v.toInt());
        kept.insert(name, v);
    }
    return kept;
}

QString inventorySelectionCaption(int Mode, const QVariantMap &Kept)
{
    const InventorySelectionFields &f = inventorySelectionFields(Mode);
    // With an empty result SelectInventory leaves the window title as it is.
    if (f.captionField.isEmpty())
        return QString();
    const QString number = Kept.value(f.captionField).toString();
    if (Mode == InventoryAdjustment)
        return QStringLiteral("Inventory Adjustments (Adj No:") + number + QStringLiteral(")");
    return QStringLiteral("Inventory Selection (Order No:") + number + QStringLiteral(")");
}

// An adjustment can take stock away, so -2 counts there and only 0 is passed over. In the other
// modes both -2 and 0 are skipped.
bool issueQuantityCounts(int Mode, const db::Decimal &Quantity)
{
    return Mode == InventoryAdjustment ? !Quantity.isZero() : Quantity.signum() > 0;
}

namespace {

// The stock record's columns into the caller's line.
void copyStock(db::DataSet &line, const InventorySelectionFields &f, qint64 inventoryId)
{
    // The query lives in its own block, so it is closed and destroyed before the first of the
    // caller's fields is set.
    QVariantMap stock;
    {
        db::Query q(&core::companyDatabase(),
                    QStringLiteral("select INVENTORYUNIT, WAREHOUSECODE, LOCATIONCODE, SERIALNO, EXPIRYDATE, BATCHNO, "
                                   "REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE from INVENTORY "
                                   "where SYSUNIQUEID=:SYSUNIQUEID"),
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("SYSUNIQUEID"), inventoryId);
        q.execute();
        if (q.next())
            for (int i = 0; i < q.columnCount(); ++i)
                stock.insert(q.columns().at(i).name, q.value(i));
        q.close();
    }
    // With no stock record under that id, the line's unit, places and tracking fields stay as they
    // are.
    if (stock.isEmpty())
        return;
    // A null in the stock record is copied like any other value, which clears what the line held
    // before, such as a batch number from an earlier choice.
    const auto put = [&](const QString &to, const QString &from) {
        if (to.isEmpty())
            return;
        if (db::Field *field = line.findField(to))
            field->setValue(stock.value(from));
    };
    put(f.unitField, QStringLiteral("INVENTORYUNIT"));
    put(f.warehouseField, QStringLiteral("WAREHOUSECODE"));
    put(f.locationField, QStringLiteral("LOCATIONCODE"));
    for (const QString &tracking : inventoryTrackingFields())
        put(tracking, tracking);
}

void setIfThere(db::DataSet &line, const QString &name, const QVariant &value)
{
    if (db::Field *field = line.findField(name))
        field->setValue(value);
}

// Issues that do not count are skipped without using up the first-line case. In an order mode,
// quantities 0, 5, 0 and 3 put 5 on the current line and 3 on one appended line, and the result is
// 2. If none counts, the current line is not even put into edit and the result is 0.
int writeIssues(db::DataSet &line, int Mode, const QString &ItemCode, const QVariantMap &Kept,
                const QList<InventoryIssue> &Issues)
{
    const InventorySelectionFields &f = inventorySelectionFields(Mode);
    QString description;
    // Looked up once for the whole list, and only in a mode that puts a description on some line.
    if (f.describeFirstLine || f.describeAppended)
        description = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"),
                                               ItemCode, QStringLiteral("ITEMCODE"), true);
    int written = 0;
    for (const InventoryIssue &issue : Issues) {
        if (!issueQuantityCounts(Mode, issue.Quantity))
            continue;
        const QVariant qty = QVariant::fromValue(issue.Quantity);
        // The current line already has its item code and kept values, so neither is set on it
        // again.
        if (written == 0) {
            if (!line.isEditing())
                line.edit();
            copyStock(line, f, issue.InventoryId);
            if (f.describeFirstLine)
                setIfThere(line, kDescription, description);
            line.fieldByName(f.quantityField).setValue(qty);
        } else {
            line.append();
            // The item first, so the caller's own handling of a typed code
            // runs before the stock's unit and places overwrite its own.
            line.fieldByName(f.itemField).setValue(ItemCode);
            if (f.describeAppended)
                setIfThere(line, kDescription, description);
            line.fieldByName(f.quantityField).setValue(qty);
            // The order number, task and similar values come from what was read at opening, so the
            // appended lines belong to the same order as the line the user started from.
            for (const QString &name : f.keptFields)
                setIfThere(line, name, Kept.value(name));
            copyStock(line, f, issue.InventoryId);
        }
        common::PostDataSetWithRetry(line);
        ++written;
    }
    return written;
}

} // namespace

// With an update transaction the lines are stored together or not at all. A dataset of another
// kind, such as a memory table, or one without that transaction is written directly, and lines
// posted before an error stay in it.
int WriteInventoryIssues(db::DataSet &DataSet, int Mode, const QString &ItemCode, const QVariantMap &Kept,
                         const QList<InventoryIssue> &Issues)
{
    auto *stored = qobject_cast<db::SqlDataSet *>(&DataSet);
    db::Transaction *t = stored ? stored->updateTransaction() : nullptr;
    if (!t)
        return writeIssues(DataSet, Mode, ItemCode, Kept, Issues);
    try {
        // Declared inside the try, so an exception destroys the unit before the handler runs. The
        // refresh in the handler then reads the rows as they stand after the undo.
        db::UnitOfWork unit(t);
        const int written = writeIssues(DataSet, Mode, ItemCode, Kept, Issues);
        unit.commit();
        return written;
    } catch (...) {
        // The lines posted before the error are gone with the unit: the
        // caller shows what is stored.
        if (DataSet.isEditing())
            DataSet.cancel();
        // A failing refresh is swallowed, so that the rethrow below passes on the first error, the
        // one that says why the lines were not stored.
        try {
            common::RefreshDataSet(DataSet, false, true, true);
        } catch (...) {
        }
        throw;
    }
}

// --- the screen

TfrmInventorySelection::TfrmInventorySelection(const QString &ItemCode, const QString &Unit, db::DataSet *DataSet,
                                               int Mode, const QVariantMap &Kept)
    : QWidget(nullptr, Qt::Window), m_itemCode(ItemCode), m_unit(Unit), m_dataSet(DataSet), m_mode(Mode),
      m_kept(Kept)
{
    setObjectName(QStringLiteral("frmInventorySelection"));
    // Closing destroys the window together with its query, memory table and timer, which are its
    // children. The caller's dataset is not one of them and has to outlive the window.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 420);

    qryInventory_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryInventory_->setObjectName(QStringLiteral("qryInventory_"));
    qryInventory_->setTransaction(core::companyReadTransaction());
    // Stock of the same item held in another unit is not listed. Within a location the latest
    // expiry date comes first.
    qryInventory_->setSelectSql(QStringLiteral(
        "select * from INVENTORY where ITEMCODE=:ITEMCODE and INVENTORYUNIT=:INVENTORYUNIT "
        "order by WAREHOUSECODE, LOCATIONCODE, EXPIRYDATE desc, BATCHNO, REVISIONNO, ITEMSIZE, ITEMCOLOUR, SERIALNO"));
    tblSelection_ = new SelectionTable(this);
    tblSelection_->setObjectName(QStringLiteral("tblSelection_"));

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Item Code"), this));
    edtItemCode = new QLineEdit(ItemCode, this);
    edtItemCode->setObjectName(QStringLiteral("edtItemCode"));
    edtItemCode->setReadOnly(true);
    edtItemDescription = new QLineEdit(this);
    edtItemDescription->setObjectName(QStringLiteral("edtItemDescription"));
    edtItemDescription->setReadOnly(true);
    top->addWidget(edtItemCode);
    top->addWidget(edtItemDescription, 1);
    layout->addLayout(top);

    cxGrid1 = new ui::TGrid(QStringLiteral("cxGrid1"), this);
    DBEntryView = cxGrid1->addTableView(QStringLiteral("DBEntryView"));
    // With sorting and filtering off, the rows keep the query's order and none can be filtered out
    // of sight while it holds a quantity.
    DBEntryView->columnSorting = false;
    DBEntryView->columnFiltering = false;
    DBEntryView->gridMode = false;
    layout->addWidget(cxGrid1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("OK"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnClose);
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    MasterActions = new ui::TActionList(this, QStringLiteral("MasterActions"));
    // Save and Cancel act on the row being typed in the memory table. The caller's dataset is left
    // alone until OK is pressed.
    acSave = MasterActions->add(QStringLiteral("acSave"), QStringLiteral("Master"), QStringLiteral("Save"));
    acCancel = MasterActions->add(QStringLiteral("acCancel"), QStringLiteral("Master"), QStringLiteral("Cancel"));
    acSave->setHandler([this] { core::RunHandler([this] { common::PostDataSetWithRetry(*tblSelection_); }); });
    acCancel->setHandler(
        [this] { core::RunHandler([this] { common::CancelDataSetWithConfirm(*tblSelection_); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] { acSave->execute(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { acCancel->execute(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    // Starting to type and posting both change the table's state, so this one connection keeps the
    // actions and the buttons in step with it.
    connect(tblSelection_, &db::DataSet::stateChanged, this, [this] { updateActions(); });

    FocusTimer = new QTimer(this);
    FocusTimer->setObjectName(QStringLiteral("FocusTimer"));
    FocusTimer->setSingleShot(true);
    FocusTimer->setInterval(300);
    // Opens the editor on the first row's quantity shortly after the window shows, so the user can
    // type at once. The model's column is looked up from the view's column list, so it holds
    // wherever the quantity column stands. With no stock there is no cell to open.
    connect(FocusTimer, &QTimer::timeout, this, [this] {
        if (tblSelection_->isEmpty())
            return;
        ui::TGridColumn *qty = DBEntryView->columnByFieldName(kIssueQty);
        DBEntryView->setFocus();
        DBEntryView->setFocusedRow(0);
        const QModelIndex at = DBEntryView->model()->index(0, int(DBEntryView->columns().indexOf(qty)));
        DBEntryView->setCurrentIndex(at);
        DBEntryView->edit(at);
    });
    common::RestoreFormSizeFromRegistry(this, kStoreName);
    // No state change has been signalled yet, so the starting state of the buttons is set by hand.
    updateActions();
}

TfrmInventorySelection::~TfrmInventorySelection() = default;

void TfrmInventorySelection::updateActions()
{
    const bool editing = tblSelection_->isEditing();
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    btnSave->setEnabled(editing);
    btnCancel->setEnabled(editing);
}

void TfrmInventorySelection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A later show event, such as after restoring a minimised window, must not load again: the
    // quantities would start at 0 and what was typed would be lost.
    if (m_shown)
        return;
    m_shown = true;
    core::RunHandler([this] { FormShow(); });
}

void TfrmInventorySelection::FormShow()
{
    edtItemDescription->setText(core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"),
                                                         QStringLiteral("ITEMDESCRIPTION"), m_itemCode,
                                                         QStringLiteral("ITEMCODE")));
    qryInventory_->setParam(QStringLiteral("ITEMCODE"), m_itemCode);
    qryInventory_->setParam(QStringLiteral("INVENTORYUNIT"), m_unit);
    qryInventory_->open();
    // The copy below goes by the record count, so the whole result is fetched first and no stock
    // record is left out.
    qryInventory_->fetchAll();

    // The memory table repeats the query's columns in the same order and has the quantity last.
    // The copy loop relies on this when it adds the zero after the copied values.
    tblSelection_->clearFieldDefs();
    for (const db::FieldDef &def : qryInventory_->fieldDefs())
        tblSelection_->addField(def.name, def.type, def.size, def.scale);
    tblSelection_->addField(kIssueQty, db::FieldType::Numeric, 18, 4);
    tblSelection_->open();
    const int columns = qryInventory_->fieldCount();
    QVector<QVariantList> rows;
    rows.reserve(qryInventory_->recordCount());
    // A zero counts in no mode, so a row the user leaves alone produces no line.
    const QVariant zero = QVariant::fromValue(db::Decimal(0));
    for (int r = 0; r < qryInventory_->recordCount(); ++r) {
        QVariantList values;
        values.reserve(columns + 1);
        for (int c = 0; c < columns; ++c)
            values << qryInventory_->valueAt(r, c);
        values << zero;
        rows << values;
    }
    // The cast holds because the constructor creates this table as a SelectionTable.
    static_cast<SelectionTable *>(tblSelection_)->takeRows(rows);

    DBEntryView->setDataSet(tblSelection_);
    struct Column {
        const char *field, *caption;
        int width;
    };
    static const Column columnsShown[] = {
        {"ISSUEQTY", "Issue Qty", 80},   {"INVENTORYQTY", "Onhand Qty", 90}, {"INVENTORYUNIT", "Unit", 60},
        {"WAREHOUSECODE", "Warehouse", 90}, {"LOCATIONCODE", "Location", 90}, {"SERIALNO", "Serial No", 100},
        {"EXPIRYDATE", "Expiry Date", 90}, {"BATCHNO", "Batch No", 90},    {"REVISIONNO", "Revision No", 80},
        {"ITEMGRADE", "Grade", 70},        {"ITEMCOLOUR", "Colour", 70},    {"ITEMSIZE", "Size", 70}};
    for (const Column &c : columnsShown) {
        ui::TGridColumn *column =
            DBEntryView->addColumn(QLatin1String(c.field), QString::fromLatin1(c.caption), c.width);
        // Only the quantity to issue is typed; the rest is the stock as read.
        column->readOnly = column->fieldName() != kIssueQty;
        if (column->fieldName() == QLatin1String("INVENTORYQTY"))
            column->setFooterKind(ui::SummaryKind::Sum);
    }
    // The tracking columns of the kinds the item is tracked by.
    static const struct {
        const char *field;
        int kind;
    } tracking[] = {{"SERIALNO", 0}, {"EXPIRYDATE", 1}, {"REVISIONNO", 2}, {"BATCHNO", 3},
                    {"ITEMCOLOUR", 4}, {"ITEMGRADE", 5}, {"ITEMSIZE", 6}};
    // The kind numbers do not follow the order of inventoryTrackingFields: BATCHNO is kind 3 here
    // but stands at index 2 there. Columns the item is not tracked by are hidden and not removed,
    // so looking them up by name still works in the width step below.
    for (const auto &t : tracking)
        DBEntryView->columnByFieldName(QLatin1String(t.field))
            ->setVisible(items::IsItemTrackedBy(m_itemCode, t.kind));
    if (!tblSelection_->isEmpty()) {
        // A visible serial or batch column is sized to its caption or its longest text, whichever
        // is wider, plus 16 pixels: a widest text of 134 gives a width of 150.
        for (const char *fit : {"SERIALNO", "BATCHNO"}) {
            ui::TGridColumn *column = DBEntryView->columnByFieldName(QLatin1String(fit));
            if (column->isVisible()) {
                const QFontMetrics metrics(DBEntryView->font());
                int widest = metrics.horizontalAdvance(column->caption());
                for (int r = 0; r < tblSelection_->recordCount(); ++r)
                    widest = qMax(widest, metrics.horizontalAdvance(
                                              tblSelection_->valueAt(r, QLatin1String(fit)).toString()));
                column->setWidth(widest + 16);
            }
        }
    }
    FocusTimer->start();
}

void TfrmInventorySelection::btnCloseClick()
{
    QList<InventoryIssue> issues;
    try {
        // The row still in edit is posted first, so that its typed quantity is the one collected
        // below.
        if (tblSelection_->isEditing())
            common::PostDataSetWithRetry(*tblSelection_);
        tblSelection_->disableControls();
        // Rows with a zero quantity go into the list too. writeIssues drops them, since what
        // counts depends on the mode.
        for (int r = 0; r < tblSelection_->recordCount(); ++r)
            issues << InventoryIssue{tblSelection_->valueAt(r, QStringLiteral("SYSUNIQUEID")).toLongLong(),
                                     decimalValue(tblSelection_->valueAt(r, kIssueQty))};
        tblSelection_->enableControls();
        // Opened without a dataset, the window only shows stock, and OK just closes it.
        if (m_dataSet)
            WriteInventoryIssues(*m_dataSet, m_mode, m_itemCode, m_kept, issues);
    } catch (const db::Abort &) {
        // An abort is caught ahead of the general handler, so it shows no message from here. In
        // both handlers a caller's line still in edit goes through the cancel with confirmation.
        if (m_dataSet && m_dataSet->isEditing())
            common::CancelDataSetWithConfirm(*m_dataSet);
    } catch (const std::exception &e) {
        core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Error, ui::BtnOK);
        if (m_dataSet && m_dataSet->isEditing())
            common::CancelDataSetWithConfirm(*m_dataSet);
    }
    close();
}

void TfrmInventorySelection::closeEvent(QCloseEvent *event)
{
    // Stops a timer that is still waiting, so it cannot open an editor in a closing window. The
    // title bar's close button leads here as well, without writing to the caller's dataset.
    FocusTimer->stop();
    common::SaveFormSizeToRegistry(this, kStoreName);
    QWidget::closeEvent(event);
}

TfrmInventorySelection *inventorySelectionScreen()
{
    return instance().data();
}

// The window is not modal: this returns once it is shown, and the lines are written when OK is
// pressed. Until then the caller's dataset has to stay on the same line, because the first
// quantity goes to whichever line is current at that moment.
void SelectInventory(const QString &ItemCode, const QString &Unit, db::DataSet *DataSet, int Mode)
{
    // While a window is open, the new item, unit, dataset and mode are ignored.
    if (common::BringFormToFront(instance().data()))
        return;
    const QVariantMap kept = DataSet ? readKeptValues(Mode, *DataSet) : QVariantMap();
    // Worked out before the window is built, so a mode out of range throws with nothing created.
    // Without a dataset the number is blank, and an order mode's title reads "Inventory Selection
    // (Order No:)".
    const QString caption = inventorySelectionCaption(Mode, kept);
    instance() = new TfrmInventorySelection(ItemCode, Unit, DataSet, Mode, kept);
    common::PrepareScreen(instance().data(), -1, QString());
    if (!caption.isEmpty())
        instance()->setWindowTitle(caption);
    common::PlaceNewScreen(instance().data());
    instance()->show();
}

} // namespace documents
