// The rules of a point-of-sale line without its screen: a resolved code
// filling the line (items in a unit, stock records, descriptors, barcodes
// with their own unit and tracking values), supersession, the defaults of a
// new line, the checks before a line is saved and the second resolution of
// tracked lines once a sale is an invoice.
#include "poslinestest.h"

#include "pos/poslinerules.h"
#include "pos/pospricing.h"

#include "core/runstate.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"

#include <QLocale>

namespace {

using poslinestest::PosLinesTest;

// Fixture for the line rules, adding three helpers to the shared one. applyToNewLine runs a
// resolved code through the rules and counts the pricings, fields joins chosen line fields so one
// string comparison covers them, and trackingItem stores an item tracked by a single value. Most
// tests work on the line being edited and cancel it rather than post it.
class PosLineRulesTest : public PosLinesTest {
protected:
    // Applies a resolved code to a new line; the number of pricings.
    int applyToNewLine(const QString &Resolved, const QString &Typed, bool ReapplyOnly = false)
    {
        // A line already being edited is used as it stands, so a test can fill in values first and
        // then apply a code to them. It also means a loop has to cancel its line before the next
        // case, or the old values would carry over.
        if (!lines->isEditing())
            lines->append();
        int priced = 0;
        // The callback stands in for pricing. It only counts, so the tests check when a price is
        // asked for, not which price results.
        pos::ApplyResolvedCode(*lines, *header, Resolved, Typed, ReapplyOnly, [&priced] { ++priced; });
        return priced;
    }

    // Blank fields keep their place as empty text between bars, so a value landing in the wrong
    // field shows up. The quantity goes through lineNumber because it is compared as a number such
    // as 2.5, not as the field's own text.
    QString fields(const QStringList &Names) const
    {
        QStringList values;
        for (const QString &n : Names)
            values << (n == QLatin1String("ORDERQTY") ? lineNumber("ORDERQTY") : lineText(n.toLatin1().constData()));
        return values.join(QLatin1Char('|'));
    }

    QString trackingItem(const char *Code, const char *Flag)
    {
        // The flag is a column name, which a bound parameter cannot supply, so it is put into the
        // statement text. The code is bound, and one parameter serves as both code and
        // description.
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, %1) values (:C, :C, 'EA', 1)")
                 .arg(QLatin1String(Flag)),
             {{QStringLiteral("C"), QLatin1String(Code)}});
        refreshReads();
        return QLatin1String(Code);
    }
};

// The order here fixes the eleven positions in the expected strings below. An item without
// tracking values or stock place therefore ends in four bars, as in HARDWARE||||.
const QStringList kFilled = {QStringLiteral("CODETYPE"),    QStringLiteral("LINECODE"),
                             QStringLiteral("LINEDESCRIPTION"), QStringLiteral("LINEUNIT"),
                             QStringLiteral("ORDERQTY"),    QStringLiteral("TAXCODE"),
                             QStringLiteral("ANALYSISCODE"), QStringLiteral("SERIALNO"),
                             QStringLiteral("BATCHNO"),     QStringLiteral("WAREHOUSECODE"),
                             QStringLiteral("LOCATIONCODE")};

