/*
 * Runs the modal dialog in which a sale is paid and finished. The tender lines live in a dataset
 * over POSPAYMENTS that the dialog owns, while the sale header dataset belongs to the caller and
 * is edited in place. Changes to the lines lead to RecalculatePaymentTotals, which rewrites the
 * header's amounts and then refreshes the figures, the Finish button and the customer display from
 * them. Finish checks the sale, posts it and stores its new status; closing the dialog posts
 * whatever is still being edited. The flags Adjusting, FillingLine and Recalculating keep the
 * form's own writes from setting off the dataset handlers again.
 */
#include "pos/frmpospayment.h"

#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/reportprocessing.h"
#include "common/screenprep.h"
#include "core/coresettings.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "core/scripthost.h"
#include "core/workstation.h"
#include "documents/creditstatus.h"
#include "documents/possessions.h"
#include "documents/document.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "pos/posservices.h"
#include "pos/paymentrules.h"
#include "pos/frmpaymentmethod.h"
#include "pos/posdevices.h"
#include "pos/pospostpaidsale.h"
#include "pos/posprinting.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

namespace {

// One number serves as the tag of the grid column, the tag of its button editor and the index
// given to LookupRecordByIndex, so the three stay in step.
constexpr int kPaymentMethodLookup = 1140;
// Both heights are unscaled; showStyle passes them through ScaleToScreenDPI.
constexpr int kCashSaleHeight = 461;
constexpr int kOnAccountHeight = 125;

const char *const kPostedMessage = "This payment has been posted - enter a reversing payment";
const char *const kNoMethodMessage = "Please select a payment method";
const char *const kNoSuchMethodMessage = "Sorry - This Payment Method does not exist";

// The condition of the methods offered at a site (parameter SITE).
const char *const kOfferedCondition =
    "AVAILABLEINPOS = 1 and METHODSTATUS = 'Active' and (coalesce(POSRESTRICTTOSITE, 0) = 0 or "
    "(POSRESTRICTTOSITE = 1 and POSSITENAME = :SITE))";

// The reference lets ShowPOSPayment hand the pointer itself to RunModalScreen. A QPointer turns
// null when the dialog is destroyed, so OpenPosPaymentScreen cannot return a dangling pointer.
QPointer<TfrmPOSPayment> &openPaymentForm()
{
    static QPointer<TfrmPOSPayment> form;
    return form;
}

// Also used for percentages, which go through the same conversion as amounts.
db::Money amountOf(const QVariant &v)
{
    return documents::decimalValue(v);
}

// Rounds for display only: a header value of 12.3456 is shown as 12.35, and the header keeps
// 12.3456.
QString shownAmount(const db::Money &m)
{
    return m.rounded(2).toString();
}

QLineEdit *figureBox(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}

// Without a focus policy a click does not take the focus away from the grid cell or box the
// operator is working in.
QPushButton *payButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// Only builds the dialog; no data is read until the first show event calls opening(). The two
// datasets are borrowed from the caller and must outlive the dialog.
TfrmPOSPayment::TfrmPOSPayment(db::SqlDataSet *SaleHeader, db::SqlDataSet *SaleLines, const QString &Port,
                               bool IsPayOnly, bool HasRemaining, QWidget *parent)
    : QDialog(parent), DrawerPort(Port), PayOnly(IsPayOnly), HasRemainingLines(HasRemaining), qryHeader(SaleHeader),
      qryLines(SaleLines)
{
    setObjectName(QStringLiteral("frmPOSPayment"));
    setWindowTitle(QStringLiteral("POS Payment"));
    setModal(true);

    qryPOSPayments = new db::SqlDataSet(&core::companyDatabase(), this);
    qryPOSPayments->setObjectName(QStringLiteral("qryPOSPayments"));
    qryPOSPayments->setSelectSql(
        QStringLiteral("select * from POSPAYMENTS where SALENUMBER = :SALENUMBER order by SYSUNIQUEID"));
    qryPOSPayments->setUpdateTable(QStringLiteral("POSPAYMENTS"));
    qryPOSPayments->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryPOSPayments->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    qryPOSPayments->setTransaction(core::companyReadTransaction());
    qryPOSPayments->setUpdateTransaction(core::companyWriteTransaction());
    qryPOSPayments->fetchSize = 0;

    // Ties the new line to the sale and fills the figures, so that a total taken before the
    // operator types anything counts the line as zero. A new line carries no earlier surcharge,
    // hence the reset of LineChargeBeforeEdit.
    qryPOSPayments->onNewRecord = [this](db::DataSet &ds) {
        ds.fieldByName(QStringLiteral("SALENUMBER")).setValue(qryHeader->fieldByName(QStringLiteral("SALENUMBER")).value());
        ds.fieldByName(QStringLiteral("RECEIPTPRINTED")).setValue(0);
        ds.fieldByName(QStringLiteral("AUTOPAYMENT")).setValue(0);
        ds.fieldByName(QStringLiteral("PAYMENTAMOUNT")).setValue(QVariant::fromValue(db::Money(0)));
        ds.fieldByName(QStringLiteral("CHARGEPERCENT")).setValue(QVariant::fromValue(db::Decimal(0)));
        ds.fieldByName(QStringLiteral("CHARGEAMOUNT")).setValue(QVariant::fromValue(db::Money(0)));
        ds.fieldByName(QStringLiteral("PAYMENTDATE")).setValue(QDate::currentDate());
        LineChargeBeforeEdit = db::Money(0);
    };
    qryPOSPayments->beforeEdit = [](db::DataSet &ds) {
        // A posted tender is reversed by a new line, never changed.
        if (ds.fieldByName(QStringLiteral("RECEIPTPRINTED")).asInt() == 1)
            throw db::Abort();
    };
    // Keeps the surcharge the line had when its edit began. methodChanged needs it together with
    // the new percent to rebase the amount when the method changes.
    qryPOSPayments->afterEdit = [this](db::DataSet &ds) {
        LineChargeBeforeEdit = amountOf(ds.fieldByName(QStringLiteral("CHARGEAMOUNT")).value());
    };
    // Last check before a line is stored: a blank method is refused here, because the cell editor
    // lets empty text through.
    qryPOSPayments->beforePost = [](db::DataSet &ds) {
        if (ds.fieldByName(QStringLiteral("PAYMENTMETHOD")).value().toString().trimmed().isEmpty())
            throw core::RecordRefused(QString::fromLatin1(kNoMethodMessage));
        // The surcharge part is never typed: it follows the amount and percent.
        ds.fieldByName(QStringLiteral("CHARGEAMOUNT"))
            .setValue(QVariant::fromValue(ChargeAmountOf(amountOf(ds.fieldByName(QStringLiteral("PAYMENTAMOUNT")).value()),
                                                         amountOf(ds.fieldByName(QStringLiteral("CHARGEPERCENT")).value()))));
    };
    // AddPaymentLine and methodChanged clear their flags just before they post, so their finished
    // line still reaches this recalculation.
    qryPOSPayments->afterPost = [this](db::DataSet &) {
        if (!FillingLine && !Adjusting)
            RecalculatePaymentTotals();
    };
    // Guards deletions that do not come through acDeleteExecute, such as the loop in
    // SetPaymentStyle, which stops at a posted tender because of this exception.
    qryPOSPayments->beforeDelete = [](db::DataSet &ds) {
        if (ds.fieldByName(QStringLiteral("RECEIPTPRINTED")).asInt() == 1) {
            core::ShowInformationMessage(QString::fromLatin1(kPostedMessage));
            throw db::Abort();
        }
    };
    // While SetPaymentStyle clears the whole list Adjusting is set, and the totals are taken once
    // at the end instead of after each line.
    qryPOSPayments->afterDelete = [this](db::DataSet &) {
        if (!Adjusting)
            RecalculatePaymentTotals();
    };
    // A method change is handled even while FillingLine is set, because AddPaymentLine depends on
    // methodChanged to fill CHARGEPERCENT. An amount change is ignored then, as the line is not
    // complete yet.
    qryPOSPayments->onFieldChange = [this](db::DataSet &, db::Field &f) {
        if (Adjusting)
            return;
        if (f.name() == QLatin1String("PAYMENTMETHOD"))
            methodChanged(f);
        else if (f.name() == QLatin1String("PAYMENTAMOUNT") && !FillingLine)
            RecalculatePaymentTotals();
    };

    // The order matters: buildActions attaches to the buttons made by buildPanels, and
    // updateActions, connected below, uses the actions without checking them for null.
    buildPanels();
    buildActions();
    connect(qryPOSPayments, &db::DataSet::stateChanged, this, [this] { updateActions(); });
    connect(qryPOSPayments, &db::DataSet::rowInserted, this, [this] { updateActions(); });
    connect(qryPOSPayments, &db::DataSet::rowRemoved, this, [this] { updateActions(); });
    connect(qryPOSPayments, &db::DataSet::opened, this, [this] { updateActions(); });
}

// The editor item is registered by raw pointer but owned by this dialog, so it has to leave the
// registry before the unique_ptr frees it.
TfrmPOSPayment::~TfrmPOSPayment()
{
    if (m_methodEditor)
        ui::unregisterButtonEditorItem(m_methodEditor.get());
}

// Creates the widgets for both payment styles at once; showStyle later decides which of them are
// seen. The method buttons start hidden and empty until LoadPaymentMethodButtons fills them.
void TfrmPOSPayment::buildPanels()
{
    auto *outer = new QHBoxLayout(this);
    pnlMethods = new QWidget(this);
    pnlMethods->setObjectName(QStringLiteral("pnlMethods"));
    auto *methods = new QVBoxLayout(pnlMethods);
    methods->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 12; ++i) {
        // btnPM_1 … btnPM_12
        btnPM[i] = payButton(pnlMethods, "btnPM", QString());
        btnPM[i]->setObjectName(QStringLiteral("btnPM_%1").arg(i + 1));
        btnPM[i]->hide();
        methods->addWidget(btnPM[i]);
        // The button's text is read at the moment of the click and used as the method code. A
        // caption other than the code would therefore put a wrong method on the line.
        connect(btnPM[i], &QPushButton::clicked, this,
                [this, i] { core::RunHandler([this, i] { SetLineMethod(btnPM[i]->text()); }); });
    }
    methods->addStretch();
    outer->addWidget(pnlMethods);

