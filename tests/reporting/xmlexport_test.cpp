// Tables, queries and orders written as XML documents: whole texts written
// out by hand, the order numbers a multiple export finds, the names it
// refuses before anything runs, and the file it leaves behind.
#include "reportingtest.h"

#include "core/fieldlookups.h"
#include "core/runstate.h"
#include "platform/db/dataset.h"
#include "reporting/xmlexport.h"
#include "reporting/xmlimport.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

using namespace reporting;

namespace {

// Ends with its own line feed, so the root element of an expected text starts on the second line.
const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n");

// Builds a whole expected text: the declaration, the lines joined by single line feeds, and one
// more line feed at the end. document({"<salesorder/>"}) is therefore two lines, and comparing
// against it also pins the line endings and the final break. Tabs have to be part of the lines
// passed in.
QString document(const QStringList &Lines)
{
    return kDeclaration + Lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The texts of every element of that name, in document order.
QStringList elementTexts(const QString &Xml, const QString &Name)
{
    QStringList texts;
    QXmlStreamReader reader(Xml);
    while (!reader.atEnd()) {
        // Reading the text moves the reader past the matching end tag, so an element of the same
        // name nested inside a match adds to the outer text and gets no entry of its own. Names
        // are compared with their letter case, so callers pass them in lower case as the export
        // writes them.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == Name)
            texts << reader.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // The reader also counts as at its end after a parse error. Without this check a malformed
    // document would just look like one with fewer elements.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return texts;
}

// The element names directly inside the first element of that name.
QStringList childNames(const QString &Xml, const QString &Name)
{
    QStringList names;
    QXmlStreamReader reader(Xml);
    // -1 means the element has not been reached, 0 means directly inside it, 1 inside one of its
    // children. For orderheader holding orderline holding linenumber, orderline raises the depth
    // to 1 and is listed, while linenumber raises it to 2 and is passed over.
    int depth = -1;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (depth >= 0) {
                if (++depth == 1)
                    names << reader.name().toString();
            } else if (reader.name() == Name) {
                depth = 0;
            }
        } else if (token == QXmlStreamReader::EndElement && depth >= 0) {
            // The value before the decrement is tested: a child's end tag takes 1 back to 0 and
            // reading goes on, while an end tag met at 0 closes the element itself. Stopping there
            // keeps a second orderheader from adding its children. A name that never occurs gives
            // an empty list.
            if (depth-- == 0)
                break;
        }
    }
    return names;
}

// Turns an expected exception into its message so that tests can compare the text. An empty result
// means the call returned normally; anything thrown that is not a std::exception passes through to
// the test framework.
QString failure(const std::function<void()> &Call)
{
    try {
        Call();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

// Every test starts from the same two orders: SD3 with a customer and two lines, SD4 with no
// customer and one line. Tests add rows of their own on top, and the expected documents depend on
// these exact values.
class XmlExportTest : public reportingtest::ReportingTest {
protected:
    void SetUp() override
    {
        ReportingTest::SetUp();
        // A fatal assertion in the base class only returns from the base SetUp, so it has to be
        // looked for here before any statement is run.
        if (HasFatalFailure())
            return;
        // This is the text expected in each companyname element, unless the exported query brings
        // a COMPANYNAME column of its own.
        core::run().CompanyName = QStringLiteral("Demo Trading Ltd");
        core::FormatSettings &formats = core::run().RunFormatSettings;
        // Day before month, so 31 January 2026 is expected as 31/01/2026 whatever the machine's
        // locale.
        formats.shortDateFormat = QStringLiteral("dd/MM/yyyy");
        // As the locales give it, with the zone's name, which is left out.
        formats.longTimeFormat = QStringLiteral("HH:mm:ss t");
        exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER) values ('Harbour Marine')"));
        // The description holds an ampersand and a less-than sign, which must be written as
        // references for the document to parse at all.
        exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERDESCRIPTION, CUSTOMER) "
                            "values ('SD3', 'A & B < C', 'Harbour Marine')"));
        exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERDESCRIPTION) values ('SD4', 'Fourth')"));
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINEDESCRIPTION) "
                            "values ('SD3', 10, 'Bolt \"M8\"')"));
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINEDESCRIPTION) "
                            "values ('SD3', 20, 'Nut')"));
        // Line number 10 is used in both orders, so a line can only be given to the right header
        // by its order number.
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, LINEDESCRIPTION) "
                            "values ('SD4', 10, 'Washer')"));
    }

    // Exports one header field and one line field, so an ordernumber element appears once per
    // order found and counting them counts the orders. The empty third argument is the file path:
    // the document is only returned. The next four are the header's included and excluded fields,
    // then the same pair for the lines.
    QString sales(const QString &Numbers, bool Multiple, const QString &Delimiter = QStringLiteral(","))
    {
        return ExportOrdersToXML(QStringLiteral("Sales Order"), Numbers, QString(), QStringLiteral("ORDERNUMBER"),
                                 QString(), QStringLiteral("LINEDESCRIPTION"), QString(), false, Multiple, Delimiter);
    }
};

