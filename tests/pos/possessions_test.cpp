// The station, session and sale routines of the point of sale, on a
// company copy: what they read, and that what they write is committed at
// once where the other stations see it.
#include "core/coretest.h"

#include "core/actionhandlers.h"
#include "core/poshost.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "documents/possessions.h"
#include "platform/db/query.h"

#include <QListWidget>
#include <QPushButton>

namespace {

using coretest::CoreTest;

class PosSessionsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        path = testsupport::freshCompanyDatabase();
        dm = createFor(path);
        ASSERT_TRUE(core::run().DatabaseConnected) << messageTexts().join(QLatin1Char('|')).toStdString();
    }
    void exec(const QString &sql, const QVariantMap &params = {})
    {
        db::runInOwnTransaction(*dm->IBDatabase,
                                [&](db::Transaction &t) { db::execSql(*dm->IBDatabase, sql, params, &t); });
    }
    // Read through an attachment of the test's own, as another station
    // would: it sees only what was committed.
    QString seen(const QString &sql)
    {
        db::Database &other = testsupport::sharedAttachment(path);
        db::Transaction read(&other, db::TransactionParams::read());
        const QString v = db::selectValue(other, sql, {}, &read).toString();
        read.commit();
        return v;
    }

    QString path;
    core::TdmModule *dm = nullptr;
};

// A station that still has a session (after a crash) gets its row replaced
// on opening; each station and site has its own row, and the other
// stations see every change at once.
TEST_F(PosSessionsTest, OneSessionRowPerStationReplacedOnOpening)
{
    exec(QStringLiteral("insert into POSSESSIONS (EMPLOYEENAME, STATIONID, POSSITENAME) values ('Left Over', '01', "
                        "'Head Office')"));
    exec(QStringLiteral("insert into POSSESSIONS (EMPLOYEENAME, STATIONID, POSSITENAME) values ('Other Till', '02', "
                        "'Head Office')"));
    exec(QStringLiteral("insert into POSSESSIONS (EMPLOYEENAME, STATIONID, POSSITENAME) values ('Branch Till', '01', "
                        "'Branch')"));
    EXPECT_TRUE(documents::PosSessionExists(QStringLiteral("01"), QStringLiteral("Head Office")));
    EXPECT_FALSE(documents::PosSessionExists(QStringLiteral("03"), QStringLiteral("Head Office")));
    EXPECT_FALSE(documents::PosSessionExists(QStringLiteral("02"), QStringLiteral("Branch")));

    // The opening's steps.
    if (documents::PosSessionExists(QStringLiteral("01"), QStringLiteral("Head Office")))
        documents::ClosePosSession(QStringLiteral("01"), QStringLiteral("Head Office"));
    documents::OpenPosSession(QStringLiteral("Sam Counter"), QStringLiteral("01"), QStringLiteral("Head Office"));
    const QString sessions = QStringLiteral("select list(R, ', ') from (select STATIONID || '@' || POSSITENAME || '=' || "
                                            "EMPLOYEENAME || trim(iif(TIMELOGGEDIN is null, ' (no time)', '')) as R "
                                            "from POSSESSIONS order by 1)");
    EXPECT_EQ(seen(sessions), QStringLiteral("01@Branch=Branch Till, 01@Head Office=Sam Counter, "
                                             "02@Head Office=Other Till"));

    documents::ClosePosSession(QStringLiteral("01"), QStringLiteral("Head Office"));
    EXPECT_FALSE(documents::PosSessionExists(QStringLiteral("01"), QStringLiteral("Head Office")));
    EXPECT_EQ(seen(sessions), QStringLiteral("01@Branch=Branch Till, 02@Head Office=Other Till"));
}

