// Bills of material, embedded: the tree of a bill of 6 levels and 5,000
// lines built by FillHierarchyTree against the same per-node statement
// (prepared once) run directly in a plain recursion, and adding a line to
// a bill of that tree with the database's guard against a bill containing
// itself walking the whole sub-assembly below the new line; an order of
// 1,000 lines made from a bill (the database's line creation included)
// against the same header and lines inserted as plain statements in one
// transaction.
//
// Each figure is the median of several runs.

#include "benchsupport.h"

#include "common/hierarchytree.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "production/assemblycreation.h"
#include "production/bomrules.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

namespace {

constexpr int kLevels = 6;
constexpr int kFanOut = 4;
constexpr int kLines = 5000;
constexpr int kRuns = 7;
constexpr int kOrderLines = 1000;
constexpr int kOrderRuns = 5;

// "BIG": one step and 1,000 lines of a plain item, of 2 each per batch of 1.
void fillBigBill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('BIG', 'Big', 'EA')"),
                    {}, &t);
        db::execSql(d, QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('PART', 'Part', 'EA')"),
                    {}, &t);
        db::execSql(d, QStringLiteral("insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, BATCHQTY, "
                                      "ASSEMBLYDURATION, ASSEMBLYDURATIONSCALE, ASSEMBLYDURATIONPER) values ('BIG', 'STD', "
                                      "'BIG-STD', 'Current', 1, 1, 'Hours', 1)"),
                    {}, &t);
        db::execSql(d, QStringLiteral("insert into BOMSTEPS (ITEMCODE, STEPNAME, STEPSEQUENCE) values ('BIG-STD', 'ASSEMBLE', 10)"),
                    {}, &t);
        db::Query line(&d, QStringLiteral("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                                          "LINEUNIT, PERBATCHQTY, STEPSEQUENCE, STEPNAME, RUNORSETUP) values ('BIG-STD', :L, "
                                          "'Item Code', 'PART', 'Part', 'EA', 2, 10, 'ASSEMBLE', 'Run')"), &t);
        for (int i = 1; i <= kOrderLines; ++i) {
            line.setParam(QStringLiteral("L"), i * 10);
            line.execute();
        }
    });
}

// "R" holds 4 sub-assemblies, each of them 4 more, down to the sixth level,
// whose codes are plain items; the last level stops at 5,000 lines.
void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::Query item(&d, QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values (:C, :C, 'EA')"), &t);
        db::Query bill(&d, QStringLiteral("insert into BOMMASTER (ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, VERSIONSTATUS, "
                                          "BATCHQTY) values (:C, 'STD', :C, 'Current', 1)"), &t);
        db::Query line(&d, QStringLiteral("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                                          "LINEUNIT, PERBATCHQTY, STEPSEQUENCE) values (:K, :L, 'Item Code', :C, :C, 'EA', 2, 0)"), &t);
        // The lines go in leaves first, so that the guard of each line finds
        // the bills below it already there, as a bill is built in practice.
        QList<QStringList> levels{{QStringLiteral("R")}};
        int lines = 0;
        for (int level = 1; level <= kLevels && lines < kLines; ++level) {
            QStringList next;
            for (const QString &parent : levels.last())
                for (int i = 1; i <= kFanOut && lines < kLines; ++i, ++lines)
                    next << parent + QLatin1Char('_') + QString::number(i);
            levels << next;
        }
        for (const QStringList &codes : levels)
            for (const QString &c : codes) {
                item.setParam(QStringLiteral("C"), c);
                item.execute();
            }
        for (int level = kLevels - 1; level >= 0; --level)
            for (const QString &parent : levels.value(level)) {
                bill.setParam(QStringLiteral("C"), parent);
                bill.execute();
                int n = 0;
                for (int i = 1; i <= kFanOut; ++i) {
                    const QString child = parent + QLatin1Char('_') + QString::number(i);
                    if (!levels.value(level + 1).contains(child))
                        continue;
                    line.setParam(QStringLiteral("K"), parent);
                    line.setParam(QStringLiteral("L"), n += 10);
                    line.setParam(QStringLiteral("C"), child);
                    line.execute();
                }
            }
    });
}

