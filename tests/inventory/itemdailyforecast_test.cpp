// "Item Daily Forecast" as a planner keeps it: a new row dated after the
// item's latest forecast (today for the first), consecutive days typed with
// only a quantity and a site, "Forcasted" read again only back on the list
// after a new row or after a delete, obsolete items left off the list, and
// two rows of one item, site and date both stored.
#include "../items/subformstest.h"

#include "inventory/frmitemdailyforecast.h"
#include "inventory/inventoryscreens.h"

#include <QCheckBox>
#include <QDate>

namespace {

using inventory::TfrmItemDailyForecast;

class ItemDailyForecastTest : public subformstest::SubformsTest {
protected:
    void SetUp() override
    {
        SubformsTest::SetUp();
        inventory::RegisterInventoryScreens();
        addItem(QStringLiteral("NUT-M8"), QStringLiteral("EA"),
                {{QStringLiteral("ITEMSTATUS"), QStringLiteral("Active")}, {QStringLiteral("REORDERLEVEL"), 1500}});
        addItem(QStringLiteral("BOLT-M8"), QStringLiteral("EA"), {{QStringLiteral("ITEMSTATUS"), QStringLiteral("Active")}});
        addItem(QStringLiteral("OLD-PART"), QStringLiteral("EA"),
                {{QStringLiteral("ITEMSTATUS"), QStringLiteral("Obsolete")}});
        exec(QStringLiteral("insert into COMPANYADDRESSES (SITENAME) values ('Head Office')"));
        answerAll(ui::mrYes);
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> forms;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmItemDailyForecast *>(w))
                forms << w;
        for (const QPointer<QWidget> &f : forms)
            delete f.data();
        SubformsTest::TearDown();
    }

    TfrmItemDailyForecast *openOn(const QString &code)
    {
        inventory::ShowItemDailyForecast(code);
        TfrmItemDailyForecast *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmItemDailyForecast *>(w))
                f = s;
        if (f)
            activate(f);
        QCoreApplication::processEvents();
        return f;
    }
    // A new row as the user adds it (Insert), its quantity and site typed,
    // saved with Ctrl+S; the date it was offered.
    QDate addRow(TfrmItemDailyForecast *f, const QString &qty)
    {
        f->DBEntryView->setFocus();
        pressKey(f, Qt::Key_Insert);
        EXPECT_EQ(f->qryDailyForecast_->state(), db::DataSetState::Insert);
        const QDate offered = f->qryDailyForecast_->fieldByName(QStringLiteral("FORECASTDATE")).value().toDate();
        EXPECT_TRUE(setCell(f, f->qryDailyForecast_->recNo(), QStringLiteral("FORECASTQTY"), qty));
        EXPECT_TRUE(setCell(f, f->qryDailyForecast_->recNo(), QStringLiteral("SITENAME"), QStringLiteral("Head Office")));
        QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(f->qryDailyForecast_->state(), db::DataSetState::Browse);
        return offered;
    }
    bool listedForecasted(TfrmItemDailyForecast *f, const QString &code)
    {
        EXPECT_TRUE(f->qryItemMaster_->locate(QStringLiteral("ITEMCODE"), code));
        return f->qryItemMaster_->fieldByName(QStringLiteral("DAILYFORECASTEXISTS")).asBool();
    }
};

