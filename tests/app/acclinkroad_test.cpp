// The road of the online accounting link on the demonstration company, at
// 1366x768. Its MoneyWorks link holds the compiled demo ledger script (made
// from schema/demo/acclink/moneyworks.pas as tarvane-makedb --demo makes
// it) and this database's path; it passes the host's syntax check. The
// user sets the company's style to "MoneyWorks" in System Settings, then
// File → "Accounting Link" → "Process Batches" while the ledger is down: the connection run fails, is
// logged in JOURNALPOSTING and the indicator turns red. With the ledger up
// ("tarvane-acclinksim --http", refusing one invoice) "Process Batches"
// posts the sales invoice postings waiting: INV-DEMO1 comes back invalid
// with the ledger's message, every other one valid with the entry the
// ledger made, the batch fails, the main window says "1 Failed GL Batches"
// and its button leads to "Display All Batches that Failed" and the batch.
//
// From the demo's rows: its invoices' postings, INV-DEMO1 (Harbour Marine)
// among them, are "Ready to Send" without a batch; the demo's journal-
// invoice row waits too, so the posting check makes one new batch; the
// ledger numbers its entries from MW-1001 in the order they come.
#include "roadtest.h"

#include "../scripting/webtest.h"

#include "core/maindm.h"
#include "core/coresettings.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "invoicing/accounting_link/financialstatus.h"
#include "invoicing/accounting_link/frmaccountinglink.h"
#include "invoicing/accounting_link/frmfailedbatches.h"
#include "scripting/acclink/dmaccscripter.h"
#include "platform/ui/actions.h"
#include "scripting/scriptingservices.h"
#include "setup/settings/frmsystemsettings.h"

#include <QBuffer>
#include <QLabel>
#include <QProcess>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>

