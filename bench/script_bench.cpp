// A 10,000-line script, 200 routines of loops, tries and calls as users
// write them, compiled from its text: the wait a user has before every run
// and every syntax check. Each round reads the text again. Then the engine:
// a million-round loop with a host call, events called 100,000 times, and
// the 10,000-line script loaded from its compiled form. Then the class
// library against the same work in C++, in the same run: a memory table
// filled and walked, and a query read row by row. Then the script editor
// on a company of its own: the general host's class table filled by the
// first F2 (<= 1 s), a second F2 (<= 50 ms), and the completion list after
// "List." at the end of a 5,000-line script that declares List a
// TStringList at its top (<= 50 ms).

#include "benchsupport.h"
#include "buildpaths.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/sqlscript.h"
#include "platform/ui/codeeditor.h"
#include "scripting/editor/classbrowser.h"
#include "scripting/editor/codecompletion.h"
#include "platform/db/dataset.h"
#include "platform/db/engine.h"
#include "platform/db/query.h"
#include "platform/script/classlib/classlib.h"
#include "platform/script/classlib/datasets.h"
#include "platform/script/compiler.h"
#include "platform/script/engine.h"
#include "platform/ui/dbgrid.h"
#include "scripting/editor/frmcustomscripts.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <QBuffer>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Times the script compiler, the engine, its class library and the script editor in one process.
// The generated text serves both the compile rounds and the load from compiled form. The two class
// library stages run a script through timeScript and the same work in C++, and hold both to the
// sum of expectedSum. benchMain first runs the stages that need no database, then prepares the
// embedded engine and goes on to those that do. A stage that fails or gets a wrong result returns
// false, which ends the run with exit code 1.
constexpr int kRoutines = 200;
// Must be 26 plus a multiple of 4, because routine adds its loops four lines at a time between 18
// lines of head and 8 of tail. Here 18 + 24 + 8 makes 50.
constexpr int kLinesPerRoutine = 50;

// One routine of exactly kLinesPerRoutine lines.
QStringList routine(int n)
{
    // The main part of the script calls Step0 and Step1 by these names.
    const QString name = QStringLiteral("Step%1").arg(n);
    QStringList lines = {
        QStringLiteral("function %1(Code: String; Qty: Double = 1): Double;").arg(name),
        QStringLiteral("var"),
        QStringLiteral("  i, Count: Integer;"),
        QStringLiteral("  Q: TpFIBQuery;"),
        QStringLiteral("  Total: Double;"),
        QStringLiteral("begin"),
        QStringLiteral("  Result := 0;"),
        QStringLiteral("  Total := 0;"),
        QStringLiteral("  Q := SQLToTpFIBQuery('select PRICE, QTY from SALESORDERLINES where ITEMCODE = ''' + Code + '''');"),
        QStringLiteral("  try"),
        QStringLiteral("    while not Q.Eof do"),
        QStringLiteral("    begin"),
        QStringLiteral("      Total := Total + Q.FieldByName('PRICE').AsFloat * Q.FieldByName('QTY').AsFloat;"),
        QStringLiteral("      Q.Next;"),
        QStringLiteral("    end;"),
        QStringLiteral("  finally"),
        QStringLiteral("    Q.Free;"),
        QStringLiteral("  end;"),
    };
    // Leaves room for the eight closing lines. Starting at 18 lines, six loops bring the count to
    // 42.
    while (lines.size() < kLinesPerRoutine - 8) {
        // The line count doubles as the loop's number, so the six loops differ: 18, 22, 26 and so
        // on to 38, with limits such as 18.5.
        const int k = int(lines.size());
        lines += {
            QStringLiteral("  for i := 1 to %1 do").arg(k),
            QStringLiteral("    if (i mod 3 = 0) and (Total > %1.5) then").arg(k),
            QStringLiteral("      Total := Total - RoundToDecimalPrecision(Total / i, 2)"),
            QStringLiteral("    else Count := Count + 1;"),
        };
    }
    lines += {
        QStringLiteral("  try"),
        QStringLiteral("    ExecuteSQL('update ITEMMASTER set LASTUSED = ''now'' where ITEMCODE = ''' + Code + '''');"),
        QStringLiteral("  except"),
        QStringLiteral("    ShowMessage('Could not mark ' + Code + #13#10 + 'as used');"),
        QStringLiteral("    raise;"),
        QStringLiteral("  end;"),
        QStringLiteral("  Result := Total * Qty;"),
        QStringLiteral("end;"),
    };
    return lines;
}

