// The sales order screen driven as a user drives it: a new order through
// "Sales Order Creation" (numbering, the customer's freight), a quote and
// the controls it shows, the list's status filter, the customer's
// addresses and currency, opening on an order, the required-date question,
// the guards, a quote revision and closing. The rules without a window are
// tables of cases.
#include "salestest.h"

#include "common/reportprocessing.h"
#include "common/screenprep.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"
#include "sales/frmneworder.h"
#include "sales/frmsalesorders.h"
#include "sales/salesorderrules.h"
#include "support/testdb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QDateTimeEdit>
#include <QTabBar>
#include <QTabWidget>

namespace {

using sales::TfrmNewOrder;
using sales::TfrmSalesOrders;

// The fixture for the tests that open the screen. SetUp writes the rows those tests count on,
// open() gives the visible screen, addThroughDialog() runs the new-order dialog to its end, and
// header() reads the stored order back from the database. A row changed in SetUp changes the
// expected numbers, addresses and totals further down.
class SalesOrdersTest : public salestest::SalesTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, since the rows below are written into the database it
        // prepares.
        SalesTest::SetUp();
        sales::RegisterSalesScreens();
        // The state is shared by the whole process, so it is emptied here and again in TearDown.
        // Otherwise what one test left in it would reach the next.
        sales::salesOrderState() = {};
        // The sequence stands at 40 while W41 and w42 are taken, so the first free automatic
        // number is W43. The two orders differ in the case of their prefix on purpose. C1 has
        // freight of 23 with 15 % tax inside it, and C2 is billed to C3, so delivery and billing
        // details come from different customers.
        rows({QStringLiteral("insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS, ORDERSTYLE) "
                             "values ('WEB', 'Automatic', 'W', 'Open', 'Counter')"),
              QStringLiteral("insert into SALESTYPES (ORDERTYPE, ORDERNUMBERING, ORDERPREFIX, ORDERSTATUS, ORDERSTYLE) "
                             "values ('PHONE', 'Manual', 'P', 'Open', 'Delivery')"),
              // One row of rules, as a company has.
              QStringLiteral("delete from SALESRULES where SYSUNIQUEID > (select min(SYSUNIQUEID) from SALESRULES)"),
              QStringLiteral("update SALESRULES set QUOTEEXPIRYDAYS = 14, DEFAULTSALESTYPE = 'WEB'"),
              QStringLiteral("alter sequence SALESORDERNO restart with 40"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS) values ('W41', 'WEB', 'Open')"),
              QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS) values ('w42', 'WEB', 'Open')"),
              QStringLiteral("insert into TAXCODES (TAXCODE, TAXRATE) values ('G15', 15)"),
              QStringLiteral("insert into CUSTOMERSHIPPINGMETHODS (SHIPPINGMETHOD, FREIGHTTAXABLE, FREIGHTTAXCODE, "
                             "FREIGHTAMOUNT, FREIGHTAMOUNTINCLUDETAX) values ('COURIER', 1, 'G15', 23, 1)"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, SHIPPINGMETHOD, CUSTOMERPHONE) "
                             "values ('C1', 'COURIER', '04 555 0101')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, USEBILLCUSTOMER, BILLINGCUSTOMER, CURRENCYCODE, "
                             "CUSTOMERPHONE, CUSTOMERFAX, PRIMARYCONTACT, DELIVERYADDRESS1, DELIVERYCITY, "
                             "CUSTOMERADDRESS1) values ('C2', 1, 'C3', 'AUD', '02 9000 1111', '02 9000 2222', 'Pat Lee', "
                             "'5 Dock St', 'Sydney', 'PO Box 2')"),
              QStringLiteral("insert into CUSTOMERMASTER (CUSTOMER, CUSTOMERADDRESS1, CUSTOMERADDRESS2, CUSTOMERADDRESS3, "
                             "CUSTOMERPOSTALCODE, CUSTOMERSTATE, CUSTOMERCITY, CUSTOMERCOUNTRY, CUSTOMERPHONE) values "
                             "('C3', 'Level 9', '1 Market St', 'CBD', '2000', 'NSW', 'Sydney', 'Australia', '02 1')"),
              QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTPHONE, "
                             "CONTACTMOBILE, CONTACTEMAIL) values ('Pat Lee', 'Customer', 'C2', '02 3', '0412 000 111', "
                             "'pat@example.com')"),
              QStringLiteral("insert into CURRENCYCODES (CURRENCYCODE, CURRENCYSYMBOL) values ('AUD', 'A$')"),
              QStringLiteral("insert into CURRENCYRATES (CURRENCYCODE, EXCHANGERATE, EFFECTIVEDATEFROM) "
                             "values ('AUD', 0.92, current_date - 1)")});
        // This comes after the rows, so that the settings are loaded from a database that already
        // holds them.
        core::LoadSystemSettings();
    }

    void TearDown() override
    {
        sales::salesOrderState() = {};
        SalesTest::TearDown();
    }

    TfrmSalesOrders *open(const QString &order = QString())
    {
        // The call returns no form, so the screen is looked for among the top-level windows.
        // Hidden forms are passed over, because one closed earlier in the test may still await
        // deletion. The result is null when no sales order screen is visible.
        sales::ShowSalesOrder(order);
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TfrmSalesOrders *>(w); f && f->isVisible()) {
                activate(f);
                settle();
                return f;
            }
        return nullptr;
    }

    static void settle()
    {
        // Twelve rounds of at least 10 ms give queued events and short timers some 120 ms to run.
        // A single processEvents() would miss a timer that is not yet due, or work that an event
        // handler queues for later.
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(10);
        }
    }

    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        // With the old text selected, the first key replaces it. An empty text sends no keys and
        // so leaves the old one in place.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    static void typeDate(QDateTimeEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->findChild<QLineEdit *>()->selectAll();
        QTest::keyClicks(edit, text);
        QCoreApplication::processEvents();
    }

    // Add through the dialog: the customer typed, then fill (if given),
    // then the create button.
    void addThroughDialog(TfrmSalesOrders *f, const QString &customer, bool quote,
                          std::function<void(TfrmNewOrder *)> fill = {})
    {
        // The handler is set before the Add action is triggered, because the modal dialog holds
        // that call until it closes. The arguments are captured by value, as the handler runs
        // later, from inside the dialog's event loop.
        whenModal([customer, quote, fill](QWidget *modal) {
            auto *d = qobject_cast<TfrmNewOrder *>(modal);
            ASSERT_TRUE(d) << "no new-order dialog";
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Sales Order Creation"));
            // An empty customer leaves whatever the dialog filled in by itself, which is what the
            // revision test needs.
            if (!customer.isEmpty())
                type(d->edtCustSupplier, customer);
            if (fill)
                fill(d);
            (quote ? d->btnQuote : d->btnOK)->click();
            // A dialog that refused the input is still open here. It is rejected so that the test
            // goes on to fail at its checks and does not hang in the modal loop.
            if (d->isVisible())
                d->reject();
        });
        f->acAdd->trigger();
        settle();
    }

    QString header(const QString &number, const char *columns) const
    {
        // Both places are filled by one arg() call, so a percent sign in the column list would not
        // be taken for a place marker. The number is compared with its case: W42 would not find
        // w42. The values come back joined by a bar, in the order of the columns.
        return row(QStringLiteral("select %1 from SALESHEADER where ORDERNUMBER='%2'").arg(QLatin1String(columns), number));
    }

    void answer(const QString &question, int result)
    {
        // One question gets the given result and any other message gets its default button, so an
        // unexpected box does not block the test. The match is on the whole text, so the wording
        // here must equal the screen's. A later call replaces the answer.
        ui::setMessageAnswerer([question, result](const ui::MessageRequest &r) {
            return r.text == question ? result : ui::modalResultOf(r.defaultButton);
        });
    }
};

