// A 10,000-line script, 200 routines of loops, tries and calls as users
// write them, compiled from its text: the wait a user has before every run
// and every syntax check. Each round reads the text again. Then the engine:
// a million-round loop with a host call, events called 100,000 times, and
// the 10,000-line script loaded from its compiled form.

#include "platform/script/compiler.h"
#include "platform/script/engine.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRoutines = 200;
constexpr int kLinesPerRoutine = 50;

// One routine of exactly kLinesPerRoutine lines.
QStringList routine(int n)
{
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
    while (lines.size() < kLinesPerRoutine - 8) {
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
    engine.registerFunction(QStringLiteral("function HostAbs(Value: Integer): Integer"),
                            [](const QString &, std::vector<script::Value> &a) {
                                return script::Value(qAbs(a[0].integerPart()));
                            });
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
    const script::RunResult result = engine.run();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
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

bool eventBench()
{
    script::Engine engine;
    engine.setText(QStringLiteral("var Total: Integer;\n"
                                  "procedure OnCell(Row: Integer; Caption: String);\n"
                                  "begin Total := Total + Row; end;\n"
                                  "begin end."));
    if (engine.compile() || !engine.run().completed())
        return false;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 100000; ++i)
        engine.callRoutine(QStringLiteral("OnCell"), {script::Value(1), script::Value(QStringLiteral("Qty"))});
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (engine.value(QStringLiteral("Total")).integerPart() != 100000)
        return false;
    std::printf("BENCH script_event_calls %.1f ms\n", ms);
    return true;
}

bool compiledLoadBench(const QString &text)
{
    // The names the generated script calls, as the host registers them.
    const auto none = [](const QString &, std::vector<script::Value> &) { return script::Value(); };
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
    const QByteArray compiled = buffer.data();
    std::printf("# script_compiled_size %lld bytes\n", static_cast<long long>(compiled.size()));
    std::vector<double> rounds;
    for (int round = 0; round < 7; ++round) {
        script::Engine loading;
        registerHost(loading);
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
    std::printf("BENCH script_compiled_load %.1f ms\n", rounds[rounds.size() / 2]);
    return true;
}

int main()
{
    const QString text = generatedScript();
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
        const script::Program program = script::compile(text);
        rounds.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (program.main.decls.size() != kRoutines)
            return 1;
    }
    std::sort(rounds.begin(), rounds.end());
    std::printf("BENCH script_compile_10k_lines %.1f ms\n", rounds[rounds.size() / 2]);
    if (!loopBench() || !eventBench() || !compiledLoadBench(text))
        return 1;
    return 0;
}
