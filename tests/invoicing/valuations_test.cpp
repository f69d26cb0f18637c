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
#include "core/runstate.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/runner/repinfo.h"
#include "support/testdb.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// Holds one item with two stock movements and one cost change. The cost history is emptied before
// that change is inserted, so the costs tested rest on a single known row.
class ValuationsTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        // Takes the place of the report runner and keeps the arguments of each request, so the
        // tests can see what a dialog asked for without producing output. The lambda holds this
        // fixture's address.
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &a) { runs << a; };
        // W: 10 in on 1 March, 4 out on 10 March; its average cost went from
        // 5.00 to 6.00 on 5 March.
        rows({QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, AVERAGECOST) values "
                             "('W', 'Widget', 'EA', 6)"),
              QStringLiteral("insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'A1')"),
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
        // Taken off before the fixture goes: the lambda points at this object's list, and in one
        // test at locals of the test body, which must not be called once they are gone.
        coretest::standIns().RunOutputByName = {};
        DocumentsTest::TearDown();
    }

    // Lets the dialogs finish what a click or key started, for at least 100 ms in ten rounds. No
    // condition is checked, so slower work would not be waited for.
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
        // The procedure and the select share one attachment and one transaction, because the rows
        // are found again by the number of the connection that prepared them.
        db::runInOwnTransaction(d, [&](db::Transaction &t) {
            // An empty QTime with a valid date gives midnight, yet the whole day counts: asked for
            // 10 March, the procedure includes the issue made at 15:00 that day.
            db::executeProcedure(d, QStringLiteral("INSERT_ASATINVENTORY"), {QDateTime(QDate::fromString(date, Qt::ISODate), QTime())}, &t);
            // The quantity is cast so the text has two decimals. When the item has no row for the
            // date, the result is an empty string, which the test of the cost history relies on.
            row = db::selectValue(d,
                                  QStringLiteral("select cast(ASATQTY as numeric(18,2)) || ' ' || ASATCOST || ' ' || ASATVALUE from ASATINVENTORY "
                                                 "where CONNECTIONID = current_connection and ITEMCODE = 'W'"),
                                  {}, &t)
                      .toString();
        });
        return row;
    }

    // Requests in the order they were made. A test that opens several dialogs clears the list in
    // between so that the size check counts one dialog's requests.
    QList<core::OutputRunArgs> runs;
};

TEST_F(ValuationsTest, TheCostHistoryGivesEachDatesQuantityAndCost)
{
    // Two attachments to the same company stand for two users who value stock at different dates
    // at the same time.
    db::Database first;
    first.setDatabaseName(company);
    first.open();
    db::Database second;
    second.setDatabaseName(company);
    second.open();
    // By 4 March only the receipt of 10 has happened, and the cost change of 5 March is still
    // ahead, so its old cost holds: 10 x 5 = 50.
    EXPECT_EQ(valued(first, QStringLiteral("2025-03-04")), QStringLiteral("10.00 5.0000 50.00"));
    // By 10 March 4 of the 10 have gone out and the new cost applies: 6 x 6 = 36.
    EXPECT_EQ(valued(second, QStringLiteral("2025-03-10")), QStringLiteral("6.00 6.0000 36.00"));
    // Each attachment reads its own run, whatever the other did since.
    QString mine;
    // Reads without preparing anything again, after the second attachment has done its own run.
    // The list would show 6.00, or two figures with a comma, if the runs were mixed.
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
    // With the history gone nothing tells of the old cost 5, so the item's present average cost of
    // 6 is used for the same date: 10 x 6 = 60.
    EXPECT_EQ(valued(first, QStringLiteral("2025-03-01")), QStringLiteral("10.00 6.0000 60.00"));
    // The first movement is on 1 March, so no row is made for W. The empty answer also shows that
    // a new run replaces this attachment's earlier rows, which would otherwise still be found.
    EXPECT_EQ(valued(first, QStringLiteral("2025-02-28")), QString()) << "nothing held yet";
}

