// The job invoice writer: a schedule row or a job's uninvoiced actual
// entries become one sales invoice, written whole or not at all, with the
// retention it holds back recorded on the job and kept out of the balance;
// its refusals, its numbering dialog and two workstations on one row.
#include "../documents/documentstest.h"

#include "documents/frminvoicenumber.h"
#include "jobs/jobinvoicewriter.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"
#include "support/testdb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

using jobs::JobInvoiceKind;

// Key of the schedule row that SetUp gives job J70. The SQL in the tests spells it out as 7001,
// and so do expected strings such as the group's link to its row, so a new value here has to be
// carried into those literals too.
constexpr qint64 kJ70Row = 7001;

// Fixture for the job invoice writer. SetUp leaves one job, J70, with one schedule row ready to
// invoice; tests on actual entries add their own job. Tests call jobs::WriteJobInvoice directly
// and then read the stored rows back, mostly as one joined string for each table.
class JobInvoiceTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // The figures expected further down rest on these rows: GST15 is 15 percent, RET is the
        // line code retention is booked under, and Quay Cafe has an address and phone of its own
        // so that a billing override shows. JOBRULES is emptied before its insert, leaving one row
        // of rules: automatic numbering, no approvals. The sequence restarts at 5000, which the
        // manual numbering test counts on when it expects 5001.
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1, CUSTOMERCITY) "
                             "values ('Harbour Marine', '1 Wharf Road', 'Port Ellery')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1, CUSTOMERCITY, CUSTOMERPHONE) "
                             "values ('Quay Cafe', '2 Quay Lane', 'Port Ellery', '555 0310')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUSE, "
                             "DESCRIPTORSTATUS) values ('RET', 'Retention held', 'General Purpose', 'Active')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUSE, "
                             "DESCRIPTORSTATUS) values ('D', 'Progress claim', 'General Purpose', 'Active')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')"),
              QStringLiteral("delete from JOBRULES"),
              QStringLiteral("insert into JOBRULES (ALLOWPRINTINGFORPLANNED, JOBINVOICENUMBERING, INVOICEAPPROVALS) "
                             "values (0, 'Automatic', 0)"),
              QStringLiteral("alter sequence SALESINVOICENO restart with 5000")});
        job("J70", "From Schedule");
        scheduleRow(kJ70Row, "J70", "1", "1000.00");
    }

    // Adds a job header. The style argument goes to INVOICESTYLE, which tells schedule jobs from
    // actual-entry jobs; JOBSTYLE is fixed at Customer.
    void job(const char *number, const char *style, const char *status = "Open")
    {
        // Billing address and order address differ on purpose: PO Box 9 is expected on the invoice
        // header and 1 Wharf Road on its group, so a mix-up of the two shows. The amount of 4000
        // is the base for percentages: a claim of 1000.00 is 25 percent of it.
        exec(QStringLiteral(
                 "insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, JOBSTYLE, INVOICESTYLE, "
                 "ORDERDESCRIPTION, ORDERDATE, ORIGINALORDERAMOUNT, INVOICEEXCHANGERATE, BILLINGCUSTOMER, "
                 "BILLINGADDRESS1, BILLINGCITY, ORDERADDRESS1, ORDERCITY, ORDERCONTACT, TAXGROUP, CREDITTERM, "
                 "RETENTIONTAXCODE, RETENTIONLINECODE, RETENTIONLINENUMBER, RETENTIONLINEUNIT) values (:N, 'SERVICE', "
                 ":S, 'Harbour Marine', 'Customer', :Y, 'Kitchen refit', '2026-03-02', 4000, 1, 'Harbour Marine', "
                 "'PO Box 9', 'Port Ellery', '1 Wharf Road', 'Port Ellery', 'Ana', 'LOCAL', '30 Days', 'GST15', "
                 "'RET', 900, 'EA')"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("Y"), QLatin1String(style)}});
        refreshReads();
    }

    // Adds one schedule row of a job, approved and not yet invoiced. It carries two retentions of
    // 5 percent with different planned dates, so 10 percent of the nett is held back in all:
    // 100.00 out of 1000.00. The job has to be added first when a rate is given, as the rate is
    // stored on its header.
    void scheduleRow(qint64 id, const char *order, const char *qty, const char *planned, const char *rate = nullptr,
                     const char *taxCode = "GST15")
    {
        exec(QStringLiteral("insert into JOBINVOICESCHEDULE (SYSUNIQUEID, ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE, "
                            "PLANNEDNETTVALUE, INVOICEQTY, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, LINEUNIT, "
                            "TAXCODE, RETENTIONPERCENT1, RETENTIONPLANNEDDATE1, RETENTIONPERCENT2, "
                            "RETENTIONPLANNEDDATE2, LINEAPPROVED, PRINTSTATUS) values (:ID, :O, 1, 25, :P, :Q, 10, "
                            "'Descriptor Code', 'D', 'Progress claim', 'EA', :T, 5, '2026-06-30', 5, '2026-12-31', 1, "
                            "'Not Printed')"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("O"), QLatin1String(order)},
              {QStringLiteral("P"), QLatin1String(planned)}, {QStringLiteral("Q"), QLatin1String(qty)},
              {QStringLiteral("T"), QLatin1String(taxCode)}});
        // The rate sits on the job header, not on the schedule row, so it holds for the whole job.
        // It is placed in the statement as plain SQL text, which lets a caller pass the word null
        // as well as a number.
        if (rate)
            exec(QStringLiteral("update JOBHEADER set INVOICEEXCHANGERATE = %1 where ORDERNUMBER = :O")
                     .arg(QLatin1String(rate)),
                 {{QStringLiteral("O"), QLatin1String(order)}});
        refreshReads();
    }

    // Reads one value as text. The queries join many columns with ||, and in SQL one null makes
    // the whole joined value null, so a column that may be null needs a coalesce in the query or
    // the comparison loses everything else too.
    QString text(const QString &sql, const QVariantMap &params = {}) const
    {
        return db::variantText(committed(sql, params));
    }
    // Meant for count(*) queries: a null or a value that is no number also comes out of toInt as
    // 0.
    int count(const QString &sql) const { return committed(sql).toInt(); }

    // Everything of the invoice, gone in one transaction as its screen
    // deletes it: stock detail, lines, groups, then the header.
    void deleteInvoice(const QString &number)
    {
        // Rows that hang on others go first and the header last. Only the four invoice tables are
        // touched here; the schedule row, the retentions and the invoiced quantities are left to
        // what the database does on these deletes, and that is what the callers check afterwards.
        for (const char *table : {"SALESINVLINEVARIANTS", "SALESINVOICELINES", "SALESINVOICEGROUPING",
                                  "SALESINVOICEHEADER"})
            exec(QStringLiteral("delete from %1 where INVOICENUMBER = :N").arg(QLatin1String(table)),
                 {{QStringLiteral("N"), number}});
        refreshReads();
    }

    // The J71 job of the actuals checks: three lines and four entries.
    void actualsJob()
    {
        job("J71", "From Actual Entries");
        // The unit tax is stored on the job line and is 15 percent of the price: 6.00 on 40.00,
        // 12.00 on 80.00, 3.75 on 25.00. Entries below refer to these lines by id.
        const struct {
            qint64 id;
            int lineNo;
            const char *price, *tax;
        } lines[] = {{7110, 10, "40.00", "6.00"}, {7120, 20, "80.00", "12.00"}, {7130, 30, "25.00", "3.75"}};
        for (const auto &l : lines)
            exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                                "LINEDESCRIPTION, LINEUNIT, TAXCODE, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, "
                                "CUSTOMERCODE) values (:ID, 'J71', :L, 'Descriptor Code', 'D', 'Work', 'EA', "
                                "'GST15', 10, :P, :T, 'Harbour Marine')"),
                 {{QStringLiteral("ID"), l.id}, {QStringLiteral("L"), l.lineNo},
                  {QStringLiteral("P"), QLatin1String(l.price)}, {QStringLiteral("T"), QLatin1String(l.tax)}});
        // Each entry serves a case. 7111 and 7112 share a line, so their 2 and 3 add up to 5, and
        // 7112 is unapproved, which counts only when approvals are on. 7121 has 5 worked but 3
        // chargeable. 7131 is warranty work with nothing chargeable, which still has to appear on
        // the invoice at zero.
        const struct {
            qint64 id, line;
            const char *actual, *chargeable, *style;
            int approved;
        } entries[] = {{7111, 7110, "2", "2", "Chargeable", 1},
                       {7112, 7110, "3", "3", "Chargeable", 0},
                       {7121, 7120, "5", "3", "Chargeable", 1},
                       {7131, 7130, "4", "0", "Warranty", 1}};
        for (const auto &e : entries)
            exec(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, ACTUALDATE, "
                                "ACTUALQTY, CHARGEABLEQTY, INVOICEDQTY, CHARGESTYLE, LINEAPPROVED, ACTUALWAREHOUSE, "
                                "EMPLOYEENAME) values (:ID, :L, 'J71', '2026-03-10', :A, :C, 0, :S, :AP, 'MAIN', "
                                "'Ben')"),
                 {{QStringLiteral("ID"), e.id}, {QStringLiteral("L"), e.line},
                  {QStringLiteral("A"), QLatin1String(e.actual)}, {QStringLiteral("C"), QLatin1String(e.chargeable)},
                  {QStringLiteral("S"), QLatin1String(e.style)}, {QStringLiteral("AP"), e.approved}});
        refreshReads();
    }

    // Gives quantity|nett/tax/total of one invoice line, for example 5.00|200.00/30.00/230.00. The
    // cast fixes the quantity at two decimals. The line number must be unique within the invoice,
    // so this does not suit a job with two lines of one number.
    QString lineFigures(const QString &number, int lineNo) const
    {
        return text(QStringLiteral("select cast(INVOICEQTY as numeric(18,2)) || '|' || EXTENDEDNETTPRICE || '/' || "
                                   "EXTENDEDTAX || '/' || EXTENDEDTOTALPRICE from SALESINVOICELINES "
                                   "where INVOICENUMBER = :N and LINENUMBER = :L"),
                    {{QStringLiteral("N"), number}, {QStringLiteral("L"), lineNo}});
    }
    // Lists the stock detail under one invoice line in the order of the entries' keys. The nullif
    // drops the usual style Chargeable, so only the exceptions carry a word: two chargeable
    // entries read 2,3 and a warranty entry reads 4 Warranty. The sorting is done in the inner
    // select so that list() receives the rows in order.
    QString detailOf(const QString &number, int lineNo) const
    {
        return text(QStringLiteral("select list(cast(V.VARIANTQTY as integer) || coalesce(' ' || V.NONCHARGECODE, '') "
                                   "|| coalesce(' ' || nullif(V.CHARGESTYLE, 'Chargeable'), ''), ',') from "
                                   "(select V.* from SALESINVLINEVARIANTS V join SALESINVOICELINES L on "
                                   "L.SYSUNIQUEID = V.HEADERSYSUNIQUEID where L.INVOICENUMBER = :N and "
                                   "L.LINENUMBER = :L order by V.DELLINEPICKEDSYSUNIQUEID) V"),
                    {{QStringLiteral("N"), number}, {QStringLiteral("L"), lineNo}});
    }
};

