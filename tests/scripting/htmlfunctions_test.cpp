// HTML pages, grids and table bodies that scripts build from queries, run
// through real scripts on fresh company copies.
#include "scriptreachtest.h"

#include "core/frmdberror.h"
#include "core/systemsettings.h"
#include "support/testdb.h"

#include <QFile>

namespace {

class HtmlFunctionsTest : public scripttest::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        execOn(company, {QStringLiteral("delete from TAXCODES"),
                         QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE) values "
                                        "('T1', 'A<b> & \"x\"', 15)"),
                         QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE) values "
                                        "('T2', 'Plain', 12.5)"),
                         QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE) values "
                                        "('T3', 'Zero', 0)")});
    }
    QString messages() const { return messageTexts().join(QLatin1Char('|')); }
};

TEST_F(HtmlFunctionsTest, SQLToHTMLPutsEachArgumentInItsPlace)
{
    // Every argument given a value of its own, so that two swapped ones
    // show: colours 255 (red), 65280 (green) and 16711680 (blue).
    const QString page = textOf(QStringLiteral(
        "SQLToHTML('select TAXCODE, CODEDESCRIPTION from TAXCODES where TAXCODE = ''T2''', 'My Page', 'Rates', 7, "
        "'CODEDESCRIPTION=99', 'Right', False, '', '', '<h1>Top</h1>', '<p>End</p>', 255, 65280, 16711680, 3, 4, 5)"));
    EXPECT_TRUE(page.startsWith(QStringLiteral(
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html\"><title>My Page</title></head><body>"
        "<h1>Top</h1><Right><table border=3 cellspacing=4 cellpadding=5 bordercolor=\"#0000ff\">"
        "<b><caption>Rates</caption></b><tr align=\"center\">")))
        << page.toStdString();
    EXPECT_TRUE(page.endsWith(QStringLiteral("</table></Right><p>End</p></body></html>"))) << page.toStdString();
    // Header cells in the header colour, data cells in the data colour; the
    // description's own width, the cell width for the code.
    EXPECT_TRUE(page.contains(QStringLiteral("width=\"7\" bgcolor=\"#ff0000\">"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("width=\"99\" bgcolor=\"#ff0000\">"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("width=\"7\" bgcolor=\"#00ff00\">"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("Plain"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("onclick"))) << page.toStdString();

    // Only the table, and the defaults: centred, border 1, the 0 cell width.
    const QString table =
        textOf(QStringLiteral("SQLToHTML('select TAXCODE from TAXCODES where TAXCODE = ''T2''', '', '', 0, '', "
                              "'Center', True)"));
    EXPECT_TRUE(table.startsWith(
        QStringLiteral("<Center><table border=1 cellspacing=0 cellpadding=0 bordercolor=\"#aca899\">")))
        << table.toStdString();
    EXPECT_TRUE(table.endsWith(QStringLiteral("</table></Center>"))) << table.toStdString();
    EXPECT_TRUE(table.contains(QStringLiteral("width=\"0\" bgcolor=\"#b0cbf0\">"))) << table.toStdString();
    EXPECT_FALSE(table.contains(QStringLiteral("<html>")));
}

TEST_F(HtmlFunctionsTest, NoRowsGiveNothingOrAGridOfTheHeaderRowOnly)
{
    const QString none = QStringLiteral("'select TAXCODE, TAXRATE from TAXCODES where TAXCODE = ''NONE'''");
    EXPECT_EQ(textOf(QStringLiteral("SQLToHTML(%1)").arg(none)), QString());

    const QString grid = textOf(QStringLiteral("SQLToHTMLSelectionGrid(%1)").arg(none));
    EXPECT_TRUE(grid.contains(QStringLiteral("<title>Tarvane Web Service</title>"))) << grid.toStdString();
    EXPECT_TRUE(grid.contains(QStringLiteral("<Left><table border=1"))) << grid.toStdString();
    EXPECT_EQ(grid.count(QStringLiteral("<tr")), 1) << grid.toStdString();
    EXPECT_TRUE(grid.contains(QStringLiteral(">TAXCODE<"))) << grid.toStdString();
    EXPECT_TRUE(grid.endsWith(QStringLiteral("</table></Left></body></html>"))) << grid.toStdString();
}

TEST_F(HtmlFunctionsTest, ASelectionGridCallsItsFunctionAndLeavesRowsWhite)
{
    // Header colour green, row highlight red: red must not appear, the rows
    // are white and turn grey under the mouse.
    const QString grid = textOf(QStringLiteral(
        "SQLToHTMLSelectionGrid('select TAXCODE, TAXRATE from TAXCODES order by TAXCODE', 'G', '', 0, '', 'Left', "
        "'pick', True, '', '', 65280, 255)"));
    EXPECT_TRUE(grid.startsWith(QStringLiteral("<Left><table "))) << grid.toStdString();
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(grid.contains(QStringLiteral("bgcolor=\"#FFFFFF\" id=\"r%1\" onclick=\"pick(this);\"").arg(row)))
            << grid.toStdString();
    EXPECT_FALSE(grid.contains(QStringLiteral("id=\"r4\"")));
    EXPECT_TRUE(grid.contains(QStringLiteral("this.bgColor = '#C0C0C0'"))) << grid.toStdString();
    EXPECT_TRUE(grid.contains(QStringLiteral("bgcolor=\"#00ff00\""))) << grid.toStdString();
    EXPECT_FALSE(grid.contains(QStringLiteral("#ff0000"))) << grid.toStdString();
    // No header or footer text in a grid, and the page head only when asked.
    EXPECT_FALSE(grid.contains(QStringLiteral("<title>")));
}

TEST_F(HtmlFunctionsTest, StoredValuesAreEscapedAndTheScriptsOwnTextsAreNot)
{
    const QString page = textOf(QStringLiteral(
        "SQLToHTML('select CODEDESCRIPTION as \"A<b>\" from TAXCODES where TAXCODE = ''T1''', '<i>T</i>', "
        "'<u>cap</u>', 0, '', 'Center', False, '', '', '<b>head</b>', '<b>foot</b>')"));
    EXPECT_TRUE(page.contains(QStringLiteral("A&lt;b&gt; &amp; &quot;x&quot;"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("A<b> &"))) << page.toStdString();
    // The column's label is the query's, stored nowhere the script wrote.
    EXPECT_TRUE(page.contains(QStringLiteral(">A&lt;b&gt;<"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<title><i>T</i></title>"))) << page.toStdString();
    // A caption holding markup of its own goes in without the caption tags.
    EXPECT_TRUE(page.contains(QStringLiteral("bordercolor=\"#aca899\"><u>cap</u><tr "))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<body><b>head</b>"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<b>foot</b></body>"))) << page.toStdString();

    const QString body = textOf(QStringLiteral("SQLToDOMTable('select CODEDESCRIPTION from TAXCODES where TAXCODE = ''T1''')"));
    EXPECT_TRUE(body.contains(QStringLiteral("<td>A&lt;b&gt; &amp; &quot;x&quot;</td>"))) << body.toStdString();
}

TEST_F(HtmlFunctionsTest, TheScriptsCustomFieldDataFillsTheCustomColumns)
{
    ASSERT_TRUE(run(QStringLiteral(
        "function CustomFieldData(D: TDataSet): String;\n"
        "begin\n"
        "  Result := '<i>' + D.FieldByName('TAXCODE').AsString + '</i>' + #13#10 + '42';\n"
        "end;\n"
        "begin\n"
        "  API_STRING_OUT := SQLToHTML('select TAXCODE from TAXCODES order by TAXCODE', '', '', -1, '', 'Center', "
        "True, '', 'Note' + #13#10 + 'Count=NUMERIC');\n"
        "end.")))
        << messages().toStdString();
    const QString table = scripting::scripter().ApiStringOut;
    // Header: the code, then the two custom captions; a negative cell width
    // leaves the width out.
    EXPECT_FALSE(table.contains(QStringLiteral("width="))) << table.toStdString();
    EXPECT_TRUE(table.contains(QStringLiteral(">Note<"))) << table.toStdString();
    EXPECT_TRUE(table.contains(QStringLiteral(">Count<"))) << table.toStdString();
    // Each row's own lines, as the script wrote them; NUMERIC right-aligned.
    for (const QString &code : {QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")})
        EXPECT_TRUE(table.contains(QStringLiteral("<i>%1</i>").arg(code))) << table.toStdString();
    EXPECT_EQ(table.count(QStringLiteral("align=\"Right\"")), 3) << table.toStdString();
    EXPECT_EQ(table.count(QStringLiteral(">42<")), 3) << table.toStdString();
}

TEST_F(HtmlFunctionsTest, CardTablesRunOnTheFirstRowUnlessTheStatementLimitsItself)
{
    const QString pair = QStringLiteral("<tr><td>&nbsp;</td><td>&nbsp;</td></tr>");
    struct Case {
        const char *sql;
        int pairs;
    } cases[] = {
        // Two columns, first 1 put in: two lines of pairs.
        {"select TAXCODE, TAXRATE from TAXCODES", 2},
        // Its own FIRST 2 kept: one column on each of two rows.
        {"SELECT FIRST 2 TAXCODE from TAXCODES", 2},
        {"Select First 3 TAXCODE from TAXCODES", 3},
    };
    for (const Case &c : cases) {
        const QString body =
            textOf(QStringLiteral("SQLToDOMCardTable(%1)").arg(quoted(QString::fromLatin1(c.sql))));
        EXPECT_EQ(body.count(pair), c.pairs) << c.sql << "\n" << body.toStdString();
        EXPECT_FALSE(body.contains(QStringLiteral("T1"))) << c.sql;
        EXPECT_TRUE(body.endsWith(QStringLiteral("</table>\r\n"))) << c.sql << "\n" << body.toStdString();
    }

    // The table form: a head of column names, one row per record, the
    // system columns left out.
    const QString body = textOf(QStringLiteral("SQLToDOMTable('select * from TAXCODES order by TAXCODE')"));
    EXPECT_TRUE(body.contains(QStringLiteral("<th>TAXCODE</th>"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("SYSUNIQUEID"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("SYSDATECREATED"))) << body.toStdString();
    EXPECT_EQ(body.count(QStringLiteral("<td>T")), 3) << body.toStdString();
    EXPECT_TRUE(body.endsWith(QStringLiteral("</table>\r\n")));

    // A bad statement stops the script with the database's refusal.
    for (const QString &call : {QStringLiteral("SQLToDOMTable"), QStringLiteral("SQLToHTML")}) {
        core::clearShownDBErrors();
        EXPECT_FALSE(run(QStringLiteral("begin\n  %1('select NOSUCHCOLUMN from TAXCODES');\nend.").arg(call)));
        ASSERT_EQ(core::shownDBErrors().size(), 1) << call.toStdString();
        EXPECT_TRUE(core::shownDBErrors().constFirst().contains(QLatin1String("NOSUCHCOLUMN")));
    }
}

TEST_F(HtmlFunctionsTest, TheWebThemeAndPaths)
{
    execOn(company, {QStringLiteral("update CUSTOMSCRIPTPREFERENCES set DEFAULTWEBTHEME = 'Ocean'")});
    EXPECT_EQ(textOf(QStringLiteral("DefaultWebTheme")), QStringLiteral("Ocean"));
    execOn(company, {QStringLiteral("delete from CUSTOMSCRIPTPREFERENCES")});
    EXPECT_EQ(textOf(QStringLiteral("DefaultWebTheme")), QString());

    EXPECT_EQ(textOf(QStringLiteral("ResolvePath('{AppPath}Export')")), core::run().AppPath + QStringLiteral("Export"));
    EXPECT_EQ(textOf(QStringLiteral("ResolvePath('/data/plain.txt')")), QStringLiteral("/data/plain.txt"));
}

TEST_F(HtmlFunctionsTest, MoneyMasksWithAGroupingCommaShowWholeNumbers)
{
    EXPECT_EQ(textOf(QStringLiteral("FormatCurr('#,##0', 1234.5)")), QStringLiteral("1,235"));
    EXPECT_EQ(textOf(QStringLiteral("FormatCurr('#,##0;-#,##0', -1234.5)")), QStringLiteral("-1,235"));
    EXPECT_EQ(textOf(QStringLiteral("FormatCurr('#,##0.00', 1234.5)")), QStringLiteral("1,234.50"));
}

// The demonstration company's script that fetches the stock page compiles
// with this host's functions.
TEST_F(HtmlFunctionsTest, TheDemoWebCheckCompiles)
{
    QFile demo(testsupport::schemaDir() + QStringLiteral("/demo/demo.sql"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(demo.readAll());
    const qsizetype row = sql.indexOf(QLatin1String("VALUES ('Demo web check'"));
    ASSERT_GE(row, 0);
    const qsizetype from = sql.indexOf(QLatin1String("'{Version=1}"), row) + 1;
    const qsizetype to = sql.indexOf(QLatin1String("end.');"), from) + 4;
    ASSERT_GT(to, from);
    const QString text = sql.mid(from, to - from).replace(QStringLiteral("''"), QStringLiteral("'"));
    ui::clearShownMessages();
    QString status, position;
    scripting::RunGeneralScript(QStringLiteral("Demo web check"), text, true, status, position);
    EXPECT_EQ(messages(), QStringLiteral("Syntax Check - OK")) << position.toStdString();
}

} // namespace
