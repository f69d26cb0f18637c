// The script language as its users write it: the corpus of scripts with
// their expected trees and errors, the texts whose reading is the contract,
// positions of nodes, and texts broken at random that must never crash.
#include "platform/script/compiler.h"
#include "platform/script/lexer.h"
#include "platform/script/parser.h"

#include "buildpaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// The corpus is read from the source tree at run time, so the tests need that directory to be
// present.
QString corpusDir() { return buildpaths::sourceDir() + QStringLiteral("/tests/platform/script/corpus"); }

// A file that cannot be opened reads as an empty text, with no error raised. The unit lookup below
// relies on this, while the corpus test checks for the expected file itself before reading it.
QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The corpus's units: a name with an extension is the file of that name,
// any other the file of that name with ".pas"; a missing file is empty.
QString corpusUnit(const QString &name)
{
    const QString file = name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".pas");
    return readFile(corpusDir() + QStringLiteral("/units/") + file);
}

// An empty optional means that the text compiles. Unlike script::compile, which throws,
// checkSyntax hands the error back as a value.
std::optional<script::CompileError> errorOf(const QString &text, const script::UnitSource &units = {})
{
    return script::checkSyntax(text, units);
}

// Gives both outcomes as one text, so a table can expect "compiles" in the same column as an error
// message.
QString errorText(const QString &text, const script::UnitSource &units = {})
{
    const auto error = errorOf(text, units);
    return error ? error->text() : QStringLiteral("compiles");
}

// Each script of the corpus against its expected tree (.tree) or error
// (.err), in one table.
TEST(ScriptCorpusTest, EveryScriptGivesItsExpectedTreeOrError)
{
    const QStringList scripts = QDir(corpusDir()).entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name);
    // Without this lower bound a wrong or empty directory would leave the loop with nothing to do,
    // and the test would pass without checking a script.
    ASSERT_GE(scripts.size(), 40);
    for (const QString &file : scripts) {
        SCOPED_TRACE(file.toStdString());
        // Drops the four characters of ".pas", so "name.pas" leads to "name.tree" and "name.err".
        const QString base = corpusDir() + QLatin1Char('/') + file.chopped(4);
        const QString text = readFile(corpusDir() + QLatin1Char('/') + file);
        // The .err file decides: when it exists an error is expected, even if a .tree file lies
        // beside it. A script with neither fails at once, since there would be nothing to compare
        // with.
        const bool expectsError = QFile::exists(base + QStringLiteral(".err"));
        ASSERT_TRUE(expectsError || QFile::exists(base + QStringLiteral(".tree"))) << "no expected result";
        try {
            const script::Program program = script::compile(text, corpusUnit);
            // Reached only when compile did not throw, so a script that should have failed is
            // caught here.
            EXPECT_FALSE(expectsError) << "compiled";
            EXPECT_EQ(script::dump(program).toStdString(), readFile(base + QStringLiteral(".tree")).toStdString());
        } catch (const script::CompileError &error) {
            // An error nobody expected ends the whole test here, before a missing .err file would
            // be read as empty. The error's own text is printed to show why the script failed.
            ASSERT_TRUE(expectsError) << error.text().toStdString();
            // The .err file is trimmed so that a closing line break in it does not matter. Trees
            // are compared without trimming, so a .tree file has to match the dump to its last
            // character.
            EXPECT_EQ(error.text().toStdString(), readFile(base + QStringLiteral(".err")).trimmed().toStdString());
        }
    }
}