// The resolved text is a table name, an equals sign and a key, with an optional bar and quantity;
// without one the quantity is 1. What was typed matters too, since a barcode can bring its own
// unit and batch: GLUEPACK on the glue record gives PACK and G-66, while warehouse W1 and location
// L1 still come from the record.
TEST_F(PosLineRulesTest, ResolvedCodesFillTheLine)
{
    const QString pump = QString::number(stockId("P-001"));
    const QString glue = QString::number(stockId("G-55"));
    struct Case {
        const char *what;
        QString resolved, typed, expected;
    };
    const QList<Case> cases = {
        {"a stock record with its quantity", QStringLiteral("INVENTORY=") + pump + QStringLiteral("|2.5"),
         QStringLiteral("P-001"), QStringLiteral("Item Code|PUMP|Bilge pump|EA|2.5|GST|MARINE|P-001|LOT7|W2|L2")},
        {"an item in one of its units", QStringLiteral("ITEMMASTER=%1").arg(itemUnitId("BOLT", "BOX")),
         QStringLiteral("BOLT"), QStringLiteral("Item Code|BOLT|Bolt M8|BOX|1|GST|HARDWARE||||")},
        // A serial-tracked record is one piece: the barcode's unit and lot
        // do not replace its own.
        {"a case barcode on a serial-tracked record, table name in lower case",
         QStringLiteral("inventory=") + pump, QStringLiteral("PUMPCASE"),
         QStringLiteral("Item Code|PUMP|Bilge pump|EA|1|GST|MARINE|P-001|LOT7|W2|L2")},
        {"a pack barcode on a batch record", QStringLiteral("INVENTORY=") + glue, QStringLiteral("GLUEPACK"),
         QStringLiteral("Item Code|GLUE|Epoxy glue|PACK|1|GST|CHEM||G-66|W1|L1")},
        {"a descriptor with its quantity", QStringLiteral("DESCRIPTORMASTER=%1|3").arg(descriptorId("FIT")),
         QStringLiteral("FIT"), QStringLiteral("Descriptor Code|FIT|Fitting|HR|3|GST|SERVICE||||")},
        // Typed as BOLT: the item's own key, while it is listed in its own
        // unit under its EA row's key.
        {"an item by its own key with a unit row for its own unit",
         QStringLiteral("ITEMMASTER=%1").arg(committed(QStringLiteral("select SYSUNIQUEID from ITEMMASTER where ITEMCODE='BOLT'")).toLongLong()),
         QStringLiteral("BOLT"), QStringLiteral("Item Code|BOLT|Bolt M8|EA|1|GST|HARDWARE||||")},
        {"only the first line, the box barcode giving its unit and batch",
         QStringLiteral("ITEMMASTER=%1\r\nDESCRIPTORMASTER=%2").arg(itemUnitId("BOLT", "EA")).arg(descriptorId("FIT")),
         QStringLiteral("BOLTBOX"), QStringLiteral("Item Code|BOLT|Bolt M8|BOX|1|GST|HARDWARE||BB1||")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // One pricing is expected even where a barcode changes the unit, as a new line is priced
        // once after it is filled. Reapplying a code counts differently, see the test further
        // down.
        EXPECT_EQ(applyToNewLine(c.resolved, c.typed), 1);
        EXPECT_EQ(fields(kFilled), c.expected);
        // Leaves edit mode, so the next case gets a fresh line from applyToNewLine.
        lines->cancel();
    }
}

// Items and descriptors are both tried because each must take its tax code by customer. The same
// BOLT and FIT get GST in the test above and ZERO here, with only the billing customer changed.
TEST_F(PosLineRulesTest, TaxCodeComesFromTheBillingCustomersGroup)
{
    header->edit();
    // The header is not posted, so the rule has to read the value now in the header's edit buffer
    // rather than the stored sale.
    header->fieldByName(QStringLiteral("BILLINGCUSTOMER")).setValue(QStringLiteral("SHIPCO"));
    applyToNewLine(QStringLiteral("ITEMMASTER=%1").arg(itemUnitId("BOLT", "EA")), QStringLiteral("BOLT"));
    EXPECT_EQ(lineText("TAXCODE"), QStringLiteral("ZERO"));
    lines->cancel();
    applyToNewLine(QStringLiteral("DESCRIPTORMASTER=%1").arg(descriptorId("FIT")), QStringLiteral("FIT"));
    EXPECT_EQ(lineText("TAXCODE"), QStringLiteral("ZERO"));
}

// The cases are no text, blanks only, a table that cannot fill a line, a key with no record and a
// key that is not a number. Each must end quietly, without an exception, a pricing or a
// half-filled line.
TEST_F(PosLineRulesTest, NothingResolvedLeavesTheLineAlone)
{
    for (const QString &resolved : {QString(), QStringLiteral("   "), QStringLiteral("SUPPLIERMASTER=1"),
                                    QStringLiteral("INVENTORY=999999999"), QStringLiteral("ITEMMASTER=abc")}) {
        SCOPED_TRACE(resolved.toStdString());
        EXPECT_EQ(applyToNewLine(resolved, QStringLiteral("X")), 0);
        EXPECT_EQ(lineText("LINECODE"), QString());
        EXPECT_EQ(lineText("LINEUNIT"), QString());
        lines->cancel();
    }
}

TEST_F(PosLineRulesTest, QuantityIsReadInTheWorkstationsNumberFormat)
{
    // The run settings are shared by the whole process, so the German format is in force only
    // while the code is applied and is put back before the result is read. Under it the comma in
    // 2,5 is the decimal sign.
    const QLocale before = core::run().RunFormatSettings.locale;
    core::run().RunFormatSettings.locale = QLocale(QLocale::German, QLocale::Germany);
    applyToNewLine(QStringLiteral("INVENTORY=%1|2,5").arg(stockId("G-55")), QStringLiteral("G-55"));
    core::run().RunFormatSettings.locale = before;
    EXPECT_EQ(lineNumber("ORDERQTY"), QStringLiteral("2.5"));
}

// With ReapplyOnly set, description, quantity, tax code and analysis code stay as typed, while
// unit, batch, warehouse and location are taken from the record again. A pricing follows each
// actual change of unit, not each call.
TEST_F(PosLineRulesTest, ReapplyingKeepsWhatTheOperatorSetAndPricesOnlyAUnitChange)
{
    const QString glue = QStringLiteral("INVENTORY=%1").arg(stockId("G-55"));
    struct Case {
        const char *what;
        const char *unitBefore;
        QString typed;
        // For the last case the unit goes from KG to the record's TUBE and then to the barcode's
        // PACK, which makes two changes and two pricings. Starting from TUBE with no barcode unit
        // there is no change, so none.
        int priced;
        QString unit, batch;
    };
    for (const Case &c : {Case{"the record's unit", "KG", QStringLiteral("GLUE"), 1, QStringLiteral("TUBE"),
                               QStringLiteral("G-55")},
                          Case{"the same unit again", "TUBE", QStringLiteral("GLUE"), 0, QStringLiteral("TUBE"),
                               QStringLiteral("G-55")},
                          Case{"the record's unit, then its barcode's", "KG", QStringLiteral("GLUEPACK"), 2,
                               QStringLiteral("PACK"), QStringLiteral("G-66")}}) {
        SCOPED_TRACE(c.what);
        // Appending here puts the line in edit mode, so applyToNewLine works on these values
        // instead of starting another line.
        lines->append();
        setLine("CODETYPE", QStringLiteral("Item Code"));
        setLine("LINECODE", QStringLiteral("GLUE"));
        setLine("LINEDESCRIPTION", QStringLiteral("Typed by hand"));
        setLine("LINEUNIT", QLatin1String(c.unitBefore));
        setLine("ORDERQTY", 4);
        setLine("TAXCODE", QStringLiteral("ZERO"));
        setLine("ANALYSISCODE", QStringLiteral("MISC"));
        EXPECT_EQ(applyToNewLine(glue, c.typed, true), c.priced);
        EXPECT_EQ(fields({QStringLiteral("LINECODE"), QStringLiteral("LINEDESCRIPTION"), QStringLiteral("ORDERQTY"),
                          QStringLiteral("TAXCODE"), QStringLiteral("ANALYSISCODE"), QStringLiteral("LINEUNIT"),
                          QStringLiteral("BATCHNO"), QStringLiteral("WAREHOUSECODE"), QStringLiteral("LOCATIONCODE")}),
                  QStringLiteral("GLUE|Typed by hand|4|ZERO|MISC|") + c.unit + QLatin1Char('|') + c.batch
                      + QStringLiteral("|W1|L1"));
        lines->cancel();
    }
}

// The result has the same table and key form that ApplyResolvedCode takes, so the two calls can be
// chained. An unknown code gives an empty string, which leaves a line untouched.
TEST_F(PosLineRulesTest, CodesAreResolvedThroughTheScannedCodes)
{
    const QString pump = QStringLiteral("INVENTORY=%1").arg(stockId("P-001"));
    EXPECT_EQ(pos::ResolvePosCode(QStringLiteral("P-001"), false, nullptr), pump);
    // A quote takes no stock record.
    EXPECT_EQ(pos::ResolvePosCode(QStringLiteral("P-001"), true, nullptr), QString());
    EXPECT_EQ(pos::ResolvePosCode(QStringLiteral("NOPE"), false, nullptr), QString());
    EXPECT_EQ(pos::ResolvePosCode(QStringLiteral("FIT"), false, nullptr),
              QStringLiteral("DESCRIPTORMASTER=%1").arg(descriptorId("FIT")));
}

TEST_F(PosLineRulesTest, ASupersededItemIsReplacedAndTheOperatorTold)
{
    // The rules table may be empty, and an update would then change no row and leave supersession
    // switched off. Hence the insert in that case.
    if (committed(QStringLiteral("select count(*) from ITEMRULES")).toInt() == 0)
        exec(QStringLiteral("insert into ITEMRULES (ITEMSUPERSESSIONACTIVE) values (1)"));
    else
        exec(QStringLiteral("update ITEMRULES set ITEMSUPERSESSIONACTIVE=1"));
    rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSUPERSEDED, SUPERSESSIONCODE) "
                         "values ('BOLT-OLD', 'Old bolt', 'EA', 1, 'BOLT')")});
    EXPECT_EQ(pos::SupersededLineCode(QStringLiteral("BOLT-OLD"), nullptr), QStringLiteral("BOLT"));
    EXPECT_EQ(lastMessageText(), QStringLiteral("Item: BOLT-OLD was superceded with item: BOLT"));
    // Counted after the first message, so the comparison below shows that a code which is not
    // superseded comes back unchanged and without a word to the operator.
    const qsizetype told = ui::shownMessages().size();
    EXPECT_EQ(pos::SupersededLineCode(QStringLiteral("BOLT"), nullptr), QStringLiteral("BOLT"));
    EXPECT_EQ(ui::shownMessages().size(), told);
}

