// "Qty Break Pricing" of an order line: the breaks of the code's price row
// for the customer's price level or for the supplier, the unit price each
// gives, which breaks show, and the one instance of the dialog.
#include "linestest.h"

#include "documents/frmqtybreakdisplay.h"
#include "platform/ui/dbcontrols.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

using documents::TfrmQtyBreakDisplay;
using documents::TOrderLine;

// Opens the modal price break dialog through ShowQtyBreakPricing and compares what its controls
// show with expected text. That call returns only once the dialog closes, so a test first queues a
// zero-delay timer. Its callback runs inside the dialog's own event loop, reaches the instance
// through frmQtyBreakDisplay(), reads it and clicks btnClose. The fixture supplies the price rows,
// a builder for order lines and a reader that folds a whole dialog into one string, which most
// checks compare.
class QtyBreakDisplayTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        // The rows below name FREIGHT and Acme Supply without inserting a record of their own for
        // either, so the base set-up goes first. BREAK1PERCENT has two meanings in them: a
        // percentage on BULK (5 takes 5 % off), but an amount of money on FIXED (3.50).
        LinesTest::SetUp();
        // An item at 20.00 with breaks at 10 (5 %) and 50 (10 %) on BULK; a
        // fixed-price level FIXED; a descriptor bought from two suppliers.
        rows({"insert into PRICELEVELS (PRICELEVEL) values ('BULK')",
              "insert into PRICELEVELS (PRICELEVEL) values ('FIXED')",
              "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, TAXGROUP) "
              "values ('PIPE', 'Pipe', 'EA', 20, 'GOODS')",
              "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('PIPE', 'BOX', 12)",
              "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, BREAK1QTY, "
              "BREAK1PERCENT, BREAK2QTY, BREAK2PERCENT) values ('PIPE', 'BULK', 'Std Sell Price', 0, 10, 5, 50, 10)",
              "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, BREAK1QTY, "
              "BREAK1PERCENT) values ('PIPE', 'FIXED', 'Fixed Price ($Value)', 4, 5, 3.50)",
              "insert into DESCRIPTORSELLPRICES (DESCRIPTORCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, "
              "BREAK1QTY, BREAK1PERCENT) values ('FREIGHT', 'FIXED', 'Fixed Price ($Value)', 4, 5, 3.50)",
              "insert into SUPPLIERMASTER (SUPPLIER) values ('Harbour Fasteners')",
              "insert into DESCRIPTORBUYPRICES (DESCRIPTORCODE, SUPPLIER, UNITBUYPRICE, BREAK1QTY, BREAK1BUYPRICE) "
              "values ('FREIGHT', 'Acme Supply', 14, 3, 12.00)",
              "insert into DESCRIPTORBUYPRICES (DESCRIPTORCODE, SUPPLIER, UNITBUYPRICE, BREAK1QTY, BREAK1BUYPRICE, "
              "BREAK2QTY, BREAK2BUYPRICE) values ('FREIGHT', 'Harbour Fasteners', 13, 10, 11.25, 20, 10.50)"});
    }

    // The party goes into Customer even when a test treats it as a supplier. OrderQty stays 1,
    // below every positive break quantity in the data, so the expected breaks show whatever
    // quantity is ordered.
    static TOrderLine line(const char *type, const char *code, const char *unit, const char *price,
                           const char *level, const char *party = "Harbour Marine")
    {
        TOrderLine l;
        l.LineType = QLatin1String(type);
        l.LineCode = QLatin1String(code);
        l.LineUnit = QLatin1String(unit);
        l.OrderQty = 1;
        l.UnitPrice = QByteArray(price).toDouble();
        l.PriceLevel = QLatin1String(level);
        l.Customer = QLatin1String(party);
        return l;
    }

    // What the open dialog shows, read while it runs and then closed: the
    // party's caption and code, the price level (or "-" when hidden), then
    // per shown break "qty value-caption value = price" (the value "-"
    // when hidden, the price "none" when the break gives none). The shown
    // unit price texts are kept in prices.
    QString shown(const TOrderLine &Line, bool Customer, const QString &Supplier = QString())
    {
        // Stays empty if no dialog appears, which fails the caller's comparison, as every expected
        // text begins with a party caption.
        QString text;
        prices.clear();
        // Must be queued before the dialog is opened, as nothing after that call runs until it
        // closes. Capturing locals by reference works because this function is still waiting in
        // the call when the callback runs.
        QTimer::singleShot(0, [&] {
            TfrmQtyBreakDisplay *d = documents::frmQtyBreakDisplay();
            if (!d)
                return;
            // isVisibleTo(d) reads a control's own hidden state relative to the dialog. The level
            // counts as shown only when both its box and its caption are.
            QStringList parts{d->lblCustomer->text() + QLatin1Char(' ') + d->edtCustomer->text(),
                              d->edtPriceLevel->isVisibleTo(d) && d->lblPriceLevel->isVisibleTo(d)
                                  ? d->edtPriceLevel->text()
                                  : QStringLiteral("-")};
            // Breaks are numbered from 1 in the captions and in unitPriceOf, while the breaks
            // array starts at 0.
            for (int n = 1; n <= 5; ++n) {
                const TfrmQtyBreakDisplay::BreakControls &b = d->breaks[n - 1];
                const bool qtyShown = b.qty->isVisibleTo(d) && b.qtyLabel->isVisibleTo(d);
                // A break's quantity and unit price have to appear or disappear together; a
                // mismatch is reported with the break number and the loop goes on.
                EXPECT_EQ(qtyShown, b.unitPrice->isVisibleTo(d) && b.unitPriceLabel->isVisibleTo(d)) << n;
                if (!qtyShown)
                    continue;
                EXPECT_EQ(b.qtyLabel->text(), QStringLiteral("Qty %1 >").arg(n));
                EXPECT_EQ(b.unitPriceLabel->text(), QStringLiteral("Unit Price"));
                const std::optional<db::Decimal> price = d->unitPriceOf(n);
                // The four texts are filled in by one arg call, so the percent sign inside a
                // "Discount %" caption is not taken for a place marker. normalized() drops
                // trailing zeros, so 10.50 reads 10.5. With caption and value hidden, a supplier's
                // break reads "10 - = 11.25".
                parts << QStringLiteral("%1 %2%3 = %4")
                             .arg(b.qty->text(),
                                  b.valueLabel->isVisibleTo(d) ? b.valueLabel->text() : QString(),
                                  b.value->isVisibleTo(d) ? b.value->text() : QStringLiteral("-"),
                                  price ? price->normalized().toString() : QStringLiteral("none"));
                // Kept apart from the joined text because the normalized price there has lost its
                // display decimals. Hidden breaks add nothing, so the index counts shown breaks.
                prices << b.unitPrice->text();
            }
            text = parts.join(QLatin1Char('|'));
            // Ends the dialog's event loop; without it the call below would not return.
            d->btnClose->click();
        });
        documents::ShowQtyBreakPricing(Line, Customer, QStringLiteral("NZD"), Supplier);
        // An instance left behind would make the next call bring that one forward instead of
        // reading the new line.
        EXPECT_FALSE(documents::frmQtyBreakDisplay()) << "released when closed";
        return text;
    }

    QStringList prices;
};

