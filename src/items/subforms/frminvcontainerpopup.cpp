/*
 * Shows an item's INVENTORYCONTAINERS rows in a modal window, with the container types of the
 * focused row, and has the database create the containers. ShowInvContainerPopup drives it: it
 * builds the form, runs the prefill procedure, and opens the query and the window only when the
 * prefill reports records. Create saves the pending type row and calls the creating procedure,
 * while Cancel closes with false. The answer travels through m_result and the caller's bool behind
 * m_target, which is detached before that bool goes out of scope.
 */
#include "items/subforms/frminvcontainerpopup.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace items {

namespace {

ui::ScreenDeclaration containerDeclaration()
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from INVENTORYCONTAINERS where ITEMCODE=:ITEMCODE");
    d.master.description = QStringLiteral("GoFirst");
    // The container types of the focused stock record.
    d.entry.selectSql = QStringLiteral(
        "select * from INVENTORYCONTTYPES where HEADERSYSUNIQUEID=:SYSUNIQUEID order by SYSUNIQUEID");
    // Only the type rows are given a table to write to; the stock records above them get none
    // here.
    d.entry.updateTable = QStringLiteral("INVENTORYCONTTYPES");
    d.entry.description = QStringLiteral("GoFirst");
    const std::initializer_list<std::pair<const char *, const char *>> columns{
        {"ITEMCODE", "Item Code"},           {"SITENAME", "Site"},
        {"WAREHOUSECODE", "Warehouse"},      {"LOCATIONCODE", "Location"},
        {"INVENTORYUNIT", "Unit"},           {"INVENTORYQTY", "Qty"},
        {"CONTAINERISEDQTY", "Containerised Qty"}, {"NONCONTAINERISEDQTY", "Non-Containerised Qty"},
        {"LASTCOST", "Last Cost"},           {"STANDARDCOST", "Standard Cost"},
        {"ITEMAVERAGECOST", "Average Cost"}, {"SERIALNO", "Serial No"},
        {"EXPIRYDATE", "Expiry Date"},       {"BATCHNO", "Batch No"},
        {"REVISIONNO", "Revision"},          {"ITEMGRADE", "Grade"},
        {"ITEMCOLOUR", "Colour"},            {"ITEMSIZE", "Size"}};
    for (const auto &[field, caption] : columns)
        d.listColumns << ui::ColumnDecl{QLatin1String(field), QLatin1String(caption), 90};
    d.entryHoldsRows = true;
    // The types are kept under the stock records, on the one page.
    d.entryPage = false;
    return d;
}

// Turns null by itself when the form is deleted, so ShowInvContainerPopup can test it at any time.
QPointer<TfrmInvContainerPopup> frmInvContainerPopup;

} // namespace

TfrmInvContainerPopup::TfrmInvContainerPopup()
    : TScreenForm(QStringLiteral("frmInvContainerPopup"), QStringLiteral("Container Creation"))
{
    declare(containerDeclaration(), common::companyScreenContext());
    // One page: the stock records above their container types.
    pcMaster->tabBar()->hide();
    auto *grid = new ui::TGrid(QStringLiteral("TypesGrid"), tsList);
    TypesView = grid->addTableView(QStringLiteral("TypesView"));
    ui::TGridColumn *type = TypesView->addColumn(QStringLiteral("PACKINGCONTAINERTYPE"), QStringLiteral("Container Type"), 140, 1258);
    type->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    TypesView->addColumn(QStringLiteral("PACKINGCONTAINERQTY"), QStringLiteral("Container Qty"), 100);
    TypesView->addColumn(QStringLiteral("INVENTORYQTY"), QStringLiteral("Inventory Qty"), 100);
    TypesView->addColumn(QStringLiteral("GROUPINGID"), QStringLiteral("Grouping ID"), 100);
    TypesView->setDataSet(qryMasterEntry_);
    tsList->layout()->addWidget(grid);

    auto *strip = new ui::TActionStrip(this, Qt::Horizontal);
    const QList<QPushButton *> record = strip->addRecordButtons(MasterActions);
    // The indexes rely on the order in which addRecordButtons returns its buttons: add, save,
    // cancel, delete.
    btnAdd = record[0];
    btnSave = record[1];
    btnCancel = record[2];
    btnDelete = record[3];
    btnRelated = new QPushButton(QStringLiteral("Related"), strip);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    btnRelated->setMenu(linksMenu());
    strip->addWidget(btnRelated);
    btnCreate = new QPushButton(QStringLiteral("Create"), strip);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    // Despite its name this button is captioned Cancel and ends the window with false; btnCancel
    // is one of the record buttons.
    btnTransfer = new QPushButton(QStringLiteral("Cancel"), strip);
    btnTransfer->setObjectName(QStringLiteral("btnTransfer"));
    strip->addWidget(btnCreate, true);
    strip->addWidget(btnTransfer, true);
    layout()->addWidget(strip);
    connect(btnCreate, &QPushButton::clicked, this, [this] {
        // When the row cannot be saved or the procedure fails, the window stays open for another
        // try. The answer is stored before close(), as the caller may go on as soon as the window
        // ends.
        if (CreateContainers()) {
            m_result = true;
            if (m_target)
                *m_target = true;
            close();
        }
    });
    connect(btnTransfer, &QPushButton::clicked, this, [this] {
        m_result = false;
        if (m_target)
            *m_target = false;
        close();
    });

    // A new type row: the company's default container type, one container.
    qryMasterEntry_->onNewRecord = [this](db::DataSet &row) {
        // Ties the new row to the focused stock record; the entry query selects on this id, so
        // without it the row would not be found under its record again.
        row.fieldByName(QStringLiteral("HEADERSYSUNIQUEID")).setValue(qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value());
        row.fieldByName(QStringLiteral("ITEMCODE")).setValue(m_itemCode);
        row.fieldByName(QStringLiteral("PACKINGCONTAINERTYPE")).setValue(core::GetSystemMasterValue(QStringLiteral("CONTAINERTYPE"), true));
        row.fieldByName(QStringLiteral("PACKINGCONTAINERQTY")).setValue(1);
    };
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete})
        emit a->changed();
    resize(900, 520);
}