TEST_F(PosLineRulesTest, ANewLineTakesTheNextNumberAndTheHeadersDelivery)
{
    // The gap at 20 is deliberate: the new line must get 40, ten past the highest number, and not
    // fill the hole or count the lines.
    storedLine(10, "Item Code", "BOLT", "EA", 1);
    storedLine(30, "Item Code", "BOLT", "EA", 2);
    struct Case {
        const char *style;
        const char *grade, *colour;
    };
    // When grade or colour serves as the container, that field starts as two dashes instead of
    // blank. The other field stays blank, and without a container style both do.
    for (const Case &c : {Case{"", "", ""}, Case{"Use Grade for Tracking", "--", ""},
                          Case{"Use Colour for Tracking", "", "--"}}) {
        SCOPED_TRACE(c.style);
        common::commonSettings().ContainerTrackingStyle = QLatin1String(c.style);
        lines->append();
        pos::SetNewPosLineDefaults(*lines, *header);
        EXPECT_EQ(fields({QStringLiteral("SALENUMBER"), QStringLiteral("LINENUMBER"), QStringLiteral("ORDERQTY"),
                          QStringLiteral("DELIVERYMODE"), QStringLiteral("CODETYPE"), QStringLiteral("ITEMGRADE"),
                          QStringLiteral("ITEMCOLOUR")}),
                  QStringLiteral("S1|40|1|Pickup|Item Code|%1|%2").arg(QLatin1String(c.grade), QLatin1String(c.colour)));
        // Only the date part is compared, so a time of day in the field would not matter.
        EXPECT_EQ(lines->fieldByName(QStringLiteral("FIRSTDATE")).asDateTime().date(), QDate(2027, 1, 8));
        lines->cancel();
    }
}