// The held sales of one operator at one site; the operator's rights and
// settings by the employee's name in any letter case, none for a name
// that is no employee.
TEST_F(PosSessionsTest, HeldSalesAndTheOperatorsRights)
{
    const struct {
        const char *sale, *status, *site, *op;
    } sales[] = {{"1", "OnHold", "Head Office", "Sam Counter"}, {"2", "OnHold", "Head Office", "Sam Counter"},
                 {"3", "Planned", "Head Office", "Sam Counter"}, {"4", "OnHold", "Branch", "Sam Counter"},
                 {"5", "OnHold", "Head Office", "Other"}};
    for (const auto &s : sales)
        exec(QStringLiteral("insert into POSHEADER (SALENUMBER, SALESTATUS, COMPANYSITE, OPERATORNAME) "
                            "values (:N, :S, :C, :O)"),
             {{QStringLiteral("N"), QLatin1String(s.sale)}, {QStringLiteral("S"), QLatin1String(s.status)},
              {QStringLiteral("C"), QLatin1String(s.site)}, {QStringLiteral("O"), QLatin1String(s.op)}});
    EXPECT_EQ(documents::CountHeldPosSales(QStringLiteral("Head Office"), QStringLiteral("Sam Counter")), 2);
    EXPECT_EQ(documents::CountHeldPosSales(QStringLiteral("Branch"), QStringLiteral("Sam Counter")), 1);
    EXPECT_EQ(documents::CountHeldPosSales(QStringLiteral("Head Office"), QStringLiteral("Nobody")), 0);

    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, POSCANCHANGEPRICE, POSCANCHANGEDATE, "
                        "POSPAYMENTONLY, POSDISPLAYCOSTS, POSREALTEDBUTTONSSEC, POSSALESPERSON) values ('Sam Counter', "
                        "'Employee', 1, 0, 0, 1, 384, 'Pat Sales')"));
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, POSCANCHANGEPRICE, POSPAYMENTONLY, "
                        "POSREALTEDBUTTONSSEC) values ('Till Robot', 'Asset', 1, 1, 511)"));
    bool price = false, date = true;
    int buttons = -1;
    documents::GetEmployeePosRights(QStringLiteral("SAM COUNTER"), price, date, buttons);
    EXPECT_TRUE(price);
    EXPECT_FALSE(date);
    EXPECT_EQ(buttons, 384); // "Cash Drawer" and "End of Day"
    const documents::PosOperatorSettings sam = documents::ReadPosOperatorSettings(QStringLiteral("sam counter"));
    EXPECT_TRUE(sam.CanChangePrice);
    EXPECT_FALSE(sam.PaymentOnly);
    EXPECT_TRUE(sam.DisplayCosts);
    EXPECT_EQ(sam.SalesPerson, QStringLiteral("Pat Sales"));

    for (const char *name : {"Till Robot", "Nobody"}) {
        price = true;
        date = true;
        buttons = -1;
        documents::GetEmployeePosRights(QLatin1String(name), price, date, buttons);
        EXPECT_FALSE(price) << name;
        EXPECT_FALSE(date) << name;
        EXPECT_EQ(buttons, 0) << name;
        const documents::PosOperatorSettings none = documents::ReadPosOperatorSettings(QLatin1String(name));
        EXPECT_FALSE(none.PaymentOnly) << name;
        EXPECT_TRUE(none.SalesPerson.isEmpty()) << name;
    }
}

// Payments and back orders of one sale; voiding removes that sale's lines
// only, committed at once.
TEST_F(PosSessionsTest, PaymentsBackOrdersAndVoidedLines)
{
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER) values ('1')"));
    exec(QStringLiteral("insert into POSHEADER (SALENUMBER) values ('2')"));
    exec(QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTAMOUNT, RECEIPTPRINTED) values ('1', 10, 1)"));
    EXPECT_TRUE(documents::HasPosPayments(QStringLiteral("1")));
    EXPECT_FALSE(documents::HasUnprintedPOSPayments(QStringLiteral("1")));
    exec(QStringLiteral("insert into POSPAYMENTS (SALENUMBER, PAYMENTAMOUNT) values ('1', 5)"));
    EXPECT_TRUE(documents::HasUnprintedPOSPayments(QStringLiteral("1")));
    EXPECT_FALSE(documents::HasPosPayments(QStringLiteral("2")));
    EXPECT_FALSE(documents::HasUnprintedPOSPayments(QStringLiteral("2")));

    exec(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, REMAININGQTY) values ('1', 10, 0)"));
    exec(QStringLiteral("insert into POSLINES (SALENUMBER, LINENUMBER, REMAININGQTY) values ('2', 10, 2)"));
    EXPECT_FALSE(documents::HasRemainingPOSLines(QStringLiteral("1")));
    EXPECT_TRUE(documents::HasRemainingPOSLines(QStringLiteral("2")));

    documents::DeletePosSaleLines(QStringLiteral("2"));
    EXPECT_EQ(seen(QStringLiteral("select list(SALENUMBER) from POSLINES")), QStringLiteral("1"));
}

