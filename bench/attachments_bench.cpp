// History notes over 200,000 notes of 20,000 customers: the notes screen
// opened on one customer until its notes are on the screen, against the
// plain select of those notes in the same run, and the screen opened on the
// customers' list until its first rows show. Then a record's documents
// folder of 2,000 files brought in step with its linked-document rows: the
// first time (every file registered), and a second time with nothing to do,
// against listing the folder plus one select of the record's rows in the
// same run.
//
// The customers and notes are made once and kept between runs
// (bench::cachedCompany); each figure is the median of several runs.

#include "benchsupport.h"
#include "common/searchindex.h"
#include "core/maindm.h"
#include "core/workstation.h"
#include "crm/attachments/frmhistorynotes.h"
#include "crm/crmservices.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "reporting/documentfoldersync.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::msSince;

constexpr int kFiles = 2000;
constexpr int kRounds = 15;
constexpr int kCustomers = 20000;
constexpr int kNotes = 200000;
constexpr int kNoteRuns = 9;
// Half way down the customers' list, which is read up to it.
const QString kCustomer = QStringLiteral("Customer 010000");

// Customers "Customer 000001" …, and ten notes each, one a day back from
// today, the customer's own and every seventh of them a follow-up.
void addCustomersAndNotes(const QString &Path)
{
    QElapsedTimer made;
    made.start();
    bench::fillCompany(Path, [](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d,
                        QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                       "INSERT INTO CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERSTATUS) VALUES ("
                                       "'Customer ' || LPAD(CAST(:I AS VARCHAR(10)), 6, '0'), 'Trade', 'Active'); "
                                       "I = I + 1; END END")
                            .arg(kCustomers),
                        {}, &t);
        });
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d,
                        QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                            "INSERT INTO NOTESHISTORYMASTER (SYSUNIQUEID, HISTORYNOTETYPE, LINKEDTO, HISTORYNOTEDATE, "
                            "HISTORYNOTETIME, HISTORYNOTEREFERENCE, RECORDEDHISTORYNOTES, FOLLOWUPREQUIRED, "
                            "FOLLOWUPDATE) VALUES (GEN_ID(SYSUNIQUEID, 1), 'Customer', "
                            "'Customer ' || LPAD(CAST(MOD(:I, %2) + 1 AS VARCHAR(10)), 6, '0'), "
                            "CURRENT_DATE - (:I / %2), DATEADD(MOD(:I, 600) MINUTE TO TIME '08:00:00'), "
                            "'Call ' || :I, 'Rang about the order; wants the delivery moved to the morning.', "
                            "IIF(MOD(:I, 7) = 0, 1, 0), IIF(MOD(:I, 7) = 0, CURRENT_DATE + 7, NULL)); "
                            "I = I + 1; END END")
                            .arg(kNotes)
                            .arg(kCustomers),
                        {}, &t);
        });
        for (const char *index : {"NOTESHISTORYMASTER_LINKEDTO", "NOTESHISTORYMASTER_LINKEDDATE"})
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                db::execSql(d, QStringLiteral("SET STATISTICS INDEX ") + QLatin1String(index), {}, &t);
            });
        // The load queued every customer: the word indexes made again from
        // the rows, as after any bulk load.
        common::RebuildSearchIndexes(d);
    });
    std::printf("# %d customers and %d notes added in %lld ms\n", kCustomers, kNotes, made.elapsed());
}

crm::TfrmHistoryNotes *notesScreen()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<crm::TfrmHistoryNotes *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

