#include "items/master/frmitemmaster.h"

#include "common/datasetops.h"
#include "common/existencetests.h"
#include "common/frmqrylookup.h"
#include "common/listgrid.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/actionhandlers.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/systemsettings.h"
#include "core/workstation.h"
#include "items/master/frmnewitemcode.h"
#include "items/master/itemmasterrules.h"
#include "items/master/itemrecord.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"
#include "platform/ui/actions.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "core/documenthost.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QHideEvent>

namespace items {

// ------------------------------------------------------------ pop-up panel

// A panel dropped down under its button. A click elsewhere closes it (and
// is not passed on, so a click on its own button closes it and nothing
// more); a value typed into a lookup field of the panel is written before
// the panel goes.
class TItemPopupPanel : public QFrame {
public:
    TItemPopupPanel(const QString &name, QWidget *owner) : QFrame(owner, Qt::Popup)
    {
        setObjectName(name);
        setFrameShape(QFrame::StyledPanel);
        setAttribute(Qt::WA_NoMouseReplay);
    }
    // Opens the panel below Button, or closes it when it is open.
    void toggle(QWidget *Button)
    {
        if (isVisible()) {
            hide();
            return;
        }
        adjustSize();
        move(Button->mapToGlobal(QPoint(0, Button->height())));
        show();
    }

protected:
    void hideEvent(QHideEvent *event) override
    {
        ui::commitFocusedButtonEdit(this);
        QFrame::hideEvent(event);
    }
};

namespace {

const QString kItems = QStringLiteral("ITEMMASTER");
const QString kModuleName = QStringLiteral("Items");
const QString kCustom = QStringLiteral("Custom");
const QString kFixedQty = QStringLiteral("Fixed Qty");
constexpr int kWideDetail = 840;
constexpr int kDetailContent = 700;

QPointer<TfrmItemMaster> frmItemMaster;

// The commands of the links: the action, its caption (the Related menu's
// entry), the open routine and how the item code is passed.
enum class CodeArg { Only, AfterKind, BeforeBlank, None };
struct LinkDef {
    const char *action;
    const char *caption;
    const char *routine;
    CodeArg arg;
    const char *kind; // for AfterKind: the owner kind
};
constexpr LinkDef kLinks[] = {
    {"acItemProperties", "Item Properties", "ShowItemProperties", CodeArg::Only, nullptr},
    {"acItemDocuments", "Item Documents", "ShowDocumentManagement", CodeArg::AfterKind, "Item"},
    {"acItemImages", "Item Images", "ShowImageManagement", CodeArg::AfterKind, "Item"},
    {"acItemNotes", "Item History Notes", "ShowHistoryNotes", CodeArg::AfterKind, "Item"},
    {"acItemMobilityandWeb", "Item Mobility and Web", "ShowItemMobilityandWeb", CodeArg::Only, nullptr},
    {"acItemHazards", "Item Hazards", "ShowItemHazards", CodeArg::Only, nullptr},
    {"acItemRevisions", "Item Revisions", "ShowItemRevisions", CodeArg::Only, nullptr},
    {"acItemBatches", "Item Batches", "ShowItemBatches", CodeArg::Only, nullptr},
    {"acItemGrades", "Item Grades", "ShowItemGrades", CodeArg::Only, nullptr},
    {"acItemSizes", "Item Sizes", "ShowItemSizes", CodeArg::Only, nullptr},
    {"acItemColours", "Item Colours", "ShowItemColours", CodeArg::Only, nullptr},
    {"acItemQuantities", "Item Quantities", "ShowQuantities", CodeArg::AfterKind, nullptr},
    {"acItemMarketCodes", "Item Market Codes", "ShowItemMarketCodes", CodeArg::Only, nullptr},
    {"acItemNutrition", "Item Nutrition", "ShowItemNutrition", CodeArg::Only, nullptr},
    {"acItemShipperLabels", "Item Shipper Labels", "ShowItemShipperLabels", CodeArg::Only, nullptr},
    {"acItemUnitConversions", "Item Units", "ShowItemUnits", CodeArg::Only, nullptr},
    {"acItemSiteMaster", "Item Site Master", "ShowItemSiteMaster", CodeArg::Only, nullptr},
    {"acItemSiteSettings", "Item Site Settings", "ShowItemSiteSettings", CodeArg::Only, nullptr},
    {"acItemCustomers", "Item Customers", "ShowItemCustomers", CodeArg::Only, nullptr},
    {"acItemDimensions", "Item Dimensions", "ShowItemDimensions", CodeArg::Only, nullptr},
    {"acItemBarcodes", "Item Barcodes", "ShowItemBarcodes", CodeArg::Only, nullptr},
    {"acItemAddOnSales", "Item Add-On Sales", "ShowItemAddOnSales", CodeArg::Only, nullptr},
    {"acItemForecast", "Item Forecast", "ShowItemForecast", CodeArg::Only, nullptr},
    {"acItemPricing", "Item Pricing", "ShowItemPricing", CodeArg::Only, nullptr},
    {"acItemCosting", "Item Costing", "ShowItemCosting", CodeArg::Only, nullptr},
    {"acItemMarkups", "Item Markups", "ShowItemMarkups", CodeArg::Only, nullptr},
    {"acInventoryAvailability", "Inventory Availability", "ShowInventoryAvailability", CodeArg::BeforeBlank, nullptr},
    {"acBillsofMaterial", "Bills of Material", "ShowBillsOfMaterial", CodeArg::Only, nullptr},
    {"acWhereUsedInquiry", "Where Used Inquiry", "ShowWhereUsed", CodeArg::AfterKind, "Item Code"},
    {"acItemPackSizes", "Enter Pack Sizes", "ShowItemPackSizes", CodeArg::Only, nullptr},
};

// The entries of the Related menu in their order; "-" starts the
// traceability sub-menu, "+" ends it. Entries without a link of their own
// run the main data module's command without a code.
const char *const kRelatedEntries[] = {
    "acItemProperties", "acItemDocuments", "acItemImages", "acItemNotes", "acItemMobilityandWeb",
    "acItemHazards", "-", "acItemRevisions", "acItemBatches", "acItemGrades", "acItemSizes", "acItemColours", "+",
    "acItemQuantities", "acItemMarketCodes", "acItemNutrition", "acItemShipperLabels", "acItemUnitConversions",
    "acItemSiteMaster", "acItemSiteSettings", "acItemCustomers", "acItemDimensions", "acItemBarcodes",
    "acItemAddOnSales", "acItemForecast", "acItemPricing", "acItemCosting", "acItemMarkups",
    "acInventoryAvailability", "acBillsofMaterial", "acWhereUsedInquiry", "acItemCategories", "acAnalysisGroups",
};

QString mainActionCaption(const QString &name)
{
    core::TdmModule *dm = core::dmModule();
    ui::TAction *a = dm && dm->MainActions ? dm->MainActions->find(name) : nullptr;
    return a ? a->text() : name;
}

// A top-level window of that form name, or the placeholder of its routine,
// is on the screen.
bool screenIsOpen(const QString &formName, const QString &routine)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == formName)
            return true;
    for (core::TfrmPlaceholder *p : core::OpenPlaceholders())
        if (p->isVisible() && p->routine() == routine)
            return true;
    return false;
}

// --- building the Detail page

struct Builder {
    db::DataSet *entry;
    QWidget *owner;

    ui::TDBEdit *edit(const char *name, const char *field, int maxLength = 0) const
    {
        auto *e = new ui::TDBEdit(owner);
        e->setObjectName(QLatin1String(name));
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        e->setDataBinding(entry, QLatin1String(field));
        return e;
    }
    ui::TDBEdit *readOnly(const char *name, const char *field) const
    {
        ui::TDBEdit *e = edit(name, field);
        e->setReadOnly(true);
        return e;
    }
    ui::TButtonEdit *lookup(const char *name, const char *field, int number, const QString &paramSource = {}) const
    {
        auto *e = new ui::TButtonEdit(owner);
        e->setObjectName(QLatin1String(name));
        e->setRepositoryItem(core::kEditTwoButtonLookup);
        e->setTag(number);
        if (!paramSource.isEmpty())
            e->buttonCaptions = QStringList{paramSource, QString()};
        e->setDataBinding(entry, QLatin1String(field));
        return e;
    }
    ui::TDBCheckBox *check(const char *name, const char *caption, const char *field) const
    {
        auto *c = new ui::TDBCheckBox(QLatin1String(caption), owner);
        c->setObjectName(QLatin1String(name));
        c->setDataBinding(entry, QLatin1String(field));
        return c;
    }
    // A drop-down of the values of the database domain of that name.
    ui::TDBComboBox *combo(const char *name, const char *field, const char *domain) const
    {
        auto *c = new ui::TDBComboBox(owner);
        c->setObjectName(QLatin1String(name));
        if (core::TdmModule *dm = core::dmModule())
            if (core::RepositoryComboEditor *values = dm->Repository->findCombo(QLatin1String(domain)))
                c->setValues(values->items);
        c->setDataBinding(entry, QLatin1String(field));
        return c;
    }
    ui::TDBMemo *memo(const char *name, const char *field) const
    {
        auto *m = new ui::TDBMemo(owner);
        m->setObjectName(QLatin1String(name));
        m->setDataBinding(entry, QLatin1String(field));
        return m;
    }
    QLabel *label(const char *name, const char *caption) const
    {
        auto *l = new QLabel(QLatin1String(caption), owner);
        l->setObjectName(QLatin1String(name));
        return l;
    }
    QPushButton *button(const char *name, const char *caption) const
    {
        auto *b = new QPushButton(QLatin1String(caption), owner);
        b->setObjectName(QLatin1String(name));
        return b;
    }
};