    auto *main = new QVBoxLayout;
    outer->addLayout(main, 1);
    auto *top = new QHBoxLayout;
    auto *styleLabel = new QLabel(QStringLiteral("Payment Style"), this);
    cbxPaymentStyle = new QComboBox(this);
    cbxPaymentStyle->setObjectName(QStringLiteral("cbxPaymentStyle"));
    cbxPaymentStyle->addItems({QString::fromLatin1(kCashSale), QString::fromLatin1(kOnAccount)});
    styleLabel->setBuddy(cbxPaymentStyle);
    top->addWidget(styleLabel);
    top->addWidget(cbxPaymentStyle);
    chkApplyChange = new QCheckBox(QStringLiteral("Apply Change to Account"), this);
    chkApplyChange->setObjectName(QStringLiteral("chkApplyChange"));
    top->addWidget(chkApplyChange);
    top->addStretch();
    main->addLayout(top);

    auto *ref = new QHBoxLayout;
    lblPurchaseReference = new QLabel(QStringLiteral("Purchase Reference"), this);
    lblPurchaseReference->setObjectName(QStringLiteral("lblPurchaseReference"));
    edtPurchaseReference = new QLineEdit(this);
    edtPurchaseReference->setObjectName(QStringLiteral("edtPurchaseReference"));
    lblPurchaseReference->setBuddy(edtPurchaseReference);
    ref->addWidget(lblPurchaseReference);
    ref->addWidget(edtPurchaseReference, 1);
    main->addLayout(ref);

