// "Order Inventory Availability": the database's allocation of free stock
// to open orders in their priority sequence, the run dialog's new and
// previous runs, and what the results screen does with the orders flagged
// available (release, delivery creation, printing), with the orders read
// back as stored.
#include "../items/itemstest.h"
#include "../core/standins.h"

#include "documents/frmselectdate.h"
#include "inventory/availability/frmorderavailability.h"
#include "inventory/availability/frmorderavailabilityresults.h"
#include "inventory/availability/orderavailabilityrules.h"
#include "inventory/inventoryscreens.h"
#include "items/itemservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QLabel>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {

using namespace inventory;

// Runs the allocation against a small fixed stock and checks both sides of its result: the rows of
// the run and the orders they were taken from. The fixture seeds 15 of BOLT-M8, two customers and
// the rules a new run takes its settings from. A test adds orders with salesOrder() or jobOrder(),
// then writes settings and generates with generate() or goes through the run dialog. runRow()
// reads the run's own copy of an order, while committed() reads the source tables. Questions are
// answered by answerYes(), which must come before the action that asks them and be undone before
// the test ends.
class OrderAvailabilityTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        inventory::RegisterInventoryScreens();
        // Stock is entered as an INVENTORYTRANSACTIONS row and not written to INVENTORY directly;
        // the tests count on that giving 15 in INVENTORY. The rules row supplies what the run
        // dialog fills into a new run, among it the Full Order policy and the 30 days for required
        // dates.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS) values ('BOLT-M8', 'Bolt M8', 'EA', 'Active')",
                 "insert into ITEMUNITS (ITEMCODE, TOUNIT, CONVERSIONFACTOR) values ('BOLT-M8', 'EA', 1)",
                 "insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'Head Office')",
                 "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')",
                 "insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Joinery', 'Trade')",
                 "insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Quay Builders', 'Trade')",
                 "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, ITEMCODE, "
                 "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY, LASTCOST) values ('ADJUSTMENT', 'Stock Take', "
                 "'Opening', current_date, 'BOLT-M8', 'MAIN', 'A1', 'EA', 15, 1)",
                 "update INVREPLENISHMENTRULES set AVAILABILITYPRIORITYSEQUENCE1 = 'Required Date', "
                 "AVAILABILITYFULFILMENTPOLICY = 'Full Order', AVAILABILITYINCLUDESALES = 1, AVAILABILITYINCLUDEJOBS = 1, "
                 "AVAILABILITYINCLUDEASSEMBLIES = 1, AVAILABILITYREQUIREDHORIZONDAYS = 30, "
                 "AVAILABILITYSUPPLYHORIZONDAYS = 60"})
            exec(QLatin1String(sql));
    }

    // Makes an open order with a single line for BOLT-M8 and nothing picked, so the whole quantity
    // is still wanted. The required date counts from today: 0 is today, and values up to 30 stay
    // within the limit that generate() writes.
    void salesOrder(const QString &number, const QString &customer, const QString &style, int requiredInDays,
                    double qty)
    {
        // Worked out once and bound to both inserts, so header and line carry the same required
        // date.
        const QVariantMap p{{QStringLiteral("R"), QDate::currentDate().addDays(requiredInDays)}};
        exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, BILLINGCUSTOMER, ORDERSTATUS, ORDERSTYLE, "
                            "ORDERDATE, REQUIREDDATE, SITENAME) values (:N, :C, :C, 'Open', :S, current_date, :R, "
                            "'Head Office')"),
             {{QStringLiteral("N"), number},
              {QStringLiteral("C"), customer},
              {QStringLiteral("S"), style},
              {QStringLiteral("R"), p.value(QStringLiteral("R"))}});
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                            "LINEUNIT, LINESTATUS, REQUIREDDATE, ORDERQTY, TOTALPICKEDQTY) values (:N, 1, 'Item Code', "
                            "'BOLT-M8', 'Bolt M8', 'EA', 'Open', :R, :Q, 0)"),
             {{QStringLiteral("N"), number}, {QStringLiteral("R"), p.value(QStringLiteral("R"))}, {QStringLiteral("Q"), qty}});
    }

    // Every job is for Harbour Joinery, of type Install and required today, so two jobs differ
    // only in number, status and quantity. The customer and job type turn up again in the
    // conditions a job sheet is printed with.
    void jobOrder(const QString &number, const QString &status, double qty)
    {
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, JOBTYPE, ORDERDATE, REQUIREDDATE) "
                            "values (:N, 'Harbour Joinery', :S, 'Install', current_date, current_date)"),
             {{QStringLiteral("N"), number}, {QStringLiteral("S"), status}});
        exec(QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                            "LINESTATUS, ORDERQTY, TOTALISSUEDQTY) values (:N, 1, 'Item Code', 'BOLT-M8', 'Bolt M8', "
                            "'EA', 'Open', :Q, 0)"),
             {{QStringLiteral("N"), number}, {QStringLiteral("Q"), qty}});
    }

    // The run's settings written as a new run would, then generated.
    void generate(const QString &policy)
    {
        // The previous settings row goes first, so one row remains however often a test generates.
        exec(QStringLiteral("delete from ORDERAVAILABILITY"));
        // All three order classes are included, up to 30 days ahead. Supply is switched on but
        // gets no limit date here; the test that checks supply writes its own settings row for
        // that reason.
        exec(QStringLiteral("insert into ORDERAVAILABILITY (PRIORITYSEQUENCEONE, ORDERFULFILMENTPOLICY, INCLUDESALES, "
                            "INCLUDEJOBS, INCLUDEASSEMBLIES, UPTOREQUIREDDATE, INCLUDESUPPLY) values ('Required Date', "
                            ":P, 1, 1, 1, current_date + 30, 1)"),
             {{QStringLiteral("P"), policy}});
        // The call takes no arguments, so the settings row has to be in place before it.
        items::GenerateOrderAvailability();
    }

    // The fields text is put into the statement as it stands, so it can be one column or an
    // expression joining several; the order number is bound. In SQL a null part makes the whole
    // joined text null, which is why callers wrap a column that may be empty in coalesce. A null
    // reads back as an empty string.
    QString runRow(const QString &number, const char *fields)
    {
        return committed(QStringLiteral("select %1 from ORDERAVAILABILITYORDERS where ORDERNUMBER = :N")
                             .arg(QLatin1String(fields)),
                         {{QStringLiteral("N"), number}})
            .toString();
    }

    // A settings row is what makes the dialog offer the previous run: 1 after generate(), 0 after
    // a cancelled new run.
    int settingsRows() { return committed(QStringLiteral("select count(*) from ORDERAVAILABILITY")).toInt(); }

    // Answers Yes to every question and keeps the texts asked.
    void answerYes()
    {
        // The lambda holds this, so a test has to reset the answerer with an empty one before the
        // fixture goes away. A message that offers no Yes gets its default button, which keeps
        // plain notices from being answered with a button they do not have.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            asked << r.text;
            return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
    }
    // GoogleTest builds a new fixture for each test, so the list starts empty and a test can
    // compare it as a whole.
    QStringList asked;
};

