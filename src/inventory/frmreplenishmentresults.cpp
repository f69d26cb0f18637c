/*
 * Shows the items of a replenishment run with their suggested quantities, lets the user tick
 * items, change their sourcing and correct the suggestion of a bucket, and calls a stored
 * procedure to accept the result. The current row of qryMaster_ leads: expedite rows follow its
 * ITEMCODE at all times, while item, bucket and order rows are linked by page. m_target, moved by
 * keyboard focus, decides whether Save and Cancel act on the item row or on a bucket row. A typed
 * suggestion queues a recalculation that works outside the dataset, writes by SQL and reads the
 * buckets again. Pending edits are therefore posted before a dataset is closed or its table is
 * changed behind it.
 */
#include "inventory/frmreplenishmentresults.h"

#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/dbroutines.h"
#include "inventory/replenishmentrules.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// A QPointer turns null by itself when the window is destroyed, so no dangling pointer is left
// after the screen closes.
QPointer<TfrmReplenishmentResults> frmReplenishmentResults;

// The form size is saved and restored under this one name; a change here loses sizes stored
// earlier.
const QString kStore = QStringLiteral("ReplenishmentResults");
// Names the list condition that the "Include Zero Qty's" box switches on and off.
const QString kHideZeros = QStringLiteral("HideZeros");
// The one bucket column the user can type in; a change to it starts the recalculation.
const QString kSuggested = QStringLiteral("CALCSUGGESTEDQTY");
// Compared with the stored SOURCEDBY value and also offered in the "Sourced By" box, so both have
// to use this same text.
const QString kPurchasing = QStringLiteral("Purchasing");

// Turns a field value of whatever type into a Decimal, trying the exact ways first. Null counts as
// zero, so an empty quantity never passes a "greater than zero" test.
db::Decimal decimalOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return db::Decimal();
    // canConvert is also true for types that merely have a converter; the exact type test makes
    // sure the value is taken over unchanged.
    if (v.canConvert<db::Decimal>() && v.userType() == qMetaTypeId<db::Decimal>())
        return v.value<db::Decimal>();
    // Going through text keeps the decimal digits, so "12.50" does not pass through a binary
    // double.
    db::Decimal d;
    if (db::Decimal::fromString(v.toString(), &d))
        return d;
    return db::Decimal::fromDouble(v.toDouble(), 4);
}

// Declares the list dataset and its columns. Updates go to the same table the rows are read from,
// except for the two category fields, which are named as read only.
ui::ScreenDeclaration resultsDeclaration()
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from INVREPLENISHMENTITEMS order by ITEMCODE");
    d.master.updateTable = QStringLiteral("INVREPLENISHMENTITEMS");
    d.master.readOnlyFields = {QStringLiteral("ITEMCATEGORY"), QStringLiteral("ITEMSUBCATEGORY")};
    d.master.description = QStringLiteral("GoFirst");
    ui::ColumnDecl select{QStringLiteral("ITEMSELECTED"), QStringLiteral("Select"), 50};
    select.properties.kind = ui::EditorKind::CheckBox;
    ui::ColumnDecl buyValue{QStringLiteral("TOTALBUYVALUE"), QStringLiteral("Total Buy Value"), 100};
    buyValue.properties.kind = ui::EditorKind::Currency;
    // 1001 is also the tag of the Supplier edit on the Detail page, which edits the same field.
    ui::ColumnDecl supplier{QStringLiteral("SOURCESUPPLIER"), QStringLiteral("Supplier"), 120, 1001};
    supplier.properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    // Makes a column that can only be read. The three columns built by hand above stay open to the
    // user.
    const auto shown = [](const char *field, const char *caption, int width) {
        ui::ColumnDecl c{QLatin1String(field), QLatin1String(caption), width};
        c.readOnly = true;
        return c;
    };
    d.listColumns = {select,
                     shown("ITEMCODE", "Item Code", 120),
                     shown("ITEMDESCRIPTION", "Description", 220),
                     shown("ONHANDQTY", "OnHand Qty", 80),
                     shown("SOURCEDBY", "Sourced By", 90),
                     shown("TOTALSUGGESTEDQTY", "Total Suggested Qty", 100),
                     buyValue,
                     shown("TOTALSUPPLYQTY", "Total Supply Qty", 90),
                     shown("TOTALDEMANDQTY", "Total Demand Qty", 90),
                     shown("ITEMCATEGORY", "Catagory", 90),
                     shown("ITEMSUBCATEGORY", "Sub Catagory", 90),
                     supplier};
    // The base form gets no entry page, because buildDetailPage adds a Detail page of its own.
    d.entryPage = false;
    return d;
}

// Builds a grid view for looking only: each column is marked read only, and the view has no edit
// triggers, so a key or a double click opens no editor.
ui::TGridDBTableView *readOnlyView(ui::TGrid *Grid, const QString &Name,
                                   std::initializer_list<std::pair<const char *, const char *>> Columns)
{
    ui::TGridDBTableView *view = Grid->addTableView(Name);
    for (const auto &[field, caption] : Columns) {
        ui::TGridColumn *c = view->addColumn(QLatin1String(field), QLatin1String(caption), 100);
        c->readOnly = true;
    }
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

// A dataset of the screen: read only unless it names its table.
ui::DataSetDecl dataSetOf(const QString &Select, const QString &Table = QString())
{
    ui::DataSetDecl d;
    d.selectSql = Select;
    d.updateTable = Table;
    d.description = QStringLiteral("GoFirst");
    // Rows may arrive in portions, which is why code that needs the whole set calls fetchAll
    // before it counts or walks the rows.
    d.fetchSize = 400;
    return d;
}

} // namespace

