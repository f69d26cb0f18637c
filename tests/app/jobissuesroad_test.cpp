// The job transactions road of a user on the demonstration company at
// 1366x768: "Job Transactions" from the Jobs menu; a new issue batch whose
// lines are prefilled from what J1001 still needs, a freight line typed
// beside them, and the batch posted into J1001's actuals; then a delivery of
// J1001 to Harbour Marine, prefilled, its delivery document printed and
// read from the PDF, and marked delivered without touching the job.
#include "roadtest.h"

#include "jobs/frmjobissues.h"
#include "jobs/frmjobissuesprefill.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QPushButton>

namespace {

using jobs::TfrmJobIssues;

const QString kJobIssuesRoadShots = QStringLiteral("/tmp/jobissuesroad");

class JobIssuesRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        qputenv("TARVANE_ROAD_SHOTS", kJobIssuesRoadShots.toUtf8());
    }

    void TearDown() override
    {
        if (batches)
            batches->close();
        settle();
        ScreenRoadTest::TearDown();
    }

    static void looked(QWidget *w, const QString &name, const QStringList &knownWide = {})
    {
        fitsTheScreen(w, knownWide);
        picture(w, name);
    }

    // A new batch of the style, stored on the way to its Lines page.
    void newBatch(const QString &style, const QString &reference, const QString &order = {})
    {
        batches->acAdd->trigger();
        settle();
        ASSERT_EQ(batches->pcMaster->currentWidget(), batches->tsDetail);
        ROAD_STEP(choose(batches->findChild<QComboBox *>(QStringLiteral("cbxIssueStyle")), style));
        ROAD_STEP(type(editor(batches, "edtReference"), reference));
        if (!order.isEmpty())
            ROAD_STEP(type(editor(batches, "edtOrderNumber"), order));
        settle();
        batches->pcMaster->setCurrentWidget(batches->tsLines);
        settle();
        ASSERT_EQ(batches->pcMaster->currentWidget(), batches->tsLines) << "the new batch was not stored";
    }

    // "Select Job for Prefilling Issues" on J1001, all its lines.
    void prefillFromJ1001(const QString &shot, bool fixedOrder)
    {
        onDialog(QStringLiteral("Prefill Job Issues"), [shot, fixedOrder](QWidget *w) {
            auto *d = qobject_cast<jobs::TfrmJobIssuesPrefill *>(w);
            ASSERT_NE(d, nullptr);
            picture(d, shot);
            if (fixedOrder)
                EXPECT_EQ(d->edtOrderNumber->text(), QStringLiteral("J1001"));
            else
                type(d->edtOrderNumber, QStringLiteral("J1001"));
            settle();
            d->rbAllLines->setFocus();
            QTest::keyClick(d->rbAllLines, Qt::Key_Space);
            settle();
            d->btnOK->click();
        });
        batches->btnPrefill->click();
        settle();
        EXPECT_TRUE(dialogSeen[QStringLiteral("Prefill Job Issues")]);
    }

    QString batchNo() const { return batches->qryMasterEntry_->fieldByName(QStringLiteral("ISSUEBATCHNO")).asString(); }

    QPointer<TfrmJobIssues> batches;
};

