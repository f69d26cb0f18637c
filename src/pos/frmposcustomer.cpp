/*
 * Edits the customer details of a sale header in a modal dialog whose controls are bound straight
 * to the caller's dataset. The constructor builds the billing and delivery sides with one shared
 * routine, adds the blocks for terms and sale mode, and wires actions and signals. From then on
 * the header drives the screen: its fieldChanged signal refreshes the values read from the
 * customer master and shows or hides the delivery date. Focus tracking keeps m_lastLookup, which
 * F3 works from. Closing goes through done(), which posts the header first and leaves the dialog
 * open if the row was not stored.
 */
#include "pos/frmposcustomer.h"

#include "pos/posservices.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/pendingbuttonedit.h"
#include "common/recordscreen.h"
#include "common/screenprep.h"
#include "core/documenthost.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "documents/documentservices.h"
#include "documents/ordersettings.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace pos {

namespace {

// Numbers in the lookup catalogue, handed to an editor as its tag by lookupEdit.
constexpr int kCustomerLookup = 1015;
constexpr int kContactLookup = 3001;
constexpr int kTermsLookup = 1006;
constexpr int kLeadSourceLookup = 1031;
constexpr int kFinancialCategoryLookup = 1203;

// Gives an empty string for a closed dataset, a dataset without rows or a column that is not
// there, so callers can compare or look up the result without checks of their own. A blank field
// looks the same to them.
QString saleHeaderText(db::DataSet &Header, const QString &Field)
{
    const db::Field *f = Header.isActive() && !Header.isEmpty() ? Header.findField(Field) : nullptr;
    return f ? f->asString() : QString();
}

// One captioned row of a block: the editor named for scripts and tests,
// its caption as its accessible name.
template <class Editor>
Editor *addRow(QFormLayout *Form, QWidget *Parent, const char *Name, const QString &Caption, Editor *E)
{
    E->setObjectName(QLatin1String(Name));
    auto *label = new QLabel(Caption, Parent);
    if (!Caption.isEmpty()) {
        label->setBuddy(E);
        E->setAccessibleName(Caption);
    }
    Form->addRow(label, E);
    return E;
}

// A row whose editor shows and takes one field of the header.
template <class Editor>
Editor *boundRow(QFormLayout *Form, QWidget *Parent, const char *Name, const QString &Caption, db::DataSet &Header,
                 const char *Field)
{
    auto *e = addRow(Form, Parent, Name, Caption, new Editor(Parent));
    e->setDataBinding(&Header, QLatin1String(Field));
    return e;
}
// Pointers to the two instantiations, so that a call needs no template argument.
constexpr auto boundEdit = boundRow<ui::TDBEdit>;
constexpr auto dateEdit = boundRow<ui::TDBDateEdit>;

// A lookup field of the lookup catalogue; Param names where a
// parameterised lookup takes its parameter.
ui::TButtonEdit *lookupEdit(QFormLayout *Form, QWidget *Parent, const char *Name, const QString &Caption,
                            db::DataSet &Header, const char *Field, int Lookup, const QString &Param = QString())
{
    auto *e = addRow(Form, Parent, Name, Caption, new ui::TButtonEdit(Parent));
    e->setRepositoryItem(core::kEditOneButtonLookup);
    e->setTag(Lookup);
    // The parameter travels as the first of two button captions. For the billing contact it is
    // "ST;edtBillingCustomer", which ends in the object name of the customer editor, so renaming
    // that editor breaks the contact lookup.
    if (!Param.isEmpty())
        e->buttonCaptions = QStringList{Param, QString()};
    e->setDataBinding(&Header, QLatin1String(Field));
    return e;
}

// For values that are not columns of the header: the editor has no binding and the refresh methods
// set its text. Without focus it can't take F3 away from the field last entered.
QLineEdit *shownOnly(QFormLayout *Form, QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *e = addRow(Form, Parent, Name, Caption, new QLineEdit(Parent));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Form is overwritten with the new group's layout. The constructor reuses one variable for all
// blocks, so the rows of a block must be added before the next call.
QGroupBox *block(QWidget *Parent, const char *Name, const QString &Caption, QFormLayout *&Form)
{
    auto *g = new QGroupBox(Caption, Parent);
    g->setObjectName(QLatin1String(Name));
    Form = new QFormLayout(g);
    Form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return g;
}

} // namespace

// Both sides of the address: the customer, its address lines (the first
// with the address pick), city, state, code, country, phones, e-mail and
// contact, in the order the operator reads them off a docket.
struct AddressSide {
    // Plain pointers to widgets that their Qt parent owns; the struct only carries them from
    // buildSide to the constructor and can then be dropped.
    ui::TButtonEdit *customer, *address1, *contact;
    ui::TDBEdit *address2, *address3, *city, *state, *code, *country, *phone, *fax, *email;
    QLineEdit *mobile;
};

// Composes object names and column names from a prefix and a common ending: for billing, "City"
// gives edtBillingCity and "CITY" gives BILLINGCITY. This rests on the header having the same
// endings for both sides; a column found on one side only can't be added here without a condition.
static AddressSide buildSide(QFormLayout *Form, QWidget *Parent, db::DataSet &Header, bool Billing)
{
    const QString side = Billing ? QStringLiteral("Billing") : QStringLiteral("Delivery");
    const QByteArray prefix = Billing ? "edtBilling" : "edtDelivery";
    const QByteArray column = Billing ? "BILLING" : "DELIVERY";
    // The result is a temporary that lives to the end of the calling statement, so constData() is
    // good for the call but must not be kept by the helper that receives it.
    const auto name = [&](const char *n) { return prefix + n; };
    const auto field = [&](const char *c) { return column + c; };
    AddressSide s{};
    s.customer = lookupEdit(Form, Parent, name("Customer").constData(), side + QStringLiteral(" Customer"), Header,
                            field("CUSTOMER").constData(), kCustomerLookup);
    // Not made by lookupEdit, since it has no number in the catalogue: its button is connected to
    // pickAddress in the constructor.
    s.address1 = addRow(Form, Parent, name("Address1").constData(), QStringLiteral("Address"),
                        new ui::TButtonEdit(Parent, 1));
    s.address1->setDataBinding(&Header, QString::fromLatin1(field("ADDRESS1")));
    s.address1->setToolTip(QStringLiteral("Select a Delivery Address"));
    s.address2 = boundEdit(Form, Parent, name("Address2").constData(), QString(), Header, field("ADDRESS2").constData());
    s.address3 = boundEdit(Form, Parent, name("Address3").constData(), QString(), Header, field("ADDRESS3").constData());
    s.city = boundEdit(Form, Parent, name("City").constData(), QStringLiteral("City"), Header, field("CITY").constData());
    s.state = boundEdit(Form, Parent, name("State").constData(), QStringLiteral("State"), Header,
                        field("STATE").constData());
    s.code = boundEdit(Form, Parent, name("PostalCode").constData(), QStringLiteral("Code"), Header,
                       field("POSTALCODE").constData());
    s.country = boundEdit(Form, Parent, name("Country").constData(), QStringLiteral("Country"), Header,
                          field("COUNTRY").constData());
    s.phone = boundEdit(Form, Parent, name("Phone").constData(), QStringLiteral("Ph"), Header, field("PHONE").constData());
    s.fax = boundEdit(Form, Parent, name("Fax").constData(), QStringLiteral("Fax"), Header, field("FAX").constData());
    s.mobile = shownOnly(Form, Parent, name("Mobile").constData(), QStringLiteral("Mob"));
    s.email = boundEdit(Form, Parent, name("Email").constData(), QStringLiteral("Email Address"), Header,
                        field("EMAIL").constData());
    // The contacts offered are those of the customer in the box above.
    s.contact = lookupEdit(Form, Parent, name("Contact").constData(), QStringLiteral("Contact"), Header,
                           field("CONTACT").constData(), kContactLookup,
                           QStringLiteral("ST;") + QString::fromLatin1(name("Customer")));
    // The element type is spelled out because the list mixes two editor classes, from which the
    // compiler could not deduce a common one.
    for (QLineEdit *e : std::initializer_list<QLineEdit *>{s.customer, s.address1, s.address2, s.address3, s.email,
                                                           s.contact})
        e->setMinimumWidth(220);
    return s;
}

// The bindings keep the address of Header, so the dataset must outlive the dialog. Within this
// body the name means the parameter, which hides the member; lambdas that run later reach the
// member through this.
TfrmPOSCustomer::TfrmPOSCustomer(db::DataSet &Header, QWidget *parent) : QDialog(parent), Header(Header)
{
    setObjectName(QStringLiteral("frmPOSCustomer"));
    setWindowTitle(QStringLiteral("POS Customer"));
    setModal(true);
    auto *column = new QVBoxLayout(this);
    auto *blocks = new QHBoxLayout;
    column->addLayout(blocks);

    QFormLayout *form = nullptr;
    grpBilling = block(this, "grpBilling", QStringLiteral("Billing"), form);
    const AddressSide billing = buildSide(form, grpBilling, Header, true);
    // Belongs to the billing form, so it is added before the next block() call points form at
    // another group. The delivery side has no price level.
    edtPriceLevel = shownOnly(form, grpBilling, "edtPriceLevel", QStringLiteral("Price Level"));
    blocks->addWidget(grpBilling, 0, Qt::AlignTop);
    edtBillingCustomer = billing.customer;
    edtBillingAddress1 = billing.address1;
    edtBillingAddress2 = billing.address2;
    edtBillingAddress3 = billing.address3;
    edtBillingCity = billing.city;
    edtBillingState = billing.state;
    edtBillingPostalCode = billing.code;
    edtBillingCountry = billing.country;
    edtBillingPhone = billing.phone;
    edtBillingFax = billing.fax;
    edtBillingMobile = billing.mobile;
    edtBillingEmail = billing.email;
    edtBillingContact = billing.contact;

    grpDelivery = block(this, "grpDelivery", QStringLiteral("Delivery"), form);
    const AddressSide delivery = buildSide(form, grpDelivery, Header, false);
    blocks->addWidget(grpDelivery, 0, Qt::AlignTop);
    edtDeliveryCustomer = delivery.customer;
    edtDeliveryAddress1 = delivery.address1;
    edtDeliveryAddress2 = delivery.address2;
    edtDeliveryAddress3 = delivery.address3;
    edtDeliveryCity = delivery.city;
    edtDeliveryState = delivery.state;
    edtDeliveryPostalCode = delivery.code;
    edtDeliveryCountry = delivery.country;
    edtDeliveryPhone = delivery.phone;
    edtDeliveryFax = delivery.fax;
    edtDeliveryMobile = delivery.mobile;
    edtDeliveryEmail = delivery.email;
    edtDeliveryContact = delivery.contact;

    // The billing e-mail opens a new message to its address.
    QAction *mail = edtBillingEmail->addAction(style()->standardIcon(QStyle::SP_DirLinkIcon), QLineEdit::TrailingPosition);
    mail->setObjectName(QStringLiteral("actOpenBillingEmail"));
    mail->setToolTip(QStringLiteral("Open"));
    // The address is taken from the header's field at the click, not from the text in the editor.
    // this->Header is needed because the lambda captures only this, while the bare name would mean
    // the constructor's parameter.
    connect(mail, &QAction::triggered, this, [this] {
        core::RunHandler([this] { core::outputHost().ComposeEmailTo(saleHeaderText(this->Header, QStringLiteral("BILLINGEMAIL")), false); });
    });

    auto *right = new QVBoxLayout;
    blocks->addLayout(right);
    grpCommercial = block(this, "grpCommercial", QStringLiteral("Commercial"), form);
    edtTerms = lookupEdit(form, grpCommercial, "edtTerms", QStringLiteral("Terms"), Header, "CREDITTERM", kTermsLookup);
    edtLeadSource = lookupEdit(form, grpCommercial, "edtLeadSource", QStringLiteral("Lead Source"), Header, "LEADSOURCE",
                               kLeadSourceLookup);
    chkExcludeFromPricingMatrix = new ui::TDBCheckBox(QStringLiteral("No Pricing Matrix Rules"), grpCommercial);
    chkExcludeFromPricingMatrix->setObjectName(QStringLiteral("chkExcludeFromPricingMatrix"));
    chkExcludeFromPricingMatrix->setDataBinding(&Header, QStringLiteral("EXCLUDEFROMPRICINGMATRIX"));
    // The check box carries its own caption, hence the empty label.
    form->addRow(QString(), chkExcludeFromPricingMatrix);
    memInstructions = addRow(form, grpCommercial, "memInstructions", QStringLiteral("Instructions"),
                             new ui::TDBMemo(grpCommercial));
    memInstructions->setDataBinding(&Header, QStringLiteral("SALENOTES"));
    memInstructions->setFixedHeight(90);
    right->addWidget(grpCommercial);

    grpRetail = block(this, "grpRetail", QStringLiteral("Retail"), form);
    cbxDeliveryMode = addRow(form, grpRetail, "cbxDeliveryMode", QStringLiteral("Delivery Mode"),
                             new ui::TDBComboBox(grpRetail));
    // applyDeliveryMode compares against "Pickup" and "Deliver" literally, so a value changed here
    // has to change there as well.
    cbxDeliveryMode->setValues({QStringLiteral("Counter"), QStringLiteral("Pickup"), QStringLiteral("Deliver")});
    cbxDeliveryMode->setDataBinding(&Header, QStringLiteral("DELIVERYMODE"));
    // FIRSTDATE is bound three times: as delivery date here, as required date for a workshop sale
    // and as start date for a layby. PURCHASEREFERENCE is shared by the same three blocks and
    // POSREFERENCE by the last two. Only one of these blocks is visible at a time, so the sale's
    // mode decides what the column means.
    dtDeliveryDate = dateEdit(form, grpRetail, "dtDeliveryDate", QStringLiteral("Delivery Date"), Header, "FIRSTDATE");
    // addRow does not return the label it makes, so it is fetched back from the form; it has to
    // disappear together with the editor.
    lblDeliveryDate = qobject_cast<QLabel *>(form->labelForField(dtDeliveryDate));
    edtRetailPurchaseRef = boundEdit(form, grpRetail, "edtRetailPurchaseRef", QStringLiteral("Purchase Ref"), Header,
                                     "PURCHASEREFERENCE");
    edtFinancialCategory = lookupEdit(form, grpRetail, "edtFinancialCategory", QStringLiteral("Financial Category"),
                                      Header, "FINANCIALCATEGORY", kFinancialCategoryLookup);
    right->addWidget(grpRetail);

    grpWorkshop = block(this, "grpWorkshop", QStringLiteral("Workshop"), form);
    edtWorkshopReference = boundEdit(form, grpWorkshop, "edtWorkshopReference", QStringLiteral("Reference"), Header,
                                     "POSREFERENCE");
    dtRequiredDate = dateEdit(form, grpWorkshop, "dtRequiredDate", QStringLiteral("Required Date"), Header, "FIRSTDATE");
    edtWorkshopPurchaseRef = boundEdit(form, grpWorkshop, "edtWorkshopPurchaseRef", QStringLiteral("Purchase Ref"),
                                       Header, "PURCHASEREFERENCE");
    right->addWidget(grpWorkshop);

    grpLayby = block(this, "grpLayby", QStringLiteral("Layby"), form);
    dtLaybyStart = dateEdit(form, grpLayby, "dtLaybyStart", QStringLiteral("Layby Start"), Header, "FIRSTDATE");
    dtLaybyEnd = dateEdit(form, grpLayby, "dtLaybyEnd", QStringLiteral("Layby End"), Header, "SECONDDATE");
    edtLaybyReference = boundEdit(form, grpLayby, "edtLaybyReference", QStringLiteral("Reference"), Header,
                                  "POSREFERENCE");
    edtLaybyPurchaseRef = boundEdit(form, grpLayby, "edtLaybyPurchaseRef", QStringLiteral("Purchase Ref"), Header,
                                    "PURCHASEREFERENCE");
    right->addWidget(grpLayby);
    right->addStretch();
    // Room for a term, a category or a reference as long as the customer
    // boxes beside them show.
    for (QGroupBox *g : {grpCommercial, grpRetail, grpWorkshop, grpLayby})
        g->setMinimumWidth(340);

    // The actions and their buttons.
    auto *buttons = new QHBoxLayout;
    column->addLayout(buttons);
    // No button is passed to AddWindowAction here, so clicks and the enabled state are connected
    // by hand below.
    const auto action = [this](const char *name, const QString &caption, Qt::Key key, std::function<void()> work) {
        return AddWindowAction(*this, name, caption, key, std::move(work));
    };
    const auto button = [this, buttons](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        // A press leaves the focus on the field last entered, which F3's
        // lookup goes by.
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
        return b;
    };
    acLookup = action("acLookup", QStringLiteral("Lookup (F3)"), Qt::Key_F3, [this] { acLookupExecute(); });
    acCustomers = action("acCustomers", QStringLiteral("Customers (F4)"), Qt::Key_F4, [this] { acCustomersExecute(); });
    btnLookup = button("btnLookup", acLookup->text());
    btnCustomers = button("btnCustomers", acCustomers->text());
    buttons->addStretch();
    btnClose = button("btnClose", QStringLiteral("Close"));
    connect(btnLookup, &QPushButton::clicked, acLookup, &QAction::trigger);
    connect(btnCustomers, &QPushButton::clicked, acCustomers, &QAction::trigger);
    // Close accepts, but the header is posted for a rejection too, since done() makes no
    // difference between them.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // changed also fires for other properties of the action, such as its text; copying the same
    // enabled state again does no harm.
    connect(acLookup, &QAction::changed, btnLookup, [this] { btnLookup->setEnabled(acLookup->isEnabled()); });
    connect(acCustomers, &QAction::changed, btnCustomers,
            [this] { btnCustomers->setEnabled(acCustomers->isEnabled()); });
    // Nothing has been entered yet, so there is nothing to look up. Placed after the connections
    // above, because it is the changed signal that takes the button along.
    acLookup->setEnabled(false);

    for (ui::TButtonEdit *address : {edtBillingAddress1, edtDeliveryAddress1}) {
        // Worked out per editor and captured by value, so each connection keeps its own side after
        // the loop has ended.
        const bool billingSide = address == edtBillingAddress1;
        connect(address, &ui::TButtonEdit::buttonClicked, this, [this, billingSide](int index) {
            if (index == 0)
                core::RunHandler([this, billingSide] { pickAddress(billingSide); });
        });
    }
    // F3 serves the field last entered among these; entering any other
    // field leaves it nothing to look up.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus that leaves the application or goes to another window, such as a lookup opened
        // from here, keeps the remembered field, so F3 still knows its target afterwards.
        if (!now || now->window() != this)
            return;
        ui::TButtonEdit *served = nullptr;
        // The focus may sit on a child widget inside a button edit, which counts as the edit
        // itself.
        for (ui::TButtonEdit *e : {edtBillingCustomer, edtBillingContact, edtDeliveryCustomer, edtDeliveryContact,
                                   edtBillingAddress1, edtDeliveryAddress1})
            if (now == e || e->isAncestorOf(now))
                served = e;
        // Entering the city, say, stores null here and switches F3 off, and its button with it.
        m_lastLookup = served;
        acLookup->setEnabled(served != nullptr);
    });
    // Reacts to a change of the field from whatever source, not just from typing here. With this
    // as the context object the connection ends with the dialog, while the header lives on.
    connect(&Header, &db::DataSet::fieldChanged, this, [this](const QString &name) {
        if (name == QLatin1String("BILLINGCUSTOMER"))
            refreshBillingCustomer();
        else if (name == QLatin1String("DELIVERYCUSTOMER"))
            refreshDeliveryCustomer();
        else if (name == QLatin1String("DELIVERYMODE"))
            applyDeliveryMode();
    });

    // What this user may do here.
    chkExcludeFromPricingMatrix->setVisible(documents::orderPriceSettings().AllowPricingMatrixExclusion);
    const bool customers = common::MainActionEnabled(QStringLiteral("acCustomers"));
    // The right to open the customer master also governs the terms: without it the term is shown
    // but can't be edited.
    acCustomers->setEnabled(customers);
    btnCustomers->setEnabled(customers);
    edtTerms->setEnabled(customers);

    // One mode block, by the sale's mode.
    const QString mode = saleHeaderText(Header, QStringLiteral("SALESMODE"));
    const bool workshop = mode == QLatin1String("Workshop");
    const bool layby = mode == QLatin1String("Layby");
    grpWorkshop->setVisible(workshop);
    grpLayby->setVisible(layby);
    // Any mode other than the two named ones falls to the retail block, an empty one included. For
    // "Layby", workshop is false and layby true, so only grpLayby shows.
    grpRetail->setVisible(!workshop && !layby);
    // fieldChanged reports later changes only, so the values the header already holds are applied
    // once here.
    applyDeliveryMode();
    refreshBillingCustomer();
    refreshDeliveryCustomer();
}

