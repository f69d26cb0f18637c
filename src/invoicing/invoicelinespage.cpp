/*
 * Runs the lines page of the invoice screen: it hooks the datasets for lines, stock rows and
 * properties, shows or enables boxes by line type, and has each typed value priced. A changed
 * field reaches fieldChanged, which leads to the code or price handler and then to
 * PriceInvoiceLine. Storing a line takes three steps: the before-post hook remembers quantity
 * facts in m_post, the after-post hook saves the document, and afterWrite checks stock and writes
 * the stock row inside that save's transaction. The screen's guards keep the page's own field
 * writes from being taken as the user's. Item facts and a few settings are cached until the page
 * is shown again.
 */
#include "invoicing/invoicelinespage.h"

#include "common/frmqrylookup.h"
#include "common/linedrecord.h"
#include "common/lookupvalues.h"
#include "common/quantitytext.h"
#include "core/fieldlookups.h"
#include "core/maindm.h"
#include "core/messagedialog.h"
#include "core/screenregistry.h"
#include "documents/batchlines.h"
#include "documents/document.h"
#include "documents/documentscreen.h"
#include "documents/inventoryselection.h"
#include "documents/lists/linecodecell.h"
#include "documents/ordersettings.h"
#include "documents/pickers.h"
#include "documents/speedentry.h"
#include "invoicing/frmbatchinvoicing.h"
#include "invoicing/invoicelines.h"
#include "items/itemservices.h"
#include "items/pricing/priceengine.h"
#include "items/pricing/taxcodes.h"
#include "items/subforms/propertyvalueeditor.h"
#include "platform/db/database.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/values.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/grideditors.h"

#include <QBoxLayout>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

