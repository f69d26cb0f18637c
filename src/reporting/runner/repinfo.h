#pragma once
// The report request: the one record that reaches the report runner, what
// RunReportFromReporterInfo makes of an output's run record, and the
// runner's entry.

#include "reporting/outputs/outputdefinitions.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <array>
#include <functional>

namespace db {
class DataSet;
}

namespace reporting {

// Destination codes (TRepInfo::DeviceIndex); any code not named here is
// the screen.
enum DestinationCode {
    dcAsk = 0,
    dcPrintWithDialog = 1,
    dcPrint = 2,
    dcEmailDirect = 3,
    dcEmailShown = 4,
    dcScreen = 5,
};

// EmailTo of a request that only exports (any letter case).
inline const QString kExportOnly = QStringLiteral("EXPORTREPORT");

// The fields in the order the exported form numbers them.
struct TRepInfo {
    // The data form whose datasets the layout may use; null when none.
    QWidget *frm = nullptr;
    // The master dataset, "MD_" of the layout; null for a prepared report.
    db::DataSet *DS = nullptr;
    bool CurrentRec = false;
    // Layout (".fr3") or prepared report (".fp3"); empty with stored layouts.
    QString FileName;
    bool Editor = false;
    bool UserReport = false;
    bool DoExport = false;
    // "PDF", "TXT", "CSV", "HTML" or "JPEG"; used only with Email.
    QString ExportType;
    QString ExportFileName;
    bool Email = false;
    // ";"-separated; "EXPORTREPORT" exports only.
    QString EmailTo;
    QString CCEmailTo;
    QString BCCEmailTo;
    QString DisabledDS;
    bool NoPreview = false;
    // Comma list of "name;value" items for the "SC_" table.
    QString PList;
    bool Archive = false;
    QString ArchiveFolder;
    QString ArchiveRef;
    std::array<QVariant, kCustomVarValues> CustomVarValues;
    // Comma list of "name;definition;value" custom variables.
    QString VarList;
    int DeviceIndex = 0;
    bool HidePrintDialog = false;
    QString ReportName;
    QString OutputName;
    int Copies = 0;
    QString PrinterName;
    QString PrintWithKeyValue;
    QString ScriptName;
    // The criteria and their edit types, one a line.
    QString Conditions;
    QString ParamInfo;
    QString RequestingSource;
    bool IsBatch = false;
    QString LayoutID;

    bool operator==(const TRepInfo &) const = default;
};

// The program-wide request that RunReportFromReporterInfo fills: each call
// overwrites the fields it names, the others keep their values.
TRepInfo &ReportRequest();

// The report runner's entry: previews, prints, designs, exports or mails
// the request (a copy of it) through the runner (reportrunner.h). The
// output records' tests replace the entry with a recorder.
void RunReport(const TRepInfo &Request);
using RunReportEntry = std::function<void(const TRepInfo &)>;
// Null restores the runner.
void setRunReportEntry(RunReportEntry Entry);

// The folders of layout files: the company's below the reports folder, and
// the user's below that ("Reports/<company>/<user>/"), each with a trailing
// separator.
QString CompanyLayoutFolder();
QString UserLayoutFolder(const QString &UserName);

// LAYOUTID of the user's own stored layout of the output (USERLAYOUTS);
// empty when there is none.
QString GetUserLayoutID(const QString &OutputName, const QString &UserName);

// Turns the run record into the request and runs it: settles the
// destination (asking with "Report Options" for code 0), the layout file
// or stored layout, and calls RunReport. LayoutName is a file name, a
// layout id, or two of either separated by ";" (the second for e-mail).
// Refused with a message: a run that would print on a computer without
// printers; any run while the script editor's local web server is active.
// Unattended runs never ask: code 0 there adds an output warning and runs
// nothing.
void RunReportFromReporterInfo(const TReporterInfo &Info, QWidget *DataForm, db::DataSet *MasterDataSet,
                               const QString &LayoutName, bool Design, bool Archive, const QString &ArchiveFolder,
                               const QString &ArchiveRef);

inline const QString kNoPrinter = QStringLiteral("There is no default printer, reports cannot be run or edited");
inline const QString kStopLocalWebServer =
    QStringLiteral("Please stop local web server in Script Editor screen before running a report");

} // namespace reporting