void TfrmPOSCustomer::applyDeliveryMode()
{
    const QString mode = saleHeaderText(Header, QStringLiteral("DELIVERYMODE"));
    // "Counter" and an empty mode have no date to show. The row is merely hidden: whatever
    // FIRSTDATE holds stays in the header.
    const bool dated = mode == QLatin1String("Pickup") || mode == QLatin1String("Deliver");
    dtDeliveryDate->setVisible(dated);
    if (lblDeliveryDate)
        lblDeliveryDate->setVisible(dated);
}

void TfrmPOSCustomer::refreshBillingCustomer()
{
    const QString customer = saleHeaderText(Header, QStringLiteral("BILLINGCUSTOMER"));
    // Reads one column of the CUSTOMERMASTER row whose CUSTOMER is the billing code. The results
    // are only shown, never written to the header, so they follow the master rather than the sale.
    const auto read = [&customer](const char *column) {
        return core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"), QLatin1String(column), customer,
                                        QStringLiteral("CUSTOMER"), true);
    };
    edtPriceLevel->setText(read("PRICELEVEL"));
    edtBillingMobile->setText(read("CUSTOMERMOBILE"));
}

// Counterpart of refreshBillingCustomer for the mobile number alone.
void TfrmPOSCustomer::refreshDeliveryCustomer()
{
    edtDeliveryMobile->setText(core::GetFieldValueByKey(QStringLiteral("CUSTOMERMASTER"),
                                                        QStringLiteral("CUSTOMERMOBILE"),
                                                        saleHeaderText(Header, QStringLiteral("DELIVERYCUSTOMER")),
                                                        QStringLiteral("CUSTOMER"), true));
}