namespace invoicing {

namespace {

// These texts are compared exactly with the stored CODETYPE, so a different spelling or case makes
// the line count as another type.
const QString kItemType = QStringLiteral("Item Code");
const QString kDescriptorType = QStringLiteral("Descriptor Code");
const QString kKitsetType = QStringLiteral("Kitset Code");
const QString kCatalogueType = QStringLiteral("Catalogue Code");

// The page's working flags, as the screen's guards.
const QString kInvoiceCodeChange = QStringLiteral("invoice line code change");
// While this is up, priceFieldChanged ignores field changes. It surrounds writes the page makes
// itself, which would otherwise start another pricing or mark the price as overridden.
const QString kInvoicePriceLock = QStringLiteral("invoice line price lock");
// Tells fieldChanged to leave a LINECODE write alone, because the button's code calls the change
// handler itself straight after. The handler also reads it and then does not move the focus.
const QString kInvoiceCodeFromButton = QStringLiteral("invoice line code from its button");

QString rowText(db::DataSet &Row, const char *Field)
{
    return db::variantText(Row.fieldByName(QLatin1String(Field)).value());
}

db::Decimal rowNumber(db::DataSet &Row, const char *Field)
{
    return documents::decimalValue(Row.fieldByName(QLatin1String(Field)).value());
}

// Writes a field only when the value or its null state differs, so an equal value does not touch
// the record. The null states are compared on their own so that clearing a field to NULL is still
// seen as a change.
void setRow(db::DataSet &Row, const char *Field, const QVariant &Value)
{
    db::Field &f = Row.fieldByName(QLatin1String(Field));
    if (f.value() != Value || f.isNull() != Value.isNull())
        f.setValue(Value);
}

// Blank text becomes NULL, but other text is stored untrimmed: three spaces give NULL, while " A"
// stays " A".
QVariant textOrNull(const QString &Value)
{
    return Value.trimmed().isEmpty() ? QVariant() : QVariant(Value);
}

// The column name goes into the SQL text itself and cannot be a bound parameter, so pass only
// names fixed in the code, never typed text.
QVariant salesRuleValue(const char *Column)
{
    return db::selectValue(core::companyDatabase(),
                           QStringLiteral("select first 1 %1 from SALESRULES").arg(QLatin1String(Column)), {},
                           core::companyReadTransaction());
}

// A name that is not found is passed over silently, so a renamed control simply stops following
// its rule; no error shows it.
void showWidget(QWidget *Parent, const char *Name, bool Visible)
{
    if (auto *w = Parent->findChild<QWidget *>(QLatin1String(Name)))
        w->setVisible(Visible);
}

void enableWidget(QWidget *Parent, const char *Name, bool Enabled)
{
    if (auto *w = Parent->findChild<QWidget *>(QLatin1String(Name)))
        w->setEnabled(Enabled);
}

// A grid moved into a group box whose caption names the line.
QGroupBox *lineGroup(QWidget *Page, const char *GridName, const char *GroupName)
{
    // Returns null and moves nothing when the grid or the page's layout is missing. The grid
    // leaves the page's layout before it gets its new parent, and the group takes its place at the
    // end of the layout. RefreshLineControls later adds the line number to the caption, finding
    // the group by its object name.
    auto *grid = Page->findChild<QWidget *>(QLatin1String(GridName));
    if (!grid || !Page->layout())
        return nullptr;
    auto *group = new QGroupBox(QStringLiteral("Line No: "), Page);
    group->setObjectName(QLatin1String(GroupName));
    auto *inner = new QVBoxLayout(group);
    Page->layout()->removeWidget(grid);
    grid->setParent(group);
    inner->addWidget(grid);
    Page->layout()->addWidget(group);
    return group;
}

} // namespace

// Builds the page first, then hooks the datasets. Handlers already set on the lines dataset are
// kept and called from the new ones, while those of the stock rows and properties are set
// outright.
TInvoiceLines::TInvoiceLines(TfrmBatchInvoicing *Screen) : QObject(Screen), m_screen(Screen)
{
    setObjectName(QStringLiteral("InvoiceLines"));
    buildPage();
    db::SqlDataSet &l = lines();
    l.onNewRecord = [this](db::DataSet &ds) { qryDetailLines_NewRecord(ds); };
    // The page's own check comes before the earlier handler. When it refuses the line it throws,
    // so the earlier handler never runs for a line that is not posted.
    const auto earlierBefore = l.beforePost;
    l.beforePost = [this, earlierBefore](db::DataSet &ds) {
        qryDetailLines_BeforePost(ds);
        if (earlierBefore)
            earlierBefore(ds);
    };
    // After a post the order is reversed: the earlier handler finishes first, since
    // qryDetailLines_AfterPost may save the document and read the lines again.
    const auto earlierAfter = l.afterPost;
    l.afterPost = [this, earlierAfter](db::DataSet &ds) {
        if (earlierAfter)
            earlierAfter(ds);
        qryDetailLines_AfterPost();
    };
    const auto earlierDelete = l.afterDelete;
    l.afterDelete = [this, earlierDelete](db::DataSet &ds) {
        if (earlierDelete)
            earlierDelete(ds);
        qryDetailLines_AfterDelete();
    };
    connect(&l, &db::DataSet::fieldChanged, this, [this](const QString &f) { fieldChanged(f); });
    // Moving to another line reloads its stock rows and properties. This is skipped while controls
    // are disabled, as in a bulk read, and while the line is being edited, when its rows must stay
    // as they are.
    connect(&l, &db::DataSet::currentRowChanged, this, [this] {
        if (m_screen && !lines().controlsDisabled() && !lines().isEditing())
            core::RunHandler([this] {
                readLineRows();
                RefreshLineControls();
            });
    });
    if (db::SqlDataSet *v = m_screen->qryVariants_) {
        v->onNewRecord = [this](db::DataSet &ds) { qryVariants_NewRecord(ds); };
        v->beforePost = [this](db::DataSet &ds) { qryVariants_BeforePost(ds); };
        // A stock row stored or deleted prices the line again, once the
        // rows have settled; a row posted is stored at once (the delete
        // action stores what it deleted itself).
        v->afterPost = [this](db::DataSet &) {
            // A post that happens during a save must not start a second save inside it.
            if (!m_screen->savingDocument())
                core::RunHandler([this] { m_screen->saveDocument(); });
            if (!rowText(lines(), "LINECODE").trimmed().isEmpty())
                VariantPriceTimer.start();
        };
        v->afterDelete = [this](db::DataSet &) {
            // Starting a running timer begins its interval again, so several rows changed in quick
            // succession lead to one pricing after the last of them.
            if (!rowText(lines(), "LINECODE").trimmed().isEmpty())
                VariantPriceTimer.start();
        };
    }
    if (db::SqlDataSet *p = m_screen->qryLineProperties_) {
        p->onNewRecord = [this](db::DataSet &ds) { qryLineProperties_NewRecord(ds); };
        p->afterPost = [this](db::DataSet &) {
            if (!m_screen->savingDocument())
                core::RunHandler([this] { m_screen->saveDocument(); });
        };
    }
    // The save calls this with its open transaction, so the stock check and the stock row belong
    // to the same unit of work as the line.
    m_screen->afterDocumentWrite = [this](db::Transaction &t) { afterWrite(t); };

    LineAddTimer.setSingleShot(true);
    LineAddTimer.setInterval(350);
    connect(&LineAddTimer, &QTimer::timeout, this, [this] {
        core::RunHandler([this] {
            db::SqlDataSet &l = lines();
            // The conditions are tested again when the timer fires, because in the 350 ms since it
            // started the user may have changed page or the invoice its state.
            if (!m_screen || m_screen->pcMaster->currentWidget() != m_screen->tsLines || !directInvoice() || !planned())
                return;
            // Only an open and empty lines dataset gets a first line, and never while a line is
            // already being entered.
            if (l.isActive() && l.isEmpty() && !l.isEditing()) {
                l.append();
                edtCodeEnter();
            }
        });
    });
    VariantPriceTimer.setSingleShot(true);
    VariantPriceTimer.setInterval(500);
    connect(&VariantPriceTimer, &QTimer::timeout, this, [this] {
        core::RunHandler([this] {
            if (!directInvoice() || !planned() || rowText(lines(), "LINECODE").trimmed().isEmpty())
                return;
            // Pricing puts the line in edit when it is not, so the post below is what stores the
            // new figures. That post goes through the same before-post and after-post steps as one
            // made by the user.
            PriceInvoiceLine(false);
            if (lines().isEditing())
                lines().post();
        });
    });
}

// The registry was given plain pointers to these items, so they are withdrawn before the unique
// pointers free them. Either may be null when buildPage did not find its page or column.
TInvoiceLines::~TInvoiceLines()
{
    if (m_codeItem)
        ui::unregisterButtonEditorItem(m_codeItem.get());
    if (m_qtyItem)
        ui::unregisterButtonEditorItem(m_qtyItem.get());
}

// The dataset is used without a null check here, so the screen must have created it before this
// object is constructed. The same holds for header().
db::SqlDataSet &TInvoiceLines::lines() const
{
    return *m_screen->qryDetailLines_;
}

db::DataSet &TInvoiceLines::header() const
{
    return *m_screen->qryMasterEntry_;
}

bool TInvoiceLines::directInvoice() const
{
    return rowText(header(), "INVOICETYPE") == QLatin1String("Direct Invoice");
}

bool TInvoiceLines::planned() const
{
    return rowText(header(), "INVOICESTATUS") == QLatin1String("Planned");
}

// Looks up tracking and issue place once per code and site and keeps the answer. The key joins the
// trimmed upper-case code and the site with a newline, so "ab1" and "AB1 " share an entry, while
// another site gets its own. The reference points into the cache, which LinesPageShown clears, so
// use it at once and do not hold it.
const TInvoiceLines::ItemFacts &TInvoiceLines::itemFacts(const QString &Code)
{
    const QString site = rowText(header(), "SITENAME");
    const QString key = Code.trimmed().toUpper() + QLatin1Char('\n') + site;
    auto it = m_itemFacts.find(key);
    if (it != m_itemFacts.end())
        return *it;
    ItemFacts f;
    if (!Code.trimmed().isEmpty()) {
        // Each tracking kind sets its own bit: an item tracked by kinds 0 and 3 gets 1 + 8 = 9,
        // and 0 means untracked. A blank code skips the reads and is cached with no kinds and no
        // place.
        for (int kind = 0; kind <= 6; ++kind)
            if (items::IsItemTrackedBy(Code, kind))
                f.TrackedKinds |= 1 << kind;
        QString receiptWarehouse, receiptLocation;
        items::GetItemSiteWarehouseLocation(Code, site, QStringLiteral("Sales"), f.Warehouse, f.Location,
                                            receiptWarehouse, receiptLocation);
    }
    return *m_itemFacts.insert(key, f);
}

// Answers for the current line and the stock rows now loaded, so those rows must belong to that
// line. With the rows dataset closed the count is 0.
bool TInvoiceLines::quantityMayBeTyped()
{
    db::SqlDataSet &l = lines();
    QuantityRuleFacts f;
    f.DirectInvoice = directInvoice();
    f.IsItem = rowText(l, "CODETYPE") == kItemType;
    f.VariantRows = m_screen->qryVariants_ && m_screen->qryVariants_->isActive() ? m_screen->qryVariants_->recordCount()
                                                                                : 0;
    const QString code = rowText(l, "LINECODE");
    // The item is read only where the rule depends on it. An item line with no code yet keeps
    // HasIssuePlace false, so its quantity cannot be typed until a code is chosen.
    if (f.DirectInvoice && f.IsItem && !code.trimmed().isEmpty()) {
        const ItemFacts &item = itemFacts(code);
        f.HasIssuePlace = !item.Warehouse.trimmed().isEmpty() && !item.Location.trimmed().isEmpty();
        f.Tracked = item.TrackedKinds != 0;
    }
    return InvoiceQtyMayBeTyped(f);
}

// ------------------------------------------------------------ the page

void TInvoiceLines::buildPage()
{
    // Without the line sheet nothing is built, and the buttons and the alert label stay uncreated.
    // RefreshLineControls tests tsInvoiceLine for this reason before it uses them.
    tsInvoiceLine = m_screen->findChild<QWidget *>(QStringLiteral("tsInvoiceLine"));
    if (!tsInvoiceLine)
        return;
    using namespace ui;
    if (auto *types = tsInvoiceLine->findChild<TDBComboBox *>(QStringLiteral("cbxLineType")))
        connect(types, &TDBComboBox::valueChanged, this,
                [this] { core::RunHandler([this] { cbxLineTypePropertiesChange(); }); });

    // The code box: its pick button and the button that opens the master.
    edtCode = tsInvoiceLine->findChild<TButtonEdit *>(QStringLiteral("edtCode"));
    m_codeItem = std::make_unique<ButtonEditorItem>();
    m_codeItem->name = QStringLiteral("InvoiceLineCode");
    m_codeItem->buttons = 2;
    m_codeItem->buttonCaptions = {QStringLiteral("Lookup"), QStringLiteral("Open")};
    m_codeItem->buttonClick = [this](TButtonEdit &, int button) {
        core::RunHandler([this, button] { edtCodePropertiesButtonClick(button); });
    };
    // The result is the reverse of edtCodePropertiesValidate: this callback returns true when the
    // code is refused. The focus goes back through the event loop, after the edit has finished its
    // own handling, and the guarded pointer covers an edit destroyed in the meantime.
    m_codeItem->validate = [this](TButtonEdit &edit, QString &value, QString &message) {
        bool accepted = true;
        core::RunHandler([&] { accepted = edtCodePropertiesValidate(value, message); });
        // A refused code is typed again where it was.
        if (!accepted)
            QTimer::singleShot(0, &edit, [e = QPointer<TButtonEdit>(&edit)] {
                if (e)
                    e->setFocus();
            });
        return !accepted;
    };
    m_codeItem->enter = [this](TButtonEdit &) { core::RunHandler([this] { edtCodeEnter(); }); };
    // The item is registered before the edit is given its name, since the name is all that links
    // the two.
    registerButtonEditorItem(m_codeItem.get());
    if (edtCode)
        edtCode->setRepositoryItem(m_codeItem->name);

    auto *bar = new QHBoxLayout;
    btnEnterQtys = new QPushButton(QStringLiteral("Enter Qty's"), tsInvoiceLine);
    btnEnterQtys->setObjectName(QStringLiteral("btnEnterQtys"));
    connect(btnEnterQtys, &QPushButton::clicked, this, [this] { core::RunHandler([this] { btnEnterQtysClick(); }); });
    btnBatchEntry = new QPushButton(QStringLiteral("Batch Entry"), tsInvoiceLine);
    btnBatchEntry->setObjectName(QStringLiteral("btnBatchEntry"));
    auto *menu = new QMenu(btnBatchEntry);
    menu->setObjectName(QStringLiteral("mnuBatchEntry"));
    // The position in this table is the number passed to BatchEntry, whose switch gives each
    // number its screen. Moving or inserting an entry means changing the switch as well.
    const char *entries[][2] = {{"mnuBatchLists", "Lists"},
                                {"mnuBatchItems", "Items"},
                                {"mnuBatchDescriptors", "Descriptors"},
                                {"mnuBatchKitsets", "Kitsets"},
                                {"mnuBatchCatalogue", "Catalogue Items"}};
    for (int i = 0; i < 5; ++i) {
        QAction *a = menu->addAction(QLatin1String(entries[i][1]));
        a->setObjectName(QLatin1String(entries[i][0]));
        connect(a, &QAction::triggered, this, [this, i] { core::RunHandler([this, i] { BatchEntry(i); }); });
    }
    btnBatchEntry->setMenu(menu);
    lblAlert = new QLabel(tsInvoiceLine);
    lblAlert->setObjectName(QStringLiteral("lblAlert"));
    lblAlert->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    lblAlert->hide();
    bar->addWidget(btnEnterQtys);
    bar->addWidget(btnBatchEntry);
    bar->addWidget(lblAlert);
    bar->addStretch();
    if (auto *column = qobject_cast<QBoxLayout *>(tsInvoiceLine->layout()))
        column->addLayout(bar);

    // Speed entry: Enter in a line box of a new line moves on. The boxes
    // are listed for its order under their captions.
    if (QWidget *sheet = edtCode ? edtCode->parentWidget() : nullptr) {
        // The hint is the caption without its accelerator and colon, so "&Unit:" becomes "Unit". A
        // box that already has a hint keeps it.
        for (QLabel *caption : sheet->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (QWidget *box = caption->buddy(); box && !box->property("hint").isValid())
                box->setProperty("hint", caption->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
        // The filter goes on every descendant, because the key press arrives at the inner edit of
        // a compound box and not at the box itself.
        for (QWidget *w : sheet->findChildren<QWidget *>())
            w->installEventFilter(this);
    }

    QTabWidget *pages = m_screen->lineEntryPages();
    if (pages) {
        if (QWidget *variants = pages->findChild<QWidget *>(QStringLiteral("tsLineVariants")))
            lineGroup(variants, "cxGridVariants", "grpLineVariants");
        if (QWidget *properties = pages->findChild<QWidget *>(QStringLiteral("tsLineProperties")))
            lineGroup(properties, "cxGridProperties", "grpLineProperties");
        DBViewVariants = pages->findChild<TGridDBTableView *>(QStringLiteral("DBViewVariants"));
        DBViewProperties = pages->findChild<TGridDBTableView *>(QStringLiteral("DBViewProperties"));
    }
    // The quantity cell's button: the stock to take the quantity from.
    if (TGridColumn *qty = DBViewVariants ? DBViewVariants->columnByFieldName(QStringLiteral("VARIANTQTY")) : nullptr) {
        // The item is kept as a member because the registry and the column refer to it for as long
        // as the page lives. Its click offers stock only on an item line.
        m_qtyItem = std::make_unique<ButtonEditorItem>();
        m_qtyItem->name = QStringLiteral("InvoiceVariantQty");
        m_qtyItem->buttonClick = [this](TButtonEdit &, int) {
            core::RunHandler([this] {
                db::SqlDataSet &l = lines();
                if (rowText(l, "CODETYPE") == kItemType && m_screen->qryVariants_)
                    documents::SelectInventory(rowText(l, "LINECODE"), rowText(l, "LINEUNIT"), m_screen->qryVariants_,
                                               4);
            });
        };
        registerButtonEditorItem(m_qtyItem.get());
        qty->properties.kind = EditorKind::ButtonLookup;
        qty->properties.repositoryName = m_qtyItem->name;
    }
    if (TGridColumn *value = DBViewProperties ? DBViewProperties->columnByFieldName(QStringLiteral("PROPERTYVALUE"))
                                              : nullptr)
        m_propertyEditor = std::make_unique<items::PropertyValueEditor>(value, m_screen->qryLineProperties_,
                                                                        QStringLiteral("InvoiceLinePropertyValue"),
                                                                        false, nullptr);
    if (pages)
        connect(pages, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { pcLineEntryChange(); }); });

    // These price boxes are set once here from the user's rights, and RefreshLineControls does not
    // touch them. The customer price has a right of its own, apart from the one for unit price,
    // discount and inclusive price.
    const documents::OrderPriceSettings &rights = documents::orderPriceSettings();
    for (const char *name : {"edtUnitPrice", "edtDiscount", "edtUnitInclPrice"})
        enableWidget(tsInvoiceLine, name, rights.CanChangeOrderPrices);
    enableWidget(tsInvoiceLine, "edtStdPrice", rights.AllowChangingCustomerPrice);
}

// Watches for Enter in the boxes of a line being inserted while speed entry is on. The event is
// not consumed: it goes on to the box, and the move to the next box is queued behind it.
bool TInvoiceLines::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress && m_screen && m_screen->speedEntry()) {
        const auto *key = static_cast<QKeyEvent *>(Event);
        auto *control = qobject_cast<QWidget *>(Watched);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && control
            && lines().state() == db::DataSetState::Insert) {
            // The control is the sheet's child the order names, not its
            // inner line edit.
            QWidget *sheet = edtCode ? edtCode->parentWidget() : nullptr;
            // Climbs from the widget that got the key to the direct child of the sheet. If the
            // sheet is never met the loop ends on null and nothing moves.
            while (control && control->parentWidget() != sheet)
                control = control->parentWidget();
            if (control && sheet) {
                enableWidget(tsInvoiceLine, "edtInvoiceQty", true);
                // The box takes its Enter first (its value written, a code
                // checked); then the next box of the order.
                QTimer::singleShot(0, this, [this, box = QPointer<QWidget>(control), sheet] {
                    // Handling the Enter may have posted or cancelled the line or removed the box,
                    // so the state is tested again before the focus moves.
                    if (!box || !m_screen || lines().state() != db::DataSetState::Insert)
                        return;
                    core::RunHandler([&] {
                        documents::FocusNextSpeedEntryControl(box, sheet, m_screen->acAdd,
                                                              m_screen->speedEntryOrder());
                    });
                });
            }
        }
    }
    return QObject::eventFilter(Watched, Event);
}

