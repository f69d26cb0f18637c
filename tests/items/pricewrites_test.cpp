// The price and cost writes of the postings: each writes its one column
// set, as given, inside the caller's unit of work, and nothing of it stays
// when the unit is rolled back.
#include "itemstest.h"

#include "core/maindm.h"
#include "items/pricing/pricewrites.h"
#include "platform/db/database.h"

namespace {

// The rows hold a different figure in each price and cost column of a record, so a write that
// lands in the wrong column shows up in the joined text the tests compare. P1 is an item with a
// site row, two suppliers and a TRADE level; D1 is a descriptor with one supplier and no level
// row.
class PriceWritesTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, STDSELLPRICE, STDSELLPRICEINCTAX, STDBUYPRICE, STANDARDCOST, "
                 "AVERAGECOST) values ('P1', 9.99, 11.49, 5, 4, 4.5)",
                 "insert into DESCRIPTORMASTER (DESCRIPTORCODE, STDSELLPRICE, STDSELLPRICEINCTAX, STDBUYPRICE, "
                 "STANDARDCOST, AVERAGECOST) values ('D1', 20, 23, 12, 10, 11)",
                 "insert into ITEMSITEMASTER (ITEMCODE, SITENAME, STANDARDCOST, AVERAGECOST) values ('P1', 'NORTH', 4, 4.5)",
                 "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, UNITBUYPRICE) values ('P1', 'S1', 5)",
                 "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, UNITBUYPRICE) values ('P1', 'S2', 5.5)",
                 "insert into DESCRIPTORBUYPRICES (DESCRIPTORCODE, SUPPLIER, UNITBUYPRICE) values ('D1', 'S1', 12)",
                 "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                 "values ('P1', 'TRADE', 'Std Sell Price - (%Value)', 10)",
             })
            exec(QLatin1String(sql));
    }

    static db::Money money(const char *text) { return db::Decimal::parse(QLatin1String(text)); }

    // Runs the writes in one unit of the main data module's write
    // transaction, committed or rolled back.
    void inUnit(bool Commit, const std::function<void(db::Transaction &)> &Writes)
    {
        // The writes receive the unit's transaction and must do all their work on it, because the
        // commit or rollback below decides over them as a whole. The tests check the results only
        // after this function has returned.
        db::UnitOfWork unit(core::dmModule()->WriteTransaction);
        Writes(*unit.transaction());
        if (Commit)
            unit.commit();
        else
            unit.rollback();
    }

    // One text value per query: the tests join several columns or rows into one string in SQL, so
    // a single comparison covers them all. A null part makes the whole concatenation null, which
    // then reads as an empty string.
    QString row(const QString &Sql) const { return committed(Sql).toString(); }
};

TEST_F(PriceWritesTest, EachWriteSetsItsColumnsAsGiven)
{
    inUnit(true, [](db::Transaction &t) {
        // The flag after the transaction picks the sell price (true) or the buy price, and the
        // last one picks the item table (true) or the descriptor table.
        items::UpdateStandardPrice(QStringLiteral("P1"), t, true, money("11.5"), money("0"), true);
        // The columns keep four decimals, so 23.123456 is stored as 23.1235 and 26.5919744 as
        // 26.5920.
        items::UpdateStandardPrice(QStringLiteral("D1"), t, true, money("23.123456"), money("26.5919744"), false);
        // With the buy price chosen the price with tax is ignored: the 99 is not stored and
        // STDSELLPRICEINCTAX stays 11.49.
        items::UpdateStandardPrice(QStringLiteral("P1"), t, false, money("6"), money("99"), true);
        items::UpdateSupplierBuyPrice(QStringLiteral("P1"), QStringLiteral("S1"), t, money("6.25"), true);
        items::UpdateSupplierBuyPrice(QStringLiteral("D1"), QStringLiteral("S1"), t, money("13"), false);
        // The flag after the transaction picks standard (true) or average cost. A site name is
        // trimmed and sends the cost to that site's row alone; a name of blanks counts as no site,
        // so 4.8 goes to the item itself. For a descriptor the site makes no difference, and 10.5
        // lands in DESCRIPTORMASTER.
        items::UpdateItemCost(QStringLiteral("P1"), t, true, money("4.4"), true, QStringLiteral(" NORTH "));
        items::UpdateItemCost(QStringLiteral("P1"), t, false, money("4.8"), true, QStringLiteral("  "));
        items::UpdateItemCost(QStringLiteral("D1"), t, true, money("10.5"), false, QStringLiteral("NORTH"));
    });
    // A sell price with tax of 0 leaves the stored one; the buy price and
    // the costs are each their own column; values keep their decimals.
    EXPECT_EQ(row(QStringLiteral("select STDSELLPRICE || '|' || STDSELLPRICEINCTAX || '|' || STDBUYPRICE || '|' || "
                                 "STANDARDCOST || '|' || AVERAGECOST from ITEMMASTER where ITEMCODE='P1'")),
              QStringLiteral("11.5000|11.4900|6.0000|4.0000|4.8000"));
    EXPECT_EQ(row(QStringLiteral("select STDSELLPRICE || '|' || STDSELLPRICEINCTAX || '|' || STDBUYPRICE || '|' || "
                                 "STANDARDCOST || '|' || AVERAGECOST from DESCRIPTORMASTER where DESCRIPTORCODE='D1'")),
              QStringLiteral("23.1235|26.5920|12.0000|10.5000|11.0000"));
    EXPECT_EQ(row(QStringLiteral("select STANDARDCOST || '|' || AVERAGECOST from ITEMSITEMASTER where ITEMCODE='P1'")),
              QStringLiteral("4.4000|4.5000"))
        << "the site row only";
    // S2 at 5.5 shows that the write is limited to the named supplier.
    EXPECT_EQ(row(QStringLiteral("select list(SUPPLIER || '=' || UNITBUYPRICE, ',') from (select SUPPLIER, UNITBUYPRICE "
                                 "from ITEMBUYPRICES where ITEMCODE='P1' order by SUPPLIER)")),
              QStringLiteral("S1=6.2500,S2=5.5000"));
    EXPECT_EQ(row(QStringLiteral("select UNITBUYPRICE from DESCRIPTORBUYPRICES where DESCRIPTORCODE='D1'")),
              QStringLiteral("13.0000"));
}

