/*
 * Declares the contract screen as a specification for the base record screen, then attaches to the
 * finished grids and data sets the behaviour a declaration cannot hold. The current product row
 * steers the lines: its changes run productFollows, which shows or hides the forecast page and
 * picks the lookup of the code column. A contract being inserted passes through validateEntry,
 * which gets its number from GetPricingContractNoStatus; when that reports an existing contract,
 * the save is given up and replaceByExisting is queued to show it. Product rows have their own
 * checks in beforePost, apart from the contract's.
 */
#include "items/pricing/frmspecialpricing.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/frmsubform.h"
#include "common/generators.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QDate>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

namespace items {

namespace {

using namespace ui;

const QString kContractNo = QStringLiteral("PRICINGCONTRACTNO");
const QString kRowNo = QStringLiteral("SPECIALPRICINGNO");
const QString kPricingFor = QStringLiteral("CUSTOMERPRICINGFOR");
const QString kSelection = QStringLiteral("CUSTOMERSELECTION");
const QString kKind = QStringLiteral("ITEMORDESCRIPTOR");
const QString kCodeFor = QStringLiteral("CODEPRICINGFOR");
const QString kCode = QStringLiteral("CODESELECTION");
// These texts are at once what the user picks and what the rows hold. Rules, defaults and checks
// compare them letter for letter, so a changed wording would no longer match rows already stored.
const QString kSpecificCustomer = QStringLiteral("Specific Customer");
const QString kPriceLevelCustomers = QStringLiteral("Customers with Price Level");
const QString kAllCustomers = QStringLiteral("All Customers");
const QString kSpecificItem = QStringLiteral("Specific Item");
const QString kSpecificDescriptor = QStringLiteral("Specific Descriptor");

// Becomes null by itself when the screen is destroyed, so the next opening does not meet a
// dangling pointer.
QPointer<TfrmSpecialPricing> frmSpecialPricing;

// The texts here and in descriptorChoices are written out again in allCodes, in beforePost and in
// the constants above; a change to one has to reach them all.
const QStringList &itemChoices()
{
    static const QStringList l{"Specific Item", "Items with Pricing Group", "All Items"};
    return l;
}
const QStringList &descriptorChoices()
{
    static const QStringList l{"Specific Descriptor", "Descriptors with Pricing Group", "All Descriptors"};
    return l;
}

// True when the choice covers every code of its kind, so that a selection has no meaning. A blank
// choice counts as false.
bool allCodes(const QString &CodeFor)
{
    return CodeFor == QLatin1String("All Items") || CodeFor == QLatin1String("All Descriptors");
}

// The last value is the fallback: it serves both pricing group choices, and also "All" rows, blank
// choices and an empty grid. For "All" rows it has no effect, because bindProducts makes their
// code cell read-only.
int codeLookup(const QString &CodeFor)
{
    if (CodeFor == kSpecificItem)
        return 1004;
    if (CodeFor == kSpecificDescriptor)
        return 1010;
    return 1009;
}

// The customer lookup given here is only the starting one: a rule in contractSpec swaps it when
// the contract is for a price level.
const FormSpec kContractDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {
        {.name = "grpContract", .fields = {
            readOnlyField("edtContractNo", "PRICINGCONTRACTNO", "Contract No"),
            editField("edtReference", "SPECIALPRICINGREFERENCE", "Reference", 50),
            comboField("cbxStatus", "SPECIALPRICINGSTATUS", "Status", "ACTIVE_INACTIVE"),
            comboField("cbxPricingFor", "CUSTOMERPRICINGFOR", "Pricing is For", QString()),
            {.name = "edtCustomerLookup", .field = "CUSTOMERSELECTION", .kind = FieldKind::Lookup, .caption = "Customer",
             .lookup = 1015, .labelName = "lblCustomerSel"},
            {.name = "edtStartDate", .field = "SPECIALPRICINGSTARTDATE", .kind = FieldKind::Date, .caption = "Start Date"},
            {.name = "edtFinishDate", .field = "SPECIALPRICINGFINISHDATE", .kind = FieldKind::Date,
             .caption = "Finish Date"}}}}},
    {.name = "tsNotes", .caption = "Notes", .tabs = "pcNotes", .groups = {{.fields = {
        fieldOf(FieldKind::Memo, "memNotes", "SPECIALPRICINGNOTES")}}}}}};

