// The credit test before a document goes ahead, the credit status the
// database works out, and the payment defaults.
#include "documentstest.h"

#include "core/runstate.h"
#include "crm/customers/customerrecord.h"
#include "documents/creditstatus.h"

namespace {

// Checks the credit functions against a database seeded with two customers: ACME, billed to
// itself, and Branch, billed to 'acme' in lower case. A step sets columns of ACME through
// setAccount, calls a documents function, then compares its result and, where a box is expected,
// what ui recorded. The recorded boxes and the answerer outlast a single call, so a step that
// counts boxes first clears the earlier ones. WebServiceMode sits in the shared run state and has
// to be put back after use.
class CreditStatusTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('ACME', 'ACME')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('Branch', 'acme')")});
    }

    // Answers every box with Button and records it.
    void answerWith(int button)
    {
        // The lambda holds its own copy of button, so it stays valid after this method returns. It
        // gives the same answer whichever buttons the box offers.
        ui::setMessageAnswerer([button](const ui::MessageRequest &) { return button; });
    }

    // The assignments go into the statement as they are, so text values bring their own quotes and
    // several columns are parted by commas. A column not named keeps its value from the call
    // before, and later steps count on that.
    void setAccount(const char *assignments) { rows({QStringLiteral("update CUSTOMERMASTER set %1 where CUSTOMER='ACME'").arg(QLatin1String(assignments))}); }
};

