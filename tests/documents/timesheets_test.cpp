// Time-sheet batches and lines made in one call, a cost line allocated to
// a job's task, and the replenishment run handed its settings.
#include "linestest.h"

#include "core/screenregistry.h"
#include "documents/timesheets.h"

namespace {

class TimesheetsTest : public linestest::LinesTest {
protected:
    int header(const char *reference)
    {
        db::Transaction t(&core::companyDatabase());
        const int batch = documents::AddTimesheetHeader(
            QStringLiteral("InProgress"), QString::fromLatin1(reference), QStringLiteral("Job"),
            QStringLiteral("J1"), true, QDateTime(QDate(2026, 3, 6), QTime(17, 0)),
            QStringLiteral("Waiting Approval"), QDateTime(), QStringLiteral("BOSS"), QStringLiteral("Week 10"),
            QDateTime(QDate(2026, 3, 2), QTime(8, 0)), &t);
        EXPECT_FALSE(t.inTransaction()) << "the batch is committed at once";
        return batch;
    }
    qint64 line(int batch, const QTime &start, const QTime &end, double hours, int startDay = 2, int endDay = 2)
    {
        db::Transaction t(&core::companyDatabase());
        const qint64 id = documents::AddTimesheetLine(
            batch, QDateTime(QDate(2026, 3, 2), QTime()), QStringLiteral("Job"), QStringLiteral("J1"),
            QStringLiteral("Sam"), QStringLiteral("Normal"), QStringLiteral("T-A"), QStringLiteral("FITTING"),
            QDateTime(QDate(2026, 3, startDay), start), QDateTime(QDate(2026, 3, endDay), end), hours,
            QStringLiteral("Chargeable"), QString(), QStringLiteral("Replaced the winch"), true, false, true,
            QString(), &t);
        EXPECT_FALSE(t.inTransaction());
        return id;
    }
};

TEST_F(TimesheetsTest, ABatchAndItsLinesAreWrittenAsGiven)
{
    const int first = header("Week 10");
    const int second = header("Week 11");
    EXPECT_EQ(second, first + 1) << "consecutive numbers of JOBTIMESHEETNO";
    EXPECT_EQ(newest(QStringLiteral("TIMESHEETS"),
                     QStringLiteral("TIMESHEETBATCHNO,TIMESHEETSTATUS,TIMESHEETREFERENCE,ENTRYSTYLE,ENTRYSELECTION,"
                                    "USETIMEOFTHEDAY,TIMESHEETDATE,APPROVALSTATUS,APPROVALDATE,APPROVALUSERNAME,"
                                    "TIMESHEETNOTES,TIMESHEETBATCHDATE"),
                     QStringLiteral("TIMESHEETREFERENCE = 'Week 10'")),
              QStringLiteral("%1|InProgress|Week 10|Job|J1|1|2026-03-06|Waiting Approval|null|BOSS|Week 10|2026-03-02")
                  .arg(first));

    const qint64 id = line(first, QTime(8, 30), QTime(12, 0), 0);
    EXPECT_EQ(newest(QStringLiteral("TIMESHEETLINES"),
                     QStringLiteral("SYSUNIQUEID,TIMESHEETBATCHNO,DATEWORKED,ORDERTYPE,REFERENCENUMBER,EMPLOYEENAME,"
                                    "EMPLOYEERATESCALE,TASKORSTEPNAME,LABOURCODE,DAYSTARTTIME,DAYENDTIME,HOURSWORKED,"
                                    "CHARGESTYLE,RECORDEDNOTES,COPYTOHISTORY,COPYTOLINE,COPYTOINVOICELINE,LINESTATUS"),
                     QStringLiteral("TIMESHEETBATCHNO = %1").arg(first)),
              QStringLiteral("%1|%2|2026-03-02|Job|J1|Sam|Normal|T-A|FITTING|08:30:00.0000|12:00:00.0000|3.5000|"
                             "Chargeable|Replaced the winch|1|0|1|")
                  .arg(id)
                  .arg(first));
}

TEST_F(TimesheetsTest, HoursComeFromTheTimesOnlyWhenNoneAreGiven)
{
    const int batch = header("Hours");
    struct Case {
        const char *what;
        QTime start, end;
        double hours;
        int endDay;
        const char *stored;
    } cases[] = {
        {"no hours: from the times", QTime(8, 30), QTime(12, 0), 0, 2, "3.5000"},
        {"hours given win over the times", QTime(8, 30), QTime(12, 0), 2, 2, "2.0000"},
        {"negative hours count as none", QTime(8, 15), QTime(17, 30), -1, 2, "9.2500"},
        {"a night shift ending the next day", QTime(22, 0), QTime(6, 0), 0, 3, "8.0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = line(batch, c.start, c.end, c.hours, 2, c.endDay);
        EXPECT_EQ(newest(QStringLiteral("TIMESHEETLINES"), QStringLiteral("HOURSWORKED"),
                         QStringLiteral("SYSUNIQUEID = %1").arg(id)),
                  QString::fromLatin1(c.stored));
    }
}

class AllocationTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        for (const char *sql : {
                 "insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, FREEFORMCODESTYLE) "
                 "values ('ANYTHING', 'Anything', 1)",
                 "insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER, CODETYPE, LINECODE, SYSUNIQUEID) "
                 "values ('J1', 'T-A', 10, 'Kitset Code', 'KIT1', 9001)",
                 "insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER, CODETYPE, LINECODE, SYSUNIQUEID) "
                 "values ('J1', 'T-BILL', 10, 'Task Bill Code', 'BILL1', 9002)",
                 "insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER, CODETYPE, LINECODE, SYSUNIQUEID) "
                 "values ('J1', 'T-B', 10, 'Item Code', 'PUMP', 9003)",
                 "insert into JOBLINEREQUIREMENTS (ORDERNUMBER, TASKNAME, COMPONENTTYPE, COMPONENTCODE, "
                 "HEADERSYSUNIQUEID, SYSUNIQUEID) values ('J1', 'T-A', 'Item Code', 'BOLT-M8', 9001, 9101)",
                 "insert into JOBLINEREQUIREMENTS (ORDERNUMBER, TASKNAME, COMPONENTTYPE, COMPONENTCODE, "
                 "HEADERSYSUNIQUEID, SYSUNIQUEID) values ('J1', 'T-A', 'Descriptor Code', 'ANYTHING', 9001, 9102)",
                 "insert into JOBLINEREQUIREMENTS (ORDERNUMBER, TASKNAME, COMPONENTTYPE, COMPONENTCODE, "
                 "HEADERSYSUNIQUEID, SYSUNIQUEID) values ('J1', 'T-BILL', 'Descriptor Code', 'ANYTHING', 9002, 9103)",
                 "insert into JOBLINEREQUIREMENTS (ORDERNUMBER, TASKNAME, COMPONENTTYPE, COMPONENTCODE, "
                 "HEADERSYSUNIQUEID, SYSUNIQUEID) values ('J1', 'T-B', 'Item Code', 'NUT-M8', 9003, 9104)",
                 "insert into JOBLINEREQUIREMENTS (ORDERNUMBER, TASKNAME, COMPONENTTYPE, COMPONENTCODE, "
                 "HEADERSYSUNIQUEID, SYSUNIQUEID) values ('J1', 'T-B', 'Item Code', 'NUT-M8', 9003, 9105)",
             })
            exec(QString::fromLatin1(sql));
        refreshReads();
    }
    double allocate(const char *task, const char *code, const char *type,
                    const documents::JobRequirementChooser &chooser = {})
    {
        return documents::AllocateLineToJobOrder(QStringLiteral("J1"), QString::fromLatin1(task),
                                                 QString::fromLatin1(code), QString::fromLatin1(type),
                                                 QStringLiteral("EA"), QStringLiteral("Invoiced part"), QString(),
                                                 555, chooser);
    }
    int rows() const
    {
        return count(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER = 'J1'"))
               + count(QStringLiteral("JOBLINEREQUIREMENTS"), QStringLiteral("ORDERNUMBER = 'J1'"));
    }
};

TEST_F(AllocationTest, TheOneRequirementUnderAKitsetLineIsTheTargetAndNothingIsMade)
{
    const int before = rows();
    EXPECT_EQ(allocate("T-A", "BOLT-M8", "Item Code"), 9101.0);
    EXPECT_EQ(rows(), before);
}

TEST_F(AllocationTest, AFreeFormDescriptorAlwaysGetsALineOfItsOwnCommittedAtOnce)
{
    // A task of many lines: a new zero-quantity job line after its last.
    const double line = allocate("T-A", "ANYTHING", "Descriptor Code");
    EXPECT_NE(line, 9102.0);
    EXPECT_EQ(newest(QStringLiteral("JOBLINES"),
                     QStringLiteral("LINENUMBER,TASKNAME,CODETYPE,LINECODE,LINEDESCRIPTION,LINEUNIT,ORDERQTY,"
                                    "LINESTATUS,LINECREATION,CREATIONSOURCEID"),
                     QStringLiteral("SYSUNIQUEID = %1").arg(qint64(line))),
              QStringLiteral("20|T-A|Descriptor Code|ANYTHING|Invoiced part|EA|0.0000|Open|From Invoice|555"));

    // A single-task-bill task: a new requirement under the task's line.
    const double requirement = allocate("T-BILL", "ANYTHING", "Descriptor Code");
    EXPECT_NE(requirement, 9103.0);
    EXPECT_EQ(newest(QStringLiteral("JOBLINEREQUIREMENTS"),
                     QStringLiteral("HEADERSYSUNIQUEID,COMPONENTTYPE,COMPONENTCODE,COMPONENTDESCRIPTION,COMPONENTUNIT,"
                                    "PERLINECOST,PERLINEQTY,TOTALREQUIREDQTY,TOTALISSUEDQTY,LINECREATION,"
                                    "CREATIONSOURCEID"),
                     QStringLiteral("SYSUNIQUEID = %1").arg(qint64(requirement))),
              QStringLiteral("9002|Descriptor Code|ANYTHING|Invoiced part|EA|0.0000|0.0000|0.0000|0.0000|From Invoice|555"));
}

TEST_F(AllocationTest, SeveralMatchingRequirementsAreTheChoosersToPick)
{
    QStringList asked;
    const double chosen = allocate("T-B", "NUT-M8", "Item Code",
                                   [&](const QString &code, const QString &order, const QString &type) {
                                       asked << code << order << type;
                                       return 9105.0;
                                   });
    EXPECT_EQ(chosen, 9105.0);
    EXPECT_EQ(asked, (QStringList{QStringLiteral("NUT-M8"), QStringLiteral("J1"), QStringLiteral("Item Code")}));
    // Without a chooser (lines moved together) the first match is the job line.
    EXPECT_EQ(allocate("T-B", "NUT-M8", "Item Code"), 9003.0);
}

TEST_F(TimesheetsTest, TheReplenishmentRunAnswersWhatTheRegisteredRunAnswers)
{
    auto run = [] {
        return documents::RunReplenishment(QStringLiteral("Days"), 30, QStringLiteral("A"), QStringLiteral("Z"),
                                           QStringLiteral("C1"), QStringLiteral("C9"), QStringLiteral("A"),
                                           QStringLiteral("C"), true, false, true, false, true,
                                           QStringLiteral("Depot"));
    };
    // Only the placeholder: the user is told, and the run has not happened.
    EXPECT_FALSE(run());
    bool shown = false;
    for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
        shown = shown || p->lblScreen->text() == QLatin1String("Inventory Replenishment is not available yet");
    EXPECT_TRUE(shown);

    QVariantList given;
    core::RegisterOpenRoutine(documents::kRunReplenishmentRoutine, [&](const QVariantList &args) -> QVariant {
        given = args;
        return true;
    });
    EXPECT_TRUE(run());
    core::RegisterOpenRoutine(documents::kRunReplenishmentRoutine, {});
    EXPECT_EQ(given, (QVariantList{QStringLiteral("Days"), 30, QStringLiteral("A"), QStringLiteral("Z"),
                                   QStringLiteral("C1"), QStringLiteral("C9"), QStringLiteral("A"),
                                   QStringLiteral("C"), true, false, true, false, true, QStringLiteral("Depot")}));
}

} // namespace
