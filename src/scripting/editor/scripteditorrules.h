#pragma once
// The rules of the script editor that need no window: how a script is made
// ready to be stored, the event procedures the two user-defined screens
// call, the layout each style asks of the Detail page, the addresses a web
// script is run at, and the script code made from HTML.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace scripting {

// Every style word, in the order the style box offers them.
const QStringList &ScriptStyles();

inline const QString kStyleRelated = QStringLiteral("Related");
inline const QString kStyleOrder = QStringLiteral("Order");
inline const QString kStyleAccountingLink = QStringLiteral("Accounting Link");
inline const QString kStyleSystemAction = QStringLiteral("System Action");
inline const QString kStyleEditView = QStringLiteral("Edit View");
inline const QString kStyleApi = QStringLiteral("API");
inline const QString kStyleBeforeReport = QStringLiteral("Before Report");

// A new script's text: "begin", an empty line and "end.".
QString NewScriptText();
// Whether Text is blank or exactly that new text (each line trimmed).
bool IsBlankOrNewScriptText(const QString &Text);

// What the Detail page shows for a style.
struct StyleLayout {
    QString HelpText;
    bool NoteShown = true;          // "… will not be available in the Custom menu"
    bool RelatedScreenShown = false;
    bool SystemActionShown = false;
    bool MandatoryShown = false;
    bool DataScreenFileShown = false;
    bool TemplateShown = false;     // "Web Service Template", the maker's installation only
    bool AllUsersForced = false;    // "All Users" chosen, both buttons disabled
};
StyleLayout StyleLayoutFor(const QString &Style, bool MakerInstallation);

// The event procedures of a style, in the order they are looked for: each
// stub's declaration line and then its comment lines. None for a style
// whose screen calls none.
struct EventStub {
    QString Declaration;
    QStringList Comments;
};
const QList<EventStub> &EventStubsFor(const QString &Style);
// Text with a stub at its top for each event procedure of the style that
// it does not declare ("procedure " and the name, exact case); the stub
// looked for last stands first. Lines are joined by CR LF.
QString AddEventStubs(const QString &Text, const QString &Style);

// What the editor's controls hold when a script is saved.
struct ScriptSaveInput {
    QString Name;
    bool IsNew = false;
    QVariant Key;               // the row's SYSUNIQUEID (null while new)
    bool AllUsers = false;
    QString UserName;           // the signed-in user
    QString Style;
    QString RelatedScreen;
    bool EditorEnabled = true;  // false: an enciphered text is kept as stored
    QString EditorText;
};
// What is stored, or the message that stops the save.
struct ScriptSaveResult {
    QString Error;
    QString UserName;
    QVariant RelatedScreen;              // null: cleared
    std::optional<QString> CustomScript; // unset: the stored text stays
};
// The saving rules; the duplicate test asks the database.
ScriptSaveResult PrepareScriptSave(const ScriptSaveInput &Input);
// Whether a script other than the one of Key has the name in any letter
// case (Key null: any script).
bool ScriptNameTaken(const QString &Name, const QVariant &Key);

inline const QString kEnterScriptName = QStringLiteral("Please enter a Script Name");
inline const QString kDuplicatesNotAllowed = QStringLiteral("Sorry - Duplicates are not allowed");
inline const QString kSelectRelatedScreen = QStringLiteral("Please select a related screen");

// The settings of the scripting tools, each counting only when the table
// has exactly one row.
struct ScriptPreferences {
    bool DisableCodeCompletion = false;
    int LocalWebServicePort = 80; // 0 stored reads 80
    QString WebServiceHost;
    int WebServicePort = 0;
};
ScriptPreferences ReadScriptPreferences();

// The address a running web service runs the stored script at:
// "http://" host[":" port]"/?script=" name, no port when it reads "80".
QString RemoteWebServiceAddress(const QString &Host, const QString &Port, const QString &ScriptName);
// The local test server's address on Port (0 and 80: no port).
QString LocalWebServiceAddress(int Port, const QString &ScriptName);

// A Pascal string literal's inside: every "'" doubled.
QString QuotedScriptText(const QString &Text);
// The script that answers a web request with the HTML lines.
QStringList HtmlFileScript(const QStringList &HtmlLines);
// The lines that add each HTML line to the string list ListName.
QStringList InsertHtmlLines(const QString &ListName, const QString &Html);

// Export on the maker's installation: the header's "Version=" raised by
// 0.1 in the first line (any letter case, each occurrence of the old
// value). Unset when the first line has no version to raise.
struct RaisedVersion {
    QString Text;
    QString FileName; // OriginalName without spaces, lower case, ".txt"
};
std::optional<RaisedVersion> RaiseScriptVersion(const QString &Text);

// One line of the template index: name=style;category;link;description;
// version;required scripts.
struct TemplateEntry {
    QString Name, Style, Category, Link, Description, Version, RequiredScripts;
};
std::optional<TemplateEntry> FindTemplateEntry(const QString &IndexText, const QString &Name);

// The template library's addresses: installation settings
// "ScriptTemplateIndexAddress" and "ScriptTemplateFolderAddress", by
// default the templates folder of the maker's update site.
QString ScriptTemplateIndexAddress();
QString ScriptTemplateFolderAddress();

// A template the user picked, with its text fetched.
struct TemplateChoice {
    QString Name, Link, Category, Description, TemplateVersion, CurrentVersion, RequiredScripts;
    QString IndexText;
    QString Text;
};
// Steps 1-5 of a download or an update (HeaderName blank: a download):
// online check, the index, the pick and the template's text, which must
// carry the maker's signature for its version. False, after the reason,
// when any step fails or the pick is cancelled; nothing is stored.
bool PickScriptTemplate(const QString &ScriptName, const QString &Style, const QString &HeaderName,
                        TemplateChoice &Choice);
// The picked template's required scripts the user ticks, each fetched
// (signed) and stored: over an existing script after its question, else
// as a new one.
void InstallRequiredTemplates(const TemplateChoice &Choice);

// Writes a script file as UTF-8; a failure throws with its reason.
void WriteScriptFile(const QString &Path, const QString &Text);
// "Save Acc Link": the text compiled for the accounting-link host and
// stored as the ledger script of the output style Name. The answer to
// show: "Saved", or "Not Saved!" when no such style exists or the text
// does not compile (its message shown first, nothing stored).
QString SaveAccountingLinkScript(const QString &Name, const QString &Text);
// Hands compiled code to the accounting-link host: posting 0, batch 0.
void RunAccountingLinkCode(const QByteArray &Code, bool SyntaxCheck);
// "WS Export": the web-service templates as a table file.
void ExportWebServiceTemplates(const QString &Path);
// "Edit": the designer program (installation setting "DataScreenDesigner",
// by default "tvndesigner" in the program's folder) started with the file
// as its one argument; nothing when the program is not there.
void StartDataScreenDesigner(const QString &FileName);

inline const QString kOverwriteCurrentScript = QStringLiteral("Are you sure you wish to overwrite the current script?");
// clang-format off
inline const QString kOverwriteWithEncrypted = QStringLiteral("This action will overwrite the current script with a non editable encrypted script, do you wish to continue?");
// clang-format on
inline const QString kEncryptedCannotBeSaved = QStringLiteral("The script is encrypted and cannot be saved");
inline const QString kAskEncryptExport = QStringLiteral("Would you like to enrcypt the script for copy protection?");
inline const QString kEncryptedFileSaved = QStringLiteral("Enrcypted script file saved");
inline const QString kInternetNotAvailable = QStringLiteral("Internet not available at this time");

} // namespace scripting