// ------------------------------------------------------------ rules

TEST(SalesOrderRules, TheStatusFilterHasTheEightTextsOfTheThreeBoxes)
{
    // The closing bracket too many at the end belongs to the one that opens the whole text: "( "
    // without closed orders, "(" before the closed part with them.
    const QString open = "(ORDERSTATUS='Planned') or (ORDERSTATUS='Open') or (ORDERSTATUS='InProgress') or "
                         "(ORDERSTATUS='Finished') or (ORDERSTATUS='OnHold'))";
    const QString quote = "(ORDERSTATUS='Quote') or ";
    const QString lost = "(ORDERSTATUS='Lost') or (ORDERSTATUS='Quote') or ";
    const QString closed = "((sysdatecreated > (current_date - 30)) and ORDERSTATUS = 'Closed') or";
    const struct {
        bool closed, lost, exclude;
        QString text;
    } cases[] = {{false, false, false, "( " + quote + open},     {false, false, true, "( " + open},
                 {false, true, false, "( " + lost + open},       {false, true, true, "( " + open},
                 {true, false, false, "(" + closed + " " + quote + open},
                 {true, false, true, "(" + closed + " " + open},
                 {true, true, false, "(" + closed + " " + lost + open},
                 {true, true, true, "(" + closed + " " + open}};
    for (const auto &c : cases)
        EXPECT_EQ(sales::StatusExcludeText(c.closed, c.lost, c.exclude, "30"), c.text)
            << c.closed << c.lost << c.exclude;
    // A period of "0" means no limit: the date condition goes and closed orders of any age pass.
    EXPECT_EQ(sales::StatusExcludeText(true, false, false, "0"), "((ORDERSTATUS = 'Closed') or " + quote + open);
}

TEST(SalesOrderRules, FreightExpiryCaptionAndDates)
{
    // 23.00 including 15 %: 20.00 net; the header post's tax unrounded.
    const sales::FreightFigures courier = sales::ShippingFreight(db::Money(20), true, db::Money(15));
    // 15 % of 20 is 3, which makes 23 in total.
    EXPECT_EQ(courier.Tax, db::Money(3));
    EXPECT_EQ(courier.Total, db::Money(23));
    // The net amount is rounded to cents, half upwards: 10.005 becomes 10.01. The tax of 15 % on
    // it is 1.5015, shown here as 1.50, while PostedFreightTax below keeps the four decimals.
    const sales::FreightFigures odd = sales::ShippingFreight(db::Money::parse("10.005"), true, db::Money(15));
    EXPECT_EQ(odd.Net, db::Money::parse("10.01"));
    EXPECT_EQ(odd.Tax, db::Money::parse("1.50"));
    // The rate is still 15, but freight that is not taxable ignores it, so the total equals the
    // net amount.
    EXPECT_EQ(sales::ShippingFreight(db::Money(20), false, db::Money(15)).Total, db::Money(20));
    EXPECT_EQ(sales::PostedFreightTax(db::Money::parse("10.01"), true, db::Money(15)), db::Money::parse("1.5015"));
    EXPECT_EQ(sales::QuoteExpiry(QDate(2026, 3, 1), 30), QDate(2026, 3, 31));
    // The ampersand is doubled because a label or tab would otherwise take a single one as the
    // mark of a shortcut key and not show it.
    EXPECT_EQ(sales::LinesCaption("SO1", "Open", "Smith & Sons"), "Order No: SO1 [Open] Customer:Smith && Sons");
    // The old date comes first. An invalid old date means there was none, and filling in a blank
    // does not count as a change.
    EXPECT_FALSE(sales::RequiredDateChanged(QDate(), QDate(2026, 1, 2)));
    EXPECT_TRUE(sales::RequiredDateChanged(QDate(2026, 1, 1), QDate(2026, 1, 2)));
    EXPECT_FALSE(sales::RequiredDateChanged(QDate(2026, 1, 1), QDate(2026, 1, 1)));
    // With the flag set the first level wins. Without it the second is taken, and the third stands
    // in when the second is empty.
    EXPECT_EQ(sales::EffectivePriceLevel(true, "TRADE", "VIP", "RETAIL"), "TRADE");
    EXPECT_EQ(sales::EffectivePriceLevel(false, "TRADE", "VIP", "RETAIL"), "VIP");
    EXPECT_EQ(sales::EffectivePriceLevel(false, "TRADE", "", "RETAIL"), "RETAIL");
    QDate start(2020, 1, 1), back(2019, 1, 1);
    // Both dates are passed by reference and changed in place. Here both lie before the day given,
    // and the return even before the start; both come out as that day.
    sales::SettleRentalDates(start, back, QDate(2026, 6, 10));
    EXPECT_EQ(start, QDate(2026, 6, 10));
    EXPECT_EQ(back, QDate(2026, 6, 10));
}