// The order matters here: datasets first, because the build methods bind controls to them, then
// the controls, then the handlers, and the opening of the data last, so that the first rows
// already meet the finished screen.
TfrmReplenishmentResults::TfrmReplenishmentResults(QWidget *parent)
    : TScreenForm(QStringLiteral("frmReplenishmentResults"), QStringLiteral("Replenishment Results"), parent)
{
    // Has to come first, since the next statement already uses qryMaster_.
    declare(resultsDeclaration(), common::companyScreenContext());
    // Enabled from the start, which agrees with the box being unticked. In SQL a null quantity
    // does not satisfy <>0 either, so such items are hidden too; a negative quantity stays in the
    // list.
    qryMaster_->addCondition(kHideZeros, QStringLiteral("TOTALSUGGESTEDQTY<>0"), true);
    // The list's columns and a bucket's thirteen figures side by side, and
    // eight weekly buckets, without scrolling on a 1366x768 screen.
    resize(1300, 720);

    // Reads just the newest run. Undated runs sort behind dated ones, and SYSUNIQUEID settles a
    // tie between equal dates.
    qryReplenishmentInfo_ = addDataSet(
        QStringLiteral("qryReplenishmentInfo_"),
        dataSetOf(QStringLiteral("select first 1 * from INVREPLENISHMENT "
                                 "order by SYSDATECREATED desc nulls last, SYSUNIQUEID desc")));
    // Names its table because the suggestion is edited here. The sort order is also the order in
    // which the recalculation receives the buckets, with SYSUNIQUEID keeping equal dates in a
    // fixed sequence.
    qryDetail_ = addDataSet(QStringLiteral("qryDetail_"),
                            dataSetOf(QStringLiteral("select * from INVREPLENISHMENTDETAIL where ITEMCODE=:ITEMCODE "
                                                     "order by REQUIREMENTDATE, SYSUNIQUEID"),
                                      QStringLiteral("INVREPLENISHMENTDETAIL")));
    qryItem_ = addDataSet(QStringLiteral("qryItem_"),
                          dataSetOf(QStringLiteral("select * from ITEMMASTER where ITEMCODE=:ITEMCODE")));
    qryOrders_ = addDataSet(QStringLiteral("qryOrders_"),
                            dataSetOf(QStringLiteral("select * from INVREPLENISHMENTPEGGING where ITEMCODE=:ITEMCODE "
                                                     "order by REQUIREDDATE, SYSUNIQUEID")));
    qryExpedite_ = addDataSet(QStringLiteral("qryExpedite_"),
                              dataSetOf(QStringLiteral("select * from INVREPLENISHEXPEDITE where ITEMCODE=:ITEMCODE "
                                                       "order by EXPEDITEDATE, SYSUNIQUEID")));
    // The expedite rows follow the list at all times; the others only
    // while the Detail page shows.
    qryExpedite_->setMasterSource(qryMaster_);

    // buildButtons has to follow buildListPage, because it connects btnAccept, which is created
    // there.
    buildInfo();
    buildListPage();
    buildDetailPage();
    buildButtons();
    followActionDataSet(qryDetail_);
    watchPendingChanges(qryDetail_);
    // Save and Cancel start out on the item row; focus in the bucket grid moves them later.
    m_target = qryMaster_;

    // Backs up the read-only cell of the list for ticks that arrive by another way. With a
    // suggested quantity of 0 or -3 the tick is taken back, with 5 it stays. The 0 written here
    // fails the asBool test, so a repeated call for it goes no further.
    qryMaster_->onFieldChange = [](db::DataSet &List, db::Field &F) {
        // Only an item with something to order can be chosen.
        if (F.name() == QLatin1String("ITEMSELECTED") && F.asBool()
            && decimalOf(List.fieldByName(QStringLiteral("TOTALSUGGESTEDQTY")).value()) <= db::Decimal())
            F.setValue(0);
    };
    // A suggestion the user has blanked is stored as 0, so the column does not get a null from an
    // edit.
    qryDetail_->beforePost = [](db::DataSet &Detail) {
        db::Field &s = Detail.fieldByName(kSuggested);
        if (s.isNull() || s.asString().trimmed().isEmpty())
            s.setValue(0);
    };
    // Two flags hold back further runs: m_recalculating while a recalculation is at work, and
    // m_recalcQueued while one is waiting, so several changes in a row lead to a single
    // recalculation.
    qryDetail_->onFieldChange = [this](db::DataSet &, db::Field &F) {
        if (F.name() != kSuggested || m_recalculating || m_recalcQueued)
            return;
        // Worked out once the editor has handed its value over.
        m_recalcQueued = true;
        // A zero timer fires once control is back in the event loop. With this form as its context
        // it is dropped if the form is destroyed first.
        QTimer::singleShot(0, this, [this] {
            // Cleared before the run, so that a change made after it can queue the next one.
            m_recalcQueued = false;
            core::RunHandler([this] { RecalculateProjection(); });
        });
    };
    // Whether a supplier can be entered depends on the row as well as on its SOURCEDBY value, so
    // both a move and an edit have to check it again.
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] { enableSupplier(); });
    connect(qryMaster_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        if (Field == QLatin1String("SOURCEDBY"))
            enableSupplier();
    });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageChanged(); });
    // The page last accepted. pageChanged compares with it and goes back to it when the Detail
    // page cannot be shown.
    m_page = pcMaster->currentWidget();

    // The list is opened before the expedite rows, which take their ITEMCODE from its current row.
    core::RunHandler([this] {
        qryMaster_->open();
        qryReplenishmentInfo_->open();
        // The horizon's captions follow the run's buckets.
        const bool daily = qryReplenishmentInfo_->isActive() && !qryReplenishmentInfo_->isEmpty()
            && qryReplenishmentInfo_->fieldByName(QStringLiteral("RESULTSBUCKET")).asString() == QLatin1String("Daily");
        const QString horizon = qryReplenishmentInfo_->isEmpty()
            ? QString()
            : qryReplenishmentInfo_->fieldByName(QStringLiteral("REPLENISHHORIZON")).asString();
        // Chooses one of four captions. "LeadTime" with "Daily" gives "Lead time Days + Additional
        // Days"; any other horizon without "Daily", and also the case of no run at all, gives
        // "Fixed Period in Weeks".
        if (horizon == QLatin1String("LeadTime"))
            lblHorizon->setText(daily ? QStringLiteral("Lead time Days + Additional Days")
                                      : QStringLiteral("Lead time Days + Additional Weeks"));
        else
            lblHorizon->setText(daily ? QStringLiteral("Fixed Period in Days") : QStringLiteral("Fixed Period in Weeks"));
        qryExpedite_->open();
    });
    // Sets the starting state by hand, so that it is right even if the list opened empty and no
    // row change was signalled.
    enableSupplier();
    updateActions();
}

TfrmReplenishmentResults::~TfrmReplenishmentResults() = default;

