// What the database keeps of a sales invoice: totals, balances and their
// local amounts, the status and style words, the order numbers, the due
// date, the rows a deleted invoice takes along, and the refusals that keep
// a printed or paid invoice as the customer holds it.
#include "platform/db/database.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "support/testdb.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// One attachment to a fresh company copy with one transaction that every
// statement of the case uses, rolled back at its end.
class TestDb {
public:
    explicit TestDb(const QString &path)
    {
        database.setDatabaseName(path);
        database.setParams({QStringLiteral("user_name=SYSDBA")});
        database.open();
        database.setDefaultTransaction(&transaction);
        database.setDefaultUpdateTransaction(&transaction);
    }
    // Whatever the case wrote is undone before the connection closes. A case that has already
    // ended its transaction skips the rollback.
    ~TestDb()
    {
        if (transaction.inTransaction())
            transaction.rollback();
        database.close();
    }
    // The transaction holds a pointer to the database member beside it, so a copied object would
    // hold a transaction tied to the other object's connection.
    TestDb(const TestDb &) = delete;
    TestDb &operator=(const TestDb &) = delete;

    // Reads go through the same transaction as the writes, so a case sees its own rows although
    // nothing is committed.
    QVariant value(const QString &sql, const QVariantMap &params = {})
    {
        return db::selectValue(database, sql, params, &transaction);
    }
    int exec(const QString &sql, const QVariantMap &params = {})
    {
        return db::execSql(database, sql, params, &transaction);
    }

    // The order of these two members matters: the transaction is built on the address of the
    // database, so the database is declared first, and it is destroyed last.
    db::Database database;
    db::Transaction transaction{&database};
};

// The wording is compared with the text the database raises, so a change to the message there has
// to be made here too.
const QString kRefused =
    QStringLiteral("Only a Planned invoice can be changed; a printed or paid invoice can only be credited");

