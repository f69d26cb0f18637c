// "Call Centre" at a marine services firm: a new ticket starts with the
// firm's call method and style and takes the next ticket number when
// stored; choosing a customer fills the caller, service level and address
// from the masters; an open request starts a ticket from its nine items;
// an order is made only for a customer's unlinked job or sales order call
// and only with the right to make one; an asset belongs to the ticket's
// customer; its call and closing times read and are typed on the
// twelve-hour clock; a closed ticket leaves the open list; the tabs below the
// ticket follow its follow-up and service level and take the strip's
// commands.
#include "masterstest.h"

#include "common/recordscreen.h"
#include "crm/calls/callactions.h"
#include "crm/calls/callrules.h"
#include "crm/calls/frmcallcentre.h"
#include "platform/ui/actions.h"
#include "platform/ui/grideditors.h"

#include <QCheckBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using crm::TfrmCallCentre;

// The masters are filled so that a value tells where it came from: the customer's phone ends in
// 0300 and its contact's in 0301, the supplier's in 0400 and its contact's in 0401. The tests type
// into the screen and then compare the open record, read with entry, or the table, read with
// stored.
class CallCentreTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        exec(QStringLiteral("delete from CRMRULES"));
        // 'Create on Demand' is the setting under which the screen offers to make a customer of a
        // prospect. Another test changes it to see the button go.
        exec(QStringLiteral("insert into CRMRULES (DEFAULTCALLMETHOD, DEFAULTSTYLE, PROSPECTCUSTOMER) values "
                            "('Phone', 'SUPPORT', 'Create on Demand')"));
        exec(QStringLiteral("insert into SERVICEAGREEMENTLEVELS (SERVICEAGREEMENT, SEVERITYLEVEL, LEVELDESCRIPTION) "
                            "values ('GOLD', 'High', 'Four hour response')"));
        // Each text holds the two values of one row and is put into the statement as it stands:
        // "1,'Respond'" completes "values ('GOLD', ...". The measures below are made in the same
        // way and use the same step names.
        for (const char *step : {"1,'Respond'", "2,'Attend'"})
            exec(QStringLiteral("insert into SERVICEAGREEMENTSTEPS (SERVICEAGREEMENT, STEPSEQUENCE, SERVICESTEPNAME) "
                                "values ('GOLD', %1)").arg(QLatin1String(step)));
        for (const char *step : {"'Respond', 4", "'Attend', 24"})
            exec(QStringLiteral("insert into SERVICEAGREEMENTMEASURES (SERVICEAGREEMENT, SEVERITYLEVEL, "
                                "SERVICESTEPNAME, RESPONSETIME, RESPONSESCALE) values ('GOLD', 'High', %1, 'Hours')")
                     .arg(QLatin1String(step)));
        addCustomer(QStringLiteral("Harbour Marine"));
        exec(QStringLiteral("update CUSTOMERMASTER set PRIMARYCONTACT = 'Jo Pier', CUSTOMERPHONE = '555 0300', "
                            "CUSTOMERMOBILE = '021 555 77', CUSTOMEREMAIL = 'office@harbourmarine.test', "
                            "LEADSOURCE = 'Web', SERVICEAGREEMENT = 'GOLD', SEVERITYLEVEL = 'High', "
                            "DELIVERYADDRESS1 = '3 Wharf Road', DELIVERYADDRESS2 = 'Dock 4', DELIVERYCITY = 'Port Vale', "
                            "DELIVERYPOSTALCODE = '9010', DELIVERYCOUNTRY = 'Harbourland' "
                            "where CUSTOMER = 'Harbour Marine'"));
        // The contact has a phone but neither mobile nor e-mail. That gap lets the customer test
        // see which numbers come from the contact and which are filled in from the customer.
        exec(QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTPHONE) values "
                            "('Jo Pier', 'Customer', 'Harbour Marine', '555 0301')"));
        addCustomer(QStringLiteral("Quay Cafe"));
        // The only asset belongs to Harbour Marine, which leaves Quay Cafe as the customer for
        // whom it must be refused.
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS) values "
                            "('COPIER-HM1', 'Harbour Marine', 'Active')"));
        addSupplier("Harbour Fasteners");
        exec(QStringLiteral("update SUPPLIERMASTER set PRIMARYCONTACT = 'Rae Bolt', SUPPLIERPHONE = '555 0400', "
                            "SUPPLIEREMAIL = 'sales@fasteners.test', PHYSICALADDRESS1 = '8 Rivet Lane', "
                            "PHYSICALCITY = 'Boltham' where SUPPLIER = 'Harbour Fasteners'"));
        exec(QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTPHONE, "
                            "CONTACTEMAIL) values ('Rae Bolt', 'Supplier', 'Harbour Fasteners', '555 0401', "
                            "'rae@fasteners.test')"));
        refreshReads();
        // Confirmations are answered with Yes from here on. A test that cares about the questions
        // asked puts an answerer of its own in place.
        answerQuestions(ui::mrYes);
    }

    void TearDown() override
    {
        // The order tests register routines that write into a list local to the test. They are
        // replaced with empty ones here, so that no later test calls into a list that is gone.
        for (const char *r : {"CreateSalesOrderFromCall", "CreateJobOrderFromCall"})
            core::RegisterOpenRoutine(QLatin1String(r), {});
        // The order tests switch these main actions off to take away a right. The actions outlive
        // the screen, so they are switched on again even when a test failed halfway; a missing
        // action is passed over.
        for (const char *action : {"acSalesOrders", "acJobOrders"})
            if (ui::TAction *a = common::MainAction(QLatin1String(action)))
                a->setEnabled(true);
        MastersTest::TearDown();
    }

    TfrmCallCentre *openFromMenu() { return openFromAction<TfrmCallCentre>("acCallCentre"); }

    static TfrmCallCentre *shown()
    {
        // Finds the screen when it was opened by a request rather than from the menu. Hidden
        // windows are skipped, and null means that none is open.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<TfrmCallCentre *>(w); s && s->isVisible())
                return s;
        return nullptr;
    }

    // A new ticket as the user starts it (F5) on an open screen.
    TfrmCallCentre *newTicket()
    {
        // Returns null when the screen did not open, so the callers assert on the result before
        // they use it. The ticket given back is being added and not stored yet; it needs a save
        // before lastTicket can find it.
        TfrmCallCentre *f = openFromMenu();
        if (!f)
            return nullptr;
        QTest::keyClick(f, Qt::Key_F5);
        settle();
        EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        return f;
    }

    // Types into an editor of the ticket and leaves it as the user does.
    static void typeAndLeave(QWidget *f, const char *name, const QString &text)
    {
        // The old text is selected and erased before typing, so the result does not depend on what
        // the field held.
        auto *e = child<QLineEdit>(f, QLatin1String(name));
        ASSERT_NE(e, nullptr);
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
        QCoreApplication::processEvents();
        // The Tab matters as much as the text: what follows from an entry, such as a customer's
        // details or the check of an asset, is expected once the field is left. settle() then lets
        // that work finish before the caller looks.
        QTest::keyClick(e, Qt::Key_Tab);
        settle();
    }

    void saveTicket(TfrmCallCentre *f)
    {
        // The window is made active first, as the tests may have opened or closed others since
        // they last used it.
        activate(f);
        save(f);
        settle();
    }

    QString stored(const char *column, int ticket) const
    {
        // The column name is put into the text because a statement parameter can stand only for a
        // value; the ticket number is bound. A null reads as an empty string, so a comparison with
        // "" holds for an unset column, and also when there is no such ticket.
        return committed(QStringLiteral("select %1 from CALLNOTES where TICKETID = :T").arg(QLatin1String(column)),
                         {{QStringLiteral("T"), ticket}})
            .toString();
    }

    // Takes the highest number as the ticket just stored, which holds while numbers are given out
    // in rising order. After a test inserts a ticket with a higher number by hand, the result
    // would be that one. An empty table gives 0.
    int lastTicket() const { return committed(QStringLiteral("select max(TICKETID) from CALLNOTES")).toInt(); }

    static QStringList listedTickets(TfrmCallCentre *f)
    {
        QStringList ids;
        // Reads the grid's own rows, so the result follows its filter, its search and its order,
        // none of which a query on the table would show.
        const int column = columnOf(f->DBView, QStringLiteral("TICKETID"));
        for (int r = 0; r < f->DBView->dataModel()->rowCount(); ++r)
            ids << f->DBView->dataModel()->text(r, column);
        return ids;
    }

    QString entry(TfrmCallCentre *f, const char *field) const
    {
        // Gives the value on the open record, typed but unsaved changes included. stored reads the
        // same column from the table, so the two together show whether a change has been saved.
        return f->qryMasterEntry_->fieldByName(QLatin1String(field)).asString();
    }
};