// Builds the strip with the run's own data. Its fields are bound to qryReplenishmentInfo_, which
// is opened later in the constructor.
void TfrmReplenishmentResults::buildInfo()
{
    gbReplenishmentInfo = new QGroupBox(QStringLiteral("Replenishment Info"), this);
    gbReplenishmentInfo->setObjectName(QStringLiteral("gbReplenishmentInfo"));
    auto *row = new QHBoxLayout(gbReplenishmentInfo);
    // An empty caption adds no label, so the edit stands directly behind the control before it:
    // the days follow lblHorizon and the site name follows its check box.
    const auto readOnly = [&](const QString &Caption, const char *Field, const char *Name) {
        if (!Caption.isEmpty())
            row->addWidget(new QLabel(Caption, gbReplenishmentInfo));
        auto *e = new ui::TDBEdit(gbReplenishmentInfo);
        e->setObjectName(QLatin1String(Name));
        e->setReadOnly(true);
        e->setDataBinding(qryReplenishmentInfo_, QLatin1String(Field));
        row->addWidget(e);
        return e;
    };
    readOnly(QStringLiteral("Replenishment Run Date"), "REPLENISHDATE", "edtReplenishDate");
    readOnly(QStringLiteral("Replenishment Horizon"), "REPLENISHHORIZON", "edtReplenishHorizon");
    // Left without text here, because the wording depends on the run, which has not been read yet.
    lblHorizon = new QLabel(gbReplenishmentInfo);
    lblHorizon->setObjectName(QStringLiteral("lblHorizon"));
    row->addWidget(lblHorizon);
    readOnly(QString(), "REPLENISHDAYS", "edtReplenishDays");
    auto *site = new ui::TDBCheckBox(QStringLiteral("Specific Site"), gbReplenishmentInfo);
    site->setObjectName(QStringLiteral("chbxSpecificSite"));
    // Shows the run's setting but cannot be changed, like the read-only edits around it.
    site->setEnabled(false);
    site->setDataBinding(qryReplenishmentInfo_, QStringLiteral("SPECIFICSITE"));
    row->addWidget(site);
    readOnly(QString(), "SITENAME", "edtSiteName");
    chbxIncludeZeros = new QCheckBox(QStringLiteral("Include Zero Qty's"), gbReplenishmentInfo);
    chbxIncludeZeros->setObjectName(QStringLiteral("chbxIncludeZeros"));
    row->addWidget(chbxIncludeZeros);
    row->addStretch(1);
    // The condition hides zeros, so a ticked box switches it off. Closing and opening again makes
    // the query run with the changed condition.
    connect(chbxIncludeZeros, &QCheckBox::toggled, this, [this](bool Ticked) {
        core::RunHandler([this, Ticked] {
            // An edit still open is stored first, because the list is closed two steps further on.
            if (qryMaster_->isEditing())
                common::PostDataSetWithRetry(*qryMaster_);
            qryMaster_->setConditionEnabled(kHideZeros, !Ticked);
            qryMaster_->close();
            qryMaster_->open();
        });
    });
    // Position 0 puts the strip above whatever the base form has already placed in its layout.
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(0, gbReplenishmentInfo);
}

// Adds to the list page of the base form: the rule for ticks, the way to the Detail page and the
// three buttons below the grid.
void TfrmReplenishmentResults::buildListPage()
{
    // Only "Select", "Total Buy Value" and "Supplier" are the user's, and
    // "Select" only where there is something to order.
    DBView->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Asked by row, so the tick can be locked for one item and open for the next. It is the same
    // test that the onFieldChange handler applies to the value.
    if (ui::TGridColumn *select = DBView->columnByFieldName(QStringLiteral("ITEMSELECTED")))
        select->cellStyle = [this](int Row, ui::TGridColumn::CellStyle &Style) {
            Style.readOnly =
                decimalOf(qryMaster_->valueAt(Row, QStringLiteral("TOTALSUGGESTEDQTY"))) <= db::Decimal();
        };
    // A tick is stored at once.
    connect(qryMaster_, &db::DataSet::fieldChanged, this, [this](const QString &Field) {
        // On the Detail page the item row stays in edit until Save or a later step posts it; only
        // a tick made in the list is stored here.
        if (Field != QLatin1String("ITEMSELECTED") || m_page != tsList)
            return;
        // Put off to the event loop, so the post does not run inside the very field change that is
        // being signalled. By then the row may already have been posted, hence the test for
        // editing.
        QTimer::singleShot(0, this, [this] {
            core::RunHandler([this] {
                if (qryMaster_->isEditing())
                    common::PostDataSetWithRetry(*qryMaster_);
            });
        });
    });
    // A double click on the item (not on its tick) opens its Detail page.
    disconnect(DBView, &QAbstractItemView::doubleClicked, this, nullptr);
    // The disconnect before this removes the double-click connections already made to this form,
    // so just this handler answers.
    connect(DBView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &At) {
        // If the column is missing, indexOf gives -1, which equals no valid column, and a double
        // click anywhere opens the page. The const_cast is there only because the list holds
        // non-const pointers.
        const ui::TGridColumn *select = DBView->columnByFieldName(QStringLiteral("ITEMSELECTED"));
        if (At.column() == int(DBView->columns().indexOf(const_cast<ui::TGridColumn *>(select))))
            return;
        if (qryMaster_->isActive() && !qryMaster_->isEmpty())
            pcMaster->setCurrentWidget(tsDetail);
    });

    auto *buttons = new QHBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("Select All Items"), tsList);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnDeselectAll = new QPushButton(QStringLiteral("De-Select All Items"), tsList);
    btnDeselectAll->setObjectName(QStringLiteral("btnDeselectAll"));
    // Gets its click handler in buildButtons, once the action it runs exists.
    btnAccept = new QPushButton(QStringLiteral("Accept Replenishment Results for Selected Items"), tsList);
    btnAccept->setObjectName(QStringLiteral("btnAccept"));
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnDeselectAll);
    buttons->addStretch(1);
    buttons->addWidget(btnAccept);
    if (auto *page = qobject_cast<QVBoxLayout *>(tsList->layout()))
        page->addLayout(buttons);
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { SelectAll(); }); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { DeselectAll(); }); });
}

