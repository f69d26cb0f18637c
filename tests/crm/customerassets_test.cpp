// The database rules of customer assets: the copy of an asset, what goes
// with an asset when it is deleted, and the jobs done on an asset.

#include "crmtest.h"

#include "crm/assets/customerassetrules.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

#include <QDate>

namespace {

// Tests rules that live in the database, so no screen is opened: rows are written with plain SQL
// or copied with CopyCustomerAsset, and the outcome is read back from the tables. addFullAsset()
// builds the source that the copy and delete tests share; jobsFor() reads an asset's jobs through
// a stored procedure.
class CustomerAssetsTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        // The assets and jobs made by the helpers below name this customer.
        addCustomer(QStringLiteral("Harbour Marine"));
    }

    // The fixed values here, such as Office copier and 14 reminder days, are compared literally in
    // the copy test, so changing them means changing that test too. An empty primaryReading is
    // stored as null and not as an empty string.
    void addAsset(const QString &name, const QString &primaryReading = QString(),
                  const QString &status = QStringLiteral("Active"))
    {
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS, "
                            "CUSTASSETDESCRIPTION, CUSTASSETTYPE, CUSTASSETNUMBER, PRIMARYREADINGNAME, "
                            "REMINDERCONTACTNAME, REMINDERDAYS) "
                            "values (:N, 'Harbour Marine', :S, 'Office copier', 'COPIER', 'SN-4471', :P, 'Sam Keel', 14)"),
             {{QStringLiteral("N"), name}, {QStringLiteral("S"), status},
              {QStringLiteral("P"), primaryReading.isEmpty() ? QVariant() : QVariant(primaryReading)}});
    }

    // A reading of the asset taken daysAgo days before today.
    void addReading(const QString &asset, const QString &readingName, double value, int daysAgo)
    {
        // daysAgo counts backwards: a reading with 30 is newer than one with 60. Tests can
        // therefore expect dates relative to today.
        exec(QStringLiteral("insert into CUSTASSETREADINGS (CUSTASSETNAME, READINGNAME, READINGTYPE, READINGVALUE, "
                            "READINGDATE) values (:A, :N, 'Meter', :V, :D)"),
             {{QStringLiteral("A"), asset}, {QStringLiteral("N"), readingName}, {QStringLiteral("V"), value},
              {QStringLiteral("D"), QDate::currentDate().addDays(-daysAgo)}});
    }

    // The asset with one row of every kind that belongs to it: equipment 10
    // and 20, reading name "Meter" with two readings, a warranty link, a
    // recurring rule, a planned service confirmed with its reminder sent and
    // one already ordered, a movement, a child, a place under another parent
    // and a maintenance row.
    void addFullAsset(const QString &name)
    {
        // The asset's own row comes first, with Meter as its primary reading, the name given to
        // the readings below.
        addAsset(name, QStringLiteral("Meter"));
        const QVariantMap a{{QStringLiteral("A"), name}};
        exec(QStringLiteral("insert into EQUIPMENTMASTER (CUSTASSETNAME, EQUIPMENTSEQUENCE, EQUIPMENTNAME, SERIALNUMBER) "
                            "values (:A, 10, 'Toner unit', 'T-1')"), a);
        exec(QStringLiteral("insert into EQUIPMENTMASTER (CUSTASSETNAME, EQUIPMENTSEQUENCE, EQUIPMENTNAME) "
                            "values (:A, 20, 'Paper tray')"), a);
        // 14350 is also the value of the newer reading below. The copy test uses it to show that a
        // copy starts without a latest reading while the source keeps its own.
        exec(QStringLiteral("insert into CUSTASSETREADINGNAMES (CUSTASSETNAME, READINGNAME, DESCRIPTION, READINGTYPE, "
                            "INITIALREADING, LATESTREADING, USAGEBILLING) "
                            "values (:A, 'Meter', 'Copies counter', 'Meter', 100, 14350, 1)"), a);
        addReading(name, QStringLiteral("Meter"), 12000, 60);
        addReading(name, QStringLiteral("Meter"), 14350, 30);
        exec(QStringLiteral("insert into CUSTASSETWARRANTIES (CUSTASSETNAME, WARRANTYNO) values (:A, 7)"), a);
        exec(QStringLiteral("insert into CUSTASSETRECURRING (CUSTASSETNAME, RECURRINGGSTYLE, RECURRINGPERIOD, "
                            "RECURRINGFEQUENCY, JOBTYPE) values (:A, 'Period', 'Months', 3, 'SERVICE')"), a);
        // Confirmation, reminder and service date are all filled in on purpose. A copy has to
        // reset them, and that only shows if the source has values there.
        exec(QStringLiteral("insert into CUSTASSETSCHEDULE (CUSTASSETNAME, PLANNEDDATE, JOBTYPE, TEMPLATECODE, "
                            "CONFIRMATIONSTATUS, REMINDERSENT, REMINDERDATE, REMINDERCONTACTNAME, SERVICEDATE) "
                            "values (:A, DATEADD(1 MONTH TO CURRENT_DATE), 'SERVICE', 'TPL', 'Confirmed', 1, "
                            "CURRENT_DATE, 'Sam Keel', DATEADD(1 MONTH TO CURRENT_DATE))"), a);
        // This service already has a job number, so a copy has to leave it out. The source thus
        // has two schedule rows and its copy only one.
        exec(QStringLiteral("insert into CUSTASSETSCHEDULE (CUSTASSETNAME, PLANNEDDATE, JOBTYPE, JOBORDERNUMBER) "
                            "values (:A, CURRENT_DATE - 10, 'SERVICE', 'J0999')"), a);
        exec(QStringLiteral("insert into CUSTOMERASSETTRACKING (CUSTASSETNAME, TRANSDATE, TRANSTIME, TRANSSITE) "
                            "values (:A, CURRENT_DATE, '09:00', 'Customer Site')"), a);
        // The asset is entered once as a parent and, in the next statement, once as a child. The
        // two links sit in different columns, so tests must count CUSTASSETNAME and CHILDASSETNAME
        // separately.
        exec(QStringLiteral("insert into CUSTASSETHIERARCHY (CUSTASSETNAME, CHILDASSETNAME, CUSTOMER) "
                            "values (:A, 'FINISHER-1', 'Harbour Marine')"), a);
        exec(QStringLiteral("insert into CUSTASSETHIERARCHY (CUSTASSETNAME, CHILDASSETNAME, CUSTOMER) "
                            "values ('RACK-1', :A, 'Harbour Marine')"), a);
        // Maintenance is history: a copy does not take it, and deleting the asset leaves it in
        // place.
        exec(QStringLiteral("insert into CUSTASSETMAINTENANCE (CUSTASSETNAME, SERVICEDATE, STYLENAME, SERVICEID) "
                            "values (:A, CURRENT_DATE - 5, 'Service sheet', 12)"), a);
    }

    // Table and column names cannot be bound as parameters, so they are put into the text and only
    // the asset name is bound. This method hides the count(sql, params) of CrmTest, which is why
    // counts with other conditions call committed() directly.
    int count(const QString &table, const QString &asset, const QString &column = QStringLiteral("CUSTASSETNAME"))
    {
        return committed(QStringLiteral("select count(*) from %1 where %2 = :A").arg(table, column),
                         {{QStringLiteral("A"), asset}})
            .toInt();
    }

    // Counts all assets, whatever their name, so a row stored under an unexpected name shows up
    // too.
    int assetRows() { return committed(QStringLiteral("select count(*) from CUSTOMERASSETMASTER")).toInt(); }

    // The four amounts go, in this order, to the original cost, the actual cost, the amount to be
    // invoiced and the amount invoiced. The asset need not exist: one test files a job under a
    // name that has no asset row.
    void addJob(const QString &number, const QString &asset, int daysAgo, double planned, double actual,
                double toInvoice, double invoiced)
    {
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, JOBSTYLE, ORDERSTATUS, CUSTOMER, "
                            "BILLINGCUSTOMER, ORDERDATE, PROJECTORASSET, ORIGINALORDERCOST, ACTUALORDERCOST, "
                            "TOBEINVOICEDNETTAMOUNT, INVOICEDNETTAMOUNT) "
                            "values (:O, 'SERVICE', 'Customer', 'Open', 'Harbour Marine', 'Harbour Marine', :D, :A, "
                            ":P, :C, :T, :I)"),
             {{QStringLiteral("O"), number}, {QStringLiteral("A"), asset},
              {QStringLiteral("D"), QDate::currentDate().addDays(-daysAgo)}, {QStringLiteral("P"), planned},
              {QStringLiteral("C"), actual}, {QStringLiteral("T"), toInvoice}, {QStringLiteral("I"), invoiced}});
    }

    // The reading value stays a QVariant so that a job without a reading, which is null, can be
    // told from a reading of 0.
    struct JobRow {
        QString order;
        QDate readingDate;
        QVariant readingValue;
    };
    // Returns the rows in the order the procedure delivers them, without sorting, because that
    // order is itself under test.
    QList<JobRow> jobsFor(const QString &asset)
    {
        QList<JobRow> rows;
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        {
            // The query lives in a block of its own, so that it is destroyed before the
            // transaction it reads in is committed.
            db::Query q(&d,
                        QStringLiteral("select ORDERNUMBER, CURRENTREADINGDATE, CURRENTREADINGVALUE "
                                       "from RETURN_JOBSFORASSET(:A)"),
                        &read);
            q.setParam(QStringLiteral("A"), asset);
            q.execute();
            while (q.next())
                rows << JobRow{q.value(0).toString(), q.value(1).toDate(), q.value(2)};
        }
        read.commit();
        return rows;
    }
};

