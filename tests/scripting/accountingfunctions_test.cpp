// The accounting-package script functions through real scripts: the ODBC
// connection string, and the outside libraries loaded for each call from
// beside the program (our own test library, copied there under the names
// the functions look for, or a library without the exports).
#include "scriptreachtest.h"

#include "platform/db/dataset.h"
#include "platform/db/tablestream.h"
#include "scripting/functions/accountingfunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class AccountingFunctionsTest : public scripttest::ScriptRunTest {
protected:
    // The library file put beside the program as Name ("libx.so").
    void install(const char *Library, const QString &Name) const
    {
        const QString target = programDir + QLatin1Char('/') + Name;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(Library), target)) << Name.toStdString();
    }
    void setEvolutionVersion(const QString &Version) const
    {
        execOn(company, {QStringLiteral("delete from GENERALLEDGERSETTINGS"),
                         QStringLiteral("insert into GENERALLEDGERSETTINGS (ACCLINKOUTPUTSTYLE, DLLVERSION) "
                                        "values ('Sage Evolution Live', '%1')")
                             .arg(Version)});
    }
    // A script's TdxMemData of two rows (CODE, AMOUNT) as T, and D with one
    // line row (LINE).
    static QString tablesScript(const QString &Statements)
    {
        return QStringLiteral(
                   "var T, D: TdxMemData;\nbegin\n"
                   "  T := TdxMemData.Create(nil);\n"
                   "  T.FieldDefs.Add('CODE', ftString, 10);\n"
                   "  T.FieldDefs.Add('AMOUNT', ftInteger);\n"
                   "  T.Open;\n"
                   "  T.Append; T.FieldByName('CODE').AsString := 'INV1'; T.FieldByName('AMOUNT').AsInteger := 120; T.Post;\n"
                   "  T.Append; T.FieldByName('CODE').AsString := 'INV2'; T.FieldByName('AMOUNT').AsInteger := 45; T.Post;\n"
                   "  D := TdxMemData.Create(nil);\n"
                   "  D.FieldDefs.Add('LINE', ftString, 10);\n"
                   "  D.Open;\n"
                   "  D.Append; D.FieldByName('LINE').AsString := 'L1'; D.Post;\n")
            + Statements + QStringLiteral("\nend.");
    }
    static void loadFrom(const QString &File, db::MemTable &Table)
    {
        QFile f(File);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << File.toStdString();
        db::loadTableStream(f.readAll(), Table);
    }
};

TEST_F(AccountingFunctionsTest, TheOdbcConnectionStringIsJoinedAsWritten)
{
    EXPECT_EQ(textOf(QStringLiteral("GetMYOBConnectionString('D', 'F', 'E')")),
              QStringLiteral("Driver={D};DATABASE=F;TYPE=MYOB; UID=Administrator; PWD=;ACCESS_TYPE=READ_WRITE;"
                             "HOST_EXE_PATH=E;NETWORK_PROTOCOL=NONET;INSERT_TYPE=UPDATE_DUPLICATES;"
                             "IDENTIFY_BY=CARD_ID;SUPPRESS_WARNINGS=True;DRIVER_COMPLETION=DRIVER_NOPROMPT;"));
    EXPECT_EQ(textOf(QStringLiteral("GetMYOBConnectionString('MYOAU1001', 'C:\\Co.myo', 'C:\\M.exe', 'Sam', 'pw', 'TCPIP')")),
              QStringLiteral("Driver={MYOAU1001};DATABASE=C:\\Co.myo;TYPE=MYOB; UID=Sam; PWD=pw;ACCESS_TYPE=READ_WRITE;"
                             "HOST_EXE_PATH=C:\\M.exe;NETWORK_PROTOCOL=TCPIP;INSERT_TYPE=UPDATE_DUPLICATES;"
                             "IDENTIFY_BY=CARD_ID;SUPPRESS_WARNINGS=True;DRIVER_COMPLETION=DRIVER_NOPROMPT;"));
}

TEST_F(AccountingFunctionsTest, TheEvolutionLibraryIsNamedByTheLinksVersion)
{
    // No link row, a blank version, a version with full stops.
    EXPECT_EQ(scripting::GetEvolutionLibraryName(), QStringLiteral("viraririve_70072.dll"));
    setEvolutionVersion(QStringLiteral(" "));
    EXPECT_EQ(scripting::GetEvolutionLibraryName(), QStringLiteral("viraririve_70072.dll"));
    setEvolutionVersion(QStringLiteral("7.0.0.72"));
    EXPECT_EQ(scripting::GetEvolutionLibraryName(), QStringLiteral("tarvaneevo_70072.dll"));

    // Without the library the posting says which one it could not load,
    // an order's posting with "ER: " in front.
    EXPECT_EQ(textOf(QStringLiteral("PostToEvolution(1, 'x', ScriptTable)")),
              QStringLiteral("unable to load library tarvaneevo_70072.dll"));
    EXPECT_EQ(textOf(QStringLiteral("PostOrderToEvolution(1, 'x', ScriptTable, ScriptTable)")),
              QStringLiteral("ER: unable to load library tarvaneevo_70072.dll"));

    // No table to post: the script is told so, nothing is called.
    EXPECT_FALSE(run(QStringLiteral("begin\n  API_STRING_OUT := PostToEvolution(1, 'x', nil);\nend.")));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().constFirst().contains(QLatin1String("PostToEvolution needs an in-memory table")))
        << messageTexts().constFirst().toStdString();
}

