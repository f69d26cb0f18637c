// The customer deposits screen driven as a user drives it: a new deposit's
// defaults from its customer, the tax code shown only when deposits are
// taxable, a job order filling a blank customer, the number taken on save,
// a spent deposit's history and read-only currency, and opening on an
// order's deposit.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "invoicing/frmcustomerdeposits.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>

namespace {

using invoicing::TfrmCustomerDeposits;

// Fixture that builds a chain of payment account, payment method, customer and job order, then
// opens the screen through its registered open routine. Helpers type into controls, read the
// record being edited and read committed values, so a test can follow a default from the customer
// to the saved row.
class CustomerDepositsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        invoicing::RegisterDepositScreens();
        // The rows go in by dependence: the method names the account BNZ, customer C3 names the
        // method Cheque, and job J7 names C3. The defaults checked later are read along this
        // chain, for instance NZD from C3 through Cheque to BNZ.
        rows({QStringLiteral("insert into PAYMENTACCOUNTS (ACCOUNTCODE, ACCOUNTDESCRIPTION, CURRENCYCODE) "
                             "values ('BNZ', 'BNZ cheque account', 'NZD')"),
              QStringLiteral("insert into PAYMENTMETHOD (METHODCODE, ACCOUNTCODE, DEFAULTBANKINGMETHOD) "
                             "values ('Cheque', 'BNZ', 'Using Bank Deposit')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, DEFAULTPAYMENTMETHOD, DEFAULTPAYER, DEFAULTBANK, "
                             "DEFAULTBRANCH) values ('C3', 'Cheque', 'Ana Kahu', 'BNZ', 'Quay St')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER) "
                             "values ('J7', 'Open', 'C3', 'C3')"),
              QStringLiteral("update SYSTEMMASTER set CANCELCONFIRMATION = 0")});
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("GST"));
        ui::clearShownMessages();
    }

    static TfrmCustomerDeposits *shown()
    {
        // Only a visible window counts, so an instance that was closed but still exists is not
        // taken for the open one.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmCustomerDeposits *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    TfrmCustomerDeposits *open(const QVariantList &args)
    {
        // The arguments are positional. The tests pass the kind of order second, its number third
        // and a customer fourth, with empty strings holding the places not used.
        core::CallOpenRoutine(QStringLiteral("ShowCustomerDeposits"), args);
        settle();
        TfrmCustomerDeposits *f = shown();
        if (f)
            activate(f);
        // Settles again because activating the window can queue events of its own.
        settle();
        return f;
    }
    static void settle()
    {
        // Ten rounds of at least 10 ms each give queued signals and short timers time to run. A
        // single pass over the events would miss work that a handler posts for later.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }
    static void type(QWidget *edit, const QString &text)
    {
        // The cast gives null for a missing control as well as for one that is not a line edit, so
        // the assertion covers both. It ends this helper, not the test.
        auto *line = qobject_cast<QLineEdit *>(edit);
        ASSERT_NE(line, nullptr);
        line->setFocus();
        line->selectAll();
        // Typing an empty string sends no keys, so clearing a field needs a Backspace on the
        // selected text.
        if (text.isEmpty())
            QTest::keyClick(line, Qt::Key_Backspace);
        QTest::keyClicks(line, text);
        // Tab takes the focus away, which is when the edited text is handed to the record and what
        // follows from it can be checked.
        QTest::keyClick(line, Qt::Key_Tab);
        settle();
    }
    static QString entry(TfrmCustomerDeposits *f, const char *field)
    {
        // Reads the record being edited and not the control, so a value can be checked even while
        // its control is hidden.
        return db::variantText(f->qryMasterEntry_->fieldByName(QLatin1String(field)).value());
    }
    static bool visible(TfrmCustomerDeposits *f, const char *name)
    {
        auto *w = f->findChild<QWidget *>(QLatin1String(name));
        // Tests the control's own hidden flag. Unlike isVisible, this still answers true for a
        // control whose page is not in front. A control that is not found counts as not visible.
        return w && !w->isHidden();
    }
    QString value(const QString &sql) const { return db::variantText(committed(sql)); }
};

// Add for C3: "Received", "UnAllocated", today, C3's method with its account,
// banking method and currency, the default tax code (hidden: deposits are
// not taxable); "Specific Job Order" J7 with the customer cleared brings
// C3 back; the save takes the next number, passing over one held.
TEST_F(CustomerDepositsTest, ANewDepositTakesItsDefaultsAndTheNextNumber)
{
    // Deposit 1 stands in the way of the rewound sequence. The save has to step past it, which is
    // why 2 is expected at the end.
    exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITAMOUNT) values (1, 'X', 5)"));
    exec(QStringLiteral("alter sequence CUSTOMERDEPOSITNO restart with 0"));
    refreshReads();
    TfrmCustomerDeposits *f = open({0, QString(), QString(), QStringLiteral("C3")});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Deposits"));
    f->acAdd->trigger();
    settle();
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
    EXPECT_EQ(entry(f, "CUSTOMER"), QStringLiteral("C3"));
    EXPECT_EQ(entry(f, "DEPOSITSTATUS"), QStringLiteral("Received"));
    EXPECT_EQ(entry(f, "DEPOSITFOR"), QStringLiteral("UnAllocated"));
    EXPECT_EQ(db::variantDateTime(f->qryMasterEntry_->fieldByName(QStringLiteral("DEPOSITDATE")).value()).date(),
              QDate::currentDate());
    EXPECT_EQ(entry(f, "PAYMENTMETHOD"), QStringLiteral("Cheque"));
    EXPECT_EQ(entry(f, "PAYMENTACCOUNT"), QStringLiteral("BNZ"));
    EXPECT_EQ(entry(f, "BANKINGMETHOD"), QStringLiteral("Using Bank Deposit"));
    EXPECT_EQ(entry(f, "CURRENCYCODE"), QStringLiteral("NZD"));
    EXPECT_EQ(entry(f, "TAXCODE"), QStringLiteral("GST"));
    EXPECT_FALSE(visible(f, "edtTaxCode"));
    EXPECT_FALSE(visible(f, "edtOrderNumber"));

    auto *kind = f->findChild<QComboBox *>(QStringLiteral("cbxDepositFor"));
    ASSERT_NE(kind, nullptr);
    kind->setFocus();
    const int wanted = kind->findText(invoicing::kSpecificJobOrder);
    // The search gives -1 when the choice is missing. Stopping here keeps the key loop from
    // passing without a single step.
    ASSERT_GE(wanted, 0);
    // Walks down one entry at a time, as a user would, so the box reports the change itself. It
    // relies on the wanted entry standing below the current one.
    while (kind->currentIndex() < wanted)
        QTest::keyClick(kind, Qt::Key_Down);
    settle();
    EXPECT_EQ(entry(f, "DEPOSITFOR"), invoicing::kSpecificJobOrder);
    EXPECT_TRUE(visible(f, "edtOrderNumber"));
    // The customer is emptied first, so the C3 seen after the job order is entered can only have
    // come from J7. J7 holds C3 both as customer and as billing customer, so this test does not
    // tell which of the two is used.
    type(f->findChild<QWidget *>(QStringLiteral("edtCustomer")), QString());
    EXPECT_EQ(entry(f, "CUSTOMER"), QString());
    type(f->findChild<QWidget *>(QStringLiteral("edtOrderNumber")), QStringLiteral("J7"));
    EXPECT_EQ(entry(f, "CUSTOMER"), QStringLiteral("C3"));
    EXPECT_EQ(entry(f, "PAYERNAME"), QStringLiteral("Ana Kahu"));
    type(f->findChild<QWidget *>(QStringLiteral("edtDepositAmount")), QStringLiteral("250"));
    f->acSave->trigger();
    settle();
    // Filtering on C3 leaves out deposit 1, which belongs to X. Nothing has been applied yet, so
    // the unapplied amount equals the whole 250.
    EXPECT_EQ(value(QStringLiteral("select DEPOSITNUMBER || '|' || DEPOSITSTATUS || '|' || UNAPPLIEDAMOUNT || '|' || "
                                   "ORDERNUMBER from CUSTOMERDEPOSITS where CUSTOMER = 'C3'")),
              QStringLiteral("2|Received|250.00|J7"))
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // The number taken during the save must also be on the record the screen shows, not just in
    // the table.
    EXPECT_EQ(entry(f, "DEPOSITNUMBER"), QStringLiteral("2"));
    f->close();
}

