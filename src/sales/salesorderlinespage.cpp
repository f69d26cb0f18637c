#include "sales/salesorderlinespage.h"
#include "documents/ordersettings.h"

#include "common/datasetops.h"
#include "common/frmsimpleinquiry.h"
#include "common/linedrecord.h"
#include "common/lookupvalues.h"
#include "common/recordscreen.h"
#include "common/rowreads.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/questiondialogs.h"
#include "core/screenregistry.h"
#include "core/runstate.h"
#include "documents/frmalternateitemdisplay.h"
#include "documents/frmqaview.h"
#include "documents/frmaddonsalespopup.h"
#include "documents/batchlines.h"
#include "documents/frmbatchmatrices.h"
#include "documents/lists/linecodecell.h"
#include "documents/numbering.h"
#include "documents/orderlinetools.h"
#include "documents/pickers.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "sales/frmmassrentalavailability.h"
#include "sales/frmmassrentalselection.h"
#include "sales/frmrentalavailability.h"
#include "sales/frmsalesorders.h"
#include "sales/salesorderlines.h"
#include "sales/salesparts.h"
#include "sales/salessettings.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QRegularExpression>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace sales {

namespace {

QString lineText(db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QLatin1String(field)).asString();
}

db::Decimal lineNumber(db::DataSet &ds, const char *field)
{
    return decimalValue(ds.fieldByName(QLatin1String(field)).value());
}

void setLine(db::DataSet &ds, const char *field, const QVariant &value)
{
    db::Field &f = ds.fieldByName(QLatin1String(field));
    if (f.value() != value || f.isNull() != value.isNull())
        f.setValue(value);
}

QVariant lineTextOrNull(const QString &value)
{
    return value.trimmed().isEmpty() ? QVariant() : QVariant(value);
}

// The guards of the line's own writes.
const QString kCodeChangeGuard = QStringLiteral("code change");
const QString kQtyChangeGuard = QStringLiteral("quantity change");
const QString kPackChangeGuard = QStringLiteral("pack change");
const QString kPriceLock = QStringLiteral("price lock");
const QString kOverrideReset = QStringLiteral("override reset");

// The default line type of the rules in the words of a line's type: the
// rules may hold "Item" where a line holds "Item Code".
QString defaultLineType()
{
    QString word = db::variantText(SalesRule("DEFAULTORDERLINETYPE")).trimmed();
    if (!word.isEmpty() && !word.endsWith(QLatin1String(" Code")))
        word += QStringLiteral(" Code");
    return SalesLineTypes().contains(word) ? word : QString();
}

// The places of the Unit Price column's domain.
constexpr int kUnitPriceDecimals = 4;

} // namespace

QList<ui::ColumnDecl> SalesLineColumns()
{
    QList<ui::ColumnDecl> c = {{"LINENUMBER", "Line No", 60},
                               {"CODETYPE", "Line Type", 100},
                               {"LINECODE", "Code", 120},
                               {"LINEDESCRIPTION", "Description", 220},
                               {"LINEUNIT", "Unit", 60},
                               {"ORDERQTY", "Order Qty", 80},
                               {"STANDARDUNITPRICE", "Base Unit Price", 90},
                               {"ORDERUNITPRICE", "Unit Price", 90},
                               {"ORDERUNITINCLPRICE", "Unit Price Incl", 90},
                               {"DISCOUNTPERCENT", "Discount %", 70},
                               {"EXTENDEDNETTPRICE", "Nett Amount", 90},
                               {"EXTENDEDTOTALPRICE", "Total Amount", 90},
                               {"ORDERUNITCOST", "Unit Cost", 90},
                               {"LINESTATUS", "Line Status", 80},
                               {"SPECIALINSTRUCTIONS", "Special Instructions", 200}};
    const QStringList editable{"LINENUMBER", "ORDERQTY", "ORDERUNITPRICE", "ORDERUNITINCLPRICE", "DISCOUNTPERCENT",
                               "SPECIALINSTRUCTIONS"};
    const bool mayPrice = documents::orderPriceSettings().CanChangeOrderPrices;
    for (ui::ColumnDecl &col : c) {
        col.readOnly = !editable.contains(col.field)
                       || (!mayPrice && (col.field == QLatin1String("ORDERUNITPRICE")
                                         || col.field == QLatin1String("ORDERUNITINCLPRICE")
                                         || col.field == QLatin1String("DISCOUNTPERCENT")));
        if (col.field == QLatin1String("ORDERUNITCOST"))
            col.visible = salesSettings().DisplaySalesCosts;
        // The price with its tax is held to ten places; it shows as the
        // unit price beside it does (CURRENCY_4DEC), whole in its cell.
        if (col.field == QLatin1String("ORDERUNITINCLPRICE"))
            col.properties.decimals = kUnitPriceDecimals;
    }
    return c;
}

TSalesOrderLines::TSalesOrderLines(TfrmSalesOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("SalesOrderLines"));
    buildPage();
    documents::FollowLinesPage(*Screen, *this, lines(),
                               {.newRecord = [this](db::DataSet &ds) { qryDetailLines_NewRecord(ds); },
                                .beforePost = [this](db::DataSet &ds) { qryDetailLines_BeforePost(ds); },
                                .afterPost = [this](db::DataSet &) { qryDetailLines_AfterPost(); },
                                .afterDelete = [this](db::DataSet &) { qryDetailLines_AfterDelete(); }},
                               [this](const QString &f) { fieldChanged(f); }, [this] { qryDetailLines_EndScroll(); });
    connect(&Screen->LineAddTimer, &QTimer::timeout, this, [this] { core::RunHandler([this] { LineAddTimerTimer(); }); });
    // A loop that fails tells the user why and ends with nothing of it
    // stored; the header change that started it stays.
    Screen->LineRepricing = [this](const QString &Why) { core::RunHandler([this, Why] { repriceFor(Why); }); };
    if (ui::TGridDBTableView *view = Screen->documentLinesView())
        connect(view, &QTableView::doubleClicked, this, [this] { core::RunHandler([this] { DBViewLinesDblClick(); }); });
}

void TSalesOrderLines::repriceFor(const QString &Why)
{
    if (Why == QLatin1String("customer"))
        RecalculatePricesForCustomer();
    else if (Why == QLatin1String("currency"))
        RecalculatePricesForCurrency(false);
    else if (Why == QLatin1String("rate"))
        RecalculatePricesForCurrency(true);
    else if (Why == QLatin1String("price level"))
        RecalculatePricesForPriceLevel(!header().fieldByName(QStringLiteral("OVERRIDEPRICELEVELS")).asBool());
}

TSalesOrderLines::~TSalesOrderLines()
{
    if (m_codeItem)
        ui::unregisterButtonEditorItem(m_codeItem.get());
}

db::SqlDataSet &TSalesOrderLines::lines() const
{
    return *m_screen->qryDetailLines_;
}

db::DataSet &TSalesOrderLines::header() const
{
    return *m_screen->qryMasterEntry_;
}

