/*
 * Finds the order line that an issue, a pick or a time entry is booked against, matching on order,
 * code type and code, plus task or step where the table has them. The finders fill a Finder and
 * hand it to findTarget, which answers with the one match, a no-match value or the user's choice
 * from a list. Around them stand plain lookups of ids and counts, tests of how a line is supplied,
 * timesheet batch queries and the history note writer. The last part prepares a job line or
 * requirement in memory and stores it in a second step under the caller's transaction;
 * AllocateLineToJobOrder joins the two and otherwise points at a requirement that exists already.
 */
#include "documents/issuetargets.h"

#include "common/frmqrylookup.h"
#include "core/fieldlookups.h"
#include "common/generators.h"
#include "documents/jobtasks.h"
#include "documents/numbering.h"
#include "common/rowreads.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/decimal.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>
#include <QStringList>
#include <QVariantMap>

namespace documents {

namespace {

// Lets the readers below run with or without a caller's transaction: null falls back to the
// company read transaction. A caller that has written rows in its own transaction must pass it
// here to have them found before the commit.
db::Transaction *readIn(db::Transaction *Transaction)
{
    return Transaction ? Transaction : core::companyReadTransaction();
}

// The values of the statement's first column, up to Limit rows (0: all).
QVariantList firstColumn(const QString &Sql, const QVariantMap &Params, db::Transaction *Transaction, int Limit = 0)
{
    // Sql may be put together from table and column names, but values come in through Params,
    // whose keys must match the parameter names in the text.
    db::Query q(&core::companyDatabase(), Sql, readIn(Transaction));
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    QVariantList values;
    while (q.next()) {
        values << q.value(0);
        // Stops fetching once Limit values are held: with Limit 2 and five matching rows the list
        // has two entries, with Limit 0 it has five.
        if (Limit > 0 && values.size() >= Limit)
            break;
    }
    q.close();
    return values;
}

// QVariantList::value(0) gives an invalid QVariant for an empty list, so a missing row and a null
// column both answer isNull() and the callers need a single test for the two.
QVariant firstValue(const QString &Sql, const QVariantMap &Params, db::Transaction *Transaction)
{
    return firstColumn(Sql, Params, Transaction, 1).value(0);
}

// Ids travel as double through this interface, and 0 stands for no row. A double holds whole
// numbers exactly up to 2^53; where an id goes back into a query it is cast to qint64 first.
double idOf(const QVariant &v)
{
    return v.isNull() ? 0 : v.toDouble();
}

// Text of blanks counts as not given, so a blank line number or unit adds no condition and a blank
// caption adds nothing to the title.
bool given(const QString &Text)
{
    return !Text.trimmed().isEmpty();
}

// One target finder: its table, the fixed filters (column = parameter of
// the same name), the optional ones and the pick list.
struct Finder {
    // The table name and the keys of both maps go into the SQL text as they stand, so they must be
    // column names fixed in code; user input belongs in the map values, which are bound.
    QString table;
    QVariantMap filters;     // always applied, and the list's condition
    QVariantMap optional;    // applied to the direct test only
    // The first three are comma-separated lists in step with one another: entry n of flags and
    // captions belongs to column n of fields. A column added to one has to be added to all three.
    QString fields, flags, captions, title;
};

// The one matching row, the user's choice among several, or NoMatch.
double findTarget(const Finder &f, const QString &Caption, double NoMatch, db::Transaction *Transaction)
{
    // Each filter becomes a condition such as LINECODE=:LINECODE, the column name doubling as the
    // parameter name, so the filter map can be bound unchanged.
    QStringList where;
    for (auto it = f.filters.cbegin(); it != f.filters.cend(); ++it)
        where << it.key() + QStringLiteral("=:") + it.key();
    // Taken before the optional conditions are appended. The pick list below is given f.filters
    // alone as its parameters, so a condition from f.optional in this text would have no value
    // there.
    const QString fixed = where.join(QStringLiteral(" and "));
    QVariantMap params = f.filters;
    // The optional filters narrow the direct test. A key that is also in f.filters would replace
    // the fixed value in params, so the two maps must not share a column.
    for (auto it = f.optional.cbegin(); it != f.optional.cend(); ++it) {
        where << it.key() + QStringLiteral("=:") + it.key();
        params.insert(it.key(), it.value());
    }
    // Two rows are enough to tell none, one and several apart, so nothing beyond the second is
    // read.
    const QVariantList rows =
        firstColumn(QStringLiteral("select first 2 SYSUNIQUEID from ") + f.table + QStringLiteral(" where ")
                        + where.join(QStringLiteral(" and ")),
                    params, Transaction, 2);
    if (rows.size() == 1)
        return idOf(rows.first());
    if (rows.isEmpty())
        return NoMatch;
    QString title = f.title;
    if (given(Caption))
        title += QStringLiteral(" for (") + Caption + QStringLiteral(")");
    QString chosen;
    // The list is wider than the test above: it shows the rows that meet the fixed filters, also
    // those that an optional line number, unit or header left out.
    common::LookupRecord(f.table, f.fields, f.flags, f.captions, QStringLiteral("SYSUNIQUEID"),
                         QStringLiteral("SYSUNIQUEID"), title, QString(), fixed, QString(), QString(), QString(),
                         QString(), -1, chosen, f.filters);
    // A cancelled list leaves chosen blank. It is thrown rather than returned, so a caller can't
    // take it for NoMatch and go on as if the order had no such line.
    if (chosen.trimmed().isEmpty())
        throw IssueTargetCancelled();
    return chosen.trimmed().toDouble();
}

QVariant lineNumberParam(const QString &LineNumber)
{
    return LineNumber.trimmed().toInt();
}

// Rows of the counting select (its text up to the condition), up to 2.
int countUpToTwo(const QString &Select, const QVariantMap &Filters, db::Transaction *Transaction)
{
    // The answer is 0, 1 or 2, where 2 means two or more; it must not be shown or used as a true
    // count. Filters must not be empty, as the where keyword is written regardless.
    QStringList where;
    for (auto it = Filters.cbegin(); it != Filters.cend(); ++it)
        where << it.key() + QStringLiteral("=:") + it.key();
    return int(firstColumn(Select + QStringLiteral(" where ")
                               + where.join(QStringLiteral(" and ")),
                           Filters, Transaction, 2)
                   .size());
}

// The source tables the direct-supply tests read.
QString sourceTable(const QString &SourceTable)
{
    // The table name ends up in the SQL text, where it can't be a parameter, so just these three
    // names get through. Case and outer blanks don't matter: " jobLineSource " comes back as
    // JOBLINESOURCE, and callers must use that result instead of what they were given.
    static const QStringList allowed = {QStringLiteral("JOBLINESOURCE"), QStringLiteral("JOBLINECONTENTSSOURCE"),
                                        QStringLiteral("ASSEMBLYLINESOURCE")};
    const QString t = SourceTable.trimmed().toUpper();
    if (!allowed.contains(t))
        throw db::UsageError(QStringLiteral("%1 is not a line source table").arg(SourceTable));
    return t;
}

// Reads one flag from the first row of a rules table. A table without rows and a null flag both
// read as 0, which is itself a meaningful setting for the purchasing rules tested below.
int ruleFlag(const QString &Table, const QString &Column, db::Transaction *Transaction)
{
    const QVariant v = firstValue(QStringLiteral("select first 1 ") + Column + QStringLiteral(" from ") + Table, {},
                                  Transaction);
    return v.isNull() ? 0 : v.toInt();
}

// LabourCode is in and out: it changes if the order has exactly one labour line, else the caller's
// value stays. Lines are counted, not different codes, so two lines with the same labour code also
// leave it untouched.
void onlyLabourCode(const QString &Lines, const QString &OrderNumber, QString &LabourCode,
                    db::Transaction *Transaction)
{
    const QVariantList codes = firstColumn(QStringLiteral("select first 2 LINECODE from ") + Lines
                                               + QStringLiteral(" where ORDERNUMBER=:ORDERNUMBER and "
                                                                "CODETYPE='Labour Code'"),
                                           {{QStringLiteral("ORDERNUMBER"), OrderNumber}}, Transaction, 2);
    if (codes.size() == 1)
        LabourCode = db::variantText(codes.first());
}

} // namespace

// The no-match answer here is kNoJobLineForIssue, while the other finders answer kNoIssueTarget,
// so a caller must compare with the right constant. As with all of them, IssueTargetCancelled may
// be thrown.
double SelectJobLineForIssue(const QString &OrderNumber, const QString &TaskName, const QString &LineCode,
                             const QString &CodeType, const QString &Caption, const QString &LineNumber,
                             db::Transaction *Transaction)
{
    Finder f{.table = QStringLiteral("JOBLINES"),
             .filters = {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("TASKNAME"), TaskName},
                         {QStringLiteral("CODETYPE"), CodeType}, {QStringLiteral("LINECODE"), LineCode}},
             .fields = QStringLiteral("SYSUNIQUEID,LINENUMBER,LINECODE,LINEDESCRIPTION,TASKNAME"),
             .flags = QStringLiteral("F,T,T,T,T,"),
             .captions = QStringLiteral("ID,Line Number,Code,Description,Task Name,"),
             .title = QStringLiteral("Select the Job Line to issue against")};
    // Goes into the optional filters, so if several lines still share the number, the list shows
    // the job's other lines of this code too.
    if (given(LineNumber))
        f.optional.insert(QStringLiteral("LINENUMBER"), lineNumberParam(LineNumber));
    return findTarget(f, Caption, kNoJobLineForIssue, Transaction);
}

