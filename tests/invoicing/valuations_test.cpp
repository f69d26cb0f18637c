// Valuations as at a date and the cost-centre transactions request: what
// the database prepares for the valuation style, each attachment's own
// figures, and the reports run as the dialogs hand them over.
#include "../documents/documentstest.h"
#include "../core/standins.h"

#include "core/screenregistry.h"
#include "invoicing/frmcostcentretrans.h"
#include "invoicing/frminventorywipvalue.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/messagebox.h"
#include "support/testdb.h"

#include <QDateEdit>
#include <QPushButton>

namespace {

class ValuationsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &a) { runs << a; };
        // W: 10 in on 1 March, 4 out on 10 March; its average cost went from
        // 5.00 to 6.00 on 5 March.
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, AVERAGECOST) values "
                             "('W', 'Widget', 'EA', 6)"),
              QStringLiteral("insert into INVENTORYTRANSACTIONS (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, ADJUSTMENTDATE, "
                             "INVENTORYQTY, INVENTORYUNIT) values ('W', 'MAIN', 'A1', '2025-03-01 09:00', 10, 'EA')"),
              QStringLiteral("insert into INVENTORYTRANSACTIONS (ITEMCODE, WAREHOUSECODE, LOCATIONCODE, ADJUSTMENTDATE, "
                             "INVENTORYQTY, INVENTORYUNIT) values ('W', 'MAIN', 'A1', '2025-03-10 15:00', -4, 'EA')"),
              QStringLiteral("delete from ITEMCOSTHISTORY"),
              QStringLiteral("insert into ITEMCOSTHISTORY (ITEMCODE, COSTCHANGEDATE, COSTTYPE, OLDCOST, NEWCOST) "
                             "values ('W', '2025-03-05 12:00', 'Average Cost', 5, 6)")});
        testsupport::setUpDone("ValuationsTest");
    }

    void TearDown() override
    {
        coretest::standIns().RunOutputByName = {};
        DocumentsTest::TearDown();
    }

    static void settle()
    {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    // The row an attachment's own valuation gives W.
    static QString valued(db::Database &d, const QString &date)
    {
        QString row;
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            db::executeProcedure(d, QStringLiteral("INSERT_ASATINVENTORY"), {QDateTime(QDate::fromString(date, Qt::ISODate), QTime())}, &t);
            row = db::selectValue(d,
                                  QStringLiteral("select cast(ASATQTY as numeric(18,2)) || ' ' || ASATCOST || ' ' || ASATVALUE from ASATINVENTORY "
                                                 "where CONNECTIONID = current_connection and ITEMCODE = 'W'"),
                                  {}, &t)
                      .toString();
        });
        return row;
    }

    QList<core::OutputRunArgs> runs;
};

TEST_F(ValuationsTest, TheCostHistoryGivesEachDatesQuantityAndCost)
{
    db::Database first;
    first.setDatabaseName(company);
    first.open();
    db::Database second;
    second.setDatabaseName(company);
    second.open();
    EXPECT_EQ(valued(first, QStringLiteral("2025-03-04")), QStringLiteral("10.00 5.0000 50.00"));
    EXPECT_EQ(valued(second, QStringLiteral("2025-03-10")), QStringLiteral("6.00 6.0000 36.00"));
    // Each attachment reads its own run, whatever the other did since.
    QString mine;
    db::runInOwnTransaction(first, [&](db::Transaction &t) {
        mine = db::selectValue(first, QStringLiteral("select list(cast(ASATQTY as numeric(18,2))) from ASATINVENTORY where CONNECTIONID = "
                                                     "current_connection"),
                               {}, &t)
                   .toString();
    });
    EXPECT_EQ(mine, QStringLiteral("10.00"));
    // Before the first change the old cost holds; with no history the
    // item's cost now.
    EXPECT_EQ(valued(first, QStringLiteral("2025-03-01")), QStringLiteral("10.00 5.0000 50.00"));
    exec(QStringLiteral("delete from ITEMCOSTHISTORY"));
    EXPECT_EQ(valued(first, QStringLiteral("2025-03-01")), QStringLiteral("10.00 6.0000 60.00"));
    EXPECT_EQ(valued(first, QStringLiteral("2025-02-28")), QString()) << "nothing held yet";
}

TEST_F(ValuationsTest, TheInventoryValueFollowsTheValuationStyleAndRunsItsReport)
{
    struct Case {
        const char *style;
        int rows;
    } cases[] = {{"Average Cost", 0}, {"Cost History", 1}};
    for (const Case &c : cases) {
        exec(QStringLiteral("update ITEMRULES set VALUATIONSTYLE = :S"), {{QStringLiteral("S"), QLatin1String(c.style)}});
        refreshReads();
        runs.clear();
        invoicing::TfrmInventoryWIPValue w;
        w.show();
        activate(&w);
        EXPECT_EQ(w.edtAsAtDate->date(), QDate::currentDate());
        w.edtAsAtDate->setDate(QDate(2025, 3, 10));
        QTest::mouseClick(w.btnInventoryValue, Qt::LeftButton);
        settle();
        EXPECT_EQ(w.result(), QDialog::Accepted) << c.style;
        ASSERT_EQ(runs.size(), 1) << c.style;
        EXPECT_EQ(runs.first().OutputName, QStringLiteral("Valuation - Inventory As At"));
        EXPECT_EQ(runs.first().PrinterName + ' ' + QString::number(runs.first().Copies) + ' '
                      + QString::number(runs.first().DeviceIndex),
                  QStringLiteral("Default 1 0"));
        EXPECT_EQ(committed(QStringLiteral("select count(*) from ASATINVENTORY")).toInt(), c.rows) << c.style;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    runs.clear();
    invoicing::TfrmInventoryWIPValue w;
    w.show();
    QTest::mouseClick(w.btnJobWIP, Qt::LeftButton);
    settle();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().OutputName, QStringLiteral("Valuation - Job WIP As At"));
}

