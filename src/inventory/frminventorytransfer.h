#pragma once
// "Inventory Transfer": batches of stock records moved to other places. A
// location transfer is posted in one step ("Updated"); a site transfer is
// sent into transit ("InTransit") and received later ("Updated"). Writing
// the status moves the stock in the database. A transfer made by the
// required-orders run or the mobile product shows its item rows, and its
// lines follow the item row chosen. A stock batch screen; its line rules
// are transferrules.h.

#include "documents/stockbatchscreen.h"

#include <QHash>
#include <memory>

class QGroupBox;
class QPushButton;

namespace ui {
class TGrid;
struct ButtonEditorItem;
}

namespace inventory {

class TfrmInventoryTransfer : public documents::TStockBatchScreen {
    Q_OBJECT
public:
    explicit TfrmInventoryTransfer(QWidget *parent = nullptr);
    ~TfrmInventoryTransfer() override;

    void UpdateBatchControls() override;
    // Both posting buttons: the posting button (Receipt false) posts a
    // location transfer or sends a site transfer into transit; the receipt
    // button receives a site transfer.
    void PostTransfer(bool Receipt);
    // The item code's button: the stock picker.
    void SelectStockRecord();
    // "Prefill Lines" of a grouped transfer.
    void PrefillLines();
    // The lines dataset read again for the transfer's origin.
    void SetTransferLinesSource();
    bool siteTransfer() const;
    // The item of the current line while the Lines page shows, else blank.
    QString currentLineItem() const;

    QPushButton *btnPost = nullptr;
    QPushButton *btnPostReceipt = nullptr;
    QPushButton *btnPrefill = nullptr;
    QGroupBox *gbTransferItems = nullptr;
    db::SqlDataSet *qryTransferItems_ = nullptr;
    ui::TGridDBTableView *DBViewTransferItems = nullptr;

protected:
    void lineNewRecord(db::DataSet &Line) override;
    void lineFieldChanged(db::DataSet &Line, db::Field &Field) override;
    void lineBeforePost(db::DataSet &Line) override;
    bool validateEntry(db::DataSet &Entry) override;
    void pageChangedTo(QWidget *Page) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTransferItems();
    void buildItemCodeCell();
    void styleChanged();
    void statusChanged();
    void chargeApplies();
    void chargeCodeChanged();
    void showQuantityColumns();
    void transferItemRowChanged();
    void followItemRow();
    void itemCodeChanged(db::DataSet &Line);
    void takeRecord(db::DataSet &Line, qint64 Id);
    void receivingWarehouseChanged(db::DataSet &Line);
    void focusItemCode();
    QString itemDescription(const QString &ItemCode);
    QString headerText(const char *Field) const;
    std::unique_ptr<ui::ButtonEditorItem> m_itemCode;
    QHash<QString, QString> m_descriptions;
    bool m_itemRowsFollowed = false;
};

// The open routine: the one window, brought to the front when open.
void ShowInventoryTransfer();

} // namespace inventory
