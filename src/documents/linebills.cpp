/*
 * Composes and runs the SQL that stores a custom product's bill against one order line, and adds
 * further lines to that order. The LineBill's JobLine flag picks the table and key column names,
 * its ItemCode and LineKey are bound into the bill rows, and its transaction runs the statements.
 * AddLineBOMHeader has to come first: the SetLineBOM routines only update an existing header, and
 * a replacing header call clears the steps, resources, lines and properties added before it.
 * AddCustomProductOrderLine writes an order line instead, gathering texts, tax code and price
 * before its single insert.
 */
#include "documents/linebills.h"

#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "documents/jobtasks.h"
#include "documents/numbering.h"
#include "documents/orderlines.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace documents {

namespace {

// "JOB" or "SALES" before each bill table's name, and the line key column.
QString prefixOf(const LineBill &Bill)
{
    // The same word opens the table name and the key column, so the two cannot disagree: a job
    // line writes JOBBOMSTEPS by JOBLINESYSUNIQUEID, a sales line SALESBOMSTEPS by
    // SALESLINESYSUNIQUEID.
    return Bill.JobLine ? QStringLiteral("JOB") : QStringLiteral("SALES");
}

QString keyColumnOf(const LineBill &Bill)
{
    return prefixOf(Bill) + QStringLiteral("LINESYSUNIQUEID");
}

db::Transaction &transactionOf(const LineBill &Bill)
{
    // Throws before a query is built. The functions below that dereference Bill.Transaction
    // directly rely on an earlier call of this one for the same Bill.
    if (!Bill.Transaction)
        throw db::UsageError(QStringLiteral("A line's bill is written in a transaction"));
    return *Bill.Transaction;
}

// "insert into <prefix><Table> (ITEMCODE, <key>, Columns…) values (…)"
// with the item and the key bound; the caller binds the rest.
struct BillInsert {
    // Open to the callers, who bind their own columns on it between construction and run().
    db::Query query;
    BillInsert(const LineBill &Bill, const char *Table, const QStringList &Columns)
        : query(transactionOf(Bill).database(), sql(Bill, Table, Columns), Bill.Transaction)
    {
        query.setParam(QStringLiteral("ITEMCODE"), Bill.ItemCode);
        query.setParam(QStringLiteral("LINEKEY"), Bill.LineKey);
    }
    static QString sql(const LineBill &Bill, const char *Table, const QStringList &Columns)
    {
        // Each column name doubles as its parameter name, so a caller's setParam names must match
        // its Columns list exactly. For a sales line's "BOMPROPERTIES" with PROPERTYNAME and
        // PROPERTYVALUE the text is "insert into SALESBOMPROPERTIES (ITEMCODE,
        // SALESLINESYSUNIQUEID, PROPERTYNAME, PROPERTYVALUE) values (:ITEMCODE, :LINEKEY,
        // :PROPERTYNAME, :PROPERTYVALUE)". Table and Columns go into the text as they are, so they
        // must stay fixed names; anything a user or script supplies belongs in a parameter.
        QStringList params;
        for (const QString &c : Columns)
            params << QLatin1Char(':') + c;
        return QStringLiteral("insert into ") + prefixOf(Bill) + QLatin1String(Table) + QStringLiteral(" (ITEMCODE, ")
               + keyColumnOf(Bill) + QStringLiteral(", ") + Columns.join(QStringLiteral(", "))
               + QStringLiteral(") values (:ITEMCODE, :LINEKEY, ") + params.join(QStringLiteral(", "))
               + QLatin1Char(')');
    }
    // Takes the Bill the insert was constructed with: the constructor has already refused a null
    // transaction, so the pointer is not tested again here.
    int run(const LineBill &Bill) { return common::ExecuteAutoCommitted(*Bill.Transaction, query); }
};

// An update of the header of this line and item.
int updateHeader(const LineBill &Bill, const QString &Assignments, const QVariantMap &Values)
{
    // Assignments is SQL text whose placeholders must be the keys of Values. It must not use
    // :LINEKEY or :ITEMCODE, which belong to the where clause and are bound last. The result is
    // the number of headers matched.
    db::Query q(transactionOf(Bill).database(),
                QStringLiteral("update ") + prefixOf(Bill) + QStringLiteral("BOMMASTER set ") + Assignments
                    + QStringLiteral(" where ") + keyColumnOf(Bill) + QStringLiteral(" = :LINEKEY and ITEMCODE = :ITEMCODE"),
                Bill.Transaction);
    for (auto it = Values.constBegin(); it != Values.constEnd(); ++it)
        q.setParam(it.key(), it.value());
    q.setParam(QStringLiteral("LINEKEY"), Bill.LineKey);
    q.setParam(QStringLiteral("ITEMCODE"), Bill.ItemCode);
    return common::ExecuteAutoCommitted(*Bill.Transaction, q);
}

QString scaleOrMinutes(const QString &Scale)
{
    // Trimming only decides whether the scale is blank; a scale that is not blank is stored as
    // given, outer spaces included.
    return Scale.trimmed().isEmpty() ? QStringLiteral("Minutes") : Scale;
}

} // namespace