// The source is given a row of every kind and is made inactive, so that each value in the copy can
// be told apart as taken over, reset or left out.
TEST_F(CustomerAssetsTest, ACopyTakesTheAssetsOwnSetUpAndLeavesItsHistory)
{
    addFullAsset(QStringLiteral("COPIER-HM1"));
    exec(QStringLiteral("update CUSTOMERASSETMASTER set CUSTASSETSTATUS = 'InActive' where CUSTASSETNAME = 'COPIER-HM1'"));

    // The last argument asks for the planned services as well; the next test passes false.
    crm::CopyCustomerAsset(QStringLiteral("COPIER-HM3"), QStringLiteral("SN-5000"), QStringLiteral("COPIER-HM1"), true);

    const QVariantMap a{{QStringLiteral("A"), QStringLiteral("COPIER-HM3")}};
    // In SQL a null in a || chain makes the whole result null, so a single column left unset in
    // the copy fails this comparison. Status and number differ from the source: InActive became
    // Active, and SN-4471 became SN-5000.
    EXPECT_EQ(committed(QStringLiteral("select CUSTASSETNUMBER || '|' || CUSTASSETSTATUS || '|' || SOURCETYPE || '|' "
                                       "|| SOURCEREFERENCE || '|' || CUSTOMER || '|' || CUSTASSETDESCRIPTION || '|' "
                                       "|| PRIMARYREADINGNAME || '|' || REMINDERDAYS "
                                       "from CUSTOMERASSETMASTER where CUSTASSETNAME = :A"), a)
                  .toString(),
              QStringLiteral("SN-5000|Active|Copy|COPIER-HM1|Harbour Marine|Office copier|Meter|14"));
    EXPECT_EQ(committed(QStringLiteral("select SOURCECREATIONDATE from CUSTOMERASSETMASTER where CUSTASSETNAME = :A"), a)
                  .toDate(),
              QDate::currentDate());
    // The inner select sorts before list() joins the names. The equipment must keep its sequence
    // numbers 10 and 20.
    EXPECT_EQ(committed(QStringLiteral("select list(EQUIPMENTSEQUENCE || ' ' || EQUIPMENTNAME, ',') from "
                                       "(select * from EQUIPMENTMASTER where CUSTASSETNAME = :A order by EQUIPMENTSEQUENCE)"),
                        a)
                  .toString(),
              QStringLiteral("10 Toner unit,20 Paper tray"));
    // The reading name without the source's latest reading.
    EXPECT_EQ(committed(QStringLiteral("select READINGNAME || '|' || READINGTYPE || '|' || INITIALREADING || '|' || "
                                       "USAGEBILLING || '|' || coalesce(LATESTREADING, -1) "
                                       "from CUSTASSETREADINGNAMES where CUSTASSETNAME = :A"), a)
                  .toString(),
              QStringLiteral("Meter|Meter|100.0000000000000|1|-1.000000000000000"));
    EXPECT_EQ(count(QStringLiteral("CUSTASSETWARRANTIES"), QStringLiteral("COPIER-HM3")), 1);
    EXPECT_EQ(count(QStringLiteral("CUSTASSETRECURRING"), QStringLiteral("COPIER-HM3")), 1);
    // The planned service not yet ordered, unconfirmed, no reminder sent,
    // for the same date and contact.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTASSETSCHEDULE where CUSTASSETNAME = :A and "
                                       "CONFIRMATIONSTATUS = 'NotConfirmed' and REMINDERSENT = 0 and REMINDERDATE is null "
                                       "and SERVICEDATE is null and JOBORDERNUMBER is null and REMINDERCONTACTNAME = 'Sam Keel' "
                                       "and PLANNEDDATE = DATEADD(1 MONTH TO CURRENT_DATE)"), a)
                  .toInt(),
              1);
    // The check above finds one row with the reset values; this one counts all rows of the copy.
    // Both being 1 proves that the service ordered as J0999 was not copied along.
    EXPECT_EQ(count(QStringLiteral("CUSTASSETSCHEDULE"), QStringLiteral("COPIER-HM3")), 1);
    // What happened to the source stays the source's.
    for (const char *table : {"CUSTASSETREADINGS", "CUSTOMERASSETTRACKING", "CUSTASSETMAINTENANCE", "CUSTASSETHIERARCHY"})
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("COPIER-HM3")), 0) << table;
    // The loop above looked at the copy as a parent; this looks at it as a child. The source
    // stands under RACK-1, and its copy must not be placed there.
    EXPECT_EQ(count(QStringLiteral("CUSTASSETHIERARCHY"), QStringLiteral("COPIER-HM3"), QStringLiteral("CHILDASSETNAME")), 0);
    // The source itself is unchanged.
    EXPECT_EQ(count(QStringLiteral("EQUIPMENTMASTER"), QStringLiteral("COPIER-HM1")), 2);
    // Both planned services are still with the source, so they were copied and not moved.
    EXPECT_EQ(count(QStringLiteral("CUSTASSETSCHEDULE"), QStringLiteral("COPIER-HM1")), 2);
    EXPECT_EQ(committed(QStringLiteral("select LATESTREADING from CUSTASSETREADINGNAMES where CUSTASSETNAME = 'COPIER-HM1'"))
                  .toDouble(),
              14350.0);
}

