#include "service/mobility/contentpacks.h"

#include "common/commontext.h"
#include "common/existencetests.h"
#include "common/frmsubform.h"
#include "common/generators.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "core/workstation.h"
#include "items/descriptors/frmhtmleditor.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "service/masterchecks.h"
#include "service/mobility/mobilitylines.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

namespace {

using namespace ui;

QPointer<TfrmGuideDefinitions> frmGuideDefinitions;
QPointer<TfrmFindDefinitions> frmFindDefinitions;
QPointer<TfrmGuidePacks> frmGuidePacks;
QPointer<TfrmFindPacks> frmFindPacks;
QPointer<TfrmFeaturePacks> frmFeaturePacks;

const QString kCatalogue = QStringLiteral("Catalogue");

// The notes are shown as rich text only: the document loads nothing (no
// pictures from files or the network) and Qt's rich text runs no script.
// It is edited in place; a click on a link opens the link.
class TNotesBrowser : public QTextBrowser {
public:
    explicit TNotesBrowser(QWidget *parent = nullptr) : QTextBrowser(parent)
    {
        setReadOnly(false);
        setOpenLinks(false);
        setOpenExternalLinks(false);
    }
    QVariant loadResource(int, const QUrl &) override { return {}; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressedAnchor = anchorAt(event->pos());
        QTextBrowser::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QTextBrowser::mouseReleaseEvent(event);
        const QString anchor = anchorAt(event->pos());
        if (!anchor.isEmpty() && anchor == m_pressedAnchor && !textCursor().hasSelection())
            core::RunHandler([&] { items::OpenHtmlLink(anchor); });
        m_pressedAnchor.clear();
    }

private:
    QString m_pressedAnchor;
};

ContentPackDecl packDecl(const char *Form, const char *Caption, const char *Table, const char *Key)
{
    ContentPackDecl d;
    d.formName = QLatin1String(Form);
    d.caption = QLatin1String(Caption);
    d.headerTable = QLatin1String(Table);
    d.keyField = QLatin1String(Key);
    d.keyCaption = QStringLiteral("Pack Name");
    d.listSql = QStringLiteral("select SYSUNIQUEID, %1, PACKDESCRIPTION from %2 order by %1")
                    .arg(d.keyField, d.headerTable);
    d.listColumns = {{Key, "Pack Name", 200}, {"PACKDESCRIPTION", "Description", 380}};
    d.headerFields = {wholeRow(editField("edtDescription", "PACKDESCRIPTION", "Description", 255))};
    d.contentPage = QStringLiteral("tsContents");
    d.contentCaption = QStringLiteral("Contents");
    d.contentLink = QStringLiteral("PACKNAME");
    d.framePrefix = QStringLiteral("Pack Name: ");
    return d;
}

} // namespace

common::RecordScreenSpec TContentPackScreen::shapeSpec(const ContentPackDecl &Decl)
{
    common::RecordScreenSpec s{.formName = Decl.formName, .caption = Decl.caption};
    s.list = common::MasterList(Decl.headerTable, Decl.listSql, Decl.listColumns);
    QList<FieldSpec> fields{{.name = "edtName", .field = Decl.keyField, .caption = Decl.keyCaption,
                             .maxLength = 50, .boldLabel = true}};
    fields << Decl.headerFields;
    s.detail = FormSpec{QList<PageSpec>{{.name = "pnlHeader", .groups = {{.name = "grpHeader", .fields = fields}}}}};
    s.codeField = Decl.keyField;
    s.listAfterCancelledInsert = true;
    s.storeName = Decl.formName.mid(3);
    s.rules = {enabledWhileNew({"edtName"})};
    s.defaults = [this, headerDefaults = Decl.headerDefaults](db::DataSet &entry, const QString &) {
        if (headerDefaults)
            headerDefaults(entry);
        FocusNewKey(this, QStringLiteral("edtName"));
    };
    common::LinesPageDecl lines;
    lines.page = Decl.contentPage;
    lines.caption = Decl.contentCaption;
    lines.frame = QStringLiteral("gbContent");
    lines.framePrefix = Decl.framePrefix;
    lines.dataSet = QStringLiteral("qryContent_");
    lines.table = Decl.contentTable;
    lines.linkField = Decl.contentLink;
    if (Decl.contentLink != Decl.keyField)
        lines.ownerField = Decl.keyField;
    lines.orderBy = Decl.sequenceField;
    lines.columns = Decl.contentColumns;
    s.linesPages = {lines};
    return s;
}

