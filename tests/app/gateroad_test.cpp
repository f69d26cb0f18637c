// The automatic gate of the demonstration company through the real windows
// at 1366x768: "Sales Orders" → Add for Harbour Marine, a GATE-AUTO line
// whose rules script asks the width (2.5 m typed into the question form),
// prices the line and writes its bill and the installation line; the order
// saved, its rows read back and printed to PDF; the same gate on J1001 of
// "Job Orders"; then "Custom Products" → GATE-AUTO → "Test Script" for
// Harbour Marine, whose "Function Results" list every call the script made
// and wrote nothing. The figures worked out by hand:
//
//   price   150.00 + 60.00 x 1.5 + 0.45 x 8 x 2.5 = 150 + 90 + 9 = 249.00
//   bill    a Cut step; BOLT-M8 8 x 2.5 = 20 a gate; 60 x 2.5 = 150 Minutes
//   install INSTALL 1 at 85.00, its price given (PRICEOVERRIDE 1)
#include "roadtest.h"

#include "../common/lookuptest.h"
#include "../scripting/questiondriver.h"

#include "common/frmqrylookup.h"
#include "core/frmmain.h"
#include "jobs/frmjoborders.h"
#include "platform/ui/actions.h"
#include "sales/frmneworder.h"
#include "sales/frmsalesorders.h"
#include "scripting/host/frmcustomproducts.h"
#include "scripting/host/frmscriptqa.h"

#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

using sales::TfrmNewOrder;
using sales::TfrmSalesOrders;

class GateRoadTest : public demotest::ScreenRoadTest {
protected:
    // The width typed into the one question the gate's script asks, as the
    // salesperson types it, the form's picture kept and the question read;
    // a second question is a fault and is cancelled.
    static std::deque<scripttest::QuestionStep> widthAnswered(const QString &shot, QString *question)
    {
        return {[shot, question](scripting::TfrmScriptQA *form, QWidget *editor) {
                    const int last = form->DBView ? form->DBView->rowCount() - 1 : -1;
                    if (last >= 0 && form->DBView->item(last, 0))
                        *question = form->DBView->item(last, 0)->text();
                    fitsTheScreen(form);
                    picture(form, shot);
                    scripttest::typeAnswer(editor, QStringLiteral("2.5"));
                },
                [](scripting::TfrmScriptQA *form, QWidget *) {
                    ADD_FAILURE() << "the gate's script asked a second question";
                    form->btnCancel->click();
                }};
    }

    void TearDown() override
    {
        lookuptest::stopModalDrivers();
        for (QWidget *w : {static_cast<QWidget *>(order.data()), static_cast<QWidget *>(job.data())})
            if (w)
                w->close();
        settle();
        ScreenRoadTest::TearDown();
    }

    QString salesLines(const char *columns) const
    {
        return rows(QStringLiteral("select %1 from SALESLINES where ORDERNUMBER = :N order by LINENUMBER, SYSUNIQUEID")
                        .arg(QLatin1String(columns)),
                    {{QStringLiteral("N"), orderNo}});
    }
    QString ofLine(const char *sql, qint64 key) const
    {
        return rows(QString::fromLatin1(sql), {{QStringLiteral("K"), key}});
    }