// Called when the page comes into view. It drops the cached facts before it reads the rows and
// refreshes the controls, so both work from current data.
void TInvoiceLines::LinesPageShown()
{
    // Items may have changed while the page was not shown.
    m_itemFacts.clear();
    // Clearing this also forces applyVariantColumns to run again, even when the line's item is the
    // same as before.
    m_singlePlace.reset();
    m_defaultType.reset();
    m_columnsShownFor.clear();
    readLineRows();
    RefreshLineControls();
    QTabWidget *pages = m_screen->lineEntryPages();
    const bool onLine = !pages || pages->currentWidget() == tsInvoiceLine;
    if (onLine && m_screen->speedEntry()) {
        if (QWidget *sheet = edtCode ? edtCode->parentWidget() : nullptr)
            documents::FocusNamedControl(sheet, m_screen->speedEntryOrder());
    }
    if (m_screen->directMode() && lines().isActive() && lines().isEmpty() && !lines().isEditing() && directInvoice()
        && planned())
        LineAddTimer.start();
}

// Derives the state of the controls from the current line and header each time, so it can be
// called after any change. It does nothing before the page is built or while the lines are closed.
void TInvoiceLines::RefreshLineControls()
{
    db::SqlDataSet &l = lines();
    if (!tsInvoiceLine || !l.isActive())
        return;
    const bool direct = directInvoice();
    const bool isPlanned = planned();
    const QString type = rowText(l, "CODETYPE");
    const bool item = type == kItemType;
    const db::Decimal qty = rowNumber(l, "INVOICEQTY");
    const bool lineEditable = direct && isPlanned;
    if (auto *types = tsInvoiceLine->findChild<ui::TDBComboBox *>(QStringLiteral("cbxLineType")))
        types->setValues(InvoiceLineTypes(direct));
    enableWidget(tsInvoiceLine, "cbxLineType", lineEditable);
    enableWidget(tsInvoiceLine, "edtCode", lineEditable);
    enableWidget(tsInvoiceLine, "edtLineUnit", InvoiceUnitEnabled(isPlanned, type, qty));
    // Two tests must hold: the invoice is direct and Planned, and the quantity rule lets this line
    // be typed.
    enableWidget(tsInvoiceLine, "edtInvoiceQty", lineEditable && quantityMayBeTyped());
    showWidget(tsInvoiceLine, "btnEnterQtys", item && direct);
    btnEnterQtys->setEnabled(lineEditable);
    btnBatchEntry->setEnabled(lineEditable);
    // The write-off status belongs to goods coming back: an item line of a direct invoice with
    // quantity -2 shows it, one with 0 or 2 hides it.
    const bool returnStatus = item && direct && qty < db::Decimal(0);
    showWidget(tsInvoiceLine, "edtWriteOffStatus", returnStatus);
    showWidget(tsInvoiceLine, "lblWriteOffStatus", returnStatus);
    if (QTabWidget *pages = m_screen->lineEntryPages())
        if (QWidget *variants = pages->findChild<QWidget *>(QStringLiteral("tsLineVariants")))
            pages->setTabVisible(pages->indexOf(variants), RulesOfLineType(type).VariantsShown);
    applyPriceOverrideRule();
    const QString caption = QStringLiteral("Line No: ") + rowText(l, "LINENUMBER");
    for (const char *name : {"grpLineVariants", "grpLineProperties"})
        if (auto *group = m_screen->findChild<QGroupBox *>(QLatin1String(name)))
            group->setTitle(caption);
    applyVariantColumns();
}

