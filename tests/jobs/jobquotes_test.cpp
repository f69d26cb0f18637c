// A job quote's life on the job order screen, as a user drives it: the
// conversion into a job (the customer's purchase order asked for only when
// the customer must give one), a lost quote with its reason and back, the
// change log offered after the conversion, and the one current revision of
// a quote family the database keeps.
#include "../documents/documentstest.h"

#include "core/outputhost.h"
#include "documents/quoteconversion.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "core/runstate.h"
#include "platform/ui/messagebox.h"
#include "reporting/reportingservices.h"
#include "reporting/runner/repinfo.h"
#include "support/testdb.h"

#include <QMenu>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

using documents::TfrmConvertQuote;
using jobs::TfrmJobOrders;

// The tests compare these whole with the last message shown, so a reworded message in the screen
// or dialog breaks them. kBackToQuote is also the question that answer() matches, and a mismatch
// there would give the default button instead of the chosen reply.
const QString kNoReason = QStringLiteral("Please select a Reason for the Lost Quote");
const QString kNoPO = QStringLiteral("Please enter a Customer Purchase Order Number");
const QString kPOUsed = QStringLiteral("Sorry this Purchase Order exists");
const QString kBackToQuote = QStringLiteral("Are you sure you wish to convert this lost quote back to an active quote?");

