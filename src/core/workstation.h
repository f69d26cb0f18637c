#pragma once
// Routines that talk to the workstation rather than to the business data:
// opening files and addresses through the desktop, copying and listing
// files, services, the system version and screen scaling, time zones, the
// maker's information pages, window placement, two small pick and option
// dialogs, the address map and a few one-line database routines.
//
// On this platform:
//   - opening goes through the desktop's handler (os::openWithDesktop), which
//     opens web and mail addresses, folders and documents, and refuses
//     programs and scripts: a text that names a program with parameters is
//     split as before, then refused;
//   - services are systemd's units (os/services.h): a service is named as
//     its unit, only this computer's manager is asked, and starting or
//     stopping one is a request that does not wait and asks no password;
//   - no Windows version matches;
//   - screen scaling follows Qt's logical dots per inch.

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QLineEdit;
class QMouseEvent;

namespace core {

// Raised where these routines report a failure as an error: the shell's
// failures in a service session, a time zone that cannot be determined, a
// service that cannot be started.
class WorkstationError : public std::runtime_error {
public:
    explicit WorkstationError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// --- shell and files

// A command text split into the program and what follows it: when the four
// characters from the first "." are an executable extension followed by a
// blank, Program ends with them and Parameters is the rest after the blank;
// otherwise Program is the whole text. With QuoteParameters, parameters with
// a file extension and a blank that do not start with a double quote are
// put in double quotes.
struct ShellCommand {
    QString Program;
    QString Parameters;
};
ShellCommand SplitShellCommand(const QString &Text, bool QuoteParameters);

// Opens a file, folder or address (blank does nothing). The path is
// expanded ("{AppPath}", environment references). A program is refused with
// a message; so is an address other than http, https or mailto. The shell's
// failures 2, 3, 5 and 31 give their messages as error dialogs, raised as
// WorkstationError instead in a service session; so does a refusal.
void OpenFileWithShell(const QString &Text, const QString &Verb = QStringLiteral("OPEN"),
                       bool QuoteParameters = false, bool RunAs = false);
// Running a program with raised rights is not offered here: false.
bool RunAsAdministrator(QWidget *Window, const QString &FileName, const QString &Parameters);
// ".EXE", ".BAT", ".CMD", ".COM", ".VB", ".VBS", ".VBE", ".VBSCRIPT", ".SCR",
// ".REG", any letter case.
bool IsExecutableExtension(const QString &Extension);
// Copies the files (blank entries ignored) into the folder, created when
// missing, with a progress window the user may cancel; a file of the same
// name there is replaced. False for an empty list, a failure (with a
// message naming the file, none in a service session) or a cancel; files
// copied before then stay.
bool CopyFilesWithShell(const QStringList &Files, const QString &TargetFolder);
// The number of files named *.dat (any letter case) in the folder (a
// trailing separator, "/" or "\", is allowed); 0 when it is missing.
int CountDatFilesInFolder(const QString &Folder);
// A file the desktop hides: its name starts with ".".
bool IsFileHidden(const QString &FileName);
// A file that is none of the user's: something there that is neither a
// regular file nor a link (a device, a pipe, a socket, a folder).
bool IsSystemFile(const QString &FileName);
// The receipt and invoice forms the point-of-sale stations name, one per
// line, each once, in the order the stations name them (a station's
// receipt form before its invoice form); empty without the point of sale.
QString GetPOSFormNames();
// The files named *.Extension (any letter case; "*" for every file) in the
// folder, sorted by name; WithPath puts the folder (with a separator) in
// front.
QStringList ListFilesInFolder(const QString &Folder, const QString &Extension, bool WithPath);

// --- services (MachineName blank is this computer; another computer's
// manager cannot be opened)

// The service's state number (1 to 7 as below); 0 when the manager or the
// service cannot be opened.
int GetWindowsServiceState(const QString &MachineName, const QString &ServiceName);
// State 4.
bool IsWindowsServiceRunning(const QString &MachineName, const QString &ServiceName);
// The manager knows the service.
bool IsWindowsServiceInstalled(const QString &MachineName, const QString &ServiceName);
// States 1 to 7 as "Stopped", "Start Pending", "Stop Pending", "Started",
// "Continue Pending", "Pause Pending", "Paused"; other states leave Text.
void GetWindowsServiceStatusText(int State, QString &Text);
// Asks for the start (stop) and answers whether the manager took the
// request; with RaiseOnError a refusal is raised as a WorkstationError
// carrying the manager's words.
bool StartWindowsService(const QString &MachineName, const QString &ServiceName, bool RaiseOnError);
bool StopWindowsService(const QString &MachineName, const QString &ServiceName, bool RaiseOnError);

// --- version, screen and time

// False for every name: this is not Windows.
bool IsWindowsVersion(const QString &Name);
// Above 96 logical dots per inch, Value * dpi / 96 rounded; else Value.
int ScaleToScreenDPI(int Value);
// The same with the dots per inch given (the rule itself).
int ScaleToDPI(int Value, double DotsPerInch);
// The workstation's local date-time as UTC, by the zone's offset in force at
// that moment (daylight time included when it applies then). Raises
// "Error converting to UTC Time. Time zone could not be determined." when
// the system gives no valid zone.
QDateTime LocalTimeToUTC(const QDateTime &LocalTime);
// The same by the offset in force now, whatever the season of LocalTime
// (a summer time converted in winter moves by the winter offset). The
// result carries UTC. The same error when the zone cannot be determined.
QDateTime LocalToUniversalTime(const QDateTime &LocalTime);

// --- internet and the maker's pages

bool IsInternetConnected();
// The maker's web address (scheme and host, no trailing "/"): the
// installation setting "MakerWebAddress" of the product key in the
// local-machine hive; empty when not set.
QString MakerWebAddress();
// The page at the maker's address + Path as text. Offline: the information
// "You must have an active Internet connection to use this feature" (not in
// a service session) and empty; any failure (no address set, an HTTP error,
// a time-out) empty.
QString FetchMakerWebPage(const QString &Path);
// The values of the lines "name=value" of the maker's page
// "/Update/Tarvane/ErrorInfo.htm" whose name (upper case) occurs in the
// upper-case error text, each followed by a line break; "Sorry no
// additional information was found for this error" when offline, on a
// failed request or when nothing matches. Blank error text: empty.
QString GetErrorHelpText(const QString &ErrorText);
// Kinds 1 and 2 open the maker's web site; others open nothing.
void OpenMakerWebSite(int Kind);
// The port of the address (the scheme's default when none is written; 0
// for an unknown scheme without a port).
int GetUrlPort(const QString &Address);
// "%" and two hexadecimal digits become that byte (runs of bytes that form
// UTF-8 are read as UTF-8, other bytes as Latin-1); a "%" with invalid
// digits is dropped together with them; with ReverseSlash every "/"
// becomes "\".
QString DecodeURLText(const QString &Text, bool ReverseSlash);

// --- windows and dialogs

// Brings the form to the front and disables the main window (the caller
// enables it again); a form that belongs to the main window stays enabled.
void BringToFrontAndDisableMain(QWidget *Form);
// Centres the form in the main window's free client area (less its visible
// menu, tool and status bars and docked panels, less 6 in width and 4 in
// height), never above or left of it; nothing without a main window.
void CentreFormOnMainWindow(QWidget *Form);
// The same under the name the reporting screens call it by.
inline void CenterFormInMainWindow(QWidget *Form) { CentreFormOnMainWindow(Form); }
// When the control is taller than (FormHeight div 4) * 3, its height
// becomes Value.
void LimitPageControlHeight(QWidget *Control, int FormHeight, int Value);

// The value-list dialog: the items of a comma list, the first selected.
class TfrmGridList : public QDialog {
    Q_OBJECT
public:
    TfrmGridList(const QString &Caption, const QString &CommaList, QWidget *parent = nullptr);
    QString SelectedValue() const;