TEST_F(CustomerAssetsTest, ACopyWithoutThePlannedScheduleHasNoPlannedService)
{
    addFullAsset(QStringLiteral("COPIER-HM1"));
    // An empty asset number is accepted, unlike an empty name.
    crm::CopyCustomerAsset(QStringLiteral("COPIER-HM3"), QString(), QStringLiteral("COPIER-HM1"), false);
    EXPECT_EQ(count(QStringLiteral("CUSTOMERASSETMASTER"), QStringLiteral("COPIER-HM3")), 1);
    EXPECT_EQ(count(QStringLiteral("EQUIPMENTMASTER"), QStringLiteral("COPIER-HM3")), 2);
    // The source does have a service that could be copied, so 0 is the effect of the flag and not
    // of missing data.
    EXPECT_EQ(count(QStringLiteral("CUSTASSETSCHEDULE"), QStringLiteral("COPIER-HM3")), 0);
}

// An asset name may be 90 long; the copy records it whole as its source.
TEST_F(CustomerAssetsTest, ACopyOfAnAssetWithALongNameRecordsTheWholeName)
{
    // 7 characters of COPIER- and 83 X make 90, the full length. A source reference column or
    // variable any shorter would cut the name or fail.
    const QString longName = QStringLiteral("COPIER-") + QString(83, QLatin1Char('X'));
    addAsset(longName);
    crm::CopyCustomerAsset(QStringLiteral("COPIER-HM3"), QString(), longName, false);
    EXPECT_EQ(committed(QStringLiteral("select SOURCEREFERENCE from CUSTOMERASSETMASTER where CUSTASSETNAME = 'COPIER-HM3'"))
                  .toString(),
              longName);
}

