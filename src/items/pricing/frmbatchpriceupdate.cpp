/*
 * The screen on which a batch of price changes is set up, turned into lines, adjusted and posted.
 * Saving the batch row starts the generation of its lines; the user then selects and edits lines,
 * and posting hands the batch number to PostPricingBatch. Three groups of settings share the same
 * batch fields, so one group is bound at a time. The stored status, the update type and the
 * presence of lines decide what can be edited. The flags m_generating and m_selectingAll keep the
 * line handlers quiet while lines are written in bulk.
 */
#include "items/pricing/frmbatchpriceupdate.h"

#include "common/commontext.h"
#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/dbradiogroup.h"
#include "common/existencetests.h"
#include "common/generators.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "items/master/itempricing.h"
#include "items/pricing/pricereads.h"
#include "items/pricing/pricingbatches.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace items {

namespace {

using namespace ui;

// This name serves as the field of the batch row, the key of its lines and the name of the number
// generator, so a change here reaches all three.
const QString kBatchNo = QStringLiteral("PRICINGBATCHNO");
const QString kStatus = QStringLiteral("PRICINGBATCHSTATUS");
const QString kUpdateType = QStringLiteral("UPDATETYPE");
const QString kMethod = QStringLiteral("CALCULATIONMETHOD");
const QString kFactor = QStringLiteral("PRICEFACTOR");
const QString kNearest = QStringLiteral("NEARESTAMOUNT");
// These texts are stored in the batch and compared exactly. The three update types must equal the
// updateType texts in buildSettings, or no group of settings would match the batch.
const QString kUpdated = QStringLiteral("Updated");
const QString kBuyPrice = QStringLiteral("Buy Price");
const QString kSellPrice = QStringLiteral("Sell Price");
const QString kSpecificLevel = QStringLiteral("Specific Level");

// A QPointer turns null by itself when the screen is destroyed, so it does not keep pointing at a
// screen that is gone.
QPointer<TfrmBatchPriceUpdate> frmBatchPriceUpdate;

const QStringList &itemBuyPriceCombo()
{
    static const QStringList l{"Std Buy Price", "Last Cost", "Average Cost", "Standard Cost"};
    return l;
}
// Shorter than the item list: a descriptor batch is not offered Average Cost or Standard Cost.
// masterChosen swaps the lists when the batch changes between items and descriptors.
const QStringList &descriptorBuyPriceCombo()
{
    static const QStringList l{"Std Buy Price", "Last Cost"};
    return l;
}
const QStringList &itemSellPriceCombo()
{
    static const QStringList l{"Std Sell Price", "Std Buy Price", "Last Cost", "Average Cost", "Standard Cost"};
    return l;
}
const QStringList &descriptorSellPriceCombo()
{
    static const QStringList l{"Std Sell Price", "Std Buy Price", "Last Cost"};
    return l;
}

// Binds a data control to the batch's field, or unbinds it (null).
void bindControl(QWidget *Control, db::DataSet *DataSet)
{
    // The field name was left on the control by buildSettings. Unbinding passes an empty name with
    // the null dataset, and a control of a kind not listed here is left alone.
    const QString field = Control->property("batchField").toString();
    const QString bound = DataSet ? field : QString();
    if (auto *e = qobject_cast<TDBEdit *>(Control))
        e->setDataBinding(DataSet, bound);
    else if (auto *c = qobject_cast<TDBComboBox *>(Control))
        c->setDataBinding(DataSet, bound);
    else if (auto *b = qobject_cast<TButtonEdit *>(Control))
        b->setDataBinding(DataSet, bound);
    else if (auto *x = qobject_cast<TDBCheckBox *>(Control))
        x->setDataBinding(DataSet, bound);
}

// The update type, method, factor and rounding are absent because buildSettings adds their
// controls by hand: several controls show the same field, and they have to be bound in turn. The
// two code look-ups start out with the item number 1004, which masterChosen changes for
// descriptors.
const FormSpec kBatchDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {
        {.name = "grpBatch", .fields = {
            readOnlyField("edtBatchNo", "PRICINGBATCHNO", "Pricing Batch No"),
            readOnlyField("edtStatus", "PRICINGBATCHSTATUS", "Status"),
            {.name = "edtBatchDate", .field = "PRICINGBATCHDATE", .kind = FieldKind::Date, .caption = "Pricing Date",
             .readOnly = true},
            editField("edtReference", "PRICINGBATCHREFERENCE", "Reference", 50)}},
        {.name = "grpSelection", .caption = "Selection", .fields = {
            lookupField("edtFromCategory", "FROMCATEGORY", "From Category", 1007),
            lookupField("edtToCategory", "TOCATEGORY", "To Category", 1007),
            lookupField("edtFromSubCategory", "FROMSUBCATEGORY", "From Sub Category", 3011, "DS1;qryMasterEntry_;FROMCATEGORY;"),
            lookupField("edtToSubCategory", "TOSUBCATEGORY", "To Sub Category", 3011, "DS1;qryMasterEntry_;TOCATEGORY;"),
            lookupField("edtFromPriceGroup", "FROMPRICEGROUP", "From Pricing Group", 1009),
            lookupField("edtToPriceGroup", "TOPRICEGROUP", "To Pricing Group", 1009),
            lookupField("edtFromCode", "FROMCODE", "From Code", 1004),
            lookupField("edtToCode", "TOCODE", "To Code", 1004)}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memNotes", "PRICINGBATCHNOTES")}}}}}};

} // namespace

// Called for the base class's constructor argument, before any member of the screen exists, so it
// must not use them.
common::RecordScreenSpec TfrmBatchPriceUpdate::batchSpec()
{
    common::RecordScreenSpec s{.formName = "frmBatchPriceUpdate", .caption = "Batch Price Update"};
    s.list = common::MasterList(
        QStringLiteral("PRICINGBATCHUPDATE"),
        QStringLiteral("select SYSUNIQUEID, PRICINGBATCHNO, ITEMORDESCRIPTOR, UPDATETYPE, PRICINGBATCHREFERENCE, "
                       "PRICINGBATCHSTATUS, PRICINGBATCHDATE from PRICINGBATCHUPDATE order by PRICINGBATCHNO"),
        {{"PRICINGBATCHNO", "Pricing Batch No", 100}, {"ITEMORDESCRIPTOR", "Item / Descriptor", 110},
         {"UPDATETYPE", "Update Type", 110}, {"PRICINGBATCHREFERENCE", "Reference", 200},
         {"PRICINGBATCHSTATUS", "Status", 80}, {"PRICINGBATCHDATE", "Pricing Date", 100}});
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include Updated Status"),
                                     QStringLiteral("PRICINGBATCHSTATUS<>'Updated'"));
    s.detail = kBatchDetail;
    s.codeField = kBatchNo;
    s.storeName = QStringLiteral("BatchPriceUpdate");
    s.reportsAction = QStringLiteral("acBTNBatchPriceUpdateReports");
    s.reportsMenu = QStringLiteral("pumnuBatchPriceUpdateReports");
    s.links = {{.action = "acItemPricing"}, {.action = "acDescriptorPricing"}, {.action = "acPriceInquiry"}};
    s.listAfterCancelledInsert = true;
    // The method is set last on purpose: masterChosen, which answers a change of ITEMORDESCRIPTOR,
    // also writes a method, and at that point the update type of the new batch is not set yet.
    s.defaults = [](db::DataSet &entry, const QString &) {
        entry.fieldByName(kStatus).setValue(QStringLiteral("Planned"));
        entry.fieldByName(QStringLiteral("PRICINGBATCHDATE")).setValue(QDate::currentDate());
        entry.fieldByName(QStringLiteral("ITEMORDESCRIPTOR")).setValue(QStringLiteral("Items"));
        entry.fieldByName(kNearest).setValue(0.01);
        entry.fieldByName(kUpdateType).setValue(kBuyPrice);
        entry.fieldByName(kMethod).setValue(QStringLiteral("Std Buy Price"));
    };
    // The captions are those of a Buy Price batch; applyLineColumns rewrites or hides them for the
    // other types. Margin, ValueDiff and ChangePercent are worked out for each row in bindLines.
    s.linesPages = {{.page = "tsLines", .caption = "Lines", .frame = "gbLines", .framePrefix = "Batch No: ",
                     .dataSet = "qryDetailLines_", .table = "PRICINGBATCHUPDATELINES", .linkField = "PRICINGBATCHNO",
                     .orderBy = "LINECODE",
                     .columns = {{"SELECTEDFORUPDATE", "Select", 50}, {"LINECODE", "Code", 120},
                                 {"LINEDESCRIPTION", "Description", 220}, {"LINEUNIT", "Unit", 60},
                                 {"REFERENCEVALUE", "Last Cost", 90}, {"OLDPRICE", "Old Buy Price", 90},
                                 {"NEWPRICE", "New Buy Price", 90}, {"OLDPRICEWITHTAX", "Old Price (Inc Tax)", 110},
                                 {"NEWPRICEWITHTAX", "New Price (Inc Tax)", 110}, {"PRICEFACTOR", "New Value", 80},
                                 {"Margin", "Margin %", 70}, {"ValueDiff", "Value Difference", 100},
                                 {"ChangePercent", "% Change", 70}},
                     .grid = "cxGridLines", .view = "DBViewLines",
                     .frameCaption = [](db::DataSet &entry) {
                         return QStringLiteral("Batch No: ") + common::EntryText(&entry, kBatchNo) + QStringLiteral(" [")
                                + common::EntryText(&entry, kStatus) + QStringLiteral("]");
                     },
                     // The lines come from the selection: none is added or deleted by hand.
                     .offersAdd = false,
                     .offersDelete = false}};
    return s;
}

TfrmBatchPriceUpdate::TfrmBatchPriceUpdate(QWidget *parent) : TRecordScreen(batchSpec(), parent)
{
    resize(1000, 660);
    // The dataset and the view are fetched first because bindLines works on both. updateActions
    // comes at the end, when the buttons it switches have been created.
    qryDetailLines_ = linesDataSet();
    DBViewLines = linesView();
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));
    buildSettings();
    buildLinesButtons();
    bindLines();

    // A stored batch already has its number and keeps it through later saves.
    qryMasterEntry_->beforePost = [](db::DataSet &d) {
        // A new batch takes its number as it is first saved.
        if (d.fieldByName(kBatchNo).isNull())
            d.fieldByName(kBatchNo).setValue(common::GetNextGeneratorValue(kBatchNo, 1));
    };
    qryMasterEntry_->afterPost = [this](db::DataSet &) {
        // Generated once the batch row is stored.
        QTimer::singleShot(0, this, [this] { core::RunHandler([this] { generateLinesIfNone(); }); });
    };
    connect(qryMasterEntry_, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        if (field == QLatin1String("ITEMORDESCRIPTOR"))
            core::RunHandler([this] { masterChosen(); });
    });
    // Moving to another line sets the enabling again, so this runs often.
    connect(qryDetailLines_, &db::DataSet::currentRowChanged, this, [this] { ApplyBatchPriceEnabling(); });
    updateActions();
}

