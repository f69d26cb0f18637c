// The sales order screen's invoicing: one step for counter orders of a
// one-step type, the batch invoicing screen for "Standard Invoicing".
#include "sales/onestepinvoicing.h"

#include "sales/frmsalesorders.h"
#include "sales/salesorderlinespage.h"
#include "sales/salesparts.h"

#include "common/promptdate.h"
#include "common/rowreads.h"
#include "core/invoicinghost.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/progress.h"
#include "documents/deliveryops.h"
#include "items/pricing/pricereads.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "reporting/printoptions.h"
#include "reporting/queue/outputqueue.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace sales {

namespace {

// Asked when the first call answers with kPreviousInvoice instead of a number; only Yes goes on to
// the credit, and any other answer leaves acInvoicingExecute.
const QString kNoQuantityChanges = QStringLiteral(
    "There are no quantity changes, do you wish to credit the previous invoice and generate a new one anyway?");

} // namespace

// The number comes back through the last argument. It is trimmed because the caller compares it
// exactly with kPreviousInvoice and tests it for empty, and padding would defeat both tests.
QString CreateOneStepInvoice(const QString &OrderNumber, const QDate &InvoiceDate)
{
    QString number;
    documents::AutoPickOneStepInvoice(OrderNumber, InvoiceDate, number);
    return number.trimmed();
}

// Run only after CreateOneStepInvoice has answered kPreviousInvoice and the user has agreed. A
// blank result is possible here too and is handled by the same branch as a blank first result.
QString CreditOneStepInvoice(const QString &OrderNumber, const QDate &InvoiceDate)
{
    QString number;
    documents::AutoPickOneStepCredit(OrderNumber, InvoiceDate, number);
    return number.trimmed();
}

// Date is written only when the result is true, so a cancelled prompt leaves the caller's value as
// it was. The words are compared exactly, including letter case.
bool OneStepInvoiceDate(const QString &Word, const QDate &OrderDate, QDate &Date)
{
    const QDate today = QDate::currentDate();
    if (Word == QLatin1String("Specified Date")) {
        // The prompt opens on today, so accepting it unchanged gives the same date as the default
        // branch.
        QDate chosen = today;
        if (!common::PromptDate(QStringLiteral("Please select Invoice Date"), chosen))
            return false;
        Date = chosen;
    } else if (Word == QLatin1String("Order Date") && OrderDate.isValid()) {
        // An order without a valid date does not get here, even with the word "Order Date"; it
        // falls through to today.
        Date = OrderDate;
    } else {
        Date = today;
    }
    return true;
}

// Gives the later of the two dates. With today 15 March, an order of 20 March gives 20 March and
// one of 10 March gives 15 March; an invalid order date gives today.
QDate StandardInvoicingCutOff(const QDate &OrderDate, const QDate &Today)
{
    return OrderDate.isValid() && OrderDate >= Today ? OrderDate : Today;
}

// Two spellings of the setting are accepted, matched exactly; a blank or different value leaves
// the finished order on the screen.
bool OneStepStartsNewOrder(const QString &Action)
{
    return Action == QLatin1String("Create New Order") || Action == QLatin1String("New Order");
}