// Each refusal is raised as a database error. The test checks its text and that neither an asset
// nor a piece of equipment was added before the refusal.
TEST_F(CustomerAssetsTest, ACopyUnderAnExistingNameABlankNameOrNoSourceIsRefusedAndStoresNothing)
{
    addFullAsset(QStringLiteral("COPIER-HM1"));
    struct Case {
        const char *newAsset;
        const char *source;
        const char *message;
    };
    // The first case shows that asset names are compared without regard to case. A name of spaces
    // counts as blank, and a source that does not exist gets the same message as one that was not
    // given.
    const Case cases[] = {
        {"copier-hm1", "COPIER-HM1", "Sorry - The Customer Asset already exists"},
        {"COPIER-HM1", "COPIER-HM1", "Sorry - The Customer Asset already exists"},
        {"  ", "COPIER-HM1", "Please enter a New Customer Asset name"},
        {"COPIER-HM3", "", "Please select the Customer Asset to be Copied"},
        {"COPIER-HM3", "NO-SUCH-ASSET", "Please select the Customer Asset to be Copied"},
    };
    // Taken once before the loop, so a row added by an earlier case would also fail the later
    // ones.
    const int before = assetRows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.newAsset);
        QString message;
        try {
            // If the copy is not refused, nothing is thrown and message stays empty, so the
            // comparison below fails the case; no separate check for a missing exception is
            // needed.
            crm::CopyCustomerAsset(QLatin1String(c.newAsset), QString(), QLatin1String(c.source), true);
        } catch (const db::DbError &e) {
            // The expected text is looked for inside the server's message, since the message may
            // carry more than the rule's own words.
            message = e.serverMessage();
        }
        EXPECT_TRUE(message.contains(QLatin1String(c.message))) << message.toStdString();
        EXPECT_EQ(assetRows(), before);
        // The two pieces belong to the source; a copy that had got as far as the equipment would
        // make it more.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from EQUIPMENTMASTER")).toInt(), 2);
    }
}

