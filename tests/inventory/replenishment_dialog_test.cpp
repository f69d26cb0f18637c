// "Inventory Replenishment" as a planner works it: a new run proposed from
// the requirement rules without deleting anything, a run in progress
// reopened read-only, the regenerate question, the horizon captions and
// history boxes, OK replacing the previous run whole, a colleague's run
// refusing the second workstation, and Escape during generation leaving
// the previous run as it was.
#include "../items/itemstest.h"

#include "common/dbradiogroup.h"
#include "core/frmworking.h"
#include "core/progress.h"
#include "documents/planningrun.h"
#include "inventory/frminventoryreplenishment.h"
#include "inventory/inventoryscreens.h"
#include "inventory/replenishmentrun.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {

using inventory::TfrmInventoryReplenishment;

// Fixture for the dialog's tests. It seeds the rules that a new run is proposed from, can plant an
// earlier run, and opens the dialog through its registered routine. Checks look in two places:
// field() reads the row being edited in the open dialog, and stored() reads what the database
// holds, so a test can show that a proposal exists and that nothing was written yet.
class ReplenishmentDialogTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        inventory::RegisterInventoryScreens();
        // The update has no where clause, so it holds for the rules rows that the base fixture
        // left. The tests expect these values back: Fixed, 8 and Weekly. NUT-M8 gets a reorder
        // level of 1500 so that a generated run has an item to suggest; the replacement test looks
        // for its result row.
        for (const char *sql : {
                 "update INVREPLENISHMENTRULES set REPLENISHMENTHORIZON = 'Fixed', REPLENISHDAYS = 8, "
                 "DAILYORWEEKLY = 'Weekly', EXCLUDESALESDEMAND = 0, EXCLUDEJOBDEMAND = 1, "
                 "EXCLUDEPLANNEDORDERS = 1, FORECASTFROM = 'Daily Forecast', MULTILEVELEXPLOSION = 1",
                 "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, REORDERLEVEL, REORDERQTY) "
                 "values ('NUT-M8', 'Nut M8', 'EA', 'Active', 1500, 1000)",
             })
            exec(QLatin1String(sql));
        // The stub takes the place of the results screen under its routine name, so pressing OK
        // opens no second window. It comes after the registration above, which also covers that
        // name.
        results = &stubRoutine(QStringLiteral("ShowReplenishmentResults"));
        testsupport::setUpDone("ReplenishmentDialogTest");
    }

    // A previous run "InProgress" with one result row, one detail row and
    // one pegging row, a requirement accepted from it and one of an order.
    void previousRun(const char *Status = "InProgress")
    {
        // Horizon, days and bucket differ on purpose from the rules of SetUp (LeadTime, 3, Daily
        // against Fixed, 8, Weekly), so a test can tell which row the dialog shows. The creation
        // time lies in the past, so a run created now sorts as the newest.
        exec(QStringLiteral("insert into INVREPLENISHMENT (SYSUNIQUEID, REPLENISHSTATUS, REPLENISHDATE, "
                            "REPLENISHHORIZON, REPLENISHDAYS, RESULTSBUCKET, SYSDATECREATED) values (9001, :S, "
                            "'2026-01-05', 'LeadTime', 3, 'Daily', '2026-01-05 08:00')"),
             {{QStringLiteral("S"), QLatin1String(Status)}});
        // The detail row points to result 9101 and that one to run 9001, while the pegging row is
        // tied by item code alone. The two requirements differ in DEMANDFROM: 9401 goes when the
        // run is replaced, 9402 belongs to an order and has to survive.
        for (const char *sql : {
                 "insert into INVREPLENISHMENTITEMS (SYSUNIQUEID, REPLENISHSYSUNIQUEID, ITEMCODE, "
                 "TOTALSUGGESTEDQTY) values (9101, 9001, 'OLD-ITEM', 40)",
                 "insert into INVREPLENISHMENTDETAIL (SYSUNIQUEID, HEADERSYSUNIQUEID, ITEMCODE, REQUIREMENTDATE, "
                 "CALCSUGGESTEDQTY) values (9201, 9101, 'OLD-ITEM', '2026-01-05', 40)",
                 "insert into INVREPLENISHMENTPEGGING (SYSUNIQUEID, ITEMCODE, ORDERNUMBER) "
                 "values (9301, 'OLD-ITEM', 'SO1')",
                 "insert into ORDERREQUIREMENTS (SYSUNIQUEID, DEMANDFROM, DEMANDCODETYPE, DEMANDCODE, DEMANDQTY) "
                 "values (9401, 'Replenish', 'Item Code', 'OLD-ITEM', 40)",
                 "insert into ORDERREQUIREMENTS (SYSUNIQUEID, DEMANDFROM, DEMANDCODETYPE, DEMANDCODE, DEMANDQTY) "
                 "values (9402, 'Order', 'Item Code', 'OLD-ITEM', 3)",
             })
            exec(QLatin1String(sql));
    }

    // What the previous run left: the runs, results, detail, pegging and
    // requirement keys.
    QString stored() const
    {
        // Five parts with '|' between them. list() gives null over no rows, and null joined to a
        // text makes the whole text null, hence a coalesce around each part; a database without
        // runs yields "||||". The requirements are sorted in an inner select because two keys can
        // be there and their order would otherwise be open. RDB$DATABASE serves as a table of one
        // row.
        return committed(QStringLiteral(
                             "select coalesce((select list(SYSUNIQUEID || ' ' || REPLENISHSTATUS) from "
                             "INVREPLENISHMENT), '') || '|' "
                             "|| coalesce((select list(SYSUNIQUEID) from INVREPLENISHMENTITEMS), '') || '|' "
                             "|| coalesce((select list(SYSUNIQUEID) from INVREPLENISHMENTDETAIL), '') || '|' "
                             "|| coalesce((select list(SYSUNIQUEID) from INVREPLENISHMENTPEGGING), '') || '|' "
                             "|| coalesce((select list(SYSUNIQUEID) from (select SYSUNIQUEID from ORDERREQUIREMENTS "
                             "order by SYSUNIQUEID)), '') from RDB$DATABASE"))
            .toString();
    }
    // Holds for previousRun() with its default status. Tests that plant a "Completed" run spell
    // the text out, since the status is part of it.
    const QString kPrevious = QStringLiteral("9001 InProgress|9101|9201|9301|9401,9402");

    // The dialog, opened by its routine and handled by Act while it is up.
    void runDialog(const std::function<void(TfrmInventoryReplenishment *)> &Act)
    {
        // Set from inside the handler, which runs while the open routine below is still waiting on
        // the modal dialog, so capturing this local by reference is sound.
        bool seen = false;
        // The handler is installed before the dialog is opened, because the call that opens it
        // does not come back until the dialog is closed.
        whenModal([&, Act](QWidget *modal) {
            auto *dialog = qobject_cast<TfrmInventoryReplenishment *>(modal);
            ASSERT_NE(dialog, nullptr) << "no replenishment dialog";
            seen = true;
            Act(dialog);
            // A dialog that Act left open is cancelled here; otherwise the open routine would keep
            // waiting and the test would hang. After a successful OK the dialog is hidden already
            // and nothing is clicked.
            if (dialog->isVisible())
                dialog->btnCancel->click();
        });
        core::CallOpenRoutine(QStringLiteral("ShowInventoryReplenishment"), {});
        // Without this check a routine that opened nothing would pass, as none of the expectations
        // in Act would have run.
        EXPECT_TRUE(seen);
    }

    // Reads the dialog's dataset and not its controls or the database, so a value typed but not
    // yet saved is seen, and a control that failed to pass its value on is noticed.
    static QString field(TfrmInventoryReplenishment *Dialog, const char *Field)
    {
        return db::variantText(Dialog->qryReplenishment_->fieldByName(QLatin1String(Field)).value());
    }

    // Searches by object name and by type. QWidget is enough to ask whether a control is enabled;
    // a caption or a click needs the real class, such as QCheckBox. EXPECT is used because ASSERT
    // cannot stand in a function that returns a value.
    template <class W>
    static W *child(TfrmInventoryReplenishment *Dialog, const char *Name)
    {
        W *w = Dialog->findChild<W *>(QLatin1String(Name));
        EXPECT_NE(w, nullptr) << Name;
        return w;
    }

    // Chooses Text in a drop-down with the arrow keys, as from the keyboard.
    static void choose(QComboBox *Combo, const QString &Text)
    {
        // findText gives -1 for an unknown text. The assertion ends the helper there, as the loop
        // below would go on pressing Up at the first entry without ever reaching -1.
        const int target = Combo->findText(Text);
        ASSERT_GE(target, 0) << Text.toStdString();
        Combo->setFocus();
        // One key moves one entry, so going from index 0 to 2 presses Down twice and passes
        // through index 1. Keys make the combo box report a user's choice, which setCurrentIndex
        // would not do, and the events are processed after each key so that handlers have run
        // before the next one.
        while (Combo->currentIndex() != target) {
            QTest::keyClick(Combo, Combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
            QCoreApplication::processEvents();
        }
    }

    // The next message of that text is answered with Answer.
    void answer(const QString &Text, int Answer)
    {
        // Text and Answer are captured by value because the handler outlives this call. It stays
        // installed until another replaces it, and a message with a different text gets the result
        // of its default button.
        ui::setMessageAnswerer([Text, Answer](const ui::MessageRequest &r) {
            return r.text == Text ? Answer : ui::modalResultOf(r.defaultButton);
        });
    }

    // Points at the list returned by stubRoutine and is not owned here. It gains one entry for
    // each call of the stubbed routine, so its size tells how often the results were opened.
    QList<QVariantList> *results = nullptr;
};

