/*
 * Builds the entry tabs under the receipt lines and keeps the current line consistent while it is
 * typed. Both receipt sheets, the additional fields and the allocations work from the screen's one
 * set of detail lines, so a sheet holds no data of its own. Field changes arrive at
 * lineFieldChanged; on a receipt without order a code change runs on through the code's fill and
 * the price to the supplier's side. Two flags stop the writes made on the way from being taken for
 * typing: m_filling drops them altogether, m_unitsGuard stops a quantity or price bouncing between
 * its two partners. applyStyle has to be called for the receipt's style, since m_forOrder decides
 * which of these rules run.
 */
#include "purchasing/receiptlinespage.h"

#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/recordscreen.h"
#include "core/messagedialog.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "documents/document.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "purchasing/allocations.h"
#include "purchasing/frmextlineprice.h"
#include "purchasing/frmpurchasereceipts.h"
#include "purchasing/receiptlines.h"
#include "purchasing/typedlinecode.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTimer>

namespace purchasing {

namespace {

// The decimals receipt lines keep their unit prices to.
constexpr int kReceiptPriceDecimals = 4;

// Gives empty text when the set is closed or has no current row. A negative record number is still
// accepted while the set is in edit, so that a line just begun can be read before it is stored.
QString receiptLineText(db::DataSet &Line, const char *Field)
{
    return Line.isActive() && (Line.recNo() >= 0 || Line.isEditing())
               ? Line.fieldByName(QLatin1String(Field)).asString().trimmed()
               : QString();
}

} // namespace

// Needs the screen's entry tabs and detail lines to exist already. Without the tabs nothing is
// built and the page pointers stay null, which is why applyStyle and others test them before use.
TReceiptLinesPage::TReceiptLinesPage(TfrmPurchaseReceipts *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("ReceiptLinesPage"));
    QTabWidget *pages = entry();
    if (!pages)
        return;
    tsReceiptsOrder = buildSheet("tsReceipts", true);
    tsReceiptsNoOrder = buildSheet("tsReceiptsNoOrder", false);
    // Attached to the code box of the sheet without order, the one place where a code is typed;
    // the order sheet shows its code read only. The callbacks look up the line and the supplier
    // when they are called, so they follow the current receipt.
    m_code = new TTypedLineCode(
        tsReceiptsNoOrder->findChild<ui::TButtonEdit *>(QStringLiteral("edtCodeNoOrder")), Screen,
        {.Line = [this]() -> db::DataSet & { return lines(); },
         .Supplier = [this] { return headerText("SUPPLIER"); },
         .Quietly =
             [this](const std::function<void()> &Write) {
                 // Writes made under this flag are ignored by lineFieldChanged, and the scope
                 // guard lowers it even if Write throws. The flag is not counted: a quiet section
                 // inside another would lower it too early for the outer one.
                 m_filling = true;
                 const auto done = qScopeGuard([this] { m_filling = false; });
                 Write();
             },
         .CodeChange = [this] { codeChanged(lines()); },
         .Picked = [this](bool Catalogue) { codePicked(Catalogue); }});
    buildAllocations();
    tsAdditionalFields = new QWidget(pages);
    tsAdditionalFields->setObjectName(QStringLiteral("tsLineAdditionalFields"));
    {
        auto *layout = new QVBoxLayout(tsAdditionalFields);
        using namespace ui;
        GroupSpec extra{.name = QStringLiteral("grpLineAdditional"), .columns = 2, .fields = {
            editField("edtLineAdditional1", "ADDITIONALFIELD_1", "Additional Field 1", 100),
            editField("edtLineAdditional2", "ADDITIONALFIELD_2", "Additional Field 2", 100),
            editField("edtLineAdditional3", "ADDITIONALFIELD_3", "Additional Field 3", 100),
            editField("edtLineAdditional4", "ADDITIONALFIELD_4", "Additional Field 4", 100)}};
        auto *body = new QWidget(tsAdditionalFields);
        // Bound to the same lines as the receipt sheets, so these boxes edit the current line and
        // are stored with it.
        TFormBuilder builder(&lines());
        builder.fillGroup(extra, body);
        layout->addWidget(body);
        layout->addStretch();
    }
    pages->addTab(tsAdditionalFields, QStringLiteral("Additional Fields"));
    pages->setMaximumHeight(230);

