#pragma once
// The dashboard file: one dashboard with its controls, carried to another
// company as a stream of the older in-memory table with two blobs, each a
// complete stream itself ("HeaderBlob": the dashboard row, "LinesBlob":
// its controls). An import is one unit of work: it makes the dashboard
// with all its controls, or nothing.

#include <QString>
#include <functional>

namespace db {
class Database;
class Transaction;
}

namespace setup {

// Dashboard names are tested and stored by their first 20 characters.
inline constexpr int kDashboardNameLength = 20;

void ExportDashboard(db::Database &Database, const QString &DashboardName, const QString &Path);

// Asked while the name is taken, with the last name given: false abandons
// the import.
using DashboardNameQuestion = std::function<bool(QString &Name)>;
// The name the dashboard was stored under; empty when the question was
// cancelled. A damaged file throws db::UsageError "Invalid stream format";
// a refused row rolls everything back (the error goes on). A file field
// the table lacks is skipped, and the key and audit columns are the new
// rows' own.
QString ImportDashboard(db::Database &Database, db::Transaction *WriteTransaction, const QString &Path,
                        const DashboardNameQuestion &AskName);

} // namespace setup
