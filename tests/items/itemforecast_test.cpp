// An item's forecast as a user keeps it: the list of item and site pairs,
// the months that apply needing a quantity, a new site asked for on Add
// and shown on the list after its save, and "All Sites" never deleted.
#include "subformstest.h"

#include "common/frmqrylookup.h"
#include "items/subforms/frmitemforecast.h"
#include "core/frmdberror.h"
#include "platform/ui/dbcontrols.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>

namespace {

using items::TfrmItemForecast;

class ItemForecastTest : public subformstest::SubformsTest {
protected:
    void SetUp() override
    {
        SubformsTest::SetUp();
        addItem(QStringLiteral("F1"));
        addItem(QStringLiteral("F2"));
        addItem(QStringLiteral("OLD"), QStringLiteral("EA"), {{QStringLiteral("ITEMSTATUS"), QStringLiteral("Obsolete")}});
        for (const char *site : {"All Sites", "North", "South"})
            exec(QStringLiteral("insert into COMPANYADDRESSES (SITENAME) values (:S)"),
                 {{QStringLiteral("S"), QString::fromLatin1(site)}});
        for (const char *row : {"'F1', 'All Sites'", "'F1', 'North'", "'OLD', 'All Sites'"})
            exec(QStringLiteral("insert into INVENTORYFORECAST (ITEMCODE, SITENAME) values (%1)").arg(QLatin1String(row)));
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> forms;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmItemForecast *>(w))
                forms << w;
        for (const QPointer<QWidget> &f : forms)
            delete f.data();
        SubformsTest::TearDown();
    }
    static QString listSite(TfrmItemForecast *f) { return f->qryItemMaster_->fieldByName(QStringLiteral("SITENAME")).asString(); }
};

TEST_F(ItemForecastTest, TheMonthsThatApplyNeedAQuantity)
{
    TfrmItemForecast *f = open<TfrmItemForecast>(QStringLiteral("F1"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Item Forecast"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->gbForecast->title(), QStringLiteral("Forecast Settings - Site Name: All Sites"));
    // F2 has no forecast and OLD is obsolete: two rows of F1 only.
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 2);
    EXPECT_EQ(f->DBView->columns().at(5)->caption(), QStringLiteral("Forcasted"));
    items::TfrmItemForecast::Month may = f->months.at(4);
    EXPECT_EQ(may.name, QStringLiteral("MAY"));
    EXPECT_FALSE(may.qty->isEnabled());
    may.applies->click();
    EXPECT_TRUE(may.qty->isEnabled());
    EXPECT_TRUE(may.frequency->isEnabled());
    for (const char *qty : {"0", "-3"}) {
        SCOPED_TRACE(qty);
        f->qryForecast_->fieldByName(QStringLiteral("MAYFORECASTQTY")).setValue(QString::fromLatin1(qty));
        ui::clearShownMessages();
        click(f->btnSave);
        EXPECT_EQ(lastMessageText(), QStringLiteral("Please enter a Qty greater than zero"));
        EXPECT_TRUE(f->qryForecast_->isEditing());
    }
    // Unticked, any quantity is kept.
    may.applies->click();
    f->qryForecast_->fieldByName(QStringLiteral("MAYFORECASTQTY")).setValue(0);
    click(f->btnSave);
    EXPECT_FALSE(f->qryForecast_->isEditing());
    may.applies->click();
    f->qryForecast_->fieldByName(QStringLiteral("MAYFORECASTQTY")).setValue(25);
    click(f->btnSave);
    EXPECT_EQ(rows(QStringLiteral("select MAYFORECASTQTY from INVENTORYFORECAST where ITEMCODE='F1' and "
                                  "SITENAME='All Sites' and MAYFORECASTAPPLIES=1")),
              25);

    // The obsolete item is there with "Include Obsolete Status".
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(f->chbxListStatus->text(), QStringLiteral("Include Obsolete Status"));
    f->chbxListStatus->click();
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 3);
}

