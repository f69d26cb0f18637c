// The general script host on a fresh company copy, through the program's
// own providers: what a run commits, rolls back and reports, the values a
// script is given, and the functions built so far.
#include "scripttest.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/settings/settings.h"
#include "scripting/host/dmscripter.h"
#include "support/testapp.h"

#include <QFile>
#include <QThread>
#include <QTimeZone>

#include <fcntl.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// Runs scripts inside the test process, so the tests can read the scripter's values and set the
// flags in core::run() directly. Both are shared by the whole process, which is why tests that
// switch a mode on switch it off again before going on.
class ScriptHostTest : public scripttest::CompanyTest {
protected:

    // Runs the text as the script "T"; its messages start afresh.
    bool run(const QString &text, bool syntaxCheck = false)
    {
        // Without this, messageTexts() would still hold the messages of an earlier run, and the
        // comparisons with a complete list would fail.
        ui::clearShownMessages();
        status.clear();
        return scripting::RunGeneralScript(QStringLiteral("T"), text, syntaxCheck, status, position);
    }
    // What the script left in API_VARIANT_OUT after `expression` ran.
    QVariant valueOf(const QString &expression)
    {
        const QString text = QStringLiteral("begin\n  API_VARIANT_OUT := ") + expression + QStringLiteral(";\nend.");
        EXPECT_TRUE(run(text)) << expression.toStdString() << ": " << messageTexts().join(QLatin1Char('|')).toStdString();
        return scripting::scripter().ApiVariantOut;
    }
    QString status;
    QString position;
};

TEST_F(ScriptHostTest, ASyntaxCheckCompilesOnlyAndSaysWhereAFaultIs)
{
    // A syntax check returns false even when the text is sound, because nothing was run. The
    // verdict is in the message, and a fault's place is in position.
    EXPECT_FALSE(run(QStringLiteral("begin end."), true));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Syntax Check - OK")});
    EXPECT_TRUE(position.isEmpty());

    EXPECT_FALSE(run(QStringLiteral("begin\n  x := ;\nend."), true));
    // Column 8 is the semicolon, where the expression should begin. That x is not declared either
    // goes unreported, as the missing expression comes first.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Expression expected at 2:8")});
    EXPECT_EQ(position, QStringLiteral("2:8"));

    // Compiled to run, a fault stops it the same way, nothing having run.
    execOn(company, {QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP) values ('KEEP')")});
    // The delete stands before the faulty line, so the surviving row shows that the whole text is
    // compiled before its first statement runs.
    EXPECT_FALSE(run(QStringLiteral("begin\n  ExecuteSQL('delete from ANALYSISGROUPS');\n  x := ;\nend.")));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Expression expected at 3:8")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS")), 1);
}

