// The global tax-code change: it opens and applies only with the database
// to itself, moves open orders, prices and contracts to what the tax matrix
// gives now in one transaction, and leaves everything as it was, with no
// switch behind, when any part fails.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "core/sessions.h"
#include "invoicing/frmgeneralbudgets.h"
#include "invoicing/frmglobaltaxcodechange.h"
#include "platform/db/database.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

using invoicing::TfrmGlobalTaxCodeChange;

// Compared whole against the last message, both when the screen is asked to open and when Apply is
// clicked, so the two refusals have to share this exact wording.
const QString kExclusive = QStringLiteral(
    "This screen or action requires exclusive use of the database, please log out other users and try again");

// Seeds an open and a closed sales order and one contract, all coded GST12, while the matrix
// answers GST15 for their tax groups. A GST12 read back therefore means the record was not
// touched.
class TaxCodeChangeTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        invoicing::RegisterBudgetScreens();
        // The matrix row joins the customer's group LOCAL to the descriptor's group STD. Both
        // seeded orders and the contract use that customer and descriptor, so GST15 at 15 % is the
        // answer for each of them.
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST12', 12.5)"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15)"),
              QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('LOCAL', 'STD', 'GST15')"),
              QStringLiteral("update SYSTEMMASTER set DEFAULTSALESTAXGROUP = 'LOCAL'"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORSTATUS, TAXGROUP, "
                             "STDSELLPRICE) values ('SERVICE', 'Service', 'Active', 'STD', 100)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, TAXGROUP) values ('C1', 'LOCAL')")});
        // The two orders differ in status alone, so any difference after the change comes from the
        // status.
        for (const auto &[order, status] : {std::pair{"SO1", "Open"}, std::pair{"SO2", "Closed"}}) {
            exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, TAXGROUP) values (:O, :S, 'C1', 'LOCAL')"),
                 {{QStringLiteral("O"), QLatin1String(order)}, {QStringLiteral("S"), QLatin1String(status)}});
            // Two units at 50 make 100 net, and 6.25 is 12.5 % of 50. The extended tax and total
            // are not given: the tests read them back as 12.50 and 112.50, worked out by the
            // database.
            exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                                "ORDERUNITPRICE, ORDERUNITTAX, TAXCODE) values (:O, 10, 'Descriptor Code', 'SERVICE', 2, "
                                "50, 6.25, 'GST12')"),
                 {{QStringLiteral("O"), QLatin1String(order)}});
        }
        // The one insert carries the contract's head and its first line together. The tests later
        // read the line's code from RECURRINGINVOICELINES, which no test fills itself.
        exec(QStringLiteral("insert into RECURRINGINVOICES (CONTRACTNO, CONTRACTSTATUS, CONTRACTTYPE, CONTRACTSTYLE, "
                            "INVOICEFREQUENCY, FREQUENCYTERM, NUMBEROFFIXEDINVOICES, PERINVOICEVALUE, CONTRACTSTARTDATE, "
                            "CUSTOMER, RECURRINGCUSTOMER, LINENUMBER, CODETYPE, LINECODE, INVOICEQTY, TAXCODE) values (1, "
                            "'Open', 'Fixed Term', 'Financial', 1, 'Months', 2, 10, '2025-01-01', 'C1', 'C1', 10, "
                            "'Descriptor Code', 'SERVICE', 1, 'GST12')"));
        refreshReads();
        testsupport::setUpDone("TaxCodeChangeTest");
    }

    // Gives the work a click sets off ten rounds of events and at least 100 ms. It waits for time
    // and not for a condition, so the checks after it have to fit in that span.
    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Joins code, unit tax, extended tax and total into one text so a single comparison covers the
    // line. In SQL a null part makes the whole text null, so a missing amount shows as an empty
    // string.
    QString line(const char *order)
    {
        return committed(QStringLiteral("select TAXCODE || ' ' || ORDERUNITTAX || ' ' || EXTENDEDTAX || ' ' || "
                                        "EXTENDEDTOTALPRICE from SALESLINES where ORDERNUMBER = :O"),
                         {{QStringLiteral("O"), QLatin1String(order)}})
            .toString();
    }

    QString header(const char *order)
    {
        return committed(QStringLiteral("select ORIGINALTAXAMOUNTNOFREIGHT || ' ' || ORIGINALTOTALAMOUNTNOFREIGHT "
                                        "from SALESHEADER where ORDERNUMBER = :O"),
                         {{QStringLiteral("O"), QLatin1String(order)}})
            .toString();
    }
};

