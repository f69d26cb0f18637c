/*
 * Moves report layout files into OUTPUTMASTERLAYOUTS and checks what is stored, which rows point
 * at it and that a run can print from it. The fixture lays down three layouts, two for System
 * outputs and one for user U1, so a complete move returns 3 and a repeated one 0. Failure halfway
 * and two simultaneous moves are tried against the same three, with descriptions() reading back
 * the outcome. The last test calls the single store, load and set operations directly.
 */
#include "runnertest.h"

#include "reporting/layouts/layoutstorage.h"

#include <thread>

using namespace reporting;
using namespace runnertest;

// Named, not file-local: the fixtures of this file are bases of the
// test classes, which are not file-local.
namespace layoutstoragetestdetail {

class LayoutStorageTest : public RunnerTest {
protected:
    // The base set-up runs first, since the inserts and the layout files build on it.
    // OUTPUTFILENAME holds the bare name, while the file on disk carries ".fr3".
    void SetUp() override
    {
        RunnerTest::SetUp();
        exec(QStringLiteral("insert into USERMASTER (USERNAME, FIRSTNAME, ADLEVEL, PWORD) values ('U1', 'U', 0, '')"));
        // Matching on CONSTANTNAME sets the value whether or not the constant already has a row.
        exec(QStringLiteral("update or insert into USERDEFINEDCONSTANTS (CONSTANTNAME, CONSTANTVALUE)"
                            " values ('DB_Reports', 'True') matching (CONSTANTNAME)"));
        core::run().ReportsInDatabase = true;
        for (const QString &name : {QStringLiteral("Invoice"), QStringLiteral("Sales Order")}) {
            exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL, OUTPUTFILENAME)"
                                " values (:N, 0, 'System', :N)"),
                 {{QStringLiteral("N"), name}});
            saveLayout(listLayout(QStringLiteral("MD_"), name), name + QStringLiteral(".fr3"));
        }
        // U1's layout has the same file name as the System one but the text "Mine", so a mix-up of
        // the two would show in print.
        const QString own = UserLayoutFolder(QStringLiteral("U1"));
        QDir().mkpath(own);
        listLayout(QStringLiteral("MD_"), QStringLiteral("Mine")).saveToFile(own + QStringLiteral("Invoice.fr3"));
    }

    // Reads in a transaction of its own, so it sees what the move committed. The sort gives a
    // fixed order to compare with the expected list.
    QStringList descriptions() const
    {
        db::Database &d = testsupport::sharedAttachment(company);
        db::Transaction read(&d, db::TransactionParams::read());
        db::Query q(&d, QStringLiteral("select LAYOUTDESCRIPTION from OUTPUTMASTERLAYOUTS order by LAYOUTDESCRIPTION"),
                    &read);
        q.execute();
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        q.close();
        read.commit();
        return out;
    }

    // Kept in the query's sort order: the two Invoice entries first differ at "[Sp" against "[Sy".
    const QStringList all = {QStringLiteral("Invoice [Specific User Layout - U1]"), QStringLiteral("Invoice [System]"),
                             QStringLiteral("Sales Order [System]")};
};

} // namespace layoutstoragetestdetail
using namespace layoutstoragetestdetail;

TEST_F(LayoutStorageTest, TheFirstStartUpMovesEveryLayoutFileOnce)
{
    EXPECT_EQ(StoreReportLayoutsInDatabase(), 3);
    EXPECT_EQ(descriptions(), all);
    const QString invoiceId = committed(QStringLiteral("select LAYOUTID from OUTPUTMASTER where OUTPUTNAME='Invoice'")).toString();
    EXPECT_EQ(committed(QStringLiteral("select LAYOUTDESCRIPTION from OUTPUTMASTERLAYOUTS where LAYOUTID=:I"),
                        {{QStringLiteral("I"), invoiceId}})
                  .toString(),
              QStringLiteral("Invoice [System]"));
    EXPECT_EQ(committed(QStringLiteral("select LAYOUTDESCRIPTION from USERLAYOUTS where USERNAME='U1'")).toString(),
              QStringLiteral("Invoice [Specific User Layout - U1]"));
    EXPECT_EQ(GetUserLayoutID(QStringLiteral("Invoice"), QStringLiteral("U1")).isEmpty(), false);
    // A user without a layout of their own gets an empty id, not the System layout's.
    EXPECT_TRUE(GetUserLayoutID(QStringLiteral("Invoice"), QStringLiteral("CLERK")).isEmpty());
    // The stored bytes are the file's: the layout reads back.
    EXPECT_EQ(Layout::fromBytes(LoadReportLayout(invoiceId), QStringLiteral("db")).pages.size(), 1);

    // A second move finds nothing left to store and adds no duplicate rows.
    EXPECT_EQ(StoreReportLayoutsInDatabase(), 0);
    EXPECT_EQ(descriptions().size(), 3);

    // A run reads the stored layout by its id, under its description.
    TRepInfo r;
    // No output name is set, so the layout has to be found through this id.
    r.LayoutID = invoiceId;
    r.DeviceIndex = dcScreen;
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER) values ('SO1')"));
    QObject form;
    r.DS = orders(&form);
    RunReport(r);
    EXPECT_EQ(pageTexts(viewer.shown), QStringList{QStringLiteral("Invoice")});
}

