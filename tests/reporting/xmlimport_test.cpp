// XML read into any table: rows found at any depth, attributes and child
// elements as columns, mappings and fixed values, an update or an insert
// by every key column, all rows in one transaction, and every refusal
// raised before anything is written.
#include "reportingtest.h"

#include "core/runstate.h"
#include "platform/db/dberror.h"
#include "reporting/xmlimport.h"
#include "support/hostilexml.h"
#include "support/testdb.h"

#include <QRegularExpression>

namespace {

// Feeds short XML texts to reporting::ImportXMLToTable and compares three things: the returned
// text of keys, the text of a refusal, and the table as a new read transaction finds it. SetUp
// leaves one row, FASTENERS, so a test has something to update as well as room to insert. The free
// helpers below build the XML from the inside out, a description inside a category inside the
// export root, while the class wraps the call itself. The tests run from what is written, through
// how values are read, to what is refused before a write and what the database refuses during one.
class XmlTableImportTest : public reportingtest::ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        exec(QStringLiteral("insert into CATEGORIES (CATEGORY, CATEGORYDESCRIPTION) values ('FASTENERS', 'Bolts')"));
    }

    // The rows of the table as "column|column" lines in key order.
    QString rows(const QString &table, const QString &columns, const QString &order) const
    {
        // The query runs on the company's shared attachment but in a transaction opened for this
        // call, so it shows what the import has committed and not what it may still hold open.
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d,
                    QStringLiteral("select ") + columns + QStringLiteral(" from ") + table + QStringLiteral(" order by ")
                        + order,
                    &read);
        q.execute();
        QStringList lines;
        while (q.next()) {
            QStringList values;
            // A null column is spelled as the word null, so that a missing value keeps its place
            // in the line: a row TOP without a description reads "TOP|null", not "TOP|".
            for (int i = 0; i < q.columns().size(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString());
            lines << values.join(QLatin1Char('|'));
        }
        // The values are already copied into lines as text, so the transaction can end here,
        // before the caller starts its next import.
        read.commit();
        return lines.join(QLatin1Char('\n'));
    }
    QString categories() const
    {
        return rows(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY, CATEGORYDESCRIPTION"),
                    QStringLiteral("CATEGORY"));
    }
    QString import(const QString &table, const QString &key, const QString &xml, const QString &mapping = QString(),
                   const QString &fixed = QString())
    {
        // A mapping or fixed text left out arrives as a null string, which the import has to take
        // as none given.
        return reporting::ImportXMLToTable(table, key, xml, mapping, fixed);
    }
    // The refusal's text, or "" when the import went through.
    QString refusal(const QString &table, const QString &key, const QString &xml, const QString &mapping = QString(),
                    const QString &fixed = QString())
    {
        // The returned keys are dropped here, as only the refusal matters. An exception not
        // derived from std::exception passes through and fails the test, and an import that goes
        // through gives "", which matches none of the refusals expected below.
        try {
            import(table, key, xml, mapping, fixed);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
};

// Builds one row element for CATEGORIES. The code and the further children go in as they are,
// without escaping, so a caller wanting & or < in a value must write the entity itself.
QString category(const QString &code, const QString &more = QString())
{
    // Both arguments go into one arg() call, which fills the two places in a single pass: a %1
    // inside a value would stay text. With no further children the %2 leaves nothing behind.
    return QStringLiteral("  <categories>\n    <category>%1</category>\n%2  </categories>\n").arg(code, more);
}

// Builds the child element for a row's description. Blanks around the text are kept, which the
// tests with "   " and " null " depend on.
QString description(const QString &text)
{
    return QStringLiteral("    <categorydescription>%1</categorydescription>\n").arg(text);
}

// Puts the rows directly below a root element. The declaration has to be the very first thing in
// the text, since XML allows nothing before it, not even a blank.
QString exported(const QString &rows)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tarvaneexport>\n") + rows
           + QStringLiteral("</tarvaneexport>\n");
}