OrderPricingContext TSalesOrderLines::headerContext() const
{
    db::DataSet &h = header();
    OrderPricingContext c;
    c.OrderDate = h.fieldByName(QStringLiteral("ORDERDATE")).asDateTime();
    c.Customer = lineText(h, "CUSTOMER");
    c.TaxGroup = lineText(h, "TAXGROUP");
    c.OverridePriceLevels = h.fieldByName(QStringLiteral("OVERRIDEPRICELEVELS")).asBool();
    c.PriceLevel = lineText(h, "PRICELEVEL");
    c.CurrencyCode = lineText(h, "CURRENCYCODE");
    c.ExchangeRate = lineNumber(h, "EXCHANGERATE");
    return c;
}

// ------------------------------------------------------------ the page

void TSalesOrderLines::buildPage()
{
    tsSalesLine = m_screen->findChild<QWidget *>(QStringLiteral("tsSalesLine"));
    if (!tsSalesLine)
        return;
    using namespace ui;
    GroupSpec line{.name = QStringLiteral("grpSalesLine"), .caption = QStringLiteral("Line No: "), .columns = 4,
                   .fields = {
                       editField("edtLineNo", "LINENUMBER", "Line No"),
                       fieldOf(FieldKind::Combo, "cbxLineType", "CODETYPE", "Line Type"),
                       lookupField("edtCode", "LINECODE", "Code", 0),
                       editField("edtLineDescription", "LINEDESCRIPTION", "Description", 100),
                       lookupField("edtUnit", "LINEUNIT", "Unit", 3000, "DS;qryDetailLines_;LINECODE"),
                       editField("edtOrderQty", "ORDERQTY", "Order Qty"),
                       editField("edtPackQty", "PACKSIZEQTY", "Pack Qty"),
                       editField("edtInvoiceQty", "ONESTEPPICKQTY", "Invoice Qty"),
                       editField("edtUnitPrice", "ORDERUNITPRICE", "Order Price"),
                       editField("edtStdPrice", "CUSTOMERUNITPRICE", "Std Price"),
                       editField("edtDiscount", "DISCOUNTPERCENT", "Disc %"),
                       checkField("chbxOverride", "PRICEOVERRIDE", "Price Override"),
                       lookupField("edtTaxCode", "TAXCODE", "Tax Code", 1022),
                       lookupField("edtAnalysisGroup", "ANALYSISCODE", "Analysis Group", 1027),
                       fieldOf(FieldKind::Combo, "cbxLineStatus", "LINESTATUS", "Line Status"),
                       fieldOf(FieldKind::Date, "edtRequiredDate", "REQUIREDDATE", "Required Date"),
                       readOnlyField("edtLineNettAmount", "EXTENDEDNETTPRICE", "Nett Amount"),
                       readOnlyField("edtLineTaxAmount", "EXTENDEDTAX", "Tax Amount"),
                       readOnlyField("edtLineTotalAmount", "EXTENDEDTOTALPRICE", "Total Amount"),
                       readOnlyField("edtPickedQty", "TOTALPICKEDQTY", "Picked Qty"),
                       readOnlyField("edtInvoicedQty", "TOTALINVOICEDQTY", "Invoiced Qty"),
                       wholeRow(fieldOf(FieldKind::Memo, "memLineNotes", "LINENOTES", "Line Notes")),
                   }};
    auto *body = new QWidget(tsSalesLine);
    body->setObjectName(QStringLiteral("pnlSalesLine"));
    TFormBuilder builder(&lines());
    builder.fillGroup(line, body);
    tsSalesLine->layout()->addWidget(body);

    if (auto *types = tsSalesLine->findChild<TDBComboBox *>(QStringLiteral("cbxLineType")))
        types->setValues(SalesLineTypes());
    if (auto *statuses = tsSalesLine->findChild<TDBComboBox *>(QStringLiteral("cbxLineStatus")))
        statuses->setValues({QStringLiteral("Open"), QStringLiteral("BackOrder"), QStringLiteral("Closed")});
    if (auto *types = tsSalesLine->findChild<TDBComboBox *>(QStringLiteral("cbxLineType")))
        connect(types, &TDBComboBox::valueChanged, this,
                [this] { core::RunHandler([this] { cbxLineTypePropertiesChange(); }); });

    // The code edit: its four buttons and its check by line type.
    edtCode = tsSalesLine->findChild<TButtonEdit *>(QStringLiteral("edtCode"));
    ButtonEditorItem code;
    code.buttons = 4;
    code.buttonCaptions = {QStringLiteral("Lookup"), QStringLiteral("Bar Code"), QStringLiteral("Custom Product"),
                           QStringLiteral("Open")};
    code.buttonClick = [this](TButtonEdit &, int button) { edtCodePropertiesButtonClick(button); };
    code.enter = [this](TButtonEdit &) { edtCodeEnter(); };
    // A refused code is typed again where it was; a code typed on a line
    // without a type sends the user to the type first.
    m_codeItem = documents::InstallCheckedEditor(
        edtCode, QStringLiteral("SalesLineCode"), code,
        [this](QString &v, QString &m) { return edtCodePropertiesValidate(v, m); },
        [this]() -> QWidget * {
            if (!lineText(lines(), "CODETYPE").trimmed().isEmpty())
                return nullptr;
            return tsSalesLine->findChild<TDBComboBox *>(QStringLiteral("cbxLineType"));
        });

    auto *bar = new QHBoxLayout;
    btnPriceChanges = new QPushButton(QStringLiteral("Price Info"), tsSalesLine);
    btnPriceChanges->setObjectName(QStringLiteral("btnPriceChanges"));
    btnPriceChanges->setToolTip(QStringLiteral("Sales Line Price Info"));
    btnBatchDiscount = new QPushButton(QStringLiteral("Batch Update Discount %"), tsSalesLine);
    btnBatchDiscount->setObjectName(QStringLiteral("btnBatchDiscount"));
    btnBatchDiscount->setEnabled(documents::orderPriceSettings().CanChangeOrderPrices);
    bar->addWidget(btnPriceChanges);
    bar->addWidget(btnBatchDiscount);
    // The "Batch Entry" bar: the pickers that add many lines at once, on a
    // row of their own above the line tools.
    auto *tbBatch = new QWidget(tsSalesLine);
    tbBatch->setObjectName(QStringLiteral("tbBatch"));
    auto *batchBar = new QHBoxLayout(tbBatch);
    batchBar->setContentsMargins(0, 0, 0, 0);
    struct Picker {
        const char *name;
        const char *caption;
        int which;
    };
    for (const Picker &p : {Picker{"mnuLists", "Lists", 0}, Picker{"mnuItems", "Items", 1},
                            Picker{"mnuDescriptors", "Descriptors", 2}, Picker{"mnuBatchKitsets", "Kitsets", 3},
                            Picker{"mnuCatalogue", "Catalogue Items", 4}}) {
        auto *b = new QPushButton(QLatin1String(p.caption), tbBatch);
        b->setObjectName(QLatin1String(p.name));
        batchBar->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, which = p.which] { core::RunHandler([this, which] { BatchEntry(which); }); });
    }
    mnuBatchMatrices = new QPushButton(QStringLiteral("Matrices"), tsSalesLine);
    mnuBatchMatrices->setObjectName(QStringLiteral("mnuBatchMatrices"));
    bar->addWidget(mnuBatchMatrices);
    connect(mnuBatchMatrices, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { mnuBatchMatricesClick(); }); });
    btnPicking = new QPushButton(QStringLiteral("Picking"), tsSalesLine);
    btnPicking->setObjectName(QStringLiteral("btnPicking"));
    btnAutoPick = new QPushButton(QStringLiteral("Auto Pick"), tsSalesLine);
    btnAutoPick->setObjectName(QStringLiteral("btnAutoPick"));
    for (auto [button, action] : {std::pair{btnPicking, "acSOPicking"}, {btnAutoPick, "acSOAutoPick"}}) {
        button->hide();
        bar->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, name = QString::fromLatin1(action)] {
            if (m_screen)
                common::RunScreenCommand(m_screen, m_screen->MasterActions, name);
        });
    }
    // The info bar and the alert bar.
    for (const char *item : {"Add-On Sale Items", "Stock", "Mass Rental Availability", "Alternate Item",
                             "Qty Break Pricing", "Max Kitset Qty("}) {
        auto *b = new QPushButton(QLatin1String(item), tsSalesLine);
        b->setObjectName(QStringLiteral("mnu") + QString::fromLatin1(item).remove(QRegularExpression("[^A-Za-z]")));
        b->hide();
        bar->addWidget(b);
    }
    lblStock = tsSalesLine->findChild<QPushButton *>(QStringLiteral("mnuStock")) ? new QLabel(tsSalesLine) : nullptr;
    if (lblStock)
        lblStock->setObjectName(QStringLiteral("lblStock"));
    lblAlert = new QLabel(tsSalesLine);
    lblAlert->setObjectName(QStringLiteral("lblAlert"));
    lblAlert->hide();
    bar->addWidget(lblStock);
    bar->addWidget(lblAlert);
    bar->addStretch();
    batchBar->addStretch();
    static_cast<QBoxLayout *>(tsSalesLine->layout())->addWidget(tbBatch);
    static_cast<QBoxLayout *>(tsSalesLine->layout())->addLayout(bar);
    connect(btnPriceChanges, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnPriceChangesClick(); }); });
    connect(btnBatchDiscount, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnBatchDiscountClick(); }); });
    if (auto *qty = tsSalesLine->findChild<QPushButton *>(QStringLiteral("mnuQtyBreakPricing")))
        connect(qty, &QPushButton::clicked, this, [this] { core::RunHandler([this] { mnuQtyBreakPricingClick(); }); });
    if (auto *alternate = tsSalesLine->findChild<QPushButton *>(QStringLiteral("mnuAlternateItem")))
        connect(alternate, &QPushButton::clicked, this,
                [this] { core::RunHandler([this] { mnuAlternateItemClick(); }); });
    if (auto *addOns = tsSalesLine->findChild<QPushButton *>(QStringLiteral("mnuAddOnSaleItems")))
        connect(addOns, &QPushButton::clicked, this, [this] { core::RunHandler([this] { mnuAddonSalesClick(); }); });
    if (auto *stock = tsSalesLine->findChild<QPushButton *>(QStringLiteral("mnuStock")))
        connect(stock, &QPushButton::clicked, this, [this] { core::RunHandler([this] { mnuStockAvailabilityClick(); }); });
    if (auto *rental = tsSalesLine->findChild<QPushButton *>(QStringLiteral("mnuMassRentalAvailability")))
        connect(rental, &QPushButton::clicked, this,
                [this] { core::RunHandler([this] { acMassRentalAvailabilityExecute(); }); });

    for (const char *name : {"edtUnitPrice", "edtDiscount"})
        if (auto *w = tsSalesLine->findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(documents::orderPriceSettings().CanChangeOrderPrices);
    if (auto *w = tsSalesLine->findChild<QWidget *>(QStringLiteral("edtStdPrice")))
        w->setEnabled(documents::orderPriceSettings().AllowChangingCustomerPrice);
    if (auto *w = tsSalesLine->findChild<QWidget *>(QStringLiteral("chbxOverride")))
        w->setEnabled(false);
}

