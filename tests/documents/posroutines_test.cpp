// The shared routines of the tills and of the service screens on a company
// copy: which station a workstation is, the end of day that stops its sales,
// the station's settings, the operator's password, the writes that other
// stations must see at once, and the sequence numbers and
// service-sheet procedures of check lists and data sheets.
#include "core/coretest.h"

#include "core/actionhandlers.h"
#include "core/login.h"
#include "core/poshost.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "crm/calls/datasheetservices.h"
#include "documents/assignmentprocs.h"
#include "documents/possessions.h"
#include "platform/db/query.h"
#include "platform/os/shell.h"

namespace {

using coretest::CoreTest;

class PosRoutinesTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        path = testsupport::freshCompanyDatabase();
        dm = createFor(path);
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
        // The core asks the point of sale through the station routines, as
        // the program installs them.
        core::installPosHost(&documents::posStationsHost());
    }
    void TearDown() override
    {
        qunsetenv("CLIENTNAME");
        CoreTest::TearDown();
    }
    void exec(const QString &sql, const QVariantMap &params = {})
    {
        db::runInOwnTransaction(*dm->IBDatabase,
                                [&](db::Transaction &t) { db::execSql(*dm->IBDatabase, sql, params, &t); });
    }
    // What another workstation sees: only what has been committed.
    QString seen(const QString &sql) const { return valueFrom(path, sql).toString(); }

    QString path;
    core::TdmModule *dm = nullptr;
};

// On a terminal server the client's computer, not the server, is the
// station: a station row of the client's name is found whatever this
// computer is called, and this computer's own row is not.
TEST_F(PosRoutinesTest, ATerminalSessionsClientNameFindsItsStation)
{
    qputenv("CLIENTNAME", " thin-07 ");
    // A platform layer that reads no client name at all has nothing to find
    // the station by.
    if (os::terminalClientName().isEmpty())
        GTEST_SKIP() << "the platform layer does not read the session's client name";
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME) values ('05', 'Head Office', "
                        "'THIN-07')"));
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME) values ('01', 'Head Office', "
                        ":C)"),
         {{QStringLiteral("C"), core::GetWorkstationName(false)}});
    bool exists = false;
    QString computer, station;
    documents::FindPosStation(exists, computer, QStringLiteral("Head Office"), station);
    EXPECT_TRUE(exists);
    EXPECT_EQ(computer, QStringLiteral("THIN-07"));
    EXPECT_EQ(station, QStringLiteral("05"));
    // Another site: the station is still the computer's, but not of it.
    documents::FindPosStation(exists, computer, QStringLiteral("Branch"), station);
    EXPECT_FALSE(exists);
    EXPECT_EQ(station, QStringLiteral("05"));
}

// Without a terminal session this computer's own name is the station's;
// an unregistered computer has none.
TEST_F(PosRoutinesTest, WithoutASessionThisComputerIsTheStation)
{
    qunsetenv("CLIENTNAME");
    bool exists = true;
    QString computer, station = QStringLiteral("kept?");
    documents::FindPosStation(exists, computer, QStringLiteral("Head Office"), station);
    EXPECT_FALSE(exists);
    EXPECT_EQ(computer, core::GetWorkstationName(false));
    EXPECT_TRUE(station.isEmpty());

    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME) values ('01', 'Head Office', "
                        ":C)"),
         {{QStringLiteral("C"), core::GetWorkstationName(false)}});
    documents::FindPosStation(exists, computer, QStringLiteral("Head Office"), station);
    EXPECT_TRUE(exists);
    EXPECT_EQ(station, QStringLiteral("01"));
}