// ------------------------------------------------------------ the screen

TEST_F(SalesOrdersTest, ANewWebOrderIsNumberedAndTakesTheCustomersFreight)
{
    TfrmSalesOrders *f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Sales Orders"));
    // No type is typed, so the order takes WEB, the default type of the rules, and with it the
    // status Open and the style Counter.
    addThroughDialog(f, QStringLiteral("C1"), false);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    // The sequence gives 41 and 42 first, but W41 exists and so does w42, as the case of the
    // prefix is ignored; 43 is free. The freight of 23 includes 15 % tax, so it is split into
    // 20.00 net and 3.00 tax. With no lines yet, the order's original total is the freight alone.
    EXPECT_EQ(header("W43", "ORDERTYPE, ORDERSTATUS, ORDERSTYLE, CUSTOMER, PRINTSTATUS, cast(FREIGHTNETTAMOUNT as "
                            "numeric(18,2)), FREIGHTTAXABLE, FREIGHTTAXCODE, CHARGEFREIGHT, cast(FREIGHTTAXAMOUNT as "
                            "numeric(18,2)), cast(FREIGHTTOTALAMOUNT as numeric(18,2)), cast(ORIGINALTOTALAMOUNT as "
                            "numeric(18,2)), ORDERPRIORITY, ONESTEPINVOICEDATE"),
              QStringLiteral("WEB|Open|Counter|C1|Not Printed|20.00|1|G15|1|3.00|23.00|23.00|5|Current Date"));
    // The sequence has moved from 40 to 43: the numbers it passed over are used up and not handed
    // back.
    EXPECT_EQ(committed(QStringLiteral("select gen_id(SALESORDERNO, 0) from RDB$DATABASE")).toInt(), 43);
    // "Charge Freight" unticked: not taxed any more, the amount kept.
    auto *charge = f->findChild<QCheckBox *>(QStringLiteral("chkChargeFreight"));
    // A click, unlike setting the field, also goes through the control's own handling. The taxable
    // field changes before any save, and the save then stores net 20.00, tax 0.00 and total 20.00.
    charge->click();
    settle();
    EXPECT_FALSE(f->qryMasterEntry_->fieldByName(QStringLiteral("FREIGHTTAXABLE")).asBool());
    f->acSave->trigger();
    settle();
    EXPECT_EQ(header("W43", "CHARGEFREIGHT, cast(FREIGHTNETTAMOUNT as numeric(18,2)), cast(FREIGHTTAXAMOUNT as "
                            "numeric(18,2)), cast(FREIGHTTOTALAMOUNT as numeric(18,2))"),
              QStringLiteral("0|20.00|0.00|20.00"));
    f->close();
}

TEST_F(SalesOrdersTest, ATypedNumberIsKeptAndOneThatExistsIsRefused)
{
    TfrmSalesOrders *f = open();
    addThroughDialog(f, QStringLiteral("C1"), false, [](TfrmNewOrder *d) {
        // PHONE is numbered by hand, so typing it opens the number box and puts the type's prefix
        // P there as a start.
        type(d->edtType, QStringLiteral("PHONE"));
        EXPECT_TRUE(d->edtOrderNumber->isEnabled());
        EXPECT_EQ(d->edtOrderNumber->text(), QStringLiteral("P"));
        // The stored order is W41. The lower-case number is refused all the same, so the search
        // for an existing number ignores case.
        type(d->edtOrderNumber, QStringLiteral("w41"));
        d->btnOK->click();
        EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry, this SO Number exists"));
        EXPECT_TRUE(d->isVisible());
        // The refusal left the dialog open with its entries, so a new number is enough. The create
        // button is then pressed by addThroughDialog(), after this function returns.
        type(d->edtOrderNumber, QStringLiteral("P100"));
    });
    // One order with P, not two: the refused attempt left no row behind.
    EXPECT_EQ(count(QStringLiteral("SALESHEADER"), QStringLiteral("ORDERNUMBER starting with 'P'")), 1);
    EXPECT_EQ(header("P100", "ORDERTYPE, ORDERSTYLE"), QStringLiteral("PHONE|Delivery"));
    // The sequence still stands at 40. Neither the typed number nor a dialog that opened on an
    // automatic type has drawn from it.
    EXPECT_EQ(committed(QStringLiteral("select gen_id(SALESORDERNO, 0) from RDB$DATABASE")).toInt(), 40);
    f->close();
}

