// "Batch Entry - Templates" on an existing job: the dialog typed into and
// clicked, the job's rows read back as stored.

#include "../documents/documentstest.h"
#include "jobpricingrows.h"

#include "core/messagedialog.h"
#include "jobs/frmbatchtemplates.h"
#include "jobs/frmchangetaskname.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>

namespace {

using jobs::TfrmBatchTemplates;

// Drives the template copy dialog through its real widgets against jobs and templates that SetUp
// inserts afresh for each test, then compares the committed rows as delimited strings. SetUp comes
// first, the test changes the answer to the existing-task question if it needs to, open() types
// the template code, a click on Create starts the copy, and tasksOf, linesOf and attachmentsOf
// turn the result into text. The message answerer and the job order state are shared by the whole
// process, so TearDown puts both back. Modal dialogs are handled by callbacks that must be
// registered before the click or call that opens them.
class BatchTemplatesTest : public documentstest::DocumentsTest {
protected:
    // The expected strings in the tests are worked out from these rows, so a changed quantity,
    // sequence or line number here changes several expectations at once. The price and tax rows
    // come from pumpServicePricing and give TB1 its 40 a unit and 15 % tax.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobScreens();
        // The state outlives a single test, so it is emptied before the screens are used as well
        // as in TearDown.
        jobs::jobOrderState() = {};
        rows(jobstest::pumpServicePricing());
        // The PARTS catalogue holds C-100 and nothing else. The template line for GONE names the
        // same catalogue but finds no such code in it, which is the case the whole-template test
        // relies on.
        rows({QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                             "values ('BOB', 'Employee', 'Active')"),
              QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, TASKBILLDESCRIPTION, TASKBILLUNIT) "
                             "values ('TB1', 'Pump service', 'EA')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, TAXGROUP) values ('ACME', "
                             "'Trade', 'LOCAL')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Manual', 'J', 'Open')"),
              QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO) values ('PARTS', 7)"),
              QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                             "STDSELLPRICE) values (7, 'C-100', 'Seal kit', 'EA', 12)")});
        // BT1 is taken whole and its tasks follow the job's; BT2 (fixed
        // sequences) and BT3 (added) are offered task by task.
        for (const auto &[code, byTask, sequencing] :
             {std::tuple{"BT1", 0, "Added"}, std::tuple{"BT2", 1, "Fixed"}, std::tuple{"BT3", 1, "Added"}}) {
            const QString t = QLatin1String(code);
            rows({QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, TEMPLATEDESCRIPTION, CONFIGUREDBYTASK, "
                                 "TASKSEQUENCING) values ('%1', 'Pump overhaul', %2, '%3')")
                      .arg(t)
                      .arg(byTask)
                      .arg(QLatin1String(sequencing)),
                  QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                                 "TASKSEQUENCE, TASKTOJOBLINES, TASKBILLCODE, TASKBILLUNIT, TASKBILLQTY, "
                                 "TASKESTIMATEDDURATION, DURATIONSCALE) values ('%1 PREP', '%1', 'PREP', "
                                 "'Preparation', 10, 'Multiple Job Lines can be linked to this Task', 'TB1', 'EA', 3, "
                                 "1.5, 'Hours')").arg(t),
                  QStringLiteral("insert into TEMPLATETASKS (TEMPLATEKEY, TEMPLATECODE, TASKNAME, TASKDESCRIPTION, "
                                 "TASKSEQUENCE, TASKTOJOBLINES, TASKESTIMATEDDURATION, DURATIONSCALE) values "
                                 "('%1 FIT', '%1', 'FIT', 'Fitting', 20, 'Multiple Job Lines can be linked to this "
                                 "Task', 30, 'Minutes')").arg(t),
                  QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, "
                                 "LINEDESCRIPTION, LINEUNIT, TASKNAME, TEMPLATEQTY) values ('%1', 10, 'Descriptor "
                                 "Code', 'TB1', 'Pump service', 'EA', 'PREP', 2)").arg(t),
                  QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, "
                                 "LINEDESCRIPTION, LINEUNIT, TASKNAME, TEMPLATEQTY, LINKEDCATALOGUENAME) values ('%1', "
                                 "20, 'Catalogue Code', 'GONE', 'Old seal', 'EA', 'PREP', 1, 'PARTS')").arg(t),
                  QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, "
                                 "LINEDESCRIPTION, LINEUNIT, TASKNAME, TEMPLATEQTY, LINKEDCATALOGUENAME) values ('%1', "
                                 "30, 'Catalogue Code', 'C-100', 'Seal kit', 'EA', 'PREP', 1, 'PARTS')").arg(t),
                  QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, LINENUMBER, CODETYPE, LINECODE, "
                                 "LINEDESCRIPTION, LINEUNIT, TASKNAME, TEMPLATEQTY) values ('%1', 10, 'Descriptor "
                                 "Code', 'TB1', 'Pump service', 'EA', 'FIT', 4)").arg(t),
                  QStringLiteral("insert into TEMPLATERESOURCES (TEMPLATECODE, TASKNAME, RESOURCETYPE, RESOURCENAME) "
                                 "values ('%1', 'PREP', 'Employee', 'BOB')").arg(t)});
        }
        // LINKEDTO holds the template task's TEMPLATEKEY, 'BT1 PREP' or 'BT1 FIT'. BT2 and BT3
        // have no documents or images.
        for (const char *task : {"PREP", "FIT"})
            rows({QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE) "
                                 "values ('%1 sheet', 'Template Task', 'BT1 %1', 'c:\\docs\\%1.pdf')")
                      .arg(QLatin1String(task)),
                  QStringLiteral("insert into IMAGEMASTER (IMAGENAME, IMAGETYPE, LINKEDTO, IMAGEFILE) values "
                                 "('%1 photo', 'Template Task', 'BT1 %1', 'c:\\docs\\%1.jpg')")
                      .arg(QLatin1String(task))});
        // Jobs J101 and J102: FIT (sequence 20, one line) and MAIN (30).
        for (const char *job : {"J101", "J102"}) {
            const QString j = QLatin1String(job);
            // FIT exists in the job and in the templates, so copying it raises the question about
            // an existing task; PREP exists in the templates alone and raises none. Each job
            // starts with one line of quantity 1, which is where the counts of 1 and 2 in the
            // tests come from.
            rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, ORDERDATE) "
                                 "values ('%1', 'SERVICE', 'Open', 'ACME', current_date)").arg(j),
                  QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                                 "('%1', 'FIT', 20, 'Multiple Job Lines can be linked to this Task')").arg(j),
                  QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values "
                                 "('%1', 'MAIN', 30, 'Multiple Job Lines can be linked to this Task')").arg(j),
                  QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, LINESTATUS, CODETYPE, LINECODE, "
                                 "LINEUNIT, ORDERQTY, TASKNAME, TASKSEQUENCE) values ('%1', 10, 'Open', 'Descriptor "
                                 "Code', 'TB1', 'EA', 1, 'FIT', 20)").arg(j)});
        }
        // The default differs from GST on purpose of the check on PREP: a copy that took the
        // default tax code instead of the task bill's would store ZERO.
        setOption(QStringLiteral("DEFAULTTAXCODE"), QStringLiteral("ZERO"));
        answerQuestion(ui::mrYes);
        // Later reads of lastMessageText then see messages of the test itself, not of the setup.
        ui::clearShownMessages();
    }

    void TearDown() override
    {
        // Replaces the answerer set for this test, which would otherwise go on answering in
        // whatever test runs next in the process.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        jobs::jobOrderState() = {};
        DocumentsTest::TearDown();
    }

    // "Do you wish to add to exisiting task" answered so; others as offered.
    static void answerQuestion(int Answer)
    {
        // The prefix has to match the program's wording letter for letter. If it does not, the
        // question falls through to its default button and Answer is silently ignored. The lambda
        // holds Answer by value because it is called long after this function has returned.
        ui::setMessageAnswerer([Answer](const ui::MessageRequest &r) {
            return r.text.startsWith(QStringLiteral("Do you wish to add to exisiting task: ")) ? Answer
                                                                                             : ui::modalResultOf(r.defaultButton);
        });
    }

    // Handlers may queue further events, so one pass is not enough. Each round runs what is
    // pending and waits 10 ms, so the default six rounds take at least 60 ms.
    static void settle(int rounds = 6)
    {
        for (int i = 0; i < rounds; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // Replaces the editor's text by keystrokes and leaves it with Tab, as a user would. Callers
    // read the data that depends on the entry straight afterwards, so the closing settle is part
    // of the contract.
    static void typeInto(QLineEdit *Editor, const QString &Text)
    {
        if (!QTest::qWaitFor(
                [Editor] {
                    // Window activation is asynchronous, so it is asked for again on each poll
                    // until the editor has the focus or two seconds have passed. A timeout is
                    // recorded as a failure but the typing still goes ahead.
                    Editor->window()->activateWindow();
                    Editor->setFocus();
                    return Editor->hasFocus();
                },
                2000))
            ADD_FAILURE() << Editor->objectName().toStdString() << " takes no focus";
        Editor->selectAll();
        QTest::keyClicks(Editor, Text);
        QTest::keyClick(Editor, Qt::Key_Tab);
        settle();
    }

    // The dialog shown on the job with the template typed in.
    static void open(TfrmBatchTemplates &D, const char *Template)
    {
        D.show();
        settle();
        typeInto(D.edtTemplateCode, QLatin1String(Template));
    }

    // The multiplier of a task row typed into its grid cell.
    static void typeMultiplier(TfrmBatchTemplates &D, int Row, const QString &Value)
    {
        auto *view = qobject_cast<QAbstractItemView *>(D.DBEntryView->widget());
        // A fatal assertion returns from this helper alone; the calling test carries on with the
        // multiplier untouched.
        ASSERT_NE(view, nullptr);
        // The column is looked up by field name, so the test does not depend on the grid's column
        // order.
        const int at = int(D.DBEntryView->columns().indexOf(D.DBEntryView->columnByFieldName(QStringLiteral("TaskMultiplier"))));
        const QModelIndex index = view->model()->index(Row, at);
        view->setFocus();
        view->setCurrentIndex(index);
        view->edit(index);
        // While a cell is being edited, indexWidget returns the editor that the view opened for
        // it; null means that the cell did not go into edit.
        auto *cell = qobject_cast<QLineEdit *>(view->indexWidget(index));
        ASSERT_NE(cell, nullptr);
        cell->selectAll();
        QTest::keyClicks(cell, Value);
        // Qt's standard delegates commit on Return through a queued call, so the value is stored
        // only after events have run, hence the settle that follows.
        QTest::keyClick(cell, Qt::Key_Return);
        settle(2);
    }

    // A null result becomes an empty string here and 0 in count, so a query that finds nothing
    // does not fail by itself.
    QString stored(const QString &Sql) const { return committed(Sql).toString(); }
    int count(const QString &Sql) const { return committed(Sql).toInt(); }
    // Gives one entry per task as name, sequence, bill quantity and duration. A task without a
    // bill code or duration keeps its empty places, as in 'FIT|20||'. The coalesce calls matter
    // because joining a null with || makes the whole entry null, and list leaves nulls out. The
    // ordered inner select sets the order of the entries.
    QString tasksOf(const char *Job) const
    {
        return stored(QStringLiteral("select list(TASKNAME || '|' || TASKSEQUENCE || '|' || iif(coalesce(TASKBILLCODE, '') "
                                     "= '', '', cast(TASKBILLQTY as numeric(18,2))) || '|' || coalesce(cast(TASKESTIMATEDDURATION as numeric(18,2)) "
                                     "|| ' ' || DURATIONSCALE, ''), '; ') from (select * from JOBTASKS where ORDERNUMBER "
                                     "= '%1' order by TASKSEQUENCE)").arg(QLatin1String(Job)));
    }
    // Gives task, line number, sequence, code, quantity, nett, tax and analysis code. Catalogue
    // lines show the word 'catalogue' in place of the two amounts, so their price is not compared;
    // a missing amount on other lines shows as '-'.
    QString linesOf(const char *Job) const
    {
        return stored(QStringLiteral("select list(TASKNAME || '|' || LINENUMBER || '|' || TASKSEQUENCE || '|' || LINECODE "
                                     "|| '|' || cast(ORDERQTY as numeric(18,2)) || '|' || iif(CODETYPE = 'Catalogue Code', "
                                     "'catalogue', coalesce(cast(EXTENDEDNETTPRICE as numeric(18,2)) || '|' || "
                                     "cast(EXTENDEDTAX as numeric(18,2)), '-')) || '|' || "
                                     "coalesce(ANALYSISCODE, ''), '; ') from (select * from JOBLINES where ORDERNUMBER = "
                                     "'%1' order by TASKSEQUENCE, LINENUMBER)").arg(QLatin1String(Job)));
    }
    // Documents come before the slash and images after it. If either list is empty it is null,
    // which makes the whole result null and so an empty string; text therefore comes back only
    // when the job has both.
    QString attachmentsOf(const char *Job) const
    {
        return stored(QStringLiteral("select (select list(DOCUMENTNAME) from DOCUMENTMASTER where DOCUMENTTYPE = 'Job' "
                                     "and LINKEDTO = '%1') || ' / ' || (select list(IMAGENAME) from IMAGEMASTER where "
                                     "IMAGETYPE = 'Job' and LINKEDTO = '%1') from RDB$DATABASE").arg(QLatin1String(Job)));
    }
};

// A template not offered by task: every task picked, nothing to pick with.
// PREP comes after the job's highest sequence with its task bill, lines,
// resource, documents and images; FIT, answered Yes, joins the job's FIT
// after its line 10 with no task, documents or images of its own. The
// catalogue line whose code left its catalogue is left out.
TEST_F(BatchTemplatesTest, AWholeTemplateJoinsAnExistingTaskAndLeavesOutAGoneCatalogueLine)
{
    TfrmBatchTemplates d(QStringLiteral("J101"), QStringLiteral("ACME"), QDateTime::currentDateTime());
    open(d, "BT1");
    EXPECT_EQ(d.edtTemplateDescription->text(), QStringLiteral("Pump overhaul"));
    // Fatal, because the loop below reads rows 0 and 1.
    ASSERT_EQ(d.tblTemplatetasks_->recordCount(), 2);
    for (int row = 0; row < 2; ++row)
        EXPECT_TRUE(d.tblTemplatetasks_->valueAt(row, QStringLiteral("SelectTask")).toBool());
    EXPECT_FALSE(d.btnCheckAll->isVisible());
    EXPECT_FALSE(d.btnClearAll->isVisible());

    QTest::mouseClick(d.btnCreate, Qt::LeftButton);
    settle();
    EXPECT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
    // The dialog's own Result is checked besides the QDialog code, since the two are separate
    // values.
    EXPECT_TRUE(d.Result);
    // PREP gets 30 + 10 = 40. The job's FIT keeps its empty duration, so the template's 30 minutes
    // are not carried into a task that is joined.
    EXPECT_EQ(tasksOf("J101"), QStringLiteral("FIT|20||; MAIN|30||; PREP|40|3.00|1.50 Hours"));
    // TB1 at 40 with 15 % tax.
    EXPECT_EQ(linesOf("J101"), QStringLiteral("FIT|10|20|TB1|1.00|0.00|0.00|; FIT|20|20|TB1|4.00|160.00|24.00|LABOUR; "
                                              "PREP|10|40|TB1|2.00|80.00|12.00|LABOUR; PREP|20|40|C-100|1.00|catalogue|"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBLINES where LINECODE = 'GONE'")), 0);
    // The copied resource row points back to the template task's SYSUNIQUEID, not to the new job
    // task; '?' would show any other value.
    EXPECT_EQ(stored(QStringLiteral("select list(R.TASKNAME || ' ' || R.RESOURCENAME || ' ' || iif(R.HEADERSYSUNIQUEID "
                                    "= T.SYSUNIQUEID, 'template task', '?')) from JOBTASKRESOURCES R join TEMPLATETASKS "
                                    "T on T.TEMPLATEKEY = 'BT1 PREP' where R.ORDERNUMBER = 'J101'")),
              QStringLiteral("PREP BOB template task"));
    EXPECT_EQ(attachmentsOf("J101"), QStringLiteral("PREP sheet / PREP photo"));
    EXPECT_EQ(stored(QStringLiteral("select TASKBILLTAXCODE || '|' || TASKBILLANALYSISGROUP from JOBTASKS where "
                                    "ORDERNUMBER = 'J101' and TASKNAME = 'PREP'")),
              QStringLiteral("GST|LABOUR"));
    // A row left in this table would keep the job's recalculation held after the copy.
    EXPECT_EQ(count(QStringLiteral("select count(*) from BLOCKORDERRECALCULATE")), 0);
}

// Sequences "Added" after the job's highest (30) or "Fixed" as the
// template has them; a multiplier typed as 2 doubles the task's bill
// quantity, duration and line quantities.
TEST_F(BatchTemplatesTest, SequencesAndMultipliersFollowTheTemplate)
{
    struct Case {
        const char *Template;
        const char *Job;
        QString PrepMultiplier;
        QString Tasks;
        QString Lines;
    };
    // The cases use different jobs because both run within one SetUp, and the first one's PREP
    // would still be in J101. BT3 appends at 30 + 10 = 40. BT2 keeps the template's 10, so PREP
    // sorts ahead of FIT, and its multiplier of 2 turns 3 into 6.00, 1.5 hours into 3.00 and the
    // line quantity 2 into 4.00.
    const Case cases[] = {
        {"BT3", "J101", QStringLiteral("1"), QStringLiteral("FIT|20||; MAIN|30||; PREP|40|3.00|1.50 Hours"),
         QStringLiteral("PREP|10|40|TB1|2.00")},
        {"BT2", "J102", QStringLiteral("2"), QStringLiteral("PREP|10|6.00|3.00 Hours; FIT|20||; MAIN|30||"),
         QStringLiteral("PREP|10|10|TB1|4.00")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Template);
        TfrmBatchTemplates d(QLatin1String(c.Job), QStringLiteral("ACME"), QDateTime::currentDateTime());
        open(d, c.Template);
        EXPECT_TRUE(d.btnCheckAll->isVisible());
        ASSERT_EQ(d.tblTemplatetasks_->recordCount(), 2);
        // A template offered by task starts with nothing picked, unlike BT1.
        EXPECT_FALSE(d.tblTemplatetasks_->valueAt(0, QStringLiteral("SelectTask")).toBool());
        // Only PREP: everything picked, then FIT's pick cleared by a click
        // on its cell after all were cleared and PREP picked alone.
        QTest::mouseClick(d.btnCheckAll, Qt::LeftButton);
        settle(2);
        QTest::mouseClick(d.btnClearAll, Qt::LeftButton);
        settle(2);
        EXPECT_FALSE(d.tblTemplatetasks_->valueAt(1, QStringLiteral("SelectTask")).toBool());
        auto *view = qobject_cast<QAbstractItemView *>(d.DBEntryView->widget());
        ASSERT_NE(view, nullptr);
        view->setFocus();
        // Row 0 is PREP, the lower sequence. Space acts on the current cell, so the cell must be
        // made current first; the assertion below proves that the key reached the pick column.
        view->setCurrentIndex(view->model()->index(0, 0));
        QTest::keyClick(view, Qt::Key_Space);
        settle(2);
        ASSERT_TRUE(d.tblTemplatetasks_->valueAt(0, QStringLiteral("SelectTask")).toBool());
        typeMultiplier(d, 0, c.PrepMultiplier);
        QTest::mouseClick(d.btnCreate, Qt::LeftButton);
        settle();
        EXPECT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
        EXPECT_EQ(tasksOf(c.Job), c.Tasks);
        // Limited to PREP's descriptor line, so the catalogue line copied with it does not appear
        // in the expected text.
        EXPECT_EQ(stored(QStringLiteral("select list(TASKNAME || '|' || LINENUMBER || '|' || TASKSEQUENCE || '|' || "
                                        "LINECODE || '|' || cast(ORDERQTY as numeric(18,2))) from JOBLINES where "
                                        "ORDERNUMBER = '%1' and TASKNAME = 'PREP' and CODETYPE = 'Descriptor Code'")
                             .arg(QLatin1String(c.Job))),
                  c.Lines);
    }
}

// Nothing picked: the message, the dialog stays; Cancel then answers false
// and nothing is written.
TEST_F(BatchTemplatesTest, NothingPickedKeepsTheDialogAndCancelAnswersFalse)
{
    bool stayed = false;
    QString message;
    // Registered before ShowBatchTemplates because that call returns only after the dialog has
    // closed. The results are kept in locals outside the callback and compared once it has
    // returned.
    whenModal([&](QWidget *modal) {
        auto *d = qobject_cast<TfrmBatchTemplates *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Batch Entry - Templates"));
        // BT2 is needed here: BT1 arrives with its tasks already picked and would be copied.
        typeInto(d->edtTemplateCode, QStringLiteral("BT2"));
        ui::clearShownMessages();
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
        settle();
        message = lastMessageText();
        // Has to be read before Cancel is clicked, which closes the dialog.
        stayed = d->isVisible();
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(jobs::ShowBatchTemplates(QStringLiteral("J101"), QStringLiteral("ACME"), QDateTime::currentDateTime()));
    EXPECT_EQ(message, jobs::kSelectAtLeastOneLine);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(tasksOf("J101"), QStringLiteral("FIT|20||; MAIN|30||"));
    // One line from SetUp for each of the two jobs.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBLINES")), 2);
}

// FIT answered No: renamed, it comes as a task of its own with its lines
// numbered from 10 and its documents; a cancelled rename skips FIT alone.
TEST_F(BatchTemplatesTest, ANewNameMakesATaskAndACancelledRenameSkipsIt)
{
    // Takes the place of the Yes set in SetUp and holds for both rounds of the loop.
    answerQuestion(ui::mrNo);
    for (const bool rename : {true, false}) {
        SCOPED_TRACE(rename ? "renamed" : "cancelled");
        const char *job = rename ? "J101" : "J102";
        // The rename dialog opens while Create is being handled, so its callback must be waiting
        // before the click.
        whenModal([rename](QWidget *modal) {
            auto *dialog = qobject_cast<jobs::TfrmChangeTaskName *>(modal);
            ASSERT_NE(dialog, nullptr);
            if (!rename) {
                dialog->btnCancel->click();
                return;
            }
            QTest::keyClicks(dialog->edtTaskName, QStringLiteral("FIT2"));
            dialog->btnOK->click();
        });
        TfrmBatchTemplates d(QLatin1String(job), QStringLiteral("ACME"), QDateTime::currentDateTime());
        open(d, "BT1");
        QTest::mouseClick(d.btnCreate, Qt::LeftButton);
        settle(30);
        EXPECT_EQ(d.result(), QDialog::Accepted) << lastMessageText().toStdString();
        if (rename) {
            // Each added task goes 10 past the highest so far: PREP at 40, then FIT2 at 50. FIT2
            // brings its 30 minutes with it, which FIT does not do when it is joined to the job's
            // own.
            EXPECT_EQ(tasksOf(job), QStringLiteral("FIT|20||; MAIN|30||; PREP|40|3.00|1.50 Hours; "
                                                   "FIT2|50||30.00 Minutes"));
            EXPECT_EQ(stored(QStringLiteral("select list(LINENUMBER || '|' || TASKSEQUENCE || '|' || cast(ORDERQTY as "
                                            "integer)) from JOBLINES where ORDERNUMBER = 'J101' and TASKNAME = 'FIT2'")),
                      QStringLiteral("10|50|4"));
            // The attachments keep their own names; the new task name does not change 'FIT sheet'.
            EXPECT_EQ(attachmentsOf(job), QStringLiteral("PREP sheet,FIT sheet / PREP photo,FIT photo"));
        } else {
            // The dialog is still accepted and PREP is copied. The single FIT line counted below
            // is the one from SetUp.
            EXPECT_EQ(tasksOf(job), QStringLiteral("FIT|20||; MAIN|30||; PREP|40|3.00|1.50 Hours"));
            EXPECT_EQ(count(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J102' and TASKNAME = "
                                           "'FIT'")),
                      1);
        }
    }
}

// The database refusing the copy's last line: nothing of the copy stays,
// the job's recalculation is not left held, the dialog stays open.
TEST_F(BatchTemplatesTest, ARefusalOnTheLastLineLeavesTheJobAsItWas)
{
    exec(QStringLiteral("create exception TEST_BATCH_LINE_REFUSED 'Batch line refused'"));
    // The exception must exist before the trigger that names it. Quantity 4 on FIT matches the
    // template's FIT line and nothing else, so the refusal comes after PREP's rows have been
    // written and there is something to roll back.
    exec(QStringLiteral("create trigger TEST_REFUSE_LAST_LINE for JOBLINES active before insert position 0 as begin "
                        "if (new.TASKNAME = 'FIT' and new.ORDERQTY = 4) then exception TEST_BATCH_LINE_REFUSED; end"));
    TfrmBatchTemplates d(QStringLiteral("J101"), QStringLiteral("ACME"), QDateTime::currentDateTime());
    open(d, "BT1");
    QTest::mouseClick(d.btnCreate, Qt::LeftButton);
    settle();
    EXPECT_TRUE(d.isVisible());
    // Looks for the exception's text within the message, as the database's error may carry more
    // around it.
    EXPECT_TRUE(lastMessageText().contains(QStringLiteral("Batch line refused"))) << lastMessageText().toStdString();
    EXPECT_EQ(tasksOf("J101"), QStringLiteral("FIT|20||; MAIN|30||"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J101'")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBTASKRESOURCES")), 0);
    EXPECT_EQ(attachmentsOf("J101"), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from BLOCKORDERRECALCULATE")), 0);
}

// The job lines' "Templates" opens the dialog on the job shown; the lines
// it made are on the page when it closes.
TEST_F(BatchTemplatesTest, TheJobLinesTemplatesButtonCopiesIntoTheJobShown)
{
    // The call hands back no window, so the form is looked up among the visible top-level widgets.
    jobs::ShowJobOrders(QStringLiteral("J101"));
    jobs::TfrmJobOrders *f = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<jobs::TfrmJobOrders *>(w); s && s->isVisible())
            f = s;
    ASSERT_NE(f, nullptr);
    activate(f);
    settle();
    // The lines page is brought to the front so that the button is showing when the mouse click is
    // sent.
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    auto *button = f->findChild<QPushButton *>(QStringLiteral("mnuBatchTemplates"));
    ASSERT_NE(button, nullptr);
    QString opened;
    whenModal([&opened](QWidget *modal) {
        auto *d = qobject_cast<TfrmBatchTemplates *>(modal);
        ASSERT_NE(d, nullptr);
        opened = d->windowTitle();
        typeInto(d->edtTemplateCode, QStringLiteral("BT1"));
        QTest::mouseClick(d->btnCreate, Qt::LeftButton);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    settle(10);
    EXPECT_EQ(opened, QStringLiteral("Batch Entry - Templates"));
    // The job's own line, one for FIT and two for PREP make 4. The page's dataset must reach the
    // same count without the test reloading it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from JOBLINES where ORDERNUMBER = 'J101'")), 4);
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 4);
    // The form goes before TearDown resets the job order state and closes the fixture.
    delete f;
}

} // namespace
