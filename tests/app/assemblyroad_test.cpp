// The assembly road of a user on the demonstration company at 1366x768,
// each screen from its menu: "Assembly Orders" on AO1001; "Assembly
// Issues", a new batch prefilled with what AO1001 still needs and posted;
// "Assembly Receipts", a new batch prefilled with the kits still to make
// and posted; "Assembly Closing" offering AO1001 to be closed. The stored
// rows and the stock are read after each posting.
#include "roadtest.h"

#include "production/frmassemblyclosing.h"
#include "production/frmassemblyissues.h"
#include "production/frmassemblyorders.h"
#include "production/frmassemblyreceipts.h"
#include "production/frmassyissuesprefill.h"
#include "platform/ui/grideditors.h"

#include <QPushButton>

namespace {

using production::TfrmAssemblyClosing;
using production::TfrmAssemblyIssues;
using production::TfrmAssemblyOrders;
using production::TfrmAssemblyReceipts;

// Takes one order from its first display to the offer to close it and checks the database on the
// way, since each step builds on rows the step before it stored. Issues and receipts share one
// template helper that adds a batch, fills it through a dialog and posts it. Stock is judged by
// the difference between a reading before a posting and one after it, so the opening stock need
// not be known. The screens are kept in the fixture, whose teardown closes them.
const QString kAssemblyRoadShots = QStringLiteral("/tmp/assemblyroad");

// Holds the screens as fields rather than locals, so that those opened before a failed ASSERT ends
// the test body can still be closed.
class AssemblyRoadTest : public demotest::ScreenRoadTest {
protected:
    void SetUp() override
    {
        ScreenRoadTest::SetUp();
        // Set after the base set-up, so this is the value in force while the test body runs.
        qputenv("TARVANE_ROAD_SHOTS", kAssemblyRoadShots.toUtf8());
    }

    void TearDown() override
    {
        // Closes in the reverse of the opening order; a screen the test never reached, or one
        // already destroyed, is null here and skipped.
        for (QWidget *w : std::initializer_list<QWidget *>{closing, receipts, issues, orders})
            if (w)
                w->close();
        settle();
        ScreenRoadTest::TearDown();
    }

    // The names in knownWide go to the fit check only; the picture is taken either way of the same
    // window.
    static void looked(QWidget *w, const QString &name, const QStringList &knownWide = {})
    {
        fitsTheScreen(w, knownWide);
        picture(w, name);
    }

    QString onHand(const char *item) const
    {
        // Adds up every INVENTORY row of the item, and the cast to integer lets callers turn the
        // text into a number with toInt. The code is pasted into the statement, so pass plain
        // literals without quotes.
        return rows(QStringLiteral("select cast(sum(INVENTORYQTY) as integer) from INVENTORY where ITEMCODE = '%1'")
                        .arg(QLatin1String(item)));
    }

    // A new batch on its Lines page, prefilled from AO1001 through the
    // dialog of that title, then posted from its Detail page.
    template <class Screen>
    void prefillAndPost(Screen *s, const QString &dialog, const QString &shot)
    {
        s->acAdd->trigger();
        settle();
        s->pcMaster->setCurrentWidget(s->tsLines);
        settle();
        // Reads the page back because a screen that cannot store the new batch is expected to stay
        // where it was; going on would press Prefill without a batch.
        ASSERT_EQ(s->pcMaster->currentWidget(), s->tsLines) << "the new batch was not stored";
        ASSERT_TRUE(s->btnPrefill->isVisible());
        // Registered before the click below, because the dialog is worked while that click is
        // still running. The name for the pictures is captured by value.
        onDialog(dialog, [shot](QWidget *w) {
            // Issues and receipts both open this one dialog class, told apart here by the title
            // alone. A failed ASSERT inside the lambda leaves the lambda, not the method around
            // it.
            auto *d = qobject_cast<production::TfrmAssyIssuesPrefill *>(w);
            ASSERT_NE(d, nullptr);
            picture(d, shot + QStringLiteral("-prefill"));
            type(d->edtOrderNumber, QStringLiteral("AO1001"));
            settle();
            d->btnCreate->click();
        });
        s->btnPrefill->click();
        settle();
        EXPECT_TRUE(dialogSeen[dialog]) << dialog.toStdString();
        // Stops before posting when the dialog made no lines, so that an empty batch is never
        // posted.
        ASSERT_GT(s->qryDetailLines_->recordCount(), 0) << "nothing prefilled";
        looked(s, shot + QStringLiteral("-lines"), {QStringLiteral("DBViewLines")});
        s->pcMaster->setCurrentWidget(s->tsDetail);
        settle();
        ASSERT_TRUE(s->btnPost->isEnabled());
        // Taken just before the click, so that a message from an earlier step cannot pass for the
        // result of this posting.
        const int mark = messageMark();
        s->btnPost->click();
        settle();
        EXPECT_TRUE(messagesSince(mark).contains(QStringLiteral("Posting is complete"))) << shownSince(mark).toStdString();
        looked(s, shot + QStringLiteral("-posted"));
    }

