#include "jobs/jobcreation.h"

#include "common/existencetests.h"
#include "core/messagedialog.h"
#include "documents/creditstatus.h"
#include "documents/document.h"
#include "documents/documentscreen.h"
#include "documents/jobtasks.h"
#include "documents/rowreads.h"
#include "items/pricing/taxcodes.h"
#include "jobs/joblinepricing.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"

namespace jobs {

namespace {

QString headerText(const NewJobOrder &Job, const char *Column)
{
    return db::variantText(Job.Header.value(QLatin1String(Column))).trimmed();
}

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
        return s;
    };
    d.record.lineSets = {byNumber("Tasks", "JOBTASKS", "TASKSEQUENCE"),
                         byNumber("Resources", "JOBTASKRESOURCES", "SYSUNIQUEID"),
                         byNumber("Lines", "JOBLINES", "LINENUMBER")};
    return d;
}

// The values a dataset field takes: those of columns it does not have are
// left out (a dialog's own fields).
QVariantMap storedColumns(db::DataSet &Set, const QVariantMap &Values)
{
    QVariantMap kept;
    for (auto it = Values.begin(); it != Values.end(); ++it)
        if (Set.findField(it.key()) && !it.value().isNull())
            kept.insert(it.key(), it.value());
    return kept;
}

void fillHeader(db::DataSet &Header, const QVariantMap &Values)
{
    for (auto it = Values.begin(); it != Values.end(); ++it)
        if (it.key() != QLatin1String("SYSUNIQUEID"))
            Header.fieldByName(it.key()).setValue(it.value());
}

} // namespace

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
    if (headerText(Job, "ORDERSTATUS") == QLatin1String("Quote") || style == QLatin1String("Company Asset"))
        return;
    const documents::FirstRow master = documents::ReadFirstRow(
        QStringLiteral("select first 1 PURCHASEORDERMANDATORY from CUSTOMERMASTER where upper(CUSTOMER) = upper(:C)"),
        {{QStringLiteral("C"), customer}});
    if (!master.Found || db::variantInt64(master.value(QStringLiteral("PURCHASEORDERMANDATORY"))) == 0)
        return;
    const QString reference = headerText(Job, "PURCHASEREFERENCE");
    if (reference.isEmpty())
        throw core::RecordRefused(kEnterPurchaseOrder);
    if (documents::IsCustomerPOUsed(customer, reference))
        throw core::RecordRefused(kPurchaseOrderExists);
}

QVariantMap TaskBillLineValues(const QVariantMap &Task, const QString &Customer, const QDateTime &OrderDate,
                               int LineNumber, int TaskSequence)
{
    const auto task = [&](const char *c) { return db::variantText(Task.value(QLatin1String(c))); };
    const QString code = task("TASKBILLCODE");
    QString taxCode;
    items::GetTaxCodeFromMatrix(Customer, code, 1, items::CustomerParty, QString(), QString(), taxCode);
    JobLinePrice price;
    price.CodeType = QStringLiteral("Task Bill Code");
    price.Code = code;
    price.Unit = task("TASKBILLUNIT");
    price.TaxCode = taxCode;
    price.Quantity = documents::decimalValue(Task.value(QStringLiteral("TASKBILLQTY")));
    price.Inserting = true;
    JobPricingContext context;
    context.OrderDate = OrderDate;
    context.Customer = Customer;
    CalculateJobLinePrice(price, context, JobPriceEntered, true);
    const auto money = [](const db::Decimal &v) { return QVariant::fromValue(v); };
    return {{QStringLiteral("LINESTATUS"), QStringLiteral("Open")},
            {QStringLiteral("LINENUMBER"), LineNumber},
            {QStringLiteral("CODETYPE"), QStringLiteral("Task Bill Code")},
            {QStringLiteral("LINECODE"), code},
            {QStringLiteral("LINEDESCRIPTION"), task("TASKDESCRIPTION")},
            {QStringLiteral("LINEUNIT"), price.Unit},
            {QStringLiteral("ORDERQTY"), Task.value(QStringLiteral("TASKBILLQTY"))},
            {QStringLiteral("LINENOTES"), task("TASKINSTRUCTIONS")},
            {QStringLiteral("TASKNAME"), task("TASKNAME")},
            {QStringLiteral("TASKSEQUENCE"), TaskSequence},
            {QStringLiteral("TAXCODE"), taxCode},
            {QStringLiteral("STANDARDUNITPRICE"), money(price.StandardPrice)},
            {QStringLiteral("CUSTOMERUNITPRICE"), money(price.CustomerPrice)},
            {QStringLiteral("CALCULATEDUNITPRICE"), money(price.CustomerPrice)},
            {QStringLiteral("DISCOUNTPERCENT"), money(price.DiscountPercent)},
            {QStringLiteral("ORDERUNITPRICE"), money(price.UnitPrice)},
            {QStringLiteral("EXTENDEDNETTPRICE"), money(price.ExtendedNett)},
            {QStringLiteral("DISCOUNTAMOUNT"), money(price.DiscountAmount)},
            {QStringLiteral("ORDERUNITTAX"), money(price.UnitTax)},
            {QStringLiteral("EXTENDEDTAX"), money(price.ExtendedTax)},
            {QStringLiteral("EXTENDEDTOTALPRICE"), money(price.ExtendedTotal)},
            {QStringLiteral("LINKEDCATALOGUENAME"), QString()}};
}

