// Orders made from XML in one call: every header element one new order
// with its lines, numbered by its type, priced or left as sent, and
// nothing at all stored when any part of the text is refused.
#include "linestest.h"

#include "core/runstate.h"
#include "documents/orderimport.h"
#include "platform/db/dberror.h"
#include "reporting/xmlimport.h"
#include "support/hostilexml.h"
#include "support/testdb.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using linestest::d;

// A sales order of Harbour Marine, type WEB, with the given lines.
QString salesOrder(const QString &lines, const QString &customer = QStringLiteral("Harbour Marine"))
{
    // The company name and the number X1 are there to be overridden: WEB orders get a generated
    // number and the header takes the running company's name. Both values are filled in by one arg
    // call, so a percent sign inside the lines is not taken for a placeholder. The line breaks
    // matter too, as one test expects an error on the line that holds the customer.
    return QStringLiteral("  <orderheader>\n    <companyname>Someone Else</companyname>\n"
                          "    <ordernumber>X1</ordernumber>\n    <ordertype>WEB</ordertype>\n"
                          "    <customer>%1</customer>\n    <orderdate>2026-03-02</orderdate>\n%2  </orderheader>\n")
        .arg(customer, lines);
}

// Gives only the code type, code and quantity. Whatever else a test needs, such as a unit, tax
// code or price, goes in through the extra text, which must be whole elements as it lands just
// before the closing tag.
QString line(const QString &code, const QString &qty, const QString &extra = QString())
{
    return QStringLiteral("    <orderline>\n      <codetype>Item Code</codetype>\n      <linecode>%1</linecode>\n"
                          "      <orderqty>%2</orderqty>\n%3    </orderline>\n")
        .arg(code, qty, extra);
}

// The XML declaration has to be the very first text of a document, so orders are wrapped here and
// not in the builders above. It adds two lines before the first order.
QString document(const QString &orders)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<salesorder>\n") + orders
           + QStringLiteral("</salesorder>\n");
}

