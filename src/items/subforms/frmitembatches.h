#pragma once
// "Item Batches": the batches of the items tracked by batch, with their
// status, supply and dates, and per batch its properties, market codes and
// the log of its status changes (read only, newest first). The actions
// follow the sub-page shown; on the log they do nothing. A batch that the
// item's stock carries keeps its number and is not deleted, whichever
// sub-page Delete is pressed on. One window: opening it again moves it to
// the item.

#include "items/subforms/frmitemsubform.h"

class QMenu;
class QTabWidget;

namespace items {

class PropertyValueEditor;

class TfrmItemBatches : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemBatches();

    QTabWidget *pcBatches = nullptr;
    QWidget *tsBatchList = nullptr;
    QWidget *tsBatchProperties = nullptr;
    QWidget *tsBatchMarketCodes = nullptr;
    QWidget *tsBatchStatusLog = nullptr;
    db::SqlDataSet *qryProperties_ = nullptr;
    db::SqlDataSet *qryMarketCodes_ = nullptr;
    db::SqlDataSet *qryStatusLog_ = nullptr;
    ui::TGridDBTableView *PropertiesView = nullptr;
    ui::TGridDBTableView *MarketCodesView = nullptr;
    ui::TGridDBTableView *StatusLogView = nullptr;
    QPushButton *btnRelated = nullptr;
    QPushButton *btnReports = nullptr;
    QMenu *pumnuItemBatchReports = nullptr;

    db::SqlDataSet *actionDataSet() const override;

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;

private:
    db::SqlDataSet *batchDetail(const char *name, const QString &table, const QString &order, bool editable);
    ui::TGridDBTableView *detailGrid(QWidget *page, const char *name, db::SqlDataSet *dataSet);
    bool onStatusLog() const;
    void subPageChanged();

    PropertyValueEditor *m_valueEditor = nullptr;
    // The rows the actions followed before the log was shown.
    db::SqlDataSet *m_followed = nullptr;
};

// Modeless; opened again while open, it moves to the item.
void ShowItemBatches(const QString &ItemCode);

} // namespace items
