// Job orders pending invoicing: the list per job up to a date, the rows of
// a job that may be invoiced, and their approval ticks, through the real
// screen opened by its routine.
#include "../documents/documentstest.h"

#include "core/runstate.h"
#include "core/screenregistry.h"
#include "jobs/frmjobpendinginvoices.h"
#include "platform/db/dataset.h"
#include "platform/db/decimal.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using jobs::TfrmJobPendingInvoices;

class JobPendingInvoicesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobPendingInvoiceScreens();
        rows({QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('GST15', 15)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1) values ('Harbour Marine', "
                             "'1 Wharf Road')"),
              QStringLiteral("insert into DESCRIPTORMASTER (DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUSE, "
                             "DESCRIPTORSTATUS) values ('D', 'Work', 'General Purpose', 'Active')"),
              QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')"),
              QStringLiteral("delete from JOBRULES"),
              QStringLiteral("insert into JOBRULES (JOBINVOICENUMBERING, INVOICEAPPROVALS) values ('Automatic', 1)")});
        // J90 by schedule: a quarter invoiced already, a quarter and a half
        // to come, the half planned after the date looked at.
        job("J90", "From Schedule", "4000", "1000");
        scheduleRow(9001, "J90", 1, "25", "1000.00", "2026-03-01", 1, "7001");
        scheduleRow(9002, "J90", 2, "25", "1000.00", "2026-04-01", 1);
        scheduleRow(9003, "J90", 3, "50", "2000.00", "2026-06-01", 0);
        // J91 from its actual entries on one line of 12 at 40.00: planned at
    // 480.00 by the database.
        job("J91", "From Actual Entries", "0", "0");
        exec(QStringLiteral("insert into JOBLINES (SYSUNIQUEID, ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, TAXCODE, ORDERQTY, ORDERUNITPRICE, ORDERUNITTAX) values "
                            "(9110, 'J91', 10, 'Descriptor Code', 'D', 'Fitting', 'HR', 'GST15', 12, 40, 6)"));
        actual(9111, "2026-04-10", "5", "0", "Chargeable", 0); // 5 x 40.00 = 200.00 to approve
        actual(9112, "2026-04-11", "3", "3", "Chargeable", 0); // all invoiced
        actual(9113, "2026-04-12", "2", "0", "Warranty", 0);   // 80.00 not charged
        actual(9114, "2026-04-20", "1", "0", "Chargeable", 1); // 40.00 approved
        actual(9115, "2026-06-10", "4", "0", "Chargeable", 0); // after the date
        refreshReads();
    }

    void job(const char *number, const char *style, const char *amount, const char *invoiced)
    {
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, JOBSTYLE, "
                            "INVOICESTYLE, ORDERDESCRIPTION, ORDERDATE, ORIGINALORDERAMOUNT, INVOICEDNETTAMOUNT, "
                            "BILLINGCUSTOMER, SITENAME) values (:N, 'SERVICE', 'Open', 'Harbour Marine', 'Customer', "
                            ":Y, 'Boat shed', '2026-03-02', :A, :I, 'Harbour Marine', 'Head Office')"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("Y"), QLatin1String(style)},
              {QStringLiteral("A"), QLatin1String(amount)}, {QStringLiteral("I"), QLatin1String(invoiced)}});
    }

    void scheduleRow(qint64 id, const char *order, int sequence, const char *percent, const char *planned,
                     const char *date, int approved, const char *invoice = nullptr)
    {
        exec(QStringLiteral("insert into JOBINVOICESCHEDULE (SYSUNIQUEID, ORDERNUMBER, SEQUENCENO, PLANNEDPERCENTAGE, "
                            "PLANNEDNETTVALUE, PLANNEDDATE, LINEAPPROVED, INVOICEQTY, LINENUMBER, CODETYPE, LINECODE, "
                            "LINEDESCRIPTION, LINEUNIT, TAXCODE, INVOICENUMBER) values (:ID, :O, :SEQ, :PCT, :P, :D, "
                            ":AP, 1, :SEQ, 'Descriptor Code', 'D', 'Progress claim', 'EA', 'GST15', :INV)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("O"), QLatin1String(order)}, {QStringLiteral("SEQ"), sequence},
              {QStringLiteral("PCT"), QLatin1String(percent)}, {QStringLiteral("P"), QLatin1String(planned)},
              {QStringLiteral("D"), QLatin1String(date)}, {QStringLiteral("AP"), approved},
              {QStringLiteral("INV"), invoice ? QVariant(QLatin1String(invoice)) : QVariant()}});
    }

    void actual(qint64 id, const char *date, const char *qty, const char *invoiced, const char *style, int approved)
    {
        exec(QStringLiteral("insert into JOBLINESACTUALS (SYSUNIQUEID, HEADERSYSUNIQUEID, ORDERNUMBER, ACTUALDATE, "
                            "ACTUALQTY, INVOICEDQTY, CHARGESTYLE, LINEAPPROVED, CODETYPE, LINECODE, ACTUALUNIT, "
                            "EMPLOYEENAME, ISSUESOURCE) values (:ID, 9110, 'J91', :D, :Q, :I, :S, :AP, "
                            "'Descriptor Code', 'D', 'HR', 'Ben', 'Manual')"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("D"), QLatin1String(date)},
              {QStringLiteral("Q"), QLatin1String(qty)}, {QStringLiteral("I"), QLatin1String(invoiced)},
              {QStringLiteral("S"), QLatin1String(style)}, {QStringLiteral("AP"), approved}});
    }

    static void settle(int rounds = 6)
    {
        for (int i = 0; i < rounds; ++i)
            QApplication::processEvents();
    }

    // The screen as the main menu opens it, with the date typed and left.
    TfrmJobPendingInvoices *open(const QString &UpTo = QStringLiteral("01/05/2026"))
    {
        core::CallOpenRoutine(QStringLiteral("ShowJobPendingInvoices"), {});
        settle();
        TfrmJobPendingInvoices *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmJobPendingInvoices *>(w))
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        f->dteUpTo->setFocus();
        f->dteUpTo->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(f->dteUpTo, UpTo);
        settle();
        QTest::keyClick(f->dteUpTo, Qt::Key_Tab);
        settle();
        return f;
    }

    // The list's figures of a job: pending, then approved and un-approved
    // chargeable and non-chargeable.
    static QString figuresOf(TfrmJobPendingInvoices *f, const char *order)
    {
        if (!f->tblList_->locate(QStringLiteral("OrderNumber"), QLatin1String(order)))
            return QStringLiteral("not listed");
        QStringList out;
        for (const char *field : {"OrderValue", "InvoicedToDate", "PendingValue", "ApprovedChargeable",
                                  "ApprovedNonChargeable", "UnApprovedChargeable", "UnApprovedNonChargeable"})
            out << db::Decimal::parse(db::variantText(f->tblList_->fieldByName(QLatin1String(field)).value()))
                       .rescaled(2)
                       .toString();
        return out.join(QLatin1Char('|'));
    }

    // The job's row chosen in the list and Enter pressed there.
    static void openJob(TfrmJobPendingInvoices *f, const char *order)
    {
        ASSERT_TRUE(f->tblList_->locate(QStringLiteral("OrderNumber"), QLatin1String(order)));
        f->DBListView->setFocus();
        QTest::keyClick(f->DBListView, Qt::Key_Return);
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    }

    // A space on the tick of a row of the grid.
    static void tick(ui::TGridDBTableView *view, int row)
    {
        const QModelIndex at = view->model()->index(row, columnOf(view, QStringLiteral("LINEAPPROVED")));
        view->setFocus();
        view->setCurrentIndex(at);
        QTest::keyClick(view, Qt::Key_Space);
        settle();
    }

    static QStringList column(db::DataSet *rows, const char *field)
    {
        QStringList out;
        for (int r = 0; r < rows->recordCount(); ++r)
            out << db::variantText(rows->valueAt(r, QLatin1String(field)));
        return out;
    }

    int approvedOf(qint64 id) const
    {
        return committed(QStringLiteral("select LINEAPPROVED from JOBLINESACTUALS where SYSUNIQUEID = :ID"),
                         {{QStringLiteral("ID"), id}})
            .toInt();
    }
};