// Fixture for importing order XML: it adds numbered and manual order types, sets both sequences,
// and wraps the import so that a test sees either the new numbers or the text of the refusal.
class OrderImportTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        // WEB exists for both sales and purchases with different prefixes, and MANUAL shares the
        // prefix SO so that a test can see it is not applied to a typed number. The first orders
        // made are SO1045 and PO701.
        rows({QStringLiteral("insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX) "
                             "values ('WEB', 'Automatic', 'SO')"),
              QStringLiteral("insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX) "
                             "values ('MANUAL', 'Manual', 'SO')"),
              QStringLiteral("insert into PURCHASETYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX) "
                             "values ('WEB', 'Automatic', 'PO')"),
              QStringLiteral("alter sequence SALESORDERNO restart with 1044"),
              QStringLiteral("alter sequence PURCHASEORDERNO restart with 700")});
    }

    // Returns the new order numbers joined by commas, in the order of the headers in the XML.
    // Mappings name the source element for a column and fixed texts give a column one value;
    // prices chooses between calculated and sent figures. An exception passes straight through to
    // the caller.
    QString import(const QString &xml, bool prices = false, const QString &headerMapping = QString(),
                   const QString &headerFixed = QString(), const QString &lineMapping = QString(),
                   const QString &lineFixed = QString(), const QString &kind = QStringLiteral("Sales Order"))
    {
        const QString numbers =
            documents::ImportOrdersFromXML(kind, xml, headerMapping, headerFixed, lineMapping, lineFixed, prices);
        refreshReads();
        return numbers;
    }
    // The refusal's text, or "" when the import went through.
    QString refusal(const QString &xml, const QString &headerMapping = QString(),
                    const QString &lineMapping = QString())
    {
        // Catches the standard exception base, so refusals by the import's own checks and errors
        // from the database are both returned as text.
        try {
            import(xml, false, headerMapping, QString(), lineMapping);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
    // Packs two counts into one number so that a single comparison covers both tables: 2 headers
    // with 3 lines give 2003. The counts stay apart as long as there are fewer than 1000 lines.
    int stored() const { return count(QStringLiteral("SALESHEADER"), QStringLiteral("1=1")) * 1000
                                + count(QStringLiteral("SALESLINES"), QStringLiteral("1=1")); }
    QString writeFile(const QString &name, const QByteArray &bytes) const
    {
        // The file is opened without text translation, so CR LF pairs and a byte-order mark reach
        // the disk as given. It is closed when this function returns, so the caller reads the
        // complete content.
        const QString path = testsupport::scratchDir() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(OrderImportTest, EachHeaderBecomesANumberedOrderWithItsLines)
{
    // The two orders have different numbers of lines, two and one, so a line stored under the
    // wrong order would show in the counts below.
    const QString xml = document(salesOrder(line(QStringLiteral("BOLT-M8"), QStringLiteral("2"))
                                            + line(QStringLiteral("NUT-M8"), QStringLiteral("3")))
                                 + salesOrder(line(QStringLiteral("NUT-M8"), QStringLiteral("1"))));
    EXPECT_EQ(import(xml), QStringLiteral("SO1045,SO1046"));
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"), QStringLiteral("ORDERNUMBER,CUSTOMER,ORDERDATE"),
                     QStringLiteral("ORDERNUMBER='SO1045'")),
              QStringLiteral("SO1045|Harbour Marine|2026-03-02"));
    // The lines carry their order's new number, whatever the XML said.
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO1045'")), 2);
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO1046'")), 1);
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='X1'")), 0);

    // A manual type keeps the number the XML gave; one without a number
    // is skipped with its lines.
    QString manual = salesOrder(line(QStringLiteral("NUT-M8"), QStringLiteral("1")));
    // Only the opening tag and its text are matched, which leaves the closing tag in place and the
    // XML well formed.
    manual.replace(QStringLiteral("<ordertype>WEB"), QStringLiteral("<ordertype>MANUAL"));
    QString blank = manual;
    blank.replace(QStringLiteral("<ordernumber>X1</ordernumber>"), QString());
    // The order without a number comes first, so this also shows that skipping it does not stop
    // the import. X1 is returned without the prefix SO that its type holds.
    EXPECT_EQ(import(document(blank + manual)), QStringLiteral("X1"));
    // One line and not two: the line of the skipped order must not end up under the order that
    // follows it.
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='X1'")), 1);

    // No header element: nothing, and no error.
    EXPECT_EQ(import(QStringLiteral("<salesorder><other/></salesorder>")), QString());
}

TEST_F(OrderImportTest, PricedLinesTakeTheEngineAndUnpricedKeepWhatWasSent)
{
    // The sent price of 5 is far from the customer's price of 36, so the stored price tells which
    // of the two was used.
    const QString sent = QStringLiteral("      <lineunit>EA</lineunit>\n      <taxcode>VAT20</taxcode>\n"
                                        "      <orderunitprice>5</orderunitprice>\n");
    const QString xml = document(salesOrder(line(QStringLiteral("BOLT-M8"), QStringLiteral("24"), sent)));
    // Harbour Marine's price of BOLT-M8 is 36; 24 of them with 20 % tax.
    EXPECT_EQ(import(xml, true), QStringLiteral("SO1045"));
    // Tax on one is 20 % of 36, or 7.20. For 24 the net is 864.00 and the tax 172.80, together
    // 1036.80. The sent 5 leaves no trace, and the price is not marked as overridden.
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"),
                     QStringLiteral("ORDERUNITPRICE,ORDERUNITTAX,EXTENDEDNETTPRICE,EXTENDEDTAX,EXTENDEDTOTALPRICE,"
                                    "PRICEOVERRIDE"),
                     QStringLiteral("ORDERNUMBER='SO1045'")),
              QStringLiteral("36.0000|7.2000000000|864.00|172.80|1036.80|0"));
    // A header without a date is priced as of today.
    QString undated = xml;
    undated.replace(QStringLiteral("<orderdate>2026-03-02</orderdate>"), QString());
    EXPECT_EQ(import(undated, true), QStringLiteral("SO1046"));
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("ORDERUNITPRICE"), QStringLiteral("ORDERNUMBER='SO1046'")),
              QStringLiteral("36.0000"));
    // The same XML as the first import, now without pricing: the sent 5 is stored although the
    // customer has a price of 36.
    EXPECT_EQ(import(xml, false), QStringLiteral("SO1047"));
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("ORDERUNITPRICE"), QStringLiteral("ORDERNUMBER='SO1047'")),
              QStringLiteral("5.0000"));

    // A purchase order at the supplier's price: 4 x 12.50 with 10 % tax.
    const QString purchase = QStringLiteral(
        "<purchaseorder><orderheader><ordertype>WEB</ordertype><supplier>Acme Supply</supplier>"
        "<orderdate>2026-03-02</orderdate><orderline><codetype>Item Code</codetype><linecode>BOLT-M8</linecode>"
        "<lineunit>EA</lineunit><orderqty>4</orderqty><taxcode>GST10</taxcode></orderline></orderheader>"
        "</purchaseorder>");
    EXPECT_EQ(import(purchase, true, {}, {}, {}, {}, QStringLiteral("Purchase Order")), QStringLiteral("PO701"));
    // Tax on one is 10 % of 12.50, or 1.25, and for four it is 5.00. The extended order price
    // includes the tax: 4 x 12.50 is 50, and 55 with it.
    EXPECT_EQ(newest(QStringLiteral("PURCHASELINES"),
                     QStringLiteral("ORDERUNITPRICE,ORDERUNITTAX,EXTENDEDORDERTAX,EXTENDEDORDERPRICE,PRICEOVERRIDE"),
                     QStringLiteral("ORDERNUMBER='PO701'")),
              QStringLiteral("12.5000|1.2500000000|5.0000|55.0000|0"));
}