// The list by the company's style: the product rows for "By Product", the
// contracts otherwise; each row leads to its contract.
ui::ScreenDeclaration contractList()
{
    // Read each time the specification is built, so a changed style shows when the screen is next
    // created. Anything but "By Product", a blank included, gives the list of contracts.
    const QString style = db::selectValue(core::companyDatabase(),
                                          QStringLiteral("select first 1 SPECIALPRICINGSTYLE from PRICINGRULES"), {},
                                          core::companyReadTransaction())
                              .toString();
    ui::ScreenDeclaration list;
    if (style == QLatin1String("By Product")) {
        // Each row carries the header's SYSUNIQUEID, so a contract with three product rows is
        // listed three times and all three open the same contract. The inner join leaves out
        // contracts that have no product row. The select is wrapped as L because both tables have
        // a SPECIALPRICINGSTATUS: outside the wrapping the bare name used by the status filter
        // below has one meaning.
        list = common::MasterList(
            QStringLiteral("SPECIALPRICINGHEADER"),
            QStringLiteral("select * from (select H.SYSUNIQUEID, P.PRICINGCONTRACTNO, P.SPECIALPRICINGNO, "
                           "P.SPECIALPRICINGREFERENCE, P.SPECIALPRICINGSTATUS, P.SPECIALPRICINGSTARTDATE, "
                           "P.SPECIALPRICINGFINISHDATE from SPECIALPRICING P join SPECIALPRICINGHEADER H "
                           "on H.PRICINGCONTRACTNO = P.PRICINGCONTRACTNO) L order by PRICINGCONTRACTNO, SPECIALPRICINGNO"),
            {{"PRICINGCONTRACTNO", "Contract No", 90}, {"SPECIALPRICINGNO", "Special Pricing No", 110},
             {"SPECIALPRICINGREFERENCE", "Reference", 220}, {"SPECIALPRICINGSTATUS", "Status", 80},
             {"SPECIALPRICINGSTARTDATE", "Start Date", 100}, {"SPECIALPRICINGFINISHDATE", "Finish Date", 100}});
    } else {
        list = common::MasterList(
            QStringLiteral("SPECIALPRICINGHEADER"),
            QStringLiteral("select SYSUNIQUEID, PRICINGCONTRACTNO, SPECIALPRICINGREFERENCE, SPECIALPRICINGSTATUS, "
                           "SPECIALPRICINGSTARTDATE, SPECIALPRICINGFINISHDATE from SPECIALPRICINGHEADER "
                           "order by PRICINGCONTRACTNO"),
            {{"PRICINGCONTRACTNO", "Contract No", 90}, {"SPECIALPRICINGREFERENCE", "Reference", 220},
             {"SPECIALPRICINGSTATUS", "Status", 80}, {"SPECIALPRICINGSTARTDATE", "Start Date", 100},
             {"SPECIALPRICINGFINISHDATE", "Finish Date", 100}});
    }
    common::ExcludeStatusUnlessAsked(list, QStringLiteral("Include In-Active Status"),
                                     QStringLiteral("SPECIALPRICINGSTATUS<>'InActive'"));
    return list;
}

} // namespace

