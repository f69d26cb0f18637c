// Measures the workflow canvas over a drawing of 2,000 objects on 5 layers,
// 20 of them scripted: loading the file with the view fitted and the script
// timers made, as a log-in or "Refresh" does; and the object under the
// mouse found with the hover list brought up to date, as every mouse move
// does. The figures are medians of repeated runs.

#include "benchsupport.h"

#include "common/desktop/desktoptiles.h"
#include "core/coresettings.h"
#include "core/desktophost.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "platform/ui/flexcanvas.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// drawing() sets these out 50 to a row, which makes 40 rows. kScripted has to divide this number
// evenly: 2000 / 20 = 100 scripts every hundredth object, while a division with a remainder is
// rounded down and scripts more than asked for.
constexpr int kObjects = 2000;
constexpr int kLayers = 5;
constexpr int kScripted = 20;
constexpr int kLoadRepeats = 11;
constexpr int kHitTests = 5000;

QByteArray drawing()
{
    QJsonArray layers;
    // The last layer, Layer 4, is written as not visible. Objects take their layer from i % 5, so
    // 400 of the 2,000 belong to it.
    for (int l = 0; l < kLayers; ++l)
        layers.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Layer %1").arg(l)},
                                  {QStringLiteral("visible"), l != kLayers - 1}});
    QJsonArray objects;
    static const char *const kKinds[] = {"rectangle", "ellipse", "text", "rectangle"};
    for (int i = 0; i < kObjects; ++i) {
        // A grid of 50 by 40 boxes over the whole document.
        const double x = (i % 50) * 6400.0;
        // Integer division gives the row: object 1999 lands in column 49, row 39, at x 313600 and
        // y 234000. Boxes of 5000 by 4000 leave gaps of 1400 and 2000 between them, so a point can
        // also miss them all.
        const double y = (i / 50) * 6000.0;
        QStringList data{QStringLiteral("Action=acItems")};
        // Objects 0, 100, 200 up to 1900 get a script in place of the action. These numbers divide
        // by 4 and by 5 too, so the scripted objects are all rectangles on the visible Layer 0.
        if (i % (kObjects / kScripted) == 0)
            data = {QStringLiteral("Script=Nightly"), QStringLiteral("ScriptInterval=5")};
        objects.append(QJsonObject{{QStringLiteral("id"), i + 1},
                                   {QStringLiteral("kind"), QLatin1String(kKinds[i % 4])},
                                   {QStringLiteral("x"), x},
                                   {QStringLiteral("y"), y},
                                   {QStringLiteral("width"), 5000},
                                   {QStringLiteral("height"), 4000},
                                   {QStringLiteral("layer"), QStringLiteral("Layer %1").arg(i % kLayers)},
                                   {QStringLiteral("transparency"), i % 3 == 0 ? 50 : 0},
                                   {QStringLiteral("text"), QStringLiteral("Step %1").arg(i)},
                                   {QStringLiteral("hint"), QStringLiteral("Object %1").arg(i)},
                                   {QStringLiteral("userData"), QJsonArray::fromStringList(data)}});
    }
    const QJsonObject root{{QStringLiteral("format"), QStringLiteral("tarvane-workflow")},
                           {QStringLiteral("version"), 1},
                           {QStringLiteral("layers"), layers},
                           {QStringLiteral("schemes"),
                            QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Default")},
                                                   {QStringLiteral("default"), true},
                                                   {QStringLiteral("objects"), objects}}}}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace

int benchMain(int argc, char **argv)
{
    // Has to precede the QApplication, because Qt settles on its platform plugin while that object
    // is constructed.
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    // Declared ahead of the module and the window, so it is destroyed after them and the folder
    // outlasts their use of the files.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("workflow.fdb"));
    bench::makeItemsCompany(path, 10);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    core::installDesktopHost(&common::desktop());
    core::coreSettings().EnableWorkflow = true;
    core::coreSettings().TurnOffTiles = true;

    const QString file = dir.filePath(QStringLiteral("workflow.dat"));
    QFile out(file);
    out.open(QIODevice::WriteOnly);
    out.write(drawing());
    // Closing writes out what QFile still buffers; the loads below get only the path and need the
    // whole drawing on disk.
    out.close();

    core::TfrmMain main;
    main.resize(1280, 900);
    main.show();
    common::TDesktop &desktop = common::desktop();
    desktop.SetDesktopTabs();
    QApplication::processEvents();

    std::vector<double> loads;
    for (int i = 0; i < kLoadRepeats; ++i) {
        QElapsedTimer t;
        t.start();
        desktop.LoadWorkflow(file);
        loads.push_back(double(t.nsecsElapsed()) / 1e6);
        // Events left behind by the load run here, outside the timing and before the next repeat
        // starts its clock.
        QApplication::processEvents();
    }
    ui::TFlexCanvas *flex = desktop.Flex();
    std::printf("# %lld objects, %lld script timers, canvas %dx%d\n",
                static_cast<long long>(flex->document().allObjects().size()),
                static_cast<long long>(desktop.ScriptTimers().size()), flex->width(), flex->height());
    bench::report("workflow_load_2000", bench::median(loads), "ms");

    // The fixed seed gives the same number sequence on every run of the program, which keeps the
    // figures comparable.
    QRandomGenerator random(7);
    std::vector<double> hits;
    hits.reserve(kHitTests);
    int found = 0;
    for (int i = 0; i < kHitTests; ++i) {
        const QPoint p(int(random.bounded(flex->viewport()->width())), int(random.bounded(flex->viewport()->height())));
        QElapsedTimer t;
        t.start();
        flex->hoverAt(p);
        hits.push_back(double(t.nsecsElapsed()) / 1e3);
        // Looked up again after the time is taken, so counting the hits adds nothing to the
        // figure.
        found += flex->objectAt(p) ? 1 : 0;
    }
    std::printf("# %d of %d points over an object\n", found, kHitTests);
    bench::report("workflow_hittest", bench::median(hits), "us");
    main.FormClose();
    // Removed only after FormClose, so the window still has the host while it closes.
    core::installDesktopHost(nullptr);
    return 0;
}
