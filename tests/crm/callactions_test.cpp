// The tabs under a ticket of the call centre, opened on the ticket as other
// screens open it, and each tab chosen as the user does: the time line
// spans the ticket from its call date to its last action and divides itself
// by the length of that span; the action grid leaves out the lines that only
// mark a date or a stage while the time line shows them; a style that may
// not be modified keeps its lines editable but allows no adding or
// deleting; the style tab shows the rows its style asks for; and "Email
// Action" refuses a line nobody with an address is assigned to, and sends
// the database's message through the program's mail window to the assigned
// employee and the one copied in, at the test SMTP sink.
#include "masterstest.h"
#include "../mail/mailtest.h"

#include "crm/calls/callactions.h"
#include "crm/calls/frmcallcentre.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/timeline.h"
#include "reporting/frmcomposeemail.h"

#include <QContextMenuEvent>
#include <QDateTimeEdit>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>

namespace {

using ui::TTimeLine;

// Goes through the application's top-level windows and gives back the first visible call centre,
// or null when none is up. openOn needs it because ShowCallCentre is called there for its effect
// alone. The visibility test keeps a screen that was closed but not yet destroyed from being taken
// for the open one.
crm::TfrmCallCentre *shownScreen()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<crm::TfrmCallCentre *>(w); s && s->isVisible())
            return s;
    return nullptr;
}

// Searches by object name through all the widgets below pcNotes and gives null for an unknown
// name. A null passed on to indexOf yields -1 there, so a misspelt name shows up as a tab that is
// not visible.
QWidget *tabOf(crm::TfrmCallCentre *f, const char *name)
{
    return f->pcNotes->findChild<QWidget *>(QLatin1String(name));
}

// Chooses a tab, lets the pending events run and then checks that the choice held, which catches a
// screen that sends the user back to another tab. The ASSERT inside ends only this helper, not the
// test that called it, so a missing tab is reported and the test goes on.
void showTab(crm::TfrmCallCentre *f, const char *name)
{
    // The call notes are the first tab, whatever their page is called.
    if (QLatin1String(name) == QLatin1String("tsCallNotes")) {
        f->actionTabs()->showFirstTab();
        QCoreApplication::processEvents();
        EXPECT_EQ(f->pcNotes->currentIndex(), 0);
        return;
    }
    QWidget *tab = tabOf(f, name);
    ASSERT_NE(tab, nullptr) << name;
    f->pcNotes->setCurrentWidget(tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->pcNotes->currentWidget(), tab) << name;
}