// ------------------------------------------------------------ new lines

void TSalesOrderLines::qryDetailLines_NewRecord(db::DataSet &Lines)
{
    m_newLinePending = true;
    db::DataSet &h = header();
    if (!m_screen->copyMode()) {
        setLine(Lines, "REQUIREDDATE", h.fieldByName(QStringLiteral("REQUIREDDATE")).value());
        setLine(Lines, "LINENUMBER", documents::GetNextSalesLineNumber(lineText(h, "ORDERNUMBER")));
        {
            documents::GuardScope quiet(m_screen->guards(), {kCodeChangeGuard});
            setLine(Lines, "CODETYPE", lineTextOrNull(defaultLineType()));
        }
        setLine(Lines, "ORDERQTY", QVariant::fromValue(db::Decimal(1)));
        if (edtCode)
            edtCode->setEnabled(true);
    } else {
        setLine(Lines, "TOTALPICKEDQTY", 0);
        setLine(Lines, "TOTALINVOICEDQTY", 0);
        setLine(Lines, "ADDONSALESLINKID", QVariant());
        setLine(Lines, "ADDONSALESEXTWARRANTY", 0);
    }
    setLine(Lines, "LINESTATUS", QStringLiteral("Open"));
}

void TSalesOrderLines::LineAddTimerTimer()
{
    m_screen->LineAddTimer.stop();
    if (HasSalesOrderCreationScript(core::run().CurrentUserName))
        return;
    db::SqlDataSet &l = lines();
    if (l.isActive() && l.isEmpty() && !l.isEditing())
        l.append();
}

// ------------------------------------------------------------ type and code