// Two columns of captioned fields in a grid layout.
class FieldGrid {
public:
    explicit FieldGrid(QWidget *parent) : m_grid(new QGridLayout(parent)) {}
    // A caption (a label, or text for a new one) and a field; the field
    // may take the rest of the row.
    void add(QWidget *caption, QWidget *field, int span = 1)
    {
        if (m_column + span > 2)
            nextRow();
        if (caption) {
            m_grid->addWidget(caption, m_row, m_column * 2);
            if (auto *l = qobject_cast<QLabel *>(caption))
                l->setBuddy(field);
        }
        m_grid->addWidget(field, m_row, m_column * 2 + 1, 1, span * 2 - 1);
        m_column += span;
        if (m_column >= 2)
            nextRow();
    }
    void add(const char *caption, QWidget *field, int span = 1)
    {
        add(new QLabel(QLatin1String(caption), m_grid->parentWidget()), field, span);
    }
    // A field without a caption (check boxes, buttons).
    void addPlain(QWidget *field, int span = 1) { add(static_cast<QWidget *>(nullptr), field, span); }
    void nextRow()
    {
        if (m_column == 0)
            return;
        ++m_row;
        m_column = 0;
    }
    QGridLayout *layout() const { return m_grid; }

private:
    QGridLayout *m_grid;
    int m_row = 0;
    int m_column = 0;
};

QWidget *pair(QWidget *parent, QWidget *first, QWidget *second)
{
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(first, 1);
    l->addWidget(second);
    return w;
}

} // namespace

// ------------------------------------------------------------------- form

TfrmItemMaster::TfrmItemMaster(QWidget *parent) : TScreenForm(QStringLiteral("frmItemMaster"), QStringLiteral("Items"), parent)
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral(
        "select SYSUNIQUEID, ITEMCODE, ITEMDESCRIPTION, ITEMUNIT, ITEMSTATUS, ITEMBARCODE from ITEMMASTER order by "
        "ITEMCODE");
    d.master.description = QStringLiteral("GoFirst");
    d.entry.selectSql = QStringLiteral("select * from ITEMMASTER where SYSUNIQUEID=:SYSUNIQUEID");
    d.entry.updateTable = kItems;
    d.listColumns = {{QStringLiteral("ITEMCODE"), QStringLiteral("Item Code"), 120},
                     {QStringLiteral("ITEMDESCRIPTION"), QStringLiteral("Description"), 300},
                     {QStringLiteral("ITEMUNIT"), QStringLiteral("Unit"), 70},
                     {QStringLiteral("ITEMSTATUS"), QStringLiteral("Status"), 90},
                     {QStringLiteral("ITEMBARCODE"), QStringLiteral("Barcode"), 130}};
    d.statusCaption = QStringLiteral("Include Obsolete Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    d.statusCondition = QStringLiteral("ITEMSTATUS<>'Obsolete'");
    declare(d, common::companyScreenContext());

    qryItemImages_ = addDataSet(
        QStringLiteral("qryItemImages_"),
        {.selectSql = QStringLiteral("select SYSUNIQUEID, IMAGENAME, IMAGEFILE from IMAGEMASTER where IMAGETYPE='Item' "
                                     "and LINKEDTO=:ITEMCODE order by IMAGENAME")});
    qryItemImages_->setMasterSource(qryMasterEntry_);

    resize(1180, 780);
    buildActions();
    buildToolBar();
    buildDetailPage();
    buildPopupPanels();
    bindEvents();
    itemChanged();
}

TfrmItemMaster::~TfrmItemMaster()
{
    if (m_revisionEditor)
        ui::unregisterButtonEditorItem(m_revisionEditor.get());
}

// ----------------------------------------------------------------- building

void TfrmItemMaster::buildActions()
{
    for (const LinkDef &l : kLinks) {
        ui::TAction *a = MasterActions->add(QLatin1String(l.action), QStringLiteral("Inventory"), QLatin1String(l.caption));
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
        const LinkDef link = l;
        a->setHandler([this, link] {
            core::RunHandler([&] {
                const QString code = currentItemCode();
                QVariantList args;
                switch (link.arg) {
                case CodeArg::Only: args = {code}; break;
                case CodeArg::BeforeBlank: args = {code, QString()}; break;
                case CodeArg::None: break;
                case CodeArg::AfterKind:
                    if (link.kind)
                        args = {QString::fromLatin1(link.kind), code};
                    else
                        args = {5, code}; // the quantities of an item
                    if (QLatin1String(link.routine) == QLatin1String("ShowImageManagement"))
                        args << 0 << 0;
                    break;
                }
                const QString routine = QString::fromLatin1(link.routine);
                if (routine == QLatin1String("ShowItemPricing"))
                    m_pricingOpened = true;
                else if (routine == QLatin1String("ShowItemCosting"))
                    m_costingOpened = true;
                core::CallOpenRoutine(routine, args, QString::fromLatin1(link.caption));
            });
        });
    }
    // Every other command of the screen saves pending edits first; a save
    // that is refused stops it.
    MasterActions->setExecuteHook([this](ui::TAction *a) {
        static const QStringList own = {QStringLiteral("acAdd"), QStringLiteral("acSave"), QStringLiteral("acCancel"),
                                        QStringLiteral("acDelete")};
        if (own.contains(a->name()) || !qryMasterEntry_->isEditing())
            return false;
        return !saveEntry();
    });

    // The Related menu: the same commands through the main data module.
    QMenu *links = linksMenu();
    QMenu *target = links;
    for (const char *entry : kRelatedEntries) {
        const QString name = QLatin1String(entry);
        if (name == QLatin1String("-")) {
            target = links->addMenu(QStringLiteral("Item Traceability"));
            target->setObjectName(QStringLiteral("mnuItemTraceability"));
            continue;
        }
        if (name == QLatin1String("+")) {
            target = links;
            continue;
        }
        ui::TAction *own = MasterActions->find(name);
        QAction *item = target->addAction(own ? own->text() : mainActionCaption(name));
        // Not the action's own name: the dispatch looks components up by it.
        item->setObjectName(QStringLiteral("mnu") + name.mid(2));
        connect(item, &QAction::triggered, this, [this, name] { runLink(name); });
    }
}

void TfrmItemMaster::buildToolBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlToolBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (ui::TAction *a : {acAdd, acSave, acCancel, acDelete}) {
        auto *b = new QToolButton(bar);
        b->setObjectName(QStringLiteral("btn") + a->name().mid(2));
        b->setDefaultAction(a);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(b);
    }
    row->addStretch(1);
    btnRelated = new QToolButton(bar);
    btnRelated->setObjectName(QStringLiteral("btnRelated"));
    btnRelated->setText(QStringLiteral("Related"));
    btnRelated->setPopupMode(QToolButton::InstantPopup);
    btnRelated->setMenu(linksMenu());
    row->addWidget(btnRelated);
    pumnuItemsReports = new QMenu(this);
    pumnuItemsReports->setObjectName(QStringLiteral("pumnuItemsReports"));
    btnReports = new QToolButton(bar);
    btnReports->setObjectName(QStringLiteral("btnReports"));
    btnReports->setText(QStringLiteral("Reports"));
    // The main data module fills the menu with the screen's report outputs
    // for the entry's item, then the menu drops down.
    connect(btnReports, &QToolButton::clicked, this, [this] {
        core::TdmModule *dm = core::dmModule();
        if (ui::TAction *a = dm && dm->MainActions ? dm->MainActions->find(QStringLiteral("acBTNItemsReports")) : nullptr)
            a->execute();
        if (!pumnuItemsReports->isEmpty())
            common::PopupMenuBelowButton(btnReports, pumnuItemsReports);
    });
    row->addWidget(btnReports);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, bar);
}

