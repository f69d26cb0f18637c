// The log-in dialog in its modes, the automatic log-in of a lone user, the
// first administrator, and how passwords are stored: as salted hashes that
// verify, never as the text.
#include "core/coresettings.h"
#include "core/logintest.h"
#include "core/settingsreaders.h"

#include <QTest>

namespace {

using namespace logintest;

// --- how passwords are kept

TEST_F(LoginTest, PasswordsAreStoredAsSaltedHashesThatVerify)
{
    // Hashing the same text twice gives two values to compare: with a fresh salt in each, equal
    // passwords cannot be spotted by comparing rows, and both must still verify.
    const QString a = crypto::hashPassword(QStringLiteral("SECRET"));
    const QString b = crypto::hashPassword(QStringLiteral("SECRET"));
    EXPECT_TRUE(crypto::isPasswordHash(a)) << a.toStdString();
    EXPECT_FALSE(a.contains(QStringLiteral("SECRET")));
    EXPECT_NE(a, b); // salted
    EXPECT_TRUE(crypto::verifyPassword(a, QStringLiteral("SECRET")));
    EXPECT_TRUE(crypto::verifyPassword(b, QStringLiteral("SECRET")));
    // Letter case and trailing blanks count for the hash. The upper-casing belongs to the fields
    // of the dialog, so a caller that bypasses them has to pass "SECRET", not "secret".
    EXPECT_FALSE(crypto::verifyPassword(a, QStringLiteral("secret")));
    EXPECT_FALSE(crypto::verifyPassword(a, QStringLiteral("SECRET ")));
    EXPECT_FALSE(crypto::verifyPassword(a, QString()));

    // Blank means "no password": it matches only the empty one.
    EXPECT_TRUE(crypto::hashPassword(QString()).isEmpty());
    EXPECT_TRUE(crypto::verifyPassword(QString(), QString()));
    EXPECT_FALSE(crypto::verifyPassword(QString(), QStringLiteral("X")));

    // A value that is no hash of ours (a clear text, a cut hash) lets nobody in.
    EXPECT_FALSE(crypto::verifyPassword(QStringLiteral("SECRET"), QStringLiteral("SECRET")));
    // Cutting four characters leaves the front of the hash intact, so a verifier that compared
    // just the part it was given would fail here.
    EXPECT_FALSE(crypto::verifyPassword(a.left(a.size() - 4), QStringLiteral("SECRET")));
}

// --- the log-in at start (mode 0)

TEST_F(LoginTest, UnknownUserAndWrongPasswordsEndWithTheFourthFailure)
{
    connectTo(twoUserCompany());
    // The driver has to exist before LoginUser() is called: the call blocks while the dialog is
    // open, and the polling timer does its work from the event loop running inside it.
    DialogDriver driver([](core::TfrmLogin &f) {
        logIn(f, QStringLiteral("NOBODY"), QStringLiteral("SECRET"));
        // An unknown user is no attempt: four wrong passwords still follow.
        for (int i = 0; i < 4 && f.isVisible(); ++i)
            logIn(f, QStringLiteral("ADMIN"), QStringLiteral("WRONG"));
    });
    EXPECT_FALSE(core::LoginUser(QString(), QString()));
    EXPECT_TRUE(driver.shown());
    EXPECT_EQ(driver.windowTitle(), QStringLiteral("Tarvane - Login"));
    // One unknown name and four wrong passwords give five messages. The fourth failure brings the
    // "exceeded" text in place of another "incorrect", hence three of those and not four.
    EXPECT_EQ(messageTexts(), (QStringList{kNotFound, kIncorrect, kIncorrect, kIncorrect, kExceeded}));
    ASSERT_EQ(ui::shownMessages().size(), 5);
    EXPECT_EQ(ui::shownMessages().at(0).kind, ui::MsgKind::Information);
    EXPECT_EQ(ui::shownMessages().at(1).kind, ui::MsgKind::Information);
    EXPECT_EQ(ui::shownMessages().at(4).kind, ui::MsgKind::Warning);
    // Nobody logged in: no user, no rights, no session row.
    EXPECT_TRUE(core::run().CurrentUserName.isEmpty());
    EXPECT_FALSE(core::run().IsAdministrator);
    // connectTo() empties the list after connecting, so an entry here could come from the log-in
    // alone.
    EXPECT_TRUE(calls.isEmpty()) << calls.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG")).toInt(), 0);
}

TEST_F(LoginTest, CorrectPasswordLoadsTheUserAndWritesTheSession)
{
    const QByteArray layout("bar layout stream");
    // ADMIN is there to make the company a two-user one. BOB carries a value in each column whose
    // effect is checked below; SKINNAME holds two values, split at the bar into skin "Office" and
    // palette "Blue".
    connectTo(companyWith(
        {{QStringLiteral("ADMIN"), QStringLiteral("SECRET"), {{QStringLiteral("ADLEVEL"), 1}}},
         {QStringLiteral("BOB"),
          QStringLiteral("HUNTER2"),
          {{QStringLiteral("ADLEVEL"), 0},
           {QStringLiteral("SECMOD"), QStringLiteral("acItemMaster,acCustomerMaster,")},
           {QStringLiteral("QUICKLAUNCH"), layout},
           {QStringLiteral("SYSTEMSTYLE"), 2},
           {QStringLiteral("SKINNAME"), QStringLiteral("Office|Blue")},
           {QStringLiteral("LOGINSCRIPTNAME"), QStringLiteral("Welcome")},
           {QStringLiteral("EMAILPREFIX"), QStringLiteral("[BOB]")},
           {QStringLiteral("EMAILCLIENTTYPE"), QStringLiteral("SMTP")},
           {QStringLiteral("DEFAULTOCCOMPANYTYPE"), QStringLiteral("Prospect")}}}}));
    QString typedUser, typedPassword;
    // The field texts are copied while the form is open, because it may be gone once LoginUser()
    // has returned.
    DialogDriver driver([&](core::TfrmLogin &f) {
        // Typed in lower case: the fields turn it into upper case.
        type(f.edtUsername, QStringLiteral("bob"));
        type(f.edtPassword, QStringLiteral("hunter2"));
        typedUser = f.userNameText();
        typedPassword = f.edtPassword->text();
        pressOK(f);
    });
    EXPECT_TRUE(core::LoginUser(QString(), QString()));
    EXPECT_EQ(typedUser, QStringLiteral("BOB"));
    EXPECT_EQ(typedPassword, QStringLiteral("HUNTER2"));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // A reference to the live state, not a copy, so it shows what the log-in has just written.
    const core::RunState &r = core::run();
    EXPECT_EQ(r.CurrentUserName, QStringLiteral("BOB"));
    EXPECT_FALSE(r.IsAdministrator);
    EXPECT_EQ(r.SystemStyle, 2);
    EXPECT_EQ(core::coreSettings().SkinName, QStringLiteral("Office"));
    EXPECT_EQ(core::coreSettings().SkinPaletteName, QStringLiteral("Blue"));
    EXPECT_EQ(core::coreSettings().LoginScriptName, QStringLiteral("Welcome"));
    EXPECT_EQ(quickLaunch, layout);
    // The rights seam gets SECMOD; the bar comes first, and the desktop of
    // the user is set going after the values are loaded.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("CloseDesktopViews"), QStringLiteral("LoadQuickLaunchLayout"),
                                  QStringLiteral("ApplyUserActionRights:acItemMaster,acCustomerMaster,"),
                                  QStringLiteral("SetDesktopTabs"), QStringLiteral("GenerateWorkflowButtons"),
                                  QStringLiteral("LoadRelatedScreenScripts"),
                                  QStringLiteral("CheckAccountingScriptUpdate"),
                                  QStringLiteral("LoadUserShortcuts"), QStringLiteral("ReloadDesktopTiles"),
                                  QStringLiteral("StartLoginScriptTimer")}));
    EXPECT_EQ(sessionRows(QStringLiteral("BOB")), 1);
    EXPECT_EQ(value(QStringLiteral("select SESSIONTYPE from USERLOG where USERNAME='BOB'")).toString(),
              QStringLiteral("Tarvane User"));
    // The row carries the connection number that the run state keeps, which ties the session in
    // the table to this run.
    EXPECT_EQ(value(QStringLiteral("select CONNECTIONID from USERLOG where USERNAME='BOB'")).toInt(),
              r.UserConnectionID);
}

