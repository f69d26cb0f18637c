/*
 * Runs the line entry page of a job order: it builds the controls, fills in what a chosen code
 * brings, prices the line, and saves or reprices the order's lines. An edit changes a field of the
 * screen's lines dataset; fieldChanged passes it to that field's handler, which writes the
 * dependent fields and ends in CalculateJobLinePrice. Those writes raise field changes too, so the
 * code holds named guards on the screen, and a handler that finds its guard held returns or skips
 * part of its work. PricingModes remembers by line key whether a price or a discount was typed,
 * and later calculations go by it. A post first settles the line's task in BeforePost, then saves
 * the document and prices the order in AfterPost. Work on many lines goes through runLoop, where
 * the saving, the order pricing and the header reread are held back and done for the loop as a
 * whole.
 */
#include "jobs/joborderlinespage.h"

#include "common/datasetops.h"
#include "common/draglist.h"
#include "common/itemhost.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/frmsimpleinquiry.h"
#include "common/linedrecord.h"
#include "common/lookupeditors.h"
#include "common/recordscreen.h"
#include "common/lookupvalues.h"
#include "common/quantitytext.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/questiondialogs.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "documents/frmalternateitemdisplay.h"
#include "documents/frmqaview.h"
#include "documents/cataloguelinepick.h"
#include "documents/frmaddonsalespopup.h"
#include "documents/jobtasks.h"
#include "documents/jobvalues.h"
#include "documents/linespeedentry.h"
#include "documents/numbering.h"
#include "documents/orderlinetools.h"
#include "documents/ordersettings.h"
#include "documents/pickers.h"
#include "common/rowreads.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/pricereads.h"
#include "items/pricing/taxcodes.h"
#include "jobs/frmaltermarkups.h"
#include "jobs/frmjoborders.h"
#include "jobs/jobservices.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace jobs {

namespace {

QString jobLineText(db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QLatin1String(field)).asString();
}

db::Decimal jobLineNumber(db::DataSet &ds, const char *field)
{
    return items::pricing::decimalOf(ds.fieldByName(QLatin1String(field)).value());
}

// A write that would change nothing is dropped, so it cannot set off the field's change handler or
// mark the row as altered. Whether the field is null is compared as well as the value, so going
// from an empty text to null still counts as a change and is written.
void setJobLine(db::DataSet &ds, const char *field, const QVariant &value)
{
    db::Field &f = ds.fieldByName(QLatin1String(field));
    if (f.value() != value || f.isNull() != value.isNull())
        f.setValue(value);
}

// Text of blanks only is stored as null, so a cleared field and one never filled look the same.
// Other text is kept exactly as given: " AB " keeps its spaces, since the trim serves the test
// alone.
QVariant textOrNull(const QString &value)
{
    return value.trimmed().isEmpty() ? QVariant() : QVariant(value);
}

// The column name is put into the statement as text, because a column name cannot be a query
// parameter. Pass only names written in the code, as the callers here do, never typed text.
QVariant jobRuleValue(const char *Column)
{
    return common::ReadFirstRow(QStringLiteral("select first 1 %1 as F from JOBRULES").arg(QLatin1String(Column)), {})
        .value(QStringLiteral("F"));
}

// The guards of the line's own writes.
const QString kProgramCodeChange = QStringLiteral("program code change");
// Held while the program fills several fields of one line. The unit, price and cost handlers then
// return at once and the tax handler does not price, so the line is priced once at the end and not
// after each field. The quantity handler still converts to packs and checks the stock; only its
// pricing is held back.
const QString kLineProcessing = QStringLiteral("line processing");
// In the handlers here only costEntered looks at this guard: it keeps a cost, markup or margin
// written by the program from counting as a typed one. priceEntered does not look at it, so code
// that writes prices holds the line processing guard as well.
const QString kPriceWriting = QStringLiteral("price writing");
// Works as a pair with the pack guard below. Each quantity writes the other, so the one being
// written must not answer back; otherwise the conversion, rounded to six decimals on the way to
// the order quantity, could alter the number the user has just typed.
const QString kQtyChanging = QStringLiteral("quantity changing");
const QString kPackChanging = QStringLiteral("pack changing");
// Covers the fields a catalogue pick writes. With it held, the unit handler leaves the cost alone
// and the cost handler does not treat the catalogue's buy price as a typed cost that might move
// the sell price.
const QString kCataloguePick = QStringLiteral("catalogue pick");
// Keeps a second RecalculateLinePrices from starting while the first one is still saving the
// document and going through the lines.
const QString kRecalculating = QStringLiteral("recalculating");

// The planned cost method of a line type in the job rules.
QString plannedCostMethod(const QString &LineType)
{
    // The item column is the fallback, so a type without a branch here, a blank one included,
    // reads the item method. lookUpCost is not called for catalogue lines, so they do not come
    // this far.
    const char *column = "PLANNEDITEMCOSTMETHOD";
    if (LineType == QLatin1String("Descriptor Code"))
        column = "PLANNEDDESCRIPTORCOSTMETHOD";
    else if (LineType == QLatin1String("Labour Code"))
        column = "PLANNEDLABOURCOSTMETHOD";
    else if (LineType == QLatin1String("Kitset Code"))
        column = "PLANNEDKITSETCOSTMETHOD";
    else if (LineType == kTaskBillCode)
        column = "PLANNEDTASKBILLCOSTMETHOD";
    return db::variantText(jobRuleValue(column));
}

} // namespace

namespace {

// The "Job Line" editors speed entry walks, in their tab order, under the
// captions beside them. The totals only show, and Enter in the
// instructions starts a new line of text, so neither is listed.
const documents::SpeedEntryField kSpeedEntryFields[] = {{"edtLineNo", "Line No"},
                                                         {"cbxLineType", "Line Type"},
                                                         {"edtCode", "Code"},
                                                         {"edtLineDescription", "Description"},
                                                         {"edtUnit", "Unit"},
                                                         {"edtTaskName", "Task"},
                                                         {"edtOrderQty", "Order Qty"},
                                                         {"edtPackQty", "Pack Qty"},
                                                         {"edtUnitPrice", "Order Price"},
                                                         {"edtUnitInclPrice", "Unit Incl Price"},
                                                         {"edtStdPrice", "Std Price"},
                                                         {"edtDiscount", "Disc %"},
                                                         {"chbxOverride", "Price Override"},
                                                         {"edtCost", "Planned Unit Cost"},
                                                         {"edtMarkup", "Cost Markup %"},
                                                         {"edtMargin", "Sales Margin %"},
                                                         {"edtCost4", "Price changed with Cost, Markup or Margin"},
                                                         {"chbxContentCostRollup", "Content Cost Rollup"},
                                                         {"chbxContentPriceRollup", "Content Price Rollup"},
                                                         {"edtTaxCode", "Tax Code"},
                                                         {"edtAnalysisGroup", "Analysis Group"},
                                                         {"cbxLineStatus", "Line Status"},
                                                         {"cbxDisplayLineContents", "Invoice & Quote Display"},
                                                         {"edtRequiredDate", "Required Date"}};

} // namespace

// The screen is the QObject parent and deletes this object along with itself. The page is built
// before the dataset is followed, so the controls are in place when the first dataset event asks
// for a refresh. Speed entry rearranges the pack controls before each move, because the code just
// typed decides whether the pack quantity is a stop at all.
TJobOrderLines::TJobOrderLines(TfrmJobOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("JobOrderLines"));
    buildPage();
    buildValuesMirrors();
    SpeedEntry = new documents::TLineSpeedEntry(
        Screen, {.linePage = QStringLiteral("tsJobLine"),
                 .linePanel = QStringLiteral("pnlJobLine"),
                 .fields = kSpeedEntryFields,
                 .rulesTable = QStringLiteral("JOBRULES"),
                 .orderColumn = QStringLiteral("SPEEDENTRYORDERJO"),
                 .enabled = [] { return jobOrderState().SpeedEntry; },
                 .order = []() -> QString & { return jobOrderState().SpeedEntryOrder; },
                 .beforeMove = [this] { ArrangePackQtyControls(); }});
    if (ui::TAction *order = Screen->MasterActions->find(QStringLiteral("acSetSpeedEntryOrder")))
        order->setHandler([this] { core::RunHandler([this] { mnuSetSpeedEntryOrderClick(); }); });
    // From here on the lines dataset drives the page: its four record events, each field change
    // and each refresh arrive through these callbacks. They capture this object, so it must live
    // as long as they can be called.
    documents::FollowLinesPage(*Screen, *this, lines(),
                               {.newRecord = [this](db::DataSet &ds) { qryDetailLines_NewRecord(ds); },
                                .beforePost = [this](db::DataSet &ds) { qryDetailLines_BeforePost(ds); },
                                .afterPost = [this](db::DataSet &) { qryDetailLines_AfterPost(); },
                                .afterDelete = [this](db::DataSet &) { qryDetailLines_AfterDelete(); }},
                               [this](const QString &f) { fieldChanged(f); }, [this] { RefreshLineControls(); });
    if (ui::TGridDBTableView *view = Screen->documentLinesView()) {
        connect(view, &QTableView::doubleClicked, this, [this] { core::RunHandler([this] { DBViewLinesDblClick(); }); });
        common::AcceptDragListDrops(view, [this](QObject *Source) {
            core::RunHandler([this, Source] { DBViewLinesDragDrop(Source); });
        });
    }
    // The reasons are plain words that must match those the screen sends; a word not listed does
    // nothing. "customer" and "price level" ask the user before repricing, "copy" does not.
    // "override off" forces the recalculation, because by then the header's override flag, which
    // an unforced call requires, has been cleared.
    Screen->LineRepricing = [this](const QString &Why) {
        core::RunHandler([this, Why] {
            if (Why == QLatin1String("customer"))
                SupplierChangeTimerTimer();
            else if (Why == QLatin1String("copy"))
                CopyRecalcTimerTimer();
            else if (Why == QLatin1String("price level"))
                RecalculateLinePrices(false);
            else if (Why == QLatin1String("override off"))
                RecalculateLinePrices(true);
        });
    };
}

TJobOrderLines::~TJobOrderLines()
{
    // The editor items are taken out of the registry before their owning pointers free them, or
    // the registry would be left holding dead items. An item is null where its edit was not found,
    // hence the test.
    for (const auto *item : {&m_codeItem, &m_unitItem, &m_taskItem})
        if (*item)
            ui::unregisterButtonEditorItem(item->get());
}

db::SqlDataSet &TJobOrderLines::lines() const
{
    return *m_screen->qryDetailLines_;
}

db::DataSet &TJobOrderLines::header() const
{
    return *m_screen->qryMasterEntry_;
}

QString TJobOrderLines::orderNumber() const
{
    return jobLineText(header(), "ORDERNUMBER");
}

qint64 TJobOrderLines::lineKey() const
{
    return lines().fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
}

ui::TGridDBTableView *TJobOrderLines::actualIssuesView() const
{
    return m_screen ? m_screen->findChild<ui::TGridDBTableView *>(QStringLiteral("DBViewActualIssues")) : nullptr;
}

QWidget *TJobOrderLines::control(const char *Name) const
{
    return m_screen ? m_screen->findChild<QWidget *>(QLatin1String(Name)) : nullptr;
}

// Takes the header's values as they stand in the dataset now, saved or not. A copy does not follow
// later header edits: repriceAll keeps one for the tax lookups of its whole run, while the pricing
// step of a loop takes a new one for each line.
JobPricingContext TJobOrderLines::headerContext() const
{
    db::DataSet &h = header();
    JobPricingContext c;
    c.OrderDate = h.fieldByName(QStringLiteral("ORDERDATE")).asDateTime();
    c.Customer = jobLineText(h, "CUSTOMER");
    c.TaxGroup = jobLineText(h, "TAXGROUP");
    c.OverridePriceLevels = h.fieldByName(QStringLiteral("OVERRIDEPRICELEVELS")).asBool();
    c.PriceLevel = jobLineText(h, "PRICELEVEL");
    c.RateLevel = jobLineText(h, "RATELEVEL");
    return c;
}

// The jobs:: prefix is needed: without it the name would find this method and not the free
// function that takes the flag, the header's level and the customer.
QString TJobOrderLines::GetOrderPriceLevel() const
{
    const JobPricingContext c = headerContext();
    return jobs::GetOrderPriceLevel(c.OverridePriceLevels, c.PriceLevel, c.Customer);
}

// ------------------------------------------------------------ the page