// The end of day that keeps this computer's station from selling: its
// own, the one of the station whose end of day it joins, and those of the
// stations joining the same end of day; never a closed one, one of another
// site, or one of a station of its own. A blank EODSTATIONID is the
// station's own end of day, as a null one is.
TEST_F(PosRoutinesTest, AnOpenEndOfDayOfTheSharedEndOfDayStopsTheStation)
{
    exec(QStringLiteral("insert into SYSTEMMASTER (DEFAULTSITENAME) values ('Head Office')"));
    const struct {
        const char *station, *joins;
    } stations[] = {{"01", nullptr}, {"02", "01"}, {"03", ""}, {"04", "01"}};
    for (const auto &s : stations)
        exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME, EODSTATIONID) "
                            "values (:S, 'Head Office', :C, :J)"),
             {{QStringLiteral("S"), QLatin1String(s.station)},
              {QStringLiteral("C"), QStringLiteral("PC-") + QLatin1String(s.station)},
              {QStringLiteral("J"), s.joins ? QVariant(QLatin1String(s.joins)) : QVariant()}});
    const struct {
        const char *thisStation, *eodStation, *status, *site;
        bool blocks;
    } cases[] = {
        {"02", "01", "Open", "Head Office", true},   // the station it joins
        {"02", "02", "Open", "Head Office", true},   // its own
        {"02", "04", "Open", "Head Office", true},   // another joining 01
        {"02", "01", "Closed", "Head Office", false},
        {"02", "01", "Open", "Branch", false},
        {"02", "03", "Open", "Head Office", false},  // a station of its own
        {"01", "01", "Open", "Head Office", true},
        {"01", "02", "Open", "Head Office", true},   // one that joins 01
        {"01", "03", "Open", "Head Office", false},
        {"03", "03", "Open", "Head Office", true},   // blank: its own
        {"03", "01", "Open", "Head Office", false},
    };
    for (const auto &c : cases) {
        exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME = 'PC-' || STATIONID"));
        exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME=:C where STATIONID=:S"),
             {{QStringLiteral("C"), core::GetWorkstationName(true)}, {QStringLiteral("S"), QLatin1String(c.thisStation)}});
        exec(QStringLiteral("delete from POSEODHEADER"));
        exec(QStringLiteral("insert into POSEODHEADER (POSEODNUMBER, POSEODSTATUS, COMPANYSITE, STATIONID) "
                            "values (1, :S, :C, :T)"),
             {{QStringLiteral("S"), QLatin1String(c.status)}, {QStringLiteral("C"), QLatin1String(c.site)},
              {QStringLiteral("T"), QLatin1String(c.eodStation)}});
        EXPECT_EQ(documents::HasOpenEndOfDay(), c.blocks)
            << "on " << c.thisStation << ": " << c.eodStation << " " << c.status << " at " << c.site;
    }
}

// "Point of Sale" on station 02, which joins 01's end of day while 01's is
// open: the message, and no screen.
TEST_F(PosRoutinesTest, PointOfSaleOnAJoinedStationSaysTheEndOfDayIsInProgress)
{
    exec(QStringLiteral("insert into SYSTEMMASTER (DEFAULTSITENAME) values ('Head Office')"));
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME) values ('01', 'Head Office', "
                        "'FIRST-PC')"));
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME, EODSTATIONID) values ('02', "
                        "'Head Office', :C, '01')"),
         {{QStringLiteral("C"), core::GetWorkstationName(true)}});
    exec(QStringLiteral("insert into POSEODHEADER (POSEODNUMBER, POSEODSTATUS, COMPANYSITE, STATIONID) values (7, 'Open', "
                        "'Head Office', '01')"));
    ui::clearShownMessages();
    core::acPOSExecute();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("There is an End of Day In-Progress for this Station \u2013 You "
                                                         "can either finish it or remove it to continue Sales")});
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowPOS")), nullptr);
}

// A station's settings whatever the letter case of its stored site and
// id; a missing station gives empty settings.
TEST_F(PosRoutinesTest, StationSettingsIgnoreTheCaseOfSiteAndStation)
{
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME, RECEIPTFORMNAME, "
                        "INVOICEFORMNAME, POSPRINTERNAME, POSPRINTTO, DEFAULTSALESMODE, CASHDRAWERCOMMAND, "
                        "USECUSTOMERDISPLAY, CUSTOMERDISPLAYCOMPORT, TOUCHPADFILENAME) values ('t1', 'HEAD OFFICE', "
                        "'PC', 'Till Receipt', 'Till Invoice', 'Front', 'Printer', 'Workshop', '27,112', 1, 3, "
                        "'{AppPath}/till.tpd')"));
    const documents::PosStationSettings s =
        documents::LoadPosStationSettings(QStringLiteral("T1"), QStringLiteral("head office"));
    EXPECT_EQ(s.ReceiptForm, QStringLiteral("Till Receipt"));
    EXPECT_EQ(s.InvoiceForm, QStringLiteral("Till Invoice"));
    EXPECT_EQ(s.PrinterName, QStringLiteral("Front"));
    EXPECT_EQ(s.PrintTo, QStringLiteral("Printer"));
    EXPECT_EQ(s.DefaultSalesMode, QStringLiteral("Workshop"));
    EXPECT_EQ(s.DrawerCommand, QStringLiteral("27,112"));
    EXPECT_TRUE(s.UseDisplay);
    EXPECT_EQ(s.DisplayPort, 3);
    EXPECT_EQ(s.TouchpadFile, QStringLiteral("{AppPath}/till.tpd"));

    const documents::PosStationSettings none =
        documents::LoadPosStationSettings(QStringLiteral("T1"), QStringLiteral("Branch"));
    EXPECT_TRUE(none.ReceiptForm.isEmpty());
    EXPECT_FALSE(none.UseDisplay);
    EXPECT_EQ(none.DisplayPort, 0);
}

