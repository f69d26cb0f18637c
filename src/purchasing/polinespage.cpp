/*
 * Runs the line entry page of a purchase order: it builds the controls and keeps the current line
 * consistent while its fields change. Each change arrives at fieldChanged, whose handlers write
 * further fields; named guards held by GuardScope on the screen stop those writes from starting
 * the chain again. A new code is checked, filled from its master and then priced once. A code that
 * is not found is left to a timer, which looks again before it blanks it. Posting a line saves the
 * document first and links the default allocation afterwards, since the link needs the stored
 * line.
 */
#include "purchasing/polinespage.h"

#include "common/currencydisplay.h"
#include "common/datasetops.h"
#include "common/frmqrylookup.h"
#include "common/lookupvalidation.h"
#include "common/lookupvalues.h"
#include "common/rowreads.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/questiondialogs.h"
#include "core/screenregistry.h"
#include "documents/document.h"
#include "documents/documentscreen.h"
#include "documents/frmlineqtydimensions.h"
#include "documents/orderlinetools.h"
#include "documents/speedentry.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formspec.h"
#include "platform/ui/grideditors.h"
#include "purchasing/frmpurchaseorders.h"
#include "purchasing/poallocations.h"
#include "purchasing/polinepricing.h"
#include "purchasing/polinerules.h"
#include "purchasing/polinetools.h"
#include "purchasing/typedlinecode.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace purchasing {

namespace {

QString lineField(db::DataSet &ds, const char *field)
{
    return ds.fieldByName(QLatin1String(field)).asString();
}

db::Decimal lineDecimal(db::DataSet &ds, const char *field)
{
    return documents::decimalValue(ds.fieldByName(QLatin1String(field)).value());
}

// Skips the write when nothing differs, so an unchanged field starts no change handler. The null
// state is compared as well, because a null QVariant of a type can equal that type's empty value.
void putLine(db::DataSet &ds, const char *field, const QVariant &value)
{
    db::Field &f = ds.fieldByName(QLatin1String(field));
    if (f.value() != value || f.isNull() != value.isNull())
        f.setValue(value);
}

// Blank text is stored as NULL. Other text keeps its outer spaces, as the trim serves the test
// alone.
QVariant textOrNull(const QString &value)
{
    return value.trimmed().isEmpty() ? QVariant() : QVariant(value);
}

// These texts are stored in CODETYPE and compared word for word by this page and the line rules,
// so a changed spelling here would match no rule.
const QStringList kCodeTypes = {QStringLiteral("Item Code"), QStringLiteral("Descriptor Code"),
                                QStringLiteral("Kitset Code"), QStringLiteral("Catalogue Code")};

} // namespace

TPurchaseOrderLines::TPurchaseOrderLines(TfrmPurchaseOrders *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("PurchaseOrderLines"));
    // Both pages are built before the events are connected, so the handlers find their controls in
    // place.
    buildLinePage();
    buildSupplierCodePage();
    db::SqlDataSet &l = lines();
    documents::FollowLineEvents(l, {.newRecord = [this](db::DataSet &ds) { qryDetailLines_NewRecord(ds); },
                                    .afterPost = [this](db::DataSet &) { qryDetailLines_AfterPost(); },
                                    .afterDelete = [this](db::DataSet &) { qryDetailLines_AfterDelete(); }});
    connect(&l, &db::DataSet::fieldChanged, this, [this](const QString &f) { fieldChanged(f); });
    // Row moves made while the controls are disabled are passed over, which spares a refresh for
    // every row of a loop.
    connect(&l, &db::DataSet::currentRowChanged, this, [this] {
        if (m_screen && !lines().controlsDisabled())
            core::RunHandler([this] { RefreshLineControls(); });
    });
    // Leaving the line's own tab posts the line.
    if (QTabWidget *entry = Screen->lineEntryPages())
        connect(entry, &QTabWidget::currentChanged, this, [this, entry](int) {
            // The signal names only the tab being entered, so the one being left is remembered in
            // m_shownTab and read before it is overwritten. A line without a code is not posted by
            // the switch and stays in edit.
            QWidget *left = m_shownTab;
            m_shownTab = entry->currentWidget();
            if (left == tsPurchaseLine && lines().isEditing()
                && !lineField(lines(), "LINECODE").trimmed().isEmpty())
                core::RunHandler([this] { common::PostDataSetWithRetry(lines()); });
        });
    // The line's tab counts as shown from the start, so the first switch away from it posts the
    // line too.
    m_shownTab = tsPurchaseLine;
    // The check of a missing code is finished half a second later, outside the field change that
    // found it. Each tick has to be started again, as the timers are single shot.
    for (QTimer *t : {&ItemTimer, &DescriptorTimer}) {
        t->setSingleShot(true);
        t->setInterval(500);
    }
    connect(&ItemTimer, &QTimer::timeout, this, [this] { core::RunHandler([this] { ItemTimerTimer(); }); });
    connect(&DescriptorTimer, &QTimer::timeout, this,
            [this] { core::RunHandler([this] { DescriptorTimerTimer(); }); });
}

TPurchaseOrderLines::~TPurchaseOrderLines()
{
    // The editor registry was given plain pointers to these items, so they are taken out of it
    // before the members that own them are destroyed.
    for (auto *item : {m_codeItem.get(), m_catalogueItem.get()})
        if (item)
            ui::unregisterButtonEditorItem(item);
}

db::SqlDataSet &TPurchaseOrderLines::lines() const
{
    return *m_screen->qryDetailLines_;
}

db::DataSet &TPurchaseOrderLines::header() const
{
    return *m_screen->qryMasterEntry_;
}

bool TPurchaseOrderLines::guarded(const QString &Name) const
{
    return m_screen->guarded(Name);
}