namespace {

// The job's "Labour Code" lines of the task and code, offered under Title.
Finder labourLineFinder(const QString &OrderNumber, const QString &TaskName, const QString &LabourCode,
                        const QString &Title)
{
    // Shared by the two labour finders below, so that they match on the same columns and differ
    // just in title, line number type and caption.
    return Finder{.table = QStringLiteral("JOBLINES"),
                  .filters = {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("TASKNAME"), TaskName},
                              {QStringLiteral("CODETYPE"), QStringLiteral("Labour Code")},
                              {QStringLiteral("LINECODE"), LabourCode}},
                  .fields = QStringLiteral("SYSUNIQUEID,ORDERNUMBER,LINENUMBER,LINECODE,LINEDESCRIPTION"),
                  .flags = QStringLiteral("F,T,T,T,T,"),
                  .captions = QStringLiteral("ID,Order Number,Line Number,Code,Description,"),
                  .title = Title};
}

} // namespace

// The line number comes as text and a blank one means any line; FindJobLabourLine is the variant
// for a number held as an integer.
double SelectLabourLineForIssue(const QString &OrderNumber, const QString &TaskName, const QString &LabourCode,
                                const QString &Caption, const QString &LineNumber, db::Transaction *Transaction)
{
    Finder f = labourLineFinder(OrderNumber, TaskName, LabourCode,
                                QStringLiteral("Select the Labour Line to issue time against"));
    if (given(LineNumber))
        f.optional.insert(QStringLiteral("LINENUMBER"), lineNumberParam(LineNumber));
    return findTarget(f, Caption, kNoIssueTarget, Transaction);
}