TEST_F(ValuationsTest, TheInventoryValueFollowsTheValuationStyleAndRunsItsReport)
{
    // The second field is how many valuation rows should be in the table after the button is
    // pressed: none for the average cost style, one for W when the cost history is used.
    struct Case {
        const char *style;
        int rows;
    } cases[] = {{"Average Cost", 0}, {"Cost History", 1}};
    // The order of the cases matters: the table is not emptied between them, and a row left by the
    // cost history case could spoil the count of 0 expected for the average cost.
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
        // The dialog has to accept and close by itself once the report is handed over, as nothing
        // else in the test closes it.
        EXPECT_EQ(w.result(), QDialog::Accepted) << c.style;
        ASSERT_EQ(runs.size(), 1) << c.style;
        EXPECT_EQ(runs.first().OutputName, QStringLiteral("Valuation - Inventory As At"));
        // Printer, copies and device are joined into one text, so the defaults handed to the
        // runner are checked together.
        EXPECT_EQ(runs.first().PrinterName + ' ' + QString::number(runs.first().Copies) + ' '
                      + QString::number(runs.first().DeviceIndex),
                  QStringLiteral("Default 1 0"));
        // Counts the rows of all connections, since the dialog prepares them on a connection other
        // than the one that reads here. It also shows that the rows are committed.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from ASATINVENTORY")).toInt(), c.rows) << c.style;
        // Setting the date and closing the dialog must not leave a popup, such as the date
        // editor's calendar, open for the next case.
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    runs.clear();
    // The second button of the same dialog, pressed with the date left as it opens. The valuation
    // style is still the one set by the last case above.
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
        // Kept in a block of its own so the cancelled dialog is destroyed before the table is
        // counted. A request written on closing would be caught too.
        invoicing::TfrmCostCentreTrans w;
        w.show();
        settle();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Cost Centre Transactions"));
        db::DataSet *e = w.qryMasterEntry_;
        // Both ends of the period start as today, so a request printed without typing covers the
        // current day.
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
    // Selects without a condition, which works because the count above proved the table empty: the
    // row found is the one Print has just posted.
    const QString id = committed(QStringLiteral("select REPORTID from COSTCENTRETRANSREPORT")).toString();
    ASSERT_FALSE(id.isEmpty());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().OutputName, QStringLiteral("Cost Centre Transactions"));
    // The report receives the number of its request and not the dates. For request 7 the text is
    // "SCREENPARAM;7", with the quotes included.
    EXPECT_EQ(runs.first().ConditionValues, QStringLiteral("\"SCREENPARAM;%1\"").arg(id));
}