int directWalk(db::Query &q, const QString &Key)
{
    q.setParam(QStringLiteral("PF"), Key);
    q.execute();
    QStringList children;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.columnCount(); ++i)
            row << q.value(i);
        if (row.value(1).toString() == QLatin1String("Item Code"))
            children << row.value(0).toString();
    }
    q.close();
    int nodes = 0;
    for (const QString &c : children)
        nodes += 1 + directWalk(q, c);
    return nodes;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/production.fdb");
    bench::makeItemsCompany(path, 0);
    bench::fillCompany(path, fill);
    bench::fillCompany(path, fillBigBill);
    core::TdmModule dm;
    bench::attachModule(dm, path);

    QTreeWidget tree;
    std::vector<double> treeTimes, directTimes;
    int nodes = 0, directNodes = 0;
    const common::HierarchyTreeDecl decl = production::BomTreeDecl();
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        nodes = common::FillHierarchyTree(&tree, QStringLiteral("R"), QStringLiteral("R"), decl);
        treeTimes.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        db::Query q(dm.IBDatabase,
                    decl.selectSql + QStringLiteral("\nwhere\nITEMCODE=:PF\nOrder by ") + decl.orderBy,
                    dm.ReadTransaction);
        q.prepare();
        directNodes = directWalk(q, QStringLiteral("R"));
        directTimes.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    bench::note("bom_tree_nodes", nodes, "nodes in the tree");
    bench::note("bom_direct_nodes", directNodes, "nodes of the direct walk");
    const double treeMs = bench::median(treeTimes);
    const double directMs = bench::median(directTimes);
    bench::report("bom_tree_build", treeMs, "ms");
    bench::report("bom_tree_vs_direct", treeMs / directMs, "x");

    // A line on the root naming the first sub-assembly: the guard walks
    // everything below it (a quarter of the tree).
    std::vector<double> addTimes;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &w) {
            db::execSql(*dm.IBDatabase,
                        QStringLiteral("insert into BOMLINES (ITEMCODE, LINENUMBER, CODETYPE, LINECODE, PERBATCHQTY, "
                                       "STEPSEQUENCE) values ('R', :L, 'Item Code', 'R_1', 1, 0)"),
                        {{QStringLiteral("L"), 1000 + i}}, &w);
        });
        addTimes.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    bench::report("bom_add_line_guarded", bench::median(addTimes), "ms");
    const bool refused = production::BomLineMakesCycle(QStringLiteral("R_1_1_1_1_1"), QStringLiteral("R"));
    bench::note("bom_cycle_found", refused ? 1 : 0, "the deepest bill refuses the root");

    // An order made from "BIG" against its header and lines inserted as
    // plain prepared statements in one transaction.
    production::NewAssemblyAnswers answers;
    answers.ItemCode = QStringLiteral("BIG");
    answers.Version = QStringLiteral("STD");
    answers.Qty = 10;
    answers.RequiredDate = QDate::currentDate().addDays(7);
    answers.OrderDate = QDate::currentDate();
    std::vector<double> createTimes, plainTimes;
    qint64 commitsBefore = 0, commitsAfter = 0;
    for (int i = 0; i < kOrderRuns; ++i) {
        QElapsedTimer t;
        commitsBefore = bench::nextTransactionNumber(*dm.IBDatabase);
        t.start();
        production::CreateAssemblyOrder(answers);
        createTimes.push_back(double(t.nsecsElapsed()) / 1e9);
        commitsAfter = bench::nextTransactionNumber(*dm.IBDatabase);
        t.restart();
        db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &w) {
            const QString number = QStringLiteral("PLAIN%1").arg(i);
            db::execSql(*dm.IBDatabase,
                        QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ITEMCODE, ORDERQTY, SYSUNIQUEID) values "
                                       "(:N, 'BIG', 10, gen_id(SYSUNIQUEID, 1))"),
                        {{QStringLiteral("N"), number}}, &w);
            db::Query line(dm.IBDatabase,
                           QStringLiteral("insert into ASSEMBLYLINES (ORDERNUMBER, LINENUMBER, STEPNAME, STEPSEQUENCE, CODETYPE, "
                                          "LINECODE, LINEDESCRIPTION, LINEUNIT, ORDERQTY, LINESTATUS) values (:N, :L, "
                                          "'ASSEMBLE', 10, 'Item Code', 'PART', 'Part', 'EA', 20, 'Open')"),
                           &w);
            for (int l = 1; l <= kOrderLines; ++l) {
                line.setParam(QStringLiteral("N"), number);
                line.setParam(QStringLiteral("L"), l * 10);
                line.execute();
            }
        });
        plainTimes.push_back(double(t.nsecsElapsed()) / 1e9);
    }
    bench::note("assembly_order_transactions", double(commitsAfter - commitsBefore), "transactions around one creation");
    const double createS = bench::median(createTimes);
    bench::report("assembly_order_1000_lines", createS, "s");
    bench::report("assembly_order_vs_plain", createS / bench::median(plainTimes), "x");
    return 0;
}