void TfrmItemMaster::buildDetailPage()
{
    EntryGrid->hide();
    auto *pageLayout = static_cast<QVBoxLayout *>(tsEntry->layout());
    grpDetail = new QWidget(tsEntry);
    grpDetail->setObjectName(QStringLiteral("grpDetail"));
    pageLayout->addWidget(grpDetail, 1);
    auto *detailRow = new QHBoxLayout(grpDetail);
    detailRow->setContentsMargins(0, 0, 0, 0);
    sbDetail = new QScrollArea(grpDetail);
    sbDetail->setObjectName(QStringLiteral("sbDetail"));
    sbDetail->setWidgetResizable(true);
    detailRow->addWidget(sbDetail, 1);
    auto *content = new QWidget(sbDetail);
    content->setObjectName(QStringLiteral("pnlDetailContent"));
    sbDetail->setWidget(content);
    auto *column = new QVBoxLayout(content);

    const Builder b{qryMasterEntry_, content};

    // --- header
    auto *header = new QGroupBox(content);
    header->setObjectName(QStringLiteral("grpHeader"));
    FieldGrid h(header);
    lblItemCode = b.label("lblItemCode", "Item Code");
    QFont bold = lblItemCode->font();
    bold.setBold(true);
    lblItemCode->setFont(bold);
    edtItemCode = b.edit("edtItemCode", "ITEMCODE", 50);
    edtItemUnit = b.lookup("edtItemUnit", "ITEMUNIT", 1002);
    h.add(lblItemCode, edtItemCode);
    h.add("Unit", edtItemUnit);
    edtDescription = b.edit("edtDescription", "ITEMDESCRIPTION", 100);
    h.add("Description", edtDescription, 2);
    edtBarcode = b.edit("edtBarcode", "ITEMBARCODE", 50);
    cbxItemStatus = b.combo("cbxItemStatus", "ITEMSTATUS", "ITEM_STATUS");
    h.add("Barcode", edtBarcode);
    h.add("Status", cbxItemStatus);
    column->addWidget(header);

    // --- the settings pages
    pcSettings = new QTabWidget(content);
    pcSettings->setObjectName(QStringLiteral("pcSettings"));
    auto page = [&](QWidget *&target, const char *name, const char *caption) {
        target = new QWidget(pcSettings);
        target->setObjectName(QLatin1String(name));
        pcSettings->addTab(target, QLatin1String(caption));
        return target;
    };
    {
        FieldGrid g(page(tsSettings, "tsSettings", "Settings"));
        edtCategory = b.lookup("edtCategory", "ITEMCATEGORY", 1026);
        edtSubCategory = b.lookup("edtSubCategory", "ITEMSUBCATEGORY", 3011,
                                  QStringLiteral("DS1;qryMasterEntry_;ITEMCATEGORY;"));
        edtPricingGroup = b.lookup("edtPricingGroup", "PRICINGGROUP", 1025);
        edtAnalysisGroup = b.lookup("edtAnalysisGroup", "ANALYSISGROUP", 1027);
        edtTaxGroup = b.lookup("edtTaxGroup", "TAXGROUP", 1017);
        cbxSupplyMethod = b.combo("cbxSupplyMethod", "SUPPLYMETHOD", "SUPPLY_METHOD");
        g.add("Category", edtCategory);
        g.add("Sub Category", edtSubCategory);
        g.add("Pricing Group", edtPricingGroup);
        g.add("Analysis Group", edtAnalysisGroup);
        g.add("Tax Group", edtTaxGroup);
        g.add("Default Supply Method", cbxSupplyMethod);
    }
    {
        FieldGrid g(page(tsManufInfo, "tsManufInfo", "Manuf Info"));
        edtManufacturer = b.lookup("edtManufacturer", "MANUFACTURER", 1124);
        edtBrand = b.lookup("edtBrand", "BRANDNAME", 3012, QStringLiteral("DS1;qryMasterEntry_;MANUFACTURER;"));
        edtModel = b.edit("edtModel", "MODELNAME", 50);
        edtWebLink = b.edit("edtWebLink", "ITEMSPECIFICATIONLINK", 255);
        edtRTFPath = b.edit("edtRTFPath", "RTFFILEPATH", 255);
        QAction *open = edtWebLink->addAction(style()->standardIcon(QStyle::SP_DirLinkIcon), QLineEdit::TrailingPosition);
        open->setObjectName(QStringLiteral("actOpenWebLink"));
        open->setToolTip(QStringLiteral("Open"));
        connect(open, &QAction::triggered, this, [this] { openWebLink(); });
        QAction *browse = edtRTFPath->addAction(style()->standardIcon(QStyle::SP_DialogOpenButton), QLineEdit::TrailingPosition);
        browse->setObjectName(QStringLiteral("actBrowseRTFPath"));
        connect(browse, &QAction::triggered, this, [this] { chooseRtfFile(); });
        g.add("Manufacturer", edtManufacturer);
        g.add("Brand", edtBrand);
        g.add("Model", edtModel);
        g.add("Web Link", edtWebLink, 2);
        g.add("RTF Path", edtRTFPath, 2);
    }
    {
        auto *l = new QVBoxLayout(page(tsAdditional, "tsAdditional", "Additional"));
        l->setContentsMargins(0, 0, 0, 0);
        cvAdditionalFields = new ui::TDBVerticalGrid(QStringLiteral("cvAdditionalFields"), tsAdditional);
        for (int i = 1; i <= 8; ++i)
            cvAdditionalFields->addRow(QStringLiteral("ADDITIONALFIELD_%1").arg(i), QStringLiteral("Additional Field %1").arg(i));
        for (int i = 1; i <= 8; ++i)
            cvAdditionalFields->addRow(QStringLiteral("ADDITIONALDATEFIELD_%1").arg(i),
                                       QStringLiteral("Additional Date %1").arg(i))
                ->properties.kind = ui::EditorKind::Date;
        cvAdditionalFields->setDataSet(qryMasterEntry_);
        cvAdditionalFields->horizontalHeader()->setStretchLastSection(true);
        l->addWidget(cvAdditionalFields);
    }
    {
        FieldGrid g(page(tsOrderDims, "tsOrderDims", "Order Dims"));
        chbxUseLength = b.check("chbxUseLength", "Use Length", "QTYDIMLENGTH");
        chbxUseWidth = b.check("chbxUseWidth", "Use Width", "QTYDIMWIDTH");
        chbxUseDepth = b.check("chbxUseDepth", "Use Depth", "QTYDIMDEPTH");
        chbxUsePackSize = b.check("chbxUsePackSize", "Use Pack Size", "QTYDIMPACKSIZE");
        chbxLengthFixed = b.check("chbxLengthFixed", "Fixed", "QTYDIMLENGTHFIXED");
        chbxWidthFixed = b.check("chbxWidthFixed", "Fixed", "QTYDIMWIDTHFIXED");
        chbxDepthFixed = b.check("chbxDepthFixed", "Fixed", "QTYDIMDEPTHFIXED");
        edtLengthValue = b.edit("edtLengthValue", "QTYDIMLENGTHVALUE");
        edtWidthValue = b.edit("edtWidthValue", "QTYDIMWIDTHVALUE");
        edtDepthValue = b.edit("edtDepthValue", "QTYDIMDEPTHVALUE");
        edtConversionFactor = b.edit("edtConversionFactor", "QTYDIMCONVFACTOR");
        btnPackSizes = b.button("btnPackSizes", "Enter Pack Sizes");
        g.addPlain(chbxUseLength);
        g.add(chbxLengthFixed, edtLengthValue);
        g.addPlain(chbxUseWidth);
        g.add(chbxWidthFixed, edtWidthValue);
        g.addPlain(chbxUseDepth);
        g.add(chbxDepthFixed, edtDepthValue);
        g.addPlain(chbxUsePackSize);
        g.addPlain(btnPackSizes);
        g.add("Conversion Factor", edtConversionFactor);
    }
    {
        FieldGrid g(page(tsBudget, "tsBudget", "Budget"));
        edtBudgetCode = b.lookup("edtBudgetCode", "BUDGETREPRESENTATIVECODE", 1004);
        g.add("Representative Code for Budgets", edtBudgetCode, 2);
    }
    {
        FieldGrid g(page(tsTimes, "tsTimes", "Times"));
        chbxOverridePickTime = b.check("chbxOverridePickTime", "Override Pick Time", "OVERRIDEPICKTIME");
        chbxMultipleByQty = b.check("chbxMultipleByQty", "Multiple Pick Time by Qty", "MULTIPLEBYQTY");
        edtPickMinutes = b.edit("edtPickMinutes", "PICKTIMEINMINUTES");
        edtSetupGroup = b.lookup("edtSetupGroup", "SETUPGROUP", 1220);
        g.addPlain(chbxOverridePickTime);
        g.addPlain(chbxMultipleByQty);
        g.add("Pick Minutes", edtPickMinutes);
        g.add("Setup Group", edtSetupGroup);
    }
    column->addWidget(pcSettings);

    // --- item sales settings
    auto *sales = new QGroupBox(QStringLiteral("Item Sales Settings"), content);
    sales->setObjectName(QStringLiteral("grpSalesSettings"));
    {
        const Builder s{qryMasterEntry_, sales};
        FieldGrid g(sales);
        chbxWarrantyApplies = s.check("chbxWarrantyApplies", "Sales Warranty Applies", "WARRANTYAPPLIES");
        lblWarrantyCode = s.label("lblWarrantyCode", "Warranty");
        edtWarrantyCode = s.lookup("edtWarrantyCode", "WARRANTYCODE", 1032);
        chbxCreateCustAsset = s.check("chbxCreateCustAsset", "Create Customer Asset", "CREATECUSTASSET");
        btnCustomerAssetOptions = s.button("btnCustomerAssetOptions", "Customer Asset Options");
        chbxAddOnSalesApply = s.check("chbxAddOnSalesApply", "Add-On Sales Apply", "ADDONSALESAPPLY");
        btnAddOnSales = s.button("btnAddOnSales", "Add-On Sales");
        lblConfiguredBy = s.label("lblConfiguredBy", "Configured By");
        cbxConfiguredBy = s.combo("cbxConfiguredBy", "CUSTOMSTYLE", "CONFIGURED_BY");
        btnConfiguredItemCode = s.button("btnConfiguredItemCode", "Configured Item Code");
        g.addPlain(chbxWarrantyApplies);
        g.add(lblWarrantyCode, edtWarrantyCode);
        g.addPlain(chbxCreateCustAsset);
        g.addPlain(btnCustomerAssetOptions);
        g.addPlain(chbxAddOnSalesApply);
        g.addPlain(btnAddOnSales);
        g.add(lblConfiguredBy, cbxConfiguredBy);
        g.addPlain(btnConfiguredItemCode);
    }
    column->addWidget(sales);

    // --- inventory information
    auto *inventory = new QGroupBox(QStringLiteral("Inventory Information"), content);
    inventory->setObjectName(QStringLiteral("grpInventoryInformation"));
    {
        const Builder s{qryMasterEntry_, inventory};
        FieldGrid g(inventory);
        edtOnhandQty = s.readOnly("edtOnhandQty", "ONHANDQTY");
        btnAvailability = s.button("btnAvailability", "Availability");
        g.add("Onhand Qty", pair(inventory, edtOnhandQty, btnAvailability));
        edtSupplyQty = s.readOnly("edtSupplyQty", "SUPPLYQTY");
        g.add("Supply Qty", edtSupplyQty);
        lblReorderLevel = s.label("lblReorderLevel", "Level (Qty)");
        edtReorderLevel = s.edit("edtReorderLevel", "REORDERLEVEL");
        g.add(lblReorderLevel, edtReorderLevel);
        edtDemandQty = s.readOnly("edtDemandQty", "DEMANDQTY");
        g.add("Demand Qty", edtDemandQty);
        lblReorderQty = s.label("lblReorderQty", "ReOrder Qty");
        edtReorderQty = s.edit("edtReorderQty", "REORDERQTY");
        g.add(lblReorderQty, edtReorderQty);
        edtReorderMultiple = s.edit("edtReorderMultiple", "REORDERMULTIPLE");
        g.add("Qty Multiple", edtReorderMultiple);
        edtLeadTime = s.edit("edtLeadTime", "LEADTIME");
        g.add("Lead Time", edtLeadTime);
        cbxReorderBasis = s.combo("cbxReorderBasis", "REORDERBASIS", "REORDER_BASIS");
        g.add("ReOrder Basis", cbxReorderBasis);
        edtPrimarySupplier = s.lookup("edtPrimarySupplier", "PRIMARYSUPPLIER", 1001);
        g.add("Primary Supplier", edtPrimarySupplier);
        cbxSourcedBy = s.combo("cbxSourcedBy", "SOURCEDBY", "SOURCED_BY");
        g.add("Sourced By", cbxSourcedBy);
        btnAdditionalInventorySettings = s.button("btnAdditionalInventorySettings", "Additional Inventory Settings");
        g.addPlain(btnAdditionalInventorySettings, 2);
        edtSellPrice = s.edit("edtSellPrice", "STDSELLPRICE");
        g.add("Sell Price", edtSellPrice);
        edtSellPriceIncTax = s.edit("edtSellPriceIncTax", "STDSELLPRICEINCTAX");
        g.add("SP (inc Tax)", edtSellPriceIncTax);
        lblBuyPrice = s.label("lblBuyPrice", "Buy Price");
        edtBuyPrice = s.edit("edtBuyPrice", "STDBUYPRICE");
        g.add(lblBuyPrice, edtBuyPrice);
        btnPricing = s.button("btnPricing", "Pricing");
        btnCosting = s.button("btnCosting", "Costing");
        g.addPlain(pair(inventory, btnPricing, btnCosting));
        chbxActualCosting = s.check("chbxActualCosting", "Actual Costing is used", "ACTUALCOSTING");
        g.addPlain(chbxActualCosting, 2);
        chbxPriceFromReceiptCost = s.check("chbxPriceFromReceiptCost", "Calculate Sell Price from Receipt Cost for Jobs",
                                           "PRICEFROMRECEIPTCOST");
        g.addPlain(chbxPriceFromReceiptCost);
        lblReceiptCostMarkup = s.label("lblReceiptCostMarkup", "Markup");
        edtReceiptCostMarkup = s.edit("edtReceiptCostMarkup", "RECEIPTCOSTMARKUP");
        g.add(lblReceiptCostMarkup, edtReceiptCostMarkup);
        imgMobilityImage = s.label("imgMobilityImage", "");
        imgMobilityImage->setFixedSize(96, 96);
        imgMobilityImage->setFrameShape(QFrame::StyledPanel);
        imgMobilityImage->setAlignment(Qt::AlignCenter);
        g.add("Mobility Image", imgMobilityImage);
    }
    column->addWidget(inventory);

    // --- inventory tracking
    auto *tracking = new QGroupBox(QStringLiteral("Inventory Tracking"), content);
    tracking->setObjectName(QStringLiteral("grpInventoryTracking"));
    {
        const Builder s{qryMasterEntry_, tracking};
        FieldGrid g(tracking);
        chbxSerialTracked = s.check("chbxSerialTracked", "Serial No", "SERIALTRACKED");
        chbxSerialKit = s.check("chbxSerialKit", "Serial Kit", "SERIALKIT");
        lblKitList = s.label("lblKitList", "Kit List");
        edtKitList = s.lookup("edtKitList", "SERIALKITLISTCODE", 1071);
        g.addPlain(chbxSerialTracked);
        g.addPlain(chbxSerialKit);
        g.add(lblKitList, edtKitList);
        g.nextRow();
        chbxExpiryTracked = s.check("chbxExpiryTracked", "Expiry Date", "EXPIRYTRACKED");
        g.addPlain(chbxExpiryTracked);
        g.nextRow();
        chbxRevisionTracked = s.check("chbxRevisionTracked", "Revision No", "REVISIONTRACKED");
        lblCurrentRevision = s.label("lblCurrentRevision", "Current");
        // The current revision: a revision of this item only, picked from
        // its list or typed.
        m_revisionEditor = std::make_unique<ui::ButtonEditorItem>();
        m_revisionEditor->name = QStringLiteral("ItemMasterCurrentRevision");
        m_revisionEditor->buttons = 2;
        m_revisionEditor->buttonCaptions = {QString(), QString()};
        m_revisionEditor->buttonClick = [this](ui::TButtonEdit &e, int button) { revisionButtonClick(e, button); };
        m_revisionEditor->validate = [this](ui::TButtonEdit &e, QString &value, QString &error) {
            return revisionRefused(e, value, error);
        };
        m_revisionEditor->enter = [this](ui::TButtonEdit &e) {
            if (!core::run().UseEditLookupItems)
                return;
            core::RunHandler([&] {
                e.setLookupItems(core::GetFieldValueList(QStringLiteral("ITEMREVISIONS"), QStringLiteral("REVISIONNO"),
                                                           QStringLiteral("REVISIONNO"), QStringLiteral("ITEMCODE=:ITEMCODE"),
                                                           QString(), 0, {{QStringLiteral("ITEMCODE"), entryText("ITEMCODE")}})
                                     .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
            });
        };
        ui::registerButtonEditorItem(m_revisionEditor.get());
        edtCurrentRevision = new ui::TButtonEdit(tracking, 2);
        edtCurrentRevision->setObjectName(QStringLiteral("edtCurrentRevision"));
        edtCurrentRevision->setRepositoryItem(m_revisionEditor->name);
        edtCurrentRevision->setMaxLength(10);
        edtCurrentRevision->setDataBinding(qryMasterEntry_, QStringLiteral("CURRENTREVISION"));
        edtCurrentRevision->installEventFilter(this);
        g.addPlain(chbxRevisionTracked);
        g.add(lblCurrentRevision, edtCurrentRevision);
        chbxBatchTracked = s.check("chbxBatchTracked", "Batch No", "BATCHTRACKED");
        btnBatches = s.button("btnBatches", "Batches");
        chbxBatchRequiresQC = s.check("chbxBatchRequiresQC", "Batch Requires QC", "BATCHREQUIRESQC");
        g.addPlain(pair(tracking, chbxBatchTracked, btnBatches));
        g.addPlain(chbxBatchRequiresQC);
        chbxColourTracked = s.check("chbxColourTracked", "Colour", "COLOURTRACKED");
        btnColours = s.button("btnColours", "Colours");
        g.addPlain(pair(tracking, chbxColourTracked, btnColours));
        chbxGradeTracked = s.check("chbxGradeTracked", "Grade", "GRADETRACKED");
        btnGrades = s.button("btnGrades", "Grades");
        g.addPlain(pair(tracking, chbxGradeTracked, btnGrades));
        chbxSizeTracked = s.check("chbxSizeTracked", "Size", "SIZETRACKED");
        btnSizes = s.button("btnSizes", "Sizes");
        g.addPlain(pair(tracking, chbxSizeTracked, btnSizes));
        g.nextRow();
        chbxContainerBatchNonMix = s.check("chbxContainerBatchNonMix", "Prevent Container Batch Mixing",
                                           "CONTAINERBATCHNONMIX");
        g.addPlain(chbxContainerBatchNonMix);
        chbxUseVirtualContainer = s.check("chbxUseVirtualContainer", "Use Virtual Container", "USEVIRTUALCONTAINER");
        g.addPlain(chbxUseVirtualContainer);
        edtContainerContentGroup = s.lookup("edtContainerContentGroup", "CONTAINERCONTENTGROUP", 1259);
        g.add("Container Content Group", edtContainerContentGroup);
    }
    column->addWidget(tracking);

    // --- notes
    auto *notes = new QGroupBox(QStringLiteral("Notes"), content);
    notes->setObjectName(QStringLiteral("grpNotes"));
    {
        auto *l = new QVBoxLayout(notes);
        pcNotes = new QTabWidget(notes);
        pcNotes->setObjectName(QStringLiteral("pcNotes"));
        const Builder s{qryMasterEntry_, pcNotes};
        auto memoPage = [&](ui::TDBMemo *&memo, const char *name, const char *field, const char *caption) {
            memo = s.memo(name, field);
            memo->setMinimumHeight(90);
            pcNotes->addTab(memo, QLatin1String(caption));
        };
        memoPage(memItemNotes, "memItemNotes", "ITEMNOTES", "General Notes");
        memoPage(memSalesNotes, "memSalesNotes", "SALESNOTES", "Sales Notes");
        memoPage(memJobNotes, "memJobNotes", "JOBNOTES", "Job Notes");
        memoPage(memPurchaseNotes, "memPurchaseNotes", "PURCHASENOTES", "Purchase Notes");
        memoPage(memAssemblyNotes, "memAssemblyNotes", "ASSEMBLYNOTES", "Assembly Notes");
        auto *messages = new QWidget(pcNotes);
        messages->setObjectName(QStringLiteral("tsMessages"));
        const Builder m{qryMasterEntry_, messages};
        auto *form = new QFormLayout(messages);
        edtSalesMessage = m.edit("edtSalesMessage", "SALESMESSAGE", 255);
        edtPurchaseMessage = m.edit("edtPurchaseMessage", "PURCHASEMESSAGE", 255);
        edtJobMessage = m.edit("edtJobMessage", "JOBMESSAGE", 255);
        edtAssemblyMessage = m.edit("edtAssemblyMessage", "ASSEMBLYMESSAGE", 255);
        form->addRow(QStringLiteral("Sales"), edtSalesMessage);
        form->addRow(QStringLiteral("Purchase"), edtPurchaseMessage);
        form->addRow(QStringLiteral("Job"), edtJobMessage);
        form->addRow(QStringLiteral("Assembly"), edtAssemblyMessage);
        pcNotes->addTab(messages, QStringLiteral("Messages"));
        l->addWidget(pcNotes);
    }
    column->addWidget(notes);
    column->addStretch(1);

    // --- the right-hand panel of the wide layout
    pnlRight = new QWidget(grpDetail);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    auto *right = new QVBoxLayout(pnlRight);
    right->setContentsMargins(0, 0, 0, 0);
    pcRightPanel = new QTabWidget(pnlRight);
    pcRightPanel->setObjectName(QStringLiteral("pcRightPanel"));
    tsItemImages = new QWidget(pcRightPanel);
    tsItemImages->setObjectName(QStringLiteral("tsItemImages"));
    auto *images = new QVBoxLayout(tsItemImages);
    imgItem = new QLabel(tsItemImages);
    imgItem->setObjectName(QStringLiteral("imgItem"));
    imgItem->setAlignment(Qt::AlignCenter);
    imgItem->setMinimumSize(120, 120);
    images->addWidget(imgItem, 1);
    pnlImageNavigator = new QWidget(tsItemImages);
    pnlImageNavigator->setObjectName(QStringLiteral("pnlImageNavigator"));
    auto *nav = new QHBoxLayout(pnlImageNavigator);
    btnPriorImage = new QToolButton(pnlImageNavigator);
    btnPriorImage->setObjectName(QStringLiteral("btnPriorImage"));
    btnPriorImage->setArrowType(Qt::LeftArrow);
    btnNextImage = new QToolButton(pnlImageNavigator);
    btnNextImage->setObjectName(QStringLiteral("btnNextImage"));
    btnNextImage->setArrowType(Qt::RightArrow);
    nav->addStretch(1);
    nav->addWidget(btnPriorImage);
    nav->addWidget(btnNextImage);
    nav->addStretch(1);
    images->addWidget(pnlImageNavigator);
    pcRightPanel->addTab(tsItemImages, QStringLiteral("Item Images"));
    tsAdditionalFields = new QWidget(pcRightPanel);
    tsAdditionalFields->setObjectName(QStringLiteral("tsAdditionalFields"));
    auto *fields = new QVBoxLayout(tsAdditionalFields);
    fields->setContentsMargins(0, 0, 0, 0);
    pcRightPanel->addTab(tsAdditionalFields, QStringLiteral("Additional Fields"));
    right->addWidget(pcRightPanel);
    detailRow->addWidget(pnlRight);
    pnlRight->hide();
    grpDetail->installEventFilter(this);
}

void TfrmItemMaster::buildPopupPanels()
{
    // "Additional Inventory Settings"
    pnlAdditionalInventorySettings = new TItemPopupPanel(QStringLiteral("pnlAdditionalInventorySettings"), this);
    {
        const Builder s{qryMasterEntry_, pnlAdditionalInventorySettings};
        FieldGrid g(pnlAdditionalInventorySettings);
        cbxABCClass = s.combo("cbxABCClass", "ABCCLASS", "ABC_CLASS");
        g.add("ABC Classification", cbxABCClass);
        edtCycleCode = s.edit("edtCycleCode", "CYCLECODE", 10);
        g.add("Cycle Count Code", edtCycleCode);
        chbxAlternateAvailable = s.check("chbxAlternateAvailable", "Alternate Item Available", "ALTERNATEAVAILABLE");
        edtAlternateItemCode = s.lookup("edtAlternateItemCode", "ALTERNATEITEMCODE", 1004);
        g.addPlain(chbxAlternateAvailable);
        g.addPlain(edtAlternateItemCode);
        auto *issue = new QLabel(QStringLiteral("Issue"), pnlAdditionalInventorySettings);
        issue->setObjectName(QStringLiteral("lblIssue"));
        g.addPlain(issue, 2);
        // A location's lookup takes its warehouse from the edit named like
        // it with "Warehouse" in place of "Location".
        edtIssueWarehouse = s.lookup("edtIssueWarehouse", "DEFAULTISSUEWHOUSE", 1059);
        edtIssueLocation = s.lookup("edtIssueLocation", "DEFAULTISSUELOCATION", 1003);
        g.add("Default Warehouse", edtIssueWarehouse);
        g.add("Default Location", edtIssueLocation);
        auto *receipt = new QLabel(QStringLiteral("Receipt"), pnlAdditionalInventorySettings);
        receipt->setObjectName(QStringLiteral("lblReceipt"));
        g.addPlain(receipt, 2);
        edtReceiptWarehouse = s.lookup("edtReceiptWarehouse", "DEFAULTRECEIPTWHOUSE", 1059);
        edtReceiptLocation = s.lookup("edtReceiptLocation", "DEFAULTRECEIPTLOCATION", 1003);
        g.add("Default Warehouse", edtReceiptWarehouse);
        g.add("Default Location", edtReceiptLocation);
        dteIntroDate = new ui::TDBDateEdit(pnlAdditionalInventorySettings);
        dteIntroDate->setObjectName(QStringLiteral("dteIntroDate"));
        dteIntroDate->setDataBinding(qryMasterEntry_, QStringLiteral("INTRODATE"));
        g.add("Introduction Date", dteIntroDate);
        edtDutyPercent = s.edit("edtDutyPercent", "DUTYPERCENT");
        g.add("Duty %", edtDutyPercent);
        chbxNoNegativeStock = s.check("chbxNoNegativeStock", "Prevent Negative Stock for this Item", "NONEGATIVESTOCK");
        g.addPlain(chbxNoNegativeStock, 2);
        chbxBackflush = s.check("chbxBackflush", "Backflush Issues on Assembly Receipt", "BACKFLUSHAORECEIPTS");
        g.addPlain(chbxBackflush, 2);
        chbxExcludeFromWeb = s.check("chbxExcludeFromWeb", "Exclude from Web", "EXCLUDEFROMWEB");
        g.addPlain(chbxExcludeFromWeb);
        chbxExcludeFromPOS = s.check("chbxExcludeFromPOS", "Exclude from POS", "EXCLUDEFROMPOS");
        g.addPlain(chbxExcludeFromPOS);
        chbxPurchaseWarranty = s.check("chbxPurchaseWarranty", "Purchase Warranty Applies", "PURCHASEWARRANTYAPPLIES");
        edtPurchaseWarrantyCode = s.lookup("edtPurchaseWarrantyCode", "PURCHASEWARRANTYCODE", 1032);
        g.addPlain(chbxPurchaseWarranty);
        g.addPlain(edtPurchaseWarrantyCode);
        chbxItemSuperseded = s.check("chbxItemSuperseded", "Item has been Superceded", "ITEMSUPERSEDED");
        g.addPlain(chbxItemSuperseded, 2);
        edtSupersessionCode = s.lookup("edtSupersessionCode", "SUPERSESSIONCODE", 1004);
        g.add("Supersession Code", edtSupersessionCode);
        chbxSegmentedBarcode = s.check("chbxSegmentedBarcode", "Segmented POS Barcodes", "POSSEGMENTEDBARCODE");
        g.addPlain(chbxSegmentedBarcode);
        chbxMultiScan = s.check("chbxMultiScan", "Single Scan Picking", "MULTISCAN");
        g.addPlain(chbxMultiScan);
        edtPickingClass = s.lookup("edtPickingClass", "PICKINGCLASS", 1242);
        g.add("Picking Class", edtPickingClass);
        spnPickingSequence = new ui::TDBSpinEdit(pnlAdditionalInventorySettings);
        spnPickingSequence->setObjectName(QStringLiteral("spnPickingSequence"));
        spnPickingSequence->setDataBinding(qryMasterEntry_, QStringLiteral("PICKINGSEQUENCE"));
        g.add("Picking Seq", spnPickingSequence);
        chbxIncludeInBtoB = s.check("chbxIncludeInBtoB", "Include in Mobility B2B", "INCLUDEINBTOB");
        g.addPlain(chbxIncludeInBtoB, 2);
    }

    // "Customer Asset Options"
    pnlCustomerAssetOptions = new TItemPopupPanel(QStringLiteral("pnlCustomerAssetOptions"), this);
    {
        const Builder s{qryMasterEntry_, pnlCustomerAssetOptions};
        FieldGrid g(pnlCustomerAssetOptions);
        edtAssetType = s.lookup("edtAssetType", "ASSETTYPE", 1106);
        g.add("Asset Type", edtAssetType);
        g.nextRow();
        chbxCreateAssetSchedule = s.check("chbxCreateAssetSchedule", "Create Service Schedule from Plan",
                                          "CREATEASSETSCHEDULE");
        edtServicePlan = s.lookup("edtServicePlan", "SERVICEPLANCODE", 1080);
        g.addPlain(chbxCreateAssetSchedule);
        g.addPlain(edtServicePlan);
        chbxCreateAssetRecurring = s.check("chbxCreateAssetRecurring", "Create Recurring Schedule Rule",
                                           "CREATEASSETRECURRING");
        g.addPlain(chbxCreateAssetRecurring, 2);
        cbxRecurringPeriod = s.combo("cbxRecurringPeriod", "RECURRINGPERIOD", "FREQUENCY_PERIOD");
        g.add("Frequency Period", cbxRecurringPeriod);
        spnRecurringFrequency = new ui::TDBSpinEdit(pnlCustomerAssetOptions);
        spnRecurringFrequency->setObjectName(QStringLiteral("spnRecurringFrequency"));
        spnRecurringFrequency->setDataBinding(qryMasterEntry_, QStringLiteral("RECURRINGFEQUENCY"));
        g.add("Frequency", spnRecurringFrequency);
        edtTemplateCode = s.lookup("edtTemplateCode", "TEMPLATECODE", 1058);
        g.add("Template Code", edtTemplateCode);
        edtJobType = s.lookup("edtJobType", "JOBTYPE", 1049);
        g.add("Job Type", edtJobType);
        chbxNearestWorkDay = s.check("chbxNearestWorkDay", "Nearest Working Day", "NEARESTWORKDAY");
        g.addPlain(chbxNearestWorkDay);
        cbxPredictiveStyle = s.combo("cbxPredictiveStyle", "PREDICTIVESTYLE", "PREDICTIVE_STYLE");
        g.add("Predictive Style", cbxPredictiveStyle);
        edtReadingType = s.lookup("edtReadingType", "READINGTYPE", 1167);
        g.add("Reading Type", edtReadingType);
        edtReadingValue = s.edit("edtReadingValue", "READINGVALUE");
        g.add("Reading Value", edtReadingValue);
    }

    // "Configured Item Code"
    pnlConfiguredItemCode = new TItemPopupPanel(QStringLiteral("pnlConfiguredItemCode"), this);
    {
        const Builder s{qryMasterEntry_, pnlConfiguredItemCode};
        FieldGrid g(pnlConfiguredItemCode);
        chbxConfiguredTemplate = s.check("chbxConfiguredTemplate",
                                         "New codes are automatically generated using this code as a template",
                                         "CONFIGUREDITEMTEMPLATE");
        g.addPlain(chbxConfiguredTemplate, 2);
        cbxCodeStructure = s.combo("cbxCodeStructure", "CONFIGUREDITEMCODESTRUCTURE", "CODE_STRUCTURE");
        g.add("Generated Code Structure", cbxCodeStructure);
    }

    connect(btnAdditionalInventorySettings, &QPushButton::clicked, this, [this] {
        // The company may not allow items to prevent negative stock.
        chbxNoNegativeStock->setVisible(
            !core::GetSQLFieldAsBoolean(QStringLiteral("ITEMRULES"), QStringLiteral("DISABLENEGATIVESTOCK")));
        pnlAdditionalInventorySettings->toggle(btnAdditionalInventorySettings);
    });
    connect(btnCustomerAssetOptions, &QPushButton::clicked, this,
            [this] { pnlCustomerAssetOptions->toggle(btnCustomerAssetOptions); });
    connect(btnConfiguredItemCode, &QPushButton::clicked, this,
            [this] { pnlConfiguredItemCode->toggle(btnConfiguredItemCode); });
}

void TfrmItemMaster::bindEvents()
{
    db::SqlDataSet *entry = qryMasterEntry_;
    entry->onNewRecord = [this](db::DataSet &ds) { entryNewRecord(ds); };
    entry->beforePost = [this](db::DataSet &ds) { entryBeforePost(ds); };
    entry->afterPost = [this](db::DataSet &ds) { entryAfterPost(ds); };
    entry->beforeCancel = [this](db::DataSet &ds) { m_cancellingInsert = ds.state() == db::DataSetState::Insert; };
    entry->afterCancel = [this](db::DataSet &ds) {
        if (!m_cancellingInsert) {
            itemChanged();
            return;
        }
        // A new item that is not made: back to the list on the item shown
        // before.
        m_cancellingInsert = false;
        common::RefreshDataSet(ds, false, false, false);
        pcMaster->setCurrentWidget(tsList);
        itemChanged();
    };
    entry->beforeDelete = [this](db::DataSet &ds) { m_deletedCode = ds.fieldByName(QStringLiteral("ITEMCODE")).asString(); };
    // The item's units go with it, in the same unit of work: when they
    // cannot be deleted, neither is the item.
    entry->writeDependants = [this](db::SqlDataSet &, bool deleting) {
        if (deleting)
            DeleteItemUnits(m_deletedCode);
    };
    entry->afterDelete = [this](db::DataSet &) {
        common::RefreshDataSet(*qryMaster_, false, false, false);
        updateActions();
    };
    entry->onFieldChange = [this](db::DataSet &, db::Field &) { applyEnablingRules(); };
    connect(entry, &db::DataSet::opened, this, [this] { itemChanged(); });
    connect(entry, &db::DataSet::currentRowChanged, this, [this] { itemChanged(); });
    connect(qryMaster_, &db::DataSet::currentRowChanged, this, [this] { listRowChanged(); });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageChanged(); });

    // The buttons of the Detail page.
    auto runs = [this](QPushButton *button, const char *action) {
        const QString name = QLatin1String(action);
        connect(button, &QPushButton::clicked, this, [this, name] { runLink(name); });
    };
    runs(btnPricing, "acItemPricing");
    runs(btnCosting, "acItemCosting");
    runs(btnAvailability, "acInventoryAvailability");
    runs(btnAddOnSales, "acItemAddOnSales");
    auto ownAction = [this](QPushButton *button, const char *action) {
        ui::TAction *a = MasterActions->find(QLatin1String(action));
        connect(button, &QPushButton::clicked, this, [a] { a->execute(); });
    };
    ownAction(btnBatches, "acItemBatches");
    ownAction(btnColours, "acItemColours");
    ownAction(btnGrades, "acItemGrades");
    ownAction(btnSizes, "acItemSizes");
    ownAction(btnPackSizes, "acItemPackSizes");
    connect(btnPriorImage, &QToolButton::clicked, this, [this] {
        if (qryItemImages_->isActive() && !qryItemImages_->bof()) {
            qryItemImages_->prior();
            showImageOfRow();
        }
    });
    connect(btnNextImage, &QToolButton::clicked, this, [this] {
        if (qryItemImages_->isActive() && !qryItemImages_->eof()) {
            qryItemImages_->next();
            showImageOfRow();
        }
    });
}