    QListWidget *lbValues = nullptr;
    QPushButton *btnOK = nullptr;
};
// Shows TfrmGridList modally and answers the selected item (empty for an
// empty list).
QString PickFromValueList(const QString &Caption, const QString &CommaList);

// --- small database routines (company database)

// A base table of that name (ignoring letter case; views and system tables
// are not tables here).
bool TableExists(const QString &Name);
// The names of the company database's tables, without views and the
// database's own system tables, in name order.
QStringList CompanyTableNames();
// Removes "USERMASTER" and every name containing "RDB$".
void RemoveSystemTablesFromList(QStringList &List);
// "SELECT " + fields joined by "," + " from " + Table. The names are spliced
// into statement text, so the table (or view) must exist and every field be
// one of its columns: a WorkstationError names the first that is not.
QString BuildSelectStatement(const QStringList &Fields, const QString &Table);
// The same under the name the export wizard calls it by.
inline QString BuildSelectFieldsSQL(const QStringList &Fields, const QString &Table)
{
    return BuildSelectStatement(Fields, Table);
}
// Stored procedure RETURN_DISPLAYHISTORYTAB: DISPLAYTAB is 1.
bool GetDisplayHistoryTab(const QString &CompanyType, const QString &CompanyName);
// Stored procedure RESET_SCHEDULEMAPPING, committed at once.
void ResetScheduleMapping(const QString &OrderNumber, int SequenceNo, const QVariant &UniqueId);
// GET_REPORTLAYOUTS gives more than one layout for the output.
bool HasMultipleReportLayouts(const QString &OutputName);
// The procedures and tables behind the three routines above and the
// address map belong to later parts of the schema; until they are there the
// routines raise the database's own error (procedure or table unknown).

// --- text routines

// Unchanged when the upper-case text contains "END."; else without its last
// two characters.
QString PrepareScriptUnitText(const QString &Text);
// The list split at commas; each entry read as a comma text; the first field
// of the first entry whose last field equals Value ignoring case; else
// Value.
QString FindEntryByLastField(const QString &CommaList, const QString &Value);
// A general script runs and has screen-call parameters waiting.
bool IsScriptRequestPending();

// --- print-option dialogs

// "Invoice / Proforma": the choices "Invoice" (preset) and "Proforma", the
// check box "Preview" (preset ticked).
class TfrmProforma : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProforma(QWidget *parent = nullptr);

