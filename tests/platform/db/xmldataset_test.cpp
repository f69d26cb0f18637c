// Datasets written as XML data packets and read back, and the text search
// that takes the packets apart (strings and mapped files).
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/seekinxml.h"
#include "platform/db/values.h"
#include "platform/db/xmldataset.h"
#include "support/testdb.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

using namespace db;

namespace {

// The tests drive TSeekInXMLFile over strings and mapped files, and TXMLDataset over packets that
// are written, read back or refused. packetOf lets a dataset write its own packet, while
// handPacket builds one from lines, so that a test can spoil a single detail. Refusals arrive as
// UsageError, which messageOf turns into text for comparing. holdOld fills a table before a read,
// so that afterwards an untouched table can be told from an emptied or refilled one. Text is
// UTF-16: positions count characters, and files hold two bytes for each.
const QString kBr = QStringLiteral("\r\n");

// Gives the message of the UsageError that the call throws, or a fixed text when it returns, so
// that one comparison covers both outcomes. Exceptions of other types are not caught here and fail
// the test that made the call.
QString messageOf(const std::function<void()> &Call)
{
    try {
        Call();
    } catch (const UsageError &e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// The bytes as they lie in memory, two for each UTF-16 unit, with no closing zero and no
// byte-order mark, which is how the packets are stored in files.
QByteArray utf16(const QString &Text)
{
    return QByteArray(reinterpret_cast<const char *>(Text.utf16()), Text.size() * 2);
}

QString scratchFile(const QString &Name)
{
    return testsupport::scratchDir() + QLatin1Char('/') + Name;
}

// ---------------------------------------------------------------- search

TEST(SeekInXMLTest, FindsOccurrencesWithoutOverlapInTheirRange)
{
    struct Case {
        QString text, pattern;
        // The end is the position after the last character searched, and a match has to fit before
        // it. In "xxabyy" the pair "ab" lies at 2 and 3, so an end of 4 finds it and an end of 3
        // does not. In "x]]>]]>" the second "]]>" would need 4 + 3 = 7, one more than the end of
        // 6.
        qint64 begin, end;
        // A search goes on behind the whole match, not one character further: "aa" in "aaaa" is
        // found at 0 and 2, never at 1.
        QList<qint64> found; // FindFirst, then FindNext until -1
        bool caseSensitive;
    } cases[] = {
        {QStringLiteral("ababab"), QStringLiteral("ab"), 0, 100, {0, 2, 4, -1}, false},
        {QStringLiteral("aaaa"), QStringLiteral("aa"), 0, 4, {0, 2, -1}, false},
        {QStringLiteral("aaa"), QStringLiteral("aa"), 0, 3, {0, -1}, false},
        // The same for a tag-like pattern (found by its first character).
        {QStringLiteral("<<<<<"), QStringLiteral("<<"), 0, 5, {0, 2, -1}, false},
        {QStringLiteral("x]]>]]>"), QStringLiteral("]]>"), 0, 6, {1, -1}, false},
        // The pattern as the range's last characters, and one character
        // short of them.
        {QStringLiteral("xxabyy"), QStringLiteral("ab"), 0, 4, {2, -1}, false},
        {QStringLiteral("xxabyy"), QStringLiteral("ab"), 0, 3, {-1}, false},
        {QStringLiteral("xxabyy"), QStringLiteral("ab"), 3, 6, {-1}, false},
        // A range shorter than the pattern finds nothing, without error.
        {QStringLiteral("abcdef"), QStringLiteral("abc"), 0, 2, {-1}, false},
        // Below 0 counts as 0, past the end as the end.
        {QStringLiteral("abcab"), QStringLiteral("ab"), -5, 1000, {0, 3, -1}, false},
        // Letter case: the fold, and none when asked.
        {QStringLiteral("<ROW><Row>"), QStringLiteral("<row>"), 0, 10, {0, 5, -1}, false},
        {QStringLiteral("<ROW><row>"), QStringLiteral("<row>"), 0, 10, {5, -1}, true},
        // Characters past 255 in text and pattern, folded by their own
        // lower case (the skip of a character above 255 is never taken
        // from another character's entry).
        {QStringLiteral("ЖЖЖab"), QStringLiteral("ab"), 0, 5, {3, -1}, false},
        {QStringLiteral("xxZOË yy zoë"), QStringLiteral("Zoë"), 0, 12, {2, 9, -1}, false},
        {QStringLiteral("ΩMEGA ωmega"), QStringLiteral("ωmega"), 0, 11, {0, 6, -1}, false},
        {QStringLiteral("\u0161a\u0161b\u0162ab"), QStringLiteral("\u0162ab"), 0, 7, {4, -1}, true},
        {QStringLiteral("ĀĀ\u0100"), QStringLiteral("\u0100"), 0, 3, {0, 1, 2, -1}, true},
    };
    for (const Case &c : cases) {
        TSeekInXMLFile seek;
        seek.setText(c.text);
        seek.CaseSensitive = c.caseSensitive;
        QList<qint64> found;
        // Neither a position nor the -1 of a failed search, so a FindFirst that left the variable
        // alone would show in the list.
        qint64 at = -2;
        seek.FindFirst(c.pattern, c.begin, at, c.end);
        found << at;
        // The longest expected list has four entries. The limit of ten ends the loop if FindNext
        // should stop moving forward, and the comparison then fails instead of the test hanging.
        while (at >= 0 && found.size() < 10) {
            seek.FindNext(at);
            found << at;
        }
        EXPECT_EQ(found, c.found) << c.text.toStdString() << " / " << c.pattern.toStdString();
    }
}

TEST(SeekInXMLTest, RefusesSearchesWithNothingToDoAndCopiesStretches)
{
    TSeekInXMLFile seek;
    // Starts as a plausible position, so that the -1 below proves that a refused search resets it.
    qint64 at = 7;
    EXPECT_EQ(messageOf([&] { seek.FindFirst(QStringLiteral("a"), 0, at, 10); }),
              QStringLiteral("Nothing to search in..."));
    EXPECT_EQ(at, -1);
    seek.setText(QStringLiteral("0123456789"));
    EXPECT_EQ(messageOf([&] { seek.FindFirst(QString(), 0, at, 10); }), QStringLiteral("Nothing to search For..."));
    // An empty range, a reversed one, and one that starts behind the text. In the last the end 30
    // is drawn in to the length 10, so the begin of 20 lies beyond it.
    for (const auto &[begin, end] : {std::pair<qint64, qint64>{5, 5}, {6, 5}, {20, 30}})
        EXPECT_EQ(messageOf([&, begin = begin, end = end] { seek.FindFirst(QStringLiteral("5"), begin, at, end); }),
                  QStringLiteral("Begin position can not exceed End position"))
            << begin << "-" << end;
    // The text stays after a refused search.
    seek.FindFirst(QStringLiteral("78"), 0, at, 10);
    EXPECT_EQ(at, 7);

    // Here both positions are included, unlike the end of a search: 5 to 5 is one character, 2 to
    // 4 are three, and an end before the begin gives nothing. An end past the text is cut to its
    // last character.
    EXPECT_EQ(seek.CopyToString(5, 4), QString());
    EXPECT_EQ(seek.CopyToString(5, 5), QStringLiteral("5"));
    EXPECT_EQ(seek.CopyToString(2, 4), QStringLiteral("234"));
    EXPECT_EQ(seek.CopyToString(8, 50), QStringLiteral("89"));

    // The text reads up to its first zero; the stream has it all, two bytes
    // a character.
    seek.setText(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd"));
    EXPECT_EQ(seek.Text(), QStringLiteral("ab"));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    seek.SaveToStream(out);
    // Five characters make ten bytes. The length is given to QByteArray because the content holds
    // zeros.
    EXPECT_EQ(out.data(), QByteArray("a\0b\0\0\0c\0d\0", 10));
    seek.Clear();
    EXPECT_FALSE(seek.hasText());
    QBuffer none;
    none.open(QIODevice::WriteOnly);
    // With nothing loaded, saving writes nothing and raises no error.
    seek.SaveToStream(none);
    EXPECT_TRUE(none.data().isEmpty());
}

TEST(SeekInXMLTest, MapsFilesAndSaysWhyOneCannotBe)
{
    const QString missing = scratchFile(QStringLiteral("nosuch.xml"));
    const QString empty = scratchFile(QStringLiteral("empty.xml"));
    // The temporary creates the file and closes it at the end of the statement, leaving it with no
    // bytes. A mapping of length 0 is refused by the system, which is what the third case expects
    // to be told.
    QFile(empty).open(QIODevice::WriteOnly);
    struct Case {
        QString name, message;
    } cases[] = {
        {QString(), QStringLiteral("No FileName Given...")},
        {missing, missing + QStringLiteral("\rDoes NOT Exist...")},
        {empty, QStringLiteral("MapFile Could not be opened.")},
    };
    for (const Case &c : cases) {
        TSeekInXMLFile seek;
        // Text from before the failed load must not survive it, or a later search would run over
        // the wrong content.
        seek.setText(QStringLiteral("old"));
        EXPECT_EQ(messageOf([&] { seek.LoadFromFile(c.name); }), c.message);
        EXPECT_FALSE(seek.hasText()) << c.message.toStdString();
        EXPECT_TRUE(seek.FileName().isEmpty());
    }

    // An odd number of bytes: the last one is no character.
    const QString path = scratchFile(QStringLiteral("packet.xml"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Eleven characters are 22 bytes, and the added one makes 23; half of that, rounded down,
        // is the length of 11 expected below.
        f.write(utf16(QStringLiteral("<A><b>ä</B>")) + QByteArray("x"));
    }
    TSeekInXMLFile seek;
    // Setting the name loads the file as well; no separate call to LoadFromFile is needed.
    seek.setFileName(path);
    EXPECT_EQ(seek.FileName(), path);
    EXPECT_EQ(seek.length(), 11);
    qint64 at = -1;
    seek.FindFirst(QStringLiteral("</b>"), 0, at, 100);
    // The two opening tags take 0 to 5 and the letter takes 6, so the closing tag starts at 7. It
    // is written with a capital B in the file and is found because case is ignored by default.
    EXPECT_EQ(at, 7);
    EXPECT_EQ(seek.CopyToString(6, 6), QStringLiteral("ä"));
    seek.Clear();
    EXPECT_TRUE(seek.FileName().isEmpty());
    EXPECT_EQ(seek.length(), 0);
}

TEST(SeekInXMLTest, SearchesAThreeGigabyteFileInPlace)
{
    // A sparse file: 3 GB of nothing but a tag near its end, past what a
    // 32-bit position holds in bytes.
    const QString path = scratchFile(QStringLiteral("huge.xml"));
    // The LL makes the whole product 64 bits wide; 3221225472 does not fit in a 32-bit int.
    const qint64 size = 3LL * 1024 * 1024 * 1024;
    const QString tag = QStringLiteral("<ROW>");
    // The position itself, 1610612636, would still fit in 32 bits, but its byte offset is twice
    // that, 3221225272, and would not. A byte offset computed in a narrow type would therefore
    // miss the tag.
    const qint64 tagAt = size / 2 - 100; // in characters
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(size));
        ASSERT_TRUE(f.seek(tagAt * 2));
        f.write(utf16(tag));
    }
    TSeekInXMLFile seek;
    seek.LoadFromFile(path);
    EXPECT_EQ(seek.length(), size / 2);
    qint64 at = -1;
    // The thousand characters before the tag are zeros. The search has to pass over them, although
    // Text() stops at the first zero.
    seek.FindFirst(QStringLiteral("<row>"), tagAt - 1000, at, seek.length());
    EXPECT_EQ(at, tagAt);
    // Goes on behind the tag up to the end given to FindFirst, through the 95 characters that
    // remain, and finds no other.
    seek.FindNext(at);
    EXPECT_EQ(at, -1);
    EXPECT_EQ(seek.CopyToString(tagAt, tagAt + 4), tag);
    seek.Clear();
    QFile::remove(path);
}

// ---------------------------------------------------------------- packets

void defineItems(MemTable &T)
{
    // The order counts: tests address these fields by index, and the packet's lines follow it. The
    // first four lines of a packet are headers, so the field with index 2 is described on
    // lines[6].
    T.addField(QStringLiteral("ID"), FieldType::Integer);
    T.addField(QStringLiteral("NAME"), FieldType::VarChar, 20);
    T.addField(QStringLiteral("PRICE"), FieldType::Numeric, 15, 4);
    T.addField(QStringLiteral("NOTE"), FieldType::BlobText);
    T.addField(QStringLiteral("WHEN"), FieldType::Timestamp);
    T.addField(QStringLiteral("OK"), FieldType::Boolean);
}

// Appends and posts one row with the first three fields set; NOTE, WHEN and OK stay null. The new
// row is left as the current one, which is why tests can call edit() right after it to fill in the
// rest.
void addItem(MemTable &T, const QVariant &Id, const QVariant &Name, const QVariant &Price = QVariant())
{
    T.append();
    T.fieldByName(QStringLiteral("ID")).setValue(Id);
    T.fieldByName(QStringLiteral("NAME")).setValue(Name);
    T.fieldByName(QStringLiteral("PRICE")).setValue(Price);
    T.post();
}

QString packetOf(DataSet &D)
{
    TXMLDataset x;
    x.setDataSet(&D);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    x.SaveToStream(&out);
    const QByteArray &b = out.data();
    // The bytes are taken in pairs as characters. This constructor copies them, so the text
    // outlives the buffer it came from.
    return QString(reinterpret_cast<const QChar *>(b.constData()), b.size() / 2);
}

// A packet of our own making, around Fields (fielddef lines) and Rows.
QString handPacket(const QString &Head, const QStringList &Fields, const QStringList &Rows, int Count = -1)
{
    QStringList lines{QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"), Head,
                      QStringLiteral("<metadata fielddefs=\"yes\" indexdefs=\"no\" recorddata=\"yes\" changes=\"yes\">"),
                      QStringLiteral("<fielddefs count=\"%1\">").arg(Fields.size())};
    lines << Fields;
    // The stated number of rows is the real one unless Count gives another. The default is -1
    // rather than 0, because 0 is itself a count that one test states.
    lines << QStringLiteral("</fielddefs>") << QStringLiteral("<indexdefs count=\"0\">")
          << QStringLiteral("</indexdefs>") << QStringLiteral("</metadata>")
          << QStringLiteral("<recorddata count=\"%1\">").arg(Count < 0 ? Rows.size() : Count);
    for (const QString &r : Rows)
        lines << QStringLiteral("<row>") << r << QStringLiteral("</row>");
    lines << QStringLiteral("</recorddata>") << QStringLiteral("</datapacket>");
    // The last line gets its line break too, as in the packets that the writer makes.
    return lines.join(kBr) + kBr;
}

// A valid head: version 2.000, written on 3 April 2026 at 05:06:07.008. Tests derive bad heads
// from it by replacing exact pieces such as month="4"; if the wording here changes, those
// replacements silently do nothing.
const QString kHead = QStringLiteral(
    "<datapacket version=\"2.000\" destination=\"\" day=\"3\" month=\"4\" year=\"2026\" hour=\"5\" min=\"6\" "
    "sec=\"7\" msec=\"8\">");
// The label differs from the name in case, so a test can tell whether it was really taken from the
// packet.
const QString kCodeDef = QStringLiteral(
    "<fielddef name=\"CODE\" fieldkind=\"data\" datatype=\"string\" fieldsize=\"10\" displaylabel=\"Code\" "
    "editmask=\"\" displaywidth=\"10\" fieldindex=\"0\" required=\"false\" readonly=\"false\"/>");
const QString kQtyDef = QStringLiteral(
    "<fielddef name=\"QTY\" fieldkind=\"data\" datatype=\"integer\" fieldsize=\"0\" displaylabel=\"QTY\" "
    "editmask=\"\" displaywidth=\"10\" fieldindex=\"1\" required=\"false\" readonly=\"false\"/>");

// A table already holding one field and one row: what "untouched" means.
void holdOld(MemTable &T)
{
    // The name occurs in none of the packets, so the list of field names alone shows whether the
    // old definitions are still there.
    T.addField(QStringLiteral("OLD"), FieldType::VarChar, 5);
    T.open();
    T.append();
    T.fieldByName(QStringLiteral("OLD")).setValue(QStringLiteral("kept"));
    T.post();
}

bool isOld(MemTable &T)
{
    // The order of the conditions matters: the field is read only once the table is known to be
    // open with just this field and one row.
    return T.isActive() && T.fieldNames() == QStringList{QStringLiteral("OLD")} && T.recordCount() == 1
        && T.fieldByName(QStringLiteral("OLD")).asString() == QLatin1String("kept");
}

TEST(XMLDatasetTest, WritesThePacketLineByLine)
{
    MemTable t;
    defineItems(t);
    t.open();
    // Null, empty and three characters; a number, a Boolean and a date.
    addItem(t, 1, QVariant());
    addItem(t, 2, QString(QLatin1String("")), QStringLiteral("12.5"));
    addItem(t, 3, QStringLiteral("abc"));
    // The third row is still current after its post, so the edit fills the fields that addItem
    // left null.
    t.edit();
    t.fieldByName(QStringLiteral("OK")).setValue(true);
    t.fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("Zoë"));
    t.post();
    // The label holds a quote, an ampersand and both angle brackets, the characters that would
    // break an attribute if they were written as they are.
    t.fieldByName(QStringLiteral("ID")).displayLabel = QStringLiteral("No. \"1\" & <2>");

    const QDateTime before = QDateTime::currentDateTime();
    const QString packet = packetOf(t);
    ASSERT_TRUE(packet.endsWith(kBr));
    // The final line break is taken off first, otherwise the split would add an empty line at the
    // end and the checks counted from the end would be off by one.
    const QStringList lines = packet.chopped(2).split(kBr);
    // Stops the test here if the packet is too short, since the checks that follow index the list
    // directly.
    ASSERT_GE(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("<?xml version=\"1.0\" standalone=\"yes\"?>"));
    const QDate today = before.date();
    // Only the date is compared; the time of day is not known exactly, so the check ends where the
    // hour's value begins.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("<datapacket version=\"2.000\" destination=\"\" day=\"%1\" "
                                                   "month=\"%2\" year=\"%3\" hour=\"")
                                        .arg(today.day())
                                        .arg(today.month())
                                        .arg(today.year())))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QLatin1String("\" min=\"")) && lines[1].contains(QLatin1String("\" msec=\"")));
    EXPECT_EQ(lines[2], QStringLiteral("<metadata fielddefs=\"yes\" indexdefs=\"no\" recorddata=\"yes\" changes=\"yes\">"));
    EXPECT_EQ(lines[3], QStringLiteral("<fielddefs count=\"6\">"));
    EXPECT_EQ(lines[4], QStringLiteral("<fielddef name=\"ID\" fieldkind=\"data\" datatype=\"integer\" fieldsize=\"0\" "
                                       "displaylabel=\"No. &quot;1&quot; &amp; &lt;2&gt;\" editmask=\"\" "
                                       "displaywidth=\"10\" fieldindex=\"0\" required=\"false\" readonly=\"false\"/>"));
    EXPECT_EQ(lines[5], QStringLiteral("<fielddef name=\"NAME\" fieldkind=\"data\" datatype=\"string\" fieldsize=\"20\" "
                                       "displaylabel=\"NAME\" editmask=\"\" displaywidth=\"20\" fieldindex=\"1\" "
                                       "required=\"false\" readonly=\"false\"/>"));
    // A decimal column's size is its decimals.
    EXPECT_TRUE(lines[6].contains(QLatin1String("datatype=\"bcd\" fieldsize=\"4\"")));
    EXPECT_TRUE(lines[7].contains(QLatin1String("datatype=\"memo\"")));
    EXPECT_TRUE(lines[8].contains(QLatin1String("datatype=\"datetime\"")));
    EXPECT_TRUE(lines[9].contains(QLatin1String("datatype=\"boolean\"")));
    const QStringList tail{QStringLiteral("</fielddefs>"), QStringLiteral("<indexdefs count=\"0\">"),
                           QStringLiteral("</indexdefs>"), QStringLiteral("</metadata>"),
                           QStringLiteral("<recorddata count=\"3\">")};
    // Six field lines follow the four headers, so the closing part starts at 4 + 6 = 10. Its five
    // lines bring the first row to 15.
    EXPECT_EQ(lines.mid(10, 5), tail);
    // A null has no content and closes itself with a size of -1. That keeps it apart from a text
    // of length zero, which is written with size 0 and a closing tag of its own.
    const QString null = QStringLiteral("<field name=\"%1\" size=\"-1\"/>");
    const QStringList firstRow{QStringLiteral("<row>"), QStringLiteral("<field name=\"ID\" value=\"1\"/>"),
                               null.arg(QLatin1String("NAME")), null.arg(QLatin1String("PRICE")),
                               null.arg(QLatin1String("NOTE")), null.arg(QLatin1String("WHEN")),
                               null.arg(QLatin1String("OK")), QStringLiteral("</row>")};
    EXPECT_EQ(lines.mid(15, 8), firstRow);
    // The first row takes eight lines, its two tags and six fields, so the second begins at 15 + 8
    // = 23.
    const int second = 23;
    EXPECT_EQ(lines[second + 1], QStringLiteral("<field name=\"ID\" value=\"2\"/>"));
    // A text without characters has no CDATA section and takes two lines, which puts PRICE at the
    // fourth line after the row tag.
    EXPECT_EQ(lines.mid(second + 2, 2),
              (QStringList{QStringLiteral("<field name=\"NAME\" size=\"0\">"), QStringLiteral("</field>")}));
    // Only the beginning is compared, so zeros after the 12.5 are allowed.
    EXPECT_TRUE(lines[second + 4].startsWith(QLatin1String("<field name=\"PRICE\" value=\"12.5")));
    // Found by its content instead of counted, so the checks below do not depend on how many lines
    // the second row took.
    const int third = lines.indexOf(QStringLiteral("<field name=\"ID\" value=\"3\"/>"));
    ASSERT_GT(third, 0);
    // "abc" is YWJj; "Zoë" is the UTF-8 bytes 5A 6F C3 AB.
    const QStringList abc{QStringLiteral("<field name=\"NAME\" size=\"3\">"), QStringLiteral("<![CDATA["),
                          QStringLiteral("YWJj"), QStringLiteral("]]>"), QStringLiteral("</field>")};
    EXPECT_EQ(lines.mid(third + 1, 5), abc);
    // The size counts characters, not bytes: three are stated although the Base64 text holds four
    // bytes, because "ë" takes two in UTF-8. The reader checks content against this number.
    const QStringList zoe{QStringLiteral("<field name=\"NOTE\" size=\"3\">"), QStringLiteral("<![CDATA["),
                          QStringLiteral("Wm/Dqw=="), QStringLiteral("]]>"), QStringLiteral("</field>")};
    EXPECT_EQ(lines.mid(third + 7, 5), zoe);
    EXPECT_EQ(lines.at(third + 13), QStringLiteral("<field name=\"OK\" value=\"True\"/>"));
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{QStringLiteral("</row>"), QStringLiteral("</recorddata>"), QStringLiteral("</datapacket>")}));

    // Stored as UTF-16 little-endian, no byte-order mark.
    TXMLDataset x;
    x.setDataSet(&t);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    x.SaveToStream(&out);
    EXPECT_TRUE(out.data().startsWith(QByteArray("<\0?\0x\0m\0l\0", 10)));
}

