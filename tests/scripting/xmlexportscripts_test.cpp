// The XML export functions as scripts call them through the general host:
// the declared defaults, the refusal's message reaching the script, and a
// calling program's run that exports nothing.
#include "scripttest.h"
#include "core/runstate.h"
#include "scripting/host/dmscripter.h"
#include "support/testapp.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

// Runs one export call at a time inside a small script and compares the XML text it gives back.
// SetUp() fills the company before each test, and exported() builds the script, runs it and reads
// the result from the shared scripter, so a test states just the call and the expected text. A
// refusal and an empty export both come back as "", so tests that expect "" also look at the
// messages.
class XmlExportScriptsTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        // A fatal failure in the base SetUp() returns from that function alone, so it has to be
        // asked for here before the company is used.
        CompanyTest::SetUp();
        if (HasFatalFailure())
            return;
        // The exports repeat this name as the first element of each header; the expected documents
        // below depend on this exact text.
        core::run().CompanyName = QStringLiteral("Demo Trading Ltd");
        // SD3 gets one line and SD4 none, so the tests cover a header with and without an
        // orderline.
        execOn(company, {QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERDESCRIPTION) values ('SD3', 'Third')"),
                         QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERDESCRIPTION) values ('SD4', 'Fourth')"),
                         QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER) values ('SD3', 10)")});
        // Must come after the inserts and before a script reads. With no transaction open there is
        // nothing to commit.
        if (dm->ReadTransaction->inTransaction())
            dm->ReadTransaction->commitRetaining();
    }

    // The script's result, or "" when it failed.
    QString exported(const QString &Call)
    {
        // Messages are counted per call: the tests expect exactly one after a refusal, whatever an
        // earlier call showed.
        ui::clearShownMessages();
        QString status, position;
        // The scripter outlives a single run, so an old result left here could pass for the new
        // one.
        scripting::scripter().ApiVariantOut = QVariant();
        // The call becomes the right side of an assignment: ExportJobOrderXML('J1') runs as "begin
        // API_VARIANT_OUT := ExportJobOrderXML('J1'); end.". It must therefore be one expression,
        // without its own semicolon.
        if (!scripting::RunGeneralScript(QStringLiteral("T"),
                                         QStringLiteral("begin\n  API_VARIANT_OUT := ") + Call + QStringLiteral(";\nend."),
                                         false, status, position))
            return QString();
        return scripting::scripter().ApiVariantOut.toString();
    }
};

TEST_F(XmlExportScriptsTest, ExportsAnswerTheirDocuments)
{
    // Only the order number is given, so every other parameter takes its declared default.
    const QString one = exported(QStringLiteral("ExportSalesOrderXML('SD3')"));
    EXPECT_TRUE(one.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<salesorder>\n\t<orderheader>\n"
                                              "\t\t<companyname>Demo Trading Ltd</companyname>\n"
                                              "\t\t<ordernumber>SD3</ordernumber>\n")))
        << one.toStdString();
    EXPECT_EQ(one.count(QStringLiteral("<orderline>")), 1);
    // Element names are written in lower case and contains() is case-sensitive, hence the
    // lower-case name.
    EXPECT_FALSE(one.contains(QStringLiteral("sysuniqueid")));

    // The declared defaults: only the listed fields, several orders cut at
    // the delimiter.
    EXPECT_EQ(exported(QStringLiteral("ExportSalesOrderXML('SD4;SD3', '', 'ORDERDESCRIPTION', '', 'LINENUMBER', '', "
                                      "False, True, ';')")),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<salesorder>\n\t<orderheader>\n"
                             "\t\t<companyname>Demo Trading Ltd</companyname>\n"
                             "\t\t<orderdescription>Third</orderdescription>\n\t\t<orderline>\n"
                             "\t\t\t<linenumber>10</linenumber>\n\t\t</orderline>\n\t</orderheader>\n"
                             "\t<orderheader>\n\t\t<companyname>Demo Trading Ltd</companyname>\n"
                             "\t\t<orderdescription>Fourth</orderdescription>\n\t</orderheader>\n</salesorder>\n"));
    // With no job to write, the answer is still a whole document with an empty root, not "", so a
    // script can tell it from a failure.
    EXPECT_EQ(exported(QStringLiteral("ExportJobOrderXML('J1')")),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<joborder/>\n"));
    // An empty table name with a statement in second place exports the statement's rows. Looking
    // for a fragment keeps the check independent of other orders in the table.
    EXPECT_TRUE(exported(QStringLiteral("ExportTableXML('', 'select ORDERNUMBER from SALESHEADER order by 1')"))
                    .contains(QStringLiteral("\t<orderheader>\n\t\t<companyname>Demo Trading Ltd</companyname>\n"
                                             "\t\t<ordernumber>SD3</ordernumber>\n")));
}