TContentPackScreen::TContentPackScreen(const ContentPackDecl &Decl, QWidget *parent)
    : TRecordScreen(shapeSpec(Decl), parent), m_decl(Decl)
{
    resize(1000, 620);
    actionStrip()->addCloseButton();
    btnRelated->setEnabled(false);
    qryContent_ = linesDataSet(0);
    const QString table = Decl.headerTable, key = Decl.keyField;
    qryMasterEntry_->beforePost = [table, key](db::DataSet &d) { CheckMobilityNameBeforePost(d, table, key); };
    // Double-click or Enter on a content row shows its header, as on the list.
    connect(linesView(0), &QAbstractItemView::doubleClicked, this, &TContentPackScreen::toDetailFromContent);
    linesView(0)->installEventFilter(this);
    // A saved header keeps its name: the Detail page opens after it.
    connect(pcMaster, &QTabWidget::currentChanged, this, [this] {
        if (pcMaster->currentWidget() == tsEntry && qryMasterEntry_->state() != db::DataSetState::Insert)
            if (auto *next = findChild<QWidget *>(QStringLiteral("edtDescription")))
                next->setFocus();
        updateActions();
    });
    if (!Decl.notesField.isEmpty())
        buildNotes();
}

TContentPackScreen::~TContentPackScreen() = default;

void TContentPackScreen::buildNotes()
{
    QWidget *page = linesPage(0);
    pcNotes = new QTabWidget(page);
    pcNotes->setObjectName(QStringLiteral("pcNotes"));
    htmlNotes = new TNotesBrowser;
    htmlNotes->setObjectName(QStringLiteral("htmlNotes"));
    htmlNotes->setAccessibleName(QStringLiteral("HTML"));
    // What the user types is the row's notes; showing a row writes nothing,
    // so the stored markup is rewritten only once the user changes it.
    connect(htmlNotes, &QTextEdit::textChanged, this, [this] {
        if (m_showingNotes || !qryContent_->isActive() || qryContent_->recNo() < 0)
            return;
        core::RunHandler([this] {
            const QScopedValueRollback<bool> writing(m_showingNotes, true);
            if (!qryContent_->isEditing())
                qryContent_->edit();
            qryContent_->fieldByName(m_decl.notesField).setValue(htmlNotes->toHtml());
        });
    });
    pcNotes->addTab(htmlNotes, QStringLiteral("HTML"));
    memNotes = new TDBMemo;
    memNotes->setObjectName(QStringLiteral("memNotes"));
    memNotes->setDataBinding(qryContent_, m_decl.notesField);
    pcNotes->addTab(memNotes, QStringLiteral("Text"));
    static_cast<QVBoxLayout *>(page->layout())->addWidget(pcNotes);
    common::OfferCommonTexts(memNotes);
    connect(qryContent_, &db::DataSet::currentRowChanged, this, &TContentPackScreen::showNotes);
    connect(qryContent_, &db::DataSet::opened, this, &TContentPackScreen::showNotes);
    connect(qryContent_, &db::DataSet::fieldChanged, this, [this](const QString &field) {
        if (field == m_decl.notesField)
            showNotes();
    });
    btnEditor = new QPushButton(QStringLiteral("Editor"));
    btnEditor->setObjectName(QStringLiteral("btnEditor"));
    actionStrip()->addWidget(btnEditor);
    connect(btnEditor, &QPushButton::clicked, this, [this] {
        core::RunHandler([this] {
            if (qryContent_->isActive() && qryContent_->recNo() >= 0)
                items::EditHtmlField(qryContent_, m_decl.notesField);
        });
    });
    btnEditor->setVisible(false);
}

