// "Service Orders Required" driven as a service planner drives it: the due
// services listed by the database's rule, ticked (all of them or only
// those a grid filter shows) and ordered through the real job creation,
// grouped per customer and job type or one job each; a refused job leaves
// its services to be ordered again.
#include "../crm/masterstest.h"

#include "core/screenregistry.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "service/calendardateedit.h"
#include "service/frmserviceordersrequired.h"
#include "service/serviceservices.h"
#include "setup/frmselectoption.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using service::TfrmServiceOrdersRequired;

class ServiceOrdersTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        service::RegisterServiceScreens();
        jobs::RegisterJobCreation();
        addCustomer(QStringLiteral("Harbour Marine"));
        addCustomer(QStringLiteral("Quay Cafe"));
        for (const char *sql :
             {"insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
              "values ('SERVICE', 'Customer', 'Automatic', 'S', 'Open')",
              "insert into TEMPLATEMASTER (TEMPLATECODE, TEMPLATEDESCRIPTION) values ('ANNUAL', 'Annual service')",
              "insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, TASKSEQUENCE) "
              "values ('ANNUAL INSPECT', 'ANNUAL', 'INSPECT', 'Inspect', 10)",
              "insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, TASKSEQUENCE) "
              "values ('ANNUAL TEST', 'ANNUAL', 'TEST', 'Load test', 20)"})
            exec(QLatin1String(sql));
        asset("WINCH-HM1", "Harbour Marine", 0, 1);
        asset("CRANE-HM2", "Harbour Marine", 0, 0);
        asset("MIXER-QC", "Quay Cafe", 0, 0);
        service(501, "WINCH-HM1", -3, "Check the brake band");
        service(502, "CRANE-HM2", -1, "");
        service(503, "MIXER-QC", -2, "");
        refreshReads();
    }

    void asset(const char *name, const char *customer, int confirmationRequired, int groupAsset)
    {
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETDESCRIPTION, "
                            "CUSTASSETSTATUS, CONFIRMATIONREQUIRED, GROUPSERVICEASSET) values (:N, :C, :N, 'Active', "
                            ":R, :G)"),
             {{QStringLiteral("N"), QLatin1String(name)},
              {QStringLiteral("C"), QLatin1String(customer)},
              {QStringLiteral("R"), confirmationRequired},
              {QStringLiteral("G"), groupAsset}});
    }

    void service(qint64 id, const char *asset, int plannedInDays, const char *notes,
                 const char *status = "NotConfirmed")
    {
        exec(QStringLiteral("insert into CUSTASSETSCHEDULE (SYSUNIQUEID, CUSTASSETNAME, PLANNEDDATE, JOBTYPE, "
                            "TEMPLATECODE, CONFIRMATIONSTATUS, SERVICENOTES) values (:ID, :A, dateadd(cast(:D as integer) day to current_date), "
                            "'SERVICE', 'ANNUAL', :S, nullif(cast(:T as varchar(100)), ''))"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("A"), QLatin1String(asset)},
              {QStringLiteral("D"), plannedInDays},
              {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("T"), QLatin1String(notes)}});
    }

    TfrmServiceOrdersRequired *openScreen()
    {
        auto *f = openFromAction<TfrmServiceOrdersRequired>("acServiceOrdersRequired");
        settle();
        return f;
    }

    // A click on the box itself, as a user ticks it.
    static void tick(QAbstractButton *box)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        settle();
    }

    static QStringList listedAssets(TfrmServiceOrdersRequired *f)
    {
        QStringList names;
        for (int row = 0; row < f->tblServiceConfirmations_->recordCount(); ++row)
            names << db::variantText(f->tblServiceConfirmations_->valueAt(row, QStringLiteral("AssetName")));
        return names;
    }

    static bool ticked(TfrmServiceOrdersRequired *f, const QString &asset)
    {
        for (int row = 0; row < f->tblServiceConfirmations_->recordCount(); ++row)
            if (db::variantText(f->tblServiceConfirmations_->valueAt(row, QStringLiteral("AssetName"))) == asset)
                return f->tblServiceConfirmations_->valueAt(row, QStringLiteral("SelectLine")).toBool();
        ADD_FAILURE() << asset.toStdString() << " is not listed";
        return false;
    }

    // "Generate Job Orders…" with the option dialog answered: the choice's
    // button, or none (OK without a choice, then Cancel).
    void generate(TfrmServiceOrdersRequired *f, const char *choice)
    {
        bool dialogStayed = false;
        whenModalUp([](QWidget *w) { return qobject_cast<setup::TfrmSelectOption *>(w) != nullptr; },
                    [&](QWidget *w) {
                        auto *dialog = static_cast<setup::TfrmSelectOption *>(w);
                        if (choice)
                            QTest::mouseClick(w->findChild<QRadioButton *>(QLatin1String(choice)), Qt::LeftButton);
                        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
                        if (!choice) {
                            dialogStayed = dialog->isVisible();
                            QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
                        }
                    });
        QTest::mouseClick(f->btnGenerate, Qt::LeftButton);
        settle();
        if (!choice) {
            EXPECT_TRUE(dialogStayed);
        }
    }

    QString orderOf(qint64 schedule) const
    {
        return committed(QStringLiteral("select JOBORDERNUMBER from CUSTASSETSCHEDULE where SYSUNIQUEID = :ID"),
                         {{QStringLiteral("ID"), schedule}})
            .toString()
            .trimmed();
    }
};

