#pragma once
// "Assembly Receipts": batches of what assembly orders made (the order's
// item, co-products and by-products with scrap, cost, place and tracking
// values), typed, prefilled with the remaining quantities of an order's
// main product and co-products, multiplied into one line per serial number
// read from a file, and posted line by line into the orders' receipts.

#include "production/assemblybatchscreen.h"

#include <QPointer>
#include <memory>

namespace ui {
struct ButtonEditorItem;
}

namespace production {

class TfrmAssemblyReceipts : public TAssemblyBatchScreen {
    Q_OBJECT
public:
    explicit TfrmAssemblyReceipts(QWidget *parent = nullptr);
    ~TfrmAssemblyReceipts() override;

    void UpdateReceiptBatchControls();
    void UpdateBatchControls() override { UpdateReceiptBatchControls(); }
    // The current line's unit cost from the order's work in progress, the
    // item's standard or the planned cost (assemblyoutputs.h).
    void CalculateReceiptUnitCost();
    // The Qty cell's button: the serial numbers of a file chosen by the
    // user, one line each.
    void ImportSerialNumbers();
    // The same for a given file (what the button does after the dialog).
    void ImportSerialNumbersFrom(const QString &FileName);
    // The labels of the batch's receipts.
    void acInventoryLabelsExecute();
    bool lineCellEditable(int Row, const QString &Field) const;
    // An order number or item has been entered on some line since the
    // program started: batch numbers may be typed.
    static bool batchNumbersEditable();

protected:
    void lineNewRecord(db::DataSet &Line) override;
    void lineFieldChanged(db::DataSet &Line, db::Field &Field) override;
    void lineBeforePost(db::DataSet &Line) override;
    QString postingRefusal(QVariant &LineId) override;
    int postLines() override;
    bool prefill() override;

private:
    void orderNumberEntered(db::DataSet &Line);
    void itemCodeEntered(db::DataSet &Line);
    std::unique_ptr<ui::ButtonEditorItem> m_qtyEditor;
    bool m_suppressCost = false;
};

void ShowAssemblyReceipts();

} // namespace production
