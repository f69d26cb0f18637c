// A counter order invoiced in one step from the sales order screen: the
// picks, the invoice and its credit as the database writes them, the
// invoice printed or queued by the customer's preference, batch invoicing
// for "Standard Invoicing", and nothing written when the user says no.
//
// SO6 for Quay Cafe (type ONESTEP, "One Step", style "Counter"): NUT-M8 20
// at 0.12 and BOLT-M8 20 at 0.45, GST 15 %, both items kept in MAIN/SHOP
// with 100 on hand. By hand: 2.40 + 9.00 = 11.40 nett, 0.36 + 1.35 = 1.71
// tax, 13.11 in all; NUT-M8 raised to 25 invoices 5 more: 0.60, 0.09, 0.69.
#include "../documents/linestest.h"

#include "core/standins.h"
#include "core/systemsettings.h"
#include "platform/db/dberror.h"
#include "platform/ui/actions.h"
#include "platform/ui/messagebox.h"
#include "reporting/outputs/runoutput.h"
#include "reporting/runner/repinfo.h"
#include "sales/frmsalesorders.h"
#include "reporting/queue/outputqueue.h"
#include "sales/onestepinvoicing.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {

using sales::TfrmSalesOrders;

class OneStepInvoicingTest : public linestest::LinesTest {
protected:
    void SetUp() override
    {
        LinesTest::SetUp();
        // This state outlives a single test, so it is reset here and again in TearDown; otherwise
        // BatchInvoicingOpened from one test would still be set in the next.
        sales::salesOrderState() = {};
        // onHand() reads INVENTORY, which nothing here writes directly: the opening 100 gets there
        // through the transactions. The two order types differ only in INVOICINGSTYLE, so a test
        // changes the road an order takes by changing its ORDERTYPE.
        rows({"insert into TAXCODES (TAXCODE, TAXRATE) values ('GST', 15)",
              "insert into LOCATIONMASTER (WAREHOUSECODE, LOCATIONCODE) values ('MAIN', 'SHOP')",
              "update ITEMMASTER set DEFAULTISSUEWHOUSE = 'MAIN', DEFAULTISSUELOCATION = 'SHOP' "
              "where ITEMCODE in ('NUT-M8', 'BOLT-M8')",
              "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, ITEMCODE, "
              "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
              "values ('ADJUSTMENT', 'ADD', 'Opening Stock', current_date, 'NUT-M8', 'MAIN', 'SHOP', 'EA', 100)",
              "insert into INVENTORYTRANSACTIONS (ADJUSTSOURCE, ADJUSTTYPE, ADJUSTREFERENCE, ADJUSTMENTDATE, ITEMCODE, "
              "WAREHOUSECODE, LOCATIONCODE, INVENTORYUNIT, INVENTORYQTY) "
              "values ('ADJUSTMENT', 'ADD', 'Opening Stock', current_date, 'BOLT-M8', 'MAIN', 'SHOP', 'EA', 100)",
              "insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERSTATUS, ORDERSTYLE, INVOICINGSTYLE) "
              "values ('ONESTEP', 'Manual', 'Open', 'Counter', 'One Step')",
              "insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERSTATUS, ORDERSTYLE, INVOICINGSTYLE) "
              "values ('COUNTER', 'Manual', 'Open', 'Counter', 'Standard Invoicing')",
              "insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERTYPE, OUTPUTFORINVOICE, INVOICEEMAIL) "
              "values ('Quay Cafe', 'Retail', 'Print Only', 'accounts@quay.example')",
              "insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTYLE, CUSTOMER, ORDERSTATUS, ORDERDATE, "
              "ONESTEPPICKSTYLE, ONESTEPINVOICEDATE) values ('SO6', 'ONESTEP', 'Counter', 'Quay Cafe', 'Open', "
              "current_date, 'Create New Invoice', 'Current Date')"});
        orderLine(10, "NUT-M8", "0.12");
        orderLine(20, "BOLT-M8", "0.45");
        // The update that follows would change nothing in an empty table, so a row is made sure of
        // first.
        if (count(QStringLiteral("SALESRULES"), QStringLiteral("1=1")) == 0)
            exec(QStringLiteral("insert into SALESRULES (ALLOWPRINTINGFORPLANNED) values (0)"));
        exec(QStringLiteral("update SALESRULES set ONESTEPINVOICEPRINT = 'Print', ONESTEPINVOICEACTION = 'Stay on Order'"));
        refreshReads();
        // The label is looked for during the call because the wait form may be gone once the key
        // press has returned. The lambda holds a pointer to this fixture, so TearDown has to clear
        // it.
        coretest::standIns().RunOutputByName = [this](const core::OutputRunArgs &args) {
            runs << args;
            // What the wait form said while the invoice went out.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    for (QLabel *l : w->findChildren<QLabel *>())
                        if (l->text().contains(QLatin1String("Printing")))
                            printingShown = true;
        };
        // Only the question about crediting the previous invoice gets the answer a test chose.
        // Other messages are answered with their default button, so none of them waits for a user.
        ui::setMessageAnswerer([this](const ui::MessageRequest &r) {
            return r.text.startsWith(QLatin1String("There are no quantity changes")) ? creditAnswer
                                                                                      : ui::modalResultOf(r.defaultButton);
        });
    }
    void TearDown() override
    {
        coretest::standIns().RunOutputByName = {};
        coretest::standIns().InvoiceCounterOrder = {};
        sales::salesOrderState() = {};
        LinesTest::TearDown();
    }

