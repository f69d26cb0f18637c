/*
 * Fills the database with the rows the board tests need and drives the board window from opening
 * to closing. SetUp stores a profile and three resources; a test then adds bars, opens the board
 * through its profile dialog and reads back what the scheduler shows. Bars are placed relative to
 * the database's current date, so they keep their distance from today whenever the tests run. A
 * board still open at the end is deleted in TearDown, before the base class clears up.
 */
#include "boardfixture.h"

#include "platform/ui/grideditors.h"
#include "service/board/boarddialogs.h"

#include <QPushButton>

namespace boardtest {

void BoardTest::SetUp()
{
    MastersTest::SetUp();
    exec(QStringLiteral("insert into ASSIGNMENTPROFILE (PROFILENAME, DAYSBACK, DAYSFORWARD) values ('SERVICE', 7, 30)"));
    exec(QStringLiteral("update USERMASTER set PROFILENAME = 'SERVICE' where USERNAME = 'ADMIN'"));
    addResource(kAlex, QStringLiteral("Alex Field"), QStringLiteral("Employee"));
    addResource(kJo, QStringLiteral("Jo Bench"), QStringLiteral("Employee"));
    addResource(kVan, QStringLiteral("VAN1"), QStringLiteral("Asset"));
    refreshReads();
}

void BoardTest::TearDown()
{
    // Covers tests that end, or fail, without closeBoard. The window has to go before the base
    // class takes down what it was opened on.
    if (service::TfrmAssignmentBoard *board = service::OpenAssignmentBoard())
        delete board;
    MastersTest::TearDown();
}

void BoardTest::addResource(qint64 Id, const QString &Name, const QString &Type)
{
    // CALENDARORDER is the last three digits of the id: 9001, 9002 and 9003 give 1, 2 and 3. An
    // added resource needs other last digits to get a place of its own.
    exec(QStringLiteral("insert into RESOURCEMASTER (SYSUNIQUEID, RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, "
                        "CALENDARORDER) values (:I, :N, :T, 'Active', :O)"),
         {{QStringLiteral("I"), Id},
          {QStringLiteral("N"), Name},
          {QStringLiteral("T"), Type},
          {QStringLiteral("O"), int(Id % 1000)}});
}

qint64 BoardTest::addBar(qint64 AssignmentId, qint64 ResourceId, int Day, int Start, int Finish,
                         const QString &Subject, const QVariantMap &Columns)
{
    const QString subject = Subject.isEmpty() ? QStringLiteral("Bar %1").arg(AssignmentId) : Subject;
    // Built from both ids so that a test can tell it in advance: assignment 12 on resource 9002
    // gives 500000 + 120 + 2 = 500122, and its header 1500122. Two resources of one assignment
    // must differ in their last digit, or their bars get the same key.
    const qint64 key = 500000 + AssignmentId * 10 + ResourceId % 10;
    // Several bars may share an assignment, so a second call finds the header there already. It
    // then overwrites the subject and key with those of the latest bar.
    exec(QStringLiteral("update or insert into ASSIGNMENTHEADER (ASSIGNMENTID, ASSIGNMENTSUBJECT, SYSUNIQUEID) "
                        "values (:A, :S, :K) matching (ASSIGNMENTID)"),
         {{QStringLiteral("A"), AssignmentId}, {QStringLiteral("S"), subject}, {QStringLiteral("K"), key + 1000000}});
    QString columns;
    QString values;
    QVariantMap params{{QStringLiteral("A"), AssignmentId}, {QStringLiteral("R"), ResourceId},
                       {QStringLiteral("D"), Day},          {QStringLiteral("S"), Start},
                       {QStringLiteral("F"), Finish},       {QStringLiteral("SUBJECT"), subject},
                       {QStringLiteral("K"), key}};
    // Extra columns join the insert by name, with their values bound. The prefix X_ keeps a
    // column's parameter apart from the fixed ones such as :A or :S.
    for (auto it = Columns.begin(); it != Columns.end(); ++it) {
        columns += QStringLiteral(", ") + it.key();
        values += QStringLiteral(", :X_") + it.key();
        params.insert(QStringLiteral("X_") + it.key(), it.value());
    }
    // Type and name are copied from the resource's own row. If ResourceId has no row, the select
    // is empty and no bar is stored, though the key is still returned. Minutes are added to
    // midnight of the day, so a finish above 1440 falls on a later date.
    exec(QStringLiteral("insert into ASSIGNMENTRESOURCES (ASSIGNMENTID, ASSIGNMENTSUBJECT, RESOURCETYPE, "
                        "RESOURCENAME, CALENDARRESOURCEID, RESOURCESTARTTIME, RESOURCEFINISHTIME, SYSUNIQUEID%1) "
                        "select :A, :SUBJECT, R.RESOURCETYPE, R.RESOURCENAME, :R, "
                        "dateadd(:S minute to cast(dateadd(cast(:D as integer) day to current_date) as timestamp)), "
                        "dateadd(:F minute to cast(dateadd(cast(:D as integer) day to current_date) as timestamp)), :K%2 "
                        "from RESOURCEMASTER R where R.SYSUNIQUEID = :R")
             .arg(columns, values),
         params);
    refreshReads();
    return key;
}

// Turns clock times into the minutes addBar wants. From day 1 at 22:00 to day 2 at 02:30 is a
// start of 1320 and a finish of 1440 + 150 = 1590.
qint64 BoardTest::addBarAt(qint64 AssignmentId, qint64 ResourceId, int StartDay, const QString &StartTime,
                           int FinishDay, const QString &FinishTime, const QString &Subject)
{
    const auto minutes = [](const QString &Time) {
        const QTime t = QTime::fromString(Time, QStringLiteral("hh:mm"));
        return t.hour() * 60 + t.minute();
    };
    // Both ends counted from midnight of the start day.
    return addBar(AssignmentId, ResourceId, StartDay, minutes(StartTime),
                  (FinishDay - StartDay) * 1440 + minutes(FinishTime), Subject);
}

service::TfrmAssignmentBoard *BoardTest::openBoard(const QString &Profile)
{
    refreshReads();
    // Set up before ShowAssignmentBoard, which puts the dialog up and waits for its answer.
    // Profile is copied into the callback.
    whenModal([Profile](QWidget *modal) {
        auto *d = qobject_cast<service::TfrmSelectProfile *>(modal);
        ASSERT_NE(d, nullptr) << "another window: " << modal->windowTitle().toStdString();
        d->edtProfileName->setFocus();
        d->edtProfileName->selectAll();
        QTest::keyClicks(d->edtProfileName, Profile);
        d->btnOK->click();
    });
    service::ShowAssignmentBoard();
    service::TfrmAssignmentBoard *board = service::OpenAssignmentBoard();
    if (!board)
        return nullptr;
    // Waits up to ten seconds. On a timeout the test is marked failed but still gets the board.
    EXPECT_TRUE(QTest::qWaitFor([board] { return board->SettingsRestored(); }, 10000));
    QCoreApplication::processEvents();
    return board;
}

void BoardTest::closeBoard(service::TfrmAssignmentBoard *Board)
{
    // Becomes null when the board is destroyed, so it can be asked afterwards where Board itself
    // could not.
    QPointer<service::TfrmAssignmentBoard> guard(Board);
    Board->close();
    // processEvents alone doesn't deliver a pending deleteLater here, so those events are sent by
    // name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    refreshReads();
}

QStringList BoardTest::barCaptions(service::TfrmAssignmentBoard *Board)
{
    QStringList captions;
    for (const ui::TSchedulerEvent &e : Board->Scheduler->events())
        captions << e.caption;
    captions.sort();
    return captions;
}

int BoardTest::barOf(service::TfrmAssignmentBoard *Board, qint64 Key)
{
    return Board->Scheduler->eventIndexOf(Key);
}

QStringList BoardTest::shownResources(service::TfrmAssignmentBoard *Board)
{
    QStringList names;
    // visibleResources holds indexes into resources(), not the resources themselves.
    for (int i : Board->Scheduler->visibleResources())
        names << Board->Scheduler->resources().at(i).name;
    return names;
}

int BoardTest::resourceOf(service::TfrmAssignmentBoard *Board, const QString &Name)
{
    // Searches the full list, hidden resources included, so the index is not a position on the
    // screen. The first of equal names wins.
    const QList<ui::TSchedulerResource> &resources = Board->Scheduler->resources();
    for (int i = 0; i < resources.size(); ++i)
        if (resources.at(i).name == Name)
            return i;
    return -1;
}

} // namespace boardtest
