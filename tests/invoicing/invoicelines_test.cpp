// The rules of direct invoice lines without the screen: the line types and
// new-line defaults, when the quantity may be typed, the stock check in
// the item's own unit and at the site, the price through the shared
// engine, what a stock row must hold, the stock row kept in step with the
// line in one unit of work, and the run's list of picked job orders.
#include "../documents/linestest.h"

#include "documents/directinvoicestock.h"
#include "invoicing/invoicelines.h"
#include "platform/db/database.h"

namespace {

using linestest::d;
using namespace invoicing;

// The pure rules are called with plain values, while the stock, pricing and storing tests rely on
// the rows written in SetUp() and by the base class. Header stands in for the invoice header
// wherever a price is asked for without a stored invoice.
class InvoiceLinesTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the rows below are added to the database it prepares.
        LinesTest::SetUp();
        // WDG: 5 free at the company, 2 free at North, sold by the box of 12.
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('T15', 15)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, FREEQTY, ONHANDQTY) "
                             "values ('WDG', 'Widget', 'EA', 5, 5)"),
              QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('WDG', 'BOX', 12)"),
              QStringLiteral("insert into ITEMSITEMASTER (ITEMCODE, SITENAME, FREEQTY) values ('WDG', 'North', 2)")});
        // Prices depend on the customer and the date. An empty QTime gives midnight, so the
        // context holds today's date without a time of day.
        header.InvoiceDate = QDateTime(QDate::currentDate(), QTime());
        header.Customer = QStringLiteral("Harbour Marine");
    }
    InvoicePricingContext header;
    QString stored(const QString &sql) const { return db::variantText(committed(sql)); }
};

