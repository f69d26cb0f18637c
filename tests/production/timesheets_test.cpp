// "Timesheets" typed into as a user types: a new batch's defaults and
// number, the selection each entry style needs, hours from the times of
// day typed into the cells, a new line's defaults by entry style, what a
// line's reference and employee fill in, which cells an "Employee" batch
// lets be edited, the charge code lookup, the checks before a line is
// stored (a batch with a posted line refuses every save), approval and the
// posting button, and the interpretation button.
#include "../documents/documentstest.h"

#include "core/actiondispatch.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "production/frmtimesheets.h"
#include "production/productionservices.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using production::TfrmTimeSheets;

// Each test drives the real form through its actions, page control and cell editors, then compares
// three sources: the form's datasets, the rows stored in the database, and the message texts
// collected in answers. The storedBatch and storedLine helpers write rows directly, for tests
// whose subject is an existing batch rather than its entry.
class TimeSheetsTest : public documentstest::DocumentsTest {
protected:
    // The base SetUp comes first, because the registration and the inserts below build on it. The
    // message answerer is set last, once the data is in place.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        production::RegisterProductionScreens();
        // The two employees have different labour codes, and J1001 has a single labour line, for
        // WELDING. When a line gets a code, its value therefore shows where it came from: FITTING
        // can only be Alex Field's own, while WELDING is Jo Bench's or the order's. The rules
        // start with time of day, interpretation and approvals switched off, and a test that needs
        // one switches it on before opening the form. The sequence restarts at 70, and the tests
        // expect the first batch numbered from it to be 71.
        rows({QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values "
                             "('FITTING', 'Fitting', 'HR')"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values "
                             "('WELDING', 'Welding', 'HR')"),
              QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, EMPLOYEELABOURCODE) values "
                             "('Alex Field', 'Employee', 'FITTING')"),
              QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, EMPLOYEELABOURCODE) values "
                             "('Jo Bench', 'Employee', 'WELDING')"),
              QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, ORDERDESCRIPTION) values "
                             "('J1001', 'Open', 'Harbour Marine', 'Winch service')"),
              QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J1001', 'WORK', 10)"),
              QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                             "TASKNAME, LINESTATUS) values (9101, 'J1001', 10, 'Labour Code', 'WELDING', 'WORK', "
                             "'Open')"),
              QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS, ITEMCODE, ORDERQTY) values "
                             "('AO1001', 'Open', 'KIT', 1)"),
              QStringLiteral("insert into ASSEMBLYSTEPS (ORDERNUMBER, STEPNAME, STEPSEQUENCE) values ('AO1001', "
                             "'ASSEMBLE', 10)"),
              QStringLiteral("update LABOURRULES set DEFAULTENTRYSTYLE = 'Employee', HOURSBYTIMEOFDAY = 0, "
                             "LABOURCODEUSED = 'Any Labour Code', TIMESHEETSINTERPRETED = 0, TIMESHEETAPPROVALS = 0, "
                             "DEFAULTTIMESHEETLINETYPE = 'Job', COPYTOHISTORYNOTES = 'Yes', "
                             "COPYTOORDERLINENOTES = 'No', COPYTOINVOICELINENOTES = 'True'"),
              QStringLiteral("alter sequence JOBTIMESHEETNO restart with 70")});
        // A new line's EMPLOYEERATESCALE is expected to come out as this value.
        setOption(QStringLiteral("DEFAULTRATESCALE"), QStringLiteral("Standard"));
        answers.clear();
        // Every message text is recorded, and the box is answered without a user: Yes wherever Yes
        // is offered, otherwise the box's default button. A confirmation such as the posting
        // question is therefore accepted, and the action behind it really runs.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            answers << r.text;
            return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
        testsupport::setUpDone("TimeSheetsTest");
    }

    void TearDown() override
    {
        // A question raised while the forms close gets No instead of the Yes used during the test.
        // This also replaces the answerer that captured the fixture, so nothing more is added to
        // answers.
        ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmTimeSheets *>(w))
                w->close();
        // Deferred deletions are delivered here, so that widgets waiting to be deleted are gone
        // before the base TearDown runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::setMessageAnswerer({});
        DocumentsTest::TearDown();
    }

    // The leading "select" is supplied here, so callers pass the column list and whatever follows
    // it. The result is compared as text, which is why callers cast hours to numeric(6,2): 8 hours
    // then read "8.00". A null comes back as an empty string.
    QString value(const QString &sql) const { return committed(QStringLiteral("select ") + sql).toString(); }

    // The form is opened through its registered routine name and then looked up among the
    // top-level windows. The visibility check passes over a closed form that still waits for
    // deletion, so a test can close one form and open the next. Returns nullptr when no visible
    // form is found.
    TfrmTimeSheets *open()
    {
        core::CallOpenRoutine(QStringLiteral("ShowTimeSheets"), {});
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmTimeSheets *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    // Looks a control up by its object name, for those the tests do not reach as members of the
    // form. The result is nullptr when the name is missing or the widget is not a T.
    template <class T = QWidget>
    static T *child(QWidget *f, const char *Name)
    {
        return f->findChild<T *>(QLatin1String(Name));
    }

    // The combo's word chosen with the arrow keys, as a user does.
    static void choose(QWidget *f, const char *Combo, const QString &Word)
    {
        auto *combo = child<QComboBox>(f, Combo);
        // An ASSERT inside a helper ends the helper, not the test that called it, so the test
        // continues after a failure here.
        ASSERT_TRUE(combo) << Combo;
        combo->setFocus();
        // findText gives -1 for a word that is not in the list. The next check stops there, since
        // the loop below could never reach that index.
        const int wanted = combo->findText(Word);
        ASSERT_GE(wanted, 0) << Word.toStdString();
        // One key press per step, with the index read again each time. Going from entry 0 to entry
        // 2 takes two Down presses, and the form sees entry 1 selected on the way.
        while (combo->currentIndex() != wanted) {
            QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
            settle(1);
        }
        settle();
    }

    // A new batch by the entry style and selection, stored by going to its
    // Lines page.
    void newBatch(TfrmTimeSheets *f, const QString &Style, const QString &Selection)
    {
        f->acAdd->trigger();
        settle();
        choose(f, "cbxEntryStyle", Style);
        // An empty Selection leaves the edit untouched, which suits a style such as "Non-Charge"
        // that is stored without one.
        if (!Selection.isEmpty())
            typeAndEnter(child(f, "edtEntrySelection"), Selection);
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        // The page change is what saves the batch, so being on the Lines page shows that the save
        // was accepted. If it was refused, the collected messages appear in the failure text.
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines) << answers.join('|').toStdString();
    }

    static void typeLine(TfrmTimeSheets *f, const char *Field, const QString &Text)
    {
        // The text goes through the grid's own cell editor, so the form's reactions to an edited
        // field run as they do for a user. Setting the dataset field directly would bypass the
        // editor.
        typeIntoGridCell(f, *f->qryDetailLines_, Field, Text);
        settle();
    }

    // A time typed into the cell's editor of the current line, then Enter.
    static void typeTime(TfrmTimeSheets *f, const char *Field, const QString &Text)
    {
        ui::TGridDBTableView *view = f->DBViewLines;
        // The dataset's record number serves as the model row, counted from 0. The max keeps the
        // row valid when the dataset reports a negative number.
        const QModelIndex at = view->model()->index(std::max(0, f->qryDetailLines_->recNo()),
                                                    columnOf(view, QLatin1String(Field)));
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        // The editor opened by edit() is found again through its index. A null result means that
        // the cell did not open with a typed time editor.
        auto *edit = qobject_cast<ui::TTypedDateTimeEdit *>(view->indexWidget(at));
        ASSERT_NE(edit, nullptr) << Field;
        edit->setFocus();
        // Selecting the old content first makes the typed time replace it instead of being
        // inserted into it.
        edit->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(edit, Text);
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }

    // Reads the current line from the form's dataset, including edits that are not saved yet. Use
    // value() for what has reached the database.
    static QString line(TfrmTimeSheets *f, const char *Field)
    {
        return f->qryDetailLines_->fieldByName(QLatin1String(Field)).asString();
    }

    // The same action adds a batch or a line, depending on the page shown, so the form must
    // already be on its Lines page.
    void addLine(TfrmTimeSheets *f)
    {
        f->acAdd->trigger();
        settle();
        ASSERT_TRUE(f->qryDetailLines_->isEditing());
    }

    // Writes the batch without the screen and under a number the caller picks, so JOBTIMESHEETNO
    // is not drawn on. An empty Selection is stored as null. No status is given, and later tests
    // read such a batch as "InProgress".
    void storedBatch(int Batch, const char *Style, const char *Selection)
    {
        exec(QStringLiteral("insert into TIMESHEETS (TIMESHEETBATCHNO, TIMESHEETREFERENCE, ENTRYSTYLE, "
                            "ENTRYSELECTION, TIMESHEETBATCHDATE, SYSUNIQUEID) values (:B, 'Week 52', :S, "
                            "nullif(:E, ''), '2026-12-21', gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("B"), Batch}, {QStringLiteral("S"), QLatin1String(Style)},
              {QStringLiteral("E"), QLatin1String(Selection)}});
    }

    // Every line gets the task WORK and the code FITTING, and is dated one day after the date
    // storedBatch uses. An empty Status becomes null, while "Updated" marks the line as posted.
    // Keys come from a rising generator, so ordering by SYSUNIQUEID gives the order of insertion.
    void storedLine(int Batch, const char *Type, const char *Reference, const char *Employee, double Hours,
                    const char *Status = "")
    {
        exec(QStringLiteral("insert into TIMESHEETLINES (TIMESHEETBATCHNO, DATEWORKED, ORDERTYPE, REFERENCENUMBER, "
                            "EMPLOYEENAME, TASKORSTEPNAME, LABOURCODE, HOURSWORKED, LINESTATUS, SYSUNIQUEID) values "
                            "(:B, '2026-12-22', :T, :R, :E, 'WORK', 'FITTING', :H, nullif(:S, ''), "
                            "gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("B"), Batch}, {QStringLiteral("T"), QLatin1String(Type)},
              {QStringLiteral("R"), QLatin1String(Reference)}, {QStringLiteral("E"), QLatin1String(Employee)},
              {QStringLiteral("H"), Hours}, {QStringLiteral("S"), QLatin1String(Status)}});
    }

    // The stored batch shown on the Lines page.
    TfrmTimeSheets *openStored(int Batch)
    {
        TfrmTimeSheets *f = open();
        if (!f)
            return nullptr;
        // The rows were inserted without the form's knowledge, so the batch list is read again
        // before the batch is looked up in it.
        common::RefreshDataSet(*f->qryMaster_, false, false, false);
        // A batch that is not in the list gives nullptr, which the callers catch with ASSERT_TRUE
        // before using the form.
        if (!f->qryMaster_->locate(QStringLiteral("TIMESHEETBATCHNO"), Batch))
            return nullptr;
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
        return f;
    }

    // Message texts in the order they were shown. Tests clear the list just before the action they
    // check, so that earlier messages do not count.
    QStringList answers;
};

