// Batch invoice printing e-mails an "Email Only" customer's invoice through
// the company's outgoing server (the test SMTP sink), with the subject and
// attachment name of the "Invoice" e-mail text, and marks it printed; one
// the server never took stays unprinted and says why on its row. The
// invoicing screen's Email marks the invoice once the server took it.

#include "mailtest.h"

#include "../app/documentprint.h"
#include "core/documenthost.h"
#include "core/systemsettings.h"
#include "documents/documentservices.h"
#include "documents/selectionpage.h"
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/frmbatchinvprinting.h"
#include "invoicing/invoicingservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "reporting/frmcomposeemail.h"
#include "reporting/reportingservices.h"
#include "reporting/reportingsettings.h"
#include "reporting/runner/reportrunner.h"

#include <QHostAddress>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QScopeGuard>
#include <QTcpServer>

namespace {

// Fixture that ties process-wide state (run parameters, output and document hosts, reporting
// settings) to one test's company database and mail sink. Tests write their rows with exec() and
// then need refresh(), called directly or through useSmtpPort(), before they open a screen.
class BatchPrintMail : public mailtest::MailTest {
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it is
        // asked for here before anything below touches the database or the servers.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Set before the QUEUEMASTER insert further down, which calls core::EncryptString for the
        // server password.
        core::setCipher(coretest::testCipher);
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        // The closing slash matters: paths are made by plain appending, as with "Reports/" below.
        core::run().AppPath = programDir + QLatin1Char('/');
        // The settings and queued e-mail texts outlive a single test in the same process, so each
        // test starts from defaults; TearDown resets the settings once more.
        reporting::reportingSettings() = {};
        reporting::ClearQueueEmailTexts();
        core::installOutputHost(&reporting::outputHost());
        core::installDocumentHost(&documents::documentHost());
        exec(QStringLiteral("update USERMASTER set EMAILADDRESS='clerk@tarvane.test' where USERNAME='ADMIN'"));
        // Leaves exactly one row after the insert below. useSmtpPort() relies on that, as its
        // update has no where clause.
        exec(QStringLiteral("delete from QUEUEMASTER"));
        // The row points the program at the sink on loopback with SSL on. The password is bound in
        // its encrypted form, not as plain text.
        exec(QStringLiteral("insert into QUEUEMASTER (DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSER, DEFAULTPASS, "
                            "DEFAULTUSESSL) values ('127.0.0.1', :PORT, 'invoices@tarvane.test', :USR, :PASS, 1)"),
             {{QStringLiteral("PORT"), servers.smtp},
              {QStringLiteral("USR"), servers.user},
              {QStringLiteral("PASS"), core::EncryptString(servers.password, 0)}});
        exec(documentprint::demoOutputInsert(testsupport::schemaDir(), QStringLiteral("Invoice")));
        const QString reports = core::run().AppPath + QStringLiteral("Reports/");
        QDir().mkpath(reports);
        // QFile::copy does not overwrite an existing file, so a copy left from an earlier test has
        // to go first. A false result for a file that is not there does no harm.
        QFile::remove(reports + QStringLiteral("InvoiceDocument.fr3"));
        // A failed copy ends SetUp here, and googletest then leaves out the test body but still
        // runs TearDown.
        ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/Reports/InvoiceDocument.fr3"),
                                reports + QStringLiteral("InvoiceDocument.fr3")));
        refresh();
        // The company row the layouts print from, read as the program reads it.
        core::LoadSystemSettings();
    }

    void TearDown() override
    {
        // Runs even when SetUp returned early, so nothing here may depend on SetUp having got to
        // its end. The hosts are taken out before the base class tears down what they work on.
        core::installDocumentHost(nullptr);
        core::installOutputHost(nullptr);
        reporting::reportingSettings() = {};
        MailTest::TearDown();
    }

    // Runs one statement in a transaction of its own on the shared attachment to the test's
    // company, apart from the data module's ReadTransaction. Values go in as named parameters,
    // without the colon in the map's keys.
    void exec(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, params, &t); });
    }

    // Commits the data module's read transaction but keeps it open for the program's next reads.
    // With no transaction running there is nothing to commit, hence the check.
    static void refresh()
    {
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }

    // An invoice of 2 x BOLT at 50.00 for the customer.
    void invoice(const QString &number, const QString &customer) const
    {
        // No PRINTSTATUS or INVOICESTATUS is given, so the "Not Printed" and "Planned" that tests
        // read later are not written by the fixture.
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) "
                            "values (:N, current_date, :C)"),
             {{QStringLiteral("N"), number}, {QStringLiteral("C"), customer}});
        // The extended price is stored as given, not computed here: 2 x 50 = 100.
        // EXTENDEDTOTALPRICE is left out; a test that needs it sets it itself.
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, LINECODE, "
                            "LINEDESCRIPTION, INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE) "
                            "values (:N, 1, 10, 'BOLT', 'Bolt', 2, 50, 100)"),
             {{QStringLiteral("N"), number}});
    }

    QString printStatus(const QString &number) const
    {
        // An unknown number or a null status comes back as an empty string, which equals none of
        // the statuses the tests expect.
        return committed(QStringLiteral("select PRINTSTATUS from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                         {{QStringLiteral("N"), number}})
            .toString();
    }

    // The outgoing server's port (the sink's, or one nobody listens on).
    void useSmtpPort(int port) const
    {
        // Updates the single row SetUp inserted; the refresh() after it belongs to the change, so
        // that the program's next read is made after the update.
        exec(QStringLiteral("update QUEUEMASTER set DEFAULTPORT = :PORT"), {{QStringLiteral("PORT"), port}});
        refresh();
    }
    // Listening without a port number lets the system pick a free one. The probe is destroyed on
    // return, after the number was read, so nobody listens there and a connection is refused.
    static int closedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        return probe.serverPort();
    }

    // The messages the sink took, read back over IMAP.
    db::MemTable &received()
    {
        // With false as second argument the messages land in tblEmailMessage instead of EMAILLOG.
        // The reference returned is to the data module's own table, not to a copy.
        imapRetrieve(work + QStringLiteral("/in"), false, true);
        return *dm->tblEmailMessage;
    }

    // Lets queued events and short timers run for at least 100 ms (20 rounds of 5 ms). It waits a
    // fixed time and not for a condition, so callers check the result themselves.
    static void settle()
    {
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
};

// The program's output host, except that each invoice's e-mail goes out
// through the port the test gives it: one run of a batch can meet a server
// that is not there while the next one reaches the sink.
class PortPerInvoiceHost final : public core::OutputHost {
public:
    // Called just before each output run is passed on. It may stay empty; calling an empty
    // std::function would throw, so RunOutputByName tests it first.
    std::function<void(const core::OutputRunArgs &)> beforeRun;
    // Taken from reporting::outputHost() and not from the installed host, so this object never
    // forwards to itself once it is installed.
    core::OutputHost &real = reporting::outputHost();
    // Passed on unchanged, like the other calls here except RunOutputByName, so a batch behaves as
    // with the program's own host.
    bool CreateIntervalScheduleTimers() override { return real.CreateIntervalScheduleTimers(); }
    bool RefreshIntervalScheduleTimers() override { return real.RefreshIntervalScheduleTimers(); }
    bool RunDueFixedSchedules() override { return real.RunDueFixedSchedules(); }
    bool ProcessOutputQueue() override { return real.ProcessOutputQueue(); }
    bool QueueScheduledOutput(const QString &Id) override { return real.QueueScheduledOutput(Id); }
    bool PrintTextLines(const QStringList &Lines) override { return real.PrintTextLines(Lines); }
    bool ClearOutputQueueLog() override { return real.ClearOutputQueueLog(); }
    bool SendEmailThroughClient(const QString &Subject, const QString &Body, const QString &Sender, bool Show,
                                bool Receipt, const QStringList &Files, const QStringList &To,
                                const QString &Name) override
    {
        return real.SendEmailThroughClient(Subject, Body, Sender, Show, Receipt, Files, To, Name);
    }
    // The hook finishes before the real host starts, so a port it writes to QUEUEMASTER is in
    // place for this very invoice.
    core::OutputRunResult RunOutputByName(const core::OutputRunArgs &Args) override
    {
        if (beforeRun)
            beforeRun(Args);
        return real.RunOutputByName(Args);
    }
    bool StoreReportLayoutsInDatabase() override { return real.StoreReportLayoutsInDatabase(); }
};

TEST_F(BatchPrintMail, AnEmailOnlyCustomersInvoiceIsMailedWithItsEmailTextAndMarkedPrinted)
{
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, OUTPUTFORINVOICE, INVOICEEMAIL) "
                        "values ('C1', 'C1', 'Email Only', 'accounts@c1.example')"));
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) "
                        "values ('1002', current_date, 'C1')"));
    exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, LINECODE, LINEDESCRIPTION, "
                        "INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE) values ('1002', 1, 10, 'BOLT', 'Bolt', 2, 50, 100)"));
    // Both templates are filled per invoice: the subject becomes "Invoice 1002 from us", and
    // "Inv:[INVOICENUMBER]?" becomes "Inv:1002?", which loses its ":" and "?" and is attached as
    // Inv1002.pdf.
    exec(QStringLiteral("insert into SPECIFICEMAILTEXT (PRINTFORMNAME, EMAILSUBJECT, EMAILTEXTBODY, EMAILFILENAME) "
                        "values ('Invoice', 'Invoice [INVOICENUMBER] from us', 'Your invoice is attached.', "
                        "'Inv:[INVOICENUMBER]?')"));
    refresh();

    invoicing::TfrmBatchInvPrinting f;
    // The order counts: the selection row is filled and posted, then buildList() fills the grid
    // from it, and only then are there rows for the Select All button to tick.
    invoicing::NewBatchPrintSelection(*f.tblNewInvoice_);
    f.tblNewInvoice_->post();
    f.buildList();
    f.show();
    QTest::mouseClick(f.btnSelectAll, Qt::LeftButton);
    QTest::mouseClick(f.btnCreate, Qt::LeftButton);
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(5);
    }
    // A batch reports a failed e-mail on the invoice's row, so any message box text here is
    // unexpected; the texts are printed if there are some.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    imapRetrieve(work + QStringLiteral("/in"), false, true);
    db::MemTable &t = *dm->tblEmailMessage;
    // Fatal, because the checks below read row 0.
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.valueAt(0, QStringLiteral("EmailSubject")).toString(), QStringLiteral("Invoice 1002 from us"));
    // The memory table keeps the saved paths one per line. Skipping empty parts makes an empty
    // field an empty list instead of a list with one empty name.
    const QStringList attachments =
        t.valueAt(0, QStringLiteral("Attachments")).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(QFileInfo(attachments.first()).fileName(), QStringLiteral("Inv1002.pdf"));
    // Looks inside the PDF itself, so an empty layout would be noticed: the invoice number, the
    // line code and the line's 2 x 50 printed as 100.00.
    const QString text = documentprint::pdfText(attachments.first());
    for (const char *word : {"1002", "BOLT", "100.00"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << "\n" << text.toStdString();
    EXPECT_EQ(committed(QStringLiteral("select PRINTSTATUS from SALESINVOICEHEADER where INVOICENUMBER = '1002'"))
                  .toString(),
              QStringLiteral("Printed"));
}

// Two ticked "Email Only" rows: the first meets a mail server that is not
// there, the second reaches the sink. The first stays "Not Printed" with
// the failure on its row, the second is marked; the sink holds one message.
TEST_F(BatchPrintMail, ABatchRowTheServerNeverTookStaysUnprintedAndTheNextOneGoesOut)
{
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, OUTPUTFORINVOICE, INVOICEEMAIL) "
                        "values ('C1', 'C1', 'Email Only', 'accounts@c1.example')"));
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, OUTPUTFORINVOICE, INVOICEEMAIL) "
                        "values ('C2', 'C2', 'Email Only', 'accounts@c2.example')"));
    // The numbers decide the grid order used below: 1001 is row 0 and 1002 is row 1.
    invoice(QStringLiteral("1001"), QStringLiteral("C1"));
    invoice(QStringLiteral("1002"), QStringLiteral("C2"));
    refresh();
    const int down = closedPort();
    PortPerInvoiceHost host;
    // Chooses the port per invoice by its number in the run's condition values: a run for 1001
    // gets the closed port, a run for 1002 the sink's. The closed port is captured by value,
    // picked once for the whole batch.
    host.beforeRun = [this, down](const core::OutputRunArgs &args) {
        useSmtpPort(args.ConditionValues.contains(QLatin1String("1001")) ? down : servers.smtp);
    };
    core::installOutputHost(&host);

    invoicing::TfrmBatchInvPrinting f;
    invoicing::NewBatchPrintSelection(*f.tblNewInvoice_);
    f.tblNewInvoice_->post();
    f.buildList();
    f.show();
    QTest::mouseClick(f.btnSelectAll, Qt::LeftButton);
    QTest::mouseClick(f.btnCreate, Qt::LeftButton);
    settle();
    // Put back before the local host goes out of scope, because the installed pointer would
    // otherwise outlive the object it points to.
    core::installOutputHost(&reporting::outputHost());
    // The failure is on its row, not in a message that stops the run.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(printStatus(QStringLiteral("1001")), QStringLiteral("Not Printed"));
    EXPECT_EQ(printStatus(QStringLiteral("1002")), QStringLiteral("Printed"));
    const QString failure = f.tblBatchPrinting_->valueAt(0, QStringLiteral("OUTPUTFAILURE")).toString();
    EXPECT_TRUE(failure.startsWith(reporting::kMailNotSent)) << failure.toStdString();
    // The fixed opening text alone is not enough: at least four more characters must follow it, so
    // that the row gives a reason too.
    EXPECT_GT(failure.size(), reporting::kMailNotSent.size() + 3) << failure.toStdString();
    EXPECT_TRUE(f.tblBatchPrinting_->valueAt(1, QStringLiteral("OUTPUTFAILURE")).toString().isEmpty());
    EXPECT_EQ(f.tblBatchPrinting_->valueAt(1, QStringLiteral("INVOICESTATUS")).toString(), QStringLiteral("Printed"));

    db::MemTable &t = received();
    ASSERT_EQ(t.recordCount(), 1);
    const QStringList attachments =
        t.valueAt(0, QStringLiteral("Attachments")).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(attachments.size(), 1);
    // Shows that the single message belongs to 1002, and so that nothing went out for 1001.
    EXPECT_TRUE(documentprint::pdfText(attachments.first()).contains(QLatin1String("1002")));
}

