#pragma once
// Shared set-up of the log-in tests: the log-in dialog driven by a timer, a
// company of two users, and the calls that a log-in sets going, recorded.
#include "coretest.h"

#include "core/standins.h"
#include "core/frmlogin.h"
#include "core/frmmain.h"
#include "core/frmshutdown.h"
#include "core/login.h"
#include "core/sessions.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/dataset.h"
#include "platform/os/shell.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <memory>

namespace logintest {

using coretest::CoreTest;

// The tests compare these with the dialog's messages letter for letter, so a change of wording
// there has to be made here too.
const QString kNotFound = QStringLiteral("Username was not found, please try again");
const QString kIncorrect = QStringLiteral("Password is incorrect, please try again");
const QString kExceeded = QStringLiteral("You have exceded allowable login atempts, Tarvane will now exit");
const QString kPasswordSet = QStringLiteral("Password has been set and will apply on next login");

inline core::TfrmLogin *openLoginDialog()
{
    // A form can exist without being shown, so visibility is tested as well. Null means that no
    // log-in dialog is open at the moment.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<core::TfrmLogin *>(w); f && f->isVisible())
            return f;
    return nullptr;
}

// Runs a drive on the log-in dialog once it is shown. A dialog still open
// after the drive is closed (cancelled) at once, or when keepOpenMs has
// passed; one still open after 10 s counts as a hang.
class DialogDriver {
public:
    // Create it before the call that opens the dialog, since that call does not return until the
    // dialog is closed. An empty drive just watches; keepOpenMs gives the dialog's own timers time
    // to act.
    explicit DialogDriver(std::function<void(core::TfrmLogin &)> drive = {}, int keepOpenMs = 0)
        : m_drive(std::move(drive)), m_keepOpenMs(keepOpenMs)
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_poll.start();
        m_elapsed.start();
    }

    bool shown() const { return m_shown; }
    bool hung() const { return m_hung; }
    QString windowTitle() const { return m_title; }

private:
    void poll()
    {
        core::TfrmLogin *form = openLoginDialog();
        if (!form)
            return;
        // Set before the drive runs, because typing and clicking can process events and so bring
        // another poll, which must not start the drive a second time. Returning afterwards leaves
        // the cancelling to a later poll, when the form is looked up afresh and may already have
        // closed.
        if (!m_shown) {
            m_shown = true;
            m_title = form->windowTitle();
            m_drivenAt = m_elapsed.elapsed();
            if (m_drive)
                m_drive(*form);
            return;
        }
        // Counted from the start of the drive. With keepOpenMs = 800 a poll at 790 ms leaves the
        // dialog alone and one at 800 ms cancels it, which lets the blocked call return.
        const qint64 open = m_elapsed.elapsed() - m_drivenAt;
        if (open > 10000)
            m_hung = true;
        if (open >= m_keepOpenMs || m_hung)
            form->reject();
    }

    std::function<void(core::TfrmLogin &)> m_drive;
    int m_keepOpenMs;
    QTimer m_poll;
    QElapsedTimer m_elapsed;
    qint64 m_drivenAt = 0;
    bool m_shown = false;
    bool m_hung = false;
    QString m_title;
};

// Replaces the text by real key strokes, so the field's own handling of input applies, such as
// upper case. Clearing comes first, or a second attempt would be added to the first; an empty text
// leaves the field blank.
inline void type(QWidget *w, const QString &text)
{
    if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->lineEdit()->clear();
    else if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->clear();
    QTest::keyClicks(w, text);
}

inline void pressOK(core::TfrmLogin &f)
{
    QTest::mouseClick(f.btnLogin, Qt::LeftButton);
}

inline void logIn(core::TfrmLogin &f, const QString &user, const QString &password)
{
    type(f.edtUsername, user);
    type(f.edtPassword, password);
    pressOK(f);
}

class LoginTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        core::setCipher(coretest::testCipher);
        core::installDesktopHost(&desktop);
        core::LoginServices &s = core::loginServices();
        // These handlers hold the fixture's address, so they must not outlive it; TearDown()
        // replaces the whole set of services.
        s.LoadQuickLaunchLayout = [this](const QByteArray &layout) {
            calls << QStringLiteral("LoadQuickLaunchLayout");
            quickLaunch = layout;
        };
        s.ApplyUserActionRights = [this](const QString &granted) {
            calls << QStringLiteral("ApplyUserActionRights:") + granted;
        };
        s.LoadUserShortcuts = [this] { calls << QStringLiteral("LoadUserShortcuts"); };
        s.StartLoginScriptTimer = [this] { calls << QStringLiteral("StartLoginScriptTimer"); };
        coretest::standIns().LoadRelatedScreenScripts = [this] { calls << QStringLiteral("LoadRelatedScreenScripts"); };
        coretest::standIns().CheckAccountingScriptUpdate = [this](bool) {
            calls << QStringLiteral("CheckAccountingScriptUpdate");
        };
    }

    void TearDown() override
    {
        core::loginServices() = core::LoginServices{};
        core::installDesktopHost(nullptr);
        // The dialog keeps state between its openings, so it is reset here lest one test's log-in
        // reach the next.
        core::loginDialogState() = core::LoginDialogState{};
        CoreTest::TearDown();
    }

    // A company whose users are given as name, password and other columns.
    struct User {
        QString name;
        QString password;
        QVariantMap columns;
    };
    // Creates a fresh database with one row per user and returns its path. Passwords are given as
    // text and stored through storedPasswordOf(); give them in upper case, as the log-in fields
    // will type them.
    static QString companyWith(const QList<User> &users)
    {
        const QString path = testsupport::freshCompanyDatabase();
        db::Database database;
        database.setDatabaseName(path);
        database.open();
        for (const User &u : users) {
            // The map's keys serve as both columns and parameters, in the same order. A user
            // without further columns gives "insert into USERMASTER (PWORD,USERNAME) values
            // (:PWORD,:USERNAME)".
            QVariantMap values = u.columns;
            values.insert(QStringLiteral("USERNAME"), u.name);
            values.insert(QStringLiteral("PWORD"), core::storedPasswordOf(u.password));
            const QStringList names = values.keys();
            QStringList params;
            for (const QString &n : names)
                params << QLatin1Char(':') + n;
            db::runInOwnTransaction(database, [&](db::Transaction &t) {
                db::execSql(database,
                            QStringLiteral("insert into USERMASTER (%1) values (%2)")
                                .arg(names.join(QLatin1Char(',')), params.join(QLatin1Char(','))),
                            values, &t);
            });
        }
        database.close();
        return path;
    }

    // Two users with passwords: nobody logs in by themselves.
    static QString twoUserCompany()
    {
        return companyWith({{QStringLiteral("ADMIN"), QStringLiteral("SECRET"), {{QStringLiteral("ADLEVEL"), 1}}},
                            {QStringLiteral("BOB"), QStringLiteral("HUNTER2"), {}}});
    }

    core::TdmModule *connectTo(const QString &company)
    {
        writeOverride(company);
        core::TdmModule *dm = core::TdmModule::create();
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. Messages and calls are then cleared, so the test sees just what follows
        // the connection.
        EXPECT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        ui::clearShownMessages();
        calls.clear();
        return dm;
    }

    // Reads through the data module's own connection, so the module must have been created first.
    static QVariant value(const QString &sql, const QVariantMap &params = {})
    {
        core::TdmModule *dm = core::dmModule();
        return db::selectValue(*dm->IBDatabase, sql, params, dm->ReadTransaction);
    }

    static QString storedPassword(const QString &user)
    {
        return value(QStringLiteral("select PWORD from USERMASTER where USERNAME=:U"), {{QStringLiteral("U"), user}})
            .toString();
    }

    static int sessionRows(const QString &user)
    {
        return value(QStringLiteral("select count(*) from USERLOG where USERNAME=:U"), {{QStringLiteral("U"), user}})
            .toInt();
    }

    // Declared before the desktop, which is built with a reference to it and adds its calls to the
    // same list; members are initialised in the order of declaration.
    QStringList calls;
    coretest::RecordingDesktop desktop{calls};
    QByteArray quickLaunch;
};

} // namespace logintest