// Before the desktop is built the log-in neither refreshes it nor talks of
// it: the user did not ask for the desktop, so nothing is said.
TEST_F(LoginTest, WithoutADesktopTheLogInSaysNothingOfIt)
{
    // Takes away the recording desktop that SetUp() installed. TearDown() sets the host to null as
    // well, so nothing has to be put back.
    core::installDesktopHost(nullptr);
    connectTo(companyWith({{QStringLiteral("ADMIN"), QStringLiteral("SECRET"), {{QStringLiteral("ADLEVEL"), 1}}},
                           {QStringLiteral("BOB"), QStringLiteral("HUNTER2"), {{QStringLiteral("ADLEVEL"), 0}}}}));
    DialogDriver driver([](core::TfrmLogin &f) { logIn(f, QStringLiteral("BOB"), QStringLiteral("HUNTER2")); });
    EXPECT_TRUE(core::LoginUser(QString(), QString()));
    EXPECT_EQ(core::run().CurrentUserName, QStringLiteral("BOB"));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(calls, (QStringList{QStringLiteral("LoadQuickLaunchLayout"), QStringLiteral("ApplyUserActionRights:"),
                                  QStringLiteral("LoadRelatedScreenScripts"),
                                  QStringLiteral("CheckAccountingScriptUpdate"), QStringLiteral("LoadUserShortcuts")}));
}