common::RecordScreenSpec TfrmSpecialPricing::contractSpec()
{
    common::RecordScreenSpec s{.formName = "frmSpecialPricing", .caption = "Special Pricing"};
    s.list = contractList();
    s.detail = kContractDetail;
    s.codeField = kContractNo;
    s.storeName = QStringLiteral("SpecialPricing");
    s.reportsAction = QStringLiteral("acBTNSpecialPricingReports");
    s.reportsMenu = QStringLiteral("pumnuSpecialPricingReports");
    s.links = {{.action = "acItemPricing"}, {.action = "acDescriptorPricing"}, {.action = "acPriceInquiry"}};
    s.listAfterCancelledInsert = true;
    // The finish is 365 days on, not the same date next year: a contract begun on 1 January 2024,
    // a leap year, is given 31 December 2024.
    s.defaults = [](db::DataSet &entry, const QString &) {
        entry.fieldByName(QStringLiteral("SPECIALPRICINGSTATUS")).setValue(QStringLiteral("Active"));
        entry.fieldByName(kPricingFor).setValue(kSpecificCustomer);
        entry.fieldByName(QStringLiteral("SPECIALPRICINGSTARTDATE")).setValue(QDate::currentDate());
        entry.fieldByName(QStringLiteral("SPECIALPRICINGFINISHDATE")).setValue(QDate::currentDate().addDays(365));
    };
    // The selection names a customer or a price level, or nobody.
    s.rules = {EnablingRule{.targets = {"edtCustomerLookup"}, .fields = {kPricingFor},
                            .predicate = [](db::DataSet &d) { return d.fieldByName(kPricingFor).asString() != kAllCustomers; }},
               EnablingRule{.targets = {"edtCustomerLookup"}, .effect = RuleEffect::Apply, .fields = {kPricingFor},
                            .predicate = [](db::DataSet &d) {
                                return d.fieldByName(kPricingFor).asString() == kPriceLevelCustomers;
                            },
                            .apply = [](QObject *target, bool level) {
                                // The tag selects the lookup behind the button. The rule sets it
                                // both ways, so going back from a price level to a customer
                                // restores 1015. The cast is unchecked: the target has to stay a
                                // TButtonEdit.
                                static_cast<TButtonEdit *>(target)->setTag(level ? 1000 : 1015);
                            }},
               captionFollows(QStringLiteral("lblCustomerSel"), {kPricingFor},
                              [](db::DataSet &d) { return d.fieldByName(kPricingFor).asString() == kPriceLevelCustomers; },
                              QStringLiteral("Price Level"), QStringLiteral("Customer"))};
    ui::ColumnDecl kind = common::SubformComboColumn(kKind, QStringLiteral("Item or Descriptor"), QString(), 110);
    kind.properties.items = {QStringLiteral("Items"), QStringLiteral("Descriptors")};
    ui::ColumnDecl codeFor = common::SubformComboColumn(kCodeFor, QStringLiteral("Pricing is For"), QString(), 170);
    // Only the starting choices; bindProducts replaces them for each row according to its kind.
    // The lookup number of the code column below is likewise a start, changed by productFollows.
    codeFor.properties.items = itemChoices();
    ui::ColumnDecl code = common::SubformLookupColumn(kCode, QStringLiteral("Lookup Selection"), 1004, 130);
    ui::ColumnDecl unit{"CODEUNIT", "Unit", 70, 3000};
    // The text repeats the data set name given to the Products page and the name of the code
    // field, so renaming either means changing it here too.
    unit.properties = core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS1;qryProducts_;CODESELECTION;"));
    ui::ColumnDecl discount = common::SubformComboColumn(QStringLiteral("DISCOUNTORPRICE"),
                                                         QStringLiteral("Discount or Fixed Price"), QString(), 120);
    discount.properties.items = {QStringLiteral("Discount"), QStringLiteral("Fixed Price")};
    ui::ColumnDecl currency = common::SubformLookupColumn(QStringLiteral("CURRENCYCODE"), QStringLiteral("Currency"), 1137, 70);
    ui::ColumnDecl notes{"LINEPRICINGNOTES", "Line Notes", 200};
    notes.properties.kind = ui::EditorKind::Memo;
    ui::ColumnDecl site = common::SubformLookupColumn(QStringLiteral("SITENAME"), QStringLiteral("Site"), 1018);
    const auto strip = [](db::DataSet &entry) {
        return common::EntryText(&entry, kPricingFor) + QStringLiteral("  ") + common::EntryText(&entry, kSelection)
               + QStringLiteral("  ") + common::EntryText(&entry, QStringLiteral("SPECIALPRICINGSTARTDATE"))
               + QStringLiteral(" - ") + common::EntryText(&entry, QStringLiteral("SPECIALPRICINGFINISHDATE"));
    };
    // The position in this list is the Index used by linesDataSet, newLineDefaults and linesShown:
    // 0 is Products, 1 is Forecast. Forecast follows page 0 and is linked by SPECIALPRICINGNO, so
    // it shows the rows of the current product row, not those of the whole contract. SYSUNIQUEID
    // in its order keeps rows of the same date in a fixed sequence.
    s.linesPages = {
        {.page = "tsProducts", .caption = "Products", .frame = "gbProducts", .dataSet = "qryProducts_",
         .table = "SPECIALPRICING", .linkField = "PRICINGCONTRACTNO", .orderBy = "SPECIALPRICINGNO",
         .columns = {{"SPECIALPRICINGNO", "Special Pricing No", 100}, kind, codeFor, code, unit,
                     {"SPECIALPRICEQTY", "Price Qty", 70}, discount, {"SPECIALPRICINGVALUE", "Value", 80}, currency,
                     {"CODEDESCRIPTION", "Description", 200}, notes},
         .grid = "cxGridLines", .view = "DBViewLines", .frameCaption = strip},
        {.page = "tsForecast", .caption = "Forecast", .frame = "gbForecast", .dataSet = "qryForecast_",
         .table = "SPECIALPRICINGFORECAST", .linkField = "SPECIALPRICINGNO", .orderBy = "FORECASTDATE, SYSUNIQUEID",
         .columns = {{"ITEMCODE", "Item Code", 120}, {"CODEDESCRIPTION", "Description", 220},
                     {"FORECASTDATE", "Date", 100}, {"FORECASTQTY", "Qty", 80}, site},
         .grid = "cxGridForecast", .view = "DBEntryView", .frameCaption = strip, .followsLinesPage = 0}};
    return s;
}

