// The data spreadsheet filled with 100,000 rows of 20 columns (texts,
// whole and decimal numbers, dates), embedded: the window's load of the
// whole table against the plain fetch of the same rows with the same cells
// set in the workbook model, and how soon Esc stops a load. Each figure is
// the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/report/spreadsheet.h"
#include "platform/report/workbook.h"
#include "reporting/viewers/frmworksht.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 3;

// Twenty columns: eight texts, four whole numbers, four decimals, two
// floating numbers and two dates.
const QString kCreate = QStringLiteral(
    "create table BENCHSHEET (T1 varchar(20), T2 varchar(60), T3 varchar(10), T4 varchar(10), T5 varchar(30), "
    "T6 varchar(20), T7 varchar(60), T8 varchar(10), I1 integer, I2 bigint, I3 integer, I4 smallint, "
    "D1 numeric(15,2), D2 numeric(15,4), D3 numeric(15,2), D4 numeric(18,4), F1 double precision, F2 float, "
    "DT1 date, DT2 timestamp)");
const QString kFill = QStringLiteral(
    "insert into BENCHSHEET select ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE, ITEMCODE, "
    "ITEMDESCRIPTION, ITEMUNIT, SYSUNIQUEID, SYSUNIQUEID * 7, mod(SYSUNIQUEID, 1000), mod(SYSUNIQUEID, 100), "
    "SYSUNIQUEID / 100.0, SYSUNIQUEID / 7.0, mod(SYSUNIQUEID, 977) * 1.25, SYSUNIQUEID * 0.5, SYSUNIQUEID / 3.0, "
    "SYSUNIQUEID / 9.0, dateadd(mod(SYSUNIQUEID, 3650) day to date '2020-01-01'), "
    "dateadd(mod(SYSUNIQUEID, 86400) second to timestamp '2024-06-01 00:00:00') from ITEMMASTER");

// The same rows fetched and their cells set in a workbook by kind, as the
// window sets them.
double plainFill(core::TdmModule &Module)
{
    QElapsedTimer t;
    t.start();
    report::Workbook book;
    report::WorkbookSheet &sheet = book.sheet(0);
    db::Query q(Module.IBDatabase, QStringLiteral("select * from BENCHSHEET"), Module.ReadTransaction);
    q.execute();
    const int columns = q.columnCount();
    for (int c = 0; c < columns; ++c)
        sheet.setCellText(0, c, q.columns().at(c).name);
    int row = 1;
    while (q.next()) {
        for (int c = 0; c < columns; ++c) {
            const QVariant v = q.value(c);
            if (v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::QString:
                sheet.setCellText(row, c, v.toString());
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDateTime when = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                sheet.setCellDateTime(row, c, report::dateTimeToSerial(when), when.toString(QStringLiteral("dd/MM/yyyy")));
                break;
            }
            default:
                sheet.setCellNumber(row, c, v.toDouble());
                break;
            }
        }
        ++row;
    }
    if (row != kRows + 1)
        qFatal("the plain fetch read %d rows", row - 1);
    return bench::msSince(t);
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/worksheet.fdb");
    bench::makeItemsCompany(path, kRows, false);
    bench::fillCompany(path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, kCreate, {}, &t); });
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, kFill, {}, &t); });
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);

    auto *form = new reporting::TfrmWorkSht;
    form->show();
    QApplication::processEvents();

    std::vector<double> fills, plains;
    for (int run = 0; run < kRuns; ++run) {
        // From an empty sheet, as the plain fill starts.
        form->cxSpreadBook->clearActiveSheet();
        form->ViewTableName = QStringLiteral("BENCHSHEET");
        QElapsedTimer t;
        t.start();
        form->LoadTableIntoSheet();
        fills.push_back(bench::msSince(t));
        const int rows = form->cxSpreadBook->workbook().sheet(0).rowCount();
        if (rows != kRows + 1 || form->cxSpreadBook->workbook().sheet(0).columnCount() != 20)
            qFatal("the sheet holds %d rows", rows);
        plains.push_back(plainFill(dm));
    }
    const double fill = bench::median(fills);
    const double plain = bench::median(plains);
    bench::report("worksheet_fill_100000x20", fill, "ms");
    bench::report("worksheet_plain_fetch_and_cells", plain, "ms");
    bench::report("worksheet_fill_vs_plain", fill / plain, "x");

    // Esc pressed a while into a load: the time until the load has ended
    // and the window shows the rows it kept.
    std::vector<double> stops;
    for (int run = 0; run < kRuns; ++run) {
        form->ViewTableName = QStringLiteral("BENCHSHEET");
        QElapsedTimer pressed;
        QTimer::singleShot(300, form, [&] {
            pressed.start();
            QCoreApplication::postEvent(form->cxSpreadBook->view(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
        form->LoadTableIntoSheet();
        if (!pressed.isValid())
            qFatal("the load ended before Esc was pressed");
        stops.push_back(bench::msSince(pressed));
        bench::note("worksheet_rows_kept", form->RecordCount, "rows");
    }
    bench::report("worksheet_esc_stop", bench::median(stops), "ms");
    // Gone before the data module it reads through.
    delete form;
    return 0;
}
