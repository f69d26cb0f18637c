/*
 * Keeps the company's one-row settings table, SYSTEMMASTER, in step with a memory copy and the
 * run's options, and supplies the folders, help files, version texts and string ciphers that go
 * with them. LoadSystemSettings is the centre: it reads the row, deciphers the company name, fills
 * the memory table, remembers the loaded values for a later comparison and then sets the core
 * options and the accounting-link timer. The setters write one column in a transaction of their
 * own and load everything again, while SaveSystemSettings writes only the columns that differ from
 * the last load. The cipher in use, the loaded row and the private temporary folder are
 * function-local statics shared for the whole run. Most database work needs the main data module
 * and throws without it.
 */
#include "systemsettings.h"

#include "core/commonhost.h"
#include "core/schemaqueries.h"
#include "core/coresettings.h"
#include "core/settingsreaders.h"
#include "core/messagedialog.h"
#include "core/companychoice.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "core/workstation.h"
#include "platform/crypto/cipher.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/settings/settings.h"
#include "core/scripthost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace core {

namespace {

// The program's own version: major, minor, release, build.
constexpr int kProgramVersion[4] = {0, 1, 0, 0};

// An empty folder stays empty instead of becoming "/", so a caller can still tell that there is
// none: "/opt/x" gives "/opt/x/", "/opt/x/" stays as it is and "" stays "".
QString withSeparator(const QString &folder)
{
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

// The cipher and the test that recognises its output, replaced together so that the two match.
// Either may be empty: without the function nothing can be enciphered, without the test
// companyNameFrom has to try deciphering.
struct Cipher {
    CipherFunction function;
    CipherFormatTest isEnciphered;
};

Cipher programCipher()
{
    // One function serves both directions; the flag chooses, so a replacement given to setCipher
    // must honour it too.
    return Cipher{[](const QString &text, int key, bool decipher) {
                      return decipher ? crypto::decipher(text, key) : crypto::encipher(text, key);
                  },
                  crypto::isEnciphered};
}

Cipher &cipher()
{
    // Made at the first use and shared by the whole run; setCipher and useProgramCipher assign
    // over it, and later calls see the new one.
    static Cipher c = programCipher();
    return c;
}

// Runs the cipher. When it cannot work on this installation at all, the
// user is told and the run stops: a caller that went on would store or use
// a value that was never enciphered.
QString runCipher(const QString &text, int key, bool decipher)
{
    const Cipher &c = cipher();
    // With no function set, the caller gets an exception without a box and without a stop of the
    // run.
    if (!c.function)
        throw CipherUnavailable();
    try {
        return c.function(text, key, decipher);
    } catch (const crypto::CipherError &e) {
        // Only a cipher that cannot work here at all ends the run. Other failures, such as those
        // of a single text, go to the caller alone, and companyNameFrom and decipherForReports
        // rely on being able to catch them.
        if (e.reason() == crypto::CipherError::Reason::Unavailable) {
            core::ShowMessageDialog(e.message(), core::MsgKind::Error, ui::BtnOK);
            RequestTerminate();
        }
        // Thrown on even after the stop was requested, because RequestTerminate may return and the
        // caller must not go on with a missing result.
        throw;
    }
}

// The stored (enciphered) company name of the last load, written back
// unchanged by a save that leaves the name alone: what follows its "|" is
// not part of the name shown, and must not be lost.
QString &lastStoredCompanyName()
{
    static QString stored;
    return stored;
}

// The columns and rows of a select, read to the end.
struct SelectRows {
    QVector<db::ColumnInfo> columns;
    QList<QVariantList> rows;

    // Runs the query and takes all its rows at once, so the values can be used after the query has
    // moved on or gone.
    explicit SelectRows(db::Query &q)
    {
        q.execute();
        columns = q.columns();
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < q.columnCount(); ++i)
                row << q.value(i);
            rows << row;
        }
    }

    // The first row's value of a column; invalid when there is no row.
    QVariant first(const char *column) const
    {
        // Invalid also for a column the select did not return. Names are compared without regard
        // to case.
        if (rows.isEmpty())
            return QVariant();
        for (int i = 0; i < columns.size(); ++i)
            if (columns.at(i).name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return rows.first().value(i);
        return QVariant();
    }

    // Into a memory table (closed first).
    void copyTo(db::MemTable &table) const
    {
        // The table must be closed before its fields are defined anew, and open before rows are
        // added. Fields are made in the select's column order, which is why the values can be set
        // by position below.
        table.close();
        table.clearFieldDefs();
        // The length in characters is preferred where the column reports one; otherwise its plain
        // length is taken.
        for (const db::ColumnInfo &c : columns)
            table.addField(c.name, c.type, c.charLength > 0 ? c.charLength : c.length, c.scale);
        table.open();
        for (const QVariantList &row : rows) {
            table.append();
            for (int i = 0; i < row.size(); ++i)
                table.field(i).setValue(row.at(i));
            table.post();
        }
        // Appending leaves the cursor on the last row; the readers of the settings expect the
        // first.
        table.first();
    }
};

// For the code that cannot work without the data module: it gets an exception here, not a null
// pointer. Code that has an answer without the module, such as GetUserDefinedConstant, asks
// dmModule itself.
TdmModule &module()
{
    TdmModule *dm = dmModule();
    if (!dm)
        throw db::UsageError(QStringLiteral("The main data module does not exist"));
    return *dm;
}

// The column's name as the catalogue spells it, after checking that
// SYSTEMMASTER has it: only then is it put into a statement.
QString systemMasterColumn(const QString &column)
{
    TdmModule &dm = module();
    const QString name = column.trimmed().toUpper();
    // A column name cannot be bound as a parameter, so it is joined into the SQL text and must
    // look like a plain identifier: a letter, then at most 62 letters, digits, "_" or "$". "
    // companyname " becomes COMPANYNAME and passes; "A=1" is refused before the database is asked.
    static const QRegularExpression identifier(QStringLiteral("^[A-Z][A-Z0-9_$]{0,62}$"));
    if (!identifier.match(name).hasMatch())
        throw db::UsageError(QStringLiteral("SYSTEMMASTER has no column %1").arg(column));
    // The second check: the name must be a column of the table. The catalogue pads its names with
    // blanks, hence the trim.
    const QVariant found = db::selectValue(*dm.IBDatabase,
                                           QStringLiteral("select first 1 trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS "
                                                          "where RDB$RELATION_NAME='SYSTEMMASTER' and RDB$FIELD_NAME=:F"),
                                           {{QStringLiteral("F"), name}}, dm.ReadTransaction);
    if (!found.isValid())
        throw db::UsageError(QStringLiteral("SYSTEMMASTER has no column %1").arg(column));
    return found.toString();
}

// The company name shown: the deciphered name up to its first "|".
QString companyNameFrom(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    QString name;
    // Three cases. A test that says "not enciphered" means the text is the name. With no test,
    // deciphering is tried and a failure means the text is the name. Otherwise the text is known
    // to be enciphered, or there is neither test nor function, and a failure goes to the caller.
    const Cipher &c = cipher();
    if (c.isEnciphered && !c.isEnciphered(stored)) {
        // Older data (and the demonstration company) keeps the name in the
        // clear. Only the company name is read this way.
        name = stored;
    } else if (!c.isEnciphered && c.function) {
        try {
            name = DecryptString(stored, 0);
        } catch (const std::exception &) {
            name = stored;
        }
    } else {
        name = DecryptString(stored, 0);
    }
    // "Acme|X7" gives "Acme"; a name without a bar is returned whole.
    const int bar = name.indexOf(QLatin1Char('|'));
    return bar < 0 ? name : name.left(bar);
}

// Sets one column through a bound value. The statement has no where clause, since the table is
// treated as holding a single row. The memory copy is not touched, so the callers load the
// settings again afterwards.
void writeSystemMaster(const QString &column, const QVariant &value)
{
    TdmModule &dm = module();
    // Checked before the transaction starts, so an unknown column throws without one having been
    // opened.
    const QString name = systemMasterColumn(column);
    db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm.IBDatabase, QStringLiteral("update SYSTEMMASTER set ") + name + QStringLiteral("=:FV"),
                    {{QStringLiteral("FV"), value}}, &t);
    });
}

