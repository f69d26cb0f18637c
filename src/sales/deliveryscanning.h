#pragma once
// The scanning station of the delivery's Lines page (entry mode "Scanning"
// or "SingleScan"): every pick of the delivery in the upper grid, a "Code"
// column taking a scanned bar code or a typed code, the code resolved to
// an item unit, a stock record, a descriptor or a catalogue line, the scan
// line filled from it and linked to its delivery line, then the cursor on
// to the quantity or to a fresh scan line.

#include <QModelIndex>
#include <QObject>
#include <memory>

namespace db {
class DataSet;
class SqlDataSet;
}
namespace ui {
class TGridColumn;
class TGridDBTableView;
struct ButtonEditorItem;
struct EditorProperties;
}

namespace sales {

class TfrmSalesDeliveries;
class TDeliveryLinesPage;

class TDeliveryScanning : public QObject {
    Q_OBJECT
public:
    TDeliveryScanning(TfrmSalesDeliveries *Screen, TDeliveryLinesPage *Page);
    ~TDeliveryScanning() override;

    // Every pick of the delivery, by warehouse and location.
    db::SqlDataSet *qryPickedLinesScan_ = nullptr;
    // The page is laid out for scanning now.
    bool active() const { return m_active; }
    // Whether the last resolved code moves on by itself.
    bool autoAdvance() const { return m_autoAdvance; }
    // A scanned code is being processed (the user may be asked meanwhile).
    bool processing() const { return m_processing || m_asking; }

    // Entering the Lines page: the layout of the mode set in the rules; in
    // scanning the codes of the delivery offered and a scan line waiting.
    void pcMasterChange();
    // The picks grid's focus moved from Previous (a column left).
    void DBViewPickLinesFocusedItemChanged(const QModelIndex &Previous);
    // Fills the scan line from a resolved code ("TABLE=key" first line).
    void ApplyScannedCode(const QString &Resolved, const QString &Scanned);
    // The "Code" button (F3): a line of the delivery chosen, its code taken.
    void DBViewPickLinesLINECODEPropertiesButtonClick();

private:
    void applyLayout(bool Scanning);
    void codeLeft();
    void linkScanLine();
    void linkTo(const QVariant &DeliveryLineId);
    QString chooseDeliveryLine(const QString &ReturnField);
    void runAdd();
    void focusColumn(const char *Field);
    void checkSerialNotPicked(const QString &ItemCode, const QString &Serial) const;
    void scan_NewRecord(db::DataSet &Pick);
    void scan_BeforePost(db::DataSet &Pick);
    int deliveryNo() const;
    bool singleScan() const;
    TfrmSalesDeliveries *m_screen;
    TDeliveryLinesPage *m_page;
    ui::TGridDBTableView *m_view;
    std::unique_ptr<ui::ButtonEditorItem> m_codeEditor;
    std::unique_ptr<ui::EditorProperties> m_standardCode;
    QString m_mode;
    bool m_active = false;
    bool m_autoAdvance = false;
    bool m_processing = false;
    bool m_asking = false;
};

} // namespace sales