// Each test writes its tickets and action lines straight into the tables with addTicket and
// addAction, then opens them through openOn and moves between tabs with showTab. SetUp supplies
// what those tickets refer to: one rules row, two styles and three employees.
class CallActionsTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first and refreshReads last, after the inserts. The same order
        // holds in openOn, which calls refreshReads again because the tests add their tickets
        // after this point.
        MastersTest::SetUp();
        // The service tabs show only where the company tracks service levels.
        exec(QStringLiteral("delete from CRMRULES"));
        exec(QStringLiteral("insert into CRMRULES (DEFAULTCALLMETHOD, DEFAULTSTYLE, SERVICELEVELTRACKING) values "
                            "('Phone', 'SUPPORT', 1)"));
        // The two styles differ in both things tested: SUPPORT may be modified and asks for the
        // revenue and benefit rows, LOCKED may not and asks for the probability rows. Tests that
        // use the style NOSUCH rely on there being no row for it here.
        exec(QStringLiteral("insert into CALLNOTESTYLES (CALLSTYLE, CANBEMODIFIED, DISPLAYEXPECTEDREVENUE, "
                            "DISPLAYBENEFITNOTES, SYSUNIQUEID) values ('SUPPORT', 1, 1, 1, gen_id(SYSUNIQUEID, 1))"));
        exec(QStringLiteral("insert into CALLNOTESTYLES (CALLSTYLE, CANBEMODIFIED, DISPLAYPROBABILITY, SYSUNIQUEID) "
                            "values ('LOCKED', 0, 1, gen_id(SYSUNIQUEID, 1))"));
        // Lee Nomail is inserted without EMPLOYEEEMAIL, so the address is null. That row is what
        // the refusal and the left-out copy in the e-mail tests depend on.
        for (const char *sql :
             {"insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, EMPLOYEEEMAIL) values "
              "('Sam Fitter', 'Employee', 'sam.fitter@harbour.test')",
              "insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, EMPLOYEEEMAIL) values "
              "('Ana Desk', 'Employee', 'ana.desk@harbour.test')",
              "insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE) values ('Lee Nomail', 'Employee')"})
            exec(QLatin1String(sql));
        refreshReads();
    }


    // ACTIONREQUIRED is stored as 1 because a ticket that asks for no follow-up does not show its
    // Action Information tab. An empty style is written as null rather than as an empty string,
    // which gives the tests a ticket with no style at all.
    void addTicket(int id, const QDate &callDate, const QDate &requiredDate, const QString &style = "SUPPORT")
    {
        exec(QStringLiteral("insert into CALLNOTES (TICKETID, COMPANYNAME, CALLDATE, ACTIONREQUIREDDATE, CALLSTYLE, "
                            "CALLBRIEFDESCRIPTION, COMPANYTYPE, ACTIONREQUIRED, CALLSTATUS, SYSDATECREATED, SYSUNIQUEID) values "
                            "(:T, 'Harbour Marine', :D, :R, :S, 'Pump noise', 'Customer', 1, 'Open', current_timestamp, "
                            "gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("T"), id}, {QStringLiteral("D"), callDate}, {QStringLiteral("R"), requiredDate},
              {QStringLiteral("S"), style.isEmpty() ? QVariant() : QVariant(style)}});
    }

    // STAGESEQUENCE is 1 for each line added here, so lines of one ticket differ by their action
    // sequence alone. The response style defaults to an invalid variant and is stored as null; an
    // empty assignee or copied employee is turned into null as well.
    void addAction(int ticket, int sequence, const QDate &required, const QString &description,
                   const QVariant &responseStyle = {}, const QString &assigned = {}, const QString &cc = {})
    {
        exec(QStringLiteral("insert into CALLNOTEACTIONS (TICKETID, STAGESEQUENCE, ACTIONSEQUENCE, ACTIONREQUIREDDATE, "
                            "ACTIONDESCRIPTION, ACTIONRESPONSESTYLE, ACTIONASSIGNEDTO, ACTIONCCEDTO, SYSUNIQUEID) "
                            "values (:T, 1, :Q, :R, :D, :S, :A, :C, gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("T"), ticket},
              {QStringLiteral("Q"), sequence},
              {QStringLiteral("R"), required},
              {QStringLiteral("D"), description},
              {QStringLiteral("S"), responseStyle},
              {QStringLiteral("A"), assigned.isEmpty() ? QVariant() : QVariant(assigned)},
              {QStringLiteral("C"), cc.isEmpty() ? QVariant() : QVariant(cc)}});
    }

    // A date typed into a grid cell in the format its editor shows.
    static void typeDateIntoCell(ui::TGridDBTableView *view, int row, int column, const QDate &date)
    {
        // The editor exists only once edit() has opened it, and indexWidget then returns it. The
        // cast fails for a column edited with something other than a date editor, and the ASSERT
        // then leaves the helper with nothing typed.
        const QModelIndex at = view->model()->index(row, column);
        view->setFocus();
        view->setCurrentIndex(at);
        view->edit(at);
        auto *editor = qobject_cast<QDateTimeEdit *>(view->indexWidget(at));
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        // Typing has to begin in the first section: the keys fill one section after another, so a
        // start in the middle would put the day's digits into the month or the year. The text
        // typed follows the editor's own display format, whatever its order of day and month.
        editor->setSelectedSection(editor->sectionAt(0));
        QTest::keyClicks(editor, date.toString(editor->displayFormat()));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // The call centre on the ticket's Detail page, as another screen opens
    // it on a ticket number.
    crm::TfrmCallCentre *openOn(int ticket)
    {
        // The ticket was written past the screen, so the reads are refreshed before it is asked
        // for. The second argument is left empty: it carries the values for a new ticket, and here
        // an existing one is wanted.
        refreshReads();
        crm::ShowCallCentre(QString::number(ticket), QString());
        QCoreApplication::processEvents();
        crm::TfrmCallCentre *f = shownScreen();
        // A function that returns a value cannot use ASSERT, so the failure is recorded with
        // EXPECT and null is returned by hand.
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        EXPECT_TRUE(activate(f));
        // Both checks matter: the Detail page must be in front and the record behind it must be
        // the ticket asked for, or the tests would go on to read another ticket's tabs.
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("TICKETID")).asInt(), ticket);
        return f;
    }
};

// One ticket and the scale expected for it. expectedEnd is the later of the ticket's own required
// date and its last action.
struct SpanCase {
    const char *name;
    QDate callDate, ticketRequired;
    QDate lastAction; // invalid: the ticket has no action lines
    QDate expectedEnd;
    TTimeLine::DivisionUnit unit;
    int divisions, subDivisions;
};

