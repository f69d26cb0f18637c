// The "Assignment Profiles" screen driven as a planner drives it: a new
// profile with only its name takes every default, a blank or taken name
// is refused, the conditions of the notes area take the commands while
// they show and pick their values from the lookup of their type, and the
// site follows "Specific Site".
#include "../crm/masterstest.h"

#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "service/board/frmassignmentprofiles.h"

#include <QComboBox>
#include <QTabWidget>

namespace {

using service::TfrmAssignmentProfiles;

// Drives the screen through its actions, key presses and child widgets, then checks what was
// stored with committed() and count() as well as what the form shows. Tests that need an existing
// profile insert it with exec() and call refreshReads() before opening the form. Each new step on
// the form is followed by settle() before its outcome is checked.
class AssignmentProfilesTest : public masterstest::MastersTest {
protected:
    // Goes through the screen's action instead of constructing the form. The result can be null,
    // so callers assert on it before touching any member.
    TfrmAssignmentProfiles *openProfiles()
    {
        return openFromAction<TfrmAssignmentProfiles>("acAssignmentProfiles");
    }

    // A new profile typed in and saved with Ctrl+S.
    void addProfile(TfrmAssignmentProfiles *f, const QString &name)
    {
        f->acAdd->execute();
        settle();
        typeInto(f, "edtProfileName", name);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        settle();
    }

    // The columns text is spliced into the SQL, so a caller can pass a whole || expression and
    // compare many columns as one string; only the name is bound as a parameter. One null operand
    // makes the whole expression null, so a column that may be empty needs its own coalesce.
    QString profileRow(const QString &name, const QString &columns) const
    {
        return committed(QStringLiteral("select %1 from ASSIGNMENTPROFILE where PROFILENAME = :N").arg(columns),
                         {{QStringLiteral("N"), name}})
            .toString();
    }
};

TEST_F(AssignmentProfilesTest, AProfileWithOnlyANameTakesEveryDefault)
{
    auto *f = openProfiles();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Assignment Profiles");
    QStringList captions;
    for (ui::TGridColumn *c : f->DBView->visibleColumns())
        captions << c->caption();
    // Compared as a whole list, so a missing, extra or reordered column fails as well as a changed
    // caption.
    EXPECT_EQ(captions, QStringList({"Profile Name", "Incl Jobs", "Incl Assemblies", "Incl Deliveries",
                                     "Incl Activities", "Incl Tickets", "Incl Employees", "Incl Assets"}));

    f->acAdd->execute();
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_TRUE(child(f, "edtProfileName")->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), child(f, "edtProfileName"));
    typeInto(f, "edtProfileName", "NIGHT");
    // The key goes to whichever widget has the focus, here the name edit just typed into, so the
    // save has to take in text from an edit that was never left.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    settle();
    // A refused save would leave the dataset editing, so this shows that the record was posted.
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());

    // Sixteen flags joined without coalesce: the result is sixteen ones only if each is stored as
    // 1, since a single null would turn the whole string to null.
    const QString on = QStringLiteral(
        "EMPLOYEESINCLUDED || ASSETSINCLUDED || JOBSINCLUDED || ASSEMBLIESINCLUDED || DELIVERIESINCLUDED || "
        "SALESINCLUDED || TICKETSINCLUDED || ACTIVITIESSINCLUDED || OUTOFSEQUENCEWARNING || DOUBLEBOOKEDWARNING || "
        "OVERDUEWARNING || SHORTAGEWARNING || DISPLAYRESOURCEIMAGES || DISPLAYRESOURCEINFO || DISPLAYORDERIMAGES || "
        "DISPLAYORDERINFO");
    EXPECT_EQ(profileRow("NIGHT", on), QString(16, QLatin1Char('1')));
    // Here coalesce lets null and 0 both count as off, so the test does not fix which of the two
    // is stored.
    EXPECT_EQ(profileRow("NIGHT", "coalesce(SPECIFICSITE, 0) || coalesce(HIDEBOOKINGSPANEL, 0) || "
                                  "coalesce(RUNWARNINGSONSTART, 0) || coalesce(BOARDREADONLY, 0) || "
                                  "coalesce(CURRENTDAYWHENREFRESHED, 0)"),
              "00000");
    // The first three must hold real values: 7 days back, 30 forward, scale 1. The refresh minutes
    // have no default, and the -1 from coalesce stands for the null.
    EXPECT_EQ(profileRow("NIGHT", "DAYSBACK || '|' || DAYSFORWARD || '|' || DEFAULTSCALE || '|' || "
                                  "coalesce(AUTOREFRESHMINUTES, -1)"),
              "7|30|1|-1");
    // Each of the three groups reads scale/step/width/caption, for day, week and month in turn, so
    // the day group is Day-Hour/15/100/Daily.
    EXPECT_EQ(profileRow("NIGHT", "ASSIGNMENTDAYSCALE || '/' || ASSIGNMENTDAYSTEP || '/' || ASSIGNMENTDAYWIDTH || "
                                  "'/' || ASSIGNMENTDAYCAPTION || ' ' || ASSIGNMENTWEEKSCALE || '/' || "
                                  "ASSIGNMENTWEEKSTEP || '/' || ASSIGNMENTWEEKWIDTH || '/' || ASSIGNMENTWEEKCAPTION "
                                  "|| ' ' || ASSIGNMENTMONTHSCALE || '/' || ASSIGNMENTMONTHSTEP || '/' || "
                                  "ASSIGNMENTMONTHWIDTH || '/' || ASSIGNMENTMONTHCAPTION"),
              "Day-Hour/15/100/Daily Day-Hour/60/20/Weekly Week-Day/60/75/Monthly");
    // Saved, the name is fixed.
    EXPECT_FALSE(child(f, "edtProfileName")->isEnabled());
    // The scale editors offer their fixed words.
    auto *scale = child<QComboBox>(f, "cbxDayScale");
    ASSERT_NE(scale, nullptr);
    // The counts pin the fixed lists, so adding or removing a choice in the form means changing
    // them here.
    EXPECT_EQ(scale->count(), 8);
    EXPECT_EQ(scale->currentText(), "Day-Hour");
    EXPECT_EQ(child<QComboBox>(f, "cbxDayStep")->count(), 7);
    EXPECT_EQ(child<QComboBox>(f, "cbxDefaultScale")->count(), 3);

    // Back on the list, the new profile is listed and current.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // The test does not refresh or search the list itself: changing the page has to be enough to
    // bring in the new row and stand on it.
    EXPECT_EQ(f->qryMaster_->fieldByName("PROFILENAME").asString(), "NIGHT");
}