// A copy is all or nothing: a reading name left behind under the new name
// makes the copy fail after its master row and equipment are written, and
// neither is kept.
TEST_F(CustomerAssetsTest, ACopyThatFailsPartWayKeepsNoneOfItsRows)
{
    addFullAsset(QStringLiteral("COPIER-HM1"));
    // The new name has no asset row yet, so the copy gets past the check for an existing asset and
    // fails only here. METER against the source's Meter shows that the two spellings collide.
    exec(QStringLiteral("insert into CUSTASSETREADINGNAMES (CUSTASSETNAME, READINGNAME) values ('COPIER-HM3', 'METER')"));
    EXPECT_THROW(crm::CopyCustomerAsset(QStringLiteral("COPIER-HM3"), QString(), QStringLiteral("COPIER-HM1"), true),
                 db::DbError);
    // These rows come from different steps of the copy, and none may remain: a leftover asset row
    // would make a second attempt fail as already existing.
    EXPECT_EQ(count(QStringLiteral("CUSTOMERASSETMASTER"), QStringLiteral("COPIER-HM3")), 0);
    EXPECT_EQ(count(QStringLiteral("EQUIPMENTMASTER"), QStringLiteral("COPIER-HM3")), 0);
    EXPECT_EQ(count(QStringLiteral("CUSTASSETSCHEDULE"), QStringLiteral("COPIER-HM3")), 0);
}