void TSalesOrderLines::cbxLineTypePropertiesChange()
{
    db::SqlDataSet &l = lines();
    if (auto *kitset = m_screen->findChild<QWidget *>(QStringLiteral("tsKitsetContents")))
        kitset->hide();
    if (l.isEditing()) {
        documents::GuardScope quiet(m_screen->guards(), {kCodeChangeGuard, kPriceLock});
        for (const char *f : {"LINECODE", "LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
            setLine(l, f, QVariant());
    }
    applyUnitEditRule();
}

void TSalesOrderLines::applyUnitEditRule()
{
    db::SqlDataSet &l = lines();
    if (auto *unit = m_screen->findChild<QWidget *>(QStringLiteral("edtUnit")))
        unit->setEnabled(UnitEditEnabled(lineText(l, "CODETYPE"), lineNumber(l, "TOTALPICKEDQTY")));
}

bool TSalesOrderLines::edtCodePropertiesValidate(QString &Value, QString &Message)
{
    // Without a type no master says what the code is, so nothing would be
    // filled from it.
    const QString type = lineText(lines(), "CODETYPE");
    if (type.trimmed().isEmpty() && !Value.trimmed().isEmpty()) {
        Message = QStringLiteral("Please select a Line Type");
        return false;
    }
    return documents::AcceptTypedLineCode(type, Value, Message);
}

void TSalesOrderLines::edtCodeEnter()
{
    if (edtCode)
        items::FillLineCodeLookupItems(edtCode, lineText(lines(), "CODETYPE"));
}

void TSalesOrderLines::edtCodePropertiesButtonClick(int Button)
{
    db::SqlDataSet &l = lines();
    const QString type = lineText(l, "CODETYPE");
    const auto store = [&](const QString &code) {
        if (code.isEmpty())
            return;
        if (!l.isEditing())
            l.edit();
        setLine(l, "LINECODE", code);
        if (!salesOrderState().SpeedEntry)
            if (auto *qty = tsSalesLine->findChild<QWidget *>(QStringLiteral("edtOrderQty")))
                qty->setFocus();
    };
    switch (Button) {
    case 0:
        if (const int lookup = LineCodeLookup(type))
            store(common::GetLookupValue(lookup, edtCode ? edtCode->text() : QString()));
        else
            core::ShowMessageDialog(QStringLiteral("Catalogue lines are not available yet"), ui::MsgKind::Error,
                                    ui::BtnOK);
        return;
    case 1: {
        QString scanned;
        if (!documents::PromptLineBarcode(scanned) || scanned.trimmed().isEmpty())
            return;
        QString code;
        if (type == QLatin1String("Item Code")) {
            code = core::GetFieldValueByKey(QStringLiteral("ITEMBARCODES"), QStringLiteral("ITEMCODE"), scanned,
                                            QStringLiteral("ITEMBARCODE"), true);
            if (code.isEmpty())
                code = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"), scanned,
                                                QStringLiteral("ITEMBARCODE"), true);
        } else if (type == QLatin1String("Descriptor Code")) {
            code = core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORCODE"),
                                            scanned, QStringLiteral("DESCRIPTORBARCODE"), true);
        }
        store(code);
        return;
    }
    case 2: {
        // By the item's custom style: "Manual" configures the bill of
        // material, "Features" opens the features and options dialog, any
        // other asks which.
        const QString style = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("CUSTOMSTYLE"),
                                                       lineText(l, "LINECODE"), QStringLiteral("ITEMCODE"), true);
        auto configure = [&] {
            if (l.isEditing())
                l.post();
            core::CallOpenRoutine(QStringLiteral("ShowConfiguredBOM"),
                                  {l.fieldByName(QStringLiteral("SYSUNIQUEID")).value()});
        };
        if (style == QLatin1String("Manual")) {
            configure();
        } else if (style == QLatin1String("Features")) {
            if (l.isEditing())
                l.post();
            core::CallOpenRoutine(QStringLiteral("ShowFeaturesAndOptions"),
                                  {false, QVariant::fromValue<QObject *>(&l)});
        } else {
            const int answer =
                core::AskButtonQuestion(QStringLiteral("Please select the required Option"), 7, QStringLiteral("Options"));
            if (answer == 1)
                configure();
            else if (answer == 2)
                documents::ShowProductQuestionAnswers(false, l.fieldByName(QStringLiteral("SYSUNIQUEID")).value().toLongLong());
        }
        return;
    }
    case 3:
        if (type == QLatin1String("Item Code"))
            core::CallOpenRoutine(QStringLiteral("ShowItemMaster"), {lineText(l, "LINECODE")});
        else if (type == QLatin1String("Descriptor Code") || type == QLatin1String("Kitset Code"))
            core::CallOpenRoutine(QStringLiteral("ShowDescriptorMaster"), {lineText(l, "LINECODE")});
        return;
    default:
        return;
    }
}

void TSalesOrderLines::acBarcode()
{
    if (edtCode && edtCode->isEnabled() && edtCode->hasFocus()
        && CodeEditButtonsFor(lineText(lines(), "CODETYPE"), false).BarCode)
        edtCodePropertiesButtonClick(1);
}

// ------------------------------------------------------------ field changes

void TSalesOrderLines::fieldChanged(const QString &Field)
{
    if (!m_screen || !lines().isEditing())
        return;
    if (Field == QLatin1String("LINECODE"))
        core::RunHandler([this] { qryDetailLines_LINECODEChange(); });
    else if (Field == QLatin1String("ORDERQTY"))
        core::RunHandler([this] { qryDetailLines_ORDERQTYChange(); });
    else if (Field == QLatin1String("PACKSIZEQTY"))
        core::RunHandler([this] { qryDetailLines_PACKSIZEQTYChange(); });
    else if (Field == QLatin1String("RENTALITEMCODE"))
        core::RunHandler([this] { qryDetailLines_RENTALITEMCODEChange(); });
    else if (Field == QLatin1String("ORDERUNITPRICE"))
        core::RunHandler([this] { qryDetailLines_ORDERUNITPRICEChange(); });
    else if (Field == QLatin1String("ORDERUNITINCLPRICE"))
        core::RunHandler([this] { qryDetailLines_ORDERUNITINCLPRICEChange(); });
    else if (Field == QLatin1String("DISCOUNTPERCENT"))
        core::RunHandler([this] { qryDetailLines_DISCOUNTPERCENTChange(); });
    else if (Field == QLatin1String("LINEUNIT"))
        core::RunHandler([this] { qryDetailLines_LINEUNITChange(); });
    else if (Field == QLatin1String("TAXCODE"))
        core::RunHandler([this] { qryDetailLines_TAXCODEChange(); });
    else if (Field == QLatin1String("CUSTOMERUNITPRICE"))
        core::RunHandler([this] { edtStdPricePropertiesEditValueChanged(); });
    else if (Field == QLatin1String("PRICEOVERRIDE"))
        core::RunHandler([this] { chbxOverridePropertiesEditValueChanged(); });
}

void TSalesOrderLines::qryDetailLines_ORDERUNITPRICEChange() { priceFieldChanged(QStringLiteral("ORDERUNITPRICE")); }
void TSalesOrderLines::qryDetailLines_ORDERUNITINCLPRICEChange() { priceFieldChanged(QStringLiteral("ORDERUNITINCLPRICE")); }
void TSalesOrderLines::qryDetailLines_DISCOUNTPERCENTChange() { priceFieldChanged(QStringLiteral("DISCOUNTPERCENT")); }
void TSalesOrderLines::qryDetailLines_LINEUNITChange() { priceFieldChanged(QStringLiteral("LINEUNIT")); }
void TSalesOrderLines::qryDetailLines_TAXCODEChange() { priceFieldChanged(QStringLiteral("TAXCODE")); }
void TSalesOrderLines::edtStdPricePropertiesEditValueChanged() { priceFieldChanged(QStringLiteral("CUSTOMERUNITPRICE")); }
void TSalesOrderLines::chbxOverridePropertiesEditValueChanged() { priceFieldChanged(QStringLiteral("PRICEOVERRIDE")); }

void TSalesOrderLines::qryDetailLines_LINECODEChange()
{
    db::SqlDataSet &l = lines();
    if (m_screen->guarded(kCodeChangeGuard) || lineText(l, "LINECODE").trimmed().isEmpty())
        return;
    {
        documents::GuardScope lock(m_screen->guards(), {kCodeChangeGuard, kPriceLock});
        applyCodeDefaults();
        RefreshLineControls();
        documents::GuardScope reset(m_screen->guards(), {kOverrideReset});
        setLine(l, "PRICEOVERRIDE", 0);
    }
    CalculateLinePrice(true);
    if (lineText(l, "CODETYPE") == QLatin1String("Item Code"))
        stockWarning(true);
    documents::SettleCustomProductLine(l, m_customScriptAccepted, m_screen->guards(), kCodeChangeGuard);
}

