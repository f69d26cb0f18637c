// The commands of the "Operations Centre" for a marine services firm: the
// document buttons a company type shows and the new documents they start
// for the selected company, the priority notes bar, the aged balances and
// their buttons moving the dates, a note made a priority note, follow-ups
// marked actioned, a ticket for an asset's customer, and a previewed
// activity's document opened or printed with its layout conditions.
//
// The centre itself is a small stand-in: a form, the selection as plain
// members and the current row as a map, which counts its refreshes.
#include "masterstest.h"

#include "common/screenutils.h"
#include "crm/attachments/frmhistorynotes.h"
#include "crm/centre/activityactions.h"
#include "crm/centre/activitycontext.h"
#include "crm/centre/frmactivitycentre.h"
#include "crm/crmsettings.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include <QToolBar>
#include "core/maindm.h"
#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "../core/standins.h"

#include <QAction>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every member is public so that a test can set the selection directly and read back what the
// commands did to it. Nothing is deferred: a command that asks for a refresh gets it before the
// call returns, so expectations can follow a click at once.
class ActionsTestCentre : public crm::IActivityCentre {
public:
    // The members below have their initial values before this body runs, so TActivityActions can
    // already call back for the form, type, name and dates while it is being built. The actions
    // pointer is still null until new returns, though, so a callback that goes through it, such as
    // refreshList() or setPriorityState(), must not come from that constructor.
    ActionsTestCentre()
    {
        form.setObjectName(QStringLiteral("frmActivityCentre"));
        form.setWindowTitle(QStringLiteral("Operations Centre"));
        actions = new crm::TActivityActions(*this);
        // Placed as the screen places them, so that a click lands on the
        // button it is aimed at.
        auto *layout = new QVBoxLayout(&form);
        // Adding the bars to a layout installed on the form makes them children of the form. The
        // lookups by name in widget() depend on that, because findChild() searches only below the
        // form.
        layout->addWidget(actions->priorityBar());
        layout->addWidget(actions->balancesBar());
        form.resize(1366, 200);
    }

    // The commands reach the centre's window through this call. Tests that depend on the active
    // screen activate this same form, so both sides must mean one widget.
    QWidget *centreForm() override { return &form; }
    QString companyType() const override { return type; }
    QString companyName() const override { return name; }
    QString statusChoice() const override { return QString(); }
    QDate dateFrom() const override { return from; }
    QDate dateTo() const override { return to; }
    // The date setters store and do nothing more. A refresh seen after a date was moved therefore
    // comes from the command itself and not from the setter.
    void setDateFrom(const QDate &Date) override { from = Date; }
    void setDateTo(const QDate &Date) override { to = Date; }
    QString siteName() const override { return QString(); }
    // There is no list dataset here. The row a command works on comes from currentValue() and
    // currentKind(), which read plain members.
    db::SqlDataSet *activityList() const override { return nullptr; }
    // A field missing from the map gives an invalid QVariant, which converts to an empty string or
    // zero. A test therefore fills in just the fields its command needs.
    QVariant currentValue(const QString &Field) const override { return row.value(Field); }
    QString currentKind() const override { return kind; }
    // As the screen does: the list opens, then the after-open steps run.
    void refreshList() override
    {
        // The value is recorded before listOpened() runs, so each entry is what the list was asked
        // for at the moment of the refresh. The message is emptied before listOpened() as well, so
        // a company with a blank message does not keep the text of the company before it.
        refreshedWith << actions->priorityNotesValue();
        message.clear();
        actions->listOpened();
    }
    void refreshKeepingRow() override
    {
        // This counts the refresh and then passes on to refreshList(), so a refresh that keeps the
        // row shows up both in keptRowRefreshes and as an entry in refreshedWith.
        ++keptRowRefreshes;
        refreshList();
    }
    // The flag is set and not cleared again here, so a test that checks it for several commands
    // needs a new centre for each of them.
    void setReactivationRefresh() override { reactivation = true; }
    void showAssetRelationship(const QString &) override {}
    void showMessageLine(const QString &Text) override { message = Text; }
    // Passed straight on to the actions, which keep the caption. A test also calls this itself to
    // play the part of the list moving to a note row.
    void setPriorityState(bool Shown, bool IsPriority) override { actions->setPriorityState(Shown, IsPriority); }

    // Both lookups go by object name and give nullptr when nothing matches. The tests use most
    // results without a check, so the names they pass must agree exactly with the object names
    // given to the actions and widgets.
    QAction *button(const char *Name) const { return form.findChild<QAction *>(QLatin1String(Name)); }
    template <class T> T *widget(const char *Name) const { return form.findChild<T *>(QLatin1String(Name)); }

    QWidget form;
    crm::TActivityActions *actions = nullptr;
    QString type = QStringLiteral("Customer");
    QString name = QStringLiteral("Harbour Marine");
    // The range starts as the last 90 days up to today. Tests on the dates first move it, or
    // expect a date well outside it, so that a changed value can be told from the initial one.
    QDate from = QDate::currentDate().addDays(-90), to = QDate::currentDate();
    QVariantMap row;
    QString kind;
    // One entry for each refresh, holding priorityNotesValue() at that time. The tests expect 0
    // with no button down, 1 for "Display Priority Notes", 2 for "Total Balance" and 6 for "Period
    // 2".
    QList<int> refreshedWith;
    int keptRowRefreshes = 0;
    bool reactivation = false;
    QString message;
};

// A document screen as far as the centre's add reaches it: a form of the
// screen's name whose Add records the pending party it saw.
struct ActionsAddRecorder {
    // The argument list of each call to the open routine, in call order. It grows on every
    // opening, also when the form is already there.
    QList<QVariantList> opened;
    // One entry for each time Add was triggered. An empty entry means an add with no pending
    // party, while "<add>" means the recorder was told of no property to read.
    QStringList adds;
    // Created by the first opening and kept for later ones. The recorder owns it, so resetting
    // this pointer closes the screen and drops its Add action.
    std::unique_ptr<QWidget> form;
};

// The shared data is chosen so that sources can be told apart: two customers of which one gets
// full contact details, an asset owned by that customer, and a supplier whose own e-mail address
// differs from that of its contact. Many expected strings in the tests are put together from these
// values, so a change in SetUp() must be carried through to them.
class ActivityActionsTest : public masterstest::MastersTest {
protected:
    void SetUp() override
    {
        MastersTest::SetUp();
        addCustomer(QStringLiteral("Harbour Marine"));
        addCustomer(QStringLiteral("Quay Cafe"));
        // The contact, phone, e-mail and mobile come back piece by piece in the call ticket
        // strings. The e-mail address is also the one expected on a printed order that has no
        // address of its own.
        exec(QStringLiteral("update CUSTOMERMASTER set PRIMARYCONTACT = 'Jo Pier', CUSTOMERPHONE = '555 0300', "
                            "CUSTOMERMOBILE = '021 555 77', CUSTOMEREMAIL = 'office@harbourmarine.test' "
                            "where CUSTOMER = 'Harbour Marine'"));
        exec(QStringLiteral("insert into CUSTOMERASSETMASTER (CUSTASSETNAME, CUSTOMER, CUSTASSETSTATUS) values "
                            "('COPIER-HM1', 'Harbour Marine', 'Active')"));
        addSupplier("Harbour Fasteners");
        exec(QStringLiteral("update SUPPLIERMASTER set PRIMARYCONTACT = 'Rae Bolt', SUPPLIERTYPE = 'Hardware', "
                            "SUPPLIEREMAIL = 'sales@fasteners.test' where SUPPLIER = 'Harbour Fasteners'"));
        exec(QStringLiteral("insert into CONTACTMASTER (CONTACTNAME, CONTACTTYPE, COMPANYLINKEDTO, CONTACTPHONE, "
                            "CONTACTEMAIL, CONTACTMOBILE) values ('Rae Bolt', 'Supplier', 'Harbour Fasteners', "
                            "'555 0401', 'rae@fasteners.test', '027 555 88')"));
        refreshReads();
    }