// Every flag column reaches its global, the negated ones negated.
TEST_F(LoginTest, EveryFlagOfTheUserRowReachesItsGlobal)
{
    // Ties a column of USERMASTER to the address of the flag it sets. The addresses are taken
    // before connecting and read after each log-in, so the run state and the settings must stay
    // the same objects throughout.
    struct FlagCase {
        const char *column;
        bool *global;
        bool negated;
    };
    const QList<FlagCase> cases = {
        {"NOALERTDISPLAYONSTARTUP", &core::run().ShowAlertsOnStartup, true},
        {"ADLEVEL", &core::run().IsAdministrator, false},
        {"ENABLEDESKTOPVIEWS", &core::coreSettings().EnableDesktopViews, false},
        {"ENABLEWORKFLOW", &core::coreSettings().EnableWorkflow, false},
        {"STARTONWORKFLOW", &core::coreSettings().StartOnWorkflow, false},
        {"DISABLEWORKFLOWEDIT", &core::coreSettings().DisableWorkflowEdit, false},
        {"ALLOWSITECHANGE", &core::coreSettings().AllowSiteChange, false},
        {"NOGLPOSTING", &core::coreSettings().GLPostingAllowed, true},
        {"ANNOUNCEMENTREADFLAG", &core::coreSettings().AnnouncementRead, false},
        {"TURNOFFTILES", &core::coreSettings().TurnOffTiles, false},
    };
    // One row with 1 in each of the columns and one with 0, built from the table above, so a new
    // flag needs a single new line there.
    QVariantMap allOn, allOff;
    for (const FlagCase &c : cases) {
        allOn.insert(QString::fromLatin1(c.column), 1);
        allOff.insert(QString::fromLatin1(c.column), 0);
    }
    connectTo(companyWith({{QStringLiteral("ON"), QStringLiteral("PW"), allOn},
                           {QStringLiteral("OFF"), QStringLiteral("PW"), allOff}}));

    // Logging in as ON and then as OFF makes each flag change between the passes, so a flag that
    // the log-in leaves alone fails in one of them.
    for (const bool on : {true, false}) {
        DialogDriver driver(
            [on](core::TfrmLogin &f) { logIn(f, on ? QStringLiteral("ON") : QStringLiteral("OFF"), QStringLiteral("PW")); });
        // Stops here on failure, since the flags would otherwise be compared with what the
        // previous log-in left behind.
        ASSERT_TRUE(core::LoginUser(QString(), QString()));
        // The expected value is "on != negated". NOGLPOSTING = 1 gives true != true, so
        // GLPostingAllowed is false; with 0 it is false != true, so it is true. ADLEVEL = 1 gives
        // true != false, so IsAdministrator is true.
        for (const FlagCase &c : cases)
            EXPECT_EQ(*c.global, on != c.negated) << c.column << (on ? " = 1" : " = 0");
    }
}

