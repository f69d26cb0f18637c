/*
 * Turns a quote into an order or a lost quote, and edits and prints how a quote is presented.
 * ConvertQuoteHeader works on the caller's header row: it reads the status, gets an answer through
 * AskConvertQuote, which runs TfrmConvertQuote modally, and only then puts the row in edit and
 * writes it, leaving the post to the caller. TfrmQuoteOptions instead owns its datasets, loads its
 * row when first shown and posts it itself. At most one options window is tracked, through
 * frmQuoteOptions, and RegisterQuoteScreens supplies the callback that finds a sales quote when no
 * number is passed.
 */
#include "documents/quoteconversion.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "common/reportprocessing.h"
#include "common/rowreads.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "documents/creditstatus.h"
#include "documents/deliveryops.h"
#include "documents/dialogeditors.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace documents {

namespace {

// The parent owns the button. The object name matches the member's name, so style sheets and
// findChild can reach it.
QPushButton *dialogButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The heights of the dialog with and without the purchase-order row; the
// layout's own size wins where the fonts need more.
constexpr int kHeightWithPO = 182;
constexpr int kHeightWithoutPO = 152;

} // namespace

// ------------------------------------------------------------ Convert Quote

QuoteConversion ConvertQuoteHeader(db::DataSet &Header)
{
    // Shortens the field access below. It returns a reference into Header, so setValue through it
    // changes the row itself.
    const auto field = [&Header](const char *Name) -> db::Field & { return Header.fieldByName(QLatin1String(Name)); };
    // A lost quote takes a path of its own and returns before the customer is looked up or the
    // dialog is shown. QUOTELOSTREASON is not touched on this path, so the earlier reason stays in
    // the row.
    if (field("ORDERSTATUS").asString() == QLatin1String("Lost")) {
        if (core::ShowMessageDialog(
                QStringLiteral("Are you sure you wish to convert this lost quote back to an active quote?"),
                core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
            != ui::mrYes)
            return QuoteConversion::Nothing;
        common::EnsureDataSetEditing(Header);
        field("ORDERSTATUS").setValue(QStringLiteral("Quote"));
        return QuoteConversion::BackToQuote;
    }
    const QString customer = field("CUSTOMER").asString();
    // The where clause travels inside the table argument and the customer is bound as the
    // parameter C. Any value other than 0 makes the purchase order mandatory, which both shows the
    // field in the dialog and decides below whether the number is stored.
    const bool mandatory = core::GetSQLFieldAsInteger(QStringLiteral("CUSTOMERMASTER where CUSTOMER=:C"),
                                                      QStringLiteral("PURCHASEORDERMANDATORY"),
                                                      {{QStringLiteral("C"), customer}})
                           != 0;
    bool toOrder = true;
    QString reason, po;
    if (!AskConvertQuote(customer, toOrder, reason, po, mandatory))
        return QuoteConversion::Nothing;
    // The row goes into edit only after the dialog is accepted, so a cancelled conversion leaves
    // its state and values as they were.
    common::EnsureDataSetEditing(Header);
    if (!toOrder) {
        field("ORDERSTATUS").setValue(QStringLiteral("Lost"));
        field("QUOTELOSTREASON").setValue(reason);
        return QuoteConversion::Lost;
    }
    field("ORDERSTATUS").setValue(QStringLiteral("Open"));
    // A number typed for a customer who gives none is not kept.
    if (mandatory)
        field("PURCHASEREFERENCE").setValue(po);
    return QuoteConversion::ToOrder;
}

void OfferQuoteChangeLog(const QString &OrderClass, const QString &OrderNumber, const QString &OutputName)
{
    // The trimmed number is used for the count and for the output alike, so both refer to the same
    // quote. A blank number ends here without logging or asking anything.
    const QString number = OrderNumber.trimmed();
    if (number.isEmpty())
        return;
    // This call comes before the question because its result is the count shown in it. Zero or a
    // negative result ends quietly.
    const int changes = LogQuoteChanges(OrderClass, number, QStringLiteral("Convert"));
    if (changes <= 0)
        return;
    if (core::ShowMessageDialog(
            QStringLiteral("There are %1 logged changes since this Quote was created \u2013 Do you wish to view these")
                .arg(changes),
            core::MsgKind::Information, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    core::OutputRunArgs args = core::OutputByName(OutputName, 0);
    args.DeviceIndex = 0;
    // The condition is one quoted name and value pair. For quote 1234 the text is
    // "SCREENPARAM;1234", with the double quotes included.
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(number);
    args.Copies = 1;
    args.PrinterName = QStringLiteral("Default");
    args.AllowPreviewChoice = true;
    core::outputHost().RunOutputByName(args);
}

TfrmConvertQuote::TfrmConvertQuote(const QString &Customer, bool AskPurchaseOrder, QWidget *parent)
    : QDialog(parent), m_customer(Customer.trimmed()), m_askPurchaseOrder(AskPurchaseOrder)
{
    setObjectName(QStringLiteral("frmConvertQuote"));
    setWindowTitle(QStringLiteral("Convert Quote"));
    auto *column = new QVBoxLayout(this);
    auto *choice = new QGroupBox(this);
    auto *form = new QFormLayout(choice);
    // Both radio buttons have the group box as parent, which is what makes Qt treat them as
    // exclusive: checking one unchecks the other.
    rbOrder = new QRadioButton(QStringLiteral("Converting to Order"), choice);
    rbOrder->setObjectName(QStringLiteral("rbOrder"));
    lblPO = new QLabel(QStringLiteral("Customer PO Number"), choice);
    lblPO->setObjectName(QStringLiteral("lblPO"));
    edtPO = new QLineEdit(choice);
    edtPO->setObjectName(QStringLiteral("edtPO"));
    edtPO->setMaxLength(30);
    lblPO->setBuddy(edtPO);
    rbLost = new QRadioButton(QStringLiteral("Quotation is Lost"), choice);
    rbLost->setObjectName(QStringLiteral("rbLost"));
    edtQLR = LookupEdit(choice, "edtQLR", 1113);
    edtQLR->setMaxLength(20);
    form->addRow(rbOrder);
    form->addRow(lblPO, edtPO);
    form->addRow(rbLost);
    form->addRow(QStringLiteral("Reason"), edtQLR);
    column->addWidget(choice);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = dialogButton(this, "btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnCancel = dialogButton(this, "btnCancel", QStringLiteral("Cancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    // The purchase-order controls are created in either case and only hidden when not asked for.
    // Code that reads edtPO therefore never meets a null pointer and gets an empty text from the
    // hidden field.
    lblPO->setVisible(m_askPurchaseOrder);
    edtPO->setVisible(m_askPurchaseOrder);
    // Set before the toggled signals are connected, so it does not reach updateChoice. The
    // explicit call further down gives the reason field its first state.
    rbOrder->setChecked(true);
    // Changing the choice makes both buttons emit toggled, one with false and one with true.
    // Acting on true alone runs updateChoice once for each change.
    for (QRadioButton *b : {rbOrder, rbLost})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                updateChoice();
        });
    connect(btnOK, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    updateChoice();
    const int height = m_askPurchaseOrder ? kHeightWithPO : kHeightWithoutPO;
    // Each dimension is the larger of the fixed minimum and the layout's wish. With the
    // purchase-order row and a size hint of 340 by 200, the dialog opens at 360 by 200.
    resize(qMax(360, sizeHint().width()), qMax(height, sizeHint().height()));
}

// Only the enabled state follows the choice. A reason already picked stays in the field when the
// user goes back to the order, so callers must look at ToOrder before using LostReason.
void TfrmConvertQuote::updateChoice()
{
    edtQLR->setEnabled(rbLost->isChecked());
}

// Shows the message, then puts the cursor in the field with its text selected, so that typing
// replaces the refused value. The dialog stays open because btnOKClick returns without reaching
// accept.
void TfrmConvertQuote::refuse(const QString &Message, QLineEdit *Field)
{
    core::ShowMessageDialog(Message, core::MsgKind::Information, ui::BtnOK);
    if (Field && Field->isVisible()) {
        Field->setFocus();
        Field->selectAll();
    }
}

void TfrmConvertQuote::btnOKClick()
{
    // The checks follow the chosen button: a lost quote needs a reason and its purchase order is
    // not looked at, while an order is checked only when a number was asked for.
    if (rbLost->isChecked()) {
        if (edtQLR->text().trimmed().isEmpty())
            return refuse(QStringLiteral("Please select a Reason for the Lost Quote"), edtQLR);
    } else if (m_askPurchaseOrder) {
        // The trimmed text is what gets checked, and AskConvertQuote trims again when it hands the
        // number out. An entry of " AB12 " is thus tested and returned as "AB12".
        const QString po = edtPO->text().trimmed();
        if (po.isEmpty())
            return refuse(QStringLiteral("Please enter a Customer Purchase Order Number"), edtPO);
        if (documents::IsCustomerPOUsed(m_customer, po))
            return refuse(QStringLiteral("Sorry this Purchase Order exists"), edtPO);
    }
    accept();
}

bool AskConvertQuote(const QString &Customer, bool &ToOrder, QString &LostReason, QString &CustomerPO,
                     bool AskPurchaseOrder)
{
    TfrmConvertQuote f(Customer, AskPurchaseOrder, QApplication::activeWindow());
    common::PrepareScreen(&f, -1, QString());
    // The dialog lives on the stack, so its controls can still be read after exec returns. The
    // three results are filled in on Cancel too; the caller must test the return value before
    // using them.
    const bool ok = f.exec() == QDialog::Accepted;
    ToOrder = f.rbOrder->isChecked();
    LostReason = f.edtQLR->text().trimmed();
    CustomerPO = f.edtPO->text().trimmed();
    return ok;
}

// ------------------------------------------------------------ Quote Options

namespace {

// Sales and job quotes share this one store name, so a size saved from either kind is restored for
// both.
const QString kQuoteOptionsStore = QStringLiteral("QuoteOptions");

// A QPointer becomes null by itself when the form is destroyed, so a later ShowQuoteOptions does
// not reach a dead window.
QPointer<TfrmQuoteOptions> frmQuoteOptions;

// The quote the sales order screen shows, for the options opened without a
// number (the sales screens say how to find it).
std::function<QString()> &salesQuoteShown()
{
    // The function-local static is built on first use, whatever the start-up order. Returning it
    // by reference lets RegisterQuoteScreens assign the callback and ShowQuoteOptions call it. It
    // is empty until registration.
    static std::function<QString()> f;
    return f;
}

// Chooses the select and the table to update together. Any name other than JOBHEADER gets the
// SALESHEADER select while updateTable keeps the name given, so pass only these two names.
ui::DataSetDecl headerDecl(const char *Table)
{
    ui::DataSetDecl d;
    d.selectSql = QLatin1String(Table) == QLatin1String("JOBHEADER")
                      ? QStringLiteral("select * from JOBHEADER where ORDERNUMBER=:ORDERNUMBER")
                      : QStringLiteral("select * from SALESHEADER where ORDERNUMBER=:ORDERNUMBER");
    d.updateTable = QLatin1String(Table);
    return d;
}

// The header columns the screen shows; "Nett Value" is bound when the row
// is known (a fixed-price job shows its fixed amount).
const ui::FormSpec kOptionsForm{QList<ui::PageSpec>{
    {.name = "pnlQuote", .groups = {{.name = "grpQuote", .columns = 2, .fields = {
        ui::readOnlyField("edtOrderNumber", "ORDERNUMBER", "Order No"),
        ui::readOnlyField("edtOrderDate", "ORDERDATE", "Order Date"),
        ui::readOnlyField("edtOrderStatus", "ORDERSTATUS", "Status"),
        ui::readOnlyField("edtCustomer", "CUSTOMER", "Customer"),
        ui::wholeRow(ui::readOnlyField("edtDescription", "ORDERDESCRIPTION", "Description")),
        ui::comboField("cbxQuoteStyle", "QUOTEPRINTSTYLE", "Quote Style", "QUOTE_STYLE"),
        ui::readOnlyField("edtNettValue", "ORIGINALORDERAMOUNT", "Nett Value")}}}},
    {.name = "pnlHeaderNotes", .groups = {{.name = "grpHeaderNotes", .caption = "Header Notes", .fields = {
        ui::fieldOf(ui::FieldKind::Memo, "memHeaderNotes", "QUOTEHEADERNOTES")}}}},
    {.name = "pnlFooterNotes", .groups = {{.name = "grpFooterNotes", .caption = "Footer Notes", .fields = {
        ui::fieldOf(ui::FieldKind::Memo, "memFooterNotes", "QUOTEFOOTERNOTES")}}}},
    {.name = "pnlLinePrinting", .groups = {{.name = "grpLinePrinting", .columns = 2, .fields = {
        ui::wholeRow(ui::comboField("cbxLinesToPrint", "QUOTEPRINTLINES", "Lines To Print", "QUOTE_LINEPRINTING")),
        ui::wholeRow(ui::editField("edtSingleLineDescription", "QUOTESINGLELINEDESCRIPTION", "Description", 200))}}}}}};

// One value of the header row as text.
QString headerText(db::DataSet &Header, const char *Field)
{
    return Header.fieldByName(QLatin1String(Field)).asString();
}

// The customer's type and e-mail address, by its key as stored or in
// upper case.
common::FirstRow customerRow(const QString &Customer)
{
    // The key may match as given or in upper case, and the iif ranks the exact match first. For
    // "abc", a row stored as "abc" sorts as 0 and one stored as "ABC" as 1, so the latter is used
    // only when the former does not exist.
    return common::ReadFirstRow(
        QStringLiteral("select first 1 CUSTOMERTYPE, CUSTOMEREMAIL from CUSTOMERMASTER "
                       "where CUSTOMER=:C or CUSTOMER=upper(:C) order by iif(CUSTOMER=:C, 0, 1)"),
        {{QStringLiteral("C"), Customer}});
}

// A specific-form condition: the name with its ";" and the value, in
// double quotes.
QString condition(const char *Name, const QString &Value)
{
    // Name must bring its own ";" because none is added here. "Customer;" with the value ABC gives
    // "Customer;ABC", double quotes included.
    return QStringLiteral("\"%1%2\"").arg(QLatin1String(Name), Value);
}

} // namespace

TfrmQuoteOptions::TfrmQuoteOptions(bool IsJobQuote, const QString &OrderNumber, QWidget *parent)
    : TScreenForm(QStringLiteral("frmQuoteOptions"),
                  IsJobQuote ? QStringLiteral("Job Quote Options") : QStringLiteral("Sales Quote Options"), parent),
      m_isJob(IsJobQuote), m_orderNumber(OrderNumber.trimmed())
{
    const ui::ScreenDataContext context = common::companyScreenContext();
    // Builds a dataset that is read by ORDERNUMBER but identifies its row by SYSUNIQUEID when
    // writing. Reads and updates run on separate transactions of the company context. Nothing is
    // opened here; FormShow opens just the one that header() returns.
    const auto makeHeader = [&](const char *name, const char *table) {
        auto *ds = new db::SqlDataSet(context.database, this);
        ds->setObjectName(QLatin1String(name));
        const ui::DataSetDecl d = headerDecl(table);
        ds->setSelectSql(d.selectSql);
        ds->setUpdateTable(d.updateTable);
        ds->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        ds->setTransaction(context.readTransaction);
        ds->setUpdateTransaction(context.writeTransaction);
        return ds;
    };
    // Both datasets must be assigned before the first call of header(), which returns one of these
    // two members according to m_isJob.
    qryMasterEntrySales_ = makeHeader("qryMasterEntrySales_", "SALESHEADER");
    qryMasterEntryJobs_ = makeHeader("qryMasterEntryJobs_", "JOBHEADER");
    // The standard save and cancel work on the quote's row.
    qryMasterEntry_ = header();
    createMasterActions();
    // The screen edits one existing quote, so the standard add and delete commands are hidden.
    acAdd->setVisible(false);
    acDelete->setVisible(false);

    auto *column = new QVBoxLayout(this);
    auto *strip = new QHBoxLayout;
    // Each button mirrors its action: a click executes it and every change of the action copies
    // its enabled state. The name drops the two-letter prefix, so an action named acSave gets a
    // button named btnSave.
    for (ui::TAction *a : {acSave, acCancel}) {
        auto *b = new QPushButton(a->text(), this);
        b->setObjectName(QStringLiteral("btn") + a->name().mid(2));
        connect(b, &QPushButton::clicked, a, [a] { a->execute(); });
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        // The changed signal reports later changes only, so the present state is copied once here.
        b->setEnabled(a->isEnabled());
        strip->addWidget(b);
    }
    strip->addStretch();
    column->addLayout(strip);
    ui::TFormBuilder builder(header());
    builder.build(kOptionsForm, column);
    // Found by the name given in kOptionsForm, so renaming the field there loses this pointer.
    // FormShow tests it for null before binding it again.
    edtNettValue = findChild<ui::TDBEdit *>(QStringLiteral("edtNettValue"));
    for (const char *memo : {"memHeaderNotes", "memFooterNotes"})
        if (auto *m = findChild<QPlainTextEdit *>(QLatin1String(memo)))
            common::OfferCommonTexts(m);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnPrint = dialogButton(this, "btnPrint", QStringLiteral("Print Quote"));
    btnClose = dialogButton(this, "btnClose", QStringLiteral("Close"));
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);
    column->addLayout(buttons);
    connect(btnPrint, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnPrintClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    // Whatever moves the row in or out of edit, such as typing, posting or cancelling, passes
    // through this signal, so Save and Cancel follow without each handler having to enable them.
    connect(header(), &db::DataSet::stateChanged, this, [this] { updateActions(); });
    resize(560, 520);
    // Comes after the default resize so that a remembered size replaces the 560 by 520.
    common::RestoreFormSizeFromRegistry(this, kQuoteOptionsStore);
}

void TfrmQuoteOptions::updateActions()
{
    const bool editing = header()->isEditing();
    acSave->setEnabled(editing);
    acCancel->setEnabled(editing);
}

void TfrmQuoteOptions::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    // A window can receive several show events, for example when it is hidden and shown again.
    // Loading only on the first one keeps a later one from closing the dataset under unsaved
    // changes. The flag is set before FormShow runs.
    if (m_shown)
        return;
    m_shown = true;
    core::RunHandler([this] { FormShow(); });
}

void TfrmQuoteOptions::FormShow()
{
    setWindowTitle(m_isJob ? QStringLiteral("Job Quote Options") : QStringLiteral("Sales Quote Options"));
    db::SqlDataSet &h = *header();
    // The dataset is closed before its parameter changes and opened afterwards, so the row fetched
    // belongs to m_orderNumber.
    h.close();
    h.setParam(QStringLiteral("ORDERNUMBER"), m_orderNumber);
    h.open();
    if (m_isJob && edtNettValue) {
        // The emptiness test comes first, so the field is read only when there is a row. A job
        // with FIXEDPRICEINVOICE 1 shows FIXEDPRICEAMOUNT; one with 0 shows ORIGINALORDERAMOUNT.
        const bool fixed = !h.isEmpty() && db::variantInt64(h.fieldByName(QStringLiteral("FIXEDPRICEINVOICE")).value()) != 0;
        edtNettValue->setDataBinding(&h, fixed ? QStringLiteral("FIXEDPRICEAMOUNT") : QStringLiteral("ORIGINALORDERAMOUNT"));
    }
    updateActions();
}

void TfrmQuoteOptions::acSaveExecute()
{
    if (header()->isEditing())
        common::PostDataSetWithRetry(*header());
    updateActions();
}

void TfrmQuoteOptions::acCancelExecute()
{
    if (header()->isEditing())
        common::CancelDataSetWithConfirm(*header());
    updateActions();
}

void TfrmQuoteOptions::btnPrintClick()
{
    db::SqlDataSet &h = *header();
    // Pending edits are posted before anything is printed, since the output is given only the
    // quote's number and not the values on the screen.
    if (h.isEditing())
        common::PostDataSetWithRetry(h);
    // A row still in edit was not stored, and an empty dataset has no quote, so neither is
    // printed.
    if (h.isEditing() || h.isEmpty())
        return;
    const QString number = headerText(h, "ORDERNUMBER");
    const QString customer = headerText(h, "CUSTOMER");
    const common::FirstRow c = customerRow(customer);
    const QString customerType = db::variantText(c.value(QStringLiteral("CUSTOMERTYPE")));
    // Only sales quotes are repriced here, and only when their original amount no longer holds.
    // The number was read beforehand, so the refresh cannot affect which quote is recalculated.
    if (!m_isJob && !IsOriginalOrderAmountUnchanged(number)) {
        // The lines are written again so that the database reprices them and
        // the header's totals; the row shown then holds the new amounts.
        RecalculateSalesLines(number);
        common::RefreshDataSet(h, false, true, false);
    }
    core::OutputRunArgs args = core::OutputByName(m_isJob ? QStringLiteral("Job Quote") : QStringLiteral("Sales Quote"), 0);
    args.ConditionValues = QStringLiteral("\"SCREENPARAM;%1\"").arg(number);
    QStringList conditions;
    // The three conditions are joined with commas. A sales quote of type S for customer ABC of
    // type T gives "Sales Type;S","Customer Type;T","Customer;ABC".
    conditions << (m_isJob ? condition("Job Type;", headerText(h, "JOBTYPE"))
                            : condition("Sales Type;", headerText(h, "ORDERTYPE")))
               << condition("Customer Type;", customerType) << condition("Customer;", customer);
    args.SpecificFormConditions = conditions.join(QLatin1Char(','));
    const QString orderEmail = headerText(h, "ORDEREMAIL");
    const QString customerEmail = db::variantText(c.value(QStringLiteral("CUSTOMEREMAIL")));
    if (m_isJob && headerText(h, "JOBSTYLE") == QLatin1String("Company Asset"))
        args.EmailAddress.clear(); // the job is the company's own
    else
        args.EmailAddress = orderEmail.trimmed().isEmpty() ? customerEmail : orderEmail;
    args.DeviceIndex = 0;
    args.Copies = 1;
    args.PrinterName = QStringLiteral("Default");
    core::outputHost().RunOutputByName(args);
}

void TfrmQuoteOptions::closeEvent(QCloseEvent *event)
{
    // This check comes before the question about pending changes, so a close that is turned down
    // here neither posts nor cancels the row.
    if (common::CheckReportProcessingOnClose(objectName())) {
        event->ignore();
        return;
    }
    bool keep = false;
    core::RunHandler([&] {
        db::SqlDataSet &h = *header();
        if (!h.isEditing())
            return;
        if (core::ShowMessageDialog(QStringLiteral("Do you wish to save pending changes?"), core::MsgKind::Confirmation,
                                    ui::BtnYes | ui::BtnNo)
            == ui::mrYes)
            common::PostDataSetWithRetry(h);
        else
            h.cancel();
        keep = h.isEditing();
    });
    if (keep) {
        event->ignore();
        return;
    }
    // Reached only when the close goes ahead, so a refused close does not store a size.
    common::SaveFormSizeToRegistry(this, kQuoteOptionsStore);
    TScreenForm::closeEvent(event);
}

void ShowQuoteOptions(bool IsJobQuote, const QString &OrderNumber)
{
    // One window serves both kinds of quote. While it is open, a call for another number or the
    // other kind leaves it on the quote it already shows.
    if (common::BringFormToFront(frmQuoteOptions.data()))
        return;
    QString number = OrderNumber.trimmed();
    // The first pair of parentheses fetches the stored callback and the second runs it. Testing it
    // first matters, because calling an empty std::function throws. A job quote without a number
    // has no such fallback and opens nothing.
    if (number.isEmpty() && !IsJobQuote && salesQuoteShown())
        number = salesQuoteShown()().trimmed();
    if (number.isEmpty())
        return;
    frmQuoteOptions = new TfrmQuoteOptions(IsJobQuote, number);
    common::PrepareScreen(frmQuoteOptions.data(), -1, QString());
    common::PlaceNewScreen(frmQuoteOptions.data());
    frmQuoteOptions->show();
}

void RegisterQuoteScreens(std::function<QString()> SalesQuoteShown)
{
    salesQuoteShown() = std::move(SalesQuoteShown);
    core::RegisterOpenRoutine(QStringLiteral("ShowQuoteOptions"), [](const QVariantList &args) {
        // QVariantList::value gives an invalid QVariant for a missing argument, which reads as
        // false or as an empty text. A call without arguments therefore means the sales quote now
        // shown.
        ShowQuoteOptions(args.value(0).toBool(), args.value(1).toString());
        return QVariant();
    });
}

} // namespace documents
