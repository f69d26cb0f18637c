// The log-in with the subsystems above the core in place, as the program
// wires them: the point of sale's stations and the users' related-screen
// scripts.
#include "core/logintest.h"
#include "core/workstation.h"

#include "documents/documentservices.h"
#include "platform/os/shell.h"
#include "pos/posservices.h"

#include <QTest>

namespace {

using namespace logintest;

// --- the point-of-sale log-in at a registered station (modes 3 and 4)

class PosLoginTest : public LoginTest {
protected:
    // BOB works at "Harbour Shop", whose station TILL1 is this computer.
    // ANNA is a POS operator, CARL one who left, DORA no POS operator.
    void SetUp() override
    {
        LoginTest::SetUp();
        // Both connections use the same database: the rows below go in through a connection of the
        // fixture's own, and connectTo() then points the program at the company that holds them.
        const QString company = twoUserCompany();
        db::Database database;
        database.setDatabaseName(company);
        database.open();
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database, QStringLiteral("update USERMASTER set DEFAULTPOSSITENAME='Harbour Shop' "
                                                 "where USERNAME='BOB'"),
                        {}, &t);
            // All three get the same password, 1234, so a refused log-in can only come from the
            // status or the operator flag. ANNA passes both, CARL fails on InActive and DORA on a
            // flag of 0.
            for (const auto &[name, status, posOperator] :
                 {std::tuple{"ANNA", "Active", 1}, std::tuple{"CARL", "InActive", 1}, std::tuple{"DORA", "Active", 0}})
                db::execSql(database,
                            QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME,RESOURCETYPE,RESOURCESTATUS,"
                                           "ISPOSOPERATOR,POSPWORD) values (:N,'Employee',:S,:P,:W)"),
                            {{QStringLiteral("N"), QString::fromLatin1(name)},
                             {QStringLiteral("S"), QString::fromLatin1(status)},
                             {QStringLiteral("P"), posOperator},
                             {QStringLiteral("W"), core::storedPasswordOf(QStringLiteral("1234"))}},
                            &t);
            // COMPUTERNAME is taken from the running machine, so the station counts as this
            // computer wherever the test runs. A fixed name here would leave the log-in without a
            // station to find.
            db::execSql(database,
                        QStringLiteral("insert into POSSTATIONIDS (STATIONID,POSSITENAME,COMPUTERNAME,"
                                       "RECEIPTFORMNAME,USECUSTOMERDISPLAY,CUSTOMERDISPLAYCOMPORT) "
                                       "values ('TILL1','Harbour Shop',:C,'Till Receipt',1,3)"),
                        {{QStringLiteral("C"), os::computerName()}}, &t);
        });
        database.close();
        connectTo(company);
        core::run().CurrentUserName = QStringLiteral("BOB");
        // These settings are shared by the whole process. They are emptied so that the values
        // checked after a log-in must have been loaded by it and not left by an earlier test.
        documents::currentPosStationSettings() = {};
    }
};

// Four refusals come before the one success, all in a single dialog. Only the 9999 try counts as a
// wrong password: unknown or unfit names do not use up the tries, or the fourth failure would have
// ended the log-in as it does in FourthWrongPosPasswordEndsTheLogIn.
TEST_F(PosLoginTest, FindsThisComputersStationAndAcceptsOnlyActiveOperators)
{
    QStringList offered;
    QString stationShown, labelShown;
    // The driver is set up before the call that shows the dialog, and its callback copies the
    // texts out because the form is at hand only there. The expectations run after the log-in has
    // returned.
    DialogDriver driver([&](core::TfrmLogin &f) {
        for (int i = 0; i < f.edtUsername->count(); ++i)
            offered << f.edtUsername->itemText(i);
        stationShown = f.edtStationID->text();
        labelShown = f.lblNewPass->text();
        logIn(f, QStringLiteral("carl"), QStringLiteral("1234")); // left the company
        logIn(f, QStringLiteral("dora"), QStringLiteral("1234")); // no POS operator
        logIn(f, QStringLiteral("nobody"), QStringLiteral("1234"));
        logIn(f, QStringLiteral("anna"), QStringLiteral("9999"));
        // Lower case and surrounding spaces are part of the check: the name must still find ANNA.
        logIn(f, QStringLiteral(" anna "), QStringLiteral("1234"));
    });
    QString station, operatorName, site;
    EXPECT_TRUE(core::LoginPosOperator(station, operatorName, site));
    EXPECT_TRUE(driver.shown());
    EXPECT_FALSE(driver.hung());
    EXPECT_EQ(driver.windowTitle(), QStringLiteral("POS - Login"));
    // The drop-down goes by status alone: DORA is offered although she is no operator, and is
    // refused only on logging in. CARL is not offered, so his name has to be typed.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("ANNA"), QStringLiteral("DORA")}));
    EXPECT_EQ(stationShown, QStringLiteral("TILL1"));
    EXPECT_EQ(labelShown, QStringLiteral("Station ID"));
    EXPECT_EQ(station, QStringLiteral("TILL1"));
    EXPECT_EQ(operatorName.trimmed(), QStringLiteral("ANNA"));
    EXPECT_EQ(site, QStringLiteral("Harbour Shop"));
    const QString notFound = QStringLiteral("Employee was not found or is not a POS Operator, please try again");
    // One message for each refusal, in the order tried: CARL, DORA and the unknown name share one
    // text, so it does not tell which condition failed, while ANNA's wrong password has its own.
    EXPECT_EQ(messageTexts(), (QStringList{notFound, notFound, notFound, kIncorrect}));
    // The station's own settings are loaded for the sale screen.
    EXPECT_EQ(documents::currentPosStationSettings().ReceiptForm, QStringLiteral("Till Receipt"));
    EXPECT_TRUE(documents::currentPosStationSettings().UseDisplay);
    EXPECT_EQ(documents::currentPosStationSettings().DisplayPort, 3);
}