    // A line of SO6 ordered 20 at that price with GST, 20 to invoice, as
    // the order screen leaves it.
    void orderLine(int lineNo, const char *code, const char *price)
    {
        // Customer and order price are the same, so the lines carry no discount. The unit tax is
        // stored unrounded: 0.12 x 0.15 = 0.018, which makes 0.36 for 20, and 0.45 x 0.15 =
        // 0.0675, which makes 1.35.
        exec(QStringLiteral("insert into SALESLINES (ORDERNUMBER, LINENUMBER, CODETYPE, LINECODE, LINEDESCRIPTION, "
                            "LINEUNIT, LINESTATUS, ORDERQTY, TAXCODE, CUSTOMERUNITPRICE, ORDERUNITPRICE, ORDERUNITTAX, "
                            "TOTALPICKEDQTY, TOTALINVOICEDQTY, ONESTEPPICKQTY) values ('SO6', :L, 'Item Code', :C, :C, "
                            "'EA', 'Open', 20, 'GST', :P, :P, :T, 0, 0, 20)"),
             {{QStringLiteral("L"), lineNo},
              {QStringLiteral("C"), QLatin1String(code)},
              {QStringLiteral("P"), QLatin1String(price)},
              {QStringLiteral("T"), (linestest::d(price) * linestest::d("0.15")).toString()}});
    }

    // Finds the screen among the visible top-level windows and returns null when none is there, so
    // callers assert the result. With two order screens open it would return the last one listed;
    // the tests therefore close theirs before opening the next.
    TfrmSalesOrders *openOrder(const QString &order)
    {
        core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {order});
        TfrmSalesOrders *f = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmSalesOrders *>(w); s && s->isVisible())
                f = s;
        if (!f)
            return nullptr;
        activate(f);
        // Unlike a plain sleep, this keeps the event loop running, so timers and queued events are
        // handled before a test sends a key.
        QTest::qWait(150);
        settle();
        return f;
    }

    // Ctrl+I on the screen, as the user presses it.
    void ctrlI(TfrmSalesOrders *f)
    {
        // Without this the checks for exactly one output, or for none, would count those of
        // earlier presses.
        runs.clear();
        printingShown = false;
        ui::clearShownMessages();
        // A window shortcut in Qt fires only while its window is active, so the form is activated
        // before the key is sent.
        activate(f);
        QTest::keyClick(f, Qt::Key_I, Qt::ControlModifier);
        settle();
    }

    // Each invoice of SO6, oldest first: its nett, tax and total amounts.
    QString invoices() const
    {
        // Credits are rows of the same table with negative amounts, so one string shows number,
        // order and sign of everything written: "11.40/1.71/13.11 -11.40/-1.71/-13.11" is an
        // invoice and its credit. Without invoices the result is empty.
        return committed(QStringLiteral("select list(A, ' ') from (select cast(INVOICENETTAMOUNT as varchar(20)) || '/' "
                                        "|| cast(INVOICETAXAMOUNT as varchar(20)) || '/' || "
                                        "cast(INVOICETOTALAMOUNT as varchar(20)) as A from SALESINVOICEHEADER where "
                                        "ONESTEPORDERNUMBER = 'SO6' order by SYSUNIQUEID)"))
            .toString();
    }
    QString newestInvoice() const
    {
        // The highest SYSUNIQUEID wins, whether invoice or credit; after an adjustment to nothing
        // this is the credit's number. It is empty when nothing was written.
        return committed(QStringLiteral("select first 1 INVOICENUMBER from SALESINVOICEHEADER "
                                        "where ONESTEPORDERNUMBER = 'SO6' order by SYSUNIQUEID desc"))
            .toString();
    }
    // Each item's picked quantity in all and what of it is invoiced.
    QString picks() const
    {
        // The rows are summed by item, so a later pick or one given back shows in the net figure:
        // "NUT-M8=20/20" is 20 picked and 20 invoiced.
        return committed(QStringLiteral("select list(A, ' ') from (select LINECODE || '=' || cast(cast(sum(PICKEDQTY) "
                                        "as integer) as varchar(10)) || '/' || cast(cast(sum(INVOICEDQTY) as integer) as "
                                        "varchar(10)) as A from SALESDELLINESPICKED where ORDERNUMBER = 'SO6' group by "
                                        "LINECODE order by LINECODE)"))
            .toString();
    }
    int onHand(const char *item) const
    {
        // Sums all stock rows of the item; an item without any gives 0 instead of null.
        return committed(QStringLiteral("select cast(coalesce(sum(INVENTORYQTY), 0) as integer) from INVENTORY "
                                        "where ITEMCODE = '%1'")
                             .arg(QLatin1String(item)))
            .toInt();
    }

    QList<core::OutputRunArgs> runs;
    bool printingShown = false;
    // "No" unless a test says otherwise, so no invoice is credited by accident.
    int creditAnswer = ui::mrNo;
};