// LineNumber 0 means no particular line. Hint stands in brackets in the title, also when it is
// empty.
double FindJobLabourLine(const QString &OrderNumber, const QString &TaskName, const QString &LabourCode,
                         int LineNumber, const QString &Hint, db::Transaction *Transaction)
{
    Finder f = labourLineFinder(OrderNumber, TaskName, LabourCode,
                                QStringLiteral("Select the Labour Line to issue time against (") + Hint
                                    + QStringLiteral(")"));
    if (LineNumber != 0)
        f.optional.insert(QStringLiteral("LINENUMBER"), LineNumber);
    // The caption is left empty because Hint is in the title already; a caption would add a second
    // bracket, " for (...)".
    return findTarget(f, QString(), kNoIssueTarget, Transaction);
}

// Sales lines are matched without a task, so the same code on two lines of the order brings up the
// list unless a line number decides.
double SelectSalesLineForPicking(const QString &OrderNumber, const QString &LineCode, const QString &CodeType,
                                 const QString &Caption, const QString &LineNumber, db::Transaction *Transaction)
{
    Finder f{.table = QStringLiteral("SALESLINES"),
             .filters = {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("CODETYPE"), CodeType},
                         {QStringLiteral("LINECODE"), LineCode}},
             .fields = QStringLiteral("SYSUNIQUEID,LINENUMBER,LINECODE,LINEDESCRIPTION"),
             .flags = QStringLiteral("F,T,T,T,"),
             .captions = QStringLiteral("ID,Line Number,Code,Description,"),
             .title = QStringLiteral("Select the Sales Line to pick for")};
    if (given(LineNumber))
        f.optional.insert(QStringLiteral("LINENUMBER"), lineNumberParam(LineNumber));
    return findTarget(f, Caption, kNoIssueTarget, Transaction);
}

// Works on the components required under a job line instead of on the job lines themselves, so the
// id returned belongs to JOBLINEREQUIREMENTS and must not be looked up in JOBLINES.
double SelectJobLineRequirementForIssue(const QString &OrderNumber, const QString &TaskName,
                                        const QString &ComponentCode, const QString &ComponentType,
                                        const QString &Caption, const QString &LineNumber, double HeaderSysUniqueID,
                                        db::Transaction *Transaction)
{
    Finder f{.table = QStringLiteral("JOBLINEREQUIREMENTS"),
             .filters = {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("TASKNAME"), TaskName},
                         {QStringLiteral("COMPONENTTYPE"), ComponentType},
                         {QStringLiteral("COMPONENTCODE"), ComponentCode}},
             .fields = QStringLiteral("SYSUNIQUEID,LINENUMBER,COMPONENTDESCRIPTION,PERLINEQTY,TOTALREQUIREDQTY,"
                                      "TOTALISSUEDQTY,ORDERNUMBER,TASKNAME"),
             .flags = QStringLiteral("F,T,T,T,T,T,T,T"),
             .captions = QStringLiteral("SYSID,Line No,Descritption,Qty Per,Qty Required,Qty Issued,Job No,Task,"),
             .title = QStringLiteral("Select the line you wish to issue to")};
    if (given(LineNumber))
        f.optional.insert(QStringLiteral("LINENUMBER"), lineNumberParam(LineNumber));
    // A header id of 0 means that the parent line isn't known, and the test then covers the whole
    // task. Given, it separates the same component under two parent lines, though not in the list,
    // which shows both.
    if (HeaderSysUniqueID != 0)
        f.optional.insert(QStringLiteral("HEADERSYSUNIQUEID"), qint64(HeaderSysUniqueID));
    return findTarget(f, Caption, kNoIssueTarget, Transaction);
}

// Matches on STEPNAME where the job finders use TASKNAME. Unit and line number can each narrow the
// test on their own or together.
double FindAssemblyLineToIssue(const QString &OrderNumber, const QString &StepName, const QString &LineCode,
                               const QString &CodeType, const QString &Caption, const QString &LineNumber,
                               const QString &LineUnit, db::Transaction *Transaction)
{
    Finder f{.table = QStringLiteral("ASSEMBLYLINES"),
             .filters = {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("STEPNAME"), StepName},
                         {QStringLiteral("CODETYPE"), CodeType}, {QStringLiteral("LINECODE"), LineCode}},
             .fields = QStringLiteral("SYSUNIQUEID,LINENUMBER,LINECODE,LINEDESCRIPTION,STEPNAME"),
             .flags = QStringLiteral("F,T,T,T,T,"),
             .captions = QStringLiteral("ID,Line Number,Code,Description,Step Name,"),
             .title = QStringLiteral("Select the Assembly Line to issue against")};
    // Bound without its outer blanks, unlike the code and step, which are compared as the caller
    // passed them.
    if (given(LineUnit))
        f.optional.insert(QStringLiteral("LINEUNIT"), LineUnit.trimmed());
    if (given(LineNumber))
        f.optional.insert(QStringLiteral("LINENUMBER"), lineNumberParam(LineNumber));
    return findTarget(f, Caption, kNoIssueTarget, Transaction);
}