    // Guarded pointers turn null when their widget is destroyed, which is what the check in
    // TearDown relies on.
    QPointer<TfrmAssemblyOrders> orders;
    QPointer<TfrmAssemblyIssues> issues;
    QPointer<TfrmAssemblyReceipts> receipts;
    QPointer<TfrmAssemblyClosing> closing;
};

TEST_F(AssemblyRoadTest, AnOrderIsIssuedReceivedAndOfferedForClosing)
{
    orders = openFromMenu<TfrmAssemblyOrders>(main->AssemblyMenu, QStringLiteral("acAssemblyOrders"),
                                              QStringLiteral("Assembly Orders"));
    ASSERT_TRUE(orders);
    ROAD_STEP(findAndShow(orders, QStringLiteral("AO1001")));
    looked(orders, QStringLiteral("01-assembly-order"));
    // No component is issued yet; labour is booked by time sheets, not
    // issued: today's posted sheet made a FITTING line of Jo Bench's 4
    // hours. The demonstration company's batches of AO1001 wait.
    EXPECT_EQ(rows(QStringLiteral("select LINECODE, cast(coalesce(TOTALISSUEDQTY, 0) as integer) from ASSEMBLYLINES "
                                  "where ORDERNUMBER = 'AO1001' order by LINENUMBER")),
              QStringLiteral("BOLT-M8|0;NUT-M8|0;WELDING|0;FITTING|4"));
    // One batch, number 1, is there beforehand with two lines; the query after the posting
    // therefore looks for the new batch under number 2.
    EXPECT_EQ(rows(QStringLiteral("select ISSUEBATCHNO, ISSUESTATUS, (select count(*) from ASSEMBLYISSUELINES L where "
                                  "L.ISSUEBATCHNO = B.ISSUEBATCHNO) from ASSEMBLYISSUES B")),
              QStringLiteral("1|InProgress|2"));
    // Must be read before the issue is posted, as the later check subtracts from it.
    const QString boltsBefore = onHand("BOLT-M8");

    issues = openFromMenu<TfrmAssemblyIssues>(main->AssemblyMenu, QStringLiteral("acAssemblyIssues"),
                                              QStringLiteral("Assembly Issues"));
    ASSERT_TRUE(issues);
    looked(issues, QStringLiteral("02-issues-list"));
    ROAD_STEP(prefillAndPost(issues.data(), QStringLiteral("Prefill Assembly Issues"), QStringLiteral("03-issues")));
    // Only the two component lines move, from 0 to 100 each, which is 4 for each of the 25 kits
    // received below. The labour lines keep 0 and 4.
    EXPECT_EQ(rows(QStringLiteral("select LINECODE, cast(TOTALISSUEDQTY as integer) from ASSEMBLYLINES where "
                                  "ORDERNUMBER = 'AO1001' order by LINENUMBER")),
              QStringLiteral("BOLT-M8|100;NUT-M8|100;WELDING|0;FITTING|4"));
    EXPECT_EQ(onHand("BOLT-M8").toInt(), boltsBefore.toInt() - 100);
    EXPECT_EQ(rows(QStringLiteral("select ISSUESTATUS, APPROVALSTATUS from ASSEMBLYISSUES where ISSUEBATCHNO = 2")),
              QStringLiteral("Updated|Approved"));

    receipts = openFromMenu<TfrmAssemblyReceipts>(main->AssemblyMenu, QStringLiteral("acAssemblyReceipts"),
                                                  QStringLiteral("Assembly Receipts"));
    ASSERT_TRUE(receipts);
    looked(receipts, QStringLiteral("04-receipts-list"));
    // Read after the issue but before the receipt, so the difference below belongs to the receipt
    // alone.
    const QString kitsBefore = onHand("BOLTKIT-M8");
    ROAD_STEP(prefillAndPost(receipts.data(), QStringLiteral("Prefill Assembly Receipts"),
                             QStringLiteral("05-receipts")));
    // All 25 kits are complete and 25 - 25 leaves 0 to make, the state in which closing is to be
    // offered.
    EXPECT_EQ(rows(QStringLiteral("select cast(COMPLETEQTY as integer), cast(REMAININGQTY as integer) from "
                                  "ASSEMBLYHEADER where ORDERNUMBER = 'AO1001'")),
              QStringLiteral("25|0"));
    EXPECT_EQ(onHand("BOLTKIT-M8").toInt(), kitsBefore.toInt() + 25);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from ASSEMBLYRECEIPTS where ORDERNUMBER = 'AO1001'")),
              QStringLiteral("1"));

    closing = openFromMenu<TfrmAssemblyClosing>(main->AssemblyMenu, QStringLiteral("acAssemblyClosing"),
                                                QStringLiteral("Assembly Closing"));
    ASSERT_TRUE(closing);
    looked(closing, QStringLiteral("06-closing"), {QStringLiteral("DBView")});
    // Loads the remaining rows first, so that finding the order does not depend on how many the
    // grid has fetched so far.
    closing->qryMaster_->fetchAll();
    ASSERT_TRUE(closing->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("AO1001")));
    // Only the flag is checked; the order itself is left open.
    EXPECT_EQ(closing->qryMaster_->fieldByName(QStringLiteral("ALLOWEDTOCLOSE")).asInt(), 1)
        << "nothing remains to be made";
}

} // namespace
