#pragma once
// The services of higher subsystems that the core calls. The core sits below
// items, documents, reporting and scripting and never includes their
// headers; at start the program fills this registry with their routines
// (installNeighbourServices in the app). A member left unset does nothing and
// returns its default, so the core runs (and tests run) without the others.
//
// Members keep the names of the routines they stand for.

#include <QString>
#include <QStringList>
#include <functional>

namespace db {
class Transaction;
}

namespace core {

struct Neighbours {
    // --- items, inventory and pricing
    // Executes a parameterless stored procedure in a transaction of its own;
    // errors propagate.
    std::function<void(const QString &procedure)> ExecuteStoredProcedure = [](const QString &) {};
    // Reloads CURRENCYCODES into the run's code-to-symbol list.
    std::function<void()> LoadCurrencySymbols = [] {};
    std::function<QString(const QString &code)> GetCurrencySymbol = [](const QString &) { return QString(); };

    // --- shared order and document routines
    // Reloads the run's list of computed column names.
    std::function<void()> LoadComputedFieldNames = [] {};
    // Throws when the name may not be used as a database user.
    std::function<void(const QString &userName)> CheckDatabaseUserName = [](const QString &) {};

    // --- reporting, inquiries and output
    std::function<void(const QString &text)> AddOutputWarning = [](const QString &) {};
    std::function<void()> CreateIntervalScheduleTimers = [] {};
    std::function<void(const QStringList &lines)> PrintTextLines = [](const QStringList &) {};
    // The reports folder of the run, with a trailing separator.
    std::function<QString()> GetReportsDirectory = [] { return QString(); };
    std::function<bool(const QString &table, const QString &field)> FieldExists =
        [](const QString &, const QString &) { return false; };
    // The report timer's three jobs, in this order.
    std::function<void()> RefreshIntervalScheduleTimers = [] {};
    std::function<void()> RunDueFixedSchedules = [] {};
    std::function<void()> ProcessOutputQueue = [] {};
    // Queues (or runs) one output schedule by its key.
    std::function<void(const QString &scheduleId)> QueueScheduledOutput = [](const QString &) {};

    // --- scripting and automation
    std::function<bool()> IsAutomationServerStart = [] { return false; };
    std::function<void(const QString &parameter)> RunCommandLineScript = [](const QString &) {};
    std::function<bool(const QString &nameOrFile, bool isFile, bool libraryCall, bool hotFix)> RunCustomScript =
        [](const QString &, bool, bool, bool) { return false; };
    std::function<void(const QString &line)> AppendScriptErrorLog = [](const QString &) {};
    // Runs one statement; with useTransaction in the given transaction,
    // started and committed for the call. Errors propagate.
    std::function<int(const QString &sql, db::Transaction *transaction, bool useTransaction, bool wantRowsAffected)>
        ExecuteSQLStatement = [](const QString &, db::Transaction *, bool, bool) { return 0; };
    std::function<void()> LoadSystemDataScripts = [] {};
    std::function<void(bool forceCloseTransactions, bool reloadLibrary)> CloseMainDatabase = [](bool, bool) {};
};

Neighbours &neighbours();

} // namespace core