// The order type and the field names are accepted in any letter case and blanks after a comma are
// dropped, while element names come out in lower case. Lines are nested inside their header, after
// its fields.
TEST_F(XmlExportTest, AnOrderIsWrittenAsItsHeaderWithItsLines)
{
    // Tabs by level, the company first, the listed fields in their order,
    // the five characters as their references.
    const QString xml = ExportOrdersToXML(QStringLiteral("sales order"), QStringLiteral("SD3"), QString(),
                                          QStringLiteral("ORDERNUMBER, orderdescription,Customer"), QString(),
                                          QStringLiteral("LINENUMBER,LINEDESCRIPTION"), QString(), false, false,
                                          QStringLiteral(","));
    EXPECT_EQ(xml, document({"<salesorder>",
                             "\t<orderheader>",
                             "\t\t<companyname>Demo Trading Ltd</companyname>",
                             "\t\t<ordernumber>SD3</ordernumber>",
                             "\t\t<orderdescription>A &amp; B &lt; C</orderdescription>",
                             "\t\t<customer>Harbour Marine</customer>",
                             "\t\t<orderline>",
                             "\t\t\t<linenumber>10</linenumber>",
                             "\t\t\t<linedescription>Bolt &quot;M8&quot;</linedescription>",
                             "\t\t</orderline>",
                             "\t\t<orderline>",
                             "\t\t\t<linenumber>20</linenumber>",
                             "\t\t\t<linedescription>Nut</linedescription>",
                             "\t\t</orderline>",
                             "\t</orderheader>",
                             "</salesorder>"}));
    // The import reads back what was written.
    ParsedOrder order;
    // Fatal, as the checks below read what the parser filled in.
    ASSERT_TRUE(ParseOrderXML(QStringLiteral("Sales Order"), xml, order, {}));
    EXPECT_EQ(order.Header.value(QStringLiteral("ORDERDESCRIPTION")).toString(), QStringLiteral("A & B < C"));
    // Fatal as well, because the next check indexes the first line.
    ASSERT_EQ(order.Lines.size(), 2);
    EXPECT_EQ(order.Lines[0].value(QStringLiteral("LINEDESCRIPTION")).toString(), QStringLiteral("Bolt \"M8\""));
}

