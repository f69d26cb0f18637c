/*
 * Builds the invoice buttons on a record screen and supplies data and navigation for invoice
 * lines. The hosting screen passes its own display and print callbacks; each button's action runs
 * them through core::RunHandler, the print ones with their tag. Separately, a descriptor code can
 * fill an invoice line from the database, and an invoice number can open the batch invoicing
 * screen through the registry.
 */
#include "jobs/jobinvoicebuttons.h"

#include "common/recordscreen.h"
#include "common/rowreads.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"

#include <QPushButton>

namespace jobs {

JobInvoiceButtons AddJobInvoiceButtons(common::TRecordScreen &Screen, ui::TActionList &Actions,
                                       std::function<void()> Display, std::function<void(int Tag)> Print)
{
    JobInvoiceButtons b;
    ui::TAction *display = Actions.add(QStringLiteral("acDisplayInvoice"), QStringLiteral("Jobs"),
                                       QStringLiteral("Display Invoice Screen"));
    display->setHandler([Display] { core::RunHandler(Display); });
    b.display = Screen.actionStrip()->addActionButton(display, QStringLiteral("btnDisplayInvoice"));
    const struct {
        const char *name, *caption;
        int tag;
    } prints[] = {{"acPrint", "Print", 0}, {"acPrintDirect", "Print", 2}, {"acEmail", "Email", 4}, {"acScreen", "Screen", 5}};
    for (const auto &p : prints) {
        ui::TAction *a = Actions.add(QLatin1String(p.name), QStringLiteral("Jobs"), QLatin1String(p.caption));
        a->setTag(p.tag);
        const int tag = p.tag;
        // Print and tag are captured by value because the handler is run long after this function
        // and its loop variables are gone.
        a->setHandler([Print, tag] { core::RunHandler([&] { Print(tag); }); });
        // Skipping two characters drops the "ac" prefix, so "acPrintDirect" gives the button
        // "btnPrintDirect". A new name in the table must keep a two-letter prefix.
        QPushButton *button = Screen.actionStrip()->addActionButton(a, QStringLiteral("btn") + QLatin1String(p.name + 2));
        // Four short captions side by side: each as wide as its text, so
        // the strip fits a small laptop's screen.
        if (button) {
            button->setMinimumWidth(0);
            button->setMaximumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
        }
        b.prints << a;
    }
    return b;
}

void FillInvoiceLineFromDescriptor(db::DataSet &Row, const QString &Code, const QString &Customer,
                                   const InvoiceLineFields &Fields)
{
    const common::FirstRow d = common::ReadFirstRow(
        QStringLiteral("select first 1 DESCRIPTORUNIT, DESCRIPTORDESCRIPTION, ANALYSISGROUP from DESCRIPTORMASTER "
                       "where DESCRIPTORCODE = :C"),
        {{QStringLiteral("C"), Code.trimmed()}});
    // An unknown code leaves the row untouched, so values already typed there stay.
    if (!d.Found)
        return;
    Row.fieldByName(QLatin1String(Fields.unit)).setValue(d.value(QStringLiteral("DESCRIPTORUNIT")));
    if (Fields.description)
        Row.fieldByName(QLatin1String(Fields.description)).setValue(d.value(QStringLiteral("DESCRIPTORDESCRIPTION")));
    Row.fieldByName(QLatin1String(Fields.analysis)).setValue(d.value(QStringLiteral("ANALYSISGROUP")));
    QString taxCode;
    // The code is trimmed here as in the query above, so both lookups use the same key.
    items::GetTaxCodeFromMatrix(Customer, Code.trimmed(), 1, items::CustomerParty, QString(), QString(), taxCode);
    Row.fieldByName(QLatin1String(Fields.taxCode)).setValue(taxCode);
}

void DisplayJobInvoice(const QString &InvoiceNumber)
{
    if (!InvoiceNumber.trimmed().isEmpty())
        core::CallOpenRoutine(QStringLiteral("ShowBatchInvoicing"), {0, InvoiceNumber.trimmed()});
}

} // namespace jobs
