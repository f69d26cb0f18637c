// The data import, embedded: a CSV file of 100,000 rows of 10 columns
// appended to a table against the same values inserted plainly by one
// prepared statement in one transaction; the same file in Update mode on
// an indexed key against a plain select by key and an update per row; the
// wizard's mapping page of that file; how often the run reports its
// progress, and how soon a Cancel has rolled everything back.
//
// Each timing is the median of several runs.

#include "benchsupport.h"

#include "core/maindm.h"
#include "core/fieldlookups.h"
#include "customscreens/frmimportwizard.h"
#include "customscreens/importengine.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRows = 100000;
constexpr int kFields = 9; // FIELD1 … FIELD9, with SERVICEID the 10th column
constexpr int kRuns = 3;
const QString kTable = QStringLiteral("SERVICESHEETREGISTER");

QString value(int Row, int Field, int Round = 0)
{
    return QStringLiteral("v%1").arg((Row * 31 + Field * 7 + Round) % 100000);
}

// Row 1 of the file holds the field names and row r + 2 holds key r + 1, so the keys run from 1 to
// kRows without gaps. No value contains a comma or a quote, so nothing needs quoting. The text is
// built in memory and written in one call; the QFile going out of scope closes it before the
// caller opens the path.
QString writeCsv(const QString &Folder, int Round)
{
    const QString path = Folder + QStringLiteral("/rows%1.csv").arg(Round);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray text = "SERVICEID";
    for (int c = 1; c <= kFields; ++c)
        text += ",FIELD" + QByteArray::number(c);
    text += "\r\n";
    for (int r = 0; r < kRows; ++r) {
        text += QByteArray::number(r + 1);
        for (int c = 1; c <= kFields; ++c)
            text += ',' + value(r, c, Round).toUtf8();
        text += "\r\n";
    }
    f.write(text);
    return path;
}

customscreens::ImportSettings settings(const QString &Path, int Mode)
{
    customscreens::ImportSettings s;
    s.sourceFileName = Path;
    s.mode = Mode;
    // Row numbers count from 1 here: the names stand in row 1 and the data starts in row 2, as
    // writeCsv lays the file out. The mapping page is given the same two numbers by mappingPage.
    s.firstRow = 2;
    s.fieldNamesRow = 1;
    s.keyFields = QStringLiteral("SERVICEID");
    s.mappings << QStringLiteral("SERVICEID=Field1");
    // The file's columns are one ahead of the table's fields because the key takes Field1: FIELD1
    // comes from Field2, and FIELD9 from Field10.
    for (int c = 1; c <= kFields; ++c)
        s.mappings << QStringLiteral("FIELD%1=Field%2").arg(c).arg(c + 1);
    return s;
}

// Inserts the rows that files[0] holds, and is the base for the append ratio. The clock starts
// once the transaction is open and stops after the commit, so building the statement and
// committing both count.
double plainInserts()
{
    db::Database &d = core::companyDatabase();
    db::Transaction t(&d);
    t.start();
    QElapsedTimer timer;
    timer.start();
    QString columns = QStringLiteral("SERVICEID"), params = QStringLiteral(":SERVICEID");
    // Column list and parameter list grow in step, which keeps each parameter at the position of
    // its column.
    for (int f = 1; f <= kFields; ++f) {
        columns += QStringLiteral(", FIELD%1").arg(f);
        params += QStringLiteral(", :FIELD%1").arg(f);
    }
    db::Query insert(&d, QStringLiteral("insert into ") + kTable + QStringLiteral(" (") + columns
                             + QStringLiteral(") values (") + params + QLatin1Char(')'),
                     &t);
    for (int r = 0; r < kRows; ++r) {
        insert.setParam(QStringLiteral("SERVICEID"), r + 1);
        // The round is left at its default of 0, which matches the file that the append reads.
        for (int f = 1; f <= kFields; ++f)
            insert.setParam(QStringLiteral("FIELD%1").arg(f), value(r, f));
        insert.execute();
    }
    t.commit();
    return bench::msSince(timer);
}

// A plain select of the row by its key and an update of it, per row.
double plainUpdates(int Round)
{
    db::Database &d = core::companyDatabase();
    db::Transaction t(&d);
    t.start();
    QElapsedTimer timer;
    timer.start();
    // The key is looked up once per row and the update then goes by SYSUNIQUEID, so this side pays
    // for two statements per row.
    db::Query find(&d, QStringLiteral("select first 1 SYSUNIQUEID from ") + kTable + QStringLiteral(" where SERVICEID = :K"), &t);
    QString sets;
    // Both %1 marks are filled by the one arg call, giving FIELD3 = :FIELD3 for f = 3; the comma
    // goes before every field but the first.
    for (int f = 1; f <= kFields; ++f)
        sets += (f > 1 ? QStringLiteral(", ") : QString()) + QStringLiteral("FIELD%1 = :FIELD%1").arg(f);
    db::Query update(&d, QStringLiteral("update ") + kTable + QStringLiteral(" set ") + sets
                             + QStringLiteral(" where SYSUNIQUEID = :ID"),
                     &t);
    for (int r = 0; r < kRows; ++r) {
        find.setParam(QStringLiteral("K"), r + 1);
        find.execute();
        // A key that is not in the table is passed over, not inserted, so the rows of an append
        // must be there before this loop runs.
        if (!find.next())
            continue;
        // The id is taken out before the query is closed, as the update needs it after the row has
        // gone.
        const QVariant id = find.value(0);
        find.close();
        for (int f = 1; f <= kFields; ++f)
            update.setParam(QStringLiteral("FIELD%1").arg(f), value(r, f, Round));
        update.setParam(QStringLiteral("ID"), id);
        update.execute();
    }
    t.commit();
    return bench::msSince(timer);
}

