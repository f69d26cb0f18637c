// The invoice run over shipped deliveries and counter orders: invoices per
// billing customer with their groups, lines and stock detail, what the
// database marks as invoiced afterwards, the grouping rules, and a run that
// an error ends keeping what it finished whole.
#include "../documents/documentstest.h"

#include "invoicing/invoicerun.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"

#include <QLocale>

#include <future>
#include <thread>

namespace {

using invoicing::InvoiceRequirements;

// The screen's side of a run, recorded.
class RecordingScreen final : public invoicing::InvoiceRunScreen {
public:
    // Appends instead of overwriting, so a test can check the order of the calls as well as the
    // last state. A normal run leaves false, then true.
    void SetRunControlsEnabled(bool Enabled) override { controls << Enabled; }
    void ShowGeneratedInvoices(const QStringList &Numbers) override { detail << Numbers; }
    // Answers from the atOnce field, which starts as false, so the run is told no unless a test
    // sets it beforehand.
    bool InvoiceAtOnce() const override { return atOnce; }
    void CloseScreen() override { ++closed; }
    QList<bool> controls;
    QList<QStringList> detail;
    bool atOnce = false;
    int closed = 0;
};

// Fixture with small builders for customers, orders, sales lines, deliveries, delivery lines and
// picks. Each builder inserts one row and, where later rows must refer to it, returns its key. The
// rows depend on each other in that order: a delivery line copies from its sales line, and a pick
// names both. After building, a test calls refreshReads(), starts a run and compares the resulting
// rows as text.
class InvoiceRunTest : public documentstest::DocumentsTest {
protected:
    // The base set-up comes first because the inserts here need the database it prepares. Every
    // test then starts with one stock location and customer C1, which is invoiced per order, names
    // no billing customer and has terms of 30 Days in NZD.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The place the picks take their stock from.
        exec(QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"));
        customer(QStringLiteral("C1"), QStringLiteral("Consolidate by Order"));
    }

    // Fetches a single value as text. That is why the tests fold several columns into one with ||
    // and several rows into one with list(). A null in a || chain makes the whole result null, so
    // columns that may be null are wrapped in coalesce.
    QString value(const QString &sql) const { return db::variantText(committed(sql)); }
    // The argument is pasted directly after "from", so it can carry joins and a where clause as
    // well as a table name.
    int count(const QString &sql) const { return committed(QStringLiteral("select count(*) from ") + sql).toInt(); }

    // The address and phone are built from the name, for example "C7 Street 1" and "C7-phone", so
    // an invoice shows which customer record its address was taken from.
    void customer(const QString &name, const QString &consolidation, const QString &billTo = QString(),
                  const QString &terms = QStringLiteral("30 Days"))
    {
        // An empty billTo is stored as null, not as an empty string. This is how a customer that
        // names nobody else to bill is set up.
        exec(QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, INVOICECONSOLIDATION, BILLINGCUSTOMER, "
                            "CUSTOMERADDRESS1, CUSTOMERCITY, CUSTOMERPHONE, CREDITTERM, CURRENCYCODE) "
                            "values (:C, :K, :B, :A, 'Portview', :P, :T, 'NZD')"),
             {{QStringLiteral("C"), name},
              {QStringLiteral("K"), consolidation},
              {QStringLiteral("B"), billTo.isEmpty() ? QVariant() : QVariant(billTo)},
              {QStringLiteral("A"), name + QStringLiteral(" Street 1")},
              {QStringLiteral("P"), name + QStringLiteral("-phone")},
              {QStringLiteral("T"), terms}});
    }

