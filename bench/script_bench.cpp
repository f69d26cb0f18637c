// A 10,000-line script, 200 routines of loops, tries and calls as users
// write them, compiled from its text: the wait a user has before every run
// and every syntax check. Each round reads the text again.

#include "platform/script/compiler.h"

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
    return 0;
}