// One table over the stop kinds, the areas' optional blocks and the
// user's answer.
TEST_F(CreditStatusTest, TheStopKindTheAreaAndTheAnswerDecide)
{
    // In expected, true means the document is stopped: past the limit with the block set, Yes
    // gives false and No gives true.
    struct Case {
        const char *what;
        const char *account;    // CUSTOMERMASTER settings of ACME
        // These go to SALESRULES and JOBRULES. A 1 turns the stop past the limit into a Yes/No
        // question for that area only; a hard stop still offers just OK.
        int salesBlock, jobBlock;
        const char *kind;
        bool warnOnly;
        int answer;             // the button the user presses
        bool expected;
        const char *message;    // shown, or "" for none
        // Compared only when a message is expected, so the 0 in the first row is never looked at.
        ui::MsgButtons buttons;
    };
    // CREDITLIMIT=-1 puts an account that owes nothing past its limit, as 0 is more than -1, so
    // these rows need no invoices.
    const Case cases[] = {
        {"may trade", "ONCREDITSTOP=0, CREDITLIMITAPPLIES=0", 1, 1, "Sales", false, ui::mrYes, false, "", 0},
        {"hard stop with the block set", "ONCREDITSTOP=1, CREDITSTOPMESSAGE='Payment overdue'", 1, 1, "Sales", false,
         ui::mrYes, true, "Payment overdue", ui::BtnOK},
        {"hard stop without a message", "ONCREDITSTOP=1, CREDITSTOPMESSAGE=''", 0, 0, "Sales", false, ui::mrOk, true,
         "ACME is on Credit Stop", ui::BtnOK},
        {"over the limit, sales block, Yes", "ONCREDITSTOP=0, CREDITLIMITAPPLIES=1, CREDITLIMIT=-1", 1, 0, "sales",
         false, ui::mrYes, false, "The credit limit of ACME has been exceeded Do you wish to proceed?",
         ui::BtnYes | ui::BtnNo},
        {"over the limit, sales block, No", "ONCREDITSTOP=0, CREDITLIMITAPPLIES=1, CREDITLIMIT=-1", 1, 0, "Sales",
         false, ui::mrNo, true, "The credit limit of ACME has been exceeded Do you wish to proceed?",
         ui::BtnYes | ui::BtnNo},
        {"over the limit, job area without block", "ONCREDITSTOP=0, CREDITLIMITAPPLIES=1, CREDITLIMIT=-1", 1, 0, "Job",
         false, ui::mrOk, true, "The credit limit of ACME has been exceeded", ui::BtnOK},
        {"over the limit, another kind has no block", "ONCREDITSTOP=0, CREDITLIMITAPPLIES=1, CREDITLIMIT=-1", 1, 1,
         "Invoice", false, ui::mrOk, true, "The credit limit of ACME has been exceeded", ui::BtnOK},
        {"warn only, soft stop", "ONCREDITSTOP=0, CREDITLIMITAPPLIES=1, CREDITLIMIT=-1", 1, 1, "Sales", true, ui::mrOk,
         true, "Warning: The credit limit of ACME has been exceeded", ui::BtnOK},
        {"warn only, hard stop", "ONCREDITSTOP=1, CREDITSTOPMESSAGE='Payment overdue'", 1, 1, "Job", true, ui::mrOk,
         true, "Warning: Payment overdue", ui::BtnOK},
    };
    // The rows share one database, and what a row leaves unset carries over. The last row
    // therefore still has the limit of -1 from the row before it, and its "Payment overdue" shows
    // that a hard stop comes ahead of the limit.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setAccount(c.account);
        rows({QStringLiteral("update SALESRULES set OPTIONALCREDITBLOCK=%1").arg(c.salesBlock),
              QStringLiteral("update JOBRULES set OPTIONALCREDITBLOCKING=%1").arg(c.jobBlock)});
        answerWith(c.answer);
        ui::clearShownMessages();
        // Branch is billed to "acme": tested under the stored key ACME.
        EXPECT_EQ(documents::CheckCustomerCreditStop(QStringLiteral("Branch"), QLatin1String(c.kind), c.warnOnly, false),
                  c.expected);
        const auto shown = ui::shownMessages();
        if (QLatin1String(c.message).isEmpty()) {
            EXPECT_TRUE(shown.isEmpty());
        } else {
            // ASSERT leaves the whole test on a wrong count, because first() must not be called on
            // an empty list.
            ASSERT_EQ(shown.size(), 1);
            EXPECT_EQ(shown.first().text, QLatin1String(c.message));
            EXPECT_EQ(shown.first().buttons, c.buttons);
            // The kind is Information for the Yes/No question too, not just for the plain notices.
            EXPECT_EQ(shown.first().kind, ui::MsgKind::Information);
        }
    }
    // A customer billed to no other account is tested itself.
    rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, ONCREDITSTOP) values ('Solo', 1)")});
    answerWith(ui::mrOk);
    EXPECT_TRUE(documents::CheckCustomerCreditStop(QStringLiteral("Solo"), QStringLiteral("Sales"), false, false));
    // The box of the table's last row is still in the list, so the new one is looked for with
    // last() and the count is not tested.
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Solo is on Credit Stop"));

    // Serving the web service nobody sees the warning; the stop holds.
    core::run().WebServiceMode = true;
    ui::clearShownMessages();
    // ACME is still on stop from the table's last row, which is why true is expected without
    // setting the account again.
    EXPECT_TRUE(documents::CheckCustomerCreditStop(QStringLiteral("ACME"), QStringLiteral("Sales"), true, true));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    // A failed EXPECT does not leave the test, so this reset is still reached; an ASSERT in the
    // steps above it could skip it and leave the mode on for later tests.
    core::run().WebServiceMode = false;
    ui::clearShownMessages();
}