// Builds the item or descriptor choice, the three groups of settings and the posting button. All
// three groups edit CALCULATIONMETHOD, PRICEFACTOR and NEARESTAMOUNT, which is why each keeps a
// list of its controls for bindChosenSetting to bind and unbind.
void TfrmBatchPriceUpdate::buildSettings()
{
    auto *content = static_cast<QVBoxLayout *>(pnlDetailContent->layout());
    gbUpdateType = new common::TDBRadioGroup(QStringLiteral("gbUpdateType"), QString(),
                                             {QStringLiteral("Items"), QStringLiteral("Descriptors")},
                                             {QStringLiteral("Items"), QStringLiteral("Descriptors")}, pnlDetailContent);
    gbUpdateType->setDataBinding(qryMasterEntry_, QStringLiteral("ITEMORDESCRIPTOR"));
    content->insertWidget(1, gbUpdateType);

    const QString style = CompanyRoundStyle() + QStringLiteral(" to the nearest");
    // The prefix goes into the object names, by which masterChosen and formShow find the controls
    // again: "Buy" gives gbBuy, edtBuyChangePercent and cbxBasedOnBuy. The default method is what
    // the batch gets when the user picks that type.
    struct Decl {
        const char *updateType, *defaultMethod, *caption, *button, *prefix;
    };
    const Decl decls[] = {{"Buy Price", "Std Buy Price", "Update Standard Buy Price", "rbBuy", "Buy"},
                          {"Sell Price", "Std Sell Price", "Update Standard Sell Price", "rbSell", "Sell"},
                          {"Specific Level", "Std Sell Price", "Update Specific Price Level", "rbSpecific", "Specific"}};
    auto *row = new QHBoxLayout;
    // Place in the layout: the radio group went in at 1, the row of groups goes in at 2 and the
    // posting button at 3.
    int at = 2;
    for (const Decl &d : decls) {
        auto *box = new QGroupBox(pnlDetailContent);
        box->setObjectName(QStringLiteral("gb") + QLatin1String(d.prefix));
        auto *layout = new QVBoxLayout(box);
        Setting s{.updateType = QLatin1String(d.updateType), .defaultMethod = QLatin1String(d.defaultMethod)};
        s.button = new QRadioButton(QLatin1String(d.caption), box);
        s.button->setObjectName(QLatin1String(d.button));
        layout->addWidget(s.button);
        const QString prefix = QLatin1String(d.prefix);
        QList<FieldSpec> fields;
        if (prefix == QLatin1String("Specific")) {
            fields << lookupField(QStringLiteral("edtPriceLevel"), QStringLiteral("PRICELEVEL"),
                                  QStringLiteral("Price Level to be Updated"), 1000)
                   << comboField(QStringLiteral("cbxPriceMethod"), kMethod, QStringLiteral("Price Calculation Method"), QString())
                   << editField(QStringLiteral("edtNewValue"), kFactor, QStringLiteral("New Value"))
                   << comboField(QStringLiteral("cbxSpecificNearest"), kNearest, style, QString())
                   << checkField(QStringLiteral("chbxInsertPriceLevel"), QStringLiteral("INSERTPRICELEVEL"),
                                 QStringLiteral("Insert Price Level for Codes in Selection if Missing"));
        } else {
            fields << editField(QStringLiteral("edt%1ChangePercent").arg(prefix), kFactor, QStringLiteral("% Change"))
                   << comboField(QStringLiteral("cbxBasedOn%1").arg(prefix), kMethod, QStringLiteral("Based On"), QString())
                   << comboField(QStringLiteral("cbx%1Nearest").arg(prefix), kNearest, style, QString());
        }
        // Drops the three-letter prefix, so cbxBuyNearest gets the label lblBuyNearest, the name
        // formShow looks for.
        for (FieldSpec &f : fields)
            f.labelName = QStringLiteral("lbl") + f.name.mid(3);
        auto *controls = new QWidget(box);
        builder().fillGroup({.name = QStringLiteral("grp%1Settings").arg(prefix), .columns = 1, .fields = fields}, controls);
        layout->addWidget(controls);
        layout->addStretch(1);
        // Each field must have produced a widget of its name, as it is used at once. Labels join
        // the same list so that they are enabled along with their control, but they carry no
        // batchField and are thereby skipped when binding.
        for (const FieldSpec &f : std::as_const(fields)) {
            QWidget *c = controls->findChild<QWidget *>(f.name);
            c->setProperty("batchField", f.field);
            s.controls << c;
            if (auto *label = controls->findChild<QLabel *>(f.labelName))
                s.controls << label;
            if (auto *combo = qobject_cast<TDBComboBox *>(c); combo && f.field == kNearest)
                combo->setValues(RoundToNearestAmounts());
        }
        // The type is copied into the handler because s is a local of the loop and is gone by the
        // time of a click.
        connect(s.button, &QRadioButton::clicked, this, [this, type = s.updateType] {
            core::RunHandler([&] { updateTypeChosen(type); });
        });
        row->addWidget(box, 1);
        m_settings << s;
    }
    // The positions follow the order of decls above, so the two have to change together.
    rbBuy = m_settings[0].button;
    rbSell = m_settings[1].button;
    rbSpecific = m_settings[2].button;
    content->insertLayout(at, row);

    btnPost = new QPushButton(QStringLiteral("Update Pricing with Changes"), pnlDetailContent);
    btnPost->setObjectName(QStringLiteral("btnPost"));
    content->insertWidget(at + 1, btnPost);
    connect(btnPost, &QPushButton::clicked, this, [this] { core::RunHandler([this] { postBatch(); }); });
    // Fills the method lists for the first time; until then the combo boxes have no values.
    masterChosen();
}

