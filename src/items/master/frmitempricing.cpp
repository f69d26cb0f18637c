/*
 * Shows one item's sell and buy prices on two tabs and works out the sell prices as the grid
 * paints them, from the row's method, the item's base prices, its rounding amount and the
 * company's rounding style. TPricingScreen holds the behaviour and is driven by a declaration of
 * tables, methods and switches; TfrmItemPricing supplies the declaration for stock items. Commands
 * go to the data set of the tab in front, while the rounding amount and the purchasing restriction
 * live in the item entry row and are saved with it. The constructor has to run in order: data
 * sets, grids, enabling rules, then events, because each step uses what the one before it made.
 */
#include "items/master/frmitempricing.h"

#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/screenregistry.h"
#include "items/itemservices.h"
#include "items/pricing/pricereads.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/enablingrules.h"
#include "platform/ui/formspec.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace items {

namespace {

// The one pricing window. A QPointer turns null by itself when the window is destroyed, so
// ShowItemPricing never hands on a dangling pointer.
QPointer<TfrmItemPricing> frmItemPricing;

// PRICEFACTOR is a field of the sell price rows; the three names after it are fields of the item
// entry row.
const QString kPriceFactor = QStringLiteral("PRICEFACTOR");
const QString kNearestAmount = QStringLiteral("NEARESTAMOUNT");
const QString kRestrict = QStringLiteral("RESTRICTPURCHASING");
const QString kPrimarySupplier = QStringLiteral("PRIMARYSUPPLIER");

ui::TGridColumn *addColumn(ui::TGridDBTableView *view, const QString &field, const QString &caption, int width = 90)
{
    return view->addColumn(field, caption, width);
}

ui::TGridColumn *addLookupColumn(ui::TGridDBTableView *view, const QString &field, const QString &caption, int tag)
{
    ui::TGridColumn *c = view->addColumn(field, caption, 120, tag);
    c->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    return c;
}

// An amount as the grids show money in the user's locale: two decimals at
// least, and any further ones the amount has (12.50, 12.125; not the six
// of the rounding amount, 12.500000).
db::Decimal moneyShown(const db::Decimal &amount)
{
    // 12.500000 normalizes to 12.5, whose scale of 1 is below 2, so it is rescaled to 12.50.
    // 12.125 has a scale of 3 and is returned as it is.
    const db::Decimal exact = amount.normalized();
    return exact.scale() < 2 ? exact.rescaled(2) : exact;
}

// The decimals a stored amount shows with, as moneyShown gives them; -1
// (as stored) for a cell with no amount.
int moneyDecimalsOf(const QVariant &stored)
{
    bool ok = false;
    // The conversion runs only when there is a value, so ok stays false for an invalid or null
    // cell, just as it does for a text that is no number. All three end in -1.
    const double value = stored.isValid() && !stored.isNull() ? stored.toDouble(&ok) : 0;
    if (!ok)
        return -1;
    try {
        // A stored 7.5 becomes 7.50 and gives 2; 0.125 gives 3. An amount too large for the
        // decimal type is caught below and shown as stored, so that painting the cell does not
        // throw.
        return moneyShown(db::Decimal::fromDouble(value)).scale();
    } catch (const db::DecimalOverflow &) {
        return -1;
    }
}

// A column that holds an amount or a percentage by the row's method (the
// value, and a break's percentage or fixed price): a money editor,
// whatever the column stores, so that a value is held to the money type
// before it is written. It shows in the user's locale, not by the
// company's money mask: exactly as the number it is where it is a
// percentage, as money (moneyShown) where the row's method makes it an
// amount: amountAt gives the row's stored value where it is an amount,
// nothing where it is a percentage.
ui::TGridColumn *amountOrPercentColumn(ui::TGridColumn *c, std::function<QVariant(int row)> amountAt = {})
{
    c->properties.kind = ui::EditorKind::Currency;
    // Set up again for each row, since one column can hold amounts in some rows and percentages in
    // others. The function is moved into the callback because the column goes on using it long
    // after this call has returned.
    c->rowProperties = [amountAt = std::move(amountAt)](int row, ui::EditorProperties &p) {
        p.displayMask.clear();
        // A percentage row's amountAt returns an empty value, which moneyDecimalsOf turns into -1,
        // the same result as for a column given no amountAt at all.
        p.decimals = amountAt ? moneyDecimalsOf(amountAt(row)) : -1;
    };
    return c;
}

// A calculated price as the cell shows it: as money (moneyShown). A row
// whose figures are past the money type (kept so before values were held
// to it) has no price to show.
QVariant priceValue(const std::function<std::optional<db::Money>()> &price)
{
    // The price comes as a function and not as a value so that the calculation itself runs inside
    // the try; an overflow thrown while working it out then leaves an empty cell.
    try {
        const std::optional<db::Money> v = price();
        return v ? QVariant::fromValue(moneyShown(*v)) : QVariant();
    } catch (const db::DecimalOverflow &) {
        return QVariant();
    }
}

// The rounding amounts as the drop-down offers them: in the user's locale,
// each with its amount beside it.
void fillRoundingAmounts(QComboBox *box)
{
    const QLocale locale;
    // A text that does not parse as a decimal is left out. Each entry carries its amount as item
    // data, which showRoundingAmount compares and roundingAmountChosen reads back, so neither
    // depends on how the locale writes the number.
    for (const QString &text : RoundToNearestAmounts()) {
        db::Decimal amount;
        if (db::Decimal::fromString(text, &amount))
            box->addItem(amount.toLocaleString(locale, amount.scale()), QVariant::fromValue(amount));
    }
}

} // namespace

