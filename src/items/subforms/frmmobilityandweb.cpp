#include "items/subforms/frmmobilityandweb.h"

#include "common/commontext.h"
#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/editrepository.h"
#include "core/messagedialog.h"
#include "items/descriptors/frmhtmleditor.h"
#include "items/itemservices.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace items {

namespace {

using namespace ui;

const QString kLongDescription = QStringLiteral("EXTERNALLONGDESCRIPTION");
const QString kSpecifications = QStringLiteral("EXTERNALSPECIFICATIONS");
const QString kShowcased = QStringLiteral("EXTERNALSHOWCASEDFLAG");

// The sub-pages in their order.
enum SubPage { LongDescription, Specifications, Keywords, HierarchicalNames, Features };

QPointer<TfrmItemMobilityandWeb> frmItemMobilityandWeb;
QPointer<TfrmDescMobilityandWeb> frmDescMobilityandWeb;

} // namespace

common::RecordScreenSpec TWebTextsScreen::spec(const WebTextsDecl &Decl)
{
    const ScreenMaster &m = Decl.master;
    common::RecordScreenSpec s{.formName = Decl.formName, .caption = Decl.caption};
    QList<ui::ColumnDecl> columns = {{m.codeField, m.codeCaption, 120}, {m.descriptionField, "Description", 260}};
    if (Decl.listShowsUnit)
        columns << ui::ColumnDecl{m.unitField, "Unit", 70};
    s.list = common::MasterList(m.table,
                                QStringLiteral("select SYSUNIQUEID, %1, %2, EXTERNALSHORTDESCRIPTION, %3 from %4 order by %1")
                                    .arg(m.codeField, m.descriptionField, m.unitField, m.table),
                                columns);
    // Only the web texts of the row are this screen's to read and write.
    s.list.entry.selectSql =
        QStringLiteral("select SYSUNIQUEID, %1, %2, %3, EXTERNALSHORTDESCRIPTION, EXTERNALSHOWCASEDFLAG, "
                       "LONGDESCRIPTIONCAPTION, SPECIFICATIONSCAPTION, FEATURESCAPTION, EXTERNALLONGDESCRIPTION, "
                       "EXTERNALSPECIFICATIONS, KEYWORDS from %4 where SYSUNIQUEID=:SYSUNIQUEID")
            .arg(m.codeField, m.descriptionField, m.unitField, m.table);
    s.detail = FormSpec{QList<PageSpec>{{.name = "pnlHeader", .groups = {{.name = "grpHeader", .fields = {
        readOnlyField(QStringLiteral("edtCode"), m.codeField, m.codeCaption),
        readOnlyField(QStringLiteral("edtDescription"), m.descriptionField, QStringLiteral("Description")),
        readOnlyField(QStringLiteral("edtUnit"), m.unitField, QStringLiteral("Unit")),
        editField(QStringLiteral("edtShortDescription"), QStringLiteral("EXTERNALSHORTDESCRIPTION"),
                  QStringLiteral("Short Description")),
        editField(QStringLiteral("edtLongDescriptionCaption"), QStringLiteral("LONGDESCRIPTIONCAPTION"),
                  QStringLiteral("Long Description Label")),
        editField(QStringLiteral("edtSpecificationsCaption"), QStringLiteral("SPECIFICATIONSCAPTION"),
                  QStringLiteral("Specification Label")),
        editField(QStringLiteral("edtFeaturesCaption"), QStringLiteral("FEATURESCAPTION"), QStringLiteral("Features Label")),
        checkField(QStringLiteral("chkShowcased"), kShowcased, QStringLiteral("Showcased"))}}}}}};
    s.codeField = m.codeField;
    s.storeName = Decl.storeName;
    return s;
}

