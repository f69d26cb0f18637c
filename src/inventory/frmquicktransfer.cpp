/*
 * Moves stock from one place to another through a work list that the database builds and the user
 * adjusts. Prefill has CREATE_QUICKTRANSFER make the list and keeps its id in m_listId; openLines
 * shows the rows of that id, and TransferItems posts the open edit and lets
 * GENERATE_TRANSFERFROMQUICK do the transfer. CloseScreen deletes the list's rows. An m_listId of
 * 0 means that there is no list, so each step depends on the id left by the one before.
 */
#include "inventory/frmquicktransfer.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/screenprep.h"
#include "core/actiondispatch.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/stockbatchscreen.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// Turns null when the window is destroyed, which lets ShowQuickTransfer create a new one.
QPointer<TfrmQuickTransfer> frmQuickTransfer;

const QString kCreateList = QStringLiteral(
    "select THEID from CREATE_QUICKTRANSFER(:PASSEDWAREHOUSE, :PASSEDLOCATION, :TOWAREHOUSE, :TOLOCATION, "
    ":PASSEDCODE, :PASSEDOLDID)");
const QString kGenerate =
    QStringLiteral("select RETURNMESSAGE from GENERATE_TRANSFERFROMQUICK(:PASSEDQUICKTRANSFERID)");
const QString kDeleteList = QStringLiteral("delete from QUICKTRANSFER where QUICKTRANSFERID = :ID");

// The columns of the lines, in order; only the last four of the editable
// kind can be focused and changed. Their widths let all of them, the
// container column too, show side by side on a 1366-wide screen.
struct TransferColumn {
    // One table drives both the dataset and the grid. A lookup of 0 means a plain column; another
    // number becomes the column's tag and gives it a lookup button. A column not editable is
    // read-only in the grid and in the dataset as well.
    const char *field, *caption;
    int width, lookup;
    bool editable;
};
const TransferColumn kTransferColumns[] = {
    {"TRANSFERQTY", "Transfer Qty", 75, 0, true},   {"INVENTORYONHANDQTY", "Qty OnHand", 75, 0, false},
    {"ITEMCODE", "Item Code", 100, 0, false},       {"ITEMDESCRIPTION", "Description", 160, 0, false},
    {"UNIT", "Unit", 45, 0, false},                 {"FROMWAREHOUSE", "From W/H", 70, 0, false},
    {"FROMLOCATION", "From Loc", 70, 0, false},     {"TOWAREHOUSE", "To W/H", 75, 1059, true},
    {"TOLOCATION", "To Loc", 75, 1003, true},       {"SERIALNO", "Serial No", 80, 0, false},
    {"EXPIRYDATE", "Expiry", 75, 0, false},         {"BATCHNO", "Batch", 70, 0, false},
    {"REVISIONNO", "Rev No", 50, 0, false},         {"ITEMGRADE", "Grade", 50, 0, false},
    {"ITEMCOLOUR", "Colour", 50, 0, false},         {"ITEMSIZE", "Size", 45, 0, false},
    {"TOCONTAINERID", "To Container ID", 100, 1260, true}};

// The lookup number travels in the edit's tag and the optional parameter in its button captions,
// which are left untouched when there is none.
ui::TButtonEdit *lookupEdit(QWidget *Parent, const char *Name, int Lookup, const QString &Param = QString())
{
    auto *e = new ui::TButtonEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    e->setRepositoryItem(core::kEditOneButtonLookup);
    e->setTag(Lookup);
    if (!Param.isEmpty())
        e->buttonCaptions = {Param};
    return e;
}

