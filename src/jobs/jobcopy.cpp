/*
 * Writes a new job order as a copy of an existing one. CopyExistingJobOrder settles the number,
 * opens one unit of work and hands over to writeCopy, which reads the source's rows, draws the new
 * keys and then inserts header, tasks, resources, lines and features. Old keys are exchanged for
 * new ones along the way, so that child rows point at the copied parents. The public column lists
 * decide what a header, task or line carries over; status, keys and dates are set afresh. If the
 * number turns out to be taken at the insert, the whole attempt is undone and, with automatic
 * numbering, repeated.
 */
#include "jobs/jobcopy.h"

#include "common/existencetests.h"
#include "common/generators.h"
#include "common/rowreads.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/jobvalues.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDateTime>
#include <QHash>
#include <memory>

namespace jobs {

namespace {

// The lists are written with a blank after each comma; "TASKNAME, TAXCODE" must yield "TAXCODE"
// without it, because the names serve as map keys and a leading blank would find nothing.
QStringList columnList(const char *Columns)
{
    return QString::fromLatin1(Columns).split(QLatin1Char(','), Qt::SkipEmptyParts).replaceInStrings(QStringLiteral(" "), QString());
}

// One insert statement per table and column set, prepared once and run for
// every row of the copy: a job of a thousand lines costs a thousand
// executions, not a thousand preparations.
class RowInserter {
public:
    // Keeps a reference to the transaction and hands its address to each query, so the inserter
    // must not outlive it.
    RowInserter(db::Transaction &Within) : m_within(Within) {}