// --------------------------------------------------------- entry routine

void TfrmItemMaster::setStartRequest(const QString &ItemCode, bool Create)
{
    m_keptCode = ItemCode.trimmed();
    m_createWithCode = Create;
}

void TfrmItemMaster::locateItem(const QString &ItemCode)
{
    const QString code = ItemCode.trimmed();
    if (code.isEmpty())
        return;
    m_keptCode = code;
    core::RunHandler([&] {
        common::PostDataSetWithRetry(*qryMasterEntry_);
        if (qryMasterEntry_->isEditing() || !qryMaster_->isActive())
            return;
        if (qryMaster_->locate(QStringLiteral("ITEMCODE"), code)) {
            entryFollowsList();
            pcMaster->setCurrentWidget(tsEntry);
        }
    });
}

void TfrmItemMaster::entryFollowsList()
{
    // The list's row may be the current one already (the entry then shows
    // a record started since).
    db::SqlDataSet *entry = qryMasterEntry_;
    if (entry->isEditing() || !qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    const QVariant listKey = qryMaster_->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    const QVariant entryKey = entry->isActive() && !entry->isEmpty()
        ? entry->fieldByName(QStringLiteral("SYSUNIQUEID")).value()
        : QVariant();
    if (entry->isActive() && entryKey.isValid() && entryKey.toLongLong() == listKey.toLongLong())
        return;
    entry->close();
    entry->open();
}

void TfrmItemMaster::startNewItemWithCode(const QString &ItemCode)
{
    m_keptCode = ItemCode.trimmed();
    m_addingWithGivenCode = true;
    pcMaster->setCurrentWidget(tsList);
    core::RunHandler([this] {
        if (!qryMasterEntry_->isActive())
            qryMasterEntry_->open();
        common::AppendDataSetRecord(*qryMasterEntry_);
        if (qryMasterEntry_->state() == db::DataSetState::Insert)
            qryMasterEntry_->fieldByName(QStringLiteral("ITEMCODE")).setValue(m_keptCode);
    });
}

void TfrmItemMaster::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    core::RunHandler([this] { formShow(); });
}

