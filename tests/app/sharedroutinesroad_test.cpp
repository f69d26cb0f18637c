// The shared routines' road through the demonstration company at 1366x768:
// "Activity Calendar" → Sam Keel's appointment of today opened (its contact
// panel filled), "Complete" ticked and saved; a new event whose contact is
// picked with F3, saved and opened again. "Point of Sale" on the back
// counter (station 02, which joins the front counter's end of day) while
// station 01 has an end of day open, from the back counter's own computer
// and from a terminal session of it: the message and no till. "Sales
// Orders" → Add offers the company's default order type. The main window
// refuses to close while the till is open. The rows are read at each step.
#include "roadtest.h"

#include "common/frmqrylookup.h"
#include "core/frmlogin.h"
#include "core/login.h"
#include "crm/calendar/frmactivities.h"
#include "documents/possessions.h"
#include "platform/os/shell.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/scheduler.h"
#include "platform/ui/schedulereditor.h"
#include "pos/frmpos.h"
#include "sales/frmneworder.h"
#include "sales/frmsalesorders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

using crm::TfrmActivities;

// What the event editor's contact panel shows: type, contact, company,
// phone, mobile, e-mail and "Complete" (1 ticked), joined by "|".
QString contactPanel(QWidget *editor)
{
    QStringList shown;
    auto *type = editor->findChild<QComboBox *>(QStringLiteral("edtContactType"));
    shown << (type ? type->currentText() : QStringLiteral("(no type)"));
    for (const char *name : {"edtContact", "edtCompany", "edtPhone", "edtMobile", "edtEmail"}) {
        auto *box = editor->findChild<QLineEdit *>(QLatin1String(name));
        shown << (box ? box->text() : QStringLiteral("(no %1)").arg(QLatin1String(name)));
    }
    auto *complete = editor->findChild<QCheckBox *>(QStringLiteral("cbxComplete"));
    shown << (complete ? QString::number(int(complete->isChecked())) : QStringLiteral("(no Complete)"));
    return shown.join(QLatin1Char('|'));
}

// The editor's OK, clicked.
void clickOk(QWidget *editor)
{
    auto *box = editor->findChild<QDialogButtonBox *>();
    ASSERT_NE(box, nullptr);
    QPushButton *ok = box->button(QDialogButtonBox::Ok);
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    QCoreApplication::processEvents();
}

class SharedRoutinesRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        // The workstation is told by its own name: no terminal session.
        hadClientName = qEnvironmentVariableIsSet("CLIENTNAME");
        clientName = qgetenv("CLIENTNAME");
        qunsetenv("CLIENTNAME");
        // As the demo tool writes it: this computer is station 01, Sam
        // Counter's password 1234.
        exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME = :C where STATIONID = '01'"),
             {{QStringLiteral("C"), os::computerName()}});
        exec(QStringLiteral("update RESOURCEMASTER set POSPWORD = :P where RESOURCENAME = 'Sam Counter'"),
             {{QStringLiteral("P"), core::storedPasswordOf(QStringLiteral("1234"))}});
    }
    void TearDown() override
    {
        if (pos::TfrmPOS *f = pos::OpenPosScreen()) {
            for (db::SqlDataSet *ds : f->findChildren<db::SqlDataSet *>())
                if (ds->isEditing())
                    ds->cancel();
            f->pcPOS->setCurrentWidget(f->tsSale);
            f->close();
            delete pos::OpenPosScreen();
        }
        if (TfrmActivities *c = crm::OpenActivityCalendar())
            c->close();
        if (hadClientName)
            qputenv("CLIENTNAME", clientName);
        else
            qunsetenv("CLIENTNAME");
        ScreenRoadTest::TearDown();
    }

    // "Activity Calendar" from the CRM menu, on today's day view.
    TfrmActivities *openCalendar()
    {
        auto *c = openFromMenu<TfrmActivities>(main->CRMMenu, QStringLiteral("acActivitys"),
                                               QStringLiteral("Activity Calendar"));
        if (!c)
            return nullptr;
        QTest::qWait(150); // the extra lines' timer
        c->mnuDay->trigger();
        c->Scheduler->setSelectedDays({QDate::currentDate()});
        settle();
        return c;
    }

    // The event's bar double-clicked, as a user opens it; fn runs on the
    // editor that comes up.
    void openEvent(TfrmActivities *c, qint64 id, const std::function<void(QWidget *)> &fn)
    {
        const int at = c->Scheduler->eventIndexOf(id);
        ASSERT_GE(at, 0) << "event " << id << " is not on the calendar";
        const QRect bar = c->Scheduler->eventRect(at);
        ASSERT_TRUE(c->Scheduler->rect().contains(bar.center())) << "event " << id << " is out of sight";
        bool shown = false;
        whenModalUp([](QWidget *w) { return qobject_cast<ui::TSchedulerEventEditor *>(w) != nullptr; },
                    [&](QWidget *w) {
                        shown = true;
                        QPointer<QWidget> editor(w);
                        w->activateWindow();
                        (void)QTest::qWaitFor([editor] { return !editor || editor->isActiveWindow(); }, 5000);
                        fn(w);
                        if (editor && editor->isVisible())
                            static_cast<QDialog *>(editor.data())->reject();
                    });
        QTest::mouseDClick(c->Scheduler, Qt::LeftButton, {}, bar.center());
        settle();
        EXPECT_TRUE(shown) << "no event editor came up";
    }

    // Sam Counter signed in on this computer's station through "POS -
    // Login"; the till once its first sale is ready.
    pos::TfrmPOS *signIn()
    {
        QAction *entry = menuEntry(main->POSMenu, QStringLiteral("acPOS"));
        EXPECT_NE(entry, nullptr);
        if (!entry)
            return nullptr;
        whenModalUp([](QWidget *w) { return qobject_cast<core::TfrmLogin *>(w) != nullptr; }, [](QWidget *w) {
            auto *d = static_cast<core::TfrmLogin *>(w);
            type(d->edtUsername, QStringLiteral("Sam Counter"), false);
            type(d->edtPassword, QStringLiteral("1234"), false);
            QTest::mouseClick(d->btnLogin, Qt::LeftButton);
        });
        entry->trigger();
        settle();
        pos::TfrmPOS *f = pos::OpenPosScreen();
        if (!f)
            return nullptr;
        (void)QTest::qWaitFor([f] { return !f->CurrentSaleNumber.isEmpty() && !f->qryMasterEntry_->isEditing(); },
                              10000);
        return f;
    }

    // POS → "Point of Sale" while an end of day holds this station up: the
    // message, no log-in and no till.
    void refusedByTheEndOfDay()
    {
        QAction *entry = menuEntry(main->POSMenu, QStringLiteral("acPOS"));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->text().remove(QLatin1Char('&')), QStringLiteral("Point of Sale"));
        bool login = false;
        const int mark = messageMark();
        {
            QTimer watch;
            watch.setInterval(20);
            QObject::connect(&watch, &QTimer::timeout, [&login] {
                if (auto *d = qobject_cast<core::TfrmLogin *>(QApplication::activeModalWidget())) {
                    login = true;
                    d->reject();
                }
            });
            watch.start();
            entry->trigger();
            settle();
        }
        EXPECT_EQ(messagesSince(mark),
                  QStringList{QStringLiteral("There is an End of Day In-Progress for this Station \u2013 You can "
                                             "either finish it or remove it to continue Sales")});
        EXPECT_FALSE(login) << "the log-in came up";
        EXPECT_TRUE(pos::OpenPosScreen() == nullptr || !pos::OpenPosScreen()->isVisible());
        EXPECT_EQ(rows(QStringLiteral("select count(*) from POSSESSIONS")), QStringLiteral("0"));
    }

    QString activity(qint64 id, const char *columns) const
    {
        return rows(QStringLiteral("select %1 from ACTIVITYMASTER where SYSUNIQUEID = :I").arg(QLatin1String(columns)),
                    {{QStringLiteral("I"), id}});
    }

    bool hadClientName = false;
    QByteArray clientName;
};

