/*
 * Takes a telephone call queued for this workstation out of the database, looks for its number
 * among the contacts and opens the call centre. HandleIncomingCall runs TakeIncomingCall first and
 * stops if no caller id came back. It then runs FindCallerContact, whose result decides whether
 * the call centre gets a contact or no arguments. The shared state is the pick list function,
 * which setCallerPickList installs and which is used when several contacts match.
 */
#include "incomingcalls.h"

#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace core {

namespace {

// A static inside the function is built on first use, so the pick list can be set even while other
// static objects are being initialised.
CallerPickList &pickList()
{
    static CallerPickList pick;
    return pick;
}

// The column order is relied on below: the row indexes, the pick list's captions and its return
// fields all follow it. The digits may match anywhere in the stored number, so "5551234" finds
// "015551234".
const char kContactsOfCaller[] =
    "select COMPANYTYPE, COMPANYNAME, CONTACTNAME, PHONENUMBER, EMAILADDRESS from RETURN_CONTACTS "
    "where PHONENUMBER containing :PHONEDIGITS order by COMPANYTYPE, COMPANYNAME";

} // namespace

void setCallerPickList(CallerPickList pick)
{
    pickList() = std::move(pick);
}

QString KeepDigits(const QString &Text)
{
    QString digits;
    // Compares with "0" to "9" rather than asking for any Unicode digit: "+44 (0)20" gives
    // "44020".
    for (QChar c : Text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return digits;
}

void TakeIncomingCall(QString &CallerID)
{
    CallerID.clear();
    TdmModule *dm = dmModule();
    QVariant id;
    {
        db::Query q(dm->IBDatabase,
                    QStringLiteral("Select CALLERID,SYSUNIQUEID from INCOMINGCALLS where COMPUTERNAME=:COMPUTERNAME "
                                   "Order by SYSDATECREATED, SYSUNIQUEID"),
                    dm->ReadTransaction);
        q.setParam(QStringLiteral("COMPUTERNAME"), GetWorkstationName(true));
        q.execute();
        if (!q.next())
            return;
        CallerID = q.value(0).toString().trimmed();
        id = q.value(1);
        q.close();
    }
    // The row goes before any contact is looked up, so a call the user then declines does not come
    // back. One row is taken per run and later calls stay queued. A row with a blank CALLERID is
    // deleted too, and HandleIncomingCall then stops.
    db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm->IBDatabase, QStringLiteral("delete from INCOMINGCALLS where SYSUNIQUEID=:SYSUNIQUEID"),
                    {{QStringLiteral("SYSUNIQUEID"), id}}, &t);
    });
}

bool FindCallerContact(const QString &CallerID, QString &Contact)
{
    Contact.clear();
    const QString digits = KeepDigits(CallerID);
    // A caller id without a digit ("Withheld") would match every number.
    if (digits.isEmpty())
        return false;
    TdmModule *dm = dmModule();
    const QString sql = QString::fromLatin1(kContactsOfCaller);
    QList<QStringList> rows;
    {
        db::Query q(dm->IBDatabase, sql, dm->ReadTransaction);
        q.setParam(QStringLiteral("PHONEDIGITS"), digits);
        q.execute();
        // Two rows are enough to know the pick list is needed.
        while (rows.size() < 2 && q.next())
            rows << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                q.value(3).toString(), q.value(4).toString()};
        q.close();
    }
    if (rows.isEmpty())
        return false;
    // A single match skips the pick list. Index 3 is the phone number and index 1 the company; any
    // answer but Yes leaves Contact empty.
    if (rows.size() == 1) {
        const QStringList &row = rows.first();
        const int answer = ShowMessageDialog(QStringLiteral("Incoming Call [") + row.at(3) + QStringLiteral("] \n")
                                                 + QStringLiteral("from ") + row.at(1)
                                                 + QStringLiteral("\nDo you wish to create a new call?"),
                                             MsgKind::Information, ui::BtnYes | ui::BtnNo);
        if (answer != ui::mrYes)
            return false;
        Contact = row.join(QLatin1Char(';'));
        return true;
    }
    const QString title = QStringLiteral("Incomming Call: press (ENTER) to create a new call, (ESC) to cancel");
    QString chosen;
    if (pickList()) {
        // The list receives the statement and its parameter rather than the rows, since reading
        // stopped at two and there may be more.
        chosen = pickList()(sql, {{QStringLiteral("PHONEDIGITS"), digits}}, title,
                            QStringLiteral("Type,Company,Contact,Phone,Email,"),
                            QStringLiteral("COMPANYTYPE;COMPANYNAME;CONTACTNAME;PHONENUMBER;EMAILADDRESS"));
    } else {
        ShowMessageDialog(QStringLiteral("The pick list is not available yet"), MsgKind::Information, ui::BtnOK);
    }
    // One closing separator is removed, so "a;b;" becomes "a;b". A result that is then blank
    // counts as cancelled.
    if (chosen.endsWith(QLatin1Char(';')))
        chosen.chop(1);
    if (chosen.trimmed().isEmpty())
        return false;
    Contact = chosen;
    return true;
}

void HandleIncomingCall()
{
    QString caller;
    TakeIncomingCall(caller);
    if (caller.isEmpty())
        return;
    QString contact;
    // Declining or finding no match still opens the call centre, just without the contact.
    if (FindCallerContact(caller, contact))
        CallOpenRoutine(QStringLiteral("ShowCallCentre"), {QString(), contact});
    else
        CallOpenRoutine(QStringLiteral("ShowCallCentre"), {});
}

} // namespace core
