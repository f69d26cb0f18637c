#include "dbversion.h"

#include "core/alerts.h"
#include "core/announcements.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/scripthost.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "platform/crypto/signature.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/net/httpclient.h"
#include "platform/settings/settings.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVBoxLayout>

namespace core {

namespace {

QString programFolder()
{
    QString folder = run().AppPath;
    if (folder.isEmpty())
        folder = QFileInfo(run().ExecutablePath).absolutePath() + QLatin1Char('/');
    return folder;
}

void warn(const QString &text)
{
    ShowMessageDialog(text, MsgKind::Warning, ui::BtnOK);
}

// No alert pop-up at start while the database does not match the program.
void clearAlertsPending()
{
    alertState().AlertsPending = false;
}

} // namespace

QString InstallationSetting(const QString &name, const QString &defaultValue)
{
    return settings::readString(settings::Hive::LocalMachine, settings::productKey() + QLatin1Char('\\') + name,
                                defaultValue);
}

const char kCompanionApiAddressMissing[] =
    "The address of the Halvern web API is not set for this installation (setting HalvernAPIAddress)";

QString CompanionApiAddress()
{
    QString address = InstallationSetting(QStringLiteral("HalvernAPIAddress")).trimmed();
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

QString CompanionApiCAFile()
{
    return InstallationSetting(QStringLiteral("HalvernAPICAFile")).trimmed();
}

QString ScriptErrorLogPath()
{
    const QString folder = programFolder();
    if (QFileInfo(folder).isWritable())
        return folder + QStringLiteral("scripterr.log");
    // An installation the user may not write to: the user's own data folder.
    const QString own = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(own);
    return own + QStringLiteral("/scripterr.log");
}

namespace {

// The encoding a byte-order mark at the start of the log names; UTF-8 for
// a new log or one without a mark.
QStringConverter::Encoding logEncoding(QFile &Log)
{
    const QByteArray head = Log.peek(4);
    if (head.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (head.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    return QStringConverter::Utf8;
}

} // namespace

void AppendScriptErrorLog(const QString &Line)
{
    // Only the new line is written: a log other runs append to meanwhile
    // loses nothing.
    QFile log(ScriptErrorLogPath());
    bool written = false;
    if (log.open(QIODevice::ReadWrite)) {
        QStringEncoder encode(logEncoding(log), QStringConverter::Flag::Stateless);
        const QByteArray bytes = encode(Line + QStringLiteral("\r\n"));
        written = log.seek(log.size()) && log.write(bytes) == bytes.size() && log.flush();
    }
    // The run's result stays as it was; the line is kept in the program's log.
    if (!written)
        qWarning("Tarvane: scripterr.log could not be written (%s): %s", qPrintable(log.errorString()),
                 qPrintable(Line));
}

// --- version

double GetDatabaseVersion()
{
    if (!TableExists(QStringLiteral("DATABASEINFO")))
        return 0;
    return db::selectValue(companyDatabase(), QStringLiteral("select DBVERSION from DATABASEINFO"), {},
                           companyReadTransaction())
        .toDouble();
}

bool IsDatabaseOlderThanProgram()
{
    return GetDatabaseVersion() < kProgramDatabaseVersion;
}

bool IsDatabaseNewerThanProgram()
{
    return GetDatabaseVersion() > kProgramDatabaseVersion;
}

bool IsDatabaseUpdaterInstalled()
{
    const QString folder = programFolder();
    return QFileInfo::exists(folder + kDatabaseUpdaterName) && QFileInfo::exists(folder + kDatabaseUpdateScript);
}

double UpdateScriptVersion(const QString &ScriptText)
{
    double version = 0;
    const QStringList lines = ScriptText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const QString &line : lines) {
        const int at = int(line.indexOf(QLatin1String("{DBVERSION_")));
        if (at < 0)
            continue;
        // The number follows the marker up to its closing brace; whatever
        // the line holds after that (the end of an SQL comment) is not read.
        QString number = line.mid(at + 11);
        number = number.left(int(number.indexOf(QLatin1Char('}')))).trimmed();
        if (number.isEmpty())
            continue;
        bool ok = false;
        const double read = number.toDouble(&ok);
        if (ok)
            version = read;
    }
    return version;
}

QVector<UpdateScriptBlock> UpdateScriptBlocks(const QString &ScriptText, QString *Preamble)
{
    static const QRegularExpression marker(
        QStringLiteral("^\\s*(?:--\\s*\\{DBVERSION_([0-9.]+)\\}.*|/\\*\\s*\\{DBVERSION_([0-9.]+)\\}\\s*\\*/\\s*)$"));
    QVector<UpdateScriptBlock> blocks;
    QString preamble;
    const QStringList lines = ScriptText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (int i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = marker.match(lines.at(i));
        bool ok = false;
        const double version = m.hasMatch() ? (m.captured(1) + m.captured(2)).toDouble(&ok) : 0;
        if (ok) {
            UpdateScriptBlock block;
            block.Version = version;
            block.FirstLine = i + 1;
            blocks << block;
        }
        QString &text = blocks.isEmpty() ? preamble : blocks.last().Text;
        text += lines.at(i) + QLatin1Char('\n');
    }
    if (Preamble)
        *Preamble = preamble;
    return blocks;
}

bool IsUpdateScriptCurrent()
{
    QFile script(programFolder() + kDatabaseUpdateScript);
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return UpdateScriptVersion(QString::fromUtf8(script.readAll())) >= kProgramDatabaseVersion;
}

void CheckDatabaseVersion()
{
    if (IsAutomationServerStart() || run().QueueServiceMode)
        return;
    if (IsDatabaseOlderThanProgram()) {
        clearAlertsPending();
        if (!IsDatabaseUpdaterInstalled())
            warn(QStringLiteral(
                "The database you are attempting to run is older than the version required for this program, and the "
                "ability to update it is not installed, please run the latest Tarvane Update to correct this. You may "
                "receive errors if you continue to use this database without updating it"));
        else if (!IsUpdateScriptCurrent())
            warn(QStringLiteral(
                "The database you are attempting to run is older than the version required for this program, and the "
                "update script available is too old, please run the latest Tarvane Update to correct this. You may "
                "receive errors if you continue to use this database without updating it"));
        else if (!ShowDatabaseUpgradeOptions())
            RequestTerminate();
        return;
    }
    if (IsDatabaseNewerThanProgram()) {
        clearAlertsPending();
        warn(QStringLiteral("The database you are attempting to run is newer than the version required for this program. You may receive errors if you continue to use this database without updating the Tarvane application"));
    }
}

TfrmDBUpgradeOptions::TfrmDBUpgradeOptions(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDBUpgradeOptions"));
    setWindowTitle(QStringLiteral("Database Upgrade Required"));
    auto *layout = new QVBoxLayout(this);
    lblMessage = new QLabel(QStringLiteral("The database is older then the version of Tarvane, please select an option"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    layout->addWidget(lblMessage);
    rbUpgrade = new QRadioButton(QStringLiteral("Close Tarvane and upgrade the database automatically (Recommended)"), this);
    rbUpgrade->setObjectName(QStringLiteral("rbUpgrade"));
    rbUpgrade->setChecked(true);
    rbContinue = new QRadioButton(QStringLiteral("Take no action and continue to run Tarvane (Errors may occur)"), this);
    rbContinue->setObjectName(QStringLiteral("rbContinue"));
    rbClose = new QRadioButton(QStringLiteral("Quit Tarvane"), this);
    rbClose->setObjectName(QStringLiteral("rbClose"));
    for (QRadioButton *b : {rbUpgrade, rbContinue, rbClose})
        layout->addWidget(b);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    row->addWidget(btnOK);
    layout->addLayout(row);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

bool ShowDatabaseUpgradeOptions()
{
    TfrmDBUpgradeOptions dialog;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (dialog.rbContinue->isChecked())
        return true;
    if (dialog.rbUpgrade->isChecked()) {
        // The database name goes as one argument: no shell reads it.
        const QString program = programFolder() + kDatabaseUpdaterName;
        if (!QProcess::startDetached(program, {run().DatabasePath}))
            ShowMessageDialog(QStringLiteral("The database update program %1 could not be started").arg(program),
                              MsgKind::Error, ui::BtnOK);
    }
    return false;
}

void CheckInactiveTriggers()
{
    db::Query q(&companyDatabase(),
                QStringLiteral("select RDB$TRIGGER_NAME from RDB$TRIGGERS where "
                               "RDB$SYSTEM_FLAG=0 and RDB$TRIGGER_INACTIVE=1"
                               " order by RDB$TRIGGER_NAME"),
                companyReadTransaction());
    q.execute();
    QStringList names;
    while (q.next())
        names << q.value(0).toString().trimmed();
    if (names.isEmpty())
        return;
    warn(QStringLiteral("WARNING - The following Tarvane Database triggers (rules) where found to be turned off, this could cause integrity issues – please contact your Tarvane Consultant to remedy this.")
         + QLatin1Char('\n') + names.join(QLatin1Char('\n')));
}

// --- patches

PatchInfo &patchInfo()
{
    static PatchInfo info;
    return info;
}

void LoadPatchInfo()
{
    PatchInfo &info = patchInfo();
    info.PatchNo = 0;
    info.PatchDate = QDate::currentDate();
    if (!FieldExists(QStringLiteral("DATABASEINFO"), QStringLiteral("PATCHNO")))
        return;
    db::Query q(&companyDatabase(), QStringLiteral("Select PATCHNO,PATCHDATE from DATABASEINFO"), companyReadTransaction());
    q.execute();
    if (q.next()) {
        info.PatchNo = q.value(0).toInt();
        info.PatchDate = q.value(1).toDate();
    }
}

void SetPatchDate(const QDate &Date)
{
    db::Database &database = companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // Named, so that a conflict with another workstation's stamp comes
        // back to the caller instead of ending in a message.
        db::Query q(&database, QStringLiteral("update DATABASEINFO set PATCHDATE=:PD"), &t);
        q.name = QStringLiteral("qrySetPatchDate");
        q.setParam(QStringLiteral("PD"), Date);
        q.execute();
    });
    patchInfo().PatchDate = Date;
}

namespace {

struct DailyLoginRun {
    QString name;
    std::function<void()> run;
};
QList<DailyLoginRun> &dailyLoginRuns()
{
    static QList<DailyLoginRun> runs;
    return runs;
}

void runDailyLoginRuns()
{
    for (const DailyLoginRun &r : dailyLoginRuns()) {
        try {
            r.run();
        } catch (const std::exception &e) {
            qWarning("Tarvane: the daily run %s failed: %s", qPrintable(r.name), e.what());
        }
    }
}

} // namespace

void RegisterDailyLoginRun(const QString &Name, std::function<void()> Run)
{
    QList<DailyLoginRun> &runs = dailyLoginRuns();
    for (qsizetype i = 0; i < runs.size(); ++i)
        if (runs[i].name == Name) {
            if (Run)
                runs[i].run = std::move(Run);
            else
                runs.removeAt(i);
            return;
        }
    if (Run)
        runs.append({Name, std::move(Run)});
}

void CheckForPatches(bool Manual)
{
    LoadPatchInfo();
    if (Manual) {
        if (IsInternetConnected())
            DownloadandInstallPatch(true);
        return;
    }
    const QDate today = QDate::currentDate();
    if (patchInfo().PatchDate.isValid() && patchInfo().PatchDate >= today)
        return;
    // Workstations logging in together on a new day all stamp the one row:
    // the one that loses the race leaves the day's check to the one that
    // won it, and its log-in goes on.
    try {
        SetPatchDate(today);
    } catch (const db::DbError &e) {
        if (!e.isConflict())
            throw;
        return;
    }
    runDailyLoginRuns();
    if (!IsInternetConnected())
        return;
    if (DownloadandInstallPatch(false)) {
        LoadPatchInfo();
        int unread = 0;
        CountUnreadAnnouncements(unread);
        UpdateAnnouncementButton(unread);
    }
}

bool IsSignedCommandFile(const QString &File)
{
    QFile text(File);
    QFile signature(File + QStringLiteral(".sig"));
    if (!text.open(QIODevice::ReadOnly) || !signature.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = signature.readAll().split('\n');
    const QByteArray bytes = text.readAll();
    // A downloaded patch was signed with its name and number.
    const QByteArray message = lines.size() >= 3 && !lines.at(1).trimmed().isEmpty()
                                   ? SignedDownloadText(QString::fromUtf8(lines.at(1).trimmed()),
                                                        QString::fromUtf8(lines.at(2).trimmed()), bytes)
                                   : bytes;
    const QByteArray key =
        QByteArray::fromBase64(InstallationSetting(QStringLiteral("UpdatePublicKey")).trimmed().toLatin1());
    return crypto::verifyDetachedSignature(message, QByteArray::fromBase64(lines.value(0).trimmed()), key);
}

bool RunCommandFile(const QString &File)
{
    QFile text(File);
    const bool plain = text.open(QIODevice::ReadOnly) && QString::fromUtf8(text.readAll()).toUpper().contains(QLatin1String("END."));
    // A plain file is refused by the run itself with the fix-file message;
    // an enciphered one must carry the maker's signature: anyone holding
    // the program can encipher a text.
    if (!plain && !IsSignedCommandFile(File)) {
        ShowMessageDialog(QStringLiteral("Sorry the Command File is not from Varnholt-Tech Limited"), MsgKind::Error,
                          ui::BtnOK);
        return false;
    }
    return scriptHost().RunCustomScript(File, true, false, true);
}

bool RunPatchScript(QIODevice &Stream, const PatchSignature &Signed)
{
    QString text;
    QByteArray bytes;
    try {
        if (!Stream.isOpen() && !Stream.open(QIODevice::ReadOnly))
            throw std::runtime_error(Stream.errorString().toStdString());
        Stream.seek(0);
        QTextStream reader(&Stream);
        while (!reader.atEnd())
            text += reader.readLine() + QStringLiteral("\r\n");
        Stream.seek(0);
        bytes = Stream.readAll();
    } catch (const std::exception &e) {
        AppendScriptErrorLog(QString::fromUtf8(e.what()));
        text.clear();
    }
    if (text.toUpper().contains(QLatin1String("END."))) {
        ShowMessageDialog(QStringLiteral("Sorry the fix file is not from Varnholt-Tech Limited"), MsgKind::Error, ui::BtnOK);
        return false;
    }
    // The reader's own line break after the last line.
    text.chop(2);
    if (text.trimmed().isEmpty()) {
        AppendScriptErrorLog(QStringLiteral("[") + QDate::currentDate().toString(run().RunFormatSettings.shortDateFormat)
                             + QStringLiteral("] The Patch Script was not found"));
        return false;
    }
    // The hot-fix run deciphers the maker's patch and reads it from a file
    // named after the script; a private folder keeps it from anyone else.
    // The bytes go as the maker signed them, the signature beside them: the
    // command file's own check decides whether it runs.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Patch"));
    QFile out(file);
    QFile signature(file + QStringLiteral(".sig"));
    if (!folder.isValid() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !signature.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        AppendScriptErrorLog(QStringLiteral("The patch could not be written to %1").arg(file));
        return false;
    }
    out.write(bytes);
    out.close();
    signature.write(Signed.Signature.trimmed() + '\n' + Signed.FileName.toUtf8() + '\n' + Signed.Version.toUtf8()
                    + '\n');
    signature.close();
    return RunCommandFile(file);
}

bool IsDatabaseAtLeastPatch59()
{
    const double version = GetDatabaseVersion();
    return version > kProgramDatabaseVersion || (version == kProgramDatabaseVersion && patchInfo().PatchNo > 58);
}

// --- new releases

QString UpdateCheckFile()
{
    return programFolder() + QStringLiteral("updcheck.dat");
}

namespace {

// tblCheckUpdate_: one row, CheckForUpdateOn and UpdateDays.
void defineCheckTable(db::MemTable &table)
{
    table.setObjectName(QStringLiteral("tblCheckUpdate_"));
    table.clearFieldDefs();
    table.addField(QStringLiteral("CheckForUpdateOn"), db::FieldType::Timestamp);
    table.addField(QStringLiteral("UpdateDays"), db::FieldType::Integer);
}

// The table of the file; false when there is no file or it holds no row.
bool loadCheckTable(db::MemTable &table)
{
    if (!QFileInfo::exists(UpdateCheckFile()))
        return false;
    try {
        table.loadFromFile(UpdateCheckFile());
        if (!table.isActive())
            table.open();
        table.first();
        return !table.isEmpty() && table.findField(QStringLiteral("CheckForUpdateOn"))
            && table.findField(QStringLiteral("UpdateDays"));
    } catch (const std::exception &) {
        // A damaged schedule is made again as a missing one is.
        table.close();
        return false;
    }
}

void writeNewCheckFile(const QDate &next, const QVariant &days)
{
    db::MemTable table;
    defineCheckTable(table);
    table.open();
    table.append();
    table.fieldByName(QStringLiteral("CheckForUpdateOn")).setValue(QDateTime(next, QTime(0, 0)));
    table.fieldByName(QStringLiteral("UpdateDays")).setValue(days);
    table.post();
    table.saveToFile(UpdateCheckFile());
}

} // namespace

bool IsUpdateCheckDue()
{
    db::MemTable table;
    if (loadCheckTable(table))
        return QDate::currentDate() >= table.fieldByName(QStringLiteral("CheckForUpdateOn")).asDateTime().date();
    writeNewCheckFile(QDate::currentDate().addDays(14), 14);
    return false;
}

int GetUpdateCheckDays()
{
    db::MemTable table;
    if (loadCheckTable(table)) {
        const db::Field &days = table.fieldByName(QStringLiteral("UpdateDays"));
        if (!days.isNull() && days.asInt() >= 1)
            return days.asInt();
    }
    return 14;
}

void SetUpdateCheckDays(int Days)
{
    db::MemTable table;
    if (loadCheckTable(table)) {
        table.edit();
        table.fieldByName(QStringLiteral("UpdateDays")).setValue(Days);
        table.post();
        table.saveToFile(UpdateCheckFile());
        return;
    }
    writeNewCheckFile(QDate::currentDate().addDays(Days), Days);
}

void ScheduleNextUpdateCheck(int Days)
{
    writeNewCheckFile(QDate::currentDate().addDays(Days), QVariant());
}

QString MakerPageUrl(const QString &path)
{
    QString base = MakerWebAddress();
    if (base.isEmpty())
        return QString();
    if (!base.contains(QLatin1String("://")))
        base = InstallationSetting(QStringLiteral("UpdateScheme"), QStringLiteral("https")).trimmed()
            + QStringLiteral("://") + base;
    return base + path;
}

namespace {

QString versionToLookFor()
{
    if (IsMakerCompany()) {
        bool ok = false;
        const QString build = QInputDialog::getText(nullptr, QStringLiteral("Tarvane"), QStringLiteral("Enter Build No"),
                                                    QLineEdit::Normal, QStringLiteral("2022.1.1."), &ok);
        return ok ? build : QString();
    }
    return GetFileVersionText(run().ExecutablePath);
}

} // namespace

bool CheckForNewRelease(QString &Answer, bool Manual)
{
    Answer.clear();
    if (!(Manual || IsUpdateCheckDue()) || !IsInternetConnected())
        return false;
    net::HttpClientOptions options;
    options.caFile = InstallationSetting(QStringLiteral("UpdateCAFile")).trimmed();
    net::HttpClient client(options);
    bool found = false;
    const QString url = MakerPageUrl(kUpdatePagePath);
    QByteArray page;
    if (url.isEmpty()) {
        if (Manual)
            ShowMessageDialog(QStringLiteral("The address of the update page is not set"), MsgKind::Information,
                              ui::BtnOK);
    } else if (!client.get(url, page)) {
        if (Manual)
            ShowMessageDialog(client.error(), MsgKind::Information, ui::BtnOK);
    } else {
        const QString version = versionToLookFor();
        const QStringList lines = QString::fromUtf8(page).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
        for (const QString &line : lines) {
            if (version.isEmpty() || !line.contains(version))
                continue;
            Answer = GetCommaItem(line, 2);
            found = true;
            break;
        }
        if (Manual && !found)
            ShowMessageDialog(QStringLiteral("No new major releases were found for this version"), MsgKind::Information,
                              ui::BtnOK);
    }
    client.disconnect();
    if (!Manual)
        ScheduleNextUpdateCheck(14);
    return found;
}

// --- statistics

bool GetDatabaseStatistics(DatabaseStatistics &Statistics)
{
    Statistics = {};
    db::Query q(&companyDatabase(),
                QStringLiteral("SELECT MON$PAGE_SIZE, MON$PAGES, MON$SWEEP_INTERVAL, cast(MON$CREATION_DATE as DATE) as MON$CREATION_DATE FROM MON$DATABASE"),
                companyReadTransaction());
    q.execute();
    if (!q.next())
        return false;
    Statistics.SizeMB = q.value(1).toDouble() * q.value(0).toDouble() / 1024.0 / 1000.0;
    Statistics.SweepInterval = q.value(2).toInt();
    Statistics.CreationDate = q.value(3).toDate();
    return true;
}

} // namespace core
