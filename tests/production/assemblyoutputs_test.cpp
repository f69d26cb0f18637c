// What an assembly order makes: the unit cost a receipt is made at, and
// the stock and order figures the database keeps for a receipt.
#include "../documents/documentstest.h"

#include "production/assemblyoutputs.h"

#include <gtest/gtest.h>

namespace {

using production::AssemblyReceiptCostInputs;
using production::AssemblyReceiptUnitCost;

db::Decimal money(const char *Text)
{
    return db::Decimal::parse(QLatin1String(Text));
}

TEST(AssemblyReceiptCostTest, ActualCostSpreadOverWhatRemains)
{
    const struct {
        double qty, scrap, remaining;
        const char *unreceived;
        const char *expected;
    } cases[] = {
        {4, 0, 10, "1000", "100.0000"},   // within what remains: 1,000 over 10
        {12, 0, 10, "1000", "83.3333"},   // beyond it: over what is made now
        {4, 0, 10, "-5", "0.0000"},       // more received than issued
        {5, 0, 10, "1000", "100.0000"},
        {20, 0, 10, "1000", "50.0000"},
        {5, 0, 10, "-1", "0.0000"},
        {0, 0, 10, "1000", "0.0000"},     // nothing made
        {0, 2, 10, "1000", "100.0000"},   // scrap only takes its share
    };
    for (const auto &c : cases) {
        AssemblyReceiptCostInputs in;
        in.CostMethod = QStringLiteral("Actual");
        in.ReceiptQty = c.qty;
        in.ScrapQty = c.scrap;
        in.OutputQty = 10;
        in.OutputRemainingQty = c.remaining;
        in.CostPercent = 100;
        in.UnreceivedActualCost = money(c.unreceived);
        EXPECT_EQ(AssemblyReceiptUnitCost(in), money(c.expected)) << c.qty << " " << c.unreceived;
    }
}

TEST(AssemblyReceiptCostTest, BackflushedStandardAndPlannedCosts)
{
    AssemblyReceiptCostInputs in;
    in.ReceiptQty = 4;
    in.OutputQty = 10;
    in.OutputRemainingQty = 10;
    in.CostPercent = 80;
    in.UnreceivedActualCost = money("1000");
    in.ItemStandardCost = money("7.25");
    in.PlannedTotalCosts = money("500");
    in.CostMethod = QStringLiteral("Standard");
    EXPECT_EQ(AssemblyReceiptUnitCost(in), money("7.25"));
    // Planned: 500 / 10 × 80 %.
    in.CostMethod = QStringLiteral("Planned");
    EXPECT_EQ(AssemblyReceiptUnitCost(in), money("40"));
    // A backflushed receipt is not costed from the issues.
    in.CostMethod = QStringLiteral("Actual");
    in.Backflushed = true;
    EXPECT_EQ(AssemblyReceiptUnitCost(in), money("40"));
}

class AssemblyReceiptsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({"insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'HQ')",
              "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BOLTKIT-M8', 'Bolt kit', 'EA')",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('OFFCUT', 'Offcut', 'EA')",
              "insert into ASSEMBLYHEADER (SYSUNIQUEID, ORDERNUMBER, ORDERSTATUS, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, "
              "ORDERQTY, ORDERDATE, SITENAME, ACTUALTOTALCOSTS) "
              "values (8100, 'AO7', 'Open', 'BOLTKIT-M8', 'Bolt kit', 'EA', 10, current_date, "
              "'HQ', 100)",
              "insert into ASSEMBLYOUTPUTS (ORDERNUMBER, OUTPUTSTYLE, OUTPUTCODE, OUTPUTUNIT, OUTPUTQTY, OUTPUTCOSTPERCENT) "
              "values ('AO7', 'ByProduct', 'OFFCUT', 'EA', 4, 0)"});
    }
    QString figures() const
    {
        return committed(QStringLiteral(
                             "select cast(COMPLETEQTY as integer) || '|' || cast(SCRAPEDQTY as integer) || '|' || cast(REMAININGQTY as integer) || '|' || RECEIPTCOSTS || "
                             "'|' || WIPVALUE from ASSEMBLYHEADER where ORDERNUMBER = 'AO7'"))
            .toString();
    }
    QString output(const char *Code) const
    {
        return committed(QStringLiteral("select cast(RECEIPTEDQTY as integer) || '|' || cast(SCRAPQTY as integer) || '|' || cast(OUTPUTREMAININGQTY as integer) from "
                                        "ASSEMBLYOUTPUTS where ORDERNUMBER = 'AO7' and OUTPUTCODE = '%1'")
                             .arg(QLatin1String(Code)))
            .toString();
    }
    double onHand(const char *Item) const
    {
        return committed(QStringLiteral("select coalesce(sum(INVENTORYQTY), 0) from INVENTORY where ITEMCODE = '%1'")
                             .arg(QLatin1String(Item)))
            .toDouble();
    }
};

