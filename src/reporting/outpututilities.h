#pragma once
// Small routines of the output and document code: plain text printing,
// variant conversions, a path and two HTML routines, and running a script
// text by name. The output warnings are core::AddOutputWarning and the
// field test core::FieldExists.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

class QPrinter;

namespace reporting {

// The printer could not be opened, refused a page or failed the job.
class PrinterIOError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Prints the lines as plain text on the default printer, each on a line of
// its own, every line however many; nothing when the lines joined are
// blank. A printer's input-output error shows "Error Printing text." and
// answers false; any other error passes to the caller.
bool PrintTextLines(const QStringList &Lines);
// The folders a machine setting (under the product's key) allows, one per
// line or separated by ";": each expanded and taken as it really is, so
// that neither ".." nor a link leads out of it; a folder that is not there
// is left out.
QStringList AllowedFoldersOfSetting(const QString &SettingName);
// Path (expanded, as it really is) lies inside one of the folders.
bool PathInFolders(const QString &Path, const QStringList &Folders);

// Deletes every row of the output queue's log, committed at once.
void ClearOutputQueueLog();
inline const QString kErrorPrintingText = QStringLiteral("Error Printing text.");
// The same on a printer of the caller's (a PDF printer); throws
// PrinterIOError. The lines and the pages printed.
struct PrintedText {
    qsizetype Lines = 0;
    int Pages = 0;
};
PrintedText PrintTextLinesOn(QPrinter &Printer, const QStringList &Lines);

// Null, invalid or empty: false, 0, 0. Otherwise the value converted; a
// value that does not convert (a text that is no number) throws
// std::invalid_argument.
bool VariantToBoolean(const QVariant &Value);
double VariantToFloat(const QVariant &Value);
int VariantToInteger(const QVariant &Value);

// The path with this system's separator "/" added unless it ends in one;
// an empty path stays empty.
QString AddTrailingBackslash(const QString &Path);

// The lines strictly between the first line holding "<BODY>" and the next
// holding "</BODY>" (upper-cased lines searched), each followed by a line
// break; empty when there is no such pair, when "</BODY>" comes first, or
// when one line holds both.
QString ExtractHtmlBody(const QString &Html);

// SECTIONHTML of the section of that name (RETURN_SECTIONHTML); empty when
// there is none. Database errors pass to the caller.
QString GetSectionHTML(const QString &SectionName);

// Runs the text as a general script under the name, results dropped; until
// the script host is installed this says "Scripts are not available yet".
void RunNamedScript(const QString &ScriptName, const QString &ScriptText);

} // namespace reporting