TEST_F(OrderImportTest, RefusalsComeBeforeAnyWriteAndLeaveNothing)
{
    const QString good = salesOrder(line(QStringLiteral("BOLT-M8"), QStringLiteral("1")));
    const QString threeLines = line(QStringLiteral("BOLT-M8"), QStringLiteral("1"))
                               + line(QStringLiteral("NUT-M8"), QStringLiteral("1"));
    QString unknownType = salesOrder(line(QStringLiteral("NUT-M8"), QStringLiteral("1")));
    unknownType.replace(QStringLiteral("<ordertype>WEB"), QStringLiteral("<ordertype>NOPE"));
    const QString laughs =
        testsupport::billionLaughs(QStringLiteral("<salesorder><orderheader><customer>&lol9;</customer></orderheader></salesorder>"));
    // The size is taken from the import's own limit, so the text stays too long if that limit is
    // changed. The expected message, however, spells out 64 MB and would have to follow.
    const QString huge = testsupport::oversizedXml(QStringLiteral("<salesorder>"), reporting::kMaxImportXmlBytes);
    // Each case pairs an XML text and an optional header mapping with the full message expected.
    // Where one order is at fault it is the second, after a good one, so a message that counted
    // from zero or stopped at the first order would not match.
    struct Case {
        const char *what;
        QString xml;
        QString headerMapping;
        QString expected;
    } cases[] = {
        {"an unknown customer in the second order", document(good + salesOrder(threeLines, QStringLiteral("ZZ"))), {},
         QStringLiteral("Sales Order 2 of the XML: CUSTOMER \"ZZ\" does not exist")},
        {"an unknown item on the third line of the second order",
         document(good + salesOrder(threeLines + line(QStringLiteral("ZZZ"), QStringLiteral("1")))), {},
         QStringLiteral("Sales Order 2 of the XML, line 3: LINECODE \"ZZZ\" (Item Code) does not exist")},
        {"a quantity that is no number",
         document(good + salesOrder(threeLines + line(QStringLiteral("NUT-M8"), QStringLiteral("abc")))), {},
         QStringLiteral("Sales Order 2 of the XML, line 3: ORDERQTY \"abc\" is not a number")},
        {"an unknown code type",
         document(good + salesOrder(QString(line(QStringLiteral("NUT-M8"), QStringLiteral("1")))
                                        .replace(QStringLiteral("Item Code"), QStringLiteral("Widget")))),
         {}, QStringLiteral("Sales Order 2 of the XML, line 1: CODETYPE \"Widget\" is not a code type")},
        {"an unknown order type", document(good + unknownType), {},
         QStringLiteral("Sales Order 2 of the XML: ORDERTYPE \"NOPE\" does not exist")},
        {"a mapping to a column the header lacks", document(good), QStringLiteral("NOSUCHCOLUMN=customer"),
         QStringLiteral("The mapping names the column \"NOSUCHCOLUMN\", which SALESHEADER does not have")},
        {"a billion laughs", laughs, {}, QStringLiteral("The XML may not hold a DOCTYPE declaration")},
        {"more than 64 MB", huge, {}, QStringLiteral("The XML is too large to import (more than 64 MB)")},
        {"nothing", QStringLiteral("  \r\n"), {}, QStringLiteral("XML is empty")},
    };
    // Taken as a starting point because the tables need not be empty; each refusal must bring back
    // this same figure.
    const int before = stored();
    for (const Case &c : cases) {
        EXPECT_EQ(refusal(c.xml, c.headerMapping), c.expected) << c.what;
        EXPECT_EQ(stored(), before) << c.what;
    }
    // Cut off part way, or an entity no DOCTYPE declares (none is ever
    // looked up): the reader's text with where it stopped.
    const QString whole = document(good + good);
    // The reader's own wording is left open, but the position must follow it. The line number is
    // captured so that the entity case can check it.
    const QRegularExpression notWellFormed(
        QStringLiteral("^The XML is not well formed: .+ \\(line (\\d+), column \\d+\\)$"));
    // Half of the text leaves at least the root element open, so the reader meets the end too
    // early.
    EXPECT_TRUE(notWellFormed.match(refusal(whole.left(whole.size() / 2))).hasMatch());
    const QRegularExpressionMatch entity =
        notWellFormed.match(refusal(document(good).replace(QStringLiteral("Harbour Marine"), QStringLiteral("&hm;"))));
    ASSERT_TRUE(entity.hasMatch());
    EXPECT_EQ(entity.captured(1), QStringLiteral("7"));
    EXPECT_EQ(stored(), before);
    // A line the database refuses (a unit longer than its column) in the
    // second order takes the first order with it.
    const QString tooLong = line(QStringLiteral("NUT-M8"), QStringLiteral("1"),
                                 QStringLiteral("      <lineunit>%1</lineunit>\n").arg(QString(40, QLatin1Char('U'))));
    // Forty letters are too many for the unit column. The wording is the database's, so only the
    // presence of a message is checked.
    EXPECT_FALSE(refusal(document(good + salesOrder(tooLong))).isEmpty());
    EXPECT_EQ(stored(), before);
}

