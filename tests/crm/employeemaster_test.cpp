// The Employees screen driven as a user works it: a new employee's values,
// the refused saves, the labour-code cost build-up, the point-of-sale
// buttons and the point-of-sale password that only "Set Password" writes.
#include "partytest.h"

#include "core/frmlogin.h"
#include "core/login.h"
#include "crm/employees/employeerules.h"
#include "crm/employees/frmemployeemaster.h"
#include "platform/ui/dbgrid.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

using partytest::PartyTest;

// Runs the Employees screen the way its user does and checks the outcome both in the screen's data
// sets and with committed queries on the tables. A test first puts rows in with exec() or
// addEmployee(), then opens the screen, acts through its actions, keys and grid cells, and reads
// back what was stored. Rows go in before the screen is opened because openScreen() loads its
// lists from them. TearDown() removes the screens and puts the default locale back, so the next
// test starts without them.
class EmployeeMasterTest : public PartyTest {
protected:
    // Writes the row straight into the table, past the checks the screen makes on a save.
    // Employees and company assets share RESOURCEMASTER and differ by RESOURCETYPE, so type
    // "Asset" gives a name that an employee may not take. An empty number is stored as NULL, not
    // as an empty text. The hourly cost of 38 is the labour cost that the labour-code test expects
    // in a new row.
    void addEmployee(const QString &name, const QString &number = QString(), const QString &type = "Employee")
    {
        exec("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCENUMBER, RESOURCETYPE, "
             "EMPLOYEEHOURLYCOST) values (gen_id(SYSUNIQUEID, 1), :N, :R, :T, 38)",
             {{"N", name}, {"R", number.isEmpty() ? QVariant() : QVariant(number)}, {"T", type}});
        refreshReads();
    }

    // Finds the screen among the application's top-level windows, since the call that shows it
    // hands nothing back here. Hidden screens are passed over, and with several visible the last
    // one found is taken. The checks inside do not stop the test, so a caller must test the result
    // for null before using it.
    crm::TfrmEmployeeMaster *openScreen()
    {
        crm::ShowEmployeeMaster();
        crm::TfrmEmployeeMaster *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<crm::TfrmEmployeeMaster *>(w); e && e->isVisible())
                f = e;
        EXPECT_NE(f, nullptr);
        if (f) {
            // Key presses and QApplication::focusWidget() depend on the active window, so the
            // screen is activated before a test sends it any keys.
            EXPECT_TRUE(activate(f));
        }
        return f;
    }

    // The screen on the Detail page of employee "Ana Ruiz", dates typed as
    // dd/mm/yyyy.
    crm::TfrmEmployeeMaster *openOnEmployeeWithDatesTyped()
    {
        // Set before the screen exists, because a Qt widget takes the default locale when it is
        // created. TearDown() sets the C locale again.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        addEmployee("Ana Ruiz");
        crm::TfrmEmployeeMaster *f = openScreen();
        // The screen may be missing or the employee may not be in its list; both give null, which
        // the callers assert on.
        if (!f || !f->qryMaster_->locate("RESOURCENAME", "Ana Ruiz"))
            return nullptr;
        f->showEntryPage();
        return f;
    }

    // Add on the Detail page: a new employee named so.
    static void startEmployee(crm::TfrmEmployeeMaster *f, const QString &name)
    {
        // An empty name leaves the name field untouched, which is how the test of the refused
        // saves makes an employee without a name.
        f->acAdd->execute();
        if (!name.isEmpty())
            typeInto(f, "edtEmployeeName", name);
    }

    // Runs the action itself and not the button, so no mouse click moves the focus out of the
    // field being edited. Tests where that move matters use clickSave() or the F6 key instead.
    static void save(crm::TfrmEmployeeMaster *f) { f->acSave->execute(); }

    // Signs in at the point of sale at station S1 as the operator with the
    // password.
    bool posSignIn(const QString &name, const QString &password)
    {
        // The handler has to be in place before LoginPosOperator() is called, because that call
        // does not return until its dialog is closed.
        whenModal([name, password](QWidget *w) {
            auto *d = qobject_cast<core::TfrmLogin *>(w);
            ASSERT_NE(d, nullptr);
            d->edtUsername->lineEdit()->setText(name);
            d->edtPassword->setText(password);
            QTest::mouseClick(d->btnLogin, Qt::LeftButton);
            // A refused sign-in leaves the dialog open, and the call below would then wait for
            // ever. After 200 ms a dialog still visible is rejected, so the sign-in returns false.
            // The dialog is also the timer's context object: if it has been destroyed by then, the
            // timer does nothing.
            QTimer::singleShot(200, d, [d] {
                if (d->isVisible())
                    d->reject();
            });
        });
        // The call takes these as variables; the tests use just its result and drop the operator
        // name and site.
        QString station = "S1", operatorName, site;
        return core::LoginPosOperator(station, operatorName, site);
    }

    void TearDown() override
    {
        // The screens are gathered first and deleted in a second pass, since deleting a window
        // changes the list of top-level widgets. A QPointer turns null if its screen goes away in
        // the meantime, for instance with another one.
        QList<QPointer<crm::TfrmEmployeeMaster>> screens;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<crm::TfrmEmployeeMaster *>(w))
                screens << e;
        for (const QPointer<crm::TfrmEmployeeMaster> &e : screens)
            if (e) {
                // An employee left in edit by a test, also by one that stopped at a failed
                // assertion, is given up before its screen is destroyed. Just the employee's data
                // set is handled here, so a test that leaves a capability row in edit cancels it
                // itself.
                if (e->qryMasterEntry_->isEditing())
                    e->qryMasterEntry_->cancel();
                delete e.data();
            }
        // The base class cleans up last, when no screen is left that could still use what it takes
        // down.
        QLocale::setDefault(QLocale::c());
        PartyTest::TearDown();
    }
};

