// "Job Transactions": job issue batches typed into the real screen, their
// header rules, the line entry rules, the prefill from a job's planned
// lines, the approval step, and a delivery that posts no issues.
#include "../documents/documentstest.h"
#include "../app/documentprint.h"

#include "core/outputhost.h"

#include "core/screenregistry.h"
#include "jobs/frmjobissues.h"
#include "jobs/frmjobissuesprefill.h"
#include "jobs/jobissuebatchlines.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTabWidget>

namespace {

using jobs::TfrmJobIssues;

// Fixture for the job issue batch tests. Each test starts from the same seeded customer, items and
// jobs, drives the form through its actions, grid cells and datasets, and then compares the
// dataset values, the stored rows and the recorded message texts.
class JobIssueBatchTest : public documentstest::DocumentsTest {
protected:
    // The base set-up runs first because the seeding below needs its database. The screens are
    // registered before any test calls open(), which starts the form by its routine name.
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobTransactionScreens();
        // These five strings are the fronts of insert statements. Each use below appends one
        // bracketed tuple, so the tuple's values must follow the column order given here.
        const QString item = QStringLiteral(
            "insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, STANDARDCOST, AVERAGECOST, "
            "LASTCOST) values ");
        const QString job = QStringLiteral(
            "insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, JOBSTYLE, JOBTYPE, ORDERDATE, SITENAME, "
            "ORDERADDRESS1, ORDERCITY) values ");
        const QString task = QStringLiteral(
            "insert into JOBTASKS (ORDERNUMBER, TASKNAME, TASKSEQUENCE, TASKTOJOBLINES) values ");
        // SYSUNIQUEID is set by hand so that other rows and checks can name a line. 8010 is BOLT
        // with 10 ordered and 4 issued, so 6 are still to go. 8020 is labour. 8030 is the kitset.
        // 8040 is FREIGHT with 1 ordered and 1 issued, so nothing is left.
        const QString line = QStringLiteral(
            "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
            "LINEUNIT, ORDERQTY, TOTALISSUEDQTY, TASKNAME, LINESTATUS) values ");
        const QString component = QStringLiteral(
            "insert into JOBLINEREQUIREMENTS (HEADERSYSUNIQUEID, ORDERNUMBER, TASKNAME, LINENUMBER, COMPONENTTYPE, "
            "COMPONENTCODE, COMPONENTDESCRIPTION, COMPONENTUNIT, PERLINEQTY, TOTALREQUIREDQTY, TOTALISSUEDQTY) "
            "values ");
        // The quantities, places and task counts here are what the tests calculate from. J1001 has
        // one task and J1002 has two, which decides whether a line's task is filled in. BOLT has
        // MAIN/A1 as its place for jobs, and B2 exists only to differ from it. The last statement
        // sets the number sequence, from which the first batch saved on the screen is expected to
        // be 71. Batches inserted by SQL use 81 and above, clear of it.
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, CUSTOMERTYPE) values "
                             "('Harbour Marine', 'Harbour Marine', 'Trade')"),
              QStringLiteral("insert into WAREHOUSEMASTER (WAREHOUSECODE, SITENAME) values ('MAIN', 'HQ')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'B2')"),
              item + QStringLiteral("('BOLT', 'Steel bolt', 'EA', 'Active', 0.20, 0.20, 0.20)"),
              item + QStringLiteral("('NUT', 'Steel nut', 'EA', 'Active', 0.10, 0.10, 0.10)"),
              QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSUPERSEDED, "
                             "SUPERSESSIONCODE) values ('OLDBOLT', 'Old bolt', 'BOX', 1, 'BOLT')"),
              QStringLiteral("insert into ITEMSITEDEFAULTS (ITEMCODE, SITENAME, ORDERCLASS, DEFAULTISSUEWHOUSE, "
                             "DEFAULTISSUELOCATION) values ('BOLT', 'HQ', 'Jobs', 'MAIN', 'A1')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "DESCRIPTORUSE, DESCRIPTORSTATUS) values ('FREIGHT', 'Freight', 'EA', 'General Purpose', "
                             "'Active')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                             "DESCRIPTORUSE, DESCRIPTORSTATUS) values ('PUMPKIT', 'Pump kit', 'KIT', 'Kitset Code', "
                             "'Active')"),
              QStringLiteral("insert into LABOURMASTER (LABOURCODE, LABOURDESCRIPTION, LABOURUNIT) values "
                             "('FITTING', 'Fitting', 'HR')"),
              job + QStringLiteral("('J1001', 'Open', 'Harbour Marine', 'Customer', 'SERVICE', '2026-12-01', 'HQ', "
                                   "'1 Wharf Rd', 'Portside')"),
              job + QStringLiteral("('J1002', 'Open', 'Harbour Marine', 'Customer', 'SERVICE', '2026-12-01', 'HQ', "
                                   "'2 Wharf Rd', 'Portside')"),
              job + QStringLiteral("('J9', 'Finished', 'Harbour Marine', 'Customer', 'SERVICE', '2026-12-01', 'HQ', "
                                   "'9 Wharf Rd', 'Portside')"),
              task + QStringLiteral("('J1001', 'WORK', 10, 'Multiple Job Lines can be linked to this Task')"),
              task + QStringLiteral("('J1002', 'WORK', 10, 'Multiple Job Lines can be linked to this Task')"),
              task + QStringLiteral("('J1002', 'TEST', 20, 'Multiple Job Lines can be linked to this Task')"),
              task + QStringLiteral("('J9', 'WORK', 10, 'Multiple Job Lines can be linked to this Task')"),
              line + QStringLiteral("(8010, 'J1001', 10, 'Item Code', 'BOLT', 'Steel bolt', 'EA', 10, 4, 'WORK', "
                                    "'Open')"),
              line + QStringLiteral("(8020, 'J1001', 20, 'Labour Code', 'FITTING', 'Fitting', 'HR', 3, 0, 'WORK', "
                                    "'Open')"),
              line + QStringLiteral("(8030, 'J1001', 30, 'Kitset Code', 'PUMPKIT', 'Pump kit', 'KIT', 2, 0, "
                                    "'WORK', 'Open')"),
              line + QStringLiteral("(8040, 'J1001', 40, 'Descriptor Code', 'FREIGHT', 'Freight', 'EA', 1, 1, "
                                    "'WORK', 'Open')"),
              component + QStringLiteral("(8030, 'J1001', 'WORK', 10, 'Item Code', 'NUT', 'Steel nut', 'EA', 4, 8, "
                                         "0)"),
              component + QStringLiteral("(8030, 'J1001', 'WORK', 20, 'Labour Code', 'FITTING', 'Fitting', 'HR', 1, "
                                         "2, 0)"),
              QStringLiteral("alter sequence JOBISSUENO restart with 70")});
        // Several tests change JOBRULES with a plain update, which would do nothing on an empty
        // table. A row is added only when there is none, so there is never a second one from here.
        if (value(QStringLiteral("count(*) from JOBRULES")) == QLatin1String("0"))
            rows({QStringLiteral("insert into JOBRULES (DEFAULTORDERLINETYPE) values ('Item')")});
        answers.clear();
        // Messages are answered without a user: Yes where the message offers it, otherwise its
        // default button. Every text is recorded first, in order, so a test can check both what
        // was asked and what was not. A test that wants another answer installs its own answerer.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            answers << r.text;
            return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
        });
        testsupport::setUpDone("JobIssueBatchTest");
    }

    void TearDown() override
    {
        // The answerer holds a pointer to this fixture, so it is removed before the base tears
        // down and before the fixture is destroyed.
        ui::setMessageAnswerer({});
        DocumentsTest::TearDown();
    }

    // The caller passes the query without its leading "select", for example "count(*) from
    // JOBISSUES". The result is compared as text, so numbers are written as strings in the checks.
    QString value(const QString &sql) const
    {
        return committed(QStringLiteral("select ") + sql).toString();
    }

    // Starts the screen by its registered routine and then looks for the form among the top-level
    // windows. Only a visible one counts, so a form closed earlier in the same test is not picked
    // up. The result is null when none is found, and for that reason callers assert it before use.
    TfrmJobIssues *open()
    {
        core::CallOpenRoutine(QStringLiteral("ShowJobIssues"), {});
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmJobIssues *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    // Types into the grid cell of the current line, so the column's own lookup and entry rules
    // run, which a direct setValue on the field would bypass. A negative record number is taken as
    // row 0.
    static void typeLine(TfrmJobIssues *f, const char *Field, const QString &Text)
    {
        ui::TGridDBTableView *view = f->DBViewLines;
        typeIntoCell(view, std::max(0, f->qryDetailLines_->recNo()), columnOf(view, QLatin1String(Field)), Text);
        settle();
    }

    // Reads the current line from the dataset, not from the database, so it shows values that are
    // not saved yet.
    static QString line(TfrmJobIssues *f, const char *Field)
    {
        return f->qryDetailLines_->fieldByName(QLatin1String(Field)).asString();
    }

    static QString header(TfrmJobIssues *f, const char *Field)
    {
        return f->qryMasterEntry_->fieldByName(QLatin1String(Field)).asString();
    }

    // Sets a header field through the dataset. edit() is called only when the header is not being
    // edited already, so several fields can be set in a row on the same pending record. Nothing is
    // stored until the test saves or changes page.
    static void setHeader(TfrmJobIssues *f, const char *Field, const QVariant &Value)
    {
        if (!f->qryMasterEntry_->isEditing())
            f->qryMasterEntry_->edit();
        f->qryMasterEntry_->fieldByName(QLatin1String(Field)).setValue(Value);
        settle();
    }

    // A new batch stored by going to its Lines page.
    static void newBatch(TfrmJobIssues *f)
    {
        // Relies on the fixture's Yes answer: changing to the Lines page asks whether to save, and
        // with a No the form would stay on the Detail page. On return the Lines page is current,
        // so the next acAdd adds a line and not another batch.
        f->acAdd->trigger();
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        settle();
    }

    // The batch's lines as "code|qty|kitset line" in list order.
    QString batchLines(int Batch) const
    {
        // The inner select puts the lines in order before list() joins them. The cast drops the
        // decimals, so 6.0000 reads as 6. A null in any of the three columns would make that
        // line's text null and list() would leave it out, so a missing line in the result can also
        // mean a null value.
        return value(QStringLiteral("list(LINECODE || '|' || cast(ISSUEQTY as integer) || '|' || KITSETLINEID, ',') "
                                    "from (select * from JOBISSUELINES where ISSUEBATCHNO = %1 order by "
                                    "SYSUNIQUEID)")
                         .arg(Batch));
    }

    // Stores a batch straight in the table, past the screen and its defaults. An empty order
    // number is stored as null. Status and approval are not given and are left to the database.
    // Where the screen has to show the row, the tests call refreshReads() before open().
    void batchRow(int Batch, const char *Style, int DeliveryOnly, const char *Order = "")
    {
        exec(QStringLiteral("insert into JOBISSUES (ISSUEBATCHNO, ISSUESTYLE, NOPOSTINGOFISSUES, ORDERNUMBER) "
                            "values (:B, :S, :D, nullif(:O, ''))"),
             {{QStringLiteral("B"), Batch}, {QStringLiteral("S"), QLatin1String(Style)},
              {QStringLiteral("D"), DeliveryOnly}, {QStringLiteral("O"), QLatin1String(Order)}});
    }

    // Texts of all messages since the last clear, questions and plain notices alike. Tests clear
    // it just before the step they check, so that an exact comparison also proves nothing else was
    // shown.
    QStringList answers;
};