    // A sales order of the style billed to the customer, with its own
    // billing address and phone.
    void order(const QString &number, const QString &style, const QString &billing,
               const QString &terms = QStringLiteral("30 Days"), const QString &currency = QStringLiteral("NZD"),
               const QString &orderDate = QStringLiteral("2026-03-01"))
    {
        // :B fills both CUSTOMER and BILLINGCUSTOMER. The billing address and phone come from the
        // order number ("SO1 Billing Road", "SO1-billphone"), so they differ from those of the
        // customer record and a test can tell the two sources apart.
        exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTYLE, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER, "
                            "BILLINGADDRESS1, BILLINGCITY, BILLINGPHONE, CREDITTERM, CURRENCYCODE, TAXGROUP, ORDERDATE, "
                            "ORDERDESCRIPTION, ORDERADDRESS1) values (:N, :S, 'Open', :B, :B, :A, 'Billtown', :P, :T, "
                            ":CUR, 'GST', :D, :DESC, 'Order Road 5')"),
             {{QStringLiteral("N"), number},
              {QStringLiteral("S"), style},
              {QStringLiteral("B"), billing},
              {QStringLiteral("A"), number + QStringLiteral(" Billing Road")},
              {QStringLiteral("P"), number + QStringLiteral("-billphone")},
              {QStringLiteral("T"), terms},
              {QStringLiteral("CUR"), currency},
              {QStringLiteral("D"), orderDate},
              {QStringLiteral("DESC"), QStringLiteral("Counter sale ") + number}});
    }

    // Returns the new row's key, which delivery lines, picks and expected values refer to. Price
    // and tax are per unit: with the defaults, a quantity of 3 gives 30.00 nett, 4.50 tax and
    // 34.50 in total. The line also has a discount of 5 percent, which the invoice line is
    // expected to carry without taking it off that price again.
    qint64 salesLine(const QString &order, int lineNo, const QString &code, int qty,
                     const QString &price = QStringLiteral("10.00"), const QString &tax = QStringLiteral("1.50"))
    {
        // The key is drawn before the insert so the test knows it without reading the row back. A
        // generator never hands out the same value twice in normal use, even across transactions
        // that roll back.
        const qint64 id = committed(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from rdb$database")).toLongLong();
        exec(QStringLiteral("insert into SALESLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, TAXCODE, "
                            "DISCOUNTPERCENT) values (:ID, :O, :L, 'Item Code', :C, :C || ' each', 'EA', :Q, :PR, :TX, "
                            "'GST', 5)"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("O"), order},
              {QStringLiteral("L"), lineNo},
              {QStringLiteral("C"), code},
              {QStringLiteral("Q"), qty},
              {QStringLiteral("PR"), price},
              {QStringLiteral("TX"), tax}});
        return id;
    }

    // A delivery of the order in that status, dated.
    int delivery(const QString &order, const QString &status = QStringLiteral("Shipped"),
                 const QString &date = QStringLiteral("2026-03-05"))
    {
        const int no = committed(QStringLiteral("select gen_id(SALESDELIVERYNO, 1) from rdb$database")).toInt();
        // The delivery customer is looked up from the order, so the order has to be inserted first
        // or the column would be null. The delivery starts with no freight charge; the grouping
        // test adds freight afterwards with an update.
        exec(QStringLiteral("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYSTATUS, DELIVERYDATE, "
                            "DELIVERYCUSTOMER, DELIVERYADDRESS1, DELIVERYCITY, CHARGEFREIGHT, FREIGHTTAXABLE) "
                            "values (:N, :O, :S, :D, (select CUSTOMER from SALESHEADER where ORDERNUMBER = :O), "
                            "'Dock 4', 'Harbourside', 0, 0)"),
             {{QStringLiteral("N"), no}, {QStringLiteral("O"), order}, {QStringLiteral("S"), status}, {QStringLiteral("D"), date}});
        return no;
    }

    // deliveryQty stays 0 when the quantity is to come from picks attached to the line. It is
    // given when the line must carry a quantity without any pick of its own.
    qint64 deliveryLine(int delivery, qint64 salesLine, int deliveryQty = 0)
    {
        const qint64 id = committed(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from rdb$database")).toLongLong();
        // The row is copied from the sales line, so code, unit and description agree with it, and
        // REQUIREDQTY is the full ordered quantity rather than the share of this delivery. If the
        // sales line does not exist, the select yields nothing and no row is inserted, though a
        // key is still returned.
        exec(QStringLiteral("insert into SALESDELLINES (SYSUNIQUEID, DELIVERYNO, ORDERNUMBER, LINENUMBER, CODETYPE, "
                            "LINECODE, LINEDESCRIPTION, LINEUNIT, REQUIREDQTY, DELIVERYQTY, SALESLINESYSID) "
                            "select :ID, :D, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                            "ORDERQTY, :Q, SYSUNIQUEID from SALESLINES where SYSUNIQUEID = :L"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("D"), delivery}, {QStringLiteral("Q"), deliveryQty},
              {QStringLiteral("L"), salesLine}});
        return id;
    }

    // A pick of the sales line, on a delivery line (delivery and its line
    // given) or of the picking screen (none).
    qint64 pick(qint64 salesLine, int qty, const QString &date, int delivery = 0, qint64 deliveryLine = 0)
    {
        const qint64 id = committed(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from rdb$database")).toLongLong();
        // HEADERSYSUNIQUEID holds the delivery line's key for a pick on a delivery, and the sales
        // line's key for a pick of the picking screen, whose DELIVERYNO is null. SALESLINESYSID
        // holds the sales line in both cases, so each pick can be traced back to what was ordered.
        exec(QStringLiteral("insert into SALESDELLINESPICKED (SYSUNIQUEID, ORDERNUMBER, DELIVERYNO, CODETYPE, LINECODE, "
                            "PICKUNIT, PICKEDQTY, PICKEDDATE, PICKWAREHOUSE, PICKLOCATION, SALESLINESYSID, "
                            "HEADERSYSUNIQUEID) select :ID, ORDERNUMBER, :D, CODETYPE, LINECODE, LINEUNIT, :Q, :DT, "
                            "'MAIN', 'A1', SYSUNIQUEID, :H from SALESLINES where SYSUNIQUEID = :L"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("D"), delivery ? QVariant(delivery) : QVariant()},
              {QStringLiteral("Q"), qty},
              {QStringLiteral("DT"), date},
              {QStringLiteral("H"), deliveryLine ? deliveryLine : salesLine},
              {QStringLiteral("L"), salesLine}});
        return id;
    }

    // SO1 of C1 with D1 and D2, each one line of 3 backed by one pick.
    void twoShippedDeliveries()
    {
        order(QStringLiteral("SO1"), QStringLiteral("Delivery"), QStringLiteral("C1"));
        // The 6 ordered are split evenly, 3 on each delivery. At 10.00 plus 1.50 tax each, the
        // whole order comes to 60.00 + 9.00 = 69.00, the total many of the tests expect.
        line10 = salesLine(QStringLiteral("SO1"), 10, QStringLiteral("ROPE"), 6);
        d1 = delivery(QStringLiteral("SO1"));
        // The inner deliveryLine() call is an argument, so it runs before pick() and the delivery
        // line exists by the time the pick refers to it.
        pick1 = pick(line10, 3, QStringLiteral("2026-03-04"), d1, deliveryLine(d1, line10));
        // Dated a day after the first, so the two groups on the invoice have different references.
        d2 = delivery(QStringLiteral("SO1"), QStringLiteral("Shipped"), QStringLiteral("2026-03-06"));
        pick2 = pick(line10, 3, QStringLiteral("2026-03-06"), d2, deliveryLine(d2, line10));
        // Makes the rows just written visible to the reads of the code under test. It belongs
        // after the last insert and before the run; value() and count() are used straight after
        // exec() without it.
        refreshReads();
    }

    // An empty order number leaves that end of the range open, so deliveries() without arguments
    // takes in every shipped delivery in the database. The fixed invoice date keeps the expected
    // header text independent of the day the tests run.
    static InvoiceRequirements deliveries(const QString &from = QString(), const QString &to = QString())
    {
        InvoiceRequirements r;
        r.INCSALESDELIVERYS = true;
        r.FROMSONO = from;
        r.TOSONO = to;
        r.INVOICEDATE = QDate(2026, 3, 31);
        return r;
    }
    // An invalid date means no upper limit, so counters() takes in every pick still to be
    // invoiced, whatever its date.
    static InvoiceRequirements counters(const QDate &to = QDate())
    {
        InvoiceRequirements r;
        r.INCSOCOUNTER = true;
        r.INVREQTO = to;
        r.INVOICEDATE = QDate(2026, 3, 31);
        return r;
    }

    // Runs with the shared screen and refreshes afterwards, so a second run in the same test sees
    // what the first one changed. Shown messages and the screen's records are not reset here: a
    // test that checks the messages of a later run clears them itself.
    QStringList run(const InvoiceRequirements &r)
    {
        const QStringList made = invoicing::CreateBatchInvoices(r, false, QString(), &screen);
        refreshReads();
        return made;
    }

    // Formats a date the way the group references are expected to show it: the run's own short
    // format if it is set, otherwise that of the locale. Expected texts therefore hold on machines
    // with different regional settings.
    static QString shortDate(const QDate &d)
    {
        QString format = core::run().RunFormatSettings.shortDateFormat;
        if (format.isEmpty())
            format = QLocale().dateFormat(QLocale::ShortFormat);
        return d.toString(format);
    }

    RecordingScreen screen;
    // Filled by twoShippedDeliveries() and 0 until then. Tests that build their own orders keep
    // the keys in local variables instead.
    qint64 line10 = 0;
    int d1 = 0;
    int d2 = 0;
    qint64 pick1 = 0;
    qint64 pick2 = 0;
};