TEST_F(OrderImportTest, FilesAreReadWholeOrRefused)
{
    // CR LF line ends, a byte-order mark, and mappings one a line.
    QByteArray bytes = "\xEF\xBB\xBF" + document(salesOrder(line(QStringLiteral("NUT-M8"), QStringLiteral("2"),
                                                                 QStringLiteral("      <ref>Dock 4</ref>\n"))))
                                            .toUtf8();
    // The builders write bare line feeds only, so this replacement cannot double a carriage
    // return.
    bytes.replace("\n", "\r\n");
    const QString file = writeFile(QStringLiteral("orders.xml"), bytes);
    // The fixed values are split at line ends and not at commas, so Quay Cafe, Harbour stays one
    // value. The fixed order number does not win over the type's automatic numbering.
    EXPECT_EQ(import(reporting::ReadImportXmlFile(file), false, QStringLiteral("ORDERDESCRIPTION=ref\r\n"),
                     QStringLiteral("BILLINGCUSTOMER=Quay Cafe, Harbour\r\nORDERNUMBER=IGNORED")),
              QStringLiteral("SO1045"));
    // The ref element sits inside the order line, yet the header mapping finds it, because a
    // header is read down to its grandchildren.
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"), QStringLiteral("ORDERDESCRIPTION,BILLINGCUSTOMER"),
                     QStringLiteral("ORDERNUMBER='SO1045'")),
              QStringLiteral("Dock 4|Quay Cafe, Harbour"));

    // Catches usage errors only, so a failure of another kind breaks the test and is not compared
    // as a message. An empty result means the file was read.
    auto refusalOf = [](const QString &path) {
        try {
            reporting::ReadImportXmlFile(path);
        } catch (const db::UsageError &e) {
            return e.message();
        }
        return QString();
    };
    const QString big = testsupport::scratchDir() + QStringLiteral("/big.xml");
    {
        // The block closes the file before it is read. Resizing gives it 65 MB without writing any
        // XML, so the expected refusal is about size and not about content.
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(65 * 1024 * 1024));
    }
    EXPECT_EQ(refusalOf(big), QStringLiteral("The XML is too large to import (more than 64 MB)"));
    const QString missing = testsupport::scratchDir() + QStringLiteral("/none.xml");
    EXPECT_EQ(refusalOf(missing), QStringLiteral("The file ") + missing + QStringLiteral(" could not be read"));
    const QString folder = testsupport::scratchDir();
    // A folder exists but cannot be read as a file, and it gets the same message as a missing one.
    EXPECT_EQ(refusalOf(folder), QStringLiteral("The file ") + folder + QStringLiteral(" could not be read"));
}

