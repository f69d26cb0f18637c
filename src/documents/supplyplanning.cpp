/*
 * Answers questions about ORDERREQUIREMENTS and hands the follow-up work of a generation run to
 * stored procedures. The date and count reads go through requirementValue, which reads in a
 * transaction of its own. The later functions go through inTransaction, which joins the caller's
 * transaction or commits one of its own, so passing a run's transaction to them keeps its steps in
 * one unit of work. FindRequirementSourceTable yields the table name that
 * MarkRequirementSourceGenerated then needs for the same Key.
 */
#include "documents/supplyplanning.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QStringList>

namespace documents {

namespace {

// Takes no caller's transaction, so rows that a run has written but not yet committed do not count
// in its results.
QVariant requirementValue(const QString &Sql, const QVariantMap &Params)
{
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    return db::selectValue(database, Sql, Params, &read);
}

// Dates stored before the calendar's start (the old "no date" values) are
// no dates.
bool isRealDate(const QDate &Date)
{
    // The boundary day itself is refused: 1900-01-01 is no date, 1900-01-02 is one. The invalid
    // date that an empty max() turns into fails the first test.
    return Date.isValid() && Date > QDate(1900, 1, 1);
}

} // namespace

QDate GetLatestRequirementDate(const QString &OrderNumber, const QString &OrderType)
{
    // The statement has the same boundary as isRealDate. An order whose only requirement is dated
    // 1899-12-30 matches no row, max() is null, toDate() gives an invalid date and the result is
    // today.
    const QDate latest =
        requirementValue(QStringLiteral("select max(REQUIREDDATE) from ORDERREQUIREMENTS where "
                                        "DEMANDORDERNUMBER = :NO and DEMANDORDERTYPE = :TYPE and "
                                        "REQUIREDDATE > date '1900-01-01'"),
                         {{QStringLiteral("NO"), OrderNumber}, {QStringLiteral("TYPE"), OrderType}})
            .toDate();
    return isRealDate(latest) ? latest : QDate::currentDate();
}

QDate GetMaxRequirementDate()
{
    // Needs no date condition in the statement: a real date is later than the placeholders, so the
    // maximum is a placeholder only when no real date exists, and isRealDate then turns it into an
    // invalid date.
    const QDate latest = requirementValue(QStringLiteral("select max(REQUIREDDATE) from ORDERREQUIREMENTS"), {}).toDate();
    return isRealDate(latest) ? latest : QDate();
}

int CountRequirementsBySupplyFrom(const QString &SupplyFrom)
{
    // count(*) gives a row even when nothing matches, so an unknown kind answers 0.
    return requirementValue(QStringLiteral("select count(*) from ORDERREQUIREMENTS where SUPPLYFROM = :SUPPLYFROM"),
                            {{QStringLiteral("SUPPLYFROM"), SupplyFrom}})
        .toInt();
}

namespace {

// Runs Work in the caller's transaction, or in one of its own committed at
// once.
template <typename Fn>
auto inTransaction(db::Transaction *Transaction, Fn Work)
{
    // Nothing is committed or rolled back on this path; that stays with the caller, who can still
    // undo the work.
    if (Transaction)
        return Work(core::companyDatabase(), Transaction);
    db::Database &database = core::companyDatabase();
    using Result = decltype(Work(database, Transaction));
    // A void Work has no result to keep, and a variable of type void would not compile, hence the
    // two branches. Both return the type that Work returns, as the deduced return type requires.
    if constexpr (std::is_void_v<Result>) {
        db::runInOwnTransaction(database, [&](db::Transaction &t) { Work(database, &t); });
    } else {
        // The result is carried out by reference because it is returned only after
        // runInOwnTransaction has finished. Result must be default constructible.
        Result result{};
        db::runInOwnTransaction(database, [&](db::Transaction &t) { result = Work(database, &t); });
        return result;
    }
}

const QStringList &requirementSourceTables()
{
    // The tables that MarkRequirementSourceGenerated accepts. A table added to the candidates in
    // FindRequirementSourceTable must be added here too, or marking its rows throws.
    static const QStringList tables{QStringLiteral("JOBLINESOURCE"), QStringLiteral("JOBLINECONTENTSSOURCE"),
                                    QStringLiteral("SALESLINESOURCE"), QStringLiteral("SALESLINECONTENTSSOURCE"),
                                    QStringLiteral("ASSEMBLYLINESOURCE")};
    return tables;
}

} // namespace

bool FindRequirementSourceTable(QString &Table, const QString &ParentOrderType, qint64 Key,
                                db::Transaction *Transaction)
{
    // Cleared before the order type is looked at, so an unknown type leaves no name from an
    // earlier call. The type is compared with case: "job" is unknown.
    Table.clear();
    QStringList candidates;
    if (ParentOrderType == QLatin1String("Job"))
        candidates = {QStringLiteral("JOBLINESOURCE"), QStringLiteral("JOBLINECONTENTSSOURCE")};
    else if (ParentOrderType == QLatin1String("Sales"))
        candidates = {QStringLiteral("SALESLINESOURCE"), QStringLiteral("SALESLINECONTENTSSOURCE")};
    else if (ParentOrderType == QLatin1String("Assembly"))
        candidates = {QStringLiteral("ASSEMBLYLINESOURCE")};
    else
        return false;
    return inTransaction(Transaction, [&](db::Database &Database, db::Transaction *T) {
        // The loop does not stop at the first hit, so the order of the candidates decides. A Key
        // present in both JOBLINESOURCE and JOBLINECONTENTSSOURCE gives the second.
        for (const QString &table : candidates)
            if (db::selectValue(Database,
                                QStringLiteral("select first 1 1 from %1 where SYSUNIQUEID = :ID").arg(table),
                                {{QStringLiteral("ID"), Key}}, T)
                    .isValid())
                Table = table;
        return !Table.isEmpty();
    });
}

void MarkRequirementSourceGenerated(const QString &Table, const QString &OrderText, qint64 Key,
                                    db::Transaction *Transaction)
{
    // The table's name goes into the statement: only the known ones.
    if (!requirementSourceTables().contains(Table))
        throw db::UsageError(QStringLiteral("Requirements have no source table ") + Table);
    inTransaction(Transaction, [&](db::Database &Database, db::Transaction *T) {
        // A table name cannot be a bound parameter, so it is put into the text after the check
        // above; the values are bound. The number of rows changed is not looked at, so a Key
        // without a row passes unnoticed here.
        db::execSql(Database,
                    QStringLiteral("update %1 set REQUIREMENTGENERATED=:REQUIREMENTGENERATED, "
                                   "PURCHASEORDERNUMBER=:PURCHASEORDERNUMBER where SYSUNIQUEID=:SYSUNIQUEID")
                        .arg(Table),
                    {{QStringLiteral("REQUIREMENTGENERATED"), 1},
                     {QStringLiteral("PURCHASEORDERNUMBER"), OrderText},
                     {QStringLiteral("SYSUNIQUEID"), Key}},
                    T);
    });
}

void ConsolidatePurchaseOrder(const QString &OrderNumber, db::Transaction *Transaction)
{
    inTransaction(Transaction, [&](db::Database &Database, db::Transaction *T) {
        // With the run's transaction the procedure sees order lines not yet committed. Without
        // one, the lines must be committed before this call to be merged.
        db::executeProcedure(Database, QStringLiteral("CONSOLIDATE_PO"), {OrderNumber}, T);
    });
}

void UpdateRequiredOrderFilter(const QString &User, const QString &ScreenName, qint64 GeneratedID,
                               db::Transaction *Transaction)
{
    inTransaction(Transaction, [&](db::Database &Database, db::Transaction *T) {
        // The procedure's parameters are positional and in another order than this function's: the
        // generated ID comes before the screen name.
        db::executeProcedure(Database, QStringLiteral("UPDATE_REQORDERFILTER"), {User, GeneratedID, ScreenName}, T);
    });
}

void CreateAssemblyLines(const QString &ItemCode, const QString &OrderNumber, double OrderQty, qint64 HeaderKey,
                         db::Transaction *Transaction)
{
    inTransaction(Transaction, [&](db::Database &Database, db::Transaction *T) {
        // Positional again: the quantity and the header key come before the order number, which is
        // last.
        db::executeProcedure(Database, QStringLiteral("CREATE_ASSEMBLYLINES"), {ItemCode, OrderQty, HeaderKey, OrderNumber},
                             T);
    });
}

void CreateJobAssemblyLines(const QString &ItemCode, const QString &OrderNumber, qint64 JobLineKey, double OrderQty,
                            qint64 HeaderKey, db::Transaction *Transaction)
{
    inTransaction(Transaction, [&](db::Database &Database, db::Transaction *T) {
        // The job line's key leads here; the remaining values keep the order used for
        // CREATE_ASSEMBLYLINES.
        db::executeProcedure(Database, QStringLiteral("CREATE_JOBASSEMBLYLINES"),
                             {JobLineKey, ItemCode, OrderQty, HeaderKey, OrderNumber}, T);
    });
}

void CreateSalesAssemblyLines(const QString &ItemCode, const QString &OrderNumber, qint64 SalesLineKey,
                              double OrderQty, qint64 HeaderKey, db::Transaction *Transaction)
{
    inTransaction(Transaction, [&](db::Database &Database, db::Transaction *T) {
        // Same layout as the job variant, with the sales line's key in first place. A job line's
        // key would also be accepted by its type, so the caller must choose the right function.
        db::executeProcedure(Database, QStringLiteral("CREATE_SALESASSEMBLYLINES"),
                             {SalesLineKey, ItemCode, OrderQty, HeaderKey, OrderNumber}, T);
    });
}

bool ItemHasBOM(const QString &ItemCode, db::Transaction *Transaction)
{
    // Only the existence of a row matters, so one is fetched and its key is not used. In a run's
    // transaction a bill added earlier in that run is found as well.
    return inTransaction(Transaction, [&](db::Database &Database, db::Transaction *T) {
        return db::selectValue(Database, QStringLiteral("Select FIRST 1 SYSUNIQUEID from BOMMASTER where ITEMCODE=:ITEMCODE"),
                               {{QStringLiteral("ITEMCODE"), ItemCode}}, T)
            .isValid();
    });
}

} // namespace documents
