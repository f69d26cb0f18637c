// Where the company's assets went: an asset opened on its latest movement,
// a new movement dated now and refused without its "Where", the "Name"
// picked from the customers, company sites or suppliers "Where" names, and
// inactive assets listed only when asked for.
#include "recordscreenstest.h"

#include "core/screenregistry.h"
#include "jobs/frmcompanyassettracking.h"
#include "jobs/frmjobproperties.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>

namespace {

const QString kSite = QStringLiteral("TRANSSITE");
const QString kSiteName = QStringLiteral("TRANSSITENAME");

class AssetTrackingTest : public recordstest::RecordScreensTest {
protected:
    void SetUp() override
    {
        RecordScreensTest::SetUp();
        // Needed before a screen can be opened by its routine name, as the second test does with
        // "ShowCompanyAssetTracking".
        jobs::RegisterJobRecordScreens();
        // One active asset, one inactive asset and one employee, so the list can be checked by
        // type and by status separately.
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')"),
              QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('Coastal Supply')"),
              QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, ASSETTYPE, "
                             "ASSETDESCRIPTION) values ('VAN1', 'Asset', 'Active', 'Vehicle', 'Service van')"),
              QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) values "
                             "('CRANE', 'Asset', 'InActive')"),
              QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE) values ('Sam Field', 'Employee')")});
        // The five movements are given the same asset, site and name; the comment alone tells
        // which one the screen stands on.
        for (const char *comment : {"first", "second", "third", "fourth", "fifth"})
            exec(QStringLiteral("insert into ASSETTRACKING (ASSETNAME, TRANSSITE, TRANSSITENAME, TRANSCOMMENTS) values "
                                "('VAN1', 'Customer Site', 'Harbour Marine', :C)"),
                 {{QStringLiteral("C"), QLatin1String(comment)}});
        refreshReads();
    }

    // The "Name" column keeps the number of its current lookup in its tag. The tests expect 1015
    // for a customer site, 1001 for a supplier site and 1018 for a company site.
    static int nameLookup(const common::TfrmSubform *f)
    {
        return f->DBEntryView->columnByFieldName(kSiteName)->tag();
    }
};

TEST_F(AssetTrackingTest, AMovementIsDatedNowAndNeedsItsWhere)
{
    auto *f = openMade<jobs::TfrmCompanyAssetTracking>(QStringLiteral("VAN1"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Company Asset Tracking"));
    EXPECT_FALSE(f->isModal());
    // The latest of the five is where the van is.
    EXPECT_EQ(f->qryMasterEntry_->recordCount(), 5);
    // recNo() counts from 0, so 4 is the last of five rows.
    EXPECT_EQ(f->qryMasterEntry_->recNo(), 4);
    EXPECT_EQ(entry(f, QStringLiteral("TRANSCOMMENTS")), QStringLiteral("fifth"));

    // One second of slack on either side, as the stored time may lose its fraction: a row added at
    // 10:00:05.7 and kept as 10:00:05 is still later than 10:00:04.7.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    click(f->btnAdd);
    // Date and time are separate fields and are joined here for the comparison.
    const QDateTime out(f->qryMasterEntry_->fieldByName(QStringLiteral("TRANSDATE")).value().toDate(),
                        f->qryMasterEntry_->fieldByName(QStringLiteral("TRANSTIME")).value().toTime());
    EXPECT_GE(out, before);
    EXPECT_LE(out, QDateTime::currentDateTime().addSecs(1));
    EXPECT_TRUE(entry(f, kSite).isEmpty());
    EXPECT_EQ(entry(f, QStringLiteral("ASSETNAME")), QStringLiteral("VAN1"));
    // The refusal leaves the row in Insert, so the steps below go on filling in this same
    // movement.
    EXPECT_EQ(save(f), QStringLiteral("Please select the \"Where\" site"));
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);

    // "Name" follows "Where"; a name already there stays.
    ASSERT_TRUE(setCell(f, kSite, QStringLiteral("Customer Site")));
    EXPECT_EQ(nameLookup(f), 1015);
    EXPECT_EQ(typeInto(f, kSiteName, QStringLiteral("Harbour Marine")).message, QString());
    ASSERT_TRUE(setCell(f, kSite, QStringLiteral("Supplier Site")));
    EXPECT_EQ(nameLookup(f), 1001);
    // Changing "Where" swaps the lookup only: the customer's name stays in the row until another
    // is typed over it.
    EXPECT_EQ(entry(f, kSiteName), QStringLiteral("Harbour Marine"));
    ASSERT_TRUE(setCell(f, kSite, QStringLiteral("Company Site")));
    EXPECT_EQ(nameLookup(f), 1018);
    ASSERT_TRUE(setCell(f, kSite, QStringLiteral("Supplier Site")));
    EXPECT_EQ(typeInto(f, kSiteName, QStringLiteral("Coastal Supply")).message, QString());
    ASSERT_TRUE(setCell(f, QStringLiteral("TRANSDUEIN"), QDate::currentDate().addDays(7)));
    EXPECT_EQ(save(f), QString());
    // The seeded movements are all at a customer site, so the where clause finds just the new one.
    // Subtracting the dates gives 7 days whatever day the test runs, since the movement is dated
    // today.
    EXPECT_EQ(committed(QStringLiteral("select ASSETNAME || '/' || TRANSSITE || '/' || TRANSSITENAME || '/' || "
                                       "(TRANSDUEIN - TRANSDATE) from ASSETTRACKING where TRANSSITE='Supplier Site'"))
                  .toString(),
              QStringLiteral("VAN1/Supplier Site/Coastal Supply/7"));

    // Moving to an older movement takes its "Where" along.
    f->qryMasterEntry_->first();
    QCoreApplication::processEvents();
    // The lookup was 1001 after the supplier movement. The first row is at a customer site, so it
    // must return to 1015 by the move alone, with no cell edited.
    EXPECT_EQ(nameLookup(f), 1015);
    f->close();
}

TEST_F(AssetTrackingTest, OnlyAssetsAreListedAndInactiveOnesWhenAskedFor)
{
    auto *f = openedBy<jobs::TfrmCompanyAssetTracking>(QStringLiteral("ShowCompanyAssetTracking"), QStringLiteral("CRANE"));
    ASSERT_NE(f, nullptr);
    // CRANE is inactive and so not in the list at first: the screen stays off its Detail page, and
    // the one row counted is VAN1.
    EXPECT_FALSE(onDetail(f));
    EXPECT_EQ(f->qryParent_->recordCount(), 1);
    auto *inactive = f->findChild<QCheckBox *>(QStringLiteral("chbxListStatus"));
    ASSERT_NE(inactive, nullptr);
    EXPECT_EQ(inactive->text(), QStringLiteral("Include InActive Status"));
    inactive->setChecked(true);
    settle();
    // VAN1 and CRANE. The box widens the list by status only, so Sam Field, an employee, stays out
    // even now.
    EXPECT_EQ(f->qryParent_->recordCount(), 2);
    EXPECT_TRUE(f->qryParent_->locate(QStringLiteral("RESOURCENAME"), QStringLiteral("CRANE")));
    EXPECT_FALSE(f->qryParent_->locate(QStringLiteral("RESOURCENAME"), QStringLiteral("Sam Field")));
    f->close();
}

} // namespace
