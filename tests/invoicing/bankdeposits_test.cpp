// The bank deposits screen driven as a user drives it: "Payments Selection"
// offering only what is banked by bank deposit to the batch's account, the
// update of the ticked rows, the batch marked "Banked", and the deposit
// slip's print actions.
#include "../documents/documentstest.h"

#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/standins.h"
#include "documents/selectionpage.h"
#include "invoicing/frmbankdeposits.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "core/workstation.h"
#include "platform/os/printers.h"
#include "platform/ui/actions.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/reportingservices.h"
#include "reporting/runner/repinfo.h"
#include "support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

using invoicing::TfrmBankDeposits;

// Drives the bank deposits screen against a test company seeded once per test in SetUp. A test
// opens the screen on a batch with open(), works it through its own actions, buttons and pages,
// lets the event loop run with settle(), and then compares two things: what the screen shows, and
// what value() reads from the database. The seeded payments differ from one another in style,
// banking method or account, so that each exclusion from the selection has a row of its own to
// prove it.
class BankDepositsTest : public documentstest::DocumentsTest {
protected:
    // The base class sets up first, and the screens are registered before any test calls their
    // open routine by name. Batch 12 has a reference and batch 13 has none; both belong to BNZ.
    // Messages are cleared last, so a test starts counting from an empty list.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        invoicing::RegisterBankDepositScreens();
        rows({QStringLiteral("insert into PAYMENTACCOUNTS (ACCOUNTCODE, ACCOUNTDESCRIPTION) values ('BNZ', 'BNZ cheque')"),
              QStringLiteral("insert into BANKDEPOSITS (BANKINGNUMBER, PAYMENTACCOUNT, BANKINGREFERENCE) "
                             "values (12, 'BNZ', 'Tuesday takings')"),
              QStringLiteral("insert into BANKDEPOSITS (BANKINGNUMBER, PAYMENTACCOUNT) values (13, 'BNZ')"),
              payment(1, "120", "Received Payment", "Using Bank Deposit", "BNZ"),
              payment(2, "80", "Received Payment", "Using Bank Deposit", "BNZ"),
              payment(3, "50", "Use Customer Deposit", "Using Bank Deposit", "BNZ"),
              payment(4, "30", "Received Payment", "Cheque", "BNZ"),
              payment(5, "20", "Received Payment", "Using Bank Deposit", "ANZ"),
              QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, DEPOSITDATE, CUSTOMER, DEPOSITAMOUNT, "
                             "PAYMENTACCOUNT, BANKINGMETHOD) values (1, '2026-03-09', 'C3', 60, 'BNZ', "
                             "'Using Bank Deposit')"),
              QStringLiteral("update SYSTEMMASTER set CANCELCONFIRMATION = 0")});
        ui::clearShownMessages();
    }
    // Builds one insert. The number is used twice, as key and as last digit of the day, so payment
    // 2 is dated 2026-03-12; a number above 9 would give no valid date. The texts go between
    // quotes as they are, so they must not hold a quote themselves.
    static QString payment(int number, const char *amount, const char *style, const char *banking, const char *account)
    {
        return QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                              "PAYMENTSTYLE, BANKINGMETHOD, PAYMENTACCOUNT) values (%1, '2026-03-1%1', 'C3', %2, '%3', "
                              "'%4', '%5')")
            .arg(QString::number(number), QLatin1String(amount), QLatin1String(style), QLatin1String(banking),
                 QLatin1String(account));
    }
    // Opens the screen by its registered routine, which hands back no pointer, so the visible form
    // is looked up among the top-level widgets. Returns null when none is showing; callers assert
    // on that before they use it.
    TfrmBankDeposits *open(int batch)
    {
        core::CallOpenRoutine(QStringLiteral("ShowBankDeposits"), {});
        settle();
        TfrmBankDeposits *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmBankDeposits *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        f->locateCode(QString::number(batch));
        settle();
        return f;
    }
    // Ten turns of the event loop with a 10 ms wait in each, about 100 ms, so that queued and
    // short timed work is done before a test looks at the result.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // Reads the rows by index, which leaves the table's current row out of it, and keeps their
    // order, so the comparisons check the sequence as well as the content. Payment 1 becomes
    // "Payment 1".
    static QStringList offered(TfrmBankDeposits *f)
    {
        QStringList rows;
        db::MemTable *t = f->tblSelection_;
        for (int r = 0; r < t->recordCount(); ++r)
            rows << db::variantText(t->valueAt(r, QStringLiteral("PAYMENTORDEPOSIT"))) + QLatin1Char(' ')
                        + db::variantText(t->valueAt(r, QStringLiteral("PAYORDEPNUMBER")));
        return rows;
    }
    // Gives the value as text, so an expected amount such as "200.00" checks the decimals too.
    QString value(const QString &sql) const { return db::variantText(committed(sql)); }
};

