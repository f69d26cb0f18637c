// "Templates" as a user meets it: the template, its tasks and their lines,
// typed into the screen's editors and read back as stored; and what the
// database keeps of a template's tasks, lines and resources on its own.
#include "../documents/documentstest.h"

#include "common/frmqrylookup.h"
#include "jobs/frmjobtemplates.h"
#include "jobs/jobservices.h"
#include "jobs/templaterules.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

using jobs::TfrmJobTemplates;

// The two wordings that TASKTOJOBLINES stores. The tests put them in through SQL, pick them in
// cbxTaskToJobLines and compare them on reading back, so they must match the stored text letter
// for letter.
const char kMultiple[] = "Multiple Job Lines can be linked to this Task";
const char kSingle[] = "A Single Task Bill is Linked to this Task";

class JobTemplatesTest : public documentstest::DocumentsTest {
protected:
    // Rows go in from parent to child: the codes and the template first, then its tasks, then the
    // lines and resources that hang on a task. The tasks are inserted without a TEMPLATEKEY, which
    // leaves the database to make it.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobTemplateScreens();
        rows({QStringLiteral("insert into TASKBILLMASTER (TASKBILLCODE, TASKBILLDESCRIPTION, TASKBILLUNIT) values "
                             "('SK-1', 'Service kit', 'KIT')"),
              QStringLiteral("insert into TASKNAMES (TASKNAME, TASKDESCRIPTION, DEPARTMENTCODE) values "
                             "('WORK', 'Strip and rebuild', 'WORKSHOP')"),
              QStringLiteral("insert into TASKNAMES (TASKNAME, TASKDESCRIPTION) values ('STRIP', 'Strip down')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT) "
                             "values ('INSTALL', 'Installation labour', 'HR')"),
              QStringLiteral("insert into TEMPLATEMASTER (TEMPLATECODE, TEMPLATEDESCRIPTION, TEMPLATESTATUS) "
                             "values ('WINCH', 'Winch service', 'Active')"),
              task("WINCH", "WORK", 10, kMultiple),
              task("WINCH", "TEST", 20, kMultiple),
              task("WINCH", "KIT", 30, kSingle),
              line("WINCH", "WORK", 10),
              line("WINCH", "WORK", 20),
              line("WINCH", "KIT", 30),
              line("WINCH", "KIT", 40),
              QStringLiteral("insert into TEMPLATERESOURCES (TEMPLATECODE, TASKNAME, RESOURCETYPE, RESOURCENAME) "
                             "values ('WINCH', 'WORK', 'Employee', 'Fitter')")});
    }

    // The answerer set by collectMessages holds a pointer to this fixture and writes to
    // m_messages, so it is replaced before the fixture goes away. The replacement captures nothing
    // and takes each message's default button, which also serves messages shown during the base
    // clean-up.
    void TearDown() override
    {
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        DocumentsTest::TearDown();
    }

    // Only builds the statement; rows() or exec() runs it. The number has an arg() of its own
    // because the form taking several arguments accepts strings only: the first call fills %1 and
    // %2, then the sequence takes the lowest marker left, %3, and the mode takes %4.
    static QString task(const char *code, const char *name, int sequence, const char *mode)
    {
        return QStringLiteral("insert into TEMPLATETASKS (TEMPLATECODE, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES, "
                              "TASKBILLQTY) values ('%1', '%2', %3, '%4', 1)")
            .arg(QLatin1String(code), QLatin1String(name))
            .arg(sequence)
            .arg(QLatin1String(mode));
    }

    // Lines made here differ only in template, task and number. The quantity of 2 reads back from
    // lines() as 2.00, and INSTALL with its unit and description repeats the seeded
    // DESCRIPTORMASTER row.
    static QString line(const char *code, const char *name, int number)
    {
        return QStringLiteral("insert into TEMPLATELINES (TEMPLATECODE, TASKNAME, LINENUMBER, CODETYPE, LINECODE, "
                              "LINEDESCRIPTION, LINEUNIT, TEMPLATEQTY) values ('%1', '%2', %3, 'Descriptor Code', "
                              "'INSTALL', 'Installation labour', 'HR', 2)")
            .arg(QLatin1String(code), QLatin1String(name))
            .arg(number);
    }

    // Every message shown from now on, none of them stopping the test.
    QStringList *collectMessages(int Answer = ui::mrOk)
    {
        // The caller gets a pointer to the member itself, so one call covers a whole test: later
        // messages show up in the same list, and messages->clear() starts a new count.
        m_messages.clear();
        // Only confirmations get the chosen answer; other kinds take their default button. With
        // mrNo, for example, a question is declined while a plain notice is still closed normally.
        ui::setMessageAnswerer([this, Answer](const ui::MessageRequest &r) {
            m_messages << r.text;
            return r.kind == ui::MsgKind::Confirmation ? Answer : ui::modalResultOf(r.defaultButton);
        });
        return &m_messages;
    }

    // Returns null when the screen did not open, so callers assert on the result before using it.
    // The window is activated first because typing depends on keyboard focus, which Qt gives only
    // within an active window. An empty Code skips the search and leaves the screen on the
    // template it opened with.
    TfrmJobTemplates *open(const QString &Code = QStringLiteral("WINCH"))
    {
        jobs::ShowJobTemplates();
        TfrmJobTemplates *f = jobs::OpenJobTemplatesScreen();
        if (f) {
            activate(f);
            settle();
            if (!Code.isEmpty())
                f->locateCode(Code);
            settle();
        }
        return f;
    }

    // The Tasks page, on the task named (blank: where it stands).
    static void showTasks(TfrmJobTemplates *f, const QString &Task = QString())
    {
        // The page is brought up before the task is looked for. Without a task name the dataset is
        // not moved, which lets a test check that the screen itself came back to the same task.
        f->pcMaster->setCurrentWidget(f->linesPage(0));
        settle();
        if (!Task.isEmpty())
            f->qryTemplateTasks_->locate(QStringLiteral("TASKNAME"), Task);
        settle();
    }

    // Shows the lines of the task that is current on the Tasks page, so a test first picks the
    // task with showTasks.
    static void showLines(TfrmJobTemplates *f)
    {
        f->pcMaster->setCurrentWidget(f->linesPage(1));
        settle();
    }

    // Types into an editor as a user does, then leaves it for the next.
    template <class Form>
    static void type(Form *f, const char *Editor, const QString &Text, const char *Next)
    {
        // The word template is needed because the type of f depends on the template parameter;
        // without it the compiler would read the < as a comparison.
        auto *edit = f->template component<QLineEdit>(QLatin1String(Editor));
        // A failed ASSERT returns from this helper only, not from the test that called it. It also
        // requires the helper to return void.
        ASSERT_TRUE(edit) << Editor;
        edit->setFocus();
        // Selecting the old text makes the first key replace it. An empty Text sends no keys at
        // all, so it leaves the editor as it was.
        edit->selectAll();
        QTest::keyClicks(edit, Text);
        // Leaving the editor is what finishes the entry, and the lookups hang on it: once the
        // focus moves on from edtTaskName, the test can read the description filled in from
        // TASKNAMES.
        if (auto *next = f->template component<QWidget>(QLatin1String(Next)))
            next->setFocus();
        QCoreApplication::processEvents();
    }

    // Raises the combo's signal directly instead of opening its list, so what follows comes from
    // the handlers connected to it. The text is not checked against the combo's items; a misspelt
    // choice would be passed on as it stands.
    static void choose(TfrmJobTemplates *f, const char *Combo, const QString &Text)
    {
        auto *combo = f->component<ui::TDBComboBox>(QLatin1String(Combo));
        ASSERT_TRUE(combo) << Combo;
        emit combo->textActivated(Text);
        settle(3);
    }

    // Gives a task's stored lines as one text, such as 10:Descriptor Code:INSTALL:HR:Installation
    // labour:2.00, with a bar between lines, so two lines contain one bar. The inner select sorts
    // them before list() joins them. Joining a null with || gives null and list() skips nulls, so
    // the coalesce calls keep a line without unit or description in the result. The cast fixes two
    // decimals, and a task without lines reads as empty text.
    QString lines(const char *Task, const char *Code = "WINCH") const
    {
        return db::variantText(committed(
            QStringLiteral("select list(LINENUMBER || ':' || CODETYPE || ':' || LINECODE || ':' || "
                           "coalesce(LINEUNIT, '') || ':' || coalesce(LINEDESCRIPTION, '') || ':' || cast(TEMPLATEQTY as numeric(18,2)), "
                           "'|') from (select * from TEMPLATELINES where TEMPLATECODE = '%1' and TASKNAME = '%2' "
                           "order by LINENUMBER)")
                .arg(QLatin1String(Code), QLatin1String(Task))));
    }

    int count(const QString &Sql) const { return committed(Sql).toInt(); }

    // Filled by the answerer while a test runs, and read through the pointer that collectMessages
    // returned.
    QStringList m_messages;
};

