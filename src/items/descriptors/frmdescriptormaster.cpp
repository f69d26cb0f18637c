#include "items/descriptors/frmdescriptormaster.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/gridlayouts.h"
#include "core/messagedialog.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/maindm.h"
#include "core/runstate.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "items/descriptors/descriptorrules.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/grideditors.h"
#include "platform/ui/verticalgrid.h"
#include "core/documenthost.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace items {

namespace {

const QString kFormName = QStringLiteral("frmDescriptorMaster");
const QString kCaption = QStringLiteral("Descriptors");
// The additional fields of descriptors belong to this module.
const QString kModule = QStringLiteral("Descriptors");
const QString kCode = QStringLiteral("DESCRIPTORCODE");

// Wider than this (scaled to the screen) the additional fields sit beside
// the main group instead of on their page.
constexpr int kSideBySideWidth = 840;
constexpr int kMainGroupWidth = 700;
constexpr int kSideMinimumWidth = 250;

QPointer<TfrmDescriptorMaster> frmDescriptorMaster;

ui::ScreenDeclaration descriptorDeclaration()
{
    ui::ScreenDeclaration d;
    d.master.selectSql = QStringLiteral("select SYSUNIQUEID, DESCRIPTORCODE, DESCRIPTORDESCRIPTION, DESCRIPTORUNIT, "
                                        "DESCRIPTORSTATUS, DESCRIPTORBARCODE from DESCRIPTORMASTER "
                                        "order by DESCRIPTORCODE");
    d.master.description = QStringLiteral("GoFirst");
    d.entry.selectSql = QStringLiteral("select * from DESCRIPTORMASTER where SYSUNIQUEID=:SYSUNIQUEID");
    d.entry.updateTable = QStringLiteral("DESCRIPTORMASTER");
    const auto column = [](const char *field, const char *caption, int width) {
        ui::ColumnDecl c;
        c.field = QLatin1String(field);
        c.caption = QLatin1String(caption);
        c.width = width;
        return c;
    };
    d.listColumns = {column("DESCRIPTORCODE", "Descriptor Code", 120), column("DESCRIPTORDESCRIPTION", "Description", 280),
                     column("DESCRIPTORUNIT", "Unit", 70), column("DESCRIPTORSTATUS", "Status", 80),
                     column("DESCRIPTORBARCODE", "Barcode", 120)};
    d.statusCaption = QStringLiteral("Include In-Active Status");
    d.statusConditionName = QStringLiteral("StatusExclude");
    d.statusCondition = QStringLiteral("DESCRIPTORSTATUS<>'InActive'");
    return d;
}

// The values of an edit-repository drop-down (a database domain's words).
QStringList repositoryValues(const QString &name)
{
    core::TdmModule *dm = core::dmModule();
    core::RepositoryComboEditor *combo = dm ? dm->Repository->findCombo(name) : nullptr;
    return combo ? combo->items : QStringList();
}

QWidget *newPage(QTabWidget *tabs, const QString &name, const QString &caption)
{
    auto *page = new QWidget(tabs);
    page->setObjectName(name);
    tabs->addTab(page, caption);
    return page;
}

// Builds the controls of one page, each bound to a field of the entry.
class PageBuilder {
public:
    PageBuilder(QWidget *page, db::DataSet *entry) : m_page(page), m_entry(entry) {}
    // A new page of the tabs laid out as one form.
    PageBuilder(QTabWidget *tabs, const QString &name, const QString &caption, db::DataSet *entry)
        : PageBuilder(newPage(tabs, name, caption), entry)
    {
        m_page->setLayout(form());
    }
    // The form of captions and controls (made when first asked for).
    QFormLayout *form()
    {
        if (!m_form)
            m_form = new QFormLayout;
        return m_form;
    }
    QWidget *page() const { return m_page; }

    QLabel *add(const QString &caption, QWidget *control, const QString &labelName = QString())
    {
        auto *label = new QLabel(caption, m_page);
        if (!labelName.isEmpty())
            label->setObjectName(labelName);
        label->setBuddy(control);
        form()->addRow(label, control);
        return label;
    }
    ui::TDBEdit *edit(const QString &name, const QString &field, int maxLength = 0)
    {
        auto *e = new ui::TDBEdit(m_page);
        e->setObjectName(name);
        if (maxLength > 0)
            e->setMaxLength(maxLength);
        e->setDataBinding(m_entry, field);
        return e;
    }
    ui::TButtonEdit *lookup(const QString &name, const QString &field, int lookupNumber,
                            const QString &parameterSource = QString())
    {
        auto *e = new ui::TButtonEdit(m_page);
        e->setObjectName(name);
        e->setRepositoryItem(core::kEditTwoButtonLookup);
        e->setTag(lookupNumber);
        if (!parameterSource.isEmpty())
            e->buttonCaptions = {parameterSource};
        e->setDataBinding(m_entry, field);
        return e;
    }
    ui::TDBComboBox *combo(const QString &name, const QString &field, const QString &repositoryItem)
    {
        auto *c = new ui::TDBComboBox(m_page);
        c->setObjectName(name);
        c->setValues(repositoryValues(repositoryItem));
        c->setDataBinding(m_entry, field);
        return c;
    }
    ui::TDBCheckBox *check(const QString &name, const QString &caption, const QString &field)
    {
        auto *c = new ui::TDBCheckBox(caption, m_page);
        c->setObjectName(name);
        c->setDataBinding(m_entry, field);
        return c;
    }
    ui::TDBCheckBox *checkRow(const QString &name, const QString &caption, const QString &field)
    {
        ui::TDBCheckBox *c = check(name, caption, field);
        form()->addRow(c);
        return c;
    }

private:
    QWidget *m_page;
    db::DataSet *m_entry;
    QFormLayout *m_form = nullptr;
};

QToolButton *toolButton(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

bool fieldFlag(db::DataSet *ds, const char *field)
{
    db::Field *f = ds->findField(QLatin1String(field));
    return f && f->asBool();
}

QString fieldText(db::DataSet *ds, const char *field)
{
    db::Field *f = ds->findField(QLatin1String(field));
    return f ? f->asString() : QString();
}

} // namespace

TfrmDescriptorMaster::TfrmDescriptorMaster(QWidget *parent) : TScreenForm(kFormName, kCaption, parent)
{
    declare(descriptorDeclaration(), common::companyScreenContext());
    resize(980, 680);
    buildActions();

    // The button strip above the pages.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("pnlButtons"));
    buildButtons(strip);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, strip);