    void TearDown() override
    {
        // The recorded forms are widgets, so they go before the base class tears down what it set
        // up. A form that a test has already reset is simply an empty pointer here.
        for (auto &r : recorders)
            r.second.form.reset();
        // The registered routines hold pointers into recorders, which dies with this fixture.
        // Registering an empty routine in their place keeps a later test from calling into a
        // recorder that no longer exists.
        for (const auto &[routine, rec] : recorders)
            core::RegisterOpenRoutine(routine, {});
        MastersTest::TearDown();
    }

    // Dates are counted back from today, so an invoice stays 45 days old, and in the same aging
    // period, whatever day the tests run.
    static QDate daysAgo(int Days) { return QDate::currentDate().addDays(-Days); }

    // The open routine records its calls and brings up a form named
    // FormName whose Add records the form's Property.
    ActionsAddRecorder &recordAdds(const QString &Routine, const QString &FormName, const char *Property)
    {
        // A std::map does not move its entries when others are added, so the returned reference
        // and the pointer kept by the routine stay valid for the whole test. Asking for the same
        // routine twice gives the same recorder with its earlier calls still in it.
        ActionsAddRecorder &rec = recorders[Routine];
        ActionsAddRecorder *r = &rec;
        // FormName is copied into the routine, but Property is kept as a bare pointer and read
        // later, when Add is triggered. It has to be a string that lives that long, such as a
        // literal.
        core::RegisterOpenRoutine(Routine, [r, FormName, Property](const QVariantList &args) {
            r->opened << args;
            // The form is built on the first call only, as a screen that is already open is
            // reused. A second opening adds to opened but leaves the form and its Add action
            // alone.
            if (!r->form) {
                r->form = std::make_unique<QWidget>();
                r->form->setObjectName(FormName);
                auto *add = new QAction(r->form.get());
                // The centre's commands reach the add through the form's object name and this
                // action name, so both must be those of the real screen.
                add->setObjectName(QStringLiteral("acAdd"));
                QWidget *f = r->form.get();
                // The form is the context object of the connection, so the connection ends with
                // the form and the lambda cannot run on a destroyed one.
                QObject::connect(add, &QAction::triggered, f, [r, f, Property] {
                    // The property is read at the moment of the add. A pending party set only
                    // after Add was triggered, or cleared before it, would be recorded as an empty
                    // string.
                    r->adds << (Property ? f->property(Property).toString() : QStringLiteral("<add>"));
                });
                r->form->show();
            }
            return QVariant();
        });
        return rec;
    }
    std::map<QString, ActionsAddRecorder> recorders;

    // One type and one company fill both the link and the company columns, so the note belongs to
    // that company by either pair. The follow-up is stored as not yet actioned. The return value
    // is the key of the new row.
    qint64 note(const char *Type, const char *Company, bool Priority, bool FollowUp = false)
    {
        exec(QStringLiteral("insert into NOTESHISTORYMASTER (HISTORYNOTETYPE, LINKEDTO, HISTORYNOTEDATE, "
                            "NOTECOMPANYTYPE, NOTECOMPANYNAME, PRIORITYNOTE, FOLLOWUPREQUIRED, FOLLOWUPACTIONED) "
                            "values (:T, :C, current_date, :T, :C, :P, :F, 0)"),
             {{QStringLiteral("T"), QLatin1String(Type)},
              {QStringLiteral("C"), QLatin1String(Company)},
              {QStringLiteral("P"), Priority ? 1 : 0},
              {QStringLiteral("F"), FollowUp ? 1 : 0}});
        // The newest key is taken to be that of the row just inserted. This holds as long as keys
        // rise and nothing else inserts notes in between.
        return committed(QStringLiteral("select max(SYSUNIQUEID) from NOTESHISTORYMASTER")).toLongLong();
    }

    // The invoice has a single line that carries the whole amount, and its due date equals its
    // invoice date, so its age is the same by either date.
    void invoice(const char *Customer, const QString &Number, int DaysAgo, const char *Amount)
    {
        exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, INVOICEDUEDATE, CUSTOMER) "
                            "values (:N, :D, :D, :C)"),
             {{QStringLiteral("N"), Number}, {QStringLiteral("D"), daysAgo(DaysAgo)},
              {QStringLiteral("C"), QLatin1String(Customer)}});
        // The amount travels as text and is cast to numeric(18,2) in the database, so "115"
        // becomes exactly 115.00 with no floating point value on the way.
        exec(QStringLiteral("insert into SALESINVOICELINES (INVOICENUMBER, GROUPNO, LINENUMBER, INVOICEQTY, "
                            "EXTENDEDNETTPRICE) values (:N, 1, 10, 1, cast(:A as numeric(18,2)))"),
             {{QStringLiteral("N"), Number}, {QStringLiteral("A"), QLatin1String(Amount)}});
    }

    // Harbour Marine ages as 115.00 ten days old, 130.00 of 45 days and
    // 50.00 received five days ago and not applied; periods of 30/60/90
    // days by invoice date.
    void harbourBalances()
    {
        // With bounds of 30, 60 and 90 days, the invoice of 10 days falls in the first period and
        // the one of 45 days, between 30 and 60, in the second. The third and fourth periods stay
        // empty.
        exec(QStringLiteral("insert into AGINGPERIODS (CALCULATEDFROM, PERIOD2, PERIOD3, PERIOD4) "
                            "values ('Invoice Date', 30, 60, 90)"));
        invoice("Harbour Marine", QStringLiteral("INV1"), 10, "115");
        invoice("Harbour Marine", QStringLiteral("INV2"), 45, "130");
        // No application of this payment to an invoice is entered, so the whole 50.00 remains
        // unapplied. It lowers the total and none of the periods: 115.00 + 130.00 - 50.00 =
        // 195.00.
        exec(QStringLiteral("insert into CUSTOMERPAYMENTS (PAYMENTNUMBER, PAYMENTDATE, CUSTOMER, PAYMENTAMOUNT, "
                            "PAYMENTSTYLE) values (1, :D, 'Harbour Marine', 50, 'Received Payment')"),
             {{QStringLiteral("D"), daysAgo(5)}});
        refreshReads();
    }

    // The captions come in the order of documentActions(), so the expected lists check the order
    // of the buttons as well as which ones show. "Create Ticket" is kept apart from that list and
    // is added last.
    static QStringList shownButtons(const ActionsTestCentre &c)
    {
        QStringList shown;
        // QAction::isVisible() is the action's own flag and does not depend on a window being on
        // screen, so this works for a centre whose form was never shown.
        for (QAction *a : c.actions->documentActions())
            if (a->isVisible())
                shown << a->text();
        if (c.actions->acCreateTicket->isVisible())
            shown << c.actions->acCreateTicket->text();
        return shown;
    }
};

