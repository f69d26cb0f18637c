// The user security screen: new users, granted actions and outputs as the
// rest of the program reads them, inherited rights, the refusals before a
// save or a delete, passwords, and what only an administrator may do.

#include "setuptest.h"

#include "core/coresettings.h"
#include "core/messagedialog.h"
#include "common/frmqrylookup.h"
#include "common/screenprep.h"
#include "core/valuelists.h"
#include "core/login.h"
#include "core/settingsreaders.h"
#include "core/userrights.h"
#include "platform/settings/settings.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "setup/setupscreens.h"
#include "setup/users/frmeditusers.h"
#include "setup/users/frmnewuser.h"
#include "setup/users/userrules.h"

#include "core/desktophost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QToolButton>
#include <QGroupBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using setup::TfrmEditUsers;

// Fixture for the user screen. The tests rely on the base fixture for a signed-in administrator
// ADMIN, who also has a row in USERMASTER: that is why counts include one user more than a test
// inserts.
class UsersTest : public setuptest::SetupTest {
protected:
    void SetUp() override
    {
        SetupTest::SetUp();
        // The two outputs differ in type so that both forms of a right appear: type 0 is listed as
        // "(Report)" and stored with [0], type 2 is listed as "(View)" and stored with [1]. They
        // share a group, which the test of clearing a category depends on.
        exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTGROUP) values "
                            "('Sales Order', 0, 'Sales Reports')"));
        exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTGROUP) values "
                            "('Sales Chart', 2, 'Sales Reports')"));
    }

    // Opens the screen without running it modally, so a test can go on working with the returned
    // pointer. EXPECT_TRUE is used because a fatal assertion cannot stand in a function that
    // returns a value.
    TfrmEditUsers *openUsers()
    {
        auto *f = new TfrmEditUsers;
        common::PrepareScreen(f);
        EXPECT_TRUE(activate(f));
        return f;
    }

    // Writes the row directly, past the screen's checks, so a test can begin from states such as
    // an existing inheritance. Giving a source also sets the inherit flag; without one the flag is
    // 0 and the source null. The tests call it before opening the screen.
    void insertUser(const QString &name, bool admin = false, const QString &inheritFrom = QString(),
                    const QString &secMod = QString(), const QString &secRep = QString())
    {
        exec(QStringLiteral("insert into USERMASTER (USERNAME, ADLEVEL, COPYSECURITYRIGHTS, COPYSECURITYUSERNAME, "
                            "SECMOD, SECREP) values (:U, :A, :C, :F, :M, :R)"),
             {{QStringLiteral("U"), name},
              {QStringLiteral("A"), admin ? 1 : 0},
              {QStringLiteral("C"), inheritFrom.isEmpty() ? 0 : 1},
              {QStringLiteral("F"), inheritFrom.isEmpty() ? QVariant() : QVariant(inheritFrom)},
              {QStringLiteral("M"), secMod},
              {QStringLiteral("R"), secRep}});
    }

    // The column name is put into the text because an identifier cannot be a bound parameter,
    // while the user name is bound. A null column comes back as an empty string, so tests that
    // must tell null from empty query the value themselves.
    QString stored(const QString &user, const char *column) const
    {
        return committed(QStringLiteral("select %1 from USERMASTER where USERNAME=:U").arg(QLatin1String(column)),
                         {{QStringLiteral("U"), user}})
            .toString();
    }

    // Add with the New User dialog, the name typed as the user types it.
    void addUser(TfrmEditUsers *f, const QString &typed, bool administrator = false)
    {
        // The handler is registered before the click below because the dialog is modal: the click
        // does not come back until the dialog has been answered from inside it.
        whenModal([typed, administrator](QWidget *modal) {
            auto *dialog = qobject_cast<setup::TfrmNewUser *>(modal);
            ASSERT_NE(dialog, nullptr);
            QTest::keyClicks(dialog->edtUsername, typed);
            if (administrator)
                dialog->rbAdministrator->setChecked(true);
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
        });
        // The buttons are found by object name, so renaming one in the screen makes the lookup
        // fail here.
        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnAdd")), Qt::LeftButton);
    }

    // Moves the dataset's cursor instead of clicking in the grid; the pages and the title follow
    // the current record. A failed assertion leaves this helper but not the test that called it.
    static void select(TfrmEditUsers *f, const QString &user)
    {
        ASSERT_TRUE(f->qryUsers_->locate(QStringLiteral("USERNAME"), user));
    }

    // Finds a row by its ActionName and gives -1 when it is absent, which some tests expect. For
    // an output this field holds the plain output name, such as "Sales Order", without the kind
    // shown in the description.
    static int securityRow(TfrmEditUsers *f, const QString &name)
    {
        for (int i = 0; i < f->DetailLevel->recordCount(); ++i)
            if (f->DetailLevel->valueAt(i, QStringLiteral("ActionName")).toString() == name)
                return i;
        return -1;
    }

    // Ticks (or clears) a row of the Security Access grid as a click does.
    static void tick(TfrmEditUsers *f, const QString &name, bool granted)
    {
        // Stops before a row of -1 could be used as a model index.
        const int row = securityRow(f, name);
        ASSERT_GE(row, 0) << name.toStdString();
        const int column = columnOf(f->SecurityView, QStringLiteral("AccessGranted"));
        // Sending the check state through the model uses the grid's own rules for changing a cell.
        // A permitted change is stored at once, so tests read the table straight after this call
        // without pressing Save.
        f->SecurityView->model()->setData(f->SecurityView->model()->index(row, column),
                                          granted ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    // Sets a user's inheritance on the Options page and saves.
    static void inherit(TfrmEditUsers *f, const QString &user, const QString &from)
    {
        // The user must be selected first, since the options grid shows the current record.
        select(f, user);
        f->pcMaster->setCurrentIndex(TfrmEditUsers::OptionsPage);
        ui::TRecordModel *m = f->OptionsGrid->recordModel();
        // The vertical grid has one row per field, so the position is looked up by field name; a
        // fixed number would break when an option is added above it.
        const int inheritRow = int(f->OptionsGrid->rows().indexOf(f->OptionsGrid->rowByFieldName(QStringLiteral("COPYSECURITYRIGHTS"))));
        const int fromRow = int(f->OptionsGrid->rows().indexOf(f->OptionsGrid->rowByFieldName(QStringLiteral("COPYSECURITYUSERNAME"))));
        m->setData(m->index(inheritRow, 0), Qt::Checked, Qt::CheckStateRole);
        // The source is written as plain text, past the pick list, which lets a test offer values
        // such as "admin" in lower case or an empty name.
        m->setData(m->index(fromRow, 0), from, Qt::EditRole);
        // When the save is refused the row stays in edit mode, and the caller has to cancel it
        // before going on.
        QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    }

    // Gives an empty text when nothing was shown, because last() may not be called on an empty
    // list.
    QString lastMessage() const
    {
        const QStringList texts = messageTexts();
        return texts.isEmpty() ? QString() : texts.last();
    }
};

TEST_F(UsersTest, AddedUserIsStoredInUpperCaseWithNoRights)
{
    TfrmEditUsers *f = openUsers();
    // The title names the current record, which is ADMIN while no other user exists.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Users ( ADMIN )"));
    // Typed in lower case, so the stored JSMITH shows that the name is converted on the way to the
    // table.
    addUser(f, QStringLiteral("jsmith"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from USERMASTER where USERNAME='JSMITH'")).toInt(), 1);
    EXPECT_TRUE(stored(QStringLiteral("JSMITH"), "SECMOD").isEmpty());
    EXPECT_TRUE(stored(QStringLiteral("JSMITH"), "SECREP").isEmpty());
    EXPECT_EQ(stored(QStringLiteral("JSMITH"), "ADLEVEL"), QStringLiteral("0"));
    // The initial password is the installation's, kept as a hash and never
    // shown.
    EXPECT_TRUE(core::passwordMatches(stored(QStringLiteral("JSMITH"), "PWORD"), QStringLiteral("ZORB")));
    EXPECT_TRUE(messageTexts().contains(QStringLiteral(
        "The password for this user will be set to the default password you may change this after logging in and "
        "selecting \"Change Password\" from the File menu")));
    // The whole list of messages is searched, so a password slipping into some other message would
    // be found too.
    for (const QString &text : messageTexts())
        EXPECT_FALSE(text.contains(QLatin1String("ZORB"))) << text.toStdString();
    // After adding, the cursor stands on the new user, so what follows acts on JSMITH without a
    // select.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Users ( JSMITH )"));
    EXPECT_TRUE(f->pcMaster->isTabEnabled(TfrmEditUsers::SecurityPage));
    // Enter on the list opens the user's rights.
    QTest::keyClick(f->DBView, Qt::Key_Return);
    EXPECT_EQ(f->pcMaster->currentIndex(), TfrmEditUsers::SecurityPage);
    // An administrator's rights are all of them: there is nothing to tick.
    f->pcMaster->setCurrentIndex(TfrmEditUsers::UsersPage);
    select(f, QStringLiteral("ADMIN"));
    EXPECT_FALSE(f->pcMaster->isTabEnabled(TfrmEditUsers::SecurityPage));
}

TEST_F(UsersTest, TheInstallationsDefaultPasswordIsUsed)
{
    // The setting is written before the user is added, and the password must then come from it.
    // The second check below makes sure that the built-in default no longer matches.
    settings::writeValue(settings::Hive::LocalMachine, core::defaultAdministratorPasswordSetting(),
                         QStringLiteral("TIGER"));
    TfrmEditUsers *f = openUsers();
    addUser(f, QStringLiteral("clerk"));
    EXPECT_TRUE(core::passwordMatches(stored(QStringLiteral("CLERK"), "PWORD"), QStringLiteral("TIGER")));
    EXPECT_FALSE(core::passwordMatches(stored(QStringLiteral("CLERK"), "PWORD"), QStringLiteral("ZORB")));
    for (const QString &text : messageTexts())
        EXPECT_FALSE(text.contains(QLatin1String("TIGER"))) << text.toStdString();
}

TEST_F(UsersTest, NewUserDialogRefusesBadNames)
{
    struct Case {
        const char *typed;
        const char *message;
    };
    // The first name collides with ADMIN although it is typed in lower case. Three blanks are
    // reported as a missing name and not as a name with spaces, so the test for an empty name has
    // to work on the trimmed text or come out ahead of the one for spaces.
    const Case cases[] = {
        {"admin", "Sorry, this user already exists"},
        {"   ", "You must provide a username"},
        {"j smith", "The username contains spaces, please remove them"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        ui::clearShownMessages();
        // The dialog is built but not run, and its OK handler is called directly, so no modal loop
        // has to be ended after a refusal.
        setup::TfrmNewUser dialog;
        QTest::keyClicks(dialog.edtUsername, QLatin1String(c.typed));
        dialog.btnOKClick();
        EXPECT_EQ(messageTexts(), QStringList{QLatin1String(c.message)});
        // Rejected is also the result a QDialog starts with, so this shows that the handler did
        // not accept the dialog.
        EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
    }
    // Closed with the window's close box: nothing is accepted.
    whenModal([](QWidget *modal) { modal->close(); });
    // The argument says whether the user type is locked; here it is free and the dialog is simply
    // closed.
    EXPECT_FALSE(setup::AddNewUser(false).Accepted);
    // Locked, the user type cannot be changed.
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<setup::TfrmNewUser *>(modal);
        EXPECT_FALSE(dialog->gbxUserType->isEnabled());
        // A disabled group box stops the user's clicks but not a call to setChecked. The result
        // must therefore still report a normal user, which the last check of this test confirms.
        dialog->rbAdministrator->setChecked(true);
        dialog->edtUsername->setText(QStringLiteral("COPYUSER"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    const setup::NewUserResult r = setup::AddNewUser(true);
    EXPECT_TRUE(r.Accepted);
    EXPECT_FALSE(r.IsAdministrator);
}

// Ticks are stored as the action names and output entries the rest of the
// program reads.
TEST_F(UsersTest, TicksAreStoredAsTheRightsLists)
{
    insertUser(QStringLiteral("JSMITH"));
    TfrmEditUsers *f = openUsers();
    select(f, QStringLiteral("JSMITH"));
    // Showing the page fills DetailLevel for the current user, so the user has to be selected
    // before the switch.
    f->pcMaster->setCurrentIndex(TfrmEditUsers::SecurityPage);
    ASSERT_EQ(f->pcMaster->currentIndex(), TfrmEditUsers::SecurityPage);

    // What the grid lists: no help, report-button or exempt actions, no "&".
    EXPECT_LT(securityRow(f, QStringLiteral("acFileExit")), 0);
    EXPECT_LT(securityRow(f, QStringLiteral("acHelpContents")), 0);
    // The whole list is scanned, since one wrongly listed action could stand in any row.
    for (int i = 0; i < f->DetailLevel->recordCount(); ++i) {
        EXPECT_FALSE(f->DetailLevel->valueAt(i, QStringLiteral("ActionName")).toString().contains(QLatin1String("acBTN")));
        EXPECT_FALSE(f->DetailLevel->valueAt(i, QStringLiteral("ActionDescription")).toString().contains(QLatin1Char('&')));
    }
    // The description is the output name with its kind added, while the row is found by the bare
    // name.
    EXPECT_EQ(f->DetailLevel->valueAt(securityRow(f, QStringLiteral("Sales Order")), QStringLiteral("ActionDescription")),
              QStringLiteral("Sales Order (Report)"));
    EXPECT_EQ(f->DetailLevel->valueAt(securityRow(f, QStringLiteral("Sales Chart")), QStringLiteral("ActionDescription")),
              QStringLiteral("Sales Chart (View)"));

    tick(f, QStringLiteral("Sales Order"), true);
    // A list is stored as comma text, in which an entry with a space is quoted: Sales Order with
    // its number becomes "Sales Order[0]" in quotes, while acSalesOrders further down stays bare.
    EXPECT_EQ(stored(QStringLiteral("JSMITH"), "SECREP"), QStringLiteral("\"Sales Order[0]\""));
    // The lookup ignores case and takes the entry without its quotes, as the lower-case text here
    // shows.
    EXPECT_TRUE(core::RightsListHolds(stored(QStringLiteral("JSMITH"), "SECREP"), QStringLiteral("sales order[0]")));
    tick(f, QStringLiteral("Sales Chart"), true);
    tick(f, QStringLiteral("acSalesOrders"), true);
    // Sales Order was ticked first, yet Sales Chart comes first in the stored list, so the order
    // is not the order of ticking.
    EXPECT_EQ(core::ParseCommaText(stored(QStringLiteral("JSMITH"), "SECREP")),
              (QStringList{QStringLiteral("Sales Chart[1]"), QStringLiteral("Sales Order[0]")}));
    EXPECT_EQ(stored(QStringLiteral("JSMITH"), "SECMOD"), QStringLiteral("acSalesOrders"));

    // Shown again, the grid finds the stored entries.
    f->pcMaster->setCurrentIndex(TfrmEditUsers::UsersPage);
    f->pcMaster->setCurrentIndex(TfrmEditUsers::SecurityPage);
    for (const char *name : {"Sales Order", "Sales Chart", "acSalesOrders"})
        EXPECT_TRUE(f->DetailLevel->valueAt(securityRow(f, QLatin1String(name)), QStringLiteral("AccessGranted")).toBool())
            << name;

    // Clearing one category clears only its rows and saves once.
    select(f, QStringLiteral("JSMITH"));
    f->pcMaster->setCurrentIndex(TfrmEditUsers::UsersPage);
    f->pcMaster->setCurrentIndex(TfrmEditUsers::SecurityPage);
    // The current row decides which category is meant, so it is set before the call. The first
    // argument clears instead of grants, the second limits the change to that category: both
    // outputs lose their right and acSalesOrders keeps its own.
    f->DetailLevel->moveTo(securityRow(f, QStringLiteral("Sales Order")));
    f->SetAllAccess(false, true);
    EXPECT_TRUE(stored(QStringLiteral("JSMITH"), "SECREP").isEmpty());
    EXPECT_FALSE(stored(QStringLiteral("JSMITH"), "SECMOD").isEmpty());
}

// A user who inherits from JSMITH (directly or through another who does)
// has JSMITH's new right as soon as it is ticked, whatever the order of the
// rows.
TEST_F(UsersTest, InheritorsTakeNewRightsAtOnce)
{
    // CAROL copies from BOB and is inserted before him, so a single pass in table order would hand
    // her BOB's rights before he had received them. BOB's own link to JSMITH is made through the
    // screen.
    insertUser(QStringLiteral("CAROL"), false, QStringLiteral("BOB"));
    insertUser(QStringLiteral("JSMITH"));
    insertUser(QStringLiteral("BOB"));
    TfrmEditUsers *f = openUsers();
    inherit(f, QStringLiteral("BOB"), QStringLiteral("JSMITH"));
    // An empty list of messages means the save was accepted; the text is printed so that a refusal
    // explains the failure.
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(QStringLiteral("BOB"), "COPYSECURITYUSERNAME"), QStringLiteral("JSMITH"));
    select(f, QStringLiteral("BOB"));
    // While BOB inherits, his rights are not his to tick, so the page is closed to him.
    EXPECT_FALSE(f->pcMaster->isTabEnabled(TfrmEditUsers::SecurityPage));

    select(f, QStringLiteral("JSMITH"));
    f->pcMaster->setCurrentIndex(TfrmEditUsers::SecurityPage);
    tick(f, QStringLiteral("Sales Order"), true);
    // One tick on JSMITH must reach BOB directly and CAROL through BOB, with the same stored text
    // for all three.
    for (const char *user : {"JSMITH", "BOB", "CAROL"})
        EXPECT_EQ(stored(QLatin1String(user), "SECREP"), QStringLiteral("\"Sales Order[0]\"")) << user;
}

// The button of "Inherit From" opens the users' pick list; the user chosen
// there is the one whose rights are inherited.
TEST_F(UsersTest, InheritFromIsChosenFromTheUsersPickList)
{
    insertUser(QStringLiteral("JSMITH"));
    insertUser(QStringLiteral("BOB"));
    TfrmEditUsers *f = openUsers();
    select(f, QStringLiteral("BOB"));
    f->pcMaster->setCurrentIndex(TfrmEditUsers::OptionsPage);
    ui::TDBVerticalGrid *grid = f->OptionsGrid;
    ui::TRecordModel *m = grid->recordModel();
    const int inheritRow = int(grid->rows().indexOf(grid->rowByFieldName(QStringLiteral("COPYSECURITYRIGHTS"))));
    const int fromRow = int(grid->rows().indexOf(grid->rowByFieldName(QStringLiteral("COPYSECURITYUSERNAME"))));
    m->setData(m->index(inheritRow, 0), Qt::Checked, Qt::CheckStateRole);

    QStringList offered;
    QString title;
    // The locals may be captured by reference because the handler runs during the button click
    // below, while they still exist.
    whenModal([&](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr);
        title = lookup->windowTitle();
        const int column = int(lookup->DBView->columns().indexOf(lookup->DBView->columnByFieldName(QStringLiteral("USERNAME"))));
        ASSERT_GE(column, 0);
        // The rows are collected in display order, so the position of JSMITH in this list is also
        // the row to focus.
        for (int row = 0; row < lookup->DBView->dataModel()->rowCount(); ++row)
            offered << lookup->DBView->dataModel()->text(row, column);
        lookup->DBView->setFocusedRow(int(offered.indexOf(QStringLiteral("JSMITH"))));
        lookup->btnClose->click();
    });
    const QModelIndex from = m->index(fromRow, 0);
    grid->setFocus();
    grid->setCurrentIndex(from);
    // The editor with the button exists only while the cell is being edited; indexWidget finds it
    // once editing has begun.
    grid->edit(from);
    auto *edit = qobject_cast<ui::TButtonEdit *>(grid->indexWidget(from));
    ASSERT_NE(edit, nullptr);
    // Button 0 opens the lookup, and the handler above chooses a user and closes it before this
    // call returns.
    edit->clickButton(0);
    QCoreApplication::processEvents();

    EXPECT_EQ(title, QStringLiteral("Select a User Name"));
    // The list offers BOB himself and the administrator as well. Choosing one of them is refused
    // by the save, as the test of the refusals shows.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ADMIN"), QStringLiteral("BOB"), QStringLiteral("JSMITH")}));
    // The choice is already in the dataset here, and the checks after Save show that it also
    // reaches the table.
    EXPECT_EQ(f->qryUsers_->fieldByName(QStringLiteral("COPYSECURITYUSERNAME")).asString(), QStringLiteral("JSMITH"));
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("BOB"), "COPYSECURITYUSERNAME"), QStringLiteral("JSMITH"));
    EXPECT_EQ(stored(QStringLiteral("BOB"), "COPYSECURITYRIGHTS"), QStringLiteral("1"));
}

// Works on plain rows without a database. A row holds the user, the inherit flag, the source and
// the two rights lists.
TEST(UserRights, InheritanceResolvesAlongTheChain)
{
    using core::InheritanceRow;
    // A takes from B and B from C, with A listed first, so the answer has to follow the links and
    // not the row order. The text "old" must be replaced by C's lists. D names a user who is not
    // there, and E and F name one another.
    const QList<InheritanceRow> rows = {
        {QStringLiteral("A"), true, QStringLiteral("B"), QStringLiteral("old"), QString()},
        {QStringLiteral("B"), true, QStringLiteral("C"), QStringLiteral("old"), QString()},
        {QStringLiteral("C"), false, QString(), QStringLiteral("acItems"), QStringLiteral("\"Sales Order[0]\"")},
        {QStringLiteral("D"), true, QStringLiteral("GONE"), QStringLiteral("acItems"), QString()},
        {QStringLiteral("E"), true, QStringLiteral("F"), QStringLiteral("acItems"), QString()},
        {QStringLiteral("F"), true, QStringLiteral("E"), QStringLiteral("acItems"), QString()},
    };
    QHash<QString, QPair<QString, QString>> got;
    for (const InheritanceRow &r : core::ResolveInheritedRights(rows))
        got.insert(r.UserName, {r.SecMod, r.SecRep});
    // Five of the six rows come back: C inherits from nobody, so there is nothing to change for
    // that user.
    EXPECT_EQ(got.size(), 5);
    const QPair<QString, QString> fromC{QStringLiteral("acItems"), QStringLiteral("\"Sales Order[0]\"")};
    EXPECT_EQ(got.value(QStringLiteral("A")), fromC);
    EXPECT_EQ(got.value(QStringLiteral("B")), fromC);
    // A missing source or a circle gives no rights.
    for (const char *user : {"D", "E", "F"})
        EXPECT_EQ(got.value(QLatin1String(user)), (QPair<QString, QString>{})) << user;
    // The number in the entry is not simply the output type: type 3 gives 1 while type 4 keeps its
    // 4.
    EXPECT_EQ(core::OutputRightsEntry(QStringLiteral("Stock"), 3), QStringLiteral("Stock[1]"));
    EXPECT_EQ(core::OutputRightsEntry(QStringLiteral("Stock"), 4), QStringLiteral("Stock[4]"));
}

// Inheriting is refused without a source, from an administrator, and where
// it would close a circle; the row stays as the user left it.
TEST_F(UsersTest, InheritanceRefusals)
{
    // JSMITH already inherits from BOB, which makes the later attempt of BOB to inherit from
    // JSMITH a circle of two. BOB inheriting from himself is the shortest circle.
    insertUser(QStringLiteral("JSMITH"), false, QStringLiteral("BOB"));
    insertUser(QStringLiteral("BOB"));
    struct Case {
        const char *user;
        const char *from;
        QString message;
    };
    // The administrator is offered in both cases of letters, because the comparison must not
    // depend on how the name was typed.
    const Case cases[] = {
        {"BOB", "", setup::kInheritWithoutSource},
        {"BOB", "ADMIN", QStringLiteral("Sorry you cannot inherit security from an Admin user")},
        {"BOB", "admin", QStringLiteral("Sorry you cannot inherit security from an Admin user")},
        {"BOB", "JSMITH", setup::kInheritCircle},
        {"BOB", "BOB", setup::kInheritCircle},
    };
    TfrmEditUsers *f = openUsers();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.user) + " from " + c.from);
        ui::clearShownMessages();
        inherit(f, QLatin1String(c.user), QLatin1String(c.from));
        EXPECT_EQ(lastMessage(), c.message);
        EXPECT_TRUE(f->qryUsers_->isEditing());
        // The table still has the flag at 0 although the edited row has it ticked, so the refusal
        // came before anything was written.
        EXPECT_EQ(stored(QLatin1String(c.user), "COPYSECURITYRIGHTS"), QStringLiteral("0"));
        // Without the cancel the next case would begin on a row that still holds the refused
        // values.
        f->qryUsers_->cancel();
    }
}

