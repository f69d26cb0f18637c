#pragma once
// "Item Nutrition": the nutrition panels of food items. The list shows the
// nutrition records (ITEMNUTRITION, one per item), the Detail page edits
// one as a form (captions and five kinds of notes), and the "Info" page
// holds the panel lines of the record's item (ITEMNUTRITIONINFO), numbered
// in tens.
//
// The item code is chosen only while a record is new. On the Info page the
// record actions work on the lines; elsewhere on the record, which is
// deleted from the List page only. "Reports" drops down the report outputs
// of the record's item.

#include "common/recordscreen.h"

namespace items {

class TfrmItemNutrition : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmItemNutrition(QWidget *parent = nullptr);

    void updateActions() override;

    // --- components
    db::SqlDataSet *qryInfo_ = nullptr;
    ui::TGridDBTableView *DBInfoView = nullptr;

protected:
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void linesShown(int Index) override;
    void acDeleteExecute() override;

private:
    static common::RecordScreenSpec nutritionSpec();
};

// Opens the screen on the first nutrition record of the item; an open
// screen is only brought to the front.
void ShowItemNutrition(const QString &ItemCode);

} // namespace items