TEST(XMLDatasetTest, ReadsBackWhatItWrote)
{
    MemTable t;
    defineItems(t);
    // These five come after the six common fields and get the indexes 6 to 10, which the checks
    // below use; together there are 11.
    t.addField(QStringLiteral("DAY"), FieldType::Date);
    t.addField(QStringLiteral("BIG"), FieldType::BigInt);
    t.addField(QStringLiteral("RATE"), FieldType::Double);
    t.addField(QStringLiteral("DATA"), FieldType::BlobBinary);
    t.addField(QStringLiteral("FIXED"), FieldType::Char, 3);
    t.open();
    addItem(t, 1, QVariant(), QStringLiteral("-0.0001"));
    addItem(t, 2, QString(QLatin1String("")), QStringLiteral("12345678.9012"));
    // The text contains the very characters that end a CDATA section. It travels as Base64, in
    // which they cannot occur, so the section is not closed early.
    addItem(t, 3, QStringLiteral("A & B < C \"q\" ]]>"));
    t.edit();
    t.fieldByName(QStringLiteral("NOTE")).setValue(QStringLiteral("Zoë\r\nline two €"));
    t.fieldByName(QStringLiteral("WHEN")).setValue(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 58, 125)));
    t.fieldByName(QStringLiteral("OK")).setValue(false);
    t.fieldByName(QStringLiteral("DAY")).setValue(QDate(2024, 2, 29));
    // Larger than 32 bits can hold, so a reader that went through an int would return another
    // number.
    t.fieldByName(QStringLiteral("BIG")).setValue(5000000000LL);
    // An eighth is exact in binary, so it can be compared without a tolerance.
    t.fieldByName(QStringLiteral("RATE")).setValue(0.125);
    // A zero byte and two bytes that are not valid UTF-8: binary content must not pass through a
    // text conversion on its way.
    t.fieldByName(QStringLiteral("DATA")).setValue(QByteArray("\x00\xff\x80", 3));
    t.fieldByName(QStringLiteral("FIXED")).setValue(QStringLiteral("ab"));
    t.post();
    t.fieldByName(QStringLiteral("NAME")).displayLabel = QStringLiteral("Name \"A&B\"");
    t.fieldByName(QStringLiteral("ID")).readOnly = true;

    MemTable u;
    // The target starts with another field and a row, so the read has to replace definitions as
    // well as data.
    holdOld(u);
    TXMLDataset x;
    x.setDataSet(&u);
    // Setting the text reads the packet into the dataset at once; there is no further call to
    // make.
    x.setText(packetOf(t));
    EXPECT_TRUE(u.isActive());
    // Has to hold before the loop below, which uses one index for the definitions of both tables.
    ASSERT_EQ(u.fieldNames(), t.fieldNames());
    for (int i = 0; i < t.fieldCount(); ++i)
        EXPECT_EQ(u.fieldDefs().at(i).type, t.fieldDefs().at(i).type) << i;
    EXPECT_EQ(u.fieldDefs().at(1).size, 20);
    EXPECT_EQ(u.fieldDefs().at(2).scale, 4);
    EXPECT_EQ(u.fieldDefs().at(3).type, FieldType::BlobText);
    EXPECT_EQ(u.fieldDefs().at(9).type, FieldType::BlobBinary);
    EXPECT_EQ(u.fieldDefs().at(10).type, FieldType::Char);
    EXPECT_EQ(u.fieldByName(QStringLiteral("NAME")).displayLabel, QStringLiteral("Name \"A&B\""));
    EXPECT_TRUE(u.fieldByName(QStringLiteral("ID")).readOnly);
    ASSERT_EQ(u.recordCount(), 3);
    // Reading leaves the table on its first row, not on the last one it appended; the calls to
    // next() below rely on that.
    EXPECT_EQ(u.recNo(), 0);
    EXPECT_EQ(x.RecordCount(), 3);
    EXPECT_EQ(x.FieldDefCount(), 11);
    EXPECT_EQ(x.IndexDefCount(), 0);
    // These come from the yes and no attributes of the metadata tag, where only the index
    // definitions are switched off.
    EXPECT_TRUE(x.HasFieldDefs() && x.HasRecordData() && x.HasChanges() && !x.HasIndexDefs());
    EXPECT_FLOAT_EQ(x.PacketVersion, 2.0f);
    // The time in the packet's head is the moment of writing, so it is compared with the clock,
    // allowing a minute.
    EXPECT_LE(qAbs(x.PacketTime.secsTo(QDateTime::currentDateTime())), 60);

    // Null stays null, empty stays empty text.
    EXPECT_TRUE(u.fieldByName(QStringLiteral("NAME")).isNull());
    u.next();
    EXPECT_FALSE(u.fieldByName(QStringLiteral("NAME")).isNull());
    EXPECT_EQ(u.fieldByName(QStringLiteral("NAME")).value(), QVariant(QString(QLatin1String(""))));
    EXPECT_EQ(u.fieldByName(QStringLiteral("PRICE")).value().value<Decimal>(), Decimal::parse(QStringLiteral("12345678.9012")));
    u.next();
    // Compares the third row, the only one with a value in each column, through sameValue instead
    // of through its text.
    for (int i = 0; i < t.fieldCount(); ++i)
        EXPECT_TRUE(sameValue(u.valueAt(2, i), t.valueAt(2, i)))
            << t.fieldDefs().at(i).name.toStdString() << ": " << u.valueAt(2, i).toString().toStdString();
    // The smallest step that four decimals allow, and negative: a sign or a digit lost on the way
    // would show here.
    EXPECT_EQ(u.valueAt(0, QStringLiteral("PRICE")).value<Decimal>(), Decimal::parse(QStringLiteral("-0.0001")));
}

