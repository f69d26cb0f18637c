#include "documentservices.h"

#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace documents {

void LoadComputedFieldNames()
{
    core::TdmModule *dm = core::dmModule();
    QString names;
    db::Query q(dm->IBDatabase,
                QStringLiteral("select RF.RDB$FIELD_NAME from RDB$RELATION_FIELDS RF "
                               "join RDB$FIELDS F on F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                               "where F.RDB$COMPUTED_SOURCE is not null"),
                dm->ReadTransaction);
    q.execute();
    while (q.next())
        names += q.value(0).toString().trimmed() + QLatin1Char(';');
    core::run().ComputedFieldNames = names;
}

void CheckDatabaseUserName(const QString &userName)
{
    if (userName.compare(QLatin1String("reporting"), Qt::CaseInsensitive) == 0)
        throw std::runtime_error("You cannot use \"Reporting\" as a Database Username");
}

} // namespace documents
