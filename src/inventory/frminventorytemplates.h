#pragma once
// "Re-Stocking Template": named lists of the stock levels a place is kept
// at (per item and unit a re-order level, a quantity to re-order up to and
// a transfer multiple), by which the location re-stock plans its lines.
// Modal; the record actions work on the levels while "Levels" shows.

#include "common/recordscreen.h"

namespace inventory {

class TfrmInventoryTemplates : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmInventoryTemplates(QWidget *parent = nullptr);
    ~TfrmInventoryTemplates() override;

    void updateActions() override;
    db::SqlDataSet *qryLevels_ = nullptr;
    ui::TGridDBTableView *DBViewLevels = nullptr;

private:
    static common::RecordScreenSpec templatesSpec();
};

// The open routine (also the menu's ShowInventoryTemplatesForm): shown
// modally and freed when it closes.
void ShowInventoryTemplates();

} // namespace inventory