// The two standard prices are added to the list's SQL as well as to its columns; a column added to
// one needs its field in the other. Decl goes to the base class first and is then kept in m_decl,
// which the build steps and the event handlers read later.
TPricingScreen::TPricingScreen(const PricingScreenDecl &Decl)
    : TItemScreenBase(Decl.master, Decl.formName, Decl.caption,
                      masterListSql(Decl.master, QStringLiteral("STDSELLPRICE, STDBUYPRICE")),
                      masterListColumns(Decl.master)
                          << listColumn(QStringLiteral("STDBUYPRICE"), QStringLiteral("Std Buy Price"), 100)
                          << listColumn(QStringLiteral("STDSELLPRICE"), QStringLiteral("Std Sell Price"), 100),
                      Decl.costFields),
      m_decl(Decl)
{
    const QString code = Decl.master.codeField;
    // The rounding amount of the code's calculated sell prices.
    auto *rounding = new QHBoxLayout;
    lblRoundToNearest = new QLabel(QStringLiteral("Round Up To the Nearest"), tsEntry);
    lblRoundToNearest->setObjectName(QStringLiteral("lblRoundToNearest"));
    cbxRoundToNearest = new QComboBox(tsEntry);
    cbxRoundToNearest->setObjectName(QStringLiteral("cbxRoundToNearest"));
    fillRoundingAmounts(cbxRoundToNearest);
    lblRoundToNearest->setBuddy(cbxRoundToNearest);
    rounding->addWidget(lblRoundToNearest);
    rounding->addWidget(cbxRoundToNearest);
    rounding->addStretch(1);
    // Without the navigator DBNavigator stays unset, and updateNavigator tests for that before it
    // touches the buttons.
    if (Decl.navigator)
        buildNavigator(rounding);
    else
        // Without the navigator the rows' record buttons stand in the
        // Detail page's strip, so a mouse alone can add, save and delete.
        pnlButtons->addRecordButtons(MasterActions);
    entryBody()->addLayout(rounding);

    pcPrices = new QTabWidget(tsEntry);
    pcPrices->setObjectName(QStringLiteral("pcPrices"));
    entryBody()->addWidget(pcPrices, 1);

    const ui::ScreenDataContext context = dataContext();
    ui::DataSetDecl sell;
    // "qryItemSell_", "qryDescriptorSell_": by the master's name.
    const QString kind = Decl.sellTable.left(Decl.sellTable.indexOf(QLatin1String("SELLPRICES")));
    // For ITEMSELLPRICES the part before SELLPRICES is ITEM, which gives the prefix "qryItem" and
    // the names "qryItemSell_" and "qryItemBuy_". The sell table's name must therefore contain
    // SELLPRICES; the buy table's name plays no part in this.
    const QString prefix = QStringLiteral("qry") + kind.left(1) + kind.mid(1).toLower();
    // Both places of %2 take the code field, so the parameter bears the same name as the field it
    // is compared with.
    sell.selectSql = QStringLiteral("select * from %1 where %2=:%2 order by PRICELEVEL").arg(Decl.sellTable, code);
    sell.updateTable = Decl.sellTable;
    qrySell_ = addDataSet(prefix + QStringLiteral("Sell_"), sell);
    ui::DataSetDecl buy;
    buy.selectSql = QStringLiteral("select * from %1 where %2=:%2 order by SUPPLIER").arg(Decl.buyTable, code);
    buy.updateTable = Decl.buyTable;
    qryBuy_ = addDataSet(prefix + QStringLiteral("Buy_"), buy);
    addItemDetail(qrySell_, true);
    addItemDetail(qryBuy_, true);
    followActionDataSet(qrySell_);
    followActionDataSet(qryBuy_);

    buildSellGrid();
    buildBuyGrid();

    buildRules();
    bindEvents();
    // Read once here so that prices have a rounding style from the start; showEvent reads it again
    // whenever the screen is shown.
    m_roundStyle = RoundStyleOf(CompanyRoundStyle());
    updateSellCaptions();
    // The tabs were added before bindEvents connected their change signal, so the first page's
    // state has to be set by this direct call.
    pricePageChanged();
}