    pnlCashSale = new QWidget(this);
    pnlCashSale->setObjectName(QStringLiteral("pnlCashSale"));
    auto *cash = new QVBoxLayout(pnlCashSale);
    cash->setContentsMargins(0, 0, 0, 0);
    cxGridPayments = new ui::TGrid(QStringLiteral("cxGridPayments"), pnlCashSale);
    DBViewPayments = cxGridPayments->addTableView(QStringLiteral("DBViewPayments"));
    // With sorting and filtering off the grid rows follow the dataset rows. The cell style below
    // and AddPaymentLine both rely on this when they use one row number for both.
    DBViewPayments->gridMode = false;
    DBViewPayments->columnSorting = false;
    DBViewPayments->columnFiltering = false;
    DBViewPayments->setDataSet(qryPOSPayments);
    DBViewPayments->addColumn(QStringLiteral("PAYMENTDATE"), QStringLiteral("Date"), 90);
    ui::TGridColumn *method = DBViewPayments->addColumn(QStringLiteral("PAYMENTMETHOD"), QStringLiteral("Payment Method"), 120);
    DBViewPayments->addColumn(QStringLiteral("PAYMENTAMOUNT"), QStringLiteral("Value"), 90);
    DBViewPayments->addColumn(QStringLiteral("PAYMENTREFERENCE"), QStringLiteral("Reference"), 140);
    // Neither charge column is typed: methodChanged sets the percent and beforePost derives the
    // amount from it.
    DBViewPayments->addColumn(QStringLiteral("CHARGEPERCENT"), QStringLiteral("Charge %"), 70)->readOnly = true;
    DBViewPayments->addColumn(QStringLiteral("CHARGEAMOUNT"), QStringLiteral("Charge Amount"), 90)->readOnly = true;
    // Makes posted tenders read-only row by row, so the operator cannot start an edit that
    // beforeEdit would abort.
    for (int i = 0; i < DBViewPayments->columnCount(); ++i)
        DBViewPayments->column(i)->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
            if (qryPOSPayments->valueAt(row, QStringLiteral("RECEIPTPRINTED")).toInt() == 1)
                style.readOnly = true;
        };
    method->setTag(kPaymentMethodLookup);
    m_methodEditor = std::make_unique<ui::ButtonEditorItem>();
    // The pointer value keeps the name unique to this dialog instance in the shared registry. The
    // column finds its editor by the same name below.
    m_methodEditor->name = QStringLiteral("POSPaymentMethod%1").arg(quintptr(this));
    m_methodEditor->tag = kPaymentMethodLookup;
    m_methodEditor->buttonClick = [this](ui::TButtonEdit &, int) { core::RunHandler([this] { acLookupExecute(); }); };
    // Returning true refuses the text with ErrorText; returning false accepts Value, which may
    // have been rewritten.
    m_methodEditor->validate = [this](ui::TButtonEdit &, QString &Value, QString &ErrorText) {
        const QString typed = Value.trimmed();
        if (typed.isEmpty())
            return false;
        if (!isOffered(typed)) {
            ErrorText = QString::fromLatin1(kNoSuchMethodMessage);
            return true;
        }
        // isOffered ignores case, so "cash" is accepted for a method coded "CASH". The text is
        // replaced by the stored key so that the line does not keep the typed spelling.
        Value = core::GetKeyAsStored(QStringLiteral("PAYMENTMETHOD"), QStringLiteral("METHODCODE"), typed, false);
        return false;
    };
    ui::registerButtonEditorItem(m_methodEditor.get());
    method->properties = core::RepositoryEditor(m_methodEditor->name);
    cash->addWidget(cxGridPayments, 1);

    auto *figures = new QGridLayout;
    const auto row = [&](int r, const QString &caption, QLineEdit *&edit, const char *name) {
        edit = figureBox(pnlCashSale, name);
        auto *l = new QLabel(caption, pnlCashSale);
        l->setBuddy(edit);
        figures->addWidget(l, r, 0);
        figures->addWidget(edit, r, 1);
    };
    row(0, QStringLiteral("Sale Total"), edtSaleTotal, "edtSaleTotal");
    row(1, QStringLiteral("Rounding"), edtRounding, "edtRounding");
    row(2, QStringLiteral("Charges"), edtCharges, "edtCharges");
    row(3, QStringLiteral("Amount Due"), edtDue, "edtDue");
    row(4, QStringLiteral("Received"), edtReceived, "edtReceived");
    row(5, QStringLiteral("Remaining"), edtRemaining, "edtRemaining");
    row(6, QStringLiteral("Change"), edtChange, "edtChange");
    cash->addLayout(figures);
    main->addWidget(pnlCashSale, 1);

    auto *buttons = new QHBoxLayout;
    btnBack = payButton(this, "btnBack", QStringLiteral("Back (Alt-F4)"));
    btnPrint = payButton(this, "btnPrint", QStringLiteral("Finish (F12)"));
    btnLookup = payButton(this, "btnLookup", QStringLiteral("Lookup (F3)"));
    btnAdd = payButton(this, "btnAdd", QStringLiteral("Add (F5)"));
    btnSave = payButton(this, "btnSave", QStringLiteral("Save (F6)"));
    btnCancel = payButton(this, "btnCancel", QStringLiteral("Cancel (F7)"));
    btnDelete = payButton(this, "btnDelete", QStringLiteral("Delete (F8)"));
    for (QPushButton *b : {btnBack, btnPrint, btnLookup, btnAdd, btnSave, btnCancel, btnDelete})
        buttons->addWidget(b);
    main->addLayout(buttons);

    // activated is emitted only for a choice made by the user. opening() can therefore set the box
    // with setCurrentText without running SetPaymentStyle, which may delete or add lines.
    connect(cbxPaymentStyle, &QComboBox::activated, this, [this](int) {
        core::RunHandler([this] { SetPaymentStyle(cbxPaymentStyle->currentText()); });
    });
    // Unlike activated, toggled is also emitted when code calls setChecked, so opening() sets
    // Adjusting to keep the loaded value from being written back.
    connect(chkApplyChange, &QCheckBox::toggled, this, [this](bool on) {
        if (Adjusting)
            return;
        core::RunHandler([this, on] { writeHeader("APPLYCHANGETOACCOUNT", on ? 1 : 0); });
    });
    // textEdited is not emitted by setText, so loading the reference leaves the header alone. Each
    // keystroke goes into the header's edit buffer, which is posted by finishSale or on closing.
    connect(edtPurchaseReference, &QLineEdit::textEdited, this, [this](const QString &text) {
        core::RunHandler([this, text] { writeHeader("PURCHASEREFERENCE", text); });
    });
}

void TfrmPOSPayment::buildActions()
{
    const auto make = [this](const char *name, const QString &caption, const QKeySequence &key, QPushButton *b,
                             std::function<void()> work) {
        return AddWindowAction(*this, name, caption, key, std::move(work), b);
    };
    acLookup = make("acLookup", QStringLiteral("Lookup"), Qt::Key_F3, btnLookup, [this] { acLookupExecute(); });
    // The line being edited is posted first, so it passes the beforePost checks before another one
    // is started.
    acAdd = make("acAdd", QStringLiteral("Add"), Qt::Key_F5, btnAdd, [this] {
        if (qryPOSPayments->isEditing())
            common::PostDataSetWithRetry(*qryPOSPayments);
        AddPaymentLine();
    });
    acSave = make("acSave", QStringLiteral("Save"), Qt::Key_F6, btnSave, [this] {
        if (qryPOSPayments->isEditing())
            common::PostDataSetWithRetry(*qryPOSPayments);
    });
    // The totals already include the unposted values of the edited line, so they must be taken
    // again once those values are dropped.
    acCancel = make("acCancel", QStringLiteral("Cancel"), Qt::Key_F7, btnCancel, [this] {
        if (qryPOSPayments->isEditing()) {
            qryPOSPayments->cancel();
            RecalculatePaymentTotals();
        }
    });
    acDelete = make("acDelete", QStringLiteral("Delete"), Qt::Key_F8, btnDelete, [this] { acDeleteExecute(); });
    acPrint = make("acPrint", QStringLiteral("Finish"), Qt::Key_F12, btnPrint, [this] { acPrintExecute(); });
    // Back goes through closeEvent, which posts a line or header still being edited; Cancel is the
    // way to discard a line.
    acBack = make("acBack", QStringLiteral("Back"), Qt::ALT | Qt::Key_F4, btnBack, [this] { close(); });
}

// Follows the state of the tender dataset. Delete is offered only outside an edit and with at
// least one line; the Finish action is handled separately by UpdatePrintEnabled.
void TfrmPOSPayment::updateActions()
{
    const bool editing = qryPOSPayments->isEditing();
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
    acAdd->setEnabled(true);
    acDelete->setEnabled(!editing && qryPOSPayments->isActive() && !qryPOSPayments->isEmpty());
    // Pairs actions with buttons by object name: "acSave" without its first two characters and
    // "btnSave" without its first three both give "Save". Renaming only one of them breaks the
    // pair without an error.
    for (QAction *a : {acSave, acCancel, acAdd, acDelete})
        for (QPushButton *b : {btnSave, btnCancel, btnAdd, btnDelete})
            if (b->objectName().mid(3) == a->objectName().mid(2))
                b->setEnabled(a->isEnabled());
}