// A new batch as the user starts it: its defaults, its number taken on the
// first save behind the question, and its Lines page caption.
TEST_F(JobIssueBatchTest, ANewBatchIsNumberedWhenFirstSaved)
{
    auto *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Transactions"));
    f->acAdd->trigger();
    settle();
    // These values are in the new record before any save, and the count below shows that the table
    // is still empty.
    EXPECT_EQ(header(f, "ISSUESTATUS") + '|' + header(f, "APPROVALSTATUS") + '|' + header(f, "ISSUESTYLE") + '|'
                  + header(f, "NOPOSTINGOFISSUES"),
              QStringLiteral("InProgress|Waiting Approval|Issue|0"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ISSUEDATE")).value().toDate(), QDate::currentDate());
    EXPECT_EQ(value(QStringLiteral("count(*) from JOBISSUES")), QStringLiteral("0")) << "nothing stored yet";
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("grpDeliveryAddress"))->isVisible());

    // Not ready: the Detail page stays and nothing is stored.
    ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
        // Same recording as in the fixture, but No is chosen where it is offered, so the save
        // question is declined.
        answers << r.text;
        return r.buttons & ui::BtnNo ? int(ui::mrNo) : ui::modalResultOf(r.defaultButton);
    });
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    // The list is compared whole: one question and no further message after the refusal.
    EXPECT_EQ(answers, QStringList{QStringLiteral("Are you ready to save this batch and continue with adding lines?")});
    EXPECT_NE(f->pcMaster->currentWidget(), f->tsLines);
    EXPECT_EQ(value(QStringLiteral("count(*) from JOBISSUES")), QStringLiteral("0"));

    ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
        answers << r.text;
        return r.buttons & ui::BtnYes ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
    });
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    // The query has no condition on the batch. It gives one value because the table was empty
    // until this save.
    EXPECT_EQ(value(QStringLiteral("ISSUEBATCHNO || '|' || ISSUESTATUS || '|' || APPROVALSTATUS from JOBISSUES")),
              QStringLiteral("71|InProgress|Waiting Approval"));
    // The caption carries both the number and the status, so it can only be right once the batch
    // has been saved and numbered.
    EXPECT_EQ(f->findChild<QWidget *>(QStringLiteral("gbLines"))->property("title").toString(),
              QStringLiteral("Issue Batch No: 71 [InProgress]"));
    auto *hint = f->findChild<QLabel *>(QStringLiteral("lblPrefillHint"));
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), QStringLiteral("Use the button on the right to select  a Job for prefilling issue lines "
                                           "based on planned qty's"));
    EXPECT_EQ(f->btnPrefill->text(), QStringLiteral("Select Job for Prefilling Issues"));
    f->close();
}