// Puts the selection buttons above the grid, at position 0 of the page. The display on the right
// names the price level and method, and applyLineColumns shows it for a Specific Level batch
// alone.
void TfrmBatchPriceUpdate::buildLinesButtons()
{
    auto *page = static_cast<QVBoxLayout *>(linesPage()->layout());
    auto *bar = new QHBoxLayout;
    btnCheckAll = new QPushButton(QStringLiteral("Select All Codes"), linesPage());
    btnCheckAll->setObjectName(QStringLiteral("btnCheckAll"));
    btnClearAll = new QPushButton(QStringLiteral("De-Select All Codes"), linesPage());
    btnClearAll->setObjectName(QStringLiteral("btnClearAll"));
    gbDisplay = new QWidget(linesPage());
    gbDisplay->setObjectName(QStringLiteral("gbDisplay"));
    auto *display = new QHBoxLayout(gbDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    lblDisplay = new QLabel(gbDisplay);
    lblDisplay->setObjectName(QStringLiteral("lblDisplay"));
    display->addWidget(lblDisplay);
    bar->addWidget(btnCheckAll);
    bar->addWidget(btnClearAll);
    bar->addStretch(1);
    bar->addWidget(gbDisplay);
    page->insertLayout(0, bar);
    connect(btnCheckAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { selectAll(true); }); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { core::RunHandler([this] { selectAll(false); }); });
}

