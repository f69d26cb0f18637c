// Stored scripts and script files run by name on a fresh company copy: the
// stored form, the version header, the rows written outside the editor,
// the maker's command files and the error log's own encoding.
#include "scripttest.h"
#include "core/dbversion.h"
#include "platform/settings/settings.h"
#include "core/systemsettings.h"
#include "scripting/customscripts.h"
#include "scripting/host/dmscripter.h"
#include "scripting/scriptingservices.h"
#include "scripting/tscript.h"
#include "support/makerkey.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

class StoredScriptsTest : public scripttest::CompanyTest {
protected:
    QString logPath() const { return programDir + QStringLiteral("/scripterr.log"); }
    QByteArray logBytes() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString dated(const QString &text) const
    {
        return QLatin1Char('[') + QDate::currentDate().toString(core::run().RunFormatSettings.shortDateFormat)
               + QStringLiteral("] ") + text;
    }
    QString fileOf(const QString &name, const QByteArray &bytes) const
    {
        writeFile(name, bytes);
        return programDir + QLatin1Char('/') + name;
    }
    bool runFile(const QString &path, bool hotFix)
    {
        ui::clearShownMessages();
        return scripting::RunCustomScript(path, true, false, hotFix);
    }
    static QString enciphered(const QString &plain)
    {
        return core::EncryptString(plain, scripting::kScriptTextCipherKey);
    }
    static inline const QString kInsertKeep =
        QStringLiteral("begin\n  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''KEEP'')');\nend.");
};

TEST(StoredScriptText, TheStoredFormAndTheVersionHeaderReadAsWritten)
{
    struct Plain {
        const char *text;
        bool plain;
    } plains[] = {
        {"begin\nend.", true},
        {"BEGIN END.", true},
        {"// the End. of it\nx", true},
        {"Zm9vYmFy", false},
        {"end;", false},
    };
    for (const Plain &c : plains)
        EXPECT_EQ(scripting::IsPlainScriptText(QString::fromUtf8(c.text)), c.plain) << c.text;

    struct Header {
        const char *text;
        const char *version;
        const char *originalName;
    } headers[] = {
        {"{Version=2,OriginalName=Label Run}\nbegin end.", "2", "Label Run"},
        {"{OriginalName=X}\nbegin end.", "", "X"},
        {"Version=3\nbegin end.", "3", ""},
        {"{version=4}\r\nbegin end.", "4", ""},
        {"begin end.", "", ""},
        {"begin\n{Version=5}\nend.", "", ""},
    };
    for (const Header &c : headers) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(scripting::GetScriptHeaderValue(text, QStringLiteral("Version")), QString::fromUtf8(c.version)) << c.text;
        EXPECT_EQ(scripting::GetScriptOriginalName(text), QString::fromUtf8(c.originalName)) << c.text;
    }
}

TEST_F(StoredScriptsTest, VersionsCompareAsNumbers)
{
    EXPECT_FALSE(scripting::IsVersionLower(QStringLiteral("1.5"), QStringLiteral("1.10")));
    EXPECT_TRUE(scripting::IsVersionLower(QStringLiteral("1.05"), QStringLiteral("1.5")));
    EXPECT_TRUE(scripting::IsVersionLower(QString(), QStringLiteral("1")));
    EXPECT_FALSE(scripting::IsVersionLower(QString(), QString()));
}

