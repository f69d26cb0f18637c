#pragma once
// The "Lines" page of the sales delivery screen in standard entry: the
// delivery's lines, the picking defaults (override, warehouse, location,
// pick date) with "Auto Pick", and the picks of the current line with
// their defaults, places, tracking cells and the stock selection.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <memory>

class QDateEdit;
class QGroupBox;
class QPushButton;

namespace db {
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

class TDeliveryLinesPage : public QObject {
    Q_OBJECT
public:
    // Lays the picking box out on the screen's lines page and takes over the
    // picks' defaults and checks.
    explicit TDeliveryLinesPage(TfrmSalesDeliveries *Screen);
    ~TDeliveryLinesPage() override;

    // The handlers of the page.
    void btnPrefillClick();
    void DBViewLineAllocationsPICKEDQTYPropertiesButtonClick();
    void qryDetailLines_EndScroll();
    void PickLinesGridExit();
    // The header is to be read again when the detail page next shows.
    bool headerStale() const { return m_headerStale; }
    void headerRead() { m_headerStale = false; }

    db::MemTable *tblHeader_ = nullptr;
    QGroupBox *gbPicking = nullptr;
    QPushButton *btnPrefill = nullptr;
    ui::TDBCheckBox *chbxOverrideLoc = nullptr;
    ui::TButtonEdit *edtIssueWarehouse = nullptr;
    ui::TButtonEdit *edtIssueLocation = nullptr;
    QDateEdit *dtePickDate = nullptr;

private:
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void newPick(db::SqlDataSet &Pick);
    QString lineText(const char *Field) const;
    TfrmSalesDeliveries *m_screen;
    db::SqlDataSet *m_lines;
    db::SqlDataSet *m_picks;
    ui::TGridDBTableView *m_linesView;
    ui::TGridDBTableView *m_picksView;
    std::unique_ptr<ui::ButtonEditorItem> m_qtyEditor;
    bool m_headerStale = false;
};

} // namespace sales