TEST_F(ReplenishmentDialogTest, WithoutARunANewOneIsProposedFromTheRulesAndNothingIsWritten)
{
    runDialog([&](TfrmInventoryReplenishment *d) {
        EXPECT_TRUE(d->rbCreateNew->isChecked());
        // With no earlier run there is nothing to reopen, so the choice is made and both radio
        // buttons are locked.
        EXPECT_FALSE(d->rbCreateNew->isEnabled()) << "only OK and Cancel are left to choose";
        EXPECT_FALSE(d->rbOpenPrevious->isEnabled());
        EXPECT_TRUE(d->qryReplenishment_->isEditing());
        // Several rules columns arrive under other names: DAILYORWEEKLY as RESULTSBUCKET,
        // EXCLUDEPLANNEDORDERS as EXCLUDEPLANNEDSTATUS. Sales demand is 0 and job demand 1 in the
        // rules, so two flags swapped on the way would show.
        EXPECT_EQ(field(d, "REPLENISHHORIZON") + '/' + field(d, "REPLENISHDAYS") + '/' + field(d, "RESULTSBUCKET")
                      + '/' + field(d, "EXCLUDESALESDEMAND") + '/' + field(d, "EXCLUDEJOBDEMAND") + '/'
                      + field(d, "EXCLUDEPLANNEDSTATUS") + '/' + field(d, "FORECASTFROM") + '/'
                      + field(d, "MULTILEVELEXPLOSION"),
                  QStringLiteral("Fixed/8/Weekly/0/1/1/Daily Forecast/1"));
        // Weekly buckets: the captions count weeks, the days stay as typed.
        EXPECT_EQ(d->rgHorizon->buttons().at(0)->text(), QStringLiteral("Fixed Period in Weeks"));
        EXPECT_EQ(d->rgHorizon->buttons().at(1)->text(), QStringLiteral("Lead time Days + Additional Weeks"));
        // Button 0 is the fixed period and button 1 the lead time; the tests rely on this order.
        EXPECT_TRUE(d->rgHorizon->buttons().at(0)->isChecked());
        EXPECT_TRUE(d->seHorizonDays->isEnabled());
        EXPECT_EQ(d->seHorizonDays->value(), 8);
        // The history boxes wait for a generated forecast.
        auto *days = child<QWidget>(d, "edtHistoryDays");
        EXPECT_FALSE(days->isEnabled());
        choose(d->cbxForecastFrom, QStringLiteral("History Generated"));
        // The enabled boxes alone would not prove that the choice reached the row to be saved, so
        // the field is read too.
        EXPECT_EQ(field(d, "FORECASTFROM"), QStringLiteral("History Generated"));
        for (const char *name : {"edtHistoryDays", "edtHistoryFactor", "cbxHistorySource"})
            EXPECT_TRUE(child<QWidget>(d, name)->isEnabled()) << name;
        // Another forecast that is not generated, and not the one the dialog started with, so the
        // boxes have to follow the choice and not merely return to their first state.
        choose(d->cbxForecastFrom, QStringLiteral("Item Forecast"));
        for (const char *name : {"edtHistoryDays", "edtHistoryFactor", "cbxHistorySource"})
            EXPECT_FALSE(child<QWidget>(d, name)->isEnabled()) << name;
        // Daily buckets count days.
        choose(d->cbxResultsBucket, QStringLiteral("Daily"));
        EXPECT_EQ(d->rgHorizon->buttons().at(0)->text(), QStringLiteral("Fixed Period in Days"));
        EXPECT_EQ(d->rgHorizon->buttons().at(1)->text(), QStringLiteral("Lead time Days + Additional Days"));
        choose(d->cbxResultsBucket, QStringLiteral("Weekly"));
        EXPECT_EQ(d->rgHorizon->buttons().at(1)->text(), QStringLiteral("Lead time Days + Additional Weeks"));
        // A negative horizon is refused and set to 0; 0 is accepted.
        ui::clearShownMessages();
        // Selecting all first makes the typed text replace the 8 and not join it.
        d->seHorizonDays->setFocus();
        d->seHorizonDays->selectAll();
        QTest::keyClicks(d->seHorizonDays, QStringLiteral("-1"));
        QCoreApplication::processEvents();
        // Comparing the whole list shows that the two key strokes "-" and "1" raise the message
        // once, not once for each key.
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please enter a positive value for the Horizon Days")});
        EXPECT_EQ(field(d, "REPLENISHDAYS"), QStringLiteral("0"));
        EXPECT_EQ(child<QCheckBox>(d, "chbxExcludePlanned")->text(),
                  QStringLiteral("Exclude ‘Planned’ Order Status"));
        // The two spaces belong to the expected caption.
        EXPECT_EQ(child<QCheckBox>(d, "chbxExcludePurchaseSupply")->text(), QStringLiteral("Exclude Purchase  Supply"));
        // The site box follows "Specific Site".
        auto *site = child<QWidget>(d, "edtSiteName");
        EXPECT_FALSE(site->isEnabled());
        child<QCheckBox>(d, "chbxSpecificSite")->click();
        EXPECT_TRUE(site->isEnabled());
    });
    // runDialog has pressed Cancel by now, so this also covers the proposed row that was being
    // edited.
    EXPECT_EQ(stored(), QStringLiteral("||||"))
        << "Cancel after a proposed run leaves nothing";
}

