// The file, folder and workstation functions through the general host on
// a fresh company copy: each answers with its result, on a folder of its
// own, and none stops the script.
#include "scripttest.h"

#include "core/workstation.h"
#include "platform/os/printers.h"
#include "scripting/host/dmscripter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test lays out files under a temporary folder, sends script expressions through the host,
// and compares the returned value and often the disk state afterwards. Expressions are written
// with %R for that folder, which valueOf replaces just before the run; expectEach loops over it
// for Boolean calls. Because write and read reach the disk directly through Qt, results are
// checked independently of the script functions. The host object and the printer source live
// outside the fixture, so setup and teardown order matters.
class FileFunctionsTest : public scripttest::CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body. Without it root could stay
        // empty, and '%R/a.txt' would turn into '/a.txt', outside the test's own folder.
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
    }
    void TearDown() override
    {
        // The printer source is set through a free function, so a list installed by one test would
        // outlast its fixture. Clearing it here covers tests that stop early too.
        os::setPrinterNamesSource({});
        CompanyTest::TearDown();
    }

    // What the expression gives, run as a whole script; %R stands for the
    // test's folder.
    QVariant valueOf(const QString &expression)
    {
        // Cleared for each run, so the messages printed on a failure, or checked after the call,
        // belong to this expression alone.
        ui::clearShownMessages();
        QString status, position;
        QString text = QStringLiteral("begin\n  API_VARIANT_OUT := ") + expression + QStringLiteral(";\nend.");
        text.replace(QLatin1String("%R"), root);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and can only be used
        // in a void function. The caller's comparison therefore still runs after a failed script.
        EXPECT_TRUE(scripting::RunGeneralScript(QStringLiteral("T"), text, false, status, position))
            << expression.toStdString() << ": " << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiVariantOut;
    }
    // The name may hold folders: 'box/inside.txt' first creates box under root. The file is
    // flushed and closed when f goes out of scope, so a script run afterwards sees all the bytes.
    // A failed open ends only this helper, not the calling test.
    void write(const QString &name, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(root + QLatin1Char('/') + name).absolutePath());
        QFile f(root + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Each call run alone, in order, with the Boolean it must give.
    struct Expected {
        const char *call;
        bool result;
    };
    // The cases share one folder and each sees what the earlier ones left behind, so their order
    // is part of the test. The trace names the call, since all cases fail on the same source line.
    void expectEach(std::initializer_list<Expected> cases)
    {
        for (const Expected &c : cases) {
            SCOPED_TRACE(c.call);
            EXPECT_EQ(valueOf(QString::fromUtf8(c.call)).toBool(), c.result);
        }
    }
    // Gives '(none)' for a file that cannot be opened, which keeps a missing file distinct from an
    // empty one.
    QByteArray read(const QString &name) const
    {
        QFile f(root + QLatin1Char('/') + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    }

    // Created with the fixture object, so each test gets a new folder, removed with its contents
    // when the fixture is destroyed.
    QTemporaryDir dir;
    QString root;
};

// The pattern is the folder, "*." and the extension with nothing put
// between: without its final separator the folder's last name begins the
// names searched for beside it; folders match as files do.
TEST_F(FileFunctionsTest, GetFileListSearchesTheFolderTextAsWritten)
{
    write(QStringLiteral("d/one.csv"), "1");
    write(QStringLiteral("d/Two.CSV"), "2");
    write(QStringLiteral("d/three.txt"), "3");
    write(QStringLiteral("d/README"), "4");
    // A folder named like a csv file, to show that it is listed along with the files.
    QDir(root).mkpath(QStringLiteral("d/inner.csv"));
    // Lies beside d, not in it. '%R/d' with 'csv' searches for '%R/d*.csv' and finds dull.csv; the
    // result puts the folder text straight before the name found, giving '%R/ddull.csv'.
    write(QStringLiteral("dull.csv"), "5");
    write(QStringLiteral("e/x.txt"), "6");
    struct Case {
        const char *call;
        const char *expected;
    } cases[] = {
        {"GetFileList('%R/d/', 'csv')", "%R/d/inner.csv\r\n%R/d/one.csv\r\n%R/d/Two.CSV\r\n"},
        {"GetFileList('%R/d/', 'csv', False)", "inner.csv\r\none.csv\r\nTwo.CSV\r\n"},
        {"GetFileList('%R/d/')", "%R/d/inner.csv\r\n%R/d/one.csv\r\n%R/d/README\r\n%R/d/three.txt\r\n%R/d/Two.CSV\r\n"},
        {"GetFileList('%R/d', 'csv')", "%R/ddull.csv\r\n"},
        {"GetFileList('%R/e', 'csv')", ""},
        {"GetFileList('%R/e/', 'csv')", ""},
        {"GetFileList('%R/missing/', 'csv')", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(valueOf(QString::fromUtf8(c.call)).toString(), QString::fromUtf8(c.expected).replace(QLatin1String("%R"), root));
    }
}

// The third argument keeps a file already there when True (the copy's
// fail-if-exists flag) and overwrites it when False.
TEST_F(FileFunctionsTest, CopyFileTakesItsThirdArgumentAsFailIfExists)
{
    write(QStringLiteral("a.txt"), "new");
    write(QStringLiteral("b.txt"), "old");
    QDir(root).mkpath(QStringLiteral("folder"));
    struct Case {
        const char *call;
        bool result;
        const char *target;
        const char *after;
    } cases[] = {
        {"CopyFile('%R/a.txt', '%R/b.txt', True)", false, "b.txt", "old"},
        {"CopyFile('%R/a.txt', '%R/b.txt', False)", true, "b.txt", "new"},
        {"CopyFile('%R/a.txt', '%R/c.txt', True)", true, "c.txt", "new"},
        {"CopyFile('%R/missing.txt', '%R/d.txt', False)", false, "d.txt", "(none)"},
        {"CopyFile('%R/folder', '%R/e.txt', False)", false, "e.txt", "(none)"},
        {"CopyFile('%R/a.txt', '%R/nofolder/a.txt', False)", false, "nofolder/a.txt", "(none)"},
        {"CopyFile('%R/a.txt', '%R/a.txt', False)", false, "a.txt", "new"},
    };
    // The target is read after every call, so a refused copy must also leave the disk alone. The
    // second case turns b.txt from 'old' to 'new'; the last copies a file onto itself, which is
    // refused with its content intact.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(valueOf(QString::fromUtf8(c.call)).toBool(), c.result);
        EXPECT_EQ(read(QString::fromUtf8(c.target)), QByteArray(c.after));
    }
}

// MoveFile and RenameFile rename or move files and folders, never over
// something already there.
TEST_F(FileFunctionsTest, MoveAndRenameNeverReplace)
{
    write(QStringLiteral("a.txt"), "a");
    write(QStringLiteral("b.txt"), "b");
    write(QStringLiteral("box/inside.txt"), "i");
    QDir(root).mkpath(QStringLiteral("other"));
    // The two refused calls come first, while a.txt still exists; the third then moves it away.
    // Moving box must carry its contents along, which is checked through inside.txt below.
    expectEach({
        {"MoveFile('%R/a.txt', '%R/b.txt')", false},
        {"RenameFile('%R/a.txt', '%R/b.txt')", false},
        {"RenameFile('%R/a.txt', '%R/other/moved.txt')", true},
        {"MoveFile('%R/box', '%R/other/box')", true},
        {"MoveFile('%R/missing.txt', '%R/x.txt')", false},
        {"RenameFile('%R/b.txt', '%R/nofolder/b.txt')", false},
    });
    EXPECT_EQ(read(QStringLiteral("b.txt")), QByteArray("b"));
    EXPECT_EQ(read(QStringLiteral("other/moved.txt")), QByteArray("a"));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/a.txt")));
    EXPECT_EQ(read(QStringLiteral("other/box/inside.txt")), QByteArray("i"));
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/box")));
}

TEST_F(FileFunctionsTest, FoldersFilesAndLinks)
{
    write(QStringLiteral("f.txt"), "f");
    QDir(root).mkpath(QStringLiteral("sub"));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/sub"), root + QStringLiteral("/sublink")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/f.txt"), root + QStringLiteral("/flink")));
    // A link can be made to a target that does not exist; FileExists follows it and answers False.
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/gone"), root + QStringLiteral("/broken")));
    // CreateDir makes one level only and refuses a folder already there, hence False, True, False.
    // Deleting flink must remove the link and not its target, so f.txt is looked up again before
    // being deleted itself.
    expectEach({
        {"CreateDir('%R/missing/new')", false},
        {"CreateDir('%R/new')", true},
        {"CreateDir('%R/new')", false},
        {"CreateDir('')", false},
        {"DirectoryExists('%R/new')", true},
        {"DirectoryExists('%R/sublink')", true},
        {"DirectoryExists('%R/f.txt')", false},
        {"DirectoryExists('%R/nothing')", false},
        {"FileExists('%R/f.txt')", true},
        {"FileExists('%R/flink')", true},
        {"FileExists('%R/sub')", false},
        {"FileExists('%R/broken')", false},
        {"FileExists('')", false},
        {"DeleteFile('%R/sub')", false},
        {"DeleteFile('%R/nothing')", false},
        {"DeleteFile('%R/flink')", true},
        {"FileExists('%R/f.txt')", true},
        {"DeleteFile('%R/f.txt')", true},
        {"FileExists('%R/f.txt')", false},
    });
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/sub")).isDir());
}