// The delivery style: whether it posts issues follows the job rules'
// delivery default, the job's customer and address come with its order
// number, and its lines need that order number first.
TEST_F(JobIssueBatchTest, ADeliveryTakesItsDefaultsFromTheRulesAndTheJob)
{
    // Only the rule "Issue" makes a new delivery post its issues (flag 0). With no rule, or with
    // "Reserve", the flag is 1 and the delivery posts nothing.
    struct Case {
        const char *rule; // JOBDELIVERYDEFAULTISSUEMODE, "" for none
        const char *deliveryOnly;
    } cases[] = {{"", "1"}, {"Reserve", "1"}, {"Issue", "0"}};
    // The form is opened once and the rule is changed while it stays open. The cases pass only if
    // the rule is looked up again for each new batch and not kept from the opening.
    auto *f = open();
    ASSERT_TRUE(f);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rule);
        rows({QStringLiteral("update JOBRULES set JOBDELIVERYDEFAULTISSUEMODE = nullif('%1', '')")
                  .arg(QLatin1String(c.rule))});
        f->acAdd->trigger();
        settle();
        setHeader(f, "ISSUESTYLE", QStringLiteral("Delivery"));
        EXPECT_EQ(header(f, "NOPOSTINGOFISSUES"), QLatin1String(c.deliveryOnly));
        EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("grpDeliveryAddress"))->isVisibleTo(f));
        // Switching back to "Issue" must reset the flag. In the first two cases it was 1, so a
        // value left over from the delivery style would show here.
        setHeader(f, "ISSUESTYLE", QStringLiteral("Issue"));
        EXPECT_EQ(header(f, "NOPOSTINGOFISSUES"), QStringLiteral("0")) << "an issue batch always posts";
        // The batch is dropped unsaved, so each case starts from a fresh record and no rows pile
        // up.
        f->qryMasterEntry_->cancel();
        settle();
    }

    f->acAdd->trigger();
    settle();
    setHeader(f, "ISSUESTYLE", QStringLiteral("Delivery"));
    // The loop leaves the rule at "Issue", so this delivery does post issues. The order number is
    // asked for all the same.
    answers.clear();
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    // The refusal is the second message of the page change; the first is not checked here.
    // value(1) gives an empty string when there are fewer messages, so the check fails plainly and
    // does not read past the end.
    EXPECT_EQ(answers.value(1), QStringLiteral("You must select an Order Number before adding lines"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);

    // The customer and address come from the JOBHEADER row of J1001. The record refused above is
    // still the current one, and filling in the order number is enough for the next page change to
    // succeed.
    setHeader(f, "ORDERNUMBER", QStringLiteral("J1001"));
    EXPECT_EQ(header(f, "DELIVERYCUSTOMER") + '|' + header(f, "DELIVERYADDRESS1") + '|' + header(f, "DELIVERYCITY"),
              QStringLiteral("Harbour Marine|1 Wharf Rd|Portside"));
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    f->acAdd->trigger();
    settle();
    EXPECT_EQ(line(f, "ORDERNUMBER") + '|' + line(f, "CHARGESTYLE") + '|' + line(f, "CODETYPE"),
              QStringLiteral("J1001|Chargeable|Item Code"))
        << "a delivery's lines are of its job";
    EXPECT_EQ(line(f, "TASKNAME"), QStringLiteral("WORK")) << "and its one task";
    // The new line was only looked at. It is cancelled so that the form closes without a pending
    // edit.
    f->qryDetailLines_->cancel();
    f->close();
}