TEST_F(StoredScriptsTest, RowsWrittenOutsideTheEditorBelongToTheSignedInUser)
{
    scripting::InsertCustomScript(QStringLiteral("Label Run"), QStringLiteral("begin end."), QStringLiteral("Standard"),
                                  QStringLiteral("Labels"), QStringLiteral("R1"));
    EXPECT_EQ(valueFrom(company, QStringLiteral("select USERNAME || '|' || SCRIPTSTYLE || '|' || SCRIPTCATEGORY || '|' "
                                                "|| SCRIPTREFERENCE from CUSTOMSCRIPTS where SCRIPTDESCRIPTION='Label Run'"))
                  .toString(),
              QStringLiteral("ADMIN|Standard|Labels|R1"));

    core::run().CurrentUserName = QStringLiteral("CLERK");
    scripting::UpdateCustomScript(QStringLiteral("Label Run"), QStringLiteral("{Version=2}\nbegin end."),
                                  QStringLiteral("API"), QStringLiteral("Other"), QStringLiteral("R2"));
    scripting::UpdateCustomScript(QStringLiteral("No Such"), QStringLiteral("begin end."), QStringLiteral("API"),
                                  QString(), QString());
    EXPECT_EQ(valueFrom(company, QStringLiteral("select USERNAME || '|' || SCRIPTSTYLE || '|' || SCRIPTCATEGORY "
                                                "from CUSTOMSCRIPTS where SCRIPTDESCRIPTION='Label Run'"))
                  .toString(),
              QStringLiteral("CLERK|API|Other"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMSCRIPTS")), 1);
    EXPECT_EQ(scripting::GetCustomScriptVersion(QStringLiteral("Label Run")), QStringLiteral("2"));
    // Not a template: the template lookup has nothing.
    EXPECT_TRUE(scripting::GetScriptTemplateText(QStringLiteral("Label Run")).isEmpty());
    execOn(company, {QStringLiteral("update CUSTOMSCRIPTS set ISTEMPLATE=1")});
    EXPECT_EQ(scripting::GetScriptTemplateText(QStringLiteral("Label Run")), QStringLiteral("{Version=2}\nbegin end."));

    // The list of one user's scripts: own and every user's, by name.
    scripting::InsertCustomScript(QStringLiteral("A Shared"), QStringLiteral("begin end."), QStringLiteral("Standard"),
                                  QString(), QString());
    execOn(company, {QStringLiteral("update CUSTOMSCRIPTS set USERNAME='ALL_USERS' where SCRIPTDESCRIPTION='A Shared'")});
    scripting::InsertCustomScript(QStringLiteral("B Own"), QStringLiteral("begin end."), QStringLiteral("Standard"),
                                  QString(), QString());
    core::run().CurrentUserName = QStringLiteral("ADMIN");
    EXPECT_EQ(scripting::UserScriptNames(), QStringList{QStringLiteral("A Shared")});
    core::run().CurrentUserName = QStringLiteral("CLERK");
    EXPECT_EQ(scripting::UserScriptNames(),
              (QStringList{QStringLiteral("A Shared"), QStringLiteral("B Own"), QStringLiteral("Label Run")}));
    EXPECT_EQ(scripting::UserScriptNames(QStringLiteral("API")), QStringList{QStringLiteral("Label Run")});
}

TEST_F(StoredScriptsTest, ANameInOtherLettersFindsItsScriptAndABlankTextIsNotFound)
{
    scripting::InsertCustomScript(QStringLiteral("Keep Group"), kInsertKeep, QStringLiteral("Standard"), QString(), QString());
    scripting::InsertCustomScript(QStringLiteral("Blank"), QStringLiteral("   "), QStringLiteral("Standard"), QString(), QString());
    EXPECT_TRUE(scripting::RunCustomScript(QStringLiteral("KEEP group"), false, false, false));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP='KEEP'")), 1);

    EXPECT_FALSE(scripting::RunCustomScript(QStringLiteral("Blank"), false, false, false));
    EXPECT_FALSE(scripting::RunCustomScript(QStringLiteral("NoSuch"), false, false, false));
    EXPECT_EQ(QString::fromUtf8(logBytes()), dated(QStringLiteral("The Script (Blank) was not found\r\n"))
                                                 + dated(QStringLiteral("The Script (NoSuch) was not found\r\n")));
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(StoredScriptsTest, ScriptFilesAndTheMakersCommandFiles)
{
    // A plain file in any letter case, its lines joined whatever their breaks.
    const QString plain = fileOf(QStringLiteral("keep.txt"), kInsertKeep.toUpper().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8());
    EXPECT_TRUE(runFile(plain, false)) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP='KEEP'")), 1);

    // An enciphered file ending in a line break is deciphered without it.
    core::useProgramCipher();
    const QString other = QStringLiteral("begin\n  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''CIPHER'')');\nend.");
    const QString cipherFile = fileOf(QStringLiteral("cipher.txt"), (enciphered(other) + QStringLiteral("\n")).toUtf8());
    EXPECT_TRUE(runFile(cipherFile, false)) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP='CIPHER'")), 1);

    // As a fix: a plain file is refused, nothing run and nothing logged.
    execOn(company, {QStringLiteral("delete from ANALYSISGROUPS")});
    EXPECT_FALSE(runFile(plain, true));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry the fix file is not from Varnholt-Tech Limited")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS")), 0);
    EXPECT_TRUE(logBytes().isEmpty());

    // Enciphered, but without the maker's marker: refused, nothing run.
    EXPECT_FALSE(runFile(cipherFile, true));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry the Command File is not from Varnholt-Tech Limited")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS")), 0);

    // With the marker in its first line: it runs.
    const QString marked = fileOf(QStringLiteral("fix.txt"),
                                  (enciphered(scripting::kCommandFileMarker + QLatin1Char('\n') + other) + QStringLiteral("\r\n")).toUtf8());
    EXPECT_TRUE(runFile(marked, true)) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP='CIPHER'")), 1);

    // A file that cannot be read: its error, then the not-found line.
    const QString missing = programDir + QStringLiteral("/missing.txt");
    EXPECT_FALSE(runFile(missing, false));
    const QStringList lines = QString::fromUtf8(logBytes()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3) << logBytes().toStdString();
    EXPECT_FALSE(lines.at(0).isEmpty());
    EXPECT_EQ(lines.at(1), dated(QStringLiteral("The Script (%1) was not found").arg(missing)));
}

