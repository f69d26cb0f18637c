// Item prices: the unit price of every calculation method and break, the
// rounding to an item's rounding amount, the tax conversion of the
// database, and the item pricing screen as a user works it (sell and buy
// rows, their checks, the rounding amount, restricted purchasing, closing
// with pending rows).
#include "common/datasetops.h"
#include "core/dbroutines.h"
#include "core/runstate.h"
#include "pricingtest.h"

#include "items/itemservices.h"
#include "items/master/frmitempricing.h"
#include "items/master/itempricing.h"
#include "platform/ui/dbcontrols.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QTabWidget>
#include <QToolButton>
#include <cmath>

namespace {

using namespace items;

namespace {
db::Money money(const char *text)
{
    return db::Money::parse(QString::fromLatin1(text));
}
} // namespace

// --------------------------------------------------------------- arithmetic

TEST(ItemPriceArithmetic, EveryMethodAndBreakGivesItsUnitPrice)
{
    const db::Money cent(1, 2);
    ItemPriceBases bases;
    bases.StdSellPrice = 200;
    bases.StdBuyPrice = 120;
    bases.LastCost = 110;
    bases.AverageCost = 105;
    bases.StandardCost = 100;
    struct Case {
        const char *method;
        const char *factor;
        const char *unit;
    };
    // Value 10 on each base; the value of "Std Sell Price" means nothing.
    const Case cases[] = {
        {"Std Sell Price", "10", "200"},           {"Std Sell Price - ($Value)", "10", "190"},
        {"Std Sell Price + ($Value)", "10", "210"}, {"Std Sell Price - (%Value)", "10", "180"},
        {"Std Sell Price + (%Value)", "10", "220"}, {"Std Buy Price - ($Value)", "10", "110"},
        {"Std Buy Price + ($Value)", "10", "130"},  {"Std Buy Price - (%Value)", "10", "108"},
        {"Std Buy Price + (%Value)", "10", "132"},  {"Fixed Price ($Value)", "12.5", "12.5"},
        {"Last Cost - ($Value)", "10", "100"},      {"Last Cost + ($Value)", "10", "120"},
        {"Last Cost - (%Value)", "10", "99"},       {"Last Cost + (%Value)", "10", "121"},
        {"Avg Cost- ($Value)", "10", "95"},         {"Avg Cost + ($Value)", "10", "115"},
        {"Avg Cost - (%Value)", "10", "94.5"},      {"Avg Cost + (%Value)", "10", "115.5"},
        {"Std Cost - ($Value)", "10", "90"},        {"Std Cost + ($Value)", "10", "110"},
        {"Std Cost - (%Value)", "10", "90"},        {"Std Cost + (%Value)", "10", "110"},
        // Not among the names: no price.
        {"Avg Cost - ($Value)", "10", "0"},         {"", "10", "0"},
        {"Cost Plus", "10", "0"},
        // The names are matched without regard to the case of the letters.
        {"avg cost- ($value)", "10", "95"},         {"STD SELL PRICE", "10", "200"},
        {"Fixed price ($Value)", "12.5", "12.5"},   {"std cost + (%VALUE)", "10", "110"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.method);
        SellPriceRule rule{QString::fromLatin1(c.method), money(c.factor), {}};
        EXPECT_EQ(CalculateSellRowPrices(rule, bases, cent, RoundStyle::Standard).UnitPrice, money(c.unit));
        if (!money(c.unit).isZero()) {
            EXPECT_EQ(ApplyPriceRule(rule.CalculationMethod, rule.PriceFactor,
                                     bases.of(PriceMethodBase(PriceMethodIndex(rule.CalculationMethod)))),
                      money(c.unit));
        }
    }
    EXPECT_EQ(ItemPriceCalculationMethods().size(), 22);
    EXPECT_EQ(PriceMethodIndex(QStringLiteral("Avg Cost- ($Value)")), 14);
    EXPECT_EQ(PriceMethodIndex(QStringLiteral("avg cost- ($value)")), 14);
    EXPECT_EQ(PriceMethodIndex(QStringLiteral("AVG COST - ($VALUE)")), -1);

    // The breaks: a percentage off the level's price, rounded; under a
    // fixed price the break's own price, as it is; a quantity of 0 or less
    // gives none.
    SellPriceRule discount{QStringLiteral("Std Sell Price - (%Value)"), 10, {{{5, 20}, {0, 30}, {-1, 30}, {50, 33.3333}, {100, 100}}}};
    SellRowPrices p = CalculateSellRowPrices(discount, bases, cent, RoundStyle::Standard);
    EXPECT_EQ(p.UnitPrice, money("180"));
    EXPECT_EQ(*p.BreakPrices[0], money("144"));
    EXPECT_FALSE(p.BreakPrices[1]);
    EXPECT_FALSE(p.BreakPrices[2]);
    EXPECT_EQ(*p.BreakPrices[3], money("120"));
    EXPECT_EQ(*p.BreakPrices[4], money("0"));

    SellPriceRule fixed{kFixedPriceMethod, money("12.5"), {{{10, 11.123456}}}};
    p = CalculateSellRowPrices(fixed, bases, money("0.25"), RoundStyle::Up);
    EXPECT_EQ(p.UnitPrice, money("12.5"));
    EXPECT_EQ(*p.BreakPrices[0], money("11.123456"));

    // "$ Value" for the amounts, "% Value" for percentages and unknown names.
    for (int i = -1; i < 22; ++i) {
        const QString name = i < 0 ? QString() : ItemPriceCalculationMethods().at(i);
        EXPECT_EQ(PriceMethodValueIsAmount(i), !name.isEmpty() && !name.contains(QLatin1String("%Value"))) << i;
    }
}

TEST(ItemPriceArithmetic, RoundingToTheNearestAmount)
{
    struct Case {
        RoundStyle style;
        const char *step;
        const char *price;
        const char *rounded;
    };
    const Case cases[] = {
        {RoundStyle::Up, "0.05", "12.01", "12.05"},
        {RoundStyle::Up, "0.05", "12.05", "12.05"},
        {RoundStyle::Up, "0.01", "180", "180"},
        {RoundStyle::Down, "0.05", "12.04", "12.0"},
        {RoundStyle::Down, "0.1", "0.3", "0.3"},
        {RoundStyle::Standard, "0.05", "12.02", "12.0"},
        {RoundStyle::Standard, "0.05", "12.025", "12.05"},
        {RoundStyle::Standard, "0.01", "0.125", "0.13"},
        {RoundStyle::Standard, "1.0", "2.5", "3.0"},
        // Negative prices by the same formulas, trunc cutting toward zero:
        // -12.01 / 0.05 is -240.2; up: trunc(-239.200001) = -239; down:
        // trunc(-240.199998) = -240; standard: the remainder -0.03 is below
        // half of 0.05, so down.
        {RoundStyle::Up, "0.05", "-12.01", "-11.95"},
        {RoundStyle::Down, "0.05", "-12.01", "-12.00"},
        {RoundStyle::Standard, "0.05", "-12.03", "-12.00"},
        {RoundStyle::Standard, "0.05", "-12.01", "-12.00"},
        {RoundStyle::Up, "0.05", "-12.05", "-12.00"},
        {RoundStyle::Down, "0.05", "-12.05", "-12.00"},
        {RoundStyle::Standard, "0.01", "-12.345", "-12.34"},
        // A quotient that does not end (2.765 / 0.03 = 92.1666...) and one
        // whose whole part gains a digit (999999.8 up is 1000000).
        {RoundStyle::Up, "0.03", "2.765", "2.79"},
        {RoundStyle::Standard, "0.03", "2.765", "2.76"},
        {RoundStyle::Up, "0.05", "49999.99", "50000.00"},
        {RoundStyle::Standard, "0.000001", "1.2345674", "1.234567"},
        // No step, or a fine step on a large price: to the cent.
        {RoundStyle::Standard, "0", "12.345", "12.35"},
        {RoundStyle::Standard, "0.001", "900000.1234", "900000.12"},
        {RoundStyle::Standard, "0.001", "799999.1234", "799999.123"},
        {RoundStyle::None, "0.05", "12.02", "12.02"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.price) + " by " + c.step);
        EXPECT_EQ(RoundToNearestAmount(money(c.price), money(c.step), c.style), money(c.rounded));
    }
    // The price comes first, the amount second: 12.01 up to 0.05 is 12.05;
    // the other way round it would be 0.05 up to 12.01, that is 12.01.
    EXPECT_EQ(RoundToNearestAmount(money("12.01"), money("0.05"), RoundStyle::Up), money("12.05"));
    EXPECT_EQ(RoundStyleOf(QStringLiteral("Round Up")), RoundStyle::Up);
    EXPECT_EQ(RoundStyleOf(QStringLiteral("Round Down")), RoundStyle::Down);
    EXPECT_EQ(RoundStyleOf(QStringLiteral("Round Standard")), RoundStyle::Standard);
    EXPECT_EQ(RoundStyleOf(QStringLiteral("round up")), RoundStyle::Up);
    EXPECT_EQ(RoundStyleOf(QStringLiteral("Round Upwards")), RoundStyle::None);