TEST_F(InvoiceRunTest, ShippedDeliveriesOfAPerOrderCustomerBecomeOneInvoiceAndAreMarkedInvoiced)
{
    twoShippedDeliveries();
    const QStringList made = run(deliveries(QStringLiteral("SO1"), QStringLiteral("SO1")));
    // An assertion that stops the test, because first() on an empty list is undefined. The
    // messages are printed on failure, since they usually tell why the run made nothing.
    ASSERT_EQ(made.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString inv = made.first();
    EXPECT_EQ(screen.detail, QList<QStringList>{made});
    // Exactly one disable followed by one enable: the controls must be usable again once the run
    // is over.
    EXPECT_EQ(screen.controls, (QList<bool>{false, true}));
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // Shared by several queries below, which works because the header, grouping, line and variant
    // tables all have an INVOICENUMBER column.
    const QString where = QStringLiteral(" where INVOICENUMBER = '%1'").arg(inv);
    // The billing address and phone are those of the order, not "C1 Street 1" from the customer
    // record. Counter orders behave differently, as a later test shows.
    EXPECT_EQ(value(QStringLiteral("select INVOICETYPE || '|' || INVOICESTATUS || '|' || PRINTSTATUS || '|' || CUSTOMER "
                                   "|| '|' || BILLINGADDRESS1 || '|' || BILLINGPHONE || '|' || INVOICEDATE "
                                   "from SALESINVOICEHEADER")
                    + where),
              QStringLiteral("Generated Invoice|Planned|Not Printed|C1|SO1 Billing Road|SO1-billphone|2026-03-31"));
    // Two groups of 3 at 10.00 with 1.50 tax each: 2 x 30.00 = 60.00 nett, 2 x 4.50 = 9.00 tax,
    // 69.00 together.
    EXPECT_EQ(value(QStringLiteral("select INVOICENETTAMOUNT || '|' || INVOICETAXAMOUNT || '|' || INVOICETOTALAMOUNT "
                                   "from SALESINVOICEHEADER")
                    + where),
              QStringLiteral("60.00|9.00|69.00"));

    // One group per delivery, in the order of the deliveries.
    for (int g = 1; g <= 2; ++g) {
        const int no = g == 1 ? d1 : d2;
        const QDate date = g == 1 ? QDate(2026, 3, 5) : QDate(2026, 3, 6);
        const QString group = where + QStringLiteral(" and GROUPNO = %1").arg(g);
        // SCHEDULESYSUNIQUEID holds the key of the delivery header here, not its number. The
        // delivery number replaces %1 first, then the call with two strings replaces %2 and %3 in
        // one pass, so nothing inside the date text can be taken for a place marker.
        EXPECT_EQ(value(QStringLiteral("select GROUPORDERTYPE || '|' || ORDERNUMBER || '|' || GROUPREFERENCE || '|' || "
                                       "SCHEDULESYSUNIQUEID || '|' || GROUPADDRESS1 from SALESINVOICEGROUPING")
                        + group),
                  QStringLiteral("Sales Orders|SO1|Sales Delivery: %1 (Shipped on %2)|%3|Dock 4")
                      .arg(no)
                      .arg(shortDate(date), value(QStringLiteral("select SYSUNIQUEID from SALESDELIVERYHEADER "
                                                                 "where DELIVERYNO = %1")
                                                      .arg(no))));
        // Both groups name the same sales line as their source, so only DELIVERYORSCHEDULENO tells
        // which delivery an invoice line bills. The amounts are 3 x 10.00, 3 x 1.50 and their sum.
        EXPECT_EQ(value(QStringLiteral("select cast(INVOICEQTY as integer) || '|' || EXTENDEDNETTPRICE || '|' || "
                                       "EXTENDEDTAX || '|' || EXTENDEDTOTALPRICE || '|' || LINENUMBER || '|' || "
                                       "SOURCESYSUNIQUEID || '|' || DELIVERYORSCHEDULENO || '|' || cast(DISCOUNTPERCENT as integer) "
                                       "from SALESINVOICELINES")
                        + group),
                  QStringLiteral("3|30.00|4.50|34.50|10|%1|%2|5").arg(line10).arg(no));
        // The variant row is joined to its invoice line by HEADERSYSUNIQUEID to reach the group
        // number. It names the pick it came from, which is how the invoiced quantity finds its way
        // back to that pick.
        EXPECT_EQ(value(QStringLiteral("select cast(V.VARIANTQTY as integer) || '|' || V.CHARGESTYLE || '|' || "
                                       "V.DELLINEPICKEDSYSUNIQUEID || '|' || V.VARIANTWAREHOUSE from SALESINVLINEVARIANTS V "
                                       "join SALESINVOICELINES L on L.SYSUNIQUEID = V.HEADERSYSUNIQUEID")
                        + QStringLiteral(" where L.INVOICENUMBER = '%1' and L.GROUPNO = %2").arg(inv).arg(g)),
                  QStringLiteral("3|Chargeable|%1|MAIN").arg(g == 1 ? pick1 : pick2));
    }
    // One row per pick and no more: the loop alone would not notice a surplus row, because it
    // reads a single value.
    EXPECT_EQ(count(QStringLiteral("SALESINVLINEVARIANTS") + where), 2);

    // What the database marked.
    EXPECT_EQ(value(QStringLiteral("select list(cast(INVOICEDQTY as integer)) from SALESDELLINESPICKED")),
              QStringLiteral("3,3"));
    // The open quantity of each delivery line drops from 3 to 0. This is the opposite of the 3,3
    // expected when the invoice is deleted.
    EXPECT_EQ(value(QStringLiteral("select list(cast(TOBEINVOICEDQTY as integer)) from SALESDELLINES")),
              QStringLiteral("0,0"));
    EXPECT_EQ(value(QStringLiteral("select list(DELIVERYSTATUS || ':' || INVOICENUMBER) from SALESDELIVERYHEADER")),
              QStringLiteral("Invoiced:%1,Invoiced:%1").arg(inv));
    // The order keeps running totals of what has been invoiced, and both groups have been added to
    // them.
    EXPECT_EQ(value(QStringLiteral("select INVOICEDNETTAMOUNT || '|' || INVOICEDTAXAMOUNT || '|' || INVOICEDTOTALAMOUNT "
                                   "from SALESHEADER where ORDERNUMBER = 'SO1'")),
              QStringLiteral("60.00|9.00|69.00"));

    // Nothing is left to invoice.
    ui::clearShownMessages();
    // The same conditions again: both deliveries now have the status Invoiced, so nothing
    // qualifies. The messages were cleared just before, so the text checked next can only come
    // from this second run.
    EXPECT_TRUE(run(deliveries(QStringLiteral("SO1"), QStringLiteral("SO1"))).isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{invoicing::kNoInvoicesForConditions});
    // The empty run must not leave a header without lines behind.
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), 1);
}

TEST_F(InvoiceRunTest, DeletingThePlannedInvoicePutsTheDeliveriesBackForTheNextRun)
{
    twoShippedDeliveries();
    const QStringList first = run(deliveries());
    ASSERT_EQ(first.size(), 1);
    // Only the header row is deleted. Everything checked below, from the picks to the order
    // totals, is put back by the database itself, so no program code has to take part in undoing
    // an invoice.
    exec(QStringLiteral("delete from SALESINVOICEHEADER where INVOICENUMBER = :N"), {{QStringLiteral("N"), first.first()}});
    EXPECT_EQ(value(QStringLiteral("select list(cast(INVOICEDQTY as integer)) from SALESDELLINESPICKED")),
              QStringLiteral("0,0"));
    EXPECT_EQ(value(QStringLiteral("select list(cast(TOBEINVOICEDQTY as integer)) from SALESDELLINES")),
              QStringLiteral("3,3"));
    // Null columns are turned into '-' because list() skips null values, and a row that was
    // cleared correctly would otherwise vanish from the result.
    EXPECT_EQ(value(QStringLiteral("select list(DELIVERYSTATUS || ':' || coalesce(INVOICENUMBER, '-') || ':' || "
                                   "iif(INVOICEDATEANDTIME is null, '-', 't')) from SALESDELIVERYHEADER")),
              QStringLiteral("Shipped:-:-,Shipped:-:-"));
    // The totals return to zero rather than to null, since a null would make the joined text null
    // as well.
    EXPECT_EQ(value(QStringLiteral("select INVOICEDNETTAMOUNT || '|' || INVOICEDTOTALAMOUNT from SALESHEADER")),
              QStringLiteral("0.00|0.00"));
    refreshReads();

    const QStringList again = run(deliveries());
    ASSERT_EQ(again.size(), 1);
    // The number of the deleted invoice is not given out again.
    EXPECT_NE(again.first(), first.first());
    // Needs no where clause because the first invoice is gone and one header is left. The full
    // 69.00 shows that both deliveries were billed again.
    EXPECT_EQ(value(QStringLiteral("select INVOICETOTALAMOUNT from SALESINVOICEHEADER")), QStringLiteral("69.00"));
}

