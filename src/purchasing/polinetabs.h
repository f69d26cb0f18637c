#pragma once
// The "Line Properties" and "Line Receipts" tabs of the purchase order
// screen's line page control.
//
// - Line Properties: the current line's PURCHASELINEPROPERTIES rows, each
//   stored as it is posted. A new row takes the line's order, code type and
//   code; its value is edited as its standard property's type says, a
//   property with allowed values through the pick button. Leaving the tab
//   posts a pending row.
// - Line Receipts: what has arrived against the current line, read only:
//   the number, date and received quantity of each receipt line of it whose
//   receipt is posted ("Updated"). The record buttons are hidden there
//   (on "Supplier Code" Add and Delete).
//
// - Order History: the lines of other purchase orders with the line's code
//   (order date, supplier, status, number, quantity, unit and price to six
//   decimals), newest first; read when the tab is shown (and as the line
//   moves there), closed when another tab is chosen; the order being edited
//   is never listed. The record buttons are hidden there too.
//
// They follow the current line, and their groups (and the allocation
// tab's) are captioned with its line number.

#include <QObject>
#include <QPointer>

#include <memory>

class QGroupBox;
class QWidget;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace items {
class PropertyValueEditor;
}

namespace ui {
class TGridDBTableView;
}

namespace purchasing {

class TfrmPurchaseOrders;

// The receipt lines of a purchase line (parameter SYSUNIQUEID) on posted
// receipts, oldest first.
extern const char *const kLineReceiptsSql;
// The lines of other orders with the code (parameters LINECODE and
// ORDERNUMBER, the order left out), newest order first.
extern const char *const kOrderHistorySql;

class TPurchaseLineTabs : public QObject {
    Q_OBJECT
public:
    explicit TPurchaseLineTabs(TfrmPurchaseOrders *Screen);
    ~TPurchaseLineTabs() override;

    void qryLineProperties_NewRecord(db::DataSet &Property);
    void qryLineProperties_BeforePost(db::DataSet &Property);
    // The tab shown now: its rows opened for the current line, the record
    // buttons as the tab allows.
    void pcLineEntryChange();

    QWidget *tsLineProperties = nullptr;
    QWidget *tsLineReceipts = nullptr;
    QWidget *tsOrderHistory = nullptr;
    ui::TGridDBTableView *DBViewProperties = nullptr;
    ui::TGridDBTableView *DBViewReceipts = nullptr;
    ui::TGridDBTableView *DBViewHistory = nullptr;

private:
    db::SqlDataSet &lines() const;
    void buildPropertiesTab();
    void buildReceiptsTab();
    void buildHistoryTab();
    void openForLine(db::SqlDataSet *Rows);
    void readHistory();
    void updateCaptions();
    QPointer<TfrmPurchaseOrders> m_screen;
    QPointer<QWidget> m_shownTab;
    QGroupBox *m_propertiesGroup = nullptr;
    QGroupBox *m_receiptsGroup = nullptr;
    QGroupBox *m_historyGroup = nullptr;
    std::unique_ptr<items::PropertyValueEditor> m_valueEditor;
};

} // namespace purchasing