    for (const auto &[decimals, amount] : {std::pair{2, "0.01"}, std::pair{3, "0.001"}, std::pair{4, "0.0001"},
                                           std::pair{5, "0.00001"}, std::pair{6, "0.000001"}, std::pair{0, "0.01"},
                                           std::pair{7, "0.01"}})
        EXPECT_EQ(GetDefaultNearestAmount(decimals).toString(), QString::fromLatin1(amount)) << decimals;

    EXPECT_DOUBLE_EQ(*StandardMarginPercent(200, 120), 40);
    EXPECT_DOUBLE_EQ(*StandardMarginPercent(3, 2), 33.33);
    EXPECT_DOUBLE_EQ(*StandardMarginPercent(3, 1), 66.67);
    EXPECT_FALSE(StandardMarginPercent(0, 10));
}

// ------------------------------------------------------------------ screen

class PricingTest : public pricingtest::PricingScreensTest {
protected:
    void SetUp() override
    {
        PricingScreensTest::SetUp();
        exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL, CURRENCYCODE) values ('RETAIL', 'NZD')"));
        exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL, CURRENCYCODE) values ('TRADE', 'AUD')"));
        exec(QStringLiteral("insert into PRICELEVELS (PRICELEVEL) values ('WEB')"));
        exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER, CURRENCYCODE) values ('ACME', 'USD')"));
        exec(QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('BETA')"));
        exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT) values ('EA')"));
        exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT) values ('BOX')"));
        addItem(QStringLiteral("WIDGET"), 0.01);
        addItem(QStringLiteral("GADGET"), 0);
        exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, "
                            "BREAK1QTY, BREAK1PERCENT) values ('WIDGET', 'RETAIL', 'Fixed Price ($Value)', 12.5, 10, 11)"));
        exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, "
                            "BREAK1QTY, BREAK1PERCENT) values ('WIDGET', 'TRADE', 'Std Sell Price - (%Value)', 10, 5, 20)"));
        exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                            "values ('WIDGET', 'WEB', 'Std Sell Price', 99)"));
    }

    void addItem(const QString &code, double nearest)
    {
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, STDSELLPRICE, "
                            "STDBUYPRICE, LASTCOST, AVERAGECOST, STANDARDCOST, NEARESTAMOUNT) "
                            "values (:C, 'Test item', 'EA', 'Active', 200, 120, 110, 105, 100, :N)"),
             {{QStringLiteral("C"), code}, {QStringLiteral("N"), nearest}});
    }

    static TfrmItemPricing *openOn(const QString &code)
    {
        ShowItemPricing(code);
        return shownScreen<TfrmItemPricing>();
    }

    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        PricingScreensTest::TearDown();
    }

    // Types into a cell that refuses the text: the message shown, and the
    // cell edited again with the text as typed (null when it is not).
    static QLineEdit *typeRefused(ui::TGridDBTableView *view, int row, const QString &field, const QString &text)
    {
        ui::clearShownMessages();
        typeIntoCell(view, row, columnOf(view, field), text);
        QTest::qWait(20);
        return qobject_cast<QLineEdit *>(view->indexWidget(view->model()->index(row, columnOf(view, field))));
    }

    static QString tooLarge(const char *typed)
    {
        return QStringLiteral("The number \"%1\" is too large for this field. Please enter a smaller number")
            .arg(QLatin1String(typed));
    }
};