TEST_F(XmlTableImportTest, AnExistingKeyIsUpdatedANewOneInsertedAndEachRowReported)
{
    const QString xml =
        exported(category(QStringLiteral("FASTENERS"), QStringLiteral("    <companyname>Elsewhere Ltd</companyname>\n")
                                                           + description(QStringLiteral("Bolts, nuts")))
                 + category(QStringLiteral("GARDEN TOOLS"), description(QStringLiteral("Spades"))));
    // A key with a blank is quoted in its line; every line ends in a break.
    EXPECT_EQ(import(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"), xml),
              QStringLiteral("FASTENERS\n\"GARDEN TOOLS\"\n"));
    // Two lines and no third: FASTENERS took the new text in its old row, and GARDEN TOOLS is the
    // one row added.
    EXPECT_EQ(categories(), QStringLiteral("FASTENERS|Bolts, nuts\nGARDEN TOOLS|Spades"));
    // Neither the XML nor the insert in SetUp gives these two columns, so a count of 0 shows that
    // they were filled for the inserted row and not emptied in the updated one.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CATEGORIES where SYSUNIQUEID is null or SYSDATECREATED "
                                       "is null"))
                  .toInt(),
              0);

    // A row of its key alone, or with a blank value, changes nothing and is
    // still reported.
    EXPECT_EQ(import(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"),
                     exported(category(QStringLiteral("FASTENERS"))
                              + category(QStringLiteral("GARDEN TOOLS"), description(QStringLiteral("   "))))),
              QStringLiteral("FASTENERS\n\"GARDEN TOOLS\"\n"));
    // A blank description is not the same as an empty one: the three blanks sent for GARDEN TOOLS
    // leave Spades standing instead of clearing it.
    EXPECT_EQ(categories(), QStringLiteral("FASTENERS|Bolts, nuts\nGARDEN TOOLS|Spades"));

    // Two XML rows of one new key: the second finds the first.
    EXPECT_EQ(import(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"),
                     exported(category(QStringLiteral("PAINT"), description(QStringLiteral("First")))
                              + category(QStringLiteral("PAINT"), description(QStringLiteral("Second"))))),
              QStringLiteral("PAINT\nPAINT\n"));
    // The order "1" is the position of the one selected column. Joined, the descriptions hold
    // "Second" once, so the later XML row has overwritten "First".
    EXPECT_EQ(rows(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORYDESCRIPTION"), QStringLiteral("1")).count(
                  QStringLiteral("Second")),
              1);
    // Counting by the key as well rules out a second PAINT row that still holds "First".
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CATEGORIES where CATEGORY = 'PAINT'")).toInt(), 1);
}

TEST_F(XmlTableImportTest, RowsAreFoundAtAnyDepthWithAttributesAsColumns)
{
    // Three levels below the root, the key as an attribute, names in any
    // letter case; elements that are no column are passed over.
    const QString xml = QStringLiteral(
        "<feed><shop><aisle><Categories CATEGORY=\"DEEP\" colour=\"red\"><CategoryDescription>Deep down"
        "</CategoryDescription><notacolumn>x</notacolumn></Categories></aisle></shop>"
        "<categories><category>TOP</category></categories></feed>");
    // The table and key names are given in small letters too. The keys come back in document
    // order, the deeply nested row first, though the two row elements stand at different levels.
    EXPECT_EQ(import(QStringLiteral("categories"), QStringLiteral("category"), xml), QStringLiteral("DEEP\nTOP\n"));
    // This list is in key order, so FASTENERS stands between the two new rows. TOP sent no
    // description and as a new row has none.
    EXPECT_EQ(categories(), QStringLiteral("DEEP|Deep down\nFASTENERS|Bolts\nTOP|null"));
}

