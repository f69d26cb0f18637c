/*
 * Reads the newest roll-up header, words the question asked before it is replaced, and puts a new
 * roll-up in its place. ReplaceCostRollupQuestion builds on CostRollupInProgressNow and only
 * reads. CreateNewCostRollup does not ask anything itself, so a caller that wants the user's
 * consent must put the question first. An exception that comes out of the run can be handed to
 * CostRollupRefusal for the text to show.
 */
#include "items/costing/stdcostrollup.h"

#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>
#include <QStringList>

namespace items {

namespace {

const QString kInProgress = QStringLiteral("In Progress");

} // namespace

CostRollupInProgress CostRollupInProgressNow()
{
    db::Database &database = core::companyDatabase();
    // SYSUNIQUEID settles the order of headers created at the same moment. The status is tested on
    // the fetched row and not in the where clause, so an older "In Progress" header below a newer
    // finished one does not count.
    db::Query q(&database,
                QStringLiteral("select first 1 SYSUNIQUEID, ROLLUPSTATUS, SYSUSERCREATED from BOMCOSTROLLUP "
                               "order by SYSDATECREATED desc, SYSUNIQUEID desc"),
                core::companyReadTransaction());
    q.execute();
    CostRollupInProgress found;
    if (q.next() && db::variantText(q.value(1)) == kInProgress) {
        found.id = q.value(0).toLongLong();
        found.startedBy = db::variantText(q.value(2)).trimmed();
    }
    q.close();
    return found;
}

QString ReplaceCostRollupQuestion()
{
    const CostRollupInProgress current = CostRollupInProgressNow();
    // Blanks around the names and letter case do not matter: "ANNA " and "anna" are the same user
    // and no question is asked.
    if (current.id == 0 || current.startedBy.compare(core::run().CurrentUserName.trimmed(), Qt::CaseInsensitive) == 0)
        return QString();
    return QStringLiteral("A Standard Cost Rollup started by ") + current.startedBy
           + QStringLiteral(" is in progress - do you wish to replace it?");
}

qint64 CreateNewCostRollup(bool SpecificSite, const QString &SiteName)
{
    db::Database &database = core::companyDatabase();
    db::UnitOfWork unit(core::companyWriteTransaction());
    db::Transaction *t = unit.transaction();
    // The component lines hold only their item: the previous roll-up's
    // rows go whole, in the order their links need.
    for (const char *table : {"BOMCOSTROLLUPITEMS", "BOMCOSTROLLUPDETAIL", "BOMCOSTROLLUP"})
        db::execSql(database, QStringLiteral("delete from ") + QLatin1String(table), {}, t);
    // The key is drawn before the insert because the header, the procedure and the caller all need
    // it. RDB$DATABASE has exactly one row, so the select gives one value.
    const qint64 id = db::selectValue(database, QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE"), {}, t)
                          .toLongLong();
    db::execSql(database,
                QStringLiteral("insert into BOMCOSTROLLUP (SYSUNIQUEID, ROLLUPSTATUS, ROLLUPDATE, SPECIFICSITE, SITENAME) "
                               "values (:ID, :STATUS, :RUNDATE, :SPECIFIC, :SITE)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("STATUS"), kInProgress},
                 {QStringLiteral("RUNDATE"), QDate::currentDate()},
                 {QStringLiteral("SPECIFIC"), SpecificSite ? 1 : 0},
                 {QStringLiteral("SITE"), SpecificSite ? QVariant(SiteName.trimmed()) : QVariant()}},
                t);
    // The procedure gets only the header's key, so the header must be inserted first, and in the
    // same transaction to be visible to it.
    db::executeProcedure(database, QStringLiteral("CREATE_ITEMSFORCOSTROLLUP"), {id}, t);
    unit.commit();
    return id;
}

QString CostRollupRefusal(const std::exception &Error)
{
    const auto *dbError = dynamic_cast<const db::DbError *>(&Error);
    if (!dbError)
        return QString::fromUtf8(Error.what());
    // The server's lines: the exception's name, then the text raised.
    const QStringList lines = dbError->serverMessage().split(QLatin1Char('\n'));
    // The loop stops one line short because the text is taken from the line after the name. With
    // the name at index 1 of three lines, the line at index 2 is returned; a name on the last line
    // has no text and falls through to the error's own message.
    for (int i = 0; i + 1 < lines.size(); ++i)
        if (lines.at(i).trimmed() == QLatin1String("COSTROLLUP_CONTAINS_ITSELF"))
            return lines.at(i + 1).trimmed();
    return dbError->message();
}

QString RolledUpCostCaption()
{
    return core::GetSQLFieldAsString(QStringLiteral("ASSEMBLYRULES"), QStringLiteral("ITEMCOSTROLLUPTYPE"))
           + QStringLiteral(" Cost");
}

} // namespace items