void TSalesOrderLines::applyCodeDefaults()
{
    db::SqlDataSet &l = lines();
    for (const char *f : {"LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
        setLine(l, f, QVariant());
    applyUnitEditRule();
    CustomProductLine = false;
    m_customScriptAccepted.reset();
    m_linesAddedByScript = false;
    QString type = lineText(l, "CODETYPE");
    db::DataSet &h = header();
    documents::SalesLineCodeDefaults d = documents::ReadSalesLineCodeDefaults(
        type, lineText(l, "LINECODE"), lineText(h, "CUSTOMER"), lineText(h, "TAXGROUP"));
    QString code = d.Code;
    if (code != lineText(l, "LINECODE"))
        setLine(l, "LINECODE", code);
    bool item = type == QLatin1String("Item Code");
    if (!item && type != QLatin1String("Descriptor Code") && type != QLatin1String("Kitset Code"))
        return;
    std::optional<documents::CustomProductLineRun> run;
    if (item) {
        CustomProductLine = items::IsCustomSourcedItem(code, false);
        const QString style =
            core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("CUSTOMSTYLE"), code,
                                     QStringLiteral("ITEMCODE"));
        if (style == QLatin1String("Manual") || style == QLatin1String("Features")) {
            setLine(l, "STANDARDUNITPRICE", QVariant::fromValue(db::Decimal(0)));
            CustomProductLine = false;
        }
        if (CustomProductLine)
            run = documents::RunCustomProductLineScript(false, lineText(h, "ORDERNUMBER"), lineText(h, "CUSTOMER"),
                                                        l.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), code,
                                                        lineText(l, "LINEDESCRIPTION"), lineNumber(l, "ORDERQTY"));
    }
    if (run && run->Ran) {
        m_customScriptAccepted = run->Accepted;
        m_linesAddedByScript = run->Accepted;
        const documents::CustomProductCodeChange change = documents::CustomProductCodeChangeOf(*run, code, type);
        if (change != documents::CustomProductCodeChange::None) {
            documents::GuardScope quiet(m_screen->guards(), {kCodeChangeGuard});
            if (change == documents::CustomProductCodeChange::CodeAndType) {
                type = run->CodeType;
                setLine(l, "CODETYPE", type);
            }
            code = run->Code;
            setLine(l, "LINECODE", code);
            // The defaults are the new code's (a descriptor's when the
            // script made the line one).
            d = documents::ReadSalesLineCodeDefaults(type, code, lineText(h, "CUSTOMER"), lineText(h, "TAXGROUP"));
            item = type == QLatin1String("Item Code");
        }
        if (edtCode)
            edtCode->setText(code);
        setLine(l, "STANDARDUNITPRICE", QVariant::fromValue(run->UnitPrice));
        setLine(l, "ORDERQTY", QVariant::fromValue(run->Quantity));
        setLine(l, "LINEDESCRIPTION", lineTextOrNull(run->Description));
    } else {
        setLine(l, "LINEDESCRIPTION", lineTextOrNull(d.Description));
    }
    setLine(l, "LINEUNIT", lineTextOrNull(d.Unit));
    setLine(l, "ANALYSISCODE", lineTextOrNull(d.AnalysisGroup));
    setLine(l, "LINENOTES", lineTextOrNull(d.Notes));
    if (run && run->Ran && run->Notes != lineText(l, "LINENOTES"))
        setLine(l, "LINENOTES", lineTextOrNull(run->Notes));
    if (!item)
        setLine(l, "RENTALITEMCODE",
                lineTextOrNull(core::GetFieldValueByKey(QStringLiteral("DESCRIPTORMASTER"),
                                                        QStringLiteral("RENTALITEMCODE"), code,
                                                        QStringLiteral("DESCRIPTORCODE"), true)));
    setLine(l, "TAXCODE", lineTextOrNull(d.TaxCode));
    if (item && !m_screen->copyMode())
        items::ShowAddOnSalesMessage(code, true);
}

void TSalesOrderLines::qryDetailLines_ORDERQTYChange()
{
    db::SqlDataSet &l = lines();
    {
        documents::GuardScope guard(m_screen->guards(), {kQtyChangeGuard});
        if (!m_screen->guarded(kPackChangeGuard)) {
            const double conversion = core::GetFloatFieldByKey(QStringLiteral("ITEMPACKSIZES"),
                                                               QStringLiteral("CONVERSIONFACTOR"), lineText(l, "LINECODE"),
                                                               QStringLiteral("ITEMCODE"));
            if (const auto packs = PackQtyFromOrderQty(lineNumber(l, "ORDERQTY").toDouble(), conversion))
                setLine(l, "PACKSIZEQTY", *packs);
        }
        setLine(l, "ONESTEPPICKQTY",
            QVariant::fromValue(OneStepPickQty(lineNumber(l, "ORDERQTY"), lineNumber(l, "TOTALPICKEDQTY"))));
    }
    if (lineText(l, "CODETYPE") == QLatin1String("Item Code"))
        stockWarning(false);
    if (!m_screen->guarded(kPriceLock))
        CalculateLinePrice(false);
}

void TSalesOrderLines::qryDetailLines_PACKSIZEQTYChange()
{
    if (m_screen->guarded(kQtyChangeGuard))
        return;
    db::SqlDataSet &l = lines();
    const double conversion = core::GetFloatFieldByKey(QStringLiteral("ITEMPACKSIZES"), QStringLiteral("CONVERSIONFACTOR"),
                                                       lineText(l, "LINECODE"), QStringLiteral("ITEMCODE"));
    documents::GuardScope guard(m_screen->guards(), {kPackChangeGuard});
    if (const auto qty = OrderQtyFromPackQty(l.fieldByName(QStringLiteral("PACKSIZEQTY")).value().toDouble(), conversion))
        setLine(l, "ORDERQTY", QVariant::fromValue(db::Decimal::fromDouble(*qty, 6)));
}

void TSalesOrderLines::qryDetailLines_RENTALITEMCODEChange()
{
    db::SqlDataSet &l = lines();
    const QString item = lineText(l, "RENTALITEMCODE");
    if (!item.trimmed().isEmpty())
        setLine(l, "RENTALDESCRIPTION",
            lineTextOrNull(core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), item,
                                                QStringLiteral("ITEMCODE"))));
}

void TSalesOrderLines::stockWarning(bool AfterCodeChange)
{
    db::SqlDataSet &l = lines();
    StockWarningFacts f;
    f.LineType = lineText(l, "CODETYPE");
    f.Code = lineText(l, "LINECODE");
    f.OrderQty = lineNumber(l, "ORDERQTY").toDouble();
    f.OnHand = OnHandQty;
    f.WarningsOn = db::variantInt64(SalesRule("SHOWSTOCKWARNINGMESSAGE")) == 1;
    f.OrderCopy = m_screen->copyMode();
    f.CustomProduct = AfterCodeChange ? CustomProductLine : items::IsCustomSourcedItem(f.Code, false);
    if (!f.WarningsOn || f.OrderQty <= f.OnHand)
        return;
    f.SupplyMethod = StockWarningSupplyMethod(l.state() == db::DataSetState::Insert, f.Code,
                                              l.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64());
    if (StockWarningApplies(f))
        core::ShowMessageDialog(QLatin1String(kInsufficientStock), ui::MsgKind::Information, ui::BtnOK);
}

// ------------------------------------------------------------ controls