// Builds the Detail page without loading anything for it. Controls that must follow the item only
// while the page is shown stay unbound here and are bound by linkDetail.
void TfrmReplenishmentResults::buildDetailPage()
{
    tsDetail = new QWidget(pcMaster);
    tsDetail->setObjectName(QStringLiteral("tsDetail"));
    auto *page = new QVBoxLayout(tsDetail);
    auto *top = new QHBoxLayout;
    page->addLayout(top);

    auto *item = new QFormLayout;
    // Adds a captioned read-only edit to a form layout and returns it, for the callers that need
    // to keep the pointer.
    const auto edit = [&](QFormLayout *Form, QWidget *Parent, const char *Caption, db::DataSet *Source,
                          const char *Field, const char *Name) {
        auto *e = new ui::TDBEdit(Parent);
        e->setObjectName(QLatin1String(Name));
        e->setReadOnly(true);
        e->setDataBinding(Source, QLatin1String(Field));
        Form->addRow(QLatin1String(Caption), e);
        return e;
    };
    edit(item, tsDetail, "Item Code", qryItem_, "ITEMCODE", "edtItemCode");
    edit(item, tsDetail, "Unit", qryItem_, "ITEMUNIT", "edtItemUnit");
    edit(item, tsDetail, "Description", qryItem_, "ITEMDESCRIPTION", "edtItemDescription");
    edit(item, tsDetail, "Status", qryItem_, "ITEMSTATUS", "edtItemStatus");
    top->addLayout(item);

    auto *gbInventory = new QGroupBox(QStringLiteral("Inventory Information"), tsDetail);
    gbInventory->setObjectName(QStringLiteral("gbInventoryInformation"));
    auto *info = new QFormLayout(gbInventory);
    // Has no source yet; linkDetail binds it on entering the page and releases it on leaving.
    edtOnhandQty = edit(info, gbInventory, "Onhand Qty", nullptr, "ONHANDQTY", "edtOnhandQty");
    edit(info, gbInventory, "ReOrder Basis", qryMaster_, "REORDERBASIS", "edtReorderBasis");
    edit(info, gbInventory, "Level (Qty)", qryMaster_, "REORDERLEVEL", "edtReorderLevel");
    edit(info, gbInventory, "ReOrder (Qty)", qryMaster_, "REORDERQTY", "edtReorderQty");
    // The run's own multiple; the recalculation rounds by the item's.
    edtOrderMultiple = edit(info, gbInventory, "Order Multiple", qryMaster_, "REORDERMULTIPLE", "edtOrderMultiple");
    edit(info, gbInventory, "Default Supplier", qryMaster_, "SOURCESUPPLIER", "edtDefaultSupplier");
    edit(info, gbInventory, "Lead Time", qryMaster_, "LEADTIME", "edtLeadTime");
    edit(info, gbInventory, "Sourced By", qryMaster_, "SOURCEDBY", "edtInfoSourcedBy");
    edit(info, gbInventory, "Default Supply Method", qryMaster_, "SUPPLYMETHOD", "edtSupplyMethod");
    top->addWidget(gbInventory);

    auto *gbSourced = new QGroupBox(QStringLiteral("Item Sourced for this Run"), tsDetail);
    gbSourced->setObjectName(QStringLiteral("gbItemSourced"));
    auto *sourced = new QFormLayout(gbSourced);
    // Bound to SOURCEDBY by linkDetail, as is the supplier edit below to its own field.
    cbxSourcedBy = new ui::TDBComboBox(gbSourced);
    cbxSourcedBy->setObjectName(QStringLiteral("cbxSourcedBy"));
    cbxSourcedBy->setValues({kPurchasing, QStringLiteral("Assembly"), QStringLiteral("Custom"), QStringLiteral("Transfer")});
    sourced->addRow(QStringLiteral("Sourced By"), cbxSourcedBy);
    edtSupplier = new ui::TButtonEdit(gbSourced);
    edtSupplier->setObjectName(QStringLiteral("edtSupplier"));
    edtSupplier->setRepositoryItem(core::kEditTwoButtonLookup);
    edtSupplier->setTag(1001);
    sourced->addRow(QStringLiteral("Supplier"), edtSupplier);
    chbxOverrideSuggestedQty = new ui::TDBCheckBox(QStringLiteral("Override Suggested Qty"), gbSourced);
    chbxOverrideSuggestedQty->setObjectName(QStringLiteral("chbxOverrideSuggestedQty"));
    chbxOverrideSuggestedQty->setDataBinding(qryMaster_, QStringLiteral("OVERRIDESUGGESTEDQTY"));
    sourced->addRow(chbxOverrideSuggestedQty);
    top->addWidget(gbSourced);
    // Focus on one of these three brings Save and Cancel back to the item row, see eventFilter.
    // The casts give the list a single element type.
    for (QWidget *w : {static_cast<QWidget *>(cbxSourcedBy), static_cast<QWidget *>(edtSupplier),
                       static_cast<QWidget *>(chbxOverrideSuggestedQty)})
        w->installEventFilter(this);

    pcRequirements = new QTabWidget(tsDetail);
    pcRequirements->setObjectName(QStringLiteral("pcRequirements"));
    page->addWidget(pcRequirements, 1);

    tsProjected = new QWidget(pcRequirements);
    tsProjected->setObjectName(QStringLiteral("tsProjected"));
    auto *projected = new QVBoxLayout(tsProjected);
    // The bands over the bucket's figures.
    auto *bands = new QHBoxLayout;
    bands->setObjectName(QStringLiteral("bands"));
    // Each stretch is the number of columns below the band: 1 for the date, 3 for supply, 5 for
    // demand and 4 for the calculated figures, 13 in all. Adding or moving a column in the view
    // below means changing these too.
    for (const auto &[band, stretch] : std::initializer_list<std::pair<const char *, int>>{
             {"", 1}, {"Supply", 3}, {"Demand", 5}, {"Calculated", 4}}) {
        auto *l = new QLabel(QLatin1String(band), tsProjected);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::StyledPanel);
        bands->addWidget(l, stretch);
    }
    projected->addLayout(bands);
    gridProjected = new ui::TGrid(QStringLiteral("gridProjected"), tsProjected);
    DBProjectedView = gridProjected->addTableView(QStringLiteral("DBProjectedView"));
    DBProjectedView->setTag(11000);
    for (const auto &[field, caption] : std::initializer_list<std::pair<const char *, const char *>>{
             {"REQUIREMENTDATE", "Date"},
             {"SUPPLYOPENINGQTY", "Opening"},
             {"SUPPLYPURCHASEQTY", "Purchase"},
             {"SUPPLYASSEMBLYQTY", "Assembly"},
             {"DEMANDSALESQTY", "Sales"},
             {"DEMANDJOBQTY", "Job"},
             {"DEMANDASSEMBLYQTY", "Assembly"},
             {"DEMANDTRANSFERQTY", "Transfers"},
             {"DEMANDFORECASTQTY", "Forecast"},
             {"CALCDEMANDQTY", "Demand"},
             {"CALCPROJECTEDQTY", "Projected"},
             {"CALCSUGGESTEDQTY", "Suggested"},
             {"CALCCLOSINGQTY", "Closing"}}) {
        const bool date = QLatin1String(field) == QLatin1String("REQUIREMENTDATE");
        ui::TGridColumn *c = DBProjectedView->addColumn(QLatin1String(field), QLatin1String(caption), date ? 100 : 80);
        // Everything but the suggestion is fixed, because the other figures are either read from
        // the run or worked out by the recalculation.
        c->readOnly = QLatin1String(field) != kSuggested;
        if (!c->readOnly)
            c->properties.kind = ui::EditorKind::Calc;
        else if (date)
            c->properties.kind = ui::EditorKind::Date;
    }
    DBProjectedView->setDataSet(qryDetail_);
    // Lets eventFilter see when focus enters or leaves the bucket grid.
    DBProjectedView->installEventFilter(this);
    projected->addWidget(gridProjected, 1);
    pcRequirements->addTab(tsProjected, QStringLiteral("Projected Requirements"));

    tsOrders = new QWidget(pcRequirements);
    tsOrders->setObjectName(QStringLiteral("tsOrders"));
    gridOrders = new ui::TGrid(QStringLiteral("gridOrders"), tsOrders);
    DBOrdersView = readOnlyView(gridOrders, QStringLiteral("DBOrdersView"),
                                {{"ORDERTYPE", "Order Type"},
                                 {"ORDERNUMBER", "Order No"},
                                 {"REQUIREDDATE", "Required Date"},
                                 {"COMPANYNAME", "Name"},
                                 {"ORDERQTY", "Order Qty"},
                                 {"REMAININGQTY", "Remaining Qty"}});
    DBOrdersView->setDataSet(qryOrders_);
    (new QVBoxLayout(tsOrders))->addWidget(gridOrders);
    pcRequirements->addTab(tsOrders, QStringLiteral("Orders"));

    tsExpedite = new QWidget(pcRequirements);
    tsExpedite->setObjectName(QStringLiteral("tsExpedite"));
    gridExpedite = new ui::TGrid(QStringLiteral("gridExpedite"), tsExpedite);
    DBExpediteView = readOnlyView(gridExpedite, QStringLiteral("DBExpediteView"),
                                  {{"ORDERTYPE", "Order Type"},
                                   {"ORDERNUMBER", "Order No"},
                                   {"ORIGINALDATE", "Original Date"},
                                   {"EXPEDITEDATE", "Expedite Date"},
                                   {"COMPANYNAME", "Name"},
                                   {"ORIGINALQTY", "Original Qty"},
                                   {"EXPEDITEQTY", "Expedite Qty"}});
    DBExpediteView->setDataSet(qryExpedite_);
    (new QVBoxLayout(tsExpedite))->addWidget(gridExpedite);
    pcRequirements->addTab(tsExpedite, QStringLiteral("Expedite"));
    // Connected after the three tabs have been added, since adding the first tab to a QTabWidget
    // already signals a change of page.
    connect(pcRequirements, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { followOrders(); }); });

    pcMaster->addTab(tsDetail, QStringLiteral("Detail"));
}

