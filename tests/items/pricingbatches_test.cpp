// Price batches, price file updates and special pricing contracts:
// deleting an owner takes its dependants with it, and a posting writes
// every ticked price and the batch's status in one unit, or nothing.
#include "itemstest.h"

#include "core/messagedialog.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "items/pricing/pricereads.h"
#include "items/pricing/pricingbatches.h"
#include "platform/db/dberror.h"

namespace {

class PricingBatchTablesTest : public itemstest::ItemsTest {};

TEST_F(PricingBatchTablesTest, DeletingAnOwnerDeletesItsDependants)
{
    // Each kind of owner gets two owners with rows under both, so a delete that reached too far
    // would empty the survivor's list as well. Contract 4 has two product rows, 40 and 41, so that
    // one product row can be deleted first and the contract afterwards.
    for (const char *sql : {
             "insert into PRICINGBATCHUPDATE (PRICINGBATCHNO, UPDATETYPE) values (1, 'Sell Price')",
             "insert into PRICINGBATCHUPDATE (PRICINGBATCHNO, UPDATETYPE) values (2, 'Sell Price')",
             "insert into PRICINGBATCHUPDATELINES (PRICINGBATCHNO, LINECODE) values (1, 'P1')",
             "insert into PRICINGBATCHUPDATELINES (PRICINGBATCHNO, LINECODE) values (1, 'P2')",
             "insert into PRICINGBATCHUPDATELINES (PRICINGBATCHNO, LINECODE) values (2, 'P1')",
             "insert into PRICINGFILEUPDATE (PRICINGUPDATENO) values (1)",
             "insert into PRICINGFILEUPDATE (PRICINGUPDATENO) values (2)",
             "insert into PRICINGFILEUPDATELINES (PRICINGUPDATENO, LINECODE) values (1, 'P1')",
             "insert into PRICINGFILEUPDATELINES (PRICINGUPDATENO, LINECODE) values (2, 'P3')",
             "insert into SPECIALPRICINGHEADER (PRICINGCONTRACTNO, SPECIALPRICINGREFERENCE) values (4, 'A')",
             "insert into SPECIALPRICINGHEADER (PRICINGCONTRACTNO, SPECIALPRICINGREFERENCE) values (5, 'B')",
             "insert into SPECIALPRICING (PRICINGCONTRACTNO, SPECIALPRICINGNO, CODESELECTION) values (4, 40, 'P1')",
             "insert into SPECIALPRICING (PRICINGCONTRACTNO, SPECIALPRICINGNO, CODESELECTION) values (4, 41, 'P2')",
             "insert into SPECIALPRICING (PRICINGCONTRACTNO, SPECIALPRICINGNO, CODESELECTION) values (5, 50, 'P1')",
             "insert into SPECIALPRICINGFORECAST (PRICINGCONTRACTNO, SPECIALPRICINGNO, ITEMCODE, FORECASTQTY) "
             "values (4, 40, 'P1', 10)",
             "insert into SPECIALPRICINGFORECAST (PRICINGCONTRACTNO, SPECIALPRICINGNO, ITEMCODE, FORECASTQTY) "
             "values (4, 41, 'P2', 5)",
             "insert into SPECIALPRICINGFORECAST (PRICINGCONTRACTNO, SPECIALPRICINGNO, ITEMCODE, FORECASTQTY) "
             "values (5, 50, 'P1', 7)",
         })
        exec(QLatin1String(sql));
    const auto left = [this](const char *sql) { return committed(QLatin1String(sql)).toString(); };

    exec(QStringLiteral("delete from PRICINGBATCHUPDATE where PRICINGBATCHNO = 1"));
    EXPECT_EQ(left("select list(PRICINGBATCHNO || LINECODE) from PRICINGBATCHUPDATELINES"), QStringLiteral("2P1"));
    exec(QStringLiteral("delete from PRICINGFILEUPDATE where PRICINGUPDATENO = 1"));
    EXPECT_EQ(left("select list(PRICINGUPDATENO || LINECODE) from PRICINGFILEUPDATELINES"), QStringLiteral("2P3"));

    // A product row takes its forecasts; a contract its rows and theirs.
    exec(QStringLiteral("delete from SPECIALPRICING where SPECIALPRICINGNO = 41"));
    // Forecast 41 goes with its product row, while 40 of the same contract and 50 of the other
    // stay.
    EXPECT_EQ(left("select list(SPECIALPRICINGNO, ',') from SPECIALPRICINGFORECAST"), QStringLiteral("40,50"));
    exec(QStringLiteral("delete from SPECIALPRICINGHEADER where PRICINGCONTRACTNO = 4"));
    EXPECT_EQ(left("select list(SPECIALPRICINGNO, ',') from SPECIALPRICING"), QStringLiteral("50"));
    EXPECT_EQ(left("select list(SPECIALPRICINGNO, ',') from SPECIALPRICINGFORECAST"), QStringLiteral("50"));
}


// A "Sell Price" batch over P1, P2 (ticked) and P3 (not), and a "Specific
// Level" batch over P1 (which has a TRADE row) and P2 (which has none).
class PricingBatchPostingTest : public itemstest::ItemsTest {
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        // The lines carry their new figures already, so a posting can be tested without generating
        // them. P1's line has 0 as its price with tax and P2's has 26.45, which covers both ways a
        // sell price can be posted. Batch 2 is inserted without a status, and its INSERTPRICELEVEL
        // of 0 forbids adding the TRADE row that P2 lacks.
        for (const char *sql : {
                 "insert into ITEMMASTER (ITEMCODE, STDSELLPRICE, STDSELLPRICEINCTAX, STDBUYPRICE) values ('P1', 9.99, 11.49, 5)",
                 "insert into ITEMMASTER (ITEMCODE, STDSELLPRICE, STDSELLPRICEINCTAX, STDBUYPRICE) values ('P2', 20, 23, 12)",
                 "insert into ITEMMASTER (ITEMCODE, STDSELLPRICE, STDSELLPRICEINCTAX, STDBUYPRICE) values ('P3', 0, 0, 1)",
                 "insert into ITEMSELLPRICES (ITEMCODE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR) "
                 "values ('P1', 'TRADE', 'Std Sell Price', 0)",
                 "insert into ITEMBUYPRICES (ITEMCODE, SUPPLIER, SUPPLIERCODE, UNITBUYPRICE) values ('P1', 'S1', 'AB-1', 5)",
                 "insert into PRICINGBATCHUPDATE (PRICINGBATCHNO, UPDATETYPE, PRICINGBATCHSTATUS, PRICINGBATCHDATE) "
                 "values (1, 'Sell Price', 'Planned', '2026-01-05')",
                 "insert into PRICINGBATCHUPDATELINES (PRICINGBATCHNO, LINECODE, SELECTEDFORUPDATE, NEWPRICE, "
                 "NEWPRICEWITHTAX) values (1, 'P1', 1, 11.50, 0)",
                 "insert into PRICINGBATCHUPDATELINES (PRICINGBATCHNO, LINECODE, SELECTEDFORUPDATE, NEWPRICE, "
                 "NEWPRICEWITHTAX) values (1, 'P2', 1, 23.00, 26.45)",
                 "insert into PRICINGBATCHUPDATELINES (PRICINGBATCHNO, LINECODE, SELECTEDFORUPDATE, NEWPRICE) "
                 "values (1, 'P3', 0, 0)",
                 "insert into PRICINGBATCHUPDATE (PRICINGBATCHNO, UPDATETYPE, PRICELEVEL, CALCULATIONMETHOD, "
                 "INSERTPRICELEVEL) values (2, 'Specific Level', 'TRADE', 'Std Buy Price + (%Value)', 0)",
                 "insert into PRICINGBATCHUPDATELINES (PRICINGBATCHNO, LINECODE, SELECTEDFORUPDATE, PRICEFACTOR, NEWPRICE) "
                 "values (2, 'P1', 1, 30, 6.5)",
                 "insert into PRICINGBATCHUPDATELINES (PRICINGBATCHNO, LINECODE, SELECTEDFORUPDATE, PRICEFACTOR, NEWPRICE) "
                 "values (2, 'P2', 1, 20, 14.4)",
                 // While REFUSEP2 holds a row, P2's item row cannot be changed.
                 "create table REFUSEP2 (ON_ smallint)",
             })
            exec(QLatin1String(sql));
        // The exception and the REFUSEP2 table have to exist before the trigger that names them.
        // The table starts empty, so updates of P2 pass until a test puts a row in; the refusal
        // then comes from inside the database while a posting is writing.
        exec(QStringLiteral("create exception TEST_REFUSED 'P2 may not change now'"));
        exec(QStringLiteral("create trigger TEST_REFUSEP2 for ITEMMASTER before update position 50 as begin "
                            "if (new.ITEMCODE = 'P2' and exists (select 1 from REFUSEP2)) then exception TEST_REFUSED; end"));
    }

