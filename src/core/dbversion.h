#pragma once
// The company database against this program: its version and the update
// program that brings an older one up to date, the triggers switched off,
// the maker's patches (one automatic check a day per database) and the
// check for a new release against the maker's update page, with its
// schedule kept per workstation in "updcheck.dat".

#include <QDate>
#include <QDialog>
#include <QString>
#include <QVector>

#include <functional>

class QIODevice;
class QLabel;
class QPushButton;
class QRadioButton;

namespace core {

// The database version this program expects.
constexpr int kProgramDatabaseVersion = 427;
// The database update program beside this one, and its script.
inline const QString kDatabaseUpdaterName = QStringLiteral("tarvane-dbupdate");
inline const QString kDatabaseUpdateScript = QStringLiteral("DBUpdate.sql");
// The page of the maker's site that lists the releases.
inline const QString kUpdatePagePath = QStringLiteral("/Update/Tarvane/Updates.htm");

// DATABASEINFO.DBVERSION; 0 when the database has no such table.
double GetDatabaseVersion();
bool IsDatabaseOlderThanProgram();
bool IsDatabaseNewerThanProgram();
// Both the update program and its script are in the program folder.
bool IsDatabaseUpdaterInstalled();
// The version of the last "{DBVERSION_n}" line of the update script is at
// least the program's; false without the script or without such a line.
bool IsUpdateScriptCurrent();
// The target version the update script names (the last marker wins); 0
// when it names none.
double UpdateScriptVersion(const QString &ScriptText);

// One version step of the update script: the lines from its marker line
// ("-- {DBVERSION_n}" or "/* {DBVERSION_n} */" alone on a line) up to the
// next marker line.
struct UpdateScriptBlock {
    double Version = 0;
    int FirstLine = 0; // 1-based line of the marker
    QString Text;      // the block's lines, the marker's included
};
// The script's steps in the order they appear. What stands before the
// first marker is given in Preamble (empty when there is nothing).
QVector<UpdateScriptBlock> UpdateScriptBlocks(const QString &ScriptText, QString *Preamble = nullptr);

// After each connection: the warnings for an older database without the
// update program or with an old script, the upgrade choices, and the
// warning for a newer database. Nothing for the automation server or the
// queue service.
void CheckDatabaseVersion();
// False when the run must stop (the update program was started, or the
// user chose to quit).
bool ShowDatabaseUpgradeOptions();
// After each connection: the user triggers that are switched off.
void CheckInactiveTriggers();

// --- patches
struct PatchInfo {
    int PatchNo = 0;
    QDate PatchDate;
};
// The connected database's patch number and date (LoadPatchInfo).
PatchInfo &patchInfo();
void LoadPatchInfo();
// DATABASEINFO.PATCHDATE, in a transaction of its own.
void SetPatchDate(const QDate &Date);
// Manual: the user asked, so the patch is fetched whatever the date.
// Automatic (after each log-in): once a day per database, the date kept in
// the database so that every workstation shares it.
void CheckForPatches(bool Manual);
// Work the database needs once a day (statuses that follow today's date):
// run by the automatic check above on the first log-in of the day, after
// it stamped the day, in the order registered. A run that fails is logged
// and the log-in goes on. A run registered again under its name replaces
// the one before; an empty Run removes it.
void RegisterDailyLoginRun(const QString &Name, std::function<void()> Run);
// What the maker signed for a downloaded patch: the Base64 signature over
// the download's file name, its number and its bytes together
// (SignedDownloadText).
struct PatchSignature {
    QByteArray Signature;
    QString FileName;
    QString Version;
};
// The text the maker signs for a download: the file's name (without
// folders) in UTF-8, a line feed, the version as published, a line feed,
// the bytes.
QByteArray SignedDownloadText(const QString &FileName, const QString &Version, const QByteArray &Bytes);
// Runs a patch file: only the maker's enciphered patches are run, as the
// hot-fix script "Patch"; a plain script is refused. The patch's bytes go
// to a private file with the signature Signed beside it, and run as a
// command file (RunCommandFile): without the maker's signature nothing
// runs. The script's result.
bool RunPatchScript(QIODevice &Stream, const PatchSignature &Signed = {});
// Whether File + ".sig" holds a base64 Ed25519 signature of File's bytes
// that verifies with the setting UpdatePublicKey. A patch's ".sig" holds,
// after the signature's line, the download's name and number, which the
// maker signed with the bytes (SignedDownloadText).
bool IsSignedCommandFile(const QString &File);
// "Run Command Script": runs the maker's command file as a hot fix; an
// enciphered file without a valid signature is refused with
// "Sorry the Command File is not from Varnholt-Tech Limited".
bool RunCommandFile(const QString &File);
bool IsDatabaseAtLeastPatch59();
// Fetches the minor updates published for the database's version after
// the last one installed and hands each, in order, to RunPatchScript; a
// patch whose signature by the maker does not verify is not run. True when
// the patch index was fetched and not empty. Manual tells the user why the
// index could not be fetched.
bool DownloadandInstallPatch(bool Manual);

// --- the maker's update site
// A value of the installation's settings (the product key of the
// local-machine hive): the update site's address, scheme, certificate
// authority and the maker's signing key.
QString InstallationSetting(const QString &name, const QString &defaultValue = QString());
// The companion web API shared by the standalone solution upload and the
// online accounting sign-in: its base address (setting "HalvernAPIAddress",
// trimmed, without trailing slashes; empty while none is set), the
// certificate authority file of its server ("HalvernAPICAFile") and the
// message for an installation that names no address.
QString CompanionApiAddress();
QString CompanionApiCAFile();
extern const char kCompanionApiAddressMissing[];
// The address of a page of the maker's site: the installation's host
// (MakerWebAddress) + Path, over https unless the installation names
// another scheme ("UpdateScheme"); empty while no host is set.
QString MakerPageUrl(const QString &Path);
// A file at an address of the maker's, through the update site's client;
// false with Error when it cannot be had.
bool FetchDownload(const QString &Url, QByteArray &Body, QString &Error);
// The same, only when the maker's signature beside it (Url + ".sig")
// verifies for its file name and Version; nothing is kept otherwise.
bool FetchSignedDownload(const QString &Url, const QString &Version, QByteArray &Body, QString &Error);

// --- new releases
// Answer := the item the maker's page gives for this program's version;
// true when the page has a line for it. Automatic checks are made only when
// due and never show anything; a manual one shows why nothing was found.
bool CheckForNewRelease(QString &Answer, bool Manual);
// "updcheck.dat": whether the next automatic check is due (a missing file
// is made with the next check in 14 days, and the answer is no).
bool IsUpdateCheckDue();
int GetUpdateCheckDays();
void SetUpdateCheckDays(int Days);
void ScheduleNextUpdateCheck(int Days);
// The path of "updcheck.dat" in the program folder.
QString UpdateCheckFile();

// --- the about box's facts
struct DatabaseStatistics {
    double SizeMB = 0;
    int SweepInterval = 0;
    QDate CreationDate; // null when the database gives none
};
bool GetDatabaseStatistics(DatabaseStatistics &Statistics);

// Adds one line and CR LF at the end of "scripterr.log", in the encoding
// of the existing file's byte-order mark (else UTF-8). A line that cannot
// be written goes to the program's log; the caller's run goes on.
void AppendScriptErrorLog(const QString &Line);
// The program folder's "scripterr.log"; the user's data folder's when the
// program folder cannot be written.
QString ScriptErrorLogPath();

class TfrmDBUpgradeOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDBUpgradeOptions(QWidget *parent = nullptr);
    QLabel *lblMessage;
    QRadioButton *rbUpgrade;
    QRadioButton *rbContinue;
    QRadioButton *rbClose;
    QPushButton *btnOK;
};

} // namespace core
