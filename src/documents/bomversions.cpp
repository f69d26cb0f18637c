/*
 * Reads the versions of a bill from BOMMASTER by assembly code and version, and leaves checking,
 * copying and switching them to stored procedures that answer with a message, blank for success.
 * Creating a version or making one current runs in a transaction of its own and is committed
 * before the call returns. The order lines are instead written in the caller's transaction and
 * stand or fall with it.
 */
#include "documents/bomversions.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace documents {

namespace {

// A column name cannot be a bound parameter, so it is put into the statement's text; pass fixed
// names only, as the callers here do. Assembly and version are bound, so quotes in them do no harm
// to the statement.
QString bomVersionColumn(const char *Column, const QString &Assembly, const QString &Version, db::Transaction *Transaction)
{
    return db::variantText(db::selectValue(core::companyDatabase(),
                                           QStringLiteral("select first 1 %1 from BOMMASTER where ASSEMBLYCODE=:A "
                                                          "and ASSEMBLYVERSION=:V")
                                               .arg(QLatin1String(Column)),
                                           {{QStringLiteral("A"), Assembly}, {QStringLiteral("V"), Version}}, Transaction));
}

// A version procedure's message, run in its own transaction and committed
// whatever it answers (a refusal has written nothing).
QString runBomVersionProcedure(const QString &Sql, const QVariantMap &Params)
{
    db::Database &database = core::companyDatabase();
    // Being separate from any transaction of the caller, the change stays even if the caller later
    // rolls its own work back.
    db::Transaction write(&database, db::TransactionParams::write());
    // Trimmed so that an answer of spaces reads as blank, which callers take for success.
    const QString message = db::variantText(db::selectValue(database, Sql, Params, &write)).trimmed();
    // Has to come before the shared read transaction is renewed below, since that can show only
    // what is committed by then.
    write.commit();
    // What this workstation reads next shows the new versions.
    if (core::dmModule() && core::dmModule()->ReadTransaction->inTransaction())
        core::dmModule()->ReadTransaction->commitRetaining();
    return message;
}

} // namespace

QString CreateBOMVersion(const QString &Assembly, const QString &VersionFrom, const QString &VersionTo,
                         const QString &Description)
{
    return runBomVersionProcedure(QStringLiteral("select RETURNMESSAGE from CREATE_BOMVERSION(:A, :F, :T, :D)"),
                                  {{QStringLiteral("A"), Assembly}, {QStringLiteral("F"), VersionFrom},
                                   {QStringLiteral("T"), VersionTo}, {QStringLiteral("D"), Description}});
}

QString SetBOMVersionCurrent(const QString &Assembly, const QString &Version)
{
    return runBomVersionProcedure(QStringLiteral("select RETURNMESSAGE from SET_BOMVERSIONTOCURRENT(:A, :V)"),
                                  {{QStringLiteral("A"), Assembly}, {QStringLiteral("V"), Version}});
}

// Pass the transaction that holds uncommitted changes to the bill if the check is to take them
// into account.
QString CheckBOMVersion(const QString &Assembly, const QString &Version, db::Transaction *Transaction)
{
    return db::variantText(db::selectValue(core::companyDatabase(),
                                           QStringLiteral("select RETURNMESSAGE from CHECK_BOMVERSION(:A, :V)"),
                                           {{QStringLiteral("A"), Assembly}, {QStringLiteral("V"), Version}},
                                           Transaction))
        .trimmed();
}

QString GetBOMItemCode(const QString &Assembly, const QString &Version, db::Transaction *Transaction)
{
    return bomVersionColumn("ITEMCODE", Assembly, Version, Transaction);
}

// The statement has no order, so the answer is definite only while an assembly has a single
// "Current" version, the state SetBOMVersionCurrent is there to bring about.
QString GetCurrentBOMVersion(const QString &Assembly)
{
    return db::variantText(db::selectValue(core::companyDatabase(),
                                           QStringLiteral("select first 1 ASSEMBLYVERSION from BOMMASTER where "
                                                          "ASSEMBLYCODE=:A and VERSIONSTATUS='Current'"),
                                           {{QStringLiteral("A"), Assembly}}));
}

// Takes no transaction from the caller, unlike GetBOMItemCode, which reads through the same
// helper.
QString GetBOMVersionStatus(const QString &Assembly, const QString &Version)
{
    return bomVersionColumn("VERSIONSTATUS", Assembly, Version, nullptr);
}

// If the order's header is still uncommitted, Transaction must be the one that wrote it, as
// another transaction could not see that row. Nothing is committed here, so a rollback by the
// caller takes the lines away as well.
void CreateAssemblyLinesVersion(const QString &Item, const QString &Version, double Qty, qint64 HeaderId,
                                const QString &OrderNumber, db::Transaction *Transaction)
{
    db::execSql(core::companyDatabase(),
                QStringLiteral("execute procedure CREATE_ASSEMBLYLINESVERSION(:I, :V, :Q, :H, :N)"),
                {{QStringLiteral("I"), Item},
                 {QStringLiteral("V"), Version},
                 {QStringLiteral("Q"), Qty},
                 {QStringLiteral("H"), HeaderId},
                 {QStringLiteral("N"), OrderNumber}},
                Transaction);
}

} // namespace documents
