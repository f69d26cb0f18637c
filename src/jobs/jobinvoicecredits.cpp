/*
 * Undoes job invoices, either by writing a full reversal credit or by handing over to the delete.
 * CreditOrDeleteJobInvoice picks the path from the button's caption; WriteJobInvoiceCredit settles
 * the credit's number with the user and then calls writeCreditOnce, repeating it on lock
 * conflicts. That function does all the writing in one transaction, and the helpers that take a
 * Transaction must be given the same one to see and join its work. Refusals inside it are thrown
 * as RecordRefused and become messages outside, once the transaction has been left.
 */
#include "jobs/jobinvoicecredits.h"

#include "common/existencetests.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "documents/document.h"
#include "documents/invoicedocument.h"
#include "documents/jobvalues.h"
#include "jobs/jobinvoicerules.h"
#include "jobs/jobinvoicewriter.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>
#include <QLocale>

namespace jobs {

namespace {

// An empty map stands for no row, so callers test isEmpty where the row is required and otherwise
// read its fields as null.
QVariantMap creditFirstRow(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params)
{
    const QVector<QVariantMap> rows = common::ReadRows(Transaction, Sql, Params);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

void creditExec(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params)
{
    db::execSql(*Transaction.database(), Sql, Params, &Transaction);
}


// Uses the short date format of the run's settings, and falls back to the default locale's when
// none is set.
QString creditShortDate(const QVariant &Value)
{
    const QDate date = db::variantDateTime(Value).date();
    const QString format = core::run().RunFormatSettings.shortDateFormat;
    return format.isEmpty() ? QLocale().toString(date, QLocale::ShortFormat) : date.toString(format);
}

const QString kLockedElsewhere =
    QStringLiteral("This document is being updated at another workstation, please try again");

// One complete attempt at the credit, with its own transaction, so the caller can simply call it
// again after a conflict. Leaving by an exception skips the commit, and nothing of the attempt is
// kept.
QString writeCreditOnce(const QString &OrderNumber, qint64 ScheduleRowId, const QString &InvoiceNumber,
                        const QString &Number)
{
    db::Transaction t(&core::companyDatabase(), db::TransactionParams::writeWaiting(5));
    t.ensureStarted();
    db::UnitOfWork unit(&t);
    // The invoice held first: a second workstation waits here and then
    // finds it credited.
    const QVariantMap header =
        creditFirstRow(t, QStringLiteral("select * from SALESINVOICEHEADER where INVOICENUMBER = :N with lock"),
                       {{QStringLiteral("N"), InvoiceNumber}});
    if (header.isEmpty())
        throw core::RecordRefused(QStringLiteral("Invoice %1 was not found").arg(InvoiceNumber));
    // Tested again although the caller has already done so: another workstation may have credited
    // the invoice while the number was being chosen. With the header now locked, the answer holds
    // until the commit.
    if (!CanCreditJobInvoice(InvoiceNumber, &t))
        throw core::RecordRefused(kJobInvoiceAlreadyCredited);
    // The first group alone is the model for the credit's single group. Invoices spanning several
    // groups are turned away earlier, in CreditOrDeleteJobInvoice.
    const QVariantMap group = creditFirstRow(
        t, QStringLiteral("select * from SALESINVOICEGROUPING where INVOICENUMBER = :N order by GROUPNO, SYSUNIQUEID"),
        {{QStringLiteral("N"), InvoiceNumber}});
    const QVariantMap job = creditFirstRow(t, QStringLiteral("select * from JOBHEADER where ORDERNUMBER = :O"),
                                           {{QStringLiteral("O"), OrderNumber}});
    const QVariantMap row = creditFirstRow(t, QStringLiteral("select * from JOBINVOICESCHEDULE where SYSUNIQUEID = :ID"),
                                           {{QStringLiteral("ID"), ScheduleRowId}});
    const bool fromSchedule = db::variantText(job.value(QStringLiteral("INVOICESTYLE"))) == kFromSchedule;

    // 1. the header as the credited invoice's
    QStringList excluded = {QStringLiteral("SYSUNIQUEID"),     QStringLiteral("SYSDATECREATED"),
                            QStringLiteral("SYSDATEMODIFIED"), QStringLiteral("SYSUSERCREATED"),
                            QStringLiteral("SYSUSERMODIFIED"), QStringLiteral("INVOICENUMBER"),
                            QStringLiteral("PRINTSTATUS")};
    excluded << documents::SalesInvoiceDerivedFields();
    // Columns that identify the old record or its print state are left out of the copy, and the
    // credit's own values are put in afterwards. INVOICEREVERSED is set on the credit too, so
    // CanCreditJobInvoice refuses to credit a credit.
    QVariantMap h = documents::CopiedColumns(t, QStringLiteral("SALESINVOICEHEADER"), header, excluded);
    h.insert(QStringLiteral("INVOICENUMBER"), Number);
    h.insert(QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed"));
    h.insert(QStringLiteral("INVOICEREVERSED"), 1);
    documents::InsertStoredRow(t, QStringLiteral("SALESINVOICEHEADER"), h);

    // 2. the reversal row of a scheduled invoice
    qint64 reversalId = 0;
    // Stays 0 when the job is not invoiced from a schedule or its schedule row is gone; the group
    // then carries 0 as its schedule link.
    if (fromSchedule && !row.isEmpty())
        reversalId = documents::InsertScheduleReversalRow(t, row, Number);

    // 3. the group
    const QStringList groupExcluded = {
        QStringLiteral("SYSUNIQUEID"),        QStringLiteral("SYSDATECREATED"),         QStringLiteral("SYSDATEMODIFIED"),
        QStringLiteral("SYSUSERCREATED"),     QStringLiteral("SYSUSERMODIFIED"),        QStringLiteral("INVOICENUMBER"),
        QStringLiteral("ORDERNUMBER"),        QStringLiteral("GROUPDATE"),              QStringLiteral("GROUPORDERTYPE"),
        QStringLiteral("GROUPINVOICEORIGIN"), QStringLiteral("GROUPLINKINVOICENUMBER"), QStringLiteral("GROUPLINKSCHEDULESYSID"),
        QStringLiteral("SCHEDULESYSUNIQUEID")};
    QVariantMap g = documents::CopiedColumns(t, QStringLiteral("SALESINVOICEGROUPING"), group, groupExcluded);
    QString reference = db::variantText(job.value(QStringLiteral("ORDERDESCRIPTION")));
    // A planned percentage stored as 25.00 is normalized first, so the reference ends in "- 25%)"
    // without the trailing zeros.
    if (fromSchedule)
        reference += QStringLiteral(" (Planned for ") + creditShortDate(job.value(QStringLiteral("ORDERDATE")))
                     + QStringLiteral(" - ")
                     + documents::decimalValue(row.value(QStringLiteral("PLANNEDPERCENTAGE"))).normalized().toString()
                     + QStringLiteral("%)");
    g.insert(QStringLiteral("INVOICENUMBER"), Number);
    g.insert(QStringLiteral("GROUPNO"), 1);
    g.insert(QStringLiteral("GROUPREFERENCE"), reference);
    g.insert(QStringLiteral("ORDERNUMBER"), OrderNumber);
    g.insert(QStringLiteral("GROUPDATE"), QDate::currentDate());
    g.insert(QStringLiteral("GROUPORDERTYPE"), QStringLiteral("Job"));
    g.insert(QStringLiteral("GROUPINVOICEORIGIN"), QStringLiteral("Reversal Credit"));
    g.insert(QStringLiteral("GROUPLINKINVOICENUMBER"), InvoiceNumber);
    // Two different schedule rows are recorded: this link points to the row of the credited
    // invoice, while SCHEDULESYSUNIQUEID below is the new reversal row.
    g.insert(QStringLiteral("GROUPLINKSCHEDULESYSID"), group.value(QStringLiteral("SCHEDULESYSUNIQUEID")));
    g.insert(QStringLiteral("SCHEDULESYSUNIQUEID"), reversalId);
    const qint64 groupId = documents::InsertStoredRow(t, QStringLiteral("SALESINVOICEGROUPING"), g);

    // 4. the marks, the retention no longer held back, the lines
    MarkJobInvoiceCredited(t, InvoiceNumber);
    // "is distinct from" also matches rows whose status is null, which a plain "<>" would leave
    // behind.
    creditExec(t,
               QStringLiteral("delete from JOBHEADERRETENTIONS where ORIGINATINGINVOICE = :N "
                              "and RETENTIONSTATUS is distinct from 'Closed'"),
               {{QStringLiteral("N"), InvoiceNumber}});
    // Each credit line would add up every line of the job's invoices
    // again: the job's invoiced values and progress are worked out once,
    // when its lines are written, as the invoice's writer does.
    SaveJobInvoiceLinesThenFigures(t, OrderNumber,
                                   [&] { CopyJobInvoiceLinesReversed(t, OrderNumber, Number, groupId, InvoiceNumber); });
    unit.commit();
    return Number;
}

} // namespace

// Both conditions come back in one row, selected from Firebird's one-row table RDB$DATABASE. An
// unknown invoice number has no groups and a null REVERSED, which reads as 0, so it passes as
// creditable; writeCreditOnce checks for the header itself before asking.
bool CanCreditJobInvoice(const QString &InvoiceNumber, db::Transaction *Transaction)
{
    db::Transaction &t = Transaction ? *Transaction : *core::companyReadTransaction();
    t.ensureStarted();
    const QVariantMap found = creditFirstRow(
        t,
        QStringLiteral("select (select count(*) from SALESINVOICEGROUPING G where G.INVOICENUMBER = :N and "
                       "G.GROUPINVOICEORIGIN in ('Has a Credit', 'Reversal Credit')) as MARKED, "
                       "(select coalesce(H.INVOICEREVERSED, 0) from SALESINVOICEHEADER H where H.INVOICENUMBER = :N) "
                       "as REVERSED from RDB$DATABASE"),
        {{QStringLiteral("N"), InvoiceNumber}});
    return found.value(QStringLiteral("MARKED")).toInt() == 0 && found.value(QStringLiteral("REVERSED")).toInt() == 0;
}

// Touches only the credited invoice. The credit's own reversed flag is written with its header, so
// this must be given the old number and not the new one.
void MarkJobInvoiceCredited(db::Transaction &Transaction, const QString &InvoiceNumber)
{
    documents::MarkInvoiceCredited(Transaction, InvoiceNumber);
    creditExec(Transaction, QStringLiteral("update SALESINVOICEHEADER set INVOICEREVERSED = 1 where INVOICENUMBER = :N"),
               {{QStringLiteral("N"), InvoiceNumber}});
}

// The map replaces the job and group values on each copied line, which is what ties the lines to
// the new credit's group. The group row must therefore be inserted first, as its id is needed
// here.
int CopyJobInvoiceLinesReversed(db::Transaction &Transaction, const QString &OrderNumber, const QString &CreditNumber,
                                qint64 CreditGroupingId, const QString &CreditedNumber)
{
    return documents::CopyInvoiceLinesReversed(
        Transaction, CreditedNumber, CreditNumber, false,
        {{QStringLiteral("ORDERNUMBER"), OrderNumber}, {QStringLiteral("HEADERSYSUNIQUEID"), CreditGroupingId}});
}

QString WriteJobInvoiceCredit(const QString &OrderNumber, qint64 ScheduleRowId, const QString &InvoiceNumber)
{
    // An early test outside the write transaction, so the user is not asked for a number in vain.
    // It does not replace the test made under the lock.
    if (!CanCreditJobInvoice(InvoiceNumber)) {
        core::ShowInformationMessage(kJobInvoiceAlreadyCredited);
        return QString();
    }
    // The number first, before anything is locked: a dialog may be up.
    QString number;
    bool typed = false;
    if (!ChooseJobInvoiceNumber(OrderNumber, number, typed))
        return QString();
    // Only a number typed by the user is checked for being taken; one that was not typed goes
    // straight to the write.
    if (typed && JobInvoiceNumberTaken(number, nullptr)) {
        core::ShowInformationMessage(QStringLiteral("Sorry, this Invoice Number exists"));
        return QString();
    }
    // Attempts run from 0 to 3, so a conflict is tried four times in all before the user is told.
    // Each try reuses the number already chosen. Database errors other than conflicts are passed
    // on at once, and a refusal ends the loop because repeating it would not change the answer.
    for (int attempt = 0;; ++attempt) {
        try {
            return writeCreditOnce(OrderNumber, ScheduleRowId, InvoiceNumber, number);
        } catch (const core::RecordRefused &e) {
            core::ShowInformationMessage(e.text());
            return QString();
        } catch (const db::DbError &e) {
            if (!e.isConflict())
                throw;
            if (attempt >= 3) {
                core::ShowInformationMessage(kLockedElsewhere);
                return QString();
            }
        }
    }
}

bool CreditOrDeleteJobInvoice(const QString &Caption, const QString &OrderNumber, qint64 ScheduleRowId,
                              const QString &InvoiceNumber)
{
    if (InvoiceNumber.trimmed().isEmpty())
        return false;
    // The caption decides what is done, so it must be the shared constant that InvoiceScreenState
    // puts on the button. Any other text leads to the delete below.
    if (Caption == kCreditCaption) {
        if (common::CheckRowCountByKey(QStringLiteral("SALESINVOICEGROUPING"), QStringLiteral("INVOICENUMBER"),
                                       InvoiceNumber, QStringLiteral("Multiple"))) {
            core::ShowInformationMessage(kCreditInBatch);
            return false;
        }
        // A refusal and a cancelled numbering dialog both come back as a blank number, hence
        // false.
        return !WriteJobInvoiceCredit(OrderNumber, ScheduleRowId, InvoiceNumber).isEmpty();
    }
    return documents::DeleteJobOrderInvoice(OrderNumber, InvoiceNumber);
}

} // namespace jobs