TfrmSpecialPricing::TfrmSpecialPricing(QWidget *parent) : TRecordScreen(contractSpec(), parent)
{
    resize(1000, 640);
    // The base constructor has already built the pages from the specification; these members are
    // further names for its objects, fetched by position. Everything below relies on them being
    // set first.
    qryProducts_ = linesDataSet(0);
    qryForecast_ = linesDataSet(1);
    DBViewLines = linesView(0);
    DBEntryView = linesView(1);
    tsProducts = linesPage(0);
    tsForecast = linesPage(1);
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memNotes")));
    // The specification gives this combo no source of values, so they are supplied here, from the
    // same constants the rules compare with.
    component<ui::TDBComboBox>(QStringLiteral("cbxPricingFor"))->setValues({kSpecificCustomer, kPriceLevelCustomers, kAllCustomers});
    // Code fills these two: beforePost draws the number, and a change of the code brings the
    // description.
    for (const char *field : {"SPECIALPRICINGNO", "CODEDESCRIPTION"})
        DBViewLines->columnByFieldName(QLatin1String(field))->readOnly = true;
    // Both are copied from the product row by newLineDefaults, so a forecast cannot drift to
    // another item by typing.
    for (const char *field : {"ITEMCODE", "CODEDESCRIPTION"})
        DBEntryView->columnByFieldName(QLatin1String(field))->readOnly = true;
    bindProducts();
    // A contract saved into an empty list is listed, and the list goes to it.
    qryMasterEntry_->afterPost = [this](db::DataSet &) { listSavedRecordIfListEmpty(); };
    // Three events can change what the current product row allows: moving to another row, editing
    // a field of it, and moving to another contract, which may have no product rows at all. The
    // direct call at the end sets the first state without waiting for a signal.
    connect(qryProducts_, &db::DataSet::currentRowChanged, this, [this] { productFollows(); });
    connect(qryProducts_, &db::DataSet::fieldChanged, this, [this](const QString &) { productFollows(); });
    connect(qryMasterEntry_, &db::DataSet::currentRowChanged, this, [this] { productFollows(); });
    productFollows();
}