TEST_F(SalesOrdersTest, AQuoteExpiresAndShowsTheQuoteControls)
{
    TfrmSalesOrders *f = open();
    addThroughDialog(f, QStringLiteral("C1"), true,
                     [](TfrmNewOrder *d) { d->dteOrderDate->setDate(QDate(2026, 6, 10)); });
    // The expiry counts from the order date in the dialog, not from today: 10 June and the 14 days
    // of the rules give 24 June. A quote draws its number from the same sequence as an order.
    EXPECT_EQ(header("W43", "ORDERSTATUS, QUOTEEXPIRY"), QStringLiteral("Quote|2026-06-24"));
    EXPECT_FALSE(f->cbxOrderStatus->isEnabled());
    EXPECT_NE(f->cbxOrderStatus->findText(QStringLiteral("Lost")), -1);
    EXPECT_NE(f->cbxOrderStatus->findText(QStringLiteral("Quote")), -1);
    EXPECT_EQ(f->lblPrintStatus->text(), QStringLiteral("Print Status"));
    // The same combo box serves quotes and orders and is bound to another field for a quote, so
    // the binding itself is checked, not just the label beside it.
    EXPECT_EQ(static_cast<ui::TDBComboBox *>(f->cbxPrintStatus)->dataLink().dataField(),
              QStringLiteral("QUOTEPRINTSTATUS"));
    // isVisibleTo() asks whether the button would show inside the form, whatever the window itself
    // does. The buttons sit on the Detail page, so that page has to be the current one.
    EXPECT_TRUE(f->btnQuoteOptions->isVisibleTo(f));
    EXPECT_EQ(f->btnQuoteOptions->text(), QStringLiteral("Quote Opt && Quote Convert"));
    EXPECT_FALSE(f->btnInvoices->isVisibleTo(f));
    EXPECT_FALSE(f->btnDeliveries->isVisibleTo(f));
    // A delivery order: Deliveries, no Invoices, the acknowledgement.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    f->openOrder(QStringLiteral("SO210"));
    settle();
    EXPECT_TRUE(f->btnDeliveries->isVisibleTo(f));
    EXPECT_FALSE(f->btnInvoices->isVisibleTo(f));
    EXPECT_EQ(f->lblPrintStatus->text(), QStringLiteral("Ack Status"));
    EXPECT_FALSE(f->btnQuoteOptions->isVisibleTo(f));
    f->close();
}

TEST_F(SalesOrdersTest, TheListFiltersClosedOrdersOfTheArchivePeriodAndQuotes)
{
    // The period has to be set before the screen opens. With 30 days, the closed order made 10
    // days ago falls inside it and the one made 40 days ago outside.
    setOption(QStringLiteral("DYNAMICARCHIVEDAYS"), QStringLiteral("30"));
    rows({QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS) values ('OLD', 'Closed')"),
          QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS) values ('NEW', 'Closed')"),
          // Made 40 and 10 days ago: past the stamp the audit trigger gives.
          QStringLiteral("alter trigger SALESHEADER_BIU inactive"),
          QStringLiteral("update SALESHEADER set SYSDATECREATED = current_date - 40 where ORDERNUMBER='OLD'"),
          QStringLiteral("update SALESHEADER set SYSDATECREATED = current_date - 10 where ORDERNUMBER='NEW'"),
          QStringLiteral("alter trigger SALESHEADER_BIU active"),
          QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS) values ('Q1', 'Quote')"),
          QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERSTATUS) values ('L1', 'Lost')")});
    TfrmSalesOrders *f = open();
    const auto listed = [f] {
        QStringList numbers;
        // The walk reads the dataset behind the list and leaves it at its end. The numbers are
        // sorted so that the order of the list does not matter; capitals sort before small
        // letters, which is why w42 stands last.
        f->qryMaster_->first();
        for (; !f->qryMaster_->eof(); f->qryMaster_->next())
            numbers << f->qryMaster_->fieldByName(QStringLiteral("ORDERNUMBER")).asString();
        numbers.sort();
        return numbers.join(QLatin1Char(','));
    };
    // With no box ticked, quotes are listed and closed and lost orders are not.
    EXPECT_EQ(listed(), QStringLiteral("Q1,SO210,W41,w42"));
    f->chbxListStatus->click();
    settle();
    EXPECT_EQ(listed(), QStringLiteral("NEW,Q1,SO210,W41,w42"));
    // The closed box is cleared and the lost box ticked before one settle(), so NEW goes and L1
    // comes in the same look at the list.
    f->chbxListStatus->click();
    f->chbxLost->click();
    settle();
    EXPECT_EQ(listed(), QStringLiteral("L1,Q1,SO210,W41,w42"));
    // The lost box is still ticked, yet L1 goes together with Q1: excluding quotes takes the lost
    // ones along.
    f->cbxExQuotes->click();
    settle();
    EXPECT_EQ(listed(), QStringLiteral("SO210,W41,w42"));
    f->close();
}