void TfrmItemMaster::formShow()
{
    const core::RunState &r = core::run();
    edtBuyPrice->setVisible(!r.HideItemBuyPrices);
    lblBuyPrice->setVisible(!r.HideItemBuyPrices);
    const bool additional = core::HasAdditionalFields(kModuleName);
    pcSettings->setTabVisible(pcSettings->indexOf(tsAdditional), additional);
    if (additional)
        core::documentHost().ApplyAdditionalFieldsToCardView(cvAdditionalFields, kModuleName);
    // A tracking kind that carries containers is shown as "Container" and
    // has no screen of its own values.
    if (IsGradeUsedForContainers()) {
        chbxGradeTracked->setText(QStringLiteral("Container"));
        btnGrades->hide();
    }
    if (IsColourUsedForContainers()) {
        chbxColourTracked->setText(QStringLiteral("Container"));
        btnColours->hide();
    }
    applyWideLayout();
    if (!m_keptCode.isEmpty()) {
        if (m_createWithCode)
            startNewItemWithCode(m_keptCode);
        else
            locateItem(m_keptCode);
    }
    m_createWithCode = false;
    itemChanged();
}

// ------------------------------------------------------------ the actions

void TfrmItemMaster::acAddExecute()
{
    core::RunHandler([this] {
        db::SqlDataSet *entry = qryMasterEntry_;
        if (!entry->isActive())
            entry->open();
        if (!saveEntry())
            return;
        m_pendingCopy.reset();
        try {
            common::AppendDataSetRecord(*entry);
        } catch (const db::Abort &) {
            // The code dialog was cancelled, or the item is to be copied.
        }
        if (m_pendingCopy) {
            const NewItemCodeAnswer answer = *m_pendingCopy;
            m_pendingCopy.reset();
            copyNewItem(answer);
        }
    });
}