// The helpers write plain rows with SQL and leave the sums, status words and refusals to the
// database; the cases then read back what it stored. Nothing in the fixture calculates an invoice
// total, so an expected string is always a figure worked out by hand.
class InvoiceRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { d = std::make_unique<TestDb>(testsupport::freshCompanyDatabase()); }
    // Resetting here runs the rollback and closes the attachment at the end of the case, before
    // the next case takes its own fresh copy.
    void TearDown() override { d.reset(); }

    // Adds a header with a fixed date and customer. The extra columns and values are pasted into
    // the statement as SQL text, so they must match in number and order, and a text value needs
    // its own quotes, as in 'Printed' with the quotes included. The invoice number is bound as a
    // parameter, so it can hold blanks.
    void header(const QString &number, const QString &extraColumns = QString(), const QString &extraValues = QString())
    {
        d->exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER%1) "
                               "values (:N, '2026-03-10', 'Harbour Marine'%2)")
                    .arg(extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns,
                         extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues),
                {{QStringLiteral("N"), number}});
    }
    // A line of the given quantity at 10.00 with 1.50 tax a unit.
    qint64 line(const QString &number, int lineNo, int qty, const QString &code = QStringLiteral("ROPE"))
    {
        // The id is drawn from the generator before the insert, so the method can return it
        // without searching for the row. It is the value that stock and property rows hold in
        // HEADERSYSUNIQUEID.
        const qint64 id = d->value(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from rdb$database")).toLongLong();
        // The extended amounts are worked out in the statement from the one bound quantity: 3
        // gives 30.00 net, 4.50 tax and 34.50 in total, and -2 gives -20.00, -3.00 and -23.00,
        // which makes a credit line. Each line goes into group 1, whether or not the invoice has a
        // grouping row.
        d->exec(QStringLiteral("insert into SALESINVOICELINES (SYSUNIQUEID, INVOICENUMBER, GROUPNO, LINENUMBER, "
                               "LINECODE, INVOICEQTY, INVOICEUNITPRICE, INVOICEUNITTAX, EXTENDEDNETTPRICE, EXTENDEDTAX, "
                               "EXTENDEDTOTALPRICE) values (:ID, :N, 1, :L, :C, :Q, 10, 1.5, :Q * 10, :Q * 1.5, :Q * 11.5)"),
                {{QStringLiteral("ID"), id},
                 {QStringLiteral("N"), number},
                 {QStringLiteral("L"), lineNo},
                 {QStringLiteral("C"), code},
                 {QStringLiteral("Q"), qty}});
        return id;
    }
    // Applies a payment to the invoice. The amount is pasted in as an SQL number, so it may be
    // negative, as for a credit, and must use a decimal point; the date is bound. Payments made
    // here share the payment number 1, so a case that wants one of them back finds it by its date.
    void pay(const QString &number, const QString &amount, const QString &date = QStringLiteral("2026-03-20"))
    {
        d->exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, "
                               "APPLIEDDATE) values (1, :N, %1, :D)")
                    .arg(amount),
                {{QStringLiteral("N"), number}, {QStringLiteral("D"), date}});
    }
    // The columns (split at ";" when there is one, else at ",") joined by "|".
    QString headerValues(const QString &number, const QString &columns)
    {
        // The list "A,B" becomes "A || '|' || B", so one query returns all columns as a single
        // text. In SQL a null in any of them makes the whole text null, and the result is then
        // empty; a column that may be null has to be wrapped in coalesce. That call has a comma of
        // its own, which is why a list can be split at ";" instead.
        return d->value(QStringLiteral("select %1 from SALESINVOICEHEADER where INVOICENUMBER = :N")
                            .arg(columns.split(QLatin1Char(columns.contains(QLatin1Char(';')) ? ';' : ','))
                                     .join(QStringLiteral(" || '|' || "))),
                        {{QStringLiteral("N"), number}})
            .toString();
    }
    // The six figures read net, freight, tax, total, paid and balance. In the expected strings the
    // total is the sum of the first three, and the balance is the total less what is paid.
    QString totals(const QString &number)
    {
        return headerValues(number, QStringLiteral("INVOICENETTAMOUNT,INVOICEFREIGHTAMOUNT,INVOICETAXAMOUNT,"
                                                   "INVOICETOTALAMOUNT,AMOUNTPAID,BALANCEDUE"));
    }
    QString status(const QString &number) { return headerValues(number, QStringLiteral("INVOICESTATUS")); }
    // The statement is refused with the invoice message.
    void expectRefused(const QString &sql)
    {
        // A refused statement is undone by itself and the transaction goes on, so a case can try
        // several in a row. A statement that gets through is reported without ending the case, but
        // its change then stays for the statements after it. An exception of another type is not
        // caught here.
        try {
            d->exec(sql);
            ADD_FAILURE() << "not refused: " << sql.toStdString();
        } catch (const db::DbError &e) {
            // The text is searched for the message, not compared whole, because a database error
            // can carry more text around it.
            EXPECT_TRUE(e.message().contains(kRefused)) << e.message().toStdString();
        }
    }
    // An invoice of the two example lines with 10.00 freight taxed at 15 %.
    void exampleInvoice(const QString &number)
    {
        // The lines bring 30.00 and 20.00 net with 4.50 and 3.00 tax. With the freight that makes
        // 50.00 net, 10.00 freight, 9.00 tax (4.50 + 3.00 + 1.50) and 69.00 in total, the figures
        // that the cases below start from.
        header(number, QStringLiteral("CHARGEFREIGHT, FREIGHTTAXABLE, FREIGHTNETTAMOUNT, FREIGHTTAXAMOUNT"),
               QStringLiteral("1, 1, 10, 1.5"));
        line(number, 10, 3);
        line(number, 20, 2, QStringLiteral("CHAIN"));
    }

    std::unique_ptr<TestDb> d;
};

