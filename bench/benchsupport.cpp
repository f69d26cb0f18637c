/*
 * Carries a benchmark from process start to printed figures. The run is set up first (application,
 * embedded engine, message answers), then a company file is made or copied from the cache, and
 * attachModule connects the data module to it. The timing routines then measure a search through
 * the screen, or the dataset's SQL run directly by DirectRun on the module's read transaction,
 * which attachModule has started. Results go to standard output, while the cache reports its
 * progress on standard error.
 */
#include "benchsupport.h"

#include "core/startup.h"

#include "buildpaths.h"
#include "common/searchindex.h"
#include "core/dbversion.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/engine.h"
#include "platform/db/query.h"
#include "platform/db/sqlscript.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <stdexcept>
#include <ibase.h>

namespace bench {

void preferOffscreen()
{
    // True for a variable that is unset and for one set to nothing. QApplication picks its
    // platform while it is constructed, so a later change would have no effect.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

namespace {

// The client library answers SIGINT and SIGTERM by closing every
// connection of the process, which then runs on: the benchmark's next
// statement fails with "connection shutdown". Said here, so that the
// failure reads as what it is, a run stopped from outside (a time limit).
int saySignalShutdown(const int Reason, const int, void *)
{
    // Shutdowns for other reasons pass without a word. The zero returned below lets the shutdown
    // go on.
    if (Reason == fb_shutrsn_signal)
        std::fprintf(stderr, "# stopped by a signal (SIGINT or SIGTERM): the database engine closed every "
                             "connection of the benchmark, which ends now\n");
    return 0;
}

} // namespace

// The order of the locals matters: the folder is declared outside the try, so an exception first
// unwinds Body and its objects, and only then are the files under them removed. The application is
// declared before the folder and so outlives it.
int runInTemporaryFolder(int argc, char **argv, const std::function<void(const QString &Folder)> &Body)
{
    preferOffscreen();
    QApplication app(argc, argv);
    prepareRun(true);
    QTemporaryDir dir;
    try {
        Body(dir.path());
    } catch (const std::exception &e) {
        std::printf("# failed: %s\n", e.what());
        return 1;
    }
    return 0;
}

void prepareRun(bool Log)
{
    // As the program runs.
    core::PinLocalTimeZone();
    // applicationDirPath needs the application object, which is why prepareRun comes after its
    // construction.
    db::prepareEmbeddedEngine(QCoreApplication::applicationDirPath() + QStringLiteral("/firebird"));
    ISC_STATUS_ARRAY status;
    // Registered for the stage before the providers shut down, so the line is printed before the
    // connections are closed.
    fb_shutdown_callback(status, saySignalShutdown, fb_shut_preproviders, nullptr);
    // Nobody sits in front of a benchmark.
    ui::setMessageAnswerer([Log](const ui::MessageRequest &r) {
        if (Log)
            std::printf("# message: %s\n", qPrintable(r.text));
        return ui::modalResultOf(r.defaultButton);
    });
}

void report(const char *name, double value, const char *unit)
{
    // The precision follows the first letter of the unit: 1.234 with "x" prints as 1.23, 12.345
    // with "ms" as 12.3.
    std::printf("BENCH %s %.*f %s\n", name, unit[0] == 'x' ? 2 : 1, value, unit);
    std::fflush(stdout);
}

void fillCompany(const QString &Path, const std::function<void(db::Database &)> &Fill)
{
    db::Database d;
    d.setDatabaseName(Path);
    d.setParams({QStringLiteral("user_name=SYSDBA")});
    d.open();
    Fill(d);
    d.close();
}

// Firebird freezes the monitoring tables at their first read in a transaction, so each call needs
// a fresh one to see a new number. That transaction counts too: two calls with nothing between
// them still differ by one, to be subtracted when transactions are counted.
qint64 nextTransactionNumber(db::Database &Database)
{
    db::Transaction t(&Database, db::TransactionParams::read());
    const qint64 next =
        db::selectValue(Database, QStringLiteral("select MON$NEXT_TRANSACTION from MON$DATABASE"), {}, &t).toLongLong();
    t.commit();
    return next;
}

// A running total, so a benchmark takes the difference of two calls. The condition on
// CURRENT_CONNECTION leaves out other attachments, and the transaction is new for each call
// because monitoring data stays fixed within one.
qint64 pageWrites(db::Database &Database)
{
    db::Transaction t(&Database, db::TransactionParams::read());
    const qint64 writes =
        db::selectValue(Database,
                        QStringLiteral("select i.MON$PAGE_WRITES from MON$ATTACHMENTS a join MON$IO_STATS i "
                                       "on i.MON$STAT_ID = a.MON$STAT_ID where a.MON$ATTACHMENT_ID = CURRENT_CONNECTION"),
                        {}, &t)
            .toLongLong();
    t.commit();
    return writes;
}

void note(const char *name, double value, const char *what)
{
    std::printf("# %s %g %s\n", name, value, what);
    std::fflush(stdout);
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values, not their mean: 1, 2, 3, 4 gives index 2, which is 3. No values give 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

namespace {

// The schema files' contents, hashed: a kept company is made again when any
// changed (a developer's schema work between two version numbers too).
QString schemaHash()
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    QStringList files;
    QDirIterator it(buildpaths::schemaDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order, and the hash depends on it. The path is hashed along with
    // the contents, so a renamed or moved schema file also leads to a new company.
    files.sort();
    for (const QString &file : files) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            hash.addData(file.toUtf8());
            hash.addData(f.readAll());
        }
    }
    return QString::fromLatin1(hash.result().toHex().left(12));
}

bool copyCompany(const QString &From, const QString &To)
{
    // QFile::copy refuses to overwrite, so a file already at To has to go first.
    QFile::remove(To);
    if (!QFile::copy(From, To))
        return false;
    // The kept file may be read-only; the copy is the benchmark's to write.
    return QFile::setPermissions(To, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

QString cachedCompanyWithNotes(const QString &Path, const QString &Kind,
                               const std::function<QString(const QString &)> &Make)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tarvane-bench");
    const QString kept = QStringLiteral("%1/%2-v%3-%4.fdb")
                             .arg(folder, Kind, QString::number(core::kProgramDatabaseVersion), schemaHash());
    const QString keptNotes = kept + QStringLiteral(".txt");
    QElapsedTimer clock;
    clock.start();
    // The database file alone decides whether there is a kept company. That is why the notes are
    // written before it gets its final name below.
    if (QFileInfo::exists(kept)) {
        std::fprintf(stderr, "# company %s: copying the one kept in %s\n", qPrintable(Kind), qPrintable(kept));
        if (!copyCompany(kept, Path))
            throw std::runtime_error(QStringLiteral("cannot copy %1 to %2").arg(kept, Path).toStdString());
        std::fprintf(stderr, "# company %s: copied in %.1f s\n", qPrintable(Kind), clock.elapsed() / 1000.0);
        QFile notes(keptNotes);
        // No notes file reads as empty notes, which is how a company made without any is kept.
        return notes.open(QIODevice::ReadOnly) ? QString::fromUtf8(notes.readAll()) : QString();
    }
    std::fprintf(stderr, "# company %s: making it (once; kept in %s for later runs)\n", qPrintable(Kind),
                 qPrintable(kept));
    std::fflush(stderr);
    // Make has to leave the database closed: what follows copies it as a plain file.
    const QString notes = Make(Path);
    // Kept under a name of this process first and then renamed, so that a
    // run stopped half way, or another one beside it, never finds half a file.
    if (QDir().mkpath(folder)) {
        const QString partial = kept + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid());
        QFile notesFile(keptNotes);
        // Empty notes need no file and count as kept. If writing the notes fails, the company is
        // not kept either, since later runs would return it without them.
        const bool notesKept = notes.isEmpty()
            || (notesFile.open(QIODevice::WriteOnly | QIODevice::Truncate) && notesFile.write(notes.toUtf8()) >= 0
                && notesFile.flush());
        notesFile.close();
        // The rename does not replace an existing file. If another run has kept the same company
        // meanwhile, it fails, that file stays, and this process only loses its partial copy.
        if (notesKept && QFile::copy(Path, partial) && QFile::rename(partial, kept))
            std::fprintf(stderr, "# company %s: made and kept in %.1f s\n", qPrintable(Kind),
                         clock.elapsed() / 1000.0);
        else
            std::fprintf(stderr, "# company %s: made in %.1f s, but could not be kept in %s\n", qPrintable(Kind),
                         clock.elapsed() / 1000.0, qPrintable(folder));
        // Clears up after a failed copy or rename; after a successful rename there is nothing left
        // under this name.
        QFile::remove(partial);
    }
    return notes;
}

void cachedCompany(const QString &Path, const QString &Kind, const std::function<void(const QString &)> &Make)
{
    // Empty notes keep the shared routine from writing a text file beside the company.
    cachedCompanyWithNotes(Path, Kind, [&Make](const QString &File) {
        Make(File);
        return QString();
    });
}

namespace {

void makeItemsFile(const QString &Path, int Rows, bool FillSearchIndex)
{
    QElapsedTimer made;
    made.start();
    // Made and filled without synchronous writes (each page the fill
    // pushes out of the cache would wait for the disk); switched on once
    // it is filled, so that what a benchmark measures runs as a company does.
    db::createDatabaseFromSchema(Path, buildpaths::schemaDir(), {}, {}, false);
    db::Database fill;
    fill.setDatabaseName(Path);
    fill.setParams({QStringLiteral("user_name=SYSDBA")});
    fill.open();
    // Committed in a transaction of its own ahead of the load, because Firebird applies a trigger
    // change at commit.
    if (!FillSearchIndex)
        db::runInOwnTransaction(fill, [&](db::Transaction &t) {
            db::execSql(fill, QStringLiteral("ALTER TRIGGER ITEMMASTER_SEARCH INACTIVE"), {}, &t);
        });
    // One block runs the whole loop inside the engine, without a client call per row. Row 13
    // becomes ITM0000013, "Brass nut M12 bulk pack" (13 mod 3 = 1, mod 4 = 1, 6 + 3 * 2 = 12, mod
    // 7 = 6), unit BOX, Active, bar code 940000000013. The divisors 3, 4, 5 and 7 share no factor,
    // so descriptions repeat every 420 rows. Searches timed against these companies depend on this
    // spread.
    db::runInOwnTransaction(fill, [&](db::Transaction &t) {
        db::execSql(fill,
                    QStringLiteral(
                        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                        "INSERT INTO ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE) VALUES ("
                        "'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'), "
                        "DECODE(MOD(:I, 3), 0, 'Steel', 1, 'Brass', 'Nylon') || ' ' || "
                        "DECODE(MOD(:I, 4), 0, 'bolt', 1, 'nut', 2, 'washer', 'screw') || ' M' || (6 + MOD(:I, 5) * 2) "
                        "|| ' ' || DECODE(MOD(:I, 7), 0, 'zinc plated', 1, 'hex head', 2, 'fine thread', 3, "
                        "'coarse thread', 4, 'stainless', 5, 'marine grade', 'bulk pack'), "
                        "DECODE(MOD(:I, 2), 0, 'EA', 'BOX'), IIF(MOD(:I, 997) = 0, 'Obsolete', 'Active'), "
                        "'94' || LPAD(CAST(:I AS VARCHAR(10)), 10, '0')); I = I + 1; END END")
                        .arg(Rows),
                    {}, &t);
    });
    // The selectivity Firebird stores for an index does not follow the rows inserted later. It is
    // computed again here, after the load has committed, so that the optimizer plans with the
    // filled table.
    db::runInOwnTransaction(fill, [&](db::Transaction &t) {
        db::execSql(fill, QStringLiteral("SET STATISTICS INDEX ITEMMASTER_KEY"), {}, &t);
    });
    // A bulk load queues every row it wrote; the searches are instant only
    // once the index is made again from the rows, as the program does after
    // its own bulk loads.
    if (FillSearchIndex)
        common::RebuildSearchIndexes(fill);
    fill.close();
    // Forced writes are a flag in the database header, so one attachment that sets it is enough.
    // The kept file and the copies made from it carry it on.
    fill.setParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("force_write=1")});
    fill.open();
    fill.close();
    std::printf("# company with %d items made in %lld ms\n", Rows, made.elapsed());
}

} // namespace

