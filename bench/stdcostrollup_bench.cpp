// The standard cost roll-up, embedded: 5,000 bills four levels deep with
// 50,000 lines (each bill ten lines: sub-assemblies of the level below,
// bought items and a labour code) rolled up by the database as the
// dialog's OK does it, against plain statements that read the same lines
// in one select, cost them in C++ lowest level first and write the same
// item and component rows in one transaction.
//
// Each figure is the median of several runs; the first run of each warms
// the caches and is not counted. Both write the same rows; their totals
// may part in the last decimal where a line's amount lies on a half, as
// the engine and C++ round such doubles each their own way.

#include "benchsupport.h"

#include "core/maindm.h"
#include "items/costing/stdcostrollup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Bills per level, lowest first: 2,500 + 1,250 + 750 + 500 = 5,000.
constexpr int kLevelBills[] = {2500, 1250, 750, 500};
constexpr int kLinesPerBill = 10;
constexpr int kSubAssembliesPerBill = 4; // above the lowest level
constexpr int kBoughtItems = 2000;
// benchOn loops once more than this and drops run 0, so each median is taken over three times.
constexpr int kRuns = 3;

// Level counts from 1 here, while fill's loop counts from 0. billCode(4, 7) gives ASM4-00007, and
// rollupFigures finds the top bills by that ASM4- prefix, so the two must change together.
QString billCode(int Level, int N)
{
    return QStringLiteral("ASM%1-%2").arg(Level).arg(N, 5, 10, QLatin1Char('0'));
}

// N wraps round the bought items, so callers may pass any running number that is not negative:
// boughtCode(2003) gives BUY00003.
QString boughtCode(int N)
{
    return QStringLiteral("BUY%1").arg(N % kBoughtItems, 5, 10, QLatin1Char('0'));
}