// The database keeps a template's tasks whole: a task's key made of the
// template code and its name when none is given, its lines and resources
// (and the attachments on its key) carried along when it is renamed, and
// removed with their task or template.
TEST_F(JobTemplatesTest, TheDatabaseKeysCarriesAndRemovesATemplatesTaskRows)
{
    // A key given by hand must survive as typed. Sequence 40 puts this task last in the list
    // checked next.
    exec(QStringLiteral("insert into TEMPLATETASKS (TEMPLATECODE, TASKNAME, TASKSEQUENCE, TEMPLATEKEY) values "
                        "('WINCH', 'OWN', 40, 'MY OWN KEY')"));
    // The made key is the template code, a space and the task name: WINCH and WORK give WINCH
    // WORK.
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select list(TASKNAME || '=' || TEMPLATEKEY, '|') from (select * from TEMPLATETASKS "
                  "where TEMPLATECODE = 'WINCH' order by TASKSEQUENCE)"))),
              QStringLiteral("WORK=WINCH WORK|TEST=WINCH TEST|KIT=WINCH KIT|OWN=MY OWN KEY"));
    // The document is tied to the task only by the text of its key, so a rename that changes the
    // key has to rewrite LINKEDTO as well.
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE) values "
                        "('Manual', 'Template Task', 'WINCH WORK', 'manual.pdf')"));

    exec(QStringLiteral("update TEMPLATETASKS set TASKNAME = 'STRIP' where TEMPLATECODE = 'WINCH' and "
                        "TASKNAME = 'WORK'"));
    // Both lines move to the new name with their numbers unchanged, and nothing stays behind under
    // WORK.
    EXPECT_EQ(lines("STRIP"), QStringLiteral("10:Descriptor Code:INSTALL:HR:Installation labour:2.00|"
                                             "20:Descriptor Code:INSTALL:HR:Installation labour:2.00"));
    EXPECT_EQ(lines("WORK"), QString());
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select TASKNAME || '/' || RESOURCENAME from TEMPLATERESOURCES where TEMPLATECODE = 'WINCH'"))),
              QStringLiteral("STRIP/Fitter"));
    // The two tables are not joined to each other; each is narrowed to one row, so the result is a
    // single pair. Both halves must show the key made anew from the new name.
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select T.TEMPLATEKEY || '/' || D.LINKEDTO from TEMPLATETASKS T, DOCUMENTMASTER D "
                  "where T.TASKNAME = 'STRIP' and D.DOCUMENTNAME = 'Manual'"))),
              QStringLiteral("WINCH STRIP/WINCH STRIP"));
    // the old name is free again
    exec(task("WINCH", "WORK", 50, kMultiple));

    exec(QStringLiteral("delete from TEMPLATETASKS where TEMPLATECODE = 'WINCH' and TASKNAME = 'KIT'"));
    EXPECT_EQ(lines("KIT"), QString());
    // KIT's deletion must take only its own two lines; the two now under STRIP stay.
    EXPECT_EQ(count(QStringLiteral("select count(*) from TEMPLATELINES where TASKNAME = 'STRIP'")), 2);

    // WINCH is the only template here, so the three tables can be counted whole. Their sum is zero
    // only when each one is empty.
    exec(QStringLiteral("delete from TEMPLATEMASTER where TEMPLATECODE = 'WINCH'"));
    EXPECT_EQ(count(QStringLiteral("select (select count(*) from TEMPLATETASKS) + (select count(*) from "
                                   "TEMPLATELINES) + (select count(*) from TEMPLATERESOURCES) from RDB$DATABASE")),
              0);
}