// The buttons each company type shows, read across the table of the top
// bar; a type outside the nine leaves them as they were.
TEST_F(ActivityActionsTest, CompanyTypesShowTheirDocumentButtons)
{
    struct Case {
        const char *type;
        QStringList shown;
    };
    const QString email = QStringLiteral("New Email"), ticket = QStringLiteral("New Call Ticket"),
                  note = QStringLiteral("New History Note"), create = QStringLiteral("Create Ticket");
    const QStringList sales = {QStringLiteral("New Direct Invoice"), QStringLiteral("New Payment"),
                               QStringLiteral("New Deposit")};
    const QStringList purchases = {QStringLiteral("New Purchase Order"), QStringLiteral("New Purchase Receipt"),
                                   QStringLiteral("New Purchase Invoice")};
    // "Supplier" and "Purchasing" are expected to show the same buttons, so one list serves both
    // cases.
    const QStringList supplierButtons = purchases + QStringList{ticket, QStringLiteral("New Supplier"), email, note, create};
    const Case cases[] = {
        {"Customer", QStringList{QStringLiteral("New Sales Order"), QStringLiteral("New Job Order")} + sales
                         + QStringList{ticket, QStringLiteral("New Customer"), email, note, create}},
        {"Supplier", supplierButtons},
        {"Purchasing", supplierButtons},
        {"Customer Asset", {QStringLiteral("New Customer Asset"), note, create}},
        {"Manufacturing", {QStringLiteral("New Assembly Order")}},
        {"Sales", QStringList{QStringLiteral("New Sales Order")} + sales
                      + QStringList{ticket, QStringLiteral("New Customer"), email, note, create}},
        {"Jobs", QStringList{QStringLiteral("New Job Order")} + sales
                     + QStringList{ticket, QStringLiteral("New Customer"), email, note, create}},
        {"Un-Assigned Emails", {}},
        {"To Do", {}},
        {"Anything Else", {}},
    };
    // One centre goes through all the cases in turn, so each type must also hide what the type
    // before it showed. The order of the table matters: "Anything Else" is unknown and leaves the
    // buttons alone, and it is expected to show none only because "To Do" before it left none.
    ActionsTestCentre c;
    for (const Case &k : cases) {
        c.actions->applyCompanyType(QLatin1String(k.type));
        EXPECT_EQ(shownButtons(c), k.shown) << k.type;
    }
    // "Manufacturing" first leaves one button showing. Only from such a state can leaving the
    // buttons alone be told from hiding them all.
    c.actions->applyCompanyType(QStringLiteral("Manufacturing"));
    c.actions->applyCompanyType(QStringLiteral("Nonsense"));
    EXPECT_EQ(shownButtons(c), QStringList{QStringLiteral("New Assembly Order")});
}

// Priority notes of the company and company type only: Quay Cafe's, a plain
// note and a supplier's note of the same name are not counted.
TEST_F(ActivityActionsTest, PriorityBarCountsTheCompanysPriorityNotes)
{
    // Each of these three notes fails on one condition only: the first on the company, the second
    // on the priority mark, the third on the company type. Counting any one of them would show the
    // bar.
    note("Customer", "Quay Cafe", true);
    note("Customer", "Harbour Marine", false);
    note("Supplier", "Harbour Marine", true);
    ActionsTestCentre c;
    c.actions->listOpened();
    // isHidden() tells whether the bar itself was hidden. isVisible() would be false in any case
    // here, because the form around it is not shown.
    EXPECT_TRUE(c.actions->priorityBar()->isHidden());

    note("Customer", "Harbour Marine", true);
    c.actions->listOpened();
    EXPECT_FALSE(c.actions->priorityBar()->isHidden());
    // One note takes "is" and "Note", two take "are" and "Notes", which is why the count is
    // checked at both 1 and 2.
    EXPECT_EQ(c.widget<QLabel>("lblPriorityNotes")->text(), QStringLiteral("IMPORTANT: There is 1 Priority History Note"));

    note("Customer", "Harbour Marine", true);
    c.actions->listOpened();
    EXPECT_EQ(c.widget<QLabel>("lblPriorityNotes")->text(),
              QStringLiteral("IMPORTANT: There are 2 Priority History Notes"));

    // "Display Priority Notes" asks the list for value 1.
    QTest::mouseClick(c.widget<QToolButton>("btnDisplayPriorityNotes"), Qt::LeftButton);
    // The list has a single entry, from the click. The listOpened() calls above went directly to
    // the actions and so recorded no refresh.
    EXPECT_EQ(c.refreshedWith, QList<int>{1});
}

// Aged balances: 115.00 in "Period 1", 130.00 in "Period 2", their total
// less the unapplied 50.00 is 195.00; pressing "Period 2" with "Date From"
// ten days back moves it to the 45-day-old invoice's date and "Date To" up
// to today; releasing it refreshes with the dates as they are.
TEST_F(ActivityActionsTest, BalancesShowTheAgingAndMoveTheDates)
{
    harbourBalances();
    ActionsTestCentre c;
    // The form has to be on screen and active before its buttons are clicked, and the steps below
    // press and release several of them in turn.
    ASSERT_TRUE(activate(&c.form));
    c.actions->applyCompanyType(QStringLiteral("Customer"));
    c.actions->listOpened();
    EXPECT_FALSE(c.actions->balancesBar()->isHidden());
    const auto box = [&](const char *name) { return c.widget<QLineEdit>(name)->text(); };
    // Only the end of the text is compared, which leaves open what the box shows in front of the
    // figure.
    EXPECT_TRUE(box("edtTotalBalance").endsWith(QStringLiteral("195.00"))) << box("edtTotalBalance").toStdString();
    EXPECT_TRUE(box("edtPeriod1Balance").endsWith(QStringLiteral("115.00")));
    EXPECT_TRUE(box("edtPeriod2Balance").endsWith(QStringLiteral("130.00")));
    EXPECT_TRUE(box("edtUnappliedBalance").endsWith(QStringLiteral("50.00")));
    EXPECT_TRUE(box("edtCurrentBalance").endsWith(QStringLiteral("0.00")));
    EXPECT_EQ(c.widget<QToolButton>("btnTotalBalance")->text(), QStringLiteral("Total Balance"));
    EXPECT_EQ(c.widget<QToolButton>("btnPeriod2Balance")->text(), QStringLiteral("Period 2"));
    EXPECT_EQ(c.widget<QToolButton>("btnPeriod4Balance")->text(), QStringLiteral("Period 4 +"));

    // Neither date is at its expected value before the click: "Date From" is too late for the
    // 45-day-old invoice and "Date To" is yesterday. Both checks that follow can therefore pass
    // only if the button moved the dates.
    c.from = daysAgo(10);
    c.to = daysAgo(1);
    auto *period2 = c.widget<QToolButton>("btnPeriod2Balance");
    QTest::mouseClick(period2, Qt::LeftButton);
    EXPECT_EQ(c.from, daysAgo(45));
    EXPECT_EQ(c.to, QDate::currentDate());
    EXPECT_EQ(c.refreshedWith, QList<int>{6});

    // At most one down: "Display Priority Notes" releases "Period 2".
    QTest::mouseClick(c.widget<QToolButton>("btnDisplayPriorityNotes"), Qt::LeftButton);
    EXPECT_FALSE(period2->isChecked());
    EXPECT_EQ(c.actions->priorityNotesValue(), 1);
    // A second click on the same button releases it. No button is down afterwards, so the refresh
    // is recorded with 0.
    QTest::mouseClick(c.widget<QToolButton>("btnDisplayPriorityNotes"), Qt::LeftButton);

    QTest::mouseClick(period2, Qt::LeftButton);
    // The press just before moved "Date From" to 45 days ago. Setting another date while the
    // button is down shows whether the release puts any date of its own back.
    c.from = daysAgo(3);
    QTest::mouseClick(period2, Qt::LeftButton);
    EXPECT_EQ(c.from, daysAgo(3));
    // Traced in order: "Period 2" pressed gives 6, "Display Priority Notes" pressed gives 1, its
    // release 0, "Period 2" pressed again 6 and its release 0. Moving from one button to the other
    // makes a single entry, so releasing "Period 2" on the way must not refresh a second time.
    EXPECT_EQ(c.refreshedWith, (QList<int>{6, 1, 0, 6, 0}));

    c.actions->resetBalances();
    EXPECT_TRUE(box("edtTotalBalance").endsWith(QStringLiteral("0.00")));
    EXPECT_FALSE(box("edtTotalBalance").contains(QStringLiteral("195")));

    // Any other type hides the bar after the list opens.
    c.type = QStringLiteral("Supplier");
    // Changing the type and name has no effect by itself, since they are plain members. The bar is
    // hidden by the listOpened() call that follows.
    c.name = QStringLiteral("Harbour Fasteners");
    c.actions->listOpened();
    EXPECT_TRUE(c.actions->balancesBar()->isHidden());
}

