// A scanned or typed code: every record the database finds for it, the one
// record it resolves to (with the pick lists that choose among several and
// among an item's units), and the attributes an item barcode fixes.
#include "itemstest.h"

#include "common/frmqrylookup.h"
#include "core/fieldlookups.h"
#include "items/itemservices.h"

namespace {

const QString kBreak = QStringLiteral("\r\n");

class ScanCodesTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // A-100 carries "X9" as its barcode; a stock record of B-200 holds
        // serial number "X9". C-300 is sold in two more units.
        for (const char *sql : {
                 "insert into ITEMMASTER (SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMBARCODE) "
                 "values (9101, 'A-100', 'Anchor', 'EA', 'X9')",
                 "insert into ITEMMASTER (SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, SERIALTRACKED) "
                 "values (9102, 'B-200', 'Boiler', 'EA', 1)",
                 "insert into ITEMMASTER (SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMBARCODE) "
                 "values (9103, 'C-300', 'Cable', 'EA', '9400001')",
                 "insert into ITEMMASTER (SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) "
                 "values (9104, 'E-500', 'Elbow', 'EA')",
                 "insert into ITEMMASTER (SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMBARCODE) "
                 "values (9105, 'DUP', 'Own code as barcode', 'EA', 'DUP')",
                 "insert into ITEMUNITS (SYSUNIQUEID, ITEMCODE, TOUNIT, CONVERSIONFACTOR) values (9402, 'C-300', 'BOX', 10)",
                 "insert into ITEMUNITS (SYSUNIQUEID, ITEMCODE, TOUNIT, CONVERSIONFACTOR) values (9403, 'C-300', 'DRUM', 100)",
                 "insert into ITEMUNITS (SYSUNIQUEID, ITEMCODE, TOUNIT, CONVERSIONFACTOR) values (9404, 'E-500', 'BAG', 20)",
                 "insert into ITEMBARCODES (SYSUNIQUEID, ITEMCODE, ITEMBARCODE, ITEMUNIT, BATCHNO, EXPIRYDATE, "
                 "REVISIONNO, ITEMGRADE, ITEMCOLOUR, ITEMSIZE) values (9701, 'C-300', 'BOX-C300', 'box', 'L7', "
                 "'2027-01-31 00:00', 'R2', 'A', 'Red', 'XL')",
                 "insert into ITEMBARCODES (SYSUNIQUEID, ITEMCODE, ITEMBARCODE, ITEMUNIT) values (9702, 'C-300', "
                 "'EA-C300', 'EA')",
                 // A barcode row of A-100 in its own unit: the same record as its code.
                 "insert into ITEMBARCODES (SYSUNIQUEID, ITEMCODE, ITEMBARCODE, ITEMUNIT) values (9703, 'A-100', "
                 "'A-100', 'EA')",
                 "insert into DESCRIPTORMASTER (SYSUNIQUEID, DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                 "DESCRIPTORBARCODE) values (9301, 'D-1', 'Delivery', 'EA', 'DB-1')",
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, INVENTORYUNIT, WAREHOUSECODE, LOCATIONCODE, "
                 "INVENTORYQTY, SERIALNO) values (9201, 'B-200', 'EA', 'MAIN', 'A1', 1, 'X9')",
                 // Sold out: no stock, not offered.
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, INVENTORYUNIT, WAREHOUSECODE, LOCATIONCODE, "
                 "INVENTORYQTY, SERIALNO) values (9202, 'B-200', 'EA', 'MAIN', 'A2', 0, 'X9')",
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, INVENTORYUNIT, WAREHOUSECODE, LOCATIONCODE, "
                 "INVENTORYQTY, BATCHNO) values (9203, 'E-500', 'EA', 'MAIN', 'A1', 5, 'B77')",
                 "insert into INVENTORY (SYSUNIQUEID, ITEMCODE, INVENTORYUNIT, WAREHOUSECODE, LOCATIONCODE, "
                 "INVENTORYQTY, BATCHNO) values (9204, 'E-500', 'EA', 'BACK', 'B1', 2, 'B77')",
             })
            exec(QLatin1String(sql));
    }

    // Cancels the next pick list, keeping its title.
    void cancelNextList()
    {
        whenModal([this](QWidget *modal) {
            auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
            ASSERT_NE(lookup, nullptr) << "no pick list";
            pickedListTitle = lookup->windowTitle();
            lookup->btnCancel->click();
        });
    }
};

