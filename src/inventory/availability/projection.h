#pragma once
// The projected availability of an item over fourteen dated periods: the
// open demand and supply lines of every kind of order (as the database's
// RETURN_DEMANDANDSUPPLYLINES lists them) summed into the period each
// line's date falls in, and the balance they leave on hand.
//
// Column 1 holds everything dated on or before its date (today: overdue
// lines included); column k (2 to 14) what is dated after the date of
// column k - 1 and on or before its own. Lines dated after column 14 or
// undated are not projected.

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <memory>

namespace db {
class Database;
class Query;
class Transaction;
}

namespace inventory {

enum class AvailabilityPeriod { Days, Weeks, Months };

// "Days", "Weeks" or "Months"; anything else is days.
AvailabilityPeriod AvailabilityPeriodFromText(const QString &Text);
// The dates of the fourteen columns: column 1 is Today, then + (k - 1)
// days, 7 x (k - 1) days or k - 1 months.
QList<QDate> AvailabilityPeriodDates(AvailabilityPeriod Period, const QDate &Today);

constexpr int kProjectionColumns = 14;
constexpr int kProjectionRows = 10;

// The rows of the grid, in order.
enum ProjectionRow {
    QtyOnHandRow = 0,
    SalesOrdersRow,
    PosRow,
    JobOrdersRow,
    AssemblyIssuesRow,
    PurchaseOrdersRow,
    AssemblyReceiptsRow,
    RentalsOutRow,
    RentalsInRow,
    ExpectedOnHandRow
};
// "Qty on Hand" … "Expected On Hand Qty".
const QStringList &ProjectionRowCaptions();
// The class of the order lines that make a row ("Sales Order" for row 1);
// blank for rows 0 and 9.
QString ProjectionRowClass(int Row);
// Row 1 to 8 takes stock away (sales, point of sale, jobs, assembly issues,
// rentals out) or brings it in.
bool ProjectionRowIsDemand(int Row);

// cells[row][column - 1].
using ProjectionCells = std::array<std::array<double, kProjectionColumns>, kProjectionRows>;

struct ProjectionRequest {
    QString itemCode;
    QList<QDate> dates;       // the fourteen column dates
    bool specificSite = false; // only the orders of siteName count
    QString siteName;
    bool includePlanned = false;
    double packFactor = 1;    // every sum is divided by it
};

// The pack factor a stored pack-size factor gives: 1 for an empty or
// non-positive one (a pack of nothing would divide by zero).
double UsablePackFactor(const QVariant &Factor);

// Reads the sums of rows 1 to 8 with one statement, prepared the first
// time and executed again with new parameters on every read.
class TProjectionReader {
public:
    TProjectionReader(db::Database *Database, db::Transaction *Transaction);
    ~TProjectionReader();
    TProjectionReader(const TProjectionReader &) = delete;
    TProjectionReader &operator=(const TProjectionReader &) = delete;

    // Rows 1 to 8 of Cells (zero where nothing is due), divided by the
    // pack factor; rows 0 and 9 are left as they are.
    void read(const ProjectionRequest &Request, ProjectionCells &Cells);

private:
    std::unique_ptr<db::Query> m_query;
};

// Rows 0 and 9: from the opening on hand, each column takes away its
// demand rows and adds its supply rows; its balance is the column's
// "Expected On Hand Qty" and the next column's opening.
void ApplyRunningBalance(ProjectionCells &Cells, double OpeningOnHand);

} // namespace inventory
