/*
 * Turns a finished sale into a run of the output host and, where the rules ask for it, repeats
 * that run until the operator accepts the print. PrintPOSDocumentConfirmed loops over
 * PrintPOSDocument, which has POSOutputArgs fill the run's arguments from the station and the
 * customer's row before handing them over. No state is kept here between prints, so each one
 * queries the customer again.
 */
#include "pos/posprinting.h"

#include "common/rowreads.h"
#include "core/messagedialog.h"
#include "platform/db/values.h"
#include "pos/posdevices.h"
#include "reporting/printoptions.h"

namespace pos {

namespace {

QString text(const common::FirstRow &Row, const char *Column)
{
    return db::variantText(Row.value(QLatin1String(Column))).trimmed();
}

// Only a stored 1 turns the question off; a null reads as 0 and leaves it on.
bool NoReprintPrompt()
{
    const common::FirstRow rules = common::ReadFirstRow(QStringLiteral("select first 1 NOREPRINTPROMPT from POSRULES"), {});
    return rules.value(QStringLiteral("NOREPRINTPROMPT")).toInt() == 1;
}

} // namespace

void GetCustomerInvoiceEmails(const QString &Customer, QString &To, QString &CC, QString &BCC)
{
    // Cleared before the early return, so a blank customer never leaves the caller with addresses
    // from an earlier one.
    To.clear();
    CC.clear();
    BCC.clear();
    if (Customer.trimmed().isEmpty())
        return;
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select INVOICEEMAIL, CUSTOMEREMAIL, INVOICEEMAILCC, INVOICEEMAILBCC from CUSTOMERMASTER "
                       "where CUSTOMER = :CUSTOMER"),
        {{QStringLiteral("CUSTOMER"), Customer}});
    To = text(c, "INVOICEEMAIL");
    // The value is already trimmed, so an INVOICEEMAIL of spaces alone also falls back; the two
    // copy addresses have no fallback.
    if (To.isEmpty())
        To = text(c, "CUSTOMEREMAIL");
    CC = text(c, "INVOICEEMAILCC");
    BCC = text(c, "INVOICEEMAILBCC");
}

core::OutputRunArgs POSOutputArgs(const QString &OutputName, const QString &Key, const QString &Customer,
                                  const documents::PosStationSettings &Station)
{
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select CUSTOMERTYPE from CUSTOMERMASTER where CUSTOMER = :CUSTOMER"),
        {{QStringLiteral("CUSTOMER"), Customer}});
    core::OutputRunArgs args = core::OutputByName(OutputName, 0);
    args.DeviceIndex = reporting::GetPrintDestinationCode(Station.PrintTo);
    // A blank station printer keeps the one OutputByName supplied.
    if (!Station.PrinterName.trimmed().isEmpty())
        args.PrinterName = Station.PrinterName;
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(Key);
    // Both values go in through one arg call, so a percent sign and digit inside the customer type
    // is not taken for a placeholder.
    args.SpecificFormConditions =
        QStringLiteral("\"Customer Type;%1\",\"Customer;%2\"").arg(text(c, "CUSTOMERTYPE"), Customer);
    GetCustomerInvoiceEmails(Customer, args.EmailAddress, args.CCAddress, args.BCCAddress);
    return args;
}

core::OutputRunResult PrintPOSDocument(const QString &Key, bool IsInvoice, const QString &Customer,
                                       const documents::PosStationSettings &Station, const QString &DrawerPort)
{
    OpenCashDrawer(Station, DrawerPort);
    core::OutputRunArgs args =
        POSOutputArgs(IsInvoice ? Station.InvoiceForm : Station.ReceiptForm, Key, Customer, Station);
    const common::FirstRow c = common::ReadFirstRow(
        QStringLiteral("select OUTPUTFORINVOICE from CUSTOMERMASTER where CUSTOMER = :CUSTOMER"),
        {{QStringLiteral("CUSTOMER"), Customer}});
    args.PrintOptionsMsg = QStringLiteral("Customer Preference: ") + text(c, "OUTPUTFORINVOICE");
    return core::outputHost().RunOutputByName(args);
}

QString PrintConfirmationQuestion(bool IsInvoice)
{
    return QStringLiteral("Did the %1 print correctly?").arg(IsInvoice ? QStringLiteral("Invoice") : QStringLiteral("Receipt"));
}

int PrintPOSDocumentConfirmed(const QString &Key, bool IsInvoice, const QString &Customer,
                              const documents::PosStationSettings &Station, const QString &DrawerPort)
{
    // Read once, so the rule cannot change between reprints.
    const bool once = NoReprintPrompt();
    int prints = 0;
    for (;;) {
        PrintPOSDocument(Key, IsInvoice, Customer, Station, DrawerPort);
        ++prints;
        // With the prompt off this returns 1 without a dialog. Otherwise anything but Yes prints
        // again: No, No, Yes returns 3.
        if (once
            || core::ShowMessageDialog(PrintConfirmationQuestion(IsInvoice), core::MsgKind::Confirmation,
                                       ui::BtnYes | ui::BtnNo)
                   == ui::mrYes)
            return prints;
    }
}

} // namespace pos