// Checks the arithmetic alone, by calling the two figure functions with plain values; no invoice
// is written. A schedule row gets its tax from a tax rate, an actual entry from the unit tax of
// its job line.
TEST_F(JobInvoiceTest, LineFiguresOfBothKinds)
{
    struct Case {
        const char *qty, *planned;
        // A QVariant, so that a missing exchange rate can be told from a rate of 0.
        QVariant rate;
        const char *taxRate;
        const char *expected; // unit price|unit tax|nett|tax|total
    };
    // The unit price is the planned value over the quantity, times the rate: -200 over -1 is 200,
    // and the quantity puts the minus sign back on the extended figures. A rate of 0.5 turns 1000
    // into 500. A missing rate and a rate of 0 both count as 1. The 333.33 case has a unit tax of
    // 49.9995, which must stay unrounded until it is extended to 50.00.
    const Case cases[] = {
        {"1", "1000", 1, "15", "1000|150|1000.00|150.00|1150.00"},
        {"-1", "-200", 1, "15", "200|30|-200.00|-30.00|-230.00"},
        {"1", "1000", QStringLiteral("0.5"), "15", "500|75|500.00|75.00|575.00"},
        {"1", "333.33", 1, "15", "333.33|49.9995|333.33|50.00|383.33"},
        {"1", "1000", QVariant(), "0", "1000|0|1000.00|0.00|1000.00"},
        {"1", "1000", 0, "15", "1000|150|1000.00|150.00|1150.00"},
    };
    for (const Case &c : cases) {
        const jobs::JobInvoiceLineFigures f = jobs::ScheduleLineFigures(
            db::Decimal::parse(QLatin1String(c.qty)), db::Decimal::parse(QLatin1String(c.planned)), c.rate,
            db::Decimal::parse(QLatin1String(c.taxRate)));
        // Unit figures are compared as calculated, without trailing zeros, and extended ones at
        // two decimals. Rounding the unit tax too early would turn 49.9995 into 50 and fail here.
        EXPECT_EQ(f.unitPrice.normalized().toString() + QLatin1Char('|') + f.unitTax.normalized().toString()
                      + QLatin1Char('|') + f.nett.rounded(2).toString() + QLatin1Char('|') + f.tax.rounded(2).toString()
                      + QLatin1Char('|') + f.total.rounded(2).toString(),
                  QLatin1String(c.expected))
            << c.planned;
    }
    // Actuals: the job line's unit figures at the rate; 40.00 / 6.00 x 5.
    const jobs::JobInvoiceLineFigures a = jobs::ActualsLineFigures(db::Decimal(5), db::Decimal::parse(QStringLiteral("40")),
                                                                   db::Decimal::parse(QStringLiteral("6")), QVariant());
    EXPECT_EQ(a.nett.rounded(2).toString() + QLatin1Char('/') + a.tax.rounded(2).toString() + QLatin1Char('/')
                  + a.total.rounded(2).toString(),
              QStringLiteral("200.00/30.00/230.00"));
}

