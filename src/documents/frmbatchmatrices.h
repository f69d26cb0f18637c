#pragma once
// "Batch Entry - Matrices": the size-and-colour styles of one sales or
// purchase order, each a grid of its dimension values in which every
// quantity typed becomes, or updates, one line of the order. The grid's
// rules live in matrixlines.h; this screen shows them and writes the order
// after every change of a cell, all filled cells in one unit of work.

#include "documents/matrixlines.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace db {
class DataSet;
class SqlDataSet;
} // namespace db

namespace ui {
class TDBMemo;
class TGrid;
class TGridDBTableView;
} // namespace ui

namespace common {
class PropertyValueEditor;
}

namespace documents {

class TfrmBatchMatrices : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBatchMatrices(const MatrixOrder &Order, QWidget *parent = nullptr);
    ~TfrmBatchMatrices() override;

    const MatrixOrder &order() const { return m_order; }
    // The style list of the order kind (dsList) and its properties.
    db::SqlDataSet *list() const { return m_list; }
    db::SqlDataSet *properties() const { return m_properties; }
    const MatrixGrid &grid() const { return m_grid; }

    // --- handlers by their names
    void FormShow();
    void BuildMatrixGrid();
    void ShowMatrixCellInfo(int Row, int Column);
    void UpdateOrderFromMatrix();
    void ShowMatrixStyleImage();
    void dsListStateChange();
    void pcUpperChange();
    void MatrixGridExit();
    // Leaving the style list posts the row being edited.
    void MatrixStyleGridExit();

    // --- components
    db::SqlDataSet *qryMasterSales_ = nullptr;
    db::SqlDataSet *qryMasterPurchases_ = nullptr;
    db::SqlDataSet *qryMatrixSalesProperties_ = nullptr;
    db::SqlDataSet *qryMatrixPOProperties_ = nullptr;
    db::SqlDataSet *qryImages_ = nullptr;
    QTabWidget *pcUpper = nullptr;
    QWidget *tsStyles = nullptr;
    QWidget *tsProperties = nullptr;
    ui::TGrid *cxGridStyles = nullptr;
    ui::TGridDBTableView *MatrixStyleGrid = nullptr;
    ui::TGrid *cxGridProperties = nullptr;
    ui::TGridDBTableView *DBViewMatrixProperties = nullptr;
    QLabel *mnuRecordInfo = nullptr;
    QAction *acAdd = nullptr;
    QAction *acSave = nullptr;
    QAction *acCancel = nullptr;
    QAction *acDelete = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnClose = nullptr;
    QGroupBox *gbLines = nullptr;
    QTabWidget *pcLower = nullptr;
    QWidget *tsMatrix = nullptr;
    QWidget *tsNotes = nullptr;
    QTableWidget *MatrixView = nullptr;
    ui::TDBMemo *memNotes = nullptr;
    QLabel *mnuInfo = nullptr;
    QGroupBox *gbImage = nullptr;
    QLabel *imgStyle = nullptr;
    QPushButton *btnImagePrior = nullptr;
    QPushButton *btnImageNext = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void done(int Result) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    db::DataSet *activeDataSet() const;
    void buildStyleGrid();
    void buildPropertiesGrid();
    void showGrid();
    void showTotals();
    void cellChanged(QTableWidgetItem *Item);
    void styleChanged();
    void openImages();

    MatrixOrder m_order;
    MatrixGrid m_grid;
    db::SqlDataSet *m_list = nullptr;
    db::SqlDataSet *m_properties = nullptr;
    common::PropertyValueEditor *m_valueEditor = nullptr;
    bool m_keepGrid = false;
    bool m_filling = false;
    bool m_shown = false;
};

// Opens the screen modally on the order (kind 1 sales, 2 purchase); while
// it is open another call brings it forward. Always true: the callers read
// the order again afterwards.
bool ShowBatchMatrices(const QString &OrderNumber, const QString &PartyCode, int OrderKind, const QDate &RequiredDate,
                       const QString &CurrencyCode, const db::Decimal &ExchangeRate);
// The screen while it is open (tests answer it).
TfrmBatchMatrices *frmBatchMatrices();
// "ShowBatchMatrices" by name, its arguments in the order above.
void RegisterBatchMatrices();

} // namespace documents