// Builds the bottom strip and the actions behind it, and sets up the base form's Save, Cancel, Add
// and Delete for this screen.
void TfrmReplenishmentResults::buildButtons()
{
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pnlButtons"));
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 2, 4, 2);

    ScreenActions = new ui::TActionList(this, QStringLiteral("ScreenActions"));
    // A new link needs just a row here: the loop makes the action, the menu entry and the call of
    // the open routine from it.
    const struct {
        const char *action, *category, *caption, *routine;
    } related[] = {
        {"acItems", "Inventory", "Items", "ShowItemMaster"},
        {"acInventoryAvailability", "Inventory", "Inventory Availability", "ShowInventoryAvailability"},
        {"acItemForecast", "Inventory", "Item Forecast", "ShowItemForecast"},
    };
    btnRelated = new QToolButton(strip);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    btnRelated->setText(QStringLiteral("Related"));
    btnRelated->setPopupMode(QToolButton::InstantPopup);
    QMenu *links = linksMenu();
    for (const auto &r : related) {
        const QString name = QLatin1String(r.action);
        const QString routine = QLatin1String(r.routine);
        // The action does the work itself, and the menu entry below runs it by name through
        // RunScreenCommand.
        ui::TAction *own = ScreenActions->add(name, QLatin1String(r.category), QLatin1String(r.caption));
        own->setHandler([this, routine] { core::RunHandler([this, routine] { acRelatedExecute(routine); }); });
        QAction *entry = links->addAction(QLatin1String(r.caption));
        // Replaces the "ac" prefix: "acItems" becomes "mnuItems". Names in the table need that
        // two-letter prefix.
        entry->setObjectName(QStringLiteral("mnu") + name.mid(2));
        connect(entry, &QAction::triggered, this,
                [this, name] { core::RunHandler([this, name] { common::RunScreenCommand(this, ScreenActions, name); }); });
    }
    ui::TAction *accept = ScreenActions->add(QStringLiteral("acAcceptReplenishmentResults"), QStringLiteral("Requirements"),
                                             QStringLiteral("Accept Replenishment Results for Selected Items"));
    accept->setHandler([this] { core::RunHandler([this] { acAcceptReplenishmentResultsExecute(); }); });
    // The button runs the action by name, in the same way as the related links do.
    connect(btnAccept, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] { common::RunScreenCommand(this, ScreenActions, QStringLiteral("acAcceptReplenishmentResults")); });
    });
    btnRelated->setMenu(links);
    row->addWidget(btnRelated);

    pumnuReplenishmentReports = new QMenu(this);
    pumnuReplenishmentReports->setObjectName(QStringLiteral("pumnuReplenishmentReports"));
    btnReports = new QToolButton(strip);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->setText(QStringLiteral("Reports"));
    row->addWidget(btnReports);
    connect(btnReports, &QToolButton::clicked, this, [this] {
        core::RunHandler([this] {
            common::DropDownReports(QStringLiteral("acBTNInventoryReplenishmentsReports"), btnReports,
                                    pumnuReplenishmentReports);
        });
    });
    row->addStretch(1);

    btnSave = new QPushButton(QStringLiteral("Save"), strip);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), strip);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnClose = new QPushButton(QStringLiteral("Close"), strip);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    row->addWidget(btnSave);
    row->addWidget(btnCancel);
    row->addWidget(btnClose);
    // The buttons trigger the base form's actions, so a click and a shortcut take the same path.
    connect(btnSave, &QPushButton::clicked, acSave, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, acCancel, &QAction::trigger);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    acSave->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::Key_F6)});
    acCancel->setShortcuts({QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_F7)});
    // No rows are added or deleted on this screen. Hiding the two actions is completed by
    // updateActions, which also keeps them disabled.
    acAdd->setVisible(false);
    acDelete->setVisible(false);
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->addWidget(strip);
}

