/*
 * Turns the services of one run into job orders. The database first numbers the run's rows by job;
 * readGroups then reads them back and folds them into one ServiceGroup per number, and each group
 * becomes one call to the job creation. The groups are read completely before the first order is
 * written. A group that fails adds a line to the failures and the loop goes on to the next.
 */
#include "service/serviceorders.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "documents/assignmentprocs.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>
#include <QVariantMap>

namespace service {

namespace {

// One future job. Assets and Parts gain an entry for every service row, in the same order, so an
// asset with two services appears twice. Notes skips services with blank notes and may be shorter.
struct ServiceGroup {
    int Number = 0;
    QString Customer;
    QString JobType;
    QDate Earliest;
    QStringList Assets;
    QVariantList Parts;
    QList<QPair<QString, QString>> Notes; // asset, its service notes
};

// The services' notes as the job's notes, each led by its asset when the
// job is for several.
QString groupNotes(const ServiceGroup &Group)
{
    // The prefix depends on the number of assets, not of notes: for A1 and A2 with a note on A2
    // only, the text is "A2: " and the note.
    QStringList lines;
    for (const auto &[asset, notes] : Group.Notes)
        lines.append(Group.Assets.size() > 1 ? asset + QStringLiteral(": ") + notes : notes);
    return lines.join(QLatin1Char('\n'));
}

// Folds the sorted rows in one pass, comparing each only with the last group. This relies on the
// statement ordering by GROUPNUMBER; otherwise one number could open several groups.
QList<ServiceGroup> readGroups(qint64 RunId)
{
    QList<ServiceGroup> groups;
    db::runInOwnTransaction(core::companyDatabase(), [&](db::Transaction &t) {
        // Rows that have no job number are left out, and the inner joins also drop a row whose
        // schedule or asset record does not exist.
        const QVector<QVariantMap> rows = common::ReadRows(
            t,
            QStringLiteral("select G.GROUPNUMBER, A.CUSTOMER, S.JOBTYPE, S.TEMPLATECODE, S.CUSTASSETNAME, "
                           "coalesce(S.SERVICEDATE, S.PLANNEDDATE) as DUEDATE, S.SERVICENOTES "
                           "from GROUPASSETJOBS G join CUSTASSETSCHEDULE S on S.SYSUNIQUEID = G.SCHEDULEID "
                           "join CUSTOMERASSETMASTER A on A.CUSTASSETNAME = S.CUSTASSETNAME "
                           "where G.RUNID = :RUNID and G.GROUPNUMBER is not null "
                           "order by G.GROUPNUMBER, coalesce(S.SERVICEDATE, S.PLANNEDDATE), G.SYSUNIQUEID"),
            {{QStringLiteral("RUNID"), RunId}});
        for (const QVariantMap &r : rows) {
            const int number = r.value(QStringLiteral("GROUPNUMBER")).toInt();
            // Rows numbered 1, 1, 2 open two groups. Customer and job type come from the row that
            // opens the group; later rows are not compared with it.
            if (groups.isEmpty() || groups.last().Number != number) {
                ServiceGroup g;
                g.Number = number;
                g.Customer = db::variantText(r.value(QStringLiteral("CUSTOMER")));
                g.JobType = db::variantText(r.value(QStringLiteral("JOBTYPE")));
                // The rows of a group are sorted by this date, so the first row supplies it for
                // the whole job.
                g.Earliest = r.value(QStringLiteral("DUEDATE")).toDate();
                groups.append(g);
            }
            // Taken after the append, which may move the list's elements and would leave an
            // earlier reference dangling.
            ServiceGroup &g = groups.last();
            const QString asset = db::variantText(r.value(QStringLiteral("CUSTASSETNAME")));
            g.Assets.append(asset);
            g.Parts.append(QVariantMap{{QStringLiteral("Asset"), asset},
                                       {QStringLiteral("TemplateCode"), r.value(QStringLiteral("TEMPLATECODE"))}});
            const QString notes = db::variantText(r.value(QStringLiteral("SERVICENOTES"))).trimmed();
            if (!notes.isEmpty())
                g.Notes.append({asset, notes});
        }
    });
    return groups;
}

} // namespace

ServiceOrderRun CreateTemplateJobGrouped(const QString &Mode, qint64 RunId)
{
    // Has to come first: readGroups sees only rows that already have a job number.
    documents::CreateTemplateJobGrouped(Mode, RunId);
    ServiceOrderRun run;
    for (const ServiceGroup &g : readGroups(RunId)) {
        // The statement under AlsoInUnit also names :ORDERNUMBER, which is absent from its Params
        // because the number does not exist until the job is made.
        const QVariantMap order{
            {QStringLiteral("JobType"), g.JobType},
            {QStringLiteral("Customer"), g.Customer},
            {QStringLiteral("RequiredDate"), g.Earliest},
            {QStringLiteral("Description"), QStringLiteral("Planned service: ") + g.Assets.join(QStringLiteral(", "))},
            {QStringLiteral("OrderNotes"), groupNotes(g)},
            {QStringLiteral("Assets"), g.Parts},
            {QStringLiteral("AlsoInUnit"),
             QVariantList{QVariantMap{
                 {QStringLiteral("Sql"),
                  QStringLiteral("execute procedure MARK_SERVICEGROUPORDERED(:PASSEDID, :GROUPNUMBER, :ORDERNUMBER)")},
                 {QStringLiteral("Params"),
                  QVariantMap{{QStringLiteral("PASSEDID"), RunId}, {QStringLiteral("GROUPNUMBER"), g.Number}}}}}}};
        const QString assets = g.Assets.join(QStringLiteral(", "));
        // Inside the loop, so one refused or failing job does not stop the rest. Exceptions of
        // other types leave the function and the collected run with it.
        try {
            const QString number =
                core::CallOpenRoutine(QStringLiteral("MakeServiceJobOrder"), {order}, QStringLiteral("Job Orders"))
                    .toString();
            // An empty number counts as a failure, so Orders holds only real text. The
            // two-argument arg fills both places at once, so a "%2" within an asset name is not
            // replaced.
            if (number.isEmpty())
                run.Failures.append(kServiceJobNotMade.arg(assets, QStringLiteral("job creation is not available")));
            else
                run.Orders.append(number);
        } catch (const core::RecordRefused &e) {
            run.Failures.append(kServiceJobNotMade.arg(assets, e.text()));
        } catch (const db::DbError &e) {
            run.Failures.append(kServiceJobNotMade.arg(assets, QString::fromUtf8(e.what())));
        }
    }
    return run;
}

} // namespace service
