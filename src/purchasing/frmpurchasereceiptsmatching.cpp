/*
 * Lists a supplier's receipts in a modal grid and returns the numbers of those the user ticks.
 * SelectReceiptsForMatching builds the dialog and runs it; the first show event makes FormShow
 * copy the candidates into an in-memory table, and OK or a double click gathers the ticked rows
 * into m_chosen before accepting. The flag m_listed separates filling from use: while it is false
 * rows may be appended, and once it is true inserts are refused and each tick is posted as it is
 * made.
 */
#include "purchasing/frmpurchasereceiptsmatching.h"

#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "purchasing/receiptmatching.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace purchasing {

TfrmPurchaseReceiptsMatching::TfrmPurchaseReceiptsMatching(const QString &Supplier, QWidget *parent)
    : QDialog(parent), m_supplier(Supplier)
{
    setObjectName(QStringLiteral("frmPurchaseReceiptsMatching"));
    setWindowTitle(QStringLiteral("Purchase Receipts"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Select Purchase Receipt for Matching"), this);
    label->setObjectName(QStringLiteral("lblSelect"));
    layout->addWidget(label);

    tblReceipts_ = new db::MemTable(this);
    tblReceipts_->setObjectName(QStringLiteral("tblReceipts_"));
    tblReceipts_->addField(QStringLiteral("Select"), db::FieldType::Boolean);
    tblReceipts_->addField(QStringLiteral("ReceiptNumber"), db::FieldType::Integer);
    tblReceipts_->addField(QStringLiteral("ReceiptDate"), db::FieldType::Timestamp);
    tblReceipts_->addField(QStringLiteral("PackingSlipNumber"), db::FieldType::VarChar, 20);
    tblReceipts_->addField(QStringLiteral("OrderNumber"), db::FieldType::VarChar, 15);
    tblReceipts_->addField(QStringLiteral("ReceiptReference"), db::FieldType::VarChar, 50);
    tblReceipts_->setSortFields({QStringLiteral("ReceiptNumber")});
    // The grid neither adds nor removes receipts; a tick is stored at once.
    tblReceipts_->beforeInsert = [this](db::DataSet &) {
        // The ban on inserts starts only after FormShow has run, because FormShow itself appends
        // the rows through this same table.
        if (m_listed)
            throw db::Abort();
    };
    tblReceipts_->beforeDelete = [](db::DataSet &) { throw db::Abort(); };
    connect(tblReceipts_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        // Without the m_listed test, setting Select on a freshly appended row would post it before
        // its receipt number, date and references were filled in.
        if (m_listed && Field == QLatin1String("Select") && tblReceipts_->isEditing())
            core::RunHandler([this] { tblReceipts_->post(); });
    });

    auto *grid = new ui::TGrid(QStringLiteral("cxGrid1"), this);
    DBView = grid->addTableView(QStringLiteral("DBView"));
    DBView->gridMode = false;
    DBView->columnFiltering = false;
    DBView->setDataSet(tblReceipts_);
    ui::TGridColumn *select = DBView->addColumn(QStringLiteral("Select"), QString(), 40);
    select->properties.kind = ui::EditorKind::CheckBox;
    const struct {
        const char *field, *caption;
        int width;
    } columns[] = {{"ReceiptNumber", "Receipt No", 90},
                   {"ReceiptDate", "Receipt Date", 110},
                   {"PackingSlipNumber", "Packing Slip No", 120},
                   {"OrderNumber", "Order No", 100},
                   {"ReceiptReference", "Reference", 220}};
    // These columns are read-only, which leaves Select as the one column the user can change.
    for (const auto &c : columns)
        DBView->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width)->readOnly = true;
    layout->addWidget(grid, 1);
    // A double click runs the same handler as OK, so it returns the rows already ticked; it does
    // not itself tick the row under the mouse.
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });

    auto *buttons = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("Select All Receipts"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnDeselectAll = new QPushButton(QStringLiteral("De-Select All Receipts"), this);
    btnDeselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnDeselectAll);
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { SelectAll(true); }); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { SelectAll(false); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    resize(720, 420);
}