    QString prices() const
    {
        // The ordered subquery fixes the order in which LIST joins the items, and the prefix keeps
        // out codes that do not start with P, such as Q9 of the generation test.
        return committed(QStringLiteral("select list(ITEMCODE || '=' || STDSELLPRICE || '/' || STDSELLPRICEINCTAX, ',') "
                                        "from (select * from ITEMMASTER where ITEMCODE starting 'P' order by ITEMCODE)"))
            .toString();
    }
    QString batch(int no) const
    {
        return committed(QStringLiteral("select PRICINGBATCHSTATUS || '|' || PRICINGBATCHDATE from PRICINGBATCHUPDATE "
                                        "where PRICINGBATCHNO=:NO"),
                         {{QStringLiteral("NO"), no}})
            .toString();
    }
};

TEST_F(PricingBatchPostingTest, APostingWritesEveryTickedPriceOrNothing)
{
    exec(QStringLiteral("insert into REFUSEP2 values (1)"));
    // Caught by hand rather than with EXPECT_THROW so that the text can be checked: the failure
    // must be the trigger's and not some other database error.
    try {
        items::PostPricingBatch(1);
        ADD_FAILURE() << "posted over the refusal";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("P2 may not change now"))) << e.what();
    }
    // P1 is unchanged although nothing refused its own price, and the batch is still Planned with
    // its old date. That is what allows the same batch to be posted again once the refusal is
    // lifted.
    EXPECT_EQ(prices(), QStringLiteral("P1=9.9900/11.4900,P2=20.0000/23.0000,P3=0.0000/0.0000"));
    EXPECT_EQ(batch(1), QStringLiteral("Planned|2026-01-05"));

    exec(QStringLiteral("delete from REFUSEP2"));
    items::PostPricingBatch(1);
    // A price with tax of 0 leaves the stored one; P3 was not ticked.
    EXPECT_EQ(prices(), QStringLiteral("P1=11.5000/11.4900,P2=23.0000/26.4500,P3=0.0000/0.0000"));
    EXPECT_EQ(batch(1), QStringLiteral("Updated|") + QDate::currentDate().toString(Qt::ISODate));

    // Posted: not again, and neither the batch nor its lines change.
    EXPECT_THROW(items::PostPricingBatch(1), core::RecordRefused);
    // These are plain SQL statements, refused by the database itself with DbError, while the
    // posting routine above answers with RecordRefused. Code that changes posted batches has to
    // expect either one, depending on the way it goes in.
    for (const char *sql : {"update PRICINGBATCHUPDATELINES set NEWPRICE = 1 where PRICINGBATCHNO = 1",
                            "delete from PRICINGBATCHUPDATE where PRICINGBATCHNO = 1",
                            "update PRICINGBATCHUPDATE set PRICINGBATCHREFERENCE = 'x' where PRICINGBATCHNO = 1"})
        EXPECT_THROW(exec(QLatin1String(sql)), db::DbError) << sql;
    EXPECT_THROW(items::SetPricingBatchLinesSelected(1, false), db::DbError);
    // All three lines are still there, so the refused delete of the header did not take them
    // along.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PRICINGBATCHUPDATELINES where PRICINGBATCHNO = 1")).toInt(), 3);

    // A planned batch deleted takes its lines.
    exec(QStringLiteral("delete from PRICINGBATCHUPDATE where PRICINGBATCHNO = 2"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from PRICINGBATCHUPDATELINES where PRICINGBATCHNO = 2")).toInt(), 0);
}

TEST_F(PricingBatchPostingTest, ALevelBatchInsertsMissingRowsOnlyWhenAsked)
{
    const auto levels = [this] {
        return committed(QStringLiteral("select list(ITEMCODE || '=' || CALCULATIONMETHOD || '/' || "
                                        "cast(PRICEFACTOR as numeric(9,2)), ',') from (select * from ITEMSELLPRICES "
                                        "where PRICELEVEL = 'TRADE' order by ITEMCODE)"))
            .toString();
    };
    // P2 has a ticked line but no TRADE row, and the batch does not ask for rows to be added: the
    // line is passed over without an error. P1's row takes the batch's method and the line's
    // factor, in place of Std Sell Price and 0.
    items::PostPricingBatch(2);
    EXPECT_EQ(levels(), QStringLiteral("P1=Std Buy Price + (%Value)/30.00"));
    EXPECT_EQ(prices(), QStringLiteral("P1=9.9900/11.4900,P2=20.0000/23.0000,P3=0.0000/0.0000")) << "no price for a level";

    // The same kind of batch with INSERTPRICELEVEL 1, over P2 alone. Its line has no NEWPRICE, as
    // a level posting writes the method and the factor.
    exec(QStringLiteral("insert into PRICINGBATCHUPDATE (PRICINGBATCHNO, UPDATETYPE, PRICELEVEL, CALCULATIONMETHOD, "
                        "INSERTPRICELEVEL) values (3, 'Specific Level', 'TRADE', 'Std Buy Price + (%Value)', 1)"));
    exec(QStringLiteral("insert into PRICINGBATCHUPDATELINES (PRICINGBATCHNO, LINECODE, SELECTEDFORUPDATE, PRICEFACTOR) "
                        "values (3, 'P2', 1, 20)"));
    items::PostPricingBatch(3);
    EXPECT_EQ(levels(), QStringLiteral("P1=Std Buy Price + (%Value)/30.00,P2=Std Buy Price + (%Value)/20.00"));
}

TEST_F(PricingBatchPostingTest, SelectAllTicksTheBatchOrTheListedLines)
{
    const auto ticked = [this] {
        return committed(QStringLiteral("select list(LINECODE || '=' || SELECTEDFORUPDATE, ',') from (select * from "
                                        "PRICINGBATCHUPDATELINES where PRICINGBATCHNO = 1 order by SYSUNIQUEID)"))
            .toString();
    };
    items::SetPricingBatchLinesSelected(1, true);
    EXPECT_EQ(ticked(), QStringLiteral("P1=1,P2=1,P3=1"));
    const qint64 p1 = committed(QStringLiteral("select SYSUNIQUEID from PRICINGBATCHUPDATELINES where PRICINGBATCHNO = 1 "
                                               "and LINECODE = 'P1'"))
                          .toLongLong();
    // The optional list names lines by SYSUNIQUEID and limits the change to them; without it the
    // call covers the whole batch, as in the next one.
    items::SetPricingBatchLinesSelected(1, false, {p1});
    EXPECT_EQ(ticked(), QStringLiteral("P1=0,P2=1,P3=1"));
    items::SetPricingBatchLinesSelected(1, false);
    EXPECT_EQ(ticked(), QStringLiteral("P1=0,P2=0,P3=0"));
    EXPECT_EQ(committed(QStringLiteral("select list(SELECTEDFORUPDATE) from PRICINGBATCHUPDATELINES where "
                                       "PRICINGBATCHNO = 2")).toString(),
              QStringLiteral("1,1"))
        << "another batch's lines stay";

    // Ticking all lines spares each line the look at its header for that
    // statement alone: inside a longer unit that then posts the batch, its
    // lines refuse a change again before the unit ends.
    db::Transaction &write = *core::dmModule()->WriteTransaction;
    {
        // The unit is opened on the main data module's write transaction, and the select call
        // below becomes part of it instead of committing by itself.
        db::UnitOfWork outer(&write);
        items::SetPricingBatchLinesSelected(1, true);
        db::execSql(core::companyDatabase(),
                    QStringLiteral("update PRICINGBATCHUPDATE set PRICINGBATCHSTATUS = 'Updated' where PRICINGBATCHNO = 1"),
                    {}, &write);
        // Refused although nothing has been committed yet: the database judges the line by the
        // status its header has inside this transaction. If the exemption of the bulk tick lasted
        // until the end of the unit, this update would go through.
        EXPECT_THROW(db::execSql(core::companyDatabase(),
                                 QStringLiteral("update PRICINGBATCHUPDATELINES set NEWPRICE = 1 where PRICINGBATCHNO = 1"),
                                 {}, &write),
                     db::DbError);
    }
    // The block ended without a commit, so the ticks are undone together with the status; had the
    // select call committed on its own, the lines would read 1 here.
    EXPECT_EQ(ticked(), QStringLiteral("P1=0,P2=0,P3=0")) << "the unit left unfinished is rolled back";
}

TEST_F(PricingBatchPostingTest, AFileUpdateWritesBuyPricesAndTheSuppliersRow)
{
    // P1 has a buy price row for S1; P3 has none and is listed twice, at 2 and then at 2.5. The
    // second file update names no supplier, and its line gives no price with tax.
    for (const char *sql : {
             "insert into PRICINGFILEUPDATE (PRICINGUPDATENO, UPDATETYPE, MATCHEDTOCODE, MATCHEDSUPPLIER) "
             "values (1, 'Buy Price', 'Suppliers Code', 'S1')",
             "insert into PRICINGFILEUPDATELINES (PRICINGUPDATENO, LINECODE, OLDPRICE, NEWPRICE) values (1, 'P1', 5, 6)",
             "insert into PRICINGFILEUPDATELINES (PRICINGUPDATENO, LINECODE, OLDPRICE, NEWPRICE) values (1, 'P3', 1, 2)",
             "insert into PRICINGFILEUPDATELINES (PRICINGUPDATENO, LINECODE, OLDPRICE, NEWPRICE) values (1, 'P3', 1, 2.5)",
             "insert into PRICINGFILEUPDATE (PRICINGUPDATENO, UPDATETYPE, MATCHEDTOCODE) values (2, 'Sell Price', 'Item Code')",
             "insert into PRICINGFILEUPDATELINES (PRICINGUPDATENO, LINECODE, OLDPRICE, NEWPRICE) values (2, 'P2', 20, 21)",
         })
        exec(QLatin1String(sql));
    items::PostPricingFileUpdate(1);
    // P3 gets its standard buy price although S1 has no row for it; P2 is not in this file update
    // and keeps 12.
    EXPECT_EQ(committed(QStringLiteral("select list(ITEMCODE || '=' || STDBUYPRICE, ',') from (select * from ITEMMASTER "
                                       "where ITEMCODE starting 'P' order by ITEMCODE)")).toString(),
              QStringLiteral("P1=6.0000,P2=12.0000,P3=2.5000"))
        << "a code listed twice ends with its last price";
    EXPECT_EQ(committed(QStringLiteral("select UNITBUYPRICE from ITEMBUYPRICES where ITEMCODE = 'P1'")).toString(),
              QStringLiteral("6.0000"));
    EXPECT_EQ(committed(QStringLiteral("select PRICINGUPDATESTATUS from PRICINGFILEUPDATE where PRICINGUPDATENO = 1"))
                  .toString(),
              QStringLiteral("Updated"));
    EXPECT_THROW(items::PostPricingFileUpdate(1), core::RecordRefused);

    items::PostPricingFileUpdate(2);
    // P2's sell price goes from 20 to 21 while its price with tax stays 23: it is not worked out
    // from the new price here.
    EXPECT_EQ(prices(), QStringLiteral("P1=9.9900/11.4900,P2=21.0000/23.0000,P3=0.0000/0.0000"))
        << "the sell price only";
}


// Lines of a batch: the codes of its ranges in code order, each with its
// old price, reference value and the new price of the rule rounded by the
// company's style to the batch's step.
TEST_F(PricingBatchPostingTest, GenerationMakesALinePerCodeOfTheRanges)
{
    // Batch 7 is limited by category and batch 8 by code, and a range left null does not limit. Q9
    // falls outside both batches, and P3 belongs to the first only.
    for (const char *sql : {
             "update PRICINGRULES set ROUNDSTYLE = 'Round Up'",
             "update ITEMMASTER set ITEMCATEGORY = 'C1' where ITEMCODE in ('P1', 'P2', 'P3')",
             "insert into ITEMMASTER (ITEMCODE, ITEMCATEGORY, STDSELLPRICE) values ('Q9', 'C2', 50)",
             "insert into PRICINGBATCHUPDATE (PRICINGBATCHNO, UPDATETYPE, CALCULATIONMETHOD, PRICEFACTOR, "
             "NEARESTAMOUNT, FROMCATEGORY, TOCATEGORY) values (7, 'Sell Price', 'Std Sell Price', 15, 0.05, 'C1', 'C1')",
             "insert into PRICINGBATCHUPDATE (PRICINGBATCHNO, UPDATETYPE, PRICELEVEL, CALCULATIONMETHOD, PRICEFACTOR, "
             "NEARESTAMOUNT, FROMCODE, TOCODE) values (8, 'Specific Level', 'TRADE', 'Std Buy Price + (%Value)', 20, "
             "0, 'P1', 'P2')",
         })
        exec(QLatin1String(sql));
    // The last part is the line's own factor, blank when null. Sell price lines end in a bare
    // slash, while level lines show their factor, the value a level posting writes.
    const auto lines = [this](int no) {
        return committed(QStringLiteral("select list(LINECODE || '=' || OLDPRICE || '/' || REFERENCEVALUE || '/' || "
                                        "NEWPRICE || '/' || coalesce(cast(PRICEFACTOR as numeric(9,2)), ''), ',') "
                                        "from (select * from PRICINGBATCHUPDATELINES where PRICINGBATCHNO = :NO "
                                        "order by SYSUNIQUEID)"),
                         {{QStringLiteral("NO"), no}})
            .toString();
    };
    EXPECT_EQ(items::GenerateBatchPriceLines(7), 3);
    // 9.99 + 15 % is 11.4885, which goes up to 11.50 at the step of 0.05; 20 + 15 % is exactly 23
    // and does not move up a step. P3 has a price of 0 and still gets a line, at 0. The reference
    // value is the standard buy price.
    EXPECT_EQ(lines(7), QStringLiteral("P1=9.9900/5.0000/11.5000/,P2=20.0000/12.0000/23.0000/,"
                                       "P3=0.0000/1.0000/0.0000/"));
    EXPECT_EQ(items::GenerateBatchPriceLines(7), 0) << "a batch with lines keeps them";
    // The old prices are 9.99 and 20, the same as the standard sell prices, even for P2, which has
    // no TRADE row.
    EXPECT_EQ(items::GenerateBatchPriceLines(8), 2);
    // 5 + 20 % and 12 + 20 %, to the default step of 0.01.
    EXPECT_EQ(lines(8), QStringLiteral("P1=9.9900/5.0000/6.0000/20.00,P2=20.0000/12.0000/14.4000/20.00"));
}


TEST_F(PricingBatchPostingTest, TheLineRulesGiveTheFiguresAndPricesOfALine)
{
    using Figures = items::BatchLineFigures;
    const auto d = [](const char *t) { return db::Decimal::parse(QLatin1String(t)); };
    struct Case {
        const char *type, *newPrice, *oldPrice, *reference;
        std::optional<const char *> margin, diff, change;
    };
    // Margin is the new price less the reference, over the new price: (11.50 - 5) / 11.50 gives
    // 56.52. The change is in whole percent: 1.51 / 9.99 is 15.1 % and gives 15. A sell price of 0
    // has no figures at all, which differs from figures of 0, and a buy price has no margin. With
    // an old price of 0 the change is given as 0, since there is nothing to divide by.
    const Case cases[] = {
        {"Sell Price", "11.50", "9.99", "5", "56.52", "1.51", "15"},
        {"Sell Price", "23.00", "20", "12", "47.83", "3.00", "15"},
        {"Sell Price", "0", "0", "1", std::nullopt, std::nullopt, std::nullopt},
        {"Buy Price", "6", "5", "4", std::nullopt, "1.00", "20"},
        {"Specific Level", "6.5", "0", "5", "23.08", "6.50", "0"},
    };
    for (const Case &c : cases) {
        const Figures f = items::BatchLineCalculatedFigures(QLatin1String(c.type), d(c.newPrice), d(c.oldPrice),
                                                            d(c.reference));
        // Equal when both are absent or both hold the same value; presence is compared first so
        // that an empty optional is not dereferenced.
        const auto same = [&](const std::optional<db::Decimal> &got, const std::optional<const char *> &want) {
            return got.has_value() == want.has_value() && (!got || *got == d(*want));
        };
        EXPECT_TRUE(same(f.Margin, c.margin)) << c.type << " " << c.newPrice;
        EXPECT_TRUE(same(f.ValueDiff, c.diff)) << c.type << " " << c.newPrice;
        EXPECT_TRUE(same(f.ChangePercent, c.change)) << c.type << " " << c.newPrice;
    }

    // "New Value" 30 on P1 (buy price 5) of a "Std Buy Price + (%Value)"
    // level, whatever the case of the method's name; and a +15 % sell
    // price rounded up to 0.05.
    items::ItemPriceBases bases;
    bases.StdBuyPrice = d("5");
    bases.StdSellPrice = d("9.99");
    // 5 + 30 % is 6.50 for both spellings, already exact at the step of 0.01, so the rounding
    // style does not affect it.
    for (const char *method : {"Std Buy Price + (%Value)", "std buy price + (%value)"})
        EXPECT_EQ(items::BatchLevelLineNewPrice(QLatin1String(method), d("30"), bases, d("0.01"),
                                                items::RoundStyle::Up),
                  d("6.50"))
            << method;
    EXPECT_EQ(items::BatchLineNewPrice(d("9.99"), d("15"), d("0.05"), items::RoundStyle::Up), d("11.50"));
    EXPECT_EQ(items::BatchLineNewPrice(d("-12.01"), d("0"), d("0.05"), items::RoundStyle::Up), d("-11.95"));

    // Prices with the tax of a group at 15 %: a changed price gives its
    // price with tax, a changed price with tax the price again.
    for (const char *sql : {"insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
                            "update SYSTEMMASTER set DEFAULTSALESTAXGROUP = 'RETAIL'",
                            "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('RETAIL', 'G15', 'GST')"})
        exec(QLatin1String(sql));
    // The rate is found from the company's default sales tax group together with the group passed
    // in: RETAIL and G15 lead to the code GST at 15. The previous price and price with tax go in
    // as the second and third arguments; price and withTax are changed in place.
    db::Money price = d("11.50"), withTax = d("0");
    // The price moved from 9.99 to 11.50 and the price with tax did not move, so the latter is
    // worked out: 11.50 x 1.15 = 13.225, with no rounding to a price step.
    items::ApplyBatchLineTaxRules(QStringLiteral("G15"), d("9.99"), d("0"), price, withTax);
    EXPECT_EQ(withTax, d("13.225"));
    EXPECT_EQ(price, d("11.50"));
    price = d("11.50");
    withTax = d("23");
    // Now the price is as before and the price with tax moved from 13.225 to 23, so the
    // calculation runs backwards: 23 / 1.15 = 20.
    items::ApplyBatchLineTaxRules(QStringLiteral("G15"), d("11.50"), d("13.225"), price, withTax);
    EXPECT_EQ(price, d("20"));
    EXPECT_EQ(withTax, d("23"));
}

} // namespace