    buildDetailPage();
    bindEntryEvents();
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] { pageShown(); });
    pageShown();
    common::RestoreFormSizeFromRegistry(this, kCaption);
}

TfrmDescriptorMaster::~TfrmDescriptorMaster() = default;

void TfrmDescriptorMaster::buildActions()
{
    struct Own {
        ui::TAction **action;
        const char *name;
        const char *caption;
        std::function<void(const QString &)> open;
    };
    const auto routine = [](const char *name) {
        return [name](const QString &code) { core::CallOpenRoutine(QLatin1String(name), {code}); };
    };
    const Own own[] = {
        {&acDescriptorPricing, "acDescriptorPricing", "Descriptor Pricing", routine("ShowDescriptorPricing")},
        {&acDescriptorCosting, "acDescriptorCosting", "Descriptor Costing", routine("ShowDescriptorCosting")},
        {&acDescriptorProperties, "acDescriptorProperties", "Descriptor Properties", routine("ShowDescriptorProperties")},
        {&acDescriptorMarkups, "acDescriptorMarkups", "Descriptor Markups", routine("ShowDescriptorMarkups")},
        {&acDescMobilityandWeb, "acDescMobilityandWeb", "Descriptor Mobility and Web", routine("ShowDescMobilityandWeb")},
        {&acDescriptorDocuments, "acDescriptorDocuments", "Descriptor Documents",
         [](const QString &code) {
             core::CallOpenRoutine(QStringLiteral("ViewDocuments"), {QStringLiteral("Descriptor"), code},
                                   QStringLiteral("Documents"));
         }},
        {&acDescriptorImages, "acDescriptorImages", "Descriptor Images",
         [](const QString &code) {
             core::CallOpenRoutine(QStringLiteral("ViewImages"), {QStringLiteral("Descriptor"), code, false},
                                   QStringLiteral("Images"));
         }},
        {&acDescriptorNotes, "acDescriptorNotes", "Descriptor History Notes",
         [](const QString &code) {
             core::CallOpenRoutine(QStringLiteral("ShowHistoryNotes"), {QStringLiteral("Descriptor"), code});
         }},
        // Type 99 of the Types editor: the freight rates of one descriptor.
        {&acFreightRates, "acFreightRates", "Freight Rates",
         [](const QString &code) { core::CallOpenRoutine(QStringLiteral("ShowTypesEditor"), {99, false, code}); }},
    };
    for (const Own &o : own) {
        *o.action = MasterActions->add(QLatin1String(o.name), QStringLiteral("Inventory"), QLatin1String(o.caption));
        const auto open = o.open;
        (*o.action)->setHandler([this, open] { runGuarded([this, open] { openForCurrentCode(open); }); });
    }
}

void TfrmDescriptorMaster::buildButtons(QWidget *strip)
{
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto &[name, action] : {std::pair{"btnAdd", acAdd}, std::pair{"btnSave", acSave},
                                       std::pair{"btnCancel", acCancel}, std::pair{"btnDelete", acDelete}}) {
        QToolButton *b = toolButton(strip, QLatin1String(name), action->text());
        b->setDefaultAction(action);
        row->addWidget(b);
    }
    row->addSpacing(12);

    // The navigator moves the list while the Detail page shows.
    DBNavigator = new QWidget(strip);
    DBNavigator->setObjectName(QStringLiteral("DBNavigator"));
    auto *nav = new QHBoxLayout(DBNavigator);
    nav->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *name;
        QStyle::StandardPixmap icon;
        int step;
    } moves[] = {{"btnFirst", QStyle::SP_MediaSkipBackward, -2},
                 {"btnPrior", QStyle::SP_MediaSeekBackward, -1},
                 {"btnNext", QStyle::SP_MediaSeekForward, 1},
                 {"btnLast", QStyle::SP_MediaSkipForward, 2}};
    for (const auto &m : moves) {
        auto *b = new QToolButton(DBNavigator);
        b->setObjectName(QLatin1String(m.name));
        b->setIcon(style()->standardIcon(m.icon));
        const int step = m.step;
        connect(b, &QToolButton::clicked, this, [this, step] { runGuarded([this, step] { moveList(step); }); });
        nav->addWidget(b);
    }
    row->addWidget(DBNavigator);
    row->addStretch(1);

    btnPricing = toolButton(strip, QStringLiteral("btnPricing"), QStringLiteral("Pricing"));
    btnCosting = toolButton(strip, QStringLiteral("btnCosting"), QStringLiteral("Costing"));
    connect(btnPricing, &QToolButton::clicked, this, [this] { runMainAction(QStringLiteral("acDescriptorPricing"), acDescriptorPricing); });
    connect(btnCosting, &QToolButton::clicked, this, [this] { runMainAction(QStringLiteral("acDescriptorCosting"), acDescriptorCosting); });
    row->addWidget(btnPricing);
    row->addWidget(btnCosting);

    // "Related": the main data module's commands, answered by this screen's
    // own actions of the same names where it has them.
    QMenu *links = linksMenu();
    core::TdmModule *dm = core::dmModule();
    for (const char *name : {"acDescriptorProperties", "acDescriptorDocuments", "acDescriptorImages",
                             "acDescriptorNotes", "acDescMobilityandWeb", "acDescriptorPricing",
                             "acDescriptorCosting", "acDescriptorMarkups", "acItemCategories", "acAnalysisGroups"}) {
        ui::TAction *main = dm && dm->MainActions ? dm->MainActions->find(QLatin1String(name)) : nullptr;
        ui::TAction *mine = MasterActions->find(QLatin1String(name));
        if (main)
            links->addAction(main);
        else if (mine)
            links->addAction(mine);
    }
    btnRelated = toolButton(strip, QStringLiteral("btnRelated"), QStringLiteral("Related"));
    btnRelated->setMenu(links);
    btnRelated->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(btnRelated);

    // "Reports": the main data module fills the menu with the reports of
    // the screen's category when the button is pressed or the menu opens.
    pumnuDescriptorsReports = new QMenu(this);
    pumnuDescriptorsReports->setObjectName(QStringLiteral("pumnuDescriptorsReports"));
    btnReports = toolButton(strip, QStringLiteral("btnReports"), QStringLiteral("Reports"));
    btnReports->setMenu(pumnuDescriptorsReports);
    btnReports->setPopupMode(QToolButton::MenuButtonPopup);
    const auto reports = [this] { runMainAction(QStringLiteral("acBTNDescriptorsReports"), nullptr); };
    connect(btnReports, &QToolButton::clicked, this, reports);
    connect(pumnuDescriptorsReports, &QMenu::aboutToShow, this, reports);
    row->addWidget(btnReports);
}

