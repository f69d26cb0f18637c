#pragma once
// The families of script functions built so far, by the name under which
// each is registered, and the two sets the host registers them in
// (declarations.inc gives the names, sets and texts). A name no family
// serves is registered as not available yet.

#include "platform/script/library.h"

#include <QHash>

#include <vector>

namespace net {
struct ScriptRequest;
}
namespace reporting {
struct ImportRecord;
}

namespace scripting {

using FunctionTable = QHash<QString, script::HostFunction>;

// Every family's functions, gathered once.
const FunctionTable &builtScriptFunctions();

// The two sets of the host: every general script's, and the smaller one a
// custom product's rules script runs with.
enum class FunctionSet { General, CustomProduct };

// One entry of a set: a function with the declaration that set gives it,
// or one of the host's named objects (no declaration).
struct SetEntry {
    QString Name;
    QString Declaration;
    bool IsObject = false;
};

// A set's functions and objects in registration order.
const std::vector<SetEntry> &functionSet(FunctionSet Set);

void AddTableFunctions(FunctionTable &Table);  // lookups, SQL, inserts
void AddTextFunctions(FunctionTable &Table);   // text, numbers, barcodes, ports
void AddValueFunctions(FunctionTable &Table);  // encodings, time, money, logins
void AddDialogFunctions(FunctionTable &Table); // Abort, messages, closing
void AddQuestionFunctions(FunctionTable &Table); // the questions a script asks
void AddAssemblyFunctions(FunctionTable &Table); // assembly orders, their lines, steps, outputs
void AddOrderFunctions(FunctionTable &Table);    // sales and purchase orders, time sheets
void AddJobCreationFunctions(FunctionTable &Table); // InsertJob
void AddLineBillFunctions(FunctionTable &Table);  // a configured line's own bill
void AddOrderImportFunctions(FunctionTable &Table); // orders and invoices from XML
void AddDataEntryFunctions(FunctionTable &Table);   // the data-entry grid
void AddSpreadsheetFunctions(FunctionTable &Table); // spreadsheet files
void AddMailFunctions(FunctionTable &Table);        // e-mail, FTP, Outlook contacts
void AddOutputFunctions(FunctionTable &Table);      // reports, output queues, data views
void AddJsonFunctions(FunctionTable &Table);        // JSON paths and SQL as JSON
void AddOAuthFunctions(FunctionTable &Table);       // OAuth sign-in, the authorisation browser
void AddAccountingFunctions(FunctionTable &Table);  // accounting packages, outside libraries
void AddFileFunctions(FunctionTable &Table);        // files, folders, the workstation
void AddXmlExportFunctions(FunctionTable &Table);   // tables and orders written as XML
void AddXmlImportFunctions(FunctionTable &Table);   // XML read into tables
void AddXmlPacketFunctions(FunctionTable &Table);   // datasets as XML data packets
void AddHttpFunctions(FunctionTable &Table);        // HTTP and HTTPS requests
void AddHtmlFunctions(FunctionTable &Table);        // HTML pages built from queries
void AddDataSetFunctions(FunctionTable &Table);     // query results as datasets, database information
void AddFormFunctions(FunctionTable &Table);        // returned form workbooks
void AddPriceFunctions(FunctionTable &Table);       // costs and prices from the price engine
void AddDesktopFunctions(FunctionTable &Table);     // progress, menu actions, keystrokes, open forms
void AddContextFunctions(FunctionTable &Table);     // the calling screen, the value store, companies
void AddWorkflowFunctions(FunctionTable &Table);    // the main window's workflow drawing

// The XML imports' hook: the running script's XMLHeaderBeforePost or
// XMLLineBeforePost, when it declares it, called with the row as a
// one-record memory table; what it changes goes back into Row.
void RaiseXmlImportEvent(const QString &Event, const QString &Table, reporting::ImportRecord &Row);

// Text of an argument, and the same for each kind the families read.
inline QString textArg(const std::vector<script::Value> &Args, size_t Index)
{
    return Index < Args.size() ? Args[Index].toText() : QString();
}
inline bool boolArg(const std::vector<script::Value> &Args, size_t Index)
{
    return Index < Args.size() && !Args[Index].isEmptyOrNull() && Args[Index].toBoolean();
}
inline qint64 intArg(const std::vector<script::Value> &Args, size_t Index)
{
    return Index < Args.size() && !Args[Index].isEmptyOrNull() ? Args[Index].toInteger() : 0;
}
inline double doubleArg(const std::vector<script::Value> &Args, size_t Index)
{
    return Index < Args.size() && !Args[Index].isEmptyOrNull() ? Args[Index].toDouble() : 0.0;
}

// Whether the calling host leaves its dialogs and viewers out while the
// program serves an automation call: the general host does, the
// user-defined screens never do.
bool AutomationCallLeavesOut();
// Whether the calling host traces its look-ups and writes nothing: only
// the general host in a custom product's test run; the screens always act.
bool CallerInTestRun();

// In a custom product's test run, the trace's line of a look-up: its
// arguments and what it answered, as the script would write them as text.
void TraceLookUp(const QString &Name, const std::vector<script::Value> &Args, const script::Value &Result);

// The request the general HTTP function Name (HttpGet ... HttpsDelete)
// builds from its arguments; other hosts' copies change the switches in
// which they differ.
net::ScriptRequest BuildScriptHttpRequest(const QString &Name, const std::vector<script::Value> &Args);

// "function=" options (single quotes removed, Name=Value lines): "Encrypt"
// or "Decrypt" with the scripts' own key; any other name leaves the text.
QString ApplyValueFunction(const QString &Options, const QString &Value);

} // namespace scripting