// With a filter on the customer, the buttons tick and clear only the rows
// it shows, and generation takes only those even though a hidden row is
// ticked. Grouped, both Harbour Marine services go in one job holding
// each asset's template tasks; the screen closes and the services are no
// longer listed.
TEST_F(ServiceOrdersTest, GroupedRunOrdersTheFilteredRowsInOneJob)
{
    QPointer<TfrmServiceOrdersRequired> f = openScreen();
    ASSERT_TRUE(f);
    EXPECT_EQ(listedAssets(f), QStringList({"WINCH-HM1", "MIXER-QC", "CRANE-HM2"}));
    QTest::mouseClick(f->btnSelectAll, Qt::LeftButton);
    f->tvServiceConfirmations->setColumnFilters({{QStringLiteral("Customer"), QStringLiteral("Harbour")}});
    settle();
    QTest::mouseClick(f->btnDeselectAll, Qt::LeftButton);
    EXPECT_FALSE(ticked(f, "WINCH-HM1"));
    EXPECT_FALSE(ticked(f, "CRANE-HM2"));
    EXPECT_TRUE(ticked(f, "MIXER-QC")); // hidden by the filter: untouched
    QTest::mouseClick(f->btnSelectAll, Qt::LeftButton);

    generate(f, "rbGrouped");
    EXPECT_TRUE(messageTexts().contains(service::kJobOrderCreationComplete)) << messageTexts().join('|').toStdString();
    EXPECT_TRUE(!f || !f->isVisible());

    const QString job = orderOf(501);
    ASSERT_FALSE(job.isEmpty());
    EXPECT_EQ(orderOf(502), job);
    EXPECT_TRUE(orderOf(503).isEmpty());
    EXPECT_EQ(committed(QStringLiteral("select count(*) || ' ' || count(distinct RUNID) || ' ' || "
                                       "list(distinct JOBORDERNUMBER) from GROUPASSETJOBS"))
                  .toString(),
              QStringLiteral("2 1 ") + job);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBHEADER")).toInt(), 1);
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMER || '|' || JOBTYPE || '|' || PROJECTORASSET || '|' || "
                                       "REQUIREDDATE from JOBHEADER"))
                  .toString(),
              QStringLiteral("Harbour Marine|SERVICE|WINCH-HM1|") + QDate::currentDate().addDays(-3).toString(Qt::ISODate));
    EXPECT_EQ(committed(QStringLiteral("select list(ASSETNAME || ':' || TASKNAME, ',') from (select ASSETNAME, "
                                       "TASKNAME from JOBTASKS order by TASKSEQUENCE)"))
                  .toString(),
              QStringLiteral("WINCH-HM1:WINCH-HM1 - INSPECT,WINCH-HM1:WINCH-HM1 - TEST,"
                             "CRANE-HM2:CRANE-HM2 - INSPECT,CRANE-HM2:CRANE-HM2 - TEST"));
    EXPECT_TRUE(committed(QStringLiteral("select ORDERNOTES from JOBHEADER")).toString().contains("Check the brake band"));

    f = openScreen();
    ASSERT_TRUE(f);
    EXPECT_EQ(listedAssets(f), QStringList({"MIXER-QC"}));
}