// Uses the first POSRULES row by SYSUNIQUEID. When the table is empty the members keep the values
// they already had.
void TfrmPOSPayment::readRules()
{
    db::Query q(&core::companyDatabase(),
                QStringLiteral("select first 1 SELECTPAYMENTMETHOD, DEFAULTPAYMENTMETHOD, NOCHANGEFORZEROSALE "
                               "from POSRULES order by SYSUNIQUEID"),
                core::companyReadTransaction());
    q.execute();
    if (q.next()) {
        m_selectMethod = q.value(QStringLiteral("SELECTPAYMENTMETHOD")).toInt() == 1;
        m_defaultMethod = q.value(QStringLiteral("DEFAULTPAYMENTMETHOD")).toString().trimmed();
        m_noChangeForZeroSale = q.value(QStringLiteral("NOCHANGEFORZEROSALE")).toInt() == 1;
    }
}

// Fills two collections: m_methods holds every method, so that a line with a method not offered at
// this site still finds its rounding and charge rules, while OfferedMethods holds the ones the
// operator may choose, in the picker's order.
void TfrmPOSPayment::readMethods()
{
    m_methods.clear();
    OfferedMethods.clear();
    db::Query all(&core::companyDatabase(),
                  QStringLiteral("select METHODCODE, METHODDESCRIPTION, POSROUNDING, FINANCECHARGESTYLE, "
                                 "FINANCECHARGEPERCENT, SCRIPTNAME, IMAGEINDEX from PAYMENTMETHOD"),
                  core::companyReadTransaction());
    all.execute();
    while (all.next()) {
        PosPaymentMethod m;
        m.code = all.value(QStringLiteral("METHODCODE")).toString();
        m.description = all.value(QStringLiteral("METHODDESCRIPTION")).toString();
        m.rounds = all.value(QStringLiteral("POSROUNDING")).toInt() == 1;
        m.chargeStyle = all.value(QStringLiteral("FINANCECHARGESTYLE")).toString();
        m.chargePercent = all.value(QStringLiteral("FINANCECHARGEPERCENT")).toString();
        m.scriptName = all.value(QStringLiteral("SCRIPTNAME")).toString();
        m.imageIndex = all.value(QStringLiteral("IMAGEINDEX"));
        // Keyed in upper case to match methodOf, which converts the code it looks for in the same
        // way.
        m_methods.insert(m.code.toUpper(), m);
    }
    // In the picker's order, the site's own filter.
    for (const OfferedPaymentMethod &offered :
         OfferedPaymentMethods(qryHeader->fieldByName(QStringLiteral("COMPANYSITE")).value().toString(), 0))
        if (const PosPaymentMethod *m = methodOf(offered.MethodCode))
            OfferedMethods << *m;
}

// The pointer refers to an entry inside m_methods and is valid only until readMethods fills the
// map again. An unknown code gives nullptr, which callers treat as a method without rounding or
// charge.
const PosPaymentMethod *TfrmPOSPayment::methodOf(const QString &Code) const
{
    auto it = m_methods.constFind(Code.trimmed().toUpper());
    return it == m_methods.constEnd() ? nullptr : &it.value();
}