TEST_F(CallCentreTest, ANewTicketTakesTheDefaultsAndTheNextTicketNumberWhenStored)
{
    // gen_id with a step of 0 reads the generator without moving it on. The first ticket must then
    // be one higher, which also shows that starting and storing it used up a single number.
    const int before = committed(QStringLiteral("select gen_id(CALLTICKETID, 0) from RDB$DATABASE")).toInt();
    // No ticket yet: "Detail" stays shut until one is being added.
    TfrmCallCentre *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // With no ticket to show, the choice of Detail must not hold: the screen goes back to the
    // list.
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    QTest::keyClick(f, Qt::Key_F5);
    settle();
    ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(f->windowTitle(), "Call Centre");
    EXPECT_EQ(QApplication::focusWidget(), child(f, QStringLiteral("cbxCallMethod")));
    EXPECT_EQ(child<QDateTimeEdit>(f, QStringLiteral("dteCallDate"))->text(),
              QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // Not further action: its date and priority wait until it is asked for.
    EXPECT_FALSE(child(f, QStringLiteral("dteRequiredBy"))->isEnabled());
    EXPECT_FALSE(child(f, QStringLiteral("cbxPriority"))->isEnabled());
    // Asked for: they open.
    child<QCheckBox>(f, QStringLiteral("chbxActionRequired"))->click();
    settle();
    EXPECT_TRUE(child(f, QStringLiteral("dteRequiredBy"))->isEnabled());
    EXPECT_TRUE(child(f, QStringLiteral("cbxPriority"))->isEnabled());
    // The second click takes the follow-up back, so the ticket is stored with ACTIONREQUIRED 0
    // although the box was touched.
    child<QCheckBox>(f, QStringLiteral("chbxActionRequired"))->click();
    settle();
    typeAndLeave(f, "edtBriefDescription", QStringLiteral("Bilge pump fault"));
    saveTicket(f);

    const int ticket = before + 1;
    EXPECT_EQ(lastTicket(), ticket);
    EXPECT_EQ(stored("CALLBRIEFDESCRIPTION", ticket), "Bilge pump fault");
    EXPECT_EQ(stored("CALLMETHOD", ticket), "Phone");
    EXPECT_EQ(stored("CALLSTYLE", ticket), "SUPPORT");
    EXPECT_EQ(stored("COMPANYTYPE", ticket), "Customer");
    EXPECT_EQ(stored("ACTIONPRIORITY", ticket), "3-Normal");
    EXPECT_EQ(stored("ACTIONREQUIRED", ticket), "0");
    EXPECT_EQ(stored("ACTIONCOMPLETED", ticket), "0");
    EXPECT_EQ(committed(QStringLiteral("select CALLDATE from CALLNOTES where TICKETID = :T"),
                        {{QStringLiteral("T"), ticket}}).toDate(),
              QDate::currentDate());
    // The required date is today's even though no follow-up was asked for and its editor was shut:
    // the default is written with the ticket all the same.
    EXPECT_EQ(committed(QStringLiteral("select ACTIONREQUIREDDATE from CALLNOTES where TICKETID = :T"),
                        {{QStringLiteral("T"), ticket}}).toDate(),
              QDate::currentDate());
    EXPECT_FALSE(committed(QStringLiteral("select CALLTIME from CALLNOTES where TICKETID = :T"),
                           {{QStringLiteral("T"), ticket}}).isNull());

    // A ticket with no status yet is open: it is on the list.
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_TRUE(listedTickets(f).contains(QString::number(ticket)));
    // A second ticket takes the number after it.
    QTest::keyClick(f, Qt::Key_F5);
    settle();
    typeAndLeave(f, "edtBriefDescription", QStringLiteral("Invoice query"));
    // The call's day is typed day first.
    auto *date = child<QDateTimeEdit>(f, QStringLiteral("dteCallDate"));
    date->setFocus();
    date->selectAll();
    // 15 cannot be a month, so an editor that took the month first could not arrive at 15 March.
    QTest::keyClicks(date, QStringLiteral("15.03.2026"));
    QTest::keyClick(date, Qt::Key_Tab);
    settle();
    saveTicket(f);
    EXPECT_EQ(lastTicket(), ticket + 1);
    EXPECT_EQ(committed(QStringLiteral("select CALLDATE from CALLNOTES where TICKETID = :T"),
                        {{QStringLiteral("T"), ticket + 1}}).toDate(),
              QDate(2026, 3, 15));
}

// A single entry, the customer's name, must fill the caller, the agreement and the address. The
// ticket is saved before the checks, so they read what reached the table and not only what the
// screen shows.
TEST_F(CallCentreTest, ChoosingACustomerFillsTheCallerServiceLevelAndDeliveryAddress)
{
    TfrmCallCentre *f = newTicket();
    ASSERT_NE(f, nullptr);
    typeAndLeave(f, "edtCompanyName", QStringLiteral("Harbour Marine"));
    saveTicket(f);
    const int t = lastTicket();
    // The primary contact's own phone wins over the customer's; the
    // contact has no mobile or e-mail, so those are the customer's.
    EXPECT_EQ(stored("COMPANYNAME", t), "Harbour Marine");
    EXPECT_EQ(stored("CALLCONTACT", t), "Jo Pier");
    EXPECT_EQ(stored("CALLPHONEORMOBILE", t), "555 0301");
    EXPECT_EQ(stored("CALLMOBILE", t), "021 555 77");
    EXPECT_EQ(stored("CALLEMAIL", t), "office@harbourmarine.test");
    EXPECT_EQ(stored("CALLLEADSOURCE", t), "Web");
    EXPECT_EQ(stored("SERVICEAGREEMENT", t), "GOLD");
    EXPECT_EQ(stored("SEVERITYLEVEL", t), "High");
    // This text is not on the customer. It is found in the agreement's levels by GOLD and High
    // together, so both must be on the ticket before it can be filled.
    EXPECT_EQ(stored("LEVELDESCRIPTION", t), "Four hour response");
    EXPECT_EQ(stored("CALLADDRESS1", t), "3 Wharf Road");
    EXPECT_EQ(stored("CALLADDRESS2", t), "Dock 4");
    EXPECT_EQ(stored("CALLCITY", t), "Port Vale");
    EXPECT_EQ(stored("CALLPOSTALCODE", t), "9010");
    EXPECT_EQ(stored("CALLCOUNTRY", t), "Harbourland");
    // The agreement's steps are the ticket's to answer.
    EXPECT_EQ(committed(QStringLiteral("select list(SERVICESTEPNAME, ',') from (select N.SERVICESTEPNAME from "
                                       "CALLNOTESTEPS N join SERVICEAGREEMENTSTEPS S on S.SERVICESTEPNAME = "
                                       "N.SERVICESTEPNAME and S.SERVICEAGREEMENT = 'GOLD' where N.TICKETID = :T "
                                       "order by S.STEPSEQUENCE)"),
                        {{QStringLiteral("T"), t}})
                  .toString(),
              "Respond,Attend");

    // The customer master hands over a customer by name: the same cascade.
    QTest::keyClick(f, Qt::Key_F5);
    settle();
    // The new ticket has to start without a caller, or the Jo Pier left from the ticket before
    // would satisfy the checks below.
    ASSERT_EQ(entry(f, "CALLCONTACT"), "");
    // The method is called by its name through Qt's meta-object, so it must stay invokable with
    // one QString; renaming it breaks nothing until this runs. Within one thread the call is
    // direct, so the values can be checked at once.
    ASSERT_TRUE(QMetaObject::invokeMethod(f, "DoCompanyChange", Q_ARG(QString, QStringLiteral("Harbour Marine"))));
    EXPECT_EQ(entry(f, "COMPANYNAME"), "Harbour Marine");
    EXPECT_EQ(entry(f, "CALLCONTACT"), "Jo Pier");
    EXPECT_EQ(entry(f, "SERVICEAGREEMENT"), "GOLD");
    // A prospect's company is free text: nothing follows from it.
    choose(f, QStringLiteral("cbxCompanyType"), QStringLiteral("Prospect"));
    settle();
    // The change of type has emptied the caller. The name typed next is that of a real customer,
    // which makes it certain that the type, and not an unknown name, keeps the caller empty.
    EXPECT_EQ(entry(f, "CALLCONTACT"), "");
    typeAndLeave(f, "edtCompanyName", QStringLiteral("Harbour Marine"));
    EXPECT_EQ(entry(f, "COMPANYNAME"), "Harbour Marine");
    EXPECT_EQ(entry(f, "CALLCONTACT"), "");
}

// The same links are run twice, once with the ticket chosen in the list and once from its Detail
// page, and must pass the same arguments both times.
TEST_F(CallCentreTest, TheRelatedLinksPassTheTicketsValuesFromTheListOrTheDetail)
{
    exec(QStringLiteral("insert into CALLNOTES (TICKETID, COMPANYTYPE, COMPANYNAME, CUSTASSETNAME, CALLRELATESTO, "
                        "CALLLINKEDTO, SYSDATECREATED) values (41, 'Customer', 'Harbour Marine', 'COPIER-HM1', "
                        "'Job Order', 'J1005', current_timestamp)"));
    refreshReads();
    TfrmCallCentre *f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // The ticket was inserted directly, so it is looked up in the list to make it the current one;
    // the links work from that record.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("TICKETID"), 41));
    settle();
    struct Case {
        const char *action, *routine;
        QVariantList arguments;
    };
    // The link J1005 goes to the job orders only. The ticket relates to a job order, so the sales
    // order screen gets an empty number and not one of another kind.
    const QList<Case> cases{
        {"acCustomerAssets", "ShowCustomerAssets", {QStringLiteral("Harbour Marine"), QStringLiteral("COPIER-HM1")}},
        {"acJobOrders", "ShowJobOrders", {QStringLiteral("J1005")}},
        {"acSalesOrders", "ShowSalesOrder", {QString()}},
        {"acCallNotes", "ShowHistoryNotes", {QStringLiteral("Call Ticket"), QStringLiteral("41")}},
        {"acCustContacts", "ShowContacts", {QStringLiteral("Customer"), QStringLiteral("Harbour Marine")}},
    };
    for (bool detail : {false, true}) {
        if (detail) {
            f->pcMaster->setCurrentWidget(f->tsEntry);
            settle();
            ASSERT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
        }
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.action) + (detail ? " on Detail" : " on List"));
            // stubRoutine gives a reference to the list in which the calls are recorded. It is
            // cleared because the second pass uses the same routines, and one call is expected in
            // each pass.
            QList<QVariantList> &calls = stubRoutine(QLatin1String(c.routine));
            calls.clear();
            activate(f);
            f->runLink(QLatin1String(c.action));
            settle();
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(calls[0], c.arguments);
        }
    }
    // The caller's masters by their keys.
    QList<QVariantList> &customers = stubRoutine(QStringLiteral("ShowCustomerMaster"));
    QList<QVariantList> &suppliers = stubRoutine(QStringLiteral("ShowSupplierMaster"));
    activate(f);
    // Shift+F2 leads to the customers and Shift+F3 to the suppliers. The supplier call is only
    // counted, since the ticket's company is a customer.
    QTest::keyClick(f, Qt::Key_F2, Qt::ShiftModifier);
    QTest::keyClick(f, Qt::Key_F3, Qt::ShiftModifier);
    settle();
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers[0].value(0).toString(), "Harbour Marine");
    EXPECT_EQ(suppliers.size(), 1);

    // Prices are asked for a customer's ticket only.
    QList<QVariantList> &prices = stubRoutine(QStringLiteral("ShowPriceInquiry"));
    f->runLink(QStringLiteral("acPriceInquiry"));
    settle();
    ASSERT_EQ(prices.size(), 1);
    EXPECT_EQ(prices[0].value(0).toString(), "Harbour Marine");
    // The list is not cleared between the two links, so a count still at 1 shows that the link did
    // nothing for a company of type Other.
    choose(f, QStringLiteral("cbxCompanyType"), QStringLiteral("Other"));
    settle();
    f->runLink(QStringLiteral("acPriceInquiry"));
    settle();
    EXPECT_EQ(prices.size(), 1);
}

