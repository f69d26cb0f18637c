/*
 * Turns shipped deliveries, picked counter orders, contract entries and job work into sales
 * invoices. An InvoiceRun collects the candidates of one source at a time in a memory table, then
 * takes its rows by billing customer and, unless that customer is consolidated, by order. A row is
 * locked and tested again in the write transaction before its header, group and lines are written,
 * because the candidate lists are read without locks and may be out of date by then. Each group
 * commits by itself, so an error ends the run but leaves the invoices already made.
 * CreateBatchInvoices adds the progress display, the messages and the two other ways to create an
 * invoice, while RunInvoiceSources hands back the numbers and the error without a screen.
 */
#include "invoicing/invoicerun.h"

#include "invoicing/contractinvoicelines.h"
#include "invoicing/invoicerunparts.h"
#include "invoicing/jobinvoicelines.h"
#include "invoicing/salescredits.h"

#include "common/rowreads.h"
#include "common/sqlbuilders.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "crm/partyreads.h"
#include "documents/contractservices.h"
#include "documents/document.h"
#include "documents/invoicedocument.h"
#include "documents/jobvalues.h"
#include "items/itemservices.h"
#include "items/pricing/currencyformats.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QVector>

namespace invoicing {

using namespace runparts;
using documents::decimalValue;

namespace {

// The labels choose the branches in gather, writeGroup and the row filter. kJobOrders is also
// written to GROUPORDERTYPE, so changing its text changes stored data.
const QString kSalesDeliveries = QStringLiteral("Sales Deliveries");
const QString kCounterSales = QStringLiteral("Counter Sales");
const QString kRecurring = QStringLiteral("Recurring");
const QString kJobOrders = QStringLiteral("Job Orders");
// Compared letter for letter with both CONSOLLEVEL and the customer's INVOICECONSOLIDATION;
// another spelling counts as not consolidated.
const QString kConsolidateByCustomer = QStringLiteral("Consolidate by Customer");

// A date of the references in the workstation's short format.
QString shortDate(const QVariant &Date)
{
    if (db::isNullValue(Date))
        return QString();
    QString format = core::run().RunFormatSettings.shortDateFormat;
    // Without a configured format the date follows the default locale instead of coming out blank.
    if (format.isEmpty())
        format = QLocale().dateFormat(QLocale::ShortFormat);
    return db::variantDateTime(Date).date().toString(format);
}

// The values come back keyed by the column names of the result. An empty map means that no row was
// found; a row of nulls still has its keys, which is why callers can use isEmpty as an existence
// test. Work that must see the run's own uncommitted rows has to pass the writer, since a null
// Transaction reads through the company read transaction.
QVariantMap firstRow(db::Transaction *Transaction, const QString &Sql, const QVariantMap &Params)
{
    db::Query q(&core::companyDatabase(), Sql, Transaction ? Transaction : core::companyReadTransaction());
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    QVariantMap row;
    if (q.next())
        for (int i = 0; i < q.columnCount(); ++i)
            row.insert(q.columns().at(i).name, q.value(i));
    q.close();
    return row;
}

// The whole result is held in memory before the caller starts, so the gathering loops can run
// further queries per row without keeping this one open.
QVector<QVariantMap> allRows(const CandidateQuery &Query)
{
    return common::ReadRows(*core::companyReadTransaction(), Query.sql, Query.params);
}

QString text(const QVariantMap &Row, const char *Name)
{
    return db::variantText(Row.value(QLatin1String(Name)));
}

// A null database value counts as false.
bool flag(const QVariant &Value)
{
    return !db::isNullValue(Value) && db::variantBool(Value);
}

// Ignores case but not blanks: "ACME" equals "Acme", while "ACME " with a trailing blank does not.
bool sameText(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// Keeps the order of first appearance, and with it the order in which customers and documents are
// invoiced. The comparison is exact, so two spellings of a customer give two entries.
void appendUnique(QStringList &List, const QString &Value)
{
    if (!List.contains(Value))
        List << Value;
}

// These are suffixes: GROUP, DELIVERY, ORDER or BILLING is put in front to form the column name.
// The parts array in writeHeader is matched to this list by position, so both must change
// together.
const char *const kAddressParts[] = {"ADDRESS1", "ADDRESS2", "ADDRESS3", "POSTALCODE", "STATE", "CITY", "COUNTRY"};

// The source-group table's columns: those of a group the run writes, and
// the extra ones the grouping reads.
void defineGroupTable(db::MemTable &Table)
{
    using db::FieldType;
    Table.clearFieldDefs();
    // Column names here must cover the keys the gathering methods put in their maps, because
    // appendGroupRow looks each key up by name.
    for (const char *f : {"ORDERNUMBER", "GROUPCUSTOMER", "GROUPADDRESS1", "GROUPADDRESS2", "GROUPADDRESS3",
                          "GROUPPOSTALCODE", "GROUPSTATE", "GROUPCITY", "GROUPCOUNTRY", "GROUPCONTACT", "GROUPPHONE",
                          "GROUPFAX", "GROUPEMAIL", "FREIGHTTAXCODE", "BILLINGCUSTOMER", "CREDITTERM", "TAXGROUP",
                          "CURRENCYCODE", "GROUPREFERENCE"})
        Table.addField(QLatin1String(f), FieldType::VarChar, 150);
    Table.addField(QStringLiteral("GROUPNOTES"), FieldType::BlobText);
    Table.addField(QStringLiteral("GROUPDATE"), FieldType::Date);
    Table.addField(QStringLiteral("CHARGEFREIGHT"), FieldType::Boolean);
    Table.addField(QStringLiteral("FREIGHTTAXABLE"), FieldType::Boolean);
    Table.addField(QStringLiteral("ISSCHEDULE"), FieldType::Boolean);
    for (const char *f : {"FREIGHTNETTAMOUNT", "FREIGHTTAXAMOUNT", "FREIGHTTOTALAMOUNT"})
        Table.addField(QLatin1String(f), FieldType::Numeric, 18, 2);
    Table.addField(QStringLiteral("EXCHANGERATE"), FieldType::Numeric, 18, 8);
    Table.addField(QStringLiteral("PLANNEDPERCENTAGE"), FieldType::Numeric, 18, 6);
    Table.addField(QStringLiteral("DELIVERYNO"), FieldType::Integer);
    // Holds the id of whatever the group bills: the delivery, the contract entry or the job's
    // schedule row. writeGroup and writeJobGroupUnit lock the last two by it, and writeGroupRow
    // stores it with the group.
    Table.addField(QStringLiteral("SCHEDULESYSUNIQUEID"), FieldType::BigInt);
    Table.addField(QStringLiteral("HEADERRECID"), FieldType::BigInt);
    // Sorts by the customer served, not the one billed. makeInvoices splits the rows by
    // BILLINGCUSTOMER itself and does not depend on this order for that.
    Table.setSortFields({QStringLiteral("GROUPCUSTOMER"), QStringLiteral("ORDERNUMBER")});
}

// An invoice made for a consolidated customer, with the facts a later group must share to join it.
// invoiceForGroup fills it by position, so the order of the members matters.
struct MatchRow {
    QString Customer;
    QString CreditTerms;
    QString FreightTaxCode;
    bool FreightTaxable = false;
    QString InvoiceNo;
    QString CurrencyCode;
};

// The source row was held by another workstation past the lock wait, or
// changed under the lock: the unit is tried again from the start.
struct LockLost {};

// One run over the ticked sources. It keeps a reference to the requirements, which must therefore
// outlive it, and a single write transaction that is started again for each group.
class InvoiceRun {
public:
    InvoiceRun(const InvoiceRequirements &Requirements, bool SingleDocument, const QString &DocumentNumber)
        : r(Requirements), single(SingleDocument), document(DocumentNumber)
    {
        // A lock held elsewhere is waited for at most 5 seconds. Together with the five attempts
        // in invoiceGroup, a row held all the while ends the run after about 25 seconds.
        db::TransactionParams params = db::TransactionParams::write();
        params.wait = true;
        params.lockTimeoutSeconds = 5;
        writer = std::make_unique<db::Transaction>(&core::companyDatabase(), params);
        defineGroupTable(tbITempGroup_);
        tbITempGroup_.open();
    }

    // The sources in their order; each that is ticked runs its four steps.
    void run(const std::function<void()> &Step)
    {
        // Emptied once per run and not per source, so a consolidated customer's counter sale can
        // join the invoice that a delivery opened earlier in the same run.
        tblMatch_.clear();
        if (r.INCSALESDELIVERYS) {
            Step();
            runSource(kSalesDeliveries);
        }
        if (r.INCSOCOUNTER) {
            Step();
            runSource(kCounterSales);
        }
        if (r.INCRECURRING) {
            Step();
            runContracts();
        }
        if (r.INCJOBORDERS) {
            Step();
            runSource(kJobOrders, JobSelection::Range);
        }
        // Reports no step, in line with CreateBatchInvoices, which leaves this source out of the
        // progress total. With INCJOBORDERS ticked as well, both job sources run, the range first.
        if (r.JOBSBYSELECTION)
            runSource(kJobOrders, JobSelection::Selected);
    }

    // Numbers of the new headers in the order they were committed. An invoice that a group merely
    // joins is not added again, and the list stays usable after run has thrown.
    QStringList made;

private:
    // None marks the sources that are not jobs. gather and writeGroup branch on this value,
    // because both kinds of job source share one label.
    enum class JobSelection { None, Range, Selected };

    // Resets what belongs to one source and gathers it completely before the first invoice is
    // written. The consolidation matches and the caches are left alone, since they serve the whole
    // run.
    void runSource(const QString &Label, JobSelection Jobs = JobSelection::None)
    {
        label = Label;
        jobs = Jobs;
        tbITempGroup_.emptyTable();
        customers.clear();
        documents.clear();
        currentCustomer.clear();
        currentOrder.clear();
        gather();
        makeInvoices();
    }

    // The usage entries of metered contracts are made from the readings
    // before the source and taken away after it, also when it fails, so
    // that an entry left uninvoiced is measured again next time.
    void runContracts()
    {
        const auto readings = [this](const QString &What) {
            documents::InsertRecurringInvoiceReadings(r.INVREQFROM, r.INVREQTO, r.FROMCONTRACTNO, r.TOCONTRACTNO,
                                                      r.BILLINGCUSTOMER, r.SPECIFICSITE ? r.SITENAME : QString(), What,
                                                      r.CONTRACTCATEGORY);
        };
        // Has to come before runSource, whose gathering reads the contract entries; entries
        // inserted later would miss this run.
        readings(QStringLiteral("Insert"));
        try {
            runSource(kRecurring);
        } catch (...) {
            // The entries are taken away first and the same error is then passed on, so the run
            // still stops and reports its cause.
            readings(QStringLiteral("Delete"));
            throw;
        }
        readings(QStringLiteral("Delete"));
    }

    void gatherContracts()
    {
        for (const ContractSourceGroup &c : ContractSourceGroups(r)) {
            // A blank group means no filter. The group is a member of the source record here
            // rather than a column, hence the test in place of passesInvoicingGroup.
            const QString group = r.INVOICINGGROUP.trimmed();
            if (!group.isEmpty() && c.invoicingGroup != group)
                continue;
            QVariantMap g = c.group;
            // The reference reads, for a contract described as "Lift service", "Lift service
            // (Planned for 01/03/2024)", with the date in the workstation's format.
            g.insert(QStringLiteral("GROUPREFERENCE"), c.contractDescription + QStringLiteral(" (Planned for ")
                                                           + shortDate(g.value(QStringLiteral("GROUPDATE")))
                                                           + QLatin1Char(')'));
            // Both lists must be filled along with the table. makeInvoices walks the lists and not
            // the table, so a row whose customer or order is missing from them would be left
            // uninvoiced.
            appendUnique(customers, text(g, "BILLINGCUSTOMER"));
            appendUnique(documents, text(g, "ORDERNUMBER"));
            appendGroupRow(g);
        }
    }

    // Columns the map does not mention are not set. A key that is no column of defineGroupTable
    // has no handling here.
    void appendGroupRow(const QVariantMap &Values)
    {
        tbITempGroup_.append();
        for (auto it = Values.cbegin(); it != Values.cend(); ++it)
            tbITempGroup_.fieldByName(it.key()).setValue(it.value());
        tbITempGroup_.post();
    }

    // The requested group is trimmed, and then compared exactly with the row's value. The row has
    // to come from a query that selects INVOICINGGROUP, as jobHeader and scheduleCandidates do.
    bool passesInvoicingGroup(const QVariantMap &Row) const
    {
        const QString group = r.INVOICINGGROUP.trimmed();
        return group.isEmpty() || text(Row, "INVOICINGGROUP") == group;
    }

    void gather()
    {
        // Jobs and contracts fill the table in their own way; what follows handles only deliveries
        // and counter sales, which share their freight and terms columns.
        if (jobs != JobSelection::None) {
            gatherJobs();
            return;
        }
        if (label == kRecurring) {
            gatherContracts();
            return;
        }
        const bool deliveries = label == kSalesDeliveries;
        const QVector<QVariantMap> rows =
            allRows(deliveries ? SalesDeliveryCandidates(r) : CounterOrderCandidates(r));
        for (const QVariantMap &c : rows) {
            if (!passesInvoicingGroup(c))
                continue;
            QVariantMap g;
            for (const char *f : {"CHARGEFREIGHT", "FREIGHTTAXABLE", "FREIGHTTAXCODE", "FREIGHTNETTAMOUNT",
                                  "FREIGHTTAXAMOUNT", "FREIGHTTOTALAMOUNT", "ORDERNUMBER", "BILLINGCUSTOMER",
                                  "CREDITTERM", "TAXGROUP", "CURRENCYCODE"})
                g.insert(QLatin1String(f), c.value(QLatin1String(f)));
            if (deliveries) {
                // A delivery without lines to invoice is dropped before it can add its customer or
                // order to the lists.
                if (!flag(c.value(QStringLiteral("HASLINES"))))
                    continue;
                g.insert(QStringLiteral("GROUPDATE"), c.value(QStringLiteral("DELIVERYDATE")));
                g.insert(QStringLiteral("DELIVERYNO"), c.value(QStringLiteral("DELIVERYNO")));
                g.insert(QStringLiteral("GROUPCUSTOMER"), c.value(QStringLiteral("DELIVERYCUSTOMER")));
                for (const char *p : kAddressParts)
                    g.insert(QStringLiteral("GROUP") + QLatin1String(p),
                             c.value(QStringLiteral("DELIVERY") + QLatin1String(p)));
                for (const char *p : {"CONTACT", "PHONE", "FAX", "EMAIL", "NOTES"})
                    g.insert(QStringLiteral("GROUP") + QLatin1String(p),
                             c.value(QStringLiteral("DELIVERY") + QLatin1String(p)));
                // The delivery's own id goes into the schedule column, from where writeGroupRow
                // stores it with the invoice group.
                g.insert(QStringLiteral("SCHEDULESYSUNIQUEID"), c.value(QStringLiteral("SYSUNIQUEID")));
                g.insert(QStringLiteral("GROUPREFERENCE"),
                         QStringLiteral("Sales Delivery: ") + text(c, "DELIVERYNO") + QStringLiteral(" (Shipped on ")
                             + shortDate(c.value(QStringLiteral("DELIVERYDATE"))) + QLatin1Char(')'));
            } else {
                if (!flag(c.value(QStringLiteral("HASPICKS"))))
                    continue;
                g.insert(QStringLiteral("GROUPDATE"), c.value(QStringLiteral("ORDERDATE")));
                // A counter order has no delivery. writeGroup uses this number only when the
                // source is Sales Deliveries.
                g.insert(QStringLiteral("DELIVERYNO"), 0);
                g.insert(QStringLiteral("GROUPCUSTOMER"), c.value(QStringLiteral("CUSTOMER")));
                for (const char *p : kAddressParts)
                    g.insert(QStringLiteral("GROUP") + QLatin1String(p),
                             c.value(QStringLiteral("ORDER") + QLatin1String(p)));
                for (const char *p : {"CONTACT", "PHONE", "FAX", "EMAIL"})
                    g.insert(QStringLiteral("GROUP") + QLatin1String(p),
                             c.value(QStringLiteral("ORDER") + QLatin1String(p)));
                g.insert(QStringLiteral("GROUPNOTES"), db::resolveBlob(c.value(QStringLiteral("INVOICENOTES"))));
                g.insert(QStringLiteral("GROUPREFERENCE"), c.value(QStringLiteral("ORDERDESCRIPTION")));
            }
            // The delivery's notes were copied as the query gave them, so they are resolved here
            // before the row goes into the table.
            if (g.contains(QStringLiteral("GROUPNOTES")))
                g.insert(QStringLiteral("GROUPNOTES"), db::resolveBlob(g.value(QStringLiteral("GROUPNOTES"))));
            appendUnique(customers, text(g, "BILLINGCUSTOMER"));
            appendUnique(documents, text(g, "ORDERNUMBER"));
            appendGroupRow(g);
        }
    }

    // Read once and kept for the run, so that gathering and the test under the lock apply the same
    // rule even if the setting is changed in between. A null setting means no approval is needed.
    bool approvalsRule()
    {
        if (!approvals)
            approvals = flag(firstRow(nullptr, QStringLiteral("select first 1 PENDINGINVOICEAPPROVALS from JOBRULES"), {})
                                 .value(QStringLiteral("PENDINGINVOICEAPPROVALS")));
        return *approvals;
    }

    // The receipts check: a job whose type stops invoicing while receipts
    // are due passes only with no purchase supply still to receive.
    bool receiptsAllow(const QString &JobType, const QString &Job)
    {
        // The job type is asked first, so the receipts are counted only for types that stop
        // invoicing. The message of the count is not shown; the job is simply passed over.
        if (!documents::GetStopInvoiceIfReceiptsDue(JobType))
            return true;
        QString message;
        return items::GetOutstandingReceiptCount(Job, message) == 0;
    }

    // An empty Schedule means the job is invoiced from its actual entries. Otherwise the row
    // stands for one planned stage, which may be billed to somebody other than the job's customer.
    void addJobRow(const QVariantMap &Job, const QVariantMap &Schedule)
    {
        QVariantMap g;
        const bool schedule = !Schedule.isEmpty();
        const QString billTo = schedule ? text(Schedule, "BILLTO") : text(Job, "BILLINGCUSTOMER");
        // Credit term and tax group come from the customer who is billed, not from the job. For a
        // stage with its own billing customer they are that customer's.
        const QVariantMap billing = firstRow(nullptr,
                                             QStringLiteral("select CREDITTERM, TAXGROUP from CUSTOMERMASTER "
                                                            "where CUSTOMER = :CUSTOMER"),
                                             {{QStringLiteral("CUSTOMER"), billTo}});
        // Job groups carry no freight. With the taxable flag false, the freight tax code plays no
        // part when an invoice to join is looked for.
        g.insert(QStringLiteral("CHARGEFREIGHT"), false);
        g.insert(QStringLiteral("FREIGHTTAXABLE"), false);
        g.insert(QStringLiteral("ORDERNUMBER"), Job.value(QStringLiteral("ORDERNUMBER")));
        g.insert(QStringLiteral("DELIVERYNO"), 0);
        g.insert(QStringLiteral("BILLINGCUSTOMER"), billTo);
        // The customer the work was done for, which may differ from the billed one; the group
        // address likewise stays the job's.
        g.insert(QStringLiteral("GROUPCUSTOMER"), Job.value(QStringLiteral("CUSTOMER")));
        for (const char *p : kAddressParts)
            g.insert(QStringLiteral("GROUP") + QLatin1String(p), Job.value(QStringLiteral("ORDER") + QLatin1String(p)));
        for (const char *p : {"CONTACT", "PHONE", "FAX", "EMAIL"})
            g.insert(QStringLiteral("GROUP") + QLatin1String(p), Job.value(QStringLiteral("ORDER") + QLatin1String(p)));
        g.insert(QStringLiteral("CREDITTERM"), billing.value(QStringLiteral("CREDITTERM")));
        g.insert(QStringLiteral("TAXGROUP"), billing.value(QStringLiteral("TAXGROUP")));
        g.insert(QStringLiteral("CURRENCYCODE"), Job.value(QStringLiteral("INVOICECURRENCYCODE")));
        // The job's own rate is handed to the line builders. The header does not take it:
        // writeHeader looks up a rate by currency.
        g.insert(QStringLiteral("EXCHANGERATE"), Job.value(QStringLiteral("INVOICEEXCHANGERATE")));
        if (schedule) {
            g.insert(QStringLiteral("GROUPDATE"), Schedule.value(QStringLiteral("PLANNEDDATE")));
            g.insert(QStringLiteral("HEADERRECID"), Schedule.value(QStringLiteral("SYSUNIQUEID")));
            g.insert(QStringLiteral("SCHEDULESYSUNIQUEID"), Schedule.value(QStringLiteral("SYSUNIQUEID")));
            g.insert(QStringLiteral("ISSCHEDULE"), true);
            g.insert(QStringLiteral("PLANNEDPERCENTAGE"), Schedule.value(QStringLiteral("PLANNEDPERCENTAGE")));
            // A stage of 12.500000 percent reads "Roof repair (Planned for 01/03/2024 - 12.5%)",
            // since normalized drops the trailing zeros.
            g.insert(QStringLiteral("GROUPREFERENCE"),
                     text(Job, "ORDERDESCRIPTION") + QStringLiteral(" (Planned for ")
                         + shortDate(Schedule.value(QStringLiteral("PLANNEDDATE"))) + QStringLiteral(" - ")
                         + decimalValue(Schedule.value(QStringLiteral("PLANNEDPERCENTAGE"))).normalized().toString()
                         + QStringLiteral("%)"));
        } else {
            g.insert(QStringLiteral("GROUPDATE"), Job.value(QStringLiteral("ORDERDATE")));
            // Only an invoice from actual entries takes over the job's invoice notes; a planned
            // stage leaves them unset.
            g.insert(QStringLiteral("GROUPNOTES"), db::resolveBlob(Job.value(QStringLiteral("INVOICENOTES"))));
            g.insert(QStringLiteral("HEADERRECID"), Job.value(QStringLiteral("SYSUNIQUEID")));
            g.insert(QStringLiteral("ISSCHEDULE"), false);
            g.insert(QStringLiteral("GROUPREFERENCE"), Job.value(QStringLiteral("ORDERDESCRIPTION")));
        }
        appendUnique(customers, billTo);
        appendUnique(documents, text(Job, "ORDERNUMBER"));
        appendGroupRow(g);
    }

    // The left join keeps a job whose billing customer has no master record, with a null
    // INVOICINGGROUP. An unknown job gives an empty map, which scheduleRow allows for.
    QVariantMap jobHeader(const QString &Job)
    {
        return firstRow(nullptr,
                        QStringLiteral("select J.ORDERNUMBER, J.SYSUNIQUEID, J.BILLINGCUSTOMER, J.ORDERDATE, J.INVOICENOTES, "
                                       "J.CUSTOMER, J.ORDERADDRESS1, J.ORDERADDRESS2, J.ORDERADDRESS3, J.ORDERPOSTALCODE, "
                                       "J.ORDERSTATE, J.ORDERCITY, J.ORDERCOUNTRY, J.ORDERCONTACT, J.ORDERPHONE, J.ORDERFAX, "
                                       "J.ORDEREMAIL, J.INVOICECURRENCYCODE, J.INVOICEEXCHANGERATE, J.JOBTYPE, "
                                       "J.ORDERDESCRIPTION, J.INVOICESTYLE, C.INVOICINGGROUP from JOBHEADER J "
                                       "left join CUSTOMERMASTER C on C.CUSTOMER = J.BILLINGCUSTOMER "
                                       "where J.ORDERNUMBER = :ORDERNUMBER"),
                        {{QStringLiteral("ORDERNUMBER"), Job}});
    }

    // The uninvoiced schedule rows: by the range's conditions, or for one
    // job by selection (only its approval and site conditions).
    CandidateQuery scheduleCandidates(const QString &OnlyJob)
    {
        // BILLTO is the stage's own billing customer or, when that is null or only blanks, the
        // job's: trim makes '  ' into '', nullif makes that null and coalesce moves on to the job.
        // The same expression serves in the customer join and in the filter, and the three must
        // stay alike.
        CandidateQuery c;
        c.sql = QStringLiteral(
            "select S.SYSUNIQUEID, S.ORDERNUMBER, S.PLANNEDDATE, S.PLANNEDPERCENTAGE, "
            "coalesce(nullif(trim(S.BILLINGCUSTOMER), ''), J.BILLINGCUSTOMER) as BILLTO, C.INVOICINGGROUP "
            "from JOBINVOICESCHEDULE S left join JOBHEADER J on J.ORDERNUMBER = S.ORDERNUMBER "
            "left join CUSTOMERMASTER C on C.CUSTOMER = coalesce(nullif(trim(S.BILLINGCUSTOMER), ''), J.BILLINGCUSTOMER) "
            "where coalesce(trim(S.INVOICENUMBER), '') = ''");
        if (OnlyJob.isEmpty()) {
            // Blank limits go to addCondition as null values and not as empty text. Compared
            // literally, an empty upper limit would shut out every job.
            addCondition(c.sql, c.params, QStringLiteral("S.ORDERNUMBER >= :FROMJOBORDER"), QStringLiteral("FROMJOBORDER"),
                         r.FROMJOBORDER.trimmed().isEmpty() ? QVariant() : QVariant(r.FROMJOBORDER.trimmed()));
            addCondition(c.sql, c.params, QStringLiteral("S.ORDERNUMBER <= :TOJOBORDER"), QStringLiteral("TOJOBORDER"),
                         r.TOJOBORDER.trimmed().isEmpty() ? QVariant() : QVariant(r.TOJOBORDER.trimmed()));
            addCondition(c.sql, c.params, QStringLiteral("S.PLANNEDDATE >= :FROMDATE"), QStringLiteral("FROMDATE"),
                         r.INVREQFROM.isValid() ? QVariant(r.INVREQFROM) : QVariant());
            addCondition(c.sql, c.params, QStringLiteral("S.PLANNEDDATE <= :TODATE"), QStringLiteral("TODATE"),
                         r.INVREQTO.isValid() ? QVariant(r.INVREQTO) : QVariant());
            addCondition(c.sql, c.params,
                         QStringLiteral("coalesce(nullif(trim(S.BILLINGCUSTOMER), ''), J.BILLINGCUSTOMER) = :BILLINGCUSTOMER"),
                         QStringLiteral("BILLINGCUSTOMER"),
                         r.BILLINGCUSTOMER.trimmed().isEmpty() ? QVariant() : QVariant(r.BILLINGCUSTOMER.trimmed()));
            // The job is left-joined, so once a project or a site is asked for, stages without a
            // job header drop out: a null never equals the value.
            addCondition(c.sql, c.params, QStringLiteral("J.PROJECTNAME = :PROJECTNAME"), QStringLiteral("PROJECTNAME"),
                         r.PROJECTNAME.trimmed().isEmpty() ? QVariant() : QVariant(r.PROJECTNAME.trimmed()));
        } else {
            addCondition(c.sql, c.params, QStringLiteral("S.ORDERNUMBER = :JOB"), QStringLiteral("JOB"), OnlyJob);
        }
        if (approvalsRule())
            c.sql += QStringLiteral(" and S.LINEAPPROVED = 1");
        if (r.SPECIFICSITE)
            addCondition(c.sql, c.params, QStringLiteral("J.SITENAME = :SITENAME"), QStringLiteral("SITENAME"), r.SITENAME);
        // The 5 is the position of BILLTO in the select list; a column put in front of it would
        // silently change the sort. The stage sequence counts only within one customer, currency
        // and job, and gatherJobs relies on this order when it takes the first row.
        c.sql += QStringLiteral(" order by 5, J.INVOICECURRENCYCODE, S.ORDERNUMBER, S.SEQUENCENO, S.SYSUNIQUEID");
        return c;
    }

    // The jobs invoiced from their actual entries with something left.
    CandidateQuery actualsCandidates(const QString &OnlyJob)
    {
        // Null quantities count as 0, so 8 done and 5 invoiced leaves 3 and the job qualifies. A
        // job without entries gives 0 - 0 and drops out despite the left join. The test is "not
        // equal", so entries invoiced beyond their actual quantity qualify too. distinct brings a
        // job with many open entries down to one row.
        CandidateQuery c;
        c.sql = QStringLiteral(
            "select distinct J.ORDERNUMBER from JOBHEADER J left join JOBLINESACTUALS A on A.ORDERNUMBER = J.ORDERNUMBER "
            "where coalesce(A.ACTUALQTY, 0) - coalesce(A.INVOICEDQTY, 0) <> 0 "
            "and coalesce(J.ORDERSTATUS, '') not in ('Quote', 'Lost') and J.INVOICESTYLE = 'From Actual Entries'");
        if (OnlyJob.isEmpty()) {
            addCondition(c.sql, c.params, QStringLiteral("J.ORDERNUMBER >= :FROMJOBORDER"), QStringLiteral("FROMJOBORDER"),
                         r.FROMJOBORDER.trimmed().isEmpty() ? QVariant() : QVariant(r.FROMJOBORDER.trimmed()));
            addCondition(c.sql, c.params, QStringLiteral("J.ORDERNUMBER <= :TOJOBORDER"), QStringLiteral("TOJOBORDER"),
                         r.TOJOBORDER.trimmed().isEmpty() ? QVariant() : QVariant(r.TOJOBORDER.trimmed()));
            // The dates limit the entries, not the job: a job is found when at least one open
            // entry falls within them.
            addCondition(c.sql, c.params, QStringLiteral("A.ACTUALDATE >= :FROMDATE"), QStringLiteral("FROMDATE"),
                         r.INVREQFROM.isValid() ? QVariant(r.INVREQFROM) : QVariant());
            addCondition(c.sql, c.params, QStringLiteral("A.ACTUALDATE <= :TODATE"), QStringLiteral("TODATE"),
                         r.INVREQTO.isValid() ? QVariant(r.INVREQTO) : QVariant());
            addCondition(c.sql, c.params, QStringLiteral("J.BILLINGCUSTOMER = :BILLINGCUSTOMER"),
                         QStringLiteral("BILLINGCUSTOMER"),
                         r.BILLINGCUSTOMER.trimmed().isEmpty() ? QVariant() : QVariant(r.BILLINGCUSTOMER.trimmed()));
            addCondition(c.sql, c.params, QStringLiteral("J.PROJECTNAME = :PROJECTNAME"), QStringLiteral("PROJECTNAME"),
                         r.PROJECTNAME.trimmed().isEmpty() ? QVariant() : QVariant(r.PROJECTNAME.trimmed()));
            if (r.FINISHEDONLY)
                c.sql += QStringLiteral(" and J.ORDERSTATUS = 'Finished'");
        } else {
            addCondition(c.sql, c.params, QStringLiteral("J.ORDERNUMBER = :JOB"), QStringLiteral("JOB"), OnlyJob);
        }
        if (approvalsRule())
            c.sql += QStringLiteral(" and A.LINEAPPROVED = 1");
        if (r.SPECIFICSITE)
            addCondition(c.sql, c.params, QStringLiteral("J.SITENAME = :SITENAME"), QStringLiteral("SITENAME"), r.SITENAME);
        c.sql += QStringLiteral(" order by J.ORDERNUMBER");
        return c;
    }

    // Tests only that the stage still exists and is approved where approval is needed. Whether it
    // has been invoiced meanwhile is settled in writeJobGroupUnit, under the lock.
    bool JobScheduleLineReady(const QVariant &ScheduleId)
    {
        return !firstRow(nullptr,
                         QStringLiteral("select SYSUNIQUEID from JOBINVOICESCHEDULE where SYSUNIQUEID = :ID")
                             + (approvalsRule() ? QStringLiteral(" and LINEAPPROVED = 1") : QString()),
                         {{QStringLiteral("ID"), ScheduleId}})
                    .isEmpty();
    }

    // Asked twice per job: while gathering through the read transaction, and again through the
    // writer once the job row is locked. The request's dates apply here for a selected job as
    // well, although actualsCandidates leaves them out for a single job.
    bool JobHasActualsToInvoice(const QString &Job, db::Transaction *Transaction = nullptr)
    {
        QVariantMap params{{QStringLiteral("ORDERNUMBER"), Job}};
        QString sql = QStringLiteral("select first 1 SYSUNIQUEID from JOBLINESACTUALS where ORDERNUMBER = :ORDERNUMBER "
                                     "and coalesce(ACTUALQTY, 0) <> coalesce(INVOICEDQTY, 0)");
        addCondition(sql, params, QStringLiteral("ACTUALDATE >= :FROMDATE"), QStringLiteral("FROMDATE"),
                     r.INVREQFROM.isValid() ? QVariant(r.INVREQFROM) : QVariant());
        addCondition(sql, params, QStringLiteral("ACTUALDATE <= :TODATE"), QStringLiteral("TODATE"),
                     r.INVREQTO.isValid() ? QVariant(r.INVREQTO) : QVariant());
        if (approvalsRule())
            sql += QStringLiteral(" and LINEAPPROVED = 1");
        return !firstRow(Transaction, sql, params).isEmpty();
    }

    // GroupFilter is false for a job the user picked by number, so the invoicing group does not
    // hold back its stage. The receipts and approval tests apply either way.
    void scheduleRow(const QVariantMap &Schedule, bool GroupFilter)
    {
        const QVariantMap job = jobHeader(text(Schedule, "ORDERNUMBER"));
        if (GroupFilter && !passesInvoicingGroup(Schedule))
            return;
        if (!receiptsAllow(text(job, "JOBTYPE"), text(Schedule, "ORDERNUMBER"))
            || !JobScheduleLineReady(Schedule.value(QStringLiteral("SYSUNIQUEID"))))
            return;
        addJobRow(job.isEmpty() ? QVariantMap{{QStringLiteral("ORDERNUMBER"), Schedule.value(QStringLiteral("ORDERNUMBER"))}}
                                : job,
                  Schedule);
    }

    void actualsRow(const QString &Job)
    {
        const QVariantMap job = jobHeader(Job);
        if (!passesInvoicingGroup(job) || !receiptsAllow(text(job, "JOBTYPE"), Job) || !JobHasActualsToInvoice(Job))
            return;
        addJobRow(job, {});
    }

    void gatherJobs()
    {
        // Stages are gathered before actual entries. Each job is read by its own invoice style in
        // the selection below, whereas the range takes whichever of the two kinds is ticked.
        if (jobs == JobSelection::Range) {
            if (r.FROMSCHEDULE)
                for (const QVariantMap &s : allRows(scheduleCandidates(QString())))
                    scheduleRow(s, true);
            if (r.FROMACTUALS)
                for (const QVariantMap &a : allRows(actualsCandidates(QString())))
                    actualsRow(text(a, "ORDERNUMBER"));
            return;
        }
        // One job order per line of the selection; a blank line finds none.
        for (const QString &line : r.SELECTEDJOBS.split(QRegularExpression(QStringLiteral("[\\r\\n]")))) {
            // Text with Windows line ends is split twice: "J1\r\nJ2" gives "J1", an empty piece
            // and "J2". The empty piece is dropped together with lines of blanks.
            const QString job = line.trimmed();
            if (job.isEmpty())
                continue;
            const QString style = text(jobHeader(job), "INVOICESTYLE");
            if (style == QLatin1String("From Schedule")) {
                const QVector<QVariantMap> rows = allRows(scheduleCandidates(job));
                // One selection bills one stage, the first in the query's order. For a job with
                // three open stages billed to the same customer, this run takes the lowest
                // sequence number and leaves the other two.
                if (!rows.isEmpty())
                    scheduleRow(rows.first(), false);
            } else if (style == QLatin1String("From Actual Entries")) {
                // The candidates are used here as a test only; actualsRow reads the job itself and
                // applies the remaining conditions. A job with any other invoice style is left
                // out.
                if (!allRows(actualsCandidates(job)).isEmpty())
                    actualsRow(job);
            }
        }
    }

    // tbITempGroup_FilterRecord: with a current customer (and order) only
    // that customer's rows (of that order) pass, compared exactly.
    bool tbITempGroup_FilterRecord(int Row) const
    {
        if (label != kSalesDeliveries && label != kCounterSales && label != kRecurring && label != kJobOrders)
            return true;
        // With a blank billing customer the filter passes any row. That does no harm to the
        // grouping, because makeInvoices offers only rows found under that same blank customer.
        if (currentCustomer.isEmpty())
            return true;
        if (db::variantText(tbITempGroup_.valueAt(Row, QStringLiteral("BILLINGCUSTOMER"))) != currentCustomer)
            return false;
        return currentOrder.isEmpty()
               || db::variantText(tbITempGroup_.valueAt(Row, QStringLiteral("ORDERNUMBER"))) == currentOrder;
    }

    // A copy of the row with a key for each column of the table, so the writing methods can read a
    // value by name even where the source did not set it.
    QVariantMap groupRow(int Row) const
    {
        QVariantMap g;
        for (const db::FieldDef &f : tbITempGroup_.fieldDefs())
            g.insert(f.name, tbITempGroup_.valueAt(Row, f.name));
        return g;
    }

    void makeInvoices()
    {
        // The table's rows by billing customer and by customer and order,
        // kept in the table's order, so a customer's rows are found
        // without passing every row of the source again.
        QHash<QString, QVector<int>> rowsOfCustomer;
        // Row numbers are kept instead of copies. They hold because the table is not changed
        // between here and the end of the loop.
        for (int i = 0; i < tbITempGroup_.recordCount(); ++i)
            rowsOfCustomer[db::variantText(tbITempGroup_.valueAt(i, QStringLiteral("BILLINGCUSTOMER")))] << i;

        for (const QString &customer : std::as_const(customers)) {
            currentCustomer = customer;
            const QVector<int> rows = rowsOfCustomer.value(customer);
            // Consolidated rows go through without regard to their order; invoiceForGroup looks
            // for a match among all invoices of the run. The other branch makes at least one
            // invoice per customer and order.
            if (IsConsolidatedByCustomer(customer, r.OVERRIDECONSOL, r.CONSOLLEVEL)) {
                currentOrder.clear();
                for (int row : rows)
                    if (tbITempGroup_FilterRecord(row))
                        invoiceGroup(groupRow(row), true);
                continue;
            }
            QHash<QString, QVector<int>> rowsOfOrder;
            for (int row : rows)
                rowsOfOrder[db::variantText(tbITempGroup_.valueAt(row, QStringLiteral("ORDERNUMBER")))] << row;
            // The documents of the whole source are tried for each customer; an order without rows
            // for this customer yields an empty list and nothing happens.
            for (const QString &doc : std::as_const(documents)) {
                currentOrder = doc;
                // Must be reset for each customer and order. If job J1 has one stage billed to A
                // and the next to B, the previous order is still J1 when B's turn comes, and
                // without the reset B's stage would land on A's invoice.
                haveInvoiceForOrder = false;
                for (int row : rowsOfOrder.value(doc))
                    if (tbITempGroup_FilterRecord(row))
                        invoiceGroup(groupRow(row), false);
            }
        }
    }

    // The source row locked and tested again, then the group in one unit
    // of work. A lock another workstation held past the wait is tried
    // again a few times before it ends the run.
    void invoiceGroup(const QVariantMap &Group, bool Consolidated)
    {
        // Only LockLost leads to another try, and each try starts again from the locking. Other
        // errors pass through and end the run.
        for (int attempt = 0;; ++attempt) {
            try {
                writeGroup(Group, Consolidated);
                return;
            } catch (const LockLost &) {
                // Attempts count from 0, so the fifth failure is the last.
                if (attempt >= 4)
                    throw core::RecordRefused(QStringLiteral(
                        "This document is being updated at another workstation, please try again"));
            }
        }
    }

    // Sql must ask for the lock itself ("with lock"). Returns false when the row does not exist
    // and leaves Row as it was; a conflict becomes LockLost, and any other database error goes on
    // unchanged. The lock belongs to the writer and lasts until its transaction ends.
    bool lockRow(const QString &Sql, const QVariantMap &Params, QVariantMap &Row)
    {
        try {
            db::Query q(&core::companyDatabase(), Sql, writer.get());
            // A held row is tried again, not an error to report.
            q.description = QStringLiteral("invoice run lock nodberror");
            for (auto it = Params.cbegin(); it != Params.cend(); ++it)
                q.setParam(it.key(), it.value());
            q.execute();
            const bool found = q.next();
            if (found)
                for (int i = 0; i < q.columnCount(); ++i)
                    Row.insert(q.columns().at(i).name, q.value(i));
            q.close();
            return found;
        } catch (const db::DbError &e) {
            if (!e.isConflict())
                throw;
            throw LockLost{};
        }
    }

    // A job order's group: its recalculation is held while the group is
    // made and run and released afterwards, also after an error.
    void writeJobGroup(const QVariantMap &g, bool Consolidated)
    {
        // invoiceGroup comes through here on each attempt, so the hold is released and taken again
        // between two tries instead of lasting through the waits.
        const QString job = text(g, "ORDERNUMBER");
        documents::BlockJobRecalculation(job);
        // The figures are worked out again before the block is lifted. It runs after
        // writeJobGroupUnit has returned or thrown, so the unit of work has ended by then and the
        // committed state is what gets counted.
        const auto release = [&job] {
            documents::RecalculateJobActuals(job);
            documents::RecalculateJobActualsValue(job);
            documents::RecalculateJobValues(job);
            documents::RefreshJobTaskStatistics(job, 1);
            documents::UnblockJobRecalculation(job);
        };
        try {
            writeJobGroupUnit(g, Consolidated);
        } catch (...) {
            release();
            throw;
        }
        release();
    }

    // The schedule row (or the job) locked and tested again, then the group
    // and its lines in one unit of work. A schedule row of quantity 0 keeps
    // its group without lines, so it is marked invoiced all the same.
    void writeJobGroupUnit(const QVariantMap &g, bool Consolidated)
    {
        const QString job = text(g, "ORDERNUMBER");
        const bool schedule = flag(g.value(QStringLiteral("ISSCHEDULE")));
        writer->ensureStarted();
        db::UnitOfWork unit(writer.get());
        QVariantMap locked;
        bool still = false;
        if (schedule) {
            // The order of the tests matters: lockRow fills locked, which the following tests
            // read. They look at the stage as it is under the lock and not as it was gathered.
            still = lockRow(QStringLiteral("select INVOICENUMBER, LINEAPPROVED from JOBINVOICESCHEDULE "
                                           "where SYSUNIQUEID = :ID with lock"),
                            {{QStringLiteral("ID"), g.value(QStringLiteral("SCHEDULESYSUNIQUEID"))}}, locked)
                    && text(locked, "INVOICENUMBER").trimmed().isEmpty()
                    && (!approvalsRule() || flag(locked.value(QStringLiteral("LINEAPPROVED"))));
        } else {
            // One lock on the job row stands for all its entries, which are then checked through
            // the writer.
            still = lockRow(QStringLiteral("select ORDERNUMBER from JOBHEADER where ORDERNUMBER = :ORDERNUMBER with lock"),
                            {{QStringLiteral("ORDERNUMBER"), job}}, locked)
                    && JobHasActualsToInvoice(job, writer.get());
        }
        // Invoiced, unapproved or removed since it was gathered: the group is passed over without
        // a message and the run goes on.
        if (!still) {
            unit.rollback();
            return;
        }
        bool newHeader = false;
        // The empty order is all right because Deliveries is false: terms, currency and customer
        // are then taken from the group.
        const QString invoice = invoiceForGroup(g, QVariantMap(), false, Consolidated, newHeader);
        const int groupNo = items::GetNextInvoiceGroupNo(invoice, writer.get());
        writeGroupRow(invoice, groupNo, g, false);

        documents::TDocument document(documents::SalesInvoiceDocument(), nullptr, writer.get(), writer.get());
        // The id has to be read through the writer, since a header just inserted is not yet
        // visible to other transactions. Header and group row must therefore be written before the
        // document is loaded.
        document.load(db::selectValue(core::companyDatabase(),
                                      QStringLiteral("select SYSUNIQUEID from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                                      {{QStringLiteral("N"), invoice}}, writer.get()));
        const JobLineConditions conditions{approvalsRule(), r.INVREQFROM, r.INVREQTO};
        // The lines are built with the job's rate, even though the header holds the one found by
        // writeHeader.
        const QVariant rate = g.value(QStringLiteral("EXCHANGERATE"));
        if (schedule)
            AddJobScheduleInvoiceLines(document, *writer, groupNo, invoice, rate,
                                       g.value(QStringLiteral("SCHEDULESYSUNIQUEID")).toLongLong(), conditions);
        else
            AddJobActualsInvoiceLines(document, *writer, job, groupNo, invoice, rate, conditions);
        documents::SaveSalesInvoice(document);
        unit.commit();
        // Called only after the commit. Were it called earlier, a failed unit would leave a number
        // in made, and later groups would try to join an invoice that does not exist.
        groupWritten(g, invoice, newHeader, Consolidated);
    }

    // The invoice the group joins, or a new header (newHeader set).
    QString invoiceForGroup(const QVariantMap &g, const QVariantMap &Order, bool Deliveries, bool Consolidated,
                            bool &NewHeader)
    {
        // For a delivery the terms and currency come from the order row just locked, for other
        // sources from the gathered group. Freight facts are the group's own in each case.
        const QString customer = text(g, "BILLINGCUSTOMER");
        const QString creditTerm = Deliveries ? text(Order, "CREDITTERM") : text(g, "CREDITTERM");
        const QString currency = Deliveries ? text(Order, "CURRENCYCODE") : text(g, "CURRENCYCODE");
        const QString freightCode = text(g, "FREIGHTTAXCODE");
        const bool freightTaxed = flag(g.value(QStringLiteral("FREIGHTTAXABLE")));
        const QString order = text(g, "ORDERNUMBER");
        QString invoice;
        if (Consolidated) {
            // The oldest matching invoice wins, so a customer's groups with the same terms gather
            // on one invoice even when others came in between.
            for (const MatchRow &m : std::as_const(tblMatch_))
                if (FindMatchingInvoice(m, customer, creditTerm, freightCode, freightTaxed, currency)) {
                    invoice = m.InvoiceNo;
                    break;
                }
        } else if (haveInvoiceForOrder && previousOrder == order
                   && FreightTaxCodeAgrees(previousFreightCode, freightCode, previousFreightTaxed)) {
            // Several deliveries of one order share an invoice as long as the freight tax allows
            // it. If the previous delivery was taxed under code A and this one has code B, a new
            // invoice starts; had the previous one been untaxed, this one would join.
            invoice = currentInvoice;
        }
        NewHeader = invoice.isEmpty();
        if (NewHeader) {
            // RETURN_INVOICENUMBER passes over numbers a header holds.
            invoice = documents::GetNextInvoiceNumber(writer.get());
            writeHeader(invoice, g, Order, Deliveries);
        }
        // Set for joined invoices too, because groupWritten takes the freight facts for the next
        // comparison from here.
        matchFacts = {customer, creditTerm, freightCode, freightTaxed, invoice, currency};
        return invoice;
    }

    // After the group's unit committed: what later groups join.
    void groupWritten(const QVariantMap &g, const QString &Invoice, bool NewHeader, bool Consolidated)
    {
        if (NewHeader) {
            made << Invoice;
            if (Consolidated)
                tblMatch_.append(matchFacts);
        }
        // Kept after each group, not just after a new header, so the next group is compared with
        // the one directly before it.
        if (!Consolidated) {
            haveInvoiceForOrder = true;
            currentInvoice = Invoice;
            previousOrder = text(g, "ORDERNUMBER");
            previousFreightCode = matchFacts.FreightTaxCode;
            previousFreightTaxed = matchFacts.FreightTaxable;
        }
    }

    void writeGroup(const QVariantMap &g, bool Consolidated)
    {
        // Job groups take another path: they hold the job's recalculation and build their lines
        // through the invoice document.
        if (jobs != JobSelection::None) {
            writeJobGroup(g, Consolidated);
            return;
        }
        const bool deliveries = label == kSalesDeliveries;
        const bool contracts = label == kRecurring;
        const QString order = text(g, "ORDERNUMBER");
        const int deliveryNo = g.value(QStringLiteral("DELIVERYNO")).toInt();
        const qint64 scheduleId = db::variantInt64(g.value(QStringLiteral("SCHEDULESYSUNIQUEID")));
        writer->ensureStarted();
        db::UnitOfWork unit(writer.get());
        // The order first, then its delivery: every writer of the run takes
        // them in this order, and the order's invoiced values are written
        // under its lock. A contract's entry is held the same way.
        QVariantMap orderRow;
        QVariantMap deliveryRow;
        bool still = true;
        if (contracts) {
            // A contract group has no sales order to lock; its schedule entry is locked in its
            // place and then looked up again through the writer.
            still = lockRow(QStringLiteral("select INVOICENUMBER from RECURRINGINVSCHEDULE where SYSUNIQUEID = :ID "
                                           "with lock"),
                            {{QStringLiteral("ID"), scheduleId}}, orderRow)
                    && RecurringScheduleExists(*writer, scheduleId);
        } else if (!lockRow(QStringLiteral("select BILLINGCUSTOMER, BILLINGADDRESS1, BILLINGADDRESS2, BILLINGADDRESS3, "
                                    "BILLINGPOSTALCODE, BILLINGSTATE, BILLINGCITY, BILLINGCOUNTRY, BILLINGPHONE, "
                                    "BILLINGFAX, BILLINGEMAIL, TAXGROUP, CREDITTERM, CURRENCYCODE "
                                    "from SALESHEADER where ORDERNUMBER = :ORDERNUMBER with lock"),
                     {{QStringLiteral("ORDERNUMBER"), order}}, orderRow)) {
            // The order no longer exists, so there is nothing to bill and the run goes on with the
            // next group.
            unit.rollback();
            return;
        } else if (deliveries) {
            // A delivery that is no longer "Shipped" or has no lines left is passed over. The
            // tests run in sequence because deliveryRow is filled by the lock.
            still = lockRow(QStringLiteral("select DELIVERYSTATUS from SALESDELIVERYHEADER "
                                           "where DELIVERYNO = :DELIVERYNO with lock"),
                            {{QStringLiteral("DELIVERYNO"), deliveryNo}}, deliveryRow)
                    && text(deliveryRow, "DELIVERYSTATUS") == QLatin1String("Shipped")
                    && DeliveryHasLinesToInvoice(*writer, deliveryNo);
        } else {
            // The request's dates are applied again, and once more in AddPickedInvoiceLines, so
            // that the test and the lines written cover the same picks.
            still = OrderHasPickedLinesToInvoice(*writer, order, r.INVREQFROM, r.INVREQTO);
        }
        if (!still) {
            // Invoiced meanwhile (another workstation, an earlier group):
            // passed over without a word.
            unit.rollback();
            return;
        }

        bool newHeader = false;
        const QString invoice = invoiceForGroup(g, orderRow, deliveries, Consolidated, newHeader);
        const int groupNo = items::GetNextInvoiceGroupNo(invoice, writer.get());
        writeGroupRow(invoice, groupNo, g, deliveries);
        // The returned count decides whether the group is kept, so the header and group row
        // written above remain provisional until then.
        const int lines = contracts    ? AddContractInvoiceLines(*writer, groupNo, invoice, scheduleId)
                          : deliveries ? AddDeliveryInvoiceLines(*writer, deliveryNo, groupNo, invoice)
                                       : AddPickedInvoiceLines(*writer, order, groupNo, invoice, r.INVREQFROM, r.INVREQTO);
        if (lines == 0 && !contracts) {
            // Nothing left to bill once the caps were applied: no group
            // (and no header of its own) is kept. A contract's group stays
            // without lines: its entry (a usage of 0) is billed.
            unit.rollback();
            return;
        }
        unit.commit();
        groupWritten(g, invoice, newHeader, Consolidated);
    }

    // Differences in case do not separate invoices. Freight must be taxed on both or on neither,
    // and the tax code matters only when it is: two untaxed groups with codes "S1" and "S2" still
    // match.
    static bool FindMatchingInvoice(const MatchRow &m, const QString &Customer, const QString &CreditTerms,
                                    const QString &FreightTaxCode, bool FreightTaxed, const QString &Currency)
    {
        if (!sameText(m.Customer, Customer) || !sameText(m.CreditTerms, CreditTerms)
            || !sameText(m.CurrencyCode, Currency) || m.FreightTaxable != FreightTaxed)
            return false;
        return !FreightTaxed || sameText(m.FreightTaxCode, FreightTaxCode);
    }

    // Read once per customer and run; an unknown customer is remembered as an empty map. The
    // result refers into the cache and may become invalid at the next insertion, so callers take
    // their value at once and do not hold it across another call.
    const QVariantMap &customerFacts(const QString &Customer)
    {
        auto it = customerCache.find(Customer);
        if (it == customerCache.end())
            it = customerCache.insert(
                Customer, firstRow(nullptr,
                                   QStringLiteral("select CUSTOMER, SALESPERSON, SHIPPINGMETHOD, BILLINGCUSTOMER "
                                                  "from CUSTOMERMASTER where CUSTOMER = :CUSTOMER"),
                                   {{QStringLiteral("CUSTOMER"), Customer}}));
        return *it;
    }

    // The rate is the one of the moment a currency is first needed, not of the invoice date.
    // Keeping it gives all invoices of the run in that currency the same rate.
    db::Decimal exchangeRate(const QString &Currency)
    {
        auto it = rateCache.find(Currency);
        if (it == rateCache.end())
            it = rateCache.insert(Currency, items::GetExchangeRate(Currency, QDateTime::currentDateTime()));
        return *it;
    }

    void writeHeader(const QString &Invoice, const QVariantMap &g, const QVariantMap &Order, bool Deliveries)
    {
        const QString customer = Deliveries ? text(Order, "BILLINGCUSTOMER") : text(g, "BILLINGCUSTOMER");
        // Tested before anything is inserted. The refusal is not a LockLost, so it is not tried
        // again: it ends the run, and invoices committed earlier remain.
        if (customer.trimmed().isEmpty())
            throw core::RecordRefused(QStringLiteral("Please select a Billing Customer"));
        QVariantMap h;
        h.insert(QStringLiteral("INVOICENUMBER"), Invoice);
        h.insert(QStringLiteral("INVOICETYPE"), QStringLiteral("Generated Invoice"));
        h.insert(QStringLiteral("INVOICEDATE"), r.INVOICEDATE);
        h.insert(QStringLiteral("INVOICESTATUS"), QStringLiteral("Planned"));
        h.insert(QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed"));
        // Flags are written as 1 or 0, with null becoming 0.
        h.insert(QStringLiteral("CHARGEFREIGHT"), flag(g.value(QStringLiteral("CHARGEFREIGHT"))) ? 1 : 0);
        h.insert(QStringLiteral("FREIGHTTAXABLE"), flag(g.value(QStringLiteral("FREIGHTTAXABLE"))) ? 1 : 0);
        h.insert(QStringLiteral("FREIGHTTAXCODE"), g.value(QStringLiteral("FREIGHTTAXCODE")));
        h.insert(QStringLiteral("FREIGHTINCLUDESTAX"), 0);
        h.insert(QStringLiteral("CUSTOMER"), customer);
        // The billing customer's sales person stays, as the billing
        // customer rule of the screen leaves it.
        h.insert(QStringLiteral("SALESPERSON"), customerFacts(customer).value(QStringLiteral("SALESPERSON")));
        crm::PartyAddress address;
        if (Deliveries) {
            for (const char *p : kAddressParts)
                h.insert(QStringLiteral("BILLING") + QLatin1String(p), Order.value(QStringLiteral("BILLING") + QLatin1String(p)));
            for (const char *p : {"PHONE", "FAX", "EMAIL"})
                h.insert(QStringLiteral("BILLING") + QLatin1String(p), Order.value(QStringLiteral("BILLING") + QLatin1String(p)));
            for (const char *f : {"TAXGROUP", "CREDITTERM", "CURRENCYCODE"})
                h.insert(QLatin1String(f), Order.value(QLatin1String(f)));
        } else {
            // A contract bills to its billing customer's own address. When a single order is
            // invoiced, the address is the one entered on that order, found by the document number
            // given to the run.
            if (label == kRecurring) {
                crm::GetCustomerAddress(customer, address);
            } else if (single) {
                crm::GetSalesOrderBillingAddress(document, address);
            } else {
                // The customer its master names to bill; when that is blank
                // or unknown the billing customer's own address, never an
                // empty one.
                const QString billTo = db::variantText(customerFacts(customer).value(QStringLiteral("BILLINGCUSTOMER")));
                if (billTo.trimmed().isEmpty() || !crm::GetCustomerAddress(billTo, address))
                    crm::GetCustomerAddress(customer, address);
            }
            // Listed in the order of kAddressParts, over which the loop below pairs them by index;
            // the 7 is the length of both arrays.
            const QString parts[] = {address.Address1, address.Address2, address.Address3, address.PostalCode,
                                     address.State,    address.City,     address.Country};
            for (int i = 0; i < 7; ++i)
                h.insert(QStringLiteral("BILLING") + QLatin1String(kAddressParts[i]), parts[i]);
            h.insert(QStringLiteral("BILLINGPHONE"), address.Phone);
            h.insert(QStringLiteral("BILLINGFAX"), address.Fax);
            h.insert(QStringLiteral("BILLINGEMAIL"), address.Email);
            for (const char *f : {"TAXGROUP", "CREDITTERM", "CURRENCYCODE"})
                h.insert(QLatin1String(f), g.value(QLatin1String(f)));
        }
        // Has to follow the branches above, as each of them sets the CURRENCYCODE this looks up.
        h.insert(QStringLiteral("EXCHANGERATE"),
                 QVariant::fromValue(exchangeRate(db::variantText(h.value(QStringLiteral("CURRENCYCODE"))))));
        insertRow(QStringLiteral("SALESINVOICEHEADER"), h);
    }

    // Expects the header to have been written in the same unit. Values the source did not set go
    // in as null.
    void writeGroupRow(const QString &Invoice, int GroupNo, const QVariantMap &g, bool Deliveries)
    {
        QVariantMap row;
        row.insert(QStringLiteral("INVOICENUMBER"), Invoice);
        row.insert(QStringLiteral("GROUPNO"), GroupNo);
        const bool jobGroup = jobs != JobSelection::None;
        // Deliveries and counter sales are both stored as "Sales Orders"; they differ in that only
        // the delivery's group carries a SCHEDULESYSUNIQUEID.
        row.insert(QStringLiteral("GROUPORDERTYPE"), label == kRecurring ? QStringLiteral("Contract")
                                                     : jobGroup           ? kJobOrders
                                                                          : QStringLiteral("Sales Orders"));
        for (const char *f : {"ORDERNUMBER", "GROUPDATE", "GROUPCUSTOMER", "GROUPADDRESS1", "GROUPADDRESS2",
                              "GROUPADDRESS3", "GROUPPOSTALCODE", "GROUPSTATE", "GROUPCITY", "GROUPCOUNTRY",
                              "GROUPCONTACT", "GROUPPHONE", "GROUPFAX", "GROUPEMAIL", "GROUPNOTES", "GROUPREFERENCE",
                              "FREIGHTTAXCODE", "FREIGHTNETTAMOUNT", "FREIGHTTAXAMOUNT", "FREIGHTTOTALAMOUNT"})
            row.insert(QLatin1String(f), g.value(QLatin1String(f)));
        row.insert(QStringLiteral("CHARGEFREIGHT"), flag(g.value(QStringLiteral("CHARGEFREIGHT"))) ? 1 : 0);
        row.insert(QStringLiteral("FREIGHTTAXABLE"), flag(g.value(QStringLiteral("FREIGHTTAXABLE"))) ? 1 : 0);
        // The group customer's shipping method, as the group-customer rule
        // fills it; the address stays the source's.
        row.insert(QStringLiteral("SHIPPINGMETHOD"),
                   customerFacts(text(g, "GROUPCUSTOMER")).value(QStringLiteral("SHIPPINGMETHOD")));
        // Left out for counter orders and for jobs billed from actual entries, which have no
        // single source row to point to.
        if (Deliveries || label == kRecurring || (jobGroup && flag(g.value(QStringLiteral("ISSCHEDULE")))))
            row.insert(QStringLiteral("SCHEDULESYSUNIQUEID"), g.value(QStringLiteral("SCHEDULESYSUNIQUEID")));
        insertRow(QStringLiteral("SALESINVOICEGROUPING"), row);
    }

    // The keys of the map serve both as the column list and as the parameter names, so each must
    // be a column of Table. Runs in the writer's current unit and is undone with it.
    void insertRow(const QString &Table, const QVariantMap &Values)
    {
        db::Query q(&core::companyDatabase(), common::BuildInsertSQL(Table, false, Values.keys().join(QLatin1Char(','))),
                    writer.get());
        for (auto it = Values.cbegin(); it != Values.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
    }

    const InvoiceRequirements &r;
    // Both are used only for the billing address in writeHeader: with single set, document is the
    // order number whose address is taken.
    const bool single;
    const QString document;
    std::unique_ptr<db::Transaction> writer;
    db::MemTable tbITempGroup_;
    // Grows only through groupWritten, hence it holds committed invoices of consolidated customers
    // and nothing else.
    QVector<MatchRow> tblMatch_;
    QStringList customers;
    QStringList documents;
    QString label;
    JobSelection jobs = JobSelection::None;
    // Empty until approvalsRule has read the setting, which keeps "not read yet" apart from "off".
    std::optional<bool> approvals;
    QString currentCustomer;
    QString currentOrder;
    // The per-order state of the whole run.
    bool haveInvoiceForOrder = false;
    QString currentInvoice;
    QString previousOrder;
    QString previousFreightCode;
    bool previousFreightTaxed = false;
    // Carries the facts of the group being written from invoiceForGroup to groupWritten. After a
    // rollback it is stale, but the next group overwrites it before it is used.
    MatchRow matchFacts;
    QHash<QString, QVariantMap> customerCache;
    QHash<QString, db::Decimal> rateCache;
};

// The two known error types carry their own text for the user and are asked first; anything else
// falls back to what().
QString errorText(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    if (const auto *refused = dynamic_cast<const core::RecordRefused *>(&e))
        return refused->text();
    return QString::fromStdString(e.what());
}

// A one-step routine's screen: invoice-at-once whatever the screen says.
class AtOnceScreen final : public InvoiceRunScreen {
public:
    // Screen may be null, in which case the forwarded calls do nothing. It is not owned and must
    // outlive the wrapper.
    explicit AtOnceScreen(InvoiceRunScreen *Screen) : inner(Screen) {}
    void SetRunControlsEnabled(bool Enabled) override
    {
        if (inner)
            inner->SetRunControlsEnabled(Enabled);
    }
    void ShowGeneratedInvoices(const QStringList &Numbers) override
    {
        if (inner)
            inner->ShowGeneratedInvoices(Numbers);
    }
    // Leads CreateBatchInvoices to say that there was nothing to invoice for this order and to
    // close the screen, instead of speaking of the conditions entered.
    bool InvoiceAtOnce() const override { return true; }
    void CloseScreen() override
    {
        if (inner)
            inner->CloseScreen();
    }

private:
    InvoiceRunScreen *inner;
};

} // namespace

// The number is compared as given, without trimming. The constant column exists only so that a
// found row yields a non-empty map.
bool InvoiceRunScreen::LocateInvoice(const QString &InvoiceNumber)
{
    return !firstRow(nullptr, QStringLiteral("select 1 as FOUND from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                     {{QStringLiteral("N"), InvoiceNumber}})
                .isEmpty();
}

// A field that is missing or null leaves the default of InvoiceRequirements in place, so a record
// may carry only some of the fields.
InvoiceRequirements RequirementsFromRecord(db::DataSet &Record)
{
    InvoiceRequirements r;
    const auto value = [&](const char *name) -> QVariant {
        db::Field *f = Record.findField(QLatin1String(name));
        return f ? f->value() : QVariant();
    };
    const auto given = [&](const char *name) { return !db::isNullValue(value(name)); };
    const auto boolOf = [&](const char *name, bool &out) {
        if (given(name))
            out = db::variantBool(value(name));
    };
    const auto textOf = [&](const char *name, QString &out) {
        if (given(name))
            out = db::variantText(value(name));
    };
    // An empty date edit holds 0 or -700000 as a day number.
    const auto dateOf = [&](const char *name, QDate &out) {
        const QVariant v = value(name);
        if (db::isNullValue(v))
            return;
        if (v.metaType() == QMetaType::fromType<double>() || v.metaType() == QMetaType::fromType<int>()) {
            const double days = v.toDouble();
            if (days == 0 || days == -700000)
                return;
            // Day numbers count from 30 December 1899, so 45292 is 1 January 2024. A fraction, the
            // time of day, is cut off.
            out = QDate(1899, 12, 30).addDays(qint64(days));
            return;
        }
        const QDate d = db::variantDateTime(v).date();
        // A value that gives no valid date keeps the default, as an empty one does.
        if (d.isValid())
            out = d;
    };
    if (given("CREATIONINDEX"))
        r.CREATIONINDEX = value("CREATIONINDEX").toInt();
    dateOf("INVOICEDATE", r.INVOICEDATE);
    dateOf("INVREQFROM", r.INVREQFROM);
    dateOf("INVREQTO", r.INVREQTO);
    boolOf("INCSALESDELIVERYS", r.INCSALESDELIVERYS);
    textOf("FROMSONO", r.FROMSONO);
    textOf("TOSONO", r.TOSONO);
    if (given("FROMDELNO"))
        r.FROMDELNO = value("FROMDELNO").toInt();
    if (given("TODELNO"))
        r.TODELNO = value("TODELNO").toInt();
    boolOf("RTINVOICE", r.RTINVOICE);
    boolOf("INCSOCOUNTER", r.INCSOCOUNTER);
    textOf("FROMCOUNTNO", r.FROMCOUNTNO);
    textOf("TOCOUNTNO", r.TOCOUNTNO);
    boolOf("INCRECURRING", r.INCRECURRING);
    if (given("FROMCONTRACTNO"))
        r.FROMCONTRACTNO = value("FROMCONTRACTNO").toInt();
    if (given("TOCONTRACTNO"))
        r.TOCONTRACTNO = value("TOCONTRACTNO").toInt();
    textOf("CONTRACTCATEGORY", r.CONTRACTCATEGORY);
    boolOf("INCJOBORDERS", r.INCJOBORDERS);
    textOf("FROMJOBORDER", r.FROMJOBORDER);
    textOf("TOJOBORDER", r.TOJOBORDER);
    textOf("PROJECTNAME", r.PROJECTNAME);
    boolOf("FROMSCHEDULE", r.FROMSCHEDULE);
    boolOf("FROMACTUALS", r.FROMACTUALS);
    boolOf("FINISHEDONLY", r.FINISHEDONLY);
    boolOf("JOBSBYSELECTION", r.JOBSBYSELECTION);
    if (given("SELECTEDJOBS"))
        r.SELECTEDJOBS = db::variantText(db::resolveBlob(value("SELECTEDJOBS")));
    textOf("BILLINGCUSTOMER", r.BILLINGCUSTOMER);
    textOf("INVOICINGGROUP", r.INVOICINGGROUP);
    boolOf("SPECIFICSITE", r.SPECIFICSITE);
    textOf("SITENAME", r.SITENAME);
    boolOf("OVERRIDECONSOL", r.OVERRIDECONSOL);
    textOf("CONSOLLEVEL", r.CONSOLLEVEL);
    textOf("CREDITBILLINGCUSTOMER", r.CREDITBILLINGCUSTOMER);
    textOf("EXISTINGINVOICENO", r.EXISTINGINVOICENO);
    boolOf("APPLYASPAYMENT", r.APPLYASPAYMENT);
    return r;
}

// A failure comes back as text in Error next to the numbers made before it, so a caller has to
// look at both. Only the run itself is guarded: an error while the InvoiceRun is being constructed
// reaches the caller as an exception.
InvoiceRunResult RunInvoiceSources(const InvoiceRequirements &Requirements, bool SingleDocument,
                                   const QString &DocumentNumber)
{
    InvoiceRunResult result;
    InvoiceRun run(Requirements, SingleDocument, DocumentNumber);
    try {
        run.run([] {});
    } catch (const std::exception &e) {
        result.Error = errorText(e);
    }
    result.InvoiceNumbers = run.made;
    return result;
}

// CREATIONINDEX selects the work: 0 runs the sources, 1 starts an invoice without an order, 2
// credits an existing invoice. Failures in any of them are collected, so the controls are enabled
// again and the progress is taken down before the user sees a message.
QStringList CreateBatchInvoices(const InvoiceRequirements &Requirements, bool SingleDocument,
                                const QString &DocumentNumber, InvoiceRunScreen *Screen)
{
    InvoiceRunScreen none;
    // Without a screen a plain InvoiceRunScreen stands in, so the calls below need no null test.
    InvoiceRunScreen &screen = Screen ? *Screen : none;
    screen.SetRunControlsEnabled(false);
    // Must agree with the number of Step calls in InvoiceRun::run.
    const int sources = int(Requirements.INCSALESDELIVERYS) + int(Requirements.INCSOCOUNTER)
                        + int(Requirements.INCRECURRING) + int(Requirements.INCJOBORDERS);
    core::ShowProgress(QStringLiteral("Processing Invoice Data"), sources, false);
    qint64 mark = 0;
    QStringList made;
    QString error;
    try {
        mark = GetSalesOrderIdMark();
        if (Requirements.CREATIONINDEX == 2) {
            // The list on the invoice first; an invoice not there is left.
            if (screen.LocateInvoice(Requirements.EXISTINGINVOICENO)) {
                int option = 0;
                QString credit;
                CreditInvoice(Requirements.EXISTINGINVOICENO, Requirements.APPLYASPAYMENT,
                              Requirements.APPLYASPAYMENT, option, screen.CreditTarget(), &credit);
                // The run ends on the credit's detail page.
                if (!credit.isEmpty())
                    made << credit;
            }
        } else if (Requirements.CREATIONINDEX == 1) {
            screen.StartInvoiceWithoutOrder(Requirements);
        } else if (Requirements.CREATIONINDEX == 0) {
            InvoiceRun run(Requirements, SingleDocument, DocumentNumber);
            int step = 0;
            // Caught here and not left to the outer handler, so that the numbers made before the
            // failure are still collected below.
            try {
                run.run([&step] { core::UpdateProgress(++step); });
            } catch (const std::exception &e) {
                error = errorText(e);
            }
            made = run.made;
        }
    } catch (const std::exception &e) {
        error = errorText(e);
    }

    // The end steps, whatever happened above.
    screen.SetRunControlsEnabled(true);
    try {
        CleanUpInvoiceHeaders(mark);
    } catch (const std::exception &e) {
        // The first error is the one shown; a failure in the clean-up must not hide the cause.
        if (error.isEmpty())
            error = errorText(e);
    }
    // Taken down before the messages that follow, so the progress display is gone when they open.
    core::HideProgress();
    if (Requirements.CREATIONINDEX == 2 && !made.isEmpty())
        screen.ShowGeneratedInvoices(made);
    if (Requirements.CREATIONINDEX == 0) {
        if (!made.isEmpty()) {
            // Shown even when the run ended in an error, because these invoices are committed.
            screen.ShowGeneratedInvoices(made);
        } else if (screen.InvoiceAtOnce()) {
            core::ShowInformationMessage(kNoInvoicesForOrder);
            screen.CloseScreen();
        } else {
            core::ShowInformationMessage(kNoInvoicesForConditions);
        }
    }
    // Comes last, so after a run that failed without an invoice the user sees the message that
    // none were made and then the reason.
    if (!error.isEmpty())
        core::ShowMessageDialog(error, core::MsgKind::Error, ui::BtnOK);
    return made;
}

// Using the number as both limits narrows the run to one delivery. SingleDocument stays false
// because a delivery takes its billing address from the locked order row and needs no document
// number.
QStringList InvoiceSalesDelivery(int DeliveryNo, InvoiceRunScreen *Screen)
{
    InvoiceRequirements r;
    r.INCSALESDELIVERYS = true;
    r.FROMDELNO = DeliveryNo;
    r.TODELNO = DeliveryNo;
    AtOnceScreen screen(Screen);
    return CreateBatchInvoices(r, false, QString(), &screen);
}

// SingleDocument is true with the order number, so the header takes the billing address entered on
// this order rather than the customer's.
QStringList InvoiceCounterOrder(const QString &OrderNumber, InvoiceRunScreen *Screen)
{
    InvoiceRequirements r;
    r.INCSOCOUNTER = true;
    r.FROMCOUNTNO = OrderNumber;
    r.TOCOUNTNO = OrderNumber;
    AtOnceScreen screen(Screen);
    return CreateBatchInvoices(r, true, OrderNumber, &screen);
}

// With the override set, the level of the request decides and the customer is not read. Otherwise
// the master is searched for the exact name, and without regard to case only if that finds no row.
// A customer not found either way is not consolidated.
bool IsConsolidatedByCustomer(const QString &Customer, bool OverrideFlag, const QString &Level)
{
    if (OverrideFlag)
        return Level == kConsolidateByCustomer;
    QVariantMap row = firstRow(nullptr,
                               QStringLiteral("select INVOICECONSOLIDATION from CUSTOMERMASTER where CUSTOMER = :CUSTOMER"),
                               {{QStringLiteral("CUSTOMER"), Customer}});
    if (row.isEmpty())
        row = firstRow(nullptr,
                       QStringLiteral("select first 1 INVOICECONSOLIDATION from CUSTOMERMASTER "
                                      "where upper(CUSTOMER) = upper(:CUSTOMER)"),
                       {{QStringLiteral("CUSTOMER"), Customer}});
    return text(row, "INVOICECONSOLIDATION") == kConsolidateByCustomer;
}

// Only the previous group's tax flag counts. Taxed under "A" followed by "B" disagrees, untaxed
// with "A" followed by "B" agrees. Unlike the consolidated match, the codes are compared with
// regard to case.
bool FreightTaxCodeAgrees(const QString &PreviousCode, const QString &Code, bool PreviousTaxed)
{
    return !PreviousTaxed || PreviousCode == Code;
}

// The highest sales order id recorded so far, or 0 when there are no orders yet.
qint64 GetSalesOrderIdMark()
{
    return db::variantInt64(firstRow(nullptr, QStringLiteral("select coalesce(max(SYSUNIQUEID), 0) as MARK from SALESHEADER"),
                                     {})
                                .value(QStringLiteral("MARK")));
}

void CleanUpInvoiceHeaders(qint64 Mark)
{
    // Every header of a run is written in the unit of its first group, so
    // the run leaves no header without a group to remove; the sales orders
    // recorded since the mark need nothing of it either.
    (void)Mark;
}

} // namespace invoicing
