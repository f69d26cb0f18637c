#pragma once
// Shared set-up of the core tests: a program folder of its own for each test
// (the executable's folder, where "override.ini", "compdef.dat" and the
// local-machine settings live), the providers of the levels above the tested
// one stood in for (installLevelProviders, one per test executable), every
// message answered and recorded, and a cipher that tests may switch on.

#include "core/frmdberror.h"
#include "core/frmmain.h"
#include "core/actiondispatch.h"
#include "core/maindm.h"
#include "core/moduleservices.h"
#include "core/standins.h"
#include "core/runstate.h"
#include "core/startup.h"
#include "core/systemsettings.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/settings/settings.h"
#include "platform/ui/messagebox.h"
#include "support/testdb.h"

#include <QApplication>
#include <functional>
#include <memory>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <QTest>
#include <QPointer>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace coretest {

// The providers of the levels above the one a test executable tests: the
// stand-ins of core/standins.h and, above the core, the real ones of the
// levels the executable links. Each test executable defines them once.
void installLevelProviders();
void uninstallLevelProviders();

// The program started by the session bus to serve the automation interface,
// while this lives.
struct AutomationStart {
    AutomationStart() { qputenv("DBUS_STARTER_BUS_TYPE", "session"); }
    ~AutomationStart() { qunsetenv("DBUS_STARTER_BUS_TYPE"); }
    AutomationStart(const AutomationStart &) = delete;
    AutomationStart &operator=(const AutomationStart &) = delete;
};

// The first lines of the message shown when the company database cannot be
// reached; the server's own text follows.
inline const QString kConnectionFailure = QStringLiteral(
    "Unable to establish a connection with the Tarvane database !!\nThe system error returned was:\n");

// A reversible stand-in for the cipher: enough to tell enciphered from clear.
inline QString testCipher(const QString &text, int key, bool decipher)
{
    const QString prefix = QStringLiteral("ENC%1:").arg(key);
    if (!decipher)
        return prefix + QString::fromLatin1(text.toUtf8().toBase64());
    if (!text.startsWith(prefix))
        throw std::runtime_error("not enciphered with this key");
    return QString::fromUtf8(QByteArray::fromBase64(text.mid(prefix.size()).toLatin1()));
}

// Answers the program's open-file dialog once it is shown: the file given
// is chosen, or the dialog is cancelled when there is none. Writes down the
// filters and default suffix the dialog offered.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(QString file) : m_file(std::move(file))
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<QFileDialog *>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                filters = dialog->nameFilters();
                suffix = dialog->defaultSuffix();
                // Typed into its file name field, as a user would.
                if (!m_file.isEmpty())
                    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        name->setText(m_file);
                m_poll.stop();
                static_cast<QDialog *>(dialog)->done(m_file.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
                return;
            }
        });
        m_poll.start();
    }
    QStringList filters;
    QString suffix;

