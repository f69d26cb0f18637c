#pragma once
// Pages that a company adds to the line-entry page control of an order
// screen: each USERDEFORDERTAB row of the screen gives a page with a
// read-only grid over the row's statement, whose parameters are taken from
// the order's detail entry ("dsDetailEntry"). A page's statement runs, and
// its columns are built, when the user first turns to it.

#include <QString>

class QTabWidget;
class QWidget;

namespace db {
class SqlDataSet;
}
namespace ui {
class TGridView;
}

namespace common {

// One page per row of ScreenName ("Sales Orders", "Purchase Orders", "Job
// Orders", "Assembly Orders"), in query order, after the designed pages:
// page and grid "UDefTab_" + N, dataset "UDefQry_" + N, data source
// "UDefDS_" + N and view "UDefGridView_" + N, N the page count once the
// page is added. The statements run on the read-only read transaction.
void CreateUserDefinedOrderTabs(QWidget *Form, const QString &ScreenName, QTabWidget *PageControl);
// The page turned to is a company's page whose statement has not run yet:
// it runs, and the page's columns are built. Later visits leave it alone
// (it follows the order).
void OpenUserDefinedOrderTab(QTabWidget *PageControl);
// The view's columns rebuilt from the dataset's fields: read-only, captions
// with blanks for "_", money with the company's mask, hyperlinks clickable,
// images stretched, the system columns hidden. A select of "*" is keyed by
// SYSUNIQUEID, one naming GRIDUNIQUEINDEX by that; without a key the view
// runs in grid mode without filtering or sorting.
void BuildUserTabColumns(db::SqlDataSet *DataSet, ui::TGridView *View);

} // namespace common
