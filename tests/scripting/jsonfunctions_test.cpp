// The JSON script functions through real scripts: the four path readers,
// the rows of a statement as JSON and JSONP, the field mapping lines and a
// signature pad's strokes drawn into a bitmap file.
#include "scriptreachtest.h"

#include "core/frmdberror.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace {

const QString kBr = QStringLiteral("\r\n");

QString lines(const QStringList &Lines)
{
    return Lines.join(kBr) + kBr;
}

class JsonFunctionsTest : public scripttest::ScriptRunTest {
protected:
    // The script that reads Expression fails, and the database's refusal
    // naming NOSUCHCOLUMN was reported.
    bool stopsWithDatabaseError(const QString &Expression)
    {
        core::clearShownDBErrors();
        if (run(QStringLiteral("begin\n  API_STRING_OUT := ") + Expression + QStringLiteral(";\nend.")))
            return false;
        const QStringList shown = core::shownDBErrors();
        return shown.size() == 1 && shown.constFirst().contains(QLatin1String("NOSUCHCOLUMN"));
    }
};

TEST_F(JsonFunctionsTest, ReadersFollowTheKeyAndGiveTheTypeAsked)
{
    // What a reader gives: a text, a whole number, a floating number, a
    // Boolean, an empty text (a step that failed) or nothing at all (a text
    // that was never read as JSON).
    enum Kind { Text, Whole, Floating, Flag, EmptyText, Nothing };
    struct Case {
        const char *call;
        Kind kind;
        QVariant value;
    } cases[] = {
        // Segments by the delimiter, in any case; the reader's own path
        // inside a segment; an element of an array.
        {R"(ParseJSONAsString('{"a":{"b":"x"}}', 'a,b'))", Text, QStringLiteral("x")},
        {R"(ParseJSONAsString('{"a":{"b":"x"}}', 'a/b', '/'))", Text, QStringLiteral("x")},
        {R"(ParseJSONAsString('{"a":{"b":"x"}}', 'aXb', 'x'))", Text, QStringLiteral("x")},
        {R"(ParseJSONAsString('{"a":{"b":"x"}}', 'a.b'))", Text, QStringLiteral("x")},
        {R"(ParseJSONAsString('{"a":[{"b":"x"},{"b":"y"}]}', 'a[1],b'))", Text, QStringLiteral("y")},
        {R"(ParseJSONAsString('{"a":{"b":"x"}}', 'a,b,'))", Text, QStringLiteral("x")},
        // A text on the way that holds JSON of its own.
        {R"(ParseJSONAsString('{"s":"{\"t\":\"in\"}"}', 's,t'))", Text, QStringLiteral("in")},
        // A number read as text keeps its JSON form.
        {R"(ParseJSONAsString('{"n":12}', 'n'))", Text, QStringLiteral("12")},
        {R"(ParseJSONAsInteger('{"n":12}', 'n'))", Whole, qlonglong(12)},
        {R"(ParseJSONAsInteger('{"id":9007199254740993}', 'id'))", Whole, qlonglong(9007199254740993LL)},
        {R"(ParseJSONAsString('{"id":9007199254740993}', 'id'))", Text, QStringLiteral("9007199254740993")},
        {R"(ParseJSONAsString('{"p":2.25}', 'p'))", Text, QStringLiteral("2.25")},
        {R"(ParseJSONAsDouble('{"p":{"q":2.5}}', 'p,q'))", Floating, 2.5},
        {R"(ParseJSONAsBoolean('{"ok":true}', 'ok'))", Flag, true},
        {R"(ParseJSONAsBoolean('{"ok":false}', 'ok'))", Flag, false},
        // A missing member, a member of the wrong type, a step into a
        // number: an empty text.
        {R"(ParseJSONAsInteger('{"n":12}', 'm'))", EmptyText, QString()},
        {R"(ParseJSONAsInteger('{"n":12.5}', 'n'))", EmptyText, QString()},
        {R"(ParseJSONAsInteger('{"n":"12"}', 'n'))", EmptyText, QString()},
        {R"(ParseJSONAsBoolean('{"ok":"yes"}', 'ok'))", EmptyText, QString()},
        {R"(ParseJSONAsString('{"a":{"b":1}}', 'a'))", EmptyText, QString()},
        {R"(ParseJSONAsString('{"n":12}', 'n,m'))", EmptyText, QString()},
        // The authorisation server's refusal, exactly as it comes, is not
        // read; spaced otherwise it is an ordinary answer.
        {R"(ParseJSONAsString('{"error":"invalid_request"}', 'error'))", Nothing, QVariant()},
        {R"(ParseJSONAsString('{"error": "invalid_request"}', 'error'))", Text, QStringLiteral("invalid_request")},
        {R"(ParseJSONAsString('not json', 'a'))", Nothing, QVariant()},
        {R"(ParseJSONAsString('{"a":"x"}', ''))", Nothing, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        const QVariant got = valueOf(QString::fromUtf8(c.call));
        switch (c.kind) {
        case Nothing: EXPECT_FALSE(got.isValid()) << got.toString().toStdString(); break;
        case EmptyText:
            EXPECT_EQ(got.metaType().id(), QMetaType::QString);
            EXPECT_EQ(got.toString(), QString());
            break;
        case Text:
            EXPECT_EQ(got.metaType().id(), QMetaType::QString);
            EXPECT_EQ(got.toString(), c.value.toString());
            break;
        case Whole:
            EXPECT_EQ(got.metaType().id(), QMetaType::LongLong);
            EXPECT_EQ(got.toLongLong(), c.value.toLongLong());
            break;
        case Floating:
            EXPECT_EQ(got.metaType().id(), QMetaType::Double);
            EXPECT_DOUBLE_EQ(got.toDouble(), c.value.toDouble());
            break;
        case Flag:
            EXPECT_EQ(got.metaType().id(), QMetaType::Bool);
            EXPECT_EQ(got.toBool(), c.value.toBool());
            break;
        }
    }
}

TEST_F(JsonFunctionsTest, OneAnswerReadKeyByKeyThenAnotherOfTheSameLength)
{
    EXPECT_EQ(textOf(QStringLiteral(
                  R"(ParseJSONAsString('{"a":"1","b":"x"}', 'a') + ParseJSONAsString('{"a":"1","b":"x"}', 'b') + )"
                  R"(ParseJSONAsString('{"a":"2","b":"y"}', 'a') + ParseJSONAsString('{"a":"2","b":"y"}', 'b'))")),
              QStringLiteral("1x2y"));
}

TEST_F(JsonFunctionsTest, RowsComeOutLineByLineAsJsonAndJsonp)
{
    const QString none = QStringLiteral("select cast(''A'' as varchar(5)) as CODE, 1 as QTY from RDB$DATABASE "
                                        "where 1 = 0");
    // Two rows of a text column CODE and an integer column QTY.
    const QString two = QStringLiteral("select cast(''A1'' as varchar(5)) as CODE, 5 as QTY from RDB$DATABASE "
                                       "union all select ''B2'', 7 from RDB$DATABASE");
    // A backslash, a double quote, a line feed and a carriage return; a
    // null number; the last column left out.
    const QString awkward = QStringLiteral(
        "select ''a\\b'' as A, ''a\"b'' as B, ''x'' || ascii_char(10) || ''y'' || ascii_char(13) as C, "
        "cast(null as integer) as N, 9 as GRIDSYSUNIQUEID, 4 as SYSUNIQUEID from RDB$DATABASE");
    const QString keyed = QStringLiteral("select cast(:K as varchar(10)) as K from RDB$DATABASE");
    const struct {
        QString call;
        QString expected;
    } cases[] = {
        // No row: one blank record, or with it off the bare brackets.
        {QStringLiteral("SQLToJSONData('%1')").arg(none),
         lines({"[", "{", R"("CODE":"",)", R"("QTY":"")", "}", "]"})},
        {QStringLiteral("SQLToJSONData('%1', '', False, False)").arg(none), lines({"[", "]"})},
        {QStringLiteral("SQLToJSONData('%1')").arg(two),
         lines({"[", "{", R"("CODE":"A1",)", R"("QTY":5)", "}", ",", "{", R"("CODE":"B2",)", R"("QTY":7)", "}",
                "]"})},
        // The example call of a page: the callback first, the count and
        // the data member, the array, the closing line.
        {QStringLiteral("SQLToJSONPData('cb', '%1')").arg(two),
         lines({"cb({", R"("totalResultsCount":2,)", R"("jsondata":)", "[", "{", R"("CODE":"A1",)", R"("QTY":5)",
                "}", ",", "{", R"("CODE":"B2",)", R"("QTY":7)", "}", "]", "})"})},
        {QStringLiteral("SQLToJSONPData('cb', '%1', '', False, False)").arg(none),
         lines({"cb({", R"("totalResultsCount":0,)", R"("jsondata":)", "[", "]", "})"})},
        // No value breaks out of its string; the member before a left-out
        // last column loses its comma; SYSUNIQUEID only when asked for.
        {QStringLiteral("SQLToJSONData('%1')").arg(awkward),
         lines({"[", "{", R"("A":"a\\b",)", R"("B":"a\"b",)", R"("C":"x&#10y&#13",)", R"("N":null)", "}", "]"})},
        {QStringLiteral("SQLToJSONData('%1', '', True)").arg(awkward),
         lines({"[", "{", R"("A":"a\\b",)", R"("B":"a\"b",)", R"("C":"x&#10y&#13",)", R"("N":null,)",
                R"("SYSUNIQUEID":4)", "}", "]"})},
        // Dates, times and flags as the database layer writes them.
        {QStringLiteral("SQLToJSONData('select timestamp ''2027-01-02 10:30:00'' as STAMPED, date ''2027-01-02'' as SHIPDAY, "
                        "true as DONE from RDB$DATABASE')"),
         lines({"[", "{", R"("STAMPED":"2027-01-02 10:30:00",)", R"("SHIPDAY":"2027-01-02",)", R"("DONE":"True")", "}",
                "]"})},
        // The key value is the statement's first parameter.
        {QStringLiteral("SQLToJSONData('%1', 'K-7')").arg(keyed), lines({"[", "{", R"("K":"K-7")", "}", "]"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call.toStdString());
        EXPECT_EQ(textOf(c.call), c.expected);
    }

    // A statement the database refuses stops the script; the user is shown
    // the database's error.
    EXPECT_TRUE(stopsWithDatabaseError(QStringLiteral("SQLToJSONData('select NOSUCHCOLUMN from RDB$DATABASE')")));
}

TEST_F(JsonFunctionsTest, FieldMappingHasALinePerColumnTheLastWithoutItsComma)
{
    EXPECT_EQ(textOf(QStringLiteral("JSONFieldMapping('select CUSTOMER as CODE, CUSTOMERINVOICENAME as NAME, SYSUNIQUEID, "
                                    "0 as GRIDSYSUNIQUEID from CUSTOMERMASTER')")),
              lines({R"({ name: "CODE", mapping: "CODE" },)", R"({ name: "NAME", mapping: "NAME" })"}));
    EXPECT_EQ(textOf(QStringLiteral("JSONFieldMapping('select SYSUNIQUEID from CUSTOMERMASTER')")), QString());
    EXPECT_TRUE(stopsWithDatabaseError(QStringLiteral("JSONFieldMapping('select NOSUCHCOLUMN from RDB$DATABASE')")));

    // A statement that would write writes nothing.
    execOn(company, {QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP) values ('KEEP')")});
    EXPECT_FALSE(run(QStringLiteral("begin\n  API_STRING_OUT := JSONFieldMapping('delete from ANALYSISGROUPS');\nend.")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS")), 1);
}

TEST_F(JsonFunctionsTest, SignatureStrokesAreDrawnIntoA24BitBitmap)
{
    const QString file = programDir + QStringLiteral("/sign.bmp");
    // A horizontal red stroke 3 pixels wide and a black one of 1 pixel, as
    // a signature pad sends them, on the default 198 x 55 bitmap.
    const QString strokes = QStringLiteral(R"([{"lx":10,"ly":10,"mx":30,"my":10}, {"lx":50,"ly":40,"mx":90,"my":40}])");
    ASSERT_TRUE(run(QStringLiteral("begin\n  JSONImageToBitmap(%1, %2, clRed, 3);\nend.")
                        .arg(quoted(strokes), quoted(file))))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    QFile bmp(file);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray head = bmp.read(30);
    ASSERT_EQ(head.left(2), QByteArray("BM"));
    auto le = [&head](int at, int size) {
        quint32 v = 0;
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | quint8(head.at(at + i));
        return v;
    };
    EXPECT_EQ(le(18, 4), 198u); // width
    EXPECT_EQ(le(22, 4), 55u);  // height
    EXPECT_EQ(le(28, 2), 24u);  // bits per pixel
    bmp.close();
    const QImage image(file);
    EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 11), QColor(Qt::red));
    // Both strokes in red: the pen is the one given for the whole call.
    EXPECT_EQ(image.pixelColor(70, 40), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(20, 30), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(70, 44), QColor(Qt::white));

    // A blank text draws and writes nothing.
    const QString none = programDir + QStringLiteral("/none.bmp");
    ASSERT_TRUE(run(QStringLiteral("begin\n  JSONImageToBitmap('  ', %1);\nend.").arg(quoted(none))));
    EXPECT_FALSE(QFile::exists(none));

    // A coordinate that is not a whole number, a file that cannot be
    // written: the script stops with the error.
    EXPECT_FALSE(run(QStringLiteral("begin\n  JSONImageToBitmap('[{\"lx\":1,\"ly\":x,\"mx\":2,\"my\":3}]', %1);\nend.")
                         .arg(quoted(none))));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().constFirst().contains(QLatin1String("'x' is not a valid integer value")))
        << messageTexts().constFirst().toStdString();
    EXPECT_FALSE(QFile::exists(none));
    const QString nowhere = programDir + QStringLiteral("/missing/folder/sign.bmp");
    EXPECT_FALSE(run(QStringLiteral("begin\n  JSONImageToBitmap(%1, %2);\nend.").arg(quoted(strokes), quoted(nowhere))));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().constFirst().contains(QLatin1String("Cannot create file"))) << messageTexts().constFirst().toStdString();
}

} // namespace
