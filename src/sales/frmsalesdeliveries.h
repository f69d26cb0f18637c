#pragma once
// The sales delivery screen: the deliveries of sales and job orders listed,
// each with its header, its delivery lines and their picks, created from
// orders, shipped and handed to invoicing. A declaration on the document
// screen; what a status allows is its status table.
//
// Settings: SALESRULES.DELIVERYQTYBASEDON is the delivery quantity basis
// (DELIVERYQTYBASIS: a word holding "FREESTOCK" shows the "To Pick Qty"
// column), DELIVERYINVOICEBEFORESHIPPING the switch to invoice a delivery
// still being picked (ALLOWINVOICEBEFORESHIPPING); DELIVERYSHIPPEDACTION and
// LEADTIMEFORREQUIREDDATE offer the next delivery when one is shipped;
// SYSTEMOPTIONS.USEOLDINVOICECREATION hands a delivery to the batch
// invoicing screen instead of invoicing it at once.

#include "documents/documentscreen.h"

#include <QDate>
#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace ui {
struct ButtonEditorItem;
class TPopupPanel;
}

namespace sales {

class TDeliveryLinesPage;

class TfrmSalesDeliveries : public documents::TDocumentScreen {
    Q_OBJECT
public:
    explicit TfrmSalesDeliveries(QWidget *parent = nullptr);
    ~TfrmSalesDeliveries() override;

    // What the open routine was given.
    void setOrder(const QString &OrderNumber, const QString &OrderClass);
    // The list on that delivery (the invoiced and closed ones included) and
    // its header shown.
    void locateDelivery(int DeliveryNo);

    // The handlers of the screen's commands.
    void CreateDeliveries(bool NextDelivery, const QDate &UpTo);
    void acDeliveryStatusExecute();
    void acSalesInvoicesExecute();
    void RefreshDeliveries1Click();
    // "Pick List", "Shipping Labels" or "Delivery Document" to the
    // destination (1 the output's own, 2 print, 4 e-mail, 5 screen).
    void runDeliveryOutput(const QString &OutputName, int Destination);
    void UpdateStatusControls() { applyStatus(); }

    // The delivery number the commands work on: the list's row on the list
    // page, the header's elsewhere.
    int currentDeliveryNo() const;
    QString currentOrderNumber() const;

    QPushButton *btnUpdateToShipped = nullptr;
    QPushButton *btnInvoices = nullptr;
    QPushButton *btnAdditionalDeliveryAddress = nullptr;
    ui::TPopupPanel *pnlAdditionalDeliveryAddress = nullptr;
    // The delivery customer's message for orders, on every page but the list.
    QLabel *lblMessage = nullptr;
    db::SqlDataSet *qryDetailLines_ = nullptr;
    db::SqlDataSet *qryPickedLines_ = nullptr;
    // The picking box and the picks' rules of the lines page.
    TDeliveryLinesPage *linesPage_ = nullptr;

protected:
    void acAddExecute() override;
    void acDeleteExecute() override;
    void formShow() override;
    void statusApplying(const QString &Status) override;
    void statusApplied(const QString &Status) override;
    void fieldChanged(db::Field &field) override;
    void activationRefresh() override;
    QString displayCurrencyCode() const override;
    void closeEvent(QCloseEvent *event) override;
    void recordShown() override;
    // In scanning entry, on the lines page: the delivery's scan lines.
    db::SqlDataSet *actionDataSet() const override;

private:
    static documents::DocumentScreenSpec deliverySpec();
    void addCommands();
    void setListFilter(bool IncludeInvoiced);
    void showCreated(qint64 SysUniqueId);
    void chooseOutput(int Destination, const QString &Question);
    void buildAddressControls();
    // The page shown now: on the detail page the header as stored when
    // picks changed it meanwhile.
    void pageShown();
    std::unique_ptr<ui::ButtonEditorItem> m_addressEditor;
    QString m_orderNumber;
    QString m_orderClass;
    bool m_freeStock = false;
    // Picks of an open unit of work wait for its commit to be read.
    bool m_picksAwaitCommit = false;
    void readPicksAndLines();
};

// The open routine: DeliveryNo -1 names none; an order number creates a
// delivery for that order at once.
void ShowSalesDeliveries(const QString &OrderNumber, int DeliveryNo, const QString &OrderClass);
// Registers "ShowSalesDeliveries".
void RegisterSalesScreens();

} // namespace sales