    // Sales → Sales Orders, Add: DELIVERY for Harbour Marine, an order.
    void addOrderForHarbourMarine()
    {
        order = openFromMenu<TfrmSalesOrders>(main->SalesMenu, QStringLiteral("acSalesOrders"),
                                              QStringLiteral("Sales Orders"));
        ASSERT_TRUE(order);
        fitsTheScreen(order);
        onDialog(QStringLiteral("Sales Order Creation"), [](QWidget *w) {
            auto *d = qobject_cast<TfrmNewOrder *>(w);
            ASSERT_TRUE(d);
            type(d->edtType, QStringLiteral("DELIVERY"));
            type(d->edtCustSupplier, QStringLiteral("Harbour Marine"));
            d->btnOK->click();
        });
        order->acAdd->trigger();
        settle();
        ASSERT_TRUE(dialogSeen[QStringLiteral("Sales Order Creation")]) << "Add showed no \"Sales Order Creation\"";
        orderNo = fieldText(order->qryMasterEntry_, "ORDERNUMBER");
        ASSERT_FALSE(orderNo.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    }

    // A GATE-AUTO line: the script asks the width, 2.5 is typed; the line
    // takes the script's price and description, the installation line is
    // there beside it, and the bill and the answer are the line's.
    void gateLineOnTheOrder()
    {
        QString question;
        scripttest::QuestionDriver answers(widthAnswered(QStringLiteral("gate-sales-question"), &question));
        const int mark = messageMark();
        ROAD_STEP(typeDocumentLine(order.data(), QStringLiteral("Item Code"), QStringLiteral("GATE-AUTO"),
                                   QStringLiteral("1")));
        EXPECT_EQ(question, QStringLiteral("Gate width (m)"));
        EXPECT_EQ(messagesSince(mark), QStringList());
        // The installation the script added shows beside the gate.
        EXPECT_EQ(order->qryDetailLines_->recordCount(), 2);
        // Every price column of a line: wider than the window by design.
        fitsTheScreen(order, {QStringLiteral("DBViewLines")});
        picture(order, QStringLiteral("gate-sales-lines"));

        // The script ran before the gate's line was stored: the order's
        // highest number was none, so the installation took 10 and the gate,
        // stored after it, gave way to 20.
        EXPECT_EQ(salesLines("LINENUMBER, LINECODE, LINEDESCRIPTION, cast(ORDERQTY as numeric(18,2)), "
                             "cast(STANDARDUNITPRICE as numeric(18,2)), cast(ORDERUNITPRICE as numeric(18,2)), "
                             "PRICEOVERRIDE"),
                  QStringLiteral("10|INSTALL|Installation labour|1.00|85.00|85.00|1;"
                                 "20|GATE-AUTO|Automatic gate 2.5 m wide|1.00|249.00|249.00|0"));
        const qint64 gate = rows(QStringLiteral("select SYSUNIQUEID from SALESLINES where ORDERNUMBER = :N and "
                                                "LINECODE = 'GATE-AUTO'"),
                                 {{QStringLiteral("N"), orderNo}})
                                .toLongLong();
        ASSERT_GT(gate, 0);
        EXPECT_EQ(ofLine("select ITEMCODE, ITEMDESCRIPTION, cast(ASSEMBLYDURATION as integer), ASSEMBLYDURATIONSCALE "
                         "from SALESBOMMASTER where SALESLINESYSUNIQUEID = :K",
                         gate),
                  QStringLiteral("GATE-AUTO|Automatic gate|150|Minutes"));
        EXPECT_EQ(ofLine("select STEPNAME, CODETYPE, LINECODE, cast(PERQTY as integer), RUNORSETUP from SALESBOMLINES "
                         "where SALESLINESYSUNIQUEID = :K",
                         gate),
                  QStringLiteral("Cut|Item Code|BOLT-M8|20|Run"));
        EXPECT_EQ(ofLine("select ITEMCODE, QUESTIONTEXT, ANSWERVALUE from SALESBOMQUESTIONS where "
                         "SALESLINESYSUNIQUEID = :K",
                         gate),
                  QStringLiteral("GATE-AUTO|Gate width (m)|2.5"));
    }

    // The order on paper: both lines with their prices.
    void printTheOrder()
    {
        activate(order);
        order->pcMaster->setCurrentWidget(order->tsDetail);
        settle();
        const QString text = previewedPdf(QStringLiteral("gate-order.pdf"), [&] {
            ui::TAction *screen = order->MasterActions->find(QStringLiteral("acDirectScreen"));
            ASSERT_TRUE(screen);
            screen->execute();
            settle(20);
        });
        EXPECT_TRUE(text.contains(QStringLiteral("Harbour Marine"))) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("GATE-AUTO"), QStringLiteral("249.00")})) << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("INSTALL"), QStringLiteral("85.00")})) << text.toStdString();
    }

    // Jobs → Job Orders, J1001: the same gate on a job line, its bill in the
    // job's tables.
    void gateLineOnTheJob()
    {
        job = openFromMenu<jobs::TfrmJobOrders>(main->JobsMenu, QStringLiteral("acJobOrders"),
                                                QStringLiteral("Job Orders"));
        ASSERT_TRUE(job);
        ROAD_STEP(openRecord(job.data(), "ORDERNUMBER", QStringLiteral("J1001")));
        QString question;
        scripttest::QuestionDriver answers(widthAnswered(QStringLiteral("gate-job-question"), &question));
        const int mark = messageMark();
        const int shown = job->qryDetailLines_->recordCount();
        const int highest = rows(QStringLiteral("select max(LINENUMBER) from JOBLINES where ORDERNUMBER = 'J1001'")).toInt();
        ROAD_STEP(typeDocumentLine(job.data(), QStringLiteral("Item Code"), QStringLiteral("GATE-AUTO"),
                                   QStringLiteral("1")));
        EXPECT_EQ(question, QStringLiteral("Gate width (m)"));
        EXPECT_EQ(messagesSince(mark), QStringList());
        // The gate and the installation beside it.
        EXPECT_EQ(job->qryDetailLines_->recordCount(), shown + 2);
        // As on the sales order: the installation after the job's highest
        // line, the gate, stored after it, next.
        EXPECT_EQ(rows(QStringLiteral("select LINENUMBER, LINECODE, PRICEOVERRIDE from JOBLINES where ORDERNUMBER = 'J1001' "
                                      "and LINENUMBER > :H order by LINENUMBER"),
                       {{QStringLiteral("H"), highest}}),
                  QStringLiteral("%1|INSTALL|1;%2|GATE-AUTO|0").arg(highest + 10).arg(highest + 20));
        fitsTheScreen(job);
        picture(job, QStringLiteral("gate-job-lines"));
        const qint64 gate = rows(QStringLiteral("select max(SYSUNIQUEID) from JOBLINES where ORDERNUMBER = 'J1001' and "
                                                "LINECODE = 'GATE-AUTO'"))
                                .toLongLong();
        ASSERT_GT(gate, 0);
        EXPECT_EQ(ofLine("select cast(STANDARDUNITPRICE as numeric(18,2)) from JOBLINES where SYSUNIQUEID = :K", gate),
                  QStringLiteral("249.00"));
        EXPECT_EQ(ofLine("select ITEMCODE, cast(ASSEMBLYDURATION as integer), ASSEMBLYDURATIONSCALE from JOBBOMMASTER "
                         "where JOBLINESYSUNIQUEID = :K",
                         gate),
                  QStringLiteral("GATE-AUTO|150|Minutes"));
        EXPECT_EQ(ofLine("select STEPNAME, CODETYPE, LINECODE, cast(PERQTY as integer) from JOBBOMLINES where "
                         "JOBLINESYSUNIQUEID = :K",
                         gate),
                  QStringLiteral("Cut|Item Code|BOLT-M8|20"));
        EXPECT_EQ(ofLine("select QUESTIONTEXT, ANSWERVALUE from JOBBOMQUESTIONS where JOBLINESYSUNIQUEID = :K", gate),
                  QStringLiteral("Gate width (m)|2.5"));
    }

    // Assembly → Custom Products, GATE-AUTO, "Test Script" for Harbour
    // Marine: the trace of every call and the values the script left, and
    // not a row written.
    void testTheGatesScript()
    {
        QPointer<scripting::TfrmCustomProducts> f = openFromMenu<scripting::TfrmCustomProducts>(
            main->AssemblyMenu, QStringLiteral("acCustomProducts"), QStringLiteral("Custom Products"));
        ASSERT_TRUE(f);
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ITEMCODE"), QStringLiteral("GATE-AUTO")));
        f->pcMaster->setCurrentWidget(f->tsCustomScript);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsCustomScript);
        picture(f, QStringLiteral("gate-custom-product-script"));
        const QString written = rows(QStringLiteral(
            "select (select count(*) from SALESLINES) || '/' || (select count(*) from SALESBOMMASTER) || '/' || "
            "(select count(*) from SALESBOMLINES) || '/' || (select count(*) from SALESBOMQUESTIONS) from RDB$DATABASE"));
        lookuptest::onNextModal([](QWidget *) {
            common::TfrmqryLookup *l = common::frmqryLookup();
            ASSERT_NE(l, nullptr);
            const int at = int(lookuptest::columnTexts(l->DBView, QStringLiteral("CUSTOMER"))
                                   .indexOf(QStringLiteral("Harbour Marine")));
            ASSERT_GE(at, 0);
            l->DBView->setFocusedRow(at);
            l->btnClose->click();
        });
        QString question;
        scripttest::QuestionDriver answers(widthAnswered(QStringLiteral("gate-test-question"), &question));
        const int mark = messageMark();
        ROAD_STEP(click(f, QStringLiteral("Test Script")));
        EXPECT_EQ(question, QStringLiteral("Gate width (m)"));
        EXPECT_EQ(messagesSince(mark), QStringList());
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsTestResults);
        fitsTheScreen(f);
        picture(f, QStringLiteral("gate-function-results"));
        EXPECT_EQ(f->memTest->toPlainText().split(QLatin1Char('\n')),
                  (QStringList{"Function GetStdSellPrice( Item, BOLT-M8 ) Returned: 0.45",
                               "Function InsertBOMHeader(  ) [Test Mode - No Action Perfomed]",
                               "Function InsertBOMStep( Cut, 10, Cut the frame to width,  ) [Test Mode - No Action "
                               "Perfomed]",
                               "Function InsertBOMLine( Cut, item, BOLT-M8, 20, 10, 0, Run, ,  ) [Test Mode - No "
                               "Action Perfomed]",
                               "Function SetRunDuration( 150,  ) [Test Mode - No Action Perfomed]",
                               "Function InsertOrderLine( Descriptor, INSTALL, 1, 85,  ) [Test Mode - No Action "
                               "Perfomed]",
                               "", "*** Script Variable Values ***", "LINEQTY: 1", "LINEUNITPRICE: 249",
                               "CUSTOMPRODUCTDESCRIPTION: Automatic gate 2.5 m wide"}));
        EXPECT_EQ(rows(QStringLiteral(
                      "select (select count(*) from SALESLINES) || '/' || (select count(*) from SALESBOMMASTER) || "
                      "'/' || (select count(*) from SALESBOMLINES) || '/' || (select count(*) from SALESBOMQUESTIONS) "
                      "from RDB$DATABASE")),
                  written);
        f->close();
        settle();
    }

    QPointer<TfrmSalesOrders> order;
    QPointer<jobs::TfrmJobOrders> job;
    QString orderNo;
};

TEST_F(GateRoadTest, AGateConfiguredByItsRulesScriptOnASalesAndAJobOrderAndTestedForACustomer)
{
    ROAD_STEP(addOrderForHarbourMarine());
    ROAD_STEP(gateLineOnTheOrder());
    ROAD_STEP(printTheOrder());
    ROAD_STEP(gateLineOnTheJob());
    ROAD_STEP(testTheGatesScript());
}

} // namespace