// A template's code must be given and be its own, in any letter case; a
// new template adds its task sequences to the job's.
TEST_F(JobTemplatesTest, ANewTemplateNeedsACodeOfItsOwn)
{
    TfrmJobTemplates *f = open(QString());
    ASSERT_TRUE(f);
    QStringList *messages = collectMessages();
    // The lower-case winch meets the seeded WINCH, which shows that the comparison ignores letter
    // case.
    for (const auto &[code, expected] : std::initializer_list<std::pair<const char *, QString>>{
             {"", jobs::kEnterTemplateCode}, {"winch", jobs::kTemplateCodeExists}}) {
        messages->clear();
        f->acAdd->trigger();
        settle();
        // Checked before typing, because otherwise the code would be typed over an existing
        // template.
        ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        type(f, "edtTemplateCode", QLatin1String(code), "edtTemplateDescription");
        f->acSave->trigger();
        settle();
        EXPECT_TRUE(messages->contains(expected)) << code << ": " << messages->join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(f->qryMasterEntry_->isEditing()) << code;
        // A refused save leaves the new record in edit, so it is dropped here to let the next
        // round begin with a fresh one.
        f->qryMasterEntry_->cancel();
        settle();
    }
    messages->clear();
    f->acAdd->trigger();
    settle();
    type(f, "edtTemplateCode", QStringLiteral("PUMP"), "edtTemplateDescription");
    // The focus goes back to the code editor only to leave the description, so that its text is
    // entered before the save.
    type(f, "edtTemplateDescription", QStringLiteral("Pump overhaul"), "edtTemplateCode");
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(messages->isEmpty()) << messages->join(QLatin1Char('|')).toStdString();
    // Neither value was typed: both are defaults the new template received.
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select TEMPLATESTATUS || '/' || TASKSEQUENCING from TEMPLATEMASTER where TEMPLATECODE = 'PUMP'"))),
              QStringLiteral("Active/Added"));
    f->close();
    settle();
}