QString versionText(const int (&v)[4])
{
    return QStringLiteral("%1.%2.%3.%4").arg(v[0]).arg(v[1]).arg(v[2]).arg(v[3]);
}

// A blank name stands for the running program. Otherwise absolute paths are compared as text, so a
// relative name counts from the current folder, and a symbolic link to the program is not
// recognised as the program.
bool isOwnProgram(const QString &fileName)
{
    if (fileName.trimmed().isEmpty())
        return true;
    const QString own = run().ExecutablePath.isEmpty() ? QCoreApplication::applicationFilePath() : run().ExecutablePath;
    return QFileInfo(fileName).absoluteFilePath() == QFileInfo(own).absoluteFilePath();
}

// Multiply-and-add constants of the scrambler's running key.
constexpr quint16 kScrambleMultiplier = 40503;
constexpr quint16 kScrambleIncrement = 12841;

// Each character is combined by exclusive-or with the upper byte of a running 16-bit key. With key
// 5000, "AA" becomes "R@": 5000 >> 8 is 19 and 65 ^ 19 is 82 ("R"); the key then becomes (82 +
// 5000) * 40503 + 12841, whose low 16 bits are 511; 511 >> 8 is 1 and 65 ^ 1 is 64 ("@").
QString scramble(const QString &text, quint16 key, bool reverse)
{
    QString out;
    out.reserve(text.size());
    quint16 running = key;
    for (const QChar c : text) {
        // The shifted key is at most 255, so only the lower byte of a UTF-16 unit changes and the
        // text keeps its length.
        const char16_t result = char16_t(c.unicode() ^ (running >> 8));
        out += QChar(result);
        // The key always advances from the scrambled character, so the
        // reverse runs the same steps.
        const quint16 scrambled = reverse ? c.unicode() : result;
        running = quint16((scrambled + running) * kScrambleMultiplier + kScrambleIncrement);
    }
    return out;
}

} // namespace

// The connected database as the accounting link records it: the server's
// name ":" the file's path on that server.
QString ConnectedSiteAndFile(const db::Database &database)
{
    // LoadSystemSettings compares this text for exact equality with the path the ledger recorded,
    // so any change to its form makes the accounting link count as belonging to another database.
    const QString name = database.databaseName();
    if (IsRemoteDatabasePath(name)) {
        QString server = name.left(name.indexOf(QLatin1Char(':')));
        // A port or service after the server's name is dropped: from "srv/3050:..." the name kept
        // is "srv". The search starts at the second character, so a slash at the very start does
        // not empty the name.
        const int slash = server.indexOf(QLatin1Char('/'), 1);
        if (slash > 0)
            server = server.left(slash);
        return server + QLatin1Char(':') + StripDatabaseHost(name);
    }
    // A local database has no server in its name; this workstation's name takes that place, and
    // the path is made absolute.
    return GetWorkstationName() + QLatin1Char(':') + QFileInfo(name).absoluteFilePath();
}

QString ReadLedgerDatabasePath(const QString &AccLinkOutputStyle)
{
    TdmModule &dm = module();
    // A read transaction of its own, ended before the return, instead of the data module's shared
    // one.
    db::Transaction read(dm.IBDatabase, db::TransactionParams::read());
    const QVariant path = db::selectValue(*dm.IBDatabase,
                                          QStringLiteral("select DATABASEPATH from GENERALLEDGERSETTINGS\n"
                                                         "where ACCLINKOUTPUTSTYLE=:ACCLINKOUTPUTSTYLE"),
                                          {{QStringLiteral("ACCLINKOUTPUTSTYLE"), AccLinkOutputStyle}}, &read);
    read.commit();
    // No row for the style gives an empty path, the same as an empty column.
    return path.toString();
}

// --- folders

QString ExecutableDirectory()
{
    // The path recorded for the run goes first; Qt's own idea of the program folder serves only
    // while none is recorded.
    const QString exe = run().ExecutablePath;
    if (!exe.isEmpty())
        return withSeparator(QFileInfo(exe).absolutePath());
    return withSeparator(QCoreApplication::applicationDirPath());
}