// The cases are stored first and opened afterwards. Both loops count the ticket number up from 1,
// so the case at index 0 is ticket 1 in each, and the two loops must keep the same order.
TEST_F(CallActionsTest, TheTimeLineRunsFromTheCallToTheLastActionDividedByItsLength)
{
    const QDate mar1(2027, 3, 1);
    using U = TTimeLine::DivisionUnit;
    // The first two cases sit on either side of a limit: 1 to 15 March is fifteen days counted
    // with both ends and gets two divisions a day, 1 to 14 March is fourteen and gets one. The
    // twenty days of "ticket later" fall on the long side, the ten of "no actions" on the short.
    // The span to 30 April changes the unit to months, with one division and two subdivisions.
    const SpanCase cases[] = {
        {"fifteen days", mar1, mar1, QDate(2027, 3, 15), QDate(2027, 3, 15), U::Day, 2, 0},
        {"fourteen days", mar1, mar1, QDate(2027, 3, 14), QDate(2027, 3, 14), U::Day, 1, 0},
        {"into April", mar1, mar1, QDate(2027, 4, 30), QDate(2027, 4, 30), U::Month, 1, 2},
        // The ticket's own date when it is later than any action.
        {"ticket later", mar1, QDate(2027, 3, 20), QDate(2027, 3, 5), QDate(2027, 3, 20), U::Day, 2, 0},
        {"no actions", mar1, QDate(2027, 3, 10), QDate(), QDate(2027, 3, 10), U::Day, 1, 0},
    };
    int ticket = 0;
    for (const SpanCase &c : cases) {
        ++ticket;
        addTicket(ticket, c.callDate, c.ticketRequired);
        // The first line is two days after the call and never the latest, so an end taken from the
        // first action would fail: "fifteen days" has lines on 3 and 15 March and must end on the
        // 15th. An invalid date adds neither line, hence the indicator count of 2 or 0 below.
        if (c.lastAction.isValid()) {
            addAction(ticket, 1, c.callDate.addDays(2), QStringLiteral("Call back"));
            addAction(ticket, 2, c.lastAction, QStringLiteral("Visit"));
        }
    }
    ticket = 0;
    for (const SpanCase &c : cases) {
        crm::TfrmCallCentre *f = openOn(++ticket);
        showTab(f, "tsTimeLine");
        TTimeLine *line = f->actionTabs()->timeLine();
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->fullStart(), c.callDate) << c.name;
        EXPECT_EQ(line->fullEnd(), c.expectedEnd) << c.name;
        // On opening, the visible stretch equals the full one, so the whole ticket is in view
        // before any scrolling or zooming.
        EXPECT_EQ(line->visibleStart(), c.callDate) << c.name;
        EXPECT_EQ(line->visibleEnd(), c.expectedEnd) << c.name;
        EXPECT_EQ(line->divisionUnit(), c.unit) << c.name;
        EXPECT_EQ(line->divisionsPerUnit(), c.divisions) << c.name;
        EXPECT_EQ(line->subDivisions(), c.subDivisions) << c.name;
        EXPECT_EQ(line->indicatorCount(), c.lastAction.isValid() ? 2 : 0) << c.name;
        // Going back to the first tab makes the next showTab a real change of tab if the window is
        // kept for the next ticket. Qt signals no change when the current page is chosen again.
        showTab(f, "tsCallNotes");
    }
}