TEST_F(ScriptHostTest, TextAndValueFunctionsGiveThePartsFigures)
{
    // The type of the expected value picks the comparison below, so a result with a fraction must
    // be given as a double. ParseString counts from 0 and gives empty text past the end: in
    // 'A,B,,D' part 3 is D, while parts 2 and 9 are empty. RGB keeps the low byte of a colour, so
    // 300 becomes 300 - 256 = 44. Halves round away from zero, -2.5 to -3. Base64Encode turns the
    // accented letter into '?', while the UTF8 form keeps it as two bytes.
    struct Case {
        const char *expression;
        QVariant expected;
    } cases[] = {
        {"RoundToDecimalPrecision(1.005, 2)", 1.01},
        {"RoundToDecimalPrecision(-2.5, 0)", -3.0},
        {"ParseString('A,B,,D', ',', 3)", QStringLiteral("D")},
        {"ParseString('A,B,,D', ',', 2)", QString()},
        {"ParseString('A,B,,D', ',', 9)", QString()},
        {"ParseString('big red;x', ';;', 0)", QStringLiteral("big red")},
        {"ParseString('\"a,b\",c', ',', 0)", QStringLiteral("a,b")},
        {"ParseString('x~y', ',', 0)", QStringLiteral("x~y")},
        {"URLEncode('a b&c')", QStringLiteral("a%20b%26c")},
        {"URLDecode('a%20b%zz')", QStringLiteral("a b")},
        {"URLDecode('x/y', True)", QStringLiteral("x\\y")},
        {"RGB(300, 0, 0)", 44},
        {"RGB(255, 0, 0)", 255},
        {"ReplaceText('Abc abc', 'ABC', 'x')", QStringLiteral("x x")},
        {"DecimalHoursBetween((8 * 60 + 15) / 1440, (17 * 60 + 30) / 1440)", 9.25},
        {"DecimalHoursBetween(22 / 24, 6 / 24)", 8.0},
        {"DecimalHoursBetween(EncodeDate(2026, 3, 1) + 22 / 24, EncodeDate(2026, 3, 2) + 6 / 24)",
         -15.0},
        {"HMACSHA256('The quick brown fox jumps over the lazy dog', 'key', False)",
         QStringLiteral("f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8")},
        {"HMACSHA256('The quick brown fox jumps over the lazy dog', 'key', True)",
         QStringLiteral("97yD9DBThCSxMpjmqm+xQ+9NWaFJRhdZl0edvC0aPNg=")},
        {"SQLToStringListText('select 1 as A, 2 as B from RDB$DATABASE', True, ';')",
         QStringLiteral("A;B\r\n1;2\r\n")},
        {"Base64Encode('caf' + Chr(233))", QStringLiteral("Y2FmPw==")},
        {"Base64EncodeUTF8('caf' + Chr(233))", QStringLiteral("Y2Fmw6k=")},
        {"Base64DecodeUTF8('Y2Fmw6k=')", QStringLiteral("caf\u00e9")},
        {"Base64Decode('Y2Fmw6k=')", QStringLiteral("caf??")},
        {"UTF8Decode(UTF8Encode('caf' + Chr(233) + Chr(129)))", QStringLiteral("caf\u00e9\u0081")},
        {"Length(UTF8Encode('caf' + Chr(233)))", 5},
        {"VK_ESCAPE", 27},
        {"VK_F5", 116},
        {"VK_OEM_7", 222},
    };
    for (const Case &c : cases) {
        const QVariant v = valueOf(QString::fromUtf8(c.expression));
        // Doubles are compared within 1e-9, since results such as 9.25 hours come from fractions
        // of a day. Everything else is compared as text, so the number 44 matches "44" and a null
        // string matches an empty one.
        if (c.expected.typeId() == QMetaType::Double)
            EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9) << c.expression;
        else
            EXPECT_EQ(v.toString(), c.expected.toString()) << c.expression;
    }
}

TEST_F(ScriptHostTest, TextThatIsNoBase64StopsTheScriptAtItsLine)
{
    // The '!' is outside the Base64 alphabet. The decoder raises an error instead of skipping it,
    // and the run ends with one message.
    EXPECT_FALSE(run(QStringLiteral("var x: String;\nbegin\n  x := Base64DecodeUTF8('ab!c');\nend.")));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().contains(QStringLiteral("Invalid Base64 text")))
        << messageTexts().first().toStdString();
}