// The texts whose results the language promises, lines joined as the
// editor stores them.
TEST(ScriptCompileTest, TextsGiveTheirPromisedResults)
{
    const QString crlf = QStringLiteral("\r\n");
    struct Case {
        QString text;
        QString expected;
    };
    // CR, LF and CR LF each end one line, so the same fault is 2:8 in all of them. In "a > 1 and b
    // < 2" the word and binds tighter than the comparisons, giving a > (1 and b); only one
    // comparison is allowed, so the second sign at column 22 is where then was expected. The emoji
    // fills columns 13 and 14, which puts the last semicolon at 23. A character code joins a
    // quoted part only when nothing stands between them: after a blank, #13 is a new token and an
    // error.
    const Case cases[] = {
        {QStringLiteral("begin\r\nend."), QStringLiteral("compiles")},
        {QStringLiteral("BEGIN\r\nEnd."), QStringLiteral("compiles")},
        {QStringLiteral("begin\r\n  x := 1\r\n  y := 2;\r\nend."), QStringLiteral("';' expected at 3:3")},
        {QStringLiteral("begin\r\n  s := 'abc;\r\nend."), QStringLiteral("Unterminated string at 2:8")},
        {QStringLiteral("{ header\r\nbegin end."), QStringLiteral("Unterminated comment at 1:1")},
        {QStringLiteral("begin x := 1; end"), QStringLiteral("'.' expected at 1:18")},
        {QStringLiteral("begin\r  x := ;\rend."), QStringLiteral("Expression expected at 2:8")},
        {QStringLiteral("begin\n  x := ;\nend."), QStringLiteral("Expression expected at 2:8")},
        {QStringLiteral("begin if a then b := 1 else b := 2 end."), QStringLiteral("compiles")},
        {QStringLiteral("begin if a > 1 and b < 2 then c := 1; end."), QStringLiteral("'then' expected at 1:22")},
        {QStringLiteral("begin if (a > 1) and (b < 2) then c := 1; end."), QStringLiteral("compiles")},
        {QStringLiteral("procedure P(a, b: Integer = 0); begin end; begin end."),
         QStringLiteral("Default value not allowed for a parameter group at 1:27")},
        {QStringLiteral("var a: Integer; a: String; begin end."), QStringLiteral("Identifier redeclared: 'a' at 1:17")},
        {QStringLiteral("begin case x of 1: ; end; end."), QStringLiteral("';' expected at 1:12")},
        // A byte-order mark is no column; a tab is one.
        {QStringLiteral("\xFEFF" "begin\r\n\tx := ;\r\nend."), QStringLiteral("Expression expected at 2:7")},
        // A column counts UTF-16 code units: the caret's count.
        {QStringLiteral("begin s := '\U0001F600'; x := ; end."), QStringLiteral("Expression expected at 1:23")},
        // What follows the final "end." is never read.
        {QStringLiteral("begin end. 'unterminated {"), QStringLiteral("compiles")},
        {QStringLiteral("begin end"), QStringLiteral("'.' expected at 1:10")},
        {QStringLiteral("begin end") + crlf, QStringLiteral("'.' expected at 2:1")},
        {QString(), QStringLiteral("'begin' expected at 1:1")},
        {QStringLiteral("function F: Integer; begin Result := 1; end; begin end."), QStringLiteral("compiles")},
        {QStringLiteral("function F; begin end; begin end."), QStringLiteral("':' expected at 1:11")},
        {QStringLiteral("procedure P: Boolean; begin end; begin end."), QStringLiteral("';' expected at 1:12")},
        {QStringLiteral("procedure P(x: Integer); var X: Integer; begin end; begin end."),
         QStringLiteral("Identifier redeclared: 'X' at 1:30")},
        {QStringLiteral("begin x := 'a' #13; end."), QStringLiteral("';' expected at 1:16")},
        {QStringLiteral("begin x := #; end."), QStringLiteral("Illegal character '#' at 1:12")},
        {QStringLiteral("begin x := \u00e9t\u00e9; end."), QStringLiteral("Illegal character '\u00e9' at 1:12")},
        {QStringLiteral("begin goto L; end."), QStringLiteral("';' expected at 1:12")},
        {QStringLiteral("begin (* old *) end."), QStringLiteral("Identifier expected at 1:7")},
        // A block closed by the wrong word asks for its own.
        {QStringLiteral("begin repeat x := 1; end; end."), QStringLiteral("'until' expected at 1:22")},
        {QStringLiteral("begin x := 1 until y; end."), QStringLiteral("'end' expected at 1:14")},
        {QStringLiteral("begin try x := 1; end; end."), QStringLiteral("'except' or 'finally' expected at 1:19")},
        {QStringLiteral("begin end; end."), QStringLiteral("'.' expected at 1:10")},
        {QStringLiteral("uses ; begin end."), QStringLiteral("Identifier expected at 1:6")},
        {QStringLiteral("begin Unit := Result + True - False; Exit; end."), QStringLiteral("compiles")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorText(c.text).toStdString(), c.expected.toStdString()) << c.text.toStdString();
}

TEST(ScriptCompileTest, TreesHoldWhatWasWritten)
{
    const script::Program empty = script::compile(QStringLiteral("begin\r\nend."));
    EXPECT_TRUE(empty.main.body.empty());
    EXPECT_EQ(script::dump(empty), QStringLiteral("(program\n  (block))\n"));

    // The else belongs to the nearest if.
    EXPECT_EQ(script::dump(script::compile(QStringLiteral("begin if a then if b then x := 1 else x := 2 end."))),
              QStringLiteral("(program\n"
                             "  (block\n"
                             "    (if (name a)\n"
                             "      (then\n"
                             "        (if (name b)\n"
                             "          (then\n"
                             "            (assign (name x) (int 1)))\n"
                             "          (else\n"
                             "            (assign (name x) (int 2))))))))\n"));

    // Quoted parts and character codes written together are one literal.
    const script::Program joined = script::compile(QStringLiteral("begin x := 'a'#13#10'b'; end."));
    // The reference points into joined, which therefore has to be a named variable and outlive it.
    const script::Expr &literal = *joined.main.body.at(0)->value;
    EXPECT_EQ(literal.kind, script::ExprKind::String);
    EXPECT_EQ(literal.text, QStringLiteral("a\r\nb"));
    // Four characters: a, CR, LF and b. The codes have become real characters rather than the six
    // signs that spell them.
    EXPECT_EQ(literal.text.size(), 4);

    // Precedence: not and signs, then * / div mod and, then + - or, then one
    // comparison.
    const script::Program levels =
        script::compile(QStringLiteral("begin x := -a * b + c div d mod e < not f or g and h; end."));
    // The sign takes only a, so the product is (-a) * b. Operators of one level group from the
    // left, so c div d is done before mod e. On the right side, not takes f alone and g and h are
    // joined before or. The comparison comes last and ends up at the root.
    EXPECT_EQ(script::dumpExpr(*levels.main.body.at(0)->value),
              QStringLiteral("(< (+ (* (neg (name a)) (name b)) (mod (div (name c) (name d)) (name e))) "
                             "(or (not (name f)) (and (name g) (name h))))"));
}

TEST(ScriptCompileTest, UnitsLoadOnceInUsesOrderAndReportTheirOwnPositions)
{
    // Records each name the compiler asks for, in order, which shows both the loading order and
    // that no unit is asked for twice.
    QStringList asked;
    // The names are matched exactly here, so the compiler has to ask for a unit as the uses clause
    // spells it. B has an empty text, which is allowed for a unit although an empty main text is
    // an error.
    const QHash<QString, QString> units = {
        {QStringLiteral("lib.pas"), QStringLiteral("procedure X; begin end; begin end.")},
        {QStringLiteral("A"), QStringLiteral("uses B; begin end.")},
        {QStringLiteral("B"), QStringLiteral("")},
        {QStringLiteral("Shared"), QStringLiteral("uses Shared; begin end.")},
        {QStringLiteral("Broken"), QStringLiteral("begin\r\n  y := ;\r\nend.")},
    };
    const script::UnitSource source = [&](const QString &name) {
        asked.append(name);
        return units.value(name);
    };

    // A quoted unit name reaches the source without its quotes and with its extension kept.
    const script::Program withLib = script::compile(QStringLiteral("uses 'lib.pas'; begin X; end."), source);
    // The sizes are asserted before the elements are used, since an index past the end would be
    // undefined behaviour.
    ASSERT_EQ(withLib.units.size(), 1u);
    EXPECT_EQ(withLib.units[0].unit, QStringLiteral("lib.pas"));
    ASSERT_EQ(withLib.units[0].decls.size(), 1u);
    EXPECT_EQ(withLib.units[0].decls[0].routine->name.text, QStringLiteral("X"));

    // The first compile has already logged lib.pas, so the list is emptied to hold only the
    // requests of the next one.
    asked.clear();
    const script::Program chain = script::compile(QStringLiteral("uses A, B, a; begin end."), source);
    // A is asked for first, but its own uses clause brings in B before A is finished. By the time
    // the main text names B and then "a", both are loaded, and case makes no difference, so
    // neither is requested again.
    EXPECT_EQ(asked, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    ASSERT_EQ(chain.units.size(), 2u);
    EXPECT_EQ(chain.units[0].unit, QStringLiteral("B"));  // A's own unit first
    EXPECT_EQ(chain.units[1].unit, QStringLiteral("A"));
    EXPECT_TRUE(chain.units[0].decls.empty());

    // The unit names itself, the shortest possible circle. The error belongs to the uses clause
    // that closes it, column 6 of the unit's text, and not to the main text.
    const auto circular = errorOf(QStringLiteral("uses Shared; begin end."), source);
    ASSERT_TRUE(circular);
    EXPECT_EQ(circular->text(), QStringLiteral("Circular unit reference: 'Shared' at Shared:1:6"));
    EXPECT_EQ(circular->unit(), QStringLiteral("Shared"));
    EXPECT_EQ(circular->positionText(), QStringLiteral("Shared:1:6"));

    // Lines and columns count within the unit's own text, and the unit's name goes in front of
    // them. The uses clause in the main text leaves no trace in the position.
    const auto broken = errorOf(QStringLiteral("uses Broken;\r\nbegin end."), source);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->text(), QStringLiteral("Expression expected at Broken:2:8"));
    EXPECT_EQ(broken->message(), QStringLiteral("Expression expected"));
    EXPECT_EQ(broken->line(), 2);
    EXPECT_EQ(broken->column(), 8);

    const auto main = errorOf(QStringLiteral("begin\r\n  x := 1\r\n  y := 2;\r\nend."));
    ASSERT_TRUE(main);
    // An error in the main text has no unit name, so its position is written without a prefix.
    EXPECT_TRUE(main->unit().isEmpty());
    EXPECT_EQ(main->positionText(), QStringLiteral("3:3"));
}

// Every node stands where its first token stands, checked by hand on one
// text and as a rule over the corpus.
TEST(ScriptCompileTest, EveryNodeStandsAtItsFirstToken)
{
    // Columns are exact here, so any change to the spacing of this text means recounting the
    // expected dump.
    const script::Program program = script::compile(QStringLiteral("var n: Integer;\r\n"
                                                                   "procedure P(a: Integer = -1);\r\n"
                                                                   "begin\r\n"
                                                                   "  n := (a + 1) * L.Items[a].Count;\r\n"
                                                                   "end;\r\n"
                                                                   "begin\r\n"
                                                                   "  if not Done then P(2) else raise;\r\n"
                                                                   "end."));
    // The flag adds line and column to the nodes. An operator stands at its first operand and not
    // at its sign: the sum is at 4:9, where a stands, while the product is at 4:8 because its left
    // side opens with the parenthesis. Member and index nodes likewise all share 4:18, the start
    // of L.
    EXPECT_EQ(script::dump(program, true).toStdString(),
              "(program\n"
              "  (var@1:5 n Integer)\n"
              "  (procedure@2:1 P\n"
              "    (param value a Integer (neg@2:26 (int@2:27 1)))\n"
              "    (block@3:1\n"
              "      (assign@4:3 (name@4:3 n) (*@4:8 (+@4:9 (name@4:9 a) (int@4:13 1)) "
              "(member@4:18 (index@4:18 (member@4:18 (name@4:18 L) Items) (name@4:26 a)) Count)))))\n"
              "  (block@6:1\n"
              "    (if@7:3 (not@7:6 (name@7:10 Done))\n"
              "      (then\n"
              "        (exec@7:20 (call@7:20 (name@7:20 P) (int@7:22 2))))\n"
              "      (else\n"
              "        (raise@7:30)))))\n");
}

// Over every compiling corpus text: each node's position is the start of a
// token and comes no later than any node inside it.
TEST(ScriptCompileTest, CorpusNodesStartAtTokensBeforeTheirParts)
{
    // Walks a parsed module against the token starts found by a separate run of the lexer, so a
    // position the parser makes up cannot vouch for itself. The set has to be filled before any of
    // the methods is called, and checked counts the expressions and statements visited.
    struct Checker {
        QSet<QPair<int, int>> starts;
        int checked = 0;
        // Equal positions also count as before, because a node often begins with its first part:
        // an assignment stands exactly where its target does.
        static bool before(const script::Position &a, const script::Position &b)
        {
            return a.line < b.line || (a.line == b.line && a.column <= b.column);
        }
        // The parts of an expression are in items whatever its kind, so this one loop reaches the
        // whole subtree.
        void expr(const script::Expr &e)
        {
            ++checked;
            EXPECT_TRUE(starts.contains({e.pos.line, e.pos.column})) << e.pos.line << ":" << e.pos.column;
            for (const script::ExprPtr &item : e.items) {
                EXPECT_TRUE(before(e.pos, item->pos));
                expr(*item);
            }
        }
        void stmt(const script::Stmt &s)
        {
            ++checked;
            EXPECT_TRUE(starts.contains({s.pos.line, s.pos.column})) << s.pos.line << ":" << s.pos.column;
            // Which of these are set depends on the kind of statement, so null ones are skipped.
            for (const script::Expr *e : {s.target.get(), s.value.get(), s.condition.get(), s.limit.get()})
                if (e) {
                    EXPECT_TRUE(before(s.pos, e->pos));
                    expr(*e);
                }
            for (const auto *list : {&s.body, &s.handler})
                for (const script::StmtPtr &child : *list)
                    if (child->kind != script::StmtKind::Empty) {
                        // Empty statements are passed over: they have no token of their own that a
                        // position could be checked against.
                        EXPECT_TRUE(before(s.pos, child->pos));
                        stmt(*child);
                    }
        }
        // Calls itself for the declarations inside a routine, so nested routines are covered at
        // any depth. A constant adds its value and a routine its default values and body; the
        // other kinds only have their own position checked.
        void declarations(const std::vector<script::Decl> &decls)
        {
            for (const script::Decl &d : decls) {
                EXPECT_TRUE(starts.contains({d.pos.line, d.pos.column}));
                if (d.kind == script::DeclKind::Const)
                    expr(*d.constant.value);
                if (d.kind == script::DeclKind::Routine) {
                    for (const script::Param &p : d.routine->params)
                        if (p.defaultValue)
                            expr(*p.defaultValue);
                    declarations(d.routine->decls);
                    for (const script::StmtPtr &s : d.routine->body)
                        stmt(*s);
                }
            }
        }
    };
    const QStringList scripts = QDir(corpusDir()).entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name);
    int checked = 0;
    for (const QString &file : scripts) {
        const QString text = readFile(corpusDir() + QLatin1Char('/') + file);
        // A returned error means the text does not compile, so it has no tree to check.
        if (script::checkSyntax(text))
            continue;
        SCOPED_TRACE(file.toStdString());
        Checker checker;
        script::Lexer lexer(text, QString());
        for (script::Token t = lexer.next(); t.kind != script::Tok::EndOfText; t = lexer.next()) {
            checker.starts.insert({t.pos.line, t.pos.column});
            if (t.kind == script::Tok::End) {
                // The token after each "end" is read ahead to see whether it is the final dot. It
                // has to be recorded here as well, since the loop's own step moves on to the one
                // after it. Lexing must stop at that dot: the text behind it may hold anything,
                // such as an open quote that the lexer would refuse.
                const script::Token after = lexer.next();
                checker.starts.insert({after.pos.line, after.pos.column});
                if (after.kind == script::Tok::Dot)
                    break;  // what follows the final dot is not script
            }
        }
        // Only this text's own module is parsed, so each position belongs to the text that the
        // tokens came from.
        const script::Module module = script::parseModule(text);
        checker.declarations(module.decls);
        for (const script::StmtPtr &s : module.body)
            checker.stmt(*s);
        checked += checker.checked;
    }
    // Guards against a run that skipped nearly everything, which would otherwise pass unnoticed.
    EXPECT_GT(checked, 300);
}

