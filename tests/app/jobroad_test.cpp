// The jobs road of a user on the demonstration company, through the real
// windows, typed as a user types: a service job for Harbour Marine made
// from Jobs → Job Orders (Add → "Job Order Creation"), two lines typed on
// its Lines page, its job sheet printed; the bolts and the labour issued
// through "Job Order Issues" and posted; the job invoiced from its actual
// entries on "Job Invoices", the invoice printed; the payment received and
// applied on "Customer Payments", the invoice "Fully Paid". The stored
// rows are read after each step; the figures are worked out by hand:
//
//   INSTALL   85.00 × 3 = 255.00, GST 15 % 38.25, 293.25
//   BOLT-M8   at the trade level: 0.45 less 15 % = 0.3825, to the nearest
//             0.01 = 0.38; 100 = 38.00, GST 5.70, 43.70
//   job       293.00 / 43.95 / 336.95
//   issues    100 bolts out of MAIN/A1, 3 hours of labour
//   invoice   the same two lines: 293.00 + 43.95 = 336.95, paid whole
#include "roadtest.h"

#include "core/screenregistry.h"
#include "invoicing/frmcustomerpayments.h"
#include "jobs/frminvoiceschedule.h"
#include "jobs/frmjoborderissues.h"
#include "jobs/frmjoborders.h"
#include "jobs/frmnewjob.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using jobs::TfrmInvoiceSchedule;
using jobs::TfrmJobOrderIssues;
using jobs::TfrmJobOrders;
using jobs::TfrmNewJob;

class JobRoadTest : public demotest::RoadTest {
protected:
    void TearDown() override
    {
        if (invoices)
            invoices->close();
        if (job)
            job->close();
        settle();
        RoadTest::TearDown();
    }

    QString header(const char *columns) const
    {
        return rows(QStringLiteral("select %1 from JOBHEADER where ORDERNUMBER = :N").arg(QLatin1String(columns)),
                    {{QStringLiteral("N"), jobNo}});
    }
    QString jobLines(const char *columns) const
    {
        return rows(QStringLiteral("select %1 from JOBLINES where ORDERNUMBER = :N order by LINENUMBER")
                        .arg(QLatin1String(columns)),
                    {{QStringLiteral("N"), jobNo}});
    }
    QString onHand(const char *item) const
    {
        return rows(QStringLiteral("select cast(sum(INVENTORYQTY) as integer) from INVENTORY where ITEMCODE = :I and "
                                   "WAREHOUSECODE = 'MAIN' and LOCATIONCODE = 'A1'"),
                    {{QStringLiteral("I"), QLatin1String(item)}});
    }

    // Whether the screen shows the page of the job's invoices (the page
    // that holds the schedule grid, whatever its caption).
    static bool onTheSchedulePage(TfrmInvoiceSchedule *s)
    {
        QWidget *page = s->pcMaster->currentWidget();
        return page && page->isAncestorOf(s->DBScheduleView);
    }
    // That page chosen as a user clicks its tab.
    static void showTheSchedulePage(TfrmInvoiceSchedule *s)
    {
        for (int i = 0; i < s->pcMaster->count(); ++i)
            if (s->pcMaster->widget(i)->isAncestorOf(s->DBScheduleView))
                s->pcMaster->setCurrentIndex(i);
        settle();
    }

    // The invoice printed from "Job Invoices" ("Print" to the printer), as
    // text; empty (and a failure) when nothing was printed.
    QString printTheInvoiceOfTheRow()
    {
        EXPECT_GE(invoices->printActions.size(), 2);
        if (invoices->printActions.size() < 2)
            return {};
        QFile::remove(printedPdf);
        const int mark = messageMark();
        invoices->printActions.at(1)->trigger();
        settle(20);
        EXPECT_TRUE(QFile::exists(printedPdf)) << "no invoice was printed: " << shownSince(mark).toStdString();
        return QFile::exists(printedPdf) ? pdfText(printedPdf) : QString();
    }

