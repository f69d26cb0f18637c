/*
 * Builds sales invoice lines from a job, either from one schedule row or from groups of actual
 * entries. Both ways read in the caller's transaction, collect a map of column values and hand it
 * to a shared step that rounds the figures, checks the line and adds it to the document. The
 * actuals path then uses the key of the new line for its stock rows. A refused line leaves by
 * exception, and nothing here takes back lines added before it.
 */
#include "invoicing/jobinvoicelines.h"

#include "invoicing/invoicelines.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "documents/jobinvoicefigures.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

namespace invoicing {

namespace {

using documents::decimalValue;

const QString kJobLineSet = QStringLiteral("qryDetailLines_");
const QString kJobVariantSet = QStringLiteral("qryVariants_");

// The tax rate of a code as a fraction (percent / 100); 0 for an unknown code.
db::Decimal jobTaxFraction(db::Transaction &Transaction, const QVariant &TaxCode)
{
    const QVariant rate = db::selectValue(core::companyDatabase(),
                                          QStringLiteral("select TAXRATE from TAXCODES where TAXCODE = :CODE"),
                                          {{QStringLiteral("CODE"), TaxCode}}, &Transaction);
    // A TAXRATE of 20 gives 0.2, so a price times this result is its tax.
    return decimalValue(rate) / db::Decimal(100);
}

// Without this rule a job that has no rate would have its prices multiplied by zero.
db::Decimal jobRate(const QVariant &Rate)
{
    const db::Decimal rate = decimalValue(Rate);
    return rate.isZero() ? db::Decimal(1) : rate;
}

// Finds the key of the group row that the invoice lines store as HEADERSYSUNIQUEID. The group row
// must already be readable in this transaction when the lines are built.
QVariant jobGroupKey(db::Transaction &Transaction, const QString &InvoiceNumber, int GroupNo)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select SYSUNIQUEID from SALESINVOICEGROUPING "
                                          "where INVOICENUMBER = :INVOICENUMBER and GROUPNO = :GROUPNO"),
                           {{QStringLiteral("INVOICENUMBER"), InvoiceNumber}, {QStringLiteral("GROUPNO"), GroupNo}},
                           &Transaction);
}

// The line rules a generated line passes before it is stored.
void checkJobLine(db::Transaction &Transaction, const QVariantMap &Line)
{
    LinePostFacts facts;
    facts.NewLine = true;
    facts.CodeType = db::variantText(Line.value(QStringLiteral("CODETYPE")));
    facts.Code = db::variantText(Line.value(QStringLiteral("LINECODE")));
    facts.Unit = db::variantText(Line.value(QStringLiteral("LINEUNIT")));
    // The quantity is read back from the map, so INVOICEQTY must be inserted before this check
    // runs.
    facts.NewQty = decimalValue(Line.value(QStringLiteral("INVOICEQTY")));
    // An empty text accepts the line. Any other text becomes the message of the exception, thrown
    // before the line reaches the document.
    const QString refusal = CheckInvoiceLinePost(facts, &Transaction);
    if (!refusal.isEmpty())
        throw core::RecordRefused(refusal);
}

// Appends the line and returns its key, which its stock detail names.
QVariant appendJobLine(documents::TDocument &Invoice, db::Transaction &Transaction, QVariantMap Line,
                       const db::Decimal &Quantity, const db::Decimal &UnitPrice, const db::Decimal &UnitTax)
{
    // All unit and extended amounts below come from this one result, so they follow the same
    // rounding. Callers pass price and tax converted but not yet rounded.
    const documents::JobInvoiceLineFigures f = documents::RoundJobInvoiceLine(Quantity, UnitPrice, UnitTax);
    // Line is this function's own copy, so these inserts do not reach the caller's map.
    Line.insert(QStringLiteral("INVOICEQTY"), QVariant::fromValue(Quantity));
    Line.insert(QStringLiteral("DELIVERYORSCHEDULENO"), 0);
    Line.insert(QStringLiteral("INVOICEUNITCOST"), QVariant::fromValue(db::Decimal(0)));
    Line.insert(QStringLiteral("INVOICEUNITPRICE"), QVariant::fromValue(f.unitPrice));
    Line.insert(QStringLiteral("INVOICEUNITTAX"), QVariant::fromValue(f.unitTax));
    Line.insert(QStringLiteral("EXTENDEDNETTPRICE"), QVariant::fromValue(f.nett));
    Line.insert(QStringLiteral("EXTENDEDTAX"), QVariant::fromValue(f.tax));
    Line.insert(QStringLiteral("EXTENDEDTOTALPRICE"), QVariant::fromValue(f.total));
    Line.insert(QStringLiteral("CUSTOMERCODE"), QString());
    checkJobLine(Transaction, Line);
    Invoice.addLine(kJobLineSet, Line);
    // Relies on addLine leaving the set on the new row. Moving the set in between would return the
    // key of another line.
    return Invoice.lines(kJobLineSet).fieldByName(QStringLiteral("SYSUNIQUEID")).value();
}

} // namespace