// The first part checks the defaults of a new batch, the loop tries to save under each entry
// style, and the last part changes the style after a selection was made.
TEST_F(TimeSheetsTest, NewBatchDefaultsNumberAndTheSelectionEachStyleNeeds)
{
    // Both values differ from the ones SetUp stores, so the defaults checked below must have been
    // read from the rules.
    rows({QStringLiteral("update LABOURRULES set DEFAULTENTRYSTYLE = 'Job', HOURSBYTIMEOFDAY = 1")});
    TfrmTimeSheets *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Timesheets"));
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    db::DataSet &h = *f->qryMasterEntry_;
    EXPECT_EQ(h.fieldByName(QStringLiteral("TIMESHEETSTATUS")).asString(), QStringLiteral("InProgress"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("TIMESHEETBATCHDATE")).value().toDate(), QDate::currentDate());
    EXPECT_EQ(h.fieldByName(QStringLiteral("ENTRYSTYLE")).asString(), QStringLiteral("Job"));
    EXPECT_EQ(h.fieldByName(QStringLiteral("APPROVALSTATUS")).asString(), QStringLiteral("Waiting Approval"));
    EXPECT_TRUE(h.fieldByName(QStringLiteral("USETIMEOFTHEDAY")).asBool());

    // The lookup number is the tag expected on the selection edit, and 0 stands for an edit that
    // is disabled. An empty refusal means that the save goes through. "Non-Charge" has a lookup
    // but no refusal: a selection is possible there but not required.
    const struct {
        const char *style;
        int lookup;
        const char *refusal;
    } cases[] = {
        {"Job", 1193, "Please select a Job Order No"},
        {"Employee", 1040, "Please select an Employee"},
        {"Assembly", 1115, "Please select an Assembly Order No"},
        {"Non-Charge", 1129, ""},
        {"Any", 0, ""},
    };
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        // A refused save leaves the batch in edit, so the first four styles are tried on one and
        // the same batch. "Non-Charge" stores it, and "Any" then needs a new one.
        if (!h.isEditing()) {
            f->acAdd->trigger();
            settle();
        }
        choose(f, "cbxEntryStyle", QLatin1String(c.style));
        auto *selection = child<ui::TButtonEdit>(f, "edtEntrySelection");
        ASSERT_TRUE(selection);
        if (c.lookup) {
            EXPECT_EQ(selection->tag(), c.lookup);
        }
        EXPECT_EQ(selection->isEnabled(), c.lookup != 0);
        answers.clear();
        f->acSave->trigger();
        settle();
        if (*c.refusal) {
            EXPECT_EQ(answers, QStringList{QLatin1String(c.refusal)});
            EXPECT_TRUE(h.isEditing());
        } else {
            EXPECT_FALSE(h.isEditing()) << answers.join('|').toStdString();
            // Three refusals come before the first successful save, and that batch still gets 71.
            // A refused save therefore uses up no number.
            ++stored;
            // The first save numbers the batch from JOBTIMESHEETNO.
            EXPECT_EQ(value(QStringLiteral("list(TIMESHEETBATCHNO || '|' || ENTRYSTYLE, ',') from (select * from "
                                           "TIMESHEETS order by TIMESHEETBATCHNO)")),
                      stored == 1 ? QStringLiteral("71|Non-Charge") : QStringLiteral("71|Non-Charge,72|Any"));
        }
    }
    // Changing the style clears what was selected for the other one.
    f->acAdd->trigger();
    settle();
    choose(f, "cbxEntryStyle", QStringLiteral("Employee"));
    ASSERT_TRUE(child(f, "edtEntrySelection")->isEnabled());
    child(f, "edtEntrySelection")->setFocus();
    typeAndEnter(child(f, "edtEntrySelection"), QStringLiteral("Alex Field"));
    // Leaving the edit with Tab makes sure the typed name has reached the dataset before it is
    // read.
    QTest::keyClick(child(f, "edtEntrySelection"), Qt::Key_Tab);
    settle();
    EXPECT_EQ(h.fieldByName(QStringLiteral("ENTRYSELECTION")).asString(), QStringLiteral("Alex Field"));
    // The selection must become null, not keep the employee's name, which would be meaningless as
    // a job order number.
    choose(f, "cbxEntryStyle", QStringLiteral("Job"));
    EXPECT_TRUE(h.fieldByName(QStringLiteral("ENTRYSELECTION")).isNull());
}