// One job per service; a service whose job is refused (its customer wants
// a purchase order) stays unordered and is reported, the others stay made.
TEST_F(ServiceOrdersTest, SingleRunMakesAJobEachAndReportsTheOneRefused)
{
    exec(QStringLiteral("update CUSTOMERMASTER set PURCHASEORDERMANDATORY = 1 where CUSTOMER = 'Quay Cafe'"));
    refreshReads();
    QPointer<TfrmServiceOrdersRequired> f = openScreen();
    ASSERT_TRUE(f);
    QTest::mouseClick(f->btnSelectAll, Qt::LeftButton);
    generate(f, "rbSingle");
    EXPECT_TRUE(!f || !f->isVisible());
    EXPECT_FALSE(orderOf(501).isEmpty());
    EXPECT_FALSE(orderOf(502).isEmpty());
    EXPECT_NE(orderOf(501), orderOf(502));
    EXPECT_TRUE(orderOf(503).isEmpty());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBHEADER")).toInt(), 2);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKS where ASSETNAME = 'WINCH-HM1'")).toInt(), 2);
    const QStringList texts = messageTexts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString &t) {
        return t.contains("MIXER-QC") && t.contains("Please enter a Purchase Order");
    })) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(service::kJobOrderCreationComplete));
}

// Nothing ticked: refused before the question. OK without a choice keeps
// the dialog; Cancel then writes nothing and leaves the screen open.
TEST_F(ServiceOrdersTest, NothingIsWrittenWithoutATickOrAChoice)
{
    TfrmServiceOrdersRequired *f = openScreen();
    ASSERT_TRUE(f);
    QTest::mouseClick(f->btnGenerate, Qt::LeftButton);
    settle();
    EXPECT_EQ(messageTexts(), QStringList({service::kSelectAtLeastOneLine}));

    ui::clearShownMessages();
    QTest::mouseClick(f->btnSelectAll, Qt::LeftButton);
    generate(f, nullptr);
    EXPECT_EQ(messageTexts(), QStringList({setup::kSelectAnOption}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from GROUPASSETJOBS")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBHEADER")).toInt(), 0);
}

// The rule of the list: the agreed service date, else the planned one, on
// or before the due-by date; ordered services, inactive assets and (with
// the box) unconfirmed services of assets that ask for confirmation left
// out; the colour by how near the date is; "Group Asset" ticked only for 1.
TEST_F(ServiceOrdersTest, TheListFollowsTheDueRuleAndTheExcludeBox)
{
    asset("PUMP-HM3", "Harbour Marine", 1, 0);
    asset("OLD-HM4", "Harbour Marine", 0, 0);
    exec(QStringLiteral("update CUSTOMERASSETMASTER set CUSTASSETSTATUS = 'InActive' where CUSTASSETNAME = 'OLD-HM4'"));
    service(504, "PUMP-HM3", 3, "");                  // unconfirmed, confirmation asked: orange
    service(505, "PUMP-HM3", 5, "", "Confirmed");      // confirmed: kept by the box
    service(506, "CRANE-HM2", 60, "");                 // agreed within the due days below
    service(507, "CRANE-HM2", -30, "");                // agreed after the due-by date
    service(508, "OLD-HM4", -1, "");                   // inactive asset
    service(509, "CRANE-HM2", -5, "");                 // ordered already
    exec(QStringLiteral("update CUSTASSETSCHEDULE set SERVICEDATE = current_date + 9 where SYSUNIQUEID = 506"));
    exec(QStringLiteral("update CUSTASSETSCHEDULE set SERVICEDATE = current_date + 20 where SYSUNIQUEID = 507"));
    exec(QStringLiteral("update CUSTASSETSCHEDULE set JOBORDERNUMBER = 'S9' where SYSUNIQUEID = 509"));
    exec(QStringLiteral("update SERVICERULES set SERVICEDUEDAYSHORIZON = 10"));
    refreshReads();
    TfrmServiceOrdersRequired *f = openScreen();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->dueBy(), QDate::currentDate().addDays(10));

    struct Expect {
        qint64 schedule;
        int colour;
        bool groupAsset;
    };
    const auto rows = [&] {
        QList<Expect> got;
        for (int r = 0; r < f->tblServiceConfirmations_->recordCount(); ++r)
            got.append({db::variantInt64(f->tblServiceConfirmations_->valueAt(r, QStringLiteral("ScheduleID"))),
                        f->tblServiceConfirmations_->valueAt(r, QStringLiteral("CURRENTDUECOLOUR")).toInt(),
                        f->tblServiceConfirmations_->valueAt(r, QStringLiteral("GROUPASSET")).toBool()});
        return got;
    };
    const QList<Expect> expected = {{501, 255, true},   {503, 255, false},  {502, 255, false},
                                    {504, 42495, false}, {505, 42495, false}, {506, 65280, false}};
    const auto same = [](const QList<Expect> &a, const QList<Expect> &b) {
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i)
            if (a[i].schedule != b[i].schedule || a[i].colour != b[i].colour || a[i].groupAsset != b[i].groupAsset)
                return false;
        return true;
    };
    EXPECT_TRUE(same(rows(), expected));

    tick(f->chkExclude);
    settle();
    QList<Expect> withoutUnconfirmed = expected;
    withoutUnconfirmed.removeAt(3);
    EXPECT_TRUE(same(rows(), withoutUnconfirmed));
}

