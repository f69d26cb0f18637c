// "Activity Events" used as an office books its visits: a new event lasts
// half an hour and is busy, an all-day event runs from midnight to
// midnight with its times locked, a colour no label has shows the first
// label, the resources ticked are the event's and have their reminder rows,
// and the contact type decides whether the contact is picked or typed.
#include "../crm/masterstest.h"

#include "common/screenutils.h"
#include "platform/ui/grideditors.h"
#include "service/frmactivitylist.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>

namespace {

using service::TfrmActivityList;

// Works the activity screen through its own boxes and actions, then checks both the record being
// edited and the row the database holds. SetUp seeds the resources, addEvent puts in an event, and
// openOn opens the screen and moves to that event by its caption, so the event must be added
// first. Changes are then typed, ticked or clicked, and saveShown runs the save and hands back the
// message it raised. eventRow and reminders read the committed result with SQL, independently of
// the screen.
class ActivityListTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                            "values ('Alex Field', 'Employee', 'Active')"));
        exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                            "values ('VAN1', 'Asset', 'Active')"));
        // Inactive, so that the first test can show it is not offered.
        exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                            "values ('Old Crane', 'Asset', 'InActive')"));
        refreshReads();
    }

    // Null when the screen does not open, so callers assert on the result. The locate is only an
    // EXPECT because gtest's ASSERT cannot be used in a function that returns a value.
    TfrmActivityList *openOn(const char *caption)
    {
        auto *f = openFromAction<TfrmActivityList>("acActivityList");
        if (!f)
            return nullptr;
        EXPECT_TRUE(f->qryMaster_->locate(QStringLiteral("ACTIVITYCAPTION"), QLatin1String(caption)));
        f->showEntryPage();
        settle();
        return f;
    }

    // Every event made here runs from 09:00 to 10:30 on 2 March 2026 with state 1, which the
    // screen shows as "Tentative". Left out, the resources are stored as null.
    void addEvent(const char *caption, const QVariant &colour, const QVariant &resources = {})
    {
        exec(QStringLiteral("insert into ACTIVITYMASTER (ACTIVITYCAPTION, ACTIVITYSTARTDATE, ACTIVITYSTARTTIME, "
                            "ACTIVITYFINISHDATE, ACTIVITYFINISHTIME, ACTIVITYSTATE, ACTIVITYLABELCOLOR, "
                            "ACTIVITYRESOURCEIDS) values (:C, date '2026-03-02', time '09:00', date '2026-03-02', "
                            "time '10:30', 1, :L, :R)"),
             {{QStringLiteral("C"), QLatin1String(caption)}, {QStringLiteral("L"), colour},
              {QStringLiteral("R"), resources}});
        refreshReads();
    }

    // The inserts give the resources no id of their own choosing, so it is looked up by name.
    qlonglong resourceId(const char *name) const
    {
        return committed(QStringLiteral("select SYSUNIQUEID from RESOURCEMASTER where RESOURCENAME = :N"),
                         {{QStringLiteral("N"), QLatin1String(name)}})
            .toLongLong();
    }

    // The columns are pasted into the statement, so an expression works as well as a name. A null
    // comes back as an empty string, and one null part makes a whole || expression null. Captions
    // must be unique within a test.
    QString eventRow(const char *caption, const QString &columns) const
    {
        return committed(QStringLiteral("select %1 from ACTIVITYMASTER where ACTIVITYCAPTION = :C").arg(columns),
                         {{QStringLiteral("C"), QLatin1String(caption)}})
            .toString();
    }

    // The inner select puts the names in order before they are joined, and no rows give an empty
    // string. Reminders of all events are listed, so a test using this should hold a single event.
    QString reminders() const
    {
        return committed(QStringLiteral("select coalesce(list(RESOURCENAME, ','), '') from (select RESOURCENAME from "
                                        "ACTIVITYREMINDERS order by RESOURCENAME)"))
            .toString();
    }

    // A failed ASSERT leaves only this helper; the calling test carries on.
    static void tick(TfrmActivityList *f, const char *resource, bool on)
    {
        const QList<QListWidgetItem *> found = f->clbResources->findItems(QLatin1String(resource), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << resource;
        found.first()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        settle();
    }

    // Earlier messages are cleared first, so the text returned belongs to this save; empty means
    // it raised none.
    QString saveShown(TfrmActivityList *f)
    {
        ui::clearShownMessages();
        f->acSave->execute();
        settle();
        return lastMessageText();
    }
};

