/*
 * Adds a company's own pages to an order screen in two steps. The first step reads the page rows
 * and gives each page a grid, a view and a dataset holding the stored statement, but opens none of
 * these datasets. The second, run for the page in front, opens its dataset and makes the view's
 * columns from the fields that come back. No list of pages is kept: the second step knows a page
 * by its object name and reaches the dataset through the page's grid and active view.
 */
#include "common/userordertabs.h"

#include "common/columnproperties.h"
#include "common/currencydisplay.h"
#include "common/hyperlinks.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/moduleservices.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"

#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace common {

namespace {

// Names both the page and its grid, and is how OpenUserDefinedOrderTab tells these pages from the
// designed ones, so a designed page must not have it in its object name.
const QString kTabPrefix = QStringLiteral("UDefTab_");

// The main data module's grid pop-up over the grid.
void useGridOptionsMenu(ui::TGrid *Grid)
{
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is also the context object of the connection, so the captured pointer is not used
    // after the grid is gone.
    QObject::connect(Grid, &QWidget::customContextMenuRequested, Grid, [Grid](const QPoint &at) {
        core::TGoToMenus &menus = core::goToMenus();
        if (!menus.mnuGridOptions)
            return;
        // One menu serves many grids, so the grid it was opened for is noted before it shows.
        menus.PopupComponent = Grid;
        menus.mnuGridOptions->popup(Grid->mapToGlobal(at));
    });
}

bool isSystemColumn(const QString &Name)
{
    return Name == QLatin1String("SYSUNIQUEID") || Name == QLatin1String("GRIDUNIQUEINDEX")
        || Name == QLatin1String("SYSDATECREATED") || Name == QLatin1String("SYSDATEMODIFIED");
}

} // namespace

void CreateUserDefinedOrderTabs(QWidget *Form, const QString &ScreenName, QTabWidget *PageControl)
{
    if (!Form || !PageControl)
        return;
    core::TdmModule *dm = core::dmModule();
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select TABCAPTION,SQLSTATEMENT from USERDEFORDERTAB where SCREENNAME=:SCREENNAME"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("SCREENNAME"), ScreenName);
    q.execute();
    // The record the screen shows on its detail page ("qryMasterEntry_" of
    // every record and document screen): the statement's parameters named
    // after its fields follow the order shown.
    auto *master = Form->findChild<db::DataSet *>(QStringLiteral("qryMasterEntry_"));
    while (q.next()) {
        auto *page = new QWidget;
        const int index = PageControl->addTab(page, q.value(0).toString());
        // Counted after the page is added, designed pages included: with three designed pages the
        // first company page is UDefTab_4, not UDefTab_1.
        const QString n = QString::number(PageControl->count());
        page->setObjectName(kTabPrefix + n);
        Q_UNUSED(index);

        // A statement a company wrote: read only, whatever it asks.
        auto *data = new db::SqlDataSet(dm->IBDatabase, Form);
        data->setObjectName(QStringLiteral("UDefQry_") + n);
        data->setTransaction(dm->ReadTransaction);
        // The statement is only stored here; it stays unopened until OpenUserDefinedOrderTab finds
        // the dataset inactive.
        data->setSelectSql(q.value(1).toString());
        if (master)
            data->setMasterSource(master);
        // The data source of the page is its dataset under a second name.
        data->setProperty("dataSourceName", QStringLiteral("UDefDS_") + n);

        auto *grid = new ui::TGrid(kTabPrefix + n, page);
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("UDefGridView_") + n);
        view->setDataSet(data);
        useGridOptionsMenu(grid);
        InstallHyperlinkClicks(view);
    }
    q.close();
}

void OpenUserDefinedOrderTab(QTabWidget *PageControl)
{
    QWidget *page = PageControl ? PageControl->currentWidget() : nullptr;
    if (!page || !page->objectName().contains(kTabPrefix))
        return;
    auto *grid = page->findChild<ui::TGrid *>();
    ui::TGridView *view = grid ? grid->activeView() : nullptr;
    auto *data = view ? qobject_cast<db::SqlDataSet *>(view->dataSet()) : nullptr;
    if (!data || data->isActive())
        return;
    // The order matters: the columns are made from the opened dataset's fields, and an open that
    // throws skips the column building.
    core::RunHandler([&] {
        data->open();
        BuildUserTabColumns(data, view);
    });
}

void BuildUserTabColumns(db::SqlDataSet *DataSet, ui::TGridView *View)
{
    if (!DataSet || !View)
        return;
    View->clearColumns();
    // Cleared first, so that a rebuild for a statement without a key does not keep the key of an
    // earlier one.
    DataSet->setKeyFields({});
    const QString fields = DataSet->fieldsClause;
    QString key;
    // The star is tested first, so a clause with both a star and GRIDUNIQUEINDEX is keyed by
    // SYSUNIQUEID.
    if (fields.contains(QLatin1Char('*')))
        key = QStringLiteral("SYSUNIQUEID");
    else if (fields.contains(QLatin1String("GRIDUNIQUEINDEX"), Qt::CaseInsensitive))
        key = QStringLiteral("GRIDUNIQUEINDEX");
    if (!key.isEmpty() && DataSet->findField(key))
        DataSet->setKeyFields({key});
    View->gridMode = key.isEmpty();
    View->columnFiltering = !key.isEmpty();
    View->columnSorting = !key.isEmpty();
    const QString mask = BuildCurrencyFormatMask(QString(), -1);
    // The domains must be loaded before the loop, because def.domain helps to choose each column's
    // editor.
    DataSet->loadFieldDomains();
    try {
        for (const db::FieldDef &def : DataSet->fieldDefs()) {
            // Only the caption is changed: ORDER_NO reads "ORDER NO", while the column keeps the
            // field name ORDER_NO.
            ui::TGridColumn *column = View->addColumn(def.name, QString(def.name).replace(QLatin1Char('_'), QLatin1Char(' ')));
            column->setObjectName(View->name() + def.name);
            column->properties = GetColumnPropertiesClass(def.type, def.name, def.domain);
            // A picture fills its cell.
            if (column->properties.kind == ui::EditorKind::Image)
                column->properties.stretchImage = true;
            if (column->properties.kind == ui::EditorKind::Currency) {
                column->properties.decimals = NumberOfDecimalPlaces();
                column->properties.displayMask = mask;
            }
            column->readOnly = true;
            column->properties.readOnly = true;
            column->setMinWidth(15);
            if (isSystemColumn(def.name)) {
                column->setVisible(false);
                column->hiddenInCustomization = def.name == QLatin1String("GRIDUNIQUEINDEX");
            }
        }
    } catch (...) {
        // Columns added before the failure are still announced and sized, so the view matches its
        // column list when the error goes on to the caller.
        View->columnsChanged();
        View->bestFitColumns();
        throw;
    }
    View->columnsChanged();
    View->bestFitColumns();
}

} // namespace common