    void insert(const QString &Table, const QVariantMap &Row)
    {
        const QStringList columns = Row.keys();
        // QVariantMap returns its keys sorted, so rows with the same columns give the same text
        // and share a statement, whatever order they were filled in. Another set of columns gets
        // its own.
        const QString key = Table + QLatin1Char('|') + columns.join(QLatin1Char(','));
        // operator[] adds an empty pointer for a new key, and the reference lets the prepared
        // query be stored straight into the map.
        std::unique_ptr<db::Query> &query = m_queries[key];
        if (!query) {
            QStringList params;
            for (const QString &c : columns)
                params.append(QLatin1Char(':') + c);
            query = std::make_unique<db::Query>(
                &core::companyDatabase(),
                QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(Table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                &m_within);
        }
        for (auto it = Row.cbegin(); it != Row.cend(); ++it)
            query->setParam(it.key(), it.value());
        query->execute();
    }

private:
    db::Transaction &m_within;
    std::map<QString, std::unique_ptr<db::Query>> m_queries;
};

// Keys for Count new rows drawn in one step of the generator.
class KeyBlock {
public:
    // The generator's result is taken as the last key of the block. For a Count of 14 and a result
    // of 1014, the keys run from 1001 to 1014. A Count of 0 draws nothing, and take() must not be
    // called then.
    explicit KeyBlock(qint64 Count)
        : m_next(Count > 0 ? common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), Count) - Count + 1 : 0)
    {
    }
    // There is no check against the end of the block, so the Count given at the start has to cover
    // every call.
    qint64 take() { return m_next++; }

private:
    qint64 m_next;
};

// A column missing from the source is still put in, with a null value. Each row thus has the same
// set of columns, which keeps RowInserter at one statement per table.
QVariantMap taken(const QVariantMap &Source, const QStringList &Columns)
{
    QVariantMap row;
    for (const QString &c : Columns)
        row.insert(c, Source.value(c));
    return row;
}

// Automatic numbering ignores a typed number. A typed one has to be non-empty and unused, but this
// test runs before the transaction, so the number can still be taken before the insert; the caller
// handles that case.
QString copyNumber(const JobCopy &Copy)
{
    const QString typed = db::variantText(Copy.Header.value(QStringLiteral("ORDERNUMBER"))).trimmed();
    if (Copy.AutomaticNumbering)
        return NextAutomaticJobNumber(db::variantText(Copy.Header.value(QStringLiteral("JOBTYPE"))));
    if (typed.isEmpty())
        throw core::RecordRefused(kEnterJobOrderNumber);
    if (common::RecordExists(QStringLiteral("JOBHEADER"), QStringLiteral("ORDERNUMBER"), typed))
        throw core::RecordRefused(kJobNumberExists);
    return typed;
}

void writeCopy(const JobCopy &Copy, const QString &Number, qint64 HeaderId, db::Transaction &Within)
{
    const QString source = Copy.SourceOrderNumber.trimmed();
    const QVariantMap bySource{{QStringLiteral("S"), source}};
    const common::FirstRow sourceHeader =
        common::ReadFirstRow(QStringLiteral("select * from JOBHEADER where ORDERNUMBER = :S"), bySource, &Within);
    // The source rows are read in full before anything is written, since the number of keys to
    // draw depends on them.
    const QVector<QVariantMap> tasks =
        common::ReadRows(Within, QStringLiteral("select * from JOBTASKS where ORDERNUMBER = :S"), bySource);
    QVector<QVariantMap> lines;
    for (const QVariantMap &l :
         common::ReadRows(Within, QStringLiteral("select * from JOBLINES where ORDERNUMBER = :S"), bySource))
        // A catalogue line whose catalogue no longer holds its code stays
        // behind, and its feature choices with it.
        if (items::CatalogueLineExists(db::variantText(l.value(QStringLiteral("CODETYPE"))),
                                       db::variantText(l.value(QStringLiteral("LINECODE"))),
                                       db::variantText(l.value(QStringLiteral("LINKEDCATALOGUENAME")))))
            lines.append(l);
    // Grouped by the source task's key, so each copied task finds its resources without another
    // query.
    QHash<qint64, QVector<QVariantMap>> resources;
    for (const QVariantMap &r : common::ReadRows(
             Within,
             QStringLiteral("select R.* from JOBTASKRESOURCES R join JOBTASKS T on T.SYSUNIQUEID = R.HEADERSYSUNIQUEID "
                            "where T.ORDERNUMBER = :S order by R.SYSUNIQUEID"),
             bySource))
        resources[db::variantInt64(r.value(QStringLiteral("HEADERSYSUNIQUEID")))].append(r);
    QHash<qint64, QVector<QVariantMap>> features;
    qint64 featureCount = 0;
    for (const QVariantMap &f : common::ReadRows(
             Within,
             QStringLiteral("select F.* from JOBBOMFEATURES F join JOBLINES L on L.SYSUNIQUEID = F.JOBLINESYSUNIQUEID "
                            "where L.ORDERNUMBER = :S order by F.SYSUNIQUEID"),
             bySource)) {
        // Counted before it is known whether the line is copied. Features of a line left behind
        // are included, so the key block can be larger than needed but not too small.
        features[db::variantInt64(f.value(QStringLiteral("JOBLINESYSUNIQUEID")))].append(f);
        ++featureCount;
    }
    qint64 resourceCount = 0;
    for (const auto &r : resources)
        resourceCount += r.size();

    // One time stamp is used for the header, the tasks and the lines of the copy.
    const QDateTime now = QDateTime::currentDateTime();
    RowInserter rows(Within);
    // The header: the dialog's values, then the source's over them, in
    // their order, so that what the customer and asset handlers filled in
    // gives way to the source's.
    QVariantMap header;
    // Null values from the dialog are left out, so the insert does not name those columns unless a
    // later step sets them.
    for (auto it = Copy.Header.cbegin(); it != Copy.Header.cend(); ++it)
        if (!it.value().isNull())
            header.insert(it.key(), it.value());
    for (const QString &c : JobCopyHeaderColumns())
        header.insert(c, sourceHeader.value(c));
    header.insert(QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed"));
    header.insert(QStringLiteral("BOOKINGSTATUS"), QStringLiteral("Not Booked In"));
    // The job type is looked up after the source's columns have been merged in, so the source's
    // type decides the status. This also replaces the ORDERSTATUS copied with the header columns;
    // a quote gets "Quote" without the lookup.
    header.insert(QStringLiteral("ORDERSTATUS"),
                  Copy.AsQuote ? QStringLiteral("Quote")
                               : core::GetFieldValueByKey(QStringLiteral("JOBTYPES"), QStringLiteral("ORDERSTATUS"),
                                                          db::variantText(header.value(QStringLiteral("JOBTYPE"))),
                                                          QStringLiteral("ORDERTYPE"), true));
    // Set after the merge, so the settled number replaces whatever ORDERNUMBER the dialog passed.
    header.insert(QStringLiteral("ORDERNUMBER"), Number);
    header.insert(QStringLiteral("SYSUNIQUEID"), HeaderId);
    header.insert(QStringLiteral("SYSDATECREATED"), now);
    header.insert(QStringLiteral("SYSDATEMODIFIED"), now);
    rows.insert(QStringLiteral("JOBHEADER"), header);

    // Recalculation is held back while the rows go in, and RecalculateAndUnblockJob ends that
    // further down. Rows that the calculation depends on belong between the two calls.
    documents::BlockJobRecalculation(Number, Within);
    // Two tasks, three resources, five lines and four features draw 14 keys in one step. A further
    // kind of row that takes keys has to be added to this sum.
    KeyBlock keys(tasks.size() + resourceCount + lines.size() + featureCount);
    for (const QVariantMap &t : tasks) {
        // The key is drawn before either insert, because the resource rows below already refer to
        // the task by it.
        const qint64 taskId = keys.take();
        for (const QVariantMap &r : resources.value(db::variantInt64(t.value(QStringLiteral("SYSUNIQUEID")))))
            rows.insert(QStringLiteral("JOBTASKRESOURCES"),
                        {{QStringLiteral("ORDERNUMBER"), Number},
                         {QStringLiteral("TASKNAME"), r.value(QStringLiteral("TASKNAME"))},
                         {QStringLiteral("RESOURCETYPE"), r.value(QStringLiteral("RESOURCETYPE"))},
                         {QStringLiteral("RESOURCENAME"), r.value(QStringLiteral("RESOURCENAME"))},
                         {QStringLiteral("RESOURCESTATUS"), QStringLiteral("Assigned")},
                         {QStringLiteral("HEADERSYSUNIQUEID"), taskId},
                         {QStringLiteral("SYSUNIQUEID"), keys.take()}});
        // Only the listed columns come from the source. Its status is not among them, so the
        // copied task starts as planned and not booked in, however far the source had got.
        QVariantMap task = taken(t, JobCopyTaskColumns());
        task.insert({{QStringLiteral("ORDERNUMBER"), Number},
                     {QStringLiteral("TASKSTATUSID"), 4},
                     {QStringLiteral("TASKSTATUS"), QStringLiteral("Planned")},
                     {QStringLiteral("BOOKINGSTATUS"), QStringLiteral("Not Booked In")},
                     {QStringLiteral("SYSUNIQUEID"), taskId},
                     {QStringLiteral("SYSDATECREATED"), now},
                     {QStringLiteral("SYSDATEMODIFIED"), now}});
        rows.insert(QStringLiteral("JOBTASKS"), task);
    }
    QStringList lineKeys;
    for (const QVariantMap &l : lines) {
        // The source's key is kept beside the new one: it finds the line's features, is stored as
        // CREATIONSOURCEID and forms the left side of the key pair.
        const qint64 sourceId = db::variantInt64(l.value(QStringLiteral("SYSUNIQUEID")));
        const qint64 lineId = keys.take();
        QVariantMap line = taken(l, JobCopyLineColumns());
        line.insert({{QStringLiteral("ORDERNUMBER"), Number},
                     {QStringLiteral("HEADERSYSUNIQUEID"), HeaderId},
                     {QStringLiteral("LINESTATUS"), QStringLiteral("Open")},
                     {QStringLiteral("SYSUNIQUEID"), lineId},
                     {QStringLiteral("CREATIONSOURCEID"), sourceId},
                     {QStringLiteral("SYSDATECREATED"), now},
                     {QStringLiteral("SYSDATEMODIFIED"), now}});
        rows.insert(QStringLiteral("JOBLINES"), line);
        // Each entry pairs old and new key, as in "501=9001". Lines left behind have no entry.
        lineKeys.append(QString::number(sourceId) + QLatin1Char('=') + QString::number(lineId));
        // A line without features in the source keeps the rows that its own insert produced.
        const QVector<QVariantMap> chosen = features.value(sourceId);
        if (chosen.isEmpty())
            continue;
        // The line's insert gave it its item's blank feature rows: the
        // source's choices take their place.
        db::execSql(core::companyDatabase(), QStringLiteral("delete from JOBBOMFEATURES where JOBLINESYSUNIQUEID = :L"),
                    {{QStringLiteral("L"), lineId}}, &Within);
        for (QVariantMap f : chosen) {
            // These rows come from a select of all columns, so they would bring the source's
            // creation and change stamps along. Removed from the map, the columns are not named in
            // the insert.
            for (const char *c : {"SYSDATECREATED", "SYSDATEMODIFIED", "SYSUSERCREATED", "SYSUSERMODIFIED"})
                f.remove(QLatin1String(c));
            f.insert(QStringLiteral("JOBLINESYSUNIQUEID"), lineId);
            f.insert(QStringLiteral("SYSUNIQUEID"), keys.take());
            rows.insert(QStringLiteral("JOBBOMFEATURES"), f);
        }
    }
    common::CopyAdditionalFieldValues(QStringLiteral("JOBHEADER"), QStringLiteral("ORDERNUMBER"), source,
                                      QStringLiteral("ORDERNUMBER"), Number, &Within);
    common::CopyLineAdditionalFieldValues(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER"), source, lineKeys,
                                          &Within);
    documents::RecalculateAndUnblockJob(Number, Within);
    // The procedure is given only the two order numbers and finds the rows itself. It has to run
    // in this transaction, where the new, uncommitted job is visible, and after the inserts.
    db::execSql(core::companyDatabase(), QStringLiteral("execute procedure COPY_TASKBILLCONTENTS(:S, :N)"),
                {{QStringLiteral("S"), source}, {QStringLiteral("N"), Number}}, &Within);
}

} // namespace

// A column listed here takes the source's value even when that is null, over what the dialog
// holds. The static list is built once, so the returned reference stays valid.
const QStringList &JobCopyHeaderColumns()
{
    static const QStringList columns = columnList(
        "ORDERDESCRIPTION, ESTIMATEDDURATION, DURATIONSCALE, JOBTYPE, CUSTOMER, ORDERADDRESS1, ORDERADDRESS2, "
        "ORDERADDRESS3, ORDERPOSTALCODE, ORDERSTATUS, ORDERSTATE, ORDERCITY, ORDERCOUNTRY, ORDERCONTACT, ORDERPHONE, "
        "ORDERFAX, ORDEREMAIL, BILLINGCUSTOMER, BILLINGADDRESS1, BILLINGADDRESS2, BILLINGADDRESS3, BILLINGPOSTALCODE, "
        "BILLINGSTATE, BILLINGCITY, BILLINGCOUNTRY, BILLINGPHONE, BILLINGFAX, BILLINGEMAIL, TAXGROUP, SALESPERSON, "
        "CREDITTERM, PROJECTORASSET, PROJECTORASSETDESC, PROJECTNAME, PROJECTDESCRIPTION, JOBCATEGORY, ORDERNOTES, "
        "INVOICENOTES, QUOTEHEADERNOTES, QUOTEFOOTERNOTES, QUOTESINGLELINEDESCRIPTION, QUOTEPRINTSTYLE, "
        "QUOTEPRINTLINES");
    return columns;
}

// Order number, keys, statuses and dates are absent on purpose of the copy: writeCopy supplies
// them for each task.
const QStringList &JobCopyTaskColumns()
{
    static const QStringList columns = columnList(
        "TASKSEQUENCE, TASKNAME, TASKDESCRIPTION, DEPARTMENTCODE, TASKTOJOBLINES, TASKBILLCODE, TASKBILLDESCRIPTION, "
        "TASKBILLUNIT, TASKBILLQTY, TASKBILLUNITPRICE, TASKBILLTAXCODE, TASKBILLANALYSISGROUP, TASKINSTRUCTIONS, "
        "TASKESTIMATEDDURATION, DURATIONSCALE, PRICEOVERRIDE");
    return columns;
}

// Prices, costs and totals travel with the line as they stand. The list has no line status and no
// issued or invoiced quantity, and the status is set to open in writeCopy.
const QStringList &JobCopyLineColumns()
{
    static const QStringList columns = columnList(
        "LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, LINENOTES, LINEINVOICENOTES, TASKNAME, "
        "TASKSEQUENCE, TAXCODE, ANALYSISCODE, STANDARDUNITPRICE, CUSTOMERUNITPRICE, CALCULATEDUNITPRICE, "
        "DISCOUNTPERCENT, ORDERUNITPRICE, ORDERUNITCOST, EXTENDEDNETTPRICE, DISCOUNTAMOUNT, ORDERUNITTAX, EXTENDEDTAX, "
        "EXTENDEDTOTALPRICE, PRICEOVERRIDE, ADDONSALESLINKID, ADDONSALESEXTWARRANTY, ORDERUNITMARKUP, ORDERUNITMARGIN, "
        "EXTENDEDTOTALCOST, PRICECHANGEDBYCOST, COSTCALCULATEDBYCONTENTS, LINKEDCATALOGUENAME");
    return columns;
}

CreatedJobOrder CopyExistingJobOrder(const JobCopy &Copy)
{
    // With automatic numbering, each round draws a fresh number and header key. The counter starts
    // at 0 and gives up at 50, so the 51st clash is passed on to the caller.
    for (int attempt = 0;; ++attempt) {
        // Outside the try, so a refused number goes straight to the caller without another
        // attempt.
        const QString number = copyNumber(Copy);
        const qint64 headerId = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
        try {
            // One unit: the header, tasks, resources, lines, features,
            // additional fields and task-bill contents, or nothing at all.
            db::UnitOfWork unit(core::companyWriteTransaction());
            writeCopy(Copy, number, headerId, *unit.transaction());
            unit.commit();
            return {number, headerId};
        } catch (const db::DbError &e) {
            // Another workstation stored the number since it was tested.
            if (e.kind() != db::ErrorKind::Unique)
                throw;
            // A typed number cannot be exchanged for another, so the clash is reported with the
            // same message as in the earlier test.
            if (!Copy.AutomaticNumbering)
                throw core::RecordRefused(kJobNumberExists);
            if (attempt >= 50)
                throw;
        }
    }
}

} // namespace jobs