void TfrmDescriptorMaster::buildDetailPage()
{
    // The entry page is laid out here, not as a vertical grid.
    EntryGrid->hide();
    auto *page = new QHBoxLayout;
    static_cast<QVBoxLayout *>(tsEntry->layout())->addLayout(page, 1);
    // The main group keeps its width; the additional fields beside it take
    // what is left (placeAdditionalFields).
    auto *left = new QVBoxLayout;
    page->addLayout(left, 0);

    gbxMain = new QGroupBox(tsEntry);
    gbxMain->setObjectName(QStringLiteral("gbxMain"));
    auto *main = new QVBoxLayout(gbxMain);
    left->addWidget(gbxMain, 4);

    // The header: code, unit and classification.
    auto *header = new QWidget(gbxMain);
    header->setObjectName(QStringLiteral("pnlHeader"));
    auto *headerGrid = new QGridLayout(header);
    headerGrid->setContentsMargins(0, 0, 0, 0);
    PageBuilder h(header, qryMasterEntry_);
    edtDescriptorCode = h.edit(QStringLiteral("edtDescriptorCode"), kCode, 50);
    edtDescriptorUnit = h.lookup(QStringLiteral("edtDescriptorUnit"), QStringLiteral("DESCRIPTORUNIT"), 1002);
    edtDescriptorUnit->setMaxLength(15);
    edtDescription = h.edit(QStringLiteral("edtDescription"), QStringLiteral("DESCRIPTORDESCRIPTION"), 255);
    edtBarcode = h.edit(QStringLiteral("edtBarcode"), QStringLiteral("DESCRIPTORBARCODE"), 50);
    cbxStatus = h.combo(QStringLiteral("cbxStatus"), QStringLiteral("DESCRIPTORSTATUS"), QStringLiteral("ACTIVE_INACTIVE"));
    cbxDescriptorUse = h.combo(QStringLiteral("cbxDescriptorUse"), QStringLiteral("DESCRIPTORUSE"),
                               QStringLiteral("DESCRIPTOR_USE"));
    chkFreeForm = h.check(QStringLiteral("chkFreeForm"), QStringLiteral("Receipts create new Job or Assembly lines"),
                          QStringLiteral("FREEFORMCODESTYLE"));
    auto *lblCode = new QLabel(QStringLiteral("Descriptor Code"), header);
    lblCode->setObjectName(QStringLiteral("lblDescriptorCode"));
    QFont bold = lblCode->font();
    bold.setBold(true);
    lblCode->setFont(bold);
    lblFreeForm = new QLabel(QStringLiteral("FreeForm:"), header);
    lblFreeForm->setObjectName(QStringLiteral("lblFreeForm"));
    const auto place = [&](int r, int c, QLabel *label, QWidget *w, int span = 1) {
        label->setBuddy(w);
        headerGrid->addWidget(label, r, c);
        headerGrid->addWidget(w, r, c + 1, 1, span);
    };
    place(0, 0, lblCode, edtDescriptorCode);
    place(0, 2, new QLabel(QStringLiteral("Unit"), header), edtDescriptorUnit);
    place(1, 0, new QLabel(QStringLiteral("Description"), header), edtDescription, 3);
    place(2, 0, new QLabel(QStringLiteral("Barcode"), header), edtBarcode);
    place(2, 2, new QLabel(QStringLiteral("Status"), header), cbxStatus);
    place(3, 0, new QLabel(QStringLiteral("Descriptor Classification"), header), cbxDescriptorUse);
    place(3, 2, lblFreeForm, chkFreeForm);
    main->addWidget(header);

    pcSettings = new QTabWidget(gbxMain);
    pcSettings->setObjectName(QStringLiteral("pcSettings"));
    main->addWidget(pcSettings, 1);
    tsSettings = buildSettingsPage();
    buildOtherSettingPages();

    buildNotes(tsEntry);
    left->addWidget(pcNotes, 1);

    // Beside the main group when the page is wide enough (placeAdditionalFields).
    gbxAdditionalFields = new QGroupBox(QStringLiteral("Additional Fields"), tsEntry);
    gbxAdditionalFields->setObjectName(QStringLiteral("gbxAdditionalFields"));
    new QVBoxLayout(gbxAdditionalFields);
    gbxAdditionalFields->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    gbxAdditionalFields->hide();
    page->addWidget(gbxAdditionalFields, 1);
}