    // The alert bar under the lines: the line code's purchasing message.
    lblLineMessage = new QLabel(Screen);
    lblLineMessage->setObjectName(QStringLiteral("lblLineMessage"));
    lblLineMessage->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblLineMessage->hide();
    // Inserting at the tabs' own index pushes them one place down, which puts the message directly
    // above them.
    if (auto *column = qobject_cast<QBoxLayout *>(pages->parentWidget() ? pages->parentWidget()->layout() : nullptr))
        column->insertWidget(column->indexOf(pages), lblLineMessage);

    // Connected after the tabs are in place: adding a tab to an empty tab widget makes it current
    // and signals the change, which would run entryPageChanged before the pages are all built.
    connect(pages, &QTabWidget::currentChanged, this, [this](int) { core::RunHandler([this] { entryPageChanged(); }); });
    connect(&lines(), &db::DataSet::currentRowChanged, this, [this] { core::RunHandler([this] { lineScrolled(); }); });
}

QTabWidget *TReceiptLinesPage::entry() const
{
    return m_screen->lineEntryPages();
}

db::SqlDataSet &TReceiptLinesPage::lines() const
{
    return *m_screen->qryDetailLines_;
}

// Read afresh from the receipt's header at each call, so a supplier or currency changed after the
// page was built is used for the next fill or price.
QString TReceiptLinesPage::headerText(const char *Field) const
{
    return common::EntryText(m_screen->qryMasterEntry_, QLatin1String(Field)).trimmed();
}