void TfrmInvContainerPopup::updateActions()
{
    TScreenForm::updateActions();
    // The type rows are kept on the one page there is.
    const bool editing = qryMasterEntry_->isEditing();
    // Set after the base class has done its own update, so that this rule has the last word: a
    // type row can be deleted only while the query is open, holds rows and has no edit pending.
    acDelete->setEnabled(!editing && qryMasterEntry_->isActive() && !qryMasterEntry_->isEmpty());
}

int TfrmInvContainerPopup::PrefillInventoryContainers(const QString &ItemCode)
{
    // Kept for new type rows and for CreateContainers, so this method must run before either of
    // them.
    m_itemCode = ItemCode;
    int records = 0;
    db::Database &database = core::companyDatabase();
    db::Transaction *write = core::companyWriteTransaction();
    db::UnitOfWork unit(write);
    records = db::executeProcedure(database, QStringLiteral("PREFILL_INVENTORYCONTAINERS"), {ItemCode}, write)
                  .value(QStringLiteral("NOOFRECORDS"))
                  .toInt();
    // Reached only when the procedure has returned; an error leaves through the caller's
    // RunHandler without a commit.
    unit.commit();
    return records;
}

// Returns true only after the commit. Each early return, or an error ending the handler, leaves
// created false.
bool TfrmInvContainerPopup::CreateContainers()
{
    bool created = false;
    core::RunHandler([&] {
        // A quantity still being typed into its cell counts, as leaving the
        // cell would write it.
        if (!ui::commitOpenCell(TypesView))
            return;
        common::PostDataSetWithRetry(*qryMasterEntry_);
        // Still editing means the row was not posted; creating now would leave the user's last
        // entry out.
        if (qryMasterEntry_->isEditing())
            return;
        db::Database &database = core::companyDatabase();
        db::Transaction *write = core::companyWriteTransaction();
        db::UnitOfWork unit(write);
        db::executeProcedure(database, QStringLiteral("CREATE_INVENTORYCONTAINERS"), {m_itemCode}, write);
        unit.commit();
        created = true;
    });
    return created;
}

bool ShowInvContainerPopup(const QString &ItemCode)
{
    // A second call while the window is visible just raises it and returns false, the same answer
    // as a cancelled window.
    if (frmInvContainerPopup && frmInvContainerPopup->isVisible()) {
        common::BringFormToFront(frmInvContainerPopup.data());
        return false;
    }
    auto *form = new TfrmInvContainerPopup;
    frmInvContainerPopup = form;
    // Closing may delete the form during the modal run, so it is reached through the guard
    // afterwards.
    QPointer<TfrmInvContainerPopup> guard(form);
    bool result = false;
    form->setResultTarget(&result);
    int records = 0;
    // An error here leaves records at 0, so the window is not shown and the answer is false.
    core::RunHandler([&] { records = form->PrefillInventoryContainers(ItemCode); });
    if (records > 0) {
        form->qryMaster_->setParam(QStringLiteral("ITEMCODE"), ItemCode);
        core::RunHandler([&] { form->qryMaster_->open(); });
        common::PrepareScreen(form);
        common::RunScreenModally(form);
    }
    // If the form still exists, its pointer to the local result is removed first, then its answer
    // is read and the form deleted. If it is already gone, result holds what the buttons wrote
    // through the target.
    if (guard) {
        guard->setResultTarget(nullptr);
        result = guard->result();
        delete guard.data();
    }
    return result;
}

} // namespace items