// Runs between timings, so that the next load starts from an empty table.
void emptyTable()
{
    db::Database &d = core::companyDatabase();
    db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, QStringLiteral("delete from ") + kTable, {}, &t); });
    // Firebird keeps the versions of deleted rows until a later transaction can clear them. This
    // full count runs in a second transaction, after the delete has committed, and so visits them
    // here and not within the next timing.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::selectValue(d, QStringLiteral("select count(*) from ") + kTable, {}, &t);
    });
}

// What one import run gives: its whole duration, and the parts of it that the progress reports let
// timedImport tell apart.
struct Timed {
    double ms = 0;
    // The first report and the commit are kept out of this figure.
    double longestGapMs = 0;
    double firstReportMs = 0;
    // Stays 0 unless two reports in a row carry the same row count above zero.
    double commitMs = 0;
    // The rows read when the longest gap began and ended.
    QPair<int, int> longestGapRows;
    customscreens::ImportResult result;
};

Timed timedImport(core::TdmModule &Dm, const customscreens::ImportSettings &Settings)
{
    auto target = customscreens::MakeTableTarget(*Dm.IBDatabase, Dm.WriteTransaction, kTable);
    Timed t;
    // Left unstarted on purpose: an invalid timer is how the callback knows that no report has
    // come yet.
    QElapsedTimer gap;
    QElapsedTimer start;
    start.start();
    customscreens::ImportObserver observer;
    int lastRead = -1;
    // Sorts the time before each report into one of three figures. With reports at 500, 1000 and
    // 1000 rows read, the first sets firstReportMs, the second is a gap from 500 to 1000, and the
    // third, with an unchanged count, is the commit.
    observer.progress = [&](const customscreens::ImportStatistics &S) {
        // The first report's delay (the file read and decoded) and the
        // commit (reported before it with every row read, and after it
        // with the same count) apart from the gaps while rows are written.
        const double since = double(gap.nsecsElapsed()) / 1e6;
        if (!gap.isValid())
            t.firstReportMs = double(start.nsecsElapsed()) / 1e6;
        else if (S.read == lastRead && S.read > 0)
            t.commitMs = since;
        else if (since > t.longestGapMs) {
            t.longestGapMs = since;
            t.longestGapRows = qMakePair(lastRead, S.read);
        }
        lastRead = S.read;
        // The gap restarts before the events are handled, so the time they take counts towards the
        // next gap.
        gap.start();
        QCoreApplication::processEvents();
        // True lets the run go on; cancelTime answers false to stop it.
        return true;
    };
    observer.error = [](const QString &m) { std::printf("# import error: %s\n", qPrintable(m)); };
    QElapsedTimer timer;
    timer.start();
    t.result = customscreens::RunImport(Settings, *target, observer);
    t.ms = bench::msSince(timer);
    return t;
}

// A run cancelled after about a second: the time from the answer that
// cancels it until the run has returned, everything rolled back.
double cancelTime(core::TdmModule &Dm, const customscreens::ImportSettings &Settings)
{
    auto target = customscreens::MakeTableTarget(*Dm.IBDatabase, Dm.WriteTransaction, kTable);
    // Starts before the import does, so the second it waits includes reading the file.
    QElapsedTimer running;
    running.start();
    QElapsedTimer sinceCancel;
    customscreens::ImportObserver observer;
    observer.progress = [&](const customscreens::ImportStatistics &) {
        // Cancelling is possible only when the import reports: the first report after a full
        // second gets the false answer.
        if (running.elapsed() < 1000)
            return true;
        sinceCancel.start();
        return false;
    };
    const customscreens::ImportResult r = customscreens::RunImport(Settings, *target, observer);
    if (r.outcome != customscreens::ImportOutcome::Cancelled)
        std::printf("# the run was not cancelled\n");
    // Expects the table to have been empty before the run, so any row counted here is one that the
    // rollback left behind.
    const qint64 left = db::selectValue(core::companyDatabase(), QStringLiteral("select count(*) from ") + kTable).toLongLong();
    if (left != 0)
        std::printf("# %lld rows stayed after Cancel\n", left);
    // A result of 0 means that the run ended before any report came late enough to cancel it.
    return sinceCancel.isValid() ? double(sinceCancel.nsecsElapsed()) / 1e6 : 0;
}