// The batch's own place needs both its warehouse and its location.
TEST_F(JobIssueBatchTest, AnOverriddenPlaceNeedsWarehouseAndLocation)
{
    auto *f = open();
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    setHeader(f, "OVERRIDEDEFAULTLOCATION", 1);
    // The cases build on one another in the same header record. The first is refused for the
    // warehouse, the second supplies it and is refused for the location, and the third has both
    // and is saved. Changing their order would break the third check, which expects a stored
    // batch.
    struct Case {
        const char *warehouse, *location, *refusal;
    } cases[] = {{"", "", "Please enter a Default Warehouse"}, {"MAIN", "", "Please enter a Default Location"},
                 {"MAIN", "B2", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusal);
        setHeader(f, "DEFAULTWAREHOUSE", QLatin1String(c.warehouse));
        setHeader(f, "DEFAULTLOCATION", QLatin1String(c.location));
        answers.clear();
        f->acSave->trigger();
        settle();
        if (*c.refusal) {
            EXPECT_EQ(answers, QStringList{QLatin1String(c.refusal)});
            EXPECT_TRUE(f->qryMasterEntry_->isEditing()) << "the header stays in edit";
        } else {
            EXPECT_EQ(value(QStringLiteral("DEFAULTWAREHOUSE || '/' || DEFAULTLOCATION from JOBISSUES")),
                      QStringLiteral("MAIN/B2"));
        }
    }
    // The batch's place wins over the item's own.
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    f->acAdd->trigger();
    settle();
    // BOLT's own place for jobs is MAIN/A1. The batch says MAIN/B2, so it is the location that
    // tells which of the two was used.
    typeLine(f, "ORDERNUMBER", QStringLiteral("J1001"));
    typeLine(f, "LINECODE", QStringLiteral("BOLT"));
    EXPECT_EQ(line(f, "WAREHOUSECODE") + '/' + line(f, "LOCATIONCODE"), QStringLiteral("MAIN/B2"));
    f->qryDetailLines_->cancel();
    f->close();
}

// A line as it is typed: the job's status and its one task, a superseded
// item replaced before its unit, place and cost, and which cells follow
// the line type and charge style.
TEST_F(JobIssueBatchTest, ALineIsTypedByItsRules)
{
    // The update covers a database that already has the rules row. If there is none it changes
    // nothing, and the insert below supplies one. Without this switch OLDBOLT would not be checked
    // as a replaced item.
    rows({QStringLiteral("update ITEMRULES set ITEMSUPERSESSIONACTIVE = 1")});
    if (value(QStringLiteral("count(*) from ITEMRULES")) == QLatin1String("0"))
        rows({QStringLiteral("insert into ITEMRULES (ITEMSUPERSESSIONACTIVE) values (1)")});
    auto *f = open();
    ASSERT_TRUE(f);
    newBatch(f);
    f->acAdd->trigger();
    settle();

    // A finished job, as a pick or a script would give it (typed, the
    // order column offers only jobs open for work).
    answers.clear();
    // The value is set on the field, past the grid column. The job's status must therefore be
    // checked when the field changes and not only when a cell is typed.
    f->qryDetailLines_->fieldByName(QStringLiteral("ORDERNUMBER")).setValue(QStringLiteral("J9"));
    settle();
    EXPECT_TRUE(answers.contains(QStringLiteral("Sorry this Job Order is OnHold, Closed or Finished")))
        << answers.join('|').toStdString();
    EXPECT_EQ(line(f, "TASKNAME"), QString()) << "a closed job fills no task";
    // The same line is moved from job to job. J1002 has the tasks WORK and TEST, so none is
    // picked. J1001 has only WORK, so it is filled in.
    typeLine(f, "ORDERNUMBER", QStringLiteral("J1002"));
    EXPECT_EQ(line(f, "TASKNAME"), QString()) << "two tasks: the user chooses";
    typeLine(f, "ORDERNUMBER", QStringLiteral("J1001"));
    EXPECT_EQ(line(f, "TASKNAME"), QStringLiteral("WORK")) << "the job's one task";

    answers.clear();
    // Typed in lower case, the code still finds OLDBOLT. OLDBOLT has the unit BOX and BOLT has EA,
    // so the EA expected below shows that the fills came from the replacement and not from the
    // code first entered.
    typeLine(f, "LINECODE", QStringLiteral("oldbolt"));
    EXPECT_TRUE(answers.contains(QStringLiteral("Item: OLDBOLT was superceded with item: BOLT")))
        << answers.join('|').toStdString();
    EXPECT_EQ(line(f, "LINECODE") + '|' + line(f, "LINEUNIT") + '|' + line(f, "LINEDESCRIPTION") + '|'
                  + line(f, "WAREHOUSECODE") + '|' + line(f, "LOCATIONCODE"),
              QStringLiteral("BOLT|EA|Steel bolt|MAIN|A1"));
    // The row is kept for the later cell checks. It stays right because the test works on this one
    // line until it is saved.
    const int row = std::max(0, f->qryDetailLines_->recNo());
    EXPECT_FALSE(f->lineCellEditable(row, QStringLiteral("ISSUEUNITCOST"))) << "an item's cost is the system's";
    EXPECT_TRUE(f->lineCellEditable(row, QStringLiteral("WAREHOUSECODE")));
    EXPECT_FALSE(f->lineCellEditable(row, QStringLiteral("NONCHARGECODE"))) << "chargeable";

    // Another type empties the code and its fills.
    f->qryDetailLines_->fieldByName(QStringLiteral("CODETYPE")).setValue(QStringLiteral("Descriptor Code"));
    settle();
    // The code and unit become empty, but the quantity goes to 0 and not to an empty value.
    EXPECT_EQ(line(f, "LINECODE") + '|' + line(f, "LINEUNIT") + '|' + line(f, "ISSUEQTY"), QStringLiteral("||0"));
    typeLine(f, "LINECODE", QStringLiteral("freight"));
    EXPECT_EQ(line(f, "LINECODE") + '|' + line(f, "LINEUNIT"), QStringLiteral("FREIGHT|EA"));
    EXPECT_TRUE(f->lineCellEditable(row, QStringLiteral("ISSUEUNITCOST"))) << "a descriptor's cost is typed";
    EXPECT_FALSE(f->lineCellEditable(row, QStringLiteral("WAREHOUSECODE")));
    typeLine(f, "ISSUEUNITCOST", QStringLiteral("12.5"));
    typeLine(f, "ISSUEQTY", QStringLiteral("2"));
    // A charge style other than "Chargeable" opens the no-charge code cell. None is typed here,
    // and the save is still expected to succeed.
    f->qryDetailLines_->fieldByName(QStringLiteral("CHARGESTYLE")).setValue(QStringLiteral("Warranty"));
    settle();
    EXPECT_TRUE(f->lineCellEditable(row, QStringLiteral("NONCHARGECODE")));
    f->acSave->trigger();
    settle();
    // The cost typed as 12.5 is read back as 12.5000, with the four decimals of the stored value.
    // The query needs no condition because this is the only line in the table.
    EXPECT_EQ(value(QStringLiteral("ORDERNUMBER || '|' || TASKNAME || '|' || CODETYPE || '|' || LINECODE || '|' || "
                                   "cast(ISSUEQTY as integer) || '|' || ISSUEUNITCOST || '|' || CHARGESTYLE || '|' || "
                                   "LINESTATUS from JOBISSUELINES")),
              QStringLiteral("J1001|WORK|Descriptor Code|FREIGHT|2|12.5000|Warranty|InProgress"));

    // An unknown code is refused in its cell.
    f->acAdd->trigger();
    settle();
    typeLine(f, "ORDERNUMBER", QStringLiteral("J1001"));
    answers.clear();
    // The line type was not touched, so it is the default "Item Code", and that is why the message
    // names an item. The refused code is not left in the field.
    typeLine(f, "LINECODE", QStringLiteral("NOSUCH"));
    EXPECT_TRUE(answers.contains(QStringLiteral("Sorry - This Item Code does not exist")))
        << answers.join('|').toStdString();
    EXPECT_EQ(line(f, "LINECODE"), QString());
    f->qryDetailLines_->cancel();
    f->close();
}

