// The lookups of output definitions over a real company database, and the
// reports folder.
#include "reportingtest.h"

#include "core/dbroutines.h"
#include "reporting/outputs/outputdefinitions.h"

using namespace reporting;

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace outputstestdetail {

class OutputsTest : public reportingtest::ReportingTest {
protected:
    void addOutput(const QString &name, int type, const QString &level, const QString &criteria,
                   const QString &masterSql = QString(), const QString &detail3 = QString())
    {
        exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, SELECTIONCRITERIA, "
                            "MASTERSQL, DETAILSQL3, DETAILCAPTION1, DETAILCAPTION12) "
                            "values (:N, :T, :L, :C, :M, :D3, :C1, :C12)"),
             {{QStringLiteral("N"), name},
              {QStringLiteral("T"), type},
              {QStringLiteral("L"), level},
              {QStringLiteral("C"), criteria},
              {QStringLiteral("M"), masterSql},
              {QStringLiteral("D3"), detail3},
              {QStringLiteral("C1"), level + QStringLiteral(" lines")},
              {QStringLiteral("C12"), level + QStringLiteral(" notes")}});
    }
};

} // namespace outputstestdetail
using namespace outputstestdetail;

TEST_F(OutputsTest, SingleCriterionReadsTheCompanyRowFirst)
{
    addOutput(QStringLiteral("Statement"), 0, kSystemLevel,
              QStringLiteral("\"Customer;CUSTOMER = :SCREENPARAM\",\"From Date;STATEMENTDATE >= :FROMDATE\""));
    addOutput(QStringLiteral("Statement"), 0, kCompanyLevel,
              QStringLiteral("\"Statement ID;CUSTOMERSTATEMENTHEADER.SYSUNIQUEID = :SCREENPARAM\""));
    QString name;
    EXPECT_TRUE(GetReportSingleCriterion(QStringLiteral("Statement"), name));
    EXPECT_EQ(name, QStringLiteral("Statement ID"));

    exec(QStringLiteral("delete from OUTPUTMASTER where OUTPUTLEVEL = 'Company'"));
    EXPECT_FALSE(GetReportSingleCriterion(QStringLiteral("Statement"), name));
    EXPECT_TRUE(name.isEmpty());

    // Quotes of either kind leave the name; another type or name is no row.
    addOutput(QStringLiteral("Docket"), 0, kSystemLevel, QStringLiteral("\"It's \"\"one\"\";X = :SCREENPARAM\""));
    EXPECT_TRUE(GetReportSingleCriterion(QStringLiteral("Docket"), name));
    EXPECT_EQ(name, QStringLiteral("Its one"));
    addOutput(QStringLiteral("Stock"), 4, kSystemLevel, QStringLiteral("\"Item;ITEMCODE = :SCREENPARAM\""));
    EXPECT_FALSE(GetReportSingleCriterion(QStringLiteral("Stock"), name));
    EXPECT_FALSE(GetReportSingleCriterion(QStringLiteral("Nothing"), name));
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

TEST_F(OutputsTest, InquiryDefinitionsAndTabCaptions)
{
    addOutput(QStringLiteral("Orders"), 4, kSystemLevel, QString(), QStringLiteral("select 'system' from RDB$DATABASE"),
              QStringLiteral("system detail"));
    addOutput(QStringLiteral("Orders"), 4, kCompanyLevel, QString(), QStringLiteral("select 'company' from RDB$DATABASE"),
              QStringLiteral("company detail"));
    struct Case {
        const char *which;
        const char *sql;
    };
    const Case cases[] = {
        {"MASTER", "select 'company' from RDB$DATABASE"},
        {"master", "select 'company' from RDB$DATABASE"},
        {"Detail3", "company detail"},
        {"DETAIL1", ""},
        {"DETAIL21", ""},
        {"DETAIL03", ""},
        {"LINES", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.which);
        EXPECT_EQ(GetInquiryDefinitionSQL(QStringLiteral("Orders"), QString::fromLatin1(c.which)),
                  QString::fromLatin1(c.sql));
    }
    EXPECT_TRUE(GetInquiryDefinitionSQL(QStringLiteral("Unknown"), QStringLiteral("MASTER")).isEmpty());

    const QStringList company = GetInquiryTabCaptions(QStringLiteral("Orders"), true);
    ASSERT_EQ(company.size(), 12);
    EXPECT_EQ(company.at(0), QStringLiteral("Company lines"));
    EXPECT_EQ(company.at(11), QStringLiteral("Company notes"));
    EXPECT_EQ(GetInquiryTabCaptions(QStringLiteral("Orders"), false).at(0), QStringLiteral("System lines"));
    EXPECT_EQ(GetInquiryTabCaptions(QStringLiteral("Unknown"), true), QStringList(12));
}

TEST_F(OutputsTest, TheDatabaseTakesOnlyKnownLevelsAndTypes)
{
    addOutput(QStringLiteral("Invoice"), 0, kCompanyLevel, QString());
    addOutput(QStringLiteral("Invoice"), 0, kSystemLevel, QString());
    addOutput(QStringLiteral("Invoice"), 1, kCompanyLevel, QString());
    // A definition file imported twice adds its definitions twice.
    addOutput(QStringLiteral("Invoice"), 0, kCompanyLevel, QString());
    EXPECT_ANY_THROW(addOutput(QStringLiteral("Other"), 0, QStringLiteral("User"), QString()));
    EXPECT_ANY_THROW(addOutput(QStringLiteral("Other"), 6, kSystemLevel, QString()));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OUTPUTMASTER")).toInt(), 4);
}

TEST_F(OutputsTest, AMissingAlternateReportsFolderFallsBackWithAWarning)
{
    core::RunState &r = core::run();
    const QString alternate = testsupport::scratchDir() + QStringLiteral("/shared-reports");
    QDir().mkpath(alternate);
    r.OverrideIniLoaded = true;
    r.OverrideReportsDir = alternate;
    EXPECT_EQ(core::GetReportsDirectory(), alternate + QLatin1Char('/'));
    EXPECT_TRUE(ui::shownMessages().isEmpty());

    r.OverrideReportsDir = alternate + QStringLiteral("/missing");
    const QString fallback = r.AppPath + QStringLiteral("Reports/");
    EXPECT_EQ(core::GetReportsDirectory(), fallback);
    const QString warning = QStringLiteral(
        "The alternate reports directory you have specified does not exist, the default will be used");
    EXPECT_EQ(messageTexts(), QStringList{warning});

    // Nobody at the screen: an output warning, no box.
    ui::clearShownMessages();
    r.QueueServiceMode = true;
    EXPECT_EQ(core::GetReportsDirectory(), fallback);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
    EXPECT_EQ(core::dmModule()->WarningList.last(), QStringLiteral("Warning: ") + warning);
}