TEST_F(InvoiceLinesTest, LineTypesDefaultsAndTheQuantityRule)
{
    // The list is compared whole, so the order counts too. Kitset Code is offered only in the
    // other list.
    EXPECT_EQ(InvoiceLineTypes(true),
              (QStringList{"Item Code", "Descriptor Code", "Catalogue Code"}));
    EXPECT_TRUE(InvoiceLineTypes(false).contains(QStringLiteral("Kitset Code")));
    // Short words and full names are both understood, in any case of letters. Anything else,
    // including an empty text and Kitset Code, which a direct invoice line cannot have, becomes
    // Item Code.
    const std::pair<const char *, const char *> words[] = {
        {"Item", "Item Code"},          {"Descriptor", "Descriptor Code"}, {"Item Code", "Item Code"},
        {"Catalogue Code", "Catalogue Code"}, {"descriptor code", "Descriptor Code"}, {"Labour", "Item Code"},
        {"", "Item Code"},              {"Kitset Code", "Item Code"},
    };
    for (const auto &[stored, type] : words)
        EXPECT_EQ(DefaultInvoiceLineType(QString::fromLatin1(stored)), QString::fromLatin1(type)) << stored;
    EXPECT_EQ(NextInvoiceLineNumber({}), 10);
    // The next number is ten above the highest, wherever that stands in the list, and is not
    // rounded: 45 gives 55. An empty list starts at 10.
    EXPECT_EQ(NextInvoiceLineNumber({10, 45, 20}), 55);

    struct Case {
        const char *what;
        QuantityRuleFacts facts;
        bool typed;
    };
    // Going by the labels, the facts are in order: direct invoice, item code, issue place known,
    // tracked, number of stock rows. An invoice that is not direct is refused first, and a line
    // that is not an item is then allowed whatever the rest says. An item needs an issue place, no
    // tracking and no more than one stock row, because a typed quantity could not be shared out
    // over several.
    const Case cases[] = {
        {"not a direct invoice", {false, false, true, false, 0}, false},
        {"a descriptor", {true, false, false, true, 5}, true},
        {"an item with its issue place", {true, true, true, false, 1}, true},
        {"an item without an issue place", {true, true, false, false, 0}, false},
        {"a tracked item", {true, true, true, true, 0}, false},
        {"an item split over two rows", {true, true, true, false, 2}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InvoiceQtyMayBeTyped(c.facts), c.typed) << c.what;
    // An item's unit is fixed once it has a quantity, while a catalogue line's stays open. Outside
    // a direct invoice it is closed even at zero.
    EXPECT_TRUE(InvoiceUnitEnabled(true, QStringLiteral("Item Code"), d("0")));
    EXPECT_FALSE(InvoiceUnitEnabled(true, QStringLiteral("Item Code"), d("2")));
    EXPECT_TRUE(InvoiceUnitEnabled(true, QStringLiteral("Catalogue Code"), d("2")));
    EXPECT_FALSE(InvoiceUnitEnabled(false, QStringLiteral("Catalogue Code"), d("0")));
}

// The database's test: the quantity in the item's own unit against the
// free stock of the site's row, else the item's.
TEST_F(InvoiceLinesTest, TheStockCheckCountsInTheItemsUnitAtTheSite)
{
    struct Case {
        const char *code;
        const char *qty;
        const char *unit;
        const char *site;
        bool blocked;
    };
    // A box is 12, so one box exceeds the 5 free, while 0.25 of a box is 3 and passes. Asking for
    // exactly what is free is allowed, and an empty unit means the item's own. North's 2 count
    // even though the company has 5; South has no row, so the company's 5 apply. FREIGHT and NOPE,
    // for which this fixture adds no stock, are never blocked.
    const Case cases[] = {
        {"WDG", "8", "EA", "", true},     {"WDG", "5", "EA", "", false},   {"WDG", "5", "", "", false},
        {"WDG", "1", "BOX", "", true},    {"WDG", "0.25", "BOX", "", false}, {"WDG", "3", "EA", "North", true},
        {"WDG", "2", "EA", "North", false}, {"WDG", "4", "EA", "South", false}, {"WDG", "0", "EA", "", false},
        {"FREIGHT", "100", "EA", "", false}, {"NOPE", "100", "EA", "", false},
    };
    // The function returns true when the stock is not enough, the opposite of what its name
    // suggests. A caller has to refuse the line on true.
    for (const Case &c : cases)
        EXPECT_EQ(documents::CheckDirectInvoiceStockAvailable(QString::fromLatin1(c.code), d(c.qty),
                                                              QString::fromLatin1(c.unit), QString::fromLatin1(c.site)),
                  c.blocked)
            << c.code << " " << c.qty << " " << c.unit << " at " << c.site;
}

// A new line checks all of its quantity, a raised one only the rise, a
// lowered one nothing; lines copied by a credit and other invoices are
// stored as they are.
TEST_F(InvoiceLinesTest, APostChecksOnlyWhatTheQuantityRoseBy)
{
    struct Case {
        const char *what;
        bool direct, creditCopy, newLine;
        const char *type, *code, *newQty, *oldQty;
        QString refusal;
    };
    // With 5 free, going from 3 to 6 checks 3 and passes although 6 is more than 5, while going
    // from 3 to 9 checks 6 and is refused. A code of one space counts as no code. The descriptor
    // case uses WDG to show that the line type, not the code, decides whether stock is checked.
    const Case cases[] = {
        {"a new line of 8 with 5 free", true, false, true, "Item Code", "WDG", "8", "0", kInsufficientStock},
        {"a new line of 3", true, false, true, "Item Code", "WDG", "3", "0", QString()},
        {"3 raised to 6: only 3 checked", true, false, false, "Item Code", "WDG", "6", "3", QString()},
        {"3 raised to 9: 6 checked", true, false, false, "Item Code", "WDG", "9", "3", kInsufficientStock},
        {"6 lowered to 1", true, false, false, "Item Code", "WDG", "1", "6", QString()},
        {"no code", true, false, true, "Item Code", " ", "1", "0", kSelectACode},
        {"a credit's copy", true, true, true, "Item Code", "WDG", "80", "0", QString()},
        {"not a direct invoice", false, false, true, "Item Code", "WDG", "80", "0", QString()},
        {"a descriptor", true, false, true, "Descriptor Code", "WDG", "80", "0", QString()},
    };
    for (const Case &c : cases) {
        // No site is given, so the limit is the company's 5 and not North's 2. An empty refusal
        // means the line may be stored.
        LinePostFacts f;
        f.DirectInvoice = c.direct;
        f.CreditCopy = c.creditCopy;
        f.NewLine = c.newLine;
        f.CodeType = QString::fromLatin1(c.type);
        f.Code = QString::fromLatin1(c.code);
        f.Unit = QStringLiteral("EA");
        f.NewQty = d(c.newQty);
        f.OldQty = d(c.oldQty);
        EXPECT_EQ(CheckInvoiceLinePost(f), c.refusal) << c.what;
    }
}

TEST_F(InvoiceLinesTest, TheEnginePricesTheLineAndKeepsATypedStdPrice)
{
    // A typed price: 3 x 10.005 at 15 %, the unit tax unrounded.
    InvoiceLinePrice l;
    l.CodeType = QStringLiteral("Item Code");
    l.Code = QStringLiteral("BOLT-M8");
    l.Unit = QStringLiteral("EA");
    l.TaxCode = QStringLiteral("T15");
    l.Quantity = d("3");
    // The override makes the typed unit price stand in place of the engine's own.
    l.PriceOverride = true;
    l.UnitPrice = d("10.005");
    ASSERT_TRUE(PriceInvoiceLineFigures(l, header, false, false));
    // 3 x 10.005 = 30.015 is rounded to 30.02. The unit tax keeps all its decimals, and three
    // times 1.50075 is 4.50225, rounded only then to 4.50. The total adds the two rounded figures,
    // 30.02 + 4.50.
    EXPECT_EQ(l.ExtendedNett, d("30.02"));
    EXPECT_EQ(l.UnitTax, d("1.50075"));
    EXPECT_EQ(l.ExtendedTax, d("4.50"));
    EXPECT_EQ(l.ExtendedTotal, d("34.52"));

    // "Unit Incl Price" 11.50 at 15 % is 10.00 net; 2 of them.
    EXPECT_EQ(InvoiceUnitPriceFromInclusive(d("11.50"), QStringLiteral("T15")), d("10"));
    l.Quantity = d("2");
    // The tax code must be the line's own. The tax is taken out here at 15 % and added again by
    // the pricing, so 10.00 + 1.50 returns to the 11.50 typed.
    l.UnitPrice = InvoiceUnitPriceFromInclusive(d("11.50"), QStringLiteral("T15"));
    ASSERT_TRUE(PriceInvoiceLineFigures(l, header, false, false));
    EXPECT_EQ(l.UnitTax, d("1.50"));
    EXPECT_EQ(l.ExtendedNett, d("20.00"));
    EXPECT_EQ(l.ExtendedTax, d("3.00"));
    EXPECT_EQ(l.ExtendedTotal, d("23.00"));

    // The engine's price: BOLT-M8 for Harbour Marine is 25 + 44 % = 36.
    InvoiceLinePrice e;
    e.CodeType = QStringLiteral("Item Code");
    e.Code = QStringLiteral("BOLT-M8");
    e.Unit = QStringLiteral("EA");
    e.Quantity = d("1");
    ASSERT_TRUE(PriceInvoiceLineFigures(e, header, false, true));
    EXPECT_EQ(e.CustomerPrice, d("36"));
    EXPECT_EQ(e.CalculatedPrice, d("36"));
    EXPECT_EQ(e.ExtendedNett, d("36.00"));
    // "Std Price" typed 50: a quantity change keeps it.
    e.CustomerPrice = d("50");
    // A price counts as typed when it differs from the calculated one, here 50 against 36. No
    // separate flag is set.
    EXPECT_TRUE(CustomerPriceTyped(false, e));
    e.Quantity = d("2");
    ASSERT_TRUE(PriceInvoiceLineFigures(e, header, false, false));
    EXPECT_EQ(e.CustomerPrice, d("50"));
    // The calculated price must stay the engine's 36 while 50 is charged. If it followed the typed
    // price the two would be equal, and the next quantity change would lose the 50.
    EXPECT_EQ(e.CalculatedPrice, d("36"));
    EXPECT_EQ(e.ExtendedNett, d("100.00"));
    // A difference of 0.0005 is none: the engine prices again; a code
    // change always does.
    e.CustomerPrice = d("36.0005");
    EXPECT_FALSE(CustomerPriceTyped(false, e));
    ASSERT_TRUE(PriceInvoiceLineFigures(e, header, false, false));
    // The near miss is replaced by the engine's exact 36, so the line comes to 2 x 36 = 72.00.
    EXPECT_EQ(e.CustomerPrice, d("36"));
    EXPECT_EQ(e.ExtendedNett, d("72.00"));
    e.CustomerPrice = d("50");
    // The first argument tells of a code change. A price typed for the former code must not carry
    // over to the new one, even though 50 still differs from 36.
    EXPECT_FALSE(CustomerPriceTyped(true, e));

    InvoiceLinePrice blank;
    // A line without a code cannot be priced. The function reports that by returning false.
    EXPECT_FALSE(PriceInvoiceLineFigures(blank, header, false, true));
}

// The stored line priced as the page prices it: the header's customer and
// date, the nine figures written back into the row.
TEST_F(InvoiceLinesTest, PriceInvoiceLineWritesTheFiguresIntoTheStoredLine)
{
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                        "EXCHANGERATE) values ('D2', current_date, 'Direct Invoice', 'Harbour Marine', 1)"));
    exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, LINECODE, "
                        "LINEUNIT, TAXCODE, INVOICEQTY) values ('D2', 1, 10, 'Item Code', 'BOLT-M8', 'EA', 'T15', 2)"));
    // The rows above were written in another transaction, so the reading side is renewed before
    // the datasets are opened on them.
    refreshReads();
    db::Database *database = core::dmModule()->IBDatabase;
    // This dataset hides the fixture's member of the same name: the price now comes from the
    // stored header's customer and date.
    db::SqlDataSet header(database);
    header.setSelectSql(QStringLiteral("select * from SALESINVOICEHEADER where INVOICENUMBER = 'D2'"));
    header.open();
    db::SqlDataSet lines(database);
    lines.setSelectSql(QStringLiteral("select * from SALESINVOICELINES where INVOICENUMBER = 'D2'"));
    // A figure left out of this statement would change in the dataset but never reach the table.
    // The row is found by its key as it was read, through the OLD_ parameter.
    lines.updateSql = QStringLiteral(
        "update SALESINVOICELINES set CUSTOMERUNITPRICE = :CUSTOMERUNITPRICE, CALCULATEDUNITPRICE = "
        ":CALCULATEDUNITPRICE, STANDARDUNITPRICE = :STANDARDUNITPRICE, DISCOUNTPERCENT = :DISCOUNTPERCENT, "
        "INVOICEUNITPRICE = :INVOICEUNITPRICE, INVOICEUNITTAX = :INVOICEUNITTAX, EXTENDEDNETTPRICE = "
        ":EXTENDEDNETTPRICE, DISCOUNTAMOUNT = :DISCOUNTAMOUNT, EXTENDEDTAX = :EXTENDEDTAX, EXTENDEDTOTALPRICE = "
        ":EXTENDEDTOTALPRICE where SYSUNIQUEID = :OLD_SYSUNIQUEID");
    lines.open();
    ASSERT_TRUE(PriceInvoiceLine(lines, header, false, true));
    // Pricing only fills the fields of the current row. Nothing is stored until this post.
    lines.post();
    // 36 plus 15 % is 5.40 tax a unit; two units give 72.00, 10.80 and 82.80. The casts fix two
    // decimals whatever the columns hold, and a figure left null would turn the whole text null.
    EXPECT_EQ(stored(QStringLiteral("select cast(CUSTOMERUNITPRICE as numeric(18,2)) || '|' || "
                                    "cast(CALCULATEDUNITPRICE as numeric(18,2)) || '|' || cast(INVOICEUNITPRICE as "
                                    "numeric(18,2)) || '|' || cast(INVOICEUNITTAX as numeric(18,2)) || '|' || "
                                    "cast(EXTENDEDNETTPRICE as numeric(18,2)) || '|' || cast(EXTENDEDTAX as "
                                    "numeric(18,2)) || '|' || cast(EXTENDEDTOTALPRICE as numeric(18,2)) from "
                                    "SALESINVOICELINES where INVOICENUMBER = 'D2'")),
              QStringLiteral("36.00|36.00|36.00|5.40|72.00|10.80|82.80"));
}