// The point-of-sale password is checked against its salted hash with the
// letter case counting; with none stored only the empty password passes;
// the employee is found by the name as stored and only as an employee.
TEST_F(PosRoutinesTest, TheOperatorsPasswordCountsItsLetterCase)
{
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, POSPWORD) values ('Sam Counter', "
                        "'Employee', :P)"),
         {{QStringLiteral("P"), core::storedPasswordOf(QStringLiteral("abc"))}});
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, POSPWORD) values ('Pat New', "
                        "'Employee', null)"));
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, POSPWORD) values ('Till Robot', "
                        "'Asset', '')"));
    const struct {
        const char *employee, *password;
        bool accepted;
    } cases[] = {
        {"Sam Counter", "abc", true}, {"Sam Counter", "ABC", false}, {"Sam Counter", "", false},
        {"sam counter", "abc", false}, {"Pat New", "", true},        {"Pat New", "x", false},
        {"Till Robot", "", false},     {"Nobody", "", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(documents::ValidateEmployeePOSPassword(QLatin1String(c.employee), QLatin1String(c.password)),
                  c.accepted)
            << c.employee << " / \"" << c.password << "\"";
}

// Sessions, drawer openings and voided lines are seen by the other
// stations at once, while the caller's own work is still pending; a
// session left by a crash is replaced by the new operator's, one row per
// station and site.
TEST_F(PosRoutinesTest, TillWritesAreSeenByOtherStationsAtOnce)
{
    exec(QStringLiteral("insert into POSSESSIONS (EMPLOYEENAME, STATIONID, POSSITENAME) values ('Left Over', '01', "
                         "'Head Office')"));
    exec(QStringLiteral("insert into POSSESSIONS (EMPLOYEENAME, STATIONID, POSSITENAME) values ('Branch Till', '01', "
                         "'Branch')"));
    exec(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER) values ('8', 10)"));
    exec(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER) values ('9', 10)"));

    db::Transaction *pending = dm->WriteTransaction;
    if (!pending->inTransaction())
        pending->start();
    db::execSql(*dm->IBDatabase, QStringLiteral("insert into POSHEADER (SALENUMBER, COMPANYSITE) values ('99', 'X')"),
                {}, pending);

    if (documents::PosSessionExists(QStringLiteral("01"), QStringLiteral("Head Office")))
        documents::ClosePosSession(QStringLiteral("01"), QStringLiteral("Head Office"));
    documents::OpenPosSession(QStringLiteral("Sam Counter"), QStringLiteral("01"), QStringLiteral("Head Office"));
    documents::RecordCashDrawerOpening(QStringLiteral("Sam Counter"), QStringLiteral("01"), QStringLiteral("Head Office"));
    documents::DeletePosSaleLines(QStringLiteral("9"));

    EXPECT_EQ(seen(QStringLiteral("select list(R, ', ') from (select STATIONID || '@' || POSSITENAME || '=' || "
                                  "EMPLOYEENAME as R from POSSESSIONS order by 1)")),
              QStringLiteral("01@Branch=Branch Till, 01@Head Office=Sam Counter"));
    EXPECT_EQ(seen(QStringLiteral("select list(OPERATORNAME || '@' || STATIONID || '@' || POSSITENAME) from "
                                  "POSDRAWEROPENING")),
              QStringLiteral("Sam Counter@01@Head Office"));
    EXPECT_EQ(seen(QStringLiteral("select list(SALENUMBER) from POSLINES")), QStringLiteral("8"));
    // The caller's own work was not committed with them.
    EXPECT_EQ(seen(QStringLiteral("select count(*) from POSHEADER where SALENUMBER='99'")), QStringLiteral("0"));
    pending->rollback();

    documents::ClosePosSession(QStringLiteral("01"), QStringLiteral("Head Office"));
    EXPECT_EQ(seen(QStringLiteral("select list(POSSITENAME) from POSSESSIONS")), QStringLiteral("Branch"));
}

// The next sequence of each check-list and style-template member: the
// highest of its own rows plus 10 (10 for the first), the plain highest
// without Step (0 for none); the rows of other check lists, groups and
// styles do not count.
TEST_F(PosRoutinesTest, SequencesAreTheHighestPlusTen)
{
    for (const char *sql :
         {"insert into CHECKLISTGROUPS (CHECKNAME, GROUPNAME, GROUPSEQ) values ('Van', 'Tyres', 10)",
          "insert into CHECKLISTGROUPS (CHECKNAME, GROUPNAME, GROUPSEQ) values ('Van', 'Lights', 30)",
          "insert into CHECKLISTGROUPS (CHECKNAME, GROUPNAME, GROUPSEQ) values ('Other', 'Tyres', 90)",
          "insert into CHECKLISTITEMS (CHECKNAME, GROUPNAME, CHECKITEMSEQ) values ('Van', 'Tyres', 10)",
          "insert into CHECKLISTITEMS (CHECKNAME, GROUPNAME, CHECKITEMSEQ) values ('Van', 'Tyres', 35)",
          "insert into CHECKLISTITEMS (CHECKNAME, GROUPNAME, CHECKITEMSEQ) values ('Van', 'Tyres', 20)",
          "insert into CHECKLISTITEMS (CHECKNAME, GROUPNAME, CHECKITEMSEQ) values ('Van', 'Lights', 70)",
          "insert into CHECKLISTCONDITIONS (CHECKNAME, CONDITIONSEQUENCE) values ('Van', 20)",
          "insert into CHECKLISTIMAGES (CHECKNAME, CHECKITEMLISTSEQ) values ('Van', 40)",
          "insert into SERVICESHEETTEMPLATES (STYLENAME, SUBJECTSEQ) values ('Standard', 50)",
          "insert into SERVICESHEETTEMPLATES (STYLENAME, SUBJECTSEQ) values ('Other', 80)"})
        exec(QLatin1String(sql));
    using namespace documents;
    const QString van = QStringLiteral("Van"), fresh = QStringLiteral("Fresh");
    const struct {
        const char *what;
        int withStep, withoutStep;
    } cases[] = {
        {"group of Van", GetCheckListGroupMaxSeq(van, true), GetCheckListGroupMaxSeq(van, false)},
        {"item of Van/Tyres", GetCheckListItemMaxSeq(van, QStringLiteral("Tyres"), true),
         GetCheckListItemMaxSeq(van, QStringLiteral("Tyres"), false)},
        {"condition of Van", GetCheckListConditionMaxSeq(van, true), GetCheckListConditionMaxSeq(van, false)},
        {"image of Van", GetCheckListImageMaxSeq(van, true), GetCheckListImageMaxSeq(van, false)},
        {"subject of Standard", GetServiceSheetSubjectMaxSeq(QStringLiteral("Standard"), true),
         GetServiceSheetSubjectMaxSeq(QStringLiteral("Standard"), false)},
        {"group of a new list", GetCheckListGroupMaxSeq(fresh, true), GetCheckListGroupMaxSeq(fresh, false)},
        {"item of a new group", GetCheckListItemMaxSeq(van, QStringLiteral("Doors"), true),
         GetCheckListItemMaxSeq(van, QStringLiteral("Doors"), false)},
        {"condition of a new list", GetCheckListConditionMaxSeq(fresh, true), GetCheckListConditionMaxSeq(fresh, false)},
        {"image of a new list", GetCheckListImageMaxSeq(fresh, true), GetCheckListImageMaxSeq(fresh, false)},
        {"subject of a new style", GetServiceSheetSubjectMaxSeq(fresh, true), GetServiceSheetSubjectMaxSeq(fresh, false)},
    };
    const int expected[][2] = {{40, 30}, {45, 35}, {30, 20}, {50, 40}, {60, 50},
                               {10, 0},  {10, 0},  {10, 0},  {10, 0},  {10, 0}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].withStep, expected[i][0]) << cases[i].what;
        EXPECT_EQ(cases[i].withoutStep, expected[i][1]) << cases[i].what;
    }
}