// Follows one schedule row through each table the writer touches, then tries the same row again,
// then deletes the invoice and looks for the starting state. The steps build on each other, so
// their order matters.
TEST_F(JobInvoiceTest, ScheduleRowBecomesOneInvoiceWithItsRetentionHeldBack)
{
    // An empty result means that no invoice was made; the reason is in the shown messages, which
    // is why the assertion prints them.
    const QString number = jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, kJ70Row);
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QVariantMap n{{QStringLiteral("N"), number}};
    // The total is 1000.00 plus 150.00 tax. Retention is 10 percent of both, 100.00 and 15.00, so
    // 1035.00 of the 1150.00 is left to pay. The date is compared inside the database, so the
    // expected text does not depend on the day of the run.
    EXPECT_EQ(text(QStringLiteral("select INVOICETYPE || '|' || INVOICESTATUS || '|' || PRINTSTATUS || '|' || CUSTOMER "
                                  "|| '|' || BILLINGADDRESS1 || '|' || iif(INVOICEDATE = current_date, 'today', "
                                  "INVOICEDATE) || '|' || INVOICETOTALAMOUNT || '|' || RETENTIONTOTALAMOUNT || '|' || "
                                  "BALANCEDUE from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                   n),
              QStringLiteral("Generated Invoice|Planned|Not Printed|Harbour Marine|PO Box 9|today|1150.00|115.00|1035.00"));
    // The group's reference shows the job's order date, 2 March 2026; the seeded schedule row is
    // given no planned date. The text is built with the running program's short date format, or
    // the locale's when that is empty, so the check holds on machines with other settings.
    const QString date = QDate(2026, 3, 2).toString(core::run().RunFormatSettings.shortDateFormat.isEmpty()
                                                        ? QLocale().dateFormat(QLocale::ShortFormat)
                                                        : core::run().RunFormatSettings.shortDateFormat);
    // The group describes the job and keeps its order address, where the header above carries the
    // billing address. It also stores the key of the schedule row it came from.
    EXPECT_EQ(text(QStringLiteral("select GROUPNO || '|' || GROUPORDERTYPE || '|' || GROUPREFERENCE || '|' || "
                                  "GROUPCUSTOMER || '|' || GROUPADDRESS1 || '|' || SCHEDULESYSUNIQUEID "
                                  "from SALESINVOICEGROUPING where INVOICENUMBER = :N"),
                   n),
              QStringLiteral("1|Job Orders|Kitchen refit (Planned for ") + date
                  + QStringLiteral(" - 25%)|Harbour Marine|1 Wharf Road|7001"));
    // A schedule row stands for no job line, so LINESYSUNIQUEID stays null and SOURCESYSUNIQUEID
    // holds 7001 instead. The line keeps its full 1000.00; what is held back is recorded beside it
    // in the retention columns and not taken off the extended figures.
    EXPECT_EQ(text(QStringLiteral("select cast(INVOICEQTY as integer) || '|' || cast(INVOICEUNITPRICE as numeric(18,2)) "
                                  "|| '|' || cast(INVOICEUNITTAX as numeric(18,2)) || '|' || EXTENDEDNETTPRICE || '/' "
                                  "|| EXTENDEDTAX || '/' || EXTENDEDTOTALPRICE || '|' || DISCOUNTPERCENT || '|' || "
                                  "coalesce(LINESYSUNIQUEID, 'null') || '|' || SOURCESYSUNIQUEID || '|' || "
                                  "RETENTIONNETTPRICE || '/' || RETENTIONTAX || '/' || RETENTIONTOTALPRICE "
                                  "from SALESINVOICELINES where INVOICENUMBER = :N"),
                   n),
              QStringLiteral("1|1000.00|150.00|1000.00/150.00/1150.00|0.0000|null|7001|100.00/15.00/115.00"));
    // The schedule row now holds the invoice number, which marks it as invoiced. Its actual value
    // is the nett less retention, 1000.00 - 100.00 = 900.00, while the percentage of 25 still
    // stands for the full claim of 1000.00 against the job's 4000.
    EXPECT_EQ(text(QStringLiteral("select INVOICENUMBER || '|' || iif(ACTUALDATE = current_date, 'today', ACTUALDATE) "
                                  "|| '|' || ACTUALNETTVALUE || '|' || RETENTIONNETTVALUE || '|' || "
                                  "cast(ACTUALPERCENTAGE as integer) from JOBINVOICESCHEDULE where SYSUNIQUEID = 7001")),
              number + QStringLiteral("|today|900.00|100.00|25"));
    // One retention row for each of the two percentages: 5 percent of 1000.00 is 50.00, with 7.50
    // tax. The 1.25 is that 50.00 as a percentage of the job's 4000. Both rows name the invoice
    // they came from and the schedule row.
    EXPECT_EQ(text(QStringLiteral("select list(R, ',') from (select RETENTIONPLANVALUE || '/' || RETENTIONPLANTAX || '/' "
                                  "|| RETENTIONACTUALVALUE || '/' || RETENTIONACTUALTAX || ' ' || RETENTIONSTATUS || ' ' "
                                  "|| RETENTIONPLANDATE || ' ' || RETENTIONACTUALPERCENT || ' ' || ORIGINATINGINVOICE "
                                  "|| ' ' || RETENTIONLINECODE || ' ' || RETENTIONDESCRIPTION || ' ' || "
                                  "RETENTIONTAXCODE || ' ' || JOBINVOICESCHEDULEID as R from JOBHEADERRETENTIONS "
                                  "where ORDERNUMBER = 'J70' order by RETENTIONPLANDATE)")),
              QStringLiteral("50.00/7.50/50.00/7.50 Open 2026-06-30 1.25 %1 RET Retention held GST15 7001,"
                             "50.00/7.50/50.00/7.50 Open 2026-12-31 1.25 %1 RET Retention held GST15 7001")
                  .arg(number));
    // The job sums up both retention rows, value and tax apart, and takes the earlier of the two
    // planned dates as the next one due.
    EXPECT_EQ(text(QStringLiteral("select RETENTIONACCUMULATEDVALUE || '|' || RETENTIONACCUMULATEDTAX || '|' || "
                                  "RETENTIONREMAININGVALUE || '|' || RETENTIONNEXTDATE from JOBHEADER "
                                  "where ORDERNUMBER = 'J70'")),
              QStringLiteral("100.00|15.00|100.00|2026-06-30"));

    // Invoiced already: refused under the lock, nothing more written.
    ui::clearShownMessages();
    EXPECT_TRUE(jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, kJ70Row).isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("An Invoice has already been generated")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 1);

    // The deleted invoice leaves the row planned and takes its open
    // retention rows and the job's retention values with it.
    deleteInvoice(number);
    EXPECT_EQ(text(QStringLiteral("select coalesce(INVOICENUMBER, 'none') || '|' || coalesce(ACTUALDATE, 'none') || '|' "
                                  "|| ACTUALNETTVALUE || '|' || RETENTIONNETTVALUE || '|' || "
                                  "cast(ACTUALPERCENTAGE as integer) from JOBINVOICESCHEDULE where SYSUNIQUEID = 7001")),
              QStringLiteral("none|none|0.00|0.00|0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBHEADERRETENTIONS")), 0);
    EXPECT_EQ(text(QStringLiteral("select RETENTIONACCUMULATEDVALUE || '|' || RETENTIONREMAININGVALUE || '|' || "
                                  "coalesce(RETENTIONNEXTDATE, 'none') from JOBHEADER where ORDERNUMBER = 'J70'")),
              QStringLiteral("0.00|0.00|none"));
}