void QueueOneStepInvoice(const QString &Preference, const QString &InvoiceNumber, const QString &SpecificParams,
                         const QString &To, const QString &CC, const QString &BCC)
{
    // Trimming and lowering let one set of literals match stored variants: " Print And Email "
    // becomes "print and email", which sets both flags and so makes two entries.
    const QString preference = Preference.trimmed().toLower();
    const bool print = preference == QLatin1String("print only") || preference == QLatin1String("print and email");
    const bool email = preference == QLatin1String("email only") || preference == QLatin1String("print and email");
    if (!print && !email)
        return;
    // Both entries select the invoice by this text, for example "Invoice No=1234".
    const QString criteria = QStringLiteral("Invoice No=") + InvoiceNumber;
    const QString output = QStringLiteral("Invoice");
    const QString accLink = QStringLiteral("Import and Export");
    const QString mailbox = QStringLiteral("INBOX");
    if (print)
        reporting::AddOutputQueueEntry(output, QStringLiteral("Print Report"), criteria, QString(), QString(),
                                       QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                       QString(), 25, false, accLink, QString(), QString(), SpecificParams, false,
                                       mailbox, false);
    // The print entry needs no mail account, so QUEUEMASTER is read only once an e-mail entry is
    // certain.
    if (!email)
        return;
    // Ordering by SYSUNIQUEID makes the choice of account repeatable when the table holds several
    // rows.
    const common::FirstRow q = common::ReadFirstRow(
        QStringLiteral("select first 1 DEFAULTHOST, DEFAULTFROM, DEFAULTUSER, DEFAULTPASS, DEFAULTPORT, DEFAULTUSESSL "
                       "from QUEUEMASTER order by SYSUNIQUEID"),
        {});
    // The arguments are positional and mostly strings, so a swap would still compile. Note that
    // BCC directly follows To, while CC comes later, after the subject and two blanks.
    reporting::AddOutputQueueEntry(
        output, QStringLiteral("Email Report"), criteria, To, BCC, db::variantText(q.value(QStringLiteral("DEFAULTHOST"))),
        db::variantText(q.value(QStringLiteral("DEFAULTFROM"))), QStringLiteral("Invoice (%1)").arg(InvoiceNumber),
        QString(), QString(), CC, db::variantText(q.value(QStringLiteral("DEFAULTUSER"))),
        db::variantText(q.value(QStringLiteral("DEFAULTPASS"))),
        static_cast<int>(db::variantInt64(q.value(QStringLiteral("DEFAULTPORT")))),
        db::variantInt64(q.value(QStringLiteral("DEFAULTUSESSL"))) == 1, accLink, QString(), QString(), SpecificParams,
        false, mailbox, false);
}

