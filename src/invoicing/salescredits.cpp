/*
 * Credits sales invoices, either by reversing one whole or by letting the user pick lines from a
 * template. CreditInvoice is the interactive path: it refuses what cannot be credited, asks for
 * the option, runs the chosen branch and hands the result to the screen. A reversal goes through
 * CreateReversalCredit, which repeats reverseOnce on lock conflicts; each attempt locks the
 * invoice, checks it again, copies header, schedule, groups and lines, and may match the credit to
 * the invoice as a payment. The mark left on the invoice is what CanCreditInvoice looks for next
 * time.
 */
#include "invoicing/salescredits.h"

#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "documents/deliveryops.h"
#include "documents/invoicedocument.h"
#include "invoicing/frmcreditoptions.h"
#include "invoicing/frmcreditselection.h"
#include "invoicing/frmcutoffdates.h"
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QDate>
#include <QHash>
#include <QVector>

#include <algorithm>

namespace invoicing {

namespace {

using documents::decimalValue;

// Group origins that CanCreditInvoice treats as already credited. The first is written on the
// groups of a reversal by copyReversedGroups.
const QString kReversalCreditOrigin = QStringLiteral("Reversal Credit");
const QString kHasCreditOrigin = QStringLiteral("Has a Credit");

// The first row, or an empty map when nothing matches. Callers then either test for the empty map
// or read null values from it.
QVariantMap creditRow(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params)
{
    const QVector<QVariantMap> rows = common::ReadRows(Transaction, Sql, Params);
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QString creditText(const QVariantMap &Row, const char *Name)
{
    return db::variantText(Row.value(QLatin1String(Name))).trimmed();
}

// Null stays null, so an amount that was never entered does not become a 0 on the credit.
QVariant negated(const QVariant &Value)
{
    return db::isNullValue(Value) ? Value : QVariant::fromValue(-decimalValue(Value));
}


// Keys of Params are parameter names without the colon, as in the SQL passed along.
void runCredit(db::Transaction &Transaction, const QString &Sql, const QVariantMap &Params)
{
    db::Query q(Transaction.database(), Sql, &Transaction);
    for (auto it = Params.cbegin(); it != Params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
}

// The specific types are tried before what(), since each carries its own text for the user. A
// pointer cast yields null on a mismatch, so the tests simply fall through.
QString creditErrorText(const std::exception &e)
{
    if (const auto *d = dynamic_cast<const db::DbError *>(&e))
        return d->message();
    if (const auto *refused = dynamic_cast<const core::RecordRefused *>(&e))
        return refused->text();
    return QString::fromUtf8(e.what());
}

// A started write transaction that waits up to five seconds for a locked row. Callers declare it
// before their UnitOfWork, so that it is destroyed after the unit that points at it.
std::unique_ptr<db::Transaction> creditWriter()
{
    db::TransactionParams params = db::TransactionParams::write();
    params.wait = true;
    params.lockTimeoutSeconds = 5;
    auto t = std::make_unique<db::Transaction>(&core::companyDatabase(), params);
    t->ensureStarted();
    return t;
}

// The job schedule rows of a schedule-invoiced job group, each with a
// reversal row for the credit; the old row's identity gives the new one.
QHash<qint64, qint64> reverseScheduleRows(db::Transaction &t, const QString &Invoice, const QString &Credit)
{
    // Maps each old schedule row's id to the id of its reversal, for copyReversedGroups to relink
    // the groups. It stays empty for an invoice without a job group invoiced from a schedule.
    QHash<qint64, qint64> reversal;
    const QVariantMap fromSchedule = creditRow(
        t,
        QStringLiteral("select first 1 1 as FOUND from SALESINVOICEGROUPING G "
                       "join JOBHEADER J on J.ORDERNUMBER = G.ORDERNUMBER "
                       "where G.INVOICENUMBER = :N and G.GROUPORDERTYPE = 'Job Orders' "
                       "and J.INVOICESTYLE = 'From Schedule'"),
        {{QStringLiteral("N"), Invoice}});
    if (fromSchedule.isEmpty())
        return reversal;
    const QVariantMap rules =
        creditRow(t, QStringLiteral("select first 1 PENDINGINVOICEAPPROVALS from JOBRULES"), {});
    // No JOBRULES row, or a null setting, counts as off. When it is on, only schedule rows with
    // LINEAPPROVED = 1 are reversed.
    const bool approvedOnly = !db::isNullValue(rules.value(QStringLiteral("PENDINGINVOICEAPPROVALS")))
                              && db::variantBool(rules.value(QStringLiteral("PENDINGINVOICEAPPROVALS")));
    const QVector<QVariantMap> rows = common::ReadRows(
        t,
        QStringLiteral("select * from JOBINVOICESCHEDULE where INVOICENUMBER = :N%1 order by ORDERNUMBER, SEQUENCENO")
            .arg(approvedOnly ? QStringLiteral(" and LINEAPPROVED = 1") : QString()),
        {{QStringLiteral("N"), Invoice}});
    for (const QVariantMap &row : rows)
        reversal.insert(db::variantInt64(row.value(QStringLiteral("SYSUNIQUEID"))),
                        documents::InsertScheduleReversalRow(t, row, Credit));
    return reversal;
}

// Copies the invoice's groups to the credit with freight negated. Schedule must come from
// reverseScheduleRows in the same transaction, as its ids point at rows just inserted there.
void copyReversedGroups(db::Transaction &t, const QString &Invoice, const QString &Credit,
                        const QHash<qint64, qint64> &Schedule)
{
    const QVector<QVariantMap> groups =
        common::ReadRows(t,
                   QStringLiteral("select * from SALESINVOICEGROUPING where INVOICENUMBER = :N "
                                  "order by GROUPNO, SYSUNIQUEID"),
                   {{QStringLiteral("N"), Invoice}});
    // System columns are left for the new row to get its own, and the links and origin are left
    // out because the loop below sets them afresh. GROUPNO is copied but then overwritten.
    const QStringList excluded = {
        QStringLiteral("SYSUNIQUEID"),       QStringLiteral("SYSDATECREATED"),        QStringLiteral("SYSDATEMODIFIED"),
        QStringLiteral("SYSUSERCREATED"),    QStringLiteral("SYSUSERMODIFIED"),       QStringLiteral("INVOICENUMBER"),
        QStringLiteral("GROUPDATE"),         QStringLiteral("GROUPINVOICEORIGIN"),    QStringLiteral("GROUPLINKINVOICENUMBER"),
        QStringLiteral("GROUPLINKSCHEDULESYSID"), QStringLiteral("SCHEDULESYSUNIQUEID")};
    int groupNo = 0;
    for (const QVariantMap &g : groups) {
        QVariantMap values = documents::CopiedColumns(t, QStringLiteral("SALESINVOICEGROUPING"), g, excluded);
        for (const char *c : {"FREIGHTNETTAMOUNT", "FREIGHTTAXAMOUNT", "FREIGHTTOTALAMOUNT"})
            values.insert(QLatin1String(c), negated(g.value(QLatin1String(c))));
        values.insert(QStringLiteral("INVOICENUMBER"), Credit);
        // Groups are renumbered from 1 in their old order, so groups 2 and 5 become 1 and 2.
        values.insert(QStringLiteral("GROUPNO"), ++groupNo);
        values.insert(QStringLiteral("GROUPDATE"), QDate::currentDate());
        values.insert(QStringLiteral("GROUPINVOICEORIGIN"), kReversalCreditOrigin);
        values.insert(QStringLiteral("GROUPLINKINVOICENUMBER"), Invoice);
        const QVariant schedule = g.value(QStringLiteral("SCHEDULESYSUNIQUEID"));
        values.insert(QStringLiteral("GROUPLINKSCHEDULESYSID"), schedule);
        // The link column keeps the invoice's schedule id while the group's own column takes the
        // reversal's: with 40 mapped to 91, the link is 40 and the group's own id 91. A null id is
        // never looked up, and an id without a reversal, such as an unapproved row under the
        // approval rule, stores null.
        const auto it = db::isNullValue(schedule) ? Schedule.constEnd() : Schedule.constFind(db::variantInt64(schedule));
        values.insert(QStringLiteral("SCHEDULESYSUNIQUEID"), it == Schedule.constEnd() ? QVariant() : QVariant(*it));
        InsertInvoicingRow(t, QStringLiteral("SALESINVOICEGROUPING"), values);
    }
}

// The credit matched to the invoice: at most what the invoice still owes.
int matchCreditToInvoice(db::Transaction &t, const QString &Invoice, const QString &Credit)
{
    // Both documents are read inside the transaction, so the credit just inserted is visible and
    // the balance is that of the locked invoice.
    const QVariantMap invoice =
        creditRow(t,
                  QStringLiteral("select INVOICEDATE, INVOICEDUEDATE, INVOICETOTALAMOUNT, BALANCEDUE "
                                 "from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                  {{QStringLiteral("N"), Invoice}});
    const QVariantMap credit =
        creditRow(t,
                  QStringLiteral("select INVOICEDATE, CUSTOMER, INVOICETOTALAMOUNT, CURRENCYCODE, EXCHANGERATE "
                                 "from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                  {{QStringLiteral("N"), Credit}});
    const db::Money owed = decimalValue(invoice.value(QStringLiteral("BALANCEDUE")));
    // A credit's total is negative, hence the sign change. A credit of -150.00 against 100.00 owed
    // matches 100.00; one of -80.00 matches 80.00 and leaves 20.00 on the invoice.
    const db::Money amount = std::min(-decimalValue(credit.value(QStringLiteral("INVOICETOTALAMOUNT"))), owed);
    // Nothing owed, or a credit without value, makes no payment. The 0 returned then stands for no
    // payment number.
    if (!(amount > db::Money(0)))
        return 0;
    // Done only once there is something to match; otherwise the credit stays "Not Printed", as
    // reverseOnce stored it.
    runCredit(t, QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = :N"),
              {{QStringLiteral("N"), Credit}});
    const int payment = int(db::variantInt64(
        creditRow(t, QStringLiteral("select gen_id(CUSTOMERPAYMENTNO, 1) as PAYMENTNO from RDB$DATABASE"), {})
            .value(QStringLiteral("PAYMENTNO"))));
    // The payment is in the credit's own currency, so that the database
    // converts nothing between the two.
    InsertInvoicingRow(t, QStringLiteral("CUSTOMERPAYMENTS"),
                    {{QStringLiteral("PAYMENTNUMBER"), payment},
                     {QStringLiteral("PAYMENTDATE"), credit.value(QStringLiteral("INVOICEDATE"))},
                     {QStringLiteral("PAYMENTSTATUS"), QStringLiteral("Fully Applied")},
                     {QStringLiteral("PAYMENTSTYLE"), QStringLiteral("Match Credits to Invoices")},
                     {QStringLiteral("CUSTOMER"), credit.value(QStringLiteral("CUSTOMER"))},
                     {QStringLiteral("CREDITNUMBER"), Credit},
                     {QStringLiteral("REFERENCE"), QStringLiteral("Matched to Invoice No: ") + Invoice},
                     {QStringLiteral("CURRENCYCODE"), credit.value(QStringLiteral("CURRENCYCODE"))},
                     {QStringLiteral("EXCHANGERATE"), credit.value(QStringLiteral("EXCHANGERATE"))},
                     {QStringLiteral("PAYMENTAMOUNT"), QVariant::fromValue(amount)},
                     {QStringLiteral("DISCOUNTAMOUNT"), 0},
                     {QStringLiteral("APPLIEDAMOUNT"), 0},
                     {QStringLiteral("PAYMENTROUNDING"), 0},
                     {QStringLiteral("UNAPPLIEDAMOUNT"), 0}});
    // The application row names the invoice, while the payment above names the credit, which ties
    // the two documents together.
    InsertInvoicingRow(t, QStringLiteral("CUSTOMERPAYMENTTRANS"),
                    {{QStringLiteral("PAYMENTNUMBER"), payment},
                     {QStringLiteral("INVOICENUMBER"), Invoice},
                     {QStringLiteral("INVOICEDATE"), invoice.value(QStringLiteral("INVOICEDATE"))},
                     {QStringLiteral("INVOICEDUEDATE"), invoice.value(QStringLiteral("INVOICEDUEDATE"))},
                     {QStringLiteral("INVOICETOTAL"), invoice.value(QStringLiteral("INVOICETOTALAMOUNT"))},
                     {QStringLiteral("APPLIEDAMOUNT"), QVariant::fromValue(amount)},
                     {QStringLiteral("DISCOUNTAMOUNT"), 0},
                     {QStringLiteral("INVOICEBALANCE"), QVariant::fromValue(owed - amount)}});
    return payment;
}

// One attempt at a reversal, in a transaction of its own, so that CreateReversalCredit can call it
// again from a fresh start. Leaving by an exception keeps nothing of the attempt.
ReversalCredit reverseOnce(const QString &Invoice, bool ApplyAsPayment)
{
    std::unique_ptr<db::Transaction> writer = creditWriter();
    db::Transaction &t = *writer;
    db::UnitOfWork unit(&t);
    // The invoice held first: a second workstation waits here and then
    // finds it credited.
    const QVariantMap header = creditRow(
        t, QStringLiteral("select * from SALESINVOICEHEADER where INVOICENUMBER = :N with lock"),
        {{QStringLiteral("N"), Invoice}});
    // Tested before CanCreditInvoice, which does not itself report a missing invoice.
    if (header.isEmpty())
        throw core::RecordRefused(QStringLiteral("Invoice %1 was not found").arg(Invoice));
    QString message;
    // Must run in this transaction and after the lock: an answer obtained earlier could be out of
    // date if another workstation credited the invoice meanwhile.
    if (!CanCreditInvoice(Invoice, message, &t))
        throw core::RecordRefused(message);

    ReversalCredit result;
    // Taken after the checks, so a refused invoice uses up no number.
    result.CreditNumber = documents::GetNextInvoiceNumber(&t);
    QStringList excluded = {QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSDATECREATED"),
                            QStringLiteral("SYSDATEMODIFIED"), QStringLiteral("SYSUSERCREATED"),
                            QStringLiteral("SYSUSERMODIFIED")};
    // Derived columns are not copied, since they describe the invoice and not the new credit.
    excluded << documents::SalesInvoiceDerivedFields();
    QVariantMap values = documents::CopiedColumns(t, QStringLiteral("SALESINVOICEHEADER"), header, excluded);
    values.insert(QStringLiteral("INVOICENUMBER"), result.CreditNumber);
    values.insert(QStringLiteral("PRINTSTATUS"), QStringLiteral("Not Printed"));
    // The header starts without freight; the reversed freight arrives with the groups.
    for (const char *c : {"FREIGHTNETTAMOUNT", "FREIGHTTAXAMOUNT", "FREIGHTTOTALAMOUNT"})
        values.insert(QLatin1String(c), 0);
    // The credit carries the flag too, so CanCreditInvoice refuses to credit a credit.
    values.insert(QStringLiteral("INVOICEREVERSED"), 1);
    // A closed period takes no credit: one of an invoice dated before the
    // cut-off is dated today, and falls due from today.
    const QDate cutoff = CustomerInvoicingCutoff(&t);
    const QVariant invoiceDate = header.value(QStringLiteral("INVOICEDATE"));
    // The comparison is strict: with a cut-off of 1 July, an invoice of 30 June gives a credit
    // dated today, while one of 1 July keeps its date. Without a valid cut-off, or without an
    // invoice date, the copied dates stand. The due date is cleared so the invoice's old one is
    // not carried over.
    if (cutoff.isValid() && !db::isNullValue(invoiceDate) && invoiceDate.toDate() < cutoff) {
        values.insert(QStringLiteral("INVOICEDATE"), QDate::currentDate());
        values.insert(QStringLiteral("INVOICEDUEDATE"), QVariant());
    }
    result.CreditId = InsertInvoicingRow(t, QStringLiteral("SALESINVOICEHEADER"), values);

    // Schedule rows go first because the groups need their new ids.
    const QHash<qint64, qint64> schedule = reverseScheduleRows(t, Invoice, result.CreditNumber);
    copyReversedGroups(t, Invoice, result.CreditNumber, schedule);
    MarkInvoiceCredited(t, Invoice);
    runCredit(t, QStringLiteral("update SALESINVOICEHEADER set INVOICEREVERSED = 1 where INVOICENUMBER = :N"),
              {{QStringLiteral("N"), Invoice}});
    documents::CopyInvoiceLinesReversed(t, Invoice, result.CreditNumber,
                                        creditText(header, "INVOICETYPE") == QLatin1String("Direct Invoice"));
    // Comes last because the match reads the credit's stored total, which was not copied from the
    // invoice and depends on the rows inserted above.
    if (ApplyAsPayment)
        result.PaymentNumber = matchCreditToInvoice(t, Invoice, result.CreditNumber);
    unit.commit();
    return result;
}

} // namespace

// Shared by the credit and payment writes. Values is taken by copy, then moved on, so the caller's
// map is untouched. The result is the new row's id, which reverseOnce returns as CreditId.
qint64 InsertInvoicingRow(db::Transaction &Transaction, const QString &Table, QVariantMap Values)
{
    return documents::InsertStoredRow(Transaction, Table, std::move(Values));
}

// The namespace qualifier is needed: without it the name would find this member and call itself
// without end.
bool CreditScreen::ChooseCreditOption(int Restriction, int &Option)
{
    return invoicing::ChooseCreditOption(Restriction, Option);
}

// Qualified for the same reason as ChooseCreditOption.
QString CreditScreen::SelectCreditLines(const QString &InvoiceNumber)
{
    return invoicing::SelectCreditLines(InvoiceNumber);
}

// Without a Transaction it reads through the shared company read transaction, which suits a first
// check before dialogs open; reverseOnce passes its own for the check that counts. Message is
// cleared on success, so no text from an earlier call survives.
bool CanCreditInvoice(const QString &InvoiceNumber, QString &Message, db::Transaction *Transaction)
{
    db::Transaction &t = Transaction ? *Transaction : *core::companyReadTransaction();
    t.ensureStarted();
    const QVariantMap header =
        creditRow(t, QStringLiteral("select INVOICEREVERSED from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                  {{QStringLiteral("N"), InvoiceNumber}});
    // Only the first group in GROUPNO order is judged. An invoice without groups gives blank texts
    // here and is decided by the header's flag alone.
    const QVariantMap group = creditRow(t,
                                        QStringLiteral("select first 1 GROUPINVOICEORIGIN, GROUPORDERTYPE "
                                                       "from SALESINVOICEGROUPING where INVOICENUMBER = :N "
                                                       "order by GROUPNO, SYSUNIQUEID"),
                                        {{QStringLiteral("N"), InvoiceNumber}});
    const QVariant reversed = header.value(QStringLiteral("INVOICEREVERSED"));
    const QString origin = creditText(group, "GROUPINVOICEORIGIN");
    // A direct invoice has no group to carry the mark: the header's flag
    // stands for it, on the invoice and on its credit alike.
    if ((!db::isNullValue(reversed) && db::variantBool(reversed)) || origin == kHasCreditOrigin
        || origin == kReversalCreditOrigin) {
        Message = kAlreadyCredited;
        return false;
    }
    if (creditText(group, "GROUPORDERTYPE") == QLatin1String("POS")) {
        Message = kPosInvoiceCredit;
        return false;
    }
    Message.clear();
    return true;
}

// The read transaction must be running by now; in CreditInvoice, CanCreditInvoice has started it.
// A null result reads as 0.
int GetInvoiceCreditOptions(const QString &InvoiceNumber)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select CREDITOPTIONS from GET_CREDITOPTIONS(:PASSEDINVOICENUMBER)"),
                           {{QStringLiteral("PASSEDINVOICENUMBER"), InvoiceNumber}}, core::companyReadTransaction())
        .toInt();
}

// Qualified with documents, as an unqualified call would come back to this function.
void MarkInvoiceCredited(db::Transaction &Transaction, const QString &InvoiceNumber)
{
    documents::MarkInvoiceCredited(Transaction, InvoiceNumber);
}

// Errors other than a conflict, and refusals from reverseOnce, pass straight to the caller.
ReversalCredit CreateReversalCredit(const QString &InvoiceNumber, bool ApplyAsPayment)
{
    for (int attempt = 0;; ++attempt) {
        try {
            return reverseOnce(InvoiceNumber, ApplyAsPayment);
        } catch (const db::DbError &e) {
            // Held by another workstation past the wait: tried again, and
            // then found credited.
            if (!e.isConflict())
                throw;
            // Attempts count from 0, so the fourth conflict in a row gives up. As each attempt may
            // wait five seconds for a lock, the user can wait some twenty seconds before seeing
            // this text.
            if (attempt >= 3)
                throw core::RecordRefused(
                    QStringLiteral("This document is being updated at another workstation, please try again"));
        }
    }
}

// Commits before returning, so the template is stored by the time the line selection opens in
// CreditInvoice.
void CreateCreditTemplate(const QString &InvoiceNumber)
{
    std::unique_ptr<db::Transaction> t = creditWriter();
    db::UnitOfWork unit(t.get());
    runCredit(*t, QStringLiteral("execute procedure CREATE_CREDITTEMPLATE :PASSEDINVOICENUMBER"),
              {{QStringLiteral("PASSEDINVOICENUMBER"), InvoiceNumber}});
    unit.commit();
}

// The procedure creates the credit as it is selected from, so the number is read first and the
// work committed after. It is blank when the procedure returns no row.
QString CreateDirectCredit(const QString &InvoiceNumber)
{
    std::unique_ptr<db::Transaction> t = creditWriter();
    db::UnitOfWork unit(t.get());
    const QString credit = creditText(
        creditRow(*t, QStringLiteral("select THECREDITNUMBER from CREATE_DIRECTCREDIT(:PASSEDINVOICENUMBER)"),
                  {{QStringLiteral("PASSEDINVOICENUMBER"), InvoiceNumber}}),
        "THECREDITNUMBER");
    unit.commit();
    return credit;
}

// False means the invoice was refused and the user told why; true covers everything else,
// including a cancelled choice or a reversal that failed and showed its error. Screen may be null,
// in which case a plain CreditScreen supplies the dialogs.
bool CreditInvoice(const QString &InvoiceNumber, bool RestrictToReversal, bool WritePayment, int &Option,
                   CreditScreen *Screen, QString *CreditNumber)
{
    CreditScreen dialogs;
    CreditScreen &screen = Screen ? *Screen : dialogs;
    if (documents::IsOneStepInvoice(InvoiceNumber)) {
        core::ShowMessageDialog(kOneStepInvoiceCredit, core::MsgKind::Information, ui::BtnOK);
        return false;
    }
    QString message;
    if (!CanCreditInvoice(InvoiceNumber, message)) {
        core::ShowMessageDialog(message, core::MsgKind::Information, ui::BtnOK);
        return false;
    }
    // A restriction of 1 stands for reversal only, and then the database is not asked for the
    // options.
    const int restriction = RestrictToReversal ? 1 : GetInvoiceCreditOptions(InvoiceNumber);
    int chosen = 0;
    // A cancelled choice leaves Option and CreditNumber as the caller had them.
    if (!screen.ChooseCreditOption(restriction, chosen))
        return true;
    Option = chosen;
    QString credit;
    qint64 creditId = 0;
    if (chosen == 1) {
        // Nothing is assigned when the reversal throws, so ShowCredit then receives a blank number
        // and id 0 and has to accept them.
        try {
            const ReversalCredit made = CreateReversalCredit(InvoiceNumber, WritePayment);
            credit = made.CreditNumber;
            creditId = made.CreditId;
        } catch (const db::Abort &) {
            // The database error was shown where it was met.
        } catch (const std::exception &e) {
            core::ShowMessageDialog(creditErrorText(e), core::MsgKind::Error, ui::BtnOK);
        }
        screen.ShowCredit(credit, creditId);
    } else {
        // The template has to exist before the lines are chosen from it.
        CreateCreditTemplate(InvoiceNumber);
        credit = screen.SelectCreditLines(InvoiceNumber);
        // A blank number means no credit came out of the selection: no id is looked up and
        // ShowCredit is not called. Otherwise only the number is known, unlike after a reversal,
        // so the id is read from the header.
        if (!credit.isEmpty()) {
            core::companyReadTransaction()->commitRetaining();
            creditId = db::variantInt64(db::selectValue(
                core::companyDatabase(),
                QStringLiteral("select SYSUNIQUEID from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                {{QStringLiteral("N"), credit}}, core::companyReadTransaction()));
            screen.ShowCredit(credit, creditId);
        }
    }
    // Optional output; set to blank when the chosen branch produced no credit.
    if (CreditNumber)
        *CreditNumber = credit;
    return true;
}

} // namespace invoicing