TEST_F(ReplenishmentDialogTest, TwoRulesRowsGiveTheFirstRowsDefaultsButNoMultiLevelExplosion)
{
    // The high key sorts this row behind the existing one, so the defaults have to come from the
    // row with 8 days; 30 would mean that the wrong row was read.
    exec(QStringLiteral("insert into INVREPLENISHMENTRULES (SYSUNIQUEID, REPLENISHDAYS, MULTILEVELEXPLOSION) "
                        "values (999999999, 30, 1)"));
    runDialog([&](TfrmInventoryReplenishment *d) {
        EXPECT_EQ(field(d, "REPLENISHDAYS"), QStringLiteral("8"));
        // Both rules rows hold 1 here, so the empty value follows from there being two rows and
        // not from what either of them says.
        EXPECT_EQ(field(d, "MULTILEVELEXPLOSION"), QString());
    });
}

TEST_F(ReplenishmentDialogTest, ARunInProgressOpensReadOnlyAndOKShowsItsResultsUnchanged)
{
    previousRun();
    runDialog([&](TfrmInventoryReplenishment *d) {
        EXPECT_TRUE(d->rbOpenPrevious->isChecked());
        EXPECT_TRUE(d->rbOpenPrevious->isEnabled());
        EXPECT_TRUE(d->rbCreateNew->isEnabled());
        EXPECT_EQ(field(d, "SYSUNIQUEID"), QStringLiteral("9001"));
        // A spin box, a radio button, a check box and a history box are each tested, as read-only
        // has to reach every kind of control and not just the dataset.
        EXPECT_FALSE(d->seHorizonDays->isEnabled());
        EXPECT_FALSE(d->rgHorizon->buttons().at(1)->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, "chbxExcludeSalesDemand")->isEnabled());
        EXPECT_FALSE(child<QWidget>(d, "edtHistoryDays")->isEnabled());
        // Daily buckets of the stored run.
        EXPECT_EQ(d->rgHorizon->buttons().at(1)->text(), QStringLiteral("Lead time Days + Additional Days"));
        EXPECT_TRUE(d->rgHorizon->buttons().at(1)->isChecked());
        // OK on a reopened run generates nothing. It closes the dialog and opens the results once,
        // and the stored keys are compared afterwards to show that no row was replaced.
        d->btnOK->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(results->size(), 1);
    EXPECT_EQ(stored(), kPrevious);
}

TEST_F(ReplenishmentDialogTest, NoToTheRegenerateQuestionReturnsToThePreviousRun)
{
    previousRun();
    // Set before the dialog opens, since the question comes up inside the click on "create new"
    // and has to be answered before that click returns.
    answer(QStringLiteral("Are you sure you wish to regenerate the Replenishment results"), ui::mrNo);
    runDialog([&](TfrmInventoryReplenishment *d) {
        d->rbCreateNew->click();
        EXPECT_EQ(messageTexts(),
                  QStringList{QStringLiteral("Are you sure you wish to regenerate the Replenishment results")});
        // After "No" the radio button, the dataset and the controls all have to go back together;
        // a dataset left in edit mode would let OK save a run nobody asked for.
        EXPECT_TRUE(d->rbOpenPrevious->isChecked());
        EXPECT_FALSE(d->qryReplenishment_->isEditing());
        EXPECT_EQ(field(d, "SYSUNIQUEID"), QStringLiteral("9001"));
        EXPECT_FALSE(d->seHorizonDays->isEnabled());
        // Yes proposes a new run, and still nothing is deleted.
        answer(QStringLiteral("Are you sure you wish to regenerate the Replenishment results"), ui::mrYes);
        d->rbCreateNew->click();
        EXPECT_TRUE(d->qryReplenishment_->isEditing());
        EXPECT_TRUE(d->seHorizonDays->isEnabled());
        // 8 is the rules' figure and the earlier run has 3, so the proposal is built from the
        // rules and not copied from the run on screen.
        EXPECT_EQ(field(d, "REPLENISHDAYS"), QStringLiteral("8"));
        EXPECT_EQ(stored(), kPrevious);
    });
    EXPECT_EQ(stored(), kPrevious) << "Cancel keeps the previous run";
    EXPECT_TRUE(results->isEmpty());
}

TEST_F(ReplenishmentDialogTest, OKReplacesThePreviousRunWithTheGeneratedOne)
{
    // "Completed" is the other branch from "InProgress": the dialog starts on a new run and asks
    // no question.
    previousRun("Completed");
    qint64 run = 0;
    runDialog([&](TfrmInventoryReplenishment *d) {
        // A run not in progress: a new one is proposed at once, without a
        // question and without deleting the old one.
        EXPECT_TRUE(d->rbCreateNew->isChecked());
        EXPECT_EQ(stored(), QStringLiteral("9001 Completed|9101|9201|9301|9401,9402"));
        // The new run has its key as soon as it is proposed. It is read here, while the dialog is
        // up, and compared with the stored row later, which shows that the saved run is the
        // proposed one.
        run = field(d, "SYSUNIQUEID").toLongLong();
        // "Specific Site" without a site is a run of every site.
        child<QCheckBox>(d, "chbxSpecificSite")->click();
        d->btnOK->click();
        EXPECT_FALSE(d->isVisible()) << messageTexts().join('|').toStdString();
    });
    // toLongLong gives 0 for a missing key, and the comparisons below would mean nothing with it.
    ASSERT_GT(run, 0);
    EXPECT_EQ(results->size(), 1) << "the results open after the run";
    // The date is turned into the word 'today' inside the database, so the expected text does not
    // depend on the day of the test. SPECIFICSITE comes back as 0 although its box was ticked,
    // because no site was entered.
    EXPECT_EQ(committed(QStringLiteral("select SYSUNIQUEID || ' ' || REPLENISHSTATUS || ' ' || "
                                       "iif(REPLENISHDATE = current_date, 'today', REPLENISHDATE) || ' ' || REPLENISHDAYS || ' ' || "
                                       "RESULTSBUCKET || ' ' || SPECIFICSITE from INVREPLENISHMENT"))
                  .toString(),
              QStringLiteral("%1 InProgress today 8 Weekly 0").arg(run));
    EXPECT_EQ(committed(QStringLiteral("select list(SYSUNIQUEID) from ORDERREQUIREMENTS")).toString(),
              QStringLiteral("9402"))
        << "the unused \"Replenish\" requirement went with the old run";
    // Searched by item code and by key, so neither a row that was kept nor one that was rewritten
    // under the old key gets through.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from INVREPLENISHMENTITEMS where ITEMCODE = 'OLD-ITEM' "
                                       "or SYSUNIQUEID = 9101"))
                  .toInt(),
              0);
    // The list would repeat the key if NUT-M8 had two result rows, so equality with the run's key
    // shows one row that belongs to the new run.
    EXPECT_EQ(committed(QStringLiteral("select list(REPLENISHSYSUNIQUEID) from INVREPLENISHMENTITEMS "
                                       "where ITEMCODE = 'NUT-M8'"))
                  .toString(),
              QString::number(run))
        << "the procedure generated the new run's results";
}