bool JobLineMatchExists(const QString &OrderNumber, const QString &TaskName, const QString &LineCode,
                        const QString &CodeType, const QString &Caption, const QString &LineNumber,
                        db::Transaction *Transaction)
{
    Q_UNUSED(Caption);
    return !firstColumn(QStringLiteral("Select first 1 SYSUNIQUEID from JOBLINES where ORDERNUMBER=:ORDERNUMBER "
                                       "and TASKNAME=:TASKNAME and CODETYPE=:CODETYPE and LINECODE=:LINECODE "
                                       "and LINENUMBER=:LINENUMBER"),
                        {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("TASKNAME"), TaskName},
                         {QStringLiteral("CODETYPE"), CodeType}, {QStringLiteral("LINECODE"), LineCode},
                         {QStringLiteral("LINENUMBER"), lineNumberParam(LineNumber)}},
                        Transaction, 1)
                .isEmpty();
}

// With several task bill lines in the task the database picks which one comes first, as no order
// is asked for; 0 means there is none.
double GetTaskBillJobLineID(const QString &OrderNumber, const QString &TaskName, db::Transaction *Transaction)
{
    return idOf(firstValue(QStringLiteral("select first 1 SYSUNIQUEID from JOBLINES where ORDERNUMBER=:ORDERNUMBER "
                                          "and TASKNAME=:TASKNAME and CODETYPE='Task Bill Code'"),
                           {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("TASKNAME"), TaskName}},
                           Transaction));
}

// Takes a line of any code type, so the result stands for the task as a whole and not for a
// certain code. MakeJobTargetLine uses it as the parent of a new requirement.
double GetJobLineIDForTask(const QString &OrderNumber, const QString &TaskName, db::Transaction *Transaction)
{
    return idOf(firstValue(QStringLiteral("select first 1 SYSUNIQUEID from JOBLINES where ORDERNUMBER=:ORDERNUMBER "
                                          "and TASKNAME=:TASKNAME"),
                           {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("TASKNAME"), TaskName}},
                           Transaction));
}

// An id without a line, 0 included, reads as an empty type and gives false. AllocateLineToJobOrder
// uses the answer to choose between a requirement's own id and its parent's.
bool IsTaskBillOrKitsetJobLine(double JobLineID, db::Transaction *Transaction)
{
    const QString type = db::variantText(firstValue(
        QStringLiteral("select CODETYPE from JOBLINES where SYSUNIQUEID=:SYSUNIQUEID"),
        {{QStringLiteral("SYSUNIQUEID"), qint64(JobLineID)}}, Transaction));
    return type == QLatin1String("Task Bill Code") || type == QLatin1String("Kitset Code");
}

namespace {
// Common tail of the two selects below, so both look at the same set of requirements. The leading
// blank is needed because the text is joined directly to a column name.
const QString kRequirementOfComponent = QStringLiteral(
    " from JOBLINEREQUIREMENTS where ORDERNUMBER=:ORDERNUMBER and TASKNAME=:TASKNAME "
    "and COMPONENTTYPE=:COMPONENTTYPE and COMPONENTCODE=:COMPONENTCODE");
// The keys must stay equal to the parameter names in kRequirementOfComponent; countUpToTwo also
// uses them as column names.
QVariantMap componentParams(const QString &OrderNumber, const QString &TaskName, const QString &ComponentType,
                            const QString &ComponentCode)
{
    return {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("TASKNAME"), TaskName},
            {QStringLiteral("COMPONENTTYPE"), ComponentType}, {QStringLiteral("COMPONENTCODE"), ComponentCode}};
}
} // namespace

// Gives the id of the parent line the requirement hangs under, not its own; GetJobRequirementID
// gives that. 0 covers both no requirement and a requirement without a parent.
double GetJobRequirementHeaderID(const QString &OrderNumber, const QString &TaskName, const QString &ComponentType,
                                 const QString &ComponentCode, db::Transaction *Transaction)
{
    return idOf(firstValue(QStringLiteral("select first 1 HEADERSYSUNIQUEID") + kRequirementOfComponent,
                           componentParams(OrderNumber, TaskName, ComponentType, ComponentCode), Transaction));
}

double GetJobRequirementID(const QString &OrderNumber, const QString &TaskName, const QString &ComponentType,
                           const QString &ComponentCode, db::Transaction *Transaction)
{
    return idOf(firstValue(QStringLiteral("select first 1 SYSUNIQUEID") + kRequirementOfComponent,
                           componentParams(OrderNumber, TaskName, ComponentType, ComponentCode), Transaction));
}

// Meant to be asked before an id is fetched: the id lookups take one row without saying whether
// there were more, and this tells 0, 1 and several apart.
int CountTaskRequirementsForComponent(const QString &OrderNumber, const QString &TaskName,
                                      const QString &ComponentType, const QString &ComponentCode,
                                      db::Transaction *Transaction)
{
    return countUpToTwo(QStringLiteral("select FIRST 2 SYSUNIQUEID from JOBLINEREQUIREMENTS"),
                        componentParams(OrderNumber, TaskName, ComponentType, ComponentCode), Transaction);
}

// Here the parent line's id sets the scope, so neither order nor task is needed.
int CountRequirementsForComponent(const QString &ComponentType, const QString &ComponentCode,
                                  double HeaderSysUniqueID, db::Transaction *Transaction)
{
    return countUpToTwo(QStringLiteral("select FIRST 2 SYSUNIQUEID from JOBLINEREQUIREMENTS"),
                        {{QStringLiteral("COMPONENTTYPE"), ComponentType},
                         {QStringLiteral("COMPONENTCODE"), ComponentCode},
                         {QStringLiteral("HEADERSYSUNIQUEID"), qint64(HeaderSysUniqueID)}},
                        Transaction);
}