// Installs the hooks of the product grid and its data set. qryProducts_ and DBViewLines must be
// set before it is called.
void TfrmSpecialPricing::bindProducts()
{
    // The choices of a row follow whether it prices items or descriptors.
    DBViewLines->columnByFieldName(kCodeFor)->rowProperties = [this](int row, ui::EditorProperties &properties) {
        // Looks at the row being asked about, not the current one, so item rows and descriptor
        // rows can stand side by side with different lists. A row with no kind yet gets the item
        // choices.
        properties.items = qryProducts_->valueAt(row, kKind).toString() == QLatin1String("Descriptors")
                               ? descriptorChoices()
                               : itemChoices();
    };
    // All items or all descriptors need no selection.
    DBViewLines->columnByFieldName(kCode)->cellStyle = [this](int row, ui::TGridColumn::CellStyle &style) {
        if (allCodes(qryProducts_->valueAt(row, kCodeFor).toString())) {
            style.readOnly = true;
            style.notApplicable = true;
        }
    };
    // Keeps the fields of a product row in step: the kind may reset the choice, an "All" choice
    // clears the code, and the code fills or empties the unit and description.
    qryProducts_->onFieldChange = [](db::DataSet &row, db::Field &f) {
        if (f.name() == kKind) {
            // Another kind of code: its own choices, from the first.
            const bool descriptors = f.asString() == QLatin1String("Descriptors");
            // A choice that already suits the new kind is left alone. A row at "All Items"
            // switched to Descriptors goes to "Specific Descriptor", since "All Items" is not
            // among the descriptor choices.
            if (!(descriptors ? descriptorChoices() : itemChoices()).contains(row.fieldByName(kCodeFor).asString()))
                row.fieldByName(kCodeFor).setValue(descriptors ? kSpecificDescriptor : kSpecificItem);
        } else if (f.name() == kCodeFor && allCodes(f.asString()) && !row.fieldByName(kCode).isNull()) {
            row.fieldByName(kCode).clear();
        } else if (f.name() == kCode) {
            // The unit and description of the code priced; none for a group.
            const QString codeFor = row.fieldByName(kCodeFor).asString();
            const bool specific = codeFor == kSpecificItem || codeFor == kSpecificDescriptor;
            // A kind that is not set is treated as items, as in the choices of the grid.
            const bool items = row.fieldByName(kKind).asString() != QLatin1String("Descriptors");
            QString unit, description;
            if (specific && !f.asString().trimmed().isEmpty()) {
                const QString table = items ? QStringLiteral("ITEMMASTER") : QStringLiteral("DESCRIPTORMASTER");
                const QString key = items ? QStringLiteral("ITEMCODE") : QStringLiteral("DESCRIPTORCODE");
                unit = core::GetFieldValueByKey(table, items ? QStringLiteral("ITEMUNIT") : QStringLiteral("DESCRIPTORUNIT"),
                                                f.asString(), key);
                description = core::GetFieldValueByKey(
                    table, items ? QStringLiteral("ITEMDESCRIPTION") : QStringLiteral("DESCRIPTORDESCRIPTION"),
                    f.asString(), key);
            }
            // Empty text is stored as null, so clearing the code also wipes what the previous code
            // had filled in. A description of 130 characters is cut to its first 100.
            row.fieldByName(QStringLiteral("CODEUNIT")).setValue(unit.isEmpty() ? QVariant() : QVariant(unit));
            row.fieldByName(QStringLiteral("CODEDESCRIPTION"))
                .setValue(description.isEmpty() ? QVariant() : QVariant(description.left(100)));
        }
    };
    qryProducts_->beforePost = [](db::DataSet &row) {
        // Only a row without a number draws one, so an edited row keeps the number its forecasts
        // are linked by. It is set before the checks: a row refused below already has its number
        // at the next try.
        if (row.fieldByName(kRowNo).isNull())
            row.fieldByName(kRowNo).setValue(common::GetNextGeneratorValue(kRowNo, 1));
        // Any code at all satisfies the checks. From here on the code is blank, which is refused
        // for a specific code or a pricing group and accepted for the "All" choices.
        if (!row.fieldByName(kCode).asString().trimmed().isEmpty())
            return;
        const QString codeFor = row.fieldByName(kCodeFor).asString();
        // Throwing from beforePost is what keeps the row from being stored; the text tells the
        // user what to select.
        if (codeFor == kSpecificItem)
            throw core::RecordRefused(QStringLiteral("Please select an Item Code"));
        if (codeFor == QLatin1String("Items with Pricing Group")
            || codeFor == QLatin1String("Descriptors with Pricing Group"))
            throw core::RecordRefused(QStringLiteral("Please select a Price Group"));
        if (codeFor == kSpecificDescriptor)
            throw core::RecordRefused(QStringLiteral("Please select an Descriptor Code"));
    };
}

