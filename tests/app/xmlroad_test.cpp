// The road of data that travels as XML on the demonstration company, at
// 1366x768: Custom → Scripts → "Demo XML round trip" writes SD3 to
// demo/export/SD3.xml, reads the categories a trading partner sent
// (demo/import/categories.xml beside the program) into CATEGORIES, and
// writes the tax codes as a data packet and reads them back. Run again over
// a copy of the categories cut off in transit, the script stops with the
// import's message and CATEGORIES stays as it was.
//
// Worked out by hand from the demo's rows: SD3 is Harbour Marine's
// "Slipway rewiring" with two lines (BOLT-M8, CABLE-2.5); CATEGORIES holds
// CABLE "Cable and wire", FASTENERS and HIRE, to which the file brings
// CABLE "Cable, wire and conduit" (an update) and PAINT (an insert); the
// tax codes are EXEMPT at 0 % and GST at 15 %.
#include "roadtest.h"

#include "core/runstate.h"

#include <QFile>
#include <QXmlStreamReader>

namespace {

class XmlRoadTest : public demotest::RoadTest {
protected:
    void SetUp() override
    {
        RoadTest::SetUp();
        if (HasFatalFailure())
            return;
        main->resize(1366, 768);
        settle();
        useCategories(QStringLiteral("categories.xml"));
        exportFile = core::run().AppPath + QStringLiteral("demo/export/SD3.xml");
        QFile::remove(exportFile);
    }

    // The shipped file of that name as the one the script reads.
    void useCategories(const QString &shipped)
    {
        placeDemoImport(shipped, QStringLiteral("categories.xml"));
    }

    QString categories() const
    {
        return rows(QStringLiteral("select CATEGORY, CATEGORYDESCRIPTION from CATEGORIES order by CATEGORY"));
    }

    QString exportFile;
};

TEST_F(XmlRoadTest, AnOrderTheCategoriesAndThePacketTravelAsXml)
{
    ASSERT_EQ(categories(), QStringLiteral("CABLE|Cable and wire;FASTENERS|Bolts, nuts and screws;"
                                           "HIRE|Equipment for hire"));
    const QStringList said = runFromScriptsMenu(QStringLiteral("Demo XML round trip"));
    picture(main.get(), QStringLiteral("xmlroad-round-trip"));
    ASSERT_EQ(said.size(), 1) << said.join(QLatin1Char('|')).toStdString();
    const QString message = said.first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("SD3 was exported to demo/export/SD3.xml\r\nCategories imported:\r\n"
                                                  "CABLE")))
        << message.toStdString();
    const qsizetype paint = message.indexOf(QStringLiteral("PAINT"));
    EXPECT_GT(paint, 0) << message.toStdString();
    EXPECT_GT(message.indexOf(QStringLiteral("Tax codes read back from the packet:\r\n")), paint) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("EXEMPT 0"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("GST 15"))) << message.toStdString();

    // ---- The file: the order under "salesorder", the company first, its
    // two lines, no key of the database.
    QFile file(exportFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << exportFile.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<salesorder>\n\t<orderheader>\n"
                                 "\t\t<companyname>Demo Trading Ltd</companyname>\n"
                                 "\t\t<ordernumber>SD3</ordernumber>\n"))
        << bytes.left(300).toStdString();
    EXPECT_FALSE(bytes.contains("<sysuniqueid>"));
    QXmlStreamReader reader(bytes);
    QStringList lineCodes;
    QString description;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("linecode"))
            lineCodes << reader.readElementText();
        else if (reader.name() == QLatin1String("orderdescription"))
            description = reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(lineCodes, QStringList({"BOLT-M8", "CABLE-2.5"}));
    EXPECT_EQ(description, QStringLiteral("Slipway rewiring"));

    // ---- The categories as the database holds them now.
    const QString imported = categories();
    EXPECT_EQ(imported, QStringLiteral("CABLE|Cable, wire and conduit;FASTENERS|Bolts, nuts and screws;"
                                       "HIRE|Equipment for hire;PAINT|Paint & coatings"));

    // ---- The damaged copy: the import's message in the script's error
    // box, nothing of the file stored.
    exec(QStringLiteral("update CATEGORIES set CATEGORYDESCRIPTION = 'Cable and wire' where CATEGORY = 'CABLE'"));
    exec(QStringLiteral("delete from CATEGORIES where CATEGORY = 'PAINT'"));
    useCategories(QStringLiteral("categories-damaged.xml"));
    const QString before = categories();
    const QStringList refused = runFromScriptsMenu(QStringLiteral("Demo XML round trip"));
    picture(main.get(), QStringLiteral("xmlroad-damaged"));
    ASSERT_EQ(refused.size(), 1) << refused.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(refused.first().contains(QStringLiteral("The XML is not well formed: "))) << refused.first().toStdString();
    EXPECT_FALSE(refused.first().contains(QStringLiteral("Categories imported"))) << refused.first().toStdString();
    EXPECT_EQ(categories(), before);
}

} // namespace
