#pragma once
// The "Lines" page of the sales delivery screen in standard entry: the
// delivery's lines, the picking defaults (override, warehouse, location,
// pick date) with "Auto Pick", and the picks of the current line with
// their defaults, places, tracking cells and the stock selection.

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>

class QDateEdit;
class QGroupBox;
class QPushButton;
class QWidget;

namespace db {
class DataSet;
class MemTable;
class SqlDataSet;
}
namespace ui {
class TButtonEdit;
class TDBCheckBox;
class TGridDBTableView;
struct ButtonEditorItem;
}

namespace sales {

class TfrmSalesDeliveries;
class TDeliveryScanning;

// The delivery lines are entered by scanning (SALESRULES.DELIVERYLINEENTRYMODE
// "Scanning" or "SingleScan").
bool IsScanningEntry();

class TDeliveryLinesPage : public QObject {
    Q_OBJECT
public:
    // Lays the picking box out on the screen's lines page and takes over the
    // picks' defaults and checks.
    explicit TDeliveryLinesPage(TfrmSalesDeliveries *Screen);
    ~TDeliveryLinesPage() override;

    // The handlers of the page.
    void btnPrefillClick();
    // "Import Serial Numbers": a file of serials, each picked once at its
    // place; the whole file checked before anything is written.
    void btnImportClick();
    bool ImportSerialNumberFile(const QString &FileName);
    void DBViewLineAllocationsPICKEDQTYPropertiesButtonClick();
    void qryDetailLines_EndScroll();
    void PickLinesGridExit();
    // Entering the lines page.
    void pcMasterChange();
    void qryPickedLines_NewRecord(db::DataSet &Pick);
    void qryPickedLines_BeforePost(db::DataSet &Pick);
    void qryPickedLines_AfterPost();
    void qryPickedLines_AfterDelete(db::DataSet &Picks);
    void tblHeader_NewRecord(db::DataSet &Header);
    void tblHeader_BeforePost(db::DataSet &Header);
    // Whether a cell may be opened: a pick's tracking cell only for an
    // item tracked so; a delivery line's only for an untracked item with
    // exactly one pick.
    bool DBViewPickLinesEditing(int Row, const QString &FieldName) const;
    bool DBViewLinesEditing(int Row) const;
    // The header is to be read again when the detail page next shows.
    bool headerStale() const { return m_headerStale; }
    void headerRead() { m_headerStale = false; }

    db::MemTable *tblHeader_ = nullptr;
    QGroupBox *gbPicking = nullptr;
    QPushButton *btnPrefill = nullptr;
    QWidget *pnlImport = nullptr;
    QPushButton *btnImport = nullptr;
    ui::TDBCheckBox *chbxOverrideLoc = nullptr;
    ui::TButtonEdit *edtIssueWarehouse = nullptr;
    ui::TButtonEdit *edtIssueLocation = nullptr;
    QDateEdit *dtePickDate = nullptr;
    // The scanning station the page becomes in scanning entry.
    TDeliveryScanning *scanning_ = nullptr;

private:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    QString lineText(const char *Field) const;
    TfrmSalesDeliveries *m_screen;
    db::SqlDataSet *m_lines;
    db::SqlDataSet *m_picks;
    ui::TGridDBTableView *m_linesView;
    ui::TGridDBTableView *m_picksView;
    std::unique_ptr<ui::ButtonEditorItem> m_qtyEditor;
    bool m_headerStale = false;
    // The picks being added come with their places (the serial import).
    bool m_placesGiven = false;
    int trackedKinds(const QString &ItemCode) const;
    mutable QHash<QString, int> m_trackedKinds;
};

} // namespace sales