TEST_F(ItemDailyForecastTest, NewRowsFollowTheLatestDateAndForcastedShowsBackOnTheList)
{
    TfrmItemDailyForecast *f = openOn(QStringLiteral("NUT-M8"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Daily Forecast"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(listItem(f), QStringLiteral("NUT-M8"));

    // No rows yet: today, then the day after.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(addRow(f, QStringLiteral("60")), today);
    EXPECT_EQ(addRow(f, QStringLiteral("60")), today.addDays(1));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from INVENTORYDAILYFORECAST where ITEMCODE='NUT-M8' "
                                  "and SITENAME='Head Office' and FORECASTQTY=60")),
              2);
    // The latest date is the current row.
    EXPECT_EQ(f->qryDailyForecast_->fieldByName(QStringLiteral("FORECASTDATE")).value().toDate(), today.addDays(1));
    // The database marks the item at once; the list shows it only back on it.
    EXPECT_EQ(committed(QStringLiteral("select DAILYFORECASTEXISTS from ITEMMASTER where ITEMCODE='NUT-M8'")).toInt(), 1);
    EXPECT_FALSE(f->qryItemMaster_->fieldByName(QStringLiteral("DAILYFORECASTEXISTS")).asBool());
    f->pcMaster->setCurrentWidget(f->tsList);
    QCoreApplication::processEvents();
    EXPECT_EQ(listItem(f), QStringLiteral("NUT-M8"));
    EXPECT_TRUE(listedForecasted(f, QStringLiteral("NUT-M8")));

    // Deleting the two rows (Del on the Detail page) reads the list again.
    f->showEntryPage();
    ASSERT_TRUE(onDetail(f));
    for (int i = 0; i < 2; ++i) {
        f->DBEntryView->setFocus();
        ASSERT_TRUE(f->acDelete->isEnabled()) << i;
        pressKey(f, Qt::Key_Delete);
    }
    EXPECT_EQ(rows(QStringLiteral("select count(*) from INVENTORYDAILYFORECAST where ITEMCODE='NUT-M8'")), 0);
    EXPECT_FALSE(f->qryItemMaster_->fieldByName(QStringLiteral("DAILYFORECASTEXISTS")).asBool());
    EXPECT_EQ(listItem(f), QStringLiteral("NUT-M8"));
}

TEST_F(ItemDailyForecastTest, APastLatestForecastGivesTheDayAfterItAndDuplicatesAreKept)
{
    const QDate past = QDate::currentDate().addDays(-3);
    exec(QStringLiteral("insert into INVENTORYDAILYFORECAST (ITEMCODE, SITENAME, FORECASTDATE, FORECASTQTY) "
                        "values ('BOLT-M8', 'Head Office', :D, 5)"),
         {{QStringLiteral("D"), past.addDays(-4)}});
    exec(QStringLiteral("insert into INVENTORYDAILYFORECAST (ITEMCODE, SITENAME, FORECASTDATE, FORECASTQTY) "
                        "values ('BOLT-M8', 'Head Office', :D, 5)"),
         {{QStringLiteral("D"), past}});
    TfrmItemDailyForecast *f = openOn(QStringLiteral("BOLT-M8"));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(onDetail(f));
    // Opened on the latest row.
    EXPECT_EQ(f->qryDailyForecast_->fieldByName(QStringLiteral("FORECASTDATE")).value().toDate(), past);
    EXPECT_EQ(addRow(f, QStringLiteral("7")), past.addDays(1));

    // A second row of the same site and date is the user's to keep.
    pressKey(f, Qt::Key_Insert);
    ASSERT_EQ(f->qryDailyForecast_->state(), db::DataSetState::Insert);
    ASSERT_TRUE(setCell(f, f->qryDailyForecast_->recNo(), QStringLiteral("FORECASTDATE"), past.addDays(1)));
    ASSERT_TRUE(setCell(f, f->qryDailyForecast_->recNo(), QStringLiteral("FORECASTQTY"), QStringLiteral("3")));
    ASSERT_TRUE(setCell(f, f->qryDailyForecast_->recNo(), QStringLiteral("SITENAME"), QStringLiteral("Head Office")));
    click(f->btnSave);
    EXPECT_EQ(f->qryDailyForecast_->state(), db::DataSetState::Browse);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from INVENTORYDAILYFORECAST where ITEMCODE='BOLT-M8' "
                                  "and FORECASTDATE=:D"),
                   {{QStringLiteral("D"), past.addDays(1)}}),
              2);
}

TEST_F(ItemDailyForecastTest, ObsoleteItemsAreListedOnlyWhenAsked)
{
    TfrmItemDailyForecast *f = openOn(QStringLiteral("OLD-PART"));
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(onDetail(f));
    EXPECT_FALSE(f->qryItemMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("OLD-PART")));
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Obsolete Status"));
    EXPECT_EQ(f->cbxFilter->text(), QStringLiteral("Filtering && Sorting"));
    f->chbxListStatus->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->qryItemMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("OLD-PART")));
    // The Detail page's Delete is not offered on the list.
    EXPECT_FALSE(f->acDelete->isEnabled());
}

} // namespace