// Tells the Save and Cancel logic which dataset is meant, with the list as the answer as long as
// no target is set.
db::SqlDataSet *TfrmReplenishmentResults::actionDataSet() const
{
    return m_target ? m_target : qryMaster_;
}

// The base runs first, so that the settings made here have the last word. Save and Cancel are
// available only while the current target is in edit.
void TfrmReplenishmentResults::updateActions()
{
    TScreenForm::updateActions();
    db::SqlDataSet *target = actionDataSet();
    const bool editing = target && target->isEditing();
    if (acSave)
        acSave->setEnabled(editing);
    if (acCancel)
        acCancel->setEnabled(editing);
    if (acAdd)
        acAdd->setEnabled(false);
    if (acDelete)
        acDelete->setEnabled(false);
    // Tests btnSave because this may be called before the strip is built; btnCancel is made
    // together with it.
    if (btnSave) {
        btnSave->setEnabled(editing);
        btnCancel->setEnabled(editing);
    }
}

// Moves Save and Cancel to another dataset. The actions are refreshed at once, since the new
// target may differ in whether it is being edited.
void TfrmReplenishmentResults::setTarget(db::SqlDataSet *Target)
{
    m_target = Target;
    updateActions();
}

// Follows the focus to decide which row Save and Cancel belong to. The events are only watched:
// each goes on to the base class.
bool TfrmReplenishmentResults::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == DBProjectedView) {
            // The item's changes go in before its buckets are worked on.
            core::RunHandler([this] {
                if (qryMaster_->isEditing())
                    common::PostDataSetWithRetry(*qryMaster_);
            });
            setTarget(qryDetail_);
        } else if (watched == cbxSourcedBy || watched == edtSupplier || watched == chbxOverrideSuggestedQty) {
            setTarget(qryMaster_);
        }
    } else if (event->type() == QEvent::FocusOut && watched == DBProjectedView) {
        // Back to the item row unless focus stays in the grid's editor.
        QTimer::singleShot(0, this, [this] {
            // Read after the timer, when focus has reached its new place. An in-place editor is a
            // child of the view, so isAncestorOf keeps the bucket row as target while a suggestion
            // is being typed. No focus widget at all counts as having left the grid.
            QWidget *f = QApplication::focusWidget();
            if (!f || (f != DBProjectedView && !DBProjectedView->isAncestorOf(f)))
                setTarget(qryMaster_);
        });
    }
    return TScreenForm::eventFilter(watched, event);
}

// Opens the supplier edit only for a purchased item: with SOURCEDBY "Purchasing" it is enabled,
// with "Transfer" or an empty list it is not.
void TfrmReplenishmentResults::enableSupplier()
{
    // The edit does not exist until the Detail page has been built.
    if (!edtSupplier)
        return;
    const bool rows = qryMaster_->isActive() && !qryMaster_->isEmpty();
    edtSupplier->setEnabled(rows && qryMaster_->fieldByName(QStringLiteral("SOURCEDBY")).asString() == kPurchasing);
}

// Ties the item and bucket data and three controls to the list row, or releases them. Callers post
// pending edits before releasing, because the bucket dataset is closed here.
void TfrmReplenishmentResults::linkDetail(bool Linked)
{
    db::DataSet *master = Linked ? qryMaster_ : nullptr;
    // Linked before being opened, so that :ITEMCODE already has the item's value when the queries
    // run.
    qryItem_->setMasterSource(master);
    qryDetail_->setMasterSource(master);
    edtOnhandQty->setDataBinding(master, QStringLiteral("ONHANDQTY"));
    cbxSourcedBy->setDataBinding(master, QStringLiteral("SOURCEDBY"));
    edtSupplier->setDataBinding(master, QStringLiteral("SOURCESUPPLIER"));
    if (Linked) {
        qryItem_->open();
        qryDetail_->open();
    } else {
        qryItem_->close();
        qryDetail_->close();
    }
    // The order rows depend on the page as well as on the inner tab, so they are decided
    // separately.
    followOrders();
}

// Loads the order rows only while they can be seen: Detail page shown and "Orders" selected in it.
// In the other cases they are unlinked and closed, so moving through the list does not query them.
void TfrmReplenishmentResults::followOrders()
{
    const bool linked = pcMaster->currentWidget() == tsDetail && pcRequirements->currentWidget() == tsOrders;
    qryOrders_->setMasterSource(linked ? qryMaster_ : nullptr);
    if (linked)
        qryOrders_->open();
    else
        qryOrders_->close();
}

// Completes a change of page: links the detail data on the way in, and on the way out stores the
// edits and unlinks it.
void TfrmReplenishmentResults::pageChanged()
{
    QWidget *shown = pcMaster->currentWidget();
    if (shown == m_page)
        return;
    // Without a current item there is nothing to detail, so the previous page is shown again. The
    // blocker keeps this step back from being signalled as another change of page.
    if (shown == tsDetail && (!qryMaster_->isActive() || qryMaster_->isEmpty())) {
        const QSignalBlocker block(pcMaster);
        pcMaster->setCurrentWidget(m_page);
        return;
    }
    // Set before the work below, as the tick handler also reads m_page to know which page is
    // shown.
    m_page = shown;
    core::RunHandler([this, shown] {
        if (shown == tsDetail) {
            linkDetail(true);
        } else {
            // Item and bucket are both stored while still linked; linkDetail(false) then closes
            // the bucket rows.
            if (qryMaster_->isEditing())
                common::PostDataSetWithRetry(*qryMaster_);
            if (qryDetail_->isEditing())
                common::PostDataSetWithRetry(*qryDetail_);
            linkDetail(false);
            setTarget(qryMaster_);
        }
    });
    updateActions();
}