TEST_F(ActivityListTest, ANewEventLastsHalfAnHourFromNowAndIsBusy)
{
    auto *f = openFromAction<TfrmActivityList>("acActivityList");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Activity Events");
    // A second of slack on either side allows for a start held in whole seconds.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    f->acAdd->execute();
    settle();
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    db::SqlDataSet *e = f->qryMasterEntry_;
    // Date and time are joined before the difference is taken, so a run at 23:45 still gives 1800
    // seconds to 00:15 the next day.
    const QDateTime start(e->fieldByName("ACTIVITYSTARTDATE").value().toDate(),
                          e->fieldByName("ACTIVITYSTARTTIME").value().toTime());
    const QDateTime finish(e->fieldByName("ACTIVITYFINISHDATE").value().toDate(),
                           e->fieldByName("ACTIVITYFINISHTIME").value().toTime());
    EXPECT_TRUE(start >= before && start <= after) << start.toString().toStdString();
    EXPECT_EQ(start.secsTo(finish), 1800);
    EXPECT_EQ(f->cbxEventStatus->currentText(), "Busy");
    EXPECT_EQ(f->cbxEventType->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), f->cbxEventType);
    // Only free resources are offered.
    QStringList offered;
    for (int i = 0; i < f->clbResources->count(); ++i)
        offered << f->clbResources->item(i)->text();
    EXPECT_EQ(offered, QStringList({"Alex Field", "VAN1"}));

    EXPECT_EQ(saveShown(f), "Please enter a Description");
    // The refused save leaves the new record in insert, so the same event can be given its
    // description and saved below.
    EXPECT_EQ(e->state(), db::DataSetState::Insert);
    typeInto(f, "edtDescription", "Survey");
    EXPECT_EQ(saveShown(f), QString());
    // The start and finish the calendar shows follow the date and time.
    EXPECT_EQ(eventRow("Survey", "ACTIVITYSTATE || '/' || ACTIVITYTYPE || '/' || ACTIVITYCOMPLETE || '/' || "
                                 "datediff(second from ACTIVITYSTART to ACTIVITYFINISH) || '/' || "
                                 "trim(iif(ACTIVITYSTART = ACTIVITYSTARTDATE + ACTIVITYSTARTTIME, 'same', 'apart'))"),
              "2/0/0/1800/same");
    EXPECT_EQ(eventRow("Survey", "ACTIVITYLABELCOLOR").toInt(),
              service::SchedulerColourNumber(common::GetEventLabelColor(1)));

    // A completed event leaves the list until it is asked for.
    exec(QStringLiteral("update ACTIVITYMASTER set ACTIVITYCOMPLETE = 1"));
    refreshReads();
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // The update went past the screen, so the list is closed and opened to read it again.
    f->qryMaster_->close();
    f->qryMaster_->open();
    EXPECT_EQ(f->qryMaster_->recordCount(), 0);
    f->chbxListStatus->click();
    settle();
    EXPECT_EQ(f->qryMaster_->recordCount(), 1);
    f->close();
}

