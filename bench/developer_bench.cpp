// The reports and views developer over 2,000 system definitions on an
// embedded company: "Export All" to a definition file beside the plain
// select of the same rows written with the stream writer; "Import All" of
// that file (appending) beside 2,000 plain inserts of the same rows in one
// transaction; and the developer opened until its list shows the rows.
// Each figure is the median of a few rounds.
#include "benchsupport.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/db/verstream.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"
#include "reporting/developer/definitionfile.h"
#include "reporting/developer/frmcreator.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace {

// The cached company's key and the metric names have 2000 written into them, so they need changing
// along with this number.
constexpr int kDefinitions = 2000;
constexpr int kRounds = 5;

void fillDefinitions(db::Database &d)
{
    // The types go round in sixes: definition 7 has type 1, Analysis, and definition 6 has type 0,
    // Report. All rows are at the System level, the one the export query selects. The colon names
    // inside the quoted SQL are stored as text and are not parameters of this block.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d,
                    QStringLiteral(
                        "execute block as declare n integer = 1;\n"
                        "begin while (n <= %1) do begin\n"
                        "  insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTTYPENAME, OUTPUTLEVEL, OUTPUTGROUP, "
                        "OUTPUTFILENAME, MENUORDER, INCLUDEMAIN, MASTERSQL, DETAILSQL1, DETAILCAPTION1, "
                        "SELECTIONCRITERIA, SELECTIONEDITTYPES, ANALYSISTITLE) values ("
                        "'Definition ' || lpad(:n, 5, '0'), mod(:n, 6), "
                        "decode(mod(:n, 6), 0, 'Report', 1, 'Analysis', 2, 'Chart', 3, 'Pivot', 4, 'Inquiry', 'Edit View'), "
                        "'System', 'Sales', 'Definition' || :n, mod(:n, 50), 1, "
                        "'select SYSUNIQUEID, ORDERNUMBER, CUSTOMER, ORDERDATE, ORDERSTATUS from SALESHEADER "
                        "where ORDERDATE >= :FROMDATE and CUSTOMER = :CUSTOMER order by ORDERNUMBER', "
                        "'select ORDERNUMBER, LINENUMBER, ITEMCODE, ORDERQTY from SALESLINES where ORDERNUMBER = "
                        ":ORDERNUMBER', 'Lines', '\"From;ORDERDATE >= :FROMDATE\",\"Customer;CUSTOMER = :CUSTOMER\"', "
                        "'2002,2001', 'Definition ' || :n);\n"
                        "  n = n + 1; end end")
                        .arg(kDefinitions),
                    {}, &t);
    });
}

// The plain road of "Export All": the rows selected and written as a
// stream of the same fields.
QByteArray plainExport(db::Database &d)
{
    db::VerTable table;
    // Taken from the reporting code's own field list instead of a copy here, so the plain stream
    // keeps the same columns as the exported file.
    table.fields = reporting::DefinitionFileFields(false);
    QStringList names;
    for (const db::VerField &f : std::as_const(table.fields))
        names << f.name;
    db::Transaction t(&d, db::TransactionParams::read());
    // The select list is built from the field names in order, so column i of a row always belongs
    // to field i of the table.
    db::Query q(&d,
                QStringLiteral("select ") + names.join(QLatin1Char(','))
                    + QStringLiteral(" from OUTPUTMASTER where OUTPUTLEVEL = 'System' "
                                     "order by OUTPUTLEVEL, OUTPUTGROUP, OUTPUTTYPE, MENUORDER"),
                &t);
    q.execute();
    while (q.next()) {
        QVariantList record;
        for (int i = 0; i < names.size(); ++i) {
            // Blob columns such as the stored SQL are turned into their contents here, so the
            // baseline pays for reading them as well.
            QVariant v = db::resolveBlob(q.value(i));
            // Nulls become an invalid QVariant, and values of Double fields are made real doubles,
            // so that each value suits the type its field declares in the stream.
            if (db::isNullValue(v))
                v = QVariant();
            else if (table.fields.at(i).typeCode == db::vertype::Double)
                v = v.toDouble();
            record << v;
        }
        table.records << record;
    }
    // The query is closed before the transaction it reads in is committed.
    q.close();
    t.commit();
    db::VerFormat format;
    // Has to match the encoding of the exported file, because the two sizes are compared in each
    // round.
    format.windows1252 = true;
    return db::writeVerStream(table, format);
}