// The starting values are checked twice, in the entry before the save and in the table after it,
// so a value that is shown but not stored is noticed as well.
TEST_F(EmployeeMasterTest, NewEmployeeStartsWithItsValuesAndIsStored)
{
    crm::TfrmEmployeeMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Employees");
    QStringList pages;
    for (int i = 0; i < f->pcMaster->count(); ++i)
        pages << f->pcMaster->tabText(i);
    EXPECT_EQ(pages, QStringList({"List", "Detail", "Absentee Days", "Labour Codes"}));
    auto *tabs = child<QTabWidget>(f, "pcEmployeeDetails");
    ASSERT_NE(tabs, nullptr);
    QStringList tabTexts;
    for (int i = 0; i < tabs->count(); ++i)
        tabTexts << tabs->tabText(i);
    // The double ampersand is how Qt writes a plain "&" in a tab text; a single one would mark a
    // shortcut key. Just the first four tabs are compared, so tabs added after them do not disturb
    // the test.
    EXPECT_EQ(tabTexts.mid(0, 4),
              QStringList({"Notes", "Address && Emergency Contact Details", "HR Details", "Capabilities"}));

    startEmployee(f, "Mere Tane");
    db::SqlDataSet *e = f->qryMasterEntry_;
    ASSERT_EQ(e->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(e->fieldByName("RESOURCETYPE").asString(), "Employee");
    EXPECT_EQ(e->fieldByName("RESOURCESTATUS").asString(), "Active");
    EXPECT_EQ(e->fieldByName("EMPLOYEECLASSIFICATION").asString(), "Full Time");
    EXPECT_EQ(e->fieldByName("ANNUALLEAVEDAYS").asInt(), 0);
    EXPECT_EQ(e->fieldByName("ANNUALSICKDAYS").asInt(), 0);
    save(f);
    EXPECT_EQ(e->state(), db::DataSetState::Browse);
    // The five columns are joined into one text for a single comparison. In SQL, joining with NULL
    // gives NULL, so one column left unset would empty the whole text; the zeros for leave and
    // sick days must really be stored.
    EXPECT_EQ(committed("select RESOURCETYPE || '/' || RESOURCESTATUS || '/' || EMPLOYEECLASSIFICATION || '/' || "
                        "ANNUALLEAVEDAYS || '/' || ANNUALSICKDAYS from RESOURCEMASTER where RESOURCENAME='Mere Tane'")
                  .toString(),
              "Employee/Active/Full Time/0/0");
    // Saved, the name is locked.
    EXPECT_TRUE(child<QLineEdit>(f, "edtEmployeeName")->isReadOnly());
}

// Four saves that must be turned away, run one after the other on the same screen. After each, the
// message, the pending entry with its typed name and the number of rows in the table are checked.
TEST_F(EmployeeMasterTest, RefusedSavesKeepTheEntryAndWriteNothing)
{
    addEmployee("Ana Ruiz", "e-17");
    addEmployee("Forklift 2", QString(), "Asset");
    crm::TfrmEmployeeMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    // Counted after the two rows above were added, so an equal count later means the refused save
    // added none.
    const int before = committed("select count(*) from RESOURCEMASTER").toInt();
    struct Case {
        QString name, number, message;
    };
    // The names and the number differ from the stored ones in case alone: "ANA RUIZ" meets "Ana
    // Ruiz", "forklift 2" meets "Forklift 2" and "E-17" meets "e-17". The comparison therefore has
    // to ignore case. An asset's name gets a message of its own, although it sits in the same
    // table.
    const Case cases[] = {
        {"", "", "Please enter an Employee Name"},
        {"ANA RUIZ", "", "Sorry - Duplicate Employee Names are not allowed"},
        {"forklift 2", "", "Sorry - An Exisiting Company Asset is using this name"},
        {"Tom Hale", "E-17", "Sorry - Duplicate Employee Numbers are not allowed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        startEmployee(f, c.name);
        if (!c.number.isEmpty())
            typeInto(f, "edtEmployeeNumber", c.number);
        // Forgets the messages of the case before, so that the last message read below comes from
        // this save.
        ui::clearShownMessages();
        save(f);
        // This has to stop the test when no message was shown, because last() may not be called on
        // an empty list.
        ASSERT_FALSE(ui::shownMessages().isEmpty());
        EXPECT_EQ(ui::shownMessages().last().text, c.message);
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("RESOURCENAME").asString(), c.name);
        EXPECT_EQ(committed("select count(*) from RESOURCEMASTER").toInt(), before);
        // The refused entry is still in insert; it is dropped so that the next case adds its
        // employee from a clean start.
        f->qryMasterEntry_->cancel();
    }
}

TEST_F(EmployeeMasterTest, LabourCodesBuildTheirUnitCost)
{
    // The rule itself, with the figures of a code: 38 direct labour, 4.5
    // fixed and 20 % variable overhead.
    EXPECT_EQ(crm::LabourUnitTotalCost(38, 0, 0), db::Decimal(38));
    // The variable overhead is a percentage of the direct labour alone: 20 % of 38 is 7.6, and 38
    // + 4.5 + 7.6 = 50.1. Taken on labour and fixed overhead together it would give 51. The
    // decimals are parsed from text, so no binary rounding enters the figures.
    EXPECT_EQ(crm::LabourUnitTotalCost(38, db::Decimal::parse("4.5"), 20), db::Decimal::parse("50.1"));

    exec("insert into LABOURMASTER (SYSUNIQUEID, LABOURCODE) values (gen_id(SYSUNIQUEID, 1), 'INSTALL')");
    addEmployee("Ana Ruiz");
    crm::TfrmEmployeeMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    // The labour codes shown belong to the employee current in the list, so she is found before
    // the page is changed.
    ASSERT_TRUE(f->qryMaster_->locate("RESOURCENAME", "Ana Ruiz"));
    f->pcMaster->setCurrentWidget(f->tsLabourCodes);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLabourCodes);
    EXPECT_EQ(f->gbLabourCodes->title(), "Employee Name: Ana Ruiz [Active]");
    // Add, Save and Delete work on the data set returned here; on this page it must be the labour
    // codes and not the employee.
    EXPECT_EQ(f->actionDataSet(), f->qryLabourCodes_);

    f->acAdd->execute();
    db::SqlDataSet *row = f->qryLabourCodes_;
    ASSERT_EQ(row->state(), db::DataSetState::Insert);
    EXPECT_EQ(row->fieldByName("EMPLOYEENAME").asString(), "Ana Ruiz");
    // The 38 comes from the employee's hourly cost, as addEmployee() stored it. With both
    // overheads at 0 the total starts at the same 38.
    EXPECT_EQ(row->fieldByName("UNITLABOURCOST").asDouble(), 38.0);
    EXPECT_EQ(row->fieldByName("UNITFIXEDOHCOST").asDouble(), 0.0);
    EXPECT_EQ(row->fieldByName("UNITVAROHPERCENT").asDouble(), 0.0);
    EXPECT_EQ(row->fieldByName("UNITTOTALCOST").asDouble(), 38.0);
    row->fieldByName("LABOURCODE").setValue("INSTALL");
    // The figures are typed into the cells, not set on the fields, so the total is worked out
    // along the path a user's typing takes. After 4.5 it is 38 + 4.5 = 42.5, and after 20 % it is
    // 50.1.
    typeIntoCell(f->DBLabourCodesView, 0, columnOf(f->DBLabourCodesView, "UNITFIXEDOHCOST"), "4.5");
    typeIntoCell(f->DBLabourCodesView, 0, columnOf(f->DBLabourCodesView, "UNITVAROHPERCENT"), "20");
    EXPECT_EQ(row->fieldByName("UNITTOTALCOST").asDouble(), 50.1);
    // Leaving the page stores the row.
    f->pcMaster->setCurrentWidget(f->tsList);
    // No save was asked for: the change of page alone has to end the edit and commit the row,
    // which the query below confirms.
    EXPECT_FALSE(row->isEditing());
    EXPECT_EQ(committed("select UNITTOTALCOST from EMPLOYEELABOURCODES where EMPLOYEENAME='Ana Ruiz'").toDouble(),
              50.1);
}