TEST_F(StoredScriptsTest, RunCommandScriptRunsOnlyWhatTheMakerSigned)
{
    const testsupport::MakerKey maker;
    auto signatureOf = [&](const QByteArray &bytes) { return maker.signatureOf(bytes); };
    core::useProgramCipher();
    const QString plainText = QStringLiteral("begin\n  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''FIX'')');\nend.");
    const QByteArray fix = (enciphered(scripting::kCommandFileMarker + QLatin1Char('\n') + plainText) + QStringLiteral("\r\n")).toUtf8();
    const QString file = fileOf(QStringLiteral("fix.txt"), fix);
    const QString refused = QStringLiteral("Sorry the Command File is not from Varnholt-Tech Limited");

    struct Case {
        const char *what;
        QByteArray signature; // empty: no ".sig" at all
        bool runs;
    } cases[] = {
        {"no signature", QByteArray(), false},
        {"a signature of other bytes", signatureOf(fix + "x"), false},
        {"a signature that is no base64 of one", QByteArray("not a signature"), false},
        {"the maker's signature", signatureOf(fix), true},
    };
    for (const Case &c : cases) {
        QFile::remove(file + QStringLiteral(".sig"));
        if (!c.signature.isEmpty())
            writeFile(QStringLiteral("fix.txt.sig"), c.signature);
        ui::clearShownMessages();
        EXPECT_EQ(core::RunCommandFile(file), c.runs) << c.what;
        EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP='FIX'")), c.runs ? 1 : 0)
            << c.what;
        EXPECT_EQ(messageTexts(), c.runs ? QStringList() : QStringList{refused}) << c.what;
    }

    // A plain file: the fix-file message, signed or not.
    const QString plain = fileOf(QStringLiteral("plain.txt"), plainText.toUtf8());
    writeFile(QStringLiteral("plain.txt.sig"), signatureOf(plainText.toUtf8()));
    ui::clearShownMessages();
    EXPECT_FALSE(core::RunCommandFile(plain));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry the fix file is not from Varnholt-Tech Limited")});
}