// Two delivery orders of 10 against 15 free, the earlier required first.
TEST_F(OrderAvailabilityTest, AllocatesFreeStockInSequenceByPolicy)
{
    salesOrder(QStringLiteral("SO1"), QStringLiteral("Harbour Joinery"), QStringLiteral("Delivery"), 1, 10);
    salesOrder(QStringLiteral("SO2"), QStringLiteral("Quay Builders"), QStringLiteral("Delivery"), 2, 10);
    // SO1 takes 10 of the 15 and leaves 5 for SO2, which wants 10. Under Full Order SO2 gets
    // nothing and is not available: 2|0|1 with 0 allocated. Under Partial it gets the 5 and is
    // available with a shortage: 2|1|1. A customer who takes full deliveries only brings SO2 back
    // to 2|0|1, although the policy is still Partial.
    struct Case {
        const char *policy;
        bool secondFullDeliveryOnly;
        const char *first, *second; // seq|available|shortages
        double secondAllocated;
    } cases[] = {
        {"Full Order", false, "1|1|0", "2|0|1", 0},
        {"Partial", false, "1|1|0", "2|1|1", 5},
        {"Partial", true, "1|1|0", "2|0|1", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.policy) + (c.secondFullDeliveryOnly ? " full delivery only" : ""));
        // Written in each round, 0 as well as 1, so no case depends on what the one before it
        // left, and done before generate() so that the run sees it.
        exec(QStringLiteral("update CUSTOMERMASTER set FULLDELIVERYONLY = :F where CUSTOMER = 'Quay Builders'"),
             {{QStringLiteral("F"), c.secondFullDeliveryOnly ? 1 : 0}});
        generate(QLatin1String(c.policy));
        const char *fields = "SEQUENCENUMBER || '|' || ISAVAILABLE || '|' || SHORTAGESEXIST";
        EXPECT_EQ(runRow(QStringLiteral("SO1"), "LINECOUNT"), QStringLiteral("1"));
        EXPECT_EQ(runRow(QStringLiteral("SO1"), fields), QLatin1String(c.first));
        EXPECT_EQ(runRow(QStringLiteral("SO2"), fields), QLatin1String(c.second));
        // The allocation is kept on the line, so the order is reached through the line's
        // HEADERSYSUNIQUEID.
        EXPECT_DOUBLE_EQ(committed(QStringLiteral("select L.STOCKALLOCATIONQTY from ORDERAVAILABILITYLINES L join "
                                                  "ORDERAVAILABILITYORDERS O on O.SYSUNIQUEID = L.HEADERSYSUNIQUEID "
                                                  "where O.ORDERNUMBER = 'SO2'"))
                             .toDouble(),
                         c.secondAllocated);
        // The shortage is 5 in all three cases: 20 wanted against 15 in stock. It is counted per
        // item, so it stays 5 even where SO2 was allocated nothing and 5 are left over.
        EXPECT_EQ(committed(QStringLiteral("select ITEMCODE || '|' || cast(SHORTAGEQTY as integer) from "
                                           "ORDERAVAILABILITYSHORTAGES"))
                      .toString(),
                  QStringLiteral("BOLT-M8|5"));
    }
    // The stock itself is never touched by a run.
    EXPECT_DOUBLE_EQ(committed(QStringLiteral("select sum(INVENTORYQTY) from INVENTORY where ITEMCODE = 'BOLT-M8'"))
                         .toDouble(),
                     15);
}