TEST_F(AccountingFunctionsTest, APostingHandsTheLibraryItsConnectionLinesAndTableStreams)
{
    setEvolutionVersion(QStringLiteral("7.0.0.72"));
    install(TV_OUTSIDE_LIBRARY, QStringLiteral("libtarvaneevo_70072.so"));
    const QString dump = programDir + QStringLiteral("/posted");
    const QString connection = QStringLiteral("'Server=EVO' + #13#10 + 'DUMP=%1' + #10").arg(dump);
    ASSERT_TRUE(run(tablesScript(
        QStringLiteral("  API_STRING_OUT := PostToEvolution(3, %1, T, 'other.dll');\n"
                       "  API_VARIANT_OUT := PostOrderToEvolution(4, %1, T, D);")
            .arg(connection))))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString lines = QStringLiteral("Server=EVO\\r\\nDUMP=%1\\r\\n").arg(dump);
    EXPECT_EQ(scripting::scripter().ApiStringOut.section(QStringLiteral("; data"), 0, 0),
              QStringLiteral("module 3; connection ") + lines);
    EXPECT_TRUE(scripting::scripter().ApiStringOut.endsWith(QLatin1String("; detail none")))
        << scripting::scripter().ApiStringOut.toStdString();
    EXPECT_TRUE(scripting::scripter().ApiVariantOut.toString().startsWith(QStringLiteral("module 4; connection ") + lines));

    // What arrived reads back as the script's tables.
    db::MemTable data;
    loadFrom(dump + QStringLiteral(".data"), data);
    ASSERT_EQ(data.recordCount(), 2);
    data.first();
    EXPECT_EQ(data.fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("INV1"));
    EXPECT_EQ(data.fieldByName(QStringLiteral("AMOUNT")).value().toInt(), 120);
    data.next();
    EXPECT_EQ(data.fieldByName(QStringLiteral("CODE")).asString(), QStringLiteral("INV2"));
    db::MemTable detail;
    loadFrom(dump + QStringLiteral(".detail"), detail);
    ASSERT_EQ(detail.recordCount(), 1);
    detail.first();
    EXPECT_EQ(detail.fieldByName(QStringLiteral("LINE")).asString(), QStringLiteral("L1"));

    // A library that loads without the export: nothing comes back.
    install(TV_BARE_LIBRARY, QStringLiteral("libtarvaneevo_70072.so"));
    EXPECT_FALSE(valueOf(QStringLiteral("PostToEvolution(3, 'x', ScriptTable)")).isValid());
}

TEST_F(AccountingFunctionsTest, ALibraryNameIsNeverAPath)
{
    // A version that would climb out of the name: the file it points at
    // beside the program is not loaded.
    setEvolutionVersion(QStringLiteral("../x"));
    install(TV_OUTSIDE_LIBRARY, QStringLiteral("libtarvaneevo_/x.so"));
    EXPECT_EQ(textOf(QStringLiteral("PostToEvolution(1, 'x', ScriptTable)")),
              QStringLiteral("unable to load library tarvaneevo_/x.dll"));
}

