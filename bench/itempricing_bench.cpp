// Saving an item's sell prices through the item pricing screen, embedded:
// twenty price-level rows added to an item one after the other as a user
// adds them (Add, the level, the method and the value, Save), each save
// checked for a duplicate level, written, committed at once and read back.
// The figures are the time for all twenty rows of one item and for one
// row, medians over several items: through the screen's datasets with the
// screen not drawn, and with the screen on the (offscreen) desktop drawing
// its grid with every row's unit prices after each save.

#include "benchsupport.h"

#include "core/maindm.h"
#include "items/master/frmitempricing.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

constexpr int kItems = 20000;
constexpr int kRuns = 9;
constexpr int kLevels = 20;

items::TfrmItemPricing *pricingScreen()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<items::TfrmItemPricing *>(w))
            return f;
    return nullptr;
}

} // namespace

int benchMain(int argc, char **argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);
    bench::prepareRun(true);

    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/itempricing.fdb");
    bench::makeItemsCompany(path, kItems);
    core::TdmModule dm;
    bench::attachModule(dm, path);
    db::runInOwnTransaction(*dm.IBDatabase, [&](db::Transaction &t) {
        db::execSql(*dm.IBDatabase,
                    QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                                   "INSERT INTO PRICELEVELS (PRICELEVEL) VALUES ('LEVEL' || LPAD(:I, 2, '0')); "
                                   "I = I + 1; END END")
                        .arg(kLevels),
                    {}, &t);
        db::execSql(*dm.IBDatabase, QStringLiteral("UPDATE ITEMMASTER SET STDSELLPRICE = 20, NEARESTAMOUNT = 0.01"), {}, &t);
    });

    // Twenty rows added to the item and saved one after the other; false
    // when a row stayed unsaved.
    auto saveTwentyRows = [](items::TfrmItemPricing *f, std::vector<double> &rowTimes) {
        for (int level = 1; level <= kLevels; ++level) {
            QElapsedTimer one;
            one.start();
            f->acAdd->execute();
            db::SqlDataSet *sell = f->qrySell_;
            sell->fieldByName(QStringLiteral("PRICELEVEL"))
                .setValue(QStringLiteral("LEVEL%1").arg(level, 2, 10, QLatin1Char('0')));
            sell->fieldByName(QStringLiteral("CALCULATIONMETHOD")).setValue(QStringLiteral("Std Sell Price - (%Value)"));
            sell->fieldByName(QStringLiteral("PRICEFACTOR")).setValue(level);
            f->acSave->execute();
            // What the save changed on the screen is drawn before the next row.
            QCoreApplication::processEvents();
            rowTimes.push_back(double(one.nsecsElapsed()) / 1e6);
            if (sell->isEditing())
                return false;
        }
        return true;
    };

    // The screen on the desktop: each save is drawn, as a user sees it;
    // then the datasets alone, the screen not drawn.
    std::vector<double> drawn, plain, drawnRows, plainRows;
    for (int run = 0; run < 2 * kRuns; ++run) {
        const bool shown = run < kRuns;
        const QString code = QStringLiteral("ITM%1").arg(1000 + run * 37, 7, 10, QLatin1Char('0'));
        items::TfrmItemPricing *f = pricingScreen();
        if (shown || !f)
            items::ShowItemPricing(code);
        f = pricingScreen();
        if (!shown) {
            f->hide();
            f->locateItem(code);
        }
        if (!f || f->qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).asString() != code) {
            std::printf("# the pricing screen did not open on %s\n", qPrintable(code));
            return 1;
        }
        QElapsedTimer all;
        all.start();
        if (!saveTwentyRows(f, shown ? drawnRows : plainRows)) {
            std::printf("# a row of %s was not saved\n", qPrintable(code));
            return 1;
        }
        (shown ? drawn : plain).push_back(double(all.nsecsElapsed()) / 1e6);
    }
    const QVariant saved = db::selectValue(*dm.IBDatabase, QStringLiteral("select count(*) from ITEMSELLPRICES"), {},
                                           dm.ReadTransaction);
    std::printf("# %d price rows saved\n", saved.toInt());
    bench::report("itempricing_save_item_20_rows", bench::median(plain), "ms");
    bench::report("itempricing_save_one_row", bench::median(plainRows), "ms");
    bench::report("itempricing_save_item_20_rows_drawn", bench::median(drawn), "ms");
    bench::report("itempricing_save_one_row_drawn", bench::median(drawnRows), "ms");
    if (items::TfrmItemPricing *f = pricingScreen())
        f->close();
    QCoreApplication::processEvents();
    return 0;
}
