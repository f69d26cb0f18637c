/*
 * Prepares and starts a replenishment run and supplies the rules its options follow.
 * ReplenishmentRunDefaults gives a new run's values, ReplenishmentRunToStore settles them for
 * storing, and GenerateReplenishmentRun hands the planning runner a procedure name and a callback
 * to PrepareReplenishmentRun. That callback locks the rules row, clears the previous run and
 * inserts the new one, all in the transaction it is given. GenerateReplenishmentRun takes the map
 * as it is, so settling it beforehand is the caller's step.
 */
#include "inventory/replenishmentrun.h"

#include "core/fieldlookups.h"
#include "documents/planningrun.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>

namespace inventory {

namespace {

// Run column and the rules column that gives its default.
struct RuleDefault {
    const char *run;
    const char *rules;
};
// Both the select list and the reading loop of ReplenishmentRunDefaults walk this array, so a new
// default needs one entry here and no other change there.
constexpr RuleDefault kRuleDefaults[] = {
    {"REPLENISHHORIZON", "REPLENISHMENTHORIZON"},
    {"REPLENISHDAYS", "REPLENISHDAYS"},
    {"EXCLUDEFORECAST", "EXCLUDEFORECAST"},
    {"EXCLUDESALESDEMAND", "REPLENISHEXCLUDESODEMAND"},
    {"EXCLUDEJOBDEMAND", "REPLENISHEXCLUDEJODEMAND"},
    {"EXCLUDEASSYDEMAND", "REPLENISHEXCLUDEAODEMAND"},
    {"EXCLUDEPURCHASESUPPLY", "REPLENISHEXCLUDEPOSUPPLY"},
    {"EXCLUDEASSYSUPPLY", "REPLENISHEXCLUDEAOSUPPLY"},
    {"EXCLUDEPLANNEDSTATUS", "REPLENISHEXCLUDEPLANNED"},
    {"EXCLUDEONHOLDSTATUS", "REPLENISHEXCLUDEONHOLD"},
    {"FORECASTSTYLE", "REPLENISHFORECASTSTYLE"},
    {"FORECASTFROM", "REPLENISHFORECASTFROM"},
    {"HISTORYSOURCE", "REPLENISHHISTORYSOURCE"},
    {"HISTORYDAYS", "REPLENISHHISTORYDAYS"},
    {"HISTORYFACTOR", "REPLENISHHISTORYFACTOR"},
    {"EXPEDITEPURCHASES", "REPLENISHEXPEDITEPO"},
    {"EXPEDITEASSEMBLIES", "REPLENISHEXPEDITEAO"},
    {"RESULTSBUCKET", "RESULTSBUCKET"},
};

// Missing, null and 0 all count as "not ticked".
bool truthy(const QVariant &v)
{
    return v.isValid() && !v.isNull() && v.toInt() != 0;
}

// The rules row is the one every run locks: taken first, without waiting,
// by the same statement on every workstation.
const QString kLockRules = QStringLiteral(
    "select first 1 SYSUNIQUEID from INVREPLENISHMENTRULES order by SYSUNIQUEID with lock");

} // namespace

const QStringList &ReplenishmentRunColumns()
{
    // PrepareReplenishmentRun builds its insert from this list, so an option that is not named
    // here is not stored with the run.
    static const QStringList columns{
        QStringLiteral("REPLENISHHORIZON"),      QStringLiteral("REPLENISHDAYS"),
        QStringLiteral("EXCLUDEFORECAST"),       QStringLiteral("ITEMCODEFROM"),
        QStringLiteral("ITEMCODETO"),            QStringLiteral("ITEMCATEGORYFROM"),
        QStringLiteral("ITEMCATEGORYTO"),        QStringLiteral("ABCCLASSFROM"),
        QStringLiteral("ABCCLASSTO"),            QStringLiteral("MULTILEVELEXPLOSION"),
        QStringLiteral("EXCLUDESALESDEMAND"),    QStringLiteral("EXCLUDEJOBDEMAND"),
        QStringLiteral("EXCLUDEASSYDEMAND"),     QStringLiteral("EXCLUDETRANSFERDEMAND"),
        QStringLiteral("EXCLUDEPURCHASESUPPLY"), QStringLiteral("EXCLUDEASSYSUPPLY"),
        QStringLiteral("EXCLUDEPLANNEDSTATUS"),  QStringLiteral("EXCLUDEONHOLDSTATUS"),
        QStringLiteral("FORECASTSTYLE"),         QStringLiteral("SPECIFICSITE"),
        QStringLiteral("SITENAME"),              QStringLiteral("EXPEDITEPURCHASES"),
        QStringLiteral("EXPEDITEASSEMBLIES"),    QStringLiteral("SPECIFICSUPPLIER"),
        QStringLiteral("SUPPLIER"),              QStringLiteral("FORECASTFROM"),
        QStringLiteral("HISTORYSOURCE"),         QStringLiteral("HISTORYDAYS"),
        QStringLiteral("HISTORYFACTOR"),         QStringLiteral("INCLUDEPRICINGFORECAST"),
        QStringLiteral("CONVERTTRANSFERTOPURCHASE"), QStringLiteral("RESULTSBUCKET"),
    };
    return columns;
}

QVariantMap ReplenishmentRunDefaults()
{
    QStringList select;
    for (const RuleDefault &d : kRuleDefaults)
        select << QLatin1String(d.rules);
    QVariantMap run;
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 %1 from INVREPLENISHMENTRULES order by SYSUNIQUEID")
                    .arg(select.join(QStringLiteral(", "))),
                core::companyReadTransaction());
    q.execute();
    if (q.next()) {
        // Values are paired with run columns by position alone: the first selected column,
        // REPLENISHMENTHORIZON, fills REPLENISHHORIZON, and so on down the array. With no rules
        // row this is skipped and the run has none of these defaults.
        int c = 0;
        for (const RuleDefault &d : kRuleDefaults)
            run.insert(QLatin1String(d.run), q.value(c++));
        q.close();
    }
    // Read on its own, and only from a table of one row: with several the
    // run's box stays unset.
    const QString multiLevel =
        core::GetSQLFieldAsString(QStringLiteral("INVREPLENISHMENTRULES"), QStringLiteral("MULTILEVELEXPLOSION"));
    // An empty text leaves the key out of the map altogether, which is not the same as storing 0.
    if (!multiLevel.isEmpty())
        run.insert(QStringLiteral("MULTILEVELEXPLOSION"), multiLevel.toInt());
    return run;
}