void fill(db::Database &d)
{
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("update ASSEMBLYRULES set ROLLUPCOMPONENTCOSTTYPE = 'Average'"), {}, &t);
        // By plainRun's formula one unit of this labour costs 30 + 5 + 30 * 12.5 / 100 = 38.75.
        db::execSql(d, QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDIRECTCOST, LABOURFIXEDOHCOST, "
                                      "LABOURVAROHPERCENT) values ('ASSEMBLY', 30, 5, 12.5)"),
                    {}, &t);
        db::Query bought(&d, QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, SOURCEDBY, AVERAGECOST) "
                                            "values (:C, 'EA', 'Purchasing', :A)"), &t);
        for (int i = 0; i < kBoughtItems; ++i) {
            bought.setParam(QStringLiteral("C"), boughtCode(i));
            bought.setParam(QStringLiteral("A"), 0.05 + (i % 97) * 0.13);
            bought.execute();
        }
    });
    // The bills are written as a whole, known to be free of cycles: the
    // guard that walks the bills below each new line is off meanwhile.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        // Firebird applies a metadata change when its transaction commits, so the trigger is
        // switched off in a transaction of its own before the lines are written.
        db::execSql(d, QStringLiteral("alter trigger BOMLINES_RULES inactive"), {}, &t);
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::Query item(&d, QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMUNIT, SOURCEDBY) values (:C, 'EA', 'Assembly')"), &t);
        db::Query bill(&d, QStringLiteral("insert into BOMMASTER (SYSUNIQUEID, ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, "
                                          "VERSIONSTATUS, BATCHQTY) values (:ID, :C, 'STD', :C, 'Current', :B)"), &t);
        db::Query line(&d, QStringLiteral("insert into BOMLINES (HEADERSYSUNIQUEID, ITEMCODE, LINENUMBER, CODETYPE, LINECODE, "
                                          "LINEUNIT, PERBATCHQTY, PERQTY, LINESCRAPPERCENT, RUNORSETUP) values (:H, :K, :L, :T, "
                                          ":C, 'EA', :Q, :P, :S, 'Run')"), &t);
        // Reserves a block of numbers in one call. gen_id returns the generator after the step, so
        // the step is taken off again: from 700 it returns 100700, id starts at 700 and the first
        // bill gets 701.
        qint64 id = db::selectValue(d, QStringLiteral("select gen_id(SYSUNIQUEID, 100000) from RDB$DATABASE"), {}, &t)
                        .toLongLong() - 100000;
        // The lowest level goes first, so the sub-assemblies a line names are already written.
        for (int level = 0; level < 4; ++level)
            for (int n = 0; n < kLevelBills[level]; ++n) {
                const QString code = billCode(level + 1, n);
                const double batch = 1 + n % 4;
                item.setParam(QStringLiteral("C"), code);
                item.execute();
                bill.setParam(QStringLiteral("ID"), ++id);
                bill.setParam(QStringLiteral("C"), code);
                bill.setParam(QStringLiteral("B"), batch);
                bill.execute();
                for (int l = 0; l < kLinesPerBill; ++l) {
                    QString type = QStringLiteral("Item Code"), component;
                    if (l == kLinesPerBill - 1) {
                        type = QStringLiteral("Labour Code");
                        component = QStringLiteral("ASSEMBLY");
                    } else if (level > 0 && l < kSubAssembliesPerBill) {
                        // Four neighbouring bills of the level below, wrapping at its end: level
                        // 1, n 3 and l 2 give 14, or ASM1-00014. Each lower bill is used at least
                        // twice (1,250 * 4 lines over 2,500 bills), which is what makes keeping
                        // finished totals in plainRun pay.
                        component = billCode(level, (n * kSubAssembliesPerBill + l) % kLevelBills[level - 1]);
                    } else {
                        component = boughtCode(n * kLinesPerBill + l + level * 7);
                    }
                    const double perBatch = 1 + (n + l) % 5;
                    line.setParam(QStringLiteral("H"), id);
                    line.setParam(QStringLiteral("K"), code);
                    line.setParam(QStringLiteral("L"), (l + 1) * 10);
                    line.setParam(QStringLiteral("T"), type);
                    line.setParam(QStringLiteral("C"), component);
                    line.setParam(QStringLiteral("Q"), perBatch);
                    line.setParam(QStringLiteral("P"), perBatch / batch);
                    line.setParam(QStringLiteral("S"), l == 0 ? 5 : 0);
                    line.execute();
                }
            }
    });
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("alter trigger BOMLINES_RULES active"), {}, &t);
    });
}

// Amounts in ten-thousandths: exact, as the database keeps them.
using Amount = qint64;

// Takes the nearest ten-thousandth, halves away from zero: 12.53 becomes 125300. Plain truncation
// would lose one wherever the double lies just below its decimal value.
Amount toAmount(double Value)
{
    return Amount(std::llround(Value * 10000.0));
}

// Hands the amount over as text with exactly four decimals instead of as a double: 387500 becomes
// 38.7500.
QVariant amountValue(Amount A)
{
    return QString::number(double(A) / 10000.0, 'f', 4);
}

struct PlainLine {
    QString type, code, unit;
    // The quantity for one unit of the assembly, scrap included, not the quantity per batch.
    double qty = 0;
    Amount cost = 0; // a bought item's or the labour code's unit cost
};