TEST_F(OrderImportTest, ValuesStayValuesAndTheSystemColumnsAreNeverTaken)
{
    // An escaped end tag in a value is the value's text, not structure.
    const QString trick = line(QStringLiteral("NUT-M8"), QStringLiteral("1"),
                               QStringLiteral("      <linedescription>&lt;/linedescription&gt;&lt;priceoverride&gt;1"
                                              "</linedescription>\n      <sysuniqueid>5</sysuniqueid>\n"
                                              "      <sysusercreated>EVIL</sysusercreated>\n"));
    // The system columns are tried in two ways: as elements of the line in the XML, and as fixed
    // values for the header and for the line. The import goes through, as such values are dropped
    // and not refused.
    EXPECT_EQ(import(document(salesOrder(trick)), false, {}, QStringLiteral("SYSUSERMODIFIED=EVIL"), {},
                     QStringLiteral("SYSUNIQUEID=9")),
              QStringLiteral("SO1045"));
    // Comparing a null with a value gives null in SQL, so TRUE shows that both system columns are
    // filled, and with something other than what was sent. The escaped priceoverride tag stayed
    // inside the description, so that column is still 0 or null.
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"),
                     QStringLiteral("LINEDESCRIPTION,coalesce(PRICEOVERRIDE,0),SYSUNIQUEID<>5,SYSUSERCREATED<>'EVIL'"),
                     QStringLiteral("ORDERNUMBER='SO1045'")),
              QStringLiteral("</linedescription><priceoverride>1|0|TRUE|TRUE"));
    EXPECT_EQ(count(QStringLiteral("SALESHEADER"), QStringLiteral("SYSUSERMODIFIED='EVIL'")), 0);

    // A document escaped as a whole is unescaped once: what it escaped
    // twice stays text.
    QString whole = document(salesOrder(line(QStringLiteral("NUT-M8"), QStringLiteral("1"),
                                             QStringLiteral("      <linedescription>A &amp;lt; B</linedescription>\n"))));
    // The ampersands go first; done last, this would escape the ampersands of the new &lt; and
    // &gt; a second time. The description's &amp;lt; becomes &amp;amp;lt; here.
    whole.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    whole.replace(QLatin1Char('<'), QStringLiteral("&lt;")).replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    // The blank space in front shows that an escaped document is recognised, and its declaration
    // accepted, even when it does not start at the first character.
    EXPECT_EQ(import(QStringLiteral("\n  ") + whole), QStringLiteral("SO1046"));
    // Unescaping the whole turns &amp;amp;lt; back into &amp;lt;, and the XML reader turns that
    // into &lt;. One more round would store a bare less-than sign.
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("LINEDESCRIPTION"), QStringLiteral("ORDERNUMBER='SO1046'")),
              QStringLiteral("A &lt; B"));
}

