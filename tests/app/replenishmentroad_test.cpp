// The replenishment road through the real windows at 1366x768, each screen
// opened from its menu entry: a new weekly run of eight weeks over the demo
// company's stock, orders and daily forecast, made through the planning
// runner; NUT-M8's third week's suggestion typed 0 and the later weeks
// worked out again; every item with a suggestion selected and accepted;
// "Create Required Orders" listing the "Replenish" rows made of them; and a
// day added to the nut's daily forecast after its latest one.
#include "roadtest.h"

#include "common/dbradiogroup.h"
#include "core/frmmain.h"
#include "inventory/frminventoryreplenishment.h"
#include "inventory/frmitemdailyforecast.h"
#include "inventory/frmreplenishmentresults.h"
#include "inventory/frmrequiredorders.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using inventory::TfrmInventoryReplenishment;
using inventory::TfrmReplenishmentResults;

class ReplenishmentRoadTest : public demotest::ScreenRoadTest {
protected:
    // NUT-M8's buckets as stored, a week a row: opening, purchase and
    // assembly supply, demand, projected, suggested, closing.
    QString nutBuckets() const
    {
        return rows(QStringLiteral(
            "select cast(SUPPLYOPENINGQTY as integer), cast(SUPPLYPURCHASEQTY as integer), "
            "cast(SUPPLYASSEMBLYQTY as integer), cast(CALCDEMANDQTY as integer), cast(CALCPROJECTEDQTY as integer), "
            "cast(CALCSUGGESTEDQTY as integer), cast(CALCCLOSINGQTY as integer) from INVREPLENISHMENTDETAIL "
            "where ITEMCODE = 'NUT-M8' order by REQUIREMENTDATE"));
    }

    // "Inventory Replenishment" from its menu entry: "Create New Inventory
    // Replenishment" (the demo's run regenerated), Weekly, Fixed 8, OK.
    void runANewWeeklyRun()
    {
        bool ran = false;
        onDialog(QStringLiteral("Inventory Replenishment"), [&](QWidget *w) {
            auto *d = qobject_cast<TfrmInventoryReplenishment *>(w);
            ASSERT_TRUE(d);
            fitsTheScreen(d);
            picture(d, QStringLiteral("replenishment-dialog"));
            // The demo's run is in progress: the dialog opens on it.
            ASSERT_TRUE(d->rbOpenPrevious->isChecked());
            QTest::mouseClick(d->rbCreateNew, Qt::LeftButton);
            settle();
            ASSERT_TRUE(d->rbCreateNew->isChecked());
            ASSERT_TRUE(d->gbNewRun->isEnabled());
            ROAD_STEP(choose(d->cbxResultsBucket, QStringLiteral("Weekly")));
            settle();
            auto *fixed = d->rgHorizon->buttons().at(0);
            QTest::mouseClick(fixed, Qt::LeftButton);
            settle();
            EXPECT_EQ(fixed->text(), QStringLiteral("Fixed Period in Weeks"));
            ROAD_STEP(type(d->seHorizonDays, QStringLiteral("8")));
            // The forecast the demo keeps for the nut is a daily one.
            ROAD_STEP(choose(d->findChild<QComboBox *>(QStringLiteral("cbxForecastStyle")), QStringLiteral("Manual")));
            ROAD_STEP(choose(d->cbxForecastFrom, QStringLiteral("Daily Forecast")));
            settle();
            picture(d, QStringLiteral("replenishment-dialog-new"));
            const int mark = messageMark();
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
            settle(20);
            ran = !d->isVisible();
            EXPECT_TRUE(ran) << shownSince(mark).toStdString();
        });
        QAction *entry = menuEntry(main->RequirementsMenu, QStringLiteral("acInventoryReplenishments"));
        ASSERT_TRUE(entry);
        entry->trigger();
        settle(20);
        ASSERT_TRUE(dialogSeen[QStringLiteral("Inventory Replenishment")]);
        ASSERT_TRUE(ran);
        EXPECT_EQ(rows(QStringLiteral("select REPLENISHSTATUS, REPLENISHHORIZON, REPLENISHDAYS, RESULTSBUCKET from "
                                      "INVREPLENISHMENT")),
                  QStringLiteral("InProgress|Fixed|8|Weekly"));
    }

    // The first day of the run's week N (weeks start on the run's day, today).
    static QString week(int n) { return QDate::currentDate().addDays(7 * (n - 1)).toString(Qt::ISODate); }
    // The whole rows the grid shows at once.
    static int rowsShown(QTableView *view) { return view->viewport()->height() / view->rowHeight(0); }

    QPointer<TfrmReplenishmentResults> results;
};

