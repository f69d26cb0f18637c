// A second workstation for the server tests: the program's own interactive
// start-up (offscreen) in a program folder of its own, driven over stdin and
// telling on stdout what a user would have seen.
//
//   tv_workstation FOLDER [PARAMETER ...]
//
// FOLDER holds the workstation's "override.ini" and settings. The
// parameters are the program's own ("QUEUESERVICE", "noalerts" ...).
//
// stdout, one line each: "MESSAGE text" for every message dialog (line
// breaks as "\n"), "DBERROR text" for the database error window, "POPUP
// text" for each new alert pop-up, "BADGE name shown|hidden hint" when a
// badge changes, "WAIT shown text" and "WAIT hidden" when the wait
// message comes and goes, "SPLASH shown" when the
// splash is first seen, "MAIN shown database" when the main window first
// shows (with the run's connection string), "READY connection" once the
// start-up tasks have run, "SESSION connection" when the run's session row
// moves to another connection afterwards, "RESULT ..." for a command,
// "EXIT code" at the end.
// stdin, one line each: "ANSWER Retry|Abort|Yes|No|OK" (the next dialog's
// answer; a dialog waits up to 30 s for one), "SQL statement" (committed
// on the program's own connection), "SELECT statement" (the first value),
// "GETUSERS", "REMOVEUSER", "COUNT" (users without services and the
// exclusive-use answer), "EDIT table id field text" (an entry screen's
// dataset on the module's transactions reads the record of that
// SYSUNIQUEID, shows every field and puts the text into the field, pending),
// "SAVE" (its save as the screens' Save runs it: "saved", or "editing" with
// the field's text when the record stays in edit), "RELATED action caption"
// (runs the main action that opens a screen, then clicks the button of that
// caption on the screen's Related toolbar: "RESULT clicked" first, and
// "RESULT back" once the click's handler has returned, a modal screen it
// opened closed) and "QUIT" (the orderly end). "MODAL name" tells the
// modal screen now shown ("MODAL -" for none).
// Copied under another file name ("datascreens"), the program runs under
// that name.
// TVN_WORKSTATION_SPLASH_MS, when set, is how long the splash stays (else
// 300 ms: the program's own three seconds are a person's, and a test
// starting several workstations would wait them out each time);
// TVN_WORKSTATION_WATCH_MS how often it looks for what changed (20 ms).

#include "app/wiring.h"
#include "common/datasetops.h"
#include "core/alerts.h"
#include "core/frmalertpopup.h"
#include "core/frmdberror.h"
#include "core/frmmain.h"
#include "core/frmworking.h"
#include "core/maindm.h"
#include "core/progress.h"
#include "core/runstate.h"
#include "core/sessions.h"
#include "core/startup.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/engine.h"
#include "platform/db/events.h"
#include "platform/db/query.h"
#include "platform/crypto/cipher.h"
#include "platform/settings/settings.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QSocketNotifier>
#include <QTimer>
#include <QToolBar>
#include <unistd.h>

