// The projected availability's sums: the period dates, the pack factor, the
// running balance, and every cell of the projection against a direct sum of
// its lines over a random set of orders, with one prepared statement.
#include "availabilitytest.h"

#include "core/maindm.h"
#include "inventory/availability/projection.h"
#include "platform/db/database.h"

#include <QRandomGenerator>

namespace {

using namespace inventory;

// 31 January is a day the next month does not have, so the month scale must shorten it, while days
// and weeks simply step on by 1 and 7. Each last column lies 13 steps after today, because today
// itself takes the first of the fourteen.
TEST(ProjectionPeriods, ColumnOneIsTodayThenDaysWeeksOrMonths)
{
    const QDate today(2026, 1, 31);
    const QList<QDate> days = AvailabilityPeriodDates(AvailabilityPeriod::Days, today);
    const QList<QDate> weeks = AvailabilityPeriodDates(AvailabilityPeriod::Weeks, today);
    const QList<QDate> months = AvailabilityPeriodDates(AvailabilityPeriod::Months, today);
    ASSERT_EQ(days.size(), 14);
    EXPECT_EQ(days.first(), today);
    EXPECT_EQ(days.last(), QDate(2026, 2, 13));
    EXPECT_EQ(weeks.first(), today);
    EXPECT_EQ(weeks.last(), today.addDays(91));
    EXPECT_EQ(months.first(), today);
    // The last day of a shorter month stands for the 31st.
    EXPECT_EQ(months.at(1), QDate(2026, 2, 28));
    // 13 months after January 2026 is February 2027, so the 31st shrinks to the 28th once more.
    EXPECT_EQ(months.last(), QDate(2027, 2, 28));
    EXPECT_EQ(AvailabilityPeriodFromText(QStringLiteral("Months")), AvailabilityPeriod::Months);
    // An empty text is no error: it falls back to the daily scale.
    EXPECT_EQ(AvailabilityPeriodFromText(QString()), AvailabilityPeriod::Days);
}

TEST(ProjectionPackFactor, AnEmptyOrZeroFactorCountsAsOne)
{
    // The projection divides by this factor, so a null, a zero, a negative or a text that is no
    // number has to become 1. A fraction is usable as it stands: 0.5 stays 0.5 and turns a
    // quantity of 3 into 6.
    const std::pair<QVariant, double> cases[] = {
        {QVariant(), 1}, {QVariant(0.0), 1}, {QVariant(-6.0), 1}, {QVariant(QStringLiteral("x")), 1},
        {QVariant(6.0), 6}, {QVariant(0.5), 0.5}};
    for (const auto &[factor, usable] : cases)
        EXPECT_DOUBLE_EQ(UsablePackFactor(factor), usable) << factor.toString().toStdString();
}

TEST(ProjectionBalance, DemandTakesAwaySupplyAddsAndEachColumnOpensTheNext)
{
    // Rows are the classes, columns the periods. Worked through: 10 - 4 = 6, 6 + 6 = 12, 12 - 3 =
    // 9, nothing moves, 9 + 3 = 12. Each result is the expected figure of its column and the
    // on-hand figure of the next.
    ProjectionCells cells{};
    cells[SalesOrdersRow][0] = 4;
    cells[PurchaseOrdersRow][1] = 6;
    cells[RentalsOutRow][2] = 3;
    cells[RentalsInRow][4] = 3;
    // The opening 10 goes in twice, as the first on-hand cell and as the argument; with the same
    // number in both, this test does not show which one ApplyRunningBalance reads.
    cells[QtyOnHandRow][0] = 10;
    ApplyRunningBalance(cells, 10);
    EXPECT_DOUBLE_EQ(cells[QtyOnHandRow][0], 10);
    EXPECT_DOUBLE_EQ(cells[ExpectedOnHandRow][0], 6);
    EXPECT_DOUBLE_EQ(cells[QtyOnHandRow][1], 6);
    EXPECT_DOUBLE_EQ(cells[ExpectedOnHandRow][1], 12);
    EXPECT_DOUBLE_EQ(cells[ExpectedOnHandRow][2], 9);
    EXPECT_DOUBLE_EQ(cells[ExpectedOnHandRow][3], 9);
    EXPECT_DOUBLE_EQ(cells[ExpectedOnHandRow][4], 12);
    // Nothing moves after the fifth column, so its 12 is carried unchanged to the last one.
    EXPECT_DOUBLE_EQ(cells[ExpectedOnHandRow][13], 12);
    EXPECT_DOUBLE_EQ(cells[QtyOnHandRow][13], 12);
}

// Hands the tests the application's own connection and read transaction, which TProjectionReader
// is built on.
class ProjectionSums : public availabilitytest::AvailabilityTest {
protected:
    db::Database *database() const { return core::dmModule()->IBDatabase; }
    db::Transaction *transaction() const { return core::dmModule()->ReadTransaction; }
};

// Random lines of every class, some outside the fourteen days, some
// closed, planned or at the other site; each cell must equal the sum of the
// lines the rules count for it.
TEST_F(ProjectionSums, EveryCellIsTheSumOfItsLines)
{
    // The fixed seed draws the same orders on every run, so a failing cell can be reproduced.
    // Adding or reordering a draw below changes all the lines after it.
    QRandomGenerator random(57);
    ProjectionCells expected{};
    ProjectionCells expectedPlanned{};
    const QList<QDate> dates = AvailabilityPeriodDates(AvailabilityPeriod::Days, today);
    // The column of a date: 1 for anything by today, 0 after the last one.
    const auto columnOf = [&](const QDate &d) {
        // The first date not before d wins. Three days overdue gives column 1, thirteen days ahead
        // gives 14, and fourteen days ahead finds no column and gives 0.
        for (int k = 0; k < 14; ++k)
            if (d <= dates.at(k))
                return k + 1;
        return 0;
    };
    // Restates the counting rules apart from the SQL. It knows nothing of closed orders: the
    // caller leaves those out before calling.
    const auto count = [&](int row, const QDate &due, double qty, const QString &status, const QString &site) {
        const int column = columnOf(due);
        if (column == 0 || site != QLatin1String("North"))
            return;
        // Point-of-sale orders count whatever the planned box says.
        if (status != QLatin1String("Planned") || row == PosRow)
            expected[row][column - 1] += qty;
        // The planned totals take in what the plain totals hold and the planned lines besides, so
        // this sum has no status test.
        expectedPlanned[row][column - 1] += qty;
    };
    const QStringList statuses = {QStringLiteral("Open"), QStringLiteral("Planned"), QStringLiteral("Closed")};
    // "North" stands twice, so about two lines in three belong to the requested site.
    const QStringList sites = {QStringLiteral("North"), QStringLiteral("North"), QStringLiteral("O'Neill's")};
    for (int i = 0; i < 300; ++i) {
        // The upper bound is exclusive: offsets run from -5 to 19, which gives overdue lines as
        // well as lines past the last column.
        const QDate due = day(int(random.bounded(-5, 20)));
        // Quarters from 1 to 10.75 are exact in binary, so the sums compared below gather no
        // rounding of their own.
        const double qty = 1 + random.bounded(40) * 0.25;
        const QString status = statuses.at(int(random.bounded(3)));
        const QString site = sites.at(int(random.bounded(3)));
        const QString order = QStringLiteral("R%1").arg(i);
        const bool open = status != QLatin1String("Closed");
        // Remainders 6 and 7 both fall to the default branch, so rentals get twice the share of
        // each other class.
        switch (i % 8) {
        case 0: {
            // The expected cell is in the item's own unit: 2.5 in boxes of 12 counts as 30.
            const bool box = random.bounded(2) == 1;
            salesLine(order, status, site, QStringLiteral("A1"), qty, 0, box ? QStringLiteral("BOX") : QStringLiteral("EA"), due);
            if (open)
                count(SalesOrdersRow, due, box ? qty * 12 : qty, status, site);
            break;
        }
        case 1: {
            // A sale that is not an order, or already made, is no demand.
            const bool isOrder = random.bounded(4) != 0;
            // Point-of-sale orders have their own status words, so Open and Closed are translated
            // and Planned is kept.
            const QString saleStatus = status == QLatin1String("Open")     ? QStringLiteral("OnHold")
                                       : status == QLatin1String("Closed") ? QStringLiteral("Complete")
                                                                           : status;
            posLine(order, saleStatus, isOrder ? QStringLiteral("Order") : QStringLiteral("Invoice"), site,
                    QStringLiteral("A1"), qty, due);
            // Both the open test and count() use the drawn status, not the translated one; for
            // PosRow a planned line counts in both totals.
            if (open && isOrder)
                count(PosRow, due, qty, status, site);
            break;
        }
        case 2:
            jobLine(order, status, site, QStringLiteral("A1"), qty, due);
            if (open)
                count(JobOrdersRow, due, qty, status, site);
            break;
        case 3:
            assemblyIssue(order, status, site, QStringLiteral("A1"), qty, due);
            if (open)
                count(AssemblyIssuesRow, due, qty, status, site);
            break;
        case 4:
            purchaseLine(order, status, site, QStringLiteral("A1"), qty, due);
            if (open)
                count(PurchaseOrdersRow, due, qty, status, site);
            break;
        case 5:
            assemblyReceipt(order, status, site, QStringLiteral("A1"), qty, due);
            if (open)
                count(AssemblyReceiptsRow, due, qty, status, site);
            break;
        default: {
            // Rentals count whatever the order's state, planned aside.
            const QDate back = due.addDays(int(random.bounded(0, 6)));
            rental(order, status, site, QStringLiteral("A1"), qty, due, back);
            count(RentalsOutRow, due, qty, status, site);
            count(RentalsInRow, back, qty, status, site);
            break;
        }
        }
    }
    // Another item's lines are not this item's.
    purchaseLine(QStringLiteral("X1"), QStringLiteral("Open"), QStringLiteral("North"), QStringLiteral("A2"), 99, day(1));

    TProjectionReader reader(database(), transaction());
    ProjectionRequest request{.itemCode = QStringLiteral("A1"), .dates = dates, .specificSite = true,
                              .siteName = QStringLiteral("North")};
    ProjectionCells cells{};
    reader.read(request, cells);
    // Taken after the first read, which has prepared the statements, so the differences below
    // belong to the second read alone.
    const auto prepared = database()->statementCounts().prepared;
    const auto executed = database()->statementCounts().executed;
    request.includePlanned = true;
    ProjectionCells planned{};
    reader.read(request, planned);
    // Read again: nothing new prepared, at most one statement per class.
    EXPECT_EQ(database()->statementCounts().prepared, prepared);
    EXPECT_LE(database()->statementCounts().executed - executed, 8u);
    // The loop relies on the class rows standing together from SalesOrdersRow to RentalsInRow; a
    // class placed outside that range would go unchecked.
    for (int row = SalesOrdersRow; row <= RentalsInRow; ++row)
        for (int k = 0; k < 14; ++k) {
            EXPECT_NEAR(cells[row][k], expected[row][k], 1e-9) << "row " << row << " column " << k + 1;
            EXPECT_NEAR(planned[row][k], expectedPlanned[row][k], 1e-9) << "row " << row << " column " << k + 1;
        }

    // Divided by the pack factor, exactly.
    request.packFactor = 4;
    // includePlanned is still set from the read before, so the totals to divide are the planned
    // ones.
    ProjectionCells packed{};
    reader.read(request, packed);
    for (int row = SalesOrdersRow; row <= RentalsInRow; ++row)
        for (int k = 0; k < 14; ++k)
            EXPECT_NEAR(packed[row][k], expectedPlanned[row][k] / 4, 1e-9);
}

// Items kept in their own unit have no conversion row for it: such lines
// count one for one, while a unit that is neither counts nothing.
TEST_F(ProjectionSums, TheItemsOwnUnitNeedsNoConversionRow)
{
    exec(QStringLiteral("delete from ITEMUNITS where ITEMCODE='A2'"));
    purchaseLine(QStringLiteral("PO1"), QStringLiteral("Open"), QStringLiteral("North"), QStringLiteral("A2"), 5, day(1));
    // The unit is written in lower case and still has to be taken as the item's own.
    salesLine(QStringLiteral("SO1"), QStringLiteral("Open"), QStringLiteral("North"), QStringLiteral("A2"), 3, 0,
              QStringLiteral("ea"), day(0));
    // CTN is neither the item's unit nor in ITEMUNITS, so its 4 is dropped: the cell shows 3, not
    // 7.
    salesLine(QStringLiteral("SO2"), QStringLiteral("Open"), QStringLiteral("North"), QStringLiteral("A2"), 4, 0,
              QStringLiteral("CTN"), day(0));
    TProjectionReader reader(database(), transaction());
    ProjectionRequest request{.itemCode = QStringLiteral("A2"),
                              .dates = AvailabilityPeriodDates(AvailabilityPeriod::Days, today)};
    ProjectionCells cells{};
    reader.read(request, cells);
    EXPECT_DOUBLE_EQ(cells[PurchaseOrdersRow][1], 5);
    EXPECT_DOUBLE_EQ(cells[SalesOrdersRow][0], 3);
}

TEST_F(ProjectionSums, QuotesInTheCodeOrSiteAreValuesNotSql)
{
    exampleLines(QStringLiteral("O'Neill's"));
    TProjectionReader reader(database(), transaction());
    // Spliced into the statement, this text would close the quotes and make the condition true for
    // every item. Bound as a value it is the code of no item, so the cells stay zero.
    ProjectionRequest request{.itemCode = QStringLiteral("A1' or '1'='1"),
                              .dates = AvailabilityPeriodDates(AvailabilityPeriod::Days, today)};
    ProjectionCells cells{};
    reader.read(request, cells);
    for (int row = SalesOrdersRow; row <= RentalsInRow; ++row)
        for (double v : cells[row])
            EXPECT_EQ(v, 0);
    // The site with quotes filters like any other.
    request.itemCode = QStringLiteral("A1");
    request.specificSite = true;
    request.siteName = QStringLiteral("O'Neill's");
    reader.read(request, cells);
    EXPECT_DOUBLE_EQ(cells[SalesOrdersRow][0], 7);
    EXPECT_DOUBLE_EQ(cells[PurchaseOrdersRow][1], 12);
    request.siteName = QStringLiteral("North");
    // The cells still hold 7 and 12 from the read before; read() has to clear them, or the zeros
    // below would fail.
    reader.read(request, cells);
    EXPECT_DOUBLE_EQ(cells[SalesOrdersRow][0], 0);
    EXPECT_DOUBLE_EQ(cells[PurchaseOrdersRow][1], 0);
}

} // namespace
