// Grid exports and the simple inquiry over 100,000 rows of ten columns,
// embedded: the comma-separated export of a grid against a plain loop that
// writes the same cells through QFile in the same run, the workbook
// export, and how soon the simple inquiry over the same rows shows its
// first rows. Each figure is the median of several runs.

#include "benchsupport.h"

#include "common/frmsimpleinquiry.h"
#include "core/maindm.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/tablewriters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace {

constexpr int kRows = 100000;
constexpr int kRuns = 5;
const QString kSelect = QStringLiteral(
    "select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE, SYSDATECREATED, "
    "SYSUSERCREATED, ITEMCODE as CODE2, SYSUNIQUEID * 3 as TRIPLE from ITEMMASTER order by ITEMCODE");

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/gridexport.fdb");
    bench::makeItemsCompany(path, kRows, false);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    // A grid of the ten columns over every row, read before the timing so
    // that both sides write the same cells from memory.
    db::SqlDataSet ds(dm.IBDatabase);
    ds.setTransaction(dm.ReadTransaction);
    ds.setSelectSql(kSelect);
    ds.description = QStringLiteral("GoFirst");
    ui::TGrid grid(QStringLiteral("ListGrid"));
    ui::TGridDBTableView *view = grid.addTableView(QStringLiteral("DBView"));
    view->setDataSet(&ds);
    ds.open();
    for (const QString &field : ds.fieldNames())
        view->addColumn(field, field);
    view->prepareExportRows();

    const QString csv = dir.path() + QStringLiteral("/grid.csv");
    std::vector<double> exportTimes, plainTimes, xlsxTimes;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        QString error;
        if (!ui::writeTableCsv(*view, csv, {}, &error))
            qFatal("%s", qPrintable(error));
        exportTimes.push_back(t.nsecsElapsed() / 1e6);

        // The plain loop: the same cell texts joined by commas, written in
        // one go per row.
        t.restart();
        QFile file(dir.path() + QStringLiteral("/plain.csv"));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const int rows = view->dataModel()->rowCount();
        const int columns = view->columnCount();
        for (int r = 0; r < rows; ++r) {
            QString line;
            for (int c = 0; c < columns; ++c) {
                if (c)
                    line += QLatin1Char(',');
                line += view->dataModel()->text(r, c);
            }
            line += QLatin1String("\r\n");
            file.write(line.toUtf8());
        }
        file.close();
        plainTimes.push_back(t.nsecsElapsed() / 1e6);
    }
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        QString error;
        if (!ui::writeTableXlsx(*view, dir.path() + QStringLiteral("/grid.xlsx"), {}, &error))
            qFatal("%s", qPrintable(error));
        xlsxTimes.push_back(t.nsecsElapsed() / 1e6);
    }
    const double exportMs = bench::median(exportTimes);
    bench::report("export_csv_100k", exportMs, "ms");
    bench::report("export_csv_ratio", exportMs / bench::median(plainTimes), "x");
    bench::report("export_xlsx_100k", bench::median(xlsxTimes), "ms");

    // The inquiry over the same rows: from the call until its grid shows rows.
    std::vector<double> firstRows;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        double shown = -1;
        QTimer poll;
        poll.setInterval(0);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *form = qobject_cast<common::TfrmSimpleInquiry *>(QApplication::activeModalWidget());
            if (!form || !form->isVisible() || form->DBView->dataModel()->rowCount() == 0)
                return;
            shown = t.nsecsElapsed() / 1e6;
            poll.stop();
            form->reject();
        });
        poll.start();
        t.start();
        QString result;
        common::SelectFromSqlInquiry(kSelect, QStringLiteral("Items"), QString(), 320, 440, true, QString(), false,
                                     false, result);
        firstRows.push_back(shown);
    }
    bench::report("inquiry_first_rows", bench::median(firstRows), "ms");
    return 0;
}