// A run started while another workstation generates is refused at once.
TEST_F(OrderAvailabilityTest, SecondWorkstationIsRefusedWhileOneGenerates)
{
    salesOrder(QStringLiteral("SO1"), QStringLiteral("Harbour Joinery"), QStringLiteral("Delivery"), 1, 10);
    // A finished run is needed first: its settings row is what the other side locks, and its
    // results are what the refused runs must leave in place.
    generate(QStringLiteral("Full Order"));
    // A second attachment to the same database plays the other workstation, since a lock held by a
    // transaction only stands in the way of other transactions.
    db::Database &other = testsupport::sharedAttachment(company);
    db::Transaction holding(&other, db::TransactionParams::write());
    holding.start();
    db::Query lock(&other, QStringLiteral("select SYSUNIQUEID from ORDERAVAILABILITY with lock"), &holding);
    lock.execute();
    // Firebird locks the rows of a "with lock" select as they are fetched, so the loop has to read
    // them even though it does nothing with them.
    while (lock.next()) {
    }
    // Closing the query does not give up the lock. It lasts until the transaction ends, which is
    // the rollback after both attempts.
    lock.close();
    const int orders = committed(QStringLiteral("select count(*) from ORDERAVAILABILITYORDERS")).toInt();
    QString refusal;
    try {
        // The service itself throws. If it went through, refusal would stay empty and the last
        // check of the test would fail.
        items::GenerateOrderAvailability();
    } catch (const db::DbError &e) {
        refusal = db::composedMessage(e, db::errorEventKind(e));
    }
    // The screens' run through the planning runner says so and keeps the
    // results that are there.
    ui::clearShownMessages();
    // The same refusal, but through the function the screens use: it returns false and shows the
    // message where the service threw.
    EXPECT_FALSE(GenerateOrderAvailabilityResults());
    holding.rollback();
    // The whole list is compared, so the refusal must be shown once and with no other message
    // beside it.
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("An availability run is being generated at another workstation, please try again")});
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ORDERAVAILABILITYORDERS")).toInt(), orders);
    EXPECT_EQ(refusal, QStringLiteral("An availability run is being generated at another workstation, please try again"));
}

TEST_F(OrderAvailabilityTest, NewRunThenCancelLeavesNoSettingsAndTheNextOpeningStartsANewRun)
{
    generate(QStringLiteral("Full Order"));
    ASSERT_EQ(settingsRows(), 1);
    {
        TfrmOrderAvailability dialog(false, QString());
        // The settings row left by generate() makes the previous run the preselected choice, and
        // its settings cannot be changed.
        EXPECT_TRUE(dialog.rbOpenPreviousRun->isChecked());
        EXPECT_FALSE(dialog.findChild<QCheckBox *>(QStringLiteral("chbxIncludeSales"))->isEnabled());
        // Choosing a new run is final for this dialog: both choices are disabled afterwards, and
        // only OK or Cancel lead on.
        dialog.rbCreateNewRun->click();
        EXPECT_FALSE(dialog.rbCreateNewRun->isEnabled());
        EXPECT_FALSE(dialog.rbOpenPreviousRun->isEnabled());
        // The date agrees with the 30 days the seeded rules give for required dates.
        EXPECT_EQ(dialog.qryOrderAvailability_->fieldByName(QStringLiteral("UPTOREQUIREDDATE")).value().toDate(),
                  QDate::currentDate().addDays(30));
        dialog.btnCancel->click();
    }
    // Cancel does not bring the earlier settings back: the count goes from 1 to 0, and so the next
    // dialog has no previous run to offer.
    EXPECT_EQ(settingsRows(), 0);
    TfrmOrderAvailability next(false, QString());
    EXPECT_TRUE(next.rbCreateNewRun->isChecked());
}