// Counter orders are invoiced from their picks, without a shipped delivery. Of the 9 ordered, 2
// and 3 were picked in March and 4 in April; a run up to 31 March must take 5 and leave the 4 for
// later.
TEST_F(InvoiceRunTest, CounterOrderInvoicesThePicksInsideTheWindowAndLaterTheRest)
{
    order(QStringLiteral("SO5"), QStringLiteral("Counter"), QStringLiteral("C1"));
    const qint64 line = salesLine(QStringLiteral("SO5"), 10, QStringLiteral("CHAIN"), 9);
    const qint64 march3 = pick(line, 2, QStringLiteral("2026-03-03"));
    const qint64 march10 = pick(line, 3, QStringLiteral("2026-03-10"));
    const qint64 april = pick(line, 4, QStringLiteral("2026-04-20"));
    refreshReads();

    const QStringList first = run(counters(QDate(2026, 3, 31)));
    ASSERT_EQ(first.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString where = QStringLiteral(" where INVOICENUMBER = '%1'").arg(first.first());
    // The two March picks are added up on one invoice line: 2 + 3 = 5, and 5 x 10.00 = 50.00.
    EXPECT_EQ(value(QStringLiteral("select list(cast(INVOICEQTY as integer) || ':' || EXTENDEDNETTPRICE) "
                                   "from SALESINVOICELINES")
                    + where),
              QStringLiteral("5:50.00"));
    // Although there is one invoice line, each pick keeps its own stock detail row with its
    // quantity and date. The inner select sorts the rows because list() has no order of its own.
    EXPECT_EQ(value(QStringLiteral("select list(DELLINEPICKEDSYSUNIQUEID || ':' || cast(VARIANTQTY as integer) || ':' || "
                                   "VARIANTDATE) from (select * from SALESINVLINEVARIANTS")
                    + where + QStringLiteral(" order by VARIANTDATE)")),
              QStringLiteral("%1:2:2026-03-03,%2:3:2026-03-10").arg(march3).arg(march10));
    // With no delivery behind it, the group takes its reference from the order's description and
    // its address from the order's own address, and has no schedule or delivery key.
    EXPECT_EQ(value(QStringLiteral("select GROUPREFERENCE || '|' || GROUPADDRESS1 || '|' || coalesce(SCHEDULESYSUNIQUEID, 0) "
                                   "from SALESINVOICEGROUPING")
                    + where),
              QStringLiteral("Counter sale SO5|Order Road 5|0"));
    // The April pick lies outside the window and must stay wholly uninvoiced, or the next run
    // would miss part of it.
    EXPECT_EQ(value(QStringLiteral("select INVOICEDQTY from SALESDELLINESPICKED where SYSUNIQUEID = %1").arg(april)),
              QStringLiteral("0.0000"));

    // No upper date this time. The April pick is the only one left, so the new invoice has 4 and
    // not 9: picks that were already invoiced are not billed twice.
    const QStringList later = run(counters());
    ASSERT_EQ(later.size(), 1);
    EXPECT_EQ(value(QStringLiteral("select list(cast(INVOICEQTY as integer)) from SALESINVOICELINES where INVOICENUMBER = '%1'")
                        .arg(later.first())),
              QStringLiteral("4"));
    // Sorting by key gives the order in which the picks were made, as the keys come from a rising
    // generator. Each pick ends up invoiced for exactly its own quantity.
    EXPECT_EQ(value(QStringLiteral("select list(cast(INVOICEDQTY as integer)) from (select INVOICEDQTY from "
                                   "SALESDELLINESPICKED order by SYSUNIQUEID)")),
              QStringLiteral("2,3,4"));
}

TEST_F(InvoiceRunTest, CounterPicksOnTwoDeliveriesGiveALineEachWithOnlyItsOwnPicks)
{
    order(QStringLiteral("SO6"), QStringLiteral("Counter"), QStringLiteral("C1"));
    const qint64 line = salesLine(QStringLiteral("SO6"), 10, QStringLiteral("CHAIN"), 5);
    // The deliveries are merely Planned, which would keep them out of a delivery run. For a
    // counter order they only decide how the picks are split into lines.
    const int first = delivery(QStringLiteral("SO6"), QStringLiteral("Planned"));
    const qint64 onFirst = pick(line, 2, QStringLiteral("2026-03-03"), first, deliveryLine(first, line));
    const int second = delivery(QStringLiteral("SO6"), QStringLiteral("Planned"));
    const qint64 onSecond = pick(line, 3, QStringLiteral("2026-03-04"), second, deliveryLine(second, line));
    refreshReads();

    const QStringList made = run(counters());
    ASSERT_EQ(made.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    // For each invoice line this gives the delivery number, the quantity and the keys of the picks
    // below it. A pick attached to the wrong line, or to both, would show up in the inner list.
    const QString lines = value(
        QStringLiteral("select list(R) from (select L.DELIVERYORSCHEDULENO || ':' || cast(L.INVOICEQTY as integer) || ':' "
                       "|| (select list(V.DELLINEPICKEDSYSUNIQUEID) from SALESINVLINEVARIANTS V "
                       "where V.HEADERSYSUNIQUEID = L.SYSUNIQUEID) as R from SALESINVOICELINES L "
                       "order by L.DELIVERYORSCHEDULENO)"));
    // One sales line of 5 becomes two invoice lines, 2 for the first delivery and 3 for the
    // second, each with a single pick.
    EXPECT_EQ(lines, QStringLiteral("%1:2:%2,%3:3:%4").arg(first).arg(onFirst).arg(second).arg(onSecond));
    // The delivery lines follow the invoice lines that name them.
    EXPECT_EQ(value(QStringLiteral("select list(cast(INVOICEDQTY as integer)) from (select INVOICEDQTY from "
                                   "SALESDELLINES order by DELIVERYNO)")),
              QStringLiteral("2,3"));
}

TEST_F(InvoiceRunTest, CounterOrderOfACustomerNamingNoBillingCustomerTakesItsOwnAddress)
{
    customer(QStringLiteral("C7"), QStringLiteral("Consolidate by Order"));
    // C8 is billed through C7, while C7 names nobody. The two customers cover both ways of finding
    // the address.
    customer(QStringLiteral("C8"), QStringLiteral("Consolidate by Order"), QStringLiteral("C7"));
    order(QStringLiteral("SO7"), QStringLiteral("Counter"), QStringLiteral("C7"));
    pick(salesLine(QStringLiteral("SO7"), 10, QStringLiteral("CHAIN"), 1), 1, QStringLiteral("2026-03-03"));
    order(QStringLiteral("SO8"), QStringLiteral("Counter"), QStringLiteral("C8"));
    pick(salesLine(QStringLiteral("SO8"), 10, QStringLiteral("CHAIN"), 1), 1, QStringLiteral("2026-03-03"));
    refreshReads();

    // Two invoices, since the orders belong to different customers and are consolidated by order
    // anyway.
    ASSERT_EQ(run(counters()).size(), 2) << messageTexts().join(QLatin1Char('|')).toStdString();
    // C7 names no one to bill: its own address; C8 names C7: C7's address.
    EXPECT_EQ(value(QStringLiteral("select list(CUSTOMER || ':' || BILLINGADDRESS1 || ':' || BILLINGPHONE) from "
                                   "(select * from SALESINVOICEHEADER order by CUSTOMER)")),
              QStringLiteral("C7:C7 Street 1:C7-phone,C8:C7 Street 1:C7-phone"));
}

TEST_F(InvoiceRunTest, DeliveryLinesBillWhatIsLeftOfTheirSalesLine)
{
    order(QStringLiteral("SO9"), QStringLiteral("Delivery"), QStringLiteral("C1"));
    // Line 10: delivered 2 and invoiced 2 already (nothing to invoice).
    const qint64 done = salesLine(QStringLiteral("SO9"), 10, QStringLiteral("ROPE"), 2);
    // Both sales lines go on this one delivery, so it holds a line with nothing left to invoice
    // beside one that is still fully open.
    const int no = delivery(QStringLiteral("SO9"));
    const qint64 doneLine = deliveryLine(no, done);
    pick(done, 2, QStringLiteral("2026-03-03"), no, doneLine);
    // Marks the line as invoiced by hand. With 2 ordered and 2 invoiced nothing is left, even
    // though its pick is still on the delivery.
    exec(QStringLiteral("update SALESDELLINES set INVOICEDQTY = 2 where SYSUNIQUEID = %1").arg(doneLine));
    // Line 20: its 4 were picked on the picking screen and carried onto the
    // delivery line, which holds no pick of its own.
    const qint64 carried = salesLine(QStringLiteral("SO9"), 20, QStringLiteral("CHAIN"), 4);
    // Picked without a delivery, so the pick hangs on the sales line and the delivery line cannot
    // find it as its own.
    pick(carried, 4, QStringLiteral("2026-03-02"));
    // The quantity of 4 is given directly and is what the run must bill, because no pick on this
    // delivery line could supply it.
    deliveryLine(no, carried, 4);
    refreshReads();

    const QStringList made = run(deliveries(QStringLiteral("SO9"), QStringLiteral("SO9")));
    ASSERT_EQ(made.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("select list(LINENUMBER || ':' || cast(INVOICEQTY as integer)) from SALESINVOICELINES")),
              QStringLiteral("20:4"));
    // Stock detail is made from the delivery line's own picks. The billed line has none, so there
    // is no detail although 4 are invoiced.
    EXPECT_EQ(count(QStringLiteral("SALESINVLINEVARIANTS")), 0);
    // The delivery counts as invoiced as a whole, including the line that added nothing this time.
    EXPECT_EQ(value(QStringLiteral("select DELIVERYSTATUS from SALESDELIVERYHEADER")), QStringLiteral("Invoiced"));
}

TEST_F(InvoiceRunTest, AnErrorEndsTheRunKeepingFinishedInvoicesWholeAndNothingOfTheFailingGroup)
{
    // SO1 gives an invoice that can be finished. As C1 is invoiced per order, SO2 needs a second
    // one, and that is where the error falls.
    twoShippedDeliveries();
    // SO2's delivery: its third line has no code, which the line rules refuse.
    order(QStringLiteral("SO2"), QStringLiteral("Delivery"), QStringLiteral("C1"));
    const int bad = delivery(QStringLiteral("SO2"));
    for (int i = 1; i <= 3; ++i) {
        // The first two lines are valid and the third has no code. The failing group thus has
        // acceptable lines too, and the test can show that these do not survive either.
        const qint64 l = salesLine(QStringLiteral("SO2"), i * 10, i == 3 ? QString() : QStringLiteral("ROPE"), 1);
        pick(l, 1, QStringLiteral("2026-03-04"), bad, deliveryLine(bad, l));
    }
    refreshReads();

    const QStringList made = run(deliveries());
    // The run still returns the invoice it completed before the error instead of dropping it from
    // the result.
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(value(QStringLiteral("select list(CUSTOMER || ':' || INVOICETOTALAMOUNT) from SALESINVOICEHEADER")),
              QStringLiteral("C1:69.00"));
    // Just the two lines of SO1, one per delivery. The two valid lines of SO2 have been taken back
    // with the rest of their group.
    EXPECT_EQ(count(QStringLiteral("SALESINVOICELINES")), 2);
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEGROUPING where ORDERNUMBER = 'SO2'")), 0);
    EXPECT_EQ(value(QStringLiteral("select DELIVERYSTATUS || ':' || coalesce(INVOICENUMBER, '-') from "
                                   "SALESDELIVERYHEADER where DELIVERYNO = %1")
                        .arg(bad)),
              QStringLiteral("Shipped:-"));
    // The picks of SO2 are untouched as well, so its delivery can be invoiced in full once the
    // missing code is filled in.
    EXPECT_EQ(value(QStringLiteral("select sum(INVOICEDQTY) from SALESDELLINESPICKED where ORDERNUMBER = 'SO2'")),
              QStringLiteral("0.0000"));
    // The detail page first, then the error's own text.
    EXPECT_EQ(screen.detail, QList<QStringList>{made});
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please select a code")});
}

// The grouping into invoices: per order a new invoice for each order and
// for each change of taxed freight code; consolidated one per customer,
// credit terms (any case), currency and freight tax.
TEST_F(InvoiceRunTest, GroupingFollowsTheCustomersConsolidation)
{
    // One delivery to build. The terms and currency belong to its order and take effect when that
    // order is first created; the tax flag and code describe the delivery's freight.
    struct Delivery {
        const char *order;
        const char *terms;
        const char *currency;
        bool taxed;
        const char *code;
    };
    // A set of deliveries for one customer with the expected number of invoices and of groups over
    // all of them. Each delivery has a group of its own, so groups equals the number of deliveries
    // in every case.
    struct Case {
        const char *name;
        const char *consolidation;
        std::vector<Delivery> deliveries;
        int invoices;
        int groups;
    };
    // The first two cases differ only in whether freight is taxed. Codes GST and ZERO on untaxed
    // freight do not matter and give one invoice with two groups; on taxed freight the same codes
    // split the order into two invoices. With three consolidated orders, the two in NZD share an
    // invoice and the one in AUD gets its own, which makes 2 invoices and 3 groups.
    const std::vector<Case> cases = {
        {"per order, untaxed freight", "Consolidate by Order",
         {{"SA", "30 Days", "NZD", false, "GST"}, {"SA", "30 Days", "NZD", false, "ZERO"}}, 1, 2},
        {"per order, taxed freight under two codes", "Consolidate by Order",
         {{"SA", "30 Days", "NZD", true, "GST"}, {"SA", "30 Days", "NZD", true, "ZERO"}}, 2, 2},
        {"per order, two orders", "Consolidate by Order",
         {{"SA", "30 Days", "NZD", false, ""}, {"SB", "30 Days", "NZD", false, ""}}, 2, 2},
        {"consolidated, two orders alike", "Consolidate by Customer",
         {{"SA", "30 Days", "NZD", false, ""}, {"SB", "30 Days", "NZD", false, ""}}, 1, 2},
        {"consolidated, another currency", "Consolidate by Customer",
         {{"SA", "30 Days", "NZD", false, ""}, {"SB", "30 Days", "NZD", false, ""}, {"SC", "30 Days", "AUD", false, ""}},
         2, 3},
        {"consolidated, terms differing in case", "Consolidate by Customer",
         {{"SA", "30 Days", "NZD", false, ""}, {"SB", "30 DAYS", "NZD", false, ""}}, 1, 2},
        {"consolidated, taxed freight under two codes", "Consolidate by Customer",
         {{"SA", "30 Days", "NZD", true, "GST"}, {"SB", "30 Days", "NZD", true, "ZERO"}}, 2, 2},
    };
    int n = 0;
    for (const Case &c : cases) {
        // Adds the case name to any failure below, which would otherwise not tell which row of the
        // table it belongs to.
        SCOPED_TRACE(c.name);
        // A new customer for each case, G1, G2 and so on. All cases share one database, and this
        // keeps their orders and invoices apart.
        const QString who = QStringLiteral("G%1").arg(++n);
        customer(who, QLatin1String(c.consolidation));
        QStringList orders;
        for (const Delivery &d : c.deliveries) {
            const QString number = who + QLatin1String(d.order);
            // Two deliveries may name the same order, as SA twice in the first case. The order is
            // inserted once and the second delivery is added to it.
            if (!orders.contains(number)) {
                orders << number;
                order(number, QStringLiteral("Delivery"), who, QLatin1String(d.terms), QLatin1String(d.currency));
            }
            const qint64 l = salesLine(number, 10 * int(orders.size()), QStringLiteral("ROPE"), 9);
            const int no = delivery(number);
            // The freight charge is set by an update because delivery() creates its rows without
            // one. It must be in place before the run, which decides on the grouping from it.
            exec(QStringLiteral("update SALESDELIVERYHEADER set CHARGEFREIGHT = 1, FREIGHTNETTAMOUNT = 5, "
                                "FREIGHTTAXABLE = :T, FREIGHTTAXCODE = :C where DELIVERYNO = :N"),
                 {{QStringLiteral("T"), d.taxed ? 1 : 0}, {QStringLiteral("C"), QLatin1String(d.code)}, {QStringLiteral("N"), no}});
            pick(l, 1, QStringLiteral("2026-03-04"), no, deliveryLine(no, l));
        }
        refreshReads();
        InvoiceRequirements r = deliveries();
        // Limits the run to this case's customer, so the count of returned invoices cannot include
        // those of another case.
        r.BILLINGCUSTOMER = who;
        const QStringList made = run(r);
        // A check that does not stop the test, so the remaining cases still run after one fails.
        EXPECT_EQ(int(made.size()), c.invoices) << messageTexts().join(QLatin1Char('|')).toStdString();
        // Groups are counted through the customer on the invoice header, so the sum covers all
        // invoices of this case however the groups were divided.
        EXPECT_EQ(count(QStringLiteral("SALESINVOICEGROUPING G join SALESINVOICEHEADER H on H.INVOICENUMBER = "
                                       "G.INVOICENUMBER where H.CUSTOMER = '%1'")
                            .arg(who)),
                  c.groups);
    }
}

TEST_F(InvoiceRunTest, OneDeliveryInvoicedAtOnceAndNothingLeftClosesTheScreen)
{
    twoShippedDeliveries();
    // Called directly rather than through run(), so the reads have to be refreshed by hand
    // afterwards.
    const QStringList made = invoicing::InvoiceSalesDelivery(d1, &screen);
    refreshReads();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(screen.detail, QList<QStringList>{made});
    // The second delivery of the same order is shipped too, but is not drawn in: only the delivery
    // asked for is on the invoice.
    EXPECT_EQ(value(QStringLiteral("select list(DELIVERYORSCHEDULENO) from SALESINVOICELINES")), QString::number(d1));

    // D1 has been invoiced, so the second call finds nothing. It returns an empty list and shows a
    // message about the order, not the one a run by conditions shows.
    EXPECT_TRUE(invoicing::InvoiceSalesDelivery(d1, &screen).isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{invoicing::kNoInvoicesForOrder});
    // The count covers both calls and is 1, so making an invoice does not close the screen along
    // with finding none.
    EXPECT_EQ(screen.closed, 1);
}

// The match table lives through the whole run: a consolidated customer's
// shipped delivery (freight untaxed) and due contract entry, same terms and
// currency, share one invoice.
TEST_F(InvoiceRunTest, ConsolidatedCustomersDeliveryAndContractEntryShareOneInvoice)
{
    customer(QStringLiteral("CC"), QStringLiteral("Consolidate by Customer"));
    order(QStringLiteral("SO9"), QStringLiteral("Delivery"), QStringLiteral("CC"));
    const qint64 line = salesLine(QStringLiteral("SO9"), 10, QStringLiteral("ROPE"), 2);
    const int d = delivery(QStringLiteral("SO9"));
    pick(line, 2, QStringLiteral("2026-03-04"), d, deliveryLine(d, line));
    // A fixed-term contract with one invoice of 40, starting on 1 March and so due by the invoice
    // date of 31 March. It has the customer and currency of the order above, which lets it join
    // the same invoice.
    exec(QStringLiteral("insert into RECURRINGINVOICES (CONTRACTNO, CONTRACTSTATUS, CONTRACTDESCRIPTION, CONTRACTTYPE, "
                        "CONTRACTSTYLE, INVOICEFREQUENCY, FREQUENCYTERM, NUMBEROFFIXEDINVOICES, PERINVOICEVALUE, "
                        "CONTRACTSTARTDATE, CUSTOMER, RECURRINGCUSTOMER, CURRENCYCODE, LINENUMBER, CODETYPE, LINECODE, "
                        "INVOICEQTY) values (7, 'Open', 'Hire', 'Fixed Term', 'Financial', 1, 'Months', 1, 40, "
                        "'2026-03-01', 'CC', 'CC', 'NZD', 10, 'Descriptor Code', 'HIRE', 1)"));
    refreshReads();
    InvoiceRequirements r = deliveries();
    // Both sources are switched on in one run. Two separate runs would not show whether an invoice
    // begun by one source can be continued by the other.
    r.INCRECURRING = true;
    const QStringList made = run(r);
    ASSERT_EQ(made.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Sorted by group number, so this also fixes the order of the sources: deliveries are placed
    // before contracts.
    EXPECT_EQ(value(QStringLiteral("select list(GROUPORDERTYPE, ',') from (select GROUPORDERTYPE from "
                                   "SALESINVOICEGROUPING where INVOICENUMBER = '%1' order by GROUPNO)")
                        .arg(made.first())),
              QStringLiteral("Sales Orders,Contract"));
    // The reference joins the contract's description with the planned date, which for the first
    // invoice is the start date of the contract.
    EXPECT_EQ(value(QStringLiteral("select GROUPREFERENCE from SALESINVOICEGROUPING where GROUPORDERTYPE = 'Contract'")),
              QStringLiteral("Hire (Planned for ") + shortDate(QDate(2026, 3, 1)) + QLatin1Char(')'));
}

TEST_F(InvoiceRunTest, RecurringSourceWithoutContractsAddsNothingToWhatEarlierSourcesMade)
{
    twoShippedDeliveries();
    InvoiceRequirements r = deliveries();
    // Asks for contracts although none exist, to see what an empty source does after a successful
    // one.
    r.INCRECURRING = true;
    const QStringList made = run(r);
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEGROUPING where GROUPORDERTYPE = 'Contract'")), 0);
    // No message about missing invoices may appear, because the run as a whole did make one. An
    // empty source is not an empty run.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // A credit of an invoice that is not there does nothing, quietly.
    ui::clearShownMessages();
    // Built from scratch, with no sources switched on: the creation index and the invoice to be
    // credited are all that is given.
    InvoiceRequirements credit;
    credit.CREATIONINDEX = 2;
    credit.EXISTINGINVOICENO = QStringLiteral("NO-SUCH");
    run(credit);
    // Unlike a run whose conditions match nothing, this one shows no message at all.
    EXPECT_TRUE(messageTexts().isEmpty());
    // The one header is still that of the deliveries; no empty credit was created.
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), 1);
}

} // namespace