TEST_F(ItemForecastTest, AddAsksForASiteAndDeleteSparesAllSites)
{
    TfrmItemForecast *f = open<TfrmItemForecast>(QStringLiteral("F1"));
    f->pcMaster->setCurrentWidget(f->tsList);
    ASSERT_EQ(listSite(f), QStringLiteral("All Sites"));
    EXPECT_TRUE(f->acDelete->isEnabled());
    ui::clearShownMessages();
    answerAll(ui::mrYes);
    click(f->btnDelete);
    EXPECT_EQ(lastMessageText(), QStringLiteral("You cannot delete the forecast record for \"All Sites\""));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from INVENTORYFORECAST where ITEMCODE='F1'")), 2);

    // Add asks for the site; South is saved and listed.
    QString title;
    whenModal([&](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr);
        title = lookup->windowTitle();
        for (int r = 0; r < lookup->DBView->dataModel()->rowCount(); ++r)
            for (int c = 0; c < lookup->DBView->columns().size(); ++c)
                if (lookup->DBView->dataModel()->text(r, c) == QLatin1String("South"))
                    lookup->DBView->setFocusedRow(r);
        lookup->btnClose->click();
    });
    click(f->btnAdd);
    EXPECT_EQ(title, QStringLiteral("Select a Company Address"));
    ASSERT_EQ(f->qryForecast_->state(), db::DataSetState::Insert);
    EXPECT_TRUE(onDetail(f));
    EXPECT_EQ(field(f, QStringLiteral("SITENAME")), QStringLiteral("South"));
    EXPECT_FALSE(f->acAdd->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    click(f->btnSave);
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 3);
    EXPECT_EQ(listItem(f), QStringLiteral("F1"));
    EXPECT_EQ(listSite(f), QStringLiteral("South"));

    // North goes, after its confirmation.
    ASSERT_TRUE(f->qryItemMaster_->locate({QStringLiteral("ITEMCODE"), QStringLiteral("SITENAME")},
                                          {QStringLiteral("F1"), QStringLiteral("North")}));
    click(f->btnDelete);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from INVENTORYFORECAST where SITENAME='North'")), 0);
    EXPECT_EQ(f->DBView->dataModel()->rowCount(), 2);
}

// The list's statement names two tables and no WHERE (its link is a
// condition of the dataset): every search in a row replaces the one before
// it and shows its rows, never a broken statement.
TEST_F(ItemForecastTest, SearchesInARowEachShowTheirRows)
{
    TfrmItemForecast *f = open<TfrmItemForecast>(QStringLiteral("F1"));
    f->pcMaster->setCurrentWidget(f->tsList);
    const auto typed = [f](const QString &text) {
        f->GridSearch->clear();
        QTest::keyClicks(f->GridSearch, text);
        QTest::keyClick(f->GridSearch, Qt::Key_Return);
        QStringList pairs;
        for (int row = 0; row < f->DBView->dataModel()->rowCount(); ++row)
            pairs << f->DBView->dataModel()->text(row, 0) + QLatin1Char('/') + f->DBView->dataModel()->text(row, 1);
        pairs.sort();
        return pairs;
    };
    const int dbErrors = int(core::shownDBErrors().size());
    // F1 is "F1 description", unit EA, Active; OLD (obsolete) stays out.
    const QStringList both{QStringLiteral("F1/All Sites"), QStringLiteral("F1/North")};
    const struct {
        const char *text;
        QStringList pairs;
    } cases[] = {
        {"a", both},
        {"b", {}},
        {"c", both},
        {"north", {QStringLiteral("F1/North")}},
        {"all sites", {QStringLiteral("F1/All Sites")}},
        {"sites f1", {}},
        {"a", both},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(typed(QString::fromLatin1(c.text)), c.pairs);
        EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(core::shownDBErrors().size(), dbErrors) << core::shownDBErrors().join(QLatin1Char('|')).toStdString();
    }
    // One search line, joined to the statement by WHERE: a term per
    // searched column (code, site, description, unit, status).
    const QString sql = f->qryItemMaster_->baseSelectSql();
    EXPECT_EQ(sql.count(QStringLiteral(":TVSW0")), 5) << sql.toStdString();
    EXPECT_EQ(sql.count(QStringLiteral("WHERE"), Qt::CaseInsensitive), 1) << sql.toStdString();
}

} // namespace