TEST_F(AccountingFunctionsTest, ExtensionsAndHeadersComeFromTheirLibraries)
{
    // Missing: blank, and for the header not even a text.
    EXPECT_EQ(valueOf(QStringLiteral("ExternalFunctions(7, 'a')")), QVariant(QString()));
    EXPECT_FALSE(valueOf(QStringLiteral("CreateXeroAuthorizationHeader('k', 'GET', 'key.pem', 'r', 'u')")).isValid());

    // Found as "libx.so" or as "x.so"; wide texts both ways.
    install(TV_OUTSIDE_LIBRARY, QStringLiteral("libextscriptfunc.so"));
    install(TV_OUTSIDE_LIBRARY, QStringLiteral("xeroapi.so"));
    EXPECT_EQ(textOf(QString::fromUtf8("ExternalFunctions(7, 'Zoë – 5 €')")), QString::fromUtf8("ext 7: Zoë – 5 €"));
    EXPECT_EQ(textOf(QStringLiteral("CreateXeroAuthorizationHeader('k', 'GET', 'key.pem', 'r', 'https://api/x')")),
              QStringLiteral("k|GET|key.pem|r|https://api/x"));

    // What the library throws stops the script with its text.
    EXPECT_FALSE(run(QStringLiteral("begin\n  API_STRING_OUT := ExternalFunctions(-1, 'a');\nend.")));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().constFirst().contains(QLatin1String("External function -1 refused")))
        << messageTexts().constFirst().toStdString();

    // Loaded without the exports: empty texts.
    install(TV_BARE_LIBRARY, QStringLiteral("libextscriptfunc.so"));
    QFile::remove(programDir + QStringLiteral("/xeroapi.so"));
    install(TV_BARE_LIBRARY, QStringLiteral("libxeroapi.so"));
    EXPECT_EQ(valueOf(QStringLiteral("ExternalFunctions(7, 'a')")), QVariant(QString()));
    EXPECT_EQ(valueOf(QStringLiteral("CreateXeroAuthorizationHeader('k', 'GET', 'key.pem', 'r', 'u')")),
              QVariant(QString()));
}

TEST_F(AccountingFunctionsTest, ADesktopPackagesTableFillsTheHostsTable)
{
    // The package's tables as the library finds them: a local and a remote
    // copy of CUSTOMERS.
    const QString folder = programDir + QStringLiteral("/company");
    QDir().mkpath(folder);
    auto writeTable = [&folder](const QString &File, const QStringList &Names) {
        db::MemTable t;
        t.addField(QStringLiteral("NAME"), db::FieldType::VarChar, 20);
        t.open();
        for (const QString &name : Names) {
            t.append();
            t.fieldByName(QStringLiteral("NAME")).setValue(name);
            t.post();
        }
        QFile f(folder + QLatin1Char('/') + File);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(db::saveTableStream(t, false));
    };
    writeTable(QStringLiteral("CUSTOMERS.local"), {QStringLiteral("Harbour Marine"), QStringLiteral("Alex Field")});
    writeTable(QStringLiteral("CUSTOMERS.remote"), {QStringLiteral("Remote Co")});
    const QString read = QStringLiteral(
        "var Q: TDataSet;\nbegin\n  Q := GetQuickbooksData(%1, %2%3);\n"
        "  if Q.Active then API_STRING_OUT := IntToStr(Q.RecordCount) + ':' + Q.FieldByName('NAME').AsString\n"
        "  else API_STRING_OUT := 'closed';\nend.");
    auto readWith = [&](const QString &Table, const QString &Local) {
        EXPECT_TRUE(run(read.arg(quoted(folder), quoted(Table), Local)))
            << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiStringOut;
    };
    // Without the library the table is closed.
    EXPECT_EQ(readWith(QStringLiteral("CUSTOMERS"), QString()), QStringLiteral("closed"));

    install(TV_OUTSIDE_LIBRARY, QStringLiteral("libqbaccess.so"));
    EXPECT_EQ(readWith(QStringLiteral("CUSTOMERS"), QString()), QStringLiteral("2:Harbour Marine"));
    EXPECT_EQ(readWith(QStringLiteral("CUSTOMERS"), QStringLiteral(", False")), QStringLiteral("1:Remote Co"));
    // No table from the library: closed again, whatever it held before.
    ASSERT_TRUE(run(QStringLiteral(
        "var Q: TDataSet;\nbegin\n  Q := GetQuickbooksData(%1, 'CUSTOMERS');\n  Q := GetQuickbooksData(%1, 'NONE');\n"
        "  if Q.Active then API_STRING_OUT := 'open' else API_STRING_OUT := 'closed';\nend.")
                        .arg(quoted(folder))));
    EXPECT_EQ(scripting::scripter().ApiStringOut, QStringLiteral("closed"));
}

// Run with the system's library path set to a folder holding the test
// library as "libextscriptfunc.so" (a run of its own); elsewhere skipped.
class LibraryPathTest : public scripttest::ScriptRunTest {};

TEST_F(LibraryPathTest, ALibraryNotBesideTheProgramIsFoundOnTheLibraryPath)
{
    if (!qEnvironmentVariable("LD_LIBRARY_PATH").split(QLatin1Char(':')).contains(QLatin1String(TV_LIBRARY_PATH_DIR)))
        GTEST_SKIP() << "runs with the library path set";
    ASSERT_FALSE(QFile::exists(programDir + QStringLiteral("/libextscriptfunc.so")));
    EXPECT_EQ(textOf(QStringLiteral("ExternalFunctions(2, 'by name')")), QStringLiteral("ext 2: by name"));
}

} // namespace
