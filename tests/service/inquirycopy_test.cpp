// An inquiry copied from one pack into another or into its own: the copy
// lands after the target pack's last inquiry with all its definitions, a
// copy into the same pack is a second row, and the statistics the pack
// keeps per inquiry name are never doubled.
#include "../crm/masterstest.h"

#include "core/fieldlookups.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

namespace {

class InquiryCopyTest : public masterstest::MastersTest {
protected:
    QVariant copy(const char *pack, const char *type, const char *name, const char *target)
    {
        // As the program runs it: in a writing transaction of its own.
        db::Database &d = core::companyDatabase();
        const QVariant before = db::selectValue(d, QStringLiteral("select max(SYSUNIQUEID) from MOBILITYINQUIRYPACKCONTENT"));
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::execSql(d, QStringLiteral("execute procedure COPY_INQUIRYCONTENT(:P, :T, :N, :G)"),
                        {{QStringLiteral("P"), QLatin1String(pack)}, {QStringLiteral("T"), QLatin1String(type)},
                         {QStringLiteral("N"), QLatin1String(name)}, {QStringLiteral("G"), QLatin1String(target)}},
                        &t);
        });
        // The row the copy made, if any.
        const QVariant after = db::selectValue(d, QStringLiteral("select max(SYSUNIQUEID) from MOBILITYINQUIRYPACKCONTENT"));
        return after == before ? QVariant() : after;
    }
    QString rowsOf(const char *pack)
    {
        return committed(QStringLiteral("select list(INQUIRYNAME || ':' || INQUIRYSEQUENCE || ':' || "
                                        "coalesce(HEADERSQL, '-'), ' ') from (select * from "
                                        "MOBILITYINQUIRYPACKCONTENT where PACKNAME = :P order by SYSUNIQUEID)"),
                         {{QStringLiteral("P"), QLatin1String(pack)}})
            .toString();
    }
    QString statsOf(const char *pack)
    {
        return committed(QStringLiteral("select list(INQUIRYNAME || ':' || STATISTICSNAME || ':' || "
                                        "STATISTICSSEQUENCE, ' ') from (select * from MOBILITYINQUIRYPACKSTATS "
                                        "where PACKNAME = :P order by STATISTICSSEQUENCE, SYSUNIQUEID)"),
                         {{QStringLiteral("P"), QLatin1String(pack)}})
            .toString();
    }
};

TEST_F(InquiryCopyTest, ACopyFollowsTheTargetPacksLastInquiryAndNeverDoublesItsStatistics)
{
    exec("insert into MOBILITYINQUIRYPACKS (PACKNAME) values ('FIELD')");
    exec("insert into MOBILITYINQUIRYPACKS (PACKNAME) values ('OFFICE')");
    exec("insert into MOBILITYINQUIRYPACKCONTENT (PACKNAME, INQUIRYTYPE, INQUIRYNAME, INQUIRYSEQUENCE, HEADERSQL) "
         "values ('FIELD', 'CUSTOMERINQUIRY', 'Balances', 10, 'CUSTOMERMASTER')");
    exec("insert into MOBILITYINQUIRYPACKCONTENT (PACKNAME, INQUIRYTYPE, INQUIRYNAME, INQUIRYSEQUENCE) "
         "values ('FIELD', 'JOBINQUIRY', 'Open jobs', 20)");
    exec("insert into MOBILITYINQUIRYPACKSTATS (PACKNAME, INQUIRYNAME, STATISTICSSEQUENCE, STATISTICSNAME) "
         "values ('FIELD', 'Balances', 10, 'Owing')");
    exec("insert into MOBILITYINQUIRYPACKSTATS (PACKNAME, INQUIRYNAME, STATISTICSSEQUENCE, STATISTICSNAME) "
         "values ('FIELD', 'Balances', 20, 'Overdue')");

    struct Step {
        const char *target, *rows, *stats;
        const char *otherPack, *otherRows;
    };
    const Step steps[] = {
        // Into its own pack: a second row after the last (20), the shared
        // statistics as they were.
        {"FIELD", "Balances:10:CUSTOMERMASTER Open jobs:20:- Balances:30:CUSTOMERMASTER",
         "Balances:Owing:10 Balances:Overdue:20", "OFFICE", ""},
        // Into an empty pack: the first row (10), with the statistics.
        {"OFFICE", "Balances:10:CUSTOMERMASTER", "Balances:Owing:10 Balances:Overdue:20", "FIELD",
         "Balances:10:CUSTOMERMASTER Open jobs:20:- Balances:30:CUSTOMERMASTER"},
        // Again: a second row (20), the statistics not copied twice.
        {"OFFICE", "Balances:10:CUSTOMERMASTER Balances:20:CUSTOMERMASTER", "Balances:Owing:10 Balances:Overdue:20",
         "FIELD", "Balances:10:CUSTOMERMASTER Open jobs:20:- Balances:30:CUSTOMERMASTER"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.rows);
        const QVariant made = copy("FIELD", "CUSTOMERINQUIRY", "Balances", s.target);
        ASSERT_FALSE(made.isNull());
        EXPECT_EQ(committed(QStringLiteral("select PACKNAME || ':' || INQUIRYTYPE from MOBILITYINQUIRYPACKCONTENT "
                                           "where SYSUNIQUEID = :K"),
                            {{QStringLiteral("K"), made}})
                      .toString(),
                  QLatin1String(s.target) + QStringLiteral(":CUSTOMERINQUIRY"));
        EXPECT_EQ(rowsOf(s.target), QLatin1String(s.rows));
        EXPECT_EQ(statsOf(s.target), QLatin1String(s.stats));
        EXPECT_EQ(rowsOf(s.otherPack), QLatin1String(s.otherRows));
    }
    EXPECT_EQ(statsOf("FIELD"), "Balances:Owing:10 Balances:Overdue:20");

    // A source that is not there, or no target: nothing written.
    for (const auto &[type, target] : {std::pair{"JOBINQUIRY", "OFFICE"}, std::pair{"CUSTOMERINQUIRY", " "}}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(copy("FIELD", type, "Balances", target).isNull());
    }
    EXPECT_EQ(count("select count(*) from MOBILITYINQUIRYPACKCONTENT"), 5);
}

} // namespace