    // The printed invoice: its title, number and party, each line's words
    // in order on one line, and the totals.
    void expectPrintedInvoice(const QString &text, const QStringList &party, const QList<QStringList> &lines,
                              const QStringList &totals) const
    {
        for (const QString &held : QStringList{QStringLiteral("Tax Invoice"), invoice} + party)
            EXPECT_TRUE(text.contains(held)) << "the invoice lacks " << held.toStdString() << ":\n" << text.toStdString();
        for (const QStringList &words : lines)
            EXPECT_TRUE(lineHolds(text, words)) << words.join(QLatin1Char(' ')).toStdString() << ":\n"
                                                << text.toStdString();
        const QStringList captions{QStringLiteral("Sub Total"), QStringLiteral("Tax"), QStringLiteral("Total")};
        for (int i = 0; i < captions.size(); ++i)
            EXPECT_TRUE(lineHolds(text, {captions.at(i), totals.value(i)})) << text.toStdString();
        EXPECT_EQ(invoiceHeader("PRINTSTATUS"), QStringLiteral("Printed"));
    }

    QString invoiceHeader(const char *columns) const
    {
        return rows(QStringLiteral("select %1 from SALESINVOICEHEADER where INVOICENUMBER = :I").arg(QLatin1String(columns)),
                    {{QStringLiteral("I"), invoice}});
    }

    // ------------------------------------------------------------ the steps

