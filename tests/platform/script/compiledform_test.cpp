// The corpus run: each script's results (.out), from its text and from its
// stored compiled form on a fresh engine; compiled forms that are damaged,
// truncated or of another kind are refused with one message, never a crash.
#include "scripttest.h"

#include "platform/script/compiledform.h"

#include "buildpaths.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace compiledformtest {

using script::Engine;
using script::RunResult;
using script::Value;

QString corpusDir() { return buildpaths::sourceDir() + QStringLiteral("/tests/platform/script/corpus"); }

// A file that cannot be opened gives a null string, the same to isEmpty() as a file with no text.
// Callers that need the content therefore check isEmpty() before they rely on it.
QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Serves as the engine's unit source. A name with a dot is taken as a complete file name;
// otherwise ".pas" is added, so "Shared" is looked for as units/Shared.pas. A unit that is not
// there comes back as a null string from readFile.
QString corpusUnit(const QString &name)
{
    const QString file = name.contains(QLatin1Char('.')) ? name : name + QStringLiteral(".pas");
    return readFile(corpusDir() + QStringLiteral("/units/") + file);
}

// Both the engine that saves and the engine that loads go through here. A compiled form keeps
// names that are bound on loading, so the two must offer the same functions, variables, constants
// and units.
void prepare(Engine &engine)
{
    scripttest::registerStubs(engine);
    engine.registerVariable(QStringLiteral("WS_RESPONSE"), QStringLiteral("String"), Value(QString()));
    engine.registerConstant(QStringLiteral("WS_REQUESTPARAMS"), QStringLiteral("String"), Value(QStringLiteral("a=1")));
    engine.setUnitSource(corpusUnit);
}

// The scripts of the corpus that compile, with their expected results.
QStringList runnableScripts()
{
    // A .tree file beside the script marks it as one that compiles. chopped(4) drops ".pas", so
    // "statements.pas" is kept if "statements.tree" exists. The listing is sorted by name, which
    // keeps the order of the run stable.
    QStringList out;
    for (const QString &file : QDir(corpusDir()).entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name))
        if (QFile::exists(corpusDir() + QLatin1Char('/') + file.chopped(4) + QStringLiteral(".tree")))
            out.append(file);
    return out;
}

// Gives an empty array when the text does not compile, since compile() returns an error object
// that tests true on failure. Callers assert on isEmpty() first.
QByteArray compiledOf(const QString &text)
{
    Engine engine(scripttest::library());
    prepare(engine);
    engine.setText(text);
    if (engine.compile())
        return QByteArray();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_TRUE(engine.saveCompiled(buffer));
    return buffer.data();
}

TEST(ScriptCorpusRunTest, EveryScriptGivesItsResultsFromTextAndFromItsCompiledForm)
{
    const QStringList scripts = runnableScripts();
    // Without a lower bound, a wrong directory would give an empty list and the loop below would
    // pass having checked nothing.
    ASSERT_GE(scripts.size(), 13);
    for (const QString &file : scripts) {
        SCOPED_TRACE(file.toStdString());
        const QString base = corpusDir() + QLatin1Char('/') + file.chopped(4);
        const QString text = readFile(base + QStringLiteral(".pas"));
        const QString expected = readFile(base + QStringLiteral(".out"));

        Engine engine(scripttest::library());
        prepare(engine);
        engine.setText(text);
        // run() compiles the text itself, so no compile() is needed before it. The same engine
        // then still holds the compiled script that saveCompiled writes below.
        const RunResult fromText = engine.run();
        ASSERT_FALSE(expected.isEmpty()) << "no .out";
        EXPECT_EQ(scripttest::corpusOut(engine, fromText).toStdString(), expected.toStdString());

        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(engine.saveCompiled(buffer));
        // The buffer stands at its end after writing. Closing and opening it again puts the
        // position back to 0 for the load.
        buffer.close();
        buffer.open(QIODevice::ReadOnly);
        Engine fresh(scripttest::library());
        prepare(fresh);
        // A script can fail as early as the load, when its names are bound. Its whole .out must
        // then be that one message and a line end, and there is nothing to run.
        if (const auto error = fresh.loadCompiled(buffer)) {
            EXPECT_EQ((error->text() + QLatin1Char('\n')).toStdString(), expected.toStdString());
            continue;
        }
        const RunResult fromCompiled = fresh.run();
        EXPECT_EQ(scripttest::corpusOut(fresh, fromCompiled).toStdString(), expected.toStdString());
    }
}