// The demo company's "Cost Centre Transactions", printed from the dialog by
// the program's runner: the postings between the request's dates that touch
// its cost centre, their total and "Page 1 of 1".
TEST_F(ValuationsTest, TheCostCentreReportListsThePostingsOfTheRequest)
{
    // The text of the PDF is read with this tool, so a machine without it fails at once with a
    // clear cause instead of failing later on empty text.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    QFile demo(testsupport::schemaDir() + QStringLiteral("/demo/demo.sql"));
    ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(demo.readAll());
    // The report's definition is cut out of the demo script: this finds its values, the search
    // backwards finds the start of that insert, and the search forwards finds its end.
    const qsizetype at = all.indexOf(QStringLiteral("VALUES ('Cost Centre Transactions', 0"));
    ASSERT_GE(at, 0);
    const qsizetype from = all.lastIndexOf(QStringLiteral("INSERT INTO OUTPUTMASTER"), at);
    const qsizetype to = all.indexOf(QStringLiteral(");"), at);
    // The length to + 1 - from keeps the closing bracket and drops the semicolon. The old
    // definition is deleted first so that the demo's one is the one used. Of the postings, J9
    // falls on 11 March, a day past the period, and the deposit touches BANK and DEBTORS but not
    // SALES.
    rows({QStringLiteral("delete from OUTPUTMASTER where OUTPUTNAME = 'Cost Centre Transactions'"), all.mid(from, to + 1 - from),
          QStringLiteral("insert into COSTCENTREMASTER (COSTCENTRECODE, COSTCENTREGROUP) values ('SALES', 'Revenue')"),
          QStringLiteral("insert into COSTCENTREMASTER (COSTCENTRECODE, COSTCENTREGROUP) values ('STOCK', 'Assets')"),
          QStringLiteral("insert into FINANCIALSALESINVOICES (TRANSACTIONDATE, INVOICENUMBER, FINANCIALINCOME, "
                         "DEBITCOSTCENTRECODE, CREDITCOSTCENTRECODE) values ('2026-03-02', 'INV100', 250, 'DEBTORS', 'SALES')"),
          QStringLiteral("insert into FINANCIALINVENTORY (TRANSACTIONDATE, TRANSACTIONREFERENCE, FINANCIALCOST, "
                         "DEBITCOSTCENTRECODE, CREDITCOSTCENTRECODE) values ('2026-03-10', 'ADJ7', 40.5, 'SALES', 'STOCK')"),
          QStringLiteral("insert into FINANCIALJOBISSUES (TRANSACTIONDATE, ORDERNUMBER, FINANCIALCOST, DEBITCOSTCENTRECODE, "
                         "CREDITCOSTCENTRECODE) values ('2026-03-11', 'J9', 99.99, 'SALES', 'STOCK')"),
          QStringLiteral("insert into FINANCIALBANKDEPOSITS (TRANSACTIONDATE, BANKINGNUMBER, FINANCIALVALUE, "
                         "DEBITCOSTCENTRECODE, CREDITCOSTCENTRECODE) values ('2026-03-04', 12, 512.25, 'BANK', 'DEBTORS')"),
          QStringLiteral("insert into FINANCIALSUPPLIERS (SUPPLIER) values ('Acme Supplies')")});
    const QString reports = core::run().AppPath + QStringLiteral("Reports/");
    QDir().mkpath(reports);
    // QFile::copy does not overwrite, so a layout left by an earlier run has to go or the copy
    // below would fail.
    QFile::remove(reports + QStringLiteral("CostCentreTransactions.fr3"));
    ASSERT_TRUE(QFile::copy(testsupport::schemaDir() + QStringLiteral("/demo/Reports/CostCentreTransactions.fr3"),
                            reports + QStringLiteral("CostCentreTransactions.fr3")));
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/costcentretrans.pdf");
    QFile::remove(pdf);
    // The user would pick the device; here the runner writes the PDF.
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &a) {
        runs << a;
        // The changes go into a copy, so the list keeps the arguments just as the dialog gave
        // them.
        core::OutputRunArgs toFile = a;
        // These three settings turn the request into a file export: the device and the marker
        // address select it, and the copy address carries the path of the PDF.
        toFile.DeviceIndex = reporting::dcEmailDirect;
        toFile.EmailAddress = reporting::kExportOnly;
        toFile.CCAddress = pdf;
        reporting::RunOutputByName(toFile);
    };
    // The whole list first: every posting of the days that touches a cost
    // centre, the supplier row (which touches none) left out.
    const auto print = [&](const QString &centre) {
        // The file of the previous case is removed first, so finding one after Print proves that
        // this run wrote it.
        QFile::remove(pdf);
        invoicing::TfrmCostCentreTrans w;
        w.show();
        activate(&w);
        // Fills an editor the way a user would, by keyboard. The named widget may be a line edit
        // itself or a compound editor with one inside, so both are tried, and false means neither
        // was found.
        const auto typeInto = [&w](const char *name, const QString &text) {
            QWidget *box = w.findChild<QWidget *>(QLatin1String(name));
            QLineEdit *edit = box ? qobject_cast<QLineEdit *>(box) : nullptr;
            if (box && !edit)
                edit = box->findChild<QLineEdit *>();
            if (!edit)
                return false;
            box->setFocus();
            // Selects today's date, which the editor already shows, so that the typed text
            // replaces it instead of being added to it.
            edit->selectAll();
            QTest::keyClicks(box, text);
            // Leaving the editor is what hands the typed text on to the data set, whose dates are
            // checked below before Print is clicked.
            QTest::keyClick(box, Qt::Key_Tab);
            settle();
            return true;
        };
        // An empty centre skips its editor, which leaves the request without a cost centre and so
        // asks for the whole list. The dates are typed day first: 10/03/2026 is 10 March.
        if (!typeInto("edtDateFrom", QStringLiteral("01/03/2026")) || !typeInto("edtDateTo", QStringLiteral("10/03/2026"))
            || (!centre.isEmpty() && !typeInto("edtSpecificCostCentre", centre))) {
            // A lambda that returns a value cannot use the ASSERT macros, so the failure is
            // recorded by hand and an empty text goes back to the caller.
            ADD_FAILURE() << "an editor is missing";
            return QString();
        }
        db::DataSet *e = w.qryMasterEntry_;
        EXPECT_EQ(e->fieldByName(QStringLiteral("TRANSACTIONDATEFROM")).value().toDate(), QDate(2026, 3, 1));
        EXPECT_EQ(e->fieldByName(QStringLiteral("TRANSACTIONDATETO")).value().toDate(), QDate(2026, 3, 10));
        QTest::mouseClick(w.btnPrint, Qt::LeftButton);
        settle();
        // Without a PDF the messages the program showed are the best clue to the cause, so they
        // become the failure text.
        if (!QFileInfo::exists(pdf)) {
            ADD_FAILURE() << messageTexts().join(QLatin1Char('|')).toStdString();
            return QString();
        }
        QProcess p;
        // The last argument sends the text to standard output, and -layout keeps the columns as
        // they stand on the page.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(20000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    // Without a centre the total is 250 + 40.50 + 512.25 = 802.75 over three postings. For SALES
    // it is 250 + 40.50 = 290.50 over two: the centre is credited in one and debited in the other,
    // and both amounts are added.
    struct Case {
        const char *centre;
        QStringList shown;
        QStringList hidden;
    } cases[] = {
        {"", {"INV100", "ADJ7", "Bank Deposits", "512.25", "802.75", "3 transactions"}, {"J9", "99.99", "Acme Supplies"}},
        {"SALES", {"Sales Invoices", "INV100", "250.00", "Inventory", "ADJ7", "40.50", "290.50", "2 transactions", "SALES"},
         {"512.25", "J9", "99.99"}},
    };
    for (const Case &c : cases) {
        const QString text = print(QLatin1String(c.centre));
        for (const QString &word : c.shown)
            EXPECT_TRUE(text.contains(word)) << c.centre << ": " << word.toStdString() << "\n" << text.toStdString();
        for (const QString &word : c.hidden)
            EXPECT_FALSE(text.contains(word)) << c.centre << ": " << word.toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String("Cost Centre Transactions")));
        EXPECT_TRUE(text.contains(QLatin1String("Page 1 of 1")));
        EXPECT_TRUE(text.contains(QLatin1String("01/03/2026")) && text.contains(QLatin1String("10/03/2026")));
    }
    // One request for each case, so neither Print handed its report over twice.
    EXPECT_EQ(runs.size(), 2);
}

