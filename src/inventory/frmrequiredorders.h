#pragma once
// "Create Required Orders": the supply requirements of one kind (purchases,
// assembly or transfers) that a buyer reviews, edits, selects and splits
// before generating the orders. Every edit reaches the database at its
// post, in a transaction of its own; closing writes back only what differs
// from what this workstation last wrote, so a colleague's later choice
// stands. The rules are requiredorderrules.h.

#include "inventory/requiredorderrules.h"
#include "platform/ui/screenform.h"

#include <QDate>
#include <QSet>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db {
class DataSet;
class MemTable;
}

namespace ui {
class TActionList;
class TButtonEdit;
class TGrid;
class TGridDBTableView;
}

namespace inventory {

class TfrmRequiredOrders : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmRequiredOrders(QWidget *parent = nullptr);
    ~TfrmRequiredOrders() override;

    // Opened from an order: the filter of that order's requirements.
    void filterForOrder(const QString &OrderNumber, const QString &OrderType, const QString &ReqFor,
                        const QDate &LatestRequiredDate);
    // The filter record taken from the selection dialog's table.
    void takeFilter(db::MemTable &Filter);
    // Mode, columns and the list read for the filter record.
    void ShowList();
    void LoadRequirementList();
    // "Select All Required" (1) / "De-Select All Required" (0).
    void SelectAll(int Tag);
    void DeleteRequirement();
    void SplitRequirements();
    QString reqFor() const;

    Q_INVOKABLE void SaveBackChanges(int Silent);
    Q_INVOKABLE void acGenerateOrdersforSelectedRequirements();
    // Related → Inventory Availability: the current row's item.
    void acInventoryAvailabilityExecute();

    db::MemTable *tblRequiredOrders_ = nullptr; // the filter record
    db::MemTable *tblRequirements_ = nullptr;   // the working list
    db::MemTable *tblModified_ = nullptr;       // the changed rows
    QSet<qint64> m_modifiedKeys;                // the keys tblModified_ holds
    QStringList EditedKeys;
    QList<int> ProcessedRows;
    QCheckBox *chbxOrderFilter = nullptr;
    QLabel *lblMode = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    QPushButton *btnGenerate = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnDelete = nullptr;
    QPushButton *btnSplit = nullptr;
    QPushButton *btnClose = nullptr;
    // "Related" (the links menu "pmnuLinks") and the Reports drop-down.
    QToolButton *btnRelated = nullptr;
    QToolButton *btnReports = nullptr;
    QMenu *pumnuRequiredOrdersReports = nullptr;
    // The screen's own commands of the Related menu.
    ui::TActionList *ScreenActions = nullptr;
    QTabWidget *pcRequirements = nullptr;
    QWidget *tsList = nullptr;
    QWidget *tsPurchaseDetail = nullptr;
    QWidget *tsAssemblyDetail = nullptr;
    QGroupBox *gbSettings = nullptr;
    QComboBox *cbxGrouping = nullptr;
    QLabel *lblExplosion = nullptr;
    QComboBox *cbxExplosion = nullptr;
    QLabel *lblPurchaseTask = nullptr;
    QLabel *lblAssemblyTask = nullptr;
    QWidget *edtPurchaseTask = nullptr;
    QWidget *edtAssemblyTask = nullptr;
    ui::TGrid *gridRequirements = nullptr;
    ui::TGridDBTableView *DBViewRequirements = nullptr;
    // The detail page's supplier, its list following the row's code.
    ui::TButtonEdit *edtPSupplier_ = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildGrid();
    void buildSettings();
    void buildRelatedAndReports(QHBoxLayout *Buttons);
    QWidget *buildDetailPage(bool Assembly, QLabel *&TaskLabel, QWidget *&TaskEdit);
    void showDetailPage();
    void rowMoved();
    void followSupplierRestriction(db::DataSet &Rows);
    void defineListFields(db::MemTable &Table);
    void lineSelectedChanged(db::DataSet &Rows);
    void beforePost(db::DataSet &Rows);
    void afterPost(db::DataSet &Rows);
    void updateButtons();
    // The rows of the list the grid shows (its filter applied) that are
    // ticked, in list order.
    QList<int> tickedShownRows() const;
    RequirementChoice choiceOf(db::DataSet &Rows);
    QList<RequirementChoice> editedChoices();
    TRequirementWriteBack m_writeBack;
    QString m_orderNumber, m_orderType;
    bool m_fromOrder = false;
    bool m_loading = false;
    bool m_changed = false;
    bool m_posting = false;
    // While every shown row is ticked or cleared: the rows' writes go into
    // this one transaction, and the requirements they wrote.
    db::Transaction *m_bulkWrite = nullptr;
    QList<qint64> m_bulkWritten;
    bool m_refusing = false;
    bool m_closing = false;
};

// The open routines: one screen, brought to the front when open; nothing
// while the selection dialog is open.
void ShowRequiredOrders(const QString &OrderNumber, const QString &OrderType, const QString &ReqFor,
                        const QDate &LatestRequiredDate);
void ShowRequiredOrdersFromSelection(db::MemTable &Filter);
// The open screen, or null.
TfrmRequiredOrders *RequiredOrdersScreen();

} // namespace inventory