// Under the approvals rule an unapproved row looks just like a missing one: the query finds
// nothing and the result is 0, without an error.
int AddJobScheduleInvoiceLines(documents::TDocument &Invoice, db::Transaction &Transaction, int GroupNo,
                               const QString &InvoiceNumber, const QVariant &Rate, qint64 ScheduleRowId,
                               const JobLineConditions &Conditions)
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                               "INVOICEQTY, PLANNEDNETTVALUE, LINEINVOICENOTES, TAXCODE, ANALYSISCODE "
                               "from JOBINVOICESCHEDULE where SYSUNIQUEID = :ID")
                    + (Conditions.ApprovalsOnly ? QStringLiteral(" and LINEAPPROVED = 1") : QString()),
                &Transaction);
    q.setParam(QStringLiteral("ID"), ScheduleRowId);
    q.execute();
    QVariantMap row;
    // The values are copied out, with blobs resolved while the query is still open, because the
    // steps below need them after it is closed.
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columns().at(i).name, db::resolveBlob(q.value(i)));
    q.close();
    if (row.isEmpty())
        return 0;
    const db::Decimal quantity = decimalValue(row.value(QStringLiteral("INVOICEQTY")));
    if (quantity.isZero())
        return 0;

    const db::Decimal rate = jobRate(Rate);
    const db::Decimal planned = decimalValue(row.value(QStringLiteral("PLANNEDNETTVALUE")));
    const db::Decimal tax = jobTaxFraction(Transaction, row.value(QStringLiteral("TAXCODE")));
    QVariantMap line;
    line.insert(QStringLiteral("INVOICENUMBER"), InvoiceNumber);
    line.insert(QStringLiteral("GROUPNO"), GroupNo);
    line.insert(QStringLiteral("HEADERSYSUNIQUEID"), jobGroupKey(Transaction, InvoiceNumber, GroupNo));
    for (const char *c : {"ORDERNUMBER", "LINENUMBER", "CODETYPE", "LINECODE", "LINEDESCRIPTION", "LINEUNIT",
                          "TAXCODE", "ANALYSISCODE"})
        line.insert(QLatin1String(c), row.value(QLatin1String(c)));
    // The schedule path has no job line behind it and stores 0 here, while the actuals path stores
    // a key taken from its job line.
    line.insert(QStringLiteral("SOURCESYSUNIQUEID"), 0);
    line.insert(QStringLiteral("DISCOUNTAMOUNT"), QVariant::fromValue(db::Decimal(0)));
    line.insert(QStringLiteral("DISCOUNTPERCENT"), 0);
    line.insert(QStringLiteral("LINENOTES"), row.value(QStringLiteral("LINEINVOICENOTES")));
    // The planned value goes in as the unit price. With a planned value of 100, a rate of 1.5 and
    // a tax rate of 20, the unit price is 150 and the unit tax 30.
    appendJobLine(Invoice, Transaction, line, quantity, planned * rate, rate * (planned * tax));
    return 1;
}

int AddJobActualsInvoiceLines(documents::TDocument &Invoice, db::Transaction &Transaction, const QString &Job,
                              int GroupNo, const QString &InvoiceNumber, const QVariant &Rate,
                              const JobLineConditions &Conditions)
{
    const QList<QList<QVariantMap>> byLine = documents::JobEntriesToInvoice(
        Transaction, Job, Conditions.ApprovalsOnly, Conditions.From, Conditions.To);
    if (byLine.isEmpty())
        return 0;
    const db::Decimal rate = jobRate(Rate);
    // Looked up once, since all lines of this call go on the same group.
    const QVariant groupKey = jobGroupKey(Transaction, InvoiceNumber, GroupNo);
    for (const QList<QVariantMap> &entries : byLine) {
        // The first entry speaks for its whole list: order number, price, tax code and notes are
        // read from it alone. The entries of one list must therefore agree on these, and a list
        // must not be empty.
        const QVariantMap &jobLine = entries.first();
        db::Decimal quantity(0);
        // Entries with 3 and 1.5 left make a line of 4.5. Should they cancel out to 0, the line is
        // still written, so their stock rows have a line to name.
        for (const QVariantMap &e : entries)
            quantity = quantity + documents::JobEntryChargeableLeft(e);
        const db::Decimal price = decimalValue(jobLine.value(QStringLiteral("ORDERUNITPRICE")));
        const db::Decimal tax = jobTaxFraction(Transaction, jobLine.value(QStringLiteral("TAXCODE")));
        QVariantMap line;
        line.insert(QStringLiteral("INVOICENUMBER"), InvoiceNumber);
        line.insert(QStringLiteral("GROUPNO"), GroupNo);
        line.insert(QStringLiteral("HEADERSYSUNIQUEID"), groupKey);
        line.insert(QStringLiteral("ORDERNUMBER"), jobLine.value(QStringLiteral("LINEORDERNUMBER")));
        for (const char *c : {"LINENUMBER", "CODETYPE", "LINECODE", "LINEDESCRIPTION", "LINEUNIT", "TAXCODE",
                              "ANALYSISCODE", "DISCOUNTAMOUNT", "DISCOUNTPERCENT"})
            line.insert(QLatin1String(c), jobLine.value(QLatin1String(c)));
        line.insert(QStringLiteral("SOURCESYSUNIQUEID"), jobLine.value(QStringLiteral("HEADERSYSUNIQUEID")));
        line.insert(QStringLiteral("LINENOTES"), db::resolveBlob(jobLine.value(QStringLiteral("LINEINVOICENOTES"))));
        const QVariant lineKey = appendJobLine(Invoice, Transaction, line, quantity, price * rate, price * tax * rate);

        // The line has to be appended first, because each stock row carries its key.
        for (const QVariantMap &e : entries)
            Invoice.addLine(kJobVariantSet, documents::JobEntryStockRow(e, InvoiceNumber, jobLine, lineKey));
    }
    return int(byLine.size());
}

} // namespace invoicing