// A batch by the times of day: the hours follow the times typed into the
// cells, also across midnight.
TEST_F(TimeSheetsTest, HoursFromTheTimesTypedIntoTheCells)
{
    rows({QStringLiteral("update LABOURRULES set HOURSBYTIMEOFDAY = 1")});
    TfrmTimeSheets *f = open();
    ASSERT_TRUE(f);
    newBatch(f, QStringLiteral("Employee"), QStringLiteral("Alex Field"));
    EXPECT_EQ(child(f, "gbLines")->property("title").toString(), QStringLiteral("Timesheet Batch No: 71 [InProgress]"));
    ui::TGridDBTableView *v = f->DBViewLines;
    // The batch works by time of day, so the start column is shown. The employee column is hidden,
    // because the batch itself already names the one employee.
    EXPECT_TRUE(v->columnByFieldName(QStringLiteral("DAYSTARTTIME"))->isVisible());
    EXPECT_FALSE(v->columnByFieldName(QStringLiteral("EMPLOYEENAME"))->isVisible());
    // From 08:15 to 17:30 is 9 hours 15 minutes, or 9.25. From 22:00 to 06:00 the end is earlier
    // than the start and counts as the next day: 2 hours before midnight plus 6 after it make 8.
    const struct {
        const char *start, *end;
        double hours;
    } cases[] = {{"08:15", "17:30", 9.25}, {"22:00", "06:00", 8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        addLine(f);
        typeLine(f, "REFERENCENUMBER", QStringLiteral("J1001"));
        typeTime(f, "DAYSTARTTIME", QLatin1String(c.start) + QStringLiteral(":00"));
        typeTime(f, "DAYENDTIME", QLatin1String(c.end) + QStringLiteral(":00"));
        EXPECT_DOUBLE_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("HOURSWORKED")).asDouble(), c.hours);
        // The hours are worked out from the two times here, so the cell is locked against typing.
        EXPECT_FALSE(f->lineCellEditable(f->qryDetailLines_->recNo(), QStringLiteral("HOURSWORKED")));
        f->acSave->trigger();
        settle();
        ASSERT_FALSE(f->qryDetailLines_->isEditing()) << answers.join('|').toStdString();
    }
    EXPECT_EQ(value(QStringLiteral("list(cast(HOURSWORKED as numeric(6,2)), ',') from (select * from TIMESHEETLINES "
                                   "where TIMESHEETBATCHNO = 71 order by SYSUNIQUEID)")),
              QStringLiteral("9.25,8.00"));
    // Saving the lines also keeps the batch's stored total up to date: 9.25 + 8 = 17.25.
    EXPECT_EQ(value(QStringLiteral("cast(TIMESHEETTOTALHOURS as numeric(6,2)) from TIMESHEETS")), QStringLiteral("17.25"));
    // Lines without a line style are summed under "(none)", and a group without any breaks shows
    // 0.00 rather than a blank.
    EXPECT_EQ(f->groupSumsText(), QStringLiteral("Line Style (none): Hours 17.25, Break Hours 0.00"));
}