// Two "Email Only" invoices, both taken by the sink: when the run ends each
// row of the grid reads the status the database holds: "Printed" for the
// one that was Planned, "Partially Paid" still for the one paid in part.
TEST_F(BatchPrintMail, EachRowShowsItsStoredStatusWhenTheRunEnds)
{
    for (const char *customer : {"C1", "C2"})
        exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, OUTPUTFORINVOICE, INVOICEEMAIL) "
                            "values (:C, :C, 'Email Only', :E)"),
             {{QStringLiteral("C"), QLatin1String(customer)},
              {QStringLiteral("E"), QStringLiteral("accounts@%1.example").arg(QString::fromLatin1(customer).toLower())}});
    invoice(QStringLiteral("1001"), QStringLiteral("C1"));
    invoice(QStringLiteral("1002"), QStringLiteral("C2"));
    // 40.00 of 1002's 100.00 paid.
    exec(QStringLiteral("update SALESINVOICELINES set EXTENDEDTOTALPRICE = 100 where INVOICENUMBER = '1002'"));
    // With 40 applied to a total of 100 the invoice already reads "Partially Paid" before the run,
    // which the run must not overwrite.
    exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, APPLIEDDATE) "
                        "values (1, '1002', 40, current_date)"));
    // The sink's port is already in the row from SetUp; what this call adds is the refresh() after
    // the rows written above.
    useSmtpPort(servers.smtp);

    invoicing::TfrmBatchInvPrinting f;
    invoicing::NewBatchPrintSelection(*f.tblNewInvoice_);
    f.tblNewInvoice_->post();
    f.buildList();
    f.show();
    // What the user reads in a row's "Status" cell.
    const auto status = [&f](int row) {
        // Finds the column by its caption and reads the shown text, so the check follows what the
        // grid displays, not the table behind it. A missing column gives a text that fails the
        // comparison and names the cause.
        ui::TGridView *view = f.pnlList->view();
        for (int c = 0; c < view->columnCount(); ++c)
            if (view->column(c)->caption() == QLatin1String("Status"))
                return view->dataModel()->text(row, c);
        return QStringLiteral("(no Status column)");
    };
    // Fatal, since the check after the run proves a change only if the rows started out like this.
    ASSERT_EQ(status(0) + QLatin1Char('|') + status(1), QStringLiteral("Planned|Partially Paid"));
    QTest::mouseClick(f.btnSelectAll, Qt::LeftButton);
    QTest::mouseClick(f.btnCreate, Qt::LeftButton);
    settle();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // One string covers both invoices as NUMBER:PRINTSTATUS/INVOICESTATUS. The inner query sorts
    // the rows because list() has no order of its own, and a null status would drop its invoice
    // from the result.
    EXPECT_EQ(committed(QStringLiteral("select list(INVOICENUMBER || ':' || PRINTSTATUS || '/' || INVOICESTATUS, ' ') "
                                       "from (select * from SALESINVOICEHEADER order by INVOICENUMBER)"))
                  .toString(),
              QStringLiteral("1001:Printed/Printed 1002:Printed/Partially Paid"));
    // Read without another buildList(), so the run itself must have brought the grid rows up to
    // date.
    EXPECT_EQ(status(0) + QLatin1Char('|') + status(1), QStringLiteral("Printed|Partially Paid"));
}

