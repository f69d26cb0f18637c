// The service office's road through the real windows at 1366x768, typed
// and clicked as a user does: Service → "Service Orders Required", the
// winch's due service ticked and grouped into a job order, the job found
// on "Job Orders" and the schedule row carrying its number; "Service
// Confirmations", the crane's e-mail reminder and a letter one produced
// (the mail client and the output runs recorded by their stand-ins) and
// both marked sent; "Warranty List", a W12 warranty typed and its expiry a
// year on; "Company Assets", VAN1 made a service asset of its site on the
// ANNUAL plan. The rows stored are read back, and each window lies whole
// on the screen.
#include "roadtest.h"

#include "../core/standins.h"

#include "common/datasetlocate.h"
#include "common/frmqrylookup.h"
#include "core/frmmain.h"
#include "core/outputhost.h"
#include "jobs/frmjoborders.h"
#include "platform/ui/dbcontrols.h"
#include "service/calendardateedit.h"
#include "service/frmassets.h"
#include "service/frmserviceconfirmations.h"
#include "service/frmserviceordersrequired.h"
#include "service/frmwarrantylist.h"
#include "setup/frmselectoption.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

using service::TfrmServiceConfirmations;
using service::TfrmServiceOrdersRequired;

class ServiceRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        // The mail client and the outputs are the stand-ins': what the
        // screens hand them is written down.
        realOutput = coretest::installOutputStandIn();
        coretest::standIns().SendEmailThroughClient =
            [this](const QString &subject, const QString &body, const QString &, bool, bool, const QStringList &,
                   const QStringList &recipients, const QString &) {
                mails << subject + QLatin1Char('|') + recipients.join(QLatin1Char(';')) + QLatin1Char('|') + body;
            };
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &a) {
            runs << a.OutputName + QLatin1Char(' ') + a.ConditionValues;
        };
    }

    void TearDown() override
    {
        coretest::standIns() = coretest::StandIns{};
        core::installOutputHost(realOutput);
        ScreenRoadTest::TearDown();
    }

    static void tick(QAbstractButton *box)
    {
        ASSERT_TRUE(box);
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        settle();
    }

    // Each cell's text shows whole in its column (the ticks aside).
    static void cellsShowWhole(ui::TGridDBTableView *view)
    {
        const QFontMetrics metrics(view->font());
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (view->columns().at(c)->properties.kind == ui::EditorKind::CheckBox)
                continue;
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                const QString text = view->model()->index(r, c).data().toString();
                EXPECT_LE(metrics.horizontalAdvance(text) + 8, view->columnWidth(c))
                    << view->columns().at(c)->caption().toStdString() << " cuts \"" << text.toStdString() << '"';
            }
        }
    }

    static QString today(int offset = 0) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate); }

    QString schedule(const QString &where, const char *columns) const
    {
        return rows(QStringLiteral("select %1 from CUSTASSETSCHEDULE where %2 order by PLANNEDDATE")
                        .arg(QLatin1String(columns), where));
    }

    QStringList mails, runs;
    core::OutputHost *realOutput = nullptr;
};