// The id that goes with CountRequirementsForComponent, under the same three conditions; if that
// count is 2, the row returned is one of several.
double GetJobRequirementIDByHeader(const QString &ComponentType, const QString &ComponentCode,
                                   double HeaderSysUniqueID, db::Transaction *Transaction)
{
    return idOf(firstValue(QStringLiteral("select first 1 SYSUNIQUEID from JOBLINEREQUIREMENTS where "
                                          "COMPONENTTYPE=:COMPONENTTYPE and COMPONENTCODE=:COMPONENTCODE and "
                                          "HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID"),
                           {{QStringLiteral("COMPONENTTYPE"), ComponentType},
                            {QStringLiteral("COMPONENTCODE"), ComponentCode},
                            {QStringLiteral("HEADERSYSUNIQUEID"), qint64(HeaderSysUniqueID)}},
                           Transaction));
}

// Takes any component under the parent. 0 is the mark for no parent and is answered without a
// query, so rows stored with a header of 0 can't match.
double GetRequirementIDByHeader(double HeaderSysUniqueID, db::Transaction *Transaction)
{
    if (HeaderSysUniqueID == 0)
        return 0;
    return idOf(firstValue(QStringLiteral("select first 1 SYSUNIQUEID from JOBLINEREQUIREMENTS where "
                                          "HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID"),
                           {{QStringLiteral("HEADERSYSUNIQUEID"), qint64(HeaderSysUniqueID)}}, Transaction));
}

// Counterpart of CountTaskRequirementsForComponent for assembly orders, with the same limit: 2
// means two or more.
int CountAssemblyLinesForCode(const QString &OrderNumber, const QString &StepName, const QString &CodeType,
                              const QString &LineCode, db::Transaction *Transaction)
{
    return countUpToTwo(QStringLiteral("select FIRST 2 SYSUNIQUEID from ASSEMBLYLINES"),
                        {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("STEPNAME"), StepName},
                         {QStringLiteral("CODETYPE"), CodeType}, {QStringLiteral("LINECODE"), LineCode}},
                        Transaction);
}

// Uses the conditions of CountAssemblyLinesForCode. It neither asks the user nor looks at unit or
// line number; FindAssemblyLineToIssue does so where the choice matters.
double GetAssemblyLineID(const QString &OrderNumber, const QString &StepName, const QString &CodeType,
                         const QString &LineCode, db::Transaction *Transaction)
{
    return idOf(firstValue(QStringLiteral("select first 1 SYSUNIQUEID from ASSEMBLYLINES where "
                                          "ORDERNUMBER=:ORDERNUMBER and STEPNAME=:STEPNAME and CODETYPE=:CODETYPE "
                                          "and LINECODE=:LINECODE"),
                           {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("STEPNAME"), StepName},
                            {QStringLiteral("CODETYPE"), CodeType}, {QStringLiteral("LINECODE"), LineCode}},
                           Transaction));
}

// Set LabourCode to a sensible default before the call, as it comes back unchanged when the job
// has no labour line or more than one.
void GetOnlyJobLabourCode(const QString &OrderNumber, QString &LabourCode, db::Transaction *Transaction)
{
    onlyLabourCode(QStringLiteral("JOBLINES"), OrderNumber, LabourCode, Transaction);
}

void GetOnlyAssemblyLabourCode(const QString &OrderNumber, QString &LabourCode, db::Transaction *Transaction)
{
    onlyLabourCode(QStringLiteral("ASSEMBLYLINES"), OrderNumber, LabourCode, Transaction);
}

// Joins how the line is sourced with the company's rules. Module is compared exactly, case
// included, whereas the table name is not; an unknown table throws before anything is read.
bool HasStockAllocatedSupply(const QString &SourceTable, const QString &Module, double LineID,
                             db::Transaction *Transaction)
{
    const QString table = sourceTable(SourceTable);
    // Read without a limit, since a line can have several sources and one of each kind matters.
    const QVariantList sources = firstColumn(QStringLiteral("select SOURCEDBY from ") + table
                                                 + QStringLiteral(" where HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID"),
                                             {{QStringLiteral("HEADERSYSUNIQUEID"), qint64(LineID)}}, Transaction);
    bool purchasing = false, assembly = false;
    for (const QVariant &s : sources) {
        purchasing |= db::variantText(s) == QLatin1String("Purchasing");
        assembly |= db::variantText(s) == QLatin1String("Assembly");
    }
    if (Module == QLatin1String("Jobs")) {
        // The rule is read only if there is a purchased source. If it is 0 the answer is settled;
        // otherwise an assembly source can still decide. A line with both kinds,
        // JOBALLOCATIONSTOSTOCK 1 and RECEIPTTOJOB 1, gets past this test and returns true from
        // the next.
        if (purchasing && ruleFlag(QStringLiteral("PURCHASERULES"), QStringLiteral("JOBALLOCATIONSTOSTOCK"), Transaction) == 0)
            return true;
        return assembly && ruleFlag(QStringLiteral("ASSEMBLYRULES"), QStringLiteral("RECEIPTTOJOB"), Transaction) == 1;
    }
    // For assembly orders an assembly source has no say. A missing PURCHASERULES row reads as 0
    // and so gives true for a purchased source.
    if (Module == QLatin1String("Assembly"))
        return purchasing
               && ruleFlag(QStringLiteral("PURCHASERULES"), QStringLiteral("ASSEMBLYALLOCATIONTOSTOCK"), Transaction) == 0;
    return false;
}

