/*
 * Runs the supplier catalogue screen on top of TRecordScreen: the list, the header with its notes
 * and pricing levels, and the catalogue's lines. Posted line changes are held in memory until
 * SaveLines writes them in one unit of work and readLines reads the lines again. Conversion,
 * import and going back to the list first settle held lines through resolvePendingLines. Ticks are
 * a set of line keys outside the dataset, emptied when the lines close, so code that rereads the
 * lines must carry them over itself.
 */
#include "items/catalogues/frmsuppliercatalogues.h"

#include "common/additionalfields.h"
#include "common/commontext.h"
#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/linedrecord.h"
#include "common/screenprep.h"
#include "core/additionalfieldeditors.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/progress.h"
#include "core/screenregistry.h"
#include "items/catalogues/cataloguerules.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QCloseEvent>
#include <QDate>
#include <QPointer>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace items {

namespace {

using namespace ui;

// A QPointer, so it goes null by itself when the screen is destroyed and a later opening does not
// meet a dangling pointer.
QPointer<TfrmSupplierCatalogues> frmSupplierCatalogues;

const QString kCatalogueNo = QStringLiteral("CATALOGUENO");
const QString kCatalogueName = QStringLiteral("CATALOGUENAME");
const QString kCatalogueStatus = QStringLiteral("CATALOGUESTATUS");
const QString kLinkedItem = QStringLiteral("LINKEDITEMCODE");
const QString kCatalogueCode = QStringLiteral("CATALOGUECODE");
const QString kCurrency = QStringLiteral("CURRENCYCODE");
const QString kLinesModule = QStringLiteral("Supplier Cat Lines");
const QString kPendingQuestion = QStringLiteral("Do you wish to save pending changes?");

// The control names are used again by this class: cbxStatus, edtSupplier, memNotes and the tab
// control pcDetail are looked up by these texts at run time. A name changed only here still
// compiles, but the lookup no longer finds the control.
const FormSpec kCatalogueDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {
        {.name = "grpCatalogue", .fields = {
            readOnlyField("edtCatalogueNo", "CATALOGUENO", "Catalogue No"),
            comboField("cbxStatus", "CATALOGUESTATUS", "Status", "ACTIVE_INACTIVE"),
            editField("edtCatalogueName", "CATALOGUENAME", "Name", 50),
            {.name = "edtIntroDate", .field = "CATALOGUEDATE", .kind = FieldKind::Date, .caption = "Introduction Date"},
            wholeRow(editField("edtDescription", "CATALOGUEDESCRIPTION", "Description", 255)),
            lookupField("edtSupplier", "CATALOGUESUPPLIER", "Catalogue Supplier", 1001),
            lookupField("edtCostCentre", "COSTCENTRECODE", "Cost Centre", 1077),
            readOnlyField("edtCurrencyCode", "CURRENCYCODE", "Currency Code"),
            readOnlyField("edtLastUpdated", "CATALOGUELASTUPDATED", "Last Date this Catalogue was Updated"),
            checkField("chkInternal", "INTERNALCATALOGUE", "Contents Not Purchased")}},
        {.name = "grpLinkedItems",
         // clang-format off
         .caption = "If the Catalogue Codes match any Item Codes or if there is a  matching Supplier Buy Price record then:",
         // clang-format on
         .columns = 1, .fields = {
            checkField("chkUpdateSell", "UPDATELINKEDITEMSELLPRICE",
                       "Update the Item Code Standard Sell Price from the Catalogue"),
            checkField("chkUpdateBuy", "UPDATELINKEDITEMBUYPRICE",
                       "Update the Item Code Standard Buy Price from the Catalogue"),
            checkField("chkUpdateCost", "UPDATELINKEDITEMSTDCOST",
                       "Update the Item Code Standard Cost from the Catalogue")}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcDetail", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memNotes", "CATALOGUENOTES")}}}}}};

// One grid column of the "Lines" page; catalogueSpec copies each into a ColumnDecl, where lookup
// becomes the column's tag.
struct LineColumn {
    const char *field;
    const char *caption;
    int width;
    int lookup;
};

const LineColumn kLineColumns[] = {
    {"CATALOGUECODE", "Code", 110, 0},        {"CODEDESCRIPTION", "Description", 220, 0},
    {"CODEUNIT", "Unit", 50, 1002},           {"CATEGORY", "Category", 90, 1007},
    {"SUBCATEGORY", "Sub Category", 90, 1221}, {"STDBUYPRICE", "Buy Price", 80, 0},
    {"STDSELLPRICE", "Sell Price", 80, 0},    {"STANDARDCOST", "Standard Cost", 80, 0},
    {"LINKEDITEMCODE", "Linked Item Code", 110, 1004}, {"MANUFACTURER", "Manufacturer", 100, 1124},
    {"BRANDNAME", "Brand", 90, 3012},         {"MODELNAME", "Model", 90, 0},
    {"ALTERNATECODE", "Substitute Code", 100, 0}, {"CATALOGUEBARCODE", "Barcode", 100, 0},
    {"SPECIFICATIONWEBLINK", "Web Link", 120, 0}, {"TAXGROUP", "Tax Group", 70, 1017},
    {"ANALYSISGROUP", "Analysis Group", 100, 1027}, {"CODENOTES", "Notes", 150, 0},
    {"UNITWEIGHT", "Unit Weight", 70, 0},     {"UNITVOLUME", "Unit Volume", 70, 0},
    {"UNITAREA", "Unit Area", 70, 0},         {"LEADTIME", "Lead Time", 60, 0},
};

