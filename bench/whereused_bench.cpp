// The where-used tree, embedded: a part used in 4 bills, each of those in
// 4 more, up to the sixth level and 5,000 bill lines, built as the inquiry
// builds it (FillHierarchyTree over its statement, prepared once) against
// the same keyed select run directly in a plain recursion.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "common/hierarchytree.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "production/frmwhereused.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace {

constexpr int kLevels = 6;
constexpr int kFanOut = 4;
constexpr int kLines = 5000;
constexpr int kRuns = 7;

// "P" is a line of P_1 to P_4, each of those a line of four more bills, and
// so on up to the sixth level; the last level stops at 5,000 lines.
void fill(db::Database &d)
{
    // The guard against a bill containing itself scans the bills once per
    // line: off while the rows are written, the quantities per unit given.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger BOMLINES_RULES inactive"), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::Query item(&d, QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values (:C, :C, 'EA')"), &t);
        db::Query bill(&d, QStringLiteral("insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, "
                                          "BATCHQTY) values (:C, 'STD', :C, 'Current', 1)"), &t);
        db::Query line(&d, QStringLiteral("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                                          "LINEUNIT, PERBATCHQTY, PERQTY, STEPSEQUENCE) values (:K, 10, 'Item Code', :C, :C, 'EA', 2, 2, 0)"), &t);
        QList<QStringList> levels{{QStringLiteral("P")}};
        int lines = 0;
        for (int level = 1; level <= kLevels && lines < kLines; ++level) {
            QStringList next;
            for (const QString &used : levels.last())
                for (int i = 1; i <= kFanOut && lines < kLines; ++i, ++lines)
                    next << used + QLatin1Char('_') + QString::number(i);
            levels << next;
        }
        for (const QStringList &codes : levels)
            for (const QString &c : codes) {
                item.setParam(QStringLiteral("C"), c);
                item.execute();
            }
                for (int level = 1; level < levels.size(); ++level)
            for (const QString &b : levels.at(level)) {
                bill.setParam(QStringLiteral("C"), b);
                bill.execute();
                line.setParam(QStringLiteral("K"), b);
                line.setParam(QStringLiteral("C"), b.left(b.lastIndexOf(QLatin1Char('_'))));
                line.execute();
            }
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger BOMLINES_RULES active"), {}, &t);
    });
}

int directWalk(db::Query &q, const QString &Key)
{
    q.setParam(QStringLiteral("CODETYPE"), QStringLiteral("Item Code"));
    q.setParam(QStringLiteral("PF"), Key);
    q.execute();
    // Every column of the row, as the tree reads them.
    QStringList bills;
    QList<QVariantList> rows;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.columnCount(); ++i)
            row << q.value(i);
        bills << row.value(0).toString();
        rows << row;
    }
    q.close();
    int nodes = 0;
    for (const QString &b : bills)
        nodes += 1 + directWalk(q, b);
    return nodes;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/whereused.fdb");
    bench::makeItemsCompany(path, 0);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    QTreeWidget tree;
    std::vector<double> treeTimes, directTimes;
    int nodes = 0, directNodes = 0;
    const common::HierarchyTreeDecl decl = production::WhereUsedTreeDecl(QStringLiteral("Item Code"));
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        nodes = common::FillHierarchyTree(&tree, QStringLiteral("P"), QStringLiteral("P"), decl);
        treeTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        db::Query q(dm.IBDatabase, decl.selectSql + QStringLiteral("\nand\nB.LINECODE=:PF"), dm.ReadTransaction);
        q.prepare();
        directNodes = directWalk(q, QStringLiteral("P"));
        directTimes.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    bench::note("whereused_nodes", nodes, "nodes in the tree");
    bench::note("whereused_direct_nodes", directNodes, "nodes of the direct walk");
    const double treeMs = bench::median(treeTimes);
    bench::report("whereused_tree_build", treeMs, "ms");
    bench::report("whereused_vs_direct", treeMs / bench::median(directTimes), "x");
    return 0;
}
