// Query results handed to scripts as queries and tables, client-dataset
// packets read into tables, and what scripts read of the database, through
// real scripts on fresh company copies.
#include "scriptreachtest.h"

#include "core/fieldlookups.h"
#include "core/frmdberror.h"
#include "platform/db/database.h"
#include "platform/db/statementcache.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Every test starts with exactly three rows in TAXCODES: T1 at 15, T2 at 12.5 and T3 at 0. The
// expected strings below depend on those codes, their order and their number, so a row added here
// changes results such as the count of 3.
class DataSetFunctionsTest : public scripttest::ScriptRunTest {
protected:
    void SetUp() override
    {
        // The base setup has to come first, because the next statement already works on company.
        ScriptRunTest::SetUp();
        // The delete clears whatever codes the company copy came with, so the inserts can't meet
        // an existing T1 and row counts are known.
        execOn(company, {QStringLiteral("delete from TAXCODES"),
                         QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('T1', 15)"),
                         QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('T2', 12.5)"),
                         QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('T3', 0)")});
    }
    QString messages() const { return messageTexts().join(QLatin1Char('|')); }
    // Runs a script that must succeed and returns what it left in API_STRING_OUT. The check is an
    // EXPECT because gtest's ASSERT macros can't be used in a function that returns a value, so
    // after a failed run the caller still compares whatever the string then holds.
    QString runOut(const QString &Script)
    {
        EXPECT_TRUE(run(Script)) << messages().toStdString();
        return scripting::scripter().ApiStringOut;
    }
};

// Splitting a text whose last line is also ended leaves one empty piece at the back: "A\r\nB\r\n"
// gives A, B and an empty string. The size and order checks allow for that piece.
TEST_F(DataSetFunctionsTest, TableAndFieldNamesAreLinesEndedByCrLf)
{
    const QString tables = textOf(QStringLiteral("GetTableNames"));
    const QStringList names = tables.split(QStringLiteral("\r\n"));
    // More than two pieces means at least two names besides the empty one. The assertion stops the
    // test here, before the later checks work on a list that is too short.
    ASSERT_GT(names.size(), 2);
    EXPECT_EQ(names.constLast(), QString()) << "the last line is ended too";
    EXPECT_TRUE(names.contains(QStringLiteral("TAXCODES")));
    EXPECT_TRUE(names.contains(QStringLiteral("CUSTOMERMASTER")));
    EXPECT_FALSE(names.contains(QStringLiteral("LABOURALTERNATES_VIEW"))) << "views are left out";
    EXPECT_FALSE(names.contains(QStringLiteral("RDB$RELATIONS")));
    // The empty piece is dropped before sorting. Left in, it would move to the front and the
    // comparison would fail even for names in the right order.
    QStringList sorted = names.mid(0, names.size() - 1);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names.mid(0, names.size() - 1), sorted) << "in name order";

    // The True argument adds the system tables to the ordinary ones, but a view stays out in both
    // forms.
    const QStringList withSystem = textOf(QStringLiteral("GetTableNames(True)")).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(withSystem.contains(QStringLiteral("RDB$RELATIONS")));
    EXPECT_TRUE(withSystem.contains(QStringLiteral("TAXCODES")));
    EXPECT_FALSE(withSystem.contains(QStringLiteral("LABOURALTERNATES_VIEW")));

    // Position order, a computed column in its place; the name as typed.
    execOn(company, {QStringLiteral("create table TCALC (A integer, B computed by (A * 2), C varchar(5))")});
    // TCALC was created without quotes, so Firebird stores its name in upper case; finding it as
    // 'tcalc' shows that the lookup ignores case. B has no stored value but must still appear
    // between A and C.
    EXPECT_EQ(textOf(QStringLiteral("GetFieldNames('tcalc')")), QStringLiteral("A\r\nB\r\nC\r\n"));
    EXPECT_TRUE(textOf(QStringLiteral("GetFieldNames('TAXCODES')"))
                    .startsWith(QStringLiteral("TAXCODE\r\nCODEDESCRIPTION\r\nTAXRATE\r\nTAXTYPE\r\n")));
    // An unknown table gives an empty text, not a failed script.
    EXPECT_EQ(textOf(QStringLiteral("GetFieldNames('NOSUCHTABLE')")), QString());
}

TEST_F(DataSetFunctionsTest, InquirySQLIsReadByItsQueryName)
{
    // Each filled column holds a different text, so reading the wrong one shows up in the result.
    // DETAILSQL2 is left null beside DETAILSQL3 and DETAILSQL20, which catches a part name matched
    // only by its beginning.
    execOn(company,
           {QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, MASTERSQL, DETAILSQL3, "
                           "DETAILSQL20) values ('Stock', 4, 'Company', 'select M', 'select D3', 'select D20')"),
            QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, MASTERSQL) values "
                           "('Sales', 0, 'Company', 'select R')")});
    // Without a second argument the master statement is read. Part names match in any case, so
    // 'detail3' reads DETAILSQL3, while a blank in the name, a number outside the list or an
    // unknown query gives an empty text and no error.
    struct Case {
        const char *call;
        const char *sql;
    } cases[] = {
        {"TarvaneInquirySQL('Stock')", "select M"},
        {"TarvaneInquirySQL('Stock', 'Master')", "select M"},
        {"TarvaneInquirySQL('Stock', 'detail3')", "select D3"},
        {"TarvaneInquirySQL('Stock', 'DETAIL20')", "select D20"},
        {"TarvaneInquirySQL('Stock', 'detail2')", ""},  // blank column
        {"TarvaneInquirySQL('Stock', 'detail21')", ""}, // outside the list
        {"TarvaneInquirySQL('Stock', 'detail0')", ""},
        {"TarvaneInquirySQL('Stock', 'Detail 3')", ""},
        {"TarvaneInquirySQL('Sales', 'Master')", ""}, // a report, not an inquiry
        {"TarvaneInquirySQL('Nothing', 'Master')", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(textOf(QString::fromLatin1(c.call)), QString::fromLatin1(c.sql)) << c.call;
}

// Two queries are open at once over the same table in opposite orders. The first reads give T1 and
// T3; after A.Next they give T2 and again T3, as B has not moved. Running B to its end leaves A
// where it was, so its next row is T3, and one more step ends it too.
TEST_F(DataSetFunctionsTest, QueriesHandedOutStandOnTheirFirstRowsIndependently)
{
    EXPECT_EQ(runOut(QStringLiteral(
                  "var A, B: TpFIBQuery; S: String;\n"
                  "begin\n"
                  "  A := SQLToTpFIBQuery('select TAXCODE from TAXCODES order by TAXCODE');\n"
                  "  B := SQLToTpFIBQuery('select TAXCODE from TAXCODES order by TAXCODE desc');\n"
                  "  S := A.FieldByName('TAXCODE').AsString + B.FieldByName('TAXCODE').AsString;\n"
                  "  A.Next;\n"
                  "  S := S + A.FieldByName('TAXCODE').AsString + B.FieldByName('TAXCODE').AsString;\n"
                  "  while not B.Eof do B.Next;\n"
                  "  A.Next;\n"
                  "  S := S + A.FieldByName('TAXCODE').AsString;\n"
                  "  A.Next;\n"
                  "  if A.Eof and B.Eof then S := S + '|end';\n"
                  "  API_STRING_OUT := S;\n"
                  "end.")),
              QStringLiteral("T1T3T2T3T3|end"));

    // The script does not free them: the host does, at the end of the run.
    EXPECT_EQ(runOut(QStringLiteral("begin\n  API_STRING_OUT := SQLToTpFIBQuery('select count(*) from TAXCODES')"
                                    ".Fields[0].AsString;\nend.")),
              QStringLiteral("3"));

    // Errors shown earlier are cleared so that the count of one below belongs to this run alone.
    core::clearShownDBErrors();
    EXPECT_FALSE(run(QStringLiteral("begin\n  SQLToTpFIBQuery('select NOSUCHCOLUMN from TAXCODES');\nend.")));
    // An assertion, because constFirst on an empty list is not allowed.
    ASSERT_EQ(core::shownDBErrors().size(), 1);
    EXPECT_TRUE(core::shownDBErrors().constFirst().contains(QLatin1String("NOSUCHCOLUMN")));

    // No ADO here: a blank statement gives nothing, any other is refused.
    EXPECT_EQ(runOut(QStringLiteral("begin\n  if VarIsEmpty(SQLToADORecordSet('')) then "
                                    "API_STRING_OUT := 'unassigned' else API_STRING_OUT := 'set';\nend.")),
              QStringLiteral("unassigned"));
    // The refusal must end the run as a failure and also leave a message that says why.
    EXPECT_FALSE(run(QStringLiteral("begin\n  SQLToADORecordSet('select TAXCODE from TAXCODES');\nend.")));
    EXPECT_TRUE(messageTexts().join(QLatin1Char('|')).contains(
        QLatin1String("ADO recordsets are not available on this system")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
}

// T150 is made for this test, so its reads come only from the scans the script runs: 150 rows
// twice gives 300.
TEST_F(DataSetFunctionsTest, SequentialReadsOfThisConnectionPerTable)
{
    QStringList fill{QStringLiteral("create table T150 (ID integer)")};
    execOn(company, fill);
    QStringList rows;
    for (int i = 1; i <= 150; ++i)
        rows << QStringLiteral("insert into T150 (ID) values (%1)").arg(i);
    execOn(company, rows);

    QTemporaryDir dir;
    // The script gets this path with two blanks before it and one after, so the file can be opened
    // below only if the blanks were removed. QTemporaryDir deletes the folder and the file when
    // the test ends.
    const QString file = dir.filePath(QStringLiteral("reads.txt"));
    // Two full scans: 300 records read without an index.
    EXPECT_EQ(runOut(QStringLiteral(
                  "var Q: TpFIBQuery; N: Integer;\n"
                  "begin\n"
                  "  Q := SQLToTpFIBQuery('select count(*) from T150');\n"
                  "  Q := SQLToTpFIBQuery('select count(*) from T150');\n"
                  "  N := GetNonIndexedReadsCount('all', 100, %1);\n"
                  "  API_STRING_OUT := IntToStr(N) + '|' + IntToStr(GetNonIndexedReadsCount(' t150 ', 0, ''));\n"
                  "end.")
                  .arg(quoted(QStringLiteral("  ") + file + QStringLiteral(" ")))),
              QStringLiteral("0|300"));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << "the file name is trimmed";
    const QString text = QString::fromUtf8(written.readAll());
    // With a file name the call returns 0 and the figures go to the file, one name=count line per
    // table. Asked for one table without a file, as with ' t150 ', it returns the reads
    // themselves, 300.
    EXPECT_TRUE(text.contains(QStringLiteral("T150=300\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The text ends with a line break, so the last piece is empty. It would convert to 0 and fail
    // the check against 100.
    lines.removeLast();
    // The limit passed to the script was 100, and a listed table must lie above it, not on it.
    for (const QString &line : std::as_const(lines))
        EXPECT_GT(line.section(QLatin1Char('='), 1).toLongLong(), 100) << line.toStdString();

    // Above the counter nothing is listed; without a file, how many are.
    EXPECT_EQ(runOut(QStringLiteral("begin\n  API_STRING_OUT := IntToStr(GetNonIndexedReadsCount('ALL', 1000000000, ''))"
                                    ";\nend.")),
              QStringLiteral("0"));
    // Zero is expected although SetUp has just changed TAXCODES, so that work must not show in the
    // count.
    EXPECT_EQ(runOut(QStringLiteral("begin\n  API_STRING_OUT := IntToStr(GetNonIndexedReadsCount('TAXCODES', 0, ''));"
                                    "\nend.")),
              QStringLiteral("0"));

    // The folder in this path does not exist, and a file that can't be created must fail the
    // script instead of returning a number.
    EXPECT_FALSE(run(QStringLiteral("begin\n  GetNonIndexedReadsCount('ALL', 0, %1);\nend.")
                         .arg(quoted(dir.filePath(QStringLiteral("no/such/folder/r.txt"))))));
    EXPECT_TRUE(messages().contains(QLatin1String("Cannot create file"))) << messages().toStdString();
}

// The loop puts its counter into the statement text, which makes five different statements, from
// 'select 1' to 'select 5'. The same text five times would not show that five are kept.
TEST_F(DataSetFunctionsTest, ClearQueryCacheLetsThePreparedStatementsGo)
{
    // Held by reference, so each idleCount call below reads the state at that moment.
    db::StatementCache &cache = core::companyDatabase().statementCache();
    EXPECT_TRUE(run(QStringLiteral("var i: Integer;\nbegin\n  for i := 1 to 5 do\n"
                                   "    SQLToTpFIBQuery('select ' + IntToStr(i) + ' from RDB$DATABASE');\nend.")))
        << messages().toStdString();
    const int before = cache.idleCount();
    // The queries are handed back when the run ends, so their five statements must be idle by now.
    // Without this the later comparisons would prove nothing.
    ASSERT_GE(before, 5);
    EXPECT_TRUE(run(QStringLiteral("begin\n  ClearQueryCache;\nend."))) << messages().toStdString();
    EXPECT_LT(cache.idleCount(), before);
    // Fewer than five are left, so the loop's statements can't all have stayed. Zero is not
    // demanded, which leaves room for statements that become idle around the clearing run itself.
    EXPECT_LT(cache.idleCount(), 5);
}

// The first row fills every field. The second leaves out RATE, DUE, AT and NOTE, which must read
// as null. The escaped characters in NOTE and the character reference in CODE must arrive decoded,
// as "a & <b>" and "Zoë".
const QString kClientPacket = QStringLiteral(
    "<?xml version=\"1.0\" standalone=\"yes\"?>"
    "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
    "<FIELD attrname=\"CODE\" fieldtype=\"string\" WIDTH=\"10\"/>"
    "<FIELD attrname=\"RATE\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"10\"/>"
    "<FIELD attrname=\"QTY\" fieldtype=\"i4\"/>"
    "<FIELD attrname=\"DUE\" fieldtype=\"date\"/>"
    "<FIELD attrname=\"AT\" fieldtype=\"dateTime\"/>"
    "<FIELD attrname=\"OK\" fieldtype=\"boolean\"/>"
    "<FIELD attrname=\"NOTE\" fieldtype=\"bin.hex\" SUBTYPE=\"Text\"/>"
    "</FIELDS><PARAMS/></METADATA><ROWDATA>"
    "<ROW CODE=\"GST\" RATE=\"15.25\" QTY=\"3\" DUE=\"20240131\" AT=\"20240131T13:45:07000\" OK=\"TRUE\" "
    "NOTE=\"a &amp; &lt;b&gt;\"/>"
    "<ROW CODE=\"Zo&#235;\" QTY=\"-1\" OK=\"FALSE\"/>"
    "</ROWDATA></DATAPACKET>");

TEST_F(DataSetFunctionsTest, AClientDatasetPacketBecomesATableOfTheRun)
{
    // RATE and DUE write the word null when they have no value, while AT adds nothing at all, so
    // the second row has one part fewer. NOTE is read without a check: its null becomes an empty
    // text, which is why the expected result ends in "no;".
    const QString script = QStringLiteral(
        "var D: TDataSet; S: String;\n"
        "begin\n"
        "  D := XMLToTDataSet(%1, 1);\n"
        "  S := IntToStr(D.RecordCount);\n"
        "  while not D.Eof do begin\n"
        "    S := S + '|' + D.FieldByName('CODE').AsString + ';';\n"
        "    if D.FieldByName('RATE').IsNull then S := S + 'null;' else\n"
        "      S := S + FloatToStr(D.FieldByName('RATE').AsFloat) + ';';\n"
        "    S := S + IntToStr(D.FieldByName('QTY').AsInteger) + ';';\n"
        "    if D.FieldByName('DUE').IsNull then S := S + 'null' else\n"
        "      S := S + FormatDateTime('yyyy-mm-dd', D.FieldByName('DUE').AsDateTime);\n"
        "    if not D.FieldByName('AT').IsNull then\n"
        "      S := S + ';' + FormatDateTime('yyyy-mm-dd hh:nn:ss', D.FieldByName('AT').AsDateTime);\n"
        "    if D.FieldByName('OK').AsBoolean then S := S + ';yes' else S := S + ';no';\n"
        "    S := S + ';' + D.FieldByName('NOTE').AsString;\n"
        "    D.Next;\n"
        "  end;\n"
        "  API_STRING_OUT := S;\n"
        "end.")
                               .arg(quoted(kClientPacket));
    EXPECT_EQ(runOut(script).toStdString(),
              QStringLiteral("2|GST;15.25;3;2024-01-31;2024-01-31 13:45:07;yes;a & <b>|Zoë;null;-1;null;no;").toStdString());

    // Fields and no rows: an empty table with them.
    const QString empty = QStringLiteral("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"X\" "
                                         "fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA></ROWDATA></DATAPACKET>");
    // The expected "0X" is the record count 0 followed by the field name X, so the field must be
    // reachable even with no row to stand on.
    EXPECT_EQ(runOut(QStringLiteral("var D: TDataSet;\nbegin\n  D := XMLToTDataSet(%1, 1);\n"
                                    "  API_STRING_OUT := IntToStr(D.RecordCount) + D.Fields[0].FieldName;\nend.")
                         .arg(quoted(empty))),
              QStringLiteral("0X"));
}

TEST_F(DataSetFunctionsTest, APacketThatCannotBeReadStopsTheScript)
{
    // Head and tail form a valid packet without rows, so a case built on them fails for the one
    // thing put in, before or left off.
    const QString head = QStringLiteral("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                        "<FIELD attrname=\"N\" fieldtype=\"i4\"/></FIELDS></METADATA><ROWDATA>");
    const QString tail = QStringLiteral("</ROWDATA></DATAPACKET>");
    const QString cases[] = {
        QStringLiteral("<datapacket version=\"2.000\"></datapacket>"),          // another root
        head + QStringLiteral("<ROW N=\"x\"/>") + tail,                          // not a number
        head + QStringLiteral("<ROW N=\"1\">"),                                  // cut short
        QStringLiteral("<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"N\" fieldtype=\"what\"/></FIELDS>"
                       "</METADATA></DATAPACKET>"),                              // unknown type
        QStringLiteral("<!DOCTYPE DATAPACKET [<!ENTITY e \"x\">]>") + head + tail, // a DOCTYPE
        QStringLiteral("plain text"),
    };
    // Whatever the fault, the run must fail with the same message; the packet is printed to tell
    // which case broke.
    for (const QString &packet : cases) {
        EXPECT_FALSE(run(QStringLiteral("begin\n  XMLToTDataSet(%1, 1);\n  API_STRING_OUT := 'went on';\nend.")
                             .arg(quoted(packet))))
            << packet.toStdString();
        EXPECT_TRUE(messages().contains(QLatin1String("The XML data packet could not be read")))
            << packet.toStdString() << ": " << messages().toStdString();
    }
    // A style that makes nothing.
    EXPECT_EQ(runOut(QStringLiteral("begin\n  if XMLToTDataSet(%1, 2) = nil then API_STRING_OUT := 'nil';\nend.")
                         .arg(quoted(kClientPacket))),
              QStringLiteral("nil"));
}

// Only the text of the messages is checked. The result of each run is ignored on purpose, since a
// call may fail for its own reasons and still count as present here.
TEST_F(DataSetFunctionsTest, NoneOfTheseFunctionsIsAStandIn)
{
    const char *calls[] = {
        "SQLToHTML('select 1 from RDB$DATABASE')",
        "SQLToHTMLSelectionGrid('select 1 from RDB$DATABASE')",
        "SQLToDOMTable('select 1 from RDB$DATABASE')",
        "SQLToDOMCardTable('select 1 from RDB$DATABASE')",
        "DefaultWebTheme",
        "ResolvePath('x')",
        "GetTableNames",
        "GetFieldNames('TAXCODES')",
        "SQLToTpFIBQuery('select 1 from RDB$DATABASE')",
        "SQLToADORecordSet('')",
        "GetNonIndexedReadsCount('TAXCODES', 0, '')",
        "TarvaneInquirySQL('x')",
        "SQLToXML('select 1 from RDB$DATABASE')",
        "XMLToTDataSet('', 3)",
    };
    for (const char *call : calls) {
        // The value goes into a Variant, which lets one script template serve calls that return
        // texts, numbers and objects.
        run(QStringLiteral("var V: Variant;\nbegin\n  V := %1;\nend.").arg(QString::fromLatin1(call)));
        EXPECT_FALSE(messages().contains(QLatin1String("not available yet"))) << call << ": " << messages().toStdString();
    }
    // Called as a statement, not assigned to V, so it can't go through the list above.
    run(QStringLiteral("begin\n  ClearQueryCache;\nend."));
    EXPECT_FALSE(messages().contains(QLatin1String("not available yet")));
}

} // namespace

namespace {

// The table is created but never opened, so First must fail the run. Its name is set beforehand
// because the message starts with it, which tells a script's author which table was closed.
TEST_F(DataSetFunctionsTest, AClosedMemoryTableIsNamedInItsMessage)
{
    EXPECT_FALSE(run(QStringLiteral("var T: TdxMemData;\nbegin\n  T := TdxMemData.Create(nil);\n  T.Name := 'tblX';\n"
                                    "  T.First;\nend.")));
    EXPECT_TRUE(messages().contains(QLatin1String("tblX: Cannot perform this operation on a closed dataset")))
        << messages().toStdString();
}

} // namespace