// A labour-code row without its code is refused with a word, on F6 and
// when the page is left; the row stays as typed until it has a code.
TEST_F(EmployeeMasterTest, ALabourCodeRowWithoutItsCodeIsRefusedWithAWord)
{
    exec("insert into LABOURMASTER (SYSUNIQUEID, LABOURCODE) values (gen_id(SYSUNIQUEID, 1), 'INSTALL')");
    addEmployee("Ana Ruiz");
    crm::TfrmEmployeeMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    // No employee is looked up first; the test works with the one it has just added.
    f->pcMaster->setCurrentWidget(f->tsLabourCodes);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsLabourCodes);
    // F5 is to add a row to this grid, so the grid needs the focus before the key is pressed.
    f->DBLabourCodesView->setFocus();
    press(f, Qt::Key_F5);
    db::SqlDataSet *row = f->qryLabourCodes_;
    ASSERT_EQ(row->state(), db::DataSetState::Insert);
    // The row number is taken from the data set, so the text goes into the cell of the row just
    // added.
    typeIntoCell(f->DBLabourCodesView, row->recNo(), columnOf(f->DBLabourCodesView, "UNITFIXEDOHCOST"), "4.5");
    const QStringList refused{"Please select a Labour Code"};
    ui::clearShownMessages();
    press(f, Qt::Key_F6);
    EXPECT_EQ(messageTexts(), refused);
    EXPECT_EQ(row->state(), db::DataSetState::Insert);
    ui::clearShownMessages();
    // The same refusal has to come from a change of page, and the page must not change: the labour
    // codes stay in front, so the unfinished row is still in the user's sight.
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_EQ(messageTexts(), refused);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsLabourCodes);
    EXPECT_EQ(committed("select count(*) from EMPLOYEELABOURCODES").toInt(), 0);
    EXPECT_EQ(row->fieldByName("UNITFIXEDOHCOST").asDouble(), 4.5);

    // The same pending row is completed, not a new one. That it can now be saved with its 4.5
    // shows that the two refusals lost nothing.
    row->fieldByName("LABOURCODE").setValue("INSTALL");
    ui::clearShownMessages();
    press(f, Qt::Key_F6);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join('|').toStdString();
    // The amount is turned into text by the database, which writes out the column's four decimals:
    // 4.5 reads "4.5000".
    EXPECT_EQ(committed("select LABOURCODE || '/' || UNITFIXEDOHCOST from EMPLOYEELABOURCODES").toString(),
              "INSTALL/4.5000");
}

// The employee's capabilities and absentee days go with it; another
// employee's stay, and the name used again starts with empty lists.
TEST_F(EmployeeMasterTest, DeletingAnEmployeeDeletesItsCapabilitiesAndAbsenteeDays)
{
    addEmployee("Ana Ruiz");
    addEmployee("Ben Ode");
    // Both employees get the same rows, so a delete that does not look at the name would show in
    // the count for Ben Ode.
    for (const char *name : {"Ana Ruiz", "Ben Ode"}) {
        exec("insert into EMPLOYEECAPABILITIES (SYSUNIQUEID, EMPLOYEENAME, CAPABILITYNAME) values "
             "(gen_id(SYSUNIQUEID, 1), :N, 'First Aid')",
             {{"N", name}});
        exec("insert into EMPLOYEEABSENTEES (SYSUNIQUEID, EMPLOYEENAME, ABSENTEEDAYS) values "
             "(gen_id(SYSUNIQUEID, 1), :N, 2)",
             {{"N", name}});
    }
    refreshReads();
    // Gives both counts as one text, such as "1/1". RDB$DATABASE is Firebird's system table with a
    // single row, used here to select plain expressions. The parameter :N stands in both
    // subqueries and is given once.
    const auto rowsOf = [this](const char *name) {
        return committed("select (select count(*) from EMPLOYEECAPABILITIES where EMPLOYEENAME=:N) || '/' || "
                         "(select count(*) from EMPLOYEEABSENTEES where EMPLOYEENAME=:N) from RDB$DATABASE",
                         {{"N", name}})
            .toString();
    };
    crm::TfrmEmployeeMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate("RESOURCENAME", "Ana Ruiz"));
    int commits = 0;
    // Connected after the rows were put in, so those do not count. One commit for the whole delete
    // means that the employee and its lists go together; with more than one, a failure halfway
    // could leave rows without their employee.
    QObject::connect(core::dmModule()->WriteTransaction, &db::Transaction::committed, f, [&] { ++commits; });
    // The answer is set before F8 is pressed, because the question comes up while the key is being
    // handled.
    answerQuestions(ui::mrYes);
    // F8 has to reach the list, so that the employee is deleted and not a row of another grid.
    f->DBView->setFocus();
    press(f, Qt::Key_F8);
    QCoreApplication::processEvents();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(committed("select count(*) from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'").toInt(), 0)
        << messageTexts().join('|').toStdString();
    EXPECT_EQ(rowsOf("Ana Ruiz"), "0/0");
    EXPECT_EQ(rowsOf("Ben Ode"), "1/1");

    ui::clearShownMessages();
    // The lists are tied to the employee by name and not by a number. Rows left behind by the
    // delete would therefore turn up under a new employee of the same name, which is what the
    // empty lists below rule out.
    startEmployee(f, "Ana Ruiz");
    save(f);
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse) << messageTexts().join('|').toStdString();
    EXPECT_EQ(f->qryCapabilities_->recordCount(), 0);
    EXPECT_EQ(f->qryAbsentees_->recordCount(), 0);
    EXPECT_EQ(rowsOf("Ana Ruiz"), "0/0");
}