// Every answer other than Yes counts as no, and after the pending-changes question a no drops the
// held lines.
bool yes(const QString &Question)
{
    return core::ShowMessageDialog(Question, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) == ui::mrYes;
}

} // namespace

// The constructor calls this to build the base class's argument, before any member of the screen
// exists. What needs the screen is therefore put into callbacks that receive it or its data later.
common::RecordScreenSpec TfrmSupplierCatalogues::catalogueSpec()
{
    common::RecordScreenSpec s{.formName = "frmSupplierCatalogues", .caption = "Supplier Catalogues"};
    s.list = common::MasterList(
        QStringLiteral("CATALOGUEMASTER"),
        QStringLiteral("select CATALOGUENO, CATALOGUENAME, CATALOGUEDATE, CATALOGUEDESCRIPTION, CATALOGUESTATUS, "
                       "CATALOGUESUPPLIER, SYSUNIQUEID from CATALOGUEMASTER order by CATALOGUENAME"),
        {{.field = "CATALOGUENO", .caption = "Catalogue No", .width = 90, .footer = SummaryKind::Count},
         {"CATALOGUESUPPLIER", "Supplier", 160},
         {"CATALOGUENAME", "Catalogue Name", 160},
         {"CATALOGUESTATUS", "Status", 70},
         {"CATALOGUEDESCRIPTION", "Description", 260},
         {"CATALOGUEDATE", "Intro Date", 90}});
    s.list.master.description = QStringLiteral("GoFirst");
    // The condition compares the stored status text, so 'InActive' has to keep exactly this
    // spelling.
    common::ExcludeStatusUnlessAsked(s.list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("CATALOGUESTATUS<>'InActive'"));
    s.detail = kCatalogueDetail;
    s.codeField = kCatalogueName;
    s.storeName = QStringLiteral("SupplierCatalogues");
    s.reportsAction = QStringLiteral("acBTNSupplierCatalogues");
    s.reportsMenu = QStringLiteral("pumnuSupplierCataloguesReports");
    s.links = {{.action = "acSuppliers"}};
    s.listAfterCancelledInsert = true;
    s.defaults = [](db::DataSet &entry, const QString &) {
        entry.fieldByName(kCatalogueStatus).setValue(QStringLiteral("Active"));
        entry.fieldByName(QStringLiteral("CATALOGUEDATE")).setValue(QDate::currentDate());
    };
    // The name is the catalogue's key for the rest of the system (order
    // lines find their catalogue by it): set once, when the catalogue is new.
    s.rules = {enabledWhileNew({"edtCatalogueName"})};
    // placedByScreen leaves the frame for the constructor to put into its own tab. This is the
    // first entry of detailRows, hence the index 0 wherever the constructor asks for it.
    s.detailRows = {{.dataSet = "qryCataloguePrices_", .table = "CATALOGUESELLPRICES", .linkFields = {"CATALOGUENO"},
                     .orderBy = "PRICELEVEL, SYSUNIQUEID", .frame = "grpPricingLevels", .caption = "Pricing Levels",
                     .grid = "cxGridPrices", .view = "DBPricesView", .placedByScreen = true}};
    // Makes the lines dataset before the lines page is built, because that page is declared with
    // existingDataSet and finds it by name: the object name here and dataSet in linesPages must
    // stay the same. The screen is its parent and deletes it.
    s.beforeLinesPages = [](common::TRecordScreen &screen) {
        const ui::ScreenDataContext &c = screen.dataContext();
        auto *lines = new common::TLineSet(c.database, &screen);
        lines->setObjectName(QStringLiteral("qryDetailLines_"));
        // SYSUNIQUEID comes last in the order so that lines with equal codes keep a fixed sequence
        // from one reading to the next.
        lines->setSelectSql(QStringLiteral("select * from CATALOGUELINES where CATALOGUENO = :CATALOGUENO "
                                           "order by CATALOGUENO, CATALOGUECODE, SYSUNIQUEID"));
        lines->setUpdateTable(QStringLiteral("CATALOGUELINES"));
        lines->setKeyFields({QStringLiteral("SYSUNIQUEID")});
        lines->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
        lines->setTransaction(c.readTransaction);
        // Reading and writing use separate transactions; SaveLines opens its unit of work on this
        // one.
        lines->setUpdateTransaction(c.writeTransaction);
        lines->description = QStringLiteral("GoFirst");
        // Edits, new lines and deletions wait for Save on "Lines".
        lines->holdPosted = true;
    };
    QList<ColumnDecl> columns;
    for (const LineColumn &c : kLineColumns)
        columns << ColumnDecl{.field = QLatin1String(c.field), .caption = QLatin1String(c.caption), .width = c.width,
                              .tag = c.lookup};
    columns << ColumnDecl{.field = "CURRENCYCODE", .caption = "Currency", .width = 50, .visible = false};
    s.linesPages = {{.page = "tsLines", .caption = "Lines", .frame = "gbLines", .framePrefix = "Catalogue Name: ",
                     .dataSet = "qryDetailLines_", .table = "CATALOGUELINES", .linkField = "CATALOGUENO",
                     .orderBy = "CATALOGUECODE", .columns = columns, .grid = "cxGridLines", .view = "DBViewLines",
                     .existingDataSet = true,
                     .frameCaption = [](db::DataSet &entry) {
                         // The status is looked up by the catalogue's name instead of being taken
                         // from the entry. A catalogue Tools with status Active reads "Catalogue
                         // Name: Tools [Active]".
                         const QString name = common::EntryText(&entry, kCatalogueName);
                         return QStringLiteral("Catalogue Name: ") + name + QStringLiteral(" [")
                                + core::GetFieldValueByKey(QStringLiteral("CATALOGUEMASTER"), kCatalogueStatus, name,
                                                           kCatalogueName)
                                + QStringLiteral("]");
                     }}};
    return s;
}

