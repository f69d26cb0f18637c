// The invoice run's job order groups: a schedule row converted by the job's
// invoice exchange rate, the actual entries of a job line with their stock
// detail, what the database marks as invoiced, the date window and the
// approvals rule.
#include "../documents/documentstest.h"

#include "invoicing/invoicerun.h"
#include "platform/db/values.h"

namespace {

using invoicing::InvoiceRequirements;

// Each test inserts its job and the rows under it, calls refreshReads(), runs the invoice run
// through run() and then reads the resulting tables back with value() and count(). The helpers fix
// most columns and take as parameters only what a test varies, so the expected figures in the
// tests depend on the constants in these inserts.
class JobInvoiceLinesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the inserts need its database. JOBRULES is emptied
        // before its insert so that exactly one rules row exists, with approvals off; a test that
        // needs them on updates that row. The 15 here is the rate behind every expected tax
        // figure.
        DocumentsTest::SetUp();
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, INVOICECONSOLIDATION, CUSTOMERADDRESS1, "
                             "CUSTOMERCITY, CREDITTERM, CURRENCYCODE) values ('Harbour Marine', 'Consolidate by Order', "
                             "'1 Wharf Road', 'Port Ellery', '30 Days', 'AUD')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUSE, "
                             "DESCRIPTORSTATUS) values ('D', 'Progress claim', 'General Purpose', 'Active')"),
              QStringLiteral("delete from JOBRULES"),
              QStringLiteral("insert into JOBRULES (JOBINVOICENUMBERING, INVOICEAPPROVALS) values ('Automatic', 0)")});
    }

    // Takes a complete select that yields a single value and compares as text, so expectations
    // also pin the number of decimals a column returns.
    QString value(const QString &sql) const { return db::variantText(committed(sql)); }
    // Takes only what follows "from": a table name, with a where clause if needed.
    int count(const QString &sql) const { return committed(QStringLiteral("select count(*) from ") + sql).toInt(); }
    // Draws the id before the insert, so a helper can return it and a test can find its row again.
    // Each call advances the generator by 1, so rows created later have higher ids; the queries
    // ordered by id rely on that.
    qint64 nextId() const
    {
        return committed(QStringLiteral("select gen_id(SYSUNIQUEID, 1) from rdb$database")).toLongLong();
    }

    // The style chooses what gets invoiced: "From Schedule" reads the job's schedule rows, "From
    // Actual Entries" the entries of its job lines. With the default rate of 1, amounts pass
    // through unconverted.
    void job(const QString &number, const QString &style, const QString &rate = QStringLiteral("1"))
    {
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER, INVOICESTYLE, "
                            "ORDERDESCRIPTION, ORDERDATE, INVOICECURRENCYCODE, INVOICEEXCHANGERATE, CREDITTERM) "
                            "values (:N, 'Finished', 'Harbour Marine', 'Harbour Marine', :S, 'Kitchen refit', "
                            "'2026-03-02', 'AUD', :R, '30 Days')"),
             {{QStringLiteral("N"), number}, {QStringLiteral("S"), style}, {QStringLiteral("R"), rate}});
    }

    // The planned value is always 1000.00 and the planned date 10 March 2026, which lies inside
    // the March window used by the last test. Quantity and approval are the only things that can
    // keep such a row from producing a line.
    qint64 scheduleRow(const QString &job, const QString &qty, bool approved = true)
    {
        const qint64 id = nextId();
        exec(QStringLiteral("insert into JOBINVOICESCHEDULE (SYSUNIQUEID, ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE, "
                            "PLANNEDDATE, PLANNEDNETTVALUE, INVOICEQTY, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, TAXCODE, LINEAPPROVED) values (:ID, :J, 1, 25, '2026-03-10', "
                            "1000.00, :Q, 10, 'Descriptor Code', 'D', 'Stage one', 'EA', 'GST15', :A)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("J"), job}, {QStringLiteral("Q"), qty},
              {QStringLiteral("A"), approved ? 1 : 0}});
        return id;
    }

    // Order quantity 10 and unit tax 0 differ from what the invoice is expected to show, so a line
    // that simply copied them would fail: the quantity has to come from the entries and the tax
    // from the GST15 rate.
    qint64 jobLine(const QString &job, const QString &price)
    {
        const qint64 id = nextId();
        exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, TAXCODE, "
                            "DISCOUNTPERCENT) values (:ID, :J, 10, 'Descriptor Code', 'D', 'Labour', 'HR', 10, :P, 0, "
                            "'GST15', 10)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("J"), job}, {QStringLiteral("P"), price}});
        return id;
    }

    // The entry hangs on its job line through HEADERSYSUNIQUEID, so pass the id that jobLine()
    // returned. INVOICEDQTY starts at 0, meaning nothing is invoiced yet. Actual and chargeable
    // quantity are separate because the invoice line and the stock detail use different ones.
    qint64 entry(qint64 line, const QString &job, const QString &actual, const QString &chargeable,
                 const QString &date = QStringLiteral("2026-03-05"), bool approved = true)
    {
        const qint64 id = nextId();
        exec(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, ACTUALDATE, "
                            "ACTUALQTY, CHARGEABLEQTY, INVOICEDQTY, CODETYPE, LINECODE, CHARGESTYLE, EMPLOYEENAME, "
                            "LINEAPPROVED) values (:ID, :L, :J, :D, :A, :C, 0, 'Descriptor Code', 'D', 'Chargeable', "
                            "'Ana', :AP)"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("L"), line},
              {QStringLiteral("J"), job},
              {QStringLiteral("D"), date},
              {QStringLiteral("A"), actual},
              {QStringLiteral("C"), chargeable},
              {QStringLiteral("AP"), approved ? 1 : 0}});
        return id;
    }

    // Without arguments both ends of the window are null dates, and entries are taken whatever
    // their date. The invoice date stays 31 March 2026 in every case.
    QStringList run(const QDate &from = QDate(), const QDate &to = QDate())
    {
        InvoiceRequirements r;
        r.INCJOBORDERS = true;
        r.FINISHEDONLY = false;
        r.INVREQFROM = from;
        r.INVREQTO = to;
        r.INVOICEDATE = QDate(2026, 3, 31);
        const invoicing::InvoiceRunResult result = invoicing::RunInvoiceSources(r);
        refreshReads();
        // Some tests expect an empty list from a second run, and a failed run could return one
        // too; checking the error here keeps the two apart. It is EXPECT because ASSERT cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(result.Error.isEmpty()) << result.Error.toStdString();
        return result.InvoiceNumbers;
    }
};

