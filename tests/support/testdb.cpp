/*
 * Hands each test its own writable copy of a Firebird database, and keeps the books that let a
 * case be cleaned up and timed. Copies go into numbered folders under one temporary directory per
 * process. A template, a template filled by a caller or a demonstration company is the source. One
 * CaseState ties it together: beginCase resets it, folder making, copying and setUpDone add to it,
 * endCase empties its lists and writeCaseTime reads the times that remain. Shared attachments are
 * kept apart, by path, and have to be closed before endCase removes the files under them.
 */
#include "testdb.h"
#include "buildpaths.h"
#include "platform/db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <memory>
#include <vector>

namespace testsupport {

namespace {
QTemporaryDir &runDir()
{
    // Made on first use and deleted with its contents when the process's statics are destroyed; Qt
    // replaces the XXXXXX, so executables running side by side get different directories.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tarvane-test-XXXXXX"));
    return dir;
}
// Not reset between cases, so a folder name is not used twice in one process.
int g_counter = 0;

std::map<QString, std::unique_ptr<db::Database>> &sharedAttachments()
{
    // The key is the path as the caller spelt it: two spellings of one file give two attachments.
    static std::map<QString, std::unique_ptr<db::Database>> open;
    return open;
}

// The case running now, if any: its folders and where its time went.
struct CaseState {
    bool running = false;
    QStringList folders;
    QElapsedTimer clock;
    // Stays -1 when no fixture reports, and is written to the times file like that.
    qint64 setUpMs = -1;
    qint64 copyMs = 0;
    QString fixture;
    std::vector<std::function<void()>> atEnd;
};
CaseState &currentCase()
{
    static CaseState state;
    return state;
}

// The filled copies of this executable, by kind; they live until it ends.
std::map<QString, QString> &preparedFiles()
{
    static std::map<QString, QString> files;
    return files;
}

QString newFolder()
{
    const QString dir = runDir().path() + QStringLiteral("/d%1").arg(++g_counter);
    QDir().mkpath(dir);
    // Outside a case the folder is not listed, so endCase leaves it for a whole suite to use and
    // it goes with the run's directory.
    if (currentCase().running)
        currentCase().folders << dir;
    return dir;
}

// A copy the test may write to (a copied file keeps the template's
// permissions, which may be read-only).
bool copyDatabase(const QString &from, const QString &to)
{
    QElapsedTimer clock;
    clock.start();
    const bool copied = QFile::copy(from, to);
    if (copied)
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    // Failed copies count too. Time spent before a case begins is dropped when beginCase replaces
    // the state.
    currentCase().copyMs += clock.elapsed();
    return copied;
}
} // namespace

QString templateDatabasePath()
{
    const QString path = qEnvironmentVariable("TARVANE_TEMPLATE_DB");
    if (path.isEmpty() || !QFile::exists(path))
        ADD_FAILURE() << "template company database missing: run the tests through ctest ("
                      << path.toStdString() << ")";
    // The failure above does not stop the caller: the path is returned even when no file is there,
    // and the copy that follows then reports a second failure.
    return path;
}

QString scratchDir()
{
    return newFolder();
}

QString freshCompanyDatabase(const QString &name)
{
    // QFile::copy refuses to overwrite; the new folder guarantees that the target name is free.
    // The first call with the default name gives d1/company.fdb.
    const QString target = scratchDir() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    if (!copyDatabase(templateDatabasePath(), target))
        ADD_FAILURE() << "could not copy the template database to " << target.toStdString();
    return target;
}

QString preparedCompanyDatabase(const QString &kind, const std::function<void(db::Database &)> &prepare,
                                const QString &name)
{
    auto found = preparedFiles().find(kind);
    if (found == preparedFiles().end()) {
        // Outside every case's folders: the next cases copy it too.
        const QString dir = runDir().path() + QStringLiteral("/prepared%1").arg(preparedFiles().size() + 1);
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/company.fdb");
        if (!copyDatabase(templateDatabasePath(), file)) {
            ADD_FAILURE() << "could not copy the template database to " << file.toStdString();
            return file;
        }
        try {
            db::Database filling;
            filling.setDatabaseName(file);
            filling.open();
            prepare(filling);
            // Closed before the file serves as a source, so this attachment no longer has it open
            // while it is copied.
            filling.close();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "could not fill the company database \"" << kind.toStdString() << "\": " << e.what();
            // The kind has not been recorded yet, so the next request fills again; a file left
            // here would make that copy fail.
            QFile::remove(file);
            return file;
        }
        found = preparedFiles().emplace(kind, file).first;
    }
    const QString target = scratchDir() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    if (!copyDatabase(found->second, target))
        ADD_FAILURE() << "could not copy the company database to " << target.toStdString();
    return target;
}

QString demoCompanyDatabase(const QString &name)
{
    // Set only after success, so a failed run is tried again by the next caller.
    static QString made;
    if (made.isEmpty()) {
        const QString dir = runDir().path() + QStringLiteral("/demo");
        QDir().mkpath(dir);
        const QString file = dir + QStringLiteral("/demo.fdb");
        QProcess makedb;
        makedb.start(buildpaths::binaryDir() + QStringLiteral("/tarvane-makedb"),
                     {QStringLiteral("--demo"), QStringLiteral("--no-sync"), file});
        // Waits up to ten minutes. The exit code means something only after a normal exit, hence
        // both checks.
        if (!makedb.waitForFinished(600000) || makedb.exitStatus() != QProcess::NormalExit || makedb.exitCode() != 0) {
            ADD_FAILURE() << "tarvane-makedb --demo failed: " << makedb.readAllStandardError().toStdString();
            QFile::remove(file);
            return {};
        }
        made = file;
    }
    const QString target = scratchDir() + QLatin1Char('/') + name + QStringLiteral(".fdb");
    if (!copyDatabase(made, target)) {
        ADD_FAILURE() << "could not copy the demo company to " << target.toStdString();
        return {};
    }
    return target;
}

QString schemaDir()
{
    return buildpaths::schemaDir();
}

QString seedOutputStatement(const QString &outputName)
{
    QFile seed(schemaDir() + QStringLiteral("/seed/outputs.sql"));
    if (!seed.open(QIODevice::ReadOnly))
        return QString();
    const QString all = QString::fromUtf8(seed.readAll());
    // The closing quote is part of the search, so a name that merely begins with outputName does
    // not match.
    const qsizetype at = all.indexOf(QStringLiteral("VALUES ('%1', 0").arg(outputName));
    if (at < 0)
        return QString();
    const qsizetype from = all.lastIndexOf(QStringLiteral("INSERT INTO OUTPUTMASTER"), at);
    // Keeps the closing bracket but not the semicolon: with from at 100 and ");" found at 180, the
    // length is 81 and the last character taken is the one at 180.
    return all.mid(from, all.indexOf(QStringLiteral(");"), at) + 1 - from);
}

db::Database &sharedAttachment(const QString &path)
{
    std::unique_ptr<db::Database> &d = sharedAttachments()[path];
    if (!d) {
        d = std::make_unique<db::Database>();
        d->setDatabaseName(path);
    }
    // Also reopens an attachment that a case closed to have the file to itself; the same object is
    // used again.
    if (!d->isConnected())
        d->open();
    return *d;
}

void closeSharedAttachments()
{
    for (auto &[path, d] : sharedAttachments())
        if (d->isConnected())
            d->close();
    // Destroys the objects, so references handed out by sharedAttachment end here.
    sharedAttachments().clear();
}

void beginCase()
{
    CaseState &c = currentCase();
    c = CaseState();
    c.running = true;
    c.clock.start();
}

void endCase()
{
    CaseState &c = currentCase();
    // Cleared first, so folders made or functions registered by the callbacks below are not added
    // to a case that is over.
    c.running = false;
    // A whole run would otherwise keep a copy of the company per case until
    // it ends: gigabytes for the larger executables.
    for (const QString &folder : std::as_const(c.folders))
        QDir(folder).removeRecursively();
    c.folders.clear();
    std::vector<std::function<void()>> done;
    // Swapped out so that the state holds no callbacks while they run; they run in the order
    // registered, when the case's folders have already been removed.
    done.swap(c.atEnd);
    for (const auto &f : done)
        f();
}

void atCaseEnd(std::function<void()> done)
{
    if (currentCase().running)
        currentCase().atEnd.push_back(std::move(done));
}

void setUpDone(const char *fixture)
{
    CaseState &c = currentCase();
    if (!c.running)
        return;
    // Each call overwrites the last, so when fixtures build on one another the outermost,
    // reporting last, gives both time and name.
    c.setUpMs = c.clock.elapsed();
    c.fixture = QString::fromLatin1(fixture);
}

void writeCaseTime(const QString &testCase)
{
    const QString path = qEnvironmentVariable("TARVANE_TEST_TIMES");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // The clock is still running, so the total includes the clean-up done before this call.
    const CaseState &c = currentCase();
    // One write per line, so that executables running side by side append
    // whole lines.
    file.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                   .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), testCase)
                   .arg(c.clock.elapsed())
                   .arg(c.setUpMs)
                   .arg(c.copyMs)
                   .arg(c.fixture.isEmpty() ? QStringLiteral("-") : c.fixture)
                   .toUtf8());
}

} // namespace testsupport