// One item per kind of tracking, so each message can only come from its own flag. When a value is
// missing the check either throws with the message and leaves the quantity at 2, or, with messages
// suppressed, passes the line and sets the quantity to 0.
TEST_F(PosLineRulesTest, EachMissingTrackingValueIsAskedForOnAnInvoice)
{
    const QString serial = trackingItem("T-SER", "SERIALTRACKED");
    const QString expiry = trackingItem("T-EXP", "EXPIRYTRACKED");
    const QString revision = trackingItem("T-REV", "REVISIONTRACKED");
    const QString batch = trackingItem("T-BAT", "BATCHTRACKED");
    const QString colour = trackingItem("T-COL", "COLOURTRACKED");
    const QString grade = trackingItem("T-GRD", "GRADETRACKED");
    const QString size = trackingItem("T-SIZ", "SIZETRACKED");
    struct Case {
        QString item;
        const char *style;
        // Passed as the last argument of the check. True is the mode for a run over many lines,
        // where a missing value must not stop the work with a message.
        bool suppress;
        const char *containers;
        const char *message; // "" when the line may be saved
        // The quantity after the check, starting from 2. The suppressed Order case shows that
        // zeroing is not limited to invoices; of the styles tried, only a quote keeps its
        // quantity.
        const char *qty;
    };
    const QList<Case> cases = {
        {expiry, "Invoice", false, "", "Please enter an Expiry Date", "2"},
        {revision, "Invoice", false, "", "Please enter a Revision Number", "2"},
        {batch, "Invoice", false, "", "Please enter a Batch Number", "2"},
        {grade, "Invoice", false, "", "Please enter a Grade", "2"},
        {grade, "Invoice", false, "Use Grade for Tracking", "Please enter a Container", "2"},
        {colour, "Invoice", false, "", "Please enter a Colour", "2"},
        {colour, "Invoice", false, "Use Colour for Tracking", "Please enter a Container", "2"},
        {size, "Invoice", false, "", "Please enter a Size", "2"},
        // A blank serial number is never asked for; the second resolution
        // takes the quantity away instead, as for any missing value.
        {serial, "Invoice", false, "", "", "2"},
        {serial, "Invoice", true, "", "", "0"},
        {batch, "Invoice", true, "", "", "0"},
        {size, "Order", true, "", "", "0"},
        // A quote may be saved without them.
        {batch, "Quote", false, "", "", "2"},
        {expiry, "Quote", true, "", "", "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.item + QLatin1Char(' ') + QLatin1String(c.style) + (c.suppress ? " suppressed " : " ")
                      + QLatin1String(c.containers))
                         .toStdString());
        common::commonSettings().ContainerTrackingStyle = QLatin1String(c.containers);
        header->edit();
        header->fieldByName(QStringLiteral("ORDERSTYLE")).setValue(QLatin1String(c.style));
        lines->append();
        setLine("CODETYPE", QStringLiteral("Item Code"));
        setLine("LINECODE", c.item);
        setLine("ORDERQTY", 2);
        // Stays empty when nothing is thrown, so the one comparison below covers both the refused
        // and the accepted cases.
        QString message;
        try {
            EXPECT_TRUE(pos::CheckPosLineBeforeSave(*lines, *header, c.suppress));
        } catch (const db::UsageError &e) {
            message = e.message();
        }
        EXPECT_EQ(message, QLatin1String(c.message));
        // The check neither posts nor cancels here, whether it passes or throws. Saving the line
        // remains the caller's step.
        EXPECT_TRUE(lines->isEditing());
        EXPECT_EQ(lineNumber("ORDERQTY"), QLatin1String(c.qty));
        lines->cancel();
        header->cancel();
    }
}