TEST_F(InvoiceRecordsTest, NewHeaderIsPlannedNotPrintedWithNothingDue)
{
    // The number is given with a blank on either side and looked up without them, so the database
    // must have trimmed it when storing. A leading blank left in place would make the lookup find
    // nothing.
    header(QStringLiteral(" INV1 "));
    EXPECT_EQ(headerValues(QStringLiteral("INV1"), QStringLiteral("INVOICESTATUS,PRINTSTATUS,INVOICEORCREDIT")),
              QStringLiteral("Planned|Not Printed|Invoice"));
    // An invoice without lines holds zeros, not nulls; a single null would turn this whole text
    // empty.
    EXPECT_EQ(totals(QStringLiteral("INV1")), QStringLiteral("0.00|0.00|0.00|0.00|0.00|0.00"));
}

TEST_F(InvoiceRecordsTest, TotalsFollowLinesFreightAndPayments)
{
    exampleInvoice(QStringLiteral("1002"));
    EXPECT_EQ(totals(QStringLiteral("1002")), QStringLiteral("50.00|10.00|9.00|69.00|0.00|69.00"));

    // Changing the rate alone must bring the local amounts up to date. They are the invoice
    // amounts divided by the rate: 69.00 / 1.25 = 55.20 and 50.00 / 1.25 = 40.00.
    d->exec(QStringLiteral("update SALESINVOICEHEADER set EXCHANGERATE = 1.25 where INVOICENUMBER = '1002'"));
    EXPECT_EQ(headerValues(QStringLiteral("1002"), QStringLiteral("LOCALINVOICETOTALAMOUNT,LOCALINVOICENETTAMOUNT,"
                                                                   "LOCALBALANCEDUE")),
              QStringLiteral("55.20|40.00|55.20"));

    // 20.00 of 69.00 leaves 49.00, and the paid amount is converted like the others: 20.00 / 1.25
    // = 16.00.
    pay(QStringLiteral("1002"), QStringLiteral("20"));
    EXPECT_EQ(totals(QStringLiteral("1002")), QStringLiteral("50.00|10.00|9.00|69.00|20.00|49.00"));
    EXPECT_EQ(status(QStringLiteral("1002")), QStringLiteral("Partially Paid"));
    EXPECT_EQ(headerValues(QStringLiteral("1002"), QStringLiteral("LOCALAMOUNTPAID,LASTPAYMENTDATE")),
              QStringLiteral("16.00|2026-03-20"));

    pay(QStringLiteral("1002"), QStringLiteral("49"), QStringLiteral("2026-03-25"));
    EXPECT_EQ(status(QStringLiteral("1002")), QStringLiteral("Fully Paid"));
    EXPECT_EQ(headerValues(QStringLiteral("1002"), QStringLiteral("BALANCEDUE,LASTPAYMENTDATE")),
              QStringLiteral("0.00|2026-03-25"));

    // Taking the second payment away must undo all it did: the balance returns to 49.00, the
    // status steps back, and the last payment date falls back to that of the payment still there.
    d->exec(QStringLiteral("delete from CUSTOMERPAYMENTTRANS where APPLIEDDATE = '2026-03-25'"));
    EXPECT_EQ(status(QStringLiteral("1002")), QStringLiteral("Partially Paid"));
    EXPECT_EQ(headerValues(QStringLiteral("1002"), QStringLiteral("BALANCEDUE,LASTPAYMENTDATE")),
              QStringLiteral("49.00|2026-03-20"));
}

