// The alert viewer: the rows that concern the signed-in user, filtered by
// the severity boxes, opened from the main window's badges, with its e-mail
// and its "Delete All" for administrators only.
#include "platform/ui/uitest.h"
#include "common/frmalertviewer.h"
#include "core/alerts.h"
#include "core/frmmain.h"
#include "core/standins.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Fills the alert tables with rows for the signed-in user and for others, then opens the viewer
// through the core call or the main window's badge. The tests read the viewer's own data set to
// see which rows passed the user filter and the severity boxes, and read the database to see what
// was deleted. Session values such as the user's name and administrator flag are set before the
// viewer opens.
class AlertViewerTest : public uitest::UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        common::RegisterAlertViewer();
        // Alert state is held outside the fixture, so it is reset before each test.
        core::resetAlertState();
        // Assigned users are stored one after another, each as length, colon and name:
        // '4:JOHN5:RHONA' is two users. The third row is a trap: '15:RHONABCDEFGHIJK' is a single
        // name of 15 letters, yet it contains the text "5:RHONA". A plain text search would
        // therefore give RHONA an alert that is not hers.
        const QStringList statements{
            "insert into ALERTSMASTER (ALERTNAME, ALERTSEVERITY, ALERTASSIGNEDTO) values ('LATEORDERS', 'Medium', '5:RHONA')",
            "insert into ALERTSMASTER (ALERTNAME, ALERTSEVERITY, ALERTASSIGNEDTO) values ('STOCKLOW', 'High', '4:JOHN5:RHONA')",
            "insert into ALERTSMASTER (ALERTNAME, ALERTSEVERITY, ALERTASSIGNEDTO) values ('NOTHERS', 'High', '15:RHONABCDEFGHIJK')",
            // One transaction: the rows share their creation time, so the
            // list's order after it is the severity's.
            "execute block as begin "
            "insert into ALERTSLOG (ALERTTYPE, ALERTNAME, ALERTSEVERITY, ALERTMESSAGE, USERNAME) "
            "values ('Reminder', 'CALLBACK', 'Low', 'Ring back', 'RHONA'); "
            "insert into ALERTSLOG (ALERTTYPE, ALERTNAME, ALERTSEVERITY, ALERTMESSAGE) "
            "values ('Order', 'LATEORDERS', 'Medium', 'Order 7 is late'); "
            "insert into ALERTSLOG (ALERTTYPE, ALERTNAME, ALERTSEVERITY, ALERTMESSAGE) "
            "values ('Stock', 'STOCKLOW', 'High', 'Bolts below minimum'); "
            "insert into ALERTSLOG (ALERTTYPE, ALERTNAME, ALERTSEVERITY, ALERTMESSAGE) "
            "values ('Other', 'NOTHERS', 'High', 'not hers'); "
            "insert into ALERTSLOG (ALERTTYPE, ALERTNAME, ALERTSEVERITY, ALERTMESSAGE, USERNAME) "
            "values ('Reminder', 'CALLBACK', 'High', 'John''s', 'JOHN'); end"};
        execOn(company, statements);
        core::run().CurrentUserName = QStringLiteral("RHONA");
        core::run().IsAdministrator = false;
    }

    // Only a visible window counts, so null means that no viewer is on the screen, whether or not
    // a hidden one exists.
    static common::TfrmAlertViewer *viewer()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *v = qobject_cast<common::TfrmAlertViewer *>(w); v && v->isVisible())
                return v;
        return nullptr;
    }

    // Walks the viewer's live data set and leaves it at the end, so checks of the current row have
    // to come before this call.
    static QStringList listedNames(common::TfrmAlertViewer *v)
    {
        QStringList names;
        db::DataSet &ds = *v->qryMaster_;
        ds.first();
        while (!ds.eof()) {
            names << ds.fieldByName(QStringLiteral("ALERTNAME")).asString();
            ds.next();
        }
        return names;
    }
};