// The end of day in progress that keeps this computer's station from
// selling: its own, that of a station joining its end of day, or that of
// the station whose end of day it joins; not a closed one, nor one of
// another site or an unrelated station. "Point of Sale" then says so and
// does not open.
TEST_F(PosSessionsTest, AnOpenEndOfDayStopsThisStationsSales)
{
    exec(QStringLiteral("insert into SYSTEMMASTER (DEFAULTSITENAME) values ('Head Office')"));
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME, EODSTATIONID) "
                        "values ('01', 'Head Office', :C, '')"),
         {{QStringLiteral("C"), core::GetWorkstationName()}});
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME, EODSTATIONID) values "
                        "('02', 'Head Office', 'OTHER-PC', '01')"));
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME) values "
                        "('03', 'Head Office', 'THIRD-PC')"));
    exec(QStringLiteral("insert into POSSTATIONIDS (STATIONID, POSSITENAME, COMPUTERNAME) values "
                        "('B1', 'Branch', 'BRANCH-PC')"));
    const struct {
        const char *station, *status, *site;
        bool blocks;
    } cases[] = {
        {"01", "Open", "Head Office", true},
        {"01", "Closed", "Head Office", false},
        {"02", "Open", "Head Office", true}, // joins 01's end of day
        {"03", "Open", "Head Office", false},
        {"B1", "Open", "Branch", false},
        {"01", "Open", "Branch", false},
    };
    for (const auto &c : cases) {
        exec(QStringLiteral("delete from POSEODHEADER"));
        exec(QStringLiteral("insert into POSEODHEADER (POSEODNUMBER, POSEODSTATUS, COMPANYSITE, STATIONID) "
                             "values (1, :S, :C, :T)"),
             {{QStringLiteral("S"), QLatin1String(c.status)}, {QStringLiteral("C"), QLatin1String(c.site)},
              {QStringLiteral("T"), QLatin1String(c.station)}});
        EXPECT_EQ(documents::HasOpenEndOfDay(), c.blocks) << c.station << " " << c.status << " " << c.site;
    }

    // This computer as station 02, which joins 01's end of day.
    exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME='FIRST-PC' where STATIONID='01'"));
    exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME=:C where STATIONID='02'"),
         {{QStringLiteral("C"), core::GetWorkstationName()}});
    exec(QStringLiteral("update POSEODHEADER set STATIONID='01', COMPANYSITE='Head Office'"));
    EXPECT_TRUE(documents::HasOpenEndOfDay());
    exec(QStringLiteral("update POSEODHEADER set STATIONID='03'"));
    EXPECT_FALSE(documents::HasOpenEndOfDay());

    exec(QStringLiteral("update POSEODHEADER set STATIONID='02'"));
    bool inProgress = false;
    ASSERT_TRUE(core::posHost().IsEndOfDayInProgress(inProgress));
    EXPECT_TRUE(inProgress);
    ui::clearShownMessages();
    core::acPOSExecute();
    EXPECT_EQ(messageTexts(), QStringList{QStringLiteral("There is an End of Day In-Progress for this Station \u2013 You "
                                                         "can either finish it or remove it to continue Sales")});
    EXPECT_EQ(core::FindPlaceholder(QStringLiteral("ShowPOS")), nullptr);

    // An unregistered computer has no station and so no end of day.
    exec(QStringLiteral("update POSSTATIONIDS set COMPUTERNAME='ELSEWHERE' where STATIONID='02'"));
    EXPECT_FALSE(documents::HasOpenEndOfDay());
}

// The value list offers the values as given, a comma inside one kept,
// and answers the one chosen; closing it chooses nothing.
TEST_F(PosSessionsTest, ChooseFromTheValueList)
{
    const QStringList values{QStringLiteral("Cash Drop (Out)"), QStringLiteral("Pay (In), counter"),
                             QStringLiteral("Pay (Out)")};
    QStringList offered;
    QString caption;
    whenModalUp([](QWidget *w) { return qobject_cast<core::TfrmGridList *>(w) != nullptr; },
                [&](QWidget *w) {
                    auto *f = static_cast<core::TfrmGridList *>(w);
                    caption = f->windowTitle();
                    for (int i = 0; i < f->lbValues->count(); ++i)
                        offered << f->lbValues->item(i)->text();
                    f->lbValues->setCurrentRow(1);
                    f->btnOK->click();
                });
    QString chosen;
    EXPECT_TRUE(documents::ChooseFromList(QStringLiteral("Transaction Type"), values, chosen));
    EXPECT_EQ(caption, QStringLiteral("Transaction Type"));
    EXPECT_EQ(offered, values);
    EXPECT_EQ(chosen, QStringLiteral("Pay (In), counter"));

    whenModalUp([](QWidget *w) { return qobject_cast<core::TfrmGridList *>(w) != nullptr; },
                [](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    chosen = QStringLiteral("kept");
    EXPECT_FALSE(documents::ChooseFromList(QStringLiteral("Transaction Type"), values, chosen));
    EXPECT_EQ(chosen, QStringLiteral("kept"));
}

// Charges need the company's default tax code to be a tax code.
TEST_F(PosSessionsTest, TheDefaultChargesTaxCodeMustBeATaxCode)
{
    exec(QStringLiteral("insert into SYSTEMMASTER (DEFAULTTAXCODE) values (null)"));
    EXPECT_FALSE(documents::CheckDefaultChargesTaxCode().isEmpty());
    exec(QStringLiteral("update SYSTEMMASTER set DEFAULTTAXCODE='GST'"));
    EXPECT_FALSE(documents::CheckDefaultChargesTaxCode().isEmpty());
    exec(QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)"));
    EXPECT_EQ(documents::CheckDefaultChargesTaxCode(), QString());
}

} // namespace
