#pragma once
// A replenishment run without its dialog: the new run's defaults from the
// requirement rules, the captions and enabling the options follow, and the
// start of a run, which replaces the previous run whole or not at all.

#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace db {
class Database;
class Transaction;
}

namespace inventory {

// What a second workstation is told while a run is being generated.
inline const QString kReplenishmentBusy =
    QStringLiteral("A replenishment run is being generated at another workstation, please try again");

// The run row's option columns, in the table's order (no status, date or
// record identity).
const QStringList &ReplenishmentRunColumns();

// A new run's values from the first row of the requirement rules; a
// column the rules give no default for is absent. MULTILEVELEXPLOSION
// comes only from a rules table of exactly one row.
QVariantMap ReplenishmentRunDefaults();

// The two horizon captions for the bucket word: "Daily" counts days, any
// other word weeks.
struct HorizonCaptions {
    QString fixed;
    QString leadTime;
};
HorizonCaptions ReplenishmentHorizonCaptions(const QString &Bucket);
// History days, factor and source are asked only for generated forecasts.
bool HistoryControlsEnabled(const QString &ForecastFrom);

// The run row as it is stored: a specific site without a site is a run of
// every site, an empty status "InProgress", the date today.
QVariantMap ReplenishmentRunToStore(QVariantMap Run);

// Run's preparation in the run's own transaction: the rules row locked
// without waiting (a colleague's run holding it refuses with
// kReplenishmentBusy), the previous run, its results and the "Replenish"
// requirements no order was made from deleted, the new run row written.
void PrepareReplenishmentRun(db::Database &Database, db::Transaction &Transaction, const QVariantMap &Run);

// Generates a run from Run (its SYSUNIQUEID already taken): the
// preparation and INSERT_INVREPLENITEMS as one planning run. True when it
// finished; interactively false with Error when it was refused, failed or
// cancelled (nothing changed); unattended a failure raises.
bool GenerateReplenishmentRun(const QVariantMap &Run, bool Unattended, QString *Error = nullptr);

} // namespace inventory
