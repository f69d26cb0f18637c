/*
 * Turns a job order into a saved sales invoice, with control running through WriteJobInvoice:
 * refusals on the stored job, choice of a number, a row lock, the tests under that lock, then
 * header, group, lines and save in one transaction. The invoice document is the shared state, and
 * its parts must be filled in that order, since the lines read the invoice number from the header
 * and the key from the group. Both kinds of invoice share the header and group code and part at
 * the lines, where a schedule row gives one line and actual entries give one line per job line.
 * Failures inside the transaction travel as exceptions to one place, which shows them and rolls
 * back.
 */
#include "jobs/jobinvoicewriter.h"

#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "crm/partyreads.h"
#include "documents/document.h"
#include "documents/frminvoicenumber.h"
#include "documents/invoicedocument.h"
#include "documents/jobvalues.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>
#include <functional>
#include <QLineEdit>

namespace jobs {

namespace {

const QString kLockedMessage =
    QStringLiteral("This document is being updated at another workstation, please try again");
const QString kGroups = QStringLiteral("qryInvoiceGrouping_");
const QString kLines = QStringLiteral("qryDetailLines_");
const QString kVariants = QStringLiteral("qryVariants_");

QString jobText(const QVariantMap &Row, const char *Column)
{
    return db::variantText(Row.value(QLatin1String(Column)));
}

db::Decimal jobDecimal(const QVariant &Value)
{
    return documents::decimalValue(Value);
}

// Lets callers multiply without a test of their own: a job with no rate or a rate of 0 is priced
// at 1, where the plain product would turn every amount into 0.
db::Decimal invoiceRate(const QVariant &Rate)
{
    const db::Decimal rate = jobDecimal(Rate);
    return rate.isZero() ? db::Decimal(1) : rate;
}

// The first row of a select in Transaction, its columns by name; empty when
// there is none.
QVariantMap firstJobRow(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params,
                        const QString &Description = QString())
{
    db::Query q(&core::companyDatabase(), Sql, &Transaction);
    if (!Description.isEmpty())
        q.description = Description;
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    QVariantMap row;
    // Further rows are ignored, so the select must name its row by key. The map's keys are the
    // column names as the database returns them, and an empty map is how callers learn that no row
    // was found.
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columns().at(i).name, db::resolveBlob(q.value(i)));
    q.close();
    return row;
}

} // namespace

bool JobInvoiceNumberTaken(const QString &Number, db::Transaction *Transaction)
{
    // Upper case on both sides makes "ab-1" and "AB-1" the same number. Any row found makes the
    // value valid. Without a transaction the shared read transaction is used, which serves for
    // proposals; the test before writing passes the writing transaction instead.
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 1 from SALESINVOICEHEADER "
                                          "where upper(INVOICENUMBER) = upper(:N)"),
                           {{QStringLiteral("N"), Number}},
                           Transaction ? Transaction : core::companyReadTransaction())
        .isValid();
}

// A generated number no header holds yet.
static QString freeGeneratedNumber()
{
    for (;;) {
        const QString number = documents::GetNextInvoiceNumber();
        if (!JobInvoiceNumberTaken(number, nullptr))
            return number;
    }
}

bool ChooseJobInvoiceNumber(const QString &OrderNumber, QString &Number, bool &Typed)
{
    Typed = false;
    // Any setting other than "Manual", in whatever case, takes the generated number, a blank
    // setting included. Typed stays false on this path, and WriteJobInvoice then skips its later
    // test of the number.
    if (core::GetSQLFieldAsString(QStringLiteral("JOBRULES"), QStringLiteral("JOBINVOICENUMBERING"))
            .compare(QLatin1String("Manual"), Qt::CaseInsensitive)
        != 0) {
        Number = documents::GetNextInvoiceNumber();
        return true;
    }
    QString proposal;
    // The counter starts at 1 on each call and stops at the first gap. With 1042-1 and 1042-3
    // taken, job 1042 is offered 1042-2, so the number of an invoice since removed can come up
    // again.
    for (int n = 1;; ++n) {
        proposal = OrderNumber + QLatin1Char('-') + QString::number(n);
        if (!JobInvoiceNumberTaken(proposal, nullptr))
            break;
    }
    documents::TfrmInvoiceNumber dialog;
    dialog.startWith(proposal);
    // Cancel leaves Number as the caller passed it, so the caller must look at the result before
    // using it.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Number = dialog.edtInvoiceNo->text().trimmed();
    // A box left blank or holding only spaces is no refusal: it means a generated number, drawn
    // until one is free. It does not count as typed.
    if (Number.isEmpty()) {
        Number = freeGeneratedNumber();
        return true;
    }
    Typed = true;
    return true;
}

