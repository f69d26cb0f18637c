// Job tasks: where a new job line goes, the standard first task and the
// status writes (committed at once, nothing stored on an error), the job
// style's captions and the warranty terms.
#include "documentstest.h"

#include "documents/jobtasks.h"
#include "platform/db/dberror.h"

namespace {

using documentstest::DocumentsTest;

// Runs the job task routines on rows written by two small helpers, task() and line(). Whether a
// task can take several job lines is held in its TASKTOJOBLINES text, and the task for a new line
// is chosen by that text and, when asked, by the newest line. The write tests read the table back
// through committed(), since the routines store their changes without a further call. The style
// and warranty tests put a list of cases through the same calls.
class JobTasksTest : public DocumentsTest {
protected:
    // The link goes into TASKTOJOBLINES as given, so the tests pass the module's own constants and
    // need not repeat their wording.
    void task(const QString &order, const QString &name, int sequence, const QString &link)
    {
        rows({QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) "
                             "values ('%1', '%2', %3, '%4')")
                  .arg(order, name)
                  .arg(sequence)
                  .arg(link)});
    }
    // LINENUMBER is 10 on each line, so it cannot tell which of two lines is newer; the order of
    // the calls has to.
    void line(const QString &order, const QString &taskName)
    {
        rows({QStringLiteral("insert into JOBLINES (ORDERNUMBER, TASKNAME, LINENUMBER) values ('%1', '%2', 10)")
                  .arg(order, taskName)});
    }
};

TEST_F(JobTasksTest, NewLinesGoToAMultipleLinesTask)
{
    // BILL comes first in sequence but takes a single task bill, so WORK at 20 must be chosen: the
    // link counts before the sequence.
    task(QStringLiteral("J1"), QStringLiteral("BILL"), 10, documents::kSingleTaskBillLink);
    task(QStringLiteral("J1"), QStringLiteral("WORK"), 20, documents::kMultipleJobLinesLink);
    QString name;
    documents::GetTaskForNewJobLines(QStringLiteral("J1"), false, name);
    EXPECT_EQ(name, QStringLiteral("WORK"));

    // The newest line decides only when it sits on a multiple-lines task.
    task(QStringLiteral("J2"), QStringLiteral("FIRST"), 10, documents::kMultipleJobLinesLink);
    task(QStringLiteral("J2"), QStringLiteral("SECOND"), 20, documents::kMultipleJobLinesLink);
    task(QStringLiteral("J2"), QStringLiteral("BILL"), 30, documents::kSingleTaskBillLink);
    line(QStringLiteral("J2"), QStringLiteral("SECOND"));
    line(QStringLiteral("J2"), QStringLiteral("BILL"));
    // With true the job's lines are looked at: the newest is on BILL, which is ruled out, so the
    // answer comes from the line on SECOND. With false the lines play no part and FIRST, at
    // sequence 10, is the answer.
    documents::GetTaskForNewJobLines(QStringLiteral("J2"), true, name);
    EXPECT_EQ(name, QStringLiteral("SECOND"));
    documents::GetTaskForNewJobLines(QStringLiteral("J2"), false, name);
    EXPECT_EQ(name, QStringLiteral("FIRST"));

    task(QStringLiteral("J3"), QStringLiteral("BILL"), 10, documents::kSingleTaskBillLink);
    // Filled beforehand to show that the name is emptied when no task fits, not left as it was.
    name = QStringLiteral("before");
    documents::GetTaskForNewJobLines(QStringLiteral("J3"), true, name);
    EXPECT_EQ(name, QString());

    // True stands for a task linked to a single bill, false for one that takes several lines.
    EXPECT_TRUE(documents::GetTaskJobLineLink(QStringLiteral("J1"), QStringLiteral("BILL")));
    EXPECT_FALSE(documents::GetTaskJobLineLink(QStringLiteral("J1"), QStringLiteral("WORK")));
    // J1 has one multiple-lines task, J2 has two and J3 has none, so each of these questions has a
    // job that fits it.
    EXPECT_TRUE(documents::HasSingleMultiLineTask(QStringLiteral("J1")));
    EXPECT_TRUE(documents::HasMultipleMultiLineTasks(QStringLiteral("J2")));
    EXPECT_FALSE(documents::HasMultiLineTask(QStringLiteral("J3")));
    EXPECT_TRUE(documents::HasOnlyOneJobTask(QStringLiteral("J3")));
    EXPECT_TRUE(documents::JobTaskNameExists(QStringLiteral("J2"), QStringLiteral("BILL")));
    EXPECT_EQ(documents::GetJobTaskSequence(QStringLiteral("J2"), QStringLiteral("SECOND")), 20);
    const quint64 before = executed();
    // A name of blanks gives 0 without a statement being run, as the count after it shows.
    EXPECT_EQ(documents::GetJobTaskSequence(QStringLiteral("J2"), QStringLiteral("   ")), 0);
    EXPECT_EQ(executed(), before);
}

