/*
 * Builds the rows that postings add to job and assembly orders, and appends notes to lines that
 * already exist. An insert function draws its key first, gathers look-up values into a column map
 * and hands that map to InsertPostingRow, which makes the statement and runs it in the caller's
 * transaction. A priced job line needs the context from ReadJobLinePriceContext beforehand, and a
 * requirement needs the key of the job line it belongs to. Line notes take another path: they are
 * formatted as one entry and joined to the stored text by an update. The remaining functions are
 * thin calls into the job value and issue target code.
 */
#include "documents/jobissuerows.h"

#include "common/generators.h"
#include "common/rowreads.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "documents/document.h"
#include "documents/issuetargets.h"
#include "documents/jobtasks.h"
#include "documents/jobvalues.h"
#include "documents/numbering.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QStringList>

namespace documents {

namespace {

// These texts are compared exactly with incoming code types, and the labour one is also stored in
// CODETYPE. A changed spelling would send a catalogue or labour code down the descriptor branch of
// masterTextOf.
const QString kCatalogueCode = QStringLiteral("Catalogue Code");
const QString kLabourCode = QStringLiteral("Labour Code");

db::Database &database()
{
    return core::companyDatabase();
}

// The key is drawn before the insert, so a caller can return it and link other rows to it without
// reading the new row back.
qint64 nextKey()
{
    return common::GetNextGeneratorValue(QStringLiteral("SYSUNIQUEID"), 1);
}

// The number is fetched by catalogue name through a floating-point look-up and then cut to a whole
// number, the form in which it is bound in CATALOGUELINES queries and turned into text for the tax
// matrix.
qint64 catalogueNumberOf(const QString &CatalogueName)
{
    return qint64(core::GetFloatFieldByKey(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUENO"),
                                           CatalogueName, QStringLiteral("CATALOGUENAME")));
}

// A catalogue line is found in two steps, name to number and then number with code, because the
// same code may stand in several catalogues. One read serves both needs: masterTextOf takes the
// description and InsertPricedJobLine the standard price.
common::FirstRow catalogueLine(const QString &CatalogueName, const QString &Code, db::Transaction *t)
{
    return common::ReadFirstRow(QStringLiteral("select STDSELLPRICE, CODEDESCRIPTION from CATALOGUELINES where "
                                               "CATALOGUENO=:CATALOGUENO and CATALOGUECODE=:CATALOGUECODE"),
                                {{QStringLiteral("CATALOGUENO"), catalogueNumberOf(CatalogueName)},
                                 {QStringLiteral("CATALOGUECODE"), Code}},
                                t);
}

// The analysis group and description of a code from its master.
struct MasterText {
    // Stays null for a catalogue code, since catalogue lines are read without an analysis group.
    QVariant analysis;
    QString description;
};

// Chooses the master table by code type. Catalogue codes leave first because they need a catalogue
// as well as a code. "Labour Code", for example, gives "select ANALYSISGROUP, LABOURDESCRIPTION
// from LABOURMASTER where LABOURCODE=:CODE".
MasterText masterTextOf(const QString &CodeType, const QString &Code, const QString &CatalogueName,
                        db::Transaction *t)
{
    if (CodeType == kCatalogueCode)
        return {QVariant(), db::variantText(catalogueLine(CatalogueName, Code, t).value(QStringLiteral("CODEDESCRIPTION")))};
    // The descriptor master is the fallback: a type that is neither catalogue, item nor labour is
    // looked up there, with no error for an unknown type.
    const char *table = "DESCRIPTORMASTER", *key = "DESCRIPTORCODE", *text = "DESCRIPTORDESCRIPTION";
    if (CodeType == QLatin1String("Item Code")) {
        table = "ITEMMASTER";
        key = "ITEMCODE";
        text = "ITEMDESCRIPTION";
    } else if (CodeType == kLabourCode) {
        table = "LABOURMASTER";
        key = "LABOURCODE";
        text = "LABOURDESCRIPTION";
    }
    // Only the fixed names chosen above are put into the text; the code itself is bound as a
    // parameter.
    const common::FirstRow m = common::ReadFirstRow(
        QStringLiteral("select ANALYSISGROUP, %1 from %2 where %3=:CODE")
            .arg(QLatin1String(text), QLatin1String(table), QLatin1String(key)),
        {{QStringLiteral("CODE"), Code}}, t);
    return {m.value(QStringLiteral("ANALYSISGROUP")), db::variantText(m.value(QLatin1String(text)))};
}

// Keeps the decimal as its own type inside the variant, so an amount does not pass through a
// double on its way into the column map.
QVariant money(const db::Decimal &d)
{
    return QVariant::fromValue(d);
}

} // namespace

// Each column name doubles as its parameter name, so a map with A and B gives "insert into T (A,B)
// values (:A,:B)". Table and column names go into the text as they are and must therefore come
// from code, never from user input. The map needs at least one entry, or both lists would be
// empty.
void InsertPostingRow(const QString &Table, const QVariantMap &Columns, db::Transaction *Transaction)
{
    // The keys come sorted, so one table's statement text repeats and its
    // prepared statement is reused.
    const QStringList columns = Columns.keys();
    QStringList params;
    for (const QString &c : columns)
        params << QLatin1Char(':') + c;
    db::Query q(&database(),
                QStringLiteral("insert into ") + Table + QStringLiteral(" (") + columns.join(QLatin1Char(','))
                    + QStringLiteral(") values (") + params.join(QLatin1Char(',')) + QLatin1Char(')'),
                Transaction);
    for (auto it = Columns.cbegin(); it != Columns.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
}

// The header is read in the caller's transaction, so an order changed earlier in the same posting
// is seen with those changes. The two level fields go into the last call empty and are filled
// there, while its result says whether they override the usual ones.
JobLinePriceContext ReadJobLinePriceContext(const QString &OrderNumber, db::Transaction *Transaction)
{
    JobLinePriceContext job;
    job.OrderNumber = OrderNumber;
    const common::FirstRow header =
        common::ReadFirstRow(QStringLiteral("select CUSTOMER, SITENAME, ORDERDATE from JOBHEADER where ORDERNUMBER=:ORDERNUMBER"),
                             {{QStringLiteral("ORDERNUMBER"), OrderNumber}}, Transaction);
    job.Customer = db::variantText(header.value(QStringLiteral("CUSTOMER")));
    job.SiteName = db::variantText(header.value(QStringLiteral("SITENAME")));
    job.OrderDate = header.value(QStringLiteral("ORDERDATE")).toDate();
    job.OverrideLevels = items::GetJobOrderPriceLevels(job.PriceLevel, job.RateLevel, OrderNumber);
    return job;
}

// The steps depend on each other: the tax code goes into the price line, the price line must be
// complete before the engine runs, and the row is built from what the engine leaves in it. The
// price date is the line's own, not the order date held in the context.
qint64 InsertPricedJobLine(const JobLinePriceContext &Job, const NewJobLine &Line, db::Transaction *Transaction)
{
    const qint64 id = nextKey();
    const int kind = items::GetCodeTypeKind(Line.CodeType);
    const bool catalogue = Line.CodeType == kCatalogueCode;
    QString taxCode;
    // For a catalogue code the matrix is asked with the catalogue's number as text; other code
    // types pass "0".
    items::GetTaxCodeFromMatrix(Job.Customer, Line.LineCode, kind, items::CustomerParty,
                                catalogue ? QString::number(catalogueNumberOf(Line.LinkedCatalogueName)) : QStringLiteral("0"),
                                QString(), taxCode);
    items::PriceLine price;
    price.CodeType = Line.CodeType;
    price.PriceDate = Line.PriceDate.startOfDay();
    price.Customer = Job.Customer;
    price.Code = Line.LineCode;
    price.Unit = Line.LineUnit;
    price.Quantity = 0;
    price.TaxCode = taxCode;
    price.CatalogueName = Line.LinkedCatalogueName;
    price.OrderPriceLevel = Job.PriceLevel;
    price.OrderRateLevel = Job.RateLevel;
    price.OverridePriceLevels = Job.OverrideLevels;
    // Only a catalogue code brings its standard price along, because that price sits on the
    // catalogue line and not in a master table. It must be set before the engine is called.
    if (catalogue)
        price.StandardPrice = decimalValue(
            catalogueLine(Line.LinkedCatalogueName, Line.LineCode, Transaction).value(QStringLiteral("STDSELLPRICE")));
    // The engine works on this object in place; the money columns below are read from the same
    // variable afterwards.
    items::PriceLineDetails(price);

    // A given line number is kept, so 7 stays 7, while 0 asks for the order's next one within the
    // same transaction. An empty catalogue name or empty notes are stored as null rather than as
    // empty text. The calculated price starts equal to the customer price.
    QVariantMap row{
        {QStringLiteral("SYSUNIQUEID"), id},
        {QStringLiteral("ORDERNUMBER"), Job.OrderNumber},
        {QStringLiteral("LINESTATUS"), QStringLiteral("Open")},
        {QStringLiteral("LINENUMBER"),
         Line.LineNumber != 0 ? Line.LineNumber : GetNextJobLineNumber(Job.OrderNumber, Transaction)},
        {QStringLiteral("CODETYPE"), Line.CodeType},
        {QStringLiteral("LINECODE"), Line.LineCode},
        {QStringLiteral("LINKEDCATALOGUENAME"), Line.LinkedCatalogueName.isEmpty() ? QVariant() : QVariant(Line.LinkedCatalogueName)},
        {QStringLiteral("LINEDESCRIPTION"), Line.LineDescription},
        {QStringLiteral("LINEUNIT"), Line.LineUnit},
        {QStringLiteral("TAXCODE"), taxCode},
        {QStringLiteral("LINENOTES"), Line.LineNotes.isEmpty() ? QVariant() : QVariant(Line.LineNotes)},
        {QStringLiteral("TASKNAME"), Line.TaskName},
        {QStringLiteral("TASKSEQUENCE"), GetJobTaskSequence(Job.OrderNumber, Line.TaskName)},
        {QStringLiteral("STANDARDUNITPRICE"), money(price.StandardPrice)},
        {QStringLiteral("CUSTOMERUNITPRICE"), money(price.CustomerPrice)},
        {QStringLiteral("CALCULATEDUNITPRICE"), money(price.CustomerPrice)},
        {QStringLiteral("DISCOUNTPERCENT"), money(price.DiscountPercent)},
        {QStringLiteral("ORDERUNITPRICE"), money(price.NetUnitPrice)},
        {QStringLiteral("EXTENDEDNETTPRICE"), money(price.ExtendedPrice)},
        {QStringLiteral("DISCOUNTAMOUNT"), money(price.DiscountAmount)},
        {QStringLiteral("ORDERUNITTAX"), money(price.UnitTax)},
        {QStringLiteral("EXTENDEDTAX"), money(price.ExtendedTax)},
        {QStringLiteral("EXTENDEDTOTALPRICE"), money(price.ExtendedTotal)},
    };
    // Written as explicit zeros so that later sums and comparisons on a new line do not meet a
    // null. The header key of 0 marks no parent row.
    for (const char *zero : {"ORDERQTY", "ORDERUNITCOST", "TOTALISSUEDQTY", "ACTUALUNITCOST", "HEADERSYSUNIQUEID",
                             "EXTENDEDTOTALCOST", "PRICECHANGEDBYCOST", "PRICECHANGEDBYACTUALCOST",
                             "COSTCALCULATEDBYCONTENTS", "ADDONSALESEXTWARRANTY", "PRICEOVERRIDE"})
        row.insert(QLatin1String(zero), 0);
    // A null code leaves the column out of the statement altogether, so the table's own default
    // applies instead of a written null.
    if (!Line.AnalysisCode.isNull())
        row.insert(QStringLiteral("ANALYSISCODE"), Line.AnalysisCode);
    InsertPostingRow(QStringLiteral("JOBLINES"), row, Transaction);
    return id;
}

// HEADERSYSUNIQUEID carries the job line's key and is what ties the requirement to its line, so
// the line must have been inserted first, for instance through InsertPricedJobLine. Left at its
// default, JobLineId would store 0.
qint64 InsertJobRequirement(const NewJobRequirement &Requirement, db::Transaction *Transaction)
{
    const qint64 id = nextKey();
    const bool catalogue = Requirement.ComponentType == kCatalogueCode;
    const MasterText master = masterTextOf(Requirement.ComponentType, Requirement.ComponentCode,
                                           Requirement.LinkedCatalogueName, Transaction);
    QVariantMap row{
        {QStringLiteral("SYSUNIQUEID"), id},
        {QStringLiteral("ORDERNUMBER"), Requirement.OrderNumber},
        {QStringLiteral("TASKNAME"), Requirement.TaskName},
        {QStringLiteral("COMPONENTTYPE"), Requirement.ComponentType},
        {QStringLiteral("COMPONENTCODE"), Requirement.ComponentCode},
        {QStringLiteral("COMPONENTUNIT"), Requirement.ComponentUnit},
        {QStringLiteral("COMPONENTDESCRIPTION"), master.description},
        {QStringLiteral("PERLINEQTY"), 0},
        {QStringLiteral("TOTALREQUIREDQTY"), 0},
        {QStringLiteral("TOTALISSUEDQTY"), 0},
        {QStringLiteral("SKIPISSUE"), 0},
        {QStringLiteral("HEADERSYSUNIQUEID"), Requirement.JobLineId},
    };
    // The row gets either a catalogue name or an analysis group, never both, matching what
    // masterTextOf can supply for the type.
    if (catalogue)
        row.insert(QStringLiteral("LINKEDCATALOGUENAME"), Requirement.LinkedCatalogueName);
    else
        row.insert(QStringLiteral("ANALYSISGROUP"), master.analysis);
    if (!Requirement.PerLineCost.isNull())
        row.insert(QStringLiteral("PERLINECOST"), Requirement.PerLineCost);
    InsertPostingRow(QStringLiteral("JOBLINEREQUIREMENTS"), row, Transaction);
    return id;
}

// Description and unit come from one read of the labour master and are passed on as raw variants.
// The line number is asked for with the transaction, whereas the step's sequence is looked up by
// order and step name alone.
qint64 InsertAssemblyLabourLine(const QString &OrderNumber, const QString &StepName, const QString &LabourCode,
                                db::Transaction *Transaction)
{
    const qint64 id = nextKey();
    const common::FirstRow labour = common::ReadFirstRow(
        QStringLiteral("select LABOURDESCRIPTION, LABOURUNIT from LABOURMASTER where LABOURCODE=:CODE"),
        {{QStringLiteral("CODE"), LabourCode}}, Transaction);
    InsertPostingRow(QStringLiteral("ASSEMBLYLINES"),
                     {{QStringLiteral("SYSUNIQUEID"), id},
                      {QStringLiteral("ORDERNUMBER"), OrderNumber},
                      {QStringLiteral("LINESTATUS"), QStringLiteral("Open")},
                      {QStringLiteral("LINENUMBER"), GetNextAssemblyLineNumber(OrderNumber, Transaction)},
                      {QStringLiteral("CODETYPE"), kLabourCode},
                      {QStringLiteral("LINECODE"), LabourCode},
                      {QStringLiteral("LINEDESCRIPTION"), labour.value(QStringLiteral("LABOURDESCRIPTION"))},
                      {QStringLiteral("LINEUNIT"), labour.value(QStringLiteral("LABOURUNIT"))},
                      {QStringLiteral("ORDERQTY"), 0},
                      {QStringLiteral("STEPNAME"), StepName},
                      {QStringLiteral("STEPSEQUENCE"), GetAssemblyStepSequence(OrderNumber, StepName)},
                      {QStringLiteral("ORDERUNITCOST"), 0},
                      {QStringLiteral("TOTALISSUEDQTY"), 0},
                      {QStringLiteral("ACTUALUNITCOST"), 0},
                      {QStringLiteral("HEADERSYSUNIQUEID"), 0}},
                     Transaction);
    return id;
}

bool JobLineExists(const QString &OrderNumber, const QString &TaskName, const QString &LineCode, int LineNumber,
                   const QString &CodeType, db::Transaction *Transaction)
{
    QString sql = QStringLiteral("select first 1 SYSUNIQUEID from JOBLINES where ORDERNUMBER=:ORDERNUMBER and "
                                 "TASKNAME=:TASKNAME and CODETYPE=:CODETYPE and LINECODE=:LINECODE");
    QVariantMap params{{QStringLiteral("ORDERNUMBER"), OrderNumber},
                       {QStringLiteral("TASKNAME"), TaskName},
                       {QStringLiteral("CODETYPE"), CodeType},
                       {QStringLiteral("LINECODE"), LineCode}};
    // The condition and its parameter are added together, because a bound name must also appear in
    // the statement.
    if (LineNumber != 0) {
        sql += QStringLiteral(" and LINENUMBER=:LINENUMBER");
        params.insert(QStringLiteral("LINENUMBER"), LineNumber);
    }
    return common::ReadFirstRow(sql, params, Transaction).Found;
}

bool IsOrderOpenForActuals(const QString &OrderNumber, int Kind)
{
    return IsOrderOpenForCosts(OrderNumber, Kind);
}

// With date text "Mon", times "08:00" and "09:30" and notes "Pump checked" the result is "[Mon
// 08:00-09:30] Pump checked"; without times it is "[Mon] Pump checked". The texts are used as
// given, so the caller decides the date and time format.
QString LineInstructionEntry(const QString &Notes, const QString &DateText, bool UseTimes, const QString &StartText,
                             const QString &EndText)
{
    QString entry = QStringLiteral("[") + DateText;
    if (UseTimes)
        entry += QLatin1Char(' ') + StartText + QLatin1Char('-') + EndText;
    return entry + QStringLiteral("] ") + Notes;
}

namespace {

// Null or blank notes are replaced by the entry, so the text does not begin with a stray line
// break; otherwise "A" and entry "B" become "A", a carriage return and "B". The coalesce is needed
// because joining to a null would give null. Table and Column go into the statement unbound and
// must be fixed names.
void appendNotes(const QString &Table, const QString &Column, const QString &Entry, qint64 LineKey,
                 db::Transaction *Transaction)
{
    // The old notes and the entry joined by the database, so a long text
    // is never read back through the program.
    const QString sql = QStringLiteral("update ") + Table + QStringLiteral(" set ") + Column
                        + QStringLiteral(" = iif(trim(coalesce(") + Column + QStringLiteral(", '')) = '', :ENTRY, ")
                        + Column + QStringLiteral(" || ascii_char(13) || :ENTRY) where SYSUNIQUEID=:ID");
    const QVariantMap params{{QStringLiteral("ENTRY"), Entry}, {QStringLiteral("ID"), LineKey}};
    // With a caller's transaction the update waits for the caller's commit; without one it is run
    // in a transaction of its own.
    if (Transaction)
        db::execSql(database(), sql, params, Transaction);
    else
        db::runInOwnTransaction(database(), [&](db::Transaction &t) { db::execSql(database(), sql, params, &t); });
}

} // namespace

void AppendLineInstructions(const QString &Notes, int Kind, const QString &DateText, bool UseTimes,
                            const QString &StartText, const QString &EndText, qint64 LineKey,
                            db::Transaction *Transaction)
{
    // Trimming serves only this test; the notes are stored with their spaces as typed.
    if (Notes.trimmed().isEmpty())
        return;
    // Kind is the index, so the order of this list is part of the contract. It differs from the
    // order kinds in the header, where 1 is sales and 2 is assembly.
    static const QString tables[] = {QStringLiteral("JOBLINES"), QStringLiteral("ASSEMBLYLINES"),
                                     QStringLiteral("SALESLINES")};
    // Must come before the array is indexed. A kind outside 0 to 2 writes nothing and reports
    // nothing.
    if (Kind < 0 || Kind > 2)
        return;
    appendNotes(tables[Kind], QStringLiteral("LINENOTES"),
                LineInstructionEntry(Notes, DateText, UseTimes, StartText, EndText), LineKey, Transaction);
}

// Works on the same JOBLINES row as kind 0 of AppendLineInstructions but on another column, so
// invoice texts and work instructions stay apart.
void AppendInvoiceLineInstructions(const QString &Notes, const QString &DateText, bool UseTimes,
                                   const QString &StartText, const QString &EndText, qint64 LineKey,
                                   db::Transaction *Transaction)
{
    if (Notes.trimmed().isEmpty())
        return;
    appendNotes(QStringLiteral("JOBLINES"), QStringLiteral("LINEINVOICENOTES"),
                LineInstructionEntry(Notes, DateText, UseTimes, StartText, EndText), LineKey, Transaction);
}

// The date column takes only the date part of NoteDate and the time column only the time part of
// NoteTime, so the other half of each argument is ignored. The transaction is a reference because
// this note is never committed on its own.
void AddHistoryNote(const QString &NoteType, const QString &LinkedTo, const QString &Reference,
                    const QString &Category, const QString &Notes, const QDateTime &NoteDate,
                    const QDateTime &NoteTime, db::Transaction &Transaction)
{
    if (Notes.trimmed().isEmpty())
        return;
    InsertPostingRow(QStringLiteral("NOTESHISTORYMASTER"),
                     {{QStringLiteral("HISTORYNOTETYPE"), NoteType},
                      {QStringLiteral("LINKEDTO"), LinkedTo},
                      {QStringLiteral("HISTORYNOTEDATE"), NoteDate.date()},
                      {QStringLiteral("HISTORYNOTETIME"), NoteTime.time()},
                      {QStringLiteral("HISTORYNOTEREFERENCE"), Reference},
                      {QStringLiteral("HISTORYNOTECATEGORY"), Category},
                      {QStringLiteral("RECORDEDHISTORYNOTES"), Notes}},
                     &Transaction);
}

bool IsTimesheetBatchPosted(int BatchNo)
{
    return TimesheetBatchHasUpdatedLines(BatchNo);
}

QDateTime GetLastTimesheetDate(int BatchNo)
{
    return GetTimesheetBatchLastDate(BatchNo);
}

void RecalculateAndReleaseJob(const QString &OrderNumber)
{
    // Recalculation comes first so that the job stays held until its figures are done. Should it
    // throw, the release is not reached and the hold remains.
    RecalculateJobAfterActuals(OrderNumber);
    UnblockJobRecalculation(OrderNumber);
}

void RecalculateBlockedJobs()
{
    ProcessBlockedJobRecalculations();
}

} // namespace documents