QWidget *TfrmDescriptorMaster::buildSettingsPage()
{
    QWidget *tab = newPage(pcSettings, QStringLiteral("tsSettings"), QStringLiteral("Settings"));
    // The page scrolls rather than making the screen tall.
    auto *scroll = new QScrollArea(tab);
    scroll->setObjectName(QStringLiteral("sbxSettings"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("pnlSettings"));
    // Classification and purchasing beside prices and sales settings; the
    // web and mobility settings below them.
    auto *columns = new QGridLayout(page);
    db::SqlDataSet *e = qryMasterEntry_;

    PageBuilder a(page, e);
    edtCategory = a.lookup(QStringLiteral("edtCategory"), QStringLiteral("DESCRIPTORCATEGORY"), 1026);
    edtSubCategory = a.lookup(QStringLiteral("edtSubCategory"), QStringLiteral("DESCRIPTORSUBCATEGORY"), 3011,
                              QStringLiteral("DS1;qryMasterEntry_;DESCRIPTORCATEGORY;"));
    edtPricingGroup = a.lookup(QStringLiteral("edtPricingGroup"), QStringLiteral("PRICINGGROUP"), 1025);
    edtAnalysisGroup = a.lookup(QStringLiteral("edtAnalysisGroup"), QStringLiteral("ANALYSISGROUP"), 1027);
    edtTaxGroup = a.lookup(QStringLiteral("edtTaxGroup"), QStringLiteral("TAXGROUP"), 1017);
    edtCostCentre = a.lookup(QStringLiteral("edtCostCentre"), QStringLiteral("COSTCENTRECODE"), 1077);
    edtIncomeCostCentre = a.lookup(QStringLiteral("edtIncomeCostCentre"), QStringLiteral("INCOMECOSTCENTRECODE"), 1077);
    cbxSourcedBy = a.combo(QStringLiteral("cbxSourcedBy"), QStringLiteral("SOURCEDBY"), QStringLiteral("DESCRIPTOR_SOURCEDBY"));
    edtIntroDate = new ui::TDBDateEdit(page);
    edtIntroDate->setObjectName(QStringLiteral("edtIntroDate"));
    edtIntroDate->setDataBinding(e, QStringLiteral("INTRODATE"));
    edtLeadTime = new ui::TDBSpinEdit(page);
    edtLeadTime->setObjectName(QStringLiteral("edtLeadTime"));
    edtLeadTime->setRange(0, 9999);
    edtLeadTime->setDataBinding(e, QStringLiteral("LEADTIME"));
    edtPrimarySupplier = a.lookup(QStringLiteral("edtPrimarySupplier"), QStringLiteral("PRIMARYSUPPLIER"), 1001);
    a.add(QStringLiteral("Category"), edtCategory);
    a.add(QStringLiteral("Sub Category"), edtSubCategory);
    a.add(QStringLiteral("Pricing Group"), edtPricingGroup);
    a.add(QStringLiteral("Analysis Group"), edtAnalysisGroup);
    a.add(QStringLiteral("Tax Group"), edtTaxGroup);
    a.add(QStringLiteral("Expense Cost Centre"), edtCostCentre);
    a.add(QStringLiteral("Income Cost Centre"), edtIncomeCostCentre);
    a.add(QStringLiteral("Sourced By"), cbxSourcedBy);
    a.add(QStringLiteral("Introduction Date"), edtIntroDate);
    a.add(QStringLiteral("Lead Time"), edtLeadTime);
    a.add(QStringLiteral("Primary Supplier"), edtPrimarySupplier);
    columns->addLayout(a.form(), 0, 0);

    PageBuilder b(page, e);
    edtSellPrice = b.edit(QStringLiteral("edtSellPrice"), QStringLiteral("STDSELLPRICE"));
    edtSellPriceIncTax = b.edit(QStringLiteral("edtSellPriceIncTax"), QStringLiteral("STDSELLPRICEINCTAX"));
    edtBuyPrice = b.edit(QStringLiteral("edtBuyPrice"), QStringLiteral("STDBUYPRICE"));
    b.add(QStringLiteral("Sell Price"), edtSellPrice);
    b.add(QStringLiteral("SP (inc Tax)"), edtSellPriceIncTax);
    lblBuyPrice = b.add(QStringLiteral("Buy Price"), edtBuyPrice, QStringLiteral("lblBuyPrice"));
    chkWarrantyApplies = b.checkRow(QStringLiteral("chkWarrantyApplies"), QStringLiteral("Sales Warranty Applies"),
                                    QStringLiteral("WARRANTYAPPLIES"));
    edtWarrantyCode = b.lookup(QStringLiteral("edtWarrantyCode"), QStringLiteral("WARRANTYCODE"), 1032);
    b.add(QStringLiteral("Warranty"), edtWarrantyCode);
    chkPriceFromReceiptCost = b.checkRow(QStringLiteral("chkPriceFromReceiptCost"),
                                         QStringLiteral("Calculate Sell Price from Receipt Cost for Jobs"),
                                         QStringLiteral("PRICEFROMRECEIPTCOST"));
    edtReceiptCostMarkup = b.edit(QStringLiteral("edtReceiptCostMarkup"), QStringLiteral("RECEIPTCOSTMARKUP"));
    lblMarkup = b.add(QStringLiteral("Markup"), edtReceiptCostMarkup, QStringLiteral("lblMarkup"));
    edtDutyPercent = b.edit(QStringLiteral("edtDutyPercent"), QStringLiteral("DUTYPERCENT"));
    b.add(QStringLiteral("Duty %"), edtDutyPercent);
    edtUnitWeight = b.edit(QStringLiteral("edtUnitWeight"), QStringLiteral("UNITWEIGHT"));
    edtUnitVolume = b.edit(QStringLiteral("edtUnitVolume"), QStringLiteral("UNITVOLUME"));
    edtUnitArea = b.edit(QStringLiteral("edtUnitArea"), QStringLiteral("UNITAREA"));
    b.add(QStringLiteral("Unit Weight"), edtUnitWeight);
    b.add(QStringLiteral("Unit Volume"), edtUnitVolume);
    b.add(QStringLiteral("Unit Area"), edtUnitArea);
    columns->addLayout(b.form(), 0, 1);

    PageBuilder c(page, e);
    chkExcludeFromWeb = c.checkRow(QStringLiteral("chkExcludeFromWeb"), QStringLiteral("Exclude from Web Sales"),
                                   QStringLiteral("EXCLUDEFROMWEB"));
    chkExcludeFromContainers = c.checkRow(QStringLiteral("chkExcludeFromContainers"),
                                          QStringLiteral("Exclude from Containers"), QStringLiteral("EXCLUDEFROMCONTAINERS"));
    chkSegmentedBarcode = c.checkRow(QStringLiteral("chkSegmentedBarcode"), QStringLiteral("Segmented POS Barcodes"),
                                     QStringLiteral("POSSEGMENTEDBARCODE"));
    chkIncludeInBtoB = c.checkRow(QStringLiteral("chkIncludeInBtoB"), QStringLiteral("Include in Mobility B2B"),
                                  QStringLiteral("INCLUDEINBTOB"));
    cbxMobilityQtyStyle = c.combo(QStringLiteral("cbxMobilityQtyStyle"), QStringLiteral("MOBILITYQTYSTYLE"),
                                  QStringLiteral("SUBCONTRACTOR_QTYSTYLE"));
    cbxMobilityQtyAggregate = c.combo(QStringLiteral("cbxMobilityQtyAggregate"), QStringLiteral("MOBILITYQTYAGGREGATE"),
                                      QStringLiteral("QTY_AGGREGATE"));
    cbxMobilityQtyLinkedTo = c.combo(QStringLiteral("cbxMobilityQtyLinkedTo"), QStringLiteral("MOBILITYQTYLINKEDTO"),
                                     QStringLiteral("QTY_LINKEDTO"));
    edtLinkedAsset = c.lookup(QStringLiteral("edtLinkedAsset"), QStringLiteral("MOBILITYQTYLINKEDASSET"), 1053);
    edtReadingName = c.lookup(QStringLiteral("edtReadingName"), QStringLiteral("MOBILITYQTYASSETREADINGNAME"), 3033,
                              QStringLiteral("DS1;qryMasterEntry_;MOBILITYQTYLINKEDASSET;"));
    c.add(QStringLiteral("Mobility Quantity Capture"), cbxMobilityQtyStyle);
    c.add(QStringLiteral("Mobility Quantity Aggregate"), cbxMobilityQtyAggregate);
    c.add(QStringLiteral("Log Quantities against"), cbxMobilityQtyLinkedTo);
    c.add(QStringLiteral("Linked Company Asset"), edtLinkedAsset);
    c.add(QStringLiteral("Update Reading Name"), edtReadingName);
    imgMobilityImage = new ui::TDBImage(page);
    imgMobilityImage->setObjectName(QStringLiteral("imgMobilityImage"));
    imgMobilityImage->setMinimumSize(96, 96);
    imgMobilityImage->setToolTip(QStringLiteral("Double click to load a picture"));
    imgMobilityImage->setDataBinding(e, QStringLiteral("MOBILITYIMAGE"));
    connect(imgMobilityImage, &ui::TDBImage::doubleClicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Mobility Image"), QString(),
                                                          QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif)"));
        if (!file.isEmpty())
            core::RunHandler([&] { imgMobilityImage->loadFromFile(file); });
    });
    columns->addLayout(c.form(), 1, 0);
    auto *image = new QFormLayout;
    auto *lblImage = new QLabel(QStringLiteral("Mobility Image"), page);
    lblImage->setBuddy(imgMobilityImage);
    image->addRow(lblImage, imgMobilityImage);
    columns->addLayout(image, 1, 1);
    scroll->setWidget(page);
    // Only the height scrolls: the page is as wide as its settings.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(page->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width() + 4);
    auto *tabLayout = new QVBoxLayout(tab);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->addWidget(scroll);
    return tab;
}