TEST_F(PricingTest, ShowsEachLevelWithTheUnitPricesOfItsRuleAndBreaks)
{
    TfrmItemPricing *f = openOn(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Pricing"));
    EXPECT_EQ(f->objectName(), QStringLiteral("frmItemPricing"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtITEMCODE"))->text(), QStringLiteral("WIDGET"));
    EXPECT_EQ(f->edtStdMargin->text(), QStringLiteral("40.00"));
    EXPECT_EQ(f->lblRoundToNearest->text(), QStringLiteral("Round Standard to the nearest"));
    EXPECT_EQ(f->cbxRoundToNearest->currentText(), QStringLiteral("0.01"));
    EXPECT_EQ(f->pcPrices->tabText(0), QStringLiteral("Sell Prices"));
    EXPECT_EQ(f->pcPrices->tabText(1), QStringLiteral("Buy Prices"));

    ui::TGridDBTableView *v = f->DBViewSell;
    ASSERT_EQ(v->model()->rowCount(), 3);
    QStringList captions;
    for (int c = 0; c < v->model()->columnCount(); ++c)
        captions << v->model()->headerData(c, Qt::Horizontal).toString();
    focusRow(v, 1);
    EXPECT_EQ(captions.mid(0, 8), (QStringList{QStringLiteral("Price Level"), QStringLiteral("Price Calculation Method"),
                                               QStringLiteral("Currency"), QStringLiteral("$ Value"),
                                               QStringLiteral("Unit Price"), QStringLiteral("Qty 1 ( >)"),
                                               QStringLiteral("Fixed Price 1"), QStringLiteral("Unit Price 1")}));
    EXPECT_EQ(captions.last(), QStringLiteral("Unit Price 5"));

    // RETAIL: a fixed price, its break at its own price.
    EXPECT_EQ(cell(v, 0, QStringLiteral("CurrencyCode")), QStringLiteral("NZD"));
    EXPECT_EQ(cell(v, 0, QStringLiteral("UnitPrice")), QStringLiteral("12.50"));
    EXPECT_EQ(cell(v, 0, QStringLiteral("UnitPrice1")), QStringLiteral("11.00"));
    EXPECT_EQ(cell(v, 0, QStringLiteral("UnitPrice2")), QString());
    // TRADE: 10% off the standard sell price, the break 20% off that.
    EXPECT_EQ(cell(v, 1, QStringLiteral("CurrencyCode")), QStringLiteral("AUD"));
    EXPECT_EQ(cell(v, 1, QStringLiteral("UnitPrice")), QStringLiteral("180.00"));
    EXPECT_EQ(cell(v, 1, QStringLiteral("UnitPrice1")), QStringLiteral("144.00"));
    // WEB: the standard sell price; its value is neither shown nor edited.
    EXPECT_EQ(cell(v, 2, QStringLiteral("UnitPrice")), QStringLiteral("200.00"));
    EXPECT_EQ(cell(v, 2, QStringLiteral("PRICEFACTOR")), QString());
    EXPECT_FALSE(v->model()->flags(v->model()->index(2, columnOf(v, QStringLiteral("PRICEFACTOR")))) & Qt::ItemIsEditable);
    EXPECT_TRUE(v->model()->flags(v->model()->index(1, columnOf(v, QStringLiteral("PRICEFACTOR")))) & Qt::ItemIsEditable);
    EXPECT_FALSE(v->model()->flags(v->model()->index(1, columnOf(v, QStringLiteral("UnitPrice")))) & Qt::ItemIsEditable);

    // The captions follow the focused row's method.
    focusRow(v, 1);
    EXPECT_EQ(caption(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("% Value"));
    EXPECT_EQ(caption(v, QStringLiteral("BREAK1PERCENT")), QStringLiteral("Discount % 1"));
    EXPECT_EQ(caption(v, QStringLiteral("BREAK5PERCENT")), QStringLiteral("Discount % 5"));
    focusRow(v, 0);
    EXPECT_EQ(caption(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("$ Value"));
    EXPECT_EQ(caption(v, QStringLiteral("BREAK3PERCENT")), QStringLiteral("Fixed Price 3"));

    // Changing a row's value or method shows its new prices at once.
    typeIntoCell(v, 1, columnOf(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("25"));
    EXPECT_EQ(cell(v, 1, QStringLiteral("UnitPrice")), QStringLiteral("150.00"));
    EXPECT_EQ(cell(v, 1, QStringLiteral("UnitPrice1")), QStringLiteral("120.00"));
    chooseInCell(v, 1, QStringLiteral("CALCULATIONMETHOD"), QStringLiteral("Last Cost + ($Value)"));
    EXPECT_EQ(cell(v, 1, QStringLiteral("UnitPrice")), QStringLiteral("135.00"));
    EXPECT_EQ(caption(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("$ Value"));
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(committed(QStringLiteral("select CALCULATIONMETHOD from ITEMSELLPRICES "
                                       "where ITEMCODE='WIDGET' and PRICELEVEL='TRADE'"))
                  .toString(),
              QStringLiteral("Last Cost + ($Value)"));
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select PRICEFACTOR from ITEMSELLPRICES "
                                              "where ITEMCODE='WIDGET' and PRICELEVEL='TRADE'"))
                         .toDouble(),
                     25);

    // The open screen is positioned on another item when asked again.
    ShowItemPricing(QStringLiteral("GADGET"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("GADGET"));
    EXPECT_EQ(f->DBViewSell->model()->rowCount(), 0);
    EXPECT_EQ(f->cbxRoundToNearest->currentIndex(), -1);
}

// Letters in a number cell: a message a user understands, no names of the
// dataset or its fields, and the row keeps the value it had.
TEST_F(PricingTest, LettersInAPriceCellAreRefusedPlainly)
{
    TfrmItemPricing *f = openOn(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *v = f->DBViewSell;
    const QString before = cell(v, 1, QStringLiteral("PRICEFACTOR"));
    ASSERT_FALSE(before.isEmpty());
    ui::clearShownMessages();
    typeIntoCell(v, 1, columnOf(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("abc"));
    QTest::qWait(50);
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    const QString text = ui::shownMessages().first().text;
    EXPECT_EQ(text, QStringLiteral("\"abc\" is not a valid number"));
    for (const char *internal : {"qry", "PRICEFACTOR", "floating point", "field"})
        EXPECT_FALSE(text.contains(QLatin1String(internal))) << text.toStdString();
    EXPECT_EQ(cell(v, 1, QStringLiteral("PRICEFACTOR")), before);
    EXPECT_EQ(cell(v, 1, QStringLiteral("UnitPrice")), QStringLiteral("180.00"));
}

TEST_F(PricingTest, SellRowsAreCheckedBeforeTheyAreSaved)
{
    TfrmItemPricing *f = openOn(QStringLiteral("GADGET"));
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *v = f->DBViewSell;

    // The first row gives the item its rounding amount and the company's
    // method for new rows.
    QTest::keyClick(v, Qt::Key_F5);
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select NEARESTAMOUNT from ITEMMASTER where ITEMCODE='GADGET'")).toDouble(), 0.01);
    EXPECT_EQ(f->cbxRoundToNearest->currentText(), QStringLiteral("0.01"));
    ASSERT_EQ(f->qrySell_->state(), db::DataSetState::Insert);
    EXPECT_EQ(cell(v, 0, QStringLiteral("CALCULATIONMETHOD")), QStringLiteral("Std Sell Price"));
    EXPECT_TRUE(f->acSave->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());

    struct Refusal {
        const char *level;
        const char *method;
        const char *message;
    };
    const Refusal refusals[] = {
        {"  ", "Std Sell Price", "Please select a Price Level"},
        {"RETAIL", "", "Please select a Calculation Method"},
    };
    for (const Refusal &r : refusals) {
        SCOPED_TRACE(r.message);
        f->qrySell_->fieldByName(QStringLiteral("PRICELEVEL")).setValue(QString::fromLatin1(r.level));
        chooseInCell(v, 0, QStringLiteral("CALCULATIONMETHOD"), QString::fromLatin1(r.method));
        QTest::keyClick(v, Qt::Key_F6);
        EXPECT_EQ(lastMessageText(), QString::fromLatin1(r.message));
        EXPECT_EQ(f->qrySell_->state(), db::DataSetState::Insert);
    }
    // A row without a method is worth nothing.
    EXPECT_EQ(cell(v, 0, QStringLiteral("UnitPrice")), QStringLiteral("0.00"));

    // A level typed in another case is the level as stored.
    chooseInCell(v, 0, QStringLiteral("CALCULATIONMETHOD"), QStringLiteral("Std Sell Price + (%Value)"));
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("PRICELEVEL")), QStringLiteral("retail"));
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("PRICEFACTOR")), QStringLiteral("10"));
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(f->qrySell_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select PRICELEVEL from ITEMSELLPRICES where ITEMCODE='GADGET'")).toString(),
              QStringLiteral("RETAIL"));
    EXPECT_EQ(cell(v, 0, QStringLiteral("UnitPrice")), QStringLiteral("220.00"));
    EXPECT_TRUE(f->acDelete->isEnabled());

    // A second row for the level, in any letter case, is refused.
    ui::clearShownMessages();
    QTest::keyClick(v, Qt::Key_F5);
    f->qrySell_->fieldByName(QStringLiteral("PRICELEVEL")).setValue(QStringLiteral("Retail"));
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate Price Levels are not allowed"));
    EXPECT_EQ(f->qrySell_->state(), db::DataSetState::Insert);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMSELLPRICES where ITEMCODE='GADGET'")).toInt(), 1);
    // The database refuses one too, should anything else try.
    EXPECT_THROW(exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD) "
                                     "values ('GADGET', 'retail', 'Std Sell Price')")),
                 db::DbError);
    QTest::keyClick(v, Qt::Key_F7);
    EXPECT_EQ(f->qrySell_->state(), db::DataSetState::Browse);
    EXPECT_EQ(v->model()->rowCount(), 1);

    // Delete asks first and removes the row.
    QTest::keyClick(v, Qt::Key_F8);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Are you sure you wish to delete this Record?"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMSELLPRICES where ITEMCODE='GADGET'")).toInt(), 0);
    EXPECT_FALSE(f->acDelete->isEnabled());
}

