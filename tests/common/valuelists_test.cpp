// The numbered value lists of filters and check combos, and the small
// text, number, date and check-state helpers.
#include "lookuptest.h"

#include "common/currencydisplay.h"
#include "common/valuelists.h"
#include "core/valuelists.h"
#include "platform/db/dataset.h"

namespace {

// Runs the list tests against a database holding the rows below; the plain helpers further down
// use TEST and need no fixture.
class ValueListsTest : public lookuptest::LookupTest {
protected:
    // GST is inserted before EXEMPT, while list 3030 is expected as EXEMPT, GST: the codes come
    // back sorted.
    QStringList fixtureRows() const override
    {
        return {
            QStringLiteral("insert into TAXCODES (TAXCODE) values ('GST')"),
            QStringLiteral("insert into TAXCODES (TAXCODE) values ('EXEMPT')"),
            QStringLiteral("insert into SYSTEMMASTER (COMPANYNAME) values ('Test Company')"),
        };
    }
};

TEST_F(ValueListsTest, NumberedListsGiveTheirValues)
{
    struct Case {
        int number;
        const char *values;
    };
    // Two formats are covered. The fixed lists are comma text, with quotes around items that
    // contain a space, and the code table list ends each code with a carriage return and line
    // feed. A number without values gives an empty string.
    for (const Case &c : {
             Case{4001, "Quote,Planned,Open,OnHold"},
             Case{4007, "\"No Invoice\",Standard,Progress,Schedule,\"From Actual Entries\",\"From Schedule\""},
             Case{4012, "Open,Closed,OnHold"},
             Case{4019, "\"Labour and Parts\",\"Labour Only\",\"Parts Only\",\"See Detailed Cover\""},
             Case{3030, "EXEMPT\r\nGST\r\n"},
             Case{3031, ""},  // a code table without rows
             Case{3001, ""},  // a code table this database does not have
             Case{3010, ""},
             Case{5000, ""},
             Case{4000, ""},
         })
        EXPECT_EQ(common::GetListValuesByNumber(c.number), QString::fromUtf8(c.values)) << c.number;
    // Even the number whose table does not exist has to fail quietly.
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(ValueListsTest, TruncOnServerKeepsTheIntegerPart)
{
    // The fraction is cut toward zero: -12.75 becomes -12, where rounding down would give -13.
    EXPECT_EQ(common::TruncOnServer(12.75), 12.0);
    EXPECT_EQ(common::TruncOnServer(-12.75), -12.0);
}

TEST(ValueListHelpers, CommaAndSemicolonItems)
{
    // The item is matched without regard to letter case, and its comma goes with it.
    EXPECT_EQ(common::RemoveCommaItem(QStringLiteral("Open,Closed,OnHold"), QStringLiteral("closed")),
              QStringLiteral("Open,OnHold"));
    // An item that is not in the list leaves the text unchanged.
    EXPECT_EQ(common::RemoveCommaItem(QStringLiteral("Open,OnHold"), QStringLiteral("Closed")),
              QStringLiteral("Open,OnHold"));
    // Positions count from 1, so 2 picks B. Position 4 is past the end and gives an empty string,
    // and an empty item between two semicolons still takes up a position.
    EXPECT_EQ(core::GetSemicolonItem(QStringLiteral("A;B;C"), 2), QStringLiteral("B"));
    EXPECT_EQ(core::GetSemicolonItem(QStringLiteral("A;B;C"), 4), QString());
    EXPECT_EQ(core::GetSemicolonItem(QStringLiteral("A;;C"), 2), QString());
    // With true as the last argument the blanks around the item are dropped, so " y " comes back
    // as "y".
    EXPECT_EQ(core::GetCommaItem(QStringLiteral("x, y ,z"), 2, true), QStringLiteral("y"));
    EXPECT_EQ(common::CountCharOccurrences(QStringLiteral("a;b;c"), QStringLiteral(";")), 2);
    EXPECT_EQ(common::CountCharOccurrences(QStringLiteral("a;b;c"), QStringLiteral(";;")), 0);
    EXPECT_EQ(common::CountCharOccurrences(QString(), QStringLiteral(";")), 0);
}

TEST(ValueListHelpers, NumbersDatesAndStates)
{
    // Halves round away from zero on both sides, although the double nearest to 2.675 lies
    // slightly below it.
    EXPECT_DOUBLE_EQ(common::RoundToDecimals(2, 2.675), 2.68);
    EXPECT_DOUBLE_EQ(common::RoundToDecimals(2, -2.675), -2.68);
    EXPECT_DOUBLE_EQ(common::RoundToDecimals(0, 0.5), 1.0);
    // The ten-millionth takes a value just below a half up.
    EXPECT_DOUBLE_EQ(common::RoundToDecimals(2, 2.66499991), 2.67);
    // With a ten-millionth added, 2.66499989 becomes 2.66499999 and still rounds down, while
    // 2.66499991 above becomes 2.66500001 and rounds up.
    EXPECT_DOUBLE_EQ(common::RoundToDecimals(2, 2.66499989), 2.66);
    // Days count from Sunday as 1, unlike QDate::dayOfWeek, where Monday is 1. Numbers outside 1
    // to 7 give an empty string.
    EXPECT_EQ(common::GetDayName(1), QStringLiteral("Sunday"));
    EXPECT_EQ(common::GetDayName(7), QStringLiteral("Saturday"));
    EXPECT_EQ(common::GetDayName(8), QString());
    EXPECT_EQ(common::GetDayName(0), QString());
    EXPECT_EQ(common::GetMonthAbbreviation(12), QStringLiteral("DEC"));
    EXPECT_EQ(common::GetMonthAbbreviation(13), QString());
    // 2026-12-18 is a Friday, the 19th a Saturday, the 20th a Sunday.
    EXPECT_TRUE(common::IsMondayToFriday(QDate(2026, 12, 18)));
    EXPECT_FALSE(common::IsMondayToFriday(QDate(2026, 12, 19)));
    EXPECT_TRUE(common::IsMondayToSaturday(QDate(2026, 12, 19)));
    EXPECT_FALSE(common::IsMondayToSaturday(QDate(2026, 12, 20)));
    // The numbers are those of Qt::CheckState: 2 is checked, 0 unchecked. The partial state 1
    // counts as false when read back.
    EXPECT_EQ(int(common::BoolToCheckState(true)), 2);
    EXPECT_EQ(int(common::BoolToCheckState(false)), 0);
    EXPECT_TRUE(common::CheckStateToBool(2));
    EXPECT_FALSE(common::CheckStateToBool(1));
    EXPECT_FALSE(common::CheckStateToBool(0));
}

TEST(ValueListHelpers, ConditionRowsBecomeParameterLines)
{
    // The fields are defined before the table is opened, and every row needs its own append and
    // post.
    db::MemTable conditions;
    for (const char *name : {"DisplayName", "FieldName", "Operator", "LookupTable"})
        conditions.addField(QString::fromLatin1(name), db::FieldType::VarChar, 60);
    conditions.open();
    // The second condition has no lookup table; its line keeps the closing semicolon, so the
    // number of parts stays the same.
    const QStringList rows[] = {{"Customer", "CUSTOMER", "=", "CUSTOMERMASTER"}, {"From", "ORDERDATE", ">=", ""}};
    for (const QStringList &row : rows) {
        conditions.append();
        conditions.fieldByName(QStringLiteral("DisplayName")).setValue(row.at(0));
        conditions.fieldByName(QStringLiteral("FieldName")).setValue(row.at(1));
        conditions.fieldByName(QStringLiteral("Operator")).setValue(row.at(2));
        conditions.fieldByName(QStringLiteral("LookupTable")).setValue(row.at(3));
        conditions.post();
    }
    QStringList list;
    // A line is built as display name, then field, operator and parameter run together, then
    // lookup table. Parameters are numbered by row from 0, which turns the second row into
    // "From;ORDERDATE>=:par1;".
    common::BuildConditionList(&conditions, list);
    EXPECT_EQ(list, QStringList({QStringLiteral("Customer;CUSTOMER=:par0;CUSTOMERMASTER"),
                                 QStringLiteral("From;ORDERDATE>=:par1;")}));
}

TEST(ValueListHelpers, TheGridViewADragStartedFrom)
{
    ui::TGridDBTableView view(QStringLiteral("DBView"));
    // Declared after its parent so that it is destroyed first. In the opposite order the view's
    // destructor would delete a widget that lives on the stack.
    QWidget inner(&view);
    EXPECT_EQ(common::GetSiteGridView(&inner), static_cast<ui::TGridView *>(&view));
    // A widget with no grid view above it gives null, as does a null widget.
    QWidget other;
    EXPECT_EQ(common::GetSiteGridView(&other), nullptr);
    EXPECT_EQ(common::GetSiteGridView(nullptr), nullptr);
}

TEST(ValueListHelpers, TextHelpers)
{
    EXPECT_EQ(common::EscapeAmpersands(QStringLiteral("R&D")), QStringLiteral("R&&D"));
    // An existing pair is doubled as well, so the text must be escaped once: a second pass would
    // change it again.
    EXPECT_EQ(common::EscapeAmpersands(QStringLiteral("A&&B")), QStringLiteral("A&&&&B"));

    // Without an equals sign the whole text counts as the value and the name is empty. With
    // several, the first one splits: "KEY=a=b" gives KEY and "a=b".
    EXPECT_EQ(common::TextAfterEquals(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(common::TextBeforeEquals(QStringLiteral("abc")), QString());
    EXPECT_EQ(common::TextAfterEquals(QStringLiteral("KEY=a=b")), QStringLiteral("a=b"));
    EXPECT_EQ(common::TextBeforeEquals(QStringLiteral("KEY=a=b")), QStringLiteral("KEY"));

    // A quoted item counts as one, compared whole and without regard to letter case, so "Hold"
    // does not match "On Hold".
    EXPECT_TRUE(common::IsInCommaText(QStringLiteral("Open,\"On Hold\",Closed"), QStringLiteral("on hold")));
    EXPECT_FALSE(common::IsInCommaText(QStringLiteral("Open,\"On Hold\",Closed"), QStringLiteral("Hold")));

    // The index counts from 0 here, unlike the positions of GetSemicolonItem and GetCommaItem.
    struct Item {
        const char *text;
        char delimiter;
        int index;
        const char *item;
    };
    // A blank does not split an item, a tilde comes back as a blank ("x~y" reads "x y"), and a
    // negative index or one past the end gives an empty string.
    for (const Item &c : {Item{"a b,c", ',', 0, "a b"}, Item{"a b,c", ',', 1, "c"}, Item{"a b,c", ',', 2, ""},
                          Item{"a b,c", ',', -1, ""}, Item{"x~y;z", ';', 0, "x y"}, Item{"", ',', 0, ""}})
        EXPECT_EQ(common::GetDelimitedItem(QString::fromLatin1(c.text), QLatin1Char(c.delimiter), c.index),
                  QString::fromLatin1(c.item))
            << c.text << " " << c.index;

    // The blanks around the item are kept; the text is cut at the pipe and not trimmed.
    EXPECT_EQ(common::FirstPipeItem(QStringLiteral(" Sales Orders |12")), QStringLiteral(" Sales Orders "));
    EXPECT_EQ(common::FirstPipeItem(QStringLiteral("Sales")), QStringLiteral("Sales"));

    EXPECT_EQ(common::RemoveTrailingLineBreak(QStringLiteral("GST\r\n")), QStringLiteral("GST"));
    // Only when the first line feed is the last character.
    EXPECT_EQ(common::RemoveTrailingLineBreak(QStringLiteral("A\r\nB\r\n")), QStringLiteral("A\r\nB\r\n"));
    EXPECT_EQ(common::RemoveTrailingLineBreak(QStringLiteral("GST")), QStringLiteral("GST"));
}

} // namespace
