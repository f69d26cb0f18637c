/*
 * Runs two procedures and one query on the company database. Each procedure runs in its own
 * transaction, its result is carried out of the lambda in a map, and the caller's strings are
 * filled once that transaction has ended without an exception. DbError and Abort become false
 * there; the date query catches nothing itself.
 */
#include "crm/calls/callservices.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace crm {

bool CreateProspectCustomer(const QString &Name, const QString &Phone, const QString &Email,
                            const QString &Notes, const QString &Mobile, const QString &Address1,
                            const QString &Address2, const QString &Address3, const QString &PostCode,
                            const QString &State, const QString &City, const QString &Country,
                            const QString &LeadSource, const QString &Contact, QString &ReturnedStyle,
                            QString &ReturnedName)
{
    // Cleared first so that a refused call can't leave an earlier caller's result behind. The
    // inputs are references, so neither output may be the same string object as an input.
    ReturnedStyle.clear();
    ReturnedName.clear();
    db::Database &database = core::companyDatabase();
    QVariantMap made;
    try {
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            // The list carries no parameter names, so its order matters.
            made = db::executeProcedure(database, QStringLiteral("CREATE_CUSTOMER"),
                                        {Name, Phone, Email, Notes, Mobile, Address1, Address2, Address3,
                                         PostCode, State, City, Country, LeadSource, Contact},
                                        &t);
        });
    } catch (const db::DbError &) {
        return false;
    } catch (const db::Abort &) {
        return false;
    }
    ReturnedStyle = made.value(QStringLiteral("RETURNEDSTYLE")).toString().trimmed();
    ReturnedName = made.value(QStringLiteral("RETURNEDNAME")).toString().trimmed();
    return true;
}

bool CreateCallActionEmail(QString &Subject, QString &Body, qint64 ActionID)
{
    // Both stay empty when the call returns false.
    Subject.clear();
    Body.clear();
    db::Database &database = core::companyDatabase();
    QVariantMap made;
    try {
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            made = db::executeProcedure(database, QStringLiteral("CREATE_CALLACTIONEMAIL"), {ActionID}, &t);
            // The body is a blob of this transaction: read it before the commit.
            made[QStringLiteral("THEEMAILBODY")] = db::resolveBlob(made.value(QStringLiteral("THEEMAILBODY")));
        });
    } catch (const db::DbError &) {
        return false;
    } catch (const db::Abort &) {
        return false;
    }
    Subject = made.value(QStringLiteral("THEEMAILSUBJECT")).toString();
    Body = made.value(QStringLiteral("THEEMAILBODY")).toString();
    return true;
}

QDate GetTicketLastActionDate(int TicketID, const QDate &Date)
{
    // With no action lines max() gives null, which turns into an invalid date and so leads to Date
    // being returned.
    const QVariant latest = db::selectValue(
        core::companyDatabase(),
        QStringLiteral("select max(ACTIONREQUIREDDATE) from CALLNOTEACTIONS where TICKETID = :TICKETID"),
        {{QStringLiteral("TICKETID"), TicketID}});
    const QDate last = latest.toDate();
    // With Date 10 May and a latest action on 12 May the result is 12 May; with 8 May it stays 10
    // May. An invalid Date gives way to a valid action date, and if both are invalid the result is
    // invalid.
    if (last.isValid() && (!Date.isValid() || last > Date))
        return last;
    return Date;
}

} // namespace crm