void TfrmDescriptorMaster::buildOtherSettingPages()
{
    db::SqlDataSet *e = qryMasterEntry_;

    tsAdditional = newPage(pcSettings, QStringLiteral("tsAdditional"), QStringLiteral("Additional"));
    auto *additional = new QVBoxLayout(tsAdditional);
    AdditionalFieldsView = new ui::TDBVerticalGrid(QStringLiteral("AdditionalFieldsView"), tsAdditional);
    for (int i = 1; i <= 8; ++i)
        AdditionalFieldsView->addRow(QStringLiteral("ADDITIONALFIELD_%1").arg(i), QStringLiteral("Additional Field %1").arg(i));
    for (int i = 1; i <= 8; ++i) {
        ui::TVerticalGridRow *row = AdditionalFieldsView->addRow(QStringLiteral("ADDITIONALDATEFIELD_%1").arg(i),
                                                                 QStringLiteral("Additional Date %1").arg(i));
        row->properties.kind = ui::EditorKind::Date;
    }
    AdditionalFieldsView->setDataSet(e);
    additional->addWidget(AdditionalFieldsView);

    PageBuilder r(pcSettings, QStringLiteral("tsRental"), QStringLiteral("Rental"), e);
    tsRental = r.page();
    chkRentalFlag = r.checkRow(QStringLiteral("chkRentalFlag"), QStringLiteral("Rental Descriptor"), QStringLiteral("RENTALFLAG"));
    edtRentalItemCode = r.lookup(QStringLiteral("edtRentalItemCode"), QStringLiteral("RENTALITEMCODE"), 1004);
    r.add(QStringLiteral("Rental Item Code"), edtRentalItemCode);
    edtRentalDefaultQty = r.edit(QStringLiteral("edtRentalDefaultQty"), QStringLiteral("RENTALDEFAULTQTY"));
    r.add(QStringLiteral("Default Rental Qty"), edtRentalDefaultQty);
    chkRentalQtyLinked = r.checkRow(QStringLiteral("chkRentalQtyLinked"), QStringLiteral("Rental Qty Same as the Order Qty"),
                                    QStringLiteral("RENTALQTYLINKEDTODESCRIPTOR"));

    PageBuilder f(pcSettings, QStringLiteral("tsFreight"), QStringLiteral("Freight"), e);
    tsFreight = f.page();
    chkFreightFlag = f.checkRow(QStringLiteral("chkFreightFlag"), QStringLiteral("Freight Descriptor"), QStringLiteral("FREIGHTFLAG"));
    btnFreightRates = new QPushButton(QStringLiteral("Freight Rates"), tsFreight);
    btnFreightRates->setObjectName(QStringLiteral("btnFreightRates"));
    connect(btnFreightRates, &QPushButton::clicked, this,
            [this] { runMainAction(QStringLiteral("acFreightRates"), acFreightRates); });
    f.form()->addRow(btnFreightRates);

    PageBuilder o(pcSettings, QStringLiteral("tsOnCharge"), QStringLiteral("On Charge"), e);
    tsOnCharge = o.page();
    chkOnChargeFlag = o.checkRow(QStringLiteral("chkOnChargeFlag"), QStringLiteral("On-Charge"), QStringLiteral("ONCHARGEFLAG"));
    edtOnChargeCustomer = o.lookup(QStringLiteral("edtOnChargeCustomer"), QStringLiteral("ONCHARGECUSTOMER"), 1015);
    o.add(QStringLiteral("On-Charge Customer"), edtOnChargeCustomer);
    cbxOnChargeAction = o.combo(QStringLiteral("cbxOnChargeAction"), QStringLiteral("ONCHARGEACTION"),
                                QStringLiteral("ONCHARGE_ACTION"));
    o.add(QStringLiteral("Action"), cbxOnChargeAction);

    PageBuilder g(pcSettings, QStringLiteral("tsBudget"), QStringLiteral("Budget"), e);
    tsBudget = g.page();
    edtBudgetRepresentative = g.lookup(QStringLiteral("edtBudgetRepresentative"),
                                       QStringLiteral("BUDGETREPRESENTATIVECODE"), 1010);
    g.add(QStringLiteral("Representative Code for Budgets"), edtBudgetRepresentative);
    edtAccumulateCode = g.lookup(QStringLiteral("edtAccumulateCode"), QStringLiteral("ACCUMULATECODE"), 1004);
    g.add(QStringLiteral("Accumulation Code"), edtAccumulateCode);

    PageBuilder t(pcSettings, QStringLiteral("tsTimes"), QStringLiteral("Times"), e);
    tsTimes = t.page();
    chkOverridePickTime = t.checkRow(QStringLiteral("chkOverridePickTime"), QStringLiteral("Override Pick Time"),
                                     QStringLiteral("OVERRIDEPICKTIME"));
    edtPickMinutes = t.edit(QStringLiteral("edtPickMinutes"), QStringLiteral("PICKTIMEINMINUTES"));
    t.add(QStringLiteral("Pick Minutes"), edtPickMinutes);
    chkMultipleByQty = t.checkRow(QStringLiteral("chkMultipleByQty"), QStringLiteral("Multiple Pick Time by Qty"),
                                  QStringLiteral("MULTIPLEBYQTY"));
}