// The stock button asks for what the line still lacks, in order.
TEST_F(JobIssueBatchTest, TheStockSelectionAsksForWhatTheLineLacks)
{
    // Each of the first five cases leaves out one value and fills the rest, so each refusal is
    // shown by itself. The no-charge code matters only for the "Non-Charge" style: the chargeable
    // cases leave it empty and are refused for something else. An empty message means the
    // selection may go on.
    struct Case {
        const char *order, *task, *type, *code, *style, *nonCharge, *message;
    } cases[] = {{"", "WORK", "Item Code", "BOLT", "Chargeable", "", "Please enter an Order No"},
                 {"J1001", "", "Item Code", "BOLT", "Chargeable", "", "Please enter a Taskname"},
                 {"J1001", "WORK", "", "BOLT", "Chargeable", "", "Please select a Code Type"},
                 {"J1001", "WORK", "Item Code", "", "Chargeable", "", "Please enter a Code"},
                 {"J1001", "WORK", "Item Code", "BOLT", "Non-Charge", "", "Please enter a No Charge Code"},
                 {"J1001", "WORK", "Item Code", "BOLT", "Non-Charge", "SHOP", ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(jobs::JobIssueStockSelectionRefusal(QLatin1String(c.order), QLatin1String(c.task),
                                                      QLatin1String(c.type), QLatin1String(c.code),
                                                      QLatin1String(c.style), QLatin1String(c.nonCharge)),
                  QLatin1String(c.message));
    }
    // On the screen: the first of them.
    auto *f = open();
    ASSERT_TRUE(f);
    newBatch(f);
    f->acAdd->trigger();
    settle();
    // J1002 has two tasks, so the task stays empty, and no code has been typed either. Two things
    // are missing and only the task is reported, which shows the order of the checks on the
    // screen.
    typeLine(f, "ORDERNUMBER", QStringLiteral("J1002"));
    answers.clear();
    // The button's handler is called directly, so no cell editor has to be opened first.
    f->DBViewLinesISSUEQTYPropertiesButtonClick();
    EXPECT_EQ(answers, QStringList{QStringLiteral("Please enter a Taskname")});
    f->qryDetailLines_->cancel();
    f->close();
}

// Prefilling from a job: the kitset as one line or as its components,
// never labour, and what is issued already.
TEST_F(JobIssueBatchTest, PrefillTakesWhatTheJobStillNeeds)
{
    // The options are filled as if the dialog had been accepted, so the prefill can be tested
    // without showing it.
    jobs::TJobIssuesPrefill options;
    options.Result = true;
    options.OrderNo = QStringLiteral("J1001");
    options.PrefillAllLines = true;
    options.LineDate = QDateTime(QDate(2026, 12, 10), QTime(9, 0));
    // All three batches take from the same job. Batch 82 still gets 6 bolts although 81 already
    // holds 6, so lines in an unposted batch do not reduce what the job needs. A line with nothing
    // left, such as FREIGHT at 1 less 1, is kept at 0 in an issue batch but left out of a delivery
    // that posts nothing.
    struct Case {
        int batch;
        const char *kitsetLevel;
        bool deliveryOnly;
        const char *expected;
    } cases[] = {
        // BOLT 10 less 4 issued; the kitset whole; FREIGHT fully issued: 0.
        {81, "Kitset Codes", false, "BOLT|6|0,PUMPKIT|2|0,FREIGHT|0|0"},
        // The kitset as its one non-labour component, tied to its line.
        {82, "Components", false, "BOLT|6|0,NUT|8|8030,FREIGHT|0|0"},
        // A delivery that posts nothing: what is still to go, in full.
        {83, "Components", true, "BOLT|10|0,NUT|8|8030"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.batch);
        // The batch row is stored first, so the prefilled lines belong to a batch that exists. Its
        // style and flag are kept in step with DeliveryOnly, which the prefill is given separately
        // below.
        batchRow(c.batch, c.deliveryOnly ? "Delivery" : "Issue", c.deliveryOnly ? 1 : 0, "J1001");
        jobs::JobIssuePrefillBatch batch;
        batch.BatchNo = c.batch;
        batch.KitsetIssueLevel = QLatin1String(c.kitsetLevel);
        batch.DeliveryOnly = c.deliveryOnly;
        jobs::PrefillJobIssueBatch(batch, options);
        EXPECT_EQ(batchLines(c.batch), QLatin1String(c.expected));
    }
    // The job has labour both as a line of its own and as a component of the kitset. The count
    // runs over all three batches, so it covers both.
    EXPECT_EQ(value(QStringLiteral("count(*) from JOBISSUELINES where CODETYPE = 'Labour Code'")), QStringLiteral("0"));
    // A single date in the list means that all lines of all three batches took LineDate. Its time
    // of 9:00 does not show in the stored value.
    EXPECT_EQ(value(QStringLiteral("list(distinct DATEISSUED) from JOBISSUELINES")), QStringLiteral("2026-12-10"));
    EXPECT_EQ(value(QStringLiteral("WAREHOUSECODE || '/' || LOCATIONCODE from JOBISSUELINES where LINECODE = 'BOLT' "
                                   "and ISSUEBATCHNO = 81")),
              QStringLiteral("MAIN/A1"));
}

// A line purchasing supplies straight to the job, and a component assembly
// receipts straight to it, are prefilled at 0; a line supplied from stock
// keeps what is still to be issued.
TEST_F(JobIssueBatchTest, PrefillGivesDirectlySuppliedLinesNothing)
{
    // The first rule sends purchased goods to the job and not through stock; the second does the
    // same for assembly receipts. Both must be set before the prefill for the zeros expected
    // below.
    exec(QStringLiteral("update PURCHASERULES set ALLOCATEJOBPURCHASESTOSTOCK = 0"));
    exec(QStringLiteral("update ASSEMBLYRULES set RECEIPTTOJOB = 1"));
    exec(QStringLiteral("insert into JOBLINESOURCE (HEADERSYSUNIQUEID, SOURCEDBY, SOURCEQTY) values (8010, "
                        "'Purchasing', 6)"));
    // The component's SYSUNIQUEID was not set by hand in the seed, so it is looked up by the code
    // NUT. Its 8 equals the component's whole requirement.
    exec(QStringLiteral("insert into JOBLINECONTENTSSOURCE (HEADERSYSUNIQUEID, SOURCEDBY, SOURCEQTY) select "
                        "SYSUNIQUEID, 'Assembly', 8 from JOBLINEREQUIREMENTS where COMPONENTCODE = 'NUT'"));
    exec(QStringLiteral("insert into JOBLINESOURCE (HEADERSYSUNIQUEID, SOURCEDBY, SOURCEQTY) values (8040, 'Stock', "
                        "1)"));
    refreshReads();
    jobs::TJobIssuesPrefill options;
    options.Result = true;
    options.OrderNo = QStringLiteral("J1001");
    batchRow(84, "Issue", 0, "J1001");
    jobs::JobIssuePrefillBatch batch;
    batch.BatchNo = 84;
    batch.KitsetIssueLevel = QStringLiteral("Components");
    jobs::PrefillJobIssueBatch(batch, options);
    // BOLT and NUT are 0 because of where they are supplied from. FREIGHT comes from stock and is
    // 0 because its quantity of 1 is already issued.
    EXPECT_EQ(batchLines(84), QStringLiteral("BOLT|0|0,NUT|0|8030,FREIGHT|0|0"));
    // Purchases allocated to stock: the bolt's 6 still to go.
    exec(QStringLiteral("update PURCHASERULES set ALLOCATEJOBPURCHASESTOSTOCK = 1"));
    refreshReads();
    batchRow(85, "Issue", 0, "J1001");
    batch.BatchNo = 85;
    jobs::PrefillJobIssueBatch(batch, options);
    EXPECT_EQ(batchLines(85), QStringLiteral("BOLT|6|0,NUT|0|8030,FREIGHT|0|0"));
}

// With approvals in use the Post button waits for "Approved", which only a
// user who may approve gives.
TEST_F(JobIssueBatchTest, ApprovalEnablesPosting)
{
    // Both settings are written before the form is opened. ADMIN is the user the tests work as,
    // which the stored approval user name below confirms.
    rows({QStringLiteral("update JOBRULES set JOBISSUEAPPROVALS = 1"),
          QStringLiteral("update USERMASTER set ALLOWAPPROVALS = 1 where USERNAME = 'ADMIN'")});
    auto *f = open();
    ASSERT_TRUE(f);
    newBatch(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_TRUE(f->findChild<QWidget *>(QStringLiteral("grpApproval"))->isVisible());
    EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("cbxApprovalStatus"))->isEnabled());
    EXPECT_FALSE(f->btnPost->isEnabled()) << "waiting for approval";
    // Choosing "Approved" fills in the date at once, before any save. The Post button is checked
    // after the save, when the approval is stored.
    setHeader(f, "APPROVALSTATUS", QStringLiteral("Approved"));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("APPROVALDATE")).value().toDate(), QDate::currentDate());
    f->acSave->trigger();
    settle();
    EXPECT_TRUE(f->btnPost->isEnabled());
    EXPECT_EQ(value(QStringLiteral("APPROVALSTATUS || '|' || APPROVALUSERNAME from JOBISSUES")),
              QStringLiteral("Approved|ADMIN"));
    f->close();

    // A user who may not approve cannot, on the screen or behind it.
    rows({QStringLiteral("update USERMASTER set ALLOWAPPROVALS = 0 where USERNAME = 'ADMIN'")});
    batchRow(90, "Issue", 0);
    // These updates go straight to the table, past the screen. They must fail there too, so the
    // database itself holds both rules: the right to approve, and no posting without approval.
    EXPECT_ANY_THROW(exec(QStringLiteral("update JOBISSUES set APPROVALSTATUS = 'Approved' where ISSUEBATCHNO = 90")));
    EXPECT_ANY_THROW(exec(QStringLiteral("update JOBISSUES set ISSUESTATUS = 'Updated' where ISSUEBATCHNO = 90")))
        << "an unapproved batch does not post";
    // The form was closed before the user's right was taken away and is opened anew here, so its
    // controls are set up under the new right.
    f = open();
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle();
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("cbxApprovalStatus"))->isEnabled());
    f->qryMasterEntry_->cancel();
    f->close();
}

