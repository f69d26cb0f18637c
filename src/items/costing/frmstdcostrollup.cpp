/*
 * Lets the user work through the rows of BOMCOSTROLLUPITEMS and hands the result to the database.
 * One column table yields the select, the read-only fields and the grid, and every tick or typed
 * cost is posted to its row. UpdateStandardCosts passes on nothing but the roll-up's id, so
 * whatever is still being edited has to be posted first; page changes and related links post it
 * too. The second page is refilled from the current item each time it is turned to. Most actions
 * therefore check isEditing() again after a post, and stop if the row is still open.
 */
#include "items/costing/frmstdcostrollup.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "common/screenmenus.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "items/costing/frmstdcostrollupcreate.h"
#include "items/costing/stdcostrollup.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace items {

namespace {

// A QPointer turns null by itself when the form is destroyed, so it never dangles after the screen
// is closed and deleted.
QPointer<TfrmStdCostRollup> frmStdCostRollup;

const QString kStoreName = QStringLiteral("StdCostRollup");
const QString kKey = QStringLiteral("SYSUNIQUEID");
const QString kSelected = QStringLiteral("ITEMSELECTED");
const QString kItemCode = QStringLiteral("ITEMCODE");

// One field of the item list. An entry drives the select, the write protection and the grid
// together, so a new field is added in the table below and nowhere else.
struct RollupColumn {
    const char *field;
    const char *caption; // null: read and stored back, not shown
    int width;
    bool editable;
};

// The order here is the order of the grid's columns. Three entries are editable: ITEMSELECTED,
// NEWCOST and ROLLUPFROM.
const RollupColumn kItemColumns[] = {
    {"ITEMSELECTED", "Select", 50, true},
    {"ITEMCODE", "Item Code", 110, false},
    {"ITEMDESCRIPTION", "Description", 200, false},
    {"ITEMUNIT", "Unit", 50, false},
    {"SOURCEDBY", "Sourced By", 80, false},
    {"ITEMCATEGORY", "Category", 90, false},
    {"ITEMSUBCATEGORY", "Sub Category", 90, false},
    {"LASTSTDCOSTDATE", "Last Std Update", 90, false},
    {"CURRENTSTDCOST", "Std Cost", 80, false},
    {"ROLLEDUPCOST", "RolledUp Cost", 80, false},
    {"NEWCOST", "New Std Cost", 80, true},
    {"ITEMROLLEDUPCOST", "Item Cost Content", 90, false},
    {"DESCRIPTORROLLEDUPCOST", "Descriptor Cost Content", 90, false},
    {"LABOURROLLEDUPCOST", "Labour Cost Content", 90, false},
    {"ROLLUPFROM", "Rolled-up From", 90, true},
    {"LABOURDIRECTROLLEDUPCOST", nullptr, 0, false},
    {"LABOURFIXOHROLLEDUPCOST", nullptr, 0, false},
    {"LABOURVAROHROLLEDUPCOST", nullptr, 0, false},
    {"THISITEMCOST", nullptr, 0, false},
    {"LOWERITEMCOST", nullptr, 0, false},
    {"LOWERDESCRIPTORCOST", nullptr, 0, false},
    {"LOWERLABOURCOST", nullptr, 0, false},
    {"LOWERLABOURDIRECTCOST", nullptr, 0, false},
    {"LOWERLABOURFIXOHCOST", nullptr, 0, false},
    {"LOWERLABOURVAROHCOST", nullptr, 0, false},
};

ui::ScreenDeclaration rollupDeclaration()
{
    ui::ScreenDeclaration d;
    QStringList fields{kKey, QStringLiteral("ROLLUPSYSUNIQUEID")};
    QStringList fixed{QStringLiteral("ROLLUPSYSUNIQUEID")};
    // ITEMUNIT, for example, is selected, protected and shown; THISITEMCOST is selected and
    // protected but has no caption, so it gets no grid column; NEWCOST is selected and shown but
    // stays out of the protected list.
    for (const RollupColumn &c : kItemColumns) {
        fields << QLatin1String(c.field);
        if (!c.editable)
            fixed << QLatin1String(c.field);
        if (c.caption)
            d.listColumns << ui::ColumnDecl{.field = QLatin1String(c.field), .caption = QLatin1String(c.caption),
                                            .width = c.width, .readOnly = !c.editable};
    }
    d.master.selectSql = QStringLiteral("select ") + fields.join(QStringLiteral(", "))
                         + QStringLiteral(" from BOMCOSTROLLUPITEMS order by ITEMCODE");
    d.master.updateTable = QStringLiteral("BOMCOSTROLLUPITEMS");
    d.master.readOnlyFields = fixed;
    // No declared entry page: buildDetailPage makes this screen's second page itself and assigns
    // it to tsEntry.
    d.entryPage = false;
    return d;
}

} // namespace