TfrmSupplierCatalogues::TfrmSupplierCatalogues(QWidget *parent) : TRecordScreen(catalogueSpec(), parent)
{
    resize(1180, 660);
    // The base class has built these from the spec by now; the members are typed shortcuts to
    // them, and the handlers and grids set up below depend on them.
    qryDetailLines_ = qobject_cast<common::TLineSet *>(linesDataSet());
    DBViewLines = linesView();
    qryCataloguePrices_ = detailRows(0);
    DBPricesView = detailRowsView(0);
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));

    pcDetail = component<QTabWidget>(QStringLiteral("pcDetail"));
    tsPricingLevels = common::PlaceDetailRowsInTab(*this, 0, pcDetail, QStringLiteral("tsPricingLevels"),
                                                   QStringLiteral("Pricing Levels"));
    // The tab decides which dataset the commands work on (see actionDataSet), so their state has
    // to be worked out again when it changes.
    connect(pcDetail, &QTabWidget::currentChanged, this, [this] { updateActions(); });
    // On "Detail" with its notes the status is where the user starts.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsEntry && pcDetail->currentIndex() == 0)
            if (auto *status = component<QWidget>(QStringLiteral("cbxStatus")))
                status->setFocus();
    });

    buildPricesGrid();
    buildLinesGrid();
    buildCommands();

    // Checks 1 to 3, then a new catalogue's number.
    qryMasterEntry_->beforePost = [](db::DataSet &d) {
        // A refusal thrown here stops the post before a number is drawn, so a header that fails
        // these tests uses up no generator value.
        const QString refusal = CatalogueHeaderRefusal(d.fieldByName(kCatalogueName).asString(),
                                                       d.fieldByName(QStringLiteral("CATALOGUEDESCRIPTION")).asString(),
                                                       d.fieldByName(QStringLiteral("CATALOGUESUPPLIER")).asString());
        if (!refusal.isEmpty())
            throw core::RecordRefused(refusal);
        // The number is taken only while the field is null: if the post fails later and is tried
        // again, the record keeps the number it already has.
        if (d.state() == db::DataSetState::Insert && d.fieldByName(kCatalogueNo).isNull())
            d.fieldByName(kCatalogueNo).setValue(NextCatalogueNumber());
    };
    qryMasterEntry_->afterPost = [this](db::DataSet &) { listSavedRecordIfListEmpty(); };
    connect(qryMasterEntry_, &db::DataSet::stateChanged, this, [this] { applyEnabling(); });

    // The insert state is what marks a rule as new, and only then is its price level tested for a
    // duplicate.
    qryCataloguePrices_->beforePost = [](db::DataSet &d) {
        const QString refusal = CataloguePriceRuleRefusal(
            d.fieldByName(kCatalogueNo).asInt(), d.fieldByName(QStringLiteral("PRICELEVEL")).asString(),
            d.fieldByName(QStringLiteral("CALCULATIONMETHOD")).asString(),
            d.fieldByName(QStringLiteral("PRICEFACTOR")).asDouble(), d.state() == db::DataSetState::Insert);
        if (!refusal.isEmpty())
            throw core::RecordRefused(refusal);
    };
    // A line made an item is the item's now: only its tick may change by
    // hand. A file's update of its prices is how the catalogue's new prices
    // reach the item (the write-through flags), so the wizard may.
    qryDetailLines_->beforeEdit = [this](db::DataSet &d) {
        if (m_importing)
            return;
        const QString refusal = LinkedCatalogueLineRefusal(d.fieldByName(kLinkedItem).asString());
        if (!refusal.isEmpty()) {
            core::ShowMessageDialog(refusal, core::MsgKind::Information, ui::BtnOK);
            // Abort gives up the edit after the user has already read the reason, so no second
            // message text goes with it.
            throw db::Abort();
        }
    };
    // The keys belong to the rows that were read. Each reopening therefore starts without ticks,
    // and ConvertSelectedCodes has to keep a copy.
    connect(qryDetailLines_, &db::DataSet::closed, this, [this] { m_selected.clear(); });
    updateActions();
}