TEST_F(InvoiceRecordsTest, LineChangesMoveTotalsByTheirAmounts)
{
    exampleInvoice(QStringLiteral("1002"));
    // One unit more adds 10.00 net and 1.50 tax, so the total goes from 69.00 to 80.50. The
    // statement does not set EXTENDEDTOTALPRICE, and the invoice total still follows the net and
    // tax amounts.
    d->exec(QStringLiteral("update SALESINVOICELINES set INVOICEQTY = 4, EXTENDEDNETTPRICE = 40, EXTENDEDTAX = 6 "
                           "where INVOICENUMBER = '1002' and LINENUMBER = 10"));
    EXPECT_EQ(totals(QStringLiteral("1002")), QStringLiteral("60.00|10.00|10.50|80.50|0.00|80.50"));
    d->exec(QStringLiteral("delete from SALESINVOICELINES where INVOICENUMBER = '1002' and LINENUMBER = 20"));
    EXPECT_EQ(totals(QStringLiteral("1002")), QStringLiteral("40.00|10.00|7.50|57.50|0.00|57.50"));
    // Freight no longer charged leaves its amount and tax out.
    d->exec(QStringLiteral("update SALESINVOICEHEADER set CHARGEFREIGHT = 0 where INVOICENUMBER = '1002'"));
    // The header still has its freight figures, since the update touched the flag alone; the flag
    // decides whether they count. Tax falls from 7.50 to 6.00 and the total from 57.50 to 46.00.
    EXPECT_EQ(totals(QStringLiteral("1002")), QStringLiteral("40.00|0.00|6.00|46.00|0.00|46.00"));
}

TEST_F(InvoiceRecordsTest, ChargedGroupFreightCountsAndAPostedHeaderCannotOverwriteTotals)
{
    header(QStringLiteral("G1"));
    // The four groups differ on purpose: one charges freight, one has freight amounts that are not
    // charged, one repeats an order number, and one comes from a POS order.
    d->exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, ORDERNUMBER, GROUPORDERTYPE, "
                           "CHARGEFREIGHT, FREIGHTNETTAMOUNT, FREIGHTTAXAMOUNT) values ('G1', 1, 'SO7', 'Sales Orders', 1, 25, 2.5)"));
    d->exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, ORDERNUMBER, GROUPORDERTYPE, "
                           "CHARGEFREIGHT, FREIGHTNETTAMOUNT, FREIGHTTAXAMOUNT) values ('G1', 2, 'SO3', 'Sales Orders', 0, 99, 9)"));
    d->exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, ORDERNUMBER, GROUPORDERTYPE) "
                           "values ('G1', 3, 'SO7', 'Sales Orders')"));
    d->exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, ORDERNUMBER, GROUPORDERTYPE) "
                           "values ('G1', 4, '88', 'POS')"));
    line(QStringLiteral("G1"), 10, 1);
    // The 25.00 and 2.50 of group 1 count and the 99.00 and 9.00 of group 2 do not: tax is 1.50 +
    // 2.50 = 4.00, and the total is 10.00 + 25.00 + 4.00 = 39.00.
    EXPECT_EQ(totals(QStringLiteral("G1")), QStringLiteral("10.00|25.00|4.00|39.00|0.00|39.00"));
    // The order numbers follow the group numbers, SO7 is listed once although two groups name it,
    // and the POS order is marked with its type.
    EXPECT_EQ(headerValues(QStringLiteral("G1"), QStringLiteral("GROUPORDERNUMBERS")), QStringLiteral("SO7, SO3, POS:88"));

    // A screen posting the header it read before keeps none of its totals.
    d->exec(QStringLiteral("update SALESINVOICEHEADER set INVOICENETTAMOUNT = 0, INVOICETOTALAMOUNT = 1, "
                           "BALANCEDUE = 1, AMOUNTPAID = 5, INVOICESTATUS = 'Fully Paid', GROUPORDERNUMBERS = 'x' "
                           "where INVOICENUMBER = 'G1'"));
    EXPECT_EQ(totals(QStringLiteral("G1")), QStringLiteral("10.00|25.00|4.00|39.00|0.00|39.00"));
    EXPECT_EQ(headerValues(QStringLiteral("G1"), QStringLiteral("INVOICESTATUS,GROUPORDERNUMBERS")),
              QStringLiteral("Planned|SO7, SO3, POS:88"));

    // Without group 1 its freight and freight tax are gone. SO7 is still named by group 3, so it
    // stays in the list but now comes after SO3, which shows that the list is made again from the
    // remaining groups.
    d->exec(QStringLiteral("delete from SALESINVOICEGROUPING where INVOICENUMBER = 'G1' and GROUPNO = 1"));
    EXPECT_EQ(totals(QStringLiteral("G1")), QStringLiteral("10.00|0.00|1.50|11.50|0.00|11.50"));
    EXPECT_EQ(headerValues(QStringLiteral("G1"), QStringLiteral("GROUPORDERNUMBERS")), QStringLiteral("SO3, SO7, POS:88"));
}