// Four lines with four response styles: none, Date, Stage and Note. The grid and its export must
// hold the first and the last, the time line all four.
TEST_F(CallActionsTest, DateAndStageLinesLeaveTheGridButStayOnTheTimeLine)
{
    const QDate mar1(2027, 3, 1);
    addTicket(1, mar1, mar1);
    addAction(1, 1, QDate(2027, 3, 2), QStringLiteral("Ring the customer"));
    addAction(1, 2, QDate(2027, 3, 4), QStringLiteral("Promised date"), QStringLiteral("Date"));
    addAction(1, 3, QDate(2027, 3, 6), QStringLiteral("Quoted"), QStringLiteral("Stage"));
    addAction(1, 4, QDate(2027, 3, 8), QStringLiteral("Check parts"), QStringLiteral("Note"));
    exec(QStringLiteral("update CALLNOTEACTIONS set ACTIONCOMPLETED = 1, ACTIONINDICATORCOLOUR = 255, "
                        "ACTIONINDICATORSHAPE = 2, ACTIONINDICATORPOSITION = 1 where ACTIONSEQUENCE = 3"));
    crm::TfrmCallCentre *f = openOn(1);

    showTab(f, "tsActionInformation");
    // Detail set 0 holds the action lines and set 1 the service steps, here and in the other tests
    // of this screen.
    db::SqlDataSet *rows = f->detailRows(0);
    QStringList shown;
    for (rows->first(); !rows->eof(); rows->next())
        shown << rows->fieldByName(QStringLiteral("ACTIONDESCRIPTION")).asString();
    // A line with no response style is an ordinary action and shows.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Ring the customer"), QStringLiteral("Check parts")}));
    // While this tab is in front the action lines are the active data set, which the strip's
    // commands then work on. On the time line the active data set is null and the commands belong
    // to the ticket.
    EXPECT_EQ(f->actionTabs()->activeDataSet(), rows);

    // "Export", "as CSV" writes the grid as shown.
    const QString file = testsupport::scratchDir() + QStringLiteral("/actions.csv");
    {
        // The answer has to stand before the export is triggered, because trigger() runs the
        // command at once and the file dialog would wait for a user. The braces end its life as
        // soon as the export is done.
        coretest::FileDialogAnswer answer(file);
        auto *menu = f->findChild<QMenu *>(QStringLiteral("pmnuActions"));
        ASSERT_NE(menu, nullptr);
        menu->findChild<QAction *>(QStringLiteral("mnuExportCSV"))->trigger();
    }
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString written = QString::fromUtf8(csv.readAll());
    EXPECT_TRUE(written.contains(QLatin1String("Ring the customer"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QLatin1String("Check parts")));
    EXPECT_FALSE(written.contains(QLatin1String("Promised date")));

    showTab(f, "tsTimeLine");
    TTimeLine *line = f->actionTabs()->timeLine();
    ASSERT_EQ(line->indicatorCount(), 4);
    // Index 2 is the line with action sequence 3: the indicators come in the order of the action
    // lines.
    const TTimeLine::Indicator &stage = line->indicators().at(2);
    EXPECT_EQ(stage.annotation, QStringLiteral("Quoted"));
    // The line stores a date without a time, so its mark stands at midnight, the start of 6 March.
    EXPECT_EQ(stage.time, QDateTime(QDate(2027, 3, 6), QTime(0, 0)));
    EXPECT_EQ(stage.image, TTimeLine::Image::Completed);
    EXPECT_EQ(stage.colour, QColor(255, 0, 0)); // red in the low byte
    EXPECT_EQ(stage.shape, TTimeLine::Shape::Diamond);
    EXPECT_EQ(stage.textPosition, TTimeLine::TextPosition::Below);
    EXPECT_EQ(line->indicators().at(0).image, TTimeLine::Image::Open);
    EXPECT_EQ(f->actionTabs()->activeDataSet(), nullptr) << "the ticket again";
}

// The four cases are a style that may be modified, one that may not, a style name with no row and
// no style at all. The last two show that adding and deleting need a style row that grants them; a
// missing one does not count as consent.
TEST_F(CallActionsTest, OnlyAModifiableStyleAddsAndDeletesActionsButLinesStayEditable)
{
    const QDate mar1(2027, 3, 1);
    const struct {
        const char *style;
        bool allowed;
    } cases[] = {{"SUPPORT", true}, {"LOCKED", false}, {"NOSUCH", false}, {"", false}};
    int ticket = 0;
    for (const auto &c : cases) {
        addTicket(++ticket, mar1, mar1, QLatin1String(c.style));
        addAction(ticket, 1, mar1, QStringLiteral("Ring back"));
    }
    ticket = 0;
    // Each round checks the strip on the action tab and then on the call notes. The second half
    // proves that the limit belongs to the action lines: the same Add works again once the ticket
    // itself is its target.
    for (const auto &c : cases) {
        crm::TfrmCallCentre *f = openOn(++ticket);
        showTab(f, "tsActionInformation");
        EXPECT_EQ(f->actionTabs()->addDeleteAllowed(), c.allowed) << c.style;
        EXPECT_EQ(f->acAdd->isEnabled(), c.allowed) << c.style;
        EXPECT_EQ(f->acDelete->isEnabled(), c.allowed) << c.style;
        showTab(f, "tsCallNotes");
        EXPECT_TRUE(f->acAdd->isEnabled()) << "the ticket's own Add";
    }

    // On a locked ticket the line is typed over and stored when the tab is
    // left.
    crm::TfrmCallCentre *f = openOn(2);
    showTab(f, "tsActionInformation");
    ui::TGridDBTableView *view = f->detailRowsView(0);
    typeIntoCell(view, 0, columnOf(view, QStringLiteral("ACTIONDESCRIPTION")), QStringLiteral("Ring back twice"));
    // Nothing is saved by hand here. The change of tab must post the line, which is why the next
    // check asks the table and not the grid, where the typed text would show either way.
    showTab(f, "tsCallNotes");
    EXPECT_EQ(committed(QStringLiteral("select ACTIONDESCRIPTION from CALLNOTEACTIONS where TICKETID = 2")).toString(),
              QStringLiteral("Ring back twice"));
}

// Add, Save and Delete are run from the strip with the action tab in front. The test follows one
// new line through them and checks the table, the grid's order and the time line after each
// change.
TEST_F(CallActionsTest, AnActionAddedOnItsTabBelongsToTheTicketAndTakesItsPlaceOncePosted)
{
    const QDate mar1(2027, 3, 1);
    addTicket(4, mar1, mar1);
    // This line lies at stage 1 with action sequence 5, because addAction writes stage 1 for each
    // row.
    addAction(4, 5, QDate(2027, 3, 3), QStringLiteral("Ring back"));
    crm::TfrmCallCentre *f = openOn(4);
    showTab(f, "tsActionInformation");
    f->acAdd->execute();
    QCoreApplication::processEvents();
    db::SqlDataSet *rows = f->detailRows(0);
    // The two checks belong together: the lines went into editing and the ticket did not, so Add
    // reached the tab's rows and not the record above them.
    ASSERT_TRUE(rows->isEditing()) << "Add works on the action lines";
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    ui::TGridDBTableView *view = f->detailRowsView(0);
    // Where the new line appears is the grid's affair, so its row is read from the current cell
    // and used for all three entries. It holds only until the save, after which the lines may
    // stand in another order.
    const int row = view->currentIndex().row();
    typeIntoCell(view, row, columnOf(view, QStringLiteral("STAGESEQUENCE")), QStringLiteral("1"), Qt::Key_Tab);
    typeIntoCell(view, row, columnOf(view, QStringLiteral("ACTIONDESCRIPTION")), QStringLiteral("Take the call"));
    // The date is later than the stored line's 3 March, so the end of the time line has to move to
    // 9 March after the save and back to 3 March after the delete.
    typeDateIntoCell(view, row, columnOf(view, QStringLiteral("ACTIONREQUIREDDATE")), QDate(2027, 3, 9));
    f->acSave->execute();
    QCoreApplication::processEvents();
    EXPECT_FALSE(rows->isEditing());
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CALLNOTEACTIONS where TICKETID = 4 and "
                                       "ACTIONDESCRIPTION = 'Take the call'"))
                  .toInt(),
              1);
    // Read again: the new line sorts before the one of stage sequence 5.
    rows->first();
    EXPECT_EQ(rows->fieldByName(QStringLiteral("ACTIONDESCRIPTION")).asString(), QStringLiteral("Take the call"));
    // The time line is read while its own tab is behind, so it has to follow the save and the
    // delete without being shown.
    TTimeLine *line = f->actionTabs()->timeLine();
    EXPECT_EQ(line->indicatorCount(), 2);
    EXPECT_EQ(line->fullEnd(), QDate(2027, 3, 9));

    // Deleted again: off the time line too.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    f->acDelete->execute();
    QCoreApplication::processEvents();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CALLNOTEACTIONS where TICKETID = 4")).toInt(), 1);
    EXPECT_EQ(line->indicatorCount(), 1);
    EXPECT_EQ(line->fullEnd(), QDate(2027, 3, 3));
}

