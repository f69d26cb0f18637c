// Random texts through the routines that take what users type: the comma
// text split, the quick search's condition and the lookup search's
// statement. None may hang, crash or grow without bound.
#include "common/frmqrylookup.h"
#include "common/listgrid.h"
#include "core/valuelists.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <random>

namespace {

// Characters that mean something to the routines, control characters, and
// ordinary letters, with NUL often among them.
QString randomText(std::mt19937 &random)
{
    static const char16_t alphabet[] = {u'\0', u'\0', u'"', u'"', u',', u',', u' ', u'\t', u'\n', u'\r', u'\x01',
                                        u'\x1f', u'\x7f', u'a', u'b', u'Z', u'9', u'\'', u':', u'%', u'=', u'.',
                                        u'\\', u'\u00e9', u'\u20ac', u'\xd800', u'\xdc00', u'\xfeff'};
    std::uniform_int_distribution<int> length(0, 48);
    std::uniform_int_distribution<int> pick(0, int(std::size(alphabet)) - 1);
    QString text;
    const int n = length(random);
    for (int i = 0; i < n; ++i)
        text += QChar(alphabet[pick(random)]);
    return text;
}

TEST(HostileText, RandomTextsThroughTheSplitTheSearchConditionAndTheLookupStatement)
{
    std::mt19937 random(20261217);
    db::SqlDataSet lookup(nullptr);
    lookup.setSelectSql(QStringLiteral("select ITEMCODE, ITEMDESCRIPTION from ITEMMASTER order by ITEMCODE"));
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    // A million texts, or as many as twenty seconds allow.
    for (; done < 1000000 && clock.elapsed() < 20000; ++done) {
        const QString text = randomText(random);
        const QStringList items = core::ParseCommaText(text);
        // Every item holds characters of the text: never more items than
        // separators allow.
        ASSERT_LE(items.size(), text.size() + 1) << done;
        const QString clean = ui::cleanTypedText(text);
        for (QChar c : clean)
            ASSERT_GE(c.unicode(), 0x20) << done;
        const common::SearchCondition s = common::BuildSearchCondition(
            nullptr, QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), nullptr, {text + QStringLiteral("=x")},
            QString(), true, text, QStringLiteral("ITEMCODE"), QString());
        ASSERT_TRUE(s.text.startsWith(QStringLiteral("SELECT ITEMCODE from ITEMMASTER where ("))) << done;
        // The typed words reach the statement only as parameters, and
        // without control characters.
        for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
            for (QChar c : it.key().startsWith(QLatin1String("TVSW")) ? it.value().toString() : QString())
                ASSERT_GE(c.unicode(), 0x20) << done;
        if (done % 16 == 0) {
            common::SetSearchStatement(lookup, nullptr, nullptr, text);
            lookup.setSelectSql(QStringLiteral("select ITEMCODE, ITEMDESCRIPTION from ITEMMASTER order by ITEMCODE"));
        }
    }
    EXPECT_GE(done, 10000);
    RecordProperty("texts", done);
}

TEST(HostileText, ControlCharactersLeaveTypedTextButMemosKeepTheirLines)
{
    const QString typed = QStringLiteral("a") + QChar(0) + QStringLiteral("b\tc\r\nd") + QChar(0x1b) + QStringLiteral("e");
    EXPECT_EQ(ui::cleanTypedText(typed), QStringLiteral("abcde"));
    EXPECT_EQ(ui::cleanTypedText(typed, true), QStringLiteral("ab\tc\r\nde"));
    EXPECT_EQ(core::ParseCommaText(QStringLiteral("one") + QChar(0) + QStringLiteral("two")),
              (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    EXPECT_EQ(core::ParseCommaText(QString(QChar(0))), QStringList{});
}

// What a user pastes into the data-aware editors reaches the field without
// its control characters; a memo keeps its line breaks and tabs.
TEST(HostileText, PastedTextReachesFieldsWithoutControlCharacters)
{
    db::MemTable table;
    table.addField(QStringLiteral("NAME"), db::FieldType::VarChar, 40);
    table.addField(QStringLiteral("NOTES"), db::FieldType::BlobText);
    table.open();
    table.append();
    table.post();
    ui::TDBEdit name;
    name.setDataBinding(&table, QStringLiteral("NAME"));
    ui::TDBMemo notes;
    notes.setDataBinding(&table, QStringLiteral("NOTES"));

    name.insert(QStringLiteral("Acme") + QChar(0) + QStringLiteral("\tLtd") + QChar(0x07));
    EXPECT_EQ(table.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("AcmeLtd"));
    notes.setPlainText(QStringLiteral("first\tline\nsecond") + QChar(0) + QStringLiteral(" line"));
    EXPECT_EQ(table.fieldByName(QStringLiteral("NOTES")).asString(), QStringLiteral("first\tline\nsecond line"));
}

} // namespace
