#pragma once
// The invoice buttons the two job invoicing screens share: "Display Invoice
// Screen" and the print actions ("Print" tag 0, direct "Print" tag 2,
// "Email" tag 4, "Screen" tag 5, the tag passed on as the device).

#include <QList>
#include <functional>

class QPushButton;
class QString;

namespace db {
class DataSet;
}
namespace common {
class TRecordScreen;
}
namespace ui {
class TAction;
class TActionList;
}

namespace jobs {

struct JobInvoiceButtons {
    QPushButton *display = nullptr;
    QList<ui::TAction *> prints;
};
JobInvoiceButtons AddJobInvoiceButtons(common::TRecordScreen &Screen, ui::TActionList &Actions,
                                       std::function<void()> Display, std::function<void(int Tag)> Print);
// The invoice line defaults of a job's descriptor code, into the row's
// fields of those names: the descriptor's unit, description and analysis
// group, and the tax code the matrix gives the customer for it (a line
// without a description field names none). Nothing for a code that is not
// a descriptor.
struct InvoiceLineFields {
    const char *unit, *description, *taxCode, *analysis;
};
void FillInvoiceLineFromDescriptor(db::DataSet &Row, const QString &Code, const QString &Customer,
                                   const InvoiceLineFields &Fields);
// The invoicing screen on the invoice; nothing for a blank number.
void DisplayJobInvoice(const QString &InvoiceNumber);

} // namespace jobs
