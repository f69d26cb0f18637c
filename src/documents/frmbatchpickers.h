#pragma once
// The batch pickers of one shape: items, descriptors or kitsets, and the
// lines of one supplier catalogue. The upper list is the master; the user
// adds its rows to the selection below (button, Enter or double click),
// gives each a quantity and creates the lines in one run. On a sales order
// the items picker works live: every picked item is at once a priced line
// of the order tagged with the screen's batch id; "Create Lines from
// &Selected Contents" keeps the batch and "&Cancel" (or the close box)
// deletes it.

#include "documents/batchlines.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace db {
class DataSet;
class SqlDataSet;
} // namespace db

namespace ui {
class TGrid;
class TGridDBTableView;
} // namespace ui

namespace documents {

class TfrmBatchPicker : public TfrmBatchEntry {
    Q_OBJECT
public:
    TfrmBatchPicker(BatchFlavour Flavour, const BatchTarget &Target, QWidget *parent = nullptr);

    // --- handlers by their names
    void FormShow();
    void FormClose();
    void btnAddClick();
    void btnRemoveClick();
    void cbxFilterClick();
    void GridSearchKeyPress();
    void qryMaster_EndScroll();
    void qryMaster_BeforeOpen();
    // The alert bar: the pop-up message of the focused code.
    void ShowLineCodeAlert();
    // Enter in the selection moves to its next row.
    void DBViewSelectedKeyPress();
    // The first time the selection is entered it moves to its first row.
    void ContentsGridEnter();
    void btnCreateClick() override;
    void acCancelExecute() override;
    // Prices a live sales line before it is stored.
    void PriceBatchSalesLine(db::DataSet &Line);
    // The live sales batch (items screen on a sales order).
    bool liveBatch() const { return m_live; }
    qint64 BatchId = 0;

    // --- components
    QGroupBox *gbMaster = nullptr;
    QLineEdit *GridSearch = nullptr;
    QCheckBox *cbxFilter = nullptr;
    db::SqlDataSet *qryMaster_ = nullptr;
    ui::TGrid *ListGrid = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    QLabel *lblAlert = nullptr;
    QGroupBox *gbSelected = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    // the memory selection over Rows
    QTableWidget *DBViewSelected = nullptr;
    // the live sales batch
    db::SqlDataSet *qryDetailLines_ = nullptr;
    ui::TGrid *SelectedGrid = nullptr;
    ui::TGridDBTableView *DBViewLive = nullptr;

protected:
    void showEvent(QShowEvent *Event) override;
    void done(int Result) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    // What each screen says of its master list.
    virtual QString masterSql() const = 0;
    virtual void addMasterColumns() = 0;
    virtual QString storeName() const = 0;
    // The focused master row as a selection row.
    virtual BatchSourceRow rowFromMaster() = 0;
    // The module of the master's additional fields; empty: none shown.
    virtual QString additionalFieldsModule() const { return QString(); }
    // The master's additional fields as columns that take no focus,
    // unless the user keeps a list configuration of the view.
    void AddAdditionalFieldGridColumns();
    // The alert bar's code type; empty: no alert bar.
    virtual QString alertCodeType() const { return QString(); }
    QString masterText(const char *Field) const;

private:
    void showSelection();
    void addLiveLine(const BatchSourceRow &Row);
    bool m_live = false;
    bool m_shown = false;
    bool m_created = false;
    bool m_additionalColumns = false;
    bool m_selectionEntered = false;
};

class TfrmBatchItems : public TfrmBatchPicker {
    Q_OBJECT
public:
    explicit TfrmBatchItems(const BatchTarget &Target, QWidget *parent = nullptr);

protected:
    QString masterSql() const override;
    void addMasterColumns() override;
    QString storeName() const override { return QStringLiteral("BatchItems"); }
    BatchSourceRow rowFromMaster() override;
    QString alertCodeType() const override { return QStringLiteral("Item Code"); }
    QString additionalFieldsModule() const override { return QStringLiteral("Items"); }
};

class TfrmBatchDescriptors : public TfrmBatchPicker {
    Q_OBJECT
public:
    explicit TfrmBatchDescriptors(const BatchTarget &Target, QWidget *parent = nullptr);

protected:
    QString masterSql() const override;
    void addMasterColumns() override;
    QString storeName() const override { return QStringLiteral("BatchDescriptors"); }
    BatchSourceRow rowFromMaster() override;
    QString alertCodeType() const override { return QStringLiteral("Descriptor Code"); }
    QString additionalFieldsModule() const override { return QStringLiteral("Descriptors"); }
};

class TfrmBatchCatalogue : public TfrmBatchPicker {
    Q_OBJECT
public:
    TfrmBatchCatalogue(const BatchTarget &Target, int CatalogueKind, QWidget *parent = nullptr);
    int CatalogueKind = 1;

protected:
    QString masterSql() const override;
    void addMasterColumns() override;
    QString storeName() const override { return QStringLiteral("BatchCatalogue"); }
    BatchSourceRow rowFromMaster() override;
};

// The module word of the alert bar by target kind; empty: no alert.
QString BatchAlertModule(int Kind);

} // namespace documents