// ------------------------------------------------------------ the pages

void TPurchaseOrderLines::buildLinePage()
{
    // The tab belongs to the screen and is only filled here. Without it there are no line
    // controls, and RefreshLineControls leaves at once.
    tsPurchaseLine = m_screen->findChild<QWidget *>(QStringLiteral("tsPurchaseLine"));
    if (!tsPurchaseLine)
        return;
    using namespace ui;
    // The control names are looked up again by findChild across this class, so a name changed here
    // must be changed there too. The code's lookup is 0 because edtCodePropertiesButtonClick
    // chooses it by code type.
    GroupSpec line{.name = QStringLiteral("grpPurchaseLine"), .caption = QStringLiteral("Line No: "), .columns = 4,
                   .fields = {
                       editField("edtLineNo", "LINENUMBER", "Line No"),
                       fieldOf(FieldKind::Combo, "cbxCodeType", "CODETYPE", "Line Type"),
                       lookupField("edtCode", "LINECODE", "Code", 0),
                       editField("edtPackQty", "PACKSIZEQTY", "Pack Qty"),
                       editField("edtOrderQty", "ORDERQTY", "Order Qty"),
                       // Beside the quantity, the rest of its row: a description reads whole.
                       {.name = "edtLineDescription", .field = "LINEDESCRIPTION", .caption = "Description",
                        .maxLength = 100, .span = 3},
                       lookupField("edtUnit", "LINEUNIT", "Unit", 3000, "DS;qryDetailLines_;LINECODE"),
                       editField("edtUnitPrice", "ORDERUNITPRICE", "Unit Price"),
                       checkField("chbxPriceOverride", "PRICEOVERRIDE", "Price Override"),
                       lookupField("edtTaxCode", "TAXCODE", "Tax Code", 1022),
                       readOnlyField("edtUnitTax", "ORDERUNITTAX", "Unit Tax"),
                       readOnlyField("edtLineTax", "EXTENDEDORDERTAX", "Line Tax"),
                       readOnlyField("edtLineTotal", "EXTENDEDORDERPRICE", "Line Total"),
                       fieldOf(FieldKind::Date, "dteRequiredDate", "REQUIREDDATE", "Required Date"),
                       lookupField("edtAnalysisGroup", "ANALYSISCODE", "Analysis Group", 1027),
                       fieldOf(FieldKind::Combo, "cbxLineStatus", "LINESTATUS", "Line Status"),
                       editField("edtSupplierContract", "SUPPLIERCONTRACTNO", "Supplier Contract", 30),
                       readOnlyField("edtReceivedQty", "TOTALRECEIPTQTY", "Received Qty"),
                       wholeRow(fieldOf(FieldKind::Memo, "memLineNotes", "LINENOTES", "Line Notes")),
                   }};
    auto *body = new QWidget(tsPurchaseLine);
    body->setObjectName(QStringLiteral("pnlPurchaseLine"));
    TFormBuilder builder(&lines());
    builder.fillGroup(line, body);
    tsPurchaseLine->layout()->addWidget(body);
    if (auto *types = tsPurchaseLine->findChild<TDBComboBox *>(QStringLiteral("cbxCodeType"))) {
        types->setValues(kCodeTypes);
        // The field's own change event sets the allocation, while this signal clears a stored
        // line's code fields and swaps the code editor.
        connect(types, &TDBComboBox::valueChanged, this,
                [this] { core::RunHandler([this] { cbxCodeTypePropertiesChange(); }); });
    }
    if (auto *statuses = tsPurchaseLine->findChild<TDBComboBox *>(QStringLiteral("cbxLineStatus"))) {
        statuses->setValues({QStringLiteral("Open"), QStringLiteral("Closed")});
        // The receiving moves the status.
        statuses->setEnabled(false);
    }
    // The unit tax is held to ten places: shown past the company's money
    // places as the grid's column does, to four ("0.027", not "0.03").
    common::ShowUnitAmountAsStored(tsPurchaseLine->findChild<TDBEdit *>(QStringLiteral("edtUnitTax")), 4);
    // The pack quantity's caption is the pack size's name.
    for (QLabel *label : tsPurchaseLine->findChildren<QLabel *>())
        if (label->buddy() == tsPurchaseLine->findChild<QWidget *>(QStringLiteral("edtPackQty")))
            lblPackQty = label;

    // The code editor: lookup, "Bar Code" and the master for the master
    // codes, the catalogue's pick alone for a catalogue line.
    edtCode = tsPurchaseLine->findChild<TButtonEdit *>(QStringLiteral("edtCode"));
    // Two editor items are registered and applyCodeEditor swaps them by name. The positions of the
    // captions are the button numbers that edtCodePropertiesButtonClick switches on.
    m_codeItem = std::make_unique<ButtonEditorItem>();
    m_codeItem->name = QStringLiteral("PurchaseLineCode");
    m_codeItem->buttons = 3;
    m_codeItem->buttonCaptions = {QStringLiteral("Lookup"), QStringLiteral("Bar Code"), QStringLiteral("Open")};
    m_codeItem->buttonClick = [this](TButtonEdit &, int button) { edtCodePropertiesButtonClick(button); };
    // The lookup number is read at the moment of the check, since the code type may have changed
    // after the item was built.
    m_codeItem->validate = [this](TButtonEdit &, QString &value, QString &message) {
        return CheckTypedLineCode(PurchaseCodeEditorFor(lineField(lines(), "CODETYPE")).Lookup, value, message);
    };
    m_codeItem->enter = [this](TButtonEdit &) { edtCodeEnter(); };
    registerButtonEditorItem(m_codeItem.get());
    // This item has no validate step: a typed catalogue code is checked by the pick in
    // fillFromMaster.
    m_catalogueItem = std::make_unique<ButtonEditorItem>();
    m_catalogueItem->name = QStringLiteral("PurchaseCatalogueCode");
    m_catalogueItem->buttons = 1;
    m_catalogueItem->buttonCaptions = {QStringLiteral("Lookup")};
    m_catalogueItem->buttonClick = [this](TButtonEdit &, int button) { edtCodePropertiesButtonClick(button); };
    registerButtonEditorItem(m_catalogueItem.get());
    if (edtCode) {
        edtCode->setRepositoryItem(m_codeItem->name);
        edtCode->pressF3 = true;
        auto *scan = new QAction(edtCode);
        scan->setShortcut(QKeySequence(Qt::Key_F9));
        // The shortcut works only while the code editor itself has the focus, so F9 stays free for
        // the other controls.
        scan->setShortcutContext(Qt::WidgetShortcut);
        edtCode->addAction(scan);
        connect(scan, &QAction::triggered, this, [this] { core::RunHandler([this] { acBarcode(); }); });
    }

    auto *bar = new QHBoxLayout;
    btnQtyDimensions = new QPushButton(QStringLiteral("Qty Dimensions"), tsPurchaseLine);
    btnQtyDimensions->setObjectName(QStringLiteral("btnQtyDimensions"));
    // It stays hidden until RefreshLineControls finds that the line's code has dimensions or
    // freight and gives it a caption.
    btnQtyDimensions->hide();
    bar->addWidget(btnQtyDimensions);
    bar->addStretch();
    // The cast is unchecked, so the tab's layout has to be a box layout.
    static_cast<QBoxLayout *>(tsPurchaseLine->layout())->addLayout(bar);
    connect(btnQtyDimensions, &QPushButton::clicked, this,
            [this] { core::RunHandler([this] { btnQtyDimensionsClick(); }); });
}