// Sets which stock row columns show and which can be edited. A tracking column is visible and
// writable only when the item is tracked that way.
void TInvoiceLines::applyVariantColumns()
{
    if (!DBViewVariants)
        return;
    db::SqlDataSet &l = lines();
    const QString code = rowText(l, "LINECODE");
    const bool item = rowText(l, "CODETYPE") == kItemType;
    const struct {
        const char *field;
        int kind;
    } tracking[] = {{"SERIALNO", 0},  {"EXPIRYDATE", 1}, {"REVISIONNO", 2}, {"BATCHNO", 3},
                    {"ITEMCOLOUR", 4}, {"ITEMGRADE", 5},  {"ITEMSIZE", 6}};
    // The columns follow the line's item; set again only for another one.
    const QString shownFor = item ? code : QString();
    // Lines that are not items all share the empty key, so moving between them does no work. The
    // second test makes the first call run even though the remembered key is then empty too.
    if (shownFor == m_columnsShownFor && m_singlePlace)
        return;
    m_columnsShownFor = shownFor;
    const int kinds = item && !code.isEmpty() ? itemFacts(code).TrackedKinds : 0;
    for (const auto &t : tracking)
        if (ui::TGridColumn *c = DBViewVariants->columnByFieldName(QLatin1String(t.field))) {
            // With TrackedKinds 9, which is 1 + 8, SERIALNO and BATCHNO show and the other five
            // columns are hidden. The kind numbers must match those used in itemFacts.
            const bool tracked = kinds & (1 << t.kind);
            c->setVisible(tracked);
            c->readOnly = !tracked;
        }
    if (kinds)
        items::SetupTrackingColumns(code, DBViewVariants);
    if (!m_singlePlace)
        m_singlePlace = items::HasSingleWarehouseAndLocation();
    // Warehouse and location are shown only for items, and only when there is more than one place
    // to choose from.
    const bool places = item && !*m_singlePlace;
    for (const char *field : {"VARIANTWAREHOUSE", "VARIANTLOCATION"})
        if (ui::TGridColumn *c = DBViewVariants->columnByFieldName(QLatin1String(field)))
            c->setVisible(places);
    if (ui::TGridColumn *c = DBViewVariants->columnByFieldName(QStringLiteral("WRITEOFFQTY")))
        c->setVisible(directInvoice());
    if (ui::TGridColumn *c = DBViewVariants->columnByFieldName(QStringLiteral("LINECODE")))
        c->readOnly = true;
}

// Loads the stock rows and properties of the current line. Calling it again for the same line
// costs nothing, because a dataset already open on that key is left alone.
void TInvoiceLines::readLineRows()
{
    db::SqlDataSet &l = lines();
    // A line still being inserted gives a null key, as does having no current line, so the
    // datasets move off the previous line's rows.
    const QVariant key = l.isActive() && l.recNo() >= 0 && l.state() != db::DataSetState::Insert
                             ? l.fieldByName(QStringLiteral("SYSUNIQUEID")).value()
                             : QVariant();
    for (db::SqlDataSet *rows : {m_screen->qryVariants_, m_screen->qryLineProperties_}) {
        if (!rows)
            continue;
        auto *set = qobject_cast<common::TLineSet *>(rows);
        // Rows not stored yet stay as the user left them.
        if (rows->isEditing() || (set && set->hasHeldChanges()))
            continue;
        if (rows->isActive() && rows->param(QStringLiteral("LINESYSID")) == key)
            continue;
        // The dataset is closed before its parameters change and then opened, so its rows belong
        // to the new key.
        rows->close();
        rows->setParam(QStringLiteral("INVOICENUMBER"), header().fieldByName(QStringLiteral("INVOICENUMBER")).value());
        rows->setParam(QStringLiteral("LINESYSID"), key);
        rows->open();
    }
}

// ------------------------------------------------------------ new rows

void TInvoiceLines::qryDetailLines_NewRecord(db::DataSet &Lines)
{
    // Fills a new line with its invoice number, line number, group, quantity 0 and default type,
    // then queues the focus for the first box.
    const QString invoice = rowText(header(), "INVOICENUMBER");
    setRow(Lines, "INVOICENUMBER", invoice);
    QList<int> numbers;
    const QVariant highest =
        db::selectValue(core::companyDatabase(),
                        QStringLiteral("select max(LINENUMBER) from SALESINVOICELINES where INVOICENUMBER=:N"),
                        {{QStringLiteral("N"), invoice}}, core::companyReadTransaction());
    // On an invoice with no stored lines, max() gives NULL, which is left out of the list so that
    // it does not count as a number.
    if (!db::isNullValue(highest))
        numbers << highest.toInt();
    db::SqlDataSet &l = lines();
    for (int i = 0; i < l.recordCount(); ++i)
        numbers << l.valueAt(i, QStringLiteral("LINENUMBER")).toInt();
    // The defaults below must not start a code change or a pricing. Both guards stay up until this
    // method returns.
    documents::GuardScope quiet(m_screen->guards(), {kInvoiceCodeChange, kInvoicePriceLock});
    setRow(Lines, "LINENUMBER", NextInvoiceLineNumber(numbers));
    setRow(Lines, "GROUPNO", 1);
    setRow(Lines, "INVOICEQTY", QVariant::fromValue(db::Decimal(0)));
    // The sales rule is read once and kept until LinesPageShown resets it.
    if (!m_defaultType)
        m_defaultType = DefaultInvoiceLineType(db::variantText(salesRuleValue("DEFAULTINVOICELINETYPE")));
    setRow(Lines, "CODETYPE", *m_defaultType);
    applyPriceOverrideRule();
    // The focus waits for the event loop, when the insert has finished and the controls show the
    // new line. With speed entry on, the saved order picks the box; otherwise it is the code box,
    // if enabled.
    QTimer::singleShot(0, this, [this] {
        if (!m_screen || !tsInvoiceLine || !tsInvoiceLine->isVisible())
            return;
        QWidget *sheet = edtCode ? edtCode->parentWidget() : nullptr;
        if (m_screen->speedEntry() && sheet)
            documents::FocusNamedControl(sheet, m_screen->speedEntryOrder());
        else if (edtCode && edtCode->isEnabled())
            edtCode->setFocus();
    });
}