// Each style passes on a different part of the batch to the line, and the last part adds a line to
// a batch that already has one.
TEST_F(TimeSheetsTest, ANewLineStartsFromItsBatch)
{
    // "Employee" takes its order type from DEFAULTTIMESHEETLINETYPE and its code from the
    // employee's record. "Job" and "Assembly" bring the order and its task, but leave the labour
    // code empty although J1001 has a labour line.
    const struct {
        const char *style, *selection;
        const char *expected; // order type|reference|employee|task|labour code
    } cases[] = {
        {"Employee", "Alex Field", "Job||Alex Field||FITTING"},
        {"Job", "J1001", "Job|J1001||WORK|"},
        {"Assembly", "AO1001", "Assembly|AO1001||ASSEMBLE|"},
        {"Non-Charge", "", "Non-Charge||||"},
    };
    TfrmTimeSheets *f = open();
    ASSERT_TRUE(f);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.style);
        newBatch(f, QLatin1String(c.style), QLatin1String(c.selection));
        addLine(f);
        EXPECT_EQ(line(f, "ORDERTYPE") + '|' + line(f, "REFERENCENUMBER") + '|' + line(f, "EMPLOYEENAME") + '|'
                      + line(f, "TASKORSTEPNAME") + '|' + line(f, "LABOURCODE"),
                  QLatin1String(c.expected));
        EXPECT_EQ(line(f, "EMPLOYEERATESCALE") + '|' + line(f, "CHARGESTYLE"), QStringLiteral("Standard|Chargeable"));
        // The copy ticks from the rules (history "Yes", line "No", invoice "True").
        EXPECT_EQ(line(f, "COPYTOHISTORY") + line(f, "COPYTOLINE") + line(f, "COPYTOINVOICELINE"), QStringLiteral("101"));
        EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("DATEWORKED")).value().toDate(), QDate::currentDate());
        // The line is dropped and the List page shown again, because on the Lines page the add
        // action of the next pass would add another line instead of a batch.
        f->acCancel->trigger();
        settle();
        f->pcMaster->setCurrentWidget(f->tsList);
        settle();
    }
    // The next line of a batch with lines takes their latest date.
    storedBatch(5, "Employee", "Jo Bench");
    storedLine(5, "Job", "J1001", "Jo Bench", 4);
    f->close();
    settle();
    f = openStored(5);
    ASSERT_TRUE(f);
    addLine(f);
    // The stored line is dated 22 December 2026 and the batch 21 December, so this date can come
    // neither from the batch nor from today's default.
    EXPECT_EQ(f->qryDetailLines_->fieldByName(QStringLiteral("DATEWORKED")).value().toDate(), QDate(2026, 12, 22));
    // The stored line carries FITTING, so WELDING shows that the code is taken from Jo Bench's
    // record and not copied from the previous line.
    EXPECT_EQ(line(f, "LABOURCODE"), QStringLiteral("WELDING"));
}

// A line's reference clears its task and labour code and fills them again
// from the order, or the employee, by the labour-code rule.
TEST_F(TimeSheetsTest, AReferenceFillsTaskAndLabourCodeByTheRule)
{
    // Alex Field's own code is FITTING and the order's is WELDING, so the code left on the line
    // tells which source the rule chose.
    const struct {
        const char *rule, *code;
    } cases[] = {{"Any Labour Code", "WELDING"},
                 {"Only Labour Codes from Order", "WELDING"},
                 {"Default Employee Labour Code", "FITTING"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rule);
        // The rule is changed before the form opens, and each pass uses a new form, so no pass
        // depends on rules read earlier.
        exec(QStringLiteral("update LABOURRULES set LABOURCODEUSED = :R"), {{QStringLiteral("R"), QLatin1String(c.rule)}});
        TfrmTimeSheets *f = open();
        ASSERT_TRUE(f);
        newBatch(f, QStringLiteral("Employee"), QStringLiteral("Alex Field"));
        addLine(f);
        // Before a reference is typed the employee's code stands under all three rules. The
        // difference appears once the order is known.
        EXPECT_EQ(line(f, "LABOURCODE"), QStringLiteral("FITTING"));
        typeLine(f, "REFERENCENUMBER", QStringLiteral("J1001"));
        EXPECT_EQ(line(f, "TASKORSTEPNAME") + '|' + line(f, "LABOURCODE"), QStringLiteral("WORK|") + QLatin1String(c.code));
        EXPECT_EQ(line(f, "REFERENCEDESCRIPTION"), QStringLiteral("Winch service"));
        // The unfinished line is cancelled first, so that closing the form does not meet unsaved
        // changes.
        f->acCancel->trigger();
        settle();
        f->close();
        settle();
    }
}