void TPurchaseOrderLines::buildSupplierCodePage()
{
    QTabWidget *entry = m_screen->lineEntryPages();
    if (!entry)
        return;
    tsSupplierCode = new QWidget(entry);
    tsSupplierCode->setObjectName(QStringLiteral("tsSupplierCode"));
    auto *layout = new QVBoxLayout(tsSupplierCode);
    using namespace ui;
    // The four fields can be typed freely; the two buttons fill them from the supplier's buy price
    // records.
    GroupSpec codes{.name = QStringLiteral("grpSupplierCode"), .columns = 2, .fields = {
        editField("edtSupplierCode", "SUPPLIERCODE", "Supplier Code", 50),
        besidePrevious(buttonField("btnSupplierCode", "...")),
        editField("edtSupplierDescription", "SUPPLIERDESCRIPTION", "Supplier Description", 100),
        editField("edtPurchaseUnit", "PURCHASEUNIT", "Supplier Unit", 15),
        besidePrevious(buttonField("btnSupplierUnit", "...")),
        editField("edtPurchaseConversion", "PURCHASECONVERSION", "Conversion")}};
    auto *body = new QWidget(tsSupplierCode);
    TFormBuilder builder(&lines());
    builder.fillGroup(codes, body);
    layout->addWidget(body);
    layout->addStretch();
    entry->addTab(tsSupplierCode, QStringLiteral("Supplier Code"));
    // Both buttons open the same choice. The one beside the unit passes true, which narrows it to
    // the supplier code already on the line.
    if (auto *b = tsSupplierCode->findChild<QPushButton *>(QStringLiteral("btnSupplierCode")))
        connect(b, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnSupplierCodeClick(false); }); });
    if (auto *b = tsSupplierCode->findChild<QPushButton *>(QStringLiteral("btnSupplierUnit")))
        connect(b, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnSupplierCodeClick(true); }); });
}

// ------------------------------------------------------------ new lines

void TPurchaseOrderLines::qryDetailLines_NewRecord(db::DataSet &Lines)
{
    Q_UNUSED(Lines);
    // Set before the copy test, so that a copied line also counts as new when it is posted.
    m_newLine = true;
    if (m_screen->guarded(kCopyGuard))
        return;
    if (edtCode)
        edtCode->setEnabled(true);
    // The line shown before may have had another code type, and with it another editor and unit
    // rule.
    applyCodeEditor();
    // The code takes the keys, unless the user is choosing the type.
    QWidget *types = tsPurchaseLine ? tsPurchaseLine->findChild<QWidget *>(QStringLiteral("cbxCodeType")) : nullptr;
    if (!(types && types->hasFocus()))
        focusCode();
}

void TPurchaseOrderLines::focusCode()
{
    // Speed entry decides the first control only when it is on and has an order set; otherwise the
    // code editor takes the focus if it is visible and enabled.
    if (m_screen->speedEntry() && !m_screen->speedEntryOrder().trimmed().isEmpty())
        documents::FocusNamedControl(tsPurchaseLine->findChild<QWidget *>(QStringLiteral("pnlPurchaseLine")),
                                     m_screen->speedEntryOrder());
    else if (edtCode && edtCode->isVisible() && edtCode->isEnabled())
        edtCode->setFocus();
}

// ------------------------------------------------------------ field changes

