/*
 * Reads a domain's rule text from the system tables and cuts it down to its quoted values.
 */
#include "schemaqueries.h"

#include "common/messagedialog.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/query.h"

namespace common {

QString GetDomainCheckValues(const QString &DomainName)
{
    core::TdmModule *dm = core::dmModule();
    db::Query q(dm->IBDatabase, QStringLiteral("Select RDB$VALIDATION_SOURCE from RDB$FIELDS\n"
                                               "where RDB$FIELD_NAME=:DN"),
                dm->ReadTransaction);
    // The catalogue keeps unquoted names in upper case.
    q.setParam(QStringLiteral("DN"), DomainName.toUpper());
    q.execute();
    if (q.next()) {
        QString source = q.value(0).toString();
        q.close();
        // CHECK (VALUE in ('A','B')) becomes CHECK VALUE in "A","B", and the part after "in" is
        // returned with its leading space.
        source.remove(QLatin1Char('('));
        source.remove(QLatin1Char(')'));
        source.replace(QLatin1Char('\''), QLatin1Char('"'));
        // The values follow the first "in" of the rule, written in lower
        // case as the schema writes its rules.
        const int at = source.indexOf(QLatin1String("in"));
        // A rule without "in" comes back whole, less its brackets.
        return at < 0 ? source : source.mid(at + 2);
    }
    if (!core::run().QueueServiceMode)
        ShowMessageDialog(QStringLiteral("The Domain ") + DomainName + QStringLiteral(" was not found!"),
                          MsgKind::Error, ui::BtnOK, 0, false);
    return QString();
}

} // namespace common