TEST_F(EmployeeMasterTest, TheActionsWorkOnTheListOfThePageShown)
{
    addEmployee("Ana Ruiz");
    crm::TfrmEmployeeMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate("RESOURCENAME", "Ana Ruiz"));
    f->showEntryPage();
    EXPECT_EQ(f->actionDataSet(), f->qryMasterEntry_);
    // With the employee's entry as the target, Delete is switched off on this page. It comes on
    // again for the capability list once that has a stored row.
    EXPECT_FALSE(f->acDelete->isEnabled());

    // The Capabilities tab: Add makes a capability of the employee.
    auto *tabs = child<QTabWidget>(f, "pcEmployeeDetails");
    // A change of tab inside the Detail page is enough to change the target of the actions; the
    // page itself stays the same.
    tabs->setCurrentWidget(child<QWidget>(f, "tsCapabilities"));
    EXPECT_EQ(f->actionDataSet(), f->qryCapabilities_);
    f->acAdd->execute();
    ASSERT_EQ(f->qryCapabilities_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryCapabilities_->fieldByName("EMPLOYEENAME").asString(), "Ana Ruiz");
    f->qryCapabilities_->fieldByName("CAPABILITYREFERENCE").setValue("First aid");
    EXPECT_TRUE(f->acSave->isEnabled());
    f->acSave->execute();
    EXPECT_EQ(f->qryCapabilities_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed("select count(*) from EMPLOYEECAPABILITIES where EMPLOYEENAME='Ana Ruiz'").toInt(), 1);
    EXPECT_TRUE(f->acDelete->isEnabled());

    // The absentee page: its row is stored when the page is left, and the
    // Detail page's tabs are back on "Notes".
    f->pcMaster->setCurrentWidget(f->tsAbsentees);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsAbsentees);
    // The Capabilities tab was in front when the page was left, so index 0 shows that the tabs
    // were reset and did not just stay where they were.
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(f->gbAbsentees->title(), "Employee Name: Ana Ruiz [Active]");
    // The absentee list is still empty, so there is nothing to delete.
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->acAdd->execute();
    ASSERT_EQ(f->qryAbsentees_->state(), db::DataSetState::Insert);
    f->qryAbsentees_->fieldByName("ABSENTEEDAYS").setValue(2);
    // As with the labour codes, leaving the page must store the row without a save being asked
    // for.
    f->pcMaster->setCurrentWidget(f->tsList);
    EXPECT_FALSE(f->qryAbsentees_->isEditing());
    EXPECT_EQ(committed("select ABSENTEEDAYS from EMPLOYEEABSENTEES where EMPLOYEENAME='Ana Ruiz'").toInt(), 2);
}

TEST_F(EmployeeMasterTest, ACapabilityTypedInIsSavedWithTheEmployeeInOneCommit)
{
    addEmployee("Ana Ruiz");
    crm::TfrmEmployeeMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate("RESOURCENAME", "Ana Ruiz"));
    f->showEntryPage();
    child<QTabWidget>(f, "pcEmployeeDetails")->setCurrentWidget(child<QWidget>(f, "tsCapabilities"));
    f->acAdd->execute();
    ASSERT_EQ(f->qryCapabilities_->state(), db::DataSetState::Insert);
    typeIntoCell(f->DBCapabilitiesView, 0, columnOf(f->DBCapabilitiesView, "CAPABILITYREFERENCE"), "First aid");
    // Typing here puts the employee in edit while the capability stays in insert. Moving from the
    // grid to the field must not store the row early, which the states and the count of 0 below
    // confirm. Two edits are then pending for one save.
    typeInto(f, "edtPosition", "Foreman");
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    ASSERT_EQ(f->qryCapabilities_->state(), db::DataSetState::Insert);
    EXPECT_EQ(committed("select count(*) from EMPLOYEECAPABILITIES").toInt(), 0);

    int commits = 0;
    QObject::connect(core::dmModule()->WriteTransaction, &db::Transaction::committed, f, [&] { ++commits; });
    press(f, Qt::Key_F6);
    // Two commits would mean that the employee and the capability were stored apart, and that one
    // could be kept while the other failed.
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(f->qryCapabilities_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed("select EMPLOYEEPOSITION from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'").toString(),
              "Foreman");
    EXPECT_EQ(committed("select CAPABILITYREFERENCE from EMPLOYEECAPABILITIES where EMPLOYEENAME='Ana Ruiz'")
                  .toString(),
              "First aid");
    // Read from the screen's own data set, to see that the list still stands on the saved row
    // after the save.
    EXPECT_EQ(f->qryCapabilities_->fieldByName("CAPABILITYREFERENCE").asString(), "First aid");

    // A capability the table refuses (a name longer than its column): the
    // employee's change is not stored either, and both stay as typed.
    f->acAdd->execute();
    // Sixty characters are more than the column takes, so the database itself turns the row down
    // in the middle of the save.
    const QString tooLong(60, QLatin1Char('x'));
    f->qryCapabilities_->fieldByName("CAPABILITYNAME").setValue(tooLong);
    typeInto(f, "edtPosition", "Supervisor");
    press(f, Qt::Key_F6);
    // Still "Foreman", though "Supervisor" was part of the same save: the refused capability has
    // taken the employee's change back with it. The count of 1 is the capability stored before.
    EXPECT_EQ(committed("select EMPLOYEEPOSITION from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'").toString(),
              "Foreman");
    EXPECT_EQ(committed("select count(*) from EMPLOYEECAPABILITIES").toInt(), 1);
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("EMPLOYEEPOSITION").asString(), "Supervisor");
    EXPECT_EQ(f->qryCapabilities_->state(), db::DataSetState::Insert);
    EXPECT_EQ(f->qryCapabilities_->fieldByName("CAPABILITYNAME").asString(), tooLong);
    // TearDown() gives up the employee's edit but not the capability's, so that one is cancelled
    // here.
    f->qryCapabilities_->cancel();
}