bool TfrmPOSPayment::isOffered(const QString &Code) const
{
    for (const PosPaymentMethod &m : OfferedMethods)
        if (m.code.compare(Code.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Leaves the header in edit state. The value reaches the database only with postHeader or another
// post of the header, so several writes can be gathered into one.
void TfrmPOSPayment::writeHeader(const char *Field, const QVariant &Value)
{
    if (!qryHeader->isEditing())
        qryHeader->edit();
    qryHeader->fieldByName(QLatin1String(Field)).setValue(Value);
}

void TfrmPOSPayment::postHeader()
{
    if (qryHeader->isEditing())
        common::PostDataSetWithRetry(*qryHeader);
}

// A window can be shown more than once, but the sale must be loaded only once. The flag is set
// before opening() runs, so a show event arriving during the load does not start it again.
void TfrmPOSPayment::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    core::RunHandler([this] { opening(); });
}

// Loads the sale in a fixed order: rules and methods come first because the totals need the
// rounding flags, and the totals come before step 10 because it reads SALEREMAININGAMOUNT. Step 10
// adds a first tender line only in the cash style and only when the remaining amount calls for
// one. With remaining lines on the sale, the default method's amount must also be above zero.
void TfrmPOSPayment::opening()
{
    const auto header = [this](const char *f) { return qryHeader->fieldByName(QLatin1String(f)).value(); };
    const QString sale = header("SALENUMBER").toString();
    const QString customer = header("BILLINGCUSTOMER").toString();
    readRules();
    readMethods();
    // 1
    IsLayby = header("SALESMODE").toString() == QLatin1String("Layby");
    qryPOSPayments->setParam(QStringLiteral("SALENUMBER"), sale);
    qryPOSPayments->open();
    // 2
    const bool hasTerms = documents::CustomerHasAccountTerms(customer);
    if (core::coreSettings().AccLinkOutputStyle == QLatin1String("Quickbooks Online"))
        chkApplyChange->setVisible(false);
    else
        chkApplyChange->setVisible(PayOnly || hasTerms);
    // 3
    const QString option = IsLayby ? QStringLiteral("Cash") : documents::GetCustomerPaymentOption(customer);
    if (option == QLatin1String("Cash")) {
        // The comparison avoids putting the header into edit when the style is already right.
        if (header("POSPAYMENTSTYLE").toString() != QLatin1String(kCashSale))
            writeHeader("POSPAYMENTSTYLE", QString::fromLatin1(kCashSale));
        CashOnlyCustomer = true;
    } else {
        CashOnlyCustomer = false;
    }
    // 4
    Station = documents::LoadPosStationSettings(header("STATIONID").toString(), header("COMPANYSITE").toString());
    setWindowTitle(QStringLiteral("POS Payment (") + header("SALESMODE").toString() + QStringLiteral(" - Sales No:") +
                   sale + QStringLiteral(")"));
    // 5
    const bool applyVisible = !chkApplyChange->isHidden();
    // applyVisible comes from isHidden(), which reports the box's own flag; isVisible() would also
    // depend on its parents being shown.
    cbxPaymentStyle->setEnabled(applyVisible);
    chkApplyChange->setEnabled(true);
    // 6
    if (PayOnly) {
        writeHeader("APPLYCHANGETOACCOUNT", 1);
        postHeader();
        // Pay-only makes applyVisible true even for a customer without account terms, which has
        // just enabled the style box. Here the choice is narrowed to customers who have terms.
        cbxPaymentStyle->setEnabled(hasTerms);
    }
    // 7
    if (HasRemainingLines) {
        writeHeader("APPLYCHANGETOACCOUNT", 1);
        postHeader();
        chkApplyChange->setEnabled(false);
    }
    // Keeps the toggled handler of chkApplyChange from writing the value just read back into the
    // header.
    Adjusting = true;
    chkApplyChange->setChecked(header("APPLYCHANGETOACCOUNT").toInt() == 1);
    edtPurchaseReference->setText(header("PURCHASEREFERENCE").toString());
    QString style = header("POSPAYMENTSTYLE").toString();
    // An empty or unknown style is shown as a cash sale.
    if (style != QLatin1String(kOnAccount))
        style = QString::fromLatin1(kCashSale);
    cbxPaymentStyle->setCurrentText(style);
    Adjusting = false;
    // 8
    if (documents::IsPOSReceiptPrinted(sale))
        cbxPaymentStyle->setEnabled(false);
    // The look of the style without its line changes.
    const bool cashSale = style == QLatin1String(kCashSale);
    showStyle(cashSale, applyVisible);
    // 9
    RecalculatePaymentTotals();
    UpdatePrintEnabled();
    // 10
    if (cashSale && RemainingNeedsLine(amountOf(header("SALEREMAININGAMOUNT"))) &&
        (!HasRemainingLines || GetDefaultMethodAmount() > db::Money(0)))
        AddPaymentLine();
    // 11
    LoadPaymentMethodButtons();
    updateActions();
}

// Gives the amount a new line would get with the default method, without creating it. A percent
// that is missing or cannot be read as a number counts as 0. With remaining lines on the sale,
// callers add a line only if this is above zero.
db::Money TfrmPOSPayment::GetDefaultMethodAmount() const
{
    db::Decimal percent(0);
    if (const PosPaymentMethod *m = methodOf(m_defaultMethod))
        if (!db::Decimal::fromString(m->chargePercent.trimmed(), &percent))
            percent = db::Decimal(0);
    return NewLineAmount(amountOf(qryHeader->fieldByName(QStringLiteral("SALEREMAININGAMOUNT")).value()), percent);
}

// Shows at most twelve offered methods as buttons. The cell editor receives the full list, so with
// 15 methods 12 have a button and all 15 can be chosen in the grid.
void TfrmPOSPayment::LoadPaymentMethodButtons()
{
    QStringList codes;
    for (int i = 0; i < 12; ++i) {
        if (i < OfferedMethods.size()) {
            btnPM[i]->setText(OfferedMethods[i].code);
            btnPM[i]->show();
        } else {
            btnPM[i]->setText(QString());
            btnPM[i]->hide();
        }
    }
    for (const PosPaymentMethod &m : OfferedMethods)
        codes << m.code;
    m_methodEditor->lookupItems = codes;
}

// Changes only visibility and height, never data, so opening() can use it without the line changes
// of SetPaymentStyle. finishSale later takes a shown reference box as the sign that the purchase
// order rules apply.
void TfrmPOSPayment::showStyle(bool CashSale, bool ApplyChangeVisible)
{
    pnlMethods->setVisible(CashSale);
    pnlCashSale->setVisible(CashSale);
    chkApplyChange->setVisible(CashSale && ApplyChangeVisible);
    lblPurchaseReference->setVisible(!CashSale);
    edtPurchaseReference->setVisible(!CashSale);
    resize(width(), core::ScaleToScreenDPI(CashSale ? kCashSaleHeight : kOnAccountHeight));
}

// Switching to the cash style may add a first line; switching to the account style deletes all
// tender lines, since no payment is taken now.
void TfrmPOSPayment::SetPaymentStyle(const QString &Style)
{
    const bool cashSale = Style != QLatin1String(kOnAccount);
    writeHeader("POSPAYMENTSTYLE", cashSale ? QString::fromLatin1(kCashSale) : QString::fromLatin1(kOnAccount));
    // Worked out again from the rules instead of read from the box, because showStyle hides the
    // box in the account style and its flag would then say nothing about the customer.
    const bool applyVisible = core::coreSettings().AccLinkOutputStyle != QLatin1String("Quickbooks Online") &&
                              (PayOnly || documents::CustomerHasAccountTerms(
                                              qryHeader->fieldByName(QStringLiteral("BILLINGCUSTOMER")).value().toString()));
    showStyle(cashSale, applyVisible);
    if (cashSale) {
        // The remaining amount has to be current before the test below decides whether a line is
        // needed.
        RecalculatePaymentTotals();
        if (qryPOSPayments->isEmpty() &&
            RemainingNeedsLine(amountOf(qryHeader->fieldByName(QStringLiteral("SALEREMAININGAMOUNT")).value())) &&
            (!HasRemainingLines || GetDefaultMethodAmount() > db::Money(0)))
            AddPaymentLine();
    } else {
        if (qryPOSPayments->isEditing())
            qryPOSPayments->cancel();
        Adjusting = true;
        try {
            // Returns to the first row after each deletion until none is left. A deletion that
            // fails or is refused throws, which ends the loop.
            while (!qryPOSPayments->isEmpty()) {
                qryPOSPayments->first();
                qryPOSPayments->deleteRecord();
            }
        } catch (...) {
            Adjusting = false;
            // Lines deleted before the failure are already gone, so the header must be brought in
            // line with the rest before the error goes on.
            RecalculatePaymentTotals();
            throw;
        }
        Adjusting = false;
        RecalculatePaymentTotals();
        edtPurchaseReference->setFocus();
    }
    UpdatePrintEnabled();
}

// Appends a line, gives it a method, and only then works out its amount, because the method
// decides both rounding and surcharge. FillingLine holds back the recalculation on a half-filled
// line.
void TfrmPOSPayment::AddPaymentLine()
{
    if (!qryPOSPayments->isActive())
        return;
    FillingLine = true;
    try {
        qryPOSPayments->append();
        QString method;
        // The picker opens only when the rules ask for it. Cancelling it or returning a blank code
        // falls back to the default method.
        if (!m_selectMethod ||
            !PickPOSPaymentMethod(method, qryHeader->fieldByName(QStringLiteral("COMPANYSITE")).value().toString()) ||
            method.trimmed().isEmpty())
            method = m_defaultMethod;
        // Setting the method runs methodChanged through onFieldChange, which fills CHARGEPERCENT
        // before it is read below. The row is still being inserted, so nothing is rebased or
        // posted there.
        qryPOSPayments->fieldByName(QStringLiteral("PAYMENTMETHOD")).setValue(method);
        FillingLine = false;
        // At this point the line has its method but an amount of zero, so the remaining amount
        // read below already reflects that method's rounding.
        RecalculatePaymentTotals();
        FillingLine = true;
        const db::Decimal percent = amountOf(qryPOSPayments->fieldByName(QStringLiteral("CHARGEPERCENT")).value());
        qryPOSPayments->fieldByName(QStringLiteral("PAYMENTAMOUNT"))
            .setValue(QVariant::fromValue(
                NewLineAmount(amountOf(qryHeader->fieldByName(QStringLiteral("SALEREMAININGAMOUNT")).value()), percent)));
        qryPOSPayments->fieldByName(QStringLiteral("PAYMENTDATE")).setValue(QDate::currentDate());
        // Cleared before the post so that afterPost takes the totals with the final amount.
        FillingLine = false;
        common::PostDataSetWithRetry(*qryPOSPayments);
    } catch (...) {
        FillingLine = false;
        throw;
    }
    // Column 1 is the payment method, since the date is column 0; the operator can change the
    // method at once.
    if (QAbstractItemModel *model = DBViewPayments->model())
        DBViewPayments->setCurrentIndex(model->index(qryPOSPayments->recNo(), 1));
    DBViewPayments->setFocus();
}

// Puts the new method's percent on the line and, for a line that was stored before, recomputes and
// posts its amount. An unknown method gives 0 percent.
void TfrmPOSPayment::methodChanged(db::Field &f)
{
    const PosPaymentMethod *m = methodOf(f.value().toString());
    const db::Decimal percent = m ? ChargePercentOfMethod(m->chargeStyle, m->chargePercent) : db::Decimal(0);
    Adjusting = true;
    qryPOSPayments->fieldByName(QStringLiteral("CHARGEPERCENT")).setValue(QVariant::fromValue(percent));
    Adjusting = false;
    // A line being inserted gets its amount from AddPaymentLine or the operator. A stored line
    // holds an amount made with the old surcharge and rounding, so it has to be rebased.
    if (qryPOSPayments->state() != db::DataSetState::Insert) {
        db::Field &amount = qryPOSPayments->fieldByName(QStringLiteral("PAYMENTAMOUNT"));
        Adjusting = true;
        try {
            amount.setValue(QVariant::fromValue(RebasedLineAmount(amountOf(amount.value()), LineChargeBeforeEdit, Rounding, percent)));
            Adjusting = false;
            // Adjusting is already cleared here, so afterPost sees an ordinary post and
            // recalculates, which also renews Rounding for the test below.
            common::PostDataSetWithRetry(*qryPOSPayments);
        } catch (...) {
            Adjusting = false;
            throw;
        }
        RecalculatePaymentTotals();
        // When a single line pays the sale, the rounding brought in by the new method goes into
        // that line too: 10.02 with a Rounding of -0.02 becomes 10.00. With several lines the
        // amounts are left as they are.
        if (qryPOSPayments->recordCount() == 1 && Rounding != db::Money(0)) {
            Adjusting = true;
            try {
                // The post above ended the edit, so the line is opened again for this second
                // change.
                qryPOSPayments->edit();
                db::Field &again = qryPOSPayments->fieldByName(QStringLiteral("PAYMENTAMOUNT"));
                again.setValue(QVariant::fromValue(amountOf(again.value()) + Rounding));
                Adjusting = false;
                common::PostDataSetWithRetry(*qryPOSPayments);
            } catch (...) {
                Adjusting = false;
                throw;
            }
        }
    }
    // Covers a method typed on a line still being inserted by hand. AddPaymentLine sets
    // FillingLine and takes the totals itself.
    if (!FillingLine)
        RecalculatePaymentTotals();
}

// Shared by the method buttons and the F3 lookup. The assignment triggers methodChanged, which
// also posts the line unless it is being inserted. On a posted tender edit() is aborted by
// beforeEdit, so the method stays.
void TfrmPOSPayment::SetLineMethod(const QString &Method)
{
    if (!qryPOSPayments->isActive() || qryPOSPayments->isEmpty() || Method.isEmpty())
        return;
    if (!qryPOSPayments->isEditing())
        qryPOSPayments->edit();
    qryPOSPayments->fieldByName(QStringLiteral("PAYMENTMETHOD")).setValue(Method);
}

// Offers methods under the condition bound to the sale's COMPANYSITE. When nothing is picked the
// line is left untouched.
void TfrmPOSPayment::acLookupExecute()
{
    QString picked;
    common::LookupRecordByIndex(kPaymentMethodLookup, QStringLiteral("PAYMENTMETHOD"),
                                QStringLiteral("METHODCODE,METHODDESCRIPTION"), QString(),
                                QStringLiteral("Method,Description"), QStringLiteral("METHODCODE"),
                                QStringLiteral("METHODCODE"), QStringLiteral("Select a Payment Method"), QString(),
                                QLatin1String(kOfferedCondition), QStringLiteral("POSSEQUENCE"), QString(), QString(),
                                QString(), picked,
                                {{QStringLiteral("SITE"), qryHeader->fieldByName(QStringLiteral("COMPANYSITE")).value()}});
    if (!picked.trimmed().isEmpty())
        SetLineMethod(picked.trimmed());
}

void TfrmPOSPayment::acDeleteExecute()
{
    if (!qryPOSPayments->isActive() || qryPOSPayments->isEmpty())
        return;
    // Tested before the confirmation, so the operator is not asked to confirm a deletion that
    // beforeDelete would refuse.
    if (qryPOSPayments->fieldByName(QStringLiteral("RECEIPTPRINTED")).asInt() == 1) {
        core::ShowInformationMessage(QString::fromLatin1(kPostedMessage));
        return;
    }
    common::DeleteRecordWithConfirm(*qryPOSPayments);
}

// Gathers the figures of all lines, lets the free function of the same name compute the totals and
// stores them in the header. A nested call returns at once, and so does a call before the dataset
// is open.
void TfrmPOSPayment::RecalculatePaymentTotals()
{
    if (Recalculating || !qryPOSPayments->isActive())
        return;
    Recalculating = true;
    try {
        QList<PaymentLineFigures> lines;
        // The row being edited is read from its fields, so an amount typed but not yet posted
        // already counts; the other rows are read by number. Outside an edit no row matches -1.
        const int current = qryPOSPayments->isEditing() ? qryPOSPayments->recNo() : -1;
        for (int row = 0; row < qryPOSPayments->recordCount(); ++row) {
            const auto value = [&](const char *f) {
                return row == current ? qryPOSPayments->fieldByName(QLatin1String(f)).value()
                                      : qryPOSPayments->valueAt(row, QLatin1String(f));
            };
            PaymentLineFigures line;
            line.amount = amountOf(value("PAYMENTAMOUNT"));
            // CHARGEAMOUNT is only brought up to date in beforePost, so for the edited row the
            // charge is worked out from the current amount and percent.
            line.charge = row == current ? ChargeAmountOf(line.amount, amountOf(value("CHARGEPERCENT")))
                                         : amountOf(value("CHARGEAMOUNT"));
            line.autoPayment = value("AUTOPAYMENT").toInt() == 1;
            const PosPaymentMethod *m = methodOf(value("PAYMENTMETHOD").toString());
            line.cashRounding = m && m->rounds;
            lines << line;
        }
        // The pos:: prefix is required: inside the class the plain name would find the member
        // function instead.
        const PaymentTotals t = pos::RecalculatePaymentTotals(
            amountOf(qryHeader->fieldByName(QStringLiteral("SALETOTALAMOUNT")).value()), lines, [](const db::Money &a) {
                db::Decimal diff;
                documents::GetRoundedAmount(diff, a);
                return db::Money(diff);
            });
        // Kept as a member because methodChanged needs the rounding of the last calculation when
        // it rebases a line.
        Rounding = t.roundingDiff;
        // Writes only values that differ, so an unchanged total does not put the header into edit.
        // A null field is written even when the new value is zero, which leaves no total empty.
        const auto set = [this](const char *f, const db::Money &v) {
            const db::Field &field = qryHeader->fieldByName(QLatin1String(f));
            if (!field.isNull() && amountOf(field.value()) == v)
                return;
            writeHeader(f, QVariant::fromValue(v));
        };
        set("SALEROUNDINGAMOUNT", t.rounding);
        set("SALERECEIVEDAMOUNT", t.received);
        set("CHARGEAMOUNT", t.charges);
        set("SALEDUEAMOUNT", t.due);
        set("SALECHANGEAMOUNT", t.change);
        set("SALEREMAININGAMOUNT", t.remaining);
    } catch (...) {
        // If the flag stayed set after an error, every later recalculation would return at once
        // and the figures would freeze.
        Recalculating = false;
        throw;
    }
    Recalculating = false;
    // These four read the header written above, and the customer display also takes its texts from
    // the boxes that showFigures fills, so it has to come last.
    showFigures();
    UpdateApplyChangeEnabled();
    UpdatePrintEnabled();
    ShowAmountOnCustomerDisplay();
}

void TfrmPOSPayment::showFigures()
{
    const auto h = [this](const char *f) { return shownAmount(amountOf(qryHeader->fieldByName(QLatin1String(f)).value())); };
    edtSaleTotal->setText(h("SALETOTALAMOUNT"));
    edtRounding->setText(h("SALEROUNDINGAMOUNT"));
    edtCharges->setText(h("CHARGEAMOUNT"));
    edtDue->setText(h("SALEDUEAMOUNT"));
    edtReceived->setText(h("SALERECEIVEDAMOUNT"));
    edtRemaining->setText(h("SALEREMAININGAMOUNT"));
    edtChange->setText(h("SALECHANGEAMOUNT"));
}

void TfrmPOSPayment::UpdateApplyChangeEnabled()
{
    chkApplyChange->setEnabled(ApplyChangeEnabled(
        HasRemainingLines, CashOnlyCustomer, amountOf(qryHeader->fieldByName(QStringLiteral("SALECHANGEAMOUNT")).value())));
}

// A tender dataset that is not open counts as having no lines. finishSale relies on the action's
// enabled state as its own check, so it calls this again before going on.
void TfrmPOSPayment::UpdatePrintEnabled()
{
    const auto h = [this](const char *f) { return amountOf(qryHeader->fieldByName(QLatin1String(f)).value()); };
    const bool enabled =
        FinishEnabled(qryHeader->fieldByName(QStringLiteral("POSPAYMENTSTYLE")).value().toString(), IsLayby, PayOnly,
                      qryPOSPayments->isActive() ? qryPOSPayments->recordCount() : 0, h("SALEDUEAMOUNT"),
                      h("SALERECEIVEDAMOUNT"));
    acPrint->setEnabled(enabled);
    btnPrint->setEnabled(enabled);
}

void TfrmPOSPayment::ShowAmountOnCustomerDisplay()
{
    pos::ShowAmountOnCustomerDisplay(
        Station, amountOf(qryHeader->fieldByName(QStringLiteral("SALECHANGEAMOUNT")).value()) != db::Money(0),
        edtChange->text(), edtDue->text());
}

// Checks the stored total first, then runs finishSale once and closes the dialog as its result
// asks. Any standard exception from finishSale is reported, unposted edits are dropped and the
// dialog closes.
void TfrmPOSPayment::acPrintExecute()
{
    // 1: another station may have changed the sale since it was read.
    const QString sale = qryHeader->fieldByName(QStringLiteral("SALENUMBER")).value().toString();
    db::Query stored(&core::companyDatabase(),
                     QStringLiteral("select SALETOTALAMOUNT, INVOICENUMBER from POSHEADER where SALENUMBER = :S"),
                     core::companyReadTransaction());
    stored.setParam(QStringLiteral("S"), sale);
    stored.execute();
    db::Money storedTotal;
    QString storedInvoice;
    if (stored.next()) {
        storedTotal = amountOf(stored.value(QStringLiteral("SALETOTALAMOUNT")));
        storedInvoice = stored.value(QStringLiteral("INVOICENUMBER")).toString().trimmed();
    }
    if (SaleTotalChangedElsewhere(storedTotal, amountOf(qryHeader->fieldByName(QStringLiteral("SALETOTALAMOUNT")).value()))) {
        core::ShowMessageDialog(QString::fromLatin1(kSaleChangedMessage), ui::MsgKind::Warning, ui::BtnOK);
        // Both edits are dropped before the reread, so that closeEvent has nothing left to post
        // over the sale as the other station stored it.
        if (qryPOSPayments->isEditing())
            qryPOSPayments->cancel();
        if (qryHeader->isEditing())
            qryHeader->cancel();
        qryHeader->reread();
        m_closeAllowed = true;
        close();
        return;
    }
    // 2
    if (Finishing)
        return;
    // finishSale opens message boxes and processes events, during which a second F12 can arrive;
    // the flag makes that call return without posting again.
    Finishing = true;
    bool closeAfter = false;
    try {
        closeAfter = finishSale();
    } catch (const std::exception &e) {
        Finishing = false;
        core::ReportHandlerError(e);
        // A failed posting leaves the sale to be paid again from the start.
        if (qryPOSPayments->isEditing())
            qryPOSPayments->cancel();
        if (qryHeader->isEditing())
            qryHeader->cancel();
        // Tells closeEvent to close even if its own posting fails.
        m_closeAllowed = true;
        close();
        return;
    }
    Finishing = false;
    if (closeAfter) {
        m_closeAllowed = true;
        close();
    }
}

// The result says whether the dialog should close, not whether the sale was finished; that is what
// Finished tells. True is also returned when Finish is not enabled or a mandatory purchase order
// is empty, with Finished still false.
bool TfrmPOSPayment::finishSale()
{
    const auto header = [this](const char *f) { return qryHeader->fieldByName(QLatin1String(f)).value(); };
    const QString sale = header("SALENUMBER").toString();
    // 3: a second F12, or another station, finished it already.
    const QString storedInvoice = core::GetSQLFieldAsString(QStringLiteral("POSHEADER where SALENUMBER = :S"),
                                                            QStringLiteral("INVOICENUMBER"), {{QStringLiteral("S"), sale}});
    // The header in memory shows an invoice made from this screen and the stored one an invoice
    // made elsewhere; either is enough to stop.
    if (!header("INVOICENUMBER").toString().trimmed().isEmpty() || !storedInvoice.trimmed().isEmpty()) {
        core::ShowMessageDialog(QStringLiteral("Sorry this POS order is already Invoiced"), ui::MsgKind::Error, ui::BtnOK);
        return false;
    }
    // 4
    if (qryPOSPayments->isEditing())
        common::PostDataSetWithRetry(*qryPOSPayments);
    // Posting the last line may have changed the totals, so the condition for finishing is tested
    // again on the final figures.
    UpdatePrintEnabled();
    if (!acPrint->isEnabled())
        return true;
    // 5
    if (ZeroSaleChangeRefused(header("APPLYCHANGETOACCOUNT").toInt() == 1, amountOf(header("SALETOTALAMOUNT")),
                              amountOf(header("SALECHANGEAMOUNT")), m_noChangeForZeroSale)) {
        core::ShowMessageDialog(QString::fromLatin1(kZeroSaleChangeMessage), ui::MsgKind::Warning, ui::BtnOK);
        return false;
    }
    // 6
    if (!edtPurchaseReference->isHidden()) {
        // Reached only while the reference box is shown, which showStyle does for the account
        // style.
        const QString customer = header("BILLINGCUSTOMER").toString();
        const bool mandatory =
            core::GetSQLFieldAsInteger(QStringLiteral("CUSTOMERMASTER where CUSTOMER = :C"),
                                       QStringLiteral("PURCHASEORDERMANDATORY"), {{QStringLiteral("C"), customer}}) == 1;
        if (mandatory) {
            const QString reference = edtPurchaseReference->text().trimmed();
            if (reference.isEmpty()) {
                core::ShowMessageDialog(QStringLiteral("Purchase Order is Required"), ui::MsgKind::Warning, ui::BtnOK);
                return true;
            }
            if (documents::IsCustomerPOUsed(customer, reference)) {
                core::ShowMessageDialog(QStringLiteral("Sorry this Purchase Order exists"), ui::MsgKind::Warning,
                                        ui::BtnOK);
                // Left open so that the reference can be corrected.
                edtPurchaseReference->setFocus();
                edtPurchaseReference->selectAll();
                return false;
            }
        }
    }
    // 7
    QString script;
    if (documents::GetPOSPaymentScript(sale, script) && !script.trimmed().isEmpty()) {
        core::scriptHost().RunCustomScript(script, false, false, false);
        // The script may have changed the tender lines, so they are read again and the cursor
        // returns to the same row number. The range check covers a script that left fewer rows.
        const int row = qryPOSPayments->recNo();
        qryPOSPayments->reopen();
        if (row >= 0 && row < qryPOSPayments->recordCount())
            qryPOSPayments->moveTo(row);
        QString still;
        // If the sale still has a payment script after the run, the dialog stays open and nothing
        // is posted.
        if (documents::GetPOSPaymentScript(sale, still))
            return false;
    }
    // 8
    postHeader();
    // PostPaidSale receives only the sale number, so the header amounts must be stored before this
    // call.
    const PaidSaleResult posting = PostPaidSale(sale, PayOnly, IsLayby);
    if (!posting.Posted)
        return false;
    // The posting wrote the sale's status and marks through its own work.
    qryPOSPayments->reread();
    qryHeader->reread();
    // 9
    if (!qryHeader->isEditing())
        qryHeader->edit();
    // An order, or a layby that produced no invoice, stays on hold; every other sale becomes
    // invoiced and takes the new invoice number. Sales that are not orders then go to
    // CreateRemainingPOSSale with the number of the change payment.
    const bool order = header("ORDERSTYLE").toString() == QLatin1String("Order");
    if (order) {
        qryHeader->fieldByName(QStringLiteral("SALESTATUS")).setValue(QStringLiteral("OnHold"));
    } else if (IsLayby && !posting.InvoiceMade) {
        qryHeader->fieldByName(QStringLiteral("SALESTATUS")).setValue(QStringLiteral("OnHold"));
    } else {
        qryHeader->fieldByName(QStringLiteral("SALESTATUS")).setValue(QStringLiteral("Invoiced"));
        qryHeader->fieldByName(QStringLiteral("INVOICENUMBER")).setValue(posting.InvoiceNumber);
    }
    common::PostDataSetWithRetry(*qryHeader);
    if (!order)
        documents::CreateRemainingPOSSale(sale, posting.ChangePaymentNumber);
    // 10
    PrintPOSDocumentConfirmed(posting.InvoiceMade ? posting.InvoiceNumber : sale, posting.InvoiceMade,
                              header("BILLINGCUSTOMER").toString(), Station, DrawerPort);
    // 11
    Finished = true;
    // Finished is set before pending events run, so a close handled here already ends the dialog
    // as accepted.
    QCoreApplication::processEvents();
    // Only a posting of Kind 1 hands a payment number back to the caller; -1 means there is none.
    ApplyPaymentNumber = posting.Kind == 1 ? int(posting.LastPaymentNumber) : -1;
    return true;
}

// Escape reaches a QDialog through reject(). Passing it to close() makes it go through the same
// report check and posting as the Back button.
void TfrmPOSPayment::reject()
{
    close();
}

// Posts pending edits before the dialog goes away. If that fails the error is reported and the
// dialog stays open, unless acPrintExecute has set m_closeAllowed.
void TfrmPOSPayment::closeEvent(QCloseEvent *event)
{
    if (common::CheckReportProcessingOnClose(objectName())) {
        event->ignore();
        return;
    }
    try {
        if (qryPOSPayments->isEditing())
            common::PostDataSetWithRetry(*qryPOSPayments);
        postHeader();
    } catch (const std::exception &e) {
        core::ReportHandlerError(e);
        if (!m_closeAllowed) {
            event->ignore();
            return;
        }
    }
    event->accept();
    // The base closeEvent is not called because it would call reject(), which leads back to
    // close(). done() sets the result that ends the modal loop.
    QDialog::done(Finished ? QDialog::Accepted : QDialog::Rejected);
}

TfrmPOSPayment *OpenPosPaymentScreen()
{
    return openPaymentForm().data();
}

// Returns true only when the sale was finished. ApplyPaymentNumber is set to -1 first, so the
// caller has a defined value even when a dataset is null and no dialog opens.
bool ShowPOSPayment(int &ApplyPaymentNumber, db::SqlDataSet *SaleHeader, db::SqlDataSet *SaleLines,
                    const QString &DrawerPort, bool PayOnly, bool HasRemainingLines)
{
    ApplyPaymentNumber = -1;
    if (!SaleHeader || !SaleLines)
        return false;
    bool finished = false;
    common::RunModalScreen(
        openPaymentForm(),
        [&] { return new TfrmPOSPayment(SaleHeader, SaleLines, DrawerPort, PayOnly, HasRemainingLines); },
        [&](TfrmPOSPayment &f) {
            // Both results are copied while the dialog is at hand, so the caller needs no access
            // to it afterwards.
            finished = f.Finished;
            ApplyPaymentNumber = f.ApplyPaymentNumber;
        });
    return finished;
}

// Makes the dialog callable by name with positional arguments: header, lines, drawer port,
// pay-only and remaining lines. QList::value gives an empty variant for a missing argument, so
// absent flags read as false. A missing or wrongly typed dataset becomes null, for which
// ShowPOSPayment returns false.
void RegisterPosPaymentScreen()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowPOSPayment"), [](const QVariantList &args) {
        auto *header = qobject_cast<db::SqlDataSet *>(args.value(0).value<QObject *>());
        auto *lines = qobject_cast<db::SqlDataSet *>(args.value(1).value<QObject *>());
        int apply = -1;
        const bool finished = ShowPOSPayment(apply, header, lines, args.value(2).toString(), args.value(3).toBool(),
                                             args.value(4).toBool());
        return QVariant(QVariantMap{{QStringLiteral("Finished"), finished},
                                    {QStringLiteral("ApplyPaymentNumber"), apply}});
    });
}

} // namespace pos