// A blank place goes to the procedure as SQL null instead of as a text.
QVariant textOrNull(const QLineEdit *Edit)
{
    const QString t = Edit->text().trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

TfrmQuickTransfer::TfrmQuickTransfer(QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmQuickTransfer"), QStringLiteral("Quick Transfer"), parent)
{
    ui::ScreenDeclaration none;
    // This screen has neither a master list nor an entry page, so both are switched off before
    // declare.
    none.masterActions = false;
    none.entryPage = false;
    // The declaration gives the company's data context; the screen lays
    // its one page out itself.
    declare(none, common::companyScreenContext());
    pcMaster->hide();
    resize(1300, 640);
    // Relies on the base form having a QVBoxLayout; the cast is not checked at run time.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());

    auto *places = new QHBoxLayout;
    auto *from = new QGroupBox(QStringLiteral("Transfer From"), this);
    from->setObjectName(QStringLiteral("gbTransferFrom"));
    auto *fromForm = new QFormLayout(from);
    edtFromWarehouse = lookupEdit(from, "edtFromWarehouse", 1059);
    // The parameter contains the object name of the warehouse edit made just above, so the two
    // have to be renamed together. The same holds for the "To" pair.
    edtFromLocation = lookupEdit(from, "edtFromLocation", 1003, QStringLiteral("ST1;edtFromWarehouse;"));
    fromForm->addRow(QStringLiteral("Warehouse"), edtFromWarehouse);
    fromForm->addRow(QStringLiteral("Location"), edtFromLocation);
    auto *to = new QGroupBox(QStringLiteral("Transfer To"), this);
    to->setObjectName(QStringLiteral("gbTransferTo"));
    auto *toForm = new QFormLayout(to);
    edtToWarehouse = lookupEdit(to, "edtToWarehouse", 1059);
    edtToLocation = lookupEdit(to, "edtToLocation", 1003, QStringLiteral("ST1;edtToWarehouse;"));
    toForm->addRow(QStringLiteral("Warehouse"), edtToWarehouse);
    toForm->addRow(QStringLiteral("Location"), edtToLocation);
    places->addWidget(from);
    places->addWidget(to);
    layout->addLayout(places);

    auto *search = new QHBoxLayout;
    auto *searchLabel = new QLabel(QStringLiteral("Search Code"), this);
    search->addWidget(searchLabel);
    edtSearchCode = new QLineEdit(this);
    edtSearchCode->setObjectName(QStringLiteral("edtSearchCode"));
    edtSearchCode->setAccessibleName(searchLabel->text());
    searchLabel->setBuddy(edtSearchCode);
    edtSearchCode->setMaxLength(100);
    // Lets eventFilter turn Enter in the search code into a prefill.
    edtSearchCode->installEventFilter(this);
    search->addWidget(edtSearchCode, 1);
    btnPrefill = new QPushButton(QStringLiteral("Prefill Transfer List"), this);
    btnPrefill->setObjectName(QStringLiteral("btnPrefill"));
    search->addWidget(btnPrefill);
    layout->addLayout(search);
    const QString note = QStringLiteral(
        "Note: The Search Code conditions the Prefill with Items that match or partially match: Barcodes, Serial Numbers, Batches, Descriptions and Item Codes");
    lblNote = new QLabel(note, this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);
    layout->addWidget(lblNote);

    ui::DataSetDecl lines;
    lines.selectSql = QStringLiteral("select * from QUICKTRANSFER where QUICKTRANSFERID = :QUICKTRANSFERID "
                                     "order by SYSUNIQUEID");
    lines.updateTable = QStringLiteral("QUICKTRANSFER");
    lines.fetchSize = 0;
    // Taken from the column table, so four fields stay writable: the quantity, the target
    // warehouse and location, and the target container.
    for (const TransferColumn &c : kTransferColumns)
        if (!c.editable)
            lines.readOnlyFields << QLatin1String(c.field);
    qryQuickTransfer_ = addDataSet(QStringLiteral("qryQuickTransfer_"), lines);
    // The list is the database's: rows come only from the prefill.
    qryQuickTransfer_->beforeInsert = [](db::DataSet &) { throw db::Abort(); };
    // Lines cannot be deleted one by one either. CloseScreen is not held up by this, as it deletes
    // by SQL and not through the dataset.
    qryQuickTransfer_->beforeDelete = [](db::DataSet &) { throw db::Abort(); };

    cxGridLines = new ui::TGrid(QStringLiteral("cxGridLines"), this);
    DBViewLines = cxGridLines->addTableView(QStringLiteral("DBViewLines"));
    DBViewLines->gridMode = false;
    DBViewLines->setDataSet(qryQuickTransfer_);
    for (const TransferColumn &c : kTransferColumns) {
        ui::TGridColumn *column =
            DBViewLines->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width);
        column->readOnly = !c.editable;
        // Only the target warehouse, location and container have a lookup; the quantity, though
        // editable, is typed without a button.
        if (c.lookup) {
            column->setTag(c.lookup);
            column->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
        }
    }
    if (ui::TGridColumn *expiry = DBViewLines->columnByFieldName(QStringLiteral("EXPIRYDATE")))
        expiry->displayFormat = QStringLiteral("dd/MM/yyyy");
    layout->addWidget(cxGridLines, 1);

    auto *buttons = new QHBoxLayout;
    btnRelated = new QToolButton(this);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    btnRelated->setText(QStringLiteral("Related"));
    btnRelated->setPopupMode(QToolButton::InstantPopup);
    auto *related = new QMenu(btnRelated);
    related->setObjectName(QStringLiteral("pmnuRelated"));
    QAction *items = related->addAction(QStringLiteral("Items"));
    items->setObjectName(QStringLiteral("mnuRelatedItems"));
    connect(items, &QAction::triggered, this,
            [] { core::RunHandler([] { core::ExecuteActionByName(QStringLiteral("acItems")); }); });
    // What was typed is stored before another screen may read it.
    connect(related, &QMenu::aboutToShow, this, [this] {
        core::RunHandler([this] {
            if (qryQuickTransfer_->isEditing())
                common::PostDataSetWithRetry(*qryQuickTransfer_);
        });
    });
    btnRelated->setMenu(related);
    buttons->addWidget(btnRelated);
    buttons->addStretch();
    btnTransfer = new QPushButton(QStringLiteral("Transfer Items"), this);
    btnTransfer->setObjectName(QStringLiteral("btnTransfer"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnTransfer);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    // The handlers can throw, as Prefill does when the database refuses, and Qt does not support
    // exceptions leaving a slot; hence RunHandler around each.
    connect(btnPrefill, &QPushButton::clicked, this, [this] { core::RunHandler([this] { Prefill(); }); });
    connect(btnTransfer, &QPushButton::clicked, this, [this] { core::RunHandler([this] { TransferItems(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { core::RunHandler([this] { CloseScreen(); }); });
}

// Asks again at each showing whether containers are tracked. ShowQuickTransfer restores the saved
// grid layout before it calls show, so this setting has the last word on the column.
void TfrmQuickTransfer::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    if (ui::TGridColumn *container = DBViewLines->columnByFieldName(QStringLiteral("TOCONTAINERID")))
        container->setVisible(items::IsContainerTrackingEnabled());
}

bool TfrmQuickTransfer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtSearchCode && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            core::RunHandler([this] { Prefill(); });
            // The key is used up here, so it goes no further than starting the prefill; keypad
            // Enter counts like Return.
            return true;
        }
    }
    return ui::TScreenForm::eventFilter(watched, event);
}

// The dataset is closed first so that the select runs again, for the current id. Callers have to
// post or cancel an open edit beforehand, as both Prefill and TransferItems do.
void TfrmQuickTransfer::openLines()
{
    qryQuickTransfer_->close();
    qryQuickTransfer_->setParam(QStringLiteral("QUICKTRANSFERID"), m_listId);
    qryQuickTransfer_->open();
}

void TfrmQuickTransfer::Prefill()
{
    // The lines are about to be replaced, so an unfinished edit is dropped and not posted to the
    // old list.
    if (qryQuickTransfer_->isEditing())
        qryQuickTransfer_->cancel();
    qryQuickTransfer_->close();
    db::Database &database = core::companyDatabase();
    QVariant id;
    // The work list is the database's, committed at once so that the lines
    // read it through the screen's own transactions. A refused prefill
    // leaves the list shown before.
    try {
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            // The search code is passed as trimmed text even when blank, unlike the places. The id
            // of the list shown so far goes along as PASSEDOLDID, 0 at the first prefill.
            id = db::selectValue(database, kCreateList,
                                 {{QStringLiteral("PASSEDWAREHOUSE"), textOrNull(edtFromWarehouse)},
                                  {QStringLiteral("PASSEDLOCATION"), textOrNull(edtFromLocation)},
                                  {QStringLiteral("TOWAREHOUSE"), textOrNull(edtToWarehouse)},
                                  {QStringLiteral("TOLOCATION"), textOrNull(edtToLocation)},
                                  {QStringLiteral("PASSEDCODE"), edtSearchCode->text().trimmed()},
                                  {QStringLiteral("PASSEDOLDID"), m_listId}},
                                 &t);
        });
    } catch (...) {
        // m_listId still holds the old id here, as it is set only after success: with list 12 on
        // screen, a refused prefill reopens 12. With 0 no list was shown and the dataset stays
        // closed.
        if (m_listId != 0)
            openLines();
        // Passed on so that the caller's RunHandler deals with the refusal.
        throw;
    }
    m_listId = id.toLongLong();
    openLines();
}

