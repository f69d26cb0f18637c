// ImportTableXML as scripts call it through the general host: the rows
// written and their keys returned, the script's own look at each row just
// before it is written, and a refusal's message reaching the script with
// the table left as it was.
#include "scripttest.h"
#include "scripting/host/dmscripter.h"
#include "support/testapp.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

namespace {

// Runs import scripts against a company holding one category and reads the table back afterwards.
// run() executes a script and reports whether it finished, leaving the messages of that run alone
// to be examined, while categories() condenses the table into one line, so a test can show both
// what was written and that a refused import left nothing behind.
class XmlImportScriptTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // CABLE exists beforehand and HIRE does not, so one import has to update a row and add
        // another.
        execOn(company, {QStringLiteral("insert into CATEGORIES (CATEGORY, CATEGORYDESCRIPTION) values ('CABLE', 'Cable')")});
        if (dm->ReadTransaction->inTransaction())
            dm->ReadTransaction->commitRetaining();
    }
    bool run(const QString &text)
    {
        // Cleared per run, so that a count of one message means this script's own refusal.
        ui::clearShownMessages();
        status.clear();
        return scripting::RunGeneralScript(QStringLiteral("T"), text, false, status, position);
    }
    QString categories() const
    {
        // The inner select fixes the order in which list() joins the rows. Without coalesce a null
        // description would make the whole "CATEGORY=..." text null, and list() would skip that
        // row unseen.
        return valueFrom(company, QStringLiteral("select list(CATEGORY || '=' || coalesce(CATEGORYDESCRIPTION, ''), "
                                                 "';') from (select * from CATEGORIES order by CATEGORY)"))
            .toString();
    }
    QString status;
    QString position;
};

TEST_F(XmlImportScriptTest, RowsAreWrittenAfterTheScriptsLookAndRefusalsReachTheScript)
{
    // CABLE brings a description and HIRE none, so both a replaced and a missing value are
    // covered.
    const QString xml = QStringLiteral("<tarvaneexport><categories><category>CABLE</category><categorydescription>"
                                       "Wire</categorydescription></categories><categories><category>HIRE</category>"
                                       "</categories></tarvaneexport>");
    // The import finds the procedure by its name, XMLHeaderBeforePost, and hands it the row about
    // to be written. What the script posts there wins: the "Wire" sent for CABLE ends up as "Seen
    // CABLE".
    ASSERT_TRUE(run(QStringLiteral("procedure XMLHeaderBeforePost(T: TdxMemData);\nbegin\n  T.Edit;\n"
                                   "  T.FieldByName('CATEGORYDESCRIPTION').AsString := 'Seen ' + "
                                   "T.FieldByName('CATEGORY').AsString;\n  T.Post;\nend;\n"
                                   "begin\n  API_VARIANT_OUT := ImportTableXML('CATEGORIES', 'CATEGORY', '")
                    + xml + QStringLiteral("');\nend.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // One key per row in the order of the XML, each followed by a line break, the last one too.
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("CABLE\nHIRE\n"));
    EXPECT_EQ(categories(), QStringLiteral("CABLE=Seen CABLE;HIRE=Seen HIRE"));

    // Without the hook the rows are written as sent; a refused one leaves
    // the table as it was and the script learns why.
    ASSERT_TRUE(run(QStringLiteral("begin\n  API_VARIANT_OUT := ImportTableXML('CATEGORIES', 'CATEGORY', '") + xml
                    + QStringLiteral("', '', 'CATEGORYDESCRIPTION=Plain');\nend.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The value given in the call's last argument goes to both rows: it replaces the "Wire" sent
    // for CABLE and fills the description HIRE lacks.
    EXPECT_EQ(categories(), QStringLiteral("CABLE=Plain;HIRE=Plain"));
    // The refused row is the second one, after NEW. The last check of this test proves that NEW
    // did not stay in the table. The root is called x here, and that is not what the message
    // complains about.
    EXPECT_FALSE(run(QStringLiteral("begin\n  ImportTableXML('CATEGORIES', 'CATEGORY', '<x><categories><category>"
                                    "NEW</category></categories><categories><category>hire</category></categories>"
                                    "</x>');\nend.")));
    ASSERT_EQ(messageTexts().size(), 1);
    // Rows are counted from 1, and the carriage return shows that the reason starts on its own
    // line after other text.
    EXPECT_TRUE(messageTexts().first().contains(QStringLiteral("\rRow 2 of the XML: ")))
        << messageTexts().first().toStdString();
    EXPECT_FALSE(run(QStringLiteral("begin\n  ImportTableXML('NOSUCH', 'CATEGORY', '<x/>');\nend.")));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().endsWith(QStringLiteral("\rTable \"NOSUCH\" does not exist")))
        << messageTexts().first().toStdString();
    // Covers both refused imports at once: neither NEW nor a changed description may appear.
    EXPECT_EQ(categories(), QStringLiteral("CABLE=Plain;HIRE=Plain"));
}

// A rate changed in the XML and a description set by the script's look at
// the row both reach the row of that key; no row is added.
TEST_F(XmlImportScriptTest, TheXmlsValueAndTheScriptsValueUpdateOneRow)
{
    // EXEMPT is not in the XML and must come out unchanged.
    execOn(company, {QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE) values ('GST', 'GST 15 %', 15)"),
                     QStringLiteral("insert into TAXCODES (TAXCODE, CODEDESCRIPTION, TAXRATE) values ('EXEMPT', 'None', 0)")});
    if (dm->ReadTransaction->inTransaction())
        dm->ReadTransaction->commitRetaining();
    // The companyname element stands in front of the fields, as the exports write it; the import
    // accepts it and goes on.
    const QString xml = QStringLiteral("<tarvaneexport><taxcodes><companyname>Demo Trading Ltd</companyname>"
                                       "<taxcode>GST</taxcode><codedescription>GST 15 %</codedescription>"
                                       "<taxrate>12.5</taxrate></taxcodes></tarvaneexport>");
    // The script reads TAXRATE from the incoming row, not from the table: it sees 12.5 while the
    // stored rate is still 15, and so builds "GST at 12.5".
    ASSERT_TRUE(run(QStringLiteral("procedure XMLHeaderBeforePost(T: TdxMemData);\nbegin\n  T.Edit;\n"
                                   "  T.FieldByName('CODEDESCRIPTION').AsString := 'GST at ' + "
                                   "T.FieldByName('TAXRATE').AsString;\n  T.Post;\nend;\n"
                                   "begin\n  API_VARIANT_OUT := ImportTableXML('TAXCODES', 'TAXCODE', '")
                    + xml + QStringLiteral("');\nend.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("GST\n"));
    // The cast gives the rates two decimals whatever the column's own scale, so 12.5 reads as
    // 12.50 and 0 as 0.00.
    EXPECT_EQ(valueFrom(company, QStringLiteral("select list(TAXCODE || '|' || CODEDESCRIPTION || '|' || "
                                                "cast(TAXRATE as numeric(9,2)), ';') from (select * from TAXCODES "
                                                "order by TAXCODE)"))
                  .toString(),
              QStringLiteral("EXEMPT|None|0.00;GST|GST at 12.5|12.50"));
}

} // namespace
