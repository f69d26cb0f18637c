// "Projects" as a user meets it, and the figures the database keeps for a
// project from the jobs and direct invoices that carry its name, written
// through another attachment as other workstations write them.
#include "../documents/documentstest.h"

#include "jobs/frmprojects.h"
#include "jobs/jobservices.h"
#include "jobs/projectrules.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

using jobs::TfrmProjects;

// Tests the projects screen and the totals stored on PROJECTMASTER against a seeded database. Jobs
// and invoices are written with plain SQL by job() and invoice(), and project() reads the
// resulting row back as one text, so the stored figures are checked without going through the
// screen. The screen tests get the form from open(), type through typeIntoEditor(), trigger acSave
// and then compare what was committed. They lean on the three projects that SetUp() inserts, and
// within a test later steps build on the rows that earlier ones left.
class ProjectsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        // The base set-up runs before the rows are inserted. MARINA is a full customer project,
        // DOCKS has little more than a name, and OLDPIER is closed, which is what the list and
        // pick list tests rely on to see it left out.
        DocumentsTest::SetUp();
        jobs::RegisterProjectScreens();
        // This customer's address, contact, phone and fax equal those given to MARINA below, so a
        // test can clear the party, type the customer again and expect the same values back. The
        // e-mail address stands on the project alone.
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, CUSTOMERADDRESS1, CUSTOMERCITY, "
                             "PRIMARYCONTACT, CUSTOMERPHONE, CUSTOMERFAX) values ('Harbour Marine', 'Trade', "
                             "'1 Quay Road', 'Portsea', 'Ann Reed', '555-0101', '555-0102')"),
              QStringLiteral("insert into PROJECTMASTER (SYSUNIQUEID, PROJECTNAME, PROJECTSTATUS, PROJECTFOR, "
                             "CUSTOMERORCOMPANY, PROJECTADDRESS1, PROJECTCITY, PROJECTCONTACT, PROJECTPHONE, "
                             "PROJECTFAX, PROJECTEMAIL) values (9001, 'MARINA', 'Open', 'Customer', "
                             "'Harbour Marine', '1 Quay Road', 'Portsea', 'Ann Reed', '555-0101', '555-0102', "
                             "'site@harbour.example')"),
              QStringLiteral("insert into PROJECTMASTER (SYSUNIQUEID, PROJECTNAME, PROJECTSTATUS) values "
                             "(9002, 'DOCKS', 'Open')"),
              QStringLiteral("insert into PROJECTMASTER (SYSUNIQUEID, PROJECTNAME, PROJECTSTATUS) values "
                             "(9003, 'OLDPIER', 'Closed')")});
    }

    void TearDown() override
    {
        // The answerer is set through a free function and outlives the test. Putting back one that
        // answers with the default button keeps a test's own answers from reaching the next.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        DocumentsTest::TearDown();
    }

    // Asks for the project by name, then fetches the form, which can be null, so callers assert on
    // it first. An unknown name still gives a form, resting on its list page, and an empty name is
    // used before adding a project. Callers close the form themselves.
    TfrmProjects *open(const QString &name)
    {
        jobs::ShowProjects(name);
        TfrmProjects *f = jobs::OpenProjectsScreen();
        if (f) {
            activate(f);
            settle();
        }
        return f;
    }

    // Types into an editor of the Detail page as a user does, then moves on
    // to Next (leaving the editor checks what was typed).
    static void typeIntoEditor(QWidget *edit, const QString &text, QWidget *next)
    {
        edit->setFocus();
        // With the old text selected, the keys replace it instead of adding to it. A widget that
        // is no QLineEdit skips this step.
        if (auto *line = qobject_cast<QLineEdit *>(edit))
            line->selectAll();
        QTest::keyClicks(edit, text);
        // Moving the focus is what ends the edit, so next must exist and be able to take focus.
        // Events are processed once here; callers call settle() themselves where more has to
        // follow.
        next->setFocus();
        QCoreApplication::processEvents();
    }

    // Both arguments are put into the statement as they stand: columns may be any SQL expression,
    // and name must hold no quote. Joining with || gives null as soon as one part is null, so
    // callers wrap columns that may be empty in coalesce.
    QString project(const char *columns, const char *name = "MARINA") const
    {
        return db::variantText(committed(QStringLiteral("select %1 from PROJECTMASTER where PROJECTNAME = '%2'")
                                             .arg(QLatin1String(columns), QLatin1String(name))));
    }

    // A sales invoice of one line of that nett, as another workstation
    // saves it (its header's nett follows its lines).
    void invoice(const char *number, const char *type, const char *projectName, const char *nett)
    {
        const QVariantMap p{{QStringLiteral("N"), QLatin1String(number)},
                            {QStringLiteral("T"), QLatin1String(type)},
                            {QStringLiteral("P"), QLatin1String(projectName)},
                            {QStringLiteral("A"), QLatin1String(nett)}};
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICETYPE, PROJECTNAME) "
                            "values (:N, 'Harbour Marine', :T, :P)"),
             {{QStringLiteral("N"), p.value(QStringLiteral("N"))},
              {QStringLiteral("T"), p.value(QStringLiteral("T"))},
              {QStringLiteral("P"), p.value(QStringLiteral("P"))}});
        // With a quantity of 1 and no tax, the unit price, nett and total are the same amount, so
        // :A serves all three. The header above is inserted first and without an amount.
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, INVOICEQTY, INVOICEUNITPRICE, EXTENDEDNETTPRICE, EXTENDEDTAX, "
                            "EXTENDEDTOTALPRICE) values (:N, 1, 10, 'Descriptor Code', 'INSTALL', 'Survey', 1, :A, "
                            ":A, 0, :A)"),
             {{QStringLiteral("N"), p.value(QStringLiteral("N"))}, {QStringLiteral("A"), p.value(QStringLiteral("A"))}});
    }

    // A job of the project, as another workstation saves it.
    void job(const char *number, const char *status, const char *projectName, const char *amount, const char *cost)
    {
        // Amount and cost are the planned figures that the project adds up. They are passed as
        // text, so "1000.00" never goes through a floating point value. An empty projectName makes
        // a job that belongs to no project.
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, CUSTOMER, PROJECTNAME, "
                            "ORIGINALORDERAMOUNT, ORIGINALORDERCOST) values (:N, :S, 'Harbour Marine', :P, :A, :C)"),
             {{QStringLiteral("N"), QLatin1String(number)},
              {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("P"), QLatin1String(projectName)},
              {QStringLiteral("A"), QLatin1String(amount)},
              {QStringLiteral("C"), QLatin1String(cost)}});
    }
};