// For BNZ: payments 1 and 2 then deposit 1; never the deposit-use payment,
// the cheque banked another way, nor ANZ's. Nothing ticked: refused. All
// ticked, the deposit unticked: 200.00 banked and stamped, offered to no
// batch again.
TEST_F(BankDepositsTest, TheSelectionOffersOnlyThisAccountsBankDepositMoneyAndBanksItOnce)
{
    TfrmBankDeposits *f = open(12);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Bank Deposits"));
    EXPECT_EQ(db::variantText(f->qryMasterEntry_->fieldByName(QStringLiteral("BANKINGNUMBER")).value()), QStringLiteral("12"));
    EXPECT_FALSE(f->acUpdateBanked->isEnabled());
    f->pcMaster->setCurrentWidget(f->selectionPage);
    settle();
    EXPECT_EQ(offered(f), (QStringList{QStringLiteral("Payment 1"), QStringLiteral("Payment 2"), QStringLiteral("Deposit 1")}));
    EXPECT_EQ(f->lblSelectionAccount->text(), QStringLiteral("BNZ"));

    // Nothing is ticked yet, so the click has to end in the refusal alone; the count below proves
    // that no row was written along the way.
    f->btnUpdateSelected->click();
    settle();
    EXPECT_EQ(messageTexts(), QStringList{documents::kSelectAtLeastOneLine});
    EXPECT_EQ(value(QStringLiteral("select count(*) from BANKDEPOSITTRANS")), QStringLiteral("0"));

    // Ticks all three rows: 120 + 80 + 60 = 260.
    f->btnSelectAll->click();
    settle();
    EXPECT_EQ(f->selectionPage->total(), db::Decimal(260));
    // The deposit is the last of the three offered rows, so last() lands on it. Its tick is
    // changed in an edit that storeCurrentRow() has to store before the total can follow: 260 - 60
    // = 200.
    db::MemTable *t = f->tblSelection_;
    t->last();
    t->edit();
    t->fieldByName(QStringLiteral("SelectLine")).setValue(false);
    ASSERT_TRUE(f->selectionPage->storeCurrentRow());
    settle();
    EXPECT_EQ(f->selectionPage->total(), db::Decimal(200));
    EXPECT_EQ(f->lblSelectedTotal->text(), db::Decimal(200).toLocaleString(QLocale(), 2));
    // The refusal from the first click is still in the list and would fail the check for no
    // messages after this update.
    ui::clearShownMessages();
    f->btnUpdateSelected->click();
    settle();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("select BANKINGAMOUNT from BANKDEPOSITS where BANKINGNUMBER = 12")),
              QStringLiteral("200.00"));
    // The inner select puts the numbers in order before list() joins them, so the text compared
    // does not hang on the order in which the rows are read.
    EXPECT_EQ(value(QStringLiteral("select list(PAYMENTNUMBER, ',') from (select PAYMENTNUMBER from CUSTOMERPAYMENTS "
                                   "where BANKINGNUMBER = 12 order by PAYMENTNUMBER)")),
              QStringLiteral("1,2"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->qryHistory_->recordCount(), 2);
    EXPECT_TRUE(f->acUpdateBanked->isEnabled());

    // Batch 13 is offered the deposit alone.
    f->locateCode(QStringLiteral("13"));
    settle();
    // Batch 13 holds no banked rows yet, so it can't be marked; batch 12 could be as soon as its
    // two payments were in.
    EXPECT_FALSE(f->acUpdateBanked->isEnabled());
    f->pcMaster->setCurrentWidget(f->selectionPage);
    settle();
    EXPECT_EQ(offered(f), QStringList{QStringLiteral("Deposit 1")});
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->close();
}

// Banked: the batch's fields and the selection are disabled and nothing is
// listed. The slip goes to the runner with the batch's selection text; a
// printed slip marks the batch "Printed", one on the screen does not.
TEST_F(BankDepositsTest, ABankedBatchIsClosedAndItsSlipRunsWithItsNumber)
{
    // Puts one payment straight into the batch, without the selection page, because the action
    // that marks a batch banked is enabled for a batch that has rows.
    exec(QStringLiteral("insert into BANKDEPOSITTRANS (BANKINGNUMBER, PAYMENTORDEPOSIT, PAYORDEPNUMBER, PAYMENTAMOUNT) "
                        "values (12, 'Payment', 1, 120)"));
    refreshReads();
    QList<core::OutputRunArgs> runs;
    // Stands in for the runner and just notes the arguments, so nothing is printed or mailed here
    // and the number of runs can be checked after each action.
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &args) { runs << args; };
    TfrmBankDeposits *f = open(12);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->acUpdateBanked->isEnabled());
    EXPECT_EQ(f->acUpdateBanked->text(), invoicing::kUpdateBanked);
    f->acUpdateBanked->execute();
    settle();
    EXPECT_EQ(value(QStringLiteral("select BANKINGSTATUS from BANKDEPOSITS where BANKINGNUMBER = 12")), QStringLiteral("Banked"));
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtBankingReference"))->isEnabled());
    EXPECT_FALSE(f->acUpdateBanked->isEnabled());
    f->pcMaster->setCurrentWidget(f->selectionPage);
    settle();
    EXPECT_TRUE(offered(f).isEmpty());
    EXPECT_FALSE(f->btnSelectAll->isEnabled());
    EXPECT_FALSE(f->btnUpdateSelected->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();

    f->acScreenSlip->execute();
    settle();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].OutputName, invoicing::kDepositSlip);
    // The double quotes are part of the value: a name and its value parted by a semicolon, with
    // the batch number as the value.
    EXPECT_EQ(runs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;12\""));
    EXPECT_EQ(runs[0].DeviceIndex, 5);
    EXPECT_EQ(value(QStringLiteral("select BANKINGPRINTSTATUS from BANKDEPOSITS where BANKINGNUMBER = 12")),
              QStringLiteral("Not Printed"));
    // Run after the screen slip on purpose: the status was still "Not Printed" a moment ago, so
    // the change to "Printed" can come from this action alone.
    f->acPrintSlipDirect->execute();
    settle();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].DeviceIndex, 1);
    EXPECT_EQ(value(QStringLiteral("select BANKINGPRINTSTATUS from BANKDEPOSITS where BANKINGNUMBER = 12")),
              QStringLiteral("Printed"));
    f->acEmailSlip->execute();
    settle();
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[2].DeviceIndex, 3);
    f->close();
}