TEST_F(InvoiceRecordsTest, DepositsCountAsPaidAndPaymentsInTheInvoiceCurrencyWin)
{
    exampleInvoice(QStringLiteral("D1"));
    // Paid are the deposit of 9 and, from the payment below, the REAL amounts 50 + 10 (applied and
    // discount): 69.00 in all, the whole invoice. Had the payment's plain 100 and 7 counted, the
    // paid figure would be 116.00.
    d->exec(QStringLiteral("insert into CUSTOMERDEPOSITTRANS (DEPOSITNUMBER, INVOICENUMBER, APPLIEDAMOUNT, APPLIEDDATE) "
                           "values (4, 'D1', 9, '2026-03-12')"));
    d->exec(QStringLiteral("insert into CUSTOMERPAYMENTTRANS (PAYMENTNUMBER, INVOICENUMBER, APPLIEDAMOUNT, "
                           "DISCOUNTAMOUNT, REALAPPLIEDAMOUNT, REALDISCOUNTAMOUNT, APPLIEDDATE) "
                           "values (5, 'D1', 100, 7, 50, 10, '2026-03-11')"));
    EXPECT_EQ(totals(QStringLiteral("D1")), QStringLiteral("50.00|10.00|9.00|69.00|69.00|0.00"));
    // The last payment date is the latest of both kinds: the deposit of the 12th wins over the
    // payment of the 11th, although the payment was entered after it.
    EXPECT_EQ(headerValues(QStringLiteral("D1"), QStringLiteral("INVOICESTATUS,LASTPAYMENTDATE")),
              QStringLiteral("Fully Paid|2026-03-12"));
}

TEST_F(InvoiceRecordsTest, StatusAndStyleWords)
{
    header(QStringLiteral("P1"));
    line(QStringLiteral("P1"), 10, 1);
    // Marking an unpaid invoice as printed moves its status from Planned to Printed; no payment is
    // involved.
    d->exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = 'P1'"));
    EXPECT_EQ(status(QStringLiteral("P1")), QStringLiteral("Printed"));

    // The negative total alone makes this invoice a credit; the insert names no style.
    header(QStringLiteral("C1"));
    line(QStringLiteral("C1"), 10, -2);
    EXPECT_EQ(headerValues(QStringLiteral("C1"), QStringLiteral("INVOICEORCREDIT,BALANCEDUE")),
              QStringLiteral("Credit|-23.00"));
    // A credit settled in full by application.
    pay(QStringLiteral("C1"), QStringLiteral("-23"));
    // Here -23.00 less -23.00 leaves 0.00, so the status must work for amounts below zero too. A
    // balance of 0.00 is not enough by itself: the new header in the first case has one and is
    // still Planned.
    EXPECT_EQ(status(QStringLiteral("C1")), QStringLiteral("Fully Paid"));

    // This invoice has no lines and so no negative total; the origin of its group is what makes it
    // a credit.
    header(QStringLiteral("R1"));
    d->exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, GROUPINVOICEORIGIN) "
                           "values ('R1', 1, 'Reversal Credit')"));
    EXPECT_EQ(headerValues(QStringLiteral("R1"), QStringLiteral("INVOICEORCREDIT")), QStringLiteral("Credit"));
}