    QRadioButton *rbInvoice = nullptr;
    QRadioButton *rbProforma = nullptr;
    QCheckBox *chbxPreview = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};
// True for OK, with the choice and the preview flag. Without
// PreviewAllowed the preview box is cleared and disabled.
bool ShowProformaOptions(bool PreviewAllowed, bool &Proforma, bool &Preview);

// "Report Options": the destination buttons (Screen, Print, Email) set the
// choice code 0, 1, 2 and close; closing otherwise leaves -1.
class TfrmPrintOption : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintOption(QWidget *parent = nullptr);

    int ChoiceCode = -1;
    QPushButton *btnScreen = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnEmail = nullptr;
    QLabel *lblOption = nullptr;
    QLabel *lblMessage = nullptr;
    // Shows the layout; in file mode its tool tip holds the full path.
    QLineEdit *edtReport = nullptr;
    QPushButton *btnReport = nullptr;
    // File mode: the report button picks a layout file. Otherwise the
    // layouts are stored in the database and PrintLayoutID is the print
    // layout's id; whoever can reach the layout lookup connects the button.
    bool FileMode = true;
    QString ReportsFolder;
    QString PrintLayoutID;
    // The file picker's filter as the layouts' own form writes it.
    static inline const QString kLayoutFileFilter =
        QStringLiteral("Tarvane Report Files (*.fr3)|*.fr3|All Files (*.*)|*.*");

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void choose(int code);
    void pickFile();
};
// Shows TfrmPrintOption for the layout text (one layout, or two separated
// by ";", the second for code 2) and answers the choice code; ReportFile
// becomes the layout for that choice: the e-mail one for code 2 when there
// are two, else the print one as the user left it. Prepare, when given,
// finishes the dialog before it is shown (the reporting subsystem connects
// the stored-layout lookup, reporting::AskPrintOption).
int ShowPrintOptions(QString &ReportFile, const QString &Message = QString(),
                     const std::function<void(TfrmPrintOption &)> &Prepare = {});

// True when this computer has at least one printer (os::printerNames).
bool PrinterAvailable();

// --- the address map

// The address of a kind's row: its non-blank parts in order, joined by ",".
QString JoinAddressParts(const QStringList &Parts);
// The statement that reads the address columns of a kind ("Job", "Sales",
// "Delivery", "Purchase", "Customer", "Supplier", "Call Ticket", any letter
// case) with :KEYVALUE; empty for any other kind.
QString LocationMapStatement(const QString &Kind);
// Opens the company's map link followed by the address of that row; for a
// Google map link the user chooses between the map and the directions from
// his site. The address travels percent-encoded.
void ShowLocationMap(const QString &KeyValue, const QString &Kind);
// The directions address of the map provider: the installation setting
// "MapDirectionsAddress", by default "https://maps.google.com/maps?".
QString MapDirectionsAddress();

// --- the workstation

// The information class of a remote-desktop session that names its client
// computer.
inline constexpr int kClientNameInfoClass = 10;
// The remote-desktop session's information of that class, trimmed and in
// upper case. Only the client name (class 10) is known here: the session's
// CLIENTNAME. "UNKNOWN" when it is unset or blank, and for any other class.
QString GetRemoteClientName(int InfoClass);
// This computer's name; with UseTerminalClient the remote-desktop client's
// name (GetRemoteClientName) when the session has one, else this computer's
// name.
QString GetWorkstationName(bool UseTerminalClient = false);
// Asks for a computer's name ("Browse for Computer", over the active
// window): the name chosen, at most 260 characters; blank when cancelled.
// There is no network browser here: the name is typed, this computer's is
// offered.
void BrowseForComputer(QString &ComputerName);

} // namespace core