void TSalesOrderLines::RefreshLineControls()
{
    db::SqlDataSet &l = lines();
    if (!l.isActive() || !tsSalesLine)
        return;
    const QString type = lineText(l, "CODETYPE");
    const QString code = lineText(l, "LINECODE");
    const bool nothingPicked = lineNumber(l, "TOTALPICKEDQTY").isZero();
    for (const char *name : {"cbxLineType", "edtCode"})
        if (auto *w = tsSalesLine->findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(nothingPicked);
    applyUnitEditRule();
    const bool item = type == QLatin1String("Item Code");
    const auto show = [&](const char *name, bool visible) {
        if (auto *w = tsSalesLine->findChild<QWidget *>(QLatin1String(name)))
            w->setVisible(visible);
    };
    show("mnuStock", item || IsRentalLine());
    show("mnuAlternateItem", item && items::ItemHasAlternates(code));
    show("mnuAddOnSaleItems", item && !code.isEmpty()
                                  && core::GetBooleanFieldByKey(QStringLiteral("ITEMMASTER"),
                                                                QStringLiteral("ADDONSALESAPPLY"), code,
                                                                QStringLiteral("ITEMCODE")));
    show("mnuMassRentalAvailability", db::variantInt64(header().fieldByName(QStringLiteral("RENTALORDER")).value()) == 1);
    show("mnuQtyBreakPricing", !code.isEmpty()
                                   && items::HasPriceQuantityBreaks(code, salesOrderState().EffectivePriceLevel, type,
                                                                    true, QString()));
    if (type == QLatin1String("Kitset Code")) {
        if (auto *b = tsSalesLine->findChild<QPushButton *>(QStringLiteral("mnuMaxKitsetQty")))
            b->setText(MaxKitsetQtyCaption(items::GetKitsetAvailableQty(code)));
    }
    show("mnuMaxKitsetQty", type == QLatin1String("Kitset Code"));
    OnHandQty = 0;
    if (item && !code.isEmpty() && lblStock) {
        QString onHandText, unit, availableText;
        double onHand = 0, free = 0;
        items::GetItemStockQuantities(code, false, lineText(header(), "SITENAME"), onHandText, unit, onHand, availableText,
                                      free);
        OnHandQty = onHand;
        lblStock->setText(StockCaption(onHandText, availableText, unit));
    }
    if (lblStock)
        lblStock->setVisible(item && !code.isEmpty());
    QString alert;
    const bool hasAlert = !code.isEmpty() && items::GetLineCodeMessage(type, code, QStringLiteral("SALES"), alert);
    lblAlert->setText(alert);
    lblAlert->setVisible(hasAlert);
    if (auto *group = tsSalesLine->findChild<QWidget *>(QStringLiteral("grpSalesLine")))
        if (auto *box = qobject_cast<QGroupBox *>(group))
            box->setTitle(QStringLiteral("Line No: ") + lineText(l, "LINENUMBER"));
    // An override can be cleared, on a stored line too, never set by hand.
    if (auto *box = tsSalesLine->findChild<QWidget *>(QStringLiteral("chbxOverride")))
        box->setEnabled(l.recNo() >= 0 && l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
}

void TSalesOrderLines::qryDetailLines_EndScroll()
{
    RefreshLineControls();
}

// ------------------------------------------------------------ posting

void TSalesOrderLines::qryDetailLines_BeforePost(db::DataSet &Lines)
{
    if (lineText(Lines, "LINECODE").trimmed().isEmpty()) {
        core::ShowMessageDialog(QLatin1String(kSelectACode), ui::MsgKind::Warning, ui::BtnOK);
        throw db::Abort();
    }
}

void TSalesOrderLines::qryDetailLines_AfterPost()
{
    m_newLinePending = false;
    // Each line is stored as it is posted; inside a loop the loop stores
    // them all at once. A line the user kept unsaved (another workstation
    // changed it meanwhile) is still being edited: nothing follows it yet.
    if (!m_screen->linesLooping() && !m_screen->saveDocument())
        return;
    m_screen->ApplyOrderPricingMatrix();
    if (m_linesAddedByScript && !m_screen->linesLooping()) {
        // The stored line stays the current one.
        m_linesAddedByScript = false;
        m_screen->reopenLines();
    }
    // The line triggers have moved the header's totals.
    if (!m_screen->linesLooping())
        m_screen->rereadHeader();
}

void TSalesOrderLines::qryDetailLines_AfterDelete()
{
    if (!m_screen->linesLooping())
        m_screen->saveDocument();
    m_screen->ApplyOrderPricingMatrix();
    if (!m_screen->linesLooping())
        m_screen->rereadHeader();
}

bool TSalesOrderLines::orderReadyForPicker()
{
    db::DataSet &h = header();
    if (!h.isActive() || h.isEmpty())
        return false;
    CancelBlankLine();
    if (lines().isEditing())
        common::PostDataSetWithRetry(lines());
    if (h.isEditing() && !m_screen->saveDocument())
        return false;
    return !h.fieldByName(QStringLiteral("ORDERNUMBER")).asString().trimmed().isEmpty();
}

void TSalesOrderLines::linesAddedByPicker()
{
    // The lines were written by the picker: the header's totals and the
    // lines are read again, on the last line, before the order is priced.
    m_screen->rereadHeader();
    m_screen->readLines();
    lines().last();
    m_screen->ApplyOrderPricingMatrix();
}

void TSalesOrderLines::mnuBatchMatricesClick()
{
    if (!orderReadyForPicker())
        return;
    db::DataSet &h = header();
    const QString number = h.fieldByName(QStringLiteral("ORDERNUMBER")).asString();
    if (!documents::ShowBatchMatrices(number, h.fieldByName(QStringLiteral("CUSTOMER")).asString(), 1,
                                      h.fieldByName(QStringLiteral("REQUIREDDATE")).value().toDate(),
                                      h.fieldByName(QStringLiteral("CURRENCYCODE")).asString(),
                                      documents::decimalValue(h.fieldByName(QStringLiteral("EXCHANGERATE")).value())))
        return;
    linesAddedByPicker();
}

void TSalesOrderLines::BatchEntry(int Which)
{
    if (!orderReadyForPicker())
        return;
    db::DataSet &h = header();
    const QString number = h.fieldByName(QStringLiteral("ORDERNUMBER")).asString();
    const QString customer = h.fieldByName(QStringLiteral("CUSTOMER")).asString();
    const QDateTime date = h.fieldByName(QStringLiteral("ORDERDATE")).asDateTime();
    const QString currency = h.fieldByName(QStringLiteral("CURRENCYCODE")).asString();
    const db::Decimal rate = documents::decimalValue(h.fieldByName(QStringLiteral("EXCHANGERATE")).value());
    bool added = false;
    switch (Which) {
    case 0:
        added = documents::ShowBatchLists(number, customer, documents::btSalesOrder, date,
                                          m_screen->newOrderAnswers().ListCode, currency, rate, 0, QString());
        break;
    case 1: added = documents::ShowBatchItems(number, customer, documents::btSalesOrder, date, currency, rate, 0, QString()); break;
    case 2:
    case 3:
        added = documents::ShowBatchDescriptors(number, customer, documents::btSalesOrder, date, currency, rate, 0,
                                                Which == 3);
        break;
    case 4: {
        const int catalogue = documents::PickCatalogue(QString(), QString());
        if (catalogue == 0)
            return;
        // The catalogue screen numbers sales orders 1.
        added = documents::ShowBatchCatalogue(number, customer, 1, date, catalogue, currency, rate);
        break;
    }
    default: return;
    }
    if (added)
        linesAddedByPicker();
}

void TSalesOrderLines::DBViewLinesDblClick()
{
    db::SqlDataSet &l = lines();
    if (l.recNo() < 0 || l.fieldByName(QStringLiteral("ORDERMATRIXID")).isNull()
        || l.fieldByName(QStringLiteral("ORDERMATRIXID")).asInt64() == 0)
        return;
    mnuBatchMatricesClick();
}

void TSalesOrderLines::CancelBlankLine()
{
    db::SqlDataSet &l = lines();
    if (l.isEditing() && lineText(l, "LINECODE").trimmed().isEmpty())
        l.cancel();
}

// ------------------------------------------------------------ pricing

void TSalesOrderLines::CalculateLinePrice(bool CodeChanged)
{
    db::SqlDataSet &l = lines();
    if (!l.isEditing())
        return;
    SalesLinePrice line = ReadLinePrice(l);
    // The lock goes down whether the engine prices or refuses.
    documents::GuardScope lock(m_screen->guards(), {kPriceLock});
    const bool existingPrices = m_screen->copyMode() && m_screen->newOrderAnswers().PricingMethod == QLatin1String("Existing Prices");
    if (sales::CalculateLinePrice(line, headerContext(), PricingMode, CodeChanged, existingPrices))
        WriteLinePrice(l, line);
}

void TSalesOrderLines::priceFieldChanged(const QString &Field)
{
    db::SqlDataSet &l = lines();
    if (m_screen->guarded(kPriceLock) || m_screen->guarded(kCodeChangeGuard))
        return;
    const bool hasCode = !lineText(l, "LINECODE").trimmed().isEmpty();
    if (Field == QLatin1String("LINEUNIT")) {
        CalculateLinePrice(true);
        return;
    }
    if (Field == QLatin1String("TAXCODE")) {
        CalculateLinePrice(false);
        return;
    }
    if (!hasCode)
        return;
    const bool typedPrice = Field == QLatin1String("ORDERUNITPRICE") || Field == QLatin1String("ORDERUNITINCLPRICE")
                            || Field == QLatin1String("DISCOUNTPERCENT");
    if (typedPrice && !documents::orderPriceSettings().CanChangeOrderPrices) {
        // Refused: the price as it was.
        documents::GuardScope lock(m_screen->guards(), {kPriceLock});
        l.fieldByName(Field).setValue(l.fieldByName(Field).oldValue());
        core::ShowMessageDialog(QStringLiteral("You do not have the right to change order prices"),
                                ui::MsgKind::Warning, ui::BtnOK);
        return;
    }
    if (Field == QLatin1String("ORDERUNITPRICE")) {
        PricingMode = PriceTyped;
        documents::GuardScope lock(m_screen->guards(), {kPriceLock});
        setLine(l, "PRICEOVERRIDE", 1);
    } else if (Field == QLatin1String("ORDERUNITINCLPRICE")) {
        if (m_screen->copyMode())
            return;
        PricingMode = PriceTyped;
        documents::GuardScope lock(m_screen->guards(), {kPriceLock});
        setLine(l, "ORDERUNITPRICE",
            QVariant::fromValue(UnitPriceFromInclusive(lineNumber(l, "ORDERUNITINCLPRICE"), TaxRateOf(lineText(l, "TAXCODE")))));
        setLine(l, "PRICEOVERRIDE", 1);
    } else if (Field == QLatin1String("DISCOUNTPERCENT")) {
        PricingMode = DiscountTyped;
        documents::GuardScope lock(m_screen->guards(), {kPriceLock});
        setLine(l, "PRICEOVERRIDE", 1);
    } else if (Field == QLatin1String("PRICEOVERRIDE")) {
        if (m_screen->guarded(kOverrideReset))
            return;
    }
    CalculateLinePrice(false);
    if (auto *box = tsSalesLine ? tsSalesLine->findChild<QWidget *>(QStringLiteral("chbxOverride")) : nullptr)
        box->setEnabled(l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
}

void TSalesOrderLines::OverrideLinePrice(const db::Decimal &NewPrice)
{
    db::SqlDataSet &l = lines();
    if (!l.isEditing())
        l.edit();
    l.fieldByName(QStringLiteral("ORDERUNITPRICE")).setValue(QVariant::fromValue(NewPrice));
    setLine(l, "PRICEOVERRIDE", 1);
    CalculateLinePrice(false);
}

void TSalesOrderLines::TakeFreightPrice(const db::Money &Price)
{
    db::SqlDataSet &l = lines();
    documents::GuardScope lock(m_screen->guards(), {kPriceLock});
    if (!l.isEditing())
        l.edit();
    setLine(l, "ORDERUNITPRICE", QVariant::fromValue(Price));
    setLine(l, "CUSTOMERUNITPRICE", QVariant::fromValue(Price));
    setLine(l, "DISCOUNTPERCENT", QVariant::fromValue(db::Decimal(0)));
    CalculateLinePrice(false);
    common::PostDataSetWithRetry(l);
}

void TSalesOrderLines::runLoop(const LinesLoop &Loop)
{
    m_screen->runLinesLoop([](db::DataSet &l) { l.post(); }, [this] { m_screen->ApplyOrderPricingMatrix(); },
                           [this, &Loop](const std::function<void()> &AfterPost) {
                               LinesLoop loop = Loop;
                               loop.PricingMode = PricingMode;
                               loop.AfterPost = AfterPost;
                               RunLinesLoop(lines(), headerContext(), loop);
                           });
    m_screen->rereadHeader();
}

void TSalesOrderLines::btnBatchDiscountClick()
{
    db::DataSet &h = header();
    int scope = 0;
    db::Decimal newDiscount = lineNumber(h, "LINEDISCOUNTPERCENT");
    if (!documents::AskDiscountChange(lineText(h, "ORDERNUMBER"), newDiscount, scope))
        return;
    const BatchDiscountScope s = scope == 0 ? BatchDiscountScope::EveryLine : BatchDiscountScope::Ratio;
    db::Decimal ratio;
    if (s == BatchDiscountScope::Ratio) {
        const auto r = BatchDiscountRatio(lineNumber(h, "ORIGINALORDERAMOUNT"), lineNumber(h, "LINEDISCOUNTAMOUNT"), newDiscount);
        if (!r)
            return;
        ratio = *r;
    }
    PricingMode = DiscountTyped;
    runLoop(BatchDiscountLoop(s, newDiscount, ratio));
}

void TSalesOrderLines::btnPriceChangesClick()
{
    db::SqlDataSet &l = lines();
    db::DataSet &h = header();
    QStringList route;
    db::Money standard, list;
    db::Decimal discount;
    bool inclusive = false;
    qint64 special = -1;
    items::CalculateSellPrice(standard, list, discount, inclusive, special, lineText(h, "CUSTOMER"), lineText(l, "LINECODE"),
                              lineText(l, "LINEUNIT"), QDateTime(QDate::currentDate(), QTime()), lineNumber(l, "ORDERQTY"),
                              lineText(l, "CODETYPE") == QLatin1String("Item Code"), salesOrderState().EffectivePriceLevel,
                              &route, false, false, QString(), false, false, QString(), lineText(l, "TAXCODE"));
    if (l.isEditing())
        l.post();
    const QVariant key = l.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    common::ShowTableInquiry(QStringLiteral("SALESLINEPRICECHANGES"),
                             QStringLiteral(
                                 "SYSUNIQUEID,CODETYPE,LINECODE,LINEUNIT,OLDPRICE,NEWPRICE,SYSUSERCREATED,SYSDATECREATED"),
                             QStringLiteral("F,T,T,T,T,T,T,T,"),
                             QStringLiteral("SYSID,Line Type,Code,Unit,Old Price,New Price,User,Time,"), QString(),
                             QStringLiteral("Sales Line Price Info"), QStringLiteral("SALESLINESYSUNIQEID=:LINE"),
                             QStringLiteral("SYSDATECREATED"), false, route.join(QLatin1Char('\n')),
                             QStringLiteral("Price Route"), true, key.toDouble(), {{QStringLiteral("LINE"), key}});
}

void TSalesOrderLines::mnuAlternateItemClick()
{
    db::SqlDataSet &l = lines();
    if (l.isEditing()) {
        common::PostDataSetWithRetry(l);
        if (l.isEditing())
            return;
    }
    documents::ShowAlternateItems(lineText(l, "LINECODE"));
}

void TSalesOrderLines::mnuQtyBreakPricingClick()
{
    db::SqlDataSet &l = lines();
    if (l.isEditing())
        l.post();
    documents::TOrderLine o;
    o.LineType = lineText(l, "CODETYPE");
    o.LineCode = lineText(l, "LINECODE");
    o.LineUnit = lineText(l, "LINEUNIT");
    o.OrderQty = lineNumber(l, "ORDERQTY").toDouble();
    o.UnitPrice = OneUnitCustomerPrice(ReadLinePrice(l), headerContext(), PricingMode).toDouble();
    o.Customer = lineText(header(), "CUSTOMER");
    o.PriceLevel = salesOrderState().EffectivePriceLevel;
    documents::ShowQtyBreakPricing(o, true, lineText(header(), "CURRENCYCODE"));
}

void TSalesOrderLines::mnuAddonSalesClick()
{
    if (!documents::ShowAddOnSalesForCurrentLine(1, header(), lines()))
        return;
    // The new lines came in behind the screen: the header's totals and the
    // lines as stored, the last one shown.
    m_screen->rereadHeader();
    m_screen->reopenLines();
    lines().last();
}

bool TSalesOrderLines::IsRentalLine()
{
    db::SqlDataSet &l = lines();
    if (lineText(l, "CODETYPE") != QLatin1String("Descriptor Code") || lineText(l, "LINECODE").isEmpty())
        return false;
    return db::variantInt64(common::ReadFirstRow(QStringLiteral("select RENTALFLAG from DESCRIPTORMASTER "
                                                                "where DESCRIPTORCODE=:CODE"),
                                                 {{QStringLiteral("CODE"), lineText(l, "LINECODE")}})
                                .value(QStringLiteral("RENTALFLAG")))
           == 1;
}

void TSalesOrderLines::mnuStockAvailabilityClick()
{
    db::SqlDataSet &l = lines();
    if (l.isEditing())
        l.post();
    db::DataSet &h = header();
    if (IsRentalLine()) {
        ShowRentalAvailability(lineText(l, "RENTALITEMCODE"),
                               h.fieldByName(QStringLiteral("RENTALSTARTDATE")).value().toDate(),
                               h.fieldByName(QStringLiteral("RENTALRETURNDATE")).value().toDate());
        return;
    }
    core::CallOpenRoutine(QStringLiteral("ShowInventoryAvailability"),
                          {lineText(l, "LINECODE"), lineText(h, "SITENAME")});
}

QString TSalesOrderLines::LineCategory()
{
    db::SqlDataSet &l = lines();
    const QString type = lineText(l, "CODETYPE");
    const QString code = edtCode ? edtCode->text().trimmed() : lineText(l, "LINECODE");
    const auto first = [](const char *Sql, const QVariantMap &Params) {
        return db::variantText(common::ReadFirstRow(QLatin1String(Sql), Params).value(QStringLiteral("CATEGORY")));
    };
    if (type == QLatin1String("Item Code"))
        return first("select ITEMCATEGORY as CATEGORY from ITEMMASTER where ITEMCODE=:CODE",
                     {{QStringLiteral("CODE"), code}});
    if (type == QLatin1String("Descriptor Code") || type == QLatin1String("Kitset Code"))
        return first("select DESCRIPTORCATEGORY as CATEGORY from DESCRIPTORMASTER where DESCRIPTORCODE=:CODE",
                     {{QStringLiteral("CODE"), code}});
    if (type == QLatin1String("Catalogue Code")) {
        const qint64 catalogue = db::variantInt64(
            common::ReadFirstRow(QStringLiteral("select CATALOGUENO from CATALOGUEMASTER where CATALOGUENAME=:NAME"),
                                 {{QStringLiteral("NAME"), lineText(l, "LINKEDCATALOGUENAME")}})
                .value(QStringLiteral("CATALOGUENO")));
        if (catalogue != 0)
            return first("select CATEGORY from CATALOGUELINES where CATALOGUENO=:NO and CATALOGUECODE=:CODE",
                         {{QStringLiteral("NO"), catalogue}, {QStringLiteral("CODE"), code}});
    }
    return QString();
}

void TSalesOrderLines::acMassRentalAvailabilityExecute()
{
    db::DataSet &h = header();
    QString category = LineCategory();
    QDate start = h.fieldByName(QStringLiteral("RENTALSTARTDATE")).value().toDate();
    QDate end = h.fieldByName(QStringLiteral("RENTALRETURNDATE")).value().toDate();
    if (SelectMassRental(category, start, end, true))
        ShowMassRentalAvailability(category, start, end);
}

void TSalesOrderLines::RecalculatePricesForCustomer()
{
    db::DataSet &h = header();
    if (h.state() != db::DataSetState::Edit || lines().isEmpty())
        return;
    if (core::ShowMessageDialog(QLatin1String(kRecalculateQuestion), ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    runLoop(CustomerRepricingLoop(headerContext()));
}

void TSalesOrderLines::RecalculatePricesForPriceLevel(bool Always)
{
    db::DataSet &h = header();
    if (m_screen->guarded(kRepricingGuard) || h.state() != db::DataSetState::Edit)
        return;
    if (!Always && !h.fieldByName(QStringLiteral("OVERRIDEPRICELEVELS")).asBool())
        return;
    if (lines().isEmpty())
        return;
    if (core::ShowMessageDialog(QLatin1String(kRecalculateQuestion), ui::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    documents::GuardScope running(m_screen->guards(), {kRepricingGuard});
    m_screen->saveDocument();
    runLoop(CustomerRepricingLoop(headerContext()));
}

void TSalesOrderLines::RecalculatePricesForCurrency(bool OnlyUnlocked)
{
    db::DataSet &h = header();
    if (h.state() != db::DataSetState::Edit || lines().isEmpty())
        return;
    runLoop(CurrencyRepricingLoop(OnlyUnlocked));
}

} // namespace sales