TEST_F(PosLineRulesTest, TrackingValuesAreCheckedInOrderAndThoseNotTrackedCleared)
{
    // Resin is tracked by batch and expiry: the expiry is asked for first.
    lines->append();
    setLine("CODETYPE", QStringLiteral("Item Code"));
    setLine("LINECODE", QStringLiteral("RESIN"));
    // EXPECT_THROW checks only the type of the exception, so the inner handler compares the text
    // and throws it on.
    EXPECT_THROW(
        {
            try {
                pos::CheckPosLineBeforeSave(*lines, *header, false);
            } catch (const db::UsageError &e) {
                EXPECT_EQ(e.message(), QStringLiteral("Please enter an Expiry Date"));
                throw;
            }
        },
        db::UsageError);
    // Both values the resin needs are now present. They are left on the line when its code changes
    // to BOLT, which gives the check something to clear.
    setLine("EXPIRYDATE", QDate(2027, 6, 30));
    setLine("BATCHNO", QStringLiteral("R-1"));
    // Values the bolt is not tracked by go, but for its serial number.
    setLine("LINECODE", QStringLiteral("BOLT"));
    setLine("SERIALNO", QStringLiteral("S9"));
    setLine("ITEMSIZE", QStringLiteral("L"));
    EXPECT_TRUE(pos::CheckPosLineBeforeSave(*lines, *header, false));
    // Only the first of the four positions is filled: the serial number survives, while batch,
    // size and expiry date are emptied.
    EXPECT_EQ(fields({QStringLiteral("SERIALNO"), QStringLiteral("BATCHNO"), QStringLiteral("ITEMSIZE"),
                      QStringLiteral("EXPIRYDATE")}),
              QStringLiteral("S9|||"));
    lines->cancel();

    // On a quote nothing is cleared.
    header->edit();
    header->fieldByName(QStringLiteral("ORDERSTYLE")).setValue(QStringLiteral("Quote"));
    lines->append();
    setLine("CODETYPE", QStringLiteral("Item Code"));
    setLine("LINECODE", QStringLiteral("BOLT"));
    setLine("BATCHNO", QStringLiteral("R-1"));
    EXPECT_TRUE(pos::CheckPosLineBeforeSave(*lines, *header, false));
    EXPECT_EQ(lineText("BATCHNO"), QStringLiteral("R-1"));
}

