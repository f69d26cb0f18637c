// XML data packets of scripts on an embedded company, 10,000 rows of 20
// columns (texts, decimals, whole numbers, dates and times):
// - sqltoxml_ratio: a script returning SQLToXML of the rows, against the
//   plain fetch of the same select keeping every value, plus the Base64 of
//   the UTF-8 of every text value;
// - xmltotdataset_ratio: what XMLToTDataSet of that packet adds to a script
//   (the run with it less the run without), against appending the same rows
//   to an in-memory table of the same fields, plus decoding the Base64 of
//   every text value;
// - sqltoxml_ms, xmltotdataset_ms: the two times themselves.
// Medians of five runs, the two sides in turn.

#include "benchsupport.h"

#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/script/classlib/classlib.h"
#include "scripting/host/dmscripter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kRuns = 5;
const QString kSelect = QStringLiteral("select * from XMLPACKETBENCH order by ID");

bool runScript(const QString &Text)
{
    QString status, position;
    return scripting::RunGeneralScript(QStringLiteral("Bench"), Text, false, status, position);
}

// ID, eight texts, four decimals, three whole numbers, two dates, two
// date-times.
void makeTable(db::Database &d)
{
    QStringList columns{QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY")};
    for (int i = 1; i <= 8; ++i)
        columns << QStringLiteral("T%1 VARCHAR(40)").arg(i);
    for (int i = 1; i <= 4; ++i)
        columns << QStringLiteral("N%1 NUMERIC(15,4)").arg(i);
    for (int i = 1; i <= 3; ++i)
        columns << QStringLiteral("I%1 INTEGER").arg(i);
    for (int i = 1; i <= 2; ++i)
        columns << QStringLiteral("D%1 DATE").arg(i) << QStringLiteral("S%1 TIMESTAMP").arg(i);
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("CREATE TABLE XMLPACKETBENCH (%1)").arg(columns.join(QStringLiteral(", "))), {},
                    &t);
    });
    QStringList values{QStringLiteral(":i")};
    for (int i = 1; i <= 8; ++i)
        values << QStringLiteral("'Text ' || :i || ' of column %1 with ä'").arg(i);
    for (int i = 1; i <= 4; ++i)
        values << QStringLiteral(":i * %1.1234").arg(i);
    for (int i = 1; i <= 3; ++i)
        values << QStringLiteral(":i * %1").arg(i);
    for (int i = 1; i <= 2; ++i)
        values << QStringLiteral("dateadd(mod(:i, 3000) day to date '2020-01-01')")
               << QStringLiteral("dateadd(:i second to timestamp '2024-05-06 07:08:09')");
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE i INTEGER = 1; BEGIN WHILE (i <= %1) DO BEGIN "
                                   "INSERT INTO XMLPACKETBENCH VALUES (%2); i = i + 1; END END")
                        .arg(kRows)
                        .arg(values.join(QStringLiteral(", "))),
                    {}, &t);
    });
}

bool isText(const QVariant &V)
{
    const int id = V.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QDate || id == QMetaType::QDateTime
        || id == QMetaType::QTime;
}

void benchOn(const QString &Path)
{
    bench::makeItemsCompany(Path, 1, false);
    bench::fillCompany(Path, makeTable);
    core::TdmModule module;
    bench::attachModule(module, Path);
    db::Database &d = *module.IBDatabase;
    QElapsedTimer timer;

    // The plain fetch with the Base64 of its texts, and the append of the
    // same rows with the decoding of those texts.
    QVector<db::FieldDef> defs;
    QVector<QVariantList> rows;
    QVector<QByteArray> encoded;
    auto plainFetch = [&] {
        timer.start();
        rows.clear();
        encoded.clear();
        db::Transaction t(&d, db::TransactionParams::read());
        t.start();
        db::Query q(&d, kSelect, &t);
        q.execute();
        while (q.next()) {
            QVariantList row;
            row.reserve(q.columnCount());
            for (int c = 0; c < q.columnCount(); ++c) {
                const QVariant v = q.value(c);
                if (isText(v))
                    encoded.append(db::variantText(v).toUtf8().toBase64());
                row.append(v);
            }
            rows.append(std::move(row));
        }
        if (defs.isEmpty())
            for (const db::ColumnInfo &c : q.columns()) {
                db::FieldDef f;
                f.name = c.name;
                f.type = c.type;
                f.size = c.charLength;
                f.scale = c.scale;
                defs.append(f);
            }
        q.close();
        t.commit();
        return bench::msSince(timer);
    };
    auto plainAppend = [&] {
        timer.start();
        // Freed inside the timing, as the run frees the table it made.
        auto table = std::make_unique<db::MemTable>();
        for (const db::FieldDef &f : defs)
            table->addField(f);
        table->open();
        int e = 0;
        for (const QVariantList &row : rows) {
            table->append();
            for (int c = 0; c < row.size(); ++c) {
                const QVariant &v = row.at(c);
                if (isText(v))
                    table->field(c).setValue(QString::fromUtf8(QByteArray::fromBase64(encoded.at(e++))));
                else
                    table->field(c).setValue(db::variantText(v));
            }
            table->post();
        }
        if (table->recordCount() != kRows)
            throw std::runtime_error("the plain append lost rows");
        table.reset();
        return bench::msSince(timer);
    };
    const QString packetScript = QStringLiteral("begin\n  API_STRING_OUT := SQLToXML('%1');\nend.").arg(kSelect);
    const QString readScript = QStringLiteral("var D: TDataSet;\nbegin\n  API_STRING_OUT := SQLToXML('%1');\n"
                                              "  D := XMLToTDataSet(API_STRING_OUT);\n"
                                              "  API_STRING_OUT := IntToStr(D.RecordCount);\nend.")
                                   .arg(kSelect);
    auto scripted = [&](const QString &Text) {
        timer.start();
        if (!runScript(Text))
            throw std::runtime_error("the packet script failed");
        return bench::msSince(timer);
    };
    std::vector<double> fetched, appended, written, read;
    for (int i = 0; i < kRuns; ++i) {
        fetched.push_back(plainFetch());
        written.push_back(scripted(packetScript));
        appended.push_back(plainAppend());
        read.push_back(scripted(readScript));
        if (scripting::scripter().ApiStringOut != QString::number(kRows))
            throw std::runtime_error("the packet read back has other rows");
    }
    const double write = bench::median(written), fetch = bench::median(fetched);
    const double readOnly = bench::median(read) - write, append = bench::median(appended);
    bench::report("sqltoxml_ms", write, "ms");
    bench::report("sqltoxml_ratio", write / fetch, "x");
    bench::report("xmltotdataset_ms", readOnly, "ms");
    bench::report("xmltotdataset_ratio", readOnly / append, "x");
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    script::registerStandardLibrary();
    QTemporaryDir dir;
    try {
        benchOn(dir.path() + QStringLiteral("/xmlpacket.fdb"));
    } catch (const std::exception &e) {
        std::printf("# failed: %s\n", e.what());
        return 1;
    }
    return 0;
}
