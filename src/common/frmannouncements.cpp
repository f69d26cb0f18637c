/*
 * Builds the announcements screen on top of TRecordScreen: a list page, a detail page with header
 * fields, and below them a viewer that renders the HTML body. announcementsSpec describes the
 * list, the fields and the rule for the read mark; the constructor then adds the viewer and the
 * Email button to what the base class made from it. The entry dataset is the shared source:
 * recordShown copies its body into the viewer and btnEmailClick mails the same record. Once a
 * close is accepted, the unread announcements are counted again for the announcement button.
 */
#include "common/frmannouncements.h"
#include "common/htmlmailview.h"

#include "common/screenprep.h"
#include "core/announcements.h"
#include "core/coresettings.h"
#include "core/messagedialog.h"
#include "core/outputhost.h"
#include "core/screenregistry.h"
#include "core/workstation.h"
#include "platform/db/dataset.h"
#include "platform/ui/actions.h"
#include "platform/ui/actionstrip.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace common {

namespace {

using namespace ui;

// The pointer turns null by itself when the window is destroyed, so a later ShowAnnouncements
// never reaches a deleted form.
QPointer<TfrmTarvaneAnnouncements> frmTarvaneAnnouncements;

// The first three fields are read-only; the read mark is the one that can be edited, subject to
// the rule in announcementsSpec. The field names must match columns of the list's select.
const FormSpec kAnnouncementDetail{QList<PageSpec>{
    {.name = "pnlHeader", .groups = {{.name = "grpHeader", .fields = {
        readOnlyField("edtAnnouncementDate", "ANNOUCEMENTDATE", "Announcement Date"),
        readOnlyField("edtSubject", "ANNOUCEMENTSUBJECT", "Subject"),
        readOnlyField("edtCategory", "ANNOUNCEMENTCATEGORY", "Category"),
        checkField("chbxRead", "ANNOUCEMENTREAD", "Announcement Read")}}}}}};

} // namespace

TAnnouncementViewer::TAnnouncementViewer(QWidget *parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("FrameViewer"));
    // With both settings off the browser does not navigate on a click but still emits
    // anchorClicked, so the handler below is the one way a link is opened.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl &url) {
        core::RunHandler([&] { core::OpenFileWithShell(url.toString()); });
    });
}

// Qt calls this for pictures and style sheets while it lays out the HTML. The name is ignored, so
// the answer depends on the type alone.
QVariant TAnnouncementViewer::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(name);
    return RefusedResource(type);
}

RecordScreenSpec TfrmTarvaneAnnouncements::announcementsSpec()
{
    RecordScreenSpec s{.formName = "frmTarvaneAnnouncements", .caption = "Tarvane Announcements"};
    ui::ColumnDecl read{"ANNOUCEMENTREAD", "Announcement Read", 110};
    read.properties.kind = ui::EditorKind::CheckBox;
    s.list = MasterList(QStringLiteral("ANNOUNCEMENTS"),
                        QStringLiteral("select * from ANNOUNCEMENTS order by ANNOUCEMENTDATE desc"),
                        {{"ANNOUCEMENTDATE", "Announcement Date", 120},
                         {"ANNOUCEMENTSUBJECT", "Subject", 320},
                         {"ANNOUNCEMENTCATEGORY", "Category", 140},
                         read});
    // A row whose flag is 1 fails this condition and stays out of the list until the box is
    // ticked; a row with 0 passes.
    ExcludeStatusUnlessAsked(s.list, QStringLiteral("All Announcements"), QStringLiteral("ANNOUCEMENTREAD<>1"));
    s.detail = kAnnouncementDetail;
    s.codeField = QStringLiteral("SYSUNIQUEID");
    // Only the users allowed to may mark an announcement read.
    s.rules = {{.targets = {"chbxRead"}, .predicate = [](db::DataSet &) { return core::coreSettings().AnnouncementRead; }}};
    s.storeName = QStringLiteral("TarvaneAnnouncements");
    return s;
}