namespace {

// Job orders: the receipts check passes over a job whose type stops
// invoicing while a purchase line for it is still to be received; once
// received the job is invoiced and its recalculation released.
TEST_F(InvoiceRunTest, JobOrderWithReceiptsDueIsPassedOverAndInvoicedOnceReceived)
{
    // This flag is what makes receipts matter. It sits on the job type, and the job below takes it
    // on by naming that type.
    exec(QStringLiteral("insert into JOBTYPES (ORDERTYPE, STOPINVOICINGRECEIPTSDUE) values ('Install', 1)"));
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, CUSTOMER, BILLINGCUSTOMER, INVOICESTYLE, "
                        "ORDERSTATUS, ORDERDESCRIPTION, INVOICECURRENCYCODE) values ('J1', 'Install', 'C1', 'C1', "
                        "'From Schedule', 'Open', 'Fit-out', 'NZD')"));
    // The job is invoiced from its schedule, so without this row there would be nothing to bill
    // even after the goods arrive.
    exec(QStringLiteral("insert into JOBINVOICESCHEDULE (ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE, PLANNEDDATE) "
                        "values ('J1', 1, 50, '2026-03-10')"));
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS) values ('PO1', 'Open')"));
    // The purchase line is tied to the job by the allocation type together with the order number
    // in ALLOCATIONREFERENCE. All 2 ordered are still to be received.
    exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINECODE, ORDERQTY, REMAININGQTY, "
                        "ALLOCATIONTYPE, ALLOCATIONREFERENCE) values ('PO1', 10, 'ROPE', 2, 2, 'Job Order', 'J1')"));
    refreshReads();

    QString message;
    // Calls the check on its own first. It returns the number of outstanding receipts and names
    // the purchase order in message, which shows that the empty run below has this cause.
    EXPECT_EQ(items::GetOutstandingReceiptCount(QStringLiteral("J1"), message), 1);
    EXPECT_TRUE(message.contains(QStringLiteral("PO1"))) << message.toStdString();

    InvoiceRequirements r;
    r.INCJOBORDERS = true;
    // The job is passed over without an error, and as nothing else qualifies the run reports that
    // no invoices fit the conditions.
    EXPECT_TRUE(run(r).isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{invoicing::kNoInvoicesForConditions});

    // Received in full: the job passes, and its group ends the run.
    exec(QStringLiteral("update PURCHASELINES set TOTALRECEIPTQTY = 2"));
    refreshReads();
    // The 2 received now match the 2 ordered, so the purchase line no longer counts as
    // outstanding.
    EXPECT_EQ(items::GetOutstandingReceiptCount(QStringLiteral("J1"), message), 0);
    ui::clearShownMessages();
    const QStringList made = run(r);
    ASSERT_EQ(made.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEHEADER")), 1);
    // The run must leave no block on recalculating the job behind, or the job would stay blocked
    // after it was invoiced.
    EXPECT_EQ(count(QStringLiteral("BLOCKORDERRECALCULATE")), 0);
    // The schedule row now names the invoice, in the same way as a delivery header does after a
    // delivery run.
    EXPECT_EQ(value(QStringLiteral("select coalesce(INVOICENUMBER, '-') from JOBINVOICESCHEDULE")), made.first());
}

} // namespace


