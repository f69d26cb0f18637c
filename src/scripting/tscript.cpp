/*
 * Runs a stored script for an automation caller and hands back its text or variant output. Both
 * public calls go through one private routine, which opens the company database when needed, puts
 * the parameters into the shared scripter state and starts the script. The outputs are read from
 * that same state straight after the run, because the next run blanks them.
 */
#include "tscript.h"
#include "scriptingservices.h"
#include "host/dmscripter.h"

#include "core/companychoice.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"

#include <QDateTime>

#include <stdexcept>

namespace scripting {

namespace {

// The flag every failure report looks at, cleared however the call ends.
struct AutomationCallScope {
    AutomationCallScope() { core::run().AutomationCallActive = true; }
    ~AutomationCallScope() { core::run().AutomationCallActive = false; }
    AutomationCallScope(const AutomationCallScope &) = delete;
    AutomationCallScope &operator=(const AutomationCallScope &) = delete;
};

} // namespace

bool TScript::run(const QString &ScriptName, const QString &Parameters, QString &Status, const QString &CompanyID)
{
    Status.clear();
    ScripterState &s = scripter();
    // Tested before the scope below exists: a refused call would otherwise clear, on leaving, the
    // flag the running call still relies on.
    if (s.Host.load())
        return false;
    AutomationCallScope scope;
    core::TdmModule *dm = core::dmModule();
    if (!dm)
        return false;
    // A connection already open is kept, whatever CompanyID says.
    if (!dm->IBDatabase->isConnected()) {
        core::run().AutomationDatabasePath = core::GetCompanyDatabasePath(CompanyID);
        // The caller learns why nothing ran: the call's error.
        if (!dm->ConnectToDatabase())
            throw std::runtime_error(
                QStringLiteral("The database of the company \"%1\" could not be opened").arg(CompanyID).toStdString());
        // The connection serves this call and the ones after it: the
        // module's after-connection work as at any start.
        dm->RetryingAfterReconnect([dm] { dm->AfterConnection(); });
    }
    s.ApiParameters = Parameters;
    // Blanked so that a script setting no output does not return the previous call's.
    s.ApiStringOut.clear();
    s.ApiVariantOut = QVariant();
    // The last false must be spelled out: its default, true, would admit only "Web Service"
    // scripts.
    return ExecuteCustomScript(ScriptName, Status, false, false, false, false);
}

bool TScript::ReturnString(const QString &ScriptName, const QString &Parameters, QString &Status,
                           const QString &CompanyID, QString &Result)
{
    const bool ran = run(ScriptName, Parameters, Status, CompanyID);
    // After a refusal the shared output belongs to the script still running, so it is not read.
    Result = ran ? scripter().ApiStringOut : QString();
    return ran;
}

bool TScript::ReturnVariant(const QString &ScriptName, const QString &Parameters, QString &Status,
                            const QString &CompanyID, QVariant &Result)
{
    const bool ran = run(ScriptName, Parameters, Status, CompanyID);
    Result = ran ? AutomationVariant(scripter().ApiVariantOut) : QVariant(QString());
    return ran;
}

QVariant AutomationVariant(const QVariant &Value)
{
    if (!Value.isValid() || Value.isNull())
        return QString();
    switch (Value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Value.toLongLong();
    case QMetaType::Double:
    case QMetaType::Float:
        return Value.toDouble();
    case QMetaType::Bool:
        return Value.toBool();
    case QMetaType::QDateTime:
        // For example, half past two on 5 March 2024 gives "2024-03-05T14:30:00"; a plain date
        // gives "2024-03-05".
        return Value.toDateTime().toString(Qt::ISODate);
    case QMetaType::QDate:
        return Value.toDate().toString(Qt::ISODate);
    default:
        return Value.toString();
    }
}

} // namespace scripting
