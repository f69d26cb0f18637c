// Crediting invoices as a user does it: "Credit" on the list and "Credit
// Options", the reversal credit whole or not at all, the refusals, the
// direct credit of picked lines through "Credit Lines Selection", the
// invoice run's credit matched to the invoice as a payment, and "Pay Now"
// with its dialog, its refusals and its one unit of work.
#include "../documents/documentstest.h"

#include "common/datasetops.h"
#include "core/frmdberror.h"
#include "core/messagedialog.h"
#include "core/standins.h"
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/frmcreditoptions.h"
#include "invoicing/frmcreditselection.h"
#include "invoicing/frminvoicepaynow.h"
#include "invoicing/invoicerun.h"
#include "invoicing/invoicingservices.h"
#include "invoicing/paynow.h"
#include "invoicing/salescredits.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>

namespace salescreditstest {

using invoicing::TfrmBatchInvoicing;

// Fixture for crediting and paying invoices. It builds invoices straight in the tables, drives the
// dialogs through handlers set up beforehand, and reads results back from committed data instead
// of trusting what the screen shows.
class SalesCreditsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        invoicing::RegisterInvoicingScreens();
        // The two customers differ in their default payment method: C2 pays by "Counter Cash",
        // which leads to account 1010 and banking method "Cash". The Pay Now tests expect exactly
        // that chain to be proposed.
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERADDRESS1, "
                             "DEFAULTPAYMENTMETHOD) values ('C1', 'Trade', '14 Wharf Road', 'Cheque')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERADDRESS1, "
                             "DEFAULTPAYMENTMETHOD) values ('C2', 'Retail', '2 Quay Lane', 'Counter Cash')"),
              QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, ACCOUNTCODE, DEFAULTBANKINGMETHOD) "
                             "values ('Counter Cash', '1010', 'Cash')"),
              QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, ACCOUNTCODE, DEFAULTBANKINGMETHOD) "
                             "values ('Cheque', '1020', 'Cheque')")});
        testsupport::setUpDone("SalesCreditsTest");
    }
    void TearDown() override
    {
        coretest::installStandIns();
        DocumentsTest::TearDown();
    }

    // Handles events for at least 150 ms, so that work the screens have queued or put on short
    // timers is done before a result is read.
    static void settle()
    {
        for (int i = 0; i < 15; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    // A click that opens a modal dialog returns only when that dialog has closed, so whatever is
    // to answer the dialog has to be set up before this is called.
    static void click(QAbstractButton *b)
    {
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // Replaces the content of a box as a user would and leaves it with Tab, so that the value
    // reaches the record. A failed assertion ends only this helper, not the test.
    static void type(QWidget *box, const QString &text)
    {
        QLineEdit *edit = qobject_cast<QLineEdit *>(box);
        if (!edit)
            edit = box->findChild<QLineEdit *>();
        ASSERT_TRUE(edit);
        edit->setFocus();
        edit->selectAll();
        // The selection is deleted separately so that an empty text really clears the box; typing
        // no keys over a selection would leave the old content standing.
        QTest::keyClick(edit, Qt::Key_Delete);
        if (!text.isEmpty())
            QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Invoice 1002 as the run makes it from two deliveries: in each of its
    // two groups a line of 3 x 10.00 with tax 4.50 and its stock detail of
    // 3; the second group's freight 5.00 + 0.75 not charged; printed.
    void invoice1002(const QString &number = QStringLiteral("1002"))
    {
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                            "CURRENCYCODE, EXCHANGERATE) values (:N, date '2026-11-03', 'Generated Invoice', 'C1', "
                            "'NZD', 1)"),
             {{QStringLiteral("N"), number}});
        for (int g = 1; g <= 2; ++g) {
            exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPORDERTYPE, "
                                "ORDERNUMBER, GROUPDATE, CHARGEFREIGHT, FREIGHTNETTAMOUNT, FREIGHTTAXAMOUNT, "
                                "FREIGHTTOTALAMOUNT) values (:N, :G, 'Sales Orders', 'SO7', date '2026-11-01', 0, "
                                ":F, :FT, :FX)"),
                 {{QStringLiteral("N"), number}, {QStringLiteral("G"), g}, {QStringLiteral("F"), g == 2 ? 5 : 0},
                  {QStringLiteral("FT"), g == 2 ? 0.75 : 0}, {QStringLiteral("FX"), g == 2 ? 5.75 : 0}});
            exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, "
                                "LINECODE, LINEDESCRIPTION, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, "
                                "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) values (:N, :G, :G, "
                                "'Item Code', 'ROPE', 'Rope', 3, 10, 1.5, 30, 4.5, 34.5)"),
                 {{QStringLiteral("N"), number}, {QStringLiteral("G"), g}});
            // Written with a select because the detail must carry the line's SYSUNIQUEID, which
            // the insert above didn't supply and the test doesn't know. Invoice and group number
            // together pick out exactly one line.
            exec(QStringLiteral("insert into SALESINVLINEVARIANTS (INVOICENUMBER, HEADERSYSUNIQUEID, CODETYPE, "
                                "LINECODE, VARIANTQTY, VARIANTWAREHOUSE) select INVOICENUMBER, SYSUNIQUEID, CODETYPE, "
                                "LINECODE, INVOICEQTY, 'Main' from SALESINVOICELINES where INVOICENUMBER = :N and "
                                "GROUPNO = :G"),
                 {{QStringLiteral("N"), number}, {QStringLiteral("G"), g}});
        }
        printed(number);
    }
    // Marks the invoice printed as a separate step after its lines are in. A printed invoice is
    // the one the list offers to credit instead of delete.
    void printed(const QString &number)
    {
        exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = :N"),
             {{QStringLiteral("N"), number}});
        refreshReads();
    }
    // A direct invoice of the customer without groups: one line of 2 x
    // 10.00 with tax 3.00 (23.00).
    void directInvoice(const QString &number, const QString &customer = QStringLiteral("C2"))
    {
        // Dated today and left unprinted, so tests that need a printed invoice call printed()
        // afterwards. The missing group row matters too: a credit of such an invoice can't be
        // found through creditOf().
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                            "CURRENCYCODE, EXCHANGERATE) values (:N, current_date, 'Direct Invoice', :C, 'NZD', 1)"),
             {{QStringLiteral("N"), number}, {QStringLiteral("C"), customer}});
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, EXTENDEDNETTPRICE, "
                            "EXTENDEDTAX, EXTENDEDTOTALPRICE, PRICEOVERRIDE) values (:N, 1, 'Item Code', 'ROPE', "
                            "'Rope', 2, 10, 1.5, 20, 3, 23, 0)"),
             {{QStringLiteral("N"), number}});
        refreshReads();
    }

    QString stored(const QString &sql, const QVariantMap &params = {}) const
    {
        return db::variantText(committed(sql, params));
    }
    // The text is everything that follows "from", so a where clause can be part of it.
    int count(const QString &sql, const QVariantMap &params = {}) const
    {
        return committed(QStringLiteral("select count(*) from ") + sql, params).toInt();
    }
    // The one credit that reverses the invoice, blank when none.
    QString creditOf(const QString &invoice) const
    {
        // Finds the credit through the link its groups keep to the invoice. It therefore works
        // only for invoices that have groups; for the others the tests look for lines with a
        // negative quantity.
        return stored(QStringLiteral("select first 1 INVOICENUMBER from SALESINVOICEGROUPING "
                                     "where GROUPLINKINVOICENUMBER = :N"),
                      {{QStringLiteral("N"), invoice}});
    }
    // Rows of a query, each joined by "|".
    QStringList lines(const QString &sql, const QVariantMap &params = {}) const
    {
        // Reads in a transaction of its own, so it sees what was committed by the time it starts
        // and nothing that is still pending elsewhere. Rows keep the order of the query, so a
        // query that can give several rows needs an order by for a stable comparison.
        db::Database &database = testsupport::sharedAttachment(company);
        db::Transaction read(&database, db::TransactionParams::read());
        db::Query q(&database, sql, &read);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        QStringList out;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.columnCount(); ++i)
                values << (q.value(i).isNull() ? QStringLiteral("null") : db::variantText(q.value(i)).trimmed());
            // A null is spelled out so that it can't be mistaken for a blank text, and padding is
            // trimmed away.
            out << values.join(QLatin1Char('|'));
        }
        q.close();
        read.commit();
        return out;
    }

    // Answers the next "Credit Options" with the reversal (Option 1) or
    // the direct credit (2), noting what it offered.
    struct Offered {
        // What the dialog looked like when it came up. The flag seen tells a dialog that offered
        // nothing from one that never appeared, since the other two are false in both cases.
        bool directEnabled = false;
        bool directProposed = false;
        bool seen = false;
    };
    // Must be called before the action that opens the dialog, once for each dialog expected. The
    // result is written through a reference, so the caller's variable has to live until the dialog
    // has been answered.
    void answerCreditOptions(int Option, Offered &offered)
    {
        whenModalUp([](QWidget *w) { return qobject_cast<invoicing::TfrmCreditOptions *>(w) != nullptr; },
                    [Option, &offered](QWidget *modal) {
            auto *d = qobject_cast<invoicing::TfrmCreditOptions *>(modal);
            ASSERT_TRUE(d) << "no Credit Options";
            offered.seen = true;
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Credit Options"));
            // Both states are read before the click, because choosing the reversal unchecks the
            // direct credit and would hide what had been proposed.
            offered.directEnabled = d->rbDirectCredit->isEnabled();
            offered.directProposed = d->rbDirectCredit->isChecked();
            click(Option == 1 ? d->rbReversal : d->rbDirectCredit);
            click(d->btnGenerate);
        });
    }
    // The invoice on "Detail" of the invoicing screen, for a user who may
    // take customer payments; null when the screen did not open.
    TfrmBatchInvoicing *shownForPayNow(int mode, const QString &number)
    {
        // Opens the screen in the given mode and returns null if the screen or the payments action
        // is missing. An empty number leaves it on no particular invoice.
        invoicing::ShowBatchInvoicing(mode, number);
        TfrmBatchInvoicing *f = invoicing::BatchInvoicingScreen();
        ui::TAction *payments = common::MainAction(QStringLiteral("acCustomerPayments"));
        if (!f || !payments)
            return nullptr;
        activate(f);
        QTest::qWait(150);
        settle();
        // The payments action is enabled last, after the screen has settled. The buttons don't
        // follow by themselves here: callers run applyHeaderRules() next so that "Pay Now" is
        // worked out again with the permission in place.
        payments->setEnabled(true);
        return f;
    }
    // Returns the option that was taken: 1 for the reversal, 2 for the direct credit, 0 if none
    // was reached. Whether the credit succeeded isn't returned, so tests check the tables for
    // that.
    int credit(const QString &invoice, bool restrict = false, bool payment = false)
    {
        int option = 0;
        invoicing::CreditInvoice(invoice, restrict, payment, option);
        settle();
        return option;
    }
};