// In an "Employee" batch the task is edited on job and assembly lines only;
// a "Contract" charge makes the charge code pick contracts.
TEST_F(TimeSheetsTest, EmployeeBatchCellsAndTheChargeCodeLookup)
{
    TfrmTimeSheets *f = open();
    ASSERT_TRUE(f);
    newBatch(f, QStringLiteral("Employee"), QStringLiteral("Alex Field"));
    addLine(f);
    const int row = f->qryDetailLines_->recNo();
    // "Job" comes last on purpose: the rest of the test goes on with this line and needs it to be
    // a job line. The reference column carries the same lookup numbers as the batch's selection
    // edit does for these types.
    const struct {
        const char *type;
        bool task;
        int reference;
    } cases[] = {{"Non-Charge", false, 1129}, {"Assembly", true, 1115}, {"Job", true, 1193}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        typeLine(f, "ORDERTYPE", QLatin1String(c.type));
        EXPECT_EQ(line(f, "ORDERTYPE"), QLatin1String(c.type));
        EXPECT_EQ(f->lineCellEditable(row, QStringLiteral("TASKORSTEPNAME")), c.task);
        EXPECT_EQ(f->DBViewLines->columnByFieldName(QStringLiteral("REFERENCENUMBER"))->tag(), c.reference);
    }
    // A typed task must be one of the order's, as the order spells it.
    typeLine(f, "REFERENCENUMBER", QStringLiteral("J1001"));
    answers.clear();
    typeLine(f, "TASKORSTEPNAME", QStringLiteral("NOPE"));
    EXPECT_EQ(answers, QStringList{QStringLiteral("Sorry - This Task Name does not exist")});
    // The refused text stays in the cell, which keeps the focus: typed over.
    auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(), QStringLiteral("NOPE"));
    cell->selectAll();
    // Typed in lower case and read back as WORK, which shows that the order's spelling replaces
    // the user's.
    QTest::keyClicks(cell, QStringLiteral("work"));
    QTest::keyClick(cell, Qt::Key_Return);
    settle();
    EXPECT_EQ(line(f, "TASKORSTEPNAME"), QStringLiteral("WORK"));
    EXPECT_EQ(f->chkCopyToHistory->text(), QStringLiteral("Copy to Job History Notes"));
    // isVisibleTo asks whether the box would show if its parent did, so the answer does not depend
    // on the parent being on screen.
    EXPECT_TRUE(f->chkCopyToInvoiceLine->isVisibleTo(f->chkCopyToInvoiceLine->parentWidget()));
    // The line still has its default charge style "Chargeable", which leaves the charge code
    // locked until "Contract" is chosen below.
    EXPECT_FALSE(f->lineCellEditable(row, QStringLiteral("NONCHARGECODE")));
    typeLine(f, "CHARGESTYLE", QStringLiteral("Contract"));
    EXPECT_EQ(line(f, "CHARGESTYLE"), QStringLiteral("Contract"));
    EXPECT_TRUE(f->lineCellEditable(row, QStringLiteral("NONCHARGECODE")));
    EXPECT_EQ(f->DBViewLines->columnByFieldName(QStringLiteral("NONCHARGECODE"))->tag(), 1067);
    typeLine(f, "CHARGESTYLE", QStringLiteral("Warranty"));
    EXPECT_EQ(f->DBViewLines->columnByFieldName(QStringLiteral("NONCHARGECODE"))->tag(), 1070);
}

