// The text grammar of output definitions: comma lists, criteria, routing,
// custom variables, edit types, condition values, specific-form conditions
// and output-name forms.
#include "core/valuelists.h"
#include "reporting/outputs/outputdefinitions.h"

#include <gtest/gtest.h>

using namespace reporting;

namespace {

// Lets the tables below write their expected items as plain literals. They are read as UTF-8, like
// the inputs.
QStringList L(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *i : items)
        out << QString::fromUtf8(i);
    return out;
}

} // namespace

TEST(OutputGrammar, CommaListsReadAsTheRulesGiveThem)
{
    struct Case {
        const char *text;
        QStringList items;
    };
    // Blanks separate items just as commas do, but a run of blanks counts once while each comma
    // counts: "a,b  c" gives three items and "a,,b" gives an empty one in the middle. Inside
    // quotes both are ordinary text, and a doubled quote stands for one.
    const Case cases[] = {
        {R"("Order No;SALESHEADER.ORDERNUMBER = :SCREENPARAM","From Date;ORDERDATE >= :FROM-DATE")",
         L({"Order No;SALESHEADER.ORDERNUMBER = :SCREENPARAM", "From Date;ORDERDATE >= :FROM-DATE"})},
        // Unquoted, each splits at its blanks.
        {"Order No;SALESHEADER.ORDERNUMBER = :SCREENPARAM",
         L({"Order", "No;SALESHEADER.ORDERNUMBER", "=", ":SCREENPARAM"})},
        {"", {}},
        {"   ", {}},
        {"a,b  c", L({"a", "b", "c"})},
        {R"("q""r",x)", L({"q\"r", "x"})},
        {R"(a,,b)", L({"a", "", "b"})},
        // Malformed: an open quote runs to the end; nothing is rejected.
        {R"("open,end)", L({"open,end"})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::ParseCommaText(QString::fromUtf8(c.text)), c.items);
    }
}

TEST(OutputGrammar, WrittenListsReadBackWhole)
{
    // A comma, a quote, a tab, a delete character and an empty item each cause quoting; just
    // "plain" is written bare.
    const QStringList items = {QStringLiteral("x,y"), QStringLiteral("q\"r"), QStringLiteral("a\ttab"),
                               QStringLiteral("del\x7f"), QString(), QStringLiteral("plain")};
    const QString text = core::BuildCommaText(items);
    EXPECT_EQ(text, QStringLiteral("\"x,y\",\"q\"\"r\",\"a\ttab\",\"del\x7f\",\"\",plain"));
    // Reading must undo writing exactly, the empty item included, because saved condition values
    // pass through both functions.
    EXPECT_EQ(core::ParseCommaText(text), items);
}

TEST(OutputGrammar, CriteriaNamesConditionsAndParameters)
{
    struct Case {
        const char *criterion;
        const char *name;
        const char *parameter;
        bool screenKey;
        bool customVar;
        bool valueKnown;
    };
    // Semicolons divide a criterion into its name, its condition and further parts. The parameter
    // is the text behind the colon without its dashes, so ":FROM-DATE" gives FROMDATE. {Boolean}
    // and {integer} mark a custom variable, whatever their case, but {Memo} does not. Its value
    // counts as known when the third part holds something: " 2 " does, an empty part does not.
    const Case cases[] = {
        {"Order No;SALESHEADER.ORDERNUMBER = :SCREENPARAM", "Order No", "SCREENPARAM", true, false, false},
        {"From Date;ORDERDATE >= :FROM-DATE", "From Date", "FROMDATE", false, false, false},
        {"Status;STATUS = :DDC_2_STATUS", "Status", "DDC_2_STATUS", false, false, false},
        {"Preview;{Boolean};True", "Preview", "", false, true, true},
        {"Preview;{Boolean};", "Preview", "", false, true, false},
        {"Copies;{integer}; 2 ", "Copies", "", false, true, true},
        {"Note;{Memo};x", "Note", "", false, false, false},
        {"Bare", "Bare", "", false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.criterion);
        const QString criterion = QString::fromUtf8(c.criterion);
        EXPECT_EQ(CriterionName(criterion), QString::fromUtf8(c.name));
        EXPECT_EQ(CriterionParameterName(criterion), QString::fromUtf8(c.parameter));
        EXPECT_EQ(IsScreenKeyCriterion(criterion), c.screenKey);
        EXPECT_EQ(IsTypedCustomVariable(criterion), c.customVar);
        EXPECT_EQ(CustomVariableValueKnown(criterion), c.valueKnown);
    }
    // Where the separator is missing, the whole text is taken, and the dashes still go.
    EXPECT_EQ(core::GetTextAfterWithoutDashes(QStringLiteral("no-separator"), QLatin1Char(':')),
              QStringLiteral("noseparator"));
}

