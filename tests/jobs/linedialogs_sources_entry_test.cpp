// The line dialogs reached from the order screens as a clerk reaches them:
// the job order's "Edit Source Quantities" under a line's sources, shown
// only while there is a split to edit, and the rows read again after; the
// sales and job line bars' "Alternate Item" for items that have one.
#include "../documents/linestest.h"

#include "documents/frmalternateitemdisplay.h"
#include "documents/frmsourcequantities.h"
#include "documents/ordersettings.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "sales/frmsalesorders.h"
#include "sales/frmsalesdeliveries.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Drives two line dialogs from the order screens: one splits a job line's quantity over its
// sources, the other shows an item's alternate. Each test opens a screen on its lines page through
// openLines, checks whether the dialog's button is offered, then presses it with a modal handler
// already queued. The handlers copy what the dialog shows into a local of the calling function, so
// it can be compared after the dialog has closed. Changes made directly in the database are
// followed by refreshReads before a screen is asked to show them.
class LineDialogEntriesTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        jobs::RegisterJobScreens();
        sales::RegisterSalesScreens();
        rows({"insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ONHANDQTY) values ('BOLT-M8SS', "
              "'Stainless bolt', 'EA', 0)",
              "update ITEMMASTER set ALTERNATEAVAILABLE = 1, ALTERNATEITEMCODE = 'BOLT-M8SS' where ITEMCODE = 'BOLT-M8'",
              "insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, "
              "LINEDESCRIPTION, LINEUNIT, ORDERQTY, LINESTATUS) values (7100, 'J1', 10, 'T-A', 'Item Code', 'BOLT-M8', "
              "'Bolt M8', 'EA', 10, 'Open')"});
    }

    // Opens the screen by its routine name and brings the lines page forward. Screen must have
    // pcMaster and tsLines. Returns null when no visible window of that type came up, so callers
    // assert on the result before using it.
    template <class Screen> Screen *openLines(const char *Routine, const QString &Order)
    {
        core::CallOpenRoutine(QLatin1String(Routine), {Order});
        Screen *f = nullptr;
        // Hidden windows of the same type are passed over; if several are visible, the last one
        // found is used.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<Screen *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        settle();
        f->pcMaster->setCurrentWidget(f->tsLines);
        QTest::qWait(150);
        settle();
        return f;
    }

    // The alternate item dialog the button opens: its two codes.
    QStringList alternateShownBy(QPushButton *Button)
    {
        QStringList shown;
        // The handler has to be queued before the click that opens the dialog. If the modal is of
        // another type, the list stays empty and the caller's comparison fails.
        whenModal([&shown](QWidget *modal) {
            auto *d = qobject_cast<documents::TfrmAlternateItemDisplay *>(modal);
            ASSERT_NE(d, nullptr);
            // The on-hand quantity of the alternate follows the two codes, so callers compare
            // three texts.
            shown << d->edtItemCode->text() << d->edtAltItemCode->text() << d->edtAltOnhandQty->text();
            d->btnClose->click();
        });
        Button->click();
        settle();
        return shown;
    }
};