TEST_F(InvoiceLinesTest, AStockRowNeedsItsQuantityAndASerial)
{
    struct Case {
        const char *qty;
        bool serial;
        const char *serialNo;
        QString refusal;
    };
    // The quantity is asked for before the serial number, so a zero is refused the same way with
    // or without one. A serial item may move one piece at a time in either direction, so -1 passes
    // and 2 does not.
    const Case cases[] = {
        {"0", false, "", kEnterAQuantity}, {"0", true, "S1", kEnterAQuantity}, {"2", true, "S1", kSerialQtyOne},
        {"1", true, "", kEnterSerial},     {"-1", true, "S1", QString()},      {"1", true, "S1", QString()},
        {"2", false, "", QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CheckVariantPost(d(c.qty), c.serial, QString::fromLatin1(c.serialNo)), c.refusal)
            << c.qty << " " << c.serial << " " << c.serialNo;
}

// The line and its stock row are stored together: when the row cannot be
// stored the line keeps its quantity and its old row.
TEST_F(InvoiceLinesTest, TheStockRowGoesWithTheLineOrNeither)
{
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER) "
                        "values ('D1', current_date, 'Direct Invoice', 'Harbour Marine')"));
    // The id is set by hand so that the stock row can point to it. Despite its name,
    // HEADERSYSUNIQUEID holds the id of the line, not of the invoice header.
    exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, LINECODE, "
                        "INVOICEQTY, SYSUNIQUEID) values ('D1', 1, 10, 'Item Code', 'WDG', 2, 900001)"));
    exec(QStringLiteral("insert into SALESINVLINEVARIANTS (HEADERSYSUNIQUEID, INVOICENUMBER, CODETYPE, LINECODE, "
                        "VARIANTQTY, VARIANTWAREHOUSE, VARIANTLOCATION) values (900001, 'D1', 'Item Code', 'WDG', 2, "
                        "'MAIN', 'A1')"));
    refreshReads();
    db::Transaction *t = core::dmModule()->WriteTransaction;
    const auto store = [&](const char *qty, const QString &warehouse) {
        // Both statements use the same transaction and belong to this unit. When the second one
        // throws, commit() is never reached and the line's update is undone with it.
        db::UnitOfWork unit(t);
        db::execSql(*core::dmModule()->IBDatabase,
                    QStringLiteral("update SALESINVOICELINES set INVOICEQTY = :Q where SYSUNIQUEID = 900001"),
                    {{QStringLiteral("Q"), QVariant::fromValue(d(qty))}}, t);
        SyncLineVariant(*t, 900001, QStringLiteral("D1"), QStringLiteral("Item Code"), QStringLiteral("WDG"), d(qty),
                        warehouse, QStringLiteral("A1"));
        unit.commit();
    };
    const auto stored = [&] {
        // The list shows every stock row of the line, so a second row would be seen. Without any
        // row coalesce gives an empty text; otherwise the null would swallow the line's quantity
        // too.
        return committed(QStringLiteral("select L.INVOICEQTY || '|' || coalesce((select list(V.VARIANTQTY || "
                                        "'@' || V.VARIANTWAREHOUSE) from SALESINVLINEVARIANTS V where "
                                        "V.HEADERSYSUNIQUEID = L.SYSUNIQUEID), '') from SALESINVOICELINES L "
                                        "where L.SYSUNIQUEID = 900001"))
            .toString();
    };
    // A warehouse name of 60 letters cannot be stored. The failure comes after the line was
    // already set to 3, so finding 2.0000 below proves the undoing and not merely a refused start.
    EXPECT_ANY_THROW(store("3", QString(60, QLatin1Char('W'))));
    EXPECT_EQ(stored(), QStringLiteral("2.0000|2.0000@MAIN"));
    store("3", QStringLiteral("MAIN"));
    // The existing row now holds 3; no row was added beside it.
    EXPECT_EQ(stored(), QStringLiteral("3.0000|3.0000@MAIN"));
    // A quantity of zero removes the stock row, in keeping with the rule that a stock row needs a
    // quantity.
    store("0", QStringLiteral("MAIN"));
    EXPECT_EQ(stored(), QStringLiteral("0.0000|"));
}

TEST_F(InvoiceLinesTest, PickedJobsAreListedWithTheirCarriageReturns)
{
    // Each job ends in one carriage return and a further one stands between two jobs, so the last
    // has a single one. No line feeds are used. A reader of this text has to expect the doubled
    // separators, and an empty list gives an empty text.
    EXPECT_EQ(BuildSelectedJobs({"J1", "J2", "J3"}), QStringLiteral("J1\r\rJ2\r\rJ3\r"));
    EXPECT_EQ(BuildSelectedJobs({"J7"}), QStringLiteral("J7\r"));
    EXPECT_EQ(BuildSelectedJobs({}), QString());
}

} // namespace