TEST_F(ReplenishmentDialogTest, ASecondWorkstationIsToldAColleaguesRunIsBeingGenerated)
{
    previousRun("Completed");
    // The colleague's run holds the rules row in its transaction.
    db::Database colleague;
    // A second connection to the same company database plays the other workstation.
    colleague.setDatabaseName(company);
    colleague.open();
    db::Transaction running(&colleague, db::TransactionParams::write());
    // "with lock" makes Firebird lock the row until the transaction ends, which a plain select
    // would not do. Taking the first row by SYSUNIQUEID fixes which rules row is held.
    db::selectValue(colleague,
                    QStringLiteral("select first 1 SYSUNIQUEID from INVREPLENISHMENTRULES order by SYSUNIQUEID "
                                   "with lock"),
                    {}, &running);
    runDialog([&](TfrmInventoryReplenishment *d) {
        // The 5 replaces the proposed 8 and serves as a mark: it has to survive the refusal and
        // turn up in the run that is stored in the end.
        d->seHorizonDays->setFocus();
        d->seHorizonDays->selectAll();
        QTest::keyClicks(d->seHorizonDays, QStringLiteral("5"));
        d->btnOK->click();
        EXPECT_EQ(lastMessageText(), inventory::kReplenishmentBusy);
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open as typed";
        EXPECT_EQ(field(d, "REPLENISHDAYS"), QStringLiteral("5"));
        EXPECT_EQ(stored(), QStringLiteral("9001 Completed|9101|9201|9301|9401,9402")) << "nothing deleted";
        // Once the colleague's run ended, OK goes through.
        running.rollback();
        // The same dialog is used again without reopening it, which shows that the refusal left
        // the proposed run fit for saving.
        d->btnOK->click();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(committed(QStringLiteral("select REPLENISHDAYS || ' ' || REPLENISHSTATUS from INVREPLENISHMENT"))
                  .toString(),
              QStringLiteral("5 InProgress"));
    colleague.close();
}

// The procedure that OK runs is replaced by a slow one. It first writes a result row with key 1,
// so a stopped run has something to take back, then loops for up to 60 seconds. cast('NOW') is
// evaluated at each turn, whereas current_timestamp would stand still inside the procedure.
// Progress is written in autonomous transactions, which commit at once and can be read from
// outside while the run itself is still uncommitted.
TEST_F(ReplenishmentDialogTest, EscapeDuringGenerationLeavesThePreviousRunWhole)
{
    previousRun("Completed");
    // A company of many items: the generation takes long enough to be
    // stopped, and tells how far it got.
    exec(QStringLiteral(
        "create or alter procedure INSERT_INVREPLENITEMS as\n"
        "declare i integer = 0;\n"
        "declare run bigint;\n"
        "declare started timestamp;\n"
        "begin\n"
        "  select first 1 SYSUNIQUEID from INVREPLENISHMENT order by SYSDATECREATED desc into :run;\n"
        "  insert into INVREPLENISHMENTITEMS (SYSUNIQUEID, REPLENISHSYSUNIQUEID, ITEMCODE) values (1, :run, 'NUT-M8');\n"
        "  started = cast('NOW' as timestamp);\n"
        "  while (datediff(second from started to cast('NOW' as timestamp)) < 60) do begin\n"
        "    i = i + 1;\n"
        "    if (mod(i, 20000) = 0) then\n"
        "      in autonomous transaction do\n"
        "        update or insert into PLANNINGPROGRESS (PROCEDURENAME, RUNID, DONECOUNT, TOTALCOUNT)\n"
        "          values ('INSERT_INVREPLENITEMS', :run, :i / 20000, 20000) matching (PROCEDURENAME);\n"
        "  end\n"
        "end"));
    // The click on OK does not return until the generation ends, so Escape has to come from a
    // timer that fires in the event loop running meanwhile.
    QTimer escape;
    escape.setInterval(20);
    QString caption;
    QObject::connect(&escape, &QTimer::timeout, [&] {
        core::TfrmWorking *form = core::WorkingForm();
        // Escape waits for a caption that shows a count. At i = 40000 the procedure stores 2 of
        // 20000, so " of 20000" in the caption proves that the figure travelled from the procedure
        // to the form, and that the run is stopped midway and not before it began.
        if (!form || !form->pnlCaption->text().contains(QLatin1String(" of 20000")))
            return;
        caption = form->pnlCaption->text();
        // Stopped before the key is sent, so that a further tick during the cancelling cannot send
        // a second Escape. The caption was copied first, while it still showed the progress.
        escape.stop();
        QTest::keyClick(form, Qt::Key_Escape);
    });
    runDialog([&](TfrmInventoryReplenishment *d) {
        escape.start();
        d->btnOK->click();
        // If the timer never saw a count the caption is still empty and fails here, so a
        // generation that merely ended by itself does not pass as cancelled.
        EXPECT_TRUE(caption.contains(QLatin1String("Generating Data..."))) << caption.toStdString();
        EXPECT_EQ(lastMessageText(), documents::kPlanningRunCancelled);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->qryReplenishment_->isEditing()) << "the new run is still there to try again";
    });
    // The result list holds 9101 alone: row 1, written by the procedure, went with the cancelled
    // run, and deleting the old run was undone along with it.
    EXPECT_EQ(stored(), QStringLiteral("9001 Completed|9101|9201|9301|9401,9402"));
    EXPECT_TRUE(results->isEmpty()) << "no results after a cancelled run";
}

TEST_F(ReplenishmentDialogTest, TheUnattendedRunAsksNothingAndAnswersTrue)
{
    previousRun();
    // A horizon the run does not know fails the run: the caller hears of
    // it, and the previous run is kept.
    EXPECT_THROW(inventory::RunReplenishmentWithParameters(QStringLiteral("Days"), 4, QString(), QString(), QString(),
                                                           QString(), QString(), QString(), false, false, false,
                                                           false, false, QString()),
                 std::exception);
    // The failed call leaves even the keys as they were, so replacing the earlier run and
    // generating the new one succeed or fail together.
    EXPECT_EQ(stored(), kPrevious);
    // Emptied so that the check for messages below speaks of the second call alone.
    ui::clearShownMessages();
    // The earlier run is still in progress, the case in which the dialog would ask before
    // regenerating; this call replaces it without a question. The arguments go by position, with
    // pairs of from and to values that use different ends (A to Z, A to C), so mixed-up pairs show
    // in the stored row.
    EXPECT_TRUE(inventory::RunReplenishmentWithParameters(QStringLiteral("LeadTime"), 4, QStringLiteral("A"),
                                                          QStringLiteral("Z"), QString(), QString(),
                                                          QStringLiteral("A"), QStringLiteral("C"), true, false,
                                                          true, false, true, QStringLiteral("Head Office")));
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_TRUE(results->isEmpty());
    // No bucket is named in the call. Weekly is what the rules say, while the replaced run was
    // Daily, so values that the caller leaves out come from the rules and not from the earlier
    // run.
    EXPECT_EQ(committed(QStringLiteral("select REPLENISHHORIZON || ' ' || REPLENISHDAYS || ' ' || ITEMCODEFROM || "
                                       "'-' || ITEMCODETO || ' ' || ABCCLASSFROM || '-' || ABCCLASSTO || ' ' || "
                                       "EXCLUDEFORECAST || CONVERTTRANSFERTOPURCHASE || INCLUDEPRICINGFORECAST || "
                                       "SPECIFICSITE || ' ' || SITENAME || ' ' || RESULTSBUCKET || ' ' || "
                                       "EXCLUDEJOBDEMAND || ' ' || REPLENISHSTATUS from INVREPLENISHMENT"))
                  .toString(),
              QStringLiteral("LeadTime 4 A-Z A-C 1101 Head Office Weekly 1 InProgress"));
    // Requirement 9401 of the replaced run is gone, and the new run has written none in its place.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ORDERREQUIREMENTS where DEMANDFROM = 'Replenish'"))
                  .toInt(),
              0)
        << "no \"Replenish\" requirement is left until the new results are accepted";
}

} // namespace