// With no open item there is no start date: the zero date 30/12/1899.
TEST_F(ActivityActionsTest, NoOpenItemMovesDateFromToTheZeroDate)
{
    ActionsTestCentre c;
    // Quay Cafe is given no invoices or payments, so there is no oldest open item whose date could
    // be used. The press still refreshes, with 2 for "Total Balance".
    c.name = QStringLiteral("Quay Cafe");
    QTest::mouseClick(c.widget<QToolButton>("btnTotalBalance"), Qt::LeftButton);
    EXPECT_EQ(c.from, QDate(1899, 12, 30));
    EXPECT_EQ(c.refreshedWith, QList<int>{2});
}

// The message line shows the customer's or supplier's message, nothing
// when it is blank.
TEST_F(ActivityActionsTest, MessageLineShowsTheCompanysMessage)
{
    exec(QStringLiteral("update CUSTOMERMASTER set CUSTOMERMESSAGE = 'Account on stop' where CUSTOMER = 'Harbour Marine'"));
    exec(QStringLiteral("update SUPPLIERMASTER set SUPPLIERMESSAGE = 'Order by noon' where SUPPLIER = 'Harbour Fasteners'"));
    refreshReads();
    ActionsTestCentre c;
    c.refreshList();
    EXPECT_EQ(c.message, QStringLiteral("Account on stop"));
    // The customer without a message comes right after the one with "Account on stop", so text
    // carried over from the first would be seen here.
    c.name = QStringLiteral("Quay Cafe");
    c.refreshList();
    EXPECT_EQ(c.message, QString());
    c.type = QStringLiteral("Supplier");
    c.name = QStringLiteral("Harbour Fasteners");
    c.refreshList();
    EXPECT_EQ(c.message, QStringLiteral("Order by noon"));
}

// While the centre is the active screen the main "Sales Orders" command
// runs its "New Sales Order": the order screen adds for Harbour Marine, the
// pending customer cleared afterwards; from elsewhere the command only
// opens the screen.
TEST_F(ActivityActionsTest, NewSalesOrderAddsForTheCustomerWhileTheCentreIsActive)
{
    // The routine is registered before the command runs, because the recorder learns of the add
    // only through the form that this routine brings up.
    ActionsAddRecorder &orders = recordAdds(QStringLiteral("ShowSalesOrder"), QStringLiteral("frmSalesOrders"), "PendingCustomer");
    ActionsTestCentre c;
    c.actions->applyCompanyType(QStringLiteral("Customer"));
    // The main command takes its meaning from the active screen, so the centre must be active
    // before the command is executed.
    ASSERT_TRUE(activate(&c.form));
    core::dmModule()->MainActions->find(QStringLiteral("acSalesOrders"))->execute();
    ASSERT_EQ(orders.opened.size(), 1);
    // The screen is opened with an empty order number. The customer is not an argument but reaches
    // the screen through its PendingCustomer property.
    EXPECT_EQ(orders.opened[0], QVariantList{QString()});
    EXPECT_EQ(orders.adds, QStringList{QStringLiteral("Harbour Marine")});
    // The property must be empty again after the add, or the next order added on that screen by
    // hand would still start for Harbour Marine.
    EXPECT_EQ(orders.form->property("PendingCustomer").toString(), QString());
    EXPECT_TRUE(c.reactivation);

    // With the order screen active the same command must not add. The count of openings goes to 2
    // while the adds stay at 1.
    ASSERT_TRUE(activate(orders.form.get()));
    core::dmModule()->MainActions->find(QStringLiteral("acSalesOrders"))->execute();
    EXPECT_EQ(orders.opened.size(), 2);
    EXPECT_EQ(orders.adds.size(), 1);
}

// In "Sales" the customer is picked first; a cancelled pick adds an order
// with no customer.
TEST_F(ActivityActionsTest, SalesViewPicksTheCustomerFirst)
{
    ActionsAddRecorder &orders = recordAdds(QStringLiteral("ShowSalesOrder"), QStringLiteral("frmSalesOrders"), "PendingCustomer");
    ActionsTestCentre c;
    c.type = QStringLiteral("Sales");
    c.name.clear();
    // The answer to the pick is arranged before the trigger, since the modal lookup holds up
    // trigger() until it is closed. The same goes for the cancelled pick below.
    pickRowHolding(QStringLiteral("Quay Cafe"));
    c.button("acSalesOrders")->trigger();
    EXPECT_EQ(pickedListTitle, QStringLiteral("Select a Customer"));
    whenModal([](QWidget *modal) {
        auto *lookup = qobject_cast<common::TfrmqryLookup *>(modal);
        ASSERT_NE(lookup, nullptr);
        lookup->btnCancel->click();
    });
    c.button("acSalesOrders")->trigger();
    // The second entry is empty but present: cancelling the pick still adds an order, just without
    // a customer.
    EXPECT_EQ(orders.adds, (QStringList{QStringLiteral("Quay Cafe"), QString()}));
}

// Each new-document button: the open routine and its arguments, then the
// add on the screen with the pending party where the screen keeps one.
TEST_F(ActivityActionsTest, NewDocumentButtonsOpenTheirScreensInAddMode)
{
    struct Case {
        // A null property marks a screen that gets its party as an argument of the open routine,
        // or gets none at all. Its add is then recorded as "<add>".
        const char *action, *type, *company, *routine, *form, *property;
        QVariantList args;
        QString added;
    };
    const QString hm = QStringLiteral("Harbour Marine"), hf = QStringLiteral("Harbour Fasteners");
    const QString none = QStringLiteral("<add>");
    // The party must arrive by one way or the other. For "acJobOrders" the argument is blank and
    // the customer is found in PendingCustomer, while for "acCustomerPayments" the customer is the
    // second argument and no property is read.
    const Case cases[] = {
        {"acJobOrders", "Customer", "Harbour Marine", "ShowJobOrders", "frmJobOrders", "PendingCustomer", {QString()}, hm},
        {"acInvoicing", "Customer", "Harbour Marine", "ShowBatchInvoicing", "frmBatchInvoicing", "PendingCustomer",
         {1, QString()}, hm},
        {"acCustomerPayments", "Customer", "Harbour Marine", "ShowCustomerPayments", "frmCustomerPayments", nullptr,
         {0, hm}, none},
        {"acCustomerDeposits", "Customer", "Harbour Marine", "ShowCustomerDeposits", "frmCustomerDeposits", nullptr,
         {0, QString(), QString(), hm}, none},
        {"acPurchaseOrders", "Supplier", "Harbour Fasteners", "ShowPurchaseOrder", "frmPurchaseOrders",
         "PendingSupplier", {QString(), false}, hf},
        {"acPurchaseReceipts", "Supplier", "Harbour Fasteners", "ShowPurchaseReceipts", "frmPurchaseReceipts", nullptr,
         {QString(), hf}, none},
        {"acPurchaseInvoice", "Supplier", "Harbour Fasteners", "ShowPurchaseInvoicing", "frmPurchaseInvoicing", nullptr,
         {QString(), hf}, none},
        {"acAssemblyOrders", "Manufacturing", "", "ShowAssemblyOrder", "frmAssemblyOrders", nullptr, {QString(), false},
         none},
    };
    for (const Case &k : cases) {
        ActionsAddRecorder &rec = recordAdds(QLatin1String(k.routine), QLatin1String(k.form), k.property);
        // A new centre for each case makes the reactivation flag start as false, so it proves
        // something for every button. Each routine occurs once in the table, which is why exactly
        // one opening is expected.
        ActionsTestCentre c;
        c.type = QLatin1String(k.type);
        c.name = QLatin1String(k.company);
        c.button(k.action)->trigger();
        ASSERT_EQ(rec.opened.size(), 1) << k.action;
        EXPECT_EQ(rec.opened[0], k.args) << k.action;
        EXPECT_EQ(rec.adds, QStringList{k.added}) << k.action;
        EXPECT_TRUE(c.reactivation) << k.action;
    }
}