// Returns 0, 1 or 2, with 2 for two or more. The three text arguments are filled just for 1, so
// the caller must look at the count before using them.
int GetSingleDirectSupplySource(const QString &SourceTable, QString &Supplier, QString &PurchaseOrderNumber,
                                QString &SourcedBy, double LineID, db::Transaction *Transaction)
{
    const QString table = sourceTable(SourceTable);
    db::Query q(&core::companyDatabase(),
                QStringLiteral("Select FIRST 2 SYSUNIQUEID from ") + table
                    + QStringLiteral(" where HEADERSYSUNIQUEID=:HEADERSYSUNIQUEID and "
                                     "(SOURCEDBY='Purchasing' or SOURCEDBY='Assembly')"),
                readIn(Transaction));
    q.setParam(QStringLiteral("HEADERSYSUNIQUEID"), qint64(LineID));
    q.execute();
    int count = 0;
    qint64 only = 0;
    // Keeps the id of the first row while counting; it is of use only if the count ends at 1.
    while (q.next())
        if (++count == 1)
            only = q.value(0).toLongLong();
    q.close();
    if (count == 1) {
        // The details are read by id in a second step, once it is certain that there is a single
        // source and the first query is closed.
        const common::FirstRow source = common::ReadFirstRow(QStringLiteral("select SUPPLIER, PURCHASEORDERNUMBER, SOURCEDBY from ")
                                                 + table + QStringLiteral(" where SYSUNIQUEID=:SYSUNIQUEID"),
                                             {{QStringLiteral("SYSUNIQUEID"), only}}, readIn(Transaction));
        Supplier = db::variantText(source.value(QStringLiteral("SUPPLIER")));
        PurchaseOrderNumber = db::variantText(source.value(QStringLiteral("PURCHASEORDERNUMBER")));
        SourcedBy = db::variantText(source.value(QStringLiteral("SOURCEDBY")));
    }
    return count;
}

// A single line with status Updated is enough for true, even if the rest of the batch is still
// open.
bool TimesheetBatchHasUpdatedLines(int BatchNo, db::Transaction *Transaction)
{
    return !firstColumn(QStringLiteral("select first 1 TIMESHEETBATCHNO from TIMESHEETLINES where "
                                       "TIMESHEETBATCHNO=:BATCHNO and LINESTATUS='Updated'"),
                        {{QStringLiteral("BATCHNO"), BatchNo}}, Transaction, 1)
                .isEmpty();
}

// max() over no rows still yields one row, holding null. An empty batch therefore gives an invalid
// QDateTime, which callers should test with isValid().
QDateTime GetTimesheetBatchLastDate(int BatchNo, db::Transaction *Transaction)
{
    const QVariant v = firstValue(QStringLiteral("select max(DATEWORKED) from TIMESHEETLINES where "
                                                 "TIMESHEETBATCHNO=:BATCHNO"),
                                  {{QStringLiteral("BATCHNO"), BatchNo}}, Transaction);
    return v.isNull() ? QDateTime() : v.toDateTime();
}

// A note of blanks writes nothing and reports nothing. There is no transaction argument: the note
// is stored in a transaction of its own, so it isn't tied to work the caller may later roll back.
void AddHistoryNote(const QString &NoteType, const QString &LinkedTo, const QString &Reference,
                    const QString &Category, const QString &Notes, const QDateTime &NoteDate,
                    const QDateTime &NoteTime)
{
    if (Notes.trimmed().isEmpty())
        return;
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        // The day comes from NoteDate and the clock time from NoteTime, and the other half of each
        // is ignored. Passing the same moment for both is fine.
        db::execSql(database,
                    QStringLiteral("insert into NOTESHISTORYMASTER (HISTORYNOTETYPE, LINKEDTO, HISTORYNOTEDATE, "
                                   "HISTORYNOTETIME, HISTORYNOTEREFERENCE, HISTORYNOTECATEGORY, "
                                   "RECORDEDHISTORYNOTES) values (:TYPE, :LINKEDTO, :NOTEDATE, :NOTETIME, "
                                   ":REFERENCE, :CATEGORY, :NOTES)"),
                    {{QStringLiteral("TYPE"), NoteType}, {QStringLiteral("LINKEDTO"), LinkedTo},
                     {QStringLiteral("NOTEDATE"), NoteDate.date()}, {QStringLiteral("NOTETIME"), NoteTime.time()},
                     {QStringLiteral("REFERENCE"), Reference}, {QStringLiteral("CATEGORY"), Category},
                     {QStringLiteral("NOTES"), Notes}},
                    &t);
    });
}

// ------------------------------------------------------------ lines purchasing makes

namespace {

// Stores the Decimal itself in the QVariant, so prices and quantities don't pass through a double
// on their way to the insert.
QVariant madeDecimal(const db::Decimal &D)
{
    return QVariant::fromValue(D);
}

} // namespace