// ---------------------------------------------------------- entry events

void TfrmItemMaster::entryNewRecord(db::DataSet &entry)
{
    QString code;
    if (m_addingWithGivenCode) {
        code = m_keptCode;
    } else {
        const NewItemCodeAnswer answer = AskNewItemCode();
        // The screen that asked takes the keys again.
        activateWindow();
        // Not accepted: the cancel of an insert (asked where the company
        // asks), back to the list.
        if (!answer.Accepted) {
            common::CancelDataSetWithConfirm(entry);
            pcMaster->setCurrentWidget(entry.isEditing() ? tsEntry : tsList);
            return;
        }
        if (!answer.CopiedFromItemCode.trimmed().isEmpty()) {
            // The database makes the copy once the new record has gone;
            // the entry is read again after it, whatever the answer.
            m_pendingCopy = std::make_unique<NewItemCodeAnswer>(answer);
            common::CancelDataSetWithConfirm(entry);
            if (entry.isEditing())
                entry.cancel();
            return;
        }
        code = answer.NewItemCode;
    }
    ApplyNewItemDefaults(entry, code);
    pcMaster->setCurrentWidget(tsEntry);
    itemChanged();
    edtItemUnit->setFocus();
}

void TfrmItemMaster::copyNewItem(const NewItemCodeAnswer &answer)
{
    const QString code = answer.NewItemCode.trimmed();
    CopyItem(code, answer.CopiedFromItemCode.trimmed(), answer.IncCustPricing, answer.IncSuppPricing,
             answer.IncAddOnSales, answer.IncForecast);
    GridSearch->clear();
    searchList();
    qryMasterEntry_->close();
    qryMasterEntry_->open();
    if (qryMaster_->locate(QStringLiteral("ITEMCODE"), code)) {
        entryFollowsList();
        pcMaster->setCurrentWidget(tsEntry);
    }
}