// The masters open with nothing named; the call centre starts a ticket
// from the company's contact.
TEST_F(ActivityActionsTest, NewMastersAndCallTicket)
{
    QList<QVariantList> &customers = stubRoutine(QStringLiteral("ShowCustomerMaster"));
    QList<QVariantList> &suppliers = stubRoutine(QStringLiteral("ShowSupplierMaster"));
    QList<QVariantList> &assets = stubRoutine(QStringLiteral("ShowCustomerAssets"));
    QList<QVariantList> &calls = stubRoutine(QStringLiteral("ShowCallCentre"));
    ActionsTestCentre c;
    c.button("acCustomers")->trigger();
    c.button("acSuppliers")->trigger();
    c.button("acCustomerAssets")->trigger();
    // One call with one blank argument, which differs from a call with no arguments. The asset
    // screen below takes two blanks.
    EXPECT_EQ(customers, QList<QVariantList>{{QString()}});
    EXPECT_EQ(suppliers, QList<QVariantList>{{QString()}});
    EXPECT_EQ(assets, (QList<QVariantList>{{QString(), QString()}}));

    c.button("acCallCentre")->trigger();
    c.type = QStringLiteral("Supplier");
    c.name = QStringLiteral("Harbour Fasteners");
    c.button("acCallCentre")->trigger();
    ASSERT_EQ(calls.size(), 2);
    // The second argument is one text with nine parts split by semicolons: company type, company,
    // contact, phone, e-mail, what the call relates to, what it is linked to, the asset, and the
    // mobile. A ticket started from the button has "Call Only" as the sixth part and leaves the
    // seventh and eighth empty, but their semicolons must stay or the mobile would move forward.
    EXPECT_EQ(calls[0], (QVariantList{QString(), QStringLiteral("Customer;Harbour Marine;Jo Pier;555 0300;"
                                                                "office@harbourmarine.test;Call Only;;;021 555 77")}));
    EXPECT_EQ(calls[1], (QVariantList{QString(), QStringLiteral("Supplier;Harbour Fasteners;Rae Bolt;555 0401;"
                                                                "rae@fasteners.test;Call Only;;;027 555 88")}));
}

// "Create Ticket" on an activity of the asset COPIER-HM1: a ticket for the
// asset's customer with the asset named and the row's call links.
TEST_F(ActivityActionsTest, CreateTicketOnAnAssetIsForItsCustomer)
{
    QList<QVariantList> &calls = stubRoutine(QStringLiteral("ShowCallCentre"));
    ActionsTestCentre c;
    c.type = QStringLiteral("Customer Asset");
    c.name = QStringLiteral("COPIER-HM1");
    // The row names the asset as its company. The customer has to be looked up from the asset's
    // master record, where COPIER-HM1 belongs to Harbour Marine.
    c.row = {{QStringLiteral("ACTIVITYCOMPANYTYPE"), QStringLiteral("Customer Asset")},
             {QStringLiteral("ACTIVITYCOMPANYNAME"), QStringLiteral("COPIER-HM1")},
             {QStringLiteral("CALLRELATESTO"), QStringLiteral("Job Order")},
             {QStringLiteral("CALLLINKEDTO"), QStringLiteral("J1005")}};
    c.actions->acCreateTicket->trigger();
    ASSERT_EQ(calls.size(), 1);
    // The type changes from "Customer Asset" to "Customer", and the asset moves to the eighth
    // part. The sixth and seventh parts now hold the row's CALLRELATESTO and CALLLINKEDTO in place
    // of "Call Only" and a blank.
    EXPECT_EQ(calls[0], (QVariantList{QString(), QStringLiteral("Customer;Harbour Marine;Jo Pier;555 0300;"
                                                                "office@harbourmarine.test;Job Order;J1005;"
                                                                "COPIER-HM1;021 555 77")}));
    EXPECT_TRUE(c.reactivation);
}

// "Set Priority" follows its caption: a plain note becomes a priority note
// and the caption offers the way back; the list refreshes on the row.
TEST_F(ActivityActionsTest, SetPriorityTogglesTheNoteAndItsCaption)
{
    const qint64 id = note("Customer", "Harbour Marine", false);
    ActionsTestCentre c;
    c.row = {{QStringLiteral("ACTIVITYID"), QString::number(id)}};
    // The state is set as it would be for a plain note under the cursor. The command goes by this
    // state, so the caption and the stored value must agree before the first trigger.
    c.setPriorityState(true, false);
    EXPECT_EQ(c.actions->acSetPriority->text(), QStringLiteral("Set Priority to True"));
    const auto priority = [&] {
        return count(QStringLiteral("select PRIORITYNOTE from NOTESHISTORYMASTER where SYSUNIQUEID = :I"),
                     {{QStringLiteral("I"), id}});
    };
    c.actions->acSetPriority->trigger();
    EXPECT_EQ(priority(), 1);
    EXPECT_EQ(c.actions->acSetPriority->text(), QStringLiteral("Set Priority to False"));
    EXPECT_EQ(c.keptRowRefreshes, 1);
    // The bar's text has changed because the refresh that keeps the row also runs listOpened(),
    // which counts the priority notes again.
    EXPECT_EQ(c.widget<QLabel>("lblPriorityNotes")->text(), QStringLiteral("IMPORTANT: There is 1 Priority History Note"));
    c.actions->acSetPriority->trigger();
    EXPECT_EQ(priority(), 0);
    EXPECT_EQ(c.actions->acSetPriority->text(), QStringLiteral("Set Priority to True"));
    // No note has this key, so nothing can be updated and the function must report false.
    EXPECT_FALSE(crm::SetNotePriority(id + 1000, true));
}

