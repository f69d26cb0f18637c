// The custom data screen at a scanning station: Enter in the entry editor
// until the script's value event starts, a clock tick over a drawing of
// 500 objects with 20 clocks, and 10,000 data-entry cells set by a script
// against setting them on the grid directly plus the engine's bare calls.
#include "benchsupport.h"
#include "core/maindm.h"
#include "customscreens/datascreen/entrypanel.h"
#include "customscreens/frmdatacollection.h"
#include "customscreens/screenfunctions.h"
#include "platform/script/interpreter.h"
#include "platform/ui/flexcanvas.h"
#include "scripting/host/frmentrygrid.h"
#include "scripting/host/hostcontext.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Bound of the direct SetCellText loop only. The script keeps its own 10000, set in its main
// block, so the two numbers have to change together or the cell ratio compares unequal work.
constexpr int kCells = 10000;

// FillCells and BareCalls run the same loop with the same argument list, so the difference between
// them is the work behind DataEntryCellValueSet. The value event calls Stamp as its first
// statement, which ends the timed stretch before any other script work.
const char *const kScript = "var Cells: Integer;\n"
                            "procedure DataScreenOnValueEntered(QuestionIndex: Integer; Value: String);\n"
                            "begin\n  Stamp;\nend;\n"
                            "procedure FillCells;\nvar i: Integer;\n"
                            "begin\n  for i := 0 to Cells - 1 do\n    DataEntryCellValueSet(i, 0, 'x');\nend;\n"
                            "procedure BareCalls;\nvar i: Integer;\n"
                            "begin\n  for i := 0 to Cells - 1 do\n    Bare(i, 0, 'x');\nend;\n"
                            "begin\n  Cells := 10000;\nend.";