TEST_F(PosLoginTest, StationFormNamesComeInTheOrderMetEachOnce)
{
    // Keys out of the order of insertion; blanks and repeats among them.
    // TILL1 (the fixture's, a lower key) gives "Till Receipt" first.
    struct Station {
        qint64 key;
        const char *id, *receipt, *invoice;
    };
    // Read by key the order is TILL1, TILL4, TILL2, TILL3, TILL5, with a station's receipt before
    // its invoice. TILL4 adds Till Invoice, TILL2 Full Invoice, TILL3 both Kiosk names, and TILL5
    // nothing, being a blank and a repeat. Order of insertion would put the Kiosk names ahead of
    // the invoices, and order of station ID would put Full Invoice before Till Invoice.
    const Station stations[] = {{2000000003, "TILL3", "Kiosk Receipt", "Kiosk Invoice"},
                                {2000000002, "TILL2", "Till Receipt", "Full Invoice"},
                                {2000000001, "TILL4", "Till Receipt", "Till Invoice"},
                                {2000000004, "TILL5", "  ", "Full Invoice"}};
    db::Database &database = *core::dmModule()->IBDatabase;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        for (const Station &s : stations)
            db::execSql(database,
                        QStringLiteral("insert into POSSTATIONIDS (SYSUNIQUEID,STATIONID,POSSITENAME,RECEIPTFORMNAME,"
                                       "INVOICEFORMNAME) values (:K,:S,'Harbour Shop',:R,:I)"),
                        {{QStringLiteral("K"), s.key},
                         {QStringLiteral("S"), QString::fromLatin1(s.id)},
                         {QStringLiteral("R"), QString::fromLatin1(s.receipt)},
                         {QStringLiteral("I"), QString::fromLatin1(s.invoice)}},
                        &t);
    });
    EXPECT_EQ(pos::GetPOSStationFormNames(), (QStringList{QStringLiteral("Till Receipt"), QStringLiteral("Till Invoice"),
                                  QStringLiteral("Full Invoice"), QStringLiteral("Kiosk Receipt"),
                                  QStringLiteral("Kiosk Invoice")}));
    // The same names as the scripts and the forms screen have them.
    EXPECT_EQ(core::GetPOSFormNames(),
              QStringLiteral("Till Receipt\nTill Invoice\nFull Invoice\nKiosk Receipt\nKiosk Invoice"));
}

TEST_F(PosLoginTest, FourthWrongPosPasswordEndsTheLogIn)
{
    DialogDriver driver([](core::TfrmLogin &f) {
        for (int i = 0; i < 4; ++i)
            logIn(f, QStringLiteral("ANNA"), QStringLiteral("0000"));
    });
    QString station = QStringLiteral("TILL1"), operatorName, site;
    EXPECT_FALSE(core::LoginPosOperator(station, operatorName, site));
    EXPECT_FALSE(driver.hung());
    // The first three tries get the usual message; the fourth gets the limit message in its place,
    // not in addition.
    EXPECT_EQ(messageTexts(), (QStringList{kIncorrect, kIncorrect, kIncorrect,
                                           QStringLiteral("You have exceded allowable login atempts")}));
    EXPECT_EQ(station, QStringLiteral("TILL1"));
}

