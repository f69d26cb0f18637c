// The configured bill of a made-to-order job line, embedded: a bill of 500
// lines copied onto the line by the database when the line is written, and
// the screen's update of all 500 lines for a new header markup (each line
// priced again and written in one unit of work, the database keeping the
// extended amounts and the master's sums line by line). Target: the
// update at most 1 s.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "production/frmsalesbom.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

namespace {

constexpr int kBillLines = 500;
constexpr int kRuns = 5;

void fillBill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        for (const char *sql :
             {"update ASSEMBLYRULES set PLANNEDITEMCOSTMETHOD='Standard'",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STANDARDCOST) values ('PART', 'Part', 'EA', 7)",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SOURCEDBY, CUSTOMSTYLE) values ('MTO', "
              "'Made to order', 'EA', 'Custom', 'Manual')",
              "insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY) values ('MTO', "
              "'STD', 'MTO', 'Current', 1)",
              "insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS) values ('J1', 'Open')"})
            db::execSql(d, QLatin1String(sql), {}, &t);
        db::Query line(&d, QStringLiteral("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, "
                                          "PERBATCHQTY, STEPSEQUENCE) values ('MTO', :L, 'Item Code', 'PART', 'EA', 2, 0)"),
                       &t);
        for (int i = 1; i <= kBillLines; ++i) {
            line.setParam(QStringLiteral("L"), i * 10);
            line.execute();
        }
    });
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/configured.fdb");
    bench::makeItemsCompany(path, 0);
    bench::fillCompany(path, fillBill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::Database &d = *dm.IBDatabase;

    std::vector<double> copyTimes;
    qint64 key = 0;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        db::runInOwnTransaction(d, [&](db::Transaction &tr) {
            db::execSql(d, QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKSEQUENCE, CODETYPE, LINECODE, "
                                          "ORDERQTY, TOTALISSUEDQTY) values ('J1', :L, 10, 'Item Code', 'MTO', 1, 0)"),
                        {{QStringLiteral("L"), (i + 1) * 10}}, &tr);
        });
        copyTimes.push_back(bench::msSince(t));
    }
    db::runInOwnTransaction(d, [&](db::Transaction &tr) {
        key = db::selectValue(d, QStringLiteral("select max(SYSUNIQUEID) from JOBLINES where ORDERNUMBER='J1'"), {}, &tr)
                  .toLongLong();
    });
    bench::report("configured_bom_copy_500_lines", bench::median(copyTimes), "ms");

    production::ShowConfiguredBOM(double(key));
    production::TfrmSalesBOM *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<production::TfrmSalesBOM *>(w))
            f = s;
    if (!f)
        throw std::runtime_error("the configured bill did not open");
    std::vector<double> updateTimes;
    for (int i = 0; i < kRuns; ++i) {
        db::SqlDataSet *m = f->master();
        m->edit();
        m->fieldByName(QStringLiteral("PLANNEDMARKUPERCENT")).setValue(10 + i);
        m->post();
        QElapsedTimer t;
        t.start();
        f->UpdateLinesForHeader(production::TPriceDriver::Markup);
        updateTimes.push_back(bench::msSince(t));
    }
    const int lines = f->lines()->recordCount();
    bench::note("configured_bom_lines", lines, "lines of the bill updated each run");
    bench::report("configured_bom_update_500_lines", bench::median(updateTimes) / 1000.0, "s");
    f->close();
    return 0;
}