TEST_F(ServiceRoadTest, TheWinchsDueServiceBecomesAGroupedJobOrder)
{
    // Service → "Service Orders Required": due by today + 14 (the company's
    // horizon), the winch's service of three days ago, and the crane's two
    // services of days 6 (its agreed date) and 10.
    QPointer<TfrmServiceOrdersRequired> f = openFromMenu<TfrmServiceOrdersRequired>(
        main->ServiceMenu, QStringLiteral("acServiceOrdersRequired"), QStringLiteral("Service Orders Required"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("service-orders-required"));
    ROAD_STEP(cellsShowWhole(f->tvServiceConfirmations));
    EXPECT_EQ(f->dueBy(), QDate::currentDate().addDays(14));
    QStringList listed;
    for (int row = 0; row < f->tblServiceConfirmations_->recordCount(); ++row)
        listed << f->tblServiceConfirmations_->valueAt(row, QStringLiteral("AssetName")).toString();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"CRANE-HM2", "CRANE-HM2", "WINCH-HM1"}));

    // The winch's row ticked on its Detail page and saved.
    ASSERT_TRUE(common::LocateDataSourceByKey(f->tblServiceConfirmations_, QStringLiteral("AssetName"),
                                              QStringLiteral("WINCH-HM1")));
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    fitsTheScreen(f);
    picture(f, QStringLiteral("service-orders-required-detail"));
    ROAD_STEP(tick(f->chkSelected));
    ROAD_STEP(saveQuietly(f));
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();

    // "Generate Job Orders for Selected Services" → "Select Option":
    // grouped per customer and job type.
    onDialog(QStringLiteral("Select Option"), [](QWidget *w) {
        auto *d = qobject_cast<setup::TfrmSelectOption *>(w);
        ASSERT_TRUE(d);
        fitsTheScreen(d);
        picture(d, QStringLiteral("service-select-option"));
        QTest::mouseClick(d->rbGrouped, Qt::LeftButton, {}, QPoint(8, d->rbGrouped->height() / 2));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    const int mark = messageMark();
    ROAD_STEP(click(f, QStringLiteral("Generate Job Orders for Selected Services")));
    settle(20);
    EXPECT_TRUE(dialogSeen[QStringLiteral("Select Option")]);
    EXPECT_EQ(messagesSince(mark), QStringList{service::kJobOrderCreationComplete});
    EXPECT_TRUE(!f || !f->isVisible());

    // One job of the winch, its number on the winch's schedule row and the
    // run's row; the crane's services untouched.
    const QString jobNo = schedule(QStringLiteral("CUSTASSETNAME = 'WINCH-HM1'"), "JOBORDERNUMBER");
    ASSERT_FALSE(jobNo.isEmpty());
    EXPECT_EQ(schedule(QStringLiteral("CUSTASSETNAME = 'CRANE-HM2'"), "coalesce(JOBORDERNUMBER, '-')"),
              QStringLiteral("-;-"));
    EXPECT_EQ(rows(QStringLiteral("select count(*), list(JOBORDERNUMBER) from GROUPASSETJOBS")),
              QStringLiteral("1|") + jobNo);

    // Jobs → "Job Orders": the job found, of Harbour Marine's winch, due
    // the service's date, its notes the service's, the template's two
    // tasks the winch's (named as the template names them: only a job of
    // several assets tells their tasks apart by the asset's name).
    auto *job = openFromMenu<jobs::TfrmJobOrders>(main->JobsMenu, QStringLiteral("acJobOrders"),
                                                  QStringLiteral("Job Orders"));
    ASSERT_TRUE(job);
    fitsTheScreen(job);
    ROAD_STEP(findAndShow(job, jobNo));
    fitsTheScreen(job);
    picture(job, QStringLiteral("service-job-order"));
    EXPECT_EQ(fieldText(job->qryMasterEntry_, "CUSTOMER"), QStringLiteral("Harbour Marine"));
    EXPECT_EQ(fieldText(job->qryMasterEntry_, "JOBTYPE"), QStringLiteral("SERVICE"));
    EXPECT_EQ(fieldText(job->qryMasterEntry_, "PROJECTORASSET"), QStringLiteral("WINCH-HM1"));
    EXPECT_EQ(job->qryMasterEntry_->fieldByName(QStringLiteral("REQUIREDDATE")).value().toDate(),
              QDate::currentDate().addDays(-3));
    EXPECT_TRUE(fieldText(job->qryMasterEntry_, "ORDERNOTES").contains(QStringLiteral("Check the brake band for wear")));
    EXPECT_EQ(rows(QStringLiteral("select list(ASSETNAME || ':' || TASKNAME, ',') from (select ASSETNAME, TASKNAME "
                                  "from JOBTASKS where ORDERNUMBER = :N order by TASKSEQUENCE)"),
                   {{QStringLiteral("N"), jobNo}}),
              QStringLiteral("WINCH-HM1:WORK,WINCH-HM1:LOAD TEST,WINCH-HM1:KIT"));
    job->close();
    settle();

    // Ordered once: the screen opened again no longer lists the winch.
    f = openFromMenu<TfrmServiceOrdersRequired>(main->ServiceMenu, QStringLiteral("acServiceOrdersRequired"),
                                                QStringLiteral("Service Orders Required"));
    ASSERT_TRUE(f);
    for (int row = 0; row < f->tblServiceConfirmations_->recordCount(); ++row)
        EXPECT_NE(f->tblServiceConfirmations_->valueAt(row, QStringLiteral("AssetName")).toString(),
                  QStringLiteral("WINCH-HM1"));
    f->close();
    settle();
}

TEST_F(ServiceRoadTest, TheCranesRemindersGoByEmailAndLetterAndAreMarkedSent)
{
    // A second unconfirmed service of the crane on day 12, its reminder
    // style not yet chosen.
    exec(QStringLiteral("insert into CUSTASSETSCHEDULE (CUSTASSETNAME, PLANNEDDATE, JOBTYPE, TEMPLATECODE, "
                        "CONFIRMATIONSTATUS, REMINDERCONTACTNAME) values ('CRANE-HM2', current_date + 12, 'SERVICE', "
                        "'WINCH SERVICE', 'NotConfirmed', 'Pat Quay')"));
    const QString letterId = schedule(QStringLiteral("PLANNEDDATE = current_date + 12"), "SYSUNIQUEID");

    // Service → "Service Confirmations": due today, the crane's reminders
    // 14 days ahead of days 10 and 12 are due; its confirmed day-5 service
    // is not listed.
    auto *f = openFromMenu<TfrmServiceConfirmations>(main->ServiceMenu, QStringLiteral("acServiceConfirmations"),
                                                     QStringLiteral("Service Confirmations"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("service-confirmations"));
    EXPECT_EQ(f->dueBy(), QDate::currentDate());
    ASSERT_EQ(f->qryConfirmations_->recordCount(), 2);
    ROAD_STEP(cellsShowWhole(f->DBListView));

    // The day-12 row's reminder goes by letter, chosen on its Detail page.
    ASSERT_TRUE(common::LocateDataSourceByKey(f->qryConfirmations_, QStringLiteral("SYSUNIQUEID"), letterId));
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    fitsTheScreen(f);
    picture(f, QStringLiteral("service-confirmations-detail"));
    ROAD_STEP(choose(f->cmbReminderStyle, QStringLiteral("Letter")));
    ROAD_STEP(saveQuietly(f));
    EXPECT_EQ(schedule(QStringLiteral("SYSUNIQUEID = ") + letterId, "REMINDERSTYLE"), QStringLiteral("Letter"));
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();

    // Both ticked and their reminders produced: the e-mail in the mail
    // client with the confirmation text filled in, one "Reminder Letter"
    // run of the letter row.
    ROAD_STEP(click(f, QStringLiteral("Select All Confirmations")));
    const int mark = messageMark();
    QTest::mouseClick(f->btnGenerate, Qt::LeftButton);
    settle(20);
    ASSERT_EQ(mails.size(), 1) << shownSince(mark).toStdString();
    const QStringList mail = mails.first().split(QLatin1Char('|'));
    EXPECT_EQ(mail.value(0), QStringLiteral("Planned service of CRANE-HM2"));
    EXPECT_TRUE(mail.value(1).contains(QStringLiteral("pat.quay@harbour.example"))) << mails.first().toStdString();
    EXPECT_TRUE(mail.value(2).startsWith(QStringLiteral("Dear Pat Quay,"))) << mails.first().toStdString();
    EXPECT_TRUE(mail.value(2).contains(QStringLiteral("Your Boat yard crane is due for its planned service on ")))
        << mails.first().toStdString();
    EXPECT_EQ(runs, QStringList{service::kReminderLetter + QStringLiteral(" \"SCREENPARAM;") + letterId + QLatin1Char('"')});

    // Both rows marked sent today; the confirmed one as it was.
    EXPECT_EQ(schedule(QStringLiteral("CUSTASSETNAME = 'CRANE-HM2'"),
                       "REMINDERSTYLE || ' ' || REMINDERSENT || ' ' || REMINDERDATE"),
              QStringLiteral("Email 1 %1;Email 1 %2;Letter 1 %2").arg(today(-9), today()));
    f->close();
    settle();
}

TEST_F(ServiceRoadTest, AW12WarrantyTypedExpiresAYearOn)
{
    // Service → "Warranty List" → Add: Harbour Marine's warranty under W12
    // (12 calendar months) from today.
    auto *f = openFromMenu<service::TfrmWarrantyList>(main->ServiceMenu, QStringLiteral("acWarrantyList"),
                                                      QStringLiteral("Warranty List"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("service-warranty-list"));
    f->acAdd->trigger();
    settle();
    ASSERT_TRUE(f->qryMasterEntry_->isEditing());
    ROAD_STEP(choose(qobject_cast<QComboBox *>(editor(f, "cbxCustomerOrSupplier")), QStringLiteral("Customer")));
    ROAD_STEP(type(editor(f, "edtCompany"), QStringLiteral("Harbour Marine")));
    ROAD_STEP(type(editor(f, "edtWarrantyCode"), QStringLiteral("W12")));
    ROAD_STEP(type(editor(f, "edtSerialNo"), QStringLiteral("WN-0148")));
    settle();
    fitsTheScreen(f);
    picture(f, QStringLiteral("service-warranty-entry"));
    const QString expiry = QDate::currentDate().addMonths(12).toString(Qt::ISODate);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("WARRANTYEXPIRYDATE")).value().toDate().toString(Qt::ISODate),
              expiry);
    EXPECT_EQ(fieldText(f->qryMasterEntry_, "WARRANTYCOVERS"), QStringLiteral("Labour and Parts"));
    ROAD_STEP(saveQuietly(f));
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(rows(QStringLiteral("select WARRANTYCUSTOMER, WARRANTYCODE, WARRANTYDESCRIPTION, WARRANTYSTARTDATE, "
                                  "WARRANTYEXPIRYDATE, WARRANTYSTATUS, SERIALNO, WARRANTYNO from WARRANTYLIST")),
              QStringLiteral("Harbour Marine|W12|12 month parts and labour|%1|%2|Valid|WN-0148|1").arg(today(), expiry));
    f->close();
    settle();
}

TEST_F(ServiceRoadTest, TheVanBecomesAServiceAssetOfItsSiteOnTheAnnualPlan)
{
    // General → "Company Assets" → VAN1 (of Head Office): "Create Service
    // Asset", the plan ANNUAL picked from its list.
    auto *f = openFromMenu<service::TfrmAssets>(main->GeneralMenu, QStringLiteral("acAsset"),
                                                QStringLiteral("Company Assets"));
    ASSERT_TRUE(f);
    fitsTheScreen(f);
    picture(f, QStringLiteral("service-company-assets"));
    ROAD_STEP(findAndShow(f, QStringLiteral("VAN1")));
    fitsTheScreen(f);
    picture(f, QStringLiteral("service-company-asset-van1"));
    ASSERT_TRUE(f->btnCreateServiceAsset->isEnabled());
    bool picked = false;
    whenModalUp([](QWidget *w) { return qobject_cast<common::TfrmqryLookup *>(w) != nullptr; },
                [&picked](QWidget *w) {
                    auto *lookup = static_cast<common::TfrmqryLookup *>(w);
                    fitsTheScreen(lookup);
                    ui::TGridDBTableView *list = lookup->DBView;
                    for (int r = 0; r < list->dataModel()->rowCount(); ++r)
                        for (int c = 0; c < int(list->columns().size()); ++c)
                            if (!picked && list->dataModel()->text(r, c) == QLatin1String("ANNUAL")) {
                                list->setFocusedRow(r);
                                picked = true;
                            }
                    lookup->btnClose->click();
                });
    const int mark = messageMark();
    ROAD_STEP(click(f, QStringLiteral("Create Service Asset")));
    settle();
    EXPECT_TRUE(picked) << "ANNUAL was not offered";
    EXPECT_EQ(messagesSince(mark), QStringList());

    // A customer asset of the site, its services three, six and twelve
    // months on, linked to the van; made once.
    EXPECT_EQ(rows(QStringLiteral("select CUSTOMER, CUSTASSETSTATUS, CUSTASSETDESCRIPTION from CUSTOMERASSETMASTER "
                                  "where CUSTASSETNAME = 'VAN1'")),
              QStringLiteral("Head Office|Active|Service van"));
    EXPECT_EQ(schedule(QStringLiteral("CUSTASSETNAME = 'VAN1'"), "PLANNEDDATE, JOBTYPE, TEMPLATECODE"),
              QDate::currentDate().addMonths(3).toString(Qt::ISODate) + QStringLiteral("|SERVICE|;") +
                  QDate::currentDate().addMonths(6).toString(Qt::ISODate) + QStringLiteral("|SERVICE|;") +
                  QDate::currentDate().addYears(1).toString(Qt::ISODate) + QStringLiteral("|SERVICE|WINCH SERVICE"));
    EXPECT_EQ(rows(QStringLiteral("select LINKEDCUSTASSETNAME from RESOURCEMASTER where RESOURCENAME = 'VAN1'")),
              QStringLiteral("VAN1"));
    EXPECT_EQ(qobject_cast<QLineEdit *>(editor(f, "edtServiceAsset"))->text(), QStringLiteral("VAN1"));
    EXPECT_FALSE(f->btnCreateServiceAsset->isEnabled());
    fitsTheScreen(f);
    f->close();
    settle();
}

} // namespace