TEST_F(JobTasksTest, DefaultTaskAndStatusWritesAreCommittedAtOnce)
{
    // The new task takes its name from this option. setOption also reloads the settings, without
    // which the routine would still work with the old ones.
    setOption(QStringLiteral("DEFAULTTASKNAME"), QStringLiteral("GENERAL"));
    documents::InsertDefaultJobTask(QStringLiteral("J1"), QStringLiteral("Hours"), 2);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKS where ORDERNUMBER='J1'")).toInt(), 1);
    // In SQL a null in any joined part makes the whole text null, so this one comparison also
    // proves that all six fields are filled.
    EXPECT_EQ(committed(QStringLiteral("select TASKSEQUENCE || '|' || BOOKINGSTATUS || '|' || TASKNAME || '|' || "
                                       "TASKDESCRIPTION || '|' || TASKTOJOBLINES || '|' || DURATIONSCALE "
                                       "from JOBTASKS where ORDERNUMBER='J1'"))
                  .toString(),
              QStringLiteral("10|Not Booked In|GENERAL|Standard Job Task|"
                             "Multiple Job Lines can be linked to this Task|Hours"));
    EXPECT_EQ(committed(QStringLiteral("select TASKBILLQTY from JOBTASKS where ORDERNUMBER='J1'")).toDouble(), 1.0);
    EXPECT_EQ(committed(QStringLiteral("select TASKESTIMATEDDURATION from JOBTASKS where ORDERNUMBER='J1'")).toDouble(),
              2.0);

    // The two statuses are separate columns: the second write must leave the first one's value in
    // place.
    documents::SetJobTaskStatus(QStringLiteral("J1"), QStringLiteral("GENERAL"), QStringLiteral("InProgress"));
    documents::SetJobTaskWorkflowStatus(QStringLiteral("J1"), QStringLiteral("GENERAL"), QStringLiteral("Parts Ordered"));
    EXPECT_EQ(committed(QStringLiteral("select TASKSTATUS || '|' || WORKFLOWSTATUS from JOBTASKS where ORDERNUMBER='J1'"))
                  .toString(),
              QStringLiteral("InProgress|Parts Ordered"));

    // A second standard task of the same job breaks the task key: nothing
    // more is stored, and the write's transaction takes the next one.
    EXPECT_THROW(documents::InsertDefaultJobTask(QStringLiteral("J1"), QStringLiteral("Hours"), 2), db::DbError);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKS")).toInt(), 1);
    // The task is called GENERAL here too, so the key must cover the order as well as the name;
    // under J2 the same name is accepted.
    documents::InsertDefaultJobTask(QStringLiteral("J2"), QStringLiteral("Minutes"), 30);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from JOBTASKS")).toInt(), 2);
}

TEST_F(JobTasksTest, JobStyleVocabulary)
{
    struct Case {
        const char *style;
        const char *caption;
        int customerLookup, assetLookup;
    };
    // The last style is one the routines do not know. Its caption is left alone, while both
    // look-ups fall back to the numbers that "Customer" gets.
    const Case cases[] = {
        {"Company Asset", "Company Site", 1018, 1053},
        {"Rental", "Customer", 1015, 1053},
        {"Customer", "Customer", 1015, 3009},
        {"Customer Asset", "Customer", 1015, 3009},
        {"Other", "unchanged", 1015, 3009},
    };
    for (const Case &c : cases) {
        // Set afresh for each case, or the caption of the case before could pass for an untouched
        // one.
        QString caption = QStringLiteral("unchanged");
        documents::GetJobStyleCustomerCaption(QLatin1String(c.style), caption);
        EXPECT_EQ(caption, QLatin1String(c.caption)) << c.style;
        EXPECT_EQ(documents::GetJobStyleCustomerLookup(QLatin1String(c.style)), c.customerLookup) << c.style;
        EXPECT_EQ(documents::GetJobStyleAssetLookup(QLatin1String(c.style)), c.assetLookup) << c.style;
    }
}

TEST_F(JobTasksTest, WarrantyTerms)
{
    rows({QStringLiteral("insert into WARRANTYCODES (WARRANTYCODE, WARRANTYDESCRIPTION, WARRANTYTIMEUNIT, WARRANTYTERM) "
                         "values ('Y1', 'One year', 'Months', 12)"),
          QStringLiteral("insert into WARRANTYCODES (WARRANTYCODE, WARRANTYTIMEUNIT, WARRANTYTERM) "
                         "values ('M1', 'Months', 1)"),
          QStringLiteral("insert into WARRANTYCODES (WARRANTYCODE, WARRANTYTIMEUNIT, WARRANTYTERM) "
                         "values ('D30', 'Days', 30)"),
          QStringLiteral("insert into WARRANTYCODES (WARRANTYCODE, WARRANTYTIMEUNIT) values ('NOTERM', 'Days')")});
    // A time other than midnight, to show that the expiry keeps the time of day of the start.
    const QTime nine(9, 0);
    struct Case {
        const char *code;
        QDate start, expiry;
    };
    // Months follow the calendar and stop at the last day of a shorter month: 31 January 2025 plus
    // one month is 28 February, and 29 February 2024 plus twelve is 28 February 2025. Days are
    // simply added, so 1 March plus 30 is 31 March. A code without a term adds nothing.
    const Case cases[] = {
        {"Y1", QDate(2024, 2, 29), QDate(2025, 2, 28)},
        {"M1", QDate(2025, 1, 31), QDate(2025, 2, 28)},
        {"D30", QDate(2025, 3, 1), QDate(2025, 3, 31)},
        {"NOTERM", QDate(2025, 3, 1), QDate(2025, 3, 1)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(documents::GetWarrantyExpiryDate(QLatin1String(c.code), QDateTime(c.start, nine)),
                  QDateTime(c.expiry, nine))
            << c.code;

    QString description = QStringLiteral("x"), unit = QStringLiteral("x"), term = QStringLiteral("x");
    documents::GetWarrantyDetails(description, unit, term, QStringLiteral("Y1"));
    // The term is handed back as text, although it was stored as the number 12.
    EXPECT_EQ(QStringList({description, unit, term}), QStringList({"One year", "Months", "12"}));
    // The variables still hold the details of Y1 at this point, so an unknown code has to empty
    // all three.
    documents::GetWarrantyDetails(description, unit, term, QStringLiteral("NONE"));
    EXPECT_EQ(description + unit + term, QString());
}

} // namespace