// A new item takes the group of the check list's item added last (not the
// highest group or sequence), and that group's sequence when it is saved.
TEST_F(PosRoutinesTest, ANewItemTakesTheGroupOfTheItemAddedLast)
{
    for (const char *sql :
         {"insert into CHECKLISTGROUPS (CHECKNAME, GROUPNAME, GROUPSEQ) values ('Van', 'Tyres', 20)",
          "insert into CHECKLISTGROUPS (CHECKNAME, GROUPNAME, GROUPSEQ) values ('Van', 'Lights', 10)",
          "insert into CHECKLISTITEMS (CHECKNAME, GROUPNAME, CHECKITEMSEQ) values ('Van', 'Tyres', 10)",
          "insert into CHECKLISTITEMS (CHECKNAME, GROUPNAME, CHECKITEMSEQ) values ('Van', 'Lights', 10)",
          "insert into CHECKLISTITEMS (CHECKNAME, GROUPNAME, CHECKITEMSEQ) values ('Other', 'Tyres', 10)"})
        exec(QLatin1String(sql));
    QString group;
    documents::GetLastCheckListGroupName(QStringLiteral("Van"), group);
    EXPECT_EQ(group, QStringLiteral("Lights"));
    EXPECT_EQ(documents::GetCheckListGroupSeq(QStringLiteral("Van"), group), 10);
    EXPECT_EQ(documents::GetCheckListGroupSeq(QStringLiteral("Van"), QStringLiteral("Tyres")), 20);
    EXPECT_EQ(documents::GetCheckListGroupSeq(QStringLiteral("Van"), QStringLiteral("Doors")), 0);

    group = QStringLiteral("kept");
    documents::GetLastCheckListGroupName(QStringLiteral("Fresh"), group);
    EXPECT_EQ(group, QStringLiteral("kept"));
}

