#pragma once
// A custom product's rules script run for one sales or job order line,
// with the custom-product set of script functions: the line's values go in
// as the script's constants and variables, the script's price, quantity,
// description, code, code type and notes come back, and the questions it
// asked are kept with the line.

#include <QString>
#include <QStringList>

namespace scripting {

class TDMScripter;

// Runs the rules script and answers its LINEUNITPRICE (0 when it set
// none); the var arguments take what the script left in its variables.
// While another script runs, answers 0 at once and changes nothing.
double RunSalesCustomProductScript(bool &Succeeded, const QString &OrderNumber, const QString &Customer,
                                   QString &CodeType, QString &Code, QString &Description, double &Quantity,
                                   double LineId, const QString &ScriptText, QString &LineNotes,
                                   QStringList *TestOutput, bool JobOrder, bool LoadClasses);

// Whether the running custom-product script is for a job order line.
bool IsJobOrderRun();
// Whether the running custom-product script is a test run: its functions
// then add to the trace and write nothing.
bool IsCustomProductTestRun();
// Whether this is the run's first bill header for the line and item (and
// notes that one now is): the first replaces what an earlier run left.
bool FirstBillHeaderOfRun(qint64 LineKey, const QString &ItemCode);
// Adds a line to the running test's trace (nothing outside a test run).
void AppendCustomProductTrace(const QString &Line);
// The trace's line of one call: "Function Name( a, b ) " and the outcome,
// either kTestAnswered + the answer or kTestNoAction.
void TraceCustomProductCall(const QString &Name, const QStringList &Arguments, const QString &Outcome);
inline constexpr char kTestAnswered[] = "Returned: ";
inline constexpr char kTestNoAction[] = "[Test Mode - No Action Perfomed]";

// The run's questions and answers, one row each, into the line's answer
// table (JOBBOMQUESTIONS or SALESBOMQUESTIONS); only added, never replaced.
void SaveCustomProductAnswers(TDMScripter &Host);

} // namespace scripting