void TfrmPOSCustomer::acLookupExecute()
{
    if (!m_lastLookup)
        return;
    // A local copy, because setFocus below can set off the focus handler, which rewrites
    // m_lastLookup. The QPointer also covers an editor destroyed while the click is being handled,
    // hence the second test before the focus is put back.
    QPointer<ui::TButtonEdit> target = m_lastLookup;
    target->setFocus();
    target->clickButton(0);
    if (target)
        target->setFocus();
}

void TfrmPOSCustomer::acCustomersExecute()
{
    // Asked again at each call, since the action's enabled state was set once, when the dialog was
    // built.
    if (!common::MainActionEnabled(QStringLiteral("acCustomers")))
        return;
    // The customer the master shows when it closes comes back into the
    // billing customer.
    common::SetPendingButtonEdit(edtBillingCustomer);
    // The master is opened by its registered name, with the present billing customer as the first
    // argument and this dialog as the last. The editor that is to receive the choice has to be
    // registered before this call.
    core::CallOpenRoutine(QStringLiteral("ShowCustomerMaster"),
                          {saleHeaderText(Header, QStringLiteral("BILLINGCUSTOMER")), false,
                           QVariant::fromValue<QObject *>(this)});
    // The master is a screen of its own; it takes input while this modal
    // dialog waits for the customer chosen there.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != this && w->objectName() == QLatin1String("frmCustomerMaster") && w->isVisible() && w->windowHandle()
            && windowHandle())
            w->windowHandle()->setTransientParent(windowHandle());
}

