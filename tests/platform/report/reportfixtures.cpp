/*
 * Builds the rows and the layout that the report tests prepare, and runs the command-line tools
 * that read their output. The layout names its data set MD_ and refers to the fields that
 * salesRows creates, so field names have to change in both places. Tests adapt the returned
 * values, for example by adding a group or a title, before an engine prepares them.
 */
#include "reportfixtures.h"

#include "platform/db/decimal.h"

#include <QProcess>
#include <QStandardPaths>
#include <QDate>

namespace reporttest {

// Rows are numbered from 1, and every value follows from that number, so tests can work out what
// to expect. Zero rows give an open, empty table.
std::unique_ptr<db::MemTable> salesRows(int rows, bool grouped)
{
    auto t = std::make_unique<db::MemTable>();
    t->addField(QStringLiteral("CUSTOMER"), db::FieldType::VarChar, 40);
    t->addField(QStringLiteral("ORDERNUMBER"), db::FieldType::VarChar, 20);
    t->addField(QStringLiteral("ORDERDATE"), db::FieldType::Date);
    t->addField(QStringLiteral("AMOUNT"), db::FieldType::Numeric, 15, 2);
    t->open();
    for (int n = 1; n <= rows; ++n) {
        t->append();
        // Grouped rows share a customer by the hundred: row 100 gives 99 / 100 + 1 = 1, "C01", and
        // row 101 gives "C02". Otherwise each row has a customer of its own.
        t->fieldByName(QStringLiteral("CUSTOMER"))
            .setValue(grouped ? QStringLiteral("C%1").arg((n - 1) / 100 + 1, 2, 10, QLatin1Char('0'))
                              : QStringLiteral("Customer %1").arg(n));
        t->fieldByName(QStringLiteral("ORDERNUMBER")).setValue(QStringLiteral("SO%1").arg(n, 4, 10, QLatin1Char('0')));
        t->fieldByName(QStringLiteral("ORDERDATE")).setValue(QDate(2026, 1, 1).addDays(n));
        // The amount is built from whole hundredths, so it is exact: row 30 gives 3750 with two
        // decimals, 37.50. The number is widened before the multiplication.
        t->fieldByName(QStringLiteral("AMOUNT")).setValue(QVariant::fromValue(db::Decimal(qint64(n) * 125, 2)));
        t->post();
    }
    // Appending leaves the table at its last row; callers get it at the first.
    t->first();
    return t;
}

report::ReportObject text(const QString &name, double left, double top, double width, double height, const QString &content)
{
    report::ReportObject o;
    o.kind = report::ObjectKind::Text;
    o.name = name;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    o.text = content;
    return o;
}

report::Layout salesLayout()
{
    using namespace report;
    Layout layout;
    layout.name = QStringLiteral("Sales by Customer");
    // The footer prints [TotalPages], a number known only once all pages have been laid out, hence
    // a second pass.
    layout.twoPass = true;
    ReportPage page;
    page.name = QStringLiteral("Page1");
    page.pageHeader.name = QStringLiteral("PageHeader1");
    page.pageHeader.height = 10;
    page.pageHeader.objects.append(text(QStringLiteral("Title"), 0, 0, 190, 8, QStringLiteral("Sales by Customer")));
    DataBand data;
    data.dataSet = QStringLiteral("MD_");
    data.band.name = QStringLiteral("MasterData1");
    data.band.height = 5;
    // The four columns are 50, 40, 40 and 60 wide and fill the 190 of the title without
    // overlapping.
    data.band.objects.append(text(QStringLiteral("Customer"), 0, 0, 50, 5, QStringLiteral("[MD_.CUSTOMER]")));
    data.band.objects.append(text(QStringLiteral("OrderNumber"), 50, 0, 40, 5, QStringLiteral("[MD_.ORDERNUMBER]")));
    ReportObject date = text(QStringLiteral("OrderDate"), 90, 0, 40, 5, QStringLiteral("[MD_.ORDERDATE]"));
    date.format = FormatKind::Date;
    date.pattern = QStringLiteral("dd/mm/yyyy");
    data.band.objects.append(date);
    ReportObject amount = text(QStringLiteral("Amount"), 130, 0, 60, 5, QStringLiteral("[MD_.AMOUNT]"));
    amount.format = FormatKind::Number;
    amount.pattern = QStringLiteral("#,##0.00");
    amount.align = Qt::AlignRight | Qt::AlignTop;
    data.band.objects.append(amount);
    // The band is copied into the page, so its objects have to be added before this.
    page.dataBands.append(data);
    page.pageFooter.name = QStringLiteral("PageFooter1");
    page.pageFooter.height = 10;
    page.pageFooter.objects.append(text(QStringLiteral("PageNo"), 0, 2, 190, 6, QStringLiteral("Page [Page] of [TotalPages]")));
    layout.pages.append(page);
    return layout;
}

bool hasTool(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// A missing program gives an empty string and leaves exitCode untouched, so callers that must tell
// this from empty output ask hasTool first.
QString runTool(const QString &program, const QStringList &arguments, int *exitCode)
{
    if (!hasTool(program))
        return QString();
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError()).left(0);
}

} // namespace reporttest