// Both customers bill to themselves and differ in PURCHASEORDERMANDATORY: Pier Works has it set,
// Harbour Marine leaves it unset. That one flag drives the two cases of the conversion test.
// Output runs asked for by the screen are recorded in outputs instead of being carried out.
class JobQuotesTest : public documentstest::DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        jobs::RegisterJobScreens();
        // This state lives outside the form and the fixture, so it is cleared before and after a
        // test; otherwise what one test left there would be seen by the next.
        jobs::jobOrderState() = {};
        rows({QStringLiteral("insert into JOBTYPES (ORDERTYPE, JOBSTYLE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS) "
                             "values ('SERVICE', 'Customer', 'Automatic', 'J', 'Open')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER) values ('Harbour Marine', "
                             "'Harbour Marine')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, BILLINGCUSTOMER, PURCHASEORDERMANDATORY) "
                             "values ('Pier Works', 'Pier Works', 1)"),
              QStringLiteral("insert into QUOTELOSTREASONS (REASONCODE, REASONDESCRIPTION) values ('PRICE', 'Too dear')"),
              QStringLiteral("delete from JOBRULES"),
              QStringLiteral("insert into JOBRULES (ALLOWPRINTINGFORPLANNED) values (0)")});
        // A purchase order Pier Works has given before.
        job("J100", "Open", "Pier Works", "PO-77");
        // The hook captures this fixture, so TearDown has to clear it before the object goes; a
        // later call would otherwise write into a destroyed list.
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &a) { outputs << a; };
    }

    void TearDown() override
    {
        // The answerer is shared by the whole process. Putting back one that takes the default
        // button stops a reply set by answer() from reaching the next test.
        ui::setMessageAnswerer([](const ui::MessageRequest &r) { return ui::modalResultOf(r.defaultButton); });
        coretest::standIns().RunOutputByName = {};
        jobs::jobOrderState() = {};
        DocumentsTest::TearDown();
    }

    // Inserts a header with the customer as its own billing customer, since :C fills both columns.
    // The default reference REF-1 is what a conversion without a purchase order must leave in
    // place.
    void job(const char *number, const char *status, const char *customer = "Harbour Marine",
             const char *reference = "REF-1")
    {
        exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, ORDERSTATUS, CUSTOMER, BILLINGCUSTOMER, "
                            "JOBSTYLE, PURCHASEREFERENCE, ORDERDATE) values (:N, 'SERVICE', :S, :C, :C, 'Customer', "
                            ":P, current_date)"),
             {{QStringLiteral("N"), QLatin1String(number)}, {QStringLiteral("S"), QLatin1String(status)},
              {QStringLiteral("C"), QLatin1String(customer)}, {QStringLiteral("P"), QLatin1String(reference)}});
        refreshReads();
    }

    // Returns the first visible order screen, or nullptr, so callers assert on the result. Hidden
    // forms are skipped, because a closed window can still be among the top-level widgets. A test
    // that opens the screen twice must close the first one, or the search may find that again.
    TfrmJobOrders *open(const QString &order)
    {
        jobs::ShowJobOrders(order);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmJobOrders *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    // The header's columns as "a|b".
    QString header(const char *number, const char *columns) const
    {
        // For "ORDERSTATUS, PURCHASEREFERENCE" this builds coalesce(ORDERSTATUS, '') || '|' ||
        // coalesce(PURCHASEREFERENCE, ''), which reads back as for example "Open|PO-78". Without
        // the coalesce a single null column would turn the whole joined text into null. The value
        // comes from the table, not from the form's dataset, so it shows what was really stored.
        QStringList parts;
        for (const QString &c : QString::fromLatin1(columns).split(QLatin1Char(',')))
            parts << QStringLiteral("coalesce(%1, '')").arg(c.trimmed());
        return committed(QStringLiteral("select %1 from JOBHEADER where ORDERNUMBER='%2'")
                             .arg(parts.join(QStringLiteral(" || '|' || ")), QLatin1String(number)))
            .toString();
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        // Selecting first makes the keys replace the old text. When PO-78 is typed after the
        // refused PO-77, the field holds PO-78 and not PO-77PO-78.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    static void choose(QRadioButton *button)
    {
        // A radio button reacts on its indicator and label, which may cover less than the widget's
        // width, so a click in the centre could miss. Six pixels in from the left at half height
        // lands on the indicator.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        QCoreApplication::processEvents();
    }

    void answer(const QString &question, int result)
    {
        // The question and result are captured by value because the answerer is called after this
        // method has returned. It stays in force until it is replaced, and other messages get
        // their default button.
        ui::setMessageAnswerer([question, result](const ui::MessageRequest &r) {
            return r.text == question ? result : ui::modalResultOf(r.defaultButton);
        });
    }

    static QAction *command(TfrmJobOrders *f, const char *name)
    {
        auto *a = f->findChild<QAction *>(QLatin1String(name));
        // EXPECT is used because ASSERT returns without a value and would not compile in a
        // function that returns a pointer.
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    static bool listed(TfrmJobOrders *f, const char *number)
    {
        // A successful locate also moves the list to that row. The revision test depends on this
        // to choose the row that the button acts on.
        return f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QLatin1String(number));
    }

    // Runs in the order they were asked for, with the arguments the screen passed.
    QList<core::OutputRunArgs> outputs;
};

TEST_F(JobQuotesTest, AQuoteBecomesAJobWithThePurchaseOrderOnlyWhenTheCustomerMustGiveOne)
{
    // Both quotes start with REF-1 from job(). Q1 must end with the number typed in the dialog,
    // while Q2 must keep REF-1 because nothing is asked.
    const struct {
        const char *quote;
        const char *customer;
        bool asked;
        const char *reference;
    } cases[] = {{"Q1", "Pier Works", true, "PO-78"}, {"Q2", "Harbour Marine", false, "REF-1"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.quote);
        job(c.quote, "Quote", c.customer);
        TfrmJobOrders *f = open(QLatin1String(c.quote));
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
        auto *options = f->findChild<QPushButton *>(QStringLiteral("btnQuoteOptions"));
        ASSERT_NE(options, nullptr);
        EXPECT_TRUE(options->isVisibleTo(f));
        ASSERT_NE(options->menu(), nullptr);
        QStringList captions;
        for (QAction *a : options->menu()->actions())
            captions << a->text();
        EXPECT_EQ(captions, (QStringList{QStringLiteral("Quote Options"), QStringLiteral("Quote Changes Check"),
                                         QStringLiteral("Convert Quote")}));
        bool asked = false;
        // The handler is set before the command is triggered, since a modal dialog holds up the
        // trigger until it closes. It runs while the locals it captures by reference are still
        // alive, and asked can be read once the trigger returns.
        whenModal([&](QWidget *modal) {
            auto *d = qobject_cast<TfrmConvertQuote *>(modal);
            ASSERT_TRUE(d);
            // Read while the dialog is on screen, because isVisible() is false for a field whose
            // window is hidden.
            asked = d->edtPO->isVisible();
            if (asked) {
                // Blank, then one given before: the dialog stays with its message.
                QTest::mouseClick(d->btnOK, Qt::LeftButton);
                EXPECT_EQ(lastMessageText(), kNoPO);
                type(d->edtPO, QStringLiteral("PO-77"));
                QTest::mouseClick(d->btnOK, Qt::LeftButton);
                EXPECT_EQ(lastMessageText(), kPOUsed);
                EXPECT_TRUE(d->isVisible());
                // PO-78 is neither blank nor on another job, so the OK that follows is accepted.
                // For Harbour Marine that same OK is the first and only click.
                type(d->edtPO, QLatin1String(c.reference));
            }
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        command(f, "mnuConvertQuote")->trigger();
        settle();
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(header(c.quote, "ORDERSTATUS, PURCHASEREFERENCE"), QStringLiteral("Open|%1").arg(QLatin1String(c.reference)));
        // The job layout: the status can be chosen, from the job statuses.
        EXPECT_FALSE(options->isVisibleTo(f));
        // Asserted after the conversion, before the pointer is used, so a missing combo box stops
        // the test here.
        ASSERT_NE(f->cbxOrderStatus, nullptr);
        EXPECT_TRUE(f->cbxOrderStatus->isEnabled());
        QStringList statuses;
        for (int i = 0; i < f->cbxOrderStatus->count(); ++i)
            statuses << f->cbxOrderStatus->itemText(i);
        EXPECT_TRUE(statuses.contains(QStringLiteral("Open")));
        EXPECT_FALSE(statuses.contains(QStringLiteral("Quote")));
        EXPECT_FALSE(statuses.contains(QStringLiteral("Lost")));
        // Nothing logged on its items: no change log offered.
        EXPECT_TRUE(outputs.isEmpty());
        // Closed before the next case, so that open() finds the form of Q2 and not the one left
        // from Q1.
        f->close();
        settle();
    }
}

TEST_F(JobQuotesTest, ALostQuoteNeedsAReasonLeavesTheListAndComesBackOnlyOnYes)
{
    job("Q1", "Quote");
    TfrmJobOrders *f = open(QStringLiteral("Q1"));
    ASSERT_NE(f, nullptr);
    // Two presses of OK: the first, with no reason, must leave the dialog open; the second follows
    // the code PRICE, which SetUp put in QUOTELOSTREASONS.
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<TfrmConvertQuote *>(modal);
        ASSERT_TRUE(d);
        choose(d->rbLost);
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_EQ(lastMessageText(), kNoReason);
        EXPECT_TRUE(d->isVisible());
        type(d->edtQLR, QStringLiteral("PRICE"));
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    command(f, "mnuConvertQuote")->trigger();
    settle();
    ASSERT_EQ(header("Q1", "ORDERSTATUS, QUOTELOSTREASON"), QStringLiteral("Lost|PRICE"));
    // Losing the quote takes the user back to the list, where the row is missing while the Lost
    // box is unticked. Ticking it brings the row back, which shows that the quote was filtered out
    // and not deleted.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    EXPECT_FALSE(f->chbxLost->isChecked());
    EXPECT_FALSE(listed(f, "Q1"));
    f->chbxLost->setChecked(true);
    settle();
    EXPECT_TRUE(listed(f, "Q1"));
    // Back to a quote, without the dialog: No keeps it lost, Yes revives it.
    f->openOrder(QStringLiteral("Q1"));
    settle();
    ASSERT_EQ(f->currentOrderNumber(), QStringLiteral("Q1"));
    bool dialogShown = false;
    // A guard for a dialog that should not come up. If it did, rejecting it would let the trigger
    // return instead of leaving the test waiting, and the flag would fail the check at the end.
    whenModal([&dialogShown](QWidget *modal) {
        if (auto *d = qobject_cast<TfrmConvertQuote *>(modal)) {
            dialogShown = true;
            d->reject();
        }
    });
    answer(kBackToQuote, ui::mrNo);
    command(f, "mnuConvertQuote")->trigger();
    settle();
    // Proves that the question was really put; an unchanged status alone would also fit a command
    // that did nothing.
    EXPECT_EQ(lastMessageText(), kBackToQuote);
    EXPECT_EQ(header("Q1", "ORDERSTATUS"), QStringLiteral("Lost"));
    answer(kBackToQuote, ui::mrYes);
    command(f, "mnuConvertQuote")->trigger();
    settle();
    EXPECT_EQ(header("Q1", "ORDERSTATUS"), QStringLiteral("Quote"));
    EXPECT_FALSE(dialogShown);
    f->close();
}

// Sell prices logged beyond 5 %: the quote's three item lines quoted at
// 10.00, the items now sold at 11.00 (10 % up each), so three changes.
TEST_F(JobQuotesTest, TheChangesLoggedSinceTheQuoteAreOfferedAfterTheConversion)
{
    rows({QStringLiteral("delete from JOBQUOTECHANGERULES"),
          QStringLiteral("insert into JOBQUOTECHANGERULES (LOGSELLPRICECHANGES, SELLPRICETOLERANCE) values (1, 5)")});
    job("J1003", "Quote");
    for (int i = 1; i <= 3; ++i) {
        exec(QStringLiteral("insert into ITEMMASTER (ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, STDSELLPRICE, ITEMSTATUS) "
                            "values (:C, :C, 'EA', 11, 'Active')"),
             {{QStringLiteral("C"), QStringLiteral("LAMP-%1").arg(i)}});
        exec(QStringLiteral("insert into JOBLINES (ORDERNUMBER, LINENUMBER, TASKNAME, CODETYPE, LINECODE, LINEUNIT, "
                            "ORDERQTY, STANDARDUNITPRICE, ORDERUNITPRICE) values ('J1003', :L, 'WORK', 'Item Code', "
                            ":C, 'EA', 1, 10, 10)"),
             {{QStringLiteral("L"), i * 10}, {QStringLiteral("C"), QStringLiteral("LAMP-%1").arg(i)}});
    }
    refreshReads();
    TfrmJobOrders *f = open(QStringLiteral("J1003"));
    ASSERT_NE(f, nullptr);
    // The count is part of the text, so a different number of logged changes would miss the
    // answerer and fail the comparison below. The dash is an en dash and must match as well.
    const QString question =
        QStringLiteral("There are 3 logged changes since this Quote was created \u2013 Do you wish to view these");
    answer(question, ui::mrYes);
    whenModal([](QWidget *modal) {
        if (auto *d = qobject_cast<TfrmConvertQuote *>(modal))
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    command(f, "mnuConvertQuote")->trigger();
    settle();
    EXPECT_EQ(header("J1003", "ORDERSTATUS"), QStringLiteral("Open"));
    EXPECT_EQ(lastMessageText(), question);
    // Asserted because the lines below index the first run.
    ASSERT_EQ(outputs.size(), 1);
    EXPECT_EQ(outputs[0].OutputName, QStringLiteral("Job Quote Change Log"));
    EXPECT_EQ(outputs[0].PrinterName, QStringLiteral("Default"));
    EXPECT_EQ(outputs[0].ConditionValues, QStringLiteral("\"SCREENPARAM;J1003\""));
    // The conversion also stores the changes: one row of type Convert for each of the three lines.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from QUOTECHANGELOG where ORDERCLASS='Job' and "
                                       "ORDERNUMBER='J1003' and LOGTYPE='Convert'")).toInt(),
              3);
    // The check from the menu asks again; No runs nothing.
    answer(question, ui::mrNo);
    command(f, "mnuQuoteChangesCheck")->trigger();
    settle();
    // Still the single run from the conversion, so the No added none.
    EXPECT_EQ(outputs.size(), 1);
    f->close();
    settle();
    // The same run to a file through the real runner, over the demo
    // company's output and layout: the three changes of this quote.
    useDemoOutput(QStringLiteral("Job Quote Change Log"), QStringLiteral("JobQuoteChangeLog.fr3"));
    // A second job with a logged change of its own. Its OTHER-LAMP must stay out of the report,
    // which shows that the run is limited to the job named in its condition.
    job("J1004", "Quote");
    exec(QStringLiteral("insert into QUOTECHANGELOG (ORDERCLASS, ORDERNUMBER, LINENUMBER, LINECODE, CHANGETYPE, "
                        "OLDVALUE, NEWVALUE, LOGTYPE) values ('Job', 'J1004', 10, 'OTHER-LAMP', 'Sell Price', '1', "
                        "'2', 'Convert')"));
    // The arguments the screen passed are reused, so the report runs under the same output name
    // and condition as the user's own. Only the destination is changed: the path in CCAddress is
    // where the PDF is expected.
    core::OutputRunArgs a = outputs.first();
    QTemporaryDir dir;
    a.DeviceIndex = reporting::dcEmailDirect;
    a.EmailAddress = reporting::kExportOnly;
    a.CCAddress = dir.path() + QStringLiteral("/log.pdf");
    core::installOutputHost(&reporting::outputHost());
    // The guard also runs when an ASSERT below leaves the test early, so the real host does not
    // stay installed for later tests.
    const auto uninstall = qScopeGuard([] { core::installOutputHost(nullptr); });
    core::outputHost().RunOutputByName(a);
    ASSERT_TRUE(QFileInfo::exists(a.CCAddress)) << messageTexts().join(QLatin1Char('|')).toStdString();
    QProcess p;
    // Needs the pdftotext program on the search path. The final "-" sends the text to standard
    // output, where it is read back. The wait fails if the program cannot start or takes over 20
    // seconds.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), a.CCAddress, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *shown : {"Quote Change Log", "J1003", "Harbour Marine", "LAMP-1", "LAMP-2", "LAMP-3",
                              "Sell Price", "11.0000", "Changes logged: 3"})
        EXPECT_TRUE(text.contains(QLatin1String(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("OTHER-LAMP")));
}

TEST_F(JobQuotesTest, SetCurrentMakesTheOtherRevisionsOfTheFamilyNotCurrent)
{
    job("Q1", "Quote");
    job("Q1-1", "Quote");
    job("Q1-2", "Quote");
    job("Q9", "Quote");
    // Q1 is the parent and the two revisions point to it through QUOTEPARENTNUMBER. Q9 is a family
    // of its own and is there to show that it is left alone.
    rows({QStringLiteral("update JOBHEADER set QUOTEREVISIONSTATUS = 'Current' where ORDERNUMBER in ('Q1', 'Q9')"),
          QStringLiteral("update JOBHEADER set QUOTEREVISIONSTATUS = 'Non Current', QUOTEPARENTNUMBER = 'Q1' "
                         "where ORDERNUMBER in ('Q1-1', 'Q1-2')")});
    // Confirms the starting point: marking the revisions Non Current has left the parent current.
    ASSERT_EQ(header("Q1", "QUOTEREVISIONSTATUS"), QStringLiteral("Current"));
    TfrmJobOrders *f = open(QString());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // The button is for a quote that is not current: J100 is a job and Q1 is current already, so
    // neither gets it. Q1-2 must stay last, because the loop leaves the list on it and the click
    // after the loop acts on that row.
    const struct {
        const char *number;
        bool offered;
    } shown[] = {{"J100", false}, {"Q1", false}, {"Q1-2", true}};
    for (const auto &r : shown) {
        ASSERT_TRUE(listed(f, r.number)) << r.number;
        settle();
        EXPECT_EQ(f->btnSetCurrent->isVisible(), r.offered) << r.number;
    }
    QTest::mouseClick(f->btnSetCurrent, Qt::LeftButton);
    settle();
    // The inner select orders the rows before list() joins them, so the text can be compared
    // whole. Q1 has lost its status to Q1-2, and Q9 keeps its own.
    EXPECT_EQ(committed(QStringLiteral("select list(ORDERNUMBER || ':' || QUOTEREVISIONSTATUS, ',') from (select "
                                       "ORDERNUMBER, QUOTEREVISIONSTATUS from JOBHEADER where ORDERNUMBER starting "
                                       "with 'Q' order by ORDERNUMBER)")).toString(),
              QStringLiteral("Q1:Non Current,Q1-1:Non Current,Q1-2:Current,Q9:Current"));
    // The row is now the current revision, so there is nothing left to offer.
    EXPECT_FALSE(f->btnSetCurrent->isVisible());
    // The parent made current again takes the family back from its revision.
    exec(QStringLiteral("update JOBHEADER set QUOTEREVISIONSTATUS = 'Current' where ORDERNUMBER = 'Q1'"));
    // The update above went straight to the table without the screen, so the change in Q1-2 comes
    // from the database itself.
    EXPECT_EQ(header("Q1-2", "QUOTEREVISIONSTATUS"), QStringLiteral("Non Current"));
    f->close();
}

} // namespace
