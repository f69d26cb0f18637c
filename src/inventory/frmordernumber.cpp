/*
 * Sets up the shared typed-number dialog for order numbers, choosing by order kind the header
 * table whose ORDERNUMBER values are checked, and wraps it in one modal call.
 */
#include "inventory/frmordernumber.h"

#include <QApplication>
#include <QLineEdit>

namespace inventory {

namespace {

// Any kind other than the two named here is checked against PURCHASEHEADER.
QString orderHeaderTable(const QString &OrderKind)
{
    if (OrderKind == QLatin1String("Job Orders"))
        return QStringLiteral("JOBHEADER");
    if (OrderKind == QLatin1String("Assembly Orders"))
        return QStringLiteral("ASSEMBLYHEADER");
    return QStringLiteral("PURCHASEHEADER");
}

} // namespace

TfrmOrderNumber::TfrmOrderNumber(const QString &OrderKind, QWidget *parent)
    : documents::TTypedNumberDialog({QStringLiteral("frmOrderNumber"), QStringLiteral("Order Number"),
                                     QStringLiteral("Please type an Order Number"), QStringLiteral("edtOrderNumber"),
                                     orderHeaderTable(OrderKind), QStringLiteral("ORDERNUMBER"),
                                     QStringLiteral("Sorry, this Order Number exists"), false},
                                    parent)
{
    // A second name for the base's edit, not another widget; AskManualOrderNumber reads the typed
    // number through it.
    edtOrderNumber = edtNumber;
}

QString AskManualOrderNumber(const QString &Prefix, const QString &OrderKind, bool &Accepted)
{
    TfrmOrderNumber dialog(OrderKind, QApplication::activeWindow());
    dialog.startWith(Prefix);
    Accepted = dialog.exec() == QDialog::Accepted;
    return Accepted ? dialog.edtOrderNumber->text() : QString();
}

} // namespace inventory