// The wizard from the file page to its mapping page of that file.
double mappingPage(const QString &Path)
{
    customscreens::ImportWizardPresets p;
    p.fileType = 0;
    auto *w = new customscreens::TfrmImportWizard(p);
    w->show();
    QCoreApplication::processEvents();
    // The table is picked only if the wizard opened on its table page and lists the table under
    // exactly this name.
    const auto found = w->ListTables->findItems(kTable, Qt::MatchExactly);
    if (w->activePage() == customscreens::TfrmImportWizard::pgTable && !found.isEmpty())
        found.first()->setSelected(true);
    w->btnNext->click();
    w->edtFileName->setText(Path);
    w->sedtFieldNames->setValue(1);
    w->sedtStartAtRow->setValue(2);
    QCoreApplication::processEvents();
    // Only the second Next and one pass of events are timed; creating the wizard, choosing the
    // table and filling in the file page are not.
    QElapsedTimer timer;
    timer.start();
    w->btnNext->click();
    QCoreApplication::processEvents();
    const double ms = bench::msSince(timer);
    // The ten columns are the ten of the CSV file. A mismatch is printed, and the time is still
    // returned.
    if (w->MappingGrid->columnCount() != 10 || w->MappingGrid->rowCount() != 16)
        std::printf("# the mapping page showed %d columns and %d rows\n", w->MappingGrid->columnCount(),
                    w->MappingGrid->rowCount());
    delete w;
    return ms;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    // Declared before dm, so it is destroyed after it: the folder is removed once the module that
    // uses the database file has gone.
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/import.fdb");
    bench::makeItemsCompany(path, 10);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    // One file more than there are runs: files[0] feeds the appends, the mapping page and the
    // cancelled run, and files[1] to files[3] feed one Update run each.
    std::vector<QString> files;
    for (int i = 0; i <= kRuns; ++i)
        files.push_back(writeCsv(dir.path(), i));
    std::printf("# %d rows of 10 columns, %lld bytes of CSV\n", kRows, qlonglong(QFile(files[0]).size()));

    std::vector<double> plain, appends, updatesPlain, updates, pages, gaps, firsts, commits;
    for (int i = 0; i < kRuns; ++i) {
        // The steps of a round depend on each other. The plain inserts are cleared so that the
        // append meets an empty table, and the rows it leaves are the ones both update timings
        // work on.
        plain.push_back(plainInserts());
        emptyTable();
        const Timed appended = timedImport(dm, settings(files[0], customscreens::imAppend));
        appends.push_back(appended.ms);
        gaps.push_back(appended.longestGapMs);
        firsts.push_back(appended.firstReportMs);
        commits.push_back(appended.commitMs);
        std::printf("# run %d: the longest gap, %.1f ms, from %d to %d rows read\n", i + 1, appended.longestGapMs,
                    appended.longestGapRows.first, appended.longestGapRows.second);
        // A wrong count only prints a line; the timing stays among the results.
        if (appended.result.statistics.added != kRows)
            std::printf("# the append added %d rows\n", appended.result.statistics.added);
        // Round i + 1 here and files[i + 1] below hold the same values, so both sides write the
        // same data.
        updatesPlain.push_back(plainUpdates(i + 1));
        const Timed updated = timedImport(dm, settings(files[size_t(i) + 1], customscreens::imUpdate));
        updates.push_back(updated.ms);
        if (updated.result.statistics.updated != kRows)
            std::printf("# the update changed %d rows\n", updated.result.statistics.updated);
        emptyTable();
        pages.push_back(mappingPage(files[0]));
    }
    // Measured once, after the last round has left the table empty, so this figure is a single
    // value.
    const double cancelMs = cancelTime(dm, settings(files[0], customscreens::imAppend));
    emptyTable();

    const double plainMs = bench::median(plain);
    const double appendMs = bench::median(appends);
    const double plainUpdateMs = bench::median(updatesPlain);
    const double updateMs = bench::median(updates);
    bench::report("import_plain_inserts_100000x10", plainMs / 1000, "s");
    bench::report("import_append_100000x10", appendMs / 1000, "s");
    bench::report("import_append_vs_plain_inserts", appendMs / plainMs, "x");
    bench::report("import_plain_select_update_100000x10", plainUpdateMs / 1000, "s");
    bench::report("import_update_100000x10", updateMs / 1000, "s");
    bench::report("import_update_vs_plain_select_update", updateMs / plainUpdateMs, "x");
    bench::report("import_mapping_page_100000_rows", bench::median(pages), "ms");
    // The first report and the longest gap are given as the worst of the runs, not the median,
    // since they show how long a user may wait without a sign of progress.
    bench::report("import_first_progress_report", *std::max_element(firsts.begin(), firsts.end()), "ms");
    bench::report("import_longest_progress_gap", *std::max_element(gaps.begin(), gaps.end()), "ms");
    bench::report("import_commit_of_100000_rows", bench::median(commits), "ms");
    bench::report("import_cancel_rolled_back", cancelMs, "ms");
    return 0;
}
