// Invoicing a delivery: the invoice CREATE_DELIVERYINVOICE writes, the
// numbers RETURN_INVOICENUMBER gives, the screen's invoice button, and a
// delivery never invoiced twice.
#include "salestest.h"

#include "common/datasetops.h"
#include "documents/deliveryops.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "sales/deliveries.h"
#include "sales/frmsalesdeliveries.h"
#include "sales/frmsalesorders.h"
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
        // delivery to be invoiced (the 1 it had picked on the picking
        // screen and 2 picked on the delivery), line 20 has nothing
        // delivered.
        exec(QStringLiteral("update SALESLINES set ORDERUNITPRICE=20, ORDERUNITTAX=3, TAXCODE='FT', "
                            "TOTALPICKEDQTY=0 where SYSUNIQUEID=2101"));
        exec(QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, CODETYPE, LINECODE, PICKUNIT, PICKEDQTY, "
                            "HEADERSYSUNIQUEID, SALESLINESYSID) select ORDERNUMBER, CODETYPE, LINECODE, LINEUNIT, 1, "
                            "SYSUNIQUEID, SYSUNIQUEID from SALESLINES where SYSUNIQUEID=2101"));
        deliveryNo = nextDelivery(QStringLiteral("SO210"));
        pickOn(deliveryNo, 2101, 2);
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

    // The next delivery of the order, as "Create Deliveries" makes it.
    int nextDelivery(const QString &order)
    {
        const QList<QVariantMap> rows = sales::OrderRowsForDelivery({.singleOrder = order});
        EXPECT_FALSE(rows.isEmpty());
        const int no = rows.isEmpty() ? 0 : sales::CreateDeliveryFromOrderRow(rows.first(), {}, {}, true).deliveryNo;
        refreshReads();
        return no;
    }

    // A pick of the delivery's line of that sales line, as the Lines page
    // posts it.
    void pickOn(int delivery, qint64 salesLine, double qty, const char *serial = nullptr)
    {
        exec(QStringLiteral("insert into SALESDELLINESPICKED (ORDERNUMBER, DELIVERYNO, CODETYPE, LINECODE, PICKUNIT, "
                            "PICKEDQTY, HEADERSYSUNIQUEID, SALESLINESYSID, SERIALNO) select ORDERNUMBER, DELIVERYNO, "
                            "CODETYPE, LINECODE, LINEUNIT, :Q, SYSUNIQUEID, SALESLINESYSID, :SN from SALESDELLINES "
                            "where DELIVERYNO=:D and SALESLINESYSID=:L"),
             {{QStringLiteral("Q"), qty}, {QStringLiteral("SN"), serial ? QVariant(QLatin1String(serial)) : QVariant()},
              {QStringLiteral("D"), delivery}, {QStringLiteral("L"), salesLine}});
        refreshReads();
    }

    // The delivery invoiced as the screen's button does it, shipped first.
    QString shipAndInvoice(int delivery)
    {
        exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Shipped' where DELIVERYNO=:D"),
             {{QStringLiteral("D"), delivery}});
        QString number;
        documents::CreateDeliveryInvoice(delivery, number);
        refreshReads();
        return number;
    }

    // One delivery line's asked, picked, invoiced and to-invoice quantities.
    QString deliveryLine(int delivery, qint64 salesLine) const
    {
        return row(QStringLiteral("select cast(REQUIREDQTY as integer), cast(DELIVERYQTY as integer), "
                                  "cast(INVOICEDQTY as integer), cast(TOBEINVOICEDQTY as integer) from SALESDELLINES "
                                  "where DELIVERYNO=%1 and SALESLINESYSID=%2")
                       .arg(delivery)
                       .arg(salesLine));
    }

    // What the invoices hold of a sales line: their lines' quantity in all.
    QString invoiced(qint64 salesLine) const
    {
        return row(QStringLiteral("select cast(coalesce(sum(INVOICEQTY), 0) as integer) from SALESINVOICELINES "
                                  "where SOURCESYSUNIQUEID=%1")
                       .arg(salesLine));
    }

    // CREATE_DELIVERYINVOICE through an attachment of its own, committed;
    // of the fixture's delivery unless another is given.
    QString invoice(db::Database &d, int delivery = 0) const
    {
        QString number;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            number = db::variantText(db::selectValue(
                d, QStringLiteral("select THEINVOICENUMBER from CREATE_DELIVERYINVOICE(:NO, current_date)"),
                {{QStringLiteral("NO"), delivery ? delivery : deliveryNo}}, &t));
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

// An order of 10 delivered in two: the next delivery asks only for what the
// first did not hold, and the two invoices bill the 10 once.
TEST_F(DeliveryInvoiceTest, TheNextDeliveryAsksForWhatTheFirstLeftAndBillsItOnce)
{
    order("SO220", "Delivery", "Open");
    line(2201, "SO220", 10, "Open", 10, 0, "");
    exec(QStringLiteral("update SALESLINES set LINECODE='BOLT-M8', ORDERUNITPRICE=0.38, ORDERUNITTAX=0.057 "
                         "where SYSUNIQUEID=2201"));
    const int first = nextDelivery(QStringLiteral("SO220"));
    pickOn(first, 2201, 4);
    exec(QStringLiteral("update SALESDELIVERYHEADER set DELIVERYSTATUS='Shipped' where DELIVERYNO=:D"),
         {{QStringLiteral("D"), first}});
    const int second = nextDelivery(QStringLiteral("SO220"));
    ASSERT_GT(second, first);
    EXPECT_EQ(deliveryLine(second, 2201), QStringLiteral("6|0|0|0"));

    const QString firstInvoice = shipAndInvoice(first);
    ASSERT_FALSE(firstInvoice.isEmpty());
    // 4 x 0.38 = 1.52; 4 x 0.057 = 0.228 tax.
    EXPECT_EQ(row(QStringLiteral("select INVOICEQTY, EXTENDEDNETTPRICE, EXTENDEDTAX, EXTENDEDTOTALPRICE from "
                                 "SALESINVOICELINES where INVOICENUMBER='%1'").arg(firstInvoice)),
              QStringLiteral("4.0000|1.52|0.23|1.75"));
    EXPECT_EQ(deliveryLine(first, 2201), QStringLiteral("10|4|4|0"));
    EXPECT_EQ(deliveryLine(second, 2201), QStringLiteral("6|0|0|0")) << "the first invoice moves only its own line";

    pickOn(second, 2201, 6);
    const QString secondInvoice = shipAndInvoice(second);
    ASSERT_FALSE(secondInvoice.isEmpty());
    EXPECT_NE(secondInvoice, firstInvoice);
    EXPECT_EQ(row(QStringLiteral("select INVOICEQTY, EXTENDEDNETTPRICE from SALESINVOICELINES "
                                 "where INVOICENUMBER='%1'").arg(secondInvoice)),
              QStringLiteral("6.0000|2.28"));
    EXPECT_EQ(deliveryLine(second, 2201), QStringLiteral("6|6|6|0"));
    EXPECT_EQ(invoiced(2201), QStringLiteral("10"));
    EXPECT_EQ(row(QStringLiteral("select cast(sum(PICKEDQTY) as integer), cast(sum(INVOICEDQTY) as integer) "
                                 "from SALESDELLINESPICKED where SALESLINESYSID=2201")),
              QStringLiteral("10|10"));
    EXPECT_EQ(row(QStringLiteral("select count(*), cast(sum(VARIANTQTY) as integer) from SALESINVLINEVARIANTS V "
                                 "join SALESINVOICELINES L on L.SYSUNIQUEID=V.HEADERSYSUNIQUEID "
                                 "where L.SOURCESYSUNIQUEID=2201")),
              QStringLiteral("2|10"));
}

// A second delivery of a line the first delivered and billed: whatever its
// line holds, it bills only what was picked beyond the first invoice, and
// with nothing to bill it writes no invoice at all.
TEST_F(DeliveryInvoiceTest, ASecondDeliveryNeverBillsAgainWhatTheFirstBilled)
{
    struct Case {
        const char *name;
        const char *held;    // DELIVERYQTY written over the second delivery's line, null: as made
        double pickedThere;  // picked on the second delivery
        const char *expected; // invoice lines of the second delivery: count|quantity
    };
    const Case cases[] = {
        {"as made", nullptr, 0, "0|"},
        {"holding the first's 4 again", "4", 0, "0|"},
        {"holding 6 with 2 picked on it", "4", 2, "1|2.0000"},
        {"picked 6 on it", nullptr, 6, "1|6.0000"},
    };
    qint64 id = 2300;
    for (const Case &c : cases) {
        // An order of its own for each case: the deliveries of the others stay.
        const QByteArray number = "SO" + QByteArray::number(++id);
        order(number.constData(), "Delivery", "Open");
        line(id, number.constData(), 10, "Open", 10, 0, "");
        exec(QStringLiteral("update SALESLINES set ORDERUNITPRICE=2, ORDERUNITTAX=0.3 where SYSUNIQUEID=%1").arg(id));
        const int first = nextDelivery(QLatin1String(number));
        pickOn(first, id, 4);
        ASSERT_FALSE(shipAndInvoice(first).isEmpty()) << c.name;
        const int second = nextDelivery(QLatin1String(number));
        if (c.held)
            exec(QStringLiteral("update SALESDELLINES set DELIVERYQTY=%1 where DELIVERYNO=%2")
                     .arg(QLatin1String(c.held))
                     .arg(second));
        if (c.pickedThere > 0)
            pickOn(second, id, c.pickedThere);
        const int headers = count(QStringLiteral("SALESINVOICEHEADER"));
        const QString invoice = shipAndInvoice(second);
        EXPECT_EQ(row(QStringLiteral("select count(*), max(INVOICEQTY) from SALESINVOICELINES L "
                                     "join SALESDELLINES D on D.DELIVERYNO=L.DELIVERYORSCHEDULENO "
                                     "and D.SALESLINESYSID=L.SOURCESYSUNIQUEID where D.DELIVERYNO=%1").arg(second)),
                  QLatin1String(c.expected))
            << c.name;
        if (QLatin1String(c.expected).startsWith(QLatin1Char('0'))) {
            EXPECT_EQ(invoice, QString()) << c.name;
            EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), headers) << c.name << ": a header without lines";
            EXPECT_EQ(row(QStringLiteral("select DELIVERYSTATUS, coalesce(INVOICENUMBER, '') from SALESDELIVERYHEADER "
                                         "where DELIVERYNO=%1").arg(second)),
                      QStringLiteral("Shipped|"))
                << c.name;
        } else {
            EXPECT_FALSE(invoice.isEmpty()) << c.name;
        }
        EXPECT_LE(invoiced(id).toInt(), 4 + int(c.pickedThere)) << c.name << ": billed beyond the picks";
    }
}