TEST_F(InvoiceRecordsTest, DueDateAndPromptPaymentDiscountFromTheCreditTerm)
{
    // The three terms count from different days: the invoice date, the end of its month and the
    // end of the month after. The second also grants a discount, whose days are counted from the
    // invoice date and not from the end of the month.
    d->exec(QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDAYS, TERMDAYSFROM) values ('30 Days', 30, 'Invoice Date')"));
    d->exec(QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDAYS, TERMDAYSFROM, EARLYDISCOUNTAPPLIES, "
                           "EARLYDISCOUNTDAYS, DISCOUNTDAYSFROM, EARLYDISCOUNTPERCENT) "
                           "values ('20th', 20, 'End of Month', 1, 7, 'Invoice Date', 2.5)"));
    d->exec(QStringLiteral("insert into CREDITTERMS (CREDITTERM, TERMDAYS, TERMDAYSFROM) values ('EONM', 0, 'End of Next Month')"));
    struct Case {
        const char *term;
        const char *invoiceDate;
        const char *expected; // due date|discount applies|discount date|percent
    };
    // With "20th", 31 January is itself the month's end, so 20 days later is 20 February; 10
    // February first moves to the 28th and then to 20 March. "EONM" from December has to cross
    // into January of the next year. A term that is not in the table makes the invoice due on its
    // own date, without a discount.
    const Case cases[] = {
        {"30 Days", "2026-01-15", "2026-02-14|0||0.0000"},
        {"20th", "2026-01-31", "2026-02-20|1|2026-02-07|2.5000"},
        {"20th", "2026-02-10", "2026-03-20|1|2026-02-17|2.5000"},
        {"EONM", "2026-12-05", "2027-01-31|0||0.0000"},
        {"Unknown", "2026-01-15", "2026-01-15|0||0.0000"},
    };
    // The invoices are numbered T1, T2 and so on in the order of the cases. The updates after the
    // loop need T1 to be the "30 Days" invoice, so that case has to stay first.
    int n = 0;
    for (const Case &c : cases) {
        const QString number = QStringLiteral("T%1").arg(++n);
        d->exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CREDITTERM) values (:N, :D, :T)"),
                {{QStringLiteral("N"), number},
                 {QStringLiteral("D"), QLatin1String(c.invoiceDate)},
                 {QStringLiteral("T"), QLatin1String(c.term)}});
        // The list is split at ";" because coalesce has a comma in it. Without coalesce, the
        // invoices that have no discount date would read back as an empty text.
        EXPECT_EQ(headerValues(number, QStringLiteral("INVOICEDUEDATE;PAYMENTDISCOUNTAPPLIES;"
                                                      "coalesce(PAYMENTDISCOUNTDATE, '');PAYMENTDISCOUNTPERCENT")),
                  QLatin1String(c.expected))
            << c.term << " " << c.invoiceDate;
    }
    // A new invoice date moves the due date; a due date typed by hand stays.
    d->exec(QStringLiteral("update SALESINVOICEHEADER set INVOICEDATE = '2026-01-20' where INVOICENUMBER = 'T1'"));
    EXPECT_EQ(headerValues(QStringLiteral("T1"), QStringLiteral("INVOICEDUEDATE")), QStringLiteral("2026-02-19"));
    // Both dates change in one statement. The term would give 24 February (25 January and 30
    // days), but the due date typed along with the invoice date is kept.
    d->exec(QStringLiteral("update SALESINVOICEHEADER set INVOICEDATE = '2026-01-25', INVOICEDUEDATE = '2026-04-01' "
                           "where INVOICENUMBER = 'T1'"));
    EXPECT_EQ(headerValues(QStringLiteral("T1"), QStringLiteral("INVOICEDUEDATE")), QStringLiteral("2026-04-01"));
}

