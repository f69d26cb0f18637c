#pragma once
// "Add-On Sales Popup": the products usually sold with a line's item (its
// ITEMADDONS), offered all ticked with their quantity, price and discount;
// "Create Order Lines" adds one line to the same sales or job order for
// every ticked add-on, linked to the line they were offered for. The lines
// are written together or not at all: after an error the dialog stays
// open with what was typed.

#include "documents/orderlinetools.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db {
class DataSet;
class MemTable;
class SqlDataSet;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace documents {

class TfrmAddonSalesPopup : public QDialog {
    Q_OBJECT
public:
    TfrmAddonSalesPopup(const QString &ItemCode, const TOrderLine &Line, const AddOnOrder &Order,
                        QWidget *parent = nullptr);

    // True once "Create Order Lines" was pressed.
    bool result() const { return m_result; }

    // The selection, one row per add-on of the item.
    void FillAddOnSelection();
    void btnCreateClick();

    // the originating line
    QLineEdit *edtLineNo = nullptr;
    QLineEdit *edtLineType = nullptr;
    QLineEdit *edtCode = nullptr;
    QLineEdit *edtUnit = nullptr;
    QLineEdit *edtOrderQty = nullptr;
    QLineEdit *edtUnitPrice = nullptr;
    QLineEdit *edtDescription = nullptr;
    db::MemTable *tblSelection_ = nullptr;
    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    // the selected row
    QLineEdit *edtSelDescription = nullptr;
    QLineEdit *edtSelExplanation = nullptr;
    QPlainTextEdit *memSelNotes = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int Result) override;

private:
    void showSelectedRow();
    QString m_itemCode;
    TOrderLine m_line;
    AddOnOrder m_order;
    bool m_result = false;
    bool m_shown = false;
};

// Opens the dialog for the line's item; true once "Create Order Lines" was
// pressed (the calling screen reads its lines again), false when cancelled
// or while the dialog is open already (brought to the front). OrderKind 0
// is a job order (the line's TaskName its task), 1 a sales order.
bool ShowAddOnSalesPopup(const QString &ItemCode, const TOrderLine &Line, int OrderKind, const QDateTime &OrderDate,
                         qint64 LineSysUniqueID, const QString &CurrencyCode, const db::Decimal &ExchangeRate,
                         const QString &TaxGroup);
// The order screens' "Add-On Sale Items" on their current line (Lines, of
// the header Header; OrderKind as above): the line posted, then the dialog
// for its LINECODE with the header's ORDERNUMBER, CUSTOMER, ORDERDATE and
// TAXGROUP, a sales order's CURRENCYCODE and EXCHANGERATE, a job line's
// TASKNAME. True when the screen is to read its lines again; false when
// the line stays in edit or nothing was added.
bool ShowAddOnSalesForCurrentLine(int OrderKind, db::DataSet &Header, db::SqlDataSet &Lines);
// The dialog while it is open (tests answer it).
TfrmAddonSalesPopup *frmAddonSalesPopup();

} // namespace documents