void TfrmItemMaster::entryBeforePost(db::DataSet &entry)
{
    const bool inserting = entry.state() == db::DataSetState::Insert;
    const QString refusal = ItemRecordRefusal(entry, inserting);
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    m_containerTrackingOn = ContainerTrackingTurnedOn(entry, inserting);
}

void TfrmItemMaster::entryAfterPost(db::DataSet &entry)
{
    if (qryMaster_->isActive() && qryMaster_->isEmpty())
        common::RefreshDataSet(*qryMaster_, false, false, true);
    m_addingWithGivenCode = false;
    itemChanged();
    updateImage();
    if (m_containerTrackingOn) {
        m_containerTrackingOn = false;
        afterContainerTrackingTurnedOn(entry.fieldByName(QStringLiteral("ITEMCODE")).asString());
    }
}

void TfrmItemMaster::afterContainerTrackingTurnedOn(const QString &ItemCode)
{
    const bool created = core::CallOpenRoutine(QStringLiteral("ShowInvContainerPopup"), {ItemCode},
                                               QStringLiteral("Container Creation"))
                             .toBool();
    if (created) {
        core::TdmModule *dm = core::dmModule();
        ui::TAction *containers = dm && dm->MainActions ? dm->MainActions->find(QStringLiteral("acContainers")) : nullptr;
        if (containers && containers->isEnabled())
            containers->execute();
        return;
    }
    // Stock that was not put into containers: the item is not tracked by
    // container after all, and its container set-up goes.
    if (common::CountRowsByKey(QStringLiteral("INVENTORY"), QStringLiteral("ITEMCODE"), ItemCode) == 0)
        return;
    const QString flag = ContainerTrackingFlag();
    common::EnsureDataSetEditing(*qryMasterEntry_);
    qryMasterEntry_->fieldByName(flag).setValue(0);
    common::PostDataSetWithRetry(*qryMasterEntry_);
    DeleteItemContainerSetup(ItemCode);
}

// ------------------------------------------------------- pages and list

void TfrmItemMaster::pageChanged()
{
    // The framework has saved what the Detail page left pending, and read
    // the list again after a save.
    pcSettings->setCurrentWidget(tsSettings);
    if (pcMaster->currentWidget() == tsEntry)
        updateImage();
    else if (pcMaster->currentWidget() == tsList)
        ListGrid->setFocus();
}

void TfrmItemMaster::listRowChanged()
{
    // A change of row while the Detail page edits an item (a script moving
    // the list): the item is saved, then the page shows the new row.
    db::SqlDataSet *entry = qryMasterEntry_;
    if (pcMaster->currentWidget() != tsEntry || !entry->isEditing() || m_addingWithGivenCode)
        return;
    core::RunHandler([this, entry] {
        common::PostDataSetWithRetry(*entry);
        if (!entry->isEditing()) {
            entry->close();
            entry->open();
        }
    });
}

QString TfrmItemMaster::currentItemCode() const
{
    const bool onList = pcMaster->currentWidget() == tsList;
    db::DataSet *ds = onList ? static_cast<db::DataSet *>(qryMaster_) : qryMasterEntry_;
    if (!ds->isActive() || ds->recNo() < 0)
        return QString();
    return ds->fieldByName(QStringLiteral("ITEMCODE")).asString();
}

void TfrmItemMaster::runLink(const QString &ActionName)
{
    core::TdmModule *dm = core::dmModule();
    ui::TAction *main = dm && dm->MainActions ? dm->MainActions->find(ActionName) : nullptr;
    ui::TAction *own = MasterActions->find(ActionName);
    // A command the user has no right to stays closed either way.
    if (main && !main->isEnabled())
        return;
    // The main data module's command reaches this screen's own action only
    // while this screen is the active one.
    if (main && (!own || isActiveWindow()))
        main->execute();
    else if (own)
        own->execute();
}

// ------------------------------------------------------------ activation

void TfrmItemMaster::changeEvent(QEvent *event)
{
    TScreenForm::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || (!m_pricingOpened && !m_costingOpened))
        return;
    // Prices and costs may have changed on the screens opened from here.
    core::RunHandler([this] {
        if (qryMasterEntry_->isActive() && !qryMasterEntry_->isEditing() && !qryMasterEntry_->isEmpty())
            qryMasterEntry_->refreshRecord();
    });
    if (m_pricingOpened && !screenIsOpen(QStringLiteral("frmItemPricing"), QStringLiteral("ShowItemPricing")))
        m_pricingOpened = false;
    if (m_costingOpened && !screenIsOpen(QStringLiteral("frmItemCosting"), QStringLiteral("ShowItemCosting")))
        m_costingOpened = false;
}

// ------------------------------------------------------- the shown item

bool TfrmItemMaster::entryFlag(const char *field) const
{
    db::SqlDataSet *entry = qryMasterEntry_;
    if (!entry->isActive() || entry->recNo() < 0)
        return false;
    db::Field *f = entry->findField(QLatin1String(field));
    return f && f->asBool();
}

QString TfrmItemMaster::entryText(const char *field) const
{
    db::SqlDataSet *entry = qryMasterEntry_;
    if (!entry->isActive() || entry->recNo() < 0)
        return QString();
    db::Field *f = entry->findField(QLatin1String(field));
    return f ? f->asString() : QString();
}

void TfrmItemMaster::itemChanged()
{
    if (!edtItemCode)
        return;
    core::RunHandler([this] {
        // The code and the unit are given once, when the item is made.
        const bool inserting = qryMasterEntry_->state() == db::DataSetState::Insert;
        edtItemCode->setEnabled(inserting);
        edtItemUnit->setEnabled(inserting);
        applyEnablingRules();
        applyTrackingLock();
        updateMobilityImage();
    });
}

void TfrmItemMaster::applyEnablingRules()
{
    if (!edtItemCode)
        return;
    edtWarrantyCode->setEnabled(entryFlag("WARRANTYAPPLIES"));
    lblWarrantyCode->setEnabled(entryFlag("WARRANTYAPPLIES"));
    edtAlternateItemCode->setEnabled(entryFlag("ALTERNATEAVAILABLE"));
    edtServicePlan->setEnabled(entryFlag("CREATEASSETSCHEDULE"));
    btnCustomerAssetOptions->setEnabled(entryFlag("CREATECUSTASSET"));
    btnAddOnSales->setEnabled(entryFlag("ADDONSALESAPPLY"));
    edtReceiptCostMarkup->setEnabled(entryFlag("PRICEFROMRECEIPTCOST"));
    lblReceiptCostMarkup->setEnabled(entryFlag("PRICEFROMRECEIPTCOST"));
    edtLengthValue->setEnabled(entryFlag("QTYDIMLENGTHFIXED"));
    edtWidthValue->setEnabled(entryFlag("QTYDIMWIDTHFIXED"));
    edtDepthValue->setEnabled(entryFlag("QTYDIMDEPTHFIXED"));

    const bool recurring = entryFlag("CREATEASSETRECURRING");
    for (QWidget *w : std::initializer_list<QWidget *>{cbxRecurringPeriod, edtTemplateCode, edtJobType,
                                                       spnRecurringFrequency, chbxNearestWorkDay, cbxPredictiveStyle,
                                                       edtReadingType, edtReadingValue})
        w->setEnabled(recurring);

    edtCurrentRevision->setEnabled(entryFlag("REVISIONTRACKED"));
    lblCurrentRevision->setEnabled(entryFlag("REVISIONTRACKED"));
    chbxSerialKit->setEnabled(entryFlag("SERIALTRACKED"));
    edtKitList->setEnabled(entryFlag("SERIALKIT"));
    lblKitList->setEnabled(entryFlag("SERIALKIT"));
    btnBatches->setEnabled(entryFlag("BATCHTRACKED"));
    btnSizes->setEnabled(entryFlag("SIZETRACKED"));
    btnColours->setEnabled(entryFlag("COLOURTRACKED"));
    btnGrades->setEnabled(entryFlag("GRADETRACKED"));

    const bool custom = entryText("SOURCEDBY") == kCustom;
    lblConfiguredBy->setVisible(custom);
    cbxConfiguredBy->setVisible(custom);
    const bool configured = custom && entryText("CUSTOMSTYLE") != QLatin1String("Manual");
    btnConfiguredItemCode->setVisible(configured);
    if (!configured && pnlConfiguredItemCode->isVisible())
        pnlConfiguredItemCode->hide();

    // A blank basis is stored as the column's default, "Fixed Qty".
    const QString basis = entryText("REORDERBASIS");
    const bool fixed = basis.isEmpty() || basis == kFixedQty;
    lblReorderLevel->setText(fixed ? QStringLiteral("Level (Qty)") : QStringLiteral("Level (Days)"));
    lblReorderQty->setText(fixed ? QStringLiteral("ReOrder (Qty)") : QStringLiteral("ReOrder (Days)"));

    applyPrimarySupplierLookup();
}