TEST_F(InvoiceRecordsTest, DeletingAPlannedInvoiceTakesItsRowsAlong)
{
    exampleInvoice(QStringLiteral("X1"));
    // X2 gets the same rows as X1 and is left alone, so a delete that reached beyond its own
    // invoice would show in its counts.
    exampleInvoice(QStringLiteral("X2"));
    for (const char *number : {"X1", "X2"}) {
        d->exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO) values (:N, 1)"),
                {{QStringLiteral("N"), QLatin1String(number)}});
        // The rows are selected from the invoice's lines, so each of the two lines gets one stock
        // row tied to it by its id; the properties below are added the same way.
        d->exec(QStringLiteral("insert into SALESINVLINEVARIANTS (INVOICENUMBER, HEADERSYSUNIQUEID, VARIANTQTY) "
                               "select INVOICENUMBER, SYSUNIQUEID, INVOICEQTY from SALESINVOICELINES where INVOICENUMBER = :N"),
                {{QStringLiteral("N"), QLatin1String(number)}});
        d->exec(QStringLiteral("insert into SALESINVLINEPROPERTIES (INVOICENUMBER, HEADERSYSUNIQUEID, PROPERTYNAME, "
                               "PROPERTYVALUE) select INVOICENUMBER, SYSUNIQUEID, 'Colour', 'Red' from SALESINVOICELINES "
                               "where INVOICENUMBER = :N"),
                {{QStringLiteral("N"), QLatin1String(number)}});
    }
    d->exec(QStringLiteral("delete from SALESINVOICEHEADER where INVOICENUMBER = 'X1'"));
    const QString counts = QStringLiteral(
        "select (select count(*) from SALESINVOICEGROUPING where INVOICENUMBER = :N) || '|' || "
        "(select count(*) from SALESINVOICELINES where INVOICENUMBER = :N) || '|' || "
        "(select count(*) from SALESINVLINEVARIANTS where INVOICENUMBER = :N) || '|' || "
        "(select count(*) from SALESINVLINEPROPERTIES where INVOICENUMBER = :N) from rdb$database");
    EXPECT_EQ(d->value(counts, {{QStringLiteral("N"), QStringLiteral("X1")}}).toString(), QStringLiteral("0|0|0|0"));
    // X2 keeps its one group, two lines, two stock rows and two properties.
    EXPECT_EQ(d->value(counts, {{QStringLiteral("N"), QStringLiteral("X2")}}).toString(), QStringLiteral("1|2|2|2"));
}