namespace {

const QString kRefusal = QStringLiteral("Customer Harbour Marine is not in MoneyWorks");

class AccLinkRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        if (HasFatalFailure())
            return;
        // The compiled demo script, stored as tarvane-makedb --demo stores
        // it, with the path this database has here.
        QFile source(testsupport::schemaDir() + QStringLiteral("/demo/acclink/moneyworks.pas"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray form;
        const auto fault = scripting::CompileAccountingScript(QString::fromUtf8(source.readAll()), form);
        ASSERT_FALSE(fault.has_value()) << fault->message().toStdString();
        QBuffer compiled(&form);
        compiled.open(QIODevice::ReadOnly);
        ASSERT_TRUE(scripting::SetLedgerScript(QStringLiteral("MoneyWorks"), compiled));
        exec(QStringLiteral("update GENERALLEDGERSETTINGS set DATABASEPATH = :P where ACCLINKOUTPUTSTYLE = 'MoneyWorks'"),
             {{QStringLiteral("P"), core::ConnectedSiteAndFile(*core::dmModule()->IBDatabase)}});
        // ADMIN posts to the ledger (NOGLPOSTING off), as the log-in reads it.
        core::coreSettings().GLPostingAllowed = true;
        if (ui::TAction *link = core::dmModule()->MainActions->find(QStringLiteral("acAccountingLink")))
            link->setEnabled(true);
    }

    void TearDown() override
    {
        if (ledger.state() != QProcess::NotRunning) {
            ledger.kill();
            ledger.waitForFinished(5000);
        }
        ScreenRoadTest::TearDown();
    }

    // The stored script loads in the accounting link's host: its syntax
    // check, as the script editor's "Acc Link Syntax" asks for it.
    void checkStoredScript()
    {
        const int mark = messageMark();
        ASSERT_TRUE(core::scriptHost().RunAccountingScript(scripting::GetLedgerScript(QStringLiteral("MoneyWorks")), -1,
                                                           0, true));
        EXPECT_EQ(shownSince(mark), QStringLiteral("Syntax Check - OK"));
    }

    // The ledger on a free loopback port, refusing INV-DEMO1.
    void startLedger()
    {
        const QString refused = rows(QStringLiteral("select SYSUNIQUEID from FINANCIALSALESINVOICES "
                                                    "where INVOICENUMBER = 'INV-DEMO1'"));
        ledger.setProgram(QStringLiteral(TV_ACCLINKSIM));
        ledger.setArguments({QStringLiteral("--http"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--invalid"),
                             QStringLiteral("FINANCIALSALESINVOICES:") + refused + QLatin1Char(':') + kRefusal});
        ledger.start();
        ASSERT_TRUE(ledger.waitForStarted(10000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ledger.canReadLine(); }, 10000)) << ledger.readAllStandardError().toStdString();
        const QString listening = QString::fromUtf8(ledger.readLine()).trimmed();
        ASSERT_TRUE(listening.startsWith(QStringLiteral("Listening on http://127.0.0.1:"))) << listening.toStdString();
        address = listening.mid(QStringLiteral("Listening on ").size());
        exec(QStringLiteral("update GENERALLEDGERSETTINGS set URLPATH = :U where ACCLINKOUTPUTSTYLE = 'MoneyWorks'"),
             {{QStringLiteral("U"), address}});
    }

    // System Settings → Accounting Link: the style chosen in its combo and
    // saved.
    void chooseStyle(const QString &Style)
    {
        QAction *entry = nullptr;
        for (QMenu *menu : main->findChildren<QMenu *>())
            if (!entry)
                entry = menuEntry(menu, QStringLiteral("acSystemConfig"));
        ASSERT_NE(entry, nullptr) << "no menu entry for System Settings";
        bool saved = false;
        whenModal([&](QWidget *modal) {
            auto *form = qobject_cast<setup::TfrmSystemSettings *>(modal);
            ASSERT_NE(form, nullptr) << modal->metaObject()->className();
            EXPECT_EQ(form->windowTitle(), QStringLiteral("System Settings"));
            QComboBox *combo = form->cbxAccLinkStyle;
            auto *area = form->findChild<QScrollArea *>(QStringLiteral("tsAccountingLink"));
            form->pcSettings->setCurrentWidget(area ? static_cast<QWidget *>(area)
                                                    : form->findChild<QWidget *>(QStringLiteral("tsAccountingLink")));
            if (area)
                area->ensureWidgetVisible(combo);
            settle();
            combo->setFocus();
            const int index = combo->findText(Style);
            ASSERT_GE(index, 0);
            // Picked from the closed list as a user does: Home, then down.
            QTest::keyClick(combo, Qt::Key_Home);
            for (int i = 0; i < index; ++i)
                QTest::keyClick(combo, Qt::Key_Down);
            settle();
            ASSERT_EQ(combo->currentText(), Style);
            fitsTheScreen(form);
            picture(form, QStringLiteral("acclinkroad-system-settings"));
            QTest::mouseClick(form->btnSave, Qt::LeftButton);
            settle();
            saved = true;
            form->close();
        });
        entry->trigger();
        settle();
        EXPECT_TRUE(saved);
        EXPECT_EQ(rows(QStringLiteral("select ACCLINKOUTPUTSTYLE from SYSTEMMASTER")), Style);
    }

    // File → "Accounting Link" → "Process Batches", the posting waited for.
    void processBatches(const QString &Shot)
    {
        whenModal([&](QWidget *modal) {
            auto *link = qobject_cast<invoicing::TfrmAccountingLink *>(modal);
            ASSERT_NE(link, nullptr) << modal->metaObject()->className();
            EXPECT_EQ(link->windowTitle(), QStringLiteral("Accounting Link - Output to: MoneyWorks"));
            fitsTheScreen(link);
            click(link, QStringLiteral("Process Batches"));
            ASSERT_TRUE(QTest::qWaitFor([] { return !core::dmModule()->AccLinkWorking(); }, 60000));
            settle(20);
            picture(main.get(), Shot);
            link->reject();
        });
        QAction *entry = menuEntry(main->FileMenu, QStringLiteral("acAccountingLink"));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        settle();
    }

    // The main window's failed-batches button opens the Accounting Link
    // window, whose "Display All Batches that Failed" shows the list.
    void showFailedBatches(const std::function<void(invoicing::TfrmFailedBatches *)> &OnList)
    {
        bool listed = false;
        whenModal([&](QWidget *modal) {
            auto *link = qobject_cast<invoicing::TfrmAccountingLink *>(modal);
            ASSERT_NE(link, nullptr) << modal->metaObject()->className();
            picture(link, QStringLiteral("acclinkroad-accounting-link"));
            whenModal([&](QWidget *failed) {
                auto *list = qobject_cast<invoicing::TfrmFailedBatches *>(failed);
                ASSERT_NE(list, nullptr) << failed->metaObject()->className();
                fitsTheScreen(list);
                picture(list, QStringLiteral("acclinkroad-failed-batches"));
                OnList(list);
                listed = true;
                list->reject();
            });
            click(link, QStringLiteral("Display All Batches that Failed"));
            link->reject();
        });
        main->btnFailedBatches->trigger();
        settle();
        EXPECT_TRUE(listed);
    }

    QProcess ledger;
    QString address;
};

TEST_F(AccLinkRoadTest, TheLedgerScriptPostsTheInvoicesAndTheRefusedOneFailsItsBatch)
{
    ROAD_STEP(checkStoredScript());
    ROAD_STEP(chooseStyle(QStringLiteral("MoneyWorks")));
    ASSERT_TRUE(core::coreSettings().AccLinkIsOnline);
    ASSERT_TRUE(core::coreSettings().AccLinkDatabaseMatches);

    // ---- The ledger is not there yet: the connection run fails and says so.
    exec(QStringLiteral("update GENERALLEDGERSETTINGS set URLPATH = :U where ACCLINKOUTPUTSTYLE = 'MoneyWorks'"),
         {{QStringLiteral("U"), QStringLiteral("http://127.0.0.1:%1").arg(webtest::freeLoopbackPort())}});
    ROAD_STEP(processBatches(QStringLiteral("acclinkroad-ledger-down")));
    EXPECT_TRUE(main->imgPostingFailed->isVisible());
    EXPECT_EQ(main->StatusBar->toolTip(), QStringLiteral("Unable to connect to: MoneyWorks"));
    const QString down = rows(QStringLiteral("select POSTINGSTATUS, ERRORMESSAGE from JOURNALPOSTING"));
    EXPECT_TRUE(down.startsWith(QStringLiteral("Finished|Batch Terminated: "))) << down.toStdString();
    EXPECT_EQ(rows(QStringLiteral("select count(*) from FINANCIALBATCHFILES")), QStringLiteral("0"));
    EXPECT_EQ(rows(QStringLiteral("select distinct TRANSACTIONSTATUS from FINANCIALSALESINVOICES")),
              QStringLiteral("Ready to Send"));

    // ---- The ledger up, refusing INV-DEMO1; the demo's invoice postings
    // waiting.
    const int waiting = rows(QStringLiteral("select count(*) from FINANCIALSALESINVOICES "
                                            "where TRANSACTIONSTATUS = 'Ready to Send' and BATCHFILENO is null"))
                            .toInt();
    ASSERT_GT(waiting, 1);
    ROAD_STEP(startLedger());
    ROAD_STEP(processBatches(QStringLiteral("acclinkroad-posted")));
    EXPECT_TRUE(main->imgPostingInOrder->isVisible());
    EXPECT_TRUE(main->btnFailedBatches->isVisible());
    EXPECT_EQ(main->btnFailedBatches->text(), QStringLiteral("1 Failed GL Batches"));
    ROAD_STEP(showFailedBatches([&](invoicing::TfrmFailedBatches *list) {
        ASSERT_TRUE(list->qryMaster_->isActive());
        EXPECT_EQ(list->qryMaster_->recordCount(), 1);
        EXPECT_EQ(fieldText(list->qryMaster_, "BATCHFILENO"), rows(QStringLiteral("select BATCHFILENO from FINANCIALBATCHFILES")));
        // The batch's refused row, on its table's page.
        list->showDetail();
        settle();
        EXPECT_EQ(list->pcRecords->tabText(list->pcRecords->currentIndex()),
                  invoicing::FinancialTableCaption(QStringLiteral("FINANCIALSALESINVOICES")));
        picture(list, QStringLiteral("acclinkroad-failed-detail"));
    }));

    // What the database holds now, read with SQL: one batch, failed; the
    // invoices marked with the ledger's answers; the journal row sent with
    // the batch; no posting failure logged beyond the connection run's.
    const QString batch = rows(QStringLiteral("select BATCHFILENO from FINANCIALBATCHFILES"));
    EXPECT_EQ(rows(QStringLiteral("select BATCHFILESTATUS from FINANCIALBATCHFILES")), QStringLiteral("Batch Failed"));
    EXPECT_EQ(rows(QStringLiteral("select distinct BATCHFILENO from FINANCIALSALESINVOICES")), batch);
    EXPECT_EQ(rows(QStringLiteral("select TRANSACTIONSTATUS, TRANSACTIONMESSAGE from FINANCIALSALESINVOICES "
                                  "where INVOICENUMBER = 'INV-DEMO1'")),
              QStringLiteral("Transaction Invalid|") + kRefusal);
    EXPECT_EQ(rows(QStringLiteral("select TRANSACTIONSTATUS, count(*), count(distinct TRANSACTIONMESSAGE), "
                                  "min(TRANSACTIONMESSAGE) from FINANCIALSALESINVOICES "
                                  "where INVOICENUMBER <> 'INV-DEMO1' group by 1")),
              QStringLiteral("Transaction Valid|%1|%1|Posted as MW-1001").arg(waiting - 1));
    EXPECT_EQ(rows(QStringLiteral("select BATCHFILENO, TRANSACTIONSTATUS from JOURNALINVHEADER")),
              batch + QStringLiteral("|Transaction Valid"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from JOURNALPOSTING")), QStringLiteral("1"));
    // The ledger heard the connection run and each invoice posting once.
    const QString heard = QString::fromUtf8(ledger.readAllStandardOutput());
    EXPECT_TRUE(heard.contains(QStringLiteral("GET / 200"))) << heard.toStdString();
    EXPECT_EQ(heard.count(QStringLiteral("POST / ")), waiting) << heard.toStdString();
}

} // namespace