TEST_F(CallActionsTest, TheServiceTabsHideAddAndDeleteAndRouteToTheSteps)
{
    const QDate mar1(2027, 3, 1);
    addTicket(1, mar1, mar1);
    crm::TfrmCallCentre *f = openOn(1);
    // The seventh title is made from the ticket's style, SUPPORT here, followed by "Information".
    // The loop below counts hidden tabs too, so the list gives the order of all pages, not only
    // those in view.
    const QStringList expectedOrder{QStringLiteral("Call Notes"),
                                    QStringLiteral("Action Information"),
                                    QStringLiteral("Call Resolution Information"),
                                    QStringLiteral("Additional Fields"),
                                    QStringLiteral("Service Level"),
                                    QStringLiteral("Service Response"),
                                    QStringLiteral("SUPPORT Information"),
                                    QStringLiteral("Time Line")};
    QStringList order;
    for (int i = 0; i < f->pcNotes->count(); ++i)
        order << f->pcNotes->tabText(i);
    EXPECT_EQ(order, expectedOrder);

    // On these tabs Add is taken off the strip altogether, unlike the locked style's action lines,
    // where it stays visible but disabled.
    for (const char *name : {"tsServiceLevel", "tsServiceResponse"}) {
        showTab(f, name);
        EXPECT_FALSE(f->actionTabs()->addDeleteShown()) << name;
        EXPECT_FALSE(f->acAdd->isVisible()) << name;
    }
    // Service Response was the last tab of the loop and is still in front, so the active rows must
    // be the steps, detail set 1.
    EXPECT_EQ(f->actionTabs()->activeDataSet(), f->detailRows(1));
    // The level is picked among the levels of the ticket's own agreement;
    // what the agreement says is shown, not typed.
    QWidget *level = tabOf(f, "tsServiceLevel");
    auto *severity = level->findChild<ui::TButtonEdit *>(QStringLiteral("edtSeverityLevel"));
    ASSERT_NE(severity, nullptr);
    EXPECT_EQ(severity->tag(), 3018);
    // The caption names the ticket's data set and its SERVICEAGREEMENT field, so it must change
    // along with them if either is renamed.
    EXPECT_EQ(severity->buttonCaption(0), QStringLiteral("DS1;qryMasterEntry_;SERVICEAGREEMENT;"));
    for (const char *name : {"edtServiceAgreement", "edtLevelDescription", "edtServiceStatus"}) {
        auto *shown = level->findChild<QLineEdit *>(QLatin1String(name));
        ASSERT_NE(shown, nullptr) << name;
        EXPECT_TRUE(shown->isReadOnly()) << name;
    }
    showTab(f, "tsCallNotes");
    EXPECT_TRUE(f->acAdd->isVisible());

    // Hiding leaves the pages in the tab widget, so they are still found by name and only their
    // visibility changes. The two service tabs go together; the action tab has a switch of its
    // own.
    f->actionTabs()->setServiceTabsVisible(false);
    EXPECT_FALSE(f->pcNotes->isTabVisible(f->pcNotes->indexOf(tabOf(f, "tsServiceLevel"))));
    EXPECT_FALSE(f->pcNotes->isTabVisible(f->pcNotes->indexOf(tabOf(f, "tsServiceResponse"))));
    f->actionTabs()->setActionTabVisible(false);
    EXPECT_FALSE(f->pcNotes->isTabVisible(f->pcNotes->indexOf(tabOf(f, "tsActionInformation"))));
}