// Puts the routines in front of a main part that calls the first two, so kRoutines must be at
// least 2. With the three closing lines the text has 10,003 lines, and no line break follows the
// last.
QString generatedScript()
{
    QStringList lines;
    for (int n = 0; n < kRoutines; ++n)
        lines += routine(n);
    lines += QStringLiteral("begin");
    lines += QStringLiteral("  ShowMessage(FloatToStr(Step0('WIDGET') + Step1('BOLT', 2)));");
    lines += QStringLiteral("end.");
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace

// The wait of a batch script's user: no plain statement does this much.
bool loopBench()
{
    script::Engine engine;
    // A host function as small as can be, so that the loop measures the way from script to host
    // and back and not the work done there. The engine finds the name and types in the declaration
    // text.
    engine.registerFunction(QStringLiteral("function HostAbs(Value: Integer): Integer"),
                            [](const QString &, std::vector<script::Value> &a) {
                                return script::Value(qAbs(a[0].integerPart()));
                            });
    // Every turn does integer arithmetic, a division into a Double and one host call. The
    // variables are global, so their values can be read from the engine after the run.
    engine.setText(QStringLiteral("var i, n, s: Integer; x: Double;\n"
                                  "begin\n"
                                  "  for i := 1 to 1000000 do begin n := (i * 7 + 3) mod 1000; x := x + n / 4;"
                                  " s := s + HostAbs(n - 500); end;\n"
                                  "end."));
    if (const auto error = engine.compile()) {
        std::printf("# failed %s\n", qPrintable(error->text()));
        return false;
    }
    QElapsedTimer timer;
    timer.start();
    // Only the run is timed; the compile is already done.
    const script::RunResult result = engine.run();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // 7 and 1000 share no factor, so n takes each value from 0 to 999 once in every 1,000 turns.
    // They add up to 499,500, which over 1,000 cycles and divided by 4 gives 124,875,000; quarters
    // are exact in a double, so comparing with != is sound. The distances from 500 add up to
    // 250,000 a cycle, hence 250,000,000.
    if (!result.completed() || engine.value(QStringLiteral("x")).toDouble() != 124875000.0
        || engine.value(QStringLiteral("s")).integerPart() != 250000000) {
        std::printf("# wrong result %s x=%s s=%s\n", qPrintable(result.text()),
                    qPrintable(engine.value(QStringLiteral("x")).toText()),
                    qPrintable(engine.value(QStringLiteral("s")).toText()));
        return false;
    }
    std::printf("BENCH script_loop %.1f ms\n", ms);
    return true;
}

// Measures calls from the host into a script, as a grid would make them for its cells. The routine
// adds its Row to a global, which shows afterwards whether the calls arrived.
bool eventBench()
{
    script::Engine engine;
    engine.setText(QStringLiteral("var Total: Integer;\n"
                                  "procedure OnCell(Row: Integer; Caption: String);\n"
                                  "begin Total := Total + Row; end;\n"
                                  "begin end."));
    // compile gives an error object on failure, so a value here means the script did not compile.
    // The empty main part is run once before any routine is called.
    if (engine.compile() || !engine.run().completed())
        return false;
    QElapsedTimer timer;
    timer.start();
    // The routine is named and its arguments are built anew in every turn, so both are part of the
    // cost measured.
    for (int i = 0; i < 100000; ++i)
        engine.callRoutine(QStringLiteral("OnCell"), {script::Value(1), script::Value(QStringLiteral("Qty"))});
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // Row is 1 in every call, so the total equals the number of calls.
    if (engine.value(QStringLiteral("Total")).integerPart() != 100000)
        return false;
    std::printf("BENCH script_event_calls %.1f ms\n", ms);
    return true;
}

// Compiles the text once, keeps the compiled form in memory and times loading it into new engines.
// The script is never run here, so the host functions need only their declarations, and one lambda
// that returns an empty value stands behind all of them.
bool compiledLoadBench(const QString &text)
{
    // The names the generated script calls, as the host registers them.
    const auto none = [](const QString &, std::vector<script::Value> &) { return script::Value(); };
    // Used for the saving and the loading engine alike, so the compiled form meets the same host
    // names it was made with.
    const auto registerHost = [&none](script::Engine &engine) {
        engine.registerClass(QStringLiteral("TpFIBQuery"));
        engine.registerFunction(QStringLiteral("function SQLToTpFIBQuery(SQL: String): TpFIBQuery"), none);
        engine.registerFunction(QStringLiteral("function RoundToDecimalPrecision(Value: Double; Places: Integer): Double"), none);
        engine.registerFunction(QStringLiteral("function ExecuteSQL(SQL: String): Integer"), none);
        engine.registerFunction(QStringLiteral("procedure ShowMessage(Msg: String)"), none);
    };
    script::Engine saving;
    registerHost(saving);
    saving.setText(text);
    if (const auto error = saving.compile()) {
        std::printf("# failed %s\n", qPrintable(error->text()));
        return false;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    saving.saveCompiled(buffer);
    // Taken out of the buffer after saving, as the source of the seven loads.
    const QByteArray compiled = buffer.data();
    std::printf("# script_compiled_size %lld bytes\n", static_cast<long long>(compiled.size()));
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        // A new engine in each round, so no load profits from the one before. Its registration
        // stays outside the time.
        script::Engine loading;
        registerHost(loading);
        // QBuffer wants an array it may change, and compiled is const. The copy shares its data
        // until someone writes, and the buffer is only read.
        QByteArray copy = compiled;
        QBuffer in(&copy);
        in.open(QIODevice::ReadOnly);
        QElapsedTimer timer;
        timer.start();
        if (const auto error = loading.loadCompiled(in)) {
            std::printf("# failed %s\n", qPrintable(error->text()));
            return false;
        }
        rounds.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(rounds.begin(), rounds.end());
    // Of seven sorted times, index 3 is the middle one.
    std::printf("BENCH script_compiled_load %.1f ms\n", rounds[rounds.size() / 2]);
    return true;
}

// Used by the memory table and the query alike, in the script texts and in the C++ loops.
// expectedSum follows it.
constexpr int kClassRows = 10000;

// The class library's own global library (the standard one of the program
// is built by app/).
script::GlobalLibrary &classLibrary()
{
    // Built on the first call and kept until the process ends, so the rounds share one library and
    // none pays for registering it again. It is frozen only after the classes are in.
    static script::GlobalLibrary *lib = [] {
        auto *l = new script::GlobalLibrary;
        script::registerStandardLibrary(*l);
        l->freeze();
        return l;
    }();
    return *lib;
}

// Takes its own copy, so the caller's times keep their order. The list must not be empty. With an
// even count it gives the upper of the two middle values.
double medianOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs the script text; the time in ms, or -1 when it fails or gives
// another sum.
double timeScript(const QString &text, qint64 expected, const std::function<void(script::Engine &)> &setUp = {})
{
    // Each call gets a new engine, so no variables carry over from one round to the next.
    script::Engine engine(classLibrary());
    // Before the compile, so that names registered here are known to the script.
    if (setUp)
        setUp(engine);
    engine.setText(text);
    if (const auto error = engine.compile()) {
        std::printf("# failed %s\n", qPrintable(error->text()));
        return -1;
    }
    QElapsedTimer timer;
    timer.start();
    const script::RunResult r = engine.run();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // The script must leave its result in a global called Sum. A negative return cannot be
    // mistaken for a time, and the callers test for it.
    if (!r.completed() || engine.value(QStringLiteral("Sum")).toInteger() != expected) {
        std::printf("# wrong result %s sum=%s\n", qPrintable(r.text()),
                    qPrintable(engine.value(QStringLiteral("Sum")).debugText()));
        return -1;
    }
    return ms;
}

// The sum of i and i mod 7 over the rows, as QTY and BIN hold them. For 10,000 rows that is
// 50,005,000 plus 29,998, so 50,034,998, which still fits the 32 bits of an ordinary Integer.
qint64 expectedSum()
{
    qint64 sum = 0;
    for (int i = 1; i <= kClassRows; ++i)
        sum += i + i % 7;
    return sum;
}

// Fills a table of three columns and walks it once, in the script and in C++. Both look their
// fields up by name in each row, so the ratio shows what the script adds and not a better way of
// access.
bool memDataBench()
{
    const QString text = QStringLiteral(
        "var M: TdxMemData; i, Sum: Integer;\n"
        "begin\n"
        "  M := TdxMemData.Create(nil);\n"
        "  M.FieldDefs.Add('CODE', ftString, 20); M.FieldDefs.Add('QTY', ftInteger); M.FieldDefs.Add('BIN', ftInteger);\n"
        "  M.Open;\n"
        "  for i := 1 to %1 do begin\n"
        "    M.Append; M.FieldByName('CODE').AsString := 'C' + IntToStr(i);\n"
        "    M.FieldByName('QTY').AsInteger := i; M.FieldByName('BIN').AsInteger := i mod 7; M.Post;\n"
        "  end;\n"
        "  M.First;\n"
        "  while not M.Eof do begin\n"
        "    Sum := Sum + M.FieldByName('QTY').AsInteger + M.FieldByName('BIN').AsInteger; M.Next;\n"
        "  end;\n"
        "  M.Free;\n"
        "end.")
                             .arg(kClassRows);
    const qint64 expected = expectedSum();
    std::vector<double> scripted, native;
    // Script and C++ take turns, so a change in the machine's speed falls on both.
    for (int round = 0; round < 5; ++round) {
        const double ms = timeScript(text, expected);
        if (ms < 0)
            return false;
        scripted.push_back(ms);
        QElapsedTimer timer;
        timer.start();
        // Making the table and its fields is inside the time, as it is in the script.
        db::MemTable m;
        m.addField(QStringLiteral("CODE"), db::FieldType::VarChar, 20);
        m.addField(QStringLiteral("QTY"), db::FieldType::Integer);
        m.addField(QStringLiteral("BIN"), db::FieldType::Integer);
        m.open();
        for (int i = 1; i <= kClassRows; ++i) {
            m.append();
            m.fieldByName(QStringLiteral("CODE")).setValue(QStringLiteral("C") + QString::number(i));
            m.fieldByName(QStringLiteral("QTY")).setValue(i);
            m.fieldByName(QStringLiteral("BIN")).setValue(i % 7);
            m.post();
        }
        qint64 sum = 0;
        for (m.first(); !m.eof(); m.next())
            sum += m.fieldByName(QStringLiteral("QTY")).asInt() + m.fieldByName(QStringLiteral("BIN")).asInt();
        native.push_back(double(timer.nsecsElapsed()) / 1e6);
        // Checked outside the time. It also makes use of the sum, so the loop cannot be optimized
        // away.
        if (sum != expected)
            return false;
    }
    const double s = medianOf(scripted), n = medianOf(native);
    std::printf("# script_memdata %.1f ms, db::MemTable %.1f ms\n", s, n);
    // How many times as long the script takes: 30 ms against 10 ms gives 3.00.
    std::printf("BENCH script_memdata_ratio %.2f x\n", s / n);
    return true;
}

// Reads the same rows through TpFIBQuery in a script and through db::Query in C++, from a database
// made for this stage. The table is filled and committed before the script library is pointed at
// the database.
bool queryBench()
{
    QTemporaryDir dir;
    db::Database database;
    database.setDatabaseName(dir.path() + QStringLiteral("/bench.fdb"));
    database.setParams({QStringLiteral("user_name=SYSDBA")});
    database.createDatabase(8192);
    db::Transaction read(&database, db::TransactionParams::read());
    db::Transaction write(&database, db::TransactionParams::write());
    // The queries timed below are given no transaction of their own, so they depend on these
    // defaults.
    database.setDefaultTransaction(&read);
    database.setDefaultUpdateTransaction(&write);
    db::execSql(database, QStringLiteral("CREATE TABLE ROWS3 (CODE VARCHAR(20), QTY INTEGER, BIN INTEGER)"), {}, &write);
    // Firebird lets a new table be used only after the statement that created it is committed, so
    // this cannot be merged with the commit after the inserts.
    write.commit();
    db::execSql(database,
                QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                               "INSERT INTO ROWS3 VALUES ('C' || :I, :I, MOD(:I, 7)); I = I + 1; END END")
                    .arg(kClassRows),
                {}, &write);
    // Makes the rows visible to the read transaction.
    write.commit();
    // The script names no database, so its query gets this one. The pointer refers to a local
    // object and is taken back before that object is closed.
    script::classlib::setScriptDatabase(&database);
    // Both sides run this text. It goes between quotes in the script, so it must not hold a quote
    // itself.
    const QString sql = QStringLiteral("select CODE, QTY, BIN from ROWS3");
    const QString text = QStringLiteral(
        "var Q: TpFIBQuery; Sum: Integer; s: String;\n"
        "begin\n"
        "  Q := TpFIBQuery.Create(nil); Q.SQL.Text := '%1'; Q.ExecQuery;\n"
        "  while not Q.Eof do begin\n"
        "    s := Q.Fields[0].AsString; Sum := Sum + Q.Fields[1].AsInteger + Q.Fields[2].AsInteger; Q.Next;\n"
        "  end;\n"
        "  Q.Free;\n"
        "end.")
                             .arg(sql);
    const qint64 expected = expectedSum();
    std::vector<double> scripted, native;
    for (int round = 0; round < 5; ++round) {
        const double ms = timeScript(text, expected);
        if (ms < 0)
            return false;
        scripted.push_back(ms);
        QElapsedTimer timer;
        timer.start();
        qint64 sum = 0;
        QString code;
        {
            // The inner block ends the query's life before the clock is read, as the script frees
            // its Q inside its own time.
            db::Query q(&database, sql);
            q.execute();
            while (!q.eof()) {
                // Read for the sake of the comparison: the script turns the first column into a
                // string too.
                code = q.value(0).toString();
                sum += q.value(1).toInt() + q.value(2).toInt();
                q.next();
            }
        }
        native.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (sum != expected)
            return false;
    }
    // Taken back first, then the transaction ends, then the database closes.
    script::classlib::setScriptDatabase(nullptr);
    read.commit();
    database.close();
    const double s = medianOf(scripted), n = medianOf(native);
    std::printf("# script_query %.1f ms, db::Query %.1f ms\n", s, n);
    std::printf("BENCH script_query_ratio %.2f x\n", s / n);
    return true;
}

// The editor's class browser and completion on a company of their own.
bool editorBench()
{
    QTemporaryDir scratch;
    const QString path = scratch.filePath(QStringLiteral("editor.fdb"));
    db::createDatabaseFromSchema(path, buildpaths::schemaDir(), {}, {}, false);
    // Made with new because it has to go before the function ends, together with the pointer core
    // keeps to the module.
    auto *module = new core::TdmModule;
    bench::attachModule(*module, path);
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    // The form is the parent of the editor and the browser and deletes them with itself.
    auto *memo = new ui::TCodeEditor(&form);
    auto *browser = new scripting::TScriptClassBrowser(memo, &form);
    layout->addWidget(browser);
    layout->addWidget(memo);
    form.resize(1200, 700);
    form.show();
    QCoreApplication::processEvents();

    // The first F2 of a run: the host lists itself. Each round starts
    // without the table, as a new run of the program does.
    std::vector<double> fill, again;
    QElapsedTimer timer;
    for (int round = 0; round < 5; ++round) {
        delete &scripting::EditorClassTable(scripting::ScriptHostKind::General);
        // Done before the clock starts, so that only the showing of the browser is timed.
        browser->pointAtStyle(QStringLiteral("Standard"));
        // toggle shows a hidden browser and hides a shown one. The round before left it shown, so
        // without this line every second round would time the hiding.
        browser->hideBrowser();
        timer.start();
        browser->toggle();
        // Lets the pending layout and paint run, so they count towards the wait.
        QCoreApplication::processEvents();
        fill.push_back(bench::msSince(timer));
        // A quick time for an empty or half-filled table would mean nothing, so at least 500 rows
        // are asked for.
        if (!browser->table().isOpen() || browser->rowCount() < 500) {
            std::printf("# the general host listed %d rows\n", browser->rowCount());
            return false;
        }
    }
    std::printf("# script_editor_class_rows %d rows\n", browser->rowCount());
    // The browser is still shown from the last fill, so the first toggle hides it and the timed
    // one shows it again. The table is kept this time.
    for (int round = 0; round < 15; ++round) {
        browser->toggle(); // hidden
        QCoreApplication::processEvents();
        timer.start();
        browser->toggle();
        QCoreApplication::processEvents();
        again.push_back(bench::msSince(timer));
    }
    bench::report("script_editor_class_table_fill", bench::median(fill), "ms");
    bench::report("script_editor_second_f2", bench::median(again), "ms");

    // 5,000 lines: the declaration at the top, the caret at the end.
    QStringList lines = {QStringLiteral("var"), QStringLiteral("  List: TStringList;"), QStringLiteral("  i: Integer;"),
                         QStringLiteral("begin")};
    while (lines.size() < 4998)
        lines << QStringLiteral("  i := i + %1;").arg(lines.size());
    lines << QStringLiteral("  List.") << QStringLiteral("end.");
    browser->hideBrowser();
    memo->setText(lines.join(QLatin1Char('\n')));
    auto *completion = new scripting::TCodeCompletion(memo);
    std::vector<double> listed;
    for (int round = 0; round < 15; ++round) {
        // Lines and columns count from 1: the line is seven characters long with its two leading
        // blanks, so column 8 is just behind the dot. The caret is set again in each round, before
        // the clock starts.
        memo->setCaret(4999, 8);
        timer.start();
        const bool shown = completion->showForCaret();
        QCoreApplication::processEvents();
        listed.push_back(bench::msSince(timer));
        // Sorted is a property of TStringList, so finding it shows that the type of List was taken
        // from its declaration 4,997 lines further up.
        if (!shown || !completion->shownTexts().contains(QStringLiteral("Sorted: Boolean"))) {
            std::printf("# no list for List.\n");
            return false;
        }
    }
    bench::report("script_completion_5000_lines", bench::median(listed), "ms");
    form.hide();
    // The module goes first and then core's pointer to it, so nothing is left pointing at a
    // deleted module when the next stage makes its own.
    delete module;
    core::setDmModule(nullptr);
    return true;
}

// The script editor over 5,000 stored scripts, embedded: how soon its list
// shows its first page when the editor opens from its open routine.
bool scriptListBench()
{
    constexpr int kScripts = 5000;
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/scripts.fdb");
    // The number of scripts is part of the name, so a company of another size goes by another
    // name. The styles turn by MOD(I, 3): script 1 is Related, 2 falls to the default Web Service,
    // 3 is Standard. The padded numbers make the descriptions sort in the order of the scripts.
    bench::cachedCompany(path, QStringLiteral("scripts-%1").arg(kScripts), [](const QString &File) {
        bench::makeItemsCompany(File, 0);
        bench::fillCompany(File, [](db::Database &d) {
            db::runInOwnTransaction(d, [&](db::Transaction &t) {
                db::execSql(d,
                            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                           "INSERT INTO CUSTOMSCRIPTS (SYSUNIQUEID, SCRIPTDESCRIPTION, SCRIPTSTYLE, "
                                           "SCRIPTCATEGORY, USERNAME, CUSTOMSCRIPT) VALUES (GEN_ID(SYSUNIQUEID, 1), "
                                           "'Script ' || LPAD(CAST(:I AS VARCHAR(10)), 5, '0'), "
                                           "DECODE(MOD(:I, 3), 0, 'Standard', 1, 'Related', 'Web Service'), "
                                           "'Category ' || MOD(:I, 20), 'ALL_USERS', "
                                           "'begin ShowMessage(' || :I || '); end.'); I = I + 1; END END")
                                .arg(kScripts),
                            {}, &t);
            });
        });
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);
    core::run().CurrentUserName = QStringLiteral("SYSDBA");
    std::vector<double> times;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer t;
        t.start();
        scripting::ShowScriptEditor();
        QCoreApplication::processEvents();
        times.push_back(bench::msSince(t));
        scripting::TfrmCustomScripts *f = scripting::frmCustomScripts();
        // Tested after the clock is read: the editor must exist and its grid must hold rows, or
        // the time would be that of an empty window.
        if (!f || f->DBView->dataModel()->rowCount() == 0) {
            std::printf("# the script list did not show its rows\n");
            return false;
        }
        // Shows how many of the 5,000 rows were read by the time the first page was there.
        if (i == 0)
            std::printf("# opened with %d rows read of %d\n", f->qryMaster_->recordCount(), kScripts);
        f->close();
        // processEvents by itself may leave deferred deletes waiting, so they are sent by hand. A
        // closed editor waiting for its deletion is then gone before the next round opens one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    bench::report("script_editor_list_first_page", bench::median(times), "ms");
    return true;
}

int benchMain(int argc, char **argv)
{
    // Has to stand before the QApplication, which settles its platform plugin on construction.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    // "classlib": the class library's figures alone.
    if (argc > 1 && qstrcmp(argv[1], "classlib") == 0) {
        // This branch returns before the general preparation further down, so it prepares the
        // embedded engine itself. It needs no standard library, as the two stages use the one from
        // classLibrary.
        db::prepareEmbeddedEngine(QCoreApplication::applicationDirPath() + QStringLiteral("/firebird"));
        return memDataBench() && queryBench() ? 0 : 1;
    }
    // The program's library, as the program starts it (the editor's class
    // table lists it).
    script::registerStandardLibrary();
    // Frozen once the registration is complete, and before the first script is compiled.
    script::GlobalLibrary::standard().freeze();
    const QString text = generatedScript();
    // Line breaks plus one, since the last line has none: 10,003.
    std::printf("# script_lines %lld lines\n", static_cast<long long>(text.count(QStringLiteral("\r\n")) + 1));
    // A first compile warms the allocator and checks the text compiles.
    if (const auto error = script::checkSyntax(text)) {
        std::printf("# failed %s\n", qPrintable(error->text()));
        return 1;
    }
    std::vector<double> rounds;
    for (int round = 0; round < 15; ++round) {
        QElapsedTimer timer;
        timer.start();
        // The program is destroyed at the end of the round, after the clock was read, so freeing
        // it does not count.
        const script::Program program = script::compile(text);
        rounds.push_back(double(timer.nsecsElapsed()) / 1e6);
        // The routines are the only declarations of the main part, so their number shows that the
        // whole text was taken in.
        if (program.main.decls.size() != kRoutines)
            return 1;
    }
    std::sort(rounds.begin(), rounds.end());
    // Index 7 of 15 sorted times, the median.
    std::printf("BENCH script_compile_10k_lines %.1f ms\n", rounds[rounds.size() / 2]);
    if (!loopBench() || !eventBench() || !compiledLoadBench(text))
        return 1;
    // Needed before the first database is made, which happens in queryBench. The engine's files
    // are looked for in a firebird folder beside the program.
    db::prepareEmbeddedEngine(QCoreApplication::applicationDirPath() + QStringLiteral("/firebird"));
    if (!memDataBench() || !queryBench())
        return 1;
    if (!editorBench())
        return 1;
    bench::prepareRun(true);
    return scriptListBench() ? 0 : 1;
}