// The plain road of "Import All": the file's rows inserted with one
// prepared statement in one transaction.
void plainInserts(db::Database &d, const db::VerTable &file)
{
    QStringList names;
    // Position in the file of each name kept. Skipped columns make the two lists drift apart: with
    // one skipped ahead of it, the name at 3 reads the file's field 4.
    QList<int> at;
    for (int i = 0; i < file.fields.size(); ++i) {
        const QString n = file.fields.at(i).name;
        // Key and time stamps are left to the database. The file's keys belong to rows still in
        // the table, and deleteAbove can find the new rows only if their keys are higher than the
        // seeded ones.
        if (n == QLatin1String("SYSUNIQUEID") || n == QLatin1String("SYSDATECREATED")
            || n == QLatin1String("SYSDATEMODIFIED"))
            continue;
        names << n;
        at << i;
    }
    // The second join puts the colon before every name but the first, which gets it from the
    // template: A and B give "(A, B) values (:A, :B)".
    const QString sql = QStringLiteral("insert into OUTPUTMASTER (%1) values (:%2)")
                            .arg(names.join(QStringLiteral(", ")), names.join(QStringLiteral(", :")));
    db::Transaction t(&d, db::TransactionParams::write());
    db::Query q(&d, sql, &t);
    for (const QVariantList &record : file.records) {
        for (int i = 0; i < names.size(); ++i) {
            QVariant v = record.value(at.at(i));
            // Booleans are stored as 1 or 0. An invalid value is passed on as it is and so stays
            // null.
            if (file.fields.at(at.at(i)).typeCode == db::vertype::Boolean && v.isValid())
                v = v.toBool() ? 1 : 0;
            q.setParam(names.at(i), v);
        }
        q.execute();
        q.close();
    }
    t.commit();
}

// The rows added by a round deleted again, and their old versions swept
// away here (a read of every row does it) rather than by the next timed
// read.
void deleteAbove(db::Database &d, qint64 key)
{
    // Every row above the key goes, whoever added it, so the key must be read before the first
    // import.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("delete from OUTPUTMASTER where SYSUNIQUEID > :K"), {{QStringLiteral("K"), key}},
                    &t);
    });
    // Runs after the delete's transaction has ended, since old versions can be swept only once the
    // delete is committed.
    db::selectValue(d, QStringLiteral("select count(*) from OUTPUTMASTER"), {});
}

qint64 highestKey(db::Database &d)
{
    // An empty table gives null, which becomes 0.
    return db::selectValue(d, QStringLiteral("select max(SYSUNIQUEID) from OUTPUTMASTER"), {}).toLongLong();
}

int definitionCount(db::Database &d)
{
    return db::selectValue(d, QStringLiteral("select count(*) from OUTPUTMASTER"), {}).toInt();
}

int systemCount(db::Database &d)
{
    // Uses the same level filter as the export, so this is the number of rows an import of that
    // file should add.
    return db::selectValue(d, QStringLiteral("select count(*) from OUTPUTMASTER where OUTPUTLEVEL = 'System'"), {})
        .toInt();
}

