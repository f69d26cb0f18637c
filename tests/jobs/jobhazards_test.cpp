// A job's hazards as a fitter's supervisor keeps them: a code or a group
// typed in any letter case and kept as the master spells it, its texts
// copied from the master and locked until overridden, copied again when the
// override is taken off, for the whole job or one of its own tasks.
#include "recordscreenstest.h"

#include "core/screenregistry.h"
#include "jobs/frmjobhazards.h"
#include "jobs/frmjobproperties.h"

namespace {

const QString kCode = QStringLiteral("CODEORGROUP");
const QString kStyle = QStringLiteral("HAZARDSTYLE");
const QString kOverride = QStringLiteral("OVERRIDEHAZARD");
const QStringList kCopied = {QStringLiteral("DESCRIPTION"), QStringLiteral("HAZARDLOCATION"),
                             QStringLiteral("HAZARDNOTES")};

class JobHazardsTest : public recordstest::RecordScreensTest {
protected:
    void SetUp() override
    {
        RecordScreensTest::SetUp();
        jobs::RegisterJobRecordScreens();
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE) values ('Harbour Marine', 'Trade')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J80', 'Open', "
                             "'Harbour Marine')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J81', 'Open', "
                             "'Harbour Marine')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKDESCRIPTION, TASKSEQUENCE) values "
                             "('J80', 'WORK', 'Strip the winch', 10)"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKDESCRIPTION, TASKSEQUENCE) values "
                             "('J81', 'PAINT', 'Paint', 10)"),
              QStringLiteral("insert into HAZARDMASTER (HAZARDCODE, HAZARDDESCRIPTION, HAZARDLOCATION, HAZARDNOTES) "
                             "values ('HZ01', 'Wet floors', 'Wash-down bay', 'Wear boots')"),
              QStringLiteral("insert into HAZARDGROUPS (HAZARDGROUP, GROUPDESCRIPTION) values ('WHARF', 'Wharf work')")});
    }

    QString copied(const common::TfrmSubform *f) const
    {
        QStringList texts;
        for (const QString &field : kCopied)
            texts << entry(f, field);
        return texts.join(QLatin1Char('|'));
    }
};

TEST_F(JobHazardsTest, TheTextsComeFromTheMasterUnlessOverridden)
{
    auto *f = openMade<jobs::TfrmJobHazards>(QStringLiteral("J80"));
    ASSERT_TRUE(onDetail(f));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Hazards"));
    click(f->btnAdd);
    EXPECT_EQ(entry(f, kStyle), QStringLiteral("Code"));
    EXPECT_EQ(entry(f, kOverride), QStringLiteral("0"));
    for (const QString &field : kCopied)
        EXPECT_FALSE(editable(f, field)) << field.toStdString();

    // Unknown codes and groups keep the cell; known ones are kept as stored.
    EXPECT_EQ(typeInto(f, kCode, QStringLiteral("HZ99")).message, QStringLiteral("Sorry - This Code does not exist"));
    EXPECT_EQ(typeInto(f, kCode, QStringLiteral("hz01")).message, QString());
    EXPECT_EQ(entry(f, kCode), QStringLiteral("HZ01"));
    EXPECT_EQ(copied(f), QStringLiteral("Wet floors|Wash-down bay|Wear boots"));
    // Only the job's own tasks.
    EXPECT_FALSE(typeInto(f, QStringLiteral("TASKNAME"), QStringLiteral("PAINT")).message.isEmpty());
    EXPECT_EQ(typeInto(f, QStringLiteral("TASKNAME"), QStringLiteral("WORK")).message, QString());
    EXPECT_EQ(save(f), QString());

    // A group: its description, no location or notes.
    click(f->btnAdd);
    ASSERT_TRUE(setCell(f, kStyle, QStringLiteral("Group")));
    EXPECT_EQ(typeInto(f, kCode, QStringLiteral("DOCK")).message, QStringLiteral("Sorry - This Group does not exist"));
    EXPECT_EQ(typeInto(f, kCode, QStringLiteral("wharf")).message, QString());
    EXPECT_EQ(copied(f), QStringLiteral("Wharf work||"));
    // Overridden, the texts stay and are the user's to change.
    ASSERT_TRUE(setCell(f, kOverride, 1));
    EXPECT_EQ(copied(f), QStringLiteral("Wharf work||"));
    for (const QString &field : kCopied)
        EXPECT_TRUE(editable(f, field)) << field.toStdString();
    ASSERT_TRUE(setCell(f, QStringLiteral("HAZARDLOCATION"), QStringLiteral("Berth 4")));
    EXPECT_EQ(save(f), QString());
    EXPECT_EQ(committed(QStringLiteral("select list(ORDERNUMBER || '/' || coalesce(TASKNAME, '-') || '/' || HAZARDSTYLE "
                                       "|| '/' || CODEORGROUP || '/' || DESCRIPTION || '/' || coalesce(HAZARDLOCATION, '') "
                                       "|| '/' || OVERRIDEHAZARD, '|') from (select * from JOBHAZARDS order by SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("J80/WORK/Code/HZ01/Wet floors/Wash-down bay/0|J80/-/Group/WHARF/Wharf work/Berth 4/1"));

    // The override taken off: the master's texts again, locked again.
    ASSERT_TRUE(setCell(f, kOverride, 0));
    EXPECT_EQ(copied(f), QStringLiteral("Wharf work||"));
    EXPECT_FALSE(editable(f, QStringLiteral("HAZARDLOCATION")));
    EXPECT_EQ(save(f), QString());
    EXPECT_EQ(committed(QStringLiteral("select coalesce(HAZARDLOCATION, '') from JOBHAZARDS where HAZARDSTYLE='Group'"))
                  .toString(),
              QString());
    f->close();
}

// The job's screen passes its number: the routine opens on that job.
TEST_F(JobHazardsTest, TheRoutineOpensOnTheJob)
{
    bool detail = false;
    QString order;
    whenModal([&](QWidget *modal) {
        auto *f = qobject_cast<jobs::TfrmJobHazards *>(modal);
        if (!f)
            return;
        settle();
        detail = onDetail(f);
        order = f->currentCode();
        f->close();
    });
    core::CallOpenRoutine(QStringLiteral("ShowJobHazards"), {QStringLiteral("J81")});
    EXPECT_TRUE(detail);
    EXPECT_EQ(order, QStringLiteral("J81"));
}

} // namespace