// Serves both sides from the same table of delivery addresses; Billing decides whose customer is
// used and which columns are filled.
void TfrmPOSCustomer::pickAddress(bool Billing)
{
    const QString side = Billing ? QStringLiteral("BILLING") : QStringLiteral("DELIVERY");
    const QString customer = saleHeaderText(Header, side + QStringLiteral("CUSTOMER"));
    // The list is restricted to one customer's addresses, so without a code there is nothing to
    // offer.
    if (customer.trimmed().isEmpty())
        return;
    QString chosen;
    // Columns, T/F flags and captions are three parallel lists of thirteen entries, matched by
    // position: the two F entries stand for CUSTOMER and SYSUNIQUEID. A column added to one list
    // needs its entry in the other two. The customer code is passed as a parameter rather than
    // pasted into the condition, so a quote in it does no harm.
    common::LookupRecord(QStringLiteral("CUSTOMERDADDRESSES"),
                         QStringLiteral("DELIVERYNAME,CUSTOMER,DELIVERYADDRESS1,DELIVERYADDRESS2,DELIVERYADDRESS3,"
                                        "DELIVERYCONTACT,DELIVERYPHONE,DELIVERYFAX,DELIVERYCITY,DELIVERYSTATE,"
                                        "DELIVERYPOSTALCODE,DELIVERYCOUNTRY,SYSUNIQUEID"),
                         QStringLiteral("T,F,T,T,T,T,T,T,T,T,T,T,F,"),
                         QStringLiteral("Delivery Name,Customer Name,Address 1,Address 2,Address 3,Contact,Phone,Fax,"
                                        "City,State,Post Code,Country,ID,"),
                         QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"),
                         QStringLiteral("Select a Delivery Address"), QString(), QStringLiteral("CUSTOMER=:CUSTOMER"),
                         QStringLiteral("DELIVERYNAME"), QString(), QString(), QString(), -1, chosen,
                         {{QStringLiteral("CUSTOMER"), customer}});
    bool isKey = false;
    // Takes the text before the first semicolon as the key: "1042;x" gives 1042. If nothing was
    // chosen the text is empty, the conversion fails, isKey is false and the header stays
    // untouched.
    const qint64 id = chosen.section(QLatin1Char(';'), 0, 0).trimmed().toLongLong(&isKey);
    core::DeliveryAddress address;
    // isKey is tested first, so the 0 left by a failed conversion is never looked up.
    if (!isKey || !documents::GetDeliveryAddressByID(id, true, address))
        return;
    ApplyPickedAddress(Header, side, address);
}