// What a line needs before it is stored, and a batch with a posted line
// takes no more saves.
TEST_F(TimeSheetsTest, ALineIsCheckedBeforeItIsStored)
{
    storedBatch(5, "Job", "J1001");
    storedBatch(6, "Any", "");
    storedBatch(7, "Employee", "Alex Field");
    // The posted line is the 4 hour one, while the edit below is made on the 3 hour line. The
    // refusal must therefore come from another line of the batch being posted, not from the edited
    // line's own status.
    storedLine(7, "Job", "J1001", "Alex Field", 4, "Updated");
    storedLine(7, "Job", "J1001", "Alex Field", 3);
    // For batches 5 and 6 the named field is emptied on a line that was filled in before, so that
    // the missing value is what the save objects to. For batch 7 the new value is valid and the
    // batch is what refuses it.
    const struct {
        int batch;
        const char *field, *text, *refusal;
    } cases[] = {
        {5, "TASKORSTEPNAME", "", "Please enter a Task Name"},
        {5, "EMPLOYEENAME", "", "Please enter an Employee Name"},
        {6, "LABOURCODE", "", "Please enter a Labour Code"},
        {7, "HOURSWORKED", "5", "You cannot edit a Timesheet Batch that has been posted"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusal);
        TfrmTimeSheets *f = openStored(c.batch);
        ASSERT_TRUE(f);
        if (c.batch == 7) {
            ASSERT_TRUE(f->qryDetailLines_->locate(QStringLiteral("HOURSWORKED"), 3));
        } else {
            addLine(f);
            typeLine(f, "EMPLOYEENAME", QStringLiteral("Jo Bench"));
            typeLine(f, "LABOURCODE", QStringLiteral("welding"));
            // The code was typed in lower case and takes the spelling of the labour master.
            EXPECT_EQ(line(f, "LABOURCODE"), QStringLiteral("WELDING"));
            typeLine(f, "HOURSWORKED", QStringLiteral("2"));
        }
        typeLine(f, c.field, QLatin1String(c.text));
        answers.clear();
        f->acSave->trigger();
        settle();
        // The expected text must be among the messages but need not be the only one, unlike the
        // exact comparisons in other tests.
        EXPECT_TRUE(answers.contains(QLatin1String(c.refusal))) << answers.join('|').toStdString();
        EXPECT_TRUE(f->qryDetailLines_->isEditing());
        // The refused line is still in edit, so it is given up before the form closes.
        f->qryDetailLines_->cancel();
        settle();
        f->close();
        settle();
    }
    // Four refused saves leave just the two lines inserted at the start, and the 3 hours were not
    // overwritten by the 5.
    EXPECT_EQ(value(QStringLiteral("list(cast(HOURSWORKED as integer), ',') from (select * from TIMESHEETLINES order "
                                   "by SYSUNIQUEID)")),
              QStringLiteral("4,3"));
}

// The same stored batch is opened with approvals off, then on for a user who may not approve, then
// on for one who may.
TEST_F(TimeSheetsTest, ApprovalAndTheBatchUpdatingButton)
{
    storedBatch(5, "Employee", "Alex Field");
    storedLine(5, "Job", "J1001", "Alex Field", 4);
    // Without approvals a stored batch may post.
    {
        TfrmTimeSheets *f = openStored(5);
        ASSERT_TRUE(f);
        // The approval group and the posting button are checked on the Detail page. A widget on a
        // hidden page is never visible, so the check that the group is hidden would prove nothing
        // elsewhere.
        f->pcMaster->setCurrentWidget(f->tsDetail);
        settle();
        EXPECT_FALSE(child(f, "grpApproval")->isVisible());
        EXPECT_TRUE(f->btnPost->isEnabled());
        f->close();
        settle();
    }
    rows({QStringLiteral("update LABOURRULES set TIMESHEETAPPROVALS = 1")});
    // The pass without the right must come first: the second one approves and posts batch 5, after
    // which the button could no longer be found waiting for approval.
    for (const bool mayApprove : {false, true}) {
        SCOPED_TRACE(mayApprove);
        exec(QStringLiteral("update USERMASTER set ALLOWAPPROVALS = :A where USERNAME = 'ADMIN'"),
             {{QStringLiteral("A"), mayApprove ? 1 : 0}});
        TfrmTimeSheets *f = openStored(5);
        ASSERT_TRUE(f);
        f->pcMaster->setCurrentWidget(f->tsDetail);
        settle();
        EXPECT_TRUE(child(f, "grpApproval")->isVisible());
        EXPECT_EQ(child(f, "cbxApprovalStatus")->isEnabled(), mayApprove);
        // Approvals in use hold the batch back even for a user who has the right, until the status
        // itself is "Approved".
        EXPECT_FALSE(f->btnPost->isEnabled()) << "waiting for approval";
        EXPECT_FALSE(f->acPostTimeSheets->isEnabled());
        if (mayApprove) {
            choose(f, "cbxApprovalStatus", QStringLiteral("Approved"));
            // The approval date is filled in by choosing the status, before anything is saved.
            EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("APPROVALDATE")).value().toDate(),
                      QDate::currentDate());
            f->acSave->trigger();
            settle();
            EXPECT_EQ(value(QStringLiteral("APPROVALSTATUS from TIMESHEETS")), QStringLiteral("Approved"));
            EXPECT_TRUE(f->btnPost->isEnabled());
            // Posting asks first.
            answers.clear();
            f->btnPost->click();
            settle();
            // The answerer accepts this question, so posting does go on. Only the first message
            // matters here, and value(0) gives an empty text if there was none.
            EXPECT_EQ(answers.value(0), QStringLiteral("Are you sure you wish to post this batch now?"));
        }
        f->close();
        settle();
    }
}

// The first half runs the standard logic on a 6 hour line. The second half names a custom
// procedure that does not exist.
TEST_F(TimeSheetsTest, TheInterpretButtonRunsTheRulesProcedure)
{
    rows({QStringLiteral("update LABOURRULES set TIMESHEETSINTERPRETED = 1, TIMESHEETINTERPRETEDLOGIC = 'Standard'")});
    storedBatch(5, "Employee", "Alex Field");
    storedLine(5, "Job", "J1001", "Alex Field", 6);
    TfrmTimeSheets *f = openStored(5);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->DBViewLines->columnByFieldName(QStringLiteral("BREAKHOURS"))->isVisible());
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_TRUE(f->btnInterpret->isVisible());
    ASSERT_TRUE(f->btnInterpret->isEnabled());
    f->btnInterpret->click();
    settle();
    // The recorded line stays as it was, and an interpreted line with a half hour break is added
    // beside it. The coalesce calls are needed because joining a null makes the whole text null,
    // and list() leaves nulls out, so the recorded line would vanish from the result.
    EXPECT_EQ(value(QStringLiteral("list(LINESTYLE || '|' || coalesce(INTERPRETED, 0) || '|' || coalesce(cast(BREAKHOURS "
                                   "as numeric(6,2)), ''), ',') from (select * from TIMESHEETLINES order by SYSUNIQUEID)")),
              QStringLiteral("Recorded|0|,Interpreted|1|0.50"));
    // The 6 recorded hours less the 0.5 hour break leave 5.5.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("TOTALINTERPRETEDHOURS")).asDouble(), 5.5);
    // The form shows both lines straight away, without being reopened.
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 2);
    f->close();
    settle();

    rows({QStringLiteral("update LABOURRULES set TIMESHEETINTERPRETEDLOGIC = 'Custom Procedure', "
                         "INTERPRETEDCUSTOMPROCEDURENAME = 'NO_SUCH_BREAKS'")});
    // The form was closed before the rules changed and is opened again, so it works with the new
    // logic.
    f = openStored(5);
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    answers.clear();
    f->btnInterpret->click();
    settle();
    EXPECT_EQ(answers, QStringList{QStringLiteral("The interpretation procedure NO_SUCH_BREAKS does not exist")});
}