TEST_F(SalesOrdersTest, TheCustomerFillsAddressesContactAndCurrency)
{
    TfrmSalesOrders *f = open();
    f->openOrder(QStringLiteral("W41"));
    settle();
    auto *customer = f->findChild<QLineEdit *>(QStringLiteral("edtCustomer"));
    type(customer, QStringLiteral("C2"));
    // Leaving the box with Tab is what carries the typed customer into the header. The related
    // fields are filled after that, so they are read only once settle() is done.
    QTest::keyClick(customer, Qt::Key_Tab);
    settle();
    db::SqlDataSet *h = f->qryMasterEntry_;
    const auto v = [h](const char *field) { return h->fieldByName(QLatin1String(field)).asString(); };
    // C2 is billed to another customer, so the name and the whole billing address are those of C3.
    EXPECT_EQ(v("BILLINGCUSTOMER"), QStringLiteral("C3"));
    EXPECT_EQ(QStringList({v("BILLINGADDRESS1"), v("BILLINGADDRESS2"), v("BILLINGADDRESS3"), v("BILLINGPOSTALCODE"),
                           v("BILLINGSTATE"), v("BILLINGCITY"), v("BILLINGCOUNTRY")})
                  .join(QLatin1Char('|')),
              QStringLiteral("Level 9|1 Market St|CBD|2000|NSW|Sydney|Australia"));
    // The delivery address of C2 is used, not its postal one, PO Box 2.
    EXPECT_EQ(v("ORDERADDRESS1"), QStringLiteral("5 Dock St"));
    EXPECT_EQ(v("ORDERCONTACT"), QStringLiteral("Pat Lee"));
    // Phone and fax are those of the customer, though the contact has a phone of its own. The
    // mobile number and the e-mail below come from the contact, who is found by the customer's
    // primary contact.
    EXPECT_EQ(v("ORDERPHONE"), QStringLiteral("02 9000 1111"));
    EXPECT_EQ(v("ORDERFAX"), QStringLiteral("02 9000 2222"));
    EXPECT_EQ(v("ORDERMOBILE"), QStringLiteral("0412 000 111"));
    EXPECT_EQ(v("ORDEREMAIL"), QStringLiteral("pat@example.com"));
    EXPECT_EQ(v("CURRENCYCODE"), QStringLiteral("AUD"));
    // The rate is in force since yesterday. It is looked up from the currency that came with the
    // customer, not typed.
    EXPECT_DOUBLE_EQ(h->fieldByName(QStringLiteral("EXCHANGERATE")).asDouble(), 0.92);
    EXPECT_TRUE(f->SupplierChangeTimer.isActive());
    // Filling the fields changes the dataset from within its own change handlers. No guard may
    // still be up afterwards, or the user's next change would be ignored.
    EXPECT_FALSE(f->guards().anyRaised());
    f->acSave->trigger();
    settle();
    EXPECT_EQ(header("W41", "CUSTOMER, BILLINGCUSTOMER, CURRENCYCODE"), QStringLiteral("C2|C3|AUD"));
    // Nothing may be left in edit, since closing with pending changes would bring up a question.
    h->cancel();
    ui::clearShownMessages();
    f->close();
}

TEST_F(SalesOrdersTest, AnUnknownCustomerSetsOnlyTheBillingCustomer)
{
    TfrmSalesOrders *f = open();
    f->openOrder(QStringLiteral("SO210"));
    settle();
    db::SqlDataSet *h = f->qryMasterEntry_;
    h->edit();
    // The field is set directly, so its change handler has run by the next line, without Tab or
    // settle(). No customer ZZ9 exists: it becomes its own billing customer, while the address and
    // the shipping method stay those of the order.
    h->fieldByName(QStringLiteral("CUSTOMER")).setValue(QStringLiteral("ZZ9"));
    EXPECT_EQ(h->fieldByName(QStringLiteral("BILLINGCUSTOMER")).asString(), QStringLiteral("ZZ9"));
    EXPECT_EQ(h->fieldByName(QStringLiteral("ORDERADDRESS1")).asString(), QStringLiteral("12 Wharf Rd"));
    EXPECT_EQ(h->fieldByName(QStringLiteral("SHIPPINGMETHOD")).asString(), QStringLiteral("Courier"));
    h->cancel();
    f->close();
}

TEST_F(SalesOrdersTest, OpeningOnAnOrderAndTheRefusedPages)
{
    // A closed order is hidden by the list's filter as it stands at opening. That makes W41 the
    // case where the screen has to change its own filter to reach the order.
    exec(QStringLiteral("update SALESHEADER set ORDERSTATUS='Closed' where ORDERNUMBER='W41'"));
    refreshReads();
    TfrmSalesOrders *f = open();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    sales::ShowSalesOrder(QStringLiteral("W41"));
    settle();
    // The box for closed orders has been ticked by the call, so that the list can hold W41. The
    // form is the one already open, which is why f still serves.
    EXPECT_TRUE(f->chbxListStatus->isChecked());
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("W41"));
    // A blank number only brings the screen forward.
    sales::ShowSalesOrder(QString());
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsDetail);
    // While the header is edited, a call creates nothing.
    f->qryMasterEntry_->edit();
    // The number is handed over by reference. A text no order could have shows that the call left
    // it untouched, where an empty one could also mean it had been cleared.
    QString number = QStringLiteral("unchanged");
    sales::CreateSalesOrderFromCall(QStringLiteral("C1"), QStringLiteral("Call"), QString(), number, 7);
    EXPECT_EQ(number, QStringLiteral("unchanged"));
    f->qryMasterEntry_->cancel();
    f->close();
    settle();
    // An empty list: no Detail page unless an order is being added.
    exec(QStringLiteral("delete from SALESLINES"));
    exec(QStringLiteral("delete from SALESHEADER"));
    refreshReads();
    f = open();
    // The change of page is accepted by the tab widget and then undone by the screen, so the
    // result is looked at after settle().
    f->pcMaster->setCurrentWidget(f->tsDetail);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    f->close();
}