// The one-step road on one order, row by row: each Ctrl+I with what it
// wrote and what it left alone.
TEST_F(OneStepInvoicingTest, CtrlIInvoicesCreditsAndInvoicesOnlyWhatChanged)
{
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO6"));
    ASSERT_TRUE(f);

    ctrlI(f);
    EXPECT_EQ(invoices(), QStringLiteral("11.40/1.71/13.11")) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(picks(), QStringLiteral("BOLT-M8=20/20 NUT-M8=20/20"));
    EXPECT_EQ(onHand("NUT-M8"), 80);
    EXPECT_EQ(onHand("BOLT-M8"), 80);
    // Kept for the checks on the output, which has to name this very invoice. Later presses make
    // newestInvoice() return another number.
    const QString first = newestInvoice();
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().OutputName, QStringLiteral("Invoice"));
    EXPECT_EQ(runs.first().DeviceIndex, 2);
    EXPECT_EQ(runs.first().ConditionValues, QStringLiteral("\"SCREENPARAM;%1\"").arg(first));
    EXPECT_EQ(runs.first().SpecificFormConditions, QStringLiteral("\"Customer Type;Retail\",\"Customer;Quay Cafe\""));
    EXPECT_EQ(runs.first().EmailAddress, QStringLiteral("accounts@quay.example"));
    EXPECT_EQ(runs.first().PrintOptionsMsg, QStringLiteral("Customer Preference: Print Only"));
    EXPECT_TRUE(runs.first().AllowPreviewChoice);
    EXPECT_TRUE(printingShown);
    EXPECT_EQ(committed(QStringLiteral("select ISONESTEP from ISINVOICE_ONESTEP('%1')").arg(first)).toInt(), 1);
    // Both must be usable again once the invoice is out, because the same screen goes on to three
    // more presses.
    EXPECT_TRUE(f->btnInvoices->isEnabled());
    EXPECT_TRUE(f->MasterActions->find(QStringLiteral("acCreatePrintInvoice"))->isEnabled());
    // The lines remember what was invoiced and have nothing left to pick.
    EXPECT_EQ(committed(QStringLiteral("select list(cast(ONESTEPPREVIOUSQTY as integer) || ':' || "
                                       "cast(ONESTEPPICKQTY as integer)) from SALESLINES where ORDERNUMBER = 'SO6'"))
                  .toString(),
              QStringLiteral("20:0,20:0"));

    // Again, nothing changed, "No": nothing new.
    creditAnswer = ui::mrNo;
    ctrlI(f);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral(
        "There are no quantity changes, do you wish to credit the previous invoice and generate a new one anyway?")));
    EXPECT_EQ(invoices(), QStringLiteral("11.40/1.71/13.11"));
    EXPECT_EQ(picks(), QStringLiteral("BOLT-M8=20/20 NUT-M8=20/20"));
    // ctrlI() emptied runs before the press, so an empty list means that "No" also stopped the
    // output.
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_TRUE(f->btnInvoices->isEnabled());

    // "Yes": the invoice credited whole and invoiced again; the stock stays.
    creditAnswer = ui::mrYes;
    ctrlI(f);
    // The credit mirrors the first invoice with negative amounts and the third entry repeats it.
    // Picks and stock stay at 20 and 80 because the goods do not move.
    EXPECT_EQ(invoices(), QStringLiteral("11.40/1.71/13.11 -11.40/-1.71/-13.11 11.40/1.71/13.11"));
    EXPECT_EQ(committed(QStringLiteral("select list(INVOICEORCREDIT) from (select INVOICEORCREDIT from "
                                       "SALESINVOICEHEADER where ONESTEPORDERNUMBER = 'SO6' order by SYSUNIQUEID)"))
                  .toString(),
              QStringLiteral("Invoice,Credit,Invoice"));
    EXPECT_EQ(picks(), QStringLiteral("BOLT-M8=20/20 NUT-M8=20/20"));
    EXPECT_EQ(onHand("NUT-M8"), 80);
    // Two documents were written but one goes out: the new invoice, not the credit.
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().ConditionValues, QStringLiteral("\"SCREENPARAM;%1\"").arg(newestInvoice()));
    // The lines count 20 + 20 = 40 as invoiced, not 80, although each quantity now stands on two
    // invoices.
    EXPECT_EQ(committed(QStringLiteral("select cast(sum(TOTALINVOICEDQTY) as integer) from SALESLINES "
                                       "where ORDERNUMBER = 'SO6'"))
                  .toInt(),
              40);

    // NUT-M8 raised to 25: a new invoice of the 5 more only.
    exec(QStringLiteral("update SALESLINES set ORDERQTY = 25, ONESTEPPICKQTY = 5 where ORDERNUMBER = 'SO6' "
                        "and LINECODE = 'NUT-M8'"));
    // The screen is still open and the lines were changed by SQL behind it, so the reads are
    // refreshed before the next press.
    refreshReads();
    ctrlI(f);
    // The leading space makes this a whole entry of the list; without it "-0.60" or "10.60" would
    // match too.
    EXPECT_TRUE(invoices().endsWith(QStringLiteral(" 0.60/0.09/0.69"))) << invoices().toStdString();
    EXPECT_EQ(committed(QStringLiteral("select list(LINECODE || '=' || cast(INVOICEQTY as integer)) from "
                                       "SALESINVOICELINES where INVOICENUMBER = '%1'")
                            .arg(newestInvoice()))
                  .toString(),
              QStringLiteral("NUT-M8=5"));
    // Only the 5 more leave the stock: 80 - 5 = 75.
    EXPECT_EQ(onHand("NUT-M8"), 75);
    f->close();
    settle();
}

