// Statements written as XML data packets and packets read into tables of
// the run, through real scripts on fresh company copies.
#include "scriptreachtest.h"

#include "platform/ui/messagebox.h"

namespace {

// Turns query results into packet text and back within real scripts, over three tax codes chosen
// for their descriptions: one with quotes, markup and a non-ASCII letter, one null and one empty.
// select() supplies the same ordered statement to each test, so packets and tables can be compared
// row by row.
class XmlPacketFunctionsTest : public scripttest::ScriptRunTest {
protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        // The table is emptied first because the tests count its rows and expect exactly three.
        execOn(company, {QStringLiteral("delete from TAXCODES"),
                         QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE) values "
                                        "('T1', 'Zoë & \"Co\" <b>', 15)"),
                         QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE) values "
                                        "('T2', null, 12.5)"),
                         QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE) values "
                                        "('T3', '', 0)")});
    }
    static QString select(const QString &Where = QString())
    {
        // quoted() makes the statement a string literal of the script, so a condition with quotes
        // of its own, such as TAXCODE = 'NONE', can be passed.
        return quoted(QStringLiteral("select TAXCODE, CODEDESCRIPTION, TAXRATE from TAXCODES ") + Where
                      + QStringLiteral(" order by TAXCODE"));
    }
};

TEST_F(XmlPacketFunctionsTest, SQLToXMLGivesEveryRowOrNothing)
{
    const QString packet = textOf(QStringLiteral("SQLToXML(%1)").arg(select()));
    // The comparison stops at the opening quote of day, leaving its value open.
    EXPECT_TRUE(packet.startsWith(QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>\r\n<datapacket "
                                                 "version=\"2.000\" destination=\"\" day=\"")))
        << packet.left(200).toStdString();
    EXPECT_TRUE(packet.contains(QStringLiteral("<fielddefs count=\"3\">")));
    EXPECT_TRUE(packet.contains(QStringLiteral("<fielddef name=\"TAXCODE\" fieldkind=\"data\" datatype=\"string\" "
                                               "fieldsize=\"10\"")));
    EXPECT_TRUE(packet.contains(QStringLiteral("<recorddata count=\"3\">")));
    // T1's code "T1" is VDE; T2 has no description.
    EXPECT_TRUE(packet.contains(QStringLiteral("<field name=\"TAXCODE\" size=\"2\">\r\n<![CDATA[\r\nVDE=\r\n]]>")));
    // The size tells the cases apart: 2 for the two characters of "T1" before encoding, -1 with no
    // content for T2's null, and 0 with an empty element for T3's empty text.
    EXPECT_TRUE(packet.contains(QStringLiteral("<field name=\"CODEDESCRIPTION\" size=\"-1\"/>")));
    EXPECT_TRUE(packet.contains(QStringLiteral("<field name=\"CODEDESCRIPTION\" size=\"0\">\r\n</field>")));
    EXPECT_TRUE(packet.endsWith(QStringLiteral("</recorddata>\r\n</datapacket>\r\n")));

    // No rows means no packet at all, not one with a record count of 0.
    EXPECT_EQ(textOf(QStringLiteral("SQLToXML(%1)").arg(select(QStringLiteral("where TAXCODE = 'NONE'")))),
              QString());

    // Only a select runs, and it changes nothing.
    EXPECT_FALSE(run(QStringLiteral("begin\n  SQLToXML('delete from TAXCODES');\nend.")));
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QLatin1String("Only a select statement can be run here")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The count is what proves the delete did not run; the message alone would not.
    EXPECT_EQ(count(QStringLiteral("select count(*) from TAXCODES")), 3);
}

TEST_F(XmlPacketFunctionsTest, XMLToTDataSetMakesATableOfTheRun)
{
    // Both tables are open at once, so making E must not disturb D. D is read from its first row
    // without being moved there. The call with 2 as second argument answers nil instead of
    // stopping the script, though 'x' is no packet.
    const QString script = QStringLiteral(
        "var D, E: TDataSet; S: String;\n"
        "begin\n"
        "  D := XMLToTDataSet(SQLToXML(%1));\n"
        "  E := XMLToTDataSet(SQLToXML(%2));\n"
        "  S := IntToStr(D.RecordCount) + '|' + IntToStr(E.RecordCount);\n"
        "  while not D.Eof do begin\n"
        "    S := S + '|' + D.FieldByName('TAXCODE').AsString + '=' + D.FieldByName('CODEDESCRIPTION').AsString\n"
        "      + '=' + FloatToStr(D.FieldByName('TAXRATE').AsFloat);\n"
        "    D.Next;\n"
        "  end;\n"
        "  if XMLToTDataSet('x', 2) = nil then S := S + '|none';\n"
        "  API_STRING_OUT := S;\n"
        "end.")
                               .arg(select(), select(QStringLiteral("where TAXCODE = 'T2'")));
    ASSERT_TRUE(run(script)) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Null and empty descriptions both read as "" through AsString, hence "T2==12.5" and "T3==0".
    EXPECT_EQ(scripting::scripter().ApiStringOut.toStdString(),
              QStringLiteral("3|1|T1=Zoë & \"Co\" <b>=15|T2==12.5|T3==0|none").toStdString());
}

TEST_F(XmlPacketFunctionsTest, ADamagedPacketStopsTheScript)
{
    // The packet cut before its end: the script is told, and goes no further.
    const QString script = QStringLiteral(
        "var P: String; D: TDataSet;\n"
        "begin\n"
        "  P := SQLToXML(%1);\n"
        "  D := XMLToTDataSet(Copy(P, 1, Length(P) - 40));\n"
        "  API_STRING_OUT := 'read';\n"
        "end.")
                               .arg(select());
    // The two closing tags with their line ends take 30 characters, so cutting 40 also reaches
    // into what stands before them.
    EXPECT_FALSE(run(script));
    // 'read' is assigned after the damaged packet is used, so finding it would mean the script had
    // carried on.
    EXPECT_NE(scripting::scripter().ApiStringOut, QStringLiteral("read"));
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(QLatin1String("The XML data packet could not be read: ")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