TEST_F(JobIssuesRoadTest, J1001IsIssuedFromABatchAndDeliveredWithItsDocument)
{
    batches = openFromMenu<TfrmJobIssues>(main->JobsMenu, QStringLiteral("acJobIssues"),
                                          QStringLiteral("Job Transactions"));
    ASSERT_TRUE(batches);
    looked(batches, QStringLiteral("01-list"));
    // The demonstration company's two batches: the workshop issues waiting
    // and the delivery already printed.
    EXPECT_EQ(rows(QStringLiteral("select ISSUESTYLE, ISSUESTATUS, PICKPRINTSTATUS, DELIVERYPRINTSTATUS, (select "
                                  "count(*) from JOBISSUELINES L where L.ISSUEBATCHNO = B.ISSUEBATCHNO) from JOBISSUES B "
                                  "order by ISSUEBATCHNO")),
              QStringLiteral("Issue|InProgress|Not Printed|Not Printed|2;Delivery|InProgress|Printed|Printed|1"));

    // An issue batch: what J1001 still needs, and a freight line typed.
    ROAD_STEP(newBatch(QStringLiteral("Issue"), QStringLiteral("Slipway issues")));
    const QString issueBatch = batchNo();
    ROAD_STEP(prefillFromJ1001(QStringLiteral("02-prefill"), false));
    // Every planned line of J1001 that is not labour comes in once.
    const QString planned = rows(QStringLiteral("select LINECODE from JOBLINES where ORDERNUMBER = 'J1001' and CODETYPE "
                                                "<> 'Labour Code' order by LINECODE"));
    EXPECT_EQ(rows(QStringLiteral("select LINECODE from JOBISSUELINES where ISSUEBATCHNO = %1 order by LINECODE")
                       .arg(issueBatch)),
              planned);
    const int prefilled = batches->qryDetailLines_->recordCount();
    ASSERT_GT(prefilled, 0);

    batches->acAdd->trigger();
    settle();
    ASSERT_TRUE(batches->qryDetailLines_->isEditing());
    ui::TGridDBTableView *v = batches->DBViewLines;
    const int row = std::max(0, batches->qryDetailLines_->recNo());
    ROAD_STEP(typeIntoCell(v, row, QStringLiteral("ORDERNUMBER"), QStringLiteral("J1001")));
    settle();
    ROAD_STEP(typeIntoCell(v, row, QStringLiteral("TASKNAME"), QStringLiteral("WORK")));
    settle();
    ROAD_STEP(typeIntoCell(v, row, QStringLiteral("CODETYPE"), QStringLiteral("Descriptor Code")));
    settle();
    ROAD_STEP(typeIntoCell(v, row, QStringLiteral("LINECODE"), QStringLiteral("FREIGHT")));
    settle();
    ROAD_STEP(typeIntoCell(v, row, QStringLiteral("ISSUEQTY"), QStringLiteral("1")));
    settle();
    ROAD_STEP(typeIntoCell(v, row, QStringLiteral("ISSUEUNITCOST"), QStringLiteral("25")));
    settle();
    batches->acSave->trigger();
    settle();
    ASSERT_FALSE(batches->qryDetailLines_->isEditing()) << shownSince(0).toStdString();
    EXPECT_EQ(batches->qryDetailLines_->recordCount(), prefilled + 1);
    // The typed freight took its unit and description from the descriptor.
    EXPECT_EQ(rows(QStringLiteral("select LINEUNIT, LINEDESCRIPTION, cast(ISSUEQTY as integer), cast(ISSUEUNITCOST as "
                                  "numeric(9,2)), LINESTATUS from JOBISSUELINES where ISSUEBATCHNO = %1 and LINECODE = "
                                  "'FREIGHT' and LINENUMBER is null")
                       .arg(issueBatch)),
              QStringLiteral("EA|Freight and handling|1|25.00|InProgress"));
    looked(batches, QStringLiteral("03-issue-lines"), {QStringLiteral("DBViewLines")});

    batches->pcMaster->setCurrentWidget(batches->tsDetail);
    settle();
    ASSERT_TRUE(batches->btnPost->isEnabled());
    const QString actualsBefore = rows(QStringLiteral("select count(*) from JOBLINESACTUALS where ORDERNUMBER = 'J1001'"));
    int mark = messageMark();
    batches->btnPost->click();
    settle();
    EXPECT_EQ(messagesSince(mark), (QStringList{QStringLiteral("Are you sure you wish to post this batch now?"),
                                                QStringLiteral("Posting is complete")}))
        << shownSince(mark).toStdString();
    looked(batches, QStringLiteral("04-issue-posted"));
    // One actual per batch line, from the batch; the freight at its typed
    // cost on J1001's freight line (line 20, the only freight line of WORK).
    EXPECT_EQ(rows(QStringLiteral("select count(*) from JOBLINESACTUALS where ORDERNUMBER = 'J1001'")).toInt(),
              actualsBefore.toInt() + prefilled + 1);
    EXPECT_EQ(rows(QStringLiteral("select L.LINENUMBER, cast(A.ACTUALQTY as integer), cast(A.ACTUALUNITCOST as "
                                  "numeric(9,2)), A.ISSUESOURCE from JOBLINESACTUALS A join JOBLINES L on "
                                  "L.SYSUNIQUEID = A.HEADERSYSUNIQUEID where A.RECEIPTNUMBER = %1 and A.LINECODE = "
                                  "'FREIGHT' and A.ACTUALUNITCOST = 25")
                       .arg(issueBatch)),
              QStringLiteral("20|1|25.00|Issues"));
    EXPECT_EQ(rows(QStringLiteral("select ISSUESTATUS, APPROVALSTATUS, (select count(*) from JOBISSUELINES L where "
                                  "L.ISSUEBATCHNO = B.ISSUEBATCHNO and L.LINESTATUS = 'Updated') from JOBISSUES B "
                                  "where ISSUEBATCHNO = %1")
                       .arg(issueBatch)),
              QStringLiteral("Updated|Approved|%1").arg(prefilled + 1));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from BLOCKORDERRECALCULATE")), QStringLiteral("0"));
    EXPECT_FALSE(batches->btnPost->isEnabled());

    // A delivery of J1001: the address comes from the job, the lines from
    // what J1001 still has to get, and the delivery document is printed.
    batches->pcMaster->setCurrentWidget(batches->tsList);
    settle();
    ROAD_STEP(newBatch(QStringLiteral("Delivery"), QStringLiteral("Winch to the slipway"), QStringLiteral("J1001")));
    const QString delivery = batchNo();
    EXPECT_EQ(rows(QStringLiteral("select DELIVERYCUSTOMER, NOPOSTINGOFISSUES from JOBISSUES where ISSUEBATCHNO = %1")
                       .arg(delivery)),
              QStringLiteral("Harbour Marine|1"));
    ROAD_STEP(prefillFromJ1001(QStringLiteral("05-delivery-prefill"), true));
    ASSERT_GT(batches->qryDetailLines_->recordCount(), 0);
    looked(batches, QStringLiteral("06-delivery-lines"), {QStringLiteral("DBViewLines")});
    const QString firstCode = rows(QStringLiteral("select first 1 LINECODE from JOBISSUELINES where ISSUEBATCHNO = %1 "
                                                  "order by LINECODE")
                                       .arg(delivery));

    batches->pcMaster->setCurrentWidget(batches->tsDetail);
    settle();
    looked(batches, QStringLiteral("07-delivery-detail"));
    // "Report Options" → Screen; the preview kept as a PDF.
    onDialog(QStringLiteral("Report Options"), [](QWidget *w) {
        fitsTheScreen(w);
        auto *toScreen = w->findChild<QPushButton *>(QStringLiteral("btnScreen"));
        ASSERT_TRUE(toScreen);
        toScreen->click();
    });
    mark = messageMark();
    const QString text = previewedPdf(QStringLiteral("jobdelivery.pdf"), [this] {
        batches->findChild<QPushButton *>(QStringLiteral("btnDelivery"))->click();
        settle(20);
    });
    ASSERT_FALSE(text.isEmpty()) << "no delivery was shown: " << shownSince(mark).toStdString();
    for (const QString &held : {delivery, QStringLiteral("J1001"), QStringLiteral("Harbour Marine"), firstCode,
                                QStringLiteral("Page 1 of 1")})
        EXPECT_TRUE(text.contains(held)) << "the delivery lacks " << held.toStdString() << ":\n" << text.toStdString();

    const QString actualsNow = rows(QStringLiteral("select count(*) from JOBLINESACTUALS where ORDERNUMBER = 'J1001'"));
    mark = messageMark();
    ASSERT_TRUE(batches->btnPost->isEnabled());
    batches->btnPost->click();
    settle();
    EXPECT_EQ(messagesSince(mark), QStringList{QStringLiteral("Job Delivery Updated")}) << shownSince(mark).toStdString();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from JOBLINESACTUALS where ORDERNUMBER = 'J1001'")), actualsNow);
    EXPECT_EQ(rows(QStringLiteral("select ISSUESTATUS from JOBISSUES where ISSUEBATCHNO = %1").arg(delivery)),
              QStringLiteral("Updated"));
    looked(batches, QStringLiteral("08-delivered"));
}

} // namespace
