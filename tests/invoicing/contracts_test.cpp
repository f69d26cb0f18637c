// Recurring contracts: what the database derives from a new contract row
// (first line, schedule, amounts), entries added by hand, the checks and
// number of a new contract, the invoice run over due entries with its
// invoiced marks, the line builder's arithmetic, and usage billed from
// cumulative meter readings.
#include "../documents/documentstest.h"

#include "core/messagedialog.h"
#include "documents/contractservices.h"
#include "invoicing/contractinvoicelines.h"
#include "invoicing/contractrules.h"
#include "invoicing/invoicerun.h"
#include "platform/db/values.h"

namespace {

using invoicing::InvoiceRequirements;

// Every test starts from customer C5, who is billed through C6, tax code T15 at 15 percent and
// asset A1 owned by C5. The helpers write a row, renew the reads, and then the checks look at what
// the database derived. A direct exec in a test needs refreshReads, or a helper that calls it,
// before its effect is checked.
class ContractsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // C5 and C6 are given different addresses so that a test can tell the customer served from
        // the customer billed on the same invoice.
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('T15', 15)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CREDITTERM, CURRENCYCODE, CUSTOMERADDRESS1, "
                             "CUSTOMERCITY, INVOICECONSOLIDATION) values ('C6', '30 Days', 'NZD', 'Bill Street 6', "
                             "'Portview', 'Consolidate by Order')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, CREDITTERM, CURRENCYCODE, "
                             "CUSTOMERADDRESS1, CUSTOMERCITY) values ('C5', 'C6', '30 Days', 'NZD', 'Site Road 5', "
                             "'Harbourside')"),
              QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER) values ('A1', 'C5')")});
    }

    // Queries mostly join columns with ||, so decimals come back with the scale of their column,
    // such as 100.0000 for a unit price and 100.00 for an amount. One null part makes the whole
    // joined text null, so columns that may be null need a coalesce in the query.
    QString value(const QString &sql) const { return db::variantText(committed(sql)); }
    // The argument is put straight after "from", so it is a table name with an optional where
    // clause.
    int count(const QString &sql) const { return committed(QStringLiteral("select count(*) from ") + sql).toInt(); }

    // A contract row as the wizard posts it; the database derives the rest.
    struct Contract {
        // The defaults give three monthly entries of 100.00, planned for 31 January, 28 February
        // and 28 March 2025. A test changes just the fields it is about, so changing a default
        // here changes the expected figures of many tests.
        int no = 1;
        QString type = QStringLiteral("Fixed Term");
        QString style = QStringLiteral("Financial");
        // A QVariant rather than a string, so that an empty one is posted as null: a contract
        // without a start date. The asset and the reading name below work the same way and are
        // null unless set.
        QVariant start = QStringLiteral("2025-01-31");
        int frequency = 1;
        QString term = QStringLiteral("Months");
        int times = 3;
        // Kept as text so that the decimal amount is not passed through a binary double on its way
        // to the database.
        QString perInvoice = QStringLiteral("100.00");
        double qty = 1;
        QString taxCode = QStringLiteral("T15");
        QVariant asset;
        QVariant reading;
    };
    // One insert carries both the contract and the fields of its first line. No line or schedule
    // row is written here, so what the tests find in RECURRINGINVOICELINES and
    // RECURRINGINVSCHEDULE after this call was made by the database.
    void contract(const Contract &c)
    {
        exec(QStringLiteral("insert into RECURRINGINVOICES (CONTRACTNO, CONTRACTSTATUS, CONTRACTCREATIONDATE, "
                            "CONTRACTDESCRIPTION, CONTRACTTYPE, CONTRACTSTYLE, INVOICEFREQUENCY, FREQUENCYTERM, "
                            "NUMBEROFFIXEDINVOICES, PERINVOICEVALUE, CONTRACTSTARTDATE, CUSTOMER, RECURRINGCUSTOMER, "
                            "CURRENCYCODE, EXCHANGERATE, ASSETNAME, READINGNAME, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, INVOICEQTY, TAXCODE) values (:N, 'Open', CURRENT_DATE, "
                            "'Service ' || :N, :T, :S, :F, :TERM, :X, :V, :START, 'C6', 'C5', 'NZD', 1, :A, :R, 10, "
                            "'Descriptor Code', 'SERVICE', 'Monthly service', 'EA', :Q, :TAX)"),
             {{QStringLiteral("N"), c.no},
              {QStringLiteral("T"), c.type},
              {QStringLiteral("S"), c.style},
              {QStringLiteral("F"), c.frequency},
              {QStringLiteral("TERM"), c.term},
              {QStringLiteral("X"), c.times},
              {QStringLiteral("V"), c.perInvoice},
              {QStringLiteral("START"), c.start},
              {QStringLiteral("A"), c.asset},
              {QStringLiteral("R"), c.reading},
              {QStringLiteral("Q"), c.qty},
              {QStringLiteral("TAX"), c.taxCode}});
        refreshReads();
    }

    // Gives each entry as date=value, for example 2025-02-28=100.00, oldest first. The inner
    // select does the sorting because list() takes its rows in the order they reach it.
    QStringList planned(int contractNo) const
    {
        const QString all = value(QStringLiteral("select list(PLANNEDDATE || '=' || INVOICEVALUE, ',') from "
                                                 "(select PLANNEDDATE, INVOICEVALUE from RECURRINGINVSCHEDULE "
                                                 "where CONTRACTNO = %1 order by PLANNEDDATE)")
                                      .arg(contractNo));
        // Splitting an empty string would give a list with one empty item, so a contract without
        // entries is turned into an empty list here.
        return all.isEmpty() ? QStringList() : all.split(QLatin1Char(','));
    }

    // The parts are net, tax, total, invoiced and remaining. The last two are net figures: with
    // 300.00 net and 345.00 total, one invoiced entry of 100.00 leaves 200.00, not 245.00.
    QString amounts(int contractNo) const
    {
        return value(QStringLiteral("select CONTRACTNETTAMOUNT || '|' || CONTRACTTAXAMOUNT || '|' || CONTRACTTOTALAMOUNT "
                                    "|| '|' || CONTRACTINVOICEDAMOUNT || '|' || CONTRACTREMAININGGAMOUNT "
                                    "from RECURRINGINVOICES where CONTRACTNO = %1")
                         .arg(contractNo));
    }

    // The meter value is the running total shown on the asset, not the usage since the last visit.
    // Without an invoice number the reading is stored with null and still counts as unbilled; with
    // one it is already billed and can serve as the baseline for the next.
    void reading(const QString &asset, const QString &name, int meter, const QString &date,
                 const QString &invoice = QString())
    {
        exec(QStringLiteral("insert into CUSTASSETREADINGS (CUSTASSETNAME, READINGNAME, READINGTYPE, READINGVALUE, "
                            "READINGDATE, INVOICENUMBER) values (:A, :N, 'Meter', :V, :D, :I)"),
             {{QStringLiteral("A"), asset},
              {QStringLiteral("N"), name},
              {QStringLiteral("V"), meter},
              {QStringLiteral("D"), date},
              {QStringLiteral("I"), invoice.isEmpty() ? QVariant() : QVariant(invoice)}});
        refreshReads();
    }

    // The contract number fills both ends of the range, so a number restricts the run to that
    // contract. With 0 the range does not restrict it: the tests that leave it out still get
    // contract 1 invoiced. The invoice date stays 31 January 2025 whatever the end of the window.
    static InvoiceRequirements contracts(const QDate &to, int no = 0)
    {
        InvoiceRequirements r;
        r.INCRECURRING = true;
        r.INVREQTO = to;
        r.FROMCONTRACTNO = no;
        r.TOCONTRACTNO = no;
        r.INVOICEDATE = QDate(2025, 1, 31);
        return r;
    }

    // The reads are renewed after the run so that the checks that follow see the new invoices and
    // the marks on the schedule.
    QStringList run(const InvoiceRequirements &r)
    {
        const QStringList made = invoicing::CreateBatchInvoices(r, false, QString(), nullptr);
        refreshReads();
        return made;
    }

    // Returns the text of the error, or an empty string when the statement went through, so an
    // empty result means the change was accepted.
    QString refusal(const QString &sql)
    {
        try {
            exec(sql);
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
};

// The planning rule of the screen's Add and of the database, one table:
// months keep the day where the month has it and take the month's last day
// where it has not, and each entry is planned from the one before.
TEST_F(ContractsTest, ScheduleIsPlannedByCalendarMonthOrDaysFromThePreviousEntry)
{
    struct Case {
        const char *start;
        int frequency;
        const char *term;
        QStringList expected;
    };
    // From 31 January one month on is 28 February, and the next step starts from that 28th, so
    // March gets the 28th and not the 31st. The leap year moves both to the 29th. Fourteen days
    // from 1 March give the 15th and the 29th.
    const Case cases[] = {
        {"2025-01-31", 1, "Months", {"2025-01-31", "2025-02-28", "2025-03-28"}},
        {"2024-01-31", 1, "Months", {"2024-01-31", "2024-02-29", "2024-03-29"}},
        {"2025-03-01", 14, "Days", {"2025-03-01", "2025-03-15", "2025-03-29"}},
    };
    // Each case gets a contract number of its own, since planned() tells the schedules apart by
    // that number alone.
    int no = 1;
    for (const Case &c : cases) {
        Contract k;
        k.no = no;
        k.start = QLatin1String(c.start);
        k.frequency = c.frequency;
        k.term = QLatin1String(c.term);
        contract(k);
        QStringList want;
        for (const QString &d : c.expected)
            want << d + QStringLiteral("=100.00");
        EXPECT_EQ(planned(no), want) << c.start;

        // The screen's rule gives the same dates.
        QDate last;
        // The last date begins invalid, which makes the first round return the start date itself.
        // Each result is then fed back in as the previous entry.
        QStringList screen;
        for (int i = 0; i < 3; ++i) {
            // The 2030 date is far from every expected one, so a result built on it instead of on
            // the start date or the previous entry would fail the comparison.
            last = invoicing::PlannedDateForNewEntry(last, QDate::fromString(QLatin1String(c.start), Qt::ISODate),
                                                     c.frequency, QLatin1String(c.term), QDate(2030, 1, 1));
            screen << last.toString(Qt::ISODate);
        }
        EXPECT_EQ(screen, c.expected) << c.start;
        ++no;
    }
}

TEST_F(ContractsTest, NewContractGetsItsFirstLineAmountsAndFinishDateAndAddPlansTheNextMonth)
{
    contract(Contract{});
    EXPECT_EQ(value(QStringLiteral("select LINENUMBER || '|' || LINECODE || '|' || cast(INVOICEQTY as integer) || '|' "
                                   "|| INVOICEUNITPRICE from RECURRINGINVOICELINES where CONTRACTNO = 1")),
              QStringLiteral("10|SERVICE|1|100.0000"));
    // Three entries of 100.00 make 300.00 net; 15 percent adds 45.00, for 345.00 in total. Nothing
    // is invoiced yet, so the whole net amount remains.
    EXPECT_EQ(amounts(1), QStringLiteral("300.00|45.00|345.00|0.00|300.00"));
    // The finish date is the date of the last planned entry. The expected date also goes through
    // the database, so both sides are turned into text in the same way.
    EXPECT_EQ(value(QStringLiteral("select CONTRACTFINISHDATE from RECURRINGINVOICES where CONTRACTNO = 1")),
              value(QStringLiteral("select cast('2025-03-28' as date) from rdb$database")));
    EXPECT_EQ(documents::GetLastScheduledInvoiceDate(1), QDate(2025, 3, 28));

    // The new entry follows the last one, 28 March, and not the start date on the 31st, so it
    // falls on 28 April. The contract amounts grow with it: 400.00 net and 60.00 tax.
    invoicing::AddScheduleEntry(1);
    refreshReads();
    EXPECT_EQ(planned(1).last(), QStringLiteral("2025-04-28=100.00"));
    EXPECT_EQ(amounts(1), QStringLiteral("400.00|60.00|460.00|0.00|400.00"));
    EXPECT_EQ(documents::GetLastScheduledInvoiceDate(1), QDate(2025, 4, 28));
    // A contract number that does not exist gives an invalid date rather than an error.
    EXPECT_FALSE(documents::GetLastScheduledInvoiceDate(99).isValid());
}

TEST_F(ContractsTest, WithoutStartOrEntriesTheFirstAddIsTodayAndOngoingKeepsTwelveAndRefusesAdd)
{
    Contract bare;
    // With neither a start date nor a number of invoices the database plans nothing, which leaves
    // the first Add without a previous entry or a start to count from.
    bare.start = QVariant();
    bare.times = 0;
    contract(bare);
    EXPECT_TRUE(planned(1).isEmpty());
    invoicing::AddScheduleEntry(1);
    refreshReads();
    EXPECT_EQ(planned(1), QStringList{QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("=100.00")});

    Contract ongoing;
    // The default of three invoices is left in place on purpose of the check below: an ongoing
    // contract gets twelve entries whatever that number says. Twelve times 50.00 is 600.00 net,
    // with 90.00 tax.
    ongoing.no = 2;
    ongoing.type = QStringLiteral("Ongoing");
    ongoing.perInvoice = QStringLiteral("50.00");
    contract(ongoing);
    EXPECT_EQ(planned(2).size(), 12);
    EXPECT_EQ(amounts(2), QStringLiteral("600.00|90.00|690.00|0.00|600.00"));
    // The failure line is reached only if the call returns normally. The entries are counted again
    // afterwards, to show that the refused Add left nothing behind.
    try {
        invoicing::AddScheduleEntry(2);
        ADD_FAILURE() << "an entry was added to an ongoing contract";
    } catch (const core::RecordRefused &e) {
        EXPECT_EQ(e.text(), invoicing::kOnlyFixedTermAdds);
    }
    refreshReads();
    EXPECT_EQ(planned(2).size(), 12);

    // One invoiced keeps twelve to invoice.
    run(contracts(QDate(2025, 1, 31), 2));
    // The first twelve entries run from January to December 2025. Once January is invoiced a
    // thirteenth is planned, so twelve are still open. The run was limited to contract 2, which
    // keeps contract 1 out of it.
    EXPECT_EQ(count(QStringLiteral("RECURRINGINVSCHEDULE where CONTRACTNO = 2 and INVOICENUMBER is null")), 12);
    // Planned from the latest: 31 Jan, then the 28th of each month.
    EXPECT_EQ(planned(2).last(), QStringLiteral("2026-01-28=50.00"));
}

TEST_F(ContractsTest, PerInvoiceValueSpreadOverTheQuantityStillInvoicesTheWholeValue)
{
    Contract three;
    // 100.00 over 3 is stored as 33.3333 with four decimals. Three times that is 99.9999, which
    // must come out as 100.00 on the invoice line.
    three.qty = 3;
    contract(three);
    EXPECT_EQ(value(QStringLiteral("select INVOICEUNITPRICE from RECURRINGINVOICELINES where CONTRACTNO = 1")),
              QStringLiteral("33.3333"));
    ASSERT_EQ(run(contracts(QDate(2025, 1, 31))).size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("select EXTENDEDNETTPRICE from SALESINVOICELINES")), QStringLiteral("100.00"));
}