TEST_F(EmployeeMasterTest, ClosingAsksOnceForTheEmployeeAndTheCapabilityBeingEdited)
{
    addEmployee("Ana Ruiz");
    // Yes stores both; No then drops both: the first answer's values stay.
    const struct {
        ui::ModalResult answer;
        const char *typed;
    } cases[] = {{ui::mrYes, "Foreman"}, {ui::mrNo, "Leading hand"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Closing may destroy the screen, and a QPointer then turns null where a plain pointer
        // would be left dangling.
        QPointer<crm::TfrmEmployeeMaster> f = openScreen();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(f->qryMaster_->locate("RESOURCENAME", "Ana Ruiz"));
        f->showEntryPage();
        child<QTabWidget>(f, "pcEmployeeDetails")->setCurrentWidget(child<QWidget>(f, "tsCapabilities"));
        f->acAdd->execute();
        // The first round types into an empty list and the second into one that already holds a
        // capability, so the row is asked for and not fixed at 0.
        typeIntoCell(f->DBCapabilitiesView, f->qryCapabilities_->recNo(),
                     columnOf(f->DBCapabilitiesView, "CAPABILITYREFERENCE"), c.typed);
        typeInto(f, "edtPosition", c.typed);
        answerQuestions(c.answer);
        ui::clearShownMessages();
        f->close();
        // Qt destroys an object passed to deleteLater() from the event loop, which is not running
        // here. The pending deletions are carried out by hand, so the next round opens a screen of
        // its own.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int questions = 0;
        for (const ui::MessageRequest &m : ui::shownMessages())
            questions += m.text == "Do you wish to save pending changes?";
        // The employee and the capability are both unsaved, yet they share one question; a second
        // one would let the user answer differently for each.
        EXPECT_EQ(questions, 1);
        // The same text is expected in both rounds. Yes stores "Foreman" in the first; No drops
        // "Leading hand" in the second, so "Foreman" is still there.
        EXPECT_EQ(committed("select EMPLOYEEPOSITION from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'").toString(),
                  "Foreman");
        // The SQL function list() joins the values with commas, so a second capability stored by
        // mistake would lengthen the text and fail the comparison.
        EXPECT_EQ(committed("select list(CAPABILITYREFERENCE) from EMPLOYEECAPABILITIES "
                            "where EMPLOYEENAME='Ana Ruiz'")
                      .toString(),
                  "Foreman");
    }
}

TEST_F(EmployeeMasterTest, SavingTheEmployeeKeepsTheCapabilityRowShown)
{
    addEmployee("Ana Ruiz");
    // The number is padded to two digits, CAP01 to CAP80, so that sorting by text gives the same
    // order as sorting by number.
    for (int i = 1; i <= 80; ++i)
        exec("insert into EMPLOYEECAPABILITIES (SYSUNIQUEID, EMPLOYEENAME, CAPABILITYNAME) "
             "values (gen_id(SYSUNIQUEID, 1), 'Ana Ruiz', :C)",
             {{"C", QStringLiteral("CAP%1").arg(i, 2, 10, QLatin1Char('0'))}});
    refreshReads();
    crm::TfrmEmployeeMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate("RESOURCENAME", "Ana Ruiz"));
    f->showEntryPage();
    child<QTabWidget>(f, "pcEmployeeDetails")->setCurrentWidget(child<QWidget>(f, "tsCapabilities"));
    // Saved with the employee, with and without the row itself changed.
    const struct {
        // A null reference leaves the capability row alone, so that in the second round the
        // employee is the one thing changed.
        const char *position;
        const char *reference;
    } cases[] = {{"Foreman", "Renewed"}, {"Leading hand", nullptr}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        // Records count from 0, so record 54 is CAP55. It lies far down the list, and a save that
        // reads the list again and returns to its top would be noticed.
        f->qryCapabilities_->moveTo(54);
        ASSERT_EQ(f->qryCapabilities_->fieldByName("CAPABILITYNAME").asString(), "CAP55");
        if (c.reference)
            typeIntoCell(f->DBCapabilitiesView, 54, columnOf(f->DBCapabilitiesView, "CAPABILITYREFERENCE"),
                         c.reference);
        typeInto(f, "edtPosition", c.position);
        press(f, Qt::Key_F6);
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
        EXPECT_EQ(committed("select EMPLOYEEPOSITION from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'").toString(),
                  c.position);
        // The data set's position and the grid's focused row are checked apart, since one could be
        // restored without the other.
        EXPECT_EQ(f->qryCapabilities_->recNo(), 54);
        EXPECT_EQ(f->DBCapabilitiesView->focusedRow(), 54);
        EXPECT_EQ(f->qryCapabilities_->fieldByName("CAPABILITYNAME").asString(), "CAP55");
        // "Renewed" is typed in the first round and must still be there after the second, which
        // saves the employee without touching the row.
        EXPECT_EQ(committed("select coalesce(CAPABILITYREFERENCE, '') from EMPLOYEECAPABILITIES "
                            "where CAPABILITYNAME='CAP55'")
                      .toString(),
                  "Renewed");
    }
}

TEST_F(EmployeeMasterTest, PosButtonsAreKeptAsTheirBits)
{
    addEmployee("Ana Ruiz");
    crm::TfrmEmployeeMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate("RESOURCENAME", "Ana Ruiz"));
    f->showEntryPage();
    // The nine boxes stand in the order of their bits: box 0 is bit 0 and box 8 is bit 8.
    ASSERT_EQ(f->posButtonBoxes.size(), 9);
    EXPECT_EQ(f->posButtonBoxes.at(1)->text(), "Price Inquiry");
    EXPECT_EQ(f->posButtonBoxes.at(8)->text(), "End of Day");
    f->posButtonBoxes.at(1)->click();
    f->posButtonBoxes.at(8)->click();
    // The assignment picture chosen is stored by its place in the list.
    f->cbxAssignmentImage->setCurrentIndex(3);
    // Qt sends activated() when a user picks an entry, not when the index is set from code, so the
    // signal is sent by hand to have the choice taken over.
    emit f->cbxAssignmentImage->activated(3);
    save(f);
    // Box 1 gives 2 and box 8 gives 256, together 258.
    EXPECT_EQ(committed("select POSREALTEDBUTTONSSEC from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'").toInt(), 258);
    EXPECT_EQ(committed("select RESOURCEIMAGEID from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'").toInt(), 3);
    // A fresh screen has to read the values from the table; the old one would still show its ticks
    // even if nothing had been stored.
    delete f;

    f = openScreen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate("RESOURCENAME", "Ana Ruiz"));
    f->showEntryPage();
    QList<bool> ticked;
    for (QCheckBox *b : f->posButtonBoxes)
        ticked << b->isChecked();
    // The way back from the number: 258 has bits 1 and 8 set, so the second and the last box are
    // ticked and the other seven are not.
    EXPECT_EQ(ticked, QList<bool>({false, true, false, false, false, false, false, false, true}));
    EXPECT_EQ(f->cbxAssignmentImage->currentIndex(), 3);
}

TEST_F(EmployeeMasterTest, PosOperatorNeedsAPasswordSetOnThisScreen)
{
    addEmployee("Ana Ruiz");
    crm::TfrmEmployeeMaster *f = openScreen();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate("RESOURCENAME", "Ana Ruiz"));
    f->showEntryPage();
    // The button follows the operator box: it is off for an employee who is not a point-of-sale
    // operator, and comes on with the tick, before anything is saved.
    EXPECT_FALSE(f->btnSetPassword->isEnabled());
    child<QCheckBox>(f, "chbxPosOperator")->click();
    EXPECT_TRUE(f->btnSetPassword->isEnabled());
    // The operator mark is stored before the sign-in is tried, as the sign-in is a separate dialog
    // that does not see what is pending on this screen.
    save(f);
    EXPECT_EQ(committed("select coalesce(POSPWORD, '') from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'").toString(),
              "");

    ui::clearShownMessages();
    EXPECT_FALSE(posSignIn("Ana Ruiz", ""));
    bool told = false;
    // Other messages may be shown along the way, so the whole list is searched for this text.
    for (const ui::MessageRequest &m : ui::shownMessages())
        told = told || m.text == "This POS Operator has no password - please set one on the Employees screen";
    EXPECT_TRUE(told);

    // "Set Password" stores the password as the log-in dialog does.
    whenModal([](QWidget *w) {
        // The log-in dialog serves here too, under another title and with a second field in which
        // the new password is repeated. As with the sign-in, this handler is set up before the
        // click that opens the dialog.
        auto *d = qobject_cast<core::TfrmLogin *>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "POS - Set Password");
        d->edtPassword->setText("K7-harbour");
        d->edtNewPass->setText("K7-harbour");
        QTest::mouseClick(d->btnLogin, Qt::LeftButton);
    });
    f->btnSetPassword->click();
    const QString stored =
        committed("select coalesce(POSPWORD, '') from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'").toString();
    EXPECT_FALSE(stored.isEmpty());
    // The typed password must not be readable in the column, in upper or lower case.
    EXPECT_FALSE(stored.contains("K7-harbour", Qt::CaseInsensitive));

    EXPECT_TRUE(posSignIn("Ana Ruiz", "K7-harbour"));
    EXPECT_FALSE(posSignIn("Ana Ruiz", ""));

    // Saving the employee again leaves the password as it was set.
    f->qryMasterEntry_->edit();
    f->qryMasterEntry_->fieldByName("EMPLOYEEPOSITION").setValue("Till");
    save(f);
    // The full stored value is compared, so a save that clears the password, stores it anew in
    // another form or writes an older value back would fail here.
    EXPECT_EQ(committed("select POSPWORD from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'").toString(), stored);
}