TfrmStdCostRollup::TfrmStdCostRollup(QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmStdCostRollup"), QStringLiteral("Standard Cost Rollup"), parent)
{
    declare(rollupDeclaration(), common::companyScreenContext());
    resize(1200, 640);
    // Fifteen columns of figures fit the window only with their long
    // captions on two lines.
    DBView->wrapHeaderCaptions();
    // The items are the database's: the user ticks them and types their new
    // cost, never adds or removes one.
    qryMaster_->beforeInsert = [](db::DataSet &) { throw db::Abort(); };
    qryMaster_->beforeDelete = [](db::DataSet &) { throw db::Abort(); };
    DBView->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                            | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBView->columnByFieldName(kSelected)->properties.kind = ui::EditorKind::CheckBox;
    // A double click on "Select" ticks the item; anywhere else it shows the
    // item's component lines.
    disconnect(DBView, &QAbstractItemView::doubleClicked, this, nullptr);
    // The disconnect before this drops every earlier link from the signal to this form, so this
    // handler alone answers. The column range is tested before at(), which must not be given an
    // index outside the list.
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &at) {
        const auto columns = DBView->columns();
        if (at.column() >= 0 && at.column() < columns.size() && columns.at(at.column())->fieldName() == kSelected)
            return;
        showEntryPage();
    });

    ui::DataSetDecl info;
    // Only the newest roll-up is read. SYSUNIQUEID breaks a tie: of two rows created at the same
    // moment, 41 and 42, row 42 is taken.
    info.selectSql = QStringLiteral("select first 1 SYSUNIQUEID, ROLLUPSTATUS, ROLLUPDATE, SPECIFICSITE, SITENAME "
                                    "from BOMCOSTROLLUP order by SYSDATECREATED desc, SYSUNIQUEID desc");
    qryRollupInfo = addDataSet(QStringLiteral("qryRollupInfo"), info);
    ui::DataSetDecl lines;
    lines.selectSql = QStringLiteral("select SYSUNIQUEID, ITEMCODE, CODETYPE, LINECODE, LINEUNIT, LINEQTY, STANDARDCOST, "
                                     "TOTALCOST from BOMCOSTROLLUPDETAIL where ITEMCODE = :ITEMCODE order by SYSUNIQUEID");
    lines.fetchSize = 0;
    qryRollupDetailDetail_ = addDataSet(QStringLiteral("qryRollupDetailDetail_"), lines);
    ui::DataSetDecl item;
    item.selectSql = QStringLiteral("select SYSUNIQUEID, ITEMCODE, ITEMUNIT, ITEMDESCRIPTION from ITEMMASTER "
                                    "where ITEMCODE = :ITEMCODE");
    qryItemMaster_ = addDataSet(QStringLiteral("qryItemMaster_"), item);

    // The datasets have to exist by now, because buildDetailPage binds its edits and grid to them.
    // The tab signal is connected only after the pages are built, so adding the tab does not set
    // it off.
    buildStrip();
    buildDetailPage();
    buildRelated();
    common::RestoreFormSizeFromRegistry(this, kStoreName);
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { updateActions(); });
    updateActions();
}

