#pragma once
// "Allocation Quantities": the quantities (and stock places and tracking
// values) of all allocation rows of one purchasing line, edited together;
// the dialog closes only when they add up to the line's quantity.
//
// The mode says whose rows: 0 a receipt line's, 1 a supplier invoice
// line's, 2 a purchase order line's, 3 a shipment line's. The table and
// its columns come from a fixed list per mode.

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class SqlDataSet;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace purchasing {

struct AllocationQuantitiesMode {
    QString table;
    QString quantityField;
    // Blank where the mode has no stock place.
    QString warehouseField;
    QString locationField;
    // The kind column as a drop-down of the allocation kinds.
    bool kindCombo = false;
};
// Modes 0 to 3; any other throws db::UsageError.
const AllocationQuantitiesMode &AllocationQuantitiesModeOf(int Mode);

class TfrmAllocationQuantities : public QDialog {
    Q_OBJECT
public:
    TfrmAllocationQuantities(const QString &LineCode, const QString &LineDescription, int Mode, double LineQty,
                             qint64 LineSysUniqueId, QWidget *parent = nullptr);

    bool confirmed() const { return m_confirmed; }

    QGroupBox *grpLineInformation = nullptr;
    QLineEdit *edtLineCode = nullptr;
    QLineEdit *edtDescription = nullptr;
    QLineEdit *edtLineQty = nullptr;
    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    db::SqlDataSet *qryLineAllocations_ = nullptr;
    QLabel *lblPostError = nullptr;
    QPushButton *btnCreate = nullptr;

    // The close check: a pending edit posted, then the rows' sum against
    // the line's quantity. False (the message shown) keeps it open.
    bool FormCloseQuery();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int Result) override;
    // Escape while a row is being edited gives that edit up (and with it
    // the posting error's label) instead of closing the dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormShow();
    void btnCreateClick();
    QString m_lineCode;
    int m_mode;
    double m_lineQty;
    qint64 m_lineId;
    bool m_confirmed = false;
    bool m_shown = false;
};

// True when the user closed the dialog with "Ok"; false (nothing opened)
// when it is open already. CodeType is not used.
bool EditAllocationQuantities(const QString &LineCode, const QString &CodeType, const QString &LineDescription,
                              int Mode, double LineQty, qint64 LineSysUniqueId);
// The dialog while it is open (tests answer it).
TfrmAllocationQuantities *frmAllocationQuantities();

} // namespace purchasing