// Sets up how the lines are shown, calculated, recalculated on a change and checked before saving.
// The view and the dataset must exist already, and the handlers stay in place for the life of the
// screen.
void TfrmBatchPriceUpdate::bindLines()
{
    DBViewLines->columnByFieldName(QStringLiteral("SELECTEDFORUPDATE"))->properties.kind = ui::EditorKind::CheckBox;
    // NEWPRICE is left out because its editing depends on the update type and is switched in
    // applyLineColumns.
    for (const char *field : {"LINECODE", "LINEDESCRIPTION", "LINEUNIT", "REFERENCEVALUE", "OLDPRICE", "OLDPRICEWITHTAX",
                              "NEWPRICEWITHTAX"})
        DBViewLines->columnByFieldName(QLatin1String(field))->readOnly = true;
    // Reads the values of the given row instead of the current record, so the grid can draw any
    // row without moving the dataset.
    const auto figures = [this](int row) {
        const auto money = [&](const char *f) { return pricing::decimalOf(qryDetailLines_->valueAt(row, QLatin1String(f))); };
        return BatchLineCalculatedFigures(updateType(), money("NEWPRICE"), money("OLDPRICE"), money("REFERENCEVALUE"));
    };
    // A figure that cannot be given becomes an invalid QVariant, which keeps it apart from a real
    // 0.
    const auto shown = [](const std::optional<db::Decimal> &v) {
        return v ? QVariant::fromValue(v->normalized()) : QVariant();
    };
    // The helpers are captured by copy because these functions are called long after bindLines has
    // returned.
    DBViewLines->columnByFieldName(QStringLiteral("Margin"))->calculatedValue = [=](int row) { return shown(figures(row).Margin); };
    DBViewLines->columnByFieldName(QStringLiteral("ValueDiff"))->calculatedValue = [=](int row) { return shown(figures(row).ValueDiff); };
    DBViewLines->columnByFieldName(QStringLiteral("ChangePercent"))->calculatedValue = [=](int row) {
        return shown(figures(row).ChangePercent);
    };
    // Amounts in the company's currency show its decimals ("3.00", not "3").
    const QString money = common::BuildCurrencyFormatMask(QString(), common::NumberOfDecimalPlaces());
    for (const char *field : {"REFERENCEVALUE", "OLDPRICE", "OLDPRICEWITHTAX", "NEWPRICEWITHTAX", "ValueDiff"}) {
        ui::TGridColumn *c = DBViewLines->columnByFieldName(QLatin1String(field));
        c->properties.kind = ui::EditorKind::Currency;
        c->properties.displayMask = money;
    }
    // A posted batch's lines stay as they were posted.
    for (ui::TGridColumn *c : DBViewLines->columns())
        c->cellStyle = [this, old = c->cellStyle](int row, ui::TGridColumn::CellStyle &style) {
            if (old)
                old(row, style);
            if (common::EntryText(qryMasterEntry_, kStatus) == kUpdated)
                style.readOnly = true;
        };

    // Reacts to a new PRICEFACTOR on a line of a Specific Level batch. Writing NEWPRICE below can
    // bring the handler back here, and the field name test then ends it at once. During generation
    // it stays out of the way.
    qryDetailLines_->onFieldChange = [this](db::DataSet &row, db::Field &f) {
        if (f.name() != kFactor || updateType() != kSpecificLevel || m_generating)
            return;
        // The level's rule with the line's new value over the code's base.
        const auto [table, key] = masterTable();
        // All five bases are read from the item or descriptor as it is now, not from the line,
        // since the method of the batch decides which of them counts.
        ItemPriceBases bases;
        const QString code = row.fieldByName(QStringLiteral("LINECODE")).asString();
        const auto base = [&, table = table, key = key](const char *column) {
            return db::Decimal::fromDouble(core::GetFloatFieldByKey(table, QLatin1String(column), code, key));
        };
        bases.StdSellPrice = base("STDSELLPRICE");
        bases.StdBuyPrice = base("STDBUYPRICE");
        bases.LastCost = base("LASTCOST");
        bases.AverageCost = base("AVERAGECOST");
        bases.StandardCost = base("STANDARDCOST");
        const db::Money price =
            BatchLevelLineNewPrice(common::EntryText(qryMasterEntry_, kMethod), pricing::decimalOf(f.value()), bases,
                                   lineStep(), RoundStyleOf(CompanyRoundStyle()));
        row.fieldByName(QStringLiteral("NEWPRICE")).setValue(QVariant::fromValue(price));
    };
    // Last stop before a line is stored: refuses it in a posted batch, otherwise brings the prices
    // with and without tax into line. The pass is skipped while selectAll is at work, which
    // changes nothing but the selection.
    qryDetailLines_->beforePost = [this](db::DataSet &row) {
        if (m_selectingAll)
            return;
        if (common::EntryText(qryMasterEntry_, kStatus) == kUpdated)
            throw core::RecordRefused(QStringLiteral("This batch has been posted"));
        const auto [table, key] = masterTable();
        const QString taxGroup = core::GetFieldValueByKey(table, QStringLiteral("TAXGROUP"),
                                                          row.fieldByName(QStringLiteral("LINECODE")).asString(), key);
        db::Field &price = row.fieldByName(QStringLiteral("NEWPRICE"));
        db::Field &withTax = row.fieldByName(QStringLiteral("NEWPRICEWITHTAX"));
        // Tells "no earlier value" from an earlier value of 0, which a plain amount could not do.
        const auto previous = [](db::Field &f) -> std::optional<db::Money> {
            const QVariant old = f.oldValue();
            if (!old.isValid() || old.isNull())
                return std::nullopt;
            return pricing::decimalOf(old);
        };
        db::Money newPrice = pricing::decimalOf(price.value());
        db::Money newWithTax = pricing::decimalOf(withTax.value());
        // The rules get the earlier and the present value of both prices. The two new ones can
        // come back changed, which is why both are written to the row afterwards.
        ApplyBatchLineTaxRules(taxGroup, previous(price), previous(withTax), newPrice, newWithTax);
        price.setValue(QVariant::fromValue(newPrice));
        withTax.setValue(QVariant::fromValue(newWithTax));
    };
}