void makeItemsCompany(const QString &Path, int Rows, bool FillSearchIndex)
{
    // The name has to tell apart whatever makeItemsFile makes differently: 1000 rows give
    // "items-1000", or "items-1000-unindexed" without the search index. Another parameter that
    // changes the contents belongs in it too.
    const QString kind =
        QStringLiteral("items-%1%2").arg(Rows).arg(FillSearchIndex ? QString() : QStringLiteral("-unindexed"));
    cachedCompany(Path, kind, [&](const QString &File) { makeItemsFile(File, Rows, FillSearchIndex); });
}

void typeIntoSearchBox(QLineEdit *Box, const QString &Text)
{
    Box->setFocus();
    Box->setText(Text);
    // A user's box shows its focus and text as it is typed into, before
    // Enter: that painting is not the search's.
    QCoreApplication::processEvents();
}

double timeTypedSearch(QLineEdit *Box, ui::TGridView *View, const QString &Text, int *Rows)
{
    typeIntoSearchBox(Box, Text);
    QElapsedTimer t;
    t.start();
    QTest::keyClick(Box, Qt::Key_Return);
    // Inside the timing on purpose: the key press is delivered synchronously, but the repaints it
    // queues are done only here.
    QCoreApplication::processEvents();
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *Rows = View->dataModel()->rowCount();
    return ms;
}