// A new task starts as a single task bill: saved without its bill it is
// refused and stays in edit; a name the template has already is refused
// too.
TEST_F(JobTemplatesTest, ANewTaskNeedsItsTaskBillAndAFreeName)
{
    TfrmJobTemplates *f = open();
    ASSERT_TRUE(f);
    showTasks(f);
    QStringList *messages = collectMessages();
    // The same acAdd adds a template, a task or a line depending on the page shown; here the Tasks
    // page makes it a task.
    f->acAdd->trigger();
    settle();
    db::SqlDataSet &t = *f->qryTemplateTasks_;
    ASSERT_EQ(t.state(), db::DataSetState::Insert);
    // The highest sequence in WINCH is 30, and the next task comes ten later.
    EXPECT_EQ(t.fieldByName(QStringLiteral("TASKSEQUENCE")).asInt(), 40);
    EXPECT_EQ(t.fieldByName(QStringLiteral("TASKTOJOBLINES")).asString(), QLatin1String(kSingle));
    type(f, "edtTaskName", QStringLiteral("STRIP"), "edtTaskDescription");
    EXPECT_EQ(t.fieldByName(QStringLiteral("TASKDESCRIPTION")).asString(), QStringLiteral("Strip down"));
    f->acSave->trigger();
    settle();
    // Comparing the whole list also proves that no second message followed.
    EXPECT_EQ(*messages, QStringList{jobs::kSelectTemplateTaskBill});
    EXPECT_TRUE(t.isEditing());
    EXPECT_EQ(count(QStringLiteral("select count(*) from TEMPLATETASKS where TASKNAME = 'STRIP'")), 0);

    messages->clear();
    // This is still the same unsaved task. Switching it to many lines removes the demand for a
    // task bill, so the save gets as far as the check on the name, where work counts as equal to
    // WORK.
    type(f, "edtTaskName", QStringLiteral("work"), "edtTaskDescription");
    choose(f, "cbxTaskToJobLines", QLatin1String(kMultiple));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(*messages, QStringList{jobs::kTemplateTaskDuplicate});
    EXPECT_EQ(count(QStringLiteral("select count(*) from TEMPLATETASKS where TEMPLATECODE = 'WINCH'")), 3);
    t.cancel();
    f->close();
    settle();
}