// Fills a new row before the user sees it; Index 0 is a product row, otherwise it is a forecast of
// the current product row.
void TfrmSpecialPricing::newLineDefaults(int Index, db::DataSet &Row)
{
    if (Index == 0) {
        // The product row's own copy of the contract's terms.
        for (const char *field : {"SPECIALPRICINGREFERENCE", "SPECIALPRICINGSTATUS", "SPECIALPRICINGSTARTDATE",
                                  "SPECIALPRICINGFINISHDATE", "CUSTOMERPRICINGFOR", "CUSTOMERSELECTION",
                                  "SPECIALPRICINGNOTES"})
            Row.fieldByName(QLatin1String(field)).setValue(qryMasterEntry_->fieldByName(QLatin1String(field)).value());
        // Kind and choice have to be set as a matching pair, because the grid offers choices by
        // kind and the code lookup goes by the choice.
        Row.fieldByName(kKind).setValue(QStringLiteral("Items"));
        Row.fieldByName(kCodeFor).setValue(kSpecificItem);
        Row.fieldByName(QStringLiteral("DISCOUNTORPRICE")).setValue(QStringLiteral("Discount"));
        Row.fieldByName(QStringLiteral("SPECIALPRICINGVALUE")).setValue(0);
    } else {
        const QString code = common::EntryText(qryProducts_, kCode);
        // The forecast page is linked by SPECIALPRICINGNO alone, so the contract number has to be
        // copied here. Reading the description from ITEMMASTER is right only because
        // productFollows offers the page for a specific item.
        Row.fieldByName(kContractNo).setValue(qryProducts_->fieldByName(kContractNo).value());
        Row.fieldByName(QStringLiteral("ITEMCODE")).setValue(code);
        const QString description =
            core::GetFieldValueByKey(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMDESCRIPTION"), code,
                                     QStringLiteral("ITEMCODE"));
        Row.fieldByName(QStringLiteral("CODEDESCRIPTION")).setValue(description.left(100));
    }
}

// Brings the forecast page and the code lookup into line with the current product row. It may run
// at any time and as often as wanted, since it sets states and toggles nothing.
void TfrmSpecialPricing::productFollows()
{
    if (!tsForecast)
        return;
    // Forecasts are kept for one specific item only.
    const bool specificItem = common::EntryText(qryProducts_, kCodeFor) == kSpecificItem
                              && qryProducts_->isActive() && !qryProducts_->isEmpty();
    const int at = pcMaster->indexOf(tsForecast);
    // The page is left alone while the user is on it, because hiding the current tab would make Qt
    // jump to another one. The state is set again when linesShown reports the Products page.
    if (pcMaster->currentWidget() != tsForecast)
        pcMaster->setTabVisible(at, specificItem);
    // The tag belongs to the column and not to a row, so it has to be set anew whenever another
    // row becomes current or its choice changes.
    if (ui::TGridColumn *code = DBViewLines->columnByFieldName(kCode))
        code->setTag(codeLookup(common::EntryText(qryProducts_, kCodeFor)));
}

// Without this a customer code would stay behind and be taken for a price level. Clearing the
// selection cannot start a loop, because only a change of CUSTOMERPRICINGFOR passes the test.
void TfrmSpecialPricing::fieldChanged(db::Field &Field)
{
    // Another kind of customer: the selection chosen for the old one goes.
    if (Field.name() == kPricingFor && !qryMasterEntry_->fieldByName(kSelection).isNull())
        qryMasterEntry_->fieldByName(kSelection).clear();
}

