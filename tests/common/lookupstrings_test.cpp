// Auto-complete lists by lookup number: the codes a number offers, the
// parameterised lists, the cache, and errors that leave the list alone.
#include "core/commonhost.h"
#include "lookuptest.h"

#include "core/actionhandlers.h"

namespace {

using common::FillLookupStrings;
using common::LookupStrings;

class LookupStringsTest : public lookuptest::LookupTest {
protected:
    QStringList fixtureRows() const override
    {
        return {
            QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT) values ('Metre')"),
            QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT) values ('Each')"),
            QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT, ISTIMEUNIT) values ('Hour', 1)"),
            QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE, LOCATIONSTATUS) values ('W1', 'B1', 'Active')"),
            QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE, LOCATIONSTATUS) values ('W2', 'A1', 'InActive')"),
            QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE, LOCATIONSTATUS) values ('W3', 'A1', 'Active')"),
            QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT) values ('BOLT', 'Box')"),
            QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT) values ('BOLT', 'Bag')"),
            QStringLiteral("insert into ITEMUNITS (ITEMCODE, TOUNIT) values ('O''Brien', 'Crate')"),
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('ACME')"),
            QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Zenith')"),
            QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER) values ('BOLT', 'Zenith')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY) values ('FRAME', 'Assembly')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY) values ('SCREW', 'Purchasing')"),
            QStringLiteral("insert into ITEMMASTER (ITEMCODE, SOURCEDBY, ITEMSTATUS) values ('OLDFRAME', 'Assembly', 'Obsolete')"),
        };
    }
};

TEST_F(LookupStringsTest, CodesOfANumber)
{
    struct Case {
        int number;
        const char *parent;
        QStringList expected;
    };
    const Case cases[] = {
        {1002, "", {QStringLiteral("Each"), QStringLiteral("Hour"), QStringLiteral("Metre")}},
        {1103, "", {QStringLiteral("Hour")}},                                     // the catalogue's condition
        {1003, "", {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("B1")}}, // inactive too, repeats kept
        {1101, "", {QStringLiteral("A1"), QStringLiteral("A1"), QStringLiteral("B1")}},
        {1111, "", {QStringLiteral("FRAME")}},
        {3000, "BOLT", {QStringLiteral("Bag"), QStringLiteral("Box")}},
        {3000, "O'Brien", {QStringLiteral("Crate")}},
        {3005, "BOLT", {QStringLiteral("Zenith")}},
        {3005, "SCREW", {QStringLiteral("ACME"), QStringLiteral("Zenith")}}, // no buy prices: every supplier
        {1024, "", {}},
        {1241, "", {}},
        {3014, "PO1", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " " + c.parent);
        common::ClearLookupStringsCache();
        EXPECT_EQ(LookupStrings(c.number, QString::fromUtf8(c.parent)), c.expected);
    }
}

TEST_F(LookupStringsTest, ANumberWithoutARuleEmptiesTheList)
{
    QStringList items{QStringLiteral("old")};
    EXPECT_TRUE(FillLookupStrings(1024, QString(), items));
    EXPECT_TRUE(items.isEmpty());
}

TEST_F(LookupStringsTest, TheCacheSparesTheQuery)
{
    EXPECT_EQ(LookupStrings(1002).size(), 3);
    exec(QStringLiteral("insert into STANDARDUNITS (STANDARDUNIT) values ('Litre')"));
    sent.clear();
    // Listed once: the same list again without a query, never refreshed.
    EXPECT_EQ(LookupStrings(1002).size(), 3);
    EXPECT_TRUE(sent.isEmpty()) << sent.join(QLatin1Char('|')).toStdString();

    // A list with a parent value is always queried afresh; its first list is
    // kept for a later call with a blank parent.
    EXPECT_EQ(LookupStrings(3000, QStringLiteral("BOLT")).size(), 2);
    EXPECT_EQ(LookupStrings(3000, QStringLiteral("O'Brien")), QStringList{QStringLiteral("Crate")});
    sent.clear();
    EXPECT_EQ(LookupStrings(3000, QString()).size(), 2);
    EXPECT_TRUE(sent.isEmpty());
    // With nothing cached, a blank parent finds nothing.
    EXPECT_TRUE(LookupStrings(3001, QString()).isEmpty());

    // A change of company empties the cache.
    EXPECT_TRUE(core::commonHost().ClearLookupStringsCache());
    EXPECT_EQ(LookupStrings(1002).size(), 4);
}

TEST_F(LookupStringsTest, AFailedListLeavesTheTargetAlone)
{
    // The adjustment types' table, which no procedure reads, is gone.
    exec(QStringLiteral("drop table AJUSTMENTTYPES"));
    QStringList items{QStringLiteral("kept")};
    EXPECT_FALSE(FillLookupStrings(1005, QString(), items));
    EXPECT_EQ(items, QStringList{QStringLiteral("kept")});
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_TRUE(LookupStrings(1005).isEmpty());
}

// Every rule's statement runs against the schema.
TEST_F(LookupStringsTest, EveryNumberBuildsItsList)
{
    for (int n = 1000; n <= 1264; ++n) {
        QStringList items;
        EXPECT_TRUE(FillLookupStrings(n, QString(), items)) << n;
    }
    for (int n = 3000; n <= 3035; ++n) {
        QStringList items;
        EXPECT_TRUE(FillLookupStrings(n, QStringLiteral("P"), items)) << n;
    }
}

} // namespace
