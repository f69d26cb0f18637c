// Job Closing through the real screen: the candidates the database lists,
// whether each may close, the cost centre of "No Invoice" jobs only, and
// the ticked jobs closed by the button.
#include "../documents/documentstest.h"

#include "core/screenregistry.h"
#include "jobs/frmorderclosing.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QDate>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using jobs::TfrmOrderClosing;

class OrderClosingTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterOrderClosingScreen();
        // C1 finished, nothing to invoice, no invoice at all; C2 with a
        // schedule claim not invoiced yet; C3 invoiced from its actuals and
        // with none pending; C4 a quote, C5 closed already.
        job("C1", "Finished", "No Invoice");
        job("C2", "InProgress", "From Schedule");
        job("C3", "Open", "From Actual Entries");
        job("C4", "Quote", "From Actual Entries");
        job("C5", "Closed", "No Invoice");
        rows({QStringLiteral("insert into JOBINVOICESCHEDULE (SYSUNIQUEID, ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE, "
                             "PLANNEDNETTVALUE, PLANNEDDATE, INVOICEQTY, LINENUMBER, CODETYPE, LINECODE, "
                             "LINEDESCRIPTION, LINEUNIT) values (9201, 'C2', 10, 50, 500, '2026-03-01', 1, 10, "
                             "'Descriptor Code', 'D', 'Progress claim', 'EA')")});
    }

    void job(const char *number, const char *status, const char *style)
    {
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, ORDERSTATUS, INVOICESTYLE, ORDERDESCRIPTION, "
                            "ORDERDATE) values (:N, :S, :Y, 'Boat shed', '2026-03-02')"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("Y"), QLatin1String(style)}});
    }

    TfrmOrderClosing *open()
    {
        refreshReads();
        core::CallOpenRoutine(QStringLiteral("ShowOrderClosing"), {});
        settle();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmOrderClosing *>(w); s && s->isVisible())
                return s;
        return nullptr;
    }

    static int rowOf(TfrmOrderClosing *f, const char *order)
    {
        f->qryMaster_->fetchAll();
        for (int r = 0; r < f->qryMaster_->recordCount(); ++r)
            if (f->qryMaster_->valueAt(r, QStringLiteral("ORDERNUMBER")).toString() == QLatin1String(order))
                return r;
        return -1;
    }

    static QModelIndex cell(TfrmOrderClosing *f, const char *order, const char *field)
    {
        return f->DBView->model()->index(rowOf(f, order), columnOf(f->DBView, QLatin1String(field)));
    }

    // A space on the row's tick, as the user ticks it; the row stays in
    // edit until it is saved.
    static void tick(TfrmOrderClosing *f, const char *order)
    {
        f->DBView->setFocus();
        f->DBView->setCurrentIndex(cell(f, order, "JOBSELECTED"));
        QTest::keyClick(f->DBView, Qt::Key_Space);
        settle();
    }

    QVariantList job(const char *order) const
    {
        return {committed(QStringLiteral("select ORDERSTATUS from JOBHEADER where ORDERNUMBER = :N"),
                          {{QStringLiteral("N"), QLatin1String(order)}}),
                committed(QStringLiteral("select JOBCLOSEDATE from JOBHEADER where ORDERNUMBER = :N"),
                          {{QStringLiteral("N"), QLatin1String(order)}})};
    }
};

TEST_F(OrderClosingTest, ListsOpenJobsWithWhetherEachMayClose)
{
    TfrmOrderClosing *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), "Job Closing");
    EXPECT_EQ(f->btnCloseOrders->text(), "Close Selected Job Orders");
    const struct {
        const char *order;
        int allowed;
    } expected[] = {{"C1", 1}, {"C2", 0}, {"C3", 1}};
    f->qryMaster_->fetchAll();
    ASSERT_EQ(f->qryMaster_->recordCount(), 3) << "quotes and closed jobs are no candidates";
    for (const auto &e : expected) {
        const int r = rowOf(f, e.order);
        ASSERT_GE(r, 0) << e.order;
        EXPECT_EQ(f->qryMaster_->valueAt(r, QStringLiteral("ALLOWEDTOCLOSE")).toInt(), e.allowed) << e.order;
    }
    // The cost centre opens for typing on the "No Invoice" job only; the
    // order number on none.
    const struct {
        const char *order, *field;
        bool editable;
    } cells[] = {{"C1", "COSTCENTRECODE", true}, {"C3", "COSTCENTRECODE", false}, {"C1", "ORDERNUMBER", false}};
    for (const auto &c : cells) {
        const QModelIndex at = cell(f, c.order, c.field);
        f->DBView->setFocus();
        f->DBView->setCurrentIndex(at);
        f->DBView->edit(at);
        settle(2);
        EXPECT_EQ(f->DBView->indexWidget(at) != nullptr, c.editable) << c.order << " " << c.field;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        settle(2);
        if (f->qryMaster_->isEditing())
            f->qryMaster_->cancel();
    }
    f->close();
}

TEST_F(OrderClosingTest, ClosesTheTickedJobsThatMayCloseWithTheTickBeingEdited)
{
    QPointer<TfrmOrderClosing> f = open();
    ASSERT_NE(f, nullptr);
    tick(f, "C2");
    tick(f, "C1");
    // C1's tick is still being edited when the button is pressed.
    ASSERT_TRUE(f->qryMaster_->isEditing());
    f->btnCloseOrders->click();
    settle();
    EXPECT_EQ(job("C1").value(0).toString(), "Closed");
    EXPECT_EQ(job("C1").value(1).toDate(), QDate::currentDate());
    EXPECT_EQ(job("C2").value(0).toString(), "InProgress") << "ticked but something is left to invoice";
    EXPECT_EQ(job("C3").value(0).toString(), "Open") << "not ticked";
    EXPECT_FALSE(f && f->isVisible());
}

} // namespace
