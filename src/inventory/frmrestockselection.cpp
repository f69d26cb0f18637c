/*
 * Lets the user spread a re-stock line's quantity over the stock records of its item at the source
 * place. The constructor first has the line's picks created, then opens them in an editable grid
 * where only the transfer quantity can be changed. Each post passes the beforePost check, whether
 * it comes from Save or from the question asked on closing. ShowReStockSelection runs the dialog
 * and afterwards reads the line's total back through GetPickedTransferQty, so the result travels
 * through the stored picks and not through the dialog.
 */
#include "inventory/frmrestockselection.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/dberrorhandler.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "inventory/restockrules.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// Columns shown only when the item is tracked by that value. Each name must also be in the
// constructor's column table, because the column found for it is used without a null test.
const char *const kPickTracking[] = {"SERIALNO", "EXPIRYDATE", "BATCHNO", "REVISIONNO", "ITEMGRADE", "ITEMCOLOUR",
                                     "ITEMSIZE"};

} // namespace

TfrmReStockSelection::TfrmReStockSelection(const QString &ItemCode, const QString &Unit, const QString &Warehouse,
                                           const QVariant &LineId, const QString &Location, QWidget *parent)
    : QDialog(parent), m_item(ItemCode)
{
    setObjectName(QStringLiteral("frmReStockSelection"));
    setWindowTitle(QStringLiteral("Location Re-Stock Item Selection"));
    // The line's picks, made from the source place's stock the first time.
    CreateReStockPicks(LineId, ItemCode, Unit, Warehouse, Location);
    // Opened after CreateReStockPicks, so that picks made for a first opening are already there to
    // be selected. Rows are read in the company read transaction and written back in the write
    // transaction, matched on SYSUNIQUEID.
    qryPicks_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryPicks_->setObjectName(QStringLiteral("qryPicks_"));
    qryPicks_->setSelectSql(QStringLiteral(
        "select * from INVENTORYBATCHLPICK where HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID order by SYSUNIQUEID"));
    qryPicks_->setUpdateTable(QStringLiteral("INVENTORYBATCHLPICK"));
    qryPicks_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryPicks_->setTransaction(core::companyReadTransaction());
    qryPicks_->setUpdateTransaction(core::companyWriteTransaction());
    qryPicks_->setParam(QStringLiteral("HEADERSYSUNIQUEID"), LineId);
    qryPicks_->open();
    // Throwing here stops the post and leaves the row in edit. With 5 on hand, 5 passes and 5.5 is
    // refused. Zero skips the stock test: with -2 on hand, 0 would otherwise count as too much and
    // the user could not clear the pick.
    qryPicks_->beforePost = [](db::DataSet &Pick) {
        const double qty = Pick.fieldByName(QStringLiteral("TRANSFERQTY")).asDouble();
        if (qty < 0)
            throw core::RecordRefused(QStringLiteral("You may only enter a positive qty"));
        if (qty != 0 && qty > Pick.fieldByName(QStringLiteral("ONHANDQTY")).asDouble())
            throw core::RecordRefused(QStringLiteral("You do not have enough stock on hand to transfer this amount"));
    };

    auto *layout = new QVBoxLayout(this);
    gbPicks = new QGroupBox(QStringLiteral("Pick Inventory for: ") + ItemCode, this);
    gbPicks->setObjectName(QStringLiteral("gbPicks"));
    auto *inner = new QVBoxLayout(gbPicks);
    cxGridPicks = new ui::TGrid(QStringLiteral("cxGridPicks"), gbPicks);
    DBViewPicks = cxGridPicks->addTableView(QStringLiteral("DBViewPicks"));
    DBViewPicks->setDataSet(qryPicks_);
    const struct {
        const char *field, *caption;
        int width;
    } columns[] = {{"ITEMCODE", "Item Code", 110},   {"WAREHOUSECODE", "Warehouse", 90}, {"LOCATIONCODE", "Location", 90},
                   {"INVENTORYUNIT", "Unit", 60},    {"ONHANDQTY", "OnHand Qty", 90},    {"TRANSFERQTY", "Transfer Qty", 90},
                   {"SERIALNO", "Serial No", 100},   {"EXPIRYDATE", "Expiry Date", 90},  {"BATCHNO", "Batch No", 90},
                   {"REVISIONNO", "Revision No", 80}, {"ITEMGRADE", "Grade", 80},        {"ITEMCOLOUR", "Colour", 80},
                   {"ITEMSIZE", "Size", 80}};
    for (const auto &c : columns) {
        ui::TGridColumn *column = DBViewPicks->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        // qstrcmp gives 0 on a match, so every column but TRANSFERQTY becomes read-only.
        column->readOnly = qstrcmp(c.field, "TRANSFERQTY") != 0;
    }
    DBViewPicks->columnByFieldName(QStringLiteral("EXPIRYDATE"))->properties.kind = ui::EditorKind::Date;
    for (const char *field : kPickTracking)
        DBViewPicks->columnByFieldName(QLatin1String(field))->setVisible(items::ItemTrackedForField(QLatin1String(field),
                                                                                                    ItemCode));
    inner->addWidget(cxGridPicks);
    layout->addWidget(gbPicks, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *Name, const QString &Caption) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter typed while
        // entering quantities could then press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnSave = button("btnSave", QStringLiteral("Save"));
    btnCancel = button("btnCancel", QStringLiteral("Cancel"));
    buttons->addStretch(1);
    btnClose = button("btnClose", QStringLiteral("Close"));
    layout->addLayout(buttons);
    connect(btnSave, &QPushButton::clicked, this, [this] { core::RunHandler([this] { common::PostDataSetWithRetry(*qryPicks_); }); });
    connect(btnCancel, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { common::CancelDataSetWithConfirm(*qryPicks_); }); });
    // QDialog::reject is virtual, so this reaches the override below, as do Esc and the window's
    // close button; all of them ask about a pending edit.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(qryPicks_, &db::DataSet::stateChanged, this, [this](db::DataSetState) { updateButtons(); });
    // The dataset was opened before stateChanged was connected, so the buttons need this first
    // call.
    updateButtons();
    resize(760, 360);
    common::RestoreGridLayout(this, cxGridPicks, DBViewPicks, QString());
}