// Ties a new stock row to its line through HEADERSYSUNIQUEID and copies the line's type and code.
// Without a current line only the invoice number is set. An item's issue place is offered as the
// default, and a blank one is stored as NULL.
void TInvoiceLines::qryVariants_NewRecord(db::DataSet &Variant)
{
    db::SqlDataSet &l = lines();
    setRow(Variant, "INVOICENUMBER", rowText(header(), "INVOICENUMBER"));
    if (l.recNo() < 0)
        return;
    setRow(Variant, "HEADERSYSUNIQUEID", l.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    setRow(Variant, "CODETYPE", rowText(l, "CODETYPE"));
    setRow(Variant, "LINECODE", rowText(l, "LINECODE"));
    if (rowText(l, "CODETYPE") == kItemType) {
        const ItemFacts &item = itemFacts(rowText(l, "LINECODE"));
        setRow(Variant, "VARIANTWAREHOUSE", textOrNull(item.Warehouse));
        setRow(Variant, "VARIANTLOCATION", textOrNull(item.Location));
    }
}

void TInvoiceLines::qryVariants_BeforePost(db::DataSet &Variant)
{
    db::SqlDataSet &l = lines();
    // Bit 1 is tracking kind 0, the kind applyVariantColumns shows as SERIALNO. Only such items
    // are held to the serial number rules.
    const bool serial = rowText(l, "CODETYPE") == kItemType && (itemFacts(rowText(l, "LINECODE")).TrackedKinds & 1);
    const QString refusal = CheckVariantPost(rowNumber(Variant, "VARIANTQTY"), serial, rowText(Variant, "SERIALNO"));
    if (!refusal.isEmpty()) {
        core::ShowMessageDialog(refusal, core::MsgKind::Warning, ui::BtnOK);
        // The user has already seen the reason, so Abort stops the post without carrying a message
        // of its own.
        throw db::Abort();
    }
}

// A new property takes its line's key, order number, type and code, in the same way as a new stock
// row. With no current line it gets just the invoice number.
void TInvoiceLines::qryLineProperties_NewRecord(db::DataSet &Property)
{
    db::SqlDataSet &l = lines();
    setRow(Property, "INVOICENUMBER", rowText(header(), "INVOICENUMBER"));
    if (l.recNo() < 0)
        return;
    setRow(Property, "HEADERSYSUNIQUEID", l.fieldByName(QStringLiteral("SYSUNIQUEID")).value());
    setRow(Property, "ORDERNUMBER", textOrNull(rowText(l, "ORDERNUMBER")));
    setRow(Property, "CODETYPE", rowText(l, "CODETYPE"));
    setRow(Property, "LINECODE", rowText(l, "LINECODE"));
}

// ------------------------------------------------------------ type and code

void TInvoiceLines::cbxLineTypePropertiesChange()
{
    db::SqlDataSet &l = lines();
    if (l.isEditing()) {
        // A code belongs to one type, so changing the type clears the code and what came with it.
        // The guards keep these four writes from running the code change or pricing a half-cleared
        // line.
        documents::GuardScope quiet(m_screen->guards(), {kInvoiceCodeChange, kInvoicePriceLock});
        for (const char *f : {"LINECODE", "LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
            setRow(l, f, QVariant());
    }
    RefreshLineControls();
}

// On success Value is replaced by the code as CheckedLineCode returns it, so that form goes into
// the field and not what was typed. On refusal Value is left as typed and Message holds the
// reason.
bool TInvoiceLines::edtCodePropertiesValidate(QString &Value, QString &Message)
{
    QString error;
    const QString stored = documents::CheckedLineCode(rowText(lines(), "CODETYPE"), Value, &error);
    if (!error.isEmpty()) {
        Message = error;
        return false;
    }
    Value = stored;
    return true;
}

// The choices depend on the line type, which can change between visits, so they are filled each
// time the box is entered.
void TInvoiceLines::edtCodeEnter()
{
    if (edtCode)
        items::FillLineCodeLookupItems(edtCode, rowText(lines(), "CODETYPE"));
}

void TInvoiceLines::edtCodePropertiesButtonClick(int Button)
{
    db::SqlDataSet &l = lines();
    const QString type = rowText(l, "CODETYPE");
    // Button 1 opens the master and needs only a code and the right to that master, so it also
    // works on invoices whose lines cannot be changed. The pick button below needs a direct
    // invoice that is Planned.
    if (Button == 1) {
        if (!RulesOfLineType(type).MasterButton || rowText(l, "LINECODE").trimmed().isEmpty())
            return;
        // Only for a user who may open that master (its main action).
        const bool item = type == kItemType;
        core::TdmModule *dm = core::dmModule();
        ui::TAction *master = dm && dm->MainActions
                                  ? dm->MainActions->find(item ? QStringLiteral("acItems") : QStringLiteral("acDescriptors"))
                                  : nullptr;
        if (!master || !master->isEnabled())
            return;
        core::CallOpenRoutine(item ? QStringLiteral("ShowItemMaster") : QStringLiteral("ShowDescriptorMaster"),
                              {rowText(l, "LINECODE")});
        return;
    }
    if (!directInvoice() || !planned())
        return;
    if (type == kCatalogueType) {
        takeCatalogueLine();
        return;
    }
    const int lookup = documents::LineCodeTypeOf(type).lookup;
    if (!lookup)
        return;
    // Only the text before the cursor is used to start the lookup: with "ABC123" and the cursor
    // after the C, it starts from "ABC".
    const QString typed = edtCode ? edtCode->text().left(edtCode->cursorPosition()) : QString();
    const QString code = common::GetLookupValue(lookup, typed);
    if (code.trimmed().isEmpty())
        return;
    if (!l.isEditing())
        l.edit();
    // With this guard up, the write to LINECODE does not run the change handler through
    // fieldChanged, and the direct call below runs it once.
    documents::GuardScope picked(m_screen->guards(), {kInvoiceCodeFromButton});
    setRow(l, "LINECODE", code);
    qryDetailLines_LINECODEChange();
}

// Lets the user pick a catalogue and then one of its lines. The line becomes either the linked
// stock item, if the user agrees, or a catalogue line filled from the catalogue's own columns.
// Leaving either pick empty returns before the line is changed.
void TInvoiceLines::takeCatalogueLine()
{
    db::SqlDataSet &l = lines();
    db::DataSet &h = header();
    const int catalogue = documents::PickCatalogue(QString(), QString());
    if (catalogue == 0)
        return;
    QString chosen;
    common::LookupRecord(
        QStringLiteral("CATALOGUELINES"),
        QStringLiteral("SYSUNIQUEID,CATALOGUECODE,CODEDESCRIPTION,CODEUNIT,STDSELLPRICE,STDBUYPRICE,STANDARDCOST,"
                       "LINKEDITEMCODE,MANUFACTURER,BRANDNAME,MODELNAME,ALTERNATECODE,TAXGROUP,ANALYSISGROUP,"
                       "CATEGORY,CURRENCYCODE"),
        QStringLiteral("F,T,T,T,T,T,T,T,T,T,T,T,T,T,T,T,"),
        QStringLiteral("ID,Catalogue Code,Description,Unit,Std Sell Price,Std Buy Price,Standard Cost,"
                       "Linked Item Code,Manufacturer,Brand,Model,Substitute Code,Tax Group,Analysis Group,"
                       "Category,Currency Code,"),
        QStringLiteral("SYSUNIQUEID"), QStringLiteral("SYSUNIQUEID"), QStringLiteral("Select a Catalogue Item"),
        QString(), QString(), QString(),
        QStringLiteral("select L.SYSUNIQUEID, L.CATALOGUECODE, L.CODEDESCRIPTION, L.CODEUNIT, L.STDSELLPRICE, "
                       "L.STDBUYPRICE, L.STANDARDCOST, L.LINKEDITEMCODE, L.MANUFACTURER, L.BRANDNAME, L.MODELNAME, "
                       "L.ALTERNATECODE, L.TAXGROUP, L.ANALYSISGROUP, L.CATEGORY, "
                       "cast(null as varchar(10)) as CURRENCYCODE from CATALOGUELINES L "
                       "where L.CATALOGUENO = :CATALOGUENO order by L.CATALOGUECODE"),
        QString(), QString(), -1, chosen, {{QStringLiteral("CATALOGUENO"), catalogue}});
    bool isKey = false;
    // The key is the part before the first semicolon, so "123;X" gives 123. Empty text is not a
    // number, so a pick without a choice ends here.
    const qint64 id = chosen.section(QLatin1Char(';'), 0, 0).trimmed().toLongLong(&isKey);
    if (!isKey)
        return;
    const auto line = [&](const char *f) {
        return core::GetFieldValueByKey(QStringLiteral("CATALOGUELINES"), QLatin1String(f), QString::number(id),
                                        QStringLiteral("SYSUNIQUEID"), true);
    };
    if (!l.isEditing())
        l.edit();
    QString linked = line("LINKEDITEMCODE").trimmed(), unknown;
    if (!linked.isEmpty())
        linked = documents::CheckedLineCode(kItemType, linked, &unknown);
    // The offer is made only when the link is still not blank after the code check; otherwise the
    // catalogue line is used without a question.
    if (!linked.isEmpty()) {
        QString onHandText, unit, availableText;
        double onHand = 0, free = 0;
        const QString site = rowText(h, "SITENAME");
        items::GetItemStockQuantities(linked, !site.trimmed().isEmpty(), site, onHandText, unit, onHand, availableText,
                                      free);
        const QString question = QStringLiteral("The Item Code Linked to this Catalogue Code has Stock of ( ")
                                 + common::QuantityText(onHandText) + QStringLiteral(" / Avail ")
                                 + common::QuantityText(availableText) + QStringLiteral(" ") + unit
                                 + QStringLiteral(" ), do you wish to use it instead?");
        if (core::ShowMessageDialog(question, core::MsgKind::Confirmation, ui::BtnYes | ui::BtnNo) == ui::mrYes) {
            // The line becomes an item line and takes the item as typed.
            {
                // This inner block must close before the code is set.
                // qryDetailLines_LINECODEChange returns at once while the code change guard is up,
                // and the item would get no defaults and no price.
                documents::GuardScope quiet(m_screen->guards(), {kInvoiceCodeChange, kInvoicePriceLock});
                setRow(l, "CODETYPE", kItemType);
                setRow(l, "LINKEDCATALOGUENAME", QVariant());
            }
            documents::GuardScope picked(m_screen->guards(), {kInvoiceCodeFromButton});
            setRow(l, "LINECODE", linked);
            qryDetailLines_LINECODEChange();
            return;
        }
    }
    // Here the guards stay up to the end of the method, so the normal code change does not run.
    // That is why description, unit, analysis code and tax code are all filled in below from the
    // catalogue.
    documents::GuardScope quiet(m_screen->guards(), {kInvoiceCodeChange, kInvoicePriceLock});
    setRow(l, "STANDARDUNITPRICE", QVariant::fromValue(documents::decimalValue(line("STDSELLPRICE"))));
    setRow(l, "LINKEDCATALOGUENAME",
           textOrNull(core::GetFieldValueByKey(QStringLiteral("CATALOGUEMASTER"), QStringLiteral("CATALOGUENAME"),
                                               QString::number(catalogue), QStringLiteral("CATALOGUENO"))));
    setRow(l, "LINECODE", line("CATALOGUECODE"));
    setRow(l, "LINEDESCRIPTION", textOrNull(line("CODEDESCRIPTION")));
    setRow(l, "LINEUNIT", textOrNull(line("CODEUNIT")));
    setRow(l, "ANALYSISCODE", textOrNull(line("ANALYSISGROUP")));
    QString taxCode;
    items::GetTaxCodeFromMatrix(rowText(h, "CUSTOMER"), line("CATALOGUECODE"), 2, items::CustomerParty,
                                QString::number(catalogue), rowText(h, "TAXGROUP"), taxCode);
    setRow(l, "TAXCODE", textOrNull(taxCode));
    RefreshLineControls();
    // The guards go down first: the price is the code change's.
    QTimer::singleShot(0, this, [this] { core::RunHandler([this] { PriceInvoiceLine(true); }); });
}

// ------------------------------------------------------------ field changes

void TInvoiceLines::fieldChanged(const QString &Field)
{
    if (!m_screen || !lines().isEditing())
        return;
    if (Field == QLatin1String("LINECODE")) {
        if (!m_screen->guarded(kInvoiceCodeFromButton))
            core::RunHandler([this] { qryDetailLines_LINECODEChange(); });
        return;
    }
    if (Field == QLatin1String("PRICEOVERRIDE"))
        applyPriceOverrideRule();
    // Only these fields affect the price. A new field that should do so must be added here, or
    // priceFieldChanged never hears of it.
    static const QStringList priced{"INVOICEQTY",        "TAXCODE",         "LINEUNIT",
                                    "CUSTOMERUNITPRICE", "PRICEOVERRIDE",   "DISCOUNTPERCENT",
                                    "INVOICEUNITPRICE",  "INVOICEUNITINCLPRICE"};
    if (priced.contains(Field))
        core::RunHandler([this, Field] { priceFieldChanged(Field); });
}

void TInvoiceLines::qryDetailLines_LINECODEChange()
{
    db::SqlDataSet &l = lines();
    // applyCodeDefaults may write LINECODE again in a different form, which comes back here
    // through fieldChanged. This test ends that second call.
    if (m_screen->guarded(kInvoiceCodeChange))
        return;
    const bool fromButton = m_screen->guarded(kInvoiceCodeFromButton);
    {
        // The guards cover only this block. They must be down by the PriceInvoiceLine call at the
        // end, which does nothing while the code change guard is up.
        documents::GuardScope running(m_screen->guards(), {kInvoiceCodeChange, kInvoicePriceLock});
        if (l.isEditing())
            for (const char *f : {"LINEUNIT", "LINEDESCRIPTION", "TAXCODE"})
                setRow(l, f, QVariant());
        // A price override belonged to the previous code, so the new code starts from its
        // calculated price.
        if (l.isEditing())
            setRow(l, "PRICEOVERRIDE", 0);
        if (!rowText(l, "LINECODE").trimmed().isEmpty())
            applyCodeDefaults();
    }
    RefreshLineControls();
    const QString type = rowText(l, "CODETYPE");
    const QString code = rowText(l, "LINECODE");
    if (code.trimmed().isEmpty())
        return;
    // After a typed code the focus goes to the unit if it can be changed, else to the quantity.
    // Speed entry follows its own order, so it is left out here.
    if (!fromButton) {
        QWidget *unit = tsInvoiceLine ? tsInvoiceLine->findChild<QWidget *>(QStringLiteral("edtLineUnit")) : nullptr;
        QWidget *qty = tsInvoiceLine ? tsInvoiceLine->findChild<QWidget *>(QStringLiteral("edtInvoiceQty")) : nullptr;
        QWidget *next = unit && unit->isEnabled() ? unit : qty;
        if (next && !m_screen->speedEntry())
            QTimer::singleShot(0, next, [next] { next->setFocus(); });
    }
    QString alert;
    const bool alerted = items::GetLineCodeMessage(type, code, QStringLiteral("SALES"), alert, &header());
    lblAlert->setText(alert);
    lblAlert->setVisible(alerted && !alert.isEmpty());
    PriceInvoiceLine(true);
}

// Runs only under the guards set by its caller, since each write here would otherwise count as a
// change by the user. A default that comes back blank clears its field to NULL, the line notes
// included.
void TInvoiceLines::applyCodeDefaults()
{
    db::SqlDataSet &l = lines();
    const documents::SalesLineCodeDefaults d = documents::ReadSalesLineCodeDefaults(
        rowText(l, "CODETYPE"), rowText(l, "LINECODE"), rowText(header(), "CUSTOMER"), rowText(header(), "TAXGROUP"));
    if (d.Code != rowText(l, "LINECODE"))
        setRow(l, "LINECODE", d.Code);
    setRow(l, "LINEUNIT", textOrNull(d.Unit));
    setRow(l, "LINEDESCRIPTION", textOrNull(d.Description));
    setRow(l, "ANALYSISCODE", textOrNull(d.AnalysisGroup));
    setRow(l, "LINENOTES", textOrNull(d.Notes));
    setRow(l, "TAXCODE", textOrNull(d.TaxCode));
}

// ------------------------------------------------------------ pricing

void TInvoiceLines::PriceInvoiceLine(bool CodeChanged)
{
    // Leaves the line alone on an invoice that is not direct, during a code change and while a
    // credit copies lines, whose prices must stay as copied.
    if (!directInvoice() || m_screen->guarded(kInvoiceCodeChange) || CreditCopy)
        return;
    // Pricing writes INVOICEUNITPRICE and DISCOUNTPERCENT back to the line. Without the lock
    // priceFieldChanged would take them as typed and set PRICEOVERRIDE on every line priced.
    documents::GuardScope lock(m_screen->guards(), {kInvoicePriceLock});
    // The namespace is spelled out because the member of the same name hides the free function.
    invoicing::PriceInvoiceLine(lines(), header(), DiscountTyped, CodeChanged);
    applyPriceOverrideRule();
}

// Clearing the box is a change to PRICEOVERRIDE, which fieldChanged sends on to pricing, so the
// line is priced again without the override.
void TInvoiceLines::applyPriceOverrideRule()
{
    // An override can be cleared, never set by hand: typing a price or a
    // discount sets it. A line just begun has none.
    db::SqlDataSet &l = lines();
    enableWidget(tsInvoiceLine, "chbxOverride",
                 directInvoice() && planned() && l.isActive() && l.fieldByName(QStringLiteral("PRICEOVERRIDE")).asBool());
}

// Handles a price field changed by the user; changes made under either guard return at once. Each
// branch prepares the line for its field, and the call at the end prices it. TAXCODE,
// CUSTOMERUNITPRICE and PRICEOVERRIDE need no preparation and go straight there.
void TInvoiceLines::priceFieldChanged(const QString &Field)
{
    db::SqlDataSet &l = lines();
    if (m_screen->guarded(kInvoicePriceLock) || m_screen->guarded(kInvoiceCodeChange) || !directInvoice())
        return;
    const bool typedPrice = Field == QLatin1String("INVOICEUNITPRICE") || Field == QLatin1String("INVOICEUNITINCLPRICE")
                            || Field == QLatin1String("DISCOUNTPERCENT");
    if (typedPrice && !documents::orderPriceSettings().CanChangeOrderPrices) {
        documents::GuardScope lock(m_screen->guards(), {kInvoicePriceLock});
        // The old value is put back under the lock, so restoring it is not seen as another typed
        // price and the message appears once.
        l.fieldByName(Field).setValue(l.fieldByName(Field).oldValue());
        core::ShowMessageDialog(QStringLiteral("You do not have the right to change order prices"),
                                core::MsgKind::Warning, ui::BtnOK);
        return;
    }
    if (Field == QLatin1String("INVOICEQTY")) {
        RefreshLineControls();
    } else if (Field == QLatin1String("LINEUNIT")) {
        // A new unit is priced like a new code. With CodeChanged true the customer price on the
        // line, which belonged to the old unit, is not taken as one the user typed.
        PriceInvoiceLine(true);
        return;
    } else if (Field == QLatin1String("DISCOUNTPERCENT") || Field == QLatin1String("INVOICEUNITPRICE")) {
        // Remembers which of the two was typed last. The member keeps its value, so later pricings
        // of a changed quantity or tax code still pass it on.
        DiscountTyped = Field == QLatin1String("DISCOUNTPERCENT");
        documents::GuardScope lock(m_screen->guards(), {kInvoicePriceLock});
        setRow(l, "PRICEOVERRIDE", 1);
    } else if (Field == QLatin1String("INVOICEUNITINCLPRICE")) {
        if (CreditCopy)
            return;
        DiscountTyped = false;
        documents::GuardScope lock(m_screen->guards(), {kInvoicePriceLock});
        // The inclusive price is turned into the net unit price, and the line is then priced as if
        // that had been typed: 115 at a tax rate of 15 gives 115 / 1.15 = 100.
        setRow(l, "INVOICEUNITPRICE",
               QVariant::fromValue(InvoiceUnitPriceFromInclusive(rowNumber(l, "INVOICEUNITINCLPRICE"),
                                                                 rowText(l, "TAXCODE"))));
        setRow(l, "PRICEOVERRIDE", 1);
    }
    PriceInvoiceLine(false);
}

// ------------------------------------------------------------ posting

void TInvoiceLines::qryDetailLines_BeforePost(db::DataSet &Lines)
{
    // Checks the code and remembers what afterWrite will need. The old quantity has to be read
    // now, while the field still holds it. Lines copied by a credit skip both, so m_post is not
    // set for them.
    if (CreditCopy)
        return;
    if (rowText(Lines, "LINECODE").trimmed().isEmpty()) {
        core::ShowMessageDialog(kSelectACode, core::MsgKind::Warning, ui::BtnOK);
        throw db::Abort();
    }
    LinePost p;
    p.NewLine = Lines.state() == db::DataSetState::Insert;
    p.NewQty = rowNumber(Lines, "INVOICEQTY");
    p.OldQty = p.NewLine ? db::Decimal(0)
                         : documents::decimalValue(Lines.fieldByName(QStringLiteral("INVOICEQTY")).oldValue());
    p.LineId = Lines.fieldByName(QStringLiteral("SYSUNIQUEID")).asInt64();
    p.CodeType = rowText(Lines, "CODETYPE");
    p.Code = rowText(Lines, "LINECODE");
    p.Unit = rowText(Lines, "LINEUNIT");
    // A new line with quantity 0 has no stock row to store. A stored line counts as changed only
    // when the quantity differs, so a change of description from 5 to 5 leaves its row alone.
    const bool changed = p.NewLine ? !p.NewQty.isZero() : p.NewQty != p.OldQty;
    // An item whose quantity comes from its stock rows is not synced, as that would replace those
    // rows, serial numbers and all, with one plain row.
    p.SyncVariant = directInvoice() && changed && (p.CodeType != kItemType || quantityMayBeTyped());
    if (p.SyncVariant) {
        // Where the row goes: the item's issue place at the site, else
        // where the line's current row is.
        if (p.CodeType == kItemType) {
            p.Warehouse = itemFacts(p.Code).Warehouse;
            p.Location = itemFacts(p.Code).Location;
        }
        if (p.Warehouse.isEmpty() && m_screen->qryVariants_ && m_screen->qryVariants_->recNo() >= 0) {
            p.Warehouse = rowText(*m_screen->qryVariants_, "VARIANTWAREHOUSE");
            p.Location = rowText(*m_screen->qryVariants_, "VARIANTLOCATION");
        }
    }
    m_post = p;
}

// Runs inside the save's transaction. Without a remembered post the save was for something else,
// such as the header or a stock row, and there is nothing to do.
void TInvoiceLines::afterWrite(db::Transaction &Transaction)
{
    if (!m_post)
        return;
    const LinePost p = *m_post;
    // The stock test reads the stock the write reads: inside its unit.
    LinePostFacts f;
    f.DirectInvoice = directInvoice();
    f.CreditCopy = CreditCopy;
    f.NewLine = p.NewLine;
    f.CodeType = p.CodeType;
    f.Code = p.Code;
    f.Unit = p.Unit;
    f.Site = rowText(header(), "SITENAME");
    f.NewQty = p.NewQty;
    f.OldQty = p.OldQty;
    const QString refusal = CheckInvoiceLinePost(f, &Transaction);
    if (!refusal.isEmpty()) {
        core::ShowMessageDialog(refusal, core::MsgKind::Warning, ui::BtnOK);
        // Throwing from within the save, and not after it, keeps a line with too little stock from
        // being committed.
        throw db::Abort();
    }
    if (!p.SyncVariant)
        return;
    try {
        SyncLineVariant(Transaction, p.LineId, rowText(header(), "INVOICENUMBER"), p.CodeType, p.Code, p.NewQty,
                        p.Warehouse, p.Location);
    } catch (...) {
        // Lets qryDetailLines_AfterPost tell a failed stock row from a refusal for lack of stock.
        // Only the failed row makes it throw away the edit and read the lines again; after a
        // refusal the typed line stays.
        m_variantFailed = true;
        throw;
    }
}

void TInvoiceLines::qryDetailLines_AfterPost()
{
    if (CreditCopy || !m_screen)
        return;
    // Inside a save already under way its own step stores what this post
    // remembered.
    if (m_screen->savingDocument())
        return;
    // The key is taken before the save, because reading the lines again afterwards loses the
    // position and the line must be found by it.
    const QVariant key = lines().fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    m_variantFailed = false;
    bool saved = false;
    try {
        saved = m_screen->saveDocument();
    } catch (...) {
        // The remembered post is dropped on failure as well, or the next save would check and sync
        // a line it does not concern.
        m_post.reset();
        if (m_variantFailed) {
            // The stock row could not be stored: the line as it was stored,
            // with its old row; the error shows.
            m_variantFailed = false;
            m_screen->document().cancel();
            m_screen->readLines();
            lines().locate(QStringLiteral("SYSUNIQUEID"), key);
            readLineRows();
        }
        throw;
    }
    m_post.reset();
    if (!saved)
        return;
    afterLinesChanged(key);
}

void TInvoiceLines::qryDetailLines_AfterDelete()
{
    if (CreditCopy || !m_screen)
        return;
    // A post remembered for a line must not be applied by the save that stores the delete.
    m_post.reset();
    // The delete action stores the delete; the pricing step follows what
    // it stored.
    QTimer::singleShot(0, this, [this] {
        core::RunHandler([this] {
            // Pricing works on stored data, so it waits until nothing is pending. No line key is
            // passed, since the deleted line cannot be found again.
            if (m_screen && !m_screen->document().hasPendingChanges())
                runOrderPricing(QVariant());
        });
    });
}

// Reopens the rows even when they already show this line, which readLineRows would skip.
// SyncLineVariant writes straight to the database, so an open dataset may still hold the old row.
void TInvoiceLines::afterLinesChanged(const QVariant &LineKey)
{
    // The stock rows as stored now.
    for (db::SqlDataSet *rows : {m_screen->qryVariants_, m_screen->qryLineProperties_})
        if (rows && rows->isActive() && !rows->isEditing()) {
            rows->close();
            rows->setParam(QStringLiteral("LINESYSID"), LineKey);
            rows->open();
        }
    RefreshLineControls();
    runOrderPricing(LineKey);
}

// Runs the pricing over the whole invoice, unless the screen is not in direct mode or the setting
// turns it off. When it reports nothing done, the lines are not read again and the user's position
// stays.
void TInvoiceLines::runOrderPricing(const QVariant &LineKey)
{
    if (!m_screen->directMode() || documents::orderPriceSettings().DeactivateOrderPricingMatrix)
        return;
    db::DataSet &h = header();
    if (!items::RunOrderPricing(rowText(h, "INVOICENUMBER"), QStringLiteral("Invoice"), rowText(h, "CUSTOMER"),
                                h.fieldByName(QStringLiteral("INVOICEDATE")).asDateTime()))
        return;
    m_screen->readLines();
    // Reading the lines loses the current one, so it is found again by its key. After a delete the
    // key is null and the search is left out.
    if (LineKey.isValid() && !LineKey.isNull())
        lines().locate(QStringLiteral("SYSUNIQUEID"), LineKey);
    m_screen->rereadHeader();
}

// ------------------------------------------------------------ sub-pages

bool TInvoiceLines::pcLineEntryPageChanging()
{
    // Posts whatever is being edited before the sub-page changes, the line ahead of the rows that
    // carry its key. A dataset still in edit after its post was not accepted, and false keeps the
    // user on the page.
    for (db::SqlDataSet *ds : {m_screen->qryDetailLines_, m_screen->qryVariants_, m_screen->qryLineProperties_})
        if (ds && ds->isEditing()) {
            ds->post();
            if (ds->isEditing())
                return false;
        }
    return true;
}

void TInvoiceLines::pcLineEntryChange()
{
    QTabWidget *pages = m_screen->lineEntryPages();
    if (!pages)
        return;
    const bool onLine = pages->currentWidget() == tsInvoiceLine;
    const bool notPrinted = rowText(header(), "PRINTSTATUS") != QLatin1String("Printed");
    // On the line page saving depends on the invoice not being printed; on the stock row and
    // property pages it needs a direct invoice that is Planned.
    const bool save = onLine ? notPrinted : (planned() && directInvoice());
    m_screen->acSave->setVisible(save);
    m_screen->acCancel->setVisible(save);
    readLineRows();
    RefreshLineControls();
}

// Posts the line first, because a stock row refers to the line by its key. If the post does not go
// through, the page is not changed.
void TInvoiceLines::btnEnterQtysClick()
{
    QTabWidget *pages = m_screen->lineEntryPages();
    QWidget *variants = pages ? pages->findChild<QWidget *>(QStringLiteral("tsLineVariants")) : nullptr;
    if (!variants)
        return;
    db::SqlDataSet &l = lines();
    if (l.isEditing()) {
        l.post();
        if (l.isEditing())
            return;
    }
    // A new row is begun only when the quantity must come from the rows, as with a serial tracked
    // item. Where it may be typed, the page just shows the row kept in step with it.
    const bool typed = quantityMayBeTyped();
    pages->setCurrentWidget(variants);
    if (!typed && m_screen->qryVariants_) {
        readLineRows();
        m_screen->qryVariants_->append();
    }
}

// ------------------------------------------------------------ batch entry and speed entry

void TInvoiceLines::BatchEntry(int Which)
{
    // The batch screens get the invoice by number and work outside this page's datasets, so the
    // header and the current line are stored before one opens. If either cannot be stored, nothing
    // is opened.
    db::DataSet &h = header();
    if (h.isEditing() && !m_screen->saveDocument())
        return;
    db::SqlDataSet &l = lines();
    if (l.isEditing()) {
        l.post();
        if (l.isEditing())
            return;
    }
    const QString invoice = rowText(h, "INVOICENUMBER");
    const QString customer = rowText(h, "CUSTOMER");
    const QString site = rowText(h, "SITENAME");
    const QDateTime date = h.fieldByName(QStringLiteral("INVOICEDATE")).asDateTime();
    const QString currency = rowText(h, "CURRENCYCODE");
    const db::Decimal rate = rowNumber(h, "EXCHANGERATE");
    const int kind = documents::btSalesInvoice;
    bool added = false;
    switch (Which) {
    case 0:
        added = documents::ShowBatchLists(invoice, customer, kind, date, QString(), currency, rate, 0, site);
        break;
    case 1:
        added = documents::ShowBatchItems(invoice, customer, kind, date, currency, rate, 0, site);
        break;
    // Descriptors and kitsets share one screen, and the last argument is true for kitsets.
    case 2:
    case 3:
        added = documents::ShowBatchDescriptors(invoice, customer, kind, date, currency, rate, 0, Which == 3);
        break;
    case 4: {
        const int catalogue = documents::PickCatalogue(QString(), QString());
        if (catalogue == 0)
            return;
        // The catalogue screen numbers the sales invoice 5.
        added = documents::ShowBatchCatalogue(invoice, customer, 5, date, catalogue, currency, rate);
        break;
    }
    default:
        return;
    }
    if (!added)
        return;
    // The new lines were added behind the datasets, so header and lines are read again and the
    // last line becomes current. The pricing may read the lines once more, so stock rows and
    // controls are refreshed after it.
    m_screen->rereadHeader();
    m_screen->readLines();
    if (!l.isEmpty())
        l.last();
    runOrderPricing(l.recNo() >= 0 ? l.fieldByName(QStringLiteral("SYSUNIQUEID")).value() : QVariant());
    readLineRows();
    RefreshLineControls();
}

void TInvoiceLines::acSetSpeedEntryOrderExecute()
{
    QWidget *sheet = edtCode ? edtCode->parentWidget() : nullptr;
    if (!sheet)
        return;
    QString all;
    documents::GetSpeedEntryOrderText(sheet, true, all);
    const QString chosen =
        documents::ChooseListOrder(all, m_screen->speedEntryOrder(), QStringLiteral("Set Speed Entry Order"));
    db::UnitOfWork unit(core::companyWriteTransaction());
    // The update has no condition, so the order applies to the whole company and not to one user.
    // A blank order is stored as NULL.
    db::execSql(core::companyDatabase(), QStringLiteral("update SALESRULES set SPEEDENTRYORDERDI = :O"),
                {{QStringLiteral("O"), textOrNull(chosen)}}, unit.transaction());
    unit.commit();
    // The screen takes the new order only after the commit, so a failed update leaves it working
    // with the stored one.
    m_screen->setSpeedEntryOrder(chosen);
}

} // namespace invoicing