TEST_F(OrderImportTest, AHeaderIsReadToItsGrandchildrenOnly)
{
    // The line's notes element holds a third level: it is dropped, so the
    // mapping to it finds nothing, while the grandchildren are kept.
    const QString deep = line(QStringLiteral("NUT-M8"), QStringLiteral("1"),
                              QStringLiteral("      <linedescription>Plain<deep>Hidden</deep></linedescription>\n"));
    EXPECT_EQ(import(document(salesOrder(deep)), false, {}, {}, QStringLiteral("LINENOTES=deep")),
              QStringLiteral("SO1045"));
    // The description keeps its own text without the nested part, and the quantity shows that the
    // elements beside it were still read.
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("LINEDESCRIPTION,LINENOTES,ORDERQTY"),
                     QStringLiteral("ORDERNUMBER='SO1045'")),
              QStringLiteral("Plain|null|1.0000"));
}

TEST_F(OrderImportTest, PriceFieldsAreAppendedOnce)
{
    QString sales = QStringLiteral("LINECODE,ORDERQTY,ORDERUNITPRICE");
    // The text is extended in place. ORDERUNITPRICE is already listed, so it keeps its position
    // and is not added again, while the missing sales fields follow in a fixed order.
    documents::AddLinePriceFields(false, sales);
    EXPECT_EQ(sales, QStringLiteral("LINECODE,ORDERQTY,ORDERUNITPRICE,STANDARDUNITPRICE,CUSTOMERUNITPRICE,"
                                    "CALCULATEDUNITPRICE,DISCOUNTPERCENT,EXTENDEDNETTPRICE,DISCOUNTAMOUNT,"
                                    "ORDERUNITTAX,EXTENDEDTAX,EXTENDEDTOTALPRICE,PRICEOVERRIDE"));
    QString purchase = QStringLiteral("LINECODE,PRICEOVERRIDE");
    // The true argument selects the purchase fields, a shorter set with other names for the
    // extended figures. PRICEOVERRIDE is found at the end of the list and not repeated;
    // ORDERUNITPRICE is not added although the list lacks it.
    documents::AddLinePriceFields(true, purchase);
    EXPECT_EQ(purchase,
              QStringLiteral("LINECODE,PRICEOVERRIDE,ORDERUNITTAX,EXTENDEDORDERTAX,EXTENDEDORDERPRICE"));
}