// The schedule row can name another customer to bill and a date of its own, and both win over the
// job's customer and today's date. The same run covers a stored exchange rate of 0.
TEST_F(JobInvoiceTest, OverrideBillingCustomerAndTheRowsDateAndAnInvoiceRateOfZero)
{
    exec(QStringLiteral("update JOBINVOICESCHEDULE set BILLINGCUSTOMER = 'Quay Cafe', ACTUALDATE = '2026-03-15' "
                        "where SYSUNIQUEID = 7001"));
    exec(QStringLiteral("update JOBHEADER set INVOICEEXCHANGERATE = 0 where ORDERNUMBER = 'J70'"));
    refreshReads();
    const QString number = jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, kJ70Row);
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The header takes name, address and phone from the master record of Quay Cafe, not from the
    // billing fields of the job, while the group still shows the customer and address the work was
    // done for. The nett of 1000.00 shows that a rate of 0 left the amount as it was.
    EXPECT_EQ(text(QStringLiteral("select H.CUSTOMER || '|' || H.BILLINGADDRESS1 || '|' || H.BILLINGCITY || '|' || "
                                  "H.BILLINGPHONE || '|' || H.INVOICEDATE || '|' || G.GROUPCUSTOMER || '|' || "
                                  "G.GROUPADDRESS1 || '|' || H.INVOICENETTAMOUNT from SALESINVOICEHEADER H join "
                                  "SALESINVOICEGROUPING G on G.INVOICENUMBER = H.INVOICENUMBER "
                                  "where H.INVOICENUMBER = :N"),
                   {{QStringLiteral("N"), number}}),
              QStringLiteral("Quay Cafe|2 Quay Lane|Port Ellery|555 0310|2026-03-15|Harbour Marine|1 Wharf Road|1000.00"));
    // The date set beforehand is kept and not overwritten with today's. The 900.00 shows that
    // retention is held back from an overridden customer as well.
    EXPECT_EQ(text(QStringLiteral("select ACTUALDATE || '|' || ACTUALNETTVALUE from JOBINVOICESCHEDULE "
                                  "where SYSUNIQUEID = 7001")),
              QStringLiteral("2026-03-15|900.00"));
}