// The task bill of a single-task-bill task is its one line, written with
// the task; a task switched to many lines loses its bill and that line.
TEST_F(JobTemplatesTest, ATaskBillBecomesTheTasksOneLineUntilTheTaskTakesManyLines)
{
    TfrmJobTemplates *f = open();
    ASSERT_TRUE(f);
    showTasks(f, QStringLiteral("KIT"));
    QStringList *messages = collectMessages();
    // KIT starts with two descriptor lines, 30 and 40, which the save has to replace with the
    // bill's line.
    type(f, "edtTaskBillCode", QStringLiteral("SK-1"), "edtTaskBillQty");
    type(f, "edtTaskBillQty", QStringLiteral("3"), "edtTaskDescription");
    // The unit comes from the task bill SK-1; it merely happens to be the same word as the task's
    // name.
    EXPECT_EQ(f->qryTemplateTasks_->fieldByName(QStringLiteral("TASKBILLUNIT")).asString(), QStringLiteral("KIT"));
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(messages->isEmpty()) << messages->join(QLatin1Char('|')).toStdString();
    // the task's own lines gone, numbered after the template's highest
    // line left (WORK's 20)
    EXPECT_EQ(lines("KIT"), QStringLiteral("30:Task Bill Code:SK-1:KIT:Service kit:3.00"));
    EXPECT_EQ(lines("WORK").count(QLatin1Char('|')), 1);

    // its Lines page offers no line commands
    showLines(f);
    EXPECT_EQ(f->qryTemplateLines_->recordCount(), 1);
    EXPECT_FALSE(f->acAdd->isVisible());
    // The number in brackets is the task's sequence, not a line number, although both are 30 here.
    EXPECT_EQ(f->component<QGroupBox>(QStringLiteral("gbLines"))->title(), QStringLiteral("Task Name: KIT [30]"));

    // back on the Tasks page, on the same task
    showTasks(f);
    EXPECT_EQ(f->qryTemplateTasks_->fieldByName(QStringLiteral("TASKNAME")).asString(), QStringLiteral("KIT"));
    choose(f, "cbxTaskToJobLines", QLatin1String(kMultiple));
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(messages->isEmpty()) << messages->join(QLatin1Char('|')).toStdString();
    // The coalesce turns a null bill code into a dash, so the expected text shows that the code
    // was cleared to null and not to an empty string.
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select coalesce(TASKBILLCODE, '-') || '/' || TASKTOJOBLINES from TEMPLATETASKS "
                  "where TASKNAME = 'KIT'"))),
              QStringLiteral("-/") + QLatin1String(kMultiple));
    EXPECT_EQ(lines("KIT"), QString());
    f->close();
    settle();
}

// Line numbers run over the whole template: a task's first line follows
// the highest line of the template's other tasks. A line's code fills its
// unit and description.
TEST_F(JobTemplatesTest, ASecondTasksFirstLineFollowsTheTemplatesHighestNumber)
{
    TfrmJobTemplates *f = open();
    ASSERT_TRUE(f);
    showTasks(f, QStringLiteral("TEST"));
    showLines(f);
    QStringList *messages = collectMessages();
    EXPECT_EQ(f->component<QGroupBox>(QStringLiteral("gbLines"))->title(), QStringLiteral("Task Name: TEST [20]"));
    f->acAdd->trigger();
    settle();
    db::SqlDataSet &l = *f->qryTemplateLines_;
    ASSERT_EQ(l.state(), db::DataSetState::Insert);
    // TEST has no lines of its own, yet it gets 50: the template's highest is KIT's 40, plus ten.
    EXPECT_EQ(l.fieldByName(QStringLiteral("LINENUMBER")).asInt(), 50);
    // The type is chosen before the code, since it says what kind of code INSTALL is.
    choose(f, "cbxLineType", QStringLiteral("Descriptor Code"));
    type(f, "edtLineCode", QStringLiteral("INSTALL"), "edtTemplateQty");
    type(f, "edtTemplateQty", QStringLiteral("1.5"), "edtLineDescription");
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(messages->isEmpty()) << messages->join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines("TEST"), QStringLiteral("50:Descriptor Code:INSTALL:HR:Installation labour:1.50"));
    f->close();
    settle();
}

