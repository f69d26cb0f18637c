/*
 * Runs the commands of the activity centre: the new-document buttons, the commands on the current
 * row, opening and printing an activity, and the two bars for priority notes and customer
 * balances. Most of it is driven by tables that map a kind or a company type to a routine, a
 * statement or a set of buttons. Handlers read the company and the current row from the centre
 * when they run, do their work through the open routines or the database, and then ask the centre
 * to refresh. The group of toggle buttons is shared state: whichever is down becomes a number the
 * list can be filtered by.
 */
#include "crm/centre/activityactions.h"

#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "common/screenutils.h"
#include "core/dbroutines.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "crm/centre/activitycompose.h"
#include "crm/centre/activitycontext.h"
#include "crm/centre/activityemail.h"
#include "crm/crmservices.h"
#include "crm/partyreads.h"
#include "platform/db/database.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "reporting/emailroutines.h"
#include "reporting/printoptions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <functional>

namespace crm {

namespace {

// These words are compared with the centre's company types, bound as query parameters and used as
// names in the layout conditions, so a change of spelling here affects all three uses.
const QString kCustomer = QStringLiteral("Customer");
const QString kSupplier = QStringLiteral("Supplier");
const QString kCustomerAsset = QStringLiteral("Customer Asset");

// The database's zero date: a customer with no open item moves "Date From"
// back to it.
const QDate kZeroDate(1899, 12, 30);

// Turns a database null into an empty string, so callers can trim, join and compare without
// testing for null first.
QString text(const QVariant &Value) { return Value.isNull() ? QString() : Value.toString(); }

// Null and invalid values count as zero, which lets setAmounts show a full row of zeros from an
// empty record. A value that already is a Decimal is returned as it stands; anything else goes
// through its text, so "12.50" gives 12.50 and text that doesn't parse gives 0.
db::Decimal decimalOf(const QVariant &Value)
{
    if (!Value.isValid() || Value.isNull())
        return 0;
    if (Value.metaType() == QMetaType::fromType<db::Decimal>())
        return Value.value<db::Decimal>();
    db::Decimal d;
    if (db::Decimal::fromString(Value.toString(), &d))
        return d;
    return 0;
}

// An amount as the balance boxes show it: the company's currency symbol
// ahead of two decimals, a minus sign ahead of both.
QString amountText(const db::Decimal &Amount)
{
    // The sign is taken from the amount and the digits from its absolute value, so that the symbol
    // can stand between them: with "$" as the symbol, -12.5 becomes "-$12.50" and not "$-12.50".
    const QString symbol = core::GetCurrencySymbol(QString());
    return (Amount.isNegative() ? QStringLiteral("-") : QString()) + symbol
        + Amount.abs().toLocaleString(QLocale::c(), 2, false);
}

// One pair of the layout conditions: "name;value" in double quotes.
QString conditionPair(const QString &Name, const QString &Value)
{
    return QLatin1Char('"') + Name + QLatin1Char(';') + Value + QLatin1Char('"');
}

// Joins the quoted pairs with commas and keeps their order. Customer Type = Retail and Customer =
// C1 give "Customer Type;Retail","Customer;C1". An empty value still leaves its pair in the list,
// as in "Sales Type;".
QString conditionList(const QList<std::pair<QString, QString>> &Pairs)
{
    QStringList items;
    for (const auto &[name, value] : Pairs)
        items << conditionPair(name, value);
    return items.join(QLatin1Char(','));
}

QString customerType(const QString &Customer)
{
    return text(common::ReadFirstRow(QStringLiteral("select first 1 CUSTOMERTYPE from CUSTOMERMASTER where CUSTOMER = :C"),
                                     {{QStringLiteral("C"), Customer}})
                    .value(QStringLiteral("CUSTOMERTYPE")));
}

QString supplierType(const QString &Supplier)
{
    return text(common::ReadFirstRow(QStringLiteral("select first 1 SUPPLIERTYPE from SUPPLIERMASTER where SUPPLIER = :S"),
                                     {{QStringLiteral("S"), Supplier}})
                    .value(QStringLiteral("SUPPLIERTYPE")));
}

// The contact, phone, e-mail and mobile a new call ticket starts with.
struct TicketContact {
    // The order of these members matters: ticketContact fills them by position in a braced list.
    QString Contact, Phone, Email, Mobile;
};

// Company types other than Customer and Supplier get four empty strings, so a ticket can still be
// started for them, only without contact details.
TicketContact ticketContact(const QString &CompanyType, const QString &Company)
{
    TicketContact t;
    if (CompanyType == kCustomer) {
        CustomerContactDetails c;
        GetCustomerContactDetails(Company, c);
        t = {c.PrimaryContact, c.Phone, c.Email, c.Mobile};
    } else if (CompanyType == kSupplier) {
        ContactDetails c;
        // The supplier's primary contact has to be read first, because GetContactDetails is handed
        // a record that already carries the name, type and company of the person to look up.
        c.Name = text(common::ReadFirstRow(
                          QStringLiteral("select first 1 PRIMARYCONTACT from SUPPLIERMASTER where SUPPLIER = :S"),
                          {{QStringLiteral("S"), Company}})
                          .value(QStringLiteral("PRIMARYCONTACT")));
        c.Type = kSupplier;
        c.Company = Company;
        GetContactDetails(c, true, 0);
        t = {c.Name, c.Phone, c.Email, c.Mobile};
    }
    return t;
}

// The follow-up records "Update to Actioned" marks, by activity kind.
struct ActionedUpdate {
    // Compared with the centre's current kind exactly, including case. In each statement :K is
    // bound to the row's UNIQUEID, not to its ACTIVITYID.
    const char *kind;
    const char *sql;
};
// A reminder is done with by deleting it, while the other kinds keep their record and only have a
// flag set. Each kind stands here once, as updateToActioned stops at the first match.
const ActionedUpdate kActionedUpdates[] = {
    {"ACTIVITYREMINDERS", "delete from ACTIVITYREMINDERS where SYSUNIQUEID = :K"},
    {"History Note", "update NOTESHISTORYMASTER set FOLLOWUPACTIONED = 1 where SYSUNIQUEID = :K"},
    {"Call Ticket", "update CALLNOTEACTIONS set ACTIONCOMPLETED = 1 where SYSUNIQUEID = :K"},
    {"Sales Order", "update SALESHEADER set QUOTEFOLLOWUPACTIONED = 1 where SYSUNIQUEID = :K"},
    {"Job Order", "update JOBHEADER set QUOTEFOLLOWUPACTIONED = 1 where SYSUNIQUEID = :K"},
};

// The document screen "Open" reaches for each kind, with the arguments
// its open routine takes for the row's id.
struct OpenRoute {
    const char *kind;
    const char *routine;
    // A plain function pointer, so the lambdas in the table can't capture anything and must build
    // their arguments from the id alone.
    QVariantList (*args)(const QString &Id);
};
// For the routines that take a number instead of text: " 105 " gives 105, and an id that is no
// number gives 0.
int number(const QString &Id) { return Id.trimmed().toInt(); }
const OpenRoute kOpenRoutes[] = {
    {"Sales Invoice", "ShowBatchInvoicing", [](const QString &id) { return QVariantList{0, id}; }},
    {"Sales Order", "ShowSalesOrder", [](const QString &id) { return QVariantList{id}; }},
    {"Job Order", "ShowJobOrders", [](const QString &id) { return QVariantList{id}; }},
    {"Customer Payment", "ShowCustomerPayments", [](const QString &id) { return QVariantList{number(id)}; }},
    {"Customer Deposit", "ShowCustomerDeposits", [](const QString &id) { return QVariantList{number(id)}; }},
    {"Recurring Invoice", "ShowRecurringInvoices", [](const QString &id) { return QVariantList{number(id)}; }},
    {"Purchase Order", "ShowPurchaseOrder", [](const QString &id) { return QVariantList{id, false}; }},
    {"Purchase Receipt", "ShowPurchaseReceipts", [](const QString &id) { return QVariantList{id}; }},
    {"Purchase Invoice", "ShowPurchaseInvoicing", [](const QString &id) { return QVariantList{id, QString()}; }},
    {"Purchase Shipment", "ShowPurchaseShipments", [](const QString &id) { return QVariantList{id}; }},
    {"Call Ticket", "ShowCallCentre", [](const QString &id) { return QVariantList{id, QString()}; }},
    {"Sales Delivery", "ShowSalesDeliveries",
     [](const QString &id) { return QVariantList{QString(), number(id), QString()}; }},
    {"Assembly Order", "ShowAssemblyOrder", [](const QString &id) { return QVariantList{id, false}; }},
};

// The document buttons: the main action each stands in for and its
// caption, in the order of the top bar.
struct DocumentButton {
    // Name of the main action, used both to look up the user's right to it and as the object name
    // of the button's own action.
    const char *action;
    const char *caption;
};
// The values index kDocumentButtons and the array of actions, so a new entry must go in at the
// same position in both lists, ahead of dbCount, and needs a case in newDocument and a column in
// applyCompanyType.
enum DocButton {
    dbSalesOrder,
    dbJobOrder,
    dbDirectInvoice,
    dbPayment,
    dbDeposit,
    dbPurchaseOrder,
    dbPurchaseReceipt,
    dbPurchaseInvoice,
    dbCallTicket,
    dbAssemblyOrder,
    dbCustomer,
    dbSupplier,
    dbCustomerAsset,
    dbEmail,
    dbHistoryNote,
    dbCount
};
const DocumentButton kDocumentButtons[dbCount] = {
    {"acSalesOrders", "New Sales Order"},
    {"acJobOrders", "New Job Order"},
    {"acInvoicing", "New Direct Invoice"},
    {"acCustomerPayments", "New Payment"},
    {"acCustomerDeposits", "New Deposit"},
    {"acPurchaseOrders", "New Purchase Order"},
    {"acPurchaseReceipts", "New Purchase Receipt"},
    {"acPurchaseInvoice", "New Purchase Invoice"},
    {"acCallCentre", "New Call Ticket"},
    {"acAssemblyOrders", "New Assembly Order"},
    {"acCustomers", "New Customer"},
    {"acSuppliers", "New Supplier"},
    {"acCustomerAssets", "New Customer Asset"},
    {"acNewEmail", "New Email"},
    {"acNewHistoryNote", "New History Note"},
};

// Which buttons each company type shows: New Customer, New Supplier, New
// Customer Asset, New Assembly Order, New Sales Order, New Job Order, the
// three sales documents, the three purchase documents, New Email, New Call
// Ticket, New History Note, Create Ticket.
struct TypeButtons {
    // One or more company types separated by "|"; a row applies when one of the parts equals the
    // type as a whole, so "Sales" doesn't match a longer name that contains it.
    const char *types;
    // Columns 6 and 7 each switch three buttons at once, which is why 12 flags are enough for the
    // 15 document buttons and Create Ticket. The pairing of column and button is in
    // applyCompanyType.
    std::array<bool, 12> shown;
};
const TypeButtons kTypeButtons[] = {
    {"Customer", {1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1}},
    {"Supplier|Purchasing", {0, 1, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}},
    {"Customer Asset", {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1}},
    {"Manufacturing", {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"Sales", {1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1}},
    {"Jobs", {1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1}},
    {"Un-Assigned Emails|To Do", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
};

// The seven balance buttons, with their default captions and the columns
// of RETURN_CUSTOMERAGING they show.
struct BalanceButton {
    const char *name;
    const char *caption;
    // Also the stem of the caption column: customerBalances adds CAPTION to it, so TOTALBALANCE is
    // paired with TOTALBALANCECAPTION.
    const char *amount;
};
// The order counts beyond the layout: the buttons join the toggle group in this order, and their
// place there is the value priorityNotesValue returns, 2 for Total Balance up to 8 for Period 4.
const BalanceButton kBalanceButtons[] = {
    {"TotalBalance", "Total Balance", "TOTALBALANCE"},
    {"UnappliedBalance", "Unapplied Balance", "UNAPPLIEDAMOUNT"},
    {"CurrentBalance", "Current Balance", "CURRENTBALANCE"},
    {"Period1Balance", "Period 1", "PERIOD1BALANCE"},
    {"Period2Balance", "Period 2", "PERIOD2BALANCE"},
    {"Period3Balance", "Period 3", "PERIOD3BALANCE"},
    {"Period4Balance", "Period 4", "PERIOD4BALANCE"},
};
constexpr int kBalanceCount = int(std::size(kBalanceButtons));

} // namespace

// Writes the flag in a transaction of its own and returns whether a row was changed, so an id that
// matches no note gives false.
bool SetNotePriority(qint64 NoteId, bool Priority)
{
    db::Database &database = core::companyDatabase();
    int changed = 0;
    db::runInOwnTransaction(database, [&](db::Transaction &t) {
        changed = db::execSql(database,
                              QStringLiteral("update NOTESHISTORYMASTER set PRIORITYNOTE=:PN where SYSUNIQUEID=:SYSID"),
                              {{QStringLiteral("PN"), Priority ? 1 : 0}, {QStringLiteral("SYSID"), NoteId}}, &t);
    });
    return changed > 0;
}

// Holds the widgets, the toggle group and the command handlers. The three pointers at the top must
// be set before makeAction or buildBars runs, since both use form as the parent and q as the
// context of their connections.
struct TActivityActions::Private {
    TActivityActions *q = nullptr;
    IActivityCentre *centre = nullptr;
    QWidget *form = nullptr;
    std::array<QAction *, dbCount> buttons{};

    QWidget *priorityBar = nullptr;
    QLabel *lblPriorityNotes = nullptr;
    QToolButton *btnDisplayPriorityNotes = nullptr;

    QWidget *balancesBar = nullptr;
    std::array<QToolButton *, kBalanceCount> balanceButtons{};
    std::array<QLineEdit *, kBalanceCount> balanceBoxes{};
    QToolButton *btnStatement = nullptr;

    // The group of "Display Priority Notes" and the seven balance buttons,
    // in the order of their values 1 to 8.
    QList<QToolButton *> group;
    // True while the code itself changes check states. setChecked emits toggled at once, and
    // without this flag each button released that way would start another refresh of the list.
    bool settingGroup = false;

    QString companyType() const { return centre->companyType(); }
    QString companyName() const { return centre->companyName(); }
    // Reads the row that is current at the moment of the call, so handlers take what they need
    // before they do something that may move or reload the list.
    QVariant row(const char *Field) const { return centre->currentValue(QLatin1String(Field)); }

    QAction *makeAction(const QString &Name, const QString &Caption, std::function<void()> Run)
    {
        auto *a = new QAction(Caption, form);
        a->setObjectName(Name);
        // The action belongs to the form, but q is the context of the connection, so Qt drops the
        // connection when q is destroyed and Run is not called afterwards with a stale pointer.
        QObject::connect(a, &QAction::triggered, q, [Run = std::move(Run)] { core::RunHandler(Run); });
        return a;
    }

    QToolButton *makeGroupButton(QWidget *Parent, const QString &Name, const QString &Caption)
    {
        auto *b = new QToolButton(Parent);
        b->setObjectName(Name);
        b->setText(Caption);
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The place in the group fixes the button's value, so the order of the calls to
        // makeGroupButton matters, not the order in which the buttons are added to a layout.
        group << b;
        QObject::connect(b, &QToolButton::toggled, q, [this, b](bool down) { groupToggled(b, down); });
        return b;
    }

    void buildBars()
    {
        priorityBar = new QWidget(form);
        priorityBar->setObjectName(QStringLiteral("pnlPriorityNotes"));
        auto *pl = new QHBoxLayout(priorityBar);
        pl->setContentsMargins(4, 2, 4, 2);
        lblPriorityNotes = new QLabel(priorityBar);
        lblPriorityNotes->setObjectName(QStringLiteral("lblPriorityNotes"));
        QFont bold = lblPriorityNotes->font();
        bold.setBold(true);
        lblPriorityNotes->setFont(bold);
        lblPriorityNotes->setStyleSheet(QStringLiteral("color: red"));
        pl->addWidget(lblPriorityNotes);
        // Made ahead of the balance buttons so that it comes first in the group and has the value
        // 1.
        btnDisplayPriorityNotes =
            makeGroupButton(priorityBar, QStringLiteral("btnDisplayPriorityNotes"), QStringLiteral("Display Priority Notes"));
        pl->addWidget(btnDisplayPriorityNotes);
        pl->addStretch();
        priorityBar->hide();

        balancesBar = new QWidget(form);
        balancesBar->setObjectName(QStringLiteral("pnlBalances"));
        auto *bl = new QHBoxLayout(balancesBar);
        bl->setContentsMargins(4, 2, 4, 2);
        for (int i = 0; i < kBalanceCount; ++i) {
            const QString name = QLatin1String(kBalanceButtons[i].name);
            balanceButtons[i] =
                makeGroupButton(balancesBar, QStringLiteral("btn") + name, QLatin1String(kBalanceButtons[i].caption));
            balanceBoxes[i] = new QLineEdit(balancesBar);
            balanceBoxes[i]->setObjectName(QStringLiteral("edt") + name);
            balanceBoxes[i]->setAccessibleName(QLatin1String(kBalanceButtons[i].caption));
            balanceBoxes[i]->setReadOnly(true);
            // The boxes are for display only; without focus they are left out of the tab order,
            // and tabbing goes from one balance button to the next.
            balanceBoxes[i]->setFocusPolicy(Qt::NoFocus);
            balanceBoxes[i]->setMaximumWidth(110);
            bl->addWidget(balanceButtons[i]);
            bl->addWidget(balanceBoxes[i]);
        }
        btnStatement = new QToolButton(balancesBar);
        btnStatement->setObjectName(QStringLiteral("btnStatement"));
        btnStatement->setText(QStringLiteral("Statement"));
        QObject::connect(btnStatement, &QToolButton::clicked, q, [this] { core::RunHandler([this] { statement(); }); });
        bl->addWidget(btnStatement);
        bl->addStretch();
        // Comes after the loop because it writes to all seven boxes; an empty record makes them
        // show zero until a customer is read.
        setAmounts({});
    }

    void setAmounts(const common::FirstRow &Aging)
    {
        for (int i = 0; i < kBalanceCount; ++i)
            balanceBoxes[i]->setText(amountText(decimalOf(Aging.value(QLatin1String(kBalanceButtons[i].amount)))));
    }

    // Lifts all buttons without refreshing the list or touching the dates, because groupToggled
    // returns at once while the flag is set.
    void releaseGroup()
    {
        settingGroup = true;
        for (QToolButton *b : group)
            b->setChecked(false);
        settingGroup = false;
    }

    // At most one of the group is down; pressing or releasing one refreshes
    // the list, a balance button pressed down first widens the dates to the
    // customer's oldest open item.
    void groupToggled(QToolButton *Button, bool Down)
    {
        if (settingGroup)
            return;
        // Releasing the other buttons emits their toggled signals from inside this call. With the
        // flag set they are ignored, so going from Current Balance to Period 1 gives one refresh
        // and not two.
        settingGroup = true;
        if (Down)
            for (QToolButton *b : group)
                if (b != Button)
                    b->setChecked(false);
        settingGroup = false;
        // By now the check states are final, so a call to priorityNotesValue during the refresh
        // returns the new button, or 0 when the pressed one was released. The lambda captures the
        // parameters by reference and is therefore valid only while this call lasts.
        core::RunHandler([&] {
            if (Down && Button != btnDisplayPriorityNotes)
                widenDatesToOldestItem();
            centre->refreshList();
        });
    }

    // Only ever widens the range. If the oldest open item is from 1 March, a start of 1 June moves
    // back to 1 March, while a start of 1 January stays. An end before today moves up to today,
    // and a later end is kept.
    void widenDatesToOldestItem()
    {
        const QVariant start = common::ReadFirstRow(QStringLiteral("select STARTDATE from RETURN_MAXAGINGDATE(:T, :C)"),
                                                    {{QStringLiteral("T"), kCustomer},
                                                     {QStringLiteral("C"), companyName()}})
                                   .value(QStringLiteral("STARTDATE"));
        // A null or unusable date is replaced by the zero date, which comes before any ordinary
        // start date, so the comparison below then moves the start back to it.
        const QDate startDate = start.isNull() || !start.toDate().isValid() ? kZeroDate : start.toDate();
        if (centre->dateFrom() > startDate)
            centre->setDateFrom(startDate);
        if (centre->dateTo() < QDate::currentDate())
            centre->setDateTo(QDate::currentDate());
    }

    void priorityCount()
    {
        // Hidden before the count is read, so the early return for a company without priority
        // notes leaves no message standing from the company shown before.
        priorityBar->hide();
        const int count = common::ReadFirstRow(QStringLiteral("select count(*) as N from NOTESHISTORYMASTER "
                                                              "where PRIORITYNOTE = 1 and NOTECOMPANYNAME = :C "
                                                              "and NOTECOMPANYTYPE = :T"),
                                               {{QStringLiteral("C"), companyName()}, {QStringLiteral("T"), companyType()}})
                              .value(QStringLiteral("N"))
                              .toInt();
        if (count <= 0)
            return;
        lblPriorityNotes->setText(count == 1 ? QStringLiteral("IMPORTANT: There is 1 Priority History Note")
                                             : QStringLiteral("IMPORTANT: There are %1 Priority History Notes").arg(count));
        priorityBar->show();
    }

    // Reads the ageing record of the customer shown and fills boxes and captions from the same
    // row. Other company types have no balances here, so the bar is hidden for them before any
    // query is made.
    void customerBalances()
    {
        if (companyType() != kCustomer) {
            balancesBar->hide();
            return;
        }
        const common::FirstRow aging = common::ReadFirstRow(
            QStringLiteral("select * from RETURN_CUSTOMERAGING(:T, :C)"),
            {{QStringLiteral("T"), kCustomer}, {QStringLiteral("C"), companyName()}});
        setAmounts(aging);
        for (int i = 0; i < kBalanceCount; ++i) {
            const QString caption =
                text(aging.value(QLatin1String(kBalanceButtons[i].amount) + QStringLiteral("CAPTION")));
            // A blank caption column leaves the button's text as it is, so a button is never left
            // without a label.
            if (!caption.trimmed().isEmpty())
                balanceButtons[i]->setText(caption);
        }
        balancesBar->show();
    }

    // Only customers and suppliers can have a message. One that is empty or made up of spaces is
    // not passed on, so no empty line is shown.
    void messageLine()
    {
        const QString type = companyType();
        if (type != kCustomer && type != kSupplier)
            return;
        QString message;
        if (GetCustomerSupplierMessage(type, companyName(), type, nullptr, message) && !message.trimmed().isEmpty())
            centre->showMessageLine(message);
    }

    // --- new documents

    // Puts the open screen FormName into add mode, with the company handed
    // to its pending new-document party (Property) for that one add.
    void addOn(const QString &FormName, const char *Property = nullptr, const QString &Party = QString())
    {
        QWidget *target = common::FindFormByName(FormName);
        if (!target)
            return;
        // Set ahead of the parameters, because FUNCTION=ADD is what starts the add and the party
        // must be in place by then. It is cleared afterwards, or a later add on the same open
        // screen would find the old party again.
        if (Property)
            target->setProperty(Property, Party);
        common::ApplyScreenParameters(QStringLiteral("FUNCTION=ADD"), nullptr, FormName);
        if (Property)
            target->setProperty(Property, QString());
    }

    // Opens the screen for a button and, for the documents, starts a new one there. The party
    // travels in one of two ways: sales orders, job orders, direct invoices and purchase orders
    // get it through a pending property, while payments, deposits, receipts and purchase invoices
    // get it as an argument of the open routine. In both cases the company is determined before
    // the screen opens.
    void newDocument(DocButton Button)
    {
        // Told to the centre before any screen opens, whichever button was pressed, so it is
        // already set when the other screen takes over.
        centre->setReactivationRefresh();
        switch (Button) {
        case dbSalesOrder: {
            const QString customer = q->GetCompanyForNewDocument();
            core::CallOpenRoutine(QStringLiteral("ShowSalesOrder"), {QString()});
            addOn(QStringLiteral("frmSalesOrders"), "PendingCustomer", customer);
            break;
        }
        case dbJobOrder: {
            const QString customer = q->GetCompanyForNewDocument();
            core::CallOpenRoutine(QStringLiteral("ShowJobOrders"), {QString()});
            addOn(QStringLiteral("frmJobOrders"), "PendingCustomer", customer);
            break;
        }
        case dbDirectInvoice: {
            const QString customer = q->GetCompanyForNewDocument();
            core::CallOpenRoutine(QStringLiteral("ShowBatchInvoicing"), {1, QString()});
            addOn(QStringLiteral("frmBatchInvoicing"), "PendingCustomer", customer);
            break;
        }
        case dbPayment:
            core::CallOpenRoutine(QStringLiteral("ShowCustomerPayments"), {0, q->GetCompanyForNewDocument()});
            addOn(QStringLiteral("frmCustomerPayments"));
            break;
        case dbDeposit:
            core::CallOpenRoutine(QStringLiteral("ShowCustomerDeposits"),
                                  {0, QString(), QString(), q->GetCompanyForNewDocument()});
            addOn(QStringLiteral("frmCustomerDeposits"));
            break;
        case dbPurchaseOrder: {
            const QString supplier = q->GetCompanyForNewDocument();
            core::CallOpenRoutine(QStringLiteral("ShowPurchaseOrder"), {QString(), false});
            addOn(QStringLiteral("frmPurchaseOrders"), "PendingSupplier", supplier);
            break;
        }
        case dbPurchaseReceipt:
            core::CallOpenRoutine(QStringLiteral("ShowPurchaseReceipts"), {QString(), q->GetCompanyForNewDocument()});
            addOn(QStringLiteral("frmPurchaseReceipts"));
            break;
        case dbPurchaseInvoice:
            core::CallOpenRoutine(QStringLiteral("ShowPurchaseInvoicing"), {QString(), q->GetCompanyForNewDocument()});
            addOn(QStringLiteral("frmPurchaseInvoicing"));
            break;
        // An assembly order has no customer or supplier, so neither the open routine nor addOn is
        // given one.
        case dbAssemblyOrder:
            core::CallOpenRoutine(QStringLiteral("ShowAssemblyOrder"), {QString(), false});
            addOn(QStringLiteral("frmAssemblyOrders"));
            break;
        case dbCallTicket: {
            const QString type = q->GetCompanyTypeForNewDocument();
            const QString company = q->GetCompanyForNewDocument();
            const TicketContact c = ticketContact(type, company);
            // The call centre gets nine fields by position, the same nine as in createTicket.
            // Empty ones keep their separator: a customer C1 without contact details gives
            // "Customer;C1;;;;Call Only;;;". Leaving one out would shift the mobile number and the
            // fields before it.
            const QStringList values = {type,    company, c.Contact, c.Phone, c.Email, QStringLiteral("Call Only"),
                                        QString(), QString(), c.Mobile};
            core::CallOpenRoutine(QStringLiteral("ShowCallCentre"), {QString(), values.join(QLatin1Char(';'))});
            break;
        }
        // The three master screens are only opened with empty arguments; no add is started from
        // here, unlike for the documents above.
        case dbCustomer:
            core::CallOpenRoutine(QStringLiteral("ShowCustomerMaster"), {QString()});
            break;
        case dbSupplier:
            core::CallOpenRoutine(QStringLiteral("ShowSupplierMaster"), {QString()});
            break;
        case dbCustomerAsset:
            core::CallOpenRoutine(QStringLiteral("ShowCustomerAssets"), {QString(), QString()});
            break;
        case dbEmail:
            ComposeActivityEmail(tagNewEmail, *centre);
            break;
        case dbHistoryNote: {
            const QString type = q->GetCompanyTypeForNewDocument();
            const QString company = q->GetCompanyForNewDocument();
            openNotes(type, company);
            break;
        }
        case dbCount:
            break;
        }
    }

    // The notes of an owner, a new one started there while the company box
    // names a company.
    void openNotes(const QString &Kind, const QString &Key)
    {
        // The test is on the company box and not on Key. In lists that span many companies the box
        // can be blank although the current row names an owner, and then that owner's notes are
        // shown instead of a new one being added.
        if (companyName().trimmed().isEmpty())
            ShowHistoryNotes(Kind, Key);
        else
            AddHistoryNote(Kind, Key);
    }

    // --- list commands

    void createNote()
    {
        centre->setReactivationRefresh();
        openNotes(text(row("HISTORYNOTETYPE")), text(row("HISTORYNOTELINKEDTO")));
    }

    // Switches the flag of the current note. The new value comes from the action's caption and not
    // from the database, so the caption has to be kept in step with the row through
    // setPriorityState.
    void setPriority()
    {
        bool ok = false;
        const qint64 note = text(row("ACTIVITYID")).trimmed().toLongLong(&ok);
        // A row whose ACTIVITYID is not a whole number can't be a note's id, so it is left alone
        // without a refresh.
        if (!ok)
            return;
        // The caption names what the action will do. This text must match the one in
        // setPriorityState exactly; if only one of them were changed, the action could no longer
        // set the flag back to false.
        const bool makePriority = q->acSetPriority->text() != QLatin1String("Set Priority to False");
        SetNotePriority(note, makePriority);
        // Passes the present visibility back in, so that only the caption flips.
        q->setPriorityState(q->acSetPriority->isVisible(), makePriority);
        centre->refreshKeepingRow();
    }

    void updateToActioned()
    {
        const QString kind = centre->currentKind();
        const QVariant key = row("UNIQUEID");
        for (const ActionedUpdate &u : kActionedUpdates) {
            // A kind outside the table, or a row without a key, writes nothing; the list is
            // refreshed at the end all the same.
            if (kind != QLatin1String(u.kind) || key.isNull())
                continue;
            const QString sql = QLatin1String(u.sql);
            const qint64 id = key.toLongLong();
            db::Database &database = core::companyDatabase();
            db::runInOwnTransaction(database, [&database, &sql, id](db::Transaction &t) {
                db::execSql(database, sql, {{QStringLiteral("K"), id}}, &t);
            });
            break;
        }
        centre->refreshList();
    }

    // Starts a ticket from the current row, where the New Call Ticket button starts one from the
    // company box. Both use ticketContact and the same nine fields, but here the sixth and seventh
    // say what the call relates and links to.
    void createTicket()
    {
        QString type = text(row("ACTIVITYCOMPANYTYPE"));
        QString company = text(row("ACTIVITYCOMPANYNAME"));
        QString asset;
        // For an asset the row's company name is the name of the asset. The ticket is made out to
        // the customer who owns it, found through the asset master, and the asset itself moves to
        // the eighth field.
        if (type == kCustomerAsset) {
            asset = company;
            company = text(common::ReadFirstRow(QStringLiteral("select first 1 CUSTOMER from CUSTOMERASSETMASTER "
                                                               "where CUSTASSETNAME = :A"),
                                                {{QStringLiteral("A"), asset}})
                               .value(QStringLiteral("CUSTOMER")));
            type = kCustomer;
        }
        // Comes after the row has been read and before the call centre opens.
        centre->setReactivationRefresh();
        const TicketContact c = ticketContact(type, company);
        const QStringList values = {type,    company, c.Contact, c.Phone, c.Email, text(row("CALLRELATESTO")),
                                    text(row("CALLLINKEDTO")), asset, c.Mobile};
        core::CallOpenRoutine(QStringLiteral("ShowCallCentre"), {QString(), values.join(QLatin1Char(';'))});
    }

    void statement()
    {
        const QString customer = companyName();
        if (customer.trimmed().isEmpty())
            return;
        ShowBatchStatementPrinting(CreateSingleCustomerStatement(customer));
    }

    // --- preview toolbar

    void open()
    {
        // Looks up the current kind and calls its routine with arguments shaped for it: a Purchase
        // Order 1001 gives ShowPurchaseOrder with "1001" and false. Kinds without a route do
        // nothing.
        const QString kind = centre->currentKind();
        const QString id = text(row("ACTIVITYID"));
        for (const OpenRoute &r : kOpenRoutes)
            if (kind == QLatin1String(r.kind)) {
                core::CallOpenRoutine(QLatin1String(r.routine), r.args(id));
                return;
            }
    }

    // Prints the current row without a preview. The common settings are made first; then each kind
    // adds its layout name and, where it has them, the conditions for choosing a layout and the
    // e-mail address. Kinds without a branch return before anything is run.
    void print()
    {
        const QString kind = centre->currentKind();
        const QString id = text(row("ACTIVITYID"));
        core::OutputRunArgs args = core::OutputByName(QString(), 0);
        args.DeviceIndex = 0;
        args.Copies = 1;
        args.PrinterName = QStringLiteral("Default");
        args.Preview = false;
        // Hands the document's id to the layout as a quoted pair; id 1001 gives "SCREENPARAM;1001"
        // with the quotes included.
        args.ConditionValues = QStringLiteral("\"SCREENPARAM;") + id + QLatin1Char('"');
        if (kind == QLatin1String("Sales Invoice")) {
            // The left join keeps the invoice even if its customer has no master record; the type
            // and the preference are then null and become empty text.
            const common::FirstRow invoice = common::ReadFirstRow(
                QStringLiteral("select first 1 H.CUSTOMER, C.CUSTOMERTYPE, C.OUTPUTFORINVOICE from SALESINVOICEHEADER H "
                               "left join CUSTOMERMASTER C on C.CUSTOMER = H.CUSTOMER where H.INVOICENUMBER = :N"),
                {{QStringLiteral("N"), id}});
            args.OutputName = QStringLiteral("Invoice");
            args.SpecificFormConditions =
                conditionList({{kCustomer + QStringLiteral(" Type"), text(invoice.value(QStringLiteral("CUSTOMERTYPE")))},
                               {kCustomer, text(invoice.value(QStringLiteral("CUSTOMER")))}});
            reporting::GetInvoiceEmailAddresses(id, args.EmailAddress, args.CCAddress, args.BCCAddress);
            args.PrintOptionsMsg =
                QStringLiteral("Customer Preference: ") + text(invoice.value(QStringLiteral("OUTPUTFORINVOICE")));
        } else if (kind == QLatin1String("Sales Order")) {
            SalesOrderHeaderInfo h;
            ReadSalesOrderHeader(id, h);
            // The status decides between two layouts for the same record: exactly "Quote" prints
            // as a quote, and every other status prints as an order. Job orders follow the same
            // rule below.
            args.OutputName = h.Status == QLatin1String("Quote") ? QStringLiteral("Sales Quote") : QStringLiteral("Sales Order");
            args.SpecificFormConditions = conditionList({{QStringLiteral("Sales Type"), h.OrderType},
                                                         {QStringLiteral("Customer Type"), customerType(h.Customer)},
                                                         {kCustomer, h.Customer}});
            reporting::GetCustomerEmail(h.Customer, h.Email, args.EmailAddress);
        } else if (kind == QLatin1String("Job Order")) {
            JobOrderHeaderInfo h;
            ReadJobOrderHeader(id, h);
            args.OutputName = h.Status == QLatin1String("Quote") ? QStringLiteral("Job Quote") : QStringLiteral("Job Order");
            args.SpecificFormConditions = conditionList({{QStringLiteral("Job Type"), h.JobType},
                                                         {QStringLiteral("Customer Type"), customerType(h.Customer)},
                                                         {kCustomer, h.Customer}});
            reporting::GetOrderCustomerEmail(h.Customer, h.Email, h.JobStyle, args.EmailAddress);
        } else if (kind == QLatin1String("Purchase Order")) {
            PurchaseOrderHeaderInfo h;
            ReadPurchaseOrderHeader(id, h);
            args.OutputName = QStringLiteral("Purchase Order");
            args.SpecificFormConditions = conditionList({{QStringLiteral("Purchase Type"), h.OrderType},
                                                         {QStringLiteral("Supplier Type"), supplierType(h.Supplier)},
                                                         {kSupplier, h.Supplier}});
            reporting::GetSupplierEmail(h.Supplier, h.Email, args.EmailAddress);
        } else if (kind == QLatin1String("Sales Delivery")) {
            // The sales type comes from the order behind the delivery. The left join keeps a
            // delivery without such an order, with an empty sales type in its conditions. The
            // number is compared as an integer, so the id is converted first.
            const common::FirstRow d = common::ReadFirstRow(
                QStringLiteral("select first 1 D.DELIVERYCUSTOMER, D.DELIVERYEMAIL, S.ORDERTYPE from SALESDELIVERYHEADER D "
                               "left join SALESHEADER S on S.ORDERNUMBER = D.ORDERNUMBER where D.DELIVERYNO = :N"),
                {{QStringLiteral("N"), id.trimmed().toInt()}});
            const QString customer = text(d.value(QStringLiteral("DELIVERYCUSTOMER")));
            args.OutputName = QStringLiteral("Delivery Document");
            args.SpecificFormConditions = conditionList({{QStringLiteral("Customer Type"), customerType(customer)},
                                                         {kCustomer, customer},
                                                         {QStringLiteral("Sales Type"),
                                                          text(d.value(QStringLiteral("ORDERTYPE")))}});
            reporting::GetCustomerEmail(customer, text(d.value(QStringLiteral("DELIVERYEMAIL"))), args.EmailAddress);
        } else if (kind == QLatin1String("Assembly Order")) {
            // Needs no conditions and no address, so the layout name and the id set above are
            // enough.
            args.OutputName = QStringLiteral("Assembly Order");
        } else if (kind == QLatin1String("Email")) {
            // E-mails have their own way of printing, so the return skips the run at the end and
            // the settings made above are not used.
            PrintActivityEmail(*centre);
            return;
        } else {
            return;
        }
        core::outputHost().RunOutputByName(args);
    }
};

// Wires everything up in a fixed order: the pointers in Private first, since makeAction and
// buildBars depend on them, then the document actions, the four list actions and last the bars.
// Being a child of the centre's form, the object is destroyed along with it.
TActivityActions::TActivityActions(IActivityCentre &Centre) : QObject(Centre.centreForm()), d(new Private)
{
    d->q = this;
    d->centre = &Centre;
    d->form = Centre.centreForm();
    for (int i = 0; i < dbCount; ++i) {
        d->buttons[i] = d->makeAction(QLatin1String(kDocumentButtons[i].action), QLatin1String(kDocumentButtons[i].caption),
                                      [this, i] { d->newDocument(DocButton(i)); });
        // The user's right to the main action is the right to its button.
        if (ui::TAction *main = common::MainAction(QLatin1String(kDocumentButtons[i].action))) {
            QAction *own = d->buttons[i];
            // The signal below reports changes only, so the present state has to be copied once.
            // After that the button follows the main action, and if there is no main action of
            // that name it stays enabled.
            own->setEnabled(main->isEnabled());
            connect(main, &QAction::enabledChanged, own, &QAction::setEnabled);
        }
    }
    acCreateNote = d->makeAction(QStringLiteral("acCreateNote"), QStringLiteral("Create Note"), [this] { d->createNote(); });
    acSetPriority =
        d->makeAction(QStringLiteral("acSetPriority"), QStringLiteral("Set Priority to True"), [this] { d->setPriority(); });
    acUpdateToActioned = d->makeAction(QStringLiteral("acUpdateToActioned"), QStringLiteral("Update to Actioned"),
                                       [this] { d->updateToActioned(); });
    acCreateTicket =
        d->makeAction(QStringLiteral("acCreateTicket"), QStringLiteral("Create Ticket"), [this] { d->createTicket(); });
    d->buildBars();
}

TActivityActions::~TActivityActions() { delete d; }

// In the order of DocButton, hidden and disabled actions included.
QList<QAction *> TActivityActions::documentActions() const
{
    QList<QAction *> list;
    for (QAction *a : d->buttons)
        list << a;
    return list;
}

// Puts back the captions from the table, for buttons whose text has been changed in the meantime;
// visibility and rights are not touched.
void TActivityActions::setDocumentCaptions()
{
    for (int i = 0; i < dbCount; ++i)
        d->buttons[i]->setText(QLatin1String(kDocumentButtons[i].caption));
}

// Sets the visibility of the buttons from the first table row that lists the type. A type found in
// no row leaves buttons and bars as they were, but the toggle group is released in either case.
void TActivityActions::applyCompanyType(const QString &CompanyType)
{
    for (const TypeButtons &t : kTypeButtons) {
        if (!QString::fromLatin1(t.types).split(QLatin1Char('|')).contains(CompanyType))
            continue;
        const auto &s = t.shown;
        // Pairs each button with its column in the table: direct invoice, payment and deposit
        // share column 6, and the three purchase documents share column 7. For "Sales" column 6 is
        // set and column 7 is not, so the first three show and the other three don't.
        const std::pair<DocButton, int> columns[] = {
            {dbCustomer, 0},       {dbSupplier, 1},        {dbCustomerAsset, 2},   {dbAssemblyOrder, 3},
            {dbSalesOrder, 4},     {dbJobOrder, 5},        {dbDirectInvoice, 6},   {dbPayment, 6},
            {dbDeposit, 6},        {dbPurchaseOrder, 7},   {dbPurchaseReceipt, 7}, {dbPurchaseInvoice, 7},
            {dbEmail, 8},          {dbCallTicket, 9},      {dbHistoryNote, 10}};
        for (const auto &[button, column] : columns)
            d->buttons[button]->setVisible(s[column]);
        acCreateTicket->setVisible(s[11]);
        // Decided by the type alone; the amounts are read later, in customerBalances.
        d->balancesBar->setVisible(CompanyType == kCustomer);
        break;
    }
    // A button left down would go on counting in priorityNotesValue for the new company type. The
    // release is silent, so no refresh starts from here.
    d->releaseGroup();
}

void TActivityActions::releaseGroup() { d->releaseGroup(); }
QWidget *TActivityActions::priorityBar() const { return d->priorityBar; }
QWidget *TActivityActions::balancesBar() const { return d->balancesBar; }

// The place of the pressed button in the group plus one, or 0 when none is down: Display Priority
// Notes gives 1 and Current Balance, the fourth, gives 4. As at most one is down, the first one
// found is the answer.
int TActivityActions::priorityNotesValue() const
{
    for (int i = 0; i < d->group.size(); ++i)
        if (d->group[i]->isChecked())
            return i + 1;
    return 0;
}

// Sets the seven boxes to zero without a query; captions, pressed buttons and the visibility of
// the bar stay as they are.
void TActivityActions::resetBalances() { d->setAmounts({}); }

// Brings both bars and the message line up to date for the company now shown. The three steps
// share one handler, so an exception in one of them skips those after it.
void TActivityActions::listOpened()
{
    core::RunHandler([this] {
        d->priorityCount();
        d->customerBalances();
        d->messageLine();
    });
}

// In the lists for Sales, Jobs and Purchasing no single company is implied by the type, so the
// party comes from a lookup; otherwise it is the company shown. GetCompanyTypeForNewDocument
// branches on the same types, and the two must stay in step or a name would be paired with the
// wrong type.
QString TActivityActions::GetCompanyForNewDocument()
{
    const QString type = d->companyType();
    if (type == QLatin1String("Sales") || type == QLatin1String("Jobs"))
        return common::GetLookupValue(1015);
    if (type == QLatin1String("Purchasing"))
        return common::GetLookupValue(1001);
    return d->companyName();
}

// Translates the list types into the kind of party their documents are for, so "Jobs" gives
// Customer and "Purchasing" gives Supplier. Any other type, such as Customer Asset, is returned
// unchanged.
QString TActivityActions::GetCompanyTypeForNewDocument() const
{
    const QString type = d->companyType();
    if (type == QLatin1String("Sales") || type == QLatin1String("Jobs"))
        return kCustomer;
    if (type == QLatin1String("Purchasing"))
        return kSupplier;
    return type;
}

// The caption shows the opposite of the present state, since it names what a click will do: a
// priority note gets "Set Priority to False". setPriority reads this text back to find the new
// value.
void TActivityActions::setPriorityState(bool Shown, bool IsPriority)
{
    acSetPriority->setVisible(Shown);
    acSetPriority->setText(IsPriority ? QStringLiteral("Set Priority to False") : QStringLiteral("Set Priority to True"));
}

void TActivityActions::openActivity()
{
    core::RunHandler([this] { d->open(); });
}

void TActivityActions::printActivity()
{
    core::RunHandler([this] { d->print(); });
}

} // namespace crm