// Up to 1 May: J90's second quarter (its half planned for June and its
// invoiced quarter left out), J91's three entries with something to
// invoice (the fully invoiced one and the June one left out).
TEST_F(JobPendingInvoicesTest, TheListSumsWhatEachJobHasToInvoiceUpToTheDate)
{
    TfrmJobPendingInvoices *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Job Pending Invoices"));
    EXPECT_EQ(f->tblList_->recordCount(), 2);
    // Order value, invoiced, pending; approved charge / non-charge;
    // un-approved charge / non-charge.
    EXPECT_EQ(figuresOf(f, "J90"), QStringLiteral("4000.00|1000.00|1000.00|1000.00|0.00|0.00|0.00"));
    // 200.00 + 80.00 + 40.00 pending: 40.00 approved, 200.00 to approve,
    // 80.00 of warranty work.
    EXPECT_EQ(figuresOf(f, "J91"), QStringLiteral("480.00|0.00|320.00|40.00|0.00|200.00|80.00"));
    for (const char *caption : {"Invoiced ToDate", "Pending Value", "Approved Val (Charge)",
                                "Approved Val (Non-Charge)", "Un-Approved Val (Charge)", "Un-Approved Val (Non-Charge)"}) {
        bool shown = false;
        for (ui::TGridColumn *c : f->DBListView->columns())
            shown = shown || (c->caption() == QLatin1String(caption) && c->isVisible());
        EXPECT_TRUE(shown) << caption;
    }

    // A later date takes J90's last half and J91's June entry in.
    f->dteUpTo->setFocus();
    f->dteUpTo->findChild<QLineEdit *>()->selectAll();
    QTest::keyClicks(f->dteUpTo, QStringLiteral("30/06/2026"));
    settle();
    EXPECT_TRUE(f->btnRefresh->isVisible());
    QTest::keyClick(f->dteUpTo, Qt::Key_Tab);
    settle();
    EXPECT_FALSE(f->btnRefresh->isVisible());
    EXPECT_EQ(figuresOf(f, "J90"), QStringLiteral("4000.00|1000.00|3000.00|1000.00|0.00|2000.00|0.00"));
    EXPECT_EQ(figuresOf(f, "J91"), QStringLiteral("480.00|0.00|480.00|40.00|0.00|360.00|80.00"));
}

