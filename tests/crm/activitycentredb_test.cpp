// The OC Rules under the names the operations centre reads, and the one
// calendar reminder a resource keeps for an event.

#include "crmtest.h"

namespace {

class ActivityCentreDbTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        if (count(QStringLiteral("select count(*) from OPCENTRERULES")) == 0)
            exec(QStringLiteral("insert into OPCENTRERULES default values"));
    }
};

TEST_F(ActivityCentreDbTest, TheCentresNamesReadTheEditorsColumns)
{
    exec(QStringLiteral("update OPCENTRERULES set ACTIVITYDAYSBACK = 90, INVOICEDHISTORYDAYSBACK = 365, "
                        "JOBINFOSQL = 'select ORDERNUMBER from JOBHEADER where CUSTOMER = :COMPANYNAME', "
                        "INCLUDESIGNATUREONREPLY = 1"));
    EXPECT_EQ(committed(QStringLiteral("select DAYSBACK from OPCENTRERULES")).toInt(), 90);
    const QVariant days = committed(QStringLiteral("select PRODUCTHISTORYDAYSBACK from OPCENTRERULES"));
    EXPECT_EQ(days.typeId(), QMetaType::QString);
    EXPECT_EQ(days.toString(), QStringLiteral("365"));
    // The history page's caption is built from it as text.
    EXPECT_EQ(committed(QStringLiteral("select 'Invoiced History for  ' || PRODUCTHISTORYDAYSBACK || ' Days' "
                                       "from OPCENTRERULES"))
                  .toString(),
              QStringLiteral("Invoiced History for  365 Days"));
    EXPECT_EQ(committed(QStringLiteral("select JOBSINFOSQL from OPCENTRERULES")).toString(),
              QStringLiteral("select ORDERNUMBER from JOBHEADER where CUSTOMER = :COMPANYNAME"));
    EXPECT_EQ(committed(QStringLiteral("select REPLYSIGNATURE from OPCENTRERULES")).toInt(), 1);

    // Changed in the editor, the names follow; cleared, they are empty.
    exec(QStringLiteral("update OPCENTRERULES set ACTIVITYDAYSBACK = 30, INCLUDESIGNATUREONREPLY = 0"));
    EXPECT_EQ(committed(QStringLiteral("select DAYSBACK from OPCENTRERULES")).toInt(), 30);
    EXPECT_EQ(committed(QStringLiteral("select REPLYSIGNATURE from OPCENTRERULES")).toInt(), 0);
    exec(QStringLiteral("update OPCENTRERULES set ACTIVITYDAYSBACK = null, INVOICEDHISTORYDAYSBACK = null, "
                        "JOBINFOSQL = null, INCLUDESIGNATUREONREPLY = null"));
    for (const char *column : {"DAYSBACK", "PRODUCTHISTORYDAYSBACK", "JOBSINFOSQL", "REPLYSIGNATURE"}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(committed(QStringLiteral("select %1 from OPCENTRERULES").arg(QLatin1String(column))).isNull());
    }
}

TEST_F(ActivityCentreDbTest, AResourceKeepsOneReminderPerEvent)
{
    const auto add = [this](const QString &resource, int activity) {
        exec(QStringLiteral("insert into ACTIVITYREMINDERS (RESOURCENAME, ACTIVITYID) values (:R, :A)"),
             {{QStringLiteral("R"), resource}, {QStringLiteral("A"), activity}});
    };
    add(QStringLiteral("Sam Fitter"), 501);
    EXPECT_ANY_THROW(add(QStringLiteral("Sam Fitter"), 501));
    // The same event for another resource, and another event for the same
    // resource, are reminders of their own.
    add(QStringLiteral("Ann Desk"), 501);
    add(QStringLiteral("Sam Fitter"), 502);
    EXPECT_EQ(committed(QStringLiteral("select list(RESOURCENAME || '/' || ACTIVITYID, ', ') from "
                                       "(select RESOURCENAME, ACTIVITYID from ACTIVITYREMINDERS "
                                       "order by RESOURCENAME, ACTIVITYID)"))
                  .toString(),
              QStringLiteral("Ann Desk/501, Sam Fitter/501, Sam Fitter/502"));
    // Each row has its own key and the audit of its writer.
    EXPECT_EQ(count(QStringLiteral("select count(distinct SYSUNIQUEID) from ACTIVITYREMINDERS "
                                   "where SYSUSERCREATED is not null and SYSDATECREATED is not null")),
              3);
}

} // namespace