// Checks the two gates apart: first the open routine, then Apply on a dialog built directly, each
// while a second attachment is open.
TEST_F(TaxCodeChangeTest, OpensAndAppliesOnlyWithTheDatabaseAlone)
{
    testsupport::closeSharedAttachments();
    // With the shared attachments closed the count has to be one. Otherwise the refusals below
    // could come from the test's own connections and would prove nothing.
    ASSERT_EQ(core::CountDatabaseUsers(true), 1);
    {
        db::Database other;
        other.setDatabaseName(company);
        other.open();
        ui::clearShownMessages();
        core::CallOpenRoutine(QStringLiteral("ShowGlobalTaxCodeChange"));
        settle();
        EXPECT_EQ(lastMessageText(), kExclusive);
        other.close();
    }
    // Built without the open routine, and after the first extra attachment was closed, so the
    // refusal that follows belongs to Apply.
    TfrmGlobalTaxCodeChange w;
    w.show();
    activate(&w);
    // Gives Apply something to do: if it went ahead, SO1 would move to GST15 and differ from the
    // text kept in before.
    w.chbxSales->setChecked(true);
    const QString before = line("SO1");
    db::Database other;
    other.setDatabaseName(company);
    other.open();
    ui::clearShownMessages();
    QTest::mouseClick(w.btnApply, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), kExclusive);
    other.close();
    EXPECT_EQ(line("SO1"), before) << "nothing changes";
}

