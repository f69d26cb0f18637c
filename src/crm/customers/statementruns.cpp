/*
 * Makes, replaces and flags customer statement runs through stored procedures and SQL. Apart from
 * the e-mail lookup, which reads in the shared company read transaction, and the building of
 * output arguments, the work goes through runInOwnTransaction with the transaction handed to each
 * statement. MarkStatementLinesPrinted passes its transaction on to SetCustomerLastStatementDate,
 * so that a batch stays one unit.
 */
#include "crm/customers/statementruns.h"

#include "crm/crmservices.h"

#include "core/fieldlookups.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDateTime>

namespace crm {

namespace {

// Text of blanks only becomes SQL NULL, so the procedure sees "not given" and not an empty code;
// other text goes out trimmed.
QVariant textOrNull(const QString &Text)
{
    const QString t = Text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// An unset QDate is invalid and is passed as NULL.
QVariant dateOrNull(const QDate &Date)
{
    return Date.isValid() ? QVariant(Date) : QVariant();
}

} // namespace

void CreateCustomerStatementsBySite(db::Database &Database, const StatementRunSettings &S)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        // The arguments are matched by position, so their order must stay that of the procedure's
        // parameters. RunId is the one value passed without a blank-to-NULL conversion.
        db::executeProcedure(Database, QStringLiteral("CREATE_CUSTOMERSTATEMENTSBYSITE"),
                             {dateOrNull(S.AsAtDate), dateOrNull(S.FromDate), textOrNull(S.SpecificCustomer),
                              textOrNull(S.BillingCustomer), textOrNull(S.CustomerTypeFrom),
                              textOrNull(S.CustomerTypeTo), textOrNull(S.InvoicingGroupFrom),
                              textOrNull(S.InvoicingGroupTo), textOrNull(S.StatementCycleFrom),
                              textOrNull(S.StatementCycleTo), S.RunId, textOrNull(S.SiteName)},
                             &t);
    });
}

void DeleteOtherStatementSettings(db::Database &Database, bool SiteSpecific, const QString &SiteName, qint64 RunId)
{
    // Only the user's own runs: another user's statements may be being
    // printed at this moment.
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        // Both deletes keep the run RunId itself. A NULL SPECIFICSITE counts as a general run and
        // a NULL SINGLECUSTOMERRUN as an ordinary one, through coalesce; "is not distinct from"
        // also matches when both user names are NULL, where "=" would not.
        if (SiteSpecific)
            db::execSql(Database,
                        QStringLiteral("delete from CUSTOMERSTATEMENTS where SPECIFICSITE = 1 and SITENAME = :SITE "
                                       "and SYSUNIQUEID <> :ID and SYSUSERCREATED is not distinct from TVN_USERNAME() "
                                       "and coalesce(SINGLECUSTOMERRUN, 0) = 0"),
                        {{QStringLiteral("SITE"), SiteName.trimmed()}, {QStringLiteral("ID"), RunId}}, &t);
        else
            db::execSql(Database,
                        QStringLiteral("delete from CUSTOMERSTATEMENTS where coalesce(SPECIFICSITE, 0) = 0 "
                                       "and SYSUNIQUEID <> :ID and SYSUSERCREATED is not distinct from TVN_USERNAME() "
                                       "and coalesce(SINGLECUSTOMERRUN, 0) = 0"),
                        {{QStringLiteral("ID"), RunId}}, &t);
    });
}

void SetCustomerLastStatementDate(db::Database &Database, const QString &Customer, const QDate &Date,
                                  db::Transaction *Transaction)
{
    const QString sql = QStringLiteral("update CUSTOMERMASTER set LASTSTATEMENTTIME = :D where CUSTOMER = :C");
    // An invalid QTime beside a valid date gives midnight, so the time stamp is the start of that
    // day.
    const QVariantMap params{{QStringLiteral("D"), QDateTime(Date, QTime())}, {QStringLiteral("C"), Customer}};
    if (Transaction) {
        // The caller's transaction decides when this is committed, and the settings reload below
        // is not reached.
        db::execSql(Database, sql, params, Transaction);
        return;
    }
    db::runInOwnTransaction(Database, [&](db::Transaction &t) { db::execSql(Database, sql, params, &t); });
    core::LoadSystemSettings();
}

void GetCustomerStatementEmails(const QString &Customer, QString &To, QString &CC, QString &BCC)
{
    // Cleared first, so that an unknown customer does not leave the caller's earlier addresses in
    // place.
    To.clear();
    CC.clear();
    BCC.clear();
    // A STATEMENTEMAIL of blanks only is trimmed to '' and turned into NULL by nullif, which lets
    // coalesce fall through to CUSTOMEREMAIL.
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select coalesce(nullif(trim(STATEMENTEMAIL), ''), CUSTOMEREMAIL), STATEMENTEMAILCC, "
                               "STATEMENTEMAILBCC from CUSTOMERMASTER where CUSTOMER = :C"),
                core::companyReadTransaction());
    q.setParam(QStringLiteral("C"), Customer);
    q.execute();
    if (q.next()) {
        To = db::variantText(q.value(0)).trimmed();
        CC = db::variantText(q.value(1)).trimmed();
        BCC = db::variantText(q.value(2)).trimmed();
    }
}

qint64 CreateSingleCustomerStatement(db::Database &Database, const QString &Customer)
{
    qint64 id = 0;
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        // The run id comes back in the procedure's THEAGINGID result; a value that does not
        // convert to a number yields 0.
        id = db::executeProcedure(Database, QStringLiteral("CREATE_SINGLECUSTOMERSTATEMENT"), {Customer.trimmed()}, &t)
                 .value(QStringLiteral("THEAGINGID"))
                 .toLongLong();
    });
    return id;
}

qint64 CreateSingleCustomerStatement(const QString &Customer)
{
    return CreateSingleCustomerStatement(core::companyDatabase(), Customer);
}

core::OutputRunArgs StatementOutputArgs(qint64 HeaderId, const QString &CustomerType, const QString &Customer)
{
    core::OutputRunArgs args = core::OutputByName(kStatementOutput, 0);
    args.PrinterName = QStringLiteral("Default");
    args.Copies = 1;
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(HeaderId);
    // Both values go into one arg call, so a "%2" inside the customer type is not taken for a
    // placeholder. Type "Retail" and customer "C1" give "Customer Type;Retail","Customer;C1", each
    // pair in its own quotes.
    args.SpecificFormConditions = QStringLiteral("\"Customer Type;%1\",\"Customer;%2\"").arg(CustomerType, Customer);
    return args;
}

void MarkStatementLinesPrinted(db::Database &Database, const QList<qint64> &HeaderIds, const QDate &AsAt)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) {
        for (const qint64 id : HeaderIds) {
            db::executeProcedure(Database, QStringLiteral("MARK_STATEMENTLINESPRINTED"), {id}, &t);
            const QString customer =
                db::variantText(db::selectValue(Database,
                                                QStringLiteral("select CUSTOMER from CUSTOMERSTATEMENTHEADER "
                                                               "where SYSUNIQUEID = :ID"),
                                                {{QStringLiteral("ID"), id}}, &t));
            // Passing &t keeps the date in the same unit as the flagged lines; without it each
            // customer would be committed separately and a later error could not undo the earlier
            // ones.
            SetCustomerLastStatementDate(Database, customer, AsAt, &t);
        }
    });
}

} // namespace crm