// Two assets with the same set of rows are made and one is deleted. The other shows that the
// clean-up is limited to the deleted name.
TEST_F(CustomerAssetsTest, DeletingAnAssetTakesWhatBelongsToItAndKeepsItsMaintenanceAndJobs)
{
    addFullAsset(QStringLiteral("COPIER-HM2"));
    addFullAsset(QStringLiteral("COPIER-HM1"));
    addJob(QStringLiteral("J1005"), QStringLiteral("COPIER-HM2"), 3, 100, 90, 80, 70);

    // Only the asset's own row is deleted, and with plain SQL. Whatever else disappears is removed
    // by the database itself, so any program deleting an asset gets the same result.
    exec(QStringLiteral("delete from CUSTOMERASSETMASTER where CUSTASSETNAME = 'COPIER-HM2'"));

    for (const char *table : {"CUSTOMERASSETMASTER", "CUSTASSETSCHEDULE", "CUSTASSETRECURRING", "CUSTASSETWARRANTIES",
                              "EQUIPMENTMASTER", "CUSTASSETREADINGNAMES", "CUSTASSETREADINGS", "CUSTOMERASSETTRACKING",
                              "CUSTASSETHIERARCHY"})
        EXPECT_EQ(count(QLatin1String(table), QStringLiteral("COPIER-HM2")), 0) << table;
    // The link under RACK-1 names the deleted asset as a child and has to go as well, or the
    // parent would list an asset that no longer exists.
    EXPECT_EQ(count(QStringLiteral("CUSTASSETHIERARCHY"), QStringLiteral("COPIER-HM2"), QStringLiteral("CHILDASSETNAME")), 0);
    // Maintenance and jobs stay and keep the asset's name, although no asset row answers to it any
    // more.
    EXPECT_EQ(count(QStringLiteral("CUSTASSETMAINTENANCE"), QStringLiteral("COPIER-HM2")), 1);
    EXPECT_EQ(count(QStringLiteral("JOBHEADER"), QStringLiteral("COPIER-HM2"), QStringLiteral("PROJECTORASSET")), 1);
    // The other asset keeps every row of its own.
    EXPECT_EQ(count(QStringLiteral("CUSTASSETSCHEDULE"), QStringLiteral("COPIER-HM1")), 2);
    EXPECT_EQ(count(QStringLiteral("CUSTASSETREADINGS"), QStringLiteral("COPIER-HM1")), 2);
    // Both assets have a child called FINISHER-1. The link of the remaining parent must survive,
    // so links may not be removed by the child's name alone.
    EXPECT_EQ(count(QStringLiteral("CUSTASSETHIERARCHY"), QStringLiteral("COPIER-HM1")), 1);
    EXPECT_EQ(count(QStringLiteral("CUSTASSETHIERARCHY"), QStringLiteral("COPIER-HM1"), QStringLiteral("CHILDASSETNAME")), 1);
}