// Returning false stops the save. The base checks come first, then the contract's required fields,
// and the number is asked for last, once the terms it depends on are complete.
bool TfrmSpecialPricing::validateEntry(db::DataSet &entry)
{
    if (!TRecordScreen::validateEntry(entry))
        return false;
    // A line or row saved on its page has checks of its own.
    if (&entry != qryMasterEntry_)
        return true;
    const QString pricingFor = entry.fieldByName(kPricingFor).asString();
    const bool blank = entry.fieldByName(kSelection).asString().trimmed().isEmpty();
    QString refusal;
    // Only the first thing missing is reported. "All Customers" needs no selection and goes
    // straight to the check of the reference.
    if (pricingFor == kSpecificCustomer && blank)
        refusal = QStringLiteral("Please select a Customer");
    else if (pricingFor == kPriceLevelCustomers && blank)
        refusal = QStringLiteral("Please select a Price Level");
    else if (entry.fieldByName(QStringLiteral("SPECIALPRICINGREFERENCE")).asString().trimmed().isEmpty())
        refusal = QStringLiteral("Please type a Reference");
    if (!refusal.isEmpty()) {
        core::ShowMessageDialog(refusal, core::MsgKind::Error, ui::BtnOK);
        return false;
    }
    // A stored contract keeps its number, even when its terms are edited; only a new one asks for
    // a number.
    if (entry.state() != db::DataSetState::Insert)
        return true;
    QString headerStatus;
    // The answer comes in two parts: the number is returned, and headerStatus says whether it
    // belongs to a contract that already exists.
    const int number = GetPricingContractNoStatus(
        pricingFor, entry.fieldByName(kSelection).asString(),
        entry.fieldByName(QStringLiteral("SPECIALPRICINGSTATUS")).asString(),
        entry.fieldByName(QStringLiteral("SPECIALPRICINGSTARTDATE")).asDateTime(),
        entry.fieldByName(QStringLiteral("SPECIALPRICINGFINISHDATE")).asDateTime(), headerStatus);
    entry.fieldByName(kContractNo).setValue(number);
    // The zero timer runs once control is back in the event loop, because cancelling the insert
    // here would take the record away from the save still working on it. The number is captured by
    // value, and with the screen as context the call is dropped if the screen is destroyed first.
    if (headerStatus == QLatin1String("Existing")) {
        // Not stored: the contract of these terms is shown instead, once
        // this save has given up.
        QTimer::singleShot(0, this, [this, number] { core::RunHandler([&] { replaceByExisting(number); }); });
        return false;
    }
    return true;
}

// Runs from the timer set in validateEntry, after the refused save has ended.
void TfrmSpecialPricing::replaceByExisting(int ContractNo)
{
    // The state is tested again because the call comes later: only an unfinished insert is thrown
    // away, not an edit of another contract.
    if (qryMasterEntry_->state() == db::DataSetState::Insert)
        qryMasterEntry_->cancel();
    // The list is read again before the search, so that a contract stored since it was last read
    // can be found. The move in the list comes before the Detail page is brought up.
    common::RefreshDataSet(*qryMaster_, false, false, false);
    qryMaster_->locate(kContractNo, ContractNo);
    pcMaster->setCurrentWidget(tsEntry);
    updateActions();
}

// Nothing open or nothing being edited counts as success, so a caller may go on in that case.
bool TfrmSpecialPricing::SaveSpecialPricingContract()
{
    if (!qryMasterEntry_->isActive() || !qryMasterEntry_->isEditing())
        return true;
    if (!editorsAllowSave(qryMasterEntry_))
        return false;
    common::PostDataSetWithRetry(*qryMasterEntry_);
    // Success is judged by the data set having left its editing state, so a post that leaves the
    // record in edit gives false.
    return !qryMasterEntry_->isEditing();
}

// Catches up on the tab state that productFollows leaves untouched while the forecast page is in
// front.
void TfrmSpecialPricing::linesShown(int Index)
{
    if (Index == 0)
        productFollows();
}

// The base sets the actions first; turned round, its result could overwrite the disabled Delete.
void TfrmSpecialPricing::updateActions()
{
    TRecordScreen::updateActions();
    // A contract is deleted from its list, never from its Detail page.
    if (acDelete && pcMaster && pcMaster->currentWidget() == tsEntry)
        acDelete->setEnabled(false);
}

void ShowSpecialPricing()
{
    common::OpenScreen(frmSpecialPricing);
}

} // namespace items