// Saves the order, then either hands it to batch invoicing or makes a one-step invoice and sends
// it out. The one-step path first settles the date, then the invoice number, then the output; each
// early return relies on the guard below for cleanup.
void TfrmSalesOrders::acInvoicingExecute(int DeviceIndex)
{
    ui::TAction *printInvoice = MasterActions->find(QStringLiteral("acCreatePrintInvoice"));
    // Disabled while one invoice is made, so that a second Ctrl+I waits for
    // the first; enabled again whatever happens.
    if (btnInvoices)
        btnInvoices->setEnabled(false);
    if (printInvoice)
        printInvoice->setEnabled(false);
    // Runs on each way out, exceptions included, so the returns below need not hide the wait
    // message or enable the controls themselves.
    const auto enable = qScopeGuard([this, printInvoice] {
        core::HideProgress();
        if (btnInvoices)
            btnInvoices->setEnabled(true);
        if (printInvoice)
            printInvoice->setEnabled(true);
    });
    Lines->CancelBlankLine();
    core::ShowWaitMessage(QStringLiteral("Generating Invoice..."));
    // The invoicing calls receive only the order number and a date, so what is on the screen must
    // be stored before they run.
    if (!saveDocument() || !postCurrentLine())
        return;
    db::SqlDataSet *h = qryMasterEntry_;
    const QString number = common::EntryText(h, QStringLiteral("ORDERNUMBER"));
    if (number.trimmed().isEmpty())
        return;
    const QDate orderDate = h->fieldByName(QStringLiteral("ORDERDATE")).asDateTime().date();

    // This branch ends the handler itself: the date word, the output choice and the new-order
    // action below apply only to one-step invoicing.
    if (m_invoicingStyle == QLatin1String("Standard Invoicing")) {
        salesOrderState().BatchInvoicingOpened = true;
        const bool counter = common::EntryText(h, QStringLiteral("ORDERSTYLE")) == QLatin1String("Counter");
        core::invoicingHost().InvoiceCounterOrder(number, counter, false,
                                                  StandardInvoicingCutOff(orderDate, QDate::currentDate()), true);
        reopenLines();
        return;
    }

    QDate invoiceDate;
    // Cancelling the date prompt makes no invoice, but the order saved above stays saved.
    if (!OneStepInvoiceDate(common::EntryText(h, QStringLiteral("ONESTEPINVOICEDATE")), orderDate, invoiceDate))
        return;
    // The invoice is already committed when this returns, so a later failure in the output does
    // not take it back.
    QString invoice = CreateOneStepInvoice(number, invoiceDate);
    const QString customer = common::EntryText(h, QStringLiteral("CUSTOMER"));
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select OUTPUTFORINVOICE, CUSTOMERTYPE from CUSTOMERMASTER where CUSTOMER=:C"),
        {{QStringLiteral("C"), customer}});
    const QString preference = db::variantText(c.value(QStringLiteral("OUTPUTFORINVOICE")));
    const QString printOptions = QStringLiteral("Customer Preference: ") + preference;

    // The marker is not an invoice number and must be replaced before the lookups below use it.
    // The wait message is hidden first so that it does not stand over the question.
    if (invoice == kPreviousInvoice) {
        core::HideProgress();
        if (core::ShowMessageDialog(kNoQuantityChanges, core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
            != ui::mrYes)
            return;
        core::ShowWaitMessage(QStringLiteral("Generating Credit..."));
        // The same invoice date is used again, so the user is not asked for it twice.
        invoice = CreditOneStepInvoice(number, invoiceDate);
        core::HideProgress();
    }

    // Covers a blank from either call. It does not return, so the new-order action at the end
    // still applies.
    if (invoice.isEmpty()) {
        core::HideProgress();
        core::ShowMessageDialog(QStringLiteral("No Invoice to be created"), core::MsgKind::Information, ui::BtnOK);
    } else {
        // The database has picked and invoiced the order behind the screen's datasets, so header,
        // lines and picking controls are refreshed before output.
        rereadHeader();
        reopenLines();
        updatePickingControls();
        const common::FirstRow inv =
            common::ReadFirstRow(QStringLiteral("select CUSTOMER from SALESINVOICEHEADER where INVOICENUMBER=:N"),
                                 {{QStringLiteral("N"), invoice}});
        const QString invoiceCustomer = db::variantText(inv.value(QStringLiteral("CUSTOMER")));
        const common::FirstRow order = common::ReadFirstRow(
            QStringLiteral("select S.CUSTOMER, S.ORDERTYPE, S.ORDEREMAIL, S.TOTALDEPOSITAMOUNT, S.AUTOAPPLYDEPOSIT, "
                           "C.CUSTOMERTYPE from SALESHEADER S left join CUSTOMERMASTER C on C.CUSTOMER=S.CUSTOMER "
                           "where S.ORDERNUMBER=:N"),
            {{QStringLiteral("N"), currentOrderNumber()}});
        // The type comes from the order's customer and the customer from the invoice itself,
        // giving for example "Customer Type;Trade","Customer;C100".
        const QString specific = QStringLiteral("\"Customer Type;%1\",\"Customer;%2\"")
                                     .arg(db::variantText(order.value(QStringLiteral("CUSTOMERTYPE"))), invoiceCustomer);
        QString to, cc, bcc;
        reporting::GetInvoiceEmailAddresses(invoice, to, cc, bcc);
        // Without a preview the output applies the deposit to the invoice.
        const bool previewChoice =
            !(db::variantInt64(order.value(QStringLiteral("AUTOAPPLYDEPOSIT"))) == 1
              && items::pricing::decimalOf(order.value(QStringLiteral("TOTALDEPOSITAMOUNT"))).signum() > 0);
        core::HideProgress();
        if (DeviceIndex == 2)
            core::ShowWaitMessage(QStringLiteral("Printing"));
        // Queued output follows the customer's preference and ignores DeviceIndex and the preview
        // choice. Direct output uses both and carries the preference only as message text.
        if (db::variantText(SalesRule("ONESTEPINVOICEPRINT")) == QLatin1String("Queue Server")) {
            QueueOneStepInvoice(preference, invoice, specific, to, cc, bcc);
        } else {
            core::OutputRunArgs args = core::OutputByName(QStringLiteral("Invoice"), 0);
            args.DeviceIndex = DeviceIndex;
            args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(invoice);
            args.SpecificFormConditions = specific;
            args.EmailAddress = to;
            args.CCAddress = cc;
            args.BCCAddress = bcc;
            args.Preview = false;
            args.Copies = 1;
            args.PrinterName = QStringLiteral("Default");
            args.AllowPreviewChoice = previewChoice;
            args.PrintOptionsMsg = printOptions;
            core::outputHost().RunOutputByName(args);
        }
        core::HideProgress();
    }
    // Reached with or without an invoice, but not after standard invoicing, a cancelled date or a
    // declined credit.
    if (OneStepStartsNewOrder(db::variantText(SalesRule("ONESTEPINVOICEACTION")))) {
        pcMaster->setCurrentWidget(tsDetail);
        acAdd->execute();
    }
}

} // namespace sales