TEST_F(ScriptHostTest, PortFunctionsWriteTheirCodesToTheDeviceTheNameStandsFor)
{
    // A serial device, the far end of a pseudo-terminal, as COM2; a file as
    // the printer on LPT1.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. grantpt and
    // unlockpt must come before the far end is opened by the name that ptsname gives.
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString serial = QString::fromLocal8Bit(::ptsname(master));
    ::fcntl(master, F_SETFL, O_NONBLOCK);
    // Closes the near end however the test is left, also when an assertion returns early.
    struct Closes {
        int fd;
        ~Closes() { ::close(fd); }
    } closes{master};
    // Collects what has arrived until five reads in a row find nothing, about 100 ms of quiet. The
    // descriptor does not block, so an empty read returns at once, and any data starts the count
    // again. A case that expects no bytes therefore waits out the whole pause.
    auto fromSerial = [master] {
        QByteArray bytes;
        char chunk[256];
        for (int quiet = 0; quiet < 5;) {
            const ssize_t n = ::read(master, chunk, sizeof chunk);
            if (n > 0) {
                bytes.append(chunk, n);
                quiet = 0;
            } else {
                ++quiet;
                QThread::msleep(20);
            }
        }
        return bytes;
    };
    const QString printer = programDir + QStringLiteral("/lpt1");
    // A file that was never made reads as empty, which is what the cases that write nothing
    // expect.
    auto fromPrinter = [&printer] {
        QFile f(printer);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The name a script uses is looked up here to find the device. Both entries must exist before
    // the first call that writes.
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\SerialPorts\\COM2"), serial);
    settings::writeValue(settings::Hive::LocalMachine, settings::productKey() + QStringLiteral("\\SerialPorts\\LPT1"), printer);

    // Both devices are checked in each case, so bytes sent to the wrong one are noticed too. A
    // "[COM2]" at the start of the codes outranks the port argument. Eleven codes, a code that is
    // no number and an unknown port write nothing at all, not even the codes before the bad one:
    // '27,x' sends no 27. The explicit length of 5 is needed because the third byte is zero and
    // would end the literal.
    struct Case {
        const char *call;
        QByteArray toPrinter;
        QByteArray toSerial;
    } cases[] = {
        {"SendESCPOSToPort('27,112,0,25,250', 'LPT1')", QByteArray("\x1bp\x00\x19\xfa", 5), QByteArray()},
        {"SendESCPOSToPort('[COM2]7', 'LPT1')", QByteArray(), QByteArray("\x07")},
        {"SendESCPOSToPort('1,2,3,4,5,6,7,8,9,10,11', 'LPT1')", QByteArray(), QByteArray()},
        {"SendESCPOSToPort('27,x', 'LPT1')", QByteArray(), QByteArray()},
        {"SendESCPOSToPort('7', 'NOPORT')", QByteArray(), QByteArray()},
        // Written raw: the line feed arrives as it was sent.
        {"SendStringToPort('Total: 9.50' + #10, 'COM2')", QByteArray(), QByteArray("Total: 9.50\n")},
        {"SendStringToPort('Total: 9.50', 'LPT1')", QByteArray("Total: 9.50"), QByteArray()},
        {"SendStringToPort('x', 'NOPORT')", QByteArray(), QByteArray()},
    };
    for (const Case &c : cases) {
        // Otherwise a case that writes nothing would read the bytes of the case before it.
        QFile::remove(printer);
        // The functions return true in all these cases, also where nothing was written, so the
        // result does not tell a script whether its bytes went out.
        EXPECT_TRUE(valueOf(QString::fromUtf8(c.call)).toBool()) << c.call;
        EXPECT_EQ(fromPrinter(), c.toPrinter) << c.call;
        EXPECT_EQ(fromSerial(), c.toSerial) << c.call;
        EXPECT_TRUE(messageTexts().isEmpty()) << c.call;
    }
    // The COM port was set up once for the run, by the first write to it.
    EXPECT_TRUE(core::run().SerialPortsSetUp);
}

TEST_F(ScriptHostTest, UniversalTimeTakesTheOffsetInForceNowWhateverTheSeason)
{
    // The zone belongs to the whole process, so the old value is kept and put back for the tests
    // that follow. tzset makes the C library take up the change.
    const QByteArray zoneBefore = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    ::tzset();
    // A destructor does the restoring because GTEST_SKIP below returns from the middle of the
    // test.
    struct ZoneBack {
        QByteArray zone;
        ~ZoneBack()
        {
            // qgetenv gives an empty array both for a variable that is not set and for one set to
            // nothing; both end up unset.
            if (zone.isEmpty())
                qunsetenv("TZ");
            else
                qputenv("TZ", zone);
            ::tzset();
        }
    } zoneBack{zoneBefore};
    if (QTimeZone::systemTimeZoneId() != "Europe/Berlin")
        GTEST_SKIP() << "the zone of the environment is not taken up here";
    // One hour in winter, two in summer: as the clock stands today.
    const int offsetNow = QTimeZone("Europe/Berlin").offsetFromUtc(QDateTime::currentDateTimeUtc());
    // Both dates are moved by today's offset, not by the one in force on the date itself. With two
    // hours in force, noon becomes 10:00 in January as well as in July. A conversion that followed
    // each date's own season would fail for one of the two. Adding 0.5 to a date means noon.
    for (const QDate day : {QDate(2026, 1, 15), QDate(2026, 7, 1)}) {
        const QString expression =
            QStringLiteral("FormatDateTime('yyyy-mm-dd hh:nn', ConvertToUniversalTime(EncodeDate(%1, %2, %3) + 0.5))")
                .arg(day.year())
                .arg(day.month())
                .arg(day.day());
        // The expected time is built in UTC so that addSecs moves it by the plain offset, with no
        // change of season coming in.
        EXPECT_EQ(valueOf(expression).toString(),
                  QDateTime(day, QTime(12, 0), Qt::UTC).addSecs(-offsetNow).toString(QStringLiteral("yyyy-MM-dd hh:mm")))
            << day.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(ScriptHostTest, ConstantsCannotBeAssignedAndTheMakersAreAbsent)
{
    // The constant is refused with a message of its own, while BATCHFILENUMBER below is not known
    // as a name at all.
    EXPECT_FALSE(run(QStringLiteral("begin\n  TARVANEPATH := 'x';\nend.")));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().startsWith(QStringLiteral("Cannot assign to 'TARVANEPATH'")))
        << messageTexts().first().toStdString();
    EXPECT_FALSE(run(QStringLiteral("var x: Integer;\nbegin\n  x := BATCHFILENUMBER;\nend.")));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().startsWith(QStringLiteral("Undeclared identifier: 'BATCHFILENUMBER'")));

    core::run().AppPath = QStringLiteral("/opt/tarvane/");
    // The three values are joined without separators: the path, then T, the name that run() gives
    // the script, then the user ADMIN.
    EXPECT_EQ(valueOf(QStringLiteral("TARVANEPATH + RUNNINGSCRIPTNAME + CURRENTUSER")).toString(),
              QStringLiteral("/opt/tarvane/TADMIN"));
}

TEST_F(ScriptHostTest, LookupsCheckNamesAndReadCommittedRows)
{
    execOn(company, {QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, PRICELEVEL) values ('ACME', 'TRADE')"),
                     QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP) values ('G1')"),
                     QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP) values ('G2')"),
                     QStringLiteral("insert into ANALYSISGROUPS (ANALYSISGROUP) values ('G3')")});
    // The row holds 'ACME' and is found by 'acme', so the lookup ignores case.
    EXPECT_EQ(valueOf(QStringLiteral("GetStringFromTable('CUSTOMERMASTER', 'PRICELEVEL', 'CUSTOMER', 'acme')")),
              QStringLiteral("TRADE"));
    // The column holds the text TRADE, which is no number; the function gives 0 and does not stop
    // the script.
    EXPECT_EQ(valueOf(QStringLiteral("GetDoubleFromTable('CUSTOMERMASTER', 'PRICELEVEL', 'CUSTOMER', 'acme')"))
                  .toDouble(),
              0.0);
    // The last argument asks for an exact match: with False 'acme' finds 'ACME', with True it does
    // not.
    EXPECT_TRUE(valueOf(QStringLiteral("DBValueExists('CUSTOMERMASTER', 'CUSTOMER', 'acme', False)")).toBool());
    EXPECT_FALSE(valueOf(QStringLiteral("DBValueExists('CUSTOMERMASTER', 'CUSTOMER', 'acme', True)")).toBool());

    // A table name that is not a plain identifier stops the script, and the message gives the
    // position of the call.
    EXPECT_FALSE(run(QStringLiteral(
        "begin\n  GetStringFromTable('CUSTOMERMASTER; delete from X', 'PRICELEVEL', 'CUSTOMER', 'acme');\nend.")));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Script (T) Failed at:2:3\rInvalid identifier: "
                                                         "CUSTOMERMASTER; delete from X")});

    // No row at all leaves the value unset, whereas a row that holds null gives Null, which a
    // script can test with VarIsNull.
    EXPECT_FALSE(valueOf(QStringLiteral("GetSQLResult('select 1 from RDB$DATABASE where 1 = 0')")).isValid());
    EXPECT_TRUE(valueOf(QStringLiteral("VarIsNull(GetSQLResult('select cast(null as integer) from RDB$DATABASE'))"))
                    .toBool());
    // The number keeps its type, so adding 1 gives 8.
    EXPECT_EQ(valueOf(QStringLiteral("GetSQLResult('select 7 from RDB$DATABASE') + 1")).toInt(), 8);

    // With False as the second argument the call still returns the 3 rows it touched, but the
    // delete is not kept: the next line counts all three again.
    EXPECT_EQ(valueOf(QStringLiteral("ExecuteSQL('delete from ANALYSISGROUPS', False)")).toInt(), 3);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS")), 3);

    // Both numbers are drawn in one run and only their difference is checked, since the
    // generator's starting value depends on the database.
    ASSERT_TRUE(run(QStringLiteral("var a, b: Integer;\nbegin\n  a := GetGenerator('SYSUNIQUEID');\n"
                                   "  b := GetGenerator('SYSUNIQUEID');\n  API_VARIANT_OUT := b - a;\nend.")));
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toInt(), 1);
}

