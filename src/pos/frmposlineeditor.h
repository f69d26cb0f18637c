#pragma once
// The line editor of the point-of-sale screen ("Edit Line Detail (F9)"):
// every detail of the focused line of the lines dataset, its tracking row,
// costs, delivery mode, notes and additional fields. It edits the current
// row of the lines dataset it is bound to; the sale screen decides when it
// shows and saves the line.

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QTabWidget;

namespace db {
class DataSet;
}

namespace pos {

struct PosPricingState;

class TPosLineEditor : public QWidget {
    Q_OBJECT
public:
    explicit TPosLineEditor(QWidget *parent = nullptr);
    ~TPosLineEditor() override;

    // The lines dataset whose current row is edited, the header it belongs
    // to (sale style, delivery mode, customer for the price edits) and the
    // screen's pricing state. Either dataset may be rebound.
    void bind(db::DataSet *Lines, db::DataSet *Header, PosPricingState *State);

    // The operator's rights and the till's settings.
    void setCanChangePrice(bool Allowed);       // "Unit Price", "Discount %", "Discount Amt"
    void setDisplayCosts(bool Shown);           // the cost panel
    void setAllowWarehouseOverride(bool Shown); // "Override Warehouse Code"
    void setBackOrdersActive(bool Active);      // "B/O Qty"
    void setPricesIncludeTax(bool IncludeTax);  // the unit price box shows the price with tax
    // The header's SALESMODE ("Retail", "Layby" …), DELIVERYMODE and
    // ORDERSTYLE as the screen has them; the quantity caption is the style +
    // " Qty", the delivery boxes follow the mode.
    void setSalesMode(const QString &SalesMode);
    void setDeliveryMode(const QString &DeliveryMode);
    void setSaleStyle(const QString &SaleStyle);

    // Called when the editor is opened on a line and whenever the line's
    // code changes: the tracking row by the item's tracking kinds, the
    // delivery boxes, the unit box's state.
    void prepareForLine();
    void SetupTrackingFields();
    void refreshUnitState();
    void applyLineDeliveryMode();

    // The box that takes the focus when the editor opens.
    QWidget *quantityBox() const;
    // Named boxes, for the screen and its tests: by the caption of their
    // label ("Unit Price", "Batch No" …); nullptr when none.
    QWidget *box(const QString &Caption) const;
    QLabel *label(const QString &Caption) const;
    // The tracking boxes shown now, left to right.
    QList<QWidget *> shownTrackingBoxes() const;
    QWidget *trackingRow() const;
    QWidget *costPanel() const;
    QTabWidget *tabs() const;

    // F3 in a box with a lookup opens it; true when one was opened.
    bool lookupFocusedBox();

signals:
    // A box whose value the screen's rules follow was changed by the user.
    void lineChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace pos
