// The purchase order rules that need neither a window nor a database: a
// line's figures, a new line's code type and allocation, the Lines page's
// caption and the lookups the header's words choose.
#include "documents/orderlines.h"
#include "purchasing/polinerules.h"
#include "purchasing/purchaseorderrules.h"

#include <gtest/gtest.h>

namespace {

using purchasing::DefaultLineAllocation;

// Figures are given as text so that a value such as 0.416875 reaches Decimal exactly, without
// passing through a binary floating-point number.
db::Decimal d(const char *text)
{
    return db::Decimal::parse(QLatin1String(text));
}

TEST(PurchaseOrderRules, LineFiguresComeFromTheExactUnitTaxAtFourDecimals)
{
    // price, rate, quantity; unit tax, extended tax, extended price
    struct Case {
        // The rate is a percentage: 10 at 15 gives a unit tax of 10 x 15 / 100 = 1.5, three of
        // them 4.5, and 30 + 4.5 = 34.5 as the extended price.
        const char *price, *rate, *qty, *unitTax, *tax, *total;
    };
    // The second row shows why the unit tax must stay unrounded: rounded first to 0.4169, seven of
    // them would give 2.9183 and not 2.9181. Only the two extended figures are rounded to four
    // places.
    const Case cases[] = {
        {"10", "15", "3", "1.5", "4.5", "34.5"},
        // 3.335 x 12.5 % = 0.416875; 7 of them 2.918125 and 26.263125.
        {"3.335", "12.5", "7", "0.416875", "2.9181", "26.2631"},
        {"12.5", "10", "4", "1.25", "5", "55"},
        // Half away from zero on a credit: -2.918125 is -2.9181,
        // 0.00005 rounds up.
        {"3.335", "12.5", "-7", "0.416875", "-2.9181", "-26.2631"},
        {"0.001", "5", "1", "0.00005", "0.0001", "0.0011"},
    };
    for (const Case &c : cases) {
        // The trace carries the price alone, and 3.335 stands in two rows; the expected figures in
        // the failure tell the positive quantity from the credit.
        SCOPED_TRACE(c.price);
        const documents::PurchaseLineAmounts a = documents::purchaseLineAmounts(d(c.price), d(c.rate), d(c.qty));
        EXPECT_EQ(a.UnitTax, d(c.unitTax));
        EXPECT_EQ(a.ExtendedTax, d(c.tax));
        EXPECT_EQ(a.ExtendedPrice, d(c.total));
    }
}

TEST(PurchaseOrderRules, ANewLineTakesTheRulesCodeTypeAndItsAllocation)
{
    // A short word gets " Code" added and a full code type passes unchanged. An empty word, or one
    // that names no code type such as "Job", falls back to "Item Code".
    EXPECT_EQ(purchasing::DefaultLineCodeType(QStringLiteral("Item")), QStringLiteral("Item Code"));
    EXPECT_EQ(purchasing::DefaultLineCodeType(QStringLiteral("Descriptor")), QStringLiteral("Descriptor Code"));
    EXPECT_EQ(purchasing::DefaultLineCodeType(QStringLiteral("Kitset Code")), QStringLiteral("Kitset Code"));
    EXPECT_EQ(purchasing::DefaultLineCodeType(QString()), QStringLiteral("Item Code"));
    EXPECT_EQ(purchasing::DefaultLineCodeType(QStringLiteral("Job")), QStringLiteral("Item Code"));

    // header type, code type; line type, reference, reference kept
    struct Case {
        const char *header, *code, *type, *reference;
        // When true, the line's own reference is to be left alone, so the empty text beside it is
        // not a value to write. When false, the reference is to be written, even if it is empty.
        bool kept;
    };
    // Under "Default" the code type decides: an item goes to Inventory, the others to Cost Centre.
    // Under any other header here the line takes the header's type and reference, with two
    // exceptions: a kitset gets neither, and an item under "Cost Centre" goes to Inventory without
    // a reference.
    const Case cases[] = {
        {"Default", "Item Code", "Inventory", "", true},
        {"Default", "Descriptor Code", "Cost Centre", "", true},
        {"Default", "Catalogue Code", "Cost Centre", "", true},
        {"Default", "Kitset Code", "Cost Centre", "", true},
        {"Job Order", "Kitset Code", "", "", false},
        {"Cost Centre", "Item Code", "Inventory", "", false},
        {"Cost Centre", "Descriptor Code", "Cost Centre", "6100", false},
        {"Job Order", "Item Code", "Job Order", "6100", false},
        {"Assembly Order", "Descriptor Code", "Assembly Order", "6100", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.header) + " / " + c.code);
        // The header's reference is 6100 in every row, so an empty result shows that the rule
        // dropped it, not that there was none to take.
        const purchasing::LineAllocation a =
            DefaultLineAllocation(QLatin1String(c.header), QStringLiteral("6100"), QLatin1String(c.code));
        EXPECT_EQ(a.Type, QLatin1String(c.type));
        EXPECT_EQ(a.Reference, QLatin1String(c.reference));
        EXPECT_EQ(a.KeepReference, c.kept);
    }
}