namespace {

// One set of price rules: each line a batch is generated with carries the
// new price and price with tax that the lines page's own routines give that
// line (the rule, its rounding, then the tax rules of a saved line), over
// 1,000 items with a tax group at 15 %, under each rounding style, with
// negative prices and method names in lower case.
class PricingBatchParityTest : public itemstest::ItemsTest {};

TEST_F(PricingBatchParityTest, GeneratedLinesHoldWhatTheLineRulesGive)
{
    // Has to match the 1000 in the block below and the range R0001 to R1000 of the batches, as
    // both the generated and the compared lines are counted against it.
    constexpr int kCodes = 1000;
    // The codes are padded to four digits so that their text order is their number order and the
    // range from R0001 to R1000 takes them all; unpadded, R2 would sort after R1000. R0001 gets
    // -12.01 afterwards, by a separate update, for the worked figure at the end of the test.
    for (const char *sql : {
             "insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
             "update SYSTEMMASTER set DEFAULTSALESTAXGROUP = 'RETAIL'",
             "insert into TAXMATRIX (COMPANYTAXGROUP, PRODUCTTAXGROUP, TAXCODE) values ('RETAIL', 'G15', 'GST')",
             // Sell prices from -4 to 20 and buy prices from -2 to 13, to four
             // decimals, many of them shared; every seventh item has no tax
             // group.
             "execute block as declare i integer = 1; begin while (i <= 1000) do begin "
             "insert into ITEMMASTER (ITEMCODE, TAXGROUP, STDSELLPRICE, STDBUYPRICE) values ("
             "'R' || lpad(:i, 4, '0'), iif(mod(:i, 7) = 0, null, 'G15'), "
             "(mod(:i * 37, 2400) - 400) / 100.0 + mod(:i, 3) * 0.0033, "
             "(mod(:i * 53, 1500) - 200) / 100.0 + mod(:i, 5) * 0.0007); i = i + 1; end end",
             "update ITEMMASTER set STDSELLPRICE = -12.01 where ITEMCODE = 'R0001'",
         })
        exec(QLatin1String(sql));
    const auto d = [](const char *t) { return db::Decimal::parse(QLatin1String(t)); };
    struct Batch {
        const char *type, *method, *factor, *step;
    };
    // Factors and steps are text, so that one exact value serves both as the query parameter and,
    // through d, as the argument of the line rules. The rows cover a lowered price (-3), steps
    // from 0.01 to 0.25, and method names in mixed, lower and upper case.
    const Batch batches[] = {
        {"Sell Price", "Std Sell Price", "7.5", "0.05"},
        {"Sell Price", "std sell price", "-3", "0.10"},
        {"Specific Level", "std buy price + (%value)", "12.5", "0.25"},
        {"Specific Level", "STD SELL PRICE - ($VALUE)", "1.3", "0.01"},
    };
    // The empty entry is stored as null, for a company with no style set. Four styles by four
    // batches make 16 batches and 16,000 lines to compare.
    const QStringList styles = {QStringLiteral("Round Up"), QStringLiteral("Round Down"),
                                QStringLiteral("Round Standard"), QString()};
    // The number rises across both loops because a batch that already has lines gets no new ones,
    // so each combination needs a batch of its own. The final check relies on number 1 being the
    // first style with the first batch: Round Up, 7.5 % and 0.05.
    int no = 0;
    for (const QString &style : styles) {
        // The style must be in place before generation, which rounds by it; the line rules below
        // read the same setting back through CompanyRoundStyle.
        exec(QStringLiteral("update PRICINGRULES set ROUNDSTYLE = :STYLE"),
             {{QStringLiteral("STYLE"), style.isEmpty() ? QVariant() : QVariant(style)}});
        for (const Batch &b : batches) {
            ++no;
            exec(QStringLiteral("insert into PRICINGBATCHUPDATE (PRICINGBATCHNO, UPDATETYPE, PRICELEVEL, "
                                "CALCULATIONMETHOD, PRICEFACTOR, NEARESTAMOUNT, FROMCODE, TOCODE) "
                                "values (:NO, :TYPE, 'TRADE', :METHOD, :FACTOR, :STEP, 'R0001', 'R1000')"),
                 {{QStringLiteral("NO"), no},
                  {QStringLiteral("TYPE"), QLatin1String(b.type)},
                  {QStringLiteral("METHOD"), QLatin1String(b.method)},
                  {QStringLiteral("FACTOR"), QLatin1String(b.factor)},
                  {QStringLiteral("STEP"), QLatin1String(b.step)}});
            ASSERT_EQ(items::GenerateBatchPriceLines(no), kCodes) << b.type << " " << b.method;

            // Line by line, the routines of the lines page: a "Sell Price"
            // line's rule over its sell price, a level line's rule with its
            // "New Value" over the bases the page reads for the code; then
            // the price with tax of a line saved with a new price.
            const items::RoundStyle rounding = items::RoundStyleOf(items::CompanyRoundStyle());
            db::Database &database = core::companyDatabase();
            db::Transaction read(&database, db::TransactionParams::read());
            // An item without a tax group comes out as an empty string, which is then passed to
            // the tax rules as the group. The factor in column 3 is used for level lines only.
            db::Query lines(&database,
                            QStringLiteral("select L.LINECODE, L.NEWPRICE, L.NEWPRICEWITHTAX, L.PRICEFACTOR, "
                                           "coalesce(I.TAXGROUP, '') from PRICINGBATCHUPDATELINES L "
                                           "join ITEMMASTER I on I.ITEMCODE = L.LINECODE "
                                           "where L.PRICINGBATCHNO = :NO order by L.SYSUNIQUEID"),
                            &read);
            lines.setParam(QStringLiteral("NO"), no);
            lines.execute();
            // The first counter guards against a loop that passes because it saw too few rows; the
            // second counts the mismatches.
            int compared = 0;
            int wrong = 0;
            while (lines.next()) {
                const QString code = lines.value(0).toString();
                const auto base = [&](const char *column) {
                    return db::Decimal::fromDouble(core::GetFloatFieldByKey(
                        QStringLiteral("ITEMMASTER"), QLatin1String(column), code, QStringLiteral("ITEMCODE")));
                };
                db::Money price, withTax;
                // The rule for a sell price line takes no method name: the factor is a percentage
                // on the standard sell price. A level line finds its base through the method, so
                // it is given all five prices and costs to choose from.
                if (QLatin1String(b.type) == QLatin1String("Sell Price")) {
                    price = items::BatchLineNewPrice(base("STDSELLPRICE"), d(b.factor), d(b.step), rounding);
                } else {
                    items::ItemPriceBases bases;
                    bases.StdSellPrice = base("STDSELLPRICE");
                    bases.StdBuyPrice = base("STDBUYPRICE");
                    bases.LastCost = base("LASTCOST");
                    bases.AverageCost = base("AVERAGECOST");
                    bases.StandardCost = base("STANDARDCOST");
                    // A level line holds its own copy of the batch's factor. It is checked here
                    // because the price below is worked out from the line's value, not the
                    // batch's.
                    EXPECT_EQ(db::Decimal::fromDouble(lines.value(3).toDouble()), d(b.factor)) << code.toStdString();
                    price = items::BatchLevelLineNewPrice(QLatin1String(b.method),
                                                          db::Decimal::fromDouble(lines.value(3).toDouble()), bases,
                                                          d(b.step), rounding);
                }
                // No previous figures are passed, so the price counts as new and the price with
                // tax follows from it: -12.85 leads to -14.7775.
                items::ApplyBatchLineTaxRules(lines.value(4).toString(), std::nullopt, std::nullopt, price, withTax);
                const db::Decimal stored = items::pricing::decimalOf(lines.value(1));
                const db::Decimal storedWithTax = items::pricing::decimalOf(lines.value(2));
                if (!(stored == price) || !(storedWithTax == withTax)) {
                    // At most five mismatches per batch are spelled out; the total is still
                    // reported after the loop.
                    if (++wrong <= 5)
                        ADD_FAILURE() << b.type << " " << b.method << " " << style.toStdString() << " " << code.toStdString()
                                      << ": stored " << stored.toString().toStdString() << "/"
                                      << storedWithTax.toString().toStdString() << ", the line rules give "
                                      << price.toString().toStdString() << "/" << withTax.toString().toStdString();
                }
                ++compared;
            }
            lines.close();
            read.commit();
            EXPECT_EQ(compared, kCodes);
            EXPECT_EQ(wrong, 0) << b.type << " " << b.method << " " << style.toStdString();
        }
    }
    // What was compared is the rules' own: -12.01 + 7.5 % is -12.91075,
    // rounded up to 0.05 (toward zero, as for every negative price) -12.85,
    // and with the tax of 15 % -14.7775.
    EXPECT_EQ(committed(QStringLiteral("select NEWPRICE || '/' || NEWPRICEWITHTAX from PRICINGBATCHUPDATELINES "
                                       "where PRICINGBATCHNO = 1 and LINECODE = 'R0001'"))
                  .toString(),
              QStringLiteral("-12.8500/-14.7775"));
}

} // namespace