HorizonCaptions ReplenishmentHorizonCaptions(const QString &Bucket)
{
    if (Bucket == QLatin1String("Daily"))
        return {QStringLiteral("Fixed Period in Days"), QStringLiteral("Lead time Days + Additional Days")};
    return {QStringLiteral("Fixed Period in Weeks"), QStringLiteral("Lead time Days + Additional Weeks")};
}

bool HistoryControlsEnabled(const QString &ForecastFrom)
{
    return ForecastFrom == QLatin1String("History Generated");
}

// The map is taken by value, so the caller's copy keeps what the user entered.
QVariantMap ReplenishmentRunToStore(QVariantMap Run)
{
    // For example, SPECIFICSITE 1 with a SITENAME of blanks is stored as 0; otherwise the run
    // would be limited to a site without a name.
    if (truthy(Run.value(QStringLiteral("SPECIFICSITE")))
        && db::variantText(Run.value(QStringLiteral("SITENAME"))).trimmed().isEmpty())
        Run.insert(QStringLiteral("SPECIFICSITE"), 0);
    // A status that is already set is kept, whereas the date below is overwritten each time.
    if (db::variantText(Run.value(QStringLiteral("REPLENISHSTATUS"))).isEmpty())
        Run.insert(QStringLiteral("REPLENISHSTATUS"), QStringLiteral("InProgress"));
    Run.insert(QStringLiteral("REPLENISHDATE"), QDate::currentDate());
    return Run;
}

// Run must already carry its SYSUNIQUEID, as it is inserted as given. Nothing is committed here:
// the deletions and the new row stand or fall with the caller's transaction.
void PrepareReplenishmentRun(db::Database &Database, db::Transaction &Transaction, const QVariantMap &Run)
{
    // The lock comes before the deletions, so a second workstation is turned away before it has
    // removed anything. The value read does not matter, only the lock on the row.
    try {
        (void)db::selectValue(Database, kLockRules, {}, &Transaction);
    } catch (const db::DbError &e) {
        // Only a lock conflict becomes the "busy" refusal; other database errors go on unchanged,
        // so that a real failure is not reported as a colleague's run.
        if (e.isConflict())
            throw documents::PlanningRunRefused(kReplenishmentBusy);
        throw;
    }
    // The expedite rows are the procedure's to replace.
    for (const char *sql : {"delete from INVREPLENISHMENTITEMS", "delete from INVREPLENISHMENTDETAIL",
                            "delete from INVREPLENISHMENTPEGGING", "delete from INVREPLENISHMENT",
                            "delete from ORDERREQUIREMENTS where DEMANDFROM = 'Replenish'"})
        db::execSql(Database, QLatin1String(sql), {}, &Transaction);

    // These three are added by hand because ReplenishmentRunColumns leaves identity, status and
    // date out.
    QStringList columns{QStringLiteral("SYSUNIQUEID"), QStringLiteral("REPLENISHSTATUS"),
                        QStringLiteral("REPLENISHDATE")};
    columns += ReplenishmentRunColumns();
    QStringList marks;
    QVariantMap params;
    // Column names, parameter marks and values are built in one pass, so they cannot fall out of
    // step. An option missing from Run is still named in the insert, with an invalid QVariant as
    // its value.
    for (const QString &c : std::as_const(columns)) {
        marks << QStringLiteral(":") + c;
        params.insert(c, Run.value(c));
    }
    db::execSql(Database,
                QStringLiteral("insert into INVREPLENISHMENT (%1) values (%2)")
                    .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                params, &Transaction);
}

bool GenerateReplenishmentRun(const QVariantMap &Run, bool Unattended, QString *Error)
{
    documents::PlanningRun run;
    run.Procedure = QStringLiteral("INSERT_INVREPLENITEMS");
    // The progress key is the run's own identity, the same value that is stored as the key of its
    // row.
    run.ProgressKey = Run.value(QStringLiteral("SYSUNIQUEID"));
    // Run is captured by value, so the callback does not depend on the caller's map when the
    // runner calls it.
    run.Prepare = [Run](db::Database &Database, db::Transaction &Transaction) {
        PrepareReplenishmentRun(Database, Transaction, Run);
    };
    run.Unattended = Unattended;
    return documents::RunPlanningProcedure(run, Error);
}

} // namespace inventory
