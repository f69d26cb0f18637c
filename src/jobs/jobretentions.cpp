/*
 * Bills the amount held back on a job as an invoice of its own, and checks or deletes such
 * invoices. RetentionInvoiceRefusal only reads and is meant to be asked first, because the writing
 * does not repeat its tests of the codes and the originating invoice. WriteRetentionInvoice turns
 * the outcome of writeRetentionOnce into a number or a message. One transaction runs through the
 * locked retention row, the job, the new number and the three inserts; that order matters, since
 * each insert needs the number and the line needs the group's id.
 */
#include "jobs/jobretentions.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "documents/invoicedocument.h"
#include "documents/jobvalues.h"
#include "jobs/jobinvoicewriter.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>

namespace jobs {

namespace {

// No row found gives an empty map, from which each column reads as a null value; a caller that
// must tell a missing row from blank columns tests isEmpty.
QVariantMap retentionFirstRow(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params)
{
    const QVector<QVariantMap> rows = common::ReadRows(Transaction, Sql, Params);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QString retentionText(const QVariantMap &Row, const char *Column)
{
    return db::variantText(Row.value(QLatin1String(Column))).trimmed();
}

QString writeRetentionOnce(qint64 RetentionId)
{
    db::Transaction t(&core::companyDatabase(), db::TransactionParams::writeWaiting(5));
    t.ensureStarted();
    db::UnitOfWork unit(&t);
    // The row is locked as it is read, so no other transaction can change it between the tests
    // below and the commit. Without the lock two workstations could both find it open and bill it
    // twice.
    const QVariantMap row = retentionFirstRow(
        t, QStringLiteral("select * from JOBHEADERRETENTIONS where SYSUNIQUEID = :ID with lock"),
        {{QStringLiteral("ID"), RetentionId}});
    // A row that is gone, one that is closed and one that already carries an invoice number are
    // refused alike, with the same message.
    if (row.isEmpty() || retentionText(row, "RETENTIONSTATUS") == QLatin1String("Closed")
        || !retentionText(row, "RETENTIONINVOICENO").isEmpty())
        throw core::RecordRefused(kRetentionAlreadyInvoiced);
    const QVariantMap job = retentionFirstRow(t, QStringLiteral("select * from JOBHEADER where ORDERNUMBER = :O"),
                                              {{QStringLiteral("O"), row.value(QStringLiteral("ORDERNUMBER"))}});
    const QString status = retentionText(job, "ORDERSTATUS");
    // Only "OnHold" stops the invoice here; a finished or closed job can still be billed for its
    // retention. The test comes before the number is drawn, so a refusal asks for none.
    if (status == QLatin1String("OnHold"))
        throw core::RecordRefused(QStringLiteral("Sorry - this Job is ") + status);

    const QString number = documents::GetNextInvoiceNumber(&t);
    QVariantMap h;
    h.insert(QStringLiteral("INVOICENUMBER"), number);
    const QVariant date = row.value(QStringLiteral("RETENTIONACTUALDATE"));
    // A retention without an actual date is invoiced under the workstation's current date.
    h.insert(QStringLiteral("INVOICEDATE"), db::isNullValue(date) ? QVariant(QDate::currentDate()) : date);
    h.insert(QStringLiteral("INVOICETYPE"), QStringLiteral("Generated Invoice"));
    h.insert(QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed"));
    for (const char *f : {"CHARGEFREIGHT", "FREIGHTTAXABLE", "FREIGHTINCLUDESTAX", "INVOICEREVERSED",
                          "BEENPRINTEDONSTATEMENT", "NOTONSTATEMENT"})
        h.insert(QLatin1String(f), 0);
    // The header is addressed to the billing customer, while the group and the line below carry
    // the job's own customer; the two may differ.
    h.insert(QStringLiteral("CUSTOMER"), job.value(QStringLiteral("BILLINGCUSTOMER")));
    for (const char *f : {"BILLINGADDRESS1", "BILLINGADDRESS2", "BILLINGADDRESS3", "BILLINGPOSTALCODE", "BILLINGSTATE",
                          "BILLINGCITY", "BILLINGCOUNTRY", "BILLINGPHONE", "BILLINGFAX", "BILLINGEMAIL", "TAXGROUP",
                          "CREDITTERM"})
        h.insert(QLatin1String(f), job.value(QLatin1String(f)));
    h.insert(QStringLiteral("CURRENCYCODE"), job.value(QStringLiteral("INVOICECURRENCYCODE")));
    h.insert(QStringLiteral("EXCHANGERATE"), job.value(QStringLiteral("INVOICEEXCHANGERATE")));
    h.insert(QStringLiteral("RETENTIONINVOICE"), 1);
    documents::InsertStoredRow(t, QStringLiteral("SALESINVOICEHEADER"), h);

    QVariantMap g;
    g.insert(QStringLiteral("INVOICENUMBER"), number);
    g.insert(QStringLiteral("GROUPNO"), 1);
    g.insert(QStringLiteral("ORDERNUMBER"), job.value(QStringLiteral("ORDERNUMBER")));
    g.insert(QStringLiteral("GROUPREFERENCE"),
             QStringLiteral("Retention Invoice for ")
                 + documents::decimalValue(row.value(QStringLiteral("RETENTIONACTUALPERCENT"))).normalized().toString()
                 + QStringLiteral(" % of the Job"));
    g.insert(QStringLiteral("GROUPDATE"), job.value(QStringLiteral("ORDERDATE")));
    g.insert(QStringLiteral("GROUPCUSTOMER"), job.value(QStringLiteral("CUSTOMER")));
    // Each entry is the shared tail of two column names: "CITY" copies the job's ORDERCITY into
    // GROUPCITY. A name added here must exist with both prefixes.
    for (const char *p : {"ADDRESS1", "ADDRESS2", "ADDRESS3", "POSTALCODE", "STATE", "CITY", "COUNTRY", "CONTACT",
                          "PHONE", "FAX", "EMAIL"})
        g.insert(QStringLiteral("GROUP") + QLatin1String(p), job.value(QStringLiteral("ORDER") + QLatin1String(p)));
    g.insert(QStringLiteral("GROUPNOTES"), job.value(QStringLiteral("INVOICENOTES")));
    g.insert(QStringLiteral("GROUPORDERTYPE"), QStringLiteral("Job Retention"));
    g.insert(QStringLiteral("CHARGEFREIGHT"), 0);
    g.insert(QStringLiteral("FREIGHTTAXABLE"), 0);
    // The id is kept because the line's HEADERSYSUNIQUEID points to this group, not to the invoice
    // header.
    const qint64 groupId = documents::InsertStoredRow(t, QStringLiteral("SALESINVOICEGROUPING"), g);

    const db::Decimal quantity(1);
    // The retention is billed as one unit, so its whole value and its stored tax go in as they
    // are; no tax is worked out from the tax code in this function. The exchange rate is the same
    // job rate the header received, which keeps header and line in step.
    const JobInvoiceLineFigures f =
        ActualsLineFigures(quantity, documents::decimalValue(row.value(QStringLiteral("RETENTIONACTUALVALUE"))),
                           documents::decimalValue(row.value(QStringLiteral("RETENTIONACTUALTAX"))),
                           job.value(QStringLiteral("INVOICEEXCHANGERATE")));
    QVariantMap l;
    l.insert(QStringLiteral("INVOICENUMBER"), number);
    l.insert(QStringLiteral("GROUPNO"), 1);
    l.insert(QStringLiteral("ORDERNUMBER"), job.value(QStringLiteral("ORDERNUMBER")));
    l.insert(QStringLiteral("LINENUMBER"), row.value(QStringLiteral("RETENTIONLINENUMBER")));
    l.insert(QStringLiteral("CODETYPE"), QStringLiteral("Descriptor Code"));
    // The names do not follow one prefix rule (TAXCODE comes from RETENTIONTAXCODE, but
    // ANALYSISCODE from RETENTIONANALYSISGROUP), so the pairs are spelled out.
    const struct {
        const char *line, *retention;
    } copied[] = {{"LINECODE", "RETENTIONLINECODE"},   {"LINEDESCRIPTION", "RETENTIONDESCRIPTION"},
                  {"LINEUNIT", "RETENTIONLINEUNIT"},   {"LINENOTES", "RETENTIONNOTES"},
                  {"TAXCODE", "RETENTIONTAXCODE"},     {"ANALYSISCODE", "RETENTIONANALYSISGROUP"}};
    for (const auto &c : copied)
        l.insert(QLatin1String(c.line), db::resolveBlob(row.value(QLatin1String(c.retention))));
    l.insert(QStringLiteral("INVOICEQTY"), QVariant::fromValue(quantity));
    l.insert(QStringLiteral("INVOICEUNITPRICE"), QVariant::fromValue(f.unitPrice));
    l.insert(QStringLiteral("INVOICEUNITTAX"), QVariant::fromValue(f.unitTax));
    l.insert(QStringLiteral("EXTENDEDNETTPRICE"), QVariant::fromValue(f.nett));
    l.insert(QStringLiteral("EXTENDEDTAX"), QVariant::fromValue(f.tax));
    l.insert(QStringLiteral("EXTENDEDTOTALPRICE"), QVariant::fromValue(f.total));
    l.insert(QStringLiteral("CUSTOMERCODE"), job.value(QStringLiteral("CUSTOMER")));
    // Ties the line to its retention row. Nothing in this function sets the row's status or
    // invoice number; that is left to the database when the line arrives, so the link must be on
    // the line as it is inserted.
    l.insert(QStringLiteral("SOURCESYSUNIQUEID"), RetentionId);
    l.insert(QStringLiteral("HEADERSYSUNIQUEID"), groupId);
    l.insert(QStringLiteral("DISCOUNTPERCENT"), 0);
    l.insert(QStringLiteral("DISCOUNTAMOUNT"), 0);
    documents::InsertStoredRow(t, QStringLiteral("SALESINVOICELINES"), l);
    // An exception before this point leaves the unit uncommitted, so header, group and line are
    // stored together or not at all.
    unit.commit();
    return number;
}

} // namespace

// The first failing test decides the text. A row without an originating invoice skips the last
// test; with one, any print status other than exactly "Printed" refuses.
QString RetentionInvoiceRefusal(const QVariantMap &Row)
{
    if (retentionText(Row, "RETENTIONLINECODE").isEmpty())
        return QStringLiteral("Please select the Code for the Retention Invoice");
    if (retentionText(Row, "RETENTIONTAXCODE").isEmpty())
        return QStringLiteral("Please select the Tax Code for the Retention Invoice");
    const QString origin = retentionText(Row, "ORIGINATINGINVOICE");
    if (!origin.isEmpty()
        && core::GetFieldValueByKey(QStringLiteral("SALESINVOICEHEADER"), QStringLiteral("PRINTSTATUS"), origin,
                                    QStringLiteral("INVOICENUMBER"))
               != QLatin1String("Printed"))
        return QStringLiteral("The Originating Invoice has not been Printed");
    return QString();
}

// Both kinds of failure caught here end in a blank number after their message, so a caller needs
// to test only for blank. A conflict, such as the row being held by another workstation, gets the
// try-again text instead of the database's own. Other exceptions pass through to the caller.
QString WriteRetentionInvoice(qint64 RetentionId)
{
    try {
        return writeRetentionOnce(RetentionId);
    } catch (const core::RecordRefused &e) {
        core::ShowInformationMessage(e.text());
    } catch (const db::DbError &e) {
        core::ShowMessageDialog(e.isConflict()
                                    ? QStringLiteral("This document is being updated at another workstation, please try again")
                                    : db::composedMessage(e, db::errorEventKind(e)),
                                core::MsgKind::Error, ui::BtnOK);
    }
    return QString();
}

bool DeleteRetentionInvoice(const QString &OrderNumber, const QString &InvoiceNumber)
{
    // A row without an invoice leaves here, before the deletion routine is reached with a blank
    // number.
    if (InvoiceNumber.trimmed().isEmpty())
        return false;
    return documents::DeleteJobOrderInvoice(OrderNumber, InvoiceNumber);
}

} // namespace jobs
