// Rental availability on a hire company: 500 rental items of one category,
// each named by a rental descriptor, with 20,000 rental rows (40 an item)
// out and back over four months around today; 90 days shown.
//   rental_category_screen   the category screen filled from its one call
//                            (the procedure's rows grouped into the grid)
//   rental_category_plain    the same select of the same rows, grouped by
//                            item in plain code, without a grid
//   rental_category_ratio    the first over the second
//   rental_item_screen       one item's 90 days on the single-item screen
// and, as a note, one of the per-item calls a fill item by item would make.
#include "benchsupport.h"

#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "sales/frmmassrentalavailability.h"
#include "sales/frmrentalavailability.h"

#include <QApplication>
#include <QDateTime>
#include <QHash>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>

namespace {

using bench::msSince;

constexpr int kItems = 500;
constexpr int kRowsPerItem = 40;
constexpr int kDays = 90;
constexpr int kRuns = 7;

void fill(db::Database &Database, const QString &Sql)
{
    db::runInOwnTransaction(Database, [&](db::Transaction &t) { db::execSql(Database, Sql, {}, &t); });
}

// Every item is a rental item of HIRE with 50 on hand; each has 40 hires of
// 1 to 3 going out between 30 days ago and 90 days on, back 1 to 7 days
// later.
void makeRentals(db::Database &database)
{
    fill(database, QStringLiteral("UPDATE ITEMMASTER SET ITEMCATEGORY = 'HIRE', ITEMSUBCATEGORY = 'TOOLS', "
                                  "ONHANDQTY = 50"));
    fill(database, QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE R INTEGER; DECLARE C VARCHAR(50); DECLARE D DATE; BEGIN "
        "WHILE (I <= %1) DO BEGIN C = 'ITM' || LPAD(CAST(:I AS VARCHAR(10)), 7, '0'); "
        "INSERT INTO DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, RENTALFLAG, RENTALITEMCODE) "
        "VALUES ('HIRE-' || :C, 'Hire', 1, :C); "
        "R = 1; WHILE (R <= %2) DO BEGIN D = CURRENT_DATE - 30 + MOD(R * 7 + I * 3, 120); "
        "INSERT INTO RENTALAVAILABILITY (ITEMCODE, ORDERNUMBER, RENTALQTY, RENTALDATEOUT, RENTALDATEIN) "
        "VALUES (:C, 'H' || :I || '-' || :R, 1 + MOD(:R, 3), :D, :D + 1 + MOD(:R + :I, 7)); R = R + 1; END "
        "I = I + 1; END END")
                       .arg(kItems)
                       .arg(kRowsPerItem));
    for (const char *index : {"RENTALAVAILABILITY_ITEMCODE", "DESCRIPTORMASTER_RENTALITEM", "ITEMMASTER_CATEGORY"})
        fill(database, QStringLiteral("SET STATISTICS INDEX %1").arg(QLatin1String(index)));
}

const QString kCategorySelect = QStringLiteral(
    "select * from RETURN_MASSRENTALAVAILABILITY (:PASSEDCATEGORY,:PASSEDSTARTDATE,:PASSEDENDDATE) "
    "order by ITEMCODE, RENTALDATE");