// "Credit" on the list of a printed invoice: "Credit Options" proposes the
// direct credit; the reversal makes a whole mirror, the invoice's groups
// read "Has a Credit", and neither it nor its credit can be credited again.
TEST_F(SalesCreditsTest, TheReversalCreditMirrorsTheInvoiceAndIsMadeOnce)
{
    invoice1002();
    // The number of invoices before the credit. Exactly one more afterwards shows that the
    // reversal is a single document, not one for each group.
    const QString mark =
        stored(QStringLiteral("select count(*) from SALESINVOICEHEADER"));
    invoicing::ShowBatchInvoicing(0, QString());
    TfrmBatchInvoicing *f = invoicing::BatchInvoicingScreen();
    ASSERT_TRUE(f);
    activate(f);
    settle();
    // The list has to stand on 1002, because the caption and the action both work on the current
    // row.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("INVOICENUMBER"), QStringLiteral("1002")));
    settle();
    // The same action deletes or credits depending on the row. The caption is brought up to date
    // and checked first, so that the trigger below can't delete the invoice by mistake.
    f->updateDeleteCaption();
    ASSERT_EQ(f->acDelete->text(), QStringLiteral("Credit"));
    Offered offered;
    answerCreditOptions(1, offered);
    f->acDelete->trigger();
    settle();
    ASSERT_TRUE(offered.seen);
    EXPECT_TRUE(offered.directEnabled);
    EXPECT_TRUE(offered.directProposed);
    const QString c = creditOf(QStringLiteral("1002"));
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(mark.toInt() + 1, count(QStringLiteral("SALESINVOICEHEADER")));
    // The list stands on the credit.
    EXPECT_EQ(db::variantText(f->qryMaster_->fieldByName(QStringLiteral("INVOICENUMBER")).value()).trimmed(), c);

    const QVariantMap n{{QStringLiteral("N"), c}};
    // The total is twice -34.50, so -69.00, and freight stays 0.00 because neither group charges
    // it. The invoice's own date is kept. INVOICEREVERSED is 1 on the credit as well as a sign
    // that it can't be credited in turn.
    EXPECT_EQ(lines(QStringLiteral("select INVOICESTATUS, PRINTSTATUS, INVOICEDATE, cast(FREIGHTNETTAMOUNT as "
                                   "numeric(18,2)), INVOICEORCREDIT, cast(INVOICETOTALAMOUNT as numeric(18,2)), "
                                   "CUSTOMER, INVOICEREVERSED from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                    n),
              QStringList{QStringLiteral("Planned|Not Printed|2026-11-03|0.00|Credit|-69.00|C1|1")});
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Unlike the header, the groups take today's date, not the 1 November of the original. Group 2
    // reverses its freight of 5.00 and 0.75 although it was never charged, so the mirror stays
    // complete group by group.
    EXPECT_EQ(lines(QStringLiteral("select GROUPNO, GROUPINVOICEORIGIN, GROUPLINKINVOICENUMBER, GROUPDATE, "
                                   "cast(FREIGHTNETTAMOUNT as numeric(18,2)), cast(FREIGHTTAXAMOUNT as numeric(18,2)), "
                                   "cast(FREIGHTTOTALAMOUNT as numeric(18,2)), ORDERNUMBER from SALESINVOICEGROUPING "
                                   "where INVOICENUMBER = :N order by GROUPNO"),
                    n),
              (QStringList{QStringLiteral("1|Reversal Credit|1002|%1|0.00|0.00|0.00|SO7").arg(today),
                           QStringLiteral("2|Reversal Credit|1002|%1|-5.00|-0.75|-5.75|SO7").arg(today)}));
    // Quantity and extended amounts change sign while the unit price stays at 10.00: -3 times
    // 10.00 gives -30.00, and with tax of -4.50 the line comes to -34.50. Reversing the price as
    // well would make the product positive again.
    EXPECT_EQ(lines(QStringLiteral("select GROUPNO, cast(INVOICEQTY as numeric(18,2)), cast(EXTENDEDNETTPRICE as "
                                   "numeric(18,2)), cast(EXTENDEDTAX as numeric(18,2)), cast(EXTENDEDTOTALPRICE as "
                                   "numeric(18,2)), cast(INVOICEUNITPRICE as numeric(18,2)), LINECODE from "
                                   "SALESINVOICELINES where INVOICENUMBER = :N order by GROUPNO"),
                    n),
              (QStringList{QStringLiteral("1|-3.00|-30.00|-4.50|-34.50|10.00|ROPE"),
                           QStringLiteral("2|-3.00|-30.00|-4.50|-34.50|10.00|ROPE")}));
    // Each line's stock detail hangs on the credit's own line.
    EXPECT_EQ(count(QStringLiteral("SALESINVLINEVARIANTS where INVOICENUMBER = :N"), n), 2);
    // The join goes through the key of the owning line and also demands that this line belongs to
    // the credit. Details copied with the key of the original line would drop out of the result
    // even though the count above is right.
    EXPECT_EQ(lines(QStringLiteral("select cast(V.VARIANTQTY as numeric(18,2)), V.VARIANTWAREHOUSE, L.GROUPNO "
                                   "from SALESINVLINEVARIANTS V join SALESINVOICELINES L on L.SYSUNIQUEID = "
                                   "V.HEADERSYSUNIQUEID where V.INVOICENUMBER = :N and L.INVOICENUMBER = :M "
                                   "order by L.GROUPNO"),
                    {{QStringLiteral("N"), c}, {QStringLiteral("M"), c}}),
              (QStringList{QStringLiteral("-3.00|Main|1"), QStringLiteral("-3.00|Main|2")}));
    // Two groups but a single distinct value, so both carry the mark.
    EXPECT_EQ(lines(QStringLiteral("select distinct GROUPINVOICEORIGIN from SALESINVOICEGROUPING "
                                   "where INVOICENUMBER = '1002'")),
              QStringList{QStringLiteral("Has a Credit")});

    // Neither the invoice nor its credit can be credited again.
    for (const QString &again : {QStringLiteral("1002"), c}) {
        SCOPED_TRACE(again.toStdString());
        ui::clearShownMessages();
        int option = 0;
        // No dialog handler is set up here: the refusal must come before "Credit Options" opens,
        // which is why the option stays 0.
        EXPECT_FALSE(invoicing::CreditInvoice(again, false, false, option));
        EXPECT_EQ(option, 0);
        EXPECT_EQ(lastMessageText(), invoicing::kAlreadyCredited);
    }
    // Still the two groups of the first credit. Another credit would have doubled them.
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEGROUPING where GROUPLINKINVOICENUMBER = '1002'")), 2);
    f->close();
}

// An error while a line is copied leaves nothing of the credit and no mark
// on the invoice, which can then be credited as if nothing had happened.
TEST_F(SalesCreditsTest, AnErrorInsideTheReversalLeavesNoCreditAndNoMark)
{
    invoice1002();
    exec(QStringLiteral("create exception TEST_FORCED 'Forced failure of a credit line'"));
    exec(QStringLiteral("create trigger TEST_FAIL_SECOND_LINE for SALESINVOICELINES active before insert position 9 as "
                        "begin if (new.INVOICEQTY < 0 and new.LINENUMBER = 2 and exists (select 1 from "
                        "SALESCREDITTEMPLATE where ORIGINALINVOICENUMBER = 'FAIL')) then exception TEST_FORCED; end"));
    exec(QStringLiteral("insert into SALESCREDITTEMPLATE (ORIGINALINVOICENUMBER) values ('FAIL')"));
    refreshReads();
    const int headers = count(QStringLiteral("SALESINVOICEHEADER"));
    Offered offered;
    answerCreditOptions(1, offered);
    ui::clearShownMessages();
    // The database error reaches the user as a message and isn't thrown out of the call, so the
    // text of the exception is looked for among the messages.
    credit(QStringLiteral("1002"));
    EXPECT_TRUE(lastMessageText().contains(QStringLiteral("Forced failure of a credit line"))) << lastMessageText().toStdString();
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), headers);
    // Covers both sides at once: no group of a credit remains, and the invoice's own groups
    // haven't kept the "Has a Credit" mark.
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEGROUPING where GROUPINVOICEORIGIN is not null")), 0);
    EXPECT_EQ(count(QStringLiteral("SALESINVOICELINES where INVOICEQTY < 0")), 0);
    EXPECT_EQ(count(QStringLiteral("SALESINVLINEVARIANTS where VARIANTQTY < 0")), 0);
    // The flag on the header must be back to 0 too. If it stayed set, the repeated credit below
    // would be refused as already made.
    EXPECT_EQ(stored(QStringLiteral("select INVOICEREVERSED from SALESINVOICEHEADER where INVOICENUMBER = '1002'")),
              QStringLiteral("0"));

    // Removing the row switches the trigger off. The same invoice then goes through the same
    // dialog, which needs a new handler because each one answers a single dialog.
    exec(QStringLiteral("delete from SALESCREDITTEMPLATE where ORIGINALINVOICENUMBER = 'FAIL'"));
    refreshReads();
    answerCreditOptions(1, offered);
    credit(QStringLiteral("1002"));
    const QString c = creditOf(QStringLiteral("1002"));
    ASSERT_FALSE(c.isEmpty());
    EXPECT_EQ(count(QStringLiteral("SALESINVOICELINES where INVOICENUMBER = :N"), {{QStringLiteral("N"), c}}), 2);
}