TEST_F(PricingTest, ChoosingARoundingAmountRecalculatesThePrices)
{
    exec(QStringLiteral("update ITEMSELLPRICES set PRICEFACTOR = 12.4 where PRICELEVEL='RETAIL'"));
    exec(QStringLiteral("update ITEMSELLPRICES set PRICEFACTOR = 3.3 where PRICELEVEL='TRADE'"));
    TfrmItemPricing *f = openOn(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *v = f->DBViewSell;
    EXPECT_EQ(cell(v, 0, QStringLiteral("UnitPrice")), QStringLiteral("12.40"));
    EXPECT_EQ(cell(v, 1, QStringLiteral("UnitPrice")), QStringLiteral("193.40"));

    f->cbxRoundToNearest->setFocus();
    const int at = f->cbxRoundToNearest->findText(QStringLiteral("0.25"));
    f->cbxRoundToNearest->setCurrentIndex(at);
    emit f->cbxRoundToNearest->textActivated(QStringLiteral("0.25"));
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select NEARESTAMOUNT from ITEMMASTER where ITEMCODE='WIDGET'")).toDouble(), 0.25);
    EXPECT_EQ(cell(v, 0, QStringLiteral("UnitPrice")), QStringLiteral("12.50"));
    EXPECT_EQ(cell(v, 1, QStringLiteral("UnitPrice")), QStringLiteral("193.50"));
    // The break of a fixed price stays as it is.
    EXPECT_EQ(cell(v, 0, QStringLiteral("UnitPrice1")), QStringLiteral("11.00"));
    EXPECT_EQ(cell(v, 1, QStringLiteral("UnitPrice1")), QStringLiteral("154.75"));

    // Rounding applies to sell prices only.
    f->pcPrices->setCurrentWidget(f->tsBuy);
    EXPECT_FALSE(f->cbxRoundToNearest->isEnabled());
    f->pcPrices->setCurrentWidget(f->tsSell);
    EXPECT_TRUE(f->cbxRoundToNearest->isEnabled());
}

TEST_F(PricingTest, BuyRowsAndRestrictedPurchasing)
{
    TfrmItemPricing *f = openOn(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    f->pcPrices->setCurrentWidget(f->tsBuy);
    ui::TGridDBTableView *v = f->DBViewBuy;
    QStringList captions;
    for (int c = 0; c < v->model()->columnCount(); ++c)
        captions << v->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions.mid(0, 9), (QStringList{QStringLiteral("Supplier"), QStringLiteral("Currency Code"),
                                               QStringLiteral("Unit"), QStringLiteral("Conversion"),
                                               QStringLiteral("Supplier Item Code"), QStringLiteral("Supplier Description"),
                                               QStringLiteral("Unit Price"), QStringLiteral("Qty 1 ( > )"),
                                               QStringLiteral("Unit Price 1")}));
    // Nothing to restrict purchasing to yet; the actions follow this page.
    EXPECT_FALSE(f->chkRestrictPurchasing->isEnabled());
    EXPECT_FALSE(f->edtPrimarySupplier->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());

    QTest::keyClick(v, Qt::Key_F5);
    ASSERT_EQ(f->qryBuy_->state(), db::DataSetState::Insert);
    EXPECT_EQ(cell(v, 0, QStringLiteral("PURCHASEUNIT")), QStringLiteral("EA"));
    EXPECT_EQ(cell(v, 0, QStringLiteral("PURCHASECONVERSION")), QStringLiteral("1"));
    // The checks, in order.
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Supplier"));
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("SUPPLIER")), QStringLiteral("acme"));
    EXPECT_EQ(cell(v, 0, QStringLiteral("SUPPLIER")), QStringLiteral("ACME"));
    EXPECT_EQ(cell(v, 0, QStringLiteral("CURRENCYCODE")), QStringLiteral("USD"));
    f->qryBuy_->fieldByName(QStringLiteral("PURCHASEUNIT")).setValue(QString());
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Unit"));
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("PURCHASEUNIT")), QStringLiteral("BOX"));
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Unit Price"));
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("UNITBUYPRICE")), QStringLiteral("0"));
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Unit Price"));
    EXPECT_EQ(f->qryBuy_->state(), db::DataSetState::Insert);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMBUYPRICES")).toInt(), 0);
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("UNITBUYPRICE")), QStringLiteral("4.5"));
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(f->qryBuy_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select SUPPLIER || '/' || CURRENCYCODE || '/' || PURCHASEUNIT || '/' || UNITBUYPRICE "
                                       "from ITEMBUYPRICES where ITEMCODE='WIDGET'"))
                  .toString(),
              QStringLiteral("ACME/USD/BOX/4.5000"));
    // Amounts show in the supplier's currency.
    exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('USD', 'US$')"));
    core::LoadCurrencySymbols();
    f->pcPrices->setCurrentWidget(f->tsSell);
    f->pcPrices->setCurrentWidget(f->tsBuy);
    EXPECT_TRUE(cell(v, 0, QStringLiteral("UNITBUYPRICE")).contains(QLatin1String("US$"))) << cell(v, 0, QStringLiteral("UNITBUYPRICE")).toStdString();
    EXPECT_TRUE(cell(v, 0, QStringLiteral("UNITBUYPRICE")).contains(QLatin1String("4.50")));
    // A second row for the supplier is the database's to refuse.
    EXPECT_THROW(exec(QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, UNITBUYPRICE) values ('WIDGET', 'acme', 1)")),
                 db::DbError);

    // Restricting purchasing clears the primary supplier and lets one of
    // the listed suppliers be chosen; leaving the box saves the item.
    exec(QStringLiteral("update ITEMMASTER set PRIMARYSUPPLIER='BETA' where ITEMCODE='WIDGET'"));
    f->qryMasterEntry_->refreshRecord();
    EXPECT_TRUE(f->chkRestrictPurchasing->isEnabled());
    EXPECT_EQ(f->edtPrimarySupplier->text(), QStringLiteral("BETA"));
    QTest::mouseClick(f->chkRestrictPurchasing, Qt::LeftButton);
    EXPECT_TRUE(f->chkRestrictPurchasing->isChecked());
    EXPECT_TRUE(f->edtPrimarySupplier->isEnabled());
    EXPECT_EQ(f->edtPrimarySupplier->text(), QString());
    f->chkRestrictPurchasing->setFocus();
    v->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select RESTRICTPURCHASING || '/' || coalesce(PRIMARYSUPPLIER, '-') from ITEMMASTER "
                                       "where ITEMCODE='WIDGET'"))
                  .toString(),
              QStringLiteral("1/-"));

    // Deleting the only supplier lifts the restriction.
    focusRow(v, 0);
    EXPECT_TRUE(f->acDelete->isEnabled());
    QTest::keyClick(v, Qt::Key_F8);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMBUYPRICES")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select RESTRICTPURCHASING from ITEMMASTER where ITEMCODE='WIDGET'")).toInt(), 0);
    EXPECT_FALSE(f->chkRestrictPurchasing->isChecked());
    EXPECT_FALSE(f->chkRestrictPurchasing->isEnabled());
    EXPECT_FALSE(f->edtPrimarySupplier->isEnabled());
}