void TContentPackScreen::showNotes()
{
    if (m_showingNotes)
        return;
    const QScopedValueRollback<bool> showing(m_showingNotes, true);
    const bool row = qryContent_->isActive() && qryContent_->recNo() >= 0;
    htmlNotes->setHtml(row ? qryContent_->fieldByName(m_decl.notesField).asString() : QString());
}

void TContentPackScreen::toDetailFromContent()
{
    if (qryMaster_->isActive() && !qryMaster_->isEmpty())
        pcMaster->setCurrentWidget(tsEntry);
}

void TContentPackScreen::updateActions()
{
    TRecordScreen::updateActions();
    // Delete is offered on the list and on the content page only.
    if (acDelete && pcMaster && pcMaster->currentWidget() == tsEntry)
        acDelete->setEnabled(false);
    if (btnEditor)
        btnEditor->setVisible(pcMaster && pcMaster->currentWidget() == linesPage(0));
}

void TContentPackScreen::newLineDefaults(int Index, db::DataSet &Row)
{
    Q_UNUSED(Index);
    Row.fieldByName(m_decl.sequenceField)
        .setValue(common::GetMaxSequence(m_decl.contentTable, m_decl.sequenceField, m_decl.contentLink,
                                         Row.fieldByName(m_decl.contentLink).value(), true));
}

void TContentPackScreen::resizeEvent(QResizeEvent *event)
{
    TRecordScreen::resizeEvent(event);
    if (pcNotes) {
        pcNotes->setMaximumHeight(QWIDGETSIZE_MAX);
        core::LimitPageControlHeight(pcNotes, height(), 204);
    }
}

bool TContentPackScreen::pageLeaving(QWidget *Left, QWidget *Shown)
{
    // The header's page shows a record of the list, or one being added.
    if (Shown == tsEntry && qryMaster_->isActive() && qryMaster_->isEmpty()
        && qryMasterEntry_->state() != db::DataSetState::Insert)
        return false;
    return TRecordScreen::pageLeaving(Left, Shown);
}

bool TContentPackScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == linesView(0) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !qryContent_->isEditing()) {
            toDetailFromContent();
            return true;
        }
    }
    return TRecordScreen::eventFilter(watched, event);
}

// --- the members