TEST_F(PosLoginTest, SettingAnOperatorsPasswordStoresAHash)
{
    DialogDriver driver([](core::TfrmLogin &f) {
        type(f.edtPassword, QStringLiteral("new5"));
        type(f.edtNewPass, QStringLiteral("new5"));
        pressOK(f);
    });
    // The name is given in lower case, yet the row read back below is ANNA's, so the operator is
    // found whatever the case.
    core::SetPosOperatorPassword(QStringLiteral("anna"));
    EXPECT_FALSE(driver.hung());
    EXPECT_EQ(driver.windowTitle(), QStringLiteral("POS - Set Password"));
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("POS password has been set")});
    // Read from the table, since the message alone would not prove that the row changed. The
    // fixture stored a password of 1234, so a match with NEW5 below can only come from this write.
    const QString stored = value(QStringLiteral("select POSPWORD from RESOURCEMASTER where RESOURCENAME='ANNA'")).toString();
    EXPECT_TRUE(crypto::isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("NEW5")));
    EXPECT_TRUE(core::passwordMatches(stored, QStringLiteral("NEW5"))); // typed in upper case
}

TEST_F(PosLoginTest, UsersSiteFallsBackToTheCompanySite)
{
    db::Database &database = *core::dmModule()->IBDatabase;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        db::execSql(database, QStringLiteral("update SYSTEMMASTER set DEFAULTSITENAME='Main Store'"), {}, &t);
    });
    struct Case {
        const char *user;
        const char *site;
    };
    // BOB has a site of his own from the fixture. ADMIN was given none and NOSUCHUSER was never
    // added, and both get the company's site.
    for (const Case &c : {Case{"BOB", "Harbour Shop"}, Case{"ADMIN", "Main Store"}, Case{"NOSUCHUSER", "Main Store"}}) {
        // GetUserPOSSiteName() takes no argument, so the user is switched through the shared run
        // state.
        core::run().CurrentUserName = QString::fromLatin1(c.user);
        EXPECT_EQ(documents::GetUserPOSSiteName(), QString::fromLatin1(c.site)) << c.user;
    }
    // Another site's computer is not this station's site.
    bool exists = true;
    QString computer, station;
    // exists starts as true, so the false must come from the call. The computer and station are
    // filled in all the same: TILL1 is this computer's, but it belongs to Harbour Shop and not to
    // the site asked for.
    documents::FindPosStation(exists, computer, QStringLiteral("Main Store"), station);
    EXPECT_FALSE(exists);
    EXPECT_EQ(computer, os::computerName());
    EXPECT_EQ(station, QStringLiteral("TILL1"));
}

// --- what a log-in loads besides the user's row

TEST_F(LoginTest, RelatedScreenScriptsOfTheUserAndOfAllUsers)
{
    connectTo(twoUserCompany());
    struct Script {
        const char *name, *user, *style, *screen;
    };
    // Zeta is BOB's own and Alpha is for all users, so both are loaded. Mine Only belongs to
    // another user and Plain has another style, so each fails on one condition only.
    for (const Script &s : {Script{"Zeta", "BOB", "Related", "Sales Orders"},
                            Script{"Alpha", "ALL_USERS", "Related", "Items"},
                            Script{"Mine Only", "ADMIN", "Related", "Items"},
                            Script{"Plain", "BOB", "Standard", "Items"}}) {
        db::Database &database = *core::dmModule()->IBDatabase;
        db::runInOwnTransaction(database, [&](db::Transaction &t) {
            db::execSql(database,
                        QStringLiteral("insert into CUSTOMSCRIPTS (SCRIPTDESCRIPTION,USERNAME,SCRIPTSTYLE,RELATEDSCREEN) "
                                       "values (:D,:U,:S,:R)"),
                        {{QStringLiteral("D"), QString::fromLatin1(s.name)},
                         {QStringLiteral("U"), QString::fromLatin1(s.user)},
                         {QStringLiteral("S"), QString::fromLatin1(s.style)},
                         {QStringLiteral("R"), QString::fromLatin1(s.screen)}},
                        &t);
        });
    }
    // A log-in must replace the list, not add to it: this entry has to be gone afterwards.
    core::run().RelatedScreenScripts = QStringList{QStringLiteral("stale=left over")};
    DialogDriver driver([](core::TfrmLogin &f) { logIn(f, QStringLiteral("BOB"), QStringLiteral("HUNTER2")); });
    ASSERT_TRUE(core::LoginUser(QString(), QString()));
    // Each entry is the screen, an equals sign and the script's name. Alpha comes first although
    // Zeta was inserted before it, so the order is not that of insertion.
    EXPECT_EQ(core::run().RelatedScreenScripts,
              (QStringList{QStringLiteral("Items=Alpha"), QStringLiteral("Sales Orders=Zeta")}));
}

} // namespace