TEST(OutputGrammar, DetailRoutingByItsPrefix)
{
    struct Case {
        const char *parameter;
        QList<int> details;
        const char *caption;
    };
    // The detail numbers stand between "DDC_" and the next underscore, separated by #. For
    // DDC_0#21#4_X the numbers 0 and 21 are out of range and just 4 is routed to, yet the caption
    // lists all three, one to a line.
    const Case cases[] = {
        {"DDC_2_STATUS", {2}, "2"},
        {"DDC_1#2#3_X", {1, 2, 3}, "1\n2\n3"},
        {"ddc_1#3_CUSTOMER", {1, 3}, "1\n3"},
        {"DDC_NOSUFFIX", {}, ""},
        {"DDC_0#21#4_X", {4}, "0\n21\n4"},
        {"FROMDATE", {}, "FROMDATE"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parameter);
        const QString p = QString::fromUtf8(c.parameter);
        EXPECT_EQ(DetailRouteNumbers(p), c.details);
        // The prefix alone decides, in any case. DDC_NOSUFFIX therefore counts as routed although
        // it names no detail.
        EXPECT_EQ(IsDetailRouted(p), p.startsWith(QLatin1String("DDC_"), Qt::CaseInsensitive));
        // The caption is compared for routed names; for FROMDATE the test stops at the two checks
        // above.
        if (IsDetailRouted(p)) {
            EXPECT_EQ(core::GetDDCParameterCaption(p), QString::fromUtf8(c.caption));
        }
    }
}