// The due-by date takes no typing; a date picked from the calendar reads
// the list again. Without "Customer Assets" additional fields the grid
// has its fixed columns only; with one, its column follows, named for the
// layouts, and holds the asset's value.
TEST_F(ServiceOrdersTest, DueDateFromTheCalendarOnlyAndTheAdditionalColumns)
{
    TfrmServiceOrdersRequired *f = openScreen();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->tvServiceConfirmations->columns().size(), 14);
    const QDate today = QDate::currentDate();
    f->dteDueBy->setFocus();
    QTest::keyClicks(f->dteDueBy, QStringLiteral("01012099"));
    QTest::keyClick(f->dteDueBy, Qt::Key_Up);
    EXPECT_EQ(f->dueBy(), today);

    QWidget *calendar = f->dteDueBy->calendarWindow();
    ASSERT_TRUE(calendar);
    calendar->show();
    auto *pick = calendar->findChild<QCalendarWidget *>();
    ASSERT_TRUE(pick);
    pick->setSelectedDate(today.addDays(-2));
    emit pick->activated(today.addDays(-2));
    settle();
    EXPECT_EQ(f->dueBy(), today.addDays(-2));
    EXPECT_EQ(listedAssets(f), QStringList({"WINCH-HM1", "MIXER-QC"}));
    f->close();
    settle();

    exec(QStringLiteral("insert into ADDITIONALFIELDS (MODULENAME, ADDFIELDCAPTION, ADDFIELDTYPE, SORTSEQUENCE, "
                        "FIELDASSIGNEDTO) values ('Customer Assets', 'Berth', 'Text', 1, 'ADDITIONALFIELD_1')"));
    exec(QStringLiteral("update CUSTOMERASSETMASTER set ADDITIONALFIELD_1 = 'B7' where CUSTASSETNAME = 'WINCH-HM1'"));
    refreshReads();
    f = openScreen();
    ASSERT_TRUE(f);
    ASSERT_EQ(f->tvServiceConfirmations->columns().size(), 15);
    ui::TGridColumn *berth = f->tvServiceConfirmations->columns().last();
    EXPECT_EQ(berth->caption(), QStringLiteral("Berth"));
    EXPECT_EQ(berth->objectName(), QStringLiteral("cxColumn_tvServiceConfirmationsADDITIONALFIELD_1"));
    EXPECT_EQ(f->tblServiceConfirmations_->valueAt(0, QStringLiteral("ADDITIONALFIELD_1")).toString(), "B7");
}

// A service date and notes changed on the Detail page are the schedule
// row's: stored when the row is saved, and the job made takes them.
TEST_F(ServiceOrdersTest, DetailDateAndNotesReachTheScheduleAndTheJob)
{
    TfrmServiceOrdersRequired *f = openScreen();
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_FALSE(f->grpFilter->isEnabled());
    tick(f->chkSelected);
    const QDate agreed = QDate::currentDate().addDays(4);
    f->dteServiceDate->setFocus();
    f->dteServiceDate->selectAll();
    QTest::keyClicks(f->dteServiceDate, agreed.toString(f->dteServiceDate->displayFormat()));
    f->memNotes->setFocus();
    f->memNotes->selectAll();
    QTest::keyClicks(f->memNotes, QStringLiteral("Bring the long sling"));
    f->dteServiceDate->setFocus(); // leaving the notes writes them
    settle();
    QTest::keyClick(f, Qt::Key_F6);
    settle();
    EXPECT_FALSE(f->tblServiceConfirmations_->isEditing()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(committed(QStringLiteral("select SERVICEDATE || '|' || SERVICENOTES || '|' || PLANNEDDATE "
                                       "from CUSTASSETSCHEDULE where SYSUNIQUEID = 501"))
                  .toString(),
              agreed.toString(Qt::ISODate) + QStringLiteral("|Bring the long sling|")
                  + QDate::currentDate().addDays(-3).toString(Qt::ISODate));

    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    generate(f, "rbSingle");
    EXPECT_EQ(committed(QStringLiteral("select REQUIREDDATE || '|' || ORDERNOTES from JOBHEADER")).toString(),
              agreed.toString(Qt::ISODate) + QStringLiteral("|Bring the long sling"));
}

} // namespace