void TfrmStdCostRollup::buildStrip()
{
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("pnlTop"));
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(4, 4, 4, 4);
    auto *strip = new ui::TActionStrip(top, Qt::Horizontal);
    strip->addRecordButtons(MasterActions);
    // Makes an action of the "Assembly" category whose handler runs through core::RunHandler. Work
    // is captured by value because the parameter is gone by the time the action fires.
    const auto command = [this](const char *Name, const char *Caption, std::function<void()> Work) {
        ui::TAction *a = MasterActions->add(QLatin1String(Name), QStringLiteral("Assembly"), QLatin1String(Caption));
        a->setHandler([Work] { core::RunHandler(Work); });
        return a;
    };
    acSelectAll = command("acSelectAll", "Select All Items", [this] { SelectAllItems(true); });
    acDeSelectAll = command("acDeSelectAll", "De-Select All Items", [this] { SelectAllItems(false); });
    acUpdateStdCosts = command("acUpdateStdCosts", "Update Standard Costs for Selected Items",
                               [this] { UpdateStandardCosts(); });
    strip->addActionButton(acSelectAll, QStringLiteral("btnSelectAll"));
    strip->addActionButton(acDeSelectAll, QStringLiteral("btnDeSelectAll"));
    strip->addActionButton(acUpdateStdCosts, QStringLiteral("btnUpdateStdCosts"));
    btnRelated = common::MakeRelatedButton(top, linksMenu());
    strip->addWidget(btnRelated, true);
    btnReports = common::MakeReportsButton(top, this, QStringLiteral("acBTNStdCostRollupReports"),
                                           QStringLiteral("pumnuStdCostRollupReports"), pumnuStdCostRollupReports);
    strip->addWidget(btnReports, true);
    row->addWidget(strip, 1);
    lblRollupDate = new QLabel(QStringLiteral("Rollup Run Date"), top);
    lblRollupDate->setObjectName(QStringLiteral("lblRollupDate"));
    lblRollupDateValue = new QLabel(top);
    lblRollupDateValue->setObjectName(QStringLiteral("lblRollupDateValue"));
    row->addWidget(lblRollupDate);
    row->addWidget(lblRollupDateValue);
    // Position 0 puts the strip above what the base form has laid out. The cast is unchecked and
    // relies on the form's layout being a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, top);
}

void TfrmStdCostRollup::buildRelated()
{
    // Passed as a callable, not as a value, so that the item code can be read when a link is used
    // instead of being fixed while the screen is built.
    const auto code = [this] { return QVariantList{currentItemCode()}; };
    // The item's pending edit is stored before another screen shows it.
    const auto stored = [this] {
        // The answer comes from the dataset's state, not from the post: true when nothing was
        // pending or the post went through, false while the row is still being edited.
        if (qryMaster_->isEditing())
            core::RunHandler([this] { common::PostDataSetWithRetry(*qryMaster_); });
        return !qryMaster_->isEditing();
    };
    common::AddRelatedLink(this, MasterActions, linksMenu(), QStringLiteral("acItems"), QStringLiteral("Items"),
                           QStringLiteral("ShowItemMaster"), code, stored);
    common::AddRelatedLink(this, MasterActions, linksMenu(), QStringLiteral("acBillsofMaterial"),
                           QStringLiteral("Bills of Material"), QStringLiteral("ShowBillsOfMaterial"), code, stored);
}

void TfrmStdCostRollup::buildDetailPage()
{
    // tsEntry is the pointer that pageLeaving compares with, so the page has to be stored there
    // and not in a local variable.
    tsEntry = new QWidget(pcMaster);
    tsEntry->setObjectName(QStringLiteral("tsEntry"));
    auto *page = new QVBoxLayout(tsEntry);
    page->setContentsMargins(2, 2, 2, 2);
    auto *item = new QGroupBox(tsEntry);
    item->setObjectName(QStringLiteral("grpItem"));
    auto *form = new QFormLayout(item);
    const struct {
        const char *name, *field, *caption;
    } fields[] = {{"edtItemCode", "ITEMCODE", "Item Code"},
                  {"edtItemUnit", "ITEMUNIT", "Unit"},
                  {"edtItemDescription", "ITEMDESCRIPTION", "Description"}};
    for (const auto &f : fields) {
        auto *edit = new ui::TDBEdit(item);
        edit->setObjectName(QLatin1String(f.name));
        edit->setReadOnly(true);
        // These edits show the ITEMMASTER record, not the roll-up's own copy of unit and
        // description. They follow qryItemMaster_, which openDetail reopens for each item.
        edit->setDataBinding(qryItemMaster_, QLatin1String(f.field));
        form->addRow(QLatin1String(f.caption), edit);
    }
    page->addWidget(item);
    cxGridDetail = new ui::TGrid(QStringLiteral("cxGridDetail"), tsEntry);
    DBDetailView = cxGridDetail->addTableView(QStringLiteral("DBDetailView"));
    DBDetailView->gridMode = false;
    DBDetailView->columnFiltering = false;
    DBDetailView->columnSorting = false;
    DBDetailView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBDetailView->setDataSet(qryRollupDetailDetail_);
    const struct {
        const char *field, *caption;
        int width;
    } columns[] = {{"CODETYPE", "Line Type", 100}, {"LINECODE", "Code", 120},      {"LINEUNIT", "Unit", 60},
                   {"LINEQTY", "Qty Per", 80},     {"STANDARDCOST", "Std Cost", 90}, {"TOTALCOST", "Total Cost", 90}};
    for (const auto &c : columns)
        DBDetailView->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width)->readOnly = true;
    page->addWidget(cxGridDetail, 1);
    pcMaster->addTab(tsEntry, QStringLiteral("Detail"));
}