// A second workstation that holds the invoice while it credits it: this one
// waits, then finds it credited and makes nothing.
TEST_F(SalesCreditsTest, TwoWorkstationsCreditingOneInvoiceMakeOneCredit)
{
    invoice1002();
    // Plays the other workstation on a thread with a connection of its own. Two separate
    // transactions are needed to get a real wait on a locked row, which one connection in one
    // thread couldn't show.
    class OtherWorkstation : public QThread {
    public:
        explicit OtherWorkstation(QString Path) : path(std::move(Path)) {}
        QString path;
        // Set by the thread and polled by the test, so it has to be atomic. It turns true only
        // after both updates are made, which means the rows are already locked when the test goes
        // on.
        std::atomic<bool> holding{false};
        void run() override
        {
            // The connection is created, used and closed inside run(), so it belongs to this
            // thread alone.
            db::Database database;
            database.setDatabaseName(path);
            database.open();
            db::Transaction t(&database, db::TransactionParams::write());
            t.start();
            // What a credit there writes on the invoice, held a while.
            db::execSql(database,
                        QStringLiteral("update SALESINVOICEHEADER set INVOICEREVERSED = 1 where INVOICENUMBER = '1002'"),
                        {}, &t);
            db::execSql(database,
                        QStringLiteral("update SALESINVOICEGROUPING set GROUPINVOICEORIGIN = 'Has a Credit' "
                                       "where INVOICENUMBER = '1002'"),
                        {}, &t);
            holding = true;
            // The changes stay uncommitted for 1.5 seconds, time enough for the test to start its
            // own credit and run into the lock. The commit then releases it and makes the marks
            // visible.
            QThread::msleep(1500);
            t.commit();
            database.close();
        }
    } other(company);
    other.start();
    while (!other.holding)
        QThread::msleep(10);
    QString message;
    // The check in advance still says yes, since the other transaction hasn't committed and its
    // marks can't be seen. It follows that the refusal has to come from the creation itself, which
    // looks again once it has the invoice.
    EXPECT_TRUE(invoicing::CanCreditInvoice(QStringLiteral("1002"), message));
    try {
        invoicing::CreateReversalCredit(QStringLiteral("1002"), false);
        ADD_FAILURE() << "a second credit was made";
    } catch (const core::RecordRefused &refused) {
        EXPECT_EQ(refused.text(), invoicing::kAlreadyCredited);
    }
    // The thread must have ended before its object goes out of scope at the end of the test, and
    // its commit must be done before the tables are judged.
    other.wait();
    // The other workstation only set the marks and never wrote a credit. Any credit found here
    // would therefore have been made by this one.
    EXPECT_TRUE(creditOf(QStringLiteral("1002")).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SALESINVOICELINES where INVOICEQTY < 0")), 0);
}

// The refusals before "Credit Options": a one-step invoice, a point-of-sale
// invoice; a direct invoice without groups is reversed once, its credit
// never.
TEST_F(SalesCreditsTest, OneStepPosAndRepeatedCreditsAreRefused)
{
    // OS1 is known as a one-step invoice by its own creation source, without any order behind it.
    // OS2 below gets there by the other route, through its order's sales type.
    directInvoice(QStringLiteral("OS1"));
    exec(QStringLiteral("update SALESINVOICEHEADER set CREATIONSOURCE = 'One Step' where INVOICENUMBER = 'OS1'"));
    // An invoice of an order whose sales type invoices in one step.
    invoice1002(QStringLiteral("OS2"));
    // The chain runs from the invoice's group to order SO7, from there to order type "Counter",
    // and on to the invoicing style of that type.
    exec(QStringLiteral("insert into SALESTYPES (ORDERTYPE, INVOICINGSTYLE) values ('Counter', 'One Step With Backorders')"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, CUSTOMER) values ('SO7', 'Counter', 'C1')"));
    // POS1 names order SO7 as well, the one with the one-step style. It is expected to get the
    // point-of-sale text all the same, so the group's order type decides here.
    invoice1002(QStringLiteral("POS1"));
    exec(QStringLiteral("update SALESINVOICEGROUPING set GROUPORDERTYPE = 'POS' where INVOICENUMBER = 'POS1'"));
    refreshReads();
    for (const auto &[number, text] : {std::pair{"OS1", invoicing::kOneStepInvoiceCredit},
                                       std::pair{"OS2", invoicing::kOneStepInvoiceCredit},
                                       std::pair{"POS1", invoicing::kPosInvoiceCredit}}) {
        SCOPED_TRACE(number);
        ui::clearShownMessages();
        int option = 0;
        EXPECT_FALSE(invoicing::CreditInvoice(QLatin1String(number), false, false, option));
        EXPECT_EQ(lastMessageText(), text);
    }

    directInvoice(QStringLiteral("D1"));
    printed(QStringLiteral("D1"));
    Offered offered;
    answerCreditOptions(1, offered);
    EXPECT_EQ(credit(QStringLiteral("D1")), 1);
    // D1 has no groups, so there is no link to follow. A negative quantity is enough to identify
    // the credit because the refused invoices above made none.
    const QString c = stored(QStringLiteral("select first 1 INVOICENUMBER from SALESINVOICELINES "
                                            "where INVOICEQTY < 0"));
    ASSERT_FALSE(c.isEmpty());
    // The original line had PRICEOVERRIDE 0 and the credit has 1, so the reversal holds on to the
    // price that was billed. The total is the 23.00 of the invoice with its sign changed.
    EXPECT_EQ(lines(QStringLiteral("select cast(INVOICEQTY as numeric(18,2)), PRICEOVERRIDE, cast(EXTENDEDTOTALPRICE "
                                   "as numeric(18,2)) from SALESINVOICELINES where INVOICENUMBER = :N"),
                    {{QStringLiteral("N"), c}}),
              QStringList{QStringLiteral("-2.00|1|-23.00")});
    // Without groups there is no "Has a Credit" text to go by, yet both the invoice and its credit
    // have to be recognised as reversed.
    for (const QString &again : {QStringLiteral("D1"), c}) {
        SCOPED_TRACE(again.toStdString());
        ui::clearShownMessages();
        int option = 0;
        EXPECT_FALSE(invoicing::CreditInvoice(again, false, false, option));
        EXPECT_EQ(lastMessageText(), invoicing::kAlreadyCredited);
    }
}

// A direct credit: the template offers the item and the descriptor (never
// the catalogue line); the ticked item becomes a credit of -3 at its price;
// the next template offers what is left, and nothing ticked makes nothing.
TEST_F(SalesCreditsTest, ADirectCreditTakesOnlyTheTickedLines)
{
    // The tax group is set so that the test can see it being carried from the invoice to the
    // direct credit.
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                        "CURRENCYCODE, EXCHANGERATE, TAXGROUP) values ('D7', current_date, 'Direct Invoice', 'C1', "
                        "'NZD', 1, 'LOCAL')"));
    // One line of each code type, untaxed: 3 x 12.50 = 37.50, 1 x 40.00 and 2 x 5.00 = 10.00. The
    // catalogue line is there only to be left out of the selection.
    for (const auto &[no, type, code, qty, price] :
         {std::tuple{1, "Item Code", "ROPE", 3, 12.5}, std::tuple{2, "Descriptor Code", "SERVICE", 1, 40.0},
          std::tuple{3, "Catalogue Code", "CAT", 2, 5.0}})
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, "
                            "EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE, TAXCODE) values ('D7', :L, :T, :C, "
                            ":C, 'Each', :Q, :P, 0, :E, 0, :E, 'GST')"),
             {{QStringLiteral("L"), no}, {QStringLiteral("T"), QLatin1String(type)},
              {QStringLiteral("C"), QLatin1String(code)}, {QStringLiteral("Q"), qty}, {QStringLiteral("P"), price},
              {QStringLiteral("E"), qty * price}});
    printed(QStringLiteral("D7"));

    // Sets up the answer to one selection dialog: compares the rows it offers, ticks the line with
    // the given code and accepts. The arguments are copied into the handler, because it runs after
    // this call has returned.
    const auto pick = [this](const QStringList &expected, const QString &tick) {
        whenModalUp([](QWidget *w) { return qobject_cast<invoicing::TfrmCreditSelection *>(w) != nullptr; },
                    [expected, tick](QWidget *modal) {
            auto *d = qobject_cast<invoicing::TfrmCreditSelection *>(modal);
            ASSERT_TRUE(d) << "no Credit Lines Selection";
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Credit Lines Selection"));
            EXPECT_EQ(d->gbLines->title(), QStringLiteral("Original Invoice Number: D7"));
            QStringList shown;
            // Column 5 holds the line code and column 8 the quantity that can still be credited.
            for (int r = 0; r < d->grdLines->rowCount(); ++r)
                shown << d->grdLines->item(r, 5)->text() + QLatin1Char('|') + d->grdLines->item(r, 8)->text();
            EXPECT_EQ(shown, expected);
            // An empty code matches no row, so nothing is ticked and the dialog is accepted as it
            // stands.
            for (int r = 0; r < d->grdLines->rowCount(); ++r)
                if (d->grdLines->item(r, 5)->text() == tick) {
                    // A real click on the check box inside the cell. Its place is worked out from
                    // the cell's rectangle in the coordinates of the viewport, so that is where
                    // the click has to go.
                    const QRect cell = d->grdLines->visualItemRect(d->grdLines->item(r, 0));
                    // The check box sits at the cell's left.
                    QTest::mouseClick(d->grdLines->viewport(), Qt::LeftButton, {},
                                      QPoint(cell.left() + 10, cell.center().y()));
                    QCoreApplication::processEvents();
                }
            click(d->btnAccept);
        });
    };
    Offered offered;
    // Two dialogs follow each other in one call. Both handlers are set up beforehand and each
    // waits for its own dialog class, so they can't answer the wrong one.
    answerCreditOptions(2, offered);
    pick({QStringLiteral("ROPE|3"), QStringLiteral("SERVICE|1")}, QStringLiteral("ROPE"));
    EXPECT_EQ(credit(QStringLiteral("D7")), 2);
    EXPECT_TRUE(offered.directProposed);
    const QString c = stored(QStringLiteral("select first 1 INVOICENUMBER from SALESINVOICELINES where INVOICEQTY < 0"));
    ASSERT_FALSE(c.isEmpty());
    // Only ROPE was ticked, and one row comes back: -3 x 12.50 = -37.50. Tax group and tax code
    // come along from the invoice, and PRICEOVERRIDE is set to 1 on the new line.
    EXPECT_EQ(lines(QStringLiteral("select H.INVOICETYPE, H.CUSTOMER, H.INVOICEDATE, H.TAXGROUP, L.LINECODE, "
                                   "cast(L.INVOICEQTY as numeric(18,2)), cast(L.INVOICEUNITPRICE as numeric(18,2)), "
                                   "cast(L.EXTENDEDNETTPRICE as numeric(18,2)), L.PRICEOVERRIDE, L.TAXCODE from "
                                   "SALESINVOICEHEADER H join SALESINVOICELINES L on L.INVOICENUMBER = "
                                   "H.INVOICENUMBER where H.INVOICENUMBER = :N"),
                    {{QStringLiteral("N"), c}}),
              QStringList{QStringLiteral("Direct Invoice|C1|%1|LOCAL|ROPE|-3.00|12.50|-37.50|1|GST")
                              .arg(QDate::currentDate().toString(Qt::ISODate))});
    // The template is only a working table for the selection. It has to be empty afterwards, or
    // its rows would turn up in the next credit.
    EXPECT_EQ(count(QStringLiteral("SALESCREDITTEMPLATE")), 0);

    const int headers = count(QStringLiteral("SALESINVOICEHEADER"));
    answerCreditOptions(2, offered);
    // All 3 of ROPE have been credited, so it isn't offered any more; SERVICE is still there with
    // its quantity of 1.
    pick({QStringLiteral("SERVICE|1")}, QString());
    credit(QStringLiteral("D7"));
    // Accepting with nothing ticked mustn't leave an empty credit header behind.
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), headers);
}