TEST_F(CallCentreTest, AnOpenRequestStartsATicketFromItsItemsOrShowsTheTicketAsked)
{
    // The supplier's cascade runs, then the empty items clear what it gave.
    crm::ShowCallCentre(QString(), QStringLiteral("Supplier;Harbour Fasteners;;;;Purchase Order;PO1001"));
    settle();
    TfrmCallCentre *f = shown();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(entry(f, "COMPANYTYPE"), "Supplier");
    EXPECT_EQ(entry(f, "COMPANYNAME"), "Harbour Fasteners");
    EXPECT_EQ(entry(f, "CALLCONTACT"), "");
    EXPECT_EQ(entry(f, "CALLPHONEORMOBILE"), "");
    EXPECT_EQ(entry(f, "CALLEMAIL"), "");
    // The address is not emptied by this request, so the one from the supplier's master stays.
    EXPECT_EQ(entry(f, "CALLADDRESS1"), "8 Rivet Lane");
    EXPECT_EQ(entry(f, "CALLCITY"), "Boltham");
    EXPECT_EQ(entry(f, "CALLRELATESTO"), "Purchase Order");
    EXPECT_EQ(entry(f, "CALLLINKEDTO"), "PO1001");
    // A supplier's purchase orders, by the ticket's company.
    EXPECT_TRUE(f->edtLinkedTo->isEnabled());
    EXPECT_EQ(f->edtLinkedTo->tag(), 3015);
    EXPECT_EQ(f->edtLinkedTo->buttonCaption(0), "DS1;qryMasterEntry_;COMPANYNAME;");
    // An order can be made for a customer's ticket only, and this one is both a supplier's and
    // linked already.
    EXPECT_FALSE(f->btnCreateOrder->isEnabled());
    saveTicket(f);
    const int t = lastTicket();
    EXPECT_EQ(stored("CALLLINKEDTO", t), "PO1001");

    // A shorter list: the items it lacks clear what the cascade gave.
    crm::ShowCallCentre(QString(), QStringLiteral("Customer;Harbour Marine;Ann Deck"));
    settle();
    EXPECT_EQ(entry(f, "CALLCONTACT"), "Ann Deck");
    EXPECT_EQ(entry(f, "CALLPHONEORMOBILE"), "");
    EXPECT_EQ(entry(f, "CALLMOBILE"), "");
    EXPECT_EQ(entry(f, "CALLADDRESS1"), "3 Wharf Road");
    EXPECT_EQ(entry(f, "SERVICEAGREEMENT"), "GOLD");
    ui::clearShownMessages();
    // Ann Deck is not among the contacts, and typing such a name into the field would bring a
    // message and be refused. Coming with the request, the name is kept and saved without one.
    saveTicket(f);
    EXPECT_EQ(lastMessageText(), "");
    EXPECT_EQ(stored("CALLCONTACT", lastTicket()), "Ann Deck");

    // A ticket that exists is shown on "Detail".
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    // The number is that of the supplier's ticket stored first, not of the last one, so the screen
    // has to fetch it and cannot just stay where it was.
    crm::ShowCallCentre(QString::number(t), QString());
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);
    EXPECT_EQ(entry(f, "TICKETID"), QString::number(t));
    // One that does not and no values: only the list.
    crm::ShowCallCentre(QStringLiteral("999999"), QString());
    settle();
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsList);
    // Browse means that no new ticket was begun for the unknown number.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
}