// Work in progress as at a date: what was booked or issued up to it, less
// what came back, for the orders still open then.
TEST_F(ValuationsTest, WorkInProgressCountsWhatWasBookedUpToTheDate)
{
    // J1 has 2 x 10 booked on 2 March and 1 x 7 on 20 March, after the date asked for. J2 has 50
    // booked but closed on 5 March. AO1 was issued 4 x 5 and gave back 1 x 12.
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
    // Both procedures and both reads stay on one attachment, as the selects pick the rows by the
    // current connection.
    db::runInOwnTransaction(d, [&](db::Transaction &t) {
        const QVariantList at{QDateTime(QDate(2025, 3, 10), QTime())};
        db::executeProcedure(d, QStringLiteral("INSERT_ASATJOBWIP"), at, &t);
        db::executeProcedure(d, QStringLiteral("INSERT_ASATASSEMBLYWIP"), at, &t);
        // Lists every order that this run valued, so an unwanted J2 would appear after a comma and
        // fail the comparison.
        jobs = db::selectValue(d, QStringLiteral("select list(ORDERNUMBER || ' ' || WIPVALUE) from ASATJOBWIP where "
                                                 "CONNECTIONID = current_connection"), {}, &t).toString();
        assemblies = db::selectValue(d, QStringLiteral("select list(ORDERNUMBER || ' ' || ISSUEDCOST || ' ' || RECEIVEDCOST "
                                                       "|| ' ' || WIPVALUE) from ASATASSEMBLYWIP where CONNECTIONID = "
                                                       "current_connection"), {}, &t).toString();
    });
    EXPECT_EQ(jobs, QStringLiteral("J1 20.00")) << "J2 was closed by then; J1's later entry is not counted";
    // Issued 20.00 less received 12.00 leaves 8.00 still in progress.
    EXPECT_EQ(assemblies, QStringLiteral("AO1 20.00 12.00 8.00"));
}

} // namespace