// Texts cut short, bytes flipped and signs put in, fed to the compiler: a tree or a
// compile error each time, never a crash or a hang.
TEST(ScriptCompileTest, BrokenTextsGiveATreeOrAnError)
{
    QStringList texts;
    for (const QString &file : QDir(corpusDir()).entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name))
        texts.append(readFile(corpusDir() + QLatin1Char('/') + file));
    ASSERT_FALSE(texts.isEmpty());
    // The fixed seed gives the same sequence of texts on each run, so a failing round can be
    // repeated.
    QRandomGenerator random(96);
    // Signs and letters the language uses, so that many changes leave a text which is still nearly
    // a script and gets deep into the parser. The last two are control characters.
    static const char flips[] = "(){}[]';:=.,#$@+-*/<>0123456789eE_ \r\nbeginendiftrythenuntil\x01\x7f";
    QElapsedTimer timer;
    // Started after the files are read, so the limit at the end covers the rounds and not the
    // loading.
    timer.start();
    int trees = 0;
    int errors = 0;
    for (int round = 0; round < 10000; ++round) {
        QString text = texts.at(int(random.bounded(qsizetype(texts.size()))));
        if (round % 3 == 0) {
            // The upper bound is exclusive, so the 1 added lets the cut fall at the very end too:
            // a text of 10 characters keeps 0 to 10. It also keeps the bound above zero for an
            // empty text.
            text.truncate(qsizetype(random.bounded(quint32(text.size() + 1))));
        } else if (round % 3 == 1) {
            // Bits of the stored bytes flipped, as a damaged file would be.
            QByteArray bytes = text.toUtf8();
            const int changes = 1 + int(random.bounded(4));
            // Flips a single bit, 0 to 7, of one byte. The empty check is needed because there
            // would be no byte to choose.
            for (int i = 0; i < changes && !bytes.isEmpty(); ++i)
                bytes[qsizetype(random.bounded(quint32(bytes.size())))] ^= char(1 << random.bounded(8));
            // Bytes that are no longer valid UTF-8 turn into replacement characters, so the
            // compiler still receives a well-formed QString.
            text = QString::fromUtf8(bytes);
        } else {
            const int changes = 1 + int(random.bounded(4));
            for (int i = 0; i < changes && !text.isEmpty(); ++i) {
                // Characters are replaced and never inserted, so the length stays the same. One
                // change in five, on average, takes any UTF-16 unit, which includes the null
                // character and lone surrogates.
                const qsizetype at = qsizetype(random.bounded(quint32(text.size())));
                if (random.bounded(5) == 0)
                    text[at] = QChar(char16_t(random.bounded(0x10000)));
                else
                    text[at] = QLatin1Char(flips[random.bounded(int(sizeof(flips) - 1))]);
            }
        }
        try {
            const script::Program program = script::compile(text, corpusUnit);
            // The result is not needed; the call makes sure that a tree built from a damaged text
            // can also be walked to its end.
            script::dump(program);
            ++trees;
        } catch (const script::CompileError &error) {
            // Even for a damaged text the error has to be usable: a message and a position counted
            // from 1. Only CompileError is caught, so any other exception fails the test.
            EXPECT_FALSE(error.message().isEmpty());
            EXPECT_GE(error.line(), 1);
            EXPECT_GE(error.column(), 1);
            ++errors;
        }
    }
    EXPECT_EQ(trees + errors, 10000);
    // Both outcomes must occur, or the changes would be too mild or too harsh to test anything.
    EXPECT_GT(trees, 0);
    EXPECT_GT(errors, 0);
    EXPECT_LT(timer.elapsed(), 5000);
}