TEST_F(UsersTest, DeletingUsers)
{
    insertUser(QStringLiteral("JSMITH"));
    // Rows in two other tables carry the user's name, so the test can show that they go together
    // with the user.
    exec(QStringLiteral("insert into WORKFLOWS (USERNAME, WORKFLOWCAPTION, WORKFLOWSEQUENCE) values ('JSMITH', 'Sales', 10)"));
    exec(QStringLiteral("insert into OPCENTRESECURITY (USERNAME, EXCLUSIONTYPE, ACTIVITYTYPEEXCLUDED) "
                        "values ('JSMITH', 'KPI', 'Open Orders')"));
    TfrmEditUsers *f = openUsers();
    auto *del = f->findChild<QPushButton *>(QStringLiteral("btnDelete"));

    // ADMIN is both the signed-in user and the administrator, and the refusal about the signed-in
    // user is the one that is given.
    select(f, QStringLiteral("ADMIN"));
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("You cannot delete the user that you are currently logged on as"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from USERMASTER")).toInt(), 2);

    select(f, QStringLiteral("JSMITH"));
    // The question is answered with No first, so that the unchanged count proves that the answer
    // is respected. The answer is then changed to Yes and the same button pressed again.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrNo); });
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Delete This User?"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from USERMASTER")).toInt(), 2);
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from USERMASTER where USERNAME='JSMITH'")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from WORKFLOWS")).toInt(), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OPCENTRESECURITY")).toInt(), 0);

    // The last administrator of a table of one stays.
    signIn(QStringLiteral("SUPPORT"), true);
    select(f, QStringLiteral("ADMIN"));
    QTest::mouseClick(del, Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("You cannot delete the default administrator"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from USERMASTER")).toInt(), 1);
}

// When the last user goes the table gets the default administrator again.
TEST_F(UsersTest, DeletingTheLastUserRecreatesTheAdministrator)
{
    // With the table emptied, CLERK becomes its single row. He is neither an administrator nor the
    // signed-in SUPPORT, so neither of the refusals for those applies.
    exec(QStringLiteral("delete from USERMASTER"));
    insertUser(QStringLiteral("CLERK"));
    signIn(QStringLiteral("SUPPORT"), true);
    TfrmEditUsers *f = openUsers();
    select(f, QStringLiteral("CLERK"));
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnDelete")), Qt::LeftButton);
    // Name and level are read as one value, so ADMIN:1 shows that the new row is an administrator.
    EXPECT_EQ(committed(QStringLiteral("select USERNAME || ':' || ADLEVEL from USERMASTER")).toString(),
              QStringLiteral("ADMIN:1"));
    EXPECT_TRUE(core::passwordMatches(stored(QStringLiteral("ADMIN"), "PWORD"), QStringLiteral("ZORB")));
    // The open screen has to show the recreated row too, not just the table.
    EXPECT_EQ(f->qryUsers_->recordCount(), 1);
}

TEST_F(UsersTest, ResetAndCopyGiveTheDefaultPassword)
{
    // The user gets both rights lists, an option and a workflow, so the copy made later can be
    // compared in each of these parts.
    insertUser(QStringLiteral("JSMITH"), false, QString(), QStringLiteral("acSalesOrders"),
               QStringLiteral("\"Sales Order[0]\""));
    // The password is emptied so that a match afterwards can only come from the reset.
    exec(QStringLiteral("update USERMASTER set PWORD='', FIRSTNAME='John', HIDEITEMBUYPRICES=1 where USERNAME='JSMITH'"));
    exec(QStringLiteral("insert into WORKFLOWS (USERNAME, WORKFLOWCAPTION, WORKFLOWFILENAME, WORKFLOWSEQUENCE) "
                        "values ('JSMITH', 'Sales', 'sales.dat', 10)"));
    TfrmEditUsers *f = openUsers();
    select(f, QStringLiteral("JSMITH"));
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnResetPW")), Qt::LeftButton);
    // The question appears somewhere in the list and the confirmation is its last entry, so the
    // reset was asked about before it was reported as done.
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("Reset This User's Password To the default password")));
    EXPECT_EQ(lastMessage(), QStringLiteral("User's Password Reset To the default password"));
    EXPECT_TRUE(core::passwordMatches(stored(QStringLiteral("JSMITH"), "PWORD"), QStringLiteral("ZORB")));

    select(f, QStringLiteral("JSMITH"));
    whenModal([](QWidget *modal) {
        auto *dialog = qobject_cast<setup::TfrmNewUser *>(modal);
        ASSERT_NE(dialog, nullptr);
        // A copy takes its level from the copied user, so the choice of user type is locked.
        EXPECT_FALSE(dialog->gbxUserType->isEnabled());
        QTest::keyClicks(dialog->edtUsername, QStringLiteral("jcopy"));
        // The first name typed here must win over John from the copied row, while fields the
        // dialog does not fill in come from that row.
        QTest::keyClicks(dialog->edtFirstName, QStringLiteral("Jane"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnCopyUser")), Qt::LeftButton);
    EXPECT_EQ(stored(QStringLiteral("JCOPY"), "FIRSTNAME"), QStringLiteral("Jane"));
    EXPECT_EQ(stored(QStringLiteral("JCOPY"), "SECMOD"), QStringLiteral("acSalesOrders"));
    EXPECT_EQ(stored(QStringLiteral("JCOPY"), "SECREP"), QStringLiteral("\"Sales Order[0]\""));
    EXPECT_EQ(stored(QStringLiteral("JCOPY"), "HIDEITEMBUYPRICES"), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("JCOPY"), "ADLEVEL"), QStringLiteral("0"));
    // JSMITH's password is the default one by now, and the copy must match the default as well.
    EXPECT_TRUE(core::passwordMatches(stored(QStringLiteral("JCOPY"), "PWORD"), QStringLiteral("ZORB")));
    // The workflow is a row of its own in another table, so the copy has to add one under the new
    // name with the same caption and file.
    EXPECT_EQ(committed(QStringLiteral("select WORKFLOWCAPTION || ':' || WORKFLOWFILENAME from WORKFLOWS "
                                       "where USERNAME='JCOPY'"))
                  .toString(),
              QStringLiteral("Sales:sales.dat"));
    for (const QString &text : messageTexts())
        EXPECT_FALSE(text.contains(QLatin1String("ZORB"))) << text.toStdString();
}

// A user who is no administrator may use the screen but cannot raise a
// level, grant rights, copy users or reset another user's password.
TEST_F(UsersTest, OnlyAnAdministratorRaisesLevelsOrGrantsRights)
{
    // CLERK is no administrator but holds the right acUserSecurity. JSMITH has no rights at all,
    // so a right that slips through shows in an empty column.
    insertUser(QStringLiteral("CLERK"), false, QString(), QStringLiteral("acUserSecurity"));
    insertUser(QStringLiteral("JSMITH"));
    signIn(QStringLiteral("CLERK"), false);
    TfrmEditUsers *f = openUsers();

    // The level, directly in the row.
    select(f, QStringLiteral("JSMITH"));
    // The level is set in the dataset itself and not through a control, so the refusal must come
    // from the save and not from a disabled field.
    f->qryUsers_->edit();
    f->qryUsers_->fieldByName(QStringLiteral("ADLEVEL")).setValue(1);
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnSave")), Qt::LeftButton);
    EXPECT_EQ(lastMessage(), setup::kAdministratorOnly);
    EXPECT_EQ(stored(QStringLiteral("JSMITH"), "ADLEVEL"), QStringLiteral("0"));
    f->qryUsers_->cancel();

    // The rights of others and his own, by tick or by inheritance.
    f->pcMaster->setCurrentIndex(TfrmEditUsers::SecurityPage);
    // The column is read only, and the tick sent through the model just after it must be turned
    // away too.
    EXPECT_TRUE(f->SecurityView->columnByFieldName(QStringLiteral("AccessGranted"))->readOnly);
    tick(f, QStringLiteral("acSalesOrders"), true);
    EXPECT_TRUE(stored(QStringLiteral("JSMITH"), "SECMOD").isEmpty());
    ui::clearShownMessages();
    // The method is called without its button, inside RunHandler, and the refusal then appears
    // among the messages. The list is emptied before the call, so the message cannot be one left
    // from the save above.
    core::RunHandler([&] { f->SetAllAccess(true, false); });
    EXPECT_EQ(lastMessage(), setup::kAdministratorOnly);
    EXPECT_TRUE(stored(QStringLiteral("JSMITH"), "SECMOD").isEmpty());
    f->pcMaster->setCurrentIndex(TfrmEditUsers::UsersPage);
    ui::clearShownMessages();
    // Here CLERK tries it on his own row: taking over another user's rights counts as granting
    // rights.
    inherit(f, QStringLiteral("CLERK"), QStringLiteral("JSMITH"));
    EXPECT_EQ(lastMessage(), setup::kAdministratorOnly);
    EXPECT_EQ(stored(QStringLiteral("CLERK"), "COPYSECURITYRIGHTS"), QStringLiteral("0"));
    // The refused row is still being edited and has to be given up before another user is
    // selected.
    f->qryUsers_->cancel();
    f->pcMaster->setCurrentIndex(TfrmEditUsers::UsersPage);

    // Copying (which copies rights) and resetting another's password.
    select(f, QStringLiteral("JSMITH"));
    ui::clearShownMessages();
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnCopyUser")), Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Only an administrator can copy a user"));
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnResetPW")), Qt::LeftButton);
    EXPECT_EQ(lastMessage(), QStringLiteral("Only an administrator can reset another user's password"));

    // A new user can only be a normal one.
    bool typeLocked = false;
    whenModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<setup::TfrmNewUser *>(modal);
        ASSERT_NE(dialog, nullptr);
        typeLocked = !dialog->gbxUserType->isEnabled();
        // The button is set in code although its group is locked, so the level checked afterwards
        // shows that the lock also holds for the stored result.
        dialog->rbAdministrator->setChecked(true);
        QTest::keyClicks(dialog->edtUsername, QStringLiteral("temp"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(f->findChild<QPushButton *>(QStringLiteral("btnAdd")), Qt::LeftButton);
    EXPECT_TRUE(typeLocked);
    EXPECT_EQ(stored(QStringLiteral("TEMP"), "ADLEVEL"), QStringLiteral("0"));

    // Nor can the rule be gone round by a new row made an administrator.
    f->qryUsers_->append();
    f->qryUsers_->fieldByName(QStringLiteral("USERNAME")).setValue(QStringLiteral("SNEAKY"));
    f->qryUsers_->fieldByName(QStringLiteral("ADLEVEL")).setValue(1);
    // The row is posted by the dataset without the Save button, and the exception shows that the
    // rule sits in the post itself. The cancel then drops the pending row.
    EXPECT_THROW(f->qryUsers_->post(), setup::RecordRefused);
    f->qryUsers_->cancel();
    EXPECT_EQ(committed(QStringLiteral("select count(*) from USERMASTER where USERNAME='SNEAKY'")).toInt(), 0);
}

} // namespace

namespace {

// The window keeps the user's size under "UserSecurity", and a save of the
// signed-in user's row by any path refreshes that user's options at once.
TEST_F(UsersTest, SizeIsKeptAndTheSignedInUsersOptionsFollowEveryPost)
{
    insertUser(QStringLiteral("CLERK"));
    // Changing the name alone makes CLERK's row that of the signed-in user, without a full
    // sign-in.
    core::run().CurrentUserName = QStringLiteral("CLERK");
    // The subsystems read their options from the posted row.
    static bool approvals = false;
    // A static is initialised once in a run of the program, so the value is also cleared here in
    // case the test is repeated. Being static, it outlives the test, and the registered reader can
    // use it without a capture.
    approvals = false;
    core::RegisterUserSettingsReader(
        [](const core::UserRow &row) { approvals = core::UserFlag(row, "ALLOWAPPROVALS"); }, nullptr);
    TfrmEditUsers *f = openUsers();
    ASSERT_TRUE(f->qryUsers_->locate(QStringLiteral("USERNAME"), QStringLiteral("CLERK")));
    // Posted by the dataset itself, not by Save.
    f->qryUsers_->edit();
    f->qryUsers_->fieldByName(QStringLiteral("ALLOWAPPROVALS")).setValue(1);
    f->qryUsers_->fieldByName(QStringLiteral("DISABLEWORKFLOWEDIT")).setValue(1);
    // Save is left out on purpose: the reader and the core settings must follow the post itself,
    // whichever code starts it.
    f->qryUsers_->post();
    EXPECT_TRUE(approvals);
    EXPECT_TRUE(core::coreSettings().DisableWorkflowEdit);

    // The size is stored on closing, so the stored width is read after the close. The second
    // screen then shows that both width and height are restored.
    f->resize(900, 640);
    f->close();
    EXPECT_EQ(settings::readValue(settings::Hive::CurrentUser,
                                  QStringLiteral("\\Software\\Tarvane\\UserSecurity\\Width"))
                  .toInt(),
              900);
    TfrmEditUsers *again = openUsers();
    EXPECT_EQ(again->size(), QSize(900, 640));
    again->close();
}

} // namespace

namespace {

using setup::TfrmEditUsers;

// The pages of a user's desktop views, workflows and operations-centre
// exclusions, typed into as the user does.
class UserPagesTest : public UsersTest {
protected:
    // Finds a control by type and object name and reports a missing one by that name. A control of
    // another type under the same name counts as missing.
    template <class T> static T *w(TfrmEditUsers *f, const char *name)
    {
        T *found = f->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The events are processed after the click so that queued work has run before the test looks
    // at the result.
    static void click(TfrmEditUsers *f, const char *button)
    {
        QTest::mouseClick(w<QPushButton>(f, button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Which rows the buttons act on depends on where the focus is, so the focus change is
    // delivered before the next step.
    static void focusInto(QWidget *widget)
    {
        widget->setFocus();
        QCoreApplication::processEvents();
    }

    // A tick, as the keyboard gives it.
    static void toggle(TfrmEditUsers *f, const char *box)
    {
        // The box takes the focus before the space bar is sent, as it would for a user. On the
        // workflow page this also hands the buttons to the user's row.
        auto *b = w<QCheckBox>(f, box);
        focusInto(b);
        QTest::keyClick(b, Qt::Key_Space);
        QCoreApplication::processEvents();
    }

    static bool shown(TfrmEditUsers *f, const char *button)
    {
        // isHidden tells whether the button itself was hidden, whereas isVisible would also be
        // false when a parent is not shown.
        return !w<QPushButton>(f, button)->isHidden();
    }

    // Picks a word in the drop-down cell as the user does: typed, then Tab.
    static void chooseInCell(ui::TGridDBTableView *view, int row, int column, const QString &word)
    {
        const QModelIndex at = view->model()->index(row, column);
        view->setFocus();
        view->setCurrentIndex(at);
        // Editing has to begin before the combo box exists. The word typed is checked in the box
        // first, so a word missing from the list fails here and not later as a wrong value in the
        // table.
        view->edit(at);
        auto *combo = qobject_cast<QComboBox *>(view->indexWidget(at));
        ASSERT_NE(combo, nullptr);
        QTest::keyClicks(combo, word);
        QCoreApplication::processEvents();
        ASSERT_EQ(combo->currentText(), word);
        // Tab ends the editing and hands the chosen word to the record.
        QTest::keyClick(combo, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
};

// The main window as the Users screen asks it: what it was asked to do,
// and a canvas that reads a drawing file holding "drawing".
struct CountingDesktop final : core::DesktopHost {
    // The counters add up over the life of the object, so a test that opens several screens
    // compares running totals.
    int closedViews = 0;
    int tabs = 0;
    int workflowButtons = 0;
    bool SaveDesktopTiles() override { return true; }
    bool ReloadDesktopTiles() override { return true; }
    bool LoadTiles(bool) override { return true; }
    bool RecordAssignedEntry(QAction *) override { return true; }
    // The comma operator counts the call and still returns true, which reports the request as
    // carried out.
    bool CloseDesktopViews() override { return ++closedViews, true; }
    bool SetDesktopTabs() override { return ++tabs, true; }
    bool GenerateWorkflowButtons() override { return ++workflowButtons, true; }
    bool LoadWorkflowDrawing(const QString &Path, QGraphicsScene &Scene) override
    {
        QFile file(Path);
        // Anything but exactly the text "drawing" is refused, so a missing file and a file with
        // other content take the same path. A good file adds one item, which the preview test
        // counts in the scene.
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != "drawing")
            return false;
        Scene.addText(QStringLiteral("drawing"));
        return true;
    }
};

// Installs the host for as long as this object lives and removes it again, also when an assertion
// leaves the test early. It has to be declared after the host: locals are destroyed in reverse
// order, so the pointer is withdrawn before the host is gone.
struct InstalledDesktop {
    explicit InstalledDesktop(core::DesktopHost *host) { core::installDesktopHost(host); }
    ~InstalledDesktop() { core::installDesktopHost(nullptr); }
};

// A quadrant's view is picked among the outputs of its type, a new type
// empties it, the interval counts only with auto refresh, and the save
// gives the defaults: no view means no type and no refresh, an interval of
// 0 is 5 minutes.
TEST_F(UserPagesTest, DesktopViewsFollowTheirTypesAndSaveWithTheirDefaults)
{
    insertUser(QStringLiteral("JSMITH"));
    // The quadrants begin in different states: the first has a type and a view, the second a type
    // with auto refresh but no view, and the third nothing.
    exec(QStringLiteral("update USERMASTER set VIEWTYPE_1='Analysis', DESKTOPVIEW_1='Old View', "
                        "VIEWTYPE_2='Pivot', AUTOREFRESH_2=1, REFRESHINTERVAL_2=15 where USERNAME='JSMITH'"));
    TfrmEditUsers *f = openUsers();
    select(f, QStringLiteral("JSMITH"));
    f->pcMaster->setCurrentIndex(TfrmEditUsers::DesktopViewsPage);
    ASSERT_EQ(f->pcMaster->currentIndex(), TfrmEditUsers::DesktopViewsPage);
    auto *view1 = w<ui::TButtonEdit>(f, "edtDesktopView1");
    auto *interval1 = w<QSpinBox>(f, "spnRefreshInterval1");
    EXPECT_TRUE(view1->isEnabled());
    // The tag follows the type chosen: 1141 for Analysis, 1143 for Pivot, and 1142 once the type
    // becomes Chart.
    EXPECT_EQ(view1->tag(), 1141);
    EXPECT_EQ(view1->text(), QStringLiteral("Old View"));
    // Without a type there is nothing to pick from, so the view is closed.
    EXPECT_FALSE(w<ui::TButtonEdit>(f, "edtDesktopView3")->isEnabled());
    EXPECT_EQ(w<ui::TButtonEdit>(f, "edtDesktopView2")->tag(), 1143);
    EXPECT_FALSE(interval1->isEnabled());
    // The second quadrant has auto refresh on and its interval is open; the first has it off and
    // its interval is closed.
    EXPECT_TRUE(w<QSpinBox>(f, "spnRefreshInterval2")->isEnabled());

    // "Chart": the old view goes, the lookup offers the charts.
    auto *type1 = w<QComboBox>(f, "cbxViewType1");
    focusInto(type1);
    // One step down from Analysis is Chart, so the order of the drop-down list matters to this
    // line.
    QTest::keyClick(type1, Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->qryUsers_->fieldByName(QStringLiteral("VIEWTYPE_1")).asString(), QStringLiteral("Chart"));
    // The old view belonged to the Analysis type, so the change of type must set the field to null
    // and not merely empty the control.
    EXPECT_TRUE(f->qryUsers_->fieldByName(QStringLiteral("DESKTOPVIEW_1")).isNull());
    EXPECT_TRUE(view1->text().isEmpty());
    EXPECT_EQ(view1->tag(), 1142);
    focusInto(view1);
    QTest::keyClicks(view1, QStringLiteral("Sales Chart"));
    // Tab leaves the control, so the typed view is in the record before the next control is used.
    QTest::keyClick(view1, Qt::Key_Tab);
    QCoreApplication::processEvents();
    toggle(f, "chbxAutoRefresh1");
    EXPECT_TRUE(interval1->isEnabled());
    toggle(f, "chbxEnableDesktopViews");
    // The second quadrant keeps its type but has no view; the third is
    // set to a type and back to none.
    auto *view2 = w<ui::TButtonEdit>(f, "edtDesktopView2");
    // The focus enters and leaves the view without typing, so the quadrant reaches the save with a
    // type and no view.
    focusInto(view2);
    EXPECT_TRUE(view2->text().isEmpty());
    auto *type3 = w<QComboBox>(f, "cbxViewType3");
    focusInto(type3);
    QTest::keyClicks(type3, QStringLiteral("Pivot"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(w<ui::TButtonEdit>(f, "edtDesktopView3")->isEnabled());
    // Home goes to the first entry of the list, the blank one, and the field must become null
    // again.
    QTest::keyClick(type3, Qt::Key_Home);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->qryUsers_->fieldByName(QStringLiteral("VIEWTYPE_3")).isNull());
    EXPECT_FALSE(w<ui::TButtonEdit>(f, "edtDesktopView3")->isEnabled());
    click(f, "btnSave");
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();

    // In SQL a null in a joined text makes the whole result null, so this comparison also shows
    // that none of the five columns is null. The interval was left alone and arrives as 5.
    EXPECT_EQ(committed(QStringLiteral("select VIEWTYPE_1 || '|' || DESKTOPVIEW_1 || '|' || AUTOREFRESH_1 || '|' || "
                                       "REFRESHINTERVAL_1 || '|' || ENABLEDESKTOPVIEWS from USERMASTER "
                                       "where USERNAME='JSMITH'"))
                  .toString(),
              QStringLiteral("Chart|Sales Chart|1|5|1"));
    // Pivot was stored for this quadrant at the start, but with no view the save removes the type
    // and turns the refresh from 1 to 0.
    EXPECT_TRUE(committed(QStringLiteral("select VIEWTYPE_2 from USERMASTER where USERNAME='JSMITH'")).isNull());
    EXPECT_EQ(stored(QStringLiteral("JSMITH"), "AUTOREFRESH_2"), QStringLiteral("0"));
    EXPECT_FALSE(w<ui::TButtonEdit>(f, "edtDesktopView2")->isEnabled());
}

// "Start on Workflow" counts only with the workflow on; the switches are
// the user row's while their box has the focus, and the list below takes
// Add, Save, Delete and Cancel when it has the focus.
TEST_F(UserPagesTest, WorkflowSwitchesAndListActOnTheirOwnRows)
{
    insertUser(QStringLiteral("JSMITH"));
    insertUser(QStringLiteral("BOB"));
    QTemporaryDir dir;
    // The file object is kept because the same path is written again later with other content.
    QFile drawing(dir.filePath(QStringLiteral("sales.dat")));
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write("drawing");
    drawing.close();
    exec(QStringLiteral("insert into WORKFLOWS (USERNAME, WORKFLOWCAPTION, WORKFLOWFILENAME, WORKFLOWSEQUENCE) "
                        "values ('JSMITH', 'Sales', :F, 10)"),
         {{QStringLiteral("F"), drawing.fileName()}});
    // BOB's sequence of 40 is higher than JSMITH's 10, which lets the test tell the highest of all
    // users from the highest of one.
    exec(QStringLiteral("insert into WORKFLOWS (USERNAME, WORKFLOWCAPTION, WORKFLOWFILENAME, WORKFLOWSEQUENCE) "
                        "values ('BOB', 'Stock', 'missing.dat', 40)"));
    TfrmEditUsers *f = openUsers();
    select(f, QStringLiteral("JSMITH"));
    f->pcMaster->setCurrentIndex(TfrmEditUsers::WorkflowPage);
    ASSERT_EQ(f->pcMaster->currentIndex(), TfrmEditUsers::WorkflowPage);
    // BOB's row is in the same table, so a count of 1 shows that the list is limited to the
    // selected user.
    EXPECT_EQ(f->qryWorkflows_->recordCount(), 1);

    auto *start = w<QCheckBox>(f, "chbxStartOnWorkflow");
    EXPECT_FALSE(start->isEnabled());
    toggle(f, "chbxEnableWorkflow");
    EXPECT_TRUE(start->isEnabled());
    // The focus is in the box of switches, so Save acts on the user's row, and Add and Delete are
    // hidden because they have no meaning there.
    EXPECT_FALSE(f->workflowListActive());
    EXPECT_FALSE(shown(f, "btnAdd"));
    EXPECT_FALSE(shown(f, "btnDelete"));
    click(f, "btnSave");
    EXPECT_EQ(stored(QStringLiteral("JSMITH"), "ENABLEWORKFLOW"), QStringLiteral("1"));

    // The list: a new row is the user's, 10 above every user's highest.
    focusInto(f->WorkflowView);
    EXPECT_TRUE(f->workflowListActive());
    EXPECT_TRUE(shown(f, "btnAdd"));
    EXPECT_TRUE(shown(f, "btnDelete"));
    click(f, "btnAdd");
    ASSERT_EQ(f->qryWorkflows_->state(), db::DataSetState::Insert);
    // 40 is the highest sequence of any user, and 40 plus 10 is 50. Counting JSMITH's rows alone
    // would give 20.
    EXPECT_EQ(f->qryWorkflows_->fieldByName(QStringLiteral("WORKFLOWSEQUENCE")).asInt(), 50);
    const int row = f->qryWorkflows_->recNo();
    typeIntoCell(f->WorkflowView, row, columnOf(f->WorkflowView, QStringLiteral("WORKFLOWCAPTION")),
                 QStringLiteral("Purchasing"));

    // The browse button: a path of 256 characters is refused, 255 taken.
    const QString longPath = QStringLiteral("/") + QString(254, QLatin1Char('p'));
    QString chosen = longPath + QStringLiteral("x");
    setup::WorkflowFilePrompt before = setup::workflowFilePrompt();
    // The prompt is replaced by one that returns the current value of chosen. The capture is by
    // reference, so the second click gets the shorter path without a new prompt. The former prompt
    // is put back below, while chosen still exists.
    setup::workflowFilePrompt() = [&chosen](QWidget *) { return chosen; };
    const QModelIndex file = f->WorkflowView->model()->index(row, columnOf(f->WorkflowView, QStringLiteral("WORKFLOWFILENAME")));
    f->WorkflowView->setCurrentIndex(file);
    f->WorkflowView->edit(file);
    auto *browse = qobject_cast<ui::TButtonEdit *>(f->WorkflowView->indexWidget(file));
    ASSERT_NE(browse, nullptr);
    ui::clearShownMessages();
    browse->clickButton(0);
    EXPECT_EQ(lastMessage(), setup::kWorkflowPathTooLong);
    // After the refusal the field is still null, so the long path was not cut to fit.
    EXPECT_TRUE(f->qryWorkflows_->fieldByName(QStringLiteral("WORKFLOWFILENAME")).isNull());
    chosen = longPath;
    browse->clickButton(0);
    // Tab closes the cell's editor, so the path is in the record when Save is pressed.
    QTest::keyClick(browse, Qt::Key_Tab);
    QCoreApplication::processEvents();
    setup::workflowFilePrompt() = before;
    click(f, "btnSave");
    // The row is looked up by sequence 50, so the query also confirms that the new number was
    // stored under JSMITH.
    EXPECT_EQ(committed(QStringLiteral("select WORKFLOWCAPTION || '|' || WORKFLOWSEQUENCE || '|' || WORKFLOWFILENAME "
                                       "from WORKFLOWS where USERNAME='JSMITH' and WORKFLOWSEQUENCE=50"))
                  .toString(),
              QStringLiteral("Purchasing|50|") + longPath);

    // The preview shows a drawing the canvas reads, nothing otherwise:
    // not without a desktop, not for a file that is missing or no drawing.
    ASSERT_TRUE(f->qryWorkflows_->locate(QStringLiteral("WORKFLOWCAPTION"), QStringLiteral("Sales")));
    // No desktop host is installed at this point, so there is nobody to read the drawing and the
    // preview stays hidden although the file is good.
    f->pcWorkflow->setCurrentWidget(f->tsPreview);
    EXPECT_TRUE(f->fcPreview->isHidden());
    // The preview is loaded on changing to its page, so the test goes back to the list before each
    // new attempt.
    f->pcWorkflow->setCurrentWidget(f->tsWorkflows);
    CountingDesktop canvas;
    const InstalledDesktop installed(&canvas);
    f->pcWorkflow->setCurrentWidget(f->tsPreview);
    EXPECT_FALSE(f->fcPreview->isHidden());
    // The host adds a single text item for a good file, so a count of 1 also shows that the
    // drawing was loaded once.
    EXPECT_EQ(f->fcPreview->scene()->items().size(), 1);
    f->pcWorkflow->setCurrentWidget(f->tsWorkflows);
    // Opening the file for writing empties it, so the recorded path now leads to a file the host
    // refuses.
    ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
    drawing.write("garbage");
    drawing.close();
    f->pcWorkflow->setCurrentWidget(f->tsPreview);
    EXPECT_TRUE(f->fcPreview->isHidden());
    f->pcWorkflow->setCurrentWidget(f->tsWorkflows);
    // The path stored for Purchasing leads to no file. The preview must stay hidden without a
    // message, since the row itself is in order.
    ASSERT_TRUE(f->qryWorkflows_->locate(QStringLiteral("WORKFLOWCAPTION"), QStringLiteral("Purchasing")));
    ui::clearShownMessages();
    f->pcWorkflow->setCurrentWidget(f->tsPreview);
    EXPECT_TRUE(f->fcPreview->isHidden());
    EXPECT_TRUE(messageTexts().isEmpty());

    // Delete removes the list's row, after the question, and switches back
    // to the list.
    focusInto(f->WorkflowView);
    ASSERT_TRUE(f->qryWorkflows_->locate(QStringLiteral("WORKFLOWCAPTION"), QStringLiteral("Sales")));
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    click(f, "btnDelete");
    // The preview page was still open when Delete was pressed, so this shows the return to the
    // list.
    EXPECT_EQ(f->pcWorkflow->currentWidget(), f->tsWorkflows);
    EXPECT_EQ(committed(QStringLiteral("select list(WORKFLOWCAPTION) from WORKFLOWS where USERNAME='JSMITH'")).toString(),
              QStringLiteral("Purchasing"));
    // JSMITH's user row must survive: the same button deletes a user when the list of users is
    // what it acts on.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from USERMASTER where USERNAME='JSMITH'")).toInt(), 1);
    // Back in the switches' box, the actions are the user row's again.
    focusInto(start);
    EXPECT_FALSE(f->workflowListActive());
    EXPECT_FALSE(shown(f, "btnDelete"));
}

// The exclusions are the selected user's; "Name" is picked among the
// activity types, KPIs or statistics as "Type Excluded" says; the page is
// closed to a user who inherits rights.
TEST_F(UserPagesTest, ExclusionsAreTheUsersOwnAndClosedWhileInheriting)
{
    insertUser(QStringLiteral("JSMITH"));
    // BOB inherits from the start and shows the closed page. CAROL has a row of her own, which
    // must stay untouched by the work on JSMITH.
    insertUser(QStringLiteral("BOB"), false, QStringLiteral("JSMITH"));
    insertUser(QStringLiteral("CAROL"));
    exec(QStringLiteral("insert into OPCENTREKPIS (COMPANYTYPE, KPINAME) values ('Customer', 'Open Orders')"));
    exec(QStringLiteral("insert into OPCENTREACTIVITIES (COMPANYTYPE, ACTIVITYTYPE) values ('Customer', 'Calls')"));
    exec(QStringLiteral("insert into OPCENTRESECURITY (USERNAME, EXCLUSIONTYPE, ACTIVITYTYPEEXCLUDED) "
                        "values ('CAROL', 'Activity', 'Calls')"));
    TfrmEditUsers *f = openUsers();
    select(f, QStringLiteral("BOB"));
    EXPECT_FALSE(f->pcMaster->isTabEnabled(TfrmEditUsers::ExclusionsPage));
    select(f, QStringLiteral("JSMITH"));
    EXPECT_TRUE(f->pcMaster->isTabEnabled(TfrmEditUsers::ExclusionsPage));
    f->pcMaster->setCurrentIndex(TfrmEditUsers::ExclusionsPage);
    ASSERT_EQ(f->pcMaster->currentIndex(), TfrmEditUsers::ExclusionsPage);
    // CAROL's row is already in the table, so an empty list here shows that the page is limited to
    // the selected user.
    EXPECT_TRUE(f->qryExclusions_->isEmpty());
    EXPECT_TRUE(shown(f, "btnAdd"));
    EXPECT_TRUE(shown(f, "btnDelete"));

    ui::TGridDBTableView *view = f->ExclusionView;
    const int typeColumn = columnOf(view, QStringLiteral("EXCLUSIONTYPE"));
    const int nameColumn = columnOf(view, QStringLiteral("ACTIVITYTYPEEXCLUDED"));
    click(f, "btnAdd");
    ASSERT_EQ(f->qryExclusions_->state(), db::DataSetState::Insert);
    chooseInCell(view, f->qryExclusions_->recNo(), typeColumn, QStringLiteral("KPI"));
    // The tag of the name column follows the type in the row: 1182 for KPI, 1185 for Statistic and
    // 1181 for Activity.
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("ACTIVITYTYPEEXCLUDED"))->tag(), 1182);
    typeIntoCell(view, f->qryExclusions_->recNo(), nameColumn, QStringLiteral("Open Orders"));
    click(f, "btnSave");
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // Leaving out CAROL's row gives a single result, and the user name in it was filled in without
    // being typed.
    EXPECT_EQ(committed(QStringLiteral("select USERNAME || '|' || EXCLUSIONTYPE || '|' || ACTIVITYTYPEEXCLUDED "
                                       "from OPCENTRESECURITY where USERNAME<>'CAROL'"))
                  .toString(),
              QStringLiteral("JSMITH|KPI|Open Orders"));

    // Another row, its type choosing the statistics and no name: refused
    // by Save and by leaving the page, then given up.
    click(f, "btnAdd");
    chooseInCell(view, f->qryExclusions_->recNo(), typeColumn, QStringLiteral("Statistic"));
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("ACTIVITYTYPEEXCLUDED"))->tag(), 1185);
    ui::clearShownMessages();
    click(f, "btnSave");
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Please enter a Name")});
    EXPECT_TRUE(f->qryExclusions_->isEditing());
    // The refused row is still pending, so the change of page must not stand. The index is read
    // after the events have been processed, when a return to the page has taken effect as well.
    f->pcMaster->setCurrentIndex(TfrmEditUsers::UsersPage);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->pcMaster->currentIndex(), TfrmEditUsers::ExclusionsPage);
    EXPECT_TRUE(f->qryExclusions_->isEditing());
    // Cancel asks before it gives up the row, so the answer is set to Yes. The same answer then
    // serves the Delete further down.
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    click(f, "btnCancel");
    EXPECT_FALSE(f->qryExclusions_->isEditing());
    // Two rows remain, CAROL's and JSMITH's first one; the row without a name did not reach the
    // table.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OPCENTRESECURITY")).toInt(), 2);

    // Delete takes the page's row; the user and the others' rows stay.
    ASSERT_FALSE(f->qryExclusions_->isEmpty());
    click(f, "btnDelete");
    EXPECT_EQ(committed(QStringLiteral("select list(USERNAME) from OPCENTRESECURITY")).toString(), QStringLiteral("CAROL"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from USERMASTER where USERNAME='JSMITH'")).toInt(), 1);

    // CAROL's list is hers; once she inherits, her page closes.
    f->pcMaster->setCurrentIndex(TfrmEditUsers::UsersPage);
    select(f, QStringLiteral("CAROL"));
    EXPECT_EQ(f->qryExclusions_->recordCount(), 1);
    // The tag is right as soon as the record is shown, without anything being edited.
    EXPECT_EQ(view->columnByFieldName(QStringLiteral("ACTIVITYTYPEEXCLUDED"))->tag(), 1181);
    // JSMITH is neither an administrator nor an inheritor, so this inheritance is accepted and
    // closes CAROL's page.
    inherit(f, QStringLiteral("CAROL"), QStringLiteral("JSMITH"));
    EXPECT_EQ(stored(QStringLiteral("CAROL"), "COPYSECURITYRIGHTS"), QStringLiteral("1"));
    select(f, QStringLiteral("CAROL"));
    EXPECT_FALSE(f->pcMaster->isTabEnabled(TfrmEditUsers::ExclusionsPage));
}

// Only the signed-in user's desktop views are offered for applying at
// close, once; a workflow changed rebuilds the desktop without a question.
TEST_F(UserPagesTest, SignedInUsersDesktopChangesAreAppliedOnClose)
{
    insertUser(QStringLiteral("JSMITH"));
    CountingDesktop desktop;
    const InstalledDesktop installed(&desktop);
    // Gives a user a chart view through the controls and saves it. It is used for another user and
    // for the signed-in one, so the two closings differ only in whose row was changed.
    const auto setView = [](TfrmEditUsers *f, const QString &user) {
        select(f, user);
        f->pcMaster->setCurrentIndex(TfrmEditUsers::DesktopViewsPage);
        auto *type = w<QComboBox>(f, "cbxViewType1");
        focusInto(type);
        QTest::keyClicks(type, QStringLiteral("Chart"));
        auto *view = w<ui::TButtonEdit>(f, "edtDesktopView1");
        focusInto(view);
        QTest::keyClicks(view, QStringLiteral("Sales Chart"));
        QTest::keyClick(view, Qt::Key_Tab);
        QCoreApplication::processEvents();
        click(f, "btnSave");
    };

    TfrmEditUsers *f = openUsers();
    setView(f, QStringLiteral("JSMITH"));
    EXPECT_EQ(stored(QStringLiteral("JSMITH"), "DESKTOPVIEW_1"), QStringLiteral("Sales Chart"));
    ui::clearShownMessages();
    f->close();
    EXPECT_FALSE(messageTexts().contains(QStringLiteral("Do you wish to apply Desktop View changes now?")));
    // Saving another user's row does not touch the desktop at all, neither at the save nor at the
    // close.
    EXPECT_EQ(desktop.tabs, 0);

    f = openUsers();
    setView(f, QStringLiteral("ADMIN"));
    ui::clearShownMessages();
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    f->close();
    // Comparing the whole list shows that the question was asked once and that nothing else was
    // shown.
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("Do you wish to apply Desktop View changes now?")});
    EXPECT_EQ(desktop.closedViews, 1);
    // Once as the signed-in user's row is saved, once as it is applied.
    EXPECT_EQ(desktop.tabs, 2);
    // The buttons are made once, when the change is applied, while the tabs are set twice.
    EXPECT_EQ(desktop.workflowButtons, 1);

    // A workflow row of the signed-in user: rebuilt, nothing asked.
    f = openUsers();
    select(f, QStringLiteral("ADMIN"));
    f->pcMaster->setCurrentIndex(TfrmEditUsers::WorkflowPage);
    focusInto(f->WorkflowView);
    click(f, "btnAdd");
    typeIntoCell(f->WorkflowView, f->qryWorkflows_->recNo(), columnOf(f->WorkflowView, QStringLiteral("WORKFLOWCAPTION")),
                 QStringLiteral("Sales"));
    click(f, "btnSave");
    ui::clearShownMessages();
    f->close();
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    // The counters run on from the step above: the views are not closed again, and the tabs go
    // from 2 to 3 with this one rebuild.
    EXPECT_EQ(desktop.closedViews, 1);
    EXPECT_EQ(desktop.tabs, 3);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from WORKFLOWS where USERNAME='ADMIN'")).toInt(), 1);
}

// The Options page: every option in its group, the rows an administrator
// does not have, the two resets, and the signed-in user's copies following
// a save at once.
TEST_F(UserPagesTest, OptionsHoldEveryOptionAndTheirResets)
{
    insertUser(QStringLiteral("CLERK"));
    // CLERK gets the layout of a list and that of a pivot grid, because the reset has to tell them
    // apart.
    exec(QStringLiteral("insert into GRIDLAYOUTS (USERNAME, LAYOUTKEY) values ('CLERK', 'frmItems.DBView')"));
    exec(QStringLiteral("insert into GRIDLAYOUTS (USERNAME, LAYOUTKEY) values ('CLERK', 'frmSales.PivotGrid1')"));
    exec(QStringLiteral("insert into LISTCONFIGURATION (USERNAME, GRIDKEY) values ('CLERK', 'frmItems.DBView')"));
    TfrmEditUsers *f = openUsers();
    select(f, QStringLiteral("ADMIN"));
    f->pcMaster->setCurrentIndex(TfrmEditUsers::OptionsPage);
    ASSERT_EQ(f->pcMaster->currentIndex(), TfrmEditUsers::OptionsPage);

    // Five groups, the first three open; the ampersand shows as text.
    const QStringList captions = {QStringLiteral("General Options"), QStringLiteral("Tile Options"),
                                  QStringLiteral("Grid Options"), QStringLiteral("Costs && Prices "),
                                  QStringLiteral("Email")};
    ASSERT_EQ(f->OptionGrids.size(), 5);
    int rows = 0;
    for (int i = 0; i < 5; ++i) {
        // The header button is named after its grid with btn in front, so the two names have to be
        // changed together.
        auto *header = f->findChild<QToolButton *>(QStringLiteral("btn") + f->OptionGrids.at(i)->objectName());
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text(), captions.at(i));
        // The last two groups, costs and email, start folded; isHidden is used because it does not
        // depend on the page being visible.
        EXPECT_EQ(f->OptionGrids.at(i)->isHidden(), i >= 3) << i;
        rows += int(f->OptionGrids.at(i)->rows().size());
    }
    // The rows of all the groups are added up, so an option may move between groups, but adding or
    // removing one means changing this number.
    EXPECT_EQ(rows, 41);
    EXPECT_EQ(f->OptionsGrid->rowByFieldName(QStringLiteral("DEFAULTPOSSITENAME"))->tag(), 1018);
    EXPECT_EQ(f->OptionsGrid->rowByFieldName(QStringLiteral("LOGINSCRIPTNAME"))->tag(), 1229);
    EXPECT_EQ(f->OptionGrids.at(1)->rowByFieldName(QStringLiteral("COLLECTIONNAME"))->tag(), 1256);
    EXPECT_EQ(f->OptionsGrid->rowByFieldName(QStringLiteral("DEFAULTOCCOMPANYTYPE"))->properties.items.size(), 9);

    // An administrator has no inheritance and no removal option; others do.
    const auto hidden = [f](const char *field) { return !f->OptionsGrid->rowByFieldName(QLatin1String(field))->isVisible(); };
    EXPECT_TRUE(hidden("REMOVEUSERS"));
    EXPECT_TRUE(hidden("COPYSECURITYRIGHTS"));
    EXPECT_TRUE(hidden("COPYSECURITYUSERNAME"));
    select(f, QStringLiteral("CLERK"));
    EXPECT_FALSE(hidden("REMOVEUSERS"));
    EXPECT_FALSE(hidden("COPYSECURITYUSERNAME"));

    // A switch ticked and a text typed, then saved.
    ui::TRecordModel *general = f->OptionsGrid->recordModel();
    const int remove = int(f->OptionsGrid->rows().indexOf(f->OptionsGrid->rowByFieldName(QStringLiteral("REMOVEUSERS"))));
    general->setData(general->index(remove, 0), Qt::Checked, Qt::CheckStateRole);
    ui::TDBVerticalGrid *email = f->OptionGrids.at(4);
    // The email group is folded at first, so its header is clicked before a cell in it is edited.
    QTest::mouseClick(f->findChild<QToolButton *>(QStringLiteral("btnEmailOptionsGrid")), Qt::LeftButton);
    EXPECT_FALSE(email->isHidden());
    const QModelIndex prefix =
        email->recordModel()->index(int(email->rows().indexOf(email->rowByFieldName(QStringLiteral("EMAILPREFIX")))), 0);
    email->setFocus();
    email->setCurrentIndex(prefix);
    email->edit(prefix);
    auto *edit = qobject_cast<QLineEdit *>(email->indexWidget(prefix));
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QStringLiteral("Sales"));
    // Return ends the editing, so the text is in the record when Save is pressed. The ticked
    // switch is in the same record and is saved with it.
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    click(f, "btnSave");
    EXPECT_EQ(stored(QStringLiteral("CLERK"), "REMOVEUSERS"), QStringLiteral("1"));
    EXPECT_EQ(stored(QStringLiteral("CLERK"), "EMAILPREFIX"), QStringLiteral("Sales"));

    // The resets ask first, for the user shown; pivot layouts stay.
    ui::clearShownMessages();
    ui::setMessageAnswerer([](const ui::MessageRequest &) { return int(ui::mrYes); });
    QTest::mouseClick(f->btnResetGridLayouts, Qt::LeftButton);
    QTest::mouseClick(f->btnResetListFields, Qt::LeftButton);
    // Both questions name CLERK, the user selected on the screen, while ADMIN is the one signed
    // in.
    EXPECT_EQ(messageTexts(), (QStringList{QStringLiteral("Are you sure you wish to reset grid layouts for CLERK?"),
                                           QStringLiteral("Are you sure you wish to reset list fields for CLERK?")}));
    EXPECT_EQ(committed(QStringLiteral("select list(LAYOUTKEY) from GRIDLAYOUTS where USERNAME='CLERK'")).toString(),
              QStringLiteral("frmSales.PivotGrid1"));
    EXPECT_EQ(committed(QStringLiteral("select count(*) from LISTCONFIGURATION")).toInt(), 0);

    // The signed-in user's saved options are the program's at once.
    core::run().CurrentUserName = QStringLiteral("CLERK");
    // Both settings begin with the opposite of the expected value, so the checks after the save
    // cannot pass by accident.
    core::coreSettings().AllowSiteChange = false;
    core::coreSettings().GLPostingAllowed = true;
    const int siteChange =
        int(f->OptionsGrid->rows().indexOf(f->OptionsGrid->rowByFieldName(QStringLiteral("ALLOWSITECHANGE"))));
    // This option is stored as a prohibition: ticking NOGLPOSTING must turn GLPostingAllowed to
    // false, while ALLOWSITECHANGE is taken over as it stands.
    const int noPosting = int(f->OptionsGrid->rows().indexOf(f->OptionsGrid->rowByFieldName(QStringLiteral("NOGLPOSTING"))));
    general->setData(general->index(siteChange, 0), Qt::Checked, Qt::CheckStateRole);
    general->setData(general->index(noPosting, 0), Qt::Checked, Qt::CheckStateRole);
    click(f, "btnSave");
    EXPECT_TRUE(core::coreSettings().AllowSiteChange);
    EXPECT_FALSE(core::coreSettings().GLPostingAllowed);
    // The name is put back to the one the test started with.
    core::run().CurrentUserName = QStringLiteral("ADMIN");
}

} // namespace
