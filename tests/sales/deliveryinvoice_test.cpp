// Invoicing a delivery: the invoice CREATE_DELIVERYINVOICE writes, the
// numbers RETURN_INVOICENUMBER gives, the screen's invoice button, and a
// delivery never invoiced twice.
#include "salestest.h"

#include "common/datasetops.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "sales/deliveries.h"
#include "sales/frmsalesdeliveries.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using sales::TfrmSalesDeliveries;

class DeliveryInvoiceTest : public salestest::SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // Line 10 sells at 20.00 with 3.00 tax a unit; 3 of it are on the
        // delivery to be invoiced, line 20 has nothing delivered.
        exec(QStringLiteral("update SALESLINES set ORDERUNITPRICE=20, ORDERUNITTAX=3, TAXCODE='FT' "
                            "where SYSUNIQUEID=2101"));
        const QList<QVariantMap> rows = sales::OrderRowsForDelivery({.singleOrder = "SO210"});
        deliveryNo = sales::CreateDeliveryFromOrderRow(rows.first(), {}, {}, true).deliveryNo;
        exec(QStringLiteral("update SALESDELLINES set DELIVERYQTY=3 where LINENUMBER=10"));
        exec(QStringLiteral("update SALESDELLINES set DELIVERYQTY=0 where LINENUMBER=20"));
        if (count(QStringLiteral("SYSTEMOPTIONS")) == 0)
            exec(QStringLiteral("insert into SYSTEMOPTIONS (USEOLDINVOICECREATION) values (0)"));
        exec(QStringLiteral("update SYSTEMOPTIONS set USEOLDINVOICECREATION=0"));
        refreshReads();
    }

    void setStatus(const char *status)
    {
        exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS=:S"), {{QStringLiteral("S"), QLatin1String(status)}});
        refreshReads();
    }

    // CREATE_DELIVERYINVOICE through an attachment of its own, committed.
    QString invoice(db::Database &d) const
    {
        QString number;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            number = db::variantText(db::selectValue(
                d, QStringLiteral("select THEINVOICENUMBER from CREATE_DELIVERYINVOICE(:NO, current_date)"),
                {{QStringLiteral("NO"), deliveryNo}}, &t));
        });
        return number;
    }

    TfrmSalesDeliveries *openOnDelivery()
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesDeliveries"), {QString(), deliveryNo, QString()});
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmSalesDeliveries *>(w); f && f->isVisible()) {
                activate(f);
                for (int i = 0; i < 15; ++i)
                    QTest::qWait(10);
                return f;
            }
        return nullptr;
    }

    int deliveryNo = 0;
};

TEST_F(DeliveryInvoiceTest, TheInvoiceButtonInvoicesAShippedDelivery)
{
    setStatus("Shipped");
    QList<QVariantList> &batch = stubRoutine(QStringLiteral("ShowBatchInvoicing"));
    TfrmSalesDeliveries *f = openOnDelivery();
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->btnInvoices->isEnabled());
    f->btnInvoices->click();
    QTest::qWait(50);
    const QString number = row(QStringLiteral("select INVOICENUMBER from SALESDELIVERYHEADER"));
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(batch.size(), 1);
    EXPECT_EQ(batch.first(), (QVariantList{0, number}));
    EXPECT_EQ(row(QStringLiteral("select DELIVERYSTATUS, iif(INVOICEDATEANDTIME is null, 0, 1) from SALESDELIVERYHEADER")),
              QStringLiteral("Invoiced|1"));
    auto *shown = f->component<QLineEdit>(QStringLiteral("edtInvoiceNumber"));
    EXPECT_EQ(shown->text(), number);
    EXPECT_TRUE(shown->isReadOnly());
    EXPECT_FALSE(f->btnInvoices->isEnabled());
    EXPECT_EQ(row(QStringLiteral("select count(*), max(INVOICEQTY), max(EXTENDEDNETTPRICE), max(EXTENDEDTAX), "
                                 "max(EXTENDEDTOTALPRICE), max(ORDERNUMBER), max(SOURCESYSUNIQUEID) "
                                 "from SALESINVOICELINES")),
              QStringLiteral("1|3.0000|60.00|9.00|69.00|SO210|2101"));
    EXPECT_EQ(row(QStringLiteral("select CUSTOMER, INVOICEORCREDIT from SALESINVOICEHEADER")),
              QStringLiteral("ACME|Invoice"));
    EXPECT_EQ(row(QStringLiteral("select count(*), max(GROUPORDERTYPE), max(ORDERNUMBER) from SALESINVOICEGROUPING")),
              QStringLiteral("1|Sales Orders|SO210"));
}