void TJobOrderLines::buildPage()
{
    // Nearly everything on the page hangs on this tab. Without it nothing below is built, the
    // schedule edits included, and RefreshLineControls tests the same pointer before it touches a
    // control.
    tsJobLine = m_screen->findChild<QWidget *>(QStringLiteral("tsJobLine"));
    if (!tsJobLine)
        return;
    using namespace ui;
    // Six pairs to a row where the screen is wide enough: the page stays
    // low and the lines grid above it keeps its rows.
    GroupSpec line{.name = QStringLiteral("grpJobLine"), .caption = QStringLiteral("Line No: "), .columns = 6,
                   .fields = {
                       editField("edtLineNo", "LINENUMBER", "Line No"),
                       fieldOf(FieldKind::Combo, "cbxLineType", "CODETYPE", "Line Type"),
                       lookupField("edtCode", "LINECODE", "Code", 0),
                       editField("edtLineDescription", "LINEDESCRIPTION", "Description", 100),
                       lookupField("edtUnit", "LINEUNIT", "Unit", 3000, "DS;qryDetailLines_;LINECODE"),
                       lookupField("edtTaskName", "TASKNAME", "Task", 0),
                       editField("edtOrderQty", "ORDERQTY", "Order Qty"),
                       labelled(editField("edtPackQty", "PACKSIZEQTY", "Pack Qty"), "lblPackQty"),
                       editField("edtUnitPrice", "ORDERUNITPRICE", "Order Price"),
                       editField("edtUnitInclPrice", "ORDERUNITINCLPRICE", "Unit Incl Price"),
                       editField("edtStdPrice", "CUSTOMERUNITPRICE", "Std Price"),
                       editField("edtDiscount", "DISCOUNTPERCENT", "Disc %"),
                       checkField("chbxOverride", "PRICEOVERRIDE", "Price Override"),
                       labelled(editField("edtCost", "ORDERUNITCOST", "Planned Unit Cost"), "lblCost"),
                       labelled(editField("edtMarkup", "ORDERUNITMARKUP", "Cost Markup %"), "lblMarkup"),
                       labelled(editField("edtMargin", "ORDERUNITMARGIN", "Sales Margin %"), "lblMargin"),
                       checkField("edtCost4", "PRICECHANGEDBYCOST", "Price changed with Cost, Markup or Margin"),
                       checkField("chbxContentCostRollup", "COSTCALCULATEDBYCONTENTS", "Content Cost Rollup"),
                       checkField("chbxContentPriceRollup", "PRICECALCULATEDBYCONTENTS", "Content Price Rollup"),
                       lookupField("edtTaxCode", "TAXCODE", "Tax Code", 1022),
                       lookupField("edtAnalysisGroup", "ANALYSISCODE", "Analysis Group", 1027),
                       fieldOf(FieldKind::Combo, "cbxLineStatus", "LINESTATUS", "Line Status"),
                       fieldOf(FieldKind::Combo, "cbxDisplayLineContents", "DISPLAYLINECONTENTS",
                               "Invoice & Quote Display"),
                       fieldOf(FieldKind::Date, "edtRequiredDate", "REQUIREDDATE", "Required Date"),
                       readOnlyField("edtLineNett", "EXTENDEDNETTPRICE", "Line Nett"),
                       readOnlyField("edtLineTax", "EXTENDEDTAX", "Line Tax"),
                       readOnlyField("edtLineTotal", "EXTENDEDTOTALPRICE", "Line Total"),
                       // Side by side on a row of their own, however many
                       // pairs the row holds.
                       wholeRow(onNewRow(fieldOf(FieldKind::Memo, "memLineNotes", "LINENOTES", "Instructions"))),
                       wholeRow(fieldOf(FieldKind::Memo, "memLineInvoiceNotes", "LINEINVOICENOTES",
                                        "Invoice Instructions")),
                   }};
    auto *body = new QWidget(tsJobLine);
    // The constructor gives speed entry this same object name as the panel to walk, so the two
    // must be changed together. The names in the field list above are shared in the same way: the
    // speed entry table and the many control() lookups find the edits by them.
    body->setObjectName(QStringLiteral("pnlJobLine"));
    TFormBuilder builder(&lines());
    builder.fillGroup(line, body);
    if (!tsJobLine->layout())
        new QVBoxLayout(tsJobLine);
    tsJobLine->layout()->addWidget(body);
    // The instructions show a few lines and scroll for more.
    for (const char *name : {"memLineNotes", "memLineInvoiceNotes"})
        if (auto *memo = body->findChild<QWidget *>(QLatin1String(name)))
            memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * 4 + 12);

    // "Schedule Info": the labour code and speed scheduling goes by.
    if (QWidget *schedule = m_screen->findChild<QWidget *>(QStringLiteral("tsScheduleInfo"))) {
        // These fields use the same builder and so the same lines dataset as the main group. They
        // land on another tab, which is why later code finds them through the screen and not
        // through tsJobLine.
        GroupSpec info{.name = QStringLiteral("grpScheduleInfo"), .caption = QStringLiteral("Schedule Info"),
                       .columns = 2,
                       .fields = {checkField("chbxOverrideScheduleLabourCode", "OVERRIDESCHEDULECODE",
                                             "Override Labour Code for Scheduling"),
                                  lookupField("edtScheduleCode", "SCHEDULECODE", "Labour Code", 1063),
                                  editField("edtScheduleFactor", "SCHEDULEFACTOR", "Speed %")}};
        auto *infoBody = new QWidget(schedule);
        builder.fillGroup(info, infoBody);
        schedule->layout()->addWidget(infoBody);
        // Both edits start disabled. Ticking the override on a line being edited enables them,
        // through the handler that fieldChanged keeps for OVERRIDESCHEDULECODE.
        for (const char *name : {"edtScheduleCode", "edtScheduleFactor"})
            if (QWidget *w = schedule->findChild<QWidget *>(QLatin1String(name)))
                w->setEnabled(false);
    }

    if (auto *types = tsJobLine->findChild<TDBComboBox *>(QStringLiteral("cbxLineType"))) {
        // The starting list only. showLineTypeControls sets it again for each line shown and adds
        // the task bill type where the line's task calls for it.
        types->setValues(JobLineTypes());
        // The line type is followed through the combo: CODETYPE has no entry in fieldChanged's
        // table, so this connection is what clears the old code and rearranges the page.
        connect(types, &TDBComboBox::valueChanged, this,
                [this] { core::RunHandler([this] { cbxLineTypePropertiesChange(); }); });
    }
    if (auto *statuses = tsJobLine->findChild<TDBComboBox *>(QStringLiteral("cbxLineStatus")))
        statuses->setValues({QStringLiteral("Open"), QStringLiteral("InProgress"), QStringLiteral("Finished"),
                             QStringLiteral("Closed")});

    // The caption's ampersand is text, not a keyboard accelerator.
    for (QLabel *label : tsJobLine->findChildren<QLabel *>())
        if (label->text() == QLatin1String("Invoice & Quote Display"))
            label->setText(QStringLiteral("Invoice && Quote Display"));
    // The contents' other display words come with the contents pages.
    if (auto *display = tsJobLine->findChild<TDBComboBox *>(QStringLiteral("cbxDisplayLineContents")))
        display->setValues({QStringLiteral("No Content Display")});

    // The code edit: its four buttons and its check by line type.
    edtCode = tsJobLine->findChild<TButtonEdit *>(QStringLiteral("edtCode"));
    ButtonEditorItem code;
    // A button's place is its meaning: 0 looks up, 1 reads a bar code, 2 configures a custom
    // product and 3 opens the master. The captions here, the cases in edtCodePropertiesButtonClick
    // and the visibility calls in showLineTypeControls all count by this order.
    code.buttons = 4;
    code.buttonCaptions = {QStringLiteral("Lookup"), QStringLiteral("Bar Code"), QStringLiteral("Custom Product"),
                           QStringLiteral("Open")};
    code.buttonClick = [this](TButtonEdit &, int button) { edtCodePropertiesButtonClick(button); };
    code.enter = [this](TButtonEdit &) { edtCodeEnter(); };
    m_codeItem = documents::InstallCheckedEditor(
        edtCode, QStringLiteral("JobLineCode"), code,
        [this](QString &v, QString &m) { return edtCodePropertiesValidate(v, m); });

    // The unit and task edits refuse what the line cannot take, the focus
    // staying there; each keeps the lookup its field was given.
    const auto refusingItem = [this](const char *editName, const QString &itemName,
                                     std::function<bool(QString &, QString &)> check,
                                     std::function<void()> click) -> std::unique_ptr<ButtonEditorItem> {
        auto *edit = tsJobLine->findChild<TButtonEdit *>(QLatin1String(editName));
        if (!edit)
            return nullptr;
        // The item is copied by value, so the check is added to a copy registered under its own
        // name and the item the edit came with is not altered. An edit without an item starts from
        // an empty one.
        ButtonEditorItem base = edit->repositoryItem() ? *edit->repositoryItem() : ButtonEditorItem{};
        // A click handler replaces the copied one; a null handler keeps it. The unit edit passes
        // null and keeps its lookup 3000, while the task edit, given lookup 0 in the field list,
        // opens the job's own task list.
        if (click)
            base.buttonClick = [click](TButtonEdit &, int) { click(); };
        return documents::InstallCheckedEditor(edit, itemName, base, std::move(check));
    };
    m_unitItem = refusingItem("edtUnit", QStringLiteral("JobLineUnit"),
                              [this](QString &v, QString &m) { return edtUnitPropertiesValidate(v, m); }, nullptr);
    m_taskItem = refusingItem("edtTaskName", QStringLiteral("JobLineTask"),
                              [this](QString &v, QString &m) { return edtTaskNamePropertiesValidate(v, m); },
                              [this] { core::RunHandler([this] { edtTaskNamePropertiesButtonClick(); }); });

    auto *bar = new QHBoxLayout;
    btnPriceChanges = new QPushButton(QStringLiteral("Price Info"), tsJobLine);
    btnPriceChanges->setObjectName(QStringLiteral("btnPriceChanges"));
    btnPriceChanges->setToolTip(QStringLiteral("Sales Line Price Info"));
    btnBatchDiscount = new QPushButton(QStringLiteral("Batch Update Discount %"), tsJobLine);
    btnBatchDiscount->setObjectName(QStringLiteral("btnBatchDiscount"));
    // The right is read once, when the page is built, and the button then stays as it is from line
    // to line.
    btnBatchDiscount->setEnabled(documents::orderPriceSettings().CanChangeOrderPrices);
    auto *qtyBreaks = new QPushButton(QStringLiteral("Qty Break Pricing"), tsJobLine);
    qtyBreaks->setObjectName(QStringLiteral("mnuQtyBreakPricing"));
    auto *alternate = new QPushButton(QStringLiteral("Alternate Item"), tsJobLine);
    alternate->setObjectName(QStringLiteral("mnuAlternateItem"));
    // Starts hidden, as does the add-on button below. showLineTypeControls shows this one for an
    // item with alternates, and RefreshLineControls shows the other for an item whose master has
    // add-on sales switched on.
    alternate->hide();
    auto *addOns = new QPushButton(QStringLiteral("Add-On Sale Items"), tsJobLine);
    addOns->setObjectName(QStringLiteral("mnuAddOnSaleItems"));
    addOns->hide();
    auto *templates = new QPushButton(QStringLiteral("Templates"), tsJobLine);
    templates->setObjectName(QStringLiteral("mnuBatchTemplates"));
    templates->setToolTip(QStringLiteral("Batch Entry - Templates"));
    for (QPushButton *b : {btnPriceChanges, btnBatchDiscount, qtyBreaks, alternate, addOns, templates})
        bar->addWidget(b);
    buildBatchBar(bar);
    bar->addStretch();
    // The page's layout is taken to be a QBoxLayout, as the QVBoxLayout made above is. The cast is
    // not checked at run time, so a page that brings its own layout must bring a box layout.
    static_cast<QBoxLayout *>(tsJobLine->layout())->addLayout(bar);
    connect(btnPriceChanges, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnPriceChangesClick(); }); });
    connect(btnBatchDiscount, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnBatchDiscountClick(); }); });
    connect(qtyBreaks, &QPushButton::clicked, this, [this] { core::RunHandler([this] { mnuQtyBreakPricingClick(); }); });
    connect(alternate, &QPushButton::clicked, this, [this] { core::RunHandler([this] { mnuAlternateItemClick(); }); });
    connect(addOns, &QPushButton::clicked, this, [this] { core::RunHandler([this] { mnuAddonSalesClick(); }); });
    connect(templates, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { mnuBatchTemplatesClick(); }); });

    // The price rights of the user.
    const documents::OrderPriceSettings &rights = documents::orderPriceSettings();
    for (const char *name : {"edtUnitPrice", "edtUnitInclPrice", "edtDiscount"})
        if (QWidget *w = tsJobLine->findChild<QWidget *>(QLatin1String(name)))
            w->setEnabled(rights.CanChangeOrderPrices);
    if (QWidget *w = tsJobLine->findChild<QWidget *>(QStringLiteral("edtStdPrice")))
        w->setEnabled(rights.AllowChangingCustomerPrice);
    // Disabled until a line with an override is shown. RefreshLineControls and priceEntered enable
    // the box from the line's PRICEOVERRIDE, so the user can take an override off but not put one
    // on here.
    if (QWidget *w = tsJobLine->findChild<QWidget *>(QStringLiteral("chbxOverride")))
        w->setEnabled(false);
}