// The detail of a job by schedule shows no row planned after the date,
// and the user's standing condition narrows the list.
TEST_F(JobPendingInvoicesTest, AScheduleJobShowsOnlyItsRowsUpToTheDateAndTheUsersConditionApplies)
{
    TfrmJobPendingInvoices *f = open();
    ASSERT_NE(f, nullptr);
    openJob(f, "J90");
    EXPECT_EQ(f->grpDetail->title(), QStringLiteral("Order No: J90"));
    EXPECT_TRUE(f->DBScheduleView->isVisible());
    EXPECT_FALSE(f->DBActualsView->isVisible());
    EXPECT_EQ(column(f->qrySchedule_, "SEQUENCENO"), QStringList{QStringLiteral("2")});
    EXPECT_EQ(column(f->qrySchedule_, "PLANNEDNETTVALUE"), QStringList{QStringLiteral("1000.00")});
    f->close();
    settle();

    exec(QStringLiteral("insert into SYSTEMSCREENCONDITIONS (USERNAME, SCREENNAME, FILTERCONDITION, SYSUNIQUEID) "
                        "values (:U, 'Job Pending Invoices', 'ORDERNUMBER = ''J91''', gen_id(SYSUNIQUEID, 1))"),
         {{QStringLiteral("U"), core::run().CurrentUserName}});
    refreshReads();
    f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(column(f->tblList_, "OrderNumber"), QStringList{QStringLiteral("J91")});
}

// Ticking J91's 200.00 entry and going back to the list moves the 200.00
// from the un-approved to the approved chargeable column; the post wrote
// the tick alone.
TEST_F(JobPendingInvoicesTest, TickingAnActualEntryMovesItsValueToApproved)
{
    TfrmJobPendingInvoices *f = open();
    ASSERT_NE(f, nullptr);
    openJob(f, "J91");
    EXPECT_TRUE(f->DBActualsView->isVisible());
    EXPECT_FALSE(f->DBScheduleView->isVisible());
    EXPECT_EQ(column(f->qryActualEntries_, "SYSUNIQUEID"),
              (QStringList{QStringLiteral("9111"), QStringLiteral("9113"), QStringLiteral("9114")}));
    EXPECT_EQ(column(f->qryActualEntries_, "TOBEINVOICEDQTY"),
              (QStringList{QStringLiteral("5.0000"), QStringLiteral("2.0000"), QStringLiteral("1.0000")}));
    tick(f->DBActualsView, 0);
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(approvedOf(9111), 1);
    EXPECT_EQ(committed(QStringLiteral("select ACTUALQTY || '|' || INVOICEDQTY || '|' || CHARGESTYLE || '|' || "
                                       "ACTUALDATE from JOBLINESACTUALS where SYSUNIQUEID = 9111"))
                  .toString(),
              QStringLiteral("5.0000|0.0000|Chargeable|2026-04-10"));
    EXPECT_EQ(figuresOf(f, "J91"), QStringLiteral("480.00|0.00|320.00|240.00|0.00|0.00|80.00"));
    EXPECT_EQ(f->tblList_->fieldByName(QStringLiteral("OrderNumber")).asString(), QStringLiteral("J91"));
}

