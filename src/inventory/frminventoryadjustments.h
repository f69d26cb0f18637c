#pragma once
// "Inventory Adjustments": batches of signed corrections to stock records,
// each line with a cost and an adjustment type, posted by writing
// "Updated" into the header (the database moves the stock). A stock batch
// screen; its line rules are adjustmentrules.h.

#include "documents/stockbatchscreen.h"

#include <QPointer>
#include <memory>

class QPushButton;

namespace ui {
class TAction;
struct ButtonEditorItem;
class TButtonEdit;
}

namespace inventory {

class TfrmInventoryAdjustments : public documents::TStockBatchScreen {
    Q_OBJECT
public:
    explicit TfrmInventoryAdjustments(QWidget *parent = nullptr);
    ~TfrmInventoryAdjustments() override;

    void UpdateBatchControls() override;
    // "Post All Adjustments": asks, writes "Updated" under the batch's lock
    // and says "Posting is complete".
    void acPostAllAdjustmentsExecute();
    // The stock selection of the current line's item (the quantity
    // cell's button).
    void SelectStockForLine();
    // Lines from the item drag list, one per item with quantity 1.
    void DropItems(QObject *Source);

    ui::TAction *acPostAllAdjustments = nullptr;
    QPushButton *btnPost = nullptr;

protected:
    void lineNewRecord(db::DataSet &Line) override;
    void lineFieldChanged(db::DataSet &Line, db::Field &Field) override;
    void lineBeforePost(db::DataSet &Line) override;
    void batchScrolled() override;

private:
    void itemCodeChanged(db::DataSet &Line);
    void RecalculateAdjustmentCost(db::DataSet &Line);
    void companyStyleChanged();
    bool lineCellEditable(int Row, const QString &Field) const;
    std::unique_ptr<ui::ButtonEditorItem> m_qtyEditor;
};

// The open routine: the one window, brought to the front when open.
void ShowInventoryAdjustments();

} // namespace inventory