void TPurchaseOrderLines::fieldChanged(const QString &Field)
{
    // Only a line in edit or insert reacts, so values that change while rows are merely read start
    // no calculation.
    if (!m_screen || !lines().isEditing())
        return;
    if (Field == QLatin1String("CODETYPE"))
        core::RunHandler([this] { qryDetailLines_CODETYPEChange(); });
    else if (Field == QLatin1String("LINECODE"))
        core::RunHandler([this] { qryDetailLines_LINECODEChange(); });
    else if (Field == QLatin1String("ORDERQTY"))
        core::RunHandler([this] { qryDetailLines_ORDERQTYChange(); });
    else if (Field == QLatin1String("PACKSIZEQTY"))
        core::RunHandler([this] { qryDetailLines_PACKSIZEQTYChange(); });
    else if (Field == QLatin1String("ORDERUNITPRICE"))
        core::RunHandler([this] { qryDetailLines_ORDERUNITPRICEChange(); });
    else if (Field == QLatin1String("PRICEOVERRIDE"))
        core::RunHandler([this] { chbxPriceOverridePropertiesChange(); });
    else if (Field == QLatin1String("LINEUNIT") || Field == QLatin1String("TAXCODE")) {
        // The code change and the catalogue pick write unit and tax code one after the other under
        // this guard, and one price calculation follows when both are in place.
        if (!guarded(kLinePriceGuard))
            core::RunHandler([this] { CalculatePrice(); });
    }
}

void TPurchaseOrderLines::qryDetailLines_CODETYPEChange()
{
    db::SqlDataSet &l = lines();
    db::DataSet &h = header();
    const CodeTypeAllocationChange change = CodeTypeChangeAllocation(
        lineField(h, "DEFAULTALLOCATIONTYPE"), lineField(h, "DEFAULTALLOCATIONREF"), lineField(l, "CODETYPE"));
    if (change.Changed) {
        putLine(l, "ALLOCATIONTYPE", textOrNull(change.Allocation.Type));
        // With KeepReference the rule gave a type only. Without it a blank reference is written as
        // NULL, which clears one left from the earlier type.
        if (!change.Allocation.KeepReference)
            putLine(l, "ALLOCATIONREFERENCE", textOrNull(change.Allocation.Reference));
    }
}