void TfrmDescriptorMaster::buildNotes(QWidget *parent)
{
    db::SqlDataSet *e = qryMasterEntry_;
    pcNotes = new QTabWidget(parent);
    pcNotes->setObjectName(QStringLiteral("pcNotes"));
    const struct {
        ui::TDBMemo **memo;
        const char *page;
        const char *name;
        const char *caption;
        const char *field;
    } notes[] = {{&memGeneralNotes, "tsGeneralNotes", "memGeneralNotes", "General Notes", "DESCRIPTORNOTES"},
                 {&memSalesNotes, "tsSalesNotes", "memSalesNotes", "Sales Notes", "SALESNOTES"},
                 {&memJobNotes, "tsJobNotes", "memJobNotes", "Job Notes", "JOBNOTES"},
                 {&memPurchaseNotes, "tsPurchaseNotes", "memPurchaseNotes", "Purchase Notes", "PURCHASENOTES"},
                 {&memAssemblyNotes, "tsAssemblyNotes", "memAssemblyNotes", "Assembly Notes", "ASSEMBLYNOTES"}};
    for (const auto &n : notes) {
        QWidget *page = newPage(pcNotes, QLatin1String(n.page), QLatin1String(n.caption));
        auto *layout = new QVBoxLayout(page);
        auto *memo = new ui::TDBMemo(page);
        memo->setObjectName(QLatin1String(n.name));
        memo->setDataBinding(e, QLatin1String(n.field));
        common::OfferCommonTexts(memo);
        layout->addWidget(memo);
        *n.memo = memo;
    }
    PageBuilder m(pcNotes, QStringLiteral("tsMessages"), QStringLiteral("Messages"), e);
    edtSalesMessage = m.edit(QStringLiteral("edtSalesMessage"), QStringLiteral("SALESMESSAGE"), 200);
    edtJobMessage = m.edit(QStringLiteral("edtJobMessage"), QStringLiteral("JOBMESSAGE"), 200);
    edtPurchaseMessage = m.edit(QStringLiteral("edtPurchaseMessage"), QStringLiteral("PURCHASEMESSAGE"), 200);
    edtAssemblyMessage = m.edit(QStringLiteral("edtAssemblyMessage"), QStringLiteral("ASSEMBLYMESSAGE"), 200);
    m.add(QStringLiteral("Sales"), edtSalesMessage);
    m.add(QStringLiteral("Job"), edtJobMessage);
    m.add(QStringLiteral("Purchase"), edtPurchaseMessage);
    m.add(QStringLiteral("Assembly"), edtAssemblyMessage);
}

void TfrmDescriptorMaster::bindEntryEvents()
{
    db::SqlDataSet *e = qryMasterEntry_;
    e->onNewRecord = [this](db::DataSet &d) { entryNewRecord(d); };
    e->beforePost = [](db::DataSet &d) { CheckDescriptorBeforePost(d); };
    e->afterPost = [this](db::DataSet &) { entryAfterPost(); };
    // A new descriptor given up leaves the entry without a record (Add took
    // the one shown out of it): the list's row is read again.
    e->afterCancel = [](db::DataSet &d) {
        if (d.isEmpty())
            common::RefreshDataSet(d, false, false, false);
    };
    e->onFieldChange = [this](db::DataSet &, db::Field &f) { entryFieldChanged(f); };
    for (auto signal : {&db::DataSet::opened, &db::DataSet::closed})
        connect(e, signal, this, &TfrmDescriptorMaster::applyFieldRules);
    connect(e, &db::DataSet::currentRowChanged, this, &TfrmDescriptorMaster::applyFieldRules);
    connect(e, &db::DataSet::stateChanged, this, &TfrmDescriptorMaster::applyFieldRules);
    connect(e, &db::DataSet::rowChanged, this, &TfrmDescriptorMaster::applyFieldRules);
}

// --------------------------------------------------------------- opening

