// Measures the rights pass and the output menus with the main window and its
// menus built (offscreen): ApplyUserActionRights over the 727 actions of the
// main action list, for an administrator and for a clerk granted 40 of them,
// and a build of an area's Views menu over a group of 500 output rows. Each
// figure is the median of repeated runs.

#include "benchsupport.h"

#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/outputmenus.h"
#include "core/runstate.h"
#include "core/userrights.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRepeats = 21;
constexpr int kOutputs = 500;

// Before is run untimed ahead of each timed run (it puts back the state the
// run changes).
double medianOf(const std::function<void()> &work, const std::function<void()> &before = {})
{
    std::vector<double> times;
    for (int i = 0; i < kRepeats; ++i) {
        if (before)
            before();
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return bench::median(times);
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rights.fdb"));
    bench::makeItemsCompany(path, 10);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    // The group's outputs: views of every view type, each granted.
    QStringList rights;
    db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &t) {
        for (int i = 0; i < kOutputs; ++i) {
            const QString name = QStringLiteral("View %1").arg(i, 3, 10, QLatin1Char('0'));
            db::execSql(*dm.IBDatabase,
                        QStringLiteral("insert into OUTPUTMASTER (OUTPUTGROUP, OUTPUTLEVEL, OUTPUTNAME, OUTPUTTYPE, "
                                       "INCLUDEMAIN, MENUORDER) values ('Inventory', :L, :N, :T, 1, :O)"),
                        {{QStringLiteral("L"), i % 10 == 0 ? QStringLiteral("Company") : QStringLiteral("System")},
                         {QStringLiteral("N"), name},
                         {QStringLiteral("T"), 1 + i % 3},
                         {QStringLiteral("O"), i}},
                        &t);
            rights << QLatin1Char('"') + name + QStringLiteral("[1]\"");
        }
        db::execSql(*dm.IBDatabase,
                    QStringLiteral("update or insert into USERMASTER (USERNAME, ADLEVEL, PWORD, SECREP) values "
                                   "('BENCH', 0, 'x', :R) matching (USERNAME)"),
                    {{QStringLiteral("R"), rights.join(QLatin1Char(','))}}, &t);
    });
    dm.ReadTransaction->commitRetaining();

    core::TfrmMain main;
    main.show();
    QApplication::processEvents();

    // A clerk of 40 actions: every 18th of the list.
    QStringList granted;
    const QList<ui::TAction *> actions = dm.MainActions->actions();
    for (int i = 0; i < actions.size() && granted.size() < 40; i += 18)
        granted << actions.at(i)->objectName();
    const QString clerk = granted.join(QLatin1Char(','));

    // Each pass follows the other user's, so that every action changes.
    auto asAdministrator = [] {
        core::run().IsAdministrator = true;
        core::ApplyUserActionRights(QString());
    };
    auto asClerk = [&] {
        core::run().IsAdministrator = false;
        core::ApplyUserActionRights(clerk);
    };
    const double admin = medianOf(asAdministrator, asClerk);
    const double forClerk = medianOf(asClerk, asAdministrator);
    std::printf("# %lld actions; the clerk holds %lld\n", static_cast<long long>(actions.size()),
                static_cast<long long>(granted.size()));
    bench::report("apply_rights_727_admin", admin, "ms");
    bench::report("apply_rights_727_clerk", forClerk, "ms");
    bench::report("apply_rights_727", qMax(admin, forClerk), "ms");

    // The Views menu as the clerk opens it: both statements and the rights.
    ui::TAction *views = dm.MainActions->find(QStringLiteral("acSMInventoryAnalysis"));
    QMenu *menu = main.findMenu(QStringLiteral("mnuInventoryAnalysis"));
    int entries = 0;
    const double build = medianOf([&] {
        core::FillOutputMenu(views);
        entries = int(menu->actions().size());
    });
    std::printf("# the menu lists %d entries\n", entries);
    bench::report("output_menu_build_500", build, "ms");
    return 0;
}