// Invoices all open entries of a job, finds nothing left on a second try, and can invoice the same
// entries again once the invoice has been deleted.
TEST_F(JobInvoiceTest, ActualEntriesInvoicedOnceAndBackWhenTheInvoiceGoes)
{
    actualsJob();
    const QString number = jobs::WriteJobInvoice(QStringLiteral("J71"), JobInvoiceKind::Actuals);
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lineFigures(number, 10), QStringLiteral("5.00|200.00/30.00/230.00"));
    EXPECT_EQ(lineFigures(number, 20), QStringLiteral("3.00|240.00/36.00/276.00"));
    EXPECT_EQ(lineFigures(number, 30), QStringLiteral("0.00|0.00/0.00/0.00"));
    EXPECT_EQ(detailOf(number, 10), QStringLiteral("2,3"));
    EXPECT_EQ(detailOf(number, 20), QStringLiteral("5"));
    EXPECT_EQ(detailOf(number, 30), QStringLiteral("4 Warranty"));
    // Unlike a schedule invoice, these lines point at their job lines, the lowest key being 7110,
    // and hold back no retention although the job has a retention code.
    EXPECT_EQ(text(QStringLiteral("select count(*) || '|' || min(LINESYSUNIQUEID) || '|' || max(RETENTIONTOTALPRICE) "
                                  "from SALESINVOICELINES where INVOICENUMBER = :N"),
                   {{QStringLiteral("N"), number}}),
              QStringLiteral("3|7110|0.00"));
    // The invoiced quantity is set to the actual quantity, not to the chargeable one. Entry 7121
    // gets 5 and not 3; otherwise the remaining 2 would look as if they were still to be invoiced.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBLINESACTUALS where ORDERNUMBER = 'J71' "
                                   "and INVOICEDQTY <> ACTUALQTY")),
              0);
    // This job had no schedule row, so the one found here was made along with the invoice. Its
    // value is the nett of all lines: 200.00 + 240.00 + 0.00.
    EXPECT_EQ(text(QStringLiteral("select SEQUENCENO || '|' || INVOICENUMBER || '|' || ACTUALNETTVALUE || '|' || "
                                  "PRINTSTATUS from JOBINVOICESCHEDULE where ORDERNUMBER = 'J71'")),
              QStringLiteral("1|") + number + QStringLiteral("|440.00|Not Printed"));
    // With no retention the whole total is due: 440.00 nett and 66.00 tax.
    EXPECT_EQ(text(QStringLiteral("select BALANCEDUE from SALESINVOICEHEADER where INVOICENUMBER = :N"),
                   {{QStringLiteral("N"), number}}),
              QStringLiteral("506.00"));

    ui::clearShownMessages();
    EXPECT_TRUE(jobs::WriteJobInvoice(QStringLiteral("J71"), JobInvoiceKind::Actuals).isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Job [J71] has no more to Invoice")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 1);

    deleteInvoice(number);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBLINESACTUALS where INVOICEDQTY <> 0")), 0);
    // The schedule row made for this invoice goes with it. A row that was planned beforehand, as
    // on J70, stays and is only reset.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBINVOICESCHEDULE where ORDERNUMBER = 'J71'")), 0);
    // The entries count as open again, so a second invoice comes out with the same lines and
    // detail as the first.
    const QString again = jobs::WriteJobInvoice(QStringLiteral("J71"), JobInvoiceKind::Actuals);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(lineFigures(again, 10), QStringLiteral("5.00|200.00/30.00/230.00"));
    EXPECT_EQ(detailOf(again, 30), QStringLiteral("4 Warranty"));
}