// A host function is stored by name and looked up in whichever engine loads the form. The same
// bytes are loaded into an engine without HostAbs and into one with a different HostAbs, to show
// that nothing of the saving engine's callback is carried along.
TEST(ScriptCompiledFormTest, NamesBindAgainstTheLoadingEngine)
{
    Engine saving(scripttest::library());
    saving.registerFunction(QStringLiteral("function HostAbs(Value: Integer): Integer"),
                            [](const QString &, std::vector<Value> &a) { return Value(qAbs(a[0].integerPart())); });
    saving.setText(QStringLiteral("var s: Integer;\nbegin\n  s := 1;\n  s := s + HostAbs(-5);\nend."));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_FALSE(saving.saveCompiled(buffer));  // nothing compiled yet
    ASSERT_FALSE(saving.compile());
    ASSERT_TRUE(saving.saveCompiled(buffer));
    const QByteArray compiled = buffer.data();
    ASSERT_TRUE(compiled.contains("format=\"1\""));

    Engine lacking(scripttest::library());
    // QBuffer takes only a pointer to a non-const array. The buffer is opened for reading alone,
    // so the bytes stay as they were for the second load.
    QBuffer in(const_cast<QByteArray *>(&compiled));
    in.open(QIODevice::ReadOnly);
    const auto error = lacking.loadCompiled(in);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->text(), QStringLiteral("Undeclared identifier: 'HostAbs' at 4:12"));

    Engine having(scripttest::library());
    having.registerFunction(QStringLiteral("function HostAbs(Value: Integer): Integer"),
                            [](const QString &, std::vector<Value> &a) { return Value(qAbs(a[0].integerPart()) * 10); });
    // The first load has moved the read position, so the second must start again from 0.
    in.seek(0);
    ASSERT_FALSE(having.loadCompiled(in));
    ASSERT_TRUE(having.run().completed());
    // 1 + 5 * 10 = 51. The callback of the saving engine would have given 1 + 5 = 6.
    EXPECT_EQ(having.value(QStringLiteral("s")).integerPart(), 51);

    // A run-time error of a loaded script is placed as in its text.
    Engine failing(scripttest::library());
    failing.setText(QStringLiteral("var i: Integer;\nbegin\n  i := 10 div i;\nend."));
    ASSERT_FALSE(failing.compile());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(failing.saveCompiled(out));
    out.close();
    out.open(QIODevice::ReadOnly);
    Engine loaded(scripttest::library());
    ASSERT_FALSE(loaded.loadCompiled(out));
    EXPECT_EQ(loaded.run().text(), QStringLiteral("Division by zero at 3:3"));
}

// One 1 and 99,999 times 2 give 1 + 2 * 99999 = 199999. A form nested one level for each "+" would
// be about 100,000 levels deep, so saving, loading and running must all manage without recursing
// once per term.
TEST(ScriptCompiledFormTest, ALongChainIsStoredFlat)
{
    QString sum = QStringLiteral("1");
    for (int i = 1; i < 100000; ++i)
        sum += QStringLiteral(" + 2");
    const QByteArray compiled = compiledOf(QStringLiteral("var x: Integer; begin x := ") + sum + QStringLiteral("; end."));
    ASSERT_FALSE(compiled.isEmpty());
    Engine engine(scripttest::library());
    QByteArray copy = compiled;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_FALSE(engine.loadCompiled(buffer));
    ASSERT_TRUE(engine.run().completed());
    EXPECT_EQ(engine.value(QStringLiteral("x")).integerPart(), 199999);
}

// Turns a load into one string: the error's text, or "loaded". The engine is shared by all calls,
// so every load also starts from what an earlier load, refused or not, has left behind in it.
QString loadMessage(const QByteArray &bytes)
{
    static Engine engine(scripttest::library());
    // A static initialiser runs once, and the comma makes prepare() part of it. It has to stand
    // after the engine, which must exist by then.
    static const bool prepared = (prepare(engine), true);
    (void)prepared;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const auto error = engine.loadCompiled(buffer);
    return error ? error->text() : QStringLiteral("loaded");
}