// Restores the saved size at the first showing only. A window can be shown again after being
// hidden, and a second restore would undo the size the user has given it since.
void TfrmReplenishmentResults::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    if (!m_shownOnce)
        core::RunHandler([this] { common::RestoreFormSizeFromRegistry(this, kStore); });
    m_shownOnce = true;
}

// Reads the list again after its table was changed outside the dataset, and returns to the same
// item by key, since row positions may have changed. Callers post an open edit first.
void TfrmReplenishmentResults::rereadList()
{
    // Taken before the list is closed. It stays invalid when there is no current row, and the
    // search is then left out.
    const QVariant key = qryMaster_->isActive() && !qryMaster_->isEmpty()
        ? qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
        : QVariant();
    // Keeps the bound controls from following the closing, opening and searching in between.
    qryMaster_->disableControls();
    qryMaster_->close();
    qryMaster_->open();
    if (key.isValid())
        qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    qryMaster_->enableControls();
}

// Ticks by a single SQL update, so rows not yet fetched are included, and then reads the list
// again because the dataset knows nothing of that update.
void TfrmReplenishmentResults::SelectAll()
{
    if (qryMaster_->isEditing())
        common::PostDataSetWithRetry(*qryMaster_);
    // The rows the list shows, as its own conditions say, that have
    // something to order: one statement however many there are.
    QStringList where{QStringLiteral("TOTALSUGGESTEDQTY > 0")};
    // The brackets keep an "or" inside one condition from loosening the others. With zeros hidden
    // and no other filter, the text becomes "TOTALSUGGESTEDQTY > 0 and (TOTALSUGGESTEDQTY<>0)".
    for (const QString &name : qryMaster_->conditionNames())
        if (qryMaster_->conditionEnabled(name) && !qryMaster_->conditionText(name).trimmed().isEmpty())
            where << QLatin1Char('(') + qryMaster_->conditionText(name) + QLatin1Char(')');
    if (!qryMaster_->whereClause.trimmed().isEmpty())
        where << QLatin1Char('(') + qryMaster_->whereClause + QLatin1Char(')');
    // The copied conditions may contain parameters of the list query, so their present values have
    // to go along.
    QVariantMap params;
    for (const QString &p : qryMaster_->paramNames())
        params.insert(p, qryMaster_->param(p));
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("update INVREPLENISHMENTITEMS set ITEMSELECTED = 1 where ")
                        + where.join(QStringLiteral(" and ")),
                    params, &t);
    });
    rereadList();
}

// Clears the ticks through the dataset, row by row, unlike SelectAll. The list therefore needs no
// second reading, and only rows that the list shows are touched.
void TfrmReplenishmentResults::DeselectAll()
{
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    if (qryMaster_->isEditing())
        common::PostDataSetWithRetry(*qryMaster_);
    // Remembers the user's row, as the loop moves the cursor through the whole list.
    const db::Bookmark at = qryMaster_->bookmark();
    qryMaster_->disableControls();
    // Turns the controls back on when the method is left in whatever way, including by an
    // exception from a post.
    struct Enable {
        db::DataSet *ds;
        ~Enable() { ds->enableControls(); }
    } enable{qryMaster_};
    qryMaster_->fetchAll();
    for (qryMaster_->first(); !qryMaster_->eof(); qryMaster_->next()) {
        // Rows without a tick are passed over, so no update is sent for them.
        if (!qryMaster_->fieldByName(QStringLiteral("ITEMSELECTED")).asBool())
            continue;
        qryMaster_->edit();
        qryMaster_->fieldByName(QStringLiteral("ITEMSELECTED")).setValue(0);
        qryMaster_->post();
    }
    qryMaster_->gotoBookmark(at);
}