// The job line's one source row (the database's own) offers nothing to
// split; with a second the panel shows, the dialog takes the new split and
// the tab shows it after.
TEST_F(LineDialogEntriesTest, EditSourceQuantitiesOnTheJobLinesSourcesSplitsTheLine)
{
    auto *f = openLines<jobs::TfrmJobOrders>("ShowJobOrders", QStringLiteral("J1"));
    ASSERT_NE(f, nullptr);
    QTabWidget *entry = f->lineEntryPages();
    ASSERT_NE(entry, nullptr);
    entry->setCurrentWidget(f->findChild<QWidget *>(QStringLiteral("tsLineSource")));
    settle();
    ASSERT_NE(f->btnSourceQuantities, nullptr);
    EXPECT_EQ(f->qryLineSource_->recordCount(), 1);
    // isVisibleTo asks whether the button would show if the entry pages did, so the answer does
    // not depend on the window itself being on screen.
    EXPECT_FALSE(f->btnSourceQuantities->isVisibleTo(entry)) << "one source row has nothing to split";

    // The existing source drops to 6 and the new one takes 4, which keeps the sum at the 10
    // ordered.
    exec(QStringLiteral("update JOBLINESOURCE set SOURCEQTY = 6 where HEADERSYSUNIQUEID = 7100"));
    exec(QStringLiteral("insert into JOBLINESOURCE (SYSUNIQUEID, HEADERSYSUNIQUEID, SUPPLYMETHOD, SOURCEDBY, SOURCEQTY, "
                        "SUPPLIER) values (7102, 7100, 'Source on Demand', 'Purchasing', 4, 'Acme Supply')"));
    // The rows were changed outside the screen, so its source dataset must be reopened to see the
    // second one.
    refreshReads();
    f->qryLineSource_->reopen();
    settle();
    ASSERT_EQ(f->qryLineSource_->recordCount(), 2);
    EXPECT_TRUE(f->btnSourceQuantities->isVisibleTo(entry));

    QString shown;
    whenModal([&shown](QWidget *modal) {
        auto *d = qobject_cast<documents::TfrmSourceQuantities *>(modal);
        ASSERT_NE(d, nullptr);
        // The record count is taken before any typing, so "BOLT-M8/10/2" describes the dialog as
        // it opened.
        shown = d->edtLineCode->text() + QLatin1Char('/') + d->edtLineQty->text() + QLatin1Char('/')
                + QString::number(d->tblBatchLists_->recordCount());
        ui::TGridDBTableView *view = d->DBView;
        // The column is found by field name, so the test does not depend on the grid's column
        // order.
        const int column = int(view->columns().indexOf(view->columnByFieldName(QStringLiteral("SourceQty"))));
        // The new split of 7.5 and 2.5 again totals 10, and differs from 6 and 4 in both rows, so
        // an entry that was not taken would show.
        for (const auto &[row, text] : {std::pair{0, "7.5"}, std::pair{1, "2.5"}}) {
            const QModelIndex at = view->model()->index(row, column);
            view->setFocus();
            view->setCurrentIndex(at);
            view->edit(at);
            QCoreApplication::processEvents();
            // The in-place editor exists only while the cell is being edited, so it is fetched
            // anew for each row once edit() has opened it.
            auto *line = qobject_cast<QLineEdit *>(view->indexWidget(at));
            ASSERT_NE(line, nullptr);
            // Selecting the old text makes the typed quantity replace it rather than join it.
            line->selectAll();
            QTest::keyClicks(line, QLatin1String(text));
            QTest::keyClick(line, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        // Pressed only after Return has ended the edit in both rows.
        d->btnCreate->click();
    });
    f->btnSourceQuantities->click();
    settle();
    EXPECT_EQ(shown, QStringLiteral("BOLT-M8/10/2"));
    EXPECT_EQ(committed(QStringLiteral("select list(SOURCEQTY, ';') from (select SOURCEQTY from JOBLINESOURCE "
                                       "where HEADERSYSUNIQUEID = 7100 order by SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("7.5000;2.5000"));
    // The tab reads its rows again.
    QStringList onTab;
    // The test does not reopen the dataset after the dialog, so the new quantities can be here
    // only if the screen read them again itself.
    for (int r = 0; r < f->qryLineSource_->recordCount(); ++r)
        onTab << db::variantText(f->qryLineSource_->valueAt(r, QStringLiteral("SOURCEQTY")));
    EXPECT_EQ(onTab, (QStringList{QStringLiteral("7.5000"), QStringLiteral("2.5000")}));
}

// "Alternate Item" shows on an item line whose item has an alternate, on
// the job and the sales line bars alike, and opens the dialog on the code.
TEST_F(LineDialogEntriesTest, TheLineBarsAlternateItemShowsTheItemsAlternate)
{
    auto *job = openLines<jobs::TfrmJobOrders>("ShowJobOrders", QStringLiteral("J1"));
    ASSERT_NE(job, nullptr);
    auto *jobButton = job->findChild<QPushButton *>(QStringLiteral("mnuAlternateItem"));
    ASSERT_NE(jobButton, nullptr);
    EXPECT_TRUE(jobButton->isVisibleTo(job->tsLines));
    EXPECT_EQ(alternateShownBy(jobButton),
              (QStringList{QStringLiteral("BOLT-M8"), QStringLiteral("BOLT-M8SS"), QStringLiteral("0")}));
    job->close();
    settle();

    // Two lines of SO1 are turned into item lines before the screen opens: 20 with BOLT-M8, which
    // has an alternate, and 30 with NUT-M8, which has none. One screen then covers both cases.
    exec(QStringLiteral("update SALESLINES set CODETYPE = 'Item Code', LINECODE = 'BOLT-M8', LINEUNIT = 'EA', "
                        "ORDERQTY = 1 where ORDERNUMBER = 'SO1' and LINENUMBER = 20"));
    exec(QStringLiteral("update SALESLINES set CODETYPE = 'Item Code', LINECODE = 'NUT-M8', LINEUNIT = 'EA', "
                        "ORDERQTY = 1 where ORDERNUMBER = 'SO1' and LINENUMBER = 30"));
    refreshReads();
    auto *so = openLines<sales::TfrmSalesOrders>("ShowSalesOrder", QStringLiteral("SO1"));
    ASSERT_NE(so, nullptr);
    auto *salesButton = so->findChild<QPushButton *>(QStringLiteral("mnuAlternateItem"));
    ASSERT_NE(salesButton, nullptr);
    db::DataSet &lines = *so->qryDetailLines_;
    ASSERT_TRUE(lines.locate(QStringLiteral("LINENUMBER"), 20));
    settle();
    EXPECT_TRUE(salesButton->isVisibleTo(so->tsLines));
    EXPECT_EQ(alternateShownBy(salesButton),
              (QStringList{QStringLiteral("BOLT-M8"), QStringLiteral("BOLT-M8SS"), QStringLiteral("0")}));
    // Moving to another line must be enough to hide the button; nothing is reopened in between.
    ASSERT_TRUE(lines.locate(QStringLiteral("LINENUMBER"), 30));
    settle();
    EXPECT_FALSE(salesButton->isVisibleTo(so->tsLines)) << "NUT-M8 has no alternate";
    so->close();
    settle();
}

} // namespace
