// The key-figure, statistics and information pages of the Operations
// Centre, the procedures that compute their figures, and the guard that
// lets a stored statement run only when it is one select.

#include "crmtest.h"

#include "common/storedselect.h"
#include "core/fieldlookups.h"
#include "platform/db/dataset.h"

namespace {

class StoredSelectTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        addCustomer(QStringLiteral("Harbour Marine"));
        addCustomer(QStringLiteral("Quay Cafe"));
    }

    int customers() const { return count(QStringLiteral("select count(*) from CUSTOMERMASTER")); }

    static bool refused()
    {
        for (const ui::MessageRequest &m : ui::shownMessages())
            if (m.text == common::kOnlySelectStatement)
                return true;
        return false;
    }
};

TEST_F(StoredSelectTest, OnlyOneSelectRunsAndARefusalKeepsTheRows)
{
    db::SqlDataSet shown(&core::companyDatabase());
    ASSERT_TRUE(common::OpenStoredSelect(
        shown, QStringLiteral("select CUSTOMER from CUSTOMERMASTER where CUSTOMER = :COMPANYNAME"),
        {{QStringLiteral("COMPANYNAME"), QStringLiteral("Harbour Marine")}}));
    ASSERT_EQ(shown.recordCount(), 1);
    EXPECT_FALSE(refused());

    const struct {
        const char *sql;
    } refusals[] = {
        {"delete from CUSTOMERMASTER"},
        {"update CUSTOMERMASTER set CUSTOMERSTATUS = 'Closed'"},
        {"execute block as begin delete from CUSTOMERMASTER; end"},
        {"select CUSTOMER from CUSTOMERMASTER ; delete from CUSTOMERMASTER"},
        {"insert into CUSTOMERTYPES (CUSTOMERTYPE) values ('Gone') returning CUSTOMERTYPE"},
        {"select CUSTOMER from CUSTOMERMASTER with lock"},
        {"select CUSTOMER from CUSTOMERMASTER for update"},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.sql);
        ui::clearShownMessages();
        EXPECT_FALSE(common::IsSingleSelect(QLatin1String(c.sql)));
        EXPECT_FALSE(common::OpenStoredSelect(shown, QLatin1String(c.sql), {}));
        EXPECT_TRUE(refused());
        // The page still shows the row it showed, from the same statement.
        EXPECT_TRUE(shown.isActive());
        EXPECT_EQ(shown.recordCount(), 1);
        EXPECT_EQ(shown.fieldByName(QStringLiteral("CUSTOMER")).asString(), QStringLiteral("Harbour Marine"));
    }
    EXPECT_EQ(customers(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERTYPES where CUSTOMERTYPE = 'Gone'")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERMASTER where CUSTOMERSTATUS = 'Closed'")), 0);

    EXPECT_TRUE(common::IsSingleSelect(QStringLiteral("select CUSTOMER from CUSTOMERMASTER")));
    EXPECT_TRUE(common::IsSingleSelect(
        QStringLiteral("with T as (select CUSTOMER from CUSTOMERMASTER) select count(*) from T")));
}

TEST_F(StoredSelectTest, ASelectThatWouldWriteRunsReadOnly)
{
    // A select over a procedure that deletes is a select to the server; the
    // read-only transaction stops the delete.
    exec(QStringLiteral("create procedure TEST_PURGE returns (N integer) as begin "
                        "delete from CUSTOMERMASTER; N = 1; suspend; end"));
    db::SqlDataSet shown(&core::companyDatabase());
    ASSERT_TRUE(common::OpenStoredSelect(shown, QStringLiteral("select CUSTOMER from CUSTOMERMASTER order by 1"), {}));
    ASSERT_EQ(shown.recordCount(), 2);
    EXPECT_FALSE(common::OpenStoredSelect(shown, QStringLiteral("select N from TEST_PURGE"), {}));
    EXPECT_EQ(customers(), 2);
    EXPECT_TRUE(shown.isActive());
    EXPECT_EQ(shown.recordCount(), 2);
}

} // namespace
