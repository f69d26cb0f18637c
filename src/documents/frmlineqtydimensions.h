#pragma once
// "Line Qty Dimensions": the pieces and measurements (length, width,
// depth, pack size) that make one order line's quantity. Each row's
// quantity is the database's (RETURN_CALCULATEDDIMQTY), worked out as the
// row is stored; their total goes back to the line when the user takes it
// ("Update Order Line Qty with Calculated Qty (F12)"). The rows are stored
// as they are posted and stay the line's breakdown whether or not the
// total is taken.
//
// The order kind says whose rows: 0 a sales line's (SALESLINEDIMLIST), 1 a
// job line's (JOBLINEDIMLIST), 2 a purchase line's (PURCHASELINEDIMLIST).
// Settings: the item's QTYDIMLENGTH, QTYDIMWIDTH, QTYDIMDEPTH and
// QTYDIMPACKSIZE (which columns show) and QTYDIMCONVFACTOR.

#include "documents/linerowsdialog.h"

class QLineEdit;

namespace db {
class SqlDataSet;
}

namespace documents {

// The rows' table of an order kind; blank for any other kind.
QString LineDimensionsTable(int OrderKind);

class TfrmLineQtyDimensions : public TLineRowsDialog {
    Q_OBJECT
public:
    TfrmLineQtyDimensions(int OrderKind, const QString &ItemCode, double Qty, qint64 LineSysUniqueId,
                          QWidget *parent = nullptr);

    // The sum of the rows' calculated quantities.
    double totalQty() const { return m_total; }

    QLineEdit *edtItemCode = nullptr;
    QLineEdit *edtItemDescription = nullptr;
    QLineEdit *edtCurrentQty = nullptr;
    QLineEdit *edtConversionFactor = nullptr;
    QLineEdit *edtTotalQty = nullptr;
    db::SqlDataSet *qryLineDims_ = nullptr;

protected:
    bool canAddRows() const override { return m_itemExists; }
    void FormShow() override;

private:
    void newRow();
    void beforePost();
    void calculateTotal();
    int m_kind;
    QString m_itemCode;
    double m_qty;
    qint64 m_lineId;
    bool m_itemExists = false;
    double m_total = 0;
};

// Opens the dialog for the line (LineSysUniqueId) of the kind with item
// code ItemCode, showing Qty as the line's quantity. True when the user
// took the total, which is then in Qty; false (Qty untouched) when closed
// without it or when the dialog is open already (brought to the front).
bool EnterLineQtyDimensions(int OrderKind, const QString &ItemCode, double &Qty, qint64 LineSysUniqueId);
// The dialog while it is open (tests answer it).
TfrmLineQtyDimensions *frmLineQtyDimensions();

// The order screens' "Qty Dimensions" on their current line (Lines, of the
// kind): the line posted, then for an "Item Code" line the dialog on its
// LINECODE, ORDERQTY and SYSUNIQUEID; a total taken becomes ORDERQTY
// (through the line's own handlers) and the line is posted again.
enum class LineDimensionsResult { NotItemLine, Closed, Taken };
LineDimensionsResult EnterCurrentLineQtyDimensions(int OrderKind, db::SqlDataSet &Lines);

} // namespace documents