TfrmReStockSelection::~TfrmReStockSelection() = default;

// The one way out of the dialog. A row in edit is posted or cancelled first; with none, it closes
// without a question.
void TfrmReStockSelection::reject()
{
    if (qryPicks_->isEditing()) {
        if (core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"), core::MsgKind::Confirmation,
                                    ui::BtnYes | ui::BtnNo)
            == ui::mrYes) {
            // Set only after the post returns and the row has left edit, so a post that is
            // refused, or abandoned with the row still in edit, leaves it false.
            bool saved = false;
            core::RunHandler([this, &saved] {
                common::PostDataSetWithRetry(*qryPicks_);
                saved = !qryPicks_->isEditing();
            });
            // A refused pick keeps the dialog open with the pick in edit.
            if (!saved)
                return;
        } else {
            // Drops only the row in edit; quantities posted earlier are not touched.
            qryPicks_->cancel();
        }
    }
    core::RunHandler([this] { common::SaveGridLayout(this, cxGridPicks, DBViewPicks, QString()); });
    QDialog::reject();
}

void TfrmReStockSelection::updateButtons()
{
    const bool editing = qryPicks_->isEditing();
    btnSave->setEnabled(editing);
    btnCancel->setEnabled(editing);
}

// The result of exec() is ignored on purpose: the dialog has no accepting button, and the picks
// are kept between openings. Closing at once therefore answers the total already stored for the
// line, not zero.
double ShowReStockSelection(const QString &ItemCode, const QString &Unit, const QString &Warehouse,
                            const QVariant &LineId, const QString &Location)
{
    TfrmReStockSelection dialog(ItemCode, Unit, Warehouse, LineId, Location, QApplication::activeWindow());
    common::PrepareScreen(&dialog);
    dialog.exec();
    return GetPickedTransferQty(LineId);
}

} // namespace inventory