// Respond and Attend are stored with Attend first, both in the agreement and on the ticket, and
// Attend is first in the alphabet too. Respond can therefore come out on top only if the rows are
// sorted by the agreement's STEPSEQUENCE.
TEST_F(CallActionsTest, TheStepsFollowTheAgreementsOrderAndAnAnswerIsStoredOnLeavingTheTab)
{
    exec(QStringLiteral("insert into SERVICEAGREEMENTSTEPS (SERVICEAGREEMENT, STEPSEQUENCE, SERVICESTEPNAME, SYSUNIQUEID) "
                        "values ('GOLD', 2, 'Attend', gen_id(SYSUNIQUEID, 1))"));
    exec(QStringLiteral("insert into SERVICEAGREEMENTSTEPS (SERVICEAGREEMENT, STEPSEQUENCE, SERVICESTEPNAME, SYSUNIQUEID) "
                        "values ('GOLD', 1, 'Respond', gen_id(SYSUNIQUEID, 1))"));
    const QDate mar1(2027, 3, 1);
    addTicket(1, mar1, mar1);
    // addTicket leaves the agreement empty, and without GOLD on the ticket its steps would have no
    // agreement sequence to be sorted by.
    exec(QStringLiteral("update CALLNOTES set SERVICEAGREEMENT = 'GOLD' where TICKETID = 1"));
    // Stored in another order than the agreement's.
    for (const char *step : {"Attend", "Respond"})
        exec(QStringLiteral("insert into CALLNOTESTEPS (TICKETID, SERVICESTEPNAME, SYSUNIQUEID) values "
                            "(1, :S, gen_id(SYSUNIQUEID, 1))"),
             {{QStringLiteral("S"), QLatin1String(step)}});
    crm::TfrmCallCentre *f = openOn(1);
    showTab(f, "tsServiceResponse");
    db::SqlDataSet *steps = f->detailRows(1);
    QStringList names;
    for (steps->first(); !steps->eof(); steps->next())
        names << steps->fieldByName(QStringLiteral("SERVICESTEPNAME")).asString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Respond"), QStringLiteral("Attend")}));

    ui::TGridDBTableView *view = f->detailRowsView(1);
    // Row 0 is Respond, as the order checked above shows; the last query of this test looks for
    // the answer under that name.
    typeIntoCell(view, 0, columnOf(view, QStringLiteral("ACTUALRESPONSETEXT")), QStringLiteral("Rang within the hour"));
    EXPECT_TRUE(f->actionTabs()->stepPending());
    // The ticket's own typing is stored with it when the tab changes.
    typeInto(f, QStringLiteral("edtBriefDescription"), QStringLiteral("Pump noise again"));
    // Two edits are now open at once, the step's answer and the ticket's description. The one
    // change of tab below must store both, so each has its flag and its column checked.
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    showTab(f, "tsTimeLine");
    EXPECT_FALSE(f->actionTabs()->stepPending());
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    EXPECT_EQ(committed(QStringLiteral("select CALLBRIEFDESCRIPTION from CALLNOTES where TICKETID = 1")).toString(),
              QStringLiteral("Pump noise again"));
    EXPECT_EQ(committed(QStringLiteral("select ACTUALRESPONSETEXT from CALLNOTESTEPS where SERVICESTEPNAME = 'Respond'"))
                  .toString(),
              QStringLiteral("Rang within the hour"));
}