TWebTextsScreen::TWebTextsScreen(const WebTextsDecl &Decl, QWidget *parent)
    : TRecordScreen(spec(Decl), parent), m_decl(Decl)
{
    resize(900, 640);
    auto *content = static_cast<QVBoxLayout *>(pnlDetailContent->layout());

    auto *bar = new QHBoxLayout;
    btnHTMLEdit = new QPushButton(QStringLiteral("Editor"), pnlDetailContent);
    btnHTMLEdit->setObjectName(QStringLiteral("btnHTMLEdit"));
    bar->addWidget(btnHTMLEdit);
    bar->addStretch(1);
    content->addLayout(bar);

    pcSubTabs = new QTabWidget(pnlDetailContent);
    pcSubTabs->setObjectName(QStringLiteral("pcSubTabs"));
    content->addWidget(pcSubTabs, 1);

    qryHierarchy_ = childRows(QStringLiteral("qryHierarchy_"), Decl.hierarchyTable, QStringLiteral("HIERARCHICALNAME"));
    qryFeatures_ = childRows(QStringLiteral("qryFeatures_"), Decl.featureTable, QStringLiteral("FEATURESEQUENCE"));

    pcSubTabs->addTab(textPage(QStringLiteral("LongDescription"), kLongDescription, edtLongDescriptionHTML,
                               memLongDescription),
                      QStringLiteral("Long Description"));
    pcSubTabs->addTab(textPage(QStringLiteral("Specifications"), kSpecifications, edtSpecificationsHTML,
                               memSpecifications),
                      QStringLiteral("Specifications"));
    auto *keywords = new QWidget(pcSubTabs);
    keywords->setObjectName(QStringLiteral("tsKeywords"));
    auto *keywordsLayout = new QVBoxLayout(keywords);
    memKeywords = new ui::TDBMemo(keywords);
    memKeywords->setObjectName(QStringLiteral("memKeywords"));
    memKeywords->setDataBinding(qryMasterEntry_, QStringLiteral("KEYWORDS"));
    keywordsLayout->addWidget(memKeywords);
    common::OfferCommonTexts(memKeywords);
    pcSubTabs->addTab(keywords, QStringLiteral("Keywords"));

    DBHierarchyView = gridPage(QStringLiteral("HierarchicalNames"), QStringLiteral("Hierarchical Names"), qryHierarchy_);
    ui::TGridColumn *name = DBHierarchyView->addColumn(QStringLiteral("HIERARCHICALNAME"), QStringLiteral("Hierarchical Name"), 180, 1231);
    name->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    ui::TGridColumn *level = DBHierarchyView->addColumn(QStringLiteral("LEVELKEY"), QStringLiteral("Hierarchical Level"), 240, 3031);
    // The levels of the row's own hierarchy.
    level->properties = core::RepositoryEditor(core::kGridOneButtonLookup, QStringLiteral("DS1;qryHierarchy_;HIERARCHICALNAME;"));
    DBHierarchyView->setDataSet(qryHierarchy_);

    DBFeaturesView = gridPage(QStringLiteral("Features"), QStringLiteral("Features"), qryFeatures_);
    ui::TGridColumn *group = DBFeaturesView->addColumn(QStringLiteral("FEATUREGROUP"), QStringLiteral("Group"), 140, 1232);
    group->properties = core::RepositoryEditor(core::kGridOneButtonLookup);
    DBFeaturesView->addColumn(QStringLiteral("FEATURESEQUENCE"), QStringLiteral("Seq No"), 60);
    DBFeaturesView->addColumn(QStringLiteral("FEATUREDESCRIPTION"), QStringLiteral("Feature"), 240);
    DBFeaturesView->addColumn(QStringLiteral("FEATURENOTES"), QStringLiteral("Feature Notes"), 240);
    DBFeaturesView->setDataSet(qryFeatures_);

    const QString code = Decl.master.codeField;
    qryHierarchy_->onNewRecord = [this, code](db::DataSet &row) {
        row.fieldByName(code).setValue(qryMasterEntry_->fieldByName(code).value());
    };
    qryFeatures_->onNewRecord = [this, code](db::DataSet &row) {
        const QString owner = qryMasterEntry_->fieldByName(code).asString();
        row.fieldByName(code).setValue(owner);
        row.fieldByName(QStringLiteral("FEATURESEQUENCE")).setValue(GetNextFeatureSequence(owner, m_decl.featureTable));
    };

    // "Showcased" is saved as it is ticked (once the box has written it).
    auto *showcased = component<ui::TDBCheckBox>(QStringLiteral("chkShowcased"));
    connect(showcased, &ui::TDBCheckBox::valueChanged, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (qryMasterEntry_->isEditing())
                core::RunHandler([this] { common::PostDataSetWithRetry(*qryMasterEntry_); });
        });
    });

    // The HTML pages show the row's texts as it moves or changes.
    const auto show = [this] { core::RunHandler([this] { showHtml(); }); };
    connect(qryMasterEntry_, &db::DataSet::opened, this, show);
    connect(qryMasterEntry_, &db::DataSet::currentRowChanged, this, show);
    connect(qryMasterEntry_, &db::DataSet::stateChanged, this, show);
    connect(qryMasterEntry_, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        if (field == kLongDescription || field == kSpecifications)
            core::RunHandler([this] { showHtml(); });
    });

    connect(pcSubTabs, &QTabWidget::currentChanged, this, [this] { core::RunHandler([this] { subPageChanged(); }); });
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsEntry)
            pcSubTabs->setCurrentIndex(LongDescription);
        updateActions();
    });
    connect(btnHTMLEdit, &QPushButton::clicked, this, [this] { core::RunHandler([this] { editInDialog(); }); });
    updateActions();
}

