// Measures the expansion of a text with field tags over every row of a
// dataset: 10,000 items and a text of five field tags and one money tag,
// against a plain loop that appends the same field texts to a string in
// the same run. Each figure is the median of a few rounds.

#include "benchsupport.h"

#include "common/fieldtags.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kRounds = 7;

const char *const kFields[] = {"ITEMCODE", "ITEMDESCRIPTION", "ITEMUNIT", "ITEMSTATUS", "ITEMBARCODE", "STDSELLPRICE"};

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/fieldtags.fdb");
    bench::makeItemsCompany(path, kRows);
    {
        db::Database fill;
        fill.setDatabaseName(path);
        fill.setParams({QStringLiteral("user_name=SYSDBA")});
        fill.open();
        db::runInOwnTransaction(fill, [&](db::Transaction &t) {
            db::execSql(fill, QStringLiteral("update ITEMMASTER set STDSELLPRICE = SYSUNIQUEID * 1.25 - 500"), {}, &t);
        });
        fill.close();
    }

    core::TdmModule dm;
    bench::attachModule(dm, path);
    core::run().RunFormatSettings.currencyString = QStringLiteral("$");

    db::SqlDataSet items(dm.IBDatabase);
    items.setTransaction(dm.ReadTransaction);
    items.setSelectSql(QStringLiteral("select ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE, STDSELLPRICE "
                                      "from ITEMMASTER order by ITEMCODE"));
    items.open();
    // Every row fetched before the clocks run: both loops walk the same
    // records in memory.
    int rows = 0;
    for (items.first(); !items.eof(); items.next())
        ++rows;
    std::printf("# %d rows\n", rows);

    const QString text = QStringLiteral("Item [ITEMCODE] ([ITEMDESCRIPTION]) per [ITEMUNIT], [ITEMSTATUS], bar code "
                                        "[ITEMBARCODE], sells at [STDSELLPRICE].\n");
    std::vector<double> expanded, plain;
    qsizetype sizes[2] = {0, 0};
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        const QString result = common::ExpandFieldTags(&items, text, true, nullptr);
        expanded.push_back(double(t.nsecsElapsed()) / 1e6);
        sizes[0] = result.size();

        t.restart();
        QString same;
        QList<db::Field *> fields;
        for (const char *name : kFields)
            fields << &items.fieldByName(QString::fromLatin1(name));
        for (items.first(); !items.eof(); items.next())
            for (db::Field *f : fields)
                same += f->asString();
        plain.push_back(double(t.nsecsElapsed()) / 1e6);
        sizes[1] = same.size();
    }
    std::printf("# %lld characters expanded, %lld appended by the plain loop\n", (long long)sizes[0],
                (long long)sizes[1]);
    const double ms = bench::median(expanded);
    const double base = bench::median(plain);
    bench::report("fieldtags_10k", ms, "ms");
    bench::report("fieldtags_ratio", base > 0 ? ms / base : 0, "x");
    items.close();
    return 0;
}