// Absentee days typed in the grid as the user works it: F5, the days, Tab
// through (or into) the date cells, a reference, F6. A date cell the user
// only passed through stays empty; a date typed in is stored.
TEST_F(EmployeeMasterTest, AbsenteeDatesAreStoredOnlyWhenTyped)
{
    crm::TfrmEmployeeMaster *f = openOnEmployeeWithDatesTyped();
    ASSERT_NE(f, nullptr);
    f->pcMaster->setCurrentWidget(f->tsAbsentees);
    ui::TGridDBTableView *view = f->DBAbsenteesView;
    // A "-" stands for a date column that is NULL. The typed dates are read day first:
    // "02/03/2026" is 2 March and is stored as 2026-03-02. The last case runs over the end of a
    // year.
    const struct {
        const char *reference;
        const char *from;
        const char *to;
        const char *stored;
    } cases[] = {
        {"Tabbed through", "", "", "-/-"},
        {"Typed", "02/03/2026", "", "2026-03-02/-"},
        {"Both typed", "30/12/2026", "04/01/2027", "2026-12-30/2027-01-04"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reference);
        view->setFocus();
        press(f, Qt::Key_F5);
        ASSERT_EQ(f->qryAbsentees_->state(), db::DataSetState::Insert);
        // F5 has moved the focus to the new row; its number is kept because the days cell is
        // addressed by it.
        const int row = view->focusedRow();
        view->setCurrentIndex(view->model()->index(row, columnOf(view, "ABSENTEEDAYS")));
        QTest::keyClicks(view, "2");
        // Tab moves from the days to the first date and then to the second, and opens the editor
        // of each. An empty text means that the user passes through without typing.
        for (const char *date : {c.from, c.to}) {
            press(f, Qt::Key_Tab);
            auto *edit = qobject_cast<ui::TTypedDateTimeEdit *>(QApplication::focusWidget());
            ASSERT_NE(edit, nullptr) << "a date cell in edit";
            if (*date) {
                // The text is selected first, so that the typed date replaces it as a whole.
                edit->findChild<QLineEdit *>()->selectAll();
                QTest::keyClicks(edit, date);
            }
        }
        press(f, Qt::Key_Tab);
        // The keys go to whatever has the focus, since Tab has opened an editor in the reference
        // cell and the grid itself no longer takes them.
        QTest::keyClicks(QApplication::focusWidget(), c.reference);
        press(f, Qt::Key_F6);
        EXPECT_FALSE(f->qryAbsentees_->isEditing());
        // F6 wrote the reference cell and left it in edit: Escape closes it.
        press(f, Qt::Key_Escape);
        // The row is looked up by its reference, which differs in each case, so the reference must
        // have been stored as well. The days come back with the column's two decimals, as "2.00".
        EXPECT_EQ(committed("select ABSENTEEDAYS || ':' || coalesce(cast(ABSENTEEFROMDATE as varchar(10)), '-') || '/' "
                            "|| coalesce(cast(ABSENTEETODATE as varchar(10)), '-') from EMPLOYEEABSENTEES "
                            "where ABSENTEEREFERENCE = :R",
                            {{"R", c.reference}})
                      .toString(),
                  QStringLiteral("2.00:") + c.stored);
    }
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// The Detail page's start date: tabbed through empty it stays empty; a
// date typed and tabbed out of is stored.
TEST_F(EmployeeMasterTest, TheStartDateIsStoredOnlyWhenTyped)
{
    crm::TfrmEmployeeMaster *f = openOnEmployeeWithDatesTyped();
    ASSERT_NE(f, nullptr);
    auto *date = child<ui::TDBDateEdit>(f, "edtStartDate");
    ASSERT_NE(date, nullptr);
    const struct {
        const char *typed;
        const char *stored;
    } cases[] = {{"", "-"}, {"15/03/2026", "2026-03-15"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // The position changes in both rounds, so there is something to save even when no date is
        // typed. In the second round it becomes "Foreman 15/03/2026".
        typeInto(f, "edtPosition", QStringLiteral("Foreman ") + c.typed);
        date->setFocus();
        if (*c.typed) {
            date->findChild<QLineEdit *>()->selectAll();
            QTest::keyClicks(date, c.typed);
        }
        // Tab until the focus has left the date.
        for (int i = 0; i < 4 && QApplication::focusWidget() == date; ++i)
            press(f, Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), date);
        press(f, Qt::Key_F6);
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
        // Position and date are read together: first "Foreman :-", then "Foreman
        // 15/03/2026:2026-03-15".
        EXPECT_EQ(committed("select EMPLOYEEPOSITION || ':' || coalesce(cast(RESOURCESTARTDATE as varchar(10)), '-') "
                            "from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'")
                      .toString(),
                  QStringLiteral("Foreman ") + c.typed + ":" + c.stored);
    }
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}


// The employee's position changed and stored by another workstation while
// this one changes it too: the save asks, No keeps the typed text, and
// Cancel reads the employee again, showing the other workstation's
// position; the next change is stored beside it without the question.
TEST_F(EmployeeMasterTest, ACancelledConflictShowsTheOtherWorkstationsValue)
{
    crm::TfrmEmployeeMaster *f = openOnEmployeeWithDatesTyped();
    ASSERT_NE(f, nullptr);
    const QString question = QStringLiteral("Concurrent Update Conflict, Do you want to retry posting?");
    QStringList asked;
    // Notes each question's text and answers No to the conflict; other messages get their default
    // button. It works on local variables of this test, which is why it is replaced at the end,
    // before they go out of scope.
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        asked << r.text;
        return r.text == question ? int(ui::mrNo) : ui::modalResultOf(r.defaultButton);
    });
    // Stands for the other workstation. The screen has already read the employee, so what it holds
    // is now older than the table.
    exec("update RESOURCEMASTER set EMPLOYEEPOSITION = 'From B' where RESOURCENAME = 'Ana Ruiz'");
    typeInto(f, "edtPosition", "From A");
    save(f);
    QApplication::processEvents();
    // Exactly one question: a second entry would mean that the save tried again although the
    // answer was No.
    ASSERT_EQ(asked, QStringList{question});
    ASSERT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit);
    f->acCancel->execute();
    QApplication::processEvents();
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(child<QLineEdit>(f, "edtPosition")->text(), QStringLiteral("From B"));
    typeInto(f, "edtPosition", "Foreman");
    save(f);
    QApplication::processEvents();
    // The list has not grown, so the second save met no conflict. That works because Cancel read
    // the employee again; with the values read at the start the question would have come back.
    EXPECT_EQ(asked, QStringList{question});
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    EXPECT_EQ(committed("select EMPLOYEEPOSITION from RESOURCEMASTER where RESOURCENAME = 'Ana Ruiz'").toString(),
              QStringLiteral("Foreman"));
    // Puts back an answerer that takes the default button and refers to nothing in this test.
    ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
}