// Builds the sell page. The currency and the six unit prices are calculated columns, while the
// others show stored fields. Every callback here gets a row number and must read with valueAt,
// because the grid paints many rows while fieldByName would give only the current one.
void TPricingScreen::buildSellGrid()
{
    tsSell = new QWidget(pcPrices);
    tsSell->setObjectName(QStringLiteral("tsSell"));
    auto *layout = new QVBoxLayout(tsSell);
    layout->setContentsMargins(0, 0, 0, 0);
    GridSell = new ui::TGrid(QStringLiteral("GridSell"), tsSell);
    DBViewSell = GridSell->addTableView(QStringLiteral("DBViewSell"));
    layout->addWidget(GridSell);
    pcPrices->addTab(tsSell, QStringLiteral("Sell Prices"));

    // The five breaks beside the level's own price fit a maximised screen
    // on a laptop: narrow figures under captions on two lines.
    addLookupColumn(DBViewSell, QStringLiteral("PRICELEVEL"), QStringLiteral("Price Level"), 1000)->setWidth(100);
    ui::TGridColumn *method =
        addColumn(DBViewSell, QStringLiteral("CALCULATIONMETHOD"), QStringLiteral("Price Calculation Method"), 130);
    method->properties.kind = ui::EditorKind::Combo;
    method->properties.items = m_decl.methods;
    // The empty text after the real methods lets a row go without a method; nothing outside this
    // list can be typed.
    method->properties.items << QString();
    method->properties.dropDownListOnly = true;
    ui::TGridColumn *currency = addColumn(DBViewSell, QStringLiteral("CurrencyCode"), QStringLiteral("Currency"), 60);
    currency->calculatedValue = [this](int row) -> QVariant {
        return levelCurrency(qrySell_->valueAt(row, QStringLiteral("PRICELEVEL")).toString());
    };
    // Holds nothing but this, so the column callbacks can keep their own copies of it after the
    // function has returned.
    auto rowMethod = [this](int row) {
        return methodIndex(qrySell_->valueAt(row, QStringLiteral("CALCULATIONMETHOD")).toString());
    };
    // The method decides how the same number reads: where it makes the value an amount, 7.5 shows
    // as 7.50; where it makes it a percentage, it shows as stored.
    ui::TGridColumn *value = amountOrPercentColumn(
        addColumn(DBViewSell, kPriceFactor, QStringLiteral("Value"), 70), [this, rowMethod](int row) -> QVariant {
            return PriceMethodValueIsAmount(rowMethod(row)) ? qrySell_->valueAt(row, kPriceFactor) : QVariant();
        });
    // The standard sell price has no value to give.
    value->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
        // Position 0 in the full list of methods is the standard sell price. The cell is locked
        // and its text hidden, but a number already stored in the row stays there.
        if (methodIndex(qrySell_->valueAt(row, QStringLiteral("CALCULATIONMETHOD")).toString()) == 0) {
            style.readOnly = true;
            style.textHidden = true;
        }
    };
    ui::TGridColumn *unit = addColumn(DBViewSell, QStringLiteral("UnitPrice"), QStringLiteral("Unit Price"), 70);
    // Nothing of this is stored. Each of the six price columns runs the whole row calculation for
    // its own cell, so sellRowPrices has to stay cheap and must not change the data set.
    unit->calculatedValue = [this](int row) -> QVariant {
        return priceValue([&]() -> std::optional<db::Money> { return sellRowPrices(row).UnitPrice; });
    };
    // The fields and captions count from 1 and the array of results from 0: with i at 0 the
    // columns are BREAK1QTY, BREAK1PERCENT and UnitPrice1, and the price comes from
    // BreakPrices[0].
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        addColumn(DBViewSell, QStringLiteral("BREAK%1QTY").arg(n), QStringLiteral("Qty %1 ( >)").arg(n), 50);
        // A fixed price row's breaks are prices.
        const QString breakField = QStringLiteral("BREAK%1PERCENT").arg(n);
        amountOrPercentColumn(addColumn(DBViewSell, breakField, QStringLiteral("Discount % %1").arg(n), 60),
                              [this, rowMethod, breakField](int row) -> QVariant {
                                  // The test is narrower than the one for the Value column: only
                                  // the fixed price method turns the breaks into amounts, so a row
                                  // can have an amount as its value and still have percentages in
                                  // its breaks.
                                  return rowMethod(row) == PriceMethodIndex(kFixedPriceMethod)
                                      ? qrySell_->valueAt(row, breakField)
                                      : QVariant();
                              });
        ui::TGridColumn *price =
            addColumn(DBViewSell, QStringLiteral("UnitPrice%1").arg(n), QStringLiteral("Unit Price %1").arg(n), 66);
        price->calculatedValue = [this, i](int row) -> QVariant {
            return priceValue([&] { return sellRowPrices(row).BreakPrices[i]; });
        };
    }
    DBViewSell->setDataSet(qrySell_);
}