// Planned income and costs, planned margin, actual income and costs and
// what is left to spend, in that order.
const char kProjectFigures[] = "PROJECTPLANNEDINCOME || '|' || PROJECTPLANNEDCOSTS || '|' || PROJECTPLANNEDMARGIN || '|' "
                        "|| PROJECTACTUALINCOME || '|' || PROJECTACTUALCOSTS || '|' || PROJECTREMAININGCOSTS";

// Walks one set of rows through successive changes, so the order of the steps matters: each
// expected line includes everything done before it.
TEST_F(ProjectsTest, TheFiguresFollowTheJobsAndDirectInvoicesOfTheProject)
{
    job("J1", "Open", "MARINA", "1000.00", "600.00");
    job("J2", "InProgress", "MARINA", "500.00", "200.00");
    // Lost and Quote jobs stay out of the plan. Income is 1000 + 500 = 1500 and costs are 600 +
    // 200 = 800; counting J3 and J4 would give 2500 and 1000.
    job("J3", "Lost", "MARINA", "300.00", "100.00");
    job("J4", "Quote", "MARINA", "700.00", "100.00");
    // 700 kept of 1,500: 46.67 %
    EXPECT_EQ(project(kProjectFigures), QStringLiteral("1500.00|800.00|46.67|0.00|0.00|800.00"));

    // invoiced, costs booked and dates planned on the jobs; a direct invoice
    // of the project counts, an invoice of another type does not
    exec(QStringLiteral("update JOBHEADER set INVOICEDNETTAMOUNT = 400, JOBACTUALCOSTS = 900, "
                        "ORDERSTARTDATE = '2026-02-01', ORDERFINISHDATE = '2026-03-31' where ORDERNUMBER = 'J1'"));
    // J2 starts before J1 but also finishes before it, so the project's dates must come from two
    // different jobs: the start from J2, the end from J1.
    exec(QStringLiteral("update JOBHEADER set JOBACTUALCOSTS = 50, ORDERSTARTDATE = '2026-01-15', "
                        "ORDERFINISHDATE = '2026-02-28' where ORDERNUMBER = 'J2'"));
    // The lost job gets the earliest start of all. If it counted, the project would start on
    // 2025-01-01 instead of 2026-01-15.
    exec(QStringLiteral("update JOBHEADER set ORDERSTARTDATE = '2025-01-01' where ORDERNUMBER = 'J3'"));
    invoice("DI1", "Direct Invoice", "MARINA", "250.00");
    invoice("SI1", "Sales Invoice", "MARINA", "999.00");
    // actual costs beyond the plan leave nothing to spend; 650 invoiced
    // against 950 of costs is a loss of 46.15 %
    EXPECT_EQ(project(kProjectFigures), QStringLiteral("1500.00|800.00|46.67|650.00|950.00|0.00"));
    // JOBACTUALINCOME holds the 400 invoiced on jobs, without the direct invoice's 250 that the
    // project's actual income adds. The margin is (650 - 950) / 650.
    EXPECT_EQ(project("PROJECTACTUALMARGIN || '|' || JOBACTUALINCOME || '|' || JOBSTARTDATE || '|' || JOBENDDATE"),
              QStringLiteral("-46.15|400.00|2026-01-15|2026-03-31"));

    // a job moved to another project: both projects follow
    exec(QStringLiteral("update JOBHEADER set PROJECTNAME = 'DOCKS' where ORDERNUMBER = 'J2'"));
    // MARINA keeps J1 and the direct invoice: (1000 - 600) / 1000 is 40 %, and 400 + 250 is still
    // 650. Costs of 900 against 600 planned leave 0, not -300.
    EXPECT_EQ(project(kProjectFigures), QStringLiteral("1000.00|600.00|40.00|650.00|900.00|0.00"));
    // DOCKS now has J2 alone: (500 - 200) / 500 is 60 %, and 200 planned less 50 booked leaves
    // 150.
    EXPECT_EQ(project(kProjectFigures, "DOCKS"), QStringLiteral("500.00|200.00|60.00|0.00|50.00|150.00"));
    // the invoice's amount and the job's status count too
    exec(QStringLiteral("update SALESINVOICELINES set INVOICEUNITPRICE = 100, EXTENDEDNETTPRICE = 100, "
                        "EXTENDEDTOTALPRICE = 100 where INVOICENUMBER = 'DI1'"));
    exec(QStringLiteral("update JOBHEADER set ORDERSTATUS = 'Lost' where ORDERNUMBER = 'J2'"));
    // The 400 invoiced on J1 plus the direct invoice, now 100.
    EXPECT_EQ(project("PROJECTACTUALINCOME"), QStringLiteral("500.00"));
    // The 50 of costs booked on J2 drop out with its plan, so the status decides on actual figures
    // as well as planned ones.
    EXPECT_EQ(project(kProjectFigures, "DOCKS"), QStringLiteral("0.00|0.00|0.00|0.00|0.00|0.00"));
    // the last job and the invoice gone: nothing planned, no margin
    exec(QStringLiteral("delete from JOBHEADER where ORDERNUMBER = 'J1'"));
    exec(QStringLiteral("delete from SALESINVOICELINES where INVOICENUMBER = 'DI1'"));
    exec(QStringLiteral("delete from SALESINVOICEHEADER where INVOICENUMBER = 'DI1'"));
    // J3 and J4 still carry the project's name but do not count. With no income to divide by, the
    // margin is 0 and not null, which would have made the whole joined text null.
    EXPECT_EQ(project(kProjectFigures), QStringLiteral("0.00|0.00|0.00|0.00|0.00|0.00"));
}