TEST_F(LoginTest, CommandLineUserAndPasswordLogInByThemselves)
{
    connectTo(twoUserCompany());
    QElapsedTimer clock;
    clock.start();
    // The dialog must be left open for a while: with the default of 0 the driver would cancel it
    // at the next poll, some 10 ms later, before the dialog's own 500 ms timer could log the user
    // in.
    DialogDriver driver({}, 5000); // nobody presses a key
    EXPECT_TRUE(core::LoginUser(QStringLiteral("ADMIN"), QStringLiteral("SECRET")));
    // The automatic log-in waits for CmdLoginTimer, set to 500 ms. The bound is lower because a
    // coarse Qt timer may fire up to 5 % early, at about 475 ms.
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_TRUE(driver.shown());
    EXPECT_FALSE(driver.hung());
    EXPECT_EQ(core::run().CurrentUserName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(core::run().IsAdministrator);
    EXPECT_EQ(sessionRows(QStringLiteral("ADMIN")), 1);
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// The whole start: parameters hand the user over, the dialog logs in by
// itself and the run reaches the main window.
TEST_F(LoginTest, StartedWithUserAndPasswordReachesTheMainWindow)
{
    // Only the database path is written here, without connectTo(), because RunTarvane() has to
    // create the data module itself as part of the start.
    writeOverride(twoUserCompany());
    bool mainShown = false;
    QString userAtMain;
    DialogDriver login({}, 5000);
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // The shutdown dialog is looked for first: while it is open the main window is still
        // visible behind it, and the run cannot end until it is answered.
        if (auto *shutdown = qobject_cast<core::TfrmShutdown *>(QApplication::activeModalWidget())) {
            shutdown->btnOK->click();
            return;
        }
        core::TfrmMain *main = core::frmMain();
        // The flag lets the close be posted once, although the timer goes on firing every 20 ms
        // while the window is still visible.
        if (main && main->isVisible() && !mainShown) {
            mainShown = true;
            userAtMain = main->mnuInfoUserName->text();
            // Posted rather than called directly: closing can open the shutdown dialog in a nested
            // event loop, and this handler must have returned by then for its timer to fire again
            // and press OK. With the window as context, the call is dropped if the window goes
            // first.
            QTimer::singleShot(0, main, [main] { main->close(); });
        }
    });
    driver.start();
    // The first entry is the program itself, as in argv; the parameters follow as NAME=value.
    const int code = core::RunTarvane({executable(), QStringLiteral("USERNAME=ADMIN"), QStringLiteral("PASSWORD=SECRET")});
    driver.stop();
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(login.shown());
    EXPECT_TRUE(mainShown);
    EXPECT_EQ(userAtMain, QStringLiteral("Admin")); // the information bar shows names in proper case
    EXPECT_EQ(core::run().CurrentUserName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(LoginTest, FourWrongPasswordsAtStartEndTheRun)
{
    writeOverride(twoUserCompany());
    DialogDriver login([](core::TfrmLogin &f) {
        for (int i = 0; i < 4 && f.isVisible(); ++i)
            logIn(f, QStringLiteral("BOB"), QStringLiteral("GUESS%1").arg(i));
    });
    // Without parameters the dialog waits for input, so the driver does the typing. The guesses
    // GUESS0 to GUESS3 are all for a known user, and the fourth ends the run with code 1 and the
    // terminate flag set.
    const int code = core::RunTarvane({executable()});
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(core::run().TerminateFlag);
    EXPECT_TRUE(login.shown());
    EXPECT_EQ(messageTexts(), (QStringList{kIncorrect, kIncorrect, kIncorrect, kExceeded}));
    EXPECT_TRUE(core::run().CurrentUserName.isEmpty());
}

TEST_F(LoginTest, EmptyUserTableGetsTheAdministratorWithTheInstallationsPassword)
{
    // The order matters: the setting written in the second pass is not removed between passes, so
    // the pass without it has to come first.
    for (const bool configured : {false, true}) {
        SCOPED_TRACE(configured ? "configured" : "as delivered");
        if (configured)
            settings::writeValue(settings::Hive::LocalMachine, core::defaultAdministratorPasswordSetting(),
                                 QStringLiteral("TIGER"));
        // With the setting present its value is the administrator's first password; without it the
        // delivered one applies.
        const QString password = configured ? QStringLiteral("TIGER") : QStringLiteral("ZORB");
        connectTo(testsupport::freshCompanyDatabase());
        // Gathers the names in the drop-down list before anything is typed, which shows that the
        // new administrator is already there when the dialog is driven and is the one name on
        // offer.
        QStringList offered;
        DialogDriver driver([&](core::TfrmLogin &f) {
            for (int i = 0; i < f.edtUsername->count(); ++i)
                offered << f.edtUsername->itemText(i);
            logIn(f, QStringLiteral("ADMIN"), password);
        });
        EXPECT_TRUE(core::LoginUser(QString(), QString()));
        EXPECT_EQ(offered, QStringList{QStringLiteral("ADMIN")});
        const QString stored = storedPassword(QStringLiteral("ADMIN"));
        EXPECT_TRUE(crypto::isPasswordHash(stored));
        EXPECT_NE(stored, password);
        // Joins four columns into one value so that a single comparison covers them: "System" and
        // "Administrator" as names, ADLEVEL 1 and SYSTEMSTYLE 4.
        EXPECT_EQ(value(QStringLiteral("select FIRSTNAME || ' ' || LASTNAME || ':' || ADLEVEL || ':' || SYSTEMSTYLE "
                                       "from USERMASTER"))
                      .toString(),
                  QStringLiteral("System Administrator:1:4"));
        EXPECT_TRUE(core::run().IsAdministrator);
        // The next pass creates a module of its own on a fresh database. The pointer is cleared
        // along with the delete so that nobody reaches the deleted module through dmModule().
        delete core::dmModule();
        core::setDmModule(nullptr);
    }
}

TEST_F(LoginTest, AutomationStartShowsNothingAndLogsNobodyIn)
{
    connectTo(twoUserCompany());
    const coretest::AutomationStart automation;
    DialogDriver driver;
    // True here means that the start may go on, not that somebody is logged in: the user name
    // stays empty and no session row is written, although valid credentials were passed.
    EXPECT_TRUE(core::LoginUser(QStringLiteral("ADMIN"), QStringLiteral("SECRET")));
    // The driver polls from the event loop, which has not necessarily run so far. 50 ms leaves
    // time for several polls of 10 ms each; without the wait, shown() would be false whether or
    // not a dialog had been left open.
    QTest::qWait(50);
    EXPECT_FALSE(driver.shown());
    EXPECT_TRUE(core::run().CurrentUserName.isEmpty());
    EXPECT_FALSE(core::run().IsAdministrator);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG")).toInt(), 0);
    EXPECT_TRUE(ui::shownMessages().isEmpty());
}

// --- the dialog in its modes

TEST_F(LoginTest, EachModeShowsItsCaptionsAndFields)
{
    connectTo(twoUserCompany());
    // Set by hand because nobody has logged in; SetUserPassword() with a blank name falls back on
    // this user further down.
    core::run().CurrentUserName = QStringLiteral("BOB");
    // A copy of what the form showed, taken while it was open. The checks run after the call has
    // returned, when the form can no longer be asked.
    struct Seen {
        QString title, group;
        bool confirm = false, alternate = false, station = false, lockAnimated = false, userEditable = false;
        QString user;
    };
    auto look = [](core::TfrmLogin &f) {
        Seen s;
        s.title = f.windowTitle();
        s.group = f.gbLogin->title();
        s.confirm = f.gbConfirm->isVisible() && f.edtNewPass->isVisible();
        s.alternate = f.chbxAlternate->isVisible();
        s.station = f.edtStationID->isVisible();
        s.lockAnimated = f.imgTimer->isActive();
        s.userEditable = f.edtUsername->isEnabled();
        s.user = f.userNameText();
        return s;
    };
    Seen seen;
    {
        // Each mode has its driver in a block of its own. A driver runs its drive for the first
        // dialog it sees and cancels later ones, so one still alive from the previous mode would
        // close the next dialog early.
        DialogDriver d([&](core::TfrmLogin &f) {
            seen = look(f);
            EXPECT_EQ(f.imgTimer->interval(), 1000);
            EXPECT_EQ(f.CmdLoginTimer->interval(), 500);
            EXPECT_TRUE(f.btnLogin->isDefault());
            EXPECT_EQ(f.btnLogin->text(), QStringLiteral("&OK"));
            EXPECT_EQ(f.edtPassword->echoMode(), QLineEdit::Password);
            EXPECT_EQ(f.edtPassword->maxLength(), 30);
            EXPECT_EQ(f.edtUsername->lineEdit()->maxLength(), 30);
            // The lock pictures take turns.
            f.imgTimerTimer();
            // The handler is called directly instead of waiting for the 1000 ms interval.
            // Whichever picture the first call leaves visible, the other must be hidden, and the
            // second call must swap them.
            const bool lockFirst = f.imgSecLock->isVisible();
            EXPECT_NE(lockFirst, f.imgsecUnlock->isVisible());
            f.imgTimerTimer();
            EXPECT_NE(f.imgSecLock->isVisible(), lockFirst);
            EXPECT_NE(f.imgSecLock->isVisible(), f.imgsecUnlock->isVisible());
        });
        // The driver cancels the dialog after the drive, so the result says nothing here; the
        // captured state is what counts.
        core::LoginUser(QString(), QString());
    }
    EXPECT_EQ(seen.title, QStringLiteral("Tarvane - Login"));
    EXPECT_EQ(seen.group, QStringLiteral("Login"));
    EXPECT_FALSE(seen.confirm);
    EXPECT_FALSE(seen.alternate);
    EXPECT_TRUE(seen.lockAnimated);
    EXPECT_TRUE(seen.userEditable);

    {
        DialogDriver d([&](core::TfrmLogin &f) { seen = look(f); });
        // A blank name asks for the current user, set to BOB above. The name field is locked, so
        // the password that is set belongs to the user the caller chose.
        core::SetUserPassword(QString());
    }
    EXPECT_EQ(seen.title, QStringLiteral("Tarvane - Set Password"));
    EXPECT_EQ(seen.group, QStringLiteral("Set Password"));
    EXPECT_TRUE(seen.confirm);
    EXPECT_FALSE(seen.lockAnimated);
    EXPECT_FALSE(seen.userEditable);
    EXPECT_EQ(seen.user, QStringLiteral("BOB")); // blank means the current user

    {
        DialogDriver d([&](core::TfrmLogin &f) { seen = look(f); });
        core::SetAlternateDatabaseUser();
    }
    EXPECT_EQ(seen.title, QStringLiteral("Tarvane - Alternate Database User"));
    EXPECT_EQ(seen.group, QStringLiteral("Alternate Database User"));
    EXPECT_TRUE(seen.confirm);
    EXPECT_TRUE(seen.alternate);
    EXPECT_FALSE(seen.userEditable); // until "Use Alternate" is ticked

    {
        DialogDriver d([&](core::TfrmLogin &f) { seen = look(f); });
        // Cancelled by the driver, so nobody is confirmed and the answer is false.
        EXPECT_FALSE(core::ReLoginUser());
    }
    EXPECT_EQ(seen.title, QStringLiteral("Tarvane - Login"));
    EXPECT_EQ(seen.group, QStringLiteral("Login"));
    EXPECT_FALSE(seen.confirm);
    // The captions are those of the log-in at start; the lock that stands still is what tells the
    // two modes apart here.
    EXPECT_FALSE(seen.lockAnimated);
    EXPECT_TRUE(seen.userEditable);
}

// One run through the set-password dialog: what is typed, how the question is answered and what
// must come of it. The texts are given as typed, so "new1" ends up as a hash of "NEW1".
struct SetPasswordCase {
    const char *name;
    const char *password;
    const char *confirmation;
    int answer;              // to the blank-password question
    const char *messages;    // "|"-separated
    bool stored;             // a new value was stored
    // Read for the cases that store something. There an empty text stands for an accepted blank
    // password, which must be stored as blank and not as a hash.
    const char *verifies;    // what the stored value now verifies
};

// Adds the parameter to the log-in fixture, so each case gets a fresh set-up and a company of its
// own.
class SetPasswordTest : public LoginTest, public ::testing::WithParamInterface<SetPasswordCase> {};

TEST_P(SetPasswordTest, ChecksTheConfirmationAndStoresAHash)
{
    const SetPasswordCase &c = GetParam();
    connectTo(twoUserCompany());
    // The hash is salted, so storing even the same password again would change this text. If it is
    // equal afterwards, the row was not written.
    const QString before = storedPassword(QStringLiteral("BOB"));
    // The case's answer goes to Yes/No questions alone; plain notices get OK, so that a case
    // answering No does not answer a notice with it.
    ui::setMessageAnswerer([&](const ui::MessageRequest &r) {
        return r.buttons == (ui::BtnYes | ui::BtnNo) ? c.answer : ui::mrOk;
    });
    bool closed = false;
    DialogDriver driver([&](core::TfrmLogin &f) {
        type(f.edtPassword, QString::fromUtf8(c.password));
        type(f.edtNewPass, QString::fromUtf8(c.confirmation));
        pressOK(f);
        // Must be read inside the drive: the driver cancels a dialog that is still open, so by the
        // time SetUserPassword() returns it is closed in either case.
        closed = !f.isVisible();
    });
    core::SetUserPassword(QStringLiteral("BOB"));

    EXPECT_EQ(messageTexts().join(QLatin1Char('|')), QString::fromUtf8(c.messages));
    // The dialog closes when something was stored and stays open for another try when the entry
    // was refused.
    EXPECT_EQ(closed, c.stored);
    const QString after = storedPassword(QStringLiteral("BOB"));
    if (!c.stored) {
        EXPECT_EQ(after, before);
        return;
    }
    EXPECT_NE(after, before);
    const QString expected = QString::fromUtf8(c.verifies);
    if (expected.isEmpty()) {
        EXPECT_TRUE(crypto::isBlankPassword(after)) << after.toStdString();
    } else {
        EXPECT_TRUE(crypto::isPasswordHash(after)) << after.toStdString();
        EXPECT_FALSE(after.contains(expected));
    }
    EXPECT_TRUE(core::passwordMatches(after, expected));
    // The old password must stop working; a new value stored beside it would not be enough.
    EXPECT_FALSE(core::passwordMatches(after, QStringLiteral("HUNTER2")));
}

// The last argument names each case after its first field. Google Test wants these names unique
// and made of letters, digits and underscores, and shows them at the end of the test name, as in
// ".../BlankRefused".
INSTANTIATE_TEST_SUITE_P(
    Cases, SetPasswordTest,
    ::testing::Values(
        SetPasswordCase{"NewPassword", "new1", "new1", ui::mrYes, "Password has been set and will apply on next login",
                        true, "NEW1"},
        SetPasswordCase{"Spaces", "new 1", "new 1", ui::mrYes, "The password contains spaces, please remove them",
                        false, ""},
        SetPasswordCase{"Mismatch", "new1", "new2", ui::mrYes, "The password and password confirmation do not match",
                        false, ""},
        SetPasswordCase{"BlankRefused", "", "", ui::mrNo, "Are you sure you wish to use a blank password?", false, ""},
        SetPasswordCase{"BlankAccepted", "", "", ui::mrYes,
                        "Are you sure you wish to use a blank password?|Password has been set and will apply on "
                        "next login",
                        true, ""}),
    [](const ::testing::TestParamInfo<SetPasswordCase> &info) { return info.param.name; });

// The entry itself is valid, so the failure comes from storing it: no row of USERMASTER has the
// name GHOST. It is reported as an error, and the dialog stays open.
TEST_F(LoginTest, SetPasswordOfAMissingUserFailsAndStaysOpen)
{
    connectTo(twoUserCompany());
    bool stayedOpen = false;
    DialogDriver driver([&](core::TfrmLogin &f) {
        type(f.edtPassword, QStringLiteral("NEW1"));
        type(f.edtNewPass, QStringLiteral("NEW1"));
        pressOK(f);
        stayedOpen = f.isVisible();
    });
    core::SetUserPassword(QStringLiteral("GHOST"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Set password failed")});
    EXPECT_EQ(ui::shownMessages().first().kind, ui::MsgKind::Error);
}

// --- re-authentication (mode 5)

TEST_F(LoginTest, ReLoginConfirmsThePasswordWithoutANewSession)
{
    connectTo(twoUserCompany());
    // BOB is the current user, yet ADMIN confirms below. Different names show that the run takes
    // over whoever has confirmed, along with the administrator flag.
    core::run().CurrentUserName = QStringLiteral("BOB");
    DialogDriver driver([](core::TfrmLogin &f) {
        logIn(f, QStringLiteral("ADMIN"), QStringLiteral("WRONG"));
        logIn(f, QStringLiteral("ADMIN"), QStringLiteral("SECRET"));
    });
    EXPECT_TRUE(core::ReLoginUser());
    EXPECT_EQ(messageTexts(), QStringList{kIncorrect});
    EXPECT_EQ(core::run().CurrentUserName, QStringLiteral("ADMIN"));
    EXPECT_TRUE(core::run().IsAdministrator);
    // Confirming is lighter than logging in: no bar layout, rights or desktop calls, and no row in
    // USERLOG.
    EXPECT_TRUE(calls.isEmpty()) << calls.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG")).toInt(), 0);
}

TEST_F(LoginTest, TheCommandLineUserFillsOnlyTheLogInAtStart)
{
    connectTo(twoUserCompany());
    {
        // Left open long enough for the dialog's 500 ms timer to log the user in with the names
        // handed over.
        DialogDriver driver({}, 5000);
        ASSERT_TRUE(core::LoginUser(QStringLiteral("ADMIN"), QStringLiteral("SECRET")));
    }
    // A confirmation later in the run is typed by whoever is there.
    QString userAfterTimer;
    // The times interlock: a fill from the command line would come after 500 ms, the fields are
    // read at about 700 ms, and the driver cancels at 800 ms. Bringing them closer together would
    // make the test depend on the load of the machine.
    DialogDriver driver({}, 800);
    // Context of the timer below. If the test ends early, this object goes with the other locals
    // and the pending call, which refers to them, is dropped.
    QObject caseScope;
    QTimer::singleShot(700, &caseScope, [&] {
        if (core::TfrmLogin *f = openLoginDialog())
            userAfterTimer = f->userNameText() + QLatin1Char('/') + f->edtPassword->text();
    });
    EXPECT_FALSE(core::ReLoginUser());
    EXPECT_TRUE(driver.shown());
    // The slash alone means that both fields were empty. It also proves that the check ran, since
    // the variable would otherwise still be an empty string.
    EXPECT_EQ(userAfterTimer, QStringLiteral("/"));
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

// --- the automatic log-in of a lone user

TEST_F(LoginTest, ALoneUserWithoutPasswordIsLoggedInAsAdministrator)
{
    const QString company = testsupport::freshCompanyDatabase();
    {
        // The row is written over a connection of its own, closed before the data module opens the
        // same database.
        db::Database database;
        database.setDatabaseName(company);
        database.open();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, PWORD, SECMOD, QUICKLAUNCH, "
                                       "CANNOTCHANGEORDERPRICES) values ('SOLO', 0, '', 'acItemMaster,', 'bars', 1)"),
                        {}, &t);
        });
        database.close();
    }
    // connectTo() would not do here: the lone user is logged in while the module is being created,
    // and it would clear the recorded calls right after that.
    writeOverride(company);
    // The subsystems' readers get the lone user's row too.
    static QVariantMap readRow;
    // The variable is static because a lambda without captures can reach no local one, and so it
    // keeps its content from one run of the test to the next. Clearing it makes sure the row was
    // read this time.
    readRow.clear();
    core::RegisterUserSettingsReader([](const core::UserRow &row) { readRow = row; }, nullptr);
    core::TdmModule::create();
    const core::RunState &r = core::run();
    EXPECT_FALSE(r.LoginRequired);
    EXPECT_TRUE(r.SingleUserDatabase);
    EXPECT_EQ(r.CurrentUserName, QStringLiteral("SOLO"));
    // ADLEVEL is 0 in the row inserted above, so the flag can only come from the rule for a lone
    // user.
    EXPECT_TRUE(r.IsAdministrator); // whatever the row says
    EXPECT_EQ(readRow.value(QStringLiteral("USERNAME")).toString(), QStringLiteral("SOLO"));
    EXPECT_EQ(readRow.value(QStringLiteral("CANNOTCHANGEORDERPRICES")).toInt(), 1);
    // The rights are applied; the bar layout is the main window's to load.
    EXPECT_TRUE(calls.contains(QStringLiteral("ApplyUserActionRights:acItemMaster,")))
        << calls.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(calls.contains(QStringLiteral("LoadQuickLaunchLayout")));
    EXPECT_FALSE(calls.contains(QStringLiteral("CloseDesktopViews")));
    // The automatic log-in counts as a session like one through the dialog.
    EXPECT_EQ(sessionRows(QStringLiteral("SOLO")), 1);
}

TEST_F(LoginTest, ALoneUserWithAPasswordNeedsTheDialog)
{
    // The number of users decides SingleUserDatabase, the password decides LoginRequired. This row
    // gives true for both, so creating the module logs nobody in, administrator or not.
    connectTo(companyWith({{QStringLiteral("SOLO"), QStringLiteral("PW"), {{QStringLiteral("ADLEVEL"), 1}}}}));
    const core::RunState &r = core::run();
    EXPECT_TRUE(r.LoginRequired);
    EXPECT_TRUE(r.SingleUserDatabase);
    EXPECT_TRUE(r.CurrentUserName.isEmpty());
    EXPECT_FALSE(r.IsAdministrator);
    EXPECT_EQ(value(QStringLiteral("select count(*) from USERLOG")).toInt(), 0);
}

// --- the alternate database user (mode 2)

class AlternateUserTest : public LoginTest {
protected:
    // Reads compdef.dat from the program folder anew on each call, so the tests see what was
    // really saved and not a table held in memory. The cursor is on the first record, if there is
    // one; the caller owns the table.
    std::unique_ptr<db::MemTable> compDefaults() const
    {
        auto t = std::make_unique<db::MemTable>();
        t->loadFromFile(QDir(programDir).filePath(QStringLiteral("compdef.dat")));
        t->open();
        t->first();
        return t;
    }

    // Makes one attempt in the dialog and returns its messages joined by "|". The old messages are
    // cleared first, so the text belongs to this attempt alone. "closed" must point to a variable;
    // it is set before the driver cancels a dialog that was left open.
    QString alternate(const QString &user, const QString &password, const QString &confirmation, bool *closed)
    {
        ui::clearShownMessages();
        DialogDriver driver([&](core::TfrmLogin &f) {
            // A click toggles the box, so it is made just when the box is not ticked yet. The name
            // field stays disabled until then and would ignore the keys.
            if (!f.chbxAlternate->isChecked())
                f.chbxAlternate->click();
            type(f.edtUsername, user);
            type(f.edtPassword, password);
            type(f.edtNewPass, confirmation);
            pressOK(f);
            *closed = !f.isVisible();
        });
        core::SetAlternateDatabaseUser();
        return messageTexts().join(QLatin1Char('|'));
    }
};

TEST_F(AlternateUserTest, RefusesBadEntriesAndKeepsTheLetterCase)
{
    connectTo(twoUserCompany());
    struct Case {
        const char *user, *password, *confirmation, *message;
    };
    // One case for each refusal. " Pw1" is the same in both fields, so the blank alone is at
    // fault; "Pw1" against "pw1" differs in case alone, which shows that this mode does not turn
    // letters into upper case. "Reporting" gets past the entry checks and fails later, where
    // "Report_User" with the same password succeeds.
    const QList<Case> refused = {
        {"", "Pw1", "Pw1", "The username cannot be blank"},
        {"Report_User", " Pw1", " Pw1", "The password contains spaces, please remove them"},
        {"Report_User", "Pw1", "pw1", "The password and password confirmation do not match"},
        {"Report_User", "", "", "The password cannot be blank"},
        {"Reporting", "Pw1", "Pw1", "Set password failed"},
    };
    for (const Case &c : refused) {
        // Starts as true so that a drive that did not run at all fails the check below.
        bool closed = true;
        EXPECT_EQ(alternate(QString::fromUtf8(c.user), QString::fromUtf8(c.password),
                            QString::fromUtf8(c.confirmation), &closed),
                  QString::fromUtf8(c.message));
        EXPECT_FALSE(closed) << c.message;
    }
    {
        const std::unique_ptr<db::MemTable> t = compDefaults();
        // None of the refusals may leave a trace: either there is no record yet or its user is
        // blank. The empty table is tested first because it has no field value to read.
        EXPECT_TRUE(t->isEmpty() || t->fieldByName(QStringLiteral("DBUser")).asString().isEmpty());
    }

    bool closed = false;
    EXPECT_EQ(alternate(QStringLiteral("Report_User"), QStringLiteral("Pw1"), QStringLiteral("Pw1"), &closed),
              kPasswordSet);
    EXPECT_TRUE(closed);
    std::unique_ptr<db::MemTable> t = compDefaults();
    ASSERT_FALSE(t->isEmpty());
    EXPECT_TRUE(t->fieldByName(QStringLiteral("UseAlternate")).asBool());
    EXPECT_EQ(t->fieldByName(QStringLiteral("DBUser")).asString(), QStringLiteral("Report_User"));
    const QString pass = t->fieldByName(QStringLiteral("DBPass")).asString();
    EXPECT_NE(pass, QStringLiteral("Pw1"));
    // The password is encrypted and not hashed, because it has to come back as text: the dialog
    // shows it again below.
    EXPECT_EQ(core::DecryptString(pass, 0), QStringLiteral("Pw1"));

    // Opened again, it shows what the workstation uses; unticking switches
    // the alternate user off.
    QString shownUser, shownPassword;
    bool ticked = false;
    DialogDriver driver([&](core::TfrmLogin &f) {
        ticked = f.chbxAlternate->isChecked();
        shownUser = f.userNameText();
        shownPassword = f.edtPassword->text();
        // The box is ticked from the save before, so this click unticks it, and OK must then be
        // accepted without a new password.
        f.chbxAlternate->click();
        EXPECT_FALSE(f.edtUsername->isEnabled());
        pressOK(f);
    });
    core::SetAlternateDatabaseUser();
    EXPECT_TRUE(ticked);
    EXPECT_EQ(shownUser, QStringLiteral("Report_User"));
    EXPECT_EQ(shownPassword, QStringLiteral("Pw1"));
    EXPECT_FALSE(compDefaults()->fieldByName(QStringLiteral("UseAlternate")).asBool());
}

TEST_F(AlternateUserTest, WithoutTheCipherNothingIsStored)
{
    connectTo(twoUserCompany());
    // Takes away the cipher that SetUp() installed; the next test's SetUp() puts it back. Without
    // it the password could be stored as clear text or not at all, and the test demands the
    // latter.
    core::setCipher({});
    bool closed = true;
    EXPECT_EQ(alternate(QStringLiteral("Report_User"), QStringLiteral("Pw1"), QStringLiteral("Pw1"), &closed),
              QStringLiteral("Set password failed"));
    EXPECT_FALSE(closed);
    const QString file = QDir(programDir).filePath(QStringLiteral("compdef.dat"));
    // No file at all is a good result too. If there is one, its raw bytes are searched first,
    // which finds the password in whatever field it might have ended up.
    if (QFile::exists(file)) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains("Pw1"));
        EXPECT_FALSE(bytes.contains(QStringLiteral("Pw1").toUtf8()));
        const std::unique_ptr<db::MemTable> t = compDefaults();
        if (!t->isEmpty()) {
            // A record may exist, but it must not switch the alternate user on when no password
            // could be stored for it.
            EXPECT_FALSE(t->fieldByName(QStringLiteral("UseAlternate")).asBool());
        }
    }
}

// --- the point-of-sale log-in without a station (mode 3)

TEST_F(LoginTest, PosLoginWithoutAStationNamesSiteAndComputer)
{
    connectTo(twoUserCompany());
    coretest::standIns().GetUserPOSSiteName = [] { return QStringLiteral("Harbour Shop"); };
    // Reports that no station was found but still fills in the computer name, which the message
    // below needs. The message is put together from this name and the site.
    coretest::standIns().FindPosStation = [](const QString &, QString &computer, QString &) {
        computer = QStringLiteral("TILL-PC");
        return false;
    };
    DialogDriver driver;
    QString station, operatorName, site;
    EXPECT_FALSE(core::LoginPosOperator(station, operatorName, site));
    // Gives the driver's timer about three polls to notice a dialog; without an event loop it
    // would not see one.
    QTest::qWait(30);
    EXPECT_FALSE(driver.shown());
    // The site is handed back even though the log-in has failed.
    EXPECT_EQ(site, QStringLiteral("Harbour Shop"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("No POS Station record exists for this Site / Computer "
                                                         "combination\nSite: Harbour Shop\nComputer: TILL-PC")});
}

} // namespace