int AddLineBOMHeader(const LineBill &Bill, const QString &ItemDescription, bool ReplaceExisting)
{
    // The unit of work keeps the deletes and the insert in one commit. Without it the insert would
    // commit by itself, apart from the deletes before it. An error on the way leaves before
    // unit.commit() is reached.
    db::Transaction &transaction = transactionOf(Bill);
    transaction.ensureStarted();
    db::UnitOfWork unit(&transaction);
    if (ReplaceExisting) {
        // A bill table added to the Add routines belongs in this list too, or its old rows would
        // survive a replacement. Rows are picked by line key and item together, so a bill of the
        // same line under another ITEMCODE is left alone.
        for (const char *table : {"BOMMASTER", "BOMSTEPS", "BOMRESOURCES", "BOMLINES", "BOMPROPERTIES"}) {
            db::Query q(transaction.database(),
                        QStringLiteral("delete from ") + prefixOf(Bill) + QLatin1String(table) + QStringLiteral(" where ")
                            + keyColumnOf(Bill) + QStringLiteral(" = :LINEKEY and ITEMCODE = :ITEMCODE"),
                        &transaction);
            q.setParam(QStringLiteral("LINEKEY"), Bill.LineKey);
            q.setParam(QStringLiteral("ITEMCODE"), Bill.ItemCode);
            q.execute();
        }
    }
    BillInsert insert(Bill, "BOMMASTER", {QStringLiteral("ITEMDESCRIPTION")});
    insert.query.setParam(QStringLiteral("ITEMDESCRIPTION"), ItemDescription);
    // Counts the inserted header only; the rows deleted above are not part of the answer.
    const int rows = insert.run(Bill);
    unit.commit();
    return rows;
}

int AddLineBOMStep(const LineBill &Bill, const QString &StepName, int StepSequence, const QString &StepDescription,
                   const QString &StepInstructions)
{
    // STEPNAME is what the step's resources and component lines repeat to name their step, so the
    // same spelling has to be passed to all three routines. The sequence is stored as given and
    // not numbered here.
    BillInsert insert(Bill, "BOMSTEPS",
                      {QStringLiteral("STEPSEQUENCE"), QStringLiteral("STEPNAME"), QStringLiteral("STEPDESCRIPTION"),
                       QStringLiteral("STEPINSTRUCTIONS")});
    insert.query.setParam(QStringLiteral("STEPSEQUENCE"), StepSequence);
    insert.query.setParam(QStringLiteral("STEPNAME"), StepName);
    insert.query.setParam(QStringLiteral("STEPDESCRIPTION"), StepDescription);
    insert.query.setParam(QStringLiteral("STEPINSTRUCTIONS"), StepInstructions);
    return insert.run(Bill);
}

int AddLineBOMResource(const LineBill &Bill, const QString &StepName, const QString &ResourceType,
                       const QString &ResourceName)
{
    // The resource names its step by STEPNAME, next to the line key and item that BillInsert
    // binds.
    BillInsert insert(Bill, "BOMRESOURCES",
                      {QStringLiteral("STEPNAME"), QStringLiteral("RESOURCETYPE"), QStringLiteral("RESOURCENAME")});
    insert.query.setParam(QStringLiteral("STEPNAME"), StepName);
    insert.query.setParam(QStringLiteral("RESOURCETYPE"), ResourceType);
    insert.query.setParam(QStringLiteral("RESOURCENAME"), ResourceName);
    return insert.run(Bill);
}