// Builds the buy page: the purchasing restriction on top and the supplier rows below. The
// restriction's controls are bound to the item entry, not to the rows, so they are saved apart
// from them. Each break of a buy row stores its own price, so no column here is calculated.
void TPricingScreen::buildBuyGrid()
{
    tsBuy = new QWidget(pcPrices);
    tsBuy->setObjectName(QStringLiteral("tsBuy"));
    auto *layout = new QVBoxLayout(tsBuy);
    layout->setContentsMargins(0, 0, 0, 0);
    // Purchasing restricted to the suppliers listed below, and the primary
    // one among them.
    const ui::GroupSpec restriction{.name = "grpRestrictPurchasing", .fields = {
        ui::checkField("chkRestrictPurchasing", kRestrict,
                       "Restrict Purchasing this Item to Suppliers in the list below "),
        ui::labelled(ui::lookupField("edtPrimarySupplier", kPrimarySupplier, "Primary Supplier",
                                     m_decl.primarySupplierLookup,
                                     QStringLiteral("DS1;qryMasterEntry_;%1;").arg(m_decl.master.codeField)),
                     "lblPrimarySupplier")}};
    auto *restrict = new QHBoxLayout;
    auto *box = new QWidget(tsBuy);
    box->setObjectName(restriction.name);
    ui::TFormBuilder(qryMasterEntry_).fillGroup(restriction, box);
    box->layout()->setContentsMargins(0, 0, 0, 0);
    restrict->addWidget(box);
    restrict->addStretch(1);
    layout->addLayout(restrict);
    // The builder makes the controls and they are fetched back by object name. The names here must
    // match those in the specification above: findChild returns null for an unknown name, and
    // bindEvents uses the check box and the edit without testing them.
    chkRestrictPurchasing = box->findChild<ui::TDBCheckBox *>(QStringLiteral("chkRestrictPurchasing"));
    lblPrimarySupplier = box->findChild<QLabel *>(QStringLiteral("lblPrimarySupplier"));
    edtPrimarySupplier = box->findChild<ui::TButtonEdit *>(QStringLiteral("edtPrimarySupplier"));

    GridBuy = new ui::TGrid(QStringLiteral("GridBuy"), tsBuy);
    DBViewBuy = GridBuy->addTableView(QStringLiteral("DBViewBuy"));
    layout->addWidget(GridBuy, 1);
    pcPrices->addTab(tsBuy, QStringLiteral("Buy Prices"));

    addLookupColumn(DBViewBuy, QStringLiteral("SUPPLIER"), QStringLiteral("Supplier"), 1001);
    addColumn(DBViewBuy, QStringLiteral("CURRENCYCODE"), QStringLiteral("Currency Code"), 60);
    addLookupColumn(DBViewBuy, QStringLiteral("PURCHASEUNIT"), QStringLiteral("Unit"), 1002);
    addColumn(DBViewBuy, QStringLiteral("PURCHASECONVERSION"), QStringLiteral("Conversion"), 70);
    addColumn(DBViewBuy, QStringLiteral("SUPPLIERCODE"), QStringLiteral("Supplier Item Code"), 120);
    addColumn(DBViewBuy, QStringLiteral("SUPPLIERDESCRIPTION"), QStringLiteral("Supplier Description"), 200);
    addColumn(DBViewBuy, QStringLiteral("UNITBUYPRICE"), QStringLiteral("Unit Price"));
    for (int i = 1; i <= 5; ++i) {
        addColumn(DBViewBuy, QStringLiteral("BREAK%1QTY").arg(i), QStringLiteral("Qty %1 ( > )").arg(i), 70);
        addColumn(DBViewBuy, QStringLiteral("BREAK%1BUYPRICE").arg(i), QStringLiteral("Unit Price %1").arg(i));
    }
    DBViewBuy->setDataSet(qryBuy_);
}

// Needs the rounding box, both views and the restriction's controls, so it runs after all of them
// are built.
void TPricingScreen::bindEvents()
{
    qrySell_->onNewRecord = [this](db::DataSet &d) {
        // The company's default method for a new row is read from the PRICINGRULES column that the
        // declaration names, afresh for each row, so a changed rule holds from the next row on.
        d.fieldByName(QStringLiteral("CALCULATIONMETHOD"))
            .setValue(core::GetSQLFieldAsString(QStringLiteral("PRICINGRULES"), m_decl.newRowMethodRule));
        const QString &code = m_decl.master.codeField;
        // The row gets the code of the item in hand. The select filters on that field, so a row
        // without it would not come back under this item.
        d.fieldByName(code).setValue(qryMasterEntry_->fieldByName(code).value());
    };
    qrySell_->beforePost = [this](db::DataSet &d) {
        checkRowBeforePost([&] { CheckSellPriceRow(d, m_decl.sellTable, m_decl.master.codeField); });
    };
    // Only a change of method alters what the captions mean. They follow at once, before the row
    // is saved.
    qrySell_->onFieldChange = [this](db::DataSet &, db::Field &f) {
        if (f.name() == QLatin1String("CALCULATIONMETHOD"))
            updateSellCaptions();
    };
    connect(qrySell_, &db::DataSet::currentRowChanged, this, [this] { updateSellCaptions(); });
    // Forgetting the currencies on each open lets a currency changed in the price levels show up
    // with the next item or refresh that opens the rows again.
    connect(qrySell_, &db::DataSet::opened, this, [this] {
        m_levelCurrencies.clear();
        updateSellCaptions();
    });

    qryBuy_->onNewRecord = [this](db::DataSet &d) {
        const QString &code = m_decl.master.codeField;
        d.fieldByName(code).setValue(qryMasterEntry_->fieldByName(code).value());
        // A new row starts in the item's own unit, where one purchased unit is one stock unit,
        // hence the conversion of 1.
        d.fieldByName(QStringLiteral("PURCHASEUNIT")).setValue(qryMasterEntry_->fieldByName(m_decl.master.unitField).value());
        d.fieldByName(QStringLiteral("PURCHASECONVERSION")).setValue(1);
    };
    qryBuy_->beforePost = [](db::DataSet &d) { checkRowBeforePost([&] { CheckBuyPriceRow(d); }); };
    // Choosing a supplier replaces the row's currency with the one in the supplier's master
    // record, also when another was typed before. A currency typed afterwards stays until the
    // supplier changes again.
    qryBuy_->onFieldChange = [](db::DataSet &d, db::Field &f) {
        if (f.name() != QLatin1String("SUPPLIER"))
            return;
        d.fieldByName(QStringLiteral("CURRENCYCODE"))
            .setValue(core::GetFieldValueByKey(QStringLiteral("SUPPLIERMASTER"), QStringLiteral("CURRENCYCODE"),
                                                 f.asString(), QStringLiteral("SUPPLIER"), true));
    };
    // Either grid's moves decide whether the restriction can be set.
    for (db::SqlDataSet *grid : {qrySell_, qryBuy_})
        connect(grid, &db::DataSet::currentRowChanged, this, [this, grid] {
            // Set before the update below, because the rule for the restriction box asks this very
            // grid whether it has rows.
            m_lastScrolled = grid;
            updateRestrictControls();
        });
    // The buy rows can come, go or change state without a move of the current row, so these events
    // refresh the restriction's controls as well.
    connect(qryBuy_, &db::DataSet::opened, this, [this] { updateRestrictControls(); });
    connect(qryBuy_, &db::DataSet::closed, this, [this] { updateRestrictControls(); });
    connect(qryBuy_, &db::DataSet::rowRemoved, this, [this] { updateRestrictControls(); });
    connect(qryBuy_, &db::DataSet::stateChanged, this, [this] { updateRestrictControls(); });

    // Ticking the box drops the primary supplier held so far; unticking leaves it as it is.
    // Nothing is posted here: the item row is saved when the focus leaves the control, through
    // eventFilter.
    connect(chkRestrictPurchasing, &ui::TDBCheckBox::valueChanged, this, [this](bool checked) {
        core::RunHandler([&] {
            if (checked)
                qryMasterEntry_->fieldByName(kPrimarySupplier).clear();
            updateRestrictControls();
        });
    });
    chkRestrictPurchasing->installEventFilter(this);
    edtPrimarySupplier->installEventFilter(this);

    // Qt sends textActivated for a choice made by the user, even of the amount already shown, but
    // not for setCurrentIndex, so filling the box for another item does not come through here.
    connect(cbxRoundToNearest, &QComboBox::textActivated, this, [this](const QString &text) {
        core::RunHandler([&] { roundingAmountChosen(text); });
    });
    connect(pcPrices, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { pricePageChanged(); }); });
    // Sets the sell grid's money formats again each time the user comes back to the Detail page
    // with the sell tab in front. pricePageChanged does the same for the buy grid.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsEntry && sellPageShown())
            core::RunHandler([this] { common::SetGridCurrencyFormats(DBViewSell, 1, 1); });
    });
    // A double click in the price level column opens the price levels through the main menu's
    // action. If the main module or the action is absent, nothing happens.
    connect(DBViewSell, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        ui::TGridColumn *c = DBViewSell->column(index.column());
        if (c && c->fieldName() == QLatin1String("PRICELEVEL"))
            core::RunHandler([] {
                if (core::TdmModule *dm = core::dmModule())
                    if (ui::TAction *a = dm->MainActions->find(QStringLiteral("acPriceLevels")))
                        a->execute();
            });
    });
}