// The invoice's lines follow the job's line numbers, a line without one
// first and lines of one number by their keys; each line's stock detail
// follows its entries' keys, whatever order they were written in.
TEST_F(JobInvoiceTest, ActualsLinesInTheJobsLineOrder)
{
    job("J72", "From Actual Entries");
    // Keys and line numbers are set against each other: 7210 has the lowest key but the highest
    // line number, 7230 is inserted before 7220 and shares number 10 with it, and 7240 has no
    // number. Sorting by key alone or by order of insertion would give another result.
    const struct {
        qint64 id;
        QVariant lineNo;
    } lines[] = {{7230, 10}, {7210, 20}, {7220, 10}, {7240, QVariant()}};
    for (const auto &l : lines)
        exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, TAXCODE, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX, "
                            "CUSTOMERCODE) values (:ID, 'J72', :L, 'Descriptor Code', 'D', 'Work', 'EA', 'GST15', 10, "
                            "40, 6, 'Harbour Marine')"),
             {{QStringLiteral("ID"), l.id}, {QStringLiteral("L"), l.lineNo}});
    const struct {
        qint64 id, line;
    } entries[] = {{7242, 7240}, {7232, 7230}, {7222, 7220}, {7213, 7210}, {7211, 7210}, {7212, 7210}};
    for (const auto &e : entries)
        exec(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, ACTUALDATE, "
                            "ACTUALQTY, CHARGEABLEQTY, INVOICEDQTY, CHARGESTYLE, LINEAPPROVED, ACTUALWAREHOUSE) "
                            "values (:ID, :L, 'J72', '2026-03-10', 1, 1, 0, 'Chargeable', 1, 'MAIN')"),
             {{QStringLiteral("ID"), e.id}, {QStringLiteral("L"), e.line}});
    refreshReads();
    const QString number = jobs::WriteJobInvoice(QStringLiteral("J72"), JobInvoiceKind::Actuals);
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The invoice lines are read by their own keys, which shows the order they were written in.
    // 7240 has no number and comes first, then 7220 and 7230 on number 10, then 7210 on number 20
    // with its three entries added up.
    EXPECT_EQ(text(QStringLiteral("select list(LINESYSUNIQUEID || ':' || cast(INVOICEQTY as integer), ',') from "
                                  "(select LINESYSUNIQUEID, INVOICEQTY from SALESINVOICELINES where INVOICENUMBER = :N "
                                  "order by SYSUNIQUEID)"),
                   {{QStringLiteral("N"), number}}),
              QStringLiteral("7240:1,7220:1,7230:1,7210:3"));
    EXPECT_EQ(text(QStringLiteral("select list(DELLINEPICKEDSYSUNIQUEID, ',') from (select DELLINEPICKEDSYSUNIQUEID "
                                  "from SALESINVLINEVARIANTS where INVOICENUMBER = :N order by SYSUNIQUEID)"),
                   {{QStringLiteral("N"), number}}),
              QStringLiteral("7242,7222,7232,7211,7212,7213"));
}