TEST_F(SalesOrdersTest, TheDetailPageShowsTheOrderTheListWentToWhileItWasHidden)
{
    rows({QStringLiteral("update SALESHEADER set CUSTOMER='C1', ORDERDESCRIPTION='Forty-one', ORDERDATE='2026-03-02' "
                         "where ORDERNUMBER='W41'"),
          QStringLiteral("update SALESHEADER set CUSTOMER='C2', ORDERDESCRIPTION='Forty-two', ORDERDATE='2026-04-05' "
                         "where ORDERNUMBER='w42'")});
    refreshReads();
    TfrmSalesOrders *f = open();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsList);
    const auto turnTo = [f](QWidget *page) {
        QTabBar *tabs = f->pcMaster->tabBar();
        // The tab is clicked with the mouse, as setCurrentWidget() would skip the part a user goes
        // through. The assertion ends just this helper, and the test goes on to its other checks.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(f->pcMaster->indexOf(page)).center());
        settle();
        ASSERT_EQ(f->pcMaster->currentWidget(), page);
    };
    auto *number = f->findChild<QLineEdit *>(QStringLiteral("edtOrderNumber"));
    auto *customer = f->findChild<QLineEdit *>(QStringLiteral("edtCustomer"));
    auto *description = f->findChild<QLineEdit *>(QStringLiteral("edtDescription"));
    auto *date = f->findChild<QDateTimeEdit *>(QStringLiteral("dteOrderDate"));
    ASSERT_TRUE(number && customer && description && date);
    struct Case {
        const char *typed, *order, *customer, *description;
        QDate date;
    };
    // Each search moves the list while the Detail page is hidden; the
    // header read for Delete and the commands is the order found.
    const Case cases[] = {{"w42", "w42", "C2", "Forty-two", QDate(2026, 4, 5)},
                          {"W41", "W41", "C1", "Forty-one", QDate(2026, 3, 2)},
                          {"42", "w42", "C2", "Forty-two", QDate(2026, 4, 5)}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        f->GridSearch->setFocus();
        f->GridSearch->selectAll();
        QTest::keyClicks(f->GridSearch, QLatin1String(c.typed));
        QCoreApplication::processEvents();
        QTest::keyClick(f->GridSearch, Qt::Key_Return);
        settle();
        // Two datasets are checked while the Detail page is still hidden: the list's row and the
        // header read for it. The controls are read after the page is turned, since correct data
        // alone does not prove that they show it.
        EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QLatin1String(c.order));
        EXPECT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QLatin1String(c.order));
        turnTo(f->tsDetail);
        EXPECT_EQ(number->text(), QLatin1String(c.order));
        EXPECT_EQ(customer->text(), QLatin1String(c.customer));
        EXPECT_EQ(description->text(), QLatin1String(c.description));
        EXPECT_EQ(date->date(), c.date);
        // Back to the list, so that the next search again runs with the Detail page hidden.
        turnTo(f->tsList);
    }
    f->close();
}

TEST_F(SalesOrdersTest, ACallCreatesAnOrderForItsCustomer)
{
    TfrmSalesOrders *f = open();
    whenModal([](QWidget *modal) {
        auto *d = qobject_cast<TfrmNewOrder *>(modal);
        ASSERT_TRUE(d);
        // The caller's customer is already in the box, so nothing is typed and the dialog is
        // simply accepted.
        EXPECT_EQ(d->edtCustSupplier->text(), QStringLiteral("C1"));
        d->btnOK->click();
    });
    QString number;
    sales::CreateSalesOrderFromCall(QStringLiteral("C1"), QStringLiteral("Leaking tap"), QStringLiteral("Urgent"),
                                    number, 77);
    settle();
    // The new number comes back through the reference. The call's text has become the description,
    // its notes the order's notes, and the 77 the ticket the order points to.
    EXPECT_EQ(number, QStringLiteral("W43"));
    EXPECT_EQ(header("W43", "ORDERDESCRIPTION, ORDERNOTES, CALLTICKETID"), QStringLiteral("Leaking tap|Urgent|77"));
    f->close();
}

// The operations centre hands its customer to the screen for one Add: the
// new-order dialog starts with it and the order is made for it.
TEST_F(SalesOrdersTest, ACustomerHandedOverStartsTheNextOrder)
{
    TfrmSalesOrders *f = open();
    // The text is taken out of the handler and checked later. Had no dialog opened, the handler
    // would not run and the empty text would fail the check.
    QString offered;
    whenModal([&offered](QWidget *modal) {
        auto *d = qobject_cast<TfrmNewOrder *>(modal);
        ASSERT_TRUE(d);
        offered = d->edtCustSupplier->text();
        d->btnOK->click();
    });
    // setProperty() returns true only for a property the class declares. For an unknown name Qt
    // adds a dynamic one and returns false, so this also notices when the property is renamed.
    ASSERT_TRUE(f->setProperty("PendingCustomer", QStringLiteral("C1")));
    common::ApplyScreenParameters(QStringLiteral("FUNCTION=ADD"), nullptr, QStringLiteral("frmSalesOrders"));
    settle();
    EXPECT_EQ(offered, QStringLiteral("C1"));
    EXPECT_EQ(header("W43", "CUSTOMER"), QStringLiteral("C1"));
    f->close();
}

TEST_F(SalesOrdersTest, ANewRequiredDateIsOfferedToTheLines)
{
    // The date has to be blank at first, because the step from blank to a date is the first case
    // below.
    exec(QStringLiteral("update SALESHEADER set REQUIREDDATE = null where ORDERNUMBER='SO210'"));
    refreshReads();
    TfrmSalesOrders *f = open();
    f->openOrder(QStringLiteral("SO210"));
    settle();
    db::SqlDataSet *h = f->qryMasterEntry_;
    const QString question = QStringLiteral("Would you like to update Lines with new Required Date?");
    const auto saveRequired = [&](const QDate &date) {
        // The dataset must be put in edit again for each date, as the save before it has ended the
        // edit.
        h->edit();
        h->fieldByName(QStringLiteral("REQUIREDDATE")).setValue(date);
        f->acSave->trigger();
        settle();
    };
    // Blank to a date: nothing asked.
    ui::clearShownMessages();
    saveRequired(QDate(2026, 7, 1));
    EXPECT_EQ(header("SO210", "REQUIREDDATE"), QStringLiteral("2026-07-01"));
    // Saving may show other messages, so the whole list is searched and not just its last entry.
    for (const auto &m : ui::shownMessages())
        EXPECT_NE(m.text, question);
    // One date to another, No: the lines keep theirs.
    answer(question, ui::mrNo);
    // From 1 July to 5 July is a change between two real dates, so the question comes. The header
    // takes the date either way; the answer decides about the lines.
    saveRequired(QDate(2026, 7, 5));
    EXPECT_EQ(lastMessageText(), question);
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("REQUIREDDATE = '2026-07-05'")), 0);
    answer(question, ui::mrYes);
    // A third date is used, so that the lines counted can only have got it from this save. After
    // Yes, the three lines of SO210 carry 9 July.
    saveRequired(QDate(2026, 7, 9));
    EXPECT_EQ(count(QStringLiteral("SALESLINES"), QStringLiteral("ORDERNUMBER='SO210' and REQUIREDDATE = '2026-07-09'")),
              3);
    // Updating the lines walks through them under a flag, which must be down again when the save
    // is over.
    EXPECT_FALSE(f->linesLooping());
    ui::clearShownMessages();
    f->close();
}