// A large unit tax (ten decimals) times a quantity does not overflow the
// tax of the invoice line; the amounts are rounded to cents.
TEST_F(DeliveryInvoiceTest, ALargeUnitTaxTimesTheQuantityIsBilledWhole)
{
    struct Case {
        const char *unitPrice, *unitTax, *expected; // nett|tax|total and the invoice total
    };
    const Case cases[] = {
        // The invoice total holds the delivery's freight of 90.00 too.
        {"100000.00", "15000.50", "1000000.00|150005.00|1150005.00|1150095.00"},
        {"33333.3333", "5000.0012345678", "333333.33|50000.01|383333.34|383423.34"},
    };
    qint64 id = 2400;
    for (const Case &c : cases) {
        const QByteArray number = "SO" + QByteArray::number(++id);
        order(number.constData(), "Delivery", "Open");
        line(id, number.constData(), 10, "Open", 10, 0, "");
        exec(QStringLiteral("update SALESLINES set ORDERUNITPRICE=%1, ORDERUNITTAX=%2 where SYSUNIQUEID=%3")
                 .arg(QLatin1String(c.unitPrice), QLatin1String(c.unitTax))
                 .arg(id));
        const int delivery = nextDelivery(QLatin1String(number));
        pickOn(delivery, id, 10);
        const QString invoice = shipAndInvoice(delivery);
        ASSERT_FALSE(invoice.isEmpty()) << c.unitTax;
        EXPECT_EQ(row(QStringLiteral("select L.EXTENDEDNETTPRICE, L.EXTENDEDTAX, L.EXTENDEDTOTALPRICE, "
                                     "H.INVOICETOTALAMOUNT from SALESINVOICELINES L join SALESINVOICEHEADER H "
                                     "on H.INVOICENUMBER=L.INVOICENUMBER where L.INVOICENUMBER='%1'").arg(invoice)),
                  QLatin1String(c.expected))
            << c.unitTax;
    }
}


