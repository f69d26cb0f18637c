#pragma once
// Stock selection for issues: the stock records of one item in one unit,
// from which the user types what to issue against each; "OK" writes the
// first into the caller's current line and appends one line per further
// record, each with the record's unit, warehouse, location and tracking
// values. The caller's line set and its fields depend on the mode (the
// screen that asks); INVENTORY itself is never changed here.
//
// Into a caller whose rows are stored (an SQL dataset) the lines of one
// "OK" are written in one unit of work: an error leaves none of them, and
// the caller's rows are read again.

#include "platform/db/decimal.h"
#include "platform/ui/screenform.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace db {
class DataSet;
class MemTable;
class SqlDataSet;
}

namespace documents {

// The modes: which caller asks.
enum InventorySelectionMode {
    AssemblyActualIssues = 0,   // actual issues of an assembly order
    AssemblyIssueBatch = 1,     // lines of an assembly issue batch
    SalesOrderPickedIssues = 2, // picked issues of the sales order screen
    SalesPicking = 3,           // the picking screen's rows, the delivery's picked lines
    InvoiceLineVariants = 4,    // line variants of batch invoicing
    JobActualIssues = 5,        // actual issues of a job order
    JobIssueLines = 6,          // the job issues screen and job issue batches
    JobTaskBillIssues = 7,      // task-bill actual issues of a job order
    InventoryAdjustment = 8     // lines of an inventory adjustment
};

// The fields of a mode's caller line.
struct InventorySelectionFields {
    QString unitField;      // blank: the unit is not copied
    QString warehouseField;
    QString locationField;
    QString quantityField;
    QString itemField;      // the item's field of an appended line
    // Read from the caller's current row when the screen opens, and
    // written on appended lines after the item and the quantity.
    QStringList keptFields;
    // The first-line extra and the appended lines' description: the item's
    // description into LINEDESCRIPTION.
    bool describeFirstLine = false;
    bool describeAppended = false;
    // The caption's number field (ORDERNUMBER, ADJUSTMENTNO); blank: none.
    QString captionField;
};
// The fields of a mode; an unknown mode throws db::UsageError.
const InventorySelectionFields &inventorySelectionFields(int Mode);
// The tracking columns copied from the stock record in every mode.
const QStringList &inventoryTrackingFields();
// The window caption of the mode for the caller-row values (blank for
// mode 4, which sets none).
QString inventorySelectionCaption(int Mode, const QVariantMap &Kept);
// The caller-row values the mode keeps from the current row of DataSet.
QVariantMap readKeptValues(int Mode, db::DataSet &DataSet);

// One chosen stock record and what to issue from it.
struct InventoryIssue {
    qint64 InventoryId = 0; // INVENTORY.SYSUNIQUEID
    db::Decimal Quantity;
};
// Mode 8 counts any quantity other than 0, every other mode one above 0.
bool issueQuantityCounts(int Mode, const db::Decimal &Quantity);

// Writes the issues that count into DataSet as "OK" does: the first into
// the current line, each further one into an appended line, each posted.
// An SQL dataset's lines are written in one unit of work on its update
// transaction (all or none; the dataset is read again after a failure);
// the error goes on to the caller. Returns the lines written.
int WriteInventoryIssues(db::DataSet &DataSet, int Mode, const QString &ItemCode, const QVariantMap &Kept,
                         const QList<InventoryIssue> &Issues);

class TfrmInventorySelection : public QWidget {
    Q_OBJECT
public:
    TfrmInventorySelection(const QString &ItemCode, const QString &Unit, db::DataSet *DataSet, int Mode,
                           const QVariantMap &Kept);
    ~TfrmInventorySelection() override;

    db::SqlDataSet *qryInventory_ = nullptr;
    db::MemTable *tblSelection_ = nullptr;
    QLineEdit *edtItemCode = nullptr;
    QLineEdit *edtItemDescription = nullptr;
    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBEntryView = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;
    ui::TActionList *MasterActions = nullptr;
    ui::TAction *acSave = nullptr;
    ui::TAction *acCancel = nullptr;
    // The one-shot 300 ms focus of the first row's "Issue Qty".
    QTimer *FocusTimer = nullptr;

    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void updateActions();
    QString m_itemCode;
    QString m_unit;
    QPointer<db::DataSet> m_dataSet;
    int m_mode;
    QVariantMap m_kept;
    bool m_shown = false;
};

// Opens the selection without waiting; when one is open it is only brought
// to the front and this call's arguments are ignored.
void SelectInventory(const QString &ItemCode, const QString &Unit, db::DataSet *DataSet, int Mode);
// The open selection screen, or null.
TfrmInventorySelection *inventorySelectionScreen();

} // namespace documents