namespace {

ContentPackDecl guideDecl()
{
    ContentPackDecl d;
    d.formName = QStringLiteral("frmGuideDefinitions");
    d.caption = QStringLiteral("Guide Definitions");
    d.headerTable = QStringLiteral("MOBILITYGUIDES");
    d.keyField = QStringLiteral("GUIDENAME");
    d.keyCaption = QStringLiteral("Guide Name");
    d.listSql = QStringLiteral("select SYSUNIQUEID, GUIDENAME, GUIDEDESCRIPTION from MOBILITYGUIDES order by GUIDENAME");
    d.listColumns = {{"GUIDENAME", "Guide Name", 200}, {"GUIDEDESCRIPTION", "Description", 380}};
    d.headerFields = {wholeRow(editField("edtDescription", "GUIDEDESCRIPTION", "Description", 255)),
                      editField("edtAuthor", "GUIDEAUTHOR", "Author", 50),
                      readOnlyField("edtVersionNo", "GUIDEVERSIONNO", "Version No"),
                      checkField("chbxIncludeProperties", "INCLUDEGUIDEPROPERTIES", "Include Guide Properties Slide"),
                      readOnlyField("edtSlideCount", "SLIDECOUNT", "Slide Count"),
                      wholeRow(fieldOf(FieldKind::Memo, "memComments", "GUIDECOMMENTS", "Comments"))};
    d.contentPage = QStringLiteral("tsSlides");
    d.contentCaption = QStringLiteral("Slides");
    d.contentTable = QStringLiteral("MOBILITYGUIDESLIDES");
    d.contentLink = QStringLiteral("GUIDENAME");
    d.sequenceField = QStringLiteral("SLIDESEQUENCE");
    d.framePrefix = QStringLiteral("Guide Name: ");
    d.contentColumns = {common::SubformColumn(QStringLiteral("SLIDESEQUENCE"), QStringLiteral("Seq No"), 70),
                        common::SubformColumn(QStringLiteral("SLIDENAME"), QStringLiteral("Slide Name"), 200),
                        common::SubformColumn(QStringLiteral("SLIDEDESCRIPTION"), QStringLiteral("Description"), 320),
                        MobilityImageColumn(QStringLiteral("SLIDEIMAGE"), QStringLiteral("Slide Image"), 120)};
    d.notesField = QStringLiteral("SLIDENOTES");
    return d;
}

ContentPackDecl findDecl()
{
    ContentPackDecl d;
    d.formName = QStringLiteral("frmFindDefinitions");
    d.caption = QStringLiteral("Find Definitions");
    d.headerTable = QStringLiteral("MOBILITYFIND");
    d.keyField = QStringLiteral("FINDNAME");
    d.keyCaption = QStringLiteral("Find Name");
    d.listSql = QStringLiteral("select SYSUNIQUEID, FINDSEQUENCE, FINDNAME, FINDDESCRIPTION, FINDSTYLE, "
                               "HIERARCHICALNAME from MOBILITYFIND order by FINDSEQUENCE, FINDNAME");
    d.listColumns = {{"FINDSEQUENCE", "Seq No", 70},
                     {"FINDNAME", "Find Name", 180},
                     {"FINDDESCRIPTION", "Description", 280},
                     {"FINDSTYLE", "Style", 100},
                     {"HIERARCHICALNAME", "Hierarchical Name", 160}};
    d.headerFields = {fieldOf(FieldKind::Edit, "edtSequence", "FINDSEQUENCE", "Seq No"),
                      wholeRow(editField("edtDescription", "FINDDESCRIPTION", "Description", 255)),
                      comboField("cbxStyle", "FINDSTYLE", "Style", "FIND_STYLE"),
                      lookupField("edtHierarchicalName", "HIERARCHICALNAME", "Hierarchical Name", 1231)};
    // A new find goes after all finds.
    d.headerDefaults = [](db::DataSet &entry) {
        entry.fieldByName(QStringLiteral("FINDSEQUENCE"))
            .setValue(common::GetMaxSequence(QStringLiteral("MOBILITYFIND"), QStringLiteral("FINDSEQUENCE"), QString(),
                                             QVariant(), true));
    };
    d.contentPage = QStringLiteral("tsElements");
    d.contentCaption = QStringLiteral("Elements");
    d.contentTable = QStringLiteral("MOBILITYINFOELEMENTS");
    d.contentLink = QStringLiteral("FINDNAME");
    d.sequenceField = QStringLiteral("ELEMENTSEQUENCE");
    d.framePrefix = QStringLiteral("Find Name: ");
    // The levels offered are those of the find's hierarchical list.
    ColumnDecl level = common::SubformLookupColumn(QStringLiteral("LEVELKEY"), QStringLiteral("Hierarchical Level"),
                                                   3031, 180);
    level.properties.buttonCaptions = {QStringLiteral("DS1;qryMasterEntry_;HIERARCHICALNAME;")};
    d.contentColumns = {common::SubformColumn(QStringLiteral("ELEMENTSEQUENCE"), QStringLiteral("Seq No"), 70),
                        common::SubformColumn(QStringLiteral("ELEMENTNAME"), QStringLiteral("Name"), 200),
                        common::SubformColumn(QStringLiteral("ELEMENTDESCRIPTION"), QStringLiteral("Description"), 300),
                        level};
    d.notesField = QStringLiteral("ELEMENTNOTES");
    return d;
}

// A pack of guides or finds: each row a group, its place and the member.
ContentPackDecl memberPackDecl(const char *Form, const char *Caption, const char *Table, const char *Key,
                               const char *Member, const char *MemberCaption, int MemberLookup,
                               const char *GroupCaption, int GroupLookup)
{
    ContentPackDecl d = packDecl(Form, Caption, Table, Key);
    const QString member = QLatin1String(Member);
    d.contentTable = QStringLiteral("MOBILITY%1PACKCONTENT").arg(member);
    d.sequenceField = member + QStringLiteral("SEQUENCE");
    d.contentColumns = {
        common::SubformLookupColumn(member + QStringLiteral("GROUP"), QLatin1String(GroupCaption), GroupLookup, 180),
        common::SubformColumn(d.sequenceField, QStringLiteral("Seq No"), 70),
        common::SubformLookupColumn(member + QStringLiteral("NAME"), QLatin1String(MemberCaption), MemberLookup, 240)};
    return d;
}

ContentPackDecl guidePackDecl()
{
    return memberPackDecl("frmGuidePacks", "Guide Packs", "MOBILITYGUIDEPACKS", "PACKNAME", "GUIDE", "Guide Name",
                          1234, "Guide Group", 1233);
}

ContentPackDecl findPackDecl()
{
    return memberPackDecl("frmFindPacks", "Find Packs", "MOBILITYFINDPACKS", "FINDPACKNAME", "FIND", "Find Name",
                          1236, "Find Group", 1235);
}

ContentPackDecl featurePackDecl()
{
    ContentPackDecl d = packDecl("frmFeaturePacks", "Feature Packs", "MOBILITYFEATUREPACKS", "PACKNAME");
    d.contentTable = QStringLiteral("MOBILITYFEATUREPACKCONTENT");
    d.sequenceField = QStringLiteral("FEATURESEQUENCE");
    d.contentColumns = {
        common::SubformLookupColumn(QStringLiteral("FEATUREGROUP"), QStringLiteral("Feature Group"), 1232, 150),
        common::SubformComboColumn(QStringLiteral("FEATURECODETYPE"), QStringLiteral("Feature Code Type"),
                                   QStringLiteral("FEATUREPACK_CODETYPE"), 130),
        common::SubformComboColumn(QStringLiteral("FEATURESTYLE"), QStringLiteral("Feature Style"),
                                   QStringLiteral("FEATUREPACK_STYLE"), 110),
        common::SubformColumn(QStringLiteral("FEATURESEQUENCE"), QStringLiteral("Seq No"), 70),
        common::SubformColumn(QStringLiteral("FEATUREDESCRIPTION"), QStringLiteral("Feature Description"), 220),
        common::SubformColumn(QStringLiteral("FEATURENOTES"), QStringLiteral("Feature Notes"), 220)};
    return d;
}

} // namespace