// The same roll-up as plain statements: the lines of every current bill in
// one select (with their bought item's and labour code's costs), costed in
// C++ with every bill after the bills below it, and the same rows written
// with two prepared inserts, all in one transaction.
double plainRun(core::TdmModule &dm)
{
    db::Database &d = *dm.IBDatabase;
    QElapsedTimer timer;
    timer.start();
    db::Transaction t(&d, db::TransactionParams::write());
    t.start();
    // Clears what the run before left, so the counts in rollupFigures cover one run. The header
    // table goes last, after the item rows that carry its id.
    for (const char *table : {"BOMCOSTROLLUPITEMS", "BOMCOSTROLLUPDETAIL", "BOMCOSTROLLUP"})
        db::execSql(d, QStringLiteral("delete from ") + QLatin1String(table), {}, &t);
    const qint64 rollup = db::selectValue(d, QStringLiteral("select gen_id(SYSUNIQUEID, 1) from RDB$DATABASE"), {}, &t)
                              .toLongLong();
    db::execSql(d, QStringLiteral("insert into BOMCOSTROLLUP (SYSUNIQUEID, ROLLUPSTATUS, ROLLUPDATE, SPECIFICSITE) "
                                  "values (:I, 'In Progress', current_date, 0)"),
                {{QStringLiteral("I"), rollup}}, &t);

    QHash<QString, QList<PlainLine>> bills;
    // Bills in the order the select first meets them, since a QHash has no order of its own.
    QStringList order;
    // Each left join also tests CODETYPE, so a line takes its cost from one master table at most
    // and gets 0 from the other. Lines are joined by the assembly's item code, not by the header
    // id, which fits fill's single version per assembly.
    db::Query lines(&d, QStringLiteral(
        "select M.ASSEMBLYCODE, coalesce(M.BATCHQTY, 1), L.CODETYPE, L.LINECODE, L.LINEUNIT, coalesce(L.PERBATCHQTY, 0), "
        "coalesce(L.LINESCRAPPERCENT, 0), coalesce(I.AVERAGECOST, 0), coalesce(B.LABOURDIRECTCOST, 0) + "
        "coalesce(B.LABOURFIXEDOHCOST, 0) + round(coalesce(B.LABOURDIRECTCOST, 0) * coalesce(B.LABOURVAROHPERCENT, 0) "
        "/ 100.0, 4) from BOMMASTER M join BOMLINES L on L.ITEMCODE = M.ITEMCODE "
        "left join ITEMMASTER I on L.CODETYPE = 'Item Code' and I.ITEMCODE = L.LINECODE "
        "left join LABOURMASTER B on L.CODETYPE = 'Labour Code' and B.LABOURCODE = L.LINECODE "
        "where M.VERSIONSTATUS = 'Current' order by M.ASSEMBLYCODE, L.STEPSEQUENCE, L.LINENUMBER"), &t);
    lines.execute();
    while (lines.next()) {
        const QString bill = lines.value(0).toString();
        if (!bills.contains(bill))
            order << bill;
        const double batch = lines.value(1).toDouble() > 0 ? lines.value(1).toDouble() : 1;
        PlainLine l{.type = lines.value(2).toString(), .code = lines.value(3).toString(), .unit = lines.value(4).toString()};
        // Bill 1 has a batch of 2, and its first line has 2 per batch and 5 percent scrap: 2 / 2 *
        // 1.05 = 1.05. The batch was set to 1 above where it is not positive, so the division is
        // defined.
        l.qty = lines.value(5).toDouble() / batch * (1 + lines.value(6).toDouble() / 100.0);
        l.cost = toAmount((l.type == QLatin1String("Labour Code") ? lines.value(8) : lines.value(7)).toDouble());
        bills[bill] << l;
    }
    lines.close();

    db::Query itemRow(&d, QStringLiteral("insert into BOMCOSTROLLUPITEMS (ROLLUPSYSUNIQUEID, ITEMSELECTED, ITEMCODE, "
                                         "ROLLEDUPCOST, NEWCOST, ITEMROLLEDUPCOST, ROLLUPFROM) values (:R, 0, :C, :T, :T, :T, 'STD')"),
                      &t);
    db::Query detailRow(&d, QStringLiteral("insert into BOMCOSTROLLUPDETAIL (ITEMCODE, CODETYPE, LINECODE, LINEUNIT, LINEQTY, "
                                           "STANDARDCOST, TOTALCOST) values (:I, :T, :C, :U, :Q, :S, :X)"), &t);
    QHash<QString, Amount> rolled;
    // Works depth first and keeps each finished total in rolled, so a shared sub-assembly is
    // costed and written once. The bills must be free of cycles: a total is stored only at the
    // end, so a bill that contained itself would recurse without end.
    std::function<Amount(const QString &)> rollUp = [&](const QString &bill) -> Amount {
        if (auto done = rolled.constFind(bill); done != rolled.cend())
            return *done;
        Amount total = 0;
        for (const PlainLine &l : bills.value(bill)) {
            // A rolled-up total takes precedence over the line's own cost. The recursion must
            // finish before the parameters below are set, because all levels share the one
            // detailRow query.
            const Amount unit = bills.contains(l.code) ? rollUp(l.code) : l.cost;
            // Each line is rounded before it is added, so a bill's total equals the sum of its
            // stored TOTALCOST values. Half a unit of labour at 38.75 gives 19.375, held as
            // 193750.
            const Amount line = toAmount(l.qty * double(unit) / 10000.0);
            detailRow.setParam(QStringLiteral("I"), bill);
            detailRow.setParam(QStringLiteral("T"), l.type);
            detailRow.setParam(QStringLiteral("C"), l.code);
            detailRow.setParam(QStringLiteral("U"), l.unit);
            detailRow.setParam(QStringLiteral("Q"), l.qty);
            detailRow.setParam(QStringLiteral("S"), amountValue(unit));
            detailRow.setParam(QStringLiteral("X"), amountValue(line));
            detailRow.execute();
            total += line;
        }
        itemRow.setParam(QStringLiteral("R"), rollup);
        itemRow.setParam(QStringLiteral("C"), bill);
        itemRow.setParam(QStringLiteral("T"), amountValue(total));
        itemRow.execute();
        rolled.insert(bill, total);
        return total;
    };
    for (const QString &bill : std::as_const(order))
        rollUp(bill);
    t.commit();
    return double(timer.nsecsElapsed()) / 1e9;
}