TEST_F(SalesOrdersTest, AnErrorInTheCurrencyChangeLeavesTheGuardsLowered)
{
    TfrmSalesOrders *f = open();
    f->openOrder(QStringLiteral("W41"));
    settle();
    QStringList repriced;
    // The hook records why a repricing was asked for and fails on the currency. It holds
    // references to locals of this test, so it is removed before the form closes.
    f->LineRepricing = [&](const QString &why) {
        repriced << why;
        if (why == QLatin1String("currency"))
            throw std::runtime_error("repricing failed");
    };
    db::SqlDataSet *h = f->qryMasterEntry_;
    h->edit();
    // The exception passes through the field's change handler and out of setValue(). The guards
    // raised on the way have to come down as it does.
    EXPECT_THROW(h->fieldByName(QStringLiteral("CURRENCYCODE")).setValue(QStringLiteral("AUD")), std::runtime_error);
    EXPECT_FALSE(f->guards().anyRaised());
    // The rate the currency change set did not reprice; a rate typed does.
    EXPECT_EQ(repriced, QStringList{QStringLiteral("currency")});
    // If a guard had stayed up, this change would be taken for one made by the screen itself and
    // "rate" would be missing from the list.
    h->fieldByName(QStringLiteral("EXCHANGERATE")).setValue(0.95);
    EXPECT_EQ(repriced, (QStringList{QStringLiteral("currency"), QStringLiteral("rate")}));
    h->cancel();
    f->LineRepricing = nullptr;
    f->close();
}

TEST_F(SalesOrdersTest, AQuoteRevisionIsMadeWholeOrNotAtAll)
{
    rows({QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, ORDERSTATUS, CUSTOMER, QUOTEREVISIONNO, "
                         "QUOTEREVISIONSTATUS) values ('Q7', 'WEB', 'Quote', 'C1', 0, 'Current')")});
    // The two lines have the quantities 2 and 5; their sum of 7 shows later that both were copied
    // with their amounts.
    line(7001, "Q7", 10, "Open", 2, 0, "");
    line(7002, "Q7", 20, "Open", 5, 0, "");
    // The line copy fails once: nothing of the revision stays.
    exec(QStringLiteral("create exception TEST_COPY_FAILS 'copy failed'"));
    // The exception has to exist before the trigger that names it. The trigger strikes on the
    // revision's lines alone, so the new header is already being made when the copy fails.
    exec(QStringLiteral("create trigger TEST_COPY_FAILS for SALESLINES before insert as begin "
                        "if (new.ORDERNUMBER = 'Q7-1') then exception TEST_COPY_FAILS; end"));
    TfrmSalesOrders *f = open();
    const auto revise = [&] {
        f->pcMaster->setCurrentWidget(f->tsList);
        // The dialog takes the quote to revise from the row the list stands on, so the row is
        // found anew for each attempt.
        f->qryMaster_->locate(QStringLiteral("ORDERNUMBER"), QStringLiteral("Q7"));
        addThroughDialog(f, QString(), true, [](TfrmNewOrder *d) {
            EXPECT_TRUE(d->rbRevision->isEnabled());
            EXPECT_EQ(d->edtSelectedQuote->text(), QStringLiteral("Q7"));
            d->rbRevision->click();
            // A revision is itself a quote, so the button for a plain order is off and the quote
            // button, pressed by addThroughDialog(), is the way on.
            EXPECT_FALSE(d->btnOK->isEnabled());
        });
    };
    revise();
    // The failure undoes the header of Q7-1 as well as its lines, and the old quote stays Current.
    // A half-made revision would leave the customer with no valid quote or with two.
    EXPECT_EQ(count(QStringLiteral("SALESHEADER"), QStringLiteral("ORDERNUMBER='Q7-1'")), 0);
    EXPECT_EQ(header("Q7", "QUOTEREVISIONSTATUS"), QStringLiteral("Current"));
    // The failure was wanted, so its message and its database error are cleared before the second
    // attempt.
    ui::clearShownMessages();
    core::clearShownDBErrors();
    exec(QStringLiteral("drop trigger TEST_COPY_FAILS"));
    revise();
    // The number is that of the parent with the revision number added: revision 0 of Q7 is
    // followed by Q7-1. Just one of the two is Current.
    EXPECT_EQ(header("Q7-1", "ORDERSTATUS, CUSTOMER, QUOTEREVISIONNO, QUOTEPARENTNUMBER, QUOTEREVISIONSTATUS"),
              QStringLiteral("Quote|C1|1|Q7|Current"));
    EXPECT_EQ(header("Q7", "QUOTEREVISIONSTATUS"), QStringLiteral("Non Current"));
    EXPECT_EQ(row(QStringLiteral("select count(*), cast(sum(ORDERQTY) as integer) from SALESLINES where ORDERNUMBER='Q7-1'")),
              QStringLiteral("2|7"));
    EXPECT_EQ(f->qryMaster_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("Q7-1"));
    // The list shows the revision and its row is the one focused.
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    auto *view = f->tsList->findChild<ui::TGridDBTableView *>(QStringLiteral("DBView"));
    ASSERT_TRUE(view);
    // The dataset standing on the row does not prove that the grid does. The texts of the grid's
    // current row are gathered and searched, so the position of the number column does not matter.
    const QModelIndex current = view->currentIndex();
    ASSERT_TRUE(current.isValid());
    QStringList shown;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        shown << view->model()->index(current.row(), c).data().toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Q7-1"))) << shown.join(QLatin1Char('|')).toStdString();
    f->close();
}