void TPurchaseOrderLines::cbxCodeTypePropertiesChange()
{
    db::SqlDataSet &l = lines();
    // A stored line changed to another type starts its code again.
    if (l.state() == db::DataSetState::Edit) {
        // Emptying the unit and the tax code would each start a price calculation on a
        // half-cleared line. A line still being inserted skips this block and keeps what was
        // entered.
        documents::GuardScope quiet(m_screen->guards(), {kLineCodeSuppressed, kLinePriceGuard});
        for (const char *f : {"LINECODE", "LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
            putLine(l, f, QVariant());
    }
    applyCodeEditor();
}

void TPurchaseOrderLines::applyCodeEditor()
{
    db::SqlDataSet &l = lines();
    const PurchaseCodeEditor e = PurchaseCodeEditorFor(lineField(l, "CODETYPE"));
    if (edtCode) {
        const QString item = e.Catalogue ? m_catalogueItem->name : m_codeItem->name;
        // The item is set only when it differs, so the frequent calls from RefreshLineControls
        // leave an editor in use alone.
        if (edtCode->repositoryName.compare(item, Qt::CaseInsensitive) != 0)
            edtCode->setRepositoryItem(item);
        edtCode->pressF3 = true;
    }
    if (auto *unit = tsPurchaseLine ? tsPurchaseLine->findChild<ui::TButtonEdit *>(QStringLiteral("edtUnit")) : nullptr) {
        unit->setEnabled(PurchaseUnitEnabled(lineField(l, "CODETYPE"), lineDecimal(l, "TOTALRECEIPTQTY")));
        // The tag carries the unit's lookup number; 0 leaves the types other than items without
        // one.
        unit->setTag(e.UnitLookup ? 3000 : 0);
    }
}

void TPurchaseOrderLines::qryDetailLines_LINECODEChange()
{
    // writeCode holds this guard, so a code that RunCodeChange corrects itself does not run the
    // steps a second time.
    if (guarded(kLineCodeSuppressed) || lineField(lines(), "LINECODE").trimmed().isEmpty())
        return;
    RunCodeChange();
}

// For codes written by the page itself: a superseding item, the stored spelling, a picked
// catalogue code or the blanking of a missing one. Written through putLine alone they would count
// as a new entry.
void TPurchaseOrderLines::writeCode(const QString &Code)
{
    documents::GuardScope quiet(m_screen->guards(), {kLineCodeSuppressed});
    putLine(lines(), "LINECODE", Code);
}

void TPurchaseOrderLines::RunCodeChange()
{
    db::SqlDataSet &l = lines();
    const QString type = lineField(l, "CODETYPE");
    {
        // While this guard is held CalculatePrice returns at once, so none of the writes below can
        // price a half-filled line. It ends with the inner block.
        documents::GuardScope running(m_screen->guards(), {kLineCodeChangeGuard});
        QString code = lineField(l, "LINECODE");
        if (type == QLatin1String("Item Code")) {
            QString superseding;
            // The replacement is made before the check below, so it is the superseding code that
            // has to exist in the item master.
            items::GetSupersedingItem(code, false, superseding, db::Decimal(1));
            if (!superseding.isEmpty() && superseding != code) {
                code = superseding;
                writeCode(code);
            }
            // The check may change code to the stored spelling: a typed "ab1" comes back as "AB1"
            // and is then written to the line further down.
            if (!PurchaseLineCodeExists(type, code)) {
                // The return leaves the whole method, so unit, description and price stay
                // untouched until the timer has settled whether the code exists.
                ItemCodeMissing = true;
                ItemTimer.start();
                return;
            }
            if (code != lineField(l, "LINECODE"))
                writeCode(code);
        } else if (type == QLatin1String("Descriptor Code")) {
            if (!PurchaseLineCodeExists(type, code)) {
                DescriptorCodeMissing = true;
                DescriptorTimer.start();
                return;
            }
        }
        // The earlier code's values are emptied first, so that none of them remains beside the new
        // code when the fill has nothing to put there.
        if (l.isEditing()) {
            documents::GuardScope quiet(m_screen->guards(), {kLinePriceGuard});
            for (const char *f : {"LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
                putLine(l, f, QVariant());
            applyCodeEditor();
        }
        fillFromMaster();
        // This can set the order quantity of a new line in packs. It runs inside the guard, so
        // that change does not price the line separately.
        RefreshLineControls();
    }
    // Placed after the block on purpose: with the guard still held, the call would return without
    // a price.
    CalculatePrice();
}

void TPurchaseOrderLines::fillFromMaster()
{
    db::SqlDataSet &l = lines();
    db::DataSet &h = header();
    const QString type = lineField(l, "CODETYPE");
    const QString code = lineField(l, "LINECODE");
    const QString supplier = lineField(h, "SUPPLIER");
    const QString taxGroup = lineField(h, "TAXGROUP");
    documents::GuardScope quiet(m_screen->guards(), {kLinePriceGuard});
    // Table, key and column names are joined into the SQL and have to be fixed names from the
    // code; the line's code is bound as a parameter.
    const auto fill = [&](const QString &table, const QString &key, const QStringList &columns) {
        const common::FirstRow row = common::ReadFirstRow(
            QStringLiteral("select first 1 %1 from %2 where %3 = :C").arg(columns.join(QLatin1Char(',')), table, key),
            {{QStringLiteral("C"), code}});
        // The targets pair with the columns by position, so each caller lists exactly four in this
        // order: unit, description, analysis group, notes.
        const char *targets[] = {"LINEUNIT", "LINEDESCRIPTION", "ANALYSISCODE", "LINENOTES"};
        for (int i = 0; i < 4; ++i)
            putLine(l, targets[i], textOrNull(db::variantText(row.value(columns.at(i)))));
        // Only item, descriptor and kitset lines come through here, so there is no catalogue name
        // to pass.
        putLine(l, "TAXCODE", textOrNull(PurchaseLineTaxCode(supplier, taxGroup, type, code, QString())));
    };
    if (type == QLatin1String("Item Code")) {
        fill(QStringLiteral("ITEMMASTER"), QStringLiteral("ITEMCODE"),
             {QStringLiteral("ITEMUNIT"), QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("ANALYSISGROUP"),
              QStringLiteral("PURCHASENOTES")});
    } else if (type == QLatin1String("Descriptor Code") || type == QLatin1String("Kitset Code")) {
        fill(QStringLiteral("DESCRIPTORMASTER"), QStringLiteral("DESCRIPTORCODE"),
             {QStringLiteral("DESCRIPTORUNIT"), QStringLiteral("DESCRIPTORDESCRIPTION"), QStringLiteral("ANALYSISGROUP"),
              QStringLiteral("PURCHASENOTES")});
    } else if (type == QLatin1String("Catalogue Code")) {
        // A refusal (no catalogue, the code not in it) is the routine's
        // message; the line stays as it was.
        pickCatalogueLine(code);
    }
}

bool TPurchaseOrderLines::pickCatalogueLine(const QString &Code)
{
    db::SqlDataSet &l = lines();
    // The routine hands the chosen code back in the same variable, so it works on a copy of the
    // argument.
    QString code = Code, catalogueName, taxCode, unit, description, analysis, notes;
    // A result of 0 or a blank code means that nothing was picked, and no field has been written
    // by then.
    if (items::PickCatalogueItem(lineField(header(), "SUPPLIER"), code, catalogueName, taxCode, unit, description,
                                 analysis, notes)
            == 0
        || code.trimmed().isEmpty())
        return false;
    // The guard also ends the method without a price: on true the caller has to call
    // CalculatePrice, as RunCodeChange and the lookup button do.
    documents::GuardScope quiet(m_screen->guards(), {kLinePriceGuard});
    writeCode(code);
    putLine(l, "LINKEDCATALOGUENAME", textOrNull(catalogueName));
    putLine(l, "TAXCODE", textOrNull(taxCode));
    putLine(l, "LINEUNIT", textOrNull(unit));
    putLine(l, "LINEDESCRIPTION", textOrNull(description));
    putLine(l, "ANALYSISCODE", textOrNull(analysis));
    putLine(l, "LINENOTES", textOrNull(notes));
    return true;
}

// ------------------------------------------------------------ missing codes

void TPurchaseOrderLines::ItemTimerTimer()
{
    missingCodeTimer(true);
}

void TPurchaseOrderLines::DescriptorTimerTimer()
{
    missingCodeTimer(false);
}

// The second half of the check for a code that was not found. It looks once more, since the code
// may have been created in the master screen meanwhile, and only then tells the user and blanks
// it.
void TPurchaseOrderLines::missingCodeTimer(bool Item)
{
    QTimer &timer = Item ? ItemTimer : DescriptorTimer;
    bool &missing = Item ? ItemCodeMissing : DescriptorCodeMissing;
    // A tick without a waiting code does nothing.
    if (!missing || !m_screen)
        return;
    // While the master screen the code's check opened is still being
    // filled in, the line waits for it.
    if (MasterBeingEdited(OpenMasterScreen(Item ? QStringLiteral("frmItemMaster") : QStringLiteral("frmDescriptorMaster")))) {
        // The flag stays set, so the next tick passes the test above; the wait goes on in steps of
        // half a second.
        timer.start();
        return;
    }
    // Cleared before the steps below, because RunCodeChange may set it again for a code that is
    // still missing, and because the message box lets further ticks run while it is open.
    missing = false;
    m_screen->raise();
    m_screen->activateWindow();
    db::SqlDataSet &l = lines();
    // The line may have been posted or cancelled during the wait, and is then left as it is.
    if (!l.isEditing())
        return;
    QString code = lineField(l, "LINECODE");
    // Type and code are read afresh from the line, as they may no longer be the ones that started
    // the timer.
    if (!code.trimmed().isEmpty() && PurchaseLineCodeExists(lineField(l, "CODETYPE"), code)) {
        // Called directly: the line's code has not changed, so no field event would start the
        // steps.
        RunCodeChange();
        return;
    }
    core::ShowMessageDialog(Item ? kItemCodeMissing : kDescriptorCodeMissing, core::MsgKind::Information, ui::BtnOK);
    // The blank goes in under the code guard, and the focus returns to the code so that another
    // can be entered.
    writeCode(QString());
    focusCode();
}

// ------------------------------------------------------------ code buttons

void TPurchaseOrderLines::edtCodeEnter()
{
    // The list is filled on each entry to the editor, because it depends on the line's present
    // code type.
    if (edtCode)
        items::FillLineCodeLookupItems(edtCode, lineField(lines(), "CODETYPE"));
}

void TPurchaseOrderLines::afterCodeChosen()
{
    // Speed entry follows its own order of controls, so the jump to the quantity is left out
    // there.
    if (!m_screen->speedEntry())
        if (auto *qty = tsPurchaseLine->findChild<QWidget *>(QStringLiteral("edtOrderQty")))
            qty->setFocus();
}

void TPurchaseOrderLines::edtCodePropertiesButtonClick(int Button)
{
    db::SqlDataSet &l = lines();
    const QString type = lineField(l, "CODETYPE");
    const PurchaseCodeEditor e = PurchaseCodeEditorFor(type);
    // A blank choice does not even put the line into edit. Otherwise the write raises the code's
    // change event, which runs the check, fill and price; choosing the code already on the line
    // writes nothing and runs none of them.
    const auto store = [&](const QString &code) {
        if (code.trimmed().isEmpty())
            return;
        if (!l.isEditing())
            l.edit();
        putLine(l, "LINECODE", code);
        afterCodeChosen();
    };
    switch (Button) {
    case 0: {
        // Tested before the lookup number, which is 0 for a catalogue line and would end the click
        // below.
        if (e.Catalogue) {
            if (!l.isEditing())
                l.edit();
            // The pick's line fills the line without the code's steps.
            if (!pickCatalogueLine(QString()))
                return;
            // The pick wrote its fields under the guards, so no field event has priced the line
            // yet.
            CalculatePrice();
            afterCodeChosen();
            return;
        }
        if (e.Lookup == 0)
            return;
        // Only the text left of the cursor starts the search: "ABC123" with the cursor after the C
        // looks for "ABC".
        const QString typed = edtCode ? edtCode->text().left(edtCode->cursorPosition()) : QString();
        store(common::GetLookupValue(e.Lookup, typed));
        return;
    }
    case 1: {
        if (!e.BarCodeButton)
            return;
        QString scanned;
        if (!core::PromptScanBarcode(scanned, QStringLiteral("Bar Code"), QStringLiteral("Please Scan Bar Code")))
            return;
        // A bar code that no table holds comes back blank, and store then leaves the line alone.
        store(CodeOfBarCode(type, scanned));
        return;
    }
    case 2: {
        if (!e.MasterButton)
            return;
        // Kitsets share the descriptor master, so every type other than an item opens that screen.
        const bool item = type == QLatin1String("Item Code");
        // The main menu's action stands for the right to open the master: if it is missing or
        // disabled, the button does nothing.
        ui::TAction *right = common::MainAction(item ? QStringLiteral("acItems") : QStringLiteral("acDescriptors"));
        if (!right || !right->isEnabled())
            return;
        core::CallOpenRoutine(item ? QStringLiteral("ShowItemMaster") : QStringLiteral("ShowDescriptorMaster"),
                              {lineField(l, "LINECODE")});
        return;
    }
    default:
        return;
    }
}

void TPurchaseOrderLines::acBarcode()
{
    // The type is asked again because a catalogue or untyped line has no bar code step, although
    // the shortcut stays on the editor.
    if (edtCode && edtCode->isEnabled() && edtCode->hasFocus()
        && PurchaseCodeEditorFor(lineField(lines(), "CODETYPE")).BarCodeButton)
        edtCodePropertiesButtonClick(1);
}

// ------------------------------------------------------------ prices

void TPurchaseOrderLines::CalculatePrice()
{
    db::SqlDataSet &l = lines();
    // During a code change the price waits for RunCodeChange's last step, and a copy that keeps
    // its prices must not have them replaced.
    if (!l.isEditing() || guarded(kLineCodeChangeGuard) || m_screen->copyKeepsPrices())
        return;
    // Without this guard the price stored below would arrive at
    // qryDetailLines_ORDERUNITPRICEChange as a typed one and set the override.
    documents::GuardScope running(m_screen->guards(), {kLinePriceGuard});
    db::DataSet &h = header();
    StoreLinePrice(l, CalculatePurchaseLinePrice(LinePriceInput(l, lineField(h, "SUPPLIER"), lineField(h, "CURRENCYCODE"))));
}

void TPurchaseOrderLines::qryDetailLines_ORDERUNITPRICEChange()
{
    db::SqlDataSet &l = lines();
    // Calculated and filled-in prices come with one of the guards held, so what passes is a price
    // entered on a line that has a code.
    if (guarded(kLinePriceGuard) || guarded(kLineCodeChangeGuard) || lineField(l, "LINECODE").trimmed().isEmpty())
        return;
    {
        // Keeps the flag's own handler quiet. The guard ends before CalculatePrice, which now
        // finds the override set, keeps the typed price and renews only the tax and the extended
        // figures.
        documents::GuardScope typed(m_screen->guards(), {kLinePriceGuard});
        putLine(l, "PRICEOVERRIDE", 1);
    }
    CalculatePrice();
    RefreshLineControls();
}

void TPurchaseOrderLines::chbxPriceOverridePropertiesChange()
{
    db::SqlDataSet &l = lines();
    // The copy gives the line the source's flag as it is.
    if (guarded(kLinePriceGuard) || m_screen->guarded(kCopyGuard))
        return;
    // Clearing the flag brings the looked-up price back in place of the typed one. Setting it
    // needs no calculation, as the price's own handler has done that.
    if (!l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool())
        CalculatePrice();
    RefreshLineControls();
}

// ------------------------------------------------------------ quantities

void TPurchaseOrderLines::qryDetailLines_ORDERQTYChange()
{
    db::SqlDataSet &l = lines();
    {
        // The two quantities write each other, so each handler announces itself. Without these
        // guards an order quantity of 10 with a factor of 3 would give 3.333333 packs and come
        // back as 9.999999.
        documents::GuardScope running(m_screen->guards(), {kLineQtyGuard});
        if (!guarded(kLinePackGuard))
            putLine(l, "PACKSIZEQTY",
                    QVariant::fromValue(PackQtyFromOrderQty(lineDecimal(l, "ORDERQTY"),
                                                            FirstPackSizeFactor(lineField(l, "LINECODE")))));
    }
    // The supplier's price is looked up by quantity, so a new quantity may change the unit price
    // as well as the totals. This also serves a quantity that came from the packs.
    if (!guarded(kLinePriceGuard))
        CalculatePrice();
}

void TPurchaseOrderLines::qryDetailLines_PACKSIZEQTYChange()
{
    // A copied pack quantity leaves the copied quantity as it is.
    if (guarded(kLineQtyGuard) || m_screen->guarded(kCopyGuard))
        return;
    db::SqlDataSet &l = lines();
    // Tells the order quantity's handler to leave the pack quantity as typed. That handler also
    // prices the line, so no calculation is needed here.
    documents::GuardScope running(m_screen->guards(), {kLinePackGuard});
    putLine(l, "ORDERQTY",
            QVariant::fromValue(
                OrderQtyFromPackQty(lineDecimal(l, "PACKSIZEQTY"), FirstPackSizeFactor(lineField(l, "LINECODE")))));
}

void TPurchaseOrderLines::applyPackField()
{
    if (!tsPurchaseLine)
        return;
    db::SqlDataSet &l = lines();
    QString packSize;
    db::Decimal factor;
    // Only an item line is asked for its pack size. The factor returned here goes unused, since
    // the conversions read theirs through FirstPackSizeFactor.
    const bool shown = lineField(l, "CODETYPE") == QLatin1String("Item Code")
                       && items::GetItemSinglePackSize(lineField(l, "LINECODE"), packSize, factor);
    auto *pack = tsPurchaseLine->findChild<QWidget *>(QStringLiteral("edtPackQty"));
    if (pack)
        pack->setVisible(shown);
    if (lblPackQty) {
        lblPackQty->setVisible(shown);
        // The general caption is put back while hidden, so the name of an earlier item's pack does
        // not linger.
        lblPackQty->setText(shown ? packSize : QStringLiteral("Pack Qty"));
    }
    // A new line in packs: its quantity is the packs' at once.
    if (shown && l.state() == db::DataSetState::Insert && !m_screen->guarded(kCopyGuard))
        qryDetailLines_PACKSIZEQTYChange();
}

void TPurchaseOrderLines::btnQtyDimensionsClick()
{
    // Line freight is not a purchase line's: other lines do nothing.
    if (lineField(lines(), "CODETYPE") == QLatin1String("Item Code"))
        documents::EnterCurrentLineQtyDimensions(2, lines());
}

// ------------------------------------------------------------ supplier codes

void TPurchaseOrderLines::btnSupplierCodeClick(bool UnitOnly)
{
    db::SqlDataSet &l = lines();
    // Kitset and catalogue lines have no table to choose from here, and the click ends without a
    // message.
    const QString type = lineField(l, "CODETYPE");
    QString table, key;
    if (type == QLatin1String("Item Code")) {
        table = QStringLiteral("ITEMBUYPRICES");
        key = QStringLiteral("ITEMCODE");
    } else if (type == QLatin1String("Descriptor Code")) {
        table = QStringLiteral("DESCRIPTORBUYPRICES");
        key = QStringLiteral("DESCRIPTORCODE");
    } else {
        return;
    }
    // Table and key are the fixed names chosen above; code and supplier are bound as parameters.
    QString condition = key + QStringLiteral("=:CODE and SUPPLIER=:SUPPLIER");
    core::SqlParams params{{QStringLiteral("CODE"), lineField(l, "LINECODE")},
                           {QStringLiteral("SUPPLIER"), lineField(header(), "SUPPLIER")}};
    if (UnitOnly) {
        condition += QStringLiteral(" and SUPPLIERCODE=:SUPPLIERCODE");
        params.insert(QStringLiteral("SUPPLIERCODE"), lineField(l, "SUPPLIERCODE"));
    }
    QString chosen;
    common::LookupRecord(table, QStringLiteral("SUPPLIERCODE,SUPPLIERDESCRIPTION,PURCHASEUNIT"), QStringLiteral("T,T,T,"),
                         QStringLiteral("Code,Description,Unit,"), QStringLiteral("SYSUNIQUEID"),
                         QStringLiteral("SYSUNIQUEID"), kSelectSupplierCode, QString(), condition,
                         QStringLiteral("SUPPLIERCODE"), QString(), QString(), QString(), -1, chosen, params);
    // A blank or "-1" is taken as no choice made.
    if (chosen.trimmed().isEmpty() || chosen.trimmed() == QLatin1String("-1"))
        return;
    // The choice returns only the record's SYSUNIQUEID. The record is read for its values, among
    // them PURCHASECONVERSION, which the list does not show.
    const common::FirstRow row = common::ReadFirstRow(
        QStringLiteral("select SUPPLIERCODE, SUPPLIERDESCRIPTION, PURCHASEUNIT, PURCHASECONVERSION from %1 "
                       "where SYSUNIQUEID = :ID")
            .arg(table),
        {{QStringLiteral("ID"), chosen.trimmed().toLongLong()}});
    if (!row.Found)
        return;
    // The line goes into edit only once a record is in hand, so a cancelled choice leaves it
    // unchanged.
    if (!l.isEditing())
        l.edit();
    // All four fields are replaced whichever button was used, which keeps code, description, unit
    // and conversion from one and the same record.
    for (const char *f : {"SUPPLIERCODE", "SUPPLIERDESCRIPTION", "PURCHASEUNIT", "PURCHASECONVERSION"})
        putLine(l, f, row.value(QLatin1String(f)));
}

// ------------------------------------------------------------ controls and posting

void TPurchaseOrderLines::RefreshLineControls()
{
    db::SqlDataSet &l = lines();
    if (!l.isActive() || !tsPurchaseLine)
        return;
    applyCodeEditor();
    // Comes after the editor rules and may change a new line's order quantity, so this refresh can
    // write to the line as well as show it.
    applyPackField();
    const QString type = lineField(l, "CODETYPE");
    const QString code = lineField(l, "LINECODE");
    QString caption;
    // A line without a code is not looked up, and the button's caption is used only when the call
    // returns true.
    const bool dimensions = !code.isEmpty() && items::GetLineDimensionOrFreightFlag(code, type, caption);
    btnQtyDimensions->setVisible(dimensions);
    if (dimensions) {
        btnQtyDimensions->setText(caption);
        btnQtyDimensions->setToolTip(caption);
    }
    if (m_screen->LineTools)
        m_screen->LineTools->RefreshLineInformation();
    if (auto *box = qobject_cast<QGroupBox *>(tsPurchaseLine->findChild<QWidget *>(QStringLiteral("grpPurchaseLine"))))
        box->setTitle(QStringLiteral("Line No: ") + lineField(l, "LINENUMBER"));
    // An override can be cleared, never set by hand.
    if (auto *box = tsPurchaseLine->findChild<QWidget *>(QStringLiteral("chbxPriceOverride")))
        box->setEnabled(l.recNo() >= 0 && l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
}

void TPurchaseOrderLines::qryDetailLines_AfterPost()
{
    // The flag is taken and cleared before anything can return, so it belongs to this one post and
    // cannot carry over to the next line.
    const bool wasNew = m_newLine;
    m_newLine = false;
    // Each line is stored as it is posted; a loop or a copy stores its
    // lines at once at its end. A line without a code is held: leaving the
    // page gives it up.
    if (!m_screen->linesLooping() && !m_screen->guarded(kCopyGuard)
        && !lineField(lines(), "LINECODE").trimmed().isEmpty()) {
        // A save that fails ends the handler: there is no stored line yet for an allocation to be
        // linked to.
        if (!m_screen->saveDocument())
            return;
        m_screen->rereadHeader();
        // A stored new line's default allocation goes to its target line.
        if (wasNew)
            core::RunHandler([this] { linkDefaultAllocation(); });
    }
    // A new line's allocations and properties are read for it.
    if (wasNew)
        for (db::SqlDataSet *ds : {m_screen->qryLineAllocations_, m_screen->qryLineProperties_})
            if (ds && ds->isActive()) {
                // Closing and opening runs the queries again, so they show the rows of the line
                // just posted instead of those read while it was new.
                ds->close();
                ds->open();
            }
}

void TPurchaseOrderLines::linkDefaultAllocation()
{
    db::SqlDataSet &l = lines();
    // An empty data set has no current row to read the line from.
    if (!l.isActive() || l.recNo() < 0)
        return;
    NewPurchaseLine line;
    // Read after the save, since the link finds the stored line by this number; a 0 ends the
    // method below.
    line.SysUniqueId = db::variantInt64(l.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    line.OrderNumber = lineField(l, "ORDERNUMBER");
    line.Kind = lineField(l, "ALLOCATIONTYPE");
    line.Reference = lineField(l, "ALLOCATIONREFERENCE");
    // The values fill the owner by position, so their order has to follow the fields of
    // AllocationOwner. The last one stays blank for a purchase line.
    line.Owner = AllocationOwner{lineField(l, "CODETYPE"),        lineField(l, "LINECODE"),
                                 lineField(l, "LINEDESCRIPTION"), lineField(l, "LINEUNIT"),
                                 lineField(l, "LINKEDCATALOGUENAME"), QString()};
    // A result of 0 means that nothing was linked, so there is nothing to read again. A refusal is
    // raised past this point to the RunHandler in qryDetailLines_AfterPost, and the line itself is
    // already stored by then.
    if (line.SysUniqueId == 0 || LinkNewLineDefaultAllocation(line) == 0)
        return;
    // The line's CREATIONSOURCEID and summary as the database now has them.
    common::RefreshDataSet(l, false, true, true);
}

void TPurchaseOrderLines::qryDetailLines_AfterDelete()
{
    // A loop that deletes many lines is not saved line by line. The header is read again only
    // after a save that succeeded.
    if (!m_screen->linesLooping() && m_screen->saveDocument())
        m_screen->rereadHeader();
    // A column filter left on could hide the lines that remain after the deletion.
    if (ui::TGridDBTableView *view = m_screen->documentLinesView(); view && !view->columnFilters().isEmpty())
        view->clearFilter();
}

} // namespace purchasing