TEST_F(XmlTableImportTest, NullMappingsAndFixedValues)
{
    // Each case sends one new row. The first two differ in letter case alone: " null " is trimmed
    // and reads back as null, while NULL reads back as the capitals it was sent in.
    struct Case {
        const char *what;
        QString rows;
        QString mapping;
        // Pairs of column and value. With a carriage return in the text each line is one pair, so
        // "Spades, forks" stays whole; without one the comma ends the pair, and
        // "CATEGORYDESCRIPTION=Spades, CATEGORYIMAGE=" gives the description "Spades".
        QString fixed;
        QString expected; // GARDEN's description afterwards
    } cases[] = {
        {"an element holding null", description(QStringLiteral(" null ")), {}, {}, QStringLiteral("null")},
        {"the word in capitals is text", description(QStringLiteral("NULL")), {}, {}, QStringLiteral("NULL")},
        {"a mapping to a missing element", description(QStringLiteral("Sent")),
         QStringLiteral("CATEGORYDESCRIPTION=blurb"), {}, QStringLiteral("null")},
        {"a mapping over the same-named child, found at any depth",
         description(QStringLiteral("Sent")) + QStringLiteral("    <more><blurb>Mapped</blurb></more>\n"),
         QStringLiteral("CATEGORYDESCRIPTION=blurb"), {}, QStringLiteral("Mapped")},
        {"a fixed value over the XML and the mapping",
         description(QStringLiteral("Sent")) + QStringLiteral("    <blurb>Mapped</blurb>\n"),
         QStringLiteral("CATEGORYDESCRIPTION=blurb"), QStringLiteral("CATEGORYDESCRIPTION=Fixed"),
         QStringLiteral("Fixed")},
        {"fixed values one a line keep their commas", description(QStringLiteral("Sent")), {},
         QStringLiteral("CATEGORYDESCRIPTION=Spades, forks\r\nCATEGORYIMAGE="), QStringLiteral("Spades, forks")},
        {"fixed values without a carriage return split at commas", description(QStringLiteral("Sent")), {},
         QStringLiteral("CATEGORYDESCRIPTION=Spades, CATEGORYIMAGE="), QStringLiteral("Spades")},
    };
    // The cases share the table and their rows pile up, so the counter serves both as the end of
    // the code and as the place where the row is found again.
    int n = 0;
    for (const Case &c : cases) {
        // Counting before use makes the first code GARDEN1, which leaves place 0 to FASTENERS in
        // the key order read below.
        const QString code = QStringLiteral("GARDEN%1").arg(++n);
        EXPECT_EQ(import(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"), exported(category(code, c.rows)),
                         c.mapping, c.fixed),
                  code + QLatin1Char('\n'))
            << c.what;
        // In key order FASTENERS is entry 0 and GARDENn is entry n: after the third case the list
        // is FASTENERS, GARDEN1, GARDEN2, GARDEN3, and value(3) is the row just written. This
        // holds up to GARDEN9, as GARDEN10 would sort before GARDEN2.
        EXPECT_EQ(rows(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORYDESCRIPTION"),
                       QStringLiteral("CATEGORY")).split(QLatin1Char('\n')).value(n),
                  c.expected)
            << c.what;
    }
}