TEST_F(ActivityListTest, AnAllDayEventRunsFromMidnightToMidnightWithItsTimesLocked)
{
    addEvent("Fair", 0);
    TfrmActivityList *f = openOn("Fair");
    ASSERT_NE(f, nullptr);
    const QStringList boxes = {"edtStartDate", "edtStartTime", "edtEndDate", "edtEndTime"};
    for (const QString &b : boxes)
        EXPECT_TRUE(child(f, b)->isEnabled()) << b.toStdString();
    f->chbxAllDay->click();
    settle();
    db::SqlDataSet *e = f->qryMasterEntry_;
    EXPECT_TRUE(e->isEditing());
    EXPECT_EQ(e->fieldByName("ACTIVITYSTARTTIME").value().toTime(), QTime(0, 0));
    // The end is the midnight that closes 2 March, hence the next day's date at 00:00 in place of
    // 10:30.
    EXPECT_EQ(e->fieldByName("ACTIVITYFINISHDATE").value().toDate(), QDate(2026, 3, 3));
    EXPECT_EQ(e->fieldByName("ACTIVITYFINISHTIME").value().toTime(), QTime(0, 0));
    for (const QString &b : boxes)
        EXPECT_FALSE(child(f, b)->isEnabled()) << b.toStdString();
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_EQ(eventRow("Fair", "ACTIVITYOPTIONS || ' ' || ACTIVITYSTART || ' ' || ACTIVITYFINISH"),
              "3 2026-03-02 00:00:00.0000 2026-03-03 00:00:00.0000");

    // Unticked, the boxes are free again and keep what they hold.
    f->chbxAllDay->click();
    settle();
    for (const QString &b : boxes)
        EXPECT_TRUE(child(f, b)->isEnabled()) << b.toStdString();
    // Unticking does not bring back 10:30 on 2 March; only the lock and, once saved,
    // ACTIVITYOPTIONS go back.
    EXPECT_EQ(e->fieldByName("ACTIVITYFINISHDATE").value().toDate(), QDate(2026, 3, 3));
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_EQ(eventRow("Fair", "ACTIVITYOPTIONS || ' ' || ACTIVITYFINISH"), "0 2026-03-03 00:00:00.0000");
    f->close();
}

TEST_F(ActivityListTest, AColourNoLabelHasShowsTheFirstLabelAndIsSavedAsIt)
{
    const int business = service::SchedulerColourNumber(common::GetEventLabelColor(2));
    addEvent("Odd colour", 12345);
    addEvent("Business lunch", business);
    TfrmActivityList *f = openOn("Odd colour");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cbxEventType->currentIndex(), 0);
    EXPECT_EQ(f->cbxEventStatus->currentText(), "Tentative");
    typeInto(f, "edtWhere", "Quay");
    EXPECT_EQ(saveShown(f), QString());
    // Only the place was typed, yet the save also replaces 12345 with the first label's colour,
    // while the state stays as it was.
    EXPECT_EQ(eventRow("Odd colour", "ACTIVITYLABELCOLOR").toInt(),
              service::SchedulerColourNumber(common::GetEventLabelColor(0)));
    EXPECT_EQ(eventRow("Odd colour", "ACTIVITYSTATE"), "1");

    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("ACTIVITYCAPTION"), QStringLiteral("Business lunch")));
    f->showEntryPage();
    settle();
    // The counterpart: a colour that belongs to a label selects that label.
    EXPECT_EQ(f->cbxEventType->currentIndex(), 2);
    // A choice given up with Cancel shows the stored one again.
    choose(f, "cbxEventStatus", "Out of office");
    EXPECT_TRUE(f->qryMasterEntry_->isEditing());
    f->acCancel->execute();
    settle();
    EXPECT_EQ(f->cbxEventStatus->currentText(), "Tentative");
    f->close();
}