int AddLineBOMLine(const LineBill &Bill, const QString &StepName, const QString &CodeType, const QString &LineCode,
                   double LineQty, int LineNumber, double ScrapPercent, const QString &RunOrSetup,
                   const QString &PosReference, const QString &LineInstructions)
{
    // LineQty goes into PERQTY and the scrap percentage is kept beside it without being worked in:
    // a quantity of 2 with 5 percent scrap stores 2 and 5, not 2.1. The column list and the
    // bindings below must change together.
    BillInsert insert(Bill, "BOMLINES",
                      {QStringLiteral("STEPNAME"), QStringLiteral("CODETYPE"), QStringLiteral("LINECODE"),
                       QStringLiteral("PERQTY"), QStringLiteral("LINENUMBER"), QStringLiteral("LINESCRAPPERCENT"),
                       QStringLiteral("RUNORSETUP"), QStringLiteral("POSITIONREFERENCE"),
                       QStringLiteral("LINEINSTRUCTIONS")});
    insert.query.setParam(QStringLiteral("STEPNAME"), StepName);
    insert.query.setParam(QStringLiteral("CODETYPE"), CodeType);
    insert.query.setParam(QStringLiteral("LINECODE"), LineCode);
    insert.query.setParam(QStringLiteral("PERQTY"), LineQty);
    insert.query.setParam(QStringLiteral("LINENUMBER"), LineNumber);
    insert.query.setParam(QStringLiteral("LINESCRAPPERCENT"), ScrapPercent);
    insert.query.setParam(QStringLiteral("RUNORSETUP"), RunOrSetup);
    insert.query.setParam(QStringLiteral("POSITIONREFERENCE"), PosReference);
    insert.query.setParam(QStringLiteral("LINEINSTRUCTIONS"), LineInstructions);
    return insert.run(Bill);
}

int AddLineBOMProperty(const LineBill &Bill, const QString &PropertyName, const QString &PropertyValue)
{
    // A plain insert that does not look for an earlier row of the same name; setting a property
    // again is a second insert, not an update.
    BillInsert insert(Bill, "BOMPROPERTIES", {QStringLiteral("PROPERTYNAME"), QStringLiteral("PROPERTYVALUE")});
    insert.query.setParam(QStringLiteral("PROPERTYNAME"), PropertyName);
    insert.query.setParam(QStringLiteral("PROPERTYVALUE"), PropertyValue);
    return insert.run(Bill);
}

int SetLineBOMSetupDuration(const LineBill &Bill, double SetupDuration, const QString &SetupDurationScale)
{
    // Duration and scale go in one statement, so a number is not left with the scale of an earlier
    // one. A duration of 15 with a blank scale stores 15 and "Minutes".
    return updateHeader(Bill, QStringLiteral("SETUPDURATION = :D, SETUPDURATIONSCALE = :S"),
                        {{QStringLiteral("D"), SetupDuration}, {QStringLiteral("S"), scaleOrMinutes(SetupDurationScale)}});
}

int SetLineBOMRunDuration(const LineBill &Bill, double RunDuration, const QString &RunDurationScale)
{
    // The run duration is kept in the header's ASSEMBLYDURATION columns; no column carries the
    // word "run".
    return updateHeader(Bill, QStringLiteral("ASSEMBLYDURATION = :D, ASSEMBLYDURATIONSCALE = :S"),
                        {{QStringLiteral("D"), RunDuration}, {QStringLiteral("S"), scaleOrMinutes(RunDurationScale)}});
}

int SetLineBOMInstructions(const LineBill &Bill, const QString &BOMInstructions)
{
    // Replaces the whole text, so a second call does not append to the first.
    return updateHeader(Bill, QStringLiteral("ASSEMBLYINSTRUCTIONS = :I"), {{QStringLiteral("I"), BOMInstructions}});
}

int SetLineBOMLeadTime(const LineBill &Bill, int LeadTime)
{
    // Like the other header updates it touches only its own columns, so they may come in any order
    // after the header. Replacing the header drops what they set, and they must then run again.
    return updateHeader(Bill, QStringLiteral("ASSEMBLYLEADTIME = :L"), {{QStringLiteral("L"), LeadTime}});
}