TEST_F(ScriptHostTest, ValueFunctionsUseTheScriptsOwnKeyNeverAPasswords)
{
    // The request to encipher travels as a quoted text in the order by clause, and the result
    // comes back enciphered. ParseString takes the reverse request in place of its delimiter.
    const QString enciphered =
        valueOf(QStringLiteral("GetSQLResult('select ''abc'' from RDB$DATABASE order by ''function=Encrypt''')")).toString();
    EXPECT_EQ(enciphered, coretest::testCipher(QStringLiteral("abc"), scripting::kScriptValueCipherKey, false));
    EXPECT_EQ(valueOf(QStringLiteral("ParseString('%1', 'function=Decrypt', 0)").arg(enciphered)).toString(),
              QStringLiteral("abc"));
    // A password's value (key 0) does not decipher: the text comes back as it is.
    const QString password = coretest::testCipher(QStringLiteral("secret"), 0, false);
    EXPECT_EQ(valueOf(QStringLiteral("ParseString('%1', 'function=Decrypt', 0)").arg(password)).toString(), password);
}

TEST_F(ScriptHostTest, InsertRecordSplitsOnTheDelimiterOrByLine)
{
    // Reads the stored row back, so the tests see what reached the table and not just the count
    // that the call returned.
    auto description = [&](const char *group) {
        return valueFrom(company, QStringLiteral("select GROUPDESCRIPTION from ANALYSISGROUPS where ANALYSISGROUP = '%1'")
                                      .arg(QLatin1String(group)))
            .toString();
    };
    EXPECT_EQ(valueOf(QStringLiteral(
                  "InsertRecord('ANALYSISGROUPS', 'ANALYSISGROUP=A|GROUPDESCRIPTION=x y', False, '|')"))
                  .toInt(),
              1);
    EXPECT_EQ(description("A"), QStringLiteral("x y"));
    // Here the text is not split: it is a single entry, and its first '=' divides the field from
    // the value. ANALYSISGROUP therefore receives everything after it, the bar and the second '='
    // included.
    valueOf(QStringLiteral("InsertRecord('ANALYSISGROUPS', 'ANALYSISGROUP=A|GROUPDESCRIPTION=x y', False, '')"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP = "
                                   "'A|GROUPDESCRIPTION=x y'")),
              1);
    // With True the text is split by line. The line "second" has no '=', so it continues the value
    // before it, joined by a lone CR. The field after it is still read as its own entry.
    valueOf(QStringLiteral("InsertRecord('ANALYSISGROUPS', 'GROUPDESCRIPTION=first' + #13#10 + 'second' + #13#10 + "
                           "'ANALYSISGROUP=B', True)"));
    EXPECT_EQ(description("B"), QStringLiteral("first\rsecond"));
    // A quoted entry keeps the delimiter.
    valueOf(QStringLiteral("InsertRecord('ANALYSISGROUPS', 'ANALYSISGROUP=C|GROUPDESCRIPTION=\"p|q\"', False, '|')"));
    EXPECT_EQ(description("C"), QStringLiteral("p|q"));
}