TfrmGuideDefinitions::TfrmGuideDefinitions(QWidget *parent) : TContentPackScreen(guideDecl(), parent)
{
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memComments")));
}

TfrmFindDefinitions::TfrmFindDefinitions(QWidget *parent) : TContentPackScreen(findDecl(), parent)
{
    enableElements();
}

void TfrmFindDefinitions::recordShown()
{
    TContentPackScreen::recordShown();
    enableElements();
}

void TfrmFindDefinitions::fieldChanged(db::Field &field)
{
    TContentPackScreen::fieldChanged(field);
    if (field.name() == QLatin1String("FINDSTYLE"))
        enableElements();
}

void TfrmFindDefinitions::enableElements()
{
    const bool catalogue = common::EntryText(qryMasterEntry_, QStringLiteral("FINDSTYLE")) == kCatalogue;
    pcMaster->setTabEnabled(pcMaster->indexOf(linesPage(0)), !catalogue);
}

TfrmGuidePacks::TfrmGuidePacks(QWidget *parent) : TContentPackScreen(guidePackDecl(), parent) {}

TfrmFindPacks::TfrmFindPacks(QWidget *parent) : TContentPackScreen(findPackDecl(), parent) {}

TfrmFeaturePacks::TfrmFeaturePacks(QWidget *parent) : TContentPackScreen(featurePackDecl(), parent)
{
}

void ShowGuideDefinitions() { common::OpenScreen(frmGuideDefinitions); }
void ShowFindDefinitions() { common::OpenScreen(frmFindDefinitions); }
void ShowGuidePacks() { common::OpenScreen(frmGuidePacks); }
void ShowFindPacks() { common::OpenScreen(frmFindPacks); }
void ShowFeaturePacks() { common::OpenScreen(frmFeaturePacks); }

} // namespace service