TEST_F(LayoutStorageTest, AFailedMoveLeavesNothingAndTheNextStartUpMovesAll)
{
    exec(QStringLiteral("create exception TEST_FAIL 'forced'"));
    // Fails on the second insert while the marker constant exists.
    exec(QStringLiteral("create trigger TEST_FAIL_SECOND for OUTPUTMASTERLAYOUTS before insert as begin"
                        " if (exists(select 1 from OUTPUTMASTERLAYOUTS) and exists(select 1 from USERDEFINEDCONSTANTS"
                        " where CONSTANTNAME = 'FAILMOVE')) then exception TEST_FAIL; end"));
    exec(QStringLiteral("insert into USERDEFINEDCONSTANTS (CONSTANTNAME, CONSTANTVALUE) values ('FAILMOVE', 'x')"));
    EXPECT_ANY_THROW(StoreReportLayoutsInDatabase());
    EXPECT_TRUE(descriptions().isEmpty());
    // With the marker gone the trigger stays in place but no longer raises, so the same move can
    // complete.
    exec(QStringLiteral("delete from USERDEFINEDCONSTANTS where CONSTANTNAME = 'FAILMOVE'"));
    EXPECT_EQ(StoreReportLayoutsInDatabase(), 3);
    EXPECT_EQ(descriptions(), all);
}

TEST_F(LayoutStorageTest, TwoAttachmentsMovingAtOnceStoreEachLayoutOnce)
{
    const QString path = company;
    int stored[2] = {0, 0};
    QString errors[2];
    // Each thread opens its own attachment and writes only its own array slot, so no lock is
    // needed. Exceptions are kept as text because one leaving a thread would end the whole
    // process.
    auto move = [&](int i) {
        try {
            db::Database own;
            own.setDatabaseName(path);
            own.open();
            stored[i] = StoreReportLayoutsInDatabase(own);
            own.close();
        } catch (const std::exception &e) {
            errors[i] = QString::fromUtf8(e.what());
        }
    };
    std::thread a(move, 0), b(move, 1);
    a.join();
    b.join();
    EXPECT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    EXPECT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    // How the work is split doesn't matter: 3 and 0 passes as well as 2 and 1, but a layout stored
    // twice would give 4.
    EXPECT_EQ(stored[0] + stored[1], 3);
    EXPECT_EQ(descriptions(), all);
}

TEST_F(LayoutStorageTest, TheSmallOperationsEachWriteTheirColumn)
{
    core::run().ReportsInDatabase = false;
    // With database layouts switched off, storing returns an empty id.
    EXPECT_TRUE(StoreReportLayout(QStringLiteral("X"), QStringLiteral("X"), QByteArray("1")).isEmpty());
    core::run().ReportsInDatabase = true;
    const QString id = StoreReportLayout(QStringLiteral("X"), QStringLiteral("X [Mine]"), QByteArray("one"));
    ASSERT_EQ(id.size(), 36);
    SaveReportLayout(id, QByteArray("two"));
    EXPECT_EQ(LoadReportLayout(id), QByteArray("two"));
    EXPECT_TRUE(LoadReportLayout(QStringLiteral("none")).isEmpty());
    const qint64 key = committed(QStringLiteral("select SYSUNIQUEID from OUTPUTMASTER where OUTPUTNAME='Invoice'")).toLongLong();
    SetOutputLayoutID(id, key);
    SetOutputLayoutDescription(QStringLiteral("X [Mine]"), key);
    // In SQL a null on either side of || makes the whole result null, so this one comparison fails
    // if either column was left unset.
    EXPECT_EQ(committed(QStringLiteral("select LAYOUTID || '|' || LAYOUTDESCRIPTION from OUTPUTMASTER where SYSUNIQUEID=:K"),
                        {{QStringLiteral("K"), key}})
                  .toString(),
              id + QStringLiteral("|X [Mine]"));
    exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL) values ('View', 5, 'System')"));
    exec(QStringLiteral("insert into OUTPUTMASTER (OUTPUTNAME, OUTPUTTYPE, OUTPUTLEVEL) values ('View', 5, 'Company')"));
    SaveEditViewLayout(QStringLiteral("View"), QByteArray("grid"));
    // One save by name reaches both the System and the Company row, hence 2.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from OUTPUTMASTER where EDITVIEWLAYOUT is not null")).toInt(), 2);
    EXPECT_EQ(LoadEditViewLayout(QStringLiteral("View")), QByteArray("grid"));
}