private:
    QString m_file;
    QTimer m_poll;
};

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QStandardPaths::setTestModeEnabled(true);
        programDir = testsupport::scratchDir();
        settings::setProgramFolder(programDir);
        settings::setHiveFile(settings::Hive::LocalMachine, programDir + QStringLiteral("/config/tarvane-machine.ini"));
        settings::setHiveFile(settings::Hive::CurrentUser, testsupport::scratchDir() + QStringLiteral("/user.ini"));
        core::resetRun();
        core::run().ExecutablePath = executable();
        installLevelProviders();
        core::InstallMainWindowServices();
        core::setCipher({});
        core::setSplashMinimumMs(30);
        ui::clearShownMessages();
        core::clearShownDBErrors();
        // Unless a test says otherwise, every box is answered with its
        // default button.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        testsupport::setUpDone("CoreTest");
    }

    void TearDown() override
    {
        modalTimers.reset();
        delete core::dmModule();
        core::setDmModule(nullptr);
        ui::setMessageAnswerer({});
        core::setDBErrorAnswerer({});
        core::setCipher({});
        // A test's own usage log never outlives it.
        core::actionDispatchServices().LogScreenUsage = core::LogScreenUsage;
        uninstallLevelProviders();
        core::resetRun();
    }

    QString executable() const { return programDir + QStringLiteral("/tarvane"); }

    // How long a wait for a modal window lasts, and how long one that the
    // test answered may stay open, before the case fails: far beyond what a
    // loaded machine takes, short of the case's time limit.
    qint64 modalWaitMs = 60000;

    // Calls onShown with the next modal window that is up and that accepts
    // takes, however long a loaded machine takes to show it. When none came
    // up in time the case fails (onNone, unless the test says what not
    // seeing one means: pass a function that does nothing where none is
    // the right outcome), every modal window up then is closed, and one that
    // accepts takes and that still comes later in the case is closed and
    // fails it: a window's own run must never wait for an answer that no
    // longer comes. One left open by onShown is closed, failing the case,
    // after the same time. Its timers end with the case.
    void whenModalUp(std::function<bool(QWidget *)> accepts, std::function<void(QWidget *)> onShown,
                     std::function<void()> onNone = {})
    {
        auto *poll = new QTimer(modalTimerOwner());
        poll->setInterval(10);
        if (!onNone)
            onNone = [wait = modalWaitMs] {
                ADD_FAILURE() << "the modal window waited for did not come up within " << wait << " ms";
            };
        const qint64 wait = modalWaitMs;
        auto clock = std::make_shared<QElapsedTimer>();
        clock->start();
        // A window is answered once it is the active one, as a user sees it
        // (its focus set): on a busy machine the activation comes a moment
        // after the window shows. One that never becomes active is answered
        // after a second all the same.
        auto seen = std::make_shared<QElapsedTimer>();
        QObject::connect(poll, &QTimer::timeout, poll, [this, accepts, onShown, onNone, poll, clock, seen, wait] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && accepts(modal)) {
                if (!modal->isActiveWindow()) {
                    if (!seen->isValid())
                        seen->start();
                    if (seen->elapsed() < 1000)
                        return;
                }
                poll->stop();
                poll->deleteLater();
                QPointer<QWidget> shown(modal);
                onShown(modal);
                if (shown && shown->isVisible())
                    QTimer::singleShot(wait, modalTimerOwner(), [shown] {
                        if (!shown || !shown->isVisible())
                            return;
                        ADD_FAILURE() << "the modal window \"" << shown->windowTitle().toStdString()
                                      << "\" was left open; closed";
                        closeModal(shown);
                    });
                return;
            }
            if (clock->elapsed() < wait)
                return;
            poll->stop();
            poll->deleteLater();
            if (onNone)
                onNone();
            closeEveryModal();
            closeLateModals(accepts);
        });
        poll->start();
    }

    static void closeModal(QWidget *modal)
    {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }

    // Closes the modal windows up now, the top one first; one that refuses
    // to close (a report's progress window cancels its report instead) is
    // left to go when its work ends.
    static void closeEveryModal()
    {
        QWidget *previous = nullptr;
        while (QWidget *modal = QApplication::activeModalWidget()) {
            if (modal == previous || !modal->isVisible())
                break;
            previous = modal;
            closeModal(modal);
        }
    }

    // After a wait gave up: the window it waited for, should it still come,
    // is closed and fails the case.
    void closeLateModals(std::function<bool(QWidget *)> accepts)
    {
        auto *watch = new QTimer(modalTimerOwner());
        watch->setInterval(10);
        auto closed = std::make_shared<QPointer<QWidget>>();
        QObject::connect(watch, &QTimer::timeout, watch, [accepts, closed] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || !accepts(modal))
                return;
            // One that refused to close is asked again, failing once.
            if (*closed == modal) {
                closeModal(modal);
                return;
            }
            *closed = modal;
            ADD_FAILURE() << "the modal window \"" << modal->windowTitle().toStdString()
                          << "\" came up after the wait for it gave up; closed";
            closeModal(modal);
        });
        watch->start();
    }

    QObject *modalTimerOwner()
    {
        if (!modalTimers)
            modalTimers = std::make_unique<QObject>();
        return modalTimers.get();
    }

    // Runs fn on the next modal window once it is up and active, and closes
    // it three seconds later if fn left it open.
    void whenModal(std::function<void(QWidget *)> fn)
    {
        whenModalUp([](QWidget *) { return true; }, [fn](QWidget *modal) {
            QPointer<QWidget> shown(modal);
            modal->activateWindow();
            // Not qWaitForWindowActive: a dialog counts as active there while
            // its parent still holds the focus.
            (void)QTest::qWaitFor([shown] { return !shown || shown->isActiveWindow(); }, 10000);
            if (!shown)
                return;
            fn(shown);
            QTimer::singleShot(3000, shown.data(), [shown] {
                if (shown && shown->isVisible())
                    shown->close();
            });
        });
    }
    std::unique_ptr<QObject> modalTimers;

    // Creates the main data module for the company database named by the
    // override file, as the start-up does.
    core::TdmModule *createFor(const QString &databasePath)
    {
        writeOverride(databasePath);
        return core::TdmModule::create();
    }

    // Runs the statements on a company database, each committed, through
    // the test's own attachment to it.
    static void execOn(const QString &databasePath, const QStringList &statements)
    {
        db::Database &database = testsupport::sharedAttachment(databasePath);
        for (const QString &sql : statements)
            db::runInOwnTransaction(database, [&](db::Transaction &t) { db::execSql(database, sql, {}, &t); });
    }

    void writeFile(const QString &name, const QByteArray &content) const
    {
        QFile f(QDir(programDir).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    void writeOverride(const QString &databaseFile) const
    {
        writeFile(QStringLiteral("override.ini"),
                  QStringLiteral("[DATABASE]\nDatabaseFile=%1\n").arg(databaseFile).toUtf8());
    }

    QStringList programFiles() const
    {
        return QDir(programDir).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The texts of the messages shown so far.
    static QStringList messageTexts()
    {
        QStringList texts;
        for (const ui::MessageRequest &r : ui::shownMessages())
            texts << r.text;
        return texts;
    }

    // A company copy with one user who has no password (a blank hash column):
    // the single-user company that logs in without the dialog.
    static QString singleUserCompany()
    {
        const QString path = testsupport::freshCompanyDatabase();
        db::Database database;
        database.setDatabaseName(path);
        database.open();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD) values ('ADMIN', 1, '')"),
                        {}, &t);
        });
        database.close();
        return path;
    }

    // A value as committed, read through the test's own attachment.
    static QVariant valueFrom(const QString &databasePath, const QString &sql)
    {
        db::Database &database = testsupport::sharedAttachment(databasePath);
        db::Transaction read(&database, db::TransactionParams::read());
        const QVariant v = db::selectValue(database, sql, {}, &read);
        read.commit();
        return v;
    }

    QString programDir;
};

} // namespace coretest
