/*
 * Edits the system settings and the counters behind document numbers on the tabs of one screen.
 * Most controls are bound to a shared in-memory row; an edit puts that row in edit state, and its
 * signals set the buttons, the visible accounting fields and the warnings. Save posts the row and
 * then calls SaveSystemSettings, while Cancel gives up the row and resets the search operator,
 * which has no field in it. The network choice and the numbering page go their own ways, through
 * the workstation table and a separate memory table. A filling flag keeps handlers quiet while
 * code sets the controls.
 */
#include "setup/settings/frmsystemsettings.h"

#include "common/commonsettings.h"
#include "common/datasetops.h"
#include "common/generators.h"
#include "common/screenprep.h"
#include "core/coresettings.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/runstate.h"
#include "core/systemsettings.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"
#include "setup/setupscreens.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace setup {

namespace {

const QString kSaveQuestion = QStringLiteral("Do you wish to save pending changes?");
// Ties the Current Value column to the editor item that buildPages registers under the same name.
const QString kRefreshEditor = QStringLiteral("SystemNumberingRefresh");
// Becomes null by itself when the form is deleted, so ShowSystemSettings never holds a pointer to
// a screen that is gone.
QPointer<TfrmSystemSettings> frmSystemSettings;

// A caption as shown: a doubled ampersand is one.
QString shown(const QString &caption)
{
    return QString(caption).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The doubled ampersand is reduced before escaping. Escaped first, "&&" would already be two
// entities and the replacement would no longer find it.
QLabel *section(QWidget *parent, const QString &caption)
{
    auto *label = new QLabel(QStringLiteral("<b>%1</b>").arg(shown(caption).toHtmlEscaped()), parent);
    return label;
}

// This is the data module's own row, not a copy for this screen, so pending edits sit in shared
// data until they are posted or cancelled.
db::MemTable &settingsRow()
{
    return *core::dmModule()->SetupInformation;
}

// A closed table, an empty one and a missing column all give an empty text, so callers can ask at
// any time but cannot tell these cases from an empty setting.
QString settingText(const char *column)
{
    db::MemTable &row = settingsRow();
    db::Field *f = row.isActive() && !row.isEmpty() ? row.findField(QLatin1String(column)) : nullptr;
    return f ? f->asString() : QString();
}

} // namespace

// Built on the first call and returned by reference; FillNumbering adds grid rows in this order.
// Descriptions repeat ("Issue No" stands under both Assembly and Jobs), so the generator name is
// what identifies a row. Texts must fit the memory table's fields: 30, 50 and 31 characters.
const QList<NumberingRow> &SystemNumberingRows()
{
    static const QList<NumberingRow> rows = {
        {"General", "Article No", "KBARTICLEID"},
        {"CRM", "Ticket ID", "CALLTICKETID"},
        {"Inventory", "Adjustment No", "INVENTORYADJUSTNO"},
        {"Inventory", "Item Code", "ITEMCODENO"},
        {"Inventory", "Transfer No", "INVENTORYTRANSFERNO"},
        {"Inventory", "Re-Stock No", "INVENTORYBATCHNO"},
        {"Inventory", "Count No", "INVENTORYCOUNTNO"},
        {"Pricing", "Special Pricing No", "SPECIALPRICINGNO"},
        {"Pricing", "Pricing Batch No", "PRICINGBATCHNO"},
        {"Pricing", "Pricing File No", "PRICINGFILENO"},
        {"Pricing", "Costing Batch No", "COSTINGBATCHNO"},
        {"Pricing", "Pricing Contract No", "PRICINGCONTRACTNO"},
        {"Purchasing", "Catalogue No", "SUPPLIERCATALOGUENO"},
        {"Purchasing", "Purchase Order No", "PURCHASEORDERNO"},
        {"Purchasing", "Purchase Receipt No", "PURCHASERECEIPTNO"},
        {"Purchasing", "Purchase Invoice No", "PURCHASEINVOICENO"},
        {"Purchasing", "Purchase Shipment No", "PURCHASESHIPMENTNO"},
        {"Assembly", "Assembly Order No", "ASSEMBLYORDERNO"},
        {"Assembly", "Issue No", "ASSYISSUENO"},
        {"Assembly", "Receipt No", "ASSYRECEIPTNO"},
        {"Sales", "Sales Order No", "SALESORDERNO"},
        {"Sales", "Delivery No", "SALESDELIVERYNO"},
        {"Sales", "Contract No", "INVOICECONTRACTNO"},
        {"Sales", "Invoice No", "SALESINVOICENO"},
        {"Sales", "Customer Deposit No", "CUSTOMERDEPOSITNO"},
        {"Sales", "Customer Payment No", "CUSTOMERPAYMENTNO"},
        {"Sales", "Banking No", "BANKINGNO"},
        {"Service", "Warranty No", "WARRANTYID"},
        {"Jobs", "Job Order No", "JOBORDERNO"},
        {"Jobs", "Issue No", "JOBISSUENO"},
        {"Labour", "Timesheet No", "JOBTIMESHEETNO"},
    };
    return rows;
}

TfrmSystemSettings::TfrmSystemSettings(QWidget *parent)
    : TScreenForm(QStringLiteral("frmSystemSettings"), QStringLiteral("System Settings"), parent)
{
    // What another workstation saved since the program started is shown,
    // and a save compares with it.
    core::LoadSystemSettings();
    // Two values are kept for each style. The loaded one is what was in force at the last load or
    // save; the seen one is the last value the warning has dealt with.
    m_loadedAccLinkStyle = core::coreSettings().AccLinkOutputStyle;
    m_loadedARStyle = core::coreSettings().ExternalARStyle;
    m_seenAccLinkStyle = m_loadedAccLinkStyle;
    m_seenARStyle = m_loadedARStyle;
    // While this is set, the handlers of the network and search choices and of row changes return
    // at once, so filling the screen does not count as an edit.
    m_filling = true;
    buildPages();
    FillNumbering();
    m_filling = false;
    // Connected once the pages exist, because applyStates uses buttons and editors that buildPages
    // creates.
    connect(&settingsRow(), &db::DataSet::stateChanged, this, [this] { applyStates(); });
    connect(&settingsRow(), &db::DataSet::fieldChanged, this, [this](const QString &field) {
        if (m_filling)
            return;
        if (field == QLatin1String("ACCLINKOUTPUTSTYLE"))
            accLinkStyleChanged(true);
        else if (field == QLatin1String("EXTERNALARSTYLE"))
            arStyleChanged();
        applyStates();
    });
    // Sets the accounting page for the loaded style; false keeps the warning for real changes of
    // the field.
    accLinkStyleChanged(false);
    applyStates();
}

// The registry was given a plain pointer to the item, so it has to let go before the member frees
// it.
TfrmSystemSettings::~TfrmSystemSettings()
{
    if (m_refreshEditor)
        ui::unregisterButtonEditorItem(m_refreshEditor.get());
}

// The local helpers each create a control, name it by a prefix and its field (COMPANYCITY gives
// edtCOMPANYCITY) and bind it to the settings row. From then on values move between control and
// row without further code here.
void TfrmSystemSettings::buildPages()
{
    db::MemTable *row = &settingsRow();
    resize(900, 640);
    auto *layout = new QVBoxLayout(this);
    pcSettings = new QTabWidget(this);
    pcSettings->setObjectName(QStringLiteral("pcSettings"));
    layout->addWidget(pcSettings, 1);

    // The scroll area is the tab, but controls belong on the inner widget, so that widget is
    // returned together with its form layout.
    const auto page = [this](const QString &name, const QString &caption) {
        auto *scroll = new QScrollArea(pcSettings);
        scroll->setObjectName(name);
        scroll->setWidgetResizable(true);
        auto *inner = new QWidget(scroll);
        auto *form = new QFormLayout(inner);
        scroll->setWidget(inner);
        pcSettings->addTab(scroll, caption);
        return std::pair{inner, form};
    };
    const auto edit = [row](QWidget *parent, const char *field) {
        auto *e = new ui::TDBEdit(parent);
        e->setObjectName(QStringLiteral("edt") + QLatin1String(field));
        e->setDataBinding(row, QLatin1String(field));
        return e;
    };
    const auto tick = [row](QWidget *parent, const char *field, const QString &caption) {
        auto *c = new ui::TDBCheckBox(caption, parent);
        c->setObjectName(QStringLiteral("chbx") + QLatin1String(field));
        c->setDataBinding(row, QLatin1String(field));
        return c;
    };
    // The choices are set before the binding, so the list is in place by the time the field's
    // value is shown.
    const auto combo = [row](QWidget *parent, const char *field, const QStringList &values) {
        auto *c = new ui::TDBComboBox(parent);
        c->setObjectName(QStringLiteral("cbx") + QLatin1String(field));
        c->setValues(values);
        c->setDataBinding(row, QLatin1String(field));
        return c;
    };
    const auto spin = [row](QWidget *parent, const char *field, int low, int high) {
        auto *s = new ui::TDBSpinEdit(parent);
        s->setObjectName(QStringLiteral("spn") + QLatin1String(field));
        s->setRange(low, high);
        s->setDataBinding(row, QLatin1String(field));
        return s;
    };
    // All lookups share one repository item, and the number in the tag goes with the kind of
    // lookup: the four unit fields carry 1002 and the site field 1018.
    const auto lookup = [row](QWidget *parent, const char *field, int number) {
        auto *l = new ui::TButtonEdit(parent);
        l->setObjectName(QStringLiteral("edt") + QLatin1String(field));
        l->setRepositoryItem(core::kEditOneButtonLookup);
        l->setTag(number);
        l->setDataBinding(row, QLatin1String(field));
        return l;
    };

    // Company Information.
    auto [company, cform] = page(QStringLiteral("tsCompany"), QStringLiteral("Company Information"));
    cbxCompanyName = new QComboBox(company);
    cbxCompanyName->setObjectName(QStringLiteral("cbxCompanyName"));
    // The company's own name only: which others to offer is open, and none
    // are.
    cbxCompanyName->addItem(core::run().CompanyName);
    cbxCompanyName->setCurrentIndex(0);
    // Though disabled and not bound to the row, the box still counts: Save writes its current text
    // into COMPANYNAME.
    cbxCompanyName->setEnabled(false);
    cform->addRow(QStringLiteral("Company Name"), cbxCompanyName);
    cform->addRow(section(company, QStringLiteral("Postal Address")));
    for (const char *f : {"COMPANYADDRESS1", "COMPANYADDRESS2", "COMPANYADDRESS3"})
        cform->addRow(QString(), edit(company, f));
    cform->addRow(section(company, QStringLiteral("Company Settings")));
    for (const auto &[f, c] : {std::pair{"COMPANYCITY", "City"}, std::pair{"COMPANYSTATE", "State"},
                               std::pair{"COMPANYPOSTALCODE", "Code"}, std::pair{"COMPANYCOUNTRY", "Country"},
                               std::pair{"COMPANYPHONE", "Phone"}, std::pair{"COMPANYFAX", "Fax"},
                               std::pair{"COMPANYEMAIL", "Email"}, std::pair{"COMPANYWEB", "Web"},
                               std::pair{"SALESINVOICENAME", "Invoice Name"}, std::pair{"SALESCREDITNAME", "Credit Name"},
                               std::pair{"MAXDAYSAGING", "Max Debtor Days Aging"},
                               std::pair{"MAXDAYSFORWARD", "Max Entry Days Forward"},
                               std::pair{"MINMARGINPERCENT", "Min Allowable Margin %"}})
        cform->addRow(QLatin1String(c), edit(company, f));
    // The tick and its percentage are kept as members because applyStates enables the second by
    // the first.
    chbxCreditWarning = tick(company, "CREDITWARNINGACTIVE", QStringLiteral("Activate Credit Warning"));
    edtWarningPercent = edit(company, "CREDITWARNINGPERCENT");
    cform->addRow(chbxCreditWarning);
    cform->addRow(QStringLiteral("Warning %"), edtWarningPercent);
    cform->addRow(QStringLiteral("Accounting Basis"), combo(company, "ACCOUNTINGBASIS", core::AccountingBases()));
    spnEditingDecimals = spin(company, "NOOFDECIMALPLACES", 0, 6);
    spnDisplayDecimals = spin(company, "DISPLAYDECIMALS", 0, 6);
    spnFinancialStartMonth = spin(company, "FINANCIALSTARTMONTH", 1, 12);
    cform->addRow(QStringLiteral("Editing Decimals"), spnEditingDecimals);
    cform->addRow(QStringLiteral("Display Decimals"), spnDisplayDecimals);
    cform->addRow(QStringLiteral("Financial Start Month"), spnFinancialStartMonth);
    cform->addRow(tick(company, "INVOICEREMITTANCE", QStringLiteral("Invoice Remittance")));
    cform->addRow(tick(company, "STATEMENTREMITTANCE", QStringLiteral("Statement Remittance")));
    cform->addRow(section(company, QStringLiteral("Tax Settings")));
    for (const auto &[f, c] : {std::pair{"COMPANYTAXNAME", "Tax Name"}, std::pair{"COMPANYTAXNUMBER", "Tax Number"},
                               std::pair{"COMPANYOFFICIALNUMBER", "Official Company Number"}})
        cform->addRow(QLatin1String(c), edit(company, f));
    cform->addRow(section(company, QStringLiteral("Dimensions, Weights && Volumes")));
    for (const auto &[f, c] : {std::pair{"DIMENSIONALUNIT", "Length && Width Unit"}, std::pair{"WEIGHTUNIT", "Weight Unit"},
                               std::pair{"VOLUMEUNIT", "Volume Unit"}, std::pair{"AREAUNIT", "Area Unit"}})
        cform->addRow(shown(QLatin1String(c)), lookup(company, f, 1002));
    cform->addRow(section(company, QStringLiteral("Financial Costing Methods")));
    cform->addRow(QStringLiteral("Descriptor Costing Method"),
                  combo(company, "DESCRIPTORCOSTMETHOD", {QStringLiteral("Last"), QStringLiteral("Standard"), QStringLiteral("Buy Price")}));
    cform->addRow(QStringLiteral("Inventory Costing Method"),
                  combo(company, "INVENTORYCOSTMETHOD", {QStringLiteral("Average"), QStringLiteral("Standard")}));
    cform->addRow(QStringLiteral("Default Company Site"), lookup(company, "DEFAULTSITENAME", 1018));
    auto *logo = new ui::TDBImage(company);
    logo->setObjectName(QStringLiteral("imgCOMPANYLOGOIMAGE"));
    logo->setDataBinding(row, QStringLiteral("COMPANYLOGOIMAGE"));
    cform->addRow(QStringLiteral("Company Logo"), logo);
    // Bound but given no place in the layout. Without the explicit hide it would appear in the
    // page's top left corner together with its parent.
    tick(company, "LOOKUPFILTERING", QStringLiteral("Enable Filtering and Sorting on Lookups"))->hide();

    // Environment Settings.
    auto [env, eform] = page(QStringLiteral("tsEnvironment"), QStringLiteral("Environment Settings"));
    auto *network = new QGroupBox(QStringLiteral("Network (this setting is auto saved no need to click save button)"), env);
    network->setObjectName(QStringLiteral("grpNetwork"));
    auto *networkLayout = new QVBoxLayout(network);
    // Radio buttons under one parent exclude each other, so the toggled signal of this one covers
    // both choices: true when it is ticked, false when shared access is picked.
    rbStandalone = new QRadioButton(QStringLiteral("Standalone: No other computers need to access Tarvane"), network);
    rbStandalone->setObjectName(QStringLiteral("rbStandalone"));
    rbShared = new QRadioButton(
        QStringLiteral("Shared Access: Other computers need to access Tarvane ( Client/Server, Peer to Peer or Terminal Server )"),
        network);
    rbShared->setObjectName(QStringLiteral("rbShared"));
    networkLayout->addWidget(rbStandalone);
    networkLayout->addWidget(rbShared);
    (core::dmModule()->SingleWorkStation() ? rbStandalone : rbShared)->setChecked(true);
    // The choice is written at once, through the workstation settings.
    connect(rbStandalone, &QRadioButton::toggled, this, [this](bool standalone) {
        if (m_filling)
            return;
        core::RunHandler([standalone] {
            db::MemTable &defaults = *core::dmModule()->tblCompDefaults_;
            // Goes to the workstation table and is posted at once, so the choice does not light
            // Save, and Cancel does not take it back after the post.
            common::EnsureDataSetEditing(defaults);
            defaults.fieldByName(QStringLiteral("SingleUser")).setValue(standalone);
            common::PostDataSetWithRetry(defaults);
        });
    });
    eform->addRow(network);
    cbxEmailClient = combo(env, "EMAILCLIENTTYPE", core::EmailClientTypes());
    edtEmailPrefix = edit(env, "EMAILPREFIX");
    chbxInclSignature = tick(env, "INCLUDEOLSIGNATURE", QStringLiteral("Incl Signature"));
    eform->addRow(QStringLiteral("Email Client"), cbxEmailClient);
    eform->addRow(QStringLiteral("Prefix"), edtEmailPrefix);
    eform->addRow(chbxInclSignature);
    // A parent of their own makes these two a separate exclusive pair and puts them on a single
    // form row.
    auto *operators = new QWidget(env);
    auto *operatorLayout = new QHBoxLayout(operators);
    rbAnd = new QRadioButton(QStringLiteral("and"), operators);
    rbAnd->setObjectName(QStringLiteral("rbAnd"));
    rbOr = new QRadioButton(QStringLiteral("or"), operators);
    rbOr->setObjectName(QStringLiteral("rbOr"));
    operatorLayout->addWidget(rbAnd);
    operatorLayout->addWidget(rbOr);
    (core::coreSettings().MultiValueSearchOperator == QLatin1String("OR") ? rbOr : rbAnd)->setChecked(true);
    // The operator has no field in the settings row, so a change puts the row in edit state by
    // hand; otherwise Save would stay disabled.
    connect(rbOr, &QRadioButton::toggled, this, [this] { markEdited(); });
    eform->addRow(QStringLiteral("For a multi value search use"), operators);
    for (const auto &[f, c] : {std::pair{"ADVANCEDSEARCH", "Advanced Searching"},
                               std::pair{"COLLAPSEONADVANCEDSEARCH", "Auto Collapse on Advanced Search"},
                               std::pair{"USEEDITLOOKUPITEMS", "Enable Auto Complete on Lookups"},
                               std::pair{"DEACTIVATERELATEDTOOLBAR", "Hide Related Toolbar"}})
        eform->addRow(tick(env, f, QLatin1String(c)));
    eform->addRow(QStringLiteral("Location Map Link"), edit(env, "LOCATIONMAPLINK"));
    for (const auto &[f, c] : {std::pair{"SPELLCHECKING", "Enable Spell Checking"},
                               std::pair{"PDFEMBEDDEDFONTS", "Embed fonts when saving or emailing reports as PDF"},
                               std::pair{"DISABLEAUTOCORRECT", "De-activate Auto Correcting"},
                               std::pair{"ACTIVATESCREENLOGGING", "Activate Screen Logging"},
                               std::pair{"ENABLEMESSAGETRACE", "Enable Database Message Trace"},
                               std::pair{"VIEWGRIDWORDWRAP", "Wordwrap column headings for Inquiry and Analysis Views"}})
        eform->addRow(tick(env, f, QLatin1String(c)));
    eform->addRow(shown(QStringLiteral("Dynamic Archive Days for Closed and Updated Orders, Invoices && Payments")),
                  edit(env, "DYNAMICARCHIVEDAYS"));
    eform->addRow(QStringLiteral("Currency Symbol Override"), edit(env, "OVERRIDECURRENCYSYMBOL"));
    eform->addRow(QStringLiteral("Default Tile Collection"), lookup(env, "COLLECTIONNAME", 1256));
    eform->addRow(tick(env, "CANCELCONFIRMATION", QStringLiteral("Confirmation of Cancel")));

    // Accounting Link: its ticks post at once.
    auto [acc, aform] = page(QStringLiteral("tsAccountingLink"), QStringLiteral("Accounting Link"));
    cbxAccLinkStyle = combo(acc, "ACCLINKOUTPUTSTYLE", core::AccountingLinkStyles());
    aform->addRow(QStringLiteral("Accounting Link Style"), cbxAccLinkStyle);
    edtProcessScript = lookup(acc, "ACCLINKPROCESSSCRIPT", 1150);
    edtReprocessScript = lookup(acc, "ACCLINKREPROCESSSCRIPT", 1150);
    aform->addRow(QStringLiteral("Process Batch Files Script"), edtProcessScript);
    aform->addRow(QStringLiteral("Re-Process Old Batch File Script"), edtReprocessScript);
    // Makes a tick that posts as soon as it is clicked. The page's widget and layout are captured
    // by name because they come from a structured binding, which a C++17 lambda cannot capture
    // directly.
    const auto postedTick = [&, acc = acc, aform = aform](const char *f, const QString &caption) {
        ui::TDBCheckBox *c = tick(acc, f, caption);
        // Listens to clicked, not toggled: clicked follows the user's action, while toggled would
        // also fire when the row's value sets the tick.
        connect(c, &QCheckBox::clicked, this, [] {
            core::RunHandler([] {
                // Posting takes the whole row, so edits pending in other fields are posted along
                // with the tick.
                if (settingsRow().isEditing())
                    settingsRow().post();
            });
        });
        aform->addRow(c);
    };
    postedTick("CONVERTFXTOLOCAL", QStringLiteral("Post all Foreign currency transactions as Local currency Ledger transactions"));
    for (const auto &[f, c] : {std::pair{"SUMDAILYAPPLYDEPOSITS", "Post Daily Summaries for Applying Deposits"},
                               std::pair{"SUMDAILYAPPLYPAYMENTS", "Post Daily Summaries for Applying Payments"},
                               std::pair{"SUMDAILYASSYISSUES", "Post Daily Summaries for Assembly Issues"},
                               std::pair{"SUMDAILYASSYRECEIPTS", "Post Daily Summaries for Assembly Receipts"},
                               std::pair{"SUMDAILYASSYWIPVAR", "Post Daily Summaries for Assembly WIP Variances"},
                               std::pair{"SUMDAILYCUSTDEPOSIT", "Post Daily Summaries for Customer Deposits (Only when using Bank Deposits)"},
                               std::pair{"SUMDAILYCUSTPAYMENT", "Post Daily Summaries for Customer Payments (Only when using Bank Deposits)"},
                               std::pair{"SUMDAILYINVENTORY", "Post Daily Summaries for Inventory"},
                               std::pair{"SUMDAILYJOBISSUES", "Post Daily Summaries for Job Order Issues"},
                               std::pair{"SUMDAILYJOBWIPVAR", "Post Daily Summaries for Job WIP Variances"},
                               std::pair{"SUMDAILYPURCHASERECEIPTS", "Post Daily Summaries for Purchase Receipts"},
                               std::pair{"SUMDAILYPURCHASEVAR", "Post Daily Summaries for Purchase Price Variances"},
                               std::pair{"SUMDAILYSALESCOSTS", "Post Daily Summaries for Sales Invoice Costs"},
                               std::pair{"SUMDAILYSALESINVOICES", "Post Daily Summaries for Sales Invoice Revenue"},
                               std::pair{"SUMDAILYSALESISSUES", "Post Daily Summaries for Sales Order Issues"}})
        postedTick(f, QLatin1String(c));
    postedTick("POSTDAILYSUMNEXTDAY", QStringLiteral("Post Daily Summaries the Following Day"));
    auto *frequency = new QWidget(acc);
    frequency->setObjectName(QStringLiteral("pnlPostingFrequency"));
    auto *frequencyLayout = new QHBoxLayout(frequency);
    frequencyLayout->setContentsMargins(0, 0, 0, 0);
    frequencyLayout->addWidget(combo(frequency, "GLPOSTINGSCALE", core::PostingScales()));
    frequencyLayout->addWidget(edit(frequency, "GLPOSTINGFREQUENCY"));
    auto *cutover = new ui::TDBDateEdit(acc);
    cutover->setObjectName(QStringLiteral("dtGLCUTOVERDATE"));
    cutover->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    cutover->setDataBinding(row, QStringLiteral("GLCUTOVERDATE"));
    QWidget *timeout = edit(acc, "GLPOSTINGTIMEOUTMINUTES");
    QWidget *retries = edit(acc, "GLPOSTINGRETRYCOUNT");
    // The pairs in a braced list must have one type, hence the cast of the date editor and the
    // plain QWidget pointers above.
    for (const auto &[w, c] : {std::pair{frequency, "Posting Frequency"}, std::pair{static_cast<QWidget *>(cutover), "Cutover Date"},
                               std::pair{timeout, "Timeout (min)"}, std::pair{retries, "Retry Count"}}) {
        aform->addRow(QLatin1String(c), w);
        // Editor and label are collected together so that accLinkStyleChanged hides the whole
        // line. The label can be looked up only after addRow has made it.
        postingEditors << w << aform->labelForField(w);
    }
    postedTick("GLPOSTINGEXTERNALAR", QStringLiteral("External Accounts Receivable"));
    postedTick("NOEXTERNALPAYMENTS", QStringLiteral("No External Payments Returned"));
    edtInvoicePrefix = edit(acc, "INVOICENUMBERPREFIX");
    aform->addRow(QStringLiteral("Invoice Number Prefix"), edtInvoicePrefix);
    cbxARStyle = combo(acc, "EXTERNALARSTYLE", core::ExternalARStyles());
    aform->addRow(QStringLiteral("AR Style"), cbxARStyle);
    postedTick("NOINTERNALPAYMENTS", QStringLiteral("Prevent Manual Payments"));
    // Connected after the first tabs are in. Adding the very first tab already changes the current
    // one, and applyStates would then run before the buttons exist.
    connect(pcSettings, &QTabWidget::currentChanged, this, [this] {
        accLinkStyleChanged(false);
        applyStates();
    });

    // System Numbering.
    auto *numbering = new QWidget(pcSettings);
    numbering->setObjectName(QStringLiteral("tsNumbering"));
    auto *nlayout = new QVBoxLayout(numbering);
    // Holds the numbering page's rows apart from the settings row, so typing a new number does not
    // enable Save or raise the question on closing.
    tblNumbering_ = new db::MemTable(this);
    tblNumbering_->setObjectName(QStringLiteral("tblNumbering_"));
    tblNumbering_->addField(QStringLiteral("Module"), db::FieldType::VarChar, 30);
    tblNumbering_->addField(QStringLiteral("Description"), db::FieldType::VarChar, 50);
    // Both values are 64 bits wide, matching the toLongLong with which SetNumbers passes them on.
    tblNumbering_->addField(QStringLiteral("CurrentValue"), db::FieldType::BigInt);
    tblNumbering_->addField(QStringLiteral("NewValue"), db::FieldType::BigInt);
    tblNumbering_->addField(QStringLiteral("Generator"), db::FieldType::VarChar, 31);
    tblNumbering_->open();
    NumberingGrid = new ui::TGrid(QStringLiteral("NumberingGrid"), numbering);
    NumberingView = NumberingGrid->addTableView(QStringLiteral("NumberingView"));
    NumberingView->addColumn(QStringLiteral("Module"), QStringLiteral("Module"), 110)->readOnly = true;
    NumberingView->addColumn(QStringLiteral("Description"), QStringLiteral("Description"), 180)->readOnly = true;
    // Unlike the two columns before it, this one is not marked read-only; its editor item, set up
    // below, is read-only text with a button.
    ui::TGridColumn *current = NumberingView->addColumn(QStringLiteral("CurrentValue"), QStringLiteral("Current Value"), 130);
    current->properties.kind = ui::EditorKind::ButtonLookup;
    current->properties.repositoryName = kRefreshEditor;
    NumberingView->addColumn(QStringLiteral("NewValue"), QStringLiteral("New Value"), 130);
    // Hidden from the user, but the field behind it is how refreshing and setting find the
    // generator of a row.
    NumberingView->addColumn(QStringLiteral("Generator"), QStringLiteral("Generator"), 100)->setVisible(false);
    NumberingView->setDataSet(tblNumbering_);
    nlayout->addWidget(NumberingGrid, 1);
    pcSettings->addTab(numbering, QStringLiteral("System Numbering"));
    // The form owns the item and the registry refers to it by name, so it must live as long as the
    // grid can open its editor.
    m_refreshEditor = std::make_unique<ui::ButtonEditorItem>();
    m_refreshEditor->name = kRefreshEditor;
    m_refreshEditor->buttons = 1;
    m_refreshEditor->readOnly = true;
    m_refreshEditor->buttonCaptions = {QString()};
    // A press reads the number of the focused row again and leaves the others as they are.
    m_refreshEditor->buttonClick = [this](ui::TButtonEdit &, int) {
        core::RunHandler([this] { RefreshNumberingRow(tblNumbering_->recNo()); });
    };
    ui::registerButtonEditorItem(m_refreshEditor.get());

    auto *strip = new QHBoxLayout;
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setShortcut(QKeySequence::Save);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setShortcut(Qt::Key_Escape);
    btnSet = new QPushButton(QStringLiteral("Set"), this);
    btnSet->setObjectName(QStringLiteral("btnSet"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    strip->addStretch(1);
    for (QPushButton *b : {btnSave, btnCancel, btnSet, btnClose})
        strip->addWidget(b);
    layout->addLayout(strip);
    connect(btnSave, &QPushButton::clicked, this, [this] { core::RunHandler([this] { Save(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { core::RunHandler([this] { CancelChanges(); }); });
    connect(btnSet, &QPushButton::clicked, this, [this] { core::RunHandler([this] { SetNumbers(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
}

// For choices without a field in the row. Putting the row in edit state sends stateChanged,
// through which applyStates enables Save and Cancel.
void TfrmSystemSettings::markEdited()
{
    if (m_filling)
        return;
    core::RunHandler([] { common::EnsureDataSetEditing(settingsRow()); });
}

// Works out visible and enabled states afresh from the row, the credit tick and the current tab,
// and remembers nothing, so it can be called after any change and any number of times.
void TfrmSystemSettings::applyStates()
{
    const bool editing = settingsRow().isEditing();
    // The page is recognised by its object name, so renaming it in buildPages without changing
    // this line would leave Set hidden.
    const bool numbering = pcSettings->currentWidget() && pcSettings->currentWidget()->objectName() == QLatin1String("tsNumbering");
    btnSave->setVisible(!numbering);
    btnCancel->setVisible(!numbering);
    btnSet->setVisible(numbering);
    btnSave->setEnabled(editing);
    btnCancel->setEnabled(editing);
    edtWarningPercent->setEnabled(chbxCreditWarning->isChecked());
    const QString client = settingText("EMAILCLIENTTYPE");
    // The prefix goes with "Other" and the signature with "Outlook"; for any other client, or
    // none, both are disabled.
    edtEmailPrefix->setEnabled(client == QLatin1String("Other"));
    chbxInclSignature->setEnabled(client == QLatin1String("Outlook"));
}

// Runs with warn set when the style field changes, and without it on opening and on each change of
// tab, where the layout has to be right but nothing was chosen.
void TfrmSystemSettings::accLinkStyleChanged(bool warn)
{
    const QString style = settingText("ACCLINKOUTPUTSTYLE");
    const bool script = style == QLatin1String("Other Accounting Solution");
    edtProcessScript->setEnabled(script);
    edtReprocessScript->setEnabled(script);
    // The result serves as a yes or no: zero shows the posting editors, anything else hides them.
    // An empty style is asked for as a single blank.
    const bool batch = core::GetAccountingLinkStyleIndex(style.isEmpty() ? QStringLiteral(" ") : style);
    for (QWidget *w : postingEditors)
        if (w)
            w->setVisible(!batch);
    // These two styles get the prefix "S" when none is set, also when the page is merely shown,
    // and that puts the row in edit state. A prefix already present is kept. The assignment comes
    // back through fieldChanged, but matches neither style field there, so this method does not
    // call itself.
    if ((style == QLatin1String("AccountRight Live Desktop") || style == QLatin1String("AccountRight Live Cloud"))
        && settingText("INVOICENUMBERPREFIX").isEmpty()) {
        common::EnsureDataSetEditing(settingsRow());
        settingsRow().fieldByName(QStringLiteral("INVOICENUMBERPREFIX")).setValue(QStringLiteral("S"));
    }
    if (warn)
        warnOfFinancialChange(m_loadedAccLinkStyle, style, m_seenAccLinkStyle);
}

// No editors depend on this style, so the warning is all there is to do. It has its own loaded and
// seen values, so a change of one style does not silence the warning for the other.
void TfrmSystemSettings::arStyleChanged()
{
    warnOfFinancialChange(m_loadedARStyle, settingText("EXTERNALARSTYLE"), m_seenARStyle);
}

// Warns when a pending edit moves the style to a new value that differs from a non-blank loaded
// one. With A loaded, choosing B warns and a second signal for B does not; going back to A is
// silent, and choosing B once more warns again.
void TfrmSystemSettings::warnOfFinancialChange(const QString &loaded, const QString &now, QString &seen)
{
    const bool changedAgain = now != seen;
    // Noted before the early return and before the dialog, so a silent change counts as seen and a
    // signal arriving while the dialog is open does not bring up a second one.
    seen = now;
    if (!changedAgain || !settingsRow().isEditing() || loaded.trimmed().isEmpty() || now == loaded)
        return;
    core::ShowMessageDialog(QStringLiteral("Warning – Ensure all existing financial postings are Valid before changing this setting.")
                                + QLatin1Char('\r') + QStringLiteral("Only future financial records will reflect this change"),
                            core::MsgKind::Warning, ui::BtnOK);
}

// Pending workstation settings are posted first, even when there is no settings row to save. The
// settings row then goes through two stages, the post in memory and SaveSystemSettings, and the
// second is reached only if the first went through.
void TfrmSystemSettings::Save()
{
    core::TdmModule *dm = core::dmModule();
    if (dm->tblCompDefaults_->isEditing())
        common::PostDataSetWithRetry(*dm->tblCompDefaults_);
    db::MemTable &row = settingsRow();
    if (!row.isActive() || row.isEmpty())
        return;
    // The row may be unedited at this point, and setting COMPANYNAME needs it in edit state.
    common::EnsureDataSetEditing(row);
    // The memory copy keeps the name in the clear; the save enciphers it.
    row.fieldByName(QStringLiteral("COMPANYNAME")).setValue(cbxCompanyName->currentText());
    // The operator is held in the running settings and not in the row, so the old value is kept to
    // be put back if the post throws.
    const QString previous = core::coreSettings().MultiValueSearchOperator;
    core::coreSettings().MultiValueSearchOperator = rbOr->isChecked() ? QStringLiteral("OR") : QStringLiteral("AND");
    try {
        common::PostDataSetWithRetry(row);
    } catch (...) {
        core::coreSettings().MultiValueSearchOperator = previous;
        // Passed on after the operator is restored, so the caller still learns that the save
        // failed.
        throw;
    }
    // A post can also end without an exception and leave the row in edit state. Nothing is written
    // then, and the user can go on editing.
    if (row.isEditing())
        return;
    core::SaveSystemSettings();
    // The styles now in force become the new baseline. After A was changed to B and saved,
    // choosing A warns and returning to B does not.
    m_loadedAccLinkStyle = core::coreSettings().AccLinkOutputStyle;
    m_loadedARStyle = core::coreSettings().ExternalARStyle;
    m_seenAccLinkStyle = m_loadedAccLinkStyle;
    m_seenARStyle = m_loadedARStyle;
    applyStates();
}

// The two tables are given up separately, each with its own confirmation, so one can be cancelled
// while the other stays in edit state.
void TfrmSystemSettings::CancelChanges()
{
    core::TdmModule *dm = core::dmModule();
    if (dm->tblCompDefaults_->isEditing())
        common::CancelDataSetWithConfirm(*dm->tblCompDefaults_);
    if (settingsRow().isEditing())
        common::CancelDataSetWithConfirm(settingsRow());
    // The confirmation may have been declined. The search choice and the seen styles are then left
    // alone, since they belong to the edit that goes on.
    if (!settingsRow().isEditing()) {
        // Without the flag, resetting the radio button would run markEdited and put the row
        // straight back into edit state.
        m_filling = true;
        (core::coreSettings().MultiValueSearchOperator == QLatin1String("OR") ? rbOr : rbAnd)->setChecked(true);
        m_filling = false;
        // Given up: the next change is a new one.
        m_seenAccLinkStyle = m_loadedAccLinkStyle;
        m_seenARStyle = m_loadedARStyle;
    }
    applyStates();
}

// Builds the table anew from the fixed list. New Value is left null in each row, which SetNumbers
// takes as nothing to set.
void TfrmSystemSettings::FillNumbering()
{
    tblNumbering_->emptyTable();
    for (const NumberingRow &r : SystemNumberingRows()) {
        tblNumbering_->append();
        tblNumbering_->fieldByName(QStringLiteral("Module")).setValue(QLatin1String(r.module));
        tblNumbering_->fieldByName(QStringLiteral("Description")).setValue(QLatin1String(r.description));
        tblNumbering_->fieldByName(QStringLiteral("Generator")).setValue(QLatin1String(r.generator));
        tblNumbering_->post();
        // The row is posted first, because refreshing moves the cursor by record number and edits
        // the row again.
        RefreshNumberingRow(tblNumbering_->recNo());
    }
    tblNumbering_->first();
}

// Takes a row number counted from 0 and leaves the cursor where it was, so the button and
// FillNumbering can both use it. With 31 rows, 0 to 30 are accepted and anything else does
// nothing.
void TfrmSystemSettings::RefreshNumberingRow(int row)
{
    if (row < 0 || row >= tblNumbering_->recordCount())
        return;
    const int at = tblNumbering_->recNo();
    tblNumbering_->moveTo(row);
    QVariant current;
    try {
        // An increment of 0 reads a generator without advancing it: one standing at 1041 gives
        // 1041 and still stands there, so looking uses up no number. Errors other than a usage
        // error go on to the caller.
        current = common::GetNextGeneratorValue(tblNumbering_->fieldByName(QStringLiteral("Generator")).asString(), 0);
    } catch (const db::UsageError &) {
        // A generator this database does not have shows no value.
    }
    common::EnsureDataSetEditing(*tblNumbering_);
    // A value never obtained is shown as blank and not as 0, which a real generator could hold.
    if (current.isValid())
        tblNumbering_->fieldByName(QStringLiteral("CurrentValue")).setValue(current);
    else
        tblNumbering_->fieldByName(QStringLiteral("CurrentValue")).clear();
    tblNumbering_->post();
    tblNumbering_->moveTo(at);
}

// Generators stand outside transactions in Firebird, so there is no rollback to offer; the
// question before the loop is the last point at which the user can stop.
void TfrmSystemSettings::SetNumbers()
{
    // A number still being entered is not yet part of the posted row, so it is posted before the
    // rows are read.
    if (tblNumbering_->isEditing())
        tblNumbering_->post();
    if (core::ShowMessageDialog(
            QStringLiteral("The System Numbering changes will be applied immediately and cannot be reversed, Do you wish to continue"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    // Values are read by index, so the grid's cursor stays put during the loop.
    for (int i = 0; i < tblNumbering_->recordCount(); ++i) {
        const QVariant value = tblNumbering_->valueAt(i, QStringLiteral("NewValue"));
        // Only rows without a value are passed over; a typed 0 is a value and is set like any
        // other.
        if (value.isNull() || !value.isValid())
            continue;
        // Each row on its own: a refused one leaves the others to apply.
        core::RunHandler([&] {
            common::SetGeneratorValue(tblNumbering_->valueAt(i, QStringLiteral("Generator")).toString(), value.toLongLong());
        });
    }
    // Reads back what the generators now hold and clears the typed numbers, including those of
    // rows that were refused.
    FillNumbering();
}

// Asks about pending changes before letting the form go: Yes saves and closes only if that worked,
// No drops the changes. The numbering page is not asked about, as its rows are no part of the
// settings row.
void TfrmSystemSettings::closeEvent(QCloseEvent *event)
{
    // Once closing has been agreed, a further close event goes straight through and does not
    // repeat the question.
    if (!m_closed) {
        bool mayClose = true;
        if (settingsRow().isEditing()) {
            if (core::ShowMessageDialog(kSaveQuestion, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) == ui::mrYes) {
                core::RunHandler([this] { Save(); });
                // Success is read from the row and not from the call: a row still in edit state
                // means the save did not go through, and the screen stays open.
                mayClose = !settingsRow().isEditing();
            } else {
                // The row is shared and outlives the form, so edits merely left behind would still
                // be pending after the screen has gone.
                settingsRow().cancel();
            }
        }
        if (!mayClose) {
            event->ignore();
            return;
        }
        m_closed = true;
    }
    TScreenForm::closeEvent(event);
}

// Keeps to one screen at a time: an open one is brought forward and a new one is built only when
// there is none, so two forms do not edit the same shared row.
void ShowSystemSettings()
{
    if (common::BringFormToFront(frmSystemSettings.data()))
        return;
    frmSystemSettings = new TfrmSystemSettings;
    common::PrepareScreen(frmSystemSettings.data());
    RunScreenModally(frmSystemSettings.data());
}

} // namespace setup