void TfrmStdCostRollup::showEvent(QShowEvent *event)
{
    ui::TScreenForm::showEvent(event);
    // A form gets a show event each time it is shown again, while the caption and the date are
    // wanted once. The flag is set before the work, so a failure there is not repeated at the next
    // show.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    core::RunHandler([this] {
        // Replaces the "Std Cost" caption that buildDetailPage gave this column.
        DBDetailView->columnByFieldName(QStringLiteral("STANDARDCOST"))->setCaption(RolledUpCostCaption());
        showRollupInfo();
    });
    updateActions();
}

void TfrmStdCostRollup::showRollupInfo()
{
    // Closing first makes open() run the select again, so a roll-up created since the last call is
    // seen. UpdateStandardCosts depends on this.
    qryRollupInfo->close();
    qryRollupInfo->open();
    // With no roll-up at all, or one whose ROLLUPDATE is null, the label is emptied and does not
    // keep an earlier date.
    const QVariant date = qryRollupInfo->isEmpty() ? QVariant() : qryRollupInfo->fieldByName(QStringLiteral("ROLLUPDATE")).value();
    lblRollupDateValue->setText(date.isValid() && !date.isNull()
                                    ? QLocale().toString(date.toDate(), QLocale::ShortFormat)
                                    : QString());
}

QString TfrmStdCostRollup::currentItemCode() const
{
    // An empty string stands for "no item", both before the list is opened and when it has no
    // rows.
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return QString();
    return db::variantText(qryMaster_->fieldByName(kItemCode).value());
}

void TfrmStdCostRollup::openDetail()
{
    const QString code = currentItemCode();
    // Both queries take the same :ITEMCODE parameter, which is also the field's name, so kItemCode
    // serves for both. Each is closed before its parameter changes, and the reopening fetches the
    // new item's rows.
    for (db::SqlDataSet *rows : {qryItemMaster_, qryRollupDetailDetail_}) {
        rows->close();
        rows->setParam(kItemCode, code);
        rows->open();
    }
}

bool TfrmStdCostRollup::pageLeaving(QWidget *Left, QWidget *Shown)
{
    // A pending edit on the list is posted before the page changes. If the row is still in edit
    // afterwards the answer is false, and the user's typing is not left behind on a hidden page.
    if (Left == tsList && qryMaster_->isEditing()) {
        core::RunHandler([this] { common::PostDataSetWithRetry(*qryMaster_); });
        if (qryMaster_->isEditing())
            return false;
    }
    // Without a current item there is nothing for the detail page to show.
    if (Shown == tsEntry && (!qryMaster_->isActive() || qryMaster_->isEmpty()))
        return false;
    // This comes after the checks, since openDetail reads the current row of the list.
    if (Shown == tsEntry)
        core::RunHandler([this] { openDetail(); });
    return true;
}