TEST_F(OrderImportTest, TheHeaderStartsWithTheCompanysNameAndNullStaysText)
{
    // Set before the import because the header takes its company name from this shared run state
    // and not from the XML.
    core::run().CompanyName = QStringLiteral("Demo Trading Ltd");
    QStringList seen;
    // Records the first column and its value just before each header is posted, and ignores the
    // other events. It holds seen by reference, so it must not be called after this test ends.
    const reporting::ImportRowEvent look = [&](const QString &event, const QString &, reporting::ImportRecord &row) {
        if (event == QLatin1String("XMLHeaderBeforePost"))
            seen << row.Columns.first() + QLatin1Char('=') + row.value(row.Columns.first()).toString();
    };
    QString xml = document(salesOrder(line(QStringLiteral("NUT-M8"), QStringLiteral("1"),
                                            QStringLiteral("      <linedescription> null </linedescription>\n"))));
    // The number can be swapped for a description because WEB generates its own, so the order is
    // not skipped.
    xml.replace(QStringLiteral("<ordernumber>X1</ordernumber>"),
                QStringLiteral("<orderdescription>null</orderdescription>"));
    // Called directly because the fixture's import has no parameter for the row event; that is why
    // the reads are refreshed by hand afterwards.
    EXPECT_EQ(documents::ImportOrdersFromXML(QStringLiteral("Sales Order"), xml, {}, {}, {}, {}, false, look),
              QStringLiteral("SO1045"));
    refreshReads();
    // The file's "Someone Else" is another system's name.
    EXPECT_EQ(seen, QStringList{QStringLiteral("COMPANYNAME=Demo Trading Ltd")});
    // A null column and the text null look the same in this output, so the second expression is
    // needed: FALSE proves that the word was stored as text.
    EXPECT_EQ(newest(QStringLiteral("SALESHEADER"), QStringLiteral("ORDERDESCRIPTION,ORDERDESCRIPTION is null"),
                     QStringLiteral("ORDERNUMBER='SO1045'")),
              QStringLiteral("null|FALSE"));
    // The spaces on both sides survive, so line values are not trimmed on the way in.
    EXPECT_EQ(newest(QStringLiteral("SALESLINES"), QStringLiteral("LINEDESCRIPTION"), QStringLiteral("ORDERNUMBER='SO1045'")),
              QStringLiteral(" null "));
}

TEST_F(OrderImportTest, APurchaseLinesFiguresAreTheBuyPriceAndTheRateUnrounded)
{
    // A separate item, price and tax rate keep the figures apart from the shared data, and a price
    // of 10.00 makes the tax easy to follow.
    rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('TAX15', 15)"),
          QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('WASHER', 'Washer', 'EA')"),
          QStringLiteral("insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, PURCHASEUNIT, UNITBUYPRICE) "
                         "values ('WASHER', 'Acme Supply', 'EA', 10.00)")});
    // 3 at 10.00 with 15 %: 1.5 of tax each, 4.5 in all, 34.5 with it.
    const QString purchase = QStringLiteral(
        "<purchaseorder><orderheader><ordertype>WEB</ordertype><supplier>Acme Supply</supplier>"
        "<orderline><codetype>Item Code</codetype><linecode>WASHER</linecode><lineunit>EA</lineunit>"
        "<orderqty>3</orderqty><taxcode>TAX15</taxcode><priceoverride>1</priceoverride></orderline></orderheader>"
        "</purchaseorder>");
    // The header has no date, and the line sends a price override of 1 but no price, so the price
    // has to come from the supplier's row.
    EXPECT_EQ(import(purchase, true, {}, {}, {}, {}, QStringLiteral("Purchase Order")), QStringLiteral("PO701"));
    // The sent override of 1 comes back as 0, since the price was calculated. The unit tax keeps
    // ten decimals, so 1.5 is multiplied by 3 as it is: 30 net and 4.5 tax make 34.5.
    EXPECT_EQ(newest(QStringLiteral("PURCHASELINES"),
                     QStringLiteral("ORDERUNITPRICE,ORDERUNITTAX,EXTENDEDORDERTAX,EXTENDEDORDERPRICE,PRICEOVERRIDE"),
                     QStringLiteral("ORDERNUMBER='PO701'")),
              QStringLiteral("10.0000|1.5000000000|4.5000|34.5000|0"));
}

} // namespace