// "Un-Approve All Lines" and "Approve All Lines" over J91's entries: every
// row written, the job's recalculation released again, back on the row.
TEST_F(JobPendingInvoicesTest, ApproveAndUnApproveAllLinesWriteEveryRowAndReleaseTheJob)
{
    TfrmJobPendingInvoices *f = open();
    ASSERT_NE(f, nullptr);
    openJob(f, "J91");
    f->qryActualEntries_->locate(QStringLiteral("SYSUNIQUEID"), 9113);
    QTest::mouseClick(f->btnApproveAll, Qt::LeftButton);
    settle();
    EXPECT_EQ((QList<int>{approvedOf(9111), approvedOf(9113), approvedOf(9114)}), (QList<int>{1, 1, 1}));
    EXPECT_EQ(f->qryActualEntries_->fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), 9113);
    QTest::mouseClick(f->btnUnApproveAll, Qt::LeftButton);
    settle();
    EXPECT_EQ((QList<int>{approvedOf(9111), approvedOf(9113), approvedOf(9114)}), (QList<int>{0, 0, 0}));
    // The entries out of the detail are left as they were.
    EXPECT_EQ(approvedOf(9115), 0);
    EXPECT_EQ(committed(QStringLiteral("select count(*) from BLOCKORDERRECALCULATE where ORDERNUMBER = 'J91'")).toInt(),
              0);
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(figuresOf(f, "J91"), QStringLiteral("480.00|0.00|320.00|0.00|0.00|240.00|80.00"));
}

// With approvals off the four value columns, the ticks and the buttons are
// hidden and a space on a row changes nothing.
TEST_F(JobPendingInvoicesTest, WithApprovalsOffNothingIsTickedAndTheApprovalColumnsAreHidden)
{
    rows({QStringLiteral("update JOBRULES set INVOICEAPPROVALS = 0")});
    TfrmJobPendingInvoices *f = open();
    ASSERT_NE(f, nullptr);
    for (const char *field : {"ApprovedChargeable", "ApprovedNonChargeable", "UnApprovedChargeable",
                              "UnApprovedNonChargeable"})
        EXPECT_FALSE(f->DBListView->columnByFieldName(QLatin1String(field))->isVisible()) << field;
    EXPECT_TRUE(f->DBListView->columnByFieldName(QStringLiteral("PendingValue"))->isVisible());
    openJob(f, "J91");
    EXPECT_FALSE(f->DBActualsView->columnByFieldName(QStringLiteral("LINEAPPROVED"))->isVisible());
    EXPECT_FALSE(f->DBScheduleView->columnByFieldName(QStringLiteral("LINEAPPROVED"))->isVisible());
    EXPECT_FALSE(f->btnApproveAll->isVisible());
    EXPECT_FALSE(f->btnUnApproveAll->isVisible());
    tick(f->DBActualsView, 0);
    f->ApproveAllLines(true);
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_EQ(approvedOf(9111), 0);
    EXPECT_EQ(approvedOf(9113), 0);
    EXPECT_FALSE(f->qryActualEntries_->isEditing());
}

// The Related entries open the job's own screens; Reports offers the
// screen's reports for the job current in the list.
TEST_F(JobPendingInvoicesTest, TheRelatedEntriesAndReportsAreForTheCurrentJob)
{
    exec(QStringLiteral("insert into OUTPUTMASTER (SYSUNIQUEID, OUTPUTGROUP, OUTPUTLEVEL, OUTPUTNAME, OUTPUTTYPE, "
                        "INCLUDEMAIN, MENUORDER, SPECIFICSCREEN, REPORTORFORM) values (gen_id(SYSUNIQUEID, 1), "
                        "'Jobs', 'System', 'Pending Job Lines', 0, 0, 10, 'Job Pending Invoices', 'Report')"));
    refreshReads();
    QList<QVariantList> &orders = stubRoutine(QStringLiteral("ShowJobOrders"));
    QList<QVariantList> &invoices = stubRoutine(QStringLiteral("ShowJobInvoices"));
    QList<QVariantList> &notes = stubRoutine(QStringLiteral("ShowHistoryNotes"));
    TfrmJobPendingInvoices *f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->tblList_->locate(QStringLiteral("OrderNumber"), QStringLiteral("J91")));
    QMenu *menu = f->findChild<QMenu *>(QStringLiteral("pmnuLinks"));
    ASSERT_NE(menu, nullptr);
    for (QAction *a : menu->actions())
        a->trigger();
    settle();
    EXPECT_EQ(orders, (QList<QVariantList>{{QStringLiteral("J91")}}));
    EXPECT_EQ(invoices, (QList<QVariantList>{{QStringLiteral("J91")}}));
    EXPECT_EQ(notes, (QList<QVariantList>{{QStringLiteral("Job"), QStringLiteral("J91")}}));

    QTest::mouseClick(f->btnReports, Qt::LeftButton);
    settle();
    QStringList offered;
    for (QAction *a : f->pumnuJobPendingInvoicesReports->actions())
        offered << a->text() + QLatin1Char('|') + a->statusTip();
    f->pumnuJobPendingInvoicesReports->hide();
    EXPECT_EQ(offered, QStringList{QStringLiteral("Pending Job Lines|J91")});
}

} // namespace