// The rows of the category, grouped by item as the screen groups them:
// each item's fixed values and its closing balances in date order.
int plainGrouped(const QDate &Start, const QDate &End, int *Cells)
{
    struct ItemRow {
        QStringList fixed;
        QStringList closing;
    };
    QHash<QString, ItemRow> items;
    QStringList order;
    db::Query q(&core::companyDatabase(), kCategorySelect, core::companyReadTransaction());
    q.setParam(QStringLiteral("PASSEDCATEGORY"), QStringLiteral("HIRE"));
    q.setParam(QStringLiteral("PASSEDSTARTDATE"), QDateTime(Start, QTime(0, 0)));
    q.setParam(QStringLiteral("PASSEDENDDATE"), QDateTime(End, QTime(0, 0)));
    q.execute();
    int cells = 0;
    while (q.next()) {
        const QString code = db::variantText(q.value(0));
        auto it = items.find(code);
        if (it == items.end()) {
            order << code;
            it = items.insert(code, {{db::variantText(q.value(1)), db::variantText(q.value(2)), code,
                                      db::variantText(q.value(3)), db::variantText(q.value(4))},
                                     {}});
        }
        it->closing << db::variantText(q.value(6));
        ++cells;
    }
    *Cells = cells;
    return int(order.size());
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/rental.fdb");
    bench::cachedCompany(path, QStringLiteral("rental-%1x%2").arg(kItems).arg(kRowsPerItem), [](const QString &File) {
        bench::makeItemsCompany(File, kItems);
        bench::fillCompany(File, makeRentals);
    });
    core::TdmModule dm;
    bench::attachModule(dm, path);

    const QDate start = QDate::currentDate();
    const QDate end = start.addDays(kDays - 1);

    sales::ShowMassRentalAvailability(QStringLiteral("HIRE"), start, end);
    QCoreApplication::processEvents();
    sales::TfrmMassRentalAvailability *mass = nullptr;
    sales::TfrmRentalAvailability *single = nullptr;
    sales::ShowRentalAvailability(QStringLiteral("ITM0000250"), start, end);
    QCoreApplication::processEvents();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *m = qobject_cast<sales::TfrmMassRentalAvailability *>(w))
            mass = m;
        if (auto *s = qobject_cast<sales::TfrmRentalAvailability *>(w))
            single = s;
    }
    if (!mass || !single) {
        std::printf("# the screens did not open\n");
        return 1;
    }

    std::vector<double> screen, plain, item;
    int items = 0, cells = 0;
    for (int run = 0; run < kRuns; ++run) {
        QElapsedTimer t;
        t.start();
        mass->LoadAvailability();
        QCoreApplication::processEvents();
        screen.push_back(msSince(t));

        t.restart();
        items = plainGrouped(start, end, &cells);
        plain.push_back(msSince(t));

        t.restart();
        single->LoadAvailability();
        QCoreApplication::processEvents();
        item.push_back(msSince(t));
    }
    std::printf("# %d items x %d days shown (%d rows grouped; grid %d x %d); one item %d day columns\n", items, kDays,
                cells, mass->grdMassRentalAvailability->rowCount(), mass->grdMassRentalAvailability->columnCount(),
                single->grdRentalAvailability->columnCount() - 1);
    // What the second call per item would cost: the whole category worked
    // out again for each item, only its rows kept.
    QElapsedTimer once;
    once.start();
    {
        db::Query q(&core::companyDatabase(),
                    QStringLiteral("select * from RETURN_MASSRENTALAVAILABILITY (:PASSEDCATEGORY,:PASSEDSTARTDATE,"
                                   ":PASSEDENDDATE) where ITEMCODE=:ITEMCODE order by RENTALDATE"),
                    core::companyReadTransaction());
        q.setParam(QStringLiteral("PASSEDCATEGORY"), QStringLiteral("HIRE"));
        q.setParam(QStringLiteral("PASSEDSTARTDATE"), QDateTime(start, QTime(0, 0)));
        q.setParam(QStringLiteral("PASSEDENDDATE"), QDateTime(end, QTime(0, 0)));
        q.setParam(QStringLiteral("ITEMCODE"), QStringLiteral("ITM0000250"));
        q.execute();
        while (q.next()) {
        }
    }
    bench::note("rental_category_per_item_call", msSince(once), "ms (one of the 500 calls a per-item fill makes)");
    const double screenMs = bench::median(screen);
    const double plainMs = bench::median(plain);
    bench::report("rental_category_screen", screenMs, "ms");
    bench::report("rental_category_plain", plainMs, "ms");
    bench::report("rental_category_ratio", plainMs > 0 ? screenMs / plainMs : 0, "x");
    bench::report("rental_item_screen", bench::median(item), "ms");
    mass->close();
    single->close();
    return 0;
}