TEST_F(OrderAvailabilityTest, FromAReceiptTheNewRunIsRestrictedToItUnlessThereAreNoRules)
{
    {
        // There are no settings yet, so the dialog starts on a new run by itself. The receipt
        // number is handed over as text and lands in the settings as the number 77.
        TfrmOrderAvailability dialog(false, QStringLiteral("77"));
        EXPECT_TRUE(dialog.rbCreateNewRun->isChecked());
        db::DataSet &s = *dialog.qryOrderAvailability_;
        EXPECT_EQ(s.fieldByName(QStringLiteral("SPECIFICRECEIPT")).value().toInt(), 1);
        EXPECT_EQ(s.fieldByName(QStringLiteral("RECEIPTNUMBER")).value().toInt(), 77);
        EXPECT_EQ(s.fieldByName(QStringLiteral("ORDERFULFILMENTPOLICY")).asString(), QStringLiteral("Full Order"));
        // Leaves no settings row behind, so the second dialog starts a new run under the same
        // conditions and differs only in the missing rules.
        dialog.btnCancel->click();
    }
    // With no rules row the new run's settings stay unfilled, and that includes the receipt,
    // although its number is passed again. The fields must be null and not 0.
    exec(QStringLiteral("delete from INVREPLENISHMENTRULES"));
    TfrmOrderAvailability dialog(false, QStringLiteral("77"));
    db::DataSet &s = *dialog.qryOrderAvailability_;
    EXPECT_TRUE(s.fieldByName(QStringLiteral("SPECIFICRECEIPT")).value().isNull());
    EXPECT_TRUE(s.fieldByName(QStringLiteral("RECEIPTNUMBER")).value().isNull());
    EXPECT_TRUE(s.fieldByName(QStringLiteral("ORDERFULFILMENTPOLICY")).value().isNull());
}

// OK on a new run saves the settings, generates and opens the results.
TEST_F(OrderAvailabilityTest, OkGeneratesAndOpensTheResults)
{
    salesOrder(QStringLiteral("SO1"), QStringLiteral("Harbour Joinery"), QStringLiteral("Delivery"), 1, 10);
    {
        TfrmOrderAvailability dialog(true, QString());
        dialog.btnOK->click();
    }
    // The dialog is already destroyed here. The results screen lives on its own and is fetched
    // through its accessor, so the test has to close it at the end.
    TfrmOrderAvailabilityResults *results = OrderAvailabilityResultsScreen();
    ASSERT_NE(results, nullptr);
    // Only the frame of the label is compared, since the text between the brackets depends on when
    // the run was made.
    EXPECT_TRUE(results->lblLastRun->text().startsWith(QStringLiteral("Last Run: [")));
    EXPECT_TRUE(results->lblLastRun->text().endsWith(QStringLiteral("]")));
    EXPECT_EQ(results->qryOrders_->recordCount(), 1);
    EXPECT_EQ(results->qryOrders_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("SO1"));
    QStringList release, print;
    for (QAction *a : results->pmnuRelease->actions())
        release << a->text();
    // Comparing the list as a whole fixes the order of the entries as well as their texts.
    EXPECT_EQ(release, (QStringList{QStringLiteral("Jobs - Open to InProgress"),
                                    QStringLiteral("Assemblies - Open to InProgress"),
                                    QStringLiteral("Delivery Sales - Create Deliveries"),
                                    QStringLiteral("Counter Sales - Open to InProgress")}));
    // Another test picks its print entry by position, so a change to this menu has to be carried
    // over there.
    EXPECT_EQ(results->pmnuPrint->actions().size(), 10);
    results->close();
}

