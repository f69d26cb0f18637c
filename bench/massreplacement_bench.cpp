// Mass replacement over 100,000 bill-of-material lines and 20,000 kitset
// rows, 5,000 of which use the component being replaced: the search of
// both parent kinds against the same plain selects sent from here, and the
// rewrite of the 5,000 ticked rows in one transaction against the same
// updates sent as bound statements. Each figure is the median of a few
// rounds. In a round the plain updates move the rows found to the other
// code and the routine moves them back, so both change every row's code
// (which the bill lines' loop check follows) and the next round finds them
// again.

#include "benchsupport.h"

#include "core/maindm.h"
#include "items/massreplacement.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>

namespace {

// The share of rows holding the searched code follows from these two: 100,000 / 25 + 20,000 / 20 =
// 5,000. The check in each round expects that number literally, so it changes with them.
constexpr int kBillLines = 100000;
constexpr int kKitsetRows = 20000;
constexpr int kRounds = 3;

// Builds the company the rounds run on: ten items from the shared routine, then the two codes that
// are swapped, then the bills and kitsets that use one of them.
void fill(const QString &Path)
{
    bench::makeItemsCompany(Path, 10);
    bench::fillCompany(Path, [](db::Database &database) {
      // The line rule's loop check reads the bills for every line added; the
      // filling's bills hold no loop, so it is off while they are written.
      const auto lineRule = [&database](bool Active) {
          // The trigger is switched in a transaction of its own because Firebird puts a change of
          // definition into effect at commit; the filling must start after that.
          db::runInOwnTransaction(database, [&](db::Transaction &t) {
              db::execSql(database,
                          Active ? QStringLiteral("alter trigger BOMLINES_RULES active")
                                 : QStringLiteral("alter trigger BOMLINES_RULES inactive"),
                          {}, &t);
          });
      };
      lineRule(false);
      db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database,
                    QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) "
                                   "values ('BOLT-M8', 'Bolt', 'EA')"),
                    {}, &t);
        db::execSql(database,
                    QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) "
                                   "values ('NUT-M8', 'Nut', 'EA')"),
                    {}, &t);
        // 1,000 bills of 100 lines and 1,000 kitsets of 20 rows; every 25th
        // bill line and every 20th kitset row (4,000 and 1,000) hold BOLT-M8.
        db::execSql(database,
                    QStringLiteral("execute block as declare i integer = 0; declare b integer; begin "
                                   "while (i < 1000) do begin "
                                   "insert into BOMMASTER (SYSUNIQUEID, ASSEMBLYCODE, ASSEMBLYVERSION, ITEMCODE, "
                                   "BATCHQTY) values (:i + 1, 'ASM' || :i, '1', 'ASM' || :i, 1); i = i + 1; end "
                                   "i = 0; while (i < %1) do begin b = i / 100; "
                                   "insert into BOMLINES (ITEMCODE, HEADERSYSUNIQUEID, LINENUMBER, CODETYPE, LINECODE, "
                                   "LINEUNIT, PERBATCHQTY, PERQTY) values ('ASM' || :b, :b + 1, mod(:i, 100), 'Item Code', "
                                   "iif(mod(:i, 25) = 0, 'BOLT-M8', 'PART' || mod(:i, 500)), 'EA', 2, 2); i = i + 1; end "
                                   "i = 0; while (i < %2) do begin "
                                   "insert into KITSETCONTENTS (KITSETCODE, COMPONENTTYPE, COMPONENTCODE, "
                                   "COMPONENTQUANTITY, COMPONENTUNIT) values ('KIT' || (:i / 20), 'Item Code', "
                                   "iif(mod(:i, 20) = 0, 'BOLT-M8', 'PART' || mod(:i, 500)), 1, 'EA'); i = i + 1; "
                                   "end end")
                        .arg(kBillLines)
                        .arg(kKitsetRows),
                    {}, &t);
      });
      // Active again before anything is timed, so the bill line updates of both ways run with the
      // rule on.
      lineRule(true);
    });
}

// The order matters: the plain updates compare a row's parent type with the first entry to choose
// BOMLINES, and take every other row as a kitset row.
const QStringList kParents = {QStringLiteral("Bills of Material"), QStringLiteral("Kitsets")};

} // namespace