TEST_F(CallCentreTest, CreateOrderIsOfferedOnlyForACustomersUnlinkedOrderCall)
{
    struct Case {
        const char *type, *relatesTo, *linkedTo;
        bool offered;
    };
    // The rule is tried on its own first. Two rows allow an order; each of the other four breaks
    // one condition: a supplier, an item instead of an order, a link that exists, a prospect. The
    // screen is then used to see that its button follows the rule.
    for (const Case &c : {Case{"Customer", "Sales Order", "", true}, Case{"Customer", "Job Order", "", true},
                          Case{"Supplier", "Sales Order", "", false}, Case{"Customer", "Item", "", false},
                          Case{"Customer", "Job Order", "J1005", false}, Case{"Prospect", "Job Order", "", false}}) {
        SCOPED_TRACE(std::string(c.type) + " / " + c.relatesTo + " / " + c.linkedTo);
        EXPECT_EQ(crm::CreateOrderAllowed(QLatin1String(c.type), QLatin1String(c.relatesTo), QLatin1String(c.linkedTo)),
                  c.offered);
    }
    TfrmCallCentre *f = newTicket();
    ASSERT_NE(f, nullptr);
    typeAndLeave(f, "edtCompanyName", QStringLiteral("Harbour Marine"));
    choose(f, QStringLiteral("cbxRelatesTo"), QStringLiteral("Sales Order"));
    settle();
    EXPECT_TRUE(f->btnCreateOrder->isEnabled());
    choose(f, QStringLiteral("cbxCompanyType"), QStringLiteral("Supplier"));
    settle();
    EXPECT_FALSE(f->btnCreateOrder->isEnabled());
    // The type's change emptied the company: the customer again.
    choose(f, QStringLiteral("cbxCompanyType"), QStringLiteral("Customer"));
    settle();
    // Going over to Supplier and back leaves the type as it was but not the company, so the name
    // has to be typed again before an order can be made for it.
    EXPECT_EQ(entry(f, "COMPANYNAME"), "");
    typeAndLeave(f, "edtCompanyName", QStringLiteral("Harbour Marine"));
    typeAndLeave(f, "edtBriefDescription", QStringLiteral("Spare filters"));
    EXPECT_TRUE(f->btnCreateOrder->isEnabled());

    QList<QVariantList> calls;
    // Stands in for the screen that makes sales orders: it records its arguments and returns a
    // number, which the ticket takes as its link. The list is captured by reference and must
    // outlive the clicks below.
    core::RegisterOpenRoutine(QStringLiteral("CreateSalesOrderFromCall"), [&calls](const QVariantList &args) {
        calls << args;
        return QVariant(QStringLiteral("SO1001"));
    });
    // Without the sales-order right nothing is made.
    common::MainAction(QStringLiteral("acSalesOrders"))->setEnabled(false);
    ui::clearShownMessages();
    f->btnCreateOrder->click();
    settle();
    EXPECT_EQ(lastMessageText(), "Sorry - you do not have permission to create a Sales Order");
    EXPECT_TRUE(calls.isEmpty());
    // The test has not saved the ticket, yet this number is the one passed to the routine further
    // down. The refused press had therefore stored the ticket already, only without a link.
    const int t = lastTicket();
    EXPECT_EQ(stored("CALLLINKEDTO", t), "");

    common::MainAction(QStringLiteral("acSalesOrders"))->setEnabled(true);
    f->btnCreateOrder->click();
    settle();
    ASSERT_EQ(calls.size(), 1);
    // The sales routine takes four arguments with the ticket number last. The job routine takes
    // five with the ticket fourth, so the two lists cannot be exchanged.
    EXPECT_EQ(calls[0], (QVariantList{QStringLiteral("Harbour Marine"), QStringLiteral("Spare filters"), QString(), t}));
    EXPECT_EQ(entry(f, "CALLLINKEDTO"), "SO1001");
    EXPECT_FALSE(f->btnCreateOrder->isEnabled());
    // The link is checked on the open ticket first and, after this save, in the table.
    saveTicket(f);
    EXPECT_EQ(stored("CALLLINKEDTO", t), "SO1001");
}