bool TPricingScreen::sellPageShown() const
{
    return pcPrices->currentWidget() == tsSell;
}

// Names the data set that the record commands work on: the rows of the tab in front. Until the
// constructor has made the tabs, the item entry stands in for them.
db::SqlDataSet *TPricingScreen::actionDataSet() const
{
    if (!pcPrices)
        return qryMasterEntry_;
    return sellPageShown() ? qrySell_ : qryBuy_;
}

// The base class goes first, so that the states it sets cannot undo the disabling of Delete that
// follows.
void TPricingScreen::updateActions()
{
    TItemScreenBase::updateActions();
    // A price row is deleted only where the user sees it.
    if (acDelete && pcMaster && pcMaster->currentWidget() != tsEntry)
        acDelete->setEnabled(false);
    updateNavigator();
}

// Makes the eight buttons from one table and puts them into Row. Each is kept in m_navigator at
// the number of its NavigatorButton value, and updateNavigator finds them by that number, so a new
// button needs an entry here and room in the array.
void TPricingScreen::buildNavigator(QLayout *Row)
{
    DBNavigator = new QWidget(tsEntry);
    DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
    auto *nav = new QHBoxLayout(DBNavigator);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    const struct {
        NavigatorButton button;
        const char *name;
        const char *hint;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {NavigatorButton::First, "btnFirst", "First", QStyle::SP_MediaSkipBackward},
        {NavigatorButton::Prior, "btnPrior", "Prior", QStyle::SP_MediaSeekBackward},
        {NavigatorButton::Next, "btnNext", "Next", QStyle::SP_MediaSeekForward},
        {NavigatorButton::Last, "btnLast", "Last", QStyle::SP_MediaSkipForward},
        {NavigatorButton::Add, "btnAdd", "Add", QStyle::SP_FileDialogNewFolder},
        {NavigatorButton::Delete, "btnDelete", "Delete", QStyle::SP_TrashIcon},
        {NavigatorButton::Save, "btnSave", "Save", QStyle::SP_DialogApplyButton},
        {NavigatorButton::Cancel, "btnCancel", "Cancel", QStyle::SP_DialogCancelButton},
    };
    for (const auto &b : buttons) {
        auto *button = new QToolButton(DBNavigator);
        button->setObjectName(QLatin1String(b.name));
        button->setIcon(style()->standardIcon(b.icon));
        button->setToolTip(QLatin1String(b.hint));
        button->setAutoRaise(true);
        // Copied by value because the click comes long after the loop and its table are gone.
        const NavigatorButton which = b.button;
        connect(button, &QToolButton::clicked, this,
                [this, which] { core::RunHandler([this, which] { navigatorClicked(which); }); });
        nav->addWidget(button);
        m_navigator[int(which)] = button;
    }
    Row->addWidget(DBNavigator);
}

// The moves stay enabled during an entry, since navigatorClicked saves the row before it moves.
// Delete does not, and deletePriceRow refuses a row in entry as well. Add needs only an item in
// hand, not any rows.
void TPricingScreen::updateNavigator()
{
    if (!DBNavigator)
        return;
    db::SqlDataSet *grid = actionDataSet();
    const bool item = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    const bool editing = grid->isEditing();
    const bool rows = grid->isActive() && !grid->isEmpty();
    for (NavigatorButton move : {NavigatorButton::First, NavigatorButton::Prior, NavigatorButton::Next, NavigatorButton::Last})
        m_navigator[int(move)]->setEnabled(rows);
    m_navigator[int(NavigatorButton::Add)]->setEnabled(item);
    m_navigator[int(NavigatorButton::Delete)]->setEnabled(rows && !editing);
    m_navigator[int(NavigatorButton::Save)]->setEnabled(editing);
    m_navigator[int(NavigatorButton::Cancel)]->setEnabled(editing);
}