TEST_F(CustomerAssetsTest, TheJobsOfAnAssetComeNewestFirstWithItsLatestReading)
{
    addAsset(QStringLiteral("COPIER-HM1"), QStringLiteral("Meter"));
    addReading(QStringLiteral("COPIER-HM1"), QStringLiteral("Meter"), 12000, 60);
    addReading(QStringLiteral("COPIER-HM1"), QStringLiteral("Meter"), 14350, 30);
    // A later reading of another name: not the primary one.
    addReading(QStringLiteral("COPIER-HM1"), QStringLiteral("Hours"), 99, 5);
    // The jobs are stored 40, 2 and 10 days old, so the order of insertion cannot pass for newest
    // first.
    addJob(QStringLiteral("J1001"), QStringLiteral("COPIER-HM1"), 40, 100, 90, 0, 120);
    addJob(QStringLiteral("J1005"), QStringLiteral("COPIER-HM1"), 2, 250.5, 10, 300, 0);
    addJob(QStringLiteral("J1003"), QStringLiteral("COPIER-HM1"), 10, 0, 0, 0, 0);
    // This job is newer than all the others but belongs to another asset, so a missing filter
    // would put it at the top.
    addJob(QStringLiteral("J1004"), QStringLiteral("OTHER-ASSET"), 1, 0, 0, 0, 0);

    const QList<JobRow> rows = jobsFor(QStringLiteral("COPIER-HM1"));
    QStringList orders;
    for (const JobRow &r : rows)
        orders << r.order;
    EXPECT_EQ(orders, (QStringList{QStringLiteral("J1005"), QStringLiteral("J1003"), QStringLiteral("J1001")}));
    for (const JobRow &r : rows) {
        // Every job carries the asset's reading as it is now, not as it was on the order date:
        // J1001 is 40 days old and still shows the 14350 read 30 days ago. The newer Hours reading
        // is passed over because Meter is the primary name.
        EXPECT_EQ(r.readingDate, QDate::currentDate().addDays(-30));
        EXPECT_EQ(r.readingValue.toDouble(), 14350.0);
    }
    // The job header's values of the newest job.
    EXPECT_EQ(committed(QStringLiteral("select ORDERDATE || '|' || JOBTYPE || '|' || ORDERSTATUS || '|' || "
                                       "ORIGINALORDERCOST || '|' || ACTUALORDERCOST || '|' || TOBEINVOICEDNETTAMOUNT "
                                       "|| '|' || INVOICEDNETTAMOUNT || '|' || sign(SYSUNIQUEID) "
                                       "from RETURN_JOBSFORASSET('COPIER-HM1') rows 1"))
                  .toString(),
              QDate::currentDate().addDays(-2).toString(Qt::ISODate) +
                  QStringLiteral("|SERVICE|Open|250.50|10.00|300.00|0.00|1"));

    // Without a primary reading name: the latest reading of any name.
    exec(QStringLiteral("update CUSTOMERASSETMASTER set PRIMARYREADINGNAME = null"));
    // With no primary name the date alone decides, so the Hours value of 99 from 5 days ago now
    // wins over the Meter value from 30 days ago.
    const QList<JobRow> anyName = jobsFor(QStringLiteral("COPIER-HM1"));
    ASSERT_EQ(anyName.size(), 3);
    EXPECT_EQ(anyName.first().readingDate, QDate::currentDate().addDays(-5));
    EXPECT_EQ(anyName.first().readingValue.toDouble(), 99.0);
    // A primary name with no readings of its own falls back the same way.
    exec(QStringLiteral("update CUSTOMERASSETMASTER set PRIMARYREADINGNAME = 'Litres'"));
    // The name Litres has no readings on this asset; the result has to be 99 again and not an
    // empty reading.
    EXPECT_EQ(jobsFor(QStringLiteral("COPIER-HM1")).first().readingValue.toDouble(), 99.0);

    // An asset without readings has none; one without jobs has no rows.
    addAsset(QStringLiteral("COPIER-HM2"));
    addJob(QStringLiteral("J1006"), QStringLiteral("COPIER-HM2"), 1, 0, 0, 0, 0);
    const QList<JobRow> noReading = jobsFor(QStringLiteral("COPIER-HM2"));
    // A job is listed even when its asset has no reading at all: the row stays and only its
    // reading is null.
    ASSERT_EQ(noReading.size(), 1);
    EXPECT_TRUE(noReading.first().readingValue.isNull());
    // The job above was filed under OTHER-ASSET, so this also shows that the name has to match as
    // a whole.
    EXPECT_TRUE(jobsFor(QStringLiteral("OTHER")).isEmpty());
}

// The link row can be given a description of its own, but what is read back must be the one on the
// child's asset row.
TEST_F(CustomerAssetsTest, AChildRowShowsTheChildsOwnDescription)
{
    addAsset(QStringLiteral("COPIER-HM1"));
    // Here the child is a real asset with a description. In addFullAsset() FINISHER-1 is only a
    // name in the link, which would leave nothing to show.
    exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETDESCRIPTION) "
                        "values ('FINISHER-1', 'Harbour Marine', 'Finisher unit')"));
    // The description typed here differs from the child's own, so the check can tell which of the
    // two wins.
    exec(QStringLiteral("insert into CUSTASSETHIERARCHY (CUSTASSETNAME, CHILDASSETNAME, CHILDASSETDESCRIPTION) "
                        "values ('COPIER-HM1', 'FINISHER-1', 'typed')"));
    // No condition is needed, because the link above is the only one in this test.
    EXPECT_EQ(committed(QStringLiteral("select CHILDASSETDESCRIPTION from CUSTASSETHIERARCHY")).toString(),
              QStringLiteral("Finisher unit"));
}

} // namespace
