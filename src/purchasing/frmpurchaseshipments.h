#pragma once
// "Purchase Shipments": inbound shipments kept on one screen. A declaration
// on the document screen: the list of shipments (closed ones hidden unless
// "Include Closed Status" is ticked), the header with its notes, purchase
// orders, charges, sub-charges and shipment information, and the lines
// page with the lines the database placed from the orders, their receipt
// values, the ten charge slots and the allocations. The database numbers
// the shipment, places the lines, spreads the charges and keeps every
// value; the screen shows what is stored and reads it again after each
// change. Orders, charges and sub-charges are stored one row at a time, as
// each is posted (their triggers spread the charges at once); the header
// and the lines are saved together by the document's one save.
//
// Settings: PURCHASERULES.DEFAULTCHARGESMETHOD (a new charge's method).

#include "documents/documentscreen.h"

#include <QPointer>

class QGroupBox;
class QLabel;
class QPushButton;

namespace purchasing {

class TfrmPurchaseShipments : public documents::TDocumentScreen {
    Q_OBJECT
public:
    explicit TfrmPurchaseShipments(QWidget *parent = nullptr);
    ~TfrmPurchaseShipments() override;

    // The shipment ShowPurchaseShipments asked for, shown once the screen
    // shows (or at once when it is open): "Include Closed Status" ticked
    // and its Detail page shown; an unknown number leaves the list.
    void setRequest(const QString &ShipmentNumber) { m_requested = ShipmentNumber.trimmed(); }
    void gotoRequestedShipment();
    // After a user script changed data: the control state again.
    Q_INVOKABLE void RefreshAfterScript();
    // "ReApply Changes": the charges spread anew by the database, then the
    // header and lines read again on the same line; a refusal is shown and
    // nothing is read.
    void ReApplyChanges();
    // The control state of the header shown (closed: nothing changes).
    void UpdateShipmentControls();
    // The ten slots' labels, edits, grid columns and the charge group, each
    // under its charge's caption.
    void SetChargeColumns();
    // Prints the shipment through the output "Purchase Shipment" on the
    // destination of the action's tag.
    void PrintShipment(int DeviceIndex);

    bool closed() const;
    qint64 shipmentNumber() const;
    // Whether the shipment shown may be received and closed now (a stored
    // shipment, and ShipmentCanBeReceived of its status and values).
    bool canReceive() const;

    db::SqlDataSet *qryDetailLines_ = nullptr;
    db::SqlDataSet *qryPurchaseOrders_ = nullptr;
    db::SqlDataSet *qryShippingCharges = nullptr;
    db::SqlDataSet *qrySubCharges_ = nullptr;
    db::SqlDataSet *qryLineAllocations_ = nullptr;
    QGroupBox *grpCharges = nullptr;
    QPushButton *btnReApply = nullptr;
    QPushButton *btnReceiveAndClose = nullptr;

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    db::SqlDataSet *actionDataSet() const override;
    void acDeleteExecute() override;
    // The Allocations tab is shown: the screen's commands act on its rows.
    bool allocationRowsShown() const;
    // Runs the command on the rows when they are shown; false otherwise.
    bool allocationRowCommand(char Command);
    void formShow() override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    void statusApplied(const QString &Status) override;
    bool pageChanging(QWidget *From, QWidget *To) override;
    void pageChangedTo(QWidget *Page) override;
    void updateActions() override;

private:
    static documents::DocumentScreenSpec shipmentSpec();
    void placeDetailRows();
    void buildLineEntry();
    void buildChargeGroup();
    void bindEvents();
    void bindLineConversions();
    void orderFieldChanged(db::DataSet &Row, db::Field &Field);
    void chargeFieldChanged(db::DataSet &Row, db::Field &Field);
    void readAfterRowChange();
    QString detailTab() const;
    // The orders, charges or sub-charges while their tab shows on the
    // Detail page (null otherwise): Add, Save, Cancel and Delete serve them.
    db::SqlDataSet *detailTabRows() const;
    QString m_requested;
    bool m_newShipment = false;
};

// The open routine behind "ShowPurchaseShipments" (a shipment number as
// text, blank for none).
void ShowPurchaseShipments(const QString &ShipmentNumber = QString());
TfrmPurchaseShipments *PurchaseShipmentsScreen();
void RegisterPurchaseShipmentScreens();

} // namespace purchasing
