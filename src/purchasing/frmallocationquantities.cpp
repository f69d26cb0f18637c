/*
 * Runs a modal dialog over the allocation rows already stored for one purchasing line and lets it
 * close only on a matching total. The mode number picks a table and its column names, which then
 * drive the select, the grid columns and the sum. The constructor builds the widgets and a dataset
 * that is still closed; the first show opens it and binds the grid. Closing goes through done(),
 * which posts the pending edit and then compares the total. Rows are posted before that comparison
 * and nothing here undoes them, so the returned flag tells how the dialog was closed, not whether
 * rows were changed.
 */
#include "purchasing/frmallocationquantities.h"

#include "purchasing/allocations.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/listgrid.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace purchasing {

namespace {

// A QPointer turns null by itself when the dialog is destroyed, so frmAllocationQuantities()
// returns null rather than a dangling pointer once the dialog is gone.
QPointer<TfrmAllocationQuantities> quantitiesInstance;

// Key under which the form size is both restored and saved; the two calls must use the same text
// or the size is not found again.
const QString kQuantitiesStore = QStringLiteral("AllocationQuantities");

// The rows of the dialog, telling it when a post fails.
class QuantitiesDataSet : public db::SqlDataSet {
public:
    using db::SqlDataSet::SqlDataSet;
    // Empty until the dialog sets it, hence the test before the call.
    std::function<void()> postFailed;

protected:
    // Catches every kind of exception only to signal the dialog, then rethrows the same one, so
    // the caller of post still sees the failure and its type.
    void doPost(Record &record, bool inserting) override
    {
        try {
            db::SqlDataSet::doPost(record, inserting);
        } catch (...) {
            if (postFailed)
                postFailed();
            throw;
        }
    }
};

} // namespace

const AllocationQuantitiesMode &AllocationQuantitiesModeOf(int Mode)
{
    // The position in the array is the mode number, so entries must not be reordered. The array is
    // static, which keeps the returned reference valid after the call. Mode 1, for example, sums
    // ALLOCATIONQTY of PURCHASEINVOICEALLOCATIONS, while mode 0 sums RECEIPTQTY.
    static const AllocationQuantitiesMode modes[] = {
        {QStringLiteral("PURCHASERECEIPTALLOCATIONS"), QStringLiteral("RECEIPTQTY"), QStringLiteral("RECEIPTWAREHOUSE"),
         QStringLiteral("RECEIPTLOCATION"), true},
        {QStringLiteral("PURCHASEINVOICEALLOCATIONS"), QStringLiteral("ALLOCATIONQTY"),
         QStringLiteral("INVOICEWAREHOUSE"), QStringLiteral("INVOICELOCATION"), false},
        {QStringLiteral("PURCHASEALLOCATIONS"), QStringLiteral("ALLOCATIONQTY"), QString(), QString(), false},
        {QStringLiteral("PURCHASESHIPMENTLALLOC"), QStringLiteral("RECEIPTQTY"), QStringLiteral("RECEIPTWAREHOUSE"),
         QStringLiteral("RECEIPTLOCATION"), false}};
    // Must come before the indexing: -1 or 4 would read outside the four entries.
    if (Mode < 0 || Mode > 3)
        throw db::UsageError(QStringLiteral("no allocation quantities mode %1").arg(Mode));
    return modes[Mode];
}