TEST_F(ReplenishmentRoadTest, ANewRunIsReplannedAcceptedAndOrderedAndTheForecastGrows)
{
    ROAD_STEP(runANewWeeklyRun());

    // The results open on their list.
    results = active<TfrmReplenishmentResults>(QStringLiteral("Replenishment Results"));
    ASSERT_TRUE(results);
    fitsTheScreen(results);
    picture(results, QStringLiteral("replenishment-results"));
    // On the list (zero totals hidden) only NUT-M8 has a suggestion: on
    // hand 2,500 (2,000 at A1, 500 at A2), level 1,500, reorder 1,000, no
    // multiple.
    EXPECT_EQ(results->qryMaster_->recordCount(), 1);
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE, cast(ONHANDQTY as integer), cast(REORDERLEVEL as integer), "
                                  "cast(REORDERQTY as integer), cast(REORDERMULTIPLE as integer), "
                                  "cast(TOTALSUGGESTEDQTY as integer), SOURCEDBY from INVREPLENISHMENTITEMS where "
                                  "TOTALSUGGESTEDQTY <> 0")),
              QStringLiteral("NUT-M8|2500|1500|1000|0|3000|Purchasing"));
    // Its weeks: 7 x 60 forecast each; week 1 also the 100 AO1001 uses and
    // the 5 that J1001's five KIT-A kitsets need, week 2 the 200 of PO1001.
    // Weeks 3, 5 and 8 fall below 1,500 (1,335, 1,495, 1,235) and get the
    // reorder 1,000.
    EXPECT_EQ(rows(QStringLiteral("select cast(DEMANDSALESQTY as integer), cast(DEMANDASSEMBLYQTY as integer), "
                                  "cast(DEMANDFORECASTQTY as integer) from INVREPLENISHMENTDETAIL where ITEMCODE = "
                                  "'NUT-M8' order by REQUIREMENTDATE")),
              QStringLiteral("0|100|420;0|0|420;0|0|420;0|0|420;0|0|420;0|0|420;0|0|420;0|0|420"));
    EXPECT_EQ(nutBuckets(), QStringLiteral("2500|0|0|525|1975|0|1975;1975|200|0|420|1755|0|1755;"
                                           "1755|0|0|420|1335|1000|2335;2335|0|0|420|1915|0|1915;"
                                           "1915|0|0|420|1495|1000|2495;2495|0|0|420|2075|0|2075;"
                                           "2075|0|0|420|1655|0|1655;1655|0|0|420|1235|1000|2235"));

    // NUT-M8's Detail: its eight weeks.
    ASSERT_TRUE(results->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("NUT-M8")));
    results->pcMaster->setCurrentWidget(results->tsDetail);
    settle();
    ASSERT_EQ(results->pcMaster->currentWidget(), results->tsDetail);
    ASSERT_EQ(results->qryDetail_->recordCount(), 8);
    fitsTheScreen(results);
    EXPECT_GE(rowsShown(results->DBProjectedView), 8);
    picture(results, QStringLiteral("replenishment-detail"));

    // The third week's "Suggested" typed 0.
    ROAD_STEP(typeIntoCell(results->DBProjectedView, 2, QStringLiteral("CALCSUGGESTEDQTY"), QStringLiteral("0")));
    settle();
    // Weeks 1-2 as they were; week 3 ends at its projection 1,335; week 4
    // opens there, falls to 915 and gets 1,000 (closing 1,915); week 5
    // opens at 1,915 as before, so weeks 5-8 stand.
    EXPECT_EQ(nutBuckets(), QStringLiteral("2500|0|0|525|1975|0|1975;1975|200|0|420|1755|0|1755;"
                                           "1755|0|0|420|1335|0|1335;1335|0|0|420|915|1000|1915;"
                                           "1915|0|0|420|1495|1000|2495;2495|0|0|420|2075|0|2075;"
                                           "2075|0|0|420|1655|0|1655;1655|0|0|420|1235|1000|2235"));
    EXPECT_EQ(rows(QStringLiteral("select cast(TOTALSUGGESTEDQTY as integer) from INVREPLENISHMENTITEMS where "
                                  "ITEMCODE = 'NUT-M8'")),
              QStringLiteral("3000"));
    picture(results, QStringLiteral("replenishment-detail-changed"));

    // Every item with a suggestion selected on the list, and accepted.
    results->pcMaster->setCurrentWidget(results->tsList);
    settle();
    ROAD_STEP(click(results, QStringLiteral("Select All Items")));
    EXPECT_EQ(rows(QStringLiteral("select ITEMCODE from INVREPLENISHMENTITEMS where ITEMSELECTED = 1")),
              QStringLiteral("NUT-M8"));
    const int mark = messageMark();
    ROAD_STEP(click(results, QStringLiteral("Accept Replenishment Results for Selected Items")));
    // A requirement for each week with a suggestion (4, 5 and 8), bought from the nut's
    // supplier; the demo's earlier unordered replenishments went with the
    // run that made them.
    EXPECT_EQ(rows(QStringLiteral("select DEMANDCODE, cast(REQUIREDDATE as date), cast(DEMANDQTY as integer), "
                                  "SUPPLYFROM, SUPPLYNAME from ORDERREQUIREMENTS where DEMANDFROM = 'Replenish' "
                                  "order by REQUIREDDATE")),
              QStringLiteral("NUT-M8|%1|1000|Purchasing|Harbour Fasteners;NUT-M8|%2|1000|Purchasing|Harbour Fasteners;"
                             "NUT-M8|%3|1000|Purchasing|Harbour Fasteners")
                  .arg(week(4), week(5), week(8)))
        << shownSince(mark).toStdString();
    picture(results, QStringLiteral("replenishment-accepted"));

    // "Create Required Orders" from its menu entry, its filter left as it opens.
    onDialog(QStringLiteral("Create Required Orders Filtering"), [&](QWidget *w) {
        fitsTheScreen(w);
        picture(w, QStringLiteral("required-orders-filtering"));
        click(w, QStringLiteral("OK"));
    });
    QAction *entry = menuEntry(main->RequirementsMenu, QStringLiteral("acRequiredOrders"));
    ASSERT_TRUE(entry);
    entry->trigger();
    settle(20);
    ASSERT_TRUE(dialogSeen[QStringLiteral("Create Required Orders Filtering")]);
    auto *required = active<inventory::TfrmRequiredOrders>(QStringLiteral("Create Required Orders"));
    ASSERT_TRUE(required);
    // Its grid holds more than twenty columns and scrolls sideways by
    // design; the window itself lies on the screen.
    EXPECT_TRUE(required->screen()->availableGeometry().contains(required->frameGeometry()));
    picture(required, QStringLiteral("required-orders"));
    db::MemTable *listedRows = required->tblRequirements_;
    const auto cell = [listedRows](int row, const char *field) {
        return listedRows->valueAt(row, QLatin1String(field));
    };
    QStringList listed;
    for (int row = 0; row < listedRows->recordCount(); ++row)
        if (cell(row, "DEMANDFROM").toString() == QLatin1String("Replenish"))
            listed << QStringLiteral("%1 %2 %3").arg(cell(row, "DEMANDCODE").toString(),
                                                     cell(row, "REQUIREDDATE").toDate().toString(Qt::ISODate),
                                                     QString::number(cell(row, "DEMANDQTY").toInt()));
    listed.sort();
    EXPECT_EQ(listed.join(QLatin1Char(';')),
              QStringLiteral("NUT-M8 %1 1000;NUT-M8 %2 1000;NUT-M8 %3 1000").arg(week(4), week(5), week(8)));

    // "Item Daily Forecast" from its menu entry: NUT-M8 found, a day added.
    auto *forecast = openFromMenu<inventory::TfrmItemDailyForecast>(
        main->InventoryMenu, QStringLiteral("acItemDailyForecast"), QStringLiteral("Item Daily Forecast"));
    ASSERT_TRUE(forecast);
    fitsTheScreen(forecast);
    picture(forecast, QStringLiteral("daily-forecast-list"));
    type(forecast->GridSearch, QStringLiteral("NUT-M8"), false);
    QTest::keyClick(forecast->GridSearch, Qt::Key_Return);
    settle();
    ASSERT_EQ(forecast->currentItemCode(), QStringLiteral("NUT-M8"));
    forecast->showEntryPage();
    settle();
    ASSERT_EQ(forecast->pcMaster->currentWidget(), forecast->tsDetail);
    fitsTheScreen(forecast);
    EXPECT_GE(rowsShown(forecast->DBEntryView), 7);
    forecast->DBEntryView->setFocus();
    QTest::keyClick(forecast->DBEntryView, Qt::Key_Insert);
    settle();
    ASSERT_EQ(forecast->qryDailyForecast_->state(), db::DataSetState::Insert);
    // The demo's latest forecast is the 56th day of the run, today + 55.
    const QDate last = QDate::currentDate().addDays(55);
    EXPECT_EQ(forecast->qryDailyForecast_->fieldByName(QStringLiteral("FORECASTDATE")).value().toDate(),
              last.addDays(1));
    ROAD_STEP(typeIntoCell(forecast->DBEntryView, forecast->qryDailyForecast_->recNo(), QStringLiteral("FORECASTQTY"),
                           QStringLiteral("75")));
    ROAD_STEP(typeIntoCell(forecast->DBEntryView, forecast->qryDailyForecast_->recNo(), QStringLiteral("SITENAME"),
                           QStringLiteral("Head Office")));
    picture(forecast, QStringLiteral("daily-forecast-new-day"));
    QTest::keyClick(forecast, Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_EQ(forecast->qryDailyForecast_->state(), db::DataSetState::Browse);
    EXPECT_EQ(rows(QStringLiteral("select cast(FORECASTQTY as integer), SITENAME from INVENTORYDAILYFORECAST where "
                                  "ITEMCODE = 'NUT-M8' and FORECASTDATE = :D"),
                   {{QStringLiteral("D"), last.addDays(1)}}),
              QStringLiteral("75|Head Office"));
}

} // namespace
