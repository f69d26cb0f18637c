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

const QString kExclusive = QStringLiteral(
    "This screen or action requires exclusive use of the database, please log out other users and try again");

class TaxCodeChangeTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        invoicing::RegisterBudgetScreens();
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST12', 12.5)"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15)"),
              QStringLiteral("insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('LOCAL', 'STD', 'GST15')"),
              QStringLiteral("update SYSTEMMASTER set DEFAULTSALESTAXGROUP = 'LOCAL'"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORSTATUS, TAXGROUP, "
                             "STDSELLPRICE) values ('SERVICE', 'Service', 'Active', 'STD', 100)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, TAXGROUP) values ('C1', 'LOCAL')")});
        for (const auto &[order, status] : {std::pair{"SO1", "Open"}, std::pair{"SO2", "Closed"}}) {
            exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, TAXGROUP) values (:O, :S, 'C1', 'LOCAL')"),
                 {{QStringLiteral("O"), QLatin1String(order)}, {QStringLiteral("S"), QLatin1String(status)}});
            exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, ORDERQTY, "
                                "ORDERUNITPRICE, ORDERUNITTAX, TAXCODE) values (:O, 10, 'Descriptor Code', 'SERVICE', 2, "
                                "50, 6.25, 'GST12')"),
                 {{QStringLiteral("O"), QLatin1String(order)}});
        }
        exec(QStringLiteral("insert into RECURRINGINVOICES (CONTRACTNO, CONTRACTSTATUS, CONTRACTTYPE, CONTRACTSTYLE, "
                            "INVOICEFREQUENCY, FREQUENCYTERM, NUMBEROFFIXEDINVOICES, PERINVOICEVALUE, CONTRACTSTARTDATE, "
                            "CUSTOMER, RECURRINGCUSTOMER, LINENUMBER, CODETYPE, LINECODE, INVOICEQTY, TAXCODE) values (1, "
                            "'Open', 'Fixed Term', 'Financial', 1, 'Months', 2, 10, '2025-01-01', 'C1', 'C1', 10, "
                            "'Descriptor Code', 'SERVICE', 1, 'GST12')"));
        refreshReads();
        testsupport::setUpDone("TaxCodeChangeTest");
    }

    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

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

TEST_F(TaxCodeChangeTest, OpensAndAppliesOnlyWithTheDatabaseAlone)
{
    testsupport::closeSharedAttachments();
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
    TfrmGlobalTaxCodeChange w;
    w.show();
    activate(&w);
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
    w.edtOldTaxCode->setText(QStringLiteral("GST12"));
    ui::clearShownMessages();
    QTest::mouseClick(w.btnApply, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("Please select both Tax Codes"));
    EXPECT_EQ(line("SO1").left(5), QStringLiteral("GST12"));
    w.edtNewTaxCode->setText(QStringLiteral("GST15"));
    testsupport::closeSharedAttachments();
    QTest::mouseClick(w.btnApply, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastMessageText(), QStringLiteral("The Change has completed successfully"));
    EXPECT_EQ(line("SO1"), QStringLiteral("GST15 7.5000000000 15.00 115.00"));
    EXPECT_EQ(header("SO1"), QStringLiteral("15.00 115.00"));
    EXPECT_EQ(line("SO2"), QStringLiteral("GST12 6.2500000000 12.50 112.50")) << "a closed order stays";
    EXPECT_EQ(committed(QStringLiteral("select STDSELLPRICEINCTAX from DESCRIPTORMASTER where DESCRIPTORCODE = 'SERVICE'"))
                  .toString(),
              QStringLiteral("115.0000"));
    EXPECT_EQ(committed(QStringLiteral("select TAXCODE || '/' || (select list(TAXCODE) from RECURRINGINVOICELINES "
                                       "where CONTRACTNO = 1) from RECURRINGINVOICES where CONTRACTNO = 1"))
                  .toString(),
              QStringLiteral("GST15/GST15"));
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
    w.chbxPrices->setChecked(true);
    ui::clearShownMessages();
    QTest::mouseClick(w.btnApply, Qt::LeftButton);
    settle();
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_TRUE(lastMessageText().startsWith(QStringLiteral("an error occured\n"))) << lastMessageText().toStdString();
    EXPECT_GT(lastMessageText().size(), QStringLiteral("an error occured\n").size());
    EXPECT_FALSE(w.isVisible()) << "the dialog closes";
    EXPECT_EQ(line("SO1"), QStringLiteral("GST12 6.2500000000 12.50 112.50"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from RDB$TRIGGERS where RDB$TRIGGER_INACTIVE = 1")).toInt(), 0);
    // Another attachment's line still gets its amounts worked out.
    exec(QStringLiteral("update SALESLINES set ORDERUNITTAX = 7.5 where ORDERNUMBER = 'SO1'"));
    EXPECT_EQ(line("SO1"), QStringLiteral("GST12 7.5000000000 15.00 115.00"));
    EXPECT_EQ(header("SO1"), QStringLiteral("15.00 115.00"));
}

} // namespace