TEST_F(XmlExportScriptsTest, ARefusalStopsTheScriptWithItsMessage)
{
    EXPECT_EQ(exported(QStringLiteral("ExportTableXML('NOSUCH')")), QString());
    // Has to be an ASSERT: first() below must not be called on an empty list.
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().endsWith(QStringLiteral("Table \"NOSUCH\" does not exist")))
        << messageTexts().first().toStdString();

    // The fourth argument is checked against the header table's columns, and one unknown name
    // refuses the whole export even though SD3 exists.
    EXPECT_EQ(exported(QStringLiteral("ExportSalesOrderXML('SD3', '', '', 'NOPE')")), QString());
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().endsWith(QStringLiteral("Column \"NOPE\" does not exist in SALESHEADER")))
        << messageTexts().first().toStdString();
}

TEST_F(XmlExportScriptsTest, ACallingProgramsRunExportsNothing)
{
    // The flag sits in run state that outlives the script, so it is set around the two calls only
    // and taken back before anything is checked.
    core::run().AutomationCallActive = true;
    const QString order = exported(QStringLiteral("ExportSalesOrderXML('SD3')"));
    const QString table = exported(QStringLiteral("ExportTableXML('SALESHEADER')"));
    core::run().AutomationCallActive = false;
    EXPECT_EQ(order, QString());
    EXPECT_EQ(table, QString());
    // A refusal returns "" as well but shows a message; an empty list means the last run was not
    // refused.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// Several jobs cut at the delimiter, and a table's rows under the table
// export's root.
TEST_F(XmlExportScriptsTest, SeveralJobsAndATablesRows)
{
    // J1003 is not asked for below, so it would show up in the result if the list of numbers were
    // ignored.
    execOn(company, {QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERDESCRIPTION) values ('J1001', 'Pump')"),
                     QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERDESCRIPTION) values ('J1002', 'Hoist')"),
                     QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERDESCRIPTION) values ('J1003', 'Other')"),
                     QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"),
                     QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('EXEMPT', 0)")});
    if (dm->ReadTransaction->inTransaction())
        dm->ReadTransaction->commitRetaining();
    // The root's name and, per element under it, its name and the text of
    // its child of that name.
    auto elements = [](const QString &xml, const QString &child, QString *root) {
        // Depth 1 is the root, 2 a record and 3 a field of it. For the jobs, joborder, orderheader
        // and ordernumber give "orderheader=J1001"; an element of the same name deeper down is
        // passed over.
        QXmlStreamReader reader(xml);
        QStringList found;
        int depth = 0;
        QString element;
        while (!reader.atEnd()) {
            const auto token = reader.readNext();
            if (token == QXmlStreamReader::EndElement)
                --depth;
            if (token != QXmlStreamReader::StartElement)
                continue;
            ++depth;
            if (depth == 1)
                *root = reader.name().toString();
            else if (depth == 2)
                element = reader.name().toString();
            else if (depth == 3 && reader.name() == child) {
                found << element + QLatin1Char('=') + reader.readElementText();
                // readElementText() has already consumed the end tag, so the loop will not see it
                // and the level is taken back here.
                --depth;
            }
        }
        // atEnd() is also true after a parse error, so broken XML would otherwise just look like a
        // shorter list.
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        return found;
    };
    QString root;
    const QString jobs =
        exported(QStringLiteral("ExportJobOrderXML('J1001;J1002', '', '', '', '', '', False, True, ';')"));
    EXPECT_EQ(elements(jobs, QStringLiteral("ordernumber"), &root),
              QStringList({"orderheader=J1001", "orderheader=J1002"}))
        << jobs.toStdString();
    EXPECT_EQ(root, QStringLiteral("joborder"));

    const QString taxes = exported(QStringLiteral("ExportTableXML('TAXCODES')"));
    QStringList codes = elements(taxes, QStringLiteral("taxcode"), &root);
    // The table export is called without an order, so the rows are sorted before comparing; the
    // jobs above are compared as they come.
    codes.sort();
    EXPECT_EQ(codes, QStringList({"taxcodes=EXEMPT", "taxcodes=GST"})) << taxes.toStdString();
    EXPECT_EQ(root, QStringLiteral("tarvaneexport"));
}

} // namespace