// The standard "Deposit Slip" of a new company, run by the program's
// runner for batch 12: its payments, their total and "Page 1 of 1".
TEST_F(BankDepositsTest, TheDepositSlipLayoutPrintsTheBatch)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    useSeedOutput(QStringLiteral("Deposit Slip"), QStringLiteral("DepositSlip.fr3"));
    exec(QStringLiteral("insert into BANKDEPOSITTRANS (BANKINGNUMBER, PAYMENTORDEPOSIT, PAYORDEPNUMBER, PAYMENTDATE, "
                        "PAYMENTAMOUNT, PAYMENTMETHOD, CUSTOMER) values (12, 'Payment', 1, '2026-03-11', 120, 'EFT', 'C3')"));
    exec(QStringLiteral("insert into BANKDEPOSITTRANS (BANKINGNUMBER, PAYMENTORDEPOSIT, PAYORDEPNUMBER, PAYMENTDATE, "
                        "PAYMENTAMOUNT, PAYMENTMETHOD, CUSTOMER) values (12, 'Payment', 2, '2026-03-12', 80, 'EFT', 'C3')"));
    refreshReads();
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/depositslip12.pdf");
    // A PDF left by an earlier run would satisfy the exists check below even if this run wrote
    // nothing.
    QFile::remove(pdf);
    core::OutputRunArgs a = core::OutputByName(invoicing::kDepositSlip, 0);
    a.ConditionValues = QStringLiteral("\"SCREENPARAM;12\"");
    // With the export-only address the run mails nothing, and the CC address carries the path of
    // the file to write.
    a.DeviceIndex = reporting::dcEmailDirect;
    a.EmailAddress = reporting::kExportOnly;
    a.CCAddress = pdf;
    reporting::RunOutputByName(a);
    ASSERT_TRUE(QFileInfo::exists(pdf)) << messageTexts().join(QLatin1Char('|')).toStdString();
    QProcess p;
    // "-layout" keeps the text in its printed columns and the final "-" sends it to standard
    // output, where it is read below.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    // 200.00 is in neither row, so finding it shows that the slip added 120.00 and 80.00.
    for (const char *word : {"Bank Deposit Slip", "Tuesday takings", "BNZ cheque", "120.00", "80.00", "200.00",
                             "Page 1 of 1"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << "\n" << text.toStdString();
}

// A slip that never reached a printer has not gone to the bank: printed
// straight away or with the printer chosen in "Report Options", on a
// computer without a printer, the batch stays "Not Printed".
TEST_F(BankDepositsTest, ASlipWithNoPrinterStaysNotPrinted)
{
    useSeedOutput(QStringLiteral("Deposit Slip"), QStringLiteral("DepositSlip.fr3"));
    // Held in a named variable so that it lasts for the whole test, from before the screen opens
    // until after it closes.
    const documentstest::ProgramOutputsWithoutPrinter noPrinter;
    TfrmBankDeposits *f = open(12);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(value(QStringLiteral("select BANKINGSTATUS from BANKDEPOSITS where BANKINGNUMBER = 12")),
              QStringLiteral("Pending"));
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "Print, the printer chosen" : "Print straight away");
        ui::clearShownMessages();
        // Set up before the action runs, because the options dialog is modal and execute() does
        // not come back until it is answered. The direct print is given no answerer.
        if (asked)
            whenModal([](QWidget *modal) {
                auto *options = qobject_cast<core::TfrmPrintOption *>(modal);
                ASSERT_NE(options, nullptr);
                options->btnPrint->click();
            });
        (asked ? f->acPrintSlip : f->acPrintSlipDirect)->execute();
        settle();
        EXPECT_EQ(messageTexts(), QStringList{reporting::kNoPrinter});
        EXPECT_EQ(value(QStringLiteral("select BANKINGPRINTSTATUS from BANKDEPOSITS where BANKINGNUMBER = 12")),
                  QStringLiteral("Not Printed"));
    }
    f->close();
}

} // namespace
