#pragma once
// The "Purchase Line" and "Supplier Code" tabs of the purchase order
// screen's line page control, and the handlers of its lines dataset by
// their names: a new line's focus, the code type and code (the supersession,
// the codes that are not there, the fill from the master or the supplier's
// catalogue), the price calculation and what starts it, the quantity and
// pack quantity, the code buttons and the supplier code pick.
//
// Settings: PURCHASERULES.NOAUTOCODECREATION (through the code's check),
// the speed entry of the screen; the user's rights to the item and
// descriptor screens (the open-master button).

#include "platform/db/decimal.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
struct ButtonEditorItem;
}

namespace purchasing {

class TfrmPurchaseOrders;

// The guards of the line's own writes (the screen state of the line).
inline const QString kLineCodeChangeGuard = QStringLiteral("code change running");
inline const QString kLinePriceGuard = QStringLiteral("price calculation running");
inline const QString kLineCodeSuppressed = QStringLiteral("code change suppressed");
inline const QString kLineQtyGuard = QStringLiteral("quantity change running");
inline const QString kLinePackGuard = QStringLiteral("pack change running");

class TPurchaseOrderLines : public QObject {
    Q_OBJECT
public:
    explicit TPurchaseOrderLines(TfrmPurchaseOrders *Screen);
    ~TPurchaseOrderLines() override;

    // --- handlers by their names
    void qryDetailLines_NewRecord(db::DataSet &Lines);
    void cbxCodeTypePropertiesChange();
    void qryDetailLines_CODETYPEChange();
    void qryDetailLines_LINECODEChange();
    void qryDetailLines_ORDERQTYChange();
    void qryDetailLines_PACKSIZEQTYChange();
    void qryDetailLines_ORDERUNITPRICEChange();
    void chbxPriceOverridePropertiesChange();
    void edtCodePropertiesButtonClick(int Button);
    void edtCodeEnter();
    void btnQtyDimensionsClick();
    void btnSupplierCodeClick(bool UnitOnly);
    void qryDetailLines_AfterPost();
    void qryDetailLines_AfterDelete();
    void ItemTimerTimer();
    void DescriptorTimerTimer();
    void acBarcode();
    // The tab's controls for the line shown.
    void RefreshLineControls();
    // The price calculation of the line being edited.
    void CalculatePrice();
    // The code-change steps for the line being edited, as when its code is
    // typed (the copy of an order runs them too).
    void RunCodeChange();

    // The state of the line entry.
    bool ItemCodeMissing = false;
    bool DescriptorCodeMissing = false;
    QTimer ItemTimer;
    QTimer DescriptorTimer;

    // --- components
    QWidget *tsPurchaseLine = nullptr;
    QWidget *tsSupplierCode = nullptr;
    ui::TButtonEdit *edtCode = nullptr;
    QPushButton *btnQtyDimensions = nullptr;
    QLabel *lblPackQty = nullptr;

private:
    db::SqlDataSet &lines() const;
    db::DataSet &header() const;
    bool guarded(const QString &Name) const;
    void fieldChanged(const QString &Field);
    void buildLinePage();
    void buildSupplierCodePage();
    void applyCodeEditor();
    void applyPackField();
    void fillFromMaster();
    void writeCode(const QString &Code);
    // The supplier's catalogue line of the code (blank: the user's pick)
    // written into the line; false when none was taken.
    bool pickCatalogueLine(const QString &Code);
    void afterCodeChosen();
    void missingCodeTimer(bool Item);
    void focusCode();
    // The default allocation of the line just stored, linked to its target.
    void linkDefaultAllocation();
    QPointer<TfrmPurchaseOrders> m_screen;
    std::unique_ptr<ui::ButtonEditorItem> m_codeItem;
    std::unique_ptr<ui::ButtonEditorItem> m_catalogueItem;
    bool m_newLine = false;
    QPointer<QWidget> m_shownTab;
};

} // namespace purchasing
