/*
 * Backs the questions and checks made around printing, and the database steps that go with them.
 * AskPrintOption passes connectLayoutLookup to the shared options dialog, which is how the
 * stored-layout lookup gets onto the form. The remaining functions do not depend on each other.
 * Those that update a table or run a procedure do so through runInOwnTransaction, so their work
 * does not wait for a transaction of the caller's.
 */
#include "reporting/printoptions.h"

#include "common/lookupeditors.h"
#include "common/lookupvalues.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/valuelists.h"
#include "core/workstation.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QLineEdit>
#include <QPushButton>

namespace reporting {

namespace {

// The stored-layout button: lookup 1263 searched from the edit's text; the
// chosen row's first item is the new print layout.
void connectLayoutLookup(core::TfrmPrintOption &form)
{
    // In file mode the layout is a file and not a stored id, so the lookup has nothing to offer
    // and the button is left as it was.
    if (form.FileMode)
        return;
    form.btnReport->setEnabled(true);
    // The form is also the connection's context object, so the handler goes away with the form and
    // its captured reference is not used afterwards.
    QObject::connect(form.btnReport, &QPushButton::clicked, &form, [&form] {
        core::RunHandler([&form] {
            QString search;
            common::GetTextBeforeCursor(form.edtReport, search);
            const QString chosen = common::GetLookupValue(1263, search);
            // A blank answer means no row was chosen; the current layout stays.
            if (chosen.trimmed().isEmpty())
                return;
            // The id and the text shown are separate: PrintLayoutID holds the chosen id, while the
            // edit gets the description found for it. Change both together, or the form shows one
            // layout and holds another.
            form.PrintLayoutID = core::GetSemicolonItem(chosen, 1);
            form.edtReport->setText(core::GetFieldValueByKey(QStringLiteral("OUTPUTMASTERLAYOUTS"),
                                                             QStringLiteral("LAYOUTDESCRIPTION"),
                                                             form.PrintLayoutID, QStringLiteral("LAYOUTID")));
        });
    });
}

} // namespace

int AskPrintOption(QString &Layout, const QString &Message)
{
    return core::ShowPrintOptions(Layout, Message, connectLayoutLookup);
}

int GetPrintDestinationCode(const QString &Word)
{
    const QString word = Word.trimmed();
    if (word.compare(QLatin1String("Screen"), Qt::CaseInsensitive) == 0)
        return 5;
    if (word.compare(QLatin1String("Prompt"), Qt::CaseInsensitive) == 0)
        return 0;
    // "Printer" has no test of its own: it lands here together with an empty or unknown word.
    return 2;
}

// The rules table is read only for a planned order of a known kind, and the message appears only
// when printing is refused.
bool CheckPlannedOrderPrinting(const QString &Kind, const QString &Status)
{
    if (Status.compare(QLatin1String("Planned"), Qt::CaseInsensitive) != 0)
        return true;
    // Pairs each kind with its rules table; a new kind needs just a row here, provided its table
    // has ALLOWPRINTINGFORPLANNED.
    static const struct {
        const char *kind;
        const char *rules;
    } kinds[] = {{"Jobs", "JOBRULES"}, {"Sales", "SALESRULES"}, {"Purchase", "PURCHASERULES"},
                 {"Assembly", "ASSEMBLYRULES"}};
    for (const auto &k : kinds) {
        if (Kind.trimmed().compare(QLatin1String(k.kind), Qt::CaseInsensitive) != 0)
            continue;
        if (core::GetSQLFieldAsBoolean(QString::fromLatin1(k.rules), QStringLiteral("ALLOWPRINTINGFORPLANNED")))
            return true;
        core::ShowMessageDialog(kPlannedNoPrinting, core::MsgKind::Information, ui::BtnOK);
        return false;
    }
    // A kind that is not in the list is not held back, even when planned.
    return true;
}

void SetInvoicePrintStatus(const QString &InvoiceNumber, const QString &Status)
{
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = :PRINTSTATUS"
                                   " where INVOICENUMBER = :INVOICENUMBER"),
                    {{QStringLiteral("PRINTSTATUS"), Status}, {QStringLiteral("INVOICENUMBER"), InvoiceNumber}}, &t);
    });
}

void GetInvoiceEmailAddresses(const QString &InvoiceNumber, QString &To, QString &CC, QString &BCC)
{
    db::Database &database = core::companyDatabase();
    QVariantMap out;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        out = db::executeProcedure(database, QStringLiteral("RETURN_INVOICEEMAILADDRESSES"), {InvoiceNumber}, &t);
    });
    // A name the procedure did not return gives an empty string, so all three arguments are
    // overwritten whatever they held before.
    To = out.value(QStringLiteral("INVOICEEMAIL")).toString().trimmed();
    CC = out.value(QStringLiteral("INVOICEEMAILCC")).toString().trimmed();
    BCC = out.value(QStringLiteral("INVOICEEMAILBCC")).toString().trimmed();
}

void RunAsAtProcedure(const QString &ProcedureName, const QDateTime &AsAt)
{
    // A procedure name cannot be bound as a parameter the way AsAt is, so it is checked before any
    // transaction starts.
    const QString procedure = core::checkedIdentifier(ProcedureName.trimmed(), "procedure");
    db::Database &database = core::companyDatabase();
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::executeProcedure(database, procedure, {AsAt}, &t);
    });
}

QStringList InventoryWipAsAtProcedures(const QString &ValuationStyle)
{
    // Any style other than "Financial History", a blank one included, takes the plain
    // INSERT_ASATINVENTORY; the two WIP procedures come first in both cases.
    const bool financial = ValuationStyle.trimmed().compare(QLatin1String("Financial History"), Qt::CaseInsensitive) == 0;
    return {QStringLiteral("INSERT_ASATJOBWIP"), QStringLiteral("INSERT_ASATASSEMBLYWIP"),
            financial ? QStringLiteral("INSERT_ASATINVENTORYFINANCIAL") : QStringLiteral("INSERT_ASATINVENTORY")};
}

} // namespace reporting