TEST_F(QtyBreakDisplayTest, EachBreakOfTheLevelWithTheUnitPriceItGives)
{
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL, OVERRIDEPRICELEVEL) "
                        "values ('Bulk Buyer', 'BULK', null)"));
    // PIPE has no RETAIL row, so using the customer's own level instead of the override would show
    // no breaks at all.
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL, OVERRIDEPRICELEVEL) "
                        "values ('Override Buyer', 'RETAIL', 'BULK')"));
    // Three break states in one row: quantity 0, quantity -1, and 25 at 20 %. The last gives 2 x
    // 0.80 = 1.6 from the line's price; the price factor of 10 plays no part.
    exec(QStringLiteral("insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, "
                        "BREAK1QTY, BREAK1PERCENT, BREAK2QTY, BREAK2PERCENT, BREAK3QTY, BREAK3PERCENT) "
                        "values ('NUT-M8', 'BULK', 'Std Sell Price + (%Value)', 10, 0, 7, -1, 4, 25, 20)"));
    refreshReads();
    struct Case {
        const char *what;
        TOrderLine line;
        const char *expected;
    };
    // In the BOX case 3.50 x 12 = 42, and the line's own 240 is not used; reading 3.50 as a
    // percentage would give 231.6 instead.
    const Case cases[] = {
        {"the line's level: 20.00 less 5 % and less 10 %, breaks 3 to 5 hidden",
         line("Item Code", "PIPE", "EA", "20", "BULK", "Bulk Buyer"),
         "Customer Bulk Buyer|BULK|10 Discount % 5 = 19|50 Discount % 10 = 18"},
        {"no level on the line: the customer's", line("Item Code", "PIPE", "EA", "20", "", "Bulk Buyer"),
         "Customer Bulk Buyer|BULK|10 Discount % 5 = 19|50 Discount % 10 = 18"},
        {"no level on the line: the customer's override before its level",
         line("Item Code", "PIPE", "EA", "20", "", "Override Buyer"),
         "Customer Override Buyer|BULK|10 Discount % 5 = 19|50 Discount % 10 = 18"},
        {"any method but a fixed price discounts the line's price; 0 hides, -1 shows without a price",
         line("Item Code", "NUT-M8", "EA", "2", "BULK"),
         "Customer Harbour Marine|BULK|-1 Discount % 4 = none|25 Discount % 20 = 1.6"},
        {"a fixed price on an item is per unit of the line: 3.50 a piece, 12 to the box",
         line("Item Code", "PIPE", "BOX", "240", "FIXED"), "Customer Harbour Marine|FIXED|5 Fixed Price 3.5 = 42"},
        {"in the item's own unit, without a conversion row, the price as it is",
         line("Item Code", "PIPE", "EA", "20", "FIXED"), "Customer Harbour Marine|FIXED|5 Fixed Price 3.5 = 3.5"},
        {"a fixed price on a descriptor is the price as it is", line("Descriptor Code", "FREIGHT", "BOX", "15", "FIXED"),
         "Customer Harbour Marine|FIXED|5 Fixed Price 3.5 = 3.5"},
        {"no row at the level: no break", line("Item Code", "PIPE", "EA", "20", "RETAIL"),
         "Customer Harbour Marine|RETAIL"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(shown(c.line, true), QString::fromLatin1(c.expected));
    }
    // The prices show as money, to the display decimals.
    shown(line("Item Code", "PIPE", "EA", "20", "BULK"), true);
    // Stops the test here if a price is absent, since the next lines index the list.
    ASSERT_EQ(prices.size(), 2);
    // Only the ending is compared, which leaves open what stands before the amount.
    EXPECT_TRUE(prices[0].endsWith(QStringLiteral("19.00"))) << prices[0].toStdString();
    EXPECT_TRUE(prices[1].endsWith(QStringLiteral("18.00"))) << prices[1].toStdString();
}

