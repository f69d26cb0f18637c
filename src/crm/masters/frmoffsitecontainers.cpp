/*
 * Shows quantities by container type and item in a list, and the customers behind the chosen row
 * in a second grid on the detail page. Both come from the declaration: the list's key fields,
 * CONTAINERTYPE and ITEMCODE, carry the same names as the parameters of the detail query. The
 * constructor then adds the customer grid and a strip with a reports button. The window's size is
 * restored when it is first shown and saved when it closes.
 */
#include "crm/masters/frmoffsitecontainers.h"

#include "common/gridlayouts.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace crm {

namespace {

QPointer<TfrmOffSiteContainers> frmOffSiteContainers;

// Saving and restoring must use the same name. Changing it would leave sizes already saved unread.
const QString kOffSiteStore = QStringLiteral("OffSiteContainers");

ui::ScreenDeclaration offSiteDeclaration()
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select * from PACKINGCONTTYPEITEMS order by CONTAINERTYPE, ITEMCODE");
    d.master.keyFields = {QStringLiteral("CONTAINERTYPE"), QStringLiteral("ITEMCODE")};
    d.master.description = QStringLiteral("GoFirst");
    // "is not distinct from" treats two nulls as equal, so a container type without an item still
    // finds its customers. A plain "=" would return no rows for it.
    d.entry.selectSql = QStringLiteral("select * from PACKINGCONTTYPEITEMCUST where CONTAINERTYPE=:CONTAINERTYPE "
                                       "and ITEMCODE is not distinct from :ITEMCODE order by ITEMCODE, CUSTOMER");
    // CUSTOMER completes the key, since one list row can have several customers.
    d.entry.keyFields = {QStringLiteral("CONTAINERTYPE"), QStringLiteral("ITEMCODE"), QStringLiteral("CUSTOMER")};
    d.entry.description = QStringLiteral("GoFirst");
    d.listColumns = {{"CONTAINERTYPE", "Container Type", 130}, {"ITEMCODE", "Item Code", 130},
                     {"ITEMDESCRIPTION", "Item Description", 250}, {"ITEMUNIT", "Item Unit", 70},
                     {"PRIMARYSUPPLIER", "Primary Supplier", 160}, {"OFFSITEQTY", "Off-Site Qty", 90}};
    d.masterActions = false;
    d.entryHoldsRows = true;
    return d;
}

} // namespace

TfrmOffSiteContainers::TfrmOffSiteContainers(QWidget *parent)
    : TScreenForm(QStringLiteral("frmOffSiteContainers"), QStringLiteral("Off Site Containers"), parent)
{
    // Must come first: the code below uses the page, the list view and the data set that the
    // declaration sets up.
    declare(offSiteDeclaration(), common::companyScreenContext());
    resize(900, 560);
    // The Detail page: the customers holding the list row's containers.
    auto *page = qobject_cast<QBoxLayout *>(tsEntry->layout());
    // A page that has no layout yet gets a vertical one, which it then owns.
    if (!page)
        page = new QVBoxLayout(tsEntry);
    cxGridDetail = new ui::TGrid(QStringLiteral("cxGridDetail"), tsEntry);
    DBDetailView = cxGridDetail->addTableView(QStringLiteral("DBDetailView"));
    DBDetailView->addColumn(QStringLiteral("CONTAINERTYPE"), QStringLiteral("Container Type"), 130);
    DBDetailView->addColumn(QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), 130);
    DBDetailView->addColumn(QStringLiteral("CUSTOMER"), QStringLiteral("Customer"), 220);
    DBDetailView->addColumn(QStringLiteral("CUSTOMERQTY"), QStringLiteral("Customer Qty"), 100);
    DBDetailView->setDataSet(qryMasterEntry_);
    page->addWidget(cxGridDetail);
    // Neither grid changes a figure.
    for (ui::TGridDBTableView *view : {DBView, DBDetailView}) {
        // Keeps keys and clicks from opening an editor, and the columns are marked read-only as
        // well.
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        for (ui::TGridColumn *c : view->columns())
            c->readOnly = true;
    }
    connect(DBDetailView, &QAbstractItemView::doubleClicked, this, [this] { showEntryPage(); });

    // The reports of the container type of the detail row.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pnlToolBar"));
    auto *stripLayout = new QHBoxLayout(strip);
    stripLayout->setContentsMargins(4, 2, 4, 2);
    // The stretch takes the free width and so pushes the button to the right edge.
    stripLayout->addStretch(1);
    btnReports = new QToolButton(strip);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->setText(QStringLiteral("Reports"));
    pumnuOffSiteContainerReports = new QMenu(this);
    pumnuOffSiteContainerReports->setObjectName(QStringLiteral("pumnuOffSiteContainerReports"));
    stripLayout->addWidget(btnReports);
    // The menu is passed along on each click, so nothing has to be filled while the screen is
    // being built.
    connect(btnReports, &QToolButton::clicked, this, [this] {
        core::RunHandler([this] {
            common::DropDownReports(QStringLiteral("acBTNOffSiteContainers"), btnReports, pumnuOffSiteContainerReports);
        });
    });
    // Place 0 puts the strip above everything else in the form.
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(0, strip);
}

TfrmOffSiteContainers::~TfrmOffSiteContainers() = default;

void TfrmOffSiteContainers::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    // A window can receive several show events, for example after being hidden or minimised.
    // Restoring the size each time would undo the user's own resizing.
    if (!m_shownOnce)
        core::RunHandler([this] { common::RestoreFormSizeFromRegistry(this, kOffSiteStore); });
    m_shownOnce = true;
}

void TfrmOffSiteContainers::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    // The base class may refuse the close, so the size is saved only when the window really goes.
    if (event->isAccepted())
        core::RunHandler([this] { common::SaveFormSizeToRegistry(this, kOffSiteStore); });
}

void ShowOffSiteContainers()
{
    common::OpenScreen(frmOffSiteContainers);
}

} // namespace crm