// Lays the objects out 25 to a row and 20 rows deep, with a step of 12000 and a size of 10000, so
// none overlap. Object 137 lands at x = 12 * 12000 = 144000 and y = 5 * 12000 = 60000.
QByteArray drawingOf500()
{
    QJsonArray objects;
    for (int i = 0; i < 500; ++i) {
        QJsonObject o{{QStringLiteral("id"), 1000 + i},
                      {QStringLiteral("kind"), i % 2 ? QStringLiteral("rectangle") : QStringLiteral("text")},
                      {QStringLiteral("x"), (i % 25) * 12000},
                      {QStringLiteral("y"), (i / 25) * 12000},
                      {QStringLiteral("width"), 10000},
                      {QStringLiteral("height"), 10000},
                      {QStringLiteral("layer"), QStringLiteral("Main")},
                      {QStringLiteral("text"), QString::number(i)}};
        // The first object of each row becomes a clock: 0, 25, up to 475, which makes 20. Odd ones
        // such as 25 were given the kind rectangle above, so insert replaces it with text.
        if (i % 25 == 0)
            o.insert(QStringLiteral("kind"), QStringLiteral("text"));
        if (i % 25 == 0)
            o.insert(QStringLiteral("userData"), QJsonArray{QStringLiteral("System=TIME")});
        objects.append(o);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("tarvane-workflow")},
                                     {QStringLiteral("version"), 1},
                                     {QStringLiteral("layers"), QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Main")}}}},
                                     {QStringLiteral("schemes"),
                                      QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Default")},
                                                             {QStringLiteral("default"), true},
                                                             {QStringLiteral("objects"), objects}}}}})
        .toJson();
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Comes before the QApplication, because Qt picks its platform plugin while that object is
    // constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(false);
    QTemporaryDir dir;
    const QString company = dir.filePath(QStringLiteral("company.fdb"));
    bench::cachedCompany(company, QStringLiteral("datascreen-items"),
                         [](const QString &path) { bench::makeItemsCompany(path, 1); });
    // Declared after the directory and before the screen, so on return the screen goes first, then
    // the module, then the directory holding the database file.
    core::TdmModule dm;
    bench::attachModule(dm, company);

    customscreens::TfrmDataCollection screen;
    script::Engine &engine = screen.CustomScripter;
    engine.setText(QLatin1String(kScript));
    QElapsedTimer timer;
    double stamped = -1;
    customscreens::AssignDataScreenScriptMethods(screen);
    // Reads the timer that the Enter loop restarts just before sending the key. Both timer and
    // result are captured by reference, so each call overwrites the last reading.
    engine.registerFunction(QStringLiteral("procedure Stamp;"), [&](const QString &, std::vector<script::Value> &) {
        stamped = bench::msSince(timer);
        return script::Value();
    });
    // Takes the same three arguments as DataEntryCellValueSet and does nothing with them, which
    // leaves the price of the loop, the argument passing and the call itself.
    engine.registerFunction(QStringLiteral("procedure Bare(RecordIndex: Integer; ColumnIndex: Integer; CellValue: String)"),
                            [](const QString &, std::vector<script::Value> &) { return script::Value(); });
    const scripting::HostContextScope scope(&screen.Context);
    if (const auto fault = engine.compile()) {
        std::printf("# compile: %s\n", qPrintable(fault->message()));
        return 1;
    }
    // Executes the script's main block, which sets Cells to 10000. FillCells and BareCalls take
    // their loop bound from it, so this has to come before either is called.
    engine.run();
    screen.show();
    QApplication::processEvents();

    // Enter until the event's first statement.
    screen.pnlEntry->DataScreenQuestion(1, QStringLiteral("Scan item"), QStringLiteral("TEXT"), QString(), QString(),
                                        QStringLiteral("BOLT-M8"), -1, false);
    std::vector<double> entered;
    for (int run = 0; run < 200; ++run) {
        // Cleared for each run, so a key press that fails to reach the event records -1 instead of
        // repeating the previous time.
        stamped = -1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        timer.start();
        // sendEvent delivers synchronously and does not take ownership, so the event can live on
        // the stack and the stamp is already set when the call returns.
        QApplication::sendEvent(screen.pnlEntry->Text_1, &press);
        entered.push_back(stamped);
    }
    bench::report("datascreen_enter_to_event", bench::median(entered), "ms");
    bench::note("datascreen_enter_to_event_us", bench::median(entered) * 1000, "microseconds");

    // A clock tick over 500 objects, 20 of them clocks, each tick a new
    // second.
    const QString drawing = dir.filePath(QStringLiteral("drawing.json"));
    {
        // The inner block destroys the QFile, which flushes and closes it before loadFromFile
        // reads the same path.
        QFile f(drawing);
        f.open(QIODevice::WriteOnly);
        f.write(drawingOf500());
    }
    QString error;
    if (!screen.Flex->loadFromFile(drawing, error)) {
        std::printf("# drawing: %s\n", qPrintable(error));
        return 1;
    }
    screen.CollectClockObjects();
    // With the timer stopped, ticks come only from the direct calls below, and processEvents
    // cannot slip an extra one into a measurement.
    screen.DateTimeTimer->stop();
    bench::note("datascreen_clocks", screen.ClockObjects.size(), "clock objects");
    QDateTime at(QDate(2026, 3, 15), QTime(8, 0, 0));
    // Returns the local time by reference, so moving it on by a second in the loop is all it takes
    // to give the screen a new time.
    screen.Now = [&] { return at; };
    std::vector<double> ticks;
    for (int run = 0; run < 50; ++run) {
        at = at.addSecs(1);
        timer.start();
        screen.DateTimeTimerTimer();
        // Inside the timed stretch so that repaints queued by the tick are counted with it.
        QApplication::processEvents();
        ticks.push_back(bench::msSince(timer));
    }
    bench::report("datascreen_clock_tick", bench::median(ticks), "ms");

    // 10,000 cells: the script against the grid set directly plus the
    // engine's bare calls.
    scripting::TGridViewRepository *grid = screen.GridViewRepository;
    grid->AddColumn(QStringLiteral("A"), 100, QStringLiteral("TEXT"), 0);
    // Runs of a few milliseconds each: enough of them for a steady median.
    std::vector<double> scripted, direct, bare;
    // Each round writes the same text to the same 10,000 cells by script, then directly, then
    // makes the empty calls. An odd number of rounds gives a true middle value.
    for (int run = 0; run < 21; ++run) {
        timer.start();
        engine.callRoutine(QStringLiteral("FillCells"));
        scripted.push_back(bench::msSince(timer));
        timer.start();
        for (int i = 0; i < kCells; ++i)
            grid->SetCellText(i, 0, QStringLiteral("x"));
        direct.push_back(bench::msSince(timer));
        timer.start();
        engine.callRoutine(QStringLiteral("BareCalls"));
        bare.push_back(bench::msSince(timer));
    }
    bench::note("datascreen_cells_direct", bench::median(direct), "ms");
    bench::note("datascreen_cells_bare_calls", bench::median(bare), "ms");
    // With medians of 6 ms scripted, 2 ms direct and 3 ms bare, this reports 6 / (2 + 3) = 1.20. A
    // value near 1 means the script's cell call adds little beyond the grid write and the engine's
    // call cost.
    bench::report("datascreen_cells_ratio", bench::median(scripted) / (bench::median(direct) + bench::median(bare)),
                  "x");
    screen.hide();
    return 0;
}
