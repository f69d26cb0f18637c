// The prices of a point-of-sale line in both price modes, through the real
// engine and stored in POSLINES: the price including tax kept exact, rounded
// or unrounded as the case asks; cost and profit; the three hand edits; the
// order discount over the sale; the re-pricing after a change of customer.
//
// Fixture: T10 is every product's own 10 % code (the company default), X10
// another 10 % code, T15 the code the tax matrix gives Quay Cafe's group.
// SHELF sells at 10.00 (11.00 with tax, cost base 9), EXACT at 9.0909
// (10.00 with tax), THIRDS at 3.333, FREEBIE at nothing. Quay Cafe's level
// TRADE sells SHELF at its cost base + 0.09 = 9.09; Dock Bar has SHELF
// agreed at 10.00 including tax. CASH is the walk-in customer.
#include "../documents/documentstest.h"

#include "core/frmworking.h"
#include "core/progress.h"
#include "documents/document.h"
#include "documents/ordersettings.h"
#include "documents/pickers.h"
#include "pos/pospricing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace pos;

db::Decimal d(const char *text)
{
    return db::Decimal::parse(QString::fromLatin1(text));
}

QString plain(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    db::Decimal number;
    if (v.metaType().id() == QMetaType::QString && !db::Decimal::fromString(v.toString(), &number))
        return v.toString();
    return documents::decimalValue(v).normalized().toString();
}

class PosPricingTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        const QStringList sql{
            "update PRICINGRULES set GETBESTPRICE = 0, ROUNDUPPRICES = 0, ROUNDSTYLE = 'Round Standard'",
            "insert into TAXCODES (TAXCODE, TAXRATE) values ('T10', 10)",
            "insert into TAXCODES (TAXCODE, TAXRATE) values ('X10', 10)",
            "insert into TAXCODES (TAXCODE, TAXRATE) values ('T15', 15)",
            "insert into TAXCODES (TAXCODE, TAXRATE) values ('Z0', 0)",
            "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE, EFFECTIVEFROM) "
            "values ('TRADEGRP', 'GOODS', 'T15', '2000-01-01')",
            "insert into ITEMMASTER (ITEMCODE, ITEMUNIT, STDSELLPRICE, STDSELLPRICEINCTAX, STANDARDCOST, TAXGROUP) "
            "values ('SHELF', 'EA', 10, 11, 9, 'GOODS')",
            "insert into ITEMMASTER (ITEMCODE, ITEMUNIT, STDSELLPRICE, STDSELLPRICEINCTAX, TAXGROUP) "
            "values ('EXACT', 'EA', 9.0909, 10, 'GOODS')",
            "insert into ITEMMASTER (ITEMCODE, ITEMUNIT, STDSELLPRICE, TAXGROUP) values ('THIRDS', 'EA', 3.333, 'GOODS')",
            "insert into ITEMMASTER (ITEMCODE, ITEMUNIT, STDSELLPRICE, TAXGROUP) values ('FREEBIE', 'EA', 0, 'GOODS')",
            "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUNIT, STDSELLPRICE) values ('D500', 'EA', 500)",
            "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUNIT, STDSELLPRICE) values ('D250', 'EA', 250)",
            "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORUNIT, STDSELLPRICE) values ('D250B', 'EA', 250)",
            "insert into PRICELEVELS (PRICELEVEL) values ('TRADE')",
            "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
            "values ('SHELF', 'TRADE', 'Std Cost + ($Value)', 0.09)",
            "insert into CUSTOMERMASTER (CUSTOMER) values ('CASH')",
            "insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL, TAXGROUP) values ('Quay Cafe', 'TRADE', 'TRADEGRP')",
            "insert into CUSTOMERMASTER (CUSTOMER) values ('Dock Bar')",
            "insert into SPECIALPRICING (SYSUNIQUEID, SPECIALPRICINGSTATUS, SPECIALPRICINGSTARTDATE, "
            "SPECIALPRICINGFINISHDATE, CUSTOMERPRICINGFOR, CUSTOMERSELECTION, ITEMORDESCRIPTOR, CODEPRICINGFOR, "
            "CODESELECTION, CODEUNIT, SPECIALPRICEQTY, DISCOUNTORPRICE, SPECIALPRICINGVALUE, SPECIALPRICINGNO) "
            "values (gen_id(SYSUNIQUEID, 1), 'Active', current_date - 30, current_date + 30, 'Specific Customer', "
            "'Dock Bar', 'Items', 'Specific Item', 'SHELF', 'EA', 0, 'Price Inc Tax', 10, gen_id(SPECIALPRICINGNO, 1))",
        };
        for (const QString &s : sql)
            exec(s);
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("T10"));
        documents::orderPriceSettings().DeactivateOrderPricingMatrix = false;
        openSale(QStringLiteral("CASH"));
        testsupport::setUpDone("PosPricingTest");
    }

    void TearDown() override
    {
        lines.reset();
        header.reset();
        DocumentsTest::TearDown();
    }

    // A new sale of today for the customer, its header and lines open as
    // the sale screen opens them.
    void openSale(const QString &customer)
    {
        const QString sale = QStringLiteral("P%1").arg(++sales);
        exec(QStringLiteral("insert into POSHEADER (SALENUMBER, SALEDATE, SALESTATUS, BILLINGCUSTOMER, "
                            "DELIVERYCUSTOMER, COMPANYSITE, ORDERSTYLE, SALESMODE) values (:S, current_date, "
                            "'Planned', :C, :C, 'Head Office', 'Invoice', 'Retail')"),
             {{QStringLiteral("S"), sale}, {QStringLiteral("C"), customer}});
        refreshReads();
        core::TdmModule *dm = core::dmModule();
        lines.reset();
        header = std::make_unique<db::SqlDataSet>(dm->IBDatabase);
        header->setTransaction(dm->ReadTransaction);
        header->setUpdateTransaction(dm->WriteTransaction);
        header->setSelectSql(QStringLiteral("select * from POSHEADER where SALENUMBER = :SALENUMBER"));
        header->setParam(QStringLiteral("SALENUMBER"), sale);
        header->setUpdateTable(QStringLiteral("POSHEADER"));
        header->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        header->open();
        lines = std::make_unique<db::SqlDataSet>(dm->IBDatabase);
        lines->setTransaction(dm->ReadTransaction);
        lines->setUpdateTransaction(dm->WriteTransaction);
        lines->setSelectSql(
            QStringLiteral("select * from POSLINES where SALENUMBER = :SALENUMBER order by LINENUMBER"));
        lines->setParam(QStringLiteral("SALENUMBER"), sale);
        lines->setUpdateTable(QStringLiteral("POSLINES"));
        lines->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        lines->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
        lines->open();
    }
    QString saleNumber() const { return header->valueAt(0, QStringLiteral("SALENUMBER")).toString(); }

    // A new line as the code and quantity entry leave it, then priced.
    void addLine(const char *code, const char *qty, const char *taxCode, const char *unit = "EA",
                 const char *cost = "0", const char *codeType = nullptr)
    {
        db::DataSet &l = *lines;
        l.append();
        const auto set = [&l](const char *f, const QVariant &v) { l.fieldByName(QLatin1String(f)).setValue(v); };
        set("SALENUMBER", saleNumber());
        set("LINENUMBER", l.recordCount() * 10);
        set("CODETYPE", QString::fromLatin1(codeType ? codeType : code[0] == 'D' ? "Descriptor Code" : "Item Code"));
        set("LINECODE", QString::fromLatin1(code));
        set("LINEUNIT", QString::fromLatin1(unit));
        set("ORDERQTY", QVariant::fromValue(d(qty)));
        set("TAXCODE", QString::fromLatin1(taxCode));
        set("ORDERUNITCOST", QVariant::fromValue(d(cost)));
        PriceLine(l, *header, state);
    }

    // The screen's save of a line: posted, the header's totals read again.
    void saveLine()
    {
        ++saves;
        if (core::WorkingForm())
            progressCaptions << core::WorkingForm()->pnlCaption->text().trimmed();
        lines->post();
        header->refreshRecord();
    }
    std::function<void()> saver()
    {
        return [this] { saveLine(); };
    }

    // Columns of the current line as the dataset holds them, joined by "|".
    QString shown(const QStringList &columns) const
    {
        QStringList parts;
        for (const QString &c : columns)
            parts << plain(lines->valueAt(lines->recNo(), c));
        return parts.join(QLatin1Char('|'));
    }
    // The same columns of the stored line of that number.
    QString stored(int lineNumber, const QStringList &columns) const
    {
        QStringList parts;
        for (const QString &c : columns)
            parts << plain(committed(QStringLiteral("select %1 from POSLINES where SALENUMBER = :S and LINENUMBER = :L")
                                         .arg(c),
                                     {{QStringLiteral("S"), saleNumber()}, {QStringLiteral("L"), lineNumber}}));
        return parts.join(QLatin1Char('|'));
    }
    QString storedHeader(const QStringList &columns) const
    {
        QStringList parts;
        for (const QString &c : columns)
            parts << plain(committed(QStringLiteral("select %1 from POSHEADER where SALENUMBER = :S").arg(c),
                                     {{QStringLiteral("S"), saleNumber()}}));
        return parts.join(QLatin1Char('|'));
    }

    // The "Batch Discount Change" dialog answered with a new percent and
    // choice (0 every line, 1 ratio), with Update or Cancel.
    void answerDiscountDialog(const QString &percent, int choice, bool update)
    {
        whenModal([this, percent, choice, update](QWidget *modal) {
            auto *dialog = qobject_cast<documents::TfrmDiscountChange *>(modal);
            ASSERT_NE(dialog, nullptr) << "no discount dialog";
            dialog->edtNewDiscount->clear();
            QTest::keyClicks(dialog->edtNewDiscount, percent);
            QRadioButton *chosen = choice == 0 ? dialog->rbAllLines : dialog->rbRatioLines;
            ratioOffered = dialog->rbRatioLines->isEnabled();
            if (chosen->isEnabled())
                chosen->click();
            (update ? dialog->btnUpdate : dialog->btnCancel)->click();
        });
    }

    // Every question answered Yes or No, counted.
    void answerQuestions(bool yes)
    {
        ui::setMessageAnswerer([this, yes](const ui::MessageRequest &r) {
            questions << r.text;
            return yes ? ui::mrYes : ui::mrNo;
        });
    }

    const QStringList kUnitFigures{QStringLiteral("ORDERUNITPRICEWITHTAX"), QStringLiteral("ORDERUNITPRICE"),
                                   QStringLiteral("ORDERUNITTAX"), QStringLiteral("EXTENDEDTOTALPRICE"),
                                   QStringLiteral("EXTENDEDTAX"), QStringLiteral("EXTENDEDNETTPRICE")};

    std::unique_ptr<db::SqlDataSet> header, lines;
    PosPricingState state;
    int sales = 0;
    int saves = 0;
    bool ratioOffered = false;
    QStringList progressCaptions;
    QStringList questions;
};

