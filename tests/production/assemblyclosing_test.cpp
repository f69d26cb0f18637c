// Assembly Closing through the real screen: an order with nothing left to
// make closes, one with something remaining that is not "Finished" does
// not, even when ticked.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "production/frmassemblyclosing.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using production::TfrmAssemblyClosing;

// Seeds assembly orders in different states of completion, opens the closing screen on them, ticks
// two with the keyboard and presses the close button. The order helper writes the rows before the
// screen is opened, and statusOf reads them back from the database afterwards, so the result is
// judged by stored data and not by the grid.
class AssemblyClosingTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        production::RegisterAssemblyClosingScreen();
    }

    // The row id comes from the database generator, so callers need just a distinct order number.
    // The three quantities decide what is left to make: ordered less complete less scrapped.
    void order(const char *number, const char *status, double ordered, double complete, double scrapped)
    {
        exec(QStringLiteral("insert into ASSEMBLYHEADER (SYSUNIQUEID, ORDERNUMBER, ORDERSTATUS, ITEMCODE, ORDERQTY, "
                            "COMPLETEQTY, SCRAPEDQTY) values (gen_id(SYSUNIQUEID, 1), :N, :S, 'KIT', :Q, :C, :X)"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("Q"), ordered}, {QStringLiteral("C"), complete}, {QStringLiteral("X"), scrapped}});
    }

    QString statusOf(const char *number) const
    {
        return committed(QStringLiteral("select ORDERSTATUS from ASSEMBLYHEADER where ORDERNUMBER = :N"),
                         {{QStringLiteral("N"), QLatin1String(number)}})
            .toString();
    }
};

TEST_F(AssemblyClosingTest, TickedOrdersCloseOnlyWhenNothingRemainsOrTheyAreFinished)
{
    // Ordered, completed, scrapped: 10 made of 10; 8 made and 2 scrapped;
    // 4 of 10 made but finished; 4 of 10 made and in progress.
    order("AC1", "InProgress", 10, 10, 0);
    order("AC2", "Open", 10, 8, 2);
    order("AC3", "Finished", 10, 4, 0);
    order("AC4", "InProgress", 10, 4, 0);
    order("AC5", "Closed", 10, 10, 0);
    refreshReads();
    core::CallOpenRoutine(QStringLiteral("ShowAssemblyClosing"), {});
    settle();
    // A QPointer turns null if the form is deleted, so the last check can still look at it after
    // the close button has run.
    QPointer<TfrmAssemblyClosing> f;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<TfrmAssemblyClosing *>(w); s && s->isVisible())
            f = s;
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Assembly Closing");
    // Brings in all rows first, so that the count and the row-by-row reads below cover the whole
    // result.
    f->qryMaster_->fetchAll();
    ASSERT_EQ(f->qryMaster_->recordCount(), 4) << "a closed order is no candidate";
    const QStringList expectedOrder{"AC1", "AC2", "AC3", "AC4"};
    // What remains is 10 - 10 - 0 = 0 for AC1 and 10 - 8 - 2 = 0 for AC2. AC3 and AC4 both have 10
    // - 4 - 0 = 6 left, and the "Finished" status alone makes AC3 allowed.
    const int allowed[] = {1, 1, 1, 0};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(f->qryMaster_->valueAt(r, QStringLiteral("ORDERNUMBER")).toString(), expectedOrder[r]);
        EXPECT_EQ(f->qryMaster_->valueAt(r, QStringLiteral("ALLOWEDTOCLOSE")).toInt(), allowed[r]) << r;
    }
    // AC1 and AC4 ticked; AC4 may not close.
    for (int r : {0, 3}) {
        // The space key goes to the current cell, so focus and the current index must be set
        // before it is sent. Rows 0 and 3 are AC1 and AC4 in the order checked above.
        f->DBView->setFocus();
        f->DBView->setCurrentIndex(f->DBView->model()->index(r, columnOf(f->DBView, QStringLiteral("ASSEMBLYSELECTED"))));
        QTest::keyClick(f->DBView, Qt::Key_Space);
        settle();
    }
    f->btnCloseOrders->click();
    settle();
    EXPECT_EQ(statusOf("AC1"), "Closed");
    EXPECT_EQ(committed(QStringLiteral("select ASSEMBLYCLOSEDATE from ASSEMBLYHEADER where ORDERNUMBER = 'AC1'")).toDate(),
              QDate::currentDate());
    // AC2 was allowed to close, so its unchanged status shows that the button acts on ticked rows
    // and not on all allowed ones.
    EXPECT_EQ(statusOf("AC2"), "Open") << "not ticked";
    EXPECT_EQ(statusOf("AC4"), "InProgress");
    EXPECT_TRUE(f.isNull() || !f->isVisible());
}

} // namespace