TEST_F(OrderAvailabilityTest, CounterReleaseTouchesOnlyCounterOrders)
{
    salesOrder(QStringLiteral("SO1"), QStringLiteral("Harbour Joinery"), QStringLiteral("Counter"), 1, 5);
    salesOrder(QStringLiteral("SO2"), QStringLiteral("Quay Builders"), QStringLiteral("Delivery"), 1, 5);
    generate(QStringLiteral("Full Order"));
    // Two orders of 5 fit into the 15, so both are available. This has to hold before the release:
    // if SO2 were not available, its staying Open would say nothing about the order style.
    ASSERT_EQ(runRow(QStringLiteral("SO2"), "ISAVAILABLE"), QStringLiteral("1"));
    // The result is the number of orders released.
    EXPECT_EQ(ReleaseAvailableOrders(AvailabilityRelease::Counter), 1);
    // Reads the order itself, while runRow() reads the run's copy of its status. A release has to
    // move both, and for the delivery order both must stay Open.
    const auto header = [this](const char *n) {
        return committed(QStringLiteral("select ORDERSTATUS from SALESHEADER where ORDERNUMBER = :N"),
                         {{QStringLiteral("N"), QLatin1String(n)}})
            .toString();
    };
    EXPECT_EQ(header("SO1"), QStringLiteral("InProgress"));
    EXPECT_EQ(runRow(QStringLiteral("SO1"), "ORDERSTATUS"), QStringLiteral("InProgress"));
    EXPECT_EQ(header("SO2"), QStringLiteral("Open"));
    EXPECT_EQ(runRow(QStringLiteral("SO2"), "ORDERSTATUS"), QStringLiteral("Open"));
}

// A job closed at another workstation after the run keeps "Closed".
TEST_F(OrderAvailabilityTest, JobReleaseLeavesAJobClosedMeanwhile)
{
    jobOrder(QStringLiteral("J1"), QStringLiteral("Open"), 2);
    jobOrder(QStringLiteral("J2"), QStringLiteral("Open"), 2);
    generate(QStringLiteral("Full Order"));
    // Done after the run, so the run still lists J2 as Open while the job itself is already
    // Closed. The release therefore has to look at the job's present status and not only at the
    // run's row.
    exec(QStringLiteral("update JOBHEADER set ORDERSTATUS = 'Closed' where ORDERNUMBER = 'J2'"));
    EXPECT_EQ(ReleaseAvailableOrders(AvailabilityRelease::Jobs), 1);
    const auto job = [this](const char *n) {
        return committed(QStringLiteral("select ORDERSTATUS from JOBHEADER where ORDERNUMBER = :N"),
                         {{QStringLiteral("N"), QLatin1String(n)}})
            .toString();
    };
    EXPECT_EQ(job("J1"), QStringLiteral("InProgress"));
    EXPECT_EQ(job("J2"), QStringLiteral("Closed"));
    // The run's copy stays Open too: a job that is passed over gets no change in either place.
    EXPECT_EQ(runRow(QStringLiteral("J2"), "ORDERSTATUS"), QStringLiteral("Open"));
}

TEST_F(OrderAvailabilityTest, DeliveriesSkipCreditStopAndDeliveredOrdersAndACancelledDateMakesNone)
{
    // Three orders of 4 make 12 of the 15, so stock holds none of them back, and all are due
    // today. What separates them is set after the run: SO2's customer goes on credit stop and SO3
    // already has a delivery number, which leaves SO1.
    salesOrder(QStringLiteral("SO1"), QStringLiteral("Harbour Joinery"), QStringLiteral("Delivery"), 0, 4);
    salesOrder(QStringLiteral("SO2"), QStringLiteral("Quay Builders"), QStringLiteral("Delivery"), 0, 4);
    salesOrder(QStringLiteral("SO3"), QStringLiteral("Harbour Joinery"), QStringLiteral("Delivery"), 0, 4);
    generate(QStringLiteral("Full Order"));
    // Changed after generate(), so it is the making of deliveries, and not the run, that has to
    // notice the credit stop.
    exec(QStringLiteral("update CUSTOMERMASTER set ONCREDITSTOP = 1 where CUSTOMER = 'Quay Builders'"));
    // No delivery is made for this number; the row only has to carry one. It is written before the
    // results are shown, so the screen reads it with its list.
    exec(QStringLiteral("update ORDERAVAILABILITYORDERS set SALESDELIVERYNUMBER = 999 where ORDERNUMBER = 'SO3'"));
    const auto deliveries = [this] { return committed(QStringLiteral("select count(*) from SALESDELIVERYHEADER")).toInt(); };

    ShowOrderAvailabilityResults();
    TfrmOrderAvailabilityResults *results = OrderAvailabilityResultsScreen();
    ASSERT_NE(results, nullptr);
    QAction *create = results->findChild<QAction *>(QStringLiteral("mnuCreateDeliveries"));
    ASSERT_NE(create, nullptr);
    // Answers the confirmation only. The date dialog is a form of its own and is handled by
    // whenModal.
    answerYes();
    // The date asked is cancelled: nothing made, no row changed.
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<documents::TfrmSelectDate *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select Date"));
        EXPECT_EQ(dialog->lblPrompt->text(), QStringLiteral("Create Deliveries Up To"));
        dialog->btnCancel->click();
    });
    create->trigger();
    EXPECT_EQ(deliveries(), 0);
    // The delivery number is still null here; coalesce turns it into 0, which gives "0Open" where
    // the joined text would otherwise be null.
    EXPECT_EQ(runRow(QStringLiteral("SO1"), "coalesce(SALESDELIVERYNUMBER, 0) || ORDERSTATUS"), QStringLiteral("0Open"));

    // A new handler for the second date dialog, this time accepting the date it shows. That SO1
    // gets its delivery shows that this date covers an order due today.
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<documents::TfrmSelectDate *>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->btnOK->click();
    });
    create->trigger();
    ui::setMessageAnswerer({});
    // The action was triggered twice with the same question, so only the first entry is compared.
    EXPECT_EQ(asked.first(), QStringLiteral("Are you sure you wish to create Sales Deliveries?"));
    EXPECT_EQ(deliveries(), 1);
    EXPECT_EQ(committed(QStringLiteral("select ORDERNUMBER from SALESDELIVERYHEADER")).toString(), QStringLiteral("SO1"));
    EXPECT_EQ(runRow(QStringLiteral("SO1"), "ORDERSTATUS"), QStringLiteral("InProgress"));
    // The number is given out when the delivery is made, so the check is that there is one and not
    // which.
    EXPECT_NE(runRow(QStringLiteral("SO1"), "SALESDELIVERYNUMBER"), QString());
    EXPECT_EQ(runRow(QStringLiteral("SO2"), "coalesce(SALESDELIVERYNUMBER, 0) || ORDERSTATUS"), QStringLiteral("0Open"));
    // The number SO3 had is kept and not replaced by a new one.
    EXPECT_EQ(runRow(QStringLiteral("SO3"), "SALESDELIVERYNUMBER"), QStringLiteral("999"));
    results->close();
}