TEST_F(PriceWritesTest, LevelRowsAreChangedOrAddedOnlyWhenAsked)
{
    inUnit(true, [](db::Transaction &t) {
        // The last two flags say whether to add a missing row and whether the code is an item. An
        // existing row is changed even when adding is off: TRADE takes both the new method and the
        // factor 30.
        items::SaveSellPriceLevelRow(QStringLiteral("P1"), QStringLiteral("TRADE"), QStringLiteral("Std Buy Price + (%Value)"),
                                     money("30"), t, false, true);
        // Missing, not to be made: nothing.
        items::SaveSellPriceLevelRow(QStringLiteral("D1"), QStringLiteral("TRADE"), QStringLiteral("Std Buy Price + (%Value)"),
                                     money("20"), t, false, false);
        items::SaveSellPriceLevelRow(QStringLiteral("P1"), QStringLiteral("RETAIL"), QStringLiteral("Std Sell Price"),
                                     money("0"), t, false, true);
        // Missing and to be made; made twice in one unit, the second finds
        // the first and changes it.
        items::SaveSellPriceLevelRow(QStringLiteral("D1"), QStringLiteral("WEB"), QStringLiteral("Std Buy Price + (%Value)"),
                                     money("20"), t, true, false);
        // Looked up on the same transaction, so the row just added is found before the commit.
        EXPECT_TRUE(items::SellPriceLevelRowExists(QStringLiteral("D1"), QStringLiteral("WEB"), false, t));
        items::SaveSellPriceLevelRow(QStringLiteral("D1"), QStringLiteral("WEB"), QStringLiteral("Std Buy Price + (%Value)"),
                                     money("25"), t, true, false);
    });
    EXPECT_EQ(row(QStringLiteral("select list(PRICELEVEL || '=' || CALCULATIONMETHOD || '/' || cast(PRICEFACTOR as numeric(9,2)), ',') "
                                 "from ITEMSELLPRICES where ITEMCODE='P1'")),
              QStringLiteral("TRADE=Std Buy Price + (%Value)/30.00"));
    // One WEB row at 25.00 rather than two, and no TRADE row for D1.
    EXPECT_EQ(row(QStringLiteral("select list(PRICELEVEL || '=' || cast(PRICEFACTOR as numeric(9,2)), ',') from DESCRIPTORSELLPRICES "
                                 "where DESCRIPTORCODE='D1'")),
              QStringLiteral("WEB=25.00"));
}

TEST_F(PriceWritesTest, NothingIsKeptWhenThePostingsUnitIsRolledBack)
{
    inUnit(false, [](db::Transaction &t) {
        items::UpdateStandardPrice(QStringLiteral("P1"), t, true, money("1"), money("1.15"), true);
        items::UpdateSupplierBuyPrice(QStringLiteral("P1"), QStringLiteral("S1"), t, money("1"), true);
        // An empty site again means the item's own cost, which is why STANDARDCOST of ITEMMASTER
        // is the one checked below.
        items::UpdateItemCost(QStringLiteral("P1"), t, true, money("1"), true, QString());
        items::SaveSellPriceLevelRow(QStringLiteral("P1"), QStringLiteral("WEB"), QStringLiteral("Std Sell Price"),
                                     money("1"), t, true, true);
    });
    EXPECT_EQ(row(QStringLiteral("select STDSELLPRICE || '|' || STDSELLPRICEINCTAX || '|' || STANDARDCOST "
                                 "from ITEMMASTER where ITEMCODE='P1'")),
              QStringLiteral("9.9900|11.4900|4.0000"));
    EXPECT_EQ(row(QStringLiteral("select UNITBUYPRICE from ITEMBUYPRICES where ITEMCODE='P1' and SUPPLIER='S1'")),
              QStringLiteral("5.0000"));
    // Only the seeded TRADE row is left; a surviving WEB row would make it 2.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ITEMSELLPRICES")).toInt(), 1);
}

} // namespace