TEST_F(DeliveryInvoiceTest, InvoiceNumbersAreNeverGivenTwice)
{
    db::Database &d = testsupport::sharedAttachment(company);
    const auto next = [&d] {
        QString n;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            n = db::variantText(db::selectValue(d, QStringLiteral("select INVOICENUMBER from RETURN_INVOICENUMBER"), {}, &t));
        });
        return n;
    };
    const int first = next().toInt();
    // The next number is already an invoice's (typed in by hand).
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER) values (:N)"),
         {{QStringLiteral("N"), QString::number(first + 1)}});
    EXPECT_EQ(next().toInt(), first + 2);
    EXPECT_EQ(next().toInt(), first + 3);
}

TEST_F(DeliveryInvoiceTest, NothingToInvoiceWritesNothing)
{
    exec(QStringLiteral("update SALESDELLINES set DELIVERYQTY=0"));
    setStatus("Shipped");
    EXPECT_EQ(invoice(testsupport::sharedAttachment(company)), QString());
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), 0);
    EXPECT_EQ(row(QStringLiteral("select DELIVERYSTATUS, coalesce(INVOICENUMBER, '') from SALESDELIVERYHEADER")),
              QStringLiteral("Shipped|"));
}

// Invoiced before shipping, then shipped: "Invoiced", and the invoice button
// stays off; another workstation's second invoice is refused, and the
// delivery cannot be deleted.
TEST_F(DeliveryInvoiceTest, ADeliveryIsInvoicedOnce)
{
    exec(QStringLiteral("update SALESRULES set DELIVERYINVOICEBEFORESHIPPING=1"));
    setStatus("InPicking");
    stubRoutine(QStringLiteral("ShowBatchInvoicing"));
    TfrmSalesDeliveries *f = openOnDelivery();
    ASSERT_TRUE(f->btnInvoices->isEnabled());
    f->btnInvoices->click();
    QTest::qWait(50);
    EXPECT_EQ(row(QStringLiteral("select DELIVERYSTATUS from SALESDELIVERYHEADER")),
              QStringLiteral("Invoiced Not Shipped"));
    EXPECT_FALSE(f->btnInvoices->isEnabled());
    EXPECT_EQ(f->btnUpdateToShipped->text(), QStringLiteral("Update Delivery Status to \"Shipped\""));
    ASSERT_TRUE(f->btnUpdateToShipped->isEnabled());
    f->btnUpdateToShipped->click();
    QTest::qWait(50);
    EXPECT_EQ(row(QStringLiteral("select DELIVERYSTATUS from SALESDELIVERYHEADER")), QStringLiteral("Invoiced"));
    EXPECT_FALSE(f->btnInvoices->isEnabled());

    try {
        invoice(testsupport::sharedAttachment(company));
        ADD_FAILURE() << "invoiced twice";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("This delivery has already been invoiced")))
            << e.what();
    }
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), 1);

    f->pcMaster->setCurrentWidget(f->tsList);
    ui::clearShownMessages();
    f->acDelete->trigger();
    EXPECT_EQ(lastMessageText(), QStringLiteral("You cannot delete an Invoiced Delivery"));
    ui::clearShownMessages();
    EXPECT_EQ(count(QStringLiteral("SALESDELIVERYHEADER")), 1);
}

} // namespace
