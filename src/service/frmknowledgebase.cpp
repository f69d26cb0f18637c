/*
 * Describes the Knowledge Base screen as data and hands it to the record screen base, which builds
 * the list and detail form from it. Opening goes through one shared pointer to the screen. On
 * saving, the entry data set calls the check here, which numbers a new article and then refuses it
 * with an exception while a required field is blank.
 */
#include "service/frmknowledgebase.h"

#include "common/commontext.h"
#include "common/screenprep.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/actionstrip.h"
#include "platform/ui/dbcontrols.h"
#include "service/masterchecks.h"

#include <QDate>

namespace service {

namespace {

using namespace ui;

// A QPointer turns null by itself when the screen is destroyed, so the opener never meets a
// dangling pointer.
QPointer<TfrmKnowledgeBase> frmKnowledgeBase;

const QString kArticleNumber = QStringLiteral("ARTICLENUMBER");
const QString kKnowledgeKind = QStringLiteral("Knowledge Base");

// The images and documents of the article shown.
common::LinkAction articleLink(const char *action, const char *caption, const char *routine, bool withLine)
{
    // The article number arrives when the link is used. Number 12 gives the arguments "Knowledge
    // Base", 12, and with withLine a third argument 0.
    return common::OpenLink(action, caption, routine, [withLine](const QString &number) {
        QVariantList args{kKnowledgeKind, number};
        if (withLine)
            args << 0;
        return args;
    });
}

} // namespace

int TakeKnowledgeBaseArticleNumber()
{
    return TakeFreeNumber(QStringLiteral("KBARTICLEID"), QStringLiteral("KNOWLEDGEBASE"), kArticleNumber);
}

void CheckKnowledgeBaseBeforePost(db::DataSet &Entry)
{
    // Only an insert draws a number; saving an edited article keeps the one it has.
    if (Entry.state() == db::DataSetState::Insert)
        Entry.fieldByName(kArticleNumber).setValue(TakeKnowledgeBaseArticleNumber());
    // The checks run in this order and the first blank field throws, so the user is told of one
    // missing entry at a time.
    if (FieldIsBlank(Entry, QStringLiteral("ARTICLETYPE")))
        throw core::RecordRefused(QStringLiteral("Please enter an Article Type"));
    if (FieldIsBlank(Entry, QStringLiteral("ARTICLECATEGORY")))
        throw core::RecordRefused(QStringLiteral("Please select an Article Category"));
    if (FieldIsBlank(Entry, QStringLiteral("ARTICLEDESCRIPTION")))
        throw core::RecordRefused(QStringLiteral("Please enter a Description"));
}

// The result is the argument of the base constructor, so nothing here may read a member or a
// control. The defaults lambda merely keeps the pointer and looks its control up when it runs.
common::RecordScreenSpec TfrmKnowledgeBase::knowledgeSpec()
{
    common::RecordScreenSpec s{.formName = "frmKnowledgeBase", .caption = "Knowledge Base"};
    // The list reads just its grid columns and the key; the question and answer texts appear in
    // the detail fields alone.
    s.list = common::MasterList(QStringLiteral("KNOWLEDGEBASE"),
                                QStringLiteral("select SYSUNIQUEID, ARTICLETYPE, ARTICLECATEGORY, ARTICLENUMBER, "
                                               "ARTICLEDESCRIPTION from KNOWLEDGEBASE "
                                               "order by ARTICLETYPE, ARTICLECATEGORY, ARTICLENUMBER"),
                                {{"ARTICLETYPE", "Article Type", 140},
                                 {"ARTICLECATEGORY", "Article Category", 140},
                                 {"ARTICLENUMBER", "Article #", 70},
                                 {"ARTICLEDESCRIPTION", "Description", 320}});
    s.detail = FormSpec{QList<PageSpec>{
        {.name = "pnlHeader", .groups = {{.name = "grpArticle", .columns = 2, .fields = {
            readOnlyField("edtArticleNumber", "ARTICLENUMBER", "Article #"),
            fieldOf(FieldKind::Date, "edtArticleDate", "ARTICLEDATE", "Article Date"),
            lookupField("edtArticleType", "ARTICLETYPE", "Article Type", 1033),
            lookupField("edtArticleCategory", "ARTICLECATEGORY", "Article Category", 1034),
            wholeRow(editField("edtDescription", "ARTICLEDESCRIPTION", "Description", 255))}}}},
        {.name = "pnlQuestion", .groups = {{.name = "grpQuestion", .caption = "Question", .fields = {
            fieldOf(FieldKind::Memo, "memQuestion", "ARTICLEQUESTION")}}}},
        {.name = "pnlAnswer", .groups = {{.name = "grpAnswer", .caption = "Answer", .fields = {
            fieldOf(FieldKind::Memo, "memAnswer", "ARTICLEANSWER")}}}}}};
    s.codeField = kArticleNumber;
    s.listAfterCancelledInsert = true;
    s.storeName = QStringLiteral("Knowledge");
    s.reportsAction = QStringLiteral("acBTNKnowledgebaseReports");
    s.reportsMenu = QStringLiteral("pumnuKnowledgebaseReports");
    s.links = {{.action = "acKnowledgeTypes"},
               {.action = "acKnowledgeCategories"},
               articleLink("acArticleDocuments", "Article Documents", "ViewDocuments", false),
               articleLink("acArticleImages", "Article Images", "ViewImages", true)};
    // A new article is dated today and the cursor put on its type, the first of the required
    // entries.
    s.defaults = [this](db::DataSet &e, const QString &) {
        e.fieldByName(QStringLiteral("ARTICLEDATE")).setValue(QDate::currentDate());
        if (auto *type = component<QWidget>(QStringLiteral("edtArticleType")))
            type->setFocus();
    };
    return s;
}

TfrmKnowledgeBase::TfrmKnowledgeBase(QWidget *parent) : TRecordScreen(knowledgeSpec(), parent)
{
    resize(900, 640);
    actionStrip()->addCloseButton();
    qryMasterEntry_->beforePost = [](db::DataSet &d) { CheckKnowledgeBaseBeforePost(d); };
    // The memos are found by object name, so these names must match those given in the page specs.
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memQuestion")));
    common::OfferCommonTexts(component<ui::TDBMemo>(QStringLiteral("memAnswer")));
}

TfrmKnowledgeBase::~TfrmKnowledgeBase() = default;

void ShowKnowledgeBase()
{
    common::OpenScreen(frmKnowledgeBase);
}

} // namespace service