QString TfrmBatchPriceUpdate::updateType() const
{
    return common::EntryText(qryMasterEntry_, kUpdateType);
}

// Table and key field travel as a pair, so a look-up cannot mix the item table with the descriptor
// key.
std::pair<QString, QString> TfrmBatchPriceUpdate::masterTable() const
{
    return isDescriptorBatch() ? std::pair{QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORCODE")}
                               : std::pair{QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE")};
}

bool TfrmBatchPriceUpdate::isDescriptorBatch() const
{
    // Anything other than "Descriptors" counts as items, a blank value included.
    return common::EntryText(qryMasterEntry_, QStringLiteral("ITEMORDESCRIPTOR")) == QLatin1String("Descriptors");
}

// The rounding step of the batch, with 0.01 when there is no batch row or the stored amount is 0,
// so the step passed on is not zero. A NEARESTAMOUNT of 0.05 is returned as 0.05.
db::Money TfrmBatchPriceUpdate::lineStep() const
{
    const db::Money step = db::Decimal::fromDouble(
        qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0 ? qryMasterEntry_->fieldByName(kNearest).asDouble() : 0);
    return step.isZero() ? db::Money(1, 2) : step;
}

// Binds the group of the batch's update type and unbinds the other two, so that controls out of
// use neither show nor write the shared fields. Each button is set by hand because the three sit
// in separate boxes and do not exclude one another. setChecked does not emit clicked, so
// updateTypeChosen is not started again from here.
void TfrmBatchPriceUpdate::bindChosenSetting()
{
    const QString chosen = updateType();
    for (const Setting &s : std::as_const(m_settings)) {
        const bool mine = s.updateType == chosen;
        s.button->setChecked(mine);
        for (QWidget *c : s.controls)
            if (c->property("batchField").isValid())
                bindControl(c, mine ? qryMasterEntry_ : nullptr);
    }
    ApplyBatchPriceEnabling();
}

void TfrmBatchPriceUpdate::updateTypeChosen(const QString &UpdateType)
{
    if (pcMaster->currentWidget() != tsEntry || !qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    // When the batch is not being edited the click changes nothing: bindChosenSetting below sets
    // the buttons back to the stored type.
    if (qryMasterEntry_->isEditing()) {
        qryMasterEntry_->fieldByName(kUpdateType).setValue(UpdateType);
        // The old method may not be in the new group's list, so the type's default takes its
        // place. Going from Buy Price to Sell Price sets Std Sell Price.
        for (const Setting &s : std::as_const(m_settings))
            if (s.updateType == UpdateType)
                qryMasterEntry_->fieldByName(kMethod).setValue(s.defaultMethod);
    }
    bindChosenSetting();
}

// Fits the code look-ups and the method lists to items or descriptors. It runs when the choice
// changes and also each time a record is shown, so it must leave a batch that is merely being
// looked at unchanged.
void TfrmBatchPriceUpdate::masterChosen()
{
    const bool descriptors = isDescriptorBatch();
    for (const char *name : {"edtFromCode", "edtToCode"})
        if (auto *code = component<TButtonEdit>(QLatin1String(name)))
            code->setTag(descriptors ? 1010 : 1004);
    const auto values = [&](const char *name, const QStringList &list) {
        if (auto *combo = component<TDBComboBox>(QLatin1String(name)))
            combo->setValues(list);
    };
    values("cbxBasedOnBuy", descriptors ? descriptorBuyPriceCombo() : itemBuyPriceCombo());
    values("cbxBasedOnSell", descriptors ? descriptorSellPriceCombo() : itemSellPriceCombo());
    values("cbxPriceMethod", descriptors ? DescriptorPriceCalculationMethods() : ItemPriceCalculationMethods());
    // Written during an edit alone. The reset is needed because a method such as Average Cost is
    // offered for items but not for descriptors; both Sell Price and Specific Level go back to Std
    // Sell Price.
    if (qryMasterEntry_->isEditing())
        qryMasterEntry_->fieldByName(kMethod).setValue(updateType() == kBuyPrice ? QStringLiteral("Std Buy Price")
                                                                                  : QStringLiteral("Std Sell Price"));
}

// The base class's checks come first, then what each update type needs. The first thing missing is
// reported and stops the save; for a Specific Level the price level is asked for before the
// method.
bool TfrmBatchPriceUpdate::validateEntry(db::DataSet &entry)
{
    if (!TRecordScreen::validateEntry(entry))
        return false;
    // A line saved on its page has checks of its own.
    if (&entry != qryMasterEntry_)
        return true;
    const QString type = entry.fieldByName(kUpdateType).asString();
    QString refusal;
    if ((type == kBuyPrice || type == kSellPrice) && entry.fieldByName(kMethod).asString().trimmed().isEmpty())
        refusal = QStringLiteral("Please select the Based On value");
    else if (type == kSpecificLevel && entry.fieldByName(QStringLiteral("PRICELEVEL")).asString().trimmed().isEmpty())
        refusal = QStringLiteral("Please select a price level");
    else if (type == kSpecificLevel && entry.fieldByName(kMethod).asString().trimmed().isEmpty())
        refusal = QStringLiteral("Please select the Calculation Method");
    if (!refusal.isEmpty()) {
        core::ShowMessageDialog(refusal, core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    // A new batch on its way to its lines is saved only when the user says.
    if (entry.state() == db::DataSetState::Insert && pcMaster->currentWidget() == linesPage()
        && core::ShowMessageDialog(QStringLiteral("Are you ready to save this batch and generate lines?"),
                                   core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
               != ui::mrYes)
        return false;
    return true;
}

bool TfrmBatchPriceUpdate::batchHasLines() const
{
    // A batch without a number has no lines yet, and the database is not asked.
    const QString no = common::EntryText(qryMasterEntry_, kBatchNo);
    return !no.isEmpty()
           && common::CheckRowCountByKey(QStringLiteral("PRICINGBATCHUPDATELINES"), kBatchNo, no, QStringLiteral("Exists"));
}

// Runs after each save of the batch row, not just the first, so everything up to the message has
// to be harmless for a batch that is already complete.
void TfrmBatchPriceUpdate::generateLinesIfNone()
{
    // The timer calls this a moment after the save, when the row may be gone or in editing again.
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0 || qryMasterEntry_->isEditing())
        return;
    // The list holds the saved batch, and the batch row follows it.
    const QVariant key = qryMasterEntry_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    if (qryMaster_->isEmpty() || qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value() != key) {
        common::RefreshDataSet(*qryMaster_, false, false, false);
        qryMaster_->locate(QStringLiteral("SYSUNIQUEID"), key);
    }
    // Existing lines are kept: saving a batch again, say with a new reference, does not build them
    // anew or lose the user's changes.
    if (batchHasLines())
        return;
    core::ShowMessageDialog(QStringLiteral("Batch lines will now be generated"), core::MsgKind::Information, ui::BtnOK);
    // Keeps onFieldChange from recalculating prices while lines are being made. The flag must be
    // cleared on failure too, or later edits of a line's value would have no effect; the error
    // then goes on to RunHandler.
    m_generating = true;
    try {
        GenerateBatchPriceLines(qryMasterEntry_->fieldByName(kBatchNo).asInt());
    } catch (...) {
        m_generating = false;
        throw;
    }
    m_generating = false;
    // The lines were written outside this dataset, so it has to be read again before it can be
    // tested for rows.
    common::RefreshDataSet(*qryDetailLines_, false, false, false);
    if (!qryDetailLines_->isEmpty() && pcMaster->currentWidget() != linesPage())
        pcMaster->setCurrentWidget(linesPage());
    ApplyBatchPriceEnabling();
}

void TfrmBatchPriceUpdate::selectAll(bool Selected)
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    // A line still being edited is saved first, because the refresh further down reads the rows
    // again. If it is still in editing afterwards, the save did not go through and the selection
    // is left alone.
    common::PostDataSetWithRetry(*qryDetailLines_);
    if (qryDetailLines_->isEditing())
        return;
    // With a filter on, the grid's rows are the rows that pass it.
    QList<qint64> ids;
    if (!DBViewLines->columnFilters().isEmpty()) {
        // Fetches the rows not read yet; otherwise the loop could miss lines that pass the filter
        // but have not been scrolled to.
        qryDetailLines_->fetchAll();
        for (int r = 0; r < qryDetailLines_->recordCount(); ++r)
            ids << qryDetailLines_->valueAt(r, QStringLiteral("SYSUNIQUEID")).toLongLong();
    }
    // Without a filter the empty list stands for the whole batch. A filter that no line passes
    // also gives an empty list, and going on would then change every line.
    if (!DBViewLines->columnFilters().isEmpty() && ids.isEmpty())
        return;
    const int at = qryDetailLines_->recNo();
    // Makes beforePost let rows through unchecked during the bulk change. As with m_generating, it
    // is cleared on both ways out.
    m_selectingAll = true;
    try {
        SetPricingBatchLinesSelected(qryMasterEntry_->fieldByName(kBatchNo).asInt(), Selected, ids);
    } catch (...) {
        m_selectingAll = false;
        throw;
    }
    m_selectingAll = false;
    common::RefreshDataSet(*qryDetailLines_, false, true, false);
    // Goes back to the row the user was on. It is found by position, so the bounds are tested
    // against the count after the refresh.
    if (at >= 0 && at < qryDetailLines_->recordCount())
        qryDetailLines_->moveTo(at);
}

// Posts the batch after the user agrees. Open edits are saved first, because PostPricingBatch is
// given nothing but the batch number and works from what is stored.
void TfrmBatchPriceUpdate::postBatch()
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    if (core::ShowMessageDialog(QStringLiteral("Are you sure you wish to post this Price Update Batch now?"),
                                core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo)
        != ui::mrYes)
        return;
    common::PostDataSetWithRetry(*qryMasterEntry_);
    common::PostDataSetWithRetry(*qryDetailLines_);
    // Still in editing means that a save was refused, for instance by validateEntry; posting now
    // would leave the change out.
    if (qryMasterEntry_->isEditing() || qryDetailLines_->isEditing())
        return;
    try {
        PostPricingBatch(qryMasterEntry_->fieldByName(kBatchNo).asInt());
    } catch (const std::exception &e) {
        // Nothing was written: the batch can be posted again.
        core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Error, ui::BtnOK);
        ApplyBatchPriceEnabling();
        return;
    }
    // The batch as the posting left it: "Updated", dated today.
    // The batch as the posting left it ("Updated", dated today), read once
    // the handler's work is committed.
    QTimer::singleShot(0, this, [this] {
        core::RunHandler([this] {
            // The batch row is read first, since the enabling and the locking of the lines go by
            // its status.
            qryMasterEntry_->refresh();
            // The List page shows the stored status as soon as it shows.
            markListStale();
            common::RefreshDataSet(*qryDetailLines_, false, false, false);
            core::ShowMessageDialog(QStringLiteral("Posting is complete"), core::MsgKind::Information, ui::BtnOK);
            ApplyBatchPriceEnabling();
        });
    });
}

// Fits the columns to the update type: tax columns for Sell Price, the value column for Specific
// Level, the margin for both but not for Buy Price. An empty caption leaves the present one in
// place.
void TfrmBatchPriceUpdate::applyLineColumns()
{
    const QString type = updateType();
    const bool buy = type == kBuyPrice;
    const bool level = type == kSpecificLevel;
    const auto set = [this](const char *field, const QString &caption, bool visible) {
        if (ui::TGridColumn *c = DBViewLines->columnByFieldName(QLatin1String(field))) {
            if (!caption.isEmpty())
                c->setCaption(caption);
            c->setVisible(visible);
        }
    };
    set("OLDPRICE", buy ? QStringLiteral("Old Buy Price") : QStringLiteral("Old Sell Price"), true);
    set("REFERENCEVALUE", buy ? QStringLiteral("Last Cost") : QStringLiteral("Buy Price"), true);
    set("NEWPRICE", buy ? QStringLiteral("New Buy Price") : QStringLiteral("New Sell Price"), true);
    set("Margin", QString(), !buy);
    set("OLDPRICEWITHTAX", QString(), type == kSellPrice);
    set("NEWPRICEWITHTAX", QString(), type == kSellPrice);
    set("PRICEFACTOR", QString(), level);
    // For a Specific Level the new price follows from the line's PRICEFACTOR, so it is not typed;
    // the other types let the user enter it.
    DBViewLines->columnByFieldName(QStringLiteral("NEWPRICE"))->readOnly = level;
    gbDisplay->setVisible(level);
    lblDisplay->setText(common::EntryText(qryMasterEntry_, QStringLiteral("PRICELEVEL")) + QStringLiteral("  ")
                        + common::EntryText(qryMasterEntry_, kMethod));
}

void TfrmBatchPriceUpdate::linesShown(int)
{
    // The update type may have changed since the lines were last shown, so the columns are set
    // before the enabling.
    applyLineColumns();
    ApplyBatchPriceEnabling();
}

void TfrmBatchPriceUpdate::recordShown()
{
    // The lists are filled before the controls are bound, so that a combo box already has the
    // choices its stored value belongs to.
    masterChosen();
    bindChosenSetting();
}

void TfrmBatchPriceUpdate::formShow()
{
    // Reads the rounding style again instead of keeping the text the labels were built with.
    const QString style = CompanyRoundStyle() + QStringLiteral(" to the nearest");
    for (const char *name : {"lblBuyNearest", "lblSellNearest", "lblSpecificNearest"})
        if (auto *label = component<QLabel>(QLatin1String(name)))
            label->setText(style);
}

// Decides from three facts what can be used: whether there is a batch row, whether it has lines
// and whether it has been posted. Once lines exist, the selection and the settings they were made
// from are locked, while reference and notes stay open until posting.
void TfrmBatchPriceUpdate::ApplyBatchPriceEnabling()
{
    // Handlers may call this before buildSettings is done; there is nothing to switch yet.
    if (m_settings.isEmpty() || !btnPost)
        return;
    const bool row = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    // The order of the tests matters: batchHasLines asks the database, so it comes last and is
    // left out when there is no row or the batch is new.
    const bool lines = row && qryMasterEntry_->state() != db::DataSetState::Insert && batchHasLines();
    const bool updated = common::EntryText(qryMasterEntry_, kStatus) == kUpdated;
    const QString chosen = updateType();
    for (const char *name : {"edtFromCategory", "edtToCategory", "edtFromSubCategory", "edtToSubCategory",
                             "edtFromPriceGroup", "edtToPriceGroup", "edtFromCode", "edtToCode"})
        if (QWidget *w = component<QWidget>(QLatin1String(name)))
            w->setEnabled(!lines);
    gbUpdateType->setEnabled(!lines);
    for (const Setting &s : std::as_const(m_settings)) {
        s.button->setEnabled(!lines);
        // Labels and controls outside the chosen group are disabled even without lines.
        for (QWidget *c : s.controls)
            c->setEnabled(!lines && s.updateType == chosen);
    }
    for (const char *name : {"edtReference", "memNotes"})
        if (QWidget *w = component<QWidget>(QLatin1String(name)))
            w->setEnabled(!updated);
    btnPost->setEnabled(row && !updated && qryMasterEntry_->state() != db::DataSetState::Insert);
    btnCheckAll->setEnabled(row && !updated);
    btnClearAll->setEnabled(row && !updated);
    // These two can be switched off here but not on again. That is left to the base class, so this
    // has to run after TRecordScreen::updateActions. The test of actionDataSet keeps the limit to
    // actions aimed at the batch row.
    if (acSave && updated && actionDataSet() == qryMasterEntry_)
        acSave->setEnabled(false);
    if (acDelete && updated && actionDataSet() == qryMasterEntry_)
        acDelete->setEnabled(false);
}

void TfrmBatchPriceUpdate::updateActions()
{
    // The base class goes first; in the other order it could enable Save and Delete again for a
    // posted batch.
    TRecordScreen::updateActions();
    ApplyBatchPriceEnabling();
}

void ShowBatchPriceUpdate()
{
    // The shared pointer is handed over, so the screen that is opened can be found through it
    // again.
    common::OpenScreen(frmBatchPriceUpdate);
}

} // namespace items