TEST_F(JobInvoiceTest, ApprovalsLeaveUnapprovedEntriesOut)
{
    actualsJob();
    exec(QStringLiteral("update JOBRULES set INVOICEAPPROVALS = 1"));
    refreshReads();
    const QString number = jobs::WriteJobInvoice(QStringLiteral("J71"), JobInvoiceKind::Actuals);
    ASSERT_FALSE(number.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lineFigures(number, 10), QStringLiteral("2.00|80.00/12.00/92.00"));
    EXPECT_EQ(detailOf(number, 10), QStringLiteral("2"));
    // The entry left out must keep an invoiced quantity of zero, so that it can still be billed
    // once it is approved.
    EXPECT_EQ(text(QStringLiteral("select INVOICEDQTY from JOBLINESACTUALS where SYSUNIQUEID = 7112")),
              QStringLiteral("0.0000"));
}

// Each refusal has to show its one message and leave no invoice header behind; the two refusals by
// status also check that the schedule row was not marked as invoiced.
TEST_F(JobInvoiceTest, ClosedOnHoldAndReceiptsDueJobsAreRefusedAndNothingIsWritten)
{
    for (const char *status : {"OnHold", "Closed"}) {
        exec(QStringLiteral("update JOBHEADER set ORDERSTATUS = :S where ORDERNUMBER = 'J70'"),
             {{QStringLiteral("S"), QLatin1String(status)}});
        refreshReads();
        ui::clearShownMessages();
        EXPECT_TRUE(jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, kJ70Row).isEmpty());
        EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry - this Job is ") + QLatin1String(status)});
        EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 0);
        EXPECT_EQ(count(QStringLiteral("select count(*) from JOBINVOICESCHEDULE where INVOICENUMBER is not null")), 0);
    }

    // A job type that stops invoicing while receipts are due, with one
    // purchase order for the job still to be received.
    exec(QStringLiteral("update JOBHEADER set ORDERSTATUS = 'Open' where ORDERNUMBER = 'J70'"));
    // The stop is a setting of the job type, so it reaches J70 through its type SERVICE.
    exec(QStringLiteral("update JOBTYPES set STOPINVOICINGRECEIPTSDUE = 1 where ORDERTYPE = 'SERVICE'"));
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERSTATUS) values ('PO1', 'Open')"));
    // The purchase line is tied to the job by its allocation type and reference, and its remaining
    // quantity of 2 makes it still due. The message names the purchase order, PO1.
    exec(QStringLiteral("insert into PURCHASELINES (ORDERNUMBER, LINENUMBER, LINECODE, ORDERQTY, REMAININGQTY, "
                        "ALLOCATIONTYPE, ALLOCATIONREFERENCE) values ('PO1', 10, 'ROPE', 2, 2, 'Job Order', 'J70')"));
    refreshReads();
    ui::clearShownMessages();
    EXPECT_TRUE(jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, kJ70Row).isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Purchase orders still to be received: PO1")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 0);
}