// Returns true only when the header is out of edit state after the post. The order matters: text
// still being typed is taken into the field first, then refused text is checked, and only then is
// the row posted.
bool TfrmPOSCustomer::postHeader()
{
    // A code still being typed is checked and taken first, as a save
    // from the keyboard does.
    if (!ui::commitFocusedButtonEdit(this) || ui::refuseSaveOverRefusedText(this, {&Header}))
        return false;
    // Starts as false and is set after the post inside the handler, so an exception thrown by the
    // post skips the assignment and counts as not posted.
    bool posted = false;
    core::RunHandler([&] {
        common::PostDataSetWithRetry(Header);
        posted = !Header.isEditing();
    });
    return posted;
}

// Esc and the window's close come here as well as the Close button, so there is no way out that
// discards the edits. Returning without calling QDialog::done is what keeps the dialog open after
// a failed post.
void TfrmPOSCustomer::done(int r)
{
    if (!postHeader())
        return;
    QDialog::done(r);
}

void ApplyPickedAddress(db::DataSet &Header, const QString &Side, const core::DeliveryAddress &Address)
{
    // Comes before the first setValue, so the header is in edit state when its fields are written.
    common::EnsureDataSetEditing(Header);
    // Pairs a column ending with a pointer to the matching text, which avoids copies and is valid
    // because Address outlives the loop.
    const std::pair<const char *, const QString *> columns[] = {
        {"ADDRESS1", &Address.Address1}, {"ADDRESS2", &Address.Address2}, {"ADDRESS3", &Address.Address3},
        {"POSTALCODE", &Address.PostalCode}, {"STATE", &Address.State}, {"CITY", &Address.City},
        {"COUNTRY", &Address.Country}, {"CONTACT", &Address.Contact}, {"PHONE", &Address.Phone},
        {"FAX", &Address.Fax}};
    // With Side "DELIVERY", the ending "CITY" writes DELIVERYCITY. All ten columns are set even
    // when the picked value is blank, so nothing of the former address remains among them; the
    // customer code and e-mail are not touched.
    for (const auto &[column, value] : columns)
        Header.fieldByName(Side + QLatin1String(column)).setValue(*value);
}

void ShowPOSCustomer(db::DataSet &Header, QWidget *Parent)
{
    static QPointer<TfrmPOSCustomer> instance;
    // The dialog edits the current row, so a closed or empty header opens nothing, and the caller
    // is not told.
    if (!Header.isActive() || Header.isEmpty())
        return;
    common::RunModalScreen(instance, [&] { return new TfrmPOSCustomer(Header, Parent); }, {});
}

} // namespace pos
