#pragma once
// "Inventory Unit Change": the stock rows of an item that is not
// serial-tracked, corrected in place. A row's tracking values are changed
// with a zero-quantity movement that records it; a row's unit is changed
// by a pair of movements (out in the old unit, in in the new) with the
// costs turned into the new unit. The movements go through the stock path
// like any other.

#include "common/recordscreen.h"

#include <QString>

class QGroupBox;
class QPushButton;

namespace items {

// The line the user is told under the reason a movement was not written.
inline constexpr char kMovementNotWritten[] = "Inventory Transaction Record was not written";

// The unit change of stock row StockRowId: FromQty of its unit out, ToQty
// of ToUnit in, both "TRANSFERRED"/"MOVE"/"Inventory Unit Change" today,
// the incoming costs each cost ÷ factor of the old unit × factor of the new
// one, in one transaction of its own. A unit without a factor (none, or 0)
// refuses it ("No conversion factor for unit " and the unit) and nothing
// is written; any error goes on with nothing written.
void WriteInventoryUnitChange(qint64 StockRowId, double FromQty, const QString &ToUnit, double ToQty);

// "Inventory Details Inquiry": the item's stock settings (of Entry), read
// only, in a panel at the foot of Frame that the checkable Button drops
// down and closes.
QGroupBox *AddInventoryDetailsPanel(QWidget *Frame, QPushButton *Button, db::DataSet *Entry);

class TfrmInventoryUnitChange : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmInventoryUnitChange(QWidget *parent = nullptr);

    db::SqlDataSet *qryInventory_ = nullptr;
    ui::TGridDBTableView *DBInventoryView = nullptr;
    QPushButton *btnChangeUnit = nullptr;
    QPushButton *btnInventoryDetails = nullptr;
    QGroupBox *pnlInventoryDetails = nullptr;

    // "Change Unit of Measure for Selected Record".
    void ChangeUnitOfSelectedRecord();
    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void recordShown() override;

private:
    void setupTrackingColumns();
    // The zero-quantity movement of the stock row being saved, written
    // with it.
    void writeAttributeMovement(db::SqlDataSet &Rows);
    QString m_setUpFor;
};

// The open routine: the one window, brought to the front when open.
void ShowInventoryUnitChange();

} // namespace items
