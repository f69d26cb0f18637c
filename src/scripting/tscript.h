#pragma once
// The automation object: another program of the signed-in desktop user
// runs a stored script by name and reads its result (the session bus's
// service hands its calls here).

#include <QString>
#include <QVariant>

namespace scripting {

class TScript {
public:
    // Runs the stored script (any style) with Parameters as its
    // API_PARAMETERS. Status becomes "OK", the script's error text, or ""
    // when there is no such script; the result is the script's
    // API_STRING_OUT. Not connected yet: the company CompanyID names is
    // opened first, and a company that cannot be opened raises an error
    // naming it. A call while another script runs: false, "" and "".
    bool ReturnString(const QString &ScriptName, const QString &Parameters, QString &Status,
                      const QString &CompanyID, QString &Result);
    // The same with API_VARIANT_OUT: integers, Doubles, texts and Booleans
    // as themselves, a date-time as ISO text, Null and Unassigned as "".
    bool ReturnVariant(const QString &ScriptName, const QString &Parameters, QString &Status,
                       const QString &CompanyID, QVariant &Result);

private:
    bool run(const QString &ScriptName, const QString &Parameters, QString &Status, const QString &CompanyID);
};

// API_VARIANT_OUT as a caller receives it.
QVariant AutomationVariant(const QVariant &Value);

} // namespace scripting