TEST_F(ScanCodesTest, TheDatabaseListsEveryRecordACodeNamesOnce)
{
    struct Case {
        const char *text;
        bool excludeStock;
        QStringList lines;
    };
    const Case cases[] = {
        {"A-100", false, {"ITEMMASTER=9101"}},
        {"X9", false, {"ITEMMASTER=9101", "INVENTORY=9201"}},
        {"X9", true, {"ITEMMASTER=9101"}},
        {"9400001", false, {"ITEMMASTER=9103"}},
        // A barcode row names the item in its unit (any case), keyed as the
        // item's units are; in the item's own unit, by the item's key.
        {"BOX-C300", false, {"ITEMMASTER=9402"}},
        {"EA-C300", false, {"ITEMMASTER=9103"}},
        {"DUP", false, {"ITEMMASTER=9105"}},
        {"D-1", false, {"DESCRIPTORMASTER=9301"}},
        {"DB-1", false, {"DESCRIPTORMASTER=9301"}},
        {"B77", false, {"INVENTORY=9203", "INVENTORY=9204"}},
        {"B77", true, {}},
        // Codes are compared exactly.
        {"a-100", false, {}},
        {"NOTHING", false, {}},
    };
    for (const Case &c : cases) {
        QString matches = QStringLiteral("old");
        items::GetScannedCodeMatches(QLatin1String(c.text), c.excludeStock, matches);
        const QString expected = c.lines.isEmpty() ? QString() : c.lines.join(kBreak) + kBreak;
        EXPECT_EQ(matches, expected) << c.text << " " << c.excludeStock;
    }
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(ScanCodesTest, SeveralMatchesAreChosenFromThePickList)
{
    QString result = QStringLiteral("before");
    pickRowHolding(QStringLiteral("B-200"));
    items::ResolveItemBarcode(QStringLiteral("X9"), false, false, result);
    EXPECT_EQ(pickedListTitle, QStringLiteral("Multiple records for X9 were found"));
    EXPECT_EQ(result, QStringLiteral("INVENTORY=9201"));

    // With the stock records left out only A-100 is named, by its barcode:
    // one unit, so the list itself, line break and all.
    bool opened = false;
    whenModal([&](QWidget *) { opened = true; });
    items::ResolveItemBarcode(QStringLiteral("X9"), true, false, result);
    EXPECT_EQ(result, QStringLiteral("ITEMMASTER=9101") + kBreak);
    modalTimers.reset();
    EXPECT_FALSE(opened);

    result = QStringLiteral("before");
    cancelNextList();
    items::ResolveItemBarcode(QStringLiteral("X9"), false, false, result);
    EXPECT_EQ(pickedListTitle, QStringLiteral("Multiple records for X9 were found"));
    EXPECT_EQ(result, QStringLiteral("before")) << "a cancelled choice leaves the result";
}

TEST_F(ScanCodesTest, AnItemSoldInSeveralUnitsAsksForTheUnit)
{
    // The main barcode resolves to C-300, whose units are offered under its code.
    QString result = QStringLiteral("before");
    pickRowHolding(QStringLiteral("DRUM"));
    items::ResolveItemBarcode(QStringLiteral("9400001"), false, true, result);
    EXPECT_EQ(pickedListTitle, QStringLiteral("Multiple records for C-300 were found"));
    EXPECT_EQ(result, QStringLiteral("ITEMMASTER=9403"));

    result = QStringLiteral("before");
    cancelNextList();
    items::ResolveItemBarcode(QStringLiteral("C-300"), false, false, result);
    EXPECT_EQ(pickedListTitle, QStringLiteral("Multiple records for C-300 were found"));
    EXPECT_EQ(result, QStringLiteral("before"));

    // One unit row, a descriptor, a barcode row that fixes the unit, and a
    // code of nothing: no list, the match list as it came.
    bool opened = false;
    whenModal([&](QWidget *) { opened = true; });
    for (const auto &[text, expected] : {std::pair{"E-500", "ITEMMASTER=9104\r\n"},
                                         std::pair{"DB-1", "DESCRIPTORMASTER=9301\r\n"},
                                         std::pair{"BOX-C300", "ITEMMASTER=9402\r\n"}, std::pair{"NOTHING", ""}}) {
        result = QStringLiteral("before");
        items::ResolveItemBarcode(QLatin1String(text), false, false, result);
        EXPECT_EQ(result, QLatin1String(expected)) << text;
    }
    modalTimers.reset();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(ScanCodesTest, ABarcodeRowGivesItsUnitAndAttributes)
{
    QString unit, batch, revision, grade, colour, size;
    QDateTime expiry;
    ASSERT_TRUE(items::GetBarcodeAttributes(QStringLiteral("C-300"), QStringLiteral("BOX-C300"), unit, expiry, batch,
                                            revision, grade, colour, size));
    EXPECT_EQ(unit, QStringLiteral("box"));
    EXPECT_EQ(expiry.date(), QDate(2027, 1, 31));
    EXPECT_EQ(QStringList({batch, revision, grade, colour, size}), QStringList({"L7", "R2", "A", "Red", "XL"}));

    ASSERT_TRUE(items::GetBarcodeAttributes(QStringLiteral("C-300"), QStringLiteral("EA-C300"), unit, expiry, batch,
                                            revision, grade, colour, size));
    EXPECT_EQ(unit, QStringLiteral("EA"));
    EXPECT_EQ(expiry, core::ZeroDateTime()) << "an empty expiry";
    EXPECT_EQ(batch, QString());

    // Another item's barcode: false, nothing touched.
    unit = batch = revision = grade = colour = size = QStringLiteral("kept");
    expiry = QDateTime(QDate(2020, 5, 5), QTime(0, 0));
    EXPECT_FALSE(items::GetBarcodeAttributes(QStringLiteral("A-100"), QStringLiteral("BOX-C300"), unit, expiry, batch,
                                             revision, grade, colour, size));
    EXPECT_EQ(QStringList({unit, batch, revision, grade, colour, size}), QStringList(6, QStringLiteral("kept")));
    EXPECT_EQ(expiry, QDateTime(QDate(2020, 5, 5), QTime(0, 0)));
}

} // namespace