TEST_F(XmlTableImportTest, TheSystemColumnsAreNeverTakenAndValuesStayValues)
{
    // The key comes from the generator and the stamps from the database,
    // whatever the XML, a mapping or a fixed value says; an escaped end tag
    // is the value's text.
    const QString xml = exported(category(
        QStringLiteral("TRICK"),
        description(QStringLiteral("&lt;/x&gt; A &amp; B"))
            + QStringLiteral("    <sysuniqueid>5</sysuniqueid>\n    <sysusercreated>EVIL</sysusercreated>\n"
                             "    <recid>7</recid>\n    <other>EVIL</other>\n")));
    // The mapping and the fixed value name columns the table does have, so they are not refused
    // like an unknown column; the import goes through and their values are left out.
    EXPECT_EQ(import(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"), xml,
                     QStringLiteral("SYSUSERMODIFIED=other"), QStringLiteral("SYSUNIQUEID=5")),
              QStringLiteral("TRICK\n"));
    // Descending order puts TRICK ahead of FASTENERS, so the first line is the imported row. The
    // coalesce turns a null stamp into '', because null <> 'EVIL' would give null and not true.
    EXPECT_EQ(rows(QStringLiteral("CATEGORIES"),
                   QStringLiteral("CATEGORYDESCRIPTION, SYSUNIQUEID <> 5, coalesce(SYSUSERCREATED, '') <> 'EVIL', "
                                  "coalesce(SYSUSERMODIFIED, '') <> 'EVIL'"),
                   QStringLiteral("CATEGORY desc")).split(QLatin1Char('\n')).first(),
              QStringLiteral("</x> A & B|true|true|true"));

    // A document escaped as a whole is unescaped once: what it escaped
    // twice stays text.
    QString whole = exported(category(QStringLiteral("WHOLE"), description(QStringLiteral("A &amp;lt; B"))));
    // The ampersands must go first; done after the brackets, this would escape the & of each new
    // &lt; again. The description "A &amp;lt; B" becomes "A &amp;amp;lt; B" here, the import's
    // unescaping takes it back, and the XML reader then makes it "A &lt; B".
    whole.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    // After this the text holds no bracket at all and starts with "&lt;?xml", which is how it
    // differs from a document escaped in its values only.
    whole.replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    // The line break and blanks in front must not hide that the text is escaped, nor end up before
    // the XML declaration once it is unescaped.
    EXPECT_EQ(import(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"), QStringLiteral("\n  ") + whole),
              QStringLiteral("WHOLE\n"));
    // One unescaping too many would store "A < B", and one too few would leave no row element to
    // find.
    EXPECT_EQ(committed(QStringLiteral("select CATEGORYDESCRIPTION from CATEGORIES where CATEGORY = 'WHOLE'"))
                  .toString(),
              QStringLiteral("A &lt; B"));
}

TEST_F(XmlTableImportTest, ValuesTakeTheirColumnsKindsAndEveryKeyColumnCounts)
{
    // A number, a flag from an element and from fixed texts.
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE, TAXINACTIVE) values ('GST', 10, 0)"));
    // GST is there already and is updated, ZERO is new. The rate 0 is a value like any other and
    // must not be taken for a missing one.
    EXPECT_EQ(import(QStringLiteral("TAXCODES"), QStringLiteral("TAXCODE"),
                     QStringLiteral("<t><taxcodes><taxcode>GST</taxcode><taxrate>12.5</taxrate>"
                                    "<taxinactive>true</taxinactive></taxcodes>"
                                    "<taxcodes><taxcode>ZERO</taxcode><taxrate>0</taxrate></taxcodes></t>")),
              QStringLiteral("GST\nZERO\n"));
    // The rates come back with the column's four decimals, so 12.5 reads 12.5000. The word true is
    // stored as 1, and ZERO, which sent no flag, reads 0.
    EXPECT_EQ(rows(QStringLiteral("TAXCODES"), QStringLiteral("TAXCODE, TAXRATE, TAXINACTIVE"),
                   QStringLiteral("TAXCODE")),
              QStringLiteral("GST|12.5000|1\nZERO|0.0000|0"));
    // A fixed flag is read more loosely than one in an element: 1 or true in any letter case,
    // blanks around it allowed, gives 1, and "yes" gives 0 without a refusal, where the element
    // text "maybe" is refused in the test of refusals.
    struct Flag {
        const char *fixed;
        int expected;
    } flags[] = {{" 1 ", 1}, {"true", 1}, {"TRUE", 1}, {"yes", 0}, {"0", 0}};
    // Each round updates the same GST row and the flag carries over, so "yes" finds the 1 left by
    // "TRUE" and has to turn it off.
    for (const Flag &f : flags) {
        import(QStringLiteral("TAXCODES"), QStringLiteral("TAXCODE"),
               QStringLiteral("<t><taxcodes><taxcode>GST</taxcode></taxcodes></t>"), QString(),
               QStringLiteral("TAXINACTIVE=") + QLatin1String(f.fixed));
        EXPECT_EQ(committed(QStringLiteral("select TAXINACTIVE from TAXCODES where TAXCODE = 'GST'")).toInt(),
                  f.expected)
            << f.fixed;
    }

    // A table empty before the import: the second row of a date finds the
    // first one written.
    EXPECT_EQ(import(QStringLiteral("WORKHOLIDAYS"), QStringLiteral("HOLIDAYDATE"),
                     QStringLiteral("<h><workholidays><holidaydate>2026-12-25</holidaydate><holidaydescription>"
                                    "Christmas</holidaydescription></workholidays><workholidays><holidaydate>"
                                    "2026-12-25</holidaydate><holidaydescription>Christmas Day</holidaydescription>"
                                    "</workholidays><workholidays><holidaydate>2026-12-26</holidaydate>"
                                    "</workholidays></h>")),
              QStringLiteral("2026-12-25\n2026-12-25\n2026-12-26\n"));
    // Christmas Day has replaced Christmas in the one row for the 25th. The 26th came with its key
    // alone, which is enough to insert a row.
    EXPECT_EQ(rows(QStringLiteral("WORKHOLIDAYS"), QStringLiteral("HOLIDAYDATE, HOLIDAYDESCRIPTION"),
                   QStringLiteral("HOLIDAYDATE")),
              QStringLiteral("2026-12-25|Christmas Day\n2026-12-26|null"));

    // Dates as the program writes them, a two-digit year within fifty years
    // of today, and in ISO form whatever the format.
    core::run().RunFormatSettings.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    // The date is read by the program's format, but the key is reported in ISO form, whatever
    // format is set.
    EXPECT_EQ(import(QStringLiteral("WORKHOLIDAYS"), QStringLiteral("HOLIDAYDATE"),
                     QStringLiteral("<h><workholidays><holidaydate>01/01/2027</holidaydate></workholidays></h>")),
              QStringLiteral("2027-01-01\n"));
    // Day before month matters from here on: 2/1/27 is 2 January 2027, not 1 February.
    core::run().RunFormatSettings.shortDateFormat = QStringLiteral("d/M/yy");
    // The second date does not fit d/M/yy and is taken as ISO within the same import. The fixed
    // description goes with both rows.
    EXPECT_EQ(import(QStringLiteral("WORKHOLIDAYS"), QStringLiteral("HOLIDAYDATE"),
                     QStringLiteral("<h><workholidays><holidaydate>2/1/27</holidaydate></workholidays>"
                                    "<workholidays><holidaydate>2027-01-03</holidaydate></workholidays></h>"),
                     QString(), QStringLiteral("HOLIDAYDESCRIPTION=Fixed")),
              QStringLiteral("2027-01-02\n2027-01-03\n"));
    // The two imports together give 1, 2 and 3 January. Had 2/1/27 been read month first, it would
    // lie outside the range and the count would be 2.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from WORKHOLIDAYS where HOLIDAYDATE between '2027-01-01' "
                                       "and '2027-01-03'"))
                  .toInt(),
              3);

    // Two key columns: a rate of EUR from another date is a row of its own.
    exec(QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EFFECTIVEDATEFROM, EXCHANGERATE) "
                        "values ('EUR', '2026-01-01', 1.1)"));
    // The blank after the comma in the key list is not part of the column's name. In the report
    // the key values of a row are joined by a comma without a blank.
    EXPECT_EQ(import(QStringLiteral("CURRENCYRATES"), QStringLiteral("CURRENCYCODE, EFFECTIVEDATEFROM"),
                     QStringLiteral("<r><currencyrates><currencycode>EUR</currencycode>"
                                    "<effectivedatefrom>2026-01-01</effectivedatefrom><exchangerate>1.2</exchangerate>"
                                    "</currencyrates><currencyrates><currencycode>EUR</currencycode>"
                                    "<effectivedatefrom>2026-02-01</effectivedatefrom><exchangerate>1.3</exchangerate>"
                                    "</currencyrates></r>")),
              QStringLiteral("EUR,2026-01-01\nEUR,2026-02-01\n"));
    // The rate of January went from 1.1 to 1.2 in its own row and February was added. A lookup by
    // the currency alone would have found the January row for both.
    EXPECT_EQ(rows(QStringLiteral("CURRENCYRATES"), QStringLiteral("EFFECTIVEDATEFROM, EXCHANGERATE"),
                   QStringLiteral("EFFECTIVEDATEFROM")),
              QStringLiteral("2026-01-01|1.20000000\n2026-02-01|1.30000000"));
}