void TfrmSupplierCatalogues::buildPricesGrid()
{
    TGridColumn *level = DBPricesView->addColumn(QStringLiteral("PRICELEVEL"), QStringLiteral("Price Level"), 140, 1000);
    level->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    TGridColumn *method = DBPricesView->addColumn(QStringLiteral("CALCULATIONMETHOD"),
                                                  QStringLiteral("Price Calculation Method"), 200);
    // The method can only be chosen from the list, since CataloguePriceRuleRefusal compares its
    // text literally.
    method->properties.kind = EditorKind::Combo;
    method->properties.items = CataloguePriceMethods();
    method->properties.dropDownListOnly = true;
    DBPricesView->addColumn(QStringLiteral("PRICEFACTOR"), QStringLiteral("Value"), 80);
}

void TfrmSupplierCatalogues::buildLinesGrid()
{
    // The tick marks codes for conversion; it lives in the grid only.
    colSelected = DBViewLines->addColumn(QStringLiteral("Selected"), QStringLiteral("Selected"), 60);
    colSelected->properties.kind = EditorKind::CheckBox;
    // The tick is worked out from the row's key, not its position, so it stays with its line when
    // rows are inserted or sorted.
    colSelected->calculatedValue = [this](int Row) -> QVariant { return isSelected(Row) ? 1 : 0; };
    DBViewLines->moveColumn(colSelected, 0);
    // A click changes the tick directly, without putting the row into edit, so beforeEdit is not
    // involved and the dataset does not count as changed.
    const auto toggle = [this](const QModelIndex &At) {
        if (At.isValid() && DBViewLines->column(At.column()) == colSelected)
            setSelected(At.row(), !isSelected(At.row()));
    };
    connect(DBViewLines, &QAbstractItemView::clicked, this, toggle);
    for (TGridColumn *c : DBViewLines->columns())
        if (c->fieldName() == QLatin1String("STDBUYPRICE") || c->fieldName() == QLatin1String("STDSELLPRICE")
            || c->fieldName() == QLatin1String("STANDARDCOST"))
            c->properties.kind = EditorKind::Currency;
    // A brand is one of the line's manufacturer's.
    if (TGridColumn *brand = DBViewLines->columnByFieldName(QStringLiteral("BRANDNAME")))
        brand->properties = core::RepositoryEditor(core::kGridOneButtonLookup,
                                                   QStringLiteral("DS1;qryDetailLines_;MANUFACTURER;"));
    // The extra columns hang on each line's SYSUNIQUEID and are made only when additional fields
    // are defined for this module.
    if (common::AdditionalFieldsExist(kLinesModule))
        core::CreateAddGridColumns(DBViewLines, QStringLiteral("SYSUNIQUEID"), true, kLinesModule);
}

void TfrmSupplierCatalogues::buildCommands()
{
    // Work is copied into the handler because it must outlive this call. RunHandler deals with
    // what the work throws, so ConvertSelectedCodes and ImportCatalogueFromFile can simply throw
    // to stop.
    const auto command = [this](const char *Name, const char *Caption, std::function<void()> Work) {
        TAction *a = MasterActions->add(QLatin1String(Name), QStringLiteral("Purchasing"), QLatin1String(Caption));
        a->setHandler([Work] { core::RunHandler(Work); });
        return a;
    };
    acSelectAll = command("acSelectAll", "Select All Codes", [this] { SelectAllCodes(true); });
    acDeSelectAll = command("acDeSelectAll", "De-Select All Codes", [this] { SelectAllCodes(false); });
    acConvert = command("acConvert", "Convert Selected Codes to Inventory Items", [this] { ConvertSelectedCodes(); });
    // The codes' commands sit over the lines they work on.
    auto *codes = new ui::TActionStrip(linesPage(), Qt::Horizontal, QStringLiteral("pnlCodeCommands"));
    codes->addActionButton(acSelectAll, QStringLiteral("btnSelectAll"));
    codes->addActionButton(acDeSelectAll, QStringLiteral("btnDeSelectAll"));
    codes->addActionButton(acConvert, QStringLiteral("btnConvert"));
    // The cast relies on the lines page having a vertical box layout; position 0 puts the strip
    // above the grid.
    static_cast<QVBoxLayout *>(linesPage()->layout())->insertWidget(0, codes);

    acImport = command("acImport", "( Import / Update / Delete ) Catalogue from File",
                       [this] { ImportCatalogueFromFile(); });
    btnImport = actionStrip()->addActionButton(acImport, QStringLiteral("btnImport"));
}

