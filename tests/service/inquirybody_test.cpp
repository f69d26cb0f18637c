// An inquiry's result as the database renders it, read back as text: the
// listing's header rows up to their count, each with its detail rows by the
// header's key, the chart's series, the scorecard with its highlight; the
// chosen record reaching the fragments; stored text shown as text; and a
// fragment that is not one query refused with nothing run.
#include "../crm/masterstest.h"

#include "platform/db/database.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace {

// What a reader sees of a body: its words in order, whatever the markup.
QString seenText(const QString &Html)
{
    // Tags, entities and line breaks are resolved and runs of white space become one space, so a
    // body and an expected text agree when their words and order do, even if one uses a list and
    // the other a table.
    return QTextDocumentFragment::fromHtml(Html).toPlainText().simplified();
}

class InquiryBodyTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        exec("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1) values ('Harbour Marine', '2 Dock St')");
        // The name holds markup characters on purpose. The listing test expects it first in the
        // order by CUSTOMER, so a header count of 1 shows this customer alone.
        exec("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1) values ('<b>A&B</b>', '1 Quay Road')");
        exec("insert into MOBILITYINQUIRYPACKS (PACKNAME) values ('FIELD')");
    }

    // HEADERSQL holds only what follows "from"; HEADERLINE supplies the column. A null detailLine
    // is stored as SQL NULL while DETAILSQL stays filled, so a listing without detail rows depends
    // on the missing DETAILLINE alone.
    void inquiry(const QString &headerClause, int headerCount, const char *detailLine = nullptr)
    {
        exec(QStringLiteral("insert into MOBILITYINQUIRYPACKCONTENT (PACKNAME, INQUIRYTYPE, INQUIRYNAME, "
                            "LISTINGHEADING, HEADERLINE, HEADERKEY, HEADERSQL, HEADERLINECOUNT, DETAILLINE, DETAILSQL, "
                            "DETAILLINECOUNT) values ('FIELD', 'CUSTOMERINQUIRY', 'Customers', 'Customer list', "
                            "'CUSTOMER', 'CUSTOMER', :H, :C, :D, 'CUSTOMERMASTER where CUSTOMER = :HEADERKEY', 5)"),
             {{QStringLiteral("H"), headerClause}, {QStringLiteral("C"), headerCount},
              {QStringLiteral("D"), detailLine ? QVariant(QLatin1String(detailLine)) : QVariant()}});
    }

    // Read-only, as the desktop runs it.
    QString body(const char *selected = nullptr)
    {
        // The employee is fixed to JO, which the third listing case expects back through
        // :EMPLOYEE. A null selected is bound as SQL NULL.
        return committed(QStringLiteral("select INQUIRYHTMLBODY from RETURN_INQUIRYBODY('JO', 'CUSTOMERINQUIRY', "
                                        "'Customers', :S)"),
                         {{QStringLiteral("S"), selected ? QVariant(QLatin1String(selected)) : QVariant()}})
            .toString();
    }
};

