// Scripts run: the value rules, calls against host declarations, frames,
// abort and terminate, the host's access to variables and routines, events
// nested in a waiting host call, objects and classes.
#include "scripttest.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace enginetest {

using script::Engine;
using script::RunResult;
using script::Value;
using scripttest::library;
using scripttest::runBody;

// The body is line 3 of its text: positions below count from there.
TEST(ScriptValueTest, ValueRulesGiveTheirResults)
{
    // The globals go into the var section and the body into the main block. After the run the
    // listed variables are read and joined with ", ". If compiling or running fails, the error
    // text takes their place, so one string covers both outcomes.
    struct Case {
        const char *globals;
        const char *body;
        QStringList names;
        const char *expected;
    };
    // The order of the names is the order of the values in the expected text.
    const QStringList ij = {QStringLiteral("i"), QStringLiteral("j")};
    const QStringList stu = {QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("u")};
    const QStringList v = {QStringLiteral("v")};
    const QStringList b = {QStringLiteral("b")};
    // Halves round away from zero: 2.5 gives 3, -2.5 gives -3 and 4.5 gives 5, where rounding to
    // even would give 2, -2 and 4. div cuts towards zero, so -7 div 2 is -3, and mod takes the
    // sign of the left side. "+" joins two strings but adds when one side is a number. Null equals
    // only Null, while Unassigned equals both '' and 0. Strings compare by character code, so 'B'
    // is below 'a'. Run-time errors point to the start of the statement: in "i := 0; j := 10 div
    // i;" that is column 9.
    const Case cases[] = {
        {"i, j: Integer;", "i := 2.5; j := -2.5;", ij, "3, -3"},
        {"i, j: Integer;", "i := 3.5; j := '  4.5 ';", ij, "4, 5"},
        {"s, t, u: String;", "s := 7 / 2; t := 1 / 3; u := 3.0;", stu, "'3.5', '0.333333333333333', '3'"},
        {"s, t, u: String;", "s := 1E15; t := 123456789012345.0; u := 0.1 + 0.2;", stu,
         "'1E15', '123456789012345', '0.3'"},
        {"v: Variant;", "v := '12' + 1;", v, "13"},
        {"v: Variant;", "v := 'a' + 1;", v, "Could not convert 'a' to a number at 3:1"},
        {"v: Variant;", "v := 'a' + 'b';", v, "'ab'"},
        {"a, b, c: Integer;", "a := 7 div 2; b := -7 div 2; c := -7 mod 3;",
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, "3, -3, -1"},
        {"i, j: Integer;", "i := 0; j := 10 div i;", ij, "Division by zero at 3:9"},
        {"i, j: Integer;", "i := 0; j := 10 / i;", ij, "Division by zero at 3:9"},
        {"v: Variant; b1, b2, b3: Boolean;", "v := Null + 1; b1 := Null = Null; b2 := Null = 1; b3 := Unassigned = '';",
         {QStringLiteral("v"), QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")}, "Null, True, False, True"},
        {"b1, b2: Boolean; v: Variant;", "b1 := Unassigned = 0; b2 := Null <> 1; v := Null;",
         {QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("v")}, "True, True, Null"},
        {"s: String; i: Integer;", "s := Null; i := Null;", {QStringLiteral("s"), QStringLiteral("i")}, "'', 0"},
        {"b: Boolean;", "b := 'abc' = 'ABC';", b, "False"},
        {"b: Boolean;", "b := 'B' > 'a';", b, "False"},
        {"b: Boolean;", "b := '10' > 9;", b, "True"},
        {"b: Boolean;", "b := 'true';", b, "True"},
        {"b: Boolean;", "b := 'yes';", b, "Could not convert 'yes' to a Boolean at 3:1"},
        {"i: Integer;", "i := 9223372036854775807; i := i + 1;", {QStringLiteral("i")}, "Integer overflow at 3:27"},
        {"i: Integer;", "i := 5 and 3; if 0 then i := 99;", {QStringLiteral("i")}, "1"},
        {"i: Integer;", "if 'FALSE' then i := 1 else i := 2;", {QStringLiteral("i")}, "2"},
        {"i: Integer;", "if Null then i := 1 else i := 2;", {QStringLiteral("i")}, "2"},
        // The right of an and is not read once the left is False.
        {"b: Boolean; i: Integer;", "i := 0; b := (i <> 0) and (10 div i > 1);", b, "False"},
        {"d: TDateTime; x: Double;", "d := 2; d := d + 1.5; x := d - 1;", {QStringLiteral("x")}, "2.5"},
        {"b: Boolean;", "b := mbNo in [mbYes, mbNo];", b, "True"},
        {"b: Boolean;", "b := mtError > mtWarning;", b, "True"},
        {"s: TMsgDlgButtons; b: Boolean;", "s := [mbYes] + [mbOK]; b := mbOK in s;", b, "True"},
        {"s: TMsgDlgButtons; b: Boolean;", "s := [mbYes, mbOK] - [mbOK]; b := mbOK in s;", b, "False"},
        {"s, t: String;", "s := 'abc'; t := s; s := s + 'd';", {QStringLiteral("s"), QStringLiteral("t")},
         "'abcd', 'abc'"},
        {"v: Variant; s: String; i: Integer; d: Double; b: Boolean; o: TStringList; e: TMsgDlgType;", "",
         {QStringLiteral("v"), QStringLiteral("s"), QStringLiteral("i"), QStringLiteral("d"), QStringLiteral("b"),
          QStringLiteral("o"), QStringLiteral("e")},
         "Unassigned, '', 0, 0, False, nil, mtWarning"},
    };
    // Compared as std::string, which gtest prints readably. The body is added because all cases
    // share this line.
    for (const Case &c : cases)
        EXPECT_EQ(runBody(QString::fromUtf8(c.globals), QString::fromUtf8(c.body), c.names).toStdString(), c.expected)
            << c.body;
}

// Unassigned and Null are two different values and must remain so in both directions: Unassigned
// travels as an invalid QVariant, Null as a valid one that holds nullptr.
TEST(ScriptValueTest, VariantsCrossTheHostBoundaryKeepingNullApart)
{
    EXPECT_FALSE(Value().toVariant().isValid());
    EXPECT_EQ(Value::null().toVariant().metaType().id(), QMetaType::Nullptr);
    EXPECT_TRUE(Value::fromVariant(QVariant()).isUnassigned());
    EXPECT_TRUE(Value::fromVariant(QVariant::fromValue(nullptr)).isNull());
    // Whole numbers and fractions keep their own type on the way in, which matters because "/" and
    // div treat them differently and Integer can overflow.
    EXPECT_EQ(Value::fromVariant(QVariant(qint64(12))).type(), Value::Type::Integer);
    EXPECT_EQ(Value::fromVariant(QVariant(2.5)).type(), Value::Type::Double);
    // Dates are counted in days from 30 December 1899. The 31st is therefore 1.0, and 2.5 is 1
    // January 1900 at noon.
    EXPECT_EQ(Value::fromVariant(QVariant(QDate(1899, 12, 31))).doublePart(), 1.0);
    EXPECT_EQ(Value::dateTime(2.5).toVariant().toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(12, 0)));
    // The engine's decimal separator reads and writes numbers.
    script::FormatSettings comma;
    comma.decimalSeparator = QLatin1Char(',');
    EXPECT_EQ(Value(2.5).toText(comma), QStringLiteral("2,5"));
    EXPECT_EQ(Value(QStringLiteral(" 2,5 ")).toDouble(comma), 2.5);
    // With a comma as the separator, a point is not accepted as a second way to write the number;
    // it is an error and not a guess.
    EXPECT_THROW(Value(QStringLiteral("2.5")).toDouble(comma), script::ValueError);
}

TEST(ScriptCallTest, CallsCountConvertAndWriteBack)
{
    // The argument left out takes its default: 1 + 5 = 6.
    EXPECT_EQ(runBody(QStringLiteral("x: Integer;"), QStringLiteral("x := F(1);"), {QStringLiteral("x")}), QStringLiteral("6"));
    // Arguments are converted to the declared type before the call: '2' becomes 2 and 3.4 becomes
    // 3, which gives 5.
    EXPECT_EQ(runBody(QStringLiteral("x: Integer;"), QStringLiteral("x := F('2', 3.4);"), {QStringLiteral("x")}),
              QStringLiteral("5"));

    Engine engine(library());
    engine.registerFunction(QStringLiteral("function F(A: Integer; B: Integer = 5): Integer"),
                            [](const QString &, std::vector<Value> &a) { return Value(a[0].integerPart() + a[1].integerPart()); });
    // All of these are found by compile(), before a statement runs. The place is that of the part
    // at issue: the routine's name for a wrong number of arguments, the argument itself for Inc(3)
    // in column 7, the type name in a declaration, and the target for an assignment to a constant.
    const struct {
        const char *text;
        const char *error;
    } faults[] = {
        {"var x: Integer;\nbegin\n  x := F(1, 2, 3);\nend.", "Too many actual parameters at 3:8"},
        {"var x: Integer;\nbegin\n  x := F();\nend.", "Not enough actual parameters at 3:8"},
        {"var x: Integer;\nbegin\n  x := G(1);\nend.", "Undeclared identifier: 'G' at 3:8"},
        {"var x: Integer;\nbegin\n  Inc(3);\nend.", "Variable required at 3:7"},
        {"const N = 1;\nbegin\n  N := 2;\nend.", "Cannot assign to 'N' at 3:3"},
        {"var x: TNoSuchType;\nbegin\nend.", "Unknown type: 'TNoSuchType' at 1:8"},
        {"procedure P; begin end;\nbegin\n  P(1);\nend.", "Too many actual parameters at 3:3"},
        {"var Q: TpFIBQuery;\nbegin\n  Q := TStringList.Create;\nend.", "Incompatible types at 3:8"},
        {"var L: TStringList; Q: TpFIBQuery;\nbegin\n  Q := SQLToTpFIBQueryX;\nend.",
         "Undeclared identifier: 'SQLToTpFIBQueryX' at 3:8"},
    };
    for (const auto &f : faults) {
        // The same engine takes one text after another. A failed compile must not keep the next
        // text from being read.
        engine.setText(QString::fromUtf8(f.text));
        const auto error = engine.compile();
        // Fatal, because the next line reads through the error, which would be empty if the text
        // compiled.
        ASSERT_TRUE(error) << f.text;
        EXPECT_EQ(error->text().toStdString(), f.error);
    }

    // A host procedure's var arguments are written back after the call.
    engine.registerFunction(QStringLiteral("procedure Split(Text: String; var A: String; var B: String)"),
                            [](const QString &, std::vector<Value> &a) {
                                // The vector holds all the arguments in declared order, so the
                                // first var parameter is at index 1, after Text. What is left in
                                // those places when the callback returns goes into p and q.
                                a[1] = Value(QStringLiteral("x"));
                                a[2] = Value(QStringLiteral("y"));
                                return Value();
                            });
    engine.setText(QStringLiteral("var p, q: String; begin Split('x,y', p, q); end."));
    ASSERT_TRUE(engine.run().completed());
    EXPECT_EQ(engine.value(QStringLiteral("p")).debugText(), QStringLiteral("'x'"));
    EXPECT_EQ(engine.value(QStringLiteral("q")).debugText(), QStringLiteral("'y'"));
}

TEST(ScriptCallTest, OneCallbackServesSeveralNamesAndResultsPassUnconverted)
{
    // One callback stands behind three names and tells them apart by the name it is given. The
    // list it fills shows afterwards which calls reached it and in what order.
    Engine engine(library());
    QStringList calledAs;
    const auto callback = [&calledAs](const QString &name, std::vector<Value> &args) {
        calledAs.append(name);
        // GetSQLResult is declared to return Variant, so 12.5 arrives as a Double and Null stays
        // Null. It is the assignment to the String variable s that turns Null into ''.
        if (name == QLatin1String("GetSQLResult"))
            return args.at(0).stringPart() == QLatin1String("null") ? Value::null() : Value(12.5);
        return Value();
    };
    engine.registerFunction(QStringLiteral("function GetSQLResult(SQL: String): Variant"), callback);
    engine.registerFunction(QStringLiteral("function GetSQLResultAlias(SQL: String): String"), callback);
    engine.registerFunction(QStringLiteral("procedure Later"), callback);
    // Registered again: the later one serves.
    engine.registerFunction(QStringLiteral("function Later(N: Integer): Integer"),
                            [](const QString &, std::vector<Value> &a) { return Value(a[0].integerPart() * 2); });
    engine.setText(QStringLiteral("var v, w: Variant; s: String; n: Integer;\n"
                                  "begin v := GetSQLResult('x'); w := GetSQLResult('null'); s := GetSQLResult('null');"
                                  " GetSQLResultAlias('x'); n := Later(4); end."));
    ASSERT_TRUE(engine.run().completed());
    EXPECT_EQ(engine.value(QStringLiteral("v")).type(), Value::Type::Double);
    EXPECT_TRUE(engine.value(QStringLiteral("w")).isNull());
    EXPECT_EQ(engine.value(QStringLiteral("s")).debugText(), QStringLiteral("''"));
    EXPECT_EQ(engine.value(QStringLiteral("n")).debugText(), QStringLiteral("8"));
    // "Later" is missing from the list although the script calls it: the first registration, with
    // this callback, was replaced, and the second gave 4 * 2 = 8.
    EXPECT_EQ(calledAs, (QStringList{QStringLiteral("GetSQLResult"), QStringLiteral("GetSQLResult"),
                                     QStringLiteral("GetSQLResult"), QStringLiteral("GetSQLResultAlias")}));
}

// Seven values are passed first, at positions 0 to 6, then eleven variables, at 7 to 17. The other
// ten parameters are left to their defaults, so a routine with 28 parameters is called with 18
// arguments.
TEST(ScriptCallTest, AllArgumentsOfGetSalesLinePriceComeBack)
{
    Engine engine(library());
    scripttest::registerStubs(engine);
    engine.setText(QStringLiteral(
        "var a, b, c, d, e, f, g, h, i, k: Double; j: Boolean;\n"
        "begin GetSalesLinePrice(Date, 'Item Code', 'CASH', 'WIDGET', 'EACH', 2, 'GST', a, b, c, d, e, f, g, h, i, j, k); end."));
    const RunResult r = engine.run();
    ASSERT_TRUE(r.completed()) << r.text().toStdString();
    // The stub writes each var argument's position: 7 … 17.
    const char *names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
    // a to i stand at 7 to 15. j is left out because it is a Boolean and is checked on its own.
    for (int n = 0; n < 9; ++n)
        EXPECT_EQ(engine.value(QString::fromLatin1(names[n])).toDouble(), 7.0 + n) << names[n];
    // Position 16 is written to a Boolean variable, where a number other than 0 becomes True.
    EXPECT_TRUE(engine.value(QStringLiteral("j")).toBoolean());
    EXPECT_EQ(engine.value(QStringLiteral("k")).toDouble(), 17.0);
}

// Each call has its own frame. Outer(10) gives 10 + 1 + 2 = 13 and Outer(100) gives 103, together
// 116, so the second call does not see the Total of the first. In the loop case, i is 7 and "5 to
// 1" runs no pass, so i is still 7 when n takes it; "1 to 3" then leaves i at 3.
TEST(ScriptFrameTest, RecursionNestingAndTheStackLimit)
{
    // Every call multiplies its own n after the inner call has returned, so 10! = 3628800 comes
    // out only if the inner calls leave the outer n alone.
    EXPECT_EQ(runBody(QStringLiteral("x: Integer;\n"
                                     "function Fact(n: Integer): Integer; begin if n <= 1 then Result := 1 "
                                     "else Result := n * Fact(n - 1); end;"),
                      QStringLiteral("x := Fact(10);"), {QStringLiteral("x")}),
              QStringLiteral("3628800"));
    // A nested routine works on its enclosing routine's running locals.
    EXPECT_EQ(runBody(QStringLiteral("x: Integer;\n"
                                     "function Outer(n: Integer): Integer; var Total: Integer;"
                                     " procedure Add(k: Integer); begin Total := Total + k; end;"
                                     " begin Total := n; Add(1); Add(2); Result := Total; end;"),
                      QStringLiteral("x := Outer(10) + Outer(100);"), {QStringLiteral("x")}),
              QStringLiteral("116"));
    // 1,000 calls deep run; 1,001 stop with a message, not a crash.
    const QString deep = QStringLiteral(
        "d: Integer;\nprocedure Down(n: Integer); begin d := n; if n > 1 then Down(n - 1); end;");
    // The last of the 1,000 calls has n = 1 and is the last to set d.
    EXPECT_EQ(runBody(deep, QStringLiteral("Down(1000);"), {QStringLiteral("d")}), QStringLiteral("1"));
    // The error is placed at the call that went too far, Down(n - 1) in column 57 of the second
    // line, and not at the call in the main block.
    EXPECT_EQ(runBody(deep, QStringLiteral("Down(1001);"), {QStringLiteral("d")}), QStringLiteral("Stack overflow at 2:57"));
    // A for variable holds the end bound after a loop that ran.
    EXPECT_EQ(runBody(QStringLiteral("i, n: Integer;"), QStringLiteral("i := 7; for i := 5 to 1 do n := 1; n := i; for i := 1 to 3 do ;"),
                      {QStringLiteral("n"), QStringLiteral("i")}),
              QStringLiteral("7, 3"));
    // A var parameter left to its default is a value of the routine's own.
    EXPECT_EQ(runBody(QStringLiteral("x: Integer;\nfunction G(var A: Integer = 4): Integer; begin A := A + 1; Result := A; end;"),
                      QStringLiteral("x := G;"), {QStringLiteral("x")}),
              QStringLiteral("5"));
    // Exit leaves the routine; in the main block the run ends normally.
    EXPECT_EQ(runBody(QStringLiteral("x: Integer;\nfunction G: Integer; begin Result := 1; Exit; Result := 2; end;"),
                      QStringLiteral("x := G; Exit; x := 5;"), {QStringLiteral("x")}),
              QStringLiteral("1"));
}

// Long texts run and are freed without recursing down their chains; a
// member chain past any real script's is refused, not overflowed.
TEST(ScriptFrameTest, LongChainsRunAndEndlessMemberChainsAreRefused)
{
    const int parts = 200000;
    QString sum = QStringLiteral("1");
    // Each step adds four characters, so the space is taken once and the string does not have to
    // grow again and again.
    sum.reserve(parts * 4);
    for (int i = 1; i < parts; ++i)
        sum += QStringLiteral(" + 1");
    // One 1 and 199,999 more make 200000, the same as the number of parts.
    EXPECT_EQ(runBody(QStringLiteral("x: Integer;"), QStringLiteral("x := ") + sum + QLatin1Char(';'), {QStringLiteral("x")}),
              QString::number(parts));
    // Unlike a sum, a chain of members is limited in depth. The error stands at L, column 6, where
    // the chain begins.
    const QString members = QStringLiteral("x := L") + QStringLiteral(".Next").repeated(100000) + QLatin1Char(';');
    EXPECT_EQ(runBody(QStringLiteral("x: Integer; L: TStringList;"), members, {QStringLiteral("x")}),
              QStringLiteral("Nesting too deep at 3:6"));
}

TEST(ScriptFrameTest, EventsFromAWaitingHostCallRunInFramesOfTheirOwn)
{
    Engine engine(library());
    // The callback runs while engine.run() is still active and calls back into the same engine, as
    // a dialog does that handles events while the script waits for it. The engine is captured by
    // reference and outlives every run made here.
    engine.registerFunction(QStringLiteral("procedure WaitForUser"), [&engine](const QString &, std::vector<Value> &) {
        engine.callRoutine(QStringLiteral("Tick"), {Value(1)});
        engine.callRoutine(QStringLiteral("Tick"), {Value(2)});
        // Routine names are found whatever their case, and the string "3" is converted to the
        // declared Integer.
        engine.callRoutine(QStringLiteral("tick"), {Value(QStringLiteral("3"))});
        return Value();
    });
    engine.setText(QStringLiteral(
        "var Seen, After, Mine: Integer;\n"
        "procedure Tick(n: Integer); begin Seen := Seen * 100 + n; if n = 2 then Tick(20); if n = 2 then After := n; end;\n"
        "procedure Main; var Local: Integer; begin Local := 5; WaitForUser; Mine := Local; end;\n"
        "begin Main; end."));
    const RunResult r = engine.run();
    ASSERT_TRUE(r.completed()) << r.text().toStdString();
    // Tick(1) makes Seen 1. Tick(2) makes it 1 * 100 + 2 = 102 and then calls Tick(20), which
    // makes it 10220. The last event gives 10220 * 100 + 3 = 1022003. Any other order of the calls
    // would give other digits.
    EXPECT_EQ(engine.value(QStringLiteral("Seen")).integerPart(), 1022003);
    // After is set once Tick(20) has returned. It is 2 and not 20, because the outer Tick kept its
    // own n.
    EXPECT_EQ(engine.value(QStringLiteral("After")).integerPart(), 2);
    // Main's local variable is still 5 after the events that ran in the middle of its call.
    EXPECT_EQ(engine.value(QStringLiteral("Mine")).integerPart(), 5);

    // An event's error reaches the host call that ran it, and the script.
    engine.registerFunction(QStringLiteral("procedure WaitForUser"), [&engine](const QString &, std::vector<Value> &) {
        // The error of Broken leaves callRoutine as an exception and passes through this callback,
        // which does not catch it. It then reaches the script's own try block as if WaitForUser
        // had failed.
        engine.callRoutine(QStringLiteral("Broken"));
        return Value();
    });
    engine.setText(QStringLiteral("var x: Integer;\nprocedure Broken; begin x := 1 div x; end;\n"
                                  "begin try WaitForUser; except x := 9; end; end."));
    ASSERT_TRUE(engine.run().completed());
    EXPECT_EQ(engine.value(QStringLiteral("x")).integerPart(), 9);
}

// Routines can be called from the host after a compile alone; the main block need not have run.
// Globals are there as well, as Got shows.
TEST(ScriptFrameTest, CallRoutineAsAnEvent)
{
    Engine engine(library());
    engine.setText(QStringLiteral("var Got: String;\nprocedure TabChange; begin end;\n"
                                  "procedure Two(A: Integer; var B: String); begin B := 'changed'; Got := IntToStr(A) + B; end;\n"
                                  "function Sum(A, B: Integer): Integer; begin Result := A + B; end;\n"
                                  "begin end."));
    ASSERT_FALSE(engine.compile());
    EXPECT_TRUE(engine.hasRoutine(QStringLiteral("tabchange")));
    EXPECT_FALSE(engine.hasRoutine(QStringLiteral("NoSuch")));
    // A routine the script does not have is passed over: the result is Unassigned and the
    // arguments are not checked. The host can thus offer events that a script is free to leave
    // out.
    EXPECT_TRUE(engine.callRoutine(QStringLiteral("NoSuch"), {Value(1)}).isUnassigned());
    // A wrong number of arguments is a run-time error here, as the host's call was never compiled.
    // Its message has no place.
    try {
        engine.callRoutine(QStringLiteral("TabChange"), {Value(1)});
        ADD_FAILURE() << "no error";
    } catch (const script::RuntimeError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Too many actual parameters"));
    }
    // Too few arguments are refused as well, since B has no default.
    EXPECT_THROW(engine.callRoutine(QStringLiteral("Sum"), {Value(1)}), script::RuntimeError);
    // Host arguments are converted like those of a script: "2" becomes 2 and 3.0 becomes 3.
    EXPECT_EQ(engine.callRoutine(QStringLiteral("Sum"), {Value(QStringLiteral("2")), Value(3.0)}).debugText(),
              QStringLiteral("5"));
    // The host passes a plain value for a var parameter. The routine can change it as its own, but
    // the host has no variable to get it back in, so the change is read through Got. A procedure
    // gives Unassigned.
    EXPECT_TRUE(engine.callRoutine(QStringLiteral("Two"), {Value(4), Value(QStringLiteral("x"))}).isUnassigned());
    EXPECT_EQ(engine.value(QStringLiteral("Got")).debugText(), QStringLiteral("'4changed'"));
}

TEST(ScriptErrorTest, ExceptionsRaiseAndFinally)
{
    struct Case {
        const char *body;
        const char *expected;
    };
    // A caught error leaves just its message in ExceptionMessage, without a place; an uncaught one
    // ends the run with the place added. A bare "raise" passes the current exception on to the
    // outer block, and outside an except block it is an error of its own.
    const Case cases[] = {
        {"try raise Exception.Create('bad'); except s := ExceptionMessage; end;", "'bad', ''"},
        {"try try raise Exception.Create('inner'); except raise; end; except s := 'outer ' + ExceptionMessage; end;",
         "'outer inner', ''"},
        {"raise;", "No exception to raise again at 3:1"},
        {"try s := 'a'; finally t := 'f'; end;", "'a', 'f'"},
        {"try try i := 1 div i; finally t := 'f'; end; except s := ExceptionMessage; end;", "'Division by zero', 'f'"},
        {"raise Exception.Create('stop here');", "stop here at 3:1"},
        {"try HostFails; except s := ExceptionMessage; end;", "'disk full', ''"},
        {"HostFails;", "disk full at 3:1"},
    };
    for (const Case &c : cases) {
        // A new engine for each case, so no variable or pending exception of one case can reach
        // the next.
        Engine engine(library());
        // An ordinary C++ exception from the host becomes a script exception with what() as its
        // message. The return type has to be written out, because a body that only throws would
        // otherwise be taken to return void.
        engine.registerFunction(QStringLiteral("procedure HostFails"), [](const QString &, std::vector<Value> &) -> Value {
            throw std::runtime_error("disk full");
        });
        engine.setText(QStringLiteral("var s, t: String; i: Integer;\nbegin\n") + QString::fromUtf8(c.body)
                       + QStringLiteral("\nend."));
        const RunResult r = engine.run();
        // Puts both variables in one string, or the error text if the run did not complete, so
        // that a single comparison serves both outcomes.
        const QString got = r.completed() ? engine.value(QStringLiteral("s")).debugText() + QStringLiteral(", ")
                                                + engine.value(QStringLiteral("t")).debugText()
                                          : r.text();
        EXPECT_EQ(got.toStdString(), c.expected) << c.body;
    }
}

TEST(ScriptErrorTest, ErrorsInsideRoutinesAndUnitsCarryTheirPlace)
{
    Engine engine(library());
    // Answers for one unit only; any other name gets a null string.
    engine.setUnitSource([](const QString &name) {
        return name == QLatin1String("Shared") ? QStringLiteral("procedure Boom;\nvar z: Integer;\nbegin\n  z := 1 div z;\nend;\nbegin end.")
                                               : QString();
    });
    engine.setText(QStringLiteral("uses Shared;\nbegin\n  Boom;\nend."));
    const RunResult r = engine.run();
    EXPECT_EQ(r.status, RunResult::Status::Failed);
    EXPECT_EQ(r.text(), QStringLiteral("Division by zero at Shared:4:3"));

    // The line event sees every statement before it runs.
    QStringList lines;
    // The unit name is empty for the main text, so its entries begin with "@".
    engine.setLineEvent([&lines](const QString &unit, const QString &pos) { lines.append(unit + QLatin1Char('@') + pos); });
    engine.setText(QStringLiteral("var x: Integer;\nbegin\n  x := 1;\n  if x = 1 then\n    x := 2;\nend."));
    ASSERT_TRUE(engine.run().completed());
    // The if and the statement it governs are reported separately, at 4:3 and 5:5. "begin" and
    // "end" are not statements and give no entry.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("@3:3"), QStringLiteral("@4:3"), QStringLiteral("@5:5")}));
}

TEST(ScriptRunTest, AbortAndTerminate)
{
    Engine engine(library());
    // The return type is written out because raiseAbort() leaves by an exception and no value is
    // returned.
    engine.registerFunction(QStringLiteral("procedure HostAbort"), [](const QString &, std::vector<Value> &) -> Value {
        script::raiseAbort();
    });
    engine.registerFunction(QStringLiteral("procedure Cancelled"), [&engine](const QString &, std::vector<Value> &) {
        // This only leaves a request; the callback goes on and returns as usual. The engine acts
        // on it when the script continues.
        engine.requestTerminate();
        return Value();
    });
    const QString globals = QStringLiteral("var x, y, f, g, e: Integer;\nbegin\n");
    engine.setText(globals + QStringLiteral("try HostAbort; except x := 1; end; y := 2;\nend."));
    RunResult r = engine.run();
    EXPECT_EQ(r.status, RunResult::Status::Completed);
    // An abort can be caught by the script like an error, after which the run goes on to y := 2
    // and counts as completed.
    EXPECT_EQ(engine.value(QStringLiteral("x")).integerPart(), 1);
    EXPECT_EQ(engine.value(QStringLiteral("y")).integerPart(), 2);

    engine.setText(globals + QStringLiteral("HostAbort; y := 2;\nend."));
    r = engine.run();
    // Left uncaught, an abort ends the run without being a failure, so there is no message to
    // show.
    EXPECT_EQ(r.status, RunResult::Status::Aborted);
    EXPECT_TRUE(r.message.isEmpty());
    // y was 2 after the run before, so 0 shows both that the last statement was not reached and
    // that globals start afresh.
    EXPECT_EQ(engine.value(QStringLiteral("y")).integerPart(), 0);

    // A termination differs from an abort in that an except block cannot hold it up: e stays 0 and
    // g is not reached. A finally block still runs on the way out, so f is 1 and a script can tidy
    // up after itself.
    engine.setText(globals + QStringLiteral("try try Cancelled; finally f := 1; end; except e := 1; end; g := 1;\nend."));
    r = engine.run();
    EXPECT_EQ(r.status, RunResult::Status::Terminated);
    EXPECT_EQ(engine.value(QStringLiteral("f")).integerPart(), 1);
    EXPECT_EQ(engine.value(QStringLiteral("g")).integerPart(), 0);
    EXPECT_EQ(engine.value(QStringLiteral("e")).integerPart(), 0);

    // A host call cannot start a second run of the running engine.
    engine.registerFunction(QStringLiteral("procedure Again"), [&engine](const QString &, std::vector<Value> &) {
        // The exception from this inner call passes through the callback and becomes an error of
        // the outer script, placed at the call to Again.
        engine.run();
        return Value();
    });
    engine.setText(globals + QStringLiteral("Again;\nend."));
    r = engine.run();
    EXPECT_EQ(r.text(), QStringLiteral("The script engine cannot start a second run while a script runs at 3:1"));

    // A new run starts afresh after a terminate.
    engine.setText(globals + QStringLiteral("g := 1;\nend."));
    EXPECT_TRUE(engine.run().completed());
}

TEST(ScriptRunTest, TerminateFromAnotherThreadStopsAnEndlessLoop)
{
    Engine engine(library());
    engine.setText(QStringLiteral("var n: Integer; begin while True do n := n + 1; end."));
    std::thread stopper([&engine] {
        // The pause lets the loop get under way before the request comes, and the check below that
        // n is above 0 depends on that.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        engine.requestTerminate();
    });
    const RunResult r = engine.run();
    // Joined before the test goes on, since the thread uses the engine by reference and must be
    // done before the engine goes.
    stopper.join();
    EXPECT_EQ(r.status, RunResult::Status::Terminated);
    // The globals can still be read after a termination and hold what the script had reached.
    EXPECT_GT(engine.value(QStringLiteral("n")).integerPart(), 0);
}

TEST(ScriptHostTest, ValueAndSetValue)
{
    Engine engine(library());
    engine.registerVariable(QStringLiteral("WS_RESPONSE"), QStringLiteral("String"), Value(QString()));
    engine.registerVariable(QStringLiteral("REASKALLQUESTIONS"), QStringLiteral("Boolean"), Value(false));
    engine.registerConstant(QStringLiteral("CURRENTUSER"), QStringLiteral("String"), Value(QStringLiteral("ann")));
    // Runs in the middle of a script and both reads and writes its variables. The new values must
    // be visible to the very next statement, which copies REASKALLQUESTIONS into Again.
    engine.registerFunction(QStringLiteral("procedure AskAgain"), [&engine](const QString &, std::vector<Value> &) {
        // As the answer form does, while the script waits.
        engine.setValue(QStringLiteral("REASKALLQUESTIONS"), Value(true));
        // Reads what the script assigned just before the call, not the empty registered value: "x"
        // + "x" = "xx".
        engine.setValue(QStringLiteral("Seen"), Value(QStringLiteral("x") + engine.value(QStringLiteral("ws_response")).toText()));
        return Value();
    });
    // WS_RESPONSE is registered by the host and declared again by the script. The host still finds
    // the script's value under that name.
    engine.setText(QStringLiteral("var WS_RESPONSE, Seen: String; Again: Boolean;\n"
                                  "begin WS_RESPONSE := 'x'; AskAgain; Again := REASKALLQUESTIONS; end."));
    const RunResult r = engine.run();
    ASSERT_TRUE(r.completed()) << r.text().toStdString();
    EXPECT_EQ(engine.value(QStringLiteral("ws_response")).debugText(), QStringLiteral("'x'"));
    EXPECT_EQ(engine.value(QStringLiteral("Seen")).debugText(), QStringLiteral("'xx'"));
    EXPECT_EQ(engine.value(QStringLiteral("Again")).debugText(), QStringLiteral("True"));
    EXPECT_EQ(engine.value(QStringLiteral("CurrentUser")).debugText(), QStringLiteral("'ann'"));
    EXPECT_TRUE(engine.value(QStringLiteral("NoSuch")).isUnassigned());
    // Writing to an unknown name is passed over in silence and does not create a variable, so the
    // next read is still Unassigned.
    engine.setValue(QStringLiteral("NoSuch"), Value(true));
    EXPECT_TRUE(engine.value(QStringLiteral("NoSuch")).isUnassigned());
    // The host cannot change a constant this way either. No error is raised; the old value simply
    // stays.
    engine.setValue(QStringLiteral("CURRENTUSER"), Value(QStringLiteral("bob")));
    EXPECT_EQ(engine.value(QStringLiteral("CURRENTUSER")).debugText(), QStringLiteral("'ann'"));
    // A constant cannot be assigned by the script.
    engine.setText(QStringLiteral("begin CURRENTUSER := 'x'; end."));
    // Compiling the same text twice gives the error both times, so the next line can ask for it
    // again to read its text.
    ASSERT_TRUE(engine.compile());
    EXPECT_EQ(engine.compile()->text(), QStringLiteral("Cannot assign to 'CURRENTUSER' at 1:7"));
}

TEST(ScriptObjectTest, ClassesObjectsAndTheirLifetimes)
{
    Engine engine(library());
    // Lives on the stack and belongs to the test, so the engine must never delete it. That is why
    // a script that calls Free on a registered object gets an error.
    scripttest::MetaThing thing;
    thing.setObjectName(QStringLiteral("TarvaneDB"));
    engine.registerObject(QStringLiteral("TarvaneDB"), &thing);
    struct Case {
        const char *body;
        const char *expected;
    };
    // "L := TStringList.Create; " takes 25 characters, so the statement after it starts in column
    // 26. In the Values case, L[0] replaces the entry that Values made, so Text is 'B=y' and s
    // becomes 'x' + 'B=y'. Where n is not assigned, it shows as 0. A freed object and a nil one
    // give different messages.
    const Case cases[] = {
        {"L := TStringList.Create; L.Add('a'); L.Add('b'); s := L[1] + L.Strings[0]; n := L.Count;", "'ba', 2"},
        {"L := TStringList.Create; L.Values['A'] := 'x'; s := L.Values['A']; L[0] := 'B=y'; s := s + L.Text;",
         "'xB=y', 0"},
        {"L := TStringList.Create; L.Free; n := L.Count;", "Object has been freed at 3:34"},
        {"n := L.Count;", "Object is nil at 3:1"},
        {"s := L[0];", "Object is nil at 3:1"},
        {"L := TStringList.Create; s := L[3];", "List index out of bounds (3) at 3:26"},
        {"TarvaneDB.Free;", "Cannot free 'TarvaneDB' at 3:1"},
        {"TarvaneDB.caption := 'Hello'; s := TarvaneDB.Caption + IntToStr(TarvaneDB.COUNT); n := TarvaneDB.Twice(21);",
         "'Hello7', 42"},
        {"s := TarvaneDB.Join('a', 'b');", "'a-b', 0"},
        {"s := TarvaneDB.NoSuchMember;", "Undeclared identifier: 'NoSuchMember' at 3:1"},
        {"L := TStringList.Create; L.Count := 3;", "Cannot assign to 'Count' at 3:26"},
        {"L := TStringList.Create; Q := L;", "Incompatible types at 3:26"},
        {"L := TStringList.Create; s := L.ClassName;", "'TStringList', 0"},
    };
    // One engine serves all the cases, so an error in one must leave it fit for the next text.
    for (const Case &c : cases) {
        engine.setText(QStringLiteral("var L: TStringList; Q: TpFIBQuery; s: String; n: Integer;\nbegin\n")
                       + QString::fromUtf8(c.body) + QStringLiteral("\nend."));
        const RunResult r = engine.run();
        const QString got = r.completed() ? engine.value(QStringLiteral("s")).debugText() + QStringLiteral(", ")
                                                + engine.value(QStringLiteral("n")).debugText()
                                          : r.text();
        EXPECT_EQ(got.toStdString(), c.expected) << c.body;
    }
    // The assignment in the script went to the C++ object itself, so it outlasts the run that made
    // it.
    EXPECT_EQ(thing.caption(), QStringLiteral("Hello"));

    // What a script creates and leaves is freed when the run ends.
    QPointer<QObject> left;
    // Lets the object escape into a QPointer, which turns null by itself once the object is
    // deleted. The script never calls Free.
    engine.registerFunction(QStringLiteral("procedure Keep(O: TObject)"), [&left](const QString &, std::vector<Value> &a) {
        left = a[0].objectPointer();
        return Value();
    });
    engine.setText(QStringLiteral("var L: TStringList; begin L := TStringList.Create; Keep(L); end."));
    ASSERT_TRUE(engine.run().completed());
    // The engine is still alive here, so the object went with the end of the run and not with the
    // engine.
    EXPECT_TRUE(left.isNull());
}

// The library is shared by engines on several threads. Once frozen, it takes no more functions and
// says so with an exception. Objects that come and go at run time can still be added, under rules
// of their own.
TEST(ScriptLibraryTest, TheGlobalLibraryIsFrozenAndRuntimeObjectsStayApart)
{
    script::GlobalLibrary &lib = library();
    EXPECT_TRUE(lib.frozen());
    EXPECT_THROW(lib.registerFunction(QStringLiteral("procedure Late"), {}), script::RegistrationError);

    Engine engine(lib);
    // Held by a unique_ptr so that the object can be destroyed at a chosen moment. The library is
    // given a bare pointer and does not own it.
    auto form = std::make_unique<scripttest::MetaThing>();
    form->setCaption(QStringLiteral("Orders"));
    lib.addRuntimeObject(QStringLiteral("frmOrders"), form.get());
    engine.setText(QStringLiteral("var s: String; begin s := frmOrders.Caption; end."));
    ASSERT_TRUE(engine.run().completed());
    EXPECT_EQ(engine.value(QStringLiteral("s")).debugText(), QStringLiteral("'Orders'"));
    // Gone with its widget: a script using the name learns so.
    form.reset();
    // The same text runs again. The name is still known, so the script starts, and it fails only
    // at the statement that reads the caption, in column 22.
    const RunResult r = engine.run();
    EXPECT_EQ(r.text(), QStringLiteral("Object has been freed at 1:22"));
    // A worker thread's engine never sees it.
    auto again = std::make_unique<scripttest::MetaThing>();
    // The name is used a second time, now for a living object. The worker's failure below can
    // therefore not be blamed on the one already destroyed.
    lib.addRuntimeObject(QStringLiteral("frmOrders"), again.get());
    QString workerMessage;
    std::thread worker([&workerMessage, &lib] {
        Engine e(lib);
        e.setText(QStringLiteral("var s: String; begin s := frmOrders.Caption; end."));
        workerMessage = e.run().text();
    });
    // workerMessage is written by the other thread without a lock, so it may be read only after
    // the join.
    worker.join();
    // To this engine the name does not exist at all. The error stands at the name itself, column
    // 27, where the one for the destroyed object stood at the start of the statement.
    EXPECT_EQ(workerMessage, QStringLiteral("Undeclared identifier: 'frmOrders' at 1:27"));
}

TEST(ScriptLibraryTest, ClassBrowserListsInRegistrationOrder)
{
    const std::vector<const script::ClassInfo *> classes = library().classes();
    QStringList names;
    for (const script::ClassInfo *c : classes)
        names.append(c->name);
    // Just the first four are compared, so classes registered after them do not disturb this test.
    EXPECT_EQ(names.mid(0, 4), (QStringList{QStringLiteral("TObject"), QStringLiteral("Exception"),
                                            QStringLiteral("TStringList"), QStringLiteral("TpFIBQuery")}));
    // Class names are found in any case, but ancestorName and the other names read back keep the
    // case they were registered in.
    const script::ClassInfo *list = library().classInfo(QStringLiteral("tstringlist"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->ancestorName, QStringLiteral("TObject"));
    // The ancestor is the very entry that a lookup gives, not a copy, so pointers can be compared.
    EXPECT_EQ(list->ancestor, library().classInfo(QStringLiteral("TObject")));
    // Fatal, as the next lines go by index. Constructors are listed among the methods, in the
    // order of registration.
    ASSERT_EQ(list->methods.size(), 2u);
    EXPECT_TRUE(list->methods[0].constructor);
    EXPECT_EQ(list->methods[1].decl.name, QStringLiteral("Add"));
    EXPECT_EQ(list->methods[1].decl.params.at(0).type, QStringLiteral("String"));
    EXPECT_EQ(list->methods[1].decl.resultType, QStringLiteral("Integer"));
    EXPECT_EQ(list->indexedProperties.at(0).name, QStringLiteral("Strings"));
    // The default property is the one meant by brackets right after an object: L[1] is the same as
    // L.Strings[1].
    EXPECT_TRUE(list->indexedProperties.at(0).isDefault);
    EXPECT_EQ(list->events.at(0).name, QStringLiteral("OnChange"));

    Engine engine(library());
    engine.registerConstant(QStringLiteral("TARVANEPATH"), QStringLiteral("String"), Value(QStringLiteral("/opt/")));
    engine.registerVariable(QStringLiteral("API_STRING_OUT"), QStringLiteral("String"), Value(QString()));
    // An empty callback is accepted on registration. That is enough here, as the function is
    // listed and never called.
    engine.registerFunction(QStringLiteral("function AskQuestion(Question: String; QuestionType: String = 'TEXT'): Variant"), {});
    const auto vars = engine.variables();
    // Constants and variables come in one list, in the order of registration, and readOnly tells
    // them apart. Only the engine's own two are in it.
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_TRUE(vars[0]->readOnly);
    EXPECT_FALSE(vars[1]->readOnly);
    EXPECT_EQ(vars[1]->typeName, QStringLiteral("String"));
    const auto functions = engine.functions();
    // Only the function registered with this engine is listed. Those of the library are asked for
    // from the library itself.
    ASSERT_EQ(functions.size(), 1u);
    EXPECT_TRUE(functions[0]->decl.params[1].optional);
    EXPECT_EQ(functions[0]->decl.params[1].defaultText, QStringLiteral("'TEXT'"));
    EXPECT_FALSE(library().functions().empty());
}

TEST(ScriptThreadTest, FourEnginesOnFourThreadsAndOneEngineOneThread)
{
    std::vector<std::thread> threads;
    // Sized before the threads start. Each thread writes only its own element and the vector is
    // not resized, so no lock is needed.
    std::vector<QString> results(4);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value, because the loop changes it while the threads are already
        // running.
        threads.emplace_back([t, &results] {
            Engine engine(library());
            engine.registerFunction(QStringLiteral("function Base: Integer"),
                                    [t](const QString &, std::vector<Value> &) { return Value(qint64(t * 1000)); });
            // The long loop keeps the engines busy at the same time. Its sum only goes into the
            // list; s is then set to Base + 1, as the list holds one entry. Thread 3 must give 3 *
            // 1000 + 1 = 3001, so a mix-up of the Base callbacks or of the lists would show in the
            // number.
            engine.setText(QStringLiteral("var s, i: Integer; L: TStringList;\n"
                                          "begin L := TStringList.Create; for i := 1 to 20000 do s := s + i mod 7;"
                                          " L.Add(IntToStr(s)); s := Base + L.Count; end."));
            const RunResult r = engine.run();
            results[std::size_t(t)] = r.completed() ? engine.value(QStringLiteral("s")).toText() : r.text();
        });
    }
    // A worker's thread has room for the deepest calls a script may make.
    QString deepResult;
    // Results are only stored in the threads and compared after the joins, on the test's own
    // thread.
    threads.emplace_back([&deepResult] {
        deepResult = runBody(QStringLiteral("d: Integer;\nfunction Down(n: Integer): Integer; begin if n > 1 then "
                                            "Result := Down(n - 1) + 1 else Result := 1; end;"),
                             QStringLiteral("d := Down(1000);"), {QStringLiteral("d")});
    });
    for (std::thread &t : threads)
        t.join();
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(results[std::size_t(t)], QString::number(t * 1000 + 1));
    EXPECT_EQ(deepResult, QStringLiteral("1000"));

    // While one thread runs an engine, another gets a usage error.
    Engine engine(library());
    // Two flags, one for each direction: the script's thread sets inside when it has reached the
    // host call, and the test sets release to let it go on. They are atomic because each is
    // written by one thread and read by the other.
    std::atomic<bool> inside{false}, release{false};
    engine.registerFunction(QStringLiteral("procedure Wait"), [&](const QString &, std::vector<Value> &) {
        inside = true;
        while (!release)
            std::this_thread::yield();
        return Value();
    });
    engine.setText(QStringLiteral("begin Wait; end."));
    std::thread runner([&engine] { engine.run(); });
    // Without this wait, the calls below could come before the run has begun and would then not be
    // refused.
    while (!inside)
        std::this_thread::yield();
    // Even reading a variable is refused while another thread runs the engine. EXPECT is needed
    // here: a fatal assertion would leave the test with the thread not joined, and destroying such
    // a thread ends the program.
    EXPECT_THROW(engine.value(QStringLiteral("x")), script::UsageError);
    EXPECT_THROW(engine.run(), script::UsageError);
    // Has to come before the join, as the runner waits in its loop until it sees this.
    release = true;
    runner.join();
    // The engine is not tied to the thread that ran it. Once that run is over this thread may use
    // it again, and the unknown name gives Unassigned.
    EXPECT_TRUE(engine.value(QStringLiteral("x")).isUnassigned());
}

} // namespace enginetest