namespace {

// Another workstation invoices D1 while this run starts: the run finds D1
// among its candidates, waits at the order's lock until the other
// commits, tests D1 again and passes it over. Every delivery line is
// invoiced exactly once.
TEST_F(InvoiceRunTest, ARunBesideAnotherWorkstationInvoicesEachDeliveryLineOnce)
{
    twoShippedDeliveries();
    // Carries the other side's invoice number to this thread and also sets the order of events: it
    // is fulfilled after the invoice has been written but before it is committed.
    std::promise<QString> invoiced;
    std::future<QString> otherInvoice = invoiced.get_future();
    // Captures by reference, so the promise and the fixture's members must outlive the thread. The
    // join() below sees to that.
    std::thread other([&] {
        // The thread opens its own connection, so the database sees it as a second workstation
        // with its own transaction and locks.
        db::Database d;
        d.setDatabaseName(company);
        d.setParams({QStringLiteral("user_name=SYSDBA")});
        d.open();
        {
            // The inner block ends the transaction object's life before the connection is closed.
            db::Transaction t(&d, db::TransactionParams::write());
            t.start();
            // Selecting from the procedure creates the invoice for D1 and returns its number. The
            // value is set only after the select has come back, so the main thread starts its run
            // while this work is done but not yet committed.
            invoiced.set_value(db::variantText(db::selectValue(
                d, QStringLiteral("select THEINVOICENUMBER from CREATE_DELIVERYINVOICE(:NO, current_date)"),
                {{QStringLiteral("NO"), d1}}, &t)));
            // Keeps the transaction open long enough for the main run to list D1 as a candidate
            // and reach the lock. Without the pause the commit could come first, and the test
            // would no longer cover the waiting.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            t.commit();
        }
        d.close();
    });
    // Blocks until the other side has written its invoice, so the run below cannot overtake it.
    const QString theirs = otherInvoice.get();
    const QStringList ours = run(deliveries());
    // Joined before the first assertion that can leave the test early. Destroying a thread that is
    // still joinable would end the whole test program.
    other.join();
    refreshReads();

    ASSERT_FALSE(theirs.isEmpty());
    // One invoice, for D2 alone. Finding D1 already taken is no error, so no message is expected
    // either.
    ASSERT_EQ(ours.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Each delivery appears once with its 3, D1 on the other side's invoice and D2 on ours. Had D1
    // been billed twice, there would be a third entry.
    EXPECT_EQ(value(QStringLiteral("select list(R) from (select DELIVERYORSCHEDULENO || ':' || INVOICENUMBER || ':' || "
                                   "cast(INVOICEQTY as integer) as R from SALESINVOICELINES order by DELIVERYORSCHEDULENO)")),
              QStringLiteral("%1:%2:3,%3:%4:3").arg(d1).arg(theirs).arg(d2).arg(ours.first()));
    EXPECT_EQ(value(QStringLiteral("select list(cast(INVOICEDQTY as integer)) from SALESDELLINESPICKED")),
              QStringLiteral("3,3"));
    // 34.50 from each of the two invoices. Both updates of the order's totals have survived,
    // although they came from different connections.
    EXPECT_EQ(value(QStringLiteral("select INVOICEDTOTALAMOUNT from SALESHEADER where ORDERNUMBER = 'SO1'")),
              QStringLiteral("69.00"));
}

} // namespace

namespace {

// The schedule rows and job actual entries an invoice names follow its rows:
// set by a group or stock-detail row, given back when it goes, and left
// alone by a reversal credit's rows.
TEST_F(InvoiceRunTest, ScheduleRowsAndJobActualsFollowTheInvoiceRowsThatNameThem)
{
    // The keys 9001 to 9003 are chosen by hand so the invoice rows below can name these three rows
    // directly.
    exec(QStringLiteral("insert into RECURRINGINVSCHEDULE (SYSUNIQUEID, CONTRACTNO, PLANNEDDATE) values (9001, 1, '2026-03-01')"));
    exec(QStringLiteral("insert into JOBINVOICESCHEDULE (SYSUNIQUEID, ORDERNUMBER, SEQUENCENO) values (9002, 'J1', 1)"));
    exec(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, ORDERNUMBER, ACTUALQTY, INVOICEDQTY) values (9003, 'J1', 5, 0)"));
    // The ordinary invoice goes in first and the credit second, with otherwise equal rows. If the
    // credit's rows left marks too, they would replace I1 by CR1 and raise the invoiced quantity
    // from 2 to 4.
    for (const char *inv : {"I1", "CR1"}) {
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) values (:N, '2026-03-10', 'C1')"),
             {{QStringLiteral("N"), QLatin1String(inv)}});
        // The origin on the group rows is the one column besides the invoice number that differs
        // between the two. It is null for the ordinary invoice.
        const QVariant origin = QLatin1String(inv) == QLatin1String("CR1") ? QVariant(QStringLiteral("Reversal Credit")) : QVariant();
        // The group's order type decides which table the schedule key belongs to: for Contract it
        // is the recurring schedule, for Job Orders in the next insert the job's own schedule.
        exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPORDERTYPE, SCHEDULESYSUNIQUEID, "
                            "GROUPINVOICEORIGIN) values (:N, 1, 'Contract', 9001, :O)"),
             {{QStringLiteral("N"), QLatin1String(inv)}, {QStringLiteral("O"), origin}});
        exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPORDERTYPE, SCHEDULESYSUNIQUEID, "
                            "GROUPINVOICEORIGIN) values (:N, 2, 'Job Orders', 9002, :O)"),
             {{QStringLiteral("N"), QLatin1String(inv)}, {QStringLiteral("O"), origin}});
        // The column that names a pick for sales orders names a job actual entry here, and the
        // variant's quantity of 2 is added to the INVOICEDQTY of that entry.
        exec(QStringLiteral("insert into SALESINVLINEVARIANTS (INVOICENUMBER, HEADERSYSUNIQUEID, VARIANTQTY, "
                            "DELLINEPICKEDSYSUNIQUEID) values (:N, 1, 2, 9003)"),
             {{QStringLiteral("N"), QLatin1String(inv)}});
    }
    // Reads all three marks as one text. Each inner select must yield a single row, which holds
    // because every one of these tables was given just one.
    const QString marks = QStringLiteral(
        "select (select coalesce(INVOICENUMBER, '-') from RECURRINGINVSCHEDULE) || '|' || "
        "(select coalesce(INVOICENUMBER, '-') from JOBINVOICESCHEDULE) || '|' || "
        "(select cast(INVOICEDQTY as integer) from JOBLINESACTUALS) from rdb$database");
    EXPECT_EQ(value(marks), QStringLiteral("I1|I1|2"));
    // The credit is deleted while the invoice still stands. Its rows set no marks, so removing
    // them must not take away those of I1.
    exec(QStringLiteral("delete from SALESINVOICEHEADER where INVOICENUMBER = 'CR1'"));
    EXPECT_EQ(value(marks), QStringLiteral("I1|I1|2"));
    // Now the marks go: both schedule rows are free for another invoice and the invoiced quantity
    // falls back from 2 to 0.
    exec(QStringLiteral("delete from SALESINVOICEHEADER where INVOICENUMBER = 'I1'"));
    EXPECT_EQ(value(marks), QStringLiteral("-|-|0"));
}

} // namespace