TEST_F(ProjectsTest, OpensOnTheProjectGivenAndOnTheListForAnUnknownOne)
{
    TfrmProjects *f = open(QStringLiteral("NOSUCH"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Projects"));
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // closed projects only when asked
    QStringList listed;
    // Column 0 holds the project name. The comparison below also fixes the order, DOCKS before
    // MARINA although MARINA was inserted first.
    for (int r = 0; r < f->DBView->dataModel()->rowCount(); ++r)
        listed << f->DBView->dataModel()->text(r, 0);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("DOCKS"), QStringLiteral("MARINA")}));
    f->close();
    settle();

    f = open(QStringLiteral("MARINA"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    auto *name = f->findChild<QLineEdit *>(QStringLiteral("edtProjectName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), QStringLiteral("MARINA"));
    // An existing project's name must not be open to typing; either a disabled or a read-only
    // editor satisfies this.
    EXPECT_FALSE(name->isEnabled() && !name->isReadOnly());
    f->close();
    settle();
}

// Each row that must stay out fails for one reason: J2 is lost, J3 belongs to another project, J4
// and DI2 have a blank name, and SI1 is of another invoice type.
TEST_F(ProjectsTest, TheLinkedListsShowTheProjectsLiveJobsAndDirectInvoicesOnly)
{
    job("J1", "Open", "MARINA", "1000.00", "600.00");
    job("J2", "Lost", "MARINA", "300.00", "100.00");
    job("J3", "Open", "DOCKS", "10.00", "1.00");
    job("J4", "Open", "", "20.00", "2.00");
    for (const char *sql : {"insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICETYPE, PROJECTNAME, "
                            "INVOICENETTAMOUNT) values ('DI1', 'Harbour Marine', 'Direct Invoice', 'MARINA', 250)",
                            "insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICETYPE, PROJECTNAME, "
                            "INVOICENETTAMOUNT) values ('SI1', 'Harbour Marine', 'Sales Invoice', 'MARINA', 99)",
                            "insert into SALESINVOICEHEADER (INVOICENUMBER, CUSTOMER, INVOICETYPE, PROJECTNAME, "
                            "INVOICENETTAMOUNT) values ('DI2', 'Harbour Marine', 'Direct Invoice', '', 5)"})
        exec(QLatin1String(sql));
    refreshReads();

    TfrmProjects *f = open(QStringLiteral("MARINA"));
    ASSERT_TRUE(f);
    const auto firstColumn = [](ui::TGridDBTableView *view) {
        QStringList out;
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            out << view->dataModel()->text(r, 0);
        return out;
    };
    EXPECT_EQ(firstColumn(f->DBViewLinkedJobsSales), QStringList{QStringLiteral("J1")});
    EXPECT_EQ(firstColumn(f->DBViewLinkedDI), QStringList{QStringLiteral("DI1")});
    // the grid menu's "Go to Order" opens the job shown
    QList<QVariantList> &opened = stubRoutine(QStringLiteral("ShowJobOrders"));
    // The slot is called by its name as text, so renaming it still compiles and shows up here only
    // as an empty list. The stub fills opened through the reference taken above.
    QMetaObject::invokeMethod(f, "GotoOrder");
    EXPECT_EQ(opened, (QList<QVariantList>{{QStringLiteral("J1")}}));
    f->close();
    settle();

    // a blank name links nothing, whatever carries a blank name
    for (const QString &sql : {jobs::LinkedJobOrdersSql(), jobs::LinkedDirectInvoicesSql()})
        for (const QVariant &blank : {QVariant(QString()), QVariant(QStringLiteral("")), QVariant(QStringLiteral(" "))}) {
            // Runs the lists' own SQL without the screen, with a null, an empty and a one-space
            // name. J4 and DI2 are still stored with blank names, so comparing the names alone
            // could match them.
            db::Query q(core::dmModule()->IBDatabase, sql, core::dmModule()->ReadTransaction);
            q.setParam(QStringLiteral("PROJECTNAME"), blank);
            q.execute();
            EXPECT_FALSE(q.next()) << sql.toStdString();
        }
}

TEST_F(ProjectsTest, AParentMustBeAnotherProjectThatExists)
{
    struct Case {
        const char *typed, *message, *stored;
    } cases[] = {{"marina", "Sorry - The Project you selected is this one", ""},
                 {"NOWHERE", "Sorry - This Project does not exist", ""},
                 // closed still exists; kept as the project is spelt
                 {"oldpier", "", "OLDPIER"},
                 {"Docks", "", "DOCKS"}};
    for (const Case &c : cases) {
        QString typed = QLatin1String(c.typed);
        // The rule takes typed by reference and may rewrite it to the stored spelling, hence the
        // fresh copy for each case. Names match whatever their case: "marina" is recognised as
        // MARINA itself.
        EXPECT_EQ(jobs::CheckParentProject(QStringLiteral("MARINA"), typed), QLatin1String(c.message)) << c.typed;
        if (*c.stored) {
            EXPECT_EQ(typed, QLatin1String(c.stored));
        }
    }

    TfrmProjects *f = open(QStringLiteral("MARINA"));
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->edtParentProject);
    auto *description = f->findChild<QLineEdit *>(QStringLiteral("edtProjectDescription"));
    ui::clearShownMessages();
    // The same rule through the screen: leaving the editor brings the message before anything is
    // saved.
    typeIntoEditor(f->edtParentProject, QStringLiteral("MARINA"), description);
    settle(3);
    EXPECT_EQ(lastMessageText(), jobs::kParentIsThisProject);
    typeIntoEditor(f->edtParentProject, QStringLiteral("oldpier"), description);
    settle(3);
    f->acSave->trigger();
    settle();
    EXPECT_EQ(project("PARENTPROJECT"), QStringLiteral("OLDPIER"));

    // the pick list offers neither a closed project nor this one
    QString title;
    QStringList offered;
    // The reader has to be in place before the pick list opens, since it fills title and offered
    // and picks row 0 while chooseParentProject() runs. Row 0 is DOCKS, which the save below then
    // stores.
    readPickList(title, offered, 0);
    f->chooseParentProject();
    settle();
    EXPECT_EQ(title, QStringLiteral("Select a Project"));
    EXPECT_EQ(offered, QStringList{QStringLiteral("DOCKS")});
    f->acSave->trigger();
    settle();
    EXPECT_EQ(project("PARENTPROJECT"), QStringLiteral("DOCKS"));
    f->close();
    settle();
}

TEST_F(ProjectsTest, ACustomerProjectMadeTheCompanysLosesThePartyButKeepsTheEmail)
{
    TfrmProjects *f = open(QStringLiteral("MARINA"));
    ASSERT_TRUE(f);
    auto *projectFor = f->findChild<QComboBox *>(QStringLiteral("cbxProjectFor"));
    auto *party = f->findChild<ui::TButtonEdit *>(QStringLiteral("edtCustomerOrCompany"));
    auto *contact = f->findChild<ui::TButtonEdit *>(QStringLiteral("edtProjectContact"));
    ASSERT_TRUE(projectFor && party && contact);
    // The tags follow who the project is for: the party editor goes from 1015 to 1018 and the
    // contact editor from 3001 to 1040 when "Company" is chosen.
    EXPECT_EQ(party->tag(), 1015);
    EXPECT_EQ(contact->tag(), 3001);
    projectFor->setFocus();
    // A key press changes the box as a user would, which also sends the signals that setting its
    // text from code leaves out.
    QTest::keyClick(projectFor, Qt::Key_Down);
    settle(3);
    EXPECT_EQ(projectFor->currentText(), QStringLiteral("Company"));
    EXPECT_EQ(party->tag(), 1018);
    EXPECT_EQ(contact->tag(), 1040);
    f->acSave->trigger();
    settle();
    // Cleared columns show as '-'. PROJECTEMAIL is joined without coalesce, so losing it would
    // turn the whole text null and fail the comparison.
    EXPECT_EQ(project("PROJECTFOR || '|' || coalesce(CUSTOMERORCOMPANY, '-') || '|' || coalesce(PROJECTADDRESS1, '-') "
                      "|| '|' || coalesce(PROJECTCITY, '-') || '|' || coalesce(PROJECTCONTACT, '-') || '|' || "
                      "coalesce(PROJECTPHONE, '-') || '|' || coalesce(PROJECTFAX, '-') || '|' || PROJECTEMAIL"),
              QStringLiteral("Company|-|-|-|-|-|-|site@harbour.example"));

    // back to a customer, the customer typed gives the address
    projectFor->setFocus();
    QTest::keyClick(projectFor, Qt::Key_Up);
    settle(3);
    // Only the customer's name is typed; address, city, contact, phone and fax must come from the
    // customer's row once the editor is left.
    typeIntoEditor(party, QStringLiteral("Harbour Marine"), f->findChild<QLineEdit *>(QStringLiteral("edtProjectEmail")));
    settle(3);
    f->acSave->trigger();
    settle();
    EXPECT_EQ(project("PROJECTFOR || '|' || CUSTOMERORCOMPANY || '|' || PROJECTADDRESS1 || '|' || PROJECTCITY || '|' "
                      "|| PROJECTCONTACT || '|' || PROJECTPHONE || '|' || PROJECTFAX"),
              QStringLiteral("Customer|Harbour Marine|1 Quay Road|Portsea|Ann Reed|555-0101|555-0102"));
    f->close();
    settle();
}

TEST_F(ProjectsTest, ANewProjectIsForACustomerAndOpenAndShowsItsBudgetsMargin)
{
    TfrmProjects *f = open(QString());
    ASSERT_TRUE(f);
    f->acAdd->trigger();
    settle(3);
    auto *name = f->findChild<QLineEdit *>(QStringLiteral("edtProjectName"));
    ASSERT_TRUE(name);
    // Unlike an existing project's, a new project's name can be typed, and the focus is already
    // there.
    EXPECT_TRUE(name->isEnabled());
    EXPECT_TRUE(name->hasFocus());
    typeIntoEditor(name, QStringLiteral("HARBOURWALL"), f->findChild<QLineEdit *>(QStringLiteral("edtProjectDescription")));
    f->acSave->trigger();
    settle();
    // Neither value was typed, so both are defaults of a new project.
    EXPECT_EQ(project("PROJECTSTATUS || '|' || PROJECTFOR", "HARBOURWALL"), QStringLiteral("Open|Customer"));
    // the budget typed shows its gross profit and margin once saved
    typeIntoEditor(f->findChild<QLineEdit *>(QStringLiteral("edtBudgetIncome")), QStringLiteral("2000"),
                   f->findChild<QLineEdit *>(QStringLiteral("edtBudgetCosts")));
    typeIntoEditor(f->findChild<QLineEdit *>(QStringLiteral("edtBudgetCosts")), QStringLiteral("1500"),
                   f->findChild<QLineEdit *>(QStringLiteral("edtProjectDescription")));
    f->acSave->trigger();
    settle();
    // (2000 - 1500) / 2000 is 25 %. The stored margin is checked first, then the two editors,
    // which must show the new figures without the form being reopened.
    EXPECT_EQ(project("BUDGETINCOME || '|' || BUDGETCOSTS || '|' || PROJECTBUDGETMARGIN", "HARBOURWALL"),
              QStringLiteral("2000.00|1500.00|25.00"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtGPBudget"))->text(), QStringLiteral("500.00"));
    EXPECT_EQ(f->findChild<QLineEdit *>(QStringLiteral("edtBudgetMargin"))->text(), QStringLiteral("25.00"));
    f->close();
    settle();
}

} // namespace