// The run's credit of 1002 applied as payment: only the reversal is offered,
// the credit is printed and matched to 1002, both fully paid. On a partly
// paid invoice the credit takes only what is still due; with nothing due no
// payment is written and the credit stays Planned.
TEST_F(SalesCreditsTest, TheRunsCreditAppliedAsPaymentTakesAtMostTheBalanceDue)
{
    invoice1002();
    // Drives the credit through the invoice run instead of the list. Naming the existing invoice
    // and asking for it to be applied as payment is what ties the new credit to 1002.
    invoicing::InvoiceRequirements r;
    r.CREATIONINDEX = 2;
    r.EXISTINGINVOICENO = QStringLiteral("1002");
    r.APPLYASPAYMENT = true;
    Offered offered;
    answerCreditOptions(1, offered);
    invoicing::CreateBatchInvoices(r, false, QString());
    settle();
    EXPECT_FALSE(offered.directEnabled);
    // Messages and database errors are collected separately, so both lists have to be empty before
    // the stored rows are looked at.
    EXPECT_EQ(messageTexts(), QStringList());
    EXPECT_EQ(core::shownDBErrors(), QStringList());
    const QString c = creditOf(QStringLiteral("1002"));
    ASSERT_FALSE(c.isEmpty());
    const QVariantMap n{{QStringLiteral("N"), c}};
    // The payment carries the number of the credit and uses all of its 69.00, which leaves nothing
    // unapplied and gives the status "Fully Applied".
    EXPECT_EQ(lines(QStringLiteral("select PAYMENTSTATUS, PAYMENTSTYLE, REFERENCE, cast(PAYMENTAMOUNT as "
                                   "numeric(18,2)), cast(UNAPPLIEDAMOUNT as numeric(18,2)), CUSTOMER from "
                                   "CUSTOMERPAYMENTS where CREDITNUMBER = :N"),
                    n),
              QStringList{QStringLiteral("Fully Applied|Match Credits to Invoices|Matched to Invoice No: 1002|69.00|"
                                         "0.00|C1")});
    EXPECT_EQ(lines(QStringLiteral("select T.INVOICENUMBER, cast(T.INVOICETOTAL as numeric(18,2)), cast(T.APPLIEDAMOUNT "
                                   "as numeric(18,2)), cast(T.INVOICEBALANCE as numeric(18,2)) from "
                                   "CUSTOMERPAYMENTTRANS T join CUSTOMERPAYMENTS P on P.PAYMENTNUMBER = "
                                   "T.PAYMENTNUMBER where P.CREDITNUMBER = :N"),
                    n),
              QStringList{QStringLiteral("1002|69.00|69.00|0.00")});
    // Sorting INVOICEORCREDIT in descending order puts the invoice ahead of its credit, whatever
    // number the credit was given. The credit is printed by the matching, not by the test.
    EXPECT_EQ(lines(QStringLiteral("select INVOICENUMBER, PRINTSTATUS, INVOICESTATUS, cast(BALANCEDUE as "
                                   "numeric(18,2)) from SALESINVOICEHEADER where INVOICENUMBER in ('1002', :N) "
                                   "order by INVOICEORCREDIT desc"),
                    n),
              (QStringList{QStringLiteral("1002|Printed|Fully Paid|0.00"),
                           QStringLiteral("%1|Printed|Fully Paid|0.00").arg(c)}));

    // 1003: 19.00 of 69.00 paid already.
    invoice1002(QStringLiteral("1003"));
    // An application row is enough to lower the balance due; no payment record 900 is written for
    // it. That leaves 69.00 - 19.00 = 50.00 for the credit to cover.
    exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT) "
                        "values (900, '1003', 19)"));
    // 1004: paid in full.
    invoice1002(QStringLiteral("1004"));
    exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT) "
                        "values (901, '1004', 69)"));
    refreshReads();
    // The invoice, the payment rows expected for its credit, and the state the credit is left in.
    struct Case {
        const char *invoice;
        QStringList payment;
        const char *credit;
    };
    // For 1003 the credit pays the 50.00 still due and keeps -69.00 + 50.00 = -19.00 for later
    // use. For 1004 nothing is due, so no payment row is expected and the credit keeps its full
    // -69.00, unprinted.
    for (const Case &k : {Case{"1003", {QStringLiteral("50.00|0.00|Fully Applied")}, "Printed|Partially Paid|-19.00"},
                          Case{"1004", {}, "Not Printed|Planned|-69.00"}}) {
        SCOPED_TRACE(k.invoice);
        // The same requirements are used again with only the invoice number changed, so the
        // matching stays switched on for both cases.
        r.EXISTINGINVOICENO = QLatin1String(k.invoice);
        answerCreditOptions(1, offered);
        invoicing::CreateBatchInvoices(r, false, QString());
        settle();
        const QString kc = creditOf(QLatin1String(k.invoice));
        ASSERT_FALSE(kc.isEmpty());
        const QVariantMap kn{{QStringLiteral("N"), kc}};
        // Payment and application row are joined, so the result is empty when no payment was
        // written. That is just what the case of 1004 expects.
        EXPECT_EQ(lines(QStringLiteral("select cast(T.APPLIEDAMOUNT as numeric(18,2)), cast(T.INVOICEBALANCE as "
                                       "numeric(18,2)), P.PAYMENTSTATUS from CUSTOMERPAYMENTS P join "
                                       "CUSTOMERPAYMENTTRANS T on T.PAYMENTNUMBER = P.PAYMENTNUMBER "
                                       "where P.CREDITNUMBER = :N"),
                        kn),
                  k.payment);
        EXPECT_EQ(lines(QStringLiteral("select PRINTSTATUS, INVOICESTATUS, cast(BALANCEDUE as numeric(18,2)) from "
                                       "SALESINVOICEHEADER where INVOICENUMBER = :N"),
                        kn),
                  QStringList{QLatin1String(k.credit)});
    }
}