// Taxable deposits show the tax code; a fully applied deposit (opened from
// an order's "Edit Deposit") shows its history row and its currency can no
// longer be changed.
TEST_F(CustomerDepositsTest, ASpentDepositShowsItsHistoryAndKeepsItsCurrency)
{
    // The update changes nothing when the table is empty, so the insert below covers that case.
    // Either way a row with the setting exists before the screen opens.
    exec(QStringLiteral("update SALESRULES set CUSTOMERDEPOSITSTAXABLE = 1"));
    if (committed(QStringLiteral("select count(*) from SALESRULES")).toInt() == 0)
        exec(QStringLiteral("insert into SALESRULES (CUSTOMERDEPOSITSTAXABLE) values (1)"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('SO5', 'Open', 'C3')"));
    // The deposit is inserted without a status or an applied amount. The "Fully Applied" and 0.00
    // expected below have to follow from payment 1, which spends 250 of its 250.
    exec(QStringLiteral("insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITAMOUNT, DEPOSITFOR, ORDERNUMBER, "
                        "CURRENCYCODE) values (7, 'C3', 250, 'Specific Sales Order', 'SO5', 'NZD')"));
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) values ('I250', "
                        "'2026-03-01', 'C3')"));
    exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, EXTENDEDNETTPRICE) "
                        "values ('I250', 1, 10, 250)"));
    // The payment goes in before the row that applies it, and the invoice with its line before
    // both, so each row refers to one that is already there.
    exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, PAYMENTSTYLE, "
                        "DEPOSITNUMBER) values (1, '2026-03-10', 'C3', 250, 'Use Customer Deposit', 7)"));
    exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT) "
                        "values (1, 'I250', 250)"));
    refreshReads();

    // No deposit number is passed: the screen has to find deposit 7 from the kind of order and
    // SO5.
    TfrmCustomerDeposits *f = open({0, invoicing::kSpecificSalesOrder, QStringLiteral("SO5")});
    ASSERT_NE(f, nullptr);
    // A spent deposit is left out of the unticked list, so opening on one has to tick the box as
    // well.
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    EXPECT_EQ(entry(f, "DEPOSITNUMBER"), QStringLiteral("7"));
    EXPECT_EQ(entry(f, "DEPOSITSTATUS"), QStringLiteral("Fully Applied"));
    EXPECT_EQ(entry(f, "UNAPPLIEDAMOUNT"), QStringLiteral("0.00"));
    EXPECT_TRUE(visible(f, "edtTaxCode"));
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtCurrencyCode"))->isEnabled());
    // The history is checked after its page is brought to the front and given time to load.
    f->pcMaster->setCurrentWidget(f->linesPage(0));
    settle();
    ASSERT_TRUE(f->qryHistory_->isActive());
    EXPECT_EQ(f->qryHistory_->recordCount(), 1);
    EXPECT_EQ(db::variantText(f->qryHistory_->fieldByName(QStringLiteral("INVOICENUMBER")).value()), QStringLiteral("I250"));
    EXPECT_EQ(db::variantText(f->qryHistory_->fieldByName(QStringLiteral("APPLIEDAMOUNT")).value()),
              QStringLiteral("250.00"));
    f->close();
}