// An empty list of included fields means all columns, for the header and the lines alike, less the
// system columns and whatever the excluded lists name.
TEST_F(XmlExportTest, AllColumnsLeaveTheSystemColumnsOut)
{
    const QString xml = ExportOrdersToXML(QStringLiteral("Sales Order"), QStringLiteral("SD3"), QString(), QString(),
                                          QString(), QString(), QString(), false, false, QStringLiteral(","));
    const QStringList header = childNames(xml, QStringLiteral("orderheader"));
    // Guards the fixed positions read below; a shorter list would be indexed past its end.
    ASSERT_GE(header.size(), 3);
    EXPECT_EQ(header[0], QStringLiteral("companyname"));
    EXPECT_EQ(header[1], QStringLiteral("ordernumber"));
    EXPECT_EQ(header.count(QStringLiteral("orderline")), 2);
    EXPECT_EQ(elementTexts(xml, QStringLiteral("ordernumber")),
              QStringList({"SD3", "SD3", "SD3"})); // the header's and its two lines'
    // The whole text is searched, so a system column is noticed in the header as well as in a
    // line. The angle brackets keep a name from matching inside a longer one.
    for (const char *system :
         {"sysuniqueid", "recid", "sysdatecreated", "sysdatemodified", "sysusercreated", "sysusermodified"})
        EXPECT_FALSE(xml.contains(QLatin1Char('<') + QLatin1String(system) + QLatin1Char('>'))) << system;

    // Excluded names in any letter case; blobs stay among the others.
    const QString less = ExportOrdersToXML(QStringLiteral("Sales Order"), QStringLiteral("SD3"), QString(), QString(),
                                           QStringLiteral("orderdescription,Customer"), QString(),
                                           QStringLiteral("LINEDESCRIPTION"), false, false, QStringLiteral(","));
    const QStringList fewer = childNames(less, QStringLiteral("orderheader"));
    EXPECT_FALSE(fewer.contains(QStringLiteral("orderdescription")));
    EXPECT_FALSE(elementTexts(less, QStringLiteral("linedescription")).contains(QStringLiteral("Nut")));
    EXPECT_EQ(elementTexts(less, QStringLiteral("customer")), QStringList());
    // Leaving LINEDESCRIPTION out removes that field only: both lines are still written, with
    // their numbers.
    EXPECT_EQ(elementTexts(less, QStringLiteral("linenumber")), QStringList({"10", "20"}));
}

TEST_F(XmlExportTest, NothingFoundIsTheDeclarationAndAnEmptyRoot)
{
    // The root is the order type in lower case without its blank, and it closes itself when it
    // holds nothing. Finding no order is not an error.
    EXPECT_EQ(sales(QStringLiteral("NOSUCH"), false), document({"<salesorder/>"}));
    EXPECT_EQ(sales(QStringLiteral("NOSUCH,NOTHER"), true), document({"<salesorder/>"}));
    EXPECT_EQ(ExportOrdersToXML(QStringLiteral("Sales Invoice"), QStringLiteral("1"), QString(), QString(), QString(),
                                QString(), QString(), false, false, QStringLiteral(",")),
              document({"<salesinvoice/>"}));
    // The condition 1=0 gives no rows whatever the table holds. A table export has the same root
    // whichever table is named.
    EXPECT_EQ(ExportTableToXML(QStringLiteral("CATEGORIES"), QStringLiteral("select * from CATEGORIES where 1=0"),
                               QString(), false),
              document({"<tarvaneexport/>"}));
}