TEST_F(SalesOrdersTest, ClosingAsksAboutPendingChangesUnlessAnOutputRuns)
{
    TfrmSalesOrders *f = open();
    // The pointer turns null by itself when the form is destroyed, which the plain pointer f does
    // not show.
    QPointer<TfrmSalesOrders> alive(f);
    f->openOrder(QStringLiteral("W41"));
    settle();
    type(f->findChild<QLineEdit *>(QStringLiteral("edtDescription")), QStringLiteral("Typed"));
    {
        // The output counts as running for as long as this object lives, hence the inner block.
        // Closing is refused outright then, without the question about changes, and the typed text
        // is kept.
        common::ActiveFormNameScope running(QStringLiteral("frmSalesOrders"));
        EXPECT_FALSE(f->close());
        EXPECT_EQ(lastMessageText(), common::kReportStillProcessing);
    }
    const QString question = QStringLiteral("Do you wish to save pending changes?");
    answer(question, ui::mrNo);
    EXPECT_TRUE(f->close());
    // A closed form is deleted through a posted event, which runs no earlier than this call forces
    // it to. From here on f must not be used until open() sets it again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(lastMessageText(), question);
    // After No the description is still empty in the database: the typed text was dropped with the
    // form.
    EXPECT_EQ(header("W41", "ORDERDESCRIPTION"), QString());
    EXPECT_TRUE(alive.isNull());
    f = open();
    f->openOrder(QStringLiteral("W41"));
    settle();
    type(f->findChild<QLineEdit *>(QStringLiteral("edtDescription")), QStringLiteral("Kept"));
    answer(question, ui::mrYes);
    EXPECT_TRUE(f->close());
    EXPECT_EQ(header("W41", "ORDERDESCRIPTION"), QStringLiteral("Kept"));
    ui::clearShownMessages();
}

} // namespace

namespace {

// The order-script buttons are not built yet: the screen says so only when
// the company keeps order scripts for it, not on every opening.
TEST_F(SalesOrdersTest, OrderScriptsAreMentionedOnlyWhereTheCompanyKeepsThem)
{
    // The messages are searched for this one text, as an opening may show others that do not
    // matter here.
    const auto said = [] {
        for (const ui::MessageRequest &m : ui::shownMessages())
            if (m.text == core::kScriptsUnavailable)
                return true;
        return false;
    };
    ui::clearShownMessages();
    TfrmSalesOrders *f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(said());
    f->close();
    settle();
    // The row names the screen by its window title, Sales Orders, and not by the name of its form.
    exec(QStringLiteral("insert into ORDERSCRIPTS (SCREENNAME, SCRIPTNAME, SYSUNIQUEID) "
                        "values ('Sales Orders', 'Stamp', gen_id(SYSUNIQUEID, 1))"));
    // Cleared again, so that the answer below speaks of the second opening alone.
    ui::clearShownMessages();
    f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(said());
    f->close();
    settle();
    ui::clearShownMessages();
}

} // namespace

namespace {

// A company's own page of the order screen follows the order shown: its
// statement's parameter named after a header field takes the order's value.
TEST_F(SalesOrdersTest, ACompanysOwnPageFollowsTheOrderShown)
{
    // The two orders get different customers with different phones, so the page's row shows which
    // order it belongs to.
    rows({QStringLiteral("update SALESHEADER set CUSTOMER='C1' where ORDERNUMBER='W41'"),
          QStringLiteral("update SALESHEADER set CUSTOMER='C2' where ORDERNUMBER='w42'"),
          QStringLiteral("insert into USERDEFORDERTAB (SCREENNAME, TABCAPTION, SQLSTATEMENT) values ('Sales Orders', "
                         "'Customer Info', 'select CUSTOMER, CUSTOMERPHONE from CUSTOMERMASTER where CUSTOMER=:CUSTOMER')")});
    refreshReads();
    TfrmSalesOrders *f = open(QStringLiteral("W41"));
    ASSERT_TRUE(f);
    QTabWidget *pages = f->lineEntryPages();
    ASSERT_TRUE(pages);
    // The company's page is the last tab. Its caption is checked before use, so an added page
    // fails here and not in the checks of the grid.
    const int index = pages->count() - 1;
    ASSERT_EQ(pages->tabText(index), QStringLiteral("Customer Info"));
    QTabBar *bar = pages->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    settle();
    ASSERT_EQ(pages->currentIndex(), index);
    auto *grid = pages->widget(index)->findChild<ui::TGrid *>();
    ASSERT_TRUE(grid);
    auto shown = [grid] {
        QStringList rows;
        ui::TGridView *view = grid->activeView();
        // The rows are read from the grid's data model, in the order of the statement's columns:
        // the customer, then the phone.
        for (int r = 0; r < view->dataModel()->rowCount(); ++r)
            rows << view->dataModel()->text(r, 0) + QLatin1Char('|') + view->dataModel()->text(r, 1);
        return rows;
    };
    EXPECT_EQ(shown(), QStringList{QStringLiteral("C1|04 555 0101")});

    // The next order shown: its customer's row.
    sales::ShowSalesOrder(QStringLiteral("w42"));
    settle();
    ASSERT_EQ(f->qryMasterEntry_->fieldByName(QStringLiteral("ORDERNUMBER")).asString(), QStringLiteral("w42"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("C2|02 9000 1111")});
    // The text after the check is built only when it fails, so first() is not called on an empty
    // list.
    EXPECT_TRUE(ui::shownMessages().isEmpty()) << ui::shownMessages().first().text.toStdString();
    f->close();
}

} // namespace