// "Job Sheets - Not Printed" asks, leaves a printed job out and prints the
// others directly on the default printer with the job's conditions.
TEST_F(OrderAvailabilityTest, JobSheetsNotPrintedSkipPrintedJobs)
{
    jobOrder(QStringLiteral("J1"), QStringLiteral("Open"), 2);
    jobOrder(QStringLiteral("J2"), QStringLiteral("Open"), 2);
    exec(QStringLiteral("update JOBHEADER set PRINTSTATUS = 'Printed' where ORDERNUMBER = 'J2'"));
    generate(QStringLiteral("Full Order"));
    QList<core::OutputRunArgs> runs;
    // The output runner is replaced by one that notes its arguments, so nothing is printed. It
    // holds runs by reference and therefore has to be taken out again before this test returns.
    coretest::standIns().RunOutputByName = [&runs](const core::OutputRunArgs &a) { runs << a; };
    ShowOrderAvailabilityResults();
    TfrmOrderAvailabilityResults *results = OrderAvailabilityResultsScreen();
    ASSERT_NE(results, nullptr);
    answerYes();
    // Picked by position: the entry for job sheets not yet printed is the first of the print menu,
    // as the question checked below confirms.
    results->pmnuPrint->actions().at(0)->trigger();
    ui::setMessageAnswerer({});
    coretest::standIns().RunOutputByName = {};
    EXPECT_EQ(asked, QStringList{QStringLiteral("Are you sure you wish to print available Job Orders Not Printed?")});
    // An ASSERT, because first() on an empty list is not allowed. One run for two available jobs
    // means that J2, marked as printed, was left out.
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().OutputName, QStringLiteral("Job Order"));
    // A condition is a quoted pair of name and value with a semicolon between them; here the value
    // is the job's order number.
    EXPECT_EQ(runs.first().ConditionValues, QStringLiteral("\"SCREENPARAM;J1\""));
    EXPECT_EQ(runs.first().DeviceIndex, 2);
    EXPECT_EQ(runs.first().PrinterName, QStringLiteral("Default"));
    EXPECT_EQ(runs.first().Copies, 1);
    // Three such pairs joined by commas. Install and Harbour Joinery come from jobOrder(), while
    // Trade is not on the job and has to be looked up from the customer.
    EXPECT_EQ(runs.first().SpecificFormConditions,
              QStringLiteral("\"Job Type;Install\",\"Customer Type;Trade\",\"Customer;Harbour Joinery\""));
    results->close();
}