// "Invoice Pay Now" typed into as a user does: the proposals, each refusal
// keeping the dialog open, the change due; "Accept" writes the payment and
// its row, the invoice printed and paid.
TEST_F(SalesCreditsTest, PayNowTakesThePaymentAndItsRowTogether)
{
    directInvoice(QStringLiteral("D2"));
    TfrmBatchInvoicing *f = shownForPayNow(1, QStringLiteral("D2"));
    ASSERT_TRUE(f);
    // The permission for payments was switched on after the invoice had been loaded, so the rules
    // for the buttons have to run again before "Pay Now" can be expected to be enabled.
    f->applyHeaderRules();
    ASSERT_TRUE(f->btnPayNow->isEnabled());

    bool sawDialog = false;
    // The handler runs while the dialog is open, inside the click further down. It can use the
    // test's locals by reference because that click doesn't return before the dialog has closed.
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<invoicing::TfrmInvoicePayNow *>(modal);
        // An assertion that fails in here leaves only the handler. The flag sawDialog is therefore
        // checked again in the test itself.
        ASSERT_TRUE(d) << "no Invoice Pay Now";
        sawDialog = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Invoice Pay Now"));
        const auto box = [d](const char *name) { return d->findChild<QWidget *>(QLatin1String(name)); };
        const auto shown = [d](const char *field) {
            return db::variantText(d->tblPayNow_->fieldByName(QLatin1String(field)).value()).trimmed();
        };
        // The payment is proposed at the full balance of 23.00, so accepting the dialog unchanged
        // would settle the invoice.
        EXPECT_EQ(documents::decimalValue(d->tblPayNow_->fieldByName(QStringLiteral("BALANCEDUE")).value()),
                  db::Money(23));
        EXPECT_EQ(documents::decimalValue(d->tblPayNow_->fieldByName(QStringLiteral("PAYMENTAMOUNT")).value()),
                  db::Money(23));
        // C2's default method is proposed, and the account and banking method come from that
        // method's own row.
        EXPECT_EQ(shown("PAYMENTMETHOD"), QStringLiteral("Counter Cash"));
        EXPECT_EQ(shown("ACCOUNTFORPAYMENT"), QStringLiteral("1010"));
        EXPECT_EQ(shown("BANKINGMETHOD"), QStringLiteral("Cash"));

        // Each blank refused in turn, the dialog open.
        ui::clearShownMessages();
        // The values are emptied in the reverse order of the checks and not filled in again
        // between presses. With account and banking method both blank the dialog asks for the
        // banking method, and with the method blank as well it asks for that first. The checks
        // thus run from method to banking method to account.
        type(box("edtAccountForPayment"), QString());
        click(d->btnAccept);
        EXPECT_EQ(lastMessageText(), invoicing::kSelectPaymentAccount);
        // The banking method is cleared in the record itself, which must be in edit before a field
        // can be changed.
        d->tblPayNow_->edit();
        d->tblPayNow_->fieldByName(QStringLiteral("BANKINGMETHOD")).clear();
        click(d->btnAccept);
        EXPECT_EQ(lastMessageText(), invoicing::kSelectBankingMethod);
        type(box("edtPaymentMethod"), QString());
        click(d->btnAccept);
        EXPECT_EQ(lastMessageText(), invoicing::kSelectPaymentMethod);
        EXPECT_TRUE(d->isVisible());
        // The method proposes its account and banking method again.
        type(box("edtPaymentMethod"), QStringLiteral("Counter Cash"));
        EXPECT_EQ(shown("ACCOUNTFORPAYMENT"), QStringLiteral("1010"));
        EXPECT_EQ(shown("BANKINGMETHOD"), QStringLiteral("Cash"));
        type(box("edtPaymentAmount"), QStringLiteral("0"));
        click(d->btnAccept);
        EXPECT_EQ(lastMessageText(), invoicing::kPaymentAmountAboveZero);
        // 30.00 handed over against 23.00 gives 7.00 in change and leaves nothing to pay. Too much
        // is accepted; only an amount that isn't above zero is refused.
        type(box("edtPaymentAmount"), QStringLiteral("30"));
        EXPECT_EQ(documents::decimalValue(d->tblPayNow_->fieldByName(QStringLiteral("CHANGEDUE")).value()),
                  db::Money(7));
        EXPECT_EQ(documents::decimalValue(d->tblPayNow_->fieldByName(QStringLiteral("REMAININGBALANCE")).value()),
                  db::Money(0));
        EXPECT_TRUE(d->isVisible());
        click(d->btnAccept);
    });
    click(f->btnPayNow);
    settle();
    ASSERT_TRUE(sawDialog);
    // The payment is stored as 23.00, not the 30.00 typed in: the change went back to the customer
    // and doesn't count as an unapplied amount.
    EXPECT_EQ(lines(QStringLiteral("select PAYMENTSTATUS, PAYMENTSTYLE, CUSTOMER, cast(PAYMENTAMOUNT as numeric(18,2)), "
                                   "cast(APPLIEDAMOUNT as numeric(18,2)), cast(UNAPPLIEDAMOUNT as numeric(18,2)), "
                                   "PAYMENTMETHOD, BANKINGMETHOD, PAYMENTACCOUNT from CUSTOMERPAYMENTS")),
              QStringList{QStringLiteral("Fully Applied|Received Payment|C2|23.00|23.00|0.00|Counter Cash|Cash|1010")});
    EXPECT_EQ(lines(QStringLiteral("select INVOICENUMBER, cast(APPLIEDAMOUNT as numeric(18,2)), cast(INVOICEBALANCE "
                                   "as numeric(18,2)) from CUSTOMERPAYMENTTRANS")),
              QStringList{QStringLiteral("D2|23.00|0.00")});
    // The invoice was never printed by the test. Taking the payment marks it printed along with
    // the new status and balance.
    EXPECT_EQ(lines(QStringLiteral("select PRINTSTATUS, INVOICESTATUS, cast(BALANCEDUE as numeric(18,2)) "
                                   "from SALESINVOICEHEADER where INVOICENUMBER = 'D2'")),
              QStringList{QStringLiteral("Printed|Fully Paid|0.00")});
    // The header as the database left it, and nothing more to pay.
    EXPECT_EQ(db::variantText(f->qryMasterEntry_->fieldByName(QStringLiteral("INVOICESTATUS")).value()).trimmed(),
              QStringLiteral("Fully Paid"));
    // With the balance at zero the button must be off, which shows that the screen worked out its
    // rules again after the dialog.
    EXPECT_FALSE(f->btnPayNow->isEnabled());
    f->close();
}

