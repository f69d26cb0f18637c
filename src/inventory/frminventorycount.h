#pragma once
// "Inventory Count": a count's selection criteria, its lines generated
// from the stock records (countlinegeneration.h), the counted quantities
// entered against the quantity recorded when each line was made, and the
// posting that writes "Updated" (the database corrects the stock by each
// counted line's variance). A stock batch screen; its line rules are
// countrules.h.

#include "documents/stockbatchscreen.h"

class QPushButton;

namespace ui {
class TAction;
}

namespace inventory {

class TfrmInventoryCount : public documents::TStockBatchScreen {
    Q_OBJECT
public:
    explicit TfrmInventoryCount(QWidget *parent = nullptr);

    void UpdateBatchControls() override;
    // "Generate Inventory Count Lines": asks first when FromButton, saves
    // the header and makes the lines; nothing when the count has lines.
    void GenerateLines(bool FromButton);
    // "Update Counted Inventory Lines": asks, writes "Updated" and today's
    // date under the batch's lock and says "Posting is complete".
    void acPostCountExecute();
    // "Inventory Availability" of the current line's item (on the Lines
    // page), else without an item.
    void acInventoryAvailabilityExecute();

    ui::TAction *acPostCount = nullptr;
    ui::TAction *acInventoryAvailability = nullptr;
    QPushButton *btnGenerateLines = nullptr;
    QPushButton *btnPost = nullptr;

protected:
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void pageChangedTo(QWidget *Page) override;
    void lineNewRecord(db::DataSet &Line) override;
    void lineFieldChanged(db::DataSet &Line, db::Field &Field) override;
    void lineBeforePost(db::DataSet &Line) override;
    void batchScrolled() override;

private:
    bool countHasLines() const;
    bool linesShownOfThisCount() const;
    bool lineCellEditable(int Row, const QString &Field) const;
    bool m_generateOnLines = false;
};

// The open routine: the one window, brought to the front when open.
void ShowInventoryCount();

} // namespace inventory