// Finds the form among the visible top-level windows, as showing it returns no pointer. Throws
// when there is none, so callers need no null check.
reporting::TfrmCreator *openDeveloper()
{
    reporting::ShowReportsDeveloper();
    QApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<reporting::TfrmCreator *>(w); f && f->isVisible())
            return f;
    throw std::runtime_error("the developer did not open");
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("company.fdb"));
    // The builder writes to the path it is handed, which need not be the company file opened
    // below. Anything that changes the seeded rows calls for a new key, or a company kept under
    // the old one may be used.
    bench::cachedCompany(company, QStringLiteral("developer-definitions-2000"), [](const QString &path) {
        bench::makeItemsCompany(path, 1);
        bench::fillCompany(path, fillDefinitions);
    });
    core::TdmModule dm;
    bench::attachModule(dm, company);
    core::run().IsAdministrator = true;
    // "Import All" appends: the existing definitions stay.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    db::Database &database = *dm.IBDatabase;
    // A lower bound, as the company may hold definitions besides the seeded ones.
    if (definitionCount(database) < kDefinitions)
        throw std::runtime_error("the company lacks its definitions");

    const QString file = dir.filePath(QStringLiteral("all.dat"));
    std::vector<double> shows, exports, plainExports, imports, plainImportTimes;
    int listed = 0;
    // Read once, before any import. Both clean-ups in each round cut back to this key.
    const qint64 seeded = highestKey(database);
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        reporting::TfrmCreator *form = openDeveloper();
        // Covers showing the form, handling its events and finding it among the windows.
        shows.push_back(bench::msSince(timer));
        listed = form->qryMaster_->recordCount();

        timer.restart();
        // Writes over the same file in every round; the import and the plain inserts below both
        // read it.
        form->ExportAllTo(file);
        exports.push_back(bench::msSince(timer));

        timer.restart();
        const QByteArray plain = plainExport(database);
        plainExports.push_back(bench::msSince(timer));
        QFile check(file);
        // Compares lengths, not bytes. It is enough to notice a missing row or column, which would
        // make the two times incomparable.
        if (!check.open(QIODevice::ReadOnly) || check.size() != plain.size())
            throw std::runtime_error("the exported file differs from the plain stream");
        check.close();

        // Both counts are taken before the import, which changes them. With 2,000 rows, all
        // System, the table must hold 4,000 afterwards.
        const int before = definitionCount(database);
        const int exported = systemCount(database);
        timer.restart();
        form->ImportAllFrom(file);
        imports.push_back(bench::msSince(timer));
        if (definitionCount(database) != before + exported)
            throw std::runtime_error("Import All did not add every definition");
        // The form is closed and its deferred delete carried out before the rows it imported are
        // removed, and the next round opens a new one.
        form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deleteAbove(database, seeded);

        // Read before the clock is restarted: the plain figure is for the inserts alone, while
        // ImportAllFrom also has to read the file.
        const db::VerTable rows = reporting::LoadDefinitionFile(file);
        timer.restart();
        plainInserts(database, rows);
        plainImportTimes.push_back(bench::msSince(timer));
        // The table is back to its seeded rows, so each round lists, exports and imports the same
        // amount.
        deleteAbove(database, seeded);
    }
    // The count from the last round, as each round overwrites it.
    bench::note("developer_rows_listed", listed, "definitions in the list when it first shows");
    const double exportMs = bench::median(exports);
    const double plainExportMs = bench::median(plainExports);
    const double importMs = bench::median(imports);
    const double plainImportMs = bench::median(plainImportTimes);
    bench::report("developer_export_all_2000", exportMs, "ms");
    bench::report("developer_export_all_plain_2000", plainExportMs, "ms");
    // Ratio of the two medians, not a median of each round's ratio: 90 ms over 60 ms gives 1.5.
    bench::report("developer_export_all_ratio", exportMs / plainExportMs, "x");
    bench::report("developer_import_all_2000", importMs, "ms");
    bench::report("developer_import_all_plain_2000", plainImportMs, "ms");
    bench::report("developer_import_all_ratio", importMs / plainImportMs, "x");
    bench::report("developer_list_shown_2000", bench::median(shows), "ms");
    return 0;
}
