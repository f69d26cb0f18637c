#pragma once
// Output definitions: the OUTPUTMASTER rows by which every report, view,
// inquiry and edit view is run, the run record TReporterInfo made from
// one, and the text grammar of their lists.
//
// The lists are comma lists (core::ParseCommaText / core::BuildCommaText);
// within an item, fields are separated by ";" and counted from 1
// (core::GetSemicolonItem). A criterion reads
//
//     Order No;SALESHEADER.ORDERNUMBER = :SCREENPARAM
//     From Date;ORDERDATE >= :FROM-DATE          (parameter FROMDATE)
//     Status;DDC_2_STATUS ...                     (routed to detail query 2)
//     Preview;{Boolean};True                      (a typed custom variable)
//
// Malformed lists are read as the rules give them; nothing is rejected.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

namespace db {
class Transaction;
}

namespace reporting {

// --- output types and levels

enum OutputType {
    otReport = 0,
    otAnalysis = 1,
    otChart = 2,
    otPivot = 3,
    otInquiry = 4,
    otEditView = 5,
};
// The script functions that run outputs by kind: "TarvaneReport",
// "TarvaneAnalysis", "TarvaneChart", "TarvanePivot", "TarvaneInquiry",
// "TarvaneEditView" run types 0 to 5; -1 for any other name.
int ScriptFunctionOutputType(const QString &FunctionName);
inline const QString kSystemLevel = QStringLiteral("System");
inline const QString kCompanyLevel = QStringLiteral("Company");

// --- the run record of one output

inline constexpr int kDetailQueries = 20;
inline constexpr int kCustomVarValues = 30;

struct TReporterInfo {
    // The layout: a file name (".fr3" added when it has none) or a stored
    // layout id; a specific form may give "print;e-mail".
    QString ReportName;
    QString OutputName;
    int OutputType = otReport;
    bool EditReport = false;
    // The Company row was used.
    bool UserReport = false;
    QStringList MasterSQL;
    // The edit type of each criterion, one a line.
    QStringList ParamInfo;
    // The selection criteria, one a line.
    QStringList Conditions;
    QStringList ConditionValues;
    QStringList CustomVars;
    std::array<QVariant, kCustomVarValues> CustomVarValues;
    // The destination code of the report request (0 ask, 1 and 2 printer,
    // 3 and 4 e-mail, anything else the screen).
    int DeviceIndex = 0;
    // Detail query n at index n - 1; absent when its column is blank.
    std::array<std::optional<QStringList>, kDetailQueries> DetailSQL;
    std::array<std::optional<QStringList>, kDetailQueries> SubDetailSQL;
    // DETAILLINKINDEXn of each present detail query (0 the master).
    std::array<int, kDetailQueries> SubLinkIndex{};
    QString AnalysisTitle;
    QString AnalysisMasterKey;
    QString AnalysisDetailKey;
    bool Archive = false;
    QString ArchiveDir;
    QString ArchiveRef;
    QString EmailAddress;
    QString CCAddress;
    QString BCCAddress;
    int Copies = 0;
    // "Default" for the default printer.
    QString PrinterName;
    bool RunInDesktop = false;
    int DesktopIndex = 0;
    QString PrintWithKeyValue;
    QString EditViewStyle;
    QString PrintOptionsMsg;
    QString DetailConditions;
    // The user on whose behalf the output queue runs the output.
    QString QueueUser;
    QString ScriptName;
    // "OC_REPORT" for the activity centre's report pane.
    QString RequestingSource;
    bool IsBatch = false;
    QString LayoutID;
    // The transaction the run's datasets read through: null for the
    // screens' read transaction; an invoice that applies its deposits
    // prints what that transaction applied before anything is committed.
    db::Transaction *DataTransaction = nullptr;
};

// --- selection criteria

inline const QString kScreenParam = QStringLiteral("SCREENPARAM");
inline const QString kDetailRoutePrefix = QStringLiteral("DDC_");

// Item 1, the criterion's name (its caption, and the name of its condition).
QString CriterionName(const QString &Criterion);
// Item 2, its condition (or a typed custom variable's type marker).
QString CriterionCondition(const QString &Criterion);
// The parameter of a condition: the text after its first ":", every "-"
// removed.
QString CriterionParameterName(const QString &Criterion);
// The condition's parameter is ":SCREENPARAM": filled from the key of the
// screen that asked for the output.
bool IsScreenKeyCriterion(const QString &Criterion);
// The parameter name begins with "DDC_" (any case): the condition goes on
// detail queries, not on the master query.
bool IsDetailRouted(const QString &ParameterName);
// The detail query numbers (1-20) a "DDC_" parameter routes to, in order:
// DDC_1#3_CUSTOMER gives 1 and 3; none for any other name.
QList<int> DetailRouteNumbers(const QString &ParameterName);

// --- typed custom variables

// The type markers "{Boolean}", "{Integer}", "{String}", "{Date}",
// "{Time}", "{Double}".
const QStringList &CustomVariableTypeMarkers();
// Item 2 is one of the markers (any letter case): the criterion filters
// nothing and becomes a report variable.
bool IsTypedCustomVariable(const QString &Criterion);
// A typed custom variable whose value (item 3) is given; a blank one is
// asked for.
bool CustomVariableValueKnown(const QString &Criterion);
// The custom-variable item "name;marker;value".
QString CustomVariableItem(const QString &Name, const QString &TypeMarker, const QString &Value);
// A Boolean answered in the parameter form: "Yes" or "No".
QString CustomVariableBooleanText(bool Value);

// --- edit types

inline constexpr int kDefaultEditType = 2001;
inline constexpr int kCustomVariableEditType = 9000;
// The edit type of criterion Index (from 0) in the SELECTIONEDITTYPES
// list; 2001 for a missing, blank or unreadable entry.
int CriterionEditType(const QStringList &EditTypes, int Index);
// 1000-1999: the button edit of that lookup number.
bool IsLookupEditType(int EditType);
// 3000-4999: a check list (from a table's column, from a domain), whose
// chosen values are appended to the condition as an IN list.
bool IsCheckListEditType(int EditType);
// The editor's data of a criterion by its edit type, items 3 on: 3000-3999
// table, column, order-by; 4000-4999 domain; 5000 table, shown columns,
// their captions, returned column, order-by; 6000 the values; 9000 the
// value; none for the others.
QStringList CriterionEditorItems(const QString &Criterion, int EditType);
// The values of a check-list condition: Condition + " in(" + the
// parameters + ")".
QString CheckListCondition(const QString &Condition, const QStringList &Parameters);

// --- condition values (paired with the criteria by position)

// "SCREENPARAM;" + the screen's key.
QString ScreenKeyConditionValue(const QString &Key);
// Parameter + ";" + value; for a check list the chosen values joined by ",".
QString ConditionValueItem(const QString &ParameterName, const QString &Value);
QString CheckListConditionValue(const QStringList &Values);
// The name (item 1) and the value (all after the first ";") of an item.
QString ConditionValueName(const QString &Item);
QString ConditionValue(const QString &Item);

// --- specific-form conditions

// The comma list of "name;value" items, each between double quotes, that
// print buttons pass ("Sales Type", "Customer Type", "Customer" ...).
QString SpecificFormConditions(const QList<QPair<QString, QString>> &Conditions);
// The value of the condition Name (any letter case); empty when absent.
QString SpecificFormConditionValue(const QString &Conditions, const QString &Name);

// --- output-name forms

inline const QString kActivityCentreMarker = QStringLiteral("[OC_REPORT]");
inline const QString kActivityCentreSource = QStringLiteral("OC_REPORT");

struct OutputNameForm {
    QString Name;
    // "System" or "Company" when the form forces a level, else empty.
    QString Level;
    // The name carried "[OC_REPORT]": the activity centre's pane asked.
    bool FromActivityCentre = false;
};
// The plain name; level + ";" + name ("System;Invoice"); a name carrying
// "[OC_REPORT]" (the marker taken out).
OutputNameForm ParseOutputName(const QString &Text);

// --- lookups

// A report (type 0) whose criteria (Company row, else System row) are
// exactly one: true, with its name, single and double quotes removed.
bool GetReportSingleCriterion(const QString &ReportName, QString &CriterionName);
// "MASTER" or "DETAIL1" .. "DETAIL20" (any case) of an inquiry (type 4):
// MASTERSQL or that DETAILSQLn of the Company row, else of the row of any
// level; empty for anything else, or when there is no row.
QString GetInquiryDefinitionSQL(const QString &InquiryName, const QString &Which);
// DETAILCAPTION1 .. DETAILCAPTION12 of the row of that name at level
// "Company" (Company set) or "System"; twelve empty texts when there is
// none.
QStringList GetInquiryTabCaptions(const QString &OutputName, bool Company);

} // namespace reporting