// The order of the sales road: BOLT-M8 300 at 0.38, INSTALL 2.5 hours at
// 85.00 and CABLE-2.5 40 m at 2.90 less 12.5 % (2.5375), each taxed 15 %
// with the unit tax unrounded, no freight. Its first delivery of 200 / 2.5
// / 40 and its second of 100 are invoiced; the order line's "Invoiced Qty"
// follows each invoice, and a direct credit of 10 bolts from the first
// invoice gives back 10 of them and their values, at the invoice's prices.
TEST_F(DeliveryInvoiceTest, TheOrderLineCountsWhatItsInvoicesAndCreditsHold)
{
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('G15', 15)"));
    order("SO500", "Delivery", "Open");
    exec(QStringLiteral("update SALESHEADER set CHARGEFREIGHT=0, FREIGHTNETTAMOUNT=0 where ORDERNUMBER='SO500'"));
    const struct {
        qint64 id;
        int lineNo;
        const char *type, *code, *price, *tax;
        double qty;
    } lines[] = {{5001, 10, "Item Code", "BOLT-M8", "0.38", "0.057", 300},
                 {5002, 20, "Descriptor Code", "INSTALL", "85", "12.75", 2.5},
                 {5003, 30, "Item Code", "CABLE-2.5", "2.5375", "0.380625", 40}};
    for (const auto &l : lines) {
        line(l.id, "SO500", l.lineNo, "Open", l.qty, 0, "");
        exec(QStringLiteral("update SALESLINES set CODETYPE=:T, LINECODE=:C, ORDERUNITPRICE=%1, ORDERUNITTAX=%2, "
                            "TAXCODE='G15' where SYSUNIQUEID=:ID")
                 .arg(QLatin1String(l.price), QLatin1String(l.tax)),
             {{QStringLiteral("T"), QLatin1String(l.type)}, {QStringLiteral("C"), QLatin1String(l.code)},
              {QStringLiteral("ID"), l.id}});
    }
    refreshReads();
    const auto invoicedQty = [this] {
        return row(QStringLiteral("select list(Q, '/') from (select cast(TOTALINVOICEDQTY as numeric(18,1)) as Q "
                                  "from SALESLINES where ORDERNUMBER='SO500' order by LINENUMBER)"));
    };
    const auto invoicedValues = [this] {
        return row(QStringLiteral("select INVOICEDNETTAMOUNT, INVOICEDTAXAMOUNT, INVOICEDTOTALAMOUNT from SALESHEADER "
                                  "where ORDERNUMBER='SO500'"));
    };
    // "Invoiced Qty" of each line as the order's Lines page shows it.
    const auto shownInvoicedQty = [] {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {QStringLiteral("SO500")});
        sales::TfrmSalesOrders *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *o = qobject_cast<sales::TfrmSalesOrders *>(w); o && o->isVisible())
                f = o;
        if (!f)
            return QStringList{QStringLiteral("no order screen")};
        activate(f);
        QTest::qWait(50);
        f->pcMaster->setCurrentWidget(f->tsLines);
        QTest::qWait(150);
        QStringList shown;
        auto *box = f->findChild<QLineEdit *>(QStringLiteral("edtInvoicedQty"));
        db::DataSet &l = *f->qryDetailLines_;
        for (l.first(); box && !l.eof(); l.next()) {
            QCoreApplication::processEvents();
            shown << box->text();
        }
        f->close();
        QTest::qWait(20);
        return shown;
    };

    const int first = nextDelivery(QStringLiteral("SO500"));
    for (const auto &l : lines)
        pickOn(first, l.id, l.id == 5001 ? 200 : l.qty);
    const QString firstInvoice = shipAndInvoice(first);
    ASSERT_FALSE(firstInvoice.isEmpty());
    // Shipped with no date typed: dated today, and the invoice's source says so.
    EXPECT_EQ(row(QStringLiteral("select GROUPREFERENCE from SALESINVOICEGROUPING where INVOICENUMBER='%1'")
                      .arg(firstInvoice)),
              QStringLiteral("Sales Delivery: %1 (Shipped on %2)").arg(first).arg(QDate::currentDate().toString(Qt::ISODate)));
    // 200 x 0.38 = 76.00 + 11.40; 212.50 + 31.875 (31.88); 101.50 + 15.225 (15.23).
    EXPECT_EQ(invoicedQty(), QStringLiteral("200.0/2.5/40.0"));
    EXPECT_EQ(invoicedValues(), QStringLiteral("390.00|58.51|448.51"));
    EXPECT_EQ(shownInvoicedQty(), (QStringList{QStringLiteral("200.0000"), QStringLiteral("2.5000"), QStringLiteral("40.0000")}));

    const int second = nextDelivery(QStringLiteral("SO500"));
    pickOn(second, 5001, 100);
    const QString secondInvoice = shipAndInvoice(second);
    ASSERT_FALSE(secondInvoice.isEmpty());
    // 100 x 0.38 = 38.00 + 5.70.
    EXPECT_EQ(invoicedQty(), QStringLiteral("300.0/2.5/40.0"));
    EXPECT_EQ(invoicedValues(), QStringLiteral("428.00|64.21|492.21"));
    EXPECT_EQ(shownInvoicedQty(), (QStringList{QStringLiteral("300.0000"), QStringLiteral("2.5000"), QStringLiteral("40.0000")}));

    // The direct credit of 10 of the first invoice's 200 bolts, as "Credit
    // Lines Selection" makes it from its template.
    db::Database &d = testsupport::sharedAttachment(company);
    QString credit;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        db::execSql(d, QStringLiteral("execute procedure CREATE_CREDITTEMPLATE :N"), {{QStringLiteral("N"), firstInvoice}},
                    &t);
        db::execSql(d, QStringLiteral("update SALESCREDITTEMPLATE set SELECTED=1, INVOICEQTY=10 "
                                      "where ORIGINALINVOICENUMBER=:N and LINECODE='BOLT-M8'"),
                    {{QStringLiteral("N"), firstInvoice}}, &t);
        credit = db::variantText(db::selectValue(
            d, QStringLiteral("select THECREDITNUMBER from CREATE_DIRECTCREDIT(:N)"), {{QStringLiteral("N"), firstInvoice}}, &t));
    });
    refreshReads();
    ASSERT_FALSE(credit.isEmpty());
    // -10 x 0.38 = -3.80; -10 x 0.057 = -0.57; the unit 0.38 + 0.057.
    EXPECT_EQ(row(QStringLiteral("select count(*), max(INVOICEQTY), max(EXTENDEDNETTPRICE), max(EXTENDEDTAX), "
                                 "max(EXTENDEDTOTALPRICE), max(cast(INVOICEUNITINCLPRICE as numeric(18,3))), "
                                 "max(ORDERNUMBER), max(SOURCESYSUNIQUEID) from SALESINVOICELINES where INVOICENUMBER='%1'")
                      .arg(credit)),
              QStringLiteral("1|-10.0000|-3.80|-0.57|-4.37|0.437|SO500|5001"));
    EXPECT_EQ(row(QStringLiteral("select count(*), max(G.GROUPORDERTYPE), max(G.ORDERNUMBER), max(H.INVOICEORCREDIT), "
                                 "max(H.GROUPORDERNUMBERS) from SALESINVOICEGROUPING G join SALESINVOICEHEADER H "
                                 "on H.INVOICENUMBER=G.INVOICENUMBER where G.INVOICENUMBER='%1'")
                      .arg(credit)),
              QStringLiteral("1|Sales Orders|SO500|Credit|SO500"));
    EXPECT_EQ(invoicedQty(), QStringLiteral("290.0/2.5/40.0"));
    EXPECT_EQ(invoicedValues(), QStringLiteral("424.20|63.64|487.84"));
    EXPECT_EQ(shownInvoicedQty(), (QStringList{QStringLiteral("290.0000"), QStringLiteral("2.5000"), QStringLiteral("40.0000")}));
    // The credit bills no delivery again: both stay invoiced in full.
    EXPECT_EQ(deliveryLine(first, 5001), QStringLiteral("300|200|200|0"));
    EXPECT_EQ(row(QStringLiteral("select list(DELIVERYSTATUS) from SALESDELIVERYHEADER where ORDERNUMBER='SO500'")),
              QStringLiteral("Invoiced,Invoiced"));
}

