// The export engines of "Data Exporting" over 100,000 rows of 30 columns
// (10 texts, 10 whole numbers, 10 amounts) on an embedded database:
// comma-separated text against a plain fetch that writes the same text,
// and an xlsx workbook against a plain fetch that has libxlsxwriter write
// the same cells. Each figure is the best of a few rounds.

#include "benchsupport.h"

#include "customscreens/exportengine.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"
#include "platform/db/query.h"
#include "platform/ui/tablewriters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

// Fills one wide table and times four ways of writing it out: csv by hand, csv by the engine, xlsx
// by hand and xlsx by the engine. All four run the same select through bestMs and share one read
// transaction, which each run starts and commits itself. The hand-written runs set the floor, and
// each engine is reported in milliseconds and as a ratio to its floor. Column order ties the parts
// together, since the kind of a value is told from its position.
constexpr int kRows = 100000;
constexpr int kRepeats = 3;

// Keeps the shortest round, the one least disturbed by other work on the machine. The start value
// is larger than any real time, so the first round replaces it. The work is run three times over
// and must therefore leave nothing open behind it.
double bestMs(const std::function<void()> &run)
{
    double best = 1e300;
    for (int round = 0; round < kRepeats; ++round) {
        QElapsedTimer t;
        t.start();
        run();
        best = qMin(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Columns come in threes, T1, N1, A1, T2 and so on up to A10. At index c, c % 3 is then 0 for a
// text, 1 for a whole number and 2 for an amount, which the plain writers rely on.
QString selectAll()
{
    QStringList columns;
    for (int i = 1; i <= 10; ++i)
        columns << QStringLiteral("T%1").arg(i) << QStringLiteral("N%1").arg(i) << QStringLiteral("A%1").arg(i);
    return QStringLiteral("select ") + columns.join(QLatin1Char(',')) + QStringLiteral(" from WIDE");
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/export.fdb");
    db::Database d;
    d.setDatabaseName(path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.createDatabase(8192);
    {
        QStringList columns, values;
        for (int i = 1; i <= 10; ++i) {
            columns << QStringLiteral("T%1 VARCHAR(20)").arg(i) << QStringLiteral("N%1 INTEGER").arg(i)
                    << QStringLiteral("A%1 NUMERIC(18,2)").arg(i);
            // Must keep the order of the columns above, because the insert names none. For row 4
            // the second group gives 'Text 4 2', 6 and 7.00. The longest text, 'Text 100000 10',
            // has 14 characters and fits the 20 allowed.
            values << QStringLiteral("'Text ' || :I || ' %1'").arg(i) << QStringLiteral(":I + %1").arg(i)
                   << QStringLiteral(":I * 1.25 + %1").arg(i);
        }
        QElapsedTimer fill;
        fill.start();
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("CREATE TABLE WIDE (") + columns.join(QLatin1Char(',')) + QLatin1Char(')'),
                        {}, &t);
        });
        // A transaction of its own, so that the table is committed before the block that inserts
        // into it is prepared.
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d,
                        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                       "INSERT INTO WIDE VALUES (%2); I = I + 1; END END")
                            .arg(kRows)
                            .arg(values.join(QLatin1Char(','))),
                        {}, &t);
        });
        std::printf("# %d rows of 30 columns made in %lld ms\n", kRows, fill.elapsed());
    }
    db::Transaction read(&d);
    const QString sql = selectAll();
    const QString csv = dir.path() + QStringLiteral("/out.csv");
    const QString xlsx = dir.path() + QStringLiteral("/out.xlsx");

    // The plain text: every row fetched and written as the engine writes it
    // (texts quoted, numbers plain), in chunks.
    const double plainCsv = bestMs([&] {
        read.start();
        db::Query q(&d, sql, &read);
        q.execute();
        QFile f(csv);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        // The output starts with the UTF-8 byte order mark. It goes through the same buffer as the
        // rows.
        QByteArray buffer("\xEF\xBB\xBF");
        QString line;
        while (q.next()) {
            line.clear();
            for (int c = 0; c < 30; ++c) {
                if (c)
                    line += QLatin1Char(',');
                const QVariant v = q.value(c);
                // Texts can be quoted without looking for quotes inside them, as the fill makes
                // none. Amounts go through Decimal rather than double, so their digits stay exact.
                // The first row begins "Text 1 1",2,2.25.
                if (c % 3 == 0)
                    line += QLatin1Char('"') + v.toString() + QLatin1Char('"');
                else if (c % 3 == 1)
                    line += QString::number(v.toLongLong());
                else
                    line += v.value<db::Decimal>().toString();
            }
            line += QLatin1String("\r\n");
            buffer += line.toUtf8();
            // Written out once it passes 1 MiB, which keeps memory small without a write for each
            // row. What is left at the end goes out after the loop.
            if (buffer.size() > (1 << 20)) {
                f.write(buffer);
                buffer.clear();
            }
        }
        f.write(buffer);
        read.commit();
    });
    // The engine over the wizard's kind of dataset, its opening included.
    auto engineRun = [&](customscreens::ExportEngine &Engine, const QString &File) {
        // Opening the dataset, the export and the commit all count, as fetching and committing do
        // in the plain runs.
        return bestMs([&] {
            read.start();
            db::SqlDataSet ds(&d);
            ds.setTransaction(&read);
            ds.fetchSize = 1000;
            ds.setSelectSql(sql);
            ds.open();
            // The dataset lives for one round, so the engine has to be given the new one before
            // each Execute.
            Engine.DataSet = &ds;
            Engine.FileName = File;
            QString error;
            // A failed export is printed but its time still counts, and being short it could
            // become the best.
            if (!Engine.Execute(&error))
                std::printf("# export failed: %s\n", qPrintable(error));
            ds.close();
            read.commit();
        });
    };
    customscreens::TSMExportToText text;
    const double engineCsv = engineRun(text, csv);
    bench::report("export_csv_plain", plainCsv, "ms");
    bench::report("export_csv", engineCsv, "ms");
    // 300 ms against a plain 200 ms gives 1.5 x; 1.0 would mean that the engine adds nothing.
    bench::report("export_csv_ratio", engineCsv / plainCsv, "x");

    const double plainXlsx = bestMs([&] {
        read.start();
        db::Query q(&d, sql, &read);
        q.execute();
        ui::XlsxBook book(xlsx);
        int row = 0;
        while (q.next()) {
            for (int c = 0; c < 30; ++c) {
                const QVariant v = q.value(c);
                // Whole numbers and amounts take the same path here, since a number cell in a
                // workbook holds a double.
                if (c % 3 == 0)
                    book.writeText(row, c, v.toString());
                else
                    book.writeNumber(row, c, db::variantDouble(v));
            }
            ++row;
        }
        // Closed inside the measured run, so that work put off until the close is counted too.
        book.close(nullptr);
        read.commit();
    });
    customscreens::TSMExportToXLSX book;
    const double engineXlsx = engineRun(book, xlsx);
    bench::report("export_xlsx_plain", plainXlsx, "ms");
    bench::report("export_xlsx", engineXlsx, "ms");
    bench::report("export_xlsx_ratio", engineXlsx / plainXlsx, "x");
    return 0;
}