// "Include Fully Paid Status" adds the fully applied deposits, only those
// made within the archive period of 30 days: the one made 100 days ago
// stays out. Unticked, only the deposit still open is listed.
TEST_F(CustomerDepositsTest, IncludeFullyPaidStatusKeepsToTheArchivePeriod)
{
    setOption(QStringLiteral("DYNAMICARCHIVEDAYS"), QStringLiteral("30"));
    for (const char *sql : {"insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITAMOUNT) values (1, 'C3', 50)",
                            "insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITAMOUNT, APPLIEDAMOUNT) "
                            "values (2, 'C3', 60, 60)",
                            "insert into CUSTOMERDEPOSITS (DEPOSITNUMBER, CUSTOMER, DEPOSITAMOUNT, APPLIEDAMOUNT) "
                            "values (3, 'C3', 70, 70)",
                            // made 100 days ago: past the stamp the audit trigger gives
                            "alter trigger CUSTOMERDEPOSITS_BIU inactive",
                            "update CUSTOMERDEPOSITS set SYSDATECREATED = current_date - 100 where DEPOSITNUMBER = 3",
                            "alter trigger CUSTOMERDEPOSITS_BIU active"})
        exec(QLatin1String(sql));
    // Guards the setup. With no backdated row the result would be null, and with two it would hold
    // two statuses, so this proves that just one deposit is old enough and that it is still fully
    // applied.
    ASSERT_EQ(value(QStringLiteral("select list(DEPOSITSTATUS, '|') from (select DEPOSITSTATUS from CUSTOMERDEPOSITS "
                                   "where SYSDATECREATED < current_date - 99)")),
              QStringLiteral("Fully Applied"));
    refreshReads();
    TfrmCustomerDeposits *f = open({0});
    ASSERT_NE(f, nullptr);
    // Walks the list from first to last and joins the numbers, so membership and order are checked
    // together. It leaves the cursor at the end.
    const auto listed = [f] {
        QStringList numbers;
        for (f->qryMaster_->first(); !f->qryMaster_->eof(); f->qryMaster_->next())
            numbers << db::variantText(f->qryMaster_->fieldByName(QStringLiteral("DEPOSITNUMBER")).value());
        return numbers.join(QLatin1Char(','));
    };
    EXPECT_EQ(listed(), QStringLiteral("1"));
    f->chbxListStatus->click();
    settle();
    EXPECT_EQ(listed(), QStringLiteral("1,2"));
    // Unticking must bring back the shorter list, which shows that the filter is applied afresh on
    // both clicks.
    f->chbxListStatus->click();
    settle();
    EXPECT_EQ(listed(), QStringLiteral("1"));
    f->close();
}

} // namespace