// Rate 1.25, a 15 % code: unit price 1000 x 1.25 = 1250, unit tax
// 1.25 x (1000 x 0.15) = 187.50, nett 1250, tax 187.50, total 1437.50.
// The row takes the invoice number; deleting the planned invoice's group
// clears it again.
TEST_F(JobInvoiceLinesTest, ScheduleRowIsConvertedByTheJobRateAndMarkedInvoiced)
{
    job(QStringLiteral("J1"), QStringLiteral("From Schedule"), QStringLiteral("1.25"));
    const qint64 row = scheduleRow(QStringLiteral("J1"), QStringLiteral("1"));
    refreshReads();

    const QStringList made = run();
    // ASSERT stops the test here, as first() must not be called on an empty list.
    ASSERT_EQ(made.size(), 1);
    const QString inv = made.first();
    const QString where = QStringLiteral(" from SALESINVOICELINES where INVOICENUMBER = '") + inv + QLatin1Char('\'');
    EXPECT_EQ(count(QStringLiteral("SALESINVOICELINES where INVOICENUMBER = '") + inv + QLatin1Char('\'')), 1);
    EXPECT_EQ(value(QStringLiteral("select INVOICEUNITPRICE") + where), QStringLiteral("1250.0000"));
    EXPECT_EQ(value(QStringLiteral("select INVOICEUNITTAX") + where), QStringLiteral("187.5000000000"));
    EXPECT_EQ(value(QStringLiteral("select EXTENDEDNETTPRICE") + where), QStringLiteral("1250.00"));
    EXPECT_EQ(value(QStringLiteral("select EXTENDEDTAX") + where), QStringLiteral("187.50"));
    EXPECT_EQ(value(QStringLiteral("select EXTENDEDTOTALPRICE") + where), QStringLiteral("1437.50"));
    // In SQL a single null makes the whole concatenation null, hence the coalesce. A schedule line
    // carries 0 as its source id, not the id of its schedule row; the link is kept on the row
    // itself, through its INVOICENUMBER.
    EXPECT_EQ(value(QStringLiteral("select SOURCESYSUNIQUEID || '|' || coalesce(CUSTOMERCODE, '') || '|' || "
                                   "DELIVERYORSCHEDULENO || '|' || LINECODE || '|' || TAXCODE") + where),
              QStringLiteral("0||0|D|GST15"));
    EXPECT_EQ(value(QStringLiteral("select GROUPORDERTYPE from SALESINVOICEGROUPING where INVOICENUMBER = '") + inv
                    + QLatin1Char('\'')),
              QStringLiteral("Job Orders"));
    EXPECT_EQ(value(QStringLiteral("select INVOICENUMBER from JOBINVOICESCHEDULE where SYSUNIQUEID = ")
                    + QString::number(row)),
              inv);
    // A second run finds the row invoiced.
    EXPECT_TRUE(run().isEmpty());

    exec(QStringLiteral("delete from SALESINVOICELINES where INVOICENUMBER = :N"), {{QStringLiteral("N"), inv}});
    exec(QStringLiteral("delete from SALESINVOICEGROUPING where INVOICENUMBER = :N"), {{QStringLiteral("N"), inv}});
    exec(QStringLiteral("delete from SALESINVOICEHEADER where INVOICENUMBER = :N"), {{QStringLiteral("N"), inv}});
    // '-' comes back only if the row still exists and its number is null, so this shows the row
    // was released and not deleted.
    EXPECT_EQ(value(QStringLiteral("select coalesce(INVOICENUMBER, '-') from JOBINVOICESCHEDULE where SYSUNIQUEID = ")
                    + QString::number(row)),
              QStringLiteral("-"));
}

