/*
 * Reads one employee's stored password in a read transaction of its own and compares it with the
 * password given.
 */
#include "employeepassword.h"

#include "core/fieldlookups.h"
#include "core/login.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace documents {

bool ValidateEmployeePOSPassword(const QString &EmployeeName, const QString &Password)
{
    db::Database &database = core::companyDatabase();
    db::Transaction read(&database, db::TransactionParams::read());
    read.start();
    db::Query q(&database,
                QStringLiteral("select POSPWORD from RESOURCEMASTER where RESOURCETYPE = 'Employee' "
                               "and RESOURCENAME = :RESOURCENAME"),
                &read);
    q.setParam(QStringLiteral("RESOURCENAME"), EmployeeName);
    q.execute();
    if (!q.next())
        return false;
    const QString stored = q.value(0).toString();
    q.close();
    read.commit();
    // Decided here, before passwordMatches is called. Stored spaces count as no password, but the
    // given password is not trimmed, so a single space is refused.
    if (stored.trimmed().isEmpty())
        return Password.isEmpty();
    return core::passwordMatches(stored, Password);
}

} // namespace documents