namespace {

QString plainNumber(const QVariant &Value)
{
    return jobDecimal(Value).normalized().toString();
}

QString shortDate(const QVariant &Value)
{
    // The run's own short date format wins; the system locale is used only when that format is
    // blank.
    const QDate date = db::variantDateTime(Value).date();
    const QString format = core::run().RunFormatSettings.shortDateFormat;
    return format.isEmpty() ? QLocale().toString(date, QLocale::ShortFormat) : date.toString(format);
}

// A QVariantMap is sorted by key, so the fields are set in alphabetical order of column name and
// not in the order the caller inserted them. A field that must be set after another cannot rely on
// this helper. Each key must be a column of the header, as it is looked up by name.
void setHeaderFields(db::DataSet &Header, const QVariantMap &Values)
{
    for (auto it = Values.cbegin(); it != Values.cend(); ++it)
        Header.fieldByName(it.key()).setValue(it.value());
}

// The header of the invoice as the job and the schedule row give it.
void fillJobInvoiceHeader(documents::TDocument &Invoice, const QString &Number, const QVariantMap &Job,
                          JobInvoiceKind Kind, const QVariantMap &Row)
{
    QVariantMap h;
    h.insert(QStringLiteral("INVOICENUMBER"), Number);
    const QVariant actualDate = Row.value(QStringLiteral("ACTUALDATE"));
    // Only a schedule row can carry a date of its own. Actual entries, and a row whose ACTUALDATE
    // is null, are dated today.
    h.insert(QStringLiteral("INVOICEDATE"), Kind == JobInvoiceKind::Schedule && !db::isNullValue(actualDate)
                                                ? actualDate
                                                : QVariant(QDate::currentDate()));
    h.insert(QStringLiteral("INVOICETYPE"), QStringLiteral("Generated Invoice"));
    h.insert(QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed"));
    for (const char *f : {"CHARGEFREIGHT", "FREIGHTTAXABLE", "FREIGHTINCLUDESTAX", "INVOICEREVERSED",
                          "BEENPRINTEDONSTATEMENT", "NOTONSTATEMENT"})
        h.insert(QLatin1String(f), 0);
    // Customer and address are taken from the same source. A billing customer on the schedule row
    // brings that customer's address; a blank one, and every invoice from actuals, uses the
    // customer and billing address held on the job.
    const QString billTo = Kind == JobInvoiceKind::Schedule ? jobText(Row, "BILLINGCUSTOMER").trimmed() : QString();
    crm::PartyAddress address;
    if (!billTo.isEmpty()) {
        crm::GetCustomerAddress(billTo, address);
        h.insert(QStringLiteral("CUSTOMER"), billTo);
        // The two arrays are matched by position, so a part added or moved in one must be added or
        // moved in the other, and the loop's count of 10 changed with them. The fifth pair, for
        // example, puts address.State in BILLINGSTATE.
        const QString parts[] = {address.Address1, address.Address2, address.Address3, address.PostalCode,
                                 address.State,    address.City,     address.Country,  address.Phone,
                                 address.Fax,      address.Email};
        const char *names[] = {"ADDRESS1", "ADDRESS2", "ADDRESS3", "POSTALCODE", "STATE",
                               "CITY",     "COUNTRY",  "PHONE",    "FAX",        "EMAIL"};
        for (int i = 0; i < 10; ++i)
            h.insert(QStringLiteral("BILLING") + QLatin1String(names[i]), db::trimmedOrNull(parts[i]));
    } else {
        h.insert(QStringLiteral("CUSTOMER"), Job.value(QStringLiteral("BILLINGCUSTOMER")));
        for (const char *f : {"BILLINGADDRESS1", "BILLINGADDRESS2", "BILLINGADDRESS3", "BILLINGPOSTALCODE",
                              "BILLINGSTATE", "BILLINGCITY", "BILLINGCOUNTRY", "BILLINGPHONE", "BILLINGFAX",
                              "BILLINGEMAIL"})
            h.insert(QLatin1String(f), Job.value(QLatin1String(f)));
    }
    // Tax group, credit term, currency and rate are the job's even when the schedule row bills
    // another customer, so that customer's own terms do not reach the invoice here.
    h.insert(QStringLiteral("TAXGROUP"), Job.value(QStringLiteral("TAXGROUP")));
    h.insert(QStringLiteral("CREDITTERM"), Job.value(QStringLiteral("CREDITTERM")));
    h.insert(QStringLiteral("CURRENCYCODE"), Job.value(QStringLiteral("INVOICECURRENCYCODE")));
    h.insert(QStringLiteral("EXCHANGERATE"), Job.value(QStringLiteral("INVOICEEXCHANGERATE")));
    setHeaderFields(Invoice.header(), h);
}

// The invoice's one group; its key, which the lines name.
QVariant addJobInvoiceGroup(documents::TDocument &Invoice, const QVariantMap &Job, JobInvoiceKind Kind,
                            const QVariantMap &Row)
{
    QVariantMap g;
    g.insert(QStringLiteral("GROUPNO"), 1);
    g.insert(QStringLiteral("ORDERNUMBER"), Job.value(QStringLiteral("ORDERNUMBER")));
    // For a schedule row the reference also tells which share is billed: a job described as "Roof"
    // with 25 planned reads "Roof (Planned for", the date, then "- 25%)". The date is the job's
    // ORDERDATE, not a date from the schedule row.
    QString reference = jobText(Job, "ORDERDESCRIPTION");
    if (Kind == JobInvoiceKind::Schedule)
        reference += QStringLiteral(" (Planned for ") + shortDate(Job.value(QStringLiteral("ORDERDATE")))
                     + QStringLiteral(" - ") + plainNumber(Row.value(QStringLiteral("PLANNEDPERCENTAGE")))
                     + QStringLiteral("%)");
    g.insert(QStringLiteral("GROUPREFERENCE"), reference);
    g.insert(QStringLiteral("GROUPDATE"), Job.value(QStringLiteral("ORDERDATE")));
    g.insert(QStringLiteral("GROUPCUSTOMER"), Job.value(QStringLiteral("CUSTOMER")));
    // The same suffix serves both sides, so the job's ORDERCITY becomes GROUPCITY. A suffix added
    // here needs a column under both prefixes.
    for (const char *p : {"ADDRESS1", "ADDRESS2", "ADDRESS3", "POSTALCODE", "STATE", "CITY", "COUNTRY", "CONTACT",
                          "PHONE", "FAX", "EMAIL"})
        g.insert(QStringLiteral("GROUP") + QLatin1String(p), Job.value(QStringLiteral("ORDER") + QLatin1String(p)));
    g.insert(QStringLiteral("GROUPNOTES"), Job.value(QStringLiteral("INVOICENOTES")));
    g.insert(QStringLiteral("GROUPORDERTYPE"), QStringLiteral("Job Orders"));
    // This key ties the group to its schedule row. An invoice from actuals leaves it unset,
    // because there the stock-detail rows carry the link to the job.
    if (Kind == JobInvoiceKind::Schedule)
        g.insert(QStringLiteral("SCHEDULESYSUNIQUEID"), Row.value(QStringLiteral("SYSUNIQUEID")));
    g.insert(QStringLiteral("CHARGEFREIGHT"), 0);
    g.insert(QStringLiteral("FREIGHTTAXABLE"), 0);
    Invoice.addLine(kGroups, g);
    return Invoice.lines(kGroups).fieldByName(QStringLiteral("SYSUNIQUEID")).value();
}

void putFigures(QVariantMap &Line, const JobInvoiceLineFigures &F)
{
    Line.insert(QStringLiteral("INVOICEUNITPRICE"), QVariant::fromValue(F.unitPrice));
    Line.insert(QStringLiteral("INVOICEUNITTAX"), QVariant::fromValue(F.unitTax));
    Line.insert(QStringLiteral("EXTENDEDNETTPRICE"), QVariant::fromValue(F.nett));
    Line.insert(QStringLiteral("EXTENDEDTAX"), QVariant::fromValue(F.tax));
    Line.insert(QStringLiteral("EXTENDEDTOTALPRICE"), QVariant::fromValue(F.total));
}

int writeActualsLines(documents::TDocument &Invoice, db::Transaction &Transaction, const QVariantMap &Job,
                      const QVariant &GroupId, bool ApprovalsOnly)
{
    // One inner list for each job line, holding its entries. The pricing and descriptive columns
    // are read from the first entry only, which works because they belong to the job line and are
    // the same throughout the list.
    const QList<QList<QVariantMap>> byLine =
        documents::JobEntriesToInvoice(Transaction, jobText(Job, "ORDERNUMBER"), ApprovalsOnly);
    if (byLine.isEmpty())
        return 0;

    const QString number = db::variantText(Invoice.header().fieldByName(QStringLiteral("INVOICENUMBER")).value());
    const QVariant rate = Job.value(QStringLiteral("INVOICEEXCHANGERATE"));
    // The generator returns the last key of the block, so the first is found by stepping back. Two
    // lines with three entries draw 5 keys; if the generator returns 105, nextKey starts at 101
    // and the last row gets 105.
    qsizetype entries = 0;
    for (const QList<QVariantMap> &group : std::as_const(byLine))
        entries += group.size();
    // Keys for every line and stock-detail row in one draw of the generator.
    qint64 nextKey = core::companyDatabase().genId(QStringLiteral("SYSUNIQUEID"), byLine.size() + entries)
                     - (byLine.size() + entries) + 1;
    // The rows added below bring their own SYSUNIQUEID from the block, so neither dataset is to
    // draw keys as well.
    Invoice.lines(kLines).setKeyGenerator(QString());
    Invoice.lines(kVariants).setKeyGenerator(QString());

    for (const QList<QVariantMap> &group : std::as_const(byLine)) {
        const QVariantMap &first = group.first();
        const QVariant jobLine = first.value(QStringLiteral("HEADERSYSUNIQUEID"));
        // Adds up what is still chargeable. Entries chargeable at 8 with 3 invoiced, and at 2 with
        // none invoiced, give 5 + 2 = 7. The stock-detail rows carry actual quantities instead, so
        // their sum may differ from the line's quantity.
        db::Decimal quantity(0);
        for (const QVariantMap &e : group)
            quantity = quantity + documents::JobEntryChargeableLeft(e);
        const JobInvoiceLineFigures f = ActualsLineFigures(quantity, jobDecimal(first.value(QStringLiteral("ORDERUNITPRICE"))),
                                                           jobDecimal(first.value(QStringLiteral("ORDERUNITTAX"))), rate);
        // The line takes its key before its entries do, as each stock-detail row has to name it. A
        // line with two entries starting at 101 uses 101 for itself and 102 and 103 for the
        // details.
        const qint64 lineKey = nextKey++;
        QVariantMap line;
        line.insert(QStringLiteral("SYSUNIQUEID"), lineKey);
        line.insert(QStringLiteral("GROUPNO"), 1);
        line.insert(QStringLiteral("ORDERNUMBER"), Job.value(QStringLiteral("ORDERNUMBER")));
        for (const char *c : {"LINENUMBER", "CODETYPE", "LINECODE", "LINEDESCRIPTION", "LINEUNIT", "TAXCODE",
                              "ANALYSISCODE", "CUSTOMERCODE", "DISCOUNTPERCENT", "DISCOUNTAMOUNT"})
            line.insert(QLatin1String(c), first.value(QLatin1String(c)));
        line.insert(QStringLiteral("INVOICEQTY"), QVariant::fromValue(quantity));
        putFigures(line, f);
        // The notes are read once per line, not once per entry.
        line.insert(QStringLiteral("LINENOTES"), db::resolveBlob(first.value(QStringLiteral("LINEINVOICENOTES"))));
        // Both columns point back to the job line, while HEADERSYSUNIQUEID on the invoice line
        // points to the invoice's group. On the entry read above, the column of that same name
        // held the job line's key.
        line.insert(QStringLiteral("SOURCESYSUNIQUEID"), jobLine);
        line.insert(QStringLiteral("LINESYSUNIQUEID"), jobLine);
        line.insert(QStringLiteral("HEADERSYSUNIQUEID"), GroupId);
        Invoice.addLine(kLines, line);
        for (const QVariantMap &e : group) {
            QVariantMap v = documents::JobEntryStockRow(e, number, first, lineKey);
            v.insert(QStringLiteral("SYSUNIQUEID"), nextKey++);
            Invoice.addLine(kVariants, v);
        }
    }
    return int(byLine.size());
}

int writeScheduleLine(documents::TDocument &Invoice, db::Transaction &Transaction, const QVariantMap &Job,
                      const QVariantMap &Row, const QVariant &GroupId)
{
    // A tax code that is blank or not in TAXCODES yields no row, and the missing rate then counts
    // as 0, so the line is written without tax.
    const QVariant rate = db::selectValue(core::companyDatabase(),
                                          QStringLiteral("select TAXRATE from TAXCODES where TAXCODE = :CODE"),
                                          {{QStringLiteral("CODE"), Row.value(QStringLiteral("TAXCODE"))}},
                                          &Transaction);
    const db::Decimal quantity = jobDecimal(Row.value(QStringLiteral("INVOICEQTY")));
    const JobInvoiceLineFigures f =
        ScheduleLineFigures(quantity, jobDecimal(Row.value(QStringLiteral("PLANNEDNETTVALUE"))),
                            Job.value(QStringLiteral("INVOICEEXCHANGERATE")), jobDecimal(rate));
    QVariantMap line;
    line.insert(QStringLiteral("GROUPNO"), 1);
    line.insert(QStringLiteral("ORDERNUMBER"), Job.value(QStringLiteral("ORDERNUMBER")));
    for (const char *c : {"LINENUMBER", "CODETYPE", "LINECODE", "LINEDESCRIPTION", "LINEUNIT", "TAXCODE",
                          "ANALYSISCODE"})
        line.insert(QLatin1String(c), Row.value(QLatin1String(c)));
    line.insert(QStringLiteral("INVOICEQTY"), QVariant::fromValue(quantity));
    putFigures(line, f);
    // This is the job's customer, also when the schedule row names another customer to bill.
    line.insert(QStringLiteral("CUSTOMERCODE"), Job.value(QStringLiteral("CUSTOMER")));
    line.insert(QStringLiteral("LINENOTES"), Row.value(QStringLiteral("LINEINVOICENOTES")));
    // The source here is the schedule row, where a line from actuals names its job line.
    line.insert(QStringLiteral("SOURCESYSUNIQUEID"), Row.value(QStringLiteral("SYSUNIQUEID")));
    line.insert(QStringLiteral("HEADERSYSUNIQUEID"), GroupId);
    line.insert(QStringLiteral("DISCOUNTPERCENT"), 0);
    line.insert(QStringLiteral("DISCOUNTAMOUNT"), 0);
    Invoice.addLine(kLines, line);
    return 1;
}

void showWriterError(const QString &Text)
{
    core::ShowMessageDialog(Text, core::MsgKind::Error, ui::BtnOK);
}

} // namespace

JobInvoiceLineFigures ScheduleLineFigures(const db::Decimal &Quantity, const db::Decimal &PlannedValue,
                                          const QVariant &Rate, const db::Decimal &TaxRatePercent)
{
    // The price is rounded to 4 places before tax is worked out, so the tax follows the price that
    // is printed. A planned value of 100 at rate 1.234567 gives 123.4567, and 10 % tax is taken on
    // that.
    db::Decimal price = (PlannedValue * invoiceRate(Rate)).rounded(4);
    // The sign of a credit row is carried by its quantity alone.
    if (Quantity < db::Decimal(0) && price < db::Decimal(0))
        price = price.abs();
    // With quantity -1 and planned value -500 at rate 1, the price has become 500, so the line
    // comes to -500. Left at -500, the two signs would cancel and the credit would be charged. A
    // negative price with a positive quantity keeps its sign.
    return documents::RoundJobInvoiceLine(Quantity, price, price * TaxRatePercent / db::Decimal(100));
}

JobInvoiceLineFigures ActualsLineFigures(const db::Decimal &Quantity, const db::Decimal &UnitPrice,
                                         const db::Decimal &UnitTax, const QVariant &Rate)
{
    const db::Decimal rate = invoiceRate(Rate);
    // Tax is converted from the job line's own unit tax and not recalculated from a percentage: 40
    // with tax 8 at rate 1.5 becomes 60 with tax 12.
    return documents::RoundJobInvoiceLine(Quantity, UnitPrice * rate, UnitTax * rate);
}

int WriteJobInvoiceLines(documents::TDocument &Invoice, db::Transaction &Transaction, const QVariantMap &Job,
                         JobInvoiceKind Kind, const QVariantMap &ScheduleRow, bool ApprovalsOnly)
{
    // Reads the group dataset's current row, so the invoice's group must have been added, and be
    // current, before this is called.
    const QVariant groupId = Invoice.lines(kGroups).fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    if (Kind == JobInvoiceKind::Schedule)
        return writeScheduleLine(Invoice, Transaction, Job, ScheduleRow, groupId);
    return writeActualsLines(Invoice, Transaction, Job, groupId, ApprovalsOnly);
}

void SaveJobInvoiceLinesThenFigures(db::Transaction &Transaction, const QString &OrderNumber,
                                    const std::function<void()> &Save)
{
    db::Database &database = core::companyDatabase();
    // Sets a context variable that belongs to the transaction, which is why the select must run in
    // the very transaction Save writes in. A null value removes the variable again.
    const auto name = [&](const QVariant &Job) {
        db::selectValue(database,
                        QStringLiteral("select rdb$set_context('USER_TRANSACTION', 'TVN_JOBINVOICEDLATER', :O) "
                                       "from rdb$database"),
                        {{QStringLiteral("O"), Job}}, &Transaction);
    };
    name(OrderNumber);
    // If Save throws, neither the clearing nor the procedure runs, and the variable lasts until
    // the transaction ends. The caller therefore has to roll back and not carry on in the same
    // transaction.
    Save();
    name(QVariant());
    db::executeProcedure(database, QStringLiteral("JOB_INVOICEDVALUESNOW"), {OrderNumber}, &Transaction);
}

QString WriteJobInvoice(const QString &OrderNumber, JobInvoiceKind Kind, qint64 ScheduleRowId)
{
    // 1. The refusals, on the job as stored.
    const QVariantMap stored = firstJobRow(*core::companyReadTransaction(),
                                           QStringLiteral("select ORDERSTATUS, JOBTYPE from JOBHEADER "
                                                          "where ORDERNUMBER = :ORDERNUMBER"),
                                           {{QStringLiteral("ORDERNUMBER"), OrderNumber}});
    // An order number without a job header gets the same message as a job with nothing left to
    // invoice.
    if (stored.isEmpty()) {
        showWriterError(QStringLiteral("Job [") + OrderNumber + QStringLiteral("] has no more to Invoice"));
        return QString();
    }
    const QString status = jobText(stored, "ORDERSTATUS");
    if (status == QLatin1String("Closed") || status == QLatin1String("OnHold")) {
        core::ShowInformationMessage(QStringLiteral("Sorry - this Job is ") + status);
        return QString();
    }
    if (documents::GetStopInvoiceIfReceiptsDue(jobText(stored, "JOBTYPE"))) {
        QString message;
        // Receipts are counted only for job types that stop invoicing for them. One outstanding
        // receipt is enough to refuse, and the message is the one the count filled in.
        if (items::GetOutstandingReceiptCount(OrderNumber, message) >= 1) {
            core::ShowInformationMessage(message);
            return QString();
        }
    }

    // 2. The number, before anything is locked (a dialog may be up).
    QString number;
    bool typed = false;
    if (!ChooseJobInvoiceNumber(OrderNumber, number, typed))
        return QString();
    // Read once and used both for the test under the lock and for picking the entries, so the two
    // cannot follow different settings within one run.
    const bool approvalsOnly =
        core::GetSQLFieldAsBoolean(QStringLiteral("JOBRULES"), QStringLiteral("PENDINGINVOICEAPPROVALS"));

    // 3. The invoice, whole, in a transaction of its own.
    db::Transaction transaction(&core::companyDatabase(), db::TransactionParams::writeWaiting(5));
    try {
        transaction.ensureStarted();
        db::UnitOfWork unit(&transaction);
        // Stays empty for actuals. The header and group code look at it only for the schedule kind
        // or find no value in it.
        QVariantMap row;
        const QString lockNote = QStringLiteral("job invoice lock nodberror");
        try {
            if (Kind == JobInvoiceKind::Schedule)
                row = firstJobRow(transaction,
                                  QStringLiteral("select * from JOBINVOICESCHEDULE where SYSUNIQUEID = :ID "
                                                 "and ORDERNUMBER = :ORDERNUMBER with lock"),
                                  {{QStringLiteral("ID"), ScheduleRowId}, {QStringLiteral("ORDERNUMBER"), OrderNumber}},
                                  lockNote);
            else
                firstJobRow(transaction,
                            QStringLiteral("select ORDERNUMBER from JOBHEADER where ORDERNUMBER = :ORDERNUMBER with lock"),
                            {{QStringLiteral("ORDERNUMBER"), OrderNumber}}, lockNote);
        } catch (const db::DbError &e) {
            // Only a lock conflict means that another workstation holds the row. Any other
            // database error goes on to the outer handler with its own text.
            if (!e.isConflict())
                throw;
            throw core::RecordRefused(kLockedMessage);
        }
        const QString noMore = QStringLiteral("Job [") + OrderNumber + QStringLiteral("] has no more to Invoice");
        if (Kind == JobInvoiceKind::Schedule) {
            // No row means it was deleted since the screen read it, or it belongs to another
            // order, as the select asks for both keys.
            if (row.isEmpty())
                throw core::RecordRefused(noMore);
            // A schedule row is invoiced at most once, and its INVOICENUMBER is the sign that it
            // has been.
            if (!jobText(row, "INVOICENUMBER").trimmed().isEmpty())
                throw core::RecordRefused(QStringLiteral("An Invoice has already been generated"));
        } else if (!db::selectValue(core::companyDatabase(),
                                    QStringLiteral("select first 1 1 from JOBLINESACTUALS A where A.ORDERNUMBER = :O "
                                                   "and coalesce(A.ACTUALQTY, 0) <> coalesce(A.INVOICEDQTY, 0)")
                                        + (approvalsOnly ? QStringLiteral(" and A.LINEAPPROVED = 1") : QString()),
                                    {{QStringLiteral("O"), OrderNumber}}, &transaction)
                        .isValid()) {
            throw core::RecordRefused(noMore);
        }
        // The user may have typed anything, or another invoice may have taken the number while the
        // dialog was open, so it is tested in the writing transaction.
        if (typed && JobInvoiceNumberTaken(number, &transaction))
            throw core::RecordRefused(QStringLiteral("Sorry, this Invoice Number exists"));

        // Read after the lock and in the same transaction, so addresses, rate and totals do not
        // come from the earlier status check.
        const QVariantMap job = firstJobRow(transaction,
                                            QStringLiteral("select * from JOBHEADER where ORDERNUMBER = :ORDERNUMBER"),
                                            {{QStringLiteral("ORDERNUMBER"), OrderNumber}});
        documents::TDocument invoice(documents::SalesInvoiceDocument(), nullptr, &transaction, &transaction);
        invoice.newRecord();
        fillJobInvoiceHeader(invoice, number, job, Kind, row);
        addJobInvoiceGroup(invoice, job, Kind, row);
        WriteJobInvoiceLines(invoice, transaction, job, Kind, row, approvalsOnly);
        SaveJobInvoiceLinesThenFigures(transaction, OrderNumber, [&] { documents::SaveSalesInvoice(invoice); });
        // The number is returned only once the commit has gone through; a commit that throws ends
        // in the handlers below and returns blank.
        unit.commit();
        return number;
    } catch (const core::RecordRefused &e) {
        showWriterError(e.text());
    } catch (const db::DbError &e) {
        showWriterError(db::composedMessage(e, db::errorEventKind(e)));
    } catch (const db::Abort &) {
    } catch (const std::exception &e) {
        showWriterError(QString::fromUtf8(e.what()));
    }
    // Reached only after an exception. The transaction is declared outside the try block so that
    // it can still be rolled back here, and the test covers failures before it started or after it
    // ended. An Abort arrives here too, without a message.
    if (transaction.inTransaction())
        transaction.rollback();
    return QString();
}

} // namespace jobs