int AddCustomProductOrderLine(const LineBill &Bill, const QString &OrderNumber, const QString &Customer,
                              const QString &CodeType, const QString &LineCode, const db::Decimal &LineQty,
                              const db::Money &UnitPrice, const QString &AlternateDescription)
{
    // Only JobLine and the transaction are taken from Bill here; ItemCode and LineKey play no
    // part, so the new line carries no link to the bill.
    db::Transaction &transaction = transactionOf(Bill);
    const QString table = Bill.JobLine ? QStringLiteral("JOBLINES") : QStringLiteral("SALESLINES");
    db::Query q(transaction.database(), common::BuildInsertSQL(table, false, QString()), &transaction);
    q.setParam(QStringLiteral("ORDERNUMBER"), OrderNumber);
    q.setParam(QStringLiteral("LINESTATUS"), QStringLiteral("Open"));
    // The numbering gets the caller's transaction, so that it can count lines added earlier in it
    // and not yet committed.
    q.setParam(QStringLiteral("LINENUMBER"), Bill.JobLine ? GetNextJobLineNumber(OrderNumber, &transaction)
                                                          : GetNextSalesLineNumber(OrderNumber, &transaction));
    q.setParam(QStringLiteral("CODETYPE"), CodeType);
    q.setParam(QStringLiteral("LINECODE"), LineCode);

    // An item's texts from its master; every other code's from the
    // descriptors, where a labour code finds none.
    const bool item = CodeType == QLatin1String("Item Code");
    const QString master = item ? QStringLiteral("ITEMMASTER") : QStringLiteral("DESCRIPTORMASTER");
    const QString key = item ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE");
    const QString description = core::GetFieldValueByKey(
        master, item ? QStringLiteral("ITEMDESCRIPTION") : QStringLiteral("DESCRIPTORDESCRIPTION"), LineCode, key, true);
    const QString unit =
        core::GetFieldValueByKey(master, item ? QStringLiteral("ITEMUNIT") : QStringLiteral("DESCRIPTORUNIT"), LineCode,
                                 key, true);
    // The alternate text replaces the description alone; unit, analysis code and notes still come
    // from the master row.
    q.setParam(QStringLiteral("LINEDESCRIPTION"),
               AlternateDescription.trimmed().isEmpty() ? description : AlternateDescription);
    q.setParam(QStringLiteral("LINEUNIT"), unit);
    q.setParam(QStringLiteral("ANALYSISCODE"),
               core::GetFieldValueByKey(master, QStringLiteral("ANALYSISGROUP"), LineCode, key, true));
    q.setParam(QStringLiteral("LINENOTES"), core::GetFieldValueByKey(master, QStringLiteral("SALESNOTES"), LineCode, key, true));
    q.setParam(QStringLiteral("ORDERQTY"), QVariant::fromValue(LineQty));

    // The tax code and the unit must be known before the price line is built, as both are inputs
    // to it.
    QString taxCode;
    items::GetTaxCodeFromMatrix(Customer, LineCode, item ? 0 : 1, items::CustomerParty, QStringLiteral("0"), QString(),
                                taxCode);
    q.setParam(QStringLiteral("TAXCODE"), taxCode);

    items::PriceLine price = SalesPriceLine(
        CodeType, LineCode, Customer, LineQty, unit, taxCode,
        core::GetDateFieldByKey(Bill.JobLine ? QStringLiteral("JOBHEADER") : QStringLiteral("SALESHEADER"),
                                QStringLiteral("ORDERDATE"), OrderNumber, QStringLiteral("ORDERNUMBER")));
    // The pricing answers column and value pairs, bound by name, so the columns it fills are
    // decided there and not listed here.
    for (const auto &column : SalesLinePriceColumns(price, true, UnitPrice))
        q.setParam(column.first, column.second);
    // Marks the given price as an override: LineNeedsRepricing then passes over the line when only
    // unlocked lines are repriced, while a repricing of all lines still takes it.
    q.setParam(QStringLiteral("PRICEOVERRIDE"), 1);

    for (const char *zero : {"TOTALINVOICEDQTY", "ADDONSALESEXTWARRANTY"})
        q.setParam(QString::fromLatin1(zero), 0);
    // These columns are bound for JOBLINES alone; the other branch does the same for SALESLINES.
    if (Bill.JobLine) {
        q.setParam(QStringLiteral("REMAININGQTY"), 0);
        for (const char *zero :
             {"TOTALISSUEDQTY", "EXTENDEDTOTALCOST", "ACTUALUNITCOST", "PRICECHANGEDBYCOST", "COSTCALCULATEDBYCONTENTS"})
            q.setParam(QString::fromLatin1(zero), 0);
        QString task;
        GetTaskForNewJobLines(OrderNumber, false, task);
        q.setParam(QStringLiteral("TASKNAME"), task);
    } else {
        // A sales line works out what remains itself (a computed column).
        q.setParam(QStringLiteral("TOTALPICKEDQTY"), 0);
    }
    // Commits by itself unless a unit of work is open, so a caller that wants several lines stored
    // together or not at all must open one around the calls.
    return common::ExecuteAutoCommitted(transaction, q);
}

} // namespace documents
