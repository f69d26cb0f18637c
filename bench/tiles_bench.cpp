// Measures LoadTiles over a collection of 200 tiles with a stored
// arrangement, as the main window does at every show and after every tile
// change: the collection key from the database, the rows, the tiles built
// and the arrangement applied. The figure is the median of repeated runs.

#include "benchsupport.h"

#include "common/desktop/desktoptiles.h"
#include "core/desktophost.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/tilecontrol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kRepeats = 21;
// The figure's name, loadtiles_200, holds this number as text and does not follow a change here.
constexpr int kTiles = 200;

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tiles.fdb"));
    bench::makeItemsCompany(path, 10);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    core::installDesktopHost(&common::desktop());

    db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &t) {
        // Matching on USERNAME updates a BENCH user that is already there instead of adding a
        // second one.
        db::execSql(*dm.IBDatabase,
                    QStringLiteral("update or insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values "
                                   "('BENCH', 0, 'x') matching (USERNAME)"),
                    {}, &t);
        db::execSql(*dm.IBDatabase,
                    QStringLiteral("insert into TILECOLLECTION (COLLECTIONKEY, COLLECTIONDESCRIPTION, USERNAME, "
                                   "COLLECTIONTYPE) values ('BENCH_TILES', 'Bench', 'BENCH', 'User')"),
                    {}, &t);
        static const char *const kSizes[] = {"Small", "Regular", "Large", "Extra Large"};
        // Sizes repeat every 4 tiles and images every 8. Tile 5, for example, is captioned "Tile
        // 005" with image 5 and size Regular, and tile 6 is Large.
        for (int i = 0; i < kTiles; ++i)
            db::execSql(*dm.IBDatabase,
                        QStringLiteral("insert into TILEDETAILS (COLLECTIONKEY, TILETYPE, TILEACTION, TILECAPTION, "
                                       "TILEIMAGE, TILESIZE, TILECOLOUR, CAPTIONCOLOUR) values ('BENCH_TILES', "
                                       "'User', 'Action=acItems', :C, :I, :S, 0, 'White')"),
                        {{QStringLiteral("C"), QStringLiteral("Tile %1").arg(i, 3, 10, QLatin1Char('0'))},
                         {QStringLiteral("I"), i % 8},
                         {QStringLiteral("S"), QLatin1String(kSizes[i % 4])}},
                        &t);
    });
    dm.ReadTransaction->commitRetaining();

    // The window is shown and its events are handled before the first load, so opening it does not
    // fall into a measured run.
    core::TfrmMain main;
    main.show();
    QApplication::processEvents();
    common::TDesktop &desktop = common::desktop();
    // This load is not timed. It puts the tiles in the control so that there is something to
    // arrange.
    desktop.LoadTiles(false);
    // The arrangement: the tiles in reverse order, so that every one moves.
    ui::TTileControl *control = desktop.tcDesktop();
    // The loop walks its own list, so moving tiles in the control does not disturb it. Sending
    // each one to position 0 in turn reverses them: 0, 1, 2 ends as 2, 1, 0.
    const QList<ui::TTileControlItem *> items = control->items();
    for (ui::TTileControlItem *item : items)
        control->moveItem(item, item->group(), 0);
    // Has to come before the timed loads, which would otherwise have no reversed arrangement to
    // apply.
    desktop.SaveDesktopTiles();

    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        QElapsedTimer t;
        t.start();
        desktop.LoadTiles(false);
        // Taken before the events are handled, so work that LoadTiles leaves to the event loop is
        // not in the figure. Handling it straight after keeps it from piling up into the next
        // round.
        times.push_back(double(t.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
    }
    // The control is asked again because the list above dates from the first load.
    std::printf("# %lld tiles shown\n", static_cast<long long>(control->items().size()));
    bench::report("loadtiles_200", bench::median(times), "ms");
    // Takes back the desktop installed above before the window and the data module are destroyed
    // on return.
    core::installDesktopHost(nullptr);
    return 0;
}