// ----------------------------------------------------------------- the ticks

QVariant TfrmSupplierCatalogues::lineKey(int Row) const
{
    return qryDetailLines_->valueAt(Row, QStringLiteral("SYSUNIQUEID"));
}

bool TfrmSupplierCatalogues::isSelected(int Row) const
{
    // A row without a key gives an empty text, which setSelected does not store, so such a row
    // reads as not ticked.
    return m_selected.contains(db::variantText(lineKey(Row)));
}

void TfrmSupplierCatalogues::setSelected(int Row, bool Selected)
{
    const QString key = db::variantText(lineKey(Row));
    if (key.isEmpty())
        return;
    if (Selected)
        m_selected.insert(key);
    else
        m_selected.remove(key);
    // The tick is no dataset field, so no data change redraws the cell; the view has to be told.
    DBViewLines->viewport()->update();
}

// Counts over the loaded rows instead of taking the size of the set, so that keys whose rows are
// no longer there do not count.
int TfrmSupplierCatalogues::selectedCount() const
{
    int n = 0;
    for (int row = 0; row < qryDetailLines_->recordCount(); ++row)
        n += isSelected(row) ? 1 : 0;
    return n;
}

void TfrmSupplierCatalogues::SelectAllCodes(bool Selected)
{
    if (!qryDetailLines_->isActive())
        return;
    // The rows the grid shows: with a column filter, only those it lets
    // through (the filter is the dataset's own condition).
    qryDetailLines_->fetchAll();
    // Lines that already have a linked item are passed over, so selecting all marks only codes
    // that can still become items.
    for (int row = 0; row < qryDetailLines_->recordCount(); ++row)
        if (db::variantText(qryDetailLines_->valueAt(row, kLinkedItem)).trimmed().isEmpty())
            setSelected(row, Selected);
}

// ---------------------------------------------------------- the held lines

bool TfrmSupplierCatalogues::linesPending() const
{
    return qryDetailLines_ && qryDetailLines_->hasPendingChanges();
}

// Posts the open row, writes everything held in one unit of work and reads the lines again. True
// also when nothing was held. Callers must stop on false, because the changes have not been
// stored.
bool TfrmSupplierCatalogues::SaveLines()
{
    if (qryDetailLines_->isEditing()) {
        core::RunHandler([this] { common::PostDataSetWithRetry(*qryDetailLines_); });
        // RunHandler keeps the post's error to itself, so the dataset still being in edit is the
        // sign that the post failed.
        if (qryDetailLines_->isEditing())
            return false;
    }
    if (!qryDetailLines_->hasHeldChanges())
        return true;
    // writePending is given the link column by its position, together with the header's number
    // that the rows are to carry.
    int linkColumn = -1;
    for (int c = 0; c < qryDetailLines_->fieldDefs().size(); ++c)
        if (qryDetailLines_->fieldDefs().at(c).name == kCatalogueNo)
            linkColumn = c;
    const QVariant number = qryMasterEntry_->fieldByName(kCatalogueNo).value();
    // Set only after the commit. An error inside RunHandler does not come out of it, so this flag
    // is how the code below learns of it.
    bool stored = false;
    core::RunHandler([&] {
        try {
            {
                // The inner block ends the unit of work before pendingStored is called: held
                // changes count as stored only once the commit has succeeded. An exception on the
                // way skips both and goes to the catch, which tells the dataset before passing the
                // error on.
                db::UnitOfWork unit(qryDetailLines_->updateTransaction());
                qryDetailLines_->writePending(linkColumn, number);
                unit.commit();
            }
            qryDetailLines_->pendingStored();
            stored = true;
        } catch (...) {
            qryDetailLines_->pendingDropped();
            throw;
        }
    });
    if (!stored)
        return false;
    readLines();
    // The header's day of its last change is the database's.
    if (qryMasterEntry_->isActive() && !qryMasterEntry_->isEditing() && qryMasterEntry_->recNo() >= 0)
        core::RunHandler([this] { qryMasterEntry_->refreshRecord(); });
    updateActions();
    return true;
}

// The open row is cancelled first, then the posted rows are discarded. The dataset is left closed,
// which also clears the ticks; a caller that still needs lines has to call readLines.
void TfrmSupplierCatalogues::dropPendingLines()
{
    if (qryDetailLines_->isEditing())
        qryDetailLines_->cancel();
    qryDetailLines_->discardHeld();
    qryDetailLines_->close();
}