// Makes one of the two receipt sheets. The controls of the sheet without order carry the suffix
// "NoOrder", for example edtCode becomes edtCodeNoOrder, so that a search by name over the whole
// screen tells the two sheets apart. Renaming a base name here also means changing the places that
// look it up, such as applyUnitEditability and lineScrolled.
QWidget *TReceiptLinesPage::buildSheet(const char *Name, bool ForOrder)
{
    QTabWidget *pages = entry();
    auto *sheet = new QWidget(pages);
    sheet->setObjectName(QLatin1String(Name));
    auto *layout = new QVBoxLayout(sheet);
    const QString suffix = ForOrder ? QString() : QStringLiteral("NoOrder");
    const auto named = [&suffix](const char *Base) { return (QLatin1String(Base) + suffix).toLatin1(); };
    using namespace ui;
    QList<FieldSpec> fields;
    // The names are kept in variables because the field makers take plain character pointers; the
    // bytes must outlive the building of the list, and some names are needed again below to find
    // the finished controls.
    const QByteArray lineNo = named("edtLineNo"), lineType = named("cbxLineType"), code = named("edtCode"),
                     unit = named("edtUnit"), tax = named("edtTaxCode"), description = named("edtDescription"),
                     qty = named("edtReceiptQty"), price = named("edtReceiptPrice"), orderPrice = named("edtOrderPrice"),
                     remain = named("edtRemainQty");
    // With an order the line's identity, unit and tax code are fixed, and just the received
    // quantity and price can be typed here.
    if (ForOrder) {
        fields = {readOnlyField(lineNo.constData(), "LINENUMBER", "Line No"),
                  readOnlyField(lineType.constData(), "CODETYPE", "Line Type"),
                  readOnlyField(code.constData(), "LINECODE", "Code"),
                  readOnlyField(unit.constData(), "LINEUNIT", "Unit"),
                  readOnlyField(tax.constData(), "TAXCODE", "Tax Code"),
                  // Beside the tax code, the rest of its row: a description reads whole.
                  {.name = QLatin1String(description), .field = "LINEDESCRIPTION", .caption = "Description",
                   .readOnly = true, .span = 3},
                  readOnlyField(orderPrice.constData(), "ORDERUNITPRICE", "Order Unit Price"),
                  readOnlyField(remain.constData(), "REMAINORDERQTY", "Remaining Qty"),
                  editField(qty.constData(), "RECEIPTQTY", "Receipted Qty"),
                  editField(price.constData(), "RECEIPTUNITPRICE", "Receipt Unit Price")};
    } else {
        // Without an order the user makes the whole line. A changed type, code, unit, tax code or
        // quantity sets off further writes in lineFieldChanged, so these boxes must stay bound to
        // the fields it tests by name.
        fields = {readOnlyField(lineNo.constData(), "LINENUMBER", "Line No"),
                  comboField(lineType.constData(), "CODETYPE", "Line Type", ""),
                  lookupField(code.constData(), "LINECODE", "Code", 1004),
                  lookupField(unit.constData(), "LINEUNIT", "Unit", 3000, "DS1;qryDetailLines_;LINECODE;"),
                  editField(price.constData(), "RECEIPTUNITPRICE", "Receipt Unit Price"),
                  editField(qty.constData(), "RECEIPTQTY", "Receipted Qty"),
                  lookupField(tax.constData(), "TAXCODE", "Tax Code", 1022),
                  // A row of its own: a description reads whole.
                  {.name = QLatin1String(description), .field = "LINEDESCRIPTION", .caption = "Description",
                   .maxLength = 255, .span = 4}};
    }
    const QByteArray supplierBox = named("grpSupplier");
    GroupSpec line{.name = QLatin1String(named("grpReceiptLine")), .columns = 4, .fields = fields};
    GroupSpec supplier{.name = QLatin1String(named("grpSupplierFields")), .columns = 5,
                       .fields = {readOnlyField(named("edtSupplierCode").constData(), "SUPPLIERCODE", "Supplier Code"),
                                  readOnlyField(named("edtSupplierUnit").constData(), "SUPPLIERUNIT", "Suppliers Unit"),
                                  editField(named("edtSupplierQty").constData(), "SUPPLIERQTY", "Suppliers Qty"),
                                  editField(named("edtSupplierPrice").constData(), "SUPPLIERUNITPRICE",
                                            "Suppliers Unit Price"),
                                  readOnlyField(named("edtSupplierConversion").constData(), "SUPPLIERCONVERSION",
                                                "Conversion Factor")}};
    auto *body = new QWidget(sheet);
    TFormBuilder builder(&lines());
    builder.fillGroup(line, body);
    layout->addWidget(body);
    auto *box = new QGroupBox(QStringLiteral("Supplier"), sheet);
    // lineScrolled finds this box by name, with and without the suffix, to hide it on lines that
    // have no supplier code.
    box->setObjectName(QLatin1String(supplierBox));
    auto *boxLayout = new QVBoxLayout(box);
    auto *boxBody = new QWidget(box);
    builder.fillGroup(supplier, boxBody);
    boxLayout->addWidget(boxBody);
    layout->addWidget(box);
    auto *buttons = new QHBoxLayout;
    auto *extended = new QPushButton(QStringLiteral("Enter Extended Line Unit Price"), sheet);
    extended->setObjectName(QLatin1String(named("btnExtendedPrice")));
    buttons->addWidget(extended);
    connect(extended, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnExtendedPriceClick(); }); });
    // Made for the order sheet alone, so btnPrefill is set by that one call of this method.
    if (ForOrder) {
        btnPrefill = new QPushButton(QStringLiteral("Prefill Receipt Quantities"), sheet);
        btnPrefill->setObjectName(QStringLiteral("btnPrefill"));
        buttons->addWidget(btnPrefill);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    if (auto *types = sheet->findChild<ui::TDBComboBox *>(QLatin1String(lineType)))
        types->setValues(kTypedLineTypes);
    // Receipt and order prices are kept to four decimals: shown so, past
    // the company's money places where they have them.
    for (const QByteArray &name : {price, orderPrice, named("edtSupplierPrice")})
        common::ShowUnitAmountAsStored(sheet->findChild<ui::TDBEdit *>(QLatin1String(name)), kReceiptPriceDecimals);
    // Both sheets carry the same caption; applyStyle keeps one of them hidden, so the user sees a
    // single "Receipts" tab.
    pages->addTab(sheet, QStringLiteral("Receipts"));
    return sheet;
}