void closeNotes()
{
    if (crm::TfrmHistoryNotes *f = notesScreen())
        f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The notes screen opened from its routine as a customer's screen opens it,
// until what it shows is painted: the time in ms; Shown the rows of the
// grid that had to show (the owner's notes with a key, else the owners).
double timeNotesOpen(const QString &Key, int *Shown)
{
    QElapsedTimer t;
    t.start();
    crm::ShowHistoryNotes(QStringLiteral("Customer"), Key);
    QCoreApplication::processEvents();
    const double ms = bench::msSince(t);
    crm::TfrmHistoryNotes *f = notesScreen();
    *Shown = !f ? -1
        : Key.isEmpty() ? f->DBView->dataModel()->rowCount()
        : f->pcMaster->currentWidget() == f->tsEntry ? f->DBViewNotes->dataModel()->rowCount()
                                                      : -1;
    return ms;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);

    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("attachments.fdb"));
    bench::cachedCompany(path, QStringLiteral("notes-%1-customers-%2").arg(kNotes).arg(kCustomers),
                         [](const QString &File) {
                             bench::makeItemsCompany(File, 1);
                             addCustomersAndNotes(File);
                         });
    const QString root = scratch.filePath(QStringLiteral("docs"));
    const QString folder = root + QStringLiteral("/Job-Docs/10045");
    QDir().mkpath(folder);
    for (int i = 1; i <= kFiles; ++i) {
        QFile f(folder + QStringLiteral("/Site photo %1 of the north elevation.jpg").arg(i, 4, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
        f.write("x");
    }
    bench::fillCompany(path, [&](db::Database &d) {
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("update GENERALRULES set JOBANDASSEMBLYFOLDERS=1, FOLDERPATH=:P"),
                        {{QStringLiteral("P"), root}}, &t);
        });
    });
    core::TdmModule module;
    bench::attachModule(module, path);
    db::Database &database = *module.IBDatabase;

    // --- the notes of one customer, and the customers' list
    std::vector<double> shown, list;
    int notes = 0, owners = 0;
    // A first open outside the timing: the statements' first preparation
    // and the page cache warmed for the screen and the plain select alike.
    timeNotesOpen(kCustomer, &notes);
    closeNotes();
    for (int i = 0; i < kNoteRuns; ++i) {
        shown.push_back(timeNotesOpen(kCustomer, &notes));
        closeNotes();
        list.push_back(timeNotesOpen(QString(), &owners));
        closeNotes();
    }
    if (notes != kNotes / kCustomers || owners <= 0)
        std::printf("# shown: %d notes, %d owners\n", notes, owners);
    // The plain select of those notes: the screen's statement with the
    // customer's values, run directly over the client.
    timeNotesOpen(kCustomer, &notes);
    crm::TfrmHistoryNotes *f = notesScreen();
    int plainRows = -1;
    const double plainNotes = f ? bench::median(bench::timeDirectRuns(module, *f->qryNotes_, kNoteRuns, &plainRows)) : -1;
    if (plainRows != kNotes / kCustomers)
        std::printf("# the plain select read %d notes\n", plainRows);
    closeNotes();
    const double open = bench::median(shown);
    bench::report("notes_show_customer_200000", open, "ms");
    bench::report("notes_plain_select_customer", plainNotes, "ms");
    bench::report("notes_show_customer_ratio", open / plainNotes, "x");
    bench::report("notes_owner_list_first_page_20000", bench::median(list), "ms");

    const auto sync = [] {
        reporting::SyncDocumentFolder(QStringLiteral("Job"), QStringLiteral("10045"), false, false);
    };
    QElapsedTimer t;
    t.start();
    sync();
    bench::report("docfolder_sync_first_2000", msSince(t) / 1000.0, "s");
    const int rows = db::selectValue(database, QStringLiteral("select count(*) from DOCUMENTMASTER")).toInt();
    if (rows != kFiles)
        qWarning("%d rows registered", rows);

    // What a sync with nothing to do cannot avoid: the folder listed and
    // the record's rows read once.
    const auto plain = [&] {
        const QStringList files = core::ListFilesInFolder(folder, QStringLiteral("*"), true);
        db::Transaction read(&database, db::TransactionParams::read());
        db::Query q(&database,
                    QStringLiteral("select SYSUNIQUEID, DOCUMENTFILE from DOCUMENTMASTER "
                                   "where DOCUMENTTYPE=:DOCUMENTTYPE and LINKEDTO=:LINKEDTO order by SYSUNIQUEID"),
                    &read);
        q.setParam(QStringLiteral("DOCUMENTTYPE"), QStringLiteral("Job"));
        q.setParam(QStringLiteral("LINKEDTO"), QStringLiteral("10045"));
        q.execute();
        int n = 0;
        while (q.next())
            n += q.value(1).toString().size() > 0 ? 1 : 0;
        read.commit();
        return int(files.size()) + n;
    };
    std::vector<double> again, baseline;
    // A round before the measured ones: the first reads after the load
    // warm the page cache for both.
    sync();
    plain();
    for (int round = 0; round < kRounds; ++round) {
        t.restart();
        sync();
        again.push_back(msSince(t));
        t.restart();
        if (plain() != 2 * kFiles)
            qWarning("the plain listing missed rows");
        baseline.push_back(msSince(t));
    }
    const double a = bench::median(again), b = bench::median(baseline);
    bench::report("docfolder_sync_again_2000", a, "ms");
    bench::report("docfolder_list_and_select_2000", b, "ms");
    bench::report("docfolder_sync_again_ratio", a / b, "x");
    if (db::selectValue(database, QStringLiteral("select count(*) from DOCUMENTMASTER")).toInt() != kFiles)
        qWarning("the second syncs changed the rows");
    database.close();
    core::setDmModule(nullptr);
    return 0;
}
