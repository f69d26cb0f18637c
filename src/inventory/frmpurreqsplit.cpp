/*
 * Lets the user divide one requirement into rows held in a memory table, tblSplit_, whose first
 * row copies the requirement. Adding, saving, cancelling and deleting work on that table alone;
 * AcceptSplit then passes all rows with m_requirementId to SplitRequirement in one call. The
 * buttons follow the table's state through updateButtons. SplitPurchaseRequirement is the way in
 * and uses g_splitOpen to keep a second dialog from opening.
 */
#include "inventory/frmpurreqsplit.h"

#include "common/gridlayouts.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace inventory {

namespace {

// The window's size and state, per user.
const QString kPurReqSplitStore = QStringLiteral("\\Software\\Tarvane\\PurchaseRequirementsSplit");

// Set at the end of the dialog's constructor and cleared in its destructor, so it holds for
// exactly as long as a finished dialog exists.
bool g_splitOpen = false;

// A read-only edit rather than a label; the parent owns it, and a null value shows as blank.
QLineEdit *shownValue(QWidget *Parent, const QVariant &Value)
{
    auto *e = new QLineEdit(Value.toString(), Parent);
    e->setReadOnly(true);
    return e;
}

} // namespace

// Reads the requirement's current row only while constructing and keeps no reference to the
// dataset, just its id and copied values.
TfrmPurReqSplit::TfrmPurReqSplit(db::DataSet &Requirement, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPurReqSplit"));
    setWindowTitle(QStringLiteral("Purchase Requirements Split"));
    // The id passes through a double, which holds whole numbers exactly up to 2^53.
    m_requirementId = qint64(Requirement.fieldByName(QStringLiteral("REQSYSUNIQUEID")).value().toDouble());
    auto *layout = new QVBoxLayout(this);
    auto *panel = new QFormLayout;
    const auto show = [&](const QString &Caption, const char *Field) {
        panel->addRow(Caption, shownValue(this, Requirement.fieldByName(QLatin1String(Field)).value()));
    };
    show(QStringLiteral("Code"), "DEMANDCODE");
    show(QStringLiteral("Description"), "DEMANDCODEDESCRIPTION");
    show(QStringLiteral("Unit"), "SUPPLYUNIT");
    show(QStringLiteral("Required Date"), "REQUIREDDATE");
    show(QStringLiteral("Suggested Required Qty"), "DEMANDQTY");
    layout->addLayout(panel);

    tblSplit_ = new db::MemTable(this);
    tblSplit_->setObjectName(QStringLiteral("tblSplit_"));
    tblSplit_->addField(QStringLiteral("SUPPLYNAME"), db::FieldType::VarChar, 50);
    tblSplit_->addField(QStringLiteral("SUPPLYQTY"), db::FieldType::Double);
    tblSplit_->addField(QStringLiteral("SUPPLYFIXEDPRICE"), db::FieldType::Boolean);
    tblSplit_->addField(QStringLiteral("SUPPLYUNITPRICE"), db::FieldType::Double);
    tblSplit_->open();
    // The first row is the requirement as it stands.
    tblSplit_->append();
    // Both datasets use the same field names, so the values are copied by name; a field added to
    // the split has to exist in the requirement list too.
    for (const char *f : {"SUPPLYNAME", "SUPPLYQTY", "SUPPLYFIXEDPRICE", "SUPPLYUNITPRICE"})
        tblSplit_->fieldByName(QLatin1String(f)).setValue(Requirement.fieldByName(QLatin1String(f)).value());
    tblSplit_->post();

    gridSplit = new ui::TGrid(QStringLiteral("cxGridSplit"), this);
    DBViewSplit = gridSplit->addTableView(QStringLiteral("DBViewSplit"));
    DBViewSplit->setDataSet(tblSplit_);
    DBViewSplit->addColumn(QStringLiteral("SUPPLYNAME"), QStringLiteral("Supplier"), 160, 1001);
    // The footer adds up the rows: a requirement of 100 split into 60 and 40 shows 100, to compare
    // with the suggested quantity above.
    DBViewSplit->addColumn(QStringLiteral("SUPPLYQTY"), QStringLiteral("Qty"), 80)->setFooterKind(ui::SummaryKind::Sum);
    DBViewSplit->addColumn(QStringLiteral("SUPPLYFIXEDPRICE"), QStringLiteral("Fixed Price"), 70)->properties.kind =
        ui::EditorKind::CheckBox;
    DBViewSplit->addColumn(QStringLiteral("SUPPLYUNITPRICE"), QStringLiteral("Fixed Buy Price"), 90);
    layout->addWidget(gridSplit, 1);

    auto *buttons = new QHBoxLayout;
    const auto button = [&](const char *Name, const QString &Caption) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QLatin1String(Name));
        // In a QDialog push buttons are auto-default, and Enter pressed while editing a row could
        // click one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnAdd = button("btnAdd", QStringLiteral("Add"));
    btnSave = button("btnSave", QStringLiteral("Save"));
    btnCancel = button("btnCancel", QStringLiteral("Cancel"));
    btnDelete = button("btnDelete", QStringLiteral("Delete"));
    buttons->addStretch(1);
    btnAccept = button("btnAccept", QStringLiteral("Accept Requirements Split"));
    btnClose = button("btnClose", QStringLiteral("Close"));
    layout->addLayout(buttons);
    connect(btnAdd, &QPushButton::clicked, this, [this] { core::RunHandler([this] { AddRow(); }); });
    connect(btnSave, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            if (tblSplit_->isEditing())
                tblSplit_->post();
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        if (tblSplit_->isEditing())
            tblSplit_->cancel();
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        if (!tblSplit_->isEmpty()
            && core::ShowMessageDialog(QStringLiteral("Are you sure you wish to delete this Record?"),
                                       core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
                   == ui::mrYes)
            tblSplit_->deleteRecord();
        // Deleting may leave the table in the same state, so no stateChanged would come; the last
        // row's removal has to disable Delete and Accept here.
        updateButtons();
    });
    connect(btnAccept, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            // The dialog closes only after the split went through; when AcceptSplit gives false or
            // throws, accept is not reached and the rows stay for correction.
            if (AcceptSplit())
                accept();
        });
    });
    // reject is virtual, so this reaches the override below with its question about pending
    // changes.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto *ins = new QShortcut(QKeySequence(Qt::Key_Insert), this);
    connect(ins, &QShortcut::activated, btnAdd, &QPushButton::click);
    connect(tblSplit_, &db::DataSet::stateChanged, this, [this](db::DataSetState) { updateButtons(); });
    // The first row was posted before the signal was connected, so the starting state is set by
    // hand.
    updateButtons();
    resize(520, 360);
    // Comes after resize, so that a stored size wins over the default one.
    common::RestoreFormSizeFromRegistry(this, kPurReqSplitStore);
    g_splitOpen = true;
}