// "Update to Actioned" by kind, with the row's UNIQUEID as key: a note's
// follow-up done, a reminder deleted, a call action completed, a quote's
// follow-up done; another kind changes nothing; each refreshes.
TEST_F(ActivityActionsTest, UpdateToActionedMarksTheFollowUpOfItsKind)
{
    const qint64 noteId = note("Customer", "Harbour Marine", false, true);
    // A second note with the same type, company and open follow-up. It differs in its key alone
    // and shows at the end that the update was limited to the row's UNIQUEID.
    const qint64 otherNote = note("Customer", "Harbour Marine", false, true);
    exec(QStringLiteral("insert into RESOURCEMASTER (RESOURCENAME, RESOURCETYPE, RESOURCESTATUS) "
                        "values ('Sam Keel', 'Employee', 'Active')"));
    exec(QStringLiteral("insert into ACTIVITYREMINDERS (RESOURCENAME, ACTIVITYID) values ('Sam Keel', 77)"));
    const qint64 reminder = committed(QStringLiteral("select max(SYSUNIQUEID) from ACTIVITYREMINDERS")).toLongLong();
    exec(QStringLiteral("insert into CALLNOTEACTIONS (TICKETID, ACTIONSEQUENCE, ACTIONCOMPLETED) values (5, 1, 0)"));
    const qint64 action = committed(QStringLiteral("select max(SYSUNIQUEID) from CALLNOTEACTIONS")).toLongLong();
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, QUOTEFOLLOWUPACTIONED) "
                        "values ('Q1', 'Harbour Marine', 'Quote', 0)"));
    const qint64 quote = committed(QStringLiteral("select SYSUNIQUEID from SALESHEADER where ORDERNUMBER = 'Q1'")).toLongLong();
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS, QUOTEFOLLOWUPACTIONED) "
                        "values ('JQ1', 'Harbour Marine', 'Quote', 0)"));
    const qint64 jobQuote = committed(QStringLiteral("select SYSUNIQUEID from JOBHEADER where ORDERNUMBER = 'JQ1'")).toLongLong();
    refreshReads();

    struct Case {
        const char *kind;
        qint64 key;
        const char *check;
        int expected;
    };
    // The order of the first two cases matters. "Email" uses the key of a real note with an open
    // follow-up and must leave it at 0; "History Note" then sets the same row to 1. For the
    // reminder the check counts rows, so 0 means that it was deleted.
    const Case cases[] = {
        {"Email", noteId, "select FOLLOWUPACTIONED from NOTESHISTORYMASTER where SYSUNIQUEID = :K", 0},
        {"History Note", noteId, "select FOLLOWUPACTIONED from NOTESHISTORYMASTER where SYSUNIQUEID = :K", 1},
        {"ACTIVITYREMINDERS", reminder, "select count(*) from ACTIVITYREMINDERS where SYSUNIQUEID = :K", 0},
        {"Call Ticket", action, "select ACTIONCOMPLETED from CALLNOTEACTIONS where SYSUNIQUEID = :K", 1},
        {"Sales Order", quote, "select QUOTEFOLLOWUPACTIONED from SALESHEADER where SYSUNIQUEID = :K", 1},
        {"Job Order", jobQuote, "select QUOTEFOLLOWUPACTIONED from JOBHEADER where SYSUNIQUEID = :K", 1},
    };
    ActionsTestCentre c;
    c.type = QStringLiteral("To Do");
    int refreshes = 0;
    for (const Case &k : cases) {
        c.kind = QLatin1String(k.kind);
        c.row = {{QStringLiteral("UNIQUEID"), k.key}};
        c.actions->acUpdateToActioned->trigger();
        EXPECT_EQ(count(QLatin1String(k.check), {{QStringLiteral("K"), k.key}}), k.expected) << k.kind;
        // The expected count rises by one for every case, "Email" included, so the list is
        // refreshed even when nothing was updated.
        EXPECT_EQ(c.refreshedWith.size(), ++refreshes) << k.kind;
    }
    EXPECT_EQ(count(QStringLiteral("select FOLLOWUPACTIONED from NOTESHISTORYMASTER where SYSUNIQUEID = :K"),
                    {{QStringLiteral("K"), otherNote}}),
              0);
}

// "Open" by kind with the row's id: the document screen's open routine,
// numbers where the routine takes one; notes, e-mails, documents and
// point-of-sale rows open nothing.
TEST_F(ActivityActionsTest, OpenRunsTheDocumentScreenOfTheKind)
{
    struct Case {
        const char *kind, *id, *routine;
        QVariantList args;
    };
    // The row's id is text throughout. Payments, deposits and recurring invoices turn "14" into
    // the number 14, and a delivery passes 27 as its second argument, while a call ticket keeps
    // "41" as text. QVariant arguments must match in the type the routine reads, so take care when
    // changing one.
    const Case cases[] = {
        {"Sales Invoice", "INV7", "ShowBatchInvoicing", {0, QStringLiteral("INV7")}},
        {"Sales Order", "SO12", "ShowSalesOrder", {QStringLiteral("SO12")}},
        {"Job Order", "J1005", "ShowJobOrders", {QStringLiteral("J1005")}},
        {"Customer Payment", "14", "ShowCustomerPayments", {14}},
        {"Customer Deposit", "3", "ShowCustomerDeposits", {3}},
        {"Recurring Invoice", "8", "ShowRecurringInvoices", {8}},
        {"Purchase Order", "PO4", "ShowPurchaseOrder", {QStringLiteral("PO4"), false}},
        {"Purchase Receipt", "R2", "ShowPurchaseReceipts", {QStringLiteral("R2")}},
        {"Purchase Invoice", "B9", "ShowPurchaseInvoicing", {QStringLiteral("B9"), QString()}},
        {"Purchase Shipment", "S1", "ShowPurchaseShipments", {QStringLiteral("S1")}},
        {"Call Ticket", "41", "ShowCallCentre", {QStringLiteral("41"), QString()}},
        {"Sales Delivery", "27", "ShowSalesDeliveries", {QString(), 27, QString()}},
        {"Assembly Order", "A3", "ShowAssemblyOrder", {QStringLiteral("A3"), false}},
    };
    for (const Case &k : cases) {
        QList<QVariantList> &calls = stubRoutine(QLatin1String(k.routine));
        // Emptied so that the size of 1 checked below counts the call of this case alone.
        calls.clear();
        ActionsTestCentre c;
        c.kind = QLatin1String(k.kind);
        c.row = {{QStringLiteral("ACTIVITYID"), QLatin1String(k.id)}};
        c.actions->openActivity();
        ASSERT_EQ(calls.size(), 1) << k.kind;
        EXPECT_EQ(calls[0], k.args) << k.kind;
        // Opening an existing document does not ask for a refresh on return, unlike the buttons
        // that start a new one.
        EXPECT_FALSE(c.reactivation) << k.kind;
    }
    QList<QVariantList> &notes = stubRoutine(QStringLiteral("ShowHistoryNotes"));
    for (const char *kind : {"History Note", "Email", "Document", "POS"}) {
        ActionsTestCentre c;
        c.kind = QLatin1String(kind);
        c.row = {{QStringLiteral("ACTIVITYID"), QStringLiteral("5")}};
        c.actions->openActivity();
        // Besides the notes routine, which is checked after the loop, no placeholder screen may
        // have come up for these kinds.
        EXPECT_TRUE(core::OpenPlaceholders().isEmpty()) << kind;
    }
    EXPECT_TRUE(notes.isEmpty());
}

