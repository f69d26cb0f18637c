// "Price Inquiry": what a customer or a prospect would pay, typed into the
// screen as the counter does, and the level prices of the database beside
// the engine's own.
#include "../documents/documentstest.h"

#include "core/actiondispatch.h"
#include "core/runstate.h"
#include "items/itemservices.h"
#include "sales/frmpriceinquiry.h"
#include "sales/priceinquiry.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace {

using sales::TfrmPriceInquiry;

// Parses the text straight into a decimal, so a figure such as 0.405 never passes through a double
// and the comparisons stay exact.
db::Decimal d(const char *text)
{
    return db::Decimal::parse(QString::fromLatin1(text));
}

// Quay Cafe (tax group LOCAL, level RETAIL) and the trade prices of
// BOLT-M8: 0.45 standard, less 10 % from 100 at RETAIL, less 15 % at
// TRADE. LOCAL buys GOODS at T15 (15 %); the company's default sales tax
// group PROS at T10 (10 %). WIDGET sells at 100 with no level prices.
class PriceInquiryTest : public documentstest::DocumentsTest {
protected:
    // The tests compare whole texts such as "$48.60", so the currency string and separators are
    // fixed here before a form is opened. The rows are the smallest set in which each pricing rule
    // gives a different figure; changing a price or a rate here changes expected values in nearly
    // every test below.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        core::FormatSettings &f = core::run().RunFormatSettings;
        f.currencyString = QStringLiteral("$");
        f.thousandSeparator = QLatin1Char(',');
        f.decimalSeparator = QLatin1Char('.');
        f.currencyFormat = 0;
        f.negCurrencyFormat = 1;
        // With best price and rounding both off, unrounded figures such as 0.3825 survive. The
        // test that compares the database with the engine turns both on later and expects other
        // figures.
        rows({"update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'",
              "insert into TAXCODES (TAXCODE, TAXRATE) values ('T15', 15)",
              "insert into TAXCODES (TAXCODE, TAXRATE) values ('T10', 10)",
              "insert into TAXCODES (TAXCODE, TAXRATE) values ('ZERO', 0)",
              "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
              "values ('LOCAL', 'GOODS', 'T15', '2000-01-01')",
              "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
              "values ('PROS', 'GOODS', 'T10', '2000-01-01')",
              "insert into PRICELEVELS (PRICELEVEL) values ('RETAIL')",
              "insert into PRICELEVELS (PRICELEVEL) values ('TRADE')",
              "insert into PRICELEVELS (PRICELEVEL) values ('SPECIAL')",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP) "
              "values ('BOLT-M8', 'Bolt M8', 'EA', 0.45, 'GOODS')",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP) "
              "values ('WIDGET', 'Widget', 'EA', 100, 'GOODS')",
              "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, BREAK1QTY, "
              "BREAK1PERCENT) values ('BOLT-M8', 'RETAIL', 'Std Sell Price', 0, 100, 10)",
              "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
              "values ('BOLT-M8', 'TRADE', 'Std Sell Price - (%Value)', 15)",
              "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, TAXGROUP, "
              "STDSELLPRICE, STDBUYPRICE) values ('FREIGHT', 'Freight', 'JOB', 'GOODS', 15, 9)",
              "insert into DESCRIPTORSELLPRICES (DESCRIPTORCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
              "values ('FREIGHT', 'RETAIL', 'Std Buy Price + (%Value)', 12.5)",
              "insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL, TAXGROUP) values ('Quay Cafe', 'RETAIL', 'LOCAL')",
              // An override level without prices for BOLT-M8, and one with.
              "insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL, OVERRIDEPRICELEVEL, TAXGROUP) "
              "values ('Harbour Marine', 'RETAIL', 'SPECIAL', 'LOCAL')",
              "insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL, OVERRIDEPRICELEVEL, TAXGROUP) "
              "values ('Dock Co', 'RETAIL', 'TRADE', 'LOCAL')",
              "insert into CUSTOMERMASTER (CUSTOMER, TAXGROUP) values ('Walk In', 'LOCAL')"});
        // ZERO differs from both T15 and T10, so a price that fell back to this code would show
        // the wrong tax code and equal amounts with and without tax.
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("ZERO"));
        // PROS is given to no customer above, so T10 in a result can come only by way of this
        // option.
        setOption(QStringLiteral("DEFAULTSALESTAXGROUP"), QStringLiteral("PROS"));
    }

    // Takes plain literals so that the tests can list their SQL without wrapping each string.
    void rows(std::initializer_list<const char *> statements)
    {
        QStringList sql;
        for (const char *s : statements)
            sql << QLatin1String(s);
        // The overload above hides the base class's function of the same name, so the call has to
        // be qualified; a bare rows(sql) would not compile.
        DocumentsTest::rows(sql);
    }

    // ShowPriceInquiry hands back no form here, so the form is looked for among the top-level
    // widgets. If one is already open, that one is found, whatever customer is passed. The result
    // is null when none is visible, which is why callers assert on it before use.
    static TfrmPriceInquiry *openInquiry(const QString &customer = QString())
    {
        sales::ShowPriceInquiry(customer);
        // The visibility test passes over a form that has been closed but not yet destroyed.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmPriceInquiry *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    // Typed as the user types: the old text selected and replaced, key by
    // key with events between.
    static void type(QLineEdit *edit, const QString &text)
    {
        // Focus comes first and the selection second, so the first key replaces the old text
        // instead of adding to it.
        edit->setFocus();
        edit->selectAll();
        // With an empty text the loop below sends no key at all, so the selected text has to be
        // removed by Delete.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        for (const QChar ch : text) {
            // One key at a time means the form also sees each unfinished entry: "W", "WI" and so
            // on before "WIDGET". Partial codes must therefore be harmless to it.
            QTest::keyClicks(edit, QString(ch));
            QCoreApplication::processEvents();
        }
    }

    // A level typed and taken with Enter.
    static void typeLevel(TfrmPriceInquiry *f, const QString &level)
    {
        // Codes and quantities are typed in these tests without a closing Enter; a level is
        // confirmed with one.
        type(f->edtPriceLevel, level);
        QTest::keyClick(f->edtPriceLevel, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // The order is base, unit and extended price, each without and then with tax. WIDGET at
    // quantity 3 and 15 % gives $100.00, $115.00, $100.00, $115.00, $300.00, $345.00. The expected
    // lists in the tests rely on this order.
    static QStringList shownPrices(const TfrmPriceInquiry *f)
    {
        return {f->edtBaseSellPrice->text(), f->edtBaseSellPriceInc->text(), f->edtUnitPrice->text(),
                f->edtUnitPriceInc->text(),  f->edtExtendedPrice->text(),    f->edtExtendedPriceInc->text()};
    }

    // Reads the display text of the model, so the formatting of the prices is checked along with
    // their values. Rows come in model order and cells are joined by "|", as in "TRADE|$0.3825"; a
    // change in sorting or in the columns fails the comparison too.
    static QStringList gridRows(ui::TGridDBTableView *view)
    {
        QStringList rows;
        for (int r = 0; r < view->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < view->model()->columnCount(); ++c)
                cells << view->model()->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // The level prices of the database by level, each as a normalised
    // number (blank for none).
    std::map<QString, QString> productPrices(const QString &code, const QString &codeType) const
    {
        // Asks the database procedure directly, without the form, so its answer can be set against
        // the engine's. The query is closed before its read transaction is committed.
        db::Database &base = testsupport::sharedAttachment(company);
        db::Transaction read(&base, db::TransactionParams::read());
        db::Query q(&base, QStringLiteral("select PRICELEVEL, UNITPRICE from RETURN_PRODUCTPRICES(:C, :T, '')"),
                    &read);
        q.setParam(QStringLiteral("C"), code);
        q.setParam(QStringLiteral("T"), codeType);
        q.execute();
        std::map<QString, QString> prices;
        // The map sorts its keys and keeps one entry per level, so it would conceal a wrong row
        // order or a repeated level. This list keeps the rows as they came.
        QStringList order;
        while (q.next()) {
            order << q.value(0).toString();
            // Normalising drops trailing zeros, so 36.00 and 36 compare as equal. A null price
            // becomes a blank, which cannot be confused with a price of "0".
            prices[q.value(0).toString()] =
                q.value(1).isNull() ? QString() : q.value(1).value<db::Decimal>().normalized().toString();
        }
        q.close();
        read.commit();
        // Each code must yield one row for every level, in alphabetical order, even a code that
        // has no level prices or does not exist.
        EXPECT_EQ(order, (QStringList{"RETAIL", "SPECIAL", "TRADE"})) << code.toStdString();
        return prices;
    }
};

// Runs the calculation without a form, one case per way of finding the level and the tax. In the
// first case 0.45 less 10 % is 0.405, times 120 is 48.6, and 15 % tax makes these 0.46575 and
// 55.89. In the descriptor case the level adds 12.5 % to the buying price of 9, giving 10.125,
// while the base stays at the standard selling price of 15.
TEST_F(PriceInquiryTest, TheCustomersLevelTaxAndQuantityMakeThePrice)
{
    struct Case {
        const char *what;
        bool prospect;
        // levelField is the level already standing in the field. It decides for a prospect and for
        // a customer without a level; it is blank where the customer's own level is to be found.
        const char *customer, *levelField, *code;
        bool isItem;
        const char *qty;
        // level|unit|extended|base|tax code|unit incl|extended incl|base incl
        const char *expected;
    } const cases[] = {
        {"a break of 10 % from 100 at the customer's level", false, "Quay Cafe", "", "BOLT-M8", true, "120",
         "RETAIL|0.405|48.6|0.45|T15|0.46575|55.89|0.5175"},
        {"an override level without prices for the code", false, "Harbour Marine", "", "BOLT-M8", true, "1",
         "RETAIL|0.45|0.45|0.45|T15|0.5175|0.5175|0.5175"},
        {"an override level with prices for the code", false, "Dock Co", "", "BOLT-M8", true, "2",
         "TRADE|0.3825|0.765|0.45|T15|0.439875|0.87975|0.5175"},
        {"a customer without a level keeps the level shown", false, "Walk In", "TRADE", "BOLT-M8", true, "1",
         "TRADE|0.3825|0.3825|0.45|T15|0.439875|0.439875|0.5175"},
        {"a prospect: the default sales tax code", true, "", "TRADE", "BOLT-M8", true, "1",
         "TRADE|0.3825|0.3825|0.45|T10|0.42075|0.42075|0.495"},
        {"a descriptor at its level", false, "Quay Cafe", "", "FREIGHT", false, "4",
         "RETAIL|10.125|40.5|15|T15|11.64375|46.575|17.25"},
    };
    for (const Case &c : cases) {
        // Names the case in a failure message, since all of them fail at the same line.
        SCOPED_TRACE(c.what);
        sales::PriceInquiryRequest request;
        request.Prospect = c.prospect;
        request.Customer = QLatin1String(c.customer);
        request.PriceLevel = QLatin1String(c.levelField);
        request.Code = QLatin1String(c.code);
        request.IsItem = c.isItem;
        // A descriptor is asked for without a unit; an item goes in with the unit of its master
        // row.
        request.Unit = c.isItem ? QStringLiteral("EA") : QString();
        request.Qty = d(c.qty);
        request.PriceDate = QDate::currentDate();
        const sales::PriceInquiryResult r = sales::CalculatePriceInquiry(request);
        // The eight figures are joined into one text so that a failure shows them all together.
        // Their order has to match the layout given above the expected field.
        EXPECT_EQ(QStringList({r.PriceLevel, r.UnitPrice.normalized().toString(),
                               r.ExtendedPrice.normalized().toString(), r.BaseSellPrice.normalized().toString(),
                               r.TaxCode, r.UnitPriceInclTax.normalized().toString(),
                               r.ExtendedPriceInclTax.normalized().toString(),
                               r.BaseSellPriceInclTax.normalized().toString()})
                      .join(QLatin1Char('|')),
                  QLatin1String(c.expected));
    }

    // These answers agree with the override cases above: TRADE has prices for BOLT-M8, so Dock Co
    // gets its override, while SPECIAL has none and Harbour Marine stays at RETAIL.
    EXPECT_TRUE(items::PriceLevelHasPrices(QStringLiteral("BOLT-M8"), true, QStringLiteral("TRADE")));
    EXPECT_FALSE(items::PriceLevelHasPrices(QStringLiteral("BOLT-M8"), true, QStringLiteral("SPECIAL")));
    EXPECT_TRUE(items::PriceLevelHasPrices(QStringLiteral("FREIGHT"), false, QStringLiteral("RETAIL")));
    // A code counts only under its own kind: FREIGHT asked for as an item, or BOLT-M8 as a
    // descriptor, finds no level prices although the code and level exist.
    EXPECT_FALSE(items::PriceLevelHasPrices(QStringLiteral("FREIGHT"), true, QStringLiteral("RETAIL")));
    EXPECT_FALSE(items::PriceLevelHasPrices(QStringLiteral("BOLT-M8"), false, QStringLiteral("TRADE")));
}

// Walks one form through a whole session, so each step starts from what the last one left: the
// code and the quantity of 120 are still in place when the inquiry turns to a prospect.
TEST_F(PriceInquiryTest, TypedInquiryShowsTaxedPricesAndFollowsTheQuantity)
{
    TfrmPriceInquiry *f = openInquiry(QStringLiteral("Quay Cafe"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(activate(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Price Inquiry"));
    EXPECT_EQ(f->objectName(), QStringLiteral("frmPriceInquiry"));
    EXPECT_TRUE(f->rbCustomer->isChecked());
    EXPECT_TRUE(f->rbItem->isChecked());
    EXPECT_EQ(f->edtCustomer->text(), QStringLiteral("Quay Cafe"));

    type(f->edtCode, QStringLiteral("WIDGET"));
    // The level was not typed: it comes from the customer's row, as the unit and description come
    // from the item's.
    EXPECT_EQ(f->edtPriceLevel->text(), QStringLiteral("RETAIL"));
    EXPECT_EQ(f->edtUnit->text(), QStringLiteral("EA"));
    EXPECT_EQ(f->edtDescription->text(), QStringLiteral("Widget"));
    // The quantity has not been touched yet and counts as 1, so the extended prices equal the unit
    // prices.
    EXPECT_EQ(shownPrices(f), (QStringList{"$100.00", "$115.00", "$100.00", "$115.00", "$100.00", "$115.00"}));
    // RETAIL was inserted without a currency code, so there is no foreign currency to name.
    EXPECT_FALSE(f->edtCurrency->isVisible());
    EXPECT_FALSE(f->lblCurrency->isVisible());

    // Only the extended pair may move: 3 x 100 is 300, and with 15 % tax 345.
    type(f->edtQty, QStringLiteral("3"));
    EXPECT_EQ(shownPrices(f), (QStringList{"$100.00", "$115.00", "$100.00", "$115.00", "$300.00", "$345.00"}));

    // The break of BOLT-M8 from 100: the unit price to its own decimals.
    type(f->edtCode, QStringLiteral("BOLT-M8"));
    // Typing passes through 1 and 12 before 120; the last of them reaches the break at 100 and
    // takes 10 % off 0.45.
    type(f->edtQty, QStringLiteral("120"));
    // The unit price keeps its third decimal, while the extended price of 48.6 is filled up to
    // two.
    EXPECT_EQ(f->edtUnitPrice->text(), QStringLiteral("$0.405"));
    EXPECT_EQ(f->edtBaseSellPrice->text(), QStringLiteral("$0.45"));
    EXPECT_EQ(f->edtExtendedPrice->text(), QStringLiteral("$48.60"));
    const QString route = f->memPriceRoute->toPlainText();
    EXPECT_TRUE(route.contains(QStringLiteral("Price Level ( RETAIL ): $0.45"))) << route.toStdString();
    // The route shows two decimals, so 0.405 reads $0.41 here although the unit price field shows
    // $0.405.
    EXPECT_TRUE(route.contains(QStringLiteral("Qty Break ( 1 ): $0.41"))) << route.toStdString();

    // "Re-Calculate" changes nothing of its own; the inquiry wrote nothing.
    QTest::mouseClick(f->btnRecalculate, Qt::LeftButton);
    EXPECT_EQ(f->edtUnitPrice->text(), QStringLiteral("$0.405"));
    // Counts committed rows, so a sales line stored behind the inquiry would be seen.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESLINES")).toInt(), 0);

    // A prospect: the customer is cleared and closed, the level typed, the
    // tax that of the default sales tax group (10 %).
    f->rbProspect->click();
    EXPECT_TRUE(f->rbProspect->isChecked());
    EXPECT_FALSE(f->edtCustomer->isEnabled());
    EXPECT_TRUE(f->edtCustomer->text().isEmpty());
    EXPECT_TRUE(f->edtPriceLevel->text().isEmpty());
    typeLevel(f, QStringLiteral("TRADE"));
    // TRADE takes 15 % off 0.45, giving 0.3825; the prospect's 10 % tax makes it 0.42075. The
    // quantity is still 120, and as TRADE has no quantity break the extended price is 120 x 0.3825
    // = 45.90.
    EXPECT_EQ(f->edtUnitPrice->text(), QStringLiteral("$0.3825"));
    EXPECT_EQ(f->edtUnitPriceInc->text(), QStringLiteral("$0.42075"));
    EXPECT_EQ(f->edtExtendedPrice->text(), QStringLiteral("$45.90"));

    // Back to a customer: both cleared again.
    f->rbCustomer->click();
    EXPECT_TRUE(f->edtCustomer->isEnabled());
    EXPECT_TRUE(f->edtPriceLevel->text().isEmpty());

    // The guarded pointer turns null when the form is destroyed. The plain pointer f must not be
    // used after the close.
    const QPointer<TfrmPriceInquiry> closing(f);
    QTest::mouseClick(f->btnClose, Qt::LeftButton);
    // A deferred deletion waits for its event, which is delivered here by hand; without this the
    // pointer could still be set when it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
}

// Fills in an item first, so that the change to a descriptor has a quantity, a code, a description
// and prices to clear.
TEST_F(PriceInquiryTest, ADescriptorHidesTheStockAndResetsTheInputs)
{
    TfrmPriceInquiry *f = openInquiry(QStringLiteral("Quay Cafe"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(activate(f));
    type(f->edtCode, QStringLiteral("WIDGET"));
    type(f->edtQty, QStringLiteral("3"));
    // The index is taken once and used after the tab is hidden as well: hiding a tab in a
    // QTabWidget does not renumber the others.
    const int stockTab = f->pcInquiry->indexOf(f->tsInventory);
    EXPECT_TRUE(f->pcInquiry->isTabVisible(stockTab));
    f->pcInquiry->setCurrentWidget(f->tsInventory);
    QStringList captions;
    for (const ui::TGridColumn *c : f->DBViewStock->columns())
        captions << c->caption();
    // Captions are compared as a whole list, so the order of the columns is part of what is
    // checked.
    EXPECT_EQ(captions, (QStringList{"Site Name", "Warehouse", "Location", "OnHand Qty", "Unit", "Serial No",
                                     "Expiry Date", "Batch No", "Revision No", "Grade", "Color", "Size"}));
    EXPECT_TRUE(f->qryStock_->isActive());

    f->rbDescriptor->click();
    EXPECT_FALSE(f->pcInquiry->isTabVisible(stockTab));
    EXPECT_FALSE(f->edtUnit->isEnabled());
    // The tag of the code field goes with the kind of code: 1010 for descriptors here, and 1004
    // once items are chosen again below.
    EXPECT_EQ(f->edtCode->tag(), 1010);
    // The quantity returns to 1, not to blank, and the prices to "$0.00"; the texts are emptied.
    EXPECT_EQ(f->edtQty->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->edtCode->text().isEmpty());
    EXPECT_TRUE(f->edtDescription->text().isEmpty());
    EXPECT_TRUE(f->edtUnit->text().isEmpty());
    EXPECT_EQ(shownPrices(f), (QStringList{"$0.00", "$0.00", "$0.00", "$0.00", "$0.00", "$0.00"}));

    type(f->edtCode, QStringLiteral("FREIGHT"));
    // The unit field is disabled for a descriptor but is still filled from its master row.
    EXPECT_EQ(f->edtUnit->text(), QStringLiteral("JOB"));
    EXPECT_EQ(f->edtDescription->text(), QStringLiteral("Freight"));
    // 9 plus 12.5 % is the RETAIL price, so the customer's level has outlived the change of kind.
    EXPECT_EQ(f->edtUnitPrice->text(), QStringLiteral("$10.125"));

    // A blank code empties the figures and the route.
    type(f->edtCode, QString());
    EXPECT_EQ(shownPrices(f), (QStringList{"$0.00", "$0.00", "$0.00", "$0.00", "$0.00", "$0.00"}));
    EXPECT_TRUE(f->memPriceRoute->toPlainText().isEmpty());

    f->rbItem->click();
    EXPECT_TRUE(f->pcInquiry->isTabVisible(stockTab));
    EXPECT_TRUE(f->edtUnit->isEnabled());
    EXPECT_EQ(f->edtCode->tag(), 1004);
}

// The tab reads nothing until it is shown; once it is showing, a newly typed code refreshes it
// without a further step.
TEST_F(PriceInquiryTest, PriceLevelsTabMatchesTheEngineAndFollowsTheCode)
{
    TfrmPriceInquiry *f = openInquiry(QStringLiteral("Quay Cafe"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(activate(f));
    type(f->edtCode, QStringLiteral("BOLT-M8"));
    EXPECT_FALSE(f->qryPriceLevels_->isActive()); // read only when its tab shows
    f->pcInquiry->setCurrentWidget(f->tsPriceLevels);
    // SPECIAL has no price for BOLT-M8 and shows the standard 0.45. RETAIL also shows 0.45,
    // because its 10 % break begins at 100 and these are prices without a quantity break.
    EXPECT_EQ(gridRows(f->DBViewPriceLevels), (QStringList{"RETAIL|$0.45", "SPECIAL|$0.45", "TRADE|$0.3825"}));
    type(f->edtCode, QStringLiteral("WIDGET"));
    EXPECT_EQ(gridRows(f->DBViewPriceLevels), (QStringList{"RETAIL|$100.00", "SPECIAL|$100.00", "TRADE|$100.00"}));
}

// Sets three sources side by side for every code and level: the procedure in the database, figures
// worked out by hand, and the engine. A change to the rules in the procedure or in the engine
// alone fails here.
TEST_F(PriceInquiryTest, LevelPricesOfTheDatabaseAreTheEnginesProspectPrices)
{
    // COSTED: standard sell 50, buy 30, cost 25; PRICEY: 10 with a level
    // above it.
    rows({"insert into ITEMMASTER (ITEMCODE, ITEMUNIT, STDSELLPRICE, STDBUYPRICE, STANDARDCOST, TAXGROUP) "
          "values ('COSTED', 'EA', 50, 30, 25, 'GOODS')",
          "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
          "values ('COSTED', 'RETAIL', 'Std Cost + (%Value)', 44)",
          "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
          "values ('COSTED', 'TRADE', 'Fixed Price ($Value)', 7.5)",
          "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
          "values ('COSTED', 'SPECIAL', 'std buy price - ($value)', 2)",
          "insert into ITEMMASTER (ITEMCODE, ITEMUNIT, STDSELLPRICE, TAXGROUP) values ('PRICEY', 'EA', 10, 'GOODS')",
          "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
          "values ('PRICEY', 'RETAIL', 'Std Sell Price + ($Value)', 5)"});
    // The three prices are texts in normalised form, "7.5" and not "7.50", since they are compared
    // as strings.
    struct Code {
        const char *code, *unit;
        bool isItem;
        const char *retail, *special, *trade;
    };
    // The parameter is a reference to an array of exactly five, so adding a code to one of the
    // tables means changing the size here and extending the other table too.
    const auto compare = [&](const Code (&codes)[5]) {
        for (const Code &c : codes) {
            SCOPED_TRACE(c.code);
            const QString codeType = c.isItem ? QStringLiteral("Item Code") : QStringLiteral("Descriptor Code");
            const std::map<QString, QString> stored = productPrices(QLatin1String(c.code), codeType);
            const std::map<QString, QString> byHand{
                {"RETAIL", QLatin1String(c.retail)}, {"SPECIAL", QLatin1String(c.special)}, {"TRADE", QLatin1String(c.trade)}};
            // This also covers an empty answer from the procedure, for which the loop below would
            // compare nothing.
            EXPECT_EQ(stored, byHand);
            for (const auto &[level, price] : stored) {
                // The outputs are declared anew for each level, so nothing carries over from one
                // price to the next. Only the returned price is compared.
                db::Money standard, list;
                db::Decimal discount;
                bool taxInclusive = false;
                qint64 special = -1;
                // Asked for a quantity of one, so the break of BOLT-M8 at 100 stays out of play
                // and RETAIL gives 0.45.
                const db::Money engine = items::CalculateSellPrice(
                    standard, list, discount, taxInclusive, special, QString(), QLatin1String(c.code),
                    QLatin1String(c.unit), QDateTime::currentDateTime(), db::Decimal(1), c.isItem, level, nullptr,
                    false, false, QString(), true, false, QString(), QString());
                EXPECT_EQ(engine.normalized().toString(), price) << level.toStdString();
            }
        }
    };
    // COSTED at RETAIL is its cost of 25 plus 44 %, 36; at SPECIAL its buying price of 30 less 2,
    // 28, with the method stored in lower case; at TRADE the fixed 7.5. A level without a row
    // gives the standard price, and an unknown code gives 0, not a blank.
    const Code plain[] = {{"BOLT-M8", "EA", true, "0.45", "0.45", "0.3825"},
                          {"COSTED", "EA", true, "36", "28", "7.5"},
                          {"PRICEY", "EA", true, "15", "10", "10"},
                          {"FREIGHT", "", false, "10.125", "15", "15"},
                          {"NOSUCH", "", true, "0", "0", "0"}};
    // Has to come before the update below, which changes the pricing rules for the rest of the
    // test.
    compare(plain);

    // The company's best price and rounding to the cent, halves up.
    rows({"update PRICINGRULES set GETBESTPRICE = 1, ROUNDUPPRICES = 1, ROUNDSTYLE = 'Round Standard'"});
    // Best price brings PRICEY at RETAIL down from 15 to its standard 10. Rounding turns 0.3825
    // into 0.38 and the half cent of 10.125 into 10.13. Prices already below standard and whole to
    // the cent, such as 7.5, stay as they were.
    const Code rounded[] = {{"BOLT-M8", "EA", true, "0.45", "0.45", "0.38"},
                            {"COSTED", "EA", true, "36", "28", "7.5"},
                            {"PRICEY", "EA", true, "10", "10", "10"},
                            {"FREIGHT", "", false, "10.13", "15", "15"},
                            {"NOSUCH", "", true, "0", "0", "0"}};
    compare(rounded);
}

TEST_F(PriceInquiryTest, AForeignLevelShowsItsCurrencyAndARefusedPriceLeavesNoFigure)
{
    rows({"insert into CURRENCYCODES (CURRENCYCODE, CODEDESCRIPTION, CURRENCYSYMBOL) "
          "values ('AUD', 'Australian Dollar', 'A$')",
          "insert into PRICELEVELS (PRICELEVEL, CURRENCYCODE) values ('AUDL', 'AUD')",
          // A price kept at the level in its currency needs today's rate.
          "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
          "values ('BOLT-M8', 'AUDL', 'Fixed Price ($Value)', 0.6)"});
    TfrmPriceInquiry *f = openInquiry();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(activate(f));
    // The change to a prospect clears the level, so it must come before the level is typed.
    f->rbProspect->click();
    typeLevel(f, QStringLiteral("AUDL"));
    type(f->edtCode, QStringLiteral("WIDGET"));
    EXPECT_TRUE(f->edtCurrency->isVisible());
    EXPECT_TRUE(f->lblCurrency->isVisible());
    EXPECT_EQ(f->edtCurrency->text(), QStringLiteral("AUD"));
    // WIDGET has no price of its own at AUDL: its standard 100 is shown under the level's symbol
    // without conversion, so no exchange rate is needed.
    EXPECT_EQ(f->edtUnitPrice->text(), QStringLiteral("A$100.00"));
    const QString route = f->memPriceRoute->toPlainText();
    EXPECT_TRUE(route.contains(QStringLiteral("Base Sell Price: A$100.00"))) << route.toStdString();
    // The leading space matters: "A$" contains a "$" as well, but only the company's own string
    // would follow a space directly.
    EXPECT_FALSE(route.contains(QStringLiteral(" $"))) << route.toStdString();

    // BOLT-M8 has its own AUDL price, and AUD no rate today.
    ui::clearShownMessages();
    type(f->edtCode, QStringLiteral("BOLT-M8"));
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QStringLiteral("There is no exchange rate for currency AUD")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // A refused price must not leave WIDGET's figures standing. The fields fall to zero and keep
    // the symbol of the level.
    for (const QString &shown : shownPrices(f))
        EXPECT_EQ(shown, QStringLiteral("A$0.00"));
    EXPECT_TRUE(f->memPriceRoute->toPlainText().isEmpty());

    // A level in the company's currency: no currency shown.
    typeLevel(f, QStringLiteral("TRADE"));
    // The code is not typed again: the new level alone brings back a price after the refusal.
    EXPECT_FALSE(f->edtCurrency->isVisible());
    EXPECT_EQ(f->edtUnitPrice->text(), QStringLiteral("$0.3825"));

    // The company's string is replaced in any letter case, and only with a
    // symbol to put in its place.
    const QStringList lines{QStringLiteral("Std Sell Price: NZ$10.00"), QStringLiteral("Special Price: nz$9.50")};
    // The string sought ends in "$", which has to be taken as plain text; read as a pattern it
    // would mean the end of the line and nothing would be replaced.
    EXPECT_EQ(sales::RouteInLevelCurrency(lines, QStringLiteral("nz$"), QStringLiteral("A$")),
              (QStringList{QStringLiteral("Std Sell Price: A$10.00"), QStringLiteral("Special Price: A$9.50")}));
    EXPECT_EQ(sales::RouteInLevelCurrency(lines, QStringLiteral("nz$"), QString()), lines);
}

TEST_F(PriceInquiryTest, ASupersededItemGivesWayToItsSuccessorAfterAPause)
{
    // Supersession is switched on by a rule as well as on the item, so both are set before the
    // form opens.
    rows({"update ITEMRULES set ITEMSUPERSESSIONACTIVE = 1",
          "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP, ITEMSUPERSEDED, "
          "SUPERSESSIONCODE) values ('OLDBOLT', 'Old bolt', 'EA', 5, 'GOODS', 1, 'WIDGET')"});
    TfrmPriceInquiry *f = openInquiry(QStringLiteral("Quay Cafe"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(activate(f));
    EXPECT_EQ(f->SupersedeTimer->interval(), 300);
    ui::clearShownMessages();
    type(f->edtCode, QStringLiteral("OLDBOLT"));
    // Priced as typed until the pause is over.
    EXPECT_EQ(f->edtCode->text(), QStringLiteral("OLDBOLT"));
    // None of these checks runs the event loop, so the timer cannot fire between them, however
    // slow the machine.
    EXPECT_EQ(f->edtUnitPrice->text(), QStringLiteral("$5.00"));
    EXPECT_TRUE(f->SupersedeTimer->isActive());
    // Runs the event loop until the code changes; the limit of 2000 ms leaves ample room over the
    // pause of 300.
    QTRY_COMPARE_WITH_TIMEOUT(f->edtCode->text(), QStringLiteral("WIDGET"), 2000);
    EXPECT_EQ(f->edtDescription->text(), QStringLiteral("Widget"));
    EXPECT_EQ(f->edtUnitPrice->text(), QStringLiteral("$100.00"));
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Item: OLDBOLT was superceded with item: WIDGET")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The successor is no superseded item: the code stays.
    QTest::qWait(400);
    // The wait of 400 ms is longer than the timer's interval, so a second replacement started by
    // the successor would have happened by now.
    EXPECT_EQ(f->edtCode->text(), QStringLiteral("WIDGET"));
}

TEST_F(PriceInquiryTest, OneInquiryIsOpenedByItsActionAndBroughtToTheFront)
{
    core::CallOpenRoutine(QStringLiteral("ShowPriceInquiry"), {QStringLiteral("Quay Cafe")});
    // Passes a blank customer and gets the form opened above; its customer still being there shows
    // that the blank did not overwrite it.
    TfrmPriceInquiry *f = openInquiry();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->edtCustomer->text(), QStringLiteral("Quay Cafe"));
    // A second request finds the open one and leaves its inputs alone.
    core::CallOpenRoutine(QStringLiteral("ShowPriceInquiry"), {QStringLiteral("Harbour Marine")});
    // Counts the visible forms, as the search in openInquiry stops at the first and would not
    // notice a second.
    int open = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<TfrmPriceInquiry *>(w) && w->isVisible())
            ++open;
    EXPECT_EQ(open, 1);
    EXPECT_EQ(f->edtCustomer->text(), QStringLiteral("Quay Cafe"));
    f->close();
    // The closed form is destroyed before the action runs, so what is found next is a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(core::ExecuteActionByName(QStringLiteral("acPriceInquiry")));
    f = openInquiry();
    ASSERT_NE(f, nullptr);
    // An empty customer shows that the action opened a fresh form with nothing left from the last
    // inquiry.
    EXPECT_TRUE(f->edtCustomer->text().isEmpty());
    EXPECT_TRUE(core::OpenPlaceholders().isEmpty());
}

} // namespace