TEST_F(ContractsTest, RunInvoicesTheDueEntryMarksItAndDeletingThePlannedInvoiceMakesItDueAgain)
{
    // Of the three planned entries only 31 January lies within the window, so the run makes one
    // invoice and leaves February and March open.
    contract(Contract{});
    const QStringList made = run(contracts(QDate(2025, 1, 31)));
    // An ASSERT, because first() below needs a list that is not empty. The messages raised by the
    // run are printed on failure to show why no invoice was made.
    ASSERT_EQ(made.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString inv = made.first();
    // The group carries the contract number as its order number and the address of C5, who
    // receives the service, while the header below is addressed to C6, who pays.
    EXPECT_EQ(value(QStringLiteral("select GROUPORDERTYPE || '|' || ORDERNUMBER || '|' || GROUPCUSTOMER || '|' || "
                                   "GROUPADDRESS1 from SALESINVOICEGROUPING")),
              QStringLiteral("Contract|1|C5|Site Road 5"));
    EXPECT_EQ(value(QStringLiteral("select CUSTOMER || '|' || BILLINGADDRESS1 from SALESINVOICEHEADER")),
              QStringLiteral("C6|Bill Street 6"));
    EXPECT_EQ(value(QStringLiteral("select LINECODE || '|' || cast(INVOICEQTY as integer) || '|' || EXTENDEDNETTPRICE "
                                   "|| '|' || EXTENDEDTAX || '|' || EXTENDEDTOTALPRICE from SALESINVOICELINES")),
              QStringLiteral("SERVICE|1|100.00|15.00|115.00"));
    // The left join keeps the entry in the result after its invoice is deleted. With no invoice
    // both the number and the date show as a dash, and "same" means the entry took over the
    // invoice's own date.
    const QString entry = QStringLiteral(
        "select coalesce(S.INVOICENUMBER, '-') || '|' || iif(S.ACTUALDATE = H.INVOICEDATE, 'same', "
        "coalesce(cast(S.ACTUALDATE as varchar(10)), '-')) || '|' || S.ACTUALINVOICEVALUE from RECURRINGINVSCHEDULE S "
        "left join SALESINVOICEHEADER H on H.INVOICENUMBER = S.INVOICENUMBER where S.PLANNEDDATE = '2025-01-31'");
    EXPECT_EQ(value(entry), inv + QStringLiteral("|same|100.00"));
    // Invoicing moves 100.00 from remaining to invoiced and leaves the contract's net, tax and
    // total as they were.
    EXPECT_EQ(amounts(1), QStringLiteral("300.00|45.00|345.00|100.00|200.00"));

    // The invoiced entry is kept as it was.
    EXPECT_TRUE(refusal(QStringLiteral("delete from RECURRINGINVSCHEDULE where PLANNEDDATE = '2025-01-31'"))
                    .contains(invoicing::kInvoicedEntryKept));
    EXPECT_FALSE(refusal(QStringLiteral("update RECURRINGINVSCHEDULE set INVOICEVALUE = 1 "
                                        "where PLANNEDDATE = '2025-01-31'"))
                     .isEmpty());
    EXPECT_EQ(count(QStringLiteral("RECURRINGINVSCHEDULE where CONTRACTNO = 1")), 3);

    // A second run finds nothing more in the window.
    EXPECT_TRUE(run(contracts(QDate(2025, 1, 31))).isEmpty());

    // Deleting the header is enough: the database clears the number, date and value on the entry
    // and gives the 100.00 back to the remaining amount. The entry is then due again, as the next
    // run shows.
    exec(QStringLiteral("delete from SALESINVOICEHEADER where INVOICENUMBER = :N"), {{QStringLiteral("N"), inv}});
    refreshReads();
    EXPECT_EQ(value(entry), QStringLiteral("-|-|0.00"));
    EXPECT_EQ(amounts(1), QStringLiteral("300.00|45.00|345.00|0.00|300.00"));
    EXPECT_EQ(run(contracts(QDate(2025, 1, 31))).size(), 1);

    // An entry not invoiced may go.
    EXPECT_TRUE(refusal(QStringLiteral("delete from RECURRINGINVSCHEDULE where PLANNEDDATE = '2025-03-28'")).isEmpty());
}

// The builder's arithmetic, with the contract's own tax code and one the
// tax codes lack.
TEST_F(ContractsTest, ContractLinesAreTaxedAtTheContractsCodeOrNotAtAll)
{
    struct Case {
        const char *taxCode;
        const char *expected;
    };
    // 37.50 over 3 is 12.50 a unit, taxed at 1.875. On the line the tax is 5.625, rounded to 5.63,
    // for a total of 43.13. A code missing from the tax codes gives a tax of zero and the invoice
    // is still made.
    const Case cases[] = {{"T15", "3|12.5000|1.8750000000|37.50|5.63|43.13"},
                          {"NOSUCH", "3|12.5000|0.0000000000|37.50|0.00|37.50"}};
    int no = 1;
    for (const Case &c : cases) {
        Contract k;
        k.no = no;
        k.qty = 3;
        k.perInvoice = QStringLiteral("37.50");
        k.taxCode = QLatin1String(c.taxCode);
        k.times = 1;
        contract(k);
        // The run is limited to this case's contract, and the check below reads by invoice number,
        // because the invoice of the earlier case is still in the table.
        const QStringList made = run(contracts(QDate(2025, 1, 31), no));
        ASSERT_EQ(made.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(value(QStringLiteral("select cast(INVOICEQTY as integer) || '|' || INVOICEUNITPRICE || '|' || "
                                       "INVOICEUNITTAX || '|' || EXTENDEDNETTPRICE || '|' || EXTENDEDTAX || '|' || "
                                       "EXTENDEDTOTALPRICE from SALESINVOICELINES where INVOICENUMBER = '%1'")
                            .arg(made.first())),
                  QLatin1String(c.expected))
            << c.taxCode;
        ++no;
    }
}

// Usage contracts have no schedule planned ahead. The run itself makes an entry from the readings,
// with the metered difference as its quantity, and invoices it at once.
class UsageBillingTest : public ContractsTest {
protected:
    // With a quantity of 1 the per-invoice value becomes the unit price as it stands, so 0.08 is
    // the price of one metered unit.
    void usageContract(int no = 1)
    {
        Contract k;
        k.no = no;
        k.type = QStringLiteral("Ongoing");
        k.style = QStringLiteral("Customer Usage Billing");
        k.start = QStringLiteral("2025-01-01");
        k.perInvoice = QStringLiteral("0.08");
        k.asset = QStringLiteral("A1");
        k.reading = QStringLiteral("Meter");
        contract(k);
    }
    // Here the invoice date follows the end of the window, so successive runs in one test carry
    // successive dates.
    static InvoiceRequirements window(const QDate &to)
    {
        InvoiceRequirements r = contracts(to);
        r.INVOICEDATE = to;
        return r;
    }
    // The lines are listed in no set order, so this suits invoices with a single line. The test
    // with two lines uses its own sorted query.
    QString billed(const QString &invoice) const
    {
        return value(QStringLiteral("select list(LINECODE || ':' || cast(INVOICEQTY as integer) || ':' || "
                                    "EXTENDEDNETTPRICE || ':' || EXTENDEDTAX || ':' || EXTENDEDTOTALPRICE, ',') "
                                    "from SALESINVOICELINES where INVOICENUMBER = '%1'")
                         .arg(invoice));
    }
};

TEST_F(UsageBillingTest, UsageSinceTheLastInvoicedReadingIsBilledOnceAndThenFromTheNewReading)
{
    usageContract();
    EXPECT_EQ(value(QStringLiteral("select INVOICEUNITPRICE from RECURRINGINVOICELINES")), QStringLiteral("0.0800"));
    EXPECT_EQ(count(QStringLiteral("RECURRINGINVSCHEDULE")), 0);
    // This reading already has an invoice number, which makes 1200 the baseline. The reading of
    // 1450 then bills 250 units: 20.00 at 0.08, plus 3.00 tax.
    reading(QStringLiteral("A1"), QStringLiteral("Meter"), 1200, QStringLiteral("2025-02-01"), QStringLiteral("OLD1"));
    reading(QStringLiteral("A1"), QStringLiteral("Meter"), 1450, QStringLiteral("2025-03-01"));

    QStringList made = run(window(QDate(2025, 3, 31)));
    ASSERT_EQ(made.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The entry is dated by the reading, 1 March, and not by the end of the window.
    EXPECT_EQ(value(QStringLiteral("select PLANNEDDATE || '|' || cast(ACTUALQTY as integer) || '|' || INVOICENUMBER "
                                   "from RECURRINGINVSCHEDULE")),
              QStringLiteral("2025-03-01|250|") + made.first());
    EXPECT_EQ(billed(made.first()), QStringLiteral("SERVICE:250:20.00:3.00:23.00"));
    // The billed reading takes the new invoice number, which makes 1450 the baseline of the next
    // run.
    EXPECT_EQ(value(QStringLiteral("select INVOICENUMBER from CUSTASSETREADINGS where READINGVALUE = 1450")),
              made.first());
    // Both ends of the billed span are recorded, the baseline and the new reading.
    EXPECT_EQ(value(QStringLiteral("select list(cast(READINGVALUE as integer), ',') from (select READINGVALUE from "
                                   "RECURRINGINVREADINGS order by READINGDATE)")),
              QStringLiteral("1200,1450"));

    // Nothing new: nothing billed, and no entry left waiting.
    EXPECT_TRUE(run(window(QDate(2025, 3, 31))).isEmpty());
    EXPECT_EQ(count(QStringLiteral("RECURRINGINVSCHEDULE where INVOICENUMBER is null")), 0);

    reading(QStringLiteral("A1"), QStringLiteral("Meter"), 1700, QStringLiteral("2025-04-01"));
    made = run(window(QDate(2025, 4, 30)));
    ASSERT_EQ(made.size(), 1);
    // 1700 less 1450 is 250 again. Counting from the old baseline of 1200 would have billed 500.
    EXPECT_EQ(billed(made.first()), QStringLiteral("SERVICE:250:20.00:3.00:23.00"));
    EXPECT_EQ(count(QStringLiteral("RECURRINGINVSCHEDULE where INVOICENUMBER is null")), 0);

    // A meter that did not move bills an entry of 0: its group stays on the
    // invoice without lines.
    reading(QStringLiteral("A1"), QStringLiteral("Meter"), 1700, QStringLiteral("2025-05-01"));
    made = run(window(QDate(2025, 5, 31)));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(count(QStringLiteral("SALESINVOICELINES where INVOICENUMBER = '%1'").arg(made.first())), 0);
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEGROUPING where INVOICENUMBER = '%1'").arg(made.first())), 1);
    EXPECT_EQ(count(QStringLiteral("RECURRINGINVSCHEDULE where INVOICENUMBER is null")), 0);
}

TEST_F(UsageBillingTest, EachReadingNameBillsOnlyItsOwnLinesAndAFallingMeterBillsNothing)
{
    usageContract();
    // The reading name on the line decides which readings it bills. The contract row keeps its own
    // name, Meter, for which this test adds no readings.
    exec(QStringLiteral("update RECURRINGINVOICELINES set READINGNAME = 'Black', LINECODE = 'BLACK'"));
    // The new line is given no tax code, yet it is taxed at 15 percent further down, since the
    // rate comes from the contract.
    exec(QStringLiteral("insert into RECURRINGINVOICELINES (CONTRACTNO, LINENUMBER, CODETYPE, LINECODE, INVOICEQTY, "
                        "READINGNAME, INVOICEUNITPRICE) values (1, 20, 'Descriptor Code', 'COLOUR', 1, 'Colour', 0.50)"));
    // No reading here has been invoiced, so the earliest one on or after the start date is the
    // baseline for its name: 100 for Black and 10 for Colour.
    reading(QStringLiteral("A1"), QStringLiteral("Black"), 100, QStringLiteral("2025-01-05"));
    reading(QStringLiteral("A1"), QStringLiteral("Black"), 400, QStringLiteral("2025-02-01"));
    reading(QStringLiteral("A1"), QStringLiteral("Colour"), 10, QStringLiteral("2025-01-05"));
    reading(QStringLiteral("A1"), QStringLiteral("Colour"), 30, QStringLiteral("2025-02-01"));
    // Before the start date: never a baseline.
    reading(QStringLiteral("A1"), QStringLiteral("Black"), 5, QStringLiteral("2024-12-01"));

    const QStringList made = run(window(QDate(2025, 2, 28)));
    ASSERT_EQ(made.size(), 1) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Black bills 400 less 100, 300 units at 0.08; Colour bills 30 less 10, 20 units at 0.50. Had
    // the December reading of 5 counted, Black would have billed 395.
    EXPECT_EQ(value(QStringLiteral("select list(LINECODE || ':' || cast(INVOICEQTY as integer) || ':' || "
                                   "EXTENDEDNETTPRICE, ',') from (select L.LINECODE, L.INVOICEQTY, L.EXTENDEDNETTPRICE "
                                   "from SALESINVOICELINES L order by L.LINECODE)")),
              QStringLiteral("BLACK:300:24.00,COLOUR:20:10.00"));
    // Each reading name gets its own group, both on the one invoice.
    EXPECT_EQ(count(QStringLiteral("SALESINVOICEGROUPING")), 2);

    // Black falls below its baseline: no entry; Colour moves on.
    reading(QStringLiteral("A1"), QStringLiteral("Black"), 350, QStringLiteral("2025-03-01"));
    // Colour goes from 30 to 35: 5 units at 0.50 are 2.50, and the tax of 0.375 is rounded to
    // 0.38. Black at 350 lies below the 400 already billed and adds no line.
    reading(QStringLiteral("A1"), QStringLiteral("Colour"), 35, QStringLiteral("2025-03-01"));
    const QStringList next = run(window(QDate(2025, 3, 31)));
    ASSERT_EQ(next.size(), 1);
    EXPECT_EQ(billed(next.first()), QStringLiteral("COLOUR:5:2.50:0.38:2.88"));
}

TEST_F(ContractsTest, NewContractChecksComeInOrderAndTheNumberPassesOverOnesInUse)
{
    // The steps below fill in this same row one after another, so each depends on those before it
    // and their order cannot be changed freely.
    QVariantMap row{{QStringLiteral("CONTRACTTYPE"), QStringLiteral("Fixed Term")},
                    {QStringLiteral("CONTRACTSTYLE"), QStringLiteral("Financial")}};
    struct Step {
        const char *column;
        QVariant value;
        const char *message;
    };
    // Each message is the first check that still fails. With both asset and code missing, the
    // asset is asked for first; a usage contract then also needs a reading name, and one of spaces
    // counts as missing. An empty message means the row is accepted.
    const Step steps[] = {
        {"", {}, "Please Select a Customer"},
        {"RECURRINGCUSTOMER", QStringLiteral("C5"), "Please Select a Billing Customer"},
        {"CUSTOMER", QStringLiteral("C6"), "Please Select a Code"},
        {"CONTRACTSTYLE", QStringLiteral("Customer Asset Service"), "Please Select an Asset"},
        {"CONTRACTSTYLE", QStringLiteral("Customer Usage Billing"), "Please Select an Asset"},
        {"ASSETNAME", QStringLiteral("A1"), "Please Select a Code"},
        {"LINECODE", QStringLiteral("SERVICE"), "Please Select a Reading Name"},
        {"READINGNAME", QStringLiteral("   "), "Please Select a Reading Name"},
        {"READINGNAME", QStringLiteral("Meter"), ""},
        {"CONTRACTTYPE", QString(), "Please Select a Contract Type"},
        {"CONTRACTTYPE", QStringLiteral("Ongoing"), ""},
        {"CONTRACTSTYLE", QString(), "Please Select a Contract Style"},
    };
    for (const Step &s : steps) {
        // An empty column name leaves the row as it is, so the first step checks the starting row.
        if (*s.column)
            row.insert(QLatin1String(s.column), s.value);
        EXPECT_EQ(invoicing::CheckNewContract(row), QLatin1String(s.message)) << s.column;
    }
    // A "Financial" contract needs no asset.
    row.insert(QStringLiteral("CONTRACTSTYLE"), QStringLiteral("Financial"));
    // The same row without its asset is accepted once the style is Financial; the reading name
    // left over from the steps does no harm.
    row.remove(QStringLiteral("ASSETNAME"));
    EXPECT_EQ(invoicing::CheckNewContract(row), QString());

    // After this restart the sequence comes to 5, which the contract made by hand already holds,
    // so the number is passed over and 6 is returned.
    exec(QStringLiteral("alter sequence INVOICECONTRACTNO restart with 4"));
    Contract handMade;
    handMade.no = 5;
    contract(handMade);
    EXPECT_EQ(invoicing::NextFreeContractNumber(), 6);
}

} // namespace