// Nesting is bounded, whatever the text: deep parentheses, signs, blocks,
// statements and routines are refused at the first level too many, and a
// long chain of operators (which is no nesting) still compiles.
TEST(ScriptCompileTest, DeepTextsAreRefusedNotOverflowed)
{
    // Builds the long texts from a part and a count.
    const auto repeated = [](const char *part, int times) { return QString::fromLatin1(part).repeated(times); };
    // Exactly 500 levels are still accepted; together with the next check this fixes the limit
    // from both sides.
    EXPECT_EQ(errorText(QStringLiteral("begin x := ") + repeated("(", 500) + QStringLiteral("1") + repeated(")", 500)
                        + QStringLiteral("; end.")),
              QStringLiteral("compiles"));
    // The first parenthesis is at column 12, so the 501st is at 12 + 500 = 512. The error comes
    // from there and not from the missing operand at the end, which shows that the parser stopped
    // at once.
    EXPECT_EQ(errorText(QStringLiteral("begin x := ") + repeated("(", 100000) + QStringLiteral("; end.")),
              QStringLiteral("Nesting too deep at 1:512"));
    // Each level is two characters wide and is counted at its parenthesis: the first is at column
    // 13, the 501st at 13 + 2 * 500 = 1013.
    EXPECT_EQ(errorText(QStringLiteral("begin x := ") + repeated("f(", 100000) + QStringLiteral("; end.")),
              QStringLiteral("Nesting too deep at 1:1013"));
    EXPECT_EQ(errorText(QStringLiteral("begin x := ") + repeated("-", 100000) + QStringLiteral("1; end.")),
              QStringLiteral("Nesting too deep at 1:512"));
    EXPECT_EQ(errorText(QStringLiteral("begin x := ") + repeated("[", 100000) + QStringLiteral("; end.")),
              QStringLiteral("Nesting too deep at 1:512"));
    // The outermost begin is the program's own block and does not count as nesting. The 501st
    // inside it is the 502nd word, at 501 * 6 + 1 = 3007.
    EXPECT_EQ(errorText(repeated("begin ", 100000)), QStringLiteral("Nesting too deep at 1:3007"));
    // Each loop takes 11 characters and the first starts at column 7, so the 501st is at 7 + 11 *
    // 500 = 5507.
    EXPECT_EQ(errorText(QStringLiteral("begin ") + repeated("while a do ", 100000)),
              QStringLiteral("Nesting too deep at 1:5507"));
    // A routine without a body takes the next one as its own declaration, so these nest. At 13
    // characters each, the 501st starts at 13 * 500 + 1 = 6501.
    EXPECT_EQ(errorText(repeated("procedure P; ", 100000)), QStringLiteral("Nesting too deep at 1:6501"));
    EXPECT_EQ(errorText(QStringLiteral("begin ") + repeated("begin ", 500) + repeated("end; ", 500)
                        + QStringLiteral("end.")),
              QStringLiteral("compiles"));
    // Units each using the next: 500 load, the 501st is one too many.
    const auto chain = [](int length) {
        // Unit U1 uses U2 and so on. The number is read from the name, and the unit whose number
        // equals length gets an empty text, which ends the chain.
        return script::UnitSource([length](const QString &name) {
            const int n = name.mid(1).toInt();
            return n < length ? QStringLiteral("uses U%1; begin end.").arg(n + 1) : QString();
        });
    };
    EXPECT_EQ(errorText(QStringLiteral("uses U1; begin end."), chain(500)), QStringLiteral("compiles"));
    // U500 is the last unit allowed in, so the refusal is reported at column 6 of its text, where
    // it names U501.
    EXPECT_EQ(errorText(QStringLiteral("uses U1; begin end."), chain(100000)),
              QStringLiteral("Nesting too deep at U500:1:6"));
    // Operators of one level are read one after another and not inside each other, so their number
    // is not limited. The tree still leans 200,000 nodes to the left, so code that handles it must
    // not recurse once per operator or the stack would run out.
    EXPECT_EQ(errorText(QStringLiteral("begin x := 1") + repeated(" + 1", 200000) + QStringLiteral("; end.")),
              QStringLiteral("compiles"));
    // The same holds for a chain of member accesses, where each ".b" wraps the expression before
    // it.
    EXPECT_EQ(errorText(QStringLiteral("begin x := a") + repeated(".b", 200000) + QStringLiteral("; end.")),
              QStringLiteral("compiles"));
}

} // namespace