// Carries a typed suggestion forward: stores it, loads all buckets into memory, lets the free
// function of the same name work them out from the current row on, writes those rows back and
// shows them again.
void TfrmReplenishmentResults::RecalculateProjection()
{
    if (m_recalculating || !qryDetail_->isActive() || qryDetail_->isEmpty())
        return;
    m_recalculating = true;
    bool progress = false;
    // Resets the flag on each way out, early returns and exceptions included; a flag left set
    // would block later recalculations. The progress window is hidden only if it was shown.
    struct Clear {
        TfrmReplenishmentResults *f;
        bool &progress;
        ~Clear()
        {
            f->m_recalculating = false;
            if (progress)
                core::HideProgress();
        }
    } clear{this, progress};
    // The item goes first, because its override flag, level and reorder quantity are read below.
    if (qryMaster_->isEditing())
        common::PostDataSetWithRetry(*qryMaster_);
    // The typed suggestion is stored first, whatever follows.
    if (qryDetail_->isEditing())
        common::PostDataSetWithRetry(*qryDetail_);
    // With the override ticked the typed figure stands as it is, and no other bucket is changed.
    if (qryMaster_->fieldByName(QStringLiteral("OVERRIDESUGGESTEDQTY")).asBool())
        return;
    // The edited bucket, used from here on as an index into the rows. With 8 buckets and from = 3,
    // all 8 are loaded but only 3 to 7 are written.
    const int from = qryDetail_->recNo();
    // Needed before counting, since the count has to cover all buckets of the item.
    qryDetail_->fetchAll();
    const int count = qryDetail_->recordCount();
    core::ShowProgress(QStringLiteral("Re-Calculating Values..."), count, false);
    progress = true;

    std::vector<ReplenishmentBucket> buckets;
    buckets.reserve(size_t(count));
    QVariantList keys;
    // Fills buckets and keys in step, so that keys.at(r) always belongs to buckets[r] when the
    // rows are written back.
    for (int r = 0; r < count; ++r) {
        ReplenishmentBucket b;
        b.opening = decimalOf(qryDetail_->valueAt(r, QStringLiteral("SUPPLYOPENINGQTY")));
        b.purchase = decimalOf(qryDetail_->valueAt(r, QStringLiteral("SUPPLYPURCHASEQTY")));
        b.assembly = decimalOf(qryDetail_->valueAt(r, QStringLiteral("SUPPLYASSEMBLYQTY")));
        b.demand = decimalOf(qryDetail_->valueAt(r, QStringLiteral("CALCDEMANDQTY")));
        b.projected = decimalOf(qryDetail_->valueAt(r, QStringLiteral("CALCPROJECTEDQTY")));
        b.suggested = decimalOf(qryDetail_->valueAt(r, kSuggested));
        b.closing = decimalOf(qryDetail_->valueAt(r, QStringLiteral("CALCCLOSINGQTY")));
        buckets.push_back(b);
        keys << qryDetail_->valueAt(r, QStringLiteral("SYSUNIQUEID"));
    }
    // Level and reorder quantity of the run; the multiple of the item
    // itself (the run's may differ).
    const db::Decimal level = decimalOf(qryMaster_->fieldByName(QStringLiteral("REORDERLEVEL")).value());
    const db::Decimal reorderQty = decimalOf(qryMaster_->fieldByName(QStringLiteral("REORDERQTY")).value());
    // Read from the item master by the current item's code; a null multiple becomes zero through
    // decimalOf.
    const db::Decimal multiple = decimalOf(db::selectValue(
        core::companyDatabase(), QStringLiteral("select REORDERMULTIPLE from ITEMMASTER where ITEMCODE = :ITEMCODE"),
        {{QStringLiteral("ITEMCODE"), qryMaster_->fieldByName(QStringLiteral("ITEMCODE")).value()}},
        core::companyReadTransaction()));
    // The namespace has to be written out: inside this method the plain name would find the member
    // function, which takes no arguments.
    inventory::RecalculateProjection(buckets, size_t(from), level, reorderQty, multiple);

    db::Database &database = core::companyDatabase();
    // All changed rows go into one transaction. Demand is left out of the update, because it only
    // feeds the calculation.
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        for (int r = from; r < count; ++r) {
            const ReplenishmentBucket &b = buckets[size_t(r)];
            // Written by key and past the dataset, so its field and post handlers are not run for
            // each row.
            db::execSql(database,
                        QStringLiteral("update INVREPLENISHMENTDETAIL set SUPPLYOPENINGQTY = :OPENING, "
                                       "CALCPROJECTEDQTY = :PROJECTED, CALCSUGGESTEDQTY = :SUGGESTED, "
                                       "CALCCLOSINGQTY = :CLOSING where SYSUNIQUEID = :ID"),
                        {{QStringLiteral("OPENING"), QVariant::fromValue(b.opening)},
                         {QStringLiteral("PROJECTED"), QVariant::fromValue(b.projected)},
                         {QStringLiteral("SUGGESTED"), QVariant::fromValue(b.suggested)},
                         {QStringLiteral("CLOSING"), QVariant::fromValue(b.closing)},
                         {QStringLiteral("ID"), keys.at(r)}},
                        &t);
        }
    });
    core::UpdateProgress(count);
    qryDetail_->disableControls();
    // The dataset still holds the old figures and has to be read again; the row the user was on is
    // then restored before the controls follow once more.
    qryDetail_->reopen();
    qryDetail_->moveTo(from);
    qryDetail_->enableControls();
    // Puts the keyboard back in the grid for the next entry, which through eventFilter also keeps
    // the bucket row as target.
    DBProjectedView->setFocus();
}

// Accepts the ticked items by stored procedure and reads the list again, as the procedure may have
// changed its rows.
void TfrmReplenishmentResults::acAcceptReplenishmentResultsExecute()
{
    // The procedure gets no arguments, so what the user has entered can reach it only through the
    // table and has to be stored first.
    if (qryMaster_->isEditing())
        common::PostDataSetWithRetry(*qryMaster_);
    core::ShowWaitMessage(QStringLiteral("Generating Data..."));
    try {
        core::ExecuteStoredProcedure(QStringLiteral("CREATE_REPLENISHREQUIREMENTS"));
        rereadList();
    } catch (...) {
        // The wait message has to go before the error travels on to the caller; the normal way out
        // hides it below.
        core::HideProgress();
        throw;
    }
    core::HideProgress();
}

// Opens a related screen for the current item. With no current row the code passed is empty.
void TfrmReplenishmentResults::acRelatedExecute(const QString &Routine)
{
    const QString code = qryMaster_->isActive() && !qryMaster_->isEmpty()
        ? qryMaster_->fieldByName(QStringLiteral("ITEMCODE")).asString()
        : QString();
    // This routine is called with two arguments, the second left empty; the other two get just the
    // item code.
    if (Routine == QLatin1String("ShowInventoryAvailability"))
        core::CallOpenRoutine(Routine, {code, QString()});
    else
        core::CallOpenRoutine(Routine, {code});
}

// Stores an open bucket edit and runs the closing script before the base class decides whether the
// window may close.
void TfrmReplenishmentResults::closeEvent(QCloseEvent *event)
{
    // Keeps the post and the script from running twice if another close event arrives during the
    // same closing.
    if (!m_closing) {
        core::RunHandler([this] {
            if (qryDetail_->isEditing())
                common::PostDataSetWithRetry(*qryDetail_);
        });
        // The script's answer does not keep the screen open.
        if (core::scriptHostInstalled())
            core::RunHandler([] {
                core::scriptHost().RunSystemActionScript(QStringLiteral("Requirements;Replenishment Results - Close"));
            });
        m_closing = true;
    }
    TScreenForm::closeEvent(event);
    // The grid layouts are saved by the closing of the screen's context.
    if (event->isAccepted()) {
        // Saved only when the window really closes, under the name showEvent restores from.
        core::RunHandler([this] { common::SaveFormSizeToRegistry(this, kStore); });
    } else {
        // The close was refused, so the next attempt has to post and run the script again.
        m_closing = false;
    }
}

void ShowReplenishmentResults()
{
    common::OpenScreen(frmReplenishmentResults);
}

// Gives other code the open screen, or null when there is none, so callers have to test the
// result.
TfrmReplenishmentResults *ReplenishmentResultsScreen()
{
    return frmReplenishmentResults.data();
}

} // namespace inventory