// SUPPORT and LOCKED ask for different rows, so rows left over from the first ticket would show up
// on the second. NOSUCH gives its name to the tab's title although there is no such style, and
// then shows no rows.
TEST_F(CallActionsTest, TheStyleTabShowsTheRowsItsStyleAsksFor)
{
    const QDate mar1(2027, 3, 1);
    addTicket(1, mar1, mar1, QStringLiteral("SUPPORT"));
    addTicket(2, mar1, mar1, QStringLiteral("LOCKED"));
    addTicket(3, mar1, mar1, QStringLiteral("NOSUCH"));
    const struct {
        int ticket;
        const char *caption;
        QStringList shown;
    } cases[] = {
        {1, "SUPPORT Information", {QStringLiteral("Expected Revenue"), QStringLiteral("Benifits")}},
        {2, "LOCKED Information", {QStringLiteral("Manual Probability %"), QStringLiteral("Calculated Probability %")}},
        {3, "NOSUCH Information", {}},
    };
    for (const auto &c : cases) {
        crm::TfrmCallCentre *f = openOn(c.ticket);
        showTab(f, "tsStyleInformation");
        QWidget *tab = tabOf(f, "tsStyleInformation");
        EXPECT_EQ(f->pcNotes->tabText(f->pcNotes->indexOf(tab)), QLatin1String(c.caption));
        QStringList shown;
        // isHidden() tells whether the label itself was hidden, whereas isVisible() would also
        // depend on its parents. The texts are compared in the order findChildren returns them, so
        // the order of the labels counts as well.
        for (QLabel *l : tab->findChildren<QLabel *>())
            if (l->objectName().startsWith(QLatin1String("lbl")) && !l->isHidden())
                shown << l->text();
        EXPECT_EQ(shown, c.shown) << c.caption;
        showTab(f, "tsCallNotes");
    }
}

TEST_F(CallActionsTest, EmailActionRefusesALineWithoutAnAddressedAssignee)
{
    const QDate mar1(2027, 3, 1);
    addTicket(1, mar1, mar1);
    addAction(1, 1, mar1, QStringLiteral("Nobody yet"));
    addAction(1, 2, mar1, QStringLiteral("No address"), {}, QStringLiteral("Lee Nomail"), QStringLiteral("Ana Desk"));
    crm::TfrmCallCentre *f = openOn(1);
    showTab(f, "tsActionInformation");
    auto *menu = f->findChild<QMenu *>(QStringLiteral("pmnuActions"));
    ASSERT_NE(menu, nullptr);
    QAction *email = menu->findChild<QAction *>(QStringLiteral("mnuEmailAction"));
    ASSERT_NE(email, nullptr);
    QStringList captions;
    for (QAction *a : menu->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Email Action"), QStringLiteral("Print Grid"), QStringLiteral("Export")}));
    // A right click on the action grid opens this menu, not the shared one.
    QWidget *cells = f->detailRowsView(0)->viewport();
    // The event goes to the viewport, because in a Qt item view that is the widget the cells lie
    // on and the mouse reaches. It carries the position twice, within the viewport and on the
    // screen, the second being where a menu opens.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), cells->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(cells, &click);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();

    db::SqlDataSet *rows = f->detailRows(0);
    const struct {
        int row;
        const char *message;
    } cases[] = {{0, "Please select an \"Assigned To\" Employee"}, {1, "The selected Employee has no Email Address"}};
    for (const auto &c : cases) {
        // The messages are cleared for each row, so the comparison with a list of one proves that
        // this row brought its own message and no other.
        ui::clearShownMessages();
        // The command takes the line the data set stands on, so the cursor is set before the
        // trigger: first() and then one next() reach the line without an address.
        rows->first();
        for (int i = 0; i < c.row; ++i)
            rows->next();
        email->trigger();
        EXPECT_EQ(messageTexts(), QStringList{QLatin1String(c.message)});
    }
}

// The headers of a received message, unfolded, by name.
QMap<QString, QString> headersOf(const QString &Raw)
{
    // Takes the text up to the first empty line and cuts it at CRLF. Names are put in lower case
    // because mail headers may be written in any case, and a header that occurs twice keeps its
    // last value.
    QMap<QString, QString> headers;
    QString last;
    for (const QString &line : Raw.section(QStringLiteral("\r\n\r\n"), 0, 0).split(QStringLiteral("\r\n"))) {
        // A line that begins with a space or a tab continues the header before it, so a long
        // recipient list broken over two lines becomes one value joined by a single space. With no
        // header read yet, such a line is handled as a header.
        if ((line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))) && !last.isEmpty()) {
            headers[last] += QLatin1Char(' ') + line.trimmed();
            continue;
        }
        last = line.section(QLatin1Char(':'), 0, 0).toLower();
        // Only the first colon separates name and value: "Subject: Call Ticket 7: Order the seal
        // kit" gives "Call Ticket 7: Order the seal kit", the second colon kept.
        headers[last] = line.section(QLatin1Char(':'), 1).trimmed();
    }
    return headers;
}