// A row of quantity 0 writes no line; its group stays, so the row is done.
TEST_F(JobInvoiceLinesTest, ScheduleRowOfQuantityZeroKeepsItsGroupWithoutLines)
{
    job(QStringLiteral("J2"), QStringLiteral("From Schedule"));
    scheduleRow(QStringLiteral("J2"), QStringLiteral("0"));
    refreshReads();
    const QStringList made = run();
    // The run still reports an invoice number although no line is written.
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEGROUPING")), 1);
    EXPECT_EQ(count(QStringLiteral("SALESINVOICELINES")), 0);
}

// Entries 5 / 3 and 2 / 2 on one job line at 40.00, rate 1: one line of
// quantity 3 + 2 = 5, unit tax 40 x 0.15 = 6, nett 200, tax 30; stock rows
// of 5 and 2; the discount of 10 carried as 10. The marks leave both entries
// at INVOICEDQTY = ACTUALQTY, so a second run has nothing left.
TEST_F(JobInvoiceLinesTest, ActualEntriesBecomeOneLineWithTheirStockDetailAndAreInvoicedOnce)
{
    job(QStringLiteral("J3"), QStringLiteral("From Actual Entries"));
    const qint64 line = jobLine(QStringLiteral("J3"), QStringLiteral("40.00"));
    // Actual 5 against chargeable 3 shows which quantity goes where: the line sums chargeable to
    // 5, where summing actual would give 7.
    const qint64 first = entry(line, QStringLiteral("J3"), QStringLiteral("5"), QStringLiteral("3"));
    const qint64 second = entry(line, QStringLiteral("J3"), QStringLiteral("2"), QStringLiteral("2"));
    refreshReads();

    const QStringList made = run();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(count(QStringLiteral("SALESINVOICELINES")), 1);
    // Nett is 5 x 40 = 200 and tax 5 x 6 = 30. A discount taken off here would give 180, so the 10
    // is only carried along. Unlike a schedule line, this one holds the id of its job line as
    // source.
    EXPECT_EQ(value(QStringLiteral("select INVOICEQTY || '|' || INVOICEUNITPRICE || '|' || INVOICEUNITTAX || '|' || "
                                   "EXTENDEDNETTPRICE || '|' || EXTENDEDTAX || '|' || DISCOUNTPERCENT || '|' || "
                                   "SOURCESYSUNIQUEID from SALESINVOICELINES")),
              QStringLiteral("5.0000|40.0000|6.0000000000|200.00|30.00|10.0000|") + QString::number(line));
    // The stock rows point back to the entries by id and use the actual quantities. Sorting by
    // that id puts the first entry first, as its id was drawn earlier.
    EXPECT_EQ(value(QStringLiteral("select list(VARIANTQTY || ':' || DELLINEPICKEDSYSUNIQUEID || ':' || EMPLOYEENAME, ',') "
                                   "from (select * from SALESINVLINEVARIANTS order by DELLINEPICKEDSYSUNIQUEID)")),
              QStringLiteral("5.0000:%1:Ana,2.0000:%2:Ana").arg(first).arg(second));
    // The first entry is marked with its actual 5, not the chargeable 3 that was billed; marking 3
    // would leave 2 of it open.
    EXPECT_EQ(value(QStringLiteral("select list(INVOICEDQTY, ',') from (select INVOICEDQTY from JOBLINESACTUALS "
                                   "order by SYSUNIQUEID)")),
              QStringLiteral("5.0000,2.0000"));
    EXPECT_TRUE(run().isEmpty());
    EXPECT_EQ(count(QStringLiteral("SALESINVOICELINES")), 1);
}

