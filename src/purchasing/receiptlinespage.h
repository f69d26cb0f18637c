#pragma once
// The line-entry pages under the purchase receipts screen's lines: the
// "Receipts" sheet of a receipt for an order (what arrived, at what price,
// the supplier's units, "Prefill Receipt Quantities") or of a receipt
// without order (the whole line: type, code, unit, price, quantity, tax
// code, description), "Allocations" (the split of the received quantity,
// serial numbers from a file) and "Additional Fields"; and the line rules
// that go with them: supplier units, pricing without order, the code's
// fill, the extended price, the supplier box and the alert bar.

#include "purchasing/supplierunits.h"

#include <QObject>
#include <QPointer>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace db {
class DataSet;
class Field;
class SqlDataSet;
}

namespace purchasing {

class AllocationDataSet;
class TAllocationGridController;
class TfrmPurchaseReceipts;
class TTypedLineCode;

class TReceiptLinesPage : public QObject {
    Q_OBJECT
public:
    explicit TReceiptLinesPage(TfrmPurchaseReceipts *Screen);

    // The sheet of the receipt's style; the other hidden.
    void applyStyle(bool ForOrder);
    // A field of the current line changed (typed or written).
    void lineFieldChanged(db::DataSet &Line, db::Field &Field);
    // Another line became current: the supplier box and the alert bar.
    void lineScrolled();
    // The line-entry page turned to.
    void entryPageChanged();
    // "Enter Extended Line Unit Price": the line's amount typed, the unit
    // price it makes of the received quantity stored.
    void btnExtendedPriceClick();
    // A line was begun: on a receipt without order its code takes the keys.
    void lineAdded();
    // While prefilling, lines are not priced.
    void setPrefilling(bool On) { m_prefilling = On; }

    QWidget *tsReceiptsOrder = nullptr;
    QWidget *tsReceiptsNoOrder = nullptr;
    QWidget *tsAllocations = nullptr;
    QWidget *tsAdditionalFields = nullptr;
    QPushButton *btnPrefill = nullptr;
    QLabel *lblLineMessage = nullptr;
    AllocationDataSet *qryLineAllocations_ = nullptr;
    TAllocationGridController *allocationController = nullptr;

private:
    QWidget *buildSheet(const char *Name, bool ForOrder);
    void buildAllocations();
    void priceNoOrderLine(db::DataSet &Line);
    void fillFromCode(db::DataSet &Line);
    void applyUnitEditability();
    void reopenAllocations();
    QString headerText(const char *Field) const;
    QTabWidget *entry() const;
    db::SqlDataSet &lines() const;
    void codeChanged(db::DataSet &Line);
    void codePicked(bool Catalogue);
    TfrmPurchaseReceipts *m_screen;
    TTypedLineCode *m_code = nullptr;
    SupplierUnitGuard m_unitsGuard;
    bool m_filling = false;
    bool m_prefilling = false;
    bool m_forOrder = true;
};

} // namespace purchasing