// The database's answer: 1 with the stop message, 2 past the limit, and
// what the account owes is the customer screen's figure.
TEST_F(CreditStatusTest, TheDatabaseWorksOutTheStopAsTheCustomerScreenFiguresIt)
{
    setAccount("ONCREDITSTOP=1, CREDITSTOPMESSAGE='Payment overdue'");
    documents::CreditStatus s = documents::ReturnCreditStatus(QStringLiteral("ACME"));
    EXPECT_EQ(s.StopCredit, 1);
    EXPECT_EQ(s.Reason, QStringLiteral("Payment overdue"));
    EXPECT_TRUE(documents::IsCustomerOnCreditStop(QStringLiteral("ACME")));

    // 1,050.00 owed on one invoice against a limit of 1,000.00.
    setAccount("ONCREDITSTOP=0, CREDITLIMITAPPLIES=1, CREDITLIMIT=1000");
    // What an invoice owes follows its lines.
    rows({QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values ('I9', 'ACME')"),
          QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, EXTENDEDNETTPRICE) "
                         "values ('I9', 10, 1050)")});
    s = documents::ReturnCreditStatus(QStringLiteral("ACME"));
    EXPECT_EQ(s.StopCredit, 2);
    EXPECT_EQ(s.Reason, QStringLiteral("The credit limit of ACME has been exceeded"));
    // The figures below are exact to the cent, so the 1,050 of I9 must no longer be owed.
    rows({QStringLiteral("delete from SALESINVOICEHEADER")});

    // The customer screen's fixture: 2,000 invoiced, 500 open on a job,
    // 200 at 0.8 and 100 at rate 0 unapplied: 2,500 - 350 = 2,150 owed.
    rows({"insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values ('I1', 'ACME')",
          "insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, EXTENDEDNETTPRICE) values ('I1', 10, 2000)",
          "insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values ('I2', 'ACME')",
          "insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, EXTENDEDNETTPRICE) values ('I2', 10, 500)",
          "insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT) values (9, 'I2', 500)",
          "insert into JOBHEADER (ORDERNUMBER, CUSTOMER, BILLINGCUSTOMER, ORDERSTATUS, ORIGINALTOTALAMOUNT, "
          "INVOICEDTOTALAMOUNT) values ('J1', 'Other Ltd', 'ACME', 'Open', 1500, 1000)",
          "insert into SALESHEADER (ORDERNUMBER, CUSTOMER, BILLINGCUSTOMER, ORDERSTATUS, LOCALORIGTOTALAMOUNT, "
          "LOCALINVOICEDTOTALAMOUNT) values ('S1', 'ACME', 'ACME', 'Closed', 900, 0)",
          "insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, CUSTOMER, PAYMENTSTATUS, PAYMENTSTYLE, PAYMENTAMOUNT, "
          "EXCHANGERATE) values (1, 'ACME', 'Partially Applied', 'Received Payment', 200, 0.8)",
          "insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITSTATUS, UNAPPLIEDAMOUNT, EXCHANGERATE) "
          "values (1, 'ACME', 'Un-Applied', 100, 0)"});
    // Decimal(215000, 2) is 2,150.00; no credit left at that limit means exactly 2,150.00 is owed.
    // The 200 at 0.8 counts as 200 / 0.8 = 250, and the 100 at rate 0 counts as 100. I2 is paid in
    // full and S1 is closed, so neither adds anything, while J1 counts through its billing
    // customer.
    const crm::CreditFigures figures = crm::CustomerCreditFigures(QStringLiteral("ACME"));
    EXPECT_EQ(figures.availableCredit(db::Decimal(215000, 2)), db::Decimal(0));
    // CREDITLIMITAPPLIES is still 1 from the step above. Owing exactly the limit is allowed; a
    // limit one cent lower gives 2.
    setAccount("CREDITLIMIT=2150.00");
    EXPECT_EQ(documents::ReturnCreditStatus(QStringLiteral("ACME")).StopCredit, 0);
    setAccount("CREDITLIMIT=2149.99");
    EXPECT_EQ(documents::ReturnCreditStatus(QStringLiteral("ACME")).StopCredit, 2);
    // An unknown customer gives 0 and does not throw.
    EXPECT_EQ(documents::ReturnCreditStatus(QStringLiteral("Nobody")).StopCredit, 0);
}