void TfrmStdCostRollup::SelectAllItems(bool Selected)
{
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    // The row being typed in is stored first, because the loop below moves off it. If it cannot be
    // stored, no item is touched.
    common::PostDataSetWithRetry(*qryMaster_);
    if (qryMaster_->isEditing())
        return;
    // With a grid filter the dataset holds the rows the filter shows, and
    // only those are changed.
    const QVariant current = qryMaster_->fieldByName(kKey).value();
    // Brings in the rows not yet fetched before the walk starts. The controls are then switched
    // off so that the grid does not follow the cursor through every row.
    qryMaster_->fetchAll();
    qryMaster_->disableControls();
    // The destructor undoes disableControls and goes back to the remembered row on every way out:
    // the end of the loop, the early return after a failed post, or an exception.
    const struct Restore {
        db::DataSet *rows;
        QVariant key;
        ~Restore()
        {
            rows->enableControls();
            rows->locate(kKey, key);
        }
    } restore{qryMaster_, current};
    for (qryMaster_->first(); !qryMaster_->eof(); qryMaster_->next()) {
        // Rows already in the wanted state are not written. With 200 rows of which 150 are ticked,
        // "Select All Items" posts 50.
        if (qryMaster_->fieldByName(kSelected).asBool() == Selected)
            continue;
        qryMaster_->edit();
        qryMaster_->fieldByName(kSelected).setValue(Selected ? 1 : 0);
        // Each row is posted on its own, so a stop at the tenth change leaves the first nine
        // posted.
        common::PostDataSetWithRetry(*qryMaster_);
        if (qryMaster_->isEditing())
            return;
    }
}

bool TfrmStdCostRollup::UpdateStandardCosts()
{
    // The update is given only the roll-up's id and no ticks or costs, so the last edit must be in
    // the table before it runs.
    if (qryMaster_->isEditing()) {
        common::PostDataSetWithRetry(*qryMaster_);
        if (qryMaster_->isEditing())
            return false;
    }
    // Reads the newest roll-up again, so the id passed on is the one current now and not the one
    // from when the screen opened. With none there, nothing is written and the screen stays open.
    showRollupInfo();
    if (qryRollupInfo->isEmpty())
        return false;
    // An exception from here skips close(), which leaves the screen open with its ticks.
    UpdateRolledUpStandardCosts(qryRollupInfo->fieldByName(kKey).value().toLongLong());
    close();
    return true;
}

void TfrmStdCostRollup::updateActions()
{
    // The actions are null until buildStrip has run, so a call that arrives earlier does nothing.
    // The constructor calls again once everything is built.
    if (!MasterActions || !acSelectAll)
        return;
    // The base form goes first, so that the settings below have the last word on the shared record
    // buttons.
    ui::TScreenForm::updateActions();
    const bool onList = pcMaster->currentWidget() == tsList;
    const bool editing = qryMaster_->isEditing();
    const bool rows = qryMaster_->isActive() && !qryMaster_->isEmpty();
    acAdd->setVisible(false);
    acDelete->setVisible(false);
    // Only the list can be edited, so Save and Cancel disappear on the detail page. The three
    // commands of this screen depend on there being rows, not on the page shown.
    acSave->setVisible(onList);
    acCancel->setVisible(onList);
    acSave->setEnabled(onList && editing);
    acCancel->setEnabled(onList && editing);
    acSelectAll->setEnabled(rows);
    acDeSelectAll->setEnabled(rows);
    acUpdateStdCosts->setEnabled(rows);
}

bool TfrmStdCostRollup::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a cell being typed into stores the cell; it reaches the list
    // while the editor is still open and must not turn to "Detail" then.
    if (watched == DBView && event->type() == QEvent::KeyPress && DBView->indexWidget(DBView->currentIndex())) {
        // Qt reports the main Enter key as Key_Return and the one on the keypad as Key_Enter, so
        // both are tested. Returning false passes the key on to the list without the base form's
        // filter seeing it; other keys take the usual way.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return false;
    }
    return ui::TScreenForm::eventFilter(watched, event);
}

void TfrmStdCostRollup::closeEvent(QCloseEvent *event)
{
    // The base form may refuse the close by ignoring the event, so the size is saved only once the
    // event is known to be accepted.
    ui::TScreenForm::closeEvent(event);
    if (event->isAccepted())
        common::SaveFormSizeToRegistry(this, kStoreName);
}

void ShowStdCostRollup()
{
    common::OpenScreen(frmStdCostRollup);
}

void RegisterCostingScreens()
{
    // Both routines ignore their arguments and return an empty QVariant. The names are looked up
    // as text, so renaming one means changing whoever opens the screen by that name.
    core::RegisterOpenRoutine(QStringLiteral("ShowStdCostRollupCreate"), [](const QVariantList &) {
        ShowStdCostRollupCreate();
        return QVariant();
    });
    core::RegisterOpenRoutine(QStringLiteral("ShowStdCostRollup"), [](const QVariantList &) {
        ShowStdCostRollup();
        return QVariant();
    });
}

} // namespace items