TEST_F(QtyBreakDisplayTest, ASupplierSeesItsOwnBuyPricesWithoutAPriceLevel)
{
    TOrderLine freight = line("Descriptor Code", "FREIGHT", "EA", "13", "", "Harbour Fasteners");
    EXPECT_EQ(shown(freight, false, QStringLiteral("Harbour Fasteners")),
              QStringLiteral("Supplier Harbour Fasteners|-|10 - = 11.25|20 - = 10.5"));
    // Without a supplier the first row of any supplier.
    const QString anyone = shown(freight, false);
    // Either supplier's row may come first, so both results pass. The caption still names the
    // line's party, which shows that an empty supplier argument does not fall back on it.
    EXPECT_TRUE(anyone == QStringLiteral("Supplier Harbour Fasteners|-|3 - = 12")
                || anyone == QStringLiteral("Supplier Harbour Fasteners|-|10 - = 11.25|20 - = 10.5"))
        << anyone.toStdString();
    // The three-argument form of a purchase line takes the line's party as
    // the supplier.
    QString viaLine;
    QTimer::singleShot(0, [&viaLine] {
        if (TfrmQtyBreakDisplay *d = documents::frmQtyBreakDisplay()) {
            // Quantity 10 at 11.25 identifies the Harbour Fasteners row; the Acme Supply row would
            // read 3=12.
            viaLine = d->breaks[0].qty->text() + QLatin1Char('=') + d->unitPriceOf(1)->normalized().toString();
            d->btnClose->click();
        }
    });
    documents::ShowQtyBreakPricing(freight, false, QStringLiteral("NZD"));
    EXPECT_EQ(viaLine, QStringLiteral("10=11.25"));
}

TEST_F(QtyBreakDisplayTest, ASecondCallWhileOpenBringsItToTheFront)
{
    const TOrderLine pipe = line("Item Code", "PIPE", "EA", "20", "BULK");
    QString second;
    bool secondReturned = false;
    QTimer::singleShot(0, [&] {
        TfrmQtyBreakDisplay *first = documents::frmQtyBreakDisplay();
        if (!first)
            return;
        // Runs while the first dialog is still open. The item and level differ from the first
        // call's, so a reloaded dialog would show NUT-M8 in its code box.
        documents::ShowQtyBreakPricing(line("Item Code", "NUT-M8", "EA", "2", "RETAIL"), true, QStringLiteral("NZD"),
                                       QString());
        // Reached before the first dialog closes only if the nested call does not wait on a dialog
        // of its own.
        secondReturned = true;
        second = documents::frmQtyBreakDisplay() == first ? first->edtCode->text() : QStringLiteral("another");
        first->btnClose->click();
    });
    documents::ShowQtyBreakPricing(pipe, true, QStringLiteral("NZD"), QString());
    EXPECT_TRUE(secondReturned);
    EXPECT_EQ(second, QStringLiteral("PIPE"));
}

TEST_F(QtyBreakDisplayTest, TheDialogKeepsItsCaptionAndFixedSize)
{
    QStringList seen;
    QTimer::singleShot(0, [&seen] {
        if (TfrmQtyBreakDisplay *d = documents::frmQtyBreakDisplay()) {
            // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
            seen << d->windowTitle() << d->objectName()
                 << (d->minimumSize() == d->maximumSize() ? QStringLiteral("fixed") : QStringLiteral("sizable"))
                 << (d->btnClose->isDefault() ? QStringLiteral("default close") : QStringLiteral("close"));
            // Nothing is cut off: the dialog holds its controls.
            EXPECT_GE(d->width(), d->minimumSizeHint().width());
            EXPECT_GE(d->height(), d->minimumSizeHint().height());
            d->btnClose->click();
        }
    });
    documents::ShowQtyBreakPricing(line("Item Code", "PIPE", "EA", "20", "BULK"), true, QStringLiteral("NZD"),
                                   QString());
    // Also fails if the dialog never opened, because the list is then empty.
    EXPECT_EQ(seen.join(QLatin1Char('|')), QStringLiteral("Qty Break Pricing|frmQtyBreakDisplay|fixed|default close"));
}

} // namespace
