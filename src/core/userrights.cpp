#include "core/userrights.h"

#include "core/valuelists.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QHash>
#include <QSet>

namespace core {

namespace {

const QString kReadUsers = QStringLiteral(
    "select USERNAME,COPYSECURITYRIGHTS,COPYSECURITYUSERNAME,SECMOD,SECREP from USERMASTER");
const QString kWriteRights =
    QStringLiteral("Update USERMASTER set SECMOD=:SECMOD,SECREP=:SECREP where USERNAME=:USERNAME");

QList<InheritanceRow> readRows(db::Database &database, db::Transaction *t)
{
    QList<InheritanceRow> rows;
    db::Query q(&database, kReadUsers, t);
    q.execute();
    while (q.next()) {
        InheritanceRow r;
        r.UserName = q.value(0).toString();
        r.CopySecurityRights = q.value(1).toInt() == 1;
        r.CopySecurityUserName = q.value(2).toString();
        r.SecMod = q.value(3).toString();
        r.SecRep = q.value(4).toString();
        rows << r;
    }
    return rows;
}

} // namespace

int OutputRightsKind(int OutputType)
{
    switch (OutputType) {
    case 0:
    case 4:
    case 5:
        return OutputType;
    default:
        return 1;
    }
}

QString OutputRightsEntry(const QString &OutputName, int OutputType)
{
    return OutputName + QLatin1Char('[') + QString::number(OutputRightsKind(OutputType)) + QLatin1Char(']');
}

bool RightsListHolds(const QString &RightsText, const QString &Entry)
{
    return core::ParseCommaText(RightsText).contains(Entry, Qt::CaseInsensitive);
}

QList<InheritanceRow> ResolveInheritedRights(const QList<InheritanceRow> &Rows)
{
    QHash<QString, const InheritanceRow *> byName;
    for (const InheritanceRow &r : Rows)
        byName.insert(r.UserName, &r);

    QList<InheritanceRow> resolved;
    for (const InheritanceRow &r : Rows) {
        if (!r.CopySecurityRights)
            continue;
        InheritanceRow out = r;
        out.SecMod.clear();
        out.SecRep.clear();
        // Follow the chain to the first user who keeps rights of his own.
        QSet<QString> seen{r.UserName};
        const InheritanceRow *source = byName.value(r.CopySecurityUserName);
        while (source && source->CopySecurityRights && !seen.contains(source->UserName)) {
            seen.insert(source->UserName);
            source = byName.value(source->CopySecurityUserName);
        }
        if (source && !source->CopySecurityRights) {
            out.SecMod = source->SecMod;
            out.SecRep = source->SecRep;
        }
        resolved << out;
    }
    return resolved;
}

void CopySecurityRights()
{
    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase)
        return;
    db::Database &database = *dm->IBDatabase;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        const QList<InheritanceRow> rows = readRows(database, &t);
        QHash<QString, InheritanceRow> stored;
        for (const InheritanceRow &r : rows)
            stored.insert(r.UserName, r);
        for (const InheritanceRow &r : ResolveInheritedRights(rows)) {
            const InheritanceRow &now = stored[r.UserName];
            if (now.SecMod == r.SecMod && now.SecRep == r.SecRep)
                continue;
            db::execSql(database, kWriteRights,
                        {{QStringLiteral("SECMOD"), r.SecMod},
                         {QStringLiteral("SECREP"), r.SecRep},
                         {QStringLiteral("USERNAME"), r.UserName}},
                        &t);
        }
    });
}

void ApplyInheritedRights()
{
    CopySecurityRights();
}

bool InheritanceWouldCycle(const QString &UserName, const QString &SourceUserName)
{
    if (SourceUserName.compare(UserName, Qt::CaseInsensitive) == 0)
        return true;
    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase)
        return false;
    QHash<QString, InheritanceRow> byName;
    for (const InheritanceRow &r : readRows(*dm->IBDatabase, dm->ReadTransaction))
        byName.insert(r.UserName.toUpper(), r);
    QSet<QString> seen;
    QString at = SourceUserName.toUpper();
    while (byName.contains(at) && byName.value(at).CopySecurityRights && !seen.contains(at)) {
        seen.insert(at);
        at = byName.value(at).CopySecurityUserName.toUpper();
        if (at == UserName.toUpper())
            return true;
    }
    return false;
}

} // namespace core