TEST_F(PosLineRulesTest, AnInvoicedSaleTakesNoLineChange)
{
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER, SALESTATUS, SALESMODE, ORDERSTYLE, COMPANYSITE, "
                        "BILLINGCUSTOMER, INVOICENUMBER) values ('S9', 'Invoiced', 'Retail', 'Invoice', 'Head Office', "
                        "'CASH', 'INV-9')"));
    refreshReads();
    // The header is still on the sale the fixture opened, which is not invoiced. After openSale
    // moves to S9 the same call must refuse.
    EXPECT_TRUE(pos::CanDeletePosLine(*header));
    openSale(QStringLiteral("S9"));
    lines->append();
    setLine("CODETYPE", QStringLiteral("Item Code"));
    setLine("LINECODE", QStringLiteral("BOLT"));
    // An invoiced sale is refused by returning false, not by an exception. The check also ends the
    // edit itself, so the caller has no line left to post.
    EXPECT_FALSE(pos::CheckPosLineBeforeSave(*lines, *header, false));
    EXPECT_FALSE(lines->isEditing());
    EXPECT_EQ(count(QStringLiteral("POSLINES"), QStringLiteral("SALENUMBER='S9'")), 0);
    EXPECT_FALSE(pos::CanDeletePosLine(*header));
}

// The code is checked before the header is stored. In the other order, a line refused for want of
// a code would already have written the sale to the database.
TEST_F(PosLineRulesTest, ANewSaleIsSavedBeforeItsFirstLine)
{
    openSale(QStringLiteral("S2"));
    header->append();
    for (const auto &[field, value] : {std::pair{"SALENUMBER", "S2"}, std::pair{"SALESTATUS", "Planned"},
                                       std::pair{"SALESMODE", "Retail"}, std::pair{"ORDERSTYLE", "Invoice"},
                                       std::pair{"COMPANYSITE", "Head Office"}, std::pair{"BILLINGCUSTOMER", "CASH"}})
        header->fieldByName(QLatin1String(field)).setValue(QLatin1String(value));
    lines->append();
    setLine("CODETYPE", QStringLiteral("Item Code"));
    try {
        pos::CheckPosLineBeforeSave(*lines, *header, false);
        // Reached only if the check did not throw. Without it the test would pass when the missing
        // code went unnoticed.
        ADD_FAILURE() << "a line without a code was let through";
    } catch (const db::UsageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Please enter a Code"));
    }
    EXPECT_EQ(header->state(), db::DataSetState::Insert);
    EXPECT_EQ(count(QStringLiteral("POSHEADER"), QStringLiteral("SALENUMBER='S2'")), 0);

    setLine("LINECODE", QStringLiteral("BOLT"));
    EXPECT_TRUE(pos::CheckPosLineBeforeSave(*lines, *header, false));
    EXPECT_EQ(header->state(), db::DataSetState::Browse);
    EXPECT_EQ(count(QStringLiteral("POSHEADER"), QStringLiteral("SALENUMBER='S2'")), 1);
    // The line must carry the number of the header just saved, as that is what ties it to its
    // sale.
    EXPECT_EQ(lineText("SALENUMBER"), QStringLiteral("S2"));
}