namespace {

QStringList g_answers;
QByteArray g_input;

void say(const QString &line)
{
    QByteArray out = line.toUtf8();
    out.replace('\n', "\\n");
    out += '\n';
    ::write(1, out.constData(), size_t(out.size()));
}

int answerOf(const QString &word, const ui::MessageRequest &r)
{
    static const QHash<QString, int> answers{{QStringLiteral("Retry"), ui::mrRetry}, {QStringLiteral("Abort"), ui::mrAbort},
                                             {QStringLiteral("Yes"), ui::mrYes},     {QStringLiteral("No"), ui::mrNo},
                                             {QStringLiteral("OK"), ui::mrOk}};
    return answers.value(word, ui::modalResultOf(r.defaultButton));
}

void runCommand(const QString &line);

// The record an EDIT command left pending, and the field it changed.
QPointer<db::SqlDataSet> g_entry;
QString g_entryField;

void readInput()
{
    char buffer[4096];
    const ssize_t n = ::read(0, buffer, sizeof buffer);
    if (n <= 0)
        return;
    g_input.append(buffer, int(n));
    int at;
    while ((at = g_input.indexOf('\n')) >= 0) {
        const QString line = QString::fromUtf8(g_input.left(at)).trimmed();
        g_input.remove(0, at + 1);
        if (line.startsWith(QLatin1String("ANSWER ")))
            g_answers << line.mid(7);
        else if (!line.isEmpty())
            // Commands run from the event loop, not inside a dialog's wait.
            QTimer::singleShot(0, [line] { runCommand(line); });
    }
}

void runCommand(const QString &line)
{
    const QString word = line.section(QLatin1Char(' '), 0, 0);
    const QString rest = line.section(QLatin1Char(' '), 1);
    core::TdmModule *dm = core::dmModule();
    try {
        if (word == QLatin1String("SQL")) {
            db::runInOwnTransaction(*dm->IBDatabase, [&](db::Transaction &t) { db::execSql(*dm->IBDatabase, rest, {}, &t); });
            say(QStringLiteral("RESULT ok"));
        } else if (word == QLatin1String("SELECT")) {
            db::Transaction read(dm->IBDatabase, db::TransactionParams::read());
            const QVariant v = db::selectValue(*dm->IBDatabase, rest, {}, &read);
            read.commit();
            say(QStringLiteral("RESULT ") + v.toString());
        } else if (word == QLatin1String("GETUSERS")) {
            core::SendGetUsersEvent();
            say(QStringLiteral("RESULT ok"));
        } else if (word == QLatin1String("REMOVEUSER")) {
            core::SendRemoveUserEvent();
            say(QStringLiteral("RESULT ok"));
        } else if (word == QLatin1String("COUNT")) {
            const int users = core::CountDatabaseUsers(true);
            const bool alone = core::CheckExclusiveDatabaseUse(true);
            say(QStringLiteral("RESULT %1 %2").arg(users).arg(alone ? 1 : 0));
        } else if (word == QLatin1String("EDIT")) {
            const QStringList parts = rest.split(QLatin1Char(' '));
            delete g_entry;
            g_entry = new db::SqlDataSet(dm->IBDatabase, dm);
            g_entry->setObjectName(QStringLiteral("qryMasterEntry_"));
            g_entry->setSelectSql(QStringLiteral("select * from %1 where SYSUNIQUEID = :ID").arg(parts.value(0)));
            g_entry->setParam(QStringLiteral("ID"), parts.value(1).toLongLong());
            g_entry->setUpdateTable(parts.value(0));
            g_entry->setKeyFields({QStringLiteral("SYSUNIQUEID")});
            g_entry->setTransaction(dm->ReadTransaction);
            g_entry->setUpdateTransaction(dm->WriteTransaction);
            g_entry->open();
            for (int i = 0; i < g_entry->fieldCount(); ++i)
                g_entry->field(i).value();
            g_entryField = parts.value(2);
            g_entry->edit();
            g_entry->fieldByName(g_entryField).setValue(parts.mid(3).join(QLatin1Char(' ')));
            say(QStringLiteral("RESULT ok"));
        } else if (word == QLatin1String("SAVE")) {
            common::PostDataSetWithRetry(*g_entry);
            say(g_entry->isEditing()
                    ? QStringLiteral("RESULT editing ") + g_entry->fieldByName(g_entryField).asString()
                    : QStringLiteral("RESULT saved"));
        } else if (word == QLatin1String("RELATED")) {
            dm->MainActions->find(rest.section(QLatin1Char(' '), 0, 0))->execute();
            const QString caption = rest.section(QLatin1Char(' '), 1);
            QAction *button = nullptr;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *bar = w->isVisible() ? w->findChild<QToolBar *>(QStringLiteral("RelatedBar")) : nullptr)
                    for (QAction *a : bar->actions())
                        if (a->text() == caption)
                            button = a;
            if (!button) {
                say(QStringLiteral("RESULT no button"));
                return;
            }
            say(QStringLiteral("RESULT clicked"));
            button->trigger();
            say(QStringLiteral("RESULT back"));
        } else if (word == QLatin1String("QUIT")) {
            core::TerminateOnSignal();
        }
    } catch (const db::Abort &) {
        say(QStringLiteral("RESULT aborted"));
    } catch (const std::exception &e) {
        say(QStringLiteral("RESULT error ") + core::ExceptionText(e));
    }
}

