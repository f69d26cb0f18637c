// XML read into a table, embedded: 100,000 rows of 20 columns written the
// way the table export writes them, imported by key into an empty table
// in one call, against one pass of the stream reader over the same text
// plus the same 100,000 rows inserted plainly in one transaction.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "reporting/xmlimport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstdio>

namespace {

constexpr int kRows = 100000;
constexpr int kFields = 19; // FIELD1 … FIELD19, with SERVICEID the 20th column
constexpr int kRuns = 3;
const QString kTable = QStringLiteral("SERVICESHEETREGISTER");

// Short values: the whole document has to stay under the import's 64 MB.
QString value(int Row, int Field)
{
    return QString::number((Row * 31 + Field * 7) % 100000);
}

QString rowsXml()
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tarvaneexport>\n");
    xml.reserve(64 * 1024 * 1024);
    for (int r = 0; r < kRows; ++r) {
        xml += QStringLiteral("\t<servicesheetregister>\n\t\t<companyname>Demo Trading Ltd</companyname>\n"
                              "\t\t<serviceid>%1</serviceid>\n")
                   .arg(r + 1);
        for (int f = 1; f <= kFields; ++f)
            xml += QStringLiteral("\t\t<field%1>%2</field%1>\n").arg(f).arg(value(r, f));
        xml += QStringLiteral("\t</servicesheetregister>\n");
    }
    return xml + QStringLiteral("</tarvaneexport>\n");
}

// One reader pass that takes every element's text, as any reader of the
// document must.
double readerPass(const QString &Xml)
{
    QElapsedTimer timer;
    timer.start();
    QXmlStreamReader reader(Xml);
    qint64 characters = 0;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::Characters && !reader.isWhitespace())
            characters += reader.text().size();
    const double ms = bench::msSince(timer);
    if (reader.hasError() || characters == 0)
        std::printf("# the reader stopped: %s\n", qPrintable(reader.errorString()));
    return ms;
}

// The same rows inserted plainly: one prepared insert bound and run for
// each row, in one transaction committed at the end.
double plainInserts()
{
    db::Database &d = core::companyDatabase();
    db::Transaction t(&d);
    t.start();
    QElapsedTimer timer;
    timer.start();
    QString columns = QStringLiteral("SERVICEID"), params = QStringLiteral(":SERVICEID");
    for (int f = 1; f <= kFields; ++f) {
        columns += QStringLiteral(", FIELD%1").arg(f);
        params += QStringLiteral(", :FIELD%1").arg(f);
    }
    db::Query insert(&d, QStringLiteral("insert into ") + kTable + QStringLiteral(" (") + columns
                             + QStringLiteral(") values (") + params + QLatin1Char(')'),
                     &t);
    for (int r = 0; r < kRows; ++r) {
        insert.setParam(QStringLiteral("SERVICEID"), r + 1);
        for (int f = 1; f <= kFields; ++f)
            insert.setParam(QStringLiteral("FIELD%1").arg(f), value(r, f));
        insert.execute();
    }
    t.commit();
    return bench::msSince(timer);
}

// The table empty again, its old versions collected outside every timing.
void emptyTable()
{
    db::Database &d = core::companyDatabase();
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("delete from ") + kTable, {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::selectValue(d, QStringLiteral("select count(*) from ") + kTable, {}, &t);
    });
}

double timedImport(const QString &Xml)
{
    QElapsedTimer timer;
    timer.start();
    const QString keys = reporting::ImportXMLToTable(kTable, QStringLiteral("SERVICEID"), Xml);
    const double ms = bench::msSince(timer);
    if (keys.count(QLatin1Char('\n')) != kRows)
        std::printf("# the import reported %lld rows\n", qlonglong(keys.count(QLatin1Char('\n'))));
    return ms;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/xmlimport.fdb");
    bench::makeItemsCompany(path, 10);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    const QString xml = rowsXml();
    std::printf("# %d rows of 20 columns, %lld bytes of XML\n", kRows, qlonglong(xml.toUtf8().size()));
    std::vector<double> reads, plain, imports;
    for (int i = 0; i < kRuns; ++i) {
        reads.push_back(readerPass(xml));
        plain.push_back(plainInserts());
        emptyTable();
        imports.push_back(timedImport(xml));
        emptyTable();
    }
    const double readMs = bench::median(reads);
    const double plainMs = bench::median(plain);
    const double importMs = bench::median(imports);
    bench::report("xmlimport_reader_pass_100000x20", readMs / 1000, "s");
    bench::report("xmlimport_plain_inserts_100000x20", plainMs / 1000, "s");
    bench::report("xmlimport_table_100000x20", importMs / 1000, "s");
    bench::report("xmlimport_table_vs_reader_and_inserts", importMs / (readMs + plainMs), "x");
    return 0;
}