TEST_F(PosLineRulesTest, TrackedLinesAreResolvedAgainWhenTheSaleIsAnInvoice)
{
    // Entered on a quote: glue and pump without their batch and serial, a
    // bolt (not tracked) and glue of a known batch.
    storedLine(10, "Item Code", "GLUE", "TUBE", 2);
    storedLine(20, "Item Code", "BOLT", "EA", 3);
    storedLine(30, "Item Code", "PUMP", "EA", 1);
    storedLine(40, "Descriptor Code", "FIT", "HR", 1);
    storedLine(50, "Item Code", "GLUE", "TUBE", 5);
    exec(QStringLiteral("update POSLINES set BATCHNO='G-55' where SALENUMBER='S1' and LINENUMBER=50"));
    refreshReads();
    lines->reopen();
    lines->moveTo(1);

    pos::PosPricingState state;
    QStringList saved;
    // Starts true and is combined with each save, so a single save with pricing switched on turns
    // it false for good.
    bool suppressedWhileSaving = true;
    pos::ReapplyTrackedItemLines(*lines, *header, state, [&] {
        saved << lineText("LINENUMBER");
        suppressedWhileSaving = suppressedWhileSaving && state.SuppressPricing;
        lines->post();
    });
    EXPECT_EQ(saved, (QStringList{QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("50")}));
    EXPECT_TRUE(suppressedWhileSaving);
    EXPECT_FALSE(state.SuppressPricing);
    EXPECT_FALSE(lines->controlsDisabled());
    EXPECT_EQ(lineText("LINENUMBER"), QStringLiteral("20"));
    EXPECT_EQ(row(QStringLiteral("select list(LINENUMBER || '=' || cast(ORDERQTY as integer) || '/' || "
                                 "coalesce(BATCHNO, '-'), ',') from (select * from POSLINES where SALENUMBER='S1' "
                                 "order by LINENUMBER)")),
              QStringLiteral("10=0/-,20=3/-,30=0/-,40=1/-,50=5/G-55"));
    // The requirement rows follow the lines as they are now.
    EXPECT_EQ(row(QStringLiteral("select list(L.LINENUMBER || '=' || cast(R.TOTALREQUIREDQTY as integer), ',') from "
                                 "(select * from POSLINEREQUIREMENTS where SALENUMBER='S1' order by LINENUMBER) R "
                                 "join POSLINES L on L.SYSUNIQUEID=R.HEADERSYSUNIQUEID")),
              QStringLiteral("10=0,20=3,30=0,50=5"));
}

TEST_F(PosLineRulesTest, AFailedSecondResolutionStillGivesTheLinesBack)
{
    storedLine(10, "Item Code", "GLUE", "TUBE", 2);
    storedLine(20, "Item Code", "BOLT", "EA", 3);
    lines->reopen();
    lines->moveTo(1);
    pos::PosPricingState state;
    EXPECT_THROW(pos::ReapplyTrackedItemLines(*lines, *header, state,
                                              [] { throw db::UsageError(QStringLiteral("refused")); }),
                 db::UsageError);
    EXPECT_FALSE(state.SuppressPricing);
    EXPECT_FALSE(lines->controlsDisabled());
    EXPECT_FALSE(lines->isEditing());
    EXPECT_EQ(lineText("LINENUMBER"), QStringLiteral("20"));
    // Still 2, because the quantity of 0 was only in the edit that was dropped and never reached
    // the table.
    EXPECT_EQ(row(QStringLiteral("select cast(ORDERQTY as integer) from POSLINES where SALENUMBER='S1' and LINENUMBER=10")),
              QStringLiteral("2"));
}

// Each pair is a box's left edge and width. The first box starts at 7 and the next one six past
// the end of the last, so with width 150 the second starts at 7 + 150 + 6 = 163. This is plain
// arithmetic and needs no fixture or database.
TEST(PosTrackingRow, BoxesShareTheRowUpToTheirWidestAndSitSixApart)
{
    using Boxes = QList<QPair<int, int>>;
    struct Case {
        int rowWidth, count;
        Boxes expected;
    };
    // Boxes are 150 wide where they fit and narrower otherwise. Two of 150 in a row of 301 would
    // end at 313, so they become 125 and end at 263; seven in a row of 400 shrink to 50 and end at
    // 393.
    for (const Case &c : {
             Case{800, 1, {{7, 150}}},
             Case{800, 3, {{7, 150}, {163, 150}, {319, 150}}},
             Case{500, 3, {{7, 150}, {163, 150}, {319, 150}}},
             Case{450, 4, {{7, 100}, {113, 100}, {219, 100}, {325, 100}}},
             Case{400, 7, {{7, 50}, {63, 50}, {119, 50}, {175, 50}, {231, 50}, {287, 50}, {343, 50}}},
             Case{301, 2, {{7, 125}, {138, 125}}},
             Case{800, 0, {}},
         }) {
        SCOPED_TRACE(testing::Message() << c.rowWidth << " wide, " << c.count << " boxes");
        EXPECT_EQ(pos::ArrangeTrackingFields(c.rowWidth, c.count), c.expected);
    }
    // With no boxes there is nothing to divide the row by, so the width is a fixed 84 whatever the
    // row measures.
    EXPECT_EQ(pos::TrackingFieldWidth(800, 0), 84);
    EXPECT_EQ(pos::TrackingFieldWidth(300, 0), 84);
}

} // namespace