// The defaults fall back in steps: the payer to the customer itself, the payment method to
// SALESRULES, and the account of a method without one to SALESRULES as well.
TEST_F(CreditStatusTest, WarningsAndPaymentDefaults)
{
    // A warning of blanks only counts as no warning.
    setAccount("CREDITWARNINGMESSAGE='   '");
    ui::clearShownMessages();
    documents::ShowCustomerCreditWarning(QStringLiteral("acme"));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    setAccount("CREDITWARNINGMESSAGE='Cash only'");
    documents::ShowCustomerCreditWarning(QStringLiteral("acme"));
    ASSERT_EQ(ui::shownMessages().size(), 1);
    EXPECT_EQ(ui::shownMessages().first().text, QStringLiteral("Cash only"));
    ui::clearShownMessages();

    EXPECT_EQ(documents::GetCustomerDefaultPayer(QStringLiteral("ACME")), QStringLiteral("ACME"));
    setAccount("DEFAULTPAYER='Head Office'");
    EXPECT_EQ(documents::GetCustomerDefaultPayer(QStringLiteral("ACME")), QStringLiteral("Head Office"));

    // The method comes back through the reference, so the starting text would show up if the call
    // wrote nothing.
    QString method = QStringLiteral("kept");
    rows({QStringLiteral("update SALESRULES set DEFAULTPAYMENTMETHOD='Cheque', DEFAULTPAYMENTACCOUNT='1-1000'")});
    documents::GetCustomerPaymentMethod(QStringLiteral("ACME"), method);
    EXPECT_EQ(method, QStringLiteral("Cheque"));
    setAccount("DEFAULTPAYMENTMETHOD='EFT'");
    documents::GetCustomerPaymentMethod(QStringLiteral("ACME"), method);
    EXPECT_EQ(method, QStringLiteral("EFT"));

    rows({QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, ACCOUNTCODE) values ('EFT', '1-2000')"),
          QStringLiteral("insert into PAYMENTMETHOD (METHODCODE) values ('Cash')")});
    EXPECT_EQ(documents::GetPaymentAccount(QStringLiteral("eft")), QStringLiteral("1-2000"));
    // Cash was inserted without an account, so the 1-1000 set in SALESRULES above is returned.
    EXPECT_EQ(documents::GetPaymentAccount(QStringLiteral("Cash")), QStringLiteral("1-1000"));

    // Terms of 0 days give time to pay only when counted from another date.
    rows({QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDAYS, TERMDAYSFROM) values ('COD', 0, 'Invoice Date')"),
          QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDAYS, TERMDAYSFROM) values ('20th', 0, 'End of Month')")});
    // The lower-case 'cod' still finds the term COD, as 'eft' found EFT.
    setAccount("CREDITTERM='cod'");
    EXPECT_FALSE(documents::CustomerHasCreditTerms(QStringLiteral("ACME")));
    setAccount("CREDITTERM='20th'");
    EXPECT_TRUE(documents::CustomerHasCreditTerms(QStringLiteral("ACME")));

    rows({QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, PURCHASEREFERENCE) values ('S7', 'ACME', 'PO-77')"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, PURCHASEREFERENCE) values ('J7', 'Branch', 'PO-88')")});
    // The reference is matched without regard to case, in sales orders and job orders alike, but
    // under the order's own customer: PO-88 belongs to Branch and is not found for ACME, although
    // ACME is billed for Branch. A blank reference never counts as used.
    EXPECT_TRUE(documents::IsCustomerPOUsed(QStringLiteral("ACME"), QStringLiteral("po-77")));
    EXPECT_FALSE(documents::IsCustomerPOUsed(QStringLiteral("ACME"), QStringLiteral("PO-88")));
    EXPECT_TRUE(documents::IsCustomerPOUsed(QStringLiteral("Branch"), QStringLiteral("PO-88")));
    EXPECT_FALSE(documents::IsCustomerPOUsed(QStringLiteral("ACME"), QStringLiteral("  ")));
}

} // namespace