TEST_F(AssignmentProfilesTest, ABlankOrTakenNameIsRefusedAndTheEditKept)
{
    exec("insert into ASSIGNMENTPROFILE (PROFILENAME) values ('SERVICE')");
    refreshReads();
    auto *f = openProfiles();
    ASSERT_NE(f, nullptr);
    struct Case {
        const char *name;
        const char *message;
    };
    // A name of spaces only counts as blank, and "service" against the stored SERVICE shows that
    // the duplicate check ignores case.
    for (const Case &c : {Case{"   ", "Please enter a Profile Name"},
                          Case{"service", "Sorry - Duplicate Profile Names are not allowed"},
                          Case{"SERVICE", "Sorry - Duplicate Profile Names are not allowed"}}) {
        SCOPED_TRACE(c.name);
        // Only the first pass adds a record. A refused save leaves the dataset in Insert, so the
        // later passes type over the name in that same record.
        if (!f->qryMasterEntry_->isEditing()) {
            f->acAdd->execute();
            settle();
        }
        // Cleared on each pass so that the message read below comes from this save and not from
        // the one before.
        ui::clearShownMessages();
        typeInto(f, "edtProfileName", QLatin1String(c.name));
        f->acSave->execute();
        settle();
        EXPECT_EQ(lastMessageText(), QLatin1String(c.message));
        EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Insert);
        EXPECT_EQ(count("select count(*) from ASSIGNMENTPROFILE"), 1);
    }
    // Mended, it saves.
    typeInto(f, "edtProfileName", "SERVICE2");
    // No new acAdd: the record refused three times is the one that now saves, taking the count
    // from 1 to 2.
    f->acSave->execute();
    settle();
    EXPECT_EQ(count("select count(*) from ASSIGNMENTPROFILE"), 2);
}