// Sets up the allocation rows of one receipt line, their grid and the controller that works on
// them. Set and controller are given the screen as parent, not this page. The set is not opened
// here; reopenAllocations does that once a line is known.
void TReceiptLinesPage::buildAllocations()
{
    QTabWidget *pages = entry();
    db::SqlDataSet *linesSet = &lines();
    qryLineAllocations_ = new AllocationDataSet(&core::companyDatabase(), m_screen);
    qryLineAllocations_->setObjectName(QStringLiteral("qryLineAllocations_"));
    // HEADERSYSUNIQUEID holds the key of the receipt line, not of the receipt: reopenAllocations
    // fills the parameter from the line's SYSUNIQUEID.
    qryLineAllocations_->setSelectSql(QStringLiteral(
        "select * from PURCHASERECEIPTALLOCATIONS where HEADERSYSUNIQUEID = :SYSUNIQUEID order by SYSUNIQUEID"));
    // Rows are read in the company's read transaction and written in its separate write
    // transaction.
    qryLineAllocations_->setTransaction(core::companyReadTransaction());
    qryLineAllocations_->setUpdateTransaction(core::companyWriteTransaction());
    qryLineAllocations_->setUpdateTable(QStringLiteral("PURCHASERECEIPTALLOCATIONS"));
    qryLineAllocations_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryLineAllocations_->setKeyGenerator(QStringLiteral("SYSUNIQUEID"));
    qryLineAllocations_->setReadOnlyFields({QStringLiteral("TASKORSTEP")});

    tsAllocations = new QWidget(pages);
    tsAllocations->setObjectName(QStringLiteral("tsAllocations"));
    auto *layout = new QVBoxLayout(tsAllocations);
    auto *grid = new ui::TGrid(QStringLiteral("cxGridAllocations"), tsAllocations);
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("LineAllocationsView"));
    view->gridMode = false;
    view->columnFiltering = false;
    view->setDataSet(qryLineAllocations_);
    static const struct {
        const char *field, *caption;
        int width, lookup;
    } columns[] = {{"ALLOCATIONTYPE", "Allocation Type", 110, 0},    {"ALLOCATIONREFERENCE", "Allocation Reference", 130, 0},
                   {"RECEIPTQTY", "Receipt Qty", 80, 0},             {"RECEIPTWAREHOUSE", "Warehouse", 90, 1059},
                   {"RECEIPTLOCATION", "Location", 90, 1003},        {"SERIALNO", "Serial No", 120, 0},
                   {"EXPIRYDATE", "Expiry Date", 90, 0},             {"BATCHNO", "Batch No", 90, 1011},
                   {"REVISIONNO", "Revision No", 80, 1112},          {"ITEMGRADE", "Grade", 70, 1013},
                   {"ITEMCOLOUR", "Colour", 70, 1012},               {"ITEMSIZE", "Size", 70, 1014},
                   {"TASKORSTEP", "Task or Step", 100, 0}};
    // A lookup number other than 0 turns the column into a button editor, so Warehouse with 1059
    // gets a button and Serial No with 0 stays a plain cell.
    for (const auto &c : columns) {
        ui::TGridColumn *column = view->addColumn(QLatin1String(c.field), QLatin1String(c.caption), c.width, c.lookup);
        if (c.lookup)
            column->properties.kind = ui::EditorKind::ButtonLookup;
    }
    // Captures the pointer to the set and reads the field when called, so the controller gets the
    // line current at that moment and not the one current when the page was built.
    const auto lineText = [linesSet](const char *Field) { return receiptLineText(*linesSet, Field); };
    AllocationGridSource source;
    source.Owner = [lineText] {
        return AllocationOwner{lineText("CODETYPE"), lineText("LINECODE"), lineText("LINEDESCRIPTION"),
                               lineText("LINEUNIT"), lineText("LINKEDCATALOGUENAME")};
    };
    // What a new allocation row inherits from its line. HEADERSYSUNIQUEID must be the line's key,
    // because the select above filters on it; a row without it would be gone from the grid at the
    // next reopening.
    source.NewRowValues = [linesSet, lineText] {
        return QVariantMap{{QStringLiteral("RECEIPTNUMBER"), linesSet->fieldByName(QStringLiteral("RECEIPTNUMBER")).value()},
                           {QStringLiteral("ORDERNUMBER"), lineText("ORDERNUMBER")},
                           {QStringLiteral("CODETYPE"), lineText("CODETYPE")},
                           {QStringLiteral("LINECODE"), lineText("LINECODE")},
                           {QStringLiteral("HEADERSYSUNIQUEID"), linesSet->fieldByName(QStringLiteral("SYSUNIQUEID")).value()}};
    };
    TfrmPurchaseReceipts *screen = m_screen;
    source.SiteName = [screen] { return common::EntryText(screen->qryMasterEntry_, QStringLiteral("SITENAME")); };
    // Asked at each use rather than stored, since the batch can become updated while the screen is
    // open.
    source.ReadOnly = [screen] { return screen->batchUpdated(); };
    source.QuantitiesMode = 0;
    source.LineQty = [linesSet] { return db::variantDouble(linesSet->fieldByName(QStringLiteral("RECEIPTQTY")).value()); };
    source.LineId = [linesSet] { return db::variantInt64(linesSet->fieldByName(QStringLiteral("SYSUNIQUEID")).value()); };
    // The lines are refreshed first because reopenAllocations takes its key from the current line.
    source.Reread = [this] {
        common::RefreshDataSet(lines(), false, true, true);
        reopenAllocations();
    };
    source.HasLocations = true;
    source.ImportsSerials = true;
    // Inventory is offered for item lines only: an "Item Code" line gets five kinds, a descriptor,
    // catalogue or kitset line the first four.
    source.KindItems = [lineText] {
        QStringList kinds{kAllocationSalesOrder, kAllocationJobOrder, kAllocationAssemblyOrder, kAllocationCostCentre};
        if (lineText("CODETYPE") == QLatin1String("Item Code"))
            kinds << kAllocationInventory;
        return kinds;
    };
    // The source is moved into the controller here, so everything it needs has to be set above
    // this point.
    allocationController = new TAllocationGridController(qryLineAllocations_, view, AllocationGrid::Receipts,
                                                         std::move(source), m_screen);
    allocationController->setObjectName(QStringLiteral("ReceiptAllocationsController"));
    // The title is unfinished on purpose; entryPageChanged and lineScrolled add the number of the
    // line whose allocations are shown.
    auto *group = new QGroupBox(QStringLiteral("Line No: "), tsAllocations);
    group->setObjectName(QStringLiteral("grpLineAllocations"));
    auto *inner = new QVBoxLayout(group);
    allocationController->pnlAllocationTools->setParent(group);
    grid->setParent(group);
    inner->addWidget(allocationController->pnlAllocationTools);
    inner->addWidget(grid, 1);
    layout->addWidget(group, 1);
    pages->addTab(tsAllocations, QStringLiteral("Allocations"));
}

