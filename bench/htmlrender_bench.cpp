// A query's rows rendered as an HTML page for a script, embedded: 10,000
// rows of ten columns through DataSetToHtmlTable (the dataset opened and
// read, the page written) against a plain loop in the same run that reads
// the same rows with a prepared statement and writes the same cells. Each
// figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "reporting/htmlrendering.h"

#include <QElapsedTimer>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 7;
const QString kSelect = QStringLiteral(
    "select ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE, ITEMCATEGORY, SYSUSERCREATED, "
    "ITEMCODE as CODE2, ITEMUNIT as UNIT2, ITEMSTATUS as STATUS2 from ITEMMASTER order by ITEMCODE");

QString plainPage(core::TdmModule &dm)
{
    db::Query q(dm.IBDatabase, kSelect, dm.ReadTransaction);
    q.execute();
    const QString cellStart = QStringLiteral("<td  width=\"0\" bgcolor=\"#ffffff\"><font color=\"#000000\">");
    QString html = QStringLiteral("<html><head><title>T</title></head><body><Center><table border=1>");
    html += QStringLiteral("<tr align=\"center\">");
    for (int c = 0; c < q.columnCount(); ++c)
        html += cellStart + q.columns().at(c).name + QStringLiteral("</font></td>");
    html += QStringLiteral("</tr>");
    while (q.next()) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < q.columnCount(); ++c)
            html += cellStart + q.value(c).toString() + QStringLiteral("</font></td>");
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table></Center></body></html>");
    return html;
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &folder) {
        const QString path = folder + QStringLiteral("/htmlrender.fdb");
        bench::makeItemsCompany(path, kRows, false);
        core::TdmModule dm;
        bench::attachModule(dm, path);

        std::vector<double> pageTimes, plainTimes;
        qsizetype pageSize = 0, plainSize = 0;
        for (int run = 0; run < kRuns; ++run) {
            QElapsedTimer t;
            t.start();
            {
                db::SqlDataSet ds(dm.IBDatabase);
                ds.setTransaction(dm.ReadTransaction);
                ds.setSelectSql(kSelect);
                ds.open();
                reporting::HtmlTableOptions o;
                o.Title = QStringLiteral("T");
                pageSize = reporting::DataSetToHtmlTable(ds, o).size();
            }
            pageTimes.push_back(bench::msSince(t));
            t.restart();
            plainSize = plainPage(dm).size();
            plainTimes.push_back(bench::msSince(t));
        }
        const double page = bench::median(pageTimes);
        const double plain = bench::median(plainTimes);
        bench::note("html_page_chars", double(pageSize), "characters of the rendered page");
        bench::note("html_plain_chars", double(plainSize), "characters of the plain loop's page");
        bench::report("html_table_10k_rows", page, "ms");
        bench::report("html_table_vs_plain", page / plain, "x");
    });
}