TEST(OutputGrammar, EditTypesAndTheirItems)
{
    // The second entry is empty, the fourth is no number and index 9 lies past the end. All three
    // fall back to type 2001.
    const QStringList types = core::ParseCommaText(QStringLiteral("1015,,3001,abc"));
    EXPECT_EQ(CriterionEditType(types, 0), 1015);
    EXPECT_EQ(CriterionEditType(types, 1), 2001);
    EXPECT_EQ(CriterionEditType(types, 2), 3001);
    EXPECT_EQ(CriterionEditType(types, 3), 2001);
    EXPECT_EQ(CriterionEditType(types, 9), 2001);
    EXPECT_TRUE(IsLookupEditType(1015));
    EXPECT_FALSE(IsLookupEditType(2001));
    // The check list types run from 3000 to 4999, both ends included.
    EXPECT_TRUE(IsCheckListEditType(3000));
    EXPECT_TRUE(IsCheckListEditType(4999));
    EXPECT_FALSE(IsCheckListEditType(5000));

    struct Case {
        int type;
        const char *criterion;
        QStringList items;
    };
    // The editor's items begin at the third part of the criterion, and the type decides how many
    // are taken. Type 3001 takes three and leaves "extra" behind, type 5000 takes five. Commas
    // inside a part do not split it. Types 2001 and 1015 take none, even when a third part is
    // there.
    const Case cases[] = {
        {3001, "Status;ORDERSTATUS;SALESHEADER;ORDERSTATUS;ORDERSTATUS;extra", L({"SALESHEADER", "ORDERSTATUS", "ORDERSTATUS"})},
        {4000, "Style;SALESSTYLE;SALES_STYLE", L({"SALES_STYLE"})},
        {5000, "Cust;CUSTOMER = :CUST;CUSTOMERMASTER;CUSTOMER,CITY;Customer,City;CUSTOMER;CUSTOMER",
         L({"CUSTOMERMASTER", "CUSTOMER,CITY", "Customer,City", "CUSTOMER", "CUSTOMER"})},
        {6000, "Size;SIZE = :SIZE;S,M,L", L({"S,M,L"})},
        {9000, "Preview;{Boolean};True", L({"True"})},
        {2001, "Name;NAME = :NAME;ignored", {}},
        {1015, "Cust;CUSTOMER = :CUST;ignored", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(CriterionEditorItems(QString::fromUtf8(c.criterion), c.type), c.items);
    }
    // The parameter names are handed over with their colons and joined without blanks.
    EXPECT_EQ(CheckListCondition(QStringLiteral("ORDERSTATUS"), {QStringLiteral(":P0"), QStringLiteral(":P1")}),
              QStringLiteral("ORDERSTATUS in(:P0,:P1)"));
}

TEST(OutputGrammar, ConditionValuesVariablesFormsAndNames)
{
    // A screen key with blanks stays whole once the item is quoted.
    const QString values = core::BuildCommaText(
        {ScreenKeyConditionValue(QStringLiteral("SO 1001")),
         ConditionValueItem(QStringLiteral("STATUS"), CheckListConditionValue({QStringLiteral("Open"), QStringLiteral("Closed")}))});
    EXPECT_EQ(values, QStringLiteral("\"SCREENPARAM;SO 1001\",\"STATUS;Open,Closed\""));
    const QStringList read = core::ParseCommaText(values);
    // An ASSERT, because the lines below read both items by index.
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(ConditionValueName(read.at(0)), QStringLiteral("SCREENPARAM"));
    EXPECT_EQ(ConditionValue(read.at(0)), QStringLiteral("SO 1001"));
    // The name ends at the semicolon, so the comma between the two values stays part of the value.
    EXPECT_EQ(ConditionValue(read.at(1)), QStringLiteral("Open,Closed"));

    // The value is written as Yes or No, not as True or False.
    EXPECT_EQ(CustomVariableItem(QStringLiteral("Preview"), QStringLiteral("{Boolean}"), CustomVariableBooleanText(true)),
              QStringLiteral("Preview;{Boolean};Yes"));
    EXPECT_EQ(CustomVariableBooleanText(false), QStringLiteral("No"));

    const QString forms = SpecificFormConditions({{QStringLiteral("Sales Type"), QStringLiteral("Retail")},
                                                  {QStringLiteral("Customer Type"), QStringLiteral("Trade")},
                                                  {QStringLiteral("Customer"), QStringLiteral("Quay Cafe")}});
    EXPECT_EQ(forms, QStringLiteral("\"Sales Type;Retail\",\"Customer Type;Trade\",\"Customer;Quay Cafe\""));
    // Names are compared whole and without regard to case: "customer" must pass over "Customer
    // Type", which comes earlier in the list.
    EXPECT_EQ(SpecificFormConditionValue(forms, QStringLiteral("customer")), QStringLiteral("Quay Cafe"));
    EXPECT_TRUE(SpecificFormConditionValue(forms, QStringLiteral("Supplier")).isEmpty());

    struct Case {
        const char *text;
        const char *name;
        const char *level;
        bool activityCentre;
    };
    // A level in front is recognised in any case and returned in its fixed spelling, so "company"
    // becomes "Company". An unknown word such as "Odd" is no level and stays in the name with its
    // semicolon. The ending [OC_REPORT] is removed and sets the flag instead.
    const Case cases[] = {
        {"Invoice", "Invoice", "", false},
        {"System;Invoice", "Invoice", "System", false},
        {"company;Invoice", "Invoice", "Company", false},
        {"Statement[OC_REPORT]", "Statement", "", true},
        {"Odd;Name", "Odd;Name", "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const OutputNameForm f = ParseOutputName(QString::fromUtf8(c.text));
        EXPECT_EQ(f.Name, QString::fromUtf8(c.name));
        EXPECT_EQ(f.Level, QString::fromUtf8(c.level));
        EXPECT_EQ(f.FromActivityCentre, c.activityCentre);
    }
    // The name's blanks go before it is taken out of the description.
    EXPECT_EQ(ScriptFunctionOutputType(QStringLiteral("TarvaneReport")), otReport);
    EXPECT_EQ(ScriptFunctionOutputType(QStringLiteral("TarvaneInquiry")), otInquiry);
    EXPECT_EQ(ScriptFunctionOutputType(QStringLiteral("TarvaneEditView")), otEditView);
    // "Label" matches none of the output types, which is reported as -1.
    EXPECT_EQ(ScriptFunctionOutputType(QStringLiteral("TarvaneLabel")), -1);
    // The function is found although "Date Diff" has a blank and capitals that the call lacks. The
    // parameters come back without colons, separated by a comma and a blank.
    EXPECT_EQ(core::GetFunctionParameterList(QStringLiteral("datediff(:From,:To)"), QStringLiteral("Date Diff")),
              QStringLiteral("From, To"));
}