TEST(ScriptCompiledFormTest, DocumentsOfAnotherKindAreRefused)
{
    const QString unknown = QStringLiteral("The compiled script is not in a known format");
    const QByteArray good = compiledOf(readFile(corpusDir() + QStringLiteral("/statements.pas")));
    ASSERT_FALSE(good.isEmpty());
    // The undamaged form has to load first, or the refusals below would prove nothing about the
    // changes made to it.
    EXPECT_EQ(loadMessage(good), QStringLiteral("loaded"));
    EXPECT_EQ(loadMessage(good.left(100)), unknown);
    EXPECT_EQ(loadMessage(QByteArray()), unknown);
    EXPECT_EQ(loadMessage("begin end."), unknown);
    // If the form did not hold this attribute, replace() would change nothing and the form would
    // load, so the check below also notices a change in how the attribute is written.
    QByteArray otherFormat = good;
    otherFormat.replace("format=\"1\"", "format=\"2\"");
    EXPECT_EQ(loadMessage(otherFormat), unknown);
    // A DTD with entities, the way to make a small document huge.
    EXPECT_EQ(loadMessage("<?xml version=\"1.0\"?><!DOCTYPE tsc [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
                          "<tsc format=\"1\"><m y=\"1\" z=\"1\"><b>&b;</b></m></tsc>"),
              unknown);
    // This document and the next differ only in the element inside b. Since the next one loads,
    // the refusal here is due to that element alone and not to what surrounds it.
    EXPECT_EQ(loadMessage("<tsc format=\"1\"><m y=\"1\" z=\"1\"><b><s k=\"1\" y=\"1\" z=\"1\"/></b></m></tsc>"), unknown);
    EXPECT_EQ(loadMessage("<tsc format=\"1\"><m y=\"1\" z=\"1\"><b/></m></tsc>"), QStringLiteral("loaded"));
}

TEST(ScriptCompiledFormTest, TenThousandDamagedFormsEachGiveAMessage)
{
    const QByteArray good = compiledOf(readFile(corpusDir() + QStringLiteral("/statements.pas")));
    ASSERT_FALSE(good.isEmpty());
    // The fixed seed gives the same damage on every run, so a round that fails can be repeated.
    QRandomGenerator random(97);
    const char noise[] = "<>/=\"' 0123456789abcdefkmsxyz&;!?-";
    int refused = 0;
    for (int round = 0; round < 10000; ++round) {
        QByteArray bytes = good;
        // The four kinds take turns, 2,500 rounds each: cut off the end, overwrite bytes, take a
        // piece out, insert a copied piece.
        switch (round % 4) {
        case 0: bytes.truncate(random.bounded(int(bytes.size()))); break;
        case 1:
            // The bound is drawn anew before each pass, from 1 to 4. The first pass is therefore
            // certain and a fifth is impossible, which makes one to four overwritten bytes.
            // "sizeof noise - 1" leaves out the closing zero of the literal.
            for (int k = 0; k < 1 + random.bounded(4); ++k)
                bytes[random.bounded(int(bytes.size()))] = noise[random.bounded(int(sizeof noise - 1))];
            break;
        case 2: bytes.remove(random.bounded(int(bytes.size())), 1 + random.bounded(40)); break;
        case 3: {
            const int at = random.bounded(int(bytes.size()));
            // The copied piece has 0 to 59 bytes, and fewer near the end of the form. With 0 the
            // form stays whole and loads.
            bytes.insert(at, bytes.mid(random.bounded(int(bytes.size())), random.bounded(60)));
            break;
        }
        }
        const QString message = loadMessage(bytes);
        ASSERT_FALSE(message.isEmpty());
        if (message == QLatin1String("The compiled script is not in a known format"))
            ++refused;
    }
    // Some damaged forms still load, for instance when a byte is overwritten by itself, and others
    // may fail with a different message. Only more than half must be refused as unknown.
    EXPECT_GT(refused, 5000);
}

} // namespace compiledformtest