TEST_F(TaxCodeChangeTest, OpenOrdersPricesAndContractsFollowTheMatrix)
{
    testsupport::closeSharedAttachments();
    TfrmGlobalTaxCodeChange w;
    w.show();
    activate(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Global Tax Code Change"));
    for (QCheckBox *c : {w.chbxSales, w.chbxPrices, w.chbxRecurring})
        c->setChecked(true);
    // One code without the other is refused. Leaving both empty is a different case: the failure
    // test below does so and still gets as far as changing data.
    w.edtOldTaxCode->setText(QStringLiteral("GST12"));
    ui::clearShownMessages();
    QTest::mouseClick(w.btnApply, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select both Tax Codes"));
    EXPECT_EQ(line("SO1").left(5), QStringLiteral("GST12"));
    w.edtNewTaxCode->setText(QStringLiteral("GST15"));
    // Apply insists on being alone, and the reads and the first click may have attached again, so
    // the shared attachments are closed once more before the second try.
    testsupport::closeSharedAttachments();
    QTest::mouseClick(w.btnApply, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("The Change has completed successfully"));
    // 15 % of 50 is 7.5 a unit, two units make 15.00, and 100 net plus 15.00 is 115.00. The number
    // of decimals follows the columns.
    EXPECT_EQ(line("SO1"), QStringLiteral("GST15 7.5000000000 15.00 115.00"));
    EXPECT_EQ(header("SO1"), QStringLiteral("15.00 115.00"));
    EXPECT_EQ(line("SO2"), QStringLiteral("GST12 6.2500000000 12.50 112.50")) << "a closed order stays";
    // The price of 100 before tax stays the base: 100 plus 15 % gives 115.0000 in the
    // tax-inclusive price.
    EXPECT_EQ(committed(QStringLiteral("select STDSELLPRICEINCTAX from DESCRIPTORMASTER where DESCRIPTORCODE = 'SERVICE'"))
                  .toString(),
              QStringLiteral("115.0000"));
    // Compares the contract's own code with those of its lines. The list is comma-joined, so a
    // second line would show up as an extra code after the slash.
    EXPECT_EQ(committed(QStringLiteral("select TAXCODE || '/' || (select list(TAXCODE) from RECURRINGINVOICELINES "
                                       "where CONTRACTNO = 1) from RECURRINGINVOICES where CONTRACTNO = 1"))
                  .toString(),
              QStringLiteral("GST15/GST15"));
}

// A 10 % code moved to the 15 % one: a contract's tax is worked out again
// from its entries, and the open orders' totals follow their lines' new
// unit taxes on sales, job and purchase orders alike.
TEST_F(TaxCodeChangeTest, TheAmountsMoveWithTheCodes)
{
    // Each of the three orders holds one line of two units at 50 with unit tax 5, that is 100 net,
    // 10 tax and 110 in total, so all of them should end at 15.00 and 115.00.
    rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST10', 10)"),
          QStringLiteral("update SALESLINES set TAXCODE = 'GST10', ORDERUNITTAX = 5 where ORDERNUMBER = 'SO1'"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, TAXGROUP) values ('J1', 'Open', "
                         "'C1', 'LOCAL')"),
          QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, ORDERUNITPRICE, "
                         "ORDERUNITTAX, TAXCODE) values ('J1', 10, 'Descriptor Code', 'SERVICE', 2, 50, 5, 'GST10')"),
          QStringLiteral("insert into SUPPLIERMASTER (SUPPLIER) values ('S1')"),
          QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS, SUPPLIER, TAXGROUP) values ('PO1', "
                         "'Open', 'S1', 'LOCAL')"),
          QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                         "ORDERUNITPRICE, ORDERUNITTAX, TAXCODE) values ('PO1', 10, 'Descriptor Code', 'SERVICE', 2, "
                         "50, 5, 'GST10')")});
    exec(QStringLiteral("insert into RECURRINGINVOICES (CONTRACTNO, CONTRACTSTATUS, CONTRACTTYPE, CONTRACTSTYLE, "
                        "INVOICEFREQUENCY, FREQUENCYTERM, NUMBEROFFIXEDINVOICES, PERINVOICEVALUE, CONTRACTSTARTDATE, "
                        "CUSTOMER, RECURRINGCUSTOMER, LINENUMBER, CODETYPE, LINECODE, INVOICEQTY, TAXCODE) values (2, "
                        "'Open', 'Fixed Term', 'Financial', 1, 'Months', 2, 80, '2025-01-01', 'C1', 'C1', 10, "
                        "'Descriptor Code', 'SERVICE', 1, 'GST10')"));
    refreshReads();
    const QString contract = QStringLiteral(
        "select C.TAXCODE || '/' || (select list(L.TAXCODE) from RECURRINGINVOICELINES L where L.CONTRACTNO = 2) "
        "|| ' ' || C.CONTRACTNETTAMOUNT || ' ' || C.CONTRACTTAXAMOUNT || ' ' || C.CONTRACTTOTALAMOUNT "
        "from RECURRINGINVOICES C where C.CONTRACTNO = 2");
    // The starting point: two fixed invoices of 80 are 160 net, and 10 % of that is 16, giving
    // 176.
    EXPECT_EQ(committed(contract).toString(), QStringLiteral("GST10/GST10 160.00 16.00 176.00"));
    // The setup changed just the line's unit tax, so 2 x 5 = 10.00 here shows that the header
    // follows its lines before the dialog is involved.
    EXPECT_EQ(header("SO1"), QStringLiteral("10.00 110.00"));

    testsupport::closeSharedAttachments();
    TfrmGlobalTaxCodeChange w;
    w.show();
    activate(&w);
    for (QCheckBox *c : {w.chbxSales, w.chbxJobs, w.chbxPurchases, w.chbxRecurring})
        c->setChecked(true);
    w.edtOldTaxCode->setText(QStringLiteral("GST10"));
    w.edtNewTaxCode->setText(QStringLiteral("GST15"));
    ui::clearShownMessages();
    QTest::mouseClick(w.btnApply, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("The Change has completed successfully"));
    // Two entries of 80.00 at 15 %: 12.00 each.
    EXPECT_EQ(committed(contract).toString(), QStringLiteral("GST15/GST15 160.00 24.00 184.00"));
    EXPECT_EQ(line("SO1"), QStringLiteral("GST15 7.5000000000 15.00 115.00"));
    // The net amount is read as well, to show that the change moves tax and total and leaves
    // 100.00 alone.
    EXPECT_EQ(committed(QStringLiteral("select ORIGINALORDERAMOUNT || ' ' || ORIGINALTAXAMOUNTNOFREIGHT || ' ' "
                                       "|| ORIGINALTOTALAMOUNTNOFREIGHT from SALESHEADER where ORDERNUMBER = 'SO1'"))
                  .toString(),
              QStringLiteral("100.00 15.00 115.00"));
    EXPECT_EQ(committed(QStringLiteral("select L.TAXCODE || ' ' || L.EXTENDEDTAX || ' ' || H.ORIGINALORDERAMOUNT || ' ' "
                                       "|| H.ORIGINALTAXAMOUNT || ' ' || H.ORIGINALTOTALAMOUNT from JOBLINES L join "
                                       "JOBHEADER H on H.ORDERNUMBER = L.ORDERNUMBER where L.ORDERNUMBER = 'J1'"))
                  .toString(),
              QStringLiteral("GST15 15.00 100.00 15.00 115.00"));
    // Each part has its own coalesce, so a missing amount prints as a dash in its place instead of
    // blanking the whole text. The casts fix two decimals whatever the scale of the columns.
    EXPECT_EQ(committed(QStringLiteral("select coalesce(L.TAXCODE, '-') || ' ' || coalesce(cast(L.EXTENDEDORDERTAX as numeric(18,2)), '-') || ' ' || "
                                       "coalesce(cast(H.ORIGINALORDERAMOUNT as numeric(18,2)), '-') || ' ' || "
                                       "coalesce(cast(H.ORIGINALTAXAMOUNT as numeric(18,2)), '-') || ' ' || "
                                       "coalesce(cast(H.ORIGINALTOTALAMOUNT as numeric(18,2)), '-') from PURCHASELINES L join "
                                       "PURCHASEHEADER H on H.ORDERNUMBER = L.ORDERNUMBER where L.ORDERNUMBER = 'PO1'"))
                  .toString(),
              QStringLiteral("GST15 15.00 100.00 15.00 115.00"));
}

