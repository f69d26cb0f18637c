#pragma once
// "Location Re-Stock": batches moving stock from a bulk place ("From") to a
// pick place ("To"), per line an item and unit, the stock at the source,
// the quantity planned and the quantity actually moved. A batch saved with
// a re-stocking template gets its planned lines from the database; a
// tracked item's line takes its quantity from the stock records picked in
// "Location Re-Stock Item Selection". Writing "Updated" moves the stock in
// the database. A stock batch screen; its line rules are restockrules.h.

#include "documents/stockbatchscreen.h"

#include <QHash>
#include <memory>

class QPushButton;

namespace ui {
struct ButtonEditorItem;
}

namespace inventory {

class TfrmLocationReStock : public documents::TStockBatchScreen {
    Q_OBJECT
public:
    explicit TfrmLocationReStock(QWidget *parent = nullptr);
    ~TfrmLocationReStock() override;

    void UpdateBatchControls() override;
    // "Transfer all items where Actual Transfer Qty <> 0": asks, writes
    // "Updated" and today's date, says "Posting is complete".
    void PostReStock();
    // The item code's button: a stock record of the source place as a new
    // line.
    void SelectStockRecord();
    // "Select" of a tracked line: the picks dialog; the line takes their
    // total.
    void SelectPicks();
    // The item of the current line while the Lines page shows, else blank.
    QString currentLineItem() const;

    QPushButton *btnPost = nullptr;

protected:
    void lineNewRecord(db::DataSet &Line) override;
    void lineFieldChanged(db::DataSet &Line, db::Field &Field) override;
    void lineBeforePost(db::DataSet &Line) override;
    bool validateEntry(db::DataSet &Entry) override;
    void pageChangedTo(QWidget *Page) override;

private:
    void buildLineCells();
    void itemCodeChanged(db::DataSet &Line);
    void templateUseChanged();
    bool batchHasLines() const;
    int batchNumber() const;
    QString headerText(const char *Field) const;
    QString itemDescription(const QString &ItemCode);
    bool lineTracked(int Row) const;
    std::unique_ptr<ui::ButtonEditorItem> m_itemCode;
    std::unique_ptr<ui::ButtonEditorItem> m_select;
    QHash<QString, QString> m_descriptions;
    mutable QHash<QString, bool> m_tracked;
};

// The open routine: the one window, brought to the front when open.
void ShowLocationReStock();

} // namespace inventory