const char kContactColumns[] = "ACTIVITYCONTACTTYPE, ACTIVITYCONTACTNAME, ACTIVITYCOMPANYLINKEDTO, "
                               "ACTIVITYCONTACTPHONE, ACTIVITYCONTACTMOBILE, ACTIVITYCONTACTEMAIL, ACTIVITYCOMPLETE";
// Sam Keel as the demo keeps him; "Complete" (0 or 1) follows.
const QString kSamKeel = QStringLiteral("Customer|Sam Keel|Harbour Marine|555 0301|021 555 0317|"
                                        "sam.keel@harbour-marine.example|");

TEST_F(SharedRoutinesRoadTest, SamKeelsAppointmentCompletedAndANewEventsContactPickedWithF3)
{
    TfrmActivities *c = openCalendar();
    ASSERT_NE(c, nullptr);
    const qint64 appointment =
        rows(QStringLiteral("select SYSUNIQUEID from ACTIVITYMASTER where ACTIVITYCAPTION = 'Slipway winch with Sam Keel'"))
            .toLongLong();
    ASSERT_NE(appointment, 0) << "the demo has no appointment with Sam Keel";
    EXPECT_EQ(activity(appointment, kContactColumns), kSamKeel + QStringLiteral("0"));
    // The overdue list beside the scheduler is narrower than its columns.
    fitsTheScreen(c, {QStringLiteral("DBOverdueView")});
    picture(c, QStringLiteral("shared-1-calendar"));

    // The appointment opened: Sam Keel's details in the contact panel,
    // "Complete" unticked; ticked and OK.
    bool panel = false;
    QString opened, title;
    ROAD_STEP(openEvent(c, appointment, [&](QWidget *e) {
        title = e->windowTitle();
        panel = e->findChild<QWidget *>(QStringLiteral("pnlContact")) != nullptr;
        if (!panel)
            return;
        opened = contactPanel(e);
        fitsTheScreen(e);
        picture(e, QStringLiteral("shared-2-appointment"));
        auto *complete = e->findChild<QCheckBox *>(QStringLiteral("cbxComplete"));
        ASSERT_NE(complete, nullptr);
        EXPECT_EQ(complete->text().remove(QLatin1Char('&')), QStringLiteral("Complete"));
        QTest::mouseClick(complete, Qt::LeftButton, {}, QPoint(8, complete->height() / 2));
        ASSERT_TRUE(complete->isChecked());
        clickOk(e);
    }));
    ASSERT_TRUE(panel) << "the event editor has no contact panel";
    EXPECT_EQ(title, QStringLiteral("Event"));
    EXPECT_EQ(opened, kSamKeel + QStringLiteral("0"));
    // Stored complete with its contact as it was; the calendar, which
    // shows what is still to do, leaves it out when it is opened again.
    EXPECT_EQ(activity(appointment, kContactColumns), kSamKeel + QStringLiteral("1"));
    QTest::qWait(450); // the reminder upkeep after the save
    c->close();
    settle();
    c = openCalendar();
    ASSERT_NE(c, nullptr);
    EXPECT_LT(c->Scheduler->eventIndexOf(appointment), 0);

    // A new event for Sam Fitter from the time cell's pop-up: a subject
    // typed, then F3 on the contact: "Select a Contact", Sam Keel
    // chosen; his details fill the panel and the company is his customer's,
    // not to be typed over.
    const int fitter = c->Scheduler->resourceIndexOf(
        rows(QStringLiteral("select SYSUNIQUEID from RESOURCEMASTER where RESOURCENAME = 'Sam Fitter'")).toLongLong());
    ASSERT_GE(fitter, 0);
    c->Scheduler->setSelectedResource(fitter);
    auto *newEvent = c->findChild<QAction *>(QStringLiteral("mnuNewEvent"));
    ASSERT_NE(newEvent, nullptr);
    EXPECT_EQ(newEvent->text(), QStringLiteral("New Event"));
    QString pickTitle, picked;
    bool companyLocked = false;
    whenModalUp([](QWidget *w) { return qobject_cast<ui::TSchedulerEventEditor *>(w) != nullptr; }, [&](QWidget *e) {
        QPointer<QWidget> editor(e);
        e->activateWindow();
        (void)QTest::qWaitFor([editor] { return !editor || editor->isActiveWindow(); }, 5000);
        type(static_cast<ui::TSchedulerEventEditor *>(e)->edtSubject, QStringLiteral("Winch parts for Sam Keel"));
        auto *contact = e->findChild<ui::TButtonEdit *>(QStringLiteral("edtContact"));
        ASSERT_NE(contact, nullptr);
        whenModalUp([](QWidget *w) { return qobject_cast<common::TfrmqryLookup *>(w) != nullptr; }, [&](QWidget *w) {
            auto *lookup = static_cast<common::TfrmqryLookup *>(w);
            pickTitle = lookup->windowTitle();
            ui::TGridDBTableView *view = lookup->DBView;
            (void)QTest::qWaitFor([view] { return view->dataModel()->rowCount() > 0; }, 5000);
            for (int r = 0; r < view->dataModel()->rowCount(); ++r)
                for (int col = 0; col < int(view->columns().size()); ++col)
                    if (view->dataModel()->text(r, col) == QLatin1String("Sam Keel"))
                        view->setFocusedRow(r);
            lookup->btnClose->click();
        });
        contact->setFocus();
        QTest::keyClick(contact, Qt::Key_F3);
        settle();
        picked = contactPanel(e);
        auto *company = e->findChild<QLineEdit *>(QStringLiteral("edtCompany"));
        companyLocked = company && !company->isEnabled();
        picture(e, QStringLiteral("shared-3-new-event"));
        clickOk(e);
    });
    ROAD_STEP(newEvent->trigger());
    settle();
    EXPECT_EQ(pickTitle, QStringLiteral("Select a Contact"));
    EXPECT_EQ(picked, kSamKeel + QStringLiteral("0"));
    EXPECT_TRUE(companyLocked) << "the company of a customer's contact is open to typing";
    const qint64 added =
        rows(QStringLiteral("select SYSUNIQUEID from ACTIVITYMASTER where ACTIVITYCAPTION = 'Winch parts for Sam Keel'"))
            .toLongLong();
    ASSERT_NE(added, 0) << "the new event was not stored: " << shownSince(0).toStdString();
    EXPECT_EQ(activity(added, kContactColumns), kSamKeel + QStringLiteral("0"));

    // Opened again: the panel as stored; closed without a change.
    QTest::qWait(450);
    QString reopened;
    ROAD_STEP(openEvent(c, added, [&](QWidget *e) { reopened = contactPanel(e); }));
    EXPECT_EQ(reopened, kSamKeel + QStringLiteral("0"));
    EXPECT_EQ(activity(added, kContactColumns), kSamKeel + QStringLiteral("0"));
}