int benchMain(int argc, char **argv)
{
    return bench::runInTemporaryFolder(argc, argv, [](const QString &Folder) {
        const QString path = Folder + QStringLiteral("/massreplacement.fdb");
        bench::cachedCompany(path, QStringLiteral("massreplacement-100k-20k"), fill);
        core::TdmModule dm;
        bench::attachModule(dm, path);
        db::Database &database = *dm.IBDatabase;

        // One entry per round in each, in seconds.
        std::vector<double> retrieve, plainSelect, update, plainUpdate;
        const QString from = QStringLiteral("BOLT-M8"), to = QStringLiteral("NUT-M8");
        // The steps of a round depend on each other: both searches need the rows on BOLT-M8, the
        // plain updates take them to NUT-M8, and the routine has to bring them back before the
        // next round searches.
        for (int round = 0; round < kRounds; ++round) {
            QElapsedTimer t;
            t.start();
            // Counts the rows of both selects together, 4,000 bill lines and 1,000 kitset rows,
            // for the comparison with the routine's result.
            int plainRows = 0;
            {
                // The transaction is opened and committed inside the timed part.
                db::Transaction read(&database, db::TransactionParams::read());
                for (const char *sql :
                     {"select L.SYSUNIQUEID, L.ITEMCODE, (select first 1 M.ITEMDESCRIPTION from BOMMASTER M where "
                      "M.ITEMCODE = L.ITEMCODE), L.PERQTY, L.LINEUNIT from BOMLINES L where L.LINECODE = :CODE and "
                      "L.CODETYPE = :CODETYPE",
                      "select C.SYSUNIQUEID, C.KITSETCODE, K.KITSETDESCRIPTION, C.COMPONENTQUANTITY, C.COMPONENTUNIT "
                      "from KITSETCONTENTS C left join KITSETMASTER K on K.KITSETCODE = C.KITSETCODE where "
                      "C.COMPONENTCODE = :CODE and C.COMPONENTTYPE = :CODETYPE"}) {
                    // Both statements use the same two parameter names, so one binding serves
                    // either. Each is prepared anew in every round, and that is part of its time.
                    db::Query q(&database, QLatin1String(sql), &read);
                    q.setParam(QStringLiteral("CODE"), from);
                    q.setParam(QStringLiteral("CODETYPE"), QStringLiteral("Item Code"));
                    q.execute();
                    // Every row is fetched, because executing a select alone does not bring its
                    // rows to the client.
                    while (q.next())
                        ++plainRows;
                }
                read.commit();
            }
            plainSelect.push_back(double(t.nsecsElapsed()) / 1e9);

            t.restart();
            QList<items::MassReplacementRow> rows =
                items::RetrieveMassReplacementRows(kParents, QStringLiteral("Item Code"), from, QStringLiteral("EA"));
            retrieve.push_back(double(t.nsecsElapsed()) / 1e9);
            // A figure over another number of rows would compare unlike work, so the run stops
            // here. From the second round on this also proves that the update before it put all
            // the rows back.
            if (rows.size() != plainRows || rows.size() != 5000)
                throw std::runtime_error("the search found another number of rows");
            // Every row is ticked, so that the routine rewrites the same 5,000 the plain updates
            // do. Done between the timings.
            for (items::MassReplacementRow &r : rows)
                r.SelectLine = true;

            // The time includes the commit, as runInOwnTransaction ends its transaction before it
            // returns.
            t.restart();
            db::runInOwnTransaction(database, [&](db::Transaction &tr) {
                // Each row goes out as a call of its own, with the three values bound by name. For
                // a bill line the one quantity fills both PERQTY and PERBATCHQTY; that fits here
                // because every bill is filled with a BATCHQTY of 1, which makes the two the same
                // number.
                for (const items::MassReplacementRow &r : rows)
                    db::execSql(database,
                                r.ParentType == kParents[0]
                                    ? QStringLiteral("update BOMLINES set LINECODE = :CODE, CODETYPE = 'Item Code', "
                                                     "LINEDESCRIPTION = 'Nut', LINEUNIT = 'EA', PERQTY = :QTY, "
                                                     "PERBATCHQTY = :QTY where SYSUNIQUEID = :ID")
                                    : QStringLiteral("update KITSETCONTENTS set COMPONENTCODE = :CODE, COMPONENTTYPE = "
                                                     "'Item Code', COMPONENTDESCRIPTION = 'Nut', COMPONENTQUANTITY = "
                                                     ":QTY, COMPONENTUNIT = 'EA' where SYSUNIQUEID = :ID"),
                                {{QStringLiteral("CODE"), to}, {QStringLiteral("QTY"), r.NewQty},
                                 {QStringLiteral("ID"), r.SYSUNIQUEID}},
                                &tr);
            });
            plainUpdate.push_back(double(t.nsecsElapsed()) / 1e9);

            t.restart();
            // Takes the list read before the plain updates: its row ids still hold, though the
            // rows now carry NUT-M8. The code passed is BOLT-M8, the one they go back to. Run
            // without the plain updates first, it would write the code the rows already have.
            items::UpdateMassReplacementRows(rows, QStringLiteral("Item Code"), from);
            update.push_back(double(t.nsecsElapsed()) / 1e9);
        }
        // With three rounds the median is the middle value, so one slow round, such as a first one
        // on a cold cache, does not move the figure.
        const double r = bench::median(retrieve), ps = bench::median(plainSelect);
        const double u = bench::median(update), pu = bench::median(plainUpdate);
        bench::report("massreplacement_retrieve", r, "s");
        bench::report("massreplacement_plain_selects", ps, "s");
        // The routine's time over the plain one: 0.3 s against 0.2 s gives 1.5, and 1 means the
        // routine costs nothing extra.
        bench::report("massreplacement_retrieve_ratio", r / ps, "x");
        bench::report("massreplacement_update_5000", u, "s");
        bench::report("massreplacement_plain_updates", pu, "s");
        bench::report("massreplacement_update_ratio", u / pu, "x");
    });
}