// "Print" by kind: the output, the layout conditions and the criteria of
// the previewed id, device 0 (the user chooses), one copy on "Default",
// with the e-mail address of the document.
TEST_F(ActivityActionsTest, PrintRunsTheKindsOutputWithItsConditions)
{
    // The invoice address differs from the customer's general one, so the printed invoice shows
    // which of the two was used. "Email Only" returns in the options message at the end of the
    // test.
    exec(QStringLiteral("update CUSTOMERMASTER set OUTPUTFORINVOICE = 'Email Only', INVOICEEMAIL = "
                        "'accounts@harbourmarine.test' where CUSTOMER = 'Harbour Marine'"));
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, CUSTOMER, ORDERSTATUS) "
                        "values ('SO12', 'DELIVERY', 'Harbour Marine', 'Open')"));
    // This one is a quote with its own address. The status turns the output from "Sales Order"
    // into "Sales Quote", and the order's address goes before the customer's. The two job orders
    // below make the same pair.
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, ORDERTYPE, CUSTOMER, ORDERSTATUS, ORDEREMAIL) "
                        "values ('SO13', 'COUNTER', 'Harbour Marine', 'Quote', 'buyer@harbourmarine.test')"));
    exec(QStringLiteral("insert into SALESINVOICEHEADER (INVOICENUMBER, INVOICEDATE, CUSTOMER) "
                        "values ('INV7', current_date, 'Harbour Marine')"));
    exec(QStringLiteral("insert into PURCHASEHEADER (ORDERNUMBER, ORDERTYPE, SUPPLIER, ORDERSTATUS) "
                        "values ('PO4', 'STOCK', 'Harbour Fasteners', 'Open')"));
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, CUSTOMER, ORDERSTATUS, JOBSTYLE) "
                        "values ('J1005', 'SERVICE', 'Harbour Marine', 'Open', 'Customer')"));
    exec(QStringLiteral("insert into JOBHEADER (ORDERNUMBER, JOBTYPE, CUSTOMER, ORDERSTATUS, JOBSTYLE, ORDEREMAIL) "
                        "values ('J1006', 'SERVICE', 'Harbour Marine', 'Quote', 'Customer', 'yard@harbourmarine.test')"));
    // The delivery points to order SO12, from which its "Sales Type;DELIVERY" condition must come,
    // since the delivery row holds no order type.
    exec(QStringLiteral("insert into SALESDELIVERYHEADER (DELIVERYNO, ORDERNUMBER, DELIVERYCUSTOMER, DELIVERYEMAIL) "
                        "values (27, 'SO12', 'Harbour Marine', 'dock@harbourmarine.test')"));
    refreshReads();
    QList<core::OutputRunArgs> runs;
    // Takes the place of the real output, so nothing is printed and each request can be compared
    // field by field.
    coretest::standIns().RunOutputByName = [&](const core::OutputRunArgs &args) { runs << args; };

    struct Case {
        const char *kind, *id, *output, *conditions, *email;
    };
    // The conditions are compared as one text, so their order counts: an order starts with its
    // sales type, a delivery ends with it. Assembly order A3 has no row in the database here and
    // still runs its output, with blank conditions and no address.
    const Case cases[] = {
        {"Sales Order", "SO12", "Sales Order",
         "\"Sales Type;DELIVERY\",\"Customer Type;Trade\",\"Customer;Harbour Marine\"", "office@harbourmarine.test"},
        {"Sales Order", "SO13", "Sales Quote",
         "\"Sales Type;COUNTER\",\"Customer Type;Trade\",\"Customer;Harbour Marine\"", "buyer@harbourmarine.test"},
        {"Sales Invoice", "INV7", "Invoice", "\"Customer Type;Trade\",\"Customer;Harbour Marine\"",
         "accounts@harbourmarine.test"},
        {"Purchase Order", "PO4", "Purchase Order",
         "\"Purchase Type;STOCK\",\"Supplier Type;Hardware\",\"Supplier;Harbour Fasteners\"", "sales@fasteners.test"},
        {"Job Order", "J1005", "Job Order", "\"Job Type;SERVICE\",\"Customer Type;Trade\",\"Customer;Harbour Marine\"",
         "office@harbourmarine.test"},
        {"Job Order", "J1006", "Job Quote", "\"Job Type;SERVICE\",\"Customer Type;Trade\",\"Customer;Harbour Marine\"",
         "yard@harbourmarine.test"},
        {"Sales Delivery", "27", "Delivery Document",
         "\"Customer Type;Trade\",\"Customer;Harbour Marine\",\"Sales Type;DELIVERY\"", "dock@harbourmarine.test"},
        {"Assembly Order", "A3", "Assembly Order", "", ""},
    };
    for (const Case &k : cases) {
        runs.clear();
        ActionsTestCentre c;
        c.kind = QLatin1String(k.kind);
        c.row = {{QStringLiteral("ACTIVITYID"), QLatin1String(k.id)}};
        c.actions->printActivity();
        ASSERT_EQ(runs.size(), 1) << k.id;
        const core::OutputRunArgs &r = runs[0];
        EXPECT_EQ(r.OutputName, QLatin1String(k.output)) << k.id;
        EXPECT_EQ(r.OutputType, 0);
        EXPECT_EQ(r.DeviceIndex, 0);
        EXPECT_EQ(r.Copies, 1);
        EXPECT_EQ(r.PrinterName, QStringLiteral("Default"));
        EXPECT_FALSE(r.Preview);
        // The whole pair stands in one set of quotes. For the id SO12 the text is
        // "SCREENPARAM;SO12" with the quotes included.
        EXPECT_EQ(r.ConditionValues, QStringLiteral("\"SCREENPARAM;") + QLatin1String(k.id) + QLatin1Char('"'));
        EXPECT_EQ(r.SpecificFormConditions, QLatin1String(k.conditions)) << k.id;
        EXPECT_EQ(r.EmailAddress, QLatin1String(k.email)) << k.id;
    }
    runs.clear();
    ActionsTestCentre c;
    c.kind = QStringLiteral("Sales Invoice");
    c.row = {{QStringLiteral("ACTIVITYID"), QStringLiteral("INV7")}};
    c.actions->printActivity();
    ASSERT_EQ(runs.size(), 1);
    // The message is built from the customer's OUTPUTFORINVOICE value. It tells the user of the
    // preference, and the run above still goes out with device 0.
    EXPECT_EQ(runs[0].PrintOptionsMsg, QStringLiteral("Customer Preference: Email Only"));
    for (const char *kind : {"Customer Payment", "History Note", "POS"}) {
        runs.clear();
        // Only the kind changes and the row still holds INV7, a document that can be printed, so
        // an empty result is due to the kind alone.
        c.kind = QLatin1String(kind);
        c.actions->printActivity();
        EXPECT_TRUE(runs.isEmpty()) << kind;
    }
}

// The notes of the company, a new one started there; "Create Note" the
// notes of the row's owner.
TEST_F(ActivityActionsTest, NotesOpenOnTheCompanyOrTheRowsOwner)
{
    exec(QStringLiteral("insert into SALESHEADER (ORDERNUMBER, CUSTOMER, ORDERSTATUS) values ('SO12', 'Harbour Marine', "
                        "'Open')"));
    refreshReads();
    ActionsTestCentre c;
    c.button("acNewHistoryNote")->trigger();
    settle();
    auto *notes = qobject_cast<crm::TfrmHistoryNotes *>(common::FindFormByName(QStringLiteral("frmHistoryNotes")));
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->kind(), QStringLiteral("Customer"));
    EXPECT_EQ(notes->key(), QStringLiteral("Harbour Marine"));
    // The insert state shows that a new note was started, and not just the company's notes opened.
    EXPECT_EQ(notes->qryNotes_->state(), db::DataSetState::Insert);
    EXPECT_TRUE(c.reactivation);
    // The new note is dropped before the next command, which works on the same form and must be
    // able to move it to another owner.
    notes->qryNotes_->cancel();

    // This time the owner comes from the row, not from the selected company: the notes go to the
    // sales order SO12 although Harbour Marine is still selected.
    c.row = {{QStringLiteral("HISTORYNOTETYPE"), QStringLiteral("Sales")},
             {QStringLiteral("HISTORYNOTELINKEDTO"), QStringLiteral("SO12")}};
    c.actions->acCreateNote->trigger();
    settle();
    EXPECT_EQ(notes->kind(), QStringLiteral("Sales"));
    EXPECT_EQ(notes->key(), QStringLiteral("SO12"));
    EXPECT_EQ(notes->qryNotes_->state(), db::DataSetState::Insert);
    notes->qryNotes_->cancel();
    notes->close();
}