// Saves the item entry first and then carries out the button on the grid in front. This holds for
// Cancel too, which gives up only what was entered in the price row. A refused save is recognised
// by the data set still being in editing afterwards.
void TPricingScreen::navigatorClicked(NavigatorButton Button)
{
    // What was entered for the item itself is saved before its rows are
    // worked on; a refused save stops here with its message.
    if (qryMasterEntry_->isEditing()) {
        common::PostDataSetWithRetry(*qryMasterEntry_);
        if (qryMasterEntry_->isEditing())
            return;
    }
    db::SqlDataSet *grid = actionDataSet();
    switch (Button) {
    case NavigatorButton::Add:
        addPriceRow();
        return;
    case NavigatorButton::Delete:
        deletePriceRow();
        return;
    case NavigatorButton::Save:
        common::PostDataSetWithRetry(*grid);
        return;
    case NavigatorButton::Cancel:
        common::CancelDataSetWithConfirm(*grid);
        return;
    // First, Prior, Next and Last leave the switch here and share the steps below it.
    default:
        break;
    }
    if (!grid->isActive())
        return;
    // A row being entered is saved before another is shown.
    if (grid->isEditing()) {
        common::PostDataSetWithRetry(*grid);
        if (grid->isEditing())
            return;
    }
    // The four moves come first among the buttons, in the same order.
    common::MoveDataSet(*grid, common::RecordMove(int(Button)));
}

// While the rounding box has the focus, Save and Cancel mean the item entry that holds the amount,
// provided the declaration asks for it. The navigator's own Save and Cancel do not use this and
// work on the price rows.
db::SqlDataSet *TPricingScreen::saveTarget() const
{
    return m_decl.roundingBoxTakesSave && cbxRoundToNearest->hasFocus() ? qryMasterEntry_ : actionDataSet();
}

// Adjusts the screen to the tab in front. The rounding amount applies to sell prices only, so its
// box is disabled on the buy page.
void TPricingScreen::pricePageChanged()
{
    cbxRoundToNearest->setEnabled(sellPageShown());
    // With this switch, opening the buy page counts as a move in the buy grid, so the restriction
    // box then depends on the buy rows even if a sell row moved last.
    if (!sellPageShown() && m_decl.buyPageStepsThroughRows)
        m_lastScrolled = qryBuy_;
    if (!sellPageShown() && qryBuy_->isActive()) {
        qryBuy_->fetchAll();
        common::SetGridCurrencyFormats(DBViewBuy, 1, 1);
    }
    updateRestrictControls();
    updateActions();
}

// Brings together what one row's prices depend on: the rule from the row, the base prices and
// rounding amount from the item entry, and the company's style. Without an item in hand the bases
// and the amount keep their default values.
SellRowPrices TPricingScreen::sellRowPrices(int Row) const
{
    ItemPriceBases bases;
    db::Money nearest;
    if (qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0) {
        bases = ItemPriceBasesOf(*qryMasterEntry_);
        nearest = pricing::decimalOf(qryMasterEntry_->fieldByName(kNearestAmount).value());
    }
    SellPriceRule rule = SellPriceRuleAt(*qrySell_, Row);
    // A method the screen does not offer prices as an unknown one.
    if (methodIndex(rule.CalculationMethod) < 0)
        rule.CalculationMethod.clear();
    return CalculateSellRowPrices(rule, bases, nearest, m_roundStyle);
}

// Returns -1 for a method this screen does not offer, otherwise its position in the full list. If
// a method is second on this screen but fourth in the full list, the result is 3, not 1, which
// lets callers compare it with PriceMethodIndex of a known method.
int TPricingScreen::methodIndex(const QString &Method) const
{
    // Looked up by name in the one list of methods, once it is one of ours.
    return PriceMethodIndex(Method, m_decl.methods) < 0 ? -1 : PriceMethodIndex(Method);
}

// Runs while the grid paints, so each level is looked up once and then remembered, even when its
// currency is empty. A failed lookup is not remembered and is tried again at the next paint; its
// exception must not leave the paint.
QString TPricingScreen::levelCurrency(const QString &PriceLevel) const
{
    if (PriceLevel.trimmed().isEmpty())
        return QString();
    const auto found = m_levelCurrencies.constFind(PriceLevel);
    if (found != m_levelCurrencies.constEnd())
        return found.value();
    QString currency;
    try {
        currency = core::GetFieldValueByKey(QStringLiteral("PRICELEVELS"), QStringLiteral("CURRENCYCODE"), PriceLevel,
                                              QStringLiteral("PRICELEVEL"));
    } catch (const std::exception &) {
        // Drawn again with the next paint; nothing to show meanwhile.
        return QString();
    }
    m_levelCurrencies.insert(PriceLevel, currency);
    return currency;
}

