#pragma once
// The tools around the line on the purchase order screen's Lines page:
//
// - the information bar of the current line: its stock ("Stock ( on hand /
//   Avail available unit )", of the order's site for a user who works with
//   inventory per site), its alternate items, its quantity-break buy prices
//   from the order's supplier and its alert for the word "PURCHASE"; each
//   button posts the line before it opens what it shows;
// - batch line entry ("Lists", "Items", "Descriptors", "Catalogue Items",
//   "Matrices"), disabled while the header allocates by default to a job
//   or assembly order, the order then read again on its last line; a double
//   click on a line made from a matrix opens "Matrices";
// - items dragged from the drag-and-drop list, a new line without a code
//   given up first;
// - speed entry: Enter in one of the line's thirteen fields of a new line
//   goes to the next field of the speed-entry order and, after the last,
//   adds the next line; "Set Speed Entry Order" keeps the order for the
//   screen and in every PURCHASERULES row;
// - the touch pad of the user's layout for "Purchasing" beside the lines
//   grid, its controls inserting and updating lines.
//
// Settings: the user's INVENTORYFORSITE, PURCHASERULES.SPEEDENTRY,
// SPEEDENTRYORDERPR and TOUCHPADFILENAME, the user's TOUCHPADS row.

#include <QObject>
#include <QPointer>

class QLabel;
class QPushButton;
class QWidget;

namespace ui {
class TTouchPad;
struct TouchPadControl;
}

namespace purchasing {

class TfrmPurchaseOrders;

// The captions of the batch line-entry buttons, in their order.
extern const char *const kBatchEntryCaptions[5];

class TPurchaseLineTools : public QObject {
    Q_OBJECT
public:
    explicit TPurchaseLineTools(TfrmPurchaseOrders *Screen);
    ~TPurchaseLineTools() override;

    // The information bar for the current line.
    void RefreshLineInformation();
    void btnStockClick();
    void btnAlternateItemClick();
    void btnQtyBreakPricingClick();
    // 0 lists, 1 items, 2 descriptors, 3 catalogue items, 4 matrices.
    void BatchEntry(int Which);
    void DBViewLinesDblClick();
    void DBViewLinesDragDrop(QObject *Source);
    // The speed-entry order in use: the screen's, else the line fields'
    // own tab order.
    QString speedEntryOrder() const;
    void SetSpeedEntryOrder();
    // Reads the user's layout into the pad (the screen being shown).
    void LoadTouchPad();
    void TouchPadClick(const ui::TouchPadControl &Control);

    QPushButton *btnStock = nullptr;
    QPushButton *btnAlternateItem = nullptr;
    QPushButton *btnQtyBreakPricing = nullptr;
    QWidget *pnlAlert = nullptr;
    QPushButton *btnAlert = nullptr;
    ui::TTouchPad *TouchPad = nullptr;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void buildInformationBar();
    void buildBatchButtons();
    void buildSpeedEntryHints();
    void buildTouchPad();
    // Posts the line being edited; false when it stays unposted.
    bool postLine();
    // The Add of the Lines page, on the "Purchase Line" tab.
    bool addLine();
    QWidget *linePanel() const;
    QPointer<TfrmPurchaseOrders> m_screen;
};

} // namespace purchasing