TEST_F(AssignmentProfilesTest, ConditionsTakeTheCommandsWhileTheyShowAndPickValuesByType)
{
    exec("insert into ASSIGNMENTPROFILE (PROFILENAME) values ('SERVICE')");
    refreshReads();
    auto *f = openProfiles();
    ASSERT_NE(f, nullptr);
    f->showEntryPage();
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    ASSERT_NE(f->pcNotes, nullptr);
    EXPECT_EQ(f->pcNotes->tabText(f->pcNotes->indexOf(f->tsConditions)), "Conditions");
    f->pcNotes->setCurrentWidget(f->tsConditions);
    settle();
    // A profile exists and could be deleted, so a disabled command shows that it already answers
    // to the empty conditions grid.
    EXPECT_TRUE(f->acDelete->isEnabled() == false); // no condition yet
    ui::TGridDBTableView *view = f->conditionsView();

    // Two conditions: one picked from the customer types, one typed.
    for (const char *type : {"Customer Type", "Department"}) {
        enter(view);
        f->acAdd->execute();
        settle();
        // Read after acAdd, because the row just added is the current one and its position is not
        // known beforehand.
        const int row = view->currentIndex().row();
        chooseInCell(view, row, "CONDITIONTYPE", QLatin1String(type));
        chooseInCell(view, row, "INCLUDEOREXCLUDE", "Exclude");
        if (QLatin1String(type) == QLatin1String("Customer Type")) {
            // indexWidget() gives the cell's editor only while the cell is being edited, so edit()
            // has to come first.
            const QModelIndex cell = view->model()->index(row, columnOf(view, "CONDITIONALVALUE"));
            view->setCurrentIndex(cell);
            view->edit(cell);
            auto *editor = qobject_cast<ui::TButtonEdit *>(view->indexWidget(cell));
            ASSERT_NE(editor, nullptr);
            // The choice is set up before the click that brings up the list; the list's title is
            // checked afterwards.
            pickRowHolding("Retail");
            editor->clickButton(0);
            settle();
            EXPECT_EQ(pickedListTitle, "Select a Customer Type");
        } else {
            typeIntoCell(view, row, columnOf(view, "CONDITIONALVALUE"), "WORKSHOP");
        }
        f->acSave->execute();
        settle();
    }
    // The test never enters PROFILENAME, so SERVICE in both rows shows that a new condition takes
    // the name of the profile it is added under.
    EXPECT_EQ(committed("select list(CONDITIONTYPE || '/' || INCLUDEOREXCLUDE || '/' || CONDITIONALVALUE || '/' || "
                        "PROFILENAME, ';') from (select * from ASSIGNMENTCONDITIONS order by SYSUNIQUEID)")
                  .toString(),
              "Customer Type/Exclude/Retail/SERVICE;Department/Exclude/WORKSHOP/SERVICE");

    // Delete works on the focused condition, not on the profile.
    EXPECT_TRUE(f->acDelete->isEnabled());
    // Row 0 is the Customer Type condition, so the Department one must be what remains, with the
    // profile count still 1.
    view->setCurrentIndex(view->model()->index(0, 0));
    settle();
    f->acDelete->execute();
    settle();
    EXPECT_EQ(count("select count(*) from ASSIGNMENTCONDITIONS"), 1);
    EXPECT_EQ(count("select count(*) from ASSIGNMENTCONDITIONS where CONDITIONTYPE = 'Department'"), 1);
    EXPECT_EQ(count("select count(*) from ASSIGNMENTPROFILE"), 1);

    // Back on "Notes", the commands are the profile's again; the list page
    // brings the notes area back to its notes.
    f->pcNotes->setCurrentWidget(f->tsConditions);
    // The Conditions tab was selected just before, so only the move to the list page can account
    // for Notes being current below.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(f->pcNotes->currentWidget(), f->tsNotes);
}

TEST_F(AssignmentProfilesTest, TheValueButtonOfATypeWithoutALookupDoesNothing)
{
    // The type is matched without regard to case, and 0 means that there is no list to pick from,
    // as for Project and for an empty type.
    EXPECT_EQ(service::ConditionValueLookup("customer TYPE"), 1028);
    EXPECT_EQ(service::ConditionValueLookup("Step Department"), 1039);
    EXPECT_EQ(service::ConditionValueLookup("Asset"), 1052);
    EXPECT_EQ(service::ConditionValueLookup("Project"), 0);
    EXPECT_EQ(service::ConditionValueLookup(""), 0);

    exec("insert into ASSIGNMENTPROFILE (PROFILENAME) values ('SERVICE')");
    // CONDITIONTYPE is left null, so the button is tried on a condition with no type at all.
    exec("insert into ASSIGNMENTCONDITIONS (PROFILENAME, INCLUDEOREXCLUDE) values ('SERVICE', 'Include')");
    refreshReads();
    auto *f = openProfiles();
    ASSERT_NE(f, nullptr);
    f->showEntryPage();
    f->pcNotes->setCurrentWidget(f->tsConditions);
    settle();
    ui::TGridDBTableView *view = f->conditionsView();
    ASSERT_EQ(view->dataModel()->rowCount(), 1);
    const QModelIndex cell = view->model()->index(0, columnOf(view, "CONDITIONALVALUE"));
    view->setFocus();
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto *editor = qobject_cast<ui::TButtonEdit *>(view->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->clickButton(0);
    settle();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Opening the cell's editor and clicking its button must not put the dataset into edit, as
    // nothing was changed.
    EXPECT_FALSE(f->conditions()->isEditing());
}

TEST_F(AssignmentProfilesTest, UntickingSpecificSiteDisablesTheSiteAndKeepsIt)
{
    exec("insert into ASSIGNMENTPROFILE (PROFILENAME, SPECIFICSITE, SITENAME) values ('SERVICE', 1, 'NORTH')");
    refreshReads();
    auto *f = openProfiles();
    ASSERT_NE(f, nullptr);
    f->showEntryPage();
    settle();
    QWidget *site = child(f, "edtSiteName");
    auto *specific = child<QCheckBox>(f, "chbxSpecificSite");
    ASSERT_TRUE(site && specific);
    EXPECT_TRUE(site->isEnabled());
    // Enabled but read-only: while the box is ticked the site is available, yet it cannot be typed
    // over by hand.
    EXPECT_TRUE(qobject_cast<QLineEdit *>(site)->isReadOnly());
    specific->click();
    settle();
    EXPECT_FALSE(site->isEnabled());
    EXPECT_EQ(qobject_cast<QLineEdit *>(site)->text(), "NORTH");
    f->acSave->execute();
    settle();
    // Both columns are checked after the save: the flag goes from 1 to 0 while the site name stays
    // stored, not just shown.
    EXPECT_EQ(profileRow("SERVICE", "SPECIFICSITE || '|' || SITENAME"), "0|NORTH");
}

} // namespace