TEST_F(ScriptHostTest, AFailureRollsBackWhatTheScriptWroteAndSaysWhere)
{
    EXPECT_FALSE(run(QStringLiteral(
        "var q: TpFIBQuery;\nbegin\n"
        "  q := TpFIBQuery.Create(nil); q.Transaction := ScriptTransaction; q.SQL.Text := 'insert into "
        "ANALYSISGROUPS (ANALYSISGROUP) values (''T1'')'; q.ExecQuery;\n"
        "  raise Exception.Create('boom');\nend.")));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Script (T) Failed at:4:3\rboom")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP = 'T1'")), 0);

    // Abort ends the run silently; what ExecuteSQL committed stays.
    EXPECT_FALSE(run(QStringLiteral(
        "begin\n  ExecuteSQL('insert into ANALYSISGROUPS (ANALYSISGROUP) values (''T3'')');\n  Abort;\nend.")));
    // The run still returns false, so a caller can tell an abort from a finished run even though
    // there is no message.
    EXPECT_TRUE(messageTexts().isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP = 'T3'")), 1);

    // An abort the script catches itself ends nothing.
    EXPECT_TRUE(run(QStringLiteral("begin\n  try\n    Abort;\n  except\n  end;\nend.")));
    EXPECT_TRUE(messageTexts().isEmpty());

    // A run to its end commits the script transaction.
    EXPECT_TRUE(run(QStringLiteral(
        "var q: TpFIBQuery;\nbegin\n"
        "  q := TpFIBQuery.Create(nil); q.Transaction := ScriptTransaction; q.SQL.Text := 'insert into "
        "ANALYSISGROUPS (ANALYSISGROUP) values (''T2'')'; q.ExecQuery;\nend.")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from ANALYSISGROUPS where ANALYSISGROUP = 'T2'")), 1);

    // An error raised inside a built-in function is reported at the place of the call. A lone CR
    // divides the position from the error's own text.
    EXPECT_FALSE(run(QStringLiteral("begin\n  StrToInt('x');\nend.")));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Script (T) Failed at:2:3\r'x' is not a valid integer value")});
}

TEST_F(ScriptHostTest, FailuresGoWhereSomeoneLearnsOfThem)
{
    const QString failing = QStringLiteral("begin\n  raise Exception.Create('boom');\nend.");
    // A command-line run writes the log, and shows nothing.
    core::run().ScriptMode = true;
    EXPECT_FALSE(run(failing));
    EXPECT_TRUE(messageTexts().isEmpty());
    QFile log(programDir + QStringLiteral("/scripterr.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Only the part after the date is compared, as the date changes from run to run.
    EXPECT_TRUE(QString::fromLocal8Bit(log.readAll())
                    .contains(QStringLiteral("] Script (T) Failed at:2:3\rboom")));
    core::run().ScriptMode = false;

    // An automation call gets the error text back.
    core::run().AutomationCallActive = true;
    EXPECT_FALSE(run(failing));
    // The caller gets the bare error, without the script's name or the position that the message
    // box and the log show.
    EXPECT_EQ(status, QStringLiteral("boom"));
    EXPECT_TRUE(messageTexts().isEmpty());
    core::run().AutomationCallActive = false;

    // A web request's script: a message fails it, raised to the caller.
    core::run().WebServiceMode = true;
    {
        // The scope object has to live for as long as the script runs, so it shares the block with
        // the call.
        core::WebRequestScriptScope scope;
        try {
            // The exception passes out through RunGeneralScript, so run() does not return here.
            // The line after it is reached only if the message was let through.
            run(QStringLiteral("begin\n  ShowMessage('x');\nend."));
            ADD_FAILURE() << "the message did not fail the script";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("x"));
        }
    }
    core::run().WebServiceMode = false;
    // A run left by an exception must also give up its place as the active one.
    EXPECT_EQ(scripting::activeScripter(), nullptr);
}

TEST_F(ScriptHostTest, ASecondRunWhileOneWaitsIsRefusedAtOnce)
{
    // Starts as true, so the false expected below can come only from the refused call.
    bool second = true;
    int asked = 0;
    // The answerer is called while the first script is still waiting in ShowMessage, so the run
    // started from here is nested inside it. It has its own s and p, which keeps the outer run's
    // status and position untouched.
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        ++asked;
        if (r.text == QLatin1String("wait")) {
            QString s, p;
            second = scripting::RunGeneralScript(QStringLiteral("U"), QStringLiteral("begin ShowMessage('no'); end."),
                                                 false, s, p);
        }
        return int(ui::mrOk);
    });
    EXPECT_TRUE(run(QStringLiteral("begin\n  ShowMessage('wait');\nend.")));
    EXPECT_FALSE(second);
    // One question in all: the second script never reached its ShowMessage, and the refusal itself
    // opened no box.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("wait")});
}

TEST_F(ScriptHostTest, CloseTarvaneIsActedOnOnlyAfterASuccessfulRun)
{
    // CloseTarvane only notes the wish while the script runs. The failure after it must drop that
    // wish, or a later script that ends well would close the program.
    EXPECT_FALSE(run(QStringLiteral("begin\n  CloseTarvane(True);\n  raise Exception.Create('no');\nend.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(core::run().TerminateFlag);
    EXPECT_FALSE(core::run().ScriptCloseRequested);
    EXPECT_FALSE(testsupport::takeQuitRequest());
    EXPECT_TRUE(run(QStringLiteral("begin\n  CloseTarvane(True);\nend.")));
    EXPECT_TRUE(core::run().TerminateFlag);
    EXPECT_TRUE(testsupport::takeQuitRequest());
}

TEST_F(ScriptHostTest, MessageDlgAnswersTheButtonPressed)
{
    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        // Answers Yes only if exactly these two buttons and the confirmation kind arrive, and 0
        // otherwise. The 6 below, the value of mrYes, thus shows that the script's set and
        // constant were passed on correctly.
        return r.buttons == (ui::BtnYes | ui::BtnNo) && r.kind == ui::MsgKind::Confirmation ? int(ui::mrYes) : 0;
    });
    EXPECT_EQ(valueOf(QStringLiteral("MessageDlg('Go?', mtConfirmation, [mbYes, mbNo], 0)")).toInt(), 6);
}

TEST_F(ScriptHostTest, ATextWithoutEndIsEncipheredOrRefused)
{
    // A script is told from an enciphered text by its closing "end.". This one lacks it, so it is
    // read as enciphered and refused.
    EXPECT_FALSE(run(QStringLiteral("begin x := 1;")));
    EXPECT_EQ(messageTexts(), QStringList{scripting::kInvalidEncryptedScript});

    core::useProgramCipher();
    // The key is the one for script texts. The same kind of text enciphered under key 0 is refused
    // further down, before any of it runs.
    const QString stored = core::EncryptString(QStringLiteral("begin API_VARIANT_OUT := 'ran'; end."),
                                               scripting::kScriptTextCipherKey);
    EXPECT_TRUE(run(stored)) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toString(), QStringLiteral("ran"));
    // Enciphered for a password, it is not a script's.
    EXPECT_FALSE(run(core::EncryptString(QStringLiteral("begin end."), 0)));
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().startsWith(QStringLiteral("Script (T) Failed at: PreRun[3]\r")));
}