// Price with tax | price | unit tax | total | tax | nett, on screen and as
// stored.
TEST_F(PosPricingTest, ANewLineInEitherPriceMode)
{
    struct Case {
        const char *what;
        bool includeTax;
        const char *customer, *code, *unit, *taxCode, *qty;
        const char *expected;
    };
    const Case cases[] = {
        {"the stored 11.00 of the item's own 10 % code", true, "CASH", "SHELF", "EA", "T10", "3",
         "11|10|1|33|3|30"},
        {"another 10 % code: price + unit tax", true, "CASH", "SHELF", "EA", "X10", "3", "11|10|1|33|3|30"},
        // 9.0909 + 0.90909 would drift to 9.99999; the item's own 10.00 holds.
        {"the stored 10.00, no drift", true, "CASH", "EXACT", "EA", "T10", "3", "10|9.0909|0.90909|30|2.73|27.27"},
        {"another code: the drift is kept, unrounded", true, "CASH", "EXACT", "EA", "X10", "3",
         "9.99999|9.0909|0.90909|30|2.73|27.27"},
        {"another unit than the item's: rounded to the cent", true, "CASH", "EXACT", "BOX", "X10", "3",
         "10|9.0909|0.90909|30|2.73|27.27"},
        // 3 x 3.33 = 9.99; the tax on the unrounded 3.333 is 0.3333, 3 x = 1.00.
        {"excluding tax: the unit price to the cent", false, "CASH", "THIRDS", "EA", "T10", "3",
         "3.6633|3.33|0.3333|10.99|1|9.99"},
        {"excluding tax, the plain item", false, "CASH", "SHELF", "EA", "T10", "3", "11|10|1|33|3|30"},
        // The agreed 10.00 with tax is the master: 10 / 1.1 without tax.
        {"a price agreed with tax, either mode", true, "Dock Bar", "SHELF", "EA", "T10", "3",
         "10|9.0909|0.9090909091|30|2.73|27.27"},
        {"a price agreed with tax, excluding mode", false, "Dock Bar", "SHELF", "EA", "T10", "3",
         "10|9.0909|0.9090909091|30|2.73|27.27"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openSale(QString::fromLatin1(c.customer));
        SetPriceMode(state, c.includeTax);
        addLine(c.code, c.qty, c.taxCode, c.unit);
        EXPECT_FALSE(state.PricingInProgress);
        EXPECT_EQ(shown(kUnitFigures), QString::fromLatin1(c.expected));
        saveLine();
        EXPECT_EQ(stored(10, kUnitFigures), QString::fromLatin1(c.expected));
    }
}

// An item whose price including tax was never stored (THIRDS) has no
// exact figure to keep: its own code gives Price + unit tax, 3.333 +
// 0.3333, not a price of nothing with the tax taken off it.
TEST_F(PosPricingTest, AnItemWithoutAStoredPriceIncludingTax)
{
    SetPriceMode(state, true);
    addLine("THIRDS", "3", "T10", "EA");
    EXPECT_EQ(shown({QStringLiteral("ORDERUNITPRICEWITHTAX")}), QStringLiteral("3.6663"));
    saveLine();
    const QStringList figures = stored(10, {QStringLiteral("EXTENDEDTOTALPRICE"), QStringLiteral("EXTENDEDTAX"),
                                            QStringLiteral("EXTENDEDNETTPRICE")})
                                    .split(QLatin1Char('|'));
    ASSERT_EQ(figures.size(), 3);
    const db::Decimal total = db::Decimal::parse(figures[0]), tax = db::Decimal::parse(figures[1]),
                      nett = db::Decimal::parse(figures[2]);
    EXPECT_TRUE(total > db::Decimal(10)) << figures.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(nett > db::Decimal(9));
    EXPECT_EQ(nett + tax, total);
}

// Quay Cafe's 9.09 is not the standard price: with tax it is RC(9.09 +
// 0.909) = 10.00. Priced first from nothing, the extended values are the
// engine's (90.90 + 9.09 = 99.99); priced again at the same price, they
// come from 10.00 x 10 = 100.00 less the tax 9.09.
TEST_F(PosPricingTest, ACustomerPriceIncludingTaxFollowsTheEngineOnlyWhenThePriceMoved)
{
    openSale(QStringLiteral("Quay Cafe"));
    SetPriceMode(state, true);
    addLine("SHELF", "10", "T10");
    EXPECT_EQ(shown(kUnitFigures), QStringLiteral("10|9.09|0.909|99.99|9.09|90.9"));
    EXPECT_EQ(shown({QStringLiteral("CUSTOMERUNITPRICE"), QStringLiteral("DISCOUNTPERCENT")}),
              QStringLiteral("9.09|0"));
    saveLine();

    lines->edit();
    PriceLine(*lines, *header, state);
    EXPECT_EQ(shown(kUnitFigures), QStringLiteral("10|9.09|0.909|100|9.09|90.91"));
    saveLine();
    EXPECT_EQ(stored(10, kUnitFigures), QStringLiteral("10|9.09|0.909|100|9.09|90.91"));
    EXPECT_EQ(storedHeader({QStringLiteral("SALETOTALAMOUNT"), QStringLiteral("SALETAXAMOUNT"),
                            QStringLiteral("SALENETTAMOUNT")}),
              QStringLiteral("100|9.09|90.91"));
}

// Profit on the engine's price as it came: THIRDS earns 3.333 - 2 = 1.333,
// so its markup is 66.65 and its margin 39.99 (on 3.33 they would be 66.50
// and 39.94). Without a cost the markup, without a price the margin, stay.
TEST_F(PosPricingTest, CostAndProfit)
{
    struct Case {
        const char *what, *code, *cost, *oldMarkup, *oldMargin;
        const char *expected; // profit | ext cost | ext profit | markup | margin
    };
    const Case cases[] = {
        {"a plain cost", "SHELF", "6", "1", "1", "4|18|12|66.67|40"},
        {"the unrounded price", "THIRDS", "2", "1", "1", "1.33|6|3.99|66.65|39.99"},
        {"no cost: the markup stays", "SHELF", "0", "55.5", "1", "10|0|30|55.5|100"},
        {"no price: the margin stays", "FREEBIE", "2", "1", "12.5", "-2|6|-6|-100|12.5"},
    };
    const QStringList columns{QStringLiteral("ORDERUNITPROFIT"), QStringLiteral("EXTENDEDORDERCOST"),
                              QStringLiteral("EXTENDEDORDERPROFIT"), QStringLiteral("ORDERUNITMARKUP"),
                              QStringLiteral("ORDERUNITMARGIN")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openSale(QStringLiteral("CASH"));
        addLine(c.code, "3", "T10", "EA", c.cost);
        saveLine();
        lines->edit();
        lines->fieldByName(QStringLiteral("ORDERUNITMARKUP")).setValue(QVariant::fromValue(d(c.oldMarkup)));
        lines->fieldByName(QStringLiteral("ORDERUNITMARGIN")).setValue(QVariant::fromValue(d(c.oldMargin)));
        PriceLine(*lines, *header, state);
        EXPECT_EQ(shown(columns), QString::fromLatin1(c.expected));
        saveLine();
        EXPECT_EQ(stored(10, columns), QString::fromLatin1(c.expected));
    }
}

// Each hand edit on a saved SHELF line of 2 (10.00, 11.00 with tax).
TEST_F(PosPricingTest, HandEditsOfPriceAndDiscount)
{
    enum Edit { UnitPrice, Percent, Amount };
    struct Case {
        const char *what;
        bool includeTax;
        Edit edit;
        const char *typed;
        const char *expected; // with tax|price|unit tax|total|tax|nett|discount %|discount amount
    };
    const Case cases[] = {
        // 8.80 / 1.1 = 8 kept; 2 below the customer's 10 is 20 %.
        {"unit price with tax", true, UnitPrice, "8.80", "8.8|8|0.8|17.6|1.6|16|20|4"},
        {"unit price without tax", false, UnitPrice, "8", "8.8|8|0.8|17.6|1.6|16|20|4"},
        // 25 % off 10 is 7.50, with its tax 8.25.
        {"discount percent with tax", true, Percent, "25", "8.25|7.5|0.75|16.5|1.5|15|25|5"},
        {"discount percent without tax", false, Percent, "25", "8.25|7.5|0.75|16.5|1.5|15|25|5"},
        // 3.00 over 2 is 1.50 a unit off 10: 8.50 kept, 15 %.
        {"discount amount without tax", false, Amount, "3", "9.35|8.5|0.85|18.7|1.7|17|15|3"},
        // 1.50 off 11.00 is 9.50 with tax, 8.636363... without: 13.64 %.
        {"discount amount with tax", true, Amount, "3", "9.5|8.6364|0.8636363636|19|1.73|17.27|13.64|2.73"},
    };
    QStringList columns = kUnitFigures;
    columns << QStringLiteral("DISCOUNTPERCENT") << QStringLiteral("DISCOUNTAMOUNT");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openSale(QStringLiteral("CASH"));
        SetPriceMode(state, c.includeTax);
        addLine("SHELF", "2", "T10");
        saveLine();
        lines->edit();
        const QString column = c.edit == UnitPrice ? UnitPriceColumn(c.includeTax)
            : c.edit == Percent                    ? QStringLiteral("DISCOUNTPERCENT")
                                                   : QStringLiteral("DISCOUNTAMOUNT");
        lines->fieldByName(column).setValue(QVariant::fromValue(d(c.typed)));
        (c.edit == UnitPrice ? UnitPriceEdited : c.edit == Percent ? DiscountPercentEdited : DiscountAmountEdited)(
            *lines, *header, state);
        EXPECT_EQ(shown(columns), QString::fromLatin1(c.expected));
        EXPECT_TRUE(lines->fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
        saveLine();
        EXPECT_EQ(stored(10, columns), QString::fromLatin1(c.expected));
        EXPECT_EQ(storedHeader({QStringLiteral("SALETOTALAMOUNT"), QStringLiteral("LINEDISCOUNTAMOUNT")}),
                  stored(10, {QStringLiteral("EXTENDEDTOTALPRICE"), QStringLiteral("DISCOUNTAMOUNT")}));
    }
}

// The typed price survives a later change of quantity: 5 at 8.80.
TEST_F(PosPricingTest, ATypedPriceSurvivesLaterPricing)
{
    SetPriceMode(state, true);
    addLine("SHELF", "2", "T10");
    lines->fieldByName(QStringLiteral("ORDERUNITPRICEWITHTAX")).setValue(QVariant::fromValue(d("8.80")));
    UnitPriceEdited(*lines, *header, state);
    saveLine();
    lines->edit();
    lines->fieldByName(QStringLiteral("ORDERQTY")).setValue(QVariant::fromValue(d("5")));
    PriceLine(*lines, *header, state);
    saveLine();
    EXPECT_EQ(stored(10, kUnitFigures), QStringLiteral("8.8|8|0.8|44|4|40"));
    EXPECT_EQ(stored(10, {QStringLiteral("DISCOUNTPERCENT"), QStringLiteral("DISCOUNTAMOUNT")}),
              QStringLiteral("20|10"));
}

// The reactions stay quiet during a pricing, on a line not being edited,
// without a code and without a value; under SuppressPricing PriceLine does
// nothing at all.
TEST_F(PosPricingTest, HandEditsThatDoNotApply)
{
    addLine("SHELF", "2", "T10");
    saveLine();
    const auto untouched = [this] {
        return shown(kUnitFigures) == QStringLiteral("11|10|1|22|2|20")
            && !lines->fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool();
    };
    // Not being edited.
    DiscountPercentEdited(*lines, *header, state);
    EXPECT_FALSE(lines->isEditing());
    EXPECT_TRUE(untouched());

    lines->edit();
    state.PricingInProgress = true;
    lines->fieldByName(QStringLiteral("DISCOUNTPERCENT")).setValue(QVariant::fromValue(d("50")));
    DiscountPercentEdited(*lines, *header, state);
    state.PricingInProgress = false;
    EXPECT_TRUE(untouched());

    lines->fieldByName(QStringLiteral("DISCOUNTAMOUNT")).clear();
    DiscountAmountEdited(*lines, *header, state);
    EXPECT_TRUE(untouched());

    lines->fieldByName(QStringLiteral("LINECODE")).setValue(QString());
    lines->fieldByName(QStringLiteral("ORDERUNITPRICE")).setValue(QVariant::fromValue(d("4")));
    UnitPriceEdited(*lines, *header, state);
    EXPECT_FALSE(lines->fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
    lines->cancel();

    lines->edit();
    state.SuppressPricing = true;
    lines->fieldByName(QStringLiteral("ORDERQTY")).setValue(QVariant::fromValue(d("7")));
    PriceLine(*lines, *header, state);
    EXPECT_TRUE(untouched());
    EXPECT_FALSE(state.PricingInProgress);
    lines->cancel();
}

// A discount amount on a line without a quantity is taken for one unit
// rather than divided by nothing.
TEST_F(PosPricingTest, ADiscountAmountOnALineWithoutQuantity)
{
    addLine("SHELF", "0", "T10");
    lines->fieldByName(QStringLiteral("DISCOUNTAMOUNT")).setValue(QVariant::fromValue(d("2")));
    DiscountAmountEdited(*lines, *header, state);
    EXPECT_EQ(shown({QStringLiteral("ORDERUNITPRICE"), QStringLiteral("DISCOUNTPERCENT")}), QStringLiteral("8|20"));
}

TEST_F(PosPricingTest, TheRatioFactor)
{
    struct Case {
        const char *percent, *nett, *discount, *factor;
    } const cases[] = {
        {"15", "900", "100", "1.5"},
        // 10 % of 1,030 = 103 over 30 = 3.4333...
        {"10", "1000", "30", "3.433"},
        // 5 % of 66 = 3.3 over 9 = 0.36666...
        {"5", "57", "9", "0.367"},
        {"15", "900", "0", "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RatioDiscountFactor(d(c.percent), d(c.nett), d(c.discount)).normalized().toString(),
                  QString::fromLatin1(c.factor))
            << c.percent << " of " << c.nett << " + " << c.discount;
    EXPECT_EQ(RatioDiscountFactor(d("15"), d("900"), d("100")).scale(), 3);
}

// D500 at 10 % (450) and D250 at 20 % (200), D250B undiscounted (250): nett
// 900, discount 100. A new 15 % is 150 of the 1,000 before discounts:
// factor 1.5, so 15 % and 30 %, and the sale's discount is exactly 15 %.
TEST_F(PosPricingTest, OrderDiscountByRatio)
{
    const auto discounted = [this](const char *code, const char *percent) {
        addLine(code, "1", "Z0");
        lines->fieldByName(QStringLiteral("DISCOUNTPERCENT")).setValue(QVariant::fromValue(d(percent)));
        DiscountPercentEdited(*lines, *header, state);
        saveLine();
    };
    discounted("D500", "10");
    discounted("D250", "20");
    addLine("D250B", "1", "Z0");
    saveLine();
    ASSERT_EQ(storedHeader({QStringLiteral("SALENETTAMOUNT"), QStringLiteral("LINEDISCOUNTAMOUNT")}),
              QStringLiteral("900|100"));

    saves = 0;
    answerDiscountDialog(QStringLiteral("15"), 1, true);
    EXPECT_TRUE(OrderDiscount(*lines, *header, state, saver()));
    EXPECT_TRUE(ratioOffered);
    const QStringList columns{QStringLiteral("DISCOUNTPERCENT"), QStringLiteral("ORDERUNITPRICE"),
                              QStringLiteral("PRICEOVERRIDE")};
    EXPECT_EQ(stored(10, columns), QStringLiteral("15|425|1"));
    EXPECT_EQ(stored(20, columns), QStringLiteral("30|175|1"));
    EXPECT_EQ(stored(30, columns), QStringLiteral("0|250|0"));
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(progressCaptions, QStringList({QStringLiteral("Processing..."), QStringLiteral("Processing...")}));
    EXPECT_EQ(storedHeader({QStringLiteral("SALENETTAMOUNT"), QStringLiteral("LINEDISCOUNTAMOUNT"),
                            QStringLiteral("LINEDISCOUNTPERCENT")}),
              QStringLiteral("850|150|15"));
    EXPECT_EQ(core::WorkingForm(), nullptr);
    EXPECT_FALSE(lines->controlsDisabled());
}

// Every line takes the new percent, discounted or not; cancelled, nothing.
// A sale without a discount has nothing to ratio: the choice is not offered.
TEST_F(PosPricingTest, OrderDiscountOnEveryLineAndWhenNothingIsDone)
{
    addLine("D500", "1", "Z0");
    saveLine();
    addLine("D250", "2", "Z0");
    saveLine();
    const QStringList columns{QStringLiteral("DISCOUNTPERCENT"), QStringLiteral("EXTENDEDNETTPRICE")};

    ratioOffered = true;
    answerDiscountDialog(QStringLiteral("15"), 0, false);
    EXPECT_FALSE(OrderDiscount(*lines, *header, state, saver()));
    EXPECT_FALSE(ratioOffered);
    EXPECT_EQ(stored(10, columns) + QLatin1Char(';') + stored(20, columns), QStringLiteral("0|500;0|500"));

    // A line left in edit is saved first.
    lines->edit();
    lines->fieldByName(QStringLiteral("ORDERQTY")).setValue(QVariant::fromValue(d("3")));
    PriceLine(*lines, *header, state);
    answerDiscountDialog(QStringLiteral("5"), 0, true);
    EXPECT_TRUE(OrderDiscount(*lines, *header, state, saver()));
    EXPECT_EQ(stored(10, columns) + QLatin1Char(';') + stored(20, columns), QStringLiteral("5|475;5|712.5"));
    EXPECT_EQ(storedHeader({QStringLiteral("SALENETTAMOUNT"), QStringLiteral("LINEDISCOUNTPERCENT")}),
              QStringLiteral("1187.5|5"));
}

// SHELF 2 for CASH at 10.00 (T10); Quay Cafe's group takes T15 and its
// level 9.09: 2 x 9.09 = 18.18, tax 15 % of 9.09 = 1.3635, 2 x = 2.73.
TEST_F(PosPricingTest, RepricingAfterACustomerChange)
{
    addLine("SHELF", "2", "T10");
    saveLine();
    addLine("THIRDS", "1", "T10");
    saveLine();
    lines->first();
    QString prev = QStringLiteral("CASH");
    const QStringList columns{QStringLiteral("TAXCODE"), QStringLiteral("ORDERUNITPRICE"),
                              QStringLiteral("ORDERUNITTAX"), QStringLiteral("EXTENDEDNETTPRICE"),
                              QStringLiteral("EXTENDEDTAX")};
    const QString before = stored(10, columns);
    ASSERT_EQ(before, QStringLiteral("T10|10|1|20|2"));

    header->edit();
    header->fieldByName(QStringLiteral("BILLINGCUSTOMER")).setValue(QStringLiteral("Quay Cafe"));
    header->post();
    answerQuestions(false);
    RecalcLinesAfterCustomerChange(*lines, *header, state, prev, QStringLiteral("Quay Cafe"), saver());
    EXPECT_EQ(questions, QStringList({QStringLiteral("Would you like to recalculate line prices?")}));
    EXPECT_EQ(prev, QStringLiteral("Quay Cafe"));
    EXPECT_EQ(stored(10, columns), before);

    // The same customer again: not asked.
    RecalcLinesAfterCustomerChange(*lines, *header, state, prev, QStringLiteral("Quay Cafe"), saver());
    EXPECT_EQ(questions.size(), 1);

    // Back to CASH and to Quay Cafe again: asked each time; Yes re-prices.
    RecalcLinesAfterCustomerChange(*lines, *header, state, prev, QStringLiteral("CASH"), saver());
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(prev, QStringLiteral("CASH"));
    answerQuestions(true);
    questions.clear();
    saves = 0;
    RecalcLinesAfterCustomerChange(*lines, *header, state, prev, QStringLiteral("Quay Cafe"), saver());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(prev, QStringLiteral("Quay Cafe"));
    EXPECT_EQ(stored(10, columns), QStringLiteral("T15|9.09|1.3635|18.18|2.73"));
    // THIRDS has no TRADE price: 3.333 at T15 is 0.49995 of tax, 0.50.
    EXPECT_EQ(stored(20, columns), QStringLiteral("T15|3.33|0.49995|3.33|0.5"));
    EXPECT_EQ(progressCaptions.mid(progressCaptions.size() - 2),
              QStringList({QStringLiteral("Recalculating line prices..."),
                           QStringLiteral("Recalculating line prices...")}));
    // Two lines and the focused one saved again; the cursor and grid back.
    EXPECT_EQ(saves, 3);
    EXPECT_EQ(lines->fieldByName(QStringLiteral("LINENUMBER")).asInt(), 10);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(core::WorkingForm(), nullptr);
    EXPECT_FALSE(lines->controlsDisabled());
}

// A sale without lines, or without a customer before, is not asked about.
TEST_F(PosPricingTest, RepricingIsNotOfferedWithoutLinesOrAnEarlierCustomer)
{
    answerQuestions(true);
    QString prev = QStringLiteral("CASH");
    RecalcLinesAfterCustomerChange(*lines, *header, state, prev, QStringLiteral("Quay Cafe"), saver());
    addLine("SHELF", "1", "T10");
    saveLine();
    QString none;
    RecalcLinesAfterCustomerChange(*lines, *header, state, none, QStringLiteral("Quay Cafe"), saver());
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(stored(10, {QStringLiteral("ORDERUNITPRICE")}), QStringLiteral("10"));
}

TEST_F(PosPricingTest, PriceModeWords)
{
    EXPECT_EQ(PriceModeCaption(true), QStringLiteral("Price Includes Tax"));
    EXPECT_EQ(PriceModeCaption(false), QStringLiteral("Price Excludes Tax"));
    EXPECT_EQ(UnitPriceColumn(true) + QLatin1Char('|') + ExtPriceColumn(true),
              QStringLiteral("ORDERUNITPRICEWITHTAX|EXTENDEDTOTALPRICE"));
    EXPECT_EQ(UnitPriceColumn(false) + QLatin1Char('|') + ExtPriceColumn(false),
              QStringLiteral("ORDERUNITPRICE|EXTENDEDNETTPRICE"));
}

} // namespace