void attachModule(core::TdmModule &Module, const QString &Path)
{
    core::setDmModule(&Module);
    // Has to precede open, which would otherwise set off the module's own handlers for the
    // connection. Only the module's connections to this signal are cut; other receivers keep
    // theirs.
    QObject::disconnect(Module.IBDatabase, &db::Database::afterConnect, &Module, nullptr);
    Module.IBDatabase->setDatabaseName(Path);
    Module.IBDatabase->setParams({QStringLiteral("user_name=SYSDBA")});
    Module.IBDatabase->open();
    // The direct runs take this transaction's handle, so it has to be active before they start.
    Module.ReadTransaction->ensureStarted();
    core::run().CurrentUserName = QStringLiteral("BENCH");
}

// Preparing the statement and binding its values happen once, before the first timer starts, so a
// time covers Before, opening the cursor and fetching the rows. With Runs at 0 the answer is empty
// and Rows is left untouched.
std::vector<double> timeDirectRuns(core::TdmModule &Module, db::SqlDataSet &DataSet, int Runs, int *Rows,
                                   const std::function<void()> &Before, const std::function<void()> &Untimed)
{
    const QString sql = DataSet.selectSql();
    QVariantMap params;
    for (const QString &name : db::parseNamedParams(sql).names)
        params.insert(name, DataSet.param(name));
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    Firebird::ITransaction *transaction = Module.ReadTransaction->handle();
    std::vector<double> times;
    {
        // The inner block ends the DirectRun before the status is disposed of, since its
        // destructor still frees the statement through that status.
        DirectRun run(&status, Module.IBDatabase->attachment(), transaction, sql, params);
        for (int i = 0; i < Runs; ++i) {
            if (Untimed)
                Untimed();
            QElapsedTimer t;
            t.start();
            if (Before)
                Before();
            *Rows = run.run(transaction);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    status.dispose();
    return times;
}

std::vector<double> timeWithoutIndexRuns(core::TdmModule &Module, db::SqlDataSet &DataSet, int Runs, int *Rows,
                                         bool *Served)
{
    // Matches the key column with or without a table alias, followed by "is null" or a list of
    // digits and commas without blanks: "i.SYSUNIQUEID in (4,17)" becomes "1=1", and the rest of
    // the condition stays as it was. If the search writes its key list in another form, this
    // pattern has to follow, or Served turns false and the indexed statement is timed.
    static const QRegularExpression narrowing(
        QStringLiteral("\\b(\\w+\\.)?SYSUNIQUEID (is null|in \\([0-9,]+\\))"));
    const QString indexed = DataSet.selectSql();
    QString sql = indexed;
    sql.replace(narrowing, QStringLiteral("1=1"));
    *Served = sql != indexed;
    QVariantMap params;
    // Names are taken from the rewritten text, the one that is prepared below.
    for (const QString &name : db::parseNamedParams(sql).names)
        params.insert(name, DataSet.param(name));
    Firebird::IMaster *master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper status(master->getStatus());
    Firebird::ITransaction *transaction = Module.ReadTransaction->handle();
    std::vector<double> times;
    {
        DirectRun run(&status, Module.IBDatabase->attachment(), transaction, sql, params);
        for (int i = 0; i < Runs; ++i) {
            QElapsedTimer t;
            t.start();
            *Rows = run.run(transaction);
            times.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    status.dispose();
    return times;
}

// Status and Attachment are borrowed and have to outlive the object. Values are written into the
// input buffer here once, so each later run repeats the statement with the same ones.
DirectRun::DirectRun(Firebird::ThrowStatusWrapper *Status, Firebird::IAttachment *Attachment,
                     Firebird::ITransaction *Transaction, const QString &Sql, const QVariantMap &Params)
    : m_status(Status)
{
    const db::ParsedSql parsed = db::parseNamedParams(Sql);
    // Length 0 tells the client that the text ends at its null byte. The metadata is fetched along
    // with the prepare, ready for the two calls that follow.
    m_statement = Attachment->prepare(m_status, Transaction, 0, parsed.text.toUtf8().constData(), SQL_DIALECT_V6,
                                      Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    m_in = m_statement->getInputMetadata(m_status);
    m_out = m_statement->getOutputMetadata(m_status);
    m_inBuffer.assign(m_in->getMessageLength(m_status), 0);
    m_outBuffer.assign(m_out->getMessageLength(m_status), 0);
    // Input i takes the i-th parsed name, so names and input positions have to line up. A value is
    // laid out as a VARCHAR, a two-byte length and then the UTF-8 bytes: "abc" puts 3 at the
    // offset and its bytes from offset + 2. The null indicator is set to 0, not null, so a missing
    // or null value goes in as an empty string.
    for (unsigned i = 0; i < m_in->getCount(m_status); ++i) {
        const QByteArray value = Params.value(parsed.names.at(int(i))).toString().toUtf8();
        unsigned char *p = m_inBuffer.data() + m_in->getOffset(m_status, i);
        *reinterpret_cast<short *>(m_inBuffer.data() + m_in->getNullOffset(m_status, i)) = 0;
        *reinterpret_cast<ISC_USHORT *>(p) = ISC_USHORT(value.size());
        std::memcpy(p + 2, value.constData(), size_t(value.size()));
    }
}

int DirectRun::run(Firebird::ITransaction *Transaction)
{
    Firebird::IResultSet *rs = m_statement->openCursor(m_status, Transaction, m_in, m_inBuffer.data(), m_out, 0);
    int rows = 0;
    // Each row overwrites the one before in the buffer; only the count is kept. The end of the
    // rows ends the loop, while an error leaves it as an exception from the status wrapper.
    while (rs->fetchNext(m_status, m_outBuffer.data()) == Firebird::IStatus::RESULT_OK)
        ++rows;
    // A successful close also releases the result set, so no release follows.
    rs->close(m_status);
    return rows;
}

DirectRun::~DirectRun()
{
    // Metadata objects are reference counted and released; the statement is freed on the server,
    // which also gives up its interface. The attachment must still be open at this point.
    m_in->release();
    m_out->release();
    m_statement->free(m_status);
}

// Table is compared with the stored name, so it has to be given as the catalogue holds it, in
// capitals for an unquoted name. The names are collected and the read transaction committed before
// the first alter, so no cursor is open on the catalogue while it changes. If one alter fails, the
// triggers before it stay switched.
void setTableTriggers(db::Database &d, const QString &Table, bool Active)
{
    QStringList names;
    {
        db::Transaction t(&d, db::TransactionParams::read());
        // Catalogue names are padded with blanks; without the trim the test for the "_BIU" ending
        // below would miss. The flag condition leaves out the system's own triggers.
        db::Query q(&d,
                    QStringLiteral("select trim(RDB$TRIGGER_NAME) from RDB$TRIGGERS where RDB$RELATION_NAME = :T "
                                   "and coalesce(RDB$SYSTEM_FLAG, 0) = 0"),
                    &t);
        q.setParam(QStringLiteral("T"), Table);
        q.execute();
        // The key-and-audit trigger stays: the rows need their keys.
        while (q.next())
            if (!q.value(0).toString().endsWith(QLatin1String("_BIU")))
                names << q.value(0).toString();
        t.commit();
    }
    for (const QString &trigger : names)
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("alter trigger %1 %2").arg(trigger, QLatin1String(Active ? "active" : "inactive")),
                        {}, &t);
        });
}

} // namespace bench