TEST_F(ValuationsTest, ACostCentreRequestIsPostedOnlyByPrint)
{
    {
        invoicing::TfrmCostCentreTrans w;
        w.show();
        settle();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Cost Centre Transactions"));
        db::DataSet *e = w.qryMasterEntry_;
        EXPECT_EQ(e->fieldByName(QStringLiteral("TRANSACTIONDATEFROM")).value().toDate(), QDate::currentDate());
        EXPECT_EQ(e->fieldByName(QStringLiteral("TRANSACTIONDATETO")).value().toDate(), QDate::currentDate());
        QTest::mouseClick(w.btnCancel, Qt::LeftButton);
        settle();
    }
    EXPECT_EQ(committed(QStringLiteral("select count(*) from COSTCENTRETRANSREPORT")).toInt(), 0);
    EXPECT_TRUE(runs.isEmpty());
    invoicing::TfrmCostCentreTrans w;
    w.show();
    settle();
    QTest::mouseClick(w.btnPrint, Qt::LeftButton);
    settle();
    const QString id = committed(QStringLiteral("select REPORTID from COSTCENTRETRANSREPORT")).toString();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().OutputName, QStringLiteral("Cost Centre Transactions"));
    EXPECT_EQ(runs.first().ConditionValues, QStringLiteral("\"SCREENPARAM;%1\"").arg(id));
}

// Work in progress as at a date: what was booked or issued up to it, less
// what came back, for the orders still open then.
TEST_F(ValuationsTest, WorkInProgressCountsWhatWasBookedUpToTheDate)
{
    rows({QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE) values ('J1', 'Open', '2025-03-01')"),
          QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, ORDERDATE, JOBCLOSEDATE) values ('J2', 'Closed', "
                         "'2025-03-01', '2025-03-05')"),
          QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, ACTUALDATE, ACTUALQTY, ACTUALUNITCOST, INVOICEDQTY, "
                         "NOINVENTORYTRANS) values ('J1', '2025-03-02', 2, 10, 0, 1)"),
          QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, ACTUALDATE, ACTUALQTY, ACTUALUNITCOST, INVOICEDQTY, "
                         "NOINVENTORYTRANS) values ('J1', '2025-03-20', 1, 7, 0, 1)"),
          QStringLiteral("insert into JOBLINESACTUALS (ORDERNUMBER, ACTUALDATE, ACTUALQTY, ACTUALUNITCOST, INVOICEDQTY, "
                         "NOINVENTORYTRANS) values ('J2', '2025-03-02', 1, 50, 0, 1)"),
          QStringLiteral("insert into ASSEMBLYHEADER (ORDERNUMBER, ORDERSTATUS) values ('AO1', 'Open')"),
          QStringLiteral("insert into ASSEMBLYLINEISSUES (ORDERNUMBER, ISSUEQTY, ISSUEDATE, ISSUEUNITCOST, NOINVENTORYTRANS) "
                         "values ('AO1', 4, '2025-03-02', 5, 1)"),
          QStringLiteral("insert into ASSEMBLYRECEIPTS (ORDERNUMBER, RECEIPTQTY, RECEIPTDATE, RECEIPTUNITCOST) "
                         "values ('AO1', 1, '2025-03-03', 12)")});
    db::Database d;
    d.setDatabaseName(company);
    d.open();
    QString jobs, assemblies;
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        const QVariantList at{QDateTime(QDate(2025, 3, 10), QTime())};
        db::executeProcedure(d, QStringLiteral("INSERT_ASATJOBWIP"), at, &t);
        db::executeProcedure(d, QStringLiteral("INSERT_ASATASSEMBLYWIP"), at, &t);
        jobs = db::selectValue(d, QStringLiteral("select list(ORDERNUMBER || ' ' || WIPVALUE) from ASATJOBWIP where "
                                                 "CONNECTIONID = current_connection"), {}, &t).toString();
        assemblies = db::selectValue(d, QStringLiteral("select list(ORDERNUMBER || ' ' || ISSUEDCOST || ' ' || RECEIVEDCOST "
                                                       "|| ' ' || WIPVALUE) from ASATASSEMBLYWIP where CONNECTIONID = "
                                                       "current_connection"), {}, &t).toString();
    });
    EXPECT_EQ(jobs, QStringLiteral("J1 20.00")) << "J2 was closed by then; J1's later entry is not counted";
    EXPECT_EQ(assemblies, QStringLiteral("AO1 20.00 12.00 8.00"));
}

} // namespace