TEST_F(SharedRoutinesRoadTest, TheBackCounterWaitsForTheFrontCountersEndOfDayAndTheTillKeepsTheProgramOpen)
{
    // This computer is the back counter; the front counter is another.
    exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME = 'TILL-01' where STATIONID = '01'"));
    exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME = :C where STATIONID = '02'"),
         {{QStringLiteral("C"), os::computerName()}});
    EXPECT_EQ(rows(QStringLiteral("select STATIONID, EODSTATIONID from POSSTATIONIDS order by STATIONID")),
              QStringLiteral("01|;02|01"));
    // The front counter starts its end of day.
    const int day = documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QStringLiteral("01"));
    ASSERT_GT(day, 0);
    EXPECT_EQ(rows(QStringLiteral("select STATIONID, POSEODSTATUS from POSEODHEADER where POSEODNUMBER = :N"),
                   {{QStringLiteral("N"), day}}),
              QStringLiteral("01|Open"));

    // POS → "Point of Sale" on the back counter: held up.
    ROAD_STEP(refusedByTheEndOfDay());

    // The front counter's end of day removed, and this computer the front
    // counter again: Sam Counter signs in.
    documents::RemovePosEndOfDay(day);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from POSEODHEADER where POSEODSTATUS = 'Open'")), QStringLiteral("0"));
    exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME = 'TILL-02' where STATIONID = '02'"));
    exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME = :C where STATIONID = '01'"),
         {{QStringLiteral("C"), os::computerName()}});
    modalWaitMs = 20000;
    pos::TfrmPOS *f = signIn();
    modalWaitMs = 1500;
    ASSERT_NE(f, nullptr) << shownSince(0).toStdString();
    EXPECT_EQ(rows(QStringLiteral("select EMPLOYEENAME, STATIONID, POSSITENAME from POSSESSIONS")),
              QStringLiteral("Sam Counter|01|Head Office"));

    // The main window closed with the till open: the message, the till
    // brought forward, the program still running.
    activate(main.get());
    settle();
    const int mark = messageMark();
    ROAD_STEP(main->close());
    settle();
    EXPECT_EQ(messagesSince(mark), QStringList{QStringLiteral("Please close Point of Sale before attempting to exit")});
    EXPECT_TRUE(main->isVisible());
    ASSERT_TRUE(pos::OpenPosScreen());
    EXPECT_TRUE(pos::OpenPosScreen()->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(pos::OpenPosScreen(), 2000));
    picture(pos::OpenPosScreen(), QStringLiteral("shared-4-till-kept"));
}