// A price is typed as the user's locale writes it: "1.234,5" is 1234.5
// under German and no number under English, where it is refused with a
// message and nothing is stored.
// The navigator over the pages does with the mouse what F5 to F8 do, on
// the grid of the page shown, after saving what was entered for the item.
TEST_F(PricingTest, TheNavigatorWorksTheRowsOfThePageShown)
{
    TfrmItemPricing *f = openOn(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *v = f->DBViewSell;
    const auto button = [f](const char *name) {
        auto *b = f->DBNavigator->findChild<QToolButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    };
    const auto click = [&](const char *name) {
        QTest::mouseClick(button(name), Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    const auto level = [f] { return f->qrySell_->fieldByName(QStringLiteral("PRICELEVEL")).asString(); };
    EXPECT_TRUE(f->DBNavigator->isVisible());
    EXPECT_FALSE(button("btnSave")->isEnabled());
    EXPECT_FALSE(button("btnCancel")->isEnabled());
    EXPECT_TRUE(button("btnDelete")->isEnabled());

    // Moving through the rows; the rows come ordered by level.
    click("btnLast");
    EXPECT_EQ(level(), QStringLiteral("WEB"));
    click("btnPrior");
    EXPECT_EQ(level(), QStringLiteral("TRADE"));
    click("btnFirst");
    EXPECT_EQ(level(), QStringLiteral("RETAIL"));
    click("btnNext");
    EXPECT_EQ(level(), QStringLiteral("TRADE"));

    // A pending change of the item itself is saved by the first click.
    common::EnsureDataSetEditing(*f->qryMasterEntry_);
    f->qryMasterEntry_->fieldByName(QStringLiteral("NEARESTAMOUNT")).setValue(0.05);
    click("btnNext");
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select NEARESTAMOUNT from ITEMMASTER where ITEMCODE='WIDGET'")).toDouble(), 0.05);

    // Add, a refused save, cancel.
    ui::clearShownMessages();
    click("btnAdd");
    ASSERT_EQ(f->qrySell_->state(), db::DataSetState::Insert);
    EXPECT_TRUE(button("btnSave")->isEnabled());
    EXPECT_FALSE(button("btnDelete")->isEnabled());
    click("btnSave");
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Price Level"));
    EXPECT_EQ(f->qrySell_->state(), db::DataSetState::Insert);
    click("btnCancel");
    EXPECT_EQ(f->qrySell_->state(), db::DataSetState::Browse);
    EXPECT_EQ(v->model()->rowCount(), 3);

    // On the buy page it works the buy rows: add, save, delete.
    f->pcPrices->setCurrentWidget(f->tsBuy);
    ui::TGridDBTableView *b = f->DBViewBuy;
    EXPECT_FALSE(button("btnDelete")->isEnabled());
    click("btnAdd");
    ASSERT_EQ(f->qryBuy_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qrySell_->state(), db::DataSetState::Browse);
    typeIntoCell(b, 0, columnOf(b, QStringLiteral("SUPPLIER")), QStringLiteral("ACME"));
    typeIntoCell(b, 0, columnOf(b, QStringLiteral("UNITBUYPRICE")), QStringLiteral("7.25"));
    click("btnSave");
    EXPECT_EQ(f->qryBuy_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select SUPPLIER || '/' || UNITBUYPRICE from ITEMBUYPRICES where ITEMCODE='WIDGET'"))
                  .toString(),
              QStringLiteral("ACME/7.2500"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMSELLPRICES where ITEMCODE='WIDGET'")).toInt(), 3);
    ui::clearShownMessages();
    click("btnDelete");
    EXPECT_EQ(lastMessageText(), QStringLiteral("Are you sure you wish to delete this Record?"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMBUYPRICES")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMSELLPRICES where ITEMCODE='WIDGET'")).toInt(), 3);
}

// The restriction box is offered while the grid whose rows moved last has
// rows, whichever of the two grids that is.
TEST_F(PricingTest, TheRestrictionBoxFollowsTheGridLastScrolled)
{
    exec(QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) values ('GADGET', 'ACME', 'EA', 3)"));
    TfrmItemPricing *f = openOn(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    // A new item: its buy prices (none) decide.
    EXPECT_FALSE(f->chkRestrictPurchasing->isEnabled());
    focusRow(f->DBViewSell, 1);
    EXPECT_TRUE(f->chkRestrictPurchasing->isEnabled());
    f->pcPrices->setCurrentWidget(f->tsBuy);
    EXPECT_TRUE(f->chkRestrictPurchasing->isEnabled());

    // GADGET: a buy row, no sell rows.
    ShowItemPricing(QStringLiteral("GADGET"));
    ASSERT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("GADGET"));
    EXPECT_TRUE(f->chkRestrictPurchasing->isEnabled());
    f->pcPrices->setCurrentWidget(f->tsSell);
    QTest::keyClick(f->DBViewSell, Qt::Key_F5);
    ASSERT_EQ(f->qrySell_->state(), db::DataSetState::Insert);
    QTest::keyClick(f->DBViewSell, Qt::Key_F7);
    // The sell grid moved last and is empty again.
    EXPECT_FALSE(f->chkRestrictPurchasing->isEnabled());
}

TEST_F(PricingTest, APriceIsTypedAsTheUsersLocaleWritesIt)
{
    TfrmItemPricing *f = openOn(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    f->pcPrices->setCurrentWidget(f->tsBuy);
    ui::TGridDBTableView *v = f->DBViewBuy;
    QTest::keyClick(v, Qt::Key_F5);
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("SUPPLIER")), QStringLiteral("acme"));
    const QString price = QStringLiteral("select UNITBUYPRICE from ITEMBUYPRICES where ITEMCODE='WIDGET'");

    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("UNITBUYPRICE")), QStringLiteral("1.234,5"));
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(f->qryBuy_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(price).toString(), QStringLiteral("1234.5000"));

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    typeIntoCell(v, 0, columnOf(v, QStringLiteral("UNITBUYPRICE")), QStringLiteral("1.234,5"));
    QTest::qWait(10);
    EXPECT_EQ(lastMessageText(), QStringLiteral("\"1.234,5\" is not a valid number"));
    // The cell is edited again with what was typed.
    auto *editor = qobject_cast<QLineEdit *>(v->indexWidget(v->model()->index(0, columnOf(v, QStringLiteral("UNITBUYPRICE")))));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("1.234,5"));
    EXPECT_EQ(f->qryBuy_->state(), db::DataSetState::Browse);
    QTest::keyClick(v, Qt::Key_F6);
    EXPECT_EQ(committed(price).toString(), QStringLiteral("1234.5000"));
    QLocale::setDefault(QLocale::c());
}