TEST_F(XmlTableImportTest, RefusalsComeBeforeAnyWriteAndLeaveTheTableAsItWas)
{
    // Sent properly, these rows would change FASTENERS and add NEW, so a write made before the
    // refusal would show in the table.
    const QString good = category(QStringLiteral("FASTENERS"), description(QStringLiteral("Changed")))
                         + category(QStringLiteral("NEW"));
    // The row refers to &lol9;, but the text expected below names the DOCTYPE: the document is
    // refused for the declaration itself, not for what the entity grows to.
    const QString laughs =
        testsupport::billionLaughs(QStringLiteral("<tarvaneexport><categories><category>&lol9;</category></categories></tarvaneexport>"));
    // The size follows the import's own limit, while the text expected below spells out 64 MB; a
    // change of the limit has to be checked against both.
    const QString huge = testsupport::oversizedXml(QStringLiteral("<tarvaneexport>"), reporting::kMaxImportXmlBytes);
    // The first row is good and the second has the bad rate. TAXCODES must still be empty at the
    // end, which shows that row A was not kept.
    const QString rates = QStringLiteral("<t><taxcodes><taxcode>A</taxcode><taxrate>1</taxrate></taxcodes>"
                                         "<taxcodes><taxcode>B</taxcode><taxrate>abc</taxrate></taxcodes></t>");
    struct Case {
        const char *what;
        // The five texts stand in the order in which refusal() takes them.
        QString table, key, xml, mapping, fixed;
        // Compared as a whole, so the wording, the quotes and the row number, counted from 1, are
        // all part of what is checked.
        QString expected;
    } cases[] = {
        {"no such table", QStringLiteral("NOSUCH"), QStringLiteral("CATEGORY"), exported(good), {}, {},
         QStringLiteral("Table \"NOSUCH\" does not exist")},
        {"no such key column", QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY,NOPE"), exported(good), {}, {},
         QStringLiteral("Key column \"NOPE\" does not exist in CATEGORIES")},
        {"no key column at all", QStringLiteral("CATEGORIES"), QStringLiteral(" , "), exported(good), {}, {},
         QStringLiteral("No key column was given for CATEGORIES")},
        {"a key column the rows do not carry", QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORYDESCRIPTION"),
         exported(category(QStringLiteral("X"))), {}, {},
         QStringLiteral("Row 1 of the XML: the key column CATEGORYDESCRIPTION has no value")},
        {"a mapping to a column the table lacks", QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"),
         exported(good), QStringLiteral("COLOUR=colour"), {},
         QStringLiteral("The mapping names the column \"COLOUR\", which CATEGORIES does not have")},
        {"a fixed value for a column the table lacks", QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"),
         exported(good), {}, QStringLiteral("COLOUR=red"),
         QStringLiteral("The mapping names the column \"COLOUR\", which CATEGORIES does not have")},
        {"a blank text", QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"), QStringLiteral(" \r\n\t"), {}, {},
         QStringLiteral("XML is empty")},
        {"no row element", QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"),
         QStringLiteral("<tarvaneexport><categories2/></tarvaneexport>"), {}, {},
         QStringLiteral("XML order header node was not found")},
        {"the root alone is no row", QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"),
         QStringLiteral("<categories><category>X</category></categories>"), {}, {},
         QStringLiteral("XML order header node was not found")},
        {"a billion laughs", QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"), laughs, {}, {},
         QStringLiteral("The XML may not hold a DOCTYPE declaration")},
        {"more than 64 MB", QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"), huge, {}, {},
         QStringLiteral("The XML is too large to import (more than 64 MB)")},
        {"a rate that is no number", QStringLiteral("TAXCODES"), QStringLiteral("TAXCODE"), rates, {}, {},
         QStringLiteral("Row 2 of the XML: TAXRATE \"abc\" is not a number")},
        {"a flag that is neither true nor false", QStringLiteral("TAXCODES"), QStringLiteral("TAXCODE"),
         QStringLiteral("<t><taxcodes><taxcode>A</taxcode><taxinactive>maybe</taxinactive></taxcodes></t>"), {}, {},
         QStringLiteral("Row 1 of the XML: TAXINACTIVE \"maybe\" is not true or false")},
        {"a day the month lacks", QStringLiteral("WORKHOLIDAYS"), QStringLiteral("HOLIDAYDATE"),
         QStringLiteral("<h><workholidays><holidaydate>2026-02-30</holidaydate></workholidays></h>"), {}, {},
         QStringLiteral("Row 1 of the XML: HOLIDAYDATE \"2026-02-30\" is not a date")},
    };
    // Taken once for the whole loop: as no case may change the table, the same text has to hold
    // after each of them.
    const QString before = categories();
    for (const Case &c : cases) {
        EXPECT_EQ(refusal(c.table, c.key, c.xml, c.mapping, c.fixed), c.expected) << c.what;
        EXPECT_EQ(categories(), before) << c.what;
    }
    // This test puts no tax code in itself, so a single row here would come from one of the
    // refused imports, such as row A ahead of the rate "abc".
    EXPECT_EQ(committed(QStringLiteral("select count(*) from TAXCODES")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from WORKHOLIDAYS")).toInt(), 0);

    // Cut off part way: the reader's text with where it stopped.
    const QString whole = exported(good);
    // The middle part is the XML reader's own wording and the place depends on where half the text
    // ends, so a pattern is matched. The anchors at both ends keep anything else out of the
    // message.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^The XML is not well formed: .+ \\(line \\d+, column \\d+\\)$"))
                    .match(refusal(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"),
                                   whole.left(whole.size() / 2)))
                    .hasMatch());
    EXPECT_EQ(categories(), before);
}

TEST_F(XmlTableImportTest, ARowTheDatabaseRefusesTakesTheWholeImportWithIt)
{
    // The third row differs from FASTENERS only in letter case, which the
    // table's own index refuses: the update of the first row and the insert
    // of the second go with it.
    const QString xml = exported(category(QStringLiteral("FASTENERS"), description(QStringLiteral("Changed")))
                                 + category(QStringLiteral("NEW"), description(QStringLiteral("New")))
                                 + category(QStringLiteral("fasteners"), description(QStringLiteral("Again"))));
    const QString before = categories();
    // A marker the import cannot return. It stays only if the call throws before the assignment,
    // so no list of keys reaches the caller for rows that were taken back.
    QString result = QStringLiteral("untouched");
    QString message;
    try {
        // The key lookup tells letter case apart: "fasteners" does not find FASTENERS and is sent
        // as an insert, so the trouble shows up when the row is written and not in the checks
        // before.
        result = import(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"), xml);
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    EXPECT_EQ(result, QStringLiteral("untouched"));
    // The database's error is passed on with the XML row put in front, counted from 1, so the user
    // can find the row.
    EXPECT_TRUE(message.startsWith(QStringLiteral("Row 3 of the XML: "))) << message.toStdString();
    // The name of the index proves that the third row failed for its letter case and not for some
    // other reason.
    EXPECT_TRUE(message.contains(QStringLiteral("CATEGORIES_KEY_CI"))) << message.toStdString();
    // FASTENERS has its old description and NEW is absent, although both had been written inside
    // the transaction by then.
    EXPECT_EQ(categories(), before);

    // The same import less the third row goes through afterwards.
    EXPECT_EQ(import(QStringLiteral("CATEGORIES"), QStringLiteral("CATEGORY"),
                     exported(category(QStringLiteral("NEW"), description(QStringLiteral("New"))))),
              QStringLiteral("NEW\n"));
}

} // namespace
