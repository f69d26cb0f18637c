#pragma once
// Routines on the run's company database that every level uses: statements
// and procedures run on their own, closing the database, and the lists the
// run loads from it after each connection.

#include <QString>

namespace db {
class Transaction;
}

namespace core {

// Executes a parameterless stored procedure in a transaction of its own;
// errors propagate. Only a procedure of the catalogue is accepted as the
// name ("Invalid identifier: " + the name otherwise).
void ExecuteStoredProcedure(const QString &procedure);
// Runs one statement. With UseTransaction it runs in the given transaction,
// started and committed for the call (rolled back when it fails). Returns
// the rows affected when asked, else 0. Errors propagate.
int ExecuteSQLStatement(const QString &sql, db::Transaction *transaction, bool UseTransaction, bool WantRowsAffected);
// Closes the company database; with ForceCloseTransactions its
// transactions are ended first (an active write transaction rolled back).
void CloseMainDatabase(bool ForceCloseTransactions, bool ReloadLibrary);

// Loads CURRENCYCODES into the run's code-to-symbol list.
void LoadCurrencySymbols();
// The symbol of a currency code, found in any letter case; the default
// symbol of the run when the code is blank or unknown or its symbol blank.
QString GetCurrencySymbol(const QString &currencyCode);
// Reloads the run's list of computed column names (each followed by ";").
void LoadComputedFieldNames();
// Appends "Warning: " + Text to the main data module's WarningList.
void AddOutputWarning(const QString &Text);

} // namespace core