// Back on the List page after "Pay Now", the invoice's row reads the status
// the payment left, with no new search: paid in full, or in part.
TEST_F(SalesCreditsTest, AfterPayNowTheListRowShowsTheStoredStatus)
{
    // The same invoice of 23.00 paid in two ways: 23 settles it, while 20 leaves 3.00 open and so
    // gives the status for a part payment.
    const struct {
        const char *invoice, *amount, *status;
    } cases[] = {{"D4", "23", "Fully Paid"}, {"D5", "20", "Partially Paid"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        directInvoice(QLatin1String(c.invoice));
        // The invoice opened from the list, as a user opens it.
        TfrmBatchInvoicing *f = shownForPayNow(0, QString());
        ASSERT_TRUE(f);
        f->pcMaster->setCurrentWidget(f->tsList);
        settle();
        // The search text is cleared and the list searched again, so the invoice just inserted is
        // found whatever the screen had been filtered by.
        f->GridSearch->clear();
        f->searchList();
        ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("INVOICENUMBER"), QLatin1String(c.invoice)));
        settle();
        // Reads what the grid displays, found by the column's caption, and not what the data set
        // holds. A caption that isn't there comes back as a telling text, so the failed comparison
        // names the column.
        const auto listText = [f](int row, const QString &caption) {
            ui::TGridDBTableView *view = f->DBView;
            for (int col = 0; col < int(view->columns().size()); ++col)
                if (view->columns().at(col)->caption() == caption)
                    return view->dataModel()->text(row, col);
            return QStringLiteral("(no column %1)").arg(caption);
        };
        const int row = f->qryMaster_->recNo();
        ASSERT_EQ(listText(row, QStringLiteral("Invoice No")), QLatin1String(c.invoice));
        // Fixes the starting point: the row reads "Planned" before the payment, so a different
        // status later on must come from it.
        ASSERT_EQ(listText(row, QStringLiteral("Status")), QStringLiteral("Planned"));
        f->DBView->setFocus();
        // Return on the row opens the invoice on its entry page, the same way a user gets there
        // from the list.
        QTest::keyClick(f->DBView, Qt::Key_Return);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        f->applyHeaderRules();
        ASSERT_TRUE(f->btnPayNow->isEnabled());
        bool paid = false;
        whenModal([&paid, &c](QWidget *modal) {
            auto *d = qobject_cast<invoicing::TfrmInvoicePayNow *>(modal);
            ASSERT_TRUE(d) << "no Invoice Pay Now";
            type(d->findChild<QWidget *>(QStringLiteral("edtPaymentAmount")), QLatin1String(c.amount));
            click(d->btnAccept);
            // A refused payment keeps the dialog open, so its being gone after the click means
            // that it was accepted. The last message is printed if it wasn't.
            paid = !d->isVisible();
        });
        click(f->btnPayNow);
        settle();
        ASSERT_TRUE(paid) << lastMessageText().toStdString();
        // The stored status is checked before the grid. If the payment itself went wrong, the test
        // stops here and the blame doesn't fall on the list.
        ASSERT_EQ(stored(QStringLiteral("select INVOICESTATUS from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                         {{QStringLiteral("N"), QLatin1String(c.invoice)}}),
                  QLatin1String(c.status));
        QTabWidget *pages = f->pcMaster;
        // Clicks the tab itself and starts no search. The row has to be brought up to date by the
        // screen on its own.
        QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(pages->indexOf(f->tsList)).center());
        settle();
        ASSERT_EQ(pages->currentWidget(), f->tsList);
        // The position is read again, since a refresh may have moved the invoice to another row.
        const int shown = f->qryMaster_->recNo();
        EXPECT_EQ(listText(shown, QStringLiteral("Invoice No")), QLatin1String(c.invoice));
        EXPECT_EQ(listText(shown, QStringLiteral("Status")), QLatin1String(c.status));
        f->close();
        settle();
    }
}