// The invoicing screen's Email: the mail window's Send hands the invoice
// to the server, and only then is it the customer's copy, marked printed
// and credited rather than deleted from now on.
TEST_F(BatchPrintMail, AnInvoiceEmailedFromTheInvoicingScreenIsMarkedOnceTheServerTookIt)
{
    // No OUTPUTFORINVOICE here: the sending is started by the user's action, and only the address
    // comes from the customer.
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, INVOICEEMAIL) "
                        "values ('C1', 'C1', 'accounts@c1.example')"));
    invoice(QStringLiteral("1003"), QStringLiteral("C1"));
    refresh();
    invoicing::RegisterInvoicingScreens();
    invoicing::ShowBatchInvoicing(0, QStringLiteral("1003"));
    invoicing::TfrmBatchInvoicing *f = invoicing::BatchInvoicingScreen();
    // Fatal, because everything after it uses the screen, including the guard that closes it.
    ASSERT_NE(f, nullptr);
    // A failed ASSERT returns from the test body at once; the guard closes the screen on that way
    // out as well.
    const auto closeScreen = qScopeGuard([f] { f->close(); });
    settle();
    bool sent = false;
    // Has to be in place before acDirectEmail is executed, otherwise nobody would press Send in
    // the mail window. The first function picks that window out by its type, the second works it.
    whenModalUp([](QWidget *modal) { return qobject_cast<reporting::TfrmComposeEmail *>(modal) != nullptr; },
                [&sent](QWidget *modal) {
                    auto *window = qobject_cast<reporting::TfrmComposeEmail *>(modal);
                    EXPECT_EQ(window->edtTo->text(), QStringLiteral("accounts@c1.example"));
                    EXPECT_EQ(window->lstAttachments->count(), 1);
                    QTest::mouseClick(window->btnSend, Qt::LeftButton);
                    // Read inside the handler while the window still exists. The flag stays false
                    // both when the window never came up and when the sending failed, so one check
                    // afterwards covers both.
                    sent = window->sent();
                });
    f->MasterActions->find(QStringLiteral("acDirectEmail"))->execute();
    settle();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    db::MemTable &t = received();
    ASSERT_EQ(t.recordCount(), 1);
    const QStringList attachments =
        t.valueAt(0, QStringLiteral("Attachments")).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_TRUE(attachments.first().endsWith(QLatin1String(".pdf"))) << attachments.first().toStdString();
    EXPECT_TRUE(documentprint::pdfText(attachments.first()).contains(QLatin1String("1003")));
    EXPECT_EQ(printStatus(QStringLiteral("1003")), QStringLiteral("Printed"));
    // Moves to the list page before the caption is worked out again. For an invoice marked printed
    // the delete action must read "Credit".
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->updateDeleteCaption();
    EXPECT_EQ(f->acDelete->text(), QStringLiteral("Credit"));
}

} // namespace