// The record's start date typed as a user types it, from a click into the
// field or entered with Tab, in the C, British and American locales: the
// date is stored whatever the form of its numbers, Save takes a date still
// being typed, and a date that does not exist is refused with its text kept.
class EmployeeStartDateTest : public EmployeeMasterTest {
protected:
    // The screen on employee "Ana Ruiz" (added once), in the locale.
    crm::TfrmEmployeeMaster *openIn(const QLocale &locale)
    {
        // Screens left from an earlier round are removed first, since their editors keep the
        // locale they were made with. They are collected before any is deleted, as in TearDown().
        QList<QPointer<crm::TfrmEmployeeMaster>> open;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *e = qobject_cast<crm::TfrmEmployeeMaster *>(w))
                open << e;
        for (const QPointer<crm::TfrmEmployeeMaster> &e : open)
            delete e.data();
        QLocale::setDefault(locale);
        // The tests call this once for each of their cases, and a second "Ana Ruiz" would make it
        // unclear which row the screen and the queries mean.
        if (count("select count(*) from RESOURCEMASTER where RESOURCENAME='Ana Ruiz'") == 0)
            addEmployee("Ana Ruiz");
        crm::TfrmEmployeeMaster *f = openScreen();
        if (!f || !f->qryMaster_->locate("RESOURCENAME", "Ana Ruiz"))
            return nullptr;
        f->showEntryPage();
        return f;
    }

    void storeStartDate(const QVariant &date)
    {
        // Called before openIn(), so that the new screen reads this date. A null value clears the
        // column. Being an update, it changes no row while the employee does not exist; openIn()
        // then adds her with no start date.
        exec("update RESOURCEMASTER set RESOURCESTARTDATE = :D where RESOURCENAME='Ana Ruiz'", {{"D", date}});
        refreshReads();
    }

    QString storedStartDate() const
    {
        return committed("select coalesce(cast(RESOURCESTARTDATE as varchar(10)), '-') from RESOURCEMASTER "
                         "where RESOURCENAME='Ana Ruiz'")
            .toString();
    }

    // A click into the middle of the field's text.
    static void clickInto(ui::TDBDateEdit *date)
    {
        // The click goes to the line edit inside the date field, a third of the way along, so it
        // lands in the text and away from the drop-down button at the right.
        QLineEdit *line = date->findChild<QLineEdit *>();
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() / 3, line->height() / 2));
        QApplication::processEvents();
    }

    // Tab from the editor before the field into it.
    static void tabInto(ui::TDBDateEdit *date)
    {
        // Walks back through the focus chain to the nearest widget on which Tab can stop, passing
        // over those that are hidden, disabled, not reachable by Tab or that hand their focus to
        // another. The chain is a ring, so reaching the date itself again ends the search.
        QWidget *before = date->previousInFocusChain();
        while (before && before != date
               && (!(before->focusPolicy() & Qt::TabFocus) || !before->isVisible() || !before->isEnabled()
                   || before->focusProxy()))
            before = before->previousInFocusChain();
        ASSERT_NE(before, nullptr);
        // The focus is put here for a neutral reason, so that it is the real Tab key that brings
        // it into the date. How a field is entered decides what is selected in it.
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        QApplication::processEvents();
        // An assertion in a helper ends just the helper, not the test that called it.
        ASSERT_EQ(QApplication::focusWidget(), date);
    }

    static void typeKeys(QWidget *at, const QString &text)
    {
        // Events are handled after each key, as between the keys of a person typing, so anything
        // the field puts off until later has run before the next key arrives.
        for (const QChar c : text) {
            QTest::keyClicks(at, QString(c));
            QApplication::processEvents();
        }
    }

    static void clickSave(crm::TfrmEmployeeMaster *f)
    {
        // The real button is clicked, not the action, because the click is part of what is tested:
        // it reaches Save while the date may still be unfinished in its field.
        auto *save = f->findChild<QPushButton *>(QStringLiteral("btnSave"));
        ASSERT_NE(save, nullptr);
        ASSERT_TRUE(save->isEnabled()) << "Save is enabled while the date is typed";
        QTest::mouseClick(save, Qt::LeftButton);
        QApplication::processEvents();
    }
};

TEST_F(EmployeeStartDateTest, ATypedDateIsStoredInEveryLocale)
{
    const QLocale c = QLocale::c(), gb(QLocale::English, QLocale::UnitedKingdom),
                  us(QLocale::English, QLocale::UnitedStates);
    // Nine ways to write 15 March 2025: with and without separators, with a short year or a month
    // name. The American ones put the month first, so "03152025" there is the same day as
    // "15032025" in the other two.
    const struct {
        QLocale locale;
        const char *typed;
    } cases[] = {
        {gb, "15/03/2025"}, {gb, "15032025"}, {gb, "15/3/25"},   {c, "15/03/2025"}, {c, "15 Mar 2025"},
        {c, "15032025"},    {us, "3/15/25"},  {us, "03/15/2025"}, {us, "03152025"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.locale.name().toStdString() + " " + k.typed);
        // The date is cleared before each screen is opened, so a date stored by the case before
        // cannot pass for this one's.
        storeStartDate(QVariant());
        crm::TfrmEmployeeMaster *f = openIn(k.locale);
        ASSERT_NE(f, nullptr);
        auto *date = child<ui::TDBDateEdit>(f, "edtStartDate");
        ASSERT_NE(date, nullptr);
        ui::clearShownMessages();
        // Clicked into blank, typed, Tab, then Save.
        clickInto(date);
        typeKeys(date, QString::fromLatin1(k.typed));
        // Checked before the field is left: the record has to go into edit while the date is being
        // typed, or Save would stay disabled.
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Edit) << "in edit at the first key";
        QTest::keyClick(date, Qt::Key_Tab);
        QApplication::processEvents();
        clickSave(f);
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
        EXPECT_EQ(storedStartDate(), QStringLiteral("2025-03-15"));
        EXPECT_TRUE(ui::shownMessages().isEmpty());
    }
}

