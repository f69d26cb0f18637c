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
class QHBoxLayout;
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

// The declaration of such a screen: the items of ListSql listed (code,
// description, unit, status; obsolete ones when asked), the item's
// read-only fields, and its stock rows, their place editable only with
// PlaceEditable and their quantity and unit never.
common::RecordScreenSpec StockRowsSpec(const QString &FormName, const QString &Caption, const QString &ListSql,
                                       bool PlaceEditable);

// The stock rows of an item corrected in place, under the item's read-only
// fields: the rows of the detail declared first (table INVENTORY, its view
// "DBInventoryView"), none added or deleted; a tracking column shown and
// typed into only where the item tracks it, with its pick list; Save and
// Cancel for the rows, off the list page, while one is edited; and the
// "Inventory Details Inquiry" button dropping down the item's stock
// settings, in a row of buttons under the grid.
class TStockRowsScreen : public common::TRecordScreen {
    Q_OBJECT
public:
    TStockRowsScreen(const common::RecordScreenSpec &spec, QWidget *parent = nullptr);

    db::SqlDataSet *qryInventory_ = nullptr;
    ui::TGridDBTableView *DBInventoryView = nullptr;
    QPushButton *btnInventoryDetails = nullptr;
    QGroupBox *pnlInventoryDetails = nullptr;

    void updateActions() override;

protected:
    db::SqlDataSet *actionDataSet() const override;
    void recordShown() override;
    // The row of buttons under the grid (the screen's own go first).
    QHBoxLayout *stockButtons() const { return m_buttons; }

private:
    void setupTrackingColumns();
    QString m_setUpFor;
    QHBoxLayout *m_buttons = nullptr;
};

class TfrmInventoryUnitChange : public TStockRowsScreen {
    Q_OBJECT
public:
    explicit TfrmInventoryUnitChange(QWidget *parent = nullptr);

    QPushButton *btnChangeUnit = nullptr;

    // "Change Unit of Measure for Selected Record".
    void ChangeUnitOfSelectedRecord();

private:
    // The zero-quantity movement of the stock row being saved, written
    // with it.
    void writeAttributeMovement(db::SqlDataSet &Rows);
};

// The open routine: the one window, brought to the front when open.
void ShowInventoryUnitChange();

} // namespace items