void TfrmPurchaseReceiptsMatching::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once. The flag stops a second show from appending the same
    // receipts again.
    if (!m_listed)
        FormShow();
}

void TfrmPurchaseReceiptsMatching::FormShow()
{
    tblReceipts_->open();
    // The receipt's day, as the company's dates are shown.
    tblReceipts_->fieldByName(QStringLiteral("ReceiptDate")).displayFormat = core::run().RunFormatSettings.shortDateFormat;
    // The grid is detached during the fill so that it does not follow every append. Both ways out
    // of the loop must call enableControls again.
    tblReceipts_->disableControls();
    try {
        for (const MatchingCandidate &c : ListReceiptsForMatching(m_supplier)) {
            tblReceipts_->append();
            tblReceipts_->fieldByName(QStringLiteral("Select")).setValue(false);
            tblReceipts_->fieldByName(QStringLiteral("ReceiptNumber")).setValue(c.ReceiptNumber);
            tblReceipts_->fieldByName(QStringLiteral("ReceiptDate")).setValue(c.ReceiptDate);
            tblReceipts_->fieldByName(QStringLiteral("PackingSlipNumber")).setValue(c.PackingSlipNumber);
            tblReceipts_->fieldByName(QStringLiteral("OrderNumber")).setValue(c.OrderNumber);
            tblReceipts_->fieldByName(QStringLiteral("ReceiptReference")).setValue(c.ReceiptReference);
            tblReceipts_->post();
        }
    } catch (...) {
        tblReceipts_->enableControls();
        // A failed fill counts as listed too: the rows stored so far stay, a later show does not
        // add them twice, and the insert ban applies from here on.
        m_listed = true;
        throw;
    }
    tblReceipts_->first();
    tblReceipts_->enableControls();
    m_listed = true;
    DBView->setFocus();
}

void TfrmPurchaseReceiptsMatching::SelectAll(bool Selected)
{
    if (!tblReceipts_->isActive())
        return;
    // A row still in edit is posted before the loop below moves the cursor away from it.
    if (tblReceipts_->isEditing())
        tblReceipts_->post();
    // The current row is remembered so that the user's place survives the loop. A negative
    // position means there is no row to return to, and the final moveTo is then skipped.
    const int at = tblReceipts_->recNo();
    tblReceipts_->disableControls();
    for (int row = 0; row < tblReceipts_->recordCount(); ++row) {
        tblReceipts_->moveTo(row);
        tblReceipts_->edit();
        tblReceipts_->fieldByName(QStringLiteral("Select")).setValue(Selected);
        tblReceipts_->post();
    }
    if (at >= 0)
        tblReceipts_->moveTo(at);
    tblReceipts_->enableControls();
}

void TfrmPurchaseReceiptsMatching::btnOKClick()
{
    if (tblReceipts_->isActive() && tblReceipts_->isEditing())
        tblReceipts_->post();
    // The result is rebuilt from nothing on each call. With receipts 101, 102 and 105 listed and
    // 101 and 105 ticked, m_chosen becomes "101", "105", following the table's sort on
    // ReceiptNumber.
    m_chosen.clear();
    if (tblReceipts_->isActive()) {
        const int count = tblReceipts_->recordCount();
        for (int row = 0; row < count; ++row) {
            tblReceipts_->moveTo(row);
            if (tblReceipts_->fieldByName(QStringLiteral("Select")).value().toBool())
                m_chosen << QString::number(db::variantInt64(tblReceipts_->fieldByName(QStringLiteral("ReceiptNumber")).value()));
        }
    }
    accept();
}

bool SelectReceiptsForMatching(const QString &Supplier, QStringList &ReceiptNumbers)
{
    TfrmPurchaseReceiptsMatching dialog(Supplier, QApplication::activeWindow());
    common::PrepareScreen(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Numbers are appended, so anything the caller already had in the list stays in front. OK with
    // no box ticked still returns true and adds nothing.
    ReceiptNumbers << dialog.chosenReceipts();
    return true;
}

} // namespace purchasing