// "Statement": a one-customer run for Harbour Marine, shown for printing.
TEST_F(ActivityActionsTest, StatementMakesARunForTheCustomer)
{
    harbourBalances();
    ActionsTestCentre c;
    QString title;
    // The handler is set before the click because the dialog is modal and the click does not
    // return until it is closed. The title is kept in a local, since the window is gone by the
    // time it is checked.
    whenModal([&title](QWidget *modal) {
        title = modal->windowTitle();
        modal->close();
    });
    QTest::mouseClick(c.widget<QToolButton>("btnStatement"), Qt::LeftButton);
    settle();
    EXPECT_EQ(title, QStringLiteral("Customer Statement Printing"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERSTATEMENTS where SINGLECUSTOMERRUN = 1 and "
                                   "SPECIFICCUSTOMER = 'Harbour Marine'")),
              1);
    // The first count proves that the run for the customer exists, this one that no other run was
    // made along with it.
    EXPECT_EQ(count(QStringLiteral("select count(*) from CUSTOMERSTATEMENTS")), 1);
}

// A button may be used only while the user may run its main action.
TEST_F(ActivityActionsTest, DocumentButtonsFollowTheMainActionsRight)
{
    ui::TAction *main = common::MainAction(QStringLiteral("acJobOrders"));
    ASSERT_NE(main, nullptr);
    // Disabled before the centre is built, which checks that a button takes the right over at the
    // start. Enabling it again below checks that the button also follows a later change.
    main->setEnabled(false);
    ActionsTestCentre c;
    EXPECT_FALSE(c.button("acJobOrders")->isEnabled());
    EXPECT_TRUE(c.button("acSalesOrders")->isEnabled());
    // This also restores the main action, which is shared with the rest of the program and
    // outlives this centre. The checks before it are EXPECT, not ASSERT, so a failed one does not
    // skip this line.
    main->setEnabled(true);
    EXPECT_TRUE(c.button("acJobOrders")->isEnabled());
}

// On the centre itself: Harbour Marine refreshed shows its two priority
// notes and its balances; "Period 2" widens "Date From" and asks the list
// for its items; "Display Priority Notes" hides "Balance" and "Value"; the
// main "Sales Orders" command adds an order for Harbour Marine; the
// customer's message shows in the line.
TEST_F(ActivityActionsTest, TheCentresBarsAndButtonsWorkOnItsSelection)
{
    // RDB$SET_CONTEXT is a Firebird function, so it is run by selecting it. A USER_SESSION
    // variable belongs to the connection, so statements run later on the same connection can read
    // it.
    db::selectValue(*core::dmModule()->IBDatabase,
                    QStringLiteral("select RDB$SET_CONTEXT('USER_SESSION', 'TVN_USERNAME', 'ADMIN') from RDB$DATABASE"),
                    {}, core::dmModule()->ReadTransaction);
    // The settings object is shared beyond this test, so the value is kept and put back at the
    // end.
    const QString defaultType = crm::crmSettings().DefaultOCCompanyType;
    crm::crmSettings().DefaultOCCompanyType.clear();
    harbourBalances();
    note("Customer", "Harbour Marine", true);
    note("Customer", "Harbour Marine", true);
    exec(QStringLiteral("update CUSTOMERMASTER set CUSTOMERMESSAGE = 'Account on stop' where CUSTOMER = 'Harbour Marine'"));
    refreshReads();
    ActionsAddRecorder &orders =
        recordAdds(QStringLiteral("ShowSalesOrder"), QStringLiteral("frmSalesOrders"), "PendingCustomer");

    crm::ShowActivityCentre();
    settle();
    auto *f = qobject_cast<crm::TfrmActivityCentre *>(common::FindFormByName(QStringLiteral("frmActivityCentre")));
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(activate(f));
    f->edtCompanyName->setFocus();
    // The company is entered with the keyboard, as a user does, so that the screen's own handling
    // of the field runs. F5 on the list then refreshes it for that company.
    QTest::keyClicks(f->edtCompanyName, QStringLiteral("Harbour Marine"));
    QTest::keyClick(f->edtCompanyName, Qt::Key_Return);
    settle();
    QTest::keyClick(f->DBViewActivityList, Qt::Key_F5);
    settle();
    ASSERT_TRUE(f->qryActivityList_->isActive());
    auto *priority = f->findChild<QLabel *>(QStringLiteral("lblPriorityNotes"));
    ASSERT_NE(priority, nullptr);
    // Here the screen is really shown, so isVisible() also covers the bar around the label.
    EXPECT_TRUE(priority->isVisible());
    EXPECT_EQ(priority->text(), QStringLiteral("IMPORTANT: There are 2 Priority History Notes"));
    EXPECT_TRUE(f->findChild<QLineEdit *>(QStringLiteral("edtTotalBalance"))->text().endsWith(QStringLiteral("195.00")));
    EXPECT_TRUE(f->findChild<QWidget *>(QStringLiteral("pnlBalances"))->isVisible());
    EXPECT_EQ(f->lblMessageLine->text(), QStringLiteral("Account on stop"));

    // The date is moved to ten days ago so that the 45-day-old invoice lies outside the range and
    // the button has to widen it.
    f->dteDateFrom->setDate(daysAgo(10));
    settle();
    QTest::mouseClick(f->findChild<QToolButton *>(QStringLiteral("btnPeriod2Balance")), Qt::LeftButton);
    settle();
    EXPECT_EQ(f->dteDateFrom->date(), daysAgo(45));
    ASSERT_TRUE(f->qryActivityList_->isActive());
    // The query receives the same 6 for "Period 2" that the tests above see in refreshedWith, and
    // the new start date along with it.
    EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("PRIORITYNOTES")).toInt(), 6);
    EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("DATEFROM")).toDate(), daysAgo(45));

    QTest::mouseClick(f->findChild<QToolButton *>(QStringLiteral("btnDisplayPriorityNotes")), Qt::LeftButton);
    settle();
    EXPECT_EQ(f->qryActivityList_->param(QStringLiteral("PRIORITYNOTES")).toInt(), 1);
    EXPECT_FALSE(f->DBViewActivityList->columnByFieldName(QStringLiteral("ACTIVITYBALANCE"))->isVisible());
    EXPECT_FALSE(f->DBViewActivityList->columnByFieldName(QStringLiteral("ACTIVITYVALUE"))->isVisible());

    QAction *newOrder = nullptr;
    // The command is found by the caption on the toolbar, so a change of the caption would make
    // the check below fail.
    for (QAction *a : f->tbDocuments->actions())
        if (a->text() == QLatin1String("New Sales Order"))
            newOrder = a;
    ASSERT_NE(newOrder, nullptr);
    EXPECT_TRUE(newOrder->isVisible());
    // Activated once more because the main command adds for the customer only while the centre is
    // the active screen.
    ASSERT_TRUE(activate(f));
    core::dmModule()->MainActions->find(QStringLiteral("acSalesOrders"))->execute();
    settle();
    EXPECT_EQ(orders.adds, QStringList{QStringLiteral("Harbour Marine")});
    // The order form is destroyed first, so that it is no longer open when the centre closes.
    // TearDown() then finds an empty pointer for it.
    orders.form.reset();
    f->close();
    settle();
    crm::crmSettings().DefaultOCCompanyType = defaultType;
}

} // namespace