void ShowDescriptorMaster(const QString &Code, bool AddWithCode)
{
    common::OpenScreen(
        frmDescriptorMaster, [&](TfrmDescriptorMaster &f) { f.positionOnCode(Code); },
        [&](TfrmDescriptorMaster &f) { f.setStartCode(Code, AddWithCode); });
}

void TfrmDescriptorMaster::setStartCode(const QString &Code, bool AddWithCode)
{
    m_startCode = Code;
    m_addWithCode = AddWithCode && !Code.trimmed().isEmpty();
}

void TfrmDescriptorMaster::showEvent(QShowEvent *event)
{
    TScreenForm::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    runGuarded([this] { FormShow(); });
}

void TfrmDescriptorMaster::FormShow()
{
    btnPricing->setText(QStringLiteral("Pricing"));
    btnCosting->setText(QStringLiteral("Costing"));
    const bool hideBuyPrice = core::run().HideDescriptorBuyPrices;
    edtBuyPrice->setVisible(!hideBuyPrice);
    lblBuyPrice->setVisible(!hideBuyPrice);

    m_additionalFields = core::HasAdditionalFields(kModule);
    pcSettings->setTabVisible(pcSettings->indexOf(tsAdditional), m_additionalFields);
    if (m_additionalFields)
        core::documentHost().ApplyAdditionalFieldsToCardView(AdditionalFieldsView, kModule);
    placeAdditionalFields();
    applyFieldRules();

    if (m_startCode.trimmed().isEmpty())
        return;
    if (m_addWithCode)
        startAddWithCode();
    else
        positionOnCode(m_startCode);
}

void TfrmDescriptorMaster::startAddWithCode()
{
    pcMaster->setCurrentWidget(tsList);
    if (!qryMasterEntry_->isActive())
        qryMasterEntry_->open();
    common::AppendDataSetRecord(*qryMasterEntry_);
    if (qryMasterEntry_->state() == db::DataSetState::Insert)
        qryMasterEntry_->fieldByName(kCode).setValue(m_startCode);
}

void TfrmDescriptorMaster::positionOnCode(const QString &Code)
{
    if (Code.trimmed().isEmpty())
        return;
    runGuarded([&] {
        common::PostDataSetWithRetry(*qryMasterEntry_);
        if (qryMaster_->isActive() && qryMaster_->locate(kCode, Code))
            showEntryPage();
    });
}

// ---------------------------------------------------------- new records

void TfrmDescriptorMaster::acAddExecute()
{
    db::SqlDataSet *e = qryMasterEntry_;
    common::PostDataSetWithRetry(*e);
    if (e->isEditing())
        return;
    if (!e->isActive())
        e->open();
    m_pendingCopy = NewDescriptorCode{};
    // The new descriptor stands alone in the entry; the one shown before is
    // read again when the list moves or the insert is given up.
    e->dropCurrentRecord();
    common::AppendDataSetRecord(*e);
    // A copy is made once the new record it replaces is gone.
    if (m_pendingCopy.Accepted) {
        const NewDescriptorCode choice = m_pendingCopy;
        m_pendingCopy = NewDescriptorCode{};
        copyDescriptor(choice);
    }
}

void TfrmDescriptorMaster::entryNewRecord(db::DataSet &Entry)
{
    QString code = m_startCode;
    if (!m_addWithCode) {
        const NewDescriptorCode choice = AskNewDescriptorCode(this);
        if (!choice.Accepted) {
            // Given up: the cancel of an insert, back to the list.
            common::CancelDataSetWithConfirm(Entry);
            pcMaster->setCurrentWidget(Entry.isEditing() ? tsEntry : tsList);
            return;
        }
        if (!choice.CopyFromCode.trimmed().isEmpty()) {
            // The database makes the copy and the entry is read again
            // after it: the blank new record goes whatever the answer.
            common::CancelDataSetWithConfirm(Entry);
            if (Entry.isEditing())
                Entry.cancel();
            m_pendingCopy = choice;
            return;
        }
        code = choice.NewCode;
    }
    pcMaster->setCurrentWidget(tsEntry);
    SetNewDescriptorDefaults(Entry, code);
    applyFieldRules();
    edtDescriptorUnit->setFocus();
}

void TfrmDescriptorMaster::copyDescriptor(const NewDescriptorCode &Choice)
{
    CopyDescriptorCode(Choice.NewCode, Choice.CopyFromCode, Choice.IncludeCustomerPricing,
                       Choice.IncludeSupplierPricing);
    GridSearch->clear();
    searchList();
    if (qryMaster_->isActive() && qryMaster_->locate(kCode, Choice.NewCode.trimmed()))
        showEntryPage();
}

void TfrmDescriptorMaster::entryAfterPost()
{
    // The first descriptor of an empty list: the list shows it at once.
    if (qryMaster_->isActive() && qryMaster_->isEmpty())
        common::RefreshDataSet(*qryMaster_, false, false, false);
    m_addWithCode = false;
    applyFieldRules();
}

// ---------------------------------------------------------------- delete

void TfrmDescriptorMaster::acDeleteExecute()
{
    db::SqlDataSet *e = qryMasterEntry_;
    if (!e->isActive() || e->isEmpty() || e->isEditing())
        return;
    const QVariant key = e->fieldByName(QStringLiteral("SYSUNIQUEID")).value();
    common::DeleteRecordWithConfirm(*e);
    const bool deleted = e->isEmpty() || e->fieldByName(QStringLiteral("SYSUNIQUEID")).value() != key;
    if (!deleted)
        return;
    // The list again from its first row; Delete stays on while rows remain.
    common::RefreshDataSet(*qryMaster_, false, false, false);
    updateActions();
}

// ------------------------------------------------------- field behaviour

void TfrmDescriptorMaster::entryFieldChanged(db::Field &Field)
{
    const QString name = Field.name();
    db::SqlDataSet *e = qryMasterEntry_;
    const auto clear = [e](const char *field) {
        db::Field &f = e->fieldByName(QLatin1String(field));
        if (!f.isNull())
            f.clear();
    };
    if (name == QLatin1String("MOBILITYQTYLINKEDTO") && Field.asString() != kCompanyAsset) {
        clear("MOBILITYQTYLINKEDASSET");
        clear("MOBILITYQTYASSETREADINGNAME");
    } else if (name == QLatin1String("MOBILITYQTYLINKEDASSET")) {
        clear("MOBILITYQTYASSETREADINGNAME");
    }
    applyFieldRules();
}