// A new batch added while another is shown starts with no lines of its own.
TEST_F(TimeSheetsTest, ANewBatchShowsOnlyItsOwnLines)
{
    storedBatch(5, "Employee", "Alex Field");
    storedLine(5, "Job", "J1001", "Alex Field", 4);
    storedLine(5, "Job", "J1001", "Alex Field", 3);
    // The list on the stored batch, whose lines were never shown.
    TfrmTimeSheets *f = open();
    ASSERT_TRUE(f);
    common::RefreshDataSet(*f->qryMaster_, false, false, false);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("TIMESHEETBATCHNO"), 5));
    settle(30);
    // Batch 5 has its lines loaded although its Lines page was never opened. Without this starting
    // point, the count of 0 further down would show nothing.
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 2);
    f->acAdd->trigger();
    settle();
    // The style stays at its default "Employee", so only the selection and the reference are
    // typed. Tab after each one leaves the edit and hands its text over.
    for (const auto &[edit, text] : {std::pair{"edtEntrySelection", "Jo Bench"}, std::pair{"edtReference", "Night"}}) {
        child(f, edit)->setFocus();
        typeAndEnter(child(f, edit), QLatin1String(text));
        QTest::keyClick(child(f, edit), Qt::Key_Tab);
        settle();
    }
    // Going to the Lines page stores the new batch, which must not bring the lines of batch 5
    // along.
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 0);
    addLine(f);
    typeLine(f, "HOURSWORKED", QStringLiteral("2"));
    f->acSave->trigger();
    settle();
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 1);
    // Had the 4 and 3 hours of batch 5 slipped in, the sum would read 9.00 instead of 2.00.
    EXPECT_EQ(f->groupSumsText(), QStringLiteral("Line Style (none): Hours 2.00, Break Hours 0.00"));
}


// A script that posted or changed the batch: the screen reads the batch
// and its lines again and stays on them.
TEST_F(TimeSheetsTest, AScriptsChangesAreReadAgain)
{
    storedBatch(5, "Employee", "Alex Field");
    storedLine(5, "Job", "J1001", "Alex Field", 4);
    TfrmTimeSheets *f = openStored(5);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->qryDetailLines_->recordCount(), 1);
    // From here the database is ahead of the form, which still holds one line and the old status
    // until the refresh below.
    storedLine(5, "Job", "J1001", "Alex Field", 3, "Updated");
    exec(QStringLiteral("update TIMESHEETS set TIMESHEETSTATUS = 'Updated' where TIMESHEETBATCHNO = 5"));
    core::ScriptActionRefresh(QStringLiteral("Labour;Post all Timesheet Entries"));
    settle();
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 2);
    // Reading again must not move the form to another batch.
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("TIMESHEETBATCHNO")).asInt(), 5);
    EXPECT_EQ(child(f, "gbLines")->property("title").toString(), QStringLiteral("Timesheet Batch No: 5 [Updated]"));
    // The batch is now "Updated", so adding lines and editing hours are both closed off.
    EXPECT_FALSE(f->acAdd->isEnabled());
    EXPECT_FALSE(f->lineCellEditable(0, QStringLiteral("HOURSWORKED")));
}


// The linked assets of a line: the line stored first, the code-table
// editor of the linked assets on its key, the line current again after.
TEST_F(TimeSheetsTest, LinkedAssetsOpenOnTheStoredLine)
{
    storedBatch(5, "Employee", "Alex Field");
    storedLine(5, "Job", "J1001", "Alex Field", 4);
    storedLine(5, "Job", "J1001", "Alex Field", 3);
    // The stub stands in for the real editor and keeps the arguments of each call. The reference
    // is taken before the click, so the list can be read afterwards.
    QList<QVariantList> &calls = stubRoutine(QStringLiteral("ShowTypesEditor"));
    TfrmTimeSheets *f = openStored(5);
    ASSERT_TRUE(f);
    // The second line is used, so a form that fell back to the first line after the editor would
    // be noticed.
    ASSERT_TRUE(f->qryDetailLines_->locate(QStringLiteral("HOURSWORKED"), 3));
    const QString key = line(f, "SYSUNIQUEID");
    // The edit is left unsaved on purpose: the button has to store it before the editor opens on
    // the line's key.
    typeLine(f, "HOURSWORKED", QStringLiteral("3.5"));
    ASSERT_TRUE(f->btnLinkedAssets->isEnabled());
    f->btnLinkedAssets->click();
    settle();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.first().value(0).toInt(), 154);
    EXPECT_EQ(calls.first().value(2).toString(), key);
    EXPECT_EQ(line(f, "SYSUNIQUEID"), key);
    // The database holds 3.50 although the test never triggered a save, so the button did it.
    EXPECT_EQ(value(QStringLiteral("cast(HOURSWORKED as numeric(6,2)) from TIMESHEETLINES where SYSUNIQUEID = ") + key),
              QStringLiteral("3.50"));
}