namespace {

// The options record as the dialog leaves it: an empty date edit holds 0
// or -700000 and applies no condition, a delivery number of 0 is given.
TEST(InvoiceRequirementsRecord, EmptyDatesAreNotGivenAndDeliveryZeroIs)
{
    // An in-memory table stands in for the options record, so this test needs neither the fixture
    // nor a database.
    db::MemTable t;
    // The two limits are stored as plain numbers that count days from 30 December 1899, while
    // INVOICEDATE is a real date field. Hence the limits need a rule for values that mean no date.
    t.addField(QStringLiteral("INVREQFROM"), db::FieldType::Double);
    t.addField(QStringLiteral("INVREQTO"), db::FieldType::Double);
    t.addField(QStringLiteral("INVOICEDATE"), db::FieldType::Date);
    t.addField(QStringLiteral("FROMDELNO"), db::FieldType::Integer);
    t.addField(QStringLiteral("TODELNO"), db::FieldType::Integer);
    t.addField(QStringLiteral("INCSALESDELIVERYS"), db::FieldType::Boolean);
    t.addField(QStringLiteral("CONSOLLEVEL"), db::FieldType::VarChar, 25);
    t.open();
    struct Case {
        double from, to;
        bool fromGiven, toGiven;
    };
    // Both empty values are tried at each end of the range, and each end is also given once while
    // the other is empty. Counted in days, 46084 is 3 March 2026 and 46112, 28 days later, is 31
    // March 2026.
    for (const Case &c : {Case{-700000, 0, false, false}, Case{46084, -700000, true, false}, Case{0, 46112, false, true}}) {
        // Emptied before each case so the table holds a single record and nothing is carried over
        // from the case before.
        t.emptyTable();
        t.append();
        t.fieldByName(QStringLiteral("INVREQFROM")).setValue(c.from);
        t.fieldByName(QStringLiteral("INVREQTO")).setValue(c.to);
        t.fieldByName(QStringLiteral("INVOICEDATE")).setValue(QDate(2026, 3, 31));
        // FROMDELNO is set to 0 while TODELNO is left untouched and therefore null. This pair
        // shows the difference between a given zero and no value.
        t.fieldByName(QStringLiteral("FROMDELNO")).setValue(0);
        t.fieldByName(QStringLiteral("INCSALESDELIVERYS")).setValue(true);
        t.post();
        const InvoiceRequirements r = invoicing::RequirementsFromRecord(t);
        EXPECT_EQ(r.INVREQFROM.isValid(), c.fromGiven) << c.from;
        EXPECT_EQ(r.INVREQTO.isValid(), c.toGiven) << c.to;
        if (c.fromGiven) {
            EXPECT_EQ(r.INVREQFROM, QDate(2026, 3, 3));
        }
        if (c.toGiven) {
            EXPECT_EQ(r.INVREQTO, QDate(2026, 3, 31));
        }
        EXPECT_EQ(r.INVOICEDATE, QDate(2026, 3, 31));
        // Compared with an optional holding 0, which is not equal to an empty optional. Unlike in
        // the date fields, 0 is a real limit here.
        EXPECT_EQ(r.FROMDELNO, std::optional<int>(0));
        EXPECT_FALSE(r.TODELNO.has_value());
        EXPECT_TRUE(r.INCSALESDELIVERYS);
        // The record leaves this field null, so the text comes from the default for the
        // consolidation level.
        EXPECT_EQ(r.CONSOLLEVEL, QStringLiteral("Consolidate by Order"));
    }
}

} // namespace
