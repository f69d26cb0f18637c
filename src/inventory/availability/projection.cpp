/*
 * Sums an item's open demand and supply lines into fourteen dated columns and carries an on-hand
 * balance across them. A caller turns a period and a start day into the column dates and hands
 * them to the reader, which fills rows 1 to 8 with one grouped statement; the running balance is
 * then worked out over the same cells. The reader has to run first, because the balance is built
 * from the rows it fills.
 */
#include "inventory/availability/projection.h"

#include "platform/db/query.h"

#include <QVariant>

namespace inventory {

namespace {

// One pass over the item's open lines: each line goes to the column its
// date falls in (1 for anything due by the first date), and the sums come
// back per class and column. Every value is a parameter.
QString projectionSql()
{
    // The first true condition wins, so the dates have to rise from column to column. With D1 = 1
    // June, D2 = 2 June and D3 = 3 June, a line due 2 June fails D1 and lands in column 2,
    // although it meets D3 as well.
    QString bucket = QStringLiteral("case");
    for (int k = 1; k <= kProjectionColumns; ++k)
        bucket += QStringLiteral(" when REQUIREDDATE <= :D%1 then %1").arg(k);
    bucket += QStringLiteral(" end");
    return QStringLiteral("select ORDERCLASS, %1 as PERIOD, sum(REMAININGQTY) as QTY "
                          "from RETURN_DEMANDANDSUPPLYLINES(:ITEMCODE, null, :SPECIFICSITE, :SITENAME, :INCLUDEPLANNED) "
                          "where REQUIREDDATE <= :D%2 "
                          "group by 1, 2")
        .arg(bucket)
        .arg(kProjectionColumns);
}

} // namespace

AvailabilityPeriod AvailabilityPeriodFromText(const QString &Text)
{
    if (Text.compare(QLatin1String("Weeks"), Qt::CaseInsensitive) == 0)
        return AvailabilityPeriod::Weeks;
    if (Text.compare(QLatin1String("Months"), Qt::CaseInsensitive) == 0)
        return AvailabilityPeriod::Months;
    return AvailabilityPeriod::Days;
}

QList<QDate> AvailabilityPeriodDates(AvailabilityPeriod Period, const QDate &Today)
{
    QList<QDate> dates;
    for (int k = 1; k <= kProjectionColumns; ++k) {
        switch (Period) {
        case AvailabilityPeriod::Days: dates << Today.addDays(k - 1); break;
        case AvailabilityPeriod::Weeks: dates << Today.addDays(7 * (k - 1)); break;
        // Months are added to Today and not to the previous column, so a month end is not lost: 31
        // January is followed by 28 February (29 in a leap year) and then 31 March.
        case AvailabilityPeriod::Months: dates << Today.addMonths(k - 1); break;
        }
    }
    return dates;
}

const QStringList &ProjectionRowCaptions()
{
    static const QStringList captions = {
        QStringLiteral("Qty on Hand"),         QStringLiteral("(-) Sales Orders"),     QStringLiteral("(-) POS"),
        QStringLiteral("(-) Job Orders"),      QStringLiteral("(-) Assembly Issues"),  QStringLiteral("(+) Purchase Orders"),
        QStringLiteral("(+) Assembly Receipts"), QStringLiteral("(-) Rentals Out"),    QStringLiteral("(+) Rentals In"),
        QStringLiteral("Expected On Hand Qty")};
    return captions;
}

QString ProjectionRowClass(int Row)
{
    // Indexed by ProjectionRow and compared exactly with ORDERCLASS in read(): a word changed here
    // leaves its row at zero.
    static const char *const classes[kProjectionRows] = {
        "", "Sales Order", "POS Order", "Job Order", "Assembly Issue", "Purchase Order", "Assembly Receipt",
        "Rental Out", "Rental In", ""};
    return Row >= 0 && Row < kProjectionRows ? QLatin1String(classes[Row]) : QString();
}

bool ProjectionRowIsDemand(int Row)
{
    return Row == SalesOrdersRow || Row == PosRow || Row == JobOrdersRow || Row == AssemblyIssuesRow
        || Row == RentalsOutRow;
}

double UsablePackFactor(const QVariant &Factor)
{
    // Null, text that is not a number, 0 and -2 all give 1; 12 gives 12.
    bool ok = false;
    const double f = Factor.isValid() && !Factor.isNull() ? Factor.toDouble(&ok) : 0;
    return ok && f > 0 ? f : 1;
}

TProjectionReader::TProjectionReader(db::Database *Database, db::Transaction *Transaction)
    : m_query(std::make_unique<db::Query>(Database, projectionSql(), Transaction))
{
    m_query->description = QStringLiteral("Projected availability");
}

TProjectionReader::~TProjectionReader() = default;

void TProjectionReader::read(const ProjectionRequest &Request, ProjectionCells &Cells)
{
    // Cleared before the dates are checked, so a request with the wrong number of dates leaves
    // zeros and not the sums of an earlier read.
    for (int row = SalesOrdersRow; row <= RentalsInRow; ++row)
        Cells[row].fill(0);
    if (Request.dates.size() != kProjectionColumns)
        return;
    const double pack = Request.packFactor > 0 ? Request.packFactor : 1;
    db::Query &q = *m_query;
    q.setParam(QStringLiteral("ITEMCODE"), Request.itemCode);
    q.setParam(QStringLiteral("SPECIFICSITE"), Request.specificSite ? 1 : 0);
    q.setParam(QStringLiteral("SITENAME"), Request.siteName);
    q.setParam(QStringLiteral("INCLUDEPLANNED"), Request.includePlanned ? 1 : 0);
    for (int k = 1; k <= kProjectionColumns; ++k)
        q.setParam(QStringLiteral("D%1").arg(k), Request.dates.at(k - 1));
    q.execute();
    while (q.next()) {
        const QString orderClass = q.value(0).toString();
        const int column = q.value(1).toInt();
        if (column < 1 || column > kProjectionColumns)
            continue;
        // A class that matches no row is passed over. A sum of 24 with a pack factor of 12 adds 2
        // to its cell.
        for (int row = SalesOrdersRow; row <= RentalsInRow; ++row)
            if (ProjectionRowClass(row) == orderClass)
                Cells[row][column - 1] += q.value(2).toDouble() / pack;
    }
    q.close();
}

void ApplyRunningBalance(ProjectionCells &Cells, double OpeningOnHand)
{
    // The opening must be in the same packs as the cells. Opening 10 with sales 4 and purchases 6
    // in column 1 gives 12, which also opens column 2; a balance below zero is carried on as it
    // is.
    double balance = OpeningOnHand;
    for (int k = 0; k < kProjectionColumns; ++k) {
        for (int row = SalesOrdersRow; row <= RentalsInRow; ++row)
            balance += ProjectionRowIsDemand(row) ? -Cells[row][k] : Cells[row][k];
        Cells[ExpectedOnHandRow][k] = balance;
        if (k + 1 < kProjectionColumns)
            Cells[QtyOnHandRow][k + 1] = balance;
    }
}

} // namespace inventory