TEST_F(FileFunctionsTest, ExtractFileNameTakesThePartAfterTheLastSeparator)
{
    // Slash, backslash and drive colon all count as separators, whichever comes last: 'a\b/c.txt'
    // gives 'c.txt' and 'C:stock.xls' gives 'stock.xls'. A text ending in a separator gives an
    // empty name.
    struct Case {
        const char *call;
        const char *expected;
    } cases[] = {
        {"ExtractFileName('/srv/exports/orders 2026.csv')", "orders 2026.csv"},
        {"ExtractFileName('C:\\Data\\In\\stock.xls')", "stock.xls"},
        {"ExtractFileName('C:stock.xls')", "stock.xls"},
        {"ExtractFileName('a\\b/c.txt')", "c.txt"},
        {"ExtractFileName('plain.txt')", "plain.txt"},
        {"ExtractFileName('/srv/exports/')", ""},
        {"ExtractFileName('')", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(valueOf(QString::fromUtf8(c.call)).toString(), QString::fromUtf8(c.expected));
    }
}

TEST_F(FileFunctionsTest, TheWorkstationsNameAndPrinters)
{
    EXPECT_EQ(valueOf(QStringLiteral("GetComputerName")).toString(), QSysInfo::machineHostName());
    os::setPrinterNamesSource([] { return QStringList{QStringLiteral("Office"), QStringLiteral("Labels 2")}; });
    // Every name is followed by a line break, the last one included, so an empty list gives an
    // empty text rather than a lone break.
    EXPECT_EQ(valueOf(QStringLiteral("PrinterNames")).toString(), QStringLiteral("Office\r\nLabels 2\r\n"));
    os::setPrinterNamesSource([] { return QStringList(); });
    EXPECT_EQ(valueOf(QStringLiteral("PrinterNames")).toString(), QString());
}

// Bad names of every kind give False or '' and the script goes on.
TEST_F(FileFunctionsTest, NoneStopsTheScript)
{
    // Seven Boolean calls each add '0' through Ord, and the last two functions add empty texts, so
    // the whole must be exactly '0000000'. A single True would show as a '1' at its call's
    // position.
    EXPECT_EQ(valueOf(QStringLiteral(
                  "IntToStr(Ord(CreateDir('%R/a/b/c'))) + IntToStr(Ord(DirectoryExists(''))) + "
                  "IntToStr(Ord(FileExists('%R/x' + #0 + 'y'))) + IntToStr(Ord(CopyFile('', '', False))) + "
                  "IntToStr(Ord(MoveFile('', '%R/z'))) + IntToStr(Ord(DeleteFile('/proc/version'))) + "
                  "IntToStr(Ord(RenameFile('/proc/version', '%R/v'))) + GetFileList('/proc/1/fdinfo/', 'x') + "
                  "ExtractFileName(':')"))
                  .toString(),
              QStringLiteral("0000000"));
    EXPECT_TRUE(messageTexts().isEmpty());
}

// A custom product's rules script is given the file functions too.
TEST_F(FileFunctionsTest, TheCustomProductSetHasThem)
{
    write(QStringLiteral("a.txt"), "a");
    // A host of the test's own, used directly instead of through valueOf; the folder is therefore
    // filled in by arg, which replaces every %1, and the result is read from the script variable
    // s.
    scripting::TDMScripter host;
    host.ClearEngine();
    host.AssignScriptMethods(true);
    host.CustomScripter.setText(QStringLiteral("var s: String;\nbegin\n"
                                               "  if CopyFile('%1/a.txt', '%1/b.txt', True) then s := 'copied';\n"
                                               "  if FileExists('%1/b.txt') then s := s + ',there';\n"
                                               "  s := s + ',' + ExtractFileName('%1/b.txt') + ',' + GetFileList('%1/', 'txt', False);\n"
                                               "end.")
                                    .arg(root));
    const script::RunResult result = host.CustomScripter.run();
    ASSERT_TRUE(result.completed()) << result.message.toStdString();
    // s grows from 'copied' by ',there' and ',b.txt', then takes the bare names of both text
    // files, each with its line break. A failed copy would lose the first two parts.
    EXPECT_EQ(host.CustomScripter.value(QStringLiteral("s")).toText(), QStringLiteral("copied,there,b.txt,a.txt\r\nb.txt\r\n"));
}

} // namespace