// Prepares the row without storing it; WritePendingTargetLine does that later. The task decides
// the table: a task linked to a job line gets a requirement under that line, any other task a
// priced job line of its own.
PendingTargetLine MakeJobTargetLine(const PurchasedCode &Line, const QString &OrderNumber, const QString &TaskName,
                                    qint64 CreationSourceId, const QString &CreationTag,
                                    const JobLinePricing &Pricing)
{
    PendingTargetLine p;
    // The id is fixed now, before the row exists, so the caller can refer to the line while it is
    // still pending; AllocateLineToJobOrder returns this very value.
    p.SysUniqueId = common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
    p.OrderNumber = OrderNumber;
    p.TaskName = TaskName;
    // Columns that both tables share. LINENUMBER is absent because WritePendingTargetLine adds it.
    p.Values = {{QStringLiteral("ORDERNUMBER"), OrderNumber},
                {QStringLiteral("SYSUNIQUEID"), p.SysUniqueId},
                {QStringLiteral("CREATIONSOURCEID"), CreationSourceId},
                {QStringLiteral("LINECREATION"), CreationTag}};
    const db::Decimal zero(0);
    // Requirements start with cost and quantities at zero and return before the tax and price work
    // below, which is for job lines alone.
    if (GetTaskJobLineLink(OrderNumber, TaskName)) {
        p.Table = QStringLiteral("JOBLINEREQUIREMENTS");
        p.Values.insert({{QStringLiteral("TASKNAME"), TaskName},
                         {QStringLiteral("COMPONENTTYPE"), Line.CodeType},
                         {QStringLiteral("COMPONENTCODE"), Line.LineCode},
                         {QStringLiteral("COMPONENTDESCRIPTION"), Line.LineDescription},
                         {QStringLiteral("COMPONENTUNIT"), Line.LineUnit},
                         {QStringLiteral("LINKEDCATALOGUENAME"), Line.LinkedCatalogueName},
                         {QStringLiteral("PERLINECOST"), madeDecimal(zero)},
                         {QStringLiteral("PERLINEQTY"), madeDecimal(zero)},
                         {QStringLiteral("TOTALREQUIREDQTY"), madeDecimal(zero)},
                         {QStringLiteral("TOTALISSUEDQTY"), madeDecimal(zero)},
                         {QStringLiteral("HEADERSYSUNIQUEID"), qint64(GetJobLineIDForTask(OrderNumber, TaskName))}});
        return p;
    }
    p.Table = QStringLiteral("JOBLINES");
    // The customer is needed twice, for the tax code and for the price, so it is read before
    // either.
    const QString customer = core::GetFieldValueByKey(QStringLiteral("JOBHEADER"), QStringLiteral("CUSTOMER"),
                                                      OrderNumber, QStringLiteral("ORDERNUMBER"));
    // Stays empty for a line without a linked catalogue. The tax lookup then gets an empty number,
    // and the catalogue price further down is skipped.
    QString catalogueNo;
    if (!Line.LinkedCatalogueName.trimmed().isEmpty())
        catalogueNo = core::GetFieldValueByKey(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUENO"),
                                               Line.LinkedCatalogueName, QStringLiteral("CATALOGUENAME"));
    QString taxCode;
    // Has to come before the price is worked out, because the tax code is an input to the tax
    // amounts and is also stored on the line.
    items::GetTaxCodeFromMatrix(customer, Line.LineCode, items::GetCodeTypeKind(Line.CodeType), items::CustomerParty,
                                catalogueNo, Pricing.TaxGroup.trimmed(), taxCode);
    items::PriceLine price;
    price.CodeType = Line.CodeType;
    // With a valid date and a null time, QDateTime takes midnight, so the price is asked for as of
    // the start of today.
    price.PriceDate = QDateTime(QDate::currentDate(), QTime());
    price.Customer = customer;
    price.Code = Line.LineCode;
    price.Unit = Line.LineUnit;
    // The line is created with an order quantity of zero, and pricing is given the same quantity
    // so that the stored amounts agree with it.
    price.Quantity = zero;
    price.TaxCode = taxCode;
    price.CatalogueName = Line.LinkedCatalogueName;
    // Brings in the price and rate levels of the job order itself. They must be in place before
    // PriceLineDetails runs.
    if (Pricing.JobLevels)
        price.OverridePriceLevels =
            items::GetJobOrderPriceLevels(price.OrderPriceLevel, price.OrderRateLevel, OrderNumber);
    // A catalogue line's own standard sell price goes in as the standard.
    if (Line.CodeType == QLatin1String("Catalogue Code") && !catalogueNo.isEmpty()) {
        const QVariant standard = db::selectValue(
            core::companyDatabase(),
            QStringLiteral("select first 1 STDSELLPRICE from CATALOGUELINES where CATALOGUENO = :NO and "
                           "CATALOGUECODE = :CODE"),
            {{QStringLiteral("NO"), catalogueNo}, {QStringLiteral("CODE"), Line.LineCode}},
            core::companyReadTransaction());
        // A catalogue line that isn't found or has a null price leaves StandardPrice as it was.
        // The value goes from text to Decimal, not through a double.
        if (!db::isNullValue(standard) && standard.isValid())
            price.StandardPrice = db::Decimal::parse(db::variantText(standard));
    }
    // Every input of price must be set by now; the customer price, discount, net price and tax
    // stored below are read from the same object after this call.
    items::PriceLineDetails(price);
    p.Values.insert({{QStringLiteral("LINESTATUS"), QStringLiteral("Open")},
                     {QStringLiteral("CODETYPE"), Line.CodeType},
                     {QStringLiteral("LINECODE"), Line.LineCode},
                     {QStringLiteral("LINEDESCRIPTION"), Line.LineDescription},
                     {QStringLiteral("LINEUNIT"), Line.LineUnit},
                     {QStringLiteral("LINKEDCATALOGUENAME"), Line.LinkedCatalogueName},
                     {QStringLiteral("ORDERQTY"), madeDecimal(zero)},
                     {QStringLiteral("TASKNAME"), TaskName},
                     {QStringLiteral("TASKSEQUENCE"), GetJobTaskSequence(OrderNumber, TaskName)},
                     {QStringLiteral("TAXCODE"), taxCode},
                     {QStringLiteral("STANDARDUNITPRICE"), madeDecimal(price.StandardPrice)},
                     {QStringLiteral("CUSTOMERUNITPRICE"), madeDecimal(price.CustomerPrice)},
                     {QStringLiteral("DISCOUNTPERCENT"), madeDecimal(price.DiscountPercent)},
                     {QStringLiteral("ORDERUNITPRICE"), madeDecimal(price.NetUnitPrice)},
                     {QStringLiteral("EXTENDEDNETTPRICE"), madeDecimal(price.ExtendedPrice)},
                     {QStringLiteral("DISCOUNTAMOUNT"), madeDecimal(price.DiscountAmount)},
                     {QStringLiteral("ORDERUNITTAX"), madeDecimal(price.UnitTax)},
                     {QStringLiteral("EXTENDEDTAX"), madeDecimal(price.ExtendedTax)},
                     {QStringLiteral("EXTENDEDTOTALPRICE"), madeDecimal(price.ExtendedTotal)}});
    return p;
}