TEST_F(TaxCodeChangeTest, AFailurePartWayChangesNothingAndLeavesNoSwitch)
{
    // A price the tax-inclusive price cannot hold fails the change after
    // the order lines were rewritten.
    exec(QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORSTATUS, TAXGROUP, STDSELLPRICE) "
                        "values ('HUGE', 'Active', 'STD', 900000000000000)"));
    testsupport::closeSharedAttachments();
    TfrmGlobalTaxCodeChange w;
    w.show();
    activate(&w);
    w.chbxSales->setChecked(true);
    // Prices is the part that fails. The descriptor's 900,000,000,000,000 plus 15 % is
    // 1,035,000,000,000,000, while a 64-bit number with four decimals ends near
    // 922,337,203,685,477.
    w.chbxPrices->setChecked(true);
    ui::clearShownMessages();
    QTest::mouseClick(w.btnApply, Qt::LeftButton);
    settle();
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    // The fixed first line is matched as the program spells it. The size check after it requires
    // some detail of the error to follow the line break.
    EXPECT_TRUE(lastMessageText().startsWith(QStringLiteral("an error occured\n"))) << lastMessageText().toStdString();
    EXPECT_GT(lastMessageText().size(), QStringLiteral("an error occured\n").size());
    // A failed change ends the dialog, unlike the refusal for a missing code, after which the same
    // dialog takes a second click.
    EXPECT_FALSE(w.isVisible()) << "the dialog closes";
    EXPECT_EQ(line("SO1"), QStringLiteral("GST12 6.2500000000 12.50 112.50"));
    // Firebird marks a switched-off trigger with 1 in this system table. Triggers belong to the
    // database and not to a connection, so one left off would stop working for every user.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RDB$TRIGGERS where RDB$TRIGGER_INACTIVE = 1")).toInt(), 0);
    // Another attachment's line still gets its amounts worked out.
    exec(QStringLiteral("update SALESLINES set ORDERUNITTAX = 7.5 where ORDERNUMBER = 'SO1'"));
    // The update set the unit tax alone. That the line reads 2 x 7.5 = 15.00 and 115.00 shows the
    // calculation is still running, and the code stays GST12 because nothing asked for it to
    // change.
    EXPECT_EQ(line("SO1"), QStringLiteral("GST12 7.5000000000 15.00 115.00"));
    EXPECT_EQ(header("SO1"), QStringLiteral("15.00 115.00"));
}

} // namespace