// An amount past the money type (18 digits, 4 decimals) typed into either
// grid is refused as too large before anything is stored, whether its
// column is a double ("$ Value") or an exact amount (the buy "Unit Price").
TEST_F(PricingTest, ATypedAmountPastTheMoneyTypeIsRefusedAsTooLarge)
{
    exec(QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, CURRENCYCODE, PURCHASEUNIT, UNITBUYPRICE, "
                        "SYSUNIQUEID) values ('WIDGET', 'ACME', 'USD', 'EA', 7.25, 1)"));
    TfrmItemPricing *f = openOn(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    ui::TGridDBTableView *sell = f->DBViewSell;
    const QString factor = QStringLiteral("select PRICEFACTOR from ITEMSELLPRICES where PRICELEVEL='RETAIL'");
    const QString buyPrice = QStringLiteral("select UNITBUYPRICE from ITEMBUYPRICES where SUPPLIER='ACME'");

    // RETAIL is a fixed price of 12.5: its "$ Value".
    focusRow(sell, 0);
    ASSERT_EQ(caption(sell, QStringLiteral("PRICEFACTOR")), QStringLiteral("$ Value"));
    for (const char *typed : {"99999999999999999", "1000000000000000", "-123456789012345678901"}) {
        SCOPED_TRACE(typed);
        QLineEdit *again = typeRefused(sell, 0, QStringLiteral("PRICEFACTOR"), QLatin1String(typed));
        EXPECT_EQ(lastMessageText(), tooLarge(typed));
        ASSERT_NE(again, nullptr) << "the cell stays in edit";
        EXPECT_EQ(again->text(), QLatin1String(typed));
        QTest::keyClick(again, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->qrySell_->state(), db::DataSetState::Browse);
        EXPECT_EQ(cell(sell, 0, QStringLiteral("PRICEFACTOR")), QStringLiteral("12.50"));
        EXPECT_EQ(cell(sell, 0, QStringLiteral("UnitPrice")), QStringLiteral("12.50"));
    }
    // The fixed price of its break is an amount too.
    QLineEdit *again = typeRefused(sell, 0, QStringLiteral("BREAK1PERCENT"), QStringLiteral("99999999999999999"));
    EXPECT_EQ(lastMessageText(), tooLarge("99999999999999999"));
    ASSERT_NE(again, nullptr);
    QTest::keyClick(again, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(sell, 0, QStringLiteral("UnitPrice1")), QStringLiteral("11.00"));
    QTest::keyClick(sell, Qt::Key_F6);
    EXPECT_EQ(committed(factor).toDouble(), 12.5);
    EXPECT_EQ(committed(QStringLiteral("select BREAK1PERCENT from ITEMSELLPRICES where PRICELEVEL='RETAIL'")).toDouble(),
              11);

    // The largest the money type holds at 4 decimals is taken; "-0" is
    // stored as 0, not as a negative zero.
    typeIntoCell(sell, 0, columnOf(sell, QStringLiteral("PRICEFACTOR")), QStringLiteral("100000000000000"));
    QTest::keyClick(sell, Qt::Key_F6);
    EXPECT_EQ(committed(factor).toDouble(), 1e14);
    EXPECT_EQ(cell(sell, 0, QStringLiteral("PRICEFACTOR")), QStringLiteral("100000000000000.00"));
    typeIntoCell(sell, 0, columnOf(sell, QStringLiteral("PRICEFACTOR")), QStringLiteral("-0"));
    QTest::keyClick(sell, Qt::Key_F6);
    const double zero = committed(factor).toDouble();
    EXPECT_EQ(zero, 0.0);
    EXPECT_FALSE(std::signbit(zero));
    EXPECT_EQ(cell(sell, 0, QStringLiteral("PRICEFACTOR")), QStringLiteral("0.00"));

    // A value stored past the type before it was held to it shows no unit
    // price and leaves the other rows' prices alone.
    exec(QStringLiteral("update ITEMSELLPRICES set PRICEFACTOR = 1e17 where PRICELEVEL='RETAIL'"));
    common::RefreshDataSet(*f->qrySell_, false, true, false);
    EXPECT_EQ(cell(sell, 0, QStringLiteral("UnitPrice")), QString());
    EXPECT_EQ(cell(sell, 1, QStringLiteral("UnitPrice")), QStringLiteral("180.00"));

    // The buy grid's exact Unit Price: too large, not "not a valid number".
    f->pcPrices->setCurrentWidget(f->tsBuy);
    ui::TGridDBTableView *buy = f->DBViewBuy;
    for (const char *typed : {"99999999999999999", "123456789012345678901"}) {
        SCOPED_TRACE(typed);
        QLineEdit *again = typeRefused(buy, 0, QStringLiteral("UNITBUYPRICE"), QLatin1String(typed));
        EXPECT_EQ(lastMessageText(), tooLarge(typed));
        ASSERT_NE(again, nullptr) << "the cell stays in edit";
        QTest::keyClick(again, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->qryBuy_->state(), db::DataSetState::Browse);
    }
    QTest::keyClick(buy, Qt::Key_F6);
    EXPECT_EQ(committed(buyPrice).toString(), QStringLiteral("7.2500"));
}

// Under German every amount on the screen, the header's, the margin and
// both grids', is written with the German separators.
TEST_F(PricingTest, UnderAGermanLocaleEveryAmountShowsInIt)
{
    exec(QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('USD', 'US$')"));
    exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE = 1234.5, STDBUYPRICE = 1100 where ITEMCODE='WIDGET'"));
    exec(QStringLiteral("update ITEMSELLPRICES set PRICEFACTOR = 1234.5 where PRICELEVEL='RETAIL'"));
    exec(QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, CURRENCYCODE, PURCHASEUNIT, PURCHASECONVERSION, "
                        "UNITBUYPRICE, BREAK1QTY, BREAK1BUYPRICE, SYSUNIQUEID) "
                        "values ('WIDGET', 'ACME', 'USD', 'EA', 1.5, 2345.678, 1000, 1999.5, 1)"));
    // The user's locale, as the program takes it from the system when it
    // starts.
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    core::FormatSettings &formats = core::run().RunFormatSettings;
    formats.locale = german;
    formats.currencyString = QStringLiteral("€");
    formats.decimalSeparator = QLatin1Char(',');
    formats.thousandSeparator = QLatin1Char('.');
    core::LoadCurrencySymbols();

    TfrmItemPricing *f = openOn(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtSTDSELLPRICE"))->text(), QStringLiteral("€1.234,50"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtSTDBUYPRICE"))->text(), QStringLiteral("€1.100,00"));
    // (1234.5 - 1100) / 1234.5 x 100 = 10.895...
    EXPECT_EQ(f->edtStdMargin->text(), QStringLiteral("10,90"));

    ui::TGridDBTableView *sell = f->DBViewSell;
    // RETAIL: a fixed price of 1234.5, its break at 11. TRADE: 10 % off
    // 1234.5 is 1111.05, the break 20 % off that 888.84.
    EXPECT_EQ(cell(sell, 0, QStringLiteral("PRICEFACTOR")), QStringLiteral("1.234,50"));
    EXPECT_EQ(cell(sell, 0, QStringLiteral("UnitPrice")), QStringLiteral("1.234,50"));
    EXPECT_EQ(cell(sell, 0, QStringLiteral("UnitPrice1")), QStringLiteral("11,00"));
    EXPECT_EQ(cell(sell, 1, QStringLiteral("UnitPrice")), QStringLiteral("1.111,05"));
    EXPECT_EQ(cell(sell, 1, QStringLiteral("UnitPrice1")), QStringLiteral("888,84"));

    // Typed as German writes it, and shown so.
    typeIntoCell(sell, 0, columnOf(sell, QStringLiteral("PRICEFACTOR")), QStringLiteral("2.000,25"));
    QTest::keyClick(sell, Qt::Key_F6);
    EXPECT_EQ(committed(QStringLiteral("select PRICEFACTOR from ITEMSELLPRICES where PRICELEVEL='RETAIL'")).toDouble(),
              2000.25);
    EXPECT_EQ(cell(sell, 0, QStringLiteral("PRICEFACTOR")), QStringLiteral("2.000,25"));
    EXPECT_EQ(cell(sell, 0, QStringLiteral("UnitPrice")), QStringLiteral("2.000,25"));

    // The buy amounts in the supplier's currency; the conversion a number.
    f->pcPrices->setCurrentWidget(f->tsBuy);
    ui::TGridDBTableView *buy = f->DBViewBuy;
    EXPECT_EQ(cell(buy, 0, QStringLiteral("UNITBUYPRICE")), QStringLiteral("US$2.345,68"));
    EXPECT_EQ(cell(buy, 0, QStringLiteral("BREAK1BUYPRICE")), QStringLiteral("US$1.999,50"));
    EXPECT_EQ(cell(buy, 0, QStringLiteral("BREAK1QTY")), QStringLiteral("1.000"));
    EXPECT_EQ(cell(buy, 0, QStringLiteral("PURCHASECONVERSION")), QStringLiteral("1,5"));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << lastMessageText().toStdString();
}