// Follows the sales order test with the other right, the other routine and an asset on the ticket,
// which only the job routine is given.
TEST_F(CallCentreTest, AJobOrderIsMadeOnlyWithTheJobOrderRightAndGivesItsNumber)
{
    TfrmCallCentre *f = newTicket();
    ASSERT_NE(f, nullptr);
    typeAndLeave(f, "edtCompanyName", QStringLiteral("Harbour Marine"));
    typeAndLeave(f, "edtAsset", QStringLiteral("COPIER-HM1"));
    typeAndLeave(f, "edtBriefDescription", QStringLiteral("Copier jams"));
    choose(f, QStringLiteral("cbxRelatesTo"), QStringLiteral("Job Order"));
    settle();
    QList<QVariantList> calls;
    core::RegisterOpenRoutine(QStringLiteral("CreateJobOrderFromCall"), [&calls](const QVariantList &args) {
        calls << args;
        return QVariant(QStringLiteral("J1006"));
    });
    common::MainAction(QStringLiteral("acJobOrders"))->setEnabled(false);
    ui::clearShownMessages();
    f->btnCreateOrder->click();
    settle();
    EXPECT_EQ(lastMessageText(), "Sorry - you do not have permission to create a Job Order");
    EXPECT_TRUE(calls.isEmpty());
    common::MainAction(QStringLiteral("acJobOrders"))->setEnabled(true);
    f->btnCreateOrder->click();
    settle();
    // Taken after the order is made, because the ticket was not saved before the button was
    // pressed.
    const int t = lastTicket();
    // The job routine takes (customer, description, asset, ticket, notes).
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0], (QVariantList{QStringLiteral("Harbour Marine"), QStringLiteral("Copier jams"),
                                      QStringLiteral("COPIER-HM1"), t, QString()}));
    EXPECT_EQ(entry(f, "CALLLINKEDTO"), "J1006");
    // The link's lookup is the customer's job orders.
    EXPECT_EQ(f->edtLinkedTo->tag(), 3010);
    EXPECT_FALSE(f->btnCreateOrder->isEnabled());
    // Another kind chosen for a linked ticket: the link goes, and no order
    // is offered on that choice.
    choose(f, QStringLiteral("cbxRelatesTo"), QStringLiteral("Sales Order"));
    settle();
    EXPECT_EQ(entry(f, "CALLLINKEDTO"), "");
    // The three values alone, a customer, a sales order and no link, would satisfy
    // CreateOrderAllowed. The screen still holds the button back here, so changing the kind on a
    // ticket that had an order does not lead straight to a second one.
    EXPECT_FALSE(f->btnCreateOrder->isEnabled());
    // The lookup follows the kind chosen: the tag was 3010 for job orders and is 3003 for sales
    // orders.
    EXPECT_EQ(f->edtLinkedTo->tag(), 3003);
}

TEST_F(CallCentreTest, AnAssetBelongsToTheTicketsCustomerAndAPickWithoutOneSetsTheCustomer)
{
    TfrmCallCentre *f = newTicket();
    ASSERT_NE(f, nullptr);
    typeAndLeave(f, "edtCompanyName", QStringLiteral("Quay Cafe"));
    ui::clearShownMessages();
    // The asset exists but belongs to Harbour Marine. The refusal must empty both the record and
    // the editor, or the rejected name would stay in sight or be saved later.
    typeAndLeave(f, "edtAsset", QStringLiteral("COPIER-HM1"));
    EXPECT_EQ(lastMessageText(), "Sorry - This Asset does not exist for this Customer");
    EXPECT_EQ(entry(f, "CUSTASSETNAME"), "");
    EXPECT_EQ(f->edtAsset->text(), "");

    // No company: the pick names the asset and its customer, whose details
    // follow without losing the asset.
    choose(f, QStringLiteral("cbxCompanyType"), QStringLiteral("Supplier"));
    choose(f, QStringLiteral("cbxCompanyType"), QStringLiteral("Customer"));
    settle();
    ASSERT_EQ(entry(f, "COMPANYNAME"), "");
    // The row to pick is named before the button is clicked, because the list opens during the
    // click and has to be answered there.
    pickRowHolding(QStringLiteral("COPIER-HM1"));
    f->edtAsset->clickButton(0);
    settle();
    EXPECT_EQ(pickedListTitle, "Select Customer Asset");
    // Setting the customer runs the same filling as typing its name. The asset is checked after
    // it, since the filling must not clear the asset that led to it.
    EXPECT_EQ(entry(f, "CUSTASSETNAME"), "COPIER-HM1");
    EXPECT_EQ(entry(f, "COMPANYNAME"), "Harbour Marine");
    EXPECT_EQ(entry(f, "CALLCONTACT"), "Jo Pier");
    saveTicket(f);
    EXPECT_EQ(stored("CUSTASSETNAME", lastTicket()), "COPIER-HM1");
}

// Goes through the five company types for what each lets the user do, and then tries the contact
// field in three ways: a name unknown, one in another letter case and one picked from a list.
TEST_F(CallCentreTest, TheCompanyTypeDecidesTheEditorsAndATypedContactMustExist)
{
    struct Case {
        const char *type;
        bool companyEnabled;
        int lookup;
        bool contactButtons, asset;
    };
    TfrmCallCentre *f = newTicket();
    ASSERT_NE(f, nullptr);
    // A lookup of 0 means that there is no list to choose from, and the company's button is then
    // hidden. An employee's company is not typed at all, but the contact can still be picked. The
    // asset is for customers only.
    for (const Case &c : {Case{"Customer", true, 1015, true, true}, Case{"Supplier", true, 1001, true, false},
                          Case{"Employee", false, 0, true, false}, Case{"Prospect", true, 0, false, false},
                          Case{"Other", true, 0, false, false}}) {
        SCOPED_TRACE(c.type);
        choose(f, QStringLiteral("cbxCompanyType"), QLatin1String(c.type));
        settle();
        EXPECT_EQ(f->edtCompanyName->isEnabled(), c.companyEnabled);
        EXPECT_EQ(f->edtCompanyName->tag(), c.lookup);
        EXPECT_EQ(f->edtCompanyName->isButtonVisible(0), c.lookup != 0);
        EXPECT_EQ(f->edtContact->isButtonVisible(0), c.contactButtons);
        // isVisibleTo asks whether the widget would show if the screen did, so the answer rests on
        // the widget's own state and not on the window being up.
        EXPECT_EQ(f->edtAsset->isVisibleTo(f), c.asset);
        // The prospect option is on: its button shows for prospects only.
        EXPECT_EQ(f->btnCreateProspect->isVisibleTo(f), std::string(c.type) == "Prospect");
    }
    choose(f, QStringLiteral("cbxCompanyType"), QStringLiteral("Customer"));
    typeAndLeave(f, "edtCompanyName", QStringLiteral("Harbour Marine"));
    ui::clearShownMessages();
    typeAndLeave(f, "edtContact", QStringLiteral("Nobody Known"));
    EXPECT_EQ(lastMessageText(), "Sorry - This Contact does not exist");
    // After the refusal the field goes back to the contact it held; it is not emptied as the asset
    // is.
    EXPECT_EQ(entry(f, "CALLCONTACT"), "Jo Pier");
    // A known one in another letter case is taken as stored.
    typeAndLeave(f, "edtContact", QStringLiteral("rae bolt"));
    EXPECT_EQ(entry(f, "CALLCONTACT"), "Rae Bolt");

    // The employee pick fills the numbers and the firm's own name.
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS, EMPLOYEEPHONE, "
                        "EMPLOYEEEMAIL) values ('Sam Fitter', 'Employee', 'Active', '555 0500', 'sam@firm.test')"));
    // The employee was added after the screen had opened, so the reads are refreshed before the
    // list is asked for.
    refreshReads();
    choose(f, QStringLiteral("cbxCompanyType"), QStringLiteral("Employee"));
    settle();
    pickRowHolding(QStringLiteral("Sam Fitter"));
    f->edtContact->clickButton(0);
    settle();
    EXPECT_EQ(pickedListTitle, "Select an Employee");
    EXPECT_EQ(entry(f, "CALLCONTACT"), "Sam Fitter");
    EXPECT_EQ(entry(f, "CALLPHONEORMOBILE"), "555 0500");
    EXPECT_EQ(entry(f, "CALLEMAIL"), "sam@firm.test");
    EXPECT_EQ(entry(f, "COMPANYNAME"), core::run().CompanyName);
}