// Paying part: no change, the rest left as the invoice's balance. A failed
// application row takes the payment and the print mark with it. A customer
// with an unapplied deposit is told to print first.
TEST_F(SalesCreditsTest, PayNowPartPaymentFailureAndDeposits)
{
    directInvoice(QStringLiteral("D3"));
    // Records a payment without the dialog by filling the table the dialog would fill. It returns
    // or throws whatever RecordInvoicePayment does, which lets the test catch the database error
    // directly.
    const auto record = [](const char *amount) {
        db::MemTable t;
        invoicing::DefinePayNowTable(t);
        t.open();
        t.append();
        const QVariantMap values{{QStringLiteral("INVOICENUMBER"), QStringLiteral("D3")},
                                 {QStringLiteral("BILLINGCUSTOMER"), QStringLiteral("C2")},
                                 {QStringLiteral("PAYMENTDATE"), QDateTime(QDate::currentDate(), QTime())},
                                 {QStringLiteral("PAYMENTMETHOD"), QStringLiteral("Counter Cash")},
                                 {QStringLiteral("BANKINGMETHOD"), QStringLiteral("Cash")},
                                 {QStringLiteral("ACCOUNTFORPAYMENT"), QStringLiteral("1010")},
                                 {QStringLiteral("BALANCEDUE"), 23},
                                 {QStringLiteral("PAYMENTAMOUNT"), QLatin1String(amount)},
                                 {QStringLiteral("DISCOUNTSGIVEN"), 0},
                                 {QStringLiteral("PAYMENTROUNDING"), 0}};
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            t.fieldByName(it.key()).setValue(it.value());
        // Posted first, so that the values are in the current row and no longer part of an open
        // edit when the payment is recorded.
        t.post();
        return invoicing::RecordInvoicePayment(t);
    };

    exec(QStringLiteral("create exception TEST_FORCED_ROW 'Forced failure of an application row'"));
    // Makes the application row fail while the FAIL row exists. The test can then call the same
    // function twice, once with the failure and once without it.
    exec(QStringLiteral("create trigger TEST_FAIL_ROW for CUSTOMERPAYMENTTRANS active before insert position 9 as "
                        "begin if (exists (select 1 from SALESCREDITTEMPLATE where ORIGINALINVOICENUMBER = 'FAIL')) "
                        "then exception TEST_FORCED_ROW; end"));
    exec(QStringLiteral("insert into SALESCREDITTEMPLATE (ORIGINALINVOICENUMBER) values ('FAIL')"));
    refreshReads();
    EXPECT_THROW(record("20"), db::DbError);
    // The two remaining parts of the unit of work: the invoice isn't marked as printed and no
    // payment record is left over from the failed attempt.
    EXPECT_EQ(stored(QStringLiteral("select PRINTSTATUS from SALESINVOICEHEADER where INVOICENUMBER = 'D3'")),
              QStringLiteral("Not Printed"));
    EXPECT_EQ(count(QStringLiteral("CUSTOMERPAYMENTS")), 0);
    exec(QStringLiteral("delete from SALESCREDITTEMPLATE"));
    refreshReads();

    record("20");
    // The query has no condition because this should be the only payment in the table. 23.00 -
    // 20.00 leaves 3.00 as the invoice balance.
    EXPECT_EQ(lines(QStringLiteral("select cast(P.PAYMENTAMOUNT as numeric(18,2)), cast(T.APPLIEDAMOUNT as "
                                   "numeric(18,2)), cast(T.INVOICEBALANCE as numeric(18,2)), H.INVOICESTATUS from "
                                   "CUSTOMERPAYMENTS P join CUSTOMERPAYMENTTRANS T on T.PAYMENTNUMBER = "
                                   "P.PAYMENTNUMBER join SALESINVOICEHEADER H on H.INVOICENUMBER = T.INVOICENUMBER")),
              QStringList{QStringLiteral("20.00|20.00|3.00|Partially Paid")});

    // The balance worked out: paid past, short, and with rounding.
    struct Case {
        // What is handed over, set against a balance of 23.00 with no discount given.
        int amount;
        // An amount that counts towards the balance on top of the payment, as the third case
        // shows.
        double rounding;
        const char *remaining;
        const char *change;
    };
    // 30 against 23 leaves 7 in change; 20 leaves 3 to pay; 22 with a rounding of 1 makes exactly
    // 23, so neither is left. Remaining balance and change are never both above zero in these
    // cases.
    for (const Case &k : {Case{30, 0, "0", "7"}, Case{20, 0, "3", "0"}, Case{22, 1, "0", "0"}}) {
        const invoicing::PayNowBalance b = invoicing::CalculatePayNowBalance(
            db::Money(23), db::Money(k.amount), db::Money(0), db::Decimal::parse(QString::number(k.rounding)));
        EXPECT_EQ(b.RemainingBalance, db::Decimal::parse(QLatin1String(k.remaining))) << k.amount;
        EXPECT_EQ(b.ChangeDue, db::Decimal::parse(QLatin1String(k.change))) << k.amount;
    }

    // An unapplied deposit: "Pay Now" says so and opens nothing.
    directInvoice(QStringLiteral("D4"), QStringLiteral("C1"));
    // This invoice is for C1, so the deposit can be held by a customer who has no other invoice
    // here. It is on account, with no order named, and its 50.00 are still unapplied.
    exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITAMOUNT, UNAPPLIEDAMOUNT, "
                        "CURRENCYCODE) values (1, 'C1', 50, 50, 'NZD')"));
    refreshReads();
    invoicing::ShowBatchInvoicing(1, QStringLiteral("D4"));
    TfrmBatchInvoicing *f = invoicing::BatchInvoicingScreen();
    ASSERT_TRUE(f);
    activate(f);
    QTest::qWait(150);
    settle();
    ui::clearShownMessages();
    bool opened = false;
    // Watches for a dialog that mustn't come. Should one appear it is noted and closed at once, so
    // the test fails on its check and doesn't hang in a modal window.
    whenModalUp([](QWidget *w) { return qobject_cast<invoicing::TfrmInvoicePayNow *>(w) != nullptr; },
                [&opened](QWidget *w) {
                    opened = true;
                    w->close();
                },
                [] {});
    modalWaitMs = 1500;
    // Enabled by hand, since this test doesn't go through shownForPayNow() and the press has to
    // reach the check for deposits whatever the button's state.
    f->btnPayNow->setEnabled(true);
    click(f->btnPayNow);
    settle();
    // Longer than the 1500 ms the watch is given, so it is over before the result is judged and
    // before the local flag it refers to goes away.
    QTest::qWait(1600);
    EXPECT_FALSE(opened);
    EXPECT_EQ(lastMessageText(),
              QStringLiteral("This customer has unapplied deposits: print the invoice first so that they are applied"));
    f->close();
}