TEST_F(EmployeeStartDateTest, TypingOverADateSaveWithoutLeavingAndARefusedDate)
{
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale::c()}) {
        SCOPED_TRACE(locale.name().toStdString());
        storeStartDate(QDate(2025, 3, 15));
        crm::TfrmEmployeeMaster *f = openIn(locale);
        ASSERT_NE(f, nullptr);
        auto *date = child<ui::TDBDateEdit>(f, "edtStartDate");
        ASSERT_NE(date, nullptr);
        ui::clearShownMessages();

        // Entered with Tab, the first key replaces the whole date; Save is
        // clicked with the focus still in the field.
        tabInto(date);
        typeKeys(date, QStringLiteral("20/04/2025"));
        // No Tab comes before the click, so the save itself has to take over the text that is
        // still in the editor.
        clickSave(f);
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
        EXPECT_EQ(storedStartDate(), QStringLiteral("2025-04-20"));

        // End, Backspace over the year's last digit and on: the year never
        // takes the digits of a day.
        tabInto(date);
        QTest::keyClick(date, Qt::Key_End);
        // Four presses take away the four digits of the year and leave "20/04/", after which
        // "2026" completes the date again.
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(date, Qt::Key_Backspace);
        typeKeys(date, QStringLiteral("2026"));
        clickSave(f);
        EXPECT_EQ(storedStartDate(), QStringLiteral("2026-04-20"));

        // A date that does not exist: refused at Save with the date message,
        // the text kept, the stored date unchanged; Cancel gives it up.
        tabInto(date);
        typeKeys(date, QStringLiteral("31/02/2026"));
        clickSave(f);
        ASSERT_EQ(ui::shownMessages().size(), 1);
        // The expected text takes the format from the editor itself, so the same check holds in
        // both locales.
        EXPECT_EQ(ui::shownMessages().first().text,
                  QStringLiteral("31/02/2026 is not a valid date. Please enter a date that exists, as ")
                      + date->displayFormat().toLower() + QStringLiteral("."));
        // The user gets back what was typed and can correct it; the field has neither moved to a
        // nearby date nor returned to the stored one.
        EXPECT_EQ(date->text(), QStringLiteral("31/02/2026"));
        EXPECT_EQ(storedStartDate(), QStringLiteral("2026-04-20"));
        f->acCancel->execute();
        QApplication::processEvents();
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
        EXPECT_EQ(date->date(), QDate(2026, 4, 20));

        // Emptied, the field stores no date.
        tabInto(date);
        // Entering with Tab selects the whole date, so a single Delete empties the field.
        QTest::keyClick(date, Qt::Key_Delete);
        QTest::keyClick(date, Qt::Key_Tab);
        clickSave(f);
        EXPECT_EQ(storedStartDate(), QStringLiteral("-"));
    }
}

// Backspace (or Delete) in the empty start date, entered with a click or
// with Tab, once or twice, also after a date stepped in with the arrow key
// was erased whole, then Save, clicked or with the key while the field
// keeps the focus: the field stays empty, never the lowest date the editor
// keeps for none, and the column holds no date.
TEST_F(EmployeeStartDateTest, BackspaceInAnEmptyDateThenSaveStoresNoDate)
{
    // In the two stepped cases the first of the two presses erases the date and the second falls
    // on the empty field. In the others the field is empty from the start.
    const struct {
        const char *how;
        bool tabbed;
        Qt::Key key;
        int presses;
        bool saveKey;
        bool stepped;
    } cases[] = {{"clicked, Backspace, Save clicked", false, Qt::Key_Backspace, 1, false, false},
                 {"tabbed, Backspace, Save clicked", true, Qt::Key_Backspace, 1, false, false},
                 {"clicked, Backspace twice, F6", false, Qt::Key_Backspace, 2, true, false},
                 {"tabbed, Backspace, F6", true, Qt::Key_Backspace, 1, true, false},
                 {"tabbed, Delete, F6", true, Qt::Key_Delete, 1, true, false},
                 {"stepped, erased, Backspace, F6", false, Qt::Key_Backspace, 2, true, true},
                 {"stepped, erased, Backspace, Save clicked", true, Qt::Key_Backspace, 2, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        storeStartDate(QVariant());
        crm::TfrmEmployeeMaster *f = openIn(QLocale(QLocale::English, QLocale::UnitedKingdom));
        ASSERT_NE(f, nullptr);
        auto *date = child<ui::TDBDateEdit>(f, "edtStartDate");
        ASSERT_NE(date, nullptr);
        // The visible text is checked through the line edit, because a Qt date editor has some
        // date inside even when it shows none.
        QLineEdit *line = date->findChild<QLineEdit *>();
        ui::clearShownMessages();
        if (c.tabbed)
            tabInto(date);
        else
            clickInto(date);
        // A date stepped in with the arrow key, then the whole text erased.
        if (c.stepped) {
            // The arrow key brings a date into the empty field, and with its text selected the
            // next key erases it in one go.
            QTest::keyClick(date, Qt::Key_Up);
            line->selectAll();
        }
        for (int i = 0; i < c.presses; ++i) {
            QTest::keyClick(date, c.key);
            QApplication::processEvents();
            // Looked at after each press, so a lowest date that appears after one and vanishes
            // after the next is caught too.
            EXPECT_EQ(line->text().trimmed(), QString());
        }
        // Something else of the record changed, so that there is a save.
        if (f->qryMasterEntry_->state() != db::DataSetState::Edit)
            f->qryMasterEntry_->edit();
        if (c.saveKey) {
            // F6 leaves the focus in the date, while a click on the button may move it; the field
            // is to stay empty on both ways.
            press(f, Qt::Key_F6);
        } else {
            clickSave(f);
        }
        QApplication::processEvents();
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
        EXPECT_EQ(line->text().trimmed(), QString());
        EXPECT_EQ(storedStartDate(), QStringLiteral("-"));
        EXPECT_TRUE(ui::shownMessages().isEmpty());
    }
}

TEST_F(EmployeeStartDateTest, ABlankDatesCalendarOpensOnToday)
{
    storeStartDate(QVariant());
    crm::TfrmEmployeeMaster *f = openIn(QLocale(QLocale::English, QLocale::UnitedKingdom));
    ASSERT_NE(f, nullptr);
    auto *date = child<ui::TDBDateEdit>(f, "edtStartDate");
    ASSERT_NE(date, nullptr);
    // The drop-down button at the right of the field.
    QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(date->width() - 6, date->height() / 2));
    QApplication::processEvents();
    // The calendar is asked for after the click has opened it, and must be visible for the month
    // and year to mean anything.
    QCalendarWidget *calendar = date->calendarWidget();
    ASSERT_NE(calendar, nullptr);
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->yearShown(), QDate::currentDate().year());
    EXPECT_EQ(calendar->monthShown(), QDate::currentDate().month());
    // Hides the calendar's own pop-up window without choosing a day.
    calendar->window()->hide();
    QApplication::processEvents();
    // Looking at the calendar must not put today's date, or any other, into the record.
    EXPECT_EQ(storedStartDate(), QStringLiteral("-"));
}

} // namespace