// One ticket is closed and then looked for in the list with and without the closed ones. The
// search is tried while closed tickets are included, to see that the two filters work together.
TEST_F(CallCentreTest, CloseCallClosesTheTicketWhichLeavesTheListUntilClosedAreIncluded)
{
    TfrmCallCentre *f = newTicket();
    ASSERT_NE(f, nullptr);
    typeAndLeave(f, "edtBriefDescription", QStringLiteral("Engine service booked"));
    saveTicket(f);
    const int t = lastTicket();
    const QString id = QString::number(t);
    // The button stores the ticket by itself: no save follows, and yet the table has the status
    // and the record is back in Browse.
    f->btnCloseCall->click();
    settle();
    EXPECT_EQ(stored("CALLSTATUS", t), "Closed");
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    EXPECT_FALSE(listedTickets(f).contains(id));
    ASSERT_NE(f->chbxListStatus, nullptr);
    EXPECT_EQ(f->chbxListStatus->text(), "Include Closed Status");
    f->chbxListStatus->click();
    settle();
    EXPECT_TRUE(listedTickets(f).contains(id));

    // The search keeps to the tickets holding the words, closed ones
    // included while asked for; its clearing brings the rest back.
    exec(QStringLiteral("insert into CALLNOTES (TICKETID, COMPANYTYPE, COMPANYNAME, CALLSTATUS, SYSDATECREATED) "
                        "values (77, 'Customer', 'Quay Cafe', 'Open', current_timestamp)"));
    refreshReads();
    f->GridSearch->setFocus();
    QTest::keyClicks(f->GridSearch, QStringLiteral("Quay"));
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    settle();
    // Only ticket 77 has a company with this word. The first ticket was saved without any company,
    // so it has to drop out.
    EXPECT_EQ(listedTickets(f), QStringList{QStringLiteral("77")});
    f->GridSearch->selectAll();
    QTest::keyClick(f->GridSearch, Qt::Key_Backspace);
    QTest::keyClick(f->GridSearch, Qt::Key_Return);
    settle();
    // The closed ticket returns with the cleared search because the box is still ticked. The order
    // is part of the check: the lower number comes first.
    EXPECT_EQ(listedTickets(f), (QStringList{id, QStringLiteral("77")}));
    ASSERT_NE(f->cbxFilter, nullptr);
    // In the text of a Qt button a doubled ampersand shows as a single one; one alone would mark a
    // shortcut key.
    EXPECT_EQ(f->cbxFilter->text(), "Filtering && Sorting");
}

TEST_F(CallCentreTest, TheCallAndClosingTimesShowAndAreTypedOnTheTwelveHourClock)
{
    // The call's time as a call taker reads it, worked out apart from the
    // editor: the hour of the twelve-hour clock, two digits each, AM or PM.
    const auto twelveHour = [](const QTime &t) {
        // The remainder by 12 gives the hour, except that 0 is written as 12: 14:40 becomes 02:40
        // PM, 0:05 becomes 12:05 AM and 12:30 stays 12:30 PM.
        const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        return QStringLiteral("%1:%2 %3")
            .arg(hour, 2, 10, QLatin1Char('0'))
            .arg(t.minute(), 2, 10, QLatin1Char('0'))
            .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    };
    // The time is taken before and after the ticket is made, because the minute may change in
    // between. Either of the two is accepted, both in the editor and in the table.
    const QTime before = QTime::currentTime();
    TfrmCallCentre *f = newTicket();
    ASSERT_NE(f, nullptr);
    const QTime after = QTime::currentTime();
    auto *callTime = child<QDateTimeEdit>(f, QStringLiteral("edtCallTime"));
    ASSERT_NE(callTime, nullptr);
    EXPECT_TRUE(callTime->text() == twelveHour(before) || callTime->text() == twelveHour(after))
        << callTime->text().toStdString();
    typeAndLeave(f, "edtBriefDescription", QStringLiteral("Winch noise"));
    saveTicket(f);
    const int t = lastTicket();
    const auto closedTime = [this, t] {
        return committed(QStringLiteral("select CLOSEDTIME from CALLNOTES where TICKETID = :T"),
                         {{QStringLiteral("T"), t}});
    };
    // The stored time is put through the same rule as the shown one, so the comparison goes by the
    // minute and leaves the seconds aside.
    const QTime callStored = committed(QStringLiteral("select CALLTIME from CALLNOTES where TICKETID = :T"),
                                       {{QStringLiteral("T"), t}}).toTime();
    EXPECT_TRUE(twelveHour(callStored) == twelveHour(before) || twelveHour(callStored) == twelveHour(after));

    // Passing through the call's time without typing leaves the ticket
    // alone (its seconds are not cut to the minute shown).
    callTime->setFocus();
    QTest::keyClick(callTime, Qt::Key_Tab);
    settle();
    // Still in Browse: a field that wrote its shown text back on being left would have put the
    // ticket into editing.
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);

    // The closing time is on the resolution tab, which has to be in front before the editor there
    // can take the focus and the keys.
    child<QTabWidget>(f, QStringLiteral("pcNotes"))->setCurrentWidget(child(f, QStringLiteral("tsResolution")));
    settle();
    auto *closed = child<QDateTimeEdit>(f, QStringLiteral("edtClosedTime"));
    ASSERT_NE(closed, nullptr);
    // A ticket without a closing time shows an empty editor and not midnight. The end of this test
    // comes back to the same state.
    EXPECT_EQ(closed->text(), QString());
    const auto typeClosed = [&](const QString &text) {
        closed->setFocus();
        closed->selectAll();
        QTest::keyClicks(closed, text);
        QCoreApplication::processEvents();
        QTest::keyClick(closed, Qt::Key_Tab);
        settle();
    };
    struct Typed {
        const char *typed;
        QTime stored;
        const char *shown;
    };
    // The middle cases are the two twelves: 12:05 AM is five past midnight and 12:30 PM half past
    // noon. "9:15 am" shows that one digit and small letters are taken and then shown in full. The
    // last case, 17:20, is the value still stored when the bad entry below is tried.
    const Typed cases[] = {
        {"02:40 PM", QTime(14, 40), "02:40 PM"},
        {"9:15 am", QTime(9, 15), "09:15 AM"},
        {"12:05 AM", QTime(0, 5), "12:05 AM"},
        {"12:30 PM", QTime(12, 30), "12:30 PM"},
        // Typed on the 24-hour clock, it is that time.
        {"17:20", QTime(17, 20), "05:20 PM"},
    };
    for (const Typed &c : cases) {
        SCOPED_TRACE(c.typed);
        typeClosed(QLatin1String(c.typed));
        EXPECT_EQ(closed->text(), QLatin1String(c.shown));
        // Each time is saved before the next is typed, so the table is compared with this case and
        // not with the last one alone.
        saveTicket(f);
        EXPECT_EQ(closedTime().toTime(), c.stored);
    }

    // A time that does not exist is refused with the editor's message and
    // kept to be mended; the stored time stays.
    ui::clearShownMessages();
    // With PM the hour must be on the twelve-hour clock, so 13 is refused, while the 17:20 above
    // had no AM or PM and was read on the other clock.
    typeClosed(QStringLiteral("13:40 PM"));
    ASSERT_FALSE(ui::shownMessages().isEmpty());
    EXPECT_EQ(ui::shownMessages().last().text,
              QStringLiteral("13:40 PM is not a valid time. Please enter a time that exists, as hh:mm ap."));
    EXPECT_EQ(closed->text(), QStringLiteral("13:40 PM"));
    // Saving while the bad text is still in the editor must not write anything for it: the table
    // keeps 17:20 from the last good case.
    saveTicket(f);
    EXPECT_EQ(closedTime().toTime(), QTime(17, 20));
    typeClosed(QStringLiteral("01:10 PM"));
    saveTicket(f);
    EXPECT_EQ(closedTime().toTime(), QTime(13, 10));

    // The whole time erased: no closing time.
    closed->setFocus();
    closed->selectAll();
    // The erased field is stored as null, which the query tells apart from midnight, a real time.
    QTest::keyClick(closed, Qt::Key_Delete);
    QTest::keyClick(closed, Qt::Key_Tab);
    settle();
    saveTicket(f);
    EXPECT_TRUE(closedTime().isNull());
    EXPECT_EQ(closed->text(), QString());
}

} // namespace