CreatedJobOrder CreateNewJobOrder(const NewJobOrder &Job)
{
    CheckNewJobHeader(Job);
    const QString typed = headerText(Job, "ORDERNUMBER");
    documents::DocumentNumberingDecl numbering;
    numbering.keyField = QStringLiteral("ORDERNUMBER");
    numbering.generator = QStringLiteral("JOBORDERNO");
    numbering.typeField = QStringLiteral("JOBTYPE");
    numbering.sourceTable = QStringLiteral("JOBTYPES");
    numbering.sourceKey = QStringLiteral("ORDERTYPE");
    numbering.prefixField = QStringLiteral("ORDERPREFIX");
    numbering.automaticField = QStringLiteral("ORDERNUMBERING");
    if (!Job.AutomaticNumbering) {
        if (typed.isEmpty())
            throw core::RecordRefused(kEnterJobOrderNumber);
        if (common::RecordExists(QStringLiteral("JOBHEADER"), QStringLiteral("ORDERNUMBER"), typed))
            throw core::RecordRefused(kJobNumberExists);
    }
    const QString prefix = Job.AutomaticNumbering ? documents::NumberPrefix(numbering, headerText(Job, "JOBTYPE"))
                                                  : QString();
    const QString customer = headerText(Job, "CUSTOMER");
    for (int attempt = 0;; ++attempt) {
        const QString number = Job.AutomaticNumbering
                                   ? documents::NextFreeNumber(numbering, QStringLiteral("JOBHEADER"), prefix)
                                   : typed;
        documents::TDocument job(jobCreationDocument());
        job.newRecord();
        db::SqlDataSet &header = job.header();
        // A number taken meanwhile is answered here, not by the database
        // error handler.
        header.description += QStringLiteral(" nodberror");
        fillHeader(header, storedColumns(header, Job.Header));
        header.fieldByName(QStringLiteral("ORDERNUMBER")).setValue(number);
        if (Job.BookIn)
            header.fieldByName(QStringLiteral("BOOKINGSTATUS")).setValue(QStringLiteral("Booked In"));
        CreatedJobOrder made{number, db::variantInt64(header.fieldByName(QStringLiteral("SYSUNIQUEID")).value())};
        if (!Job.Task.isEmpty()) {
            QVariantMap task = storedColumns(job.lines(QStringLiteral("Tasks")), Job.Task);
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
            job.save();
            return made;
        } catch (const db::DbError &e) {
            // The only key of the new rows not drawn from a generator is the
            // order number: another workstation stored it since it was
            // tested (a snapshot of the reads may not show it yet).
            if (e.kind() != db::ErrorKind::Unique)
                throw;
            if (!Job.AutomaticNumbering)
                throw core::RecordRefused(kJobNumberExists);
            if (attempt >= 50)
                throw;
        }
    }
}

} // namespace jobs