// A column has one caption for all its rows, so it follows the current row: "$ Value" or "%
// Value", and "Fixed Price 1" or "Discount % 1". With no current row it falls back to "Value" and
// the discount captions.
void TPricingScreen::updateSellCaptions()
{
    const bool current = qrySell_->isActive() && qrySell_->recNo() >= 0;
    const QString method =
        current ? qrySell_->fieldByName(QStringLiteral("CALCULATIONMETHOD")).asString() : QString();
    // The captions speak of the row in hand.
    if (ui::TGridColumn *value = DBViewSell->columnByFieldName(kPriceFactor))
        value->setCaption(!current                                     ? QStringLiteral("Value")
                          : PriceMethodValueIsAmount(methodIndex(method)) ? QStringLiteral("$ Value")
                                                                        : QStringLiteral("% Value"));
    const bool fixed = current && methodIndex(method) == PriceMethodIndex(kFixedPriceMethod);
    for (int i = 1; i <= 5; ++i)
        if (ui::TGridColumn *c = DBViewSell->columnByFieldName(QStringLiteral("BREAK%1PERCENT").arg(i)))
            c->setCaption((fixed ? QStringLiteral("Fixed Price %1") : QStringLiteral("Discount % %1")).arg(i));
    // The calculated cells depend on the method too, so the visible rows are painted again.
    DBViewSell->viewport()->update();
}

// Sets when the restriction's controls can be used. The second rule looks at a price grid and not
// at the item entry it is given, which is why the grids' events call updateRestrictControls.
void TPricingScreen::buildRules()
{
    m_rules = new ui::TEnablingRules(this, qryMasterEntry_);
    // The primary supplier is chosen here only among the listed ones.
    m_rules->add({.targets = {"edtPrimarySupplier", "lblPrimarySupplier"},
                  .fields = {kRestrict},
                  .predicate = [](db::DataSet &d) { return d.fieldByName(kRestrict).asInt() == 1; }});
    // The restriction is offered while the price grid whose row moved last
    // has rows.
    m_rules->add({.targets = {"chkRestrictPurchasing"}, .predicate = [this](db::DataSet &) {
        // Until a row has moved in either grid the buy rows decide.
        db::SqlDataSet *grid = m_lastScrolled ? m_lastScrolled : qryBuy_;
        return grid->isActive() && !grid->isEmpty();
    }});
}

void TPricingScreen::updateRestrictControls()
{
    if (m_rules)
        m_rules->apply();
}

void TPricingScreen::showRoundingAmount()
{
    // While this is set, roundingAmountChosen returns at once, so showing an item's amount can
    // never be taken for a choice and written back.
    m_showingRounding = true;
    const bool item = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    db::Decimal amount;
    if (item)
        amount = db::Decimal::fromDouble(qryMasterEntry_->fieldByName(kNearestAmount).asDouble());
    int at = -1;
    for (int i = 0; i < cbxRoundToNearest->count(); ++i) {
        const QVariant offered = cbxRoundToNearest->itemData(i);
        // Compared as amounts and not as texts, because the text depends on the user's locale.
        if (offered.isValid() && offered.value<db::Decimal>() == amount) {
            at = i;
            break;
        }
    }
    // An amount that is not on offer is added, so the box shows what the item really has: a stored
    // 0.300000 appears as 0.3. It stays in the list for later items. A zero that is not on offer
    // adds nothing, and index -1 leaves the box blank.
    if (at < 0 && !amount.isZero()) {
        const db::Decimal shown = amount.normalized();
        cbxRoundToNearest->addItem(shown.toLocaleString(QLocale(), shown.scale()), QVariant::fromValue(shown));
        at = cbxRoundToNearest->count() - 1;
    }
    cbxRoundToNearest->setCurrentIndex(at);
    m_showingRounding = false;
}

// Writes the chosen amount into the item entry and posts it at once, together with any other
// changes pending there.
void TPricingScreen::roundingAmountChosen(const QString &Text)
{
    if (m_showingRounding || !qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    // The amount of the item chosen; a text of no item is read as the
    // user's locale writes numbers.
    db::Decimal amount;
    const int at = cbxRoundToNearest->findText(Text);
    if (at >= 0 && cbxRoundToNearest->itemData(at).isValid())
        amount = cbxRoundToNearest->itemData(at).value<db::Decimal>();
    else if (!db::Decimal::fromLocaleString(Text, QLocale(), &amount))
        return;
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(kNearestAmount).setValue(QVariant::fromValue(amount));
    common::PostDataSetWithRetry(*qryMasterEntry_);
    // The unit prices follow the new amount.
    if (!qryMasterEntry_->isEditing()) {
        db::SqlDataSet *grid = actionDataSet();
        // The rows are refreshed only after the amount was saved, and not while one of them is
        // being entered.
        if (grid->isActive() && !grid->isEditing())
            common::RefreshDataSet(*grid, false, true, false);
    }
}

// Gives the item a rounding amount before its first price row needs one; an amount other than zero
// is kept. The caller must have made sure that an item row is in hand. After a refused save the
// entry is still in editing, and addPriceRow stops on that.
void TPricingScreen::giveDefaultRoundingAmount()
{
    if (qryMasterEntry_->fieldByName(kNearestAmount).asDouble() != 0)
        return;
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(kNearestAmount).setValue(QVariant::fromValue(GetDefaultNearestAmount()));
    common::PostDataSetWithRetry(*qryMasterEntry_);
}

void TPricingScreen::itemRowChanged()
{
    TItemScreenBase::itemRowChanged();
    showRoundingAmount();
    updateRestrictControls();
}

// The company's style may change while the screen is hidden, so it is read on every show. The
// label and the calculation take it from the same text and cannot disagree.
void TPricingScreen::showEvent(QShowEvent *event)
{
    TItemScreenBase::showEvent(event);
    core::RunHandler([this] {
        const QString style = CompanyRoundStyle();
        m_roundStyle = RoundStyleOf(style);
        lblRoundToNearest->setText(style + QStringLiteral(" to the nearest"));
    });
}

// The save is put off with a zero timer until the focus event has been dealt with, so a supplier
// typed last is already in the row. Having this as its context, the timer does not fire once the
// screen is destroyed. The event itself is passed on.
bool TPricingScreen::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving the restriction's controls saves the item row; the lookup
    // edit writes a typed supplier on its own way out first.
    if ((watched == chkRestrictPurchasing || watched == edtPrimarySupplier) && event->type() == QEvent::FocusOut)
        QTimer::singleShot(0, this, [this] { core::RunHandler([this] { common::PostDataSetWithRetry(*qryMasterEntry_); }); });
    return TItemScreenBase::eventFilter(watched, event);
}