TfrmAllocationQuantities::TfrmAllocationQuantities(const QString &LineCode, const QString &LineDescription, int Mode,
                                                   double LineQty, qint64 LineSysUniqueId, QWidget *parent)
    : QDialog(parent), m_lineCode(LineCode), m_mode(Mode), m_lineQty(LineQty), m_lineId(LineSysUniqueId)
{
    // Called only for its range check: a bad mode throws here, before any widget is built or any
    // query is set up.
    AllocationQuantitiesModeOf(Mode);
    setObjectName(QStringLiteral("frmAllocationQuantities"));
    setWindowTitle(QStringLiteral("Allocation Quantities"));
    setModal(true);
    resize(820, 360);
    auto *layout = new QVBoxLayout(this);
    grpLineInformation = new QGroupBox(QStringLiteral("Line Information"), this);
    grpLineInformation->setObjectName(QStringLiteral("grpLineInformation"));
    auto *info = new QFormLayout(grpLineInformation);
    const auto infoEdit = [this, info](const char *Name, const char *Caption, const QString &Text) {
        auto *e = new QLineEdit(Text, grpLineInformation);
        e->setObjectName(QLatin1String(Name));
        info->addRow(QLatin1String(Caption), e);
        return e;
    };
    edtLineCode = infoEdit("edtLineCode", "Line Code", LineCode);
    edtDescription = infoEdit("edtDescription", "Description", LineDescription);
    // Up to 15 significant digits without trailing zeros: 2.50 shows as 2.5, and 0.1 shows as 0.1
    // rather than its longer binary expansion.
    edtLineQty = infoEdit("edtLineQty", "Line Qty", QString::number(LineQty, 'g', 15));
    // Disabling the group disables the three edits inside it, so the line's own values can be read
    // but not typed over.
    grpLineInformation->setEnabled(false);
    layout->addWidget(grpLineInformation);

    cxGrid1 = new ui::TGrid(QStringLiteral("cxGrid1"), this);
    DBView = cxGrid1->addTableView(QStringLiteral("DBView"));
    DBView->gridMode = false;
    DBView->columnFiltering = false;
    layout->addWidget(cxGrid1, 1);

    lblPostError = new QLabel(QStringLiteral("a posting error has occured please press (ESC) key to cancel the current edit"),
                              this);
    lblPostError->setObjectName(QStringLiteral("lblPostError"));
    lblPostError->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblPostError->setVisible(false);
    layout->addWidget(lblPostError);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnCreate = new QPushButton(QStringLiteral("Ok"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    buttons->addWidget(btnCreate);
    layout->addLayout(buttons);
    connect(btnCreate, &QPushButton::clicked, this, [this] { btnCreateClick(); });

    // Kept in a local of the derived type because postFailed is not reachable through the
    // db::SqlDataSet pointer of the member.
    auto *rows = new QuantitiesDataSet(&core::companyDatabase(), this);
    rows->postFailed = [this] { lblPostError->setVisible(true); };
    qryLineAllocations_ = rows;
    qryLineAllocations_->setObjectName(QStringLiteral("qryLineAllocations_"));
    qryLineAllocations_->setTransaction(core::companyReadTransaction());
    qryLineAllocations_->setUpdateTransaction(core::companyWriteTransaction());
    // The label goes once the row leaves edit, whether by a successful post or a cancel. A refused
    // row that stays in edit keeps it visible.
    connect(qryLineAllocations_, &db::DataSet::stateChanged, this, [this](db::DataSetState State) {
        if (State != db::DataSetState::Edit && State != db::DataSetState::Insert)
            lblPostError->setVisible(false);
    });
    // Neither rows added nor rows taken away: the split is of the rows
    // there are.
    qryLineAllocations_->beforeInsert = [](db::DataSet &) { throw db::Abort(); };
    qryLineAllocations_->beforeDelete = [](db::DataSet &) { throw db::Abort(); };
    common::RestoreFormSizeFromRegistry(this, kQuantitiesStore);
}

void TfrmAllocationQuantities::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can receive more than one show event. Running FormShow again would add a second set
    // of columns to the grid and reopen the query, dropping the current position.
    if (m_shown)
        return;
    m_shown = true;
    core::RunHandler([this] { FormShow(); });
}

void TfrmAllocationQuantities::FormShow()
{
    const AllocationQuantitiesMode &mode = AllocationQuantitiesModeOf(m_mode);
    qryLineAllocations_->close();
    // The table is the mode's own, never a caller's text.
    qryLineAllocations_->setSelectSql(
        QStringLiteral("select * from %1 where HEADERSYSUNIQUEID = :HEADERSYSUNIQUEID order by SYSUNIQUEID")
            .arg(mode.table));
    qryLineAllocations_->setUpdateTable(mode.table);
    qryLineAllocations_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryLineAllocations_->setParam(QStringLiteral("HEADERSYSUNIQUEID"), m_lineId);
    qryLineAllocations_->open();
    // Loads all rows of the line at once, so the grid shows the complete split that has to add up.
    qryLineAllocations_->fetchAll();

    DBView->setDataSet(qryLineAllocations_);
    struct Column {
        QString field;
        const char *caption;
        int width;
        int lookup;
    };
    // Three of the field names come from the mode and may be blank. Mode 2 has neither warehouse
    // nor location, so it gets 9 of these 11 columns. A lookup of 0 means the column has no lookup
    // button.
    const QList<Column> columns{{QStringLiteral("ALLOCATIONTYPE"), "Allocation Type", 110, 0},
                                {QStringLiteral("ALLOCATIONREFERENCE"), "Allocation Reference", 130, 0},
                                {mode.quantityField, "Qty", 80, 0},
                                {mode.warehouseField, "Warehouse", 90, 1059},
                                {mode.locationField, "Location", 90, 1003},
                                {QStringLiteral("SERIALNO"), "Serial No", 100, 0},
                                {QStringLiteral("EXPIRYDATE"), "Expiry Date", 90, 0},
                                {QStringLiteral("BATCHNO"), "Batch No", 90, 1011},
                                {QStringLiteral("ITEMGRADE"), "Grade", 70, 1013},
                                {QStringLiteral("ITEMCOLOUR"), "Colour", 70, 1012},
                                {QStringLiteral("ITEMSIZE"), "Size", 70, 1014}};
    for (const Column &c : columns) {
        if (c.field.isEmpty())
            continue;
        ui::TGridColumn *column = DBView->addColumn(c.field, QLatin1String(c.caption), c.width, c.lookup);
        if (c.lookup)
            column->properties.kind = ui::EditorKind::ButtonLookup;
        if (c.field == QLatin1String("ALLOCATIONTYPE") && mode.kindCombo) {
            column->properties.kind = ui::EditorKind::Combo;
            // The receipt grids' list of kinds, in its order.
            column->properties.items = POLineAllocationTypeItems();
            column->properties.dropDownListOnly = true;
        }
        // The kind and reference say which row is which; they are not
        // changed here.
        column->readOnly = c.field == QLatin1String("ALLOCATIONTYPE") || c.field == QLatin1String("ALLOCATIONREFERENCE");
    }
    common::SetListGrid(DBView, false);
    // Tracking columns are added in every mode and then hidden unless the item of this line code
    // is tracked for that field. A column the grid does not have is passed over.
    for (const char *tracking : {"SERIALNO", "EXPIRYDATE", "BATCHNO", "ITEMGRADE", "ITEMCOLOUR", "ITEMSIZE"})
        if (ui::TGridColumn *c = DBView->columnByFieldName(QLatin1String(tracking)))
            c->setVisible(items::ItemTrackedForField(QLatin1String(tracking), m_lineCode));
    DBView->setFocus();
}

void TfrmAllocationQuantities::btnCreateClick()
{
    // Set before accept(), because accept() runs done() straight away and done() clears the flag
    // again when the close is refused.
    m_confirmed = true;
    accept();
}

bool TfrmAllocationQuantities::FormCloseQuery()
{
    const QString field = AllocationQuantitiesModeOf(m_mode).quantityField;
    // A refused post keeps the dialog open with the red label under the
    // grid, which tells the user to press Escape; no message box on top.
    try {
        // The pending edit is posted first so that the sum below includes the quantity just typed.
        if (qryLineAllocations_->isEditing())
            common::PostDataSetWithRetry(*qryLineAllocations_);
    } catch (const db::DbError &) {
        lblPostError->setVisible(true);
        return false;
    } catch (const db::Abort &) {
        lblPostError->setVisible(true);
        return false;
    }
    // Covers a post that returned without an exception but left the row in edit: its value is not
    // stored yet, so the dialog stays open.
    if (qryLineAllocations_->isEditing())
        return false;
    // Without rows, or with the dataset not open, the sum stays 0 and only a line quantity of 0
    // lets the dialog close.
    double sum = 0;
    if (qryLineAllocations_->isActive()) {
        qryLineAllocations_->fetchAll();
        for (int r = 0; r < qryLineAllocations_->recordCount(); ++r)
            sum += db::variantDouble(qryLineAllocations_->valueAt(r, field));
    }
    // Quantities are doubles, so they are compared with a tolerance: rows of 3.3, 3.3 and 3.4
    // match a line of 10 despite rounding, while 3.3, 3.3 and 3.3 differ by 0.1 and are refused.
    // Too much is refused just like too little.
    if (std::fabs(sum - m_lineQty) >= 0.000001) {
        core::ShowMessageDialog(QStringLiteral("Total of allocation quantities must add up to the line qty"),
                                core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    return true;
}

void TfrmAllocationQuantities::done(int Result)
{
    // "Ok", the close box and Escape all end here.
    bool closes = false;
    // The result starts as false and is assigned only when the check returns, so a check that ends
    // in an exception does not count as permission to close.
    core::RunHandler([this, &closes] { closes = FormCloseQuery(); });
    if (!closes) {
        // Forgets a refused "Ok". Otherwise a user who then corrects the rows and leaves by Escape
        // or the close box would still be reported as having confirmed.
        m_confirmed = false;
        return;
    }
    // The grid has a dataset only after FormShow bound it; before that there is no column layout
    // worth saving. Layout and size are stored only on a close that goes through.
    if (DBView->dataSet())
        common::SaveGridLayout(this, cxGrid1, DBView, QString());
    common::SaveFormSizeToRegistry(this, kQuantitiesStore);
    QDialog::done(Result);
}

void TfrmAllocationQuantities::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Escape during an edit is taken here. With no edit open it falls through to
    // QDialog, which rejects and so reaches done(); leaving from within an edit therefore takes
    // two presses, and the total is still checked on the second.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && qryLineAllocations_->isActive()
        && qryLineAllocations_->isEditing()) {
        core::RunHandler([this] { qryLineAllocations_->cancel(); });
        lblPostError->setVisible(false);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

TfrmAllocationQuantities *frmAllocationQuantities()
{
    return quantitiesInstance.data();
}

bool EditAllocationQuantities(const QString &LineCode, const QString &CodeType, const QString &LineDescription,
                              int Mode, double LineQty, qint64 LineSysUniqueId)
{
    Q_UNUSED(CodeType);
    // Stays false unless the last callback runs and copies the flag out of the dialog, which is
    // what a caller gets when no dialog was opened.
    bool confirmed = false;
    common::RunModalScreen(
        quantitiesInstance,
        [&] { return new TfrmAllocationQuantities(LineCode, LineDescription, Mode, LineQty, LineSysUniqueId); },
        [&](TfrmAllocationQuantities &d) { confirmed = d.confirmed(); });
    return confirmed;
}

} // namespace purchasing
