// A document saved through datasets on an embedded database: a header and
// its 500 lines posted in one unit of work (one commit), and the same lines
// each committed on its own. The lines table works out a column in a
// trigger, gives keys from a generator and has a column default, as the
// company's line tables do, so every post must show the stored row. Each
// time is the median of five documents; the statement count is that of one
// document saved in a unit.

#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/engine.h"
#include "platform/db/query.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace db;

namespace {

constexpr int kLines = 500;
constexpr int kRepeats = 5;

void report(const char *name, double ms)
{
    std::printf("BENCH %s %.1f ms\n", name, ms);
    std::fflush(stdout);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Document {
    SqlDataSet header;
    SqlDataSet lines;

    Document(Database &database, Transaction &read, Transaction &write)
        : header(&database)
        , lines(&database)
    {
        header.setObjectName(QStringLiteral("qryHeader"));
        header.setSelectSql(QStringLiteral("SELECT ID, CODE, NOTE FROM DOCHDR WHERE ID = :DOCID"));
        header.setUpdateTable(QStringLiteral("DOCHDR"));
        header.setKeyFields({QStringLiteral("ID")});
        lines.setObjectName(QStringLiteral("qryLines"));
        lines.setSelectSql(
            QStringLiteral("SELECT ID, HDR, LINENO, ITEMCODE, QTY, PRICE, EXT, STAMP FROM DOCLINE WHERE HDR = :ID "
                           "ORDER BY LINENO"));
        lines.setUpdateTable(QStringLiteral("DOCLINE"));
        lines.setKeyFields({QStringLiteral("ID")});
        lines.setMasterSource(&header);
        for (SqlDataSet *ds : {&header, &lines}) {
            ds->setTransaction(&read);
            ds->setUpdateTransaction(&write);
        }
        header.open();
        lines.open();
    }

    // A new header and its lines; the unit (when there is one) commits.
    void write(int document)
    {
        header.append();
        header.fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("D%1").arg(document));
        header.post();
        const QVariant id = header.fieldByName(QStringLiteral("ID")).value();
        for (int i = 1; i <= kLines; ++i) {
            lines.append();
            lines.fieldByName(QStringLiteral("HDR")).setValue(id);
            lines.fieldByName(QStringLiteral("LINENO")).setValue(i);
            lines.fieldByName(QStringLiteral("ITEMCODE")).setValue(QStringLiteral("ITM%1").arg(i % 97));
            lines.fieldByName(QStringLiteral("QTY")).setValue(1 + i % 5);
            lines.fieldByName(QStringLiteral("PRICE")).setValue(QStringLiteral("12.50"));
            lines.post();
        }
    }
};

} // namespace

int benchMain(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    prepareEmbeddedEngine(QCoreApplication::applicationDirPath() + QStringLiteral("/firebird"));
    QTemporaryDir dir;
    Database database;
    database.setDatabaseName(dir.path() + QStringLiteral("/document.fdb"));
    database.setParams({QStringLiteral("user_name=SYSDBA")});
    database.createDatabase(8192);
    Transaction read(&database, TransactionParams::read());
    Transaction write(&database, TransactionParams::write());
    database.setDefaultTransaction(&read);
    database.setDefaultUpdateTransaction(&write);
    for (const char *ddl : {
             "CREATE SEQUENCE GEN_DOC",
             "CREATE TABLE DOCHDR (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10), NOTE VARCHAR(40))",
             "CREATE TABLE DOCLINE (ID INTEGER NOT NULL PRIMARY KEY, HDR INTEGER NOT NULL REFERENCES DOCHDR, "
             "LINENO INTEGER, ITEMCODE VARCHAR(30), QTY INTEGER, PRICE NUMERIC(18,4), EXT NUMERIC(18,4), "
             "STAMP INTEGER DEFAULT 7)",
             "CREATE INDEX IX_DOCLINE_HDR ON DOCLINE (HDR, LINENO)",
             "CREATE TRIGGER DOCHDR_KEY FOR DOCHDR BEFORE INSERT AS BEGIN "
             "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_DOC; END",
             "CREATE TRIGGER DOCLINE_CALC FOR DOCLINE BEFORE INSERT OR UPDATE AS BEGIN "
             "IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_DOC; NEW.EXT = NEW.QTY * NEW.PRICE; END",
         }) {
        execSql(database, QString::fromLatin1(ddl), {}, &write);
        write.commit();
    }

    int document = 0;
    Document doc(database, read, write);
    // One document first, so that the times and the count are those of a
    // screen in use (statements prepared, the catalogue read once).
    {
        UnitOfWork unit(&write);
        doc.write(++document);
        unit.commit();
    }

    std::vector<double> inUnit, perLine;
    quint64 statements = 0;
    for (int round = 0; round < kRepeats; ++round) {
        QElapsedTimer t;
        const quint64 before = database.statementCounts().executed;
        t.start();
        {
            UnitOfWork unit(&write);
            doc.write(++document);
            unit.commit();
        }
        inUnit.push_back(double(t.nsecsElapsed()) / 1e6);
        statements = database.statementCounts().executed - before;

        t.start();
        doc.write(++document);
        perLine.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    // What was shown is what was stored.
    const QVariant shownExt = doc.lines.fieldByName(QStringLiteral("EXT")).value();
    const QVariant storedExt = selectValue(database, QStringLiteral("SELECT EXT FROM DOCLINE WHERE ID = :ID"),
                                           {{QStringLiteral("ID"), doc.lines.fieldByName(QStringLiteral("ID")).value()}});
    if (shownExt.toString() != storedExt.toString())
        std::printf("# the last line shows EXT %s, stored %s\n", qPrintable(shownExt.toString()),
                    qPrintable(storedExt.toString()));

    report("unit_500_lines_ms", median(inUnit));
    std::printf("unit_500_lines_statements %llu\n", static_cast<unsigned long long>(statements));
    report("commit_per_line_500_ms", median(perLine));
    return 0;
}