TEST_F(InvoiceRecordsTest, PrintedOrPaidInvoiceRefusesChangesThatAlterWhatTheCustomerHolds)
{
    exampleInvoice(QStringLiteral("1002"));
    // These rows have to go in before the payment and the print mark, since adding them later
    // would be refused. They also give the statements below something to hit: an update or delete
    // that matches no row would raise no error and would count as not refused.
    d->exec(QStringLiteral("insert into SALESINVOICEGROUPING (INVOICENUMBER, GROUPNO, CHARGEFREIGHT, FREIGHTNETTAMOUNT) "
                           "values ('1002', 1, 1, 5)"));
    d->exec(QStringLiteral("insert into SALESINVLINEVARIANTS (INVOICENUMBER, HEADERSYSUNIQUEID, VARIANTQTY) "
                           "select INVOICENUMBER, SYSUNIQUEID, INVOICEQTY from SALESINVOICELINES where LINENUMBER = 10"));
    d->exec(QStringLiteral("insert into SALESINVLINEPROPERTIES (INVOICENUMBER, HEADERSYSUNIQUEID, PROPERTYNAME) "
                           "select INVOICENUMBER, SYSUNIQUEID, 'Colour' from SALESINVOICELINES where LINENUMBER = 10"));
    // Paid but not printed: amounts are fixed, descriptions are not.
    pay(QStringLiteral("1002"), QStringLiteral("5"));
    d->exec(QStringLiteral("update SALESINVOICELINES set LINEDESCRIPTION = 'Rope, 12 mm', LINENOTES = 'coil' "
                           "where LINENUMBER = 10"));
    // One payment is enough to fix the quantity, even while the invoice is not printed.
    expectRefused(QStringLiteral("update SALESINVOICELINES set INVOICEQTY = 5 where LINENUMBER = 10"));

    d->exec(QStringLiteral("update SALESINVOICEHEADER set PRINTSTATUS = 'Printed' where INVOICENUMBER = '1002'"));
    const QString before = totals(QStringLiteral("1002"));
    // The list covers the text, price and amounts of a line, lines added and removed, stock rows,
    // properties, the freight of group and header, and the invoice itself. The statements run one
    // after another on the same rows, so a new one must not rely on an earlier one having changed
    // something.
    const char *refused[] = {
        "update SALESINVOICELINES set LINEDESCRIPTION = 'Other' where LINENUMBER = 10",
        "update SALESINVOICELINES set LINENOTES = 'Other' where LINENUMBER = 10",
        "update SALESINVOICELINES set INVOICEUNITPRICE = 9 where LINENUMBER = 10",
        "update SALESINVOICELINES set EXTENDEDNETTPRICE = 1 where LINENUMBER = 10",
        "delete from SALESINVOICELINES where LINENUMBER = 20",
        "insert into SALESINVOICELINES (INVOICENUMBER, LINENUMBER, EXTENDEDNETTPRICE) values ('1002', 30, 1)",
        "update SALESINVLINEVARIANTS set VARIANTQTY = 1",
        "delete from SALESINVLINEVARIANTS",
        "insert into SALESINVLINEVARIANTS (INVOICENUMBER, VARIANTQTY) values ('1002', 1)",
        "delete from SALESINVLINEPROPERTIES",
        "insert into SALESINVLINEPROPERTIES (INVOICENUMBER, PROPERTYNAME) values ('1002', 'Size')",
        "update SALESINVOICEGROUPING set FREIGHTNETTAMOUNT = 6",
        "update SALESINVOICEGROUPING set CHARGEFREIGHT = 0",
        "update SALESINVOICEHEADER set FREIGHTNETTAMOUNT = 20 where INVOICENUMBER = '1002'",
        "delete from SALESINVOICEHEADER where INVOICENUMBER = '1002'",
    };
    for (const char *sql : refused)
        expectRefused(QLatin1String(sql));
    EXPECT_EQ(totals(QStringLiteral("1002")), before);
    EXPECT_EQ(d->value(QStringLiteral("select count(*) from SALESINVOICELINES where INVOICENUMBER = '1002'")).toInt(), 2);
    // What is not the customer's copy still changes: notes, marks, payments.
    d->exec(QStringLiteral("update SALESINVOICEHEADER set INVOICENOTES = 'Called' where INVOICENUMBER = '1002'"));
    // The group's origin can still be changed, while the freight columns of the same row were
    // refused above.
    d->exec(QStringLiteral("update SALESINVOICEGROUPING set GROUPINVOICEORIGIN = 'Has a Credit'"));
    // The charged group freight of 5.00 raised the total from 69.00 to 74.00, so the earlier 5 and
    // this 69 settle it in full.
    pay(QStringLiteral("1002"), QStringLiteral("69"));
    EXPECT_EQ(status(QStringLiteral("1002")), QStringLiteral("Fully Paid"));
}

TEST_F(InvoiceRecordsTest, PrintedInvoiceWithoutLinesIsDeleted)
{
    header(QStringLiteral("E1"), QStringLiteral("PRINTSTATUS"), QStringLiteral("'Printed'"));
    EXPECT_EQ(status(QStringLiteral("E1")), QStringLiteral("Printed"));
    // The same delete was refused for invoice 1002, which has lines and a payment. This one is
    // printed but has neither, so it may go.
    d->exec(QStringLiteral("delete from SALESINVOICEHEADER where INVOICENUMBER = 'E1'"));
    EXPECT_EQ(d->value(QStringLiteral("select count(*) from SALESINVOICEHEADER where INVOICENUMBER = 'E1'")).toInt(), 0);
}

} // namespace