// On a terminal server the session's client is the workstation: this
// computer is station 01's, but a session from TILL-02 is the back counter
// and is held up by the front counter's end of day.
TEST_F(SharedRoutinesRoadTest, ATerminalSessionFromTheBackCountersComputerIsHeldUpToo)
{
    qputenv("CLIENTNAME", " till-02 ");
    EXPECT_EQ(rows(QStringLiteral("select COMPUTERNAME from POSSTATIONIDS where STATIONID = '02'")),
              QStringLiteral("TILL-02"));
    const int day = documents::CreatePosEndOfDay(QStringLiteral("Head Office"), QStringLiteral("01"));
    ASSERT_GT(day, 0);
    ROAD_STEP(refusedByTheEndOfDay());
}

TEST_F(SharedRoutinesRoadTest, ANewSalesOrderStartsWithTheDefaultType)
{
    // The company keeps several order types, so the rule's default is the
    // one offered.
    EXPECT_GT(rows(QStringLiteral("select count(*) from SALESTYPES")).toInt(), 1);
    EXPECT_EQ(rows(QStringLiteral("select DEFAULTSALESTYPE from SALESRULES")), QStringLiteral("DELIVERY"));
    auto *order = openFromMenu<sales::TfrmSalesOrders>(main->SalesMenu, QStringLiteral("acSalesOrders"),
                                                       QStringLiteral("Sales Orders"));
    ASSERT_TRUE(order);
    QString offered, style;
    onDialog(QStringLiteral("Sales Order Creation"), [&](QWidget *w) {
        auto *d = qobject_cast<sales::TfrmNewOrder *>(w);
        ASSERT_TRUE(d);
        offered = d->edtType->text();
        style = d->edtOrderStyle->text();
        fitsTheScreen(d);
        picture(d, QStringLiteral("shared-5-new-order"));
        type(d->edtCustSupplier, QStringLiteral("Harbour Marine"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    ROAD_STEP(order->acAdd->trigger());
    settle();
    ASSERT_TRUE(dialogSeen[QStringLiteral("Sales Order Creation")]) << "Add showed no \"Sales Order Creation\"";
    EXPECT_EQ(offered, QStringLiteral("DELIVERY"));
    EXPECT_EQ(style, QStringLiteral("Delivery"));
    const QString number = fieldText(order->qryMasterEntry_, "ORDERNUMBER");
    ASSERT_FALSE(number.isEmpty()) << shownSince(0).toStdString();
    EXPECT_EQ(rows(QStringLiteral("select ORDERTYPE, ORDERSTYLE, CUSTOMER from SALESHEADER where ORDERNUMBER = :N"),
                   {{QStringLiteral("N"), number}}),
              QStringLiteral("DELIVERY|Delivery|Harbour Marine"));
}

} // namespace
