#pragma once
// The invoice buttons the two job invoicing screens share: "Display Invoice
// Screen" and the print actions ("Print" tag 0, direct "Print" tag 2,
// "Email" tag 4, "Screen" tag 5, the tag passed on as the device).

#include <QList>
#include <functional>

class QPushButton;
class QString;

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
// The invoicing screen on the invoice; nothing for a blank number.
void DisplayJobInvoice(const QString &InvoiceNumber);

} // namespace jobs