TEST(PurchaseOrderRules, CaptionAndLookupsOfTheHeaderWords)
{
    EXPECT_EQ(purchasing::PurchaseLinesCaption(QStringLiteral("PO1002"), QStringLiteral("Open"),
                                               QStringLiteral("Harbour Fasteners")),
              QStringLiteral("Order No: PO1002 [Open] Supplier:Harbour Fasteners"));
    // The ampersand is doubled because the caption becomes a group box title, where Qt takes a
    // single one as the mark of a shortcut key and does not draw it.
    EXPECT_EQ(purchasing::PurchaseLinesCaption(QStringLiteral("PO7"), QStringLiteral("Receipts"),
                                               QStringLiteral("Nuts & Bolts")),
              QStringLiteral("Order No: PO7 [Receipts] Supplier:Nuts && Bolts"));
    // Each word of "Deliver To" picks its own lookup by number, so the same name field searches a
    // different list after the word changes.
    EXPECT_EQ(purchasing::DeliveryNameLookup(QStringLiteral("Company")), 1018);
    EXPECT_EQ(purchasing::DeliveryNameLookup(QStringLiteral("Customer")), 1015);
    EXPECT_EQ(purchasing::DeliveryNameLookup(QStringLiteral("Supplier")), 1001);
    EXPECT_FALSE(purchasing::DeliveryAddressPickShown(QStringLiteral("Company")));
    EXPECT_TRUE(purchasing::DeliveryAddressPickShown(QStringLiteral("Customer")));
    // Zero means that there is no lookup: under "Default" the screen keeps the reference field
    // disabled. The other numbers reach that field as its "tag" property, 1086 for a cost centre.
    EXPECT_EQ(purchasing::DefaultAllocationLookup(QStringLiteral("Default")), 0);
    EXPECT_EQ(purchasing::DefaultAllocationLookup(QStringLiteral("Job Order")), 1193);
    EXPECT_EQ(purchasing::DefaultAllocationLookup(QStringLiteral("Assembly Order")), 1082);
    EXPECT_EQ(purchasing::DefaultAllocationLookup(QStringLiteral("Cost Centre")), 1086);
    // Batch entry is refused under a job or an assembly order and allowed under a cost centre.
    EXPECT_FALSE(purchasing::BatchEntryAllowed(QStringLiteral("Job Order")));
    EXPECT_FALSE(purchasing::BatchEntryAllowed(QStringLiteral("Assembly Order")));
    EXPECT_TRUE(purchasing::BatchEntryAllowed(QStringLiteral("Cost Centre")));
}

// A change of a line's code type: the allocation it gives under the
// header's default, and the code editor it sets up.
TEST(PurchaseOrderRules, ACodeTypeChangeGivesItsAllocationAndItsEditor)
{
    struct Case {
        const char *header, *reference, *codeType;
        // When false, the change leaves the allocation as it is, and the rest of the row is not
        // compared.
        bool changed;
        // The word "kept" expects KeepReference to be set; any other text is the reference itself,
        // and an empty one means that it is cleared.
        const char *type, *keptOrReference;
    };
    // A catalogue code under "Default" changes nothing here, though a new line with that code type
    // starts at Cost Centre. Under a "Cost Centre" header the same code type does change the line,
    // to the header's type and CC9.
    const Case cases[] = {
        {"Default", "", "Item Code", true, "Inventory", "kept"},
        {"Default", "", "Descriptor Code", true, "Cost Centre", "kept"},
        {"Default", "", "Kitset Code", true, "Cost Centre", "kept"},
        {"Default", "", "Catalogue Code", false, "", "kept"},
        {"Job Order", "J1", "Kitset Code", true, "", ""},
        {"Job Order", "J1", "Item Code", true, "Job Order", "J1"},
        {"Cost Centre", "CC9", "Catalogue Code", true, "Cost Centre", "CC9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.header) + " " + c.codeType);
        const purchasing::CodeTypeAllocationChange a = purchasing::CodeTypeChangeAllocation(
            QLatin1String(c.header), QLatin1String(c.reference), QLatin1String(c.codeType));
        EXPECT_EQ(a.Changed, c.changed);
        if (!c.changed)
            continue;
        EXPECT_EQ(a.Allocation.Type, QLatin1String(c.type));
        // For a kept reference only the flag is checked, since the Reference member has no meaning
        // then.
        if (QLatin1String(c.keptOrReference) == QLatin1String("kept"))
            EXPECT_TRUE(a.Allocation.KeepReference);
        else
            EXPECT_EQ(a.Allocation.Reference, QLatin1String(c.keptOrReference));
    }
    const purchasing::PurchaseCodeEditor item = purchasing::PurchaseCodeEditorFor(QStringLiteral("Item Code"));
    EXPECT_EQ(item.Lookup, 1004);
    // An item code is the fullest editor: it is checked against the lookup and has the bar code,
    // master and unit helps as well.
    EXPECT_TRUE(item.BarCodeButton && item.MasterButton && item.UnitLookup && item.Validated);
    EXPECT_EQ(purchasing::PurchaseCodeEditorFor(QStringLiteral("Descriptor Code")).Lookup, 1047);
    EXPECT_EQ(purchasing::PurchaseCodeEditorFor(QStringLiteral("Kitset Code")).Lookup, 1042);
    const purchasing::PurchaseCodeEditor catalogue = purchasing::PurchaseCodeEditorFor(QStringLiteral("Catalogue Code"));
    EXPECT_TRUE(catalogue.Catalogue && catalogue.LookupButton);
    // A catalogue code is not validated, so a code that no lookup holds can be typed; its lookup
    // button is only a help. The expectation passes only when all three flags are false.
    EXPECT_FALSE(catalogue.Validated || catalogue.BarCodeButton || catalogue.MasterButton);
    // The unit only on an item line with nothing received.
    EXPECT_TRUE(purchasing::PurchaseUnitEnabled(QStringLiteral("Item Code"), d("0")));
    // Each refusal breaks one condition alone: an item with 2 received, then a descriptor with
    // nothing received.
    EXPECT_FALSE(purchasing::PurchaseUnitEnabled(QStringLiteral("Item Code"), d("2")));
    EXPECT_FALSE(purchasing::PurchaseUnitEnabled(QStringLiteral("Descriptor Code"), d("0")));
}

} // namespace