// An item whose prices are all 1234.5 under German: money shows as the
// header and the buy grid show it, two decimals at least, in the sell grid
// too; the rounding amounts are offered and read with the German comma.
TEST_F(PricingTest, UnderAGermanLocaleTheSellGridShowsMoneyAndTheRoundingAmountsTheComma)
{
    addItem(QStringLiteral("BOLT-M8"), 0.01);
    exec(QStringLiteral("update ITEMMASTER set STDSELLPRICE = 1234.5, STDBUYPRICE = 1234.5 where ITEMCODE='BOLT-M8'"));
    exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                        "values ('BOLT-M8', 'RETAIL', 'Fixed Price ($Value)', 1)"));
    exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                        "values ('BOLT-M8', 'TRADE', 'Std Sell Price - (%Value)', 12.5)"));
    exec(QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE, SYSUNIQUEID) "
                        "values ('BOLT-M8', 'BETA', 'EA', 1234.5, 1)"));
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    core::FormatSettings &formats = core::run().RunFormatSettings;
    formats.locale = german;
    formats.currencyString = QStringLiteral("€");
    formats.decimalSeparator = QLatin1Char(',');
    formats.thousandSeparator = QLatin1Char('.');
    core::LoadCurrencySymbols();

    TfrmItemPricing *f = openOn(QStringLiteral("BOLT-M8"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtSTDSELLPRICE"))->text(), QStringLiteral("€1.234,50"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtSTDBUYPRICE"))->text(), QStringLiteral("€1.234,50"));

    ui::TGridDBTableView *sell = f->DBViewSell;
    focusRow(sell, 0);
    ASSERT_EQ(caption(sell, QStringLiteral("PRICEFACTOR")), QStringLiteral("$ Value"));
    typeIntoCell(sell, 0, columnOf(sell, QStringLiteral("PRICEFACTOR")), QStringLiteral("1234,5"));
    QTest::keyClick(sell, Qt::Key_F6);
    EXPECT_EQ(committed(QStringLiteral("select PRICEFACTOR from ITEMSELLPRICES where ITEMCODE='BOLT-M8' and "
                                       "PRICELEVEL='RETAIL'"))
                  .toDouble(),
              1234.5);
    EXPECT_EQ(cell(sell, 0, QStringLiteral("PRICEFACTOR")), QStringLiteral("1.234,50"));
    EXPECT_EQ(cell(sell, 0, QStringLiteral("UnitPrice")), QStringLiteral("1.234,50"));
    // A percentage stays the number it is; its price is money:
    // 1234.5 less 12.5 % is 1080.1875, to the nearest 0.01 1080.19.
    EXPECT_EQ(cell(sell, 1, QStringLiteral("PRICEFACTOR")), QStringLiteral("12,5"));
    EXPECT_EQ(cell(sell, 1, QStringLiteral("UnitPrice")), QStringLiteral("1.080,19"));
    // A price with more decimals than two keeps them.
    typeIntoCell(sell, 0, columnOf(sell, QStringLiteral("PRICEFACTOR")), QStringLiteral("1234,5678"));
    QTest::keyClick(sell, Qt::Key_F6);
    EXPECT_EQ(cell(sell, 0, QStringLiteral("PRICEFACTOR")), QStringLiteral("1.234,5678"));

    // The rounding amounts as German writes them; one chosen is stored and
    // the prices follow it: 1080.1875 to the nearest 5 is 1080.
    EXPECT_EQ(f->cbxRoundToNearest->currentText(), QStringLiteral("0,01"));
    const int five = f->cbxRoundToNearest->findText(QStringLiteral("5,00"));
    ASSERT_GE(five, 0);
    EXPECT_EQ(f->cbxRoundToNearest->findText(QStringLiteral("5.00")), -1);
    f->cbxRoundToNearest->setFocus();
    f->cbxRoundToNearest->setCurrentIndex(five);
    emit f->cbxRoundToNearest->textActivated(f->cbxRoundToNearest->itemText(five));
    EXPECT_EQ(committed(QStringLiteral("select NEARESTAMOUNT from ITEMMASTER where ITEMCODE='BOLT-M8'")).toDouble(), 5);
    EXPECT_EQ(cell(sell, 1, QStringLiteral("UnitPrice")), QStringLiteral("1.080,00"));

    f->pcPrices->setCurrentWidget(f->tsBuy);
    EXPECT_EQ(cell(f->DBViewBuy, 0, QStringLiteral("UNITBUYPRICE")), QStringLiteral("€1.234,50"));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << lastMessageText().toStdString();
}

TEST_F(PricingTest, ClosingOffersToSaveEveryPendingRow)
{
    TfrmItemPricing *f = openOn(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    typeIntoCell(f->DBViewSell, 1, columnOf(f->DBViewSell, QStringLiteral("PRICEFACTOR")), QStringLiteral("15"));
    ASSERT_EQ(f->qrySell_->state(), db::DataSetState::Edit);
    QPointer<TfrmItemPricing> guard(f);
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(lastMessageText(), QStringLiteral("Do you wish to save pending changes?"));
    EXPECT_TRUE(guard.isNull());
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select PRICEFACTOR from ITEMSELLPRICES where PRICELEVEL='TRADE'")).toDouble(), 15);

    // A pending row that is refused keeps the screen open with it.
    f = openOn(QStringLiteral("WIDGET"));
    ASSERT_NE(f, nullptr);
    f->pcPrices->setCurrentWidget(f->tsBuy);
    QTest::keyClick(f->DBViewBuy, Qt::Key_F5);
    guard = f;
    f->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard.isNull());
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select a Supplier"));
    EXPECT_EQ(f->qryBuy_->state(), db::DataSetState::Insert);
}