// The procedure gets only the list's id and works from the stored rows, so the line being edited
// has to be posted first or its new quantity would not count.
void TfrmQuickTransfer::TransferItems()
{
    if (qryQuickTransfer_->isEditing())
        common::PostDataSetWithRetry(*qryQuickTransfer_);
    db::Database &database = core::companyDatabase();
    QString message;
    // The message is carried out of the transaction and shown only afterwards, so that no
    // transaction stays open while the user reads it.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        message = db::selectValue(database, kGenerate, {{QStringLiteral("PASSEDQUICKTRANSFERID"), m_listId}}, &t)
                      .toString();
    });
    core::ShowInformationMessage(message);
    // Without a transfer the rows and the focus stay as they are, so the user can correct the
    // quantities and try again. The test needs the exact text of the constant.
    if (message == QLatin1String(kNoTransferCreated))
        return;
    edtFromWarehouse->setFocus();
    // Read again under the same id, as the procedure may have changed the rows.
    openLines();
}

// The work list is temporary: an open edit is dropped, the dataset closed, and the rows deleted
// and committed before the window closes. Without a list the window just closes.
void TfrmQuickTransfer::CloseScreen()
{
    if (m_listId != 0) {
        db::Database &database = core::companyDatabase();
        db::Transaction *write = core::companyWriteTransaction();
        if (qryQuickTransfer_->isEditing())
            qryQuickTransfer_->cancel();
        qryQuickTransfer_->close();
        db::execSql(database, kDeleteList, {{QStringLiteral("ID"), m_listId}}, write);
        write->commit();
        // Marks the list as gone, so a further call does not delete again.
        m_listId = 0;
    }
    close();
}

// The order counts: the grid layout is restored once the screen is prepared but before it is
// shown, because showEvent then decides on the container column.
void ShowQuickTransfer()
{
    if (common::BringFormToFront(frmQuickTransfer.data()))
        return;
    frmQuickTransfer = new TfrmQuickTransfer();
    common::PrepareScreen(frmQuickTransfer, -1, QString());
    common::RestoreGridLayout(frmQuickTransfer, frmQuickTransfer->cxGridLines, frmQuickTransfer->DBViewLines, QString());
    common::PlaceNewScreen(frmQuickTransfer);
    frmQuickTransfer->show();
}

} // namespace inventory