// "Specified Date" asks for the date: Cancel writes nothing and outputs
// nothing; a date chosen is the invoice's.
TEST_F(OneStepInvoicingTest, ASpecifiedDateIsAskedAndCancellingWritesNothing)
{
    exec(QStringLiteral("update SALESHEADER set ONESTEPINVOICEDATE = 'Specified Date' where ORDERNUMBER = 'SO6'"));
    refreshReads();
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO6"));
    ASSERT_TRUE(f);
    QString prompt;
    // Set before the key press because the dialog runs inside it: ctrlI() returns only after the
    // dialog has been closed.
    whenModal([&prompt](QWidget *modal) {
        if (auto *label = modal->findChild<QLabel *>(QStringLiteral("lblPrompt")))
            prompt = label->text();
        qobject_cast<QDialog *>(modal)->reject();
    });
    ctrlI(f);
    EXPECT_EQ(prompt, QStringLiteral("Please select Invoice Date"));
    // Cancelling leaves no trace at all: no invoice, no pick, the full 100 in stock and no output.
    // The button stays enabled, so the user can try again at once.
    EXPECT_EQ(invoices(), QString());
    EXPECT_EQ(picks(), QString());
    EXPECT_EQ(onHand("NUT-M8"), 100);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_TRUE(f->btnInvoices->isEnabled());

    // Three days back, so the chosen date cannot be mistaken for today's, which a dialog ignored
    // would give.
    const QDate chosen = QDate::currentDate().addDays(-3);
    whenModal([chosen](QWidget *modal) {
        auto *edit = modal->findChild<QDateEdit *>(QStringLiteral("dtePromptDate"));
        ASSERT_TRUE(edit);
        edit->setDate(chosen);
        modal->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    ctrlI(f);
    // The query expects a single row, which holds because the cancelled press wrote no invoice.
    EXPECT_EQ(committed(QStringLiteral("select INVOICEDATE from SALESINVOICEHEADER where ONESTEPORDERNUMBER = 'SO6'"))
                  .toDate(),
              chosen);
    f->close();
    settle();
}

// Nothing left to invoice: the message, and with "Create New Order" (or
// the older "New Order") a new order is started on Detail.
TEST_F(OneStepInvoicingTest, NothingToInvoiceSaysSoAndStartsANewOrderWhenSet)
{
    // The lines still have 20 each to pick; it is their closed status that leaves nothing to
    // invoice.
    exec(QStringLiteral("update SALESLINES set LINESTATUS = 'Closed' where ORDERNUMBER = 'SO6'"));
    exec(QStringLiteral("update SALESRULES set ONESTEPINVOICEACTION = 'Create New Order'"));
    refreshReads();
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO6"));
    ASSERT_TRUE(f);
    // The new order starts with its dialog; closing it is enough here.
    bool newOrderAsked = false;
    // The new order's window has to be closed from here, or the key press would never return. It
    // is handled whether it is a QDialog or another kind of window.
    whenModal([&newOrderAsked](QWidget *modal) {
        newOrderAsked = true;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    ctrlI(f);
    EXPECT_TRUE(messageTexts().contains(QStringLiteral("No Invoice to be created")));
    EXPECT_EQ(invoices(), QString());
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_TRUE(newOrderAsked) << messageTexts().join(QLatin1Char('|')).toStdString();
    f->close();
    settle();

    // Both wordings start a new order. "Stay on Order", which SetUp stores, does not.
    EXPECT_TRUE(sales::OneStepStartsNewOrder(QStringLiteral("New Order")));
    EXPECT_TRUE(sales::OneStepStartsNewOrder(QStringLiteral("Create New Order")));
    EXPECT_FALSE(sales::OneStepStartsNewOrder(QStringLiteral("Stay on Order")));
}

// "Queue Server": the preference (in any letter case) decides the entries;
// the e-mail entry takes the invoice's addresses and the queue account,
// its port 25 for a stored 0 and its password still enciphered.
TEST_F(OneStepInvoicingTest, QueueServerQueuesWhatThePreferenceAsks)
{
    const QString stored = core::EncryptString(QStringLiteral("s3cret"), 0);
    exec(QStringLiteral("insert into QUEUEMASTER (DEFAULTHOST, DEFAULTPORT, DEFAULTFROM, DEFAULTUSER, DEFAULTPASS, "
                        "DEFAULTUSESSL) values ('mail.quay.example', 0, 'till@quay.example', 'till', :P, 1)"),
         {{QStringLiteral("P"), stored}});
    exec(QStringLiteral("update SALESRULES set ONESTEPINVOICEPRINT = 'Queue Server'"));
    exec(QStringLiteral("update CUSTOMERMASTER set OUTPUTFORINVOICE = 'Print and Email' where CUSTOMER = 'Quay Cafe'"));
    refreshReads();
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO6"));
    ASSERT_TRUE(f);
    ctrlI(f);
    const QString n = newestInvoice();
    ASSERT_FALSE(n.isEmpty()) << messageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(runs.isEmpty()) << "queued, not output here";
    // "Print and Email" makes two entries from one invoice, the print entry first. The checks that
    // follow tell them apart by that order.
    EXPECT_EQ(count(QStringLiteral("OUTPUTQUEUE"), QStringLiteral("1=1")), 2);
    const char *columns = "OUTPUTNAME, OUTPUTTYPE, SELECTIONCRITERIA, SPECIFICPARAMS, ACCLINKMODE, IMAPMAILBOXNAME, "
                          "EMAILRECIPIENTS, EMAILHOST, EMAILFROM, EMAILUSER, EMAILPORT, EMAILUSESSL, EMAILSUBJECT, "
                          "EMAILUSETLS, IMAPUSESASLAUTH";
    const QString specific = QStringLiteral("\"Customer Type;Retail\",\"Customer;Quay Cafe\"");
    // The values stand in the order of columns. A print entry carries no mail host, sender or
    // user, and shows port 25 and SSL 0 even though the queue account asks for SSL.
    const QString print = QStringLiteral("Invoice|Print Report|Invoice No=%1|%2|Import and Export|INBOX|null|null|null|"
                                         "null|25|0|null|0|0")
                              .arg(n, specific);
    const QString email = QStringLiteral("Invoice|Email Report|Invoice No=%1|%2|Import and Export|INBOX|"
                                         "accounts@quay.example|mail.quay.example|till@quay.example|till|25|1|"
                                         "Invoice (%1)|0|0")
                              .arg(n, specific);
    // The lowest id is the print entry. As there are exactly two rows, any id above it is the
    // e-mail entry.
    const QString firstId = committed(QStringLiteral("select min(SYSUNIQUEID) from OUTPUTQUEUE")).toString();
    // Makes a blank column read like a null one. One pass is not enough for neighbouring blanks:
    // "|||" becomes "|null||", which still holds a pair, so the replacement repeats until none is
    // left.
    auto blankAsNull = [](QString s) {
        while (s.contains(QStringLiteral("||")))
            s.replace(QStringLiteral("||"), QStringLiteral("|null|"));
        return s;
    };
    EXPECT_EQ(blankAsNull(newest(QStringLiteral("OUTPUTQUEUE"), QLatin1String(columns),
                                 QStringLiteral("SYSUNIQUEID = %1").arg(firstId))),
              print);
    EXPECT_EQ(blankAsNull(newest(QStringLiteral("OUTPUTQUEUE"), QLatin1String(columns),
                                 QStringLiteral("SYSUNIQUEID > %1").arg(firstId))),
              email);
    const QString pass = committed(QStringLiteral("select EMAILPASS from OUTPUTQUEUE where SYSUNIQUEID > %1").arg(firstId))
                             .toString();
    EXPECT_NE(pass, QStringLiteral("s3cret"));
    // The stored text is deciphered for the comparison instead of being compared with the text in
    // QUEUEMASTER, so only the password itself has to agree.
    EXPECT_EQ(core::DecryptString(pass, 0), QStringLiteral("s3cret"));
    // A clear password (as a script may give it) is stored enciphered too.
    exec(QStringLiteral("delete from OUTPUTQUEUE"));
    // Called directly, past the screen and the queue account, with a password in the clear and a
    // port of its own, which must be kept as 587 and not become 25.
    reporting::AddOutputQueueEntry(QStringLiteral("Invoice"), QStringLiteral("Email Report"), QString(), QString(),
                                   QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                   QString(), QStringLiteral("plain"), 587, false, QString(), QString(), QString(),
                                   QString(), false, QStringLiteral("INBOX"), false);
    // The earlier entries are deleted, so this reads the one new row. Password and port are joined
    // by a bar and split again at the first one.
    const QString clear = committed(QStringLiteral("select EMAILPASS || '|' || EMAILPORT from OUTPUTQUEUE")).toString();
    EXPECT_NE(clear.section(QLatin1Char('|'), 0, 0), QStringLiteral("plain"));
    EXPECT_EQ(core::DecryptString(clear.section(QLatin1Char('|'), 0, 0), 0), QStringLiteral("plain"));
    EXPECT_EQ(clear.section(QLatin1Char('|'), 1), QStringLiteral("587"));
    f->close();
    settle();

    // Each preference in other letter cases; a word of another kind queues
    // nothing.
    const struct {
        const char *preference;
        const char *types;
    } cases[] = {{"PRINT ONLY", "Print Report"},
                 {"email only", "Email Report"},
                 {"print AND email", "Print Report,Email Report"},
                 {"Fax", ""}};
    // The invoice made above serves all cases: only its number is passed on, and the queue is
    // emptied each time so that the entries belong to one preference.
    for (const auto &c : cases) {
        exec(QStringLiteral("delete from OUTPUTQUEUE"));
        sales::QueueOneStepInvoice(QLatin1String(c.preference), n, specific, QString(), QString(), QString());
        // An unknown preference leaves no rows, for which list() gives null; coalesce turns that
        // into the empty text the "Fax" case expects.
        EXPECT_EQ(committed(QStringLiteral("select coalesce(list(OUTPUTTYPE), '') from (select OUTPUTTYPE from OUTPUTQUEUE order by SYSUNIQUEID)")).toString(),
                  QLatin1String(c.types))
            << c.preference;
    }
}

// "Standard Invoicing" hands the order to batch invoicing: counter orders
// from and to its number, required up to its date but never before today.
TEST_F(OneStepInvoicingTest, StandardInvoicingOpensBatchInvoicingForTheOrder)
{
    QStringList asked;
    coretest::standIns().InvoiceCounterOrder = [&](const QString &order, bool counter, bool direct, const QDate &date,
                                                   bool atOnce) {
        // The flags print as 1 or 0, so "SO6 1 0 <date> 1" reads: a counter order, not direct, at
        // once.
        asked << QStringLiteral("%1 %2 %3 %4 %5").arg(order).arg(counter).arg(direct).arg(date.toString(Qt::ISODate)).arg(atOnce);
    };
    const QDate today = QDate::currentDate();
    const struct {
        int orderDays;
        // The later of order date and today: an order dated 7 days ahead gives that day, one dated
        // 7 days ago gives today.
        QDate requiredTo;
    } cases[] = {{0, today}, {7, today.addDays(7)}, {-7, today}};
    for (const auto &c : cases) {
        exec(QStringLiteral("update SALESHEADER set ORDERTYPE = 'COUNTER', ORDERDATE = :D where ORDERNUMBER = 'SO6'"),
             {{QStringLiteral("D"), today.addDays(c.orderDays)}});
        refreshReads();
        TfrmSalesOrders *f = openOrder(QStringLiteral("SO6"));
        ASSERT_TRUE(f);
        asked.clear();
        ctrlI(f);
        // Comparing with a list of one entry also checks that a press asks for batch invoicing
        // once and not twice.
        EXPECT_EQ(asked, QStringList{QStringLiteral("SO6 1 0 %1 1").arg(c.requiredTo.toString(Qt::ISODate))})
            << c.orderDays;
        EXPECT_TRUE(sales::salesOrderState().BatchInvoicingOpened);
        EXPECT_EQ(invoices(), QString()) << "nothing invoiced here";
        EXPECT_TRUE(f->btnInvoices->isEnabled());
        f->close();
        settle();
    }
}

// A deposit applied on output allows no preview; without a deposit the
// user may preview.
TEST_F(OneStepInvoicingTest, AnAutoAppliedDepositAllowsNoPreview)
{
    // AUTOAPPLYDEPOSIT is 1 in both cases and only the amount differs, so the setting alone does
    // not take the preview away.
    const struct {
        const char *deposit;
        bool previewChoice;
    } cases[] = {{"100", false}, {"0", true}};
    for (const auto &c : cases) {
        exec(QStringLiteral("update SALESHEADER set AUTOAPPLYDEPOSIT = 1, TOTALDEPOSITAMOUNT = %1 "
                            "where ORDERNUMBER = 'SO6'")
                 .arg(QLatin1String(c.deposit)));
        // Invoicing leaves the lines with nothing to pick, so each round gives them 1 again; the
        // second case would otherwise have nothing to invoice.
        exec(QStringLiteral("update SALESLINES set ONESTEPPICKQTY = 1 where ORDERNUMBER = 'SO6'"));
        refreshReads();
        TfrmSalesOrders *f = openOrder(QStringLiteral("SO6"));
        ASSERT_TRUE(f);
        // acInvoicing: the user's choice of device.
        runs.clear();
        f->MasterActions->find(QStringLiteral("acInvoicing"))->execute();
        settle();
        ASSERT_EQ(runs.size(), 1) << c.deposit << messageTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(runs.first().DeviceIndex, 0);
        EXPECT_EQ(runs.first().AllowPreviewChoice, c.previewChoice) << c.deposit;
        f->close();
        settle();
    }
}

// The procedures on their own: "Adjust Previous Invoice" credits the
// previous invoice and moves the picks by the difference; the credit is
// never made twice of one invoice, and without an invoice it is refused.
TEST_F(OneStepInvoicingTest, AdjustingAndCreditingThePreviousInvoice)
{
    const QDate today = QDate::currentDate();
    // Without an invoice to credit the call raises a database error, and the check after it shows
    // that no row was left behind.
    EXPECT_THROW(sales::CreditOneStepInvoice(QStringLiteral("SO6"), today), db::DbError);
    EXPECT_EQ(invoices(), QString());
    const QString first = sales::CreateOneStepInvoice(QStringLiteral("SO6"), today);
    ASSERT_FALSE(first.isEmpty());

    // Adjusting with the quantities as invoiced: nothing to do.
    exec(QStringLiteral("update SALESHEADER set ONESTEPPICKSTYLE = 'Adjust Previous Invoice' where ORDERNUMBER = 'SO6'"));
    // When there is nothing to adjust, the result is the constant kPreviousInvoice and not the
    // number of a new invoice. A caller has to tell the two apart before using it as a number.
    EXPECT_EQ(sales::CreateOneStepInvoice(QStringLiteral("SO6"), today), sales::kPreviousInvoice);
    EXPECT_EQ(invoices(), QStringLiteral("11.40/1.71/13.11"));

    // NUT-M8 down to 15: the 20 credited, 5 given back to stock, 15 invoiced.
    exec(QStringLiteral("update SALESLINES set ONESTEPPREVIOUSQTY = 15 where ORDERNUMBER = 'SO6' "
                        "and LINECODE = 'NUT-M8'"));
    const QString adjusted = sales::CreateOneStepInvoice(QStringLiteral("SO6"), today);
    // 15 x 0.12 + 9.00 = 10.80 nett and 0.27 + 1.35 = 1.62 tax, 12.42 in all. The previous invoice
    // is credited in full, not just by the 5 that changed.
    EXPECT_EQ(invoices(), QStringLiteral("11.40/1.71/13.11 -11.40/-1.71/-13.11 10.80/1.62/12.42"));
    EXPECT_EQ(committed(QStringLiteral("select list(LINECODE || '=' || cast(INVOICEQTY as integer)) from "
                                       "SALESINVOICELINES where INVOICENUMBER = '%1'")
                            .arg(adjusted))
                  .toString(),
              QStringLiteral("NUT-M8=15,BOLT-M8=20"));
    // 80 left after the first invoice and 5 given back. The picks follow: 20 less 5 leaves 15
    // picked and 15 invoiced.
    EXPECT_EQ(onHand("NUT-M8"), 85);
    EXPECT_EQ(committed(QStringLiteral("select cast(sum(PICKEDQTY) as integer) || '/' || cast(sum(INVOICEDQTY) as "
                                       "integer) from SALESDELLINESPICKED where LINECODE = 'NUT-M8'"))
                  .toString(),
              QStringLiteral("15/15"));

    // Credited again: the adjusted invoice, never the first one a second time.
    sales::CreditOneStepInvoice(QStringLiteral("SO6"), today);
    // The second call finds the adjusted invoice already credited; it must neither fail nor write
    // another credit for it.
    sales::CreditOneStepInvoice(QStringLiteral("SO6"), today);
    // A credit line names the invoice line it reverses in LINESYSUNIQUEID. Counting the distinct
    // credits that point at an invoice must give 1 for both.
    for (const QString &inv : {first, adjusted})
        EXPECT_EQ(committed(QStringLiteral("select count(distinct C.INVOICENUMBER) from SALESINVOICELINES O join "
                                           "SALESINVOICELINES C on C.LINESYSUNIQUEID = O.SYSUNIQUEID where "
                                           "O.INVOICENUMBER = '%1'")
                                .arg(inv))
                      .toInt(),
                  1)
            << inv.toStdString();
    EXPECT_EQ(onHand("NUT-M8"), 85) << "a credit moves no stock";
    // 15 + 20 = 35: crediting the adjusted invoice does not lower what the lines count as
    // invoiced.
    EXPECT_EQ(committed(QStringLiteral("select cast(sum(TOTALINVOICEDQTY) as integer) from SALESLINES "
                                       "where ORDERNUMBER = 'SO6'"))
                  .toInt(),
              35);
}

// An adjustment that brings every quantity to 0 credits the previous
// invoice and writes no new one: the credit is what goes out, and the user
// is never told that nothing was created.
TEST_F(OneStepInvoicingTest, AnAdjustmentToNothingOutputsItsCredit)
{
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO6"));
    ASSERT_TRUE(f);
    ctrlI(f);
    ASSERT_EQ(invoices(), QStringLiteral("11.40/1.71/13.11"));
    // The screen is closed before the order is changed by SQL and opened anew after it, so it
    // starts from the changed rows.
    f->close();
    settle();
    rows({"update SALESHEADER set ONESTEPPICKSTYLE = 'Adjust Previous Invoice' where ORDERNUMBER = 'SO6'",
          "update SALESLINES set ONESTEPPREVIOUSQTY = 0 where ORDERNUMBER = 'SO6'"});
    f = openOrder(QStringLiteral("SO6"));
    ASSERT_TRUE(f);
    ctrlI(f);
    EXPECT_EQ(invoices(), QStringLiteral("11.40/1.71/13.11 -11.40/-1.71/-13.11"));
    // The credit is the last document written, so newestInvoice() returns its number.
    const QString credit = newestInvoice();
    EXPECT_EQ(committed(QStringLiteral("select INVOICEORCREDIT from SALESINVOICEHEADER where INVOICENUMBER = '%1'")
                            .arg(credit))
                  .toString(),
              QStringLiteral("Credit"));
    EXPECT_FALSE(messageTexts().contains(QStringLiteral("No Invoice to be created")));
    // One output, and it is the credit. The kind of document is checked just before, since its
    // number alone would not tell.
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs.first().ConditionValues, QStringLiteral("\"SCREENPARAM;%1\"").arg(credit));
    // The goods are back in stock and nothing is left picked.
    EXPECT_EQ(onHand("NUT-M8"), 100);
    EXPECT_EQ(onHand("BOLT-M8"), 100);
    // Passes both when the pick rows are gone and when they cancel out to 0.
    EXPECT_EQ(committed(QStringLiteral("select cast(coalesce(sum(PICKEDQTY), 0) as integer) from SALESDELLINESPICKED "
                                       "where ORDERNUMBER = 'SO6'"))
                  .toInt(),
              0);
    f->close();
    settle();
}

// One invoice through the program's own runner: the PDF of the shipped
// layout holds the one-step invoice.
TEST_F(OneStepInvoicingTest, TheInvoiceRunsThroughTheRealRunner)
{
    // The test fails, and is not skipped, on a machine without pdftotext, since the text of the
    // PDF cannot be read otherwise.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty());
    useSeedOutput(QStringLiteral("Invoice"), QStringLiteral("Invoice.fr3"));
    const QString pdf = testsupport::scratchDir() + QStringLiteral("/onestep.pdf");
    // Replaces the recorder from SetUp but goes on filling runs. The arguments are copied because
    // they arrive const: the copy is turned into an export, with kExportOnly in place of an
    // address and the path of the PDF in CCAddress.
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &args) {
        runs << args;
        core::OutputRunArgs a = args;
        a.DeviceIndex = reporting::dcEmailDirect;
        a.EmailAddress = reporting::kExportOnly;
        a.CCAddress = pdf;
        reporting::RunOutputByName(a);
    };
    TfrmSalesOrders *f = openOrder(QStringLiteral("SO6"));
    ASSERT_TRUE(f);
    ctrlI(f);
    ASSERT_EQ(runs.size(), 1);
    // Asserted before the converter is started, so a failed export is reported with the messages
    // shown and not as missing words.
    ASSERT_TRUE(QFileInfo::exists(pdf)) << messageTexts().join(QLatin1Char('|')).toStdString();
    QProcess p;
    // The "-" as target sends the text to standard output, where it is read once the process has
    // ended; waiting stops after 20 seconds.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(20000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const QString &word : {newestInvoice(), QStringLiteral("Quay Cafe"), QStringLiteral("NUT-M8"),
                                QStringLiteral("BOLT-M8"), QStringLiteral("13.11")})
        EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
    f->close();
    settle();
}

} // namespace
