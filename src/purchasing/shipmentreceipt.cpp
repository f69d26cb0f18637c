#include "purchasing/shipmentreceipt.h"

#include "common/datasetops.h"
#include "core/messagedialog.h"
#include "documents/document.h"
#include "items/itemservices.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "purchasing/frmpurchaseshipments.h"
#include "purchasing/shipmentrules.h"

namespace purchasing {

bool ShipmentCanBeReceived(const QString &Status, const db::Decimal &LandedCost, const QVariant &ChargesOutOfBalance)
{
    if (Status == kShipmentClosed)
        return false;
    const QString unbalanced = db::variantText(ChargesOutOfBalance).trimmed();
    return LandedCost > db::Decimal() && (unbalanced.isEmpty() || unbalanced.toLongLong() == 0);
}

void ReceiveAndCloseShipment(TfrmPurchaseShipments &Screen)
{
    if (!Screen.canReceive())
        return;
    if (Screen.hasPendingEdits() && !Screen.saveDocument())
        return;
    // What was just saved may have put a charge out of balance.
    if (!Screen.canReceive())
        return;
    if (core::ShowMessageDialog(kReceiveShipmentQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) !=
        ui::mrYes)
        return;
    const qint64 number = Screen.shipmentNumber();
    try {
        items::CreatePurchaseReceiptsFromShipment(int(number));
    } catch (const db::DbError &e) {
        core::ShowMessageDialog(e.message(), core::MsgKind::Error, ui::BtnOK);
        Screen.rereadHeader();
        Screen.UpdateShipmentControls();
        return;
    }
    // The database closed the shipment with its receipts. A list that hides
    // closed shipments would drop its row on the next read and take the
    // screen onto another shipment: the list is opened on this one, closed
    // shipments shown, as when the screen is opened on a shipment's
    // number. The header read again shows it "Closed", and the control
    // state makes it read-only.
    Screen.openByKey(QStringLiteral("SHIPMENTNUMBER"), QString::number(number));
    Screen.rereadHeader();
    Screen.reopenLines();
    Screen.UpdateShipmentControls();
}

} // namespace purchasing
