/*
 * Turns a header and either a template or a single task into stored job rows, and adds template
 * tasks to a job that exists. Both routes share one expansion that prices each template line and
 * hands finished rows to a sink: a new job gathers them in a document and saves it later, an
 * existing job inserts them at once. The header checks belong to the callers of the writing step,
 * which does not repeat them. With a template, the job's recalculation is blocked before its rows
 * go in and released just before the commit. When an automatic number proves taken at the insert,
 * the whole job is built again under another number.
 */
#include "jobs/jobcreation.h"

#include "common/existencetests.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "crm/partyreads.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "documents/creditstatus.h"
#include "documents/document.h"
#include "documents/documentscreen.h"
#include "documents/jobtasks.h"
#include "documents/jobvalues.h"
#include "documents/numbering.h"
#include "items/pricing/taxcodes.h"
#include "jobs/joblinepricing.h"
#include "jobs/jobservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "reporting/documentfoldersync.h"

#include <QScopeGuard>

#include <functional>

namespace jobs {

namespace {

// Blanks are trimmed here, so a header value of spaces alone counts as not given in the checks and
// in the number test.
QString headerText(const NewJobOrder &Job, const char *Column)
{
    return db::variantText(Job.Header.value(QLatin1String(Column))).trimmed();
}

// Lines hang on the header by ORDERNUMBER, not by its generated key, so the number has to be
// settled before any row is built and a change of number means building the rows again.
documents::DocumentDecl jobCreationDocument()
{
    documents::DocumentDecl d;
    d.record.headerTable = QStringLiteral("JOBHEADER");
    const auto byNumber = [](const char *Name, const char *Table, const char *OrderBy) {
        common::LineSetDecl s;
        s.name = QLatin1String(Name);
        s.table = QLatin1String(Table);
        s.linkField = QStringLiteral("ORDERNUMBER");
        s.headerField = QStringLiteral("ORDERNUMBER");
        s.orderBy = QLatin1String(OrderBy);
        // The table's trigger gives each new row its key as it is inserted
        // (read back by the insert): a template of hundreds of lines draws
        // no key of its own per line.
        s.keyGenerator.clear();
        return s;
    };
    // These names are also what the template copy passes to its sink, so renaming a set means
    // changing copyTemplateTasks, WriteNewJobOrder and tableOfSet along with it.
    d.record.lineSets = {byNumber("Tasks", "JOBTASKS", "TASKSEQUENCE"),
                         byNumber("Resources", "JOBTASKRESOURCES", "SYSUNIQUEID"),
                         byNumber("Lines", "JOBLINES", "LINENUMBER")};
    return d;
}

// The values a dataset field takes: those of columns it does not have are
// left out (a dialog's own fields).
QVariantMap storedColumns(db::DataSet &Set, const QVariantMap &Values)
{
    // Nulls are dropped as well as unknown columns, so a value the caller left null does not
    // overwrite what newRecord put in the header.
    QVariantMap kept;
    for (auto it = Values.begin(); it != Values.end(); ++it)
        if (Set.findField(it.key()) && !it.value().isNull())
            kept.insert(it.key(), it.value());
    return kept;
}

// Fields are taken by name without testing that they exist, so the map should have been through
// storedColumns first. The key is passed over because the new record already has its own, and the
// job's resources refer to that one.
void fillHeader(db::DataSet &Header, const QVariantMap &Values)
{
    for (auto it = Values.begin(); it != Values.end(); ++it)
        if (it.key() != QLatin1String("SYSUNIQUEID"))
            Header.fieldByName(it.key()).setValue(it.value());
}

// The job lines' prices of one code for the customer on the order date,
// with the tax code of the matrix.
struct PricedCode {
    QString TaxCode;
    JobLinePrice Price;
};

// Works in two steps: the tax matrix gives the tax code, then the calculation receives it with the
// code, unit and quantity and leaves its results in the same price object. CatalogueNo matters for
// catalogue codes; the other callers leave it empty.
PricedCode priceJobCode(const QString &CodeType, const QString &Code, const QString &Unit, const QVariant &Quantity,
                        const JobPricingContext &Context, const QString &CatalogueNo = QString())
{
    PricedCode made;
    items::GetTaxCodeFromMatrix(Context.Customer, Code, items::GetCodeTypeKind(CodeType), items::CustomerParty,
                                CatalogueNo, QString(), made.TaxCode);
    JobLinePrice &price = made.Price;
    price.CodeType = CodeType;
    price.Code = Code;
    price.Unit = Unit;
    price.TaxCode = made.TaxCode;
    price.Quantity = documents::decimalValue(Quantity);
    // The price is worked out as for a line being added, since the lines priced here are not
    // stored yet.
    price.Inserting = true;
    CalculateJobLinePrice(price, Context, JobPriceEntered, true);
    return made;
}

// The customer price goes into two columns, so CUSTOMERUNITPRICE and CALCULATEDUNITPRICE start out
// equal on a new line, while ORDERUNITPRICE takes the unit price the calculation arrived at. The
// caller adds the columns that say which line it is.
QVariantMap linePriceColumns(const JobLinePrice &Price)
{
    const auto money = [](const db::Decimal &v) { return QVariant::fromValue(v); };
    return {{QStringLiteral("STANDARDUNITPRICE"), money(Price.StandardPrice)},
            {QStringLiteral("CUSTOMERUNITPRICE"), money(Price.CustomerPrice)},
            {QStringLiteral("CALCULATEDUNITPRICE"), money(Price.CustomerPrice)},
            {QStringLiteral("DISCOUNTPERCENT"), money(Price.DiscountPercent)},
            {QStringLiteral("ORDERUNITPRICE"), money(Price.UnitPrice)},
            {QStringLiteral("EXTENDEDNETTPRICE"), money(Price.ExtendedNett)},
            {QStringLiteral("DISCOUNTAMOUNT"), money(Price.DiscountAmount)},
            {QStringLiteral("ORDERUNITTAX"), money(Price.UnitTax)},
            {QStringLiteral("EXTENDEDTAX"), money(Price.ExtendedTax)},
            {QStringLiteral("EXTENDEDTOTALPRICE"), money(Price.ExtendedTotal)}};
}

// The template tasks a job takes, in the order they are written.
QVector<QVariantMap> templateTasksTaken(const NewJobOrder &Job, QList<double> &Multipliers)
{
    // Multipliers is filled in step with the result: entry i belongs to task i, and
    // addTemplateRows reads the two lists by the same index. Whatever adds or skips a task has to
    // do the same to its multiplier.
    db::Transaction &read = *core::companyReadTransaction();
    if (!Job.TemplateByTask) {
        const QVector<QVariantMap> all =
            common::ReadRows(read, QStringLiteral("select * from TEMPLATETASKS where TEMPLATECODE=:TEMPLATECODE "
                                                     "order by TASKSEQUENCE, TASKNAME"),
                                {{QStringLiteral("TEMPLATECODE"), Job.TemplateCode.trimmed()}});
        // A template taken whole has no factors of its own, so each task counts once.
        for (qsizetype i = 0; i < all.size(); ++i)
            Multipliers.append(1);
        return all;
    }
    QVector<QVariantMap> taken;
    for (const NewJobTemplateTask &t : Job.TemplateTasks) {
        const QVector<QVariantMap> row = common::ReadRows(
            read, QStringLiteral("select * from TEMPLATETASKS where SYSUNIQUEID=:SYSUNIQUEID"),
            {{QStringLiteral("SYSUNIQUEID"), t.Id}});
        // A picked task that is no longer in TEMPLATETASKS is passed over together with its
        // multiplier. Picks with the factors 2, 3 and 4 whose second row is gone give two tasks,
        // with 2 and 4.
        if (row.isEmpty())
            continue;
        taken.append(row.first());
        Multipliers.append(t.Multiplier);
    }
    return taken;
}

// One template task as the job takes it: its TEMPLATETASKS row, the factor
// of its quantities and duration, the name it has on the job and whether
// its lines join the job's task of that name instead of a new task.
struct TemplateTaskCopy {
    QVariantMap Task;
    double Multiplier = 1;
    // Cut to 50 characters when written; tasks are matched by it without regard to case or
    // trailing blanks.
    QString JobTaskName;
    bool JoinExisting = false;
};

// How the tasks are copied. A new job keeps the template's line numbers
// and prices its task bills without price levels; a job that exists
// numbers each task's lines after its highest and prices at its levels.
struct TemplateCopyRules {
    QString OrderNumber;
    QString TemplateCode;
    // Prices the template's lines, including lines that are themselves task bill codes.
    // BillPricing below serves only the bill code held on the task row.
    JobPricingContext Pricing;
    JobPricingContext BillPricing;
    // Added to the TASKSEQUENCE of each new task. At 0 the template's sequences are kept, and a
    // task without a sequence stays without one whatever the offset.
    int SequenceOffset = 0;
    // The tasks name this asset (one asset of several of a service job).
    QString Asset;
    // A task-bill line's quantity is per bill: times the task's bill
    // quantity as well as its multiplier.
    bool BillLinesPerBill = false;
    // When set, a new task's lines are numbered 10, 20, 30 and so on; otherwise they keep the
    // template's LINENUMBER.
    bool NumberLinesInTask = false;
    // Made from the schedule: every task takes the booked span and these
    // resources (on HeaderId) in place of the template's.
    bool BookIn = false;
    // Only its start, finish, estimated duration and duration scale are used; the rest of each
    // task still comes from the template.
    QVariantMap BookedTask;
    QList<NewJobResource> BookedResources;
    qint64 HeaderId = 0;
    // Called for each new task, before its row, with the template task.
    std::function<void(const QVariantMap &)> OnNewTask;
    // The wait form counts each task's template lines as they are made.
    bool ShowLineProgress = false;
};

// Receives the rows of one set ("Tasks", "Lines", "Resources") as they are
// made, in the order they are to be written.
using TemplateRowSink = std::function<void(const QString &Set, const QVariantMap &Row)>;

// Table and Key become part of the statement text, so they must be names fixed in the code; only
// Code is passed as a parameter. The match ignores case, which the cache in copyTemplateTasks
// relies on for its keys.
QVariant readGroupOf(const char *Table, const char *Key, const QString &Code)
{
    return common::ReadFirstRow(QStringLiteral("select first 1 ANALYSISGROUP from %1 where upper(%2) = upper(:C)")
                                    .arg(QLatin1String(Table), QLatin1String(Key)),
                                {{QStringLiteral("C"), Code}})
        .value(QStringLiteral("ANALYSISGROUP"));
}

// The copy of template tasks, their lines and resources into a job, shared
// by a new job and the batch entry into an existing one.
void copyTemplateTasks(const TemplateCopyRules &Rules, const QList<TemplateTaskCopy> &Tasks,
                       const TemplateRowSink &Sink)
{
    // The template is read on the read transaction while a sink may be inserting in a write unit
    // of its own. Sequences and line numbers given out during the copy are kept in the maps below
    // instead of being read back from the job.
    db::Transaction &read = *core::companyReadTransaction();
    const QString templateCode = Rules.TemplateCode.trimmed();
    const QString &number = Rules.OrderNumber;
    // The template's lines and resources read once, by task, in their order;
    // a task's name matches as the database compares it, trailing blanks
    // aside.
    const auto taskKey = [](QString Name) {
        while (Name.endsWith(QLatin1Char(' ')))
            Name.chop(1);
        return Name;
    };
    // One query fetches the rows of the whole template and they are sorted into lists by task
    // name, so the number of queries does not grow with the number of tasks. Rows are appended as
    // they arrive, which keeps the order by of the query within each list.
    const auto byTask = [&](const QString &Sql) {
        QHash<QString, QVector<QVariantMap>> rows;
        for (const QVariantMap &r : common::ReadRows(read, Sql, {{QStringLiteral("TEMPLATECODE"), templateCode}}))
            rows[taskKey(db::variantText(r.value(QStringLiteral("TASKNAME"))))].append(r);
        return rows;
    };
    const QHash<QString, QVector<QVariantMap>> templateLines = byTask(
        QStringLiteral("select * from TEMPLATELINES where TEMPLATECODE=:TEMPLATECODE order by TASKNAME, LINENUMBER"));
    const QHash<QString, QVector<QVariantMap>> templateResources = byTask(QStringLiteral(
        "select * from TEMPLATERESOURCES where TEMPLATECODE=:TEMPLATECODE order by TASKNAME, SYSUNIQUEID"));
    // Per job task name (as the task key compares): its sequence and the
    // number its next line takes, as the copy leaves them.
    QHash<QString, QVariant> sequences;
    QHash<QString, int> nextLines;
    // A template repeats its codes: each code's analysis group is read once.
    QHash<QString, QVariant> groups;
    const auto groupOf = [&groups](const char *Table, const char *Key, const QString &Code) {
        // Case is folded to agree with the upper() comparison in readGroupOf. The table is part of
        // the key because an item and a descriptor may share a code and still have different
        // groups.
        const QString at = QLatin1String(Table) + QLatin1Char('|') + Code.toUpper();
        auto found = groups.constFind(at);
        // A null group is remembered like any other, so a code without one is not looked up again
        // for each line that uses it.
        if (found == groups.cend())
            found = groups.insert(at, readGroupOf(Table, Key, Code));
        return *found;
    };
    // Taken once, so the tasks of one copy share the same created and modified time.
    const QDateTime now = QDateTime::currentDateTime();
    for (const TemplateTaskCopy &copy : Tasks) {
        const QVariantMap &t = copy.Task;
        const double m = copy.Multiplier;
        const auto text = [&t](const char *c) { return db::variantText(t.value(QLatin1String(c))); };
        // This name finds the template's lines and resources, while the rows are written under
        // JobTaskName. The two differ when an asset prefix is added or a pick carries another
        // name.
        const QString templateTaskName = text("TASKNAME");
        // JOBTASKS.TASKNAME holds 50 characters.
        const QString taskName = copy.JobTaskName.left(50);
        // Picks named "Fit out " and "FIT OUT" end up with the same key, and so share one sequence
        // and one run of line numbers.
        const QString nameKey = taskKey(taskName).toUpper();
        const QString billCode = text("TASKBILLCODE");
        // A null bill quantity counts as 1, so with a multiplier of 3 the job's task bills 3.
        const double billQty = t.value(QStringLiteral("TASKBILLQTY")).isNull() ? 1 : t.value(QStringLiteral("TASKBILLQTY")).toDouble();
        // A joining task looks in the map first, which lets it join a task made earlier in this
        // same copy; only a name not met yet is looked up in the job. A task that does not join
        // sets its own entry each time, even when the name is already there.
        if (!copy.JoinExisting || !sequences.contains(nameKey)) {
            // For a new task the offset is added to the template's sequence: with an offset of
            // 2000, a task at 20 goes to 2020. A null sequence is passed on as null rather than
            // turned into the offset itself.
            if (copy.JoinExisting)
                sequences.insert(nameKey, documents::GetJobTaskSequence(number, taskName));
            else
                sequences.insert(nameKey, Rules.SequenceOffset == 0 || t.value(QStringLiteral("TASKSEQUENCE")).isNull()
                                              ? t.value(QStringLiteral("TASKSEQUENCE"))
                                              : QVariant(t.value(QStringLiteral("TASKSEQUENCE")).toInt()
                                                         + Rules.SequenceOffset));
        }
        const QVariant sequence = sequences.value(nameKey);
        // A task that joins writes no task row, so the template's bill code, instructions and
        // duration are not taken over and OnNewTask is not called. Its lines are still added, and
        // so are its resources when nothing is booked.
        if (!copy.JoinExisting) {
            if (Rules.OnNewTask)
                Rules.OnNewTask(t);
            // The bill quantity is written multiplied: 2 on the template with a multiplier of 1.5
            // gives 3 on the job.
            QVariantMap task{{QStringLiteral("ORDERNUMBER"), number},
                             {QStringLiteral("TASKSEQUENCE"), sequence},
                             {QStringLiteral("TASKNAME"), taskName},
                             {QStringLiteral("TASKDESCRIPTION"), t.value(QStringLiteral("TASKDESCRIPTION"))},
                             {QStringLiteral("DEPARTMENTCODE"), t.value(QStringLiteral("DEPARTMENTCODE"))},
                             {QStringLiteral("TASKTOJOBLINES"), t.value(QStringLiteral("TASKTOJOBLINES"))},
                             {QStringLiteral("TASKBILLCODE"), billCode},
                             {QStringLiteral("TASKBILLDESCRIPTION"), t.value(QStringLiteral("TASKBILLDESCRIPTION"))},
                             {QStringLiteral("TASKBILLUNIT"), t.value(QStringLiteral("TASKBILLUNIT"))},
                             {QStringLiteral("TASKBILLQTY"), billQty * m},
                             {QStringLiteral("TASKINSTRUCTIONS"), t.value(QStringLiteral("TASKINSTRUCTIONS"))},
                             {QStringLiteral("NOSCHEDULING"), t.value(QStringLiteral("NOSCHEDULING"))},
                             {QStringLiteral("BOOKINGSTATUS"), Rules.BookIn ? QStringLiteral("Booked In")
                                                                            : QStringLiteral("Not Booked In")},
                             {QStringLiteral("SYSDATECREATED"), now},
                             {QStringLiteral("SYSDATEMODIFIED"), now}};
            // The scheduling columns of templates that have them.
            for (const char *c : {"STEPOVERLAP", "OVERLAPMINUTES", "BUFFERMINUTES"})
                if (!t.value(QLatin1String(c)).isNull())
                    task.insert(QLatin1String(c), t.value(QLatin1String(c)));
            if (!Rules.Asset.isEmpty())
                task.insert(QStringLiteral("ASSETNAME"), Rules.Asset);
            // Without a bill code the tax code, unit price and analysis group columns are left out
            // of the row altogether, not written as blank or zero.
            if (!billCode.trimmed().isEmpty()) {
                // Priced on the multiplied quantity, the same figure that goes into TASKBILLQTY,
                // and in the BillPricing context, which for a new job carries no price or rate
                // level.
                const PricedCode bill = priceJobCode(QStringLiteral("Task Bill Code"), billCode, text("TASKBILLUNIT"),
                                                     billQty * m, Rules.BillPricing);
                task.insert(QStringLiteral("TASKBILLTAXCODE"), bill.TaxCode);
                task.insert(QStringLiteral("TASKBILLUNITPRICE"), QVariant::fromValue(bill.Price.UnitPrice));
                task.insert(QStringLiteral("TASKBILLANALYSISGROUP"), groupOf("DESCRIPTORMASTER", "DESCRIPTORCODE", billCode));
            }
            if (Rules.BookIn) {
                // From the schedule every task takes the selection's span.
                for (const char *c : {"TASKSTART", "TASKFINISH", "TASKESTIMATEDDURATION", "DURATIONSCALE"})
                    task.insert(QLatin1String(c), Rules.BookedTask.value(QLatin1String(c)));
            } else {
                // A null duration stays null instead of becoming 0. Any other grows with the
                // multiplier while its scale is kept, so 45 taken twice becomes 90 in the same
                // scale.
                const QVariant duration = t.value(QStringLiteral("TASKESTIMATEDDURATION"));
                task.insert(QStringLiteral("TASKESTIMATEDDURATION"),
                            duration.isNull() ? duration : QVariant(duration.toDouble() * m));
                task.insert(QStringLiteral("DURATIONSCALE"), t.value(QStringLiteral("DURATIONSCALE")));
            }
            // The task is handed over before its lines and resources. A sink that inserts at once
            // therefore stores the task ahead of the rows that name it.
            Sink(QStringLiteral("Tasks"), task);
        }

        // The starting number is fixed once per task name and then carried on. If one pick has
        // joined a task and its last line took 50, a second pick joining the same task begins at
        // 60 instead of asking the job again, and the two do not collide.
        if (Rules.NumberLinesInTask && !nextLines.contains(nameKey))
            nextLines.insert(nameKey, copy.JoinExisting ? documents::GetNextJobTaskLineNumber(number, taskName) : 10);
        // A task without template lines gives an empty list here: it still has its task row and
        // its resources.
        const QVector<QVariantMap> taskLines = templateLines.value(taskKey(templateTaskName));
        int linesRead = 0;
        // Called for each template line, whether it is written or left out, so that the count
        // reaches the total the form was opened with.
        const auto advance = [&] {
            if (Rules.ShowLineProgress)
                core::UpdateProgress(++linesRead);
        };
        if (Rules.ShowLineProgress) {
            core::ShowProgress(QStringLiteral("Creating Lines for Task ") + templateTaskName, int(taskLines.size()),
                               false);
            core::UpdateProgress(0);
        }
        for (const QVariantMap &l : taskLines) {
            const QString codeType = db::variantText(l.value(QStringLiteral("CODETYPE")));
            const QString code = db::variantText(l.value(QStringLiteral("LINECODE")));
            // A null template quantity counts as 1, not 0.
            const double templateQty = l.value(QStringLiteral("TEMPLATEQTY")).isNull() ? 1 : l.value(QStringLiteral("TEMPLATEQTY")).toDouble();
            // With a template quantity of 2, a bill quantity of 3 and a multiplier of 4, a task
            // bill line comes to 24 when lines are per bill. Any other line of the same task comes
            // to 8, as does the task bill line when they are not.
            const double qty = Rules.BillLinesPerBill && codeType == QLatin1String("Task Bill Code")
                                   ? templateQty * billQty * m
                                   : templateQty * m;
            const QString catalogue = db::variantText(l.value(QStringLiteral("LINKEDCATALOGUENAME")));
            // Stays empty for codes that do not come from a catalogue, which is also the default
            // of priceJobCode.
            QString catalogueNo;
            // The template line holds the catalogue's name, but the catalogue's lines are kept by
            // number, so the number is looked up first. It then serves the test that the code
            // still exists and, further down, the tax code.
            if (codeType == QLatin1String("Catalogue Code")) {
                catalogueNo = db::variantText(common::ReadFirstRow(
                    QStringLiteral("select first 1 CATALOGUENO from CATALOGUEMASTER where upper(CATALOGUENAME) = upper(:C)"),
                    {{QStringLiteral("C"), catalogue}}).value(QStringLiteral("CATALOGUENO")));
                // A catalogue line whose code its catalogue no longer has is
                // left out; the task's other lines are still taken.
                if (!common::ReadFirstRow(QStringLiteral("select first 1 1 from CATALOGUELINES where CATALOGUENO = :N "
                                                         "and CATALOGUECODE = :C"),
                                          {{QStringLiteral("N"), catalogueNo.toInt()}, {QStringLiteral("C"), code}})
                         .Found) {
                    advance();
                    // Leaving before a line number is drawn means the omitted line opens no gap:
                    // with numbering by task, the lines before and after it get 20 and 30.
                    continue;
                }
            }
            // Uses the final quantity, so the extended amounts belong to the ORDERQTY written
            // below.
            const PricedCode priced = priceJobCode(codeType, code, db::variantText(l.value(QStringLiteral("LINEUNIT"))),
                                                   qty, Rules.Pricing, catalogueNo);
            QVariant lineNumber = l.value(QStringLiteral("LINENUMBER"));
            // The template's own number would clash with lines a joined task already has, so the
            // running number of the job's task takes its place and moves on by 10.
            if (Rules.NumberLinesInTask) {
                lineNumber = nextLines.value(nameKey);
                nextLines[nameKey] += 10;
            }
            // Only item and descriptor codes have their group looked up. For other code types, or
            // a code without a group, the variant stays null and ANALYSISCODE is left out of the
            // row, so rows of the same set can differ in their columns.
            QVariant analysis;
            if (codeType == QLatin1String("Item Code"))
                analysis = groupOf("ITEMMASTER", "ITEMCODE", code);
            else if (codeType == QLatin1String("Descriptor Code"))
                analysis = groupOf("DESCRIPTORMASTER", "DESCRIPTORCODE", code);
            // The price columns are put in first and the descriptive ones merged into them. The
            // two groups have no column in common; one added to both would take its value from the
            // second.
            QVariantMap line = linePriceColumns(priced.Price);
            line.insert({{QStringLiteral("ORDERNUMBER"), number},
                         {QStringLiteral("LINESTATUS"), QStringLiteral("Open")},
                         {QStringLiteral("LINENUMBER"), lineNumber},
                         {QStringLiteral("CODETYPE"), codeType},
                         {QStringLiteral("LINECODE"), l.value(QStringLiteral("LINECODE"))},
                         {QStringLiteral("LINEDESCRIPTION"), l.value(QStringLiteral("LINEDESCRIPTION"))},
                         {QStringLiteral("LINEUNIT"), l.value(QStringLiteral("LINEUNIT"))},
                         {QStringLiteral("ORDERQTY"), qty},
                         {QStringLiteral("LINENOTES"), l.value(QStringLiteral("LINENOTES"))},
                         {QStringLiteral("TASKNAME"), taskName},
                         {QStringLiteral("TASKSEQUENCE"), sequence},
                         {QStringLiteral("TAXCODE"), priced.TaxCode},
                         {QStringLiteral("LINKEDCATALOGUENAME"), catalogue}});
            if (!analysis.isNull())
                line.insert(QStringLiteral("ANALYSISCODE"), analysis);
            Sink(QStringLiteral("Lines"), line);
            advance();
        }

        const auto resource = [&](const QString &Type, const QString &Name, qint64 Key) {
            Sink(QStringLiteral("Resources"), {{QStringLiteral("ORDERNUMBER"), number},
                                               {QStringLiteral("TASKNAME"), taskName},
                                               {QStringLiteral("RESOURCETYPE"), Type},
                                               {QStringLiteral("RESOURCENAME"), Name},
                                               {QStringLiteral("HEADERSYSUNIQUEID"), Key}});
        };
        // With a booking the template's resources are not used at all. Each new task gets the
        // booked ones, and a task that joins gets none.
        if (Rules.BookIn) {
            if (!copy.JoinExisting)
                for (const NewJobResource &r : Rules.BookedResources)
                    resource(r.Type, r.Name, Rules.HeaderId);
            continue;
        }
        for (const QVariantMap &r : templateResources.value(taskKey(templateTaskName)))
            resource(db::variantText(r.value(QStringLiteral("RESOURCETYPE"))),
                     db::variantText(r.value(QStringLiteral("RESOURCENAME"))),
                     db::variantInt64(t.value(QStringLiteral("SYSUNIQUEID"))));
    }
}

// The template's tasks, lines and resources added to the job being made.
// For one asset of several (Part), its tasks name the asset, their names
// are led by NamePrefix and their sequences moved by SequenceOffset so
// that the same template taken twice keeps each task apart.
struct TemplatePart {
    QString Asset;
    QString NamePrefix;
    int SequenceOffset = 0;
};

void addTemplateRows(documents::TDocument &Document, const NewJobOrder &Job, const QString &Number,
                     const JobPricingContext &Pricing, qint64 HeaderId, const TemplatePart &Part = {})
{
    // Translates the job's settings into copy rules and queues the rows in Document. It may be
    // called several times for one document, once per asset, and each call adds to what is already
    // there.
    TemplateCopyRules rules;
    rules.OrderNumber = Number;
    rules.TemplateCode = Job.TemplateCode;
    rules.Pricing = Pricing;
    rules.BillPricing = Pricing;
    // The bill price keeps the customer and date of the job but not its price and rate levels.
    // These lines have to follow the assignment above, which copies the levels in.
    rules.BillPricing.OverridePriceLevels = false;
    rules.BillPricing.PriceLevel.clear();
    rules.BillPricing.RateLevel.clear();
    rules.SequenceOffset = Part.SequenceOffset;
    rules.Asset = Part.Asset;
    // Only tasks picked one by one scale their task bill lines by the bill quantity. A template
    // taken whole has a multiplier of 1, so its line quantities come over as they stand.
    rules.BillLinesPerBill = Job.TemplateByTask;
    rules.BookIn = Job.BookIn;
    rules.BookedTask = Job.Task;
    rules.BookedResources = Job.Resources;
    rules.HeaderId = HeaderId;
    // The form opened during the copy is not closed here; the scope guard in WriteNewJobOrder does
    // that, on success and on failure.
    rules.ShowLineProgress = true;
    QList<double> multipliers;
    const QVector<QVariantMap> tasks = templateTasksTaken(Job, multipliers);
    QList<TemplateTaskCopy> copies;
    // JoinExisting is false for each of them, because a job being made has no stored tasks to
    // join.
    for (qsizetype i = 0; i < tasks.size(); ++i)
        copies.append({tasks[i], multipliers[i],
                       Part.NamePrefix + db::variantText(tasks[i].value(QStringLiteral("TASKNAME"))), false});
    // Rows are only added to the document here and reach the database with its save, so an attempt
    // given up before that leaves no template rows behind.
    copyTemplateTasks(rules, copies, [&Document](const QString &Set, const QVariantMap &Row) {
        Document.addLine(Set, Row);
    });
}

} // namespace

// Stops at the first problem and reports it by throwing, so the order of the tests decides which
// message the user sees. The tests on the header alone come first and the purchase order rule,
// which reads the customer, comes last. Nothing is written.
void CheckNewJobHeader(const NewJobOrder &Job)
{
    if (headerText(Job, "JOBTYPE").isEmpty())
        throw core::RecordRefused(kSelectJobType);
    const QString style = headerText(Job, "JOBSTYLE");
    const QString customer = headerText(Job, "CUSTOMER");
    if (customer.isEmpty())
        throw core::RecordRefused(style == QLatin1String("Company Asset") ? kSelectCompanySite : kSelectJobCustomer);
    if (Job.UseTemplate && Job.TemplateCode.trimmed().isEmpty())
        throw core::RecordRefused(kSelectTemplateWhenUsed);
    // Quotes and jobs on company assets need no purchase order, so they leave before the customer
    // is read.
    if (headerText(Job, "ORDERSTATUS") == QLatin1String("Quote") || style == QLatin1String("Company Asset"))
        return;
    const common::FirstRow master = common::ReadFirstRow(
        QStringLiteral("select first 1 PURCHASEORDERMANDATORY from CUSTOMERMASTER where upper(CUSTOMER) = upper(:C)"),
        {{QStringLiteral("C"), customer}});
    // A customer not found in CUSTOMERMASTER is treated like one that does not ask for a purchase
    // order.
    if (!master.Found || db::variantInt64(master.value(QStringLiteral("PURCHASEORDERMANDATORY"))) == 0)
        return;
    const QString reference = headerText(Job, "PURCHASEREFERENCE");
    if (reference.isEmpty())
        throw core::RecordRefused(kEnterPurchaseOrder);
    // Reached only when the customer demands a purchase order; for other customers a repeated
    // reference is accepted without a test.
    if (documents::IsCustomerPOUsed(customer, reference))
        throw core::RecordRefused(kPurchaseOrderExists);
}

// Prices the task's bill code and returns the columns of a single job line. ORDERNUMBER is not
// among them, so the caller has to add it before storing the line.
QVariantMap TaskBillLineValues(const QVariantMap &Task, const QString &Customer, const QDateTime &OrderDate,
                               int LineNumber, int TaskSequence)
{
    const auto task = [&](const char *c) { return db::variantText(Task.value(QLatin1String(c))); };
    // Only the date and customer are filled in, so the job's own price and rate levels play no
    // part in this price.
    JobPricingContext context;
    context.OrderDate = OrderDate;
    context.Customer = Customer;
    const PricedCode priced = priceJobCode(QStringLiteral("Task Bill Code"), task("TASKBILLCODE"), task("TASKBILLUNIT"),
                                           Task.value(QStringLiteral("TASKBILLQTY")), context);
    QVariantMap line = linePriceColumns(priced.Price);
    // The unit is read from the priced result rather than from the task, which keeps the stored
    // unit and the stored price together.
    line.insert({{QStringLiteral("LINESTATUS"), QStringLiteral("Open")},
                 {QStringLiteral("LINENUMBER"), LineNumber},
                 {QStringLiteral("CODETYPE"), QStringLiteral("Task Bill Code")},
                 {QStringLiteral("LINECODE"), task("TASKBILLCODE")},
                 {QStringLiteral("LINEDESCRIPTION"), task("TASKDESCRIPTION")},
                 {QStringLiteral("LINEUNIT"), priced.Price.Unit},
                 {QStringLiteral("ORDERQTY"), Task.value(QStringLiteral("TASKBILLQTY"))},
                 {QStringLiteral("LINENOTES"), task("TASKINSTRUCTIONS")},
                 {QStringLiteral("TASKNAME"), task("TASKNAME")},
                 {QStringLiteral("TASKSEQUENCE"), TaskSequence},
                 {QStringLiteral("TAXCODE"), priced.TaxCode},
                 {QStringLiteral("LINKEDCATALOGUENAME"), QString()}});
    return line;
}

// WriteNewJobOrder does not repeat these checks, so a caller that goes to it directly, as
// MakeJobOrder does, has to make its own first.
CreatedJobOrder CreateNewJobOrder(const NewJobOrder &Job)
{
    CheckNewJobHeader(Job);
    return WriteNewJobOrder(Job);
}

namespace {

// A template task's documents and images linked to the job, in the
// caller's unit of work.
void copyTemplateTaskAttachments(const QVariantMap &TemplateTask, const QString &OrderNumber, db::Transaction &Within)
{
    // The links are found by the task's TEMPLATEKEY, not by its SYSUNIQUEID. Both calls take the
    // caller's transaction, so the links are kept or dropped together with the job's rows.
    const QString key = db::variantText(TemplateTask.value(QStringLiteral("TEMPLATEKEY")));
    reporting::CopyTemplateTaskDocuments(QStringLiteral("Job"), OrderNumber, key, &Within);
    reporting::CopyTemplateTaskImages(QStringLiteral("Job"), OrderNumber, key, &Within);
}

// Pairs each set name with its table for the direct inserts, and has to agree with the sets
// declared in jobCreationDocument. A name missing here would give an insert without a table.
const QHash<QString, QString> &tableOfSet()
{
    static const QHash<QString, QString> tables{{QStringLiteral("Tasks"), QStringLiteral("JOBTASKS")},
                                                {QStringLiteral("Lines"), QStringLiteral("JOBLINES")},
                                                {QStringLiteral("Resources"), QStringLiteral("JOBTASKRESOURCES")}};
    return tables;
}

} // namespace

// The job's price levels and the picked tasks are read before the write unit is opened. Blocking,
// links, rows and the final recalculation then share one transaction and are committed together.
// It throws when the order number has no header.
void CopyTemplateTasksIntoJob(const QString &OrderNumber, const QString &Customer, const QDateTime &OrderDate,
                              const QString &TemplateCode, const QList<JobTemplateTaskPick> &Tasks)
{
    const common::FirstRow job = common::ReadFirstRow(
        QStringLiteral("select first 1 SYSUNIQUEID, OVERRIDEPRICELEVELS, PRICELEVEL, RATELEVEL from JOBHEADER "
                       "where ORDERNUMBER = :N"),
        {{QStringLiteral("N"), OrderNumber}});
    if (!job.Found)
        throw core::RecordRefused(QStringLiteral("Sorry, this Job Order does not exist"));
    const qint64 headerId = db::variantInt64(job.value(QStringLiteral("SYSUNIQUEID")));
    TemplateCopyRules rules;
    rules.OrderNumber = OrderNumber;
    rules.TemplateCode = TemplateCode;
    rules.Pricing.OrderDate = OrderDate;
    rules.Pricing.Customer = Customer;
    // The levels are those stored on the job, so added lines are priced at the same levels as the
    // job itself.
    rules.Pricing.OverridePriceLevels = db::variantInt64(job.value(QStringLiteral("OVERRIDEPRICELEVELS"))) != 0;
    rules.Pricing.PriceLevel = db::variantText(job.value(QStringLiteral("PRICELEVEL")));
    rules.Pricing.RateLevel = db::variantText(job.value(QStringLiteral("RATELEVEL")));
    rules.BillPricing = rules.Pricing;
    rules.NumberLinesInTask = true;
    rules.HeaderId = headerId;
    // For a template marked "Added" the job's next sequence becomes the offset: if that is 40,
    // template tasks at 10 and 20 go to 50 and 60. Other templates keep their own sequences.
    if (core::GetFieldValueByKey(QStringLiteral("TEMPLATEMASTER"), QStringLiteral("TASKSEQUENCING"),
                                 TemplateCode.trimmed(), QStringLiteral("TEMPLATECODE"))
        == QLatin1String("Added"))
        rules.SequenceOffset = documents::GetNextJobTaskSequence(OrderNumber, false);

    QList<TemplateTaskCopy> copies;
    for (const JobTemplateTaskPick &pick : Tasks) {
        const QVector<QVariantMap> row =
            common::ReadRows(*core::companyReadTransaction(),
                             QStringLiteral("select * from TEMPLATETASKS where SYSUNIQUEID = :ID"),
                             {{QStringLiteral("ID"), pick.Id}});
        // A pick whose template task no longer exists is passed over and the others are still
        // copied.
        if (!row.isEmpty())
            copies.append({row.first(), pick.Multiplier, pick.TaskName, pick.JoinExisting});
    }

    db::UnitOfWork unit(core::companyWriteTransaction());
    db::Transaction &within = *unit.transaction();
    db::Database &database = core::companyDatabase();
    // Has to come before the first insert, so that the new rows do not each set off a
    // recalculation of the job.
    documents::BlockJobRecalculation(OrderNumber, within);
    // Runs only for tasks that get a row of their own, so a pick that joins an existing task
    // brings no documents or images.
    rules.OnNewTask = [&](const QVariantMap &TemplateTask) {
        copyTemplateTaskAttachments(TemplateTask, OrderNumber, within);
    };
    copyTemplateTasks(rules, copies, [&](const QString &Set, const QVariantMap &Row) {
        // The statement is built from the columns this row happens to have, since optional ones
        // such as ANALYSISCODE or ASSETNAME may be absent. A row with ORDERNUMBER and TASKNAME
        // gives the values ":ORDERNUMBER, :TASKNAME", and the row itself supplies the parameters.
        QStringList columns, values;
        for (auto it = Row.cbegin(); it != Row.cend(); ++it) {
            columns.append(it.key());
            values.append(QLatin1Char(':') + it.key());
        }
        db::execSql(database,
                    QStringLiteral("insert into %1 (%2) values (%3)")
                        .arg(tableOfSet().value(Set), columns.join(QStringLiteral(", ")),
                             values.join(QStringLiteral(", "))),
                    Row, &within);
    });
    // Done in the same transaction and before the commit, so the rows never become visible with
    // the job still blocked or its totals not yet worked out.
    documents::RecalculateAndUnblockJob(OrderNumber, within);
    unit.commit();
}

// checkMadeJob refuses a job of these styles when no asset is given. The comparison is exact,
// including case.
bool IsAssetJobStyle(const QString &Style)
{
    return Style == QLatin1String("Company Asset") || Style == QLatin1String("Customer Asset")
           || Style == QLatin1String("Rental");
}

// The prefix comes from the job type's row in JOBTYPES. A number obtained here can still turn out
// to be taken when the header is stored, in which case WriteNewJobOrder asks for another.
QString NextAutomaticJobNumber(const QString &JobType)
{
    documents::DocumentNumberingDecl numbering;
    numbering.keyField = QStringLiteral("ORDERNUMBER");
    numbering.generator = QStringLiteral("JOBORDERNO");
    numbering.typeField = QStringLiteral("JOBTYPE");
    numbering.sourceTable = QStringLiteral("JOBTYPES");
    numbering.sourceKey = QStringLiteral("ORDERTYPE");
    numbering.prefixField = QStringLiteral("ORDERPREFIX");
    numbering.automaticField = QStringLiteral("ORDERNUMBERING");
    return documents::NextFreeNumber(numbering, QStringLiteral("JOBHEADER"),
                                     documents::NumberPrefix(numbering, JobType.trimmed()));
}

// Builds the complete document in memory and then saves it in one unit. Because the order number
// is in every row, a number found taken cannot simply be replaced: the loop starts over with a new
// document. A typed number gets a single attempt.
CreatedJobOrder WriteNewJobOrder(const NewJobOrder &Job)
{
    const QString typed = headerText(Job, "ORDERNUMBER");
    if (!Job.AutomaticNumbering) {
        if (typed.isEmpty())
            throw core::RecordRefused(kEnterJobOrderNumber);
        // Answers the common case before any row is built or priced. The unique key at the insert
        // still decides, since another workstation may store the number after this test.
        if (common::RecordExists(QStringLiteral("JOBHEADER"), QStringLiteral("ORDERNUMBER"), typed))
            throw core::RecordRefused(kJobNumberExists);
    }
    const QString customer = headerText(Job, "CUSTOMER");
    // The template's lines are counted on the wait form until the job is
    // stored or given up.
    const auto hideProgress = qScopeGuard([&Job] {
        if (Job.UseTemplate)
            core::HideProgress();
    });
    // The loop has no condition of its own: it ends by returning the stored job or by an
    // exception.
    for (int attempt = 0;; ++attempt) {
        const QString number = Job.AutomaticNumbering ? NextAutomaticJobNumber(headerText(Job, "JOBTYPE")) : typed;
        documents::TDocument job(jobCreationDocument());
        job.newRecord();
        db::SqlDataSet &header = job.header();
        // A number taken meanwhile is answered here, not by the database
        // error handler.
        header.description += QStringLiteral(" nodberror");
        fillHeader(header, storedColumns(header, Job.Header));
        // Set after the dialog's values, which may hold a blank or outdated number, so that the
        // header and its rows carry the number of this attempt.
        header.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(number);
        if (Job.BookIn)
            header.fieldByName(QStringLiteral("BOOKINGSTATUS")).setValue(QStringLiteral("Booked In"));
        // The new record has its key before it is saved, and fillHeader leaves that key alone, so
        // resources can refer to it already.
        CreatedJobOrder made{number, db::variantInt64(header.fieldByName(QStringLiteral("SYSUNIQUEID")).value())};
        if (Job.UseTemplate) {
            JobPricingContext pricing;
            // The date and price levels are read back from the header rather than from Job.Header,
            // so a default set by newRecord counts where the dialog gave nothing.
            pricing.OrderDate = header.fieldByName(QStringLiteral("ORDERDATE")).value().toDateTime();
            pricing.Customer = customer;
            pricing.OverridePriceLevels = db::variantInt64(header.fieldByName(QStringLiteral("OVERRIDEPRICELEVELS")).value()) != 0;
            pricing.PriceLevel = header.fieldByName(QStringLiteral("PRICELEVEL")).asString();
            pricing.RateLevel = header.fieldByName(QStringLiteral("RATELEVEL")).asString();
            // Either this call or the loop below does the work: with asset parts each one brings
            // its own template, without them the loop has nothing to go through.
            if (Job.AssetParts.isEmpty())
                addTemplateRows(job, Job, number, pricing, made.HeaderId);
            for (qsizetype p = 0; p < Job.AssetParts.size(); ++p) {
                const NewJobAssetPart &part = Job.AssetParts[p];
                // A copy of the job stands in for each asset, with that asset's template and the
                // choice by task switched off, so the template is taken whole.
                NewJobOrder one = Job;
                one.TemplateCode = part.TemplateCode;
                one.TemplateByTask = false;
                // With several assets, the template task "Inspect" at 10 becomes "Pump 7 -
                // Inspect" at 1010 for a second asset "Pump 7". The asset is cut to 24 characters,
                // so with the separator at least 23 of the 50 remain for the task's name. A single
                // asset gets neither prefix nor offset.
                const bool several = Job.AssetParts.size() > 1;
                addTemplateRows(job, one, number, pricing, made.HeaderId,
                                {part.Asset, several ? part.Asset.left(24) + QStringLiteral(" - ") : QString(),
                                 several ? int(p) * 1000 : 0});
            }
        } else if (!Job.Task.isEmpty()) {
            QVariantMap task = storedColumns(job.lines(QStringLiteral("Tasks")), Job.Task);
            // Any key in the given values belongs to another row or to none; the new task is given
            // its own when it is inserted.
            task.remove(QStringLiteral("SYSUNIQUEID"));
            task.insert(QStringLiteral("ORDERNUMBER"), number);
            const QDateTime now = QDateTime::currentDateTime();
            task.insert(QStringLiteral("SYSDATECREATED"), now);
            task.insert(QStringLiteral("SYSDATEMODIFIED"), now);
            job.addLine(QStringLiteral("Tasks"), task);
            const QString taskName = db::variantText(task.value(QStringLiteral("TASKNAME")));
            for (const NewJobResource &r : Job.Resources)
                job.addLine(QStringLiteral("Resources"), {{QStringLiteral("ORDERNUMBER"), number},
                                                          {QStringLiteral("TASKNAME"), taskName},
                                                          {QStringLiteral("RESOURCETYPE"), r.Type},
                                                          {QStringLiteral("RESOURCENAME"), r.Name},
                                                          {QStringLiteral("HEADERSYSUNIQUEID"), made.HeaderId}});
            // The bill line is made only when the task is linked to the job lines in that way and
            // has a bill code. Otherwise the job starts without lines.
            if (documents::IsSingleTaskBillLink(db::variantText(task.value(QStringLiteral("TASKTOJOBLINES"))))
                && !db::variantText(task.value(QStringLiteral("TASKBILLCODE"))).trimmed().isEmpty()) {
                // The job is new: its task holds no line yet.
                QVariantMap line = TaskBillLineValues(task, customer,
                                                      header.fieldByName(QStringLiteral("ORDERDATE")).value().toDateTime(),
                                                      10, task.value(QStringLiteral("TASKSEQUENCE")).toInt());
                line.insert(QStringLiteral("ORDERNUMBER"), number);
                job.addLine(QStringLiteral("Lines"), line);
            }
        }
        try {
            // One unit: the header, its tasks, lines and resources, and with a
            // template the held recalculation done once, or nothing at all.
            db::UnitOfWork unit(header.updateTransaction());
            // Placed before the save, which inserts the lines; without a template there are few
            // rows and nothing is blocked.
            if (Job.UseTemplate)
                documents::BlockJobRecalculation(number, *unit.transaction());
            job.save();
            // Tasks picked one by one bring their linked documents and
            // images; a template taken whole brings none.
            if (Job.UseTemplate && Job.TemplateByTask && Job.AssetParts.isEmpty()) {
                // The picked tasks are read again for their attachments, and only their rows are
                // used; the multipliers are filled because the function returns both.
                QList<double> multipliers;
                for (const QVariantMap &task : templateTasksTaken(Job, multipliers)) {
                    copyTemplateTaskAttachments(task, number, *unit.transaction());
                }
            }
            for (const NewJobStatement &statement : Job.AlsoInUnit) {
                // The caller's statement cannot know an automatic number beforehand, so it refers
                // to :ORDERNUMBER and receives the value here, replacing one it may have set. The
                // original parameters stay as they were for a further attempt.
                QVariantMap params = statement.Params;
                params.insert(QStringLiteral("ORDERNUMBER"), number);
                db::execSql(*header.database(), statement.Sql, params, unit.transaction());
            }
            // The counterpart of the block above, under the same condition; the two must change
            // together or a job could be left blocked.
            if (Job.UseTemplate)
                documents::RecalculateAndUnblockJob(number, *unit.transaction());
            unit.commit();
            return made;
        } catch (const db::DbError &e) {
            // The only key of the new rows not drawn from a generator is the
            // order number: another workstation stored it since it was
            // tested (a snapshot of the reads may not show it yet).
            if (e.kind() != db::ErrorKind::Unique)
                throw;
            // A typed number is the user's choice and is not replaced by another; the answer is
            // the same as that of the early test.
            if (!Job.AutomaticNumbering)
                throw core::RecordRefused(kJobNumberExists);
            // Attempts count from 0, so the 51st collision in a row is passed on to the caller
            // instead of being tried again.
            if (attempt >= 50)
                throw;
        }
    }
}

namespace {

// The checks of a job made in one call, in their order, before anything
// is written; Style is the job type's.
void checkMadeJob(const QString &JobType, const QString &Customer, const QString &CustomerPO,
                  const QString &CustomerAsset, QString &Style)
{
    // Style is filled before the first check and handed back, because the callers need it for the
    // JOBSTYLE column as well.
    Style = core::GetFieldValueByKey(QStringLiteral("JOBTYPES"), QStringLiteral("ORDERSTYLE"), JobType,
                                     QStringLiteral("ORDERTYPE"));
    if (IsAssetJobStyle(Style) && CustomerAsset.trimmed().isEmpty())
        throw core::RecordRefused(kSelectAsset);
    // Nobody may be there to answer: the stop is shown as a warning and the
    // job is made all the same.
    documents::CheckCustomerCreditStop(Customer, QStringLiteral("Job"), true, false);
    // A service job passes no reference, so for a customer who demands one it is refused just
    // below, unless it is on a company asset.
    if (Style == QLatin1String("Company Asset")
        || !core::GetBooleanFieldByKey(QStringLiteral("CUSTOMERMASTER"), QStringLiteral("PURCHASEORDERMANDATORY"),
                                       Customer, QStringLiteral("CUSTOMER")))
        return;
    if (CustomerPO.trimmed().isEmpty())
        throw core::RecordRefused(kEnterPurchaseOrder);
    if (documents::IsCustomerPOUsed(Customer, CustomerPO))
        throw core::RecordRefused(kPurchaseOrderExists);
}

// The header's defaults from the customer; none for a customer not found.
void addCustomerDefaults(QVariantMap &Header, const QString &Customer)
{
    const common::FirstRow master = common::ReadFirstRow(
        QStringLiteral("select first 1 TAXGROUP, CREDITTERM, SALESPERSON, DELIVERYADDRESS1, DELIVERYADDRESS2, "
                       "DELIVERYADDRESS3, DELIVERYPOSTALCODE, DELIVERYSTATE, DELIVERYCITY, DELIVERYCOUNTRY, "
                       "PRIMARYCONTACT, CUSTOMERPHONE, CUSTOMERFAX, USEBILLCUSTOMER, BILLINGCUSTOMER "
                       "from CUSTOMERMASTER where upper(CUSTOMER) = upper(:C)"),
        {{QStringLiteral("C"), Customer}});
    // The customer is billed itself unless its record says to use another billing customer, and it
    // stays so when no record is found.
    QString billing = Customer;
    if (master.Found) {
        // Null columns are copied as null too; storedColumns drops them later, so they do not
        // clear a header default.
        const auto copy = [&](const char *To, const char *From) {
            Header.insert(QLatin1String(To), master.value(QLatin1String(From)));
        };
        copy("TAXGROUP", "TAXGROUP");
        copy("CREDITTERM", "CREDITTERM");
        copy("SALESPERSON", "SALESPERSON");
        copy("ORDERADDRESS1", "DELIVERYADDRESS1");
        copy("ORDERADDRESS2", "DELIVERYADDRESS2");
        copy("ORDERADDRESS3", "DELIVERYADDRESS3");
        copy("ORDERPOSTALCODE", "DELIVERYPOSTALCODE");
        copy("ORDERSTATE", "DELIVERYSTATE");
        copy("ORDERCITY", "DELIVERYCITY");
        copy("ORDERCOUNTRY", "DELIVERYCOUNTRY");
        copy("ORDERCONTACT", "PRIMARYCONTACT");
        copy("ORDERPHONE", "CUSTOMERPHONE");
        copy("ORDERFAX", "CUSTOMERFAX");
        if (db::variantInt64(master.value(QStringLiteral("USEBILLCUSTOMER"))) != 0)
            billing = db::variantText(master.value(QStringLiteral("BILLINGCUSTOMER")));
    }
    Header.insert(QStringLiteral("BILLINGCUSTOMER"), billing);
    // The address is that of the party billed, which need not be the one ordering. When it is not
    // found, BILLINGCUSTOMER is still set and only the address columns are left out.
    crm::PartyAddress address;
    if (!crm::GetCustomerAddress(billing, address))
        return;
    Header.insert({{QStringLiteral("BILLINGADDRESS1"), address.Address1},
                   {QStringLiteral("BILLINGADDRESS2"), address.Address2},
                   {QStringLiteral("BILLINGADDRESS3"), address.Address3},
                   {QStringLiteral("BILLINGPOSTALCODE"), address.PostalCode},
                   {QStringLiteral("BILLINGSTATE"), address.State},
                   {QStringLiteral("BILLINGCITY"), address.City},
                   {QStringLiteral("BILLINGCOUNTRY"), address.Country}});
}

} // namespace

// Makes a job in one call and returns its number. The checks come first, then the header is put
// together from the arguments and the customer's defaults, and either a template or one default
// task supplies the rest. A refusal or database error reaches the caller as an exception.
QString MakeJobOrder(const QString &OrderNo, const QString &JobType, const QString &Customer,
                     const QDateTime &OrderDate, const QDateTime &RequiredDate, const QString &Description,
                     const QString &OrderNotes, const QString &CustomerPO, const QString &CustomerAsset,
                     bool UseTemplate, const QString &Template, double EstimatedDuration,
                     const QString &DurationScale, const QString &ProjectName, db::Transaction *Transaction,
                     bool Quote, const QString &Category, const QString &EmployeeName)
{
    // The job is written in a unit of its own, whatever the caller holds;
    // the template is applied whenever one is named.
    Q_UNUSED(Transaction);
    Q_UNUSED(UseTemplate);
    QString style;
    checkMadeJob(JobType, Customer, CustomerPO, CustomerAsset, style);

    NewJobOrder job;
    // The status is "Quote" when asked for, otherwise the one set on the job type. A blank OrderNo
    // may stand here, as WriteNewJobOrder sets the final number afterwards.
    job.Header = {{QStringLiteral("ORDERNUMBER"), OrderNo},
                  {QStringLiteral("ORDERDATE"), OrderDate},
                  {QStringLiteral("REQUIREDDATE"), RequiredDate},
                  {QStringLiteral("ORDERSTATUS"),
                   Quote ? QStringLiteral("Quote")
                         : core::GetFieldValueByKey(QStringLiteral("JOBTYPES"), QStringLiteral("ORDERSTATUS"), JobType,
                                                    QStringLiteral("ORDERTYPE"), true)},
                  {QStringLiteral("JOBTYPE"), JobType},
                  {QStringLiteral("JOBSTYLE"), style},
                  {QStringLiteral("CUSTOMER"), Customer},
                  {QStringLiteral("ORDERDESCRIPTION"), Description},
                  {QStringLiteral("ORDERNOTES"), OrderNotes},
                  {QStringLiteral("PURCHASEREFERENCE"), CustomerPO},
                  {QStringLiteral("PROJECTORASSET"), CustomerAsset},
                  {QStringLiteral("PROJECTNAME"), ProjectName},
                  {QStringLiteral("ESTIMATEDDURATION"), EstimatedDuration},
                  {QStringLiteral("DURATIONSCALE"), DurationScale}};
    if (!Category.trimmed().isEmpty())
        job.Header.insert(QStringLiteral("JOBCATEGORY"), Category);
    addCustomerDefaults(job.Header, Customer);
    // A blank number is drawn from the type's prefix whatever the type's
    // numbering says; a number given is used as it is.
    job.AutomaticNumbering = OrderNo.trimmed().isEmpty();
    job.TemplateCode = Template;
    job.UseTemplate = !Template.trimmed().isEmpty();
    // The default task and the employee belong to a job without a template only. With one, the
    // tasks come from the template and EmployeeName is not used.
    if (!job.UseTemplate) {
        job.Task = documents::DefaultJobTaskValues(DurationScale, EstimatedDuration);
        if (!EmployeeName.trimmed().isEmpty())
            job.Resources.append({QStringLiteral("Employee"), EmployeeName});
    }
    return WriteNewJobOrder(job).OrderNumber;
}

// Makes one automatically numbered job for several assets and runs the caller's statements in the
// same unit, so both are stored or neither is. Assets may be empty: the job then has no asset,
// which checkMadeJob refuses for the asset styles.
QString MakeServiceJobOrder(const QString &JobType, const QString &Customer, const QDate &RequiredDate,
                            const QString &Description, const QString &OrderNotes,
                            const QList<NewJobAssetPart> &Assets, const QList<NewJobStatement> &AlsoInUnit)
{
    // The first asset stands for the job in its header and in the checks, even when it is one
    // without a template.
    const QString firstAsset = Assets.isEmpty() ? QString() : Assets.first().Asset;
    QString style;
    checkMadeJob(JobType, Customer, QString(), firstAsset, style);

    NewJobOrder job;
    // An invalid required date becomes a null value, which is dropped before it reaches the
    // header. The description is cut to 100 characters.
    job.Header = {{QStringLiteral("ORDERDATE"), QDateTime::currentDateTime()},
                  {QStringLiteral("REQUIREDDATE"), RequiredDate.isValid() ? QVariant(RequiredDate) : QVariant()},
                  {QStringLiteral("ORDERSTATUS"),
                   core::GetFieldValueByKey(QStringLiteral("JOBTYPES"), QStringLiteral("ORDERSTATUS"), JobType,
                                            QStringLiteral("ORDERTYPE"), true)},
                  {QStringLiteral("JOBTYPE"), JobType},
                  {QStringLiteral("JOBSTYLE"), style},
                  {QStringLiteral("CUSTOMER"), Customer},
                  {QStringLiteral("ORDERDESCRIPTION"), Description.left(100)},
                  {QStringLiteral("ORDERNOTES"), OrderNotes},
                  {QStringLiteral("PROJECTORASSET"), firstAsset}};
    addCustomerDefaults(job.Header, Customer);
    job.AutomaticNumbering = true;
    // The assets whose service names a template bring its tasks; an asset
    // without one is named in the notes only. With no template at all the
    // job gets the one default task, on the first asset.
    for (const NewJobAssetPart &part : Assets)
        if (!part.TemplateCode.trimmed().isEmpty())
            job.AssetParts.append(part);
    // TemplateCode on the job itself stays empty, as each part carries its own; CheckNewJobHeader
    // would refuse such a job, so it goes straight to WriteNewJobOrder. Of three assets whose
    // second has no template, two parts remain, and their sequences are moved by 0 and 1000.
    job.UseTemplate = !job.AssetParts.isEmpty();
    if (!job.UseTemplate) {
        job.Task = documents::DefaultJobTaskValues(QString(), 0);
        if (!firstAsset.isEmpty())
            job.Task.insert(QStringLiteral("ASSETNAME"), firstAsset);
    }
    job.AlsoInUnit = AlsoInUnit;
    return WriteNewJobOrder(job).OrderNumber;
}

// Finds the task by template code and name, both passed on as given. The rule in copyTemplateTasks
// that a null quantity counts as 1 is not applied here.
double GetTemplateTaskBillQty(const QString &TemplateCode, const QString &TaskName)
{
    return core::GetFloatFieldByTwoKeys(QStringLiteral("TEMPLATETASKS"), QStringLiteral("TASKBILLQTY"),
                                        QStringLiteral("TEMPLATECODE"), QStringLiteral("TASKNAME"), TemplateCode,
                                        TaskName);
}

} // namespace jobs