// Sends two real messages and reads each back from the receiving mailbox. The test ends early when
// requireServers says that the mail servers cannot be used.
TEST_F(CallActionsTest, EmailActionSendsTheTicketsMessageToTheAssignedAndTheCopiedThroughTheMailWindow)
{
    mailtest::Servers servers;
    if (!mailtest::requireServers(servers))
        return;
    mailtest::useAsOutgoingServer(servers, QStringLiteral("calls@harbour.test"),
                                  [this](const QString &sql, const QVariantMap &params) { exec(sql, params); });
    // In a Maildir, new messages lie in "new" and those already seen in "cur". Both are listed;
    // "tmp", where a message is still being written, is left out so that no half-delivered file is
    // read.
    const auto mailbox = [&servers] {
        QStringList files;
        for (const char *sub : {"new", "cur"})
            for (const QFileInfo &fi : QDir(servers.maildir + QLatin1Char('/') + QLatin1String(sub)).entryInfoList(QDir::Files))
                files << fi.absoluteFilePath();
        return files;
    };
    // Messages left by earlier tests are removed, since the wait below is for exactly one file.
    for (const QString &old : mailbox())
        QFile::remove(old);

    const QDate mar1(2027, 3, 1);
    addTicket(7, mar1, mar1);
    addAction(7, 1, mar1, QStringLiteral("Replace the pump seal"), {}, QStringLiteral("Sam Fitter"),
              QStringLiteral("Ana Desk"));
    // Copied to someone without an address: the assigned employee alone.
    addAction(7, 2, mar1, QStringLiteral("Order the seal kit"), {}, QStringLiteral("Sam Fitter"),
              QStringLiteral("Lee Nomail"));
    crm::TfrmCallCentre *f = openOn(7);
    showTab(f, "tsActionInformation");
    QAction *email = f->findChild<QMenu *>(QStringLiteral("pmnuActions"))->findChild<QAction *>(QStringLiteral("mnuEmailAction"));
    db::SqlDataSet *rows = f->detailRows(0);

    // The subject is made of the ticket number and the line's description, so it also tells which
    // of the two lines was sent. A null cc stands for a message without any Cc header.
    const struct {
        int row;
        const char *subject;
        const char *cc;
    } cases[] = {{0, "Call Ticket 7: Replace the pump seal", "ana.desk@harbour.test"},
                 {1, "Call Ticket 7: Order the seal kit", nullptr}};
    for (const auto &c : cases) {
        rows->first();
        for (int i = 0; i < c.row; ++i)
            rows->next();
        // The click on Send is arranged before the trigger, because the mail window is modal and
        // the trigger does not return while it is open. The first function picks out the right
        // window, which is what permits the plain cast in the second.
        whenModalUp([](QWidget *w) { return qobject_cast<reporting::TfrmComposeEmail *>(w) != nullptr; },
                    [](QWidget *w) {
                        QTest::mouseClick(static_cast<reporting::TfrmComposeEmail *>(w)->btnSend, Qt::LeftButton);
                    });
        email->trigger();
        EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
        // Delivery goes on after the window has closed, so the mailbox is asked again for up to
        // five seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return mailbox().size() == 1; }, 5000)) << c.subject;
        QFile received(mailbox().first());
        ASSERT_TRUE(received.open(QIODevice::ReadOnly));
        const QMap<QString, QString> headers = headersOf(QString::fromUtf8(received.readAll()));
        received.close();
        // Removing the message brings the mailbox back to empty, so that the count of one in the
        // next round means the next message.
        QFile::remove(received.fileName());
        EXPECT_EQ(headers.value(QStringLiteral("subject")), QLatin1String(c.subject));
        EXPECT_TRUE(headers.value(QStringLiteral("to")).contains(QLatin1String("sam.fitter@harbour.test")))
            << headers.value(QStringLiteral("to")).toStdString();
        // The copied employee without an address must leave no Cc header at all. Where one is
        // expected, the address is only searched for, because the header may also carry a display
        // name.
        if (c.cc)
            EXPECT_TRUE(headers.value(QStringLiteral("cc")).contains(QLatin1String(c.cc)))
                << headers.value(QStringLiteral("cc")).toStdString();
        else
            EXPECT_FALSE(headers.contains(QStringLiteral("cc"))) << headers.value(QStringLiteral("cc")).toStdString();
    }
}

} // namespace