// Pay Now is held back only by a deposit that printing would spend on the
// invoice: not by another order's deposit, nor by one in another currency;
// a deposit on account in the invoice's currency holds it back until the
// invoice is printed, which spends that deposit (and only it).
TEST_F(SalesCreditsTest, PayNowIsHeldBackOnlyByADepositPrintingWouldSpend)
{
    // Invoice I8 of order SO8: 10 x 10.00 with tax 15.00, not printed.
    rows({QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                         "CURRENCYCODE, EXCHANGERATE) values ('I8', current_date, 'Generated Invoice', 'C1', 'NZD', 1)"),
          QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPORDERTYPE, ORDERNUMBER, "
                         "GROUPDATE) values ('I8', 1, 'Sales Orders', 'SO8', current_date)"),
          QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, ORDERNUMBER, LINENUMBER, CODETYPE, "
                         "LINECODE, LINEDESCRIPTION, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, EXTENDEDNETTPRICE, "
                         "EXTENDEDTAX, EXTENDEDTOTALPRICE) values ('I8', 1, 'SO8', 10, 'Item Code', 'ROPE', 'Rope', 10, "
                         "10, 1.5, 100, 15, 115)")});
    // Opened once and kept for all the steps below. The screen has to notice each change in the
    // deposits without being opened again.
    TfrmBatchInvoicing *f = shownForPayNow(0, QStringLiteral("I8"));
    ASSERT_TRUE(f);

    const QString kHeld =
        QStringLiteral("This customer has unapplied deposits: print the invoice first so that they are applied");
    // The steps build on each other: deposits from earlier steps stay in the table. The third
    // deposit is therefore the one that makes the difference, and printing then lowers the balance
    // from 115.00 by its 30.00 to 85.00.
    const struct {
        const char *name;
        const char *sql;
        const char *outcome; // "opened" with the balance it offered, or the message
    } steps[] = {
        {"a deposit of 50.00 for another order",
         "insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITAMOUNT, DEPOSITFOR, ORDERNUMBER, CURRENCYCODE, "
         "EXCHANGERATE) values (1, 'C1', 50, 'Specific Sales Order', 'SO7', 'NZD', 1)",
         "opened 115.00"},
        {"a deposit of 40.00 on account in USD",
         "insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITAMOUNT, CURRENCYCODE, EXCHANGERATE) "
         "values (2, 'C1', 40, 'USD', 0.6)",
         "opened 115.00"},
        {"a deposit of 30.00 on account in the invoice's currency",
         "insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITAMOUNT, CURRENCYCODE, EXCHANGERATE) "
         "values (3, 'C1', 30, 'NZD', 1)",
         "held"},
        {"the invoice printed, which spends what it may", "execute procedure APPLY_DEPOSITTOINVOICE 'I8'",
         "opened 85.00"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        exec(QLatin1String(step.sql));
        refreshReads();
        // The step changed the tables behind the screen's back, so the header is read again before
        // the rules are applied to it.
        common::RefreshDataSet(*f->qryMasterEntry_, false, true, false);
        f->applyHeaderRules();
        settle();
        // The button is expected to be enabled even in the step that is held back. The refusal is
        // a message on the press, not a button that can't be pressed.
        ASSERT_TRUE(f->btnPayNow->isEnabled());
        const bool held = QLatin1String(step.outcome) == QLatin1String("held");
        QString offered;
        // Notes the balance the dialog offers and cancels it. Nothing is paid, so the invoice is
        // unchanged for the step that follows.
        const auto take = [&offered](QWidget *w) {
            auto *d = qobject_cast<invoicing::TfrmInvoicePayNow *>(w);
            offered = QStringLiteral("opened ")
                      + db::variantText(d->tblPayNow_->fieldByName(QStringLiteral("BALANCEDUE")).value());
            click(d->btnCancel);
        };
        if (held) {
            // Nothing may open: one that does is noted and closed.
            QTimer::singleShot(1500, f, [take] {
                if (auto *d = qobject_cast<invoicing::TfrmInvoicePayNow *>(QApplication::activeModalWidget()))
                    take(d);
            });
        } else {
            whenModalUp([](QWidget *w) { return qobject_cast<invoicing::TfrmInvoicePayNow *>(w) != nullptr; }, take);
        }
        ui::clearShownMessages();
        click(f->btnPayNow);
        settle();
        if (held) {
            // Waits past the 1500 ms of the timer, so it has run before the result is read and
            // while the text it writes to still exists.
            QTest::qWait(1600);
            EXPECT_EQ(offered, QString());
            EXPECT_EQ(lastMessageText(), kHeld);
        } else {
            EXPECT_EQ(offered, QLatin1String(step.outcome)) << messageTexts().join(QLatin1Char('|')).toStdString();
            // Besides the right balance, the held-back message mustn't have been shown on the way
            // to the dialog.
            EXPECT_FALSE(messageTexts().contains(kHeld));
        }
    }
    // Printing spent the deposit on account in the invoice's currency only.
    EXPECT_EQ(lines(QStringLiteral("select DEPOSITNUMBER, cast(UNAPPLIEDAMOUNT as numeric(18,2)) from CUSTOMERDEPOSITS "
                                   "order by DEPOSITNUMBER")),
              (QStringList{QStringLiteral("1|50.00"), QStringLiteral("2|40.00"), QStringLiteral("3|0.00")}));
    // All the dialogs were cancelled, so this one payment comes from applying the deposit when the
    // invoice was printed.
    EXPECT_EQ(count(QStringLiteral("CUSTOMERPAYMENTS")), 1);
    f->close();
}

} // namespace salescreditstest

namespace salescreditstest {

// A job invoiced from its schedule is credited whole: only the reversal is
// offered, and each schedule row of the invoice gets a reversal row that
// the credit's group names, its values sign-reversed.
TEST_F(SalesCreditsTest, AScheduleInvoicedJobIsReversedWithItsScheduleRows)
{
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, INVOICESTYLE) "
                        "values ('J1', 'Open', 'C1', 'From Schedule')"));
    // The row's actual value comes from the invoice line that arrives below.
    exec(QStringLiteral("insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE, PLANNEDNETTVALUE, "
                        "ACTUALNETTVALUE, RETENTIONNETTVALUE, INVOICEQTY, LINEDESCRIPTION, SYSUNIQUEID) values ('J1', 1, "
                        "50, 400, 0, 20, 1, 'Stage one', 777001)"));
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER, "
                        "EXCHANGERATE) values ('J-INV', current_date, 'Generated Invoice', 'C1', 1)"));
    // The group names the schedule row and goes in before the line, because the line's value finds
    // its way to the schedule through it.
    exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPORDERTYPE, ORDERNUMBER, "
                        "SCHEDULESYSUNIQUEID) values ('J-INV', 1, 'Job Orders', 'J1', 777001)"));
    exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, LINECODE, "
                        "INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE) values "
                        "('J-INV', 1, 1, 'Descriptor Code', 'STAGE', 1, 400, 400, 60, 460)"));
    printed(QStringLiteral("J-INV"));
    // A check of the preparation: the database has written the invoice's number on the schedule
    // row. Without that link there would be nothing for the credit to reverse.
    ASSERT_EQ(stored(QStringLiteral("select INVOICENUMBER from JOBINVOICESCHEDULE where SYSUNIQUEID = 777001")),
              QStringLiteral("J-INV"));
    // The answer 1 stands for the reversal alone, which the dialog then shows by having the direct
    // credit disabled.
    EXPECT_EQ(invoicing::GetInvoiceCreditOptions(QStringLiteral("J-INV")), 1);
    Offered offered;
    answerCreditOptions(1, offered);
    EXPECT_EQ(credit(QStringLiteral("J-INV")), 1);
    EXPECT_FALSE(offered.directEnabled);
    const QString c = creditOf(QStringLiteral("J-INV"));
    ASSERT_FALSE(c.isEmpty());
    // The join takes the new schedule row by the key that the credit's group names, while
    // GROUPLINKSCHEDULESYSID still points to the original, 777001. The actual value of -400.00
    // reverses the 400 that came from the invoice line, not the 0 inserted at first; retention and
    // quantity change sign as well.
    EXPECT_EQ(lines(QStringLiteral("select S.ORDERNUMBER, S.SEQUENCENO, cast(S.PLANNEDNETTVALUE as numeric(18,2)), "
                                   "cast(S.ACTUALNETTVALUE as numeric(18,2)), cast(S.RETENTIONNETTVALUE as "
                                   "numeric(18,2)), cast(S.INVOICEQTY as numeric(18,2)), S.LINEDESCRIPTION, "
                                   "S.ACCOUNTINGSTYLE, S.PRINTSTATUS, S.REVERSAL, G.GROUPLINKSCHEDULESYSID from "
                                   "JOBINVOICESCHEDULE S join SALESINVOICEGROUPING G on G.SCHEDULESYSUNIQUEID = "
                                   "S.SYSUNIQUEID where S.INVOICENUMBER = :N and G.INVOICENUMBER = :M"),
                    {{QStringLiteral("N"), c}, {QStringLiteral("M"), c}}),
              QStringList{QStringLiteral("J1|1|-400.00|-400.00|-20.00|-1.00|Stage one|Income Recognised|Not Printed|1|"
                                         "777001")});
    // The original row still names the invoice it billed.
    EXPECT_EQ(stored(QStringLiteral("select INVOICENUMBER from JOBINVOICESCHEDULE where SYSUNIQUEID = 777001")),
              QStringLiteral("J-INV"));
}

} // namespace salescreditstest