// The style is noted before the pages are tested, so the line rules follow it even where no sheets
// were built.
void TReceiptLinesPage::applyStyle(bool ForOrder)
{
    m_forOrder = ForOrder;
    QTabWidget *pages = entry();
    if (!pages || !tsReceiptsOrder || !tsReceiptsNoOrder)
        return;
    pages->setTabVisible(pages->indexOf(tsReceiptsOrder), ForOrder);
    pages->setTabVisible(pages->indexOf(tsReceiptsNoOrder), !ForOrder);
    QWidget *shown = ForOrder ? tsReceiptsOrder : tsReceiptsNoOrder;
    if (pages->currentWidget() == tsReceiptsOrder || pages->currentWidget() == tsReceiptsNoOrder)
        pages->setCurrentWidget(shown);
}

// Loads the allocations of the current line. With no stored current line it returns early and the
// rows already loaded stay, so a line still being entered has to be posted first, as
// entryPageChanged does. The parameter must be set before the reopening, and the row setup comes
// last so that it works on the new rows.
void TReceiptLinesPage::reopenAllocations()
{
    db::SqlDataSet &l = lines();
    if (!l.isActive() || l.recNo() < 0)
        return;
    qryLineAllocations_->setParam(QStringLiteral("SYSUNIQUEID"), l.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    qryLineAllocations_->reopen();
    allocationController->ApplyRowSetup();
}

// Turning the tabs is also a point of storing: the line is posted on the way to its allocations,
// and an allocation row still in edit is posted on the way back to a receipt sheet.
void TReceiptLinesPage::entryPageChanged()
{
    QTabWidget *pages = entry();
    QWidget *page = pages ? pages->currentWidget() : nullptr;
    if (page == tsAllocations) {
        // A pending line is stored before its allocations are shown.
        if (lines().isEditing())
            common::PostDataSetWithRetry(lines());
        if (auto *group = tsAllocations->findChild<QGroupBox *>(QStringLiteral("grpLineAllocations")))
            group->setTitle(QStringLiteral("Line No: ") + receiptLineText(lines(), "LINENUMBER"));
        // Comes after the post, which gives a new line the stored row that reopenAllocations asks
        // for.
        reopenAllocations();
    } else if (page == tsReceiptsOrder || page == tsReceiptsNoOrder) {
        if (qryLineAllocations_->isEditing())
            common::PostDataSetWithRetry(*qryLineAllocations_);
    } else if (page == tsAdditionalFields) {
        if (auto *first = tsAdditionalFields->findChild<QWidget *>(QStringLiteral("edtLineAdditional1")))
            first->setFocus();
    }
}

// Besides a change of row, this runs after a code was filled in or picked from a catalogue,
// because the message depends on the code and the row has not moved then.
void TReceiptLinesPage::lineScrolled()
{
    db::SqlDataSet &l = lines();
    const bool supplierCode = !receiptLineText(l, "SUPPLIERCODE").isEmpty();
    // Both sheets' boxes are set, whichever sheet is showing, so the hidden one is right when the
    // style changes.
    for (const char *name : {"grpSupplier", "grpSupplierNoOrder"})
        if (auto *box = m_screen->findChild<QGroupBox *>(QLatin1String(name)))
            box->setVisible(supplierCode);
    QString message;
    const QString code = receiptLineText(l, "LINECODE");
    // The bar needs a code, a message found for it and some text in that message; a message of
    // blanks alone would otherwise show an empty bar.
    const bool shown = !code.isEmpty() && items::GetLineCodeMessage(receiptLineText(l, "CODETYPE"), code,
                                                                   QStringLiteral("PURCHASE"), message)
                       && !message.trimmed().isEmpty();
    lblLineMessage->setText(shown ? message : QString());
    lblLineMessage->setVisible(shown);
    applyUnitEditability();
    // Allocations are read on scrolling only while their tab is in front. On the other tabs that
    // query is spared, and entryPageChanged loads them when the user turns to them.
    if (entry() && entry()->currentWidget() == tsAllocations) {
        if (auto *group = tsAllocations->findChild<QGroupBox *>(QStringLiteral("grpLineAllocations")))
            group->setTitle(QStringLiteral("Line No: ") + receiptLineText(l, "LINENUMBER"));
        reopenAllocations();
    }
}

// Works on the unit box of the sheet without order; the order sheet's unit is read only anyway.
// The line type is also passed to the code box, so this has to run after each change of type or
// code.
void TReceiptLinesPage::applyUnitEditability()
{
    auto *unit = m_screen->findChild<QWidget *>(QStringLiteral("edtUnitNoOrder"));
    if (!unit)
        return;
    db::SqlDataSet &l = lines();
    const QString type = receiptLineText(l, "CODETYPE");
    // The updated batch is tested first, so the check for buy prices is not made on a receipt that
    // can no longer be changed.
    unit->setEnabled(!m_screen->batchUpdated() && ReceiptUnitEditable(type, receiptLineText(l, "LINECODE")));
    if (m_code)
        m_code->applyType(type);
}

// The one entry for changes of line fields, typed or written by code. Type and code are dealt with
// and end here; the other fields may set a new price and then go on to the supplier's units.
void TReceiptLinesPage::lineFieldChanged(db::DataSet &Line, db::Field &Field)
{
    // Drops the page's own quiet writes, and changes reported while the line is not in edit.
    if (m_filling || !Line.isEditing())
        return;
    const QString name = Field.name();
    if (name == QLatin1String("CODETYPE")) {
        if (m_forOrder)
            return;
        // The old code means nothing under the new type, so it is cleared with what was filled
        // from it. Under the flag, emptying LINECODE, LINEUNIT and TAXCODE does not come back here
        // as a change of code or a reason to price the line.
        m_filling = true;
        const auto done = qScopeGuard([this] { m_filling = false; });
        for (const char *f : {"LINECODE", "LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
            Line.fieldByName(QLatin1String(f)).setValue(QVariant());
        applyUnitEditability();
        return;
    }
    if (name == QLatin1String("LINECODE")) {
        if (!m_forOrder)
            codeChanged(Line);
        return;
    }
    if (!m_forOrder && (name == QLatin1String("LINEUNIT") || name == QLatin1String("TAXCODE")))
        priceNoOrderLine(Line);
    // The buy price depends on the quantity, so a typed quantity prices the line again; one
    // written from SUPPLIERQTY arrives while the guard is busy and does not. This must stay ahead
    // of the guard below: priceNoOrderLine takes and releases the same guard, and with it already
    // taken the supplier's price would be left out.
    if (name == QLatin1String("RECEIPTQTY") && !m_forOrder && !m_unitsGuard.busy())
        priceNoOrderLine(Line);
    // Entering fails while a partner is being written. A typed RECEIPTQTY enters, SUPPLIERQTY is
    // written, and the change that reports for SUPPLIERQTY ends here instead of writing RECEIPTQTY
    // back.
    if (!m_unitsGuard.enter())
        return;
    const auto leave = qScopeGuard([this] { m_unitsGuard.leave(); });
    ApplyReceiptSupplierUnits(Line, name);
}

// Decides what a new code does to a line without order. A blank code leaves the line as it is, a
// missing one waits, a catalogue code goes to the pick and any other code to fillFromCode.
void TReceiptLinesPage::codeChanged(db::DataSet &Line)
{
    const QString type = receiptLineText(Line, "CODETYPE");
    const QString code = receiptLineText(Line, "LINECODE");
    if (code.isEmpty() || !m_code)
        return;
    // A code not on file waits for the master screen its check opened.
    if (m_code->watchMissing(type, code))
        return;
    // Catalogue lines do not go through fillFromCode. If nothing is picked, the price and the rest
    // of the line are left alone.
    if (type == QLatin1String("Catalogue Code")) {
        if (m_code->pickCatalogue(code))
            codePicked(true);
        return;
    }
    fillFromCode(Line);
}

// Does for a catalogue pick what fillFromCode does at its end: price, unit box, then message and
// supplier box.
void TReceiptLinesPage::codePicked(bool Catalogue)
{
    // A code from the lookup went through its field change already.
    if (!Catalogue)
        return;
    priceNoOrderLine(lines());
    applyUnitEditability();
    lineScrolled();
}

void TReceiptLinesPage::lineAdded()
{
    if (m_forOrder)
        return;
    // Put off until the event now running has finished, so that focus moves made while the line is
    // being added do not take the keys away again. The code box gets them only if it can be seen
    // and used, so another tab in front is not disturbed. With this page as context, the call
    // lapses if the page is gone.
    QTimer::singleShot(0, this, [this] {
        if (auto *code = tsReceiptsNoOrder ? tsReceiptsNoOrder->findChild<QWidget *>(QStringLiteral("edtCodeNoOrder")) : nullptr;
            code && code->isVisible() && code->isEnabled())
            code->setFocus();
    });
}

// Takes unit, description and tax code from the code, then prices the line with them. A blank code
// ends the method before any price is looked up.
void TReceiptLinesPage::fillFromCode(db::DataSet &Line)
{
    {
        // The flag is held for this inner block alone. It has to be down again before
        // priceNoOrderLine, which returns at once while it is up and would leave the line without
        // a price.
        m_filling = true;
        const auto done = qScopeGuard([this] { m_filling = false; });
        if (!FillLineFromCode(Line, headerText("SUPPLIER")))
            return;
    }
    priceNoOrderLine(Line);
    applyUnitEditability();
    lineScrolled();
}

// Looks up the buy price and puts it on both the order and the receipt side of the line, so a
// receipt price typed earlier is replaced when the quantity, unit, tax code or code changes. Lines
// of an order, lines being prefilled and lines in the middle of a quiet fill keep their prices.
void TReceiptLinesPage::priceNoOrderLine(db::DataSet &Line)
{
    if (m_forOrder || m_prefilling || m_filling)
        return;
    const db::Money price = ReceiptNoOrderPrice(Line, headerText("SUPPLIER"), headerText("CURRENCYCODE"));
    // Keeps the two price writes from coming back through lineFieldChanged; the supplier's price
    // is written once, explicitly, below.
    m_filling = true;
    const auto done = qScopeGuard([this] { m_filling = false; });
    Line.fieldByName(QStringLiteral("ORDERUNITPRICE")).setValue(QVariant::fromValue(price));
    Line.fieldByName(QStringLiteral("RECEIPTUNITPRICE")).setValue(QVariant::fromValue(price));
    // Lowered before the supplier's side is written, where m_unitsGuard alone stops the echo. The
    // scope guard still covers an exception in the writes above, and its second reset changes
    // nothing.
    m_filling = false;
    if (m_unitsGuard.enter()) {
        const auto leave = qScopeGuard([this] { m_unitsGuard.leave(); });
        ApplyReceiptSupplierUnits(Line, QStringLiteral("RECEIPTUNITPRICE"));
    }
}

// Turns an amount for the whole line into a unit price and stores it at once. A line just begun is
// accepted although it has no record number yet; an updated batch is not.
void TReceiptLinesPage::btnExtendedPriceClick()
{
    db::SqlDataSet &l = lines();
    if (!l.isActive() || (l.recNo() < 0 && !l.isEditing()) || m_screen->batchUpdated())
        return;
    db::Decimal amount;
    if (!AskExtendedLinePrice(amount))
        return;
    // Noted before the post and the reopening, which loses the current row.
    const QVariant key = l.fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    if (!l.isEditing())
        l.edit();
    // Written without m_filling, so lineFieldChanged sees it and carries the new price over to
    // SUPPLIERUNITPRICE.
    l.fieldByName(QStringLiteral("RECEIPTUNITPRICE"))
        .setValue(QVariant::fromValue(ReceiptUnitPriceFromExtended(
            amount, documents::decimalValue(l.fieldByName(QStringLiteral("RECEIPTQTY")).value()))));
    common::PostDataSetWithRetry(l);
    // Still in edit means the post did not go through. Stopping here keeps the typed line on
    // screen instead of reopening the lines over it.
    if (l.isEditing())
        return;
    m_screen->storeLines();
    m_screen->reopenLines();
    // A line that had no key when it was noted cannot be searched for, so the cursor stays where
    // the reopening left it.
    if (!key.isNull())
        l.locate(QStringLiteral("SYSUNIQUEID"), key);
}

} // namespace purchasing