namespace {

// The button does three things at once: it makes the customer, names it on the ticket and stores
// both. The test presses it twice and then takes the option away.
TEST_F(CallCentreTest, AProspectCallerIsMadeACustomerOnceAndTheTicketTakesIt)
{
    TfrmCallCentre *f = newTicket();
    ASSERT_NE(f, nullptr);
    choose(f, QStringLiteral("cbxCompanyType"), QStringLiteral("Prospect"));
    settle();
    EXPECT_TRUE(f->btnCreateProspect->isVisibleTo(f));
    typeAndLeave(f, "edtCompanyName", QStringLiteral("Marina Supplies"));
    typeAndLeave(f, "edtContact", QStringLiteral("Mia Sail"));
    typeAndLeave(f, "edtPhone", QStringLiteral("555 0600"));
    typeAndLeave(f, "edtCity", QStringLiteral("Port Vale"));
    // No save comes before or after this press, so the stored values and the Browse state checked
    // below are the button's own work.
    f->btnCreateProspect->click();
    settle();
    const QVariantMap name{{QStringLiteral("N"), QStringLiteral("Marina Supplies")}};
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERMASTER where CUSTOMER = :N"), name), 1);
    // The new customer is marked as a prospect in its style, and the ticket is given the same mark
    // in COMPANYSTYLE; its type stays Prospect, which keeps the button in view.
    EXPECT_EQ(committed(QStringLiteral("select CUSTOMERSTYLE from CUSTOMERMASTER where CUSTOMER = :N"), name).toString(),
              "Prospect");
    EXPECT_EQ(committed(QStringLiteral("select PRIMARYCONTACT from CUSTOMERMASTER where CUSTOMER = :N"), name).toString(),
              "Mia Sail");
    const int t = lastTicket();
    EXPECT_EQ(stored("COMPANYNAME", t), "Marina Supplies");
    EXPECT_EQ(stored("COMPANYSTYLE", t), "Prospect");
    EXPECT_EQ(f->qryMasterEntry_->state(), db::DataSetState::Browse);
    // Still a prospect's ticket: the button stays, and a second press
    // makes no second customer.
    EXPECT_TRUE(f->btnCreateProspect->isVisibleTo(f));
    f->btnCreateProspect->click();
    settle();
    // Both sides are put in capitals, so a second customer written in another letter case would be
    // counted as well.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERMASTER where upper(CUSTOMER) = upper(:N)"), name), 1);
    EXPECT_EQ(stored("COMPANYNAME", t), "Marina Supplies");
    f->close();
    settle();

    // Without the option the button is not offered.
    exec(QStringLiteral("update CRMRULES set PROSPECTCUSTOMER = 'Do Not Create'"));
    refreshReads();
    f = openFromMenu();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("TICKETID"), t));
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    EXPECT_EQ(entry(f, "COMPANYTYPE"), "Prospect");
    EXPECT_FALSE(f->btnCreateProspect->isVisibleTo(f));
}

} // namespace

namespace {

TEST_F(CallCentreTest, ClosingWithAPendingEditAsksAndDeletingFromTheListRemovesTheTicket)
{
    TfrmCallCentre *f = newTicket();
    ASSERT_NE(f, nullptr);
    typeAndLeave(f, "edtBriefDescription", QStringLiteral("Hull survey"));
    saveTicket(f);
    const int t = lastTicket();
    // Typed but not saved: this is the pending change the closing has to ask about, on a ticket
    // that is in the table already.
    typeAndLeave(f, "edtBriefDescription", QStringLiteral("Hull survey and antifoul"));
    ASSERT_TRUE(f->qryMasterEntry_->isEditing());
    QStringList asked;
    // Keeps the text of each question and says Yes to confirmations; anything else gets its
    // default button. It stays in place for the delete further down, so a confirmation there is
    // answered too.
    ui::setMessageAnswerer([&asked](const ui::MessageRequest &r) {
        asked << r.text;
        return r.kind == ui::MsgKind::Confirmation ? int(ui::mrYes) : ui::modalResultOf(r.defaultButton);
    });
    f->close();
    settle();
    EXPECT_TRUE(asked.contains(QStringLiteral("Do you wish to save pending changes?")));
    // The Yes must save before the screen goes, so the table has the longer text although the test
    // never pressed Save.
    EXPECT_EQ(stored("CALLBRIEFDESCRIPTION", t), "Hull survey and antifoul");

    // Delete works from the list, not from the ticket's own page.
    f = openFromMenu();
    ASSERT_NE(f, nullptr);
    // The screen was opened anew, so the ticket is looked up again; the delete below takes the
    // current row of the list.
    ASSERT_TRUE(f->qryMaster_->locate(QStringLiteral("TICKETID"), t));
    f->pcMaster->setCurrentWidget(f->tsEntry);
    settle();
    EXPECT_FALSE(f->acDelete->isEnabled());
    f->pcMaster->setCurrentWidget(f->tsList);
    settle();
    ASSERT_TRUE(f->acDelete->isEnabled());
    activate(f);
    f->acDelete->trigger();
    settle();
    EXPECT_EQ(count(QStringLiteral("select count(*) from CALLNOTES where TICKETID = :T"), {{QStringLiteral("T"), t}}), 0);
    // SetUp adds no tickets, so with this one gone the list must be empty.
    EXPECT_TRUE(listedTickets(f).isEmpty());
}

} // namespace