// A shipped delivery line of 5 from two picks, 3 of them invoiced already
// (by an invoice naming that pick in its stock detail) and 2 not: the
// delivery's invoice bills the 2, and the delivery, its picks all billed,
// is "Invoiced"; invoicing it again makes nothing. A delivery whose picks
// are all billed makes no invoice at all.
TEST_F(DeliveryInvoiceTest, ADeliveryInvoiceBillsOnlyWhatItsPicksHoldUninvoiced)
{
    const struct {
        const char *name;
        double billedBefore; // of the first pick (3)
        const char *billed;  // the invoice's quantity, blank: none
    } cases[] = {{"3 of the 5 billed", 3, "2.0000"}, {"all 5 billed", 5, ""}};
    qint64 id = 2600;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray number = "SO" + QByteArray::number(++id);
        order(number.constData(), "Delivery", "Open");
        line(id, number.constData(), 10, "Open", 5, 0, "");
        exec(QStringLiteral("update SALESLINES set ORDERUNITPRICE=2, ORDERUNITTAX=0.3 where SYSUNIQUEID=%1").arg(id));
        const int delivery = nextDelivery(QLatin1String(number));
        pickOn(delivery, id, 3);
        pickOn(delivery, id, 2);
        ASSERT_EQ(deliveryLine(delivery, id), QStringLiteral("5|5|0|5"));
        // An earlier invoice took the first pick (3), and with all 5 the
        // second (2), through its stock detail.
        const QString earlier = QStringLiteral("E") + QString::number(id);
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICETYPE, CUSTOMER) "
                            "values (:N, current_date, 'Direct Invoice', 'ACME')"),
             {{QStringLiteral("N"), earlier}});
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, CODETYPE, LINECODE, INVOICEQTY) "
                            "values (:N, 1, 'Descriptor Code', 'CODE10', :Q)"),
             {{QStringLiteral("N"), earlier}, {QStringLiteral("Q"), c.billedBefore}});
        exec(QStringLiteral("insert into SALESINVLINEVARIANTS (INVOICENUMBER, HEADERSYSUNIQUEID, CODETYPE, LINECODE, "
                            "VARIANTQTY, DELLINEPICKEDSYSUNIQUEID) select :N, (select SYSUNIQUEID from SALESINVOICELINES "
                            "where INVOICENUMBER=:N), P.CODETYPE, P.LINECODE, P.PICKEDQTY, P.SYSUNIQUEID from "
                            "SALESDELLINESPICKED P where P.SALESLINESYSID=:L and (P.PICKEDQTY=3 or :ALL=1)"),
             {{QStringLiteral("N"), earlier}, {QStringLiteral("L"), id}, {QStringLiteral("ALL"), c.billedBefore > 3 ? 1 : 0}});
        refreshReads();

        const int headers = count(QStringLiteral("SALESINVOICEHEADER"));
        const QString invoiceNo = shipAndInvoice(delivery);
        EXPECT_EQ(row(QStringLiteral("select max(INVOICEQTY) from SALESINVOICELINES L join SALESINVOICEHEADER H "
                                     "on H.INVOICENUMBER=L.INVOICENUMBER where L.DELIVERYORSCHEDULENO=%1").arg(delivery)),
                  QLatin1String(c.billed));
        EXPECT_EQ(row(QStringLiteral("select cast(sum(PICKEDQTY) as integer), cast(sum(INVOICEDQTY) as integer) "
                                     "from SALESDELLINESPICKED where SALESLINESYSID=%1").arg(id)),
                  QStringLiteral("5|5"));
        if (*c.billed) {
            ASSERT_FALSE(invoiceNo.isEmpty());
            EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), headers + 1);
            EXPECT_EQ(row(QStringLiteral("select DELIVERYSTATUS, INVOICENUMBER from SALESDELIVERYHEADER "
                                         "where DELIVERYNO=%1").arg(delivery)),
                      QStringLiteral("Invoiced|") + invoiceNo);
            // Run again: refused, nothing made.
            EXPECT_THROW(invoice(testsupport::sharedAttachment(company), delivery), db::DbError);
            EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), headers + 1);
        } else {
            EXPECT_EQ(invoiceNo, QString());
            EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), headers);
            EXPECT_EQ(row(QStringLiteral("select DELIVERYSTATUS, coalesce(INVOICENUMBER, '') from SALESDELIVERYHEADER "
                                         "where DELIVERYNO=%1").arg(delivery)),
                      QStringLiteral("Shipped|"));
        }
    }
}

} // namespace