TEST(XMLDatasetTest, AnEmptyDatasetGivesOpenFieldsWithoutRows)
{
    MemTable t;
    defineItems(t);
    t.open();
    const QString packet = packetOf(t);
    // The record tags are written even without rows. A reader can then tell an empty table, which
    // it opens, from a packet that has no record data, after which the table stays closed.
    EXPECT_TRUE(packet.contains(QStringLiteral("<recorddata count=\"0\">\r\n</recorddata>\r\n")));
    EXPECT_FALSE(packet.contains(QLatin1String("<row>")));
    MemTable u;
    holdOld(u);
    TXMLDataset x;
    x.setDataSet(&u);
    x.setText(packet);
    EXPECT_TRUE(u.isActive());
    EXPECT_EQ(u.fieldNames(), t.fieldNames());
    EXPECT_TRUE(u.isEmpty());
}

TEST(XMLDatasetTest, WritingLeavesTheDatasetAsItWas)
{
    MemTable t;
    defineItems(t);
    // Closed: written, and closed again.
    EXPECT_TRUE(packetOf(t).contains(QLatin1String("<recorddata count=\"0\">")));
    // The writer had to open the table for its field list, and must put it back as it found it.
    EXPECT_FALSE(t.isActive());
    t.open();
    addItem(t, 1, QStringLiteral("one"));
    addItem(t, 2, QStringLiteral("two"));
    // On its second row with an edit in progress: the edit is neither
    // posted nor lost, the row stays.
    t.last();
    t.edit();
    t.fieldByName(QStringLiteral("NAME")).setValue(QStringLiteral("twice"));
    // Written in the middle of an edit. The writer visits the rows itself, so the current row and
    // the unposted value both have to be as before when it returns.
    const QString packet = packetOf(t);
    EXPECT_TRUE(t.isEditing());
    EXPECT_EQ(t.recNo(), 1);
    EXPECT_EQ(t.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("twice"));
    t.cancel();
    // The cancel brings back the stored value, which shows that writing did not post the edit
    // behind the user's back.
    EXPECT_EQ(t.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("two"));
    EXPECT_TRUE(packet.contains(QLatin1String("<recorddata count=\"2\">")));

    // No dataset, no stream, a stream that takes nothing, a file in a
    // folder that does not exist: refused, and nothing half written.
    TXMLDataset x;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(messageOf([&] { x.SaveToStream(&out); }), QStringLiteral("Dataset not assigned"));
    x.setDataSet(&t);
    // A missing stream gives the same message as a missing dataset, although a dataset is set
    // here.
    EXPECT_EQ(messageOf([&] { x.SaveToStream(nullptr); }), QStringLiteral("Dataset not assigned"));
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    // Only the beginning is compared, because the reason follows it in the message.
    EXPECT_TRUE(messageOf([&] { x.SaveToStream(&readOnly); })
                    .startsWith(QLatin1String("The XML data packet could not be written")));
    const QString nowhere = scratchFile(QStringLiteral("nosuchfolder/p.xml"));
    EXPECT_TRUE(messageOf([&] { x.SaveToFile(nowhere); })
                    .startsWith(QLatin1String("The XML data packet could not be written")));
    EXPECT_FALSE(QFile::exists(nowhere));

    // A file overwritten whole, and read back in place.
    const QString path = scratchFile(QStringLiteral("items.xml"));
    {
        QFile old(path);
        old.open(QIODevice::WriteOnly);
        // Far longer than the packet that replaces it. If the file were not cut to its new length,
        // the rest of these bytes would stand behind the closing tag and the check of the file's
        // end would fail.
        old.write(QByteArray(100000, 'x'));
    }
    x.SaveToFile(path);
    {
        QFile written(path);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        EXPECT_TRUE(bytes.startsWith(QByteArray("<\0?\0x\0m\0l\0", 10)));
        EXPECT_TRUE(bytes.endsWith(utf16(QStringLiteral("</recorddata>\r\n</datapacket>\r\n"))));
    }
    MemTable u;
    TXMLDataset y;
    y.setDataSet(&u);
    y.LoadFromFile(path);
    EXPECT_EQ(u.recordCount(), 2);
    EXPECT_EQ(u.valueAt(1, QStringLiteral("NAME")).toString(), QStringLiteral("two"));
    EXPECT_EQ(messageOf([&] { y.LoadFromFile(scratchFile(QStringLiteral("nosuch.xml"))); }),
              QStringLiteral("File does not exist"));
    TXMLDataset z;
    // The missing dataset is reported although the file exists and holds a good packet, so it is
    // not the content that is refused.
    EXPECT_EQ(messageOf([&] { z.LoadFromFile(path); }), QStringLiteral("Dataset not assigned"));
    EXPECT_EQ(messageOf([&] { z.setText(packet); }), QStringLiteral("Dataset not assigned"));

    // A stream is read from its beginning wherever it stands.
    QBuffer in;
    in.setData(utf16(packet));
    in.open(QIODevice::ReadOnly);
    // Forty bytes are twenty characters, in the middle of the first line. The read still gives
    // both rows, so the position of the stream on entry does not matter.
    in.seek(40);
    MemTable v;
    TXMLDataset w;
    w.setDataSet(&v);
    w.LoadFromStream(&in);
    EXPECT_EQ(v.recordCount(), 2);
}