void TfrmDescriptorMaster::applyFieldRules()
{
    db::SqlDataSet *e = qryMasterEntry_;
    const bool hasRecord = e->isActive() && e->recNo() >= 0;
    const auto flag = [&](const char *field) { return hasRecord && fieldFlag(e, field); };
    const auto text = [&](const char *field) { return hasRecord ? fieldText(e, field) : QString(); };

    // A saved descriptor keeps its code and unit.
    const bool inserting = e->state() == db::DataSetState::Insert;
    edtDescriptorCode->setEnabled(inserting);
    edtDescriptorUnit->setEnabled(inserting);

    edtWarrantyCode->setEnabled(flag("WARRANTYAPPLIES"));
    edtReceiptCostMarkup->setEnabled(flag("PRICEFROMRECEIPTCOST"));
    lblMarkup->setEnabled(flag("PRICEFROMRECEIPTCOST"));
    btnFreightRates->setEnabled(flag("FREIGHTFLAG"));
    const bool generalPurpose = text("DESCRIPTORUSE") == kGeneralPurpose;
    lblFreeForm->setEnabled(generalPurpose);
    chkFreeForm->setEnabled(generalPurpose);
    const bool asset = text("MOBILITYQTYLINKEDTO") == kCompanyAsset;
    edtLinkedAsset->setEnabled(asset);
    edtReadingName->setEnabled(asset);

    // A restricted descriptor is bought only from the suppliers of its buy
    // prices.
    const bool restricted = flag("RESTRICTPURCHASING");
    edtPrimarySupplier->setTag(restricted ? 3006 : 1001);
    edtPrimarySupplier->buttonCaptions =
        restricted ? QStringList{QStringLiteral("DS1;qryMasterEntry_;DESCRIPTORCODE;")} : QStringList();
}

// ------------------------------------------------------------ the pages

void TfrmDescriptorMaster::pageShown()
{
    const bool onDetail = pcMaster->currentWidget() == tsEntry;
    DBNavigator->setVisible(onDetail);
    if (!onDetail && DBView && isVisible())
        DBView->setFocus();
    applyFieldRules();
}

void TfrmDescriptorMaster::moveList(int step)
{
    // Pending edits go first, except for a new descriptor under a given
    // code, which is not saved by moving away.
    if (!m_addWithCode) {
        common::PostDataSetWithRetry(*qryMasterEntry_);
        if (qryMasterEntry_->isEditing())
            return;
    }
    if (!qryMaster_->isActive() || qryMaster_->isEmpty())
        return;
    switch (step) {
    case -2:
        qryMaster_->first();
        break;
    case -1:
        qryMaster_->prior();
        break;
    case 1:
        qryMaster_->next();
        break;
    default:
        qryMaster_->last();
        break;
    }
}

void TfrmDescriptorMaster::placeAdditionalFields()
{
    QLayout *side = gbxAdditionalFields->layout();
    QLayout *page = tsAdditional->layout();
    // The width the main group has when it is alone on the page, and what
    // it needs to show its settings without scrolling sideways.
    const int available = tsEntry->contentsRect().width();
    auto *settings = tsSettings->findChild<QWidget *>(QStringLiteral("pnlSettings"));
    const int mainNeeds = qMax(core::ScaleToScreenDPI(kMainGroupWidth),
                               settings ? settings->sizeHint().width() + core::ScaleToScreenDPI(60) : 0);
    const int sideWidth = available - mainNeeds;
    const bool beside = m_additionalFields && available > core::ScaleToScreenDPI(kSideBySideWidth)
        && sideWidth >= core::ScaleToScreenDPI(kSideMinimumWidth);
    if (beside) {
        if (AdditionalFieldsView->parentWidget() != gbxAdditionalFields) {
            AdditionalFieldsView->setParent(gbxAdditionalFields);
            side->addWidget(AdditionalFieldsView);
        }
        gbxAdditionalFields->setMaximumWidth(sideWidth);
        AdditionalFieldsView->show();
        gbxAdditionalFields->show();
    } else {
        if (AdditionalFieldsView->parentWidget() != tsAdditional) {
            AdditionalFieldsView->setParent(tsAdditional);
            page->addWidget(AdditionalFieldsView);
            AdditionalFieldsView->show();
        }
        gbxAdditionalFields->hide();
    }
    pcSettings->setTabVisible(pcSettings->indexOf(tsAdditional), m_additionalFields && !beside);
    common::ScaleBarManagerToMonitor(this);
}

void TfrmDescriptorMaster::resizeEvent(QResizeEvent *event)
{
    TScreenForm::resizeEvent(event);
    if (m_shown)
        placeAdditionalFields();
}

// ---------------------------------------------------------- the actions

QString TfrmDescriptorMaster::currentCode() const
{
    db::SqlDataSet *ds = pcMaster->currentWidget() == tsEntry ? qryMasterEntry_ : qryMaster_;
    if (!ds->isActive() || ds->recNo() < 0)
        return QString();
    return ds->fieldByName(kCode).asString();
}

void TfrmDescriptorMaster::openForCurrentCode(const std::function<void(const QString &code)> &open)
{
    // A descriptor being edited is saved first, so that the sub-screen
    // finds it as it is shown here.
    if (!saveEntry())
        return;
    open(currentCode());
}

void TfrmDescriptorMaster::runMainAction(const QString &Name, ui::TAction *Own)
{
    core::TdmModule *dm = core::dmModule();
    if (ui::TAction *main = dm && dm->MainActions ? dm->MainActions->find(Name) : nullptr) {
        main->execute();
        return;
    }
    if (Own)
        Own->execute();
}

// ---------------------------------------------------------------- close

void TfrmDescriptorMaster::closeEvent(QCloseEvent *event)
{
    TScreenForm::closeEvent(event);
    if (event->isAccepted())
        common::SaveFormSizeToRegistry(this, kCaption);
}

} // namespace items