// Under manual numbering the writer opens a dialog that proposes a number made of the job number
// and a counter. Three ways out are tried on the same schedule row: cancel, a number that is taken
// in the meantime, and a cleared field. The first two must leave the row free for the next.
TEST_F(JobInvoiceTest, ManualNumberingProposesTheNextCounterAndCancelWritesNothing)
{
    job("J100", "From Schedule");
    scheduleRow(10001, "J100", "1", "1000.00");
    exec(QStringLiteral("update JOBRULES set JOBINVOICENUMBERING = 'Manual'"));
    // The second number is stored in lower case and still counts as taken, so the proposal has to
    // be J100-3 and not J100-2.
    for (const char *held : {"J100-1", "j100-2"})
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values (:N, 'Harbour Marine')"),
             {{QStringLiteral("N"), QLatin1String(held)}});
    refreshReads();
    const auto isNumberDialog = [](QWidget *w) { return qobject_cast<documents::TfrmInvoiceNumber *>(w) != nullptr; };

    // Cancel: no invoice.
    QString proposed;
    // The handler has to be set up before the writer is called, because the writer does not return
    // until its dialog has been closed.
    whenModalUp(isNumberDialog, [&](QWidget *w) {
        auto *d = static_cast<documents::TfrmInvoiceNumber *>(w);
        proposed = d->edtInvoiceNo->text();
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    EXPECT_TRUE(jobs::WriteJobInvoice(QStringLiteral("J100"), JobInvoiceKind::Schedule, 10001).isEmpty());
    EXPECT_EQ(proposed, QStringLiteral("J100-3"));
    // These are the two headers inserted above, so cancelling added none.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 2);

    // A number typed and stored by another workstation once the dialog
    // closed: refused inside the unit, nothing written.
    whenModalUp(isNumberDialog, [&](QWidget *w) {
        auto *d = static_cast<documents::TfrmInvoiceNumber *>(w);
        d->edtInvoiceNo->clear();
        QTest::keyClicks(d->edtInvoiceNo, QStringLiteral("J100-7"));
        // The insert runs as the dialog is accepted, after the typed number was taken there and
        // before the writer goes on. The number is therefore free while the dialog is open and
        // taken when the invoice is written, which only a second check by the writer can notice.
        QObject::connect(d, &QDialog::accepted, d, [this] {
            exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values ('J100-7', 'Quay Cafe')"));
        });
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    ui::clearShownMessages();
    EXPECT_TRUE(jobs::WriteJobInvoice(QStringLiteral("J100"), JobInvoiceKind::Schedule, 10001).isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Sorry, this Invoice Number exists")});
    // Groups are counted here and not headers, since the other workstation's J100-7 is itself a
    // header.
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEGROUPING")), 0);

    // Cleared: the next generated number no header holds.
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER) values ('5000', 'Quay Cafe')"));
    refreshReads();
    whenModalUp(isNumberDialog, [&](QWidget *w) {
        auto *d = static_cast<documents::TfrmInvoiceNumber *>(w);
        proposed = d->edtInvoiceNo->text();
        d->edtInvoiceNo->selectAll();
        QTest::keyClick(d->edtInvoiceNo, Qt::Key_Delete);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(jobs::WriteJobInvoice(QStringLiteral("J100"), JobInvoiceKind::Schedule, 10001), QStringLiteral("5001"));
    // The proposal is still J100-3 although J100-7 is now stored: the counter takes the first free
    // number, not the one after the highest.
    EXPECT_EQ(proposed, QStringLiteral("J100-3"));
}

// Makes the database refuse the invoice line in the middle of the writing, checks that nothing of
// the invoice stays behind, then lifts the refusal and writes the same row again.
TEST_F(JobInvoiceTest, ARefusedLineLeavesNoHalfInvoiceAndTheNextTrySucceeds)
{
    // The refusal follows a row of a table of its own, so that it can be
    // lifted again without changing the table the program writes.
    exec(QStringLiteral("create table TEST_REFUSED_CODES (CODE varchar(50))"));
    exec(QStringLiteral("insert into TEST_REFUSED_CODES (CODE) values ('D')"));
    // The constraint sits on the line table alone and refuses line code D, which the schedule row
    // carries. The header and group tables accept their rows, so their being empty afterwards
    // shows that the whole invoice was undone.
    exec(QStringLiteral("alter table SALESINVOICELINES add constraint TEST_NO_D check "
                        "(not exists (select 1 from TEST_REFUSED_CODES C where C.CODE = LINECODE))"));
    refreshReads();
    ui::clearShownMessages();
    EXPECT_TRUE(jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, kJ70Row).isEmpty());
    ASSERT_EQ(ui::shownMessages().size(), 1);
    // The failure is shown once, as an error. Its text is left unchecked.
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
    for (const char *table : {"SALESINVOICEHEADER", "SALESINVOICEGROUPING", "SALESINVOICELINES", "JOBHEADERRETENTIONS"})
        EXPECT_EQ(count(QStringLiteral("select count(*) from ") + QLatin1String(table)), 0) << table;
    // The schedule row must not keep the number of the failed invoice, or the next try would be
    // refused as already invoiced.
    EXPECT_EQ(text(QStringLiteral("select coalesce(INVOICENUMBER, 'none') from JOBINVOICESCHEDULE where SYSUNIQUEID = 7001")),
              QStringLiteral("none"));
    exec(QStringLiteral("delete from TEST_REFUSED_CODES"));
    refreshReads();
    ui::clearShownMessages();
    EXPECT_FALSE(jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, kJ70Row).isEmpty())
        << messageTexts().join(QLatin1Char('|')).toStdString();
    // Two rows, one for each retention percentage, so the failed try left none of its own.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBHEADERRETENTIONS")), 2);
}

// A row locked by another workstation is refused with a message, can be invoiced once the lock is
// gone, and gives one invoice however often it is tried.
TEST_F(JobInvoiceTest, TwoWorkstationsOnOneRowMakeOneInvoice)
{
    db::Database other;
    other.setDatabaseName(company);
    other.open();
    db::TransactionParams params = db::TransactionParams::write();
    db::Transaction holding(&other, params);
    holding.start();
    // The changed date is of no interest in itself. The update is left uncommitted so that the
    // second connection keeps the row locked.
    db::execSql(other, QStringLiteral("update JOBINVOICESCHEDULE set PLANNEDDATE = '2026-04-01' where SYSUNIQUEID = 7001"),
                {}, &holding);
    ui::clearShownMessages();
    // The lock is released further down by this same thread, so the writer has to give up and
    // return while it is still held; one that waited for it without end would hang the test.
    EXPECT_TRUE(jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, kJ70Row).isEmpty());
    EXPECT_EQ(messageTexts(),
              QStringList{QStringLiteral("This document is being updated at another workstation, please try again")});
    holding.commit();

    // The refusal left nothing behind, so the same call succeeds after the commit.
    EXPECT_FALSE(jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, kJ70Row).isEmpty());
    ui::clearShownMessages();
    // The lock is gone by now, so this refusal comes from the invoice number stored on the row,
    // and the message is a different one.
    EXPECT_TRUE(jobs::WriteJobInvoice(QStringLiteral("J70"), JobInvoiceKind::Schedule, kJ70Row).isEmpty());
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("An Invoice has already been generated")});
    EXPECT_EQ(count(QStringLiteral("select count(*) from SALESINVOICEHEADER")), 1);
    other.close();
}

} // namespace