void TfrmItemMaster::applyTrackingLock()
{
    const QString code = entryText("ITEMCODE");
    const bool hasStock = qryMasterEntry_->state() != db::DataSetState::Insert && !code.trimmed().isEmpty()
        && ItemHasInventory(code);
    const QString container = ContainerTrackingFlag();
    const std::pair<ui::TDBCheckBox *, const char *> boxes[] = {
        {chbxSerialTracked, "SERIALTRACKED"}, {chbxRevisionTracked, "REVISIONTRACKED"},
        {chbxBatchTracked, "BATCHTRACKED"},   {chbxGradeTracked, "GRADETRACKED"},
        {chbxExpiryTracked, "EXPIRYTRACKED"}, {chbxColourTracked, "COLOURTRACKED"},
        {chbxSizeTracked, "SIZETRACKED"}};
    for (const auto &[box, field] : boxes)
        box->setEnabled(!hasStock || container == QLatin1String(field));
}

void TfrmItemMaster::applyPrimarySupplierLookup()
{
    // Purchasing restricted to the item's buy-price suppliers: only those
    // are offered.
    if (entryFlag("RESTRICTPURCHASING")) {
        edtPrimarySupplier->setTag(3005);
        edtPrimarySupplier->buttonCaptions = {QStringLiteral("DS1;qryMasterEntry_;ITEMCODE;"), QString()};
    } else {
        edtPrimarySupplier->setTag(1001);
        edtPrimarySupplier->buttonCaptions = {QString(), QString()};
    }
}

void TfrmItemMaster::updateMobilityImage()
{
    imgMobilityImage->clear();
    db::SqlDataSet *entry = qryMasterEntry_;
    if (!entry->isActive() || entry->recNo() < 0)
        return;
    db::Field *f = entry->findField(QStringLiteral("MOBILITYIMAGE"));
    if (!f || f->isNull())
        return;
    QPixmap picture;
    if (picture.loadFromData(f->value().toByteArray()))
        imgMobilityImage->setPixmap(picture.scaled(imgMobilityImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

bool TfrmItemMaster::isWideLayout() const
{
    return grpDetail && grpDetail->width() > core::ScaleToScreenDPI(kWideDetail);
}

void TfrmItemMaster::updateImage()
{
    core::RunHandler([this] {
        if (!qryItemImages_->isActive())
            qryItemImages_->open();
        qryItemImages_->fetchAll();
        pnlImageNavigator->setVisible(qryItemImages_->recordCount() > 1);
        pnlRight->setVisible(isWideLayout());
        showImageOfRow();
    });
}

void TfrmItemMaster::showImageOfRow()
{
    imgItem->clear();
    if (!qryItemImages_->isActive() || qryItemImages_->isEmpty())
        return;
    const QString file = qryItemImages_->fieldByName(QStringLiteral("IMAGEFILE")).asString().trimmed();
    if (file.isEmpty())
        return;
    const QString path = core::ExpandPath(file);
    if (!QFile::exists(path))
        return;
    QPixmap picture;
    if (!picture.load(path)) {
        // A picture that cannot be read hides the panel, without a word.
        pnlRight->hide();
        return;
    }
    imgItem->setPixmap(picture.scaled(imgItem->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfrmItemMaster::applyWideLayout()
{
    if (!grpDetail)
        return;
    const bool additional = core::HasAdditionalFields(kModuleName);
    auto moveCardView = [this](QWidget *page) {
        if (cvAdditionalFields->parentWidget() != page)
            page->layout()->addWidget(cvAdditionalFields);
    };
    if (isWideLayout()) {
        pcSettings->setTabVisible(pcSettings->indexOf(tsAdditional), false);
        moveCardView(tsAdditionalFields);
        pcRightPanel->setTabVisible(pcRightPanel->indexOf(tsAdditionalFields), additional);
        pnlRight->setFixedWidth(qMax(0, grpDetail->width() - core::ScaleToScreenDPI(kDetailContent)));
        pnlRight->show();
    } else {
        pnlRight->hide();
        moveCardView(tsAdditional);
        pcSettings->setTabVisible(pcSettings->indexOf(tsAdditional), additional);
    }
    common::ScaleBarManagerToMonitor(this);
}

bool TfrmItemMaster::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grpDetail && event->type() == QEvent::Resize) {
        applyWideLayout();
    } else if (watched == edtCurrentRevision && event->type() == QEvent::MouseButtonDblClick) {
        // The revisions of all items (the main data module's command).
        runLink(QStringLiteral("acItemRevisions"));
        return true;
    }
    return TScreenForm::eventFilter(watched, event);
}

// ------------------------------------------------------------ the links

void TfrmItemMaster::revisionButtonClick(ui::TButtonEdit &edit, int button)
{
    QPointer<ui::TButtonEdit> guard(&edit);
    core::RunHandler([&] {
        common::PostDataSetWithRetry(*qryMasterEntry_);
        if (qryMasterEntry_->isEditing() && qryMasterEntry_->state() == db::DataSetState::Insert)
            return;
        const QString code = entryText("ITEMCODE");
        if (button == 1) {
            core::CallOpenRoutine(QStringLiteral("ShowItemRevisions"), {code}, QStringLiteral("Item Revisions"));
            return;
        }
        QString chosen;
        common::LookupRecord(QStringLiteral("ITEMREVISIONS"), QStringLiteral("REVISIONNO,REVISIONDESCRIPTION"),
                             QStringLiteral("T,T,"), QStringLiteral("Revision,Description,"), QStringLiteral("REVISIONNO"),
                             QStringLiteral("REVISIONNO"), QStringLiteral("Select a Revision"), QString(),
                             QStringLiteral("ITEMCODE=:ITEMCODE and REVISIONSTATUS<>'InActive'"),
                             QStringLiteral("REVISIONNO"), QString(), QString(), QString(), -1, chosen,
                             {{QStringLiteral("ITEMCODE"), code}});
        if (chosen.isEmpty() || !guard)
            return;
        common::EnsureDataSetEditing(*qryMasterEntry_);
        qryMasterEntry_->fieldByName(QStringLiteral("CURRENTREVISION")).setValue(chosen);
        guard->setText(chosen);
        guard->setModified(false);
    });
}

bool TfrmItemMaster::revisionRefused(ui::TButtonEdit &edit, QString &value, QString &error)
{
    if (value.trimmed().isEmpty())
        return false;
    bool refused = false;
    core::RunHandler([&] {
        core::TdmModule *dm = core::dmModule();
        const QVariant stored = db::selectValue(
            *dm->IBDatabase,
            QStringLiteral("select first 1 REVISIONNO from ITEMREVISIONS where ITEMCODE=:ITEMCODE and "
                           "upper(REVISIONNO)=:REVISIONNO"),
            {{QStringLiteral("ITEMCODE"), entryText("ITEMCODE")}, {QStringLiteral("REVISIONNO"), value.trimmed().toUpper()}},
            dm->ReadTransaction);
        if (stored.isValid()) {
            value = stored.toString();
            return;
        }
        refused = true;
        error = QStringLiteral("Sorry - This Revision does not exist");
    });
    if (refused)
        edit.setFocus();
    return refused;
}

void TfrmItemMaster::chooseRtfFile()
{
    core::RunHandler([this] {
        const QString file = core::PromptOpenFile(QStringLiteral("RTF Path"),
                                                  QStringLiteral("Rich Text Format (*.rtf)|*.rtf|All Files (*.*)|*.*"),
                                                  QStringLiteral("rtf"));
        if (file.isEmpty())
            return;
        common::EnsureDataSetEditing(*qryMasterEntry_);
        qryMasterEntry_->fieldByName(QStringLiteral("RTFFILEPATH")).setValue(file);
    });
}

void TfrmItemMaster::openWebLink()
{
    const QString link = entryText("ITEMSPECIFICATIONLINK").trimmed();
    if (link.isEmpty())
        return;
    // Only web and mail addresses open; the shell refuses anything else.
    core::RunHandler([&] { core::OpenFileWithShell(link); });
}

// ------------------------------------------------------------ open routine

void ShowItemMaster(const QString &ItemCode, bool Create)
{
    common::OpenScreen<TfrmItemMaster>(
        frmItemMaster, [&](TfrmItemMaster &f) { f.locateItem(ItemCode); },
        [&](TfrmItemMaster &f) { f.setStartRequest(ItemCode, Create); });
}

} // namespace items
