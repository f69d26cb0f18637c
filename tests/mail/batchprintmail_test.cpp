// Batch invoice printing e-mails an "Email Only" customer's invoice through
// the company's outgoing server (the test SMTP sink), with the subject and
// attachment name of the "Invoice" e-mail text, and marks it printed.

#include "mailtest.h"

#include "../app/documentprint.h"
#include "core/documenthost.h"
#include "core/systemsettings.h"
#include "documents/documentservices.h"
#include "invoicing/frmbatchinvprinting.h"
#include "platform/db/dataset.h"
#include "reporting/reportingservices.h"
#include "reporting/reportingsettings.h"
#include "reporting/runner/reportrunner.h"

#include <QPushButton>

namespace {

class BatchPrintMail : public mailtest::MailTest {
protected:
    void SetUp() override
    {
        MailTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        core::setCipher(coretest::testCipher);
        core::run().CurrentUserName = QStringLiteral("ADMIN");
        core::run().AppPath = programDir + QLatin1Char('/');
        reporting::reportingSettings() = {};
        reporting::QueueEmailTexts() = {};
        core::installOutputHost(&reporting::outputHost());
        core::installDocumentHost(&documents::documentHost());
        exec(QStringLiteral("update USERMASTER set EMAILADDRESS='clerk@tarvane.test' where USERNAME='ADMIN'"));
        exec(QStringLiteral("delete from QUEUEMASTER"));
        exec(QStringLiteral("insert into QUEUEMASTER (DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSER, DEFAULTPASS, "
                            "DEFAULTUSESSL) values ('127.0.0.1', :PORT, 'invoices@tarvane.test', :USR, :PASS, 1)"),
             {{QStringLiteral("PORT"), servers.smtp},
              {QStringLiteral("USR"), servers.user},
              {QStringLiteral("PASS"), core::EncryptString(servers.password, 0)}});
        exec(documentprint::demoOutputInsert(testsupport::schemaDir(), QStringLiteral("Invoice")));
        const QString reports = core::run().AppPath + QStringLiteral("Reports/");
        QDir().mkpath(reports);
        QFile::remove(reports + QStringLiteral("InvoiceDocument.fr3"));
        ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/Reports/InvoiceDocument.fr3"),
                                reports + QStringLiteral("InvoiceDocument.fr3")));
        refresh();
        // The company row the layouts print from, read as the program reads it.
        core::LoadSystemSettings();
    }

    void TearDown() override
    {
        core::installDocumentHost(nullptr);
        core::installOutputHost(nullptr);
        reporting::reportingSettings() = {};
        MailTest::TearDown();
    }

    void exec(const QString &sql, const QVariantMap &params = {}) const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::runInOwnTransaction(d, [&](db::Transaction &t) { db::execSql(d, sql, params, &t); });
    }

    static void refresh()
    {
        if (core::dmModule()->ReadTransaction->inTransaction())
            core::dmModule()->ReadTransaction->commitRetaining();
    }
};

TEST_F(BatchPrintMail, AnEmailOnlyCustomersInvoiceIsMailedWithItsEmailTextAndMarkedPrinted)
{
    exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, OUTPUTFORINVOICE, INVOICEEMAIL) "
                        "values ('C1', 'C1', 'Email Only', 'accounts@c1.example')"));
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) "
                        "values ('1002', current_date, 'C1')"));
    exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, LINECODE, LINEDESCRIPTION, "
                        "INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE) values ('1002', 1, 10, 'BOLT', 'Bolt', 2, 50, 100)"));
    exec(QStringLiteral("insert into SPECIFICEMAILTEXT (PRINTFORMNAME, EMAILSUBJECT, EMAILTEXTBODY, EMAILFILENAME) "
                        "values ('Invoice', 'Invoice [INVOICENUMBER] from us', 'Your invoice is attached.', "
                        "'Inv:[INVOICENUMBER]?')"));
    refresh();

    invoicing::TfrmBatchInvPrinting f;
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
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    imapRetrieve(work + QStringLiteral("/in"), false, true);
    db::MemTable &t = *dm->tblEmailMessage;
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.valueAt(0, QStringLiteral("EmailSubject")).toString(), QStringLiteral("Invoice 1002 from us"));
    const QStringList attachments =
        t.valueAt(0, QStringLiteral("Attachments")).toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(QFileInfo(attachments.first()).fileName(), QStringLiteral("Inv1002.pdf"));
    const QString text = documentprint::pdfText(attachments.first());
    for (const char *word : {"1002", "BOLT", "100.00"})
        EXPECT_TRUE(text.contains(QLatin1String(word))) << word << "\n" << text.toStdString();
    EXPECT_EQ(committed(QStringLiteral("select PRINTSTATUS from SALESINVOICEHEADER where INVOICENUMBER = '1002'"))
                  .toString(),
              QStringLiteral("Printed"));
}

} // namespace