db::SqlDataSet *TWebTextsScreen::childRows(const QString &Name, const QString &Table, const QString &OrderBy)
{
    ui::DataSetDecl d;
    d.selectSql = QStringLiteral("select * from %1 where %2=:%2 order by %3").arg(Table, m_decl.master.codeField, OrderBy);
    d.updateTable = Table;
    db::SqlDataSet *rows = addDataSet(Name, d);
    rows->setMasterSource(qryMasterEntry_);
    connect(qryMasterEntry_, &db::DataSet::opened, rows, [rows] {
        if (!rows->isActive())
            core::RunHandler([rows] { rows->open(); });
    });
    followActionDataSet(rows);
    watchPendingChanges(rows);
    return rows;
}

QWidget *TWebTextsScreen::textPage(const QString &Name, const QString &Field, QTextEdit *&Html, ui::TDBMemo *&Text)
{
    auto *page = new QWidget(pcSubTabs);
    page->setObjectName(QStringLiteral("ts") + Name);
    auto *layout = new QVBoxLayout(page);
    auto *tabs = new QTabWidget(page);
    tabs->setObjectName(QStringLiteral("pc") + Name);
    layout->addWidget(tabs);

    Html = new QTextEdit(tabs);
    Html->setObjectName(QStringLiteral("edt") + Name + QStringLiteral("HTML"));
    Html->setAcceptRichText(true);
    Html->document()->setDefaultStyleSheet(QStringLiteral("body {margin: 8 8} td, th {resize: horizontal}"));
    Html->viewport()->installEventFilter(this);
    QTextEdit *html = Html;
    connect(Html, &QTextEdit::textChanged, this, [this, html, Field] {
        if (!m_showingHtml)
            core::RunHandler([&] { htmlEdited(html, Field); });
    });
    tabs->addTab(Html, QStringLiteral("HTML"));

    Text = new ui::TDBMemo(tabs);
    Text->setObjectName(QStringLiteral("mem") + Name);
    Text->setDataBinding(qryMasterEntry_, Field);
    common::OfferCommonTexts(Text);
    tabs->addTab(Text, QStringLiteral("Text"));
    // Named by their page and tab ("Long Description HTML"), as no caption
    // labels them.
    const QString caption = QString(Name).replace(QRegularExpression(QStringLiteral("(?<=[a-z])(?=[A-Z])")),
                                                   QStringLiteral(" "));
    Html->setAccessibleName(caption + QStringLiteral(" HTML"));
    Text->setAccessibleName(caption + QStringLiteral(" Text"));
    return page;
}

ui::TGridDBTableView *TWebTextsScreen::gridPage(const QString &Name, const QString &Caption, db::SqlDataSet *)
{
    auto *page = new QWidget(pcSubTabs);
    page->setObjectName(QStringLiteral("ts") + Name);
    auto *layout = new QVBoxLayout(page);
    auto *grid = new ui::TGrid(QStringLiteral("cxGrid") + Name, page);
    ui::TGridDBTableView *view = grid->addTableView(QStringLiteral("DB") + Name + QStringLiteral("View"));
    layout->addWidget(grid);
    pcSubTabs->addTab(page, Caption);
    return view;
}

bool TWebTextsScreen::onChildPage() const
{
    return pcSubTabs && pcMaster->currentWidget() == tsEntry && pcSubTabs->currentIndex() >= HierarchicalNames;
}

db::SqlDataSet *TWebTextsScreen::actionDataSet() const
{
    if (!onChildPage())
        return TRecordScreen::actionDataSet();
    return pcSubTabs->currentIndex() == HierarchicalNames ? qryHierarchy_ : qryFeatures_;
}

void TWebTextsScreen::updateActions()
{
    TRecordScreen::updateActions();
    if (!pcSubTabs)
        return;
    // The row of the text pages is the item or descriptor itself, which
    // this screen neither adds nor deletes.
    if (!onChildPage()) {
        acAdd->setEnabled(false);
        acDelete->setEnabled(false);
    }
    const bool textPage = pcSubTabs->currentIndex() == LongDescription || pcSubTabs->currentIndex() == Specifications;
    btnHTMLEdit->setVisible(pcMaster->currentWidget() == tsEntry && textPage);
}

void TWebTextsScreen::subPageChanged()
{
    // What was entered on the page left is saved first.
    for (db::SqlDataSet *ds : {static_cast<db::SqlDataSet *>(qryMasterEntry_), qryHierarchy_, qryFeatures_})
        common::PostDataSetWithRetry(*ds);
    updateActions();
}