TEST_F(PricingTest, ListPageAndRelatedCommands)
{
    QList<QVariantList> &itemMaster = stubRoutine(QStringLiteral("ShowItemMaster"));
    exec(QStringLiteral("update ITEMMASTER set ITEMSTATUS='Obsolete' where ITEMCODE='GADGET'"));
    TfrmItemPricing *f = openOn(QString());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_EQ(f->DBView->model()->rowCount(), 1);
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Obsolete Status"));
    QTest::mouseClick(f->chbxListStatus, Qt::LeftButton);
    EXPECT_EQ(f->DBView->model()->rowCount(), 2);
    QStringList captions;
    for (int c = 0; c < f->DBView->model()->columnCount(); ++c)
        captions << f->DBView->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Item Code"), QStringLiteral("Description"), QStringLiteral("Unit"),
                                     QStringLiteral("Status"), QStringLiteral("Std Buy Price"),
                                     QStringLiteral("Std Sell Price")}));

    // Enter opens the row's entry page.
    f->DBView->setFocus();
    f->DBView->setCurrentIndex(f->DBView->model()->index(1, 0));
    QTest::keyClick(f->DBView, Qt::Key_Return);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString(), QStringLiteral("WIDGET"));
    EXPECT_EQ(f->DBViewSell->model()->rowCount(), 3);

    // A double click on a price level opens the price levels.
    QList<QVariantList> &typesEditor = stubRoutine(QStringLiteral("ShowTypesEditor"));
    const QRect level = f->DBViewSell->visualRect(f->DBViewSell->model()->index(0, 0));
    QTest::mouseClick(f->DBViewSell->viewport(), Qt::LeftButton, {}, level.center());
    QTest::mouseDClick(f->DBViewSell->viewport(), Qt::LeftButton, {}, level.center());
    ASSERT_EQ(typesEditor.size(), 1);
    EXPECT_EQ(typesEditor.first().value(0).toInt(), 42);
    if (QWidget *editor = f->DBViewSell->indexWidget(f->DBViewSell->model()->index(0, 0)))
        QTest::keyClick(editor, Qt::Key_Escape);

    // Leaving the entry page saves the item row; on the list no price row
    // can be deleted unseen.
    QTest::mouseClick(f->chkRestrictPurchasing, Qt::LeftButton);
    EXPECT_FALSE(f->chkRestrictPurchasing->isEnabled()); // no buy rows
    f->qryMasterEntry_->edit();
    f->qryMasterEntry_->fieldByName(QStringLiteral("PRIMARYSUPPLIER")).setValue(QStringLiteral("BETA"));
    EXPECT_TRUE(f->acDelete->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed(QStringLiteral("select PRIMARYSUPPLIER from ITEMMASTER where ITEMCODE='WIDGET'")).toString(),
              QStringLiteral("BETA"));
    EXPECT_FALSE(f->acDelete->isEnabled());
    // An empty list has no entry page.
    QTest::keyClicks(f->GridSearch, QStringLiteral("nothing like it"));
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    ASSERT_EQ(f->DBView->model()->rowCount(), 0);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    f->GridSearch->clear();
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    ASSERT_TRUE(f->locateItem(QStringLiteral("WIDGET")));

    // "Items" of the Related menu opens the item master at this item.
    QAction *items = f->pmnuRelated->findChild<QAction *>(QStringLiteral("mnuItems"));
    ASSERT_NE(items, nullptr);
    items->trigger();
    ASSERT_EQ(itemMaster.size(), 1);
    EXPECT_EQ(itemMaster.first().value(0).toString(), QStringLiteral("WIDGET"));
    QStringList related;
    for (QAction *a : f->pmnuRelated->actions())
        related << a->text();
    EXPECT_EQ(related.mid(0, 4), (QStringList{QStringLiteral("Price Inquiry"), QStringLiteral("Items"),
                                              QStringLiteral("Price Levels"), QStringLiteral("Pricing Groups")}));

    // The costing command opens costing for the item shown.
    core::dmModule()->MainActions->find(QStringLiteral("acItemCosting"))->execute();
    QWidget *costing = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmItemCosting") && w->isVisible())
            costing = w;
    ASSERT_NE(costing, nullptr);
    EXPECT_EQ(costing->findChild<db::SqlDataSet *>(QStringLiteral("qryMasterEntry_"))->fieldByName(QStringLiteral("ITEMCODE")).asString(),
              QStringLiteral("WIDGET"));
}

TEST_F(PricingTest, TaxOfTheItemsTaxGroup)
{
    if (committed(QStringLiteral("select count(*) from SYSTEMMASTER")).toInt() == 0)
        exec(QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) values ('T')"));
    exec(QStringLiteral("update SYSTEMMASTER set DEFAULTSALESTAXGROUP = 'LOCAL', DEFAULTTAXCODE = 'ZERO'"));
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"));
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('OLD', 12.5)"));
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('ZERO', 0)"));
    exec(QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
                        "values ('LOCAL', 'STD', 'OLD', '2000-01-01')"));
    exec(QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
                        "values ('LOCAL', 'STD', 'GST', '2010-10-01')"));
    exec(QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
                        "values ('LOCAL', 'STD', 'ZERO', '2999-01-01')"));
    exec(QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('EXPORT', 'STD', 'ZERO')"));
    // The prices go in and come back exact, at the four decimals the
    // procedure works in; the tax in force today is GST at 15 %.
    struct Case {
        const char *direction, *group;
        db::Money price;
        const char *expected;
    };
    const db::Money tenth = db::Money::parse(QStringLiteral("0.1")), fifth = db::Money::parse(QStringLiteral("0.2"));
    const Case cases[] = {
        {"Nett", "STD", 100, "115.0000"},
        {"IncTax", "std", 115, "100.0000"},
        {"Nett", "STD", db::Money::parse(QStringLiteral("10.00")), "11.5000"},
        {"IncTax", "STD", db::Money::parse(QStringLiteral("11.50")), "10.0000"},
        // 0.1 + 0.2 is 0.3 here, not 0.30000000000000004; with tax 0.345,
        // which a double holds only as 0.34499999999999997.
        {"Nett", "STD", tenth + fifth, "0.3450"},
        {"IncTax", "STD", db::Money::parse(QStringLiteral("0.345")), "0.3000"},
        // 10.01 / 1.15 is 8.704347..., four decimals kept.
        {"IncTax", "STD", db::Money::parse(QStringLiteral("10.01")), "8.7043"},
        // A group the matrix does not know takes the company's default code.
        {"Nett", "NONE", 100, "100.0000"},
        {"Other", "STD", 100, "100.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.direction) + " " + c.price.toString().toStdString());
        const db::Money r = ReturnPriceWithTax(QString::fromLatin1(c.direction), QString::fromLatin1(c.group), c.price);
        EXPECT_EQ(r.toString(), QString::fromLatin1(c.expected));
    }
    // Rounded to cents the exact 0.345 is 0.35, half away from zero.
    EXPECT_EQ(db::roundToCurrency(ReturnPriceWithTax(QStringLiteral("Nett"), QStringLiteral("STD"), tenth + fifth), 2)
                  .toString(),
              QStringLiteral("0.35"));
}

} // namespace
