/*
 * Turns new alerts into pop-ups and keeps the three severity badges in step with the alert log.
 * ShowAlertBadge hands the text to the main window, then asks requestRecount for a recount, which
 * runs at once or after a short wait. Both ways lead through FlushAlertRecount to
 * RefreshAlertIndicators, which takes the user's alert names from ALERTSMASTER and counts the
 * matching ALERTSLOG rows. The flags in g_state and the recount gate are shared by these steps.
 * InstallAlertBadges must have run before a badge click or the alert timer can open the viewer.
 */
#include "alerts.h"

#include "core/frmalertpopup.h"
#include "core/frmmain.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/startup.h"
#include "platform/db/database.h"
#include "platform/db/query.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace core {

namespace {

AlertState g_state;

// The recount that follows a pop-up waits until 100 ms have passed since
// the last one, so that a burst of events costs one recount, not one each.
constexpr int kRecountGapMs = 100;

// The state of the waiting recount: notify gathers the flags of the requests merged into it, and
// sinceLast stays invalid until a first recount has run.
struct RecountGate {
    QTimer *timer = nullptr;
    QElapsedTimer sinceLast;
    bool notify = false;
};

// The timer is made on the first call and not during static initialisation, when there is no
// application object for it to work with yet.
RecountGate &recountGate()
{
    static RecountGate gate;
    if (!gate.timer) {
        gate.timer = new QTimer;
        gate.timer->setSingleShot(true);
        QObject::connect(gate.timer, &QTimer::timeout, [] { FlushAlertRecount(); });
    }
    return gate;
}

// With the last recount 30 ms ago, the timer is set to the remaining 70 ms; requests arriving in
// that time only add their notify flag, so one that asks for notification is not lost among others
// that do not.
void requestRecount(bool notify)
{
    RecountGate &gate = recountGate();
    gate.notify = gate.notify || notify;
    if (gate.timer->isActive())
        return;
    // Before the first recount the gap counts as already over, so the first request runs without
    // delay.
    const qint64 since = gate.sinceLast.isValid() ? gate.sinceLast.elapsed() : kRecountGapMs;
    if (since >= kRecountGapMs) {
        FlushAlertRecount();
        return;
    }
    gate.timer->start(int(kRecountGapMs - since));
}

constexpr int kDesktopViewsPaceMs = 1500;

// Indexed by severity. The leading space separates the text from the count before it, as in "There
// are 3 High Severity Alerts".
const char *const kBadgeTexts[3] = {" Low Severity Alerts", " Medium Severity Alerts", " High Severity Alerts"};

QLabel *badgeOf(TfrmMain *main, int severity)
{
    switch (severity) {
    case 0: return main->ALLow;
    case 1: return main->ALMed;
    case 2: return main->ALHigh;
    default: return nullptr;
    }
}

// Opens the viewer at the severity of the badge clicked.
class BadgeClicks : public QObject {
public:
    using QObject::QObject;

protected:
    // The severity comes from the "alertSeverity" property that InstallAlertBadges sets on each
    // label. Returning true keeps the release from reaching the label itself; other events pass
    // on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            const int severity = watched->property("alertSeverity").toInt();
            ShowAlertViewer(severity);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

AlertState &alertState()
{
    return g_state;
}

// Invalidating sinceLast as well lets the next request recount at once, and stopping the timer
// keeps a recount asked for earlier from running against the fresh state.
void resetAlertState()
{
    g_state = AlertState();
    RecountGate &gate = recountGate();
    gate.timer->stop();
    gate.notify = false;
    gate.sinceLast.invalidate();
}

int GetAlertSeverityIndex(const QString &Severity)
{
    const QString s = Severity.trimmed();
    if (s.compare(QLatin1String("Medium"), Qt::CaseInsensitive) == 0)
        return 1;
    if (s.compare(QLatin1String("High"), Qt::CaseInsensitive) == 0)
        return 2;
    return 0;
}

bool IsUserInAssignList(const QString &AssignList, const QString &UserName)
{
    // Without this check an empty name would match an entry of length 0, "0:".
    if (UserName.isEmpty())
        return false;
    // Read entry by entry (the length, ":", that many characters), so that
    // "4:ANNA" after "6:TILL01" is found and "2:AB" inside "12:ABCDEFGHIJKL"
    // is not. Separators between entries are passed over.
    const qsizetype size = AssignList.size();
    // For "6:TILL014:ANNA" the first pass reads six characters after the colon, "TILL01", and
    // moves to position 8, where "4:ANNA" begins.
    qsizetype at = 0;
    while (at < size) {
        if (!AssignList.at(at).isDigit()) {
            ++at;
            continue;
        }
        qsizetype colon = at;
        while (colon < size && AssignList.at(colon).isDigit())
            ++colon;
        // Digits without a colon, or a length running past the end, mean the text is not in the
        // counted form; the scan stops and the ";" form below is still tried.
        if (colon >= size || AssignList.at(colon) != QLatin1Char(':'))
            break;
        bool ok = false;
        const qsizetype length = AssignList.mid(at, colon - at).toLongLong(&ok);
        if (!ok || colon + 1 + length > size)
            break;
        if (AssignList.mid(colon + 1, length) == UserName)
            return true;
        at = colon + 1 + length;
    }
    // The alert definitions' screen writes the names joined by ";".
    for (const QString &item : AssignList.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (item.trimmed() == UserName)
            return true;
    return false;
}

bool IsCurrentUserInAssignList(const QString &AssignList)
{
    return IsUserInAssignList(AssignList, run().CurrentUserName);
}

// When several log rows carry the name, the first one fetched is used.
bool GetAlertLogEntry(const QString &AlertName, QString &Severity, QString &Message)
{
    TdmModule *dm = dmModule();
    db::Query q(dm->IBDatabase, QStringLiteral("Select ALERTMESSAGE, ALERTSEVERITY from ALERTSLOG where ALERTNAME=:ALERTNAME"),
                dm->ReadTransaction);
    q.setParam(QStringLiteral("ALERTNAME"), AlertName);
    q.execute();
    if (!q.next())
        return false;
    Message = q.value(0).toString();
    Severity = q.value(1).toString();
    q.close();
    return true;
}

// The assignment test runs here and not in the statement, because the names are packed into one
// text column. An empty Severities means no filter.
QStringList AssignedAlertNames(const QStringList &Severities)
{
    TdmModule *dm = dmModule();
    db::Query q(dm->IBDatabase, QStringLiteral("select ALERTNAME, ALERTASSIGNEDTO, ALERTSEVERITY from ALERTSMASTER"),
                dm->ReadTransaction);
    q.execute();
    QStringList names;
    while (q.next()) {
        if (!IsCurrentUserInAssignList(q.value(1).toString()))
            continue;
        if (!Severities.isEmpty()) {
            const QString severity = q.value(2).toString().trimmed();
            bool wanted = false;
            for (const QString &s : Severities)
                wanted = wanted || severity.compare(s, Qt::CaseInsensitive) == 0;
            if (!wanted)
                continue;
        }
        names << q.value(0).toString();
    }
    return names;
}

void FlushAlertRecount()
{
    RecountGate &gate = recountGate();
    gate.timer->stop();
    // The flag is copied and cleared before the recount, and the timer stopped, so that a direct
    // call also uses up the waiting request instead of leaving it to run again.
    const bool notify = gate.notify;
    gate.notify = false;
    RefreshAlertIndicators(notify);
}

void RefreshAlertIndicators(bool Notify)
{
    AlertState &s = g_state;
    RunState &r = run();
    s.AlertsPending = false;
    ++s.RecountsRun;
    // The gap is measured from here even when the recount ends early for want of a connection.
    recountGate().sinceLast.start();

    TdmModule *dm = dmModule();
    if (!dm || !dm->IBDatabase->isConnected())
        return;
    // One statement with its conditions joined by OR counts a log row once, even when it is both
    // the user's own and of an assigned alert. Two names give the parameters ALERTNAME0 and
    // ALERTNAME1.
    const QStringList names = AssignedAlertNames();

    // The user's own rows, and the rows of every alert assigned to the user,
    // counted by severity; the names travel as parameters.
    QString sql = QStringLiteral("select ALERTSEVERITY, count(*) from ALERTSLOG where USERNAME=:USERNAME");
    QVariantMap params{{QStringLiteral("USERNAME"), r.CurrentUserName}};
    for (int i = 0; i < names.size(); ++i) {
        const QString p = QStringLiteral("ALERTNAME%1").arg(i);
        sql += QStringLiteral(" or ALERTNAME=:") + p;
        params.insert(p, names.at(i));
    }
    sql += QStringLiteral(" group by ALERTSEVERITY");
    int counts[3] = {0, 0, 0};
    {
        db::Query q(dm->IBDatabase, sql, dm->ReadTransaction);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        // Adds up instead of assigning, since several groups can share an index: "high" and "HIGH"
        // both go to 2, and an unknown severity joins the low ones.
        while (q.next())
            counts[GetAlertSeverityIndex(q.value(0).toString())] += q.value(1).toInt();
    }

    if (TfrmMain *main = frmMain()) {
        for (int i = 0; i < 3; ++i) {
            QLabel *badge = badgeOf(main, i);
            badge->setToolTip(QStringLiteral("There are ") + QString::number(counts[i])
                              + QLatin1String(kBadgeTexts[i]));
            badge->setVisible(counts[i] > 0);
        }
    } else {
        s.LowPresent = counts[0] > 0;
        s.MediumPresent = counts[1] > 0;
        s.HighPresent = counts[2] > 0;
    }
    const bool any = counts[0] > 0 || counts[1] > 0 || counts[2] > 0;
    if (any && Notify && r.ShowAlertsOnStartup)
        s.AlertsPending = true;
}

void ShowAlertBadge(int SeverityIndex, const QString &AlertText)
{
    if (TfrmMain *main = frmMain()) {
        switch (SeverityIndex) {
        case 0: main->ShowLowAlert(AlertText); break;
        case 1: main->ShowMedAlert(AlertText); break;
        case 2: main->ShowHighAlert(AlertText); break;
        default: break;
        }
    }
    // A recount clears AlertsPending at its start, so running one now could drop the pending state
    // before the alert timer has acted on it.
    if (!g_state.AlertsPending)
        requestRecount(g_state.InsideEvent);
}

void StartAlertTimer()
{
    if (TfrmMain *main = frmMain())
        main->AlertTimer->start();
}

// With an Interval of 5000 the first run comes after 5 seconds and the later ones 1.5 seconds
// apart. The connection ends after that first run, so it does not reset the interval again.
void StartDesktopViewsTimer(int Interval)
{
    TfrmMain *main = frmMain();
    if (!main || !main->DesktopViews)
        return;
    QTimer *timer = main->DesktopViews;
    timer->start(Interval);
    // From its first run on, the timer keeps the usual pace.
    QObject::connect(
        timer, &QTimer::timeout, timer, [timer] { timer->setInterval(kDesktopViewsPaceMs); },
        Qt::SingleShotConnection);
}

// During start-up the badge still appears, but LastPopupSeverity keeps its value, as no pop-up was
// shown.
void ShowSeverityAlert(TfrmMain *main, int SeverityIndex, const QString &AlertText)
{
    if (QLabel *badge = badgeOf(main, SeverityIndex))
        badge->setVisible(true);
    if (run().StartingUp)
        return;
    g_state.LastPopupSeverity = SeverityIndex;
    ShowAlertPopupWindow(SeverityIndex, AlertText);
}

void InstallAlertBadges(TfrmMain *main)
{
    // The main window owns the filter, which must live as long as the badges it watches.
    auto *clicks = new BadgeClicks(main);
    for (int i = 0; i < 3; ++i) {
        QLabel *badge = badgeOf(main, i);
        badge->setText(QStringList{QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("H")}.at(i));
        badge->setProperty("alertSeverity", i);
        badge->setCursor(Qt::PointingHandCursor);
        badge->setVisible(false);
        badge->installEventFilter(clicks);
    }
    // Once after the window shows: the viewer opens when the log-in found
    // alerts the user wants to see at start-up.
    main->AlertTimer->setSingleShot(true);
    QObject::connect(main->AlertTimer, &QTimer::timeout, main, [] {
        if (g_state.AlertsPending)
            ShowAlertViewer(3);
    });
}

void ShowAlertViewer(int Severity)
{
    if (IsServiceSession())
        return;
    CallOpenRoutine(QStringLiteral("ShowAlertViewer"), {Severity}, QStringLiteral("Alert Viewer"));
}

} // namespace core