TEST_F(XmlExportTest, ValuesInTheProgramsTextForm)
{
    // A blank field is left out, zero is written; the query's own
    // COMPANYNAME takes the company's place; no table name: "orderheader".
    const QString sql = QStringLiteral(
        "select cast('   ' as varchar(5)) as BLANKS, 0 as ZERO, cast(0 as numeric(18,4)) as NOUGHT, "
        "cast(1234.50 as numeric(18,4)) as PRICE, cast(2.5 as double precision) as RATE, "
        "cast('2026-01-31' as date) as ONDAY, cast('2026-01-31 13:45:10' as timestamp) as STAMP, "
        "cast('07:05:00' as time) as CLOCK, true as FLAG, 'it''s' || ascii_char(13) || ascii_char(10) || 'x>y' as NOTE, "
        "cast(null as varchar(5)) as NOTHING, 9 as SYSUNIQUEID, 3 as RECID, 'Elsewhere Ltd' as COMPANYNAME "
        "from RDB$DATABASE");
    // COMPANYNAME is the last column of the query and still comes first here. SYSUNIQUEID and
    // RECID are dropped from a free query too, and trailing zeros go: 1234.5000 becomes 1234.5.
    // The carriage return is written as a reference because an XML parser turns a bare CR LF into
    // a single LF.
    EXPECT_EQ(ExportTableToXML(QString(), sql, QString(), false),
              document({"<tarvaneexport>",
                        "\t<orderheader>",
                        "\t\t<companyname>Elsewhere Ltd</companyname>",
                        "\t\t<zero>0</zero>",
                        "\t\t<nought>0</nought>",
                        "\t\t<price>1234.5</price>",
                        "\t\t<rate>2.5</rate>",
                        "\t\t<onday>31/01/2026</onday>",
                        "\t\t<stamp>31/01/2026 13:45:10</stamp>",
                        "\t\t<clock>07:05:00</clock>",
                        "\t\t<flag>True</flag>",
                        "\t\t<note>it&apos;s&#13;\nx&gt;y</note>",
                        "\t</orderheader>",
                        "</tarvaneexport>"}));
    // With empty values exported the blanks are written as they are and
    // the null as an empty element.
    const QString all = ExportTableToXML(QStringLiteral("Taxes"), sql, QString(), true);
    EXPECT_TRUE(all.contains(QStringLiteral("\t\t<blanks>   </blanks>\n\t\t<zero>0</zero>"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("\t\t<nothing/>\n")));
    // The rows come from the query; the table name passed beside it only names their elements, in
    // lower case.
    EXPECT_TRUE(all.contains(QStringLiteral("\t<taxes>\n")));
    // A carriage return comes back as it was.
    EXPECT_EQ(elementTexts(all, QStringLiteral("note")), QStringList({"it's\r\nx>y"}));
}

TEST_F(XmlExportTest, ATableExportNamesItsRowsAfterTheTable)
{
    exec(QStringLiteral("insert into CATEGORIES (CATEGORY, CATEGORYDESCRIPTION) values ('B', 'Bolts')"));
    // No description is given, so the second row shows a null column left out while the company
    // name is still repeated.
    exec(QStringLiteral("insert into CATEGORIES (CATEGORY) values ('N')"));
    // With an empty query the table itself is read. Its name is accepted in lower case.
    EXPECT_EQ(ExportTableToXML(QStringLiteral("categories"), QString(), QString(), false),
              document({"<tarvaneexport>", "\t<categories>", "\t\t<companyname>Demo Trading Ltd</companyname>",
                        "\t\t<category>B</category>", "\t\t<categorydescription>Bolts</categorydescription>",
                        "\t</categories>", "\t<categories>", "\t\t<companyname>Demo Trading Ltd</companyname>",
                        "\t\t<category>N</category>", "\t</categories>", "</tarvaneexport>"}));
}

TEST_F(XmlExportTest, MultipleOrdersAreThePiecesAsTheyAre)
{
    // Each case gives the text of numbers, the delimiter and the orders expected. In the first,
    // "SD3, SD4" is cut into "SD3" and " SD4"; pieces are not trimmed, unlike names in a field
    // list, so only SD3 is found.
    const struct {
        const char *numbers;
        const char *delimiter;
        QStringList found;
    } cases[] = {
        {"SD3, SD4", ",", {"SD3"}},          // " SD4" with its blank matches nothing
        {"SD3;sd4", ";", {"SD3"}},           // values compared exactly
        {"SD3xSD4", "X", {"SD3", "SD4"}},    // the delimiter in any letter case
        {"SD3\r\nSD4", ",", {"SD3", "SD4"}}, // and at line breaks
        {"SD4\nSD3", "", {"SD3", "SD4"}},    // no delimiter: line breaks only; key order
        {"SD4,SD3,SD4", ",", {"SD3", "SD4"}}, // each order once
        {"SD3,SD4", ";", {}},                // one piece "SD3,SD4"
    };
    for (const auto &c : cases) {
        const QString xml = sales(QString::fromUtf8(c.numbers), true, QString::fromUtf8(c.delimiter));
        EXPECT_EQ(elementTexts(xml, QStringLiteral("ordernumber")), c.found) << c.numbers;
    }
    // Without MultipleOrders the text is one number.
    EXPECT_EQ(elementTexts(sales(QStringLiteral("SD3,SD4"), false), QStringLiteral("ordernumber")), QStringList());

    // Each header holds its own lines only.
    const QString both = sales(QStringLiteral("SD3,SD4"), true);
    // SD4 also has a line number 10, so its Washer would turn up under SD3 if lines were matched
    // by anything less than the order number.
    EXPECT_EQ(both, document({"<salesorder>", "\t<orderheader>", "\t\t<companyname>Demo Trading Ltd</companyname>",
                              "\t\t<ordernumber>SD3</ordernumber>", "\t\t<orderline>",
                              "\t\t\t<linedescription>Bolt &quot;M8&quot;</linedescription>", "\t\t</orderline>",
                              "\t\t<orderline>", "\t\t\t<linedescription>Nut</linedescription>", "\t\t</orderline>",
                              "\t</orderheader>", "\t<orderheader>",
                              "\t\t<companyname>Demo Trading Ltd</companyname>", "\t\t<ordernumber>SD4</ordernumber>",
                              "\t\t<orderline>", "\t\t\t<linedescription>Washer</linedescription>",
                              "\t\t</orderline>", "\t</orderheader>", "</salesorder>"}));
}

TEST_F(XmlExportTest, MoreNumbersThanOneStatementTakes)
{
    // 1,001 pieces: SD4 first, SD3 last, so they fall into two groups of
    // lookups, each in key order.
    QStringList numbers{QStringLiteral("SD4")};
    // X0 to X998 match no order. With SD4 and SD3 around them the list has 1,001 pieces, one more
    // than 1,000.
    for (int i = 0; i < 999; ++i)
        numbers << QStringLiteral("X%1").arg(i);
    numbers << QStringLiteral("SD3");
    const QString xml = sales(numbers.join(QLatin1Char(',')), true);
    // A single sorted lookup would give SD3 before SD4. The reverse shows that the groups are
    // written one after the other, in the order of the list.
    EXPECT_EQ(elementTexts(xml, QStringLiteral("ordernumber")), QStringList({"SD4", "SD3"}));
    // The lines follow their headers across the groups: SD4's one line, then SD3's two by line
    // number.
    EXPECT_EQ(elementTexts(xml, QStringLiteral("linedescription")),
              QStringList({"Washer", "Bolt \"M8\"", "Nut"}));
}

TEST_F(XmlExportTest, NamesAreCheckedBeforeAnythingRuns)
{
    // Each case is a call that must throw and the full message expected from it. The name in the
    // message is the piece as given, so a fragment of SQL is treated as one unknown name and never
    // as part of a statement.
    const struct {
        const char *what;
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {"table", [] { ExportTableToXML(QStringLiteral("NOSUCH"), QString(), QString(), false); },
         "Table \"NOSUCH\" does not exist"},
        {"spliced table", [] { ExportTableToXML(QStringLiteral("TAXCODES; drop"), QString(), QString(), false); },
         "Table \"TAXCODES; drop\" does not exist"},
        {"excluded",
         [] {
             // ORDERDESCRIPTION exists, so the message must pick out the second name. Excluded
             // names are checked even though they would only take columns away.
             ExportOrdersToXML(QStringLiteral("Sales Order"), QStringLiteral("SD3"), QString(), QString(),
                               QStringLiteral("ORDERDESCRIPTION,NOPE"), QString(), QString(), false, false,
                               QStringLiteral(","));
         },
         "Column \"NOPE\" does not exist in SALESHEADER"},
        {"included line",
         [] {
             // The list is cut at the comma and the second piece trimmed, which leaves "1 from
             // RDB$DATABASE --" to be looked up as a column of SALESLINES.
             ExportOrdersToXML(QStringLiteral("Sales Order"), QStringLiteral("SD3"), QString(), QString(), QString(),
                               QStringLiteral("LINENUMBER, 1 from RDB$DATABASE --"), QString(), false, false,
                               QStringLiteral(","));
         },
         "Column \"1 from RDB$DATABASE --\" does not exist in SALESLINES"},
        {"order type",
         [] {
             ExportOrdersToXML(QStringLiteral("Quote"), QStringLiteral("SD3"), QString(), QString(), QString(),
                               QString(), QString(), false, false, QStringLiteral(","));
         },
         "\"Quote\" is not an order type: Sales Order, Job Order, Purchase Order, Assembly Order or Sales Invoice"},
        {"not a select",
         [] {
             ExportTableToXML(QStringLiteral("SALESLINES"), QStringLiteral("delete from SALESLINES"), QString(), false);
         },
         "Only a select statement can be exported as XML"},
    };
    // A call that throws nothing gives an empty text here and so fails its case as well.
    for (const auto &c : cases)
        EXPECT_EQ(failure(c.call), QString::fromUtf8(c.message)) << c.what;
    // A statement that writes from inside a select cannot write here.
    EXPECT_FALSE(failure([] {
                     // This text does begin with select, so the check on the statement's first
                     // word does not cover it. Some error is required, but its wording is left
                     // open.
                     ExportTableToXML(QString(),
                                      QStringLiteral("select ORDERNUMBER from SALESLINES for update with lock"),
                                      QString(), false);
                 }).isEmpty());
    // The three lines from SetUp are all still there, so neither the delete nor the other refused
    // calls changed the table.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from SALESLINES")).toInt(), 3);
}

TEST_F(XmlExportTest, TheFileIsWrittenWholeInUtf8)
{
    // The letter outside ASCII takes two bytes in UTF-8, which tells that encoding from a
    // single-byte one.
    exec(QStringLiteral("update SALESHEADER set ORDERDESCRIPTION = 'Zoë' where ORDERNUMBER = 'SD4'"));
    QDir folder(testsupport::scratchDir());
    const QString path = folder.filePath(QStringLiteral("SD4.xml"));
    {
        // An older file of 10,000 bytes, far longer than the new document. If the export overwrote
        // it in place without cutting it, the rest of the x characters would follow the new text.
        // The inner block closes the file before the export needs it.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(10000, 'x'));
    }
    const QString xml = ExportOrdersToXML(QStringLiteral("Sales Order"), QStringLiteral("SD4"), path,
                                          QStringLiteral("ORDERDESCRIPTION"), QString(), QStringLiteral("LINENUMBER"),
                                          QString(), false, false, QStringLiteral(","));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The returned text and the file must be the same document, byte for byte.
    EXPECT_EQ(bytes, xml.toUtf8());
    // The comparison above would also hold if both texts had lost the letter, so its two bytes, C3
    // AB, are checked on their own.
    EXPECT_TRUE(bytes.contains("<orderdescription>Zo\xc3\xab</orderdescription>"));
    // Only the file itself is left in the folder.
    EXPECT_EQ(folder.entryList({QStringLiteral("SD4.xml*")}, QDir::Files), QStringList({"SD4.xml"}));

    // A folder that is not there: the error, and no file.
    const QString missing = folder.filePath(QStringLiteral("nowhere/SD4.xml"));
    // Only the start of the message is compared. The folder "nowhere" is never created, so the
    // export has to fail and not make the folder itself.
    EXPECT_TRUE(failure([&] {
                    ExportTableToXML(QStringLiteral("TAXCODES"), QString(), missing, false);
                }).startsWith(QStringLiteral("Cannot create file")));
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(XmlExportTest, DatasetsGiveTheSameDocument)
{
    db::SqlDataSet rows(&core::companyDatabase());
    rows.setTransaction(core::companyReadTransaction());
    // SYSUNIQUEID is selected here but is absent from the document that sales() gives, so the two
    // can only match if system columns are dropped from datasets too.
    rows.setSelectSql(QStringLiteral("select ORDERNUMBER, SYSUNIQUEID from SALESHEADER order by ORDERNUMBER"));
    db::SqlDataSet lines(&core::companyDatabase());
    lines.setTransaction(core::companyReadTransaction());
    lines.setSelectSql(
        QStringLiteral("select LINEDESCRIPTION from SALESLINES where ORDERNUMBER = :ORDERNUMBER order by LINENUMBER"));
    // The parameter :ORDERNUMBER takes its value from the current row of rows, so the lines follow
    // as the headers are walked. The link is set and the master opened before lines is opened, so
    // the parameter has a row to read from.
    lines.setMasterSource(&rows);
    rows.open();
    lines.open();
    EXPECT_EQ(DataSetsToXML(QStringLiteral("salesorder"), rows, &lines, QString(), false),
              sales(QStringLiteral("SD3,SD4"), true));
    // A table name: its rows, no lines.
    const QString table = DataSetsToXML(QStringLiteral("tarvaneexport"), rows, &lines, QStringLiteral("X"), false);
    // The same datasets have already been walked once by the call before, so both orders appear
    // only if the export starts again from the first row.
    EXPECT_EQ(elementTexts(table, QStringLiteral("ordernumber")), QStringList({"SD3", "SD4"}));
    // No orderline among the children: with a table name given, the lines dataset passed in is
    // left unused. The name "X" becomes the element x.
    EXPECT_EQ(childNames(table, QStringLiteral("x")), QStringList({"companyname", "ordernumber"}));
}

TEST_F(XmlExportTest, TheTableImportReadsBackWhatTheExportWrote)
{
    // Every kind of value in the run's own formats, a clock whose format
    // names the zone, and the characters written as references.
    exec(QStringLiteral("create table XMLTRIP (CODE varchar(10) not null, ONDAY date, STAMP timestamp, CLOCK time, "
                        "AMOUNT numeric(18,4), RATE double precision, FLAG boolean, NOTE varchar(50), SYSUNIQUEID bigint)"));
    exec(QStringLiteral("insert into XMLTRIP values ('T1', '2026-01-31', '2026-01-31 13:45:10', '07:05:09', 1234.5, "
                        "2.25, true, 'A & B < C' || ascii_char(13) || ascii_char(10) || '\"x\" ''y''', 1)"));
    // Joins the columns into one text so that a single comparison covers them all. In SQL a null
    // in any part makes the whole result null, so a value lost on the way cannot go unnoticed.
    const QString stored = QStringLiteral("select ONDAY || '|' || STAMP || '|' || CLOCK || '|' || AMOUNT || '|' || "
                                          "RATE || '|' || iif(FLAG, 'T', 'F') || '|' || NOTE from XMLTRIP");
    const QString before = committed(stored).toString();
    // If the text were empty before the export, an equally empty one afterwards would pass for a
    // successful round trip.
    ASSERT_FALSE(before.isEmpty());
    const QString xml = ExportTableToXML(QStringLiteral("XMLTRIP"), QString(), QString(), false);
    ASSERT_TRUE(xml.contains(QStringLiteral("<code>T1</code>"))) << xml.toStdString();
    // Changes every compared column but leaves CODE alone, since the import finds the row by it.
    // Without this step an import that did nothing would pass.
    exec(QStringLiteral("update XMLTRIP set ONDAY = '2000-01-01', STAMP = '2000-01-01 00:00:00', CLOCK = '00:00:00', "
                        "AMOUNT = 1, RATE = 1, FLAG = false, NOTE = 'changed'"));
    // The result lists the key of the imported row, followed by a line feed. The collected
    // messages are printed if it differs.
    EXPECT_EQ(ImportXMLToTable(QStringLiteral("XMLTRIP"), QStringLiteral("CODE"), xml), QStringLiteral("T1\n"))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString after = committed(stored).toString();
    EXPECT_EQ(after, before);
}