void TPricingScreen::acAddExecute()
{
    core::RunHandler([this] { addPriceRow(); });
}

// Starts a row in the grid in front, with the Detail page shown first so that the user sees it.
void TPricingScreen::addPriceRow()
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    pcMaster->setCurrentWidget(tsEntry);
    // The page change may be refused; then no row is started out of sight.
    if (pcMaster->currentWidget() != tsEntry)
        return;
    if (m_decl.defaultRoundingOnAdd)
        giveDefaultRoundingAmount();
    // An item entry still in editing, after a refused save of the default amount or from earlier
    // input, stops the new row.
    if (qryMasterEntry_->isEditing())
        return;
    db::SqlDataSet *grid = actionDataSet();
    if (!grid->isActive())
        grid->open();
    common::AppendDataSetRecord(*grid);
    (sellPageShown() ? DBViewSell : DBViewBuy)->setFocus();
}

void TPricingScreen::acSaveExecute()
{
    core::RunHandler([this] { common::PostDataSetWithRetry(*saveTarget()); });
}

void TPricingScreen::acCancelExecute()
{
    core::RunHandler([this] { common::CancelDataSetWithConfirm(*saveTarget()); });
}

void TPricingScreen::acDeleteExecute()
{
    core::RunHandler([this] { deletePriceRow(); });
}

// Deletes the current row of the grid in front after asking. If the user declines, the row
// remains, the buy rows are not empty, and the restriction below is left alone.
void TPricingScreen::deletePriceRow()
{
    db::SqlDataSet *grid = actionDataSet();
    if (!grid->isActive() || grid->isEmpty() || grid->isEditing())
        return;
    common::DeleteRecordWithConfirm(*grid);
    // Without buy prices there is nobody to restrict purchasing to.
    if (grid == qryBuy_ && qryBuy_->isEmpty() && qryMasterEntry_->fieldByName(kRestrict).asInt() == 1) {
        // With the only buy row gone and RESTRICTPURCHASING at 1, the field is set to 0 and saved
        // at once.
        common::EnsureDataSetEditing(*qryMasterEntry_);
        qryMasterEntry_->fieldByName(kRestrict).setValue(0);
        common::PostDataSetWithRetry(*qryMasterEntry_);
    }
}

// Both callbacks hold ItemCode by reference, so they can be used only while this call lasts.
void ShowItemPricing(const QString &ItemCode)
{
    common::OpenScreen(
        frmItemPricing, [&](TfrmItemPricing &f) { core::RunHandler([&] { f.locateItem(ItemCode); }); },
        [&](TfrmItemPricing &f) { f.keepItemCode(ItemCode); });
}

// Everything particular to stock items is in this declaration. ITEMPRICEMETHOD is the PRICINGRULES
// column that gives new sell rows their method. A switch not named here, such as
// buyPageStepsThroughRows, keeps the default of its declaration.
TfrmItemPricing::TfrmItemPricing()
    : TPricingScreen({.master = ItemScreenMaster(),
                      .formName = QStringLiteral("frmItemPricing"),
                      .caption = QStringLiteral("Item Pricing"),
                      .sellTable = QStringLiteral("ITEMSELLPRICES"),
                      .buyTable = QStringLiteral("ITEMBUYPRICES"),
                      .methods = ItemPriceCalculationMethods(),
                      .newRowMethodRule = QStringLiteral("ITEMPRICEMETHOD"),
                      .primarySupplierLookup = 3005,
                      .defaultRoundingOnAdd = true,
                      .roundingBoxTakesSave = true,
                      .navigator = true,
                      .costFields = {headerField("Last Cost", "LASTCOST"), headerField("Average Cost", "AVERAGECOST"),
                                     headerField("Standard Cost", "STANDARDCOST")}})
{
    addRelatedEntry(QStringLiteral("acPriceInquiry"), QStringLiteral("Price Inquiry"));
    addItemCommand(QStringLiteral("acItems"), QStringLiteral("Items"), QStringLiteral("ShowItemMaster"), true, {false});
    addRelatedEntry(QStringLiteral("acPriceLevels"), QStringLiteral("Price Levels"));
    addRelatedEntry(QStringLiteral("acItemPricingGroups"), QStringLiteral("Pricing Groups"));
    // A costing command while this screen is in front is for its item.
    addItemCommand(QStringLiteral("acItemCosting"), QStringLiteral("Item Costing"), QStringLiteral("ShowItemCosting"), false);
    setReportsAction(QStringLiteral("acBTNItemPricingReports"));
}

} // namespace items