// ------------------------------------------------------------ the values bar

namespace {

// The hidden header edits: each with its header column, the bar's figure
// it fills and whether it is an actual value.
struct ValuesMirror {
    // Hidden and Bar are object names and Field is a header column. Handler is a member pointer,
    // so one loop can connect every row to its own method.
    const char *Hidden, *Field, *Bar;
    bool Actual;
    void (TJobOrderLines::*Handler)();
};
// Each figure of the bar has two rows, one planned and one actual, told apart by the flag. The
// handlers further down repeat the names and the flag of their row, so a change here has to be
// made there too.
const ValuesMirror kValuesMirrors[] = {
    {"edtOrigOrderAmt", "ORIGINALORDERAMOUNT", "edtValuesNett", false, &TJobOrderLines::edtOrigOrderAmtPropertiesChange},
    {"edtOrigOrderCost", "ORIGINALORDERCOST", "edtValuesCost", false,
     &TJobOrderLines::edtOrigOrderCostPropertiesChange},
    {"edtJOBMargin", "JOBMARGINPERCENT", "edtValuesMargin", false, &TJobOrderLines::edtJOBMarginPropertiesChange},
    {"edtJOBMarkup", "JOBMARKUPPERCENT", "edtValuesMarkup", false, &TJobOrderLines::edtJOBMarkupPropertiesChange},
    {"edtACTOrderAmt", "ACTUALORDERAMOUNT", "edtValuesNett", true, &TJobOrderLines::edtACTOrderAmtPropertiesChange},
    {"edtACTCosts", "JOBACTUALCOSTS", "edtValuesCost", true, &TJobOrderLines::edtACTCostsPropertiesChange},
    {"edtACTMargin", "JOBACTMARGINPERCENT", "edtValuesMargin", true, &TJobOrderLines::edtACTMarginPropertiesChange},
    {"edtACTMarkup", "JOBACTMARKUPPERCENT", "edtValuesMarkup", true, &TJobOrderLines::edtACTMarkupPropertiesChange},
};

} // namespace

// The header columns are bound to hidden edits, whose text changes are copied into the four
// visible boxes. The same boxes can so show planned or actual values without being bound again,
// while the hidden edits follow both sets all the time.
void TJobOrderLines::buildValuesMirrors()
{
    QWidget *bar = control("pnlValuesBar");
    if (!bar)
        return;
    auto *hidden = new QWidget(bar);
    hidden->setObjectName(QStringLiteral("pnlValuesMirrors"));
    hidden->hide();
    for (const ValuesMirror &m : kValuesMirrors) {
        auto *edit = new ui::TDBEdit(hidden);
        edit->setObjectName(QLatin1String(m.Hidden));
        // Bound before the signal is connected, so a text set by the binding itself runs no
        // handler yet. The call at the end of the method fills the bar for the first time.
        edit->setDataBinding(&header(), QLatin1String(m.Field));
        connect(edit, &QLineEdit::textChanged, this,
                [this, handler = m.Handler] { core::RunHandler([this, handler] { (this->*handler)(); }); });
    }
    // The bar's figures are written by the mirrors alone.
    for (const char *name : {"edtValuesNett", "edtValuesCost", "edtValuesMargin", "edtValuesMarkup"})
        if (auto *e = qobject_cast<ui::TDBEdit *>(control(name)))
            e->setDataBinding(nullptr, QString());
    auto *combo = qobject_cast<QComboBox *>(control("mnuJobValues"));
    MirrorValuesBar(combo && combo->currentIndex() == 1);
}

// Copies one changed figure, but only while the bar shows that set: index 1 of the combo means
// actual, any other planned. With the combo at 0, a change of JOBACTUALCOSTS arrives with Actual
// true, the comparison false != true holds, and the bar keeps its planned cost. Without the combo
// nothing is copied.
void TJobOrderLines::mirrorValue(const char *Hidden, const char *Bar, bool Actual)
{
    auto *combo = qobject_cast<QComboBox *>(control("mnuJobValues"));
    if (!combo || (combo->currentIndex() == 1) != Actual)
        return;
    auto *from = qobject_cast<QLineEdit *>(control(Hidden));
    auto *to = qobject_cast<QLineEdit *>(control(Bar));
    if (from && to)
        to->setText(from->text());
}

// Fills the four boxes of one set in one go, without looking at the combo; the caller says which
// set. It is needed when the choice changes, because mirrorValue drops changes of the set that is
// not on show and no text change would bring them back.
void TJobOrderLines::MirrorValuesBar(bool Actual)
{
    for (const ValuesMirror &m : kValuesMirrors)
        if (m.Actual == Actual) {
            auto *from = qobject_cast<QLineEdit *>(control(m.Hidden));
            auto *to = qobject_cast<QLineEdit *>(control(m.Bar));
            if (from && to)
                to->setText(from->text());
        }
}

// Each of these passes the names and the flag of its own row in kValuesMirrors.
void TJobOrderLines::edtOrigOrderAmtPropertiesChange() { mirrorValue("edtOrigOrderAmt", "edtValuesNett", false); }
void TJobOrderLines::edtOrigOrderCostPropertiesChange() { mirrorValue("edtOrigOrderCost", "edtValuesCost", false); }
void TJobOrderLines::edtJOBMarginPropertiesChange() { mirrorValue("edtJOBMargin", "edtValuesMargin", false); }
void TJobOrderLines::edtJOBMarkupPropertiesChange() { mirrorValue("edtJOBMarkup", "edtValuesMarkup", false); }
void TJobOrderLines::edtACTOrderAmtPropertiesChange() { mirrorValue("edtACTOrderAmt", "edtValuesNett", true); }
void TJobOrderLines::edtACTCostsPropertiesChange() { mirrorValue("edtACTCosts", "edtValuesCost", true); }
void TJobOrderLines::edtACTMarginPropertiesChange() { mirrorValue("edtACTMargin", "edtValuesMargin", true); }
void TJobOrderLines::edtACTMarkupPropertiesChange() { mirrorValue("edtACTMarkup", "edtValuesMarkup", true); }

// ------------------------------------------------------------ new lines

void TJobOrderLines::qryDetailLines_NewRecord(db::DataSet &Lines)
{
    // Fills a new line from the job's rules and from the task that takes new lines. The task comes
    // before the analysis group and tax code, which are read from it, and the controls are set
    // last so that they show the new line's type and task.
    m_newLine = true;
    const QString order = orderNumber();
    setJobLine(Lines, "REQUIREDDATE", QDate::currentDate());
    setJobLine(Lines, "LINENUMBER", documents::GetNextJobLineNumber(order));
    {
        documents::GuardScope quiet(m_screen->guards(), {kProgramCodeChange, kLineProcessing});
        setJobLine(Lines, "CODETYPE", textOrNull(db::variantText(jobRuleValue("DEFAULTLINETYPE"))));
    }
    setJobLine(Lines, "LINESTATUS", QStringLiteral("Open"));
    QString task;
    // The task name comes back through the last argument. If it stays blank, TASKNAME is stored as
    // null, and BeforePost looks for a task again when the line is posted.
    documents::GetTaskForNewJobLines(order, false, task);
    setJobLine(Lines, "TASKNAME", textOrNull(task));
    setJobLine(Lines, "TASKSEQUENCE", documents::GetJobTaskSequence(order, task));
    // A task can carry a tax code and an analysis group of its own. They are only starting values:
    // once a code other than a catalogue code is entered, applyCodeDefaults writes the tax code
    // again, and the analysis group too if the code's master row is found.
    const common::FirstRow t = common::ReadFirstRow(
        QStringLiteral("select first 1 TASKBILLANALYSISGROUP, TASKBILLTAXCODE from JOBTASKS "
                       "where ORDERNUMBER = :ORDERNO and TASKNAME = :TASK"),
        {{QStringLiteral("ORDERNO"), order}, {QStringLiteral("TASK"), task}});
    {
        documents::GuardScope quiet(m_screen->guards(), {kLineProcessing});
        setJobLine(Lines, "ANALYSISCODE", textOrNull(db::variantText(t.value(QStringLiteral("TASKBILLANALYSISGROUP")))));
        setJobLine(Lines, "TAXCODE", textOrNull(db::variantText(t.value(QStringLiteral("TASKBILLTAXCODE")))));
        // Only a rule value of exactly 1 ticks the flag. It decides whether the markup and margin
        // edits are open on the new line.
        setJobLine(Lines, "PRICECHANGEDBYCOST", db::variantInt64(jobRuleValue("PRICECHANGEDWITHCOST")) == 1 ? 1 : 0);
        setJobLine(Lines, "ORDERQTY", QVariant::fromValue(db::Decimal(1)));
    }
    // The new line's type and task, not the line shown before it, set the
    // page.
    showLineTypeControls();
    SetUnitEditState();
    if (edtCode) {
        edtCode->setEnabled(true);
        // The code edit takes the focus, except in two cases: speed entry moves through the edits
        // in its own order, and a user who is in the type combo would be thrown out of it halfway
        // through a choice.
        if (!jobOrderState().SpeedEntry && !(control("cbxLineType") && control("cbxLineType")->hasFocus()))
            edtCode->setFocus();
    }
}

// ------------------------------------------------------------ type and code