// The base constructor runs first and makes the pages, actions and action strip from the spec; the
// body below relies on them being there.
TfrmTarvaneAnnouncements::TfrmTarvaneAnnouncements(QWidget *parent) : TRecordScreen(announcementsSpec(), parent)
{
    resize(820, 560);
    auto *frame = new QGroupBox(QStringLiteral("Announcement"), pnlDetailContent);
    frame->setObjectName(QStringLiteral("grpAnnouncement"));
    auto *frameLayout = new QVBoxLayout(frame);
    FrameViewer = new TAnnouncementViewer(frame);
    FrameViewer->setMinimumHeight(260);
    frameLayout->addWidget(FrameViewer);
    if (auto *column = qobject_cast<QBoxLayout *>(pnlDetailContent->layout()))
        column->addWidget(frame, 1);

    ui::TActionStrip *strip = actionStrip();
    btnEmail = new QPushButton(QStringLiteral("Email"), strip);
    btnEmail->setObjectName(QStringLiteral("btnEmail"));
    strip->addWidget(btnEmail);
    connect(btnEmail, &QPushButton::clicked, this, [this] { btnEmailClick(); });
    strip->addCloseButton();
    // Announcements come with the database's updates: none is added or
    // deleted here, and they have no links or reports.
    acAdd->setVisible(false);
    acDelete->setVisible(false);
    btnRelated->hide();
    btnReports->hide();
    // Email belongs to the detail page. currentChanged fires on a change of page only, so
    // followPage is also called once by hand to set the state for the first page.
    const auto followPage = [this] { btnEmail->setVisible(pcMaster->currentWidget() != tsList); };
    connect(pcMaster, &QTabWidget::currentChanged, this, followPage);
    followPage();
    // After a post, an open list without rows is read again; a closed list, or one that still has
    // rows, is left alone.
    qryMasterEntry_->afterPost = [this](db::DataSet &) {
        if (qryMaster_->isActive() && qryMaster_->isEmpty())
            RefreshDataSet(*qryMaster_, false, false, false);
    };
    updateActions();
}

TfrmTarvaneAnnouncements::~TfrmTarvaneAnnouncements() = default;

void TfrmTarvaneAnnouncements::formShow()
{
    rules()->apply();
}

// The viewer is not a bound field, so the body has to be copied into it for each record shown.
void TfrmTarvaneAnnouncements::recordShown()
{
    const QString body = EntryText(qryMasterEntry_, QStringLiteral("ANNOUCEMENTBODY"));
    if (FrameViewer && FrameViewer->toHtml() != body)
        FrameViewer->setHtml(body);
}

// The base class runs first because it sets the actions' states itself; the two lines after it
// must have the last word on Add and Delete.
void TfrmTarvaneAnnouncements::updateActions()
{
    TRecordScreen::updateActions();
    if (acAdd)
        acAdd->setEnabled(false);
    if (acDelete)
        acDelete->setEnabled(false);
}

// The text comes from the entry dataset as stored, not from the viewer's rendering of it. With no
// open record nothing is sent.
void TfrmTarvaneAnnouncements::btnEmailClick()
{
    core::RunHandler([this] {
        if (!qryMasterEntry_->isActive() || qryMasterEntry_->isEmpty())
            return;
        core::outputHost().SendEmailThroughClient(EntryText(qryMasterEntry_, QStringLiteral("ANNOUCEMENTSUBJECT")),
                                                  EntryText(qryMasterEntry_, QStringLiteral("ANNOUCEMENTBODY")),
                                                  QString(), true, false, {}, {}, QString());
    });
}

void TfrmTarvaneAnnouncements::closeEvent(QCloseEvent *event)
{
    // The base class decides whether the window may close; a refused close must not go on to the
    // count.
    TRecordScreen::closeEvent(event);
    if (!event->isAccepted())
        return;
    // The lambda captures nothing, so the count does not depend on the form that is closing.
    core::RunHandler([] {
        int unread = 0;
        core::CountUnreadAnnouncements(unread);
        core::UpdateAnnouncementButton(unread);
    });
}

void ShowAnnouncements()
{
    OpenScreen(frmTarvaneAnnouncements);
}

void RegisterAnnouncements()
{
    core::RegisterOpenRoutine(QStringLiteral("ShowAnnouncements"), [](const QVariantList &) {
        ShowAnnouncements();
        return QVariant();
    });
}

} // namespace common