TEST_F(StoredScriptsTest, TheAutomationObjectAnswersWithStatusAndResult)
{
    scripting::InsertCustomScript(QStringLiteral("Abc"), QStringLiteral("begin\n  API_STRING_OUT := 'abc' + API_PARAMETERS;\nend."),
                                  QStringLiteral("API"), QString(), QString());
    scripting::InsertCustomScript(QStringLiteral("Boom"), QStringLiteral("begin\n  raise Exception.Create('boom');\nend."),
                                  QStringLiteral("Standard"), QString(), QString());
    scripting::InsertCustomScript(QStringLiteral("Answer"), QStringLiteral("begin\n  API_VARIANT_OUT := 42;\nend."),
                                  QStringLiteral("API"), QString(), QString());
    scripting::TScript object;
    struct Case {
        const char *name;
        const char *parameters;
        bool ran;
        const char *status;
        const char *result;
    } cases[] = {
        {"Abc", "", true, "OK", "abc"},
        {"Abc", "-1", true, "OK", "abc-1"},
        {"Boom", "", false, "boom", ""},
        {"NoSuch", "", false, "", ""},
    };
    for (const Case &c : cases) {
        QString status = QStringLiteral("left over");
        QString result = QStringLiteral("left over");
        ui::clearShownMessages();
        EXPECT_EQ(object.ReturnString(QString::fromUtf8(c.name), QString::fromUtf8(c.parameters), status, QString(), result),
                  c.ran)
            << c.name;
        EXPECT_EQ(status, QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.name;
        EXPECT_TRUE(messageTexts().isEmpty()) << c.name << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(core::run().AutomationCallActive);
    }
    EXPECT_TRUE(logBytes().endsWith("] The Script (NoSuch) was not found\r\n")) << logBytes().toStdString();

    QString status;
    QVariant result;
    EXPECT_TRUE(object.ReturnVariant(QStringLiteral("Answer"), QString(), status, QString(), result));
    EXPECT_EQ(status, QStringLiteral("OK"));
    EXPECT_EQ(result.typeId(), QMetaType::LongLong);
    EXPECT_EQ(result.toLongLong(), 42);

    struct Converted {
        QVariant in;
        QVariant out;
    } conversions[] = {
        {QVariant(), QVariant(QString())},
        {QVariant::fromValue(nullptr), QVariant(QString())},
        {QVariant(2.5), QVariant(2.5)},
        {QVariant(true), QVariant(true)},
        {QVariant(QStringLiteral("t")), QVariant(QStringLiteral("t"))},
        {QVariant(QDateTime(QDate(2026, 3, 1), QTime(8, 15))), QVariant(QStringLiteral("2026-03-01T08:15:00"))},
    };
    for (const Converted &c : conversions)
        EXPECT_EQ(scripting::AutomationVariant(c.in), c.out) << c.in.toString().toStdString();
}

TEST_F(StoredScriptsTest, TheLogKeepsTheEncodingOfItsMarkAndALostLineLeavesTheRunAsItWas)
{
    struct Case {
        QStringConverter::Encoding encoding;
        QByteArray mark;
    } cases[] = {
        {QStringConverter::Utf16LE, QByteArray("\xFF\xFE", 2)},
        {QStringConverter::Utf16BE, QByteArray("\xFE\xFF", 2)},
        {QStringConverter::Utf8, QByteArray("\xEF\xBB\xBF", 3)},
    };
    for (const Case &c : cases) {
        QStringEncoder encode(c.encoding, QStringConverter::Flag::Stateless);
        const QByteArray first = encode(QStringLiteral("first\r\n"));
        writeFile(QStringLiteral("scripterr.log"), c.mark + first);
        core::AppendScriptErrorLog(QStringLiteral("Ünïcode line"));
        EXPECT_EQ(logBytes(), c.mark + first + QByteArray(encode(QStringLiteral("Ünïcode line\r\n"))));
    }

    // A log that cannot be written: the run's result stands.
    QFile::remove(logPath());
    ASSERT_TRUE(QDir(programDir).mkdir(QStringLiteral("scripterr.log")));
    scripting::InsertCustomScript(QStringLiteral("Keep Group"), kInsertKeep, QStringLiteral("Standard"), QString(), QString());
    EXPECT_TRUE(scripting::RunCustomScript(QStringLiteral("Keep Group"), false, false, false));
    EXPECT_FALSE(scripting::RunCustomScript(QStringLiteral("NoSuch"), false, false, false));
    EXPECT_TRUE(QFileInfo(logPath()).isDir());
}

} // namespace