void TJobOrderLines::cbxLineTypePropertiesChange()
{
    // Clears what belonged to the old type, then sets up the page for the new one. The fields are
    // written only on a line being edited; a change that comes merely from showing another line
    // rearranges the controls and leaves the data alone.
    db::SqlDataSet &l = lines();
    if (l.isEditing()) {
        // With the program code guard held, clearing LINECODE does not run the code handler, and
        // with the line processing guard the empty unit and tax code start no pricing.
        documents::GuardScope quiet(m_screen->guards(), {kProgramCodeChange, kLineProcessing});
        // A task standing for a single task bill takes task-bill lines only.
        if (documents::TaskHasSingleTaskBill(orderNumber(), jobLineText(l, "TASKNAME")))
            setJobLine(l, "CODETYPE", kTaskBillCode);
        for (const char *f : {"LINECODE", "LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
            setJobLine(l, f, QVariant());
    }
    showLineTypeControls();
    SetUnitEditState();
    SetupActualIssueColumns();
}

// Sets up the controls that depend on the line's type, code, task and issued quantity. It writes
// no line data, so it can run whenever another line is shown. The enabled state of the unit edit
// is left to SetUnitEditState, which the callers run straight after it.
void TJobOrderLines::showLineTypeControls()
{
    db::SqlDataSet &l = lines();
    // A line being inserted may not have a record number yet, so the editing state counts as being
    // on a line too. With no line the type and code read as blank, and the type and code edits
    // stay enabled.
    const bool onLine = l.isActive() && (l.recNo() >= 0 || l.isEditing());
    const QString type = onLine ? jobLineText(l, "CODETYPE") : QString();
    const QString code = onLine ? jobLineText(l, "LINECODE") : QString();
    const bool item = type == QLatin1String("Item Code");
    const bool contents = type == QLatin1String("Kitset Code") || type == kTaskBillCode;
    const bool costs = jobOrderState().CostsShown;

    // A line of a task standing for a single task bill is that bill's line:
    // its type, code and task stay as the task made them. Other lines keep
    // type and code while nothing is issued against them.
    const bool singleBill = onLine && documents::TaskHasSingleTaskBill(orderNumber(), jobLineText(l, "TASKNAME"));
    const bool nothingIssued = !onLine || jobLineNumber(l, "TOTALISSUEDQTY").isZero();
    if (auto *types = qobject_cast<ui::TDBComboBox *>(control("cbxLineType"))) {
        QStringList offered = JobLineTypes();
        // The extra type is offered only here, so that the combo can show the type the line
        // already has. The combo is disabled for such a line, so the user cannot choose the type
        // by hand.
        if (singleBill)
            offered << kTaskBillCode;
        types->setValues(offered);
        types->setEnabled(!singleBill && nothingIssued);
    }
    if (QWidget *task = control("edtTaskName"))
        task->setEnabled(!singleBill);

    // The code edit's buttons and the unit lookup by what the type offers.
    const JobCodeEditButtons buttons =
        JobCodeEditButtonsFor(type, item && !code.isEmpty() && items::IsCustomSourcedItem(code, false));
    if (edtCode) {
        edtCode->setEnabled(!singleBill && nothingIssued);
        // Read-only is not the same as disabled: the text of a catalogue code cannot be typed
        // over, but the edit's buttons can still be used to pick another catalogue line.
        edtCode->setReadOnly(buttons.CodeReadOnly);
        edtCode->setButtonVisible(0, buttons.Lookup);
        edtCode->setButtonVisible(1, buttons.BarCode);
        edtCode->setButtonVisible(2, buttons.CustomProduct);
        edtCode->setButtonVisible(3, buttons.OpenMaster);
    }
    if (auto *unit = qobject_cast<ui::TButtonEdit *>(control("edtUnit")))
        for (int i = 0; i < unit->buttonCount(); ++i)
            unit->setButtonVisible(i, buttons.UnitLookup);

    // The pages of the line's type.
    if (QTabWidget *entry = m_screen->lineEntryPages()) {
        // Shows or hides one tab by the object name of its page and skips a page that is not in
        // this tab widget. The tabs are hidden and not removed, so the pages keep their indexes
        // and can be found again for the next line.
        const auto page = [entry, this](const char *name, bool visible, const QString &caption = QString()) {
            QWidget *w = m_screen->findChild<QWidget *>(QLatin1String(name));
            const int at = w ? entry->indexOf(w) : -1;
            if (at < 0)
                return;
            entry->setTabVisible(at, visible);
            if (!caption.isEmpty())
                entry->setTabText(at, caption);
        };
        // Labour lines trade the source page for the schedule page. A task bill line shares two
        // pages with other types, under its own captions, so both captions are set each time;
        // otherwise the words of the line shown before would remain.
        page("tsLineSource", type != QLatin1String("Labour Code"));
        page("tsScheduleInfo", type == QLatin1String("Labour Code"));
        page("tsKitsetContents", contents,
             type == kTaskBillCode ? QStringLiteral("Task Bill Contents") : QStringLiteral("Kitset Contents"));
        // The tests stand in this order so that the item is asked about variants only on an item
        // line that has a code.
        page("tsPlannedVariants", item && !code.isEmpty() && items::IsItemVariantTracked(code));
        page("tsActualIssues", true,
             type == kTaskBillCode ? QStringLiteral("Task Completions") : QStringLiteral("Actual Issues"));
    }
    m_screen->ShowLineIssuePages(type);

    // The contents' roll-ups and display belong to kitset and task-bill
    // lines; their cost only where costs are shown.
    if (QWidget *w = control("chbxContentPriceRollup"))
        w->setVisible(contents);
    if (QWidget *w = control("chbxContentCostRollup"))
        w->setVisible(contents && costs);
    if (QWidget *w = control("cbxDisplayLineContents"))
        w->setEnabled(contents);
    if (QWidget *w = control("mnuAlternateItem"))
        w->setVisible(item && items::ItemHasAlternates(code));
}

void TJobOrderLines::SetUnitEditState()
{
    db::SqlDataSet &l = lines();
    if (QWidget *unit = control("edtUnit"))
        unit->setEnabled(JobUnitEditEnabled(jobLineText(l, "CODETYPE"), jobLineNumber(l, "TOTALISSUEDQTY")));
}

bool TJobOrderLines::edtCodePropertiesValidate(QString &Value, QString &Message)
{
    return documents::AcceptTypedLineCode(jobLineText(lines(), "CODETYPE"), Value, Message);
}

void TJobOrderLines::edtCodeEnter()
{
    if (!edtCode)
        return;
    // A line without a type gets the list of the default type from the job rules, the same rule
    // that gives a new line its type.
    QString type = jobLineText(lines(), "CODETYPE");
    if (type.isEmpty())
        type = db::variantText(jobRuleValue("DEFAULTLINETYPE"));
    items::FillLineCodeLookupItems(edtCode, type);
}

void TJobOrderLines::edtCodePropertiesButtonClick(int Button)
{
    db::SqlDataSet &l = lines();
    const QString type = jobLineText(l, "CODETYPE");
    // Stores a code from a lookup or a scan. An empty code leaves the line untouched and does not
    // even put it into edit. Writing LINECODE sets off the code handler, which fills and prices
    // the line, so nothing more is written here. Under speed entry the focus is left where it is,
    // because speed entry decides the next stop.
    const auto store = [&](const QString &code) {
        if (code.isEmpty())
            return;
        if (!l.isEditing())
            l.edit();
        setJobLine(l, "LINECODE", code);
        if (!jobOrderState().SpeedEntry)
            if (QWidget *qty = control("edtOrderQty"))
                qty->setFocus();
    };
    switch (Button) {
    case 0: {
        if (type == kCatalogueCode) {
            const documents::TCatalogueLineChoice c = documents::PickCatalogueLine(jobLineText(header(), "SITENAME"));
            if (!c.Chosen)
                return;
            if (!l.isEditing())
                l.edit();
            if (c.UseLinkedItem) {
                {
                    // Only the type change is guarded. The block ends before LINECODE is written,
                    // so that write runs the code handler in full, and the linked item gets its
                    // unit, description, tax code, cost and price like a typed item code.
                    documents::GuardScope quiet(m_screen->guards(), {kProgramCodeChange, kLineProcessing});
                    setJobLine(l, "CODETYPE", QStringLiteral("Item Code"));
                }
                setJobLine(l, "LINECODE", c.LinkedItem);
                return;
            }
            // The catalogue supplies what a master row supplies for other types, and
            // applyCodeDefaults returns early for catalogue lines so as not to clear it. The price
            // and catalogue name go in before the code, because writing the code prices the line
            // at once.
            documents::GuardScope pick(m_screen->guards(), {kCataloguePick});
            setJobLine(l, "STANDARDUNITPRICE", QVariant::fromValue(c.SellPrice));
            setJobLine(l, "LINKEDCATALOGUENAME", textOrNull(c.CatalogueName));
            setJobLine(l, "LINECODE", c.Code);
            setJobLine(l, "LINEDESCRIPTION", textOrNull(c.Description));
            setJobLine(l, "LINEUNIT", textOrNull(c.Unit));
            QString tax;
            // Kind 2 is the catalogue kind of the tax matrix, the only one here that passes a
            // catalogue number along. The line processing guard is not held, so writing a changed
            // tax code prices the line again with it.
            items::GetTaxCodeFromMatrix(jobLineText(header(), "CUSTOMER"), jobLineText(l, "LINECODE"), 2,
                                        items::CustomerParty, QString::number(c.CatalogueNo),
                                        jobLineText(header(), "TAXGROUP"), tax);
            setJobLine(l, "TAXCODE", textOrNull(tax));
            setJobLine(l, "ANALYSISCODE", textOrNull(c.AnalysisGroup));
            setJobLine(l, "ORDERUNITCOST", QVariant::fromValue(c.BuyPrice));
            setJobLine(l, "LINENOTES", textOrNull(c.JobNotes));
            return;
        }
        // A result of 0 means the type has no code lookup; the click then does nothing.
        if (const int lookup = JobLineCodeLookup(type))
            store(documents::LookupLineCode(lookup, edtCode));
        return;
    }
    case 1: {
        if (!JobCodeEditButtonsFor(type, false).BarCode)
            return;
        QString scanned;
        if (!documents::PromptLineBarcode(scanned))
            return;
        store(documents::BarcodeLineCode(type, scanned));
        return;
    }
    case 2: {
        const QString style = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("CUSTOMSTYLE"),
                                                       jobLineText(l, "LINECODE"), QStringLiteral("ITEMCODE"), true);
        // The line is posted first, because the routine is given only the line's key and needs a
        // stored row to work on.
        const auto configure = [&] {
            if (l.isEditing())
                common::PostDataSetWithRetry(l);
            core::CallOpenRoutine(QStringLiteral("ShowConfiguredBOM"),
                                  {l.fieldByName(QStringLiteral("SYSUNIQUEID")).value()});
        };
        // The item's style picks the tool directly when it is "Manual" or "Features". With any
        // other style the user is asked: answer 1 configures the product, answer 2 opens its
        // questions and answers, and any other answer does nothing.
        if (style == QLatin1String("Manual")) {
            configure();
        } else if (style == QLatin1String("Features")) {
            if (l.isEditing())
                common::PostDataSetWithRetry(l);
            core::CallOpenRoutine(QStringLiteral("ShowFeaturesAndOptions"),
                                  {true, QVariant::fromValue<QObject *>(&l)});
        } else {
            const int answer =
                core::AskButtonQuestion(QStringLiteral("Please select the required Option"), 7, QStringLiteral("Options"));
            if (answer == 1)
                configure();
            else if (answer == 2)
                documents::ShowProductQuestionAnswers(true, lineKey());
        }
        return;
    }
    case 3: {
        // A master opens only if its own action on the main screen is enabled, so this button is
        // no way round a disabled menu entry. Descriptors, kitsets and task bills share one
        // master; a catalogue line opens nothing.
        const QString code = jobLineText(l, "LINECODE");
        if (type == QLatin1String("Item Code") && common::MainActionEnabled(QStringLiteral("acItems")))
            core::CallOpenRoutine(QStringLiteral("ShowItemMaster"), {code});
        else if (type == QLatin1String("Labour Code") && common::MainActionEnabled(QStringLiteral("acLabourCodes")))
            core::CallOpenRoutine(QStringLiteral("ShowLabourCodes"), {code});
        else if ((type == QLatin1String("Descriptor Code") || type == QLatin1String("Kitset Code") || type == kTaskBillCode)
                 && common::MainActionEnabled(QStringLiteral("acDescriptors")))
            core::CallOpenRoutine(QStringLiteral("ShowDescriptorMaster"), {code});
        return;
    }
    default:
        return;
    }
}

// Does everything a new code calls for, in an order that matters. The defaults go in first, with
// pricing held back, then the line is priced once as a line with a changed code. The stock warning
// relies on the on-hand quantity that RefreshLineControls has just read, and the cost comes after
// the price because the markup and margin are worked out from both.
void TJobOrderLines::qryDetailLines_LINECODEChange()
{
    db::SqlDataSet &l = lines();
    // Codes the program itself puts in, such as a superseding item or a script's code, arrive with
    // the guard held and stop here. The run that wrote them carries on with the new code. A
    // cleared code brings no defaults either.
    if (m_screen->guarded(kProgramCodeChange) || jobLineText(l, "LINECODE").trimmed().isEmpty())
        return;
    {
        documents::GuardScope processing(m_screen->guards(), {kLineProcessing});
        applyCodeDefaults();
        RefreshLineControls();
        // A price typed for the former code does not hold for the new one. The flag goes off while
        // the guard is still held, so that priceEntered does not take this for an untick by the
        // user.
        setJobLine(l, "PRICEOVERRIDE", 0);
    }
    CalculateJobLinePrice(true);
    stockWarning();
    if (jobOrderState().CostsShown && jobLineText(l, "CODETYPE") != kCatalogueCode)
        lookUpCost();
    if (ui::TGridDBTableView *view = actualIssuesView())
        items::SetupTrackingColumns(jobLineText(l, "LINECODE"), view);
    documents::SettleCustomProductLine(l, m_customScriptAccepted, m_screen->guards(), kProgramCodeChange);
}

// Copies the master data of the line's code into the line: unit, description, analysis group,
// notes and tax code. The code and even the type can change on the way, through a superseding item
// or a custom product script, so the locals type and code hold the current pair, and the steps
// further down must use them. The caller holds the line processing guard.
void TJobOrderLines::applyCodeDefaults()
{
    db::SqlDataSet &l = lines();
    QString type = jobLineText(l, "CODETYPE");
    // What was learned about the former code is dropped first, before the early return for
    // catalogue lines. Otherwise a plain code entered after a custom product would still carry
    // that product's flags and script answer.
    CustomSourced = CustomStyleManual = CustomStyleFeatures = false;
    m_customScriptAccepted.reset();
    if (type == kCatalogueCode)
        return;
    // Emptied before the master is read, so that a code without a master row leaves the unit and
    // description blank and not those of the former code.
    for (const char *f : {"LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
        setJobLine(l, f, QVariant());
    SetUnitEditState();
    db::DataSet &h = header();
    QString code = jobLineText(l, "LINECODE");
    // The descriptor master is the starting choice because it serves descriptors, kitsets and task
    // bills alike, as well as a descriptor or kitset made by a script. Items and labour codes
    // switch to their own tables below.
    QString table = QStringLiteral("DESCRIPTORMASTER"), key = QStringLiteral("DESCRIPTORCODE");
    QString unitColumn = QStringLiteral("DESCRIPTORUNIT"), descriptionColumn = QStringLiteral("DESCRIPTORDESCRIPTION");
    // What a custom product's rules script handed back.
    bool customRun = false, scriptMadeDescriptor = false;
    QString scriptNotes;
    if (type == QLatin1String("Item Code")) {
        QString superseding;
        // The user is told which item took the code's place.
        items::GetSupersedingItem(code, true, superseding, db::Decimal(1));
        // The replacement happens before the style, the script and the master row are looked up,
        // so all of them go by the new item. The guard keeps the write of LINECODE from starting
        // this whole sequence a second time.
        if (!superseding.isEmpty() && superseding != code) {
            documents::GuardScope quiet(m_screen->guards(), {kProgramCodeChange});
            code = superseding;
            setJobLine(l, "LINECODE", code);
        }
        const QString style = core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("CUSTOMSTYLE"), code,
                                                       QStringLiteral("ITEMCODE"), true);
        CustomStyleManual = style == QLatin1String("Manual");
        CustomStyleFeatures = style == QLatin1String("Features");
        // A configured product starts with a standard price of 0. The custom-sourced test is
        // skipped for it, so the script below runs only for items with neither of these two
        // styles.
        if (CustomStyleManual || CustomStyleFeatures)
            setJobLine(l, "STANDARDUNITPRICE", QVariant::fromValue(db::Decimal(0)));
        else
            CustomSourced = items::IsCustomSourcedItem(code, false);
        if (CustomSourced) {
            const documents::CustomProductLineRun run = documents::RunCustomProductLineScript(
                true, orderNumber(), jobLineText(h, "CUSTOMER"), lineKey(), code, jobLineText(l, "LINEDESCRIPTION"),
                jobLineNumber(l, "ORDERQTY"));
            if (run.Ran) {
                customRun = true;
                m_customScriptAccepted = run.Accepted;
                scriptNotes = run.Notes;
                // The script may keep the code, give another one, or give another code and type.
                // Both writes are guarded like the superseding one, and the local copies are
                // updated with them so that the master and tax lookups below see the result.
                switch (documents::CustomProductCodeChangeOf(run, code, type)) {
                case documents::CustomProductCodeChange::CodeAndType: {
                    documents::GuardScope quiet(m_screen->guards(), {kProgramCodeChange});
                    setJobLine(l, "CODETYPE", run.CodeType);
                    setJobLine(l, "LINECODE", run.Code);
                    type = run.CodeType;
                    code = run.Code;
                    scriptMadeDescriptor =
                        type == QLatin1String("Descriptor Code") || type == QLatin1String("Kitset Code");
                    break;
                }
                case documents::CustomProductCodeChange::CodeOnly: {
                    documents::GuardScope quiet(m_screen->guards(), {kProgramCodeChange});
                    setJobLine(l, "LINECODE", run.Code);
                    code = run.Code;
                    break;
                }
                case documents::CustomProductCodeChange::None:
                    break;
                }
                // The edit is given the final code directly, so that it does not go on showing the
                // one the user typed if the script has exchanged it.
                if (edtCode)
                    edtCode->setText(code);
                setJobLine(l, "STANDARDUNITPRICE", QVariant::fromValue(run.UnitPrice));
                setJobLine(l, "ORDERQTY", QVariant::fromValue(run.Quantity));
                setJobLine(l, "LINEDESCRIPTION", textOrNull(run.Description));
            }
        }
        // After a script has made a descriptor or kitset, the tables chosen at the top stay and
        // the new code is looked up among the descriptors. In all other cases an item line reads
        // the item master.
        if (!scriptMadeDescriptor) {
            table = QStringLiteral("ITEMMASTER");
            key = QStringLiteral("ITEMCODE");
            unitColumn = QStringLiteral("ITEMUNIT");
            descriptionColumn = QStringLiteral("ITEMDESCRIPTION");
        }
    } else if (type == QLatin1String("Labour Code")) {
        table = QStringLiteral("LABOURMASTER");
        key = QStringLiteral("LABOURCODE");
        unitColumn = QStringLiteral("LABOURUNIT");
        descriptionColumn = QStringLiteral("LABOURDESCRIPTION");
    } else if (type == QLatin1String("Kitset Code") || type == kTaskBillCode) {
        const bool calculated = type == kTaskBillCode ? documents::IsPlannedTaskBillCostCalculated()
                                                      : documents::IsPlannedKitsetCostCalculated();
        // Kitsets and task bills each have their own rule. A 1 means the cost comes from the
        // contents, and edtCost4PropertiesChange then disables the cost edit.
        setJobLine(l, "COSTCALCULATEDBYCONTENTS", calculated ? 1 : 0);
    }
    // The table and column names come from the constants above and only the code is a parameter.
    // Both sides are put in upper case, so a typed "ab-1" finds a master row stored as "AB-1".
    const common::FirstRow m = common::ReadFirstRow(
        QStringLiteral("select first 1 %1 as U, %2 as D, ANALYSISGROUP, JOBNOTES from %3 where upper(%4) = upper(:CODE)")
            .arg(unitColumn, descriptionColumn, table, key),
        {{QStringLiteral("CODE"), code}});
    if (m.Found) {
        setJobLine(l, "LINEUNIT", textOrNull(db::variantText(m.value(QStringLiteral("U")))));
        // A custom product keeps the description its script gave.
        if (!customRun)
            setJobLine(l, "LINEDESCRIPTION", textOrNull(db::variantText(m.value(QStringLiteral("D")))));
        setJobLine(l, "ANALYSISCODE", textOrNull(db::variantText(m.value(QStringLiteral("ANALYSISGROUP")))));
        setJobLine(l, "LINENOTES", textOrNull(db::variantText(m.value(QStringLiteral("JOBNOTES")))));
    }
    // If a script ran, its notes win over the master's notes just written, and blank notes from
    // the script clear them.
    if (customRun && scriptNotes != jobLineText(l, "LINENOTES"))
        setJobLine(l, "LINENOTES", textOrNull(scriptNotes));
    QString taxCode;
    // Looked up this late because the tax kind and the code are final only after the script. An
    // item turned into a descriptor is so taxed as kind 1 and not as kind 0.
    items::GetTaxCodeFromMatrix(jobLineText(h, "CUSTOMER"), code, JobLineTaxKind(type), items::CustomerParty, QString(),
                                jobLineText(h, "TAXGROUP"), taxCode);
    setJobLine(l, "TAXCODE", textOrNull(taxCode));
    if (type == QLatin1String("Item Code"))
        items::ShowAddOnSalesMessage(code, false);
}

// Writes the planned cost for the line's type, code and unit at the order's site, by the cost
// method the job rules name for that type. The guard keeps costEntered from taking this cost for a
// typed one, which could otherwise move the selling price.
void TJobOrderLines::lookUpCost()
{
    db::SqlDataSet &l = lines();
    const QString type = jobLineText(l, "CODETYPE");
    const db::Decimal cost = items::GetJobLineCost(type, jobLineText(l, "LINECODE"), jobLineText(l, "LINEUNIT"),
                                                   jobLineText(header(), "SITENAME"), plannedCostMethod(type));
    documents::GuardScope processing(m_screen->guards(), {kLineProcessing});
    setJobLine(l, "ORDERUNITCOST", QVariant::fromValue(cost));
    // The markup and margin follow the cost the code brought.
    JobLinePrice line = ReadJobLinePrice(l);
    // Both calculations may give no result; the field then keeps what it had. The price and cost
    // come from the line read again after the cost was written, so the figures belong together.
    if (const auto markup = MarkupOf(line.UnitPrice, line.UnitCost, 6))
        setJobLine(l, "ORDERUNITMARKUP", QVariant::fromValue(*markup));
    if (const auto margin = MarginOf(line.UnitPrice, line.UnitCost, 6))
        setJobLine(l, "ORDERUNITMARGIN", QVariant::fromValue(*margin));
}

// Warns but never blocks: the quantity stays as entered. The cheap tests come first, so the rule
// and the item are read only when the order exceeds the stock. An order of 5 with 5 on hand passes
// without a word; an order of 6 goes on to the other tests. OnHandQty is the figure
// RefreshLineControls last read, not a new one.
void TJobOrderLines::stockWarning()
{
    db::SqlDataSet &l = lines();
    JobStockWarningFacts f;
    f.LineType = jobLineText(l, "CODETYPE");
    f.Code = jobLineText(l, "LINECODE");
    f.OrderQty = jobLineNumber(l, "ORDERQTY").toDouble();
    f.OnHand = OnHandQty;
    if (f.LineType != QLatin1String("Item Code") || f.OrderQty <= f.OnHand)
        return;
    f.WarningsOn = db::variantInt64(jobRuleValue("SHOWSTOCKWARNINGMESSAGE")) == 1;
    if (!f.WarningsOn)
        return;
    f.CustomProduct = items::IsCustomSourcedItem(f.Code, false);
    // A line still being inserted has no stored source row to go by, so its state decides where
    // the supply method is read.
    f.SupplyMethod = JobStockWarningSupplyMethod(l.state() == db::DataSetState::Insert, f.Code, lineKey());
    if (JobStockWarningApplies(f))
        core::ShowMessageDialog(QLatin1String(kJobInsufficientStock), ui::MsgKind::Information, ui::BtnOK);
}

// Value is passed on by reference, so an accepted unit comes back in its stored spelling and that
// spelling is what the edit keeps.
bool TJobOrderLines::edtUnitPropertiesValidate(QString &Value, QString &Message)
{
    db::SqlDataSet &l = lines();
    if (!CheckJobLineUnit(jobLineText(l, "CODETYPE"), jobLineText(l, "LINECODE"), Value)) {
        Message = QLatin1String(kUnitUnknown);
        return false;
    }
    return true;
}

// Offers only the tasks of this order that take many lines, the same kind
// edtTaskNamePropertiesValidate accepts for a typed name. A closed list without a choice leaves
// the line out of edit. The task's sequence follows by itself, because writing TASKNAME runs its
// change handler.
void TJobOrderLines::edtTaskNamePropertiesButtonClick()
{
    QString chosen;
    common::LookupRecord(QStringLiteral("JOBTASKS"), QStringLiteral("TASKDESCRIPTION,TASKNAME,TASKSEQUENCE,ASSETNAME"),
                         QStringLiteral("T,T,T,T,"), QStringLiteral("Description,Task,Sequence,Asset,"),
                         QStringLiteral("TASKNAME"), QStringLiteral("TASKNAME"), QStringLiteral("Job Tasks"), QString(),
                         QStringLiteral("ORDERNUMBER = :ORDERNO and TASKTOJOBLINES = :LINK"),
                         QStringLiteral("TASKSEQUENCE"), QString(), QString(), QString(), -1, chosen,
                         {{QStringLiteral("ORDERNO"), orderNumber()},
                          {QStringLiteral("LINK"), documents::kMultipleJobLinesLink}});
    if (chosen.trimmed().isEmpty())
        return;
    db::SqlDataSet &l = lines();
    if (!l.isEditing())
        l.edit();
    setJobLine(l, "TASKNAME", chosen);
}

bool TJobOrderLines::edtTaskNamePropertiesValidate(QString &Value, QString &Message)
{
    // A blank task is accepted here because BeforePost fills it in when the line is saved.
    if (Value.trimmed().isEmpty())
        return true;
    if (!IsJobLinesTask(orderNumber(), Value)) {
        Message = QLatin1String(kTaskNameUnknown);
        return false;
    }
    return true;
}

void TJobOrderLines::chbxOverrideScheduleLabourCodePropertiesChange()
{
    const bool on = lines().fieldByName(QStringLiteral("OVERRIDESCHEDULECODE")).asBool();
    for (const char *name : {"edtScheduleCode", "edtScheduleFactor"})
        if (QWidget *w = control(name))
            w->setEnabled(on);
}

// ------------------------------------------------------------ field changes

void TJobOrderLines::fieldChanged(const QString &Field)
{
    // Sends a changed field to its handler through a table built once. Outside an edit nothing
    // runs, so merely showing or reading lines triggers no pricing. A field without an entry, such
    // as LINENOTES, gets a null member pointer from the hash and is ignored.
    if (!m_screen || !lines().isEditing())
        return;
    static const QHash<QString, void (TJobOrderLines::*)()> handlers{
        {QStringLiteral("LINECODE"), &TJobOrderLines::qryDetailLines_LINECODEChange},
        {QStringLiteral("LINEUNIT"), &TJobOrderLines::qryDetailLines_LINEUNITChange},
        {QStringLiteral("ORDERQTY"), &TJobOrderLines::qryDetailLines_ORDERQTYChange},
        {QStringLiteral("PACKSIZEQTY"), &TJobOrderLines::qryDetailLines_PACKSIZEQTYChange},
        {QStringLiteral("TAXCODE"), &TJobOrderLines::qryDetailLines_TAXCODEChange},
        {QStringLiteral("TASKNAME"), &TJobOrderLines::qryDetailLines_TASKNAMEChange},
        {QStringLiteral("ORDERUNITPRICE"), &TJobOrderLines::qryDetailLines_ORDERUNITPRICEChange},
        {QStringLiteral("ORDERUNITINCLPRICE"), &TJobOrderLines::qryDetailLines_ORDERUNITINCLPRICEChange},
        {QStringLiteral("DISCOUNTPERCENT"), &TJobOrderLines::qryDetailLines_DISCOUNTPERCENTChange},
        {QStringLiteral("ORDERUNITCOST"), &TJobOrderLines::qryDetailLines_ORDERUNITCOSTChange},
        {QStringLiteral("ORDERUNITMARKUP"), &TJobOrderLines::qryDetailLines_ORDERUNITMARKUPChange},
        {QStringLiteral("ORDERUNITMARGIN"), &TJobOrderLines::qryDetailLines_ORDERUNITMARGINChange},
        {QStringLiteral("CUSTOMERUNITPRICE"), &TJobOrderLines::edtStdPricePropertiesEditValueChanged},
        {QStringLiteral("PRICEOVERRIDE"), &TJobOrderLines::chbxOverridePropertiesEditValueChanged},
        {QStringLiteral("PRICECHANGEDBYCOST"), &TJobOrderLines::edtCost4PropertiesChange},
        {QStringLiteral("OVERRIDESCHEDULECODE"), &TJobOrderLines::chbxOverrideScheduleLabourCodePropertiesChange},
    };
    if (const auto handler = handlers.value(Field))
        core::RunHandler([this, handler] { (this->*handler)(); });
}

void TJobOrderLines::qryDetailLines_LINEUNITChange()
{
    db::SqlDataSet &l = lines();
    if (m_screen->guarded(kLineProcessing) || jobLineText(l, "LINECODE").trimmed().isEmpty())
        return;
    // The cost depends on the unit and is looked up again for the new one. During a catalogue pick
    // that is skipped, because the pick brings its own cost, but the line is still priced.
    if (jobOrderState().CostsShown && jobLineText(l, "CODETYPE") != kCatalogueCode && !m_screen->guarded(kCataloguePick))
        lookUpCost();
    CalculateJobLinePrice(true);
}

// Keeps the pack quantity in step, checks the stock and prices the line. The stock check runs
// whatever guards are held, so a quantity that comes from packs can bring up the warning too.
void TJobOrderLines::qryDetailLines_ORDERQTYChange()
{
    db::SqlDataSet &l = lines();
    if (!m_screen->guarded(kPackChanging)) {
        documents::GuardScope guard(m_screen->guards(), {kQtyChanging});
        const double conversion = core::GetFloatFieldByKey(QStringLiteral("ITEMPACKSIZES"),
                                                           QStringLiteral("CONVERSIONFACTOR"),
                                                           jobLineText(l, "LINECODE"), QStringLiteral("ITEMCODE"));
        const double qty = jobLineNumber(l, "ORDERQTY").toDouble();
        // If the conversion gives no result, the pack quantity takes the order quantity as it is:
        // an order of 12 then shows 12 packs.
        setJobLine(l, "PACKSIZEQTY", documents::PackQtyFromOrderQty(qty, conversion).value_or(qty));
    }
    stockWarning();
    if (!m_screen->guarded(kLineProcessing))
        CalculateJobLinePrice(false);
}

// The counterpart of the quantity handler: a typed pack quantity is turned into the order
// quantity, rounded to six decimals. Writing ORDERQTY runs that handler, which leaves the packs
// alone because of the guard but still checks the stock and prices the line, so neither is
// repeated here.
void TJobOrderLines::qryDetailLines_PACKSIZEQTYChange()
{
    if (m_screen->guarded(kQtyChanging))
        return;
    db::SqlDataSet &l = lines();
    const double conversion = core::GetFloatFieldByKey(QStringLiteral("ITEMPACKSIZES"), QStringLiteral("CONVERSIONFACTOR"),
                                                       jobLineText(l, "LINECODE"), QStringLiteral("ITEMCODE"));
    const double packs = l.fieldByName(QStringLiteral("PACKSIZEQTY")).value().toDouble();
    documents::GuardScope guard(m_screen->guards(), {kPackChanging});
    setJobLine(l, "ORDERQTY",
               QVariant::fromValue(db::Decimal::fromDouble(documents::OrderQtyFromPackQty(packs, conversion).value_or(packs), 6)));
}

void TJobOrderLines::qryDetailLines_TAXCODEChange()
{
    if (!m_screen->guarded(kLineProcessing))
        CalculateJobLinePrice(false);
}

void TJobOrderLines::qryDetailLines_TASKNAMEChange()
{
    // However the task came (typed, picked, defaulted), the line sorts and
    // prints in that task's place.
    db::SqlDataSet &l = lines();
    setJobLine(l, "TASKSEQUENCE", documents::GetJobTaskSequence(orderNumber(), jobLineText(l, "TASKNAME")));
}

// ------------------------------------------------------------ controls

void TJobOrderLines::SetupActualIssueColumns()
{
    ui::TGridDBTableView *view = actualIssuesView();
    if (!view)
        return;
    db::SqlDataSet &l = lines();
    const QString type = jobLineText(l, "CODETYPE");
    const QString code = jobLineText(l, "LINECODE");
    const QList<std::pair<QString, bool>> shown = JobActualIssueColumns(type, jobOrderState().CostsShown);
    // Tracking columns depend on the item, shown only if the code is tracked by that field. The
    // other columns go by type, and one that the list does not name keeps the visibility it had.
    // Field names are put in upper case before comparing, so the names in the list must be in
    // upper case too.
    for (ui::TGridColumn *c : view->columns()) {
        const QString field = c->fieldName().toUpper();
        if (common::IsTrackingFieldName(field)) {
            c->setVisible(type == QLatin1String("Item Code") && !code.isEmpty()
                          && items::ItemTrackedForField(field, code));
            continue;
        }
        for (const auto &[name, visible] : shown)
            if (name == field)
                c->setVisible(visible);
    }
}

void TJobOrderLines::chbxOverridelocationsPropertiesChange()
{
    // A closed header counts as no override. The test comes first so that the field is not asked
    // for on an inactive dataset.
    const bool on = header().isActive() && header().fieldByName(QStringLiteral("OVERRIDELOCATIONS")).asBool();
    for (const char *name : {"edtIssueWarehouse", "edtIssueLocation"})
        if (QWidget *w = control(name))
            w->setEnabled(on);
}

// Brings the whole page in line with the current line. It runs whenever another line is shown and
// again from the code handler, where it also supplies the on-hand quantity the stock warning
// needs.
void TJobOrderLines::RefreshLineControls()
{
    db::SqlDataSet &l = lines();
    if (!l.isActive() || !tsJobLine)
        return;
    const QString type = jobLineText(l, "CODETYPE");
    const QString code = jobLineText(l, "LINECODE");
    showLineTypeControls();
    SetUnitEditState();
    // Set back to 0 before the item is read, so that a line of another type, or one without a
    // code, does not keep the stock of the line shown before it.
    OnHandQty = 0;
    if (type == QLatin1String("Item Code") && !code.isEmpty()) {
        QString onHandText, unit, availableText;
        double onHand = 0, free = 0;
        items::GetItemStockQuantities(code, true, jobLineText(header(), "SITENAME"), onHandText, unit, onHand,
                                      availableText, free);
        OnHandQty = onHand;
    }
    if (auto *box = qobject_cast<QGroupBox *>(control("grpJobLine")))
        box->setTitle(QStringLiteral("Line No: ") + jobLineText(l, "LINENUMBER"));
    if (QWidget *addOns = control("mnuAddOnSaleItems"))
        addOns->setVisible(type == QLatin1String("Item Code") && !code.isEmpty()
                           && core::GetBooleanFieldByKey(QStringLiteral("ITEMMASTER"),
                                                         QStringLiteral("ADDONSALESAPPLY"), code,
                                                         QStringLiteral("ITEMCODE")));
    SetupActualIssueColumns();
    // An override can be cleared, never set by hand.
    if (QWidget *box = control("chbxOverride"))
        box->setEnabled(l.recNo() >= 0 && l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
    edtCost4PropertiesChange();
    ArrangePackQtyControls();
}

void TJobOrderLines::mnuSetSpeedEntryOrderClick()
{
    if (SpeedEntry)
        SpeedEntry->SetSpeedEntryOrder();
}

// Shows the pack quantity only for an item with a single pack size and uses that size as the
// caption. It runs on each refresh and before each speed entry move, the latter because the code
// may so far exist only as text in the edit.
void TJobOrderLines::ArrangePackQtyControls()
{
    db::SqlDataSet &l = lines();
    if (!l.isActive())
        return;
    // While the line has no code yet the code being typed decides.
    QString code = jobLineText(l, "LINECODE");
    if (code.isEmpty() && edtCode)
        code = edtCode->text().trimmed();
    QString packSize;
    db::Decimal factor;
    const bool packs = jobLineText(l, "CODETYPE") == QLatin1String("Item Code") && !code.isEmpty()
        && items::GetItemSinglePackSize(code, packSize, factor);
    for (const char *name : {"edtPackQty", "lblPackQty"})
        if (QWidget *w = control(name))
            w->setVisible(packs);
    if (auto *caption = qobject_cast<QLabel *>(control("lblPackQty")))
        caption->setText(packs ? packSize : QStringLiteral("Pack Qty"));
    // A new line is entered in packs: its quantity follows them, so the
    // default of 1 becomes one pack.
    if (packs && l.state() == db::DataSetState::Insert) {
        const double count = l.fieldByName(QStringLiteral("PACKSIZEQTY")).value().toDouble();
        const double qty = documents::OrderQtyFromPackQty(count, factor.toDouble()).value_or(count);
        // With the guard held, the new order quantity does not work back into the pack count it
        // came from. As that count stays put, running this again gives the same quantity, and
        // setJobLine drops the write.
        documents::GuardScope guard(m_screen->guards(), {kPackChanging});
        setJobLine(l, "ORDERQTY", QVariant::fromValue(db::Decimal::fromDouble(qty, 6)));
    }
}

// ------------------------------------------------------------ posting

void TJobOrderLines::qryDetailLines_BeforePost(db::DataSet &Lines)
{
    // Refuses a line without a code and settles its task before the row is written. db::Abort
    // stops the post; the user has been told by then and the focus is already on the code edit.
    if (jobLineText(Lines, "LINECODE").trimmed().isEmpty()) {
        core::ShowMessageDialog(QLatin1String(documents::kSelectACode), ui::MsgKind::Warning, ui::BtnOK);
        if (edtCode)
            edtCode->setFocus();
        throw db::Abort();
    }
    const QString order = orderNumber();
    if (jobLineText(Lines, "TASKNAME").trimmed().isEmpty()) {
        // A blank task takes the default task only when the job has it as
        // a task of many lines: a line never sits on a task the job lacks.
        setJobLine(Lines, "TASKNAME", textOrNull(TaskForBlankLine(order)));
    }
    // The task's place as the job's tasks hold it now, whatever the line
    // was read or typed with.
    const QString taskName = jobLineText(Lines, "TASKNAME");
    int taskSequence = 0;
    // A loop keeps the sequences it has read, by task name. A job of 500 lines on 3 tasks then
    // reads 3 sequences and not 500. Outside a loop the cache does not exist and the sequence is
    // read afresh for each post.
    if (!m_loopTaskSequences) {
        taskSequence = documents::GetJobTaskSequence(order, taskName);
    } else {
        auto known = m_loopTaskSequences->constFind(taskName);
        if (known == m_loopTaskSequences->constEnd())
            known = m_loopTaskSequences->insert(taskName, documents::GetJobTaskSequence(order, taskName));
        taskSequence = *known;
    }
    setJobLine(Lines, "TASKSEQUENCE", taskSequence);
    db::Field &task = Lines.fieldByName(QStringLiteral("TASKNAME"));
    db::Field &sequence = Lines.fieldByName(QStringLiteral("TASKSEQUENCE"));
    // Compared after the writes above, so a line counts as moved not only when its task changed
    // but also when the task itself was given another sequence since the line was read. AfterPost
    // uses the flag and the key kept below to reopen the lines and return to this one.
    m_relocate = Lines.state() == db::DataSetState::Insert || db::variantText(task.oldValue()) != task.asString()
                 || sequence.oldValue() != sequence.value();
    m_relocateKey = Lines.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
}

// Saves the document, puts a moved line in its place and prices the order, in that order. If the
// save does not succeed, nothing after it runs. Inside a loop all of this is left to runLoop,
// which would otherwise save and price the order once for each line.
void TJobOrderLines::qryDetailLines_AfterPost()
{
    m_newLine = false;
    // Inside a loop the loop writes the line and prices the order after it.
    if (m_screen->linesLooping())
        return;
    if (!m_screen->saveDocument())
        return;
    // Reopening the lines puts the moved one where its task sequence belongs but loses the current
    // row, so the line is found again by its key. The pricing comes afterwards and may reopen the
    // lines once more.
    if (m_relocate) {
        m_relocate = false;
        m_screen->reopenLines();
        if (m_relocateKey.isValid())
            lines().locate(QStringLiteral("SYSUNIQUEID"), m_relocateKey);
    }
    RunJobOrderPricing();
    m_screen->rereadHeader();
}

// Clears the grid's filter, then saves and prices the order. In a loop the save and the header
// reread are left out, but the order pricing still runs, in the loop's unit of work if one is
// open.
void TJobOrderLines::qryDetailLines_AfterDelete()
{
    if (m_screen->documentLinesView())
        m_screen->documentLinesView()->clearFilter();
    if (!m_screen->linesLooping())
        m_screen->saveDocument();
    RunJobOrderPricing();
    if (!m_screen->linesLooping())
        m_screen->rereadHeader();
}

// Runs the pricing that looks at the order as a whole and reads the lines again if it reports a
// change. The setting tested first turns it off altogether, for single saves and loops alike.
void TJobOrderLines::RunJobOrderPricing()
{
    if (documents::orderPriceSettings().DeactivateOrderPricingMatrix)
        return;
    db::DataSet &h = header();
    // Inside a loop, in the unit of work its posts share.
    db::Transaction *shared = lines().updateTransaction();
    // The lines' transaction is handed over only when a loop has a unit of work open in it. A
    // separate transaction would not see what the loop has posted but not yet committed. In all
    // other cases null is passed.
    if (!m_screen->linesLooping() || !shared || !shared->inUnitOfWork())
        shared = nullptr;
    if (items::RunOrderPricing(jobLineText(h, "ORDERNUMBER"), QStringLiteral("Jobs"), jobLineText(h, "CUSTOMER"),
                               h.fieldByName(QStringLiteral("ORDERDATE")).asDateTime(), shared))
        m_screen->reopenLines();
}

void TJobOrderLines::DBViewLinesDblClick()
{
    // A double-click on a custom-sourced item does what button 2 of the code edit does. On any
    // other line it does nothing.
    db::SqlDataSet &l = lines();
    if (l.recNo() >= 0 && jobLineText(l, "CODETYPE") == QLatin1String("Item Code")
        && items::IsCustomSourcedItem(jobLineText(l, "LINECODE"), false))
        edtCodePropertiesButtonClick(2);
}

bool TJobOrderLines::DBViewLinesDragOver(QObject *Source) const
{
    return common::IsDragListSource(m_screen->documentLinesView(), Source);
}

void TJobOrderLines::DBViewLinesDragDrop(QObject *Source)
{
    documents::DropItemCodeLines(m_screen->documentLinesView(), Source, [this] { CancelLineWithoutCode(); });
}

// Gets rid of a line that was started but never given a code. The drop of dragged items calls it,
// because such a line could not be posted: BeforePost would stop it with a message.
void TJobOrderLines::CancelLineWithoutCode()
{
    db::SqlDataSet &l = lines();
    if (l.isEditing() && jobLineText(l, "LINECODE").trimmed().isEmpty())
        l.cancel();
}

// ------------------------------------------------------------ pricing

void TJobOrderLines::CalculateJobLinePrice(bool CodeChanged)
{
    // Reads the line into a record, has the free function of the same name calculate it, and
    // writes it back only if that returns true. The mode stored under the line's key tells the
    // calculation whether a price or a discount was typed. Both guards are needed, because the
    // fields written here have handlers that would take the results for typed values and price
    // again.
    db::SqlDataSet &l = lines();
    if (!l.isEditing())
        return;
    JobLinePrice line = ReadJobLinePrice(l);
    documents::GuardScope processing(m_screen->guards(), {kLineProcessing, kPriceWriting});
    if (jobs::CalculateJobLinePrice(line, headerContext(), PricingModes.modeOf(lineKey()), CodeChanged))
        WriteJobLinePrice(l, line);
}

void TJobOrderLines::qryDetailLines_ORDERUNITPRICEChange() { priceEntered(QStringLiteral("ORDERUNITPRICE")); }
void TJobOrderLines::qryDetailLines_ORDERUNITINCLPRICEChange() { priceEntered(QStringLiteral("ORDERUNITINCLPRICE")); }
void TJobOrderLines::qryDetailLines_DISCOUNTPERCENTChange() { priceEntered(QStringLiteral("DISCOUNTPERCENT")); }
void TJobOrderLines::edtStdPricePropertiesEditValueChanged() { priceEntered(QStringLiteral("CUSTOMERUNITPRICE")); }
void TJobOrderLines::chbxOverridePropertiesEditValueChanged() { priceEntered(QStringLiteral("PRICEOVERRIDE")); }

// Handles a price, a discount or the override flag changed by the user. A typed price or discount
// is recorded in PricingModes, so that later calculations, for instance after a change of
// quantity, still start from it. CUSTOMERUNITPRICE has no branch: the line is simply priced in the
// mode it already has.
void TJobOrderLines::priceEntered(const QString &Field)
{
    db::SqlDataSet &l = lines();
    if (m_screen->guarded(kLineProcessing) || jobLineText(l, "LINECODE").trimmed().isEmpty())
        return;
    const qint64 key = lineKey();
    if (Field == QLatin1String("ORDERUNITPRICE")) {
        PricingModes.set(key, JobPriceEntered);
        // PRICEOVERRIDE has this same method as its handler, so the flag is set with the guard
        // held and the line is priced once, at the end.
        documents::GuardScope quiet(m_screen->guards(), {kLineProcessing});
        setJobLine(l, "PRICEOVERRIDE", 1);
    } else if (Field == QLatin1String("ORDERUNITINCLPRICE")) {
        PricingModes.set(key, JobPriceEntered);
        documents::GuardScope quiet(m_screen->guards(), {kLineProcessing});
        // The typed inclusive price is turned into a price without tax by the rate of the line's
        // tax code. From there on the line is treated like one whose order price was typed, with
        // the same mode and flag.
        setJobLine(l, "ORDERUNITPRICE",
                   QVariant::fromValue(documents::UnitPriceFromInclusive(jobLineNumber(l, "ORDERUNITINCLPRICE"),
                                                                         documents::TaxRateOf(jobLineText(l, "TAXCODE")))));
        setJobLine(l, "PRICEOVERRIDE", 1);
    } else if (Field == QLatin1String("DISCOUNTPERCENT")) {
        PricingModes.set(key, JobDiscountEntered);
        documents::GuardScope quiet(m_screen->guards(), {kLineProcessing});
        setJobLine(l, "PRICEOVERRIDE", 1);
    } else if (Field == QLatin1String("PRICEOVERRIDE")) {
        // Only an untick reaches here from the user: the engine's price.
        if (l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool())
            return;
    }
    CalculateJobLinePrice(false);
    if (QWidget *box = control("chbxOverride"))
        box->setEnabled(l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
}

void TJobOrderLines::qryDetailLines_ORDERUNITCOSTChange() { costEntered(CostEntryKind::Cost); }
void TJobOrderLines::qryDetailLines_ORDERUNITMARKUPChange() { costEntered(CostEntryKind::Markup); }
void TJobOrderLines::qryDetailLines_ORDERUNITMARGINChange() { costEntered(CostEntryKind::Margin); }

// Notes which of the three figures was typed, because the other two and the price are worked out
// from it. Typing a markup or margin also ticks PRICECHANGEDBYCOST, since such an entry is meant
// to move the price; typing a cost leaves the flag as it is.
void TJobOrderLines::costEntered(CostEntryKind Kind)
{
    if (m_screen->guarded(kCataloguePick) || m_screen->guarded(kLineProcessing) || m_screen->guarded(kPriceWriting))
        return;
    db::SqlDataSet &l = lines();
    CostEntry = Kind;
    if (Kind != CostEntryKind::Cost && !l.fieldByName(QStringLiteral("PRICECHANGEDBYCOST")).asBool()) {
        documents::GuardScope quiet(m_screen->guards(), {kPriceWriting});
        setJobLine(l, "PRICECHANGEDBYCOST", 1);
    }
    ApplyCostMarkupMargin();
}

// Each part of the outcome may be absent, and an absent part leaves its field alone. Without a new
// price the method ends after the markup and margin, with the price, the override flag and the
// pricing mode untouched.
void TJobOrderLines::ApplyCostMarkupMargin()
{
    db::SqlDataSet &l = lines();
    const JobLinePrice line = ReadJobLinePrice(l);
    const CostEntryOutcome o =
        jobs::ApplyCostMarkupMargin(l.fieldByName(QStringLiteral("PRICECHANGEDBYCOST")).asBool(), CostEntry,
                                    line.UnitCost, line.Markup, line.Margin, line.UnitPrice);
    {
        // The block ends before the line is priced. Until then the guards keep these writes from
        // coming back through costEntered and priceEntered as if the user had typed them.
        documents::GuardScope writing(m_screen->guards(), {kPriceWriting, kLineProcessing});
        if (o.Markup)
            setJobLine(l, "ORDERUNITMARKUP", QVariant::fromValue(*o.Markup));
        if (o.Margin)
            setJobLine(l, "ORDERUNITMARGIN", QVariant::fromValue(*o.Margin));
        if (!o.Price)
            return;
        setJobLine(l, "ORDERUNITPRICE", QVariant::fromValue(*o.Price));
        setJobLine(l, "PRICEOVERRIDE", 1);
    }
    // The written price is a typed price: the discount, totals, markup and
    // margin follow it.
    PricingModes.set(lineKey(), JobPriceEntered);
    CalculateJobLinePrice(false);
}

void TJobOrderLines::edtCost4PropertiesChange()
{
    db::SqlDataSet &l = lines();
    if (!l.isActive())
        return;
    // The markup and margin edits are open only while the price follows the cost. The cost edit
    // goes by another flag and is closed when the contents of the line supply the cost.
    const bool byCost = l.fieldByName(QStringLiteral("PRICECHANGEDBYCOST")).asBool();
    for (const char *name : {"edtMarkup", "edtMargin"})
        if (QWidget *w = control(name))
            w->setEnabled(byCost);
    if (QWidget *w = control("edtCost"))
        w->setEnabled(!l.fieldByName(QStringLiteral("COSTCALCULATEDBYCONTENTS")).asBool());
}

// Gives the program the same effect as a price typed by the user: price, override flag and mode
// are set and the line is priced. The line is put into edit if need be and left there, so posting
// it is up to the caller.
void TJobOrderLines::OverrideLinePrice(const db::Decimal &NewPrice)
{
    db::SqlDataSet &l = lines();
    if (!l.isEditing())
        l.edit();
    {
        documents::GuardScope quiet(m_screen->guards(), {kLineProcessing});
        setJobLine(l, "ORDERUNITPRICE", QVariant::fromValue(NewPrice));
        setJobLine(l, "PRICEOVERRIDE", 1);
    }
    PricingModes.set(lineKey(), JobPriceEntered);
    CalculateJobLinePrice(false);
}

// The customer price is set to the same figure and the discount to 0, so the freight price stands
// without a discount. Unlike OverrideLinePrice this does not set the override flag or the pricing
// mode, and it posts the line itself.
void TJobOrderLines::TakeFreightPrice(const db::Money &Price)
{
    db::SqlDataSet &l = lines();
    documents::GuardScope processing(m_screen->guards(), {kLineProcessing});
    if (!l.isEditing())
        l.edit();
    setJobLine(l, "ORDERUNITPRICE", QVariant::fromValue(Price));
    setJobLine(l, "CUSTOMERUNITPRICE", QVariant::fromValue(Price));
    setJobLine(l, "DISCOUNTPERCENT", QVariant::fromValue(db::Decimal(0)));
    CalculateJobLinePrice(false);
    common::PostDataSetWithRetry(l);
}

// ------------------------------------------------------------ loops

void TJobOrderLines::runLoop(const QString &Progress, const std::function<bool(db::DataSet &)> &Select,
                             const std::function<void(db::DataSet &)> &Prepare)
{
    // The shared frame of the repricing and the batch discount. Select decides whether a line is
    // taken, Prepare writes its new values, and the pricing step then calculates it. The order
    // pricing and the header reread each happen once, not for each line.
    documents::LinesLoop loop;
    loop.Progress = Progress;
    loop.Select = Select;
    loop.Prepare = Prepare;
    // Each line by its own pricing mode.
    loop.Price = [this](db::DataSet &Line) {
        // Works on the line the loop passes in and on that line's own key, so a price typed on one
        // line does not influence the mode of the next.
        JobLinePrice price = ReadJobLinePrice(Line);
        const qint64 key = Line.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
        if (jobs::CalculateJobLinePrice(price, headerContext(), PricingModes.modeOf(key), false))
            WriteJobLinePrice(Line, price);
    };
    // The order pricing prices the whole order from its lines as they then
    // are: run after every line it would read the order once a line; once
    // after the last line, in the loop's unit of work, it leaves the same
    // order.
    loop.AfterAll = [this] { RunJobOrderPricing(); };
    m_loopTaskSequences.emplace();
    // The cache is dropped even if the loop throws. Were it to survive, later single saves would
    // go on using sequences that may have changed since.
    const auto tasksRead = qScopeGuard([this] { m_loopTaskSequences.reset(); });
    m_screen->runLinesLoop([](db::DataSet &l) { common::PostDataSetWithRetry(l); }, nullptr,
                           [this, &loop](const std::function<void()> &AfterPost) {
                               loop.AfterPost = AfterPost;
                               // Held over the whole loop, so that the fields Prepare writes do
                               // not start a pricing of their own through the change handlers; the
                               // loop's pricing step does that once for each line.
                               documents::GuardScope processing(m_screen->guards(), {kLineProcessing});
                               RunJobLinesLoop(orderNumber(), lines(), loop);
                           });
    m_screen->rereadHeader();
}

// Finds each line's tax code again and then lets the loop price it. The tax code has to come
// first, because the pricing that follows reads it from the line.
void TJobOrderLines::repriceAll()
{
    const JobPricingContext h = headerContext();
    runLoop(QLatin1String(kJobRecalculating), nullptr, [h](db::DataSet &Line) {
        const QString type = Line.fieldByName(QStringLiteral("CODETYPE")).asString();
        QString catalogue;
        // A catalogue line stores only the name of its catalogue, while the tax matrix wants the
        // number, so that is looked up by name. For other types the number stays blank.
        if (type == kCatalogueCode)
            catalogue = core::GetSQLFieldAsString(QStringLiteral("CATALOGUEMASTER where CATALOGUENAME = :NAME"),
                                                  QStringLiteral("CATALOGUENO"),
                                                  {{QStringLiteral("NAME"),
                                                    Line.fieldByName(QStringLiteral("LINKEDCATALOGUENAME")).asString()}});
        QString tax;
        items::GetTaxCodeFromMatrix(h.Customer, Line.fieldByName(QStringLiteral("LINECODE")).asString(),
                                    items::GetCodeTypeKind(type), items::CustomerParty, catalogue, h.TaxGroup, tax);
        setJobLine(Line, "TAXCODE", textOrNull(tax));
    });
}

// Asks and then reprices every line after a change in the header. The header must be in edit, and
// unless the call is forced its price level override must be on. A job without lines is not asked
// about. The document is saved before the loop starts, and if that does not succeed the lines are
// left alone.
void TJobOrderLines::RecalculateLinePrices(bool Force)
{
    db::DataSet &h = header();
    if (m_screen->guarded(kRecalculating) || h.state() != db::DataSetState::Edit)
        return;
    if (!Force && !h.fieldByName(QStringLiteral("OVERRIDEPRICELEVELS")).asBool())
        return;
    if (!common::RecordExists(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER"), orderNumber(), true))
        return;
    if (core::ShowMessageDialog(QLatin1String(kJobRecalculateQuestion), ui::MsgKind::Confirmation,
                                ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    documents::GuardScope running(m_screen->guards(), {kRecalculating});
    if (!m_screen->saveDocument())
        return;
    repriceAll();
}

void TJobOrderLines::SupplierChangeTimerTimer()
{
    // The timer is stopped before the question, because an open dialog goes on handling events and
    // the timer could fire again behind it.
    m_screen->SupplierChangeTimer.stop();
    if (!common::RecordExists(QStringLiteral("JOBLINES"), QStringLiteral("ORDERNUMBER"), orderNumber(), true))
        return;
    if (core::ShowMessageDialog(QLatin1String(kJobRecalculateQuestion), ui::MsgKind::Confirmation,
                                ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    repriceAll();
}

void TJobOrderLines::CopyRecalcTimerTimer()
{
    // Unlike a change of customer, a copy is repriced without asking.
    m_screen->CopyRecalcTimer.stop();
    repriceAll();
}

// Asks for a discount, offering the header's line discount first, and applies it in a loop. Scope
// 0 gives each line the new discount; any other scope changes the discounts in proportion and
// skips lines without one. If no ratio can be worked out, nothing is changed.
void TJobOrderLines::btnBatchDiscountClick()
{
    db::DataSet &h = header();
    int scope = 0;
    db::Decimal newDiscount = jobLineNumber(h, "LINEDISCOUNTPERCENT");
    if (!documents::AskDiscountChange(orderNumber(), newDiscount, scope))
        return;
    const JobBatchDiscountScope s = scope == 0 ? JobBatchDiscountScope::EveryLine : JobBatchDiscountScope::Ratio;
    db::Decimal ratio;
    if (s == JobBatchDiscountScope::Ratio) {
        const auto r = documents::BatchDiscountRatio(jobLineNumber(h, "ORIGINALORDERAMOUNT"),
                                                     jobLineNumber(h, "LINEDISCOUNTAMOUNT"), newDiscount);
        if (!r)
            return;
        ratio = *r;
    }
    // Carries the discount from Select to Prepare, which receive only the line. This relies on
    // Prepare running for a line before Select looks at the next one, as there is room for one
    // value. Being shared, it lives as long as either callback does.
    auto discount = std::make_shared<db::Decimal>();
    runLoop(
        QStringLiteral("Processing..."),
        [=](db::DataSet &Line) {
            const auto d = JobBatchDiscountForLine(s, jobLineNumber(Line, "DISCOUNTPERCENT"), newDiscount, ratio);
            if (d)
                *discount = *d;
            return d.has_value();
        },
        [this, discount](db::DataSet &Line) {
            setJobLine(Line, "PRICEOVERRIDE", 1);
            setJobLine(Line, "DISCOUNTPERCENT", QVariant::fromValue(*discount));
            // The mode tells the loop's pricing step to start from the discount just written. It
            // stays recorded, so a later calculation of the line keeps the discount as well.
            PricingModes.set(Line.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64(), JobDiscountEntered);
        });
}

void TJobOrderLines::btnPriceChangesClick()
{
    db::SqlDataSet &l = lines();
    db::DataSet &h = header();
    QStringList route;
    db::Money standard, list;
    db::Decimal discount;
    bool inclusive = false;
    qint64 special = -1;
    // Called for the route it records, the explanation of how a price comes about; the price and
    // discount it returns are not written to the line. It uses today's date and not the order
    // date, so the route explains the price as it would be found now.
    items::CalculateSellPrice(standard, list, discount, inclusive, special, jobLineText(h, "CUSTOMER"),
                              jobLineText(l, "LINECODE"), jobLineText(l, "LINEUNIT"),
                              QDateTime(QDate::currentDate(), QTime()), jobLineNumber(l, "ORDERQTY"),
                              jobLineText(l, "CODETYPE") == QLatin1String("Item Code"), GetOrderPriceLevel(), &route,
                              false, false, QString(), false, false, QString(), jobLineText(l, "TAXCODE"));
    // Posted before the inquiry opens, which lists the price changes stored under the line's key.
    if (l.isEditing())
        common::PostDataSetWithRetry(l);
    const QVariant key = l.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    common::ShowTableInquiry(
        QStringLiteral("JOBLINEPRICECHANGES"),
        QStringLiteral("SYSUNIQUEID,CODETYPE,LINECODE,LINEUNIT,OLDPRICE,NEWPRICE,SYSUSERCREATED,SYSDATECREATED"),
        QStringLiteral("F,T,T,T,T,T,T,T,"), QStringLiteral("SYSID,Line Type,Code,Unit,Old Price,New Price,User,Time,"),
        QString(), QStringLiteral("Job Line Price Info"), QStringLiteral("JOBLINESYSUNIQEID=:LINE"),
        QStringLiteral("SYSDATECREATED"), false, route.join(QLatin1Char('\n')), QStringLiteral("Price Route"), true,
        key.toDouble(), {{QStringLiteral("LINE"), key}});
}

// Applies new markups to the lines directly in the database, with the job's recalculation blocked
// meanwhile. The open edit is posted first so that it is part of what gets changed. The dataset
// knows nothing of these updates, so the lines are read again afterwards.
void TJobOrderLines::acAlterMarkupsExecute()
{
    db::SqlDataSet &l = lines();
    if (l.isEditing())
        common::PostDataSetWithRetry(l);
    const QString order = orderNumber();
    db::MemTable rows;
    int level = MarkupJob;
    bool actual = false;
    if (!ShowAlterMarkups(rows, order, level, actual))
        return;
    // The key of the current line is noted before the work, because reading the lines again loses
    // the position. It stays invalid if there is no current line, and no search is made then.
    const QVariant focused = l.isActive() && l.recNo() >= 0 ? l.fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                                                             : QVariant();
    const QString basis = actual ? QStringLiteral("Actual") : QStringLiteral("Planned");
    documents::BlockJobRecalculation(order);
    core::ShowWaitMessage(QStringLiteral("Altering Markups..."));
    // The order counts: the actuals, values and task statistics are worked out before the job is
    // released, so that it is not open to others with old figures. Only then are the lines and
    // header read, which so show the final state, and the bar is switched to the basis the user
    // worked with.
    const auto finish = [&] {
        // Always, also after an error: the job worked out again and released.
        documents::RecalculateJobActuals(order);
        documents::RecalculateJobActualsValue(order);
        documents::RecalculateJobValues(order);
        documents::RefreshJobTaskStatistics(order);
        documents::UnblockJobRecalculation(order);
        m_screen->readLines();
        if (focused.isValid() && !focused.isNull())
            l.locate(QStringLiteral("SYSUNIQUEID"), focused);
        m_screen->rereadHeader();
        if (m_screen->mnuJobValues)
            m_screen->mnuJobValues->setCurrentIndex(actual ? 1 : 0);
        core::HideProgress();
    };
    try {
        // At job level there is one markup for the whole job, so only the first row is used. At
        // the other levels each row with a new markup is applied, and rows where it was left empty
        // are passed over.
        if (level == MarkupJob) {
            rows.first();
            if (!rows.eof())
                items::UpdateJobLinePrices(order, AlterMarkupLevelWord(MarkupJob),
                                           rows.fieldByName(QStringLiteral("Name")).asString(), basis,
                                           rows.fieldByName(QStringLiteral("NewMarkup")).value().toDouble());
        } else {
            for (rows.first(); !rows.eof(); rows.next())
                if (!rows.fieldByName(QStringLiteral("NewMarkup")).isNull())
                    items::UpdateJobLinePrices(order, AlterMarkupLevelWord(level),
                                               rows.fieldByName(QStringLiteral("Name")).asString(), basis,
                                               rows.fieldByName(QStringLiteral("NewMarkup")).value().toDouble());
        }
    } catch (...) {
        // The job must be released after an error as well. If the closing steps fail too, that
        // second error is swallowed, so that the rethrow below passes on the first one, which
        // tells what went wrong.
        try {
            finish();
        } catch (...) {
            core::HideProgress();
        }
        throw;
    }
    finish();
}

void TJobOrderLines::mnuAlternateItemClick()
{
    db::SqlDataSet &l = lines();
    if (l.isEditing()) {
        // The post may leave the line in edit; the list of alternates is then not opened. The
        // batch templates further down use the same test.
        common::PostDataSetWithRetry(l);
        if (l.isEditing())
            return;
    }
    documents::ShowAlternateItems(jobLineText(l, "LINECODE"));
}

void TJobOrderLines::mnuAddonSalesClick()
{
    if (!documents::ShowAddOnSalesForCurrentLine(0, header(), lines()))
        return;
    // The new lines came in behind the screen; no order pricing for them.
    RefreshAfterBatchEntry();
}

void TJobOrderLines::mnuBatchTemplatesClick()
{
    db::SqlDataSet &l = lines();
    if (l.isEditing()) {
        common::PostDataSetWithRetry(l);
        if (l.isEditing())
            return;
    }
    db::DataSet &h = header();
    if (!ShowBatchTemplates(jobLineText(h, "ORDERNUMBER"), jobLineText(h, "CUSTOMER"),
                            h.fieldByName(QStringLiteral("ORDERDATE")).asDateTime()))
        return;
    // Templates add lines without going through this page's post handlers, so the lines are
    // refreshed first and the order pricing is then run here explicitly, the step the add-on items
    // do without.
    RefreshAfterBatchEntry();
    RunJobOrderPricing();
}

void TJobOrderLines::mnuQtyBreakPricingClick()
{
    db::SqlDataSet &l = lines();
    if (l.isEditing())
        common::PostDataSetWithRetry(l);
    documents::TOrderLine o;
    o.LineType = jobLineText(l, "CODETYPE");
    o.LineCode = jobLineText(l, "LINECODE");
    o.LineUnit = jobLineText(l, "LINEUNIT");
    o.OrderQty = jobLineNumber(l, "ORDERQTY").toDouble();
    // The customer price goes in, the one shown as "Std Price", and not the order price, which may
    // have been typed by the user. The price level is the one in force for the order, so the
    // breaks match those the line would be priced with.
    o.UnitPrice = jobLineNumber(l, "CUSTOMERUNITPRICE").toDouble();
    o.Customer = jobLineText(header(), "CUSTOMER");
    o.PriceLevel = GetOrderPriceLevel();
    documents::ShowQtyBreakPricing(o, true, jobLineText(header(), "INVOICECURRENCYCODE"));
}

} // namespace jobs