// The window and the approvals rule leave entries and schedule rows out of
// both the line quantity and the stock detail.
TEST_F(JobInvoiceLinesTest, WindowAndApprovalsLeaveEntriesAndRowsOut)
{
    job(QStringLiteral("J4"), QStringLiteral("From Actual Entries"));
    const qint64 line = jobLine(QStringLiteral("J4"), QStringLiteral("10.00"));
    // Only this entry passes both rules. The 7 fails on its date alone and the 3 on its approval
    // alone, so a wrong total tells which rule let something through: 11 for the date, 7 for the
    // approval, 14 for both.
    entry(line, QStringLiteral("J4"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("2026-03-05"));
    entry(line, QStringLiteral("J4"), QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("2026-04-20"));
    entry(line, QStringLiteral("J4"), QStringLiteral("3"), QStringLiteral("3"), QStringLiteral("2026-03-06"), false);
    job(QStringLiteral("J5"), QStringLiteral("From Schedule"));
    scheduleRow(QStringLiteral("J5"), QStringLiteral("1"), false);
    // Approvals are off in the common set-up, so the rule has to be switched on before the run.
    exec(QStringLiteral("update JOBRULES set INVOICEAPPROVALS = 1"));
    refreshReads();

    const QStringList made = run(QDate(2026, 3, 1), QDate(2026, 3, 31));
    ASSERT_EQ(made.size(), 1);
    // The select has no where clause: J4's line must be the only one, as J5's unapproved row may
    // not add another.
    EXPECT_EQ(value(QStringLiteral("select ORDERNUMBER || ':' || INVOICEQTY from SALESINVOICELINES")),
              QStringLiteral("J4:4.0000"));
    EXPECT_EQ(value(QStringLiteral("select list(VARIANTQTY, ',') from SALESINVLINEVARIANTS")), QStringLiteral("4.0000"));
    // J5's row is the only one in the schedule table. It must stay unmarked, since a number on it
    // would count it as invoiced.
    EXPECT_EQ(value(QStringLiteral("select coalesce(INVOICENUMBER, '-') from JOBINVOICESCHEDULE")), QStringLiteral("-"));
}

} // namespace
