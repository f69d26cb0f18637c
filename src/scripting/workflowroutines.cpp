#include "scriptingservices.h"

#include "common/desktop/desktoptiles.h"
#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "core/schemaqueries.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace scripting {

QString GetUserWorkflowFiles()
{
    db::Database &database = core::companyDatabase();
    const QVariantMap user{{QStringLiteral("UN"), core::run().CurrentUserName}};
    if (core::TableExists(QStringLiteral("WORKFLOWS"))) {
        const QVariant file = db::selectValue(database,
                                              QStringLiteral("select WORKFLOWFILENAME from WORKFLOWS where USERNAME=:UN "
                                                             "order by WORKFLOWSEQUENCE"),
                                              user, core::companyReadTransaction());
        if (file.isValid())
            return file.toString();
    }
    if (!core::FieldExists(QStringLiteral("USERMASTER"), QStringLiteral("WORKFLOWFILENAME")))
        return QString();
    return db::selectValue(database, QStringLiteral("select WORKFLOWFILENAME from USERMASTER where USERNAME=:UN"), user,
                           core::companyReadTransaction())
        .toString();
}

void AddFirstWorkflow(const QString &FileName)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("insert into WORKFLOWS (USERNAME,WORKFLOWCAPTION,WORKFLOWFILENAME,WORKFLOWSEQUENCE)"
                                   " values(:USERNAME,:WORKFLOWCAPTION,:WORKFLOWFILENAME,:WORKFLOWSEQUENCE)"),
                    {{QStringLiteral("USERNAME"), core::run().CurrentUserName},
                     {QStringLiteral("WORKFLOWCAPTION"), QStringLiteral("WorkFlow 1")},
                     {QStringLiteral("WORKFLOWFILENAME"), FileName},
                     {QStringLiteral("WORKFLOWSEQUENCE"), 10}},
                    &t);
    });
}

void SetUserWorkflowFile(const QString &FileName)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("update WORKFLOWS set WORKFLOWFILENAME=:WF where USERNAME=:UN"),
                    {{QStringLiteral("WF"), FileName}, {QStringLiteral("UN"), core::run().CurrentUserName}}, &t);
    });
}

bool SetWorkflowObjectInterval(int ObjectId, const QString &Name, const QString &Minutes, bool Save)
{
    return common::desktop().SetWorkflowObjectValue(ObjectId, Name, Minutes, Save);
}

} // namespace scripting