// A delivery that posts no issues is only marked "Updated": no question,
// nothing written to the job.
TEST_F(JobIssueBatchTest, ADeliveryOnlyIsMarkedUpdatedWithNothingPosted)
{
    batchRow(95, "Delivery", 1, "J1001");
    exec(QStringLiteral("insert into JOBISSUELINES (ISSUEBATCHNO, DATEISSUED, ORDERNUMBER, TASKNAME, CODETYPE, "
                        "LINECODE, LINEUNIT, ISSUEQTY, WAREHOUSECODE, LOCATIONCODE) values (95, '2026-12-10', "
                        "'J1001', 'WORK', 'Item Code', 'BOLT', 'EA', 6, 'MAIN', 'A1')"));
    refreshReads();
    // The count is compared with what it was before, so the check does not depend on the table
    // starting empty.
    const QString actualsBefore = value(QStringLiteral("count(*) from JOBLINESACTUALS"));
    auto *f = open();
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    // Posting acts on the current batch, so the test first makes sure that the screen stands on
    // the one just inserted.
    ASSERT_EQ(header(f, "ISSUEBATCHNO"), QStringLiteral("95"));
    ASSERT_TRUE(f->btnPost->isEnabled());
    answers.clear();
    f->btnPost->click();
    settle();
    // The whole list is this one notice. The "Are you sure" question of a normal posting would
    // appear here if it were asked.
    EXPECT_EQ(answers, QStringList{QStringLiteral("Job Delivery Updated")});
    // The issue date is compared inside the database with its own current date, so no date has to
    // be passed in from the test.
    EXPECT_EQ(value(QStringLiteral("ISSUESTATUS || '|' || APPROVALSTATUS || '|' || iif(ISSUEDATE = current_date, "
                                   "'today', 'other') from JOBISSUES where ISSUEBATCHNO = 95")),
              QStringLiteral("Updated|Approved|today"));
    EXPECT_EQ(value(QStringLiteral("count(*) from JOBLINESACTUALS")), actualsBefore);
    // Only the header moves to "Updated". The line keeps its status, unlike in a normal posting,
    // where the line is marked as well.
    EXPECT_EQ(value(QStringLiteral("LINESTATUS from JOBISSUELINES where ISSUEBATCHNO = 95")), QStringLiteral("InProgress"));
    EXPECT_FALSE(f->btnPost->isEnabled());
    EXPECT_FALSE(f->findChild<QWidget *>(QStringLiteral("edtReference"))->isEnabled());
    f->close();
}