// True means the caller may go on, not that lines are open: after Yes they have been saved and
// read again, after No they are closed. False comes only from a save that failed.
bool TfrmSupplierCatalogues::resolvePendingLines()
{
    if (!linesPending())
        return true;
    if (yes(kPendingQuestion))
        return SaveLines();
    dropPendingLines();
    return true;
}

void TfrmSupplierCatalogues::readLines()
{
    const QVariant number = qryMasterEntry_->fieldByName(kCatalogueNo).value();
    // The same catalogue read again comes back to its line; another one
    // starts at its first (a search for a line it does not hold would read
    // every one of its lines).
    const bool same = qryDetailLines_->isActive() && db::sameValue(qryDetailLines_->param(kCatalogueNo), number);
    // The key is taken while the old rows are still open, and the comparison above uses the old
    // parameter; both have to come before setParam and close.
    const QVariant at = same && qryDetailLines_->recNo() >= 0 ? lineKey(qryDetailLines_->recNo()) : QVariant();
    qryDetailLines_->setParam(kCatalogueNo, number);
    qryDetailLines_->close();
    qryDetailLines_->open();
    if (!db::isNullValue(at))
        qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), at);
}

// ----------------------------------------------------------------- commands

void TfrmSupplierCatalogues::ConvertSelectedCodes()
{
    if (!qryDetailLines_->isActive())
        return;
    // Items are made of stored lines: what is held is saved or dropped
    // first, as the user says, never lost unseen when the lines are read
    // again afterwards.
    if (qryDetailLines_->isEditing()) {
        common::PostDataSetWithRetry(*qryDetailLines_);
        if (qryDetailLines_->isEditing())
            return;
    }
    // Both answers to the pending question close the dataset, by rereading or by dropping, and
    // closing clears m_selected. The copy brings the ticks back once lines are open again.
    const QSet<QString> ticked = m_selected;
    if (!resolvePendingLines())
        return;
    if (!qryDetailLines_->isActive())
        readLines();
    // A key of a dropped new line may come back with the copy; it matches no row and so adds no
    // code below.
    m_selected = ticked;
    const QVariant current = qryDetailLines_->recNo() >= 0 ? lineKey(qryDetailLines_->recNo()) : QVariant();
    // Ticked lines may lie beyond the rows loaded so far, and the loop sees only loaded ones.
    qryDetailLines_->fetchAll();
    QStringList codes;
    for (int row = 0; row < qryDetailLines_->recordCount(); ++row)
        if (isSelected(row))
            codes << db::variantText(qryDetailLines_->valueAt(row, kCatalogueCode));
    const QString name = common::EntryText(qryMasterEntry_, kCatalogueName);
    core::ShowProgress(QStringLiteral("Converting ..."), int(codes.size()), true);
    // Needed after success and after a stop alike: the reread shows the items linked so far, and
    // the cursor goes back to the line where the user was. Only a full run goes on to the
    // completion message.
    const auto finish = [&] {
        core::HideProgress();
        readLines();
        SelectAllCodes(false);
        if (!db::isNullValue(current))
            qryDetailLines_->locate(QStringLiteral("SYSUNIQUEID"), current);
    };
    try {
        // UpdateProgress returning false is what makes ConvertCatalogueCodes stop with its
        // cancelled error.
        ConvertCatalogueCodes(codes, name, [](int Converted) { return core::UpdateProgress(Converted); });
    } catch (...) {
        // What was made before the stop stays made, and shows.
        finish();
        throw;
    }
    finish();
    core::ShowMessageDialog(QStringLiteral("Conversion Complete"), core::MsgKind::Information, ui::BtnOK);
}

void TfrmSupplierCatalogues::ImportCatalogueFromFile()
{
    // There must be a header on the screen, either a stored record or a new one still being typed.
    if (!qryMasterEntry_->isActive() || (qryMasterEntry_->recNo() < 0 && !qryMasterEntry_->isEditing()))
        return;
    // The lines need their catalogue's number: the header is stored first.
    if (qryMasterEntry_->isEditing()) {
        common::PostDataSetWithRetry(*qryMasterEntry_);
        if (qryMasterEntry_->isEditing())
            return;
    }
    // The wizard writes the file's rows itself: what is held here is
    // saved or dropped first.
    if (!resolvePendingLines())
        return;
    // The lines can be closed here, as after a dropped change, or still belong to the catalogue
    // shown before; the wizard is handed this dataset and needs it open on the right one.
    if (!qryDetailLines_->isActive() || qryDetailLines_->param(kCatalogueNo) != qryMasterEntry_->fieldByName(kCatalogueNo).value())
        readLines();
    // The field that ties the rows to the catalogue, the catalogue purpose,
    // the lines, no table page, the mode page, append, the file type,
    // file name and rows chosen in the wizard.
    {
        // While set, beforeEdit lets linked lines be changed. The guard resets it even when the
        // wizard throws; otherwise those lines would stay open to editing by hand.
        m_importing = true;
        const auto done = qScopeGuard([this] { m_importing = false; });
        core::CallOpenRoutine(QStringLiteral("ShowImportWizard"),
                              {kCatalogueNo, 0, QVariant::fromValue<QObject *>(qryDetailLines_), false, true, 0, -1,
                               QString(), -1, -1},
                              QStringLiteral("Data Importing"));
    }
    // Rows the wizard left held are written now, and SaveLines reads the lines again itself. With
    // none held, a plain reread shows what is in the database.
    if (qryDetailLines_->hasHeldChanges())
        SaveLines();
    else
        readLines();
    // The import may have brought the catalogue its first lines or removed its last, which decides
    // whether the supplier can be changed.
    applyEnabling();
}

