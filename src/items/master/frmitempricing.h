#pragma once
// The pricing screens of items ("Item Pricing") and of descriptors
// ("Descriptor Pricing"), one screen declared over either master
// (PricingScreenDecl): the code's sell-price rule for each price level
// (ITEMSELLPRICES, DESCRIPTORSELLPRICES) with the unit price each rule and
// each of its quantity breaks gives from the code's standard prices and
// costs, and its buy prices per supplier (ITEMBUYPRICES,
// DESCRIPTORBUYPRICES); the rounding amount of calculated prices and
// whether purchasing is restricted to the suppliers listed.
//
// The master actions act on the grid of the page shown ("Sell Prices" or
// "Buy Prices"); on the item screen Save and Cancel act on the item row
// while the rounding box has the focus, and its navigator over the pages
// moves through, adds, saves, cancels and deletes the rows of the grid
// shown, with the mouse.

#include "items/master/itemscreenbase.h"
#include "items/master/itempricing.h"

#include <QHash>

class QComboBox;
class QLabel;
class QToolButton;

namespace ui {
class TEnablingRules;
class TButtonEdit;
class TDBCheckBox;
}

namespace items {

// What tells the item and the descriptor pricing screens apart.
struct PricingScreenDecl {
    ScreenMaster master;
    QString formName;    // "frmItemPricing"
    QString caption;     // "Item Pricing"
    QString sellTable;   // "ITEMSELLPRICES"
    QString buyTable;    // "ITEMBUYPRICES"
    // The calculation methods the method column offers; any other name
    // prices as an unknown method (0).
    QStringList methods;
    // The PRICINGRULES column of a new sell row's method.
    QString newRowMethodRule; // "ITEMPRICEMETHOD"
    // The lookup of the primary supplier (the suppliers of the buy rows).
    int primarySupplierLookup = 3005;
    // A new row first gives a code without a rounding amount the default.
    bool defaultRoundingOnAdd = true;
    // Save and Cancel act on the master row while the rounding box has
    // the focus (else always on the rows of the page shown).
    bool roundingBoxTakesSave = true;
    // The navigator over the price grids.
    bool navigator = true;
    // Showing the buy rows steps through them, so that the restriction box
    // follows them there (else it follows the grid the user moved last).
    bool buyPageStepsThroughRows = false;
    // The costs the head shows under the activity dates.
    QList<ui::FieldSpec> costFields;
};

class TPricingScreen : public TItemScreenBase {
    Q_OBJECT
public:
    explicit TPricingScreen(const PricingScreenDecl &Decl);
    const PricingScreenDecl &pricing() const { return m_decl; }

    db::SqlDataSet *actionDataSet() const override;
    void updateActions() override;
    // What the sell grid shows for a row: its unit price and its breaks'.
    SellRowPrices sellRowPrices(int Row) const;

    // --- components
    QTabWidget *pcPrices = nullptr;
    QWidget *tsSell = nullptr;
    QWidget *tsBuy = nullptr;
    ui::TGrid *GridSell = nullptr;
    ui::TGridDBTableView *DBViewSell = nullptr;
    ui::TGrid *GridBuy = nullptr;
    ui::TGridDBTableView *DBViewBuy = nullptr;
    db::SqlDataSet *qrySell_ = nullptr; // qryItemSell_, qryDescriptorSell_
    db::SqlDataSet *qryBuy_ = nullptr;  // qryItemBuy_, qryDescriptorBuy_
    QLabel *lblRoundToNearest = nullptr;
    QComboBox *cbxRoundToNearest = nullptr;
    ui::TDBCheckBox *chkRestrictPurchasing = nullptr;
    QLabel *lblPrimarySupplier = nullptr;
    ui::TButtonEdit *edtPrimarySupplier = nullptr;
    // The detail navigator: btnFirst, btnPrior, btnNext, btnLast, btnAdd,
    // btnDelete, btnSave and btnCancel over the grid of the page shown.
    QWidget *DBNavigator = nullptr;

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void itemRowChanged() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildSellGrid();
    void buildBuyGrid();
    void buildNavigator(QLayout *Row);
    // The moves first, as common::RecordMove has them.
    enum class NavigatorButton { First, Prior, Next, Last, Add, Delete, Save, Cancel };
    void navigatorClicked(NavigatorButton Button);
    void updateNavigator();
    void addPriceRow();
    void deletePriceRow();
    void bindEvents();
    bool sellPageShown() const;
    // The dataset of the page shown, or the item row while the rounding
    // box has the focus.
    db::SqlDataSet *saveTarget() const;
    void giveDefaultRoundingAmount();
    void roundingAmountChosen(const QString &Text);
    void showRoundingAmount();
    void updateSellCaptions();
    void buildRules();
    // The restriction's controls follow the item row and the price grids.
    void updateRestrictControls();
    QString levelCurrency(const QString &PriceLevel) const;
    // The method's position in the item list, -1 for a method this screen
    // does not offer.
    int methodIndex(const QString &Method) const;
    void pricePageChanged();

    RoundStyle m_roundStyle = RoundStyle::None;
    mutable QHash<QString, QString> m_levelCurrencies;
    bool m_showingRounding = false;
    // The price grid whose current row moved last: the restriction box is
    // offered while it has rows.
    db::SqlDataSet *m_lastScrolled = nullptr;
    QToolButton *m_navigator[8] = {};
    ui::TEnablingRules *m_rules = nullptr;
    PricingScreenDecl m_decl;
};

class TfrmItemPricing : public TPricingScreen {
    Q_OBJECT
public:
    TfrmItemPricing();
};

// Opens the item pricing screen on the item (or brings the open one to the
// front, positioned on it).
void ShowItemPricing(const QString &ItemCode);

} // namespace items