TEST_F(AssemblyReceiptsTest, AReceiptMovesStockAndTheOrdersFigures)
{
    const double before = onHand("BOLTKIT-M8");
    rows({"insert into ASSEMBLYRECEIPTS (SYSUNIQUEID, ORDERNUMBER, ITEMCODE, RECEIPTUNIT, RECEIPTQTY, SCRAPQTY, "
          "RECEIPTDATE, RECEIPTUNITCOST, RECEIPTWAREHOUSE, RECEIPTLOCATION) values (8110, 'AO7', 'BOLTKIT-M8', 'EA', 2, "
          "1, current_date, 5, 'MAIN', 'A1')"});
    EXPECT_DOUBLE_EQ(onHand("BOLTKIT-M8"), before + 2);
    EXPECT_EQ(figures(), QStringLiteral("2|1|7|10.0000|90.0000"));
    EXPECT_EQ(output("BOLTKIT-M8"), QStringLiteral("2|1|7"));
    // Scrap only moves no stock; a by-product counts on its own output.
    rows({"insert into ASSEMBLYRECEIPTS (ORDERNUMBER, ITEMCODE, RECEIPTUNIT, RECEIPTQTY, SCRAPQTY, RECEIPTDATE, "
          "RECEIPTUNITCOST, RECEIPTWAREHOUSE, RECEIPTLOCATION) values ('AO7', 'OFFCUT', 'EA', 0, 3, current_date, 0, "
          "'MAIN', 'A1')"});
    EXPECT_EQ(output("OFFCUT"), QStringLiteral("0|3|1"));
    EXPECT_EQ(figures(), QStringLiteral("2|1|7|10.0000|90.0000"));
    // A change moves the difference; a delete gives all back.
    rows({"update ASSEMBLYRECEIPTS set RECEIPTQTY = 3 where SYSUNIQUEID = 8110"});
    EXPECT_DOUBLE_EQ(onHand("BOLTKIT-M8"), before + 3);
    EXPECT_EQ(figures(), QStringLiteral("3|1|6|15.0000|85.0000"));
    rows({"delete from ASSEMBLYRECEIPTS where SYSUNIQUEID = 8110"});
    EXPECT_DOUBLE_EQ(onHand("BOLTKIT-M8"), before);
    EXPECT_EQ(figures(), QStringLiteral("0|0|10|0.0000|100.0000"));
}

TEST_F(AssemblyReceiptsTest, TheCostIsReadFromTheOrderAndItsStoredReceipts)
{
    rows({"update ASSEMBLYRULES set DEFAULTRECEIPTCOSTMETHOD = 'Actual'",
          "update ASSEMBLYHEADER set ACTUALTOTALCOSTS = 1020 where ORDERNUMBER = 'AO7'",
          "insert into ASSEMBLYRECEIPTS (ORDERNUMBER, ITEMCODE, RECEIPTUNIT, RECEIPTQTY, RECEIPTDATE, RECEIPTUNITCOST, "
          "RECEIPTWAREHOUSE, RECEIPTLOCATION) values ('AO7', 'BOLTKIT-M8', 'EA', 2, current_date, 10, 'MAIN', 'A1')"});
    refreshReads();
    // 1,000 not yet received over the 8 remaining.
    EXPECT_EQ(production::CalculateAssemblyReceiptCost(QStringLiteral("AO7"), QStringLiteral("BOLTKIT-M8"), 4, 0),
              std::optional<db::Decimal>(money("125")));
    EXPECT_EQ(production::CalculateAssemblyReceiptCost(QStringLiteral("AO7"), QStringLiteral("NOSUCH"), 4, 0),
              std::nullopt);
}

} // namespace