namespace {

TEST_F(CallCentreTest, TheAdditionalFieldsShowOnlyWhenTheCallCentreHasSome)
{
    // The run without fields comes first; the row inserted in the second round would otherwise
    // spoil it. Each round opens a screen of its own, after the reads are refreshed.
    for (bool defined : {false, true}) {
        SCOPED_TRACE(defined ? "defined" : "none");
        if (defined)
            exec(QStringLiteral("insert into ADDITIONALFIELDS (SYSUNIQUEID, MODULENAME, FIELDASSIGNEDTO, ADDFIELDTYPE, "
                                "ADDFIELDCAPTION, SORTSEQUENCE) values (gen_id(SYSUNIQUEID, 1), 'Call Centre', "
                                "'ADDITIONALFIELD_1', 'Text', 'Vessel', 1)"));
        refreshReads();
        TfrmCallCentre *f = newTicket();
        ASSERT_NE(f, nullptr);
        QWidget *page = child(f, QStringLiteral("tsAdditional"));
        // The fields may appear on a tab or in the panel at the right. Either place counts, and
        // with none defined neither may show.
        const bool shown = f->pcNotes->isTabVisible(f->pcNotes->indexOf(page)) || f->pnlRight->isVisible();
        EXPECT_EQ(shown, defined);
        if (defined) {
            // The row is found by the column it is tied to and must carry the caption from the
            // definition, "Vessel".
            ui::TVerticalGridRow *vessel = f->cvAdditionalFields->rowByFieldName(QStringLiteral("ADDITIONALFIELD_1"));
            ASSERT_NE(vessel, nullptr);
            EXPECT_EQ(vessel->caption(), "Vessel");
        }
        // The new ticket is given up before the close, so no question about unsaved changes comes
        // up and no ticket is left for the next round.
        f->qryMasterEntry_->cancel();
        f->close();
        settle();
    }
}

} // namespace

namespace {

// One ticket is taken through its tabs: the follow-up box opens the action tab, the service steps
// can be answered but not added to, and action lines are added with F5 until the ticket gets a
// style that forbids it.
TEST_F(CallCentreTest, TheTicketsTabsFollowItsFollowUpAndServiceLevelAndTakeTheStripsCommands)
{
    exec(QStringLiteral("update CRMRULES set SERVICELEVELTRACKING = 1"));
    exec(QStringLiteral("insert into CALLNOTESTYLES (CALLSTYLE, CANBEMODIFIED) values ('SUPPORT', 1)"));
    refreshReads();
    TfrmCallCentre *f = newTicket();
    ASSERT_NE(f, nullptr);
    // The customer brings the GOLD agreement, and with it the steps that the service tab is to
    // show.
    typeAndLeave(f, "edtCompanyName", QStringLiteral("Harbour Marine"));
    QWidget *actions = child(f, QStringLiteral("tsActionInformation"));
    QWidget *steps = child(f, QStringLiteral("tsServiceResponse"));
    ASSERT_TRUE(actions && steps);
    const auto tabShown = [f](QWidget *tab) { return f->pcNotes->isTabVisible(f->pcNotes->indexOf(tab)); };
    // A new ticket asks for no follow-up, so its action tab starts hidden. The steps depend on
    // service level tracking, switched on above, and show at once.
    EXPECT_FALSE(tabShown(actions));
    EXPECT_TRUE(tabShown(steps));
    child<QCheckBox>(f, QStringLiteral("chbxActionRequired"))->click();
    settle();
    EXPECT_TRUE(tabShown(actions));
    // The ticket is stored before any line is added, so that it has a number in the table for its
    // lines to belong to.
    saveTicket(f);
    const int t = lastTicket();

    // The service steps: the strip saves and cancels them, adds none.
    f->pcNotes->setCurrentWidget(steps);
    settle();
    ASSERT_NE(f->actionTabs()->activeDataSet(), nullptr);
    EXPECT_FALSE(f->acAdd->isVisible());
    db::SqlDataSet *stepRows = f->detailRows(1);
    QStringList names;
    // valueAt reads by row number, so the steps are listed without a call that moves the cursor
    // from row to row.
    for (int r = 0; r < stepRows->recordCount(); ++r)
        names << stepRows->valueAt(r, QStringLiteral("SERVICESTEPNAME")).toString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Respond"), QStringLiteral("Attend")}));

    // An action line added with F5 on its tab belongs to the ticket.
    f->pcNotes->setCurrentWidget(actions);
    settle();
    EXPECT_TRUE(f->acAdd->isVisible());
    activate(f);
    QTest::keyClick(f, Qt::Key_F5);
    settle();
    db::SqlDataSet *lines = f->detailRows(0);
    // F5 on this tab must start an action line. On the call notes or the list the same key starts
    // a new ticket.
    ASSERT_EQ(lines->state(), db::DataSetState::Insert);
    lines->fieldByName(QStringLiteral("ACTIONDESCRIPTION")).setValue(QStringLiteral("Send engineer"));
    save(f);
    settle();
    EXPECT_EQ(count(QStringLiteral("select count(*) from CALLNOTEACTIONS where TICKETID = :T"),
                    {{QStringLiteral("T"), t}}),
              1);
    // The save of a line leaves the user on the ticket's page.
    EXPECT_EQ(f->pcMaster->currentWidget(), f->tsEntry);

    // A style whose lines may not be added to or taken from.
    exec(QStringLiteral("insert into CALLNOTESTYLES (CALLSTYLE, CANBEMODIFIED) values ('FIXED', 0)"));
    refreshReads();
    f->pcNotes->setCurrentWidget(f->tsCallNotes);
    settle();
    // The style is changed on the open ticket and saved, so the rule has to be looked up again for
    // the new style and not kept from SUPPORT.
    typeAndLeave(f, "edtCallStyle", QStringLiteral("FIXED"));
    saveTicket(f);
    f->pcNotes->setCurrentWidget(actions);
    settle();
    // Add stays in view but cannot be used, which tells a locked style from the service steps,
    // where it is not shown at all.
    EXPECT_TRUE(f->acAdd->isVisible());
    EXPECT_FALSE(f->acAdd->isEnabled());
    EXPECT_FALSE(f->acDelete->isEnabled());
    QTest::keyClick(f, Qt::Key_F5);
    settle();
    // The key must respect the disabled command: no line is begun, and the table still holds only
    // the one added before.
    EXPECT_EQ(lines->state(), db::DataSetState::Browse);
    EXPECT_EQ(count(QStringLiteral("select count(*) from CALLNOTEACTIONS where TICKETID = :T"),
                    {{QStringLiteral("T"), t}}),
              1);
}

} // namespace