    // Jobs → Job Orders; Add; SERVICE, Harbour Marine and a description
    // typed on "Job Order Creation"; "Create Order".
    void createTheJob()
    {
        job = openFromMenu<TfrmJobOrders>(main->JobsMenu, QStringLiteral("acJobOrders"), QStringLiteral("Job Orders"));
        ASSERT_TRUE(job);
        onDialog(QStringLiteral("Job Order Creation"), [](QWidget *w) {
            auto *d = qobject_cast<TfrmNewJob *>(w);
            ASSERT_TRUE(d);
            type(d->edtJobType, QStringLiteral("SERVICE"));
            type(d->edtCustomer, QStringLiteral("Harbour Marine"));
            type(d->edtDescription, QStringLiteral("Deck winch repair"));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        const int mark = messageMark();
        job->acAdd->trigger();
        settle(20);
        ASSERT_TRUE(dialogSeen[QStringLiteral("Job Order Creation")]) << "Add showed no \"Job Order Creation\"";
        jobNo = fieldText(job->qryMasterEntry_, "ORDERNUMBER");
        ASSERT_FALSE(jobNo.isEmpty()) << shownSince(mark).toStdString();
        EXPECT_TRUE(jobNo.startsWith(QLatin1Char('J'))) << jobNo.toStdString();
        EXPECT_EQ(header("JOBTYPE, ORDERSTATUS, INVOICESTYLE, CUSTOMER, BILLINGCUSTOMER, ORDERDESCRIPTION, "
                         "ORDERADDRESS1"),
                  QStringLiteral("SERVICE|Open|From Actual Entries|Harbour Marine|Harbour Marine|Deck winch repair|"
                                 "14 Wharf Road"));
        // The admin has no site of its own: the company's default site.
        EXPECT_EQ(header("SITENAME"), QStringLiteral("Head Office"));
        EXPECT_EQ(rows(QStringLiteral("select list(TASKNAME) from JOBTASKS where ORDERNUMBER = :N"),
                       {{QStringLiteral("N"), jobNo}}),
                  QStringLiteral("WORK"));
    }

    // INSTALL 3 hours and BOLT-M8 100, each priced for Harbour Marine; the
    // job's totals.
    void typeTheTwoLines()
    {
        ROAD_STEP(typeDocumentLine(job.data(), QStringLiteral("Descriptor Code"), QStringLiteral("INSTALL"), QStringLiteral("3")));
        ROAD_STEP(typeDocumentLine(job.data(), QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), QStringLiteral("100")));
        EXPECT_EQ(jobLines("LINENUMBER, CODETYPE, LINECODE, LINEUNIT, TASKNAME, cast(ORDERQTY as integer), "
                           "cast(ORDERUNITPRICE as numeric(18,2)), cast(EXTENDEDNETTPRICE as numeric(18,2)), "
                           "cast(EXTENDEDTAX as numeric(18,2)), cast(EXTENDEDTOTALPRICE as numeric(18,2))"),
                  QStringLiteral("10|Descriptor Code|INSTALL|HR|WORK|3|85.00|255.00|38.25|293.25;"
                                 "20|Item Code|BOLT-M8|EA|WORK|100|0.38|38.00|5.70|43.70"));
        // The bolts are planned at their average cost, the opening 0.18.
        EXPECT_EQ(rows(QStringLiteral("select cast(ORDERUNITCOST as numeric(18,2)) from JOBLINES where ORDERNUMBER = :N "
                                      "and LINECODE = 'BOLT-M8'"),
                       {{QStringLiteral("N"), jobNo}}),
                  QStringLiteral("0.18"));
        EXPECT_EQ(header("cast(ORIGINALORDERAMOUNT as numeric(18,2)), cast(ORIGINALTAXAMOUNT as numeric(18,2)), "
                         "cast(ORIGINALTOTALAMOUNT as numeric(18,2))"),
                  QStringLiteral("293.00|43.95|336.95"));
    }

    // Ctrl+P on the job's Detail page prints the job sheet and marks it
    // printed: the job, the customer, both lines.
    void printTheJobSheet()
    {
        job->pcMaster->setCurrentWidget(job->tsDetail);
        settle();
        activate(job);
        QFile::remove(printedPdf);
        const int mark = messageMark();
        QTest::keySequence(job, QKeySequence(QStringLiteral("Ctrl+P")));
        settle(20);
        ASSERT_TRUE(QFile::exists(printedPdf)) << "no job sheet was printed: " << shownSince(mark).toStdString();
        const QString text = pdfText(printedPdf);
        for (const QString &held : {jobNo, QStringLiteral("Harbour Marine"), QStringLiteral("14 Wharf Road"),
                                    QStringLiteral("Deck winch repair")})
            EXPECT_TRUE(text.contains(held)) << "the job sheet lacks " << held.toStdString() << ":\n"
                                             << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("INSTALL"), QStringLiteral("Installation labour"),
                                     QStringLiteral("3"), QStringLiteral("85.00"), QStringLiteral("255.00")}))
            << text.toStdString();
        EXPECT_TRUE(lineHolds(text, {QStringLiteral("BOLT-M8"), QStringLiteral("100"), QStringLiteral("0.38"),
                                     QStringLiteral("38.00")}))
            << text.toStdString();
        EXPECT_EQ(header("PRINTSTATUS"), QStringLiteral("Printed"));
    }

    // One issue row typed: Add, its line type, code and quantity.
    void typeIssue(TfrmJobOrderIssues *issues, const QString &lineType, const QString &code, const QString &qty)
    {
        issues->acAdd->trigger();
        settle();
        db::MemTable *rowsOf = issues->tblIssues_;
        ASSERT_TRUE(rowsOf->isEditing()) << "Add made no issue row for " << code.toStdString();
        EXPECT_EQ(rowsOf->fieldByName(QStringLiteral("TaskName")).asString(), QStringLiteral("WORK"));
        const int row = rowsOf->recNo();
        if (lineType != QLatin1String("Item Code"))
            ROAD_STEP(typeIntoCell(issues->DBViewLines, row, QStringLiteral("CodeType"), lineType));
        ROAD_STEP(typeIntoCell(issues->DBViewLines, row, QStringLiteral("LineCode"), code));
        EXPECT_EQ(rowsOf->fieldByName(QStringLiteral("CodeType")).asString(), lineType);
        EXPECT_EQ(rowsOf->fieldByName(QStringLiteral("LineCode")).asString(), code);
        ROAD_STEP(typeIntoCell(issues->DBViewLines, row, QStringLiteral("IssueQty"), qty));
        settle(3);
    }

    // "Issues" on the job opens "Job Order Issues"; 100 bolts (from the
    // item's MAIN/A1) and 3 hours typed and posted: the actual entries, the
    // lines' issued quantities and the stock.
    void issueToTheJob()
    {
        const int before = onHand("BOLT-M8").toInt();
        EXPECT_GE(before, 100);
        auto *button = job->component<QPushButton>(QStringLiteral("btnIssues"));
        ASSERT_TRUE(button) << "no Issues button on the job";
        int mark = messageMark();
        button->click();
        settle(20);
        QPointer<TfrmJobOrderIssues> issues = shown<TfrmJobOrderIssues>();
        ASSERT_TRUE(issues) << "Issues opened no \"Job Order Issues\": " << shownSince(mark).toStdString();
        EXPECT_EQ(issues->windowTitle(), QStringLiteral("Job Order Issues"));
        activate(issues);
        ROAD_STEP(typeIssue(issues, QStringLiteral("Item Code"), QStringLiteral("BOLT-M8"), QStringLiteral("100")));
        EXPECT_EQ(issues->tblIssues_->fieldByName(QStringLiteral("WarehouseCode")).asString(), QStringLiteral("MAIN"));
        EXPECT_EQ(issues->tblIssues_->fieldByName(QStringLiteral("LocationCode")).asString(), QStringLiteral("A1"));
        {
            // The issue date shows as a date the column has room for.
            ui::TGridDBTableView *view = issues->DBViewLines;
            const int column = columnOf(view, QStringLiteral("DateIssued"));
            const QString shownDate = view->dataModel()->text(issues->tblIssues_->recNo(), column);
            EXPECT_FALSE(shownDate.contains(QLatin1Char(':')) || shownDate.contains(QLatin1Char('T'))) << shownDate.toStdString();
            EXPECT_LE(view->fontMetrics().horizontalAdvance(shownDate) + 8, view->columnWidth(column))
                << shownDate.toStdString() << " is cut off";
        }
        ROAD_STEP(typeIssue(issues, QStringLiteral("Descriptor Code"), QStringLiteral("INSTALL"), QStringLiteral("3")));
        mark = messageMark();
        issues->btnPost->click();
        settle(20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(issues) << "\"Job Order Issues\" stayed open after Post: " << shownSince(mark).toStdString();
        EXPECT_EQ(rows(QStringLiteral("select L.LINECODE, cast(A.ACTUALQTY as integer), A.CHARGESTYLE, "
                                      "cast(coalesce(A.INVOICEDQTY, 0) as integer) from JOBLINESACTUALS A join JOBLINES L on "
                                      "L.SYSUNIQUEID = A.HEADERSYSUNIQUEID where A.ORDERNUMBER = :N order by L.LINENUMBER"),
                       {{QStringLiteral("N"), jobNo}}),
                  QStringLiteral("INSTALL|3|Chargeable|0;BOLT-M8|100|Chargeable|0"));
        EXPECT_EQ(jobLines("LINECODE, cast(TOTALISSUEDQTY as integer)"), QStringLiteral("INSTALL|3;BOLT-M8|100"));
        EXPECT_EQ(onHand("BOLT-M8").toInt(), before - 100);
        EXPECT_EQ(rows(QStringLiteral("select ADJUSTTYPE || ' ' || cast(INVENTORYQTY as integer) from "
                                      "INVENTORYTRANSACTIONS where ADJUSTSOURCE = 'JOBS' and ITEMCODE = 'BOLT-M8'")),
                  QStringLiteral("JOB ISSUE -100"))
            << "the bolts' movement";
        activate(job);
        settle();
    }

    // "Invoices" on the job opens "Job Invoices" on it; "Create Pending
    // Invoice" invoices the actual entries: both lines at their prices.
    void invoiceTheActuals()
    {
        job->pcMaster->setCurrentWidget(job->tsDetail);
        settle();
        auto *button = job->component<QPushButton>(QStringLiteral("btnInvoices"));
        ASSERT_TRUE(button) << "no Invoices button on the job";
        int mark = messageMark();
        button->click();
        settle(20);
        invoices = shown<TfrmInvoiceSchedule>();
        ASSERT_TRUE(invoices) << "Invoices opened no \"Job Invoices\": " << shownSince(mark).toStdString();
        activate(invoices);
        EXPECT_EQ(invoices->windowTitle(), QStringLiteral("Job Invoices"));
        EXPECT_EQ(fieldText(invoices->qryMasterEntry_, "ORDERNUMBER"), jobNo);
        ASSERT_TRUE(invoices->btnCreateInvoice);
        EXPECT_TRUE(onTheSchedulePage(invoices)) << "Job Invoices is not on the job's invoices";
        EXPECT_TRUE(invoices->btnCreateInvoice->isEnabled()) << "\"Create Pending Invoice\" is disabled";
        EXPECT_EQ(invoices->lblToBeInvoiced->text(), QStringLiteral("To Be Invoiced: 293.00"));
        mark = messageMark();
        invoices->btnCreateInvoice->click();
        settle(20);
        invoice = rows(QStringLiteral("select list(distinct INVOICENUMBER) from SALESINVOICEGROUPING where ORDERNUMBER = "
                                      ":N"),
                       {{QStringLiteral("N"), jobNo}});
        ASSERT_FALSE(invoice.isEmpty()) << "no invoice was made: " << shownSince(mark).toStdString();
        EXPECT_EQ(rows(QStringLiteral("select CUSTOMER, INVOICEORCREDIT, %1, %2, %3, %4 from SALESINVOICEHEADER "
                                      "where INVOICENUMBER = :I")
                           .arg(money2("INVOICENETTAMOUNT"), money2("INVOICETAXAMOUNT"), money2("INVOICETOTALAMOUNT"),
                                money2("BALANCEDUE")),
                       {{QStringLiteral("I"), invoice}}),
                  QStringLiteral("Harbour Marine|Invoice|293.00|43.95|336.95|336.95"));
        EXPECT_EQ(rows(QStringLiteral("select LINECODE, cast(INVOICEQTY as integer), %1, %2, %3 from SALESINVOICELINES "
                                      "where INVOICENUMBER = :I and LINECODE is not null order by LINENUMBER")
                           .arg(money2("INVOICEUNITPRICE"), money2("EXTENDEDNETTPRICE"), money2("EXTENDEDTAX")),
                       {{QStringLiteral("I"), invoice}}),
                  QStringLiteral("INSTALL|3|85.00|255.00|38.25;BOLT-M8|100|0.38|38.00|5.70"));
        EXPECT_EQ(rows(QStringLiteral("select cast(sum(INVOICEDQTY) as integer) from JOBLINESACTUALS where "
                                      "ORDERNUMBER = :N"),
                       {{QStringLiteral("N"), jobNo}}),
                  QStringLiteral("103"))
            << "the actual entries invoiced";
        // Nothing is left to invoice: the button is off.
        EXPECT_FALSE(invoices->btnCreateInvoice->isEnabled());
        // The job knows what it invoiced, and the list's "Invoice Value"
        // shows it.
        EXPECT_EQ(header("cast(INVOICEDNETTAMOUNT as numeric(18,2)) || '|' || cast(INVOICEDTAXAMOUNT as "
                         "numeric(18,2)) || '|' || cast(INVOICEDTOTALAMOUNT as numeric(18,2)) || '|' || "
                         "cast(TOBEINVOICEDNETTAMOUNT as numeric(18,2))"),
                  QStringLiteral("293.00|43.95|336.95|0.00"));
        EXPECT_EQ(invoices->qryMaster_->fieldByName(QStringLiteral("INVOICEDTOTALAMOUNT")).value().toDouble(), 336.95);
    }

    // The invoice printed from "Job Invoices" ("Print" to the printer):
    // the customer, both lines with their quantities and prices, the tax
    // and the totals; the invoice is "Printed".
    void printTheInvoice()
    {
        const QString text = printTheInvoiceOfTheRow();
        ASSERT_FALSE(text.isEmpty());
        expectPrintedInvoice(text, {QStringLiteral("Harbour Marine"), QStringLiteral("14 Wharf Road")},
                             {{QStringLiteral("INSTALL"), QStringLiteral("3"), QStringLiteral("85.00"),
                               QStringLiteral("255.00")},
                              {QStringLiteral("BOLT-M8"), QStringLiteral("100"), QStringLiteral("0.38"),
                               QStringLiteral("38.00")}},
                             {QStringLiteral("293.00"), QStringLiteral("43.95"), QStringLiteral("336.95")});
        invoices->close();
        settle();
    }

    // Harbour Marine pays 336.95 on "Customer Payments": typed, saved,
    // applied with "Auto Apply" and "Update Selected Invoices"; the job's
    // invoice is "Fully Paid".
    void receiveThePayment()
    {
        QPointer<invoicing::TfrmCustomerPayments> pay =
            enterPayment(QStringLiteral("Harbour Marine"), QStringLiteral("336.95"));
        ASSERT_TRUE(pay);
        const QString payment = QStringLiteral("select PAYMENTSTATUS || '|' || %1 || '|' || %2 from CUSTOMERPAYMENTS "
                                               "where CUSTOMER = 'Harbour Marine' and PAYMENTAMOUNT = 336.95")
                                    .arg(money2("APPLIEDAMOUNT"), money2("UNAPPLIEDAMOUNT"));
        EXPECT_EQ(rows(payment), QStringLiteral("Received|0.00|336.95"));
        ROAD_STEP(applyPayment(pay));
        EXPECT_EQ(invoiceHeader("INVOICESTATUS, cast(BALANCEDUE as numeric(18,2))"), QStringLiteral("Fully Paid|0.00"));
        EXPECT_EQ(rows(payment), QStringLiteral("Fully Applied|336.95|0.00"));
        pay->close();
        settle();
    }

    // Jobs → Job Invoices; the kitchen refit J1004 (invoiced by its
    // schedule, billed to Quay Cafe) chosen on the list, its invoices page,
    // the completion row (75 % of 4000.00 = 3000.00) chosen with the arrow
    // key and "Create Pending Invoice" clicked: one invoice to Quay Cafe of
    // 3000.00, GST 450.00, 3450.00, and the row holds its number.
    void invoiceTheCompletionRow()
    {
        invoices = openFromMenu<TfrmInvoiceSchedule>(main->JobsMenu, QStringLiteral("acInvoiceSchedule"),
                                                     QStringLiteral("Job Invoices"));
        ASSERT_TRUE(invoices);
        ASSERT_TRUE(invoices->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("J1004")))
            << "J1004 is not listed";
        settle();
        showTheSchedulePage(invoices);
        ASSERT_TRUE(onTheSchedulePage(invoices));
        EXPECT_EQ(fieldText(invoices->qryMasterEntry_, "ORDERNUMBER"), QStringLiteral("J1004"));
        db::SqlDataSet *schedule = invoices->qryInvoicesSchedule_;
        ASSERT_EQ(schedule->recordCount(), 2);
        ui::TGridDBTableView *view = invoices->DBScheduleView;
        view->setFocus();
        view->setCurrentIndex(view->model()->index(0, columnOf(view, QStringLiteral("SEQUENCENO"))));
        settle(3);
        QTest::keyClick(view, Qt::Key_Down);
        settle();
        ASSERT_EQ(fieldText(schedule, "SEQUENCENO"), QStringLiteral("2"));
        EXPECT_TRUE(fieldText(schedule, "INVOICENUMBER").isEmpty());
        ASSERT_TRUE(invoices->btnCreateInvoice->isEnabled()) << "\"Create Pending Invoice\" is disabled";
        const int mark = messageMark();
        invoices->btnCreateInvoice->click();
        settle(20);
        invoice = rows(QStringLiteral("select INVOICENUMBER from JOBINVOICESCHEDULE where ORDERNUMBER = 'J1004' and "
                                      "SEQUENCENO = 2"));
        ASSERT_FALSE(invoice.isEmpty()) << "no invoice was made: " << shownSince(mark).toStdString();
        EXPECT_EQ(fieldText(schedule, "INVOICENUMBER"), invoice) << "the row does not show its invoice";
        EXPECT_EQ(invoiceHeader("CUSTOMER, INVOICEORCREDIT, cast(INVOICENETTAMOUNT as numeric(18,2)), "
                                "cast(INVOICETAXAMOUNT as numeric(18,2)), cast(INVOICETOTALAMOUNT as numeric(18,2)), "
                                "cast(BALANCEDUE as numeric(18,2))"),
                  QStringLiteral("Quay Cafe|Invoice|3000.00|450.00|3450.00|3450.00"));
        EXPECT_FALSE(invoices->btnCreateInvoice->isEnabled()) << "the invoiced row can be invoiced again";
    }

    // The completion invoice prints its two print lines, priced, and the
    // row's totals, for Quay Cafe at its billing address.
    void printTheCompletionInvoice()
    {
        const QString text = printTheInvoiceOfTheRow();
        ASSERT_FALSE(text.isEmpty());
        expectPrintedInvoice(text, {QStringLiteral("Quay Cafe"), QStringLiteral("2 Quay Lane")},
                             {{QStringLiteral("Supply cabinets"), QStringLiteral("1"), QStringLiteral("1,800.00"),
                               QStringLiteral("1,800.00")},
                              {QStringLiteral("Install"), QStringLiteral("1"), QStringLiteral("1,200.00"),
                               QStringLiteral("1,200.00")}},
                             {QStringLiteral("3,000.00"), QStringLiteral("450.00"), QStringLiteral("3,450.00")});
        // The group's reference whole: the job and the row's percentage.
        EXPECT_TRUE(text.contains(QStringLiteral("Kitchen refit (Planned for"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("75%)"))) << "the row's reference is cut off:\n" << text.toStdString();
        invoices->close();
        settle();
    }

    // Quay Cafe pays what its printed invoices owe: the demo's 1001 of
    // 435.85 and the completion invoice, 435.85 + 3450.00 = 3885.85;
    // applied, both are "Fully Paid", the unprinted ones untouched.
    void receiveTheCompletionPayment()
    {
        const QString owing = QStringLiteral("select INVOICENUMBER || '=' || INVOICESTATUS || '/' || "
                                             "cast(BALANCEDUE as numeric(18,2)) from SALESINVOICEHEADER where CUSTOMER = "
                                             "'Quay Cafe' and PRINTSTATUS = 'Printed' order by INVOICEDATE, INVOICENUMBER");
        EXPECT_EQ(rows(owing), QStringLiteral("1001=Printed/435.85;%1=Printed/3450.00").arg(invoice));
        QPointer<invoicing::TfrmCustomerPayments> pay = enterPayment(QStringLiteral("Quay Cafe"), QStringLiteral("3885.85"));
        ASSERT_TRUE(pay);
        ROAD_STEP(applyPayment(pay));
        EXPECT_EQ(rows(owing), QStringLiteral("1001=Fully Paid/0.00;%1=Fully Paid/0.00").arg(invoice));
        EXPECT_EQ(rows(QStringLiteral("select list(INVOICENUMBER || '=' || cast(BALANCEDUE as numeric(18,2)), ';') from "
                                      "SALESINVOICEHEADER where CUSTOMER = 'Quay Cafe' and PRINTSTATUS <> 'Printed'")),
                  QStringLiteral("1002=25.88;5=1035.00"));
        pay->close();
        settle();
    }

    QPointer<TfrmJobOrders> job;
    QPointer<TfrmInvoiceSchedule> invoices;
    QString jobNo;
    QString invoice;
};

TEST_F(JobRoadTest, FromANewJobToItsPaidInvoiceThroughTheWindows)
{
    ROAD_STEP(createTheJob());
    ROAD_STEP(typeTheTwoLines());
    ROAD_STEP(printTheJobSheet());
    ROAD_STEP(issueToTheJob());
    ROAD_STEP(invoiceTheActuals());
    ROAD_STEP(printTheInvoice());
    ROAD_STEP(receiveThePayment());
}

// The kitchen refit's completion row, invoiced by its schedule to another
// billing customer, the job's own figures and print lines:
//
//   75 % of 4000.00 = 3000.00, GST 15 % 450.00, 3450.00; printed as
//   "Supply cabinets" 1800.00 and "Install" 1200.00; paid whole.
TEST_F(JobRoadTest, AScheduleRowInvoicedPrintedAndPaidThroughTheWindows)
{
    ROAD_STEP(invoiceTheCompletionRow());
    ROAD_STEP(printTheCompletionInvoice());
    ROAD_STEP(receiveTheCompletionPayment());
}

} // namespace
