// The sales order screen's commands on the order: picking, automatic
// picking, its deliveries and its printed output.
#include "sales/frmsalesorders.h"
#include "documents/orderscripts.h"
#include "sales/frmsopicking.h"
#include "sales/salesorderlinespage.h"
#include "sales/salesparts.h"

#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/workstation.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "documents/deliveryops.h"
#include "common/rowreads.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "reporting/printoptions.h"

#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace sales {


// Brings the header on screen back in line with its stored row after work done in the database.
void TfrmSalesOrders::rereadHeader()
{
    db::SqlDataSet &h = *qryMasterEntry_;
    // A header being edited or inserted is left alone, since rereading it would put stored values
    // over typed ones. A closed or empty data set has no row to read.
    if (h.isActive() && h.state() == db::DataSetState::Browse && h.recNo() >= 0)
        h.refreshRecord();
}

void TfrmSalesOrders::acSOPickingExecute()
{
    // Turning to the first page makes the line pages post the row of the page being left, before
    // the line itself is posted.
    if (QTabWidget *entry = lineEntryPages(); entry && entry->count() > 0)
        entry->setCurrentIndex(0);
    // The picking screen is handed just the number and date, so a line still being typed has to be
    // stored first.
    if (!postCurrentLine())
        return;
    const QString number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
    if (number.trimmed().isEmpty())
        return;
    // Set once the line is posted and a number exists, so a command given up earlier leaves the
    // flag as it was.
    salesOrderState().PickingOpened = true;
    ShowSalesOrderPicking(number, qryMasterEntry_->fieldByName(QStringLiteral("ORDERDATE")).asDateTime().date());
}

// Asks, posts the line, picks by order number, then either shows the routine's message or offers
// an invoice.
void TfrmSalesOrders::acSOAutoPickExecute()
{
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to automatically Pick all Lines"),
                                core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    if (!postCurrentLine())
        return;
    const QString number = common::EntryText(qryMasterEntry_, QStringLiteral("ORDERNUMBER"));
    if (number.trimmed().isEmpty())
        return;
    // Text here means the picking had something to report, and then no invoice is offered.
    QString message;
    documents::AutoPickSalesLines(number, message);
    if (!message.trimmed().isEmpty()) {
        core::ShowMessageDialog(message, core::MsgKind::Information, ui::BtnOK);
    } else {
        ui::TAction *invoicing = common::MainAction(QStringLiteral("acInvoicing"));
        // The tests run left to right, so the question appears only when the invoicing action is
        // there and enabled and the sales rule allows it.
        if (invoicing && invoicing->isEnabled() && db::variantInt64(SalesRule("ALLOWINVOICEFROMAUTOPICK")) != 0
            && core::ShowMessageDialog(QStringLiteral("Do you wish to create an Invoice?"), core::MsgKind::Information,
                                       ui::BtnYes | ui::BtnNo)
                   == ui::mrYes)
            btnInvoices->click();
    }
    // Done after either outcome, because the picking went by order number and not through the
    // screen's data sets.
    reopenLines();
    rereadHeader();
}

void TfrmSalesOrders::acSalesDeliveriesExecute()
{
    salesOrderState().DeliveriesOpened = true;
    // The deliveries screen opens by order number, so an order that could not be saved is not
    // passed on.
    if (!saveDocument())
        return;
    core::CallOpenRoutine(QStringLiteral("ShowSalesDeliveries"), {currentOrderNumber(), -1, QString()});
}

