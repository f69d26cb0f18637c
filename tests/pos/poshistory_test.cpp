// "POS History": the invoiced sales of the user's site, oldest first, the
// quick search over them, and the invoice of the focused sale printed
// again without opening the drawer.
#include "posdevicestest.h"

#include "core/screenregistry.h"
#include "core/standins.h"
#include "platform/os/shell.h"
#include "platform/ui/dbgrid.h"
#include "pos/frmposhistory.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Adds the sales and the user's site and station to the base fixture, and records requested print
// runs instead of printing them.
class PosHistoryTest : public posdevicestest::PosDevicesTest {
protected:
    void SetUp() override
    {
        PosDevicesTest::SetUp();
        // Three of the six sales belong in the list: S3 has no invoice number, S5 a blank one, and
        // S4 is at another site. S2 is the earliest of the rest. S6 and S1 share date and time, so
        // station 01 puts S6 ahead of S1, although S1 was stored first.
        const char *sales[][7] = {
            // sale, site, date, time, station, invoice, customer
            {"S1", "Head Office", "2026-03-02", "09:00:00", "02", "I1", "CASH"},
            {"S2", "Head Office", "2026-03-01", "15:00:00", "01", "I2", "CASH"},
            {"S3", "Head Office", "2026-03-01", "10:00:00", "01", nullptr, "CASH"},
            {"S4", "Branch", "2026-03-01", "11:00:00", "01", "I4", "CASH"},
            {"S5", "Head Office", "2026-03-01", "12:00:00", "01", "  ", "CASH"},
            {"S6", "Head Office", "2026-03-02", "09:00:00", "01", "I6", "Kite Works"},
        };
        // A null pointer in the table becomes an SQL null, while S5 stores real blanks. The two
        // are different values to the database and both must keep a sale out.
        for (const auto &s : sales)
            exec(QStringLiteral("insert into POSHEADER (SALENUMBER, COMPANYSITE, SALEDATE, SALETIME, STATIONID, "
                                "INVOICENUMBER, BILLINGCUSTOMER, SALESTATUS, OPERATORNAME) values (:N, :S, :D, :T, "
                                ":ST, :I, :C, 'Invoiced', 'Sam Counter')"),
                 {{QStringLiteral("N"), QLatin1String(s[0])},
                  {QStringLiteral("S"), QLatin1String(s[1])},
                  {QStringLiteral("D"), QLatin1String(s[2])},
                  {QStringLiteral("T"), QLatin1String(s[3])},
                  {QStringLiteral("ST"), QLatin1String(s[4])},
                  {QStringLiteral("I"), s[5] ? QVariant(QLatin1String(s[5])) : QVariant()},
                  {QStringLiteral("C"), QLatin1String(s[6])}});
        // The user sells at Head Office on this computer's station.
        rows({QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('Kite Works', 'Kite Works')"),
              QStringLiteral("update USERMASTER set DEFAULTPOSSITENAME = 'Head Office' where USERNAME = '%1'")
                  .arg(core::run().CurrentUserName),
              QStringLiteral("update POSSTATIONIDS set COMPUTERNAME = '%1' where STATIONID = '01'")
                  .arg(os::computerName())});
        pos::RegisterPOSHistory();
        // Each request to run an output is kept in runs, so the test can examine its arguments.
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &args) { runs << args; };
    }

    // The column is found by its field name, and its place among the view's columns is used as the
    // model column. The rows are read as they stand, so the caller settles events first where
    // needed.
    static QStringList salesShown(pos::TfrmPOSHistory *f)
    {
        QStringList out;
        ui::TGridColumn *sale = f->DBView->columnByFieldName(QStringLiteral("SALENUMBER"));
        const int at = int(f->DBView->columns().indexOf(sale));
        for (int row = 0; row < f->DBView->model()->rowCount(); ++row)
            out << f->DBView->model()->index(row, at).data().toString();
        return out;
    }

    QList<core::OutputRunArgs> runs;
};

TEST_F(PosHistoryTest, ListsTheSitesInvoicedSalesSearchesAndReprintsTheFocusedInvoice)
{
    // The checks sit in a callback, so a screen that never opened would skip them all without
    // failing. This flag is tested at the end to catch that.
    bool seen = false;
    // Set up before the routine is called, because that call does not return until the modal
    // screen has closed.
    whenModal([&](QWidget *modal) {
        auto *f = qobject_cast<pos::TfrmPOSHistory *>(modal);
        ASSERT_NE(f, nullptr);
        seen = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("POS History"));
        QStringList captions;
        for (ui::TGridColumn *c : f->DBView->columns())
            captions << c->caption();
        EXPECT_EQ(captions, (QStringList{"Date", "Time", "Site Name", "Station ID", "Sale Number", "Invoice Number",
                                         "Customer", "Sales Total Amount", "Operator"}));
        // Another site's sale, one without an invoice and one whose number
        // is blank are not listed; the rest by date, time and station.
        EXPECT_EQ(salesShown(f), (QStringList{"S2", "S6", "S1"}));

        typeAndEnter(f->GridSearch, QStringLiteral("Kite"));
        EXPECT_EQ(salesShown(f), QStringList{"S6"});
        f->GridSearch->setFocus();
        QTest::keyClick(f->GridSearch, Qt::Key_C, Qt::ControlModifier);
        settle();
        EXPECT_TRUE(f->GridSearch->text().isEmpty());
        // All three sales are back after the search is cleared, not just the one found.
        EXPECT_EQ(salesShown(f).size(), 3);

        ASSERT_TRUE(clickRowShowing(f->DBView, "SALENUMBER", QStringLiteral("S1")));
        QTest::mouseClick(f->btnRePrint, Qt::LeftButton);
        settle();
        ASSERT_EQ(runs.size(), 1);
        const core::OutputRunArgs &a = runs.first();
        EXPECT_EQ(a.OutputName, QStringLiteral("POS Invoice"));
        // I1 is the invoice of the clicked sale S1, which is last in the list, so printing the
        // first row instead would show here.
        EXPECT_EQ(a.ConditionValues, QStringLiteral("\"SCREENPARAM;I1\""));
        // The customer is that of the sale, CASH, and is passed along with the type Retail.
        EXPECT_EQ(a.SpecificFormConditions, QStringLiteral("\"Customer Type;Retail\",\"Customer;CASH\""));
        EXPECT_EQ(a.PrinterName, QStringLiteral("Receipt Printer"));
        EXPECT_EQ(a.DeviceIndex, 2);
        EXPECT_EQ(a.EmailAddress, QStringLiteral("till@shop.example"));
        EXPECT_TRUE(a.PrintOptionsMsg.isEmpty());

        // Escape in the list closes the screen.
        f->DBView->widget()->setFocus();
        // The key goes to the grid's inner widget, which has the focus. It also ends the modal
        // call below.
        QTest::keyClick(f->DBView->widget(), Qt::Key_Escape);
    });
    core::CallOpenRoutine(QStringLiteral("ShowPOSHistory"), {});
    EXPECT_TRUE(seen);
    EXPECT_EQ(pos::frmPOSHistory(), nullptr);
    // Printing again never opens the drawer.
    EXPECT_TRUE(drawer.read().isEmpty());
    EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
}

} // namespace