QString rollupFigures(core::TdmModule &dm)
{
    dm.ReadTransaction->commitRetaining();
    // benchOn cuts this text at ", top" to compare the counts, so that wording matters. Without
    // any ASM4 row the sum would be null, and the whole text with it.
    return db::variantText(db::selectValue(
        *dm.IBDatabase,
        QStringLiteral("select (select count(*) from BOMCOSTROLLUPITEMS) || ' items, ' || "
                       "(select count(*) from BOMCOSTROLLUPDETAIL) || ' lines, top bills ' || "
                       "(select sum(ROLLEDUPCOST) from BOMCOSTROLLUPITEMS where ITEMCODE starting with 'ASM4-') "
                       "from RDB$DATABASE"),
        {}, dm.ReadTransaction));
}

void benchOn(const QString &path)
{
    bench::makeItemsCompany(path, 10, false);
    bench::fillCompany(path, fill);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    std::vector<double> made, plain;
    QString madeFigures, plainFigures;
    for (int run = 0; run <= kRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        items::CreateNewCostRollup(false, QString());
        const double madeS = double(timer.nsecsElapsed()) / 1e9;
        // Read outside the timed part, and before plainRun deletes the rows the roll-up has just
        // written.
        madeFigures = rollupFigures(dm);
        const double plainS = plainRun(dm);
        plainFigures = rollupFigures(dm);
        if (run == 0)
            continue;
        made.push_back(madeS);
        plain.push_back(plainS);
    }
    std::printf("# roll-up: %s\n", qPrintable(madeFigures));
    std::printf("# plain:   %s\n", qPrintable(plainFigures));
    const double madeS = bench::median(made);
    const double plainS = bench::median(plain);
    bench::report("stdcostrollup_5000_bills_50000_lines", madeS, "s");
    bench::report("stdcostrollup_plain", plainS, "s");
    bench::report("stdcostrollup_ratio", madeS / plainS, "x");
    // Compares the item and line counts of the last run and leaves the cost sums out, as those may
    // differ by rounding. The figures are already reported when this throws.
    if (madeFigures.section(QStringLiteral(", top"), 0, 0) != plainFigures.section(QStringLiteral(", top"), 0, 0))
        throw std::runtime_error("the plain run wrote other rows than the roll-up");
}

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv,
                                       [](const QString &Folder) { benchOn(Folder + QStringLiteral("/stdcostrollup.fdb")); });
}