TEST_F(InquiryBodyTest, TheListingShowsHeaderRowsUpToTheirCountEachWithItsDetailRowsAsText)
{
    struct Case {
        const char *clause;
        int count;
        const char *detail, *selected, *expected;
    };
    // With a count of 5 both customers appear, each with the address found through :HEADERKEY. A
    // count of 1 cuts the same query to its first row. The last case needs both parameters:
    // :SELECTEDVALUE leaves one header, and :EMPLOYEE turns its detail into "2 Dock St for JO".
    const Case cases[] = {
        {"CUSTOMERMASTER order by CUSTOMER", 5, "CUSTOMERADDRESS1", nullptr,
         "<h2>Customer list</h2>\n<ul>\n"
         "<li>&lt;b&gt;A&amp;B&lt;/b&gt;<ul><li>1 Quay Road</li></ul></li>\n"
         "<li>Harbour Marine<ul><li>2 Dock St</li></ul></li>\n</ul>\n"},
        {"CUSTOMERMASTER order by CUSTOMER", 1, nullptr, nullptr,
         "<h2>Customer list</h2>\n<ul>\n<li>&lt;b&gt;A&amp;B&lt;/b&gt;</li>\n</ul>\n"},
        {"CUSTOMERMASTER where CUSTOMER = :SELECTEDVALUE", 5,
         "CUSTOMERADDRESS1 || ' for ' || cast(:EMPLOYEE as varchar(50))", "Harbour Marine",
         "<h2>Customer list</h2>\n<ul>\n<li>Harbour Marine<ul><li>2 Dock St for JO</li></ul></li>\n</ul>\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        // The body is requested by type and name, which are the same in each case, so the previous
        // case's row has to go before the next is added.
        exec("delete from MOBILITYINQUIRYPACKCONTENT");
        inquiry(QLatin1String(c.clause), c.count, c.detail);
        const QString shown = body(c.selected);
        EXPECT_EQ(seenText(shown), seenText(QLatin1String(c.expected)));
        // Stored text stays text.
        EXPECT_FALSE(shown.contains(QLatin1String("<b>A&B</b>")));
    }
}

TEST_F(InquiryBodyTest, TheChartAndTheScorecardFollowTheListingWithTheirHighlight)
{
    // A condition that is false for every row leaves the listing with its heading and an empty
    // list, so the customer seen further down can only come from the chart.
    inquiry(QStringLiteral("CUSTOMERMASTER where 1 = 0"), 5);
    // The doubled quotes store the condition as 'H', which Harbour Marine alone meets: one chart
    // row, within the bar count of 3.
    exec("update MOBILITYINQUIRYPACKCONTENT set CHARTHEADING = 'Addresses', CHARTSERIESONEVALUE = 'CUSTOMER', "
         "CHARTSERIESTWOVALUE = 'CUSTOMERADDRESS1', CHARTSERIESONECAPTION = 'Who', CHARTSERIESTWOCAPTION = 'Where', "
         "CHARTSQL = 'CUSTOMERMASTER where CUSTOMER starting with ''H''', CHARTBARCOUNT = 3, "
         "SCORECARDHEADING = 'Figures'");
    exec("insert into MOBILITYINQUIRYPACKSTATS (PACKNAME, INQUIRYNAME, STATISTICSSEQUENCE, STATISTICSNAME, "
         "STATISTICSVALUE, STATISTICSSQL, HIGHLIGHTCONDITION, HIGHLIGHTVALUE, HIGHLIGHTCOLOUR) values "
         "('FIELD', 'Customers', 10, 'Customers', 'count(*)', 'CUSTOMERMASTER', 'Greater Than', '1', 'Red')");
    // The selected value narrows this count to 1. Since 1 is not greater than 1, the same
    // highlight rule that colours the first statistic's 2 must leave this one plain.
    exec("insert into MOBILITYINQUIRYPACKSTATS (PACKNAME, INQUIRYNAME, STATISTICSSEQUENCE, STATISTICSNAME, "
         "STATISTICSVALUE, STATISTICSSQL, HIGHLIGHTCONDITION, HIGHLIGHTVALUE, HIGHLIGHTCOLOUR) values "
         "('FIELD', 'Customers', 20, 'Harbour', 'count(*)', 'CUSTOMERMASTER where CUSTOMER = :SELECTEDVALUE', "
         "'Greater Than', '1', 'Red')");
    const QString shown = body("Harbour Marine");
    EXPECT_EQ(seenText(shown), seenText(QStringLiteral(
                                   "<h2>Customer list</h2>\n<ul>\n</ul>\n"
                                   "<h2>Addresses</h2>\n<table><tr><th>Who</th><th>Where</th></tr>\n"
                                   "<tr><td>Harbour Marine</td><td>2 Dock St</td></tr>\n</table>\n"
                                   "<h2>Figures</h2>\n<table>\n"
                                   "<tr><td>Customers</td><td>2</td></tr>\n"
                                   "<tr><td>Harbour</td><td>1</td></tr>\n</table>\n")));
    // Two customers pass the highlight's "Greater Than 1", one does not.
    EXPECT_TRUE(shown.contains(QRegularExpression(QStringLiteral("<td[^>]*style=\"[^\"]*colou?r[^\"]*\"[^>]*>2</td>"))))
        << shown.toStdString();
    // Colour is lost in seenText, so both highlight checks read the raw markup; a cell without
    // attributes proves that no style was added.
    EXPECT_TRUE(shown.contains(QStringLiteral("<td>1</td>"))) << shown.toStdString();
}

TEST_F(InquiryBodyTest, AFragmentThatIsNotOneQueryIsRefusedAndRunsNothing)
{
    // One item in the table gives the injected delete something to remove, so a count of 1
    // afterwards shows it did not run.
    addItem("BOLT", "Bolt");
    // The second clause adds no further statement: a trailing semicolon alone is enough to be
    // refused.
    for (const char *clause : {"CUSTOMERMASTER; delete from ITEMMASTER", "CUSTOMERMASTER;"}) {
        SCOPED_TRACE(clause);
        exec("delete from MOBILITYINQUIRYPACKCONTENT");
        inquiry(QLatin1String(clause), 5);
        try {
            body();
            ADD_FAILURE() << "ran";
        } catch (const db::DbError &error) {
            // The message is searched for the sentence, not compared whole, so other text around
            // it in the database error does not matter.
            EXPECT_TRUE(error.message().contains(QStringLiteral("The inquiry's SQL must be a single SELECT")))
                << error.message().toStdString();
        }
        EXPECT_EQ(count("select count(*) from ITEMMASTER"), 1);
    }
}

} // namespace