QString GetApplicationDirectory()
{
    const RunState &r = run();
    const QString folder = ExecutableDirectory();
    // The alternate folder counts only when the override file was loaded and names one. If it is
    // not an existing folder, each call shows the warning and answers with the executable's
    // folder.
    if (r.OverrideIniLoaded && !r.OverrideApplicationDir.trimmed().isEmpty()) {
        if (QFileInfo(r.OverrideApplicationDir).isDir())
            return withSeparator(r.OverrideApplicationDir);
        core::ShowMessageDialog(QStringLiteral("The alternate appllication directory you have specified does not "
                                                 "exist, the default will be used"),
                                  core::MsgKind::Warning, ui::BtnOK);
    }
    return folder;
}

// The result is not empty and ends with a separator, so a file name can be appended directly.
QString GetTempDirectory()
{
    const QString folder = QDir::tempPath();
    return folder.isEmpty() ? QStringLiteral("/tmp/") : withSeparator(folder);
}

QString GetPrivateTempDirectory()
{
    // One folder for the whole run, made at the first call. QTemporaryDir removes it with its
    // contents when the static is destroyed, so nothing that must outlive the program belongs
    // here.
    static std::unique_ptr<QTemporaryDir> folder;
    // A failed attempt leaves an invalid object behind, so the next call tries again instead of
    // returning a folder that does not exist.
    if (!folder || !folder->isValid()) {
        folder = std::make_unique<QTemporaryDir>(GetTempDirectory() + QStringLiteral("tarvane-XXXXXX"));
        if (!folder->isValid())
            throw std::runtime_error(QStringLiteral("The temporary folder cannot be made: %1")
                                         .arg(folder->errorString())
                                         .toStdString());
        // Open to the owner alone, since the parent is the temporary folder shared with other
        // users.
        QFile::setPermissions(folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return withSeparator(folder->path());
}

// Empty when the platform knows no documents folder; GetLocalHelpFilePath tests for that.
QString GetMyDocumentsFolder()
{
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

const QStringList &HelpFileNames()
{
    static const QStringList names{
        QStringLiteral("Tarvane_Reference_Help.chm"),   QStringLiteral("Tarvane_Reporting_Help.chm"),
        QStringLiteral("Tarvane_Functionality_Help.chm"), QStringLiteral("Tarvane_Scripting_Help.chm"),
        QStringLiteral("Tarvane_Accounting_Help.chm"),  QStringLiteral("Tarvane_FAQ_Help.chm"),
        QStringLiteral("Tarvane_Training_Help.chm"),    QStringLiteral("Tarvane_Tutorials_Help.chm"),
        QStringLiteral("Tarvane_Glossary_Help.chm")};
    return names;
}

// Chooses between the program's help file and the user's copy under the documents folder. Without
// refresh it only looks. With refresh it first brings the copy up to date, and where that fails it
// answers with the program's own file.
QString GetLocalHelpFilePath(const QString &fileName, bool refresh)
{
    QString programFolder = run().AppPath;
    if (programFolder.isEmpty())
        programFolder = ExecutableDirectory();
    const QString answer = programFolder + fileName;
    const QString documents = GetMyDocumentsFolder();
    if (documents.isEmpty())
        return answer;
    const QString localFolder = documents + QStringLiteral("Tarvane/");
    const QString local = localFolder + fileName;
    if (!refresh)
        return QFileInfo::exists(local) ? local : answer;

    // Nothing to copy from: an earlier copy is still better than none. When neither exists, the
    // program's path is returned although no file is there.
    if (!QFileInfo::exists(answer))
        return QFileInfo::exists(local) ? local : answer;
    if (!QDir().mkpath(localFolder))
        return answer;
    const QFileInfo source(answer);
    const QFileInfo copy(local);
    // Copied only when the copy is missing or older than the program's file, so a start with
    // current copies writes nothing.
    if (!copy.exists() || copy.lastModified() < source.lastModified()) {
        // QFile::copy does not write over an existing file, so the old copy has to go first.
        QFile::remove(local);
        if (!QFile::copy(answer, local))
            return answer;
    }
    return local;
}

// The returned paths are not needed here. A file that cannot be copied is passed over, and later
// lookups settle for what exists.
void RefreshLocalHelpFiles()
{
    for (const QString &name : HelpFileNames())
        GetLocalHelpFilePath(name, true);
}

// A variable that is not set and one set to nothing both give an empty text.
QString GetEnvironmentVariableText(const QString &name)
{
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

// Replaces a leading %NAME% by the variable's value: with HOME set to /home/user, "%HOME%/data"
// becomes "/home/user/data". A path that does not begin with such a segment, or whose variable is
// unset or blank, comes back unchanged.
QString ExpandEnvironmentPrefix(const QString &path)
{
    if (!path.startsWith(QLatin1Char('%')))
        return path;
    // The first segment, up to the first separator of either kind.
    int end = path.size();
    for (const QChar separator : {QLatin1Char('\\'), QLatin1Char('/')}) {
        const int at = path.indexOf(separator);
        if (at >= 0 && at < end)
            end = at;
    }
    const QString segment = path.left(end);
    // At least one character must stand between two percent signs: "%%" and "%HOME/data" are left
    // as they are.
    if (segment.size() < 3 || !segment.endsWith(QLatin1Char('%')))
        return path;
    const QString value = GetEnvironmentVariableText(segment.mid(1, segment.size() - 2));
    if (value.trimmed().isEmpty())
        return path;
    QString expanded = path;
    // Replaces the segment wherever it occurs in the path, not only at its start.
    expanded.replace(segment, value);
    return expanded;
}

namespace {

// An empty kept path means the file could not be set aside, and the text then says nothing of it.
// Remade only chooses how the second sentence ends.
QString damagedSettingsFileText(const QString &path, const QString &problem, const QString &kept, bool Remade)
{
    QString text = QStringLiteral("The settings file %1 could not be used: %2.").arg(QDir::toNativeSeparators(path), problem);
    if (!kept.isEmpty())
        text += QStringLiteral("\nIt was set aside as %1").arg(QDir::toNativeSeparators(kept))
            + (Remade ? QStringLiteral(" and is made again with the default settings.") : QStringLiteral("."));
    return text;
}

void showDamagedSettingsFile(const QString &text)
{
    // Logged in every case, before the question whether anybody is there to see a box.
    qWarning("Tarvane: %s", qPrintable(text));
    // Nobody sits in front of a service, a script or the automation server:
    // the log has it and the run goes on, as after the desktop's OK.
    if (UnattendedRun())
        return;
    ShowMessageDialog(text, MsgKind::Warning, ui::BtnOK);
}

} // namespace

void ReportDamagedSettingsFile(const QString &path, const QString &problem, bool Remade)
{
    // The file is moved first, because the message names the place it went to.
    const QString kept = settings::setAsideDamagedFile(path);
    showDamagedSettingsFile(damagedSettingsFileText(path, problem, kept, Remade));
}

void CheckMachineSettingsFile()
{
    using settings::Hive;
    const QString path = settings::hiveFile(Hive::LocalMachine);
    const QString problem = settings::hiveFileProblem(Hive::LocalMachine);
    if (problem.isEmpty())
        return;
    // The key and the readable entries must be taken while the file is still in its place;
    // setAsideDamagedFile moves it away. The setting's name is a path with backslashes, and the
    // file is searched for its last part only.
    const QString key = settings::salvageValue(path, crypto::cipherKeySetting().section(QLatin1Char('\\'), -1));
    const bool keyRead = crypto::isUsableKey(key);
    // Every entry that can still be read is kept (the database's connection
    // settings and its enciphered password among them), not only the key.
    QStringList lost;
    const QByteArray readable = settings::salvageLines(path, &lost);
    const QString kept = settings::setAsideDamagedFile(path);
    QString text = damagedSettingsFileText(path, problem, kept, false);
    bool restored = false;
    // Written again only when the damaged file was really set aside; otherwise this would
    // overwrite the only copy. With nothing readable there is nothing to write.
    if (!kept.isEmpty() && !readable.isEmpty()) {
        QFile again(path);
        // A short write counts as a failure, not as a partial success.
        restored = again.open(QIODevice::WriteOnly) && again.write(readable) == readable.size();
        again.close();
        // The rewritten file is checked like the first one. If it still has a problem it is
        // removed, so that the run does not go on with another damaged file.
        if (restored && !settings::hiveFileProblem(Hive::LocalMachine).isEmpty()) {
            QFile::remove(path);
            restored = false;
        }
    }
    if (restored) {
        text += lost.isEmpty() ? QStringLiteral("\nIts readable entries were kept; none was lost.")
                               : QStringLiteral("\nIts readable entries were kept; these could not be read and are lost: %1.")
                                     .arg(lost.join(QStringLiteral(", ")));
    } else if (!kept.isEmpty()) {
        text += QStringLiteral("\nNothing of it could be read; it is made again with the default settings.");
    }
    // The order of these cases matters. First, the key came back with the restored entries; then,
    // the old file is still in place and must be left alone; then, the key salvaged earlier can be
    // written by itself. Only when none of these holds is the key lost.
    if (restored && crypto::isUsableKey(settings::readString(Hive::LocalMachine, crypto::cipherKeySetting()))) {
        text += QStringLiteral("\nThe cipher key of this installation was among them, so the enciphered settings "
                               "stay readable.");
    } else if (kept.isEmpty()) {
        text += QStringLiteral("\nIt could not be set aside, and it is not written over: it holds the cipher key of "
                               "this installation, and a new key would make every enciphered setting unreadable.");
    } else if (keyRead && settings::writeValue(Hive::LocalMachine, crypto::cipherKeySetting(), key)) {
        text += QStringLiteral("\nThe cipher key of this installation was read from it and kept, so the enciphered "
                               "settings stay readable.");
    } else {
        // Records that the key is lost, and under which name the old file was kept, in the new
        // settings file.
        settings::writeValue(Hive::LocalMachine, crypto::cipherKeyLostSetting(), QDir::toNativeSeparators(kept));
        text += QStringLiteral("\nThe cipher key of this installation it held could not be read from it, and no new "
                               "key is made: a new key would make every enciphered setting (the database password "
                               "among them) unreadable. Until the key is put back (the CipherKey value from the "
                               "set-aside file or from another workstation of the company), enciphered settings "
                               "cannot be read or stored.");
    }
    showDamagedSettingsFile(text);
}

QString ExpandPath(const QString &path)
{
    QString p = path;
    if (p.contains(QLatin1String("{AppPath}"))) {
        p.replace(QLatin1String("{AppPath}"), run().AppPath);
        // The halving of doubled separators covers the whole path, but only when {AppPath} was in
        // it. With AppPath "/opt/tarvane/", "{AppPath}/Reports" first becomes
        // "/opt/tarvane//Reports" and then "/opt/tarvane/Reports". A network path without the
        // placeholder keeps its two leading backslashes.
        p.replace(QLatin1String("\\\\"), QLatin1String("\\"));
        // The program folder ends with its separator, so does a written
        // "{AppPath}/": one of them goes.
        p.replace(QLatin1String("//"), QLatin1String("/"));
    }
    // Only for paths without a colon, so without a drive letter: three backslashes in a row become
    // two, the start of a network path.
    if (!p.contains(QLatin1Char(':')))
        p.replace(QLatin1String("\\\\\\"), QLatin1String("\\\\"));
    // Done last, so the variable's value is not changed by the replacements above.
    return ExpandEnvironmentPrefix(p);
}

// --- company options

bool IsOnlineAccLinkStyle(const QString &style)
{
    // Compared exactly, with case and without trimming: "Xero" is online, "xero" is not.
    // GetAccountingLinkStyleIndex is more lenient.
    static const QStringList online{QStringLiteral("Xero"),
                                    QStringLiteral("MoneyWorks"),
                                    QStringLiteral("AccountRight Live Desktop"),
                                    QStringLiteral("Sage Evolution Live"),
                                    QStringLiteral("AccountRight Live Cloud"),
                                    QStringLiteral("Quickbooks Online"),
                                    QStringLiteral("NetSuite")};
    return online.contains(style, Qt::CaseSensitive);
}

namespace {
// SYSTEMMASTER as last loaded, by column: what a save compares with.
QVariantMap &loadedSettingsRow()
{
    // Keyed by the column's name in upper case. COMPANYNAME is held deciphered, as in the memory
    // table, so that an untouched name compares equal.
    static QVariantMap row;
    return row;
}
} // namespace

void TdmModule::SetupInformationBeforePost(db::DataSet &DataSet)
{
    // The operator in the run's options wins over the one in the record, so a change to it has to
    // be made in coreSettings; blank becomes AND.
    const QString inForce = coreSettings().MultiValueSearchOperator;
    if (db::Field *f = DataSet.findField(QStringLiteral("MULTIVALUESEARCHOPERATOR")))
        f->setValue(inForce.trimmed().isEmpty() ? QStringLiteral("AND") : inForce);
    // A missing column reads as empty, so a record without DEFAULTSITENAME is refused just like
    // one that leaves it blank.
    const auto text = [&](const char *column) {
        db::Field *f = DataSet.findField(QString::fromLatin1(column));
        return f ? f->asString().trimmed() : QString();
    };
    if (text("DEFAULTSITENAME").isEmpty())
        throw RecordRefused(QStringLiteral("Please select a Default Company Site"));
    // Only this style needs a script of the company's own, so only here is an empty script
    // refused.
    if (text("ACCLINKOUTPUTSTYLE") == QLatin1String("Other Accounting Solution") &&
        text("ACCLINKPROCESSSCRIPT").isEmpty())
        throw RecordRefused(QStringLiteral("Please select an Accounting Link Process Script"));
}

void LoadSystemSettings()
{
    TdmModule &dm = module();
    db::MemTable &setup = *dm.SetupInformation;
    db::Query q(dm.IBDatabase, QStringLiteral("Select * from SYSTEMMASTER"), dm.ReadTransaction);
    const SelectRows row(q);

    // The company name is deciphered before anything is replaced, so that a
    // failure leaves the memory copy and the run's options as they were: a
    // save after it would otherwise encipher the enciphered name again.
    const QString storedName = row.first("COMPANYNAME").toString();
    const QString companyName = companyNameFrom(storedName);
    // Loading is no post of the user's: the checks before a post stay out.
    struct HookPause {
        // Takes the hook out of the table and puts it back when the function is left, by an
        // exception too. It covers both the copying below and the post of the deciphered name.
        db::MemTable &table;
        std::function<void(db::DataSet &)> hook = std::exchange(table.beforePost, nullptr);
        ~HookPause() { table.beforePost = std::move(hook); }
    } pause{setup};
    row.copyTo(setup);

    RunState &r = run();

    // The display decimals follow every load of the settings, so a change
    // shows on the screens opened after it. Without the common routines
    // (a run of the core alone) nothing shows money.
    if (commonHostInstalled())
        commonHost().LoadDisplayDecimals();
    r.CompanyName = companyName;
    lastStoredCompanyName() = storedName;
    // Without a row in SYSTEMMASTER there is nothing to edit, and the options below are read from
    // an empty table.
    if (!setup.isEmpty()) {
        setup.edit();
        setup.fieldByName(QStringLiteral("COMPANYNAME")).setValue(companyName);
        setup.post();
    }
    // Taken after the name was deciphered. Taken earlier, it would make every save see COMPANYNAME
    // as changed and write it again.
    loadedSettingsRow().clear();
    if (!setup.isEmpty())
        for (const db::FieldDef &f : setup.fieldDefs())
            loadedSettingsRow().insert(f.name.toUpper(), setup.fieldByName(f.name).value());

    const QString searchOperator = CompanyValue(setup, "MULTIVALUESEARCHOPERATOR").toString();
    coreSettings().MultiValueSearchOperator = searchOperator.trimmed().isEmpty() ? QStringLiteral("AND") : searchOperator;
    coreSettings().SpellChecking = CompanyFlag(setup, "SPELLCHECKING");
    coreSettings().DisableAutoCorrect = CompanyFlag(setup, "DISABLEAUTOCORRECT");
    coreSettings().ActivateScreenLogging = CompanyFlag(setup, "ACTIVATESCREENLOGGING");
    coreSettings().EnableMessageTrace = CompanyFlag(setup, "ENABLEMESSAGETRACE");
    coreSettings().AccLinkOutputStyle = CompanyValue(setup, "ACCLINKOUTPUTSTYLE").toString();
    coreSettings().ExternalARStyle = CompanyValue(setup, "EXTERNALARSTYLE").toString();
    coreSettings().GLPostingExternalAR = CompanyFlag(setup, "GLPOSTINGEXTERNALAR");
    const QString currencySymbol = CompanyValue(setup, "OVERRIDECURRENCYSYMBOL").toString();
    // A blank symbol leaves the one in force untouched.
    if (!currencySymbol.trimmed().isEmpty())
        coreSettings().OverrideCurrencySymbol = currencySymbol;

    // The subsystems' own company options.
    ReadCompanySettings(setup);

    // The spell checker's live checking follows SpellChecking once there is
    // a spell checker.
    if (TfrmMain *main = frmMain())
        main->RefreshStatusBarText();

    // Style, online flag and database match build on each other in this order, and
    // ConfigureAccLinkTimer below reads the last two.
    coreSettings().AccLinkIsOnline = IsOnlineAccLinkStyle(coreSettings().AccLinkOutputStyle);
    // Reset before each check, so a match from an earlier load does not survive a change of style
    // or a ledger path that cannot be had.
    coreSettings().AccLinkDatabaseMatches = false;
    if (coreSettings().AccLinkIsOnline)
        if (QString ledger; scriptHost().GetLedgerDatabasePath(coreSettings().AccLinkOutputStyle, ledger))
            coreSettings().AccLinkDatabaseMatches = ledger == ConnectedSiteAndFile(*dm.IBDatabase);

    ConfigureAccLinkTimer();
    if (TfrmMain *main = frmMain())
        main->UpdateMainInfoBar(false);
}

QString ReadStoredCompanyName()
{
    TdmModule &dm = module();
    // The value exactly as stored, read from the database at each call; decipherForReports
    // compares with it.
    return db::selectValue(*dm.IBDatabase, QStringLiteral("Select COMPANYNAME from SYSTEMMASTER"), {},
                           dm.ReadTransaction)
        .toString();
}

void LoadCompanyName()
{
    TdmModule &dm = module();
    QString stored;
    // The active memory table already holds the name deciphered; the database holds it as stored.
    // companyNameFrom has to cope with both.
    if (dm.SetupInformation->isActive()) {
        stored = CompanyValue(*dm.SetupInformation, "COMPANYNAME").toString();
    } else {
        const QVariant v = db::selectValue(*dm.IBDatabase, QStringLiteral("Select COMPANYNAME from SYSTEMMASTER"), {},
                                           dm.ReadTransaction);
        // Without a row the run keeps the company name it has.
        if (!v.isValid())
            return;
        stored = v.toString();
    }
    run().CompanyName = companyNameFrom(stored);
}

QString GetSystemMasterValue(const QString &column, bool Force)
{
    TdmModule &dm = module();
    db::MemTable &setup = *dm.SetupInformation;
    // The two sources differ for COMPANYNAME: the memory copy has it in the clear, while a forced
    // read returns the stored, enciphered text. A forced read also sees what other workstations
    // have committed, as far as the read transaction shows it.
    if (!Force && setup.isActive()) {
        if (setup.isEmpty())
            return QString();
        return setup.fieldByName(column.trimmed()).asString();
    }
    const QString name = systemMasterColumn(column);
    const QVariant v = db::selectValue(*dm.IBDatabase, QStringLiteral("Select ") + name +
                                                           QStringLiteral(" from SYSTEMMASTER"),
                                       {}, dm.ReadTransaction);
    // A missing row gives an empty text, like a null column.
    return v.isValid() ? v.toString() : QString();
}

void SetSystemMasterValue(const QString &column, const QString &value)
{
    if (column.trimmed().isEmpty())
        return;
    writeSystemMaster(column, value);
    // The load rebuilds the memory table from the database, so edits in it that were not saved are
    // lost with this call.
    LoadSystemSettings();
}

void SetSystemMasterDate(const QString &column, const QDateTime &value)
{
    if (column.trimmed().isEmpty())
        return;
    // The date is bound as a date-time, not as text, so no date format comes into play.
    writeSystemMaster(column, value);
    LoadSystemSettings();
}

bool TrySetSystemMasterDate(const QString &column, const QDateTime &value)
{
    if (column.trimmed().isEmpty())
        return false;
    TdmModule &dm = module();
    // Outside the try block: an unknown column is a mistake of the caller and is thrown, not
    // answered with false.
    const QString name = systemMasterColumn(column);
    try {
        db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &t) {
            // Named, so that a conflict comes back here instead of ending in
            // the database error window.
            db::Query q(dm.IBDatabase, QStringLiteral("update SYSTEMMASTER set ") + name + QStringLiteral("=:FV"), &t);
            q.name = QStringLiteral("qryTrySetSystemMaster");
            q.setParam(QStringLiteral("FV"), value);
            q.execute();
        });
    } catch (const db::DbError &e) {
        // Only a conflict with another transaction is answered with false, and the caller may try
        // again later. Other database errors go on to the caller, and in neither case are the
        // settings loaded again.
        if (!e.isConflict())
            throw;
        return false;
    }
    LoadSystemSettings();
    return true;
}

void SaveSystemSettings()
{
    TdmModule &dm = module();
    db::MemTable &setup = *dm.SetupInformation;
    try {
        if (setup.isActive() && !setup.isEmpty()) {
            // An edit still open is posted first, which runs the table's check before a post. A
            // refusal there ends in the catch below, with nothing written.
            if (setup.isEditing())
                setup.post();
            // Only what this workstation changed since the load: a column
            // another workstation wrote meanwhile keeps its value.
            const QVariantMap &loaded = loadedSettingsRow();
            QStringList columns;
            for (const db::FieldDef &f : setup.fieldDefs()) {
                // The record's key is left out of the update.
                if (f.name.compare(QLatin1String("RECID"), Qt::CaseInsensitive) == 0)
                    continue;
                const QVariant now = setup.fieldByName(f.name).value();
                const auto was = loaded.constFind(f.name.toUpper());
                // Null is compared apart from the value, so a change between null and an empty
                // text that compares equal is still written.
                if (was != loaded.constEnd() && was->isNull() == now.isNull() && *was == now)
                    continue;
                // The name goes into the SQL text, so it passes through the column check first;
                // the checked spelling also names the parameter.
                columns << CheckColumnName(*dm.IBDatabase, QStringLiteral("SYSTEMMASTER"), f.name);
            }
            QStringList assignments;
            // Each column is its own parameter: for A and B the text is "A =:A, B = :B".
            for (int i = 0; i < columns.size(); ++i)
                assignments << columns.at(i) + (i + 1 < columns.size() ? QStringLiteral(" =:") : QStringLiteral(" = :"))
                                   + columns.at(i);
            const QString sql = QStringLiteral("Update SYSTEMMASTER set ") + assignments.join(QStringLiteral(", "));

            QVariantMap values;
            for (const QString &c : columns)
                values.insert(c, setup.fieldByName(c).value());
            // The memory copy holds the company name deciphered; the table
            // keeps it enciphered.
            if (values.contains(QStringLiteral("COMPANYNAME")))
                values[QStringLiteral("COMPANYNAME")] = EncryptString(values.value(QStringLiteral("COMPANYNAME")).toString(), 0);
            // With no change the statement above would have no assignments, so it is not run.
            if (!columns.isEmpty())
            db::runInOwnTransaction(*dm.IBDatabase,
                                    [&](db::Transaction &t) { db::execSql(*dm.IBDatabase, sql, values, &t); });
        }
    } catch (...) {
        // After a failure the memory copy and the options go back to what the database holds, and
        // the rejected edits are dropped. The error then goes on to the caller.
        LoadSystemSettings();
        throw;
    }
    LoadSystemSettings();
}

bool GetAccountingLinkStyleIndex(const QString &style)
{
    // Despite the name, the answer is yes or no, not a position. A blank style means the company's
    // own, taken from SYSTEMMASTER; spaces around it and case do not matter.
    static const QStringList batchStyles = {
        QStringLiteral("MYOB Link"),         QStringLiteral("Reckon Accounts Desktop"),
        QStringLiteral("Sage Pastel Evolution"), QStringLiteral("Other Accounting Solution"),
        QStringLiteral("Reckon Accounts Hosted"), QStringLiteral("Quickbooks Link")};
    const QString s = style.trimmed().isEmpty() ? GetSystemMasterValue(QStringLiteral("ACCLINKOUTPUTSTYLE")) : style;
    return batchStyles.contains(s.trimmed(), Qt::CaseInsensitive);
}

bool IsOfflineAccountingLinkStyle(const QString &style)
{
    return GetAccountingLinkStyleIndex(style);
}

const QStringList &EmailClientTypes()
{
    static const QStringList list = {QStringLiteral("Outlook"), QStringLiteral("Other")};
    return list;
}

const QStringList &AccountingLinkStyles()
{
    // The words of the ACCOUNTINGLINK_STYLE domain, in its order.
    static const QStringList list = {
        QStringLiteral("MYOB Link"),          QStringLiteral("Reckon Accounts Desktop"),
        QStringLiteral("Sage Pastel Evolution"), QStringLiteral("Xero"),
        QStringLiteral("MoneyWorks"),         QStringLiteral("AccountRight Live Desktop"),
        QStringLiteral("AccountRight Live Cloud"), QStringLiteral("Other Accounting Solution"),
        QStringLiteral("Quickbooks Online"),  QStringLiteral("Sage Evolution Live"),
        QStringLiteral("NetSuite"),           QStringLiteral("Reckon Accounts Hosted"),
        QStringLiteral("Quickbooks Link")};
    return list;
}

const QStringList &ExternalARStyles()
{
    static const QStringList list = {QStringLiteral("Standard Invoice and Payment Posting")};
    return list;
}

const QStringList &AccountingBases()
{
    static const QStringList list = {QStringLiteral("Accrual"), QStringLiteral("Cash")};
    return list;
}

const QStringList &PostingScales()
{
    static const QStringList list = {QStringLiteral("Minutes"), QStringLiteral("Hours")};
    return list;
}

bool UseNewPdfExport(const QString &outputName)
{
    // Only the output named exactly "Service Sheet" can be kept on the old export by the company's
    // setting; for others the database is not asked.
    if (outputName != QLatin1String("Service Sheet"))
        return true;
    TdmModule &dm = module();
    const QVariant old = db::selectValue(*dm.IBDatabase, QStringLiteral("select OLDPDFEXPORT from SYSTEMMASTER"), {},
                                         dm.ReadTransaction);
    // A null or a missing row reads as false, so the new export is the default.
    return !old.toBool();
}

void ConfigureAccLinkTimer()
{
    const RunState &r = run();
    TdmModule *dm = dmModule();
    // In web-service mode the timer is left as it is, and before the data module exists there is
    // none to set.
    if (r.WebServiceMode || !dm)
        return;
    // A shorter interval for watching the posting run while debugging it.
    if (r.CommandLineParams.value(0) == QLatin1String("BACKGROUNDPOSTDEBUG"))
        dm->AccLinkTimer->setInterval(20000);
    // In data-screens mode the timer is neither started nor stopped here.
    if (!r.DataScreensMode) {
        // Posting runs only if this run may post, the style is an online one and the ledger names
        // the connected database. The last condition keeps a copy of the database from posting to
        // the real ledger.
        if (coreSettings().GLPostingAllowed && coreSettings().AccLinkIsOnline && coreSettings().AccLinkDatabaseMatches)
            dm->AccLinkTimer->start();
        else
            dm->AccLinkTimer->stop();
    }
    // Shows the timer's actual state, so it is also right where the timer was left alone.
    if (TfrmMain *main = frmMain())
        main->UpdateGLPostingIndicator(dm->AccLinkTimer->isActive(), QString());
}

bool IsMakerMode()
{
    // A setting of the machine, not of the company; nothing but the exact text "1" counts.
    return settings::readString(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\MakerInstallation"))
           == QLatin1String("1");
}

bool IsMakerCompany()
{
    // A company name anyone may type is not enough: the installation must be
    // the maker's own too.
    return run().CompanyName == QLatin1String("Varnholt-Tech Limited") && IsMakerMode();
}

QString GetUserDefinedConstant(const QString &constantName)
{
    // Asked for directly, not through module(), because a constant may be wanted before there is a
    // connection; the answer is then empty.
    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase->isConnected())
        return QString();
    // Selecting from a table the database lacks would be an error, so the catalogue is asked
    // first.
    const QVariant exists = db::selectValue(*dm->IBDatabase,
                                            QStringLiteral("select first 1 RDB$RELATION_NAME from RDB$RELATIONS "
                                                           "where RDB$RELATION_NAME=:TN"),
                                            {{QStringLiteral("TN"), QStringLiteral("USERDEFINEDCONSTANTS")}},
                                            dm->ReadTransaction);
    if (!exists.isValid())
        return QString();
    const QVariant v = db::selectValue(*dm->IBDatabase,
                                       QStringLiteral("select CONSTANTVALUE from USERDEFINEDCONSTANTS "
                                                      "where CONSTANTNAME=:CONSTANTNAME"),
                                       {{QStringLiteral("CONSTANTNAME"), constantName}}, dm->ReadTransaction);
    return v.isValid() ? v.toString() : QString();
}

// --- program information

bool GetFileVersionStrings(const QString &FileName, QStringList &Names, quint32 &ProductVersionMS,
                           quint32 &ProductVersionLS)
{
    // Only the running program's own version is known. For another file the answer is false, and
    // Names and both numbers are left as they were.
    if (!isOwnProgram(FileName))
        return false;
    const QString version = versionText(kProgramVersion);
    const QList<QPair<QString, QString>> strings{
        {QStringLiteral("CompanyName"), QStringLiteral("Varnholt-Tech Limited")},
        {QStringLiteral("FileDescription"), QStringLiteral("Tarvane")},
        {QStringLiteral("FileVersion"), version},
        {QStringLiteral("InternalName"), QStringLiteral("tarvane")},
        {QStringLiteral("OriginalFilename"), QStringLiteral("tarvane")},
        {QStringLiteral("ProductName"), QStringLiteral("Tarvane")},
        {QStringLiteral("ProductVersion"), version},
    };
    for (QString &line : Names) {
        const QString name = line.section(QLatin1Char('='), 0, 0);
        QString value;
        for (const auto &s : strings)
            if (s.first == name)
                value = s.second;
        line = name + QLatin1Char('=') + value;
    }
    // Two 16-bit parts to a number: major 0 and minor 1 give 0 << 16 | 1 = 1, and release 0 with
    // build 0 gives 0.
    ProductVersionMS = quint32(kProgramVersion[0]) << 16 | quint32(kProgramVersion[1]);
    ProductVersionLS = quint32(kProgramVersion[2]) << 16 | quint32(kProgramVersion[3]);
    return true;
}

QString GetFileVersionText(const QString &FileName)
{
    return isOwnProgram(FileName) ? versionText(kProgramVersion) : QString();
}

QString GetProgramVersionPart(int part)
{
    // Parts are numbered 0 to 3, from major to build; others give an empty text instead of reading
    // past the array.
    if (part < 0 || part > 3)
        return QString();
    return QString::number(kProgramVersion[part]);
}

namespace {

// Reports print the company's name, which is stored enciphered; they get no
// other secret (passwords, stored settings) back in the clear, so any other
// value deciphers to nothing.
QString decipherForReports(const QString &value)
{
    if (value.isEmpty() || !dmModule() || !run().DatabaseConnected)
        return {};
    try {
        // The value must equal the stored name character by character. What is returned is the
        // whole deciphered text, including anything from the "|" on, which companyNameFrom would
        // cut off.
        if (value != ReadStoredCompanyName())
            return {};
        return DecryptString(value, 0);
    } catch (const std::exception &) {
        // A failed read or a failed deciphering leaves the report with an empty value instead of
        // stopping it.
        return {};
    }
}

} // namespace

QString SystemInfoValue(const QString &text)
{
    QString t = text;
    if (!t.contains(QLatin1Char('=')))
        t += QLatin1Char('=');
    // Split at the first "=" only, so an enciphered value that itself contains "=" stays whole.
    const int eq = t.indexOf(QLatin1Char('='));
    const QString name = t.left(eq);
    const QString value = t.mid(eq + 1);
    // In the order of GetProgramVersionPart's numbers; the position found is the part asked for.
    static const char *const versionNames[] = {"MajorVersion", "MinorVersion", "ReleaseNumber", "BuildNumber"};
    for (int i = 0; i < 4; ++i)
        if (name.compare(QLatin1String(versionNames[i]), Qt::CaseInsensitive) == 0)
            return name + QLatin1Char('=') + GetProgramVersionPart(i);
    // Unlike Decrypt below, a failure of the cipher is not caught here and reaches the caller.
    if (name.compare(QLatin1String("Encrypt"), Qt::CaseInsensitive) == 0)
        return name + QLatin1Char('=') + EncryptString(value, 0);
    if (name.compare(QLatin1String("Decrypt"), Qt::CaseInsensitive) == 0)
        return name + QLatin1Char('=') + decipherForReports(value);
    // Unknown names come back with whatever value they had, but with the "=" added: "Foo" gives
    // "Foo=".
    return t;
}

// --- the string cipher

void setCipher(CipherFunction c, CipherFormatTest isEnciphered)
{
    // Replaces both halves at once. An empty function makes cipherAvailable false and lets
    // EncryptString and DecryptString throw.
    cipher() = Cipher{std::move(c), std::move(isEnciphered)};
}

void useProgramCipher()
{
    cipher() = programCipher();
}

bool cipherAvailable()
{
    // Tells only that a function is set. The program's cipher may still report itself unavailable
    // when it is used, and runCipher then stops the run.
    return static_cast<bool>(cipher().function);
}

QString EncryptString(const QString &text, int key)
{
    return runCipher(text, key, false);
}

QString DecryptString(const QString &text, int key)
{
    return runCipher(text, key, true);
}

QString ScrambleString(const QString &text, quint16 key)
{
    return scramble(text, key, false);
}

QString UnscrambleString(const QString &text, quint16 key)
{
    // Gives the text back only with the key it was scrambled with.
    return scramble(text, key, true);
}

bool MobilityPasswordKey(quint16 &Key)
{
    const QString text = settings::readString(settings::Hive::LocalMachine,
                                              settings::productKey() + QStringLiteral("\\MobilityPasswordKey"))
                             .trimmed();
    bool ok = false;
    const uint value = text.toUInt(&ok);
    // Empty or non-numeric text and numbers over 65535 are refused: "70000" gives false instead of
    // being cut down to 16 bits. Key is written only on success.
    if (!ok || value > 0xFFFF)
        return false;
    Key = quint16(value);
    return true;
}

namespace {

QByteArray decodedBase64Bytes(const QString &text)
{
    // Strict decoding: a character outside the Base64 alphabet is an error, not skipped. Only
    // blanks and line ends around the text are forgiven.
    const auto decoded =
        QByteArray::fromBase64Encoding(text.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw std::runtime_error("Invalid Base64 text");
    return decoded.decoded;
}

} // namespace

QString Base64EncodeText(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text)
        bytes += c.unicode() < 128 ? char(c.unicode()) : '?';
    return QString::fromLatin1(bytes.toBase64());
}

QString Base64DecodeText(const QString &text)
{
    QByteArray bytes = decodedBase64Bytes(text);
    // The counterpart of Base64EncodeText: bytes over 127 are not ASCII and become "?".
    for (char &c : bytes)
        if (uchar(c) > 127)
            c = '?';
    return QString::fromLatin1(bytes);
}

QString Base64EncodeUtf8Text(const QString &text)
{
    // Keeps all of Unicode: "é" is the two bytes C3 A9 and gives "w6k=". It must be read back with
    // Base64DecodeUtf8Text, since Base64DecodeText would turn both bytes into "?".
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString Base64DecodeUtf8Text(const QString &text)
{
    // Bytes that are not valid UTF-8 turn into replacement characters; only invalid Base64 throws.
    return QString::fromUtf8(decodedBase64Bytes(text));
}

} // namespace core