// "Delivery" prints the company's "Job Delivery" with the delivery's
// customer, customer type and job type as its conditions, and the PDF the
// real runner makes shows the batch, the job and each line.
TEST_F(JobIssueBatchTest, TheDeliveryPrintsWithItsConditions)
{
    useSeedOutput(QStringLiteral("Job Delivery"), QStringLiteral("JobDelivery.fr3"));
    // The batch is inserted in full here because batchRow() has no customer or address, and the
    // printed text is checked for both.
    exec(QStringLiteral("insert into JOBISSUES (ISSUEBATCHNO, ISSUESTYLE, NOPOSTINGOFISSUES, ORDERNUMBER, "
                        "DELIVERYCUSTOMER, DELIVERYADDRESS1, DELIVERYCITY) values (96, 'Delivery', 1, 'J1001', "
                        "'Harbour Marine', '1 Wharf Rd', 'Portside')"));
    exec(QStringLiteral("insert into JOBISSUELINES (ISSUEBATCHNO, DATEISSUED, ORDERNUMBER, TASKNAME, CODETYPE, "
                        "LINECODE, LINEDESCRIPTION, LINEUNIT, ISSUEQTY, WAREHOUSECODE, LOCATIONCODE) values (96, "
                        "'2026-12-10', 'J1001', 'WORK', 'Item Code', 'BOLT', 'Steel bolt', 'EA', 6, 'MAIN', 'A1')"));
    refreshReads();
    auto *f = open();
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_EQ(header(f, "ISSUEBATCHNO"), QStringLiteral("96"));
    QList<core::OutputRunArgs> runs;
    // The run request is recorded in place of being carried out, so the arguments can be checked
    // by themselves. The lambda refers to the local list; the guard is declared after the list and
    // so clears the lambda before the list is destroyed.
    coretest::standIns().RunOutputByName = [&runs](const core::OutputRunArgs &a) { runs << a; };
    const auto unrecord = qScopeGuard([] { coretest::standIns().RunOutputByName = {}; });
    f->findChild<QPushButton *>(QStringLiteral("btnDelivery"))->click();
    settle();
    // The count is asserted before first() is called, since first() on an empty list is not
    // allowed.
    ASSERT_EQ(runs.size(), 1);
    core::OutputRunArgs a = runs.first();
    EXPECT_EQ(a.OutputName, QStringLiteral("Job Delivery"));
    EXPECT_EQ(a.PrinterName, QStringLiteral("Default"));
    EXPECT_EQ(a.ConditionValues, QStringLiteral("\"SCREENPARAM;96\""));
    // Each condition is a quoted "name;value" pair and the pairs are joined by commas. "Trade"
    // comes from the customer's master row and "SERVICE" from the job header, so neither is stored
    // on the batch itself.
    EXPECT_EQ(a.SpecificFormConditions,
              QStringLiteral("\"Customer Type;Trade\",\"Customer;Harbour Marine\",\"Job Type;SERVICE\""));

    QTemporaryDir dir;
    // The recorded arguments are used again with only the destination changed, so the PDF is made
    // from what the button really sent. The export takes its file path from CCAddress, where the
    // file is looked for below.
    a.DeviceIndex = reporting::dcEmailDirect;
    a.EmailAddress = reporting::kExportOnly;
    a.CCAddress = dir.path() + QStringLiteral("/delivery.pdf");
    core::installOutputHost(&reporting::outputHost());
    // Guards run in reverse order of declaration: the output host is removed first, and the
    // temporary folder with the PDF goes after it.
    const auto uninstall = qScopeGuard([] { core::installOutputHost(nullptr); });
    core::outputHost().RunOutputByName(a);
    ASSERT_TRUE(QFileInfo::exists(a.CCAddress)) << messageTexts().join(QLatin1Char('|')).toStdString();
    const QString text = documentprint::pdfText(a.CCAddress);
    EXPECT_TRUE(documentprint::holdsWord(text, QStringLiteral("96"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Harbour Marine"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 Wharf Rd"))) << text.toStdString();
    // The values of the issue line have to be found together on one line of the text, with the
    // warehouse and location printed as "MAIN / A1".
    EXPECT_TRUE(documentprint::lineHolds(text, {QStringLiteral("J1001"), QStringLiteral("WORK"), QStringLiteral("BOLT"),
                                                QStringLiteral("Steel bolt"), QStringLiteral("6"),
                                                QStringLiteral("MAIN / A1")}))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();
    f->close();
}