void TWebTextsScreen::showHtml()
{
    const bool row = qryMasterEntry_->isActive() && qryMasterEntry_->recNo() >= 0;
    m_showingHtml = true;
    for (const auto &[html, field] : {std::pair{edtLongDescriptionHTML, kLongDescription},
                                      std::pair{edtSpecificationsHTML, kSpecifications}}) {
        const QString text = row ? qryMasterEntry_->fieldByName(field).asString() : QString();
        // A view showing what the field holds is left as it is (its cursor
        // stays where the user types).
        if (html->property("shownText").toString() != text || !html->property("shownText").isValid()) {
            html->setHtml(text);
            html->setProperty("shownText", text);
        }
    }
    m_showingHtml = false;
}

void TWebTextsScreen::htmlEdited(QTextEdit *Html, const QString &Field)
{
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    common::EnsureDataSetEditing(*qryMasterEntry_);
    const QString text = Html->toHtml();
    Html->setProperty("shownText", text);
    qryMasterEntry_->fieldByName(Field).setValue(text);
}

void TWebTextsScreen::editInDialog()
{
    const int page = pcSubTabs->currentIndex();
    if (page != LongDescription && page != Specifications)
        return;
    if (!qryMasterEntry_->isActive() || qryMasterEntry_->recNo() < 0)
        return;
    EditHtmlField(qryMasterEntry_, page == LongDescription ? kLongDescription : kSpecifications);
    showHtml();
}

void TWebTextsScreen::acAddExecute()
{
    if (!onChildPage())
        return;
    core::RunHandler([this] {
        // A row belongs to the saved item or descriptor.
        common::PostDataSetWithRetry(*qryMasterEntry_);
        if (qryMasterEntry_->isEditing() || qryMasterEntry_->recNo() < 0)
            return;
        db::SqlDataSet *rows = actionDataSet();
        if (!rows->isActive())
            rows->open();
        common::AppendDataSetRecord(*rows);
        (rows == qryHierarchy_ ? DBHierarchyView : DBFeaturesView)->setFocus();
    });
}

void TWebTextsScreen::acDeleteExecute()
{
    if (!onChildPage())
        return;
    core::RunHandler([this] {
        db::SqlDataSet *rows = actionDataSet();
        if (rows->isActive() && !rows->isEmpty() && !rows->isEditing())
            common::DeleteRecordWithConfirm(*rows);
    });
}

bool TWebTextsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        for (QTextEdit *html : {edtLongDescriptionHTML, edtSpecificationsHTML})
            if (html && watched == html->viewport()) {
                const QString href = html->anchorAt(static_cast<QMouseEvent *>(event)->position().toPoint());
                if (!href.isEmpty())
                    core::RunHandler([&] { OpenHtmlLink(href); });
            }
    return TRecordScreen::eventFilter(watched, event);
}

TfrmItemMobilityandWeb::TfrmItemMobilityandWeb()
    : TWebTextsScreen({.master = ItemScreenMaster(),
                       .formName = QStringLiteral("frmItemMobilityandWeb"),
                       .caption = QStringLiteral("Item Mobility and Web"),
                       .storeName = QStringLiteral("ItemMobilityandWeb"),
                       .hierarchyTable = QStringLiteral("ITEMHIERARCHY"),
                       .featureTable = QStringLiteral("ITEMFEATURES"),
                       .listShowsUnit = true})
{
}

TfrmDescMobilityandWeb::TfrmDescMobilityandWeb()
    : TWebTextsScreen({.master = DescriptorScreenMaster(),
                       .formName = QStringLiteral("frmDescMobilityandWeb"),
                       .caption = QStringLiteral("Desc Mobility and Web"),
                       .storeName = QStringLiteral("DecMobilityandWeb"),
                       .hierarchyTable = QStringLiteral("DESCRIPTORHIERARCHY"),
                       .featureTable = QStringLiteral("DESCRIPTORFEATURES"),
                       .listShowsUnit = false})
{
}

void ShowItemMobilityAndWeb(const QString &ItemCode)
{
    common::OpenScreen(frmItemMobilityandWeb, {},
                       [&](TfrmItemMobilityandWeb &f) { f.setStartRequest(ItemCode, false); });
}

void ShowDescMobilityandWeb(const QString &DescriptorCode)
{
    common::OpenScreen(frmDescMobilityandWeb, {},
                       [&](TfrmDescMobilityandWeb &f) { f.setStartRequest(DescriptorCode, false); });
}

} // namespace items