TEST_F(ActivityListTest, TheTickedResourcesAreTheEventsAndEachHasItsReminder)
{
    addEvent("Install", 0);
    TfrmActivityList *f = openOn("Install");
    ASSERT_NE(f, nullptr);
    const QString alex = QString::number(resourceId("Alex Field"));
    const QString van = QString::number(resourceId("VAN1"));
    tick(f, "Alex Field", true);
    // No save is run in this test: each tick is expected in the committed row at once, together
    // with its reminder.
    EXPECT_EQ(eventRow("Install", "ACTIVITYRESOURCEIDS"), alex);
    EXPECT_EQ(reminders(), "Alex Field");
    tick(f, "VAN1", true);
    // The ids are held as one comma-separated text, Alex's before the van's.
    EXPECT_EQ(eventRow("Install", "ACTIVITYRESOURCEIDS"), alex + "," + van);
    EXPECT_EQ(reminders(), "Alex Field,VAN1");
    tick(f, "Alex Field", false);
    EXPECT_EQ(eventRow("Install", "ACTIVITYRESOURCEIDS"), van);
    EXPECT_EQ(reminders(), "VAN1");
    // The last one gone, the event holds none and no reminder is left.
    tick(f, "VAN1", false);
    EXPECT_EQ(eventRow("Install", "coalesce(ACTIVITYRESOURCEIDS, '<none>')"), "<none>");
    EXPECT_EQ(reminders(), QString());
    EXPECT_FALSE(f->qryMasterEntry_->isEditing());
    f->close();
}

TEST_F(ActivityListTest, TheContactTypeDecidesWhetherTheContactIsPickedOrTyped)
{
    exec(QStringLiteral("insert into CONTACTMASTER (SYSUNIQUEID, CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO) values "
                        "(gen_id(SYSUNIQUEID, 1), 'Jane Quay', 'Customer', 'Harbour Marine')"));
    addEvent("Call back", 0);
    TfrmActivityList *f = openOn("Call back");
    ASSERT_NE(f, nullptr);
    QWidget *company = child(f, "edtCompany");

    // A typed name is a contact's, taken as the contact is stored.
    choose(f, "cbxContactType", "Other");
    // An empty message means that none may be shown.
    struct Case {
        const char *typed, *stored, *message;
    };
    // The order matters: the unknown name is refused and leaves the field empty, then "jane quay"
    // is matched without regard to case and stored as "Jane Quay", which the prospect step below
    // expects to find.
    for (const Case &c : {Case{"Nobody", "", "Sorry - This Contact does not exist"},
                          Case{"jane quay", "Jane Quay", ""}}) {
        SCOPED_TRACE(c.typed);
        ui::clearShownMessages();
        typeInto(f, "edtContactName", QLatin1String(c.typed));
        // Tab goes to whichever widget has the focus, and the message and field are read once the
        // box has been left.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        settle();
        EXPECT_EQ(lastMessageText(), QLatin1String(c.message));
        EXPECT_EQ(f->qryMasterEntry_->fieldByName("ACTIVITYCONTACTNAME").asString(), QLatin1String(c.stored));
    }

    // A prospect keeps the name and has its company typed.
    choose(f, "cbxContactType", "Prospect");
    settle();
    EXPECT_TRUE(company->isEnabled());
    // The button in the box is hidden while the name is typed and comes back for a customer, whose
    // contact is picked.
    EXPECT_FALSE(f->edtContactName->isButtonVisible(0));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("ACTIVITYCONTACTNAME").asString(), "Jane Quay");
    typeInto(f, "edtCompany", "Quay Traders");
    EXPECT_EQ(saveShown(f), QString());
    EXPECT_EQ(eventRow("Call back", "ACTIVITYCONTACTTYPE || '/' || ACTIVITYCONTACTNAME || '/' || "
                                    "ACTIVITYCOMPANYLINKEDTO"),
              "Prospect/Jane Quay/Quay Traders");

    // A customer's contact is picked: the typed name goes and the company
    // is the contact's.
    choose(f, "cbxContactType", "Customer");
    settle();
    EXPECT_FALSE(company->isEnabled());
    EXPECT_TRUE(f->edtContactName->isButtonVisible(0));
    EXPECT_EQ(f->qryMasterEntry_->fieldByName("ACTIVITYCONTACTNAME").asString(), QString());
    // The change to Customer is still unsaved, so the answer No is set before close() for a
    // question it may ask.
    answerQuestions(ui::mrNo);
    f->close();
}

} // namespace