// A catalogue line whose linked item the user declines stays the
// catalogue's, naming the catalogue it came from.
TEST_F(JobTemplatesTest, ADeclinedLinkedItemLeavesACatalogueLine)
{
    // The item and the catalogue line differ in both description and unit, BOX against CTN, so the
    // saved line shows which of the two it was filled from.
    rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT) values ('ROPEBOX', "
                         "'Rope in boxes', 'BOX')"),
          QStringLiteral("insert into CATALOGUEMASTER (CATALOGUENAME, CATALOGUENO, CATALOGUESTATUS) values "
                         "('Marine', 7, 'Active')"),
          QStringLiteral("insert into CATALOGUELINES (CATALOGUENO, CATALOGUECODE, CODEDESCRIPTION, CODEUNIT, "
                         "STDSELLPRICE, LINKEDITEMCODE) values (7, 'CAT-BOX', 'Rope from the catalogue', 'CTN', 28, "
                         "'ROPEBOX')")});
    TfrmJobTemplates *f = open();
    ASSERT_TRUE(f);
    showTasks(f, QStringLiteral("WORK"));
    showLines(f);
    f->acAdd->trigger();
    settle();
    db::SqlDataSet &l = *f->qryTemplateLines_;
    choose(f, "cbxLineType", QStringLiteral("Catalogue Code"));
    // Set up before the button is clicked, because a modal pick list holds up that click until it
    // is closed.
    whenModal([](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr) << "no pick list";
        ui::TGridDBTableView *view = lookup->DBView;
        // Searches the cells of all columns, so the test does not depend on where the code column
        // stands. The first match focuses its row and closes the list with it.
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            for (int c = 0; c < int(view->columns().size()); ++c)
                if (view->dataModel()->text(r, c) == QStringLiteral("CAT-BOX")) {
                    view->setFocusedRow(r);
                    lookup->btnClose->click();
                    return;
                }
        ADD_FAILURE() << "no catalogue line";
    });
    // The answer No declines the linked item; the size check below confirms that exactly one
    // message was shown.
    QStringList *messages = collectMessages(ui::mrNo);
    f->edtLineCode->clickButton(0);
    settle();
    EXPECT_EQ(messages->size(), 1);
    f->acSave->trigger();
    settle();
    // The new line is number 50, after KIT's 40. A null in any joined column would make the whole
    // text null, so the match also proves that each of them was filled.
    EXPECT_EQ(db::variantText(committed(QStringLiteral(
                  "select CODETYPE || '/' || LINECODE || '/' || LINEDESCRIPTION || '/' || LINEUNIT || '/' || "
                  "LINKEDCATALOGUENAME from TEMPLATELINES where TASKNAME = 'WORK' and LINENUMBER = 50"))),
              QStringLiteral("Catalogue Code/CAT-BOX/Rope from the catalogue/CTN/Marine"));
    EXPECT_FALSE(l.isEditing());
    f->close();
    settle();
}

// A task renamed on the screen keeps its lines and resources.
TEST_F(JobTemplatesTest, RenamingATaskKeepsItsLinesAndResources)
{
    TfrmJobTemplates *f = open();
    ASSERT_TRUE(f);
    showTasks(f, QStringLiteral("WORK"));
    QStringList *messages = collectMessages();
    type(f, "edtTaskName", QStringLiteral("STRIP"), "edtTaskDescription");
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(messages->isEmpty()) << messages->join(QLatin1Char('|')).toStdString();
    // One bar means that both of WORK's lines came along.
    EXPECT_EQ(lines("STRIP").count(QLatin1Char('|')), 1);
    EXPECT_EQ(lines("WORK"), QString());
    EXPECT_EQ(count(QStringLiteral("select count(*) from TEMPLATERESOURCES where TASKNAME = 'STRIP'")), 1);
    // The resources are read from their own page, so it is shown before they are counted; the
    // count and title must already follow the new name.
    f->pcTaskDetails->setCurrentWidget(f->tsTaskResources);
    settle();
    EXPECT_EQ(f->qryTemplateResources_->recordCount(), 1);
    EXPECT_EQ(f->gbTaskResources->title(), QStringLiteral("Task Name: STRIP"));
    f->close();
    settle();
}

} // namespace