TEST_F(ScriptHostTest, UnitsComeFromTheProgramFolderOrTheStoredScripts)
{
    // The path ends in a slash because the script names its unit relative to it. The unit is
    // written with a backslash, '\lib.pas', and still has to be found in this folder.
    core::run().AppPath = programDir + QLatin1Char('/');
    writeFile(QStringLiteral("lib.pas"), "function Twice(n: Integer): Integer; begin Result := n * 2; end;\nbegin end.");
    execOn(company, {QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION, CUSTOMSCRIPT, SCRIPTSTYLE, USERNAME) "
                                    "values ('Shared', 'function Thrice(n: Integer): Integer; begin Result := n * 3; "
                                    "end; begin end.', 'Standard', 'ALL_USERS')")});
    // One unit comes from the file and the other from the table, where 'shared' finds the script
    // stored as 'Shared'. Twice(4) gives 8 and Thrice(1) gives 3, together 11, so both must have
    // been linked in.
    ASSERT_TRUE(run(QStringLiteral("uses '\\lib.pas', 'shared';\nbegin\n  API_VARIANT_OUT := Twice(4) + Thrice(1);\nend.")))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(scripting::scripter().ApiVariantOut.toInt(), 11);
}

TEST_F(ScriptHostTest, BothAdoConnectionStringsOnOneObjectAreRefused)
{
    // The check is called directly and not through run(), so the messages have to be cleared here.
    ui::clearShownMessages();
    // True means that the conflict was found and reported. The two texts below give false: in the
    // first the strings belong to different objects, and in the second c is not declared as a
    // TADOConnection, so its assignments do not count.
    EXPECT_TRUE(scripting::CheckAdoConnectionStrings(
        QStringLiteral("var c: TADOConnection; begin c.ConnectionString := 'a'; c.MYOBConnectionString := 'b'; end.")));
    EXPECT_EQ(messageTexts(), QStringList{scripting::kBothConnectionStrings});
    EXPECT_FALSE(scripting::CheckAdoConnectionStrings(
        QStringLiteral("var c, d: TADOConnection; begin c.ConnectionString := 'a'; d.MYOBConnectionString := 'b'; end.")));
    EXPECT_FALSE(scripting::CheckAdoConnectionStrings(
        QStringLiteral("begin c.ConnectionString := 'a'; c.MYOBConnectionString := 'b'; end.")));
}

} // namespace