// ---------------------------------------------------------- pages, actions

bool TfrmSupplierCatalogues::pricingShown() const
{
    return pcMaster->currentWidget() == tsEntry && pcDetail && pcDetail->currentWidget() == tsPricingLevels;
}

// The pricing rows have no page of their own in the base class, so its commands are pointed at
// them here while their tab is in front.
db::SqlDataSet *TfrmSupplierCatalogues::actionDataSet() const
{
    if (pricingShown())
        return qryCataloguePrices_;
    return TRecordScreen::actionDataSet();
}

void TfrmSupplierCatalogues::acAddExecute()
{
    if (!pricingShown()) {
        TRecordScreen::acAddExecute();
        return;
    }
    core::RunHandler([this] {
        // A rule belongs to a stored catalogue.
        if (qryMasterEntry_->isEditing() && !saveEntry())
            return;
        if (qryMasterEntry_->recNo() < 0)
            return;
        if (!qryCataloguePrices_->isActive())
            qryCataloguePrices_->open();
        // A rule still being typed is posted before the next one is added; if it is refused, the
        // user stays on it.
        if (qryCataloguePrices_->isEditing()) {
            common::PostDataSetWithRetry(*qryCataloguePrices_);
            if (qryCataloguePrices_->isEditing())
                return;
        }
        common::AppendDataSetRecord(*qryCataloguePrices_);
    });
}

void TfrmSupplierCatalogues::acCancelExecute()
{
    // The screen has one lines page, index 0, so any other value means Cancel was pressed
    // elsewhere and the base class handles it.
    if (linesPageShown() != 0) {
        TRecordScreen::acCancelExecute();
        return;
    }
    // The grid is not redrawn row by row while its lines go back.
    qryDetailLines_->disableControls();
    const auto enable = qScopeGuard([this] { qryDetailLines_->enableControls(); });
    // Cancel works in two steps: with a row in edit it undoes only that row, and pressed again it
    // offers to give up all the held changes.
    if (qryDetailLines_->isEditing()) {
        TRecordScreen::acCancelExecute();
        return;
    }
    // Held lines given up: the lines as they are stored.
    if (!qryDetailLines_->hasHeldChanges() || !common::CancelConfirmed())
        return;
    dropPendingLines();
    core::RunHandler([this] { readLines(); });
    updateActions();
}

void TfrmSupplierCatalogues::acDeleteExecute()
{
    if (linesPageShown() != 0) {
        TRecordScreen::acDeleteExecute();
        return;
    }
    // As in Cancel, the controls are switched off around the work, and the guard switches them on
    // again even if deleting throws.
    qryDetailLines_->disableControls();
    const auto enable = qScopeGuard([this] { qryDetailLines_->enableControls(); });
    TRecordScreen::acDeleteExecute();
}

void TfrmSupplierCatalogues::acSaveExecute()
{
    // On the lines page Save means writing the held lines, which the base class's save does not do
    // as SaveLines does: one unit of work and a fresh reading.
    if (linesPageShown() == 0) {
        SaveLines();
        return;
    }
    TRecordScreen::acSaveExecute();
}

void TfrmSupplierCatalogues::updateActions()
{
    // The base class sets its own actions first; what follows adjusts acSave and acCancel
    // afterwards and would be overwritten in the other order.
    TRecordScreen::updateActions();
    const bool onLines = linesPageShown() == 0;
    if (acSelectAll) {
        for (TAction *a : {acSelectAll, acDeSelectAll, acConvert}) {
            a->setVisible(onLines);
            a->setEnabled(onLines && qryDetailLines_->isActive());
        }
    }
    // Held lines wait for Save (and may be given up with Cancel).
    if (onLines && acSave && qryDetailLines_ && qryDetailLines_->hasHeldChanges()) {
        acSave->setEnabled(true);
        acCancel->setEnabled(true);
    }
    // A file of lines for the catalogue shown (a new one is stored first).
    if (acImport) {
        const bool shown = pcMaster->currentWidget() != tsList;
        acImport->setVisible(shown);
        // A header still being inserted counts too, since ImportCatalogueFromFile stores it before
        // opening the wizard.
        acImport->setEnabled(shown && qryMasterEntry_->isActive()
                             && (qryMasterEntry_->recNo() >= 0 || qryMasterEntry_->isEditing()));
    }
}

