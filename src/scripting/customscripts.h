#pragma once
// The stored scripts (table CUSTOMSCRIPTS): their stored form, the rows
// written outside the script editor, and the lookups a run makes.

#include <QString>
#include <QStringList>

namespace scripting {

// The style words, stored and compared exactly as written.
inline const QString kStyleStandard = QStringLiteral("Standard");
inline const QString kStyleScreenData = QStringLiteral("Screen Data");
inline const QString kStyleCustomDataScreen = QStringLiteral("Custom Data Screen");
inline const QString kStyleWebService = QStringLiteral("Web Service");

inline const QString kAllUsers = QStringLiteral("ALL_USERS");

// Plain when its upper-case form holds "END." anywhere; any other text is
// enciphered. One rule for stored texts, script files, units and fix files.
bool IsPlainScriptText(const QString &Text);

// A row owned by the signed-in user, committed at once in a transaction of
// its own; database errors reach the caller.
void InsertCustomScript(const QString &Description, const QString &ScriptText, const QString &Style,
                        const QString &Category, const QString &Reference);
// The row of that exact description takes the values and the signed-in
// user as its owner; no row, no change.
void UpdateCustomScript(const QString &Description, const QString &ScriptText, const QString &Style,
                        const QString &Category, const QString &Reference);
// The text of the template row of that exact description; empty without one.
QString GetScriptTemplateText(const QString &Description);
// The "OriginalName" of the text's version header; empty without one.
QString GetScriptOriginalName(const QString &ScriptText);

// What a run by name finds: the row whose description is the name, else
// the one equal to it in upper case. Found false without a row.
struct StoredScript {
    bool Found = false;
    QString Style;
    QString Text;
};
StoredScript FindScriptForRun(const QString &Name);

// The descriptions of the scripts offered to the signed-in user (own and
// "ALL_USERS"), by description; Style empty: every style.
QStringList UserScriptNames(const QString &Style = QString());

// A script file as a run reads it: the encoding its byte-order mark names,
// else UTF-8, its lines joined by CR LF with one after the last. False with
// Error set when the file cannot be read.
bool ReadScriptFile(const QString &Path, QString &Text, QString &Error);

} // namespace scripting