TfrmPurReqSplit::~TfrmPurReqSplit()
{
    // Saving may throw, and an exception must not leave a destructor; the flag below is cleared in
    // either case.
    core::RunHandler([this] { common::SaveFormSizeToRegistry(this, kPurReqSplitStore); });
    g_splitOpen = false;
}

// A row still being edited is posted first so that its values are kept. The new row gets only the
// price defaults; supplier and quantity stay empty, and it remains in edit until saved, cancelled
// or posted by a later step.
void TfrmPurReqSplit::AddRow()
{
    if (tblSplit_->isEditing())
        tblSplit_->post();
    tblSplit_->append();
    tblSplit_->fieldByName(QStringLiteral("SUPPLYFIXEDPRICE")).setValue(false);
    tblSplit_->fieldByName(QStringLiteral("SUPPLYUNITPRICE")).setValue(0.0);
}

// Posts a row still in edit so that it counts, then reads the table by row number without moving
// the current record.
bool TfrmPurReqSplit::AcceptSplit()
{
    if (tblSplit_->isEditing())
        tblSplit_->post();
    QList<RequirementSplitRow> rows;
    for (int row = 0; row < tblSplit_->recordCount(); ++row) {
        RequirementSplitRow r;
        r.supplier = tblSplit_->valueAt(row, QStringLiteral("SUPPLYNAME")).toString();
        r.qty = tblSplit_->valueAt(row, QStringLiteral("SUPPLYQTY")).toDouble();
        r.fixedPrice = tblSplit_->valueAt(row, QStringLiteral("SUPPLYFIXEDPRICE")).toBool();
        r.unitPrice = tblSplit_->valueAt(row, QStringLiteral("SUPPLYUNITPRICE")).toDouble();
        rows << r;
    }
    // With no rows there is nothing to put in the requirement's place, so it is left as it is.
    if (rows.isEmpty())
        return false;
    SplitRequirement(m_requirementId, rows);
    return true;
}

// Close, Esc and the window's own close button all arrive here through QDialog; an accepted split
// does not. The question comes only while a row is in edit.
void TfrmPurReqSplit::reject()
{
    if (tblSplit_->isEditing()) {
        if (core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"),
                                    core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
            == ui::mrYes)
            core::RunHandler([this] { tblSplit_->post(); });
        else
            tblSplit_->cancel();
    }
    QDialog::reject();
}

void TfrmPurReqSplit::updateButtons()
{
    const bool editing = tblSplit_->isEditing();
    btnSave->setEnabled(editing);
    btnCancel->setEnabled(editing);
    btnDelete->setEnabled(!editing && !tblSplit_->isEmpty());
    // Stays enabled during an edit, unlike Delete, because AcceptSplit posts the open row itself.
    btnAccept->setEnabled(!tblSplit_->isEmpty());
}

bool SplitPurchaseRequirement(db::DataSet &List)
{
    // An inactive or empty list has no current row to split.
    if (g_splitOpen || !List.isActive() || List.isEmpty())
        return false;
    TfrmPurReqSplit dialog(List, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace inventory