// False answers that the page may not be left: the open line could not be posted or the held lines
// could not be saved.
bool TfrmSupplierCatalogues::pageLeaving(QWidget *Left, QWidget *Shown)
{
    Q_UNUSED(Left);
    // Back on the list another catalogue may be opened: held lines are
    // settled before that.
    if (Shown == tsList) {
        // The row in edit is posted first, so that it is among the held lines the question is
        // about.
        if (qryDetailLines_->isEditing()) {
            core::RunHandler([this] { common::PostDataSetWithRetry(*qryDetailLines_); });
            if (qryDetailLines_->isEditing())
                return false;
        }
        if (!resolvePendingLines())
            return false;
    }
    return TRecordScreen::pageLeaving(Left, Shown);
}

void TfrmSupplierCatalogues::linesShown(int Index)
{
    Q_UNUSED(Index);
    const QVariant number = qryMasterEntry_->fieldByName(kCatalogueNo).value();
    core::RunHandler([&] {
        // Lines are read only when they are closed or belong to another catalogue. Coming back to
        // the page with the same catalogue keeps held changes, ticks and the current row.
        if (!qryDetailLines_->isActive() || !db::sameValue(qryDetailLines_->param(kCatalogueNo), number)) {
            if (qryDetailLines_->isActive() && !resolvePendingLines())
                return;
            readLines();
        }
    });
    common::SetGridCurrencyFormats(DBViewLines, false, false);
    updateActions();
}

void TfrmSupplierCatalogues::newLineDefaults(int Index, db::DataSet &Row)
{
    Q_UNUSED(Index);
    // A new line takes its catalogue number and currency from the header, so the header must have
    // its number by then.
    Row.fieldByName(kCatalogueNo).setValue(qryMasterEntry_->fieldByName(kCatalogueNo).value());
    Row.fieldByName(kCurrency).setValue(qryMasterEntry_->fieldByName(kCurrency).value());
    // The cursor goes to the code cell of the new row, wherever the user has moved that column, so
    // typing starts with the code.
    if (TGridColumn *code = DBViewLines->columnByFieldName(kCatalogueCode)) {
        DBViewLines->setFocus();
        const int row = Row.recNo();
        DBViewLines->setCurrentIndex(DBViewLines->model()->index(row, code->position()));
    }
}

void TfrmSupplierCatalogues::recordShown()
{
    applyEnabling();
}

void TfrmSupplierCatalogues::applyEnabling()
{
    // The supplier of a catalogue with lines stays the one they came from.
    if (auto *supplier = component<QWidget>(QStringLiteral("edtSupplier"))) {
        // The supplier is open for a new catalogue, and for a stored one only while it has no
        // stored lines. If catalogue 12 has one line, the query gives 1 and the field is locked;
        // with none it gives null and the field stays open. Lines still held do not count, and the
        // query is skipped for an insert or a header without a number.
        bool allowed = qryMasterEntry_->state() == db::DataSetState::Insert;
        if (!allowed && qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0) {
            const QVariant number = qryMasterEntry_->fieldByName(kCatalogueNo).value();
            allowed = db::isNullValue(number)
                      || db::selectValue(*dataContext().database,
                                         QStringLiteral("select first 1 1 from CATALOGUELINES where CATALOGUENO = :N"),
                                         {{QStringLiteral("N"), number}}, dataContext().readTransaction)
                             .isNull();
        }
        supplier->setEnabled(allowed);
    }
    updateActions();
}

void TfrmSupplierCatalogues::closeEvent(QCloseEvent *event)
{
    // Held lines are asked about with the header: one question.
    if (linesPending()) {
        // Yes saves the lines and then the header, and a failure of either keeps the screen open.
        // No gives up both, so the base class finds no header edit left to ask about.
        if (yes(kPendingQuestion)) {
            if (!SaveLines()) {
                event->ignore();
                return;
            }
            if (qryMasterEntry_->isEditing() && !saveEntry()) {
                event->ignore();
                return;
            }
        } else {
            dropPendingLines();
            if (qryMasterEntry_->isEditing())
                qryMasterEntry_->cancel();
        }
    }
    TRecordScreen::closeEvent(event);
}

// --------------------------------------------------------------- open

void ShowSupplierCatalogues()
{
    common::OpenScreen(frmSupplierCatalogues);
}

// Makes the screen available by name to callers that do not know this class, the way this file
// itself opens "ShowImportWizard". Arguments are ignored and the result is empty.
void RegisterSupplierCatalogues()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowSupplierCatalogues"), [](const QVariantList &) {
        ShowSupplierCatalogues();
        return QVariant();
    });
}

} // namespace items