// "Priority" orders by the order's priority, then the customer's, lowest
// first; the item short lists its open purchase lines due by the supply
// date as supply, and a receipt-restricted run takes only the orders the
// receipt is allocated to, giving them its quantity first.
TEST_F(OrderAvailabilityTest, PrioritySupplyAndReceiptRestriction)
{
    salesOrder(QStringLiteral("SO1"), QStringLiteral("Harbour Joinery"), QStringLiteral("Delivery"), 1, 10);
    salesOrder(QStringLiteral("SO2"), QStringLiteral("Quay Builders"), QStringLiteral("Delivery"), 2, 10);
    // By required date SO1 would come first. The priorities 1 for SO2 and 5 for SO1 turn that
    // round, so the sequence checked below can only come from the priority.
    exec(QStringLiteral("update SALESHEADER set ORDERPRIORITY = iif(ORDERNUMBER = 'SO2', 1, 5)"));
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, REQUIREDDATE) values "
                        "('PO1', 'Open', 'Bolt Supplies', current_date + 10)"));
    exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEUNIT, LINESTATUS, "
                        "ORDERQTY, TOTALRECEIPTQTY, REQUIREDDATE) values ('PO1', 1, 'Item Code', 'BOLT-M8', 'EA', "
                        "'Open', 40, 0, current_date + 10)"));
    // generate() is not used, since this run needs a second sequence and a supply date. Its
    // clearing of the old settings therefore has to be done here.
    exec(QStringLiteral("delete from ORDERAVAILABILITY"));
    exec(QStringLiteral("insert into ORDERAVAILABILITY (PRIORITYSEQUENCEONE, PRIORITYSEQUENCETWO, "
                        "ORDERFULFILMENTPOLICY, INCLUDESALES, UPTOREQUIREDDATE, INCLUDESUPPLY, UPTOSUPPLYDATE) values "
                        "('Priority', 'Required Date', 'Full Order', 1, current_date + 30, 1, current_date + 20)"));
    items::GenerateOrderAvailability();
    // SO2 now takes 10 of the 15, and the 5 left do not fill SO1, which under Full Order makes it
    // not available.
    EXPECT_EQ(runRow(QStringLiteral("SO2"), "SEQUENCENUMBER || '|' || ISAVAILABLE"), QStringLiteral("1|1"));
    EXPECT_EQ(runRow(QStringLiteral("SO1"), "SEQUENCENUMBER || '|' || ISAVAILABLE"), QStringLiteral("2|0"));
    // 20 wanted less 15 in stock is a shortage of 5. PO1 has 40 ordered and none received, so 40
    // are to come, due in 10 days and thus before the supply date 20 days ahead. Subtracting two
    // dates gives days in Firebird.
    EXPECT_EQ(committed(QStringLiteral("select cast(SHORTAGEQTY as integer) || '|' || cast(SUPPLYQTY as integer) || "
                                       "'|' || (FIRSTSUPPLYDATE - current_date) from ORDERAVAILABILITYSHORTAGES"))
                  .toString(),
              QStringLiteral("5|40|10"));
    EXPECT_EQ(committed(QStringLiteral("select ORDERCLASS || '|' || ORDERNUMBER || '|' || SUPPLIER from "
                                       "ORDERAVAILABILITYSUPPLY"))
                  .toString(),
              QStringLiteral("Purchase|PO1|Bolt Supplies"));

    // A receipt of 6 allocated to SO1 alone: only SO1 is taken, and with
    // the 15 on hand it is served, 6 of it from the receipt.
    exec(QStringLiteral("insert into PURCHASERECEIPTS (RECEIPTNUMBER, ORDERNUMBER, RECEIPTSTATUS) values "
                        "(77, 'PO1', 'InProgress')"));
    // This row ties the receipt to the sales order: the type and reference name SO1, and 6 of its
    // 10 are covered.
    exec(QStringLiteral("insert into PURCHASERECEIPTALLOCATIONS (RECEIPTNUMBER, ORDERNUMBER, CODETYPE, LINECODE, "
                        "ALLOCATIONTYPE, ALLOCATIONREFERENCE, ALLOCATIONQTY, RECEIPTQTY) values (77, 'PO1', "
                        "'Item Code', 'BOLT-M8', 'Sales Order', 'SO1', 6, 6)"));
    // The settings row is changed and not replaced, so the sequence, policy and dates of the first
    // run still apply.
    exec(QStringLiteral("update ORDERAVAILABILITY set SPECIFICRECEIPT = 1, RECEIPTNUMBER = 77"));
    items::GenerateOrderAvailability();
    // The second run has replaced the results of the first: SO2 was listed before and is gone now.
    EXPECT_EQ(committed(QStringLiteral("select list(ORDERNUMBER) from ORDERAVAILABILITYORDERS")).toString(),
              QStringLiteral("SO1"));
    EXPECT_EQ(runRow(QStringLiteral("SO1"), "ISAVAILABLE || '|' || RECEIPTLINES"), QStringLiteral("1|1"));
    // The 6 of the receipt are used first, and stock gives only the rest: 10 - 6 = 4. No order has
    // to be named, since the run holds a single order with a single line.
    EXPECT_EQ(committed(QStringLiteral("select cast(RECEIPTALLOCATIONQTY as integer) || '|' || "
                                       "cast(STOCKALLOCATIONQTY as integer) from ORDERAVAILABILITYLINES"))
                  .toString(),
              QStringLiteral("6|4"));
}