// Batch Updating on the screen: the checks before anything is written, the
// question, the posting, and a posted batch that takes no more changes.
TEST_F(TimeSheetsTest, PostingFromTheScreen)
{
    // J9 has the task WORK that the stored line names, so its "Closed" status is what stands in
    // the way of posting.
    rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER) values ('J9', 'Closed', "
                         "'Harbour Marine')"),
          QStringLiteral("insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE) values ('J9', 'WORK', 10)")});
    storedBatch(5, "Employee", "Alex Field");
    storedLine(5, "Job", "J9", "Alex Field", 4);
    TfrmTimeSheets *f = openStored(5);
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_TRUE(f->btnPost->isEnabled());
    answers.clear();
    f->btnPost->click();
    settle();
    // Two messages are expected: the question, which the answerer accepts, and then the refusal.
    // The order statuses are thus checked after the user agrees.
    ASSERT_EQ(answers.size(), 2) << answers.join('|').toStdString();
    EXPECT_EQ(answers.at(0), QStringLiteral("Are you sure you wish to post this batch now?"));
    EXPECT_TRUE(answers.at(1).startsWith(
        QStringLiteral("The following orders statuses are neither Open or InProgress so posting cannot continue")));
    EXPECT_TRUE(answers.at(1).contains(QStringLiteral("Job Order: J9"))) << answers.at(1).toStdString();
    // A refused posting leaves nothing behind, neither actuals nor a changed batch status.
    EXPECT_EQ(value(QStringLiteral("count(*) from JOBLINESACTUALS")), QStringLiteral("0"));
    EXPECT_EQ(value(QStringLiteral("TIMESHEETSTATUS from TIMESHEETS")), QStringLiteral("InProgress"));

    // The line is moved to the open job directly in the database, and the form is not refreshed.
    // The second attempt can succeed only if posting reads the stored lines.
    exec(QStringLiteral("update TIMESHEETLINES set REFERENCENUMBER = 'J1001'"));
    answers.clear();
    f->btnPost->click();
    settle();
    EXPECT_EQ(answers, (QStringList{QStringLiteral("Are you sure you wish to post this batch now?"),
                                    QStringLiteral("Posting is complete")}));
    // The posted batch ends as "Approved" even though approvals are switched off in the rules.
    EXPECT_EQ(value(QStringLiteral("TIMESHEETSTATUS || '|' || APPROVALSTATUS from TIMESHEETS")),
              QStringLiteral("Updated|Approved"));
    // The one line becomes one actual with its code and 4 hours, and RECEIPTNUMBER holds the batch
    // number, 5.
    EXPECT_EQ(value(QStringLiteral("list(LINECODE || '|' || cast(ACTUALQTY as numeric(6,2)) || '|' || ISSUESOURCE || "
                                   "'|' || RECEIPTNUMBER) from JOBLINESACTUALS")),
              QStringLiteral("FITTING|4.00|Timesheet|5"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("TIMESHEETSTATUS")).asString(), QStringLiteral("Updated"));
    // A braced list in a range loop needs a single element type, hence the cast of the button to
    // match the widgets that child() returns.
    for (QWidget *w : {static_cast<QWidget *>(f->btnPost), child(f, "edtReference"), child(f, "memNotes"),
                       child(f, "chkUseTimeOfDay"), child(f, "edtEntrySelection")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f->acSave->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    EXPECT_FALSE(f->acAdd->isEnabled());
    EXPECT_EQ(line(f, "LINESTATUS"), QStringLiteral("Updated"));
}

// With interpretation in use the interpreted hours and breaks must make up
// the batch's total before anything is asked or written.
TEST_F(TimeSheetsTest, PostingChecksTheInterpretedTotals)
{
    rows({QStringLiteral("update LABOURRULES set TIMESHEETSINTERPRETED = 1, TIMESHEETINTERPRETEDLOGIC = 'Standard'")});
    storedBatch(5, "Employee", "Alex Field");
    storedLine(5, "Job", "J1001", "Alex Field", 8.5);
    TfrmTimeSheets *f = openStored(5);
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    answers.clear();
    // Nothing has been interpreted yet, so there are no interpreted hours or breaks to make up the
    // 8.5 recorded. The refusal is the single message, which shows that the posting question was
    // not reached.
    f->btnPost->click();
    settle();
    EXPECT_EQ(answers, QStringList{QStringLiteral(
                           "The Interpreted Hours plus Break Hours are required to match the Total Hours for the Batch")});
    EXPECT_EQ(value(QStringLiteral("TIMESHEETSTATUS from TIMESHEETS")), QStringLiteral("InProgress"));
    f->btnInterpret->click();
    settle();
    // Drops anything the interpretation reported, so that the list holds only the messages of the
    // second posting attempt.
    answers.clear();
    f->btnPost->click();
    settle();
    // The last message is the one that counts. With an empty list the index is -1, for which
    // value() gives an empty text, so the check fails normally instead of reading outside the
    // list.
    EXPECT_EQ(answers.value(answers.size() - 1), QStringLiteral("Posting is complete")) << answers.join('|').toStdString();
    // Only the interpreted line is posted, with its hours worked.
    EXPECT_EQ(value(QStringLiteral("list(cast(ACTUALQTY as numeric(6,2))) from JOBLINESACTUALS")), QStringLiteral("8.50"));
}

} // namespace