// What the user would see change: pop-ups, badges, the end of the start-up.
void watch()
{
    static QSet<const void *> seen;
    for (core::TfrmAlertPopup *p : core::OpenAlertPopups())
        if (!seen.contains(p)) {
            seen.insert(p);
            say(QStringLiteral("POPUP ") + p->text());
        }
    static QString wait = QStringLiteral("hidden");
    const QString waitNow = core::WorkingForm() && core::WorkingForm()->isVisible()
        ? QStringLiteral("shown ") + core::currentWaitMessage()
        : QStringLiteral("hidden");
    if (waitNow != wait) {
        wait = waitNow;
        say(QStringLiteral("WAIT ") + wait);
    }
    static bool splash = false;
    if (!splash)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmSplash") && w->isVisible()) {
                splash = true;
                say(QStringLiteral("SPLASH shown"));
            }
    static QString modal = QStringLiteral("-");
    const QString modalNow = QApplication::activeModalWidget() ? QApplication::activeModalWidget()->objectName()
                                                               : QStringLiteral("-");
    if (modalNow != modal) {
        modal = modalNow;
        say(QStringLiteral("MODAL ") + modal);
    }
    // Every database event as the run's alerter delivers it, once connected.
    static QPointer<db::EventAlerter> alerter;
    if (core::dmModule() && core::dmModule()->DBEvents != alerter) {
        alerter = core::dmModule()->DBEvents;
        QObject::connect(alerter, &db::EventAlerter::eventAlert,
                                 [](const QString &name, int count) { say(QStringLiteral("EVENT %1 %2").arg(name).arg(count)); });
    }
    static QHash<QString, QString> badges;
    static bool ready = false;
    static int session = 0;
    core::TfrmMain *main = core::frmMain();
    if (!main)
        return;
    static bool mainShown = false;
    if (!mainShown && main->isVisible()) {
        mainShown = true;
        say(QStringLiteral("MAIN shown ") + core::run().DatabasePath);
    }
    for (QLabel *badge : {main->ALLow, main->ALMed, main->ALHigh}) {
        const QString state = (badge->isHidden() ? QStringLiteral("hidden ") : QStringLiteral("shown ")) + badge->toolTip();
        if (badges.value(badge->objectName()) != state) {
            badges.insert(badge->objectName(), state);
            say(QStringLiteral("BADGE ") + badge->objectName() + QLatin1Char(' ') + state);
        }
    }
    if (!ready && !core::run().StartingUp && core::run().DatabaseConnected) {
        ready = true;
        session = core::run().UserConnectionID;
        say(QStringLiteral("READY %1").arg(session));
    } else if (ready && core::run().UserConnectionID != session) {
        session = core::run().UserConnectionID;
        say(QStringLiteral("SESSION %1").arg(session));
    }
}

// As the program's own application object: an error that reaches the event
// loop ends its handler, not the run.
class WorkstationApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const db::Abort &) {
        } catch (const std::exception &e) {
            say(QStringLiteral("ERROR ") + QString::fromUtf8(e.what()));
        }
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        say(QStringLiteral("EXIT 2"));
        return 2;
    }
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    // The engine root beside the executable, as the program has it.
    db::prepareEmbeddedEngine(QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteDir().filePath(QStringLiteral("firebird")));
    WorkstationApplication application(argc, argv);
    settings::setProgramFolder(folder);
    settings::setHiveFile(settings::Hive::LocalMachine, folder + QStringLiteral("/config/tarvane-machine.ini"));
    settings::setHiveFile(settings::Hive::CurrentUser, folder + QStringLiteral("/config/user.ini"));
    // Workstations of one company share the installation's cipher key, as
    // the installation gives it to each of them.
    // Given once, at install: a machine file already there keeps what it has.
    const QString key = qEnvironmentVariable("TVN_WORKSTATION_CIPHERKEY");
    if (!key.isEmpty() && !QFileInfo::exists(settings::hiveFile(settings::Hive::LocalMachine)))
        settings::writeValue(settings::Hive::LocalMachine, crypto::cipherKeySetting(), key);
    app::installProviders();
    bool splashSet = false;
    const int splashMs = qEnvironmentVariableIntValue("TVN_WORKSTATION_SPLASH_MS", &splashSet);
    core::setSplashMinimumMs(splashSet ? splashMs : 300);

    ui::setMessageAnswerer([](const ui::MessageRequest &r) {
        say(QStringLiteral("MESSAGE ") + r.text);
        QElapsedTimer waited;
        waited.start();
        while (g_answers.isEmpty() && waited.elapsed() < 30000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            ::usleep(5000);
        }
        return g_answers.isEmpty() ? ui::modalResultOf(r.defaultButton) : answerOf(g_answers.takeFirst(), r);
    });
    // The database error window says its text too, so that a test can tell
    // which statement failed.
    core::setDBErrorAnswerer([](core::TfrmDBError &form) {
        say(QStringLiteral("DBERROR ") + form.memError->toPlainText());
        return int(QDialog::Rejected);
    });
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] { readInput(); });
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [] { watch(); });
    // A test that measures the program's idle cost looks less often.
    const int watchMs = qEnvironmentVariableIntValue("TVN_WORKSTATION_WATCH_MS");
    watcher.start(watchMs > 0 ? watchMs : 20);

    const QString program = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    QStringList arguments{folder + QLatin1Char('/')
                          + (program == QLatin1String("tv_workstation") ? QStringLiteral("tarvane") : program)};
    for (int i = 2; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int code = 0;
    try {
        code = core::RunTarvane(arguments);
    } catch (const std::exception &e) {
        say(QStringLiteral("MESSAGE uncaught: ") + QString::fromUtf8(e.what()));
        code = 3;
    }
    say(QStringLiteral("EXIT %1").arg(code));
    return code;
}
