#pragma once
// The Lines page of the sales order screen: the lines grid's columns, the
// "Sales Line" sub-page of the line page control, and the handlers of the
// lines dataset by their names: new-line defaults, the line type and code,
// the defaults a code brings, quantities and packs, the stock warning,
// prices and their change triggers, posting, the line-add timer and the
// loops that reprice every line.
//
// Settings: SALESRULES.DEFAULTORDERLINETYPE (a new line's type),
// SHOWSTOCKWARNINGMESSAGE (the stock warning), SHOWADDONSALEMESSAGE; the
// user's CANNOTCHANGEORDERPRICES, ALLOWCHANGINGCUSTOMERPRICE and
// DISPLAYSALESCOSTS.

#include "platform/db/decimal.h"
#include "platform/ui/screenform.h"
#include "sales/linepricing.h"
#include "sales/salesorderlines.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace db {
class DataSet;
class Field;
class SqlDataSet;
}

namespace ui {
class TButtonEdit;
struct ButtonEditorItem;
}

namespace sales {

class TfrmSalesOrders;

// The columns of the lines grid.
QList<ui::ColumnDecl> SalesLineColumns();

class TSalesOrderLines : public QObject {
    Q_OBJECT
public:
    explicit TSalesOrderLines(TfrmSalesOrders *Screen);
    ~TSalesOrderLines() override;

    // --- handlers by their names
    void qryDetailLines_NewRecord(db::DataSet &Lines);
    void cbxLineTypePropertiesChange();
    void cbxLineTypeEnter() {}
    void edtCodePropertiesButtonClick(int Button);
    bool edtCodePropertiesValidate(QString &Value, QString &Message);
    void edtCodeEnter();
    void qryDetailLines_LINECODEChange();
    void qryDetailLines_ORDERQTYChange();
    void qryDetailLines_PACKSIZEQTYChange();
    void qryDetailLines_RENTALITEMCODEChange();
    void qryDetailLines_BeforePost(db::DataSet &Lines);
    void qryDetailLines_AfterPost();
    void qryDetailLines_AfterDelete();
    void qryDetailLines_EndScroll();
    void acBarcode();
    void LineAddTimerTimer();
    void RefreshLineControls();
    void CancelBlankLine();

    // --- pricing
    void CalculateLinePrice(bool CodeChanged);
    // The price fields' change handlers, one per field; each
    // hands its field to the one pricing step.
    void qryDetailLines_ORDERUNITPRICEChange();
    void qryDetailLines_ORDERUNITINCLPRICEChange();
    void qryDetailLines_DISCOUNTPERCENTChange();
    void qryDetailLines_LINEUNITChange();
    void qryDetailLines_TAXCODEChange();
    // The "Std Price" edit and the "Price Override" check box (bound to
    // CUSTOMERUNITPRICE and PRICEOVERRIDE); the unit price edit's own
    // handler does nothing, its field's does the work.
    void edtStdPricePropertiesEditValueChanged();
    void chbxOverridePropertiesEditValueChanged();
    void edtUnitPricePropertiesEditValueChanged() {}
    void OverrideLinePrice(const db::Decimal &NewPrice);
    // The price a freight line's consignments make (Line Freight) becomes
    // the line's order and customer price without a discount; the line is
    // priced and posted with the price lock up.
    void TakeFreightPrice(const db::Money &Price);
    void btnBatchDiscountClick();
    // "Matrices": the order's size-and-colour matrices; afterwards the
    // order and its lines are read again on the last line and the order
    // pricing step runs. A double click on a matrix line opens them too.
    void mnuBatchMatricesClick();
    // "Lists", "Items", "Descriptors", "Kitsets" and "Catalogue Items": the
    // batch entry screens on the stored order; when they added lines the
    // header and the lines are read again, on the last line, and the order
    // is priced.
    void mnuListsClick() { BatchEntry(0); }
    void mnuItemsClick() { BatchEntry(1); }
    void mnuDescriptorsClick() { BatchEntry(2); }
    void mnuBatchKitsetsClick() { BatchEntry(3); }
    void mnuCatalogueClick() { BatchEntry(4); }
    void BatchEntry(int Which);
    // The order stored and its blank line dropped before a picker opens;
    // false when there is no stored order to add to.
    bool orderReadyForPicker();
    void linesAddedByPicker();
    void DBViewLinesDblClick();
    void btnPriceChangesClick();
    void mnuQtyBreakPricingClick();
    void mnuAlternateItemClick();
    // "Add-On Sale Items": the item's add-ons offered for the posted line.
    void mnuAddonSalesClick();
    // "Stock": a rental line's rental balance over the order's rental
    // dates, another line's inventory availability at the order's site.
    void mnuStockAvailabilityClick();
    // "Mass Rental Availability": the rental balance of the line code's
    // category over the order's rental dates, as the selection confirms.
    void acMassRentalAvailabilityExecute();
    // The category of the line code: the item's, the descriptor's, or the
    // catalogue line's of the line's catalogue.
    QString LineCategory();
    // A descriptor line of a rental descriptor.
    bool IsRentalLine();
    void RecalculatePricesForPriceLevel(bool Always);
    void RecalculatePricesForCurrency(bool OnlyUnlocked);
    void RecalculatePricesForCustomer();

    int PricingMode = PriceTyped;
    // The on-hand quantity of the focused item line (the stock warning).
    double OnHandQty = 0;
    bool CustomProductLine = false;
    // Whether the rules script run by the code change accepted the line.
    std::optional<bool> m_customScriptAccepted;
    // A rules script may have added lines to the order behind the screen:
    // once its own line is stored, the lines are read again.
    bool m_linesAddedByScript = false;

    // --- components
    QWidget *tsSalesLine = nullptr;
    ui::TButtonEdit *edtCode = nullptr;
    QPushButton *btnPriceChanges = nullptr;
    QPushButton *btnBatchDiscount = nullptr;
    QPushButton *mnuBatchMatrices = nullptr;
    QLabel *lblStock = nullptr;
    QLabel *lblAlert = nullptr;
    // The order's picking commands, shown by its style and invoicing style.
    QPushButton *btnPicking = nullptr;
    QPushButton *btnAutoPick = nullptr;

private:
    OrderPricingContext headerContext() const;
    db::SqlDataSet &lines() const;
    db::DataSet &header() const;
    void fieldChanged(const QString &Field);
    void priceFieldChanged(const QString &Field);
    void applyCodeDefaults();
    void applyUnitEditRule();
    void stockWarning(bool AfterCodeChange);
    void runLoop(const LinesLoop &Loop);
    void repriceFor(const QString &Why);
    void buildPage();
    QPointer<TfrmSalesOrders> m_screen;
    std::unique_ptr<ui::ButtonEditorItem> m_codeItem;
    bool m_newLinePending = false;
};

} // namespace sales