// Gathers the header values from the stored order or from the entry page, runs the checks that can
// stop the printing, brings the amounts up to date and then hands the output its arguments.
void TfrmSalesOrders::PrintOrder(int DeviceIndex, bool FromQuoteMenu)
{
    QString number, status, customer, type, email;
    bool scriptsRun = false;
    if (pcMaster->currentWidget() == tsList) {
        // From the list nothing is saved: the order as it is stored.
        number = common::EntryText(qryMaster_, QStringLiteral("ORDERNUMBER"));
        const common::FirstRow r = common::ReadFirstRow(
            QStringLiteral("select ORDERSTATUS, CUSTOMER, ORDERTYPE, ORDEREMAIL, ORDERSCRIPTRUN from SALESHEADER "
                           "where ORDERNUMBER=:N"),
            {{QStringLiteral("N"), number}});
        // The list may still show an order whose row has gone from the table.
        if (!r.Found)
            return;
        status = db::variantText(r.value(QStringLiteral("ORDERSTATUS")));
        customer = db::variantText(r.value(QStringLiteral("CUSTOMER")));
        type = db::variantText(r.value(QStringLiteral("ORDERTYPE")));
        email = db::variantText(r.value(QStringLiteral("ORDEREMAIL")));
        scriptsRun = db::variantInt64(r.value(QStringLiteral("ORDERSCRIPTRUN"))) != 0;
    } else {
        // The document is saved only after its line is posted, and a refusal of either ends the
        // command with nothing printed.
        if (!postCurrentLine() || !saveDocument())
            return;
        db::SqlDataSet *h = qryMasterEntry_;
        number = common::EntryText(h, QStringLiteral("ORDERNUMBER"));
        status = common::EntryText(h, QStringLiteral("ORDERSTATUS"));
        customer = common::EntryText(h, QStringLiteral("CUSTOMER"));
        type = common::EntryText(h, QStringLiteral("ORDERTYPE"));
        email = common::EntryText(h, QStringLiteral("ORDEREMAIL"));
        scriptsRun = common::EntryFlag(h, QStringLiteral("ORDERSCRIPTRUN"));
    }
    if (number.trimmed().isEmpty())
        return;
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select CUSTOMERTYPE, CUSTOMEREMAIL from CUSTOMERMASTER where CUSTOMER=:C"),
        {{QStringLiteral("C"), customer}});
    if (!reporting::CheckPlannedOrderPrinting(QStringLiteral("Sales"), status))
        return;
    QString scripts;
    // Outstanding scripts stop the printing and their text is shown. An order already marked
    // ORDERSCRIPTRUN goes on.
    if (documents::CheckMandatoryOrderScripts(windowTitle(), scripts) && !scriptsRun) {
        core::ShowMessageDialog(scripts, core::MsgKind::Information, ui::BtnOK);
        return;
    }
    // Lines whose stored amounts are out of step are written again, so that
    // their triggers price them and the header first.
    if (!documents::IsOriginalOrderAmountUnchanged(number)) {
        documents::RecalculateSalesLines(number);
        reopenLines();
    }
    const bool quote = status == QLatin1String("Quote");
    // A quote asked for elsewhere gets the quote menu instead of a printout. Only a call with
    // FromQuoteMenu set goes past this point for a quote.
    if (quote && !FromQuoteMenu) {
        common::PopupMenuBelowButton(btnPrint && btnPrint->isVisible() ? static_cast<QWidget *>(btnPrint)
                                                                       : static_cast<QWidget *>(pcMaster),
                                     pmnuQuotePrint);
        rereadHeader();
        return;
    }
    core::OutputRunArgs args = core::OutputByName(quote ? QStringLiteral("Sales Quote") : QStringLiteral("Sales Order"), 0);
    args.DeviceIndex = DeviceIndex;
    // Order 1234 gives "SCREENPARAM;1234", with the quotation marks as part of the value.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(number);
    // The three values go in through one arg call, so a percent sign inside a customer code is not
    // taken for a placeholder.
    args.SpecificFormConditions = QStringLiteral("\"Sales Type;%1\",\"Customer Type;%2\",\"Customer;%3\"")
                                      .arg(type, db::variantText(c.value(QStringLiteral("CUSTOMERTYPE"))), customer);
    // The order's own address wins over the customer's, which serves when the order has none.
    args.EmailAddress = email.trimmed().isEmpty() ? db::variantText(c.value(QStringLiteral("CUSTOMEREMAIL"))) : email;
    args.Copies = 1;
    args.PrinterName = QStringLiteral("Default");
    args.Preview = false;
    args.AllowPreviewChoice = true;
    core::outputHost().RunOutputByName(args);
    // The recalculation above may have changed the stored header through the line triggers, so it
    // is read again here as on the quote menu's way out.
    rereadHeader();
}

} // namespace sales