TEST_F(AlertViewerTest, ListsTheUsersRowsAndHerAlertsOnTheLastRow)
{
    // The argument 3 opens the viewer with all three severities ticked.
    core::ShowAlertViewer(3);
    common::TfrmAlertViewer *v = viewer();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->windowTitle(), QStringLiteral("Alert Viewer"));
    EXPECT_TRUE(v->cbxLow->isChecked());
    EXPECT_TRUE(v->cbxMedium->isChecked());
    EXPECT_TRUE(v->cbxHigh->isChecked());
    EXPECT_EQ(v->cbxLow->text(), QStringLiteral("Low"));
    EXPECT_EQ(v->cbxMedium->text(), QStringLiteral("Medium"));
    EXPECT_EQ(v->cbxHigh->text(), QStringLiteral("High"));
    QStringList captions;
    for (ui::TGridColumn *c : v->DBView->columns())
        if (c->isVisible())
            captions << c->caption();
    EXPECT_EQ(captions, (QStringList{"Alert Module", "Alert Type", "Alert Name", "Severity", "Date Raised", "Message"}));
    // Record numbers count from 0, so 2 is the last of the three rows.
    EXPECT_EQ(v->qryMaster_->recNo(), 2);
    EXPECT_EQ(v->qryMaster_->fieldByName(QStringLiteral("ALERTNAME")).asString(), QStringLiteral("LATEORDERS"));
    // With equal creation times the rows fall in the order of the severity's text: High, Low,
    // Medium. Two log rows are missing: NOTHERS, assigned to the longer name, and the reminder
    // that belongs to JOHN.
    EXPECT_EQ(listedNames(v), (QStringList{"STOCKLOW", "CALLBACK", "LATEORDERS"}));
    EXPECT_FALSE(v->btnDeleteAll->isVisible()) << "only administrators may delete every user's alerts";

    // Only "High": her own low reminder and the medium alert go.
    QTest::mouseClick(v->cbxLow, Qt::LeftButton);
    QTest::mouseClick(v->cbxMedium, Qt::LeftButton);
    EXPECT_EQ(listedNames(v), QStringList{QStringLiteral("STOCKLOW")});

    // "Email" hands the row to the mail client.
    QString subject, body;
    QStringList recipients;
    coretest::standIns().SendEmailThroughClient = [&](const QString &s, const QString &b, const QString &, bool, bool,
                                                      const QStringList &, const QStringList &r, const QString &) {
        subject = s;
        body = b;
        recipients = r;
    };
    QTest::mouseClick(v->btnEmail, Qt::LeftButton);
    coretest::standIns().SendEmailThroughClient = {};
    // The subject is put together from the row's type, severity and name, and the body is its
    // message.
    EXPECT_EQ(subject, QStringLiteral("Stock: (High Severity) STOCKLOW"));
    EXPECT_EQ(body, QStringLiteral("Bolts below minimum"));
    // The STOCKLOW row was logged without a user name, and the recipient then reads
    // "Not-Assigned".
    EXPECT_EQ(recipients, QStringList{QStringLiteral("Not-Assigned")});

    // Del deletes the row after the usual question.
    ASSERT_TRUE(activate(v));
    v->DBView->setFocus();
    // The key goes to the grid, so the grid needs the focus and its window must be active first.
    QTest::keyClick(v->DBView, Qt::Key_Delete);
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Are you sure you wish to delete this Record?"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ALERTSLOG where ALERTNAME='STOCKLOW'")).toInt(), 0);
}

TEST_F(AlertViewerTest, TheHighBadgeOpensTheViewerAtHighOnly)
{
    core::TfrmMain main;
    // The badges are refreshed after the main window exists, since it is the window that shows
    // them.
    core::RefreshAlertIndicators(false);
    ASSERT_FALSE(main.ALHigh->isHidden());
    // Three log rows are High, but one is assigned to the longer name and one is JOHN's, which
    // leaves 1 for RHONA.
    EXPECT_EQ(main.ALHigh->toolTip(), QStringLiteral("There are 1 High Severity Alerts"));
    QTest::mouseClick(main.ALHigh, Qt::LeftButton);
    common::TfrmAlertViewer *v = viewer();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->cbxLow->isChecked());
    EXPECT_FALSE(v->cbxMedium->isChecked());
    EXPECT_TRUE(v->cbxHigh->isChecked());
    // Open again at 3: the same viewer, all three boxes.
    core::ShowAlertViewer(3);
    // The pointer is the same as before: a second call reuses the open viewer and ticks its boxes
    // anew.
    EXPECT_EQ(viewer(), v);
    EXPECT_TRUE(v->cbxLow->isChecked() && v->cbxMedium->isChecked() && v->cbxHigh->isChecked());
    QTest::mouseClick(v->btnClose, Qt::LeftButton);
    // An object given to deleteLater() goes only when its deferred-delete event is handled, so
    // that event is sent here by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(viewer(), nullptr);
}

TEST_F(AlertViewerTest, DeleteAllIsAnAdministratorsAndAsksFirst)
{
    // Set before the viewer opens, in contrast to the first test, where the button is hidden for
    // an ordinary user.
    core::run().IsAdministrator = true;
    core::ShowAlertViewer(3);
    common::TfrmAlertViewer *v = viewer();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->btnDeleteAll->isVisible());
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    QTest::mouseClick(v->btnDeleteAll, Qt::LeftButton);
    EXPECT_EQ(ui::shownMessages().last().text, QStringLiteral("Are you sure you wish to delete all Records?"));
    // Answering No leaves all five log rows in place. The viewer's list would not show this,
    // because it is filtered.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ALERTSLOG")).toInt(), 5);
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    QTest::mouseClick(v->btnDeleteAll, Qt::LeftButton);
    // The count covers the whole table, so the rows of other users are gone too, not just those
    // RHONA would see listed.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from ALERTSLOG")).toInt(), 0);
    EXPECT_TRUE(v->qryMaster_->isEmpty());
}

TEST_F(AlertViewerTest, NothingOpensInAServiceSession)
{
    // With this flag set the call returns without opening a window, where a dialog would have
    // nobody to answer it.
    core::run().QueueServiceMode = true;
    core::ShowAlertViewer(3);
    EXPECT_EQ(viewer(), nullptr);
}

} // namespace