// The prefill button of a delivery: the dialog fixed on the delivery's job
// and without its zero and purchased choices; what is still to go comes in
// at its ordered quantity.
TEST_F(JobIssueBatchTest, ADeliveryIsPrefilledFromItsJob)
{
    batchRow(97, "Delivery", 1, "J1001");
    refreshReads();
    auto *f = open();
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_EQ(header(f, "ISSUEBATCHNO"), QStringLiteral("97"));
    f->pcMaster->setCurrentWidget(f->tsLines);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLines);
    // The handler is set before the click because the dialog is modal and the click does not
    // return until it is closed. An ASSERT inside the lambda leaves only the lambda, not the test.
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<jobs::TfrmJobIssuesPrefill *>(modal);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->edtOrderNumber->text(), QStringLiteral("J1001"));
        EXPECT_FALSE(d->edtOrderNumber->isEnabled());
        EXPECT_FALSE(d->rbWithZero->isVisible());
        EXPECT_FALSE(d->rbAll->isVisible());
        d->rbAllLines->click();
        d->btnOK->click();
    });
    ASSERT_TRUE(f->btnPrefill->isEnabled());
    f->btnPrefill->click();
    settle();
    // BOLT comes in at its ordered 10 and not at the 6 still to go, because this delivery posts no
    // issues. The kitset arrives as one line of 2, and FREIGHT is left out because nothing of it
    // remains.
    EXPECT_EQ(batchLines(97), QStringLiteral("BOLT|10|0,PUMPKIT|2|0"));
    // The form's own dataset must show the new lines without being opened again.
    EXPECT_EQ(f->qryDetailLines_->recordCount(), 2);
    f->close();
}

// Posting from the screen: the question, the line written to its job,
// "Posting is complete", and the batch and its line read back "Updated".
TEST_F(JobIssueBatchTest, ABatchIsPostedFromTheScreen)
{
    // The batch has no order number of its own. For the issue style the job is named on each line,
    // so a batch may be stored without one.
    batchRow(98, "Issue", 0);
    exec(QStringLiteral("insert into JOBISSUELINES (ISSUEBATCHNO, DATEISSUED, ORDERNUMBER, TASKNAME, CODETYPE, "
                        "LINECODE, LINEDESCRIPTION, LINEUNIT, ISSUEQTY, ISSUEUNITCOST, CHARGESTYLE) values (98, "
                        "'2026-12-10', 'J1001', 'WORK', 'Descriptor Code', 'FREIGHT', 'Freight', 'EA', 2, 12.5, "
                        "'Chargeable')"));
    refreshReads();
    auto *f = open();
    ASSERT_TRUE(f);
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    ASSERT_EQ(header(f, "ISSUEBATCHNO"), QStringLiteral("98"));
    ASSERT_TRUE(f->btnPost->isEnabled());
    answers.clear();
    f->btnPost->click();
    settle();
    // The question comes first and is answered Yes by the fixture; only then does the posting run
    // and report its end.
    EXPECT_EQ(answers, (QStringList{QStringLiteral("Are you sure you wish to post this batch now?"),
                                    QStringLiteral("Posting is complete")}));
    // 8040 is J1001's FREIGHT line, so the issue found its job line although the batch line does
    // not carry that id. The line was already fully issued at 1 of 1, and a further 2 are still
    // posted. The batch number is kept as the receipt number.
    EXPECT_EQ(value(QStringLiteral("cast(ACTUALQTY as integer) || '|' || ACTUALUNITCOST || '|' || ISSUESOURCE || '|' || "
                                   "RECEIPTNUMBER from JOBLINESACTUALS where HEADERSYSUNIQUEID = 8040")),
              QStringLiteral("2|12.5000|Issues|98"));
    // The inner select may return only one row, which holds because batch 98 has a single line.
    // Posting also leaves the batch marked "Approved".
    EXPECT_EQ(value(QStringLiteral("ISSUESTATUS || '|' || APPROVALSTATUS || '|' || (select LINESTATUS from "
                                   "JOBISSUELINES where ISSUEBATCHNO = 98) from JOBISSUES where ISSUEBATCHNO = 98")),
              QStringLiteral("Updated|Approved|Updated"));
    EXPECT_EQ(header(f, "ISSUESTATUS"), QStringLiteral("Updated")) << "the header read again";
    EXPECT_FALSE(f->btnPost->isEnabled());
    f->close();
}

} // namespace