// Needs a real transaction: it is dereferenced for its database, and there is no fall-back to the
// read transaction as in the lookups. Committing is left to the caller, so the line and the work
// it belongs to stand or fall together.
void WritePendingTargetLine(const PendingTargetLine &Line, db::Transaction *Transaction)
{
    // The table name is put into the insert text, so any other name is refused before a line
    // number is drawn.
    static const QStringList tables{QStringLiteral("JOBLINES"), QStringLiteral("JOBLINEREQUIREMENTS"),
                                    QStringLiteral("ASSEMBLYLINES")};
    if (!tables.contains(Line.Table))
        throw db::UsageError(QStringLiteral("no pending line of table %1").arg(Line.Table));
    // Works on a copy, because Line is const: the number is not handed back, and a caller that
    // needs it has to read the stored row.
    QVariantMap values = Line.Values;
    // Numbered in the unit that writes it, so that a line another
    // workstation stored meanwhile keeps the number it took.
    if (Line.Table == QLatin1String("JOBLINES"))
        values.insert(QStringLiteral("LINENUMBER"), GetNextJobTaskLineNumber(Line.OrderNumber, Line.TaskName, Transaction));
    else if (Line.Table == QLatin1String("ASSEMBLYLINES"))
        values.insert(QStringLiteral("LINENUMBER"), GetNextAssemblyLineNumber(Line.OrderNumber, Transaction));
    else
        values.insert(QStringLiteral("LINENUMBER"), GetNextJobRequirementLineNumber(Line.OrderNumber, Transaction));
    // The column names are this file's own; the values are parameters.
    QStringList columns;
    // Columns, marks and bound values are filled in one pass so that position n means the same in
    // all three. The map runs in key order: a job line starts with CODETYPE as :P0 and
    // CREATIONSOURCEID as :P1.
    QStringList params;
    QVariantMap bound;
    int i = 0;
    for (auto it = values.cbegin(); it != values.cend(); ++it, ++i) {
        columns << it.key();
        params << QStringLiteral(":P%1").arg(i);
        bound.insert(QStringLiteral("P%1").arg(i), it.value());
    }
    // Runs on the database the transaction belongs to, so the two can't differ.
    db::execSql(*Transaction->database(),
                QStringLiteral("insert into %1 (%2) values (%3)")
                    .arg(Line.Table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
                bound, Transaction);
}

// Gives the id a purchased line is tied to. It may be a new line's id, whatever Chooser returns, a
// requirement's id or a job line's id, so the result alone doesn't tell which table it is from.
double AllocateLineToJobOrder(const QString &OrderNumber, const QString &TaskName, const QString &Code,
                              double CreationSourceId, const QString &LinkedCatalogue, const QString &Description,
                              const QString &Unit, const QString &CodeType, db::Transaction *Transaction,
                              const JobRequirementChooser &Chooser)
{
    const int count = CountTaskRequirementsForComponent(OrderNumber, TaskName, CodeType, Code, Transaction);
    // Mind the double negative: a free-form descriptor gets a new line each time, even if the task
    // has a requirement with that code. Other codes get one only when the task has no such
    // requirement.
    if (count == 0 || !items::IsNotFreeFormDescriptor(Code, CodeType)) {
        // Made and written directly after each other under the caller's transaction, which must
        // not be null on this path.
        const PendingTargetLine made =
            MakeJobTargetLine({CodeType, Code, Description, Unit, LinkedCatalogue}, OrderNumber, TaskName,
                              qint64(CreationSourceId), QStringLiteral("From Invoice"), JobLinePricing{});
        WritePendingTargetLine(made, Transaction);
        return double(made.SysUniqueId);
    }
    // Chooser is optional. It is asked when there are two or more requirements, and its answer is
    // returned unchecked.
    if (count >= 2 && Chooser)
        return Chooser(Code, OrderNumber, CodeType);
    // One requirement, or the first of several: nobody is asked while the
    // lines move together.
    const double jobLine = GetJobRequirementHeaderID(OrderNumber, TaskName, CodeType, Code, Transaction);
    if (IsTaskBillOrKitsetJobLine(jobLine, Transaction))
        return GetJobRequirementID(OrderNumber, TaskName, CodeType, Code, Transaction);
    return jobLine;
}

} // namespace documents