// An order taken out of the available ones on the results screen is
// written back to its row, and release leaves it alone; "Re-Generate
// Results" reads the run again.
TEST_F(OrderAvailabilityTest, AnAvailableFlagClearedOnTheResultsIsWhatReleaseActsOn)
{
    jobOrder(QStringLiteral("J1"), QStringLiteral("Open"), 2);
    jobOrder(QStringLiteral("J2"), QStringLiteral("Open"), 2);
    generate(QStringLiteral("Full Order"));
    ShowOrderAvailabilityResults();
    TfrmOrderAvailabilityResults *results = OrderAvailabilityResultsScreen();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->lblReleaseNote->text(),
              QStringLiteral("The Release && Print Buttons only apply to Orders flagged as Available"));
    // The edit below works on the current row, so the test stops here if J2 cannot be found;
    // otherwise another job would lose its flag.
    ASSERT_TRUE(results->qryOrders_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J2")));
    EXPECT_FALSE(results->btnSave->isEnabled());
    results->qryOrders_->edit();
    results->qryOrders_->fieldByName(QStringLiteral("ISAVAILABLE")).setValue(0);
    results->qryOrders_->fieldByName(QStringLiteral("PLANNINGNOTE")).setValue(QStringLiteral("Hold for the crane"));
    // Saving is possible only once a change is pending. This is checked before the click because a
    // disabled button ignores click().
    EXPECT_TRUE(results->btnSave->isEnabled());
    results->btnSave->click();
    // Both fields reach the run's row in the database, which is where the release looks for the
    // flag.
    EXPECT_EQ(runRow(QStringLiteral("J2"), "ISAVAILABLE || '|' || PLANNINGNOTE"), QStringLiteral("0|Hold for the crane"));
    answerYes();
    results->findChild<QAction *>(QStringLiteral("mnuReleaseJobs"))->trigger();
    ui::setMessageAnswerer({});
    EXPECT_EQ(asked, QStringList{QStringLiteral("Are you sure you wish to release all available Job Orders?")});
    // The inner select sorts the jobs first, so that list() joins them with J1 in front. J2 stays
    // Open because its flag was cleared, though stock would have covered it.
    EXPECT_EQ(committed(QStringLiteral("select list(ORDERNUMBER || ':' || ORDERSTATUS) from "
                                       "(select ORDERNUMBER, ORDERSTATUS from JOBHEADER order by ORDERNUMBER)"))
                  .toString(),
              QStringLiteral("J1:InProgress,J2:Open"));
    // The list was read again on the same row.
    EXPECT_EQ(results->qryOrders_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("J2"));
    EXPECT_EQ(results->qryOrders_->fieldByName(QStringLiteral("ORDERSTATUS")).asString(), QStringLiteral("Open"));

    // A run again finds J2 available (J1 is InProgress and still listed).
    results->btnRegenerate->click();
    ASSERT_TRUE(results->qryOrders_->isActive());
    EXPECT_EQ(results->qryOrders_->recordCount(), 2);
    // A flag cleared by hand lasts until the next run: generating again works the availability out
    // anew from stock and orders.
    EXPECT_EQ(runRow(QStringLiteral("J2"), "ISAVAILABLE"), QStringLiteral("1"));
    results->close();
}

// The date goes in as the starting value and comes out as whatever the dialog last showed, even
// after Cancel. A caller therefore has to go by the returned bool, and one that needs the old date
// after a cancel must keep its own copy.
TEST_F(OrderAvailabilityTest, AskDateHandsBackTheDateShownEitherWay)
{
    QDate date(2027, 1, 15);
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<documents::TfrmSelectDate *>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->lblPrompt->text(), QStringLiteral("Please select Invoice Date"));
        EXPECT_EQ(dialog->edtDate->date(), QDate(2027, 1, 15));
        // The date is moved before the cancel, so that a dialog handing back the original date
        // would be noticed.
        dialog->edtDate->setDate(QDate(2027, 2, 1));
        dialog->btnCancel->click();
    });
    EXPECT_FALSE(documents::AskDate(date));
    EXPECT_EQ(date, QDate(2027, 2, 1));
}

} // namespace