TEST(XMLDatasetTest, ReadsThePacketsOfItsRulesAndRefusesTheRest)
{
    // The Base64 text YWJj stands for the three letters abc, so the stated size of 3 is right; one
    // case below changes just that number.
    const QString codeRow = QStringLiteral("<field name=\"CODE\" size=\"3\">\r\n<![CDATA[\r\nYWJj\r\n]]>\r\n</field>");
    const QString qtyRow = QStringLiteral("<field name=\"QTY\" value=\"7\"/>");
    const QString both = codeRow + kBr + qtyRow;
    // Version 2.500 is too new and is refused, while 2.000 and the older 1.5 are read. The same
    // head serves the case with VERSION in capitals: its number would be refused if it were read,
    // so success there shows that it was not.
    const QString head25 = QString(kHead).replace(QLatin1String("2.000"), QLatin1String("2.500"));
    const QString head15 = QString(kHead).replace(QLatin1String("2.000"), QLatin1String("1.5"));
    // The space before the attribute goes with it, so the tag is well formed and lacks nothing but
    // the day.
    const QString noDay = QString(kHead).remove(QStringLiteral(" day=\"3\""));
    const QString badMonth = QString(kHead).replace(QLatin1String("month=\"4\""), QLatin1String("month=\"13\""));
    // The good packet, which several cases spoil with a replacement. A replacement works on each
    // occurrence, so opening and closing tags change together where both match.
    const QString full = handPacket(kHead, {kCodeDef, kQtyDef}, {both});
    // What the table holds after the read.
    enum After { Rows, Old, ClosedNew, ClosedEmpty };
    // The state after a read tells how far it came. Old means that the packet was turned down, or
    // passed over without an error, before the table was touched. ClosedNew and ClosedEmpty mean
    // that the read went beyond that point: the old row is gone and the table is closed. ClosedNew
    // goes with no error, ClosedEmpty with one.
    struct Case {
        const char *what;
        QString packet;
        After after;
        QString error; // the reason after "could not be read: ", empty: none
        int rows = 1;
    } cases[] = {
        {"the written form", full, Rows, QString()},
        {"an older version", handPacket(head15, {kCodeDef, kQtyDef}, {both}), Rows, QString()},
        {"a later version", handPacket(head25, {kCodeDef, kQtyDef}, {both}), Old,
         QStringLiteral("Incompatible file verion")},
        {"tags in capitals", QString(full)
                                 .replace(QLatin1String("<datapacket"), QLatin1String("<DATAPACKET"))
                                 .replace(QLatin1String("</datapacket>"), QLatin1String("</DataPacket>"))
                                 .replace(QLatin1String("<row>"), QLatin1String("<ROW>")),
         Rows, QString()},
        // An attribute name in capitals is not that attribute: the version
        // is taken as missing.
        {"VERSION in capitals", handPacket(QString(head25).replace(QLatin1String("version="), QLatin1String("VERSION=")),
                                           {kCodeDef, kQtyDef}, {both}),
         Rows, QString()},
        {"no day", handPacket(noDay, {kCodeDef, kQtyDef}, {both}), Old,
         QStringLiteral("its date and time are not valid")},
        {"month 13", handPacket(badMonth, {kCodeDef, kQtyDef}, {both}), Old,
         QStringLiteral("its date and time are not valid")},
        {"no data packet at all", QStringLiteral("<?xml version=\"1.0\"?><other/>"), Old, QString()},
        {"cut in its middle", full.left(full.indexOf(QLatin1String("YWJj"))), Old,
         QStringLiteral("the packet ends before the \"</datapacket>\" after a \"<datapacket\"")},
        {"no field definitions", QString(full).replace(QLatin1String("fielddefs"), QLatin1String("fieldlist")), Old,
         QString()},
        {"no record data", QString(full).replace(QLatin1String("recorddata"), QLatin1String("rowlist")), ClosedNew,
         QString()},
        {"a count that disagrees", handPacket(kHead, {kCodeDef, kQtyDef}, {both}, 2), ClosedEmpty,
         QStringLiteral("Insufficient Record Count Received")},
        {"a count of 0 with a row", handPacket(kHead, {kCodeDef, kQtyDef}, {both}, 0), Rows, QString()},
        {"three attributes", handPacket(kHead, {kCodeDef, kQtyDef},
                                        {QStringLiteral("<field name=\"QTY\" value=\"7\" size=\"1\"/>")}),
         ClosedEmpty, QStringLiteral("Insufficient number of parameters")},
        {"one attribute", handPacket(kHead, {kCodeDef, kQtyDef}, {QStringLiteral("<field name=\"QTY\"/>")}),
         ClosedEmpty, QStringLiteral("Insufficient number of parameters")},
        {"a NAME attribute", handPacket(kHead, {kCodeDef, kQtyDef}, {QStringLiteral("<field NAME=\"QTY\" value=\"7\"/>")}),
         ClosedEmpty, QStringLiteral("Unexpected parameter(s)")},
        {"value before name", handPacket(kHead, {kCodeDef, kQtyDef}, {QStringLiteral("<field value=\"7\" name=\"QTY\"/>")}),
         ClosedEmpty, QStringLiteral("Unexpected parameter(s)")},
        {"a size that disagrees", handPacket(kHead, {kCodeDef, kQtyDef}, {QString(codeRow).replace(QLatin1String("\"3\""), QLatin1String("\"4\""))}),
         ClosedEmpty, QStringLiteral("Unexpected CDATA Size")},
        {"no CDATA", handPacket(kHead, {kCodeDef, kQtyDef}, {QStringLiteral("<field name=\"CODE\" size=\"3\">\r\n</field>")}),
         ClosedEmpty, QStringLiteral("Unexpected CDATA Size")},
        {"a field it lacks", handPacket(kHead, {kCodeDef, kQtyDef}, {QStringLiteral("<field name=\"NOPE\" value=\"7\"/>")}),
         ClosedEmpty, QStringLiteral("the dataset has no field \"NOPE\"")},
        {"a value its field cannot take", handPacket(kHead, {kCodeDef, kQtyDef}, {QStringLiteral("<field name=\"QTY\" value=\"abc\"/>")}),
         ClosedEmpty, QStringLiteral("abc")},
        {"a row cut short", QString(full).replace(QLatin1String("</row>"), QLatin1String("</rov>")), ClosedEmpty,
         QStringLiteral("the packet ends before the \"</row>\" after a \"<row>\"")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        MemTable t;
        // A fresh table for each case, filled beforehand, since what is left of this row is half
        // of what the case checks.
        holdOld(t);
        TXMLDataset x;
        x.setDataSet(&t);
        // The message is kept, not compared at once, because the expectation depends on whether
        // the case names a reason.
        const QString message = messageOf([&] { x.setText(c.packet); });
        if (c.error.isEmpty())
            EXPECT_EQ(message, QStringLiteral("(no error)"));
        else
            EXPECT_TRUE(message.startsWith(QStringLiteral("The XML data packet could not be read: "))
                        && message.contains(c.error))
                << message.toStdString();
        switch (c.after) {
        case Rows:
            ASSERT_TRUE(t.isActive());
            EXPECT_EQ(t.fieldNames(), (QStringList{QStringLiteral("CODE"), QStringLiteral("QTY")}));
            // A stated count of 0 does not stop the row from being read, whereas a count of 2 for
            // one row is an error.
            ASSERT_EQ(t.recordCount(), c.rows);
            EXPECT_EQ(t.valueAt(0, 0).toString(), QStringLiteral("abc"));
            EXPECT_EQ(t.valueAt(0, 1).toInt(), 7);
            // The label is not the field's name in capitals, so it can only have come from the
            // field definition.
            EXPECT_EQ(t.fieldByName(QStringLiteral("CODE")).displayLabel, QStringLiteral("Code"));
            break;
        case Old:
            EXPECT_TRUE(isOld(t));
            break;
        case ClosedNew:
        case ClosedEmpty:
            // Closed rather than left with part of the rows: a failed read must not look like a
            // shorter table.
            EXPECT_FALSE(t.isActive());
            EXPECT_TRUE(t.recordCount() == 0);
            break;
        }
    }
}

TEST(XMLDatasetTest, ReadsOlderTextsAndManyFields)
{
    // One byte per character in the older packets: 0x80 is the euro sign,
    // 0xE9 "é"; valid UTF-8 of the stated length is read as such.
    const QString def = kCodeDef;
    // The stated size decides how the bytes are read. The bytes 5A 6F C3 AB are three characters
    // as UTF-8, so with a size of 3 they are "Zoë". With a size of 4 they are taken one by one,
    // and C3 and AB become two characters. The single bytes 80 and E9 are not valid UTF-8 and are
    // read in the older way.
    struct Case {
        QString base64;
        int size;
        QString text;
    } cases[] = {
        {QStringLiteral("gA=="), 1, QStringLiteral("€")},
        {QStringLiteral("6Q=="), 1, QStringLiteral("é")},
        {QStringLiteral("Wm/Dqw=="), 3, QStringLiteral("Zoë")},
        // The same bytes stated as four characters: four bytes of the older form.
        {QStringLiteral("Wm/Dqw=="), 4, QStringLiteral("ZoÃ«")},
        // Line breaks inside the Base64 text are skipped.
        {QStringLiteral("YW\r\nJj"), 3, QStringLiteral("abc")},
    };
    for (const Case &c : cases) {
        MemTable t;
        TXMLDataset x;
        x.setDataSet(&t);
        // The first arg fills in the size and the second the Base64 text; the row has one field,
        // so no other content can influence the result.
        x.setText(handPacket(kHead, {def},
                             {QStringLiteral("<field name=\"CODE\" size=\"%1\">\r\n<![CDATA[\r\n%2\r\n]]>\r\n</field>")
                                  .arg(c.size)
                                  .arg(c.base64)}));
        ASSERT_EQ(t.recordCount(), 1);
        EXPECT_EQ(t.valueAt(0, 0).toString(), c.text) << c.base64.toStdString();
    }

    // 300 fields, more than a fixed table of 256 would hold.
    MemTable wide;
    for (int i = 0; i < 300; ++i)
        wide.addField(QStringLiteral("F%1").arg(i), FieldType::Integer);
    wide.open();
    wide.append();
    // Each field gets twice its index, so a value that landed in the wrong column would be
    // noticed: the last must be 2 * 299 = 598.
    for (int i = 0; i < 300; ++i)
        wide.field(i).setValue(i * 2);
    wide.post();
    MemTable back;
    TXMLDataset x;
    x.setDataSet(&back);
    x.setText(packetOf(wide));
    ASSERT_EQ(back.fieldCount(), 300);
    EXPECT_EQ(x.FieldDefCount(), 300);
    // Checked at the far end, which is reached only if no field beyond the 256th was dropped or
    // wrapped round to an earlier one.
    EXPECT_EQ(back.valueAt(0, 299).toInt(), 598);
    EXPECT_EQ(back.fieldDefs().at(299).name, QStringLiteral("F299"));

    // Unknown and object type words make no field; the others map back.
    const QString typed = QStringLiteral(
        "<fielddef name=\"%1\" fieldkind=\"data\" datatype=\"%2\" fieldsize=\"%3\" displaylabel=\"%1\" editmask=\"\" "
        "displaywidth=\"10\" fieldindex=\"0\" required=\"%4\" readonly=\"false\"/>");
    MemTable types;
    TXMLDataset y;
    y.setDataSet(&types);
    // The arg with four texts fills its places in one pass, and the name goes into two of them. No
    // rows are given, so only the definitions are under test.
    y.setText(handPacket(kHead,
                         {typed.arg(QLatin1String("A"), QLatin1String("widestring"), QLatin1String("8"), QLatin1String("true")),
                          typed.arg(QLatin1String("B"), QLatin1String("adt"), QLatin1String("0"), QLatin1String("false")),
                          typed.arg(QLatin1String("C"), QLatin1String("currency"), QLatin1String("0"), QLatin1String("false")),
                          typed.arg(QLatin1String("D"), QLatin1String("nonsense"), QLatin1String("0"), QLatin1String("false")),
                          typed.arg(QLatin1String("E"), QLatin1String("largeint"), QLatin1String(""), QLatin1String("false")),
                          typed.arg(QLatin1String("F"), QLatin1String("unknown"), QLatin1String("0"), QLatin1String("false"))},
                         {}));
    // B, D and F are left out without an error, and the rest move up: C has index 1 and E index 2
    // in the checks that follow.
    ASSERT_EQ(types.fieldNames(), (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("E")}));
    EXPECT_EQ(types.fieldDefs().at(0).type, FieldType::VarChar);
    EXPECT_EQ(types.fieldDefs().at(0).size, 8);
    // Read from the packet: only this definition says "true" there.
    EXPECT_TRUE(types.fieldDefs().at(0).required);
    EXPECT_EQ(types.fieldDefs().at(1).type, FieldType::Numeric);
    // The packet states a size of 0 for the currency field, so the four decimals come from the
    // type word and not from the size.
    EXPECT_EQ(types.fieldDefs().at(1).scale, 4);
    EXPECT_EQ(types.fieldDefs().at(2).type, FieldType::BigInt);
}

} // namespace