// Marking a data sheet's document filed is seen at once by the other
// workstations, for that sheet only.
TEST_F(PosRoutinesTest, ASheetMarkedFiledIsSeenAtOnce)
{
    exec(QStringLiteral("insert into SERVICESHEETHEADER (SERVICEID) values (1)"));
    exec(QStringLiteral("insert into SERVICESHEETHEADER (SERVICEID) values (2)"));
    EXPECT_EQ(seen(QStringLiteral("select list(SERVICEID || '=' || DOCUMENTSAVED) from SERVICESHEETHEADER")),
              QStringLiteral("1=0,2=0"));
    documents::MarkServiceSheetDocumentSaved(2);
    EXPECT_EQ(seen(QStringLiteral("select list(SERVICEID || '=' || DOCUMENTSAVED) from (select SERVICEID, "
                                  "DOCUMENTSAVED from SERVICESHEETHEADER order by SERVICEID)")),
              QStringLiteral("1=0,2=1"));
}

// Updating the service sheets is always the desktop's run of the
// procedure, never the mobile device's: PASSEDFROMMOBILE is 0.
TEST_F(PosRoutinesTest, TheServiceSheetsUpdateIsNeverFromTheMobile)
{
    exec(QStringLiteral("create table PASSEDLOG (EMPLOYEE varchar(50), FROMMOBILE smallint)"));
    exec(QStringLiteral("create or alter procedure CREATE_SERVICEJOBORINVOICE (PASSEDEMPLOYEE varchar(50), "
                        "PASSEDFROMMOBILE smallint) as begin insert into PASSEDLOG values (:PASSEDEMPLOYEE, "
                        ":PASSEDFROMMOBILE); end"));
    EXPECT_TRUE(crm::CreateServiceJobOrInvoice(QStringLiteral("Sam Counter")));
    EXPECT_EQ(seen(QStringLiteral("select list(EMPLOYEE || '/' || FROMMOBILE) from PASSEDLOG")),
              QStringLiteral("Sam Counter/0"));
}

} // namespace
